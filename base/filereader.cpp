#include "base/filereader.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

#include "base/resources.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr qint64 kMebibyte = 1024 * 1024;

FileError CannotOpen(QString detail) {
    return {kFileCannotOpenCaption, std::move(detail)};
}

// The system's refusal: its words and, where the learner can act on it, why.
FileError Refused(int error) {
    return {kFileCannotOpenCaption, qt_error_string(error), FileCauseOfErrno(error)};
}

FileError NotRegular() {
    return CannotOpen(resources().String(kNotRegularFileText));
}

FileError TooLarge(qint64 limit) {
    QString text = resources().String(kFileTooLargeText);
    text.replace(QStringLiteral("%d"), QString::number((limit + kMebibyte - 1) / kMebibyte));
    return CannotOpen(text);
}

#ifdef Q_OS_UNIX

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

FileResult<std::string> ReadRegularFile(const char* name, qint64 limit) {
    // Looked at before opening: opening a device may do something of its own.
    struct stat before {};
    if (::stat(name, &before) != 0) {
        return Refused(errno);
    }
    if (!S_ISREG(before.st_mode)) {
        return NotRegular();
    }
    // Not blocking, and looked at again once open: a pipe put in the file's place meanwhile
    // would otherwise wait for a writer forever.
    const Descriptor file(::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        return Refused(errno);
    }
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0) {
        return Refused(errno);
    }
    if (!S_ISREG(opened.st_mode)) {
        return NotRegular();
    }
    if (opened.st_size > limit) {
        return TooLarge(limit);
    }
    // Read to the end, not to the size seen: the file may grow or its size may not be known.
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(opened.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (static_cast<qint64>(filled) > limit) {
                return TooLarge(limit);
            }
            bytes.resize(
                std::min<std::size_t>(bytes.size() * 2, static_cast<std::size_t>(limit) + 1));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Refused(errno);
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

#else

FileResult<std::string> ReadRegularFile(const QString& path, qint64 limit) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        return NotRegular();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileError{kFileCannotOpenCaption, file.errorString(),
                         FileCauseOfDevice(file.error())};
    }
    if (file.size() > limit) {
        return TooLarge(limit);
    }
    const QByteArray data = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        return FileError{kFileCannotOpenCaption, file.errorString(),
                         FileCauseOfDevice(file.error())};
    }
    if (data.size() > limit) {
        return TooLarge(limit);
    }
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

#endif

}  // namespace

FileResult<std::string> ReadFileBytes(const QString& path, qint64 limit) {
#ifdef Q_OS_UNIX
    return ReadRegularFile(QFile::encodeName(path).constData(), limit);
#else
    return ReadRegularFile(path, limit);
#endif
}

FileResult<std::string> ReadFileBytes(const std::filesystem::path& path, qint64 limit) {
#ifdef Q_OS_UNIX
    return ReadRegularFile(path.c_str(), limit);
#else
    // The platform's own form is UTF-16 there, which a QString holds unchanged.
    return ReadRegularFile(QString::fromStdU16String(path.u16string()), limit);
#endif
}
