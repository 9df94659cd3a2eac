/*
 * Checks the program document on its own, without dialogs: loading, appending, saving, resetting
 * and accepting edits, each judged by the text, the file it belongs to and the state number. Text
 * is handled as bytes, so several tests compare whole files for equality. Failures are forced with
 * missing paths, a pipe, an endless device and a size limit, and each must leave the old text or
 * the old file as it was. States 0 and 1 belong to a new program, 2 and 3 to one with a file; 1
 * and 2 are changed.
 */
#include "lang/document/programdocument.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include <sys/stat.h>

#include "tests/childprocess.h"

namespace {

const QString kNewName = QStringLiteral("Új program.rpr");

// A Hungarian program as the old editor wrote it: Windows-1250 letters and CRLF line ends.
const std::string kCp1250Program =
    "PARANCS l\xE9p\xE9s\xF5\r\n  L\xC9P\r\n*PARANCS\r\n\r\nFELT\xC9TEL \xFB\xF5\r\n*FELT\xC9TEL";

class ProgramDocumentTest : public ::testing::Test {
  protected:
    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    QString WriteFile(const char* name, const std::string& bytes) const {
        const QString path = Path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

    // A file that cannot be opened is recorded as a failure here, and the empty text returned then
    // usually fails the caller's comparison too.
    static std::string ReadFile(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }

    QTemporaryDir dir_;
    ProgramDocument document_{kNewName};
};

TEST_F(ProgramDocumentTest, StartsNewAndEmpty) {
    EXPECT_TRUE(document_.Text().empty());
    EXPECT_TRUE(document_.FilePath().isEmpty());
    EXPECT_EQ(document_.DocumentName(), kNewName);
    EXPECT_EQ(document_.documentState(), 0);
    EXPECT_FALSE(document_.IsChanged());
    EXPECT_FALSE(document_.HasFile());
}

TEST_F(ProgramDocumentTest, LoadAppendsTheBytesAndBelongsToTheFile) {
    const QString path = WriteFile("a.rpr", "LEP");
    document_.AcceptEdit("old", true);
    ASSERT_TRUE(document_.LoadProgramFile(path, "a.rpr"));
    // No separator: the caller empties the document first where that is wanted.
    EXPECT_EQ(document_.Text(), "oldLEP");
    EXPECT_EQ(document_.FilePath(), path);
    EXPECT_EQ(document_.DocumentName(), "a.rpr");
    // Loading ends in state 3 even though the text now holds more than the file does.
    EXPECT_EQ(document_.documentState(), 3);
}

// The first append meets an empty program and adds only the file; the second puts an empty line
// between the two parts.
TEST_F(ProgramDocumentTest, AppendSeparatesOnlyANonEmptyProgram) {
    const QString path = WriteFile("b.rpr", "JOBBRA");
    ASSERT_TRUE(document_.AppendProgramFile(path, "b.rpr"));
    EXPECT_EQ(document_.Text(), "JOBBRA");
    ASSERT_TRUE(document_.AppendProgramFile(path, "b.rpr"));
    EXPECT_EQ(document_.Text(), "JOBBRA\r\n\r\nJOBBRA");
    EXPECT_EQ(document_.documentState(), 3);
}

// One program text has one encoding: an appended file in the other one is brought into the
// encoding of the text already there, so neither part turns into mojibake in the editor.
TEST_F(ProgramDocumentTest, AnAppendedFileTakesTheEncodingOfTheProgram) {
    struct Case {
        const char* name;
        std::string program;
        std::string appended;
        std::string expected;
    };
    // In the first row the program's two-byte letter marks it as UTF-8, so the single byte C9 of
    // the file becomes C3 89. The second row goes the other way, and the file's leading byte order
    // mark is dropped. A program of plain ASCII letters favours neither encoding, so the appended
    // bytes stay as they are.
    const Case cases[] = {
        {"Cp1250IntoUtf8", "k\xC3\xB6r", "L\xC9PJ", "k\xC3\xB6r\r\n\r\nL\xC3\x89PJ"},
        {"Utf8IntoCp1250", "k\xF6r", "\xEF\xBB\xBFL\xC3\x89PJ", "k\xF6r\r\n\r\nL\xC9PJ"},
        {"AnythingIntoAscii", "STEP", "L\xC9PJ", "STEP\r\n\r\nL\xC9PJ"},
        {"AsciiIntoUtf8", "k\xC3\xB6r", "LEFT", "k\xC3\xB6r\r\n\r\nLEFT"},
        {"SameEncodingUnchanged", "k\xF6r", "L\xC9PJ", "k\xF6r\r\n\r\nL\xC9PJ"},
    };
    for (const Case& c : cases) {
        // The rounds share one document, so the text and file of the previous row have to go
        // first.
        document_.Reset();
        document_.AcceptEdit(c.program, true);
        ASSERT_TRUE(document_.AppendProgramFile(WriteFile("more.rpr", c.appended), "more.rpr"));
        EXPECT_EQ(document_.Text(), c.expected) << c.name;
    }
}

// A pipe or an endless device is refused at once, as a missing file is.
TEST_F(ProgramDocumentTest, FailedReadChangesNothing) {
    const QString pipe = Path("pipe.rpr");
    // No writer opens the pipe, so a blocking open would wait without end. /dev/zero fails in
    // another way: it opens, but reading to its end would not finish.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Accepting text into a new program gives state 1 even with false, which is the state expected
    // after each failure.
    document_.AcceptEdit("keep", false);
    for (const QString& path : {Path("missing.rpr"), pipe, QStringLiteral("/dev/zero")}) {
        for (const bool append : {false, true}) {
            const FileResult<void> result = append ? document_.AppendProgramFile(path, "p.rpr")
                                                   : document_.LoadProgramFile(path, "p.rpr");
            ASSERT_FALSE(result) << path.toStdString();
            EXPECT_EQ(result.error().message, kFileCannotOpenCaption);
            EXPECT_FALSE(result.error().detail.isEmpty());
            EXPECT_EQ(document_.Text(), "keep");
            EXPECT_EQ(document_.DocumentName(), kNewName);
            EXPECT_EQ(document_.documentState(), 1);
        }
    }
}

TEST_F(ProgramDocumentTest, ResetForgetsTextAndFile) {
    ASSERT_TRUE(document_.LoadProgramFile(WriteFile("c.rpr", "X"), "c.rpr"));
    document_.Reset();
    EXPECT_TRUE(document_.Text().empty());
    EXPECT_TRUE(document_.FilePath().isEmpty());
    EXPECT_EQ(document_.DocumentName(), kNewName);
    EXPECT_EQ(document_.documentState(), 0);
}

TEST_F(ProgramDocumentTest, Windows1250ProgramSavesBackByteForByte) {
    const QString original = WriteFile("hu.rpr", kCp1250Program);
    ASSERT_TRUE(document_.LoadProgramFile(original, "hu.rpr"));
    EXPECT_EQ(document_.Text(), kCp1250Program);
    const QString copy = Path("copy.rpr");
    ASSERT_TRUE(document_.SaveAs(copy, "copy.rpr"));
    EXPECT_EQ(ReadFile(copy), kCp1250Program);
    // After SaveAs the document belongs to the copy, so this plain save writes there and must
    // again leave the bytes unchanged.
    ASSERT_TRUE(document_.Save());
    EXPECT_EQ(ReadFile(copy), kCp1250Program);
}

TEST_F(ProgramDocumentTest, SaveAsMovesTheDocumentToTheNewFile) {
    document_.AcceptEdit("LEP", true);
    const QString path = Path("d.rpr");
    ASSERT_TRUE(document_.SaveAs(path, "d.rpr"));
    EXPECT_EQ(ReadFile(path), "LEP");
    EXPECT_EQ(document_.FilePath(), path);
    EXPECT_EQ(document_.DocumentName(), "d.rpr");
    EXPECT_EQ(document_.documentState(), 3);
}

TEST_F(ProgramDocumentTest, FailedSaveKeepsStateAndFile) {
    ASSERT_TRUE(document_.LoadProgramFile(WriteFile("e.rpr", "A"), "e.rpr"));
    document_.AcceptEdit("AB", true);
    // The name is the same as before but the path is not, so the check of FilePath is what shows
    // that the document did not move.
    const FileResult<void> result = document_.SaveAs(Path("no/such/dir/e.rpr"), "e.rpr");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, kFileCannotOpenCaption);
    EXPECT_FALSE(result.error().detail.isEmpty());
    EXPECT_EQ(document_.FilePath(), Path("e.rpr"));
    EXPECT_EQ(document_.DocumentName(), "e.rpr");
    EXPECT_EQ(document_.documentState(), 2);
}

// A full disk: the save is reported failed, and the file keeps the program it had.
TEST_F(ProgramDocumentTest, SaveThatDoesNotReachTheDiskKeepsTheOldFile) {
    const QString path = WriteFile("g.rpr", "OLD");
    ASSERT_TRUE(document_.LoadProgramFile(path, "g.rpr"));
    // The 8192 bytes are twice the limit of 4096 used for the write, so the save cannot complete.
    document_.AcceptEdit(std::string(8 * 1024, 'x'), true);
    const FileResult<void> result = WriteInLimitedChild(4096, [&] { return document_.Save(); });
    ASSERT_FALSE(result);
    // This is a different message from the one for a file that cannot be opened: here the opening
    // worked and the writing failed.
    EXPECT_EQ(result.error().message, kFileErrorCaption);
    EXPECT_FALSE(result.error().detail.isEmpty());
    EXPECT_EQ(ReadFile(path), "OLD");
}

TEST_F(ProgramDocumentTest, FileWithZeroBytesKeepsThem) {
    // The length is given because a string built from the literal alone would end at the zero byte
    // and hold just "A".
    const std::string bytes("A\0B", 3);
    ASSERT_TRUE(document_.LoadProgramFile(WriteFile("z.rpr", bytes), "z.rpr"));
    EXPECT_EQ(document_.Text(), bytes);
}

struct EditCase {
    const char* name;
    int stateBefore;
    bool modified;
    int stateAfter;
};

class ProgramDocumentEdit : public ProgramDocumentTest,
                            public ::testing::WithParamInterface<EditCase> {};

TEST_P(ProgramDocumentEdit, OkInTheEditorMovesTheState) {
    const EditCase& c = GetParam();
    // State 0 needs no preparation, since a fresh document starts in it; the ASSERT below confirms
    // the starting point for every row.
    switch (c.stateBefore) {
        case 1:
            document_.AcceptEdit("x", true);
            break;
        case 2:
        case 3:
            ASSERT_TRUE(document_.LoadProgramFile(WriteFile("f.rpr", "x"), "f.rpr"));
            if (c.stateBefore == 2) {
                document_.AcceptEdit("x", true);
            }
            break;
    }
    ASSERT_EQ(document_.documentState(), c.stateBefore);
    document_.AcceptEdit("new text", c.modified);
    EXPECT_EQ(document_.Text(), "new text");
    EXPECT_EQ(document_.documentState(), c.stateAfter);
}

// A new program becomes changed as soon as a text is accepted, edited or not. One with a file goes
// from 3 to 2 only if it was edited, and an unedited OK does not turn 2 back into 3, because the
// earlier change is still unsaved.
INSTANTIATE_TEST_SUITE_P(
    States, ProgramDocumentEdit,
    ::testing::Values(EditCase{"new_unedited", 0, false, 1}, EditCase{"new_edited", 0, true, 1},
                      EditCase{"new_changed", 1, false, 1}, EditCase{"file_changed", 2, false, 2},
                      EditCase{"file_unedited", 3, false, 3}, EditCase{"file_edited", 3, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike an accepted edit, imported text leaves a new program in state 0, so the document does not
// count as changed although it is no longer empty.
TEST_F(ProgramDocumentTest, ImportedProgramKeepsTheDocumentNew) {
    document_.AppendImportedText("ELORE");
    EXPECT_EQ(document_.Text(), "ELORE");
    EXPECT_EQ(document_.documentState(), 0);
}

}  // namespace
