#pragma once

#include <QString>
#include <optional>
#include <vector>

// A display name longer than this is no name file but something else put there by mistake.
inline constexpr qint64 kMaxNameFileBytes = 4096;

// One resource module on offer: the name its name file gives and the module's full path.
struct OfferedModule {
    QString name;
    QString path;
};

// True when path is a regular file that opens for reading.
bool CanOpenFile(const QString& path);

// The whole content of a name file as its display name, or nullopt when it is no readable
// regular file of sane size. Nothing is trimmed.
std::optional<QString> ReadLanguageName(const QString& path);

// The module's name file: the path without its last four characters, followed by ".rsn".
QString NameFileOf(const QString& modulePath);

// The modules in folder that have a readable name file, in the order the folder lists them.
std::vector<OfferedModule> ListOfferedModules(const QString& folder);

// True when path exists but may not be replaced or deleted by us (a read-only file).
bool IsWriteProtected(const QString& path);
