// The polyline vertex commands by their typed names, without the editing
// palette: a corner moved, a corner deleted, an open polyline closed. Each
// row's right button and Escape are taken where its prompts allow them, and
// the polyline it changed is read back from the saved file by the
// independent reader.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::At;
using journeys::DrawingPoint;
using journeys::Esc;
using journeys::Nowhere;
using journeys::Prompt;
using journeys::Right;
using journeys::Running;
using journeys::Typed;

// The figures of the rows, apart by more than the pick radius (a new
// drawing is A2 at 1:100, its paper 0..59400 x 0..42000).
std::filesystem::path VertexDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("VERTEX.MPX", [](document::COrvaneDoc& doc) {
    journeys::AddPolyline(doc, {{5000, 5000}, {15000, 5000}, {15000, 10000}});    // a corner to move
    journeys::AddPolyline(doc, {{5000, 15000}, {10000, 18000}, {15000, 15000}});  // a corner to delete
    journeys::AddPolyline(doc, {{25000, 5000}, {35000, 5000}, {35000, 12000}});   // to close
  });
}

std::string CornersOf(const journeys::SavedPolyline& polyline) {
  std::ostringstream out;
  for (const auto& [x, y] : polyline.corners) out << " " << x << "," << y;
  return out.str();
}

// The one polyline the row changed has these corners (each within a click
// of the point asked for) and is closed or open as asked.
auto ChangedPolyline(std::vector<DrawingPoint> corners, bool closed) {
  return [corners, closed](const journeys::IndependentDrawing& added) {
    ASSERT_EQ(added.polylines.size(), 1u) << "the row changed " << added.polylines.size() << " polylines";
    const journeys::SavedPolyline& polyline = added.polylines[0];
    EXPECT_EQ(polyline.closed, closed);
    ASSERT_EQ(polyline.corners.size(), corners.size()) << "corners:" << CornersOf(polyline);
    for (std::size_t k = 0; k < corners.size(); ++k) {
      EXPECT_NEAR(polyline.corners[k][0], corners[k].x, journeys::kClickTolerance)
          << "corner " << k << ":" << CornersOf(polyline);
      EXPECT_NEAR(polyline.corners[k][1], corners[k].y, journeys::kClickTolerance)
          << "corner " << k << ":" << CornersOf(polyline);
    }
  };
}

const std::vector<journeys::StepRow> kVertexRows = {
    // The corner nearest the click, its base point (given twice, Escape at
    // the destination stepping back to it), the destination; Escape at the
    // next pick ends.
    {"PMOVE",
     {Typed("PMOVE"), Prompt("頂点移動するポリラインの頂点を指示"), At(14000, 5000), Prompt("移動の基点を指示"),
      At(15000, 5000), Prompt("移動の目的点を指示"), Esc(), Running(), Prompt("移動の基点を指示"), At(15000, 5000),
      At(18000, 7000), Prompt("頂点移動するポリラインの頂点を指示"), Esc()},
     {},
     {},
     ChangedPolyline({{5000, 5000}, {18000, 7000}, {15000, 10000}}, false)},
    // The polyline, then its corner; the right button at the corner goes
    // back to the polyline, the right button there ends.
    {"PDELETE",
     {Typed("PDELETE"), Prompt("頂点削除するポリラインを指示"), At(7500, 16500), Prompt("削除する頂点を指示"), Right(),
      Prompt("頂点削除するポリラインを指示"), At(7500, 16500), At(10000, 18000), Prompt("頂点削除するポリラインを指示"),
      Right()},
     {},
     {},
     ChangedPolyline({{5000, 15000}, {15000, 15000}}, false)},
    // The right button at the question drops the pick and asks for another;
    // the confirming click closes it, the right button ends.
    {"PCLOSE",
     {Typed("PCLOSE"), At(30000, 5000), Prompt("ポリラインを閉じてもよろしいですか？"), Right(), Running(),
      At(30000, 5000), Nowhere(), Right()},
     {},
     {},
     ChangedPolyline({{25000, 5000}, {35000, 5000}, {35000, 12000}, {25000, 5000}}, true)},
};

TEST(PolylineVertexJourney, TypedVertexCommandsChangeThePickedPolyline) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(VertexDrawing(journey));
  journeys::RunRows(journey, kVertexRows);
}

}  // namespace
