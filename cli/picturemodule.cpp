#include "cli/picturemodule.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cerrno>

#include "check/checktexts.h"

LoadedPictureModule LoadPictureModule(const QString& folder) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(kPictureModuleFile));
    const auto refused = [&](const QString& reason) {
        return LoadedPictureModule{nullptr, path + QStringLiteral(": ") +
                                                CliString(kPictureModuleMissingText) +
                                                QStringLiteral(" (") + reason + QLatin1Char(')')};
    };
    // Only a regular file is loaded: opening a pipe of that name would block, and QLibrary would
    // look for other spellings of a missing name and report the last of them.
    if (!QFileInfo(path).isFile()) {
        return refused(qt_error_string(ENOENT));
    }
    QLibrary library(path);
    // The module is never unloaded: Qt Gui, once loaded, stays for the process.
    const auto entry =
        library.load() ? reinterpret_cast<PictureModuleEntry>(library.resolve(kPictureModuleEntry))
                       : nullptr;
    if (entry == nullptr) {
        return refused(library.errorString());
    }
    const PictureModuleTable* table = entry(kPictureModuleVersion);
    if (table == nullptr) {
        return {nullptr, path + QStringLiteral(": ") + CliString(kPictureModuleVersionText)};
    }
    return {table, {}};
}
