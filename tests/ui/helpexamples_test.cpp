/*
 * Takes the code examples out of the shipped help document with regular expressions and runs each
 * through RunRobik in this process. SetUp loads the HTML, the extracting methods return lists of
 * examples, and the tests sort them into definitions, which go into the program file, and
 * commands, which are given as command text. An example passes when the run returns kRunOk, except
 * for the spellings the help calls wrong, which must return kRunError.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>
#include <sstream>

#include "cli/robikrun.h"

namespace {

// A learner copies the help's examples into the command line: each must run to its end.
class HelpExamples : public testing::Test {
  protected:
    void SetUp() override {
        QFile file(ROBIK_DIST_DIR "/Robik3D.html");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        html_ = QString::fromUtf8(file.readAll());
    }

    // Tells by the first word, in upper case and with no space before it, whether an example
    // belongs in the program file or on the command line.
    static bool IsDefinition(const QString& text) {
        return text.startsWith(QStringLiteral("PROCEDURE")) ||
               text.startsWith(QStringLiteral("FUNCTION"));
    }

    // The first example of every row of the tables with a "Példa" column.
    QStringList TableExamples() const {
        QStringList examples;
        // The lazy match stops at the first closing tag, so neighbouring tables stay apart, and
        // the dot option lets a match run over line breaks.
        const QRegularExpression table(QStringLiteral("<table>(.*?)</table>"),
                                       QRegularExpression::DotMatchesEverythingOption);
        // Three cells are asked for and the third must open with code; whatever follows the first
        // code there is skipped. Rows of header cells do not match.
        const QRegularExpression row(
            QStringLiteral("<tr><td>.*?</td><td>.*?</td><td><code>(.*?)</code>.*?</td></tr>"),
            QRegularExpression::DotMatchesEverythingOption);
        for (const auto& tableMatch : table.globalMatch(html_)) {
            const QString body = tableMatch.captured(1);
            if (!body.contains(QStringLiteral("<th>Példa</th>"))) {
                continue;
            }
            for (const auto& rowMatch : row.globalMatch(body)) {
                examples << rowMatch.captured(1);
            }
        }
        return examples;
    }

    QStringList Blocks() const {
        QStringList blocks;
        const QRegularExpression pre(QStringLiteral("<pre>(.*?)</pre>"),
                                     QRegularExpression::DotMatchesEverythingOption);
        for (const auto& match : pre.globalMatch(html_)) {
            blocks << match.captured(1);
        }
        return blocks;
    }

    // The texts of the help's <code class="NAME"> elements, in the order they stand.
    QStringList CodeOfClass(const QString& name) const {
        QStringList codes;
        // The quote closes the class name, so asking for hu does not bring in hu-wrong.
        const QRegularExpression code(QStringLiteral("<code class=\"%1\">(.*?)</code>").arg(name),
                                      QRegularExpression::DotMatchesEverythingOption);
        for (const auto& match : code.globalMatch(html_)) {
            // Joins an example broken over several source lines into one line with single spaces.
            codes << match.captured(1).simplified();
        }
        return codes;
    }

    // Writes the program to one file that each call overwrites, runs the command against it and
    // returns the status, with the error stream in messages. Normal output is dropped.
    int Run(const QString& command, const QString& program, std::string& messages,
            const std::optional<QString>& languageFile = std::nullopt) {
        const QString path = folder_.filePath(QStringLiteral("help.rpr"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(program.toUtf8());
        file.close();
        RunOptions options;
        options.commandText = command.toStdString();
        options.programFile = path;
        // Bounds an example that would otherwise loop for ever.
        options.maxSteps = 10000;
        options.languageFile = languageFile;
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunRobik(options, out, err);
        messages = err.str();
        return status;
    }

    QString html_;
    QTemporaryDir folder_;
};

TEST_F(HelpExamples, EveryExampleRunsToItsEndWithoutAnError) {
    QString program;
    QStringList commands;
    for (const QString& block : Blocks()) {
        if (IsDefinition(block)) {
            program += block + u'\n';
        } else {
            commands << block;
        }
    }
    QStringList definitions;
    for (const QString& example : TableExamples()) {
        (IsDefinition(example) ? definitions : commands) << example;
    }
    // Without this, a pattern that matched nothing would leave the loops empty and the test
    // passing.
    ASSERT_TRUE(commands.contains(QStringLiteral("STEP END LEFT")));
    for (const QString& command : commands) {
        std::string messages;
        EXPECT_EQ(Run(command, program, messages), kRunOk)
            << command.toStdString() << ": " << messages;
    }
    // The definitions of the tables, each alone as a learner's whole program.
    for (const QString& definition : definitions) {
        std::string messages;
        // STEP only gives the run something to do; the definition is tested as a program file, not
        // by calling it.
        EXPECT_EQ(Run(QStringLiteral("STEP"), definition, messages), kRunOk)
            << definition.toStdString() << ": " << messages;
    }
}

// The Hungarian examples run with the shipped Magyar.rld, and the spellings the help calls
// wrong (accented letters in small case) really are refused.
TEST_F(HelpExamples, HungarianExamplesRunAndTheWrongSpellingsAreRefused) {
    const QString magyar = QStringLiteral(ROBIK_DIST_DIR "/Languages/Magyar.rld");
    QString program;
    QStringList commands;
    for (const QString& example : CodeOfClass(QStringLiteral("hu"))) {
        if (example.startsWith(QStringLiteral("PARANCS"))) {
            program += example + u'\n';
        } else {
            commands << example;
        }
    }
    ASSERT_FALSE(program.isEmpty());
    ASSERT_GE(commands.size(), 2);
    for (const QString& command : commands) {
        std::string messages;
        EXPECT_EQ(Run(command, program, messages, magyar), kRunOk)
            << command.toStdString() << ": " << messages;
    }
    const QStringList wrong = CodeOfClass(QStringLiteral("hu-wrong"));
    ASSERT_FALSE(wrong.isEmpty());
    for (const QString& command : wrong) {
        std::string messages;
        // The program is the one the accepted commands ran with above, so the refusal has to come
        // from the command's spelling.
        EXPECT_EQ(Run(command, program, messages, magyar), kRunError) << command.toStdString();
    }
}

}  // namespace
