// The background dialog's windows offscreen: swatches and picture previews
// follow the pages' edits.
#include "render/background/qt/background_widgets.h"

#include <gtest/gtest.h>

#include "render/background/background_dialog.h"
#include "render/preview/qt/image_preview_widget.h"
#include "render/preview/tests/editor_test_support.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/small_controls.h"

namespace render::background {
namespace {

using BackgroundWindows = testing::EditorTest;

TEST_F(BackgroundWindows, SwatchesAndPicturePreviewsFollowThePages) {
  // Comes before the windows are built, because the casts below expect the special swatch and
  // preview widgets in them.
  InstallBackgroundWidgets();
  CBackGroundDlg dialog;
  InitBackground(&dialog.record);
  dialog.record.LowerKind = 32;
  // A chooser that returns no colour, so nothing but the typed texts can change one.
  dialog.services.choose_color = [](ui::Rgb) { return std::optional<ui::Rgb>(); };
  dialog.Open();
  // Both windows are declared after the dialog whose pages they show, so they are destroyed before
  // it.
  ui::DialogWidget colour_window(dialog.color_page());
  ui::DialogWidget env_window(dialog.env_page());

  auto* swatch = qobject_cast<ui::ColorSwatch*>(colour_window.ControlWidget(kBackSwatch));
  ASSERT_NE(swatch, nullptr);
  dialog.color_page().UserSetText(kBackGreen, "120");
  // Only green was typed; red and blue must still be those of the record.
  EXPECT_EQ(swatch->color_a, ui::MakeRgb(dialog.record.BackColor.R, 120, dialog.record.BackColor.B));
  dialog.color_page().UserSetText(kBackPath, "/pictures/sky.bmp");
  EXPECT_EQ(FieldText(dialog.color_page().picture.material.Texture.Path), "/pictures/sky.bmp");
  // Typing a path also switches the texture on; the test never sets the flag itself.
  EXPECT_EQ(dialog.color_page().picture.material.Texture.On, 1);
  EXPECT_NE(qobject_cast<preview::ImagePreviewWidget*>(colour_window.ControlWidget(kBackPictureFrame)), nullptr);

  auto* gradient = qobject_cast<ui::ColorSwatch*>(env_window.ControlWidget(kLowerIds.gradient_swatch));
  ASSERT_NE(gradient, nullptr);
  EXPECT_TRUE(gradient->gradient);
  // The first index picks the colour and the second its channel: [0][0] is red of colour 1, [1][2]
  // is blue of colour 2.
  dialog.env_page().UserSetText(kLowerIds.color[0][0], "250");
  dialog.env_page().UserSetText(kLowerIds.color[1][2], "5");
  EXPECT_EQ(ui::RedOf(gradient->color_a), 250) << "colour 1 at the top";
  EXPECT_EQ(ui::BlueOf(gradient->color_b), 5) << "colour 2 at the bottom";
  // The path with index 1 on the upper half ends up in pictures[0][1], so the first index is the
  // half and the second the picture.
  dialog.env_page().UserSetText(kUpperIds.path[1], "/pictures/b.jpg");
  EXPECT_EQ(FieldText(dialog.env_page().pictures[0][1].material.Texture.Path), "/pictures/b.jpg");
  colour_window.Detach();
  env_window.Detach();
}

}  // namespace
}  // namespace render::background
