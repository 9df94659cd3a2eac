#include "robik3d/mainapp.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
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

class ScriptedPrompts : public Prompts {
  public:
    explicit ScriptedPrompts(Recorded& recorded) : recorded_(recorded) {}
    Answer Message(QWidget*, const QString& text, const QString& caption, Icon icon,
                   Buttons) override {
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
        recorded_.qtCancelText = QCoreApplication::translate("QPlatformTheme", "Cancel");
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
        appSettings() = AppSettings{};
        SetPrompts(std::make_unique<ScriptedPrompts>(recorded_));
    }
    void TearDown() override {
        SettingsStore::UseFileForProcess({});
        SetPrompts(nullptr);
        appSettings() = AppSettings{};
        if (savedDataHome_) {
            qputenv("XDG_DATA_HOME", *savedDataHome_);
        } else {
            qunsetenv("XDG_DATA_HOME");
        }
    }

    QString ProgramPath() const { return folder_.filePath("Robik3D"); }
    QString StorePath() const { return folder_.filePath("store.conf"); }
    QString DataHome() const { return folder_.filePath("share"); }

    void InstallModule(const QString& source) {
        ASSERT_TRUE(QFile::copy(source, folder_.filePath("language.rrs")));
    }

    // One whole run of the program: start, main window, exit.
    int Run() {
        CMainApp app(ProgramPath(), StorePath());
        EXPECT_FALSE(app.InitInstance());
        return app.ExitInstance();
    }

    QTemporaryDir folder_;
    std::optional<QByteArray> savedDataHome_;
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
    EXPECT_EQ(store.allKeys().size(), 12 + 2 * AppSettings::kColorCount);

    QFile entry(DataHome() + "/applications/robik3d.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains(("\nExec=\"" + ProgramPath() + "\" %f\n").toUtf8()));
}

// A close that changes nothing must not wait for a disk sync: the store is not rewritten.
TEST_F(MainAppTest, ExitWithNothingChangedLeavesTheStoreFileAlone) {
    Run();
    {
        QSettings store(StorePath(), QSettings::IniFormat);
        store.setValue("CommandList/0", "REPEAT 3 TIMES STEP *REPEAT");
        store.setValue("CommandList/1", "LEFT");
    }
    const auto fileIdentity = [this] {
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
        store.setValue("Settings/MaxX", 500);
        store.setValue("Settings/ShowToolBar", 0);
        store.setValue("Settings/SlowDown", 75);
    }
    Run();
    EXPECT_EQ(appSettings().MaxX, 20);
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
    EXPECT_EQ(appSettings().DirToRLDFiles, QString(259, QChar(u'L')));
    QSettings store(StorePath(), QSettings::IniFormat);
    EXPECT_EQ(store.value("Settings/DirToRLDFiles").toString(), QString(259, QChar('L')));
}

TEST_F(MainAppTest, FittingModuleIsUsedAndReleasedAtExit) {
    InstallModule(kModules + "/first.rrs");
    Run();
    EXPECT_TRUE(recorded_.messages.isEmpty());
    EXPECT_EQ(recorded_.dialogsRun, 1);
    EXPECT_EQ(HelpFilePath(), folder_.path() + "/Module.html");
    EXPECT_FALSE(ResourceModuleLoaded());
}

TEST_F(MainAppTest, QtsDialogsSpeakTheBuiltInHungarianButNotAModulesLanguage) {
    Run();
    EXPECT_EQ(recorded_.qtCancelText, QStringLiteral("Mégsem"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    InstallModule(kModules + "/first.rrs");
    Run();
    EXPECT_EQ(recorded_.dialogsRun, 2);
    EXPECT_EQ(recorded_.qtCancelText, QStringLiteral("Cancel"));
}

TEST_F(MainAppTest, WrongTagStopsBeforeTheWindowButWritesTheSettings) {
    InstallModule(kModules + "/capital-first.rrs");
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

TEST_F(MainAppTest, GarbageModuleCountsAsMissing) {
    QFile garbage(folder_.filePath("language.rrs"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a module");
    garbage.close();
    Run();
    EXPECT_TRUE(recorded_.messages.isEmpty());
    EXPECT_EQ(recorded_.dialogsRun, 1);
}

}  // namespace
