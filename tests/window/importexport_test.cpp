/*
 * Drives the import and export commands of a main window with byte arrays built in memory and
 * checks the messages, the settings, the world and the program text that result. The fixture's
 * script stands in for the learner: file names, answers and an optional dialog handler are queued
 * before a command runs, and the messages and file dialogs it records are read back afterwards.
 * Most checks compare a snapshot taken before the command with the state after it, so a refused
 * import has to leave everything in the snapshot as it was. The helpers that build bytes can also
 * produce wrong sizes and truncated data, which the tables of cases rely on.
 */
#include <gtest/gtest.h>
#include <cerrno>

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

#include "base/resources.h"
#include "commands/commands.h"
#include "commands/roomcommands.h"
#include "mainwindowfixture.h"
#include "views/importchoicedlg.h"
#include "world/files/rumfile.h"

namespace {

// Two bytes, the low one first: 300 is 0x012C and becomes 2C 01. Bits above the sixteenth are
// dropped, so values outside 0 to 65535 do not survive.
QByteArray Word(int value) {
    QByteArray bytes;
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
    return bytes;
}

// Three bytes for each cell, zero except the very first byte, which the import reads as the number
// of bricks at (0, 0). Both sizes must be at least 1, as that first byte is written without a
// check.
QByteArray Cells(int width, int depth, char bricksOfFirst = 0) {
    QByteArray cells(3 * width * depth, '\0');
    cells[0] = bricksOfFirst;
    return cells;
}

// The sizes go in as height, depth, width, which is not the order in which the settings name them.
// The header takes 6 bytes, so a room of 8 by 8 cells makes 6 + 3 * 64 = 198 bytes.
QByteArray Rum(int height, int depth, int width, const QByteArray& cells) {
    return Word(height) + Word(depth) + Word(width) + cells;
}

// The same three sizes as in a room file, then four filler bytes, Robik's stored place and a
// one-byte direction code, so the cells start at byte 6 + 4 + 4 + 1 = 15. The stored place counts
// from 1: x 2 and y 1 put Robik at (1, 0).
QByteArray Pro(int height, int depth, int width, int x, int y, int code, const QByteArray& cells,
               const QByteArray& program) {
    return Word(height) + Word(depth) + Word(width) + "skip" + Word(x) + Word(y) +
           static_cast<char>(code) + cells + program;
}

// One program block of a project with the given lines.
QByteArray Block(const std::vector<QByteArray>& lines) {
    // Counts and lengths are two-byte words and the lines carry no terminator. The single line "C"
    // gives 00 00 '#' 01 00 01 00 'C', 8 bytes in all.
    QByteArray block = Word(0) + "#" + Word(static_cast<int>(lines.size()));
    for (const QByteArray& line : lines) {
        block += Word(static_cast<int>(line.size())) + line;
    }
    return block;
}

// What a learner would notice of the world and the program.
struct Snapshot {
    // The sizes come from the settings, not from the world, so an import that changed just the
    // settings would show up as well.
    int maxX, maxY, maxZ;
    int robotX, robotY, direction;
    std::vector<int> cells;
    std::string program;
    int documentState;
    // Compares member by member, so a new field takes part in every "nothing changed" check as
    // soon as Take fills it.
    bool operator==(const Snapshot&) const = default;
};

// What a test expects of one message box: both numbers are looked up in the string resources, so
// the checks hold whatever language the resources are in.
struct MessageSeen {
    int text;  // a string number, or 0 for a text of the system's own
    int caption;
};

class ImportExportTest : public MainWindowTest {
  protected:
    // A world that no import leaves as it is: Robik away from the start, a brick, a program.
    void SetUp() override {
        // The base class has to prepare the fixture before Open creates the window whose world and
        // document are changed below.
        MainWindowTest::SetUp();
        Open();
        World().robotX = 2;
        World().robotY = 3;
        World().direction = 1;
        World().AddBrick(4, 4);
        // Leaves the document counting as changed. Tests that want no question about the old
        // program call Reset on it first.
        window->Document().AcceptEdit("PROCEDURE OLD BEGIN STEP END", true);
    }

    Snapshot Take() {
        // The initialisers are matched to the fields by position, so their order must follow the
        // declaration of Snapshot. The empty braces are the cells, which the loops below fill.
        Snapshot s{appSettings().MaxX,
                   appSettings().MaxY,
                   appSettings().MaxZ,
                   World().robotX,
                   World().robotY,
                   World().direction,
                   {},
                   window->Document().Text(),
                   window->Document().documentState()};
        // Walks the world's own sizes row by row, with three numbers for each cell. A room of 8 by
        // 8 gives 192 entries, and another number of cells makes the vectors unequal by length
        // alone.
        for (int y = 0; y < World().Depth(); ++y) {
            for (int x = 0; x < World().Width(); ++x) {
                s.cells.push_back(World().GetWalls(x, y));
                s.cells.push_back(World().GetBricks(x, y));
                s.cells.push_back(World().GetMark(x, y));
            }
        }
        return s;
    }

    void Command(int id) {
        window->OnCommand(id);
        Settle();
    }

    // The dialog's boxes as a learner would set them, then OK.
    void ChooseParts(bool room, bool program) {
        // The handler runs later, while a command has the dialog open, so it captures the two
        // flags by value. The cast to a reference throws if some other dialog turns up, which
        // fails the test instead of passing unnoticed.
        script.dialog = [room, program](QDialog& dialog) {
            auto& choice = dynamic_cast<CImportChoiceDlg&>(dialog);
            // A click toggles the box, so it is clicked just when its state differs from the
            // wanted one. The same handler then works whatever the boxes start with.
            if (choice.RoomBox()->isChecked() != room) {
                choice.RoomBox()->click();
            }
            if (choice.ProgramBox()->isChecked() != program) {
                choice.ProgramBox()->click();
            }
            choice.OkButton()->click();
            return choice.result();
        };
    }

    void ExpectMessages(const std::vector<MessageSeen>& expected) {
        // The loop below indexes both lists, so unequal lengths must stop here. ASSERT leaves this
        // helper alone: the calling test goes on after a mismatch.
        ASSERT_EQ(script.messages.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (expected[i].text != 0) {
                EXPECT_EQ(script.messages[i].text, resources().String(expected[i].text)) << i;
            } else {
                // The wording comes from the platform and may differ between systems, so it just
                // has to be there.
                EXPECT_FALSE(script.messages[i].text.isEmpty()) << i;
            }
            EXPECT_EQ(script.messages[i].caption, resources().String(expected[i].caption)) << i;
        }
    }
};

// ---- Rooms of the older program ---------------------------------------------------------------

struct RumImportCase {
    // One room file and what should come of it: the answers are given to the questions in order,
    // and the messages list every box expected, questions included.
    const char* name;
    QByteArray bytes;
    std::vector<Prompts::Answer> answers;
    std::vector<MessageSeen> messages;
    bool imported;
};

class RumImportCases : public ImportExportTest,
                       public ::testing::WithParamInterface<RumImportCase> {};

// Runs one import and then takes one of two paths: a refused file must leave the whole snapshot
// equal, while an accepted one is checked against the parser's own reading of the same bytes.
TEST_P(RumImportCases, MessageAndStateAfterwards) {
    const RumImportCase& c = GetParam();
    script.files.push_back(WriteFile("room.rum", c.bytes));
    script.answers.assign(c.answers.begin(), c.answers.end());
    const Snapshot before = Take();
    Command(command::kImport);
    ExpectMessages(c.messages);
    if (!c.imported) {
        EXPECT_EQ(Take(), before);
        return;
    }
    // The length is passed along because the bytes contain zeros, at which a string built from the
    // bare pointer would end.
    const FileResult<RoomData> expected =
        ParseRum(std::string(c.bytes.constData(), c.bytes.size()));
    ASSERT_TRUE(expected);
    EXPECT_EQ(appSettings().MaxX, expected->width);
    EXPECT_EQ(appSettings().MaxY, expected->depth);
    // The room's limit lies 6 above the height stored in the file: a stored 12 gives a MaxZ of 18.
    EXPECT_EQ(appSettings().MaxZ, expected->height + 6);
    EXPECT_EQ(World().robotX, 0);
    EXPECT_EQ(World().robotY, 0);
    EXPECT_EQ(World().direction, 0);
    // Each case marked as imported is built with 3 bricks in its first cell, so this shows that
    // the cells arrived and not just the sizes.
    EXPECT_EQ(World().GetBricks(0, 0), 3);
    EXPECT_EQ(World().counter, 0);
    EXPECT_EQ(window->Document().Text(), before.program) << "a room leaves the program alone";
    EXPECT_FALSE(window->Rooms().IsChanged()) << "an imported room is the file's room";
}

// The question 157 comes up when the sizes differ from the open room's, so the 8 by 8 case of
// height 10 asks nothing. A length that does not fit the sizes gives text 154: one byte too many
// makes 199 instead of 198. The width of 21 and the height of 0 come with cell data matching their
// width and depth, so it is the size itself that is refused, with text 176.
INSTANTIATE_TEST_SUITE_P(
    ImportExport, RumImportCases,
    ::testing::Values(
        RumImportCase{"SameSizes", Rum(10, 8, 8, Cells(8, 8, 3)), {}, {}, true},
        RumImportCase{"OtherSizesYes",
                      Rum(12, 5, 10, Cells(10, 5, 3)),
                      {Prompts::Answer::Yes},
                      {{157, 156}},
                      true},
        RumImportCase{"OtherSizesNo",
                      Rum(12, 5, 10, Cells(10, 5, 3)),
                      {Prompts::Answer::No},
                      {{157, 156}},
                      false},
        RumImportCase{"OneByteTooLong", Rum(10, 8, 8, Cells(8, 8) + "x"), {}, {{154, 155}}, false},
        RumImportCase{"Empty", QByteArray(), {}, {{154, 155}}, false},
        RumImportCase{"WidthTwentyOne", Rum(10, 1, 21, Cells(21, 1)), {}, {{176, 155}}, false},
        RumImportCase{"ZeroHeight", Rum(0, 8, 8, Cells(8, 8)), {}, {{176, 155}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Three imports in a row: a file that does not exist, a named pipe and a cancelled file dialog.
// The first two give one message each and the third gives none, hence two messages for three
// commands.
TEST_F(ImportExportTest, ImportRoomDialogAndFilesThatCannotBeRead) {
    script.files.push_back(folder.filePath("missing.rum"));
    const QString pipe = folder.filePath("pipe.rum");
    // Opening a pipe for reading normally blocks until somebody writes to it. Nobody does here, so
    // an import that simply opened the file would hang the test instead of reporting text 231.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    script.files.push_back(pipe);
    script.files.push_back(QString());  // cancelled
    const Snapshot before = Take();
    Command(command::kImport);
    Command(command::kImport);
    Command(command::kImport);
    ExpectMessages({{0, 116}, {231, 116}});
    EXPECT_EQ(Take(), before);
    ASSERT_EQ(script.fileDialogs.size(), 3u);
    const Prompts::FileDialog& dialog = script.fileDialogs[0];
    EXPECT_EQ(dialog.filter, resources().String(165));
    EXPECT_EQ(dialog.defaultExtension, QStringLiteral("rum"));
    EXPECT_TRUE(dialog.initialName.isEmpty());
    EXPECT_TRUE(dialog.mustExist);
}

// ---- Export -----------------------------------------------------------------------------------

TEST_F(ImportExportTest, ExportWritesTheRoomAndImportsBack) {
    // Together with the brick from SetUp the room now has a wall, a mark and a brick in different
    // cells, so a mix-up of the three kinds or of x and y would change the cells read back.
    World().AddWall(0, 7);
    World().SetMark(7, 6, 1);
    const QString path = folder.filePath("exported.rum");
    script.files.push_back(path);
    Command(command::kExport);
    ExpectMessages({});
    ASSERT_EQ(script.fileDialogs.size(), 1u);
    EXPECT_EQ(script.fileDialogs[0].filter, resources().String(177));
    EXPECT_EQ(script.fileDialogs[0].initialName, resources().String(178));
    EXPECT_EQ(script.fileDialogs[0].defaultExtension, QStringLiteral("rum"));
    EXPECT_TRUE(script.fileDialogs[0].promptOverwrite);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.size(), 198);
    // The literal contains zero bytes, so its length is given. The words are height 10, depth 8
    // and width 8.
    EXPECT_EQ(bytes.left(6), QByteArray("\x0A\x00\x08\x00\x08\x00", 6));
    EXPECT_EQ(bytes.toStdString(), BuildRumBytes(World()));

    const Snapshot exported = Take();
    // Empties the room in between, as otherwise an import that did nothing would pass the
    // comparison of the cells.
    Command(command::kClearRoom);
    script.files.push_back(path);
    Command(command::kImport);
    Snapshot imported = Take();
    EXPECT_EQ(imported.cells, exported.cells);
    // Robik stood at (2, 3) when the room was exported. The file holds sizes and cells but not his
    // place, so he comes back at the start, and the two snapshots cannot be compared as a whole.
    EXPECT_EQ(imported.robotX, 0);
    EXPECT_EQ(imported.robotY, 0);
    EXPECT_EQ(imported.direction, 0);
}

TEST_F(ImportExportTest, ExportThatCannotBeWrittenSaysWhyAndKeepsNothingHalfWritten) {
    script.files.push_back(folder.filePath("no/such/folder/room.rum"));
    Command(command::kExport);
    ExpectMessages({{0, 116}});
    // In the interface's language first, with the platform's words after.
    ASSERT_EQ(script.messages.size(), 1u);
    // The resource string has a placeholder for the file name, so just the part before its first
    // percent sign can be compared.
    EXPECT_TRUE(
        script.messages[0].text.startsWith(resources().String(kNoSuchFileText).section(u'%', 0, 0)))
        << script.messages[0].text.toStdString();
    EXPECT_TRUE(script.messages[0].text.endsWith(qt_error_string(ENOENT)))
        << script.messages[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath("no/such/folder/room.rum")));
    script.files.push_back(QString());
    Command(command::kExport);
    EXPECT_EQ(script.messages.size(), 1u) << "a cancelled dialog writes and says nothing";
}

// Acts as a nearly full disk for this process while it lives: no file grows beyond `limit`
// bytes, and a write past that fails instead of ending the process.
class NearlyFullDisk {
  public:
    // The signal is ignored before the limit is lowered: by default SIGXFSZ ends the process,
    // while an ignored one lets the write fail with an error.
    explicit NearlyFullDisk(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Lowers the soft limit and keeps the hard one, because a process without privileges could
        // not raise a lowered hard limit again in the destructor.
        const rlimit tight{limit, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~NearlyFullDisk() {
        // Undone in reverse order, so the signal's old handling returns once the tight limit is
        // gone. The limit counts for the whole process and would otherwise reach into later tests.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(ImportExportTest, ExportCutOffByAFullDiskSaysWhyAndKeepsTheOldFile) {
    // A valid room of a single cell, 9 bytes, that differs clearly from the 198 bytes being
    // exported over it.
    const QByteArray old = Rum(10, 1, 1, Cells(1, 1));
    const QString path = WriteFile("old.rum", old);
    script.files.push_back(path);
    {
        // The limit lies between nothing and the full size, so the export fails partway through.
        // The inner block ends the limit before the checks.
        const NearlyFullDisk disk(100);  // the room takes 198 bytes
        Command(command::kExport);
    }
    ExpectMessages({{0, 116}});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
}

// ---- Projects of the older program ------------------------------------------------------------

const QByteArray kProgramSection = Block({"A", "B"}) + Block({"C"});
// Each line ends with CR LF, and two empty lines separate one block from the next.
const std::string kProgramText = "A\r\nB\r\n\r\n\r\nC\r\n";

// The two flags after the bytes are the boxes ticked in the choice dialog, while the last two say
// which parts should really have arrived. They differ where a question is answered with No or the
// file has no program.
struct ProjectImportCase {
    const char* name;
    QByteArray bytes;
    bool room, program;
    bool documentChanged;  // the old program counts as changed: New asks question 117
    std::vector<Prompts::Answer> answers;
    std::vector<MessageSeen> messages;
    bool roomImported;
    bool programImported;
};

class ProjectImportCases : public ImportExportTest,
                           public ::testing::WithParamInterface<ProjectImportCase> {};

// Room and program are checked separately, since one can be imported while the other stays. The
// snapshot is taken after the optional Reset, so the comparison starts from the state the command
// finds.
TEST_P(ProjectImportCases, MessageAndStateAfterwards) {
    const ProjectImportCase& c = GetParam();
    if (!c.documentChanged) {
        // SetUp leaves an edited program, which would bring up question 117. Reset takes that
        // away, so the case sees just the messages of the import itself.
        window->Document().Reset();
    }
    script.files.push_back(WriteFile("project.pro", c.bytes));
    script.answers.assign(c.answers.begin(), c.answers.end());
    ChooseParts(c.room, c.program);
    const Snapshot before = Take();
    Command(command::kImportProject);
    EXPECT_EQ(script.dialogsRun, 1);
    ExpectMessages(c.messages);
    const Snapshot after = Take();
    if (c.roomImported) {
        EXPECT_EQ(after.robotX, 1);
        EXPECT_EQ(after.robotY, 0);
        EXPECT_EQ(after.direction, 3) << "code 2 faces -y";
        EXPECT_EQ(World().GetBricks(0, 0), 3);
        // The brick from SetUp must be gone: the imported cells replace the old ones and are not
        // added to them.
        EXPECT_EQ(World().GetBricks(4, 4), 0);
    } else {
        EXPECT_EQ(after.cells, before.cells);
        EXPECT_EQ(after.robotX, before.robotX);
        EXPECT_EQ(after.direction, before.direction);
        EXPECT_EQ(after.maxX, before.maxX);
        EXPECT_EQ(after.maxZ, before.maxZ);
    }
    if (c.programImported) {
        EXPECT_EQ(after.program, kProgramText);
        EXPECT_EQ(after.documentState, 0);
    } else {
        EXPECT_EQ(after.program, before.program);
        EXPECT_EQ(after.documentState, before.documentState);
    }
}

// These constants use kProgramSection from above. Within one source file such objects are
// initialised in the order of their definition, so they have to stay below it.
const QByteArray kProject = Pro(10, 8, 8, 2, 1, 2, Cells(8, 8, 3), kProgramSection);
// Stored places begin at 1, so an x of 0 lies outside the room. That matters just when the room is
// wanted: the program alone can still be imported from this file.
const QByteArray kXZero = Pro(10, 8, 8, 0, 1, 2, Cells(8, 8, 3), kProgramSection);
const QByteArray kWider = Pro(12, 5, 10, 2, 1, 2, Cells(10, 5, 3), kProgramSection);
const QByteArray kNoProgram = Pro(10, 8, 8, 2, 1, 2, Cells(8, 8, 3), {});
using A = Prompts::Answer;

// The order of the questions shows in the messages. A No to the sizes in 157 ends the import
// before 117 is asked, whereas a No to 117 keeps the old program but still brings in the room. The
// file cut at 100 bytes ends inside the cells, which run from byte 15 to 207. Without a program
// section there is nothing to replace, so a changed program raises no question.
INSTANTIATE_TEST_SUITE_P(
    ImportExport, ProjectImportCases,
    ::testing::Values(
        ProjectImportCase{"RoomAndProgram", kProject, true, true, false, {}, {}, true, true},
        ProjectImportCase{"RoomOnly", kProject, true, false, false, {}, {}, true, false},
        ProjectImportCase{"ProgramOnly", kProject, false, true, false, {}, {}, false, true},
        ProjectImportCase{
            "ProgramOnlyAsksNoSizes", kWider, false, true, false, {}, {}, false, true},
        ProjectImportCase{"StoredXZero", kXZero, true, true, false, {}, {{176, 155}}, false, false},
        ProjectImportCase{
            "StoredXZeroProgramOnly", kXZero, false, true, false, {}, {}, false, true},
        ProjectImportCase{
            "CellsCutShort", kProject.left(100), true, true, false, {}, {{154, 155}}, false, false},
        ProjectImportCase{
            "NoProgramSectionAsksNothing", kNoProgram, true, true, true, {}, {}, true, false},
        ProjectImportCase{"OtherSizesNoStopsTheWholeImport",
                          kWider,
                          true,
                          true,
                          true,
                          {A::No},
                          {{157, 156}},
                          false,
                          false},
        ProjectImportCase{
            "ChangedProgramKept", kProject, true, true, true, {A::No}, {{117, 118}}, true, false},
        ProjectImportCase{"ChangedProgramReplaced",
                          kProject,
                          true,
                          true,
                          true,
                          {A::Yes},
                          {{117, 118}},
                          true,
                          true}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the order of the steps: the choice is made before the file is read, so a cancelled choice
// must not touch the pipe. The second round confirms the choice, and then the pipe is refused with
// text 231.
TEST_F(ImportExportTest, ProjectDialogsAndACancelledChoiceReadsNothing) {
    const QString pipe = folder.filePath("pipe.pro");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    script.files.push_back(pipe);
    const Snapshot before = Take();
    Command(command::kImportProject);  // the choice is cancelled: the pipe is never opened
    ExpectMessages({});
    ASSERT_EQ(script.fileDialogs.size(), 1u);
    EXPECT_EQ(script.fileDialogs[0].filter, resources().String(179));
    EXPECT_EQ(script.fileDialogs[0].defaultExtension, QStringLiteral("pro"));
    EXPECT_TRUE(script.fileDialogs[0].mustExist);

    ChooseParts(true, true);
    script.files.push_back(pipe);
    Command(command::kImportProject);
    ExpectMessages({{231, 116}});
    EXPECT_EQ(Take(), before);
}

// ---- The import choice dialog -----------------------------------------------------------------

TEST_F(ImportExportTest, ChoiceDialogEnablesOkExactlyWhenAPartIsChosen) {
    CImportChoiceDlg dialog(window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), resources().DialogText(175, 0));
    EXPECT_TRUE(dialog.RoomBox()->isChecked());
    EXPECT_FALSE(dialog.ProgramBox()->isChecked());
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    EXPECT_TRUE(dialog.OkButton()->isDefault());

    struct Click {
        QCheckBox* box;
        bool room, program, ok;
    };
    // Starts from room ticked and program not ticked, and each row builds on the one before. The
    // clicks pass through every combination, including nothing chosen twice, where OK must be
    // disabled.
    const std::vector<Click> clicks = {
        {dialog.RoomBox(), false, false, false},    {dialog.ProgramBox(), false, true, true},
        {dialog.ProgramBox(), false, false, false}, {dialog.RoomBox(), true, false, true},
        {dialog.ProgramBox(), true, true, true},    {dialog.RoomBox(), false, true, true},
    };
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        // Clicks near the left edge, on the box itself. The default place is the middle of the
        // widget, which may lie beyond the end of a short label, where a check box does not react.
        QTest::mouseClick(clicks[i].box, Qt::LeftButton, Qt::NoModifier,
                          QPoint(6, clicks[i].box->height() / 2));
        EXPECT_EQ(dialog.Parts().room, clicks[i].room) << i;
        EXPECT_EQ(dialog.Parts().program, clicks[i].program) << i;
        EXPECT_EQ(dialog.OkButton()->isEnabled(), clicks[i].ok) << i;
    }

    // With nothing chosen, Return does not close the dialog.
    dialog.ProgramBox()->click();
    // The clicks above end with just the program ticked, so the click before this line leaves
    // nothing chosen. Without this check the Return below would prove nothing.
    ASSERT_FALSE(dialog.OkButton()->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    dialog.ProgramBox()->click();
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ImportExportTest, ChoiceDialogCancelGivesNoParts) {
    script.dialog = [](QDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        return dialog.result();
    };
    EXPECT_FALSE(AskImportChoice(window.get()));
    // The opposite of the dialog's starting state, so the parts returned must come from the clicks
    // and not from the defaults.
    ChooseParts(false, true);
    const std::optional<ProjectParts> parts = AskImportChoice(window.get());
    ASSERT_TRUE(parts);
    EXPECT_FALSE(parts->room);
    EXPECT_TRUE(parts->program);
}

}  // namespace
