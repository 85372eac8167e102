/*
 * Runs menu text through CleanMenuLines and ReadMenu and checks the node tree that comes back:
 * texts, ids, separators and which entries are dropped. The built-in menus take the same reader
 * through BuiltinMenuLines, and symbol lookup is checked on its own.
 */
#include "app/menu_file.h"

#include <gtest/gtest.h>

#include <string>

#include "app/button_symbols.h"

namespace {

MenuNode Read(std::string_view text, std::string_view title, bool* found = nullptr) {
  MenuNode menu;
  menu.text = "unchanged";
  const bool ok = ReadMenu(CleanMenuLines(text), title, &menu);
  if (found) *found = ok;
  return menu;
}

TEST(MenuFileTest, ReadsTheDocumentedExample) {
  const char* file =
      "TITLE 2D\r\nBEGIN\n  POPUP \"ファイル(&F)\"\n  BEGIN\n"
      "    MENUITEM \"新規図面(&N)\\tCtrl+N\", ID_FILE_NEW\n"
      "    MENUITEM SEPARATOR\n    MENUITEM \"印刷\", 57607      // a decimal id\n"
      "    MENUITEM \"十六進\", 0x8005\n  END\nEND\n";
  bool found = false;
  const MenuNode menu = Read(file, "2D", &found);
  ASSERT_TRUE(found);
  ASSERT_EQ(menu.children.size(), 1u);
  const MenuNode& file_menu = menu.children[0];
  EXPECT_EQ(file_menu.text, "ファイル(&F)");
  ASSERT_EQ(file_menu.children.size(), 4u);
  // The file holds a backslash followed by t, since the literal doubles the backslash; the reader
  // turns the pair into a real tab.
  EXPECT_EQ(file_menu.children[0].text, "新規図面(&N)\tCtrl+N");
  EXPECT_EQ(file_menu.children[0].id, 57600);
  EXPECT_EQ(file_menu.children[1].kind, MenuNode::kSeparator);
  EXPECT_EQ(file_menu.children[2].id, 57607);
  EXPECT_EQ(file_menu.children[3].id, 0x8005);
}

TEST(MenuFileTest, TitlesApostrophesAndUnknownSymbols) {
  bool found = true;
  Read("TITLE 2d\nMENUITEM \"a\", 57600\n", "2D", &found);
  EXPECT_FALSE(found) << "titles are case-sensitive";

  // Item a goes because its symbol has no id, b stays as 57601, and the apostrophe in "don't"
  // takes its own line and item c with it.
  const MenuNode menu = Read(
      "TITLE 3D\nMENUITEM \"a\", ID_NOT_THERE\nMENUITEM \"b\", ID_FILE_OPEN\n"
      "MENUITEM \"don't\", ID_FILE_NEW\nMENUITEM \"c\", ID_FILE_SAVE\n",
      "3D", &found);
  ASSERT_TRUE(found);
  ASSERT_EQ(menu.children.size(), 1u) << "unknown symbols and everything after the apostrophe go";
  EXPECT_EQ(menu.children[0].id, 57601);

  Read("TITLE 3D\nMENUITEM \"a\", 57600\n", "BOTH3D", &found);
  EXPECT_FALSE(found) << "a file with only 3D leaves the other menus";
}

TEST(MenuFileTest, HostileInputDoesNotCrash) {
  std::string deep = "TITLE 2D\n";
  for (int i = 0; i < 100000; ++i) deep += "POPUP \"p\"\n";
  bool found = false;
  Read(deep, "2D", &found);
  EXPECT_TRUE(found);
  std::string bytes = "TITLE 2D\n";
  // 37 is odd, so i * 37 modulo 256 passes through every byte value, 16 times over in 4096 steps,
  // including NUL, quotes and line ends.
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 37) & 0xFF);
  Read(bytes, "2D");
  Read("TITLE 2D\nMENUITEM \"x, 99999999999999999999\nMENUITEM", "2D");
}

TEST(MenuFileTest, BuiltinMenusAllRead) {
  const auto lines = BuiltinMenuLines();
  for (const char* name : kMainMenuNames) {
    MenuNode menu;
    ASSERT_TRUE(ReadMenu(lines, name, &menu)) << name;
    EXPECT_GE(menu.children.size(), 10u) << name;
    EXPECT_EQ(menu.children.front().text, "ファイル(&F)") << name;
  }
  EXPECT_EQ(CommandIdBySymbol("ID_VIEW_SWITCH_PROJECTION"), 33362);
  // Symbols match by exact case, and one that isn't found gives 0.
  EXPECT_EQ(CommandIdBySymbol("id_file_new"), 0);
}

}  // namespace
