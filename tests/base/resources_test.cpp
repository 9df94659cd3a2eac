/*
 * Checks the built-in resource set through resources(), which answers from that set as long as no
 * module is loaded. The numbered texts are tested by a table that feeds one parameterized test, a
 * row at a time; menus, accelerators, dialog texts and images each have a test of their own.
 * Nothing here loads a module or changes the set, so the tests can run in any order. Beside the
 * expected values they pin down what an unknown number gives: an empty text, no menu, an empty
 * table or a null image.
 */
#include "base/resources.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QKeySequence>

namespace {

// One row of the table: a number and the text expected for it. The text stays a plain pointer to a
// literal, which lets the whole table be constexpr; it becomes a QString only when the test runs.
struct StringCase {
    int id;
    const char* text;
};

// Empty on purpose: it only ties the test to its parameter type, so that GetParam() gives the
// current row.
class BuiltinStrings : public testing::TestWithParam<StringCase> {};

// The expected bytes are decoded as UTF-8 because many texts hold accented letters: the first
// letter of "Új" is two bytes but one QChar. The row with "" passes whether String() gives a null
// or an empty QString, since the two compare equal.
TEST_P(BuiltinStrings, HoldTheQuotedText) {
    EXPECT_EQ(resources().String(GetParam().id), QString::fromUtf8(GetParam().text));
}

// Every numbered text the program has always shown, written out apart from the resource files,
// so that a text changed on the way to a new feature is caught; and a number without a text.
constexpr StringCase kQuotedTexts[] = {
    StringCase{102, "Új program.rpr"},
    StringCase{103, "[%s] - Programszerkesztő"},
    StringCase{104, "&Ugrás %s parancsra..."},
    StringCase{105, "&Ugrás %s feltételre..."},
    StringCase{106, "Hiba a névben!"},
    StringCase{107, "Parancs vagy feltétel neve nem tartalmazhat szóközt!"},
    StringCase{108, "Hiba a névben!"},
    StringCase{109, "Nem volt név megadva!"},
    StringCase{
        110,
        "Ha így zárod be a szerkesztőt, akkor a változtatásaid elvesznek! Biztos, hogy bezárod?"},
    StringCase{111, "Vigyázz!"},
    StringCase{112, "Csináld!"},
    StringCase{113, "Közvetlen mód - irányítás nyilakkal"},
    StringCase{114, "Paracssor mód - irányítás parancsokkal"},
    StringCase{115, "Robik programok (*.rpr)|*.rpr|Minden fájl (*.*)|*.*||"},
    StringCase{116, "Hiba a megnyitásnál!"},
    StringCase{117,
               "El fognak veszni a saját parancsaid és feltételeid! Biztos vagy benne, hogy "
               "kitörlöd az egész programot?"},
    StringCase{118, "Az egész program törlése?"},
    StringCase{119, "[%s *] - Programszerkesztő"},
    StringCase{120, "Kilépés előtt szeretnéd menteni a változtatásokat a %s fájlba?"},
    StringCase{121, "Vigyázz!"},
    StringCase{122,
               "Ha most betöltesz egy új programod, akkor a régi parancsaid és feltételeid el "
               "fognak veszni! Mégis folytatod?"},
    StringCase{123, "A régi program törlése?"},
    StringCase{124, "Beállítások"},
    StringCase{125, "Nincs fájl kiválasztva!"},
    StringCase{126, "Nincsenek fájlok a megadott könyvtárban!"},
    StringCase{127, "Robik szobák (*.rrm)|*.rrm|Minden fájl (*.*)|*.*||"},
    StringCase{128, "Új szoba.rrm"},
    StringCase{129, "Állj!"},
    StringCase{131, "Nincs elég memória!"},
    StringCase{132, "Üres a verem!"},
    StringCase{133, "Ez a parancs nincs definiálva!"},
    StringCase{134, "Többszörösen definiált név!"},
    StringCase{135, "Hiányzó szó! Itt egy \"%s\" vagy egy \"%s\" hiányzik!"},
    StringCase{136, "Itt ilyen szó nem lehet!"},
    StringCase{137, "A struktúra vége nem található!"},
    StringCase{138, "Túl komplikált! Valószínűleg végtelen rekurzió történt!"},
    StringCase{139, "Helytelenül megadott szám!"},
    StringCase{140, "Parancssor."},
    StringCase{141, "Program."},
    StringCase{142, "%d ezredmásodpercet vár."},
    StringCase{143, "Nem vár."},
    StringCase{144, "<< Angol - beépített nyelv >>"},
    StringCase{145, "Az egész program törlése (Ctrl+N)"},
    StringCase{146, "Program betöltése (Ctrl+O)"},
    StringCase{147, "Program mentése (Ctrl+S)"},
    StringCase{148, "A program szerkesztése (Ctrl+E)"},
    StringCase{149, "A programról"},
    StringCase{152, "Hiba történt a szoba mentésekor!"},
    StringCase{153, "Hiba történt!"},
    StringCase{154, "Ez a fájl vagy nem Robik szoba fájl, vagy nem megfelelő a verziószáma!"},
    StringCase{155, "Nem megfelelő fájl!"},
    StringCase{156, "A szoba változik!"},
    StringCase{157, "A szoba méretei meg fognak változni! Tényleg folytatod?"},
    StringCase{158, "A szoba tartalmának törlése (Ctrl+R)"},
    StringCase{159, "Szoba betöltése (Ctrl+P)"},
    StringCase{160, "Szoba mentése (Ctrl+D)"},
    StringCase{161, "A szoba alapméretének beállítása (8 x 8 x 10)"},
    StringCase{162, "X: %d"},
    StringCase{163, "Y: %d"},
    StringCase{164, "Számláló: %d"},
    StringCase{166,
               "-------------------------------------------------------\nParancsok:\n--------------"
               "-----------------------------------------\n\n#07#\n    egyet lép előre\n\n#08#\n   "
               " ballra fordul\n\n#09#\n    jobbra fordul\n\n#10#\n    lerak egy téglát maga "
               "elé\n\n#11#\n    elvesz egy téglát maga elől\n\n#12#\n    maga alá rak egy "
               "jelet\n\n#13#\n    elveszi a jelet maga alól\n\n#14#\n    \"gyors\" mód, nem "
               "rajzol\n\n#15#\n    \"lassú\" (normál) mód, rajzol\n\n\n"},
    StringCase{167,
               "-------------------------------------------------------\nFeltételek:\n-------------"
               "------------------------------------------\n#22#\n    igaz, ha Robik előtt van "
               "fal\n\n#23#\n    igaz, ha Robik előtt van tégla\n\n#24#\n    igaz, ha Robik tud "
               "lépni\n\n#25#\n    igaz, ha Robik jelen áll\n\n#26# <NÉV>\n    igaz, ha van ilyen "
               "parancs,\n    vagy feltétel\n\n\n"},
    StringCase{
        168,
        "-------------------------------------------------------\nA feltétel "
        "alakjáról:\n-------------------------------------------------------\n Bárhol használjuk a "
        "feltételt,\nmindig elé kell írnunk vagy a \n#05# vagy a\n#06# kulcsszót.\n Az első nem "
        "változtat a feltétel\nértékén, a második viszont az \nellenkezőjévé változtatja. "
        "Tehát\nigazból hamis, hamisból pedig\nigaz lesz.\n\n\n"},
    StringCase{169,
               "-------------------------------------------------------\nFeltételes "
               "parancs:\n-------------------------------------------------------\n#16# <F> #17#\n "
               "   <P1>\n#27#\n    <P2>\n#28#\n\n   ha az <F> feltétel igaz, akkor a \n   <P1>, ha "
               "hamis, akkor a <P2>\n   parancso(ka)t hajtja végre \n   (nézd meg a \"feltétel\n   "
               "alakjáról\" c. fejezetet)\n\n\n"},
    StringCase{170,
               "-------------------------------------------------------\nFeltételes "
               "ciklus\n-------------------------------------------------------\n#18# <F> #19#\n   "
               " <P>\n#29#\n\n   a <P> parancso(ka)t addig\n   hajtja végre, amíg az <F>\n   "
               "feltétel igaz.\n   (nézd meg a \"feltétel\n   alakjáról\" c. fejezetet)\n\n\n"},
    StringCase{
        171,
        "-------------------------------------------------------\nCiklus\n-------------------------"
        "------------------------------\n#20# <N> #21#\n    <P>\n#30#\n\n   a <P> parancso(ka)t "
        "<N>-szer\n   hajtja végre, ahol <N> egy\n   pozitív egész szám.\n\n\n"},
    StringCase{
        172,
        "-------------------------------------------------------\nFelhasználói "
        "parancsok/feltételek\n-------------------------------------------------------\n#00#/#01# "
        "<NEV>\n#02#\n\n#31#\n\n   ha egy feltételben megadjuk\n   a #03# parancsot, akkor\n   a "
        "feltétel igaz értékkel tér\n   vissza, ha pedig a #04#\n   parancsot, akkor "
        "hamissal.\n\n\n"},
    StringCase{173, "\n"},
    StringCase{174, "Beépített &parancsok és feltételek"},
    StringCase{175, "&Felhasználói parancsok és feltételek"},
    StringCase{176, "Ezt a fájlt sajnos nem lehet inportálni a szoba méretei miatt!"},
    StringCase{178, "Új szoba.rum"},
    StringCase{181, "first"},
    StringCase{180, "Robik3D.html"},
    StringCase{99999, ""},
};

// Each row becomes a test of its own, numbered from 0, so the text of 102 is case 0. One wrong
// text therefore fails alone and does not hide the rows after it.
INSTANTIATE_TEST_SUITE_P(Quoted, BuiltinStrings, testing::ValuesIn(kQuotedTexts));

// Compares the first popup with its fixed ten entries after taking out the writing-help commands,
// so entries added in that range do not break the test.
TEST(BuiltinResources, MainMenuHasItsPopupsAndSeparators) {
    const auto menu = resources().Menu(148);
    ASSERT_TRUE(menu.has_value());
    // Has to stop the test rather than just record a failure, because items[0] and items[3] are
    // read below.
    ASSERT_EQ(menu->items.size(), 4u);
    // A copy, since its children are emptied and refilled below while the menu itself is const.
    MenuItem program = menu->items[0];
    EXPECT_EQ(program.text, "&Program");
    // The help while writing (32980-32989) and the separator before it come beside the menu's
    // own items.
    const std::vector<MenuItem> all = program.children;
    // Takes an index instead of an item so that it can be asked about the entry after the last
    // one: with i equal to all.size() the first condition is false and all[i] is not evaluated.
    const auto extra = [&all](std::size_t i) {
        return i < all.size() && all[i].command >= 32980 && all[i].command < 32990;
    };
    // Emptying the list loses nothing, as the loop reads from the separate copy in all.
    program.children.clear();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Drops a help command, and a separator only if a help command comes right after it. For
        // instance, separator, 32980, 32981, separator, 32798 is reduced to separator, 32798: the
        // second separator stays because 32798 is outside the range.
        if (!extra(i) && !(all[i].separator && extra(i + 1))) {
            program.children.push_back(all[i]);
        }
    }
    // Guards the reads up to index 9 and fails if the filter left a stray separator behind.
    ASSERT_EQ(program.children.size(), 10u);
    EXPECT_EQ(program.children[0].command, 32793);
    // The tab divides the caption from the shortcut shown beside it, and both are part of the
    // stored text.
    EXPECT_EQ(program.children[0].text, "&Szerkesztés\tCtrl+E");
    EXPECT_TRUE(program.children[1].separator);
    EXPECT_EQ(program.children[9].command, 32798);
    EXPECT_EQ(menu->items[3].text, QString::fromUtf8("Sú&gó"));
    // An unknown number gives an empty optional, which a caller can tell apart from a menu without
    // items.
    EXPECT_FALSE(resources().Menu(99999).has_value());
}

// Checks the order at its far end: the third popup by its caption and that popup's last command,
// so a popup moved from there or an entry added after the last one shows up.
TEST(BuiltinResources, ContextMenuKeepsPopupOrder) {
    const auto menu = resources().Menu(174);
    ASSERT_TRUE(menu.has_value());
    ASSERT_EQ(menu->items.size(), 3u);
    EXPECT_EQ(menu->items[2].text, "_GRAPHICS_");
    EXPECT_EQ(menu->items[2].children.back().command, 32796);
}

TEST(BuiltinResources, AcceleratorTableMapsCtrlKeysToCommands) {
    const std::vector<Accelerator> table = resources().Accelerators(173);
    ASSERT_EQ(table.size(), 9u);
    // Without this flag a table lacking Ctrl+S would pass, because the check inside the loop would
    // never run.
    bool sawSave = false;
    for (const Accelerator& entry : table) {
        // Compares parsed key sequences, not strings, so the spelling of the stored keys does not
        // matter. PortableText keeps the parsing independent of the system's language. The loop
        // goes on after a match, so a second Ctrl+S entry with another command fails too.
        if (QKeySequence::fromString(entry.keys, QKeySequence::PortableText) ==
            QKeySequence(Qt::CTRL | Qt::Key_S)) {
            EXPECT_EQ(entry.command, 32790);
            sawSave = true;
        }
    }
    EXPECT_TRUE(sawSave);
    EXPECT_TRUE(resources().Accelerators(99999).empty());
}

// A text is found by dialog and control together. The last check uses a dialog that exists with a
// control that has no text, and expects an empty string.
TEST(BuiltinResources, DialogTextsByDialogAndControl) {
    EXPECT_EQ(resources().DialogText(102, 0), "Robik 3D for Win32");
    EXPECT_EQ(resources().DialogText(163, 1068), QString::fromUtf8("&Szerkesztő"));
    EXPECT_EQ(resources().DialogText(175, 0), QString::fromUtf8("Mit importáljak?"));
    EXPECT_TRUE(resources().DialogText(102, 4242).isEmpty());
}

TEST(BuiltinResources, IconsExistAndMissingImagesAreNull) {
    for (int id : {145, 146, 155}) {
        EXPECT_FALSE(resources().Icon(id).isNull()) << id;
    }
    // The size also proves that the image was found, as a null image measures 0 by 0.
    EXPECT_EQ(resources().Bitmap(133).size(), QSize(16, 16));
    EXPECT_TRUE(resources().Icon(99999).isNull());
    EXPECT_TRUE(resources().Bitmap(99999).isNull());
}

}  // namespace
