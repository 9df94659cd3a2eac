#include "base/filewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#include "base/resources.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#endif

namespace {

// Asks the system to put the written bytes on the disk; false with errno set when it cannot.
bool SyncToDisk(int fd) {
#ifdef Q_OS_UNIX
    int result = 0;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
#elif defined(Q_OS_WIN)
    return ::_commit(fd) == 0;
#else
    return fd >= 0;
#endif
}

// The new name in the folder survives a power cut only when the folder itself is on the disk.
// Some file systems cannot sync a folder; the file's bytes are safe then all the same.
void SyncFolderOf(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        SyncToDisk(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(path);
#endif
}

// The cause of a failure: the error number when it names one, else the access the system
// grants the file now (Qt refuses some writes with words of its own and no error number).
FileCause CauseOf(int error, const QString& path) {
    const FileCause cause = FileCauseOfErrno(error);
    return cause != FileCause::Other ? cause : ProbeWriteCause(path);
}

FileError WriteFailed(const QSaveFile& file, int error) {
    return {kFileErrorCaption, file.errorString(), CauseOf(error, file.fileName())};
}

}  // namespace

FileResult<void> WriteFileBytes(const QString& path, std::string_view bytes) {
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        return FileError{kFileCannotOpenCaption, resources().String(kNotRegularTargetText)};
    }
    QSaveFile file(path);
    // QSaveFile cannot make its new file in a folder without write access; the file itself
    // may still be writable, and create-or-truncate would succeed there.
    file.setDirectWriteFallback(true);
    // Unbuffered: every write reaches the system at once and reports its own failure.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // Checked first: Qt's own refusal leaves an error number of some earlier lookup.
        const int error = errno;
        FileCause cause = ProbeWriteCause(path);
        if (cause == FileCause::Other && FileCauseOfErrno(error) == FileCause::NoSpace) {
            cause = FileCause::NoSpace;
        }
        return FileError{kFileCannotOpenCaption, file.errorString(), cause};
    }
    std::string_view rest = bytes;
    while (!rest.empty()) {
        errno = 0;
        const qint64 written = file.write(rest.data(), static_cast<qint64>(rest.size()));
        if (written <= 0) {
            return WriteFailed(file, errno);
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    if (!SyncToDisk(file.handle())) {
        const int number = errno;
        const FileError error{kFileErrorCaption, qt_error_string(number), CauseOf(number, path)};
        file.cancelWriting();
        return error;
    }
    errno = 0;
    if (!file.commit()) {
        return WriteFailed(file, errno);
    }
    SyncFolderOf(path);
    return {};
}
