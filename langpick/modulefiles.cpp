#include "modulefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// Name files are written on Windows in its 8-bit code page, or as UTF-8 by newer tools.
QString DecodeName(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    QStringDecoder windows1250("windows-1250");
    return windows1250.isValid() ? QString(windows1250(bytes)) : QString::fromLatin1(bytes);
}

}  // namespace

bool CanOpenFile(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

std::optional<QString> ReadLanguageName(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxNameFileBytes) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Read one byte past the limit so a file that grew after the check is refused too.
    const QByteArray bytes = file.read(kMaxNameFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxNameFileBytes) {
        return std::nullopt;
    }
    return DecodeName(bytes);
}

QString NameFileOf(const QString& modulePath) {
    return modulePath.chopped(4) + QStringLiteral(".rsn");
}

std::vector<OfferedModule> ListOfferedModules(const QString& folder) {
    std::vector<OfferedModule> offered;
    const QDir dir(folder, QStringLiteral("*.rrs"), QDir::Unsorted,
                   QDir::Files | QDir::CaseSensitive);
    for (const QString& fileName : dir.entryList()) {
        const QString modulePath = dir.filePath(fileName);
        if (const std::optional<QString> name = ReadLanguageName(NameFileOf(modulePath))) {
            offered.push_back({*name, modulePath});
        }
    }
    return offered;
}

bool IsWriteProtected(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return false;
    }
    // A file without any write permission is read-only as the Windows attribute was, for
    // every user: the administrator too is asked to lift it rather than have it ignored.
    constexpr QFile::Permissions kAnyWrite =
        QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !info.isWritable() || !(info.permissions() & kAnyWrite);
}
