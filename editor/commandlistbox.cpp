/*
 * Keeps a program's commands and conditions in a sorted list that is refreshed without resetting
 * the view. A refresh has three steps in a fixed order: ClearSeen clears the marks, FindOrAdd is
 * called for each definition, and RemoveUnseen deletes what stayed unmarked and files what is new.
 * The entries stay sorted by name between calls, which the binary searches rely on, and the
 * remembered rows in hints_ are shifted along with them during the sweep. The list box draws the
 * entries through a delegate and turns clicks, keys and menu choices into the command signal,
 * leaving the work to its receiver.
 */
#include "editor/commandlistbox.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstdint>
#include <new>

#include "base/resources.h"
#include "editor/editormenus.h"
#include "editor/formattext.h"

using editorwords::CompareNames;
using editorwords::DefinitionKind;

namespace {

constexpr int kItemHeight = 16;
constexpr int kMenu = 141;
constexpr int kJump = 32774;
constexpr int kNew = 32776;
constexpr int kCommandPicture = 133;
constexpr int kConditionPicture = 132;
constexpr int kJumpToCommand = 104;
constexpr int kJumpToCondition = 105;

// The kind plays no part, so a command and a condition of one name compare as equal and end up
// side by side.
bool Precedes(const CommandListItem& a, const CommandListItem& b) {
    return CompareNames(a.name, b.name) < 0;
}

// A picture as an icon, so an SVG stays sharp on a high-density screen.
QIcon Picture(const ResourceSource& resources, int id) {
    // A PNG wins when both files exist; the SVG is taken only when there is no PNG. With neither,
    // the resource source is asked for the bitmap.
    const QString base = resources.Root() + QStringLiteral("/bitmaps/") + QString::number(id);
    if (!QFile::exists(base + QStringLiteral(".png")) && QFile::exists(base + ".svg")) {
        return QIcon(base + QStringLiteral(".svg"));
    }
    return QIcon(QPixmap::fromImage(resources.Bitmap(id)));
}

// Draws an entry: its picture in the first 16 pixels, the name 20 pixels in, and the highlight
// only on the caret entry while the list has the focus.
class CommandItemDelegate : public QStyledItemDelegate {
  public:
    CommandItemDelegate(QIcon command, QIcon condition, QObject* parent)
        : QStyledItemDelegate(parent),
          command_(std::move(command)),
          condition_(std::move(condition)) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), kItemHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        const QRect item = option.rect;
        // The highlight starts one pixel after the 16-pixel picture, and the name three pixels
        // further in, at 20.
        const QRect textArea = item.adjusted(17, 0, 0, 0);
        const QPalette& palette = option.palette;
        // The view sets this state on the current entry while it has the focus itself. The
        // selected state is not looked at, so an unfocused list shows no highlight.
        const bool focused = (option.state & QStyle::State_HasFocus) != 0;
        painter->fillRect(textArea, focused ? palette.highlight() : palette.base());
        const auto kind =
            static_cast<DefinitionKind>(index.data(CommandListModel::kKindRole).toInt());
        const QIcon& picture = kind == DefinitionKind::Command ? command_ : condition_;
        picture.paint(painter, QRect(item.topLeft(), QSize(kItemHeight, kItemHeight)));
        painter->setPen(focused ? palette.highlightedText().color() : palette.text().color());
        painter->drawText(item.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        if (focused) {
            // A dotted frame like the platform's focus rectangle.
            QPen pen(palette.highlightedText().color(), 1, Qt::DotLine);
            painter->setPen(pen);
            // A one-pixel pen draws the right and bottom edges just outside the rectangle, so it
            // is made one pixel smaller to keep the frame inside the entry.
            painter->drawRect(textArea.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

  private:
    QIcon command_;
    QIcon condition_;
};

}  // namespace

int CommandListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is itself an entry, and entries of a flat list have no children.
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant CommandListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const CommandListItem& item = items_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        return item.name;
    }
    if (role == kKindRole) {
        return static_cast<int>(item.kind);
    }
    return {};
}

// The place after all entries of an equal name: in a, B, c the name b gives 2. A new entry thus
// goes behind its equals and the order holds.
std::size_t CommandListModel::UpperBound(QStringView name) const {
    const auto it = std::upper_bound(
        items_.begin(), items_.end(), name,
        [](QStringView n, const CommandListItem& item) { return CompareNames(n, item.name) < 0; });
    return static_cast<std::size_t>(it - items_.begin());
}

// Example: removing rows 2 and 3 comes as begin 2, end 4, by -2. A hint of 5 becomes 3, hints 2
// and 3 are forgotten, and 1 stays. For an insertion begin equals end, so no hint is forgotten.
void CommandListModel::ShiftHints(std::size_t begin, std::size_t end, std::ptrdiff_t by) {
    // Rows [begin, end) went away (by < 0) or `by` rows came in at begin: the hints follow.
    for (std::size_t& hint : hints_) {
        // SIZE_MAX means no known row. It is above every end, so without this test it would be
        // shifted into a number that looks like a row.
        if (hint == SIZE_MAX) {
            continue;
        }
        if (hint >= end) {
            hint = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(hint) + by);
        } else if (hint >= begin) {
            hint = SIZE_MAX;
        }
    }
}

void CommandListModel::SortUnique(std::vector<CommandListItem>& items) {
    std::stable_sort(items.begin(), items.end(), Precedes);
    // A name offered again with the same kind keeps its first spelling: among equal names the
    // sort kept the offering order.
    std::size_t kept = 0;
    for (std::size_t run = 0; run < items.size();) {
        // A run is a stretch of equal names, in which commands and conditions may be mixed.
        std::size_t runEnd = run + 1;
        while (runEnd < items.size() && CompareNames(items[runEnd].name, items[run].name) == 0) {
            ++runEnd;
        }
        // One flag per kind, so a run keeps two entries at most. Offered as command Foo, condition
        // foo and command FOO, it keeps the first two.
        bool keptKind[2] = {false, false};
        for (std::size_t k = run; k < runEnd; ++k) {
            bool& seen = keptKind[items[k].kind == DefinitionKind::Command ? 0 : 1];
            if (!seen) {
                seen = true;
                // Moving an entry onto itself could lose its name. kept never passes k, so no
                // entry is overwritten before it has been looked at.
                if (kept != k) {
                    items[kept] = std::move(items[k]);
                }
                ++kept;
            }
        }
        run = runEnd;
    }
    items.resize(kept);
}

// The hints are kept on purpose: the coming offers are counted from 0 again and compared with the
// rows the previous refresh found.
void CommandListModel::ClearSeen() {
    for (CommandListItem& item : items_) {
        item.seen = 0;
    }
    refreshing_ = true;
    offered_ = 0;
    added_.clear();
    compactAt_ = kFirstCompaction;
}

void CommandListModel::FindOrAdd(QStringView name, DefinitionKind kind) {
    // Every call takes a number, duplicates included, so the n-th offer meets the n-th hint.
    const std::size_t offer = offered_++;
    if (offer < hints_.size()) {
        const std::size_t hint = hints_[offer];
        // A hint is only a guess. The row must exist and match in kind and name; SIZE_MAX fails
        // the range test, and a stale hint that matches nothing falls through to the search.
        if (hint < items_.size() && items_[hint].kind == kind &&
            CompareNames(items_[hint].name, name) == 0) {
            items_[hint].seen = 1;
            return;
        }
    } else {
        // Makes the slot that the search below fills in when it finds the entry.
        hints_.push_back(SIZE_MAX);
    }
    // Entries equal without regard to case stand together in the list's order.
    const auto first = std::lower_bound(
        items_.begin(), items_.end(), name,
        [](const CommandListItem& item, QStringView n) { return CompareNames(item.name, n) < 0; });
    // The whole run is searched, since the first entry of this name may be of the other kind.
    for (auto it = first; it != items_.end() && CompareNames(it->name, name) == 0; ++it) {
        if (it->kind == kind) {
            it->seen = 1;
            hints_[offer] = static_cast<std::size_t>(it - items_.begin());
            return;
        }
    }
    // Outside a refresh there is no later step to file the record, so it goes into the list at
    // once.
    if (!refreshing_) {
        AddItem(CommandListItem{name.toString(), kind, 1});
        return;
    }
    try {
        // Not checked against the records already waiting; SortUnique drops the repeats later.
        // Holding them back also keeps rows and hints still while offers are coming in.
        added_.push_back(CommandListItem{name.toString(), kind, 1});
        // A text that defines one name over and over must not pile up its copies.
        if (added_.size() >= compactAt_) {
            SortUnique(added_);
            // The limit grows with what was left: 50000 distinct records put the next sort at
            // 100000, while 10 leave it at 65536. Without the doubling, a text with many distinct
            // names would be sorted again at nearly every offer.
            compactAt_ = std::max(kFirstCompaction, 2 * added_.size());
        }
    } catch (const std::bad_alloc&) {
        // Left out; the next refresh offers it again.
    }
}

void CommandListModel::RemoveUnseen() {
    // Slots beyond this refresh's number of offers belong to a longer, earlier text.
    hints_.resize(std::min(hints_.size(), offered_));
    // Goes from the back so that an erase does not move the rows still to be checked. With marks
    // 1, 0, 0, 1 the last row is passed, rows 1 and 2 go in one removal, and row 0 is passed.
    for (std::size_t end = items_.size(); end > 0;) {
        if (items_[end - 1].seen != 0) {
            --end;
            continue;
        }
        std::size_t begin = end - 1;
        while (begin > 0 && items_[begin - 1].seen == 0) {
            --begin;
        }
        ShiftHints(begin, end, -static_cast<std::ptrdiff_t>(end - begin));
        // Qt takes the last row inclusively, hence end - 1; the call must come before the erase.
        beginRemoveRows({}, static_cast<int>(begin), static_cast<int>(end - 1));
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(begin),
                     items_.begin() + static_cast<std::ptrdiff_t>(end));
        endRemoveRows();
        end = begin;
    }
    refreshing_ = false;
    std::vector<CommandListItem> added = std::move(added_);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    added_.clear();
    SortUnique(added);
    // Runs that go to the same place are inserted at once, the last run first, so the places
    // found before stay right.
    for (std::size_t end = added.size(); end > 0;) {
        // Example: with b, e in the list and a, c, d, f waiting, the places are 0, 1, 1, 2. f is
        // inserted first, then c and d together, then a.
        const std::size_t place = UpperBound(added[end - 1].name);
        std::size_t begin = end - 1;
        while (begin > 0 && UpperBound(added[begin - 1].name) == place) {
            --begin;
        }
        try {
            // Room is reserved before the view is told of new rows, so running out of memory skips
            // the run without leaving an insertion half announced.
            items_.reserve(items_.size() + (end - begin));
        } catch (const std::bad_alloc&) {
            end = begin;
            continue;
        }
        // The hints at or after the place move up. The new rows get no hint here; a later refresh
        // records one once its search finds them.
        ShiftHints(place, place, static_cast<std::ptrdiff_t>(end - begin));
        beginInsertRows({}, static_cast<int>(place), static_cast<int>(place + end - begin - 1));
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(place),
                      std::make_move_iterator(added.begin() + static_cast<std::ptrdiff_t>(begin)),
                      std::make_move_iterator(added.begin() + static_cast<std::ptrdiff_t>(end)));
        endInsertRows();
        end = begin;
    }
}

// Does not look for an equal entry, and leaves the hints as they are; FindOrAdd checks each hint
// before using it.
int CommandListModel::AddItem(const CommandListItem& item) {
    try {
        items_.reserve(items_.size() + 1);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    const std::size_t place = UpperBound(item.name);
    beginInsertRows({}, static_cast<int>(place), static_cast<int>(place));
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(place), item);
    endInsertRows();
    return 0;
}

CCommandListBox::CCommandListBox(const ResourceSource& resources, QWidget* parent)
    : QListView(parent), resources_(resources) {
    setObjectName(QStringLiteral("commandList"));
    setModel(&model_);
    // A view does not own its delegate, so the list is made its parent and deletes it.
    setItemDelegate(new CommandItemDelegate(Picture(resources, kCommandPicture),
                                            Picture(resources, kConditionPicture), this));
    // Lets the view measure one entry and use that height for all of them.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
}

// Points into the model's storage, so it holds only until the list next changes.
const CommandListItem* CCommandListBox::CaretItem() const {
    const QModelIndex caret = currentIndex();
    if (!caret.isValid() || caret.row() >= model_.rowCount()) {
        return nullptr;
    }
    return &model_.Items()[static_cast<std::size_t>(caret.row())];
}

void CCommandListBox::RequestNew() {
    emit command(kNew);
}

// An empty list gets the popup that offers a new definition, any other list the popup for one
// entry. Opened by keyboard, the menu is placed at the entry, or near the corner of an empty list,
// instead of at the event's position.
void CCommandListBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QPoint position = event->globalPos();
    const bool fromKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    if (model_.rowCount() == 0) {
        if (fromKeyboard) {
            position = viewport()->mapToGlobal(QPoint(8, 8));
        }
        editormenus::AddItems(menu, editormenus::Popup(resources_, kMenu, 1), {});
        menu.setDefaultAction(editormenus::FindCommand(menu, kNew));
    } else {
        QModelIndex entry = currentIndex();
        if (fromKeyboard) {
            if (!entry.isValid()) {
                entry = model_.index(0);
                setCurrentIndex(entry);
            }
            position = viewport()->mapToGlobal(visualRect(entry).center());
        } else {
            setFocus(Qt::MouseFocusReason);
            // The entry under the mouse becomes current before the menu opens, so the chosen
            // command applies to it. A click below the entries takes the last one.
            entry = indexAt(viewport()->mapFromGlobal(event->globalPos()));
            if (!entry.isValid()) {
                entry = model_.index(model_.rowCount() - 1);
            }
            setCurrentIndex(entry);
        }
        // A reference into the model, last used before menu.exec, whose event loop may let the
        // list change.
        const CommandListItem& item = model_.Items()[static_cast<std::size_t>(entry.row())];
        editormenus::AddItems(menu, editormenus::Popup(resources_, kMenu, 0), {});
        if (QAction* jump = editormenus::FindCommand(menu, kJump)) {
            const int format =
                item.kind == DefinitionKind::Command ? kJumpToCommand : kJumpToCondition;
            jump->setText(FormatResourceText(resources_.String(format), {item.name}));
            menu.setDefaultAction(jump);
        }
    }
    // The result is null when the menu is dismissed, and an item without a command number reads as
    // 0; neither raises a command.
    if (QAction* chosen = menu.exec(position); chosen != nullptr && chosen->data().toInt() != 0) {
        emit command(chosen->data().toInt());
    }
    event->accept();
}

// On an entry this jumps to its definition; on the empty area it asks for a new one.
void CCommandListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (indexAt(event->position().toPoint()).isValid()) {
        QListView::mouseDoubleClickEvent(event);
        emit command(kJump);
        return;
    }
    RequestNew();
    QListView::mouseDoubleClickEvent(event);
}

// Acts on the release and skips auto-repeat, so holding the space bar down raises one jump.
void CCommandListBox::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        emit command(kJump);
        event->accept();
        return;
    }
    QListView::keyReleaseEvent(event);
}

// The entry's colours and frame depend on the focus, so gaining or losing it repaints the
// viewport.
void CCommandListBox::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    viewport()->update();
}

void CCommandListBox::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    viewport()->update();
}
