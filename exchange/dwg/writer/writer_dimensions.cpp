// Dimensions as DIMENSION entities: the styles they share, the arrow blocks
// their arrowheads insert, their anonymous blocks "*D%d" and the "DSTYLE"
// data of what they have differently from their style; line-text pairs as
// dimensions of their own.
//
// Everything a dimension's block holds is collected and checked before the
// block is begun, so a block is either complete (BLOCK ... ENDBLK) or not
// there at all, and no value that is not finite reaches the file.
#include <algorithm>
#include <array>
#include <cmath>

#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/link_lookup.h"
#include "document/orvane_doc.h"
#include "exchange/dwg/writer/dwg_dim_styles.h"
#include "exchange/dwg/writer/dwg_writer.h"
#include "geometry/angles.h"
#include "geometry/intersections.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "text/style_record.h"
#include "text/text_layout.h"
#include "text/text_services.h"

namespace exchange::dwg {
namespace {

using geometry::Get;
using geometry::PrimitiveRecord;
using toolkit::GroupValue;
namespace f = geometry::fields;
namespace dim = document::dim;

// The position of a name here is its slot, the index into arrow_blocks_ that tells whether the
// block is defined in this export. ArrowBlockSlot finds it by comparing names, so a name that
// GetArrowBlockName can answer has to be in this list, or GetArrowBlock fails for it.
constexpr const char* kArrowBlockNames[kArrowBlockCount] = {
    "_CLOSEDFILL", "_CLOSEDBLANK", "_CLOSED",     "_DOT",         "_ARCHTICK", "_OBLIQUE", "_OPEN",
    "_ORIGIN",     "_ORIGIN2",     "_OPEN90",     "_OPEN30",      "_DOTSMALL", "_DOTBLANK", "_SMALL",
    "_BOXBLANK",   "_BOXFILLED",   "_DATUMBLANK", "_DATUMFILLED", "_INTEGRAL", "_NONE"};

// Half the width of a head of length 1: the wings of the open and closed shapes start at (-1, 1/6)
// and (-1, -1/6). The head is then a third as wide as long, like the default arrow of 2.5 by 7.5.
constexpr double kSixth = 0.1666666666666666;

bool IsText(const PrimitiveRecord* r) {
  return r->type() == geometry::OBJ_TEXT || r->type() == geometry::OBJ_NUMTEXT;
}

// The first sub-record of each kind of a dimension run (the first two
// extension lines) and its first text.
struct DimensionParts {
  // Pointers into the run handed to PartsOf, not copies, so they hold only as long as that run
  // does. A null pointer means the dimension has no such part, and callers test for it before
  // reading.
  const PrimitiveRecord *line = nullptr, *arc = nullptr, *arrows = nullptr, *text = nullptr;
  const PrimitiveRecord* ext[2] = {nullptr, nullptr};
  int ext_count = 0;
  // Records of the text that really lie within the run, which can be fewer than the text's own
  // record count.
  int text_count = 0;
};

// Walks the sub-records after the head, which is record 0. The first of each kind wins and later
// ones are ignored; of the extension lines the first two are kept in their order, which makes them
// the ones of P1 and P2.
DimensionParts PartsOf(const PrimitiveRecord* r, int count) {
  DimensionParts parts;
  for (int i = 1; i < count;) {
    const PrimitiveRecord* sub = r + i;
    switch (sub->type()) {
      case geometry::OBJ2_DIML: if (!parts.line) parts.line = sub; break;
      case geometry::OBJ2_DIMA: if (!parts.arc) parts.arc = sub; break;
      case geometry::OBJ2_ARRP: if (!parts.arrows) parts.arrows = sub; break;
      case geometry::OBJ2_EXTL: if (parts.ext_count < 2) parts.ext[parts.ext_count++] = sub; break;
      default:
        // A text with fewer than four records left in the run is taken as cut off and not used.
        // The count is limited to the rest of the run: a text at index 5 of a run of 10 that
        // claims 8 records gets 5.
        if (IsText(sub) && !parts.text && count - i >= 4) {
          parts.text = sub;
          parts.text_count = std::min<int>(sub->nrec(), count - i);
        }
        break;
    }
    // A text fills several records, so it is stepped over whole; going on by one would read its
    // inner records as sub-records with types of their own.
    i += IsText(sub) ? geometry::RecordStep(*sub) : 1;
  }
  return parts;
}

// The height of a style's text in drawing units.
double DrawingHeight(const DimStyleValues& v, double scale) {
  // A height in paper units is divided by the drawing scale: 3 at a scale of 0.01 gives 300.
  // WriteDimension converts its text height by the same division, so the exact comparison for
  // group 140 finds equal heights equal.
  return v.text_paper_units && scale > 0 ? v.text_height / scale : v.text_height;
}

// DIMASZ of a style or dimension: the arrow length for the arrow styles
// drawn by length (open, closed), else the width.
double ArrowSize(const DimStyleValues& v) {
  // A DIMSTYLE has a single arrow size for both ends, so the first end's values stand for the
  // style. The range 4 to 7 has to agree with the one WriteDimension uses to scale its inserted
  // arrow blocks.
  return v.arrow_style[0] >= 4 && v.arrow_style[0] <= 7 ? v.arrow_length[0] : v.arrow_width[0];
}

// Only the low four bits of the alignment count: 1 and 2 place the text at the first extension
// line (1), 4 and 5 at the second (2), anything else is centred (0). The 0x33 of a line-text pair
// has the low part 3 and is centred.
int JustificationOf(int alignment) {
  const int low = alignment & 0x0F;
  return low == 1 || low == 2 ? 1 : low == 4 || low == 5 ? 2 : 0;
}

// Handles appear in the file as hexadecimal text without leading zeros, so the handle numbered 42
// is written as "2A".
std::string HandleText(const toolkit::Handle& handle) {
  return platform::FormatC("%llX", static_cast<unsigned long long>(toolkit::HandleNumber(handle)));
}

// Each point takes three codes, ten apart, and the next point starts one code higher: two points
// from 10 give 10, 20, 30 and 11, 21, 31. That is how LINE, SOLID and the points of a DIMENSION
// number their coordinates.
std::vector<GroupValue> Points(std::initializer_list<std::array<double, 3>> points, int first_code) {
  std::vector<GroupValue> groups;
  int code = first_code;
  for (const auto& p : points) {
    groups.push_back(GroupValue::Real(code, p[0]));
    groups.push_back(GroupValue::Real(code + 10, p[1]));
    groups.push_back(GroupValue::Real(code + 20, p[2]));
    ++code;
  }
  return groups;
}

std::vector<GroupValue> LineGroups(double x1, double y1, double x2, double y2) {
  return Points({{x1, y1, 0}, {x2, y2, 0}}, 10);
}

// An arrow block's entities: (type, groups) for a tip at the origin and a
// body along the negative x axis, of size 1.
std::vector<std::pair<int, std::vector<GroupValue>>> ArrowShape(const std::string& name) {
  using Shape = std::vector<std::pair<int, std::vector<GroupValue>>>;
  // The shapes have size 1 because the size comes from the scale of the INSERT. An arrow of size
  // 250 is its block inserted with 41, 42 and 43 at 250.
  const auto line = [](double x1, double y1, double x2, double y2) {
    return std::make_pair(static_cast<int>(toolkit::kLine), LineGroups(x1, y1, x2, y2));
  };
  const auto circle = [](double radius) {
    std::vector<GroupValue> groups = Points({{0, 0, 0}}, 10);
    groups.push_back(GroupValue::Real(40, radius));
    return std::make_pair(static_cast<int>(toolkit::kCircle), groups);
  };
  const auto arc = [](double x, double y, double radius, double start, double end) {
    std::vector<GroupValue> groups = Points({{x, y, 0}}, 10);
    groups.push_back(GroupValue::Real(40, radius));
    groups.push_back(GroupValue::Real(50, start));
    groups.push_back(GroupValue::Real(51, end));
    return std::make_pair(static_cast<int>(toolkit::kArc), groups);
  };
  if (name == "_ORIGIN") return Shape{circle(0.5), line(0, 0, -1, 0)};
  if (name == "_DOT") {
    // A closed polyline of two half circles, 0.5 wide: a filled disc.
    std::vector<GroupValue> head = {GroupValue::Integer(66, 1), GroupValue::Real(10, 0), GroupValue::Real(20, 0),
                                    GroupValue::Real(30, 0),    GroupValue::Integer(70, 1),
                                    GroupValue::Real(40, 0.5),  GroupValue::Real(41, 0.5)};
    // Two vertices at -0.25 and 0.25 with bulge 1 describe a circle of radius 0.25. Its width of
    // 0.5 reaches from radius 0 to 0.5, so the disc has diameter 1, and the tail line starts at
    // its edge, x = -0.5.
    const auto vertex = [](double x) {
      return std::make_pair(static_cast<int>(toolkit::kVertex),
                            std::vector<GroupValue>{GroupValue::Real(10, x), GroupValue::Real(20, 0),
                                                    GroupValue::Real(30, 0), GroupValue::Real(40, 0.5),
                                                    GroupValue::Real(41, 0.5), GroupValue::Real(42, 1.0),
                                                    GroupValue::Integer(70, 0)});
    };
    return Shape{{toolkit::kPolyline, head}, vertex(-0.25), vertex(0.25), {toolkit::kSeqEnd, {}},
                 line(-0.5, 0, -1, 0)};
  }
  if (name == "_DOTBLANK") return Shape{circle(0.5), line(-0.5, 0, -1, 0)};
  if (name == "_OPEN90") return Shape{line(-0.5, 0.5, 0, 0), line(0, 0, -0.5, -0.5), line(0, 0, -1, 0)};
  if (name == "_OPEN") return Shape{line(-1, kSixth, 0, 0), line(-1, -kSixth, 0, 0), line(0, 0, -1, 0)};
  if (name == "_CLOSED")
    return Shape{line(-1, kSixth, 0, 0), line(0, 0, -1, -kSixth), line(-1, kSixth, -1, -kSixth),
                 line(0, 0, -1, 0)};
  if (name == "_CLOSEDBLANK")
    return Shape{line(-1, kSixth, 0, 0), line(0, 0, -1, -kSixth), line(-1, kSixth, -1, -kSixth)};
  if (name == "_BOXBLANK")
    return Shape{line(-0.5, -0.5, 0.5, -0.5), line(0.5, -0.5, 0.5, 0.5), line(0.5, 0.5, -0.5, 0.5),
                 line(-0.5, 0.5, -0.5, -0.5), line(-0.5, 0, -1, 0)};
  // The corners of a SOLID go in zigzag order, the third below the first and the fourth below the
  // second. Given around the square, they would draw a bow tie instead of a filled box.
  if (name == "_BOXFILLED")
    return Shape{{toolkit::kSolid, Points({{-0.5, 0.5, 0}, {0.5, 0.5, 0}, {-0.5, -0.5, 0}, {0.5, -0.5, 0}}, 10)},
                 line(-0.5, 0, -1, 0)};
  if (name == "_OBLIQUE") return Shape{line(-0.5, -0.5, 0.5, 0.5)};
  // The origin lies on both circles, as the root of 0.4449² + 0.0913² is the radius 0.4542. The
  // arc ends at 168 and 348 degrees meet there, so that the two arcs join into one S-shaped
  // stroke.
  if (name == "_INTEGRAL")
    return Shape{arc(0.44488802, -0.09133463, 0.45416667, 102, 168),
                 arc(-0.44488802, 0.09133463, 0.45416667, 282, 348)};
  // A name without a shape gives no entities. DefineArrowBlock still makes its block, which is how
  // "_NONE" becomes an empty block that styles can name.
  return {};
}

}  // namespace

// Pads the index to three digits by cutting the last three from "000" plus the number: 7 gives
// "DIMSTYLE007" and 42 gives "DIMSTYLE042".
std::string DimStyleName(int index) {
  const std::string digits = "000" + std::to_string(index);
  return "DIMSTYLE" + digits.substr(digits.size() - 3);
}

// The height is stored as the text has it, with the paper unit flag beside it; DrawingHeight does
// the conversion later. has_text is left alone, so a caller that takes its text from elsewhere
// decides on it itself.
void TakeTextStyleValues(const PrimitiveRecord* text, DimStyleValues* v) {
  v->text_height = Get(text, f::text::takasa);
  v->text_paper_units = Get(text, f::text::scaleflag) != 0;
  v->font_kind = Get(text, f::text::fonttype);
  v->face = geometry::GetText(text, f::text::facename);
  v->numeric_flags = Get(text, f::text::textflag);
  v->decimals = Get(text, f::text::nodec);
}

// Choices such as flags, arrow styles and gap come from the head record, measures from the
// sub-records. A missing part leaves its values as initialised and its has_ flag false, so
// DimStyleDifference does not compare them.
DimStyleValues DimStyleValuesOf(const PrimitiveRecord* r, int count) {
  DimStyleValues v;
  v.flags = Get(r, dim::dimflag);
  v.arrow_style[0] = Get(r, dim::arrowstyle1);
  v.arrow_place[0] = Get(r, dim::arrowdir1);
  v.arrow_style[1] = Get(r, dim::arrowstyle2);
  v.arrow_place[1] = Get(r, dim::arrowdir2);
  v.alignment = Get(r, dim::textpos);
  v.gap = Get(r, dim::textgap);
  const DimensionParts parts = PartsOf(r, count);
  v.has_line = parts.line != nullptr;
  if (parts.line) {
    v.line_ext[0] = parts.line->Get<double>(dim::kExt1);
    v.line_ext[1] = parts.line->Get<double>(dim::kExt2);
  }
  v.extension_lines = parts.ext_count;
  for (int k = 0; k < parts.ext_count; ++k) {
    v.ext_offset[k] = parts.ext[k]->Get<double>(dim::kOffset);
    v.ext_beyond[k] = parts.ext[k]->Get<double>(dim::kExt);
  }
  v.has_arrows = parts.arrows != nullptr;
  if (parts.arrows) {
    v.arrow_width[0] = parts.arrows->Get<double>(dim::kW1);
    v.arrow_length[0] = parts.arrows->Get<double>(dim::kL1);
    v.arrow_width[1] = parts.arrows->Get<double>(dim::kW2);
    v.arrow_length[1] = parts.arrows->Get<double>(dim::kL2);
  }
  v.has_text = parts.text != nullptr;
  if (parts.text) TakeTextStyleValues(parts.text, &v);
  return v;
}

// Scores how badly style s serves dimension d; it is not symmetric, since d alone decides which
// parts are compared. Another arrow style at one end costs 5, which FindDimStyle still accepts, at
// both ends 10, which it does not. Another text height (3) with another gap (1) gives 4. Numbers
// are compared exactly, so the smallest difference has the full weight.
int DimStyleDifference(const DimStyleValues& d, const DimStyleValues& s) {
  int points = 0;
  const auto add = [&points](bool differs, int weight) { points += differs ? weight : 0; };
  add(d.flags != s.flags, 1);
  for (int k = 0; k < 2; ++k) {
    add(d.arrow_style[k] != s.arrow_style[k], 5);
    add(d.arrow_place[k] != s.arrow_place[k], 1);
  }
  add(d.alignment != s.alignment, 1);
  add(d.gap != s.gap, 1);
  if (d.has_line)
    for (int k = 0; k < 2; ++k) add(d.line_ext[k] != s.line_ext[k], 1);
  for (int k = 0; k < d.extension_lines; ++k) {
    add(d.ext_offset[k] != s.ext_offset[k], 1);
    add(d.ext_beyond[k] != s.ext_beyond[k], 1);
  }
  if (d.has_arrows)
    for (int k = 0; k < 2; ++k) {
      add(d.arrow_width[k] != s.arrow_width[k], 3);
      add(d.arrow_length[k] != s.arrow_length[k], 1);
    }
  if (d.has_text) {
    // When both texts have font kind 0 their face names are not compared, whatever they hold.
    // Otherwise a face differing in more than case costs 3.
    add((d.font_kind != 0 || s.font_kind != 0) && !platform::EqualsCp932NoCase(d.face, s.face), 3);
    add(d.text_height != s.text_height, 3);
  }
  return points;
}

// Translates an arrow style number into a block name without defining anything. A false answer, as
// for style 7 or a number outside 0 to 12, makes WriteDimension draw a filled triangle in place of
// an INSERT.
bool GetArrowBlockName(int style, double width, double length, std::string* name) {
  static constexpr const char* kByStyle[] = {"_NONE",  "_ORIGIN",       "_DOTBLANK", "_DOT",
                                             nullptr,  "_CLOSED",       "_CLOSEDBLANK", nullptr,
                                             "_BOXBLANK", "_BOXBLANK", "_BOXFILLED", "_OBLIQUE",
                                             "_INTEGRAL"};
  // The open arrow has two blocks, chosen by its proportions: 7.5 long and 2.5 wide gives "_OPEN",
  // 2 long and 3 wide gives "_OPEN90", whose wings stand at 45 degrees to the shaft.
  if (style == 4) {
    *name = length >= width ? "_OPEN" : "_OPEN90";
    return true;
  }
  if (style < 0 || style > 12 || !kByStyle[style]) return false;
  *name = kByStyle[style];
  return true;
}

// Gives -1 for a name that is not in the list. GetArrowBlock has to test for that before it uses
// the slot as an index.
int ArrowBlockSlot(const std::string& name) {
  for (int i = 0; i < kArrowBlockCount; ++i)
    if (platform::EqualsCp932NoCase(name, kArrowBlockNames[i])) return i;
  return -1;
}

// ---- Styles ----

DimStyleValues CDwgWriter::DefaultDimStyle() const {
  // Sizes are given on paper and divided by the scale, so at 0.01 the arrow is 250 wide and 750
  // long in drawing units. The values serve dimensions that lack a part and leaders in a drawing
  // without dimension styles.
  DimStyleValues v;
  const double scale = DrawingScale();
  v.arrow_width[0] = v.arrow_width[1] = 2.5 / scale;
  v.arrow_length[0] = v.arrow_length[1] = 7.5 / scale;
  // The text of the current text style, as a text written with it has it.
  PrimitiveRecord text[4] = {};
  text[0].set_type(geometry::OBJ_NUMTEXT);
  const document::TextStyle& current = document::DocumentTextStyles().CurrentSetting().style;
  // Only a result of 0 fills in the text values; after any other the text fields stay as
  // DimStyleValues initialises them.
  if (text::StyleToTextPrimitive(current, text, doc_->text_values().annotation_factor, true) == 0)
    TakeTextStyleValues(text, &v);
  return v;
}

// Lengths are divided by this result throughout, so a scale that is zero, negative or not finite
// is replaced by 1. Dividing by the page setting directly would let infinite sizes into the
// styles.
double CDwgWriter::DrawingScale() const {
  const double scale = doc_->page_settings().drawing_scale;
  return scale > 0 && std::isfinite(scale) ? scale : 1.0;
}

// Entry 0 is left out of the search because 0 means that no style fits. The limit starts at 6 and
// the comparison is strict, so 5 points still match, and of two styles equally near the earlier
// one is taken.
int CDwgWriter::FindDimStyle(const DimStyleValues& values) const {
  int best = 0, best_points = 6;
  for (std::size_t i = 1; i < dim_styles_.size(); ++i) {
    const int points = DimStyleDifference(values, dim_styles_[i].values);
    if (points < best_points) best = static_cast<int>(i), best_points = points;
  }
  return best;
}

// Compares the first arrow only and takes the first match instead of the nearest. Text and arrow
// length are ignored, so leaders that differ only in these share a style.
int CDwgWriter::FindLeaderStyle(const PrimitiveRecord* leader) const {
  for (std::size_t i = 1; i < dim_styles_.size(); ++i) {
    const DimStyleValues& v = dim_styles_[i].values;
    if (v.arrow_style[0] == Get(leader, document::lead::arrowstyle1) &&
        v.arrow_width[0] == Get(leader, document::lead::sa1))
      return static_cast<int>(i);
  }
  return 0;
}

// The index is the position in the list and also gives the name, so entry 0 must be there before
// the first call. CollectDimStyles sees to that, and the first style added becomes "DIMSTYLE001".
void CDwgWriter::AddDimStyle(const DimStyleValues& values) {
  DwgDimStyleEntry entry;
  entry.index = static_cast<int>(dim_styles_.size());
  entry.name = DimStyleName(entry.index);
  entry.values = values;
  dim_styles_.push_back(std::move(entry));
}

// One pass over a run of primitives that looks either at dimensions and line-text pairs or, with
// `leaders` set, at leaders only. A style is added only when none so far fits, so the first
// dimension of a cluster gives it its values and the order of the document matters.
void CDwgWriter::CollectDimStylesIn(const PrimitiveRecord* records, int used, bool leaders) {
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(records, used)) {
    const PrimitiveRecord* r = records + p.index;
    switch (r->type()) {
      case geometry::OBJ_PACKAGE: {
        // Plain and block packages are searched inside, from the record after their head, and
        // packages within them likewise. Other kinds of package are passed over with all they
        // hold.
        const int kind = r->bytes[document::kKindOffset];
        if (kind == document::kPlainPackage || kind == document::kBlockPackage)
          CollectDimStylesIn(r + 1, p.count - 1, leaders);
        break;
      }
      case geometry::OBJ_DIM:
        if (!leaders && FindDimStyle(DimStyleValuesOf(r, p.count)) == 0) {
          // Values the dimension lacks keep the defaults.
          DimStyleValues values = DimStyleValuesOf(r, p.count);
          const DimStyleValues defaults = DefaultDimStyle();
          if (!values.has_text) {
            values.text_height = defaults.text_height, values.text_paper_units = defaults.text_paper_units;
            values.font_kind = defaults.font_kind, values.face = defaults.face;
            values.numeric_flags = defaults.numeric_flags, values.decimals = defaults.decimals;
          }
          if (!values.has_arrows)
            for (int k = 0; k < 2; ++k)
              values.arrow_width[k] = defaults.arrow_width[k], values.arrow_length[k] = defaults.arrow_length[k];
          // The style now holds a full set of values, so it is marked as having each part. Without
          // this it would still claim the gaps of the dimension it was made from.
          values.has_line = values.has_arrows = values.has_text = true;
          values.extension_lines = 2;
          AddDimStyle(values);
        }
        break;
      case geometry::OBJ_LINE:
        // The link lookup works on the document's own records, so a line from elsewhere has no
        // partner to be found. Lines inside a package do qualify, as the recursion goes on through
        // the same array.
        if (!leaders && r->linkno() != 0 && IsDocumentRecord(r)) {
          const int t = doc_->FindTextByLink(r->linkno(), 0);
          if (t < 0) break;
          const PrimitiveRecord* text = doc_->records() + t;
          const geometry::RecordBuffer pair =
              BuildLineTextDimension(r, text, std::min<int>(text->nrec(), doc_->used_count() - t));
          // The pair needs no defaults filled in: BuildLineTextDimension gives it a dimension
          // line, two extension lines, arrow sizes and a text. An empty buffer means that the
          // partner could not be used as a text.
          if (pair.count() > 0 && FindDimStyle(DimStyleValuesOf(pair.data(), pair.count())) == 0)
            AddDimStyle(DimStyleValuesOf(pair.data(), pair.count()));
        }
        break;
      case geometry::OBJ_LEADER:
        // A leader's style starts from the first dimension style, or from the defaults when there
        // is none, and then takes the leader's arrow for both ends and the values of its first
        // complete text. Equal ends keep the style from needing separate arrow blocks.
        if (leaders && FindLeaderStyle(r) == 0) {
          DimStyleValues values = dim_styles_.size() > 1 ? dim_styles_[1].values : DefaultDimStyle();
          const int arrow = Get(r, document::lead::arrowstyle1);
          for (int k = 0; k < 2; ++k) {
            values.arrow_style[k] = arrow;
            values.arrow_width[k] = Get(r, document::lead::sa1);
            values.arrow_length[k] = Get(r, document::lead::sa2);
          }
          for (int i = 1; i < p.count;) {
            const PrimitiveRecord* sub = r + i;
            if (sub->type() == geometry::OBJ_TEXT && p.count - i >= 4) {
              TakeTextStyleValues(sub, &values);
              break;
            }
            i += sub->type() == geometry::OBJ_TEXT ? geometry::RecordStep(*sub) : 1;
          }
          AddDimStyle(values);
        }
        break;
      default:
        break;
    }
  }
}

void CDwgWriter::CollectDimStyles() {
  // Starts anew, so that a second run does not carry over the styles of the first, and puts in
  // entry 0, which AddDimStyle and the searches from 1 rely on.
  dim_styles_.assign(1, DwgDimStyleEntry{});
  // Entry 0 is the file's own first style, against which nothing differs
  // but what is not zero.
  DimStyleValues& zero = dim_styles_[0].values;
  zero.arrow_style[0] = zero.arrow_style[1] = 0;
  zero.arrow_place[0] = zero.arrow_place[1] = 0;
  zero.alignment = 0;
  dim_style_handles_.clear();
  // Dimensions go first because the leader pass copies entry 1, which by then is the style of the
  // first dimension or pair. Leaders also reuse dimension styles whose arrow fits, so swapping the
  // passes would change the styles written.
  CollectDimStylesIn(doc_->records(), doc_->used_count(), false);
  CollectDimStylesIn(doc_->records(), doc_->used_count(), true);
}

void CDwgWriter::WriteDimStyles() {
  toolkit::DwgDrawing& drawing = Drawing();
  const toolkit::TableEntry* standard = drawing.FindEntryByName("DIMSTYLE", "STANDARD");
  // Each index starts out with the handle of STANDARD. Entry 0 keeps it, as do styles left out
  // below and, before AC1009, all of them, so DimStyleNameOf finds a style that exists in the
  // file.
  dim_style_handles_.assign(dim_styles_.size(), standard ? standard->handle : toolkit::Handle{});
  // Before AC1009 files have no dimension styles.
  if (settings_.version < 1) return;
  const double scale = DrawingScale();
  for (std::size_t i = 1; i < dim_styles_.size(); ++i) {
    // A style has one offset, one overshoot and one arrow size for both ends, so the values of the
    // first end are written. Groups 73 and 74 at 0 let the text turn with the dimension line, 75
    // and 76 suppress an extension line, and 78 at 8 drops trailing zeros.
    const DimStyleValues& v = dim_styles_[i].values;
    std::vector<GroupValue> groups = {
        GroupValue::Real(41, ArrowSize(v)),         GroupValue::Real(42, v.ext_offset[0]),
        GroupValue::Real(43, 1000.0),               GroupValue::Real(44, v.ext_beyond[0]),
        GroupValue::Real(140, DrawingHeight(v, scale)), GroupValue::Real(147, v.gap),
        GroupValue::Integer(73, 0),                 GroupValue::Integer(74, 0),
        GroupValue::Integer(75, (v.flags & dim::kPointOnly1) ? 1 : 0),
        GroupValue::Integer(76, (v.flags & dim::kPointOnly2) ? 1 : 0),
        GroupValue::Integer(77, 1),                 GroupValue::Integer(78, (v.numeric_flags & 1) ? 8 : 0),
        GroupValue::Integer(174, 1),                GroupValue::Integer(172, 1),
        GroupValue::Integer(173, v.arrow_style[0] != v.arrow_style[1] ? 1 : 0)};
    // The variables AC1012 brought: decimals, fit, justification, the
    // first dimension line and the text style.
    if (settings_.version >= 2) {
      for (const GroupValue& g :
           {GroupValue::Integer(179, std::max(0, v.decimals)), GroupValue::Integer(271, std::max(0, v.decimals)),
            GroupValue::Integer(287, 3), GroupValue::Integer(280, JustificationOf(v.alignment)),
            GroupValue::Integer(281, (v.flags & dim::kNoDimensionLine) ? 1 : 0)})
        groups.push_back(g);
      // A blank text record with just the font kind and face is enough to ask FindTextStyleIndex
      // for the style. The STYLE entry has to be in the drawing by now, since its handle is what
      // group 340 holds.
      PrimitiveRecord text[4] = {};
      text[0].set_type(geometry::OBJ_TEXT);
      geometry::Set(text, f::text::fonttype, static_cast<std::uint8_t>(v.font_kind));
      geometry::SetText(text, f::text::facename, v.face);
      const int style = FindTextStyleIndex(text);
      if (const toolkit::TableEntry* entry =
              drawing.FindEntryByName("STYLE", tables_.styles[style].output))
        groups.push_back(GroupValue::Text(340, HandleText(entry->handle)));
    }
    std::string name;
    // GetArrowBlock also defines the block, so a name is written only when its block exists. Group
    // 5 names the block for both ends; 6 and 7 are added only when the ends differ, together with
    // group 173 at 1.
    if (GetArrowBlock(v.arrow_style[0], v.arrow_width[0], v.arrow_length[0], &name))
      groups.push_back(GroupValue::Text(5, name));
    if (v.arrow_style[0] != v.arrow_style[1]) {
      if (GetArrowBlock(v.arrow_style[0], v.arrow_width[0], v.arrow_length[0], &name))
        groups.push_back(GroupValue::Text(6, name));
      if (GetArrowBlock(v.arrow_style[1], v.arrow_width[1], v.arrow_length[1], &name))
        groups.push_back(GroupValue::Text(7, name));
    }
    bool finite = true;
    for (const GroupValue& g : groups)
      if (toolkit::FormOfGroupCode(g.code) == toolkit::GroupForm::kReal && !std::isfinite(g.real)) finite = false;
    if (!finite) continue;  // its dimensions keep the first style
    // Stored at the index the style has in dim_styles_, so that the result of FindDimStyle leads
    // straight to the handle.
    dim_style_handles_[i] = toolkit::AddTableEntry(&drawing, "DIMSTYLE", dim_styles_[i].name, 0, groups).handle;
  }
}

// The name is read back from the table through the handle, so it is spelled as the table keeps it.
// An index out of range or a handle without an entry gives "STANDARD".
std::string CDwgWriter::DimStyleNameOf(int index) const {
  const toolkit::Handle handle = index >= 0 && index < static_cast<int>(dim_style_handles_.size())
                                     ? dim_style_handles_[index]
                                     : toolkit::Handle{};
  const toolkit::TableEntry* entry = Drawing().FindEntryByHandle("DIMSTYLE", handle);
  return entry ? entry->name : "STANDARD";
}

// ---- Arrow blocks ----

bool CDwgWriter::GetArrowBlock(int style, double width, double length, std::string* name) {
  // Can add a block to the drawing, which may move the block list. A caller that holds a
  // BlockEntry pointer across this call must find the block again by name, as WriteDimension does.
  if (!GetArrowBlockName(style, width, length, name) || name->empty()) return false;
  const int slot = ArrowBlockSlot(*name);
  if (slot < 0) return false;
  if (!arrow_blocks_[slot]) DefineArrowBlock(kArrowBlockNames[slot], slot);
  return arrow_blocks_[slot];
}

int CDwgWriter::DefineArrowBlock(const std::string& name, int slot) {
  toolkit::DwgDrawing& drawing = Drawing();
  const double origin[3] = {0, 0, 0};
  // The block comes with its BLOCK and ENDBLK; the shape goes between.
  toolkit::BlockEntry& block = toolkit::AddBlock(&drawing, name, 0, origin);
  // Set before the entities are added; from here on GetArrowBlock answers true and does not define
  // the block a second time.
  arrow_blocks_[slot] = true;
  toolkit::EntityHeader header;
  header.layer = LayerHandle(kLayerZeroNumber);
  if (const toolkit::TableEntry* by_block = drawing.FindEntryByName("LTYPE", "BYBLOCK"))
    header.linetype = by_block->handle;
  // Colour 0 is BYBLOCK, like the line type above. The head thus takes its colour from the INSERT,
  // and that in turn from the dimension, so one block serves dimensions of any colour.
  header.color = 0;
  for (auto& [type, groups] : ArrowShape(name)) {
    header.type = type;
    toolkit::AddEntity(&drawing, &block, header, groups);
  }
  return 1;
}

// ---- Dimensions ----

bool CDwgWriter::IsDocumentRecord(const PrimitiveRecord* r) const {
  // Tests by address, so a record copied into a buffer, such as the run made by
  // BuildLineTextDimension, is not a document record even when its contents are equal.
  return r >= doc_->records() && r < doc_->records() + doc_->used_count();
}

int CDwgWriter::MapColor(int color, int layer) const {
  if (color == 255) return 0;  // BYBLOCK
  // Colours 0 to 252 go through the map held in tables_, others through the default map. The size
  // test keeps a shorter map from being read past its end.
  const int mapped = color >= 0 && color <= 252 && color < static_cast<int>(tables_.colors.size())
                         ? tables_.colors[color]
                         : FileColorOfDrawingColor(color);
  // BYLAYER is used only on layers 1 to 254 and only when the colour in the layer's table entry
  // equals the mapped one, so that the entity looks the same either way.
  if (settings_.use_by_layer_color && layer >= 1 && layer <= 254 &&
      doc_->layer_table()[layer].Get<std::uint16_t>(document::layer_entry::kColor) == mapped)
    return 256;  // BYLAYER
  return mapped;
}

void CDwgWriter::TextAnchorPoint(const PrimitiveRecord* text, int count, int kind, double* x,
                                 double* y) const {
  text::TextLayoutContext context;
  context.drawing_scale = doc_->page_settings().drawing_scale;
  context.half_width_ratio = doc_->text_values().single_byte_width_ratio;
  context.text_measure_mode = 1;
  context.fields = doc_->field_codes();
  double xs[5], ys[5];
  text::GetTextOutline(text, count, context, xs, ys);
  // Corners 0 and 3 end the base line, 1 and 2 the top line. For an outline (0,0), (0,3), (10,3),
  // (10,0) kind 0 gives (5, 0), kind 1 the middle of the diagonal at (5, 1.5), and kind 2 gives
  // (5, 3).
  const int a = kind == 2 ? 1 : 0, b = kind == 1 || kind == 2 ? 2 : 3;
  *x = (xs[a] + xs[b]) / 2;
  *y = (ys[a] + ys[b]) / 2;
}

// Builds a temporary dimension run in the layout PartsOf expects: head, dimension line, two
// extension lines, arrow sizes, then the text. WriteDimension can then treat a pair like any other
// dimension. A partner that is no text, or has fewer than four records, gives an empty buffer.
geometry::RecordBuffer CDwgWriter::BuildLineTextDimension(const PrimitiveRecord* line,
                                                          const PrimitiveRecord* text,
                                                          int text_count) const {
  geometry::RecordBuffer out;
  if (text_count < 4 || !IsText(text)) return out;
  // The list is as long as the text needs: five records and the text's.
  std::vector<PrimitiveRecord> records(static_cast<std::size_t>(5 + text_count));
  const double x1 = Get(line, f::line::x1), y1 = Get(line, f::line::y1);
  const double x2 = Get(line, f::line::x2), y2 = Get(line, f::line::y2);
  PrimitiveRecord& head = records[0];
  // The first 16 bytes carry the attributes that the primitives share, so the dimension takes over
  // those of the line. Type, flag and record count are among them and are set anew right after.
  std::copy(line->bytes, line->bytes + 16, head.bytes);
  head.set_type(geometry::OBJ_DIM);
  head.set_flag(0);
  head.set_nrec(static_cast<std::uint16_t>(records.size()));
  // Only a horizontal or vertical line can become kind 2, the rotated dimension, and only with the
  // vertical text setting at 1. A slanting line is always kind 1, the aligned one.
  const bool straight = x1 == x2 || y1 == y2;
  geometry::Set(&head, dim::dimid, static_cast<std::uint8_t>(settings_.dim_text_vertical == 1 && straight ? 2 : 1));
  // Text where it is, no extension lines, no arrowheads.
  geometry::Set(&head, dim::dimflag, static_cast<std::uint8_t>(dim::kKeepText | dim::kPointOnly1 | dim::kPointOnly2));
  geometry::Set(&head, dim::arrowdir1, static_cast<std::uint8_t>(1));
  geometry::Set(&head, dim::arrowdir2, static_cast<std::uint8_t>(1));
  geometry::Set(&head, dim::textpos, static_cast<std::uint8_t>(0x33));
  // The references handed out stay valid because the list has its full size from the start;
  // appending to it would break them. The arrow styles are never set and remain 0, so no heads are
  // drawn.
  const auto sub = [&](int index, std::uint8_t type) -> PrimitiveRecord& {
    PrimitiveRecord& r = records[static_cast<std::size_t>(index)];
    std::copy(head.bytes, head.bytes + 16, r.bytes);
    r.set_type(type);
    r.set_flag(geometry::kFlagMember);
    r.set_nrec(1);
    return r;
  };
  PrimitiveRecord& diml = sub(1, geometry::OBJ2_DIML);
  diml.Set<double>(dim::kX1, x1), diml.Set<double>(dim::kY1, y1);
  diml.Set<double>(dim::kX2, x2), diml.Set<double>(dim::kY2, y2);
  // The extension points coincide with the ends of the line. Nothing is drawn for them, as both
  // are suppressed by the flags, but they become the measured points 13 and 14 of the DIMENSION.
  PrimitiveRecord& ext1 = sub(2, geometry::OBJ2_EXTL);
  ext1.Set<double>(dim::kEX, x1), ext1.Set<double>(dim::kEY, y1);
  PrimitiveRecord& ext2 = sub(3, geometry::OBJ2_EXTL);
  ext2.Set<double>(dim::kEX, x2), ext2.Set<double>(dim::kEY, y2);
  PrimitiveRecord& arrows = sub(4, geometry::OBJ2_ARRP);
  const double scale = DrawingScale();
  arrows.Set<double>(dim::kW1, 2.5 / scale), arrows.Set<double>(dim::kL1, 7.5 / scale);
  arrows.Set<double>(dim::kW2, 2.5 / scale), arrows.Set<double>(dim::kL2, 7.5 / scale);
  std::copy(text, text + text_count, records.begin() + 5);
  PrimitiveRecord& text_head = records[5];
  // The text gives up its own attributes for those of the line, so that the pair goes out with one
  // set of them, the line's.
  text_head.set_attr(line->attr());
  text_head.set_ltype(line->ltype());
  text_head.set_material(line->material());
  text_head.set_group(line->group());
  text_head.set_linkno(line->linkno());
  out.Append(records.data(), static_cast<int>(records.size()));
  return out;
}

int CDwgWriter::WriteLinkedPair(const PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                                const toolkit::EntityHeader& header) {
  // A pair is one of the document's own primitives: a line and its text.
  const PrimitiveRecord* records = doc_->records();
  const PrimitiveRecord *line = nullptr, *text = nullptr, *partner = nullptr;
  int text_count = 0;
  if (r->type() == geometry::OBJ_LINE) {
    const int t = doc_->FindTextByLink(r->linkno(), 0);
    if (t < 0) return -1;
    line = r;
    text = partner = records + t;
    text_count = std::min<int>(text->nrec(), doc_->used_count() - t);
  } else {
    // Coming from the text, the line is looked up by the same link number. A member of another
    // primitive is refused, since writing it as a dimension would take a segment out of its
    // polyline.
    const int l = doc_->FindRecordByLink(r->linkno(), 0);
    // Only a line of its own pairs (a polyline's segment stays in it).
    if (l < 0 || records[l].type() != geometry::OBJ_LINE || (records[l].flag() & geometry::kFlagMember)) return -1;
    line = partner = records + l;
    text = r;
    text_count = count;
  }
  // The partner has already gone out in another pair, so this primitive finds none and is left to
  // be written as what it is. This keeps a line or text from appearing in two dimensions.
  if (consumed_.count(partner)) return -1;
  const geometry::RecordBuffer pair = BuildLineTextDimension(line, text, text_count);
  if (pair.count() <= 0 || !WriteDimension(pair.data(), pair.count(), block, header)) return 0;
  // Recorded only after the DIMENSION is written. If that fails the partner is not marked, so it
  // is not lost for having been tried here.
  consumed_.insert(partner);
  return 1;
}

int CDwgWriter::WriteDimension(const PrimitiveRecord* r, int count, toolkit::BlockEntry* block,
                               const toolkit::EntityHeader& header) {
  int kind = Get(r, dim::dimid);
  // Every dimension uses up a block number, also one not written so.
  const int number = dimension_blocks_++;
  const DimensionParts parts = PartsOf(r, count);
  // An ordinate dimension has no dimension line: it is written as drawn.
  if (kind < 1 || kind > 6 || !parts.line || ((kind == 3 || kind == 6) && !parts.arc))
    return WriteExploded(r, count, block);
  const PrimitiveRecord* diml = parts.line;
  const PrimitiveRecord* text = parts.text;
  const double p1x = diml->Get<double>(dim::kX1), p1y = diml->Get<double>(dim::kY1);
  const double p2x = diml->Get<double>(dim::kX2), p2y = diml->Get<double>(dim::kY2);
  const double e1 = diml->Get<double>(dim::kExt1), e2 = diml->Get<double>(dim::kExt2);
  const auto ext_x = [&](int k) { return parts.ext[k]->Get<double>(dim::kEX); };
  const auto ext_y = [&](int k) { return parts.ext[k]->Get<double>(dim::kEY); };
  // An aligned dimension runs parallel to its measured points, so both ends must be equally far
  // from them. With distances 10 and 14 the line has a direction of its own, and the dimension
  // becomes a rotated one that states its angle.
  if (kind == 1 && parts.ext_count == 2 &&
      std::fabs(std::hypot(p1x - ext_x(0), p1y - ext_y(0)) - std::hypot(p2x - ext_x(1), p2y - ext_y(1))) > 0.001)
    kind = 2;
  const int flags = Get(r, dim::dimflag);
  const bool moved_text = (flags & dim::kKeepText) != 0;
  // With the setting at 1 a moved text is tied to the dimension line: its anchor becomes the
  // middle of its base line and its distance from the line is written as the gap.
  const bool text_on_line = moved_text && settings_.dim_move_text_width_line == 1;
  const double scale = DrawingScale();
  const int layer = r->layer();
  // Arrow blocks and this dimension's block move the block list: the
  // target is found again by its name.
  const std::string owner = block->name;

  // ---- The block's entities, all collected before the block is begun.
  struct Item {
    int type;
    std::vector<GroupValue> groups;
    // BYBLOCK lets the parts follow the colour of the DIMENSION entity; only a text with another
    // colour than the dimension sets its own.
    int color = 0;  // BYBLOCK
  };
  std::vector<Item> items;
  const auto add_line = [&](double x1, double y1, double x2, double y2) {
    items.push_back({toolkit::kLine, LineGroups(x1, y1, x2, y2)});
  };
  const auto extension_line = [&](int k, int suppressed, double px, double py) {
    // `suppressed` is the flag bit for this end, and when it is set only the measured point is
    // used. An extension line the run does not have is passed over as well.
    if ((flags & suppressed) || parts.ext_count <= k) return;
    const double ex = ext_x(k), ey = ext_y(k);
    const double dx = px - ex, dy = py - ey, length = std::hypot(dx, dy);
    const double offset = parts.ext[k]->Get<double>(dim::kOffset), beyond = parts.ext[k]->Get<double>(dim::kExt);
    double x1 = ex, y1 = ey, x2 = px, y2 = py;
    // The line starts `offset` away from the measured point and ends `beyond` past the dimension
    // line. From (0,0) to (0,10) with offset 1 and beyond 2 it runs from (0,1) to (0,12). A length
    // of zero has no direction and must not be divided by.
    if (length > 0 && offset != 0) x1 += dx * offset / length, y1 += dy * offset / length;
    if (length > 0 && beyond != 0) x2 += dx * beyond / length, y2 += dy * beyond / length;
    add_line(x1, y1, x2, y2);
  };
  // An arrowhead: the arrow block inserted, or a filled triangle.
  const auto arrowhead = [&](int end, double px, double py, double dx, double dy) {
    // The direction passed in is the one in which the tip points, away from the middle of the
    // dimension line. Place 0 draws nothing, place 2 turns the head around so that it comes from
    // outside.
    const int style = end == 0 ? Get(r, dim::arrowstyle1) : Get(r, dim::arrowstyle2);
    const int place = end == 0 ? Get(r, dim::arrowdir1) : Get(r, dim::arrowdir2);
    const double w = parts.arrows->Get<double>(end == 0 ? dim::kW1 : dim::kW2);
    const double l = parts.arrows->Get<double>(end == 0 ? dim::kL1 : dim::kL2);
    std::string name;
    if (style == 0) {
      GetArrowBlock(0, w, l, &name);  // "_NONE", which styles name
      return;
    }
    if (place == 0) return;
    if (place == 2) dx = -dx, dy = -dy;
    const double phi = std::atan2(dy, dx);
    if (GetArrowBlock(style, w, l, &name)) {
      // Same choice as in ArrowSize, but with the sizes of this end. The unit block is scaled
      // equally in all three directions, so a head's own proportions do not reach the inserted
      // block.
      const double s = style >= 4 && style <= 7 ? l : w;
      std::vector<GroupValue> groups = {GroupValue::Text(2, name)};
      const std::vector<GroupValue> at = Points({{px, py, 0}}, 10);
      groups.insert(groups.end(), at.begin(), at.end());
      for (const GroupValue& g : {GroupValue::Real(41, s), GroupValue::Real(42, s), GroupValue::Real(43, s),
                                  GroupValue::Real(50, geometry::CalcAngleDeg(dx, dy))})
        groups.push_back(g);
      items.push_back({toolkit::kInsert, groups});
      return;
    }
    const double c = std::cos(phi), sn = std::sin(phi);
    // Turns a point given along (u) and across (v) the arrow into the drawing around the tip. With
    // the tip at (10,0), direction (1,0), length 3 and width 1 the base corners are (7, 0.5) and
    // (7, -0.5).
    const auto turned = [&](double u, double v) { return std::array<double, 3>{px + u * c - v * sn, py + u * sn + v * c, 0}; };
    items.push_back({toolkit::kSolid, Points({{px, py, 0}, turned(-l, w / 2), turned(-l, -w / 2), {px, py, 0}}, 10)});
  };
  const double length = std::hypot(p2x - p1x, p2y - p1y);
  const auto straight_line = [&] {
    // A line of no length has no direction: neither line nor arrowheads.
    if (!(length > 0)) return;
    const double ux = (p2x - p1x) / length, uy = (p2y - p1y) / length;
    // The line is drawn past its ends by e1 and e2: from (0,0) to (10,0) with 2 at both ends it
    // goes from -2 to 12. The arrowheads stay at P1 and P2.
    if (!(flags & dim::kNoDimensionLine)) add_line(p1x - ux * e1, p1y - uy * e1, p2x + ux * e2, p2y + uy * e2);
    if (parts.arrows) {
      arrowhead(0, p1x, p1y, -ux, -uy);
      arrowhead(1, p2x, p2y, ux, uy);
    }
  };
  if (kind == 1 || kind == 2) {
    extension_line(0, dim::kPointOnly1, p1x, p1y);
    extension_line(1, dim::kPointOnly2, p2x, p2y);
    straight_line();
  } else if (kind == 4 || kind == 5) {
    // Radius and diameter dimensions have no extension lines, only the line through P1 and P2 with
    // its heads.
    straight_line();
  } else {
    extension_line(0, dim::kPointOnly1, p1x, p1y);
    extension_line(1, dim::kPointOnly2, p2x, p2y);
    const double cx = parts.arc->Get<double>(dim::kCX), cy = parts.arc->Get<double>(dim::kCY);
    const double radius = std::hypot(p1x - cx, p1y - cy);
    double start = geometry::CalcAngleDeg(p1x - cx, p1y - cy), end = geometry::CalcAngleDeg(p2x - cx, p2y - cy);
    if (radius > 0) {
      // The angles before they are lengthened. The heads need these, since they sit at P1 and P2
      // and not at the ends of the drawn arc.
      const double a1 = start, a2 = end;
      if (!(flags & dim::kNoDimensionLine)) {
        // e1 and e2 are lengths along the arc and become degrees here: 1 at a radius of 10 is
        // about 5.73 degrees. The arc runs counter-clockwise from P1 to P2, so the start goes down
        // and the end up, and both may leave the range of a full turn until they are normalised.
        if (e1 > 0) start -= e1 * 360 / (2 * M_PI * radius);
        if (e2 > 0) end += e2 * 360 / (2 * M_PI * radius);
        geometry::NormalizeAngleDeg(&start);
        geometry::NormalizeAngleDeg(&end);
        std::vector<GroupValue> groups = Points({{cx, cy, 0}}, 10);
        for (const GroupValue& g : {GroupValue::Real(40, radius), GroupValue::Real(50, start), GroupValue::Real(51, end)})
          groups.push_back(g);
        items.push_back({toolkit::kArc, groups});
      }
      if (parts.arrows) {
        // An arrowhead drawn by its length lies along the chord it spans on
        // the arc; others along the tangent.
        const auto direction = [&](int end_index, double px, double py, double pa, double fallback,
                                   double* dx, double* dy) {
          const int style = end_index == 0 ? Get(r, dim::arrowstyle1) : Get(r, dim::arrowstyle2);
          const int place = end_index == 0 ? Get(r, dim::arrowdir1) : Get(r, dim::arrowdir2);
          const double l = parts.arrows->Get<double>(end_index == 0 ? dim::kL1 : dim::kL2);
          *dx = std::cos(fallback * geometry::kDegToRad), *dy = std::sin(fallback * geometry::kDegToRad);
          // The tangent already set remains the answer for reversed heads, for styles sized by
          // width and for heads without length.
          if (place != 1 || style < 4 || style > 7 || !(l > 0)) return;
          double hx[2], hy[2];
          // A circle of the arrow's length around the tip meets the arc where the tail of the head
          // should lie. Without a hit, as when the head is longer than the arc can hold, the
          // tangent is kept.
          const int n = geometry::IntersectCircleArc(px, py, l, cx, cy, radius, a1, a2, &hx[0], &hy[0], &hx[1], &hy[1]);
          if (n <= 0) return;
          int pick = 0;
          if (n == 2) {
            const double h0 = geometry::CalcAngleDeg(hx[0] - cx, hy[0] - cy), h1 = geometry::CalcAngleDeg(hx[1] - cx, hy[1] - cy);
            pick = end_index == 0 ? (geometry::IsAngleOnArc(pa, h1, h0) ? 0 : 1)
                                  : (geometry::IsAngleOnArc(h0, pa, h1) ? 1 : 0);
          }
          const double dx2 = px - hx[pick], dy2 = py - hy[pick], d = std::hypot(dx2, dy2);
          if (d > 0) *dx = dx2 / d, *dy = dy2 / d;
        };
        double dx, dy;
        // The arc leaves P1 counter-clockwise, so a1 - 90 points away from it; at P2 the outward
        // tangent is a2 + 90.
        direction(0, p1x, p1y, a1, a1 - 90, &dx, &dy);
        arrowhead(0, p1x, p1y, dx, dy);
        direction(1, p2x, p2y, a2, a2 + 90, &dx, &dy);
        arrowhead(1, p2x, p2y, dx, dy);
      }
    }
  }
  // The text: MTEXT from AC1012 on, before it the TEXT lines it is drawn as.
  std::string shown;
  double text_h = 0, text_angle = 0, anchor_x = 0, anchor_y = 0;
  int text_color = 0;
  if (text) {
    int breaks = 0;
    doc_->GetTextString(text, &shown, &breaks);
    text_h = Get(text, f::text::takasa);
    if (Get(text, f::text::scaleflag)) text_h /= scale;
    text_angle = Get(text, f::text::kaiten) * geometry::kDegToRad;
    TextAnchorPoint(text, parts.text_count, text_on_line ? 0 : 1, &anchor_x, &anchor_y);
    // A text in the dimension's colour is BYBLOCK and follows it when it is changed later.
    text_color = text->color() == r->color() ? 0 : MapColor(text->color(), layer);
    if (settings_.version >= 2) {
      const std::string contents = MTextContents(shown);
      // The insertion point and group 71 belong together: 8 attaches at the bottom centre and goes
      // with the base line anchor, 5 at the middle and goes with the centre. A width of 0 in group
      // 41 keeps the text from being wrapped, and 11, 21, 31 give its direction.
      std::vector<GroupValue> groups = Points({{anchor_x, anchor_y, 0}}, 10);
      for (const GroupValue& g :
           {GroupValue::Real(40, text_h), GroupValue::Real(41, 0), GroupValue::Integer(71, text_on_line ? 8 : 5),
            GroupValue::Text(1, "{\\A1;" + contents + "}"),
            GroupValue::Text(7, tables_.styles[FindTextStyleIndex(text)].output),
            GroupValue::Real(11, std::cos(text_angle)), GroupValue::Real(21, std::sin(text_angle)),
            GroupValue::Real(31, 0)})
        groups.push_back(g);
      items.push_back({toolkit::kMText, groups, text_color});
    }
  }

  // ---- The DIMENSION itself.
  const int style_index = FindDimStyle(DimStyleValuesOf(r, count));
  // With style 0 the comparisons below run against the zero values of entry 0, so most of what the
  // dimension has is written out as its own data. The conditional makes a copy, which this
  // reference keeps alive to the end of the method.
  const DimStyleValues& style = dim_styles_.empty() ? DimStyleValues{} : dim_styles_[style_index].values;
  // An arc's length has no DIMENSION of its own before AC1018: it goes out
  // as the angular dimension of three points it is drawn as, showing its
  // length as its text (below), so that a reader measuring it again shows
  // the length and finds the arc's centre and ends.
  static constexpr int kTypeOfKind[7] = {0, 1, 0, 5, 4, 3, 5};
  const bool angular = kind == 3 || kind == 6;
  // Bit 0x20 says that the block belongs to this dimension alone, 0x80 that the text was placed by
  // the user. A rotated dimension with a moved text, setting 0, gets 0 + 32 + 128 = 160.
  int type = kTypeOfKind[kind] | 0x20;
  if (moved_text && settings_.dim_move_text_width_line < 2) type |= 0x80;
  const std::string name = "*D" + std::to_string(number);
  std::vector<GroupValue> groups = {GroupValue::Text(2, name)};
  const auto point = [&](int code, double x, double y) {
    const std::vector<GroupValue> at = Points({{x, y, 0}}, code);
    groups.insert(groups.end(), at.begin(), at.end());
  };
  // A radius dimension is defined by its centre (10) and the point on its
  // curve (15), a diameter by the two ends of its chord (10 and 15): P1
  // and P2 of the dimension line. Without them a reader measures from the
  // origin.
  const bool radial = kind == 4 || kind == 5;
  double def_x = radial ? p1x : p2x, def_y = radial ? p1y : p2y;
  if (angular) {
    // A point of the arc a third of the way from P1 to P2.
    const double cx = parts.arc->Get<double>(dim::kCX), cy = parts.arc->Get<double>(dim::kCY);
    const double radius = std::hypot(p1x - cx, p1y - cy);
    const double a1 = geometry::CalcAngleDeg(p1x - cx, p1y - cy), a2 = geometry::CalcAngleDeg(p2x - cx, p2y - cy);
    // The sweep is counter-clockwise and crosses zero when a1 is the greater: from 350 to 20 it is
    // 30, and the point lies a third along, at 360 degrees. Being on the arc between its ends, it
    // tells a reader which of the possible angles is meant.
    const double sweep = a1 < a2 ? a2 - a1 : a2 + 360 - a1;
    const double phi = (a1 + sweep / 3) * geometry::kDegToRad;
    def_x = cx + radius * std::cos(phi);
    def_y = cy + radius * std::sin(phi);
  }
  point(10, def_x, def_y);
  if (text) {
    double mx = anchor_x, my = anchor_y;
    // For a text on the line, point 11 is moved to the foot of the perpendicular on the dimension
    // line; the distance lost by this is written as the gap in group 147 below.
    if (text_on_line && (kind == 1 || kind == 2)) geometry::CalcPerpendicularFoot(anchor_x, anchor_y, p1x, p1y, p2x, p2y, &mx, &my);
    point(11, mx, my);
  }
  groups.push_back(GroupValue::Integer(70, type));
  if (settings_.version >= 2) groups.push_back(GroupValue::Integer(71, 5));
  // Group 1 replaces the measured value with the text shown. Without it a reader displays its own
  // measurement, which for kind 6 would be an angle instead of the arc's length.
  if (text && ((flags & 0x01) || kind == 6)) groups.push_back(GroupValue::Text(1, shown));
  groups.push_back(GroupValue::Text(3, DimStyleNameOf(style_index)));
  if (kind <= 3 || angular) {
    if (parts.ext_count > 0) point(13, ext_x(0), ext_y(0));
    if (parts.ext_count > 1) point(14, ext_x(1), ext_y(1));
  }
  if (angular) point(15, parts.arc->Get<double>(dim::kCX), parts.arc->Get<double>(dim::kCY));
  if (radial) {
    point(15, p2x, p2y);
    // The leader length only guides a program that places the text
    // itself; the text here has its place (11).
    groups.push_back(GroupValue::Real(40, 0));
  }
  // Without group 50 the angle is 0, which suits a horizontal line. A vertical one from (0,0) to
  // (0,5) gets 90.
  if (kind == 2 && p1y != p2y) groups.push_back(GroupValue::Real(50, geometry::CalcAngleDeg(p2x - p1x, p2y - p1y)));

  // What this dimension has differently from its style: "DSTYLE" data of
  // the application ACAD, pairs of a DIMSTYLE group code and its value.
  std::vector<GroupValue> dstyle = {GroupValue::Text(1001, "ACAD"), GroupValue::Text(1000, "DSTYLE"),
                                    GroupValue::Text(1002, "{")};
  // An override takes two groups, the DIMSTYLE code as a 1070 and then its value in the form that
  // fits it. The two must stay next to each other, as readers take the list in pairs.
  const auto real_pair = [&](int code, double value) {
    dstyle.push_back(GroupValue::Integer(1070, code));
    dstyle.push_back(GroupValue::Real(1040, value));
  };
  const auto integer_pair = [&](int code, int value) {
    dstyle.push_back(GroupValue::Integer(1070, code));
    dstyle.push_back(GroupValue::Integer(1070, value));
  };
  const auto text_pair = [&](int code, int value_code, const std::string& value) {
    dstyle.push_back(GroupValue::Integer(1070, code));
    dstyle.push_back(GroupValue::Text(value_code, value));
  };
  const int arrow1 = Get(r, dim::arrowstyle1), arrow2 = Get(r, dim::arrowstyle2);
  const DimStyleValues own = DimStyleValuesOf(r, count);
  if (parts.arrows && ArrowSize(own) != ArrowSize(style)) real_pair(41, ArrowSize(own));
  if (parts.ext_count > 0 && own.ext_offset[0] != style.ext_offset[0]) real_pair(42, own.ext_offset[0]);
  // Written without a comparison, like 73, 74, 77, 172 and 174 below, so that the values hold also
  // for a dimension whose style fell back to STANDARD.
  real_pair(43, 1000.0);
  if (parts.ext_count > 0 && own.ext_beyond[0] != style.ext_beyond[0]) real_pair(44, own.ext_beyond[0]);
  integer_pair(73, 0);
  integer_pair(74, 0);
  if ((flags & dim::kPointOnly1) != (style.flags & dim::kPointOnly1)) integer_pair(75, (flags & dim::kPointOnly1) ? 1 : 0);
  if ((flags & dim::kPointOnly2) != (style.flags & dim::kPointOnly2)) integer_pair(76, (flags & dim::kPointOnly2) ? 1 : 0);
  integer_pair(77, 1);
  if (text && (own.numeric_flags & 1) != (style.numeric_flags & 1)) integer_pair(78, (own.numeric_flags & 1) ? 8 : 0);
  if (text && text_h != DrawingHeight(style, scale)) real_pair(140, text_h);
  if (text && text->type() == geometry::OBJ_NUMTEXT && kind != 3 && kind != 6 && length > 0) {
    const double factor = Get(text, f::text::value) / length;
    if (std::fabs(factor - 1) > 0.01) real_pair(144, factor);
  }
  if (!text_on_line) {
    if (own.gap != style.gap) real_pair(147, own.gap);
  } else if (text && (kind == 1 || kind == 2)) {
    double fx, fy;
    if (geometry::CalcPerpendicularFoot(anchor_x, anchor_y, p1x, p1y, p2x, p2y, &fx, &fy)) {
      // The gap is measured from the base line of the text to the dimension line, so that a reader
      // placing the text from point 11 puts it where it was.
      const double gap = std::hypot(anchor_x - fx, anchor_y - fy);
      if (gap != style.gap) real_pair(147, gap);
    }
  }
  integer_pair(172, 1);
  if (arrow1 != arrow2) integer_pair(173, 1);
  integer_pair(174, 1);
  if (text && text->color() != r->color()) integer_pair(178, MapColor(text->color(), layer));
  if (text) integer_pair(179, std::max(0, own.decimals));
  if (text && own.decimals != style.decimals) integer_pair(271, std::max(0, own.decimals));
  // DIMFIT gave way to DIMTMOVE after AC1014: the moved text's 5 is for
  // the versions that still read it, and the versions after AC1015 are
  // told the fit of a text that stays.
  const bool text_moves = moved_text && settings_.dim_move_text_width_line == 0;
  // Only with the setting at 0 is the text free to move without its dimension line; with 1 or 2 a
  // moved text is described like one that stays.
  if (text_moves) integer_pair(279, 2);
  if (text_moves && settings_.version <= 3) integer_pair(287, 5);
  if (!text_moves || settings_.version > 4) integer_pair(287, 3);
  if (own.alignment != style.alignment) integer_pair(280, JustificationOf(own.alignment));
  if ((flags & dim::kNoDimensionLine) != (style.flags & dim::kNoDimensionLine))
    integer_pair(281, (flags & dim::kNoDimensionLine) ? 1 : 0);
  integer_pair(289, 3);
  if (text && settings_.version >= 2 && own.font_kind != style.font_kind &&
      !platform::EqualsCp932NoCase(own.face, style.face)) {
    if (const toolkit::TableEntry* entry =
            Drawing().FindEntryByName("STYLE", tables_.styles[FindTextStyleIndex(text)].output))
      text_pair(340, 1005, HandleText(entry->handle));
  }
  std::string arrow_name;
  if (parts.arrows) {
    const double w1 = parts.arrows->Get<double>(dim::kW1), l1 = parts.arrows->Get<double>(dim::kL1);
    const double w2 = parts.arrows->Get<double>(dim::kW2), l2 = parts.arrows->Get<double>(dim::kL2);
    // The blocks named are defined, so that every name finds its block.
    if (arrow1 == arrow2) {
      if (GetArrowBlock(arrow1, w1, l1, &arrow_name)) text_pair(5, 1000, arrow_name);
    } else {
      if (GetArrowBlock(arrow1, w1, l1, &arrow_name)) text_pair(6, 1000, arrow_name);
      if (GetArrowBlock(arrow2, w2, l2, &arrow_name)) text_pair(7, 1000, arrow_name);
    }
  }
  dstyle.push_back(GroupValue::Text(1002, "}"));
  groups.insert(groups.end(), dstyle.begin(), dstyle.end());

  // Nothing that is not a number reaches the file: a dimension with such a
  // value is left out whole, before its block is begun.
  for (const Item& item : items)
    for (const GroupValue& g : item.groups)
      if (toolkit::FormOfGroupCode(g.code) == toolkit::GroupForm::kReal && !std::isfinite(g.real)) {
        // The number taken at the start is not given back, so the names "*D%d" may have gaps.
        // Arrow blocks defined on the way stay in the drawing, complete and usable by others.
        ++skipped_;
        return 0;
      }
  for (const GroupValue& g : groups)
    if (toolkit::FormOfGroupCode(g.code) == toolkit::GroupForm::kReal && !std::isfinite(g.real)) {
      ++skipped_;
      return 0;
    }

  toolkit::DwgDrawing& drawing = Drawing();
  const double origin[3] = {0, 0, 0};
  toolkit::BlockEntry* own_block = &toolkit::AddBlock(&drawing, name, 1, origin);
  // The parts keep the layer of the dimension, but take its line type through BYBLOCK and have no
  // thickness.
  toolkit::EntityHeader inside = header;
  inside.thickness = 0;
  if (const toolkit::TableEntry* by_block = drawing.FindEntryByName("LTYPE", "BYBLOCK"))
    inside.linetype = by_block->handle;
  for (const Item& item : items) {
    inside.type = item.type;
    inside.color = item.color;
    toolkit::AddEntity(&drawing, own_block, inside, item.groups);
  }
  // Before AC1012 there is no MTEXT, so no text is among the items and it is added here as TEXT
  // lines with the colour found above.
  if (text && settings_.version < 2) {
    inside.color = text_color;
    WriteText(text, parts.text_count, own_block, inside);
  }
  toolkit::EntityHeader entity = header;
  entity.thickness = 0;
  entity.type = toolkit::kDimension;
  // `block` may point to a moved entry after the AddBlock calls, so the target is looked up by the
  // name kept at the start. The DIMENSION follows its block, which is complete by now.
  toolkit::AddEntity(&drawing, drawing.FindBlockByName(owner), entity, groups);
  ++written_;
  return 1;
}

}  // namespace exchange::dwg
