/*
 * Turns the live records of a drawing into the header tables and the line, arc, text and point
 * lists of a JwcFile. The constructor fixes the transform from drawing to JWC coordinates and
 * groups the text sizes into types, so the settings, slots and layer names can still be edited
 * before Fill. Fill writes the header, walks the records once to count and once to append, and
 * then checks the result against the format's limits. A text finds its type by having its size
 * computed again, so after a change to a setting that SizeOf or FindSize reads, BuildTextTypes has
 * to run before Fill.
 */
#include "exchange/jwc/jwc_export.h"

#include <algorithm>
#include <cmath>

#include "document/document_view.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/record_walk.h"
#include "geometry/text_frame.h"
#include "platform/cp932.h"
#include "text/string_utils.h"
#include "text/text_layout.h"
#include "text/text_string.h"

namespace exchange::jwc {
namespace {

namespace gf = geometry::fields;
using geometry::Get;
using geometry::PrimitiveRecord;

// Clamps instead of wrapping: 300 becomes 255, where a bare cast would give 44.
std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// Degrees in fixed point with 16 fraction bits: 45.5 becomes 2981888. AddArc can pass angles moved
// back by a quarter turn, so they are normalised first; converting a negative double to an
// unsigned integer is undefined.
std::uint32_t StoredAngle(double degrees) {
  geometry::NormalizeAngleDeg(&degrees);
  return static_cast<std::uint32_t>(degrees * 65536);
}

// Steps by whole characters, because the second byte of a CP932 pair can have the value of an
// ordinary ASCII character.
bool HasDoubleByte(std::string_view s) {
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t n = platform::Cp932CharLength(s, pos);
    if (n == 2) return true;
    // At least one byte is passed even if the length comes back as 0, so the loop ends.
    pos += std::max<std::size_t>(n, 1);
  }
  return false;
}

// Selection sort, largest key first; of equal keys the first met stays.
template <typename Key>
void SortDescending(std::vector<JwcTextSize>* sizes, std::size_t from, Key key) {
  // Entries before `from` are neither compared nor moved; BuildTextTypes relies on this to leave
  // its kept sizes in place.
  for (std::size_t i = from; i < sizes->size(); ++i) {
    std::size_t best = i;
    for (std::size_t j = i + 1; j < sizes->size(); ++j)
      if (key((*sizes)[j]) > key((*sizes)[best])) best = j;
    // The displaced entry goes to where the largest stood, so equal keys can change order: sizes
    // A, B, C with counts 1, 1, 2 come out as C, B, A.
    if (best != i) std::swap((*sizes)[i], (*sizes)[best]);
  }
}

// Left without a square root since the results are only compared with each other. The pen has no
// part in it: 30 x 30 and 35 x 30 with equal spacing are 25 apart, whatever their pens.
double SquaredDistance(const JwcTextSize& a, const JwcTextSize& b) {
  const double dw = a.width - b.width, dh = a.height - b.height, ds = a.spacing - b.spacing;
  return dw * dw + dh * dh + ds * ds;
}

// A pen of 0 passes through here unchanged; Fill replaces it when it copies the slots into the
// file.
JwcTextType SlotOf(const JwcTextSize& size) {
  return {static_cast<std::uint16_t>(std::clamp(size.pen, 0, 65535)), size.width, size.height,
          size.spacing};
}

// Visits the live primitives of the drawing that the export writes: the walk
// enters packages (stepping over their head only, so that their members
// are met as ordinary primitives) and skips whatever is not live whole.
template <typename Visit>
void ForEachExported(const document::COrvaneDoc& doc, Visit visit) {
  const PrimitiveRecord* records = doc.records();
  const int used = doc.used_count();
  for (int i = 0; i < used;) {
    const PrimitiveRecord& r = records[i];
    if (r.type() == geometry::EMARK) break;
    const int step = geometry::RecordStep(r);
    if (geometry::IsLive(r) && r.type() == geometry::OBJ_PACKAGE) {
      ++i;
      continue;
    }
    // The count is cut at the end of the used records, so a visitor given a record that claims
    // more does not read past them.
    if (geometry::IsLive(r)) visit(r, std::min(step, used - i));
    i += step;
  }
}

}  // namespace

// Sizes are landscape, in millimetres. Indexes seven apart share a paper in the first three cases
// (1 and 8, 3 and 10, 4 and 11); an index not listed, such as 2 or 9, gets code 1.
JwcExportPaper JwcPaperOfDrawing(int index) {
  switch (index) {
    case 1: case 8: return {0, 1189, 841};
    case 3: case 10: return {2, 594, 420};
    case 4: case 11: return {3, 420, 297};
    case 5: case 6: case 7: case 12: case 13: case 14: case 15: case 16: return {4, 297, 210};
    default: return {1, 841, 594};
  }
}

JwcExporter::JwcExporter(const document::COrvaneDoc& doc, const JwcWriteSettings& settings)
    : doc_(doc), s_(settings) {
  const document::PageSettings& page = doc.page_settings();
  // A zero, negative, infinite or NaN scale counts as 1, because the scale is a divisor here and
  // in SizeOf.
  scale_ = page.drawing_scale > 0 && std::isfinite(page.drawing_scale) ? page.drawing_scale : 1;
  d_ = 1 / scale_;
  // The reciprocal of a whole-number scale can land a hair below the
  // integer (1 / (1 / 99.0) is 98.99999999999999): the header keeps the
  // denominator truncated, and a reader would take 98 for 99 and shrink
  // every figure. A denominator that is an integer to within rounding is
  // that integer.
  if (const double whole = std::round(d_); std::fabs(d_ - whole) <= 1e-9 * whole) d_ = whole;
  paper_ = JwcPaperOfDrawing(page.paper_size_index);
  // The width alone sets the factor, and both axes use it, so shapes keep their proportions. For a
  // paper 420 wide at a scale of 0.02, d_ is 50 and the width covers 21000 drawing units, shared
  // out over kJwcDefaultUnits.
  factor_ = paper_.width / kJwcDefaultUnits * d_;
  x0_ = page.paper_origin_x;
  // The page's height is turned into drawing units and taken off the origin to reach the lower
  // edge: 297 at a scale of 0.02 is 14850.
  y0_ = page.paper_origin_y - page.paper_height / scale_;
  // Decides how AddTextLine measures a text: by the text layout with a drawing view, by the record
  // frame without one. Null entries in the view list are passed over.
  for (const document::DocumentView* view : doc.views())
    if (view && view->IsDrawingView()) has_view_ = true;
  const document::AttributeEntry* layers = doc.layer_table();
  for (int k = 0; k < kJwcLayers - 1; ++k)
    layer_names_[k] = layers ? std::string(platform::TruncateCp932(layers[k + 1].name(),
                                                                   kJwcLayerNameSize))
                             : std::string();
  // Has to come last: the sizes are computed with scale_, and the preset slots depend on it too.
  BuildTextTypes();
}

// Maps a record's colour, layer and line type through the write tables. AddFigure and AddMembers
// call it once per figure, so the members of a compound share the result.
JwcExporter::Attributes JwcExporter::AttributesOf(const PrimitiveRecord& head) const {
  int pen = s_.colors[head.color()];
  if (pen == 0) pen = s_.nJwcRed;
  // The table counts layers from 1 and the file from 0: an entry of 5 gives layer 4, and an entry
  // of 0 is held at 0. Drawing layers above 256 share entry 256.
  const int layer = std::clamp(s_.layers[std::min(head.layer(), 256)] - 1, 0, 255);
  int line_type = s_.line_types[head.ltype() <= 32 ? head.ltype() : 1];
  // The group is compared as the drawing has it, but the layer after mapping and counted from 1,
  // so HojoLayer 5 matches a written layer 4.
  const bool by_group = head.group() == s_.HojoGroup;
  const bool by_layer = layer + 1 == s_.HojoLayer;
  // With one switch on, its own match is enough; with both on, group and layer must both match.
  // The auxiliary type then replaces the one from the table.
  if ((s_.bHojoGroup && !s_.bHojoLayer && by_group) ||
      (s_.bHojoLayer && !s_.bHojoGroup && by_layer) ||
      (s_.bHojoLayer && s_.bHojoGroup && by_group && by_layer))
    line_type = kJwcAuxiliaryLineType;
  return {Byte(pen), static_cast<std::uint8_t>(layer), Byte(line_type)};
}

// --- Text sizes -------------------------------------------------------------

bool JwcExporter::SizeOf(const PrimitiveRecord* text, int available, JwcTextSize* size) const {
  if (available < 2) return false;
  double w = Get(text, gf::text::haba), h = Get(text, gf::text::takasa),
         s = Get(text, gf::text::kankaku);
  if (w == 0) w = h;
  // Sizes with the flag set are brought to drawing units, so that one formula below serves both
  // kinds: 3 at a scale of 0.02 becomes 150, and 150 * 0.02 * 10 gives 30 tenths.
  if (Get(text, gf::text::scaleflag) != 0) {
    w /= scale_;
    h /= scale_;
    s /= scale_;
  }
  // A string with no double-byte character, an empty one included, counts at twice its width. Two
  // texts with equal fields can therefore land in different size entries.
  if (s_.nHankakuText == 1 && s_.bHankakuHaba2) {
    std::string string;
    int breaks = 0;
    text::GetTextString(text, available, &string, &breaks, doc_.field_codes());
    if (!HasDoubleByte(string)) w *= 2;
  }
  // Rounds to the nearest tenth, halves upwards: 25.4 gives 25 and 25.5 gives 26. The clamp
  // precedes the cast because converting an out-of-range double to an integer is undefined.
  const auto tenths = [&](double v) { return std::floor(v * scale_ * 10 + 0.5); };
  size->width = static_cast<std::uint16_t>(std::clamp(tenths(w), 0.0, 65535.0));
  size->height = static_cast<std::uint16_t>(std::clamp(tenths(h), 0.0, 65535.0));
  // Spacing may be negative, hence the signed type. std::round takes halves away from zero, so
  // -2.5 tenths becomes -3.
  size->spacing = static_cast<std::int16_t>(
      std::clamp(std::round(s * scale_ * 10), -32768.0, 32767.0));
  int pen = s_.colors[text->color()];
  size->pen = pen;
  return true;
}

// Returns the index in sizes_, or -1 for a text too short to measure or of a size not listed. Both
// BuildTextTypes and AddText look sizes up here, so they agree on what counts as equal.
int JwcExporter::FindSize(const PrimitiveRecord* text, int available) const {
  JwcTextSize wanted;
  if (!SizeOf(text, available, &wanted)) return -1;
  for (std::size_t i = 0; i < sizes_.size(); ++i) {
    const JwcTextSize& e = sizes_[i];
    // Without bPenDiff texts that differ only in pen share an entry, which keeps the pen of the
    // first one met.
    if (e.width == wanted.width && e.height == wanted.height && e.spacing == wanted.spacing &&
        (!s_.bPenDiff || e.pen == wanted.pen))
      return static_cast<int>(i);
  }
  return -1;
}

void JwcExporter::BuildTextTypes() {
  // Slots that no size claims keep this square preset with pen 2: a scale of 0.5 gives 5000, and
  // scales above about 6.55 stop at 65535.
  const std::uint16_t preset =
      static_cast<std::uint16_t>(std::clamp(std::trunc(scale_ * 10000), 0.0, 65535.0));
  slots_.fill({2, preset, preset, 0});
  // Starts from nothing, so the function can be run again after the settings change without
  // counting texts twice.
  sizes_.clear();
  ForEachExported(doc_, [&](const PrimitiveRecord& r, int available) {
    if (r.type() != geometry::OBJ_TEXT && r.type() != geometry::OBJ_NUMTEXT) return;
    const int found = FindSize(&r, available);
    if (found >= 0) {
      ++sizes_[found].count;
      return;
    }
    JwcTextSize size;
    if (SizeOf(&r, available, &size)) {
      size.count = 1;
      sizes_.push_back(size);
    }
  });

  // The most frequent sizes come first and so get the lowest type numbers, and their own slots
  // when there are more sizes than slots.
  SortDescending(&sizes_, 0, [](const JwcTextSize& e) { return e.count; });
  const std::size_t n = sizes_.size();
  // Ten sizes or fewer need no merging: entry i takes type i + 1, and slot 0 keeps the preset.
  if (n <= 10) {
    for (std::size_t i = 0; i < n; ++i) {
      sizes_[i].type = static_cast<int>(i) + 1;
      slots_[i + 1] = SlotOf(sizes_[i]);
    }
    return;
  }
  // The threshold may exceed neither 10 nor the number of sizes, as the loop below writes
  // slots_[kept], the last of eleven at 10.
  const std::size_t kept = static_cast<std::size_t>(s_.ThresholdTextType());
  for (std::size_t i = 0; i < kept; ++i) {
    sizes_[i].type = static_cast<int>(i) + 1;
    slots_[i + 1] = SlotOf(sizes_[i]);
  }
  // Each remaining size borrows the type of the closest kept one; on a tie the earlier, more
  // frequent one wins. With 30 x 30 and 50 x 50 kept, 35 x 30 is 25 from the first and 625 from
  // the second and takes the first.
  for (std::size_t i = kept; i < n; ++i) {
    std::size_t nearest = 0;
    double best = SquaredDistance(sizes_[i], sizes_[0]);
    for (std::size_t k = 1; k < kept; ++k) {
      const double d = SquaredDistance(sizes_[i], sizes_[k]);
      if (d < best) best = d, nearest = k;
    }
    sizes_[i].type = sizes_[nearest].type;
    sizes_[i].distance = best;
  }
  // Slots still free go to the sizes that fit their borrowed type worst. With a threshold of 7 and
  // 14 sizes, the three farthest get types 8 to 10 and the last four keep the borrowed type.
  SortDescending(&sizes_, kept, [](const JwcTextSize& e) { return e.distance; });
  for (std::size_t i = kept; i < 10 && i < n; ++i) {
    sizes_[i].type = static_cast<int>(i) + 1;
    slots_[i + 1] = SlotOf(sizes_[i]);
  }
}

// --- The file -----------------------------------------------------------------

bool JwcExporter::Fill(JwcFile* file, std::string* error) {
  *file = JwcFile();
  file->comment = std::string(platform::TruncateCp932(doc_.comment(), kJwcCommentSize));
  file->scale_denominator = d_;
  file->current_layer = doc_.current_attributes().layer;
  file->paper_code = paper_.code;
  file->units = kJwcDefaultUnits;
  // The setting numbers a 3 x 3 grid row by row: 5 gives horizontal 2 and vertical 1. A value
  // outside 0 to 8 sets both to -1.
  if (s_.nOrigin >= 0 && s_.nOrigin <= 8) {
    file->base_horizontal = s_.nOrigin % 3;
    file->base_vertical = s_.nOrigin / 3;
  } else {
    file->base_horizontal = file->base_vertical = -1;
  }
  // The replacements below work on the file's copy, so slots_ keeps its zero pens and widths for a
  // later Fill.
  file->text_types = slots_;
  for (JwcTextType& t : file->text_types) {
    if (t.pen == 0) t.pen = static_cast<std::uint16_t>(std::clamp(s_.nJwcRed, 0, 65535));
    if (t.width == 0) t.width = t.height;
  }
  // Every layer's states: JWC layer k is drawing layer k + 1.
  for (int k = 0; k < kJwcLayers - 1; ++k) {
    file->layer_editable[k] = !doc_.IsLayerLocked(k + 1);
    file->layer_visible[k] = !doc_.IsLayerHidden(k + 1);
  }
  // Cut again although the constructor did so, because layer_names() lets a caller put in longer
  // names.
  for (int k = 0; k < kJwcLayers - 1; ++k)
    file->layer_names[k] = std::string(platform::TruncateCp932(layer_names_[k], kJwcLayerNameSize));

  // The checks below need the finished lists, so on failure *file is already filled and only the
  // return value tells the caller not to use it.
  Walk(file);
  if (file->string_area.size() > kJwcMaxStringArea) {
    *error = kJwcStringAreaTooLargeMessage;
    return false;
  }
  // A figure past the largest float in JWC units would go out as an
  // infinity, which no reader takes.
  if (!JwcCoordinatesWithinNumbers(*file, 1.0)) {
    *error = kJwcCoordinateTooLargeMessage;
    return false;
  }
  return true;
}

void JwcExporter::Walk(JwcFile* file) {
  // Room for the figures at once: a compound counts by its records, an
  // upper bound of its members.
  std::size_t lines = 0, arcs = 0, texts = 0, points = 0;
  ForEachExported(doc_, [&](const PrimitiveRecord& r, int count) {
    switch (r.type()) {
      case geometry::OBJ_LINE: case geometry::OBJ_3DLINE: ++lines; break;
      case geometry::OBJ_POINT: ++points; break;
      // Counted as both, since AddFigure decides by the radius whether a circle becomes an arc or
      // a point.
      case geometry::OBJ_CIRCLE: ++arcs, ++points; break;
      case geometry::OBJ_ARC: case geometry::OBJ_ELLIPSE: case geometry::OBJ_EARC: ++arcs; break;
      case geometry::OBJ_TEXT: case geometry::OBJ_NUMTEXT: ++texts; break;
      // An arc member takes at least two records, hence half the count.
      case geometry::OBJ_POLYLINE: lines += count, arcs += count / 2; break;
      case geometry::OBJ_3DPOLY: case geometry::OBJ_3DHOLE: lines += count; break;
      default: break;
    }
  });
  file->lines.reserve(lines);
  file->arcs.reserve(arcs);
  file->texts.reserve(texts);
  file->points.reserve(points);
  ForEachExported(doc_, [&](const PrimitiveRecord& r, int count) { AddFigure(&r, count, r, file); });
}

// Appends what one record with its `count` records yields; `attributes` is the record whose
// colour, layer and line type apply. Record types without a case add nothing to the file.
void JwcExporter::AddFigure(const PrimitiveRecord* r, int count, const PrimitiveRecord& attributes,
                            JwcFile* file) {
  const Attributes a = AttributesOf(attributes);
  switch (r->type()) {
    case geometry::OBJ_POINT:
      AddPoint(Get(r, gf::point::x), Get(r, gf::point::y), a, file);
      break;
    case geometry::OBJ_LINE:
      AddLine(Get(r, gf::line::x1), Get(r, gf::line::y1), Get(r, gf::line::x2),
              Get(r, gf::line::y2), a, file);
      break;
    case geometry::OBJ_3DLINE: {
      const double x1 = Get(r, gf::line3d::x1), y1 = Get(r, gf::line3d::y1),
                   x2 = Get(r, gf::line3d::x2), y2 = Get(r, gf::line3d::y2);
      if (x1 != x2 || y1 != y2) AddLine(x1, y1, x2, y2, a, file);  // a vertical one is left out
      break;
    }
    case geometry::OBJ_CIRCLE:
      if (count < 2) break;
      // The limit is inclusive and in drawing units. Larger circles fall through to the arc case.
      if (s_.bCirclePoint && Get(r, gf::circle::r) <= s_.CirclePointR) {
        AddPoint(Get(r, gf::circle::x), Get(r, gf::circle::y), a, file);
        break;
      }
      [[fallthrough]];
    case geometry::OBJ_ARC:
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      if (count >= 2) AddArc(r, a, file);
      break;
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
      AddText(r, count, a, file);
      break;
    case geometry::OBJ_POLYLINE: {
      const int kind = Get(r, gf::polyline::polyid);
      // Polylines of another kind are left out whole. Kind 1 goes through the same loop but yields
      // only its lines, as arcs are taken for kind 0 alone.
      if ((kind != 0 && kind != 1) || count < 2) break;
      for (geometry::PrimitiveSpan m : geometry::WalkMembers(r, 0, count)) {
        const PrimitiveRecord* member = r + m.index;
        if (member->type() == geometry::OBJ_LINE) {
          AddLine(Get(member, gf::line::x1), Get(member, gf::line::y1),
                  Get(member, gf::line::x2), Get(member, gf::line::y2), a, file);
        } else if (member->type() == geometry::OBJ_ARC && kind == 0 && m.count >= 2) {
          AddArc(member, a, file);
        }
      }
      break;
    }
    case geometry::OBJ_3DPOLY:
    case geometry::OBJ_3DHOLE:
      AddMembers(r, count, file);
      break;
    default:
      break;
  }
}

// The 3D lines of a 3D polygon (or of the polygons of a face with holes),
// with the attributes of the outermost head.
void JwcExporter::AddMembers(const PrimitiveRecord* head, int count, JwcFile* file) {
  const Attributes a = AttributesOf(*head);
  // A lambda cannot name itself, so it is passed to itself as `self` to descend into nested
  // polygons; `a` stays that of the outermost head.
  const auto walk = [&](const auto& self, const PrimitiveRecord* h, int n) -> void {
    for (geometry::PrimitiveSpan m : geometry::WalkMembers(h, 0, n)) {
      const PrimitiveRecord* member = h + m.index;
      if (member->type() == geometry::OBJ_3DLINE) {
        const double x1 = Get(member, gf::line3d::x1), y1 = Get(member, gf::line3d::y1),
                     x2 = Get(member, gf::line3d::x2), y2 = Get(member, gf::line3d::y2);
        if (x1 != x2 || y1 != y2) AddLine(x1, y1, x2, y2, a, file);
      } else if (member->type() == geometry::OBJ_3DPOLY) {
        self(self, member, m.count);
      }
    }
  };
  walk(walk, head, count);
}

// The origin is subtracted in double and only the result narrowed to float, so a drawing far from
// zero keeps its detail. With x0_ 100 and factor_ 2, x = 300 becomes 100.
void JwcExporter::AddLine(double x1, double y1, double x2, double y2, const Attributes& a,
                          JwcFile* file) {
  JwcLineRecord r;
  r.x1 = static_cast<float>((x1 - x0_) / factor_);
  r.y1 = static_cast<float>((y1 - y0_) / factor_);
  r.x2 = static_cast<float>((x2 - x0_) / factor_);
  r.y2 = static_cast<float>((y2 - y0_) / factor_);
  r.line_type = a.line_type;
  r.pen = a.pen;
  r.layer = a.layer;
  file->lines.push_back(r);
}

void JwcExporter::AddPoint(double x, double y, const Attributes& a, JwcFile* file) {
  JwcPointRecord r;
  r.x = static_cast<float>((x - x0_) / factor_);
  r.y = static_cast<float>((y - y0_) / factor_);
  r.layer = a.layer;
  r.pen = a.pen;
  file->points.push_back(r);
}

void JwcExporter::AddArc(const PrimitiveRecord* r, const Attributes& a, JwcFile* file) {
  JwcArcRecord out;
  out.line_type = a.line_type;
  out.pen = a.pen;
  out.layer = a.layer;
  const int type = r->type();
  // Circles and arcs are read through the same fields. A flatness of 10000 stands for equal axes,
  // and a full circle leaves start and end at the record's defaults.
  if (type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ARC) {
    out.cx = static_cast<float>((Get(r, gf::circle::x) - x0_) / factor_);
    out.cy = static_cast<float>((Get(r, gf::circle::y) - y0_) / factor_);
    out.radius = static_cast<float>(Get(r, gf::circle::r) / factor_);
    out.flatness = 10000;
    if (type == geometry::OBJ_ARC) {
      out.start = StoredAngle(Get(r, gf::circle::sdeg));
      out.end = StoredAngle(Get(r, gf::circle::edeg));
    }
    file->arcs.push_back(out);
    return;
  }
  double first = std::fabs(Get(r, gf::ellipse::xr)), second = std::fabs(Get(r, gf::ellipse::yr));
  double rotation = Get(r, gf::ellipse::rotate);
  double start = Get(r, gf::ellipse::sdeg), end = Get(r, gf::ellipse::edeg);
  // The flatness field holds at most 3.2767 x 10000: a longer second axis
  // becomes the first, the ellipse turned by a quarter to match.
  if (first == 0 || second / first * 10000 >= 32768) {
    // Radii 10 and 40 give 40000 and are swapped: radius 40, flatness 2500. Start and end go back
    // by the quarter the rotation gains, so the arc stays where it was. Radii 10 and 20 give 20000
    // and stay as they are.
    std::swap(first, second);
    rotation += 90;
    start -= 90;
    end -= 90;
  }
  // With both radii 0 the first is still 0 after the swap, and the test avoids dividing by it.
  const double ratio = first > 0 ? second / first * 10000 : 0;
  int flatness = static_cast<int>(std::clamp(ratio, 0.0, 32767.0));
  if (flatness == 0) flatness = 1;  // 0 would read back as a circle
  out.cx = static_cast<float>((Get(r, gf::ellipse::x) - x0_) / factor_);
  out.cy = static_cast<float>((Get(r, gf::ellipse::y) - y0_) / factor_);
  out.radius = static_cast<float>(first / factor_);
  out.flatness = static_cast<std::int16_t>(flatness);
  out.rotation = StoredAngle(rotation);
  if (type == geometry::OBJ_EARC) {
    out.start = StoredAngle(start);
    out.end = StoredAngle(end);
  }
  file->arcs.push_back(out);
}

void JwcExporter::AddText(const PrimitiveRecord* r, int count, const Attributes& a,
                          JwcFile* file) {
  // Looked up for the whole text before it is split, because the size entries were made from whole
  // texts; all its lines then share one type. A size that is not found falls back to type 1.
  const int found = FindSize(r, count);
  const int type = found >= 0 && sizes_[found].type > 0 ? sizes_[found].type : 1;
  std::vector<PrimitiveRecord> block;
  int block_count = 0;
  const int split = doc_.SplitTextIntoLines(r, &block_count, &block, has_view_);
  // If the split gives nothing, the text is written from its own record as a single line instead
  // of being lost.
  if (split <= 0 || block_count <= 0) {
    AddTextLine(r, count, type, a, file);
    return;
  }
  // The walk stays within the records the vector really holds, even if the reported count is
  // larger.
  const int n = std::min(block_count, static_cast<int>(block.size()));
  for (geometry::PrimitiveSpan line : geometry::WalkPrimitives(block.data(), n))
    AddTextLine(block.data() + line.index, line.count, type, a, file);
}

void JwcExporter::AddTextLine(const PrimitiveRecord* line, int count, int type,
                              const Attributes& a, JwcFile* file) {
  std::string string;
  int breaks = 0;
  text::GetTextString(line, count, &string, &breaks, doc_.field_codes());
  // The frame is the outline of the line as it is written. A reader fits
  // the string it reads into the frame (the characters' spacing follows
  // from the frame's length), so a string made full width, which runs
  // longer than the line drawn, gets the outline of the full-width line:
  // the outline of the drawn one would squeeze its characters into each
  // other.
  const PrimitiveRecord* outlined = line;
  int outlined_count = count;
  // Declared out here because `outlined` may point into it until the outline has been computed.
  std::vector<PrimitiveRecord> written;
  if (s_.nHankakuText == 0) {
    std::string full;
    text::ToFullWidth(string, &full);
    if (full != string && full.size() <= geometry::kMaxTextLength) {
      constexpr int kAttributeRecords = 3;  // the head and its two style records
      // The first records carry the style over; the resize then makes room for the longer string
      // before it is stored. If storing fails, the outline of the drawn line is used.
      written.assign(line, line + std::min(count, kAttributeRecords));
      written.resize(static_cast<std::size_t>(geometry::TextRecordCount(full.size())));
      if (geometry::StoreTextString(written.data(), full) == 0) {
        outlined = written.data();
        outlined_count = static_cast<int>(written.size());
      }
    }
    string = std::move(full);
  }
  double xs[5], ys[5];
  if (has_view_) {
    text::TextLayoutContext context;
    context.drawing_scale = scale_;
    context.half_width_ratio = doc_.text_values().single_byte_width_ratio;
    context.text_measure_mode = 1;
    context.fields = doc_.field_codes();
    text::GetTextOutline(outlined, outlined_count, context, xs, ys);
  } else {
    geometry::CalcTextRecordFrame(outlined, outlined_count, scale_, xs, ys);
  }
  JwcTextRecord t;
  // Of the outline's points the record takes just two, 0 and 3, put through the same transform as
  // the lines.
  t.x1 = static_cast<float>((xs[0] - x0_) / factor_);
  t.y1 = static_cast<float>((ys[0] - y0_) / factor_);
  t.x2 = static_cast<float>((xs[3] - x0_) / factor_);
  t.y2 = static_cast<float>((ys[3] - y0_) / factor_);
  t.type = static_cast<std::uint8_t>(type);
  t.layer = a.layer;
  if (count >= 2 && Get(line, gf::text::tateflag) != 0) t.flags = kJwcTextVertical;
  // The record refers to its string by the offset in the shared string area, whose total size Fill
  // checks after the walk.
  t.offset = file->AppendString(string);
  file->texts.push_back(t);
}

}  // namespace exchange::jwc
