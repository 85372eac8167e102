// The drawings the benchmarks of texts and polylines paint: texts in the
// vector font (Latin and Japanese strings, four heights, some turned) and
// polylines of three to five points, half and half, in eight colours.
#pragma once

#include <array>
#include <random>

#include "document/orvane_doc.h"

namespace bench {

struct TextsAndPolylines {
  double width = 0, height = 0;     // the figures start within this extent
  double side = 0;                  // each polyline side reaches this far each way
  std::array<double, 4> heights{};  // the texts' heights, taken in turns
  unsigned seed = 0;
  // Without the texts the polylines are the same ones, of as many figures;
  // without the polylines the texts are.
  bool texts = true, polylines = true;
};

inline void AddTextsAndPolylines(document::COrvaneDoc& doc, int figures,
                                 const TextsAndPolylines& mix) {
  namespace tf = geometry::fields::text;
  std::mt19937 rng(mix.seed);
  std::uniform_real_distribution<double> x(0, mix.width), y(0, mix.height),
      d(-mix.side, mix.side);
  const char* strings[] = {"Plan A-12", "\x95\xbd\x96\xca\x90\x7d", "W1 \x8e\x9e\x96\x40 3.5m",
                           "\x8a\x4b\x92\x69"};
  const double angles[] = {0, 0, 0, 30, 90};
  for (int i = 0; i < figures; ++i) {
    doc.current_attributes().color = static_cast<std::uint8_t>(1 + i % 8);
    if (i % 2 == 0) {
      const double tx = x(rng), ty = y(rng);
      if (!mix.texts) continue;
      const int at = doc.AddText(strings[(i / 2) % 4], tx, ty, 0);
      geometry::PrimitiveRecord* t = doc.RecordAt(at);
      const double h = mix.heights[(i / 8) % 4];
      geometry::Set(t, tf::fonttype, static_cast<std::uint8_t>(0));
      geometry::Set(t, tf::takasa, h);
      geometry::Set(t, tf::haba, h);
      geometry::Set(t, tf::kaiten, angles[(i / 2) % 5]);
    } else {
      const int points = 3 + (i / 2) % 3;
      double xs[6], ys[6];
      xs[0] = x(rng);
      ys[0] = y(rng);
      for (int p = 1; p < points; ++p) {
        xs[p] = xs[p - 1] + d(rng);
        ys[p] = ys[p - 1] + d(rng);
      }
      geometry::PrimitiveRecord buffer[6];
      if (!mix.polylines) continue;
      const int n = doc.MakePolyline(buffer, points, xs, ys, 0, 0, 0, 0, 0);
      doc.AddPrimitive(n, buffer);
    }
  }
}

}  // namespace bench
