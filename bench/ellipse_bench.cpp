// Cost of the ellipse intersections: a crossing pair solves the pencil of
// conics; a pair whose boxes are apart is refused by the box test before any
// solving and should cost a small fraction of it.
#include <benchmark/benchmark.h>

#include "geometry/ellipse_intersections.h"
#include "geometry/feet_tangents.h"

namespace {

void BM_EllipsesCrossing(benchmark::State& state) {
  double xs[4], ys[4];
  for (auto _ : state) {
    benchmark::DoNotOptimize(geometry::IntersectEllipseEllipse(0, 0, 2, 1, 10, 0.5, 0.3, 1.5, 1, 70, xs, ys));
  }
}
BENCHMARK(BM_EllipsesCrossing);

void BM_EllipsesFarApart(benchmark::State& state) {
  double xs[4], ys[4];
  for (auto _ : state) {
    benchmark::DoNotOptimize(geometry::IntersectEllipseEllipse(0, 0, 2, 1, 10, 50, 30, 1.5, 1, 70, xs, ys));
  }
}
BENCHMARK(BM_EllipsesFarApart);

void BM_EllipseNormalFeet(benchmark::State& state) {
  double xs[4], ys[4];
  for (auto _ : state) {
    benchmark::DoNotOptimize(geometry::CalcEllipseNormalFeet(0.3, 0.2, 0, 0, 2, 1, 10, xs, ys));
  }
}
BENCHMARK(BM_EllipseNormalFeet);

}  // namespace
