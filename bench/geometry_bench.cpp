// Speed of polygon triangulation and of clipping lines by a polygon, each
// against GEOS on the same input in the same run, with GEOS's results as the
// oracle:
//  - comb-shaped polygons of 100, 1,000 and 10,000 vertices, bare and with
//    20 holes: our triangles and GEOS's constrained Delaunay triangles must
//    both add up to the shoelace area (holes subtracted) within 1e-9
//    relative; the counter geos_ratio is the median of the pairs' ratios of
//    our time over GEOS's (aim: at most 1 in every case, bare and with
//    holes);
//  - 100,000 one-record lines clipped in copy mode by a 64-vertex polygon
//    against GEOSIntersection_r of each line with the polygon: each line's
//    inside length must match GEOS's within 1e-9; the counter geos_ratio is
//    our time over GEOS's (aim: at most 1).
// Times are the thread's processor time.
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <ctime>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "document/clip_view.h"
#include "document/orvane_doc.h"
#include "document/record_clip.h"
#include "geometry/triangulation.h"

namespace {

using geometry::PrimitiveRecord;

struct Pt {
  double x, y;
};
using Ring = std::vector<Pt>;

// Seconds of this thread's processor time: both sides are timed the same
// way, and other work on a shared machine does not count against either.
double Now() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

double ShoelaceArea(const Ring& ring) {
  double sum = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Pt& a = ring[i];
    const Pt& b = ring[(i + 1) % ring.size()];
    sum += a.x * b.y - a.y * b.x;
  }
  return std::fabs(sum) / 2;
}

// A comb of `vertices` vertices (a multiple of 4): a base 3 high with teeth
// 1 wide and 5 high, counter-clockwise; with holes, 20 squares in the base,
// clockwise.
std::vector<Ring> Comb(int vertices, bool holes) {
  const int teeth = (vertices - 4) / 4;
  const double width = 2.0 * teeth + 1;
  Ring outer = {{0, 0}, {width, 0}, {width, 3}};
  for (int k = teeth - 1; k >= 0; --k) {
    outer.push_back({2.0 * k + 2, 3});
    outer.push_back({2.0 * k + 2, 8});
    outer.push_back({2.0 * k + 1, 8});
    outer.push_back({2.0 * k + 1, 3});
  }
  outer.push_back({0, 3});
  std::vector<Ring> loops = {outer};
  if (holes) {
    for (int h = 0; h < 20; ++h) {
      const double x0 = width * (h + 0.25) / 20, size = std::min(1.0, width / 50);
      loops.push_back({{x0, 1}, {x0, 1 + size}, {x0 + size, 1 + size}, {x0 + size, 1}});
    }
  }
  return loops;
}

double PolygonArea(const std::vector<Ring>& loops) {
  double area = ShoelaceArea(loops[0]);
  for (std::size_t k = 1; k < loops.size(); ++k) area -= ShoelaceArea(loops[k]);
  return area;
}

// The loops as an OBJ_3DPOLY, or an OBJ_3DHOLE with one loop per ring.
std::vector<PrimitiveRecord> FaceRecords(const std::vector<Ring>& loops) {
  std::vector<PrimitiveRecord> out;
  if (loops.size() > 1) out.push_back(PrimitiveRecord{});
  for (const Ring& ring : loops) {
    PrimitiveRecord head{};
    head.set_type(geometry::OBJ_3DPOLY);
    head.set_nrec(static_cast<std::uint16_t>(ring.size() + 1));
    head.bytes[17] = 1;
    out.push_back(head);
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const Pt& a = ring[i];
      const Pt& b = ring[(i + 1) % ring.size()];
      PrimitiveRecord m{};
      m.set_type(geometry::OBJ_3DLINE);
      m.set_nrec(1);
      namespace l = geometry::fields::line3d;
      Set(&m, l::x1, a.x);
      Set(&m, l::y1, a.y);
      Set(&m, l::x2, b.x);
      Set(&m, l::y2, b.y);
      out.push_back(m);
    }
  }
  if (loops.size() > 1) {
    out[0].set_type(geometry::OBJ_3DHOLE);
    out[0].set_nrec(static_cast<std::uint16_t>(out.size()));
  }
  return out;
}

// The triangles' areas from their records, by the shoelace rule.
double TriangleAreas(const geometry::RecordBuffer& out) {
  double sum = 0;
  namespace l = geometry::fields::line3d;
  for (int i = 0; i + 3 < out.count(); i += 4) {
    Ring tri;
    for (int k = 1; k <= 3; ++k)
      tri.push_back({Get(out.data() + i + k, l::x1), Get(out.data() + i + k, l::y1)});
    sum += ShoelaceArea(tri);
  }
  return sum;
}

void GeosNotice(const char*, ...) {}

GEOSGeometry* GeosRing(GEOSContextHandle_t ctx, const Ring& ring) {
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, ring.size() + 1, 2);
  for (std::size_t i = 0; i <= ring.size(); ++i) {
    const Pt& p = ring[i % ring.size()];
    GEOSCoordSeq_setXY_r(ctx, seq, i, p.x, p.y);
  }
  return GEOSGeom_createLinearRing_r(ctx, seq);
}

GEOSGeometry* GeosPolygon(GEOSContextHandle_t ctx, const std::vector<Ring>& loops) {
  GEOSGeometry* shell = GeosRing(ctx, loops[0]);
  std::vector<GEOSGeometry*> holes;
  for (std::size_t k = 1; k < loops.size(); ++k) holes.push_back(GeosRing(ctx, loops[k]));
  return GEOSGeom_createPolygon_r(ctx, shell, holes.data(), static_cast<unsigned>(holes.size()));
}

void BM_TriangulateCombAgainstGeos(benchmark::State& state) {
  const int vertices = static_cast<int>(state.range(0));
  const bool holes = state.range(1) != 0;
  const auto loops = Comb(vertices, holes);
  const auto face = FaceRecords(loops);
  const double area = PolygonArea(loops);
  GEOSContextHandle_t ctx = GEOS_init_r();
  GEOSContext_setNoticeHandler_r(ctx, GeosNotice);
  GEOSGeometry* polygon = GeosPolygon(ctx, loops);
  // One untimed round of each first, so that neither pays for warming up.
  benchmark::DoNotOptimize(
      geometry::TriangulatePolygon(face.data(), static_cast<int>(face.size()), 1, 1));
  GEOSGeom_destroy_r(ctx, GEOSConstrainedDelaunayTriangulation_r(ctx, polygon));
  // The median of the pairs' ratios: a pair of the smallest comb takes a
  // fraction of a millisecond, and one pair alone moves by a fifth.
  std::vector<double> ratios, geos_times;
  for (auto _ : state) {
    double start = Now();
    auto out = geometry::TriangulatePolygon(face.data(), static_cast<int>(face.size()), 1, 1);
    const double ours = Now() - start;
    if (!out) {
      state.SkipWithError("no triangulation");
      break;
    }
    const double covered = TriangleAreas(*out);
    start = Now();
    GEOSGeometry* triangles = GEOSConstrainedDelaunayTriangulation_r(ctx, polygon);
    const double geos = Now() - start;
    double geos_area = 0;
    GEOSArea_r(ctx, triangles, &geos_area);
    GEOSGeom_destroy_r(ctx, triangles);
    if (std::fabs(covered - area) > 1e-9 * area || std::fabs(geos_area - area) > 1e-9 * area) {
      state.SkipWithError("areas differ from the polygon's");
      break;
    }
    state.SetIterationTime(ours);
    if (geos > 0) ratios.push_back(ours / geos);
    geos_times.push_back(geos);
  }
  state.counters["geos_ms"] = geos_times.empty() ? 0 : bench::Median(geos_times) * 1000;
  state.counters["geos_ratio"] = ratios.empty() ? 0 : bench::Median(ratios);
  GEOSGeom_destroy_r(ctx, polygon);
  GEOS_finish_r(ctx);
}
BENCHMARK(BM_TriangulateCombAgainstGeos)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

// A view that only hands out its drawing: the copy-mode clipper asks for
// nothing else of lines.
class DocumentOnlyView : public document::ClipView {
 public:
  explicit DocumentOnlyView(document::COrvaneDoc* doc) : doc_(doc) {}
  document::COrvaneDoc* GetDocument() override { return doc_; }
  bool GetTextOutline(int, double*, double*) override { return false; }
  int RectHitTest(int, int, double, double, double, double) override { return 1; }
  bool IsDrafterRotationOn() const override { return false; }
  void RotateToWorld(double*, double*) const override {}

 private:
  document::COrvaneDoc* doc_;
};

void BM_ClipLinesAgainstGeos(benchmark::State& state) {
  constexpr int kLines = 100000;
  // A 64-vertex star about (50, 50), closed.
  std::vector<double> px, py;
  for (int k = 0; k <= 64; ++k) {
    const double a = (k % 64) * 2 * M_PI / 64, r = k % 2 ? 40 : 25;
    px.push_back(50 + r * std::cos(a));
    py.push_back(50 + r * std::sin(a));
  }
  document::COrvaneDoc doc;
  doc.InitDrawingData(kLines + 2000);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(0, 100);
  std::vector<int> index(kLines);
  for (int i = 0; i < kLines; ++i)
    index[i] = doc.AddLine(coordinate(random), coordinate(random), coordinate(random),
                           coordinate(random), 0, 0);
  DocumentOnlyView view(&doc);

  GEOSContextHandle_t ctx = GEOS_init_r();
  GEOSContext_setNoticeHandler_r(ctx, GeosNotice);
  Ring star;
  for (int k = 0; k < 64; ++k) star.push_back({px[k], py[k]});
  GEOSGeometry* polygon = GeosPolygon(ctx, {star});

  double ours = 0;
  std::vector<double> ratios, geos_times;
  for (auto _ : state) {
    std::vector<double> inside(kLines, 0);
    geometry::RecordBuffer out;
    double start = Now();
    for (int i = 0; i < kLines; ++i) {
      const int before = out.count();
      if (!document::ClipRecordByPolygon(&view, index[i], px.data(), py.data(), 65, &out,
                                         false)) {
        state.SkipWithError("clipping failed");
        break;
      }
      namespace l = geometry::fields::line;
      for (int k = before; k < out.count(); ++k)
        inside[i] += std::hypot(Get(out.data() + k, l::x2) - Get(out.data() + k, l::x1),
                                Get(out.data() + k, l::y2) - Get(out.data() + k, l::y1));
    }
    ours = Now() - start;

    std::vector<double> oracle(kLines, 0);
    start = Now();
    for (int i = 0; i < kLines; ++i) {
      const PrimitiveRecord* r = doc.RecordAt(index[i]);
      namespace l = geometry::fields::line;
      GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, 2, 2);
      GEOSCoordSeq_setXY_r(ctx, seq, 0, Get(r, l::x1), Get(r, l::y1));
      GEOSCoordSeq_setXY_r(ctx, seq, 1, Get(r, l::x2), Get(r, l::y2));
      GEOSGeometry* line = GEOSGeom_createLineString_r(ctx, seq);
      GEOSGeometry* cut = GEOSIntersection_r(ctx, line, polygon);
      GEOSLength_r(ctx, cut, &oracle[i]);
      GEOSGeom_destroy_r(ctx, cut);
      GEOSGeom_destroy_r(ctx, line);
    }
    const double geos = Now() - start;
    int mismatches = 0;
    for (int i = 0; i < kLines; ++i)
      if (std::fabs(inside[i] - oracle[i]) > 1e-9) ++mismatches;
    state.counters["mismatches"] = mismatches;
    if (mismatches > 0) {
      state.SkipWithError("inside lengths differ from GEOS");
      break;
    }
    state.SetIterationTime(ours);
    if (geos > 0) ratios.push_back(ours / geos);
    geos_times.push_back(geos);
  }
  state.counters["geos_ms"] = geos_times.empty() ? 0 : bench::Median(geos_times) * 1000;
  state.counters["geos_ratio"] = ratios.empty() ? 0 : bench::Median(ratios);
  GEOSGeom_destroy_r(ctx, polygon);
  GEOS_finish_r(ctx);
}
BENCHMARK(BM_ClipLinesAgainstGeos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
