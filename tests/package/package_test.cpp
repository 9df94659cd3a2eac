/*
 * Builds the Debian package once with CPack and then examines the result from outside with
 * dpkg-deb. SetUpTestSuite does the build and leaves its outcome, log and package path in static
 * members; SetUp turns them into a skip or a failure before each test body. The tests read the
 * package in three ways: single control fields, the parsed content listing, and the files unpacked
 * into a temporary folder. Every outside command goes through RunTool, which returns the exit code
 * and the text printed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <map>
#include <string>

namespace {

struct Finished {
    // Stays -1 when the tool could not be started, ran out of time or crashed, so a comparison
    // with 0 covers these cases too.
    int status = -1;
    std::string out;
};

Finished RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    // Error output is mixed into the normal output, so the text shown with a failed check holds
    // the tool's own complaint.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Finished finished;
    // The limit is 300000 ms, five minutes, since a package build goes through here as well. A
    // crash ends the wait too, therefore the exit status is looked at before the exit code.
    if (process.waitForFinished(300000) && process.exitStatus() == QProcess::NormalExit) {
        finished.status = process.exitCode();
    }
    // Read whatever the outcome, so that a failed run still leaves its log.
    finished.out = process.readAll().toStdString();
    return finished;
}

// The tools end their output with a line break, which would spoil both comparisons and the
// package's file name: "amd64\n" becomes "amd64".
std::string Trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

// The Debian package as `cmake --build build --target package` makes it, from the program folder
// this build has made, in a folder of its own.
class DebianPackage : public testing::Test {
  protected:
    // Runs once before the first test of the suite, because building a package for each test would
    // be slow. It asserts nothing itself and only records what happened, for SetUp to judge.
    static void SetUpTestSuite() {
        for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "dpkg"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                // The early return leaves folder_ null, which TearDownTestSuite can still delete,
                // and the text makes each test skip with its reason.
                skipped_ =
                    std::string(tool) +
                    " is missing (packages dpkg and dpkg-dev): the Debian package is neither built "
                    "nor checked";
                return;
            }
        }
        folder_ = new QTemporaryDir;
        // The -B option sends the package into the temporary folder, so the build tree gets no
        // package file from the test.
        const Finished built =
            RunTool(QStringLiteral(ROBIK_CPACK_COMMAND),
                    {"--config", ROBIK_CPACK_CONFIG, "-G", "DEB", "-B", folder_->path()});
        built_ = built.status == 0;
        log_ = built.out;
        architecture_ = Trimmed(RunTool("dpkg", {"--print-architecture"}).out);
        // The expected name is put together from version and architecture: version 1.2 on amd64
        // would give robik3d_1.2_amd64.deb. A package under another name counts as not built, see
        // SetUp.
        package_ = folder_->filePath(
            QString::fromStdString("robik3d_" ROBIK_VERSION "_" + architecture_ + ".deb"));
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        // Must come first: without the tools built_ is false as well, and the test would fail
        // where it should be skipped.
        if (!skipped_.empty()) {
            GTEST_SKIP() << skipped_;
        }
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on
        // package_ being there.
        ASSERT_TRUE(built_) << log_;
        ASSERT_TRUE(QFile::exists(package_)) << "no " << package_.toStdString() << "\n" << log_;
    }

    static std::string Field(const char* name) {
        return Trimmed(RunTool("dpkg-deb", {"--field", package_, name}).out);
    }

    // Path (without the leading ".") and the rest of its line of `dpkg-deb --contents`.
    static std::map<std::string, std::string> Contents() {
        std::map<std::string, std::string> entries;
        const QString listing =
            QString::fromStdString(RunTool("dpkg-deb", {"--contents", package_}).out);
        for (const QString& line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // A listing line has mode, owner, size and time in front of " ./usr/bin/robik3d".
            // Going on two characters from the match skips the blank and the dot and leaves
            // "/usr/bin/robik3d". Lines without the mark, such as a message of the tool, are
            // passed over.
            const qsizetype at = line.indexOf(QStringLiteral(" ./"));
            if (at < 0) {
                continue;
            }
            QString path = line.mid(at + 2);
            QString target;
            // A symbolic link is listed as "path -> target". The target is copied, four characters
            // past the arrow's start, before truncate cuts it off the path.
            if (const qsizetype arrow = path.indexOf(QStringLiteral(" -> ")); arrow >= 0) {
                target = path.mid(arrow + 4);
                path.truncate(arrow);
            }
            // Folders are listed with a slash at the end: "/usr/" is stored as "/usr", while the
            // root "/" keeps its only character.
            if (path.endsWith(QLatin1Char('/')) && path.size() > 1) {
                path.chop(1);
            }
            // simplified() closes up the padding between the columns, so that "root/root" and a
            // link's " -> target" can be searched for in one string.
            entries[path.toStdString()] = line.left(at).simplified().toStdString() +
                                          (target.isEmpty() ? "" : " -> ") + target.toStdString();
        }
        return entries;
    }

    // Shared by the whole suite: SetUpTestSuite fills these, the tests only read them.
    static inline std::string skipped_;
    static inline QTemporaryDir* folder_ = nullptr;
    static inline bool built_ = false;
    static inline std::string log_;
    static inline std::string architecture_;
    static inline QString package_;
};

TEST_F(DebianPackage, ControlFieldsNameTheLibrariesTheProgramsLink) {
    EXPECT_EQ(Field("Package"), "robik3d");
    EXPECT_EQ(Field("Version"), ROBIK_VERSION);
    EXPECT_EQ(Field("Architecture"), architecture_);
    EXPECT_EQ(Field("Section"), "education");
    const std::string maintainer = Field("Maintainer");
    // rfind with position 0 looks at the start alone, so this means "begins with".
    EXPECT_EQ(maintainer.rfind("Robik 3D ", 0), 0u) << maintainer;
    EXPECT_NE(maintainer.find('@'), std::string::npos) << maintainer;
    EXPECT_EQ(maintainer.find("noreply"), std::string::npos) << maintainer;
    const std::string depends = Field("Depends");
    // The " (" asks for two things: the package name ends there, and a version condition follows
    // it.
    for (const char* library : {"libc6 (", "libstdc++6 (", "libqt6core6 (", "libqt6gui6 (",
                                "libqt6widgets6 (", "libqt6svg6 ("}) {
        EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
    }
    EXPECT_EQ(Field("Description").rfind("learning environment", 0), 0u);
    // LangPick's module is no package file: the package's removal takes it along.
    const Finished postrm = RunTool("dpkg-deb", {"--info", package_, "postrm"});
    // Asked for one script by name, dpkg-deb prints it and fails if the package has none, so
    // status 0 shows that the script exists.
    EXPECT_EQ(postrm.status, 0);
    EXPECT_NE(postrm.out.find("language.rrs"), std::string::npos) << postrm.out;
}

TEST_F(DebianPackage, HoldsTheProgramFolderTheCommandsAndTheDesktopFiles) {
    const std::map<std::string, std::string> contents = Contents();
    const std::string folder = "/usr/lib/robik3d";
    for (const std::string& path :
         {folder + "/Robik3D",
          folder + "/RobikRun",
          folder + "/robik-pictures.so",
          folder + "/LangPick",
          folder + "/Languages/Default.rld",
          folder + "/Languages/Magyar.rld",
          folder + "/Resources/english.rrs",
          folder + "/Resources/english.rsn",
          folder + "/Robik3D.html",
          std::string("/usr/share/applications/robik3d.desktop"),
          std::string("/usr/share/applications/langpick.desktop"),
          std::string("/usr/share/mime/packages/robik3d.xml"),
          std::string("/usr/share/icons/hicolor/scalable/apps/Robik3D.svg"),
          std::string("/usr/share/icons/hicolor/scalable/apps/LangPick.svg"),
          std::string("/usr/share/icons/hicolor/scalable/mimetypes/Robik3D.Program.svg"),
          std::string("/usr/share/icons/hicolor/scalable/mimetypes/Robik3D.Room.svg"),
          std::string("/usr/share/metainfo/hu.tivok.robik3d.metainfo.xml"),
          std::string("/usr/share/doc/robik3d/copyright"),
          std::string("/usr/share/doc/robik3d/changelog.gz"),
          std::string("/usr/share/man/man1/robik3d.1.gz"),
          std::string("/usr/share/man/man1/robikrun.1.gz"),
          std::string("/usr/share/man/man1/langpick.1.gz")}) {
        EXPECT_TRUE(contents.count(path)) << path;
    }
    for (const auto& [command, program] :
         {std::pair{"robik3d", "Robik3D"}, {"robikrun", "RobikRun"}, {"langpick", "LangPick"}}) {
        const auto link = contents.find(std::string("/usr/bin/") + command);
        // Fatal, because the next line reads through the iterator.
        ASSERT_NE(link, contents.end()) << command;
        // The link is relative: from /usr/bin, "../lib/robik3d/Robik3D" leads to
        // /usr/lib/robik3d/Robik3D.
        EXPECT_NE(link->second.find(std::string(" -> ../lib/robik3d/") + program),
                  std::string::npos)
            << link->second;
    }
    for (const auto& [path, line] : contents) {
        // "/usr" needs its own comparison, since Contents has cut the slash that the "/usr/"
        // prefix asks for.
        EXPECT_TRUE(path == "/" || path.rfind("/usr/", 0) == 0 || path == "/usr") << path;
        EXPECT_EQ(path.find("/usr/local"), std::string::npos) << path;
        EXPECT_NE(line.find("root/root"), std::string::npos) << path << ": " << line;
    }
    // A module LangPick or a test left in the program folder would be shipped to every machine.
    EXPECT_FALSE(contents.count(folder + "/language.rrs"));
}

// Debian's copyright file and the AppStream data say the same free licence, and the whole text is
// there for the reader.
TEST_F(DebianPackage, CopyrightAndAppStreamNameTheGplVersion3OrLater) {
    QTemporaryDir unpacked;
    ASSERT_EQ(RunTool("dpkg-deb", {"--extract", package_, unpacked.path()}).status, 0);
    // A file that cannot be opened reads as an empty string, which makes the checks for required
    // text fail.
    const auto read = [&unpacked](const char* path) {
        QFile file(unpacked.filePath(QString::fromLatin1(path)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QString copyright = read("usr/share/doc/robik3d/copyright");
    // The line breaks on both sides make this match a whole line, not a longer licence name.
    EXPECT_TRUE(copyright.contains(QStringLiteral("\nLicense: GPL-3.0-or-later\n")))
        << copyright.toStdString();
    EXPECT_TRUE(copyright.contains(QStringLiteral("/usr/share/common-licenses/GPL-3")));
    EXPECT_FALSE(copyright.contains(QStringLiteral("LicenseRef"))) << copyright.toStdString();
    const QString metainfo = read("usr/share/metainfo/hu.tivok.robik3d.metainfo.xml");
    EXPECT_TRUE(
        metainfo.contains(QStringLiteral("<project_license>GPL-3.0-or-later</project_license>")))
        << metainfo.toStdString();
    // Taken from the source tree, not from the package; the package only refers to the system's
    // copy of the licence.
    QFile licence(QStringLiteral(ROBIK_SOURCE_DIR "/LICENSE"));
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
    const QByteArray text = licence.readAll();
    EXPECT_TRUE(text.contains("GNU GENERAL PUBLIC LICENSE"));
    EXPECT_TRUE(text.contains("Version 3, 29 June 2007"));
}

TEST_F(DebianPackage, DesktopEntriesStartTheInstalledPrograms) {
    QTemporaryDir unpacked;
    ASSERT_EQ(RunTool("dpkg-deb", {"--extract", package_, unpacked.path()}).status, 0);
    const QString applications = unpacked.filePath(QStringLiteral("usr/share/applications"));
    for (const char* entry : {"robik3d.desktop", "langpick.desktop"}) {
        QFile file(applications + '/' + entry);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry;
        const QString text = QString::fromUtf8(file.readAll());
        // The quote is part of the match: the command has to be a quoted, absolute path under
        // /usr/bin.
        EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/usr/bin/"))) << text.toStdString();
        EXPECT_FALSE(text.contains(unpacked.path())) << text.toStdString();
    }
    const QString validate =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // An extra check where the validator is installed; elsewhere the test ends with the checks
    // above.
    if (!validate.isEmpty()) {
        const Finished checked = RunTool(
            validate, {applications + "/robik3d.desktop", applications + "/langpick.desktop"});
        EXPECT_EQ(checked.status, 0) << checked.out;
        // Status 0 alone would let remarks through; with both outputs merged, an empty text means
        // that the validator had nothing to say.
        EXPECT_EQ(checked.out, "");
    }
}

}  // namespace
