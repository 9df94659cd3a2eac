#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class SettingsStore;

// The command line's history, most recent first.
class CommandHistory {
  public:
    const QStringList& Entries() const { return entries_; }

    // A confirmed line: the first entry equal to it without regard to case goes, the list is cut
    // so that it has room under maxCount, and the line becomes the first entry. Empty lines are
    // not entered.
    void Add(const QString& text, int maxCount);

    // The section CommandList: values "0" .. maxCount-1, the non-empty ones in index order.
    void Load(const SettingsStore& store, int maxCount);
    // Writes every entry under its index; higher indexes already stored stay as they are.
    void Save(SettingsStore& store) const;

  private:
    QStringList entries_;
};

// The command of a ">" line of the command line: a lower-cased letter after the blanks that
// follow the first character; nullopt for any other letter, none, or a line under 2 characters.
std::optional<int> ShortcutCommand(const QString& text);
