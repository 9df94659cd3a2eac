/*
 * Checks the list of earlier command lines: a table of single additions, a round trip through a
 * settings file, and the reading of lines that start with '>'. The table cases build their
 * starting list with the same Add they test, so each first asserts that list before it judges the
 * one call that counts. The round trip opens the store anew for each step, so the values have to
 * pass through the file.
 */
#include "window/commandhistory.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "base/settingsstore.h"
#include "commands/commands.h"

namespace {

struct HistoryCase {
    const char* name;
    // Newest first, like `after`. It must hold no empty line and no two lines that differ only in
    // case, or the list built from it would not equal it.
    QStringList before;
    QString added;
    int maxCount;
    QStringList after;
};

class HistoryRules : public testing::TestWithParam<HistoryCase> {};

TEST_P(HistoryRules, Add) {
    const HistoryCase& c = GetParam();
    CommandHistory history;
    // Add puts a line at the front, so the list goes in from its end: {"LEFT", "STEP"} takes STEP,
    // then LEFT. The limit of 1000 is above the longest list here, 32, so nothing falls off.
    for (auto it = c.before.crbegin(); it != c.before.crend(); ++it) {
        history.Add(*it, 1000);
    }
    ASSERT_EQ(history.Entries(), c.before);
    history.Add(c.added, c.maxCount);
    EXPECT_EQ(history.Entries(), c.after);
}

QStringList Numbered(int count) {
    QStringList list;
    for (int i = 0; i < count; ++i) {
        list << QStringLiteral("STEP %1").arg(i);
    }
    return list;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryRules,
    testing::Values(
        HistoryCase{"NewLineGoesFirst", {"LEFT"}, "STEP", 32, {"STEP", "LEFT"}},
        HistoryCase{"RepeatStaysOneEntry", {"STEP", "LEFT"}, "STEP", 32, {"STEP", "LEFT"}},
        HistoryCase{"OlderDuplicateMovesUp", {"LEFT", "STEP"}, "STEP", 32, {"STEP", "LEFT"}},
        HistoryCase{"CaseVariantReplaces", {"LEFT", "step"}, "STEP", 32, {"STEP", "LEFT"}},
        HistoryCase{"EmptyLineIsNotEntered", {"LEFT"}, "", 32, {"LEFT"}},
        HistoryCase{"FullListLosesItsLast", Numbered(32), "NEW", 32,
                    QStringList{"NEW"} + Numbered(31)},
        HistoryCase{"DuplicateInFullListKeepsTheRest", Numbered(32), "step 5", 32,
                    [] {
                        QStringList l = Numbered(32);
                        // The index equals the number, so this takes out STEP 5. The count stays
                        // 32 and STEP 31 is kept.
                        l.removeAt(5);
                        l.prepend("step 5");
                        return l;
                    }()},
        HistoryCase{"LimitOfOne", {"LEFT"}, "STEP", 1, {"STEP"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HistoryStore, WrittenEntriesComeBackInOrderAndHigherOnesStay) {
    QTemporaryDir folder;
    const QString path = folder.filePath("store.conf");
    {
        SettingsStore store(path);
        store.WriteText("CommandList", "0", "OLD 0");
        store.WriteText("CommandList", "1", "OLD 1");
        store.WriteText("CommandList", "2", "");
        store.WriteText("CommandList", "3", "OLD 3");
        store.WriteText("CommandList", "9", "BEYOND THE LIMIT");
        store.Flush();
    }
    CommandHistory history;
    {
        SettingsStore store(path);
        history.Load(store, 5);
    }
    EXPECT_EQ(history.Entries(), (QStringList{"OLD 0", "OLD 1", "OLD 3"}));
    // Makes NEW, OLD 0, OLD 1, OLD 3: the gap at key 2 has closed, so OLD 3 goes to key 3 again
    // and key 9 is not reached.
    history.Add("NEW", 5);
    {
        SettingsStore store(path);
        history.Save(store);
        store.Flush();
    }
    SettingsStore store(path);
    EXPECT_EQ(store.ReadText("CommandList", "0", {}), "NEW");
    EXPECT_EQ(store.ReadText("CommandList", "3", {}), "OLD 3");
    EXPECT_EQ(store.ReadText("CommandList", "9", {}), "BEYOND THE LIMIT");
}

TEST(Shortcuts, TheLetterAfterTheBlanksChoosesTheCommand) {
    // Only blanks are skipped, so a tab before the letter gives no command. The letter counts in
    // either case, and what follows it is ignored.
    const std::vector<std::pair<QString, std::optional<int>>> cases = {
        {">a", command::kSaveProgramAs},
        {">c", command::kClearRoom},
        {">d", command::kNewProgram},
        {">   e", command::kEditProgram},
        {">O", command::kLoadProgram},
        {"> s rest", command::kSaveProgram},
        {">", std::nullopt},
        {">x", std::nullopt},
        {">   ", std::nullopt},
        {">\te", std::nullopt},
        {">ee", command::kEditProgram},
    };
    for (const auto& [text, command] : cases) {
        EXPECT_EQ(ShortcutCommand(text), command) << text.toStdString();
    }
}

}  // namespace
