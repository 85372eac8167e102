/*
 * Tests the picture buttons that choose a dimension shape: a picker dialog that closes with the
 * pressed index, and a page button that steps through a set in place. Both take their pictures
 * from ShapePictureIds, which has entries for sets 0 to 3. RegisterDimensionPictures comes first
 * in each test, before pictures are looked up by id, and PictureSet is assigned before Open or
 * SetIndex.
 */
#include "commands/annotation/dimension_shapes.h"

#include <gtest/gtest.h>

#include <set>

#include "ui/command_dialog.h"

namespace commands::annotation {
namespace {

TEST(DimensionShapes, PictureSetsAreDrawnForEveryId) {
  RegisterDimensionPictures();
  std::set<int> ids;
  for (int set = 0; set < 4; ++set) {
    for (int id : ShapePictureIds(set)) {
      const ui::Picture p = ui::LoadPicture(id);
      ASSERT_EQ(p.width(), 57) << id;
      ASSERT_EQ(p.height(), 27) << id;
      // Counts pixels that are not white; more than 20 shows that something was really drawn under
      // the id and that it is not a blank picture of the right size.
      int inked = 0;
      for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) inked += p.At(x, y) != ui::kWhite;
      EXPECT_GT(inked, 20) << id;
      ids.insert(id);
    }
  }
  // 12 + 8 + 13 + 12 = 45, so no id is shared between sets or repeated within one.
  EXPECT_EQ(ids.size(), 45u);
  EXPECT_TRUE(ShapePictureIds(4).empty());
}

TEST(DimensionShapes, PickerGridBySet) {
  RegisterDimensionPictures();
  struct Case {
    int set, shown, columns, rows;
  };
  // Set 2 has 13 pictures in 4 columns, so a fourth row holds just the last one. Set 3 is laid out
  // upright, 3 across and 4 down.
  const Case cases[] = {{0, 12, 4, 3}, {1, 8, 4, 2}, {2, 13, 4, 4}, {3, 12, 3, 4}, {4, 0, 0, 0},
                        {-1, 0, 0, 0}};
  for (const Case& c : cases) {
    CDimShapeDlg picker;
    picker.PictureSet = c.set;
    picker.Selection = 5;
    picker.Open();
    int shown = 0;
    for (int i = 0; i < kShapeButtons; ++i) shown += picker.Visible(kFirstShapeButton + i);
    EXPECT_EQ(shown, c.shown) << c.set;
    EXPECT_EQ(picker.columns(), c.columns) << c.set;
    EXPECT_EQ(picker.rows(), c.rows) << c.set;
    int w = 0, h = 0;
    // WindowSize reports false when there is nothing to show. For set 0 it gives 4 * 120 + 6 = 486
    // wide and 20 + 3 + 3 * 66 + 3 = 224 high.
    EXPECT_EQ(picker.WindowSize(120, 66, 3, 3, 20, &w, &h), c.shown > 0) << c.set;
    if (c.shown > 0) {
      EXPECT_EQ(w, c.columns * 120 + 6);
      EXPECT_EQ(h, 20 + 3 + c.rows * 66 + 3);
    }
  }
  CDimShapeDlg picker;
  picker.PictureSet = 2;
  // Index 12 in 4 columns is row 3, column 0, hence left 0 and top 3 * 50 = 150.
  EXPECT_EQ(picker.ButtonRect(12, 100, 50), (ui::Rect{0, 150, 100, 200}));
  EXPECT_EQ(picker.ButtonRect(5, 100, 50), (ui::Rect{100, 50, 200, 100}));
  EXPECT_EQ(picker.place_at_cursor, 1);
}

TEST(DimensionShapes, PickerReturnsTheClickOrCancels) {
  RegisterDimensionPictures();
  CDimShapeDlg picker;
  picker.PictureSet = 3;
  picker.Selection = 7;
  picker.Open();
  picker.PressButton(kFirstShapeButton);
  EXPECT_EQ(picker.result(), 1);
  EXPECT_EQ(picker.Selection, 0);

  CDimShapeDlg right;
  right.PictureSet = 1;
  right.Selection = 3;
  right.Open();
  // A right click closes with result 2 and leaves Selection at 3, although the button under it has
  // index 2.
  right.OnRightButtonDown(kFirstShapeButton + 2);
  EXPECT_EQ(right.result(), 2);
  EXPECT_EQ(right.Selection, 3);

  // A hidden button does nothing.
  CDimShapeDlg hidden;
  hidden.PictureSet = 1;
  hidden.Open();
  // Set 1 shows indices 0 to 7, so index 9 exists as a button but is not visible.
  hidden.PressButton(kFirstShapeButton + 9);
  EXPECT_TRUE(hidden.is_open());
}

TEST(DimensionShapes, PageButtonCyclesAndTellsThePageOnce) {
  RegisterDimensionPictures();
  struct Case {
    int set, from;
    bool left;
    int to;
  };
  // The steps wrap at both ends by the size of the set: 11 goes on to 0 in set 0, and 0 goes back
  // to 12 in set 2.
  const Case cases[] = {{0, 11, true, 0}, {2, 0, false, 12}, {1, 3, true, 4}, {3, 0, false, 11},
                        {1, 7, true, 0}};
  for (const Case& c : cases) {
    CDimShapeButton button;
    button.PictureSet = c.set;
    button.SetIndex(c.from);
    int kind_changes = 0, end_changes = 0;
    // The callbacks are attached after SetIndex, so the counters see the click alone.
    button.OnKindChanged = [&] { ++kind_changes; };
    button.OnEndChanged = [&] { ++end_changes; };
    if (c.left) button.OnLeftClick();
    else button.OnRightClick();
    EXPECT_EQ(button.Index, c.to) << c.set << " " << c.from;
    EXPECT_EQ(button.PrevIndex, c.from);
    EXPECT_EQ(button.BitmapId, ShapePictureIds(c.set)[c.to]);
    const bool kind = c.set == 0 || c.set == 2;
    EXPECT_EQ(kind_changes, kind ? 1 : 0);
    EXPECT_EQ(end_changes, kind ? 0 : 1);
  }
}

TEST(DimensionShapes, ButtonFaceIsWhiteWithThePictureTwiceItsSize) {
  RegisterDimensionPictures();
  CDimShapeButton button;
  button.PictureSet = 0;
  button.SetIndex(2);
  ui::RecordingCanvas canvas;
  button.DrawItem(canvas, {0, 0, 120, 60});
  ASSERT_FALSE(canvas.ops.empty());
  // The white fill has to be the first operation, or it would cover the picture.
  EXPECT_EQ(canvas.ops.front(), ui::CanvasOp::Make(ui::CanvasOp::Fill, {0, 0, 120, 60}, ui::kWhite));
  // (120 - 114) / 2 = 3 and (60 - 54) / 2 = 3.
  EXPECT_EQ(canvas.ops[1].rect.left, 3);
  EXPECT_EQ(canvas.ops[1].rect.top, 3);
  // Pixels are doubled, 57 x 27 becoming 114 x 54, so one picture row is 2 high on the canvas.
  EXPECT_EQ(canvas.ops[1].rect.height(), 2);
  // Ends with the held-down frame.
  EXPECT_EQ(canvas.ops.back(), ui::CanvasOp::Make(ui::CanvasOp::Line, {118, 1, 118, 59}, ui::kSilver));
}

}  // namespace
}  // namespace commands::annotation
