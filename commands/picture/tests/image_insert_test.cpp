/*
 * Drives the picture insertion command through scripted file choices, mouse clicks and keys, and
 * checks the outline, the inserted images, the undo steps and the messages. Files queued in chosen
 * answer the file dialog one after the other, and an exhausted queue counts as a cancel, which
 * ends the command.
 */
#include "commands/picture/image_insert_command.h"

#include "commands/picture/tests/picture_fixture.h"
#include <fstream>

#include "document/references.h"

namespace commands::picture {
namespace {

class ImageInsertTest : public PictureCommandTest {
 protected:
  // Null when no command runs or another one does, so tests check it before use where the command
  // may have ended.
  CImgInsert* Insert() { return dynamic_cast<CImgInsert*>(h.app().current_command()); }
};

// At 2,834 pixels a metre, 720 pixels are 254.06 mm, which the scale of 0.01 turns into about
// 25,406 units. With no resolution stored, 720 / 72 is 10 inches or 254 mm, hence 25,400.
TEST_F(ImageInsertTest, OutlineTakesThePicturesSizeByItsResolution) {
  h.doc().page_settings().drawing_scale = 0.01;
  const struct {
    int ppm;
    double width, height;
  } cases[] = {
      {2834, 720 * 1000.0 / 2834 / 0.01, 360 * 1000.0 / 2834 / 0.01},  // about 25,406 x 12,703
      {0, 25400, 12700},  // no resolution: 72 dots per inch
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ppm);
    chosen = {Picture("p" + std::to_string(c.ppm) + ".bmp", 720, 360, c.ppm)};
    ASSERT_TRUE(h.Start(CImgInsert::kCommandId));
    ASSERT_NE(Insert(), nullptr);
    EXPECT_NEAR(Insert()->outline_width(), c.width, 1e-6);
    EXPECT_NEAR(Insert()->outline_height(), c.height, 1e-6);
    EXPECT_EQ(h.last_prompt(), "画像の挿入位置を指示");
    // The outline's lower-left corner follows the cursor.
    h.MoveAt(100, 200);
    // Four sides and an end mark. Side 1 starts where the bottom side ends, so its x1 is the
    // cursor's x plus the width.
    const geometry::PrimitiveRecord* outline = Insert()->outline();
    EXPECT_EQ(outline[0].type(), geometry::OBJ_LINE);
    EXPECT_EQ(outline[4].type(), geometry::EMARK);
    EXPECT_DOUBLE_EQ(outline[0].Get<double>(16), 100);  // x1 of the bottom side
    EXPECT_DOUBLE_EQ(outline[0].Get<double>(24), 200);
    EXPECT_NEAR(outline[1].Get<double>(16), 100 + c.width, 1e-6);
    h.Key(27);  // back to the file dialog, which is cancelled: the end
    EXPECT_EQ(h.app().current_command(), nullptr);
  }
}

TEST_F(ImageInsertTest, EachLeftClickInsertsOnePictureInItsOwnUndoStep) {
  const std::string first = Picture("first.bmp", 20, 10, 2834);
  const std::string second = Picture("second.bmp", 40, 10, 2834);
  chosen = {first, second};
  ASSERT_TRUE(h.Start(CImgInsert::kCommandId));
  // Counted after the start, so only steps made by the clicks are compared.
  const int steps = h.undo_steps();
  h.ClickAt(10, 20);
  h.ClickAt(30, 40);
  h.ClickAt(50, 60, 1, command::kFlagCtrl);  // Ctrl: nothing
  h.ClickAt(70, 80);
  EXPECT_EQ(h.undo_steps(), steps + 3);
  std::vector<int> images = Live(geometry::OBJ_IMAGE);
  ASSERT_EQ(images.size(), 3u);
  const double xs[] = {10, 30, 70};
  for (int i = 0; i < 3; ++i) {
    const document::ImagePlacement p = document::ReadImagePlacement(h.doc().records() + images[i]);
    EXPECT_DOUBLE_EQ(p.x, xs[i]);
    EXPECT_DOUBLE_EQ(p.xscale, 1.0);
    EXPECT_DOUBLE_EQ(p.zrotate, 0.0);
  }
  // The document measured the picture by the same rule as the outline.
  EXPECT_NEAR(h.doc().records()[images[0] + 2].Get<double>(16), Insert()->outline_width(), 1e-9);

  // Right button: another file, whose pictures follow; Cancel then ends.
  h.ClickAt(0, 0, 2);
  ASSERT_NE(Insert(), nullptr);
  EXPECT_EQ(Insert()->picture_path(), second);
  h.ClickAt(90, 90);
  EXPECT_EQ(Live(geometry::OBJ_IMAGE).size(), 4u);
  h.Key(27);
  EXPECT_EQ(h.app().current_command(), nullptr);
}

// Covers a BMP signature followed by junk, an extension with unusable content, and a file that
// does not exist.
TEST_F(ImageInsertTest, UnreadablePicturesEndWithTheMessage) {
  std::ofstream(folder / "broken.bmp") << "BM not a picture";
  std::ofstream(folder / "photo.png") << "png";
  const std::string cases[] = {(folder / "broken.bmp").string(), (folder / "photo.png").string(),
                               (folder / "missing.jpg").string()};
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    // Clears the previous case's message, which would otherwise satisfy the check below.
    h.user().Clear();
    chosen = {path};
    h.Start(CImgInsert::kCommandId);
    EXPECT_EQ(h.last_message(), "画像の読み込みに失敗しました。");
    EXPECT_EQ(h.app().current_command(), nullptr);
  }
  EXPECT_TRUE(Live(geometry::OBJ_IMAGE).empty());
}

}  // namespace
}  // namespace commands::picture
