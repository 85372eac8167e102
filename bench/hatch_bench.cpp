// Speed of the hatch fill: a grid (figure 1) over a closed polyline of
// 10,000 segments shaped as a comb, whose rows cross thousands of teeth,
// and over a closed boundary of 10,000 arcs and lines (a scalloped edge),
// each against adding the same output lines to an empty drawing with
// AddRecordsToDocument in one undo step, in the same run.
// Target: each fill at most 10 times that adding (per_add).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/hatch_fill.h"
#include "document/chain_document.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"

namespace {

using geometry::PrimitiveRecord;
namespace circle_f = geometry::fields::circle;
namespace poly_f = geometry::fields::polyline;

void AddLineMember(std::vector<PrimitiveRecord>* run, double x1, double y1, double x2, double y2) {
  run->push_back(commands::draw::LineRecord({x1, y1}, {x2, y2}, geometry::kFlagMember));
}

void AddArcMember(std::vector<PrimitiveRecord>* run, double cx, double cy, double r, double s,
                  double e) {
  PrimitiveRecord a[2];
  a[0].Clear();
  a[1].Clear();
  a[0].set_type(geometry::OBJ_ARC);
  a[0].set_flag(geometry::kFlagMember);
  a[0].set_nrec(2);
  a[1].set_type(geometry::CMARK);
  Set(a, circle_f::x, cx);
  Set(a, circle_f::y, cy);
  Set(a, circle_f::r, r);
  Set(a, circle_f::sdeg, s);
  Set(a, circle_f::edeg, e);
  run->insert(run->end(), a, a + 2);
}

std::vector<PrimitiveRecord> ClosedPolyline(std::vector<PrimitiveRecord> members) {
  PrimitiveRecord head;
  head.Clear();
  head.set_type(geometry::OBJ_POLYLINE);
  Set(&head, poly_f::polyflag, poly_f::kClosed);
  head.set_nrec(static_cast<std::uint16_t>(members.size() + 1));
  members.insert(members.begin(), head);
  return members;
}

// Teeth 4 wide and 6 apart, 1000 high above a base of 100.
std::vector<PrimitiveRecord> Comb() {
  std::vector<PrimitiveRecord> m;
  double x = 0;
  for (int tooth = 0; tooth < 2499; ++tooth) {
    AddLineMember(&m, x, 100, x, 1100);
    AddLineMember(&m, x, 1100, x + 4, 1100);
    AddLineMember(&m, x + 4, 1100, x + 4, 100);
    AddLineMember(&m, x + 4, 100, x + 10, 100);
    x += 10;
  }
  AddLineMember(&m, x, 100, x, 0);
  AddLineMember(&m, x, 0, 0, 0);
  AddLineMember(&m, 0, 0, 0, 100);
  return ClosedPolyline(m);
}

// A lower edge of 5,000 lines and 4,999 half circles bulging down, closed
// by three lines 100 above it.
std::vector<PrimitiveRecord> Scallops() {
  std::vector<PrimitiveRecord> m;
  double x = 0;
  for (int i = 0; i < 5000; ++i) {
    AddLineMember(&m, x, 0, x + 1, 0);
    if (i < 4999) AddArcMember(&m, x + 1.5, 0, 0.5, 180, 360);
    x += 2;
  }
  x -= 1;
  AddLineMember(&m, x, 0, x, 100);
  AddLineMember(&m, x, 100, 0, 100);
  AddLineMember(&m, 0, 100, 0, 0);
  return ClosedPolyline(m);
}

struct Timing {
  double fill = 0, add = 0;
  int lines = 0;
};

Timing Measure(const std::vector<PrimitiveRecord>& boundary, double pitch_x, double pitch_y) {
  Timing t;
  document::COrvaneDoc doc;
  doc.InitDrawingData();
  const int first = doc.AddPrimitive(static_cast<int>(boundary.size()), boundary.data());
  const int end = doc.used_count();
  commands::draw::HatchOptions o;
  o.figure = 1;
  o.pitch_x = pitch_x;
  o.pitch_y = pitch_y;
  auto start = std::chrono::steady_clock::now();
  commands::draw::FillHatch(doc, nullptr, first, end - first, o, nullptr);
  t.fill = bench::SecondsSince(start);

  std::vector<PrimitiveRecord> lines(doc.records() + end, doc.records() + doc.used_count());
  t.lines = static_cast<int>(lines.size());
  lines.push_back(geometry::EndMarkerRecord());
  document::COrvaneDoc empty;
  empty.InitDrawingData();
  start = std::chrono::steady_clock::now();
  commands::draw::MakeRoomForRun(&empty, t.lines);
  empty.BeginUndoStep();
  geometry::AddRecordsOptions add;
  add.clear_links = true;
  geometry::AddRecordsToDocument(empty, lines.data(), t.lines, add, nullptr, nullptr);
  t.add = bench::SecondsSince(start);
  return t;
}

void Report(benchmark::State& state, const std::vector<PrimitiveRecord>& boundary, double px,
            double py) {
  Timing t;
  for (auto _ : state) {
    t = Measure(boundary, px, py);
    state.SetIterationTime(t.fill);
  }
  if (t.lines == 0) state.SkipWithError("the fill added no line");
  state.counters["lines"] = t.lines;
  state.counters["per_add"] = t.add > 0 ? t.fill / t.add : 0;
}

void BM_HatchCombAgainstAdding(benchmark::State& state) { Report(state, Comb(), 7, 20); }
BENCHMARK(BM_HatchCombAgainstAdding)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HatchArcsAndLinesAgainstAdding(benchmark::State& state) {
  Report(state, Scallops(), 0.25, 0.05);
}
BENCHMARK(BM_HatchArcsAndLinesAgainstAdding)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
