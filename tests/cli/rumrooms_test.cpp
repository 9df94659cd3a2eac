// RobikRun with rooms of the older robot program (.rum), as a teacher's old task files hold them.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "base/resources.h"
#include "tests/cli/robikrunprocess.h"

namespace {

// Low byte first: Word(10) gives the bytes 10 and 0. The braces build the string from two chars,
// so a zero byte is kept instead of ending it.
std::string Word(int value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// A room of height 10, `width` cells along x and one along y; cells as (bricks, walls, mark).
std::string Corridor(const std::vector<std::string>& cells) {
    // The header holds height, cells along y and cells along x; three bytes per cell follow, so
    // four cells make 6 + 4 * 3 = 18 bytes.
    std::string bytes = Word(10) + Word(1) + Word(static_cast<int>(cells.size()));
    for (const std::string& cell : cells) {
        bytes += cell;
    }
    return bytes;
}

// The explicit length of 3 is needed: read as C strings, these would stop at the first zero byte
// and kFree would be empty.
const std::string kFree("\0\0\0", 3);
const std::string kWall("\0\1\0", 3);
const std::string kBrick("\1\0\0", 3);

class RumRooms : public ::testing::Test {
  protected:
    // The file is closed when `file` leaves scope, so its bytes are written out before a child
    // process opens the path.
    QString Write(const char* name, const std::string& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

    Finished Run(const QStringList& arguments) { return RunProcess(kRobikRunPath, arguments); }

    QTemporaryDir dir;
};

TEST_F(RumRooms, ARumTaskRunsAndIsCheckedAgainstARumSolution) {
    const QString task = Write("task.rum", Corridor({kFree, kFree, kFree, kWall}));
    const QString solution = Write("solution.RUM", Corridor({kFree, kFree, kBrick, kWall}));
    // From x=0 this steps to x=1, puts a brick on x=2 as in the solution, turns round, returns to
    // x=0 and faces +x again.
    const QString program = Write("learner.rpr",
                                  "PROCEDURE SOLVE BEGIN STEP PUT LEFT LEFT STEP "
                                  "LEFT LEFT END");

    Finished run = Run({"--room", task, "WHILE ISNOT WALL DO STEP *WHILE"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "counter=2 x=3 y=1 direction=0\n");

    // The .rum solution expects Robik back at the start, facing +x.
    run = Run({"--room", task, "--program", program, "--expect", solution, "SOLVE"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    // The extra STEP leaves Robik at x=1 while the cells are right, so only his place differs.
    run = Run({"--room", task, "--program", program, "--expect", solution, "SOLVE STEP"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(QFile::encodeName(solution).toStdString()), std::string::npos)
        << run.err;

    // The same end passes here because Robik's place is not compared.
    run = Run({"--room", task, "--program", program, "--expect-cells", solution, "SOLVE STEP"});
    EXPECT_EQ(run.status, 0) << run.err;

    // Without the brick the cells differ, so this comparison must fail.
    run = Run({"--room", task, "--expect-cells", solution, "STEP"});
    EXPECT_EQ(run.status, 1);
}

TEST_F(RumRooms, EachKindIsToldByItsContentsWhateverItsName) {
    const QString rumAsRrm = Write("old.rrm", Corridor({kFree, kWall}));
    const QString rrmAsRum = Write("new.rum",
                                   "[ROOM]\r\nFileVersion=1\r\nWidth=2\r\nDepth=1\r\nHeight=10\r\n"
                                   "YLine0=0,0,0,0,1,0,0,0\r\n");
    const QString rumAsText = Write("old.txt", Corridor({kFree, kWall}));
    // One result for all three shows that the name does not decide how a room is read.
    for (const QString& room : {rumAsRrm, rrmAsRum, rumAsText}) {
        const Finished run = Run({"--room", room, "STEP"});
        EXPECT_EQ(run.status, 0) << room.toStdString() << ": " << run.err;
        EXPECT_EQ(run.out, "counter=1 x=1 y=1 direction=0\n") << room.toStdString();
    }
}

TEST_F(RumRooms, ARefusedRumRoomSaysWhyAsTheWindowDoes) {
    struct Case {
        const char* name;
        std::string bytes;
        int message;
    };
    // A two-cell room takes 12 bytes, so the first has one too many; the second is 21 cells wide
    // and the third has height 0.
    const std::vector<Case> cases = {
        {"long.rum", Corridor({kFree, kWall}) + "x", 154},
        {"wide.rum", Corridor(std::vector<std::string>(21, kFree)), 176},
        {"low.rum", Word(0) + Word(1) + Word(1) + kFree, 176},
    };
    for (const Case& c : cases) {
        const QString path = Write(c.name, c.bytes);
        // Each option reads a room file, so each must refuse it alike, before the command prints a
        // result.
        for (const char* option : {"--room", "--expect", "--expect-cells"}) {
            const Finished run = Run({option, path, "STEP"});
            EXPECT_EQ(run.status, 4) << c.name << " " << option;
            EXPECT_EQ(run.out, "") << c.name << " " << option;
            const std::string wanted = QFile::encodeName(path).toStdString() + ": " +
                                       resources().String(c.message).toStdString();
            EXPECT_NE(run.err.find(wanted), std::string::npos) << c.name << ": " << run.err;
        }
    }
}

}  // namespace
