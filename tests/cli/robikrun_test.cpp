/*
 * Checks RobikRun from the outside: a child process gets arguments, and its exit status, standard
 * output and standard error are compared with what is wanted. Most cases are rows of one
 * parameterised suite, each run with a fresh temporary folder, and share the placeholder
 * replacement in RunRobikRun. Separate tests cover what a row cannot express, such as saved files,
 * pictures, pipes, a full disk and folder permissions. The last two work inside the test process,
 * on the run thread and on the option parser.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/appsettings.h"
#include "base/filereader.h"
#include "base/filewriter.h"
#include "base/profile.h"
#include "base/resources.h"
#include "cli/options.h"
#include "run/runthread.h"
#include "tests/childprocess.h"
#include "tests/cli/robikrunprocess.h"
#include "tests/lang/sanitizers.h"
#include "world/graphics.h"

namespace {

const std::string kData = std::string(ROBIK_TEST_DATA_DIR) + "/cli";
const std::string kDist = ROBIK_DIST_DIR;

// Runs the RobikRun of the program folder; "{data}", "{tmp}" and "{dist}" in an argument stand
// for the fixtures, a fresh folder and the program folder. With a fileSizeLimit RobikRun's files
// cannot grow beyond it, as on a full disk; asOrdinaryUser keeps root from passing permissions.
Finished RunRobikRun(std::vector<std::string> arguments, const std::string& tmp,
                     const std::string& workingDir = {}, rlim_t fileSizeLimit = 0,
                     bool asOrdinaryUser = false) {
    // Placeholders are replaced anywhere in an argument, so "--expect-cells={data}/checked.rrm"
    // works as well as a path of its own.
    for (std::string& argument : arguments) {
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"{data}", kData},
                                         {"{tmp}", tmp},
                                         {"{dist}", kDist}}) {
            // The search starts again from the front after each replacement, so it ends only if
            // the value does not contain its own placeholder.
            for (auto at = argument.find(key); at != std::string::npos; at = argument.find(key)) {
                argument.replace(at, key.size(), value);
            }
        }
    }
    // A fileSizeLimit of 0 sets no limit: the tests that save rooms and pictures successfully rely
    // on this default.
    return RunProcess(
        kRobikRunPath, arguments,
        ChildSetup{QString::fromStdString(workingDir), fileSizeLimit, asOrdinaryUser});
}

struct CliCase {
    const char* name;
    std::vector<std::string> arguments;
    // The rows expect 0 for a completed run, 1 for a room that differs from the expected one, 2
    // for an error in the command text, program or language file, 3 for a stop by --max-steps, and
    // 4 for refused options and for files that cannot be read or written.
    int status;
    const char* out;  // the whole standard output; null: not looked at
    const char* err;  // a line standard error must hold; null: it stays empty
};

class RobikRun : public ::testing::TestWithParam<CliCase> {};

TEST_P(RobikRun, PrintsTheResultAndEndsWithItsStatus) {
    const CliCase& c = GetParam();
    QTemporaryDir tmp;
    const Finished finished = RunRobikRun(c.arguments, tmp.path().toStdString());
    EXPECT_EQ(finished.status, c.status) << finished.err;
    if (c.out != nullptr) {
        EXPECT_EQ(finished.out, c.out);
    }
    // A null err is a strict demand: a single stray warning on standard error fails the row.
    if (c.err == nullptr) {
        EXPECT_EQ(finished.err, "");
    } else {
        // Messages name the fixture by its full path, so the wanted text needs the same
        // replacement as the arguments. Only "{data}" is known here; a row that writes to "{tmp}"
        // gives just the end of the path, as "out.rrm: ".
        std::string wanted = c.err;
        for (auto at = wanted.find("{data}"); at != std::string::npos; at = wanted.find("{data}")) {
            // 6 is the length of "{data}".
            wanted.replace(at, 6, kData);
        }
        // The wanted text may stand anywhere in standard error, so a row can give only the part
        // that matters to it.
        EXPECT_NE(finished.err.find(wanted), std::string::npos) << finished.err;
    }
}

// The default room starts Robik at 1,1 facing direction 0. LEFT lowers the direction by one and
// wraps around, so three of them go 0, 3, 2, 1. The counter counts operations, not moves: in "LEFT
// STEP" Robik faces -y at the edge, stays at 1,1 and still ends with counter=2. Conditions are not
// counted, so the loop in the corridor gives 2 for two steps from x=1 to x=3. The stairs rows
// differ only in --climb: the default ends at x=2, a climb of 2 reaches x=3.
INSTANTIATE_TEST_SUITE_P(
    Runs, RobikRun,
    ::testing::Values(
        CliCase{"repeat_on_the_default_room",
                {"REPEAT 3 TIMES STEP *REPEAT"},
                0,
                "counter=3 x=4 y=1 direction=0\n",
                nullptr},
        CliCase{"empty_command_text", {""}, 0, "counter=0 x=1 y=1 direction=0\n", nullptr},
        CliCase{
            "turning_counts", {"LEFT LEFT LEFT"}, 0, "counter=3 x=1 y=1 direction=1\n", nullptr},
        CliCase{"step_blocked_by_the_edge",
                {"LEFT STEP"},
                0,
                "counter=2 x=1 y=1 direction=3\n",
                nullptr},
        CliCase{"program_commands",
                {"--program", "{data}/magyar.rpr", "--language", "{dist}/Languages/Magyar.rld",
                 "n\xC3\xA9gyzet"},
                0,
                "counter=8 x=1 y=1 direction=0\n",
                nullptr},
        CliCase{"options_with_equals_sign",
                {"--max-steps=1", "--climb=3", "STEP"},
                0,
                "counter=1 x=2 y=1 direction=0\n",
                nullptr},
        CliCase{"room_with_a_wall",
                {"--room", "{data}/corridor.rrm", "WHILE ISNOT WALL DO STEP *WHILE"},
                0,
                "counter=2 x=3 y=1 direction=0\n",
                nullptr},
        CliCase{"room_sizes_taken_without_a_question",
                {"--room", "{data}/wide.rrm", "STEP"},
                0,
                "counter=1 x=9 y=5 direction=2\n",
                nullptr},
        CliCase{"climb_one_brick",
                {"--room", "{data}/stairs.rrm", "STEP STEP"},
                0,
                "counter=2 x=2 y=1 direction=0\n",
                nullptr},
        CliCase{"climb_two_bricks",
                {"--climb", "2", "--room", "{data}/stairs.rrm", "STEP STEP"},
                0,
                "counter=2 x=3 y=1 direction=0\n",
                nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit stops a run only when one more operation is due: five steps with --max-steps 5 end
// with 0, and conditions still run afterwards. Marks use up the limit but not the counter: with
// 100, CHECK and 99 LEFTs give counter=99, and 99 left turns equal three, so direction 0 becomes
// 1. "CHECK PUT STEP" ends at 2,1 as expected but with its brick on 2,1, so a cell is reported;
// "CHECK PUT" stays at 1,1, which only --expect minds. Refused input leaves standard output empty,
// while a failed save comes after the printed result.
INSTANTIATE_TEST_SUITE_P(
    Statuses, RobikRun,
    ::testing::Values(
        CliCase{"help", {"--help"}, 0, nullptr, nullptr},
        CliCase{"error_in_the_command_text",
                {"STEP foo"},
                2,
                "counter=1 x=2 y=1 direction=0\n",
                "<command>:1:6: error -3: Ez a parancs nincs defini\xC3\xA1lva!\n"},
        CliCase{"error_at_the_end_of_blanks", {"   "}, 2, nullptr, "<command>:1:4: error -3:"},
        CliCase{"error_in_the_program",
                {"--program", "{data}/broken.rpr", "go"},
                2,
                "counter=2 x=2 y=1 direction=3\n",
                "{data}/broken.rpr:3:8: error -3: Ez a parancs nincs defini\xC3\xA1lva!\n"},
        CliCase{"missing_word_names_the_spellings",
                {"--language", "{dist}/Languages/Magyar.rld", "HA FAL AKKOR BALRA *HA"},
                2,
                "counter=0 x=1 y=1 direction=0\n",
                "<command>:1:4: error -6: Hi\xC3\xA1nyz\xC3\xB3 sz\xC3\xB3! Itt egy \"VAN\" vagy "
                "egy \"NINCS\" hi\xC3\xA1nyzik!\n"},
        // The clash lies in the language file, not at the start of the command text.
        CliCase{"clashing_spellings_stop_before_the_first_word",
                {"--language", "{data}/clash.rld", "LEFT"},
                2,
                "counter=0 x=1 y=1 direction=0\n",
                "{data}/clash.rld: error -4: T\xC3\xB6"
                "bbsz\xC3\xB6r\xC3\xB6sen defini\xC3\xA1lt "
                "n\xC3\xA9v!\n"},
        CliCase{"duplicate_user_name_keeps_its_place",
                {"--program", "{data}/twice.rpr", "go"},
                2,
                "counter=0 x=1 y=1 direction=0\n",
                "{data}/twice.rpr:2:14: error -4: "},
        CliCase{"stopped_by_max_steps",
                {"--max-steps", "2", "REPEAT 5 STEP *REPEAT"},
                3,
                "counter=2 x=3 y=1 direction=0\n",
                nullptr},
        CliCase{"max_steps_in_one_straight_sequence",
                {"--max-steps", "1", "STEP STEP STEP"},
                3,
                "counter=1 x=2 y=1 direction=0\n",
                nullptr},
        CliCase{"max_steps_exactly_reached",
                {"--max-steps", "3", "STEP STEP STEP"},
                0,
                "counter=3 x=4 y=1 direction=0\n",
                nullptr},
        CliCase{"max_steps_exactly_reached_in_a_loop",
                {"--max-steps", "5", "REPEAT 5 STEP *REPEAT"},
                0,
                "counter=5 x=6 y=1 direction=0\n",
                nullptr},
        CliCase{"conditions_after_the_last_allowed_step",
                {"--max-steps", "1", "STEP IF IS FREE THEN *IF WALL"},
                0,
                "counter=1 x=2 y=1 direction=0\n",
                nullptr},
        CliCase{"max_steps_zero_allows_conditions",
                {"--max-steps", "0", "WHILE IS WALL DO *WHILE"},
                0,
                "counter=0 x=1 y=1 direction=0\n",
                nullptr},
        CliCase{"max_steps_zero_refuses_the_first_operation",
                {"--max-steps", "0", "LEFT"},
                3,
                "counter=0 x=1 y=1 direction=0\n",
                nullptr},
        CliCase{"max_steps_not_reached",
                {"--max-steps", "10", "REPEAT 5 STEP *REPEAT"},
                0,
                "counter=5 x=6 y=1 direction=0\n",
                nullptr},
        // A mark is an operation for the limit but not for the counter.
        CliCase{"max_steps_count_marks_too",
                {"--max-steps", "100", "CHECK WHILE IS MARK DO LEFT *WHILE"},
                3,
                "counter=99 x=1 y=1 direction=1\n",
                nullptr},
        CliCase{"max_steps_counter_leaves_out_marks",
                {"--max-steps", "3", "CHECK STEP STEP STEP"},
                3,
                "counter=2 x=3 y=1 direction=0\n",
                nullptr},
        // Nothing beyond the limit reaches the room: the mark and the brick stay away.
        CliCase{"max_steps_leaves_the_room_untouched",
                {"--max-steps", "1", "--expect", "{data}/stepped.rrm", "STEP CHECK PUT"},
                3,
                "counter=1 x=2 y=1 direction=0\n",
                nullptr},
        CliCase{"max_steps_keeps_no_error_after_the_stop",
                {"--max-steps", "1", "STEP STEP foo"},
                3,
                "counter=1 x=2 y=1 direction=0\n",
                nullptr},
        CliCase{"error_before_the_limit_is_reported",
                {"--max-steps", "1", "STEP foo STEP"},
                2,
                "counter=1 x=2 y=1 direction=0\n",
                "<command>:1:6: error -3:"},
        CliCase{"room_matches",
                {"--expect", "{data}/checked.rrm", "CHECK STEP PUT"},
                0,
                "counter=2 x=2 y=1 direction=0\n",
                nullptr},
        CliCase{"room_differs",
                {"--expect", "{data}/checked.rrm", "CHECK PUT STEP"},
                1,
                "counter=2 x=2 y=1 direction=0\n",
                "{data}/checked.rrm: mező 2,1: fal 0 tégla 1 jel 0, várt fal 0 tégla 0 jel 0\n"},
        CliCase{"room_differs_in_position",
                {"--expect", "{data}/checked.rrm", "CHECK PUT"},
                1,
                nullptr,
                "{data}/checked.rrm: hely 1,1, várt 2,1\n"},
        CliCase{"room_differs_in_size",
                {"--expect", "{data}/wide.rrm", "STEP"},
                1,
                nullptr,
                "{data}/wide.rrm: méret 8 x 8 x 10, várt 10 x 5 x 10\n"},
        CliCase{"cells_match_wherever_robik_ends",
                {"--expect-cells", "{data}/checked.rrm", "CHECK STEP PUT RIGHT STEP"},
                0,
                "counter=4 x=2 y=2 direction=1\n",
                nullptr},
        CliCase{"cells_differ",
                {"--expect-cells", "{data}/checked.rrm", "CHECK PUT STEP"},
                1,
                "counter=2 x=2 y=1 direction=0\n",
                "{data}/checked.rrm: mező 2,1: fal 0 tégla 1 jel 0, várt fal 0 tégla 0 jel 0\n"},
        CliCase{"cells_differ_in_size",
                {"--expect-cells", "{data}/wide.rrm", "STEP"},
                1,
                nullptr,
                "{data}/wide.rrm: méret 8 x 8 x 10, várt 10 x 5 x 10\n"},
        CliCase{
            "cells_match_but_the_place_differs",
            {"--expect", "{data}/checked.rrm", "--expect-cells", "{data}/checked.rrm", "CHECK PUT"},
            1,
            nullptr,
            "{data}/checked.rrm: hely 1,1, várt 2,1\n"},
        CliCase{"room_matches_but_the_cells_differ",
                {"--expect", "{data}/checked.rrm", "--expect-cells", "{data}/wide.rrm",
                 "CHECK STEP PUT"},
                1,
                nullptr,
                "{data}/wide.rrm: méret 8 x 8 x 10, várt 10 x 5 x 10\n"},
        CliCase{"both_comparisons_match",
                {"--expect", "{data}/checked.rrm", "--expect-cells={data}/checked.rrm",
                 "CHECK STEP PUT"},
                0,
                nullptr,
                nullptr},
        CliCase{"expect_cells_file_refused",
                {"--expect-cells", "{data}/noversion.rrm", "STEP"},
                4,
                "",
                "noversion.rrm: Ez a f\xC3\xA1jl"},
        CliCase{"run_error_outranks_a_difference",
                {"--expect", "{data}/checked.rrm", "CHECK STEP foo"},
                2,
                nullptr,
                "error -3"},
        CliCase{"room_file_refused",
                {"--room", "{data}/noversion.rrm", "STEP"},
                4,
                "",
                "noversion.rrm: Ez a f\xC3\xA1jl vagy nem Robik szoba f\xC3\xA1jl"},
        CliCase{"room_file_missing",
                {"--room", "{data}/none.rrm", "STEP"},
                4,
                "",
                "none.rrm: Nincs ilyen f\xC3\xA1jl vagy mappa. A rendszer \xC3\xBCzenete: No such "
                "file or directory"},
        CliCase{"expect_file_refused",
                {"--expect", "{data}/noversion.rrm", "STEP"},
                4,
                "",
                "noversion.rrm: Ez a f\xC3\xA1jl"},
        CliCase{"program_file_missing",
                {"--program", "{data}/none.rpr", "STEP"},
                4,
                "",
                "none.rpr: Nincs ilyen f\xC3\xA1jl vagy mappa. A rendszer \xC3\xBCzenete: No such "
                "file or directory"},
        CliCase{"language_file_missing",
                {"--language", "{data}/none.rld", "STEP"},
                4,
                "",
                "none.rld: "},
        CliCase{"room_cannot_be_saved",
                {"--save-room", "{tmp}/no/such/folder/out.rrm", "STEP"},
                4,
                "counter=1 x=2 y=1 direction=0\n",
                "out.rrm: Nincs ilyen f\xC3\xA1jl vagy mappa. A rendszer \xC3\xBCzenete: No such "
                "file or directory"},
        CliCase{"no_command_text",
                {"--room", "{data}/corridor.rrm"},
                4,
                "",
                "nincs megadva parancssor"},
        CliCase{"two_command_texts", {"STEP", "LEFT"}, 4, "", "egynél több parancssor"},
        CliCase{"unknown_option", {"--speed", "3", "STEP"}, 4, "", "ismeretlen kapcsoló: --speed"},
        CliCase{"option_without_value",
                {"STEP", "--room"},
                4,
                "",
                "a(z) --room kapcsolóhoz érték kell"},
        CliCase{"climb_too_small", {"--climb", "0", "STEP"}, 4, "", "a --climb értéke"},
        CliCase{"climb_too_large", {"--climb", "21", "STEP"}, 4, "", "a --climb értéke"},
        CliCase{"climb_not_a_number", {"--climb", "2x", "STEP"}, 4, "", "a --climb értéke"},
        CliCase{
            "max_steps_negative", {"--max-steps", "-1", "STEP"}, 4, "", "a --max-steps értéke"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the parts a user needs to read results are searched for, so the rest of the help may change
// without breaking this test.
TEST(RobikRunHelp, ExplainsTheDirectionsAndTheComparisons) {
    QTemporaryDir tmp;
    const Finished finished = RunRobikRun({"--help"}, tmp.path().toStdString());
    ASSERT_EQ(finished.status, 0);
    for (const char* part : {"0 +x felé, 1 +y felé, 2 -x felé, 3 -y felé", "--expect-cells FÁJL",
                             "mindkettőnek meg kell", "--task FÁJL"}) {
        EXPECT_NE(finished.out.find(part), std::string::npos) << part;
    }
}

// One encoding for the program, the keywords and the command text; positions as the file is
// stored, whatever its line ends and byte-order mark.
INSTANTIATE_TEST_SUITE_P(
    Encodings, RobikRun,
    ::testing::Values(CliCase{"win1250_program_with_the_shipped_language",
                              {"--program", "{data}/magyar-1250.rpr", "--language",
                               "{dist}/Languages/Magyar.rld", "ugr\xC3\xA1s"},
                              0,
                              "counter=2 x=3 y=1 direction=0\n",
                              nullptr},
                      CliCase{"utf8_program_with_a_win1250_language",
                              {"--program", "{data}/magyar.rpr", "--language",
                               "{data}/magyar-1250.rld", "n\xC3\xA9gyzet"},
                              0,
                              "counter=8 x=1 y=1 direction=0\n",
                              nullptr},
                      CliCase{"win1250_language_without_a_program",
                              {"--language", "{data}/magyar-1250.rld", "L\xC3\x89PJ"},
                              0,
                              "counter=1 x=2 y=1 direction=0\n",
                              nullptr},
                      CliCase{"byte_order_mark_before_the_first_definition",
                              {"--program", "{data}/bom.rpr", "go"},
                              2,
                              "counter=0 x=1 y=1 direction=0\n",
                              "{data}/bom.rpr:1:20: error -3:"},
                      CliCase{"lone_carriage_returns_end_lines",
                              {"--program", "{data}/mac.rpr", "go"},
                              2,
                              "counter=1 x=2 y=1 direction=0\n",
                              "{data}/mac.rpr:3:8: error -3:"}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes a room through a whole round: read by relative name, changed by a run, saved, inspected as
// a profile file and read again by RobikRun.
TEST(RobikRunFiles, RunsFromTheProgramFolderAndSavesTheRoom) {
    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString();
    ASSERT_TRUE(WriteFileBytes(tmp.filePath("r.rrm"),
                               *ReadFileBytes(QString::fromStdString(kData + "/corridor.rrm"))));
    // The procedure is never called: the program file has to be read without changing the result.
    // Its line ends with a carriage return and a line feed.
    ASSERT_TRUE(WriteFileBytes(tmp.filePath("p.rpr"), "PROCEDURE unused BEGIN LEFT END\r\n"));
    // The second dir is the working folder, against which r.rrm, p.rpr and out.rrm have to be
    // found. An option may also follow the command text, as --save-room does here.
    const Finished finished = RunRobikRun({"--room", "r.rrm", "--program", "p.rpr",
                                           "REPEAT 3 TIMES STEP *REPEAT", "--save-room", "out.rrm"},
                                          dir, dir);
    EXPECT_EQ(finished.status, 0) << finished.err;
    // The corridor lets Robik go from x=1 to x=3 only. The third STEP is blocked but counted,
    // hence counter=3 with x=3.
    EXPECT_EQ(finished.out, "counter=3 x=3 y=1 direction=0\n");
    const auto saved = ProfileFile::Read(tmp.filePath("out.rrm"));
    ASSERT_TRUE(saved);
    // The default of 0 differs from the wanted number here and in the next check, so a missing key
    // cannot pass for a right value.
    EXPECT_EQ(saved->GetInt("ROOM", "Width", 0), 5);
    // The file counts positions from 0 and the printed result from 1, so x=3 is saved as 2.
    EXPECT_EQ(saved->GetInt("ROOM", "RobikPosX", 0), 2);
    // Five fields share 20 values, which makes four for each. The 1 is at index 12, and 12 / 4 = 3
    // is the field at x=4, where the third STEP was blocked.
    EXPECT_EQ(saved->GetString("ROOM", "YLine0", "", 4096),
              "0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0");
    // The saved room is a room file RobikRun reads back to the same room.
    const Finished again = RunRobikRun({"--room", "out.rrm", "--expect", "out.rrm", ""}, dir, dir);
    // The empty command text changes nothing, so comparing the room with the file it was read from
    // must find no difference.
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "counter=0 x=3 y=1 direction=0\n");
}

TEST(RobikRunFiles, PictureHasTheSceneSizeAndShowsTheRoomAfterTheRun) {
    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString();
    // An empty command text still writes a picture, which shows the default room before anything
    // is done.
    ASSERT_EQ(RunRobikRun({"--picture", "{tmp}/before.png", ""}, dir).status, 0);
    ASSERT_EQ(RunRobikRun({"--picture", "{tmp}/after.png", "PUT STEP"}, dir).status, 0);
    const QImage before(QString::fromStdString(dir + "/before.png"));
    const QImage after(QString::fromStdString(dir + "/after.png"));
    // A file that is missing or is no image gives a null QImage, which would make the comparisons
    // below meaningless.
    ASSERT_FALSE(before.isNull());
    // The size is worked out in this process, so settings left behind by an earlier test must not
    // reach the scene.
    appSettings() = AppSettings{};
    CGraphics scene{appSettings()};
    ASSERT_EQ(scene.Init(), 0);
    EXPECT_EQ(before.size(), QSize(scene.GetSceneWidth(), scene.GetSceneHeight()));
    // This also catches an unreadable second picture, because a null image has the size 0 x 0.
    EXPECT_EQ(after.size(), before.size());
    // Images are compared by their pixels. The brick and the step have to show, or the picture was
    // taken before the run.
    EXPECT_NE(after, before);
}

// Neither a pipe nor an endless device is waited on or read without end: both are refused with
// status 4, and a pipe given to write to stays a pipe.
TEST(RobikRunFiles, RefusesWhatIsNoRegularFile) {
    QTemporaryDir tmp;
    const std::string pipe = tmp.filePath("pipe").toStdString();
    // The owner may read and write the pipe, so missing permissions cannot be the reason for the
    // refusal.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string notRead = resources().String(kNotRegularFileText).toStdString();
    // No process opens the other end of the pipe, so an ordinary open for reading would block and
    // hang the test, while /dev/zero never comes to an end.
    for (const char* option : {"--program", "--language", "--room", "--expect"}) {
        for (const std::string& path : {pipe, std::string("/dev/zero")}) {
            const Finished finished = RunRobikRun({option, path, "STEP"}, tmp.path().toStdString());
            EXPECT_EQ(finished.status, 4) << option << ' ' << path;
            EXPECT_NE(finished.err.find(path + ": " + notRead), std::string::npos) << finished.err;
        }
    }
    // Targets have a message of their own, different from the one for files that are read.
    const std::string notWritten = resources().String(kNotRegularTargetText).toStdString();
    for (const char* option : {"--save-room", "--picture"}) {
        const Finished finished = RunRobikRun({option, pipe, "STEP"}, tmp.path().toStdString());
        EXPECT_EQ(finished.status, 4) << option;
        EXPECT_NE(finished.err.find(pipe + ": " + notWritten), std::string::npos) << finished.err;
        struct stat info {};
        // Saving by renaming a new file over the target would leave a regular file under this
        // name, which the status alone would not show.
        ASSERT_EQ(stat(pipe.c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
    }
}

TEST(RobikRunFiles, RefusesAProgramLargerThanAnyRealOne) {
    QTemporaryDir tmp;
    QFile big(tmp.filePath("big.rpr"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the limit is enough. The file is only lengthened, so the test does not have to
    // write 16 MiB of content.
    ASSERT_TRUE(big.resize(kLargestReadFile + 1));
    big.close();
    const Finished finished =
        RunRobikRun({"--program", big.fileName().toStdString(), "STEP"}, tmp.path().toStdString());
    EXPECT_EQ(finished.status, 4);
    // The message has to name the limit, so this text must change together with kLargestReadFile.
    EXPECT_NE(finished.err.find("16 MiB"), std::string::npos) << finished.err;
}

// A full disk: the save and the picture fail with status 4, and the old files keep their bytes.
TEST(RobikRunFiles, AFullDiskKeepsTheOldFilesAndEndsWithStatus4) {
    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString();
    // The old content is shorter than the limit of 256 bytes set below, so it can be written in
    // full and any loss comes from the failed run.
    const std::string old(100, 'o');
    struct Target {
        const char* option;
        const char* name;
        QString says;  // the start of the message after the file's name
    };
    for (const Target& target : {Target{"--save-room", "keep.rrm", resources().String(152)},
                                 Target{"--picture", "keep.png", QString()}}) {
        const QString path = tmp.filePath(target.name);
        ASSERT_TRUE(WriteFileBytes(path, old));
        // With at most 256 bytes for a file, neither the room nor the picture fits. The target is
        // a relative name, so dir is the working folder too and the message starts with the bare
        // file name.
        const Finished finished = RunRobikRun({target.option, target.name, "STEP"}, dir, dir, 256);
        EXPECT_EQ(finished.status, 4) << target.option << ": " << finished.err;
        // Writing comes after the run, so the result is printed although the status is 4.
        EXPECT_EQ(finished.out, "counter=1 x=2 y=1 direction=0\n");
        const std::string said = std::string(target.name) + ": " + target.says.toStdString();
        // A search backwards from position 0 can only match at the very start, so this asks
        // whether the message begins with the wanted text.
        EXPECT_EQ(finished.err.rfind(said, 0), 0u) << finished.err;
        // The 1 allows for the line end: at least one more character has to follow the wanted
        // start.
        EXPECT_GT(finished.err.size(), said.size() + 1) << "the platform's description follows";
        EXPECT_EQ(*ReadFileBytes(path), old) << target.option;
        // Only the old file may be left. Hidden files are counted as well, so a temporary file
        // forgotten by the failed save is noticed.
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // The next target expects a single file in the folder again.
        QFile::remove(path);
    }
}

// A learner's own file in a class folder they may not write to: saved in place.
TEST(RobikRunFiles, SavesAWritableFileInAFolderWithoutWriteAccess) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath("mine.rrm");
    ASSERT_TRUE(WriteFileBytes(path, "old"));
    // The child runs as an ordinary user in this test, so the file has to be writable for that
    // user even when the tests run as root.
    ASSERT_TRUE(HandToOrdinaryUser(path));
    const QByteArray folder = QFile::encodeName(tmp.path());
    // With mode 0555 the folder can be listed and entered, but no file can be created or renamed
    // in it. A save that needs a temporary file beside the target cannot work here.
    ASSERT_EQ(chmod(folder.constData(), 0555), 0);
    // The last argument matters when the tests run as root, since root would ignore the folder's
    // mode and the case would not be tested.
    const Finished finished = RunRobikRun({"--save-room", path.toStdString(), "STEP"},
                                          tmp.path().toStdString(), {}, 0, true);
    // Write access comes back before any check can leave the test early, because the temporary
    // folder could not delete its content without it.
    chmod(folder.constData(), 0755);
    EXPECT_EQ(finished.status, 0) << finished.err;
    const auto saved = ProfileFile::Read(path);
    ASSERT_TRUE(saved);
    // One STEP from the default place leads to x=2, which the file stores as 1.
    EXPECT_EQ(saved->GetInt("ROOM", "RobikPosX", 0), 1);
}

TEST(RunThread, SaysSoWhenNoThreadCanBeMade) {
    if (kSanitized) {
        GTEST_SKIP() << "the sanitizers' own mappings need an unlimited address space";
    }
    // Address space for a little more than the process holds now: no room for the stack. This
    // comes first, before a finished run thread leaves a stack behind for reuse.
    std::size_t pages = 0;
    // The first number in statm is the size of the process's address space in pages.
    std::ifstream("/proc/self/statm") >> pages;
    // If the file cannot be read, pages stays 0 and the limit below would have no relation to the
    // process.
    ASSERT_GT(pages, 0u);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without special rights.
    rlimit tight = saved;
    // Pages are turned into bytes and 2 MiB are added. With 50000 pages of 4096 bytes, for
    // example, this gives 204800000 + 2097152 = 206897152 bytes.
    tight.rlim_cur = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (2u << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    bool done = false;
    const bool ran = DoOnRunThread([&] { done = true; });
    // The old limit is restored before the results are checked, because reporting a failure needs
    // memory too.
    ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
    EXPECT_FALSE(ran);
    // The work must not have been done in some other way, such as on the calling thread: a false
    // result means that it did not run.
    EXPECT_FALSE(done);

    // With the old limit back the same call succeeds, so the failure above came from the address
    // space. done is read right afterwards, which relies on the call returning only when the work
    // is finished.
    EXPECT_TRUE(DoOnRunThread([&] { done = true; }));
    EXPECT_TRUE(done);
}

TEST(RunOptionsParse, KeepsTheCommandTextBytesAndTheLastValue) {
    // Both spellings of an option with a value are mixed here, and the later --room wins. After
    // "--" nothing is taken for an option, so "--STEP" becomes the command text with its dashes.
    const ParsedOptions parsed = ParseOptions({"--room", "a.rrm", "--room=b.rrm", "--", "--STEP"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->roomFile, "b.rrm");
    EXPECT_EQ(parsed.options->commandText, "--STEP");
    EXPECT_EQ(parsed.options->climb, 1);
    // No limit is something else than a limit of 0, which refuses the first operation, so an
    // option that was not given has to stay empty.
    EXPECT_FALSE(parsed.options->maxSteps);
}

}  // namespace
