/*
 * Turns the records of a drawing into SXF tables, assemblies and features and hands them one by
 * one to an SxfFile. A first pass over the records finds the blocks placed and the attributes in
 * use; then the tables are written and the codes they return are kept, because features refer to
 * colours, layers, widths and fonts by code. Composite curves, block figures and groups follow,
 * then the drawing's own members and the sheet. What the file refuses goes as a message into the
 * report and the run continues where it can. Later steps look up earlier results by the address of
 * a record, so the records must stay in place during the run. The free functions at the end hold
 * the mapping rules for widths, arrows, markers, layer names and line patterns.
 */
#include "exchange/sxf/sxf_export.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <unordered_map>

#include "document/curve_approximation.h"
#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "geometry/curve_polyline.h"
#include "geometry/text_frame.h"
#include "platform/cp932.h"

namespace exchange::sxf {
namespace {

using geometry::PrimitiveRecord;
namespace gf = geometry::fields;

// Indexed by drawing colour number. The tables count from 1, so entry 0 is a blank that
// WriteTables does not reach.
constexpr const char* kColourNames[17] = {"",         "blue",      "red",        "magenta",    "green",
                                          "cyan",     "yellow",    "white",      "lightgray",  "deeppink",
                                          "brown",    "orange",    "lightgreen", "lightblue",  "lavender",
                                          "darkgray", "black"};
constexpr const char* kFirstLineTypes[6] = {"", "continuous", "dashed", "dotted", "chain", "chain double dash"};
// Names for line types without one of their own, chosen by the kind and completed with the table
// number: kind 1 at number 9 becomes "$$dashed_9".
constexpr const char* kKindNames[5] = {"$$continuous_%d", "$$dashed_%d", "$$dotted_%d", "$$chain_%d",
                                       "$$chain double dash_%d"};
// Indexed by point style 0 to 9; style 3, for example, gives marker 7. Several styles share a
// marker, so the mapping cannot be turned back.
constexpr int kMarkerOfStyle[10] = {1, 3, 4, 7, 2, 5, 2, 5, 1, 6};
// Base points by the text's alignment 0 to 10, one table for each writing direction. Alignments 3
// and 7 repeat the value of alignment 0: 1 for horizontal text and 7 for vertical text.
constexpr int kHorizontalBase[11] = {1, 2, 3, 1, 4, 5, 6, 1, 7, 8, 9};
constexpr int kVerticalBase[11] = {7, 4, 1, 7, 8, 5, 2, 7, 9, 6, 3};
constexpr const char kFigureName[] = "図面";

// A package counts as one record, so a walk goes on into its members; another primitive is passed
// with the records it owns. The lower bound of 1 keeps a walk moving when a record count is zero.
int Step(const PrimitiveRecord& r) { return r.type() == geometry::OBJ_PACKAGE ? 1 : std::max<int>(1, r.nrec()); }

// A package a block reference, a dimension or a leader generates holds what
// its owner shows; the owner itself is written (a placement, a dimension, a
// leader), so the generated package is stepped over with its members. A
// plain package is entered.
bool IsGenerated(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_PACKAGE && geometry::Get(&r, gf::package::packageid) != 0;
}
// The step for writing: a generated package is passed whole, a plain one is entered.
int WrittenStep(const PrimitiveRecord& r) { return IsGenerated(r) ? std::max<int>(1, r.nrec()) : Step(r); }
// In the figures a reference shows, what its inner references show is in
// their block packages (their owners are not copied): those are entered.
bool IsBlockPackage(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_PACKAGE && geometry::Get(&r, gf::package::packageid) == 1;
}
int ShownStep(const PrimitiveRecord& r) { return IsBlockPackage(r) ? 1 : WrittenStep(r); }

// A placing of a composite figure holds a position, a turn and two scales
// above zero: a reference mirrored (a scale of zero or below) cannot be
// written as one. (Turns about x and y do not move plane figures.)
bool LocateHolds(const PrimitiveRecord* reference, int n) {
  // The scales lie at offsets 40 and 48 of the reference's second record. Without that record
  // there is nothing to test and the answer is true; scales of 1 and -1 give false, and FindBlocks
  // then takes the figures themselves.
  if (n < 2) return true;
  const PrimitiveRecord& p = reference[1];
  return p.Get<double>(40) > 0 && p.Get<double>(48) > 0;
}

// Brings an angle into 0 up to but not including 360, and turns a value within the tolerance of
// 360 into 0. So -90 becomes 270, and 359.9999 with a tolerance of 0.001 becomes 0. Infinite and
// undefined angles become 0.
double Normalized(double degrees, double tolerance) {
  if (!std::isfinite(degrees)) return 0;
  degrees = std::fmod(degrees, 360);
  if (degrees < 0) degrees += 360;
  if (std::fabs(degrees - 360) <= tolerance) degrees = 0;
  return degrees;
}

std::string Format(const char* pattern, int number) {
  char buffer[96];
  // A result longer than the buffer is cut, not written past its end.
  std::snprintf(buffer, sizeof buffer, pattern, number);
  return buffer;
}

// A run of records: the drawing's array or a block definition's.
struct RecordRun {
  // Borrowed from the document or from a RecordBuffer, which must outlive the run.
  const PrimitiveRecord* records = nullptr;
  int count = 0;
};

class Exporter {
 public:
  // Keeps references to the document and the settings and plain pointers to the file and the
  // report; the caller owns them and they must last until Run returns.
  Exporter(const document::COrvaneDoc& doc, const SxfWriteSettings& settings, SxfFile* file, SxfExportReport* report)
      : doc_(doc), s_(settings), file_(file), report_(report) {
    const document::PageSettings& page = doc.page_settings();
    // A scale of zero, below zero, infinite or undefined is replaced by 1, since it is divided by
    // here and in TextOf.
    scale_ = page.drawing_scale > 0 && std::isfinite(page.drawing_scale) ? page.drawing_scale : 1;
    // The sheet's origin is the paper's lower left corner.
    origin_x_ = page.paper_origin_x;
    // The page stores its upper edge, and the paper height is in paper units, so it is divided by
    // the scale to reach drawing units: a height of 210 at scale 0.01 puts the lower edge 21000
    // units below.
    origin_y_ = page.paper_origin_y - page.paper_height / scale_;
    // Chooses between two layouts. When set, the whole drawing becomes one composite figure placed
    // on the sheet at its scale; otherwise its members go straight onto the sheet, which only fits
    // a scale of 1.
    elements_ = s_.nSymbolConv == 1 || scale_ != 1;
    main_ = RecordRun{doc.records(), doc.used_count()};
  }

  // The order matters. FindBlocks supplies the runs CollectUsed looks through, CollectUsed decides
  // what the tables contain, and the tables supply the codes for everything after them. Curves
  // come before the fills that name them, and blocks and groups before the placings that name
  // them.
  int Run() {
    FindBlocks();
    CollectUsed();
    WriteTables();
    WriteCurves();
    WriteBlocks();
    WriteGroups(main_, 0, main_.count, origin_x_, origin_y_);
    if (elements_) {
      // Without the figure there is nothing to place, so the run ends here, before the members and
      // the sheet; the refusal is already in the report.
      if (Refused(file_->WriteAssemblyName(SxfCompositeFigure{platform::Utf8ToCp932(kFigureName), 1}))) return 1;
      WriteMembers(main_, 0, main_.count, origin_x_, origin_y_);
      WriteSheet();
      const SxfFigureLocate locate{1, platform::Utf8ToCp932(kFigureName), 0, 0, 0, scale_, scale_};
      Feature(locate);
    } else {
      WriteSheet();
      WriteMembers(main_, 0, main_.count, origin_x_, origin_y_);
    }
    return 1;
  }

 private:
  // A result above zero is a code or a success. Anything else moves the file's waiting messages
  // into the report, so that they are not taken for those of a later call.
  bool Refused(int result) {
    if (result > 0) return false;
    std::string text;
    int number = 0;
    while (file_->PopMessage(&text, &number)) report_->dropped.push_back(text);
    return true;
  }
  void Drop(const std::string& why) { report_->dropped.push_back(why); }

  // ---- What is used ----

  // Block definitions named by references, in the order their first
  // reference comes, inner ones before the blocks that place them.
  void FindBlocks() {
    const document::BlockTable& table = doc_.block_table();
    std::vector<int> state(table.count(), 0);  // 0 new, 1 being visited, 2 done
    // Walks a run and follows its references depth first. The origin passed along is the one later
    // subtracted from the run's coordinates: the sheet's for the drawing, zero for a block
    // definition.
    std::function<void(const RecordRun&, double, double)> visit = [&](const RecordRun& run, double ox, double oy) {
      for (int i = 0; i < run.count;) {
        const PrimitiveRecord& r = run.records[i];
        if (r.type() == geometry::EMARK) break;
        const int n = std::min(Step(r), run.count - i);
        if (r.type() == geometry::OBJ_BLOCK && !LocateHolds(&r, n)) {
          // Written as the figures it shows, where it shows them.
          Shown shown{doc_.MakeBlockPackage(table, &r, run.count - i), ox, oy};
          // The index is stored by the address of the reference, which is how WritePrimitive finds
          // the figures again. An empty package is not kept, so RunOf can take the address of the
          // first record.
          if (!shown.records.empty() && shown_of_.emplace(&r, shown_.size()).second) shown_.push_back(std::move(shown));
        } else if (r.type() == geometry::OBJ_BLOCK) {
          // A name the table does not know is passed over here; WritePrimitive reports it when it
          // meets the reference.
          const int index = table.Find(geometry::GetText(&r, geometry::RecordText{0, 32, document::kBlockNameSize}));
          if (index >= 0 && state[index] == 0) {
            state[index] = 1;  // a block placing itself is not followed again
            visit(BlockRun(index), 0, 0);
            state[index] = 2;
            // Added only after the visit of its own references: if A places B, the order is B, A,
            // and B exists in the file when A's placing names it.
            block_order_.push_back(index);
          }
        }
        i += Step(r);
      }
    };
    visit(main_, origin_x_, origin_y_);
  }
  // Needs at least one record, as it takes the address of the first.
  static RecordRun RunOf(const geometry::RecordBuffer& records) { return RecordRun{&records[0], records.count()}; }
  RecordRun BlockRun(int index) const {
    const document::BlockTable& table = doc_.block_table();
    const geometry::RecordBuffer& records = *table.records(index);
    // The count in the table entry is held to the size of the buffer, so a walk cannot leave the
    // block's records.
    const int count = std::clamp(document::BlockRecordCount(*table.entry(index)), 0, records.capacity());
    return count > 0 ? RecordRun{&records[0], count} : RecordRun{};
  }

  template <class F>
  void ForEachPrimitive(const RecordRun& run, F use, int (*step)(const PrimitiveRecord&) = Step) {
    // Calls `use` for the primitives of a run, package heads included. The walk ends at the end
    // mark or at a primitive whose records would reach past the run; system records are stepped
    // over without a call. The step function decides which packages are entered.
    for (int i = 0; i < run.count;) {
      const PrimitiveRecord& r = run.records[i];
      if (r.type() == geometry::EMARK) break;
      const int n = step(r);
      if (i + n > run.count) break;
      if (r.type() >= 1 && r.type() < geometry::kFirstSystemType) use(&r, n);
      i += n;
    }
  }

  void CollectUsed() {
    // Marks what the tables must offer before any feature asks for a code. The fill colour is
    // marked apart from the outline's, since the two may differ and a fill needs a code of its
    // own.
    auto mark = [&](const PrimitiveRecord* r, int) {
      if (r->type() == geometry::OBJ_PACKAGE) return;
      used_layers_[std::clamp(r->layer(), 0, 255)] = true;
      used_colours_[r->color()] = true;
      used_ltypes_[r->ltype()] = true;
      used_widths_[r->width()] = true;
      const int fill = FillColour(r);
      if (fill > 0) used_colours_[fill] = true;
      if (r->type() == geometry::OBJ_TEXT || r->type() == geometry::OBJ_NUMTEXT) AddFont(FaceOf(r));
    };
    ForEachPrimitive(main_, mark);
    for (int index : block_order_) ForEachPrimitive(BlockRun(index), mark);
    for (const Shown& shown : shown_) ForEachPrimitive(RunOf(shown.records), mark);
    // Layer 0 gets no table entry; Code gives its records the first layer code handed out.
    used_layers_[0] = false;
  }

  // The fill colour of a filled closed polyline, circle or ellipse (1-252),
  // an RGB fill mapped to the nearest drawing colour; 0 when not filled.
  int FillColour(const PrimitiveRecord* r) {
    // CollectUsed, WriteCurvesOf and WriteFill all ask here, so they agree on what counts as
    // filled and in which colour.
    int fill = 0;
    std::uint32_t rgb = 0;
    // Only a closed polyline of kind 0 can be filled; curve polylines and open ones give 0
    // whatever their fill fields contain.
    if (r->type() == geometry::OBJ_POLYLINE && geometry::Get(r, gf::polyline::polyid) == 0 &&
        (geometry::Get(r, gf::polyline::polyflag) & gf::polyline::kClosed)) {
      fill = geometry::Get(r, gf::polyline::fillcolor);
      rgb = geometry::Get(r, gf::polyline::fillrgb);
    } else if ((r->type() == geometry::OBJ_CIRCLE) && r->nrec() >= 2) {
      fill = geometry::Get(r, gf::circle::fillcolor);
      rgb = geometry::Get(r, gf::circle::fillrgb);
    } else if (r->type() == geometry::OBJ_ELLIPSE && r->nrec() >= 2) {
      fill = geometry::Get(r, gf::ellipse::fillcolor);
      rgb = geometry::Get(r, gf::ellipse::fillrgb);
    }
    // The value 253 says the fill is given as RGB. Other values outside 1 to 252 count as not
    // filled.
    if (fill == 253) return NearestColour(rgb);
    return fill >= 1 && fill <= 252 ? fill : 0;
  }
  int NearestColour(std::uint32_t rgb) {
    // The same fill is looked up several times in a run, so each RGB value is compared with the
    // colour table only once.
    const auto found = nearest_.find(rgb);
    if (found != nearest_.end()) return found->second;
    // Red is in the low byte: 0x0000FF is pure red, 0xFF0000 pure blue.
    const int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    const document::AttributeEntry* colours = doc_.color_table();
    int best = 1;
    long best_distance = -1;
    for (int c = 1; c <= 252; ++c) {
      const std::uint32_t v = colours[c].Get<std::uint32_t>(document::color_entry::kColor);
      const long dr = static_cast<long>(v & 0xFF) - r, dg = static_cast<long>((v >> 8) & 0xFF) - g,
                 db = static_cast<long>((v >> 16) & 0xFF) - b;
      // The squared distance is enough for comparing and needs no root; at most it is 3 * 255 *
      // 255 = 195075. On a tie the lower colour number stays.
      const long distance = dr * dr + dg * dg + db * db;
      if (best_distance < 0 || distance < best_distance) {
        best = c;
        best_distance = distance;
      }
    }
    nearest_[rgb] = best;
    return best;
  }

  std::string FaceOf(const PrimitiveRecord* r) const {
    // Gives a text a face name even when it has none. A name in the record wins; an empty one
    // becomes the upright face, or the vertical one when the text is vertical and its font type is
    // not 1. A text of fewer than three records has no font fields to read.
    if (r->nrec() < 3) return "VELMOR";
    const std::string face = geometry::GetText(r, gf::text::facename);
    if (geometry::Get(r, gf::text::fonttype) == 1 || !face.empty()) return face.empty() ? "VELMOR" : face;
    return geometry::Get(r, gf::text::tateflag) ? "VEZUDARAZA" : "VELMOR";
  }
  void AddFont(const std::string& face) {
    // Faces that differ only in case are one font, under the spelling met first. A face beyond the
    // limit of 1024 is not listed, and FontCode then answers 1 for it.
    for (const std::string& known : fonts_)
      if (platform::EqualsCp932NoCase(known, face)) return;
    if (fonts_.size() < 1024) fonts_.push_back(face);
  }

  // ---- Tables ----

  void WriteTables() {
    // Asks for a table entry for each marked attribute and keeps the code returned. A refused
    // entry leaves its code at 0, which Code later replaces with another of the same table.
    const document::AttributeEntry* layers = doc_.layer_table();
    std::vector<std::string> names(256);
    std::vector<bool> used(256, false);
    for (int l = 1; l <= 255; ++l) {
      used[l] = used_layers_[l];
      names[l] = layers[l].name();
    }
    // Done for the used layers together, before the first is written, because a name can only be
    // made unique against the others.
    names = UniqueLayerNames(names, used);
    for (int l = 1; l <= 255; ++l) {
      if (!used[l]) continue;
      // The second field is 1 for a visible layer and 0 for a hidden one.
      const int code = file_->WriteTable(SxfLayer{names[l], doc_.IsLayerHidden(l) ? 0 : 1});
      if (!Refused(code)) layer_code_[l] = code;
    }
    const document::AttributeEntry* colours = doc_.color_table();
    for (int c = 1; c <= 252; ++c) {
      if (!used_colours_[c]) continue;
      int code = 0;
      // Colours 1 to 16 go out by name, whatever RGB value the drawing's table has for them; the
      // others go out by value.
      if (c <= 16) {
        code = file_->WriteTable(SxfPredefinedColour{kColourNames[c]});
      } else {
        const std::uint32_t v = colours[c].Get<std::uint32_t>(document::color_entry::kColor);
        code = file_->WriteTable(
            SxfUserColour{static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF)});
      }
      if (!Refused(code)) colour_code_[c] = code;
    }
    WriteLineTypes();
    WriteWidths();
    for (const std::string& face : fonts_) {
      const int code = file_->WriteTable(SxfFont{face});
      if (!Refused(code)) font_code_.push_back({face, code});
    }
  }

  void WriteLineTypes() {
    const document::AttributeEntry* ltypes = doc_.ltype_table();
    // A type from 6 to 32 may turn out to have no usable pattern and then borrows type 1's code,
    // so type 1 is written as soon as any of them is used.
    used_ltypes_[1] = used_ltypes_[1] || std::any_of(used_ltypes_ + 6, used_ltypes_ + 33, [](bool u) { return u; });
    for (int t = 1; t <= 32; ++t) {
      if (!used_ltypes_[t]) continue;
      int code = 0;
      const std::string name = ltypes[t].name();
      // The first five types are written by fixed names, not by the names in the drawing's table.
      // From 6 on, a type whose name is a predefined one is written as that, without its pattern.
      if (t <= 5) {
        code = file_->WriteTable(SxfPredefinedLineType{kFirstLineTypes[t]});
      } else if (PredefinedLineTypeCode(name) > 0) {
        code = file_->WriteTable(SxfPredefinedLineType{name});
      } else {
        std::vector<int> pattern;
        // The pattern is a row of 16-bit lengths, hence the step of two bytes.
        for (int k = 0; k < document::ltype_entry::kPatternLength; ++k)
          pattern.push_back(ltypes[t].Get<std::uint16_t>(document::ltype_entry::kPattern + 2 * k));
        const int kind = ltypes[t].Get<std::int16_t>(document::ltype_entry::kClass);
        const SxfUserLineType user = UserLineTypeOfPattern(name, kind, t, pattern);
        if (user.segment < 2) {
          ltype_code_[t] = -1;  // takes line type 1's code below
          continue;
        }
        code = file_->WriteTable(user);
      }
      if (!Refused(code)) ltype_code_[t] = code;
    }
    // If type 1 was refused too, its 0 is copied here, and Code falls back to the first line type
    // code.
    for (int t = 1; t <= 32; ++t)
      if (ltype_code_[t] == -1) ltype_code_[t] = ltype_code_[1];
  }

  void WriteWidths() {
    std::vector<std::pair<double, int>> written;
    for (int w = 1; w <= 16; ++w) {
      if (!used_widths_[w]) continue;
      // The width the width table shows and its dialog edits.
      const int hundredths = doc_.width_table()[w].Get<std::uint16_t>(document::width_entry::kPenWidth);
      const double mm = StandardSxfWidth(hundredths);
      // Different pen widths can round to one standard width, which is written once and shared: 30
      // and 42 hundredths both give 0.35. Comparing exactly works because both values come from
      // the same function.
      const auto same = std::find_if(written.begin(), written.end(), [&](const auto& e) { return e.first == mm; });
      if (same != written.end()) {
        width_code_[w] = same->second;
        continue;
      }
      const int code = file_->WriteTable(SxfWidth{mm});
      if (Refused(code)) {
        // A refused width borrows the code of the width number before it. If that one has no code
        // either, the 0 is resolved by Code.
        width_code_[w] = w == 1 ? 1 : width_code_[w - 1];
        continue;
      }
      written.push_back({mm, code});
      width_code_[w] = code;
    }
  }

  // Valid only after WriteTables, as it translates the record's attribute numbers into the codes
  // handed out there.
  SxfAttributes Attributes(const PrimitiveRecord* r) const {
    SxfAttributes a;
    a.layer = Code(layer_code_, std::clamp(r->layer(), 0, 255));
    a.color = Code(colour_code_, r->color());
    a.type = Code(ltype_code_, std::min<int>(r->ltype(), 32));
    a.line_width = Code(width_code_, std::min<int>(r->width(), 16));
    return a;
  }
  // An entry without a code gets the first code handed out in its table.
  template <std::size_t N>
  static int Code(const int (&codes)[N], int index) {
    // With codes {0, 0, 5, 6}, index 3 gives 6 and index 1 gives 5, the first code above zero.
    // Without any code the answer is 1.
    if (index >= 0 && index < static_cast<int>(N) && codes[index] > 0) return codes[index];
    for (int code : codes)
      if (code > 0) return code;
    return 1;
  }
  int FontCode(const std::string& face) const {
    for (const auto& f : font_code_)
      if (platform::EqualsCp932NoCase(f.first, face)) return f.second;
    return 1;
  }

  // ---- Composite curves of the filled areas ----

  void WriteCurves() {
    // Each run is walked with the origin its members are written with later, so a fill's curve
    // lies where the area is drawn.
    WriteCurvesOf(main_, origin_x_, origin_y_);
    for (int index : block_order_) WriteCurvesOf(BlockRun(index), 0, 0);
    for (const Shown& shown : shown_) WriteCurvesOf(RunOf(shown.records), shown.ox, shown.oy, ShownStep);
  }
  void WriteCurvesOf(const RecordRun& run, double ox, double oy, int (*step)(const PrimitiveRecord&) = WrittenStep) {
    ForEachPrimitive(run, [&](const PrimitiveRecord* r, int n) {
      // The size limits below are those of WritePrimitive, so an area too small to be drawn leaves
      // no unused curve behind. They are written as negated comparisons so that an undefined
      // radius is turned away as well.
      if (FillColour(r) == 0) return;
      const bool circle = r->type() == geometry::OBJ_CIRCLE, ellipse = r->type() == geometry::OBJ_ELLIPSE;
      if (circle && !(geometry::Get(r, gf::circle::r) > s_.Tolerance1W)) return;
      if (ellipse && !(geometry::Get(r, gf::ellipse::xr) > s_.Tolerance1W &&
                       geometry::Get(r, gf::ellipse::yr) > s_.Tolerance1W))
        return;
      const SxfAttributes a = Attributes(r);
      // Bit 0x02 of a polyline's flags writes its curve with 0 in the last field; circles and
      // ellipses are written with 1.
      const int shown = r->type() == geometry::OBJ_POLYLINE && (geometry::Get(r, gf::polyline::polyflag) & 0x02) ? 0 : 1;
      const int code = file_->WriteAssemblyName(SxfCompositeCurve{a.color, a.type, a.line_width, shown});
      if (Refused(code)) return;
      // Kept only after the file has accepted the curve: an area without an entry here makes
      // WriteFill return false, and it is then drawn as a plain outline.
      curve_of_[r] = code;
      if (circle) {
        // The full circle is made of two arcs, 0 to 180 and 180 to 360, so neither has equal start
        // and end angles.
        for (double start : {0.0, 180.0})
          Feature(SxfArc{a, geometry::Get(r, gf::circle::x) - ox, geometry::Get(r, gf::circle::y) - oy,
                         geometry::Get(r, gf::circle::r), 0, start, start + 180 == 360 ? 360 : start + 180});
      } else if (ellipse) {
        for (double start : {0.0, 180.0})
          Feature(SxfEllipseArc{a, geometry::Get(r, gf::ellipse::x) - ox, geometry::Get(r, gf::ellipse::y) - oy,
                                geometry::Get(r, gf::ellipse::xr), geometry::Get(r, gf::ellipse::yr), 0,
                                geometry::Get(r, gf::ellipse::rotate), start, start + 180});
      } else {
        WriteOutline(r, n, a, ox, oy);
      }
    }, step);
  }
  // A polyline with arc members as runs of "POLYLINE" and single "ARC"s.
  void WriteOutline(const PrimitiveRecord* head, int n, const SxfAttributes& a, double ox, double oy) {
    // Points of neighbouring lines are gathered until an arc or the end. A line, a line, an arc
    // and a line become a polyline of three points, an arc and a polyline of two points.
    SxfPolyline run{a, {}, {}};
    auto flush = [&]() {
      if (run.x.size() >= 2) Feature(run);
      run.x.clear();
      run.y.clear();
    };
    for (int i = 1; i < n;) {
      const PrimitiveRecord* m = head + i;
      const int step = std::max<int>(1, m->nrec());
      if (m->type() == geometry::OBJ_LINE) {
        // Only the first line of a run gives its start; for the lines after it the start is taken
        // to be the end already stored.
        if (run.x.empty()) {
          run.x.push_back(geometry::Get(m, gf::line::x1) - ox);
          run.y.push_back(geometry::Get(m, gf::line::y1) - oy);
        }
        run.x.push_back(geometry::Get(m, gf::line::x2) - ox);
        run.y.push_back(geometry::Get(m, gf::line::y2) - oy);
      } else if (m->type() == geometry::OBJ_ARC && i + 1 < n) {
        // The points gathered so far go out before the arc, so the features follow the outline in
        // order.
        flush();
        WriteArc(m, a, ox, oy);
      }
      i += step;
    }
    flush();
  }

  // ---- Drawing parts, groups and the sheet ----

  void WriteBlocks() {
    const document::BlockTable& table = doc_.block_table();
    for (int index : block_order_) {
      const std::string name = document::BlockName(*table.entry(index));
      // The last field tells the kinds of figure apart: 4 for a block here, 3 for a group, 1 for
      // the whole drawing.
      const int code = file_->WriteAssemblyName(SxfCompositeFigure{name, 4});
      if (Refused(code)) continue;
      // WritePrimitive checks this before placing the block; after a refusal the references to it
      // are dropped with a message.
      block_written_[index] = true;
      const RecordRun run = BlockRun(index);
      // Block coordinates are relative to the block, so no origin is subtracted. Groups inside a
      // definition have no figure of their own, so their members are written directly into the
      // block.
      WriteMembers(run, 0, run.count, 0, 0, /*groups=*/false);
    }
  }

  // Plain packages become groups, inner ones first, each named
  // "SXF_GROUP:%d" in the order written.
  void WriteGroups(const RecordRun& run, int from, int to, double ox, double oy) {
    for (int i = from; i < to;) {
      const PrimitiveRecord& r = run.records[i];
      if (r.type() == geometry::EMARK) break;
      if (IsGroup(r)) {
        // The group's end is held to the end of the range around it, so a record count that is too
        // large cannot reach beyond it.
        const int end = std::min(i + std::max<int>(1, r.nrec()), to);
        // Inner groups first, because the outer one places them by name. With one group inside
        // another, the inner is "SXF_GROUP:0" and the outer "SXF_GROUP:1".
        WriteGroups(run, i + 1, end, ox, oy);
        const std::string name = Format("SXF_GROUP:%d", next_group_);
        if (!Refused(file_->WriteAssemblyName(SxfCompositeFigure{name, 3}))) {
          // The number advances only when the name was accepted, so a refused group leaves no gap.
          ++next_group_;
          group_name_[&r] = name;
          WriteMembers(run, i + 1, end, ox, oy);
        }
        i = end;
        continue;
      }
      i += WrittenStep(r);
    }
  }
  static bool IsGroup(const PrimitiveRecord& r) {
    // A package without members is no group, which avoids an empty figure.
    return r.type() == geometry::OBJ_PACKAGE && geometry::Get(&r, gf::package::packageid) == 0 && r.nrec() > 1;
  }

  // The primitives of a range as features; a group inside it as a placing
  // of the group, a generated package stepped over with its members.
  void WriteMembers(const RecordRun& run, int from, int to, double ox, double oy, bool groups = true,
                    int (*step)(const PrimitiveRecord&) = WrittenStep) {
    // A first count with the same steps, used only to reserve room. Packages and records that give
    // no feature are counted too, so it need not equal the number of features.
    std::size_t primitives = 0;
    for (int i = from; i < to && run.records[i].type() != geometry::EMARK; i += step(run.records[i])) ++primitives;
    file_->ReserveFeatures(primitives);
    for (int i = from; i < to;) {
      const PrimitiveRecord& r = run.records[i];
      if (r.type() == geometry::EMARK) break;
      if (groups && IsGroup(r)) {
        const auto name = group_name_.find(&r);
        // The members were written in the coordinates of the range around them, so the placing is
        // at 0, 0 with scale 1. A group that was refused has no name here and is passed over with
        // its members.
        if (name != group_name_.end()) Feature(SxfFigureLocate{Code(layer_code_, r.layer()), name->second, 0, 0, 0, 1, 1});
        i = std::min(i + std::max<int>(1, r.nrec()), to);
        continue;
      }
      const int n = step(r);
      // A primitive whose records reach past the range is cut off, and the range ends there.
      if (i + n > to) break;
      if (r.type() >= 1 && r.type() < geometry::kFirstSystemType && r.type() != geometry::OBJ_PACKAGE)
        WritePrimitive(&r, n, ox, oy);
      i += n;
    }
  }

  void WriteSheet() {
    const document::PageSettings& page = doc_.page_settings();
    SxfSheet sheet;
    sheet.name = doc_.comment();
    // Paper sizes 1 to 5 become types 0 to 4. Any other size is type 9, where the width and height
    // below, rounded to whole numbers, describe the sheet.
    sheet.type = page.paper_size_index >= 1 && page.paper_size_index <= 5 ? page.paper_size_index - 1 : 9;
    sheet.orient = page.paper_orientation == 0 ? 1 : 0;
    sheet.x = static_cast<int>(std::lround(page.paper_width));
    sheet.y = static_cast<int>(std::lround(page.paper_height));
    // A refused sheet is reported, but the run goes on.
    Refused(file_->WriteAssemblyName(sheet));
  }

  // ---- Features ----

  void Feature(SxfFeature feature) {
    // The way each feature goes to the file. Only accepted ones are counted, and WriteLeader
    // relies on that to see whether its label was taken.
    if (!Refused(file_->WriteNextFeature(std::move(feature)))) ++report_->features;
  }

  void WriteArc(const PrimitiveRecord* r, const SxfAttributes& a, double ox, double oy) {
    double start = geometry::Get(r, gf::circle::sdeg), end = geometry::Get(r, gf::circle::edeg);
    // A reversed arc is written with direction 1 and its angles exchanged: 30 to 90 reversed goes
    // out as 90 to 30.
    const int direction = (r->flag() & geometry::kFlagReversed) ? 1 : 0;
    if (direction) std::swap(start, end);
    Feature(SxfArc{a, geometry::Get(r, gf::circle::x) - ox, geometry::Get(r, gf::circle::y) - oy,
                   geometry::Get(r, gf::circle::r), direction, Normalized(start, s_.Tolerance2W),
                   Normalized(end, s_.Tolerance2W)});
  }

  // Writes one primitive with its `n` records, less the origin. Primitives below the tolerance are
  // left out silently, while kinds or references that cannot be written leave a message in the
  // report.
  void WritePrimitive(const PrimitiveRecord* r, int n, double ox, double oy) {
    const SxfAttributes a = Attributes(r);
    const double t1 = s_.Tolerance1W, t2 = s_.Tolerance2W;
    switch (r->type()) {
      case geometry::OBJ_POINT: {
        // A point of style 0 shows the default style; with none set it is
        // not drawn and not written either.
        int style = geometry::Get(r, gf::point::kind);
        if (style == 0) style = s_.default_point_style;
        if (style == 0) return;
        Feature(SxfPointMarker{a.layer, a.color, geometry::Get(r, gf::point::x) - ox, geometry::Get(r, gf::point::y) - oy,
                               MarkerOfPointStyle(style), 0, 1});
        return;
      }
      case geometry::OBJ_LINE: {
        const double x1 = geometry::Get(r, gf::line::x1), y1 = geometry::Get(r, gf::line::y1);
        const double x2 = geometry::Get(r, gf::line::x2), y2 = geometry::Get(r, gf::line::y2);
        if (!(std::hypot(x2 - x1, y2 - y1) > t1)) return;
        Feature(SxfLine{a, x1 - ox, y1 - oy, x2 - ox, y2 - oy});
        return;
      }
      case geometry::OBJ_CIRCLE:
        if (n < 2 || !(geometry::Get(r, gf::circle::r) > t1)) return;
        // A filled circle is already in the file as a composite curve; the fill refers to it, so
        // no circle is written in addition.
        if (WriteFill(r, a)) return;
        Feature(SxfCircle{a, geometry::Get(r, gf::circle::x) - ox, geometry::Get(r, gf::circle::y) - oy,
                          geometry::Get(r, gf::circle::r)});
        return;
      case geometry::OBJ_ARC: {
        if (n < 2 || !(geometry::Get(r, gf::circle::r) > t1)) return;
        // Start and end closer than the angle tolerance leave no arc to draw.
        if (std::fabs(geometry::Get(r, gf::circle::sdeg) - geometry::Get(r, gf::circle::edeg)) < t2) return;
        WriteArc(r, a, ox, oy);
        return;
      }
      case geometry::OBJ_ELLIPSE:
        if (n < 2 || !(geometry::Get(r, gf::ellipse::xr) > t1 && geometry::Get(r, gf::ellipse::yr) > t1)) return;
        if (WriteFill(r, a)) return;
        Feature(SxfEllipse{a, geometry::Get(r, gf::ellipse::x) - ox, geometry::Get(r, gf::ellipse::y) - oy,
                           geometry::Get(r, gf::ellipse::xr), geometry::Get(r, gf::ellipse::yr),
                           Normalized(geometry::Get(r, gf::ellipse::rotate), t2)});
        return;
      case geometry::OBJ_EARC: {
        if (n < 2 || !(geometry::Get(r, gf::ellipse::xr) > t1 && geometry::Get(r, gf::ellipse::yr) > t1)) return;
        double start = geometry::Get(r, gf::ellipse::sdeg), end = geometry::Get(r, gf::ellipse::edeg);
        if (std::fabs(start - end) < t2) return;
        const int direction = (r->flag() & geometry::kFlagReversed) ? 1 : 0;
        if (direction) std::swap(start, end);
        Feature(SxfEllipseArc{a, geometry::Get(r, gf::ellipse::x) - ox, geometry::Get(r, gf::ellipse::y) - oy,
                              geometry::Get(r, gf::ellipse::xr), geometry::Get(r, gf::ellipse::yr), direction,
                              Normalized(geometry::Get(r, gf::ellipse::rotate), t2), Normalized(start, t2),
                              Normalized(end, t2)});
        return;
      }
      case geometry::OBJ_POLYLINE: WritePolyline(r, n, a, ox, oy); return;
      case geometry::OBJ_TEXT:
      case geometry::OBJ_NUMTEXT: WriteText(r, n, ox, oy); return;
      case geometry::OBJ_BLOCK: {
        if (n < 2) return;
        const std::string name = geometry::GetText(r, geometry::RecordText{0, 32, document::kBlockNameSize});
        // A symbol that names an outside definition goes out as one again.
        if (name.rfind("SXFSYM:", 0) == 0) {
          // The second record holds the placing: position at offsets 16 and 24, scales at 40 and
          // 48, turn at 56. The symbol takes one scale only, the one at 40. The seven characters
          // of the prefix are cut from the name.
          const PrimitiveRecord& p = r[1];
          Feature(SxfExternalSymbol{a.layer, r->color() != 0 ? 1 : 0, a.color, name.substr(7),
                                    p.Get<double>(16) - ox, p.Get<double>(24) - oy,
                                    Normalized(p.Get<double>(56), t2), p.Get<double>(40)});
          return;
        }
        // A reference no placing can express is written as its figures. The walk starts at 1 to
        // pass the package's head, and the origin is the one stored with the figures, under which
        // their fill curves were written.
        const auto shown = shown_of_.find(r);
        if (shown != shown_of_.end()) {
          const RecordRun run = RunOf(shown_[shown->second].records);
          return WriteMembers(run, 1, run.count, ox, oy, /*groups=*/false, ShownStep);
        }
        const int index = doc_.block_table().Find(name);
        // Covers both a name missing from the block table and a block the file refused.
        if (index < 0 || !block_written_.count(index)) return Drop("ブロック参照: 書けないブロックです");
        const PrimitiveRecord& p = r[1];
        Feature(SxfFigureLocate{a.layer, document::BlockName(*doc_.block_table().entry(index)),
                                p.Get<double>(16) - ox, p.Get<double>(24) - oy, Normalized(p.Get<double>(56), t2),
                                std::fabs(p.Get<double>(40)), std::fabs(p.Get<double>(48))});
        return;
      }
      case geometry::OBJ_SYMBOL: Drop("シンボル参照は書き出しません"); return;
      case geometry::OBJ_OVERLAY: Drop("オーバーレイ参照は書き出しません"); return;
      case geometry::OBJ_DIM: WriteDimension(r, n, a, ox, oy); return;
      case geometry::OBJ_LEADER: WriteLeader(r, n, a, ox, oy); return;
      default: return;
    }
  }

  // A filled area is its composite curve and a colour fill.
  bool WriteFill(const PrimitiveRecord* r, const SxfAttributes& a) {
    // No entry means the area is not filled or its curve was refused; false tells the caller to
    // write the outline itself.
    const auto curve = curve_of_.find(r);
    if (curve == curve_of_.end()) return false;
    Feature(SxfFillColour{a.layer, Code(colour_code_, FillColour(r)), curve->second, {}});
    return true;
  }

  void WritePolyline(const PrimitiveRecord* r, int n, const SxfAttributes& a, double ox, double oy) {
    // A filled polyline ends as a fill and kind 4 as a spline. Kinds 2 and 3 are first divided
    // into lines, arcs are then expanded into lines, and what is left goes out as one row of
    // points.
    const int kind = geometry::Get(r, gf::polyline::polyid);
    // The polyline a curve generates for its display is not written (the
    // curve is), nor are kinds the file has no feature for.
    if (kind == geometry::kPolyGenerated || kind > geometry::kPolyBezier) return;
    if (kind == 0 && WriteFill(r, a)) return;
    if (kind == 4) return WriteSpline(r, n, a, ox, oy);
    geometry::RecordBuffer divided;
    const PrimitiveRecord* head = r;
    int count = n;
    if (kind == 2 || kind == 3) {
      divided = doc_.MakeCurveRecords(r, n);
      if (divided.count() < 2) return;
      head = &divided[0];
      // The head's record count is held to what the buffer contains.
      count = std::min<int>(divided[0].nrec(), divided.count());
    }
    geometry::RecordBuffer expanded;
    // The polyline feature has points only, so arcs must be turned into short lines before the
    // points are gathered.
    if (document::PolylineHasArcs(head, count)) {
      expanded = document::ExpandPolylineArcs(head, count, 0);
      if (expanded.count() < 2) return;
      head = &expanded[0];
      count = std::min<int>(expanded[0].nrec(), expanded.count());
    }
    SxfPolyline line{a, {}, {}};
    // A point is skipped when both coordinates are within the tolerance of the last point kept,
    // not of the last one seen, so tiny steps add up. With a tolerance of 0.01, x values 0, 0.004,
    // 0.008 and 0.012 leave 0 and 0.012.
    auto keep = [&](double x, double y) {
      if (!line.x.empty() && std::fabs(x - ox - line.x.back()) < s_.Tolerance1W &&
          std::fabs(y - oy - line.y.back()) < s_.Tolerance1W)
        return;
      line.x.push_back(x - ox);
      line.y.push_back(y - oy);
    };
    for (int i = 1; i < count;) {
      const PrimitiveRecord* m = head + i;
      if (m->type() == geometry::OBJ_LINE) {
        if (line.x.empty()) keep(geometry::Get(m, gf::line::x1), geometry::Get(m, gf::line::y1));
        keep(geometry::Get(m, gf::line::x2), geometry::Get(m, gf::line::y2));
      }
      i += std::max<int>(1, m->nrec());
    }
    if (line.x.size() >= 2) Feature(line);
  }

  // The anchors and handles of a curve polyline: the first member's start,
  // then per pair of members the end of the first and both ends of the
  // second.
  void WriteSpline(const PrimitiveRecord* r, int n, const SxfAttributes& a, double ox, double oy) {
    // The field after the attributes is 0 for a closed curve and 1 for an open one.
    SxfSpline spline{a, (geometry::Get(r, gf::polyline::polyflag) & gf::polyline::kClosed) ? 0 : 1, {}, {}};
    std::vector<const PrimitiveRecord*> members;
    for (int i = 1; i < n; i += std::max<int>(1, r[i].nrec()))
      if (r[i].type() == geometry::OBJ_LINE) members.push_back(&r[i]);
    if (members.size() < 2) return;
    auto add = [&](double x, double y) {
      spline.x.push_back(x - ox);
      spline.y.push_back(y - oy);
    };
    add(geometry::Get(members[0], gf::line::x1), geometry::Get(members[0], gf::line::y1));
    // Members are taken in pairs and each pair adds three points to the first: four members give 1
    // + 2 * 3 = 7 points.
    for (std::size_t k = 0; k + 1 < members.size(); k += 2) {
      add(geometry::Get(members[k], gf::line::x2), geometry::Get(members[k], gf::line::y2));
      add(geometry::Get(members[k + 1], gf::line::x1), geometry::Get(members[k + 1], gf::line::y1));
      add(geometry::Get(members[k + 1], gf::line::x2), geometry::Get(members[k + 1], gf::line::y2));
    }
    Feature(spline);
  }

  void WriteText(const PrimitiveRecord* r, int n, double ox, double oy) {
    std::vector<PrimitiveRecord> lines;
    int count = 0;
    // A text of several lines becomes one feature per line. When the split yields nothing, the
    // record is written whole.
    const int split = doc_.SplitTextIntoLines(r, &count, &lines);
    if (split > 0 && !lines.empty()) {
      for (std::size_t i = 0; i < lines.size();) {
        const int step = std::max<int>(1, lines[i].nrec());
        if (i + step > lines.size()) break;
        WriteOneText(&lines[i], step, ox, oy);
        i += step;
      }
      return;
    }
    WriteOneText(r, n, ox, oy);
  }
  void WriteOneText(const PrimitiveRecord* r, int n, double ox, double oy) {
    SxfText text;
    // An empty text or one with too small a frame is left out without a message.
    if (TextOf(r, n, ox, oy, &text)) Feature(std::move(text));
  }
  // A text primitive as an SXF text: the string as displayed, its frame's
  // width and height, the alignment and vertical rules. False when the
  // string is empty or the frame is below tolerance 1.
  bool TextOf(const PrimitiveRecord* r, int n, double ox, double oy, SxfText* text) {
    if (n < 3) return false;
    std::string string;
    doc_.GetTextString(r, &string, nullptr);
    if (string.empty()) return false;
    double xs[5], ys[5];
    geometry::CalcTextRecordFrame(r, n, scale_, xs, ys);
    // Corner 0 to corner 3 is the width and corner 0 to corner 1 the height. Measuring between
    // corners gives the true lengths for a turned text too.
    double width = std::hypot(xs[3] - xs[0], ys[3] - ys[0]);
    double height = std::hypot(xs[1] - xs[0], ys[1] - ys[0]);
    if (!(width >= s_.Tolerance1W && height >= s_.Tolerance1W)) return false;
    const PrimitiveRecord& head = *r;
    text->layer = Code(layer_code_, std::clamp(head.layer(), 0, 255));
    text->color = Code(colour_code_, head.color());
    text->font = FontCode(FaceOf(r));
    text->text = std::string(platform::TruncateCp932(string, kSxfMaxString));
    SxfTextPlacement& p = text->place;
    p.x = geometry::Get(r, gf::text::x) - ox;
    p.y = geometry::Get(r, gf::text::y) - oy;
    // In drawing units, as the frame's width and height are: a text sized
    // on the paper keeps its spacing in paper millimetres.
    double spacing = geometry::Get(r, gf::text::kankaku);
    // A spacing of 2 on the paper at scale 0.01 is 200 in drawing units.
    if (geometry::Get(r, gf::text::scaleflag)) spacing /= scale_;
    p.spacing = std::max(0.0, spacing);
    // The slant is brought to a signed angle before it is limited: 350 becomes -10, whereas
    // limiting 350 directly would give 85.
    double slant = Normalized(geometry::Get(r, gf::text::katamuki), 0);
    if (slant > 180) slant -= 360;
    p.slant = std::clamp(slant, -85.0, 85.0);
    const int alignment = std::clamp<int>(geometry::Get(r, gf::text::genten), 0, 10);
    const double angle = geometry::Get(r, gf::text::kaiten);
    if (geometry::Get(r, gf::text::tateflag)) {
      // For vertical text the frame's sides change roles and the angle is counted from 270, so a
      // vertical text turned by 270 is written with angle 0. The base point comes from the
      // vertical table: alignment 0 gives 7 where horizontal text has 1.
      std::swap(width, height);
      p.angle = Normalized(angle - 270, s_.Tolerance2W);
      p.base_point = kVerticalBase[alignment];
      p.direction = 2;
    } else {
      p.angle = Normalized(angle, s_.Tolerance2W);
      p.base_point = kHorizontalBase[alignment];
      p.direction = 1;
    }
    p.width = width;
    p.height = height;
    return true;
  }

  // The SXF arrow size of an arrow pair (length, width) in drawing units.
  double ArrowSize(int shape, double length, double width) const {
    // The size is a factor on the paper: a length of 250 at scale 0.01 is 2.5 there and gives 1.
    // Shapes 4 to 7 are measured by their width against 7.5 instead. A result that is not above
    // zero becomes 1.
    const double size = shape >= 4 && shape <= 7 ? width * scale_ / 7.5 : length * scale_ / 2.5;
    return size > 0 ? size : 1;
  }

  // A dimension by its kind: the first dimension line, extension lines,
  // arrow pairs and text of its run give the SXF points.
  void WriteDimension(const PrimitiveRecord* r, int n, const SxfAttributes& a, double ox, double oy) {
    namespace dm = document::dim;
    const PrimitiveRecord* diml = nullptr;
    const PrimitiveRecord* dima = nullptr;
    const PrimitiveRecord* extl[2] = {nullptr, nullptr};
    const PrimitiveRecord* arrp = nullptr;
    const PrimitiveRecord* text = nullptr;
    int text_records = 0;
    // The first record of each kind counts, and the first two extension lines. Only a text takes
    // up several records here; the other members are one record each.
    for (int i = 1; i < n;) {
      const PrimitiveRecord* m = r + i;
      const bool is_text = m->type() == geometry::OBJ_TEXT || m->type() == geometry::OBJ_NUMTEXT;
      const int step = is_text ? std::max<int>(1, m->nrec()) : 1;
      if (m->type() == geometry::OBJ2_DIML && !diml) diml = m;
      if (m->type() == geometry::OBJ2_DIMA && !dima) dima = m;
      if (m->type() == geometry::OBJ2_EXTL) {
        if (!extl[0]) extl[0] = m;
        else if (!extl[1]) extl[1] = m;
      }
      if (m->type() == geometry::OBJ2_ARRP && !arrp) arrp = m;
      if (is_text && !text && i + step <= n) {
        text = m;
        text_records = step;
      }
      i += step;
    }
    const int kind = geometry::Get(r, dm::dimid);
    if (!diml) return Drop("寸法: 寸法線がありません");
    const bool angular = kind == 3 || kind == 6;
    if (angular && !dima) return Drop("角度寸法: 円弧がありません");
    const double t1 = s_.Tolerance1W;
    const double sx = diml->Get<double>(dm::kX1), sy = diml->Get<double>(dm::kY1);
    const double ex = diml->Get<double>(dm::kX2), ey = diml->Get<double>(dm::kY2);
    const double o1 = diml->Get<double>(dm::kExt1), o2 = diml->Get<double>(dm::kExt2);
    const double length = std::hypot(ex - sx, ey - sy);
    // A length of zero must be gone before the division below. An angular dimension may have its
    // two points closer than the tolerance, so for it only exact zero is refused.
    if (!angular && !(length >= t1)) return;
    if (angular && length == 0) return;
    const double ux = (ex - sx) / length, uy = (ey - sy) / length;
    // The line is lengthened past its points by the overshoots, each along the line's direction:
    // from 0 to 10 with overshoots of 2 it runs from -2 to 12. The arrows stay at the points
    // themselves.
    const double lx1 = o1 > 0 ? sx - ux * o1 : sx, ly1 = o1 > 0 ? sy - uy * o1 : sy;
    const double lx2 = o2 > 0 ? ex + ux * o2 : ex, ly2 = o2 > 0 ? ey + uy * o2 : ey;
    const int flags = geometry::Get(r, dm::dimflag);
    // Builds the arrow for one end. Without an arrow record both measures are 0 and ArrowSize
    // answers 1; shape 0 has no inside or outside, so that field is 0.
    auto arrow = [&](int shape, int inside, double x, double y, int pair) {
      SxfArrow out;
      out.code = ArrowCodeOfShape(shape);
      out.inside = shape != 0 ? inside : 0;
      out.x = x - ox;
      out.y = y - oy;
      const double first = arrp ? arrp->Get<double>(pair == 1 ? dm::kW1 : dm::kW2) : 0;
      const double second = arrp ? arrp->Get<double>(pair == 1 ? dm::kL1 : dm::kL2) : 0;
      out.size = ArrowSize(shape, first, second);
      return out;
    };
    const int shape1 = geometry::Get(r, dm::arrowstyle1), shape2 = geometry::Get(r, dm::arrowstyle2);
    const SxfArrow arrow1 = arrow(shape1, geometry::Get(r, dm::arrowdir1), sx, sy, 1);
    const SxfArrow arrow2 = arrow(shape2, geometry::Get(r, dm::arrowdir2), ex, ey, 2);
    // Stays in its default state when the dimension hides its text, has none, or TextOf refuses
    // it.
    SxfDimensionText label;
    SxfText t;
    if (!(flags & dm::kNoText) && text && TextOf(text, text_records, ox, oy, &t))
      label = SxfDimensionText{1, t.font, t.text, t.place};
    // Three points on the way from the measured point to the dimension line: the start, the start
    // moved by the gap, and the end moved beyond the line. From 0 to 10 with a gap of 1 and an
    // excess of 2 they are 0, 1 and 12. A line that is absent or too short has flag 0 but still
    // carries its points.
    auto extension = [&](const PrimitiveRecord* e, double px, double py, bool absent) {
      SxfExtensionLine line;
      if (!e) return line;
      const double x0 = e->Get<double>(dm::kEX), y0 = e->Get<double>(dm::kEY);
      const double a_len = e->Get<double>(dm::kOffset), b_len = e->Get<double>(dm::kExt);
      const double vx = px - x0, vy = py - y0, l = std::hypot(vx, vy);
      line.flag = l >= t1 && !absent ? 1 : 0;
      const double x1 = l > 0 && a_len != 0 ? x0 + vx * a_len / l : x0;
      const double y1 = l > 0 && a_len != 0 ? y0 + vy * a_len / l : y0;
      const double x2 = l > 0 && b_len != 0 ? px + vx * b_len / l : px;
      const double y2 = l > 0 && b_len != 0 ? py + vy * b_len / l : py;
      line.points = {x0 - ox, y0 - oy, x1 - ox, y1 - oy, x2 - ox, y2 - oy};
      return line;
    };
    if (angular) {
      // The arc through S and E about the arc record's centre, widened by
      // the overshoots measured along it.
      const double cx = dima->Get<double>(dm::kCX), cy = dima->Get<double>(dm::kCY);
      // The radius comes from the first point's distance to the centre, and below the tolerance it
      // would make the conversion of the overshoots to degrees meaningless.
      const double radius = std::hypot(sx - cx, sy - cy);
      if (!(radius >= t1)) return;
      double start = std::atan2(sy - cy, sx - cx) * 180 / M_PI;
      double end = std::atan2(ey - cy, ex - cx) * 180 / M_PI;
      // An overshoot is a length along the arc, so it is divided by the circumference to get
      // degrees: about 1 on a radius of 57.3 is one degree.
      if (o1 > 0) start -= o1 * 360 / (2 * M_PI * radius);
      if (o2 > 0) end += o2 * 360 / (2 * M_PI * radius);
      Feature(SxfAngularDimension{a, cx - ox, cy - oy, radius, Normalized(start, s_.Tolerance2W),
                                  Normalized(end, s_.Tolerance2W),
                                  extension(extl[0], sx, sy, flags & dm::kPointOnly1),
                                  extension(extl[1], ex, ey, flags & dm::kPointOnly2), arrow1, arrow2, label});
    } else if (kind == 1 || kind == 2) {
      Feature(SxfLinearDimension{a, lx1 - ox, ly1 - oy, lx2 - ox, ly2 - oy,
                                 extension(extl[0], sx, sy, flags & dm::kPointOnly1),
                                 extension(extl[1], ex, ey, flags & dm::kPointOnly2), arrow1, arrow2, label});
    } else if (kind == 4) {
      // A radius has one arrow, the second, and its line is lengthened only at that end.
      Feature(SxfRadiusDimension{a, sx - ox, sy - oy, lx2 - ox, ly2 - oy, arrow2, label});
    } else if (kind == 5) {
      Feature(SxfDiameterDimension{a, lx1 - ox, ly1 - oy, lx2 - ox, ly2 - oy, arrow1, arrow2, label});
    } else {
      Drop("寸法: 書けない種類です");
    }
  }

  // A leader as "LABEL" (then its frame as a closed "POLYLINE" or an
  // "ELLIPSE"), or, with a round frame, as "BALLOON".
  void WriteLeader(const PrimitiveRecord* r, int n, const SxfAttributes& a, double ox, double oy) {
    const double t1 = s_.Tolerance1W;
    std::vector<double> xs, ys;
    const PrimitiveRecord* rect = nullptr;
    const PrimitiveRecord* ellipse = nullptr;
    const PrimitiveRecord* text = nullptr;
    int text_records = 0;
    double last_x2 = 0, last_y2 = 0, last_length = 0;
    bool any = false;
    // Gathers the vertices and the first frame of each form and the first text; the members may
    // come in any order apart from the segments, which follow the leader.
    for (int i = 1; i < n;) {
      const PrimitiveRecord* m = r + i;
      const int step = m->type() == geometry::OBJ_TEXT || m->type() == geometry::OBJ_NUMTEXT
                           ? std::max<int>(1, m->nrec())
                           : 1;
      if (m->type() == geometry::OBJ2_LEADL) {
        const double x1 = m->Get<double>(document::lead::kX1), y1 = m->Get<double>(document::lead::kY1);
        const double x2 = m->Get<double>(document::lead::kX2), y2 = m->Get<double>(document::lead::kY2);
        // Each segment's start is a vertex; one that repeats the vertex
        // before it (a segment of no length) is written once. Segments
        // run from vertex to vertex, so a start is never left out for
        // meeting the previous end: that lost every bend of the leader.
        if (xs.empty() || std::hypot(x1 - ox - xs.back(), y1 - oy - ys.back()) >= t1) {
          xs.push_back(x1 - ox);
          ys.push_back(y1 - oy);
        }
        last_x2 = x2;
        last_y2 = y2;
        last_length = std::hypot(x2 - x1, y2 - y1);
        any = true;
      } else if (m->type() == geometry::OBJ2_RECT && !rect) {
        rect = m;
      } else if (m->type() == geometry::OBJ2_ELLIPSE && !ellipse) {
        ellipse = m;
      } else if ((m->type() == geometry::OBJ_TEXT || m->type() == geometry::OBJ_NUMTEXT) && !text && i + step <= n) {
        text = m;
        text_records = step;
      }
      i += step;
    }
    // The loop stored only the starts of the segments, so the last end is still to be added,
    // unless the last segment has no real length.
    if (any && last_length > t1) {
      xs.push_back(last_x2 - ox);
      ys.push_back(last_y2 - oy);
    }
    if (xs.size() < 2) return Drop("引出線: 頂点が二つありません");
    const int shape = geometry::Get(r, document::lead::arrowstyle1);
    const int code = ArrowCodeOfShape(shape);
    const double size = ArrowSize(shape, geometry::Get(r, document::lead::sa1), geometry::Get(r, document::lead::sa2));
    SxfDimensionText label;
    SxfText t;
    if (text && !(geometry::Get(r, document::lead::ledadflag) & document::lead::kNoText) &&
        TextOf(text, text_records, ox, oy, &t)) {
      label = SxfDimensionText{1, t.font, t.text, t.place};
    }
    const int frame = geometry::Get(r, document::lead::leadid);
    // Equal width and height make the frame round. The balloon contains the frame and the text, so
    // nothing more is written for this leader.
    if (frame == document::lead::kEllipseFrame && ellipse &&
        std::fabs(ellipse->Get<double>(document::lead::kFrameW) - ellipse->Get<double>(document::lead::kFrameH)) < t1) {
      Feature(SxfBalloon{a, xs, ys, ellipse->Get<double>(document::lead::kFrameX) - ox,
                         ellipse->Get<double>(document::lead::kFrameY) - oy,
                         ellipse->Get<double>(document::lead::kFrameW), code, size, label});
      return;
    }
    // Feature gives no result, so the count before and after tells whether the label was accepted;
    // without it the frame is not written either.
    const int before = report_->features;
    Feature(SxfLabel{a, xs, ys, code, size, label});
    if (report_->features == before) return;
    if (frame == document::lead::kRectFrame && rect) {
      const double x = rect->Get<double>(document::lead::kFrameX), y = rect->Get<double>(document::lead::kFrameY);
      const double w = rect->Get<double>(document::lead::kFrameW), h = rect->Get<double>(document::lead::kFrameH);
      // The corners turn about the frame's own corner x, y: with a width of 4 and a turn of 90
      // degrees the second corner lies 4 above the first. The first corner is repeated at the end
      // to close the outline.
      const double turn = rect->Get<double>(document::lead::kFrameRotate) * M_PI / 180;
      const double c = std::cos(turn), s = std::sin(turn);
      SxfPolyline outline{a, {}, {}};
      for (const auto& corner : {std::array<double, 2>{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}}) {
        outline.x.push_back(x + corner[0] * c - corner[1] * s - ox);
        outline.y.push_back(y + corner[0] * s + corner[1] * c - oy);
      }
      Feature(std::move(outline));
    } else if (frame == document::lead::kEllipseFrame && ellipse) {
      Feature(SxfEllipse{a, ellipse->Get<double>(document::lead::kFrameX) - ox,
                         ellipse->Get<double>(document::lead::kFrameY) - oy,
                         ellipse->Get<double>(document::lead::kFrameW), ellipse->Get<double>(document::lead::kFrameH),
                         Normalized(ellipse->Get<double>(document::lead::kFrameRotate), s_.Tolerance2W)});
    }
  }

  const document::COrvaneDoc& doc_;
  const SxfWriteSettings& s_;
  SxfFile* file_;
  SxfExportReport* report_;
  double scale_ = 1, origin_x_ = 0, origin_y_ = 0;
  bool elements_ = true;
  RecordRun main_;
  // Indices into the block table, inner blocks before those that place them.
  std::vector<int> block_order_;
  // The figures of each reference no placing can hold, placed as it shows
  // them, with the origin of the run it stands in; in the order met, so
  // that a file is written the same each time.
  struct Shown {
    geometry::RecordBuffer records;
    double ox = 0, oy = 0;
  };
  // Filled by FindBlocks only. Growing it later could move records whose addresses are keys in
  // curve_of_.
  std::vector<Shown> shown_;
  std::unordered_map<const PrimitiveRecord*, std::size_t> shown_of_;
  std::map<int, bool> block_written_;
  // Indexed by the attribute numbers of the records and set by CollectUsed; WriteTables reads only
  // the numbers a table can have.
  bool used_layers_[256] = {}, used_colours_[256] = {}, used_ltypes_[256] = {}, used_widths_[256] = {};
  // The file's code for each attribute number, 0 for none. Line types run to 32 and widths to 16,
  // one entry more than that because number 0 is not used. In line types -1 stands for a borrowed
  // code until WriteLineTypes ends.
  int layer_code_[256] = {}, colour_code_[256] = {}, ltype_code_[33] = {}, width_code_[17] = {};
  std::vector<std::string> fonts_;
  std::vector<std::pair<std::string, int>> font_code_;
  std::unordered_map<std::uint32_t, int> nearest_;
  std::unordered_map<const PrimitiveRecord*, int> curve_of_;
  // The names of the groups already written; WriteMembers places a group only if it is found here.
  std::unordered_map<const PrimitiveRecord*, std::string> group_name_;
  int next_group_ = 0;
};

}  // namespace

// Takes hundredths of a millimetre and gives millimetres. The bands join without gaps from 10 to
// 229, both ends included: 42 gives 0.35 and 43 gives 0.5. Outside them the width is kept as it
// is, so 5 gives 0.05 and 230 gives 2.3.
double StandardSxfWidth(int w) {
  const struct {
    int low, high;
    double mm;
  } bands[] = {{10, 15, 0.13}, {16, 21, 0.18},  {22, 29, 0.25},   {30, 42, 0.35},  {43, 59, 0.5},
               {60, 84, 0.7},  {85, 119, 1.0}, {120, 169, 1.4}, {170, 229, 2.0}};
  for (const auto& b : bands)
    if (w >= b.low && w <= b.high) return b.mm;
  return w / 100.0;
}

int ArrowCodeOfShape(int shape) {
  constexpr int kCodes[13] = {1, 4, 3, 7, 9, 11, 1, 6, 2, 2, 5, 10, 8};
  // An unknown shape gets code 1, as shapes 0 and 6 do. Shapes 8 and 9 share code 2.
  return shape >= 0 && shape <= 12 ? kCodes[shape] : 1;
}

// A style outside 0 to 9 gives marker 1.
int MarkerOfPointStyle(int style) { return style >= 0 && style <= 9 ? kMarkerOfStyle[style] : 1; }

// The result has the same indices as the input; entry 0 and unused layers stay empty. Names are
// compared without regard to case, and the earlier layer keeps its name.
std::vector<std::string> UniqueLayerNames(const std::vector<std::string>& names, const std::vector<bool>& used) {
  std::vector<std::string> out(names.size());
  std::vector<std::string> taken;
  auto is_taken = [&](const std::string& name) {
    for (const std::string& t : taken)
      if (platform::EqualsCp932NoCase(t, name)) return true;
    return false;
  };
  for (std::size_t l = 1; l < names.size() && l < used.size(); ++l) {
    if (!used[l]) continue;
    std::string name = names[l];
    // A layer without a name is called by its number, which may itself be taken and is then
    // checked like any other.
    if (name.empty()) name = std::to_string(l);
    if (is_taken(name)) {
      // The number is added to the original name, not to the last attempt: "A", "a" and "a1"
      // become "A", "a1" and "a11". The search ends because only finitely many names are taken.
      for (int k = 1;; ++k) {
        const std::string candidate = name + std::to_string(k);
        if (!is_taken(candidate)) {
          name = candidate;
          break;
        }
      }
    }
    taken.push_back(name);
    out[l] = name;
  }
  return out;
}

SxfUserLineType UserLineTypeOfPattern(const std::string& name, int kind, int number, const std::vector<int>& pattern) {
  SxfUserLineType type;
  int n = 0;
  while (n < static_cast<int>(pattern.size()) && n < 8 && pattern[n] != 0) ++n;
  // With fewer than two lengths the default is returned, and WriteLineTypes recognises it by its
  // segment count below 2.
  if (n < 2) return type;
  type.name = !name.empty() ? name : Format(kKindNames[std::clamp(kind, 0, 4)], number);
  // Dashes and gaps come in pairs, so the count is made even. An odd last length is added to the
  // first, which it meets when the pattern repeats: 300, 100, 200 become two segments of 5.0 and
  // 1.0.
  type.segment = n - n % 2;
  for (int k = 0; k < type.segment; ++k) type.pitch[k] = pattern[k] / 100.0;
  if (n % 2) type.pitch[0] += pattern[n - 1] / 100.0;
  return type;
}

int ExportSxfDrawing(const document::COrvaneDoc& doc, const SxfWriteSettings& settings, SxfFile* file,
                     SxfExportReport* report) {
  // Takes the messages and the count when the caller wants no report, so the exporter can write to
  // one without checking.
  SxfExportReport ignored;
  return Exporter(doc, settings, file, report ? report : &ignored).Run();
}

}  // namespace exchange::sxf
