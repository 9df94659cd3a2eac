/*
 * Reads the file once and offers the same bytes to both parsers, so a wrong or missing extension
 * costs a second parse but no second read; without a rum suffix, ParseRoom goes first.
 */
#include "world/files/roomreader.h"

#include <QFileInfo>
#include <string>

#include "base/filereader.h"
#include "world/files/rumfile.h"

FileResult<RoomData> ReadAnyRoom(const QString& path) {
    const FileResult<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        return bytes.error();
    }
    const bool rumFirst = QFileInfo(path).suffix().compare(u"rum", Qt::CaseInsensitive) == 0;
    FileResult<RoomData> first = rumFirst ? ParseRum(*bytes) : ParseRoom(*bytes);
    if (first) {
        return first;
    }
    FileResult<RoomData> second = rumFirst ? ParseRoom(*bytes) : ParseRum(*bytes);
    return second ? second : first;
}
