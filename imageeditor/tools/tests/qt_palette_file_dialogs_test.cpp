/*
 * Checks the Qt dialogs for loading and saving palette files: the choices they take from the
 * stored settings, the controls added to them, and the path and filter they hand back. The save
 * test drives a modal dialog from a timer, then stores the choice and reads it back.
 */
#include "imageeditor/tools/qt/palette_file_dialogs.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include "platform/settings_store.h"

namespace imageeditor {
namespace {

class PaletteFileDialogsTest : public ::testing::Test {
 protected:
  platform::SettingsStore store_;
  platform::Profile profile_{store_, "Software\\TARQ\\Pixmere"};
};

TEST_F(PaletteFileDialogsTest, TheLoadDialogOffersTheMethodsBelowTheFiles) {
  profile_.WriteInt("General", "PalLoadMethod", 2);
  CLoadPalDlg dialog(nullptr, profile_);
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("ﾊﾟﾚｯﾄの交換"));
  // The method buttons are Qt widgets added to the dialog, which a native file dialog could not
  // hold.
  EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
  // The added controls carry their numeric ids as object names.
  auto* keep = dialog.findChild<QRadioButton*>(QStringLiteral("1078"));
  auto* diffusion = dialog.findChild<QRadioButton*>(QStringLiteral("1077"));
  ASSERT_TRUE(keep && diffusion);
  EXPECT_TRUE(keep->isChecked());
  EXPECT_EQ(dialog.method(), 2);
  diffusion->click();
  EXPECT_EQ(dialog.method(), 1);
  EXPECT_NE(dialog.findChild<QPushButton*>(QStringLiteral("57670")), nullptr);
}

TEST_F(PaletteFileDialogsTest, TheSaveDialogOpensWithTheStoredFilterAndAnswersThePath) {
  profile_.WriteInt("General", "PalSaveType", 2);
  {
    CSavePalDlg dialog(nullptr, profile_);
    EXPECT_EQ(dialog.filter_index(), 2);
    EXPECT_EQ(dialog.nameFilters().size(), 2);
  }
  const QString path = QDir::temp().filePath(QStringLiteral("qrx_palette_test.pal"));
  // Queued beforehand because the call below blocks until the dialog closes; the timer then fires
  // inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    QFileDialog* open = nullptr;
    QElapsedTimer timer;
    timer.start();
    // The dialog may not be active yet when the timer fires, so events are processed until it is,
    // for at most five seconds.
    while (!(open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) &&
           timer.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_NE(open, nullptr);
    open->selectFile(path);
    // Called by name because accept is protected in QFileDialog.
    QMetaObject::invokeMethod(open, "accept");
  });
  const auto choice = AskPaletteSave(nullptr, profile_);
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(QString::fromStdString(choice->path), path);
  EXPECT_EQ(choice->filter_index, 2);
  StorePaletteSaveChoice(profile_, *choice);
  EXPECT_EQ(profile_.GetInt("General", "PalSaveType", 0), 2);
  // Storing the choice also remembers the file's folder, with a closing slash.
  EXPECT_EQ(QString::fromStdString(PaletteDirectory(profile_)), QDir::tempPath() + '/');
}

}  // namespace
}  // namespace imageeditor
