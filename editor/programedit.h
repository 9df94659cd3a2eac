#pragma once

#include <QPlainTextEdit>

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

  signals:
    // Connected queued: the dialog carries the command out after this event.
    void command(int id);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    const ResourceSource& resources_;
};
