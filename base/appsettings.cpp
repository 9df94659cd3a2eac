#include "appsettings.h"

#include <utility>

AppSettings& appSettings() {
    static AppSettings settings;
    return settings;
}

namespace {
std::string& moduleDirStorage() {
    static std::string dir = ".";
    return dir;
}
std::string& helpFilePathStorage() {
    static std::string path;
    return path;
}
}  // namespace

const std::string& ModuleDir() {
    return moduleDirStorage();
}

void SetModuleDir(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    moduleDirStorage() = std::move(dir);
}

const std::string& HelpFilePath() {
    return helpFilePathStorage();
}

void SetHelpFilePath(std::string path) {
    helpFilePathStorage() = std::move(path);
}
