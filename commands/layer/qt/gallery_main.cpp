// Renders the templates of the attribute and layer dialogs to PNG files for
// review: layer_gallery <output folder>. Fails when a text of a dialog does
// not fit its control.
#include <QtWidgets/QApplication>

#include <cstdio>
#include <memory>

#include "commands/layer/attribute_dialogs.h"
#include "commands/layer/attribute_import.h"
#include "commands/layer/attribute_list.h"
#include "commands/layer/attribute_palette.h"
#include "commands/layer/layer_picker.h"
#include "commands/layer/layer_templates.h"
#include "commands/layer/line_width_table.h"
#include "commands/layer/qt/attribute_widgets.h"
#include "commands/layer/qt/layer_widgets.h"
#include "document/attribute_tables.h"
#include "platform/qt/program_main.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_gallery.h"

namespace {

using namespace commands::layer;

// Fills the numbered entries from 1 upwards and leaves entry 0 as constructed. The line styles
// cycle through 0-4, so line type 6 gets (6 - 1) % 5 = 0, the same as line type 1, and width 16
// becomes 160.
AttributeBoxTables SampleTables() {
  AttributeBoxTables tables;
  tables.layer_names[1] = "基準";
  // The mask keeps the low 24 bits, the three colour bytes.
  for (int n = 1; n <= 252; ++n) tables.colors[n] = document::DefaultColorValue(n) & 0xFFFFFF;
  for (int n = 1; n <= 32; ++n) tables.line_styles[n] = (n - 1) % 5;
  for (int n = 1; n <= 16; ++n) tables.widths[n] = n * 10;
  return tables;
}

// Works for the dialogs that have a boxes member. Tables and values are set before Open, so the
// dialog opens on the sample data.
template <typename Dialog>
std::unique_ptr<ui::DialogModel> SampleAttributeDialog() {
  auto dialog = std::make_unique<Dialog>();
  dialog->boxes.tables = SampleTables();
  dialog->boxes.values.fill_color = 253;
  dialog->boxes.values.fill_rgb = 0x3080F0;
  dialog->Open();
  return dialog;
}

// Makes an opened model with sample data for one template and hands its ownership to the caller. A
// template without a case here gives null, so a new dialog needs its own case to show sample data.
std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  switch (t.id) {
    case kAttribSetTemplate:
      return SampleAttributeDialog<CAttribSetDlg>();
    case kAttribActiveTemplate:
      return SampleAttributeDialog<CAttribActiveDlg>();
    case kInsertFileAttribTemplate:
      return SampleAttributeDialog<CInsertFileAttribDlg>();
    case kAtrChgTemplate:
      return SampleAttributeDialog<CAtrChgDlg>();
    case kPaletteTemplate: {
      auto palette = std::make_unique<CAttribPalette>();
      palette->Open();
      palette->boxes.tables = SampleTables();
      // The tables are set after Open here, so the boxes must be filled again to list them.
      palette->boxes.Fill();
      return palette;
    }
    case kAttributeListTemplate: {
      auto dialog = std::make_unique<CAttribListDlg>();
      dialog->list.table[0].name = "壁";
      dialog->list.table[1].name = "通り芯";
      // Copies the colours out of a temporary, which is gone after this statement.
      dialog->list.colors = SampleTables().colors;
      dialog->list.chosen_row = 1;
      dialog->Open();
      return dialog;
    }
    case kLineTypeTemplate: {
      auto dialog = std::make_unique<CLineTypeDlg>();
      // The table is reset to its defaults first, so that the picture does not depend on a
      // drawing.
      document::ResetLineTypeTable(dialog->table.data());
      dialog->current = 2;
      dialog->Open();
      return dialog;
    }
    case kLayerSettingTemplate: {
      auto dialog = std::make_unique<CLayerSettingDlg>();
      document::ResetLayerTable(dialog->table.data(), kLayerTableCopySize);
      dialog->table[1].set_name("\x8A\xEE\x8F\x80");  // "基準" in CP932
      // Sets the three lowest flag bits of layer 2, while layer 1 carries the name and is the
      // current one.
      dialog->table[2].bytes[document::layer_entry::kFlags] = 0x07;
      dialog->current = 1;
      dialog->Open();
      return dialog;
    }
    case kLineWidthTemplate: {
      auto dialog = std::make_unique<CLineWidthTableDlg>();
      document::ResetWidthTable(dialog->table.data());
      dialog->current = 3;
      dialog->Open();
      return dialog;
    }
    case kAtrbImportTemplate: {
      auto dialog = std::make_unique<CAtrbImportDlg>();
      dialog->path = "/home/user/図面/平面図.mpz";
      dialog->Open();
      return dialog;
    }
    case kLayerStateTemplate: {
      auto dialog = std::make_unique<CLayerStateDlg>();
      dialog->Open();
      // These lines go straight into the list control, after Open, rather than into data of the
      // dialog.
      dialog->SetItems(kStateList, {"1階平面", "立面", "設備"});
      return dialog;
    }
    case kLayerPickTemplate: {
      auto dialog = std::make_unique<CLayerPickDlg>();
      // Marks layers 1, 4, 7 and so on up to 253, 85 in all, so marked and unmarked layers stand
      // side by side.
      for (int layer = 1; layer <= 255; layer += 3) dialog->marks[layer] = 1;
      dialog->Open();
      dialog->SetText(kLayerPickStatus, dialog->StatusText(12));
      return dialog;
    }
    default:
      return nullptr;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument is accepted; anything else ends with status 2 before Qt starts.
  if (argc != 2) {
    std::fprintf(stderr, "usage: layer_gallery <output folder>\n");
    return 2;
  }
  QApplication application(argc, argv);
  platform::InstallFontSubstitutes();
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\TeskSystem\\VEL-MOR4");
  platform::SetAppProfile(&profile);
  // Both registrations must precede the rendering, which is when the dialogs' own widgets are
  // needed.
  RegisterAttributeDialogWidgets();
  RegisterLayerDialogWidgets();
  const int status = ui::RenderDialogGallery(LayerDialogTemplates(), argv[1], SampleModel);
  // The application-wide pointer is cleared while profile, a local of main, still exists. The
  // gallery's result then becomes the exit status.
  platform::SetAppProfile(nullptr);
  return status;
}
