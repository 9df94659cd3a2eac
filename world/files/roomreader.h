#pragma once

#include <QString>

#include "base/fileresult.h"
#include "world/files/roomfile.h"

// A room of either kind, read with its loader's rules: an .rrm file or the older program's .rum
// file, so old task files serve unchanged. The kind the extension names is tried first, then the
// other; neither reads the other's files. A failure is the first kind's.
FileResult<RoomData> ReadAnyRoom(const QString& path);
