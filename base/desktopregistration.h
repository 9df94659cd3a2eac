#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// The freedesktop form of the two document types: a shared-mime-info package, a .desktop entry
// whose open command passes the file, and hicolor icons, all under one data folder
// ($XDG_DATA_HOME). Files are rewritten only when their content differs, and the desktop's
// databases are refreshed only then, so a second start changes nothing. An installed package
// provides all of it for every user, and then nothing is written per user.
// Starts one of the desktop's database tools on a folder, without waiting for it.
using DesktopToolRunner = std::function<void(const QString& tool, const QStringList& arguments)>;

// The real runner: the tool from PATH, when there is one; its output goes nowhere.
void StartDesktopTool(const QString& tool, const QStringList& arguments);

struct DesktopRegistration {
    QString dataHome;            // $XDG_DATA_HOME or its default
    QString programPath;         // the running program
    QString programDescription;  // string 150
    QString roomDescription;     // string 151
    QByteArray programIcon;      // SVG of icon 145
    QByteArray programFileIcon;  // SVG of icon 146
    QByteArray roomFileIcon;     // SVG of icon 155
    DesktopToolRunner runTool = StartDesktopTool;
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

// The program a desktop entry of ours starts (the unquoted Exec path), or empty when the entry is
// not one this program writes.
QString RegisteredProgram(const QByteArray& entry);

// The system's data folders: $XDG_DATA_DIRS, or /usr/local/share and /usr/share when unset.
QStringList DesktopDataDirs(const QString& xdgDataDirs);

// True when one system data folder holds our MIME package and a desktop entry that starts this
// very program (as an installed package provides them): then nothing is registered per user.
bool SystemProvidesRegistration(const QStringList& dataDirs, const QString& programPath);

// True when every file of the registration already holds what would be written.
bool DesktopRegistrationCurrent(const DesktopRegistration& registration);

// Writes what differs and refreshes the databases it changed; every failure is ignored. `stop`
// is asked between files: the work left then is done at the next start.
RegistrationChanges WriteDesktopRegistration(const DesktopRegistration& registration,
                                             const std::function<bool()>& stop = {});

// The per-user files of an earlier registration of ours, left under the data folder, that are not
// wanted beside the system's: those whose entry starts a program that no longer exists or the
// system-wide program itself. Empty when there are none.
QStringList StaleRegistrationFiles(const DesktopRegistration& registration);

// Removes them and refreshes the databases; every failure is ignored.
void RemoveStaleRegistration(const QString& dataHome, const QStringList& files,
                             const DesktopToolRunner& runTool = StartDesktopTool);

// Carries out a registration on a thread of its own, so neither the window's start nor its
// close waits for the disk or the desktop's tools. Stop asks the work to end after the file it
// is writing and waits only for that.
class DesktopRegistrationJob {
  public:
    explicit DesktopRegistrationJob(std::function<void(const std::function<bool()>& stop)> work);
    ~DesktopRegistrationJob();
    DesktopRegistrationJob(const DesktopRegistrationJob&) = delete;
    DesktopRegistrationJob& operator=(const DesktopRegistrationJob&) = delete;

    void Start();
    // Waits for the whole work (tests and benchmarks).
    void Wait();
    void Stop();

  private:
    std::function<void(const std::function<bool()>& stop)> work_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
