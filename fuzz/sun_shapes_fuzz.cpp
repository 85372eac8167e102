// Drawing records handed to the sun-shadow shape collection with the chart's
// measurement points taken from a layer, and a short chart of what it finds:
// the first byte chooses the point layer, the rest are 64-byte records.
// Whatever the records, the collection answers 0 or -1 and the chart gives
// one line per point with ordered intervals inside the day.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "analysis/sunshadow/shadow_chart.h"
#include "analysis/sunshadow/shadow_shapes.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace analysis::sunshadow;

long Seconds(const ClockTime& t) { return t.hours * 3600L + t.minutes * 60L + t.seconds; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int layer = data[0];
  const std::size_t n = std::min<std::size_t>((size - 1) / geometry::kRecordSize, 256);
  std::vector<geometry::PrimitiveRecord> records(n);
  if (n > 0) std::memcpy(records.data(), data + 1, n * geometry::kRecordSize);
  ShapeCollection how;
  how.points_from_layer = true;
  how.point_layer = layer;
  ShadowShapes shapes;
  const int answer = CollectShadowShapes(records.data(), static_cast<int>(n), how, &shapes);
  if (answer != 0 && answer != -1) std::abort();
  if (answer != 0) return 0;
  ChartRequest request;
  request.start_hour = 11.9;
  request.end_hour = 12.1;
  for (std::size_t i = 0; i < shapes.points.size() && i < 3; ++i) {
    request.points.push_back(shapes.points[i]);
  }
  for (std::size_t i = 0; i < shapes.buildings.size() && i < 16; ++i) {
    request.buildings.push_back(shapes.buildings[i]);
  }
  ChartResult result;
  if (CalculateShadowChart(request, &result) != kShadowDone) std::abort();
  if (result.points.size() != request.points.size()) std::abort();
  for (const ChartPoint& p : result.points) {
    long total = 0, last = 0;
    for (const ChartInterval& iv : p.intervals) {
      const long a = Seconds(iv.start), b = Seconds(iv.end);
      if (a >= b || a < last || a < 11.9 * 3600 - 1 || b > 12.1 * 3600 + 1) std::abort();
      total += b - a;
      last = b;
    }
    if (total != Seconds(p.shadow)) std::abort();
  }
  return 0;
}
