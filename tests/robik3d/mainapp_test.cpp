/*
 * Runs the whole program object from start to exit against a temporary folder and checks what it
 * leaves behind: the settings store, the desktop registration, the resource module's state and the
 * messages shown. Run() is the path nearly every test takes; the main window's loop is replaced by
 * ScriptedPrompts, which notes the call in recorded_ and closes at once. Settings, prompts and
 * environment variables belong to the process, so SetUp redirects them and TearDown puts them
 * back. Tests prepare the folder before Run(), then read the files and recorded_ after it.
 */
#include "robik3d/mainapp.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <optional>
#include <utility>

#include <sys/stat.h>

#include "base/appsettings.h"
#include "base/resources.h"
#include "base/settingsstore.h"
#include "prompts/prompts.h"

namespace {

const QString kModules = QStringLiteral(ROBIK_TEST_MODULES_DIR);

// Records the messages and closes the main window at once instead of running it.
struct Recorded {
    QStringList messages;
    QStringList captions;
    int dialogsRun = 0;
    QString qtCancelText;  // Qt's own Cancel button while the main window runs
};

// Stands in for the real dialogs. It writes into the fixture's record by reference, so the record
// outlives a run and adds up over several runs in one test.
class ScriptedPrompts : public Prompts {
  public:
    explicit ScriptedPrompts(Recorded& recorded) : recorded_(recorded) {}
    Answer Message(QWidget*, const QString& text, const QString& caption, Icon icon,
                   Buttons) override {
        // No test here expects any message but an error, so the icon is checked once for all.
        EXPECT_EQ(icon, Icon::Error);
        recorded_.messages << text;
        recorded_.captions << caption;
        return Answer::Ok;
    }
    std::optional<QString> OpenFile(QWidget*, const FileDialog&) override { return {}; }
    std::optional<QString> SaveFile(QWidget*, const FileDialog&) override { return {}; }
    std::optional<std::uint32_t> ChooseColor(QWidget*, std::uint32_t) override { return {}; }
    int ExecDialog(QDialog&) override {
        ++recorded_.dialogsRun;
        // What the window's loop would carry out once it is shown.
        QCoreApplication::processEvents();
        // Asked at this moment because the translation holds only while the program runs; after
        // the exit the same call gives "Cancel" again.
        recorded_.qtCancelText = QCoreApplication::translate("QPlatformTheme", "Cancel");
        // Returned at once, so the start does not stay in the window's loop.
        return QDialog::Rejected;
    }

  private:
    Recorded& recorded_;
};

class MainAppTest : public testing::Test {
  protected:
    void SetUp() override {
        // The start registers the document types: into this test's folder, never the user's.
        savedDataHome_ = qEnvironmentVariableIsSet("XDG_DATA_HOME")
                             ? std::optional<QByteArray>(qgetenv("XDG_DATA_HOME"))
                             : std::nullopt;
        qputenv("XDG_DATA_HOME", DataHome().toLocal8Bit());
        // The system's data folders too: a package installed on the test machine must not count.
        savedDataDirs_ = qEnvironmentVariableIsSet("XDG_DATA_DIRS")
                             ? std::optional<QByteArray>(qgetenv("XDG_DATA_DIRS"))
                             : std::nullopt;
        qputenv("XDG_DATA_DIRS", SystemData().toLocal8Bit());
        // The desktop's tools are not found: started detached, they would write into the
        // test's folder after it is gone.
        savedPath_ = qgetenv("PATH");
        qputenv("PATH", folder_.filePath("no-tools").toLocal8Bit());
        // The settings are global to the process; without the reset, values from an earlier test
        // would pass for defaults.
        appSettings() = AppSettings{};
        SetPrompts(std::make_unique<ScriptedPrompts>(recorded_));
    }
    void TearDown() override {
        // Done here and not in a destructor: gtest calls TearDown while folder_ and recorded_
        // still exist, so nothing global is left pointing at them.
        SettingsStore::UseFileForProcess({});
        SetPrompts(nullptr);
        appSettings() = AppSettings{};
        qputenv("PATH", savedPath_);
        for (const auto& [name, saved] :
             {std::pair{"XDG_DATA_HOME", savedDataHome_}, {"XDG_DATA_DIRS", savedDataDirs_}}) {
            // A variable that was unset is removed again and not set to an empty text; the
            // optional keeps the two cases apart.
            if (saved) {
                qputenv(name, *saved);
            } else {
                qunsetenv(name);
            }
        }
    }

    QString ProgramPath() const { return folder_.filePath("Robik3D"); }
    QString StorePath() const { return folder_.filePath("store.conf"); }
    QString DataHome() const { return folder_.filePath("share"); }
    QString SystemData() const { return folder_.filePath("system"); }

    static void Write(const QString& path, const QByteArray& bytes) {
        // A failed ASSERT leaves only Write, and the calling test goes on, marked as failed.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // What an installed package provides for every user: its entry starts `program`.
    void InstallSystemWide(const QString& program) {
        // The program file is made at ProgramPath() whatever `program` names; the argument only
        // goes into the entry's Exec line.
        Write(ProgramPath(), "program");
        Write(SystemData() + "/mime/packages/robik3d.xml", "<mime-info/>");
        Write(SystemData() + "/applications/robik3d.desktop",
              "[Desktop Entry]\nType=Application\nName=Robik 3D\nExec=\"" + program.toUtf8() +
                  "\" %f\n");
    }

    // The registration's own files under the user's data folder, not the desktop's databases.
    QStringList UserFiles() const {
        QStringList files;
        QDirIterator it(DataHome(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // Cuts the data folder and the slash after it: with "/t/share" (8 characters),
            // "/t/share/icons/a.svg" from position 9 on is "icons/a.svg".
            const QString file = it.next().mid(DataHome().size() + 1);
            if (file.startsWith("mime/packages/") || file.startsWith("icons/") ||
                file == "applications/robik3d.desktop") {
                files << file;
            }
        }
        // QDirIterator promises no order, so the list is sorted to make it comparable.
        files.sort();
        return files;
    }

    void InstallModule(const QString& source) {
        // QFile::copy does not overwrite, so a test can install a module only once.
        ASSERT_TRUE(QFile::copy(source, folder_.filePath("language.rrs")));
    }

    // One whole run of the program: start, main window, exit.
    int Run() {
        CMainApp app(ProgramPath(), StorePath());
        // False is the normal answer here, also after a good start: the window has already run and
        // closed inside the call.
        EXPECT_FALSE(app.InitInstance());
        // Waiting before the exit lets the tests look for the registered files as soon as Run()
        // returns.
        app.WaitForDesktopRegistration();
        return app.ExitInstance();
    }

    QTemporaryDir folder_;
    std::optional<QByteArray> savedDataHome_;
    std::optional<QByteArray> savedDataDirs_;
    QByteArray savedPath_;
    Recorded recorded_;
};

TEST_F(MainAppTest, FirstStartRunsTheWindowAndWritesEveryValue) {
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(recorded_.messages.isEmpty());
    EXPECT_EQ(recorded_.dialogsRun, 1);
    EXPECT_EQ(ModuleDir(), folder_.path());
    EXPECT_EQ(HelpFilePath(), folder_.path() + "/Robik3D.html");

    QSettings store(StorePath(), QSettings::IniFormat);
    EXPECT_EQ(store.value("Settings/MaxX").toInt(), 8);
    EXPECT_EQ(store.value("Settings/ShowToolBar").toInt(), 1);
    EXPECT_EQ(store.value("CommandList/MaxListCount").toInt(), 32);
    EXPECT_EQ(store.value("Colors/Pen 7").toInt(), 0xFF);
    // The total catches a key that is missing or one too many, which the single values above would
    // not show.
    EXPECT_EQ(store.allKeys().size(), 12 + 2 * AppSettings::kColorCount);

    QFile entry(DataHome() + "/applications/robik3d.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains(("\nExec=\"" + ProgramPath() + "\" %f\n").toUtf8()));
}

// A close that changes nothing must not wait for a disk sync: the store is not rewritten.
TEST_F(MainAppTest, ExitWithNothingChangedLeavesTheStoreFileAlone) {
    Run();
    {
        // The inner block matters: QSettings writes its changes to disk at the latest when it is
        // destroyed, and that must happen before the file's identity is taken.
        QSettings store(StorePath(), QSettings::IniFormat);
        store.setValue("CommandList/0", "REPEAT 3 TIMES STEP *REPEAT");
        store.setValue("CommandList/1", "LEFT");
    }
    const auto fileIdentity = [this] {
        // A store replaced by a new file shows in the inode, one rewritten in place in the time of
        // change. The time is put into one number of nanoseconds: 2 s and 5 ns make 2000000005.
        struct stat status {};
        EXPECT_EQ(stat(QFile::encodeName(StorePath()).constData(), &status), 0);
        return std::pair(status.st_ino,
                         status.st_mtim.tv_nsec + status.st_mtim.tv_sec * 1000000000LL);
    };
    const auto before = fileIdentity();
    Run();
    EXPECT_EQ(fileIdentity(), before);
    QSettings store(StorePath(), QSettings::IniFormat);
    EXPECT_EQ(store.value("CommandList/0").toString(), "REPEAT 3 TIMES STEP *REPEAT");
    EXPECT_EQ(store.value("CommandList/1").toString(), "LEFT");
}

TEST_F(MainAppTest, SecondStartReadsBackAndOutOfRangeSizesAreClamped) {
    {
        QSettings store(StorePath(), QSettings::IniFormat);
        // Above the upper limit, so the run has to bring it down to 20; the other two values must
        // come through unchanged.
        store.setValue("Settings/MaxX", 500);
        store.setValue("Settings/ShowToolBar", 0);
        store.setValue("Settings/SlowDown", 75);
    }
    Run();
    EXPECT_EQ(appSettings().MaxX, 20);
    // Forgets the values in memory, so that those seen after the second run can only come from the
    // store.
    appSettings() = AppSettings{};
    Run();
    EXPECT_EQ(appSettings().MaxX, 20);
    EXPECT_EQ(appSettings().ShowToolBar, 0);
    EXPECT_EQ(appSettings().SlowDown, 75);
    QSettings store(StorePath(), QSettings::IniFormat);
    EXPECT_EQ(store.value("Settings/MaxX").toInt(), 20);
}

TEST_F(MainAppTest, LongLanguageFolderIsCutAndWrittenBackCut) {
    {
        QSettings store(StorePath(), QSettings::IniFormat);
        store.setValue("Settings/DirToRLDFiles", QString(300, QChar('L')));
    }
    Run();
    // 300 characters go in and 259 are kept, both in memory and, below, in the store.
    EXPECT_EQ(appSettings().DirToRLDFiles, QString(259, QChar(u'L')));
    QSettings store(StorePath(), QSettings::IniFormat);
    EXPECT_EQ(store.value("Settings/DirToRLDFiles").toString(), QString(259, QChar('L')));
}

TEST_F(MainAppTest, FittingModuleIsUsedAndReleasedAtExit) {
    InstallModule(kModules + "/first.rrs");
    Run();
    EXPECT_TRUE(recorded_.messages.isEmpty());
    EXPECT_EQ(recorded_.dialogsRun, 1);
    // The help file's name now comes from the module, in place of Robik3D.html, and it stays
    // readable after the exit, when the module itself is released.
    EXPECT_EQ(HelpFilePath(), folder_.path() + "/Module.html");
    EXPECT_FALSE(ResourceModuleLoaded());
}

TEST_F(MainAppTest, QtsDialogsSpeakTheBuiltInHungarianButNotAModulesLanguage) {
    Run();
    EXPECT_EQ(recorded_.qtCancelText, QStringLiteral("Mégsem"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    InstallModule(kModules + "/first.rrs");
    Run();
    // The count goes on from the first run of this test, so 2 means one window for each run.
    EXPECT_EQ(recorded_.dialogsRun, 2);
    EXPECT_EQ(recorded_.qtCancelText, QStringLiteral("Cancel"));
}

TEST_F(MainAppTest, WrongTagStopsBeforeTheWindowButWritesTheSettings) {
    InstallModule(kModules + "/capital-first.rrs");
    // Exit code 0 even though the start was refused: ExitInstance still runs, and the full set of
    // keys checked at the end shows that it wrote the settings.
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(recorded_.messages.size(), 1);
    EXPECT_EQ(recorded_.captions[0], "Robik 3D for Win32 initialization error!");
    EXPECT_EQ(recorded_.messages[0],
              "The language.rrs file is not compatible with this version of Robik 3D!\n"
              "Delete language.rrs file, or replace it!");
    EXPECT_EQ(recorded_.dialogsRun, 0);
    EXPECT_FALSE(ResourceModuleLoaded());
    QSettings store(StorePath(), QSettings::IniFormat);
    EXPECT_EQ(store.allKeys().size(), 12 + 2 * AppSettings::kColorCount);
}

// A full disk at exit (here a folder where the new store would go): the learner is told that
// the settings are lost instead of the program closing as if all were well.
TEST_F(MainAppTest, SettingsThatCannotBeWrittenAtExitAreReported) {
    // The inner folder keeps the blocking one from being empty, so it cannot be cleared away by a
    // plain removal of an empty folder.
    ASSERT_TRUE(QDir().mkpath(StorePath() + ".new/blocker"));
    Run();
    ASSERT_EQ(recorded_.messages.size(), 1);
    EXPECT_EQ(recorded_.captions[0], resources().String(153));
    EXPECT_TRUE(recorded_.messages[0].startsWith(QStringLiteral("A beállításokat nem sikerült")))
        << recorded_.messages[0].toStdString();
    // The message has to end with the store's path, so the reader learns which file is meant.
    EXPECT_TRUE(recorded_.messages[0].endsWith(StorePath())) << recorded_.messages[0].toStdString();
}

// Started from an installed package whose entry and types serve every user, the program writes
// nothing under the user's data folder.
TEST_F(MainAppTest, ASystemWideInstallationRegistersNothingPerUser) {
    InstallSystemWide(ProgramPath());
    Run();
    EXPECT_EQ(UserFiles(), QStringList());
}

// Files an earlier start wrote per user go once the system provides the registration, when they
// start this program or one that is gone; one for another existing copy stays.
TEST_F(MainAppTest, ASystemWideInstallationRemovesOurStalePerUserFiles) {
    struct Case {
        const char* name;
        QString registeredProgram;
        bool removed;
    };
    QTemporaryDir elsewhere;
    const QString otherCopy = elsewhere.filePath("Robik3D");
    // This copy has to exist as a file: that is what sets the third case apart from the first.
    Write(otherCopy, "program");
    const Case cases[] = {{"a program that is gone", elsewhere.filePath("gone/Robik3D"), true},
                          {"this very program", ProgramPath(), true},
                          {"another existing copy", otherCopy, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty user folder, or files kept in an earlier case would be
        // counted in this one.
        QDir(DataHome()).removeRecursively();
        {
            CMainApp earlier(c.registeredProgram, StorePath());
            // Points at a folder that does not exist. From the second case on, the system files of
            // the case before are still in place, and with them in sight the earlier start would
            // register nothing per user.
            qputenv("XDG_DATA_DIRS", (SystemData() + "/none").toLocal8Bit());
            earlier.RegisterFileTypes();
            earlier.WaitForDesktopRegistration();
        }
        // Makes sure there is something to remove; otherwise an empty list after the run would
        // prove nothing.
        ASSERT_EQ(UserFiles().size(), 5);
        qputenv("XDG_DATA_DIRS", SystemData().toLocal8Bit());
        // The system's entry starts this program in all cases; only the per-user entry differs.
        InstallSystemWide(ProgramPath());
        Run();
        EXPECT_EQ(UserFiles().isEmpty(), c.removed) << UserFiles().join(' ').toStdString();
    }
}

TEST_F(MainAppTest, GarbageModuleCountsAsMissing) {
    QFile garbage(folder_.filePath("language.rrs"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a module");
    // Closed before the run, so the bytes are in the file when the program looks at it.
    garbage.close();
    Run();
    // Unlike a module with the wrong tag, which stops the start with a message, an unreadable one
    // is passed over and the window runs.
    EXPECT_TRUE(recorded_.messages.isEmpty());
    EXPECT_EQ(recorded_.dialogsRun, 1);
}

}  // namespace
