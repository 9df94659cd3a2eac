/*
 * Runs the interpreter page against a temporary module folder whose Languages directory the tests
 * fill with .rld files. A test writes its files and settings first, opens the sheet on the page,
 * reads the list, selection, path and info labels back as text, and closes the sheet to see what
 * reaches appSettings(). Selection is the thread through it all: OK stores the selected name, and
 * with nothing selected the stored name stays.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

#include "base/resources.h"
#include "settings/interpreterpage.h"
#include "sheetfixture.h"

namespace {

// Must equal the page's own item text, since it is compared both with the list and with the name
// stored in RLDFile.
const QString kBuiltin = QStringLiteral("<< Angol - beépített nyelv >>");
const QString kNoFileSelected = QStringLiteral("Nincs fájl kiválasztva!");

class InterpreterPageTest : public SheetTest {
  protected:
    void SetUp() override {
        SheetTest::SetUp();
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Languages")));
    }

    // The file is closed when the QFile goes out of scope, so its bytes are on disk before a page
    // reads them. A failed ASSERT leaves only this helper, not the test that called it.
    void AddFile(const QString& name, const QByteArray& bytes = "[Names]\n7=LEP\n") {
        QFile file(folder.filePath(QStringLiteral("Languages/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    CInterpreterPage& Page() { return sheet->Interpreter(); }
    void OpenPage() {
        OpenSheet();
        driver->Turn(1);
    }
    QStringList Items() {
        QStringList items;
        for (int row = 0; row < Page().List()->count(); ++row) {
            items << Page().List()->item(row)->text();
        }
        return items;
    }
    // An empty string stands for no selection, the same convention as FolderCase::selected.
    QString Selected() {
        const QList<QListWidgetItem*> selected = Page().List()->selectedItems();
        return selected.isEmpty() ? QString() : selected.constFirst()->text();
    }
    // The order follows the control numbers 1059 to 1062. The tests below find MadeBy first,
    // FileVersion second and NumberOfNames fourth.
    QStringList Info() {
        QStringList info;
        for (int control = 1059; control <= 1062; ++control) {
            info << Page().InfoLabel(control)->text();
        }
        return info;
    }
    // The click goes to the viewport because visualItemRect() gives viewport coordinates. Row 0 is
    // the built-in item, so files start at row 1.
    void Click(int row) {
        QListWidget* list = Page().List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(row)).center());
        Settle();
    }

    // Must stay above moduleDir: members are initialised in declaration order, and moduleDir needs
    // this path. On destruction moduleDir goes first, while the folder still exists.
    QTemporaryDir folder;
    ScopedModuleDir moduleDir{folder.path()};
};

// One folder's contents and stored name, with the list and selection they must lead to. The
// expected items include the built-in one in front.
struct FolderCase {
    const char* name;
    QStringList files;  // in Languages/; a name ending in "/" is a folder
    QString rldFile;
    QStringList items;
    QString selected;  // empty: none
};

class FolderContents : public InterpreterPageTest,
                       public testing::WithParamInterface<FolderCase> {};

TEST_P(FolderContents, GiveTheListAndItsSelectionAndOkStoresIt) {
    const FolderCase& c = GetParam();
    for (const QString& file : c.files) {
        if (file.endsWith(u'/')) {
            ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Languages/") + file));
        } else {
            AddFile(file);
        }
    }
    // Set before the page is shown, because showing it is what turns the stored name into a
    // selection.
    appSettings().RLDFile = c.rldFile;
    OpenPage();
    EXPECT_EQ(Items(), c.items);
    EXPECT_TRUE(CInterpreterPage::IsBuiltinItem(*Page().List()->item(0)));
    EXPECT_EQ(Selected(), c.selected);
    // Neither the built-in set nor an empty selection has a file behind it, so both show the same
    // text instead of a path.
    if (c.selected.isEmpty() || c.selected == kBuiltin) {
        EXPECT_EQ(Page().PathEdit()->text(), kNoFileSelected);
    } else {
        EXPECT_EQ(Page().PathEdit()->text(),
                  QDir::toNativeSeparators(folder.path() + QStringLiteral("/Languages/") +
                                           c.selected + QStringLiteral(".rld")));
    }
    driver->Ok();
    // A selection replaces the stored name with its full form, so "mag" is stored as "Magyar".
    // Without one the old name survives, even if no such file exists.
    EXPECT_EQ(appSettings().RLDFile, c.selected.isEmpty() ? c.rldFile : c.selected);
    EXPECT_EQ(appSettings().DirToRLDFiles, QStringLiteral("Languages"));
}

// The stored name is matched as a prefix of the item text: "my" finds "my.lang", and "Magyar" fits
// both "Magyar" and "Magyar2", where the first in the list wins. The case name becomes part of the
// test's name, so it may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    InterpreterPage, FolderContents,
    testing::Values(
        FolderCase{"TheDefaultFileIsSelected",
                   {"Magyar.rld", "Default.rld"},
                   "Default",
                   {kBuiltin, "Default", "Magyar"},
                   "Default"},
        FolderCase{"TheShorterOfTwoSimilarNamesComesFirst",
                   {"Magyar2.rld", "Magyar.rld"},
                   "Magyar",
                   {kBuiltin, "Magyar", "Magyar2"},
                   "Magyar"},
        FolderCase{"APrefixFindsAFileWithoutRegardToCase",
                   {"Magyar.rld", "Default.rld"},
                   "mag",
                   {kBuiltin, "Default", "Magyar"},
                   "Magyar"},
        FolderCase{
            "TheBuiltInSetIsFoundLast", {"Default.rld"}, kBuiltin, {kBuiltin, "Default"}, kBuiltin},
        FolderCase{"ANameWithADotKeepsWhatStandsBeforeTheLast",
                   {"my.lang.rld"},
                   "my",
                   {kBuiltin, "my.lang"},
                   "my.lang"},
        FolderCase{"FoldersAndOtherFilesAreNotListed",
                   {"sub.rld/", "notes.txt", "Deutsch.rld"},
                   "Deutsch",
                   {kBuiltin, "Deutsch"},
                   "Deutsch"},
        FolderCase{"NoMatchSelectsNothingAndOkKeepsTheName",
                   {"Magyar.rld"},
                   "Default",
                   {kBuiltin, "Magyar"},
                   {}},
        FolderCase{"AnEmptyFolderListsOnlyTheBuiltInSet", {}, "Default", {kBuiltin}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterpreterPageTest, AFolderThatIsMissingOrNoFolderListsOnlyTheBuiltInSet) {
    AddFile("Magyar.rld");
    // The second path does exist, but as a file, so a check for mere existence would not be
    // enough.
    for (const QString& dir : {QStringLiteral("Nowhere"), QStringLiteral("Languages/Magyar.rld")}) {
        appSettings().DirToRLDFiles = dir;
        OpenPage();
        EXPECT_EQ(Items(), QStringList{kBuiltin}) << dir.toStdString();
        EXPECT_EQ(Selected(), QString());
        // Closes the sheet without storing anything, so the next round starts from the same
        // RLDFile.
        driver->Cancel();
    }
}

TEST_F(InterpreterPageTest, TheInfoValuesOfTheSelectedFileWithQuestionMarksForTheMissingOnes) {
    // Blanks around the value and the quotes must both go: " Kiss Anna " is shown as "Kiss Anna"
    // and "\"2.0\"" as 2.0.
    AddFile("Default.rld", "[Info]\nMadeBy = Kiss Anna \nFileVersion=\"2.0\"\n[Names]\n7=STEP\n");
    // The bytes C3 B3 are the UTF-8 form of ó, so this also checks how the file is decoded.
    AddFile("Magyar.rld", "[Info]\nMadeBy=T\xc3\xb3th\nNumberOfNames=32\n");
    AddFile("Plain.rld", "[Names]\n7=X\n");
    OpenPage();
    EXPECT_EQ(Info(), (QStringList{"Kiss Anna", "2.0", "?", "?"}));
    // The rows are the built-in item, Default, Magyar and Plain, so row 2 is Magyar.
    Click(2);
    EXPECT_EQ(Selected(), QStringLiteral("Magyar"));
    EXPECT_EQ(Info(), (QStringList{QStringLiteral("Tóth"), "?", "?", "32"}));
    Click(3);
    EXPECT_EQ(Info(), (QStringList{"?", "?", "?", "?"}));
    Click(0);
    EXPECT_EQ(Page().PathEdit()->text(), kNoFileSelected);
    EXPECT_EQ(Info(), (QStringList{"?", "?", "?", "?"}));
    driver->Ok();
    // The built-in set is stored under its whole label, not as an empty name.
    EXPECT_EQ(appSettings().RLDFile, kBuiltin);
}

TEST_F(InterpreterPageTest, TypingInTheFolderEditRefillsTheListAtOnce) {
    AddFile("Default.rld");
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Languages2")));
    // The file stays empty: being listed depends on its name, not its contents.
    QFile other(folder.filePath(QStringLiteral("Languages2/Other.rld")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    OpenPage();
    ASSERT_EQ(Selected(), QStringLiteral("Default"));

    // Moves the cursor to the end so that the typed 2 turns Languages into Languages2.
    QTest::keyClick(Page().FolderEdit(), Qt::Key_End);
    QTest::keyClicks(Page().FolderEdit(), QStringLiteral("2"));
    Settle();
    EXPECT_EQ(Items(), (QStringList{kBuiltin, "Other"}));
    EXPECT_EQ(Selected(), QString());
    EXPECT_EQ(Page().PathEdit()->text(), kNoFileSelected);
    QTest::keyClick(Page().FolderEdit(), Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(Items(), (QStringList{kBuiltin, "Default"}));
    // Default is listed again but not selected again: a refill leaves the selection empty even
    // when the stored name would match.
    EXPECT_EQ(Selected(), QString());
    QTest::keyClicks(Page().FolderEdit(), QStringLiteral("2"));
    Settle();

    // The folder and the name are stored independently. The new folder is taken over, while the
    // name stays Default because nothing is selected.
    driver->Ok();
    EXPECT_EQ(appSettings().DirToRLDFiles, QStringLiteral("Languages2"));
    EXPECT_EQ(appSettings().RLDFile, QStringLiteral("Default"));
}

TEST_F(InterpreterPageTest, RefreshingFindsNewFilesAndKeepsThePathAndInfoShown) {
    AddFile("Default.rld", "[Info]\nMadeBy=A\n");
    OpenPage();
    const QString path = Page().PathEdit()->text();
    // Written after the list was filled, so only the refresh can bring it in.
    AddFile("Magyar.rld");
    QTest::mouseClick(Page().RefreshButton(), Qt::LeftButton);
    Settle();
    EXPECT_EQ(Items(), (QStringList{kBuiltin, "Default", "Magyar"}));
    // Refreshing clears the selection but not the path and info, so these still describe Default.
    // OK then has no selection to store and leaves the name as it was.
    EXPECT_EQ(Selected(), QString());
    EXPECT_EQ(Page().PathEdit()->text(), path);
    EXPECT_EQ(Info(), (QStringList{"A", "?", "?", "?"}));
    driver->Ok();
    EXPECT_EQ(appSettings().RLDFile, QStringLiteral("Default"));
}

}  // namespace
