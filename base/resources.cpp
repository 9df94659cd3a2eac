#include "resources.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QResource>
#include <memory>

#include "base/resourcemodulefile.h"

// The built-in set lives in this static library; without the explicit call a linker may drop it.
static void InitBuiltinResources() {
    Q_INIT_RESOURCE(robik_resources_hu);
}

namespace {

constexpr char kModuleMapRoot[] = "/robik/module";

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

}  // namespace

ResourceSource::ResourceSource(QString root) : root_(std::move(root)) {}

void ResourceSource::ReadStrings() const {
    const QJsonObject strings = ReadJsonObject(root_ + "/strings.json");
    for (auto it = strings.begin(); it != strings.end(); ++it) {
        if (const auto id = NumberKey(it.key())) {
            strings_[*id] = it.value().toString();
        }
    }
}

void ResourceSource::ReadMenus() const {
    const QJsonObject menus = ReadJsonObject(root_ + "/menus.json");
    for (auto it = menus.begin(); it != menus.end(); ++it) {
        if (const auto id = NumberKey(it.key())) {
            menus_[*id] = MenuResource{ReadMenuItems(it.value().toArray())};
        }
    }
}

void ResourceSource::ReadAccelerators() const {
    const QJsonObject tables = ReadJsonObject(root_ + "/accelerators.json");
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        const auto id = NumberKey(it.key());
        if (!id) {
            continue;
        }
        std::vector<Accelerator>& table = accelerators_[*id];
        for (const QJsonValue& value : it.value().toArray()) {
            const QJsonObject entry = value.toObject();
            table.push_back(
                Accelerator{entry.value("keys").toString(), entry.value("command").toInt(0)});
        }
    }
}

void ResourceSource::ReadDialogTexts() const {
    const QJsonObject dialogs = ReadJsonObject(root_ + "/dialogs.json");
    for (auto it = dialogs.begin(); it != dialogs.end(); ++it) {
        const auto dialog = NumberKey(it.key());
        if (!dialog) {
            continue;
        }
        const QJsonObject controls = it.value().toObject();
        for (auto control = controls.begin(); control != controls.end(); ++control) {
            if (const auto id = NumberKey(control.key())) {
                dialogTexts_[{*dialog, *id}] = control.value().toString();
            }
        }
    }
}

QString ResourceSource::String(int id) const {
    std::call_once(stringsRead_, [this] { ReadStrings(); });
    const auto it = strings_.find(id);
    // A copy of its own: the class check's threads would otherwise all count references to the
    // one shared text, and wait on each other for that count.
    return it == strings_.end() ? QString() : QString(it->second.constData(), it->second.size());
}

std::optional<MenuResource> ResourceSource::Menu(int id) const {
    std::call_once(menusRead_, [this] { ReadMenus(); });
    const auto it = menus_.find(id);
    if (it == menus_.end()) {
        return std::nullopt;
    }
    return it->second;
}

QString ResourceSource::DialogText(int dialog, int control) const {
    std::call_once(dialogTextsRead_, [this] { ReadDialogTexts(); });
    const auto it = dialogTexts_.find({dialog, control});
    return it == dialogTexts_.end() ? QString() : it->second;
}

std::vector<Accelerator> ResourceSource::Accelerators(int id) const {
    std::call_once(acceleratorsRead_, [this] { ReadAccelerators(); });
    const auto it = accelerators_.find(id);
    return it == accelerators_.end() ? std::vector<Accelerator>{} : it->second;
}

QString ResourceSource::ImagePath(const char* folder, int id) const {
    for (const char* extension : {".png", ".svg"}) {
        const QString path = root_ + "/" + folder + "/" + QString::number(id) + extension;
        if (QFile::exists(path)) {
            return path;
        }
    }
    return {};
}

namespace {

const uchar* ModuleData(const QByteArray& bytes) {
    return reinterpret_cast<const uchar*>(bytes.constData());
}

struct ResourceState {
    ResourceState() {
        InitBuiltinResources();
        builtin = std::make_unique<ResourceSource>(QString::fromLatin1(kBuiltinResourceRoot));
    }
    ResourceState(const ResourceState&) = delete;
    ResourceState& operator=(const ResourceState&) = delete;

    // Made with the state, so that threads asking first all at once find one source; it reads
    // nothing until a text is looked up.
    std::unique_ptr<ResourceSource> builtin;
    // The loaded module's source; null while none is loaded.
    std::unique_ptr<ResourceSource> current;
    // The registered module's bytes, checked before Qt saw them and kept while it reads them; a
    // file mapped instead could change under Qt after the check.
    std::optional<QByteArray> module;

    // A module still loaded at exit is let go: Qt's record of it would otherwise be left over
    // (LeakSanitizer reports it once no Qt Gui is loaded to keep it reachable).
    ~ResourceState() {
        if (module) {
            current.reset();
            QResource::unregisterResource(ModuleData(*module), kModuleMapRoot);
        }
    }
};

ResourceState& state() {
    static ResourceState resourceState;
    return resourceState;
}

}  // namespace

const ResourceSource& resources() {
    const ResourceState& s = state();
    return s.current ? *s.current : *s.builtin;
}

bool LoadResourceModule(const QString& path) {
    UnloadResourceModule();
    std::optional<QByteArray> bytes = ReadResourceModuleFile(path);
    if (!bytes || !QResource::registerResource(ModuleData(*bytes), kModuleMapRoot)) {
        return false;
    }
    ResourceState& s = state();
    s.module = std::move(bytes);
    s.current = std::make_unique<ResourceSource>(QStringLiteral(":") + kModuleMapRoot);
    return true;
}

void UnloadResourceModule() {
    ResourceState& s = state();
    if (!s.module) {
        return;
    }
    s.current.reset();
    QResource::unregisterResource(ModuleData(*s.module), kModuleMapRoot);
    s.module.reset();
}

bool ResourceModuleLoaded() {
    return state().module.has_value();
}
