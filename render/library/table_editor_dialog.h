// What the light and material table editors share: a grid editor dialog
// over the editor's record grid, with the change mark of a run, the cell
// that waits for points picked in the drawing (and the selection then),
// the window placement under the section's ten keys, "ライブラリを表示(&L)
// ..." (33229) and the library reopened with the editor. The grid goes
// with the window, after its mark and settings are taken.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "grid/window/grid_undo.h"
#include "render/library/record_grid.h"
#include "render/library/window_place.h"

namespace render::library {

inline constexpr int kShowLibraryCommand = 33229;

class CTableEditorDialog : public grid::CGridEditDialog, public RecordGridOwner {
 public:
  CTableEditorDialog(const ui::DialogTemplate& dialog_template, std::string section);
  ~CTableEditorDialog() override;

  // Some change was made in this run (edits and picks alike).
  bool modified = false;
  GridPickRequest pick;
  // The selection when the editor closed for a pick.
  ui::Rect savedSelection;
  // Kept by the window side while the dialog is shown.
  DialogWindowPlace window_place;
  // Set by the window: repaint the preview.
  std::function<void()> repaint_preview;

  CRecordGridWnd* record_grid() const { return grid_.get(); }
  // A library record text into every selected row, one undo step.
  void ApplyLibraryRow(const std::string& text);

  // RecordGridOwner
  grid::CGridUndoStack& UndoStack() override { return undo_stack(); }
  void CloseForPick() override;

  void DestroyWindow() override;

 protected:
  // OnInitDialog of the editor: the new grid set up from the settings, no
  // pick waiting, the placement read and the library opened again when it
  // was open at the last close.
  void AdoptGrid(std::unique_ptr<CRecordGridWnd> grid);
  void OnCommand(int id) override;
  const std::string& section() const { return section_; }

  virtual void ShowLibrary() = 0;
  // The library is open, or a pick asked in it waits.
  virtual bool LibraryKept() const = 0;
  virtual void CloseLibraryWindow(bool press_ok_for_pick) = 0;

 private:
  std::unique_ptr<CRecordGridWnd> grid_;
  std::string section_;
};

}  // namespace render::library
