#pragma once

#include <QString>
#include <string>
#include <utility>

#include "base/appsettings.h"
#include "lang/keywords.h"

// Process-wide records changed by a test for its own length only: each guard puts the record
// back as it found it when it goes, also when the test fails half-way.

// The settings, starting from the defaults.
class ScopedAppSettings {
  public:
    ScopedAppSettings() : saved_(std::exchange(appSettings(), AppSettings{})) {}
    ~ScopedAppSettings() { appSettings() = saved_; }
    ScopedAppSettings(const ScopedAppSettings&) = delete;
    ScopedAppSettings& operator=(const ScopedAppSettings&) = delete;

  private:
    AppSettings saved_;
};

// The keyword table, starting from the built-in spellings.
class ScopedKeywordTable {
  public:
    ScopedKeywordTable() : saved_(std::exchange(keywordTable(), BuiltinKeywordTable())) {}
    ~ScopedKeywordTable() { keywordTable() = saved_; }
    ScopedKeywordTable(const ScopedKeywordTable&) = delete;
    ScopedKeywordTable& operator=(const ScopedKeywordTable&) = delete;

  private:
    KeywordTable saved_;
};

// The program's folder, where the language folder is looked up, for one test.
class ScopedModuleDir {
  public:
    explicit ScopedModuleDir(QString dir) : saved_(ModuleDir()) { SetModuleDir(std::move(dir)); }
    ~ScopedModuleDir() { SetModuleDir(saved_); }
    ScopedModuleDir(const ScopedModuleDir&) = delete;
    ScopedModuleDir& operator=(const ScopedModuleDir&) = delete;

  private:
    QString saved_;
};

// The path of the help document.
class ScopedHelpFilePath {
  public:
    explicit ScopedHelpFilePath(QString path) : saved_(HelpFilePath()) {
        SetHelpFilePath(std::move(path));
    }
    ~ScopedHelpFilePath() { SetHelpFilePath(saved_); }
    ScopedHelpFilePath(const ScopedHelpFilePath&) = delete;
    ScopedHelpFilePath& operator=(const ScopedHelpFilePath&) = delete;

  private:
    QString saved_;
};
