/*
 * Builds the files that register two document types and the program with a freedesktop desktop,
 * writes them under a data folder, and finds and removes those left by an earlier registration.
 * RegistrationFiles pairs the built contents with their paths; the checking, writing and clean-up
 * code share that list and depend on its order. Existing files are recognised by rebuilding them:
 * the path or descriptions are parsed out, the builder runs on them, and the bytes must agree. A
 * change to a builder's output therefore makes files written before it unrecognised.
 * DesktopRegistrationJob runs such work on a thread and hands it a query that tells when to stop.
 */
#include "desktopregistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <utility>
#include <vector>

#include "base/filereader.h"
#include "base/filewriter.h"

namespace {

// Covers the characters <, >, & and the double quote; XmlUnescaped has to undo the same set.
QString XmlEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The escapes of a desktop entry's string values: the entry reader undoes them before the Exec
// quoting rules apply.
QString DesktopStringEscaped(const QString& text) {
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '\\':
                out += QStringLiteral("\\\\");
                break;
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\t':
                out += QStringLiteral("\\t");
                break;
            case '\r':
                out += QStringLiteral("\\r");
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Writes the file only when its bytes differ; true when it was (re)written.
bool WriteIfChanged(const QString& path, const QByteArray& content) {
    const std::string_view bytes(content.constData(), static_cast<std::size_t>(content.size()));
    const FileResult<std::string> existing = ReadFileBytes(path);
    if (existing && *existing == bytes) {
        return false;
    }
    // The result is not checked, because without the folder the write below fails and reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A failed write counts as no change, so no database is refreshed on its account.
    return static_cast<bool>(WriteFileBytes(path, bytes));
}

bool HoldsAlready(const QString& path, const QByteArray& content) {
    // A file that cannot be read counts as different.
    const FileResult<std::string> existing = ReadFileBytes(path);
    return existing && *existing == std::string_view(content.constData(),
                                                     static_cast<std::size_t>(content.size()));
}

QString MimePackagePath(const QString& dataHome) {
    return dataHome + QStringLiteral("/mime/packages/") + QLatin1String(kMimePackageFileName);
}
QString DesktopEntryPath(const QString& dataHome) {
    return dataHome + QStringLiteral("/applications/") + QLatin1String(kDesktopFileName);
}
QString IconsDir(const QString& dataHome) {
    return dataHome + QStringLiteral("/icons/hicolor/scalable");
}

// The registration's files beside their contents, in the order they are written.
std::vector<std::pair<QString, QByteArray>> RegistrationFiles(const DesktopRegistration& r) {
    const QString icons = IconsDir(r.dataHome);
    // Positions matter: WriteDesktopRegistration matches its flags to these entries by index, and
    // StaleRegistrationFiles takes everything from index 2 on as icons.
    return {{MimePackagePath(r.dataHome), MimePackageXml(r)},
            {DesktopEntryPath(r.dataHome), DesktopEntry(r)},
            {icons + QStringLiteral("/apps/Robik3D.svg"), r.programIcon},
            {icons + QStringLiteral("/mimetypes/") + QLatin1String(kProgramTypeName) + ".svg",
             r.programFileIcon},
            {icons + QStringLiteral("/mimetypes/") + QLatin1String(kRoomTypeName) + ".svg",
             r.roomFileIcon}};
}

// The Exec value's quoting undone: the path between the double quotes before " %f".
QString UnquotedExecPath(const QString& exec) {
    if (!exec.startsWith(u'"') || !exec.endsWith(QStringLiteral("\" %f"))) {
        return {};
    }
    QString path;
    // Leaves out the closing quote, the space and %f. For "/a b" %f, with its quotes 9 characters
    // long, end is 5 and the loop copies positions 1 to 4, giving /a b. A value of just the four
    // closing characters gives an empty path.
    const qsizetype end = exec.size() - 4;
    for (qsizetype i = 1; i < end; ++i) {
        QChar c = exec[i];
        // A backslash makes the next character literal, and a doubled percent sign becomes one, as
        // DesktopExecValue wrote them.
        if (c == u'\\' && i + 1 < end) {
            c = exec[++i];
        } else if (c == u'%' && i + 1 < end && exec[i + 1] == u'%') {
            ++i;
        }
        path += c;
    }
    return path;
}

QString DesktopStringUnescaped(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept.
        if (text[i] != u'\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i].unicode()) {
            case 'n':
                out += u'\n';
                break;
            case 't':
                out += u'\t';
                break;
            case 'r':
                out += u'\r';
                break;
            // Covers the doubled backslash, and drops the backslash before a character that has no
            // escape of its own.
            default:
                out += text[i];
        }
    }
    return out;
}

// Undoes XmlEscaped.
QString XmlUnescaped(QString text) {
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // Ampersands come last: the text &lt; is stored as &amp;lt; and, were they replaced first, it
    // would turn into &lt; and then wrongly into <.
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// The program path of an entry's Exec line, when it has the form this program writes.
QString ExecPath(const QString& entry) {
    // The leading newline ties the key to the start of a line, so a longer key ending in Exec,
    // such as TryExec, does not match.
    const qsizetype start = entry.indexOf(QStringLiteral("\nExec="));
    if (start < 0) {
        return {};
    }
    const qsizetype valueStart = start + 6;
    const qsizetype end = entry.indexOf(u'\n', valueStart);
    // String escapes are undone first and the quoting second, the reverse of the order in
    // DesktopExecValue.
    return UnquotedExecPath(DesktopStringUnescaped(entry.mid(valueStart, end - valueStart)));
}

bool SameProgram(const QString& a, const QString& b) {
    // Canonical paths resolve symbolic links, so a link and its target are the same program. The
    // path is empty for a file that does not exist, and the check keeps two missing files from
    // comparing equal.
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

}  // namespace

// Started without waiting: the desktop's tools take tens of milliseconds, and nobody needs their
// answer, so the program's close never waits for them either.
void StartDesktopTool(const QString& tool, const QStringList& arguments) {
    const QString found = QStandardPaths::findExecutable(tool);
    if (found.isEmpty()) {
        return;
    }
    QProcess process;
    process.setProgram(found);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Detached, the tool outlives this local object; a process begun with start() would be killed
    // by the destructor.
    process.startDetached();
}

QString DesktopDataHome(const QString& xdgDataHome, const QString& home) {
    if (!xdgDataHome.isEmpty() && QDir::isAbsolutePath(xdgDataHome)) {
        return xdgDataHome;
    }
    if (home.isEmpty() || !QDir::isAbsolutePath(home)) {
        return {};
    }
    return home + QStringLiteral("/.local/share");
}

QByteArray MimePackageXml(const DesktopRegistration& r) {
    const auto type = [](const char* mime, const char* typeName, const QString& description,
                         const char* glob) {
        // The call of arg with several values fills the markers in one pass, so a description that
        // itself contains "%3" is not substituted again.
        return QStringLiteral(
                   "  <mime-type type=\"%1\">\n"
                   "    <comment>%2</comment>\n"
                   "    <icon name=\"%3\"/>\n"
                   "    <glob pattern=\"%4\"/>\n"
                   "  </mime-type>\n")
            .arg(QLatin1String(mime), XmlEscaped(description), QLatin1String(typeName),
                 QLatin1String(glob));
    };
    const QString xml =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n") +
        type(kProgramMimeType, kProgramTypeName, r.programDescription, "*.rpr") +
        type(kRoomMimeType, kRoomTypeName, r.roomDescription, "*.rrm") +
        QStringLiteral("</mime-info>\n");
    return xml.toUtf8();
}

QString DesktopExecValue(const QString& programPath) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : programPath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        // A literal percent sign would otherwise read as a field code.
        if (c == '%') {
            quoted += '%';
        }
        quoted += c;
    }
    quoted += QStringLiteral("\" %f");
    // The string escapes go over the finished quoting, so its backslashes are doubled in turn. The
    // path /a$b% is first quoted as "/a\$b%%" %f and ends up as "/a\\$b%%" %f.
    return DesktopStringEscaped(quoted);
}

// The path is the one field of the registration used here, which is why RegisteredProgram can
// rebuild an entry from its path alone.
QByteArray DesktopEntry(const DesktopRegistration& r) {
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Robik 3D\n"
                              "Exec=%1\n"
                              "Icon=Robik3D\n"
                              "MimeType=%2;%3;\n"
                              "Terminal=false\n"
                              "Categories=Education;\n")
                              .arg(DesktopExecValue(r.programPath), QLatin1String(kProgramMimeType),
                                   QLatin1String(kRoomMimeType));
    return entry.toUtf8();
}

QString RegisteredProgram(const QByteArray& entry) {
    const QString path = ExecPath(QString::fromUtf8(entry));
    if (path.isEmpty()) {
        return {};
    }
    // Ours only when it is, byte for byte, what this program writes for that path.
    DesktopRegistration r;
    r.programPath = path;
    // Parsing looks just at the Exec line, so this comparison is what rejects an entry with an
    // edited name or an added line.
    return DesktopEntry(r) == entry ? path : QString();
}

QStringList DesktopDataDirs(const QString& xdgDataDirs) {
    QStringList dirs;
    for (const QString& dir : xdgDataDirs.split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir)) {
            dirs << dir;
        }
    }
    // A list holding nothing but relative folders also falls back to the defaults.
    if (dirs.isEmpty()) {
        dirs << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    }
    return dirs;
}

bool SystemProvidesRegistration(const QStringList& dataDirs, const QString& programPath) {
    // Both files must be in the same folder; a package in one and an entry in another do not add
    // up.
    for (const QString& dir : dataDirs) {
        if (!QFileInfo(MimePackagePath(dir)).isFile()) {
            continue;
        }
        const FileResult<std::string> entry = ReadFileBytes(DesktopEntryPath(dir));
        if (!entry) {
            continue;
        }
        // Uses ExecPath and not RegisteredProgram, so an installed entry may differ in its other
        // lines as long as its Exec value has the quoted form.
        if (SameProgram(ExecPath(QString::fromStdString(*entry)), programPath)) {
            return true;
        }
    }
    return false;
}

bool DesktopRegistrationCurrent(const DesktopRegistration& r) {
    for (const auto& [path, content] : RegistrationFiles(r)) {
        if (!HoldsAlready(path, content)) {
            return false;
        }
    }
    return true;
}

RegistrationChanges WriteDesktopRegistration(const DesktopRegistration& r,
                                             const std::function<bool()>& stop) {
    RegistrationChanges changes;
    const auto files = RegistrationFiles(r);
    // Runs parallel to the list from RegistrationFiles and must keep its length and order; the
    // three icons share one flag.
    bool* const changed[] = {&changes.mimePackage, &changes.desktopEntry, &changes.icons,
                             &changes.icons, &changes.icons};
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Asked before the first file too. An empty function means that the work runs to its end.
        if (stop && stop()) {
            break;
        }
        if (WriteIfChanged(files[i].first, files[i].second)) {
            *changed[i] = true;
        }
    }
    // The refreshes run even after a stop. A file written now will match at the next start and
    // count as unchanged, so a refresh skipped here would not be made up then.
    if (changes.mimePackage && r.runTool) {
        r.runTool(QStringLiteral("update-mime-database"), {r.dataHome + QStringLiteral("/mime")});
    }
    if (changes.desktopEntry && r.runTool) {
        r.runTool(QStringLiteral("update-desktop-database"),
                  {r.dataHome + QStringLiteral("/applications")});
    }
    return changes;
}

QStringList StaleRegistrationFiles(const DesktopRegistration& r) {
    const QString entryPath = DesktopEntryPath(r.dataHome);
    const FileResult<std::string> entry = ReadFileBytes(entryPath);
    if (!entry) {
        return {};
    }
    const QString program = RegisteredProgram(QByteArray::fromStdString(*entry));
    // An entry for another program that still exists, such as a second copy elsewhere, is left
    // alone, and so are the types and icons beside it.
    if (program.isEmpty() || (QFileInfo::exists(program) && !SameProgram(program, r.programPath))) {
        return {};
    }
    QStringList stale{entryPath};
    // The types and icons go with the entry when they are what this program writes; the
    // descriptions may come from either language.
    const FileResult<std::string> mime = ReadFileBytes(MimePackagePath(r.dataHome));
    if (mime) {
        const QString text = QString::fromStdString(*mime);
        // Stopping at "<" is enough, because XmlEscaped leaves none inside a description.
        static const QRegularExpression comment(QStringLiteral("<comment>([^<]*)</comment>"));
        QStringList comments;
        for (auto it = comment.globalMatch(text); it.hasNext();) {
            comments << XmlUnescaped(it.next().captured(1));
        }
        DesktopRegistration same;
        // MimePackageXml writes two comments, the program's and then the room's; with another
        // number the file is not one of its outputs and stays.
        if (comments.size() == 2) {
            same.programDescription = comments[0];
            same.roomDescription = comments[1];
            if (MimePackageXml(same) == QByteArray::fromStdString(*mime)) {
                stale << MimePackagePath(r.dataHome);
            }
        }
    }
    const auto files = RegistrationFiles(r);
    // The first two entries were judged above by their own rules. Icons are compared with the
    // current ones, so an icon with other content stays.
    for (std::size_t i = 2; i < files.size(); ++i) {
        if (HoldsAlready(files[i].first, files[i].second)) {
            stale << files[i].first;
        }
    }
    return stale;
}

void RemoveStaleRegistration(const QString& dataHome, const QStringList& files,
                             const DesktopToolRunner& runTool) {
    bool mime = false;
    bool entry = false;
    for (const QString& path : files) {
        // A file that is already gone or cannot be removed sets no flag. The tools run after the
        // loop, so they see the folders in their final state.
        if (QFile::remove(path)) {
            mime = mime || path == MimePackagePath(dataHome);
            entry = entry || path == DesktopEntryPath(dataHome);
        }
    }
    if (mime && runTool) {
        runTool(QStringLiteral("update-mime-database"), {dataHome + QStringLiteral("/mime")});
    }
    if (entry && runTool) {
        runTool(QStringLiteral("update-desktop-database"),
                {dataHome + QStringLiteral("/applications")});
    }
}

DesktopRegistrationJob::DesktopRegistrationJob(
    std::function<void(const std::function<bool()>& stop)> work)
    : work_(std::move(work)) {}

DesktopRegistrationJob::~DesktopRegistrationJob() {
    // Destroying a thread that is still joinable would end the process, so it is joined here
    // first.
    Stop();
}

void DesktopRegistrationJob::Start() {
    // The thread stays joinable until it is joined, so a second Start does nothing even when the
    // work has already ended.
    if (thread_.joinable() || !work_) {
        return;
    }
    // Both lambdas hold this object's address, so it must outlive the thread. The work must not
    // let an exception escape, because that would end the process.
    thread_ = std::thread([this] { work_([this] { return stop_.load(); }); });
}

void DesktopRegistrationJob::Wait() {
    // Makes Wait harmless without a Start and when called again.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void DesktopRegistrationJob::Stop() {
    // Set before the wait, or the join would last for the whole work. The flag is not cleared
    // again, so work started after a Stop is told to stop at its first query.
    stop_ = true;
    Wait();
}
