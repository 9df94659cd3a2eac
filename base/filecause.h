#pragma once

#include <QFileDevice>
#include <QString>

// Why the system refused a file operation, where the learner can do something about it. The
// message of each is a numbered text with "%s" for the platform's own words; the mapping from
// the system's error to the cause needs no texts, so the readers and writers keep it.
enum class FileCause { Other, NoSuchFile, NoPermission, NoSpace, ReadOnlyFileSystem };

inline constexpr int kNoSuchFileText = 472;
inline constexpr int kNoPermissionText = 473;
inline constexpr int kNoSpaceText = 474;
inline constexpr int kReadOnlyFileSystemText = 475;

FileCause FileCauseOfErrno(int error);
FileCause FileCauseOfDevice(QFileDevice::FileError error);

// The string number that names the cause; 0 for Other, which keeps the platform's words alone.
int FileCauseText(FileCause cause);

// The cause of a refused write to path when no error number says it (Qt's own refusals, such as
// an existing file that is not writable): the access the system grants the file, or its folder
// when the file does not exist, as it is now.
FileCause ProbeWriteCause(const QString& path);
