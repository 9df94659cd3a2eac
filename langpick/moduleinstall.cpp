#include "moduleinstall.h"

#include "langpick/modulefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString ErrorText(const std::error_code& error) {
    return QString::fromLocal8Bit(error.message());
}

fs::path Native(const QString& path) {
    return QFileInfo(path).filesystemFilePath();
}

bool Exists(const QString& path) {
    std::error_code error;
    return fs::symlink_status(Native(path), error).type() != fs::file_type::not_found;
}

// A name in the target's folder that nobody uses, so the folder's own rename can swap it in.
QString SiblingName(const QString& target, const char* kind) {
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.' +
           QString::number(QRandomGenerator::global()->generate64(), 36) + u'.' +
           QLatin1String(kind);
}

bool SyncToDisk(QFile& file) {
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// Renames are only durable once the folder itself is on disk; a failure here changes nothing
// the learner could act on, so it is not reported.
void SyncFolderOf(const QString& path) {
#ifndef Q_OS_WIN
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int handle = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
#else
    Q_UNUSED(path);
#endif
}

void RemoveQuietly(const QString& path) {
    std::error_code error;
    fs::remove(Native(path), error);
}

// Copies source to a new file beside target and makes sure its bytes are on disk. Returns
// the new file's path, or sets failure.
std::optional<QString> StageCopy(const QString& source, const QString& target, qint64 maxBytes,
                                 QString& failure) {
    const QFileInfo info(source);
    // A missing file is left to the open below, which names the platform's reason.
    if (info.exists() && !info.isFile()) {
        failure = QStringLiteral("Could not read %1: it is not a regular file").arg(Shown(source));
        return std::nullopt;
    }
    if (info.size() > maxBytes) {
        failure = QStringLiteral("Could not read %1: the file is too large").arg(Shown(source));
        return std::nullopt;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        failure = QStringLiteral("Could not read %1: %2").arg(Shown(source), in.errorString());
        return std::nullopt;
    }
    const QString staged = SiblingName(target, "new");
    QFile out(staged);
    // Unbuffered, so a full disk shows at the write that hits it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        failure = QStringLiteral("LangPick needs write access to %1 to install a language: %2")
                      .arg(Shown(QFileInfo(target).absolutePath()), out.errorString());
        return std::nullopt;
    }
    const auto fail = [&](const QString& text) {
        failure = text;
        out.close();
        RemoveQuietly(staged);
        return std::nullopt;
    };
    qint64 copied = 0;
    while (true) {
        const QByteArray chunk = in.read(64 * 1024);
        if (in.error() != QFileDevice::NoError) {
            return fail(
                QStringLiteral("Could not read %1: %2").arg(Shown(source), in.errorString()));
        }
        if (chunk.isEmpty()) {
            break;
        }
        copied += chunk.size();
        if (copied > maxBytes) {
            return fail(
                QStringLiteral("Could not read %1: the file is too large").arg(Shown(source)));
        }
        if (out.write(chunk) != chunk.size()) {
            return fail(
                QStringLiteral("Could not write %1: %2").arg(Shown(target), out.errorString()));
        }
    }
    if (!SyncToDisk(out)) {
        return fail(QStringLiteral("Could not write %1: %2")
                        .arg(Shown(target), QString::fromLocal8Bit(std::strerror(errno))));
    }
    out.close();
    return staged;
}

// Keeps the installed module's bytes under another name until the new pair stands: a second
// link where the file system has them, a copy where it has not.
std::optional<QString> KeepPrevious(const QString& module, QString& failure) {
    const QString kept = SiblingName(module, "old");
    std::error_code error;
    fs::create_hard_link(Native(module), Native(kept), error);
    if (!error) {
        return kept;
    }
    return StageCopy(module, module, kMaxModuleBytes, failure);
}

std::error_code RenameOver(const QString& from, const QString& to) {
    std::error_code error;
    fs::rename(Native(from), Native(to), error);
    return error;
}

}  // namespace

InstallResult InstallModulePair(const ModulePair& source, const ModulePair& target) {
    InstallResult result;
    const std::optional<QString> stagedModule =
        StageCopy(source.module, target.module, kMaxModuleBytes, result.failure);
    if (!stagedModule) {
        return result;
    }
    const std::optional<QString> stagedName =
        StageCopy(source.nameFile, target.nameFile, kMaxNameFileBytes, result.failure);
    if (!stagedName) {
        RemoveQuietly(*stagedModule);
        return result;
    }
    std::optional<QString> previous;
    if (Exists(target.module)) {
        previous = KeepPrevious(target.module, result.failure);
        if (!previous) {
            RemoveQuietly(*stagedModule);
            RemoveQuietly(*stagedName);
            return result;
        }
    }
    if (const std::error_code error = RenameOver(*stagedModule, target.module)) {
        result.failure =
            QStringLiteral("Could not replace %1: %2").arg(Shown(target.module), ErrorText(error));
        RemoveQuietly(*stagedModule);
        RemoveQuietly(*stagedName);
        if (previous) {
            RemoveQuietly(*previous);
        }
        return result;
    }
    if (const std::error_code error = RenameOver(*stagedName, target.nameFile)) {
        result.failure = QStringLiteral("Could not replace %1: %2")
                             .arg(Shown(target.nameFile), ErrorText(error));
        RemoveQuietly(*stagedName);
        // The new module must not stay beside the old name file: put the old module back.
        const std::error_code restore =
            previous ? RenameOver(*previous, target.module) : std::error_code();
        if (!previous) {
            RemoveQuietly(target.module);
            result.previousKept = !Exists(target.module);
        } else if (restore) {
            result.previousKept = false;
            result.failure += QStringLiteral("\nCould not put the previous %1 back: %2")
                                  .arg(Shown(target.module), ErrorText(restore));
            RemoveQuietly(*previous);
        }
        SyncFolderOf(target.module);
        return result;
    }
    if (previous) {
        RemoveQuietly(*previous);
    }
    SyncFolderOf(target.module);
    return result;
}

InstallResult RemoveModulePair(const ModulePair& target) {
    InstallResult result;
    if (!Exists(target.module)) {
        return result;
    }
    std::error_code error;
    fs::remove(Native(target.module), error);
    if (error) {
        result.failure =
            QStringLiteral("Could not delete %1: %2").arg(Shown(target.module), ErrorText(error));
        return result;
    }
    // A name file left without its module names nothing, so its removal may fail unreported.
    RemoveQuietly(target.nameFile);
    SyncFolderOf(target.module);
    return result;
}
