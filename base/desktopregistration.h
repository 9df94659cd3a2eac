#pragma once

#include <QByteArray>
#include <QString>

// The freedesktop form of the two document types: a shared-mime-info package, a .desktop entry
// whose open command passes the file, and hicolor icons, all under one data folder
// ($XDG_DATA_HOME). Files are rewritten only when their content differs, and the desktop's
// databases are refreshed only then, so a second start changes nothing.
struct DesktopRegistration {
    QString dataHome;            // $XDG_DATA_HOME or its default
    QString programPath;         // the running program
    QString programDescription;  // string 150
    QString roomDescription;     // string 151
    QByteArray programIcon;      // SVG of icon 145
    QByteArray programFileIcon;  // SVG of icon 146
    QByteArray roomFileIcon;     // SVG of icon 155
};

inline constexpr char kProgramTypeName[] = "Robik3D.Program";
inline constexpr char kRoomTypeName[] = "Robik3D.Room";
inline constexpr char kProgramMimeType[] = "application/x-robik3d-program";
inline constexpr char kRoomMimeType[] = "application/x-robik3d-room";
inline constexpr char kDesktopFileName[] = "robik3d.desktop";
inline constexpr char kMimePackageFileName[] = "robik3d.xml";

struct RegistrationChanges {
    bool mimePackage = false;
    bool desktopEntry = false;
    bool icons = false;
};

// The data folder of the registration: $XDG_DATA_HOME when it is an absolute path (a relative one
// is to be ignored), otherwise ~/.local/share; empty when there is no home folder either.
QString DesktopDataHome(const QString& xdgDataHome, const QString& home);

// The file texts, kept apart from the writing so they can be checked on their own.
QByteArray MimePackageXml(const DesktopRegistration& registration);
QByteArray DesktopEntry(const DesktopRegistration& registration);

// The Exec value of a desktop entry that starts the program with the opened file: the path in
// double quotes with the characters the Exec rules reserve escaped, then %f.
QString DesktopExecValue(const QString& programPath);

// Writes what differs and refreshes the databases it changed; every failure is ignored.
RegistrationChanges WriteDesktopRegistration(const DesktopRegistration& registration);
