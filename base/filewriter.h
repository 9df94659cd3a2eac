#pragma once

#include <QString>
#include <string_view>

#include "base/fileresult.h"

// Replaces a file's content with bytes, reporting success only once they are on the disk.
// Where the folder allows it the bytes go to a new file that takes the old one's place, so a
// failed write (a full disk, a size limit) leaves the old content whole. In a folder the
// learner may not write to, a file they may write is written in place instead. A target that
// exists but is no regular file (a folder, a pipe, a device) is refused, not replaced.
// Failures: 116 when the file cannot be created or is refused, 153 when the bytes did not all
// reach the disk; the detail is the platform's description or string 233.
FileResult<void> WriteFileBytes(const QString& path, std::string_view bytes);
