#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QListView>
#include <QString>
#include <vector>

#include "editor/words.h"

class ResourceSource;

// One entry of the list: a defined name (at most 31 characters), its kind, and whether the
// latest refresh found it.
struct CommandListItem {
    QString name;
    editorwords::DefinitionKind kind = editorwords::DefinitionKind::Command;
    int seen = 1;
};

// The entries in the list's order. A refresh marks and sweeps: entries still defined stay where
// they are, new ones are filed at their sorted places, vanished ones are deleted, so the view
// keeps its selection and scroll position.
class CommandListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    static constexpr int kKindRole = Qt::UserRole + 1;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const std::vector<CommandListItem>& Items() const { return items_; }

    void ClearSeen();
    // Marks the equal entry (same name without regard to A-Z case, same kind) as seen, or adds
    // the record; after ClearSeen the new records wait for RemoveUnseen and are filed together.
    void FindOrAdd(QStringView name, editorwords::DefinitionKind kind);
    // Deletes every entry whose seen mark is clear, from the last to the first, and files the
    // records added since ClearSeen.
    void RemoveUnseen();
    // Files a copy of the record at its sorted place: 0, or -1 when there is no memory for it.
    int AddItem(const CommandListItem& item);

  private:
    static constexpr std::size_t kFirstCompaction = std::size_t{1} << 16;

    std::size_t UpperBound(QStringView name) const;
    // Sorted into the list's order, each name and kind once, as first offered.
    static void SortUnique(std::vector<CommandListItem>& items);
    void ShiftHints(std::size_t begin, std::size_t end, std::ptrdiff_t by);

    std::vector<CommandListItem> items_;
    // Where the n-th record offered by the last refresh was found: a text that did not change
    // offers its definitions in the same order, so most lookups need one comparison.
    std::vector<std::size_t> hints_;
    std::size_t offered_ = 0;
    bool refreshing_ = false;
    std::vector<CommandListItem> added_;  // offered since ClearSeen and not in the list
    std::size_t compactAt_ = kFirstCompaction;
};

// The list of the program's commands and conditions: 16 pixels an entry, a picture for its
// kind, a context menu to jump to it or to make a new one. Commands it raises are posted to the
// dialog through `command`.
class CCommandListBox : public QListView {
    Q_OBJECT
  public:
    CCommandListBox(const ResourceSource& resources, QWidget* parent);

    CommandListModel& Model() { return model_; }
    const CommandListModel& Model() const { return model_; }

    // The entry at the list's caret, or null.
    const CommandListItem* CaretItem() const;

    void RequestNew();
    void ClearSeen() { model_.ClearSeen(); }
    void FindOrAdd(QStringView name, editorwords::DefinitionKind kind) {
        model_.FindOrAdd(name, kind);
    }
    void RemoveUnseen() { model_.RemoveUnseen(); }
    int AddItem(const CommandListItem& item) { return model_.AddItem(item); }

  signals:
    // Connected queued: the dialog carries the command out after this event.
    void command(int id);

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    const ResourceSource& resources_;
    CommandListModel model_;
};
