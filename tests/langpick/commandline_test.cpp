/*
 * Runs the language picker's command line in throw-away program folders and checks its exit
 * status, both output streams and the files it leaves. Most tests fill a folder with Offer and
 * call RunCommandLine in this process through RunIn, which gives it temporary files as its
 * streams. The last test copies the built program into such a folder and starts it as a process of
 * its own.
 */
#include "langpick/commandline.h"

#include <QProcess>
#include <cstdio>
#include <functional>

#include "tests/langpick/programfolder.h"

namespace {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

QString ReadBack(std::FILE* stream) {
    // The stream stands at the end of what was just written. Going back to the start is also the
    // positioning step that C requires between writing and reading the same stream.
    std::rewind(stream);
    QByteArray bytes;
    char buffer[512];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stream)) > 0;) {
        bytes.append(buffer, static_cast<qsizetype>(got));
    }
    // Closing a stream from tmpfile deletes its file, so each stream can be read back only once.
    std::fclose(stream);
    return QString::fromLocal8Bit(bytes);
}

Outcome RunIn(const ProgramFolder& folder, const QStringList& arguments) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Outcome outcome;
    outcome.status = RunCommandLine(arguments, folder.path(), out, err);
    outcome.out = ReadBack(out);
    outcome.err = ReadBack(err);
    return outcome;
}

// A folder offering English and German, with German installed, as one command finds it.
void Offer(const ProgramFolder& folder) {
    folder.Offer(QStringLiteral("english"), EnglishName());
    folder.Offer(QStringLiteral("deutsch"), "Deutsch");
    folder.Install(QStringLiteral("deutsch"), "Deutsch");
}

struct CommandCase {
    const char* name;
    QStringList arguments;
    int status;
    const char* installedModule;  // the stem whose module stands as language.rrs; "" for none
    const char* message;          // a piece of what standard error says
};

class CommandLineTest : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, InstallsAsTheWindowDoesAndSaysSoOnStandardError) {
    const CommandCase& c = GetParam();
    ProgramFolder folder;
    Offer(folder);
    const Outcome outcome = RunIn(folder, c.arguments);
    EXPECT_EQ(outcome.status, c.status) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.message))) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.isEmpty()) << outcome.out.toStdString();
    const auto installed = folder.Installed();
    // German was installed beforehand, so "deutsch" after a refused command proves that the pair
    // was left alone. The built-in language is the absence of a pair, hence the empty stem.
    const QString stem = QString::fromUtf8(c.installedModule);
    if (stem.isEmpty()) {
        EXPECT_EQ(installed.count(QStringLiteral("language.rrs")), 0u);
        EXPECT_EQ(installed.count(QStringLiteral("language.rsn")), 0u);
    } else {
        // ASSERT, because at() below would throw if the file were missing.
        ASSERT_EQ(installed.count(QStringLiteral("language.rrs")), 1u);
        EXPECT_EQ(installed.at(QStringLiteral("language.rrs")), ProgramFolder::ModuleBytes(stem));
        EXPECT_EQ(installed.at(QStringLiteral("language.rsn")),
                  stem == QStringLiteral("english") ? EnglishName() : QByteArray("Deutsch"));
    }
    // Nothing is left beside the pair: no temporary copies.
    EXPECT_EQ(installed.size(), stem.isEmpty() ? 0u : 2u);
}

// The statuses expected are 0 for a finished install, 2 for arguments that do not form one
// command, and 3 for a name that is not on offer. In "--install --list" the second word counts as
// an option, not as a name, so the result is 2 and not 3.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandLineTest,
    testing::Values(
        CommandCase{"InstallEnglish", {"--install", "english"}, 0, "english", "English"},
        CommandCase{"InstallIgnoresTheCaseWhenNoNameMatches",
                    {"--install", "ENGLISH"},
                    0,
                    "english",
                    "is installed"},
        CommandCase{"InstallWithEquals", {"--install=english"}, 0, "english", "is installed"},
        CommandCase{"BuiltIn", {"--install", "builtin"}, 0, "", "built-in Hungarian"},
        CommandCase{"NotOffered", {"--install", "klingon"}, 3, "deutsch", "\"klingon\""},
        CommandCase{"NameMissing", {"--install"}, 2, "deutsch", "needs the NAME"},
        CommandCase{"OptionForName", {"--install", "--list"}, 2, "deutsch", "needs the NAME"},
        CommandCase{"UnknownOption", {"--bogus"}, 2, "deutsch", "unknown option --bogus"},
        CommandCase{"NoOptionWord", {"english"}, 2, "deutsch", "unknown option english"},
        CommandCase{"TwoOptions", {"--install", "english", "--list"}, 2, "deutsch", "one option"}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST(CommandLine, ListsEveryLanguageOnOfferAndMarksTheOneInUse) {
    ProgramFolder folder;
    Offer(folder);
    // With no .rsn beside it this module must stay out of the list; the exact comparison below
    // would show it as an extra line.
    folder.Write(QStringLiteral("Resources/noname.rrs"), "a module without a name file");
    const Outcome outcome = RunIn(folder, {QStringLiteral("--list")});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.err.isEmpty()) << outcome.err.toStdString();
    QStringList lines = outcome.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("builtin\t") + kBuiltIn);
    // Only the built-in entry has a fixed place, the first; the others are sorted here so that the
    // order they were listed in does not matter.
    lines.sort();
    EXPECT_EQ(lines, QStringList({QStringLiteral("deutsch\tDeutsch\tinstalled"),
                                  QStringLiteral("english\t") + QString::fromUtf8(EnglishName())}));

    // Going back to the built-in language must move the "installed" mark to its line, so the mark
    // follows the files in the folder.
    ASSERT_EQ(RunIn(folder, {QStringLiteral("--install"), QStringLiteral("builtin")}).status, 0);
    EXPECT_TRUE(RunIn(folder, {QStringLiteral("--list")})
                    .out.startsWith(QStringLiteral("builtin\t") + kBuiltIn + "\tinstalled\n"));
}

// The window would ask to retry; a script is told at once, and the installed pair stays.
TEST(CommandLine, AReadOnlyInstalledModuleIsReportedAndKept) {
    ProgramFolder folder;
    Offer(folder);
    // On POSIX systems a read-only file can still be replaced or deleted through its writable
    // folder, so the refusal expected here depends on heeding the mode of the file itself. Both
    // ways of touching it are tried: replacing it with English and removing it for the built-in
    // language.
    folder.MakeReadOnly(QStringLiteral("language.rrs"));
    const auto before = folder.Snapshot();
    for (const char* name : {"english", "builtin"}) {
        const Outcome outcome =
            RunIn(folder, {QStringLiteral("--install"), QString::fromUtf8(name)});
        EXPECT_EQ(outcome.status, 1) << name;
        EXPECT_TRUE(outcome.err.contains(QStringLiteral("language.rrs")))
            << outcome.err.toStdString();
        EXPECT_EQ(folder.Snapshot(), before) << name;
    }
}

TEST(CommandLine, HelpNamesEveryOptionAndExitStatus) {
    ProgramFolder folder;
    const Outcome outcome = RunIn(folder, {QStringLiteral("--help")});
    EXPECT_EQ(outcome.status, 0);
    // The spaces around the digits tie them to the entries of the status list, so a digit
    // elsewhere in the help does not match.
    for (const char* piece : {"--list", "--install NAME", "builtin", "  0  ", "  1  ", "  2  ",
                              "  3  ", "  4  ", "standard error"}) {
        EXPECT_TRUE(outcome.out.contains(QString::fromUtf8(piece))) << piece;
    }
}

// The program itself: options mean no window, so it runs without a display, and its exit
// status is the command's.
TEST(CommandLine, TheProgramRunsItWithoutAWindow) {
    ProgramFolder folder;
    Offer(folder);
    // No folder is passed to the program, so the copy has to lie in the fixture's folder for it to
    // work on the files there.
    const QString program = folder.At(QStringLiteral("LangPick"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LANGPICK_PROGRAM), program));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With no display named and the xcb platform forced, creating a QApplication would fail, so
    // status 0 shows that none was needed. The platform must be set here because the child would
    // otherwise inherit "offscreen" from the test's own main.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(environment);
    process.start(program, {QStringLiteral("--install"), QStringLiteral("english")});
    // False on a timeout and also when the program could not be started, so the exit code is read
    // only after a real end.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    // Reading empties the buffer. The message in the exit code check above is evaluated only when
    // that check fails, so the text is still there to be read now.
    EXPECT_TRUE(process.readAllStandardError().contains("is installed"));
    EXPECT_EQ(folder.Installed().at(QStringLiteral("language.rrs")),
              ProgramFolder::ModuleBytes(QStringLiteral("english")));
    process.start(program, {QStringLiteral("--install"), QStringLiteral("klingon")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 3);
}

}  // namespace
