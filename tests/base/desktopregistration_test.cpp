/*
 * Checks how the program registers its file types, desktop entry and icons in a user's data
 * folder, and when a system folder already provides that. Table-driven tests cover the functions
 * that only turn text or paths into others. The fixture runs the real writer on a temporary data
 * home and records the tools it asks for. Its tests start from the same Registration() and change
 * one thing at a time, so the returned flags and the recorded tools show what depends on that
 * change.
 */
#include "base/desktopregistration.h"

#include "base/resources.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <map>
#include <memory>
#include <thread>

namespace {

struct ExecCase {
    const char* path;
    const char* exec;
};

class DesktopExecTest : public testing::TestWithParam<ExecCase> {};

// Two escapings lie on top of each other: a quote in the path first gets a backslash for the Exec
// quoting, then that backslash is doubled for the file, so a"b is written as a\\"b. A percent sign
// is doubled instead, since %f is a field code.
TEST_P(DesktopExecTest, QuotesThePathAndPassesTheFile) {
    EXPECT_EQ(DesktopExecValue(QString::fromUtf8(GetParam().path)),
              QString::fromUtf8(GetParam().exec));
}

// The file holds the string escapes on top of the Exec quoting: a literal backslash is four.
INSTANTIATE_TEST_SUITE_P(
    Paths, DesktopExecTest,
    testing::Values(ExecCase{"/opt/robik/Robik3D", "\"/opt/robik/Robik3D\" %f"},
                    ExecCase{"/home/Kis Péter/Robik 3D/Robik3D",
                             "\"/home/Kis Péter/Robik 3D/Robik3D\" %f"},
                    ExecCase{"/a\"b/R", "\"/a\\\\\"b/R\" %f"},
                    ExecCase{"/a$HOME`x`/R", "\"/a\\\\$HOME\\\\`x\\\\`/R\" %f"},
                    ExecCase{"/a\\b/R", "\"/a\\\\\\\\b/R\" %f"},
                    ExecCase{"/100%f/R", "\"/100%%f/R\" %f"}));

struct DataHomeCase {
    const char* xdgDataHome;
    const char* home;
    const char* dataHome;
};

class DesktopDataHomeTest : public testing::TestWithParam<DataHomeCase> {};

// The first variable counts only when it holds an absolute path; otherwise .local/share below an
// absolute home is taken. With neither, as for "share" and "home", the result is empty.
TEST_P(DesktopDataHomeTest, FollowsTheBaseDirectoryRules) {
    EXPECT_EQ(DesktopDataHome(GetParam().xdgDataHome, GetParam().home), GetParam().dataHome);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, DesktopDataHomeTest,
    testing::Values(DataHomeCase{"/data", "/home/kis", "/data"},
                    DataHomeCase{"", "/home/kis", "/home/kis/.local/share"},
                    // A relative folder would land wherever the program was started from.
                    DataHomeCase{"share", "/home/kis", "/home/kis/.local/share"},
                    DataHomeCase{"", "", ""}, DataHomeCase{"share", "home", ""}));

// Each test has a temporary data home of its own, so files written by one test are never found
// current by another.
class DesktopRegistrationTest : public testing::Test {
  protected:
    // Gives equal values at each call, so a second write finds nothing to change. The path has a
    // space for the quoting, the room's description has characters XML must escape, and each icon
    // has its own id, so that one written to another's place would show.
    DesktopRegistration Registration() const {
        DesktopRegistration r;
        r.dataHome = home_.path();
        r.programPath = "/opt/Robik 3D/Robik3D";
        r.programDescription = "Robik 3D program";
        r.roomDescription = "Robik 3D szoba & <társai>";
        r.programIcon = "<svg id='145'/>";
        r.programFileIcon = "<svg id='146'/>";
        r.roomFileIcon = "<svg id='155'/>";
        // The desktop's tools are recorded, not run: they would write into the folder later.
        r.runTool = [tools = tools_](const QString& tool, const QStringList&) {
            tools->append(tool);
        };
        return r;
    }
    QStringList Tools() const { return *tools_; }

    // A file that cannot be opened reads as empty, which fails the content checks made on it.
    QByteArray Read(const QString& relative) const {
        QFile file(home_.filePath(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Maps the path of files at any depth below the data home to their bytes followed by the
    // modification time, so one comparison covers added, removed and altered files.
    std::map<QString, QByteArray> Snapshot() const {
        std::map<QString, QByteArray> files;
        QDirIterator it(home_.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            files[path] = file.readAll() + QFileInfo(path).lastModified().toString().toUtf8();
        }
        return files;
    }

    QTemporaryDir home_;
    // Shared with the runTool callback of each registration made in a test: all of them append to
    // this one list, which is not cleared between writes.
    std::shared_ptr<QStringList> tools_ = std::make_shared<QStringList>();
};

TEST_F(DesktopRegistrationTest, WritesTypesEntryAndIcons) {
    const RegistrationChanges changes = WriteDesktopRegistration(Registration());
    EXPECT_TRUE(changes.mimePackage);
    EXPECT_TRUE(changes.desktopEntry);
    EXPECT_TRUE(changes.icons);
    // One tool runs for the types and one for the entry, in this order; the icons ask for none.
    EXPECT_EQ(Tools(), QStringList({"update-mime-database", "update-desktop-database"}));

    const QByteArray mime = Read("mime/packages/robik3d.xml");
    EXPECT_TRUE(mime.contains("<mime-type type=\"application/x-robik3d-program\">"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.rpr\"/>"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.rrm\"/>"));
    EXPECT_TRUE(mime.contains("<icon name=\"Robik3D.Program\"/>"));
    EXPECT_TRUE(mime.contains("<icon name=\"Robik3D.Room\"/>"));
    EXPECT_TRUE(mime.contains("<comment>Robik 3D program</comment>"));
    EXPECT_TRUE(mime.contains("<comment>Robik 3D szoba &amp; &lt;társai&gt;</comment>"));

    const QByteArray entry = Read("applications/robik3d.desktop");
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    // The newline at the front ties the key to the start of a line, so the text cannot match
    // inside another value.
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/Robik 3D/Robik3D\" %f\n"));
    EXPECT_TRUE(
        entry.contains("\nMimeType=application/x-robik3d-program;application/x-robik3d-room;\n"));
    EXPECT_TRUE(entry.contains("\nIcon=Robik3D\n"));

    // Without their .svg ending, the file names must equal the icon names given in the entry and
    // in the types above, or the desktop would not find the pictures.
    EXPECT_EQ(Read("icons/hicolor/scalable/apps/Robik3D.svg"), "<svg id='145'/>");
    EXPECT_EQ(Read("icons/hicolor/scalable/mimetypes/Robik3D.Program.svg"), "<svg id='146'/>");
    EXPECT_EQ(Read("icons/hicolor/scalable/mimetypes/Robik3D.Room.svg"), "<svg id='155'/>");
}

TEST_F(DesktopRegistrationTest, SecondStartChangesNothing) {
    WriteDesktopRegistration(Registration());
    const auto before = Snapshot();
    const RegistrationChanges again = WriteDesktopRegistration(Registration());
    EXPECT_FALSE(again.mimePackage);
    EXPECT_FALSE(again.desktopEntry);
    EXPECT_FALSE(again.icons);
    EXPECT_EQ(Snapshot(), before);
    // Nothing changed, so no database is rebuilt.
    EXPECT_EQ(Tools().size(), 2);
}

// The room's description goes into the types file alone, so the other files compare equal and
// stay, and the third recorded tool is the types' one again.
TEST_F(DesktopRegistrationTest, ChangedDescriptionRewritesOnlyTheTypes) {
    WriteDesktopRegistration(Registration());
    DesktopRegistration english = Registration();
    english.roomDescription = "Robik 3D room";
    const RegistrationChanges changes = WriteDesktopRegistration(english);
    EXPECT_TRUE(changes.mimePackage);
    EXPECT_FALSE(changes.desktopEntry);
    EXPECT_FALSE(changes.icons);
    EXPECT_TRUE(Read("mime/packages/robik3d.xml").contains("<comment>Robik 3D room</comment>"));
    EXPECT_EQ(Tools(), QStringList({"update-mime-database", "update-desktop-database",
                                    "update-mime-database"}));
}

TEST_F(DesktopRegistrationTest, UnwritableDataHomeIsIgnored) {
    QFile blocker(home_.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DesktopRegistration r = Registration();
    r.dataHome = home_.filePath("file");  // a file where the folder should be
    const RegistrationChanges changes = WriteDesktopRegistration(r);
    EXPECT_FALSE(changes.mimePackage);
    EXPECT_FALSE(changes.desktopEntry);
}

// The registration's five files are compared before anything is written: a start that finds
// them current has nothing to do on its thread.
TEST_F(DesktopRegistrationTest, IsCurrentOnlyOnceEveryFileHoldsItsContent) {
    EXPECT_FALSE(DesktopRegistrationCurrent(Registration()));
    WriteDesktopRegistration(Registration());
    EXPECT_TRUE(DesktopRegistrationCurrent(Registration()));
    // The path is part of the Exec line, so a moved program makes the entry out of date although
    // all the files are there.
    DesktopRegistration moved = Registration();
    moved.programPath = "/elsewhere/Robik3D";
    EXPECT_FALSE(DesktopRegistrationCurrent(moved));
    // The registration is the unchanged one again; a single missing icon is enough to make it not
    // current.
    QFile::remove(home_.filePath("icons/hicolor/scalable/mimetypes/Robik3D.Room.svg"));
    EXPECT_FALSE(DesktopRegistrationCurrent(Registration()));
}

// Asked to stop before the first file, the thread's work writes nothing.
TEST_F(DesktopRegistrationTest, AStoppedRegistrationWritesNoFurtherFile) {
    const RegistrationChanges changes =
        WriteDesktopRegistration(Registration(), [] { return true; });
    EXPECT_FALSE(changes.mimePackage || changes.desktopEntry || changes.icons);
    EXPECT_TRUE(Snapshot().empty());
}

// The work spins until it is told to stop, so it can end only through the job's stop function. If
// Start() ran it on the calling thread, the test would hang there.
TEST_F(DesktopRegistrationTest, TheJobRunsItsWorkOnceAndStopWaitsForIt) {
    std::atomic<int> runs{0};
    std::atomic<bool> stopSeen{false};
    {
        DesktopRegistrationJob job([&](const std::function<bool()>& stop) {
            ++runs;
            while (!stop()) {
                std::this_thread::yield();
            }
            stopSeen = true;
        });
        job.Start();
        job.Start();
        // The flag is read right after this call, so Stop() must return only when the work has
        // finished. The work must also run if the stop request comes before its thread gets going.
        job.Stop();
        EXPECT_TRUE(stopSeen);
    }
    EXPECT_EQ(runs, 1);
    // With no thread to wait for, Stop() has to return at once and leave the work unrun.
    DesktopRegistrationJob neverStarted([&](const std::function<bool()>&) { ++runs; });
    neverStarted.Stop();
    EXPECT_EQ(runs, 1);
}

// GoogleTest builds the test's name from the name field, so it must be unique and hold only
// letters, digits and underscores.
struct EntryCase {
    const char* name;
    QByteArray entry;
    QString program;  // empty: not an entry of ours
};

class RegisteredProgramTest : public testing::TestWithParam<EntryCase> {};

// A path comes back only for an entry as DesktopEntry writes it. An added NoDisplay line or a bare
// Exec line gives an empty one, even though the program can be read from it.
TEST_P(RegisteredProgramTest, ReadsBackOnlyWhatThisProgramWrites) {
    EXPECT_EQ(RegisteredProgram(GetParam().entry), GetParam().program);
}

DesktopRegistration ForProgram(const QString& path) {
    DesktopRegistration r;
    r.programPath = path;
    return r;
}

// The Quoted case is a round trip: each escape that DesktopEntry adds for the quotes, dollar sign,
// backquotes, percent sign and backslash has to be undone, or the path read back would differ.
INSTANTIATE_TEST_SUITE_P(
    Entries, RegisteredProgramTest,
    testing::Values(
        EntryCase{"Plain", DesktopEntry(ForProgram("/opt/r/Robik3D")), "/opt/r/Robik3D"},
        EntryCase{"Quoted", DesktopEntry(ForProgram("/a \"b\" $c `d` 100%\\e/Robik3D")),
                  "/a \"b\" $c `d` 100%\\e/Robik3D"},
        EntryCase{
            "EditedByTheUser", DesktopEntry(ForProgram("/opt/r/Robik3D")) + "NoDisplay=true\n", {}},
        EntryCase{"Foreign", "[Desktop Entry]\nExec=\"/opt/r/Robik3D\" %f\n", {}},
        EntryCase{"NoExec", "[Desktop Entry]\nType=Application\n", {}}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// A package provides the registration when one system data folder holds both the types and an
// entry that starts the running program, through a link (/usr/bin) or directly.
TEST(SystemRegistration, CountsOnlyAnEntryThatStartsTheRunningProgram) {
    QTemporaryDir root;
    // The folders are made first, since opening a file for writing does not create them.
    const auto write = [&root](const QString& relative, const QByteArray& bytes) {
        const QString path = root.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    };
    write("lib/robik3d/Robik3D", "program");
    // Has the same file name and bytes as the first program, so only its location tells the two
    // apart.
    write("lib/other/Robik3D", "program");
    // The link's path differs from the program's, so the entry naming it matches only once the
    // link is resolved.
    QFile::link(root.filePath("lib/robik3d/Robik3D"), root.filePath("bin-Robik3D"));
    const QString program = root.filePath("lib/robik3d/Robik3D");
    const auto entry = [](const QString& exec) {
        return "[Desktop Entry]\nName=Robik 3D\nExec=\"" + exec.toUtf8() + "\" %f\n";
    };
    write("linked/applications/robik3d.desktop", entry(root.filePath("bin-Robik3D")));
    write("linked/mime/packages/robik3d.xml", "<mime-info/>");
    write("direct/applications/robik3d.desktop", entry(program));
    write("direct/mime/packages/robik3d.xml", "<mime-info/>");
    write("notypes/applications/robik3d.desktop", entry(program));
    write("other/applications/robik3d.desktop", entry(root.filePath("lib/other/Robik3D")));
    write("other/mime/packages/robik3d.xml", "<mime-info/>");

    // Each refused folder fails for one reason: notypes has no types file, other starts a
    // different program, and missing does not exist.
    const struct {
        const char* folder;
        bool provides;
    } cases[] = {{"linked", true},
                 {"direct", true},
                 {"notypes", false},
                 {"other", false},
                 {"missing", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(SystemProvidesRegistration({root.filePath(c.folder)}, program), c.provides)
            << c.folder;
    }
    // Folders that do not qualify are passed over, so a fitting one counts even in last place.
    EXPECT_TRUE(SystemProvidesRegistration(
        {root.filePath("notypes"), root.filePath("other"), root.filePath("linked")}, program));
    // An empty list falls back to the two standard folders; otherwise relative entries are dropped
    // and the order is kept.
    EXPECT_EQ(DesktopDataDirs({}), QStringList({"/usr/local/share", "/usr/share"}));
    EXPECT_EQ(DesktopDataDirs("/a:relative:/b"), QStringList({"/a", "/b"}));
}

// The comparison is byte for byte, so a change to strings 150 or 151 or to MimePackageXml must be
// made in the installed file too.
TEST(InstalledMimePackage, MatchesWhatTheProgramRegisters) {
    QFile installed(QStringLiteral(ROBIK_TEST_DATA_DIR "/../../cmake/robik3d.xml"));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    DesktopRegistration r;
    r.programDescription = resources().String(150);
    r.roomDescription = resources().String(151);
    EXPECT_EQ(installed.readAll(), MimePackageXml(r));
}

}  // namespace
