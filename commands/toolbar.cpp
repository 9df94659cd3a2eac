/*
 * Builds the main toolbar from the command table. The table is filtered, sorted and split into
 * groups once, and that one list then drives the tooltips, the picture count and the buttons. Each
 * button's action carries its command number as data, which Action searches by, and triggering it
 * passes the number to the callback.
 */
#include "toolbar.h"

#include "commands.h"
#include "stripicons.h"

#include <QAction>
#include <QToolButton>
#include <algorithm>

// A text of exactly 79 units comes back whole. If the 79th unit of a longer one opens a surrogate
// pair, the cut falls at 78 and the whole pair is dropped.
QString CutToolTip(const QString& text) {
    if (text.size() <= kToolTipLength) {
        return text;
    }
    qsizetype length = kToolTipLength;
    if (text.at(length - 1).isHighSurrogate()) {
        --length;
    }
    return text.left(length);
}

const std::vector<ToolBarEntry>& ToolBarEntries() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<ToolBarEntry> entries = [] {
        std::vector<const CommandInfo*> buttons;
        for (const CommandInfo& info : kCommands) {
            // A negative picture number keeps a command off the toolbar.
            if (info.toolbarImage >= 0) {
                buttons.push_back(&info);
            }
        }
        std::sort(buttons.begin(), buttons.end(), [](const CommandInfo* a, const CommandInfo* b) {
            return a->toolbarImage < b->toolbarImage;
        });
        std::vector<ToolBarEntry> list;
        for (const CommandInfo* info : buttons) {
            // The test for an empty list keeps a separator from standing before the first button.
            if (info->groupStart && !list.empty()) {
                list.push_back({});
            }
            list.push_back({info->id, info->toolbarImage, info->toolTip});
        }
        return list;
    }();
    return entries;
}

QString ToolTipFor(int command, const ResourceSource& source) {
    // Without this, 0 would match a separator and look up string 0.
    if (command == 0) {
        return {};
    }
    for (const ToolBarEntry& entry : ToolBarEntries()) {
        if (entry.command == command) {
            return CutToolTip(source.String(entry.toolTip));
        }
    }
    return {};
}

int CMainToolBar::ImageCount() {
    // Counted by tooltip number, which a separator leaves at 0; its image is 0 too, and that is
    // also a valid picture number.
    return static_cast<int>(std::count_if(ToolBarEntries().begin(), ToolBarEntries().end(),
                                          [](const ToolBarEntry& e) { return e.toolTip != 0; }));
}

CMainToolBar::CMainToolBar(QWidget* parent, std::function<void(int)> onCommand,
                           const ResourceSource& source)
    : QToolBar(parent) {
    setObjectName(QStringLiteral("toolbar%1").arg(kToolBarControlId));
    setMovable(false);
    setFloatable(false);
    setIconSize(kToolBarImageSize);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Without its pictures the toolbar still works; the window goes on either way.
    const std::vector<QIcon> icons =
        StripIcons(source, kToolBarBitmap, ImageCount(), kToolBarImageSize);
    for (const ToolBarEntry& entry : ToolBarEntries()) {
        if (entry.command == 0) {
            addSeparator();
            continue;
        }
        const QString tip = ToolTipFor(entry.command, source);
        auto* action = new QAction(tip, this);
        action->setToolTip(tip);
        action->setData(entry.command);
        action->setEnabled(!IsCommandPending(entry.command));
        // With fewer pictures than entries, the buttons past the end stay without an icon.
        if (static_cast<std::size_t>(entry.image) < icons.size()) {
            action->setIcon(icons[static_cast<std::size_t>(entry.image)]);
        }
        const int command = entry.command;
        connect(action, &QAction::triggered, this, [onCommand, command] {
            if (onCommand) {
                onCommand(command);
            }
        });
        addAction(action);
        // The toolbar creates the button during addAction, so it can be fetched only afterwards.
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action))) {
            button->setAutoRaise(true);
        }
    }
    maximumSize_ = sizeHint();
}

QAction* CMainToolBar::Action(int command) const {
    const QList<QAction*> all = actions();
    const auto it = std::find_if(all.begin(), all.end(), [command](const QAction* a) {
        // A separator has no data, which reads as 0, so it is ruled out before the comparison.
        return !a->isSeparator() && a->data().toInt() == command;
    });
    return it == all.end() ? nullptr : *it;
}
