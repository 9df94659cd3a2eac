/*
 * Drives the language selector dialog on a prepared program folder and checks the files, messages
 * and program starts that follow from saving, closing or failing. A test arranges the folder,
 * opens the dialog, picks an entry and then clicks a button or calls SaveChoice. Prompts are
 * answered from the fixture's script, which also records what was shown and started, so answers
 * have to be scripted before the click that needs them. Folder states are compared as maps from
 * file name to content. Outcomes, ways of closing and failures are table-driven; retries, a failed
 * start and a write cut short have tests of their own.
 */
#include <QProcess>
#include <QTest>

#include "tests/langpick/programfolder.h"

#ifndef Q_OS_WIN
#include <signal.h>
#include <sys/resource.h>
#endif

namespace {

using Files = std::map<QString, QByteArray>;

// Compared with a row's choice before Choose is called, so it must not equal the text of a real
// entry.
const QString kLeave = QStringLiteral("<leave>");  // keep the preselection
// Tests compare this with the whole message, so a change of wording or punctuation in the dialog
// has to be repeated here.
const QString kRetryText =
    QStringLiteral("Please STOP Robik 3D or delete read-only attribute of file language.rrs!");

// googletest builds a new fixture for each test, so folder contents and recorded messages do not
// carry over from one test to the next.
class SaveChoiceTest : public ::testing::Test {
  protected:
    // Runs before the test body and so before a row's own setUp. The program file is needed
    // because the selector greys its save-and-run button without it, and click() on a disabled
    // button does nothing.
    void SetUp() override {
        folder.Offer(QStringLiteral("english"), EnglishName());
        folder.Offer(QStringLiteral("deutsch"), "Deutsch");
        folder.Write(QStringLiteral("Robik3D"), "program");
    }
    // May be called more than once in a test: a later dialog reads the folder as the earlier one
    // left it, while messages and starts keep adding up in the same script.
    std::unique_ptr<CSelectorDlg> Open() { return OpenSelector(folder, prompts, script); }

    // Gives the full expected content of the folder after an install, the untouched program
    // included. Pair("deutsch", "Deutsch") yields Robik3D, language.rrs with the deutsch module's
    // bytes and language.rsn with the text Deutsch, so a leftover temporary file beside them would
    // fail the comparison.
    static Files Pair(const QString& stem, const QByteArray& name) {
        return {{QStringLiteral("Robik3D"), "program"},
                {QStringLiteral("language.rrs"), ProgramFolder::ModuleBytes(stem)},
                {QStringLiteral("language.rsn"), name}};
    }
    static Files JustTheProgram() { return {{QStringLiteral("Robik3D"), "program"}}; }

    ProgramFolder folder;
    SelectorScript script;
    // Members are initialised in declaration order, so script has to stay above prompts, which is
    // built from it.
    ScriptedSelectorPrompts prompts{script};
};

struct OutcomeCase {
    const char* name;
    // Runs before the dialog opens, because the preselection follows from the files installed at
    // that moment.
    std::function<void(const ProgramFolder&)> setUp;
    QString choice;      // an entry's text, or kLeave
    const char* button;  // "ok" or "saveAndRun"
    Files expected;      // F afterwards, Resources left out: nothing else may be left there
    QString nextSelection;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing row would be printed as raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveChoiceOutcome : public SaveChoiceTest,
                          public ::testing::WithParamInterface<OutcomeCase> {};

// Saves through one dialog and judges the result twice: by the files themselves and by what a
// second dialog makes of them.
TEST_P(SaveChoiceOutcome, InstallsTheChosenPairAndTheNextStartSelectsIt) {
    const OutcomeCase& c = GetParam();
    c.setUp(folder);
    {
        // The block destroys this dialog before the folder is checked and the second one is
        // opened, as if the selector had been started anew.
        auto dialog = Open();
        dialog->show();
        // Skipping Choose covers pressing the button on the preselection, or with no entry
        // selected.
        if (c.choice != kLeave) {
            Choose(*dialog, c.choice);
        }
        Button(*dialog, c.button)->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(folder.Installed(), c.expected);
    // The button is a plain character pointer, so one side is made a std::string; == on two
    // pointers would compare addresses.
    const bool ran = std::string(c.button) == "saveAndRun";
    // Comparing the whole list also catches a second start, or a start after a plain ok.
    EXPECT_EQ(script.started, ran ? std::vector<QString>{folder.At(QStringLiteral("Robik3D"))}
                                  : std::vector<QString>{});
    EXPECT_EQ(Selected(*Open()), c.nextSelection);
}

const auto kNothing = [](const ProgramFolder&) {};
const auto kEnglishInstalled = [](const ProgramFolder& f) {
    f.Install(QStringLiteral("english"), EnglishName());
};
// SetUp offers no klingon module, so the installed name matches no entry and the dialog opens with
// nothing selected.
const auto kKlingonInstalled = [](const ProgramFolder& f) {
    f.Install(QStringLiteral("klingon"), "Klingon");
};

// ModuleChosenOverAnother, for example, starts with the english pair, picks Deutsch and expects
// both language.rrs and language.rsn to be replaced. A new module beside an old name would make
// the next start select the wrong entry.
INSTANTIATE_TEST_SUITE_P(
    LangPick, SaveChoiceOutcome,
    ::testing::Values(OutcomeCase{"BuiltInKeptCopiesNothing",
                                  kNothing,
                                  kLeave,
                                  "ok",
                                  {{QStringLiteral("Robik3D"), "program"}},
                                  kBuiltIn},
                      OutcomeCase{"BuiltInChosenRemovesTheInstalledPair",
                                  kEnglishInstalled,
                                  kBuiltIn,
                                  "ok",
                                  {{QStringLiteral("Robik3D"), "program"}},
                                  kBuiltIn},
                      OutcomeCase{"ModuleChosenOverNone",
                                  kNothing,
                                  QStringLiteral("English"),
                                  "ok",
                                  {{QStringLiteral("Robik3D"), "program"},
                                   {QStringLiteral("language.rrs"), "fake resource module english"},
                                   {QStringLiteral("language.rsn"), "English"}},
                                  QStringLiteral("English")},
                      OutcomeCase{"ModuleChosenOverAnother",
                                  kEnglishInstalled,
                                  QStringLiteral("Deutsch"),
                                  "ok",
                                  {{QStringLiteral("Robik3D"), "program"},
                                   {QStringLiteral("language.rrs"), "fake resource module deutsch"},
                                   {QStringLiteral("language.rsn"), "Deutsch"}},
                                  QStringLiteral("Deutsch")},
                      OutcomeCase{"SameModuleAgain",
                                  kEnglishInstalled,
                                  kLeave,
                                  "saveAndRun",
                                  {{QStringLiteral("Robik3D"), "program"},
                                   {QStringLiteral("language.rrs"), "fake resource module english"},
                                   {QStringLiteral("language.rsn"), "English"}},
                                  QStringLiteral("English")},
                      OutcomeCase{"NameFileWithoutModuleStays",
                                  [](const ProgramFolder& f) {
                                      // With no language.rrs the built-in entry is preselected,
                                      // whatever the name file says. Saving that choice leaves the
                                      // lone name file in place instead of tidying it away.
                                      f.Write(QStringLiteral("language.rsn"), "Deutsch");
                                  },
                                  kLeave,
                                  "ok",
                                  {{QStringLiteral("Robik3D"), "program"},
                                   {QStringLiteral("language.rsn"), "Deutsch"}},
                                  kBuiltIn},
                      // Nothing selected: the installed pair is kept as it is, whichever button.
                      OutcomeCase{"NoEntrySelectedKeepsThePair",
                                  kKlingonInstalled,
                                  kLeave,
                                  "ok",
                                  {{QStringLiteral("Robik3D"), "program"},
                                   {QStringLiteral("language.rrs"), "fake resource module klingon"},
                                   {QStringLiteral("language.rsn"), "Klingon"}},
                                  QStringLiteral("<none>")},
                      OutcomeCase{"NoEntrySelectedStillRuns",
                                  kKlingonInstalled,
                                  kLeave,
                                  "saveAndRun",
                                  {{QStringLiteral("Robik3D"), "program"},
                                   {QStringLiteral("language.rrs"), "fake resource module klingon"},
                                   {QStringLiteral("language.rsn"), "Klingon"}},
                                  QStringLiteral("<none>")}),
    [](const auto& info) { return std::string(info.param.name); });

struct CloseCase {
    const char* name;
    // Gets the dialog rather than a button name, since Escape and the close box act on the window
    // itself.
    std::function<void(CSelectorDlg&)> close;
};

void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

class ClosingWithoutSaving : public SaveChoiceTest,
                             public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingWithoutSaving, TouchesNoFileEvenAfterAnotherChoice) {
    folder.Install(QStringLiteral("english"), EnglishName());
    const Files before = folder.Snapshot();
    auto dialog = Open();
    // QDialog turns a close event into a rejection while it is visible, so the dialog has to be
    // shown before the CloseBox row closes it.
    dialog->show();
    // Saving the built-in choice would remove the installed pair, so a save on the way out would
    // show up as a changed folder.
    Choose(*dialog, kBuiltIn);
    GetParam().close(*dialog);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(folder.Snapshot(), before);
    EXPECT_TRUE(script.started.empty());
    EXPECT_TRUE(script.messages.empty());
}

// The last argument turns a row's name into the test name's suffix. googletest wants letters,
// digits or underscores there and no duplicates.
INSTANTIATE_TEST_SUITE_P(
    LangPick, ClosingWithoutSaving,
    ::testing::Values(CloseCase{"Cancel", [](CSelectorDlg& d) { Button(d, "cancel")->click(); }},
                      CloseCase{"Escape",
                                [](CSelectorDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
                      CloseCase{"CloseBox", [](CSelectorDlg& d) { d.close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveChoiceTest, AReadOnlyModuleIsKeptWhenTheRetryBoxIsCancelled) {
    folder.Install(QStringLiteral("english"), EnglishName());
    folder.MakeReadOnly(QStringLiteral("language.rrs"));
    const Files before = folder.Snapshot();
    // The second pass can rely on the same starting state because the first one is expected to
    // change no file.
    for (const char* button : {"ok", "saveAndRun"}) {
        // The records outlive the dialog; without this the second pass would count two messages.
        script.messages.clear();
        auto dialog = Open();
        dialog->show();
        Choose(*dialog, QStringLiteral("Deutsch"));
        // Has to be in place before the click, because click() runs the connected handler before
        // it returns.
        script.answers = {SelectorPrompts::Answer::Cancel};
        Button(*dialog, button)->click();
        // An ASSERT, since the lines below index the first message and must not run without one.
        ASSERT_EQ(script.messages.size(), 1u) << button;
        EXPECT_TRUE(script.messages[0].retryBox);
        EXPECT_EQ(script.messages[0].text, kRetryText);
        EXPECT_EQ(script.messages[0].caption, QStringLiteral("Error!"));
        // Nothing is copied after a Cancel, and the dialog stays for another try.
        EXPECT_EQ(folder.Snapshot(), before) << button;
        EXPECT_TRUE(dialog->isVisible()) << button;
        EXPECT_TRUE(script.started.empty()) << button;
    }
}

TEST_F(SaveChoiceTest, RetryInstallsOnceTheModuleIsWritableAgain) {
    folder.Install(QStringLiteral("english"), EnglishName());
    folder.MakeReadOnly(QStringLiteral("language.rrs"));
    script.answers = {SelectorPrompts::Answer::Retry, SelectorPrompts::Answer::Retry};
    // Box 1 changes nothing, so the first Retry meets the read-only file again. At box 2 the file
    // is made writable before the answer is given, so the second Retry goes through: two messages,
    // one start.
    script.beforeAnswer = [this](int retryBoxes) {
        if (retryBoxes == 2) {
            // setPermissions replaces the whole set, so reading has to be listed along with
            // writing.
            QFile::setPermissions(folder.At(QStringLiteral("language.rrs")),
                                  QFile::ReadOwner | QFile::WriteOwner);
        }
    };
    auto dialog = Open();
    dialog->show();
    Choose(*dialog, QStringLiteral("Deutsch"));
    Button(*dialog, "saveAndRun")->click();
    EXPECT_EQ(script.messages.size(), 2u);
    EXPECT_EQ(folder.Installed(), Pair(QStringLiteral("deutsch"), "Deutsch"));
    EXPECT_EQ(script.started.size(), 1u);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SaveChoiceTest, RemovingAReadOnlyModuleAsksToRetryToo) {
    folder.Install(QStringLiteral("english"), EnglishName());
    folder.MakeReadOnly(QStringLiteral("language.rrs"));
    const Files before = folder.Snapshot();
    auto dialog = Open();
    Choose(*dialog, kBuiltIn);
    // SaveChoice is called directly and no answer is scripted. One box and a false result show
    // that the attempt ends there.
    EXPECT_FALSE(dialog->SaveChoice());
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].text, kRetryText);
    // The built-in choice would remove two files, so a name file deleted before the module turned
    // out to be read-only would be noticed here.
    EXPECT_EQ(folder.Snapshot(), before);
}

// Windows copies kept a read-only source's attribute; an installed module must stay replaceable.
TEST_F(SaveChoiceTest, AModuleCopiedFromAReadOnlySourceCanBeReplacedLater) {
    // If the copy took over the permissions of its sources, language.rrs would be read-only as
    // well and the second save would run into the retry box.
    folder.MakeReadOnly(QStringLiteral("Resources/english.rrs"));
    folder.MakeReadOnly(QStringLiteral("Resources/english.rsn"));
    {
        auto dialog = Open();
        Choose(*dialog, QStringLiteral("English"));
        // Without a module installed here the second save would have nothing to replace and the
        // test would prove nothing.
        ASSERT_TRUE(dialog->SaveChoice());
    }
    auto dialog = Open();
    Choose(*dialog, QStringLiteral("Deutsch"));
    EXPECT_TRUE(dialog->SaveChoice());
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(folder.Installed(), Pair(QStringLiteral("deutsch"), "Deutsch"));
}

struct FailureCase {
    const char* name;
    std::function<void(const ProgramFolder&)> setUp;       // before the dialog opens
    // Runs after the choice is made: a module that is damaged earlier might not be listed and
    // could not be picked.
    std::function<void(const ProgramFolder&)> breakLater;  // after it listed the modules
    QString choice;
    QStringList shown;  // pieces of the error message
    // False for the rows that depend on denied permissions.
    bool asAdministratorToo;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class FailedSave : public SaveChoiceTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedSave, ShowsWhatFailedAndLeavesTheInstalledPairAsItWas) {
    const FailureCase& c = GetParam();
    if (!c.asAdministratorToo && RunsAsAdministrator()) {
        GTEST_SKIP() << "permissions do not stop the administrator";
    }
    c.setUp(folder);
    auto dialog = Open();
    dialog->show();
    Choose(*dialog, c.choice);
    // The damage comes before the snapshot, so it is part of the expected state and a difference
    // points to the save itself.
    c.breakLater(folder);
    const Files before = folder.Snapshot();
    Button(*dialog, "saveAndRun")->click();
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_FALSE(script.messages[0].retryBox);
    EXPECT_EQ(script.messages[0].caption, QStringLiteral("Error!"));
    // Searches for pieces, such as a file name or the system's reason, so the rest of the wording
    // is left open.
    for (const QString& piece : c.shown) {
        EXPECT_TRUE(script.messages[0].text.contains(piece))
            << script.messages[0].text.toStdString();
    }
    // The message promises that the files stayed as they were, and the comparison after it holds
    // the dialog to that.
    EXPECT_TRUE(script.messages[0].text.contains(QStringLiteral("as they were")));
    EXPECT_EQ(folder.Snapshot(), before);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(script.started.empty());
}

// The reasons are worded as POSIX systems word them, so a platform with other error texts would
// need other pieces.
INSTANTIATE_TEST_SUITE_P(
    LangPick, FailedSave,
    ::testing::Values(
        FailureCase{
            "NameFileGoneAfterTheListing",
            kEnglishInstalled,
            [](const ProgramFolder& f) { f.Remove(QStringLiteral("Resources/deutsch.rsn")); },
            QStringLiteral("Deutsch"),
            {QStringLiteral("deutsch.rsn"), QStringLiteral("No such file or directory")},
            true},
        FailureCase{
            "ModuleGoneAfterTheListing",
            kEnglishInstalled,
            [](const ProgramFolder& f) { f.Remove(QStringLiteral("Resources/deutsch.rrs")); },
            QStringLiteral("Deutsch"),
            {QStringLiteral("deutsch.rrs"), QStringLiteral("No such file or directory")},
            true},
        FailureCase{"ModuleNoRegularFile",
                    kEnglishInstalled,
                    [](const ProgramFolder& f) {
                        // The file has to go first to free its name. A folder under that name
                        // still exists as a path, so a plain existence check would not notice the
                        // difference.
                        f.Remove(QStringLiteral("Resources/deutsch.rrs"));
                        f.MakeFolder(QStringLiteral("Resources/deutsch.rrs"));
                    },
                    QStringLiteral("Deutsch"),
                    {QStringLiteral("not a regular file")},
                    true},
        // The module is renamed into place first: a failing name file must bring the old back.
        FailureCase{"NameFileNotReplaceableOverAModule",
                    [](const ProgramFolder& f) {
                        // Written directly instead of through Install, because language.rsn has to
                        // be a folder here.
                        f.Write(QStringLiteral("language.rrs"),
                                ProgramFolder::ModuleBytes(QStringLiteral("english")));
                        // A file cannot be renamed over a folder, so the save fails after
                        // language.rrs was already exchanged. The snapshot then tells whether the
                        // english bytes are back under that name.
                        f.MakeFolder(QStringLiteral("language.rsn"));
                    },
                    [](const ProgramFolder&) {},
                    QStringLiteral("Deutsch"),
                    {QStringLiteral("language.rsn"), QStringLiteral("Is a directory")},
                    true},
        FailureCase{"NameFileNotReplaceableOverNoModule",
                    [](const ProgramFolder& f) { f.MakeFolder(QStringLiteral("language.rsn")); },
                    [](const ProgramFolder&) {},
                    QStringLiteral("English"),
                    {QStringLiteral("language.rsn"), QStringLiteral("Is a directory")},
                    true},
        FailureCase{"ReadOnlyFolderForAModule",
                    kEnglishInstalled,
                    [](const ProgramFolder& f) { f.MakeReadOnly(QString()); },
                    QStringLiteral("Deutsch"),
                    {QStringLiteral("Permission denied")},
                    false},
        FailureCase{"ReadOnlyFolderForTheBuiltIn",
                    kEnglishInstalled,
                    [](const ProgramFolder& f) { f.MakeReadOnly(QString()); },
                    kBuiltIn,
                    {QStringLiteral("language.rrs"), QStringLiteral("Permission denied")},
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveChoiceTest, AFailedStartIsShownAndTheSelectorEndsAllTheSame) {
    // Makes the scripted start report this error in place of a running program.
    script.startFailure = QStringLiteral("Permission denied");
    auto dialog = Open();
    dialog->show();
    Choose(*dialog, QStringLiteral("English"));
    Button(*dialog, "saveAndRun")->click();
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.contains(QStringLiteral("Robik3D")));
    EXPECT_TRUE(script.messages[0].text.contains(QStringLiteral("Permission denied")));
    // The choice is already saved by now, so the dialog closes although the program did not start.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(folder.Installed(), Pair(QStringLiteral("english"), "English"));
}

#ifndef Q_OS_WIN
// A child selector that may write only 64 KiB per file meets a module four times that size,
// as it would a full disk: the write fails with the platform's reason and the old pair stays.
TEST_F(SaveChoiceTest, AWriteThatFailsMidwayKeepsTheInstalledPair) {
    folder.Install(QStringLiteral("english"), EnglishName());
    // Replaces the small module from SetUp with 262144 bytes. Against a limit of 65536 the copy
    // can get through a quarter at most.
    folder.Write(QStringLiteral("Resources/deutsch.rrs"), QByteArray(256 * 1024, 'd'));
    const Files before = folder.Snapshot();
    QProcess child;
    // The test program runs itself again, so its main has to understand --save-choice-in followed
    // by the folder and the entry's text. A child is used because the limit holds for a whole
    // process and would otherwise hit the test run's own writes.
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments(
        {QStringLiteral("--save-choice-in"), folder.path(), QStringLiteral("Deutsch")});
    // Runs in the child between fork and exec, so it should stay with simple system calls. The
    // limit and the ignored signal both survive the exec. SIGXFSZ would kill the process by
    // default; when it is ignored, the oversized write returns an error that can be reported.
    child.setChildProcessModifier([] {
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
    });
    child.start();
    // Waits a minute at most, so a hanging child fails the test instead of blocking the run.
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString shown = QString::fromLocal8Bit(child.readAllStandardOutput());
    // Zero is expected although the save fails: the child prints what was shown, and that output
    // is checked next.
    EXPECT_EQ(child.exitCode(), 0) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("File too large"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(folder.At(QStringLiteral("language.rrs")))) << shown.toStdString();
    EXPECT_EQ(folder.Snapshot(), before);
}
#endif

}  // namespace
