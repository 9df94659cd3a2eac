/*
 * Checks how a failed file read or write is sorted into a cause and worded for the learner. One
 * table goes from an errno value to its FileCause and on to a text resource, with no file
 * involved. The other tests provoke real failures in temporary folders through ReadFileBytes,
 * WriteFileBytes and ProbeWriteCause, then compare the cause and text with the resource strings.
 * Refusals of write access are provoked in a child process that becomes an ordinary user, since
 * file modes do not hold back a superuser.
 */
#include "base/filecause.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include <sys/stat.h>

#include "base/fileerrortext.h"
#include "base/filereader.h"
#include "base/filewriter.h"
#include "base/resources.h"
#include "tests/childprocess.h"

namespace {

struct ErrnoCase {
    int error;
    FileCause cause;
    // Resource id of the learner's text, or 0 when the cause has none, as with FileCause::Other.
    int text;
};

class FileCauseOfErrnoTest : public testing::TestWithParam<ErrnoCase> {};

// The common refusals get the learner's words; anything else keeps the platform's alone.
TEST_P(FileCauseOfErrnoTest, NamesTheCausesALearnerCanActOn) {
    const ErrnoCase& c = GetParam();
    EXPECT_EQ(FileCauseOfErrno(c.error), c.cause);
    EXPECT_EQ(FileCauseText(c.cause), c.text);
    // Each text needs the "%s" because the platform's message is put there; without it that
    // message would be lost. 0 names no resource, so it is not looked up.
    if (c.text != 0) {
        EXPECT_TRUE(resources().String(c.text).contains(QStringLiteral("%s"))) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, FileCauseOfErrnoTest,
    testing::Values(ErrnoCase{ENOENT, FileCause::NoSuchFile, kNoSuchFileText},
                    ErrnoCase{ENOTDIR, FileCause::NoSuchFile, kNoSuchFileText},
                    ErrnoCase{EACCES, FileCause::NoPermission, kNoPermissionText},
                    ErrnoCase{EPERM, FileCause::NoPermission, kNoPermissionText},
                    ErrnoCase{ENOSPC, FileCause::NoSpace, kNoSpaceText},
                    ErrnoCase{EDQUOT, FileCause::NoSpace, kNoSpaceText},
                    ErrnoCase{EROFS, FileCause::ReadOnlyFileSystem, kReadOnlyFileSystemText},
                    ErrnoCase{EIO, FileCause::Other, 0}, ErrnoCase{EFBIG, FileCause::Other, 0},
                    ErrnoCase{0, FileCause::Other, 0}));

// The learner's words first, then the platform's: "Nincs ilyen fájl … A rendszer üzenete: No
// such file or directory".
QString Expected(int text, const QString& platform) {
    return resources().String(text).replace(QStringLiteral("%s"), platform);
}

TEST(FileCauseMessage, AMissingFileIsNamedInTheLearnersLanguage) {
    QTemporaryDir dir;
    const FileResult<std::string> read = ReadFileBytes(dir.filePath("none.rpr"));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().cause, FileCause::NoSuchFile);
    EXPECT_EQ(FileErrorText(read.error()), Expected(kNoSuchFileText, qt_error_string(ENOENT)));

    const FileResult<void> written = WriteFileBytes(dir.filePath("no/such/room.rrm"), "x");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().cause, FileCause::NoSuchFile);
    // Only the words before the first '%' are compared, so the platform's own wording is left open
    // here.
    EXPECT_TRUE(FileErrorText(written.error())
                    .startsWith(resources().String(kNoSuchFileText).section(u'%', 0, 0)));
}

// Qt refuses an existing file it may not write with words of its own ("Existing file … is not
// writable") and no error number; the folder without write access gives the system's.
TEST(FileCauseMessage, ASaveIntoAPlaceWithoutWriteAccessSaysSo) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("class");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString existing = folder + "/room.rrm";
    // The file has to exist before the modes change: once the folder is 0555, nothing can be
    // created in it.
    ASSERT_TRUE(WriteFileBytes(existing, "old"));
    ASSERT_EQ(chmod(QFile::encodeName(existing).constData(), 0444), 0);
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
    for (const QString& path : {existing, folder + "/new.rrm"}) {
        // The child reports the whole text the learner reads as its detail.
        const FileResult<void> written =
            WriteInChild(BecomeOrdinaryUser, [&path]() -> FileResult<void> {
                const FileResult<void> result = WriteFileBytes(path, "new");
                if (result) {
                    return {};
                }
                // The cause travels as a number in the message field, which is why the check below
                // casts FileCause::NoPermission to int.
                return FileError{static_cast<int>(result.error().cause),
                                 FileErrorText(result.error())};
            });
        ASSERT_FALSE(written) << path.toStdString();
        EXPECT_EQ(written.error().message, static_cast<int>(FileCause::NoPermission))
            << written.error().detail.toStdString();
        EXPECT_TRUE(written.error().detail.startsWith(
            resources().String(kNoPermissionText).section(u'%', 0, 0)))
            << written.error().detail.toStdString();
        // A text ending in ": " would mean that the platform's message after the colon came out
        // empty.
        EXPECT_FALSE(written.error().detail.endsWith(QStringLiteral(": ")))
            << written.error().detail.toStdString();
    }
    // Deleting entries needs write access to their folder, so it is given back before
    // QTemporaryDir cleans up.
    chmod(QFile::encodeName(folder).constData(), 0755);
}

TEST(FileCauseMessage, ProbingFindsTheAccessOfTheFileOrItsFolder) {
    QTemporaryDir dir;
    // A new name in a writable folder shows no obstacle, so the probe has no particular cause to
    // give.
    EXPECT_EQ(ProbeWriteCause(dir.filePath("new.rrm")), FileCause::Other);
    EXPECT_EQ(ProbeWriteCause(dir.filePath("no/such/new.rrm")), FileCause::NoSuchFile);
}

}  // namespace
