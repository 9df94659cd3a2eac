/*
 * Keeps the process-wide settings and two paths in function-local statics, so each exists from its
 * first use, whoever asks first.
 */
#include "appsettings.h"

#include <utility>

AppSettings& appSettings() {
    static AppSettings settings;
    return settings;
}

namespace {
QString& moduleDirStorage() {
    static QString dir = QStringLiteral(".");
    return dir;
}
QString& helpFilePathStorage() {
    static QString path;
    return path;
}
}  // namespace

const QString& ModuleDir() {
    return moduleDirStorage();
}

void SetModuleDir(QString dir) {
    // The size check keeps the root folder: "/opt/robik//" becomes "/opt/robik", but "/" stays.
    while (dir.size() > 1 && dir.endsWith(u'/')) {
        dir.chop(1);
    }
    moduleDirStorage() = std::move(dir);
}

const QString& HelpFilePath() {
    return helpFilePathStorage();
}

void SetHelpFilePath(QString path) {
    helpFilePathStorage() = std::move(path);
}
