// The figure-operation menu's copy-and-paste through drawing files and its
// picture insert, through the real window: the option dialog and the file
// dialog answered through their controls, the figures picked and the places
// clicked in the view, each command left as its steps say, the drawing saved
// with Ctrl+S and read back.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/edit/copy_paste_dialog.h"
#include "document/references.h"
#include "exchange/raster/raster_image_loader.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::At;
using journeys::Esc;
using journeys::ExpectLines;
using journeys::MenuItem;
using journeys::Prompt;
using journeys::Right;
using journeys::Running;

namespace fs = std::filesystem;
using D = commands::edit::CCopyPasteDlg;

// The tab of that text clicked, as a user turns the page.
void ClickTab(QWidget* dialog, const QString& label) {
  auto* tabs = dialog->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr) << "no pages in \"" << dialog->windowTitle().toStdString() << "\"";
  for (int tab = 0; tab < tabs->count(); ++tab)
    if (tabs->tabText(tab).remove(QLatin1Char('&')) == label) {
      QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
      return;
    }
  ADD_FAILURE() << "no page \"" << label.toStdString() << "\"";
}

// COPYPASTE: the copy page names a folder and a file; a line is picked,
// Escape at its base point brings the dialog back (nothing written), the
// line is picked again and its left end given as the base point, which
// writes the file with that point at the origin. On the paste page the
// file's line is placed at two clicks; the right button brings the dialog
// back and its キャンセル ends.
TEST(FigureOperationJourney, CopyPasteCarriesALineThroughAFileToEachClick) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "KeepSel", 0u);
  journey.Start(journey.WriteDrawing("COPYPASTE.MPX", [](document::COrvaneDoc& doc) {
    for (double y : {5000.0, 10000.0}) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, 5000, y, 10000, y);
      doc.AddPrimitive(1, &r);
    }
  }));
  const fs::path pieces = journey.folder() / "pieces";
  fs::create_directories(pieces);

  auto copy_page = [&journey, &pieces](QWidget* dialog) {
    journeys::ExpectDialogOnTheScreen(dialog);
    journeys::TypeOver(journeys::DialogControl(journey, D::kPath), QString::fromStdString(pieces.string()));
    journeys::TypeOver(journeys::DialogControl(journey, D::kFileName), QStringLiteral("PIECE"));
    journey.ClickDialogButton(QStringLiteral("OK"));
  };
  journey.AnswerNextDialog(copy_page);
  journey.AnswerNextDialog(copy_page);
  journeys::RunSteps(journey, {MenuItem("図形操作/コピー＆ペースト"), Running(), At(7000, 5000),
                               Prompt("コピーする基点を指示"), Esc()});
  ASSERT_TRUE(journey.answers_used()) << "Escape at the base point did not bring the dialog back";
  EXPECT_FALSE(fs::exists(pieces / "PIECE.MPZ")) << "the file was written before its base point";

  journey.AnswerNextDialog([&journey](QWidget* dialog) {
    ClickTab(dialog, QStringLiteral("ペースト"));
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journeys::RunSteps(journey, {Running(), At(7000, 5000), Prompt("コピーする基点を指示"), At(5000, 5000)});
  journey.Settle(50);
  ASSERT_TRUE(journey.answers_used()) << "the copy did not bring the dialog back";
  journeys::RunSteps(journey, {Prompt("ペーストする基点を指示"), At(20000, 20000), Running(),
                               Prompt("ペーストする基点を指示"), At(30000, 20000)});
  journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
  journeys::RunSteps(journey, {Right()});
  journey.Settle(50);
  EXPECT_TRUE(journey.answers_used()) << "the right button at the paste point did not bring the dialog back";
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs";

  // The file holds the picked line alone, its base point at the origin.
  const fs::path piece = pieces / "PIECE.MPZ";
  ASSERT_TRUE(fs::exists(piece)) << "no file written in " << pieces;
  const auto written = journey.ReadBack(piece);
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*written, geometry::OBJ_LINE).size(), 1u);
  ExpectLines({{{{0, 0}, {5000, 0}}}})(*written);

  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_LINE).size(), 4u);
  ExpectLines({{{{5000, 5000}, {10000, 5000}}},
               {{{5000, 10000}, {10000, 10000}}},
               {{{20000, 20000}, {25000, 20000}}},
               {{{30000, 20000}, {35000, 20000}}}})(*back);
}

// --- IINSERT

// A 24-bit Windows bitmap of one colour, written byte by byte: `ppm`
// pixels per metre in both directions.
void WriteBitmap(const fs::path& path, int width, int height, int ppm, std::uint8_t r, std::uint8_t g,
                 std::uint8_t b) {
  const int row = (width * 3 + 3) & ~3;
  std::vector<std::uint8_t> bytes(54 + static_cast<std::size_t>(row) * height, 0);
  auto put = [&bytes](std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  bytes[0] = 'B', bytes[1] = 'M';
  put(2, static_cast<std::uint32_t>(bytes.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, static_cast<std::uint32_t>(row * height), 4);
  put(38, static_cast<std::uint32_t>(ppm), 4);
  put(42, static_cast<std::uint32_t>(ppm), 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t at = 54 + static_cast<std::size_t>(y) * row + 3 * x;
      bytes[at] = b, bytes[at + 1] = g, bytes[at + 2] = r;
    }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The picture file dialog answered: its fit checked, the picture's name
// typed into its name box and Return.
void ChoosePicture(QWidget* dialog, const fs::path& picture, QString* title) {
  *title = dialog->windowTitle();
  journeys::ExpectDialogOnTheScreen(dialog);
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr) << "no name box in \"" << title->toStdString() << "\"";
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr) << "no buttons in \"" << title->toStdString() << "\"";
  QPushButton* open = buttons->button(QDialogButtonBox::Open);
  ASSERT_NE(open, nullptr) << "no open button in \"" << title->toStdString() << "\"";
  // The dialog opens in the folder the program was started in, the
  // picture's: its name typed, then Return once the folder's list, which
  // fills from a file-system thread, holds it.
  EXPECT_EQ(static_cast<QFileDialog*>(dialog)->directory().path(), QString::fromStdString(picture.parent_path().string()));
  QTest::mouseClick(name, Qt::LeftButton, Qt::NoModifier, name->rect().center());
  QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(name, QString::fromStdString(picture.filename().string()));
  for (int wait = 0; wait < 100 && !open->isEnabled(); ++wait) QTest::qWait(20);
  QTest::qWait(50);
  if (QWidget* completions = QApplication::activePopupWidget()) QTest::keyClick(completions, Qt::Key_Escape);
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_FALSE(dialog->isVisible()) << "the typed picture was not taken: " << name->text().toStdString();
}

void CancelPicture(QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }

int PixelsOf(const QImage& picture, QRgb colour) {
  int n = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) n += picture.pixel(x, y) == colour;
  return n;
}

// IINSERT: a 200 x 100 pixel bitmap of 72 dots per inch chosen in the file
// dialog is placed at each plain click (its lower left corner there); a
// Ctrl-click places nothing. Escape brings the file dialog back, where the
// picture is chosen again for one more copy; the right button brings it
// back once more and its Cancel ends. The saved drawing holds the three
// pictures at their points and sizes, and their files open from the saved
// references.
TEST(FigureOperationJourney, PictureInsertPlacesTheChosenBitmapAtEachClick) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  // The program started from the folder of the drawing and the picture.
  const fs::path started_in = fs::current_path();
  fs::current_path(journey.folder());
  journey.Start(journey.WriteDrawing("PICTURE.MPX"));
  const fs::path picture = journey.folder() / "green.bmp";
  constexpr int kWidth = 200, kHeight = 100, kPixelsPerMetre = 2834;
  WriteBitmap(picture, kWidth, kHeight, kPixelsPerMetre, 0, 180, 0);
  const QRgb green = qRgb(0, 180, 0);
  EXPECT_EQ(PixelsOf(journey.ViewPicture(), green), 0);

  QString title;
  journey.AnswerNextDialog([&](QWidget* dialog) { ChoosePicture(dialog, picture, &title); });
  journeys::RunSteps(journey, {MenuItem("図形操作/画像/画像挿入"), Prompt("画像の挿入位置を指示"),
                               At(10000, 10000), Running(), At(30000, 10000),
                               At(30000, 25000, Qt::ControlModifier), Prompt("画像の挿入位置を指示")});
  ASSERT_TRUE(journey.answers_used()) << "no file dialog";
  journey.Settle(50);
  EXPECT_GT(PixelsOf(journey.ViewPicture(), green), 100) << "the placed pictures do not show";

  journey.AnswerNextDialog([&](QWidget* dialog) { ChoosePicture(dialog, picture, &title); });
  journeys::RunSteps(journey, {Esc(), Prompt("画像の挿入位置を指示"), At(10000, 25000)});
  EXPECT_TRUE(journey.answers_used()) << "Escape did not bring the file dialog back";
  journey.AnswerNextDialog(CancelPicture);
  journeys::RunSteps(journey, {Right()});
  journey.Settle(50);
  EXPECT_TRUE(journey.answers_used()) << "the right button did not bring the file dialog back";
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs";

  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto images = journeys::LivePrimitives(*back, geometry::OBJ_IMAGE);
  ASSERT_EQ(images.size(), 3u) << "title of the file dialog: " << title.toStdString();
  // The size by the picture's resolution on the drawing's paper scale.
  const double scale = back->page_settings().drawing_scale;
  const double width = kWidth * 1000.0 / kPixelsPerMetre / scale, height = kHeight * 1000.0 / kPixelsPerMetre / scale;
  exchange::raster::RasterImageLoader loader;
  document::DocumentReferences refs(*back, nullptr, &loader);
  std::vector<journeys::DrawingPoint> corners;
  for (const geometry::PrimitiveRecord* head : images) {
    const document::ImagePlacement placed = document::ReadImagePlacement(head);
    corners.push_back({placed.x, placed.y});
    EXPECT_DOUBLE_EQ(placed.xscale, 1);
    EXPECT_DOUBLE_EQ(placed.yscale, 1);
    EXPECT_DOUBLE_EQ(placed.zrotate, 0);
    const int index = static_cast<int>(head - back->records());
    double xs[4], ys[4];
    refs.GetImageCorners(index, xs, ys);
    EXPECT_NEAR(xs[2] - xs[0], width, 0.01);
    EXPECT_NEAR(ys[2] - ys[0], height, 0.01);
    const document::RasterImage* opened = refs.GetImage(index);
    ASSERT_NE(opened, nullptr) << "the saved reference does not open its picture";
    EXPECT_EQ(opened->pixel_width(), kWidth);
    EXPECT_EQ(opened->pixel_height(), kHeight);
  }
  for (const journeys::DrawingPoint at : {journeys::DrawingPoint{10000, 10000}, {30000, 10000}, {10000, 25000}}) {
    int found = 0;
    for (const journeys::DrawingPoint& c : corners)
      found += std::abs(c.x - at.x) < journeys::kClickTolerance && std::abs(c.y - at.y) < journeys::kClickTolerance;
    EXPECT_EQ(found, 1) << "pictures at " << at.x << ", " << at.y;
  }
  fs::current_path(started_in);
}

}  // namespace
