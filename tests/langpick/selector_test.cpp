/*
 * Checks what the selector dialog shows before a choice is saved: its entries, the preselected
 * one, the state of the run button, its fixed texts and its about box. Tables of small folder
 * set-ups feed the first three. A row's setUp has to finish before Open, because the dialog takes
 * its state from the folder at that point. The about box needs no user: the script can hand it to
 * a handler, and a counter records that it ran.
 */
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "tests/langpick/programfolder.h"

namespace {

// Starts with no module offered and no main program, so a test adds just the files it depends on.
class SelectorTest : public ::testing::Test {
  protected:
    std::unique_ptr<CSelectorDlg> Open() { return OpenSelector(folder, prompts, script); }

    ProgramFolder folder;
    SelectorScript script;
    ScriptedSelectorPrompts prompts{script};
};

struct EntriesCase {
    const char* name;
    std::function<void(const ProgramFolder&)> setUp;
    // In display order and complete, so an extra, missing or misplaced entry fails the row.
    QStringList expected;
};

void PrintTo(const EntriesCase& c, std::ostream* out) {
    *out << c.name;
}

class OfferedEntries : public SelectorTest, public ::testing::WithParamInterface<EntriesCase> {};

// The order is the learner's alphabet: these cases are read in an English locale.
TEST_P(OfferedEntries, AreTheModulesWithReadableNameFilesAndTheBuiltInEntrySorted) {
    // A default-constructed QLocale copies the current default, which is put back at the end. That
    // line is reached even on a mismatch because EXPECT_EQ does not leave the function; an ASSERT
    // could leave later tests in the English locale.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    GetParam().setUp(folder);
    EXPECT_EQ(Entries(*Open()), GetParam().expected);
    QLocale::setDefault(before);
}

INSTANTIATE_TEST_SUITE_P(
    Selector, OfferedEntries,
    ::testing::Values(
        EntriesCase{"NoResourcesFolder",
                    [](const ProgramFolder& f) { f.Remove(QStringLiteral("Resources")); },
                    {kBuiltIn}},
        EntriesCase{"EmptyResourcesFolder", [](const ProgramFolder&) {}, {kBuiltIn}},
        EntriesCase{"SortedWithoutRegardToCase",
                    [](const ProgramFolder& f) {
                        // Offered out of order and in mixed case. Plain character order would put
                        // deutsch after Zulu, since lowercase letters have the higher codes, but
                        // the list expects it second. The built-in entry is sorted in among the
                        // modules rather than pinned to one end.
                        f.Offer(QStringLiteral("zulu"), "Zulu");
                        f.Offer(QStringLiteral("english"), EnglishName());
                        f.Offer(QStringLiteral("deutsch"), "deutsch");
                        f.Offer(QStringLiteral("aleut"), "ALEUT");
                    },
                    {QStringLiteral("ALEUT"), QStringLiteral("deutsch"), QStringLiteral("English"),
                     kBuiltIn, QStringLiteral("Zulu")}},
        EntriesCase{"OnlyModulesWithARegularNameFileOfSaneSize",
                    [](const ProgramFolder& f) {
                        // The one offer that qualifies; the files below lack a partner, have a
                        // folder in place of a file, or break the rule on size or extension.
                        f.Offer(QStringLiteral("english"), EnglishName());
                        f.Write(QStringLiteral("Resources/orphan.rrs"), "no name file");
                        f.Write(QStringLiteral("Resources/lonely.rsn"), "Lonely");
                        f.MakeFolder(QStringLiteral("Resources/folder.rrs"));
                        f.Write(QStringLiteral("Resources/folder.rsn"), "Folder");
                        f.Write(QStringLiteral("Resources/named.rrs"), "name is a folder");
                        f.MakeFolder(QStringLiteral("Resources/named.rsn"));
                        f.Write(QStringLiteral("Resources/huge.rrs"), "huge name");
                        // 5000 bytes is over the accepted size for a name file, and the module is
                        // then left out rather than listed under a shortened name.
                        f.Write(QStringLiteral("Resources/huge.rsn"), QByteArray(5000, 'x'));
                        // The extension has to match in case too: upper.rsn would be a fitting
                        // name file, yet the module is not listed.
                        f.Write(QStringLiteral("Resources/upper.RRS"), "other extension");
                        f.Write(QStringLiteral("Resources/upper.rsn"), "Upper");
                    },
                    {QStringLiteral("English"), kBuiltIn}},
        EntriesCase{"NamesReadWholeInTheirCodePage",
                    [](const ProgramFolder& f) {
                        // In Windows-1250 0xC8 is Č and 0x9A is š. The literal is split after \xc8
                        // because a hex escape swallows the hex digits that follow, and the letter
                        // e is one.
                        f.Offer(QStringLiteral("cestina"),
                                "\xc8"
                                "e\x9atina");  // Windows-1250
                        // 0xC5 0x82 is ł in UTF-8 but would be two characters in Windows-1250, so
                        // the encoding has to be settled for each name file separately.
                        f.Offer(QStringLiteral("polski"), "Polski (UTF-8 \xc5\x82)");
                        // The blanks at both ends belong to the name and are not trimmed.
                        f.Offer(QStringLiteral("spaced"), " Spaced ");
                    },
                    {QStringLiteral(" Spaced "), QStringLiteral("Čeština"), kBuiltIn,
                     QStringLiteral("Polski (UTF-8 ł)")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectorTest, EachEntryCarriesItsModulePathAndTheBuiltInEntryNone) {
    folder.Offer(QStringLiteral("english"), EnglishName());
    auto dialog = Open();
    QComboBox* combo = Languages(*dialog);
    // The item data is what tells the entries apart: the full path of the .rrs file for a module,
    // an empty string for the built-in entry.
    EXPECT_EQ(combo->itemData(combo->findText(QStringLiteral("English"))).toString(),
              folder.At(QStringLiteral("Resources/english.rrs")));
    EXPECT_TRUE(combo->itemData(combo->findText(kBuiltIn)).toString().isEmpty());
}

struct PreselectionCase {
    const char* name;
    std::function<void(const ProgramFolder&)> setUp;
    QString expected;  // the selected entry's text, or "<none>"
};

void PrintTo(const PreselectionCase& c, std::ostream* out) {
    *out << c.name;
}

class Preselection : public SelectorTest, public ::testing::WithParamInterface<PreselectionCase> {};

TEST_P(Preselection, FollowsTheInstalledModule) {
    // Both modules are offered before the row's setUp, which can then install one of them or add
    // another to the list.
    folder.Offer(QStringLiteral("english"), EnglishName());
    folder.Offer(QStringLiteral("deutsch"), "deutsch");
    GetParam().setUp(folder);
    EXPECT_EQ(Selected(*Open()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Selector, Preselection,
    ::testing::Values(
        PreselectionCase{"NothingInstalled", [](const ProgramFolder&) {}, kBuiltIn},
        PreselectionCase{
            "InstalledName",
            [](const ProgramFolder& f) { f.Install(QStringLiteral("english"), EnglishName()); },
            QStringLiteral("English")},
        PreselectionCase{
            "InstalledNameInAnotherCase",
            [](const ProgramFolder& f) { f.Install(QStringLiteral("english"), "ENGLISH"); },
            QStringLiteral("English")},
        // The search starts at the second entry and wraps round to the first.
        PreselectionCase{
            "FirstEntryFoundLast",
            [](const ProgramFolder& f) { f.Install(QStringLiteral("deutsch"), "Deutsch"); },
            QStringLiteral("deutsch")},
        PreselectionCase{"ALongerNameBeginningWithTheInstalledOneWins",
                         [](const ProgramFolder& f) {
                             // The search accepts an entry that begins with the installed name.
                             // The sorted list starts with deutsch, then deutsch (Schweiz);
                             // beginning at the second entry, the search stops at the longer name
                             // before it wraps round to the exact one.
                             f.Offer(QStringLiteral("deutsch2"), "deutsch (Schweiz)");
                             f.Install(QStringLiteral("deutsch"), "deutsch");
                         },
                         QStringLiteral("deutsch (Schweiz)")},
        PreselectionCase{
            "InstalledModuleNotOffered",
            [](const ProgramFolder& f) { f.Install(QStringLiteral("klingon"), "Klingon"); },
            QStringLiteral("<none>")},
        PreselectionCase{"InstalledNameFileMissing",
                         [](const ProgramFolder& f) {
                             // Installs the full pair and then takes the name away, leaving a
                             // module that cannot be identified.
                             f.Install(QStringLiteral("english"), EnglishName());
                             f.Remove(QStringLiteral("language.rsn"));
                         },
                         QStringLiteral("<none>")},
        PreselectionCase{"InstalledNameFileEmpty",
                         [](const ProgramFolder& f) { f.Install(QStringLiteral("english"), ""); },
                         QStringLiteral("<none>")},
        PreselectionCase{"InstalledNameFileAFolder",
                         [](const ProgramFolder& f) {
                             f.Write(QStringLiteral("language.rrs"), "module");
                             f.MakeFolder(QStringLiteral("language.rsn"));
                         },
                         QStringLiteral("<none>")},
        PreselectionCase{"InstalledModuleAFolder",
                         [](const ProgramFolder& f) {
                             // A folder called language.rrs does not count as an installed module,
                             // so the readable name English has no effect.
                             f.MakeFolder(QStringLiteral("language.rrs"));
                             f.Write(QStringLiteral("language.rsn"), EnglishName());
                         },
                         kBuiltIn},
        PreselectionCase{
            "NameFileWithoutModule",
            [](const ProgramFolder& f) { f.Write(QStringLiteral("language.rsn"), EnglishName()); },
            kBuiltIn}),
    [](const auto& info) { return std::string(info.param.name); });

struct MainProgramCase {
    const char* name;
    std::function<void(const ProgramFolder&)> setUp;
    bool runEnabled;
};

void PrintTo(const MainProgramCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveAndRunButton : public SelectorTest,
                         public ::testing::WithParamInterface<MainProgramCase> {};

TEST_P(SaveAndRunButton, IsGreyedWithoutTheMainProgram) {
    GetParam().setUp(folder);
    EXPECT_EQ(Button(*Open(), "saveAndRun")->isEnabled(), GetParam().runEnabled);
}

// The button needs a regular file called exactly Robik3D; Robik3D.exe or a folder of the right
// name does not enable it.
INSTANTIATE_TEST_SUITE_P(
    Selector, SaveAndRunButton,
    ::testing::Values(
        MainProgramCase{
            "Present",
            [](const ProgramFolder& f) { f.Write(QStringLiteral("Robik3D"), "program"); }, true},
        MainProgramCase{"Absent", [](const ProgramFolder&) {}, false},
        MainProgramCase{
            "WindowsName",
            [](const ProgramFolder& f) { f.Write(QStringLiteral("Robik3D.exe"), "program"); },
            false},
        MainProgramCase{"AFolder",
                        [](const ProgramFolder& f) { f.MakeFolder(QStringLiteral("Robik3D")); },
                        false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectorTest, ShowsItsFixedEnglishTextsWithTheLanguagesFocused) {
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Robik 3D Resources Language Selector"));
    // Ends the test if there is no label, since the next check dereferences the pointer.
    ASSERT_NE(dialog->findChild<QLabel*>(), nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>()->text(),
              QStringLiteral("Please STOP Robik 3D for Win32 before you change the language!"));
    EXPECT_EQ(dialog->findChild<QGroupBox*>()->title(),
              QStringLiteral("Select Robik 3D for Win32 language"));
    EXPECT_EQ(Button(*dialog, "ok")->text(), QStringLiteral("OK"));
    // isDefault belongs to QPushButton, hence the cast. It is unchecked, so the ok button has to
    // remain a QPushButton.
    EXPECT_TRUE(static_cast<QPushButton*>(Button(*dialog, "ok"))->isDefault());
    EXPECT_EQ(Button(*dialog, "cancel")->text(), QStringLiteral("Cancel"));
    // In Qt button texts && shows one ampersand and &R makes R the shortcut, so this reads as Save
    // & Run on screen.
    EXPECT_EQ(Button(*dialog, "saveAndRun")->text(), QStringLiteral("Save && &Run"));
    // QDialog settles its initial focus when it is shown, so the focus is checked after that.
    dialog->show();
    EXPECT_EQ(dialog->focusWidget(), Languages(*dialog));
    EXPECT_FALSE(dialog->windowIcon().isNull());
}

TEST_F(SelectorTest, TheAboutBoxNamesTheVersionAndTheMainProgram) {
    auto dialog = Open();
    QString caption;
    QStringList lines;
    // Takes the place of a user looking at the box. The texts are copied out while the box exists,
    // into locals captured by reference, so the handler must not be called after this test body
    // ends.
    script.dialog = [&](QDialog& about) {
        caption = about.windowTitle();
        // findChildren follows the order of the child lists, so the indexes used below depend on
        // the order in which the box's labels were added.
        for (const QLabel* label : about.findChildren<QLabel*>()) {
            lines << label->text();
        }
        return QDialog::Accepted;
    };
    EXPECT_TRUE(dialog->OnSysCommand(16));
    EXPECT_EQ(caption, QStringLiteral("About Robik Resources Language Selector"));
    // Guards the three index accesses that follow.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Program version: 1.0.0.2"));
    EXPECT_EQ(lines[1], QStringLiteral("Compatible with Robik 3D for Win32 version 1.0"));
    EXPECT_FALSE(lines[2].isEmpty());
}

TEST_F(SelectorTest, SystemCommandsSixteenToThirtyOneOpenTheAboutBox) {
    auto dialog = Open();
    // The expected column agrees with ignoring the lowest four bits: 23 and 31 both reduce to 16,
    // while 15 reduces to 0 and 32 stays 32. The values 15 and 32 pin both edges of the range.
    for (const auto& [command, ours] : std::vector<std::pair<int, bool>>{
             {15, false}, {16, true}, {23, true}, {31, true}, {32, false}, {0xF060, false}}) {
        // The counter runs on across the loop, so the difference is checked: one more for a
        // command the dialog takes, none for the others.
        const int before = script.dialogsRun;
        EXPECT_EQ(dialog->OnSysCommand(command), ours) << command;
        EXPECT_EQ(script.dialogsRun - before, ours ? 1 : 0) << command;
    }
}

TEST_F(SelectorTest, TheAboutCommandIsAButtonAndTheDialogsOwnMenuItem) {
    auto dialog = Open();
    Button(*dialog, "about")->click();
    EXPECT_EQ(script.dialogsRun, 1);
    const QList<QAction*> actions = dialog->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.front()->text(), QStringLiteral("&About LangPick..."));
    // With this policy Qt builds the context menu from the widget's own actions(), so the command
    // has to be added to the dialog itself to appear there.
    EXPECT_EQ(dialog->contextMenuPolicy(), Qt::ActionsContextMenu);
    // Triggers the action without opening the menu. The count going from 1 to 2 shows that button
    // and menu item both lead to the about box.
    actions.front()->trigger();
    EXPECT_EQ(script.dialogsRun, 2);
}

}  // namespace
