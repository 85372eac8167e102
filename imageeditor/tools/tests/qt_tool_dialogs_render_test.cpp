// Every dialog of the tools and the colour menu in its window: all texts
// fit their controls.
#include <functional>
#include <memory>

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include "imageeditor/processing/dialogs/qt/image_menu.h"
#include "imageeditor/qrx_doc.h"
#include "imageeditor/tools/adjustment_dialogs.h"
#include "imageeditor/tools/colour_commands.h"
#include "imageeditor/tools/gradient_dialogs.h"
#include "imageeditor/tools/palette_edit_dialog.h"
#include "imageeditor/tools/qt/palette_grid.h"
#include "imageeditor/tools/reduction_dialogs.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"

namespace imageeditor {
namespace {

// Builds each dialog model in turn, shows it in a real window and asks that window which of its
// texts are cut off. A failure names the template and the texts, so the dialog at fault can be
// found without running them one by one.
TEST(ToolDialogsRender, NoTextIsClipped) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\TARQ\\Pixmere");
  QrxAppState app(profile);
  CQRXDoc doc(app);
  // The palette dialog below is built on this document, so an image of 8 bits per pixel is in
  // place before any dialog is made.
  ASSERT_EQ(CreateDIB(&doc.image, 8, 8, 8, false, 0, 0, 0), kOk);
  doc.UpdateImageState();
  RegisterPaletteEditWidgets();
  for (const int id : {int{CGradientDirectionDlg::kTemplate}, int{CGradientOriginDlg::kTemplate}})
    RegisterPreviewDialogWidgets(id);
  for (const int id : AdjustmentDialogTemplates()) RegisterPreviewDialogWidgets(id);

  // These are factories, not finished models: each dialog is built inside the loop and destroyed
  // at the end of its pass, so one dialog's state cannot reach the next. The palette entry
  // captures doc by reference.
  std::vector<std::function<std::unique_ptr<ui::DialogModel>()>> makers = {
      [] { return std::make_unique<CGradientDirectionDlg>(); },
      [] { return std::make_unique<CGradientOriginDlg>(); },
      [&] { return std::make_unique<CPaletteEditDlg>(doc); },
      [] { return std::make_unique<CAdjustDlg>(1, 32831); },
      [] { return std::make_unique<CAdjustDlg>(2, 32839); },
      [] { return std::make_unique<CAdjustDlg>(3, 32841); },
      [] { return std::make_unique<CGammaDlg>(); },
      [] { return std::make_unique<CDither2Dlg>(); },
      [] { return std::make_unique<CDitherPaletteDlg>(16); },
      [] { return std::make_unique<CDitherPaletteDlg>(256); },
      [] { return std::make_unique<CDitherKDlg>(32851); },
      [] { return std::make_unique<CDitherXDlg>(); },
  };
  for (const auto& make : makers) {
    auto model = make();
    model->Open();
    auto window = std::make_unique<ui::DialogWidget>(*model);
    window->show();
    // Pending show and layout events have to run before the texts are measured against their
    // controls.
    QApplication::processEvents();
    EXPECT_TRUE(window->ClippedTexts().isEmpty())
        << model->template_id() << ": " << window->ClippedTexts().join(", ").toStdString();
    // The window was built on a reference to the model, so it is detached while both are alive.
    // Being declared later, it is also destroyed before the model.
    window->Detach();
  }
}

}  // namespace
}  // namespace imageeditor
