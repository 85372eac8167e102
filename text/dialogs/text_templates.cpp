/*
 * Reads text templates from files, keeps the dialog's settings and mirrors the template folder as
 * a tree. The tree reads a folder when it is first expanded and derives each path from the labels
 * between the root and the item, so labels must match the names on disk. Changes go to the disk
 * first and reach the tree only if that succeeded. Item pointers held outside become invalid once
 * their parent is read again or the tree is rebuilt.
 */
#include "text/dialogs/text_templates.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_data_folder.h"
#include "text/string_utils.h"
#include "ui/spin.h"

namespace text {
namespace {

namespace fs = std::filesystem;

// "新規フォルダ" (UTF-8; file names here are UTF-8).
constexpr std::string_view kNewFolderName = "新規フォルダ";
constexpr std::string_view kRootCaption = "文字テンプレート";

// Accepts a single path element only: "a/b", "." and ".." would lead to another folder than the
// one the item is in.
bool IsPlainName(std::string_view label) {
  return !label.empty() && label != "." && label != ".." &&
         label.find('/') == std::string_view::npos && label.find('\0') == std::string_view::npos;
}

bool MakeFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  // create_directories also returns false for a folder that already exists, so the result is taken
  // from what is there afterwards.
  return fs::is_directory(folder, error);
}

}  // namespace

std::vector<TemplateLine> ParseTemplateLines(std::string_view file_text) {
  std::vector<TemplateLine> lines;
  std::size_t start = 0;
  // With start equal to the size the last pass sees an empty line, which is skipped; an empty file
  // thus gives no entries.
  while (start <= file_text.size()) {
    std::size_t end = file_text.find('\n', start);
    if (end == std::string_view::npos) end = file_text.size();
    std::string_view line = file_text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.substr(0, 2) == "//") continue;
    // The search starts at the second character, so a quote in first place does not separate.
    // "Note ' See plan" gives "Note" and "See plan", and "a'b'c" gives "a" and "b'c". Without a
    // separator the whole line serves as both parts, trimmed only in the second.
    const std::size_t quote = line.find('\'', 1);
    if (quote == std::string_view::npos) {
      lines.push_back({std::string(line), std::string(TrimBlanks(line))});
    } else {
      lines.push_back({std::string(TrimBlanks(line.substr(0, quote))),
                       std::string(TrimBlanks(line.substr(quote + 1)))});
    }
  }
  return lines;
}

std::vector<TemplateLine> ReadTemplateFile(const fs::path& file) {
  std::string content;
  // A file that cannot be read gives the same empty result as a file without entries.
  if (ReadTextFile(file, &content) != 0) return {};
  return ParseTemplateLines(content);
}

std::string GetSelectedText(const std::vector<TemplateLine>& lines, std::vector<int> rows) {
  std::sort(rows.begin(), rows.end());
  std::string joined;
  bool first = true;
  for (int row : rows) {
    if (row < 0 || row >= static_cast<int>(lines.size())) continue;
    // Decided by the flag and not by joined being empty, since the first text may itself be empty
    // and still needs its line break.
    if (!first) joined += "\r\n";
    joined += lines[row].text;
    first = false;
  }
  return joined;
}

bool IsTemplateFile(const fs::path& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return false;
  std::string extension = file.extension().string();
  // The unsigned char parameter matters, as tolower is undefined for negative values. "A.TXT" is
  // accepted; a file named just ".txt" has no extension and is not.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".txt";
}

void TemplateSettings::Load(const platform::Profile& profile, std::string_view section) {
  // The root is read but not written by Save, so saving leaves that setting as it was.
  root = profile.GetString(section, "TemplateRoot");
  tree_width = profile.GetInt(section, "TemplateTreeWidth", 200);
  list_width = profile.GetInt(section, "TemplateListWidth", 200);
  current_dir = profile.GetString(section, "TemplateCurrentDir");
  current_file = profile.GetString(section, "TemplateCurrentFile");
  column_caption = profile.GetInt(section, "ListColumn00", 250);
  column_text = profile.GetInt(section, "ListColumn01", 0);
  select_index = profile.GetInt(section, "SelectIndex", -1);
  x = profile.GetInt(section, "TemplateDialogX", -1);
  y = profile.GetInt(section, "TemplateDialogY", -1);
  width = profile.GetInt(section, "TemplateDialogW", -1);
  height = profile.GetInt(section, "TemplateDialogH", -1);
}

void TemplateSettings::Save(platform::Profile& profile, std::string_view section) const {
  profile.WriteInt(section, "TemplateTreeWidth", tree_width);
  profile.WriteInt(section, "TemplateListWidth", list_width);
  profile.WriteString(section, "TemplateCurrentDir", current_dir);
  profile.WriteString(section, "TemplateCurrentFile", current_file);
  profile.WriteInt(section, "ListColumn00", column_caption);
  profile.WriteInt(section, "ListColumn01", column_text);
  profile.WriteInt(section, "SelectIndex", select_index);
  profile.WriteInt(section, "TemplateDialogX", x);
  profile.WriteInt(section, "TemplateDialogY", y);
  profile.WriteInt(section, "TemplateDialogW", width);
  profile.WriteInt(section, "TemplateDialogH", height);
}

fs::path TemplateRoot(const TemplateSettings& settings) {
  if (!settings.root.empty()) {
    const fs::path root(settings.root);
    // A configured root that cannot be made gives an empty path; the default places below are not
    // tried in its stead.
    return MakeFolder(root) ? root : fs::path();
  }
  const fs::path beside = ui::ProgramFolder() / "Template" / "Text";
  if (MakeFolder(beside)) return beside;
  const fs::path data = platform::UserDataFolder();
  if (!data.empty() && MakeFolder(data / "Template" / "Text")) return data / "Template" / "Text";
  return {};
}

fs::path MakeNewTemplateFolder(const fs::path& parent) {
  std::error_code error;
  for (int n = 0; n < 65535; ++n) {
    const fs::path folder = parent / (std::string(kNewFolderName) + "(" + std::to_string(n) + ")");
    // Creating the folder is itself the test whether the name is free. An existing folder returns
    // false without an error and the next number is tried: with (0) and (1) present the result is
    // (2). An error other than file_exists ends the search.
    if (fs::create_directory(folder, error)) return folder;
    if (error && error != std::errc::file_exists) return {};
  }
  return {};
}

// --- The tree -------------------------------------------------------------------

TemplateTree::TemplateTree(fs::path root) : root_folder_(std::move(root)) { ResetAndSelect({}); }

fs::path TemplateTree::ItemPath(const Item* item) const {
  std::vector<const Item*> chain;
  // Collects labels from the item upwards and stops before the root, whose label is a caption and
  // not a folder name. The loop below adds them in reverse: "b.txt", "a" becomes root/a/b.txt.
  for (; item && item->kind != Kind::kRoot; item = item->parent) chain.push_back(item);
  fs::path path = root_folder_;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) path /= (*it)->label;
  return path;
}

fs::path TemplateTree::SelectedPath() const { return selected_ ? ItemPath(selected_) : fs::path(); }

TemplateTree::Item* TemplateTree::Find(Item* parent, std::string_view label) const {
  if (!parent) return nullptr;
  for (auto& child : parent->children)
    if (child->label == label) return child.get();
  return nullptr;
}

// Only the owning pointers change places; the items stay where they are in memory, so selected_
// and the parent links remain valid.
void TemplateTree::Sort(Item* item) {
  std::stable_sort(item->children.begin(), item->children.end(),
                   [](const auto& a, const auto& b) { return a->label < b->label; });
}

void TemplateTree::Fill(Item* item) {
  item->children.clear();
  // Set even if the folder cannot be read, so a failed folder counts as empty until it is reset.
  item->filled = true;
  std::error_code error;
  const fs::path folder = ItemPath(item);
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path path = it->path();
    std::error_code kind_error;
    Kind kind;
    if (fs::is_directory(path, kind_error)) {
      kind = Kind::kFolder;
    } else if (IsTemplateFile(path)) {
      kind = Kind::kFile;
    } else {
      continue;
    }
    auto child = std::make_unique<Item>();
    child->label = path.filename().string();
    child->kind = kind;
    child->parent = item;
    // Assumed for a folder not yet read. Its own Fill replaces this with the real answer, which is
    // false if it holds neither folders nor template files.
    child->has_children = kind == Kind::kFolder;
    item->children.push_back(std::move(child));
  }
  Sort(item);
  item->has_children = !item->children.empty();
}

void TemplateTree::Expand(Item* item) {
  if (item && item->kind != Kind::kFile && !item->filled) Fill(item);
}

void TemplateTree::ForgetChildren(Item* item) {
  // A selection below the item moves up to it before its children go.
  for (const Item* p = selected_; p; p = p->parent)
    if (p->parent == item) selected_ = item;
  item->children.clear();
  item->filled = false;
}

// A folder not yet read is left alone, as its first Expand reads the disk anyway. Folders below
// that were open come back unread.
void TemplateTree::ResetFolderNode(Item* item) {
  if (!item || !item->filled) return;
  ForgetChildren(item);
  Expand(item);
}

// Builds a new root, which destroys the old items, and then opens the folders along the path. If a
// part is missing, the deepest item found stays selected: for root/a/gone that is "a".
void TemplateTree::ResetAndSelect(const fs::path& path) {
  root_ = std::make_unique<Item>();
  root_->kind = Kind::kRoot;
  root_->label = std::string(kRootCaption) + "(" + root_folder_.string() + ")";
  selected_ = root_.get();
  if (root_folder_.empty()) return;
  const fs::path relative = path.lexically_relative(root_folder_);
  if (relative.empty() || *relative.begin() == "..") return;
  Item* current = root_.get();
  for (const fs::path& part : relative) {
    if (part.empty() || part == ".") continue;
    Expand(current);
    Item* child = Find(current, part.string());
    if (!child) break;
    current = child;
    selected_ = current;
  }
}

void TemplateTree::Refresh() { ResetAndSelect(selected_ ? SelectedPath() : fs::path()); }

bool TemplateTree::InsideRoot(const fs::path& path) const {
  if (root_folder_.empty()) return false;
  std::error_code error;
  const fs::path root = fs::weakly_canonical(root_folder_, error);
  if (error) return false;
  // weakly_canonical also accepts a path whose end does not exist yet, so a target can be tested
  // before it is made. Whole elements are compared: "/t2" relative to "/t" is "../t2" and so
  // outside. The root itself counts as inside.
  const fs::path full = fs::weakly_canonical(path, error);
  if (error) return false;
  const fs::path relative = full.lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

TemplateTree::Item* TemplateTree::NewFolder() {
  Item* parent = selected_;
  if (!parent || parent->kind == Kind::kFile) return nullptr;
  // Has to happen before the folder is made. Otherwise Fill would find the new folder on disk and
  // the insertion below would add it a second time.
  Expand(parent);
  const fs::path folder_path = ItemPath(parent);
  if (!MakeFolder(folder_path)) return nullptr;
  const fs::path made = MakeNewTemplateFolder(folder_path);
  if (made.empty()) return nullptr;
  auto child = std::make_unique<Item>();
  child->label = made.filename().string();
  child->kind = Kind::kFolder;
  child->parent = parent;
  Item* inserted = child.get();
  parent->children.push_back(std::move(child));
  parent->has_children = true;
  Sort(parent);
  selected_ = inserted;
  return inserted;
}

bool TemplateTree::Rename(Item* item, std::string_view label) {
  if (!item || item->kind != Kind::kFolder || label.empty() || label == item->label) return false;
  // A label is a name within its folder, never a path out of it.
  if (!IsPlainName(label)) return false;
  const fs::path from = ItemPath(item);
  const fs::path to = from.parent_path() / std::string(label);
  std::error_code error;
  // An existing target is refused up front, because rename may replace one on some systems.
  if (!InsideRoot(to) || fs::exists(to, error)) return false;
  fs::rename(from, to, error);
  if (error) return false;
  item->label = std::string(label);
  ForgetChildren(item);
  Sort(item->parent);
  return true;
}

bool TemplateTree::Delete(Item* item, bool for_good) {
  if (!item) return false;
  const fs::path path = ItemPath(item);
  bool done;
  // An installed remover decides what for_good means; without one the folder or file is deleted
  // outright either way.
  if (remover_) {
    done = remover_(path, for_good);
  } else {
    std::error_code error;
    fs::remove_all(path, error);
    done = !error;
  }
  if (!done) return false;
  ForgetChildren(item);
  if (item->kind == Kind::kRoot) {
    Refresh();
    return true;
  }
  Item* parent = item->parent;
  // ForgetChildren has already moved a selection below the item up to it. Moving it on to the
  // parent here keeps selected_ from pointing at the item erased next.
  if (selected_ == item) selected_ = parent;
  auto& siblings = parent->children;
  siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                [item](const auto& child) { return child.get() == item; }),
                 siblings.end());
  return true;
}

bool TemplateTree::Drop(const fs::path& source, Item* folder, bool copy) {
  if (!folder || folder->kind == Kind::kFile) return false;
  const fs::path target_folder = ItemPath(folder);
  const fs::path target = target_folder / source.filename();
  std::error_code error;
  if (!InsideRoot(target) || !fs::is_directory(target_folder, error)) return false;
  // This also refuses a drop into the folder the source is already in, since the target is then
  // the source itself.
  if (!fs::exists(source, error) || fs::exists(target, error)) return false;
  // A folder never goes into itself.
  const fs::path inside = fs::weakly_canonical(target_folder, error).lexically_relative(
      fs::weakly_canonical(source, error));
  // For source /t/a and folder /t/a/b the relative path is "b", so the drop is refused; for folder
  // /t/ab it is "../ab" and the drop goes on. A folder dropped on itself gives "." and is refused
  // too.
  if (!inside.empty() && *inside.begin() != "..") return false;
  if (copy) {
    fs::copy(source, target, fs::copy_options::recursive, error);
  } else {
    fs::rename(source, target, error);
  }
  if (error) return false;
  // ResetFolderNode would do nothing for a folder not yet read; this pair lists the new entry in
  // either case.
  ForgetChildren(folder);
  Expand(folder);
  return true;
}

bool DragHover::Over(const void* item) {
  if (item != item_) {
    item_ = item;
    count_ = 0;
    return false;
  }
  // The first call over an item only stores it. The next nine return false and the tenth repeat
  // brings the count to 10 and returns true, after which counting starts afresh. Moving to another
  // item in between also starts again.
  if (++count_ > 9) {
    Reset();
    return true;
  }
  return false;
}

TemplatePicker& InstalledTemplatePicker() {
  // One object for the whole program, created on first use. The caller gets a reference, so a
  // change made through it is seen by later callers.
  static TemplatePicker picker;
  return picker;
}

}  // namespace text
