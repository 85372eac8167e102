/*
 * Runs the life of a table editor window around the grid it owns: AdoptGrid takes the grid in and
 * restores the settings, DestroyWindow saves them and frees the grid, and the methods in between
 * test grid_ for null.
 */
#include "render/library/table_editor_dialog.h"

#include "platform/settings_store.h"
#include "ui/spin.h"

namespace render::library {

CTableEditorDialog::CTableEditorDialog(const ui::DialogTemplate& dialog_template, std::string section)
    : grid::CGridEditDialog(dialog_template), section_(std::move(section)) {}

CTableEditorDialog::~CTableEditorDialog() = default;

void CTableEditorDialog::AdoptGrid(std::unique_ptr<CRecordGridWnd> grid) {
  grid_ = std::move(grid);
  SetGridWindow(grid_.get());
  // The window connects its ports to the grid once it exists.
  grid_->Create(ui::ProgramFolder());
  pick = {};
  window_place.ReadPlacement(section_);
  if (platform::AppProfile().GetInt(section_, "Library", 0)) ShowLibrary();
}

void CTableEditorDialog::DestroyWindow() {
  if (window_exists()) {
    // Asked before the library is closed below, so that a library open now is shown again by the
    // next AdoptGrid.
    platform::AppProfile().WriteInt(section_, "Library", LibraryKept() ? 1 : 0);
    CloseLibraryWindow(false);
    window_place.WritePlacement(section_);
  }
  grid::CGridEditDialog::DestroyWindow();
  // The mark and the settings are taken while the grid still lives, and the base is given null
  // before the grid is freed. A second call finds grid_ null and skips this.
  if (grid_) {
    if (grid_->modified()) modified = true;
    if (grid_->initialized()) grid_->WriteSettings();
    SetGridWindow(nullptr);
    grid_.reset();
  }
}

void CTableEditorDialog::OnCommand(int id) {
  if (id == kShowLibraryCommand) {
    ShowLibrary();
    return;
  }
  if (grid_) grid_->OnCommand(id);
}

void CTableEditorDialog::CloseForPick() {
  if (!grid_) return;
  const grid::GridCell at = grid_->GetCurrentCell();
  pick = {grid_->current_page(), grid_->current_sheet(), at.column, at.row};
  const grid::CGridSheet* sheet = grid_->current();
  // Without a range the current cell becomes a one-cell rectangle: column 2, row 5 gives 2, 5, 2,
  // 5.
  savedSelection = !sheet || sheet->selection().kind == grid::kRangeNone
                       ? ui::Rect{at.column, at.row, at.column, at.row}
                       : grid::CGridSheet::NormalizeRect(sheet->selection().rect);
  PressButton(1);
}

void CTableEditorDialog::ApplyLibraryRow(const std::string& text) {
  if (grid_) grid_->ApplyLibraryText(text);
}

}  // namespace render::library
