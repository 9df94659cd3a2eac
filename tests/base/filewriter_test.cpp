#include "base/filewriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "base/filereader.h"
#include "base/resources.h"
#include "tests/childprocess.h"

namespace {

const std::string kOld = "the old content\r\n";
// Past the child's file size limit, so the new content never fits; smaller than Qt's write
// buffer, so a write that only the buffer saw would go unnoticed.
const std::string kTooBig(8 * 1024, 'n');
constexpr rlim_t kLimit = 4096;

QStringList FilesIn(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

ino_t InodeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_ino;
}

// Takes write access from a folder for a test and gives it back, also when the test fails.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const QString& path) : path_(QFile::encodeName(path)) {
        chmod(path_.constData(), 0555);
    }
    ~ReadOnlyFolder() { chmod(path_.constData(), 0755); }

  private:
    QByteArray path_;
};

TEST(FileWriter, ReplacesTheContentAndLeavesNothingBehind) {
    QTemporaryDir dir;
    const QString path = dir.filePath("room.rrm");
    ASSERT_TRUE(WriteFileBytes(path, kOld));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(WriteFileBytes(path, "new"));
    EXPECT_EQ(*ReadFileBytes(path), "new");
    EXPECT_EQ(FilesIn(dir), QStringList{"room.rrm"});
    // The file keeps who may read it.
    EXPECT_EQ(QFile::permissions(path),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST(FileWriter, FailedWriteKeepsTheOldFileWholeAndSaysWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath("room.rrm");
    ASSERT_TRUE(WriteFileBytes(path, kOld));
    const FileResult<void> written =
        WriteInLimitedChild(kLimit, [&] { return WriteFileBytes(path, kTooBig); });
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message, kFileErrorCaption);
    EXPECT_FALSE(written.error().detail.isEmpty());
    EXPECT_EQ(*ReadFileBytes(path), kOld);
    EXPECT_EQ(FilesIn(dir), QStringList{"room.rrm"});
}

TEST(FileWriter, FailedWriteOfANewFileReportsIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("new.rrm");
    const FileResult<void> written =
        WriteInLimitedChild(kLimit, [&] { return WriteFileBytes(path, kTooBig); });
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message, kFileErrorCaption);
    EXPECT_TRUE(FilesIn(dir).isEmpty());
}

// A learner's own file in a class folder they may not write to: create-or-truncate would succeed.
TEST(FileWriter, WritesInPlaceInAFolderWithoutWriteAccess) {
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.rpr");
    ASSERT_TRUE(WriteFileBytes(path, kOld));
    ASSERT_TRUE(HandToOrdinaryUser(path));
    const ino_t before = InodeOf(path);
    const ReadOnlyFolder locked(dir.path());

    ASSERT_TRUE(WriteInChild(BecomeOrdinaryUser, [&] { return WriteFileBytes(path, "mine"); }));
    EXPECT_EQ(*ReadFileBytes(path), "mine");
    EXPECT_EQ(InodeOf(path), before);

    // In place, a failure cannot keep the old content, but it is still reported.
    const FileResult<void> failed =
        WriteInChild([] { return BecomeOrdinaryUser() && LimitFileSize(kLimit); },
                     [&] { return WriteFileBytes(path, kTooBig); });
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, kFileErrorCaption);

    // A new file cannot be made there at all.
    const QString created = dir.filePath("new.rpr");
    const FileResult<void> creating =
        WriteInChild(BecomeOrdinaryUser, [&] { return WriteFileBytes(created, "x"); });
    ASSERT_FALSE(creating);
    EXPECT_EQ(creating.error().message, kFileCannotOpenCaption);
    EXPECT_FALSE(QFileInfo::exists(created));
}

TEST(FileWriter, RefusesToReplaceWhatIsNoRegularFile) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.rrm");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath("folder.rrm");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.rrm"));
    for (const QString& path : {pipe, folder, QStringLiteral("/dev/null")}) {
        const FileResult<void> written = WriteFileBytes(path, "x");
        ASSERT_FALSE(written) << path.toStdString();
        EXPECT_EQ(written.error().message, kFileCannotOpenCaption);
        EXPECT_EQ(written.error().detail, resources().String(kNotRegularTargetText));
    }
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(pipe).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(FileWriter, CannotCreateInAMissingFolder) {
    QTemporaryDir dir;
    const FileResult<void> written = WriteFileBytes(dir.filePath("no/such/room.rrm"), "x");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message, kFileCannotOpenCaption);
    EXPECT_FALSE(written.error().detail.isEmpty());
}

}  // namespace
