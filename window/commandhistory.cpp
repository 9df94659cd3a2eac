#include "window/commandhistory.h"

#include "base/settingsstore.h"
#include "commands/commands.h"

namespace {
const QString kSection = QStringLiteral("CommandList");
}

void CommandHistory::Add(const QString& text, int maxCount) {
    if (text.isEmpty()) {
        return;
    }
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_[i].compare(text, Qt::CaseInsensitive) == 0) {
            entries_.removeAt(i);
            break;
        }
    }
    // Only the one entry at maxCount - 1 goes, as the combo box deleted it; a lowered limit
    // shortens the list over later commands. A limit under 1 keeps just the new line.
    if (maxCount >= 1 && entries_.size() >= maxCount) {
        entries_.removeAt(maxCount - 1);
    } else if (maxCount < 1) {
        entries_.clear();
    }
    entries_.prepend(text);
}

void CommandHistory::Load(const SettingsStore& store, int maxCount) {
    entries_.clear();
    for (int i = 0; i < maxCount; ++i) {
        const QString entry = store.ReadText(kSection, QString::number(i), QString());
        if (!entry.isEmpty()) {
            entries_.append(entry);
        }
    }
}

void CommandHistory::Save(SettingsStore& store) const {
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        store.WriteText(kSection, QString::number(i), entries_[i]);
    }
}

std::optional<int> ShortcutCommand(const QString& text) {
    if (text.size() < 2) {
        return std::nullopt;
    }
    const QString lower = text.toLower();
    qsizetype i = 1;
    while (i < lower.size() && lower[i] == u' ') {
        ++i;
    }
    if (i >= lower.size()) {
        return std::nullopt;
    }
    // Only letters of the basic Latin range name commands; any other character does nothing.
    const char16_t letter = lower[i].unicode();
    if (letter > 0x7f) {
        return std::nullopt;
    }
    return CommandForShortcut(static_cast<char>(letter));
}
