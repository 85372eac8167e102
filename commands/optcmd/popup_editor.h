// The popup editor "ポップアップメニュー編集" without its window: the cell
// geometry of the page area, the plug-in files a folder offers, finding or
// creating the record of a dropped file, the working copy of the command
// popup window's 64 pages with placing, moving, copying and clearing cells
// and their undo list, and the pass of OK that registers placed plug-ins
// and forgets those no page uses any more.
//
// Pages are 0..63 and cells 0..19 here; cell 0 of every page is the page
// turn and takes no command. 300 marks an empty cell.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/command_popup.h"
#include "app/option_command_slots.h"
#include "commands/optcmd/plugin_registry.h"

namespace command::optcmd {

inline constexpr int kEmptyPopupCell = 300;
inline constexpr int kPopupEditCommand = 32933;
inline constexpr std::size_t kMaxListedPluginFiles = 5000;
inline constexpr int kPagesPerTab = 16;
inline constexpr int kEditorTabs = app::kPopupPages / kPagesPerTab;

namespace popup_editor_message {
inline constexpr int kLocation = 35000, kCommandName = 35001, kCompany = 35002, kVersion = 35003,
                     kProduct = 35004, kDescription = 35005, kUnregisterFailed = 35006,
                     kRegisterFailed = 35007, kRegistering = 35008, kRestoreDefaults = 35009,
                     kOnlyIcon = 50020, kReplaceIcon = 50021, kReplaceEditCommand = 50022;
}

// ---- Geometry -------------------------------------------------------------

struct PopupEditorSizes {
  int image = 16;  // picture side
  int cell = 22;   // cell side
  int margin = 12;
  int gap = 6;  // right of the last page column
};

// By General "IconSize" and the screen width.
PopupEditorSizes PopupEditorSizesFor(int icon_size, int screen_width);

struct EditorRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// Page `tab_page` (0..15) of the shown tab: its header line (the 2D check
// box at its left) and its cells, below a tab row `tab_height` high.
EditorRect EditorPageHeader(int tab_page, const PopupEditorSizes& sizes, int tab_height);
EditorRect EditorCellRect(int tab_page, int cell, const PopupEditorSizes& sizes, int tab_height);
// The width of the page area (both page rows, margins and the right gap).
int EditorPageAreaWidth(const PopupEditorSizes& sizes);
// The bottom of the second page row.
int EditorPageAreaBottom(const PopupEditorSizes& sizes, int tab_height);

struct EditorCellHit {
  int tab_page = -1;  // -1: no cell there
  int cell = -1;
};
EditorCellHit HitEditorCell(int x, int y, const PopupEditorSizes& sizes, int tab_height);

// "Page  1-Page 16" ... "Page 49-Page 64".
std::string EditorTabTitle(int tab);

// ---- Files ---------------------------------------------------------------

struct PluginFileEntry {
  std::string base_name;  // file name without ".so"
  std::filesystem::path path;
  std::filesystem::path bitmap;  // the ".bmp" of the same base name beside it
};

// The folder where a user installs option commands:
// "<user data folder>/optcmd" ("~/.local/share/orvane/optcmd"). The editor
// opens in it, so that what is installed there is listed at once.
std::filesystem::path OptionCommandPluginFolder();
// Creates that folder when it is missing, writable by its owner alone, so
// that plug-ins in it pass the check; an existing folder is left as it is.
// Empty when it cannot be made.
std::filesystem::path PrepareOptionCommandPluginFolder();

// The "*.so" files of a folder that have a bitmap of the same base name
// beside them, sorted by name, at most 5,000. An unreadable folder lists
// nothing.
std::vector<PluginFileEntry> ListPluginFiles(const std::filesystem::path& folder);

// What a file tells about itself: the texts a record takes from it.
struct PluginFileTexts {
  std::string path, name, description, company, version, product;
};
// The texts of a checked plug-in; a file that fails the check gives only
// its path (nothing of it runs either way).
PluginFileTexts ReadPluginFileTexts(const std::filesystem::path& file);

// The description list's lines for a file's texts (empty texts: none).
std::vector<std::string> PluginFileDescription(const PluginFileTexts& texts);
// The lines for a cell's command: an option command's record, or the
// command's text split at its line break.
std::vector<std::string> CellDescription(int id, const app::OptionCommandRecords& records);

// The record of a file: the first with its path and version (case
// ignored), else the first free one filled from the texts with the id of
// its slot, its texts cut to the record's 259 bytes. -1 when all 640 are
// in use or the path is longer than a record holds.
int FindOrCreateOptionRecord(app::OptionCommandRecords& records, const PluginFileTexts& texts);

// ---- Working pages and undo ----------------------------------------------

// Asks a Yes/No question by message number; true for Yes.
using PopupEditorQuestion = std::function<bool(int message_id)>;

class PopupEditorModel {
 public:
  // Copies the pages, flags and names of the popup.
  explicit PopupEditorModel(const app::CommandPopupMenu& popup);

  const app::CommandPopupMenu& working() const { return working_; }
  int Cell(int page, int cell) const { return working_.pages[page][cell]; }
  bool UsesId(int id) const;
  int CountOf(int id) const;

  void SetPageFlags(int page, bool shown_2d, bool shown_3d);
  void SetPageName(int page, std::string name);

  // Puts a command on a cell from outside (the all-icons combo). Cell 0
  // beeps; a cell holding the editing command or any command asks first.
  bool DropCommand(int page, int cell, int id, const PopupEditorQuestion& ask);
  // Puts the files' records on the cell and the next empty cells after it
  // (on to cell 1 of the following pages); each file is an undo step of
  // its own. Past page 64 it beeps and places no more. Returns how many
  // were placed.
  int DropFiles(int page, int cell, const std::vector<PluginFileTexts>& files, app::OptionCommandRecords& records,
                const PopupEditorQuestion& ask);
  // A cell dragged onto another: copied when `copy` and the target is
  // empty, else the two exchanged as one undo step.
  bool DropCell(int from_page, int from_cell, int to_page, int to_cell, bool copy);
  // Empties a cell; the only cell of a command asks first.
  bool ClearCell(int page, int cell, const PopupEditorQuestion& ask);
  // The built-in pages, flags and names; the undo list stays.
  void RestoreDefaults();

  bool CanUndo() const { return position_ > 0; }
  bool CanRedo() const { return position_ < steps_.size(); }
  bool Undo();
  bool Redo();

  // The working pages, flags and names into the popup, which shows its
  // current page again.
  void WriteBack(app::CommandPopupMenu& popup) const;

 private:
  struct Step {
    int action, page, cell, old_id, new_id;
  };
  void Set(int action, int page, int cell, int id);
  int BeginAction();
  static bool Editable(int page, int cell);

  app::CommandPopupMenu working_;
  std::vector<Step> steps_;
  std::size_t position_ = 0;
  int next_action_ = 1;
};

// ---- OK -------------------------------------------------------------------

// How many records the OK pass works on (for its progress range).
int RegistrationWorkCount(const app::OptionCommandRecords& records, const PopupEditorModel& model);

// Every record with a file: forgotten (unregistered when it had a ProgID)
// when no working page uses its id, registered and given its ProgID when it
// has none yet. Failures show 35006 or 35007 with the path and clear the
// record. `progress` hears each step.
void RegisterPlacedOptionCommands(app::OptionCommandRecords& records, const PopupEditorModel& model,
                                  PluginRegistry& registry, const std::function<void()>& progress = {});

}  // namespace command::optcmd
