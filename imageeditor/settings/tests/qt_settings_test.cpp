/*
 * Checks the parts that need real Qt widgets, fonts and cursors: the painted swatch, the folder
 * dialog's start and the browser's look. The swatch is grabbed into an image and tested by pixel.
 * The picture factory, the volume label source and the browser look are shared by the whole
 * process, so what one test installs can reach the next.
 */
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>

#include "imageeditor/common/file_utilities.h"
#include "imageeditor/common/qt/browser_look.h"
#include "imageeditor/settings/preferences_pages.h"
#include "imageeditor/settings/qt/settings_qt.h"
#include "platform/user_services.h"
#include "ui/qt/dialog_widget.h"

namespace imageeditor {
namespace {

TEST(QtSettingsTest, BrowserPageShowsTheSelectionColourSwatch) {
  // Has to come before the widget is built, which asks the factory for its picture.
  InstallSettingsPictures();
  CPreferencesPage5 page;
  page.selection_colour = 0x00FF8000;  // blue 255, green 128, red 0
  page.Open();
  ui::DialogWidget widget(page);
  QWidget* swatch = widget.ControlWidget(CPreferencesPage5::kSwatch);
  ASSERT_NE(swatch, nullptr);
  // The swatch derives straight from QWidget, so a QFrame here would mean that another widget took
  // its place.
  EXPECT_EQ(qobject_cast<QFrame*>(swatch), nullptr);
  swatch->resize(60, 24);
  const QImage image = swatch->grab().toImage();
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(224, 224, 224));
  // A point well inside the one-pixel frame, with the colour's bytes turned into red 0, green 128,
  // blue 255.
  EXPECT_EQ(image.pixelColor(20, 10), QColor(0, 128, 255));
  widget.Detach();
}

TEST(QtSettingsTest, FolderDialogStartsAtHomeWithoutAFolder) {
  EXPECT_EQ(FolderDialogStart(""), QDir::homePath().toStdString());
  EXPECT_EQ(FolderDialogStart("/no/such/folder"), QDir::homePath().toStdString());
  EXPECT_EQ(FolderDialogStart(QDir::tempPath().toStdString()), QDir::tempPath().toStdString());
}

TEST(QtSettingsTest, SmallFontCursorAndVolumeLabels) {
  const QFont small = CreateSmallFont(QApplication::font());
  EXPECT_EQ(small.pixelSize(), 12);
  EXPECT_GT(SmallFontHeight(small), 0);
  const QCursor cursor = BrowserDragCursor();
  EXPECT_FALSE(cursor.pixmap().isNull());
  InstallStorageLabelSource();
  // Whatever the label, asking is safe; a path without a root has none.
  GetVolumeLabelOfPath("/");
  EXPECT_EQ(GetVolumeLabelOfPath("relative"), "");
  SetVolumeLabelSource(nullptr);
}

// The frame installs the look once; a missing "QCD.DAT" is told once.
TEST(QtSettingsTest, BrowserLookIsMadeOnce) {
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope(&user);
  // Holds only while nothing earlier in the process has installed the look.
  EXPECT_EQ(InstalledBrowserLook(), nullptr);
  const BrowserLook& look = InstallBrowserLook(24, QApplication::font());
  // The second call must return the same object, not an equal one, so addresses are compared.
  EXPECT_EQ(&InstallBrowserLook(24, QApplication::font()), &look);
  EXPECT_EQ(InstalledBrowserLook(), &look);
  EXPECT_EQ(look.small_font.pixelSize(), 12);
  EXPECT_EQ(user.messages.size(), look.colour_data.loaded ? 0u : 1u);
  SetVolumeLabelSource(nullptr);
}

}  // namespace
}  // namespace imageeditor
