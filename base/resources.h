#pragma once

#include <QString>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// One entry of a menu resource: a command, a separator, or a popup when children is non-empty.
class QIcon;
class QImage;

struct MenuItem {
    QString text;
    int command = 0;
    bool separator = false;
    std::vector<MenuItem> children;
};

struct MenuResource {
    std::vector<MenuItem> items;
};

struct Accelerator {
    // The keys as the table writes them, in QKeySequence's portable text: a program that makes
    // no shortcut reads them without Qt Gui.
    QString keys;
    int command = 0;
};

// Answers every user-interface resource by number from one resource tree: strings.json,
// menus.json, accelerators.json, dialogs.json, bitmaps/<id>.png|svg and icons/<id>.svg|png.
// Each kind of text is read once, on its first lookup, so a program that shows no menu parses no
// menus; lookups are cheap after that and safe from any thread.
class ResourceSource {
  public:
    // root is a Qt resource path such as ":/robik/hu".
    explicit ResourceSource(QString root);

    const QString& Root() const { return root_; }

    // Empty when the string does not exist.
    QString String(int id) const;
    std::optional<MenuResource> Menu(int id) const;
    // Control 0 is the dialog's caption; empty when missing.
    QString DialogText(int dialog, int control) const;
    // Empty when the table does not exist.
    std::vector<Accelerator> Accelerators(int id) const;
    // Null image when missing. The two image answers are made by the Gui part of the base
    // (resourceimages.cpp), so that a program without pictures needs no Qt Gui.
    QImage Bitmap(int id) const;
    // Null icon when missing.
    QIcon Icon(int id) const;
    // The file of image `id` in `folder` (bitmaps or icons), PNG before SVG; empty when missing.
    QString ImagePath(const char* folder, int id) const;

  private:
    void ReadStrings() const;
    void ReadMenus() const;
    void ReadAccelerators() const;
    void ReadDialogTexts() const;

    QString root_;
    mutable std::once_flag stringsRead_;
    mutable std::once_flag menusRead_;
    mutable std::once_flag acceleratorsRead_;
    mutable std::once_flag dialogTextsRead_;
    mutable std::map<int, QString> strings_;
    mutable std::map<int, MenuResource> menus_;
    mutable std::map<int, std::vector<Accelerator>> accelerators_;
    mutable std::map<std::pair<int, int>, QString> dialogTexts_;
};

// The root of the built-in Hungarian set.
inline constexpr char kBuiltinResourceRoot[] = ":/robik/hu";

// The resources in use: the loaded module's when one is loaded, otherwise the built-in set.
const ResourceSource& resources();

// Registers a binary resource file (language.rrs) and makes it the source of every resource.
// A missing file or one that is not a loadable module gives false and changes nothing.
bool LoadResourceModule(const QString& path);

// Returns to the built-in set and releases the loaded module, if any.
void UnloadResourceModule();

bool ResourceModuleLoaded();

// The string of every module made for this program version that says "first"; a module made
// for another version would answer its numbers with other resources.
inline constexpr int kModuleTagString = 181;
// The help document's file name, found beside the program.
inline constexpr int kHelpFileString = 180;

// Shown when language.rrs is not made for this program; fixed texts, since no resource can be
// trusted.
inline const QString kInitErrorCaption = QStringLiteral("Robik 3D for Win32 initialization error!");
inline const QString kInitErrorText = QStringLiteral(
    "The language.rrs file is not compatible with this version of Robik 3D!\n"
    "Delete language.rrs file, or replace it!");
