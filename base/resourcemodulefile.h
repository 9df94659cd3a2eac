#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The bytes of a resource module (a binary Qt resource file) whose every table entry lies inside
// the file, so that Qt can look anything up in it without reading past its end, whose folders
// form a tree and whose packed entries unpack to a sane size. nullopt for a missing file, one
// that is not a regular file, or one that is damaged or no module at all.
std::optional<QByteArray> ReadResourceModuleFile(const QString& path);

// The same test on bytes already in memory.
bool IsSoundResourceModule(const QByteArray& bytes);
