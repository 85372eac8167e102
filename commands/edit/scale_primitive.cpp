/*
 * Applies one scale (base point, sx, sy) to records of the drawing in place, choosing a rule by
 * record type and descending into polylines and packages. For lines, circles, arcs and ellipses it
 * notes the old middle, scales the figure, measures it again and swaps the linked numeric text for
 * a new one. Dimensions are scaled as a whole first; their parts are then walked in stored order
 * to refresh angles and value text. Adding a text may move the record store, so indices rather
 * than pointers are carried across such calls. Lengths shown in texts are divided by the drawing's
 * annotation factor.
 */
#include "commands/edit/scale_primitive.h"

#include <cmath>
#include <string>
#include <vector>

#include "command/command_view.h"
#include "commands/edit/drag_kit.h"
#include "commands/edit/edit_kit.h"
#include "document/dimensions.h"
#include "document/orvane_doc.h"
#include "document/record_measures.h"
#include "document/references.h"
#include "document/text_edit.h"
#include "geometry/angles.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "text/style_record.h"
#include "text/text_services.h"

namespace commands::edit {

namespace {

using geometry::PrimitiveRecord;
using geometry::PrimitiveSpan;
namespace f = geometry::fields;
namespace tf = geometry::fields::text;

bool IsText(int type) { return type == geometry::OBJ_TEXT || type == geometry::OBJ_NUMTEXT; }

bool IsLengthOwner(int type) {
  switch (type) {
    case geometry::OBJ_LINE:
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      return true;
    default:
      return false;
  }
}

// The angle of `p` seen from `c`.
double DirectionFrom(command::Point2d c, command::Point2d p) {
  return geometry::CalcAngleDeg(p.x - c.x, p.y - c.y);
}

// The sweep from a1 to a2 counter-clockwise, in degrees.
double Sweep(double a1, double a2) { return a2 < a1 ? a2 + 360.0 - a1 : a2 - a1; }

}  // namespace

// Builds the new text in a side buffer and copies it over the old one only when both take the same
// number of records, because the text sits inside its dimension and has no room to grow or shrink.
void RebuildDimensionValueText(document::COrvaneDoc& doc, PrimitiveRecord* t, int count,
                                double value) {
  // A text run of fewer than four records is left wholly as it is, its value field included.
  if (count < 4) return;
  document::TextStyle style{};
  text::TextPrimitiveToStyle(t, &style, doc.text_values().annotation_factor,
                             document::DocumentTextStyles());
  // The formatted value, not a given text, is shown.
  style.bytes[text::style_field::kNumericFlags] &= ~text::style_field::kTextGiven;
  style.bytes[text::style_field::kBoxText] = 0;
  style.bytes[text::style_field::kFitKind] = 0;
  std::vector<PrimitiveRecord> made(static_cast<std::size_t>(count) + 8);
  const int n = doc.MakeNumericTextWithStyle(made.data(), value, "", Get(t, tf::x), Get(t, tf::y),
                                             0, 0, Get(t, tf::kaiten), Get(t, tf::genten), style);
  // A longer run would overwrite the dimension's next part and a shorter one would leave stale
  // records behind, so only the number is stored here.
  if (n != count) {
    Set(t, tf::value, value);
    return;
  }
  // The head is saved before the copy overwrites it. The new record knows nothing of the old one's
  // flags, link number or undo marks, so these are put back below.
  const PrimitiveRecord old = t[0];
  geometry::CopyPrimitiveRecords(made.data(), t, n);
  Set(t, tf::h, Get(&old, tf::h));
  t->set_flag(old.flag());
  t->set_attr(old.attr());
  t->set_color(old.color());
  t->set_ltype(old.ltype());
  t->set_width(old.width());
  t->set_material(old.material());
  t->set_group(old.group());
  t->set_linkno(old.linkno());
  t->set_delundo(old.delundo());
  t->set_creundo(old.creundo());
}


namespace {

// A factor that is not a positive number leaves the length as it is.
double Over(double length, double factor) {
  // A length of 50 with factor 2 gives 25; with factor 0, a negative one, NaN or infinity it stays
  // 50. NaN fails the first test, infinity the second.
  return factor > 0 && std::isfinite(factor) ? length / factor : length;
}

}  // namespace

double CurveLength(const PrimitiveRecord* record, int available, double writing_scale_factor) {
  // The null test must come first, since the type is read from the record. Zero stands both for a
  // type without a length and for a failed measurement.
  if (record == nullptr || !IsLengthOwner(record->type())) return 0;
  double length = 0;
  if (document::GetRecordLength(record, available, &length) != 0) return 0;
  return Over(length, writing_scale_factor);
}

double WritingScaleFactorOf(const document::COrvaneDoc& doc) {
  return doc.text_values().annotation_factor;
}

double LengthValue(const document::COrvaneDoc& doc, double length) {
  return Over(length, WritingScaleFactorOf(doc));
}

// `available` is the number of records that may be read from `r` on. Circles and ellipses need
// two; with fewer the result is false and `*mid` is not written.
bool CurveMidpoint(const PrimitiveRecord* r, int available, command::Point2d* mid) {
  if (r == nullptr || available < 1) return false;
  switch (r->type()) {
    case geometry::OBJ_LINE:
      *mid = {(Get(r, f::line::x1) + Get(r, f::line::x2)) / 2,
              (Get(r, f::line::y1) + Get(r, f::line::y2)) / 2};
      return true;
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC: {
      if (available < 2) return false;
      double s = Get(r, f::circle::sdeg), e = Get(r, f::circle::edeg);
      geometry::NormalizeAngleDeg(&s);
      geometry::NormalizeAngleDeg(&e);
      double xs[3], ys[3];
      CalcArcStartEndMid(Get(r, f::circle::x), Get(r, f::circle::y), Get(r, f::circle::r), s, e,
                         xs, ys);
      *mid = {xs[2], ys[2]};
      return true;
    }
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC: {
      if (available < 2) return false;
      double s = Get(r, f::ellipse::sdeg), e = Get(r, f::ellipse::edeg);
      geometry::NormalizeAngleDeg(&s);
      geometry::NormalizeAngleDeg(&e);
      // An arc that runs through 0 degrees has its end below its start. From 300 to 40 the middle
      // is (300 + 40 + 360) / 2 = 350; the plain mean, 170, would lie on the opposite side.
      const double m = e >= s ? (s + e) / 2 : (s + e + 360) / 2;
      EllipsePointAtAngle(Get(r, f::ellipse::x), Get(r, f::ellipse::y), Get(r, f::ellipse::xr),
                          Get(r, f::ellipse::yr), Get(r, f::ellipse::rotate), m, &mid->x,
                          &mid->y);
      return true;
    }
    default:
      return false;
  }
}

PrimitiveScaler::PrimitiveScaler(document::COrvaneDoc* doc, command::CommandView* view,
                                 const ScaleRuleOptions& options, command::Point2d base,
                                 double sx, double sy)
    : doc_(doc), view_(view), o_(options), base_(base), sx_(sx), sy_(sy) {
  // With "Dim" off the map stays empty, and FindLinkedText does not consult it.
  if (o_.dim == 0 || doc_ == nullptr) return;
  // One map per edit: an owner's text is found without a scan per owner.
  const PrimitiveRecord* rec = doc_->records();
  for (PrimitiveSpan p : geometry::WalkLivePrimitives(rec, doc_->used_count())) {
    const PrimitiveRecord& r = rec[p.index];
    // emplace ignores a link number already present, so the text with the lowest index wins when
    // several share one.
    if (IsText(r.type()) && r.linkno() != 0) texts_by_link_.emplace(r.linkno(), p.index);
  }
}

// Into the frame the run is turned by minus the drafter angle, and back by plus the same angle:
// with the drafter at 30 degrees, by -30 and then by 30. Calls therefore come in pairs around an
// operation that works in frame coordinates.
void PrimitiveScaler::TurnToFrame(PrimitiveRecord* record, int count, bool to_frame) const {
  if (!view_ || !view_->DrafterOn()) return;
  const double a = (to_frame ? -1 : 1) * view_->DrafterAngle();
  TurnRun(record, count, {}, a);
}

// Must run before the owner is scaled, because it also stores the owner's middle, and the later
// shift of the text is measured from that old position.
int PrimitiveScaler::FindLinkedText(const PrimitiveRecord* record, int available) {
  int text = -1;
  if (o_.dim != 0 && record->linkno() != 0) {
    // A map entry may have gone stale during the edit, so it counts only if its index is in use,
    // its record is live and the link number still matches. Otherwise the drawing is searched.
    auto it = texts_by_link_.find(record->linkno());
    if (it != texts_by_link_.end() && it->second < doc_->used_count() &&
        geometry::IsLive(doc_->records()[it->second]) &&
        doc_->records()[it->second].linkno() == record->linkno())
      text = it->second;
    else
      text = doc_->FindTextByLink(record->linkno(), 0);
  }
  old_mid_ = {};
  CurveMidpoint(record, available, &old_mid_);
  return text;
}

// The outer call is never inside a polyline, so a circle or arc given here may become an ellipse.
bool PrimitiveScaler::ScaleRecord(int index) { return ScaleMember(index, false); }

bool PrimitiveScaler::ScaleMember(int index, bool in_polyline) {
  // This pointer holds only until a linked text is replaced, which may move the store. The owner
  // step therefore does its replacement last and nothing reads `r` after it.
  PrimitiveRecord* r = doc_->records() + index;
  const int count = std::min(geometry::RecordStep(*r), doc_->used_count() - index);
  const int type = r->type();
  auto generic = [&] {
    geometry::ScalePrimitive(r, base_.x, base_.y, 0, sx_, sy_, 1, 0);
  };
  // The owners of linked lengths: scaled, then their text replaced.
  auto owner = [&](auto&& scale) {
    // The order is fixed: find the text and old middle, scale, then measure the scaled figure for
    // the new text. An owner without a text counts as success.
    const int text = FindLinkedText(r, count);
    scale();
    return text < 0 || UpdateLinkedNumericText(index, text);
  };

  // Sizes take the magnitude of the factors, so a mirroring factor cannot make them negative:
  // radius 5 with sx = -2 becomes 10. Positions are not touched.
  if (o_.size_only) {
    switch (type) {
      case geometry::OBJ_CIRCLE:
      case geometry::OBJ_ARC:
        if (count < 2) return true;
        // A circle has one radius, so only sx counts here. It still goes through the owner step,
        // since its circumference changes with it.
        return owner([&] { Set(r, f::circle::r, Get(r, f::circle::r) * std::fabs(sx_)); });
      case geometry::OBJ_TEXT:
      case geometry::OBJ_NUMTEXT:
        Set(r, tf::haba, Get(r, tf::haba) * std::fabs(sx_));
        Set(r, tf::kankaku, Get(r, tf::kankaku) * std::fabs(sx_));
        Set(r, tf::takasa, Get(r, tf::takasa) * std::fabs(sy_));
        // These fields are touched only when the text has a second record to hold them.
        if (count >= 2) {
          Set(r, tf::x1, Get(r, tf::x1) * std::fabs(sx_));
          Set(r, tf::pitch, Get(r, tf::pitch) * std::fabs(sy_));
          Set(r, tf::y1, Get(r, tf::y1) * std::fabs(sy_));
        }
        return true;
      case geometry::OBJ_ELLIPSE:
      case geometry::OBJ_EARC:
        Set(r, f::ellipse::xr, Get(r, f::ellipse::xr) * std::fabs(sx_));
        Set(r, f::ellipse::yr, Get(r, f::ellipse::yr) * std::fabs(sy_));
        return true;
      default:
        // Lines, polylines, packages and dimensions end here in size-only mode, so members of a
        // polyline or package are not visited either.
        return true;
    }
  }

  switch (type) {
    case geometry::OBJ_POINT:
    case geometry::OBJ_BLOCK:
    case geometry::OBJ_SYMBOL:
    case geometry::OBJ_3DLINE:
    case geometry::OBJ_RECTITEM:
    case geometry::OBJ_CAMERA:
    case geometry::OBJ_LIGHT:
      generic();
      return true;
    case geometry::OBJ_LINE:
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      return owner(generic);
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      return owner([&] {
        // Unequal factors make an ellipse of a circle (not of a polyline's
        // arc segment): its exact image, angles mirrored with the figure.
        if (sx_ != sy_ && o_.circle_to_ellipse && !in_polyline && count >= 2) {
          // The radius is read before the ellipse fields are written, as both layouts use the same
          // records. With radius 10, sx 2 and sy 1 the figure first becomes an unrotated ellipse
          // of radii 10 and 10; the generic scale below then does the stretching. The linked text
          // is measured afterwards by the new type, as an ellipse.
          const double radius = Get(r, f::circle::r);
          r->set_type(type == geometry::OBJ_CIRCLE ? geometry::OBJ_ELLIPSE : geometry::OBJ_EARC);
          Set(r, f::ellipse::xr, radius);
          Set(r, f::ellipse::yr, radius);
          Set(r, f::ellipse::rotate, 0.0);
        }
        generic();
      });
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
      // A linked text follows its owner.
      if (o_.dim > 0 && r->linkno() != 0) return true;
      generic();
      return true;
    case geometry::OBJ_IMAGE: {
      // The size follows the scales from the picture itself when it is
      // loaded; otherwise the generic scale has multiplied it.
      generic();
      if (document::DocumentReferences* refs = document::DocumentReferences::For(*doc_))
        refs->UpdateImageRecordSize(index);
      return true;
    }
    case geometry::OBJ_POLYLINE:
    case geometry::OBJ_3DPOLY:
    case geometry::OBJ_PACKAGE: {
      if (type == geometry::OBJ_PACKAGE && Get(r, f::package::packageid) == 3) return true;
      // Members of a package are not treated as polyline segments, so a circle in a package may
      // still become an ellipse, while an arc in a polyline stays an arc.
      const bool polyline = type != geometry::OBJ_PACKAGE;
      // A member's length text replaced may move the drawing's records:
      // each member is found again by its index.
      const int end = index + count;
      for (int i = index + 1; i < end;) {
        const PrimitiveRecord& m = doc_->records()[i];
        if (m.type() == geometry::EMARK) break;
        // The step is taken before the member is scaled, because `m` refers into the store and may
        // dangle afterwards.
        const int step = geometry::NextRecordIndex(i, m) - i;
        // A failure stops the walk at once; members already scaled are not restored.
        if (!ScaleMember(i, polyline)) return false;
        i += step;
      }
      return true;
    }
    case geometry::OBJ_DIM:
      generic();
      // Comes after the generic scale, because the values are measured from the already scaled
      // parts.
      ScaleDimension(index);
      dimensions_changed_ = true;
      return true;
    case geometry::OBJ_LEADER:
      generic();
      leaders_changed_ = true;
      return true;
    default:
      // Polygons, faces with holes, overlays and properties stay.
      return true;
  }
}

// Goes once through the dimension's parts, collecting points from lines, arcs and extension lines
// and using them when an arc or text turns up. A part can use only what was stored before it, so
// the order of the parts matters.
void PrimitiveScaler::ScaleDimension(int index) {
  PrimitiveRecord* head = doc_->records() + index;
  const int count = std::min(geometry::RecordStep(*head), doc_->used_count() - index);
  const int kind = head->bytes[16];
  // Bit 0 of this byte keeps the value text from being recalculated.
  const bool keep_value = (head->bytes[17] & 1) != 0;
  // A factor below 0 on one axis turns the figure over.
  if (sx_ * sy_ < 0) document::TurnOverArcDimension(head, count);
  // What the parts before remember, already scaled.
  bool has_line = false, has_arc = false;
  command::Point2d e1, e2, c, x[2];
  int extension_lines = 0;
  for (int i = 1; i < count;) {
    PrimitiveRecord* q = head + i;
    const int step = std::min(geometry::RecordStep(*q), count - i);
    switch (q->type()) {
      case geometry::OBJ2_DIML:
        e1 = {q->Get<double>(16), q->Get<double>(24)};
        e2 = {q->Get<double>(32), q->Get<double>(40)};
        has_line = true;
        break;
      case geometry::OBJ2_DIMA:
        c = {q->Get<double>(16), q->Get<double>(24)};
        has_arc = true;
        if (has_line) {
          // The radius is measured again from the centre to the first end of the dimension line:
          // centre (0, 0) and end (3, 4) give 5.
          q->Set<double>(32, std::hypot(e1.x - c.x, e1.y - c.y));
          // Unequal factors move the ends round the centre, and so do
          // equal ones below 0 (a half turn).
          if (sx_ != sy_ || sx_ < 0) {
            // Equal positive factors leave directions from the centre unchanged, so the stored
            // angles stand. With both factors -1 an end at 30 degrees lies at 210 and must be read
            // off anew.
            q->Set<double>(40, DirectionFrom(c, e1));
            q->Set<double>(48, DirectionFrom(c, e2));
          }
        }
        break;
      case geometry::OBJ2_EXTL:
        // Only the start points of the first two are kept; further ones are merely counted.
        if (extension_lines < 2) x[extension_lines] = {q->Get<double>(16), q->Get<double>(24)};
        ++extension_lines;
        break;
      case geometry::OBJ_TEXT:
      case geometry::OBJ_NUMTEXT: {
        if (keep_value) break;
        double value = Get(q, tf::value);
        bool changed = false;
        if ((kind == 1 || kind == 2 || kind == 4 || kind == 5) && has_line) {
          // The distance between the ends of the dimension line: (0, 0) to (30, 40) is 50, shown
          // as 25 with an annotation factor of 2.
          value = LengthValue(*doc_, std::hypot(e2.x - e1.x, e2.y - e1.y));
          changed = true;
        } else if (kind == 3 && has_line && has_arc) {
          // An angle in degrees, so the annotation factor does not apply. Ends at 350 and 20
          // degrees give 20 + 360 - 350 = 30.
          value = Sweep(DirectionFrom(c, e1), DirectionFrom(c, e2));
          changed = true;
        } else if (kind == 6 && has_arc && extension_lines >= 2) {
          // The radius reaches from the centre to the start of the first extension line, not to
          // the dimension's own arc. Radius 10 over 90 degrees gives 10 * 90 / 360 * 2 * pi, about
          // 15.71, before the annotation factor.
          const double r = std::hypot(x[0].x - c.x, x[0].y - c.y);
          value = LengthValue(*doc_, r * Sweep(DirectionFrom(c, e1), DirectionFrom(c, e2)) / 360.0 * 2.0 * M_PI);
          changed = true;
        }
        // The rebuild keeps the number of records, so `step` still leads to the next part. When no
        // case applied, the text is left alone.
        if (changed) RebuildDimensionValueText(*doc_, q, step, value);
        break;
      }
      default:
        break;
    }
    i += step;
  }
}

// Expects the owner already scaled and old_mid_ set by FindLinkedText for the same owner. The new
// text is added before the old one is deleted, so on failure the old text remains.
bool PrimitiveScaler::UpdateLinkedNumericText(int owner, int text) {
  const PrimitiveRecord* r = doc_->records() + owner;
  const int count = std::min(geometry::RecordStep(*r), doc_->used_count() - owner);
  const double value = CurveLength(r, count, WritingScaleFactorOf(*doc_));
  command::Point2d new_mid;
  CurveMidpoint(r, count, &new_mid);
  const int added = AddReplacementNumericText(text, value, new_mid);
  if (added < 0) return false;
  // Both records are looked up again by index, since adding one may have moved the store and `r`
  // is no longer usable.
  PrimitiveRecord* old = doc_->records() + text;
  PrimitiveRecord* made = doc_->records() + added;
  const bool selected = (old->flag() & geometry::kFlagSelected) != 0;
  if (selected) {
    made->set_flag(made->flag() | geometry::kFlagSelected);
    const int n = geometry::RecordStep(*made);
    // The base point is given in the drafter's frame but the text lies in drawing coordinates, so
    // it is turned in, scaled and turned back.
    TurnToFrame(made, n, true);
    geometry::ScalePrimitive(made, base_.x, base_.y, 0, o_.text_sx, o_.text_sy, 1, 0);
    TurnToFrame(made, n, false);
  }
  doc_->DrawPrimitive(text, 0);
  doc_->DrawPrimitive(added, 1);
  doc_->DeletePrimitive(text, 1);
  doc_->SetPrimitiveFlags(text, geometry::kFlagSelected, 0);
  doc_->MarkPrimitiveCreated(added, 1);
  // Assignment, unlike emplace, replaces the entry for the deleted text, so a later owner with the
  // same link number finds the new one.
  texts_by_link_[made->linkno()] = added;
  return true;
}

int AddLengthTextLike(document::COrvaneDoc& doc, int text, double value, double x, double y) {
  // A copy, not a reference: adding the new text may move the store, and the old attributes are
  // read after that.
  const PrimitiveRecord old = doc.records()[text];
  document::TextStyle style{};
  std::string shown;
  double box[2] = {0, 0}, angle = 0, old_value = 0;
  std::uint16_t alignment = 0;
  std::int8_t style_index = 0;
  if (!document::GetTextAttributes(doc, text, &style, &shown, box, &angle, &alignment,
                                   &style_index, &old_value)) {
    const PrimitiveRecord* t = doc.records() + text;
    // When the attributes cannot be read, rotation and alignment are taken straight from the
    // records, each only if enough records follow; otherwise they are 0. The style stays at its
    // defaults.
    const int n = doc.used_count() - text;
    angle = n >= 3 ? Get(t, tf::kaiten) : 0.0;
    alignment = n >= 2 ? Get(t, tf::genten) : 0;
  }
  const int added =
      doc.AddNumericTextWithStyle(value, "", x, y, box[0], box[1], angle, alignment, style);
  if (added < 0) return added;
  PrimitiveRecord* made = doc.records() + added;
  Set(made, tf::h, Get(&old, tf::h));
  made->set_attr(old.attr());
  made->set_color(old.color());
  made->set_ltype(old.ltype());
  made->set_width(old.width());
  made->set_material(old.material());
  made->set_group(old.group());
  // The link number is what ties the new text to its owner for the next edit.
  made->set_linkno(old.linkno());
  return added;
}

int PrimitiveScaler::AddReplacementNumericText(int text, double value, command::Point2d new_mid) {
  const PrimitiveRecord& old = doc_->records()[text];
  double x = Get(&old, tf::x), y = Get(&old, tf::y);
  // Only an unselected text is shifted here; a selected one gets its place from the scale in
  // UpdateLinkedNumericText. If the middle goes from (10, 0) to (20, 0), a text at (10, 3) moves
  // to (20, 3).
  if (o_.dim == 2 && !(old.flag() & geometry::kFlagSelected)) {
    // The text keeps its place beside the owner's middle. The middles were
    // taken in the edit's frame; the shift is turned back into the drawing.
    command::Point3d shift{new_mid.x - old_mid_.x, new_mid.y - old_mid_.y, 0};
    if (view_ && view_->DrafterOn()) {
      // The shift is a vector, so the image of the origin is subtracted: any displacement in the
      // conversion drops out and only the turn remains.
      const command::Point3d o = view_->RotateToWorld({0, 0, 0});
      const command::Point3d s = view_->RotateToWorld(shift);
      shift = {s.x - o.x, s.y - o.y, 0};
    }
    x += shift.x;
    y += shift.y;
  }
  return AddLengthTextLike(*doc_, text, value, x, y);
}

}  // namespace commands::edit
