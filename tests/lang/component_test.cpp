/*
 * Tests the interpreter's services around a run: the info texts and version bytes, the record
 * stack, a run without a host, a reused command buffer, the search for the end of a structure, and
 * the messages for error codes. The interpreters are built over the built-in keywords, and where a
 * ScriptedWorld is set as host, its trace and error list show what was reported to it. The
 * structure search is reached from inside a run, through a subclass that overrides
 * ExecuteStatement. The message functions need no interpreter, only a code and a keyword table or
 * a format string.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/resources.h"
#include "lang/interpreter.h"
#include "lang/runerrors.h"
#include "tests/lang/scriptedworld.h"

namespace {

struct InfoCase {
    int index;
    // The size told to GetInfo, which may be zero or negative; the buffer behind it has 64 bytes
    // in each case.
    int bufferSize;
    int result;
    const char* text;  // nullptr: a text of its own wording, not empty
};

// What the About box and any other caller read: a text that fits is copied with its terminator
// and nothing after it, and a failed call writes nothing at all, so the caller's buffer still
// holds what it held.
TEST(Component, InfoTextsAndVersionBytes) {
    const KeywordTable keywords = BuiltinKeywordTable();
    const CInterpreter interpreter(keywords);
    // Sizes on both sides of a limit are tried. Text 1 has 10 characters, so 11 bytes are enough
    // and 10 are not. Text 3 has 7 characters but is refused below 17 bytes, although it writes
    // only 8. Indexes 5 and -1 are outside the valid 0 to 4.
    const InfoCase cases[] = {
        {0, 64, 0, nullptr},   {1, 11, 0, "22.08.2003"}, {1, 10, -1, ""},       {2, 64, 0, nullptr},
        {3, 17, 0, "1.0.1.0"}, {3, 16, -1, ""},          {3, 64, 0, "1.0.1.0"}, {4, 5, 0, ""},
        {4, 4, -1, ""},        {4, 0, -1, ""},           {1, 0, -1, ""},        {1, -1, -1, ""},
        {5, 64, -1, ""},       {-1, 64, -1, ""},
    };
    constexpr char kFill = '#';
    for (const InfoCase& c : cases) {
        char buffer[64];
        std::memset(buffer, kFill, sizeof buffer);
        EXPECT_EQ(interpreter.GetInfo(c.index, buffer, c.bufferSize), c.result) << c.index;
        // Stays 0 after a failed call, so the loop below then expects the fill in all 64 bytes.
        std::size_t written = 0;
        if (c.result == 0) {
            // The bounded length keeps the test inside the buffer even if no terminator was
            // written.
            const std::string text(buffer, ::strnlen(buffer, sizeof buffer));
            if (c.text != nullptr) {
                EXPECT_EQ(text, c.text) << c.index;
            } else {
                EXPECT_FALSE(text.empty()) << c.index;
            }
            written = text.size() + 1;
            // The code is four bytes and a terminator, whatever the bytes hold: four zeros.
            if (c.index == 4) {
                EXPECT_EQ(std::memcmp(buffer, "\0\0\0\0\0", 5), 0);
                written = 5;
            }
        }
        for (std::size_t i = written; i < sizeof buffer; ++i) {
            ASSERT_EQ(buffer[i], kFill) << "index " << c.index << ", size " << c.bufferSize
                                        << ": byte " << i << " was written";
        }
    }
    // Texts 0 and 2 fit a buffer one longer than they are, and not one of their own length.
    for (int index : {0, 2}) {
        char full[256];
        ASSERT_EQ(interpreter.GetInfo(index, full, sizeof full), 0);
        const int length = static_cast<int>(std::strlen(full));
        char exact[256];
        ASSERT_EQ(interpreter.GetInfo(index, exact, length + 1), 0) << index;
        EXPECT_STREQ(exact, full);
        char tooShort[256] = "untouched";
        EXPECT_EQ(interpreter.GetInfo(index, tooShort, length), -1) << index;
        EXPECT_STREQ(tooShort, "untouched") << index;
    }
    // A size of 64 would do for these texts, so the null buffer alone has to cause the failure.
    for (int index = 0; index <= 4; ++index) {
        EXPECT_EQ(interpreter.GetInfo(index, nullptr, 64), -1) << index;
    }
    // The first four bytes are the four numbers of text 3; the valid indexes are 0 to 7.
    const int expected[] = {1, 0, 1, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(interpreter.GetVersionByte(i), expected[i]);
    }
    EXPECT_EQ(interpreter.GetVersionByte(8), -1);
    EXPECT_EQ(interpreter.GetVersionByte(-1), -1);
}

// Each of the two calls on the empty stack returns the error and also reports it to the host,
// hence two entries in the trace. The push and the first PopInto leave none.
TEST(Component, RecordStackReportsTakingFromAnEmptyStack) {
    ScriptedWorld world;
    const KeywordTable keywords = BuiltinKeywordTable();
    CInterpreter interpreter(keywords);
    interpreter.SetHost(&world);
    CInterpreter::Record record{7, 9};
    EXPECT_EQ(interpreter.Push(record), 0);
    CInterpreter::Record out;
    EXPECT_EQ(interpreter.PopInto(out), 0);
    EXPECT_EQ(out.first, 7);
    EXPECT_EQ(out.second, 9);
    EXPECT_EQ(interpreter.Pop(), kErrorEmptyStack);
    EXPECT_EQ(interpreter.PopInto(out), kErrorEmptyStack);
    EXPECT_EQ(world.Trace(), "E-2 E-2");
}

// The loop has an empty body and ends only at a wall, so a run that went on with nobody to ask for
// a stop might never return.
TEST(Component, WithoutAHostARunStopsAtOnce) {
    const KeywordTable keywords = BuiltinKeywordTable();
    CInterpreter interpreter(keywords);
    interpreter.LoadProgram("");
    EXPECT_EQ(interpreter.ExecuteBlock("WHILE ISNOT WALL DO *WHILE", nullptr, 27, 31), kStopAnswer);
}

// The second text lies at the same address, but its *REPEAT is at offset 18 instead of 14. A
// structure end remembered by address from the first run would send the second one to the wrong
// place. LoadProgram is not called in between, so ExecuteBlock cannot leave it to that call to
// drop what belongs to the old text.
TEST(Component, ACommandBufferReusedForANewTextRunsTheNewText) {
    const KeywordTable keywords = BuiltinKeywordTable();
    ScriptedWorld world;
    CInterpreter interpreter(keywords);
    interpreter.SetHost(&world);
    interpreter.LoadProgram("");
    char buffer[64] = "REPEAT 2 STEP *REPEAT RIGHT";
    EXPECT_EQ(interpreter.ExecuteBlock(buffer, nullptr, 27, 31), 0);
    std::snprintf(buffer, sizeof buffer, "%s", "LEFT REPEAT 1 PUT *REPEAT");
    EXPECT_EQ(interpreter.ExecuteBlock(buffer, nullptr, 27, 31), 0);
    EXPECT_EQ(world.Trace(), "ask ask step ask step right ask left ask put");
}

// Asks the structure slot about the first word of the command text instead of executing it.
class StructureProbe : public CInterpreter {
  public:
    using CInterpreter::CInterpreter;
    // No case expects 1, so a probe that was never called cannot pass.
    int found = 1;
    const char* end = nullptr;
    const char* elsePosition = nullptr;
    const char* cursorAfter = nullptr;

    // Runs with the cursor still on the word that would be executed, and reads the cursor again
    // afterwards to show whether the search moved it. The stop answer ends the run here, so the
    // fields keep what the first word gave.
    int ExecuteStatement(const NameEntry&) override {
        found = FindStructureEnd(Cursor(), &end, &elsePosition);
        cursorAfter = Cursor();
        return kStopAnswer;
    }
};

TEST(Component, StructureEndsOfEveryOpeningWordAndNoneOfOthers) {
    struct Case {
        std::string text;
        int found;
        std::ptrdiff_t end;  // offsets in the text, -1 for none
        std::ptrdiff_t elsePosition;
    };
    // The end is the offset where the closing word starts: in the first text the inner END at 12
    // is skipped for the one at 16. In the second, the ELSE at 20 is chosen, not the one at 3,
    // because the last ELSE of the outer level counts. A closing word of another kind is passed
    // over, as *IF is inside WHILE. STEP is a keyword but opens nothing, so it gives the undefined
    // word error.
    const std::vector<Case> cases = {
        {"BEGIN BEGIN END END", 0, 16, -1},
        {"IF ELSE IF ELSE *IF ELSE *IF", 0, 25, 20},
        {"WHILE *IF *WHILE", 0, 10, -1},
        {"REPEAT 2 REPEAT *REPEAT", kErrorNoStructureEnd, -1, -1},
        {"STEP END", kErrorUndefinedWord, -1, -1},
    };
    const KeywordTable keywords = BuiltinKeywordTable();
    for (const Case& c : cases) {
        ScriptedWorld world;
        StructureProbe probe(keywords);
        probe.SetHost(&world);
        probe.LoadProgram("");
        probe.ExecuteBlock(c.text.c_str(), nullptr, kBlockLow, kBlockHigh);
        EXPECT_EQ(probe.found, c.found) << c.text;
        EXPECT_EQ(probe.cursorAfter, c.text.c_str()) << "the cursor is put back: " << c.text;
        if (c.found == 0) {
            EXPECT_EQ(probe.end, c.text.c_str() + c.end) << c.text;
            EXPECT_EQ(probe.elsePosition,
                      c.elsePosition < 0 ? nullptr : c.text.c_str() + c.elsePosition)
                << c.text;
        } else {
            // Has to hold before the first error is read, as the list could be empty.
            ASSERT_EQ(world.errors.size(), 1u) << c.text;
            EXPECT_EQ(world.errors[0].second, c.text.c_str())
                << "reported on the opening word: " << c.text;
        }
    }
}

TEST(RunErrors, MessagesComeFromTheirStrings) {
    // Code -n takes entry n - 1. The ids do not follow the codes in step: -5 has 139, and -6 goes
    // on with 135.
    const int expected[] = {131, 132, 133, 134, 139, 135, 136, 137, 138};
    for (int code = -1; code >= -9; --code) {
        EXPECT_EQ(RunErrorStringId(code), expected[-code - 1]) << code;
    }
    // Zero and the stop answer are not errors, so they have no string and an empty message.
    EXPECT_EQ(RunErrorStringId(0), 0);
    EXPECT_EQ(RunErrorStringId(kStopAnswer), 0);
    EXPECT_TRUE(RunErrorMessage(kStopAnswer, BuiltinKeywordTable()).isEmpty());
    EXPECT_EQ(RunErrorMessage(kErrorUndefinedWord, BuiltinKeywordTable()), resources().String(133));
}

TEST(RunErrors, MissingWordNamesTheCurrentSpellings) {
    EXPECT_EQ(RunErrorMessage(kErrorMissingIs, BuiltinKeywordTable()),
              QString::fromUtf8("Hiányzó szó! Itt egy \"IS\" vagy egy \"ISNOT\" hiányzik!"));
    // The words in the message come from the table passed in, so a changed spelling shows up in
    // it.
    KeywordTable hungarian = BuiltinKeywordTable();
    hungarian[kIs] = "VAN";
    hungarian[kIsNot] = "NINCS";
    EXPECT_TRUE(RunErrorMessage(kErrorMissingIs, hungarian).contains("\"VAN\" vagy egy \"NINCS\""));
}

// Only two values are given, so the third "%s" stays. "%%" shrinks to one percent sign, while "%d"
// and the single "%" at the end are kept as they are.
TEST(RunErrors, FormatFillsTwoPlaceholdersAndLeavesOtherPercentSignsAlone) {
    EXPECT_EQ(FormatRunErrorString("%s-%s-%s %d 100%% %", "a", "b"), "a-b-%s %d 100% %");
}

}  // namespace
