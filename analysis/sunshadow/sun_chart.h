// What the shadow chart shows of the engine's results: the lines of the
// result list (dialog 30954) with their colours and bars, and the chart of
// texts and bars laid out as drawing records for the preview and the
// drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/sunshadow/shadow_chart.h"
#include "geometry/primitive_record.h"
#include "text/text_style.h"

namespace command {
class CommandApp;
}
namespace document {
class COrvaneDoc;
}

namespace analysis::sunshadow {

// What the chart shows, and the limit it highlights.
struct ChartChoices {
  bool number = true, shadow = true, sunlight = true, zone = false, bar = false;
  bool over = false;
  double limit = 3.0;  // hours
};

// Shadow times this little below the limit count as near it (just under
// ten seconds).
inline constexpr double kChartNearMargin = 0.0027777;
// The bar of the result list, in pixels.
inline constexpr double kChartBarPixels = 386.004;

// Places of the point numbers: 1 up to 9 points, 2 below 100, 3 below
// 1000, 4 up to 9999, else 5.
int ChartDigits(int points);

// 0 below the limit (blue), 1 at or over it (red), 2 near it (magenta).
enum class ChartLevel { kBelow = 0, kOver = 1, kNear = 2 };
ChartLevel ChartLevelOf(const ChartChoices& choices, const ClockTime& shadow);

struct ChartListLine {
  std::string text;  // UTF-8
  bool bar = false;  // drawn as the point's bar
  int point = -1;    // the measurement point, -1 for the "nothing" line
};
// The result list's lines; with no point the single line "建物または測定点が
// ありません。" (point -1).
std::vector<ChartListLine> ChartListLines(const ChartResult& result, const ChartChoices& choices,
                                          double start_hour, double end_hour);
// Lines per point: title, blank and one per chosen result.
int ChartLinesPerPoint(const ChartChoices& choices);
// The horizontal extent the list needs at a client width (0: no change).
int ChartListExtent(const ChartResult& result, const ChartChoices& choices, int client_width);

// The bar of one list item, in item pixels.
struct ChartBarShape {
  struct Line {
    double x1, y1, x2, y2;
  };
  struct Fill {
    double x1, x2, top, bottom;
  };
  std::vector<Line> lines;
  std::vector<Fill> fills;
};
ChartBarShape MakeChartBarShape(double left, double top, double bottom, int digits,
                                double start_hour, double end_hour,
                                const std::vector<ChartInterval>& intervals);

// --- The chart as drawing records.

// The record estimate of the preview: 13 with the shadow time or else 5,
// + 8 with the sunlight time, + (intervals * 22 + 10) / 48 + 8 with the
// intervals, + intervals * 7 + 30 with the bar or else + 4, per point.
int CountChartRecords(const ChartResult& result, const ChartChoices& choices);

struct ChartSizes {
  double height = 0, pitch = 0, line_spacing = 0;  // hS, w, lS
  double scale = 1;                                 // s: 1 / paper factor for paper sizes
};
ChartSizes ChartSizesOf(const document::TextStyle& style, double paper_factor);
// Lines of one point's block, its height P and the chart's top T.
int ChartBlockLines(const ChartChoices& choices);
double ChartPointHeight(const ChartChoices& choices, const ChartSizes& sizes);
double ChartTopY(const ChartChoices& choices, const ChartSizes& sizes, int points);

using TextOutline = std::function<bool(const geometry::PrimitiveRecord* text, int available,
                                       double xs[5], double ys[5])>;

struct ChartLayoutInput {
  const ChartResult* result = nullptr;
  ChartChoices choices;
  double start_hour = 8, end_hour = 16;
  document::TextStyle style{};
  double bar_length = 50;  // text heights
  int layer = 1;
};

// Lays the chart out at the origin: records 0-3 the frame (up to the
// largest x of the texts' outlines and lines), then one block per point.
// The document's current layer, colour and text setting are used and
// restored. False when the records cannot be had.
bool LayoutChart(document::COrvaneDoc& doc, command::CommandApp& app, const ChartLayoutInput& input,
                 const TextOutline& outline, std::vector<geometry::PrimitiveRecord>* out);

// Fill RGB (as stored: red in the low byte) of a bar interval by level.
std::uint32_t ChartFillRgb(ChartLevel level);

}  // namespace analysis::sunshadow
