/*
 * Does the work behind the command popup editor: the arithmetic for laying out and hitting cells,
 * the listing and description of plug-in files, and a working copy of the popup pages with undo. A
 * plug-in file dropped on a page first gets an application record, and the cell stores that
 * record's nID. The popup itself changes only in WriteBack. RegisterPlacedOptionCommands then
 * brings the plug-in registry into line by comparing the records with the ids found on the working
 * pages.
 */
#include "commands/optcmd/popup_editor.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "app/command_texts.h"
#include "commands/optcmd/plugin_file.h"
#include "geometry/settings_values.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/user_data_folder.h"
#include "platform/user_services.h"

namespace command::optcmd {

namespace {

// Pages stand eight to a row within a tab: tab pages 0 to 7 fill the first row, and tab page 9 is
// in column 1 of the second.
constexpr int kColumnsOfPages = 8;
constexpr int kHeaderHeight = 24;

int PageColumn(int tab_page) { return tab_page % kColumnsOfPages; }
int PageRow(int tab_page) { return tab_page / kColumnsOfPages; }
// A header band and the block of cells below it; the next row of pages starts directly underneath.
int PageRowHeight(const PopupEditorSizes& s) { return kHeaderHeight + app::kPopupRows * s.cell; }
int PageLeft(int tab_page, const PopupEditorSizes& s) {
  // One margin comes before each page, so with margin m and page width w, tab page 2 starts at 3m
  // + 2w.
  return s.margin + PageColumn(tab_page) * (s.margin + app::kPopupColumns * s.cell);
}

// Both values are read as empty, but ClearCell writes only kEmptyPopupCell.
bool IsEmptyCell(int id) { return id == kEmptyPopupCell || id == 0; }

std::string Message(int id) { return std::string(platform::MessageText(id)); }

// The message with the file's path after it.
void ShowPathMessage(int id, const std::string& path) {
  platform::UserServices().MessageBox(Message(id) + path, {}, platform::kMbOk | platform::kMbIconExclamation);
}

// The empty Path is what marks a slot as free. Company, Version and Product keep their old texts
// until FindOrCreateOptionRecord takes the slot and overwrites them.
void ClearRecord(OptionCommandRecord& record) {
  record.nType = 0;
  record.nID = 0;
  record.Name.clear();
  record.Caption.clear();
  record.ProgID.clear();
  record.Path.clear();
}

}  // namespace

// ---- Geometry -------------------------------------------------------------

PopupEditorSizes PopupEditorSizesFor(int icon_size, int screen_width) {
  PopupEditorSizes sizes;
  // A narrow screen overrules the chosen icon size. Size 2 gives a 32 image in a 38 cell at width
  // 1280; at 900 the default image and cell stay and only margin and gap shrink; at 700 the image
  // becomes 16 and the cell 18. The width tests must follow the size choice to win over it.
  if (screen_width < 1024) icon_size = 0;
  if (icon_size == 1) {
    sizes.image = 24;
    sizes.cell = 30;
  } else if (icon_size == 2) {
    sizes.image = 32;
    sizes.cell = 38;
  }
  if (screen_width < 1024) {
    sizes.margin = 6;
    sizes.gap = 0;
  }
  if (screen_width < 800) {
    sizes.image = 16;
    sizes.cell = 18;
  }
  return sizes;
}

EditorRect EditorPageHeader(int tab_page, const PopupEditorSizes& s, int tab_height) {
  // The title starts 6 below the top of the header band and is 16 high, so it ends 2 above the
  // first cells.
  return {PageLeft(tab_page, s), 6 + PageRow(tab_page) * PageRowHeight(s) + tab_height,
          app::kPopupColumns * s.cell, 16};
}

EditorRect EditorCellRect(int tab_page, int cell, const PopupEditorSizes& s, int tab_height) {
  // Cells are numbered row by row: the remainder by kPopupColumns is the column, the quotient the
  // row. HitEditorCell turns this around, so the two must change together.
  return {PageLeft(tab_page, s) + (cell % app::kPopupColumns) * s.cell,
          kHeaderHeight + (cell / app::kPopupColumns) * s.cell + PageRow(tab_page) * PageRowHeight(s) + tab_height,
          s.cell, s.cell};
}

int EditorPageAreaWidth(const PopupEditorSizes& s) {
  // Eight pages need nine margins, one before each and one after the last; the gap is added once.
  return kColumnsOfPages * app::kPopupColumns * s.cell + (kColumnsOfPages + 1) * s.margin + s.gap;
}

int EditorPageAreaBottom(const PopupEditorSizes& s, int tab_height) {
  // Counts two rows of pages per tab.
  return 2 * PageRowHeight(s) + tab_height;
}

EditorCellHit HitEditorCell(int x, int y, const PopupEditorSizes& s, int tab_height) {
  for (int page = 0; page < kPagesPerTab; ++page) {
    const EditorRect first = EditorCellRect(page, 0, s, tab_height);
    const EditorRect whole{first.x, first.y, app::kPopupColumns * s.cell, app::kPopupRows * s.cell};
    // Headers and margins lie outside every page's cell block, so a point on them hits nothing.
    if (!whole.Contains(x, y)) continue;
    // With a cell size of 30, a point 65 right of and 40 below the block's corner is in column 2
    // of row 1, so the cell is kPopupColumns + 2. The page returned counts within the tab, not
    // over all pages.
    return {page, (y - first.y) / s.cell * app::kPopupColumns + (x - first.x) / s.cell};
  }
  return {};
}

std::string EditorTabTitle(int tab) {
  char text[32];
  // Titles count pages from 1 while the model counts from 0; the numbers are padded to three
  // places, so tab 0 begins with "Page  1".
  std::snprintf(text, sizeof text, "Page%3d-Page%3d", tab * kPagesPerTab + 1, (tab + 1) * kPagesPerTab);
  return text;
}

// ---- Files ---------------------------------------------------------------

std::filesystem::path OptionCommandPluginFolder() {
  const std::filesystem::path data = platform::UserDataFolder();
  // An empty data folder is passed on as empty; appending to it would give a path relative to the
  // current directory.
  return data.empty() ? data : data / "optcmd";
}

std::filesystem::path PrepareOptionCommandPluginFolder() {
  const std::filesystem::path folder = OptionCommandPluginFolder();
  if (folder.empty()) return {};
  std::error_code error;
  // Only a folder made here has its permissions set; one that already exists is left as it is.
  if (!std::filesystem::exists(folder, error)) {
    if (!std::filesystem::create_directories(folder, error)) return {};
    // The umask may leave group write: the check refuses plug-ins in such a folder.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                             std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                             std::filesystem::perms::others_exec,
                                 error);
  }
  // Something other than a folder under that name gives an empty path.
  return std::filesystem::is_directory(folder, error) ? folder : std::filesystem::path();
}

std::vector<PluginFileEntry> ListPluginFiles(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::vector<PluginFileEntry> entries;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return entries;
  // Stepping on by hand: a folder that fails half-way lists what it gave.
  for (; it != fs::directory_iterator() && entries.size() < kMaxListedPluginFiles; it.increment(error)) {
    if (error) break;
    const fs::directory_entry& entry = *it;
    const fs::path& path = entry.path();
    // A plug-in is listed only with its picture beside it: foo.so needs foo.bmp. The ending is
    // compared with case, so foo.SO is skipped.
    if (path.extension() != ".so" || !entry.is_regular_file(error)) continue;
    fs::path bitmap = path;
    bitmap.replace_extension(".bmp");
    if (!fs::is_regular_file(bitmap, error)) continue;
    entries.push_back({path.stem().string(), path, bitmap});
  }
  // Directories are read in no fixed order, so the list is sorted by name. The limit on the count
  // has been applied before this, in directory order.
  std::sort(entries.begin(), entries.end(),
            [](const PluginFileEntry& a, const PluginFileEntry& b) { return a.base_name < b.base_name; });
  return entries;
}

PluginFileTexts ReadPluginFileTexts(const std::filesystem::path& file) {
  PluginFileTexts texts;
  texts.path = file.string();
  const PluginCheck check = CheckPluginFile(texts.path);
  // A refused file comes back with its path alone, for which PluginFileDescription gives no lines.
  if (!check) return texts;
  texts.name = check.info->name;
  texts.description = check.info->caption;
  texts.company = check.info->company;
  texts.version = check.info->version;
  texts.product = check.info->product;
  return texts;
}

std::vector<std::string> PluginFileDescription(const PluginFileTexts& texts) {
  if (texts.name.empty() && texts.company.empty() && texts.version.empty() && texts.product.empty() &&
      texts.description.empty())
    return {};
  using namespace popup_editor_message;
  return {"場所　　  　:" + texts.path,
          Message(kCommandName) + texts.name,
          Message(kCompany) + texts.company,
          Message(kVersion) + texts.version,
          Message(kProduct) + texts.product,
          "",
          Message(kDescription),
          texts.description};
}

std::vector<std::string> CellDescription(int id, const app::OptionCommandRecords& records) {
  using namespace popup_editor_message;
  // Ids from kFirstId up to kFirstId + kSlots - 1 stand for option records, and the distance from
  // kFirstId is the slot. Any other id is described by the application's command texts.
  const int slot = id - OptionCommandRecord::kFirstId;
  if (slot >= 0 && slot < OptionCommandRecord::kSlots) {
    const OptionCommandRecord& r = records[slot];
    return {Message(kLocation) + r.Path, Message(kCommandName) + r.Name, Message(kCompany) + r.Company,
            Message(kVersion) + r.Version, Message(kProduct) + r.Product, "", Message(kDescription), r.Caption};
  }
  const std::string text = CommandStringText(id);
  const std::size_t brk = text.find('\n');
  // Only the first line break splits the text; later ones stay inside the second part.
  if (brk == std::string::npos) return {text};
  return {text.substr(0, brk), text.substr(brk + 1)};
}

int FindOrCreateOptionRecord(app::OptionCommandRecords& records, const PluginFileTexts& texts) {
  // A path the record cannot hold whole would name another file.
  if (texts.path.empty() || texts.path.size() > OptionCommandRecord::kMaxTextBytes) return -1;
  for (int slot = 0; slot < OptionCommandRecord::kSlots; ++slot) {
    const OptionCommandRecord& r = records[slot];
    // Dropping the same file again reuses its record. The same path with another version does not
    // match and takes a free slot.
    if (!r.Path.empty() && platform::EqualsPathNoCase(r.Path, texts.path) &&
        platform::EqualsPathNoCase(r.Version, texts.version)) return slot;
  }
  for (int slot = 0; slot < OptionCommandRecord::kSlots; ++slot) {
    OptionCommandRecord& r = records[slot];
    if (!r.Path.empty()) continue;
    r.nID = OptionCommandRecord::kFirstId + slot;
    r.Path = texts.path;
    r.Name = settings_values::CutUtf8(texts.name, OptionCommandRecord::kMaxTextBytes);
    r.Caption = settings_values::CutUtf8(texts.description, OptionCommandRecord::kMaxTextBytes);
    r.Company = settings_values::CutUtf8(texts.company, OptionCommandRecord::kMaxTextBytes);
    r.Version = settings_values::CutUtf8(texts.version, OptionCommandRecord::kMaxTextBytes);
    r.Product = settings_values::CutUtf8(texts.product, OptionCommandRecord::kMaxTextBytes);
    // An empty ProgID means not yet registered; RegisterPlacedOptionCommands looks for it and
    // fills it in.
    r.ProgID.clear();
    return slot;
  }
  return -1;
}

// ---- Working pages and undo ----------------------------------------------

PopupEditorModel::PopupEditorModel(const app::CommandPopupMenu& popup) : working_(popup) {}

bool PopupEditorModel::Editable(int page, int cell) {
  // Cell 0 of a page can never be edited, which is why DropFiles enters each following page at
  // cell 1. Callers rely on this test before they index the pages.
  return page >= 0 && page < app::kPopupPages && cell > 0 && cell < app::kPopupCells;
}

bool PopupEditorModel::UsesId(int id) const { return CountOf(id) > 0; }

int PopupEditorModel::CountOf(int id) const {
  // Looks through all pages, whether or not they are flagged as shown, so a command on a hidden
  // page still counts as used.
  int count = 0;
  for (const app::CommandPopupMenu::Page& page : working_.pages)
    count += static_cast<int>(std::count(page.begin(), page.end(), id));
  return count;
}

void PopupEditorModel::SetPageFlags(int page, bool shown_2d, bool shown_3d) {
  if (page < 0 || page >= app::kPopupPages) return;
  // Flags and names are written without a step, so Undo and Redo do not touch them.
  working_.shown_2d[page] = shown_2d ? 1 : 0;
  working_.shown_3d[page] = shown_3d ? 1 : 0;
}

void PopupEditorModel::SetPageName(int page, std::string name) {
  if (page >= 0 && page < app::kPopupPages) working_.page_names[page] = std::move(name);
}

int PopupEditorModel::BeginAction() {
  // A new action forgets what was undone.
  steps_.resize(position_);
  // Steps that share this number are undone and redone together.
  return next_action_++;
}

void PopupEditorModel::Set(int action, int page, int cell, int id) {
  // The old id must be saved before the cell is overwritten. BeginAction has to come first: it
  // cuts the undone steps, so the new step directly follows the applied ones. The page and cell
  // must already be checked.
  steps_.push_back({action, page, cell, working_.pages[page][cell], id});
  working_.pages[page][cell] = id;
  position_ = steps_.size();
}

bool PopupEditorModel::DropCommand(int page, int cell, int id, const PopupEditorQuestion& ask) {
  if (!Editable(page, cell)) {
    platform::ErrorBeep();
    return false;
  }
  const int held = working_.pages[page][cell];
  using namespace popup_editor_message;
  // The edit command has a question of its own; any other filled cell gets the general one, and an
  // empty cell is filled without asking.
  if (held == kPopupEditCommand) {
    if (!ask(kReplaceEditCommand)) return false;
  } else if (!IsEmptyCell(held) && !ask(kReplaceIcon)) {
    return false;
  }
  Set(BeginAction(), page, cell, id);
  return true;
}

int PopupEditorModel::DropFiles(int page, int cell, const std::vector<PluginFileTexts>& files,
                                app::OptionCommandRecords& records, const PopupEditorQuestion& ask) {
  if (!Editable(page, cell)) {
    platform::ErrorBeep();
    return 0;
  }
  const int held = working_.pages[page][cell];
  using namespace popup_editor_message;
  if (held == kPopupEditCommand) {
    if (!ask(kReplaceEditCommand)) return 0;
  } else if (!IsEmptyCell(held) && !ask(kReplaceIcon)) {
    return 0;
  }
  // The question above covers only the first cell, since the cells after it are taken only when
  // empty.
  int placed = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const int slot = FindOrCreateOptionRecord(records, files[i]);
    if (slot < 0) continue;  // every record in use: this file stays off the pages
    // Each file is an action of its own, so Undo takes dropped files back one at a time.
    Set(BeginAction(), page, cell, records[slot].nID);
    ++placed;
    // Ends before the search for a further cell, so filling the last free cell with the last file
    // does not beep.
    if (i + 1 == files.size()) break;
    // The next empty cell after this one, on to cell 1 of the next pages.
    bool found = false;
    // From the last cell of page 3 the walk goes on to cell 1 of page 4. It does not wrap round:
    // past the last page it stops, and the remaining files are not placed.
    while (!found) {
      if (++cell == app::kPopupCells) {
        if (++page == app::kPopupPages) break;
        cell = 1;
      }
      found = IsEmptyCell(working_.pages[page][cell]);
    }
    if (!found) {
      platform::ErrorBeep();
      break;
    }
  }
  return placed;
}

bool PopupEditorModel::DropCell(int from_page, int from_cell, int to_page, int to_cell, bool copy) {
  if (!Editable(from_page, from_cell) || !Editable(to_page, to_cell) ||
      (from_page == to_page && from_cell == to_cell))
    return false;
  const int source = working_.pages[from_page][from_cell];
  const int target = working_.pages[to_page][to_cell];
  const int action = BeginAction();
  // Copying works only onto an empty cell. On a filled one the copy flag has no effect and the two
  // cells swap as in a plain drag.
  if (copy && IsEmptyCell(target)) {
    Set(action, to_page, to_cell, source);
    return true;
  }
  // Both steps carry one action number, so a single Undo reverses the swap. With ids 5 and 7 the
  // target gets 5 and the source 7; if the target was empty, the swap amounts to a move.
  Set(action, to_page, to_cell, source);
  Set(action, from_page, from_cell, target);
  return true;
}

bool PopupEditorModel::ClearCell(int page, int cell, const PopupEditorQuestion& ask) {
  if (!Editable(page, cell)) return false;
  const int held = working_.pages[page][cell];
  if (IsEmptyCell(held)) return false;
  // Asks only when this is the command's last cell on any page. For an option command that
  // matters, because RegisterPlacedOptionCommands unregisters a command whose id is no longer
  // placed.
  if (CountOf(held) == 1 && !ask(popup_editor_message::kOnlyIcon)) return false;
  Set(BeginAction(), page, cell, kEmptyPopupCell);
  return true;
}

void PopupEditorModel::RestoreDefaults() {
  // The defaults are made in a separate popup and copied part by part, so whatever else the
  // working copy holds stays.
  app::CommandPopupMenu defaults;
  defaults.SetDefaultPages();
  working_.pages = defaults.pages;
  working_.shown_2d = defaults.shown_2d;
  working_.shown_3d = defaults.shown_3d;
  working_.page_names = defaults.page_names;
}

bool PopupEditorModel::Undo() {
  if (!CanUndo()) return false;
  const int action = steps_[position_ - 1].action;
  // position_ is the number of steps in force. Steps are taken back newest first until the action
  // number changes, and they stay in the list so that Redo can apply them until BeginAction cuts
  // them off.
  while (position_ > 0 && steps_[position_ - 1].action == action) {
    const Step& step = steps_[--position_];
    working_.pages[step.page][step.cell] = step.old_id;
  }
  return true;
}

bool PopupEditorModel::Redo() {
  if (!CanRedo()) return false;
  const int action = steps_[position_].action;
  // Goes the other way from Undo: oldest step first, writing new_id, with position_ moving up past
  // the whole action.
  while (position_ < steps_.size() && steps_[position_].action == action) {
    const Step& step = steps_[position_++];
    working_.pages[step.page][step.cell] = step.new_id;
  }
  return true;
}

void PopupEditorModel::WriteBack(app::CommandPopupMenu& popup) const {
  popup.pages = working_.pages;
  popup.shown_2d = working_.shown_2d;
  popup.shown_3d = working_.shown_3d;
  popup.page_names = working_.page_names;
  // Shows the popup's own current page again, after the copying, so that the call works on the new
  // pages and flags.
  popup.ShowPage(popup.current_page());
}

// ---- OK -------------------------------------------------------------------

int RegistrationWorkCount(const app::OptionCommandRecords& records, const PopupEditorModel& model) {
  int count = 0;
  for (const OptionCommandRecord& r : records) {
    if (r.Path.empty()) continue;
    // Counts records still waiting for registration or no longer placed on a page; one that is
    // registered and placed needs nothing.
    if (r.ProgID.empty() || !model.UsesId(r.nID)) ++count;
  }
  return count;
}

void RegisterPlacedOptionCommands(app::OptionCommandRecords& records, const PopupEditorModel& model,
                                  PluginRegistry& registry, const std::function<void()>& progress) {
  using namespace popup_editor_message;
  for (OptionCommandRecord& r : records) {
    if (r.Path.empty()) continue;
    if (!model.UsesId(r.nID)) {
      // A record that never got a ProgID was not registered through here, so it is cleared without
      // asking the registry.
      if (!r.ProgID.empty()) {
        if (progress) progress();
        if (!registry.RegisterControlServer(r.Path, 0)) ShowPathMessage(kUnregisterFailed, r.Path);
      }
      // The record is cleared even when unregistering failed; the user has then seen the message.
      // The slot becomes free for another file.
      ClearRecord(r);
      continue;
    }
    if (!r.ProgID.empty()) continue;
    if (progress) progress();
    // Registering checks the file and records it; none of its code runs.
    if (!registry.EnsureControlRegistered(r.Path)) {
      ShowPathMessage(kRegisterFailed, r.Path);
      ClearRecord(r);
      continue;
    }
    // The ProgID comes from the checked file by way of the registry, as a freshly dropped record
    // carries none. It must be set before the version flag below, which is read from it.
    r.ProgID = registry.FindOptionCommandProgId(r.Path);
    r.nVelOptCmdVer = r.ProgID.find("VelOptCmd120") != std::string::npos ? 0 : -1;
    r.nType = 1;
  }
}

}  // namespace command::optcmd
