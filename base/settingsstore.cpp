#include "settingsstore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
QString& processFile() {
    static QString path;
    return path;
}

bool SyncFileToDisk(const QString& path) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int result = 0;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    ::close(fd);
    return result == 0;
#else
    Q_UNUSED(path);
    return true;
#endif
}
// QSettings keeps the files it read in a process-wide cache that trusts a file whose size and
// time look unchanged, so the file is read from the disk through a new second name of it. False
// when the file system has no such names.
bool ReadThroughNewName(const QString& path, std::map<QString, QVariant>& values) {
#ifdef Q_OS_UNIX
    static std::atomic<unsigned> counter{0};
    const QString second = path + QStringLiteral(".read-%1-%2")
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(counter.fetch_add(1));
    QFile::remove(second);
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()) != 0) {
        return false;
    }
    bool read = false;
    {
        const QSettings file(second, QSettings::IniFormat);
        read = file.status() == QSettings::NoError;
        for (const QString& key : file.allKeys()) {
            values[key] = file.value(key);
        }
    }
    QFile::remove(second);
    return read;
#else
    Q_UNUSED(path);
    Q_UNUSED(values);
    return false;
#endif
}

bool SameValue(const QVariant& a, const QVariant& b) {
    return a.isValid() == b.isValid() && (!a.isValid() || a.toString() == b.toString());
}

bool ReadsBackAs(const QString& path, const std::map<QString, QVariant>& expected) {
    std::map<QString, QVariant> found;
    if (!ReadThroughNewName(path, found)) {
        return QFileInfo(path).isFile();
    }
    return found.size() == expected.size() &&
           std::all_of(expected.begin(), expected.end(), [&found](const auto& entry) {
               const auto there = found.find(entry.first);
               return there != found.end() && SameValue(there->second, entry.second);
           });
}

}  // namespace

SettingsStore::SettingsStore()
    : open_([file = processFile()] {
          return file.isEmpty() ? std::make_unique<QSettings>(QString::fromLatin1(kOrganization),
                                                              QString::fromLatin1(kApplication))
                                : std::make_unique<QSettings>(file, QSettings::IniFormat);
      }),
      settings_(open_()),
      machineDefaults_(processFile().isEmpty()),
      ownFile_(ReadOwnFile()) {}

void SettingsStore::UseFileForProcess(const QString& iniPath) {
    processFile() = iniPath;
}

SettingsStore::SettingsStore(const QString& iniPath)
    : open_([iniPath] { return std::make_unique<QSettings>(iniPath, QSettings::IniFormat); }),
      settings_(open_()),
      ownFile_(ReadOwnFile()) {}

SettingsStore::~SettingsStore() {
    Flush();
}

namespace {
QString Key(const QString& section, const QString& name) {
    return section + '/' + name;
}
}  // namespace

QVariant SettingsStore::Value(const QString& key) const {
    if (const auto waiting = pending_.find(key); waiting != pending_.end()) {
        return waiting->second.value;
    }
    if (!ownFile_) {
        return settings_->value(key);
    }
    if (const auto own = ownFile_->find(key); own != ownFile_->end()) {
        return own->second;
    }
    return BehindOwnFile(key);
}

// A key the user's file lacks comes from the machine's files behind it. QSettings answers for
// them unless its cached copy of the user's file still holds the key.
QVariant SettingsStore::BehindOwnFile(const QString& key) const {
    settings_->setFallbacksEnabled(false);
    const bool cachedInOwnFile = settings_->contains(key);
    settings_->setFallbacksEnabled(true);
    if (!cachedInOwnFile) {
        return settings_->value(key);
    }
    if (!machineDefaults_) {
        return {};
    }
    return QSettings(QSettings::SystemScope, QString::fromLatin1(kOrganization),
                     QString::fromLatin1(kApplication))
        .value(key);
}

// The first read of a key from the file is what a later write is compared with.
void SettingsStore::Remember(const QString& key, const QString& given) const {
    if (pending_.count(key) != 0 || read_.count(key) != 0) {
        return;
    }
    if (ownFile_) {
        const auto own = ownFile_->find(key);
        read_[key] = Read{own != ownFile_->end() ? own->second : QVariant(), given};
        return;
    }
    settings_->setFallbacksEnabled(false);
    read_[key] = Read{settings_->value(key), given};
    settings_->setFallbacksEnabled(true);
}

// QSettings keeps one copy of each file per process and trusts it while the file's size and
// time look the same: a rewrite of the same size within one millisecond, or one tick of a coarse
// clock, would give the copy from before it.
std::optional<std::map<QString, QVariant>> SettingsStore::ReadOwnFile() const {
    std::map<QString, QVariant> values;
    const QString path = settings_->fileName();
    if (!QFileInfo::exists(path) || ReadThroughNewName(path, values)) {
        return values;
    }
    return std::nullopt;
}

int SettingsStore::ReadInt(const QString& section, const QString& name, int defaultValue) const {
    const QString key = Key(section, name);
    const QVariant value = Value(key);
    if (!value.isValid()) {
        Remember(key, QString::number(defaultValue));
        return defaultValue;
    }
    // A stored DWORD may exceed the int range (colours never do); it comes back as its bit pattern.
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    const int result = !ok || number < INT32_MIN || number > UINT32_MAX
                           ? defaultValue
                           : static_cast<int>(static_cast<std::uint32_t>(number));
    Remember(key, QString::number(result));
    return result;
}

QString SettingsStore::ReadText(const QString& section, const QString& name,
                                const QString& defaultValue) const {
    const QString key = Key(section, name);
    const QVariant value = Value(key);
    QString result = value.isValid() ? value.toString() : defaultValue;
    Remember(key, result);
    return result;
}

// A value that gives back what this store read is no change of this window's.
void SettingsStore::Write(const QString& key, const QVariant& value, const QString& asText) {
    const auto read = read_.find(key);
    if (read != read_.end() && read->second.given == asText) {
        pending_[key] = Pending{value, false, read->second.stored};
    } else {
        pending_[key] = Pending{value, true, {}};
    }
}

void SettingsStore::WriteInt(const QString& section, const QString& name, int value) {
    Write(Key(section, name), value, QString::number(value));
}

void SettingsStore::WriteText(const QString& section, const QString& name, const QString& value) {
    Write(Key(section, name), value, value);
}

// The user's own file as it is now, without the machine-wide defaults behind it.
std::map<QString, QVariant> SettingsStore::FileValues() const {
    if (std::optional<std::map<QString, QVariant>> own = ReadOwnFile()) {
        return *std::move(own);
    }
    std::map<QString, QVariant> values;
    settings_->sync();
    settings_->setFallbacksEnabled(false);
    for (const QString& key : settings_->allKeys()) {
        values[key] = settings_->value(key);
    }
    settings_->setFallbacksEnabled(true);
    return values;
}

// The values to set over `current`: every change of this window's, and what it only gave back
// where the file still holds what was read (a value missing, or one no number could be read from).
std::map<QString, QVariant> SettingsStore::ChangesOver(
    const std::map<QString, QVariant>& current) const {
    std::map<QString, QVariant> changes;
    for (const auto& [key, pending] : pending_) {
        const auto there = current.find(key);
        const QVariant now = there != current.end() ? there->second : QVariant();
        if (!pending.changed && !SameValue(now, pending.asRead)) {
            continue;
        }
        if (!SameValue(now, pending.value)) {
            changes[key] = pending.value;
        }
    }
    return changes;
}

// A folder without write access leaves only QSettings' own writing in place.
bool SettingsStore::WriteDirectly() {
    settings_->sync();
    std::map<QString, QVariant> current;
    settings_->setFallbacksEnabled(false);
    for (const QString& key : settings_->allKeys()) {
        current[key] = settings_->value(key);
    }
    settings_->setFallbacksEnabled(true);
    for (const auto& [key, value] : ChangesOver(current)) {
        settings_->setValue(key, value);
    }
    pending_.clear();
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

QString SettingsStore::FileName() const {
    return settings_->fileName();
}

// The new store is written beside the old one, read back, put on the disk and only then renamed
// over it, so a full disk never leaves a store cut short.
bool SettingsStore::Flush() {
    if (pending_.empty()) {
        return true;
    }
#if defined(Q_OS_DARWIN)
    const bool isFile = settings_->format() == QSettings::IniFormat;
#elif defined(Q_OS_UNIX)
    const bool isFile = true;
#else
    const bool isFile = false;  // the registry, or a file that rename cannot replace
#endif
    const QString path = settings_->fileName();
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!isFile || (folder.exists() && !folder.isWritable())) {
        return WriteDirectly();
    }
    std::map<QString, QVariant> whole = FileValues();
    const std::map<QString, QVariant> changes = ChangesOver(whole);
    // Nothing new: the file is not rewritten, so an exit without changes waits for no disk sync.
    if (changes.empty()) {
        pending_.clear();
        return true;
    }
    for (const auto& [key, value] : changes) {
        whole[key] = value;
    }
    const QString staging = path + QStringLiteral(".new");
    QFile::remove(staging);
    bool written = false;
    {
        QSettings out(staging, QSettings::IniFormat);
        for (const auto& [key, value] : whole) {
            out.setValue(key, value);
        }
        out.sync();
        written = out.status() == QSettings::NoError;
    }
    written = written && ReadsBackAs(staging, whole);
    written =
        written && SyncFileToDisk(staging) &&
        ::rename(QFile::encodeName(staging).constData(), QFile::encodeName(path).constData()) == 0;
    if (!written) {
        QFile::remove(staging);
        return false;
    }
    pending_.clear();
    settings_ = open_();
    ownFile_ = std::move(whole);
    return true;
}

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kCommandList = QStringLiteral("CommandList");
const QString kColors = QStringLiteral("Colors");

// The fixed 260-character buffers of the stored texts; a surrogate pair is never split.
QString CutText(QString text) {
    if (text.size() > AppSettings::kTextLimit) {
        qsizetype length = AppSettings::kTextLimit;
        if (text.at(length - 1).isHighSurrogate()) {
            --length;
        }
        text.truncate(length);
    }
    return text;
}

QString PenName(int i) {
    return QStringLiteral("Pen %1").arg(i);
}
QString BrushName(int i) {
    return QStringLiteral("Brush %1").arg(i);
}

}  // namespace

void ReadAppSettings(const SettingsStore& store, AppSettings& s) {
    const AppSettings d;
    s.MaxX = store.ReadInt(kSettings, "MaxX", d.MaxX);
    s.MaxY = store.ReadInt(kSettings, "MaxY", d.MaxY);
    s.MaxZ = store.ReadInt(kSettings, "MaxZ", d.MaxZ);
    s.MaxJump = store.ReadInt(kSettings, "MaxJump", d.MaxJump);
    s.SpeedInFastMode = store.ReadInt(kSettings, "SpeedInFastMode", d.SpeedInFastMode);
    s.SpeedForSlowFast = store.ReadInt(kSettings, "SpeedForSlowFast", d.SpeedForSlowFast);
    s.ShowPositionBar = store.ReadInt(kSettings, "ShowPositionBar", d.ShowPositionBar);
    s.ShowToolBar = store.ReadInt(kSettings, "ShowToolBar", d.ShowToolBar);
    s.SlowDown = store.ReadInt(kSettings, "SlowDown", d.SlowDown);
    s.DirToRLDFiles = CutText(store.ReadText(kSettings, "DirToRLDFiles", d.DirToRLDFiles));
    s.RLDFile = CutText(store.ReadText(kSettings, "RLDFile", d.RLDFile));
    s.MaxListCount = store.ReadInt(kCommandList, "MaxListCount", d.MaxListCount);
}

void ReadColorTable(const SettingsStore& store, AppSettings& s) {
    const AppSettings d;
    for (int i = 0; i < AppSettings::kColorCount; ++i) {
        s.pens[i] = static_cast<std::uint32_t>(
            store.ReadInt(kColors, PenName(i), static_cast<int>(d.pens[i])));
        s.brushes[i] = static_cast<std::uint32_t>(
            store.ReadInt(kColors, BrushName(i), static_cast<int>(d.brushes[i])));
    }
}

void WriteAppSettings(SettingsStore& store, const AppSettings& s) {
    store.WriteInt(kSettings, "MaxX", s.MaxX);
    store.WriteInt(kSettings, "MaxY", s.MaxY);
    store.WriteInt(kSettings, "MaxZ", s.MaxZ);
    store.WriteInt(kSettings, "MaxJump", s.MaxJump);
    store.WriteInt(kSettings, "ShowPositionBar", s.ShowPositionBar);
    store.WriteInt(kSettings, "ShowToolBar", s.ShowToolBar);
    store.WriteText(kSettings, "DirToRLDFiles", s.DirToRLDFiles);
    store.WriteText(kSettings, "RLDFile", s.RLDFile);
    store.WriteInt(kCommandList, "MaxListCount", s.MaxListCount);
    store.WriteInt(kSettings, "SlowDown", s.SlowDown);
    store.WriteInt(kSettings, "SpeedInFastMode", s.SpeedInFastMode);
    store.WriteInt(kSettings, "SpeedForSlowFast", s.SpeedForSlowFast);
}

void WriteColorTable(SettingsStore& store, const AppSettings& s) {
    for (int i = 0; i < AppSettings::kColorCount; ++i) {
        store.WriteInt(kColors, PenName(i), static_cast<int>(s.pens[i]));
        store.WriteInt(kColors, BrushName(i), static_cast<int>(s.brushes[i]));
    }
}

void ClampToSheetRanges(AppSettings& s) {
    s.MaxX = std::clamp(s.MaxX, 1, 20);
    s.MaxY = std::clamp(s.MaxY, 1, 20);
    s.MaxZ = std::clamp(s.MaxZ, 7, 26);
    s.MaxJump = std::clamp(s.MaxJump, 2, 21);
    // The history is read key by key up to this limit, so a huge stored value would stall the
    // start.
    s.MaxListCount = std::clamp(s.MaxListCount, 1, kMaxListCountLimit);
    s.SlowDown = std::clamp(s.SlowDown, 0, 1000);
}
