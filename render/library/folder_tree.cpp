/*
 * Keeps a tree of the folders below a library's root in memory and carries out the user's changes
 * on disk. Open() has to run first, since it settles root_path_ and builds the root node the other
 * methods start from. Nodes store names alone, and PathOf() puts a path together from the parent
 * links whenever the disk is touched. Sub-folders are read by Fill() once per node, until
 * ResetNode() or a new root discards them. New folder, rename and delete change the disk first and
 * the nodes after, so a refused operation adds, renames or removes no node. selected_ and
 * hover_node_ are bare pointers into nodes owned through root_.
 */
#include "render/library/folder_tree.h"

#include <algorithm>
#include <system_error>

#include <unistd.h>

#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace render::library {

namespace fs = std::filesystem;

namespace {

// Names as the tree sorts them: without regard to case, then exactly.
bool NameBefore(const std::unique_ptr<FolderNode>& a, const std::unique_ptr<FolderNode>& b) {
  // Folds bytes below 0x80 and passes the others through, so the bytes of multi-byte characters
  // stay whole. The unsigned char parameter keeps negative values away from tolower.
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return c < 0x80 ? static_cast<char>(std::tolower(c)) : c; });
    return s;
  };
  const std::string la = lower(a->name), lb = lower(b->name);
  // Names equal but for case still get a fixed order: "ABC" comes before "abc", whatever order the
  // disk lists them in.
  return la != lb ? la < lb : a->name < b->name;
}

// Makes `folder` and the folders above it; false when it names a file or
// cannot be made.
bool MakeFolder(const fs::path& folder, std::string* error) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  if (fs::exists(folder, ec)) {
    *error = std::make_error_code(std::errc::not_a_directory).message();
    return false;
  }
  fs::create_directories(folder, ec);
  // The error code decides, not the return value, because create_directories also returns false
  // when there was nothing to make.
  if (ec) {
    *error = ec.message();
    return false;
  }
  return true;
}

// Whether new folders can be made in `folder`.
bool Writable(const fs::path& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

}  // namespace

std::string FreeNewFolderName(const fs::path& folder) {
  const std::string base(platform::MessageText(48258));
  for (int n = 0; n <= 65534; ++n) {
    const std::string name = platform::FormatC("%s(%d)", base.c_str(), n);
    std::error_code ec;
    // A name whose check fails with an error counts as taken, so in a folder that cannot be
    // searched every number is tried and the result is empty.
    if (!fs::exists(folder / name, ec) && !ec) return name;
  }
  return {};
}

FolderTree::FolderTree(LibraryKind kind, fs::path program_folder, fs::path user_folder)
    : kind_(kind), program_folder_(std::move(program_folder)), user_folder_(std::move(user_folder)) {}

const char* FolderTree::kind_word() const { return kind_ == LibraryKind::kLight ? "Light" : "Material"; }
const char* FolderTree::section() const {
  return kind_ == LibraryKind::kLight ? "LightLibrary" : "MaterialLibrary";
}

void FolderTree::Open() {
  const std::string configured = platform::AppProfile().GetString(section(), "Root", "");
  std::string error;
  if (!configured.empty()) {
    root_path_ = configured;
    // A configured root has no fallback: if it cannot be made, the tree stays unusable and the
    // program and user folders are not tried.
    root_usable_ = MakeFolder(root_path_, &error);
  } else {
    // The program's own folder first; where it cannot be written (an
    // installed program), the user's data folder.
    fs::path base = program_folder_;
    std::error_code ec;
    // The user's folder is taken when three things hold: the program folder has no "Library" yet,
    // it is not writable, and a user folder was given. An existing "Library" therefore keeps the
    // program folder in use.
    if (!fs::is_directory(base / "Library", ec) && !Writable(base) && !user_folder_.empty())
      base = user_folder_;
    root_path_ = base / "Library" / kind_word();
    root_usable_ = MakeFolder(root_path_, &error);
  }
  // "/data/Light/" has an empty last component, and its parent path is "/data/Light". The
  // has_relative_path test ends the loop at "/", whose parent is itself.
  while (root_path_.has_relative_path() && !root_path_.has_filename())
    root_path_ = root_path_.parent_path();  // no trailing separator
  // MakeRoot() reads root_path_ and root_usable_, so both must be final by now.
  root_ = MakeRoot();
  selected_ = nullptr;
  if (!root_usable_) Report(root_path_, error);
}

void FolderTree::Close() const {
  platform::AppProfile().WriteString(section(), "Path", SelectedPath());
}

// The root's name is a label, not a path component; PathOf() leaves it out because the root has no
// parent. An unusable root is marked as filled so that Fill() does not try to read it.
std::unique_ptr<FolderNode> FolderTree::MakeRoot() const {
  auto root = std::make_unique<FolderNode>();
  root->name = std::string(platform::MessageText(kind_ == LibraryKind::kLight ? 48259 : 48260)) +
               "(" + root_path_.string() + ")";
  if (!root_usable_) {
    root->filled = true;
    root->has_children = false;
  }
  return root;
}

void FolderTree::Report(const fs::path& path, const std::string& error) const {
  platform::UserServices().MessageBox(path.string() + "\n" + error, "",
                                      platform::kMbOk | platform::kMbIconExclamation);
}

// A null node clears the selection without telling the pane.
void FolderTree::Select(FolderNode* node) {
  selected_ = node;
  if (node && pane) pane->ShowFolder(PathOf(node).string() + "/");
}

// Collects nodes from the leaf upwards, then appends their names in reverse. With root
// "/lib/Light" and node b under a, the chain is b, a and the path "/lib/Light/a/b". The root
// itself, or null, gives root_path_.
fs::path FolderTree::PathOf(const FolderNode* node) const {
  std::vector<const FolderNode*> chain;
  for (const FolderNode* n = node; n && n->parent; n = n->parent) chain.push_back(n);
  fs::path path = root_path_;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) path /= (*it)->name;
  return path;
}

std::string FolderTree::SelectedPath() const { return selected_ ? PathOf(selected_).string() : ""; }

void FolderTree::SortChildren(FolderNode* node) {
  std::sort(node->children.begin(), node->children.end(), NameBefore);
}

void FolderTree::Fill(FolderNode* node) {
  if (!node || node->filled) return;
  // Set before reading, so a folder that fails to open is not tried again until ResetNode() clears
  // the mark.
  node->filled = true;
  std::error_code ec;
  for (fs::directory_iterator it(PathOf(node), ec), end; !ec && it != end; it.increment(ec)) {
    // A separate code per entry: an error in `ec` would end the loop, while one bad entry should
    // just be skipped. is_directory follows links, so a link to a folder is listed too.
    std::error_code kind_error;
    if (!it->is_directory(kind_error) || kind_error) continue;
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // A folder that cannot be read cannot be shown or filled.
    std::error_code read_error;
    fs::directory_iterator probe(it->path(), read_error);
    if (read_error) continue;
    auto child = std::make_unique<FolderNode>();
    child->name = name;
    child->parent = node;
    node->children.push_back(std::move(child));
  }
  SortChildren(node);
  if (node->children.empty()) node->has_children = false;
}

FolderNode* FolderTree::NewFolder() {
  FolderNode* parent = selected_;
  if (!parent || !root_usable_) return nullptr;
  // Must come before the folder is made. A first Fill() afterwards would find the new folder on
  // disk and add a second node for it.
  Fill(parent);
  const fs::path folder = PathOf(parent);
  std::string error;
  // The parent may have vanished from the disk since it was read; it is then made again.
  if (!MakeFolder(folder, &error)) {
    Report(folder, error);
    return nullptr;
  }
  const std::string name = FreeNewFolderName(folder);
  std::error_code ec;
  // create_directory returns false without an error when a folder of that name has appeared
  // meanwhile. That case and an empty name are both reported as "file exists".
  if (name.empty() || !fs::create_directory(folder / name, ec) || ec) {
    Report(folder / name, ec ? ec.message() : std::make_error_code(std::errc::file_exists).message());
    return nullptr;
  }
  auto child = std::make_unique<FolderNode>();
  child->name = name;
  child->parent = parent;
  // The node stays at its address when the vector grows or is sorted, since only the unique_ptrs
  // move.
  FolderNode* made = child.get();
  parent->children.push_back(std::move(child));
  parent->has_children = true;
  SortChildren(parent);
  return made;
}

bool FolderTree::Rename(FolderNode* node, const std::string& new_name) {
  if (!node || !node->parent || new_name.empty() || new_name == node->name) return false;
  const fs::path from = PathOf(node), to = from.parent_path() / new_name;
  std::error_code ec;
  // A "/" in the name would make the rename move the folder to another place.
  if (new_name.find('/') != std::string::npos || new_name == "." || new_name == "..") {
    Report(to, std::make_error_code(std::errc::invalid_argument).message());
    return false;
  }
  // rename() would replace an empty folder of that name: refused as the
  // desktop's file manager refuses it.
  if (fs::exists(fs::symlink_status(to, ec))) {
    Report(to, std::make_error_code(std::errc::file_exists).message());
    return false;
  }
  fs::rename(from, to, ec);
  if (ec) {
    Report(from, ec.message());
    return false;
  }
  // Changing this one name is enough for the nodes below, since their paths are derived from it.
  node->name = new_name;
  SortChildren(node->parent);
  return true;
}

bool FolderTree::Delete(FolderNode* node, bool for_good) {
  if (!node || !node->parent) return false;
  const fs::path path = PathOf(node);
  std::string error;
  bool done = false;
  if (for_good) {
    std::error_code ec;
    fs::remove_all(path, ec);
    // remove_all on a path that is already gone gives no error, so its node is removed as well.
    done = !ec;
    if (ec) error = ec.message();
  } else if (move_to_trash) {
    done = move_to_trash(path, &error);
  } else {
    error = std::make_error_code(std::errc::operation_not_supported).message();
  }
  if (!done) {
    Report(path, error);
    return false;
  }
  // Fetched now because the erase below destroys `node`.
  FolderNode* parent = node->parent;
  if (selected_ == node) selected_ = nullptr;
  if (hover_node_ == node) hover_node_ = nullptr;
  auto& list = parent->children;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [node](const std::unique_ptr<FolderNode>& c) { return c.get() == node; }),
             list.end());
  return true;
}

FolderNode* FolderTree::SelectPath(const fs::path& folder) {
  FolderNode* node = root_.get();
  // For root "/lib/Light", the folder "/lib/Light/a/b" gives "a/b", while "/lib/Material" gives
  // "../Material". A path outside the root, or one that cannot be related to it, selects the root.
  const fs::path rest = folder.lexically_relative(root_path_);
  if (!rest.empty() && *rest.begin() != "..")
    for (const fs::path& part : rest) {
      if (part.empty() || part == ".") continue;
      Fill(node);
      auto found = std::find_if(node->children.begin(), node->children.end(),
                                [&](const std::unique_ptr<FolderNode>& c) { return c->name == part.string(); });
      // A missing component ends the walk and leaves the deepest folder found as the selection.
      if (found == node->children.end()) break;
      node = found->get();
    }
  Select(node);
  return node;
}

FolderNode* FolderTree::ResetAndSelect(const fs::path& folder, const std::string& file_name) {
  root_ = MakeRoot();
  selected_ = nullptr;
  hover_node_ = nullptr;
  hover_count_ = 0;
  // The folder goes to the pane first, so that its list is the one in which the file is then
  // selected.
  FolderNode* node = SelectPath(folder);
  if (pane) pane->SelectFile(file_name);
  return node;
}

void FolderTree::Refresh() {
  // The path is taken before MakeRoot()'s result replaces the old nodes, which selected_ points
  // into.
  const fs::path remembered = selected_ ? PathOf(selected_) : fs::path{};
  root_ = MakeRoot();
  selected_ = nullptr;
  hover_node_ = nullptr;
  hover_count_ = 0;
  SelectPath(remembered.empty() ? root_path_ : remembered);
}

void FolderTree::ResetNode(FolderNode* node) {
  // An unread node needs no reset, as its first Fill() reads the disk anyway.
  if (!node || !node->filled) return;
  // A selection below the node goes with its children: the node takes it.
  for (FolderNode* n = selected_; n; n = n->parent)
    if (n->parent == node) selected_ = node;
  node->children.clear();
  node->filled = false;
  // Fill() can only clear this flag, so it has to be raised before the new reading.
  node->has_children = true;
  hover_node_ = nullptr;
  Fill(node);
}

bool FolderTree::DropFiles(FolderNode* target, const std::vector<fs::path>& files, bool copy) {
  if (!target || !root_usable_) return false;
  const fs::path into = PathOf(target);
  for (const fs::path& file : files) {
    const fs::path to = into / file.filename();
    std::error_code ec;
    // Files that already lie in the target are skipped, not reported as existing.
    if (file.filename().empty() || fs::equivalent(file.parent_path(), into, ec)) continue;
    // A folder cannot go into itself or a folder below it.
    const fs::path inside = into.lexically_relative(file);
    // Dropping "/l/a" into "/l/a/b" gives "b" and is refused; into "/l/c" it gives "../c" and
    // passes.
    if (!inside.empty() && *inside.begin() != "..") {
      Report(file, std::make_error_code(std::errc::invalid_argument).message());
      return false;
    }
    // Looks at the link itself, so a dangling link also counts as taken.
    if (fs::exists(fs::symlink_status(to, ec))) {
      Report(to, std::make_error_code(std::errc::file_exists).message());
      return false;
    }
    if (copy) {
      fs::copy(file, to, fs::copy_options::recursive, ec);
    } else {
      fs::rename(file, to, ec);
      if (ec == std::errc::cross_device_link) {
        // Another file system: copied, then the original removed.
        ec.clear();
        fs::copy(file, to, fs::copy_options::recursive, ec);
        // The original goes only after a complete copy; a failed copy leaves it in place.
        if (!ec) fs::remove_all(file, ec);
      }
    }
    if (ec) {
      Report(file, ec.message());
      // A copy that broke off may have left a folder behind, so the target is read again here too.
      ResetNode(target);
      return false;
    }
  }
  ResetNode(target);
  return true;
}

bool FolderTree::DragHover(FolderNode* node) {
  if (node != hover_node_) {
    hover_node_ = node;
    hover_count_ = 0;
    return false;
  }
  // The first call on a node just records it, the next nine return false and the tenth returns
  // true. Firing clears the record, so the count starts over; a null node counts as well but
  // yields false.
  if (++hover_count_ <= 9) return false;
  hover_node_ = nullptr;
  hover_count_ = 0;
  return node != nullptr;
}

}  // namespace render::library
