/*
 * Exercises line parsing, settings kept per section, the folder tree, the choice of the root
 * folder and the drag hover counter, all without a dialog. The tree tests share a fixture that
 * builds a small folder on disk, and they compare items with the disk after an operation. Folders
 * are filled when expanded and their children are replaced when they are read again, so tests
 * expand before they search and look items up anew after a reload.
 */
#include "text/dialogs/text_templates.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/settings_store.h"
#include "ui/spin.h"

namespace text {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  // An ofstream does not create missing folders, so the parents are made first.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(TemplateLinesTest, TextCaptionQuoteAndComments) {
  // Seven input lines give five entries, as the comment and the blank line are dropped. The first
  // quote after the start splits a line, so a'b'c has text a and caption b'c. Text before a quote
  // is trimmed, while a line without one keeps its spaces in the text and loses them only in the
  // caption. A bare LF and a last line with no line end are both accepted.
  const auto lines = ParseTemplateLines(
      "  DOOR W=900 ' door width  \r\n"
      "'quoted\r\n"
      "// a comment\r\n"
      "\r\n"
      "plain  \r\n"
      "a'b'c\n"
      "last");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].text, "DOOR W=900");
  EXPECT_EQ(lines[0].caption, "door width");
  EXPECT_EQ(lines[1].text, "'quoted");  // a leading quote is returned unchanged
  EXPECT_EQ(lines[1].caption, "'quoted");
  EXPECT_EQ(lines[2].text, "plain  ");
  EXPECT_EQ(lines[2].caption, "plain");
  EXPECT_EQ(lines[3].text, "a");
  EXPECT_EQ(lines[3].caption, "b'c");
  EXPECT_EQ(lines[4].text, "last");

  // The indices 4, 0, 2 come out in line order 0, 2, 4, and indices outside the list, such as -1
  // and 99, are skipped.
  EXPECT_EQ(GetSelectedText(lines, {4, 0, 2}), "DOOR W=900\r\nplain  \r\nlast");
  EXPECT_EQ(GetSelectedText(lines, {}), "");
  EXPECT_EQ(GetSelectedText(lines, {-1, 99}), "");
  EXPECT_TRUE(ReadTemplateFile("/nonexistent/x.txt").empty());
}

TEST(TemplateSettingsTest, DefaultsAndRoundTrip) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test");
  TemplateSettings settings;
  settings.Load(profile, "TextTemplate");
  EXPECT_EQ(settings.tree_width, 200);
  EXPECT_EQ(settings.list_width, 200);
  EXPECT_EQ(settings.column_caption, 250);
  EXPECT_EQ(settings.column_text, 0);
  EXPECT_EQ(settings.select_index, -1);
  settings.select_index = 3;
  settings.current_dir = "/t/a/";
  // Saved under one section and loaded from two: the index 3 must return for Leader while
  // TextTemplate stays at its default of -1.
  settings.Save(profile, "Leader");
  TemplateSettings leader;
  leader.Load(profile, "Leader");
  EXPECT_EQ(leader.select_index, 3);
  EXPECT_EQ(leader.current_dir, "/t/a/");
  TemplateSettings other;
  other.Load(profile, "TextTemplate");
  EXPECT_EQ(other.select_index, -1);
}

class TemplateTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = fs::temp_directory_path() /
           ("orv_templates_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    root = base / "root";
    // The upper-case extension shows that matching ignores case, and notes.md next to it is there
    // to be left out.
    WriteFile(root / "b" / "walls.TXT", "wall'caption\r\n");
    WriteFile(root / "b" / "notes.md", "x");
    WriteFile(root / "a" / "deep" / "x.txt", "x");
    WriteFile(root / "top.txt", "t");
  }
  void TearDown() override { fs::remove_all(base); }

  std::vector<std::string> Labels(TemplateTree::Item* item) {
    std::vector<std::string> labels;
    for (auto& child : item->children) labels.push_back(child->label);
    return labels;
  }

  fs::path base, root;
};

TEST_F(TemplateTreeTest, FoldersFillLazilySortedWithTemplateFilesOnly) {
  TemplateTree tree(root);
  EXPECT_EQ(tree.root()->label, "文字テンプレート(" + root.string() + ")");
  EXPECT_TRUE(tree.root()->children.empty());
  tree.Expand(tree.root());
  EXPECT_EQ(Labels(tree.root()), (std::vector<std::string>{"a", "b", "top.txt"}));
  TemplateTree::Item* b = tree.Find(tree.root(), "b");
  tree.Expand(b);
  EXPECT_EQ(Labels(b), (std::vector<std::string>{"walls.TXT"}));
  EXPECT_EQ(tree.ItemPath(b->children[0].get()), root / "b" / "walls.TXT");
  // A file added later shows after the node is reset.
  WriteFile(root / "b" / "new.txt", "n");
  // The tree does not follow the disk by itself, so the new file stays unseen until the reset,
  // which refills the folder without another Expand.
  EXPECT_EQ(b->children.size(), 1u);
  tree.ResetFolderNode(b);
  EXPECT_EQ(Labels(b), (std::vector<std::string>{"new.txt", "walls.TXT"}));
}

TEST_F(TemplateTreeTest, ResetAndSelectWalksAsFarAsItFinds) {
  TemplateTree tree(root);
  // The walk finds a, then deep, and stops at the missing name with deep selected. A path outside
  // the root matches nothing and leaves the root selected.
  tree.ResetAndSelect(root / "a" / "deep" / "missing");
  EXPECT_EQ(tree.SelectedPath(), root / "a" / "deep");
  tree.ResetAndSelect("/elsewhere/a");
  EXPECT_EQ(tree.selected(), tree.root());
  // F5 without a selection: the root selected.
  tree.Select(nullptr);
  tree.Refresh();
  EXPECT_EQ(tree.selected(), tree.root());
}

TEST_F(TemplateTreeTest, NewFoldersTakeTheFirstFreeNumber) {
  TemplateTree tree(root);
  TemplateTree::Item* first = tree.NewFolder();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->label, "新規フォルダ(0)");
  // A new folder becomes the selection and the next one is made under the selection, so the root
  // is chosen again to put both side by side.
  tree.Select(tree.root());
  TemplateTree::Item* second = tree.NewFolder();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->label, "新規フォルダ(1)");
  EXPECT_TRUE(fs::is_directory(root / "新規フォルダ(1)"));
  EXPECT_EQ(tree.selected(), second);
}

TEST_F(TemplateTreeTest, RenameStaysInsideItsFolder) {
  TemplateTree tree(root);
  tree.Expand(tree.root());
  TemplateTree::Item* a = tree.Find(tree.root(), "a");
  // These labels are empty, unchanged, lead out of the folder, hold a separator or belong to the
  // sibling b. Each refusal must also leave the item's label as it was.
  for (const char* label : {"", "a", "../out", "..", ".", "x/y", "b"}) {
    SCOPED_TRACE(label);
    EXPECT_FALSE(tree.Rename(a, label));
    EXPECT_EQ(a->label, "a");
  }
  EXPECT_FALSE(fs::exists(base / "out"));
  EXPECT_TRUE(tree.Rename(a, "renamed"));
  EXPECT_TRUE(fs::is_directory(root / "renamed" / "deep"));
  // The root item and files cannot be renamed, only folders below the root.
  EXPECT_FALSE(tree.Rename(tree.root(), "x"));
  EXPECT_FALSE(tree.Rename(tree.Find(tree.root(), "top.txt"), "y.txt"));
}

TEST_F(TemplateTreeTest, DeleteAndDropChangeTheTreeOnlyWhenDoneOnDisk) {
  TemplateTree tree(root);
  tree.Expand(tree.root());
  std::vector<std::pair<fs::path, bool>> removed;
  bool remove_succeeds = false;
  // The remover's result decides whether the item leaves the tree: false keeps b, true drops it.
  // The second argument of Delete arrives here as for_good.
  tree.set_remover([&](const fs::path& path, bool for_good) {
    removed.emplace_back(path, for_good);
    if (remove_succeeds) fs::remove_all(path);
    return remove_succeeds;
  });
  TemplateTree::Item* b = tree.Find(tree.root(), "b");
  EXPECT_FALSE(tree.Delete(b, false));
  EXPECT_NE(tree.Find(tree.root(), "b"), nullptr);
  remove_succeeds = true;
  EXPECT_TRUE(tree.Delete(b, true));
  EXPECT_EQ(tree.Find(tree.root(), "b"), nullptr);
  EXPECT_EQ(removed.back(), std::make_pair(root / "b", true));

  TemplateTree::Item* a = tree.Find(tree.root(), "a");
  // With false as the last argument the file is moved, so it must be gone from its old place.
  EXPECT_TRUE(tree.Drop(root / "top.txt", a, false));
  EXPECT_TRUE(fs::exists(root / "a" / "top.txt"));
  EXPECT_FALSE(fs::exists(root / "top.txt"));
  EXPECT_NE(tree.Find(a, "top.txt"), nullptr);
  // With true the file is copied, so a keeps its top.txt. That copy is the taken name which the
  // later drop of top.txt onto a runs into.
  EXPECT_TRUE(tree.Drop(root / "a" / "top.txt", tree.root(), true));
  EXPECT_TRUE(fs::exists(root / "top.txt"));
  a = tree.Find(tree.root(), "a");  // the root was read again
  ASSERT_NE(a, nullptr);
  // The reload gave a new, unfilled item, so it must be expanded before deep can be found in it.
  tree.Expand(a);
  // Nothing goes into itself, onto a name taken, or in from outside onto a
  // folder outside.
  EXPECT_FALSE(tree.Drop(root / "a", tree.Find(a, "deep"), false));
  EXPECT_FALSE(tree.Drop(root / "top.txt", a, false));
  EXPECT_FALSE(tree.Drop(root / "missing.txt", a, false));
}

TEST_F(TemplateTreeTest, DefaultRootIsMadeBesideTheProgramOrUnderTheUsersData) {
  const fs::path program = base / "program";
  fs::create_directories(program);
  ui::SetProgramFolder(program);
  TemplateSettings settings;
  EXPECT_EQ(TemplateRoot(settings), program / "Template" / "Text");
  EXPECT_TRUE(fs::is_directory(program / "Template" / "Text"));
  // A program folder that cannot be written: the user's data folder.
  const fs::path blocked = base / "file";
  WriteFile(blocked, "not a folder");
  ui::SetProgramFolder(blocked);
  const char* old = std::getenv("XDG_DATA_HOME");
  // The value is copied because setenv may invalidate the pointer from getenv. Afterwards old
  // serves only to tell a variable that was unset from one that was empty.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
  EXPECT_EQ(TemplateRoot(settings), base / "data" / "orvane" / "Template" / "Text");
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  settings.root = (base / "mine").string();
  EXPECT_EQ(TemplateRoot(settings), base / "mine");
  // The program folder outlives this test's objects, so it is cleared here for the tests that
  // follow.
  ui::SetProgramFolder({});
  // A root that cannot be made gives a tree with the root item alone.
  settings.root = (blocked / "x").string();
  EXPECT_EQ(TemplateRoot(settings), fs::path());
  TemplateTree empty{fs::path()};
  empty.Expand(empty.root());
  EXPECT_TRUE(empty.root()->children.empty());
}

TEST(DragHoverTest, ExpandsAfterTheTenthNotificationOverOneItem) {
  DragHover hover;
  int a = 0, b = 0;
  // The first call only takes note of the item. The next nine raise the count from 1 to 9, and the
  // tenth repeat returns true and sets it back to 0. Moving to another item starts over at 0.
  EXPECT_FALSE(hover.Over(&a));
  for (int i = 1; i <= 9; ++i) {
    EXPECT_FALSE(hover.Over(&a)) << i;
    EXPECT_EQ(hover.count(), i);
  }
  EXPECT_TRUE(hover.Over(&a));
  EXPECT_EQ(hover.count(), 0);
  hover.Over(&a);
  hover.Over(&a);
  EXPECT_FALSE(hover.Over(&b));
  EXPECT_EQ(hover.count(), 0);
}

}  // namespace
}  // namespace text
