// A fill given to a circle of a drawing that was opened without any fill:
// the view keeps, from the open and from its paint passes, that the drawing
// holds no filled figure so as to skip looking for them, and that must not
// outlive the records it was found on. The fill chosen in the property
// sheet shows inside the circle, at once and after the view is framed anew
// (a full paint of the drawing), reaches the saved file, and goes again when
// it is taken away.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QTabBar>

#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::DrawingPoint;

// Away from the middle of the first view: once the view is framed on the
// circle, the first picture shown where its inside now lies was of empty
// paper, so only a new paint of the drawing can show the fill there.
constexpr DrawingPoint kCentre{12000, 12000};
constexpr double kRadius = 4000;
// Well inside the circle, off its centre.
constexpr DrawingPoint kInside{kCentre.x + 0.4 * kRadius, kCentre.y - 0.3 * kRadius};
constexpr DrawingPoint kOnCircle{kCentre.x + kRadius, kCentre.y};
// A line drawn in the fill's colour: what that colour looks like on the
// view, whatever the colour table makes of it.
constexpr int kFillColour = 5;
constexpr double kSampleLineY = 36000;
constexpr DrawingPoint kOnSampleLine{12000, kSampleLineY};
// The property sheet's fill colour list on its attribute page.
constexpr int kFillBox = 1074;

// The pixel of the view's picture at that drawing point (0 when there is
// no picture).
QRgb PixelAt(const journeys::Journey& journey, DrawingPoint at) {
  const QImage picture = journey.ViewPicture();
  int px, py;
  journey.ViewPixel(at, &px, &py);
  const double ratio = picture.devicePixelRatio();
  const int x = static_cast<int>(px * ratio), y = static_cast<int>(py * ratio);
  if (picture.isNull() || x < 0 || y < 0 || x >= picture.width() || y >= picture.height()) return 0;
  return picture.pixel(x, y) & 0xFFFFFF;
}

// The colour a horizontal line through `at` shows: the pixel of the column
// there, a few pixels up or down, that is not the background.
QRgb LineColourAt(const journeys::Journey& journey, DrawingPoint at, QRgb background) {
  const QImage picture = journey.ViewPicture();
  int px, py;
  journey.ViewPixel(at, &px, &py);
  const double ratio = picture.devicePixelRatio();
  for (int dy : {0, -1, 1, -2, 2, -3, 3}) {
    const int x = static_cast<int>(px * ratio), y = static_cast<int>((py + dy) * ratio);
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height()) continue;
    const QRgb pixel = picture.pixel(x, y) & 0xFFFFFF;
    if (pixel != background) return pixel;
  }
  return background;
}

// 編集/図形のプロパティ, a pick on the circle, the fill colour chosen on the
// attribute page, OK.
void GiveTheCircleFill(journeys::Journey& journey, int fill) {
  journey.Menu({QStringLiteral("編集"), QStringLiteral("図形のプロパティ")});
  journey.Click(kOnCircle);
  QWidget* sheet = journey.ActiveDialog();
  ASSERT_NE(sheet, nullptr) << "no property sheet after the pick on the circle";
  auto* tabs = sheet->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  bool clicked = false;
  for (int tab = 0; tab < tabs->count() && !clicked; ++tab)
    if (tabs->tabText(tab).remove(QLatin1Char('&')) == QStringLiteral("属性")) {
      QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
      clicked = true;
    }
  ASSERT_TRUE(clicked) << "no attribute page";
  QWidget* box = journeys::DialogControl(journey, kFillBox);
  ASSERT_NE(box, nullptr) << "no fill colour on the attribute page";
  journeys::ChooseWithKeys(box, QString::number(fill));
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << "the sheet stays";
  if (!journey.running_command().isEmpty()) journey.RightClick(journey.ViewPoint(0.9, 0.9));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "PROPERTY runs on";
}

// The fill of the one circle of the saved file, as the independent reader
// reads it (-1 when the file does not read or holds no single circle).
int SavedFill(const journeys::Journey& journey) {
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  EXPECT_TRUE(saved.read) << saved.error;
  EXPECT_EQ(saved.circles.size(), 1u) << saved.Describe();
  if (!saved.read || saved.circles.size() != 1) return -1;
  EXPECT_TRUE(saved.HoldsCircle({kCentre.x, kCentre.y}, kRadius)) << saved.Describe();
  return saved.circles[0].fill;
}

// 表示/拡大 with corners `frame` radii either side of the circle's centre:
// the whole drawing is painted anew on that window.
void FrameTheCircle(journeys::Journey& journey, double frame) {
  const double pixel_before = journey.PixelSize();
  journey.Menu({QStringLiteral("表示"), QStringLiteral("拡大")});
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("拡大１点目"))) << journey.prompt().toStdString();
  journey.Click({kCentre.x - frame * kRadius, kCentre.y - frame * kRadius});
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("拡大２点目"))) << journey.prompt().toStdString();
  journey.Click({kCentre.x + frame * kRadius, kCentre.y + frame * kRadius});
  if (!journeys::CommandEnds(journey, 3000)) journey.RightClick({kCentre.x, kCentre.y});
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs on";
  // Each window framed is smaller than the view before it: a view left as
  // it was would still show the picture painted before.
  ASSERT_LT(journey.PixelSize(), pixel_before) << "the view was not framed anew";
}

TEST(FillJourney, FillGivenInADrawingOpenedWithoutFillsShowsAndGoesAgain) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "bFillPoly", 1u);
  journey.Start(journey.WriteDrawing("NOFILL.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(3000, 4000, 50000, 4000, 0, 0);
    doc.AddLine(3000, 4000, 3000, 32000, 0, 0);
    geometry::PrimitiveRecord sample = journeys::LineRecord(doc, 3000, kSampleLineY, 20000, kSampleLineY);
    sample.set_color(kFillColour);
    doc.AddPrimitive(1, &sample);
    doc.AddCircle(kCentre.x, kCentre.y, kRadius, 0, 0);
  }));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.ShowsFigureAt(kOnCircle) && journey.ShowsFigureAt(kOnSampleLine); }))
      << "the drawing was not painted";
  const QRgb background = PixelAt(journey, kInside);
  ASSERT_FALSE(journey.ShowsFigureAt(kInside)) << "the unfilled circle shows something inside";
  const QRgb fill_colour = LineColourAt(journey, kOnSampleLine, background);
  ASSERT_NE(fill_colour, background) << "the line in the fill's colour does not show";

  struct Row {
    const char* step;
    int fill;
    QRgb inside;
    // The half side of the window framed after the change, in radii.
    double frame;
  };
  for (const Row& row : {Row{"fill given", kFillColour, fill_colour, 1.5},
                         Row{"fill taken away", 0, background, 1.2}}) {
    SCOPED_TRACE(row.step);
    GiveTheCircleFill(journey, row.fill);
    if (::testing::Test::HasFatalFailure()) return;
    auto inside_shows = [&](const char* when) {
      EXPECT_TRUE(journey.WaitUntil([&] { return PixelAt(journey, kInside) == row.inside; }))
          << when << ": inside the circle the view shows " << std::hex << PixelAt(journey, kInside) << ", not "
          << row.inside << " (background " << background << ")";
    };
    inside_shows("right after the sheet");
    FrameTheCircle(journey, row.frame);
    if (::testing::Test::HasFatalFailure()) return;
    inside_shows("the view framed on the circle");
    journey.Save();
    EXPECT_EQ(SavedFill(journey), row.fill);
  }
}

// A filled polygon, on its own layer and colour, grouped by パッケージ作成:
// the drawing's only fill now lies inside a package, and the view still
// fills it after the grouping and after the view is framed anew (a full
// paint); the file keeps the polygon, closed, in the package.
TEST(FillJourney, PolygonFilledAloneStaysFilledWhenPackaged) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "bFillPoly", 1u);
  const double half = 0.9 * kRadius;
  const DrawingPoint on_edge{kCentre.x + half + 0.25, kCentre.y + 0.5};
  journey.Start(journey.WriteDrawing("GROUPED.MPX", [&](document::COrvaneDoc& doc) {
    doc.AddLine(3000, 4000, 50000, 4000, 0, 0);
    geometry::PrimitiveRecord sample = journeys::LineRecord(doc, 3000, kSampleLineY, 20000, kSampleLineY);
    sample.set_color(kFillColour);
    doc.AddPrimitive(1, &sample);
    doc.current_attributes().layer = 4;
    doc.current_attributes().color = 3;
    journeys::AddPolyline(doc, {{kCentre.x - half + 0.25, kCentre.y - half + 0.5},
                                {kCentre.x + half + 0.25, kCentre.y - half + 0.5},
                                {kCentre.x + half + 0.25, kCentre.y + half + 0.5},
                                {kCentre.x - half + 0.25, kCentre.y + half + 0.5},
                                {kCentre.x - half + 0.25, kCentre.y - half + 0.5}});
    geometry::PrimitiveRecord* head = doc.RecordAt(2);
    namespace poly = geometry::fields::polyline;
    ASSERT_EQ(head->type(), geometry::OBJ_POLYLINE);
    geometry::Set(head, poly::polyflag, poly::kClosed);
    geometry::Set(head, poly::fillcolor, static_cast<std::uint8_t>(kFillColour));
  }));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.ShowsFigureAt(on_edge) && journey.ShowsFigureAt(kOnSampleLine); }))
      << "the drawing was not painted";
  const QRgb background = PixelAt(journey, journey.ViewPoint(0.95, 0.5));
  const QRgb fill_colour = LineColourAt(journey, kOnSampleLine, background);
  ASSERT_NE(fill_colour, background) << "the line in the fill's colour does not show";
  ASSERT_TRUE(journey.WaitUntil([&] { return PixelAt(journey, kInside) == fill_colour; }))
      << "the polygon is not filled before the grouping: " << std::hex << PixelAt(journey, kInside);

  journey.Menu({QStringLiteral("図形操作"), QStringLiteral("パッケージ"), QStringLiteral("パッケージ作成")});
  journey.Click(on_edge);
  if (!journeys::CommandEnds(journey, 3000)) journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs on";
  EXPECT_TRUE(journey.WaitUntil([&] { return PixelAt(journey, kInside) == fill_colour; }))
      << "grouped: inside the polygon the view shows " << std::hex << PixelAt(journey, kInside);
  FrameTheCircle(journey, 1.5);
  if (::testing::Test::HasFatalFailure()) return;
  EXPECT_TRUE(journey.WaitUntil([&] { return PixelAt(journey, kInside) == fill_colour; }))
      << "framed anew: inside the polygon the view shows " << std::hex << PixelAt(journey, kInside);

  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.packages.size(), 1u) << saved.Describe();
  ASSERT_EQ(saved.polylines.size(), 1u) << saved.Describe();
  const journeys::SavedPolyline& kept = saved.polylines[0];
  EXPECT_TRUE(kept.closed);
  EXPECT_GE(kept.package, 0) << "the polygon is not in the package";
  EXPECT_EQ(kept.layer, 4);
  EXPECT_EQ(kept.color, 3);
  ASSERT_FALSE(kept.corners.empty());
  EXPECT_DOUBLE_EQ(kept.corners[0][0], kCentre.x - half + 0.25);
  EXPECT_DOUBLE_EQ(kept.corners[0][1], kCentre.y - half + 0.5);
  EXPECT_EQ(saved.lines.size(), 2u) << "the lines beside it";
}

// A symbol whose drawing holds a filled square on its layer 6, placed by
// SINSERT into a drawing without any fill of its own: the square shows
// filled after the placement and after the view is framed anew, and the
// host's own figures are saved as they were.
TEST(FillJourney, FilledSquareOfAPlacedSymbolShowsFilled) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "bFillPoly", 1u);
  const double half = 0.9 * kRadius;
  journey.WriteDrawing("SQUARE.MPX", [&](document::COrvaneDoc& doc) {
    doc.current_attributes().layer = 6;
    doc.current_attributes().color = 3;
    journeys::AddPolyline(doc, {{-half, -half}, {half, -half}, {half, half}, {-half, half}, {-half, -half}});
    geometry::PrimitiveRecord* head = doc.RecordAt(0);
    namespace poly = geometry::fields::polyline;
    ASSERT_EQ(head->type(), geometry::OBJ_POLYLINE);
    geometry::Set(head, poly::polyflag, poly::kClosed);
    geometry::Set(head, poly::fillcolor, static_cast<std::uint8_t>(kFillColour));
    doc.current_attributes().layer = 2;
    geometry::PrimitiveRecord across = journeys::LineRecord(doc, -half, 0, half, 0.5);
    doc.AddPrimitive(1, &across);
  });
  journey.SetSetting("SymbolInsert", "Directory", journey.folder().string());
  journey.SetSetting("SymbolInsert", "FileName", std::string("SQUARE.MPX"));
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(3000, 4000, 50000, 4000, 0, 0);
    geometry::PrimitiveRecord sample = journeys::LineRecord(doc, 3000, kSampleLineY, 20000, kSampleLineY);
    sample.set_color(kFillColour);
    doc.AddPrimitive(1, &sample);
  }));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.ShowsFigureAt(kOnSampleLine); })) << "the drawing was not painted";
  const QRgb background = PixelAt(journey, kInside);
  const QRgb fill_colour = LineColourAt(journey, kOnSampleLine, background);
  ASSERT_NE(fill_colour, background) << "the line in the fill's colour does not show";

  journeys::RunSteps(journey, {journeys::Answer("OK"), journeys::Typed("SINSERT"),
                               journeys::Prompt("シンボルの挿入位置を指示"), journeys::At(kCentre.x + 0.5, kCentre.y + 0.25),
                               journeys::Answer("キャンセル"), journeys::Right()});
  if (!journeys::CommandEnds(journey, 3000)) journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs on";
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.ShowsFigureAt({kCentre.x + half, kCentre.y}); }))
      << "the symbol does not show";
  FrameTheCircle(journey, 1.5);
  if (::testing::Test::HasFatalFailure()) return;
  EXPECT_TRUE(journey.WaitUntil([&] { return PixelAt(journey, kInside) == fill_colour; }))
      << "framed anew: inside the symbol's square the view shows " << std::hex << PixelAt(journey, kInside)
      << ", not " << fill_colour;

  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_EQ(saved.lines.size(), 2u) << saved.Describe();
  EXPECT_TRUE(saved.polylines.empty()) << "the symbol's square was copied into the drawing";
}

// Closed curves kept as their control polygon, a quadratic (kind 2) and a
// cubic (kind 3) B-spline with a fill colour, are filled on the screen
// through the curve they describe, as a filled plain polyline is.
TEST(FillJourney, ClosedBSplineCurvesShowTheirFill) {
  for (const int kind : {2, 3}) {
    SCOPED_TRACE(kind);
    journeys::Journey journey(std::chrono::seconds(60));
    journey.SetSetting("General", "bFillPoly", 1u);
    journey.Start(journey.WriteDrawing("CURVE.MPX", [kind](document::COrvaneDoc& doc) {
      journeys::AddPolyline(doc, {{8000.5, 8000.25}, {16000.5, 8000.25}, {16000.5, 16000.75}, {8000.5, 16000.75},
                                  {8000.5, 8000.25}});
      geometry::PrimitiveRecord* head = doc.RecordAt(0);
      namespace poly = geometry::fields::polyline;
      geometry::Set(head, poly::polyid, static_cast<std::uint8_t>(kind));
      geometry::Set(head, poly::polyflag, poly::kClosed);
      geometry::Set(head, poly::fillcolor, std::uint8_t{5});
      geometry::Set(head, poly::ndivide, std::uint8_t{8});
    }));
    EXPECT_TRUE(journey.WaitUntil([&] { return journey.ShowsFigureAt({12000.5, 12000.5}, 0); }, 5000))
        << "the curve's inside is not filled";
  }
}

}  // namespace
