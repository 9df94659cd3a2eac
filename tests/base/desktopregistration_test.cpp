#include "base/desktopregistration.h"

#include "base/resources.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>

namespace {

struct ExecCase {
    const char* path;
    const char* exec;
};

class DesktopExecTest : public testing::TestWithParam<ExecCase> {};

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

class DesktopRegistrationTest : public testing::Test {
  protected:
    DesktopRegistration Registration() const {
        DesktopRegistration r;
        r.dataHome = home_.path();
        r.programPath = "/opt/Robik 3D/Robik3D";
        r.programDescription = "Robik 3D program";
        r.roomDescription = "Robik 3D szoba & <társai>";
        r.programIcon = "<svg id='145'/>";
        r.programFileIcon = "<svg id='146'/>";
        r.roomFileIcon = "<svg id='155'/>";
        return r;
    }

    QByteArray Read(const QString& relative) const {
        QFile file(home_.filePath(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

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
};

TEST_F(DesktopRegistrationTest, WritesTypesEntryAndIcons) {
    const RegistrationChanges changes = WriteDesktopRegistration(Registration());
    EXPECT_TRUE(changes.mimePackage);
    EXPECT_TRUE(changes.desktopEntry);
    EXPECT_TRUE(changes.icons);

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
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/Robik 3D/Robik3D\" %f\n"));
    EXPECT_TRUE(
        entry.contains("\nMimeType=application/x-robik3d-program;application/x-robik3d-room;\n"));
    EXPECT_TRUE(entry.contains("\nIcon=Robik3D\n"));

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
}

TEST_F(DesktopRegistrationTest, ChangedDescriptionRewritesOnlyTheTypes) {
    WriteDesktopRegistration(Registration());
    DesktopRegistration english = Registration();
    english.roomDescription = "Robik 3D room";
    const RegistrationChanges changes = WriteDesktopRegistration(english);
    EXPECT_TRUE(changes.mimePackage);
    EXPECT_FALSE(changes.desktopEntry);
    EXPECT_FALSE(changes.icons);
    EXPECT_TRUE(Read("mime/packages/robik3d.xml").contains("<comment>Robik 3D room</comment>"));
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

TEST(InstalledMimePackage, MatchesWhatTheProgramRegisters) {
    QFile installed(QStringLiteral(ROBIK_TEST_DATA_DIR "/../../cmake/robik3d.xml"));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    DesktopRegistration r;
    r.programDescription = resources().String(150);
    r.roomDescription = resources().String(151);
    EXPECT_EQ(installed.readAll(), MimePackageXml(r));
}

}  // namespace
