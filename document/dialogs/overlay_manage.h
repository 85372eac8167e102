// The dialog of OVERLAY: the overlaid drawings of the active drawing in one
// modeless dialog, as a working list of items the user changes (the command
// makes the drawing's references of it), and what the command asks of the
// program.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/primitive_record.h"
#include "ui/command_dialog.h"

namespace platform {
class Profile;
}

namespace document {

class COrvaneDoc;
class LinkedFileCaches;

// Bits of an overlay reference's flag.
inline constexpr int kOverlayHidden = 1, kOverlayNoPrint = 2, kOverlayGrey = 4,
                     kOverlayNoSnap = 8;
// Layer modes: as saved, all layers, layers one by one.
inline constexpr int kOverlayLayersSaved = 0, kOverlayLayersAll = 1, kOverlayLayersChosen = 2;

// One entry of the working list.
struct OverlayItem {
  std::string file_name, absolute_folder, relative_folder;  // stored (CP932) forms
  int overlayid = 0, overlayflag = 0, overlaylayer = 0;
  double x = 0, y = 0, z = 0;
  double xscale = 1, yscale = 1, zscale = 1;
  double xrotate = 0, yrotate = 0, zrotate = 0;
  // The 48 data bytes of the reference's layer-set record.
  std::array<std::uint8_t, 48> layer_set{};
  // The working copy of its reference in the primitive array, or -1 for an
  // item added in the dialog.
  int working_index = -1;

  std::string absolute_path() const { return absolute_folder + file_name; }
};

// The switches new items take ("OverlayManage").
struct OverlayDefaults {
  int display = 1, print = 1, snap = 1, gray = 1, layer = 0;
};
OverlayDefaults LoadOverlayDefaults(platform::Profile& profile);
void SaveOverlayDefaults(platform::Profile& profile, const OverlayDefaults& defaults);
// The flag a new item gets from the defaults.
int OverlayFlagFromDefaults(const OverlayDefaults& defaults);

// The item read from an overlay reference (`count` records readable).
OverlayItem MakeOverlayItem(const geometry::PrimitiveRecord* reference, int count);
// The item's layer set written back into the layer-set record of the
// reference (`count` records readable), where MakeOverlayItem reads it;
// nothing when the reference has none.
void StoreOverlayLayerSet(const OverlayItem& item, geometry::PrimitiveRecord* reference, int count);

// Columns of the list and the texts of their cells.
inline constexpr int kOverlayColumns = 7;
std::string OverlayCellText(const OverlayItem& item, int column);
// The choices of the in-place combo of columns 2-6 (none for 0 and 1), and
// the one the item shows.
std::vector<std::string> OverlayCellChoices(int column);
int OverlayCellChoice(const OverlayItem& item, int column);
// Sets what a choice of the in-place combo means; false for columns 0-1.
bool SetOverlayCellChoice(OverlayItem* item, int column, int choice);

// What the program gives the command and its dialog.
class OverlayManageHost {
 public:
  virtual ~OverlayManageHost() = default;
  // The open-file dialog (default extension "MPZ", name "*.mpz"); the
  // chosen file as a stored (CP932) full path.
  virtual bool ChooseOverlayFile(std::string* path) { return false; }
  // The layer picker for layers 1-255 of an overlaid drawing (null when it
  // could not be loaded); `shown` comes in with the item's visibility and
  // goes out with the user's choice. False when cancelled.
  virtual bool PickLayers(COrvaneDoc* overlay, std::array<bool, 256>* shown) { return false; }
  // The application's caches of referenced drawings.
  virtual LinkedFileCaches* Caches() { return nullptr; }
  // Removes overlays no open drawing uses any more.
  virtual void PurgeUnusedOverlays() {}
  // Repaints the drawing's views (by default the main frame's).
  virtual void UpdateAllViews(COrvaneDoc& doc);
};
void SetOverlayManageHost(OverlayManageHost* host);
OverlayManageHost& GetOverlayManageHost();

// The template of dialog 310.
const ui::DialogTemplate& OverlayDialogTemplate();

// Dialog 310.
class COverlayDlg : public ui::CCommandDialog {
 public:
  static constexpr int kDialogId = 310;
  static constexpr int kList = 1083, kCellCombo = 1003;
  static constexpr int kDisplay = 1004, kPrint = 1005, kSnap = 129, kGray = 134;
  static constexpr int kLayerLabel = 1009, kLayerCombo = 1068, kLayersOneByOne = 3030;
  static constexpr int kBaseLabel = 1631, kBaseX = 110, kBaseY = 111, kBaseZ = 112;
  static constexpr int kPickBase = 2026;
  static constexpr int kRotationLabel = 2018, kRotation = 109, kPickRotation = 1307;
  static constexpr int kAdd = 142, kDelete = 3;
  // Pick requests handed to the command.
  static constexpr int kPickNone = 0, kPickBasePoint = 1, kPickRotationAngle = 2;

  // Window placement and column widths ("OverlayDialog").
  struct Placement {
    int left = -1, top = -1, width = 0, height = 0;
    std::array<int, kOverlayColumns> columns{};  // 0: a seventh of the list
  };

  COverlayDlg();
  ~COverlayDlg() override;

  std::vector<OverlayItem> items;
  OverlayDefaults defaults;
  COrvaneDoc* drawing = nullptr;
  Placement placement;
  // Set by a pick button: what to pick and for which item.
  int pick_kind = kPickNone;
  int pick_item = -1;

  // The rows shown: one per item, the cells by column.
  std::string CellText(int row, int column) const;
  const std::vector<bool>& selected() const { return selected_; }
  int selected_count() const;
  // The user changed the selection of the list.
  void UserSelectRows(const std::vector<int>& rows);
  // 0 unchecked, 1 checked, 2 indeterminate (the selected items differ).
  int CheckState(int id) const;
  // A choice in the in-place combo over a cell of columns 2-6.
  void UserChooseCell(int row, int column, int choice);
  // Writes the placement to "OverlayDialog" (after asking the window for
  // it through read_placement).
  void StorePlacement();
  // The window's side: told when rows or control states changed, asked
  // for its placement before it is stored.
  std::function<void()> on_changed;
  std::function<void(Placement*)> read_placement;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;

 private:
  void RefreshList();
  void RefreshControls();
  void Add();
  void Delete();
  void ChooseLayers();
  void RequestPick(int kind);
  void ApplySwitch(int id);

  std::vector<bool> selected_;
  std::array<int, 4> check_states_{};
  bool filling_ = false;
  // Typed into since the edit was last left or filled: base x, y, z, rotation.
  std::array<bool, 4> typed_{};
};

}  // namespace document
