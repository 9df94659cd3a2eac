#include "settingsstore.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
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
// QSettings keeps the files it wrote in a process-wide cache, so a file is read back from the
// disk through a second name of it; a file system without such names cannot be checked.
bool ReadsBackAs(const QString& path, const std::map<QString, QVariant>& expected) {
#ifdef Q_OS_UNIX
    const QString second = path + QStringLiteral(".check");
    QFile::remove(second);
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()) != 0) {
        return true;
    }
    bool same = false;
    {
        const QSettings check(second, QSettings::IniFormat);
        same = check.status() == QSettings::NoError &&
               check.allKeys().size() == static_cast<qsizetype>(expected.size()) &&
               std::all_of(expected.begin(), expected.end(), [&check](const auto& entry) {
                   return check.value(entry.first).toString() == entry.second.toString();
               });
    }
    QFile::remove(second);
    return same;
#else
    Q_UNUSED(path);
    Q_UNUSED(expected);
    return true;
#endif
}

}  // namespace

SettingsStore::SettingsStore()
    : open_([file = processFile()] {
          return file.isEmpty() ? std::make_unique<QSettings>(QString::fromLatin1(kOrganization),
                                                              QString::fromLatin1(kApplication))
                                : std::make_unique<QSettings>(file, QSettings::IniFormat);
      }),
      settings_(open_()) {}

void SettingsStore::UseFileForProcess(const QString& iniPath) {
    processFile() = iniPath;
}

SettingsStore::SettingsStore(const QString& iniPath)
    : open_([iniPath] { return std::make_unique<QSettings>(iniPath, QSettings::IniFormat); }),
      settings_(open_()) {}

SettingsStore::~SettingsStore() {
    Flush();
}

namespace {
QString Key(const QString& section, const QString& name) {
    return section + '/' + name;
}
}  // namespace

QVariant SettingsStore::Value(const QString& key) const {
    const auto waiting = pending_.find(key);
    return waiting != pending_.end() ? waiting->second : settings_->value(key);
}

int SettingsStore::ReadInt(const QString& section, const QString& name, int defaultValue) const {
    const QVariant value = Value(Key(section, name));
    if (!value.isValid()) {
        return defaultValue;
    }
    // A stored DWORD may exceed the int range (colours never do); it comes back as its bit pattern.
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!ok || number < INT32_MIN || number > UINT32_MAX) {
        return defaultValue;
    }
    return static_cast<int>(static_cast<std::uint32_t>(number));
}

QString SettingsStore::ReadText(const QString& section, const QString& name,
                                const QString& defaultValue) const {
    const QVariant value = Value(Key(section, name));
    return value.isValid() ? value.toString() : defaultValue;
}

// The value in the user's own file, without the machine-wide defaults behind it.
QVariant SettingsStore::OwnValue(const QString& key) const {
    const auto waiting = pending_.find(key);
    if (waiting != pending_.end()) {
        return waiting->second;
    }
    settings_->setFallbacksEnabled(false);
    QVariant value = settings_->value(key);
    settings_->setFallbacksEnabled(true);
    return value;
}

// A value the user's file already holds is not set again: a store with nothing new is then not
// rewritten, so an exit without changes waits for no disk sync.
void SettingsStore::WriteInt(const QString& section, const QString& name, int value) {
    const QString key = Key(section, name);
    const QVariant stored = OwnValue(key);
    if (stored.isValid() && stored.toString() == QString::number(value)) {
        return;
    }
    pending_[key] = value;
}

void SettingsStore::WriteText(const QString& section, const QString& name, const QString& value) {
    const QString key = Key(section, name);
    const QVariant stored = OwnValue(key);
    if (stored.isValid() && stored.typeId() == QMetaType::QString && stored.toString() == value) {
        return;
    }
    pending_[key] = value;
}

// A folder without write access leaves only QSettings' own writing in place.
bool SettingsStore::WriteDirectly() {
    for (const auto& [key, value] : pending_) {
        settings_->setValue(key, value);
    }
    pending_.clear();
    settings_->sync();
    return settings_->status() == QSettings::NoError;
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
    settings_->setFallbacksEnabled(false);
    std::map<QString, QVariant> whole;
    for (const QString& key : settings_->allKeys()) {
        whole[key] = settings_->value(key);
    }
    settings_->setFallbacksEnabled(true);
    for (const auto& [key, value] : pending_) {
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
