#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QCompleter;
class QKeyEvent;
class QStringListModel;
class QWidget;

// The completions of the word before the caret in a list under it: asked for with Ctrl+Space,
// offered by itself once three letters of a word are typed. The widget hands it every key
// before and after its own handling. Ctrl+Space is only read as a key of the widget, never
// taken as a shortcut, so an input method that switches on it keeps it and typing goes on.
class CompletionPopup : public QObject {
    Q_OBJECT
  public:
    struct Target {
        QWidget* widget = nullptr;
        // The characters of the word before the caret; empty when the caret is in a word or
        // after a separator.
        std::function<QString()> wordBeforeCaret;
        // Puts `word` in place of the `prefixLength` characters before the caret, as one edit.
        std::function<void(qsizetype prefixLength, const QString& word)> complete;
        // The caret's rectangle in the widget's coordinates.
        std::function<QRect()> caretRect;
    };
    // The words that complete a prefix, in the order shown.
    using Source = std::function<QStringList(QStringView prefix)>;

    CompletionPopup(Target target, Source source, QObject* parent);

    // Before the widget handles a key: true when the key belongs to the list and the widget must
    // leave it alone.
    bool KeyBeforeWidget(QKeyEvent& event);
    // After the widget handled a key: the list follows the word, or comes up after three letters.
    void KeyAfterWidget(const QKeyEvent& event);

    // Shows the completions of the word before the caret; asked: by the learner (Ctrl+Space),
    // then a single completion is put in at once, and no length is needed.
    void Offer(bool asked);
    void Hide();
    bool Shown() const;
    QCompleter& Completer() const { return *completer_; }
    QStringList Words() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Complete(const QString& word);

    Target target_;
    Source source_;
    QCompleter* completer_;
    QStringListModel* model_;
};
