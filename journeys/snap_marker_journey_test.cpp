// The snap marker (typed SMARKER) as a user sees it: while LINE waits for
// a point in the end point mode, the pointer passing near a line's end
// shows a cross on that end when the marker is on, and nothing there when
// it is off. Checked on the view's pixels around the end, away from the
// pointer's own cross.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <map>

#include "journeys/journey_steps.h"

namespace {

using journeys::DrawingPoint;
using journeys::Journey;

constexpr DrawingPoint kEnd{20000, 20000};

// Pixels of the marker's upright arm above the end, where the line (it runs
// to the right) and the pointer's cross (below and right of the end) leave
// the background.
int MarkerPixels(Journey& journey) {
  const QImage picture = journey.ViewPicture();
  if (picture.isNull()) return -1;
  int px = 0, py = 0;
  journey.ViewPixel(kEnd, &px, &py);
  std::map<QRgb, int> border;
  for (int x = 0; x < picture.width(); x += 7) ++border[picture.pixel(x, 0)];
  QRgb background = 0;
  int most = -1;
  for (const auto& [colour, count] : border)
    if (count > most) background = colour, most = count;
  const double ratio = picture.devicePixelRatio();
  int shown = 0;
  for (int dy = -8; dy <= -3; ++dy) {
    const int x = static_cast<int>(px * ratio), y = static_cast<int>((py + dy) * ratio);
    if (x >= 0 && y >= 0 && x < picture.width() && y < picture.height() && picture.pixel(x, y) != background) ++shown;
  }
  return shown;
}

TEST(SnapMarkerJourney, SmarkerShowsAndHidesTheCrossOnTheSnappedEnd) {
  Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 1u);
  // LINE starts where idle clicks select.
  journey.SetSetting("General", "IdleSel", 1u);
  journey.Start(journey.WriteDrawing("MARKER.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord r = journeys::LineRecord(doc, kEnd.x, kEnd.y, 40000, kEnd.y);
    doc.AddPrimitive(1, &r);
  }));
  journey.TypeLine(QStringLiteral("LINE"));
  ASSERT_TRUE(journeys::CommandRuns(journey, QStringLiteral("LINE")));
  const QString prompt = journey.prompt();
  const double pixel = journey.PixelSize();

  struct Row {
    const char* name;
    bool toggle;  // SMARKER typed first
    bool shown;
  };
  const Row rows[] = {
      {"off from the start", false, false},
      {"SMARKER: on", true, true},
      {"SMARKER again: off", true, false},
  };
  int step = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.toggle) {
      journey.TypeLine(QStringLiteral("SMARKER"));
      EXPECT_TRUE(journeys::PromptShows(journey, prompt)) << "SMARKER changed LINE's prompt";
    }
    // The pointer comes near the end from below right, a new place each row
    // so that the view follows it.
    const double off = (12 + 2 * step++) * pixel;
    journey.Move({kEnd.x + off, kEnd.y - off});
    if (row.shown) {
      EXPECT_TRUE(journey.WaitUntil([&] { return MarkerPixels(journey) >= 4; }, 5000))
          << "no marker on the end: " << MarkerPixels(journey) << " of its pixels";
    } else {
      // What the view shows once the move has been drawn: the pointer's
      // own cross at the pointer.
      EXPECT_TRUE(journey.WaitUntil(
          [&] {
            return journey.ShowsFigureAt({kEnd.x + off, kEnd.y - off - 4 * pixel});
          },
          5000));
      EXPECT_EQ(MarkerPixels(journey), 0) << "a marker on the end while it is off";
    }
  }
  journey.Escape();
  EXPECT_TRUE(journeys::CommandEnds(journey));
}

}  // namespace
