#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>
#include <functional>

#include "editor/completionpopup.h"
#include "editor/linebreak.h"

class QMenu;
class ResourceSource;

// The editor control of the program text: it keeps Tab, Return and Esc for itself, posts
// discard on F8 and keep on F9, and offers the editing commands in its own context menu.
class CProgramEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    CProgramEdit(const ResourceSource& resources, QWidget* parent);

    // The editing commands' enabling rules, shared with the dialog's menu bar: greys or
    // enables every editing item of menu.
    void UpdateEditingItems(QMenu& menu) const;
    bool IsCommandEnabled(int command) const;

    // Called before every paint with the first and the last block the viewport shows, so their
    // colouring can be made ready just in time.
    using BeforePaint = std::function<void(const QTextBlock& first, const QTextBlock& last)>;
    void SetBeforePaint(BeforePaint beforePaint) { beforePaint_ = std::move(beforePaint); }

    // The words that complete the word before the caret (Ctrl+Space, or three letters typed).
    void SetCompletionSource(CompletionPopup::Source source);
    CompletionPopup* Completion() const { return completion_; }

    // What Return inserts around the caret's new place on the caret's line; without it Return
    // inserts a plain line break.
    using LineBreakMaker = std::function<LineBreak(const QTextBlock& block, int caretInBlock)>;
    void SetLineBreakMaker(LineBreakMaker maker) { lineBreakMaker_ = std::move(maker); }

  signals:
    // Connected queued: the dialog carries the command out after this event.
    void command(int id);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // The word's characters before the caret, when the caret ends it; else empty.
    QString WordBeforeCaret() const;
    void ReplaceBeforeCaret(qsizetype length, const QString& word);
    void BreakLine();

    const ResourceSource& resources_;
    BeforePaint beforePaint_;
    CompletionPopup* completion_ = nullptr;
    LineBreakMaker lineBreakMaker_;
};
