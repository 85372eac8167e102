/*
 * Tests the panel's rules without any widget: list moves and the tick box go in as calls, and the
 * results are read from shown_path() and the preview's material. Open() comes first in each test
 * because it reads the stored setting, and Close() writes it back to the test's own profile.
 */
#include "render/preview/picture_file_preview.h"

#include <gtest/gtest.h>

#include <string>

#include "render/preview/tests/editor_test_support.h"

namespace render::preview {
namespace {

// The base class sets up the profile before these members exist and removes it after they are
// gone. preview comes first because panel is built on it.
class PicturePanel : public testing::EditorTest {
 protected:
  ImagePreview preview;
  PictureFilePreview panel{preview};
};

TEST_F(PicturePanel, PreviewFollowsTheListOnlyWhileTicked) {
  panel.Open();
  EXPECT_TRUE(panel.preview_on()) << "on by default";
  EXPECT_EQ(preview.mode, kPreviewTexture);
  EXPECT_EQ(panel.shown_path(), "");

  EXPECT_TRUE(panel.SelectionChanged("/pictures/a.bmp"));
  EXPECT_EQ(panel.shown_path(), "/pictures/a.bmp");
  EXPECT_EQ(preview.material.Texture.On, 1);

  // Off empties the frame at once; moving through the list changes nothing.
  panel.SetPreviewOn(false, "/pictures/a.bmp");
  EXPECT_EQ(panel.shown_path(), "");
  EXPECT_FALSE(panel.SelectionChanged("/pictures/b.bmp"));
  EXPECT_EQ(panel.shown_path(), "");
  // On again shows the file selected at that moment.
  panel.SetPreviewOn(true, "/pictures/c.jpg");
  EXPECT_EQ(panel.shown_path(), "/pictures/c.jpg");
  // No selection clears the texture switch as well as the path.
  panel.SelectionChanged("");
  EXPECT_EQ(panel.shown_path(), "");
  EXPECT_EQ(preview.material.Texture.On, 0);
}

TEST_F(PicturePanel, TheSettingOutlivesTheDialog) {
  panel.Open();
  panel.SetPreviewOn(false, {});
  panel.Close();
  // The default passed here is 1, so reading 0 proves that the value was stored.
  EXPECT_EQ(profile.GetInt("Render", "BmpPvFileDlg", 1), 0);
  ImagePreview other;
  PictureFilePreview again(other);
  again.Open();
  EXPECT_FALSE(again.preview_on());
  again.SelectionChanged("/pictures/a.bmp");
  EXPECT_EQ(again.shown_path(), "");
}

TEST_F(PicturePanel, PathsTheBlockCannotHoldNeverReachThePreview) {
  panel.Open();
  const std::string longest = "/" + std::string(262, 'a');  // 263 bytes: fits
  panel.SelectionChanged(longest);
  EXPECT_EQ(panel.shown_path(), longest);
  // At 264 bytes the path is refused whole, because a shortened path could name a different file.
  panel.SelectionChanged(longest + "b");
  EXPECT_EQ(panel.shown_path(), "") << "not cut to another file's name";
  panel.SelectionChanged("/pictures/写真.bmp");
  // The two kanji take 2 bytes each in CP932, plus 4 for ".bmp"; in UTF-8 they would take 6.
  EXPECT_EQ(panel.shown_path().size(), std::string("/pictures/").size() + 4 + 4) << "CP932";
  // Follows a path that was shown, so the empty result also proves that the earlier one was
  // cleared.
  panel.SelectionChanged("/pictures/\xF0\x9F\x98\x80.bmp");  // no CP932 form
  EXPECT_EQ(panel.shown_path(), "");
}

}  // namespace
}  // namespace render::preview
