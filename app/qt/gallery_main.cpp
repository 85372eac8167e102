// Renders the customisation dialogs of the main program to PNG files, as a
// new user would first see them, for review: app_gallery <output folder>.
// Fails when a text of a dialog does not fit its control.

#include <QtGui/QPixmap>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/command_popup.h"
#include "app/environment_sheet.h"
#include "app/jump_dialogs.h"
#include "app/key_assign_dialog.h"
#include "app/qt/command_popup_window.h"
#include "app/qt/customise_widgets.h"
#include "app/toolbar_dialog.h"
#include "app/toolbars.h"
#include "app/user_profile_dialog.h"
#include "ui/qt/dialog_gallery.h"

namespace {

// Bars 0 to 4 are visible, so the selected bar 2 is one of those shown. Fixed selections make each
// run start from the same state.
ToolBarDialogValues SampleValues() {
  ToolBarDialogValues values;
  for (int i = 0; i < app::kToolBarCount; ++i) {
    values.names[i] = std::string(app::DefaultToolBarTitle(i));
    values.visible[i] = i < 5 ? 1 : 0;
  }
  values.selected_bar = 2;
  values.category = 2;
  values.command = 3;
  return values;
}


// Makes the model for one template by its id. Ids without a case of their own are looked up among
// the environment pages, where the position in the table is the page number; an id found nowhere
// gives null.
std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  switch (t.id) {
    case kKeyAssignDialog: {
      auto dialog = std::make_unique<CKeyAssignDlg>();
      return dialog;
    }
    case kToolBarDialog:
      return std::make_unique<CToolBarDlg>(SampleValues(), nullptr);
    case kToolBarDisplayPage: {
      auto page = std::make_unique<CToolBarDisplayPage>();
      page->values = SampleValues();
      return page;
    }
    case kToolBarCommandPage: {
      auto page = std::make_unique<CToolBarCommandPage>();
      page->values = SampleValues();
      return page;
    }
    case app::kEnvironmentSheetTemplate: {
      auto sheet = std::make_unique<app::EnvironmentSheet>(
          app::GetEnvironmentSettings(AppSettings()), nullptr);
      return sheet;
    }
    default:
      for (int i = 0; i < app::kEnvironmentPageCount; ++i) {
        if (t.id != app::kEnvironmentPageTemplates[i]) continue;
        // A page alone over a fresh program's settings.
        static app::EnvironmentSettingsRecord values = app::GetEnvironmentSettings(AppSettings());
        static app::EnvironmentSheetState state;
        return std::make_unique<app::EnvironmentPage>(i, &values, &state);
      }
      return nullptr;
  }
}

// The command popup window of a fresh profile, with two extension columns
// of page 5 beside page 1, as "command_popup.png".
bool RenderPopupWindow(const std::filesystem::path& folder) {
  app::CommandPopupMenu popup;
  popup.extension_columns = 2;
  // Pages count from zero here, so 4 is page 5.
  popup.extension_page = 4;
  CCommandPopupWindow window(&popup);
  // The pictures are built and the size adjusted before grab(), which paints the widget at its
  // current size without showing it.
  window.RebuildImages(0);
  window.adjustSize();
  std::error_code ignored;
  // An error here is ignored because a folder that could not be made shows up as a failed save
  // just below.
  std::filesystem::create_directories(folder, ignored);
  const std::filesystem::path file = folder / "command_popup.png";
  if (!window.grab().save(QString::fromStdString(file.string()))) {
    std::fprintf(stderr, "app_gallery: cannot write %s\n", file.string().c_str());
    return false;
  }
  std::printf("%s\n", file.string().c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<const ui::DialogTemplate*> templates = {
      &KeyAssignTemplate(), &ToolBarDialogTemplate(), &ToolBarDisplayPageTemplate(),
      &ToolBarCommandPageTemplate(), &app::UserProfileTemplate(), &app::JumpListTemplate(),
      &app::JumpSettingsTemplate()};
  for (const ui::DialogTemplate* t : app::EnvironmentSheetTemplates()) templates.push_back(t);
  // Starts as true, so a run without an output folder does not fail on account of the popup.
  bool popup_written = true;
  // A widget can only be made once a Qt application exists, and main makes none itself. The custom
  // widgets and the popup picture are therefore left to the callback, which reports back through
  // popup_written.
  const int status = ui::RunDialogGalleryProgram(
      argc, argv, "app_gallery", templates, SampleModel, [&popup_written, argc, argv] {
        RegisterCustomiseWidgets();
        if (argc > 1) popup_written = RenderPopupWindow(argv[1]);
      });
  // The gallery's own failure code comes first: a status of 2 stays 2, while a status of 0 with an
  // unwritten popup picture becomes 1.
  return status != 0 ? status : popup_written ? 0 : 1;
}
