#include "base/resources.h"

#include <gtest/gtest.h>

namespace {

struct StringCase {
    int id;
    const char* text;
};

class BuiltinStrings : public testing::TestWithParam<StringCase> {};

TEST_P(BuiltinStrings, HoldTheQuotedText) {
    EXPECT_EQ(resources().String(GetParam().id), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Representative, BuiltinStrings,
    testing::Values(StringCase{181, "first"}, StringCase{180, "Robik3D.html"},
                    StringCase{102, "Új program.rpr"},
                    StringCase{135, "Hiányzó szó! Itt egy \"%s\" vagy egy \"%s\" hiányzik!"},
                    StringCase{150, "Robik 3D program"}, StringCase{151, "Robik 3D szoba"},
                    StringCase{173, "\n"}, StringCase{99999, ""}));

TEST(BuiltinResources, MainMenuHasItsPopupsAndSeparators) {
    const auto menu = resources().Menu(148);
    ASSERT_TRUE(menu.has_value());
    ASSERT_EQ(menu->items.size(), 4u);
    const MenuItem& program = menu->items[0];
    EXPECT_EQ(program.text, "&Program");
    ASSERT_EQ(program.children.size(), 10u);
    EXPECT_EQ(program.children[0].command, 32793);
    EXPECT_EQ(program.children[0].text, "&Szerkesztés\tCtrl+E");
    EXPECT_TRUE(program.children[1].separator);
    EXPECT_EQ(program.children[9].command, 32798);
    EXPECT_EQ(menu->items[3].text, QString::fromUtf8("Sú&gó"));
    EXPECT_FALSE(resources().Menu(99999).has_value());
}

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
    bool sawSave = false;
    for (const Accelerator& entry : table) {
        if (entry.keys == QKeySequence(Qt::CTRL | Qt::Key_S)) {
            EXPECT_EQ(entry.command, 32790);
            sawSave = true;
        }
    }
    EXPECT_TRUE(sawSave);
    EXPECT_TRUE(resources().Accelerators(99999).empty());
}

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
    EXPECT_EQ(resources().Bitmap(133).size(), QSize(16, 16));
    EXPECT_TRUE(resources().Icon(99999).isNull());
    EXPECT_TRUE(resources().Bitmap(99999).isNull());
}

}  // namespace
