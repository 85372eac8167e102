/*
 * Runs FolderTree against real folders in a temporary directory and checks both its nodes and the
 * disk. The usual path of a test is Tree(), which lays out the library and names it in the
 * settings, then Open, then Fill before children are looked up, as nodes appear when a folder is
 * filled. The base class supplies the settings store and collects the messages shown, whose count
 * tells whether a failure was reported.
 */
#include "render/library/folder_tree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "render/preview/tests/editor_test_support.h"

namespace render::library {
namespace {

namespace fs = std::filesystem;

// Stands in for the file list and keeps the calls in order, so a test can check the last folder
// shown and the files picked.
class RecordingPane : public FolderPane {
 public:
  void ShowFolder(const std::string& folder) override { shown.push_back(folder); }
  void SelectFile(const std::string& file) override { selected.push_back(file); }
  std::vector<std::string> shown, selected;
};

std::vector<std::string> Names(const FolderNode* node) {
  std::vector<std::string> names;
  for (const auto& c : node->children) names.push_back(c->name);
  return names;
}

// Searches direct children that are already filled in; null when there is none of that name. The
// node stays owned by its parent.
FolderNode* Child(FolderNode* node, const std::string& name) {
  for (auto& c : node->children)
    if (c->name == name) return c.get();
  return nullptr;
}

class FolderTreeTest : public testing::EditorTest {
 protected:
  FolderTreeTest() {
    std::random_device random;
    base = fs::temp_directory_path() / ("orv_folder_tree_" + std::to_string(random()));
    fs::create_directories(base / "program");
    fs::create_directories(base / "user");
  }
  ~FolderTreeTest() override {
    // With an error code a failed removal does not throw, which in a destructor would end the
    // program.
    std::error_code ec;
    fs::remove_all(base, ec);
  }
  // A tree on the root `root` (made with its sub-folders).
  FolderTree Tree(const std::vector<std::string>& folders) {
    const fs::path root = base / "lib";
    for (const std::string& f : folders) fs::create_directories(root / f);
    fs::create_directories(root);
    // Written before the tree is built, so that it finds this root instead of making its own
    // folder.
    profile.WriteString("MaterialLibrary", "Root", root.string());
    FolderTree tree(LibraryKind::kMaterial, base / "program", base / "user");
    // Points to the fixture's member, not to a local, so it stays valid in the returned tree.
    tree.pane = &pane;
    return tree;
  }
  // The folder must exist already: a stream does not make one and would fail without a word.
  static void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

  fs::path base;
  RecordingPane pane;
};

TEST_F(FolderTreeTest, RootFromTheSettingsOrMadeInTheProgramsFolder) {
  FolderTree light(LibraryKind::kLight, base / "program", base / "user");
  light.Open();
  EXPECT_TRUE(light.root_usable());
  EXPECT_EQ(light.root_path(), base / "program" / "Library" / "Light");
  EXPECT_TRUE(fs::is_directory(base / "program" / "Library" / "Light"));
  EXPECT_EQ(light.root()->name, "ライトフォルダ(" + (base / "program/Library/Light").string() + ")");
  EXPECT_TRUE(services.messages.empty());

  // A program folder that cannot be written: the user's data folder.
  Touch(base / "a-file");
  // The program folder lies below a plain file, so it cannot be created whatever rights the test
  // runs with.
  FolderTree installed(LibraryKind::kMaterial, base / "a-file" / "program", base / "user");
  installed.Open();
  EXPECT_EQ(installed.root_path(), base / "user" / "Library" / "Material");
  EXPECT_TRUE(fs::is_directory(installed.root_path()));
  // Searching backwards from position 0 can match there alone, which makes this a test for the
  // prefix; the path after it differs from run to run.
  EXPECT_EQ(installed.root()->name.rfind("材質フォルダ(", 0), 0u);

  // A root that names a file: the root item only, and a message.
  profile.WriteString("LightLibrary", "Root", (base / "a-file").string() + "/");
  FolderTree broken(LibraryKind::kLight, base / "program", base / "user");
  broken.Open();
  EXPECT_FALSE(broken.root_usable());
  EXPECT_EQ(broken.root_path(), base / "a-file") << "no trailing separator";
  EXPECT_EQ(services.messages.size(), 1u);
  broken.Fill(broken.root());
  EXPECT_TRUE(broken.root()->children.empty());
  EXPECT_FALSE(broken.root()->has_children);
  broken.Select(broken.root());
  EXPECT_EQ(broken.NewFolder(), nullptr);
}

TEST_F(FolderTreeTest, FoldersAreFilledOnceSortedWithoutDotFoldersOrFiles) {
  FolderTree tree = Tree({"b", "A", "c/deep", ".hidden", "empty"});
  Touch(base / "lib" / "file.mat");
  tree.Open();
  FolderNode* root = tree.root();
  EXPECT_TRUE(root->has_children);
  EXPECT_TRUE(root->children.empty()) << "filled when first expanded";
  tree.Fill(root);
  EXPECT_EQ(Names(root), (std::vector<std::string>{"A", "b", "c", "empty"}));
  FolderNode* empty = Child(root, "empty");
  tree.Fill(empty);
  EXPECT_FALSE(empty->has_children) << "no expand button";
  // Made after the root was filled: a second Fill must not pick it up, which is left to Refresh.
  fs::create_directories(base / "lib" / "later");
  tree.Fill(root);
  EXPECT_EQ(root->children.size(), 4u) << "read once";
  EXPECT_EQ(tree.PathOf(Child(root, "c")), base / "lib" / "c");
}

TEST_F(FolderTreeTest, NewFoldersTakeTheFirstFreeNumbers) {
  FolderTree tree = Tree({"新規フォルダ(0)"});
  tree.Open();
  tree.Select(tree.root());
  // Number 0 is taken on disk, so the first two are 1 and 2. The test has not filled the root, yet
  // the list below must also hold the old folder.
  FolderNode* first = tree.NewFolder();
  FolderNode* second = tree.NewFolder();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->name, "新規フォルダ(1)");
  EXPECT_EQ(second->name, "新規フォルダ(2)");
  EXPECT_TRUE(fs::is_directory(base / "lib" / "新規フォルダ(2)"));
  EXPECT_EQ(Names(tree.root()),
            (std::vector<std::string>{"新規フォルダ(0)", "新規フォルダ(1)", "新規フォルダ(2)"}));
  EXPECT_EQ(FreeNewFolderName(base / "lib"), "新規フォルダ(3)");

  // Inside a folder without children yet, which gains its expand button.
  tree.Select(first);
  // Filled first, so that the missing expand mark is settled before NewFolder has to set it.
  // Numbering starts at 0 again, as it goes by the parent folder.
  tree.Fill(first);
  EXPECT_FALSE(first->has_children);
  FolderNode* inner = tree.NewFolder();
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->name, "新規フォルダ(0)");
  EXPECT_TRUE(first->has_children);
}

TEST_F(FolderTreeTest, RenameKeepsTheOldNameWhenRefused) {
  FolderTree tree = Tree({"alpha", "beta"});
  tree.Open();
  tree.Fill(tree.root());
  FolderNode* alpha = Child(tree.root(), "alpha");
  EXPECT_FALSE(tree.Rename(alpha, "beta"));
  EXPECT_EQ(alpha->name, "alpha");
  EXPECT_TRUE(fs::is_directory(base / "lib" / "alpha"));
  EXPECT_EQ(services.messages.size(), 1u) << "the system's error is shown";
  EXPECT_FALSE(tree.Rename(alpha, "a/b"));
  EXPECT_FALSE(tree.Rename(alpha, ""));
  EXPECT_FALSE(tree.Rename(tree.root(), "root")) << "the root is not renamed";
  EXPECT_EQ(tree.root()->name.rfind("材質フォルダ(", 0), 0u);

  // The new name also moves the node: alpha stood before beta, gamma comes after it.
  EXPECT_TRUE(tree.Rename(alpha, "gamma"));
  EXPECT_TRUE(fs::is_directory(base / "lib" / "gamma"));
  EXPECT_FALSE(fs::exists(base / "lib" / "alpha"));
  EXPECT_EQ(Names(tree.root()), (std::vector<std::string>{"beta", "gamma"}));
}

TEST_F(FolderTreeTest, DeleteToTheTrashOrForGood) {
  FolderTree tree = Tree({"one/inner", "two", "three"});
  tree.Open();
  tree.Fill(tree.root());
  std::vector<fs::path> trashed;
  // Replaces the system's trash: it notes the path and leaves the folder on disk, so the note is
  // what shows that the tree asked. "three" plays the failing case.
  tree.move_to_trash = [&](const fs::path& path, std::string* error) {
    if (path.filename() == "three") {
      *error = "trash full";
      return false;
    }
    trashed.push_back(path);
    return true;
  };
  EXPECT_TRUE(tree.Delete(Child(tree.root(), "two"), false));
  EXPECT_EQ(trashed, (std::vector<fs::path>{base / "lib" / "two"}));
  EXPECT_TRUE(tree.Delete(Child(tree.root(), "one"), true));
  EXPECT_FALSE(fs::exists(base / "lib" / "one")) << "for good, with what it held";
  EXPECT_FALSE(tree.Delete(Child(tree.root(), "three"), false));
  EXPECT_EQ(Names(tree.root()), (std::vector<std::string>{"three"})) << "a failed delete keeps the item";
  EXPECT_EQ(services.messages.size(), 1u);
  EXPECT_FALSE(tree.Delete(tree.root(), true));
}

TEST_F(FolderTreeTest, RefreshKeepsTheSelectionAsFarAsItExists) {
  FolderTree tree = Tree({"a/b/c", "d"});
  tree.Open();
  FolderNode* c = tree.SelectPath(base / "lib" / "a" / "b" / "c");
  EXPECT_EQ(c->name, "c");
  EXPECT_EQ(pane.shown.back(), (base / "lib/a/b/c").string() + "/");
  fs::create_directories(base / "lib" / "e");
  tree.Refresh();
  ASSERT_TRUE(tree.selected());
  EXPECT_EQ(tree.SelectedPath(), (base / "lib/a/b/c").string());
  EXPECT_EQ(Names(tree.root()), (std::vector<std::string>{"a", "d", "e"})) << "read anew";

  fs::remove_all(base / "lib" / "a" / "b");
  tree.Refresh();
  EXPECT_EQ(tree.SelectedPath(), (base / "lib/a").string()) << "down to the first folder missing";
  tree.Close();
  EXPECT_EQ(profile.GetString("MaterialLibrary", "Path", ""), (base / "lib/a").string());

  // "gone" does not exist, so the selection stops at d; the file name goes to the pane all the
  // same.
  FolderNode* d = tree.ResetAndSelect(base / "lib" / "d" / "gone", "wood.mat");
  EXPECT_EQ(d->name, "d");
  EXPECT_EQ(pane.selected, (std::vector<std::string>{"wood.mat"}));
}

TEST_F(FolderTreeTest, DroppedFilesAreMovedOrCopiedIn) {
  FolderTree tree = Tree({"target", "other"});
  fs::create_directories(base / "outside" / "folder");
  Touch(base / "outside" / "folder" / "lamp.lig");
  Touch(base / "outside" / "wood.mat");
  Touch(base / "outside" / "stone.mat");
  tree.Open();
  tree.Fill(tree.root());
  FolderNode* target = Child(tree.root(), "target");
  // Filled while empty, so the child seen after the drop proves that the target was read again.
  tree.Fill(target);
  EXPECT_FALSE(target->has_children);

  EXPECT_TRUE(tree.DropFiles(target, {base / "outside" / "folder", base / "outside" / "wood.mat"}, false));
  EXPECT_TRUE(fs::exists(base / "lib/target/folder/lamp.lig"));
  EXPECT_TRUE(fs::exists(base / "lib/target/wood.mat"));
  EXPECT_FALSE(fs::exists(base / "outside/folder"));
  EXPECT_EQ(Names(target), (std::vector<std::string>{"folder"})) << "the target is read anew";
  EXPECT_TRUE(target->has_children);

  EXPECT_TRUE(tree.DropFiles(target, {base / "outside" / "stone.mat"}, true));
  EXPECT_TRUE(fs::exists(base / "lib/target/stone.mat"));
  EXPECT_TRUE(fs::exists(base / "outside/stone.mat")) << "a copy";

  // An existing name, or a folder into itself: refused and reported.
  EXPECT_FALSE(tree.DropFiles(target, {base / "outside" / "stone.mat"}, true));
  // The target would end up inside its own child, where no move can put it.
  EXPECT_FALSE(tree.DropFiles(Child(target, "folder"), {base / "lib" / "target"}, false));
  EXPECT_TRUE(fs::is_directory(base / "lib/target/folder"));
  EXPECT_EQ(services.messages.size(), 2u);
}

TEST_F(FolderTreeTest, TenFurtherHoversExpandAFolder) {
  FolderTree tree = Tree({"x", "y"});
  tree.Open();
  tree.Fill(tree.root());
  FolderNode* x = Child(tree.root(), "x");
  FolderNode* y = Child(tree.root(), "y");
  tree.DragEnter();
  EXPECT_FALSE(tree.DragHover(x));
  // The first hover starts the count, nine more stay below the limit and the next, the eleventh in
  // a row, expands.
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(tree.DragHover(x)) << i;
  EXPECT_TRUE(tree.DragHover(x)) << "the counter passes 9";
  EXPECT_FALSE(tree.DragHover(x)) << "and starts again";
  // Five hovers leave x part way; y must still need its full run of 1 + 9 + 1.
  for (int i = 0; i < 5; ++i) tree.DragHover(x);
  EXPECT_FALSE(tree.DragHover(y)) << "another item restarts the count";
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(tree.DragHover(y));
  EXPECT_TRUE(tree.DragHover(y));
}

}  // namespace
}  // namespace render::library
