#include "base/filereader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include <sys/stat.h>

#include "base/resources.h"

namespace {

// A regular file is read whole; anything else is refused at once with message 116.
struct ReadCase {
    const char* name;
    // Makes the file to read in the folder and gives its path.
    std::function<QString(const QTemporaryDir&)> make;
    qint64 limit;
    int refusal;  // 0: read; 231 or 232: the program's own refusal; -1: the platform's text
};

QString Regular(const QTemporaryDir& dir, const QString& name, qint64 size) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(file.resize(size));  // sparse: no bytes written
    return file.fileName();
}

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
        text.replace(QStringLiteral("%d"), QStringLiteral("16"));
        EXPECT_EQ(read.error().detail, text);
    } else {
        EXPECT_FALSE(read.error().detail.isEmpty());
    }
}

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
                     const QString link = d.filePath("link.rpr");
                     EXPECT_TRUE(QFile::link(Fifo(d), link));
                     return link;
                 },
                 kLargestReadFile, kNotRegularFileText}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileReader, GivesTheBytesAsStored) {
    QTemporaryDir dir;
    QFile file(dir.filePath("p.rpr"));
    const QByteArray bytes("L\xC9P\r\n\x00x", 7);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    const FileResult<std::string> read = ReadFileBytes(file.fileName());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, bytes.toStdString());
}

}  // namespace
