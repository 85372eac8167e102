// Text templates: phrases kept in ".txt" files in a folder tree, one per
// CR LF line, inserted from a picker instead of typed. "//" lines are
// comments; a "'" after the first character divides the text that is
// inserted from the caption that is listed.
//
// This is the headless side: the lines of a file, the settings of a
// picker's section, the root folder and the folder tree with its file
// operations. Every rename, move and new folder stays under the root.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Profile;
}

namespace text {

struct TemplateLine {
  std::string text;     // what the picker returns (CP932)
  std::string caption;  // what the list shows (CP932)
};

// The lines of a template file's text, in file order.
std::vector<TemplateLine> ParseTemplateLines(std::string_view file_text);
// The lines of a file; none when it cannot be read.
std::vector<TemplateLine> ReadTemplateFile(const std::filesystem::path& file);
// The texts of the chosen rows in list order, joined by CR LF.
std::string GetSelectedText(const std::vector<TemplateLine>& lines, std::vector<int> rows);

// A regular file whose extension is ".txt" in any letter case.
bool IsTemplateFile(const std::filesystem::path& file);

// The settings of one picker section ("TextTemplate", "Leader").
struct TemplateSettings {
  std::string root;          // "TemplateRoot"; empty: the default folder
  int tree_width = 200;      // "TemplateTreeWidth"
  int list_width = 200;      // "TemplateListWidth"
  std::string current_dir;   // "TemplateCurrentDir": a folder path and "/"
  std::string current_file;  // "TemplateCurrentFile"
  int column_caption = 250;  // "ListColumn00"
  int column_text = 0;       // "ListColumn01" (hidden)
  int select_index = -1;     // "SelectIndex"
  int x = -1, y = -1, width = -1, height = -1;  // "TemplateDialogX" ... (-1: as built)

  void Load(const platform::Profile& profile, std::string_view section);
  // Everything but the root, which is only read.
  void Save(platform::Profile& profile, std::string_view section) const;
};

// The root folder of a section: "TemplateRoot", else "Template/Text" in the
// program's folder, else (that folder cannot be made) the same under the
// user's data folder of the program. Created when missing; empty when no
// folder can be had.
std::filesystem::path TemplateRoot(const TemplateSettings& settings);

// The text "新規フォルダ(%d)" of the first folder number 0-65534 that can be
// created in `parent`; the folder is made. Empty when none can be.
std::filesystem::path MakeNewTemplateFolder(const std::filesystem::path& parent);

// The folder tree of the picker. Items are filled from disk on their first
// expansion; children are sorted by name.
class TemplateTree {
 public:
  enum class Kind { kRoot, kFolder, kFile };
  struct Item {
    std::string label;  // the name on disk (the root's is its caption)
    Kind kind = Kind::kFolder;
    Item* parent = nullptr;
    std::vector<std::unique_ptr<Item>> children;
    bool filled = false;        // read from disk since the last reset
    bool has_children = true;   // false once filling found nothing
  };

  // Deletes a path for good (shift) or into the trash; false when it failed
  // or was cancelled. The window side installs one; the default removes
  // for good.
  using Remover = std::function<bool(const std::filesystem::path& path, bool for_good)>;

  explicit TemplateTree(std::filesystem::path root);

  const std::filesystem::path& root_folder() const { return root_folder_; }
  Item* root() const { return root_.get(); }
  Item* selected() const { return selected_; }
  void Select(Item* item) { selected_ = item; }

  std::filesystem::path ItemPath(const Item* item) const;
  // Empty without a selection.
  std::filesystem::path SelectedPath() const;

  void Expand(Item* item);
  // Forgets an item's children so that its next expansion reads them again.
  void ResetFolderNode(Item* item);
  // The tree built again with the root selected, then the components of
  // `path` below the root walked and selected as far as they are found.
  void ResetAndSelect(const std::filesystem::path& path);
  // ResetAndSelect of the selected item's path (the root without one).
  void Refresh();

  // A new folder "新規フォルダ(%d)" in the selected folder item, inserted and
  // selected; null when it cannot be made.
  Item* NewFolder();
  // Renames a folder item on disk; false (nothing changed) for the root, a
  // file item, an empty or unchanged label, a label that is no plain name
  // ("/", ".", "..") and a failed rename.
  bool Rename(Item* item, std::string_view label);
  // Deletes an item's folder or file; the item leaves the tree on success.
  bool Delete(Item* item, bool for_good);
  // Moves (or copies) a file or folder (from anywhere, a file manager's
  // drag included) into a folder item; false when the result would lie
  // outside the root, the target is not a folder, the name is taken, a
  // folder would go into itself or the operation fails. The target is read again (its old child items are
  // gone; a selection among them moves up to it).
  bool Drop(const std::filesystem::path& source, Item* folder, bool copy);

  void set_remover(Remover remover) { remover_ = std::move(remover); }
  Item* Find(Item* parent, std::string_view label) const;

 private:
  void Fill(Item* item);
  void ForgetChildren(Item* item);
  void Sort(Item* item);
  bool InsideRoot(const std::filesystem::path& path) const;

  std::filesystem::path root_folder_;
  std::unique_ptr<Item> root_;
  Item* selected_ = nullptr;
  Remover remover_;
};

// The hover rule of a drag over the tree: the count grows with each
// notification over the same item and starts again on another; true when
// it exceeds 9 (the item is then expanded and the count starts again).
class DragHover {
 public:
  bool Over(const void* item);
  void Reset() { item_ = nullptr, count_ = 0; }
  int count() const { return count_; }

 private:
  const void* item_ = nullptr;
  int count_ = 0;
};

// The picker the text dialogs open (installed by the window side): the
// text chosen in `section`'s picker; false when cancelled or not installed.
using TemplatePicker = std::function<bool(const std::string& section, std::string* text)>;
TemplatePicker& InstalledTemplatePicker();

}  // namespace text
