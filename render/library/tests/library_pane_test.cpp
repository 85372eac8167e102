// The library windows offscreen: "ライトライブラリ" with the folder tree and
// the file list beside the pages, a click that loads a file, scripted drops
// of a record text and of files; "材質ライブラリ" with its thumbnails.
#include "render/library/qt/library_pane.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>

#include <fstream>
#include <random>

#include "render/files/library_files.h"
#include "render/library/qt/folder_tree_widget.h"
#include "render/library/qt/property_dialog_widgets.h"
#include "render/library/qt/record_drag_data.h"
#include "render/library/record_text.h"
#include "render/lights/light_library.h"
#include "render/lights/qt/light_editor_widgets.h"
#include "render/materials/material_library.h"
#include "render/preview/qt/image_preview_widget.h"
#include "render/preview/tests/editor_test_support.h"
#include "ui/qt/dialog_widget.h"

namespace render::library {
namespace {

namespace fs = std::filesystem;
using LibraryWindow = render::testing::EditorTest;

// Aims 5 pixels inside the lower right corner, which the few items in these tests leave free, so
// the drop lands on the list and not on an item. No move event is sent, and only the drop's own
// flag is returned.
bool Drop(QListWidget& list, const QMimeData& data, Qt::KeyboardModifiers keys) {
  const QPoint at(list.viewport()->width() - 5, list.viewport()->height() - 5);
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
  QApplication::sendEvent(list.viewport(), &enter);
  QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
  QApplication::sendEvent(list.viewport(), &drop);
  return drop.isAccepted();
}

TEST_F(LibraryWindow, TheTreeTheListAndDrops) {
  std::random_device random;
  // The path is random so that parallel runs stay apart; this fixture makes no folder itself, so
  // the test removes it at its end.
  const fs::path base = fs::temp_directory_path() / ("orv_light_pane_" + std::to_string(random()));
  fs::create_directories(base / "root" / "indoor");
  fs::create_directories(base / "elsewhere");
  // Set before the dialog and its tree exist, so that they start with this root.
  profile.WriteString("LightLibrary", "Root", (base / "root").string());
  LightRecord spot{};
  InitLight(&spot);
  spot.Kind = 4;
  SetFieldText(spot.Name, "spot");
  ASSERT_TRUE(SaveLightLibrary(base / "root" / "indoor", &spot, false));
  // Only the name changes, so the same light is saved a second time as moved.lig in the other
  // folder.
  SetFieldText(spot.Name, "moved");
  ASSERT_TRUE(SaveLightLibrary(base / "elsewhere", &spot, false));

  // Both sets of widgets are registered before the window is built; the tree, the list and the
  // preview found below depend on it.
  InstallPropertyDialogWidgets();
  InstallLightLibraryWidgets();
  lights::CLightLibraryDlg dialog;
  dialog.Open();
  {
    ui::DialogWidget window(dialog);
    window.resize(700, 700);
    window.show();
    // Lets pending layout and paint events run before the child widgets are examined.
    QApplication::processEvents();
    ASSERT_NE(window.findChild<FolderTreeWidget*>(), nullptr);
    EXPECT_NE(window.findChild<lights::LightPreviewWidget*>(), nullptr) << "the library pages have their preview";
    auto* list = window.findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);

    // Chooses folder and file in one call. Kind 4 in the dialog's record below comes from
    // spot.lig, as a light in its initial state is not given that kind here.
    dialog.ResetAndSelect(base / "root" / "indoor", "spot");
    QApplication::processEvents();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(), "spot");
    EXPECT_EQ(dialog.record.Kind, 4) << "the selected file is loaded";

    // A record text of 17 cells becomes a file; 18 cells are refused.
    LightRecord desk{};
    InitLight(&desk);
    SetFieldText(desk.Name, "desk");
    // MakeRecordTextData hands over a raw pointer that the caller owns; the reset further down
    // frees the first object when the second takes its place.
    std::unique_ptr<QMimeData> text(MakeRecordTextData(LightRecordText(desk)));
    EXPECT_TRUE(Drop(*list, *text, Qt::NoModifier));
    EXPECT_TRUE(fs::exists(base / "root" / "indoor" / "desk.lig"));
    std::string longer = LightRecordText(desk);
    // The extra cell goes before the last character, so the text keeps its ending and differs only
    // in its cell count.
    longer.insert(longer.size() - 1, "\t1");
    text.reset(MakeRecordTextData(longer));
    EXPECT_FALSE(Drop(*list, *text, Qt::NoModifier));
    // A file from another folder is moved in.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString((base / "elsewhere" / "moved.lig").string()))});
    EXPECT_TRUE(Drop(*list, files, Qt::NoModifier));
    EXPECT_FALSE(fs::exists(base / "elsewhere" / "moved.lig"));
    // "spot", "desk" and "moved"; the refused text of 18 cells added none.
    EXPECT_EQ(list->count(), 3);

    // Delete sends the file to the freedesktop trash of XDG_DATA_HOME.
    const QByteArray old_data_home = qgetenv("XDG_DATA_HOME");
    // Redirects the trash into the scratch folder, so the test does not touch the user's own.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((base / "data").string()));
    fs::create_directories(base / "data");
    // The index in the dialog's file list is also the row in the widget, so it can be used to
    // select the item.
    const int row = dialog.files.Find("desk");
    ASSERT_GE(row, 0);
    list->setCurrentRow(row);
    // Keys go to the list itself, while the drag events above went to its viewport.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(list, &del);
    // Unset and empty are different states, so a variable that was null before is removed, not set
    // to an empty string.
    if (old_data_home.isNull()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", old_data_home);
    EXPECT_FALSE(fs::exists(base / "root" / "indoor" / "desk.lig"));
    EXPECT_TRUE(fs::exists(base / "data" / "Trash" / "files" / "desk.lig"));
    // A trashed file has two parts, the file itself and a .trashinfo record; both have to be
    // there.
    EXPECT_TRUE(fs::exists(base / "data" / "Trash" / "info" / "desk.lig.trashinfo"));
    EXPECT_EQ(list->count(), 2);
    window.Detach();
  }
  // The dialog outlives its window: the window is detached and destroyed in the block above, and
  // only then is the dialog ended.
  dialog.EndDialog(2);
  std::error_code ec;
  fs::remove_all(base, ec);
}

// "材質ライブラリ" offscreen: the pages with their preview, thumbnails of
// 64 x 64 (white for a file that does not read), and a dropped material
// text that becomes a file.
TEST_F(LibraryWindow, TheMaterialLibraryShowsThumbnailsAndTakesDrops) {
  std::random_device random;
  const fs::path base = fs::temp_directory_path() / ("orv_material_pane_" + std::to_string(random()));
  fs::create_directories(base / "root" / "stone");
  // As with the lights, the root has to be in the profile before the dialog opens.
  profile.WriteString("MaterialLibrary", "Root", (base / "root").string());
  MaterialRecord brick{};
  InitMaterial(&brick);
  SetFieldText(brick.Name, "brick");
  ASSERT_TRUE(SaveMaterialLibrary(base / "root" / "stone", &brick, false));
  { std::ofstream(base / "root" / "stone" / "broken.mat"); }  // empty: nothing to read

  // Registered ahead of the window, which gets its tree, list and preview from these.
  InstallPropertyDialogWidgets();
  InstallMaterialLibraryWidgets();
  materials::CMaterialLibraryDlg dialog;
  dialog.Open();
  {
    ui::DialogWidget window(dialog);
    window.resize(700, 760);
    window.show();
    QApplication::processEvents();
    ASSERT_NE(window.findChild<FolderTreeWidget*>(), nullptr);
    EXPECT_NE(window.findChild<preview::ImagePreviewWidget*>(), nullptr) << "the library pages have their preview";
    auto* list = window.findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->iconSize(), QSize(64, 64));

    dialog.ResetAndSelect(base / "root" / "stone", "brick");
    QApplication::processEvents();
    // "brick" and "broken": material files are listed without being read, so the empty one counts
    // too.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(FieldText(dialog.record.Name), "brick") << "the selected file is loaded";
    const int broken = dialog.files.Find("broken");
    ASSERT_GE(broken, 0);
    // Asking the item for its icon gives the thumbnail at full size; (32, 32) is the middle of the
    // 64 x 64 picture.
    const QImage white = list->item(broken)->icon().pixmap(64, 64).toImage();
    ASSERT_FALSE(white.isNull());
    EXPECT_EQ(white.pixelColor(32, 32), QColor(Qt::white)) << "an unreadable file shows a white square";
    // The white square counts as a made thumbnail even though the read failed. The call takes the
    // item's slot, not its row.
    EXPECT_TRUE(dialog.files.ThumbnailMade(dialog.files.items()[broken].slot));

    // A record text of 30 cells becomes a file.
    MaterialRecord marble{};
    InitMaterial(&marble);
    SetFieldText(marble.Name, "marble");
    std::unique_ptr<QMimeData> text(MakeRecordTextData(MaterialRecordText(marble)));
    EXPECT_TRUE(Drop(*list, *text, Qt::NoModifier));
    EXPECT_TRUE(fs::exists(base / "root" / "stone" / "marble.mat"));
    // The two listed files plus "marble", whose file name comes from the name in the dropped text.
    EXPECT_EQ(list->count(), 3);
    window.Detach();
  }
  // Ended after the window is gone, and before the folder is deleted.
  dialog.EndDialog(2);
  // With the error_code overload, a failed cleanup does not fail the test.
  std::error_code ec;
  fs::remove_all(base, ec);
}

}  // namespace
}  // namespace render::library
