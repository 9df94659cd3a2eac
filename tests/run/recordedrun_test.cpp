#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "lang/host.h"
#include "lang/interpreter.h"
#include "lang/keywords.h"
#include "lang/runtexts.h"
#include "run/recordedrun.h"
#include "run/worldrequest.h"
#include "tests/world/roomtestutil.h"

namespace {

// Carries a run's requests out on the room as the window does, recording them first; with a
// limit, the first operation beyond it stops the run unperformed, as a step limit does.
class RoomHost : public InterpreterHost {
  public:
    RoomHost(CGraphics& room, RecordedRun* run, int limit)
        : room_(room), run_(run), limit_(limit) {}

    int SendToHost(int code, const char* /*place*/) override {
        if (code < 0) {
            running_ = false;
            return 0;
        }
        if (code == kHostAskContinue) {
            return running_ ? 0 : kStopAnswer;
        }
        if (RoomOperationOf(code)) {
            if (limit_ >= 0 && operations_ >= limit_) {
                running_ = false;
                return 1;
            }
            ++operations_;
            codes.push_back(code);
            if (run_ != nullptr) {
                run_->Record(code, interpreter->Cursor(), room_);
            }
        }
        return PerformWorldRequest(room_, code).value_or(1);
    }

    const CInterpreter* interpreter = nullptr;
    std::vector<int> codes;

  private:
    CGraphics& room_;
    RecordedRun* run_;
    int limit_;
    int operations_ = 0;
    bool running_ = true;
};

void RunProgram(const std::string& program, const std::string& command, RoomHost& host) {
    const RunTexts texts = PrepareRunTexts(program, BuiltinKeywordTable());
    CInterpreter interpreter(texts.keywords);
    host.interpreter = &interpreter;
    interpreter.SetHost(&host);
    interpreter.LoadProgram(program.c_str() + texts.programStart);
    interpreter.ExecuteBlock(command.c_str(), nullptr, kBlockLow, kBlockHigh);
    host.interpreter = nullptr;
}

// 6 x 5, height 6: a brick at (2, 0), a stack of two at (4, 0), a wall block at (0, 2), a mark
// at (1, 0); Robik at (0, 0) facing +x.
void BuildRoom(CGraphics& room) {
    UseRoomSettings(6, 5, 6);
    ASSERT_EQ(room.Init(), 0);
    room.AddBrick(2, 0);
    room.AddBrick(4, 0);
    room.AddBrick(4, 0);
    room.AddWall(0, 2);
    room.SetMark(1, 0, 1);
}

struct ProgramCase {
    const char* program;
    const char* command;
};

class RecordedProgramTest : public ::testing::TestWithParam<ProgramCase> {
  protected:
    void TearDown() override { appSettings() = AppSettings{}; }
};

// The replay at each position equals the room of the same run allowed only that many operations,
// and each position's word is the keyword of its operation, in the program or the command line.
TEST_P(RecordedProgramTest, ReplayEqualsTheRunCutAfterThatManyOperations) {
    const std::string program = GetParam().program;
    const std::string command = GetParam().command;
    CGraphics room{appSettings()};
    BuildRoom(room);
    const RoomData start = TakeSnapshot(room);
    RecordedRun run;
    RoomHost recordingHost(room, &run, -1);
    run.Start(room, program, command);
    RunProgram(program, command, recordingHost);
    run.Finish();
    const std::size_t last = run.Rooms().LastPosition();
    ASSERT_EQ(last, recordingHost.codes.size());
    ASSERT_GT(last, 0u);

    const std::map<int, std::string> keywords = {
        {kHostTurnRight, "RIGHT"},   {kHostStep, "STEP"},     {kHostTurnLeft, "LEFT"},
        {kHostPutBrick, "PUT"},      {kHostTakeBrick, "GET"}, {kHostPutMark, "CHECK"},
        {kHostRemoveMark, "UNCHECK"}};
    for (std::size_t p = last + 1; p-- > 0;) {
        SCOPED_TRACE(p);
        CGraphics cut{appSettings()};
        ASSERT_EQ(cut.Init(), 0);
        ASSERT_TRUE(RestoreSnapshot(cut, start));
        RoomHost limited(cut, nullptr, static_cast<int>(p));
        RunProgram(program, command, limited);
        EXPECT_EQ(run.Rooms().StateAt(p), TakeSnapshot(cut));

        const std::optional<RecordedRun::Word> word = run.WordAt(p);
        if (p == 0) {
            EXPECT_FALSE(word.has_value());
            continue;
        }
        ASSERT_TRUE(word.has_value());
        const std::string& text = word->inProgram ? run.ProgramText() : run.CommandText();
        const std::string& keyword = keywords.at(recordingHost.codes[p - 1]);
        EXPECT_EQ(text.substr(word->offset, keyword.size() + 1), keyword + ' ');
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, RecordedProgramTest,
    ::testing::Values(
        ProgramCase{"", "REPEAT 3 TIMES STEP *REPEAT LEFT PUT CHECK "},
        ProgramCase{"PROCEDURE GO BEGIN WHILE IS FREE DO STEP *WHILE END ",
                    "GO RIGHT GO PUT GET GET "},
        ProgramCase{"PROCEDURE ZIG BEGIN RIGHT STEP LEFT STEP END ", "REPEAT 3 TIMES ZIG *REPEAT "},
        ProgramCase{"",
                    "IF IS BRICK THEN GET ELSE PUT *IF STEP IF ISNOT MARK THEN CHECK *IF "
                    "UNCHECK RIGHT STEP STEP STEP "},
        // A run error ends the run halfway: what it did is kept.
        ProgramCase{"", "STEP STEP NOWHERE STEP "}));

// Words of texts the run was not handed, and a run without operations, have no place.
TEST(RecordedRunTest, OnlyWordsOfTheRunsTextsHaveAPlace) {
    UseRoomSettings(4, 4, 5);
    CGraphics room{appSettings()};
    ASSERT_EQ(room.Init(), 0);
    RecordedRun run;
    const std::string program = "PROCEDURE A BEGIN STEP END ";
    const std::string command = "A STEP ";
    const std::string elsewhere = "STEP ";
    run.Start(room, program, command);
    EXPECT_FALSE(run.WordAt(0).has_value());
    run.Record(kHostStep, program.c_str() + 18, room);
    run.Record(kHostStep, command.c_str() + 2, room);
    run.Record(kHostStep, elsewhere.c_str(), room);
    run.Record(kHostStep, nullptr, room);
    run.Record(kHostIsFree, command.c_str(), room);  // a condition is no operation
    run.Finish();
    EXPECT_EQ(run.Rooms().LastPosition(), 4u);
    EXPECT_EQ(run.WordAt(1), (RecordedRun::Word{true, 18}));
    EXPECT_EQ(run.WordAt(2), (RecordedRun::Word{false, 2}));
    EXPECT_FALSE(run.WordAt(3).has_value());
    EXPECT_FALSE(run.WordAt(4).has_value());
    appSettings() = AppSettings{};
}

}  // namespace
