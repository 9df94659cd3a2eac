#pragma once

#include <QString>
#include <QtGlobal>
#include <filesystem>
#include <string>

#include "base/fileresult.h"

// No program, room or language file comes near this; a bigger one is not one of them.
inline constexpr qint64 kLargestReadFile = 16 * 1024 * 1024;

// Reads a whole regular file of at most `limit` bytes. A folder, a pipe or a device is refused
// without waiting on it, and so is a larger file; both with message 116 and the program's own
// description (strings 231 and 232).
FileResult<std::string> ReadFileBytes(const QString& path, qint64 limit = kLargestReadFile);
// The same for a path in the file system's own form, so that a name that is no valid text (bytes
// that are not UTF-8 on Linux) is read as it is listed.
FileResult<std::string> ReadFileBytes(const std::filesystem::path& path,
                                      qint64 limit = kLargestReadFile);
