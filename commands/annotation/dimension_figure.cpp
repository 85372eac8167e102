/*
 * Turns the picks, cursor and options held in a ClassicDimension into preview records. BuildFigure
 * clears the buffer and chooses by kind: a single builder works out a FigureGeometry, MakeFigure
 * turns it into dimension values, and AppendFigure has the document make the records and copies
 * them in. The state all of them share is in the ClassicDimension, where TextPlacing decides
 * whether the cursor sets the dimension line or the place of the value. The builders therefore
 * rely on picks, Points and BasePoints stored by earlier steps. ValueTextFits and ChainTextFits
 * measure the finished value text against its segment.
 */
#include "commands/annotation/dimension_figure.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/annotation/annotation_scale.h"
#include "document/dimensions.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/attribute_word.h"
#include "geometry/record_buffer.h"
#include "text/number_format.h"
#include "text/text_services.h"

namespace commands::annotation {
namespace {

namespace circle = geometry::fields::circle;
namespace tf = geometry::fields::text;

constexpr double kPi = 3.14159265358979323846;
constexpr int kStyleUnitByte85 = 85;

// Each axis is compared on its own with 1e-6 included, so the tolerance is a small square, not a
// circle.
bool Coincide(Point a, Point b) {
  return std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6;
}

Point Middle(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

bool IsText(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_TEXT || r.type() == geometry::OBJ_NUMTEXT;
}

// Centre, radius and angles of a circle or arc (a circle from 0 to 360).
struct Round {
  Point c;
  double radius = 0, start = 0, end = 360;
  bool is_circle = true;
};
// The element must be a non-null circle or arc. The angle fields are read for arcs only, so a
// circle keeps the defaults 0 and 360.
Round RoundOf(const PrimitiveRecord* e) {
  Round r;
  r.c = {Get(e, circle::x), Get(e, circle::y)};
  r.radius = Get(e, circle::r);
  r.is_circle = e->type() == geometry::OBJ_CIRCLE;
  if (!r.is_circle) r.start = Get(e, circle::sdeg), r.end = Get(e, circle::edeg);
  return r;
}

// A position outside the buffer is ignored, so callers may pass *pos unchecked.
void EndBuffer(ClassicDimension& d, int pos) {
  if (pos >= 0 && pos < d.PreviewCapacity) d.PreviewRecords[pos] = geometry::EndMarkerRecord();
}

// The numeric-text settings of the value, as the classic builder sets them.
TextStyle ValueStyle(const ClassicDimension& d, bool angle) {
  TextStyle style = d.ValueTextStyle;
  const DimensionSettings& s = d.settings;
  ApplyValueFormat(&style, s.Unit, s.Zero, s.Marume, s.Comma, s.Decimal,
                   angle ? kValueAngle : kValueLength);
  // Cleared after ApplyValueFormat, so the byte is 0 whatever that call wrote there.
  style.bytes[kStyleUnitByte85] = 0;
  return style;
}

}  // namespace

// The axis lock counts only for kinds that reach the default. Kind 2 with Xonly gives 2, while
// kinds 6 and 7 give 1 even when locked.
int GetFigureKindCode(int kind, const DimensionParams& p) {
  switch (kind) {
    case 5:
      return 6;
    case 6:
    case 7:
      return 1;
    case 8:
      return 4;
    case 9:
      return 5;
    case 10:
    case 11:
    case 12:
      return 3;
    default:
      return (p.Xonly || p.Yonly) ? 2 : 1;
  }
}

// The setting is an index into kStyles; a value outside 0 to 11 gives no mark. Setting 3 with
// size1 2.5 gives style 1 and both sizes 2.5.
FigureEndMarks GetFigureEndMarks(int type2_o, double size1, double size2) {
  static constexpr int kStyles[12] = {5, 6, 7, 1, 2, 3, 8, 9, 10, 4, 11, 12};
  FigureEndMarks m;
  if (type2_o < 0 || type2_o > 11) return m;
  // These four settings need both sizes above 0; the others need only size1 and use it twice.
  // Setting 9 with size2 0 thus has no mark. The negated comparisons also turn away a size that is
  // not a number.
  const bool two_sizes = type2_o == 0 || type2_o == 1 || type2_o == 2 || type2_o == 9;
  if (two_sizes ? !(size1 > 0 && size2 > 0) : !(size1 > 0)) return m;
  m.style = kStyles[type2_o];
  m.present = 1;
  m.size1 = size1;
  m.size2 = two_sizes ? size2 : size1;
  return m;
}

DimensionParts FindDimensionParts(const PrimitiveRecord* dim, int available) {
  DimensionParts parts;
  if (!dim || available < 1 || dim->type() != geometry::OBJ_DIM) return parts;
  // The smaller count keeps the walk inside the caller's records even when the header claims more.
  // A count of 0 or 1 leaves every offset at -1.
  const int n = std::min<int>(dim->nrec(), available);
  for (int i = 1; i < n; ++i) {
    const int t = dim[i].type();
    if (t == geometry::OBJ_TEXT || t == geometry::OBJ_NUMTEXT) {
      parts.text = i;
      break;
    }
    // The first extension line fills extl1 and a later one extl2, because the conditional picks
    // which field is assigned.
    if (t == geometry::OBJ2_DIML) parts.diml = i;
    else if (t == geometry::OBJ2_DIMA) parts.dima = i;
    else if (t == geometry::OBJ2_EXTL) (parts.extl1 < 0 ? parts.extl1 : parts.extl2) = i;
  }
  return parts;
}

// Walks element by element rather than record by record, so the inner records of a preceding
// element are not taken for headers.
int FigureInPreview(const ClassicDimension& d) {
  for (int i = 0; i < d.PreviewCapacity;) {
    const PrimitiveRecord& r = d.PreviewRecords[i];
    if (r.type() == geometry::EMARK) break;
    if (r.type() == geometry::OBJ_DIM) return i;
    const int n = r.nrec();
    // A record count of 0 must still advance by one, or the loop would never end. System records
    // also count as single ones.
    i += n == 0 || r.type() >= geometry::kFirstSystemType ? 1 : n;
  }
  return -1;
}

// For kinds 5, 10, 11 and 12 the answer comes from d.Spots, which the arc and angle builders must
// refill first. Other kinds need chain points i and i + 1; without them the code is 51, the same
// default as in FigureGeometry.
int GetFigureTextPositionCode(const ClassicDimension& d, int i, Point x) {
  const int k = d.params.Kind;
  if (k == 5 || k == 10 || k == 11 || k == 12) return SectorPositionCode(NearestSpot(d.Spots, x));
  if (i < 0 || i + 1 >= static_cast<int>(d.Points.size())) return 51;
  const Point a = d.Points[i], b = d.Points[i + 1];
  return SectorPositionCode(TextSector(Middle(a, b), CalcTextAngle(d.params, a, b), x));
}

// The document's current attributes and text setting are changed only for the time of the build.
// Nothing reaches the preview buffer until both the dimension and its package exist, so a return
// of 0 leaves the buffer as it was.
int AppendFigure(ClassicDimension& d, int pos, const document::DimensionValues& values,
                 int final) {
  if (!d.doc || pos < 0) return 0;
  document::COrvaneDoc& doc = *d.doc;
  const DimensionSettings& s = d.settings;
  // A search that finds no free number leaves 0, which stands for no number and is not raised at
  // the end.
  if (final) {
    const int link = doc.GetFreeLinkNumber(d.NextLinkNumber);
    d.NextLinkNumber = link < 1 ? 0 : link;
    const int ref = doc.GetFreeDimensionRefNo(d.NextRefNo);
    d.NextRefNo = ref < 1 ? 0 : (ref & 0xFFFF);
  }
  // From here to the two pops there must be no early return, or the changed settings would stay
  // current in the document.
  doc.PushAttributes();
  document::TextStylesForDocument& styles = document::DocumentTextStyles();
  styles.PushTextSetting();
  document::CurrentAttributes& current = doc.current_attributes();
  // Only values above 0 replace the current attribute. The layer keeps its low 12 bits.
  if (s.AtribL_O) {
    if (s.LLayer_O > 0) current.layer = static_cast<std::uint16_t>(s.LLayer_O & 0x0FFF);
    if (s.LColor_O > 0) current.color = static_cast<std::uint8_t>(s.LColor_O);
    if (s.LLtype_O > 0) current.ltype = static_cast<std::uint8_t>(s.LLtype_O);
    if (s.LWidth_O > 0) current.width = static_cast<std::uint8_t>(s.LWidth_O);
  }
  if (s.Group && d.GroupNumber >= 0) current.group = static_cast<std::uint16_t>(d.GroupNumber);

  document::DimensionValues v = values;
  const bool angle = v.dimid == 3;
  // Lengths are shown in writing scale, angles as they are. With a factor of 2, a measured 100
  // becomes 50.
  if (!angle) v.value /= WritingScaleFactor(doc);
  TextStyle style = ValueStyle(d, angle);
  document::CurrentTextSetting& setting = styles.CurrentSetting();
  setting.style = style;
  setting.angle = 0;
  setting.alignment = 0;
  std::string shown;
  text::FormatNumberText(v.value, &shown, &style);
  v.has_text = true;
  v.text = shown;
  v.rotate = d.params.dim_draft == 0 ? NormalizedNoFull(d.params.drafter_angle) : 0.0;
  v.link = d.NextLinkNumber < 1 ? 0 : d.NextLinkNumber;

  int written = 0;
  geometry::RecordBuffer run;
  const int n = document::MakeDimension(doc, v, &run);
  if (n > 0) {
    PrimitiveRecord* head = run.data();
    head->set_linkno(static_cast<std::uint16_t>(d.NextLinkNumber));
    Set(head, document::dim::refno, static_cast<std::uint16_t>(d.NextRefNo));
    const DimensionParts parts = FindDimensionParts(head, n);
    if (parts.text > 0) {
      PrimitiveRecord* text = head + parts.text;
      // Only a final build looks up or adds the style in the document's list; rubber-band builds
      // would otherwise add entries for figures that are never committed.
      if (final) {
        TextStyle registered = d.ValueTextStyle;
        Set(text, tf::style, static_cast<std::int8_t>(document::FindOrAddTextStyle(&registered)));
      }
      text->set_linkno(static_cast<std::uint16_t>(d.NextLinkNumber));
      if (s.AtribC) {
        text->set_color(static_cast<std::uint8_t>(s.CColor));
        text->set_width(static_cast<std::uint8_t>(s.CWidth));
      }
    }
    // Made after the link number and text attributes are set, so the package is built from the
    // finished dimension.
    geometry::RecordBuffer package = document::MakeDimensionPackage(doc, head, n);
    // The strict comparison below keeps one record free for the end marker: at pos 0, with n 6 and
    // m 10, the capacity must be at least 17.
    const int m = package.empty() ? 0 : package[0].nrec();
    // A figure is never kept without its package.
    if (m > 0 && pos + n + m < d.PreviewCapacity) {
      Set(&package[0], geometry::fields::package::refno,
          static_cast<std::uint16_t>(d.NextRefNo));
      if (s.AtribC) {
        // Record 0 is the package header, so the search for value texts starts behind it.
        for (int i = 1; i < m; ++i) {
          if (package[i].type() != geometry::OBJ_NUMTEXT) continue;
          package[i].set_color(static_cast<std::uint8_t>(s.CColor));
          package[i].set_width(static_cast<std::uint8_t>(s.CWidth));
        }
      }
      std::copy(head, head + n, d.PreviewRecords.begin() + pos);
      std::copy(package.data(), package.data() + m, d.PreviewRecords.begin() + pos + n);
      written = n + m;
    }
  }
  // Popped in the reverse order of the pushes, also when nothing was written.
  styles.PopTextSetting();
  doc.PopAttributes();
  // Numbers move on only when a figure was written, so a failed build uses none up.
  if (final && written > 0) {
    if (d.NextLinkNumber > 0) ++d.NextLinkNumber;
    if (d.NextRefNo > 0) ++d.NextRefNo;
  }
  return written;
}

void MakeFigure(ClassicDimension& d, int* pos, const FigureGeometry& g, int keep, int final) {
  // Ends the buffer at the start position, so each early return below leaves a readable buffer
  // without a new figure.
  EndBuffer(d, *pos);
  const int code = GetFigureKindCode(d.params.Kind, d.params);
  // On a full circle both ends of an angle or arc-length figure fall on one point, so these kinds
  // are tested against the centre instead. For the rest, equal ends mean a line without length.
  if (code == 3 || code == 6) {
    if (Coincide(g.e1, g.centre)) return;
  } else if (g.e1.x == g.e2.x && g.e1.y == g.e2.y) {
    return;
  }
  document::DimensionValues v;
  v.dimid = static_cast<std::uint8_t>(code);
  int flags = 0;
  if (d.params.NType == 1) flags |= document::dim::kWideUpright;
  if (!keep) flags |= document::dim::kNoText;
  if (g.first_out) flags |= document::dim::kPointOnly1;
  if (g.second_out) flags |= document::dim::kPointOnly2;
  v.dimflag = static_cast<std::uint8_t>(flags);
  v.dimflag2 = 2;
  const FigureEndMarks marks = GetFigureEndMarks(d.settings.Type2_O, d.DrawSize1, d.DrawSize2);
  v.arrowstyle1 = v.arrowstyle2 = static_cast<std::uint8_t>(marks.style);
  v.arrowdir1 = v.arrowdir2 = static_cast<std::uint8_t>(marks.present);
  v.s1arr1 = v.s1arr2 = marks.size1;
  v.s2arr1 = v.s2arr2 = marks.size2;
  v.textpos = static_cast<std::uint8_t>(g.text_code);
  v.x1 = g.e1.x, v.y1 = g.e1.y, v.x2 = g.e2.x, v.y2 = g.e2.y;
  v.ex1 = g.p1.x, v.ey1 = g.p1.y, v.ex2 = g.p2.x, v.ey2 = g.p2.y;
  v.cx = g.centre.x, v.cy = g.centre.y;
  // A gap longer than its extension line would turn the line round.
  v.offset1 = g.gap1 > Distance(g.p1, g.e1) + 1e-6 ? 0.0 : g.gap1;
  v.offset2 = g.gap2 > Distance(g.p2, g.e2) + 1e-6 ? 0.0 : g.gap2;
  v.textgap = d.params.DrawRise;
  v.value = g.value;
  const int n = AppendFigure(d, *pos, v, final);
  if (n <= 0) return;
  // The options for association and free text are written over the flags the document filled in.
  // This must come before *pos moves on, as the header is still found there.
  if (final) {
    PrimitiveRecord* head = &d.PreviewRecords[*pos];
    int f = Get(head, document::dim::dimflag);
    f = d.settings.NoAssociate ? (f | 0x01) : (f & ~0x01);
    f = d.settings.FreeTextPos ? (f | document::dim::kKeepText) : (f & ~document::dim::kKeepText);
    Set(head, document::dim::dimflag, static_cast<std::uint8_t>(f));
  }
  *pos += n;
  EndBuffer(d, *pos);
}

// The side and q place the dimension line; x matters only for the text position while the value is
// being placed.
void BuildLinearFigure(ClassicDimension& d, int* pos, int side, Point q, Point x, int keep,
                       int final) {
  const DimensionParams& p = d.params;
  const Point p1 = d.Pick1, p2 = d.Pick2;
  const LinearLines l = CalcLinearLines(p, p1, p2, q, side);
  FigureGeometry g;
  g.e1 = l.e1;
  g.e2 = l.e2;
  g.p1 = p1;
  g.p2 = p2;
  const double d1 = Distance(l.e1, p1), d2 = Distance(l.e2, p2);
  // A fixed gap wins over a fixed extension length. With only the length fixed, the gap is what
  // remains: a distance of 20 and DrawLength1 8 give 12. With neither, the gap stays 0.
  if (p.LFlag3) {
    g.gap1 = g.gap2 = p.DrawLength3;
  } else if (p.LFlag1) {
    g.gap1 = d1 - p.DrawLength1;
    g.gap2 = d2 - p.DrawLength1;
  }
  // Measured along the dimension line, not between the picks, which may lie further apart.
  g.value = Distance(l.e1, l.e2);
  g.text_code = d.TextPlacing ? GetFigureTextPositionCode(d, 0, x) : 51;
  MakeFigure(d, pos, g, keep, final);
}

// The definition points equal the line's ends, so the extension lines have no length. BuildFigure
// must have set Pick1 to the centre, or for kind 9 to the opposite point.
void BuildRadialFigure(ClassicDimension& d, int* pos, Point x, int keep, int final) {
  FigureGeometry g;
  g.value = Distance(d.Pick1, d.Pick2);
  g.e1 = g.p1 = d.Pick1;
  g.e2 = g.p2 = d.Pick2;
  g.text_code = d.TextPlacing ? GetFigureTextPositionCode(d, 0, x) : 51;
  MakeFigure(d, pos, g, keep, final);
}

void BuildArcFigure(ClassicDimension& d, int* pos, int side, Point q, Point x, int keep,
                    int final) {
  const PrimitiveRecord* e = d.PickedElement();
  if (!e || (e->type() != geometry::OBJ_CIRCLE && e->type() != geometry::OBJ_ARC)) return;
  const DimensionParams& p = d.params;
  const Round r = RoundOf(e);
  const bool fixed = p.LFlag1 && p.LFlag3;
  // The distance between element and dimension arc, always taken as positive. With radius 100 and
  // q at 130 from the centre it is 30, giving a dimension radius of 130 on side 2.
  const double t = fixed ? p.DrawLength3 + p.DrawLength1 : std::fabs(Distance(q, r.c) - r.radius);
  const double radius = side == 2 ? r.radius + t : r.radius - t;
  const ElementPoints ends = GetElementPoints(e);
  // The ends of the dimension arc on the rays through the element's ends.
  const double g1 = side == 2 ? r.start : r.start + 180, g2 = side == 2 ? r.end : r.end + 180;
  FigureGeometry g;
  // Inside the element the ray is turned by 180 degrees, so a positive t leads towards the centre.
  g.e1 = Add(ends.start, Dir(g1), t);
  g.e2 = Add(ends.end, Dir(g2), t);
  g.p1 = ends.start;
  g.p2 = ends.end;
  g.centre = r.c;
  const double sweep = ArcSweep(r.start, r.end);
  // The length uses the element's own radius, not that of the dimension arc. A 90 degree arc of
  // radius 100 gives about 157.08; kind 12 gives 90.
  g.value = p.Kind == 12 ? sweep : sweep * r.radius * kPi / 180;
  if (p.LFlag3) g.gap1 = g.gap2 = p.DrawLength3;
  else if (p.LFlag1) g.gap1 = g.gap2 = t - p.DrawLength1;
  if (d.TextPlacing) {
    // The spots must be renewed before the position code is asked for, since that picks the
    // nearest of them.
    d.Spots = CalcTextSpots(r.c, radius, r.start, r.end,
                            d.Points.size() >= 2 ? CalcTextAngle(p, d.Points[0], d.Points[1])
                                                 : 0.0);
    g.text_code = GetFigureTextPositionCode(d, 0, x);
  }
  MakeFigure(d, pos, g, keep, final);
}

void BuildAngleFigure(ClassicDimension& d, int* pos, double radius, double a1, double a2,
                      Point x, int keep, int final) {
  FigureGeometry g;
  g.centre = d.Pick1;
  g.e1 = g.p1 = Add(d.Pick1, Dir(a1), radius);
  g.e2 = g.p2 = Add(d.Pick1, Dir(a2), radius);
  a1 = NormalizedNoFull(a1);
  a2 = NormalizedNoFull(a2);
  // Lifts the end past the start so the difference is the counter-clockwise sweep: 350 and 20
  // become 350 and 380, a value of 30. Equal angles count as a full turn of 360.
  if (a2 < a1) a2 += 360;
  g.value = a2 - a1;
  if (g.value < 1e-6) g.value = 360;
  if (d.TextPlacing) {
    d.Spots = CalcTextSpots(d.Pick1, radius, a1, a2,
                            d.Points.size() >= 2 ? CalcTextAngle(d.params, d.Points[0], d.Points[1])
                                                 : 0.0);
    g.text_code = GetFigureTextPositionCode(d, 0, x);
  }
  MakeFigure(d, pos, g, keep, final);
}

// PointCount is the segment's index here, and both point arrays must reach index i + 1; otherwise
// nothing is built.
void BuildChainFigure(ClassicDimension& d, int* pos, Point x, int keep, int final) {
  const DimensionParams& p = d.params;
  const int i = d.PointCount;
  if (i < 0 || i + 1 >= static_cast<int>(d.Points.size()) ||
      i + 1 >= static_cast<int>(d.BasePoints.size()))
    return;
  const Point a = d.Points[i], b = d.Points[i + 1];
  const Point d1 = d.BasePoints[i], d2 = d.BasePoints[i + 1];
  FigureGeometry g;
  g.e1 = a;
  g.e2 = b;
  if (p.Kind == 0 || p.Kind == 1) {
    g.p1 = d1;
    g.p2 = d2;
    if (p.ExtensionMode) {
      double l1 = Distance(d1, a), l2 = Distance(d2, b);
      if (p.LFlag1 && p.LFlag3) l1 = l2 = p.DrawLength3 + p.DrawLength1;
      if (p.LFlag3) {
        g.gap1 = g.gap2 = p.DrawLength3;
      } else if (p.LFlag1) {
        // With a second line, segments from 2 on start their extension lines DrawLength2 further
        // out. A distance of 30 with DrawLength1 10 and DrawLength2 8 leaves a gap of 28.
        const double extra = d.HasSecondLine && p.LFlag2 && i > 1 ? p.DrawLength2 : 0.0;
        g.gap1 = l1 - p.DrawLength1 + extra;
        g.gap2 = l2 - p.DrawLength1 + extra;
      }
    }
    if (i > 1) {
      // Neighbours share an extension line, which the next segment draws as its first. With
      // ChainTextCount 5, segments 2 and 3 leave out their second and segment 4 keeps it.
      if (i < d.ChainTextCount - 1) g.second_out = true;
      if (d.HasSecondLine) {
        const Point b0 = d.BasePoints[0], b1 = d.BasePoints[1];
        // Segment 0 already draws the extension lines at its two base points, so the chain does
        // not draw them again.
        if (Coincide(d1, b0) || Coincide(d1, b1)) g.first_out = true;
        if (Coincide(d2, b0) || Coincide(d2, b1)) g.second_out = true;
      }
    }
  } else {
    g.p1 = a;
    g.p2 = b;
  }
  g.value = Distance(a, b);
  g.text_code = d.TextPlacing ? GetFigureTextPositionCode(d, i, x) : 51;
  MakeFigure(d, pos, g, keep, final);
}

int BuildFigure(ClassicDimension& d, Point x, int keep, int final) {
  if (!d.doc || d.PreviewCapacity < 2 || d.params.Kind < 0 || d.params.Kind > 12) return 0;
  int pos = 0;
  d.PreviewRecords[0] = geometry::EndMarkerRecord();
  const bool placing = d.TextPlacing != 0;
  const Point zero{};
  switch (d.params.Kind) {
    case 0:
    case 1:
      if (placing) {
        BuildChainFigure(d, &pos, x, keep, final);
      } else {
        d.AddLineRecord(&pos, d.Pick1, d.Pick2, 0, 0, 0, 0, 0);
        d.BuildLinearLines(&pos, d.Pick1, d.Pick2, x);
        // Both ends of the first line go to the origin, but the record keeps its place, because
        // the steps read the dimension lines at indices 1 and 2.
        if (final && pos > 0) {
          PrimitiveRecord* first = d.PreviewRecords.data();
          for (int off : {16, 24, 32, 40}) first->Set<double>(off, 0.0);
        }
      }
      break;
    case 2: {
      // While the value is placed, the cursor moves only the text and the line stays at the stored
      // Pick3.
      const Point q = placing ? d.Pick3 : x;
      if (!placing) d.AddLine(&pos, d.Pick1, d.Pick2);
      BuildLinearFigure(d, &pos, GetSideOfLine(d.Pick1, d.Pick2, q), q, x, keep, final);
      break;
    }
    case 3:
      if (placing) {
        BuildChainFigure(d, &pos, x, keep, final);
      } else {
        // A line without length fills record 0, so the stacked lines land at indices 1 and 2 as
        // for kinds 0 and 1.
        d.AddLineRecord(&pos, zero, zero, 0, 0, 0, 0, 0);
        const StackedLines s =
            CalcStackedLines(d.params, d.Pick1, d.Pick2, x, GetSideOfLine(d.Pick1, d.Pick2, x));
        d.AddLine(&pos, s.g1, s.g2);
        if (s.has_second) {
          d.AddLine(&pos, s.h1, s.h2);
          d.HasSecondLine = 1;
        }
      }
      break;
    case 4:
      if (placing) BuildChainFigure(d, &pos, x, keep, final);
      break;
    case 5:
    case 12: {
      const PrimitiveRecord* e = d.PickedElement();
      if (!e || (e->type() != geometry::OBJ_CIRCLE && e->type() != geometry::OBJ_ARC)) break;
      const Point q = placing ? d.Pick2 : x;
      const Round r = RoundOf(e);
      int side = GetSideOfCircle(r.c, r.radius, q);
      // Fixed lengths that reach the centre leave no room inside: a radius of 10 with 4 + 8 forces
      // the dimension arc outside.
      if (d.params.LFlag1 && d.params.LFlag3 &&
          !(r.radius - (d.params.DrawLength3 + d.params.DrawLength1) > 0))
        side = 2;
      BuildArcFigure(d, &pos, side, q, x, keep, final);
      break;
    }
    case 6:
    case 7: {
      const PrimitiveRecord* e = d.PickedElement();
      if (e) {
        const Point c{Get(e, circle::x), Get(e, circle::y)};
        // Kind 7 measures the diameter, so Pick1 is Pick2 mirrored at the centre: centre (0,0) and
        // Pick2 (5,0) give (-5,0).
        d.Pick1 = d.params.Kind == 7 ? Point{2 * c.x - d.Pick2.x, 2 * c.y - d.Pick2.y} : c;
      }
      const Point q = placing ? d.Pick3 : x;
      d.AddLine(&pos, d.Pick1, d.Pick2);
      BuildLinearFigure(d, &pos, GetSideOfLine(d.Pick1, d.Pick2, q), q, x, keep, final);
      break;
    }
    case 8:
    case 9: {
      const PrimitiveRecord* e = d.PickedElement();
      if (!e) break;
      if (!placing) d.Pick2 = SnapToElement(d.params, e, x);
      const Point c{Get(e, circle::x), Get(e, circle::y)};
      d.Pick1 = d.params.Kind == 9 ? Point{2 * c.x - d.Pick2.x, 2 * c.y - d.Pick2.y} : c;
      BuildRadialFigure(d, &pos, x, keep, final);
      break;
    }
    case 10: {
      const Point t = placing ? d.Pick3 : x;
      double g = 0, h = 0;
      TrackAngleSweep(&d.Sweep, d.Pick1, d.Pick2, t, &g, &h);
      // BuildAngleFigure reads its angles counter-clockwise, so a clockwise sweep is handed over
      // reversed.
      if (!d.Sweep.SweepCounterClockwise) std::swap(g, h);
      BuildAngleFigure(d, &pos, Distance(d.Pick2, d.Pick1), g, h, x, keep, final);
      break;
    }
    case 11: {
      const Point t = placing ? d.Pick3 : x;
      const double a = AngleOfNoFull({t.x - d.Pick1.x, t.y - d.Pick1.y});
      // The swap turns to the arc that holds the cursor and stays in the engine for the next move.
      // From 30 to 120 with the cursor at 200, it becomes 120 to 30, a value of 270.
      if (!geometry::IsAngleOnArc(d.LineAngle1, d.LineAngle2, a))
        std::swap(d.LineAngle1, d.LineAngle2);
      BuildAngleFigure(d, &pos, Distance(t, d.Pick1), d.LineAngle1, d.LineAngle2, x, keep, final);
      break;
    }
    default:
      break;
  }
  return pos;
}

int ValueTextFits(ClassicDimension& d, int i, const PrimitiveRecord* text, int count) {
  if (i < 0 || i + 1 >= static_cast<int>(d.Points.size())) return 0;
  const Point a = d.Points[i], b = d.Points[i + 1];
  // The anchor moves even when there is no text to measure, so a result of 0 still leaves a usable
  // last point.
  d.TextAnchor = Middle(a, b);
  if (d.host) d.host->SetLastPoint(d.TextAnchor);
  if (!text || !IsText(*text) || !d.host) return 0;
  double xs[5] = {}, ys[5] = {};
  d.host->TextOutline(text, count, xs, ys);
  // The text's length along its base line.
  return std::hypot(xs[2] - xs[1], ys[2] - ys[1]) <= Distance(a, b) ? 1 : 0;
}

int ChainTextFits(ClassicDimension& d, Point x) {
  if (d.PreviewCapacity < 2) return 0;
  int pos = 0;
  d.PreviewRecords[0] = geometry::EndMarkerRecord();
  // Built as a final figure because the caller commits this same buffer when the text fits.
  BuildChainFigure(d, &pos, x, 1, 1);
  if (pos <= 0 || d.PreviewRecords[0].type() != geometry::OBJ_DIM) return 0;
  const PrimitiveRecord* head = d.PreviewRecords.data();
  const DimensionParts parts = FindDimensionParts(head, pos);
  if (parts.text < 0) return 0;
  return ValueTextFits(d, d.PointCount, head + parts.text, head->nrec() - parts.text);
}

}  // namespace commands::annotation
