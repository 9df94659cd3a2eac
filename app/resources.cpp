/*
 * Serves strings, menus, accelerators, dialog texts and images by number from a Qt resource tree.
 * A ResourceSource reads four JSON files under its root into maps when it is constructed, but
 * looks for image files at the time of the request. One process-wide state holds the current
 * source: resources() creates the built-in one when there is none, and LoadResourceModule replaces
 * it with one that reads a registered binary file. UnloadResourceModule drops that source, so the
 * next resources() call builds the built-in one again. A reference from resources() dies with its
 * source and must not be kept across a load or unload.
 */
#include "resources.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QResource>
#include <memory>

// The built-in set lives in this static library; without the explicit call a linker may drop it.
static void InitBuiltinResources() {
    // Called outside the unnamed namespace below because the macro declares a function that has to
    // resolve at global scope.
    Q_INIT_RESOURCE(robik_resources_hu);
}

namespace {

// Registering and unregistering a module must both name this root; reading from it needs a ":" in
// front.
constexpr char kModuleMapRoot[] = "/robik/module";

// A missing file, broken JSON and a top level that is not an object all give an empty object, so a
// resource set may lack one of its files and the lookups then find nothing.
QJsonObject ReadJsonObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() ? document.object() : QJsonObject{};
}

// Keys are decimal resource numbers; anything else is not a resource and is skipped.
std::optional<int> NumberKey(const QString& key) {
    bool ok = false;
    const int id = key.toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

// Recurses through "items"; the recursion ends where that key is absent, because toArray then
// gives an empty array. An element that is not an object still yields an item with default values,
// so the positions of the others do not shift.
std::vector<MenuItem> ReadMenuItems(const QJsonArray& array) {
    std::vector<MenuItem> items;
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        MenuItem item;
        item.separator = object.value("separator").toBool(false);
        item.text = object.value("text").toString();
        item.command = object.value("command").toInt(0);
        item.children = ReadMenuItems(object.value("items").toArray());
        items.push_back(std::move(item));
    }
    return items;
}

// A binary resource file starts with "qres", a version and three big-endian offsets into the
// file; anything else is refused before Qt maps it.
bool LooksLikeResourceModule(const QString& path) {
    // Only a regular file: opening a pipe of that name would wait for a writer forever.
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const qint64 size = file.size();
    const QByteArray header = file.read(20);
    if (header.size() < 20 || !header.startsWith("qres")) {
        return false;
    }
    for (int at = 8; at < 20; at += 4) {
        const auto* p = reinterpret_cast<const uchar*>(header.constData() + at);
        // The first byte is widened to 64 bits before its shift, since 0x80 or more shifted by 24
        // would not fit a positive int. Bytes 00 00 01 10 give 272, which is refused in a file of
        // 272 bytes because an offset must lie below the size.
        const qint64 offset = (qint64(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        if (offset >= size) {
            return false;
        }
    }
    return true;
}

}  // namespace

ResourceSource::ResourceSource(QString root) : root_(std::move(root)) {
    const QJsonObject strings = ReadJsonObject(root_ + "/strings.json");
    for (auto it = strings.begin(); it != strings.end(); ++it) {
        if (const auto id = NumberKey(it.key())) {
            strings_[*id] = it.value().toString();
        }
    }
    const QJsonObject menus = ReadJsonObject(root_ + "/menus.json");
    for (auto it = menus.begin(); it != menus.end(); ++it) {
        if (const auto id = NumberKey(it.key())) {
            menus_[*id] = MenuResource{ReadMenuItems(it.value().toArray())};
        }
    }
    const QJsonObject tables = ReadJsonObject(root_ + "/accelerators.json");
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        const auto id = NumberKey(it.key());
        if (!id) {
            continue;
        }
        // Creates the table even when its array is empty. Keys that read as the same number, such
        // as "7" and "07", append to one table.
        std::vector<Accelerator>& table = accelerators_[*id];
        for (const QJsonValue& value : it.value().toArray()) {
            const QJsonObject entry = value.toObject();
            table.push_back(Accelerator{QKeySequence::fromString(entry.value("keys").toString(),
                                                                 QKeySequence::PortableText),
                                        entry.value("command").toInt(0)});
        }
    }
    const QJsonObject dialogs = ReadJsonObject(root_ + "/dialogs.json");
    for (auto it = dialogs.begin(); it != dialogs.end(); ++it) {
        const auto dialog = NumberKey(it.key());
        if (!dialog) {
            continue;
        }
        const QJsonObject controls = it.value().toObject();
        for (auto control = controls.begin(); control != controls.end(); ++control) {
            if (const auto id = NumberKey(control.key())) {
                // The outer key is the dialog and the inner one the control: {"100": {"5": "OK"}}
                // is stored under the pair 100, 5.
                dialogTexts_[{*dialog, *id}] = control.value().toString();
            }
        }
    }
}

// An unknown number and a stored empty text both come back empty; Menu, in contrast, reports a
// missing entry as nullopt.
QString ResourceSource::String(int id) const {
    const auto it = strings_.find(id);
    return it == strings_.end() ? QString() : it->second;
}

std::optional<MenuResource> ResourceSource::Menu(int id) const {
    const auto it = menus_.find(id);
    if (it == menus_.end()) {
        return std::nullopt;
    }
    return it->second;
}

QString ResourceSource::DialogText(int dialog, int control) const {
    const auto it = dialogTexts_.find({dialog, control});
    return it == dialogTexts_.end() ? QString() : it->second;
}

std::vector<Accelerator> ResourceSource::Accelerators(int id) const {
    const auto it = accelerators_.find(id);
    return it == accelerators_.end() ? std::vector<Accelerator>{} : it->second;
}

QString ResourceSource::ImagePath(const char* folder, int id) const {
    // The order decides which file wins: with both 12.png and 12.svg in the folder, the PNG is
    // returned.
    for (const char* extension : {".png", ".svg"}) {
        const QString path = root_ + "/" + folder + "/" + QString::number(id) + extension;
        if (QFile::exists(path)) {
            return path;
        }
    }
    return {};
}

QImage ResourceSource::Bitmap(int id) const {
    const QString path = ImagePath("bitmaps", id);
    return path.isEmpty() ? QImage() : QImage(path);
}

QIcon ResourceSource::Icon(int id) const {
    const QString path = ImagePath("icons", id);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

namespace {

struct ResourceState {
    std::unique_ptr<ResourceSource> current;
    QString modulePath;  // registered binary resource file; empty when none
};

ResourceState& state() {
    // The initializer runs once, on the first call, so the built-in data is registered before
    // resources() constructs a source from it.
    static ResourceState resourceState = [] {
        InitBuiltinResources();
        return ResourceState{};
    }();
    return resourceState;
}

}  // namespace

const ResourceSource& resources() {
    ResourceState& s = state();
    if (!s.current) {
        s.current = std::make_unique<ResourceSource>(QString::fromLatin1(kBuiltinResourceRoot));
    }
    return *s.current;
}

bool LoadResourceModule(const QString& path) {
    // The previous module goes before the new file is checked, so a failed load leaves the
    // built-in set in use and not the earlier module.
    UnloadResourceModule();
    if (!LooksLikeResourceModule(path) || !QResource::registerResource(path, kModuleMapRoot)) {
        return false;
    }
    ResourceState& s = state();
    s.modulePath = path;
    s.current = std::make_unique<ResourceSource>(QStringLiteral(":") + kModuleMapRoot);
    return true;
}

void UnloadResourceModule() {
    ResourceState& s = state();
    if (s.modulePath.isEmpty()) {
        return;
    }
    // The source has to go too: it finds images by path on request, and its root is empty once the
    // module is unregistered. The path is cleared last because unregistering needs it.
    s.current.reset();
    QResource::unregisterResource(s.modulePath, kModuleMapRoot);
    s.modulePath.clear();
}

bool ResourceModuleLoaded() {
    return !state().modulePath.isEmpty();
}
