/*
 * Drives the real dialog without running it: signals are emitted and the tick box is clicked from
 * code, and the panel's shown path is read back. Each step relies on the one before, since the
 * tick box uses the last path announced.
 */
#include "render/preview/qt/picture_file_dialog.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>

#include "render/preview/qt/image_preview_widget.h"
#include "render/preview/tests/editor_test_support.h"

namespace render::preview {
namespace {

using PictureDialog = testing::EditorTest;

TEST_F(PictureDialog, PanelBesideTheListFollowsTheCurrentFile) {
  // The preview is on when nothing is stored, so 0 is written first to start with the box
  // unticked.
  profile.WriteInt("Render", "BmpPvFileDlg", 0);
  {
    PictureFileDialog dialog("/tmp", "画像ファイル(*.bmp;*.jpg)|*.bmp;*.jpg|すべてのファイル(*.*)|*.*||");
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    ASSERT_NE(dialog.preview_check(), nullptr);
    ASSERT_NE(dialog.preview_widget(), nullptr);
    EXPECT_EQ(dialog.preview_check()->text(), QStringLiteral("プレビュー(&V)"));
    EXPECT_FALSE(dialog.preview_check()->isChecked());
    EXPECT_EQ(dialog.nameFilters().size(), 2);

    // Emitting the signal stands for moving the list's cursor; only the path is checked, so the
    // file need not exist.
    emit dialog.currentChanged(QStringLiteral("/tmp/a.bmp"));
    EXPECT_EQ(dialog.panel().shown_path(), "");
    // click() emits clicked, which the dialog listens to; setChecked() would change the box but
    // not the panel.
    dialog.preview_check()->click();
    EXPECT_EQ(dialog.panel().shown_path(), "/tmp/a.bmp") << "the file selected at that moment";
    emit dialog.currentChanged(QStringLiteral("/tmp/b.jpg"));
    EXPECT_EQ(dialog.panel().shown_path(), "/tmp/b.jpg");
    dialog.preview_check()->click();
    EXPECT_EQ(dialog.panel().shown_path(), "");
    // Leaves the preview on, so the 1 read after the block differs from the 0 stored at the start
    // and can only come from the destructor.
    dialog.preview_check()->click();
  }
  EXPECT_EQ(profile.GetInt("Render", "BmpPvFileDlg", 0), 1) << "written when the dialog closes";
}

TEST(BoldHeading, IsBold) {
  BoldLabel label(QStringLiteral("材質"));
  EXPECT_TRUE(label.font().bold());
}

}  // namespace
}  // namespace render::preview
