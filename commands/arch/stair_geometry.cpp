/*
 * Turns the stair settings and two clicked points into the line segments of a stair section.
 * CalcStairParameters runs first and settles step count, rise, going and thicknesses in drawing
 * units. BuildStair takes that result with the same settings and start point, lays the lines out
 * unrotated and turns each as it adds it. The two share the rules for direction and total length,
 * so a change to one needs its counterpart in the other.
 */
#include "commands/arch/stair_geometry.h"

#include <cmath>

#include "geometry/angles.h"

namespace commands::arch {

using command::Point2d;

// Without a finish F is 0, and then A and the base shift are 0 too, so both start points give the
// same stair.
int StairSettings::StoredStartPoint() const {
  return (ChkShiageatsu != 0 && Shiageatsu != 0.0) ? StartPoint : 0;
}

// Each row gets the address of a member of this object, which must therefore outlive the list.
std::vector<draw::SettingBinding> StairSettings::Bindings() {
  return {
      {"Dansuu", &Dansuu, 20},
      {"Fumizura", &Fumizura, 250},
      {"Keage", &Keage, 200},
      {"Kekomi", &Kekomi, 20},
      {"Shiageatsu", &Shiageatsu, 20},
      {"Surabuatsu", &Surabuatsu, 150},
      {"Tesuriatsu", &Tesuriatsu, 20},
      {"Tesurikou", &Tesurikou, 900},
      {"Tesuriauu", &Tesuriauu, 2},
      {"ChkDansuu", &ChkDansuu, 1},
      {"ChkFumizura", &ChkFumizura, 1},
      {"ChkKeage", &ChkKeage, 1},
      {"ChkKekomi", &ChkKekomi, 1},
      {"ChkShiageatsu", &ChkShiageatsu, 1},
      {"ChkSurabuatsu", &ChkSurabuatsu, 1},
      {"ChkTesuriatsu", &ChkTesuriatsu, 1},
      {"ChkTesurikou", &ChkTesurikou, 1},
      {"ChkTesuriauu", &ChkTesuriauu, 1},
      {"DansuuInc", &DansuuInc, 1},
      {"FumizuraInc", &FumizuraInc, 1},
      {"KeageInc", &KeageInc, 1},
      {"KekomiInc", &KekomiInc, 1},
      {"ShiageatsuInc", &ShiageatsuInc, 1},
      {"SurabuatsuInc", &SurabuatsuInc, 1},
      {"TesuriatsuInc", &TesuriatsuInc, 1},
      {"TesurikouInc", &TesurikouInc, 1},
      {"TesuriauuInc", &TesuriauuInc, 1},
      {"KLayer", &KLayer, 1},
      {"SLayer", &SLayer, 2},
      {"TLayer", &TLayer, 3},
      {"KColor", &KColor, 1},
      {"SColor", &SColor, 2},
      {"TColor", &TColor, 3},
      {"KLayerInc", &KLayerInc, 1},
      {"SLayerInc", &SLayerInc, 1},
      {"TLayerInc", &TLayerInc, 1},
      {"KColorInc", &KColorInc, 1},
      {"SColorInc", &SColorInc, 1},
      {"TColorInc", &TColorInc, 1},
      {"StartPoint", &StartPoint, 0},
      {"Size", &Size, 0},
      {"SizeDown", &SizeDown, 0},
      {"SizeLeft", &SizeLeft, 0},
      {"SizeRight", &SizeRight, 0},
      {"SizeUp", &SizeUp, 0},
      {"Kankaku", &Kankaku, 0},
      {"SizeInc", &SizeInc, 1},
      {"LayerInc", &LayerInc, 1},
      {"ColorInc", &ColorInc, 1},
      {"SSLayer", &SSLayer, 4},
      {"SSColor", &SSColor, 4},
      {"Comma", &Comma, 0},
      {"Marume", &Marume, 0},
      {"Zero", &Zero, 0},
      {"Uki", &Uki, 0},
      {"Float", &Float, 0},
      {"Unit", &Unit, 0},
      {"UkiInc", &UkiInc, 1},
      {"FloatInc", &FloatInc, 1},
      {"SOLayerInc", &SOLayerInc, 1},
      {"SOColorInc", &SOColorInc, 1},
      {"SOLayer", &SOLayer, 5},
      {"SOColor", &SOColor, 5},
  };
}

namespace {

// `p` turned about `centre` by `degrees`, keeping its distance.
Point2d TurnAbout(Point2d centre, Point2d p, double degrees) {
  double dx = p.x - centre.x, dy = p.y - centre.y;
  double dist = std::hypot(dx, dy);
  double a = (geometry::CalcAngleDeg(dx, dy) + degrees) * geometry::kDegToRad;
  return {centre.x + dist * std::cos(a), centre.y + dist * std::sin(a)};
}

}  // namespace

StairValues CalcStairParameters(const StairSettings& s, Point2d start, Point2d second,
                                double unit, StairDrafter drafter) {
  StairValues v;
  if (drafter.on) {
    double a = drafter.angle;
    v.rotation = geometry::NormalizeAngleDeg(&a);
  }
  // Undoes the drafter's turn so that run and height can be read off x and y; BuildStair turns the
  // lines forward again.
  v.second = TurnAbout(start, second, -v.rotation);
  double dx = std::fabs(v.second.x - start.x), dy = std::fabs(v.second.y - start.y);
  bool ascending = !(v.second.y < start.y);  // level points take the ascending rules

  if (s.ChkDansuu) {
    v.N = s.Dansuu;
  } else {
    double rise = s.Keage * unit, going = s.Fumizura * unit;
    int t = rise != 0.0 ? static_cast<int>(std::floor(dy / rise)) : 0;
    int g = going != 0.0 ? static_cast<int>(std::floor(dx / going)) : 0;
    // With both fixed the larger count wins: a height of 1500 at rise 200 gives 7, a run of 2000
    // at going 250 gives 8, so N is 8.
    if (s.ChkKeage && s.ChkFumizura)
      v.N = t > g ? t : g;
    else if (s.ChkKeage)
      v.N = t;
    else
      v.N = g;
  }
  if (s.ChkKeage)
    v.R = std::fabs(s.Keage) * unit;
  else
    v.R = v.N != 0 ? dy / v.N : 0.0;
  v.K = s.ChkKekomi ? std::fabs(s.Kekomi) * unit : 0.0;
  v.F = s.ChkShiageatsu ? std::fabs(s.Shiageatsu) * unit : 0.0;
  // Risers lean by K over the height R, so the shift A from finish to body needs K * F / R on top
  // of F to leave a horizontal gap of F. With R 200 and K and F 20, D is 2 and A is 22.
  double D = v.R != 0.0 ? v.K * v.F / v.R : 0.0;
  double A = v.F + D;
  if (s.ChkFumizura) {
    v.T = std::fabs(s.Fumizura) * unit;
  } else if (v.N != 0) {
    // Inverse of E in BuildStair: what is not going comes off before dividing. Ascending from the
    // body, a run of 5022 with A 22 and 20 steps gives 250.
    double run;
    if (s.StartPoint == 0)
      run = ascending ? dx - A : dx - v.K;
    else
      run = ascending ? dx : dx - v.K - A;
    v.T = std::fabs(run / v.N);
  }
  v.S = s.ChkSurabuatsu ? std::fabs(s.Surabuatsu) * unit : 0.0;
  if (s.ChkTesurikou) {
    v.HH = std::fabs(s.Tesurikou) * unit;
    v.HN = s.ChkTesuriauu ? std::abs(s.Tesuriauu) : 0;
    v.HT = s.ChkTesuriatsu ? std::fabs(s.Tesuriatsu) * unit : 0.0;
  }
  return v;
}

// CalcStairParameters keeps F and K at 0 or above, so a stair that passes has R and T above 0 and
// BuildStair can divide by both.
bool IsBuildable(const StairValues& v) { return v.N > 0 && v.F < v.R && v.T > v.K; }

std::vector<StairLine> BuildStair(const StairSettings& s, const StairValues& v, Point2d start) {
  std::vector<StairLine> lines;
  if (!IsBuildable(v)) return lines;
  const int N = v.N;
  const double T = v.T, R = v.R, K = v.K, F = v.F;
  const bool asc = !(v.second.y < start.y);
  const double sigma = asc ? 1.0 : -1.0;
  const double e = v.second.x < start.x ? -1.0 : 1.0;
  const double A = F + K * F / R;
  const double E = s.StartPoint == 0 ? (asc ? N * T + A : N * T + K) : (asc ? N * T : N * T + K + A);
  const double base = s.StartPoint == 1 ? F : 0.0;

  auto add = [&](double u0, double v0, double u1, double v1, StairPart part) {
    Point2d a{start.x + e * u0, start.y + v0 - base};
    Point2d b{start.x + e * u1, start.y + v1 - base};
    lines.push_back({TurnAbout(start, a, v.rotation), TurnAbout(start, b, v.rotation), part});
  };

  // The finish segment j as (u0, v0, u1, v1).
  struct Seg {
    double u0, v0, u1, v1;
  };
  // Segment 0 is the start piece, odd j the riser and even j the tread of step i. A tread ends at
  // the next riser's foot: ascending with T 250 and K 20, tread 1 spans 0 to 270 and riser 2 leans
  // from 270 back to 250.
  auto finish = [&](int j) -> Seg {
    if (j == 0) return asc ? Seg{0, F, K, F} : Seg{0, F, K + A, F};
    int i = (j + 1) / 2;
    double im = i - 1;
    if (j % 2 == 1)  // riser i: its foot lies K behind the nosing above it
      return asc ? Seg{K + im * T, F + im * R, im * T, F + i * R}
                 : Seg{K + A + im * T, F - im * R, A + im * T, F - i * R};
    double end = i < N ? K + i * T : E;
    return asc ? Seg{im * T, F + i * R, end, F + i * R}
               : Seg{A + im * T, F - i * R, i < N ? A + K + i * T : E, F - i * R};
  };

  const double slope = sigma * R / T;
  // A point on the line through the nosings; the handrail's top runs parallel to that line, HH
  // above it measured vertically.
  const Point2d q = asc ? Point2d{0, F + R} : Point2d{K + A, F};
  auto top = [&](double u) { return q.y + v.HH + slope * (u - q.x); };
  const double ht = v.HT * std::sqrt(R * R + T * T) / T;  // thickness measured vertically

  for (int j = 0; j <= 2 * N; ++j) {
    Seg f = finish(j);
    if (s.ChkShiageatsu) add(f.u0, f.v0, f.u1, f.v1, StairPart::kFinish);
    if (j >= 2 && j % 2 == 0 && v.HN > 0 && s.ChkTesuriauu) {
      int i = j / 2;
      double b = asc ? (i - 1) * T : K + A + (i - 1) * T;
      for (int k = 0; k < v.HN; ++k) {
        // Puts a baluster in the middle of each of HN equal parts of the going: with T 250 and HN
        // 2, at 62.5 and 187.5 from b.
        double u = b + (2 * k + 1) * T / (2.0 * v.HN);
        add(u, F + sigma * i * R, u, top(u) - ht, StairPart::kHandrail);
      }
    }
    // The body is the finish moved down by F and along the run by A, forward when ascending and
    // backward when descending.
    Seg body{f.u0 + sigma * A, f.v0 - F, f.u1 + sigma * A, f.v1 - F};
    // The shift would move the outer ends too, so they are pinned to the start point and to E.
    if (j == 0) body.u0 = body.v0 = 0;
    if (j == 2 * N) {
      body.u1 = E;
      body.v1 = sigma * N * R;
    }
    add(body.u0, body.v0, body.u1, body.v1, StairPart::kBody);
  }
  if (v.HH != 0.0) {
    add(0, F, 0, top(0), StairPart::kHandrail);
    add(E, F + sigma * N * R, E, top(E), StairPart::kHandrail);
    add(0, top(0), E, top(E), StairPart::kHandrail);
    if (v.HT != 0.0) add(0, top(0) - ht, E, top(E) - ht, StairPart::kHandrail);
  }
  if (s.ChkSurabuatsu && s.Surabuatsu != 0.0) {
    double drop = v.S * std::sqrt(R * R + T * T) / T;
    // Line through the inner corners of the body's steps; the slab's underside runs parallel to
    // it, S away at right angles.
    auto c = [&](double u) { return asc ? (R / T) * (u - K - A) : -R - (R / T) * u; };
    add(0, c(0) - drop, E, c(E) - drop, StairPart::kBody);
  }
  return lines;
}

// Counts by flags, so it can exceed what BuildStair adds, as with a slab of thickness 0. With 20
// steps, 2 balusters and all parts on: 82 body and finish lines, 1 slab, 40 balusters, 1 underside
// and 3 for posts and top make 127.
int PreviewRecordCount(const StairSettings& s, const StairValues& v) {
  int m = (2 * v.N + 1) * (s.ChkShiageatsu ? 2 : 1) + (s.ChkSurabuatsu ? 1 : 0);
  if (s.ChkTesurikou)
    m += (s.ChkTesuriauu ? v.N * v.HN : 0) + (s.ChkTesuriatsu ? 1 : 0) + 3;
  return m;
}

int LayerOf(const StairSettings& s, StairPart part) {
  switch (part) {
    case StairPart::kFinish: return s.SLayer;
    case StairPart::kHandrail: return s.TLayer;
    default: return s.KLayer;
  }
}

int ColorOf(const StairSettings& s, StairPart part) {
  switch (part) {
    case StairPart::kFinish: return s.SColor;
    case StairPart::kHandrail: return s.TColor;
    default: return s.KColor;
  }
}

}  // namespace commands::arch
