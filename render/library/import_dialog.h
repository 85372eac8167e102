// "ライトのインポート" (510) and "材質のインポート" (30913): records 1-200 of a
// source drawing on the left, the caller's table on the right. The user
// reads the source from a drawing's render file ("参照(&C)...", or an open
// drawing with Ctrl and Shift held), selects source items and copies them
// with ">>" or by dragging onto a target item; every copy is one step of
// "元に戻す(&U)" / "やり直し(&R)". OK hands the table back; Cancel leaves the
// caller's table alone.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/render_records.h"
#include "render/library/record_import.h"
#include "ui/command_dialog.h"

namespace render::library {

enum ImportControl : int {
  kImportPath = 1719,
  kImportBrowse = 1657,
  kImportSelectAll = 1744,
  kImportDeselectAll = 1746,
  kImportCopy = 1747,
  kImportUndo = 1748,
  kImportRedo = 1749,
};
inline constexpr int kLightImportDialog = 510, kMaterialImportDialog = 30913;
inline constexpr int kLightImportSource = 1739, kLightImportTarget = 1738;
inline constexpr int kMaterialImportSource = 1001, kMaterialImportTarget = 1745;

// An open drawing's table chosen with Ctrl and Shift held: its title and
// its 256 records.
template <class Record>
struct OpenDrawingTable {
  std::string title;
  std::vector<Record> table;
};

template <class Record>
class CRecordImportDlg : public ui::CCommandDialog {
 public:
  CRecordImportDlg();
  static const ui::DialogTemplate& Template();
  static int SourceListId();
  static int TargetListId();

  RecordImport<Record> records;
  // Selected source items (0-199) and the target list's current item (-1:
  // none).
  std::vector<bool> source_selected = std::vector<bool>(kImportItems, false);
  int target_item = -1;

  // The chosen drawing file (the file dialog), and an open drawing (the
  // document chooser); nothing when cancelled.
  std::function<std::optional<std::filesystem::path>()> choose_drawing;
  std::function<std::optional<OpenDrawingTable<Record>>()> choose_open_drawing;
  // Both Ctrl and Shift are down (the document chooser instead of a file).
  std::function<bool()> ctrl_and_shift_held;
  // The lists show the tables again (all items; a source read or an undo).
  std::function<void()> repaint_source, repaint_target;

  std::vector<int> SelectedPositions() const;
  // A right click on the source list: nothing selected, so ">>" anchors at
  // record 1 when no target item is chosen either.
  void ClearSourceSelection();
  // A drop of a selection block on target item `item`. Only a block of
  // this dialog's own source list is taken (`from_own_source`), and only
  // a well-formed one.
  bool DropBlock(std::string_view block, bool from_own_source, int item);

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;

 private:
  void UpdateButtons();
};

using CLightImportDlg = CRecordImportDlg<LightRecord>;
using CMaterialImportDlg = CRecordImportDlg<MaterialRecord>;

// Runs the dialog modally on a copy of `table` (256 records); true, and the
// table replaced, on OK.
bool RunLightImport(LightRecord* table);
bool RunMaterialImport(MaterialRecord* table);
// Set by the Qt side: what the dialogs ask of the desktop.
struct ImportDialogServices {
  std::function<std::optional<std::filesystem::path>()> choose_drawing;
  std::function<bool()> ctrl_and_shift_held;
  std::function<std::optional<OpenDrawingTable<LightRecord>>()> choose_open_lights;
  std::function<std::optional<OpenDrawingTable<MaterialRecord>>()> choose_open_materials;
};
ImportDialogServices& ImportServices();

}  // namespace render::library
