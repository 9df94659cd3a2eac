/*
 * Reduces system and Qt file errors to the few causes that have a message number of their own.
 * Error codes are mapped directly; where none is at hand, ProbeWriteCause asks the file system
 * about the path, and FileCauseText turns the result into the number.
 */
#include "base/filecause.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

FileCause FileCauseOfErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileCause::NoSuchFile;
        case EACCES:
        case EPERM:
            return FileCause::NoPermission;
        case ENOSPC:
#ifdef EDQUOT
        // Guarded because some platforms lack this code; a used-up quota is reported like a full
        // disk.
        case EDQUOT:
#endif
            return FileCause::NoSpace;
        case EROFS:
            return FileCause::ReadOnlyFileSystem;
        default:
            return FileCause::Other;
    }
}

FileCause FileCauseOfDevice(QFileDevice::FileError error) {
    switch (error) {
        case QFileDevice::PermissionsError:
            return FileCause::NoPermission;
        case QFileDevice::ResourceError:
            return FileCause::NoSpace;
        default:
            return FileCause::Other;
    }
}

int FileCauseText(FileCause cause) {
    switch (cause) {
        case FileCause::NoSuchFile:
            return kNoSuchFileText;
        case FileCause::NoPermission:
            return kNoPermissionText;
        case FileCause::NoSpace:
            return kNoSpaceText;
        case FileCause::ReadOnlyFileSystem:
            return kReadOnlyFileSystemText;
        // Listed in place of a default, so a compiler that checks enum switches can point out a
        // new cause.
        case FileCause::Other:
            break;
    }
    return 0;
}

FileCause ProbeWriteCause(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray file = QFile::encodeName(path);
    if (::access(file.constData(), F_OK) == 0) {
        // Access that is granted explains nothing, hence Other. Otherwise errno is read at once,
        // before another call can change it.
        return ::access(file.constData(), W_OK) == 0 ? FileCause::Other : FileCauseOfErrno(errno);
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // Creating a file needs both write and search permission on its folder. A missing folder comes
    // back as NoSuchFile.
    return ::access(folder.constData(), W_OK | X_OK) == 0 ? FileCause::Other
                                                          : FileCauseOfErrno(errno);
#else
    const QFileInfo info(path);
    if (info.exists()) {
        return info.isWritable() ? FileCause::Other : FileCause::NoPermission;
    }
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists()) {
        return FileCause::NoSuchFile;
    }
    return folder.isWritable() ? FileCause::Other : FileCause::NoPermission;
#endif
}
