/*
 * Runs LangPick without a window: the first argument picks the option, the argument count is
 * checked against it, and then the usage is printed, the languages are listed or the installed one
 * is changed. Listing and installing share the paths of one Folder built from the program folder
 * and look up the offered modules on disk when they need them. Wrong usage and failed installs end
 * as a message on the error stream plus an exit status, with wording taken from a JSON resource by
 * number.
 */
#include "langpick/commandline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

#include "langpick/modulefiles.h"
#include "langpick/moduleinstall.h"

namespace {

constexpr int kUsageText = 1;
constexpr int kUnknownOptionText = 2;
constexpr int kNameMissingText = 3;
constexpr int kNotOfferedText = 4;
constexpr int kInstalledText = 5;
constexpr int kBuiltInAgainText = 6;
constexpr int kWriteProtectedText = 7;
constexpr int kNotChangedText = 8;
constexpr int kPreviousLostText = 9;
constexpr int kOneOptionText = 10;

const QString kBuiltInName = QStringLiteral("builtin");
const QString kBuiltInEntry = QStringLiteral("Magyar <Beépített> (Hungarian <Integrated>)");

// Adds a line feed only when the text lacks one, so texts that already end in one do not leave a
// blank line.
void Print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    if (!text.endsWith(u'\n')) {
        std::fputc('\n', stream);
    }
    std::fflush(stream);
}

QString Stem(const QString& modulePath) {
    return QFileInfo(modulePath).completeBaseName();
}

// The module of that name on offer: its file name without ".rrs", the case of letters aside when
// no name matches exactly.
std::optional<OfferedModule> Find(const std::vector<OfferedModule>& offered, const QString& name) {
    // The exact pass covers the whole list before the loose one starts, so of two modules whose
    // names differ only in case each can still be picked by its exact spelling.
    for (const Qt::CaseSensitivity sense : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (const OfferedModule& module : offered) {
            if (Stem(module.path).compare(name, sense) == 0) {
                return module;
            }
        }
    }
    return std::nullopt;
}

struct Folder {
    QString modules;
    ModulePair installed;
};

Folder FolderOf(const QString& own) {
    return {own + QStringLiteral("/Resources"),
            {own + QStringLiteral("/language.rrs"), own + QStringLiteral("/language.rsn")}};
}

// The built-in language counts as installed whenever the installed module cannot be opened. If the
// module opens but its name file cannot be read, no line is marked.
int List(const Folder& folder, std::FILE* out) {
    const bool moduleInstalled = CanOpenFile(folder.installed.module);
    const std::optional<QString> installedName =
        moduleInstalled ? ReadLanguageName(folder.installed.nameFile) : std::nullopt;
    const auto line = [out](const QString& name, const QString& shown, bool installed) {
        Print(out, name + u'\t' + shown + (installed ? QStringLiteral("\tinstalled") : QString()));
    };
    line(kBuiltInName, kBuiltInEntry, !moduleInstalled);
    for (const OfferedModule& module : ListOfferedModules(folder.modules)) {
        // The installed copy has a fixed file name, so it is recognised by its display name;
        // offered modules sharing that name are all marked.
        line(Stem(module.path), module.name,
             installedName && module.name.compare(*installedName, Qt::CaseInsensitive) == 0);
    }
    return kDone;
}

int Install(const Folder& folder, const QString& name, std::FILE* err) {
    std::optional<OfferedModule> chosen;
    // From here on an empty `chosen` means the built-in language, which is installed by removing
    // the module pair. The reserved name is tested first, so a module file called "builtin" cannot
    // be chosen here.
    if (name.compare(kBuiltInName, Qt::CaseInsensitive) != 0) {
        chosen = Find(ListOfferedModules(folder.modules), name);
        if (!chosen) {
            Print(
                err,
                LangPickText(kNotOfferedText).arg(name, QDir::toNativeSeparators(folder.modules)));
            return kNotOffered;
        }
    }
    // No one answers a retry box here: a module that cannot be replaced is reported at once.
    if (IsWriteProtected(folder.installed.module)) {
        Print(err, LangPickText(kWriteProtectedText)
                       .arg(QDir::toNativeSeparators(folder.installed.module)));
        return kNotChanged;
    }
    const InstallResult result =
        chosen ? InstallModulePair({chosen->path, NameFileOf(chosen->path)}, folder.installed)
               : RemoveModulePair(folder.installed);
    if (!result.Succeeded()) {
        Print(err, LangPickText(result.previousKept ? kNotChangedText : kPreviousLostText)
                       .arg(result.failure));
        return result.previousKept ? kNotChanged : kPreviousLost;
    }
    Print(err, chosen ? LangPickText(kInstalledText).arg(chosen->name)
                      : LangPickText(kBuiltInAgainText));
    return kDone;
}

}  // namespace

QString LangPickText(int id) {
    // Read once, at the first call. A resource that does not open, or an id it does not hold,
    // gives an empty text rather than an error.
    static const QJsonObject texts = [] {
        QFile file(QStringLiteral(":/langpick/texts.json"));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                              : QJsonObject();
    }();
    return texts.value(QString::number(id)).toString();
}

int RunCommandLine(const QStringList& arguments, const QString& ownFolder, std::FILE* out,
                   std::FILE* err) {
    const Folder folder = FolderOf(ownFolder);
    const QString option = arguments.value(0);
    // The count includes the option itself: only(2) admits --install and its name, and a third
    // argument is refused.
    const auto only = [&](qsizetype count) {
        if (arguments.size() > count) {
            Print(err, LangPickText(kOneOptionText));
            return false;
        }
        return true;
    };
    if (option == QStringLiteral("--help") || option == QStringLiteral("-h")) {
        if (!only(1)) {
            return kWrongUsage;
        }
        Print(out, LangPickText(kUsageText));
        return kDone;
    }
    if (option == QStringLiteral("--list")) {
        return only(1) ? List(folder, out) : kWrongUsage;
    }
    if (option == QStringLiteral("--install")) {
        // The size test must come first, as arguments[1] needs a second argument. A leading dash
        // is refused so that "--install --list" does not take an option for a name.
        if (arguments.size() < 2 || arguments[1].isEmpty() || arguments[1].startsWith(u'-')) {
            Print(err, LangPickText(kNameMissingText));
            return kWrongUsage;
        }
        return only(2) ? Install(folder, arguments[1], err) : kWrongUsage;
    }
    // The prefix is 10 characters long, so "--install=abc" runs again as "--install" with "abc"
    // and passes the same name checks; with nothing after the sign the name is reported as
    // missing.
    if (option.startsWith(QStringLiteral("--install="))) {
        return only(1) ? RunCommandLine({QStringLiteral("--install"), option.mid(10)}, ownFolder,
                                        out, err)
                       : kWrongUsage;
    }
    Print(err, LangPickText(kUnknownOptionText).arg(option));
    return kWrongUsage;
}
