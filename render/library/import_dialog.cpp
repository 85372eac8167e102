/*
 * Runs the dialog that copies chosen records of a source drawing over records of the table being
 * edited, with one class template serving lights and materials. Browse loads a source into
 * `records`; Copy, or a drop through DropBlock(), then imports the selected source positions at
 * target_item, and Undo and Redo step through those imports. The dialog works on its own copy of
 * the caller's table, which RunImport() writes back on OK alone. File choice, key state and
 * repainting are reached through callbacks that are tested before each call, so an unset one is
 * passed over.
 */
#include "render/library/import_dialog.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "app/orvane_app.h"
#include "render/library/open_drawing_choice.h"

namespace render::library {

namespace {

// Declared without a body, so using the dialog with a record type that has no specialisation fails
// to compile.
template <class Record>
struct ImportTraits;
template <>
struct ImportTraits<LightRecord> {
  static constexpr int kTemplate = kLightImportDialog, kSource = kLightImportSource, kTarget = kLightImportTarget;
  static constexpr const char* kCaption = "ライトのインポート";
};
template <>
struct ImportTraits<MaterialRecord> {
  static constexpr int kTemplate = kMaterialImportDialog, kSource = kMaterialImportSource,
                       kTarget = kMaterialImportTarget;
  static constexpr const char* kCaption = "材質のインポート";
};

}  // namespace

// The one shared set of callbacks, built on the first call and returned by reference so that it
// can be changed. Each dialog copies it in its constructor, so a change reaches dialogs made
// later, not one already open.
ImportDialogServices& ImportServices() {
  static ImportDialogServices services = [] {
    ImportDialogServices s;
    // The drawings open in the program, chosen in "ドキュメントの選択".
    s.choose_open_lights = []() -> std::optional<OpenDrawingTable<LightRecord>> {
      COrvaneApp* app = TheApp();
      // Without an application object the result is the same as when nothing is chosen, and Browse
      // leaves the source as it was.
      if (!app) return std::nullopt;
      return ChooseOpenDrawingLights(app->drawing_documents());
    };
    s.choose_open_materials = []() -> std::optional<OpenDrawingTable<MaterialRecord>> {
      COrvaneApp* app = TheApp();
      if (!app) return std::nullopt;
      return ChooseOpenDrawingMaterials(app->drawing_documents());
    };
    return s;
  }();
  return services;
}

template <class Record>
const ui::DialogTemplate& CRecordImportDlg<Record>::Template() {
  using ui::ControlKind;
  using T = ImportTraits<Record>;
  // A static in a function template exists once per record type, so lights and materials each have
  // their own, built at first use. The OK button's id 1 is the value RunImport() expects from
  // DoModal().
  static const ui::DialogTemplate kTemplate{
      T::kTemplate,
      T::kCaption,
      {
          {ControlKind::Edit, kImportPath, "", "the source drawing", ui::kControlReadOnly, 40, 0, 0},
          {ControlKind::Button, kImportBrowse, "参照(&C)...", "choose the source drawing", ui::kControlSameRow, 0, 0, 0},
          {ControlKind::Picture, T::kSource, "", "the records of the source drawing", 0, 30, 12, 0},
          {ControlKind::Button, kImportCopy, ">>", "copy the selected records onto the chosen one",
           ui::kControlSameRow, 0, 0, 0},
          {ControlKind::Picture, T::kTarget, "", "the records being edited", ui::kControlSameRow, 30, 12, 0},
          {ControlKind::Button, kImportSelectAll, "すべて選択(&A)", "", 0, 0, 0, 0},
          {ControlKind::Button, kImportDeselectAll, "すべて解除(&E)", "", ui::kControlSameRow, 0, 0, 0},
          {ControlKind::Button, kImportUndo, "元に戻す(&U)", "", ui::kControlSameRow, 0, 0, 0},
          {ControlKind::Button, kImportRedo, "やり直し(&R)", "", ui::kControlSameRow, 0, 0, 0},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", ui::kControlSameRow, 0, 0, 0},
      }};
  return kTemplate;
}

template <class Record>
int CRecordImportDlg<Record>::SourceListId() {
  return ImportTraits<Record>::kSource;
}
template <class Record>
int CRecordImportDlg<Record>::TargetListId() {
  return ImportTraits<Record>::kTarget;
}

template <class Record>
CRecordImportDlg<Record>::CRecordImportDlg() : ui::CCommandDialog(Template()) {
  const ImportDialogServices& services = ImportServices();
  choose_drawing = services.choose_drawing;
  ctrl_and_shift_held = services.ctrl_and_shift_held;
  // The two choosers return tables of different record types, so the branch that does not fit must
  // be dropped at compile time; a plain `if` would not compile.
  if constexpr (std::is_same_v<Record, LightRecord>) {
    choose_open_drawing = services.choose_open_lights;
  } else {
    choose_open_drawing = services.choose_open_materials;
  }
}

// Positions come out in ascending order, whatever order the user selected them in.
template <class Record>
std::vector<int> CRecordImportDlg<Record>::SelectedPositions() const {
  std::vector<int> positions;
  for (int i = 0; i < kImportItems; ++i)
    if (source_selected[i]) positions.push_back(i);
  return positions;
}

template <class Record>
void CRecordImportDlg<Record>::ClearSourceSelection() {
  std::fill(source_selected.begin(), source_selected.end(), false);
  if (repaint_source) repaint_source();
}

template <class Record>
bool CRecordImportDlg<Record>::DropBlock(std::string_view block, bool from_own_source, int item) {
  // Refuses drags that began elsewhere and items outside 0 to kImportItems - 1. This test and the
  // block's parsing come before target_item is set, so a refused drop leaves the chosen target
  // alone.
  if (!from_own_source || item < 0 || item >= kImportItems) return false;
  const std::optional<std::vector<int>> positions = ReadSelectionBlock(block);
  if (!positions) return false;
  target_item = item;
  records.Import(*positions, target_item);
  UpdateButtons();
  return true;
}

template <class Record>
void CRecordImportDlg<Record>::OnInitDialog() {
  std::fill(source_selected.begin(), source_selected.end(), false);
  // -1 stands for no target chosen yet and lies outside the range DropBlock() accepts.
  target_item = -1;
  UpdateButtons();
}

template <class Record>
void CRecordImportDlg<Record>::UpdateButtons() {
  SetEnabled(kImportUndo, records.CanUndo());
  SetEnabled(kImportRedo, records.CanRedo());
}

template <class Record>
void CRecordImportDlg<Record>::OnCommand(int id) {
  switch (id) {
    case kImportBrowse:
      // Holding Ctrl and Shift while pressing Browse offers the drawings open in the program in
      // place of a file.
      if (ctrl_and_shift_held && ctrl_and_shift_held()) {
        if (!choose_open_drawing) break;
        std::optional<OpenDrawingTable<Record>> chosen = choose_open_drawing();
        // SetSource() gets a bare pointer with no length, so a table shorter than kSlots must be
        // turned away here. Like a cancelled choice, that keeps the earlier source and its title.
        if (!chosen || chosen->table.size() < RecordImport<Record>::kSlots) break;
        records.SetSource(chosen->table.data());
        SetText(kImportPath, chosen->title);
      } else {
        if (!choose_drawing) break;
        const std::optional<std::filesystem::path> path = choose_drawing();
        if (!path) break;
        records.ReadSource(*path);
        SetText(kImportPath, path->string());
      }
      if (repaint_source) repaint_source();
      break;
    case kImportSelectAll:
      std::fill(source_selected.begin(), source_selected.end(), true);
      if (repaint_source) repaint_source();
      break;
    case kImportDeselectAll:
      ClearSourceSelection();
      break;
    case kImportCopy:
      records.Import(SelectedPositions(), target_item);
      break;
    case kImportUndo:
      records.Undo();
      break;
    case kImportRedo:
      records.Redo();
      break;
    default:
      return;
  }
  // These three commands act on the target table and its undo steps; browsing and selecting
  // concern the source list, which is repainted in the cases above.
  if (id == kImportCopy || id == kImportUndo || id == kImportRedo) {
    UpdateButtons();
    if (repaint_target) repaint_target();
  }
}

// The member functions are defined in this .cpp, so these two instantiations provide the code
// other files link to. They have to follow the definitions; a further record type needs a line
// here and its own ImportTraits.
template class CRecordImportDlg<LightRecord>;
template class CRecordImportDlg<MaterialRecord>;

namespace {
template <class Record>
bool RunImport(Record* table) {
  CRecordImportDlg<Record> dialog;
  // The size is that of the dialog's whole array, so `table` must point to at least that many
  // records, both here and when they are copied back.
  std::memcpy(static_cast<void*>(dialog.records.target), table, sizeof dialog.records.target);
  // Any result but 1, the OK button, returns before the copy back, so the caller's table keeps its
  // contents.
  if (dialog.DoModal() != 1) return false;
  std::memcpy(static_cast<void*>(table), dialog.records.target, sizeof dialog.records.target);
  return true;
}
}  // namespace

bool RunLightImport(LightRecord* table) { return RunImport(table); }
bool RunMaterialImport(MaterialRecord* table) { return RunImport(table); }

}  // namespace render::library
