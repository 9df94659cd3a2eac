/*
 * Runs RobikRun as a child process to show that its pictures module matters only to runs that
 * write pictures. One suite copies the program into a temporary folder with a working, absent or
 * unusable module beside it, then judges runs with and without picture options by status, messages
 * and files left behind. The other suite runs the built program under the dynamic loader's trace
 * and looks for the Qt Gui and Qt Svg libraries in standard error. In both, a table row sets up
 * the run and says what must follow.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/resources.h"
#include "cli/picturemodule.h"
#include "tests/cli/robikrunprocess.h"

namespace {

const QString kTaskFolder = QStringLiteral(ROBIK_TEST_DATA_DIR "/task");
const QString kBuiltModule = QStringLiteral(ROBIK_DIST_DIR "/") + kPictureModuleFile;
const QString kOtherVersionModule = QStringLiteral(ROBIK_OTHER_PICTURES_MODULE);

// RobikRun copied alone into a folder of its own, with what the row puts beside it as its
// pictures module.
enum class Beside { Nothing, Module, NotALibrary, OtherVersion };

// The folder and what was copied into it are removed with the object, so it must outlive each run
// of Program().
class ProgramFolder {
  public:
    explicit ProgramFolder(Beside beside) {
        // The copy keeps the file's permissions and so stays executable. Constructors cannot use
        // the ASSERT macros, which return from the function, so a failed copy is only recorded
        // here.
        EXPECT_TRUE(QFile::copy(kRobikRunPath, Program()));
        const QString module = dir_.filePath(kPictureModuleFile);
        switch (beside) {
            case Beside::Nothing:
                break;
            case Beside::Module:
                EXPECT_TRUE(QFile::copy(kBuiltModule, module));
                break;
            case Beside::NotALibrary: {
                QFile file(module);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                // The file is closed at the end of this block, so the text is on disk before the
                // program starts.
                file.write("not a shared object\n");
                break;
            }
            // This library can be loaded, but its entry function returns no table, which is why
            // another message is expected than for a file that is no library.
            case Beside::OtherVersion:
                EXPECT_TRUE(QFile::copy(kOtherVersionModule, module));
                break;
        }
    }
    QString Program() const { return dir_.filePath(QStringLiteral("RobikRun")); }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  private:
    QTemporaryDir dir_;
};

std::string Text(int id) {
    return resources().String(id).toStdString();
}

struct ModuleCase {
    const char* name;
    Beside beside;
    int pictureText;  // the message of a run with pictures; 0 when they are written
};

class PictureModuleTest : public ::testing::TestWithParam<ModuleCase> {};

// A module that is missing or unusable stops a run with pictures before it starts, with its
// message and status 4, and writes no picture; a run without pictures never needs it.
TEST_P(PictureModuleTest, OnlyARunWithPicturesNeedsIt) {
    const ModuleCase& row = GetParam();
    const ProgramFolder folder(row.beside);
    const QString picture = folder.Path("room.png");
    const QString pictures = folder.Path("pictures");
    // Both ways to ask for pictures are tried on the same folder: one picture of a command text,
    // and a folder of pictures for a class check.
    const std::vector<std::vector<std::string>> runs = {
        {"--picture", picture.toStdString(), "PUT"},
        {"--task", (kTaskFolder + "/task.ini").toStdString(), "--pictures", pictures.toStdString(),
         (kTaskFolder + "/programs").toStdString()},
    };
    for (const std::vector<std::string>& arguments : runs) {
        SCOPED_TRACE(arguments.front());
        const Finished run = RunProcess(folder.Program(), arguments);
        // With a working module only status 4 is ruled out, because the class run may end with the
        // status of its own results, as the check without pictures ends with 1 below.
        if (row.pictureText == 0) {
            EXPECT_NE(run.status, 4) << run.err;
            continue;
        }
        EXPECT_EQ(run.status, 4);
        EXPECT_NE(run.err.find(Text(row.pictureText)), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(kPictureModuleFile), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    // Looked at after both runs. A pictures folder that was never made counts as empty for QDir,
    // so the refused rows pass whether or not it exists.
    EXPECT_EQ(QFile::exists(picture), row.pictureText == 0);
    EXPECT_EQ(QDir(pictures).isEmpty(), row.pictureText != 0);

    const Finished plain = RunProcess(folder.Program(), std::vector<std::string>{"PUT STEP"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, "counter=2 x=2 y=1 direction=0\n");
    const Finished check =
        RunProcess(folder.Program(),
                   std::vector<std::string>{"--task", (kTaskFolder + "/task.ini").toStdString(),
                                            (kTaskFolder + "/programs").toStdString()});
    // Status 1 is the result of the check itself, which shows that the run got past its start
    // without the module.
    EXPECT_EQ(check.status, 1) << check.err;
}

INSTANTIATE_TEST_SUITE_P(
    Modules, PictureModuleTest,
    ::testing::Values(ModuleCase{"present", Beside::Module, 0},
                      ModuleCase{"missing", Beside::Nothing, kPictureModuleMissingText},
                      ModuleCase{"not_a_library", Beside::NotALibrary, kPictureModuleMissingText},
                      ModuleCase{"other_version", Beside::OtherVersion, kPictureModuleVersionText}),
    [](const auto& info) { return std::string(info.param.name); });

struct LoadCase {
    const char* name;
    std::vector<std::string> arguments;
    bool loadsGui;
};

class QtGuiLoadTest : public ::testing::TestWithParam<LoadCase> {};

// The dynamic loader names every library it loads (LD_DEBUG=files): Qt Gui and Qt Svg come
// only with the pictures' module.
TEST_P(QtGuiLoadTest, ComesOnlyWithPictures) {
    const LoadCase& row = GetParam();
    QTemporaryDir dir;
    std::vector<std::string> arguments;
    // The temporary folder gets its name only when the test runs, so the rows hold placeholders
    // that are filled in here.
    for (const std::string& argument : row.arguments) {
        arguments.push_back(QString::fromStdString(argument)
                                .replace(QStringLiteral("{tmp}"), dir.path())
                                .replace(QStringLiteral("{task}"), kTaskFolder)
                                .toStdString());
    }
    // The loader reads this variable when a program starts, so the running test is not traced
    // itself. It is unset right after the run to keep later children untraced.
    ASSERT_EQ(setenv("LD_DEBUG", "files", 1), 0);
    const Finished run = RunProcess(kRobikRunPath, arguments);
    unsetenv("LD_DEBUG");
    ASSERT_GE(run.status, 0) << run.err;
    // Without a trace neither library name would be found and the rows that expect no Qt Gui would
    // pass for nothing. Qt Core proves that the trace is there.
    ASSERT_NE(run.err.find("libQt6Core.so"), std::string::npos) << "no loader trace: " << run.err;
    EXPECT_EQ(run.err.find("libQt6Gui.so") != std::string::npos, row.loadsGui);
    EXPECT_EQ(run.err.find("libQt6Svg.so") != std::string::npos, row.loadsGui);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, QtGuiLoadTest,
    ::testing::Values(
        LoadCase{"empty_command", {""}, false},
        LoadCase{"steps", {"REPEAT 10 TIMES STEP RIGHT *REPEAT"}, false},
        LoadCase{"saved_room", {"--save-room", "{tmp}/room.rrm", "PUT"}, false},
        LoadCase{"help", {"--help"}, false},
        LoadCase{"class_check", {"--task", "{task}/task.ini", "{task}/programs"}, false},
        LoadCase{"png_picture", {"--picture", "{tmp}/room.png", "PUT"}, true},
        LoadCase{"svg_picture", {"--picture", "{tmp}/room.svg", "PUT"}, true},
        LoadCase{"class_pictures",
                 {"--task", "{task}/task.ini", "--pictures", "{tmp}/pictures", "{task}/programs"},
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
