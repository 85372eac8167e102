/*
 * Checks the background preview against the evaluator, first the camera's mapping to world
 * directions, then whole pictures. LevelCamera and TwoColours build a scene with a plain answer:
 * one colour above the horizon, another below. The image tests size the preview, hand it a record
 * and a camera and then render, and they shrink the size or leave out the camera to see the
 * picture stay black. The last test reaches the picture through the command's dialog callbacks
 * instead.
 */
#include "render/background/background_preview.h"

#include <gtest/gtest.h>

#include "render/background/background_command.h"
#include "view/view_transform.h"

namespace render::background {
namespace {

using engine::CRtVector;

// The nine entries all differ, so a swapped entry or a wrong sign changes a sum. World x is 0.5 +
// 4 - 9 = -4.5; y and z come to 26 and 14.5.
TEST(BackgroundPreviewCamera, ItsOwnMapping) {
  PreviewCamera c;
  c.a = {1, 2, 3};
  c.b = {4, 5, 6};
  c.c = {7, 8, 9};
  const CRtVector w = c.ToWorld(0.5, -2, 3);
  EXPECT_DOUBLE_EQ(w.x, 0.5 * 1 + 2 * 2 - 3 * 3);
  EXPECT_DOUBLE_EQ(w.y, -0.5 * 4 + 2 * 5 + 3 * 6);
  EXPECT_DOUBLE_EQ(w.z, 0.5 * 7 - 2 * 8 + 3 * 9);
}

// Level with the horizon: camera x to world x, camera y to world z, the
// view along world y, in the preview's own signs.
PreviewCamera LevelCamera() {
  PreviewCamera c;
  c.perspective = true;
  c.pixel_width = c.pixel_height = 0.05;
  c.focal_distance = 1;
  c.eye = {0, 0, 0};
  c.a = {1, 0, 0};
  c.b = {0, 0, 1};
  c.c = {0, 1, 0};
  return c;
}

BackgroundRecord TwoColours() {
  BackgroundRecord r{};
  InitBackground(&r);
  r.EnvMapOn = 1;
  r.UpperKind = 16;
  // The first member of each colour stays 0; red, green and blue follow it, as the MakeRgb
  // comparisons in the image test show.
  r.UpperColor[0] = {0, 200, 10, 10};
  r.LowerKind = 16;
  r.LowerColor[0] = {0, 10, 10, 200};
  return r;
}

TEST(BackgroundPreviewImage, EveryPixelIsTheEvaluatorsColourOfItsRay) {
  const BackgroundRecord record = TwoColours();
  BackgroundPreview preview;
  preview.Resize(40, 30);
  preview.SetRecord(&record);
  preview.SetCamera(LevelCamera());
  ASSERT_TRUE(preview.Render());

  engine::BackgroundPictures pictures;
  engine::BackgroundEvaluator evaluator(engine::DomeRule::kCosineRatio);
  evaluator.Prepare(record, &pictures, 40, 30);
  const PreviewCamera cam = LevelCamera();
  // Screen y grows upwards while rows grow downwards: row 0 gives (14 - 0) * 0.05 = 0.7, row 14
  // lies on the horizon, and row 29 gives -0.75.
  const int cx = 19, cy = 14;  // trunc(w / 2) - 1, trunc(h / 2) - 1
  int upper = 0, lower = 0;
  for (int row = 0; row < 30; ++row)
    for (int column = 0; column < 40; ++column) {
      const double sx = (column - cx) * 0.05, sy = (cy - row) * 0.05;
      const CRtVector d = cam.ToWorld(sx, sy, 1);
      const engine::CRtColor expected = evaluator.Colour(cam.eye, d, true, column, row);
      const ui::Rgb got = preview.image().At(column, row);
      ASSERT_EQ(got, ui::MakeRgb(expected.R, expected.G, expected.B))
          << column << "," << row;
      if (got == ui::MakeRgb(200, 10, 10)) ++upper;
      if (got == ui::MakeRgb(10, 10, 200)) ++lower;
    }
  // Without these counts the comparison would also pass if evaluator and preview agreed on a
  // single colour everywhere.
  EXPECT_GT(upper, 0);
  EXPECT_GT(lower, 0);
  EXPECT_EQ(preview.image().At(20, 0), ui::MakeRgb(200, 10, 10)) << "the sky above";
  EXPECT_EQ(preview.image().At(20, 29), ui::MakeRgb(10, 10, 200)) << "the ground below";
}

TEST(BackgroundPreviewImage, TooSmallOrWithoutCameraStaysBlack) {
  const BackgroundRecord record = TwoColours();
  // Four pixels each way is enough to render; three in either direction is refused.
  for (auto [w, h, renders] : {std::tuple{3, 40, false}, std::tuple{40, 3, false}, std::tuple{4, 4, true}}) {
    BackgroundPreview preview;
    preview.Resize(w, h);
    preview.SetRecord(&record);
    preview.SetCamera(LevelCamera());
    EXPECT_EQ(preview.Render(), renders) << w << "x" << h;
    if (!renders) EXPECT_EQ(preview.image().At(0, 0), ui::kBlack);
  }
  BackgroundPreview no_camera;
  no_camera.Resize(40, 40);
  no_camera.SetRecord(&record);
  EXPECT_FALSE(no_camera.Render());
  EXPECT_EQ(no_camera.image().At(20, 20), ui::kBlack);

  view::ViewTransform view;
  EXPECT_FALSE(no_camera.CopyCamera(view, 0, 300)) << "an empty client area";
  EXPECT_FALSE(no_camera.has_camera());
}

TEST(BackgroundPreviewImage, ACommandFromAViewlessStartStaysBlack) {
  CBackGround command;
  CBackGroundDlg& dialog = command.dialog();
  // With two bright colours in the record, a black pixel can only mean that no background was
  // drawn.
  dialog.record = TwoColours();
  ASSERT_TRUE(dialog.preview_resized && dialog.preview_picture);
  dialog.preview_resized(40, 40);
  const ui::Picture* picture = dialog.preview_picture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->At(20, 5), ui::kBlack);
}

}  // namespace
}  // namespace render::background
