#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>

// Every popup of every menu resource, in both sets, read from the resource sources so that a menu
// added later is held to the same rule: the items of one popup never share a mnemonic letter.
namespace {

const QString kSources = QStringLiteral(ROBIK_RESOURCE_SOURCES_DIR);

// The letter after the single '&' of a menu text ("&&" is a plain '&'), without its case and
// accent, so that "&É" and "&e" are the same key; null when the text has none.
QChar MnemonicLetter(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') {
            continue;
        }
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        const QString base = QString(text[i + 1]).normalized(QString::NormalizationForm_D);
        return base.front().toCaseFolded();
    }
    return {};
}

struct Clash {
    QString place;
    QString first;
    QString second;
};

// Checks the items of one popup (the menu bar's popups count as the items of the bar), then each
// of their own popups.
void CheckPopup(const QJsonArray& items, const QString& place, std::vector<Clash>& clashes) {
    std::map<QChar, QString> taken;
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        const QString text = item.value(QStringLiteral("text")).toString();
        if (const QChar letter = MnemonicLetter(text); !letter.isNull()) {
            const auto [at, added] = taken.emplace(letter, text);
            if (!added) {
                clashes.push_back({place, at->second, text});
            }
        }
        if (item.contains(QStringLiteral("items"))) {
            CheckPopup(item.value(QStringLiteral("items")).toArray(), place + u'/' + text, clashes);
        }
    }
}

QJsonObject ReadMenus(const QString& set) {
    QFile file(kSources + u'/' + set + QStringLiteral("/menus.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << set.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

TEST(MenuMnemonics, LetterIsTakenFromTheSingleAmpersandWithoutCaseOrAccent) {
    const struct {
        const char* text;
        QChar letter;
    } cases[] = {
        {"&Betöltés...", u'b'},    {"Me&ntés", u'n'},          {"&Éjjel", u'e'},
        {"Sú&gó", u'g'},           {"Lé&pésenként\tF7", u'p'}, {"Kép &ÖNTÉS", u'o'},
        {"Tom && Jerry", QChar()}, {"A && &B", u'b'},          {"Nincs", QChar()},
        {"Vége&", QChar()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MnemonicLetter(QString::fromUtf8(c.text)), c.letter);
    }
}

TEST(MenuMnemonics, NoTwoItemsOfOnePopupShareALetterInEitherSet) {
    for (const QString& set : {QStringLiteral("hu"), QStringLiteral("en")}) {
        const QJsonObject menus = ReadMenus(set);
        ASSERT_FALSE(menus.isEmpty()) << set.toStdString();
        std::vector<Clash> clashes;
        for (auto it = menus.begin(); it != menus.end(); ++it) {
            CheckPopup(it.value().toArray(), set + u'/' + it.key(), clashes);
        }
        for (const Clash& clash : clashes) {
            ADD_FAILURE() << clash.place.toStdString() << ": \"" << clash.first.toStdString()
                          << "\" and \"" << clash.second.toStdString() << '"';
        }
    }
}

}  // namespace
