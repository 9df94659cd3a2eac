#pragma once

#include <QKeyCombination>
#include <array>
#include <optional>

// The main window's command numbers.
namespace command {
inline constexpr int kDoIt = 1000;
inline constexpr int kLoadRoom = 32786;
inline constexpr int kSaveRoom = 32788;
inline constexpr int kLoadProgram = 32789;
inline constexpr int kSaveProgram = 32790;
inline constexpr int kSaveProgramAs = 32791;
inline constexpr int kNewProgram = 32792;
inline constexpr int kEditProgram = 32793;
inline constexpr int kAbout = 32795;
inline constexpr int kSettings = 32796;
inline constexpr int kAppendProgram = 32797;
inline constexpr int kExit = 32798;
inline constexpr int kClearRoom = 32799;
inline constexpr int kDefaultSizes = 32800;
inline constexpr int kShowPositions = 32801;
inline constexpr int kResetCounter = 32802;
inline constexpr int kImport = 32805;
inline constexpr int kExport = 32806;
inline constexpr int kImportProject = 32807;
inline constexpr int kHelp = 32808;
inline constexpr int kHelpTopics = 32809;
// The learner's commands: the room before the run, the picture, the speed and the run view.
inline constexpr int kRoomBeforeRun = 32900;
inline constexpr int kSavePicturePng = 32901;
inline constexpr int kSavePictureSvg = 32902;
inline constexpr int kPrintPicture = 32903;
inline constexpr int kSpeedInstant = 32910;
inline constexpr int kSpeedFast = 32911;
inline constexpr int kSpeedMedium = 32912;
inline constexpr int kSpeedSlow = 32913;
inline constexpr int kSpeedStep = 32914;
inline constexpr int kRunView = 32915;
inline constexpr int kOpenTask = 32950;
inline constexpr int kCheckTask = 32951;
// The teacher's: a task made from the room and the loaded solution, and its card printed.
inline constexpr int kMakeTask = 32990;
inline constexpr int kPrintTaskCard = 32991;
// The whole room in words, for a learner who cannot see the picture.
inline constexpr int kTellRoom = 32940;
// The replay of the last run on its timeline, and the trail of the cells Robik walked over.
inline constexpr int kReplayBack = 32960;
inline constexpr int kReplayForward = 32961;
inline constexpr int kReplayToStart = 32962;
inline constexpr int kReplayToEnd = 32963;
inline constexpr int kReplayKeep = 32964;
inline constexpr int kReplayLeave = 32965;
inline constexpr int kShowTrail = 32966;
// Help while writing: the program's keywords in another language, and direct moves recorded as
// commands into the command line.
inline constexpr int kTranslateKeywords = 32980;
inline constexpr int kRecording = 32981;
// The room view: the room fitted to the window, the view turned, the floor grid.
inline constexpr int kFitRoom = 32970;
inline constexpr int kTurnViewLeft = 32971;
inline constexpr int kTurnViewRight = 32972;
inline constexpr int kFloorGrid = 32973;
}  // namespace command

// One command of the main window, as every way of reaching it sees it.
struct CommandInfo {
    int id = 0;
    // The run reads the program text, the command text and the keyword table in place, and the
    // room belongs to the run: only commands that touch none of them may run meanwhile.
    bool duringRun = false;
    // Its handler is still to come: menu items, toolbar button, context items and keys are grey.
    bool pending = false;
    // The letter of its ">" line on the command line; 0 for none.
    char shortcut = 0;
    // Its picture in the toolbar strip, in button order; -1 for no button.
    int toolbarImage = -1;
    // The button's tooltip string.
    int toolTip = 0;
    // A separator goes before the button.
    bool groupStart = false;
    // Its window-wide key beside those of the accelerator resource (Qt's combined key and
    // modifiers); 0 for none. It works while the menu bar is grey, so a run can be followed.
    int key = 0;
};

inline constexpr std::array<CommandInfo, 49> kCommands{{
    {.id = command::kDoIt, .duringRun = true},
    {.id = command::kNewProgram, .shortcut = 'd', .toolbarImage = 0, .toolTip = 145},
    {.id = command::kLoadProgram, .shortcut = 'o', .toolbarImage = 1, .toolTip = 146},
    {.id = command::kSaveProgram, .shortcut = 's', .toolbarImage = 2, .toolTip = 147},
    {.id = command::kEditProgram,
     .shortcut = 'e',
     .toolbarImage = 3,
     .toolTip = 148,
     .groupStart = true},
    {.id = command::kClearRoom,
     .shortcut = 'c',
     .toolbarImage = 4,
     .toolTip = 158,
     .groupStart = true},
    {.id = command::kLoadRoom, .toolbarImage = 5, .toolTip = 159},
    {.id = command::kSaveRoom, .toolbarImage = 6, .toolTip = 160},
    {.id = command::kDefaultSizes, .toolbarImage = 7, .toolTip = 161, .groupStart = true},
    {.id = command::kAbout,
     .duringRun = true,
     .toolbarImage = 8,
     .toolTip = 149,
     .groupStart = true},
    {.id = command::kSaveProgramAs, .shortcut = 'a'},
    {.id = command::kAppendProgram},
    {.id = command::kExit, .duringRun = true},
    {.id = command::kShowPositions, .duringRun = true},
    {.id = command::kResetCounter, .duringRun = true},
    {.id = command::kSettings},
    {.id = command::kImport},
    {.id = command::kExport},
    {.id = command::kImportProject},
    {.id = command::kHelp, .duringRun = true, .key = Qt::Key_F1},
    {.id = command::kHelpTopics, .duringRun = true},
    {.id = command::kRoomBeforeRun, .key = (Qt::CTRL | Qt::Key_B).toCombined()},
    {.id = command::kSavePicturePng},
    {.id = command::kSavePictureSvg},
    {.id = command::kPrintPicture},
    // The speed may change while Robik goes: it counts from the next operation.
    {.id = command::kSpeedInstant, .duringRun = true},
    {.id = command::kSpeedFast, .duringRun = true},
    {.id = command::kSpeedMedium, .duringRun = true},
    {.id = command::kSpeedSlow, .duringRun = true},
    {.id = command::kSpeedStep, .duringRun = true, .key = Qt::Key_F7},
    {.id = command::kRunView, .duringRun = true, .key = Qt::Key_F6},
    {.id = command::kOpenTask},
    {.id = command::kCheckTask},
    {.id = command::kMakeTask},
    {.id = command::kPrintTaskCard},
    // It only reads the room, so Robik can be looked at while he goes.
    {.id = command::kTellRoom, .duringRun = true, .key = (Qt::CTRL | Qt::Key_L).toCombined()},
    // While a run waits in step mode its room may be looked back on: it is handed back before the
    // run goes on. F7 goes forward as the step key: the window routes it there while replaying.
    {.id = command::kReplayBack, .duringRun = true, .key = (Qt::SHIFT | Qt::Key_F7).toCombined()},
    {.id = command::kReplayForward, .duringRun = true},
    {.id = command::kReplayToStart, .duringRun = true},
    {.id = command::kReplayToEnd, .duringRun = true},
    {.id = command::kReplayKeep},
    {.id = command::kReplayLeave, .duringRun = true},
    {.id = command::kShowTrail, .duringRun = true},
    {.id = command::kTranslateKeywords},
    // Recording only listens to direct control, which a run keeps quiet anyway.
    {.id = command::kRecording, .duringRun = true, .key = (Qt::CTRL | Qt::Key_M).toCombined()},
    // Only the picture changes, so Robik can be watched from any side while he goes.
    {.id = command::kFitRoom, .duringRun = true, .key = (Qt::CTRL | Qt::Key_F).toCombined()},
    {.id = command::kTurnViewLeft,
     .duringRun = true,
     .key = (Qt::CTRL | Qt::Key_Comma).toCombined()},
    {.id = command::kTurnViewRight,
     .duringRun = true,
     .key = (Qt::CTRL | Qt::Key_Period).toCombined()},
    {.id = command::kFloorGrid, .duringRun = true},
}};

// The row of a command; nullptr for a number the window does not know.
constexpr const CommandInfo* FindCommand(int id) {
    for (const CommandInfo& info : kCommands) {
        if (info.id == id) {
            return &info;
        }
    }
    return nullptr;
}

// Whether the command may be carried out now; unknown numbers never are.
constexpr bool IsCommandAvailable(int id, bool runActive) {
    const CommandInfo* info = FindCommand(id);
    return info != nullptr && !info->pending && (!runActive || info->duringRun);
}

// Whether the command is still to come (greyed wherever it is offered).
constexpr bool IsCommandPending(int id) {
    const CommandInfo* info = FindCommand(id);
    return info != nullptr && info->pending;
}

// The command of a ">" line's letter (lower case); nullopt for a letter without one.
constexpr std::optional<int> CommandForShortcut(char letter) {
    for (const CommandInfo& info : kCommands) {
        if (info.shortcut != 0 && info.shortcut == letter) {
            return info.id;
        }
    }
    return std::nullopt;
}
