/*
 * Builds the menu bar and its shortcuts from the resources and passes a triggered command through
 * Trigger to the window's callback. The command actions are gathered in actions_ and found again
 * by the number in their data(). An application-wide event filter asks ClaimsKey whether a key
 * belongs to one of them before the focused control may take it. The window is the menu bar's
 * parent and may destroy it first; menuBar_ then turns null, and the pointers in actions_ must no
 * longer be used.
 */
#include "mainmenus.h"

#include "menubuilder.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <algorithm>

// The accelerator table is consulted before any control of the window sees a key, as the
// command keys promise: a focused line edit must not keep Ctrl+E or Ctrl+U for its own editing.
class CMainMenus::ShortcutFirst : public QObject {
  public:
    explicit ShortcutFirst(const CMainMenus& menus) : menus_(menus) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) {
            return false;
        }
        // The filter sits on the application, so it also sees events of other windows and of
        // objects that are no widgets. These pass through untouched, which lets a line edit in a
        // dialog keep its keys.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->window() != menus_.window_) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        // Left unaccepted, the override request lets the shortcut go to its action.
        return menus_.ClaimsKey(QKeySequence(key->keyCombination()));
    }

  private:
    const CMainMenus& menus_;
};

CMainMenus::CMainMenus(QWidget* window, std::function<void(int)> onCommand,
                       const ResourceSource& source)
    : window_(window), onCommand_(std::move(onCommand)), menuBar_(new QMenuBar(window)) {
    const auto trigger = [this](int command) { Trigger(command); };
    if (const std::optional<MenuResource> menu = source.Menu(kMainMenuResource)) {
        for (const MenuItem& item : menu->items) {
            if (item.separator) {
                menuBar_->addSeparator();
            } else if (!item.children.empty()) {
                QMenu* popup = menuBar_->addMenu(item.text);
                AddMenuItems(*popup, item.children, trigger, &actions_);
            } else {
                QAction* action = MakeCommandAction(item, menuBar_, trigger);
                menuBar_->addAction(action);
                actions_.push_back(action);
            }
        }
    }
    // Entering the command in checkMarks_ is what makes Trigger and SetChecked treat it as one
    // with a mark.
    if (QAction* showPositions = Action(kShowPositionsCommand)) {
        showPositions->setCheckable(true);
        checkMarks_[kShowPositionsCommand] = false;
    }
    // Comes after the menu is built: AddAccelerators looks for existing actions and would
    // otherwise make a second one for a command that has an item.
    AddAccelerators(source.Accelerators(kMainAcceleratorTable));
    shortcutFirst_ = std::make_unique<ShortcutFirst>(*this);
    QCoreApplication::instance()->installEventFilter(shortcutFirst_.get());
}

// The application object may already be gone, hence the test. If the window destroyed the menu bar
// first, data() is null and the delete does nothing.
CMainMenus::~CMainMenus() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeEventFilter(shortcutFirst_.get());
    }
    delete menuBar_.data();
}

void CMainMenus::AddAccelerators(const std::vector<Accelerator>& table) {
    for (const Accelerator& accelerator : table) {
        QAction* action = Action(accelerator.command);
        if (action == nullptr) {
            // A key without a menu item still reaches its command.
            action = MakeCommandAction(MenuItem{QString(), accelerator.command, false, {}},
                                       menuBar_, [this](int command) { Trigger(command); });
            actions_.push_back(action);
        }
        // setShortcuts replaces the whole list, so the present keys are read first: two table rows
        // for one command leave its action with both keys.
        QList<QKeySequence> keys = action->shortcuts();
        keys.append(QKeySequence::fromString(accelerator.keys, QKeySequence::PortableText));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // Qt matches an action's shortcut only through a widget the action was added to. An action
        // made here without a menu item has no other, so its key would do nothing.
        if (window_ != nullptr) {
            window_->addAction(action);
        }
    }
}

// A key is claimed only while its action could run. With the menu bar grey or the action disabled,
// the key stays with the focused control.
bool CMainMenus::ClaimsKey(const QKeySequence& keys) const {
    if (!topLevelEnabled_ || menuBar_.isNull()) {
        return false;
    }
    return std::any_of(actions_.begin(), actions_.end(), [&keys](const QAction* action) {
        return action->isEnabled() && action->shortcuts().contains(keys);
    });
}

void CMainMenus::Trigger(int command) {
    // Greying the top level leaves the actions inside the popups enabled, so their shortcuts still
    // arrive here and are stopped by this flag.
    if (!topLevelEnabled_) {
        return;
    }
    if (const auto mark = checkMarks_.find(command); mark != checkMarks_.end()) {
        // A click toggles a checkable action by itself; the window decides instead.
        SetChecked(command, mark->second);
    }
    // Runs after the mark is put back, so a SetChecked made by the callback stands. A click on an
    // unmarked item takes it to checked, back to unchecked, and to checked again only if the
    // window says so.
    if (onCommand_) {
        onCommand_(command);
    }
}

QAction* CMainMenus::Action(int command) const {
    // The actions live in the menu bar; once the window has destroyed it there are none.
    if (menuBar_.isNull()) {
        return nullptr;
    }
    const auto it = std::find_if(actions_.begin(), actions_.end(), [command](const QAction* a) {
        return a->data().toInt() == command;
    });
    return it == actions_.end() ? nullptr : *it;
}

void CMainMenus::EnableTopLevel(bool enable) {
    topLevelEnabled_ = enable;
    if (menuBar_.isNull()) {
        return;
    }
    for (QAction* topLevel : menuBar_->actions()) {
        topLevel->setEnabled(enable);
    }
    menuBar_->update();
}

// Does nothing for a command without an entry in checkMarks_. The wish is stored before the
// actions are touched, since Trigger restores the mark from there; the loop goes on after a match
// because a command may stand in several menus.
void CMainMenus::SetChecked(int command, bool checked) {
    const auto mark = checkMarks_.find(command);
    if (mark == checkMarks_.end()) {
        return;
    }
    mark->second = checked;
    if (menuBar_.isNull()) {
        return;
    }
    for (QAction* action : actions_) {
        if (action->data().toInt() == command) {
            action->setChecked(checked);
        }
    }
}

void CMainMenus::MakeCheckable(int command) {
    // emplace leaves an existing entry alone, so a repeated call does not lose the mark already
    // set.
    checkMarks_.emplace(command, false);
    for (QAction* action : actions_) {
        if (action->data().toInt() == command) {
            action->setCheckable(true);
        }
    }
}

// Passing true also lifts the grey that MakeCommandAction gives a pending command.
void CMainMenus::SetCommandAvailable(int command, bool available) {
    if (menuBar_.isNull()) {
        return;
    }
    for (QAction* action : actions_) {
        if (action->data().toInt() == command) {
            action->setEnabled(available);
        }
    }
}
