#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "base/appsettings.h"

class QSettings;

// The per-user settings store: QSettings("tivok", "Robik3D for Windows") with one group per
// section. Reads of absent or unreadable values give the caller's default; writes create what is
// missing. Used for AppSettings at start and exit and by the main window for its history.
// Two windows of one user share the file: a write that gives back what this store read changes
// nothing another window stored meanwhile, so each window's own changes survive the other's exit.
class SettingsStore {
  public:
    static constexpr char kOrganization[] = "tivok";
    static constexpr char kApplication[] = "Robik3D for Windows";

    // The process's store: the user's, unless UseFileForProcess chose another.
    SettingsStore();
    // A store in the given INI file, for tests and tools that must not touch the user's store.
    explicit SettingsStore(const QString& iniPath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int ReadInt(const QString& section, const QString& name, int defaultValue) const;
    QString ReadText(const QString& section, const QString& name,
                     const QString& defaultValue) const;
    void WriteInt(const QString& section, const QString& name, int value);
    void WriteText(const QString& section, const QString& name, const QString& value);

    // Writes pending changes over the file as it is now; false when they could not surely be
    // written, and then the file keeps what it held before.
    bool Flush();
    // The file of the store (for the message when Flush failed).
    QString FileName() const;

    // Makes every default-constructed store of the process use this INI file (a test's run of
    // the whole start-up); an empty path returns to the user's store.
    static void UseFileForProcess(const QString& iniPath);

  private:
    // A value waiting for Flush. One that gives back what this store read (`changed` false) is
    // written only while the file still holds `asRead`, so it never undoes another window's change.
    struct Pending {
        QVariant value;
        bool changed = true;
        QVariant asRead;
    };

    QVariant Value(const QString& key) const;
    QVariant BehindOwnFile(const QString& key) const;
    std::optional<std::map<QString, QVariant>> ReadOwnFile() const;
    void Remember(const QString& key, const QString& given) const;
    void Write(const QString& key, const QVariant& value, const QString& asText);
    std::map<QString, QVariant> FileValues() const;
    std::map<QString, QVariant> ChangesOver(const std::map<QString, QVariant>& current) const;
    bool WriteDirectly();

    std::function<std::unique_ptr<QSettings>()> open_;
    std::unique_ptr<QSettings> settings_;
    // The user's store, with the machine's files behind it, rather than a file of its own.
    bool machineDefaults_ = false;
    // What the file held when the store opened it or last wrote it, read from the disk; nullopt
    // where the file system cannot show it past QSettings' cache.
    std::optional<std::map<QString, QVariant>> ownFile_;
    // Written values wait here until Flush: QSettings' own writer would commit a file cut short
    // when the disk fills up, losing the old store.
    std::map<QString, Pending> pending_;
    // What each read found in the file and what it gave the caller, by key.
    struct Read {
        QVariant stored;
        QString given;
    };
    mutable std::map<QString, Read> read_;
};

// Start-up reads the sizes, delays, flags, language texts and history limit first, then (after the
// program folder is known) the colour table. The texts are cut to AppSettings::kTextLimit
// characters; no range test is applied here (see ClampToSheetRanges).
void ReadAppSettings(const SettingsStore& store, AppSettings& settings);
void ReadColorTable(const SettingsStore& store, AppSettings& settings);

// Exit writes every value, the colour table last.
void WriteAppSettings(SettingsStore& store, const AppSettings& settings);
void WriteColorTable(SettingsStore& store, const AppSettings& settings);

// Brings the sizes, history limit and delay into the ranges the settings sheet can store, so an
// edited or damaged store cannot ask for a room of no cells or of tens of thousands of pixels.
void ClampToSheetRanges(AppSettings& settings);

// The greatest history limit kept at start-up.
inline constexpr int kMaxListCountLimit = 10000;
