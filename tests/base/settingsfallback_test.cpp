#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "base/filereader.h"
#include "base/filewriter.h"
#include "base/settingsstore.h"

namespace {

// The machine's settings file of a classroom: QSettings reads it, from each folder of
// XDG_CONFIG_DIRS (/etc/xdg when unset), for every key the user's own file does not hold.
class ClassroomDefaults : public testing::Test {
  protected:
    void SetUp() override {
        savedDirs_ = qgetenv("XDG_CONFIG_DIRS");
        hadDirs_ = qEnvironmentVariableIsSet("XDG_CONFIG_DIRS");
        qputenv("XDG_CONFIG_DIRS",
                (QDir(system_.path()).absolutePath() + ":/nonexistent").toLocal8Bit());
        userFile_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                    QStringLiteral("/tivok/Robik3D for Windows.conf");
        if (const FileResult<std::string> old = ReadFileBytes(userFile_)) {
            savedUserFile_ = *old;
        }
        QFile::remove(userFile_);
    }
    void TearDown() override {
        if (hadDirs_) {
            qputenv("XDG_CONFIG_DIRS", savedDirs_);
        } else {
            qunsetenv("XDG_CONFIG_DIRS");
        }
        QFile::remove(userFile_);
        if (savedUserFile_) {
            EXPECT_TRUE(WriteFileBytes(userFile_, *savedUserFile_));
        }
    }
    QString SystemFile() const {
        return system_.filePath(QStringLiteral("tivok/Robik3D for Windows.conf"));
    }
    static void Write(const QString& path, const std::string& text) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(WriteFileBytes(path, text));
    }

    QTemporaryDir system_;
    QString userFile_;

  private:
    QByteArray savedDirs_;
    bool hadDirs_ = false;
    std::optional<std::string> savedUserFile_;
};

TEST_F(ClassroomDefaults, AKeyTheUserHasNotSetComesFromTheMachinesFile) {
    Write(SystemFile(), "[Settings]\nSlowDown=300\nRLDFile=Magyar\nMaxX=12\n");
    Write(userFile_, "[Settings]\nMaxX=5\n");
    AppSettings settings;
    {
        const SettingsStore store;
        ReadAppSettings(store, settings);
    }
    EXPECT_EQ(settings.SlowDown, 300);
    EXPECT_EQ(settings.RLDFile, QStringLiteral("Magyar"));
    EXPECT_EQ(settings.MaxX, 5) << "the user's own value wins";
    EXPECT_EQ(settings.MaxY, AppSettings{}.MaxY) << "a key neither file holds has its default";

    // What the program writes back goes to the user's file; the machine's stays as it is.
    {
        SettingsStore store;
        WriteAppSettings(store, settings);
        store.Flush();
    }
    EXPECT_EQ(*ReadFileBytes(SystemFile()), "[Settings]\nSlowDown=300\nRLDFile=Magyar\nMaxX=12\n");
    const FileResult<std::string> user = ReadFileBytes(userFile_);
    ASSERT_TRUE(user);
    EXPECT_NE(user->find("SlowDown=300"), std::string::npos) << *user;
}

// The user's file loses a key in a rewrite of the same size and time (a second window's write
// within the same millisecond): the machine's value comes back, not the one read before.
TEST_F(ClassroomDefaults, AKeyGoneFromTheUsersFileInARewriteOfTheSameTickComesFromTheMachine) {
    Write(SystemFile(), "[Settings]\nSlowDown=300\n");
    Write(userFile_, "[Settings]\nMaxX=5\nSlowDown=100\n");
    ASSERT_EQ(SettingsStore().ReadInt(QStringLiteral("Settings"), QStringLiteral("SlowDown"), 0),
              100);
    const QDateTime time = QFileInfo(userFile_).lastModified();
    Write(userFile_, "[Settings]\nMaxX=5\nMaxJump=0005\n");
    QFile file(userFile_);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    file.close();

    const SettingsStore store;
    EXPECT_EQ(store.ReadInt(QStringLiteral("Settings"), QStringLiteral("SlowDown"), 0), 300);
    EXPECT_EQ(store.ReadInt(QStringLiteral("Settings"), QStringLiteral("MaxJump"), 0), 5);
}

}  // namespace
