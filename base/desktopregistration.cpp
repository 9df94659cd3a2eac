#include "desktopregistration.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "base/filereader.h"
#include "base/filewriter.h"

namespace {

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
    QDir().mkpath(QFileInfo(path).absolutePath());
    return static_cast<bool>(WriteFileBytes(path, bytes));
}

void RunQuietly(const QString& program, const QStringList& arguments) {
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        return;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(found, arguments);
    if (process.waitForStarted(5000) && !process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(1000);
    }
}

}  // namespace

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
    return DesktopStringEscaped(quoted);
}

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

RegistrationChanges WriteDesktopRegistration(const DesktopRegistration& r) {
    RegistrationChanges changes;
    const QString mimeDir = r.dataHome + QStringLiteral("/mime");
    const QString applicationsDir = r.dataHome + QStringLiteral("/applications");
    const QString iconsDir = r.dataHome + QStringLiteral("/icons/hicolor/scalable");

    changes.mimePackage =
        WriteIfChanged(mimeDir + QStringLiteral("/packages/") + QLatin1String(kMimePackageFileName),
                       MimePackageXml(r));
    changes.desktopEntry =
        WriteIfChanged(applicationsDir + '/' + QLatin1String(kDesktopFileName), DesktopEntry(r));
    const bool appIcon =
        WriteIfChanged(iconsDir + QStringLiteral("/apps/Robik3D.svg"), r.programIcon);
    const bool programIcon = WriteIfChanged(
        iconsDir + QStringLiteral("/mimetypes/") + QLatin1String(kProgramTypeName) + ".svg",
        r.programFileIcon);
    const bool roomIcon = WriteIfChanged(
        iconsDir + QStringLiteral("/mimetypes/") + QLatin1String(kRoomTypeName) + ".svg",
        r.roomFileIcon);
    changes.icons = appIcon || programIcon || roomIcon;

    if (changes.mimePackage) {
        RunQuietly(QStringLiteral("update-mime-database"), {mimeDir});
    }
    if (changes.desktopEntry) {
        RunQuietly(QStringLiteral("update-desktop-database"), {applicationsDir});
    }
    return changes;
}
