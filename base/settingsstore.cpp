#include "settingsstore.h"

#include <QSettings>
#include <algorithm>
#include <cstdint>

namespace {
QString& processFile() {
    static QString path;
    return path;
}
}  // namespace

SettingsStore::SettingsStore()
    : settings_(processFile().isEmpty()
                    ? std::make_unique<QSettings>(QString::fromLatin1(kOrganization),
                                                  QString::fromLatin1(kApplication))
                    : std::make_unique<QSettings>(processFile(), QSettings::IniFormat)) {}

void SettingsStore::UseFileForProcess(const QString& iniPath) {
    processFile() = iniPath;
}

SettingsStore::SettingsStore(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

namespace {
QString Key(const QString& section, const QString& name) {
    return section + '/' + name;
}
}  // namespace

int SettingsStore::ReadInt(const QString& section, const QString& name, int defaultValue) const {
    const QVariant value = settings_->value(Key(section, name));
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
    const QVariant value = settings_->value(Key(section, name));
    return value.isValid() ? value.toString() : defaultValue;
}

// The value in the user's own file, without the machine-wide defaults behind it.
QVariant SettingsStore::OwnValue(const QString& key) const {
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
    settings_->setValue(key, value);
}

void SettingsStore::WriteText(const QString& section, const QString& name, const QString& value) {
    const QString key = Key(section, name);
    const QVariant stored = OwnValue(key);
    if (stored.isValid() && stored.typeId() == QMetaType::QString && stored.toString() == value) {
        return;
    }
    settings_->setValue(key, value);
}

void SettingsStore::Flush() {
    settings_->sync();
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
