#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>
#include <sstream>

#include "base/resources.h"
#include "cli/robikrun.h"

namespace {

// A help document of the program folder and the heading of its tables' example column.
struct HelpDocument {
    const char* file;
    const char* exampleHeading;
};

void PrintTo(const HelpDocument& document, std::ostream* out) {
    *out << document.file;
}

const HelpDocument kHungarianHelp{"Robik3D.html", "Példa"};
const HelpDocument kEnglishHelp{"Robik3D-en.html", "Example"};

QString ReadDocument(const HelpDocument& document) {
    QFile file(QStringLiteral(ROBIK_DIST_DIR "/") + QString::fromUtf8(document.file));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << document.file;
    return QString::fromUtf8(file.readAll());
}

// A learner copies the help's examples into the command line: each must run to its end.
class HelpExamples : public testing::TestWithParam<HelpDocument> {
  protected:
    void SetUp() override { html_ = ReadDocument(GetParam()); }

    static bool IsDefinition(const QString& text) {
        return text.startsWith(QStringLiteral("PROCEDURE")) ||
               text.startsWith(QStringLiteral("FUNCTION"));
    }

    // The first example of every row of the tables with an example column.
    QStringList TableExamples() const {
        QStringList examples;
        const QRegularExpression table(QStringLiteral("<table>(.*?)</table>"),
                                       QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpression row(
            QStringLiteral("<tr><td>.*?</td><td>.*?</td><td><code>(.*?)</code>.*?</td></tr>"),
            QRegularExpression::DotMatchesEverythingOption);
        for (const auto& tableMatch : table.globalMatch(html_)) {
            const QString body = tableMatch.captured(1);
            if (!body.contains(QStringLiteral("<th>%1</th>")
                                   .arg(QString::fromUtf8(GetParam().exampleHeading)))) {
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
        const QRegularExpression code(QStringLiteral("<code class=\"%1\">(.*?)</code>").arg(name),
                                      QRegularExpression::DotMatchesEverythingOption);
        for (const auto& match : code.globalMatch(html_)) {
            codes << match.captured(1).simplified();
        }
        return codes;
    }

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

TEST_P(HelpExamples, EveryExampleRunsToItsEndWithoutAnError) {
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
    ASSERT_TRUE(commands.contains(QStringLiteral("STEP END LEFT")));
    for (const QString& command : commands) {
        std::string messages;
        EXPECT_EQ(Run(command, program, messages), kRunOk)
            << command.toStdString() << ": " << messages;
    }
    // The definitions of the tables, each alone as a learner's whole program.
    for (const QString& definition : definitions) {
        std::string messages;
        EXPECT_EQ(Run(QStringLiteral("STEP"), definition, messages), kRunOk)
            << definition.toStdString() << ": " << messages;
    }
}

// The Hungarian examples run with the shipped Magyar.rld, and the spellings the help calls
// wrong (accented letters in small case) really are refused.
TEST_P(HelpExamples, HungarianExamplesRunAndTheWrongSpellingsAreRefused) {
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
        EXPECT_EQ(Run(command, program, messages, magyar), kRunError) << command.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, HelpExamples, testing::Values(kHungarianHelp, kEnglishHelp),
                         [](const testing::TestParamInfo<HelpDocument>& info) {
                             return info.index == 0 ? std::string("Hungarian")
                                                    : std::string("English");
                         });

// The parts of a document that its translation keeps: the chapters by their anchors, and how
// many examples each kind of place holds.
struct DocumentShape {
    QStringList anchors;
    int blocks = 0;
    int tableRows = 0;
    QStringList hungarianCodes;
};

DocumentShape ShapeOf(const QString& html) {
    DocumentShape shape;
    const QRegularExpression heading(QStringLiteral("<h\\d><a name=\"([^\"]+)\">"));
    for (const auto& match : heading.globalMatch(html)) {
        shape.anchors << match.captured(1);
    }
    shape.blocks = static_cast<int>(html.count(QStringLiteral("<pre>")));
    shape.tableRows = static_cast<int>(html.count(QStringLiteral("<tr><td>")));
    const QRegularExpression code(QStringLiteral("<code class=\"(hu|hu-wrong)\">(.*?)</code>"),
                                  QRegularExpression::DotMatchesEverythingOption);
    for (const auto& match : code.globalMatch(html)) {
        shape.hungarianCodes << match.captured(1) + u':' + match.captured(2).simplified();
    }
    return shape;
}

// The English help follows the Hungarian one: a chapter, example or table row added to one
// and not to the other is found here.
TEST(HelpDocuments, TheEnglishHelpHasTheChaptersAndExamplesOfTheHungarianOne) {
    const DocumentShape hungarian = ShapeOf(ReadDocument(kHungarianHelp));
    const DocumentShape english = ShapeOf(ReadDocument(kEnglishHelp));
    EXPECT_GE(hungarian.anchors.size(), 10);
    EXPECT_EQ(english.anchors.join(u' ').toStdString(), hungarian.anchors.join(u' ').toStdString());
    EXPECT_EQ(english.blocks, hungarian.blocks);
    EXPECT_EQ(english.tableRows, hungarian.tableRows);
    EXPECT_EQ(english.hungarianCodes.join(u'\n').toStdString(),
              hungarian.hungarianCodes.join(u'\n').toStdString());
}

// A menu item's name as a sentence calls it: without its mnemonic '&', the shortcut after the tab
// and the dots that say a window follows.
QString NameInText(QString text) {
    text = text.section(u'\t', 0, 0);
    QString name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        name += text[i];
    }
    name = name.simplified();
    while (name.endsWith(u'.') || name.endsWith(QChar(0x2026))) {
        name.chop(1);
    }
    return name;
}

void CollectCommands(const std::vector<MenuItem>& items, QStringList& names) {
    for (const MenuItem& item : items) {
        if (!item.children.empty()) {
            CollectCommands(item.children, names);
        } else if (item.command != 0 && !item.separator) {
            names << NameInText(item.text);
        }
    }
}

// The main window's commands of the menu bar and the context menus, in the resources in force.
QStringList MenuCommandNames() {
    QStringList names;
    for (const int menu : {148, 174}) {
        const std::optional<MenuResource> resource = resources().Menu(menu);
        EXPECT_TRUE(resource) << menu;
        if (resource) {
            CollectCommands(resource->items, names);
        }
    }
    return names;
}

// What the document sets in bold, as NameInText gives a menu item's name.
QStringList BoldTexts(const QString& html) {
    QStringList texts;
    const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"),
                                  QRegularExpression::DotMatchesEverythingOption);
    for (const auto& match : bold.globalMatch(html)) {
        QString text = match.captured(1);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        texts << NameInText(text);
    }
    return texts;
}

TEST(HelpDocuments, NameInTextDropsTheMnemonicTheShortcutAndTheDots) {
    EXPECT_EQ(NameInText(QStringLiteral("Me&ntés más néven...")),
              QStringLiteral("Mentés más néven"));
    EXPECT_EQ(NameInText(QStringLiteral("Lé&pésenként\tF7")), QStringLiteral("Lépésenként"));
    EXPECT_EQ(NameInText(QString::fromUtf8("Feladat &megnyitása\u2026")),
              QStringLiteral("Feladat megnyitása"));
    EXPECT_EQ(NameInText(QStringLiteral("Tom && Jerry")), QStringLiteral("Tom & Jerry"));
}

// Every command a menu offers is named in bold, as the menu names it, in the document of the
// menu's language, so the topic finder leads from a menu text to its description.
TEST(HelpDocuments, EveryMenuCommandIsNamedInEachDocumentInItsLanguage) {
    const QStringList hungarian = MenuCommandNames();
    ASSERT_TRUE(LoadResourceModule(QStringLiteral(ROBIK_DIST_DIR "/Resources/english.rrs")));
    const QStringList english = MenuCommandNames();
    UnloadResourceModule();
    ASSERT_GE(hungarian.size(), 30);
    ASSERT_EQ(english.size(), hungarian.size());
    for (const auto& [document, names] :
         {std::pair{kHungarianHelp, hungarian}, std::pair{kEnglishHelp, english}}) {
        const QStringList bold = BoldTexts(ReadDocument(document));
        for (const QString& name : names) {
            EXPECT_TRUE(bold.contains(name)) << document.file << ": " << name.toStdString();
        }
    }
}

}  // namespace
