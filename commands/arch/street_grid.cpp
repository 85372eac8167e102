/*
 * Builds the records of a rectangular net of lines centred on (Px, Py), with name balloons and
 * dimension rows on the chosen sides. BuildGrid drives it: ComputeWorkingValues turns the settings
 * into drawing lengths, BuildGridLines adds lines and balloons, and a final pass adds names and
 * dimensions as loose lines and texts or as dimension figures, before an end marker closes
 * Records. Positions are worked out unrotated; the writers that append to Records turn them by the
 * angle A about (Px, Py). LinkCounter and DimIdCounter carry the next numbers to try from one
 * dimension to the next.
 */
#include "commands/arch/street_grid.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "commands/draw/option_dialog.h"
#include "document/dimensions.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/attribute_word.h"
#include "platform/numbers.h"
#include "text/number_format.h"
#include "text/style_record.h"
#include "text/text_services.h"

namespace commands::arch {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace tf = geometry::fields::text;
namespace sf = text::style_field;

constexpr double kDegree = 0.017453292519943295;
// Largest difference, in drawing units, that SnapPair takes for rounding left over from the
// rotation.
constexpr double kSnap = 1e-6;

// An angle in 0..360 with 360 read as 0.
double Normalized(double angle) {
  geometry::NormalizeAngleDeg(&angle);
  // RotatePoint and IsTextReversed compare angles with exactly 0, so a full turn must not stay as
  // 360.
  return angle >= 360.0 ? 0.0 : angle;
}

// Pulls the second point onto the first, axis by axis, where they nearly agree, so that a line
// turned by 90 degrees comes out exactly upright or level. The first point never moves.
void SnapPair(double x1, double y1, double* x2, double* y2) {
  if (std::fabs(*y2 - y1) < kSnap) *y2 = y1;
  if (std::fabs(*x2 - x1) < kSnap) *x2 = x1;
}

bool IsText(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_TEXT || r.type() == geometry::OBJ_NUMTEXT;
}

// The positions of the grid lines along one axis: the origin, then every
// running sum of `num` repetitions of the spans.
std::vector<double> LinePositions(double origin, const std::vector<double>& spans, int num) {
  // Spans {3, 5} with num 2 and origin 0 give 0, 3, 8, 11, 16. num must be zero or more, as it is
  // cast to an unsigned size.
  std::vector<double> p;
  p.reserve(static_cast<std::size_t>(num) * spans.size() + 1);
  double v = origin;
  p.push_back(v);
  // The dimension rows add the same spans in the same order from the same origin, so their ends
  // fall exactly on these positions.
  for (int k = 0; k < num; ++k)
    for (double s : spans) p.push_back(v += s);
  return p;
}

// The order matters: Side and RequiredRecords index Left, Right, Top, Bottom by these numbers, and
// the side loops run from kLeft to kBottom.
enum Side { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };

}  // namespace

// ----- Values

int StreetGrid::ParseSpans(double u, std::string_view text, std::vector<double>* out) {
  // Splits the text at commas and keeps the positive, finite lengths, multiplied by u. Other
  // pieces are dropped and later ones move up: "3000,0,4500" with u = 1 gives {3000, 4500} and
  // returns 2. Spans beyond kMaxSpans are left out without an error.
  out->clear();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string piece(text.substr(start, comma - start));
    const double v = platform::ParseDouble(piece);
    // "1e999" reads as infinity: no span of a net.
    if (v > 0 && std::isfinite(v * u) && static_cast<int>(out->size()) < kMaxSpans)
      out->push_back(v * u);
    // After the last piece start becomes text.size() + 1, which ends the loop; the <= above lets
    // an empty last piece through as well.
    start = comma + 1;
  }
  return static_cast<int>(out->size());
}

// Estimates the record count from the settings alone, and gives 0 when there is no net to draw. In
// line style, SpanX "3000,4000" twice and SpanY "3000" three times give nx = 5 and ny = 4, so 9 +
// 10 = 19; the left side adds 13 * 4 = 52, and a positive Radius 2 * 4 + 4 = 12, in total 83.
std::uint64_t StreetGrid::RequiredRecords(const StreetSettings& s) {
  std::vector<double> sx, sy;
  // Only the number of spans is used here, so they are read with a factor of 1.
  const std::uint64_t cx = ParseSpans(1.0, s.SpanX, &sx), cy = ParseSpans(1.0, s.SpanY, &sy);
  if (cx == 0 || cy == 0 || s.XNum < 1 || s.YNum < 1) return 0;
  const std::uint64_t nx = static_cast<std::uint64_t>(s.XNum) * cx + 1;
  const std::uint64_t ny = static_cast<std::uint64_t>(s.YNum) * cy + 1;
  std::uint64_t total = nx + ny;
  const bool figure = s.Mode == kStreetFigureStyle;
  total += figure ? 100 : 10;
  const int sides[4] = {s.Left, s.Right, s.Top, s.Bottom};
  for (int side = 0; side < 4; ++side) {
    if (!sides[side]) continue;
    // Left and right rows run along the y positions, top and bottom rows along the x positions.
    const std::uint64_t n = side < 2 ? ny : nx;
    if (figure) {
      total += 106 * n;
    } else {
      total += 13 * n;
      // Matches AddDotRow: n dots on the row plus two at the ends of the total line, with two
      // records for each circle.
      if (s.Radius > 0) total += 2 * n + 4;
    }
  }
  return total;
}

// Has to run before the builders, which read lengths such as LX, D and O from the members. It
// depends on settings, Style, Document, the centre point and the rotations, so a change to one of
// them needs a new run.
void StreetGrid::ComputeWorkingValues() {
  const StreetSettings& s = settings;
  u = draw::UnitRatio(Document);
  scale = 1.0;
  if (Document) {
    const double ds = Document->page_settings().drawing_scale;
    // Sizes are divided by scale below, so it stays 1 unless the document gives a finite, positive
    // value.
    if (std::isfinite(ds) && ds > 0) scale = ds;
  }
  ParseSpans(u, s.SpanX, &SpansX);
  ParseSpans(u, s.SpanY, &SpansY);
  double sum_x = 0, sum_y = 0;
  for (double v : SpansX) sum_x += v;
  for (double v : SpansY) sum_y += v;
  LX = s.XNum * sum_x;
  LY = s.YNum * sum_y;
  const double height = text::StyleDouble(Style, sf::kHeight);
  // A scale-independent height of 3 at a drawing scale of 0.01 becomes 300 drawing units; another
  // style's height is converted by u like a typed length.
  t = Style.bytes[sf::kScaleIndependent] ? height / scale : height * u;
  // With Plotsize 1 the sizes are divided by the scale, so 2 at 0.01 gives 200; otherwise they are
  // lengths in typed units.
  auto size = [&](double v) { return s.Plotsize == 1 ? v / scale : v * u; };
  R = size(s.Radius);
  RiseD = size(s.Rise);
  PitchD = size(s.Pitch);
  // Distance between the row of single spans and the total row. The sign of a typed pitch is
  // dropped, so the total row cannot land on the inner side.
  D = s.PitchFlag == 1 ? std::fabs(PitchD) : 2 * t;
  // Grid lines overhang the net by a fifth of its size, but by no less than D.
  extX = std::max(0.2 * LX, D);
  extY = std::max(0.2 * LY, D);
  LabelR = 1.25 * t * (s.MagnifyFlag == 1 ? s.Magnify : 1.0);
  // Distance from the end of a grid line to the balloon centre, chosen so that the balloon's edge
  // stays at least D away. With t = 100 LabelR is 125 and O is D + 380; a Magnify of 4 makes
  // LabelR 500 and O D + 500.
  O = 3.8 * t < LabelR ? D + LabelR : D + 3.8 * t;
  x0 = Px - LX / 2;
  y0 = Py - LY / 2;
  A = Normalized(Normalized(DrafterRotation) + UserRotation);
}

// Turns a point about (Px, Py) through its polar form. At A = 0 it returns early, which also keeps
// the coordinates free of rounding.
void StreetGrid::RotatePoint(double* x, double* y) const {
  if (A == 0) return;
  const double dx = *x - Px, dy = *y - Py;
  const double a = geometry::CalcAngleDeg(dx, dy);
  const double r = std::sqrt(dx * dx + dy * dy);
  *x = Px + r * std::cos((a + A) * kDegree);
  *y = Py + r * std::sin((a + A) * kDegree);
}

// Tells whether a text must be turned by half a turn to stay readable. AddText applies it to the
// angle, and AddDimensionRow to the side on which the value stands, so both must ask with the same
// arguments. Level text on a net turned by 180 is reversed: 180 + 180 comes back to 0.
int StreetGrid::IsTextReversed(int vertical, int value_text) const {
  const double x = Normalized(DimDraft ? A : A - RecordedDrafterRotation);
  // In two narrow bands of angles the answer depends on NType, and then only for value texts;
  // names are not reversed there.
  const bool n0 = value_text && NType == 0, n1 = value_text && NType == 1;
  if (x == 0) return 0;
  if (vertical) {
    if (x <= 45) return n0;
    if (x <= 180) return 1;
    if (x <= 225) return n1;
    return 0;
  }
  if (x <= 90) return 0;
  if (x <= 135) return n0;
  if (x <= 270) return 1;
  if (x <= 315) return n1;
  return 0;
}

// Names the n-th line, counted from 1. Type 1 gives letters to the vertical lines and numbers to
// the others, type 2 the opposite, type 0 "X3" or "Y3". With letters n = 3 gives "C" and n = 62
// gives "~", while n = 63 falls back to "63".
std::string StreetGrid::GridName(int type, bool vertical, int n) {
  char buffer[32];
  const bool letter = (type == 1 && vertical) || (type == 2 && !vertical);
  // A code past '~' is no single printable character: such a line keeps
  // its number rather than a broken text.
  if (letter && 64 + n <= 126) {
    buffer[0] = static_cast<char>(64 + n);
    buffer[1] = 0;
  } else if (type == 0) {
    std::snprintf(buffer, sizeof buffer, vertical ? "X%d" : "Y%d", n);
  } else {
    std::snprintf(buffer, sizeof buffer, "%d", n);
  }
  return buffer;
}

// ----- Record writers

void StreetGrid::ApplyGroup(PrimitiveRecord* r, int group, bool text) const {
  // The group's values replace those already in the record only when its switch is exactly 1, so
  // callers fill in the current attributes first.
  const StreetSettings& s = settings;
  const bool figure = s.Mode == kStreetFigureStyle;
  int on = 0, layer = 0, color = 0, width = 0;
  switch (group) {
    case kGroupL:
      on = figure ? s.AtribL_O : s.AtribL;
      layer = figure ? s.LLayer_O : s.LLayer, color = figure ? s.LColor_O : s.LColor;
      width = figure ? s.LWidth_O : s.LWidth;
      break;
    case kGroupP:
      on = figure ? s.AtribP_O : s.AtribP;
      layer = figure ? s.PLayer_O : s.PLayer, color = figure ? s.PColor_O : s.PColor;
      width = figure ? s.PWidth_O : s.PWidth;
      break;
    case kGroupT:
      on = figure ? s.AtribT_O : s.AtribT;
      layer = figure ? s.TLayer_O : s.TLayer, color = figure ? s.TColor_O : s.TColor;
      width = figure ? s.TWidth_O : s.TWidth;
      break;
    default:
      on = s.AtribC, color = s.CColor, width = s.CWidth;
      break;
  }
  if (on != 1) return;
  // For lines and circles a value of 0 or less keeps the current attribute. Text takes all three
  // values as they stand, 0 included.
  if (layer > 0 || text) geometry::SetPrimitiveLayer(layer, r);
  if (color > 0 || text) r->set_color(static_cast<std::uint8_t>(color));
  if (width > 0 || text) r->set_width(static_cast<std::uint8_t>(width));
}

// Appends one line, given in unrotated coordinates, and returns the number of records added.
int StreetGrid::AddLine(double x1, double y1, double x2, double y2, int ltype, int group) {
  PrimitiveRecord r{};
  if (Document) Document->GetCurrentAttributes(&r);
  ApplyGroup(&r, group, false);
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  // Written after the attributes, so the requested line type holds whatever those calls left in
  // the record.
  r.set_ltype(static_cast<std::uint8_t>(ltype));
  RotatePoint(&x1, &y1);
  RotatePoint(&x2, &y2);
  // Snapping has to follow the rotation, since that is where the rounding arises.
  SnapPair(x1, y1, &x2, &y2);
  Set(&r, line::x1, x1);
  Set(&r, line::y1, y1);
  Set(&r, line::x2, x2);
  Set(&r, line::y2, y2);
  Records.push_back(r);
  return 1;
}

// A circle takes two records, a head with a count of 2 and a CMARK record. They must stay adjacent
// in Records. Only the centre is rotated.
int StreetGrid::AddCircle(double x, double y, double r, bool filled, int group) {
  PrimitiveRecord c[2]{};
  if (Document) Document->GetCurrentAttributes(&c[0]);
  ApplyGroup(&c[0], group, false);
  c[0].set_type(geometry::OBJ_CIRCLE);
  c[0].set_nrec(2);
  c[0].set_ltype(1);
  c[1].set_type(geometry::CMARK);
  RotatePoint(&x, &y);
  Set(c, circle::x, x);
  Set(c, circle::y, y);
  Set(c, circle::r, r);
  // The group's colour, or the circle's own without group attributes:
  // either way the colour the circle already carries.
  if (filled) Set(c, circle::fillcolor, c[0].color());
  Records.push_back(c[0]);
  Records.push_back(c[1]);
  return 2;
}

namespace {

// The command's style with the number format of the value texts (a name:
// no unit conversion, no decimals).
TextStyle WithNumberFormat(const TextStyle& style, const StreetSettings& s, bool value) {
  TextStyle out = style;
  static constexpr std::uint8_t kUnitCode[4] = {19, 18, 17, 16};
  // Unit 0 to 3 selects 19, 18, 17 or 16; a value outside that range is treated like 0.
  out.bytes[sf::kUnit] = value && s.Unit >= 0 && s.Unit <= 3 ? kUnitCode[s.Unit] : 19;
  out.bytes[sf::kUnitDisplay] = 0;
  out.bytes[sf::kItem] = 1;
  out.bytes[sf::kNumericFlags] =
      value ? static_cast<std::uint8_t>((s.Zero ? 1 : 0) | (s.Marume ? 2 : 0) | (s.Comma ? 4 : 0))
            : 0;
  out.bytes[sf::kDigitSymbol] = ',';
  out.bytes[sf::kDecimalSymbol] = '.';
  out.bytes[sf::kDigitCount] = 3;
  // A negative count is kept as a signed byte: -2 is stored as 254.
  out.bytes[sf::kDecimalCount] =
      value ? static_cast<std::uint8_t>(static_cast<std::int8_t>(std::clamp(s.Decimal, -10, 10)))
            : 0;
  return out;
}

}  // namespace

// Appends a value text built from the number, or a name text built from the string, and returns
// the records added. Without a document or for another kind it adds nothing and returns 0.
int StreetGrid::AddText(double value, std::string_view text, double x, double y, int kind,
                        bool vertical) {
  if (!Document || (kind != kStreetValueText && kind != kStreetNameText)) return 0;
  const bool is_value = kind == kStreetValueText;
  RotatePoint(&x, &y);
  double angle = vertical ? (IsTextReversed(1, is_value) ? 270 : 90)
                          : (IsTextReversed(0, is_value) ? 180 : 0);
  angle = Normalized(angle + A);
  document::TextStylesForDocument& styles = document::DocumentTextStyles();
  styles.PushTextSetting();
  document::CurrentTextSetting& current = styles.CurrentSetting();
  current.style = WithNumberFormat(Style, settings, is_value);
  current.angle = angle;
  current.alignment = kind;
  // A value text comes with an empty string, so room for at least 64 characters is reserved for
  // the number that will be formatted.
  std::vector<PrimitiveRecord> buffer(geometry::TextRecordCount(std::max<std::size_t>(text.size(), 64)) + 8);
  int n = 0;
  if (is_value) {
    current.style.bytes[sf::kNumericFlags] &= static_cast<std::uint8_t>(~sf::kTextGiven);
    // Lengths are held in drawing units; dividing by u brings back the length as typed.
    n = Document->MakeNumericText(buffer.data(), value / u, "", x, y, 0);
  } else {
    n = Document->MakeText(buffer.data(), text, x, y, 0);
  }
  // Popped before the result is tested, so that a text that gives no records also leaves the
  // previous setting in place.
  styles.PopTextSetting();
  if (n <= 0) return 0;
  PrimitiveRecord* head = buffer.data();
  ApplyGroup(head, NameGroup(), true);
  head->set_ltype(1);
  if (StyleIndex >= 0) Set(head, tf::style, static_cast<std::int8_t>(StyleIndex));
  // LabelR already contains the same factor, so name and balloon grow together. Value texts keep
  // their size.
  if (!is_value && settings.MagnifyFlag == 1) {
    const double m = settings.Magnify;
    Set(head, tf::takasa, Get(head, tf::takasa) * m);
    Set(head, tf::haba, Get(head, tf::haba) * m);
    Set(head, tf::kankaku, Get(head, tf::kankaku) * m);
    Set(head, tf::pitch, Get(head, tf::pitch) * m);
  }
  Records.insert(Records.end(), buffer.begin(), buffer.begin() + n);
  return n;
}

// Balloons and names share one group. In figure style group T goes to the dimension figures, so
// the names use group P instead.
int StreetGrid::NameGroup() const {
  return settings.Mode == kStreetFigureStyle ? kGroupP : kGroupT;
}

bool StreetGrid::Side(int side) const {
  const StreetSettings& s = settings;
  const int sides[4] = {s.Left, s.Right, s.Top, s.Bottom};
  return side >= 0 && side < 4 && sides[side] != 0;
}

// ----- The net

void StreetGrid::BuildGridLines() {
  const std::vector<double> xs = LinePositions(x0, SpansX, settings.XNum);
  const std::vector<double> ys = LinePositions(y0, SpansY, settings.YNum);
  for (double x : xs) AddLine(x, y0 - extY, x, y0 + LY + extY, 4, kGroupL);
  for (double y : ys) AddLine(x0 - extX, y, x0 + LX + extX, y, 4, kGroupL);
  // Type 3 means no names; AddLabels makes the same test, so balloons and names disappear
  // together.
  if (settings.Type == 3) return;
  for (int side = kLeft; side <= kBottom; ++side)
    if (Side(side)) AddBalloonRow(side);
}

void StreetGrid::AddBalloonRow(int side) {
  const bool rows = side == kLeft || side == kRight;
  const std::vector<double> p = rows ? LinePositions(y0, SpansY, settings.YNum)
                                     : LinePositions(x0, SpansX, settings.XNum);
  // AddLabels repeats this formula. Both must change together, or the names leave their balloons.
  const double at = side == kLeft    ? x0 - extX - O
                    : side == kRight ? x0 + LX + extX + O
                    : side == kTop   ? y0 + LY + extY + O
                                     : y0 - extY - O;
  for (double v : p) {
    if (rows) AddCircle(at, v, LabelR, false, NameGroup());
    else AddCircle(v, at, LabelR, false, NameGroup());
  }
}

void StreetGrid::AddLabels() {
  if (settings.Type == 3) return;
  for (int side = kLeft; side <= kBottom; ++side) {
    if (!Side(side)) continue;
    const bool rows = side == kLeft || side == kRight;
    const std::vector<double> p = rows ? LinePositions(y0, SpansY, settings.YNum)
                                       : LinePositions(x0, SpansX, settings.XNum);
    const double at = side == kLeft    ? x0 - extX - O
                      : side == kRight ? x0 + LX + extX + O
                      : side == kTop   ? y0 + LY + extY + O
                                       : y0 - extY - O;
    for (std::size_t i = 0; i < p.size(); ++i) {
      // Top and bottom rows name the vertical lines, hence !rows. Opposite sides repeat the same
      // names, numbered from the low end.
      const std::string name = GridName(settings.Type, !rows, static_cast<int>(i) + 1);
      if (rows) AddText(0, name, at, p[i], kStreetNameText, false);
      else AddText(0, name, p[i], at, kStreetNameText, false);
    }
  }
}

// Gives a line and the text head right after it a common link number. The line must be at
// line_index with its text next; if AddText wrote nothing, the line is the last record, and the
// function returns without using up a number.
void StreetGrid::LinkDimensionText(int line_index) {
  if (line_index < 0 || line_index + 1 >= static_cast<int>(Records.size())) return;
  int link = Document ? Document->GetFreeLinkNumber(LinkCounter) : 0;
  if (link < 0) link = 0;
  Records[line_index].set_linkno(static_cast<std::uint16_t>(link));
  Records[line_index + 1].set_linkno(static_cast<std::uint16_t>(link));
  // These records are still only in Records, so the next search starts past this number to avoid
  // handing it out again.
  LinkCounter = link + 1;
}

// Draws one side's dimensions from (a, b): the single spans on the near line and the total on the
// outer line at c, a y value when along_x is set and an x value otherwise. Spans {3000, 4000}
// repeated twice give a total of 14000, then 3000, 4000, 3000, 4000.
void StreetGrid::AddDimensionRow(double a, double b, double c, bool along_x) {
  const std::vector<double>& spans = along_x ? SpansX : SpansY;
  const int num = along_x ? settings.XNum : settings.YNum;
  if (along_x) {
    // The rise changes sign with a reversed text, so the value stays on its own upper side of the
    // line.
    const double h = IsTextReversed(0, 1) ? -1 : 1;
    // With no distance between the rows the total would lie on top of the single spans, so it is
    // left out.
    if (b != c) {
      const double e = a + LX;
      // The index is taken before AddLine, because LinkDimensionText needs the line's position and
      // not the text's.
      const int at = static_cast<int>(Records.size());
      AddLine(a, c, e, c, 1, kGroupL);
      AddText(LX, "", (a + e) / 2, c + h * RiseD, kStreetValueText, false);
      LinkDimensionText(at);
      // Two short lines join the ends of the total to the row of single spans.
      AddLine(a, c, a, b, 1, kGroupL);
      AddLine(e, c, e, b, 1, kGroupL);
    }
    double x = a;
    for (int k = 0; k < num; ++k)
      for (double span : spans) {
        const double x2 = x + span;
        const int at = static_cast<int>(Records.size());
        AddLine(x, b, x2, b, 1, kGroupL);
        AddText(std::fabs(x2 - x), "", (x + x2) / 2, b + h * RiseD, kStreetValueText, false);
        LinkDimensionText(at);
        x = x2;
      }
    return;
  }
  // Opposite sign to the level case: for text turned by 90 degrees, up is towards smaller x.
  const double h = IsTextReversed(1, 1) ? 1 : -1;
  if (a != c) {
    const int at = static_cast<int>(Records.size());
    AddLine(c, b, c, b + LY, 1, kGroupL);
    AddText(LY, "", c + h * RiseD, b + LY / 2, kStreetValueText, true);
    LinkDimensionText(at);
    AddLine(c, b, a, b, 1, kGroupL);
    AddLine(c, b + LY, a, b + LY, 1, kGroupL);
  }
  double y = b;
  for (int k = 0; k < num; ++k)
    for (double span : spans) {
      const double y2 = y + span;
      const int at = static_cast<int>(Records.size());
      AddLine(a, y, a, y2, 1, kGroupL);
      AddText(std::fabs(y2 - y), "", a + h * RiseD, (y + y2) / 2, kStreetValueText, true);
      LinkDimensionText(at);
      y = y2;
    }
}

void StreetGrid::AddDotRow(double a, double b, double c, bool along_x) {
  // R acts as a diameter here; zero or less means no dots.
  const double r = R / 2;
  if (!(r > 0)) return;
  const bool filled = settings.MPaint == 1;
  const std::vector<double>& spans = along_x ? SpansX : SpansY;
  const int num = along_x ? settings.XNum : settings.YNum;
  // The loop marks only the end of each span, so the start of the row needs its own dot.
  AddCircle(a, b, r, filled, kGroupP);
  double v = along_x ? a : b;
  for (int k = 0; k < num; ++k)
    for (double span : spans) {
      v += span;
      if (along_x) AddCircle(v, b, r, filled, kGroupP);
      else AddCircle(a, v, r, filled, kGroupP);
    }
  // The total line has dots at its two ends, and only when AddDimensionRow draws it, under the
  // same condition.
  if (along_x && b != c) {
    AddCircle(a, c, r, filled, kGroupP);
    AddCircle(a + LX, c, r, filled, kGroupP);
  } else if (!along_x && a != c) {
    AddCircle(c, b, r, filled, kGroupP);
    AddCircle(c, b + LY, r, filled, kGroupP);
  }
}

void StreetGrid::BuildLineStyle() {
  // StyleIndex points to the registered style only during this build; the caller's value is put
  // back at the end. With no side chosen there is no text, so no style is registered.
  const int stored = StyleIndex;
  if (settings.AnySide()) {
    ::TextStyle registered = Style;
    StyleIndex = document::FindOrAddTextStyle(&registered);
  }
  AddLabels();
  LinkCounter = 1;
  if (settings.Left) {
    // The total row at a - D lies between the net and the balloons, whose nearest edge is at least
    // D from a.
    const double a = x0 - extX;
    AddDimensionRow(a, y0, a - D, false);
    AddDotRow(a, y0, a - D, false);
  }
  if (settings.Right) {
    const double a = x0 + LX + extX;
    AddDimensionRow(a, y0, a + D, false);
    AddDotRow(a, y0, a + D, false);
  }
  if (settings.Top) {
    const double b = y0 + LY + extY;
    AddDimensionRow(x0, b, b + D, true);
    AddDotRow(x0, b, b + D, true);
  }
  if (settings.Bottom) {
    const double b = y0 - extY;
    AddDimensionRow(x0, b, b - D, true);
    AddDotRow(x0, b, b - D, true);
  }
  StyleIndex = stored;
}

// Lays out the same rows as AddDimensionRow, each dimension as one figure. The total's extension
// lines start on the row of single spans; for a single span both point pairs coincide.
void StreetGrid::AddDimensionFigureRow(double a, double b, double c, bool along_x) {
  const std::vector<double>& spans = along_x ? SpansX : SpansY;
  const int num = along_x ? settings.XNum : settings.YNum;
  if (along_x) {
    if (b != c) AddDimensionFigure(LX, a, c, a + LX, c, a, b, a + LX, b);
    double x = a;
    for (int k = 0; k < num; ++k)
      for (double span : spans) {
        const double x2 = x + span;
        AddDimensionFigure(std::fabs(x2 - x), x, b, x2, b, x, b, x2, b);
        x = x2;
      }
    return;
  }
  if (a != c) AddDimensionFigure(LY, c, b, c, b + LY, a, b, a, b + LY);
  double y = b;
  for (int k = 0; k < num; ++k)
    for (double span : spans) {
      const double y2 = y + span;
      AddDimensionFigure(std::fabs(y2 - y), a, y, a, y2, a, y, a, y2);
      y = y2;
    }
}

// Appends one dimension figure for length v and, if one results, its package, and returns the
// records added. The first two points are the ends of the dimension line, the last two the starts
// of the extension lines. A dimension of no length or without a document gives 0.
int StreetGrid::AddDimensionFigure(double v, double x1, double y1, double x2, double y2,
                                   double x3, double y3, double x4, double y4) {
  if (!Document || (x1 == x2 && y1 == y2)) return 0;
  document::COrvaneDoc& doc = *Document;
  const StreetSettings& s = settings;
  // No end mark without a positive R; otherwise MPaint_O takes precedence over MWhite_O, and with
  // neither set the style is 1.
  const int w = !(R > 0) ? 0 : s.MPaint_O ? 3 : s.MWhite_O ? 2 : 1;
  const int f = w != 0 ? 1 : 0;
  RotatePoint(&x1, &y1);
  RotatePoint(&x2, &y2);
  RotatePoint(&x3, &y3);
  RotatePoint(&x4, &y4);
  SnapPair(x1, y1, &x2, &y2);
  SnapPair(x3, y3, &x4, &y4);
  int link = doc.GetFreeLinkNumber(LinkCounter);
  if (link < 1) link = 0;
  int id = doc.GetFreeDimensionRefNo(DimIdCounter);
  if (id < 0) id = 0;
  LinkCounter = link;
  DimIdCounter = id;

  // The current attributes and text setting are changed for this figure; the matching pops below
  // run whether or not MakeDimension gives records.
  doc.PushAttributes();
  document::TextStylesForDocument& styles = document::DocumentTextStyles();
  styles.PushTextSetting();
  if (s.AtribT_O == 1) {
    document::CurrentAttributes& current = doc.current_attributes();
    current.layer = static_cast<std::uint16_t>(s.TLayer_O);
    current.color = static_cast<std::uint8_t>(s.TColor_O);
    current.width = static_cast<std::uint8_t>(s.TWidth_O);
    current.ltype = 1;
  }
  document::CurrentTextSetting& current = styles.CurrentSetting();
  current.style = WithNumberFormat(Style, s, true);
  current.angle = 0;
  current.alignment = 0;
  std::string shown;
  text::FormatNumberText(v / u, &shown, &current.style);

  document::DimensionValues d;
  d.dimid = 2;
  d.dimflag = NType == 1 ? 64 : 0;
  d.dimflag2 = 2;
  d.arrowstyle1 = static_cast<std::uint8_t>(w);
  d.arrowdir1 = static_cast<std::uint8_t>(f);
  d.arrowstyle2 = static_cast<std::uint8_t>(w);
  d.arrowdir2 = static_cast<std::uint8_t>(f);
  d.textpos = 51;
  d.link = link;
  d.x1 = x1, d.y1 = y1, d.x2 = x2, d.y2 = y2;
  d.ex1 = x3, d.ey1 = y3, d.ex2 = x4, d.ey2 = y4;
  d.s1arr1 = d.s2arr1 = d.s1arr2 = d.s2arr2 = R;
  d.textgap = RiseD;
  d.rotate = DimDraft ? 0.0 : Normalized(DrafterRotation);
  d.value = v;
  d.text = shown;
  // The value is kept in drawing units; at another length factor the
  // figure shows the typed length as its given text.
  d.has_text = std::fabs(u - 1.0) > 1e-12;

  geometry::RecordBuffer run;
  const int n = document::MakeDimension(doc, d, &run);
  int written = 0;
  if (n > 0) {
    PrimitiveRecord* head = run.data();
    head->set_linkno(static_cast<std::uint16_t>(link));
    Set(head, document::dim::refno, static_cast<std::uint16_t>(id));
    ::TextStyle registered = Style;
    const int style_index = document::FindOrAddTextStyle(&registered);
    for (int i = 1; i < n; ++i) {
      if (!IsText(head[i])) continue;
      Set(&head[i], tf::style, static_cast<std::int8_t>(style_index));
      head[i].set_linkno(static_cast<std::uint16_t>(link));
      if (s.AtribC == 1) {
        document::SetTextRecordAttribute(&head[i], 1, s.CColor);
        document::SetTextRecordAttribute(&head[i], 3, s.CWidth);
      }
      // Only the first text record after the head gets the style, the link and the group C
      // attributes.
      break;
    }
    std::uint8_t flags = Get(head, document::dim::dimflag);
    // Bit 1 follows NoAssociate and bit 32 FreeTextPos; both are set or cleared outright, and the
    // other bits stay as made.
    flags = static_cast<std::uint8_t>(s.NoAssociate == 1 ? (flags | 1) : (flags & ~1));
    flags = static_cast<std::uint8_t>(s.FreeTextPos == 1 ? (flags | 32) : (flags & ~32));
    geometry::RecordBuffer package = document::MakeDimensionPackage(doc, run.data(), n);
    Records.insert(Records.end(), run.data(), run.data() + n);
    written = n;
    if (package.count() > 0) {
      PrimitiveRecord* p = package.data();
      // Figure and package carry the same id, which ties them together.
      Set(p, geometry::fields::package::refno, static_cast<std::uint16_t>(id));
      if (s.AtribC == 1)
        for (int i = 0; i < package.count(); ++i)
          if (IsText(p[i])) {
            document::SetTextRecordAttribute(&p[i], 1, s.CColor);
            document::SetTextRecordAttribute(&p[i], 3, s.CWidth);
          }
      Records.insert(Records.end(), p, p + package.count());
      written += package.count();
    }
    // The flags go on after the package was made from the figure as drawn.
    Set(&Records[Records.size() - written], document::dim::dimflag, flags);
  }
  styles.PopTextSetting();
  doc.PopAttributes();
  // Both counters move on even when no figure was made, so the next searches start one number
  // later.
  LinkCounter += 1;
  DimIdCounter += 1;
  return written;
}

// There is no dot row in this style: the end marks belong to the figures, through their arrow
// style and R.
void StreetGrid::BuildFigureStyle() {
  const int stored = StyleIndex;
  if (settings.AnySide()) {
    ::TextStyle registered = Style;
    StyleIndex = document::FindOrAddTextStyle(&registered);
  }
  AddLabels();
  LinkCounter = 1;
  DimIdCounter = 1;
  if (settings.Left) {
    const double a = x0 - extX;
    AddDimensionFigureRow(a, y0, a - D, false);
  }
  if (settings.Right) {
    const double a = x0 + LX + extX;
    AddDimensionFigureRow(a, y0, a + D, false);
  }
  if (settings.Top) {
    const double b = y0 + LY + extY;
    AddDimensionFigureRow(x0, b, b + D, true);
  }
  if (settings.Bottom) {
    const double b = y0 - extY;
    AddDimensionFigureRow(x0, b, b - D, true);
  }
  StyleIndex = stored;
}

// Has to be the last append, as the marker ends the run of records.
void StreetGrid::Close() { Records.push_back(geometry::EndMarkerRecord()); }

// Rebuilds Records from scratch. With final false it holds only grid lines and balloons; names and
// dimensions need final true. A true result means the end marker is in place. On a non-finite
// length or when memory runs out it returns false with Records empty.
bool StreetGrid::BuildGrid(bool final) {
  try {
    Records.clear();
    ComputeWorkingValues();
    // Spans that each pass may still add up beyond any coordinate.
    for (double v : {LX, LY, t, R, RiseD, D, extX, extY, O, x0, y0})
      if (!std::isfinite(v)) return false;
    BuildGridLines();
    if (final) {
      if (settings.Mode == kStreetFigureStyle) BuildFigureStyle();
      else BuildLineStyle();
    }
    Close();
    return true;
  } catch (const std::bad_alloc&) {
    Records.clear();
    // clear alone keeps the capacity, so the memory is offered back here after the failed
    // allocation.
    Records.shrink_to_fit();
    return false;
  }
}

}  // namespace commands::arch
