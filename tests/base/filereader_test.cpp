/*
 * Checks that ReadFileBytes returns a regular file whole and byte for byte, and refuses what is
 * too large, missing or not a regular file. Each table row makes its own file in a fresh temporary
 * folder, and one parameterized test reads it and checks either the size or the refusal. Two
 * further tests cover the exact bytes and names that are not valid UTF-8, which go in as a
 * std::filesystem::path instead of a QString.
 */
#include "base/filereader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "base/resources.h"

namespace {

// A regular file is read whole; anything else is refused at once with message 116.
struct ReadCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Makes the file to read in the folder and gives its path.
    std::function<QString(const QTemporaryDir&)> make;
    // Largest size in bytes that is still read: a file of exactly this size passes, one byte more
    // is refused.
    qint64 limit;
    int refusal;  // 0: read; 231 or 232: the program's own refusal; -1: the platform's text
};

QString Regular(const QTemporaryDir& dir, const QString& name, qint64 size) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(file.resize(size));  // sparse: no bytes written
    return file.fileName();
}

// Nothing ever writes to this pipe. A plain blocking open for reading would wait for a writer
// forever, so a reader that opened first and checked later would hang the test.
QString Fifo(const QTemporaryDir& dir) {
    const QString path = dir.filePath("pipe.rpr");
    EXPECT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

class FileReader : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FileReader, ReadsRegularFilesAndRefusesTheRestWithoutWaiting) {
    const ReadCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = c.make(dir);
    const FileResult<std::string> read = ReadFileBytes(path, c.limit);
    if (c.refusal == 0) {
        ASSERT_TRUE(read) << read.error().detail.toStdString();
        EXPECT_EQ(static_cast<qint64>(read->size()), QFileInfo(path).size());
        return;
    }
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().message, kFileCannotOpenCaption);
    if (c.refusal > 0) {
        QString text = resources().String(c.refusal);
        // Only a text with a "%d" changes here; the others pass through as they are, so one
        // comparison serves every refusal with a resource id.
        text.replace(QStringLiteral("%d"), QStringLiteral("16"));
        EXPECT_EQ(read.error().detail, text);
    } else {
        // The platform's wording varies with system and language, so it only has to be there.
        EXPECT_FALSE(read.error().detail.isEmpty());
    }
}

// /dev/zero reports size 0 yet never ends, so a size check alone would let it through; the kind of
// file has to be checked as well.
INSTANTIATE_TEST_SUITE_P(
    Files, FileReader,
    ::testing::Values(
        ReadCase{"empty_file", [](const auto& d) { return Regular(d, "e.rpr", 0); },
                 kLargestReadFile, 0},
        ReadCase{"file_at_the_limit",
                 [](const auto& d) { return Regular(d, "big.rpr", kLargestReadFile); },
                 kLargestReadFile, 0},
        ReadCase{"file_over_the_limit_names_it",
                 [](const auto& d) { return Regular(d, "big.rpr", kLargestReadFile + 1); },
                 kLargestReadFile, kFileTooLargeText},
        ReadCase{"missing_file", [](const auto& d) { return d.filePath("none.rpr"); },
                 kLargestReadFile, -1},
        ReadCase{"folder", [](const auto& d) { return d.path(); }, kLargestReadFile,
                 kNotRegularFileText},
        ReadCase{"pipe", [](const auto& d) { return Fifo(d); }, kLargestReadFile,
                 kNotRegularFileText},
        ReadCase{"endless_device", [](const auto&) { return QStringLiteral("/dev/zero"); },
                 kLargestReadFile, kNotRegularFileText},
        ReadCase{"link_to_a_pipe",
                 [](const auto& d) {
                     // The refusal must come from what the link leads to, since the link itself is
                     // no pipe.
                     const QString link = d.filePath("link.rpr");
                     EXPECT_TRUE(QFile::link(Fifo(d), link));
                     return link;
                 },
                 kLargestReadFile, kNotRegularFileText}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileReader, GivesTheBytesAsStored) {
    QTemporaryDir dir;
    QFile file(dir.filePath("p.rpr"));
    // The length is given because the data holds a zero byte: counted as a C string it would end
    // after 5 bytes, losing the zero and the 'x'. The lone C9 and the CR LF would show any
    // decoding or line end conversion.
    const QByteArray bytes("L\xC9P\r\n\x00x", 7);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    const FileResult<std::string> read = ReadFileBytes(file.fileName());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, bytes.toStdString());
}

// A QString cannot hold such a name (Qt turns each stray byte into U+FFFD), so the file is found
// only through its name in the file system's own form, and with the same checks.
TEST(FileReader, ReadsANameThatIsNotUtf8InTheFileSystemsOwnForm) {
    QTemporaryDir dir;
    const std::filesystem::path folder(QFile::encodeName(dir.path()).toStdString());
    // E9 opens a three-byte sequence in UTF-8, but '.' cannot continue it, so the name is invalid.
    const std::filesystem::path name = folder / "caf\xE9.rpr";
    QFile file(dir.filePath("p.rpr"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("STEP"), 4);
    file.close();
    // QFile cannot spell the target name, so the file is made under a plain one and renamed by its
    // raw bytes.
    ASSERT_EQ(std::rename(QFile::encodeName(file.fileName()).constData(), name.c_str()), 0);
    const FileResult<std::string> read = ReadFileBytes(name);
    ASSERT_TRUE(read) << read.error().detail.toStdString();
    EXPECT_EQ(*read, "STEP");
    EXPECT_FALSE(ReadFileBytes(QFile::decodeName(QByteArray::fromStdString(name.native()))));

    const std::filesystem::path pipe = folder / "pipe\xE9.rpr";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const FileResult<std::string> refused = ReadFileBytes(pipe);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().detail, resources().String(kNotRegularFileText));
    // Both are removed by their native names, which a cleanup working with QString names could not
    // spell.
    std::filesystem::remove(name);
    std::filesystem::remove(pipe);
}

}  // namespace
