// The picture commands through the real frame and drawing view: a picture
// inserted by clicks shows in the view, and the drawing saved as a picture
// has its lines where the view draws them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "startup/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "commands/picture/image_insert_command.h"
#include "commands/picture/image_save_command.h"
#include "commands/picture/image_save_dialog.h"
#include "commands/picture/picture_commands.h"
#include "commands/picture/picture_services.h"
#include "commands/picture/qt/picture_widgets.h"
#include "document/orvane_doc.h"
#include "exchange/raster/dib_image.h"
#include "exchange/raster/qt/dib_image_qt.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "view/qt/drawing_view.h"

namespace {

namespace fs = std::filesystem;
using commands::picture::InstalledPictureServices;

class PicturesInWindowTest : public ::testing::Test {
 protected:
  // The commands are registered before they are created, and the profile is in place before
  // either. Snapping is off so that a click places the picture where it falls.
  PicturesInWindowTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    commands::picture::RegisterPictureCommands();
    harness.app().CreateCommands();
    harness.app().settings.SnapMode = 0;
    folder = fs::temp_directory_path() / ("orv_pictures_window_" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  // The two services are global and hold functions that refer to a test's local variables, so they
  // are emptied before the next test can call them. The views go while the harness still exists.
  ~PicturesInWindowTest() override {
    InstalledPictureServices().choose_picture = nullptr;
    InstalledPictureServices().run_save_dialog = nullptr;
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
    fs::remove_all(folder);
  }

  // At least five rounds of events, then on while the view's pass runs, with 2000 as the limit.
  // The view must not be null. Pixels are read only after this, or a picture half drawn could be
  // counted.
  static void Settle(view::DrawingView* view) {
    for (int i = 0; i < 2000 && (i < 5 || view->IsPassRunning()); ++i)
      QCoreApplication::processEvents();
  }

  // SAVEIMAGE through its real dialog: `fill` sets the dialog's controls,
  // then the file name is given and OK pressed.
  static void SaveImageThroughDialog(CMainFrame& frame, const fs::path& target,
                                     const std::function<bool(QFileDialog&)>& fill) {
    // The function refers to this helper's parameters, so it has to be run by the dispatch below,
    // before the helper returns. The next call puts its own in its place.
    InstalledPictureServices().run_save_dialog = [&](commands::picture::CImageSaveDlg& model) {
      std::unique_ptr<QFileDialog> dialog(commands::picture::MakeImageSaveDialog(model));
      // A control that `fill` cannot find ends the dialog as not accepted. No picture is written
      // then, and the test fails when it loads the file.
      if (!fill(*dialog)) return false;
      dialog->selectFile(QString::fromStdString(target.string()));
      // accept is protected in QFileDialog but public in QDialog, hence the cast. The call is
      // virtual, so the file dialog's own version still runs.
      static_cast<QDialog*>(dialog.get())->accept();
      return true;
    };
    frame.DispatchCommand(commands::picture::CImageSave::kCommandId);
    QCoreApplication::processEvents();
  }

  command::testing::CommandHarness harness;
  fs::path folder;
};

TEST_F(PicturesInWindowTest, InsertedPictureShowsInTheView) {
  const fs::path picture = folder / "green.bmp";
  {
    exchange::raster::CDibImage green;
    ASSERT_TRUE(green.Create(60, 40, 24, 0, 0));
    // One flat colour, so that the picture can be found in the view by comparing pixels for
    // exactly this value.
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) green.SetPixel(x, y, {0, 180, 0});
    ASSERT_TRUE(green.Save(picture));
  }
  // Counts the calls of the chooser. The first sees 0 and gives the path, the second sees 1 and
  // cancels, so the count ends at 2.
  int asked = 0;
  InstalledPictureServices().choose_picture = [&](std::string* path) {
    if (asked++ > 0) return false;  // the second time: Cancel
    *path = picture.string();
    return true;
  };
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = view->document();
  frame.DispatchCommand(commands::picture::CImgInsert::kCommandId);
  // The path comes from the chooser, and this click then gives the place in the middle of the
  // view.
  ClickInWidget(view, QPoint(view->width() / 2, view->height() / 2));
  int images = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    images += doc.records()[p.index].type() == geometry::OBJ_IMAGE;
  EXPECT_EQ(images, 1);
  // Escape: the file dialog again, cancelled.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
  // sendEvent delivers at once, so the press has been handled before the release is sent.
  QCoreApplication::sendEvent(view, &escape);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
  QCoreApplication::sendEvent(view, &release);
  QCoreApplication::processEvents();
  EXPECT_EQ(asked, 2);
  // The whole view is drawn afresh and the pass finished before the backing image is read.
  view->RedrawNow();
  Settle(view);
  const QImage& shown = view->backing_image();
  int green = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) green += shown.pixel(x, y) == qRgb(0, 180, 0);
  // The bar is low on purpose: the test asks that the picture shows, not how large it is.
  EXPECT_GT(green, 20) << "the picture is painted where it was placed";
  // Its key colour green: exactly those pixels stay transparent; fully
  // transparent: nothing of it shows.
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.records()[p.index].type() == geometry::OBJ_IMAGE) {
      // The walk hands out records for reading; RecordAt gives the one that can be changed.
      geometry::PrimitiveRecord* image = doc.RecordAt(p.index);
      // Only this one bit is set, and the others in the byte are kept. The key colour follows at
      // byte 24: 0x00B400 has 0xB4, which is 180, in its middle byte, the same green as the
      // picture.
      image->bytes[17] |= 4;
      image->Set<std::uint32_t>(24, 0x00B400);
    }
  // Draws the view again before counting, since the steps below change records, settings and the
  // transform directly, and those changes show only in a new pass.
  auto count_green = [&] {
    view->RedrawNow();
    Settle(view);
    const QImage& now = view->backing_image();
    int n = 0;
    for (int y = 0; y < now.height(); ++y)
      for (int x = 0; x < now.width(); ++x) n += now.pixel(x, y) == qRgb(0, 180, 0);
    return n;
  };
  EXPECT_EQ(count_green(), 0);
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.records()[p.index].type() == geometry::OBJ_IMAGE) {
      geometry::PrimitiveRecord* image = doc.RecordAt(p.index);
      // The low byte goes from 0 to 1 while the bit set above stays on. The picture must come
      // back, which shows that the key colour is compared exactly and not by nearness.
      image->Set<std::uint32_t>(24, 0x00B401);  // one step away: drawn
    }
  EXPECT_GT(count_green(), 20);
  // "bImageRect": every picture as its outline, in the reference's colour.
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.records()[p.index].type() == geometry::OBJ_IMAGE) doc.RecordAt(p.index)->set_color(3);
  harness.app().settings.bImageRect = 1;
  EXPECT_EQ(count_green(), 0);
  // The expected colour is taken from the painter's own table, so the check does not depend on how
  // the palette defines colour 3.
  const ColorValue outline = view->painter().tables().colors[3].screen;
  const QRgb outline_rgb = qRgb(RedOf(outline), GreenOf(outline), BlueOf(outline));
  // This is the image left by the redraw in the count just above, so the outline is looked for in
  // the same picture that had no green.
  const QImage& framed = view->backing_image();
  int outline_pixels = 0;
  for (int y = 0; y < framed.height(); ++y)
    for (int x = 0; x < framed.width(); ++x) outline_pixels += framed.pixel(x, y) == outline_rgb;
  EXPECT_GT(outline_pixels, 20);
  // A display the drafter turns shows an upright picture as its outline.
  harness.app().settings.bImageRect = 0;
  view->transform().m_bDrafter = 1;
  view->transform().m_nDraftMode = 0;
  view->transform().SetDraftAngle(30);
  EXPECT_EQ(count_green(), 0);
  // With the turn taken back the green returns, so its absence above came from the turn and not
  // from a picture that was lost.
  view->transform().m_bDrafter = 0;
  view->transform().SetDraftAngle(0);
  EXPECT_GT(count_green(), 20);
  // Erased, its visible part is filled with the background.
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.records()[p.index].type() == geometry::OBJ_IMAGE) doc.DrawPrimitive(p.index, 0);
  // Events only, and no RedrawNow: a full pass would draw the live picture again and hide what
  // erasing did.
  QCoreApplication::processEvents();
  const QImage& erased = view->backing_image();
  int left = 0;
  for (int y = 0; y < erased.height(); ++y)
    for (int x = 0; x < erased.width(); ++x) left += erased.pixel(x, y) == qRgb(0, 180, 0);
  EXPECT_EQ(left, 0);
}

TEST_F(PicturesInWindowTest, SavedPictureHasTheLinesWhereTheyAre) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = view->document();
  const document::PageSettings& page = doc.page_settings();
  // The paper's origin is its upper left corner, since the paper reaches down from y2; the line is
  // placed at y2 - h / 2.
  const double x1 = page.paper_origin_x, y2 = page.paper_origin_y;
  // Paper size divided by the scale gives world units: a sheet 297 wide at a scale of 0.01 covers
  // 29700.
  const double w = page.paper_width / page.drawing_scale, h = page.paper_height / page.drawing_scale;
  // One line across the paper, half way down.
  doc.AddLine(x1 + w * 0.1, y2 - h / 2, x1 + w * 0.9, y2 - h / 2, 0, 0);
  const fs::path target = folder / "plan.tif";
  // The real dialog, filled in and accepted: TIFF, black and white, 50 dpi.
  SaveImageThroughDialog(frame, target, [](QFileDialog& dialog) {
    const QStringList filters = dialog.nameFilters();
    dialog.selectNameFilter(filters[2]);
    // Setting a value from code does not send the signals that a user's choice does. They are sent
    // by hand for the filter, the colours and the resolution, so that the dialog's handlers run.
    emit dialog.filterSelected(filters[2]);
    auto* colours = dialog.findChild<QComboBox*>(QStringLiteral("colours"));
    auto* resolution = dialog.findChild<QLineEdit*>(QStringLiteral("resolution"));
    if (colours == nullptr || resolution == nullptr) return false;
    colours->setCurrentIndex(0);
    emit colours->activated(0);
    resolution->setText(QStringLiteral("50"));
    emit resolution->editingFinished();
    // Checked while the dialog is still open, after the format and the colours have been chosen.
    EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("compress"))->isEnabled());
    return true;
  });
  exchange::raster::CDibImage saved;
  ASSERT_TRUE(saved.LoadTiff(target));
  EXPECT_EQ(saved.bit_count(), 1);
  // Pixels per world unit: dots per inch, times the scale from world to paper, times 1/25.4 inches
  // in a millimetre.
  const double ppu = 50 * page.drawing_scale * 0.03937007874015748;
  EXPECT_NEAR(saved.width(), w * ppu + 1, 1.5);
  // Rows are counted down from the top of the paper, and the line lies h / 2 below it.
  const int row = static_cast<int>(std::lround(h / 2 * ppu));
  // A point outside the picture counts as not dark. White adds up to 765 and black to 0, so 300 is
  // well on the dark side.
  auto dark = [&](int x, int y) {
    exchange::raster::PixelColor c;
    return saved.GetPixel(x, y, &c) && c.red + c.green + c.blue < 300;
  };
  bool on_line = false;
  // One row either way allows for rounding of the line's position.
  for (int y = row - 1; y <= row + 1; ++y) on_line = on_line || dark(saved.width() / 2, y);
  EXPECT_TRUE(on_line) << "the line is drawn half way down";
  EXPECT_FALSE(dark(saved.width() / 2, row + 10));
  // A twentieth of the width is 5% across, and the line starts at 10%.
  EXPECT_FALSE(dark(saved.width() / 20, row)) << "left of where the line starts";
  // The view's own window is as it was.
  EXPECT_EQ(view->backing_image().size(), view->size());
}

// SAVEIMAGE in each of its modes, the first with the settings as they
// come: the picture has the drawing's ink where the view shows it, and is
// white elsewhere; the display mode is the view's own picture.
TEST_F(PicturesInWindowTest, SavedPicturesInEveryModeShowWhatTheViewShows) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = view->document();
  // The page set in this run: A4 across at 1:100.
  document::PageSettings& page = doc.page_settings();
  // `page` is a reference to the document's own settings, so these values apply at once, to the
  // view and to the saves below.
  page.drawing_scale = 0.01;
  page.paper_width = 297, page.paper_height = 210;
  page.paper_origin_x = 0, page.paper_origin_y = 21000;
  // The paper in world units: 297 / 0.01 is 29700 and 210 / 0.01 is 21000. With its top at y 21000
  // it covers 0 to 21000, so world y 0 is its lower edge.
  const double w = 29700, h = 21000, x1 = 0, y2 = 21000;
  // A frame inside the paper and a cross, in colour 1 (drawn, not white).
  doc.current_attributes().color = 1;
  // The sides run at 10% and 90% of the paper, x 2970 to 26730 and y 2100 to 18900. The last line
  // is the upright in the middle, at x 14850.
  doc.AddLine(w * 0.1, h * 0.1, w * 0.9, h * 0.1, 0, 0);
  doc.AddLine(w * 0.9, h * 0.1, w * 0.9, h * 0.9, 0, 0);
  doc.AddLine(w * 0.9, h * 0.9, w * 0.1, h * 0.9, 0, 0);
  doc.AddLine(w * 0.1, h * 0.9, w * 0.1, h * 0.1, 0, 0);
  doc.AddLine(w * 0.5, h * 0.1, w * 0.5, h * 0.9, 0, 0);
  // The window takes in the whole paper, so that the points tested below lie within the view.
  view->transform().SetWorldWindow(0, 0, w, h, 1);
  view->RedrawNow();
  Settle(view);
  // Points on the lines, and points where nothing is drawn.
  const std::vector<std::pair<double, double>> ink = {
      {w * 0.3, h * 0.1}, {w * 0.9, h * 0.4}, {w * 0.7, h * 0.9}, {w * 0.1, h * 0.6}, {w * 0.5, h * 0.5}};
  // Two points inside the frame, one on each side of the upright, and two in the margin outside
  // it.
  const std::vector<std::pair<double, double>> blank = {
      {w * 0.3, h * 0.5}, {w * 0.7, h * 0.3}, {w * 0.05, h * 0.05}, {w * 0.95, h * 0.5}};
  // Looks at a square around the point: a reach of 2 covers 5 by 5 pixels. The limit of 600 out of
  // 765 also accepts coloured or softened ink, and pixels outside the picture are passed over.
  const auto dark_near = [](const exchange::raster::CDibImage& picture, int px, int py, int reach) {
    for (int y = py - reach; y <= py + reach; ++y)
      for (int x = px - reach; x <= px + reach; ++x) {
        exchange::raster::PixelColor c;
        if (picture.GetPixel(x, y, &c) && c.red + c.green + c.blue < 600) return true;
      }
    return false;
  };
  // The view itself shows ink at the points on the lines and none elsewhere.
  exchange::raster::CDibImage shown;
  // Taken before the modes run, so that the display mode has the untouched view to be compared
  // with.
  ASSERT_TRUE(exchange::raster::CaptureImage(&shown, view->backing_image(), view->backing_image().rect(), 24));
  for (const auto& [x, y] : ink) {
    int px, py;
    view->transform().WorldToScreen(x, y, &px, &py, 1);
    EXPECT_TRUE(dark_near(shown, px, py, 2)) << "the view at " << x << ", " << y;
  }
  // The filter numbers also choose the loader below: 0 is BMP, 1 JPEG and 2 TIFF. A -1 leaves that
  // control as the dialog brings it.
  const struct Mode {
    const char* what;
    const char* file;
    int filter, colours, resolution;  // -1: as the dialog comes
    bool display;
  } modes[] = {
      {"as the settings come: BMP, black and white, 400 dpi", "default.bmp", -1, -1, -1, false},
      {"BMP in full colour", "colour.bmp", 0, 1, 60, false},
      {"TIFF in black and white", "plan.tif", 2, 0, 100, false},
      {"JPEG", "plan.jpg", 1, 1, 60, false},
      {"what the view shows", "shown.bmp", 0, -1, -1, true},
  };
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.what);
    const fs::path target = folder / m.file;
    // Filled in from the dialog's controls, so that the checks work with what was really set, also
    // in the mode that leaves the controls alone.
    int resolution = 0, colours = -1;
    SaveImageThroughDialog(frame, target, [&](QFileDialog& dialog) {
      const QStringList filters = dialog.nameFilters();
      if (m.filter >= 0) {
        dialog.selectNameFilter(filters[m.filter]);
        emit dialog.filterSelected(filters[m.filter]);
      }
      auto* colour_list = dialog.findChild<QComboBox*>(QStringLiteral("colours"));
      auto* resolution_edit = dialog.findChild<QLineEdit*>(QStringLiteral("resolution"));
      auto* display = dialog.findChild<QCheckBox*>(QStringLiteral("display"));
      if (colour_list == nullptr || resolution_edit == nullptr || display == nullptr) return false;
      if (m.colours >= 0) {
        colour_list->setCurrentIndex(m.colours);
        emit colour_list->activated(m.colours);
      }
      if (m.resolution > 0) {
        resolution_edit->setText(QString::number(m.resolution));
        emit resolution_edit->editingFinished();
      }
      // A click toggles, so it is sent only when the box differs from what the mode asks for.
      if (display->isChecked() != m.display) display->click();
      // Read last, after the handlers have run, so that a value they changed is the one kept.
      resolution = resolution_edit->text().toInt();
      colours = colour_list->currentIndex();
      return true;
    });
    exchange::raster::CDibImage saved;
    // The filter -1 falls through to the BMP loader, which matches the format the dialog starts
    // with.
    const bool loaded = m.filter == 2   ? saved.LoadTiff(target)
                        : m.filter == 1 ? saved.LoadJpeg(target)
                                        : saved.LoadBmp(target);
    ASSERT_TRUE(loaded) << target;
    if (m.display) {
      // The view's picture, pixel for pixel.
      ASSERT_EQ(saved.width(), shown.width());
      ASSERT_EQ(saved.height(), shown.height());
      // Every third pixel in each direction is compared, about a ninth of them. The sizes were
      // found equal first, so each position exists in both pictures.
      int differing = 0;
      for (int y = 0; y < saved.height(); y += 3)
        for (int x = 0; x < saved.width(); x += 3) {
          exchange::raster::PixelColor a, b;
          saved.GetPixel(x, y, &a);
          shown.GetPixel(x, y, &b);
          differing += a.red != b.red || a.green != b.green || a.blue != b.blue;
        }
      EXPECT_EQ(differing, 0);
      // This picture has the view's size and not the paper's, so the checks in dots per inch below
      // do not apply to it.
      continue;
    }
    // Pins the values the dialog starts with: 400 dpi and the first entry of the colour list,
    // which gives one bit per pixel.
    if (m.filter < 0) {
      EXPECT_EQ(resolution, 400);
      EXPECT_EQ(colours, 0);
      EXPECT_EQ(saved.bit_count(), 1);
    }
    // At 60 dpi this is 60 * 0.01 / 25.4, about 0.0236. The width is then 29700 * 0.0236 + 1,
    // about 703 pixels, and the height about 497; the tolerance of 1.5 covers rounding.
    const double ppu = resolution * page.drawing_scale * 0.03937007874015748;
    EXPECT_NEAR(saved.width(), w * ppu + 1, 1.5);
    EXPECT_NEAR(saved.height(), h * ppu + 1, 1.5);
    const int reach = m.filter == 1 ? 2 : 1;  // JPEG smears a little
    // World y grows upwards and rows grow downwards, so y is taken from the paper's top. At 60 dpi
    // the point (0.9 w, 0.4 h) is (26730, 8400), which gives column 631 and row 298.
    for (const auto& [x, y] : ink)
      EXPECT_TRUE(dark_near(saved, static_cast<int>(std::lround((x - x1) * ppu)),
                            static_cast<int>(std::lround((y2 - y) * ppu)), reach))
          << "ink at " << x << ", " << y;
    // The blank points keep well clear of the lines: at 60 dpi the one at 0.95 w is 1485 units,
    // about 35 pixels, from the frame's right side, far beyond the reach.
    for (const auto& [x, y] : blank)
      EXPECT_FALSE(dark_near(saved, static_cast<int>(std::lround((x - x1) * ppu)),
                             static_cast<int>(std::lround((y2 - y) * ppu)), reach))
          << "white at " << x << ", " << y;
  }
}

}  // namespace
