// Renders the grid's dialogs to PNG files for review:
// grid_gallery <output folder>. Fails when a text does not fit.

#include <memory>

#include "grid/qt/grid_qt_dialogs.h"
#include "grid/testing/store_grid_window.h"
#include "grid/window/grid_dialogs.h"
#include "ui/qt/dialog_gallery.h"

namespace {

using namespace grid;

// A table of three sub-rows with row labels, as the editors' tables are.
testing::StoreGridWindow& SampleWindow() {
  // Shared by the sub-label, sort and search samples. Being static, it outlives the dialogs that
  // keep pointers into it.
  static testing::StoreGridWindow window;
  // Only the first call finds no current sheet and builds one; later calls return the same table.
  if (!window.current()) {
    window.AddSheet(1, 1, "", "", true);
    window.SelectSheet(1, 1);
    window.SetupSheet(0, 4, 10, 0, 0, 1, 1, 2, 3);
    CGridSheet* table = window.current();
    const char* headers[] = {"名前", "赤", "緑", "青"};
    // The labels go to columns 1 to 4, while the array counts from 0.
    for (int c = 1; c <= 4; ++c) table->SetHeaderText(c, 0, 1, 1, headers[c - 1]);
    table->SetRowLabelText(1, 0, 2, 1, "基本色");
    table->SetRowLabelText(1, 1, 1, 1, "反射");
    table->SetRowLabelText(2, 1, 1, 1, "鏡面");
    table->SetRowLabelText(1, 2, 1, 1, "透過");
    table->SetRowLabelText(2, 2, 1, 1, "屈折");
    table->ShowSubRow(2, false);
  }
  return window;
}

// Makes a new model for each call, filled with enough state for its dialog to show something. A
// template id without a sample gives null.
std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  switch (t.id) {
    case kCellAddDialog: {
      auto dialog = std::make_unique<CCellAddDialog>();
      // The three numbers have to agree, as nothing here computes them: 10 rows and 2 added make
      // 12.
      dialog->rows_to_add = 2;
      dialog->current_rows = 10;
      dialog->rows_after = 12;
      return dialog;
    }
    case kDeleteDialog: {
      auto dialog = std::make_unique<CDeleteDlg>();
      dialog->choice = 0;
      return dialog;
    }
    case kInsertDialog: {
      auto dialog = std::make_unique<CInsertDlg>();
      dialog->choice = 1;
      return dialog;
    }
    case kSelectCopyDialog:
      return std::make_unique<CSelectCopyDlg>();  // no choice: no radio selected
    case kSubLabelDialog: {
      auto dialog = std::make_unique<CSubLabelDlg>();
      dialog->window = &SampleWindow();
      // The dialog gets the table as well as its window; both come from the one shared sample.
      dialog->table = SampleWindow().current();
      return dialog;
    }
    case kSortDialog: {
      auto dialog = std::make_unique<CSortDlg>();
      dialog->source = SampleWindow().current();
      return dialog;
    }
    case kProgressDialog: {
      auto dialog = std::make_unique<CGridPrgressDlg>();
      // Position 6 lies halfway between 1 and 11, so the bar shows both its filled and its empty
      // part.
      dialog->SetRange(1, 11);
      dialog->SetPos(6);
      return dialog;
    }
    case kSearchDialog: {
      auto dialog = std::make_unique<CSearchDlg>();
      dialog->window = &SampleWindow();
      dialog->table = SampleWindow().current();
      return dialog;
    }
    default:
      return nullptr;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The registration is handed over as a callable and does not run at this point. It supplies the
  // key grid of the sort dialog and the ticked list of the sub-label dialog.
  return ui::RunDialogGalleryProgram(argc, argv, "grid_gallery", GridDialogTemplates(),
                                     SampleModel, [] { RegisterGridDialogWidgets(); });
}
