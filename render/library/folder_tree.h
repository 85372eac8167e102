// The folder tree of a light or material library: the folders below the
// library's root, filled when first expanded, and the operations on them
// (new folder, rename, delete, refresh, dropped files moved or copied in).
// The tree window (render/library/qt/folder_tree_widget.h) shows these
// nodes; the library window reaches the chosen folder through FolderPane.
//
// The root is "Root" of the library's section, else the program's folder
// followed by "Library" and the kind word ("Light", "Material"), made when
// missing; when that cannot be made (an installed program's folder is not
// writable) the user's data folder takes the program's place.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace render::library {

enum class LibraryKind { kLight, kMaterial };

// The library window's list pane as the tree sees it.
class FolderPane {
 public:
  virtual ~FolderPane() = default;
  // Fill the list with the library files of `folder` (ending with "/").
  virtual void ShowFolder(const std::string& folder) = 0;
  virtual void SelectFile(const std::string& file_name) = 0;
};

struct FolderNode {
  std::string name;  // the folder's name; the root's is its label
  FolderNode* parent = nullptr;
  std::vector<std::unique_ptr<FolderNode>> children;
  bool filled = false;        // its folder was read (first expansion)
  bool has_children = true;   // shows an expand button
};

class FolderTree {
 public:
  // `program_folder`: where "Library" is made; `user_folder`: its stand-in
  // when the program's folder cannot be written.
  FolderTree(LibraryKind kind, std::filesystem::path program_folder,
             std::filesystem::path user_folder);

  const char* kind_word() const;  // "Light" / "Material"
  const char* section() const;    // "LightLibrary" / "MaterialLibrary"
  const std::filesystem::path& root_path() const { return root_path_; }
  // False when the root names a file or could not be made: the tree then
  // holds the root item only (the user was told why).
  bool root_usable() const { return root_usable_; }

  // Moves a folder to the desktop's trash; the tree window sets it. Without
  // one, deleting to the trash fails.
  std::function<bool(const std::filesystem::path&, std::string* error)> move_to_trash;
  FolderPane* pane = nullptr;

  // The root from the settings (made when missing) and the root item.
  void Open();
  // Writes the selected folder to "Path".
  void Close() const;

  FolderNode* root() { return root_.get(); }
  FolderNode* selected() const { return selected_; }
  // The pane is told the new folder.
  void Select(FolderNode* node);
  std::filesystem::path PathOf(const FolderNode* node) const;
  std::string SelectedPath() const;  // empty when nothing is selected

  // Reads the folder's sub-folders the first time (readable ones, not
  // dot-folders), sorted; with none the node loses its expand button.
  void Fill(FolderNode* node);
  // "新規フォルダ(n)" with the first free n from 0, made in the selected
  // folder and added under it; null when none could be made (reported).
  FolderNode* NewFolder();
  // False, nothing changed, for the root, an empty or unchanged name, or a
  // rename the file system refuses (reported), such as an existing name.
  bool Rename(FolderNode* node, const std::string& new_name);
  // To the trash, or for good with `for_good`; false (reported) when it
  // failed, the item stays.
  bool Delete(FolderNode* node, bool for_good);
  // Rebuilds the tree and selects the same folder again as far as it
  // still exists.
  void Refresh();
  // Selects a folder by its path below the root, component by component.
  FolderNode* SelectPath(const std::filesystem::path& folder);
  // Reads the tree anew, selects `folder` as far as it exists and asks the
  // list pane to select `file_name` in it.
  FolderNode* ResetAndSelect(const std::filesystem::path& folder, const std::string& file_name);
  // Moves (or with `copy` copies) dropped files and folders into `target`;
  // stops at the first failure (reported). The target is read anew.
  bool DropFiles(FolderNode* target, const std::vector<std::filesystem::path>& files, bool copy);
  // Reads a node's children anew (after a folder was dragged out of it).
  void ResetNode(FolderNode* node);

  // A drag hovering over `node`: true when it has hovered over the same
  // node ten times more and it should be expanded.
  bool DragHover(FolderNode* node);
  void DragEnter() { hover_node_ = nullptr, hover_count_ = 0; }

 private:
  std::unique_ptr<FolderNode> MakeRoot() const;
  void Report(const std::filesystem::path& path, const std::string& error) const;
  void SortChildren(FolderNode* node);

  LibraryKind kind_;
  std::filesystem::path program_folder_, user_folder_, root_path_;
  bool root_usable_ = false;
  std::unique_ptr<FolderNode> root_;
  FolderNode* selected_ = nullptr;
  FolderNode* hover_node_ = nullptr;
  int hover_count_ = 0;
};

// The first free "新規フォルダ(n)" name in `folder`, n from 0 to 65534; empty
// when all are taken.
std::string FreeNewFolderName(const std::filesystem::path& folder);

}  // namespace render::library
