// Dimensions and leaders: the effective dimension style of an entity, the
// arrow blocks, and the rebuilding of a DIMENSION from its definition
// points (its anonymous block is not used) and of a LEADER from its points.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "exchange/dwg/reader/dwg_reader.h"
#include "geometry/angles.h"
#include "geometry/intersections.h"
#include "platform/cp932.h"
#include "text/style_record.h"
#include "text/text_services.h"

namespace exchange::dwg {
namespace {

using geometry::PrimitiveRecord;
using geometry::RecordBuffer;
using toolkit::DimStyleRecord;
using toolkit::DimValueKind;
namespace sf = text::style_field;

// The arrows of the arrow blocks every drawing program names alike.
constexpr struct {
  const char* name;
  // The initialisers are the style number, the width as a share of the arrow size, and the length
  // as a share of it. An open arrow of 90 degrees is half as long as the size and as wide as the
  // size, since 2 * 0.5 * tan 45 degrees is 1.
  ArrowShape shape;
} kArrowBlocks[] = {
    {"_ClosedFill", {7, 1.0 / 3, 1}},
    {"_ClosedBlank", {6, 1.0 / 3, 1}},
    {"_Closed", {5, 1.0 / 3, 1}},
    {"_Dot", {3, 1, 1}},
    {"_ArchTick", {11, 1, 1}},
    {"_Oblique", {11, 1, 1}},
    {"_Open", {4, 1.0 / 3, 1}},
    {"_Origin", {1, 1, 1}},
    {"_Origin2", {1, 1, 1}},
    {"_Open90", {4, 1, 0.5}},
    {"_Open30", {4, 0.5358983848622454, 1}},  // 2 tan 15 degrees
    {"_DotSmall", {3, 0.3125, 0.3125}},
    {"_DotBlank", {2, 1, 1}},
    {"_Small", {1, 0.5, 0.5}},
    {"_BoxBlank", {9, 1, 1}},
    {"_BoxFilled", {10, 1, 1}},
    {"_DatumBlank", {6, 1, 1}},
    {"_DatumFilled", {7, 1, 1}},
    {"_Integral", {12, 1, 1}},
    {"_None", {0, 1, 1}},
};

Point2 Sub(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
Point2 Add(Point2 a, Point2 b) { return {a.x + b.x, a.y + b.y}; }
double Length(Point2 a) { return std::hypot(a.x, a.y); }
double AngleOf(Point2 a) { return geometry::CalcAngleDeg(a.x, a.y); }
bool Finite(Point2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The point at `radius` from v in the direction of the angle (degrees).
Point2 Polar(Point2 v, double radius, double degrees) {
  const double a = degrees * geometry::kDegToRad;
  return {v.x + radius * std::cos(a), v.y + radius * std::sin(a)};
}

// The crossing of the line through a along da with the line through b along
// db; false when they are parallel.
bool CrossLines(Point2 a, Point2 da, Point2 b, Point2 db, Point2* at) {
  return geometry::IntersectLineLine(a.x, a.y, a.x + da.x, a.y + da.y, b.x, b.y, b.x + db.x,
                                     b.y + db.y, &at->x, &at->y) != 0;
}

}  // namespace

// Each of the two lines gives two opposite rays from v, and the four rays cut the plane into
// sectors. The arc belongs to the sector that holds p16. Lines at 0 and 60 degrees give rays at 0,
// 60, 180 and 240; a p16 at 100 degrees puts p1 on the ray at 60 and p2 on the ray at 180.
int CalcTwoLineAngularArc(Point2 v, Point2 p16, Point2 p14, Point2 p13, Point2 p15, Point2 p10,
                          Point2* p1, Point2* p2) {
  struct Ray {
    double angle;
    int number;
  } rays[4] = {{AngleOf(Sub(p14, p13)), 0},
               {AngleOf(Sub(p13, p14)), 1},
               {AngleOf(Sub(p15, p10)), 2},
               {AngleOf(Sub(p10, p15)), 3}};
  // The search below takes neighbours in this order as the two sides of a sector, with the last
  // ray wrapping round to the first, so the rays must be sorted by angle first.
  std::stable_sort(std::begin(rays), std::end(rays),
                   [](const Ray& a, const Ray& b) { return a.angle < b.angle; });
  const double radius = Length(Sub(p16, v));
  const double at = AngleOf(Sub(p16, v));
  for (int k = 0; k < 4; ++k) {
    const Ray& start = rays[k];
    const Ray& end = rays[(k + 1) % 4];
    if (!geometry::IsAngleOnArc(start.angle, end.angle, at)) continue;
    *p1 = Polar(v, radius, start.angle);
    *p2 = Polar(v, radius, end.angle);
    return 1;
  }
  // No sector took the point. The outputs are untouched, and ReadDimension gives up the dimension
  // on this 0.
  return 0;
}

// The legs run from v through p3 and p4, and the arc through p10 is cut off on them. p3 and p4 are
// passed by pointer because they may change places, which keeps each of them on the same leg as
// its arc end p1 or p2.
int CalcThreePointAngularArc(Point2 v, Point2 p10, Point2* p3, Point2* p4, Point2* p1,
                             Point2* p2) {
  const Point2 d3 = Sub(*p3, v), d4 = Sub(*p4, v);
  // A leg point that coincides with the vertex gives no direction for an arc end.
  if (Length(d3) == 0 || Length(d4) == 0) return 0;
  const double radius = Length(Sub(p10, v));
  *p1 = Polar(v, radius, AngleOf(d3));
  *p2 = Polar(v, radius, AngleOf(d4));
  // The arc runs from p1 to p2 in the direction of growing angles and must pass p10. With legs at
  // 0 and 90 degrees and p10 at 200, the arc from 0 to 90 misses it; after the swap it runs from
  // 90 round to 0, a sweep of 270.
  if (!geometry::IsAngleOnArc(AngleOf(d3), AngleOf(d4), AngleOf(Sub(p10, v)))) {
    std::swap(*p3, *p4);
    std::swap(*p1, *p2);
  }
  return 1;
}

// The first table entry that matches without regard to case wins. A block with another name takes
// the arrow style from the settings instead of its own drawing.
ArrowShape CDwgReader::ArrowStyleFromBlockName(std::string_view name) const {
  for (const auto& arrow : kArrowBlocks)
    if (platform::EqualsCp932NoCase(name, arrow.name)) return arrow.shape;
  ArrowShape user;
  user.style = settings_.nDimArrowUser;
  // The user's style number brings no proportions with it, so the styles 4 to 7 get the width of
  // one third that the table gives "_Open", "_Closed", "_ClosedBlank" and "_ClosedFill"; the
  // others are as wide as they are long.
  user.width_ratio = user.style >= 4 && user.style <= 7 ? 1.0 / 3 : 1;
  user.length_factor = 1;
  return user;
}

// The fallback is tried when the first handle is null and also when it names no block that can be
// found. ReadDimension passes the header's arrow block here, ReadLeader the style's general one.
ArrowShape CDwgReader::ArrowOfBlock(const Handle& handle, const Handle& fallback) const {
  toolkit::BlockRecord block;
  if ((!toolkit::IsNullHandle(handle) &&
       toolkit::DwgToolkit::ToolkitGetBlockByHandle(Drawing(), handle, &block)) ||
      (!toolkit::IsNullHandle(fallback) &&
       toolkit::DwgToolkit::ToolkitGetBlockByHandle(Drawing(), fallback, &block)))
    return ArrowStyleFromBlockName(block.name);
  // Without a block there is no name to look up, so the result is the default shape and not the
  // arrow of the user's settings.
  return ArrowShape{};
}

// Overrides come as pairs: a 1070 group with the code of the style value, then a group with the
// value itself. The pair 1070/140 and 1040/2.5 sets the real value of code 140 to 2.5. Values
// without a pair keep what the caller put into the style.
int CDwgReader::ApplyDimStyleOverrides(const toolkit::EntityData& d, DimStyleRecord* style) const {
  // The extended data begins at its first application name; the values
  // follow the first control string.
  int i = 0;
  while (i < d.size() && d.at(i).code != 1001) ++i;
  while (i < d.size() && d.at(i).code != 1002) ++i;
  // No extended data, or none with a control string, means no overrides; that is a success and
  // leaves the style as it came.
  if (i >= d.size()) return 1;
  ++i;
  // Both halves of a pair must exist, so a single group left at the end, such as the closing
  // control string, is not read as a key.
  for (; i + 1 < d.size(); i += 2) {
    const toolkit::Group& key = d.at(i);
    const toolkit::Group& value = d.at(i + 1);
    if (key.code != 1070) continue;
    const int code = static_cast<int>(key.integer);
    switch (toolkit::DimStyleValueKind(code)) {
      case DimValueKind::kReal:
        // A value counts only when its group code fits the kind of the style value. A mismatched
        // pair is passed over and the pairs after it are still read.
        if (value.code == 1040) toolkit::SetDimStyleReal(style, code, value.real);
        break;
      case DimValueKind::kInteger:
        if (value.code == 1070) toolkit::SetDimStyleInteger(style, code, value.integer);
        break;
      case DimValueKind::kHandle:
        if (value.code == 1005)
          toolkit::SetDimStyleHandle(style, code, toolkit::HandleFromText(d.TextOf(value)));
        break;
      case DimValueKind::kBlockName: {
        // The override names the arrow block by text while the style holds a handle, so the block
        // has to be found first; if it is not, the style keeps its former arrow.
        Handle block{};
        if (value.code == 1000 && toolkit::FindArrowBlock(Drawing(), d.TextOf(value), &block))
          toolkit::SetDimStyleHandle(style, code, block);
        break;
      }
      case DimValueKind::kText:
        if (value.code == 1000) toolkit::SetDimStyleText(style, code, d.TextOf(value));
        break;
      case DimValueKind::kNone:
        break;
    }
  }
  return 1;
}

// The style is built in three layers: the drawing's header values, then the named style, then the
// entity's own overrides. The style is filled even when the result is false, which says only that
// the name in group 3 was not found. ReadLeader depends on that difference.
bool CDwgReader::DimStyleOfEntity(const toolkit::EntityData& d, DimStyleRecord* style) const {
  toolkit::DwgToolkit::ToolkitGetHeaderDimStyle(Drawing(), style);
  DimStyleRecord named;
  const bool found = toolkit::DwgToolkit::ToolkitGetDimStyleByName(Drawing(), d.Text(3), &named);
  // The named style replaces the header values as a whole. It is read into a separate record so
  // that a failed lookup cannot disturb them.
  if (found) *style = named;
  ApplyDimStyleOverrides(d, style);
  return found;
}

// Gives the number of records added, 0 when the data yields no dimension, and -1 when the creation
// fails. It reads the definition points, computes the line or arc ends P1 and P2, and then places
// the text relative to them. The colour in attrs may be changed on the way, so the caller must not
// count on it afterwards.
int CDwgReader::ReadDimension(const toolkit::EntityRecord& entity, double bx, double by,
                              PrimitiveRecord* attrs, RecordBuffer* out) {
  const toolkit::EntityData d = entity.data();
  const auto point = [&](int code) { return Point2{d.Real(code) - bx, d.Real(code + 10) - by}; };
  // 1-2. The effective style.
  DimStyleRecord style;
  DimStyleOfEntity(d, &style);
  DimStyleRecord header;
  toolkit::DwgToolkit::ToolkitGetHeaderDimStyle(Drawing(), &header);
  // 3. Derived values.
  double lfac = style.dimlfac;
  if (lfac == 0) lfac = 1;
  // A negative length factor holds for paper space alone: -2 multiplies by 2 there and by 1 in
  // model space.
  if (lfac < 0) lfac = entity.header.paper_space ? -lfac : 1;
  const double scale = style.dimscale == 0 ? 1 : style.dimscale;
  const double ext_offset = style.dimexo * scale, ext_beyond = style.dimexe * scale;
  ArrowShape arrow1, arrow2;
  if (style.dimsah) {
    arrow1 = ArrowOfBlock(style.dimblk1, header.dimblk1);
    arrow2 = ArrowOfBlock(style.dimblk2, header.dimblk2);
  } else {
    arrow1 = arrow2 = ArrowOfBlock(style.dimblk, header.dimblk);
  }
  const double arrow_size = style.dimasz * scale;
  if (file_version_index_ == 5 || file_version_index_ == 6) {  // AC1012, AC1014
    // This has to happen before `moved` is worked out below, since a dimtmove other than 0 makes
    // the text count as moved.
    if (style.dimfit == 5) style.dimtmove = 2;
  }
  const int type_flags = static_cast<int>(d.Integer(70));
  // Bit 0x80 of group 70 says that the text stands at a place chosen by the user; the low three
  // bits give the type of the dimension.
  const bool user_position = (type_flags & 0x80) != 0;
  const bool moved = user_position || style.dimtmove != 0;

  // 4. Kind and definition points.
  const Point2 p10 = point(10), p11 = point(11), p13 = point(13), p14 = point(14),
               p15 = point(15), p16 = point(16);
  // One bad coordinate drops the dimension, even in a point that its type does not use.
  for (const Point2& p : {p10, p11, p13, p14, p15, p16})
    if (!Finite(p)) return 0;
  Point2 P1, P2, P3, P4, P5;
  int kind = 0;
  switch (type_flags & 7) {
    case 0:
    case 1: {
      kind = (type_flags & 7) == 0 ? 2 : 1;
      P3 = p13, P4 = p14, P2 = p10;
      // The line from p14 to p10 is the offset of the dimension line, and p13 is moved by the same
      // offset. With p13 (0,0), p14 (10,0) and p10 (10,5), P1 becomes (0,5).
      P1 = Add(p13, Sub(p10, p14));
      if (kind == 2) {
        const double a = d.Real(50) * geometry::kDegToRad;
        if (!std::isfinite(a)) return 0;
        // A rotated dimension measures along its own angle, so both ends are the feet of p13 and
        // p14 on the line through p10. At angle 0 with p13 (0,0), p14 (10,3) and p10 (10,5), the
        // ends are (0,5) and (10,5) and the length is 10; the offset alone would put P1 at (0,2).
        const Point2 along{std::cos(a), std::sin(a)}, across{-std::sin(a), std::cos(a)};
        Point2 at;
        if (CrossLines(p10, along, p13, across, &at)) P1 = at;
        if (CrossLines(p10, along, p14, across, &at)) P2 = at;
      }
      break;
    }
    case 2:
      kind = 3;
      // The vertex is not stored for this type. It is the crossing of the two measured lines, so
      // parallel lines give no dimension.
      if (!CrossLines(p14, Sub(p13, p14), p15, Sub(p10, p15), &P5)) return 0;
      P3 = p14, P4 = p15;
      if (!CalcTwoLineAngularArc(P5, p16, p14, p13, p15, p10, &P1, &P2)) return 0;
      break;
    case 5:
      kind = 3;
      P5 = p15, P3 = p13, P4 = p14;
      // P3 and P4 may come back exchanged, so that the sweep from P1 to P2 computed below is the
      // one that passes p10.
      if (!CalcThreePointAngularArc(P5, p10, &P3, &P4, &P1, &P2)) return 0;
      break;
    case 3:
      kind = 5;
      P1 = p10, P2 = p15;
      break;
    case 4:
      kind = 4;
      P1 = p10, P2 = p15;
      break;
    case 6:
      kind = 7;
      break;
    default:
      return 0;
  }

  // 7. Value and the default place of the text.
  double value = 0;
  Point2 text_at;
  double text_angle = 0;
  switch (kind) {
    case 1:
    case 2:
      text_at = {(P1.x + P2.x) / 2, (P1.y + P2.y) / 2};
      text_angle = AngleOf(Sub(P2, P1));
      value = Length(Sub(P2, P1)) * lfac;
      break;
    case 3: {
      // The difference goes negative when the arc crosses 0 degrees: from 350 to 20 it is -330,
      // which normalises to 30. Angles are not multiplied by the length factor.
      double sweep = AngleOf(Sub(P2, P5)) - AngleOf(Sub(P1, P5));
      value = geometry::NormalizeAngleDeg(&sweep);
      break;
    }
    case 4:
    case 5:
      value = Length(Sub(P2, P1)) * lfac;
      break;
    default:
      break;
  }

  // 8. Text style.
  document::TextStyle text_style;
  const ReaderTextStyle* entry = nullptr;
  toolkit::StyleRecord file_style;
  const bool style_found =
      !toolkit::IsNullHandle(style.dimtxsty) &&
      toolkit::DwgToolkit::ToolkitGetStyleByHandle(Drawing(), style.dimtxsty, &file_style);
  if (style_found) {
    TextStyleOfName(file_style.name, &text_style, &entry);
  } else {
    TextStyleOfName({}, &text_style, &entry);
    // A substitute style must not lend its width factor, so the entry is cleared and the factor
    // below becomes 0.
    entry = nullptr;
  }
  // A fixed height in the text style wins and is taken unscaled; only the dimension style's own
  // height is multiplied by the scale.
  const double height =
      style_found && file_style.height > 0 ? file_style.height : style.dimtxt * scale;
  const double width_factor = entry ? entry->width_factor : 0;
  text::SetStyleDouble(&text_style, sf::kHeight, height);
  text::SetStyleDouble(&text_style, sf::kWidth,
                       settings_.nTextWidth == 0 ? 0 : height * width_factor);
  text::SetStyleDouble(&text_style, sf::kSpacing, 0);
  text::SetStyleDouble(&text_style, sf::kLineSpacing, 0);
  text::SetStyleDouble(&text_style, sf::kSlant, style_found ? file_style.oblique : 0);
  text_style.bytes[sf::kVertical] = 0;
  if (style.dimzin & 8)
    text_style.bytes[sf::kNumericFlags] |= sf::kDropTrailingZeros;
  else
    text_style.bytes[sf::kNumericFlags] &= static_cast<std::uint8_t>(~sf::kDropTrailingZeros);
  // The clamp comes before the narrowing, so a negative count becomes 0 and does not wrap to a
  // large byte.
  text_style.bytes[sf::kDecimalCount] =
      static_cast<std::uint8_t>(std::clamp(kind == 3 ? style.dimadec : style.dimdec, 0, 255));

  // 9. Text alignment and gap.
  double gap = style.dimgap;
  int textpos = 0;
  if (style.dimtad != 0) {
    textpos = 0x30;
  } else if (style.dimtvp == 0) {
    textpos = 0x20;
  } else {
    textpos = 0x30;
    // dimtvp gives the distance from the line to the middle of the text in text heights, while the
    // gap ends at the edge of the text, half a height nearer. Height 2.5 and dimtvp 1 give a gap
    // of 1.25.
    gap = height * style.dimtvp - height * 0.5;
  }
  switch (style.dimjust) {
    case 1:
    case 3: textpos |= 2; break;
    case 2:
    case 4: textpos |= 4; break;
    default: textpos |= 3; break;
  }

  // 10. The text where the file puts it: its angle as the dimension would
  // turn it, or as the file or the style's horizontal switches say.
  const auto computed_angle = [&]() {
    // Only the angle is used; the computed text position is dropped because the text goes to the
    // file's point. Kind 7 has no line or arc to follow and gets 0.
    double tx = 0, ty = 0, angle = 0;
    if (kind == 3)
      document::CalcAngularDimensionGeometry(textpos, 0, P5.x, P5.y, Length(Sub(P1, P5)),
                                             AngleOf(Sub(P1, P5)), AngleOf(Sub(P2, P5)), gap, 0,
                                             &tx, &ty, &angle);
    else if (kind != 7)
      document::CalcDimensionLineGeometry(textpos, 0, P1.x, P1.y, P2.x, P2.y, gap, 0, &tx, &ty,
                                          &angle);
    return angle;
  };
  int alignment = 5;
  const double text_rotation = d.Real(53);
  if (!std::isfinite(text_rotation)) return 0;
  if (user_position || (settings_.bUseDimTextPos && moved)) {
    bool on_line = false;
    double fx = 0, fy = 0;
    // The text counts as lying on the line when its point is less than half a text height away and
    // the foot falls between P1 and P2. This decides which of the two horizontal switches applies.
    if (geometry::CalcPerpendicularFoot(p11.x, p11.y, P1.x, P1.y, P2.x, P2.y, &fx, &fy) &&
        std::hypot(fx - p11.x, fy - p11.y) < height / 2) {
      const double dx = P2.x - P1.x, dy = P2.y - P1.y;
      // Dividing by the larger component keeps a vertical or horizontal line from dividing by
      // zero. For P1 (0,0) and P2 (0,10), a foot at y 4 gives t = 0.4.
      const double t = std::fabs(dx) >= std::fabs(dy) ? (fx - P1.x) / dx : (fy - P1.y) / dy;
      on_line = t >= 0 && t <= 1;
    }
    // A rotation given by the file comes first, then the switch for text inside or outside, and
    // last the angle the dimension itself would give.
    if (text_rotation != 0)
      text_angle = text_rotation;
    else if ((on_line && style.dimtih) || (!on_line && style.dimtoh))
      text_angle = 0;
    else
      text_angle = computed_angle();
    text_at = p11;
    if (style.dimtmove == 0)
      alignment = text_rotation != 0 ? 5 : 1;
    else if (style.dimtmove == 1)
      alignment = text_rotation != 0 ? 5 : (on_line ? 1 : 5);
    else
      alignment = 5;
  } else if (moved) {
    // Moved by the style but not placed by this reader: straight
    // dimensions keep the text at the middle of their line, the others
    // take the file's text point (their text has no place of its own).
    if (kind != 1 && kind != 2) {
      text_at = p11;
      text_angle = computed_angle();
    }
    alignment = document::GetTextAlignFlags(textpos);
  }

  // 11. Flags.
  int flags = moved ? document::dim::kKeepText : 0;
  const std::string_view given = d.Text(1);
  // "<>" in the text stands for the measured value, so only text without it counts as fixed.
  const bool fixed_text = !given.empty() && given.find("<>") == std::string_view::npos;
  if (style.dimsd1) flags |= document::dim::kNoDimensionLine;
  if (style.dimse1) flags |= document::dim::kPointOnly1;
  if (style.dimse2) flags |= document::dim::kPointOnly2;

  // 12. Creation, in the dimension line's colour.
  if (style.dimclrd != entity.header.color && style.dimclrd >= 1 && style.dimclrd <= 255)
    attrs->set_color(static_cast<std::uint8_t>(MappedColor(style.dimclrd)));
  document::DimensionValues v;
  v.dimid = static_cast<std::uint8_t>(kind);
  v.dimflag = static_cast<std::uint8_t>(flags);
  v.arrowstyle1 = static_cast<std::uint8_t>(arrow1.style);
  v.arrowdir1 = 1;
  v.arrowstyle2 = static_cast<std::uint8_t>(arrow2.style);
  v.arrowdir2 = 1;
  v.textpos = static_cast<std::uint8_t>(textpos);
  v.x1 = P1.x, v.y1 = P1.y, v.x2 = P2.x, v.y2 = P2.y;
  v.ex1 = P3.x, v.ey1 = P3.y, v.ex2 = P4.x, v.ey2 = P4.y;
  v.cx = P5.x, v.cy = P5.y;
  v.offset1 = v.offset2 = ext_offset;
  v.extlen1 = v.extlen2 = ext_beyond;
  // The first size is the arrow's width and the second its length. A dimasz of 2.5 at scale 10
  // gives 25, so a "_Closed" arrow is about 8.33 wide and 25 long.
  v.s1arr1 = arrow_size * arrow1.width_ratio;
  v.s2arr1 = arrow_size * arrow1.length_factor;
  v.s1arr2 = arrow_size * arrow2.width_ratio;
  v.s2arr2 = arrow_size * arrow2.length_factor;
  v.textgap = gap;
  v.text_x = text_at.x, v.text_y = text_at.y;
  v.text_angle = text_angle;
  v.alignment = alignment;
  v.value = value;
  if (fixed_text) {
    v.has_text = true;
    v.text = ConvertTextCodes(given, true);
  }
  const int n = WithTextSetting(text_style, text_angle, alignment, attrs,
                                [&] { return document::MakeDimension(*doc_, v, out); });
  if (n <= 0) return -1;
  // The new records are the last n of the buffer, which may hold others before them. Colours
  // outside 1 to 255, such as by-block 0 and by-layer 256, leave the text in the colour it was
  // made with.
  if (style.dimclrt != style.dimclrd && style.dimclrt >= 1 && style.dimclrt <= 255)
    document::SetDimensionTextAttribute(out->data() + out->count() - n, n, 1,
                                        MappedColor(style.dimclrt));
  return n;
}

int CDwgReader::ReadLeader(const toolkit::EntityRecord& entity, double bx, double by,
                           PrimitiveRecord* attrs, RecordBuffer* out) {
  const toolkit::EntityData d = entity.data();
  // 1-2. The arrow and sizes of the leader's style; none without one.
  ArrowShape arrow;
  DimStyleRecord style;
  toolkit::DwgToolkit::ToolkitGetHeaderDimStyle(Drawing(), &style);
  const bool style_found = DimStyleOfEntity(d, &style);
  if (style_found) {
    arrow = ArrowOfBlock(style.dimldrblk, style.dimblk);
  } else {
    // DimStyleOfEntity has filled the style from the header and the overrides even so. Clearing it
    // drops those values too, so the sizes below come from a default record.
    style = DimStyleRecord{};
  }
  // 3. The text's angle by the annotation.
  bool no_text = false;
  double text_angle = 0;
  // A missing group 73 reads as 3, which means no annotation and ends with the no-text flag.
  const int annotation = static_cast<int>(d.Integer(73, 3));
  if (annotation == 0)
    text_angle = geometry::CalcAngleDeg(d.Real(211, 1), d.Real(221));
  else if (annotation != 1 && annotation != 2)
    no_text = true;
  // 4-5. The points.
  document::LeaderValues v;
  for (int k = 0; d.Find(10, k); ++k) {
    const double x = d.Find(10, k)->real - bx;
    // The y of a point is looked up by the same index as its x; a missing one counts as 0 before
    // the base is taken off.
    const double y = d.Find(20, k) ? d.Find(20, k)->real - by : -by;
    if (!std::isfinite(x) || !std::isfinite(y)) return 0;
    v.xs.push_back(x);
    v.ys.push_back(y);
  }
  if (v.xs.size() < 2) return 0;
  const double scale = style.dimscale > 0 ? style.dimscale : 1;
  const double text_x = v.xs.back() + d.Real(213), text_y = v.ys.back() + d.Real(223);
  // 6. A hook line: the last point comes again after the hook.
  if (d.Integer(75) != 0) {
    // The hook is one arrow size long in the direction of 211 and 221. With the last point at
    // (10,0), a size of 2.5 and direction (1,0), the points end in (7.5,0) and (10,0). A zero
    // direction adds no point.
    const double hx = style.dimasz * d.Real(211) * scale, hy = style.dimasz * d.Real(221) * scale;
    if (std::isfinite(hx + hy) && (hx != 0 || hy != 0)) {
      v.xs.push_back(v.xs.back());
      v.ys.push_back(v.ys.back());
      v.xs[v.xs.size() - 2] -= hx;
      v.ys[v.ys.size() - 2] -= hy;
    }
  }
  // 7-13.
  v.leadid = 1;
  v.ledadflag = no_text ? document::lead::kNoText : 0;
  v.arrowstyle1 = static_cast<std::uint8_t>(arrow.style);
  v.frame_w = v.frame_h = 1;
  v.sa1 = style.dimasz * arrow.width_ratio * scale;
  v.sa2 = style.dimasz * arrow.length_factor * scale;
  v.text_x = text_x, v.text_y = text_y;
  v.text_angle = text_angle;
  v.alignment = 8;
  // A NaN or an infinity in one term carries into the sum, so one test covers the five values.
  if (!std::isfinite(v.sa1 + v.sa2 + v.text_x + v.text_y + v.text_angle)) return 0;
  if (style.dimclrd != entity.header.color && style.dimclrd >= 1 && style.dimclrd <= 255)
    attrs->set_color(static_cast<std::uint8_t>(MappedColor(style.dimclrd)));
  // The leader's own text style is plain, of the entity's text height.
  document::TextStyle text_style{};
  text::SetStyleDouble(&text_style, sf::kHeight, d.Real(40));
  return WithTextSetting(text_style, text_angle, 8, attrs,
                         [&] { return document::MakeLeader(*doc_, v, out); });
}

}  // namespace exchange::dwg
