/*
 * Carries the material grid's data between the drawing and the dialog. CMaterial::Start loads the
 * records and the layer switch into the dialog and requests it; OptionDialogClosed stores them on
 * OK, then either ends the command or requests a measurement. OnInputDone puts the measured
 * distance into a library record, a wizard value or a grid cell and requests the dialog again.
 * These requests are kept in the dialog object as pick, libraryPick and wizard.restartCode, and
 * the command holds that object while its window is closed.
 */
#include "render/materials/material_table.h"

#include <cmath>
#include <cstring>

#include "commands/draw/option_dialog.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "ui/spin.h"

namespace render::materials {

// ---------------------------------------------------------------------------
// The dialog.

const ui::DialogTemplate& CMaterialDlg::Template() {
  using ui::ControlKind;
  static const ui::DialogTemplate kTemplate{
      kMaterialTableDialog,
      "材質の一覧",
      {
          {ControlKind::Picture, kMaterialTableGrid, "", "the material grid", 0, 90, 20, 0},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", ui::kControlSameRow, 0, 0, 0},
          {ControlKind::CheckBox, kMaterialTableLayerSync, "レイヤ同期(&L)", "materials follow the layers",
           ui::kControlSameRow, 0, 0, 0},
          {ControlKind::Picture, kMaterialTablePreview, "", "the material preview", ui::kControlSameRow, 0, 0, 0},
      }};
  return kTemplate;
}

CMaterialDlg::CMaterialDlg() : library::CTableEditorDialog(Template(), "Material") {}

CMaterialDlg::~CMaterialDlg() = default;

void CMaterialDlg::OnInitDialog() {
  grid::CGridEditDialog::OnInitDialog();
  // A library request left standing would keep LibraryKept true and start another measurement at
  // the next OK.
  libraryPick.fill(0);
  AdoptGrid(std::make_unique<CMaterialGridWnd>(materials, this, &wizard, maxIndex, "Material"));
  // Back from a wizard's measure: the selection it was run on.
  CMaterialGridWnd* g = grid();
  // This has to follow AdoptGrid, because the selection belongs to the new grid. A right edge of 0
  // counts as no saved selection. The cell cursor goes to the left top corner first, and the
  // selection is then stretched to the opposite one.
  if (wizard.restartCode != 0 && g->current() && savedSelection.right > 0) {
    g->current()->ClearSelection();
    g->current()->MoveCurrentCell(savedSelection.left, savedSelection.top, false, false);
    g->current()->ExtendSelectionTo(savedSelection.right, savedSelection.bottom);
  }
}

int CMaterialDlg::FirstLibraryPick() const {
  // The lowest index set wins. OnInputDone clears the whole array after serving it, so one closing
  // leads to one measurement at most.
  for (int i = 0; i < kMaterialPickFields; ++i)
    if (libraryPick[static_cast<std::size_t>(i)]) return i;
  return -1;
}

void CMaterialDlg::ShowLibrary() {
  library_host_.Open(
      1, this,
      [this](CMaterialLibraryDlg& library) {
        if (!grid()) return;
        // The library's pages ask the same system dialogs as the grid.
        MaterialPageServices services;
        services.choose_color = grid()->services.choose_color;
        // The grid's chooser returns a path and the library's a string, so the call is wrapped; a
        // cancelled choice stays empty. The chooser is captured by value, and without one the
        // library gets none either.
        if (auto choose = grid()->services.choose_picture)
          services.choose_picture = [choose](const std::string& start) -> std::optional<std::string> {
            const std::optional<std::filesystem::path> chosen = choose(start);
            if (!chosen) return std::nullopt;
            return chosen->string();
          };
        library.SetServices(services);
      },
      InitMaterial);
}

void CMaterialDlg::CloseLibraryWindow(bool press_ok_for_pick) {
  // The request is copied out before Close, while the library window can still be asked for it.
  // PressButton(1) then takes the ordinary OK path, so the table is stored before the points are
  // asked for.
  if (CMaterialLibraryDlg* library = library_host_.library())
    if (library->PickPending()) libraryPick = library->pick;
  // The library's "図面" closes it and this editor for the points.
  if (library_host_.Close() && press_ok_for_pick) PressButton(1);
}

bool CMaterialDlg::ExchangeData(bool save) {
  // Any nonzero layerSync ticks the box; reading it back gives exactly 0 or 1.
  if (save)
    layerSync = Checked(kMaterialTableLayerSync) ? 1 : 0;
  else
    SetChecked(kMaterialTableLayerSync, layerSync != 0);
  return true;
}

int CMaterialDlg::PreviewModeFor(int page, int column) const {
  switch (page) {
    case 3: return preview::kPreviewTexture;
    case 4: return preview::kPreviewAlpha;
    case 5: return preview::kPreviewBump;
    case kMaterialAllPage:
      // The all page has the picture groups side by side: column 9 shows the ball, 10 and 16 the
      // texture, 17 the alpha and 24 the bump picture.
      if (column >= 10 && column <= 16) return preview::kPreviewTexture;
      if (column >= 17 && column <= 23) return preview::kPreviewAlpha;
      if (column >= 24 && column <= 30) return preview::kPreviewBump;
      return preview::kPreviewBall;
    default: return preview::kPreviewBall;
  }
}

void CMaterialDlg::UpdatePreview(int row) {
  if (!grid()) return;
  const int mode = PreviewModeFor(grid()->current_page(), grid()->GetCurrentCell().column);
  // A row outside the table shows a default record; the range is tested before the array is
  // indexed.
  const MaterialRecord shown = row >= 0 && row <= maxIndex && row < kMaterialTableSlots ? materials[row] : MaterialRecord{};
  // Moving between cells of one row with the same mode, such as columns 12 and 13 of the all page,
  // costs no repaint.
  if (mode == preview_.mode && std::memcmp(&shown, &preview_.material, sizeof shown) == 0) return;
  preview_.mode = mode;
  preview_.material = shown;
  if (repaint_preview) repaint_preview();
}

// ---------------------------------------------------------------------------
// The command.

namespace {

// The picture length a width or height cell holds; null for other cells.
double* PickedLength(MaterialRecord& m, int page, int column) {
  // Cells of the all page are first mapped to their group page, so one test serves both layouts. A
  // mapped cell on page 4, column 4 gives heights[1], the alpha height.
  const MaterialGridCell cell = MaterialGroupCellOf(page, column);
  if (cell.page < 3 || cell.page > 5 || (cell.column != 3 && cell.column != 4)) return nullptr;
  double* widths[3] = {&m.Texture.TileWidth, &m.Alpha.TileWidth, &m.Bump.TileWidth};
  double* heights[3] = {&m.Texture.TileHeight, &m.Alpha.TileHeight, &m.Bump.TileHeight};
  return (cell.column == 3 ? widths : heights)[cell.page - 3];
}

}  // namespace

CMaterial::CMaterial() : dialog_(std::make_unique<CMaterialDlg>()) {}

CMaterial::~CMaterial() {
  if (dialog_->window_exists()) dialog_->DestroyWindow();
}

int CMaterial::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  doc_ = document;
  // Slots above maxIndex, and the whole table when there is no document, stay at the default
  // record.
  for (MaterialRecord& m : dialog_->materials) m = MaterialRecord{};
  if (doc_) {
    const document::RenderTables& tables = doc_->reference_expansion().tables;
    for (int i = 0; i <= dialog_->maxIndex; ++i)
      dialog_->materials[i] = RecordFromBytes<MaterialRecord>(tables.material(i));
    dialog_->layerSync = doc_->material_by_layer();
  }
  // A run starts unchanged whatever an earlier run did.
  dialog_->modified = false;
  dialog_->pick = {};
  dialog_->wizard = MaterialWizardData{};
  RequestOptionDialog();
  return 0;
}

int CMaterial::End() {
  doc_ = nullptr;
  return CCommand::End();
}

int CMaterial::ShowOptionDialog() {
  commands::draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CMaterial::OptionDialogClosed(int result) {
  // Results other than 1 end the command without writing. OK stores the table even when a
  // measurement follows, so a Cancel in the reopened dialog drops only what came after that OK.
  if (result != 1) {
    End();
    return 0;
  }
  if (doc_) {
    document::RenderTables& tables = doc_->reference_expansion().tables;
    for (int i = 0; i <= dialog_->maxIndex; ++i) RecordToBytes(dialog_->materials[i], tables.material(i));
    if (dialog_->modified) doc_->SetModifiedFlag();
    // The switch is compared with the document's own value, so changing it alone also marks the
    // document as modified.
    if (dialog_->layerSync != doc_->material_by_layer()) {
      doc_->set_material_by_layer(dialog_->layerSync);
      doc_->SetModifiedFlag();
    }
  }
  if (dialog_->pick.pending() || dialog_->FirstLibraryPick() >= 0) {
    commands::draw::RequestMeasure(*this, commands::draw::Measure::kDistance3D);
    return 0;
  }
  End();
  return 0;
}

void CMaterial::OnInputDone(int result, command::CommandView*) {
  // Requests are tried in a fixed order: library, wizard, grid cell. Each path reopens the dialog
  // even when no distance was obtained, and the old value then stays.
  const int library_pick = dialog_->FirstLibraryPick();
  if (library_pick >= 0) {
    double distance = 0;
    // A library material's length is the distance itself, not divided by
    // the drawing's scale.
    if (commands::draw::TakeMeasurement(result, commands::draw::Measure::kDistance3D, nullptr, &distance))
      if (double* field = LibraryPickedField(dialog_->library_host().saved_record, library_pick)) *field = distance;
    dialog_->libraryPick.fill(0);
    dialog_->pick = {};
    RequestOptionDialog();
    return;
  }
  const library::GridPickRequest pick = dialog_->pick;
  // Lengths are divided by this ratio: a distance of 500 at a ratio of 50 gives 10. A zero or
  // infinite ratio is refused before the measurement is taken.
  const double scale = doc_ ? doc_->page_settings().unit_ratio : 1.0;
  double distance = 0;
  MaterialWizardData& wizard = dialog_->wizard;
  if (wizard.restartCode != 0) {
    // The wizard's tile width or height; the wizard opens again on its
    // texture page with the editor.
    if (std::isfinite(scale) && scale != 0 &&
        commands::draw::TakeMeasurement(result, commands::draw::Measure::kDistance3D, nullptr, &distance))
      (wizard.restartCode == kPickTextureWidth ? wizard.textureWidth : wizard.textureHeight) = distance / scale;
    // Only pick is cleared here. restartCode stays set because OnInitDialog needs it to restore
    // the selection.
    dialog_->pick = {};
    RequestOptionDialog();
    return;
  }
  // The distance in space of the two points, in drawing units.
  if (std::isfinite(scale) && scale != 0 && pick.row >= 1 && pick.row <= dialog_->maxIndex &&
      commands::draw::TakeMeasurement(result, commands::draw::Measure::kDistance3D, nullptr, &distance)) {
    MaterialRecord& m = dialog_->materials[pick.row];
    if (double* field = PickedLength(m, pick.page, pick.column)) {
      const MaterialGridCell cell = MaterialGroupCellOf(pick.page, pick.column);
      const double value = distance / scale;
      grid::CGridUndoStack& undo = dialog_->undo_stack();
      // The action names the cell as it was picked, while the recorded change names the mapped
      // group cell; the two can differ on the all page. The old value must be recorded before the
      // field is overwritten, and 17 digits let both texts restore the exact doubles.
      undo.BeginAction(0x10, pick.page, pick.sheet, pick.column, pick.row);
      undo.RecordCell(0x10, platform::FormatC("%.17g", *field), platform::FormatC("%.17g", value), -1, -1,
                      cell.page, 1, cell.column, pick.row, 0, 0);
      undo.EndAction();
      *field = value;
      dialog_->modified = true;
    }
  }
  dialog_->pick = {};
  RequestOptionDialog();
}

}  // namespace render::materials
