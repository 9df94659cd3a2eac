#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <map>
#include <set>

#include "base/resources.h"
#include "tests/base/hungariantext.h"

// The English module against the built-in Hungarian set, read from the resource sources, so
// that every text added to the Hungarian set later is held to the same rules.
namespace {

const QString kSources = QStringLiteral(ROBIK_RESOURCE_SOURCES_DIR);

// Every value of a resource file by its place: "/148/0/items/2/text", "/100/-3", "/112".
using Leaves = std::map<QString, QJsonValue>;

void Flatten(const QJsonValue& value, const QString& place, Leaves& leaves) {
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            Flatten(it.value(), place + u'/' + it.key(), leaves);
        }
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            Flatten(array[i], place + u'/' + QString::number(i), leaves);
        }
    } else {
        leaves[place] = value;
    }
}

Leaves ReadLeaves(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError)
        << path.toStdString() << ": " << error.errorString().toStdString();
    Leaves leaves;
    Flatten(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), {},
            leaves);
    return leaves;
}

// A text a person reads; key sequences, command numbers and flags are not.
bool IsText(const QString& place, const QJsonValue& value) {
    return value.isString() && !place.endsWith(QStringLiteral("/keys"));
}

// One resource kind in both languages.
struct ResourceFile {
    QString name;
    Leaves hungarian;
    Leaves english;
};

std::vector<ResourceFile> ResourceFiles() {
    std::vector<ResourceFile> files;
    const QStringList names =
        QDir(kSources + QStringLiteral("/hu")).entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString& name : names) {
        files.push_back({name, ReadLeaves(kSources + QStringLiteral("/hu/") + name),
                         ReadLeaves(kSources + QStringLiteral("/en/") + name)});
    }
    return files;
}

std::string Where(const ResourceFile& file, const QString& place) {
    return (file.name + place).toStdString();
}

// The parts of a text the program or the learner relies on beyond its words: printf and arg fields,
// the reference's keyword marks (#07#) and the shortcut written after a tab in a menu item.
QStringList FixedParts(const QString& text) {
    static const QRegularExpression parts(
        QStringLiteral("%[-0-9.]*[a-zA-Z%]|%\\d|#\\d\\d#|\\t.*$"));
    QStringList found;
    for (const auto& match : parts.globalMatch(text)) {
        found << match.captured();
    }
    return found;
}

// Words a text may share with its Hungarian one: names and the words both languages use.
bool SameInBothLanguages(QString text) {
    static const QStringList shared = {
        QStringLiteral("OK"),
        QStringLiteral("Program"),
        QStringLiteral("Platform"),
        QStringLiteral("Robik"),
        QStringLiteral("D"),
        QStringLiteral("for"),
        QStringLiteral("Win"),
        QStringLiteral("first"),
        QStringLiteral("X"),
        QStringLiteral("Y"),
        QStringLiteral("Ctrl"),
        QStringLiteral("Alt"),
        QStringLiteral("Shift"),
        QStringLiteral("rpr"),
        QStringLiteral("rrm"),
        QStringLiteral("rum"),
        QStringLiteral("pro"),
        QStringLiteral("html"),
        // The golfer's word for the operations a case should take, in both languages.
        QStringLiteral("par"),
    };
    // Popup names such as _POSITIONS_ are the program's own and never shown; printf fields
    // are no words.
    static const QRegularExpression unread(QStringLiteral("_[A-Z]+_|%[-0-9.]*[a-zA-Z]"));
    static const QRegularExpression word(QStringLiteral("\\p{L}+"));
    text.remove(unread);
    for (const auto& match : word.globalMatch(text)) {
        if (!shared.contains(match.captured(), Qt::CaseInsensitive)) {
            return false;
        }
    }
    return true;
}

TEST(EnglishModule, HoldsEveryResourceOfTheBuiltInSet) {
    const std::vector<ResourceFile> files = ResourceFiles();
    ASSERT_GE(files.size(), 4u);
    for (const ResourceFile& file : files) {
        ASSERT_FALSE(file.english.empty()) << "en/" << file.name.toStdString();
        for (const auto& [place, value] : file.hungarian) {
            const auto english = file.english.find(place);
            if (english == file.english.end()) {
                ADD_FAILURE() << Where(file, place) << " is missing in English";
                continue;
            }
            if (IsText(place, value)) {
                EXPECT_EQ(english->second.toString().isEmpty(), value.toString().isEmpty())
                    << Where(file, place);
            } else {
                // Commands, separators and accelerator keys are the same in every language.
                EXPECT_EQ(english->second, value) << Where(file, place);
            }
        }
        for (const auto& [place, value] : file.english) {
            EXPECT_TRUE(file.hungarian.contains(place))
                << Where(file, place) << " is in English only";
        }
    }
}

// Texts the built-in set keeps in English on purpose, each with its reason.
const std::set<std::string> kEnglishInBothSets = {
    // The size edits' refusals: the settings sheet has always shown them in these words.
    "strings.json/240",
    "strings.json/241",
};

TEST(EnglishModule, HasNoTextLeftInHungarian) {
    for (const ResourceFile& file : ResourceFiles()) {
        for (const auto& [place, value] : file.english) {
            if (!IsText(place, value)) {
                continue;
            }
            const QString text = value.toString();
            const QString sign = hungarian_text::HungarianSign(text);
            EXPECT_TRUE(sign.isEmpty()) << Where(file, place) << ": \"" << text.toStdString()
                                        << "\" is Hungarian (" << sign.toStdString() << ")";
            const auto hungarian = file.hungarian.find(place);
            if (hungarian != file.hungarian.end() && hungarian->second.toString() == text &&
                kEnglishInBothSets.count(Where(file, place)) == 0) {
                EXPECT_TRUE(SameInBothLanguages(text))
                    << Where(file, place) << ": \"" << text.toStdString()
                    << "\" is the very text of the Hungarian set: one of the two is untranslated";
            }
        }
    }
}

TEST(EnglishModule, KeepsEachTextsFieldsMarksAndShortcuts) {
    for (const ResourceFile& file : ResourceFiles()) {
        for (const auto& [place, value] : file.hungarian) {
            const auto english = file.english.find(place);
            if (IsText(place, value) && english != file.english.end()) {
                EXPECT_EQ(FixedParts(english->second.toString()), FixedParts(value.toString()))
                    << Where(file, place);
            }
        }
    }
    const Leaves strings = ReadLeaves(kSources + QStringLiteral("/en/strings.json"));
    ASSERT_TRUE(strings.contains(QStringLiteral("/181")));
    EXPECT_EQ(strings.at(QStringLiteral("/181")).toString(), QStringLiteral("first"));
}

// What ships is the module built from the sources: it answers with the English texts.
TEST(EnglishModule, TheBuiltModuleAnswersWithTheEnglishTexts) {
    ASSERT_TRUE(LoadResourceModule(QStringLiteral(ROBIK_DIST_DIR "/Resources/english.rrs")));
    const Leaves strings = ReadLeaves(kSources + QStringLiteral("/en/strings.json"));
    for (const auto& [place, value] : strings) {
        EXPECT_EQ(resources().String(place.mid(1).toInt()), value.toString())
            << place.toStdString();
    }
    const Leaves dialogs = ReadLeaves(kSources + QStringLiteral("/en/dialogs.json"));
    for (const auto& [place, value] : dialogs) {
        const QStringList ids = place.split(u'/', Qt::SkipEmptyParts);
        ASSERT_EQ(ids.size(), 2) << place.toStdString();
        EXPECT_EQ(resources().DialogText(ids[0].toInt(), ids[1].toInt()), value.toString())
            << place.toStdString();
    }
    UnloadResourceModule();
}

struct DetectorCase {
    const char* text;
    const char* sign;  // empty: English
};

class HungarianDetector : public testing::TestWithParam<DetectorCase> {};

TEST_P(HungarianDetector, NamesWhatMakesATextHungarian) {
    EXPECT_EQ(hungarian_text::HungarianSign(QString::fromUtf8(GetParam().text)),
              QString::fromUtf8(GetParam().sign));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HungarianDetector,
    testing::Values(DetectorCase{"Új program.rpr", "Ú"}, DetectorCase{"Nem vár.", "á"},
                    DetectorCase{"Nem var.", "Nem"}, DetectorCase{"Parancssor.", "Parancssor"},
                    DetectorCase{"Jel vo&nala:", "Jel"}, DetectorCase{"Szoba", "Szoba"},
                    DetectorCase{"Ki a \u201eRobik\u201d?", "\u201e"},
                    DetectorCase{"Command line.", ""}, DetectorCase{"Do it!", ""},
                    DetectorCase{"Keywords of Magyar.rld", ""},
                    DetectorCase{"Waits %d milliseconds.", ""}, DetectorCase{"", ""}));

// The detector is only as good as its words: every built-in text that is not the same in
// English must look Hungarian to it, or untranslated texts like it would pass unseen.
TEST(HungarianDetector, SeesEveryBuiltInTextThatEnglishSaysOtherwise) {
    for (const ResourceFile& file : ResourceFiles()) {
        for (const auto& [place, value] : file.hungarian) {
            const auto english = file.english.find(place);
            if (IsText(place, value) && english != file.english.end() &&
                english->second.toString() != value.toString() &&
                !SameInBothLanguages(value.toString())) {
                EXPECT_FALSE(hungarian_text::HungarianSign(value.toString()).isEmpty())
                    << Where(file, place) << ": \"" << value.toString().toStdString() << "\"";
            }
        }
    }
}

}  // namespace
