// An edit erases what it changes from the view and draws the result, with
// no full repaint: every pixel the old figure was drawn with goes. The
// view after the edit is compared with the view REDRAW paints: where the
// edit's view shows a figure, REDRAW's shows it too. (The other way round
// the edit's view may lack pixels: erasing in the background colour cuts
// gaps into the figures the erased one crossed, until REDRAW.)
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <array>
#include <string>
#include <vector>

#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::Right;
using journeys::Typed;

// The picture the view holds once its drawing has ended.
QImage ViewPicture(journeys::Journey& journey) {
  view::DrawingView* view = journey.view();
  EXPECT_TRUE(journey.WaitUntil([&] { return view && !view->IsPassRunning(); })) << "the view kept drawing";
  journey.Settle();
  return view ? view->backing_image().copy() : QImage();
}

// The pixels the edit's picture shows and REDRAW's does not.
std::string Ghosts(const QImage& edited, const QImage& redrawn) {
  if (edited.size() != redrawn.size()) return "pictures of different sizes";
  const QRgb ground = redrawn.pixel(redrawn.width() - 1, redrawn.height() - 1);
  int count = 0;
  std::string first;
  for (int y = 0; y < edited.height(); ++y)
    for (int x = 0; x < edited.width(); ++x)
      if (edited.pixel(x, y) != ground && redrawn.pixel(x, y) == ground && count++ == 0)
        first = std::to_string(x) + "," + std::to_string(y);
  return count == 0 ? std::string() : std::to_string(count) + " pixels left, the first at " + first;
}

struct EditRow {
  const char* name;
  std::vector<journeys::Step> draw;  // the figures edited, made as a user makes them
  std::vector<journeys::Step> edit;
};

TEST(EditEraseJourney, NoPixelOfAnEditedFigureStaysBehind) {
  const EditRow rows[] = {
      // A leader, stretched by a window over its bend and shelf (its
      // first segment rises at 60 degrees to the second click's height).
      {"leader stretched",
       {Answer("OK"), Typed("LEADER"), At(20000, 23000), At(25300, 26700), Answer("キャンセル"), Right()},
       {Answer("OK"), Typed("STRETCHD"), At(21500, 26000), At(24500, 27500), At(22100, 26700), At(24300, 28900),
        Answer("キャンセル"), Right()}},
      // Arrowheads on a line, the line and its heads moved.
      {"arrow moved",
       {Answer("OK"), Typed("ARROW"), At(8300, 15000), Answer("キャンセル"), Right()},
       {Answer("OK"), Typed("MOVE"), At(8300, 15000), At(5000, 15000), At(6300, 18700), Answer("キャンセル"),
        Right()}},
      // The bottom face of a wall (100 below its clicked line) deleted.
      {"wall face deleted",
       {Answer("OK"), Typed("WALL"), At(20000, 10300), At(31700, 12100), Answer("キャンセル"), Right()},
       {Typed("DEL"), At(26000, 11123), journeys::Nowhere()}},
  };
  for (const EditRow& row : rows) {
    SCOPED_TRACE(row.name);
    journeys::Journey journey(std::chrono::seconds(90));
    journey.SetSetting("General", "SnapMode", 0u);
    journey.Start(journey.WriteDrawing("EDIT.MPX", [](document::COrvaneDoc& doc) {
      // Lines the edited figures cross, and the line the arrowheads go on.
      for (const auto& [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
               {2000, 24500, 40000, 25200}, {26000, 5000, 26500, 35000}, {5000, 15000, 15000, 15000}}) {
        geometry::PrimitiveRecord r = journeys::LineRecord(doc, x1, y1, x2, y2);
        doc.AddPrimitive(1, &r);
      }
    }));
    journeys::RunSteps(journey, row.draw);
    const QImage drawn = ViewPicture(journey);
    journey.TypeLine(QStringLiteral("REDRAW"));
    const QImage drawn_redrawn = ViewPicture(journey);
    EXPECT_EQ(Ghosts(drawn, drawn_redrawn), "") << "as the command drew it";
    EXPECT_EQ(Ghosts(drawn_redrawn, drawn), "") << "as REDRAW drew it";
    journeys::RunSteps(journey, row.edit);
    const QImage edited = ViewPicture(journey);
    ASSERT_NE(Ghosts(drawn, edited), "") << "the edit took nothing away";
    journey.TypeLine(QStringLiteral("REDRAW"));
    const QImage redrawn = ViewPicture(journey);
    EXPECT_EQ(Ghosts(edited, redrawn), "");
  }
}

}  // namespace
