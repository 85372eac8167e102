#include "commands/edit/stretch_annotations.h"

#include <algorithm>
#include <cmath>

#include "commands/edit/edit_kit.h"
#include "commands/edit/scale_primitive.h"
#include "commands/edit/stretch_geometry.h"
#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "text/text_services.h"
#include "text/style_record.h"
#include "geometry/angles.h"
#include "geometry/record_walk.h"

namespace commands::edit {

namespace {

using geometry::PrimitiveRecord;
using command::Point2d;
namespace dim = document::dim;
namespace lead = document::lead;
namespace tf = geometry::fields::text;

constexpr double kSame = 1e-6;

bool IsText(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_TEXT || r.type() == geometry::OBJ_NUMTEXT;
}

int Step(const PrimitiveRecord& r, int left) { return std::min(geometry::RecordStep(r), left); }

Point2d P1(const PrimitiveRecord* l) { return {l->Get<double>(dim::kX1), l->Get<double>(dim::kY1)}; }
Point2d P2(const PrimitiveRecord* l) { return {l->Get<double>(dim::kX2), l->Get<double>(dim::kY2)}; }
Point2d Ext(const PrimitiveRecord* e) { return {e->Get<double>(dim::kEX), e->Get<double>(dim::kEY)}; }

double Length2(Point2d v) { return v.x * v.x + v.y * v.y; }

// The component of d along the direction `angle` (degrees).
Point2d Along(Point2d d, double angle) {
  const double a = angle * geometry::kDegToRad;
  const double ux = std::cos(a), uy = std::sin(a);
  const double t = d.x * ux + d.y * uy;
  return {t * ux, t * uy};
}

void Add(PrimitiveRecord* r, int x, int y, Point2d d) {
  r->Set<double>(x, r->Get<double>(x) + d.x);
  r->Set<double>(y, r->Get<double>(y) + d.y);
}

bool Moved(Point2d d) { return std::fabs(d.x) > kSame || std::fabs(d.y) > kSame; }

}  // namespace

int NearestDimensionPoint(Point2d p, Point2d a, Point2d b) {
  const Point2d pts[3] = {{(a.x + b.x) / 2, (a.y + b.y) / 2}, a, b};
  int best = 0;
  double best_d = Length2({p.x - pts[0].x, p.y - pts[0].y});
  for (int i = 1; i < 3; ++i) {
    const double d = Length2({p.x - pts[i].x, p.y - pts[i].y});
    if (d < best_d) best = i, best_d = d;
  }
  return best;
}

void PlaceDimensionText(const PrimitiveRecord* d, PrimitiveRecord* text, int textpos, Point2d p1,
                        Point2d p2) {
  double tx = Get(text, tf::x), ty = Get(text, tf::y), angle = Get(text, tf::kaiten);
  document::CalcDimensionLineGeometry(textpos, Get(d, dim::dimflag), p1.x, p1.y, p2.x, p2.y,
                                      Get(d, dim::textgap), Get(d, dim::rotate), &tx, &ty, &angle);
  Set(text, tf::x, tx);
  Set(text, tf::y, ty);
  Set(text, tf::kaiten, angle);
  Set(text, tf::genten, static_cast<std::uint16_t>(document::GetTextAlignFlags(textpos)));
}

DimensionParts FindDimensionParts(const PrimitiveRecord* d, int count) {
  DimensionParts parts;
  for (int i = 1; i < count; i += Step(d[i], count - i)) {
    const PrimitiveRecord& r = d[i];
    if (IsText(r)) {
      parts.text = i;
      break;
    }
    if (r.type() == geometry::OBJ2_DIML && parts.line < 0) parts.line = i;
    if (r.type() == geometry::OBJ2_DIMA && parts.arc < 0) parts.arc = i;
    if (r.type() == geometry::OBJ2_EXTL) {
      if (parts.ext1 < 0)
        parts.ext1 = i;
      else if (parts.ext2 < 0)
        parts.ext2 = i;
    }
  }
  return parts;
}

std::uint8_t ClassifyDimension(const StretchWindow& w, const PrimitiveRecord* d, int count,
                               bool text_follows_line) {
  const DimensionParts parts = FindDimensionParts(d, count);
  // Without its dimension line a dimension has no P1 and P2 to test.
  if (parts.line < 0) return 0;
  const int kind = Get(d, dim::dimid);
  const bool linear = kind == 1 || kind == 2;
  auto in = [&](Point2d p) { return w.Contains(p.x, p.y, 0); };
  const bool b1 = in(P1(d + parts.line)), b2 = in(P2(d + parts.line));
  const bool b4 = parts.ext1 >= 0 && in(Ext(d + parts.ext1));
  const bool b8 = parts.ext2 >= 0 && in(Ext(d + parts.ext2));
  std::uint8_t bits = static_cast<std::uint8_t>((b1 ? 1 : 0) | (b2 ? 2 : 0) | (b4 ? 4 : 0) |
                                                (b8 ? 8 : 0));
  if (b1 && b2 && b4 && b8) return kStretchWhole;
  if ((b1 && ((b2 && b4) || (b2 && b8) || (b4 && b8))) || (b2 && b4 && b8)) return kStretchWhole;
  if ((b1 && b8) || (b2 && b4)) {
    bits = 0;
  } else if ((b1 && b2) || (b4 && b8) || (b1 && b4) || (b2 && b8)) {
    if (kind == 4 || kind == 5) return kStretchWhole;
    if (kind == 3 || kind == 6) bits = 0;
  } else if (!linear) {
    bits = 0;
  }
  const std::uint8_t flag = Get(d, dim::dimflag);
  const bool text_inside = parts.text >= 0 && (flag & dim::kKeepText) &&
                           !(flag & dim::kNoDimensionLine) &&
                           w.WhollyInside(d + parts.text, Step(d[parts.text], count - parts.text));
  if (text_inside) {
    if (!linear) return kStretchText;
    if (!text_follows_line) bits |= kStretchText;
  }
  return bits;
}

void StretchDimension(document::COrvaneDoc& doc, PrimitiveRecord* d, int count,
                      std::uint8_t bits, double dx, double dy, bool ctrl,
                      bool text_follows_line) {
  const DimensionParts parts = FindDimensionParts(d, count);
  if (parts.line < 0) return;
  PrimitiveRecord* line = d + parts.line;
  PrimitiveRecord* e1 = parts.ext1 >= 0 ? d + parts.ext1 : nullptr;
  PrimitiveRecord* e2 = parts.ext2 >= 0 ? d + parts.ext2 : nullptr;
  const int kind = Get(d, dim::dimid);
  const std::uint8_t flag = Get(d, dim::dimflag);
  const Point2d old1 = P1(line), old2 = P2(line);
  const Point2d disp{dx, dy};
  const bool b1 = bits & 1, b2 = bits & 2, b4 = bits & 4, b8 = bits & 8;

  // The five candidate moves: along the line, along each extension line,
  // none, and the whole displacement.
  const double line_angle = geometry::CalcAngleDeg(old2.x - old1.x, old2.y - old1.y);
  const Point2d c0 = Moved({old2.x - old1.x, old2.y - old1.y}) ? Along(disp, line_angle)
                                                                 : Point2d{0, 0};
  double a1 = line_angle + 90.0, a2 = a1;
  if (kind == 1) {
    if (e1 && Moved({old1.x - Ext(e1).x, old1.y - Ext(e1).y}))
      a1 = geometry::CalcAngleDeg(old1.x - Ext(e1).x, old1.y - Ext(e1).y);
    if (e2 && Moved({old2.x - Ext(e2).x, old2.y - Ext(e2).y}))
      a2 = geometry::CalcAngleDeg(old2.x - Ext(e2).x, old2.y - Ext(e2).y);
    if (AnglesEqual(a1, a2)) a2 = a1;
  }
  const Point2d c1 = Along(disp, a1), c2 = Along(disp, a2), none{0, 0};
  const bool ext1_wins = Length2(c0) < Length2(c1), ext2_wins = Length2(c0) < Length2(c2);
  Point2d m1 = none, m2 = none, me1 = none, me2 = none;
  const bool equal_ext = kind == 1 && ctrl && e1 && e2 &&
                         std::fabs((old1.x - Ext(e1).x) - (old2.x - Ext(e2).x)) <= kSame &&
                         std::fabs((old1.y - Ext(e1).y) - (old2.y - Ext(e2).y)) <= kSame;
  if (b1 && b4) {
    m1 = me1 = c0;
  } else if (b2 && b8) {
    m2 = me2 = c0;
  } else if (b4 && b8) {
    if (equal_ext) {
      me1 = me2 = disp;
    } else {
      if (ext1_wins) me1 = c1; else me1 = m1 = c0;
      if (ext2_wins) me2 = c2; else me2 = m2 = c0;
    }
  } else if (b1 && b2) {
    if (equal_ext) {
      m1 = m2 = disp;
    } else {
      m1 = ext1_wins ? c1 : c0;
      m2 = ext2_wins ? c2 : c0;
      if (!ext1_wins && !ext2_wins) me1 = me2 = c0;
    }
  } else if (b2) {
    if (ext1_wins) m1 = c1;
    m2 = ext2_wins ? c2 : c0;
    if (!ext2_wins) me2 = c0;
  } else if (b1) {
    m1 = ext1_wins ? c1 : c0;
    if (ext2_wins) m2 = c2;
    if (!ext1_wins) me1 = c0;
  } else if (b4) {
    if (ext1_wins) me1 = c1; else me1 = m1 = c0;
  } else if (b8) {
    if (ext2_wins) me2 = c2; else me2 = m2 = c0;
  }
  Add(line, dim::kX1, dim::kY1, m1);
  Add(line, dim::kX2, dim::kY2, m2);
  if (e1) Add(e1, dim::kEX, dim::kEY, me1);
  if (e2) Add(e2, dim::kEX, dim::kEY, me2);
  const bool p1_changed = Moved(m1) || Moved(me1);
  const bool p2_changed = Moved(m2) || Moved(me2);

  if (parts.text < 0) return;
  PrimitiveRecord* text = d + parts.text;
  const int text_count = Step(*text, count - parts.text);
  const Point2d new1 = P1(line), new2 = P2(line);
  if (!(flag & dim::kKeepText)) {
    if (p1_changed || p2_changed) PlaceDimensionText(d, text, Get(d, dim::textpos), new1, new2);
  } else {
    Point2d move = none;
    if ((kind == 1 || kind == 2) && text_follows_line) {
      const Point2d at{Get(text, tf::x), Get(text, tf::y)};
      const Point2d olds[3] = {{(old1.x + old2.x) / 2, (old1.y + old2.y) / 2}, old1, old2};
      const Point2d news[3] = {{(new1.x + new2.x) / 2, (new1.y + new2.y) / 2}, new1, new2};
      const int k = NearestDimensionPoint(at, old1, old2);
      move = {news[k].x - olds[k].x, news[k].y - olds[k].y};
    } else if ((bits & kStretchText) || (p1_changed && p2_changed)) {
      move = p1_changed ? m1 : p2_changed ? m2 : disp;
      if (!Moved(move)) move = disp;
    }
    Add(text, 16, 24, move);
  }
  const bool keep_value = (b1 && b2) || (b4 && b8) || (flag & 1);
  if (!keep_value && (kind == 1 || kind == 2))
    RebuildDimensionValueText(doc, text, text_count,
                              LengthValue(doc, std::hypot(new2.x - new1.x, new2.y - new1.y)));
}

std::uint8_t ClassifyLeader(const StretchWindow& w, const PrimitiveRecord* l, int count,
                            std::uint8_t* flags) {
  const int lines = Get(l, lead::nLine);
  if (lines < 1 || 1 + lines > count) return 0;
  std::uint8_t head = 0;
  bool all = true;
  for (int i = 1; i <= lines; ++i) {
    const PrimitiveRecord* s = l + i;
    if (s->type() != geometry::OBJ2_LEADL) return 0;
    flags[i] = 0;
    if (w.Contains(s->Get<double>(lead::kX1), s->Get<double>(lead::kY1), 0)) flags[i] |= 1;
    if (w.Contains(s->Get<double>(lead::kX2), s->Get<double>(lead::kY2), 0)) flags[i] |= 2;
    head |= flags[i];
    all = all && flags[i] == 3;
  }
  if (all) return kStretchWhole;
  if (!(Get(l, lead::ledadflag) & lead::kNoText)) {
    for (int i = 1 + lines; i < count; i += Step(l[i], count - i)) {
      if (!IsText(l[i])) continue;
      if (w.WhollyInside(l + i, Step(l[i], count - i))) head |= kStretchText;
      break;
    }
  }
  return head;
}

void StretchLeader(PrimitiveRecord* l, int count, const std::uint8_t* flags, double dx,
                   double dy) {
  const int lines = Get(l, lead::nLine);
  if (lines < 1 || 1 + lines > count) return;
  const Point2d d{dx, dy};
  for (int i = 1; i <= lines; ++i) {
    if (flags[i] & 1) Add(l + i, lead::kX1, lead::kY1, d);
    if (flags[i] & 2) Add(l + i, lead::kX2, lead::kY2, d);
  }
  if (!(flags[lines] & 2) && !(flags[0] & kStretchText)) return;
  // The frame and the text follow the end the text hangs from.
  for (int i = 1 + lines; i < count; i += Step(l[i], count - i)) {
    const int type = l[i].type();
    if (type == geometry::OBJ2_RECT || type == geometry::OBJ2_ELLIPSE)
      Add(l + i, lead::kFrameX, lead::kFrameY, d);
    if (IsText(l[i])) {
      Add(l + i, 16, 24, d);
      break;
    }
  }
}

void RefitFittedText(const document::COrvaneDoc& doc, PrimitiveRecord* t, int count) {
  if ((t->type() != geometry::OBJ_TEXT && t->type() != geometry::OBJ_NUMTEXT) || count < 4)
    return;
  const int kind = Get(t, tf::fitflag);
  if (kind == 0 || Get(t, tf::rectflag)) return;
  document::TextStyle style{};
  if (text::TextPrimitiveToStyle(t, &style, doc.text_values().annotation_factor,
                                 document::DocumentTextStyles()) < -1)
    return;
  const double x = Get(t, tf::x), y = Get(t, tf::y), length = Get(t, tf::x1);
  const double a = Get(t, tf::kaiten) * geometry::kDegToRad;
  document::TextStyle fitted{};
  if (doc.CalcFittedTextSize(kind, geometry::ReadTextString(t, count), x, y,
                             x + length * std::cos(a), y + length * std::sin(a), style,
                             &fitted) != 0)
    return;
  // The sizes come back in the units the record keeps them in.
  namespace sf = text::style_field;
  Set(t, tf::takasa, text::StyleDouble(fitted, sf::kHeight));
  Set(t, tf::haba, text::StyleDouble(fitted, sf::kWidth));
  Set(t, tf::kankaku, text::StyleDouble(fitted, sf::kSpacing));
}

}  // namespace commands::edit
