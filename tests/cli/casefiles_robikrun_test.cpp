/*
 * Runs each case of the language tests through the RobikRun executable and compares what comes out
 * with what the case states. A case file is parsed, its parts become temporary files or
 * command-line options, and the finished process is judged by exit status, error lines and the
 * start of its standard output. Because the program places an error by file path and the case by
 * the words program or command, the error lines are rewritten into the case's form before they are
 * compared.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "tests/cli/robikrunprocess.h"
#include "tests/lang/casefile.h"

namespace {

const QString kCaseFolder = QStringLiteral(ROBIK_TEST_DATA_DIR "/lang");
const QString kRobikRun = kRobikRunPath;

// True only when the file took the whole byte string. Without the text flag no line ends are
// translated, and the destructor closes the file before the caller can start the program that
// reads it.
bool WriteBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
}

Finished RunRobikRun(const std::vector<std::string>& arguments) {
    return RunProcess(kRobikRun, arguments);
}

// The error line "PLACE:LINE:COLUMN: error CODE: MESSAGE" said the way a case states it.
std::string DescribeErrorLines(const std::string& err, const std::string& programPath) {
    std::string out;
    std::size_t at = 0;
    while (at < err.size()) {
        // A last line without a line feed ends at the end of the text; `at` then becomes size + 1
        // and the loop stops.
        const std::size_t end = std::min(err.find('\n', at), err.size());
        const std::string line = err.substr(at, end - at);
        at = end + 1;
        const std::size_t marker = line.find(": error ");
        std::string description = line;
        if (marker != std::string::npos) {
            const std::string where = line.substr(0, marker);
            // Both colons are searched from the right, so a path with colons of its own stays
            // whole: /t/program.rpr:3:14 splits into /t/program.rpr and 3:14. With code -3 and
            // that program path the description becomes "-3 at program 3:14".
            const std::size_t columnColon = where.rfind(':');
            const std::size_t lineColon = columnColon == std::string::npos
                                              ? std::string::npos
                                              : where.rfind(':', columnColon - 1);
            const std::size_t codeEnd = line.find(':', marker + 8);
            // A line that lacks the colon after the code keeps its full text and so shows up in
            // the comparison.
            if (codeEnd != std::string::npos) {
                const std::string code = line.substr(marker + 8, codeEnd - marker - 8);
                if (columnColon == std::string::npos) {
                    // An error of the language file has no place in either text.
                    description = code;
                } else if (lineColon != std::string::npos) {
                    const std::string place = where.substr(0, lineColon);
                    description = code + " at " +
                                  (place == programPath   ? "program"
                                   : place == "<command>" ? "command"
                                                          : place) +
                                  " " + where.substr(lineColon + 1);
                }
            }
        }
        out += out.empty() ? "" : "; ";
        out += description;
    }
    return out;
}

class CaseFilesThroughRobikRun : public ::testing::TestWithParam<CaseFileName> {};

TEST_P(CaseFilesThroughRobikRun, EndAsTheFileExpects) {
    const QString path = kCaseFolder + "/" + GetParam().relative;
    SCOPED_TRACE(path.toStdString());
    const std::optional<std::string> bytes = ReadCaseBytes(path);
    ASSERT_TRUE(bytes) << "cannot read the case file";
    const ParsedCase parsed = ParseCase(*bytes);
    ASSERT_TRUE(parsed.file) << parsed.error;
    const CaseFile& c = *parsed.file;
    if (c.room == "none") {
        GTEST_SKIP() << "no room answers as the scripted world does";
    }
    ASSERT_TRUE(c.answers.empty() || !c.room.empty())
        << "a case with \"# world:\" answers names the room that gives them, or none";

    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString programPath = tmp.path() + "/program.rpr";
    ASSERT_TRUE(WriteBytes(programPath, c.program));
    std::vector<std::string> arguments = {"--program",
                                          QFile::encodeName(programPath).toStdString()};
    if (!c.spellings.empty()) {
        std::string names = "[Names]\n";
        for (const auto& [index, spelling] : c.spellings) {
            names += std::to_string(index) + "=" + spelling + "\n";
        }
        const QString languagePath = tmp.path() + "/keywords.rld";
        ASSERT_TRUE(WriteBytes(languagePath, names));
        arguments.insert(arguments.end(),
                         {"--language", QFile::encodeName(languagePath).toStdString()});
    }
    if (!c.room.empty()) {
        const QString room = kCaseFolder + "/rooms/" + QString::fromStdString(c.room);
        arguments.insert(arguments.end(), {"--room", QFile::encodeName(room).toStdString()});
    }
    if (c.stopAfterAsks >= 0) {
        // The scripted world's stop after its questions is the step limit after the operations
        // the trace shows.
        ASSERT_TRUE(c.requests) << "a case with \"# stop:\" needs \"# expect: requests\" here";
        arguments.insert(arguments.end(),
                         {"--max-steps", std::to_string(LimitedOperations(*c.requests))});
    }
    // The two dashes end the options, so a command that begins with a dash is still read as the
    // command.
    arguments.insert(arguments.end(), {"--", c.command});

    const Finished finished = RunRobikRun(arguments);
    ASSERT_NE(finished.status, -1) << "RobikRun did not end in time or by itself";
    // An expected error outranks a stop: 2 for an error, 3 for the step limit, 0 for a normal end.
    const int status = c.error ? 2 : c.stopAfterAsks >= 0 ? 3 : 0;
    EXPECT_EQ(finished.status, status) << finished.err;
    std::string error;
    if (c.error) {
        error = c.error->Describe();
    }
    // `error` stays empty when the case expects none, so then a single unexpected line on standard
    // error fails the test.
    EXPECT_EQ(DescribeErrorLines(finished.err, QFile::encodeName(programPath).toStdString()), error)
        << finished.err;
    if (c.requests) {
        // The closing space makes the number match whole: counter=1 must not be satisfied by
        // counter=12.
        const std::string counter =
            "counter=" + std::to_string(CountedOperations(*c.requests)) + " ";
        EXPECT_EQ(finished.out.substr(0, counter.size()), counter) << finished.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Lang, CaseFilesThroughRobikRun,
                         ::testing::ValuesIn(CaseFilesUnder(kCaseFolder)),
                         [](const auto& info) { return CaseTestName(info.param); });

}  // namespace
