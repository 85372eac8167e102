/*
 * Loads dimension and leader records into the property sheet's blocks and writes changed fields
 * back to the document. Loading is called once per owner: the first one fills the blocks, and
 * later ones are compared with them field by field. Storing makes two passes over the record array
 * for each owner type. The first removes the packages of the owners that take part and compacts
 * the array; the second writes each owner and rebuilds its package. A rewritten text can move the
 * array, so indices are carried across such calls and record pointers are fetched again
 * afterwards.
 */
#include "commands/edit/property/dimension_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "commands/edit/property/page_data_io.h"
#include "commands/edit/property/record_fields.h"
#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"
#include "text/number_format.h"
#include "text/style_record.h"
#include "text/text_services.h"
#include "text/text_style.h"

namespace commands::edit::property {

using geometry::PrimitiveRecord;
namespace tf = geometry::fields::text;
namespace dim = document::dim;
namespace lead = document::lead;

namespace {

constexpr int kMessageMoveFailed = 40523;

using D = DimensionPageData;
using DT = DimensionTextPageData;
using L = LeaderPageData;
using LT = LeaderTextPageData;

bool IsText(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_TEXT || r.type() == geometry::OBJ_NUMTEXT;
}

// Whether a whole text (its header and first string record at least)
// stands at `at` within the `count` records of its owner.
bool TextFitsAt(const PrimitiveRecord* head, int count, int at) {
  // Index 0 is the owner's head, so a text can start at 1 at the earliest. The step may reach the
  // owner's end but not pass it: with count 10 and at 6, a step of 4 fits and a step of 5 is
  // refused.
  if (at < 1 || at >= count || !IsText(head[at])) return false;
  const int step = geometry::RecordStep(head[at]);
  return step >= 4 && step <= count - at;
}

// The sub-records of a dimension as the sheet walks them: each must follow
// the one before in this order; -1 where the dimension has none.
struct DimensionWalk {
  // The indices are relative to the dimension's head, so they stay usable when the record array
  // moves.
  int line = -1, centre = -1, ext[2] = {-1, -1}, arrows = -1, text = -1;
  bool damaged = false;  // the dimension line, or the centre of kinds 3 and 6, is missing
};

bool HasCentre(int kind) { return kind == 3 || kind == 6; }
bool HasExtensionLines(int kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 6; }

DimensionWalk WalkDimension(const PrimitiveRecord* head, int count) {
  DimensionWalk w;
  const int kind = Get(head, dim::dimid);
  // An index past the end reads as -1 instead of touching the array, so a dimension cut short ends
  // the walk cleanly at its last readable record.
  auto type_at = [&](int i) { return i < count ? int{head[i].type()} : -1; };
  int i = 1;
  if (type_at(i) != geometry::OBJ2_DIML) {
    w.damaged = true;
    return w;
  }
  w.line = i++;
  if (HasCentre(kind)) {
    if (type_at(i) != geometry::OBJ2_DIMA) {
      w.damaged = true;
      return w;
    }
    w.centre = i++;
  }
  // The slots are filled in record order: a single extension line lands in ext[0] and leaves
  // ext[1] at -1.
  for (int e = 0; e < 2 && HasExtensionLines(kind) && type_at(i) == geometry::OBJ2_EXTL; ++e)
    w.ext[e] = i++;
  if (type_at(i) == geometry::OBJ2_ARRP) w.arrows = i++;
  if (TextFitsAt(head, count, i)) w.text = i;
  return w;
}

// Parts of a dimension that give values, for the loader's note.
enum Part { kPartLine = 1, kPartCentre = 2, kPartExt1 = 4, kPartExt2 = 8, kPartArrows = 16 };

// The fields of one part: the first dimension having it gives them, a
// later one marks those that differ.
void TakePart(D* b, Part part, std::initializer_list<std::pair<int, double>> values) {
  // The part's own bit decides who is first, not the dimension count. If the first dimension has
  // no arrow record and the second has one, the second is still the first to give arrow sizes.
  const bool first = !(b->loaded_parts & part);
  b->loaded_parts |= part;
  for (const auto& [field, value] : values) Take(first, value, &b->at(field), &b->state[field]);
}

void MarkMixed(std::int32_t* state, std::initializer_list<int> fields) {
  for (int f : fields) state[f] = kFieldMixed;
}

void MarkTextMixed(TextPageData* t) {
  for (std::int32_t& s : t->state) s = kFieldMixed;
}

// The text of a dimension or leader into its text block's text fields.
void LoadOwnedText(const PrimitiveRecord* text, int count, TextPageData* block,
                   std::int32_t* loaded, std::string* string) {
  // The count is raised after the comparison, so only the call that finds it at 0 loads as first.
  // Callers that need the same answer must read the count before calling.
  LoadTextFields(text, count, (*loaded)++ == 0, block, string);
}

}  // namespace

// Merges one dimension into blocks that may already hold others. The head fields are taken before
// the sub-records are walked, so a damaged dimension still contributes its kind, flags, styles and
// text position.
void LoadDimension(const PrimitiveRecord* head, int count, PropertyPages* pages) {
  D& b = pages->dimensions;
  DT& t = pages->dimension_texts;
  const bool first = b.count++ == 0;
  ++t.count;
  Take(first, std::int32_t{Get(head, dim::dimid)}, &b.kind, &b.state[D::kKind]);
  Take(first, Get(head, dim::textgap), &b.at(D::kTextGap), &b.state[D::kTextGap]);
  Take(first, Get(head, dim::rotate), &b.at(D::kUpwardRotation), &b.state[D::kUpwardRotation]);
  const int flags = Get(head, dim::dimflag);
  // Each flag bit has its own field, so two dimensions that differ in one bit leave the other
  // check boxes unaffected.
  for (int bit = 0; bit < D::kFlagBits; ++bit)
    Take(first, std::int32_t{(flags >> bit) & 1}, &b.flag[bit], &b.state[D::FlagField(bit)]);
  Take(first, std::int32_t{Get(head, dim::arrowstyle1)}, &b.arrow_style1, &b.state[D::kArrowStyle1]);
  Take(first, std::int32_t{Get(head, dim::arrowstyle2)}, &b.arrow_style2, &b.state[D::kArrowStyle2]);
  Take(first, std::int32_t{Get(head, dim::arrowdir1)}, &b.arrow_direction1,
       &b.state[D::kArrowDirection1]);
  Take(first, std::int32_t{Get(head, dim::arrowdir2)}, &b.arrow_direction2,
       &b.state[D::kArrowDirection2]);
  Take(first, std::int32_t{Get(head, dim::textpos)}, &b.text_position, &b.state[D::kTextPosition]);

  const DimensionWalk w = WalkDimension(head, count);
  // The loop below relies on the geometry fields standing together in the field enum, from kX1
  // through kArrow2Size2. A field added between them becomes mixed here as well.
  if (w.damaged) {
    // What lies behind a missing record cannot be shown.
    for (int f = D::kX1; f <= D::kArrow2Size2; ++f) b.state[f] = kFieldMixed;
    MarkTextMixed(&t.text);
    MarkMixed(t.state, {DT::kDecimals, DT::kUnit, DT::kValue, DT::kGrouping, DT::kRoundTo05,
                        DT::kStripZeros, DT::kColor, DT::kLineWidth});
    return;
  }
  const PrimitiveRecord& line = head[w.line];
  TakePart(&b, kPartLine,
           {{D::kX1, line.Get<double>(dim::kX1)}, {D::kY1, line.Get<double>(dim::kY1)},
            {D::kX2, line.Get<double>(dim::kX2)}, {D::kY2, line.Get<double>(dim::kY2)},
            {D::kLineExtStart, line.Get<double>(dim::kExt1)},
            {D::kLineExtEnd, line.Get<double>(dim::kExt2)}});
  if (w.centre >= 0) {
    const PrimitiveRecord& c = head[w.centre];
    TakePart(&b, kPartCentre,
             {{D::kCentreX, c.Get<double>(dim::kCX)}, {D::kCentreY, c.Get<double>(dim::kCY)}});
  }
  for (int e = 0; e < 2; ++e) {
    // A missing extension line is skipped without marking its fields, since a dimension may
    // properly have fewer than two.
    if (w.ext[e] < 0) continue;
    const PrimitiveRecord& x = head[w.ext[e]];
    TakePart(&b, e == 0 ? kPartExt1 : kPartExt2,
             {{e == 0 ? D::kExt1X : D::kExt2X, x.Get<double>(dim::kEX)},
              {e == 0 ? D::kExt1Y : D::kExt2Y, x.Get<double>(dim::kEY)},
              {e == 0 ? D::kOffset1 : D::kOffset2, x.Get<double>(dim::kOffset)},
              {e == 0 ? D::kExtension1 : D::kExtension2, x.Get<double>(dim::kExt)}});
  }
  if (w.arrows >= 0) {
    const PrimitiveRecord& a = head[w.arrows];
    // Size 1 comes from the kW offsets and size 2 from the kL offsets. WriteSubRecords uses the
    // same pairs, so a change to one list needs the same change in the other.
    TakePart(&b, kPartArrows,
             {{D::kArrow1Size1, a.Get<double>(dim::kW1)}, {D::kArrow1Size2, a.Get<double>(dim::kL1)},
              {D::kArrow2Size1, a.Get<double>(dim::kW2)}, {D::kArrow2Size2, a.Get<double>(dim::kL2)}});
  }

  // A missing text marks the whole text block as mixed, while a missing arrow or extension record
  // leaves its fields as they are. The text counters are not raised on this path.
  if (w.text < 0) {
    MarkTextMixed(&t.text);
    MarkMixed(t.state, {DT::kDecimals, DT::kUnit, DT::kValue, DT::kGrouping, DT::kRoundTo05,
                        DT::kStripZeros, DT::kColor, DT::kLineWidth});
    return;
  }
  const PrimitiveRecord* text = head + w.text;
  const int text_count = geometry::RecordStep(*text);
  // Must be read before LoadOwnedText, which raises the counter; read afterwards, it would be
  // false even for the first text, and colour and width would be compared with values not yet
  // loaded.
  const bool first_text = t.loaded_texts == 0;
  LoadOwnedText(text, text_count, &t.text, &t.loaded_texts, &pages->dimension_text_string);
  Take(first_text, std::int32_t{text->color()}, &t.color, &t.state[DT::kColor]);
  Take(first_text, std::int32_t{text->width()}, &t.line_width, &t.state[DT::kLineWidth]);
  if (text->type() != geometry::OBJ_NUMTEXT) {
    // A plain text has no value of its own.
    MarkMixed(t.state, {DT::kDecimals, DT::kUnit, DT::kValue, DT::kGrouping, DT::kRoundTo05,
                        DT::kStripZeros});
    return;
  }
  // Numeric texts are counted apart from texts in general, so first_number can be true for a
  // dimension that is not the first one loaded.
  const bool first_number = t.loaded_numbers++ == 0;
  const int format = Get(text, tf::textflag);
  Take(first_number, std::int32_t{Get(text, tf::nodec)}, &t.decimals, &t.state[DT::kDecimals]);
  Take(first_number, std::int32_t{Get(text, tf::unit)}, &t.unit, &t.state[DT::kUnit]);
  Take(first_number, Get(text, tf::value), &t.value, &t.state[DT::kValue]);
  // The three low bits of textflag are separate switches: a value of 5 gives grouping 1, rounding
  // 0 and zero stripping 1. The bits table in WriteDimension has to keep the same assignment.
  Take(first_number, std::int32_t{(format >> 2) & 1}, &t.grouping, &t.state[DT::kGrouping]);
  Take(first_number, std::int32_t{(format >> 1) & 1}, &t.round_to_05, &t.state[DT::kRoundTo05]);
  Take(first_number, std::int32_t{format & 1}, &t.strip_zeros, &t.state[DT::kStripZeros]);
}

// With nLine 3 the text is expected at index 4, or at 5 when a frame record stands between. The
// result is computed from the head alone and not checked against the record count, so callers pass
// it through TextFitsAt before reading there.
int LeaderTextOffset(const PrimitiveRecord& head) {
  const int kind = Get(&head, lead::leadid);
  const int framed = kind == lead::kRectFrame || kind == lead::kEllipseFrame ? 1 : 0;
  return int{Get(&head, lead::nLine)} + 1 + framed;
}

// Takes values from the head and the text; the line and frame records between them are stepped
// over by LeaderTextOffset and not loaded.
void LoadLeader(const PrimitiveRecord* head, int count, PropertyPages* pages) {
  L& b = pages->leaders;
  LT& t = pages->leader_texts;
  const bool first = b.count++ == 0;
  ++t.count;
  Take(first, std::int32_t{Get(head, lead::leadid)}, &b.kind, &b.state[L::kKind]);
  Take(first, Get(head, lead::sa1), &b.size1, &b.state[L::kSize1]);
  Take(first, Get(head, lead::sa2), &b.size2, &b.state[L::kSize2]);
  Take(first, std::int32_t{Get(head, lead::nLine)}, &b.line_count, &b.state[L::kLineCount]);
  const int flags = Get(head, lead::ledadflag);
  for (int bit = 0; bit < 3; ++bit)
    Take(first, std::int32_t{(flags >> bit) & 1}, &b.flag[bit], &b.state[L::kFlag0 + bit]);
  Take(first, std::int32_t{Get(head, lead::arrowstyle1)}, &b.arrow_style, &b.state[L::kArrowStyle]);

  const int at = LeaderTextOffset(*head);
  // Returning here leaves loaded_texts as it was, so the next leader with a readable text still
  // counts as the first one.
  if (!TextFitsAt(head, count, at)) {
    MarkTextMixed(&t.text);
    MarkMixed(t.state, {LT::kColor, LT::kLineWidth});
    return;
  }
  const PrimitiveRecord* text = head + at;
  const bool first_text = t.loaded_texts == 0;
  LoadOwnedText(text, geometry::RecordStep(*text), &t.text, &t.loaded_texts,
                &pages->leader_text_string);
  Take(first_text, std::int32_t{text->color()}, &t.color, &t.state[LT::kColor]);
  Take(first_text, std::int32_t{text->width()}, &t.line_width, &t.state[LT::kLineWidth]);
}

TextRewrite RewriteOwnedText(document::COrvaneDoc* doc, int owner, int text,
                             std::string_view cp932) {
  // The checks up to the rewrite change nothing, so a refusal here leaves both the owner and the
  // text as they were. The text must stand behind its owner, because the owner's own index has to
  // survive records being inserted or removed.
  if (owner < 0 || text <= owner || text >= doc->used_count()) return TextRewrite::kDamaged;
  const int owner_count = doc->records()[owner].nrec();
  const int text_count = doc->records()[text].nrec();
  // The owner's new count swaps the text's old share for its new one: an owner of 12 records whose
  // text goes from 5 to 7 becomes 12 - 5 + 7 = 14. It is worked out before the rewrite, while the
  // old counts can still be read. Record counts are 16 bits wide, so 65536 would wrap to 0 and is
  // refused.
  const int grown = owner_count - text_count + geometry::TextRecordCount(cp932.size());
  if (text + text_count > owner + owner_count || grown > 0xFFFF) return TextRewrite::kDamaged;
  const TextRewrite done = RewriteTextRecords(doc, text, cp932);
  // The owner's count changes only once the text really has its new size; otherwise the two would
  // disagree and later walks would step to the wrong record. The records are fetched anew because
  // the rewrite may have moved them.
  if (done == TextRewrite::kDone)
    doc->records()[owner].set_nrec(static_cast<std::uint16_t>(grown));
  return done;
}

namespace {

// The range is half open: `to` itself is not tested, which lets callers pass the field behind the
// last one they mean.
bool AnyChanged(const std::int32_t* state, int from, int to) {
  for (int f = from; f < to; ++f)
    if (state[f] == kFieldChanged) return true;
  return false;
}

bool TextChanged(const TextPageData& t) { return AnyChanged(t.state, 0, TextPageData::kFields); }

// Every dimension or leader that takes part loses its package (to the undo
// buffer when it is older than the step); the array is compacted.
void DropPackages(document::COrvaneDoc* doc, int type) {
  const bool dims = type == geometry::OBJ_DIM;
  for (int i = 0; i < doc->used_count();) {
    PrimitiveRecord& r = doc->records()[i];
    if (r.type() == geometry::EMARK) break;
    if (r.type() == type && TakesPart(*doc, r)) {
      // A reference number of 0 stands for no package, so the search is skipped for it.
      const int number = Get(&r, dims ? dim::refno : lead::refno);
      const int package =
          number == 0 ? -1 : dims ? doc->FindDimensionPackage(number, 0) : doc->FindLeaderPackage(number, 0);
      if (package >= 0) DropGeneratedPart(doc, package);
      // The number is cleared even when no package was found, so the owner does not go on pointing
      // at one that is gone. The record is fetched by index again rather than through r, which was
      // taken before the drop.
      Set(doc->records() + i, dims ? dim::refno : lead::refno, std::uint16_t{0});
    }
    i += geometry::RecordStep(doc->records()[i]);
  }
  // Compacting waits until the walk is over, because closing gaps during it would shift the
  // records that i counts by.
  doc->Compact();
}

// A new package for the owner at `index`, selected and made in the step.
void Rebuild(document::COrvaneDoc* doc, int index, bool dims) {
  const int package = dims ? doc->ExpandDimension(index) : doc->ExpandLeader(index);
  // A negative index means no package was made; the owner then stays without one, and there is
  // nothing to flag.
  if (package < 0) return;
  doc->SetPrimitiveFlags(package, geometry::kFlagSelected, 1);
  doc->MarkPrimitiveCreated(package, 1);
}

// Runs `write` over every owner of `type` that takes part, in record order,
// following the records rewritten texts add or drop, and rebuilds each
// one's package. Once `write` fails the rest only get their packages back.
template <typename Write>
bool WriteOwners(document::COrvaneDoc* doc, int type, Write write) {
  // Relies on DropPackages having run for the same type. Every package is already gone by then, so
  // the loop has to go through to the end even after a failure, or the remaining owners would be
  // left without theirs.
  bool stopped = false;
  for (int i = 0; i < doc->used_count();) {
    // This reference is good only for the tests below. Both write and Rebuild can add records and
    // move the array, so everything after them goes through the index.
    const PrimitiveRecord& r = doc->records()[i];
    if (r.type() == geometry::EMARK) break;
    // Packages made in this loop are appended behind; they are no owners.
    if (r.type() == type && TakesPart(*doc, r)) {
      // Once stopped is set, the short circuit keeps write from running again, so the message
      // appears at most once per run.
      if (!stopped && !write(i)) {
        platform::ShowMessage(kMessageMoveFailed, platform::kMbOk);
        stopped = true;
      }
      Rebuild(doc, i, type == geometry::OBJ_DIM);
    }
    // The step is read after the write, so it covers the records a rewritten text gained or lost,
    // and i lands on the next record instead of inside the owner.
    i += geometry::RecordStep(doc->records()[i]);
  }
  return !stopped;
}

// Writes the string when it must change; false only when the array could
// not grow.
bool WriteString(document::COrvaneDoc* doc, int owner, int text, std::string_view string) {
  // kDamaged also counts as success here: that owner keeps its old string, and the run goes on to
  // the others. Lack of memory would probably hit the next text too, so it alone ends the writing.
  return RewriteOwnedText(doc, owner, text, string) != TextRewrite::kNoMemory;
}

// The text's own colour and width.
void WriteTextAttributes(PrimitiveRecord* text, const std::int32_t* state, int color_field,
                         int width_field, int color, int width) {
  // Values outside the ranges are ignored and the old attribute stays. The bounds also keep the
  // narrowing casts exact: 256 would otherwise turn into 0.
  if (Changed(state, color_field) && color >= 1 && color <= 255)
    text->set_color(static_cast<std::uint8_t>(color));
  if (Changed(state, width_field) && width >= 1 && width <= 16)
    text->set_width(static_cast<std::uint8_t>(width));
}

// The value of a numeric text as its style shows it.
std::string FormattedValue(const document::COrvaneDoc& doc, const PrimitiveRecord* text) {
  // The style is read back from the text record itself, so decimals, unit, value and format flags
  // must already be written when this is called.
  document::TextStyle style{};
  text::TextPrimitiveToStyle(text, &style, doc.text_values().annotation_factor,
                             document::DocumentTextStyles());
  std::string shown;
  text::FormatNumberText(Get(text, tf::value), &shown, &style);
  return shown;
}

// The dimension-line record, centre, extension lines and arrow sizes.
void WriteSubRecords(PrimitiveRecord* head, const DimensionWalk& w, const D& b) {
  // Each record is changed from its own stored value, not from the one shown on the sheet. Adding
  // 5 to a selection with 10 and 20 therefore gives 15 and 25. A result that is not finite, as a
  // division by zero can give, leaves the record's old number in place.
  auto write = [&](int index, std::initializer_list<std::pair<int, int>> fields) {
    PrimitiveRecord* r = head + index;
    for (const auto& [field, offset] : fields) {
      if (!Changed(b.state, field)) continue;
      double v = r->Get<double>(offset);
      ApplyEditOperator(&v, b.at(field), b.op[field]);
      if (std::isfinite(v)) r->Set<double>(offset, v);
    }
  };
  // The definition points go first, because the radius and angles of a centre record are computed
  // from them further down.
  write(w.line, {{D::kX1, dim::kX1}, {D::kY1, dim::kY1}, {D::kX2, dim::kX2}, {D::kY2, dim::kY2},
                 {D::kLineExtStart, dim::kExt1}, {D::kLineExtEnd, dim::kExt2}});
  if (w.centre >= 0) {
    write(w.centre, {{D::kCentreX, dim::kCX}, {D::kCentreY, dim::kCY}});
    // The radius and angles follow the centre and the definition points.
    const PrimitiveRecord& l = head[w.line];
    // Both records are read after their changes were written, so the derived values fit the new
    // coordinates. They are recomputed even when no coordinate changed.
    PrimitiveRecord& c = head[w.centre];
    const double cx = c.Get<double>(dim::kCX), cy = c.Get<double>(dim::kCY);
    const double x1 = l.Get<double>(dim::kX1), y1 = l.Get<double>(dim::kY1);
    const double x2 = l.Get<double>(dim::kX2), y2 = l.Get<double>(dim::kY2);
    // The radius runs from the centre to the first definition point: centre (0, 0) and point (3,
    // 4) give 5. The second point supplies only the end angle, so its own distance has no effect.
    c.Set<double>(dim::kR, std::hypot(x1 - cx, y1 - cy));
    c.Set<double>(dim::kS, geometry::CalcAngleDeg(x1 - cx, y1 - cy));
    c.Set<double>(dim::kE, geometry::CalcAngleDeg(x2 - cx, y2 - cy));
  }
  for (int e = 0; e < 2; ++e) {
    if (w.ext[e] < 0) continue;
    write(w.ext[e], {{e == 0 ? D::kExt1X : D::kExt2X, dim::kEX},
                     {e == 0 ? D::kExt1Y : D::kExt2Y, dim::kEY},
                     {e == 0 ? D::kOffset1 : D::kOffset2, dim::kOffset},
                     {e == 0 ? D::kExtension1 : D::kExtension2, dim::kExt}});
  }
  if (w.arrows >= 0) {
    write(w.arrows, {{D::kArrow1Size1, dim::kW1}, {D::kArrow1Size2, dim::kL1},
                     {D::kArrow2Size1, dim::kW2}, {D::kArrow2Size2, dim::kL2}});
  }
}

// Places the dimension's text by its text position and geometry.
void PlaceDimensionText(PrimitiveRecord* head, const DimensionWalk& w) {
  // Needs a walk that found both the dimension line and the text; WriteDimension returns early
  // when either is missing. It must run after the sub-records and head fields are written, since
  // it works from their stored values.
  const int kind = Get(head, dim::dimid);
  const int flags = Get(head, dim::dimflag);
  const int textpos = Get(head, dim::textpos);
  PrimitiveRecord* text = head + w.text;
  const PrimitiveRecord& l = head[w.line];
  const double x1 = l.Get<double>(dim::kX1), y1 = l.Get<double>(dim::kY1);
  const double x2 = l.Get<double>(dim::kX2), y2 = l.Get<double>(dim::kY2);
  // The present position and angle serve as starting values for the calculation; the record itself
  // is not touched until the result has been accepted.
  double tx = Get(text, tf::x), ty = Get(text, tf::y), angle = Get(text, tf::kaiten);
  int placed = 0;
  // Kinds 1, 2, 4 and 5 are placed along a straight line, kinds 3 and 6 along an arc around the
  // centre. For any other kind placed stays 0 and the text remains where it is.
  if (kind == 1 || kind == 2 || kind == 4 || kind == 5) {
    placed = document::CalcDimensionLineGeometry(textpos, flags, x1, y1, x2, y2,
                                                 Get(head, dim::textgap), Get(head, dim::rotate),
                                                 &tx, &ty, &angle);
  } else if (HasCentre(kind) && w.centre >= 0) {
    const PrimitiveRecord& c = head[w.centre];
    const double cx = c.Get<double>(dim::kCX), cy = c.Get<double>(dim::kCY);
    // Radius and angles are worked out from the points again, by the same formulas WriteSubRecords
    // uses for the centre record.
    placed = document::CalcAngularDimensionGeometry(
        textpos, flags, cx, cy, std::hypot(x1 - cx, y1 - cy),
        geometry::CalcAngleDeg(x1 - cx, y1 - cy), geometry::CalcAngleDeg(x2 - cx, y2 - cy),
        Get(head, dim::textgap), Get(head, dim::rotate), &tx, &ty, &angle);
  }
  // All or nothing: if the calculation fails or one number is not finite, neither position, angle
  // nor alignment changes, so the text cannot end up half moved.
  if (placed != 1 || !std::isfinite(tx) || !std::isfinite(ty) || !std::isfinite(angle)) return;
  // The alignment comes from the same text position as the coordinates, so the two have to be
  // stored together.
  Set(text, tf::genten, static_cast<std::uint16_t>(document::GetTextAlignFlags(textpos)));
  Set(text, tf::x, tx);
  Set(text, tf::y, ty);
  Set(text, tf::kaiten, angle);
}

// Works from the head outwards: head fields, sub-records, text attributes and number fields, then
// the string, and the placement last because it depends on the rest. False comes only from
// WriteString and makes WriteOwners stop writing.
bool WriteDimension(document::COrvaneDoc* doc, int i, const PropertyPages& pages) {
  const D& b = pages.dimensions;
  const DT& t = pages.dimension_texts;
  PrimitiveRecord* head = doc->records() + i;
  int flags = Get(head, dim::dimflag);
  for (int bit = 0; bit < D::kFlagBits; ++bit) {
    if (!Changed(b.state, D::FlagField(bit))) continue;
    // Only changed bits are touched, so the others keep this dimension's own setting. Starting
    // from flags 5, clearing bit 0 gives 4, and setting bit 1 then gives 6.
    flags = b.flag[bit] ? (flags | (1 << bit)) : (flags & ~(1 << bit));
  }
  Set(head, dim::dimflag, static_cast<std::uint8_t>(flags));
  auto byte = [&](int field, geometry::fields::u8 where, std::int32_t value) {
    if (Changed(b.state, field)) Set(head, where, static_cast<std::uint8_t>(value));
  };
  byte(D::kArrowStyle1, dim::arrowstyle1, b.arrow_style1);
  byte(D::kArrowStyle2, dim::arrowstyle2, b.arrow_style2);
  byte(D::kArrowDirection1, dim::arrowdir1, b.arrow_direction1);
  byte(D::kArrowDirection2, dim::arrowdir2, b.arrow_direction2);
  byte(D::kTextPosition, dim::textpos, b.text_position);
  WriteNumbers(head, 1, b.state, b.op,
               {{D::kTextGap, b.at(D::kTextGap), dim::textgap},
                {D::kUpwardRotation, b.at(D::kUpwardRotation), dim::rotate, Rule::kAngle}});

  // The stored count is held to what the array has left: a head at index 95 of 100 used records is
  // walked over 5 records at most, even if it claims 12.
  const int count = std::min<int>(head->nrec(), doc->used_count() - i);
  const DimensionWalk w = WalkDimension(head, count);
  // The result is true because false would show the failure message and keep the remaining
  // dimensions from being written.
  if (w.damaged) return true;  // left here: nothing behind can be trusted
  WriteSubRecords(head, w, b);
  if (w.text < 0) return true;

  PrimitiveRecord* text = head + w.text;
  const int text_count = geometry::RecordStep(*text);
  StoreTextFields(text, text_count, t.text);
  WriteTextAttributes(text, t.state, DT::kColor, DT::kLineWidth, t.color, t.line_width);
  const bool numeric = text->type() == geometry::OBJ_NUMTEXT;
  bool reformat = false;
  if (numeric) {
    if (Changed(t.state, DT::kDecimals) && t.decimals >= -128 && t.decimals <= 127)
      Set(text, tf::nodec, static_cast<std::int8_t>(t.decimals));
    // Only codes offered by the unit list are stored; anything else leaves the text's present
    // unit.
    if (Changed(t.state, DT::kUnit) &&
        std::find(kUnitCodes.begin(), kUnitCodes.end(), t.unit) != kUnitCodes.end())
      Set(text, tf::unit, static_cast<std::uint8_t>(t.unit));
    // The value is set as entered: a leading "+" is only its sign.
    if (Changed(t.state, DT::kValue) && std::isfinite(t.value)) Set(text, tf::value, t.value);
    int format = Get(text, tf::textflag);
    // The position in this table is the bit number in textflag, so the order matters: zero
    // stripping is bit 0, rounding bit 1 and grouping bit 2, as LoadDimension reads them.
    const std::pair<int, std::int32_t> bits[] = {
        {DT::kStripZeros, t.strip_zeros}, {DT::kRoundTo05, t.round_to_05}, {DT::kGrouping, t.grouping}};
    for (int bit = 0; bit < 3; ++bit) {
      if (!Changed(t.state, bits[bit].first)) continue;
      format = bits[bit].second ? (format | (1 << bit)) : (format & ~(1 << bit));
    }
    Set(text, tf::textflag, static_cast<std::uint8_t>(format));
    // The range relies on the number fields standing before kColor in the enum. A change of colour
    // or width alone therefore does not replace the string, which may have been typed by hand.
    reformat = AnyChanged(t.state, DT::kDecimals, DT::kColor);
  }
  const bool typed = Changed(t.text.state, TextPageData::kText);
  if (typed || reformat) {
    // A typed string wins over the formatted value, so when both were edited the text shows what
    // was typed while the record keeps the new number.
    const std::string string =
        typed ? pages.dimension_text_string : FormattedValue(*doc, text);
    // Indices are passed because text and head may both be stale after this call. The offsets in w
    // stay right, since the rewrite begins at the text and the records before it keep their
    // places.
    if (!WriteString(doc, i, i + w.text, string)) return false;
  }
  // The records may have moved with a grown array.
  head = doc->records() + i;
  // The flag is read from the record just written, so switching it in this same edit already
  // decides whether the text is placed again.
  if (!(Get(head, dim::dimflag) & dim::kKeepText)) PlaceDimensionText(head, w);
  return true;
}

// Follows the order of WriteDimension, but a leader's text holds no number fields, so its string
// changes only when one was typed. False again means that the text could not grow.
bool WriteLeader(document::COrvaneDoc* doc, int i, const PropertyPages& pages) {
  const L& b = pages.leaders;
  const LT& t = pages.leader_texts;
  PrimitiveRecord* head = doc->records() + i;
  int flags = Get(head, lead::ledadflag);
  for (int bit = 0; bit < 3; ++bit) {
    if (!Changed(b.state, L::kFlag0 + bit)) continue;
    flags = b.flag[bit] ? (flags | (1 << bit)) : (flags & ~(1 << bit));
  }
  Set(head, lead::ledadflag, static_cast<std::uint8_t>(flags));
  if (Changed(b.state, L::kArrowStyle))
    Set(head, lead::arrowstyle1, static_cast<std::uint8_t>(b.arrow_style));
  WriteNumbers(head, 1, b.state, b.op,
               {{L::kSize1, b.size1, lead::sa1}, {L::kSize2, b.size2, lead::sa2}});

  const int count = std::min<int>(head->nrec(), doc->used_count() - i);
  const int at = LeaderTextOffset(*head);
  // A leader without a readable text is no failure: its head fields are already stored, and the
  // frame step below still runs.
  if (TextFitsAt(head, count, at)) {
    PrimitiveRecord* text = head + at;
    StoreTextFields(text, geometry::RecordStep(*text), t.text);
    WriteTextAttributes(text, t.state, LT::kColor, LT::kLineWidth, t.color, t.line_width);
    if (Changed(t.text.state, TextPageData::kText) &&
        !WriteString(doc, i, i + at, pages.leader_text_string))
      return false;
  }
  head = doc->records() + i;
  // Fitting comes last because the frame depends on the text's final string and attributes. The
  // record count is taken anew, as the rewrite may have changed it.
  if (Get(head, lead::ledadflag) & lead::kFitFrame)
    document::FitLeaderFrameToText(*doc, head, doc->used_count() - i);
  return true;
}

}  // namespace

bool DimensionPagesChanged(const PropertyPages& p) {
  // The ranges step over the dimension kind, the leader kind and the leader's line count, which
  // are loaded for display but have no writer. Starting at kKind + 1 relies on kKind being the
  // first field.
  return AnyChanged(p.dimensions.state, D::kKind + 1, D::kFields) ||
         AnyChanged(p.dimension_texts.state, 0, DT::kFields) || TextChanged(p.dimension_texts.text) ||
         AnyChanged(p.leaders.state, L::kSize1, L::kLineCount) ||
         AnyChanged(p.leaders.state, L::kFlag0, L::kFields) ||
         AnyChanged(p.leader_texts.state, 0, LT::kFields) || TextChanged(p.leader_texts.text);
}

bool StoreDimensions(document::COrvaneDoc* doc, const PropertyPages& pages) {
  if (pages.dimensions.count == 0) return true;
  // Tested before anything is dropped, so an untouched page leaves the packages and the array
  // alone. The ranges repeat those of DimensionPagesChanged and have to stay in step with them.
  if (!AnyChanged(pages.dimensions.state, D::kKind + 1, D::kFields) &&
      !AnyChanged(pages.dimension_texts.state, 0, DT::kFields) &&
      !TextChanged(pages.dimension_texts.text))
    return true;
  // This pass must be complete before the writing starts: it compacts the array, and the indices
  // WriteOwners hands to WriteDimension are only good for the compacted one.
  DropPackages(doc, geometry::OBJ_DIM);
  return WriteOwners(doc, geometry::OBJ_DIM, [&](int i) { return WriteDimension(doc, i, pages); });
}

bool StoreLeaders(document::COrvaneDoc* doc, const PropertyPages& pages) {
  if (pages.leaders.count == 0) return true;
  // Two ranges are needed because kLineCount lies between the sizes and the flags and cannot be
  // edited.
  if (!AnyChanged(pages.leaders.state, L::kSize1, L::kLineCount) &&
      !AnyChanged(pages.leaders.state, L::kFlag0, L::kFields) &&
      !AnyChanged(pages.leader_texts.state, 0, LT::kFields) && !TextChanged(pages.leader_texts.text))
    return true;
  DropPackages(doc, geometry::OBJ_LEADER);
  return WriteOwners(doc, geometry::OBJ_LEADER, [&](int i) { return WriteLeader(doc, i, pages); });
}

}  // namespace commands::edit::property
