/*
 * Joins two picked figures by changing their ends, or cuts one figure at two picked points.
 * OnPoint passes each click to TakeAnswer: the first pick is kept in first_, and the second goes
 * with it to Join or, for two clicks on one line or curve with the Break setting on, to Break.
 * Both work on copies of the records and hand the new run to Replace, which swaps it in and
 * returns to the first pick. Between the clicks the first figure is known only by index and type,
 * so it is checked again before the second pick is used.
 */
#include "commands/edit/join_command.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/linked_length_text.h"
#include "commands/edit/scale_primitive.h"
#include "document/chain_document.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/chain.h"
#include "geometry/curve_points.h"
#include "geometry/feet_tangents.h"
#include "geometry/intersections.h"
#include "geometry/packages.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"
#include "command/pick_types.h"

namespace commands::edit {

namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace polyline = geometry::fields::polyline;
namespace ellipse = geometry::fields::ellipse;
namespace text = geometry::fields::text;

constexpr char kSection[] = "Join";
// The mask lets polylines of every kind through; closed ones and those with a polyid other than 0
// are turned down in PickAt.
constexpr std::uint32_t kJoinMask = view::pick::kPickLine | view::pick::kPickCircle |
                                    view::pick::kPickArc | view::pick::kPickEllipse |
                                    view::pick::kPickEllipticArc | view::pick::kPickPolyline;

// A head that gives a count of 0 is taken as one record, so lengths built on this are at least 1.
int RecordsOf(const PrimitiveRecord& head) { return std::max<int>(head.nrec(), 1); }

// The point of an arc record at an angle, with the direction mark telling
// which angle the arc starts from inside a polyline.
command::Point2d ArcPoint(const PrimitiveRecord* arc, bool at_end) {
  // An arc from 0 to 90 degrees marked as reversed is walked backwards inside its polyline: its
  // end is the point at 0 degrees, its start the point at 90.
  const bool reversed = arc->flag() & geometry::kFlagReversed;
  const double a = (at_end != reversed) ? Get(arc, circle::edeg) : Get(arc, circle::sdeg);
  const double r = Get(arc, circle::r), rad = 3.141592653589793 / 180;
  return {Get(arc, circle::x) + r * std::cos(a * rad), Get(arc, circle::y) + r * std::sin(a * rad)};
}

command::Point2d SegmentEnd(const PrimitiveRecord* seg, bool at_end) {
  if (seg->type() == geometry::OBJ_ARC) return ArcPoint(seg, at_end);
  return at_end ? command::Point2d{Get(seg, line::x2), Get(seg, line::y2)}
                : command::Point2d{Get(seg, line::x1), Get(seg, line::y1)};
}

// The joined geometry of an element set into its record (a line, or the
// head of an arc, circle or ellipse with its second record behind).
void ApplyElement(PrimitiveRecord* r, int pick_type, const JoinElement& e) {
  if (e.kind == JoinElement::kLine) {
    Set(r, line::x1, e.x1);
    Set(r, line::y1, e.y1);
    Set(r, line::x2, e.x2);
    Set(r, line::y2, e.y2);
    return;
  }
  if (e.kind == JoinElement::kEllipse) {
    // The record type follows the result: a full ellipse opened by the join becomes OBJ_EARC and
    // has its fill fields cleared, and an arc that closes becomes OBJ_ELLIPSE.
    r->set_type(e.full ? geometry::OBJ_ELLIPSE : geometry::OBJ_EARC);
    if (!e.full) {
      Set(r, ellipse::fillcolor, 0);
      Set(r, ellipse::fillrgb, 0u);
    }
    Set(r, ellipse::sdeg, e.start);
    Set(r, ellipse::edeg, e.end);
    return;
  }
  // An arc inside a polyline keeps its type even when it comes out full, since polyline segments
  // are handled here as lines and arcs only.
  if (pick_type != geometry::OBJ_POLYLINE) {
    r->set_type(e.full ? geometry::OBJ_CIRCLE : geometry::OBJ_ARC);
    if (!e.full) {
      Set(r, circle::fillcolor, 0);
      Set(r, circle::fillrgb, 0u);
    }
  }
  Set(r, circle::sdeg, e.start);
  Set(r, circle::edeg, e.end);
}

}  // namespace

// Builds one polyline from the first one's head and the segments of both: 4 and 3 records give 6,
// one head with 3 + 2 segment records. An empty result means that no merge was made, because an
// input was empty, the total does not fit the 16-bit record count, or the second run could not be
// reversed.
std::vector<PrimitiveRecord> MergePolylines(std::vector<PrimitiveRecord> first, int first_end,
                                            std::vector<PrimitiveRecord> second,
                                            int second_end) {
  const std::size_t total = first.size() + second.size() - 1;
  if (first.empty() || second.empty() || total > 0xFFFF) return {};
  // The second polyline's records take the first one's attributes (the
  // second record of an arc keeps its own bytes).
  const PrimitiveRecord& h = first[0];
  for (PrimitiveRecord& r : second) {
    if (r.type() == geometry::CMARK) continue;
    r.set_attr(h.attr());
    r.set_color(h.color());
    r.set_ltype(h.ltype());
    r.set_width(h.width());
    r.set_material(h.material());
    r.set_group(h.group());
    r.Set<double>(48, h.Get<double>(48));
    r.Set<double>(56, h.Get<double>(56));
  }
  // Equal codes mean that two ends or two starts meet, so the second run has to be turned round
  // for the segments to follow on from each other. With codes 2 and 1 the first one's end already
  // meets the second one's start.
  const bool reverse_second = first_end == second_end;
  if (reverse_second) {
    // The marker is there only for the reversal. It has to go again, or it would land in the
    // middle of the merged run.
    second.push_back(geometry::EndMarkerRecord());
    if (!geometry::ReverseChain(second.data(), static_cast<int>(second.size()))) return {};
    second.pop_back();
  }
  std::vector<PrimitiveRecord> merged;
  merged.push_back(h);
  merged[0].set_nrec(static_cast<std::uint16_t>(total));
  // End code 2 of the first: its segments come first; 1: the second's.
  const std::vector<PrimitiveRecord>& lead = first_end == 2 ? first : second;
  const std::vector<PrimitiveRecord>& tail = first_end == 2 ? second : first;
  // The + 1 skips each run's own head, as merged already has the one it needs.
  merged.insert(merged.end(), lead.begin() + 1, lead.end());
  merged.insert(merged.end(), tail.begin() + 1, tail.end());
  return merged;
}

std::vector<draw::SettingBinding> JoinSettings::Bindings() {
  // The bindings hold the addresses of the fields, so the settings object has to outlive them.
  return {{"Dim", &Dim, 0}, {"Unify", &Unify, 0}, {"Break", &Break, 0}};
}

// ----- Dialog 423

const ui::DialogTemplate& CJoinDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "線分連結";
    t.controls = {
        {ControlKind::GroupBegin, -1, "寸法属性（旧寸法線用）"},
        {ControlKind::Radio, kDimNone, "考慮しない(&N)"},
        {ControlKind::Radio, kDimValue, "数値のみ考慮(&S)"},
        {ControlKind::Radio, kDimPlace, "位置と数値を考慮(&L)"},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::CheckBox, kUnify, "２つのポリラインを１本化(&P)"},
        {ControlKind::CheckBox, kBreak, "線分の分断(&D)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", ui::kControlSameRow},
    };
    return t;
  }();
  return kTemplate;
}

CJoinDlg::CJoinDlg() : ui::CCommandDialog(Template()) {}

bool CJoinDlg::ExchangeData(bool save) {
  constexpr int kRadios[3] = {kDimNone, kDimValue, kDimPlace};
  if (save) {
    // Dim is the position in kRadios: 0 for kDimNone, 1 for kDimValue, 2 for kDimPlace. Saving
    // with no button checked gives 0, and loading a value outside 0 to 2 checks none.
    values.Dim = 0;
    for (int k = 0; k < 3; ++k)
      if (Checked(kRadios[k])) values.Dim = k;
  } else {
    for (int k = 0; k < 3; ++k) SetChecked(kRadios[k], values.Dim == k);
  }
  ExchangeCheck(save, kUnify, &values.Unify);
  ExchangeCheck(save, kBreak, &values.Break);
  return true;
}

void CJoinDlg::OnCommand(int id) {
  // The three radio buttons are kept exclusive by hand: a click on one sets it and clears the
  // other two.
  if (id == kDimNone || id == kDimValue || id == kDimPlace)
    for (int other : {kDimNone, kDimValue, kDimPlace}) SetChecked(other, other == id);
}

// ----- The command

CJoin::CJoin() : dialog_(std::make_unique<CJoinDlg>()) {}
CJoin::~CJoin() = default;

int CJoin::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  std::vector<draw::SettingBinding> bindings = s_.Bindings();
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, bindings)) return 0;
  cycler_.Reset();
  step_ = 0;
  draw::DialogOrBegin(*this, [this] { BeginStep(); });
  return 0;
}

int CJoin::End() {
  // Drawn again because the pick is being given up. The index is tested against the used count
  // first, as the drawing may have become shorter since the pick.
  if (step_ > 0 && document() && first_.index >= 0 && first_.index < document()->used_count())
    document()->DrawPrimitive(first_.index, 1);
  step_ = 0;
  return command::CCommand::End();
}

int CJoin::ShowOptionDialog() {
  // The dialog works on its own copy of the settings; s_ changes only when OptionDialogClosed
  // takes the values over.
  dialog_->values = s_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CJoin::OptionDialogClosed(int result) {
  // If the values are not taken, the current step and any first pick stay as they are. Otherwise
  // the command starts over at the first pick, under the new settings.
  if (!draw::TakeDialogValues(*this, result, dialog_->values, &s_, kSection)) return 0;
  cycler_.Reset();
  step_ = 0;
  BeginStep();
  return 1;
}

int CJoin::OnUndo(int) {
  // With no first pick held there is nothing to protect, so the step is tested first and undo goes
  // ahead.
  return RefuseUndoWhileHeld(step_ > 0 && UndoTakesAway(document(), first_.index, false));
}

int CJoin::OnRedo(int) {
  return RefuseUndoWhileHeld(step_ > 0 && UndoTakesAway(document(), first_.index, true));
}

void CJoin::BeginStep() {
  draw::StepRow row;
  row.prompt = kPrompt;
  row.snap = 0;
  row.input_kind = command::kKindSelect;
  if (step_ == 1) {
    // For the second pick a line is drawn from the first join point to the cursor, and the request
    // is limited to this drawing.
    row.shape = command::kShapeLine2D;
    row.anchor = first_.point;
    row.only_this_document = true;
  }
  draw::PostStep(*this, &request_, row, document());
}

bool CJoin::PickAt(command::CommandView* view, command::Point2d p, bool cycle, Pick* pick) {
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!doc) return false;
  // The second pick uses a cycler that lives for this call only, so it leaves the state kept in
  // cycler_ for the first pick alone.
  PickCycler once;
  int member = 0;
  const int index = PickFigureWithCycling(view, p, kJoinMask, cycle ? cycler_ : once, &member);
  if (index < 0) return false;
  const PrimitiveRecord* head = doc->RecordAt(index);
  Pick result;
  result.index = index;
  result.type = head->type();
  const PrimitiveRecord* element = head;
  switch (head->type()) {
    case geometry::OBJ_LINE:
      // A line without length has no direction to be extended or cut along, so it cannot be
      // picked.
      if (std::fabs(Get(head, line::x1) - Get(head, line::x2)) < 1e-6 &&
          std::fabs(Get(head, line::y1) - Get(head, line::y2)) < 1e-6)
        return false;
      break;
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      // Written as a negated >= so that a radius that is not a number is refused too.
      if (!(Get(head, circle::r) >= 1e-6)) return false;
      break;
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      if (!(Get(head, ellipse::xr) >= 1e-6) || !(Get(head, ellipse::yr) >= 1e-6)) return false;
      break;
    case geometry::OBJ_POLYLINE: {
      const int n = std::min(RecordsOf(*head), doc->used_count() - index);
      if (Get(head, polyline::polyid) != 0 || (Get(head, polyline::polyflag) & polyline::kClosed) ||
          member < 1 || member >= n || n < 2)
        return false;
      // The polyline end the pick stands for.
      const int last = head[n - 1].type() == geometry::OBJ_LINE ? n - 1 : n - 2;
      // `last` is the record at which the last segment begins. An arc takes two records, so a
      // head, a line and an arc (n = 4) give 2, while a head, a line and a line (n = 3) also give
      // 2. A value below 1 means that there is no whole segment behind the head.
      if (last < 1) return false;
      const command::Point2d s = SegmentEnd(head + 1, false), e = SegmentEnd(head + last, true);
      // At equal distances this is false, so the pick then stands for the polyline's end.
      const bool near_start =
          (p.x - e.x) * (p.x - e.x) + (p.y - e.y) * (p.y - e.y) >
          (p.x - s.x) * (p.x - s.x) + (p.y - s.y) * (p.y - s.y);
      if (last == 1) {
        result.offset = 1;
        result.end_code = near_start ? 1 : 2;
      } else if (member == last) {
        result.offset = last;
        result.end_code = 2;
      } else if (member == 1) {
        result.offset = 1;
        result.end_code = 1;
      } else {
        // A click on an inner segment stands for the nearer end of the polyline: with lines at 1
        // to 5, a click on 3 close to the start gives offset 1 and end code 1.
        result.offset = near_start ? 1 : last;
        result.end_code = near_start ? 1 : 2;
      }
      // The join point is taken from the segment under the click, which need not be the end
      // segment that offset names. An arc's second record is no segment and is refused.
      element = head + member;
      if (element->type() != geometry::OBJ_LINE && element->type() != geometry::OBJ_ARC)
        return false;
      break;
    }
    default:
      return false;
  }
  // The join point: the point of the element under the click nearest to it.
  if (element->type() == geometry::OBJ_LINE) {
    double fx = p.x, fy = p.y;
    geometry::CalcPerpendicularFoot(p.x, p.y, Get(element, line::x1), Get(element, line::y1),
                                    Get(element, line::x2), Get(element, line::y2), &fx, &fy);
    result.point = {fx, fy};
  } else if (element->type() == geometry::OBJ_ELLIPSE || element->type() == geometry::OBJ_EARC) {
    // The nearest of the feet of the normals from the click.
    const double cx = Get(element, ellipse::x), cy = Get(element, ellipse::y);
    // fx and fy begin as the click itself, which remains the join point when no foot is found.
    double xs[4], ys[4], fx = p.x, fy = p.y;
    const int n = geometry::CalcEllipseNormalFeet(p.x, p.y, cx, cy, Get(element, ellipse::xr),
                                                  Get(element, ellipse::yr),
                                                  Get(element, ellipse::rotate), xs, ys);
    if (n > 0) geometry::FindNearestVertex(n, p.x, p.y, xs, ys, &fx, &fy);
    result.point = {fx, fy};
  } else {
    const double cx = Get(element, circle::x), cy = Get(element, circle::y);
    const double a = geometry::CalcAngleRad(p.x - cx, p.y - cy), r = Get(element, circle::r);
    result.point = {cx + r * std::cos(a), cy + r * std::sin(a)};
  }
  *pick = result;
  return true;
}

bool CJoin::ElementOf(const Pick& pick, JoinElement* e) const {
  const PrimitiveRecord* head = document()->RecordAt(pick.index);
  const PrimitiveRecord* r = head + pick.offset;
  *e = JoinElement{};
  e->qx = pick.point.x;
  e->qy = pick.point.y;
  if (r->type() == geometry::OBJ_LINE) {
    e->kind = JoinElement::kLine;
    e->x1 = Get(r, line::x1);
    e->y1 = Get(r, line::y1);
    e->x2 = Get(r, line::x2);
    e->y2 = Get(r, line::y2);
    // A longer polyline moves only its end; a line or a lone segment follows
    // the line rule.
    if (pick.type == geometry::OBJ_POLYLINE && RecordsOf(*head) > 2)
      e->moving_end = pick.end_code == 2 ? 1 : 0;
    return true;
  }
  if (r->type() == geometry::OBJ_ELLIPSE || r->type() == geometry::OBJ_EARC) {
    e->kind = JoinElement::kEllipse;
    e->cx = Get(r, ellipse::x);
    e->cy = Get(r, ellipse::y);
    e->a = Get(r, ellipse::xr);
    e->b = Get(r, ellipse::yr);
    e->rotation = Get(r, ellipse::rotate);
    e->full = r->type() == geometry::OBJ_ELLIPSE;
    // A full ellipse is passed on as 0 to 360 whatever angles its record holds; the circle below
    // is treated the same way.
    e->start = e->full ? 0 : Get(r, ellipse::sdeg);
    e->end = e->full ? 360 : Get(r, ellipse::edeg);
    return std::isfinite(e->cx) && std::isfinite(e->cy) && std::isfinite(e->rotation) &&
           e->a > 0 && e->b > 0;
  }
  if (r->type() != geometry::OBJ_CIRCLE && r->type() != geometry::OBJ_ARC) return false;
  e->kind = JoinElement::kArc;
  e->cx = Get(r, circle::x);
  e->cy = Get(r, circle::y);
  e->r = Get(r, circle::r);
  e->full = r->type() == geometry::OBJ_CIRCLE;
  e->start = e->full ? 0 : Get(r, circle::sdeg);
  e->end = e->full ? 360 : Get(r, circle::edeg);
  // A head and a lone arc make 3 records, and such an arc is left free to move either end. From 4
  // records on, the other end is tied to a neighbouring segment and must stay.
  if (pick.type == geometry::OBJ_POLYLINE && RecordsOf(*head) > 3) {
    const bool reversed = r->flag() & geometry::kFlagReversed;
    // moving_end counts by angle, 0 for the start angle and 1 for the end angle. A reversed arc at
    // the polyline's end (code 2) therefore gives 0, in agreement with ArcPoint.
    e->moving_end = (pick.end_code == 2) != reversed ? 1 : 0;
  }
  return std::isfinite(e->cx) && std::isfinite(e->cy) && e->r > 0;
}

std::vector<PrimitiveRecord> CJoin::Rebuilt(const Pick& pick, const JoinElement& e,
                                            const Pick* also, const JoinElement* also_e) const {
  const PrimitiveRecord* head = document()->RecordAt(pick.index);
  const int n = std::min(RecordsOf(*head), document()->used_count() - pick.index);
  std::vector<PrimitiveRecord> out(head, head + n);
  // The offsets count records of the untouched copy, so both elements have to be set before the
  // clean-up, which can remove records and shift the rest.
  ApplyElement(out.data() + pick.offset, pick.type, e);
  // Both ends of one polyline: the second piece goes into the same copy.
  if (also && also_e) ApplyElement(out.data() + also->offset, also->type, *also_e);
  if (pick.type == geometry::OBJ_POLYLINE) {
    // A segment that became degenerate goes; a polyline left without one
    // goes as a whole.
    out.push_back(geometry::EndMarkerRecord());
    out.push_back(geometry::EndMarkerRecord());
    RemoveDegenerateSegments(out.data());
    // When the clean-up leaves no polyline head, the count is 0 and the function returns an empty
    // run. Join tests for this before it merges.
    const int kept = out[0].type() == geometry::OBJ_POLYLINE ? RecordsOf(out[0]) : 0;
    out.resize(kept);
  }
  return out;
}

LinkedLength CJoin::LinkedLengthOf(const Pick& pick, const JoinElement& e) const {
  const PrimitiveRecord* head = document()->RecordAt(pick.index);
  const PrimitiveRecord* r = head + pick.offset;
  const int available = document()->used_count() - pick.index - pick.offset;
  // A line is one record and a curve two, but never more than the used records that are left.
  const int n = std::min(r->type() == geometry::OBJ_LINE ? 1 : 2, available);
  LinkedLength length;
  length.link = r->linkno();
  // `before` is the element as it still stands in the drawing and `after` the same records with
  // the joined geometry, so this has to run before Replace deletes the figure.
  length.before.assign(r, r + n);
  length.after = length.before;
  ApplyElement(length.after.data(), pick.type, e);
  return length;
}

bool CJoin::ReplaceLinkedText(const LinkedLength& length) {
  return ReplaceLinkedLengthText(*document(), view(), length, s_.Dim);
}

bool CJoin::Join() {
  Pick a = first_, b = second_;
  // One figure picked twice joins only the two end segments of a polyline.
  const bool same = a.index == b.index;
  // Two clicks on one figure count only when they stand for different ends of a polyline. A head
  // and two lines (3 records) are refused, as those lines already share a vertex; three lines (4
  // records) can be closed.
  if (same && (a.type != geometry::OBJ_POLYLINE || a.offset == b.offset ||
               RecordsOf(*document()->RecordAt(a.index)) < 4))
    return false;
  JoinElement ea, eb;
  if (!ElementOf(a, &ea) || !ElementOf(b, &eb)) return false;
  // A line comes before a curve, a circle or arc before an ellipse.
  if (ea.kind > eb.kind) {
    std::swap(a, b);
    std::swap(ea, eb);
  }
  // Only the copies in ea and eb have been changed so far, so giving up here leaves the drawing as
  // it was.
  if (!JoinElements(&ea, &eb)) return false;
  std::vector<LinkedLength> lengths;
  // With Dim at 0 the list stays empty and Replace touches no length text.
  if (s_.Dim > 0) lengths = {LinkedLengthOf(a, ea), LinkedLengthOf(b, eb)};
  if (same) {
    Replace({a.index}, Rebuilt(a, ea, &b, &eb), false, lengths);
    return true;
  }
  std::vector<PrimitiveRecord> run = Rebuilt(a, ea);
  std::vector<PrimitiveRecord> second = Rebuilt(b, eb);
  if (s_.Unify && a.type == geometry::OBJ_POLYLINE && b.type == geometry::OBJ_POLYLINE &&
      !run.empty() && !second.empty()) {
    // The end codes taken at the pick still apply, because Rebuilt changes the end segments but
    // not the direction of the polyline.
    run = MergePolylines(std::move(run), a.end_code, std::move(second), b.end_code);
    if (run.empty()) return false;
  } else {
    run.insert(run.end(), second.begin(), second.end());
  }
  // The result of Replace is not passed on: on failure it has already shown its message and ended
  // the command, and false would make TakeAnswer beep and post another step.
  Replace({a.index, b.index}, std::move(run), false, lengths);
  return true;
}

bool CJoin::Replace(const std::vector<int>& old, std::vector<PrimitiveRecord> run,
                    bool clear_links, const std::vector<LinkedLength>& lengths) {
  document::COrvaneDoc* doc = document();
  const int count = static_cast<int>(run.size());
  run.push_back(geometry::EndMarkerRecord());
  // Room for everything first (with room for the replaced length texts): a
  // full drawing keeps the old figures, and nothing half made stays behind.
  constexpr int kTextRoom = 16;
  int room = count;
  // Only elements with a link number add to the room: two joined lines that are both linked ask
  // for 2 + 16 + 16 = 34 records.
  for (const LinkedLength& l : lengths) room += l.link ? kTextRoom : 0;
  if (!draw::MakeRoomForRun(doc, room)) {
    platform::ErrorBeep();
    platform::ShowMessage(kMessageFull, platform::kMbOk);
    End();
    return false;
  }
  // Deletions and additions share this one undo step, so a single undo brings the old figures
  // back.
  doc->BeginUndoStep();
  for (int index : old) {
    doc->DrawPrimitive(index, 0);
    doc->DeletePrimitive(index, 1);
  }
  geometry::AddRecordsOptions options;
  options.clear_links = clear_links;
  options.message_id = kMessageFull;
  bool added = true;
  // The run may hold several primitives, such as two joined lines or the pieces of a cut circle.
  // Each is added on its own, and the first failure ends the loop.
  for (geometry::PrimitiveSpan span : geometry::WalkPrimitives(run.data(), count)) {
    PrimitiveRecord* p = run.data() + span.index;
    if (p->type() != geometry::OBJ_ELLIPSE && p->type() != geometry::OBJ_EARC) {
      added = geometry::AddRecordsToDocument(*doc, p, span.count, options, nullptr, nullptr);
    } else {
      // The validation of the shared adder knows no ellipses: their records
      // are taken as they are.
      if (clear_links) p->set_linkno(0);
      const int index = doc->AddPrimitive(span.count, p);
      added = index >= 0;
      if (added) {
        doc->MarkPrimitiveCreated(index, 1);
        doc->DrawPrimitive(index, 1);
      }
    }
    if (!added) break;
  }
  for (const LinkedLength& l : lengths)
    if (added) added = ReplaceLinkedText(l);
  if (!added) {
    platform::ErrorBeep();
    platform::ShowMessage(kMessageFull, platform::kMbOk);
    End();
    return false;
  }
  if (doc->selected_count() > 0) doc->CountSelected();
  doc->SetModifiedFlag(true);
  // After a success the command goes back to the first pick, so the next pair can be joined
  // without starting it again.
  step_ = 0;
  cycler_.Reset();
  BeginStep();
  return true;
}

bool CJoin::Break() {
  document::COrvaneDoc* doc = document();
  const PrimitiveRecord* head = doc->RecordAt(first_.index);
  std::vector<PrimitiveRecord> run;
  if (head->type() == geometry::OBJ_LINE) {
    const std::vector<JoinPiece> pieces = BreakLinePieces(
        Get(head, line::x1), Get(head, line::y1), Get(head, line::x2), Get(head, line::y2),
        first_.point.x, first_.point.y, second_.point.x, second_.point.y);
    // Each piece begins as a copy of the old record, so it keeps the attributes and only the end
    // points differ.
    for (const JoinPiece& p : pieces) {
      PrimitiveRecord r = *head;
      Set(&r, line::x1, p.a);
      Set(&r, line::y1, p.b);
      Set(&r, line::x2, p.c);
      Set(&r, line::y2, p.d);
      run.push_back(r);
    }
  } else {
    JoinElement e;
    if (!ElementOf(first_, &e)) return false;
    const bool is_ellipse = e.kind == JoinElement::kEllipse;
    // The picked points are turned into angles in the terms of the figure, because
    // BreakCurvePieces cuts the range from start to end.
    auto angle = [&](command::Point2d q) {
      return is_ellipse ? EllipseAngleOf(e, q.x, q.y)
                        : geometry::CalcAngleDeg(q.x - e.cx, q.y - e.cy);
    };
    const std::vector<JoinPiece> pieces =
        BreakCurvePieces(e.full, e.start, e.end, angle(first_.point), angle(second_.point));
    // Both picks at one angle of a circle or ellipse: it stays as it is.
    if (pieces.empty()) return false;
    for (const JoinPiece& p : pieces) {
      PrimitiveRecord r[2] = {head[0], head[1]};
      // A piece that runs exactly from 0 to 360 is still a full figure and keeps its fill; any
      // other piece becomes an arc without one.
      const bool whole = p.a == 0 && p.b == 360;
      if (is_ellipse)
        r[0].set_type(whole ? geometry::OBJ_ELLIPSE : geometry::OBJ_EARC);
      else
        r[0].set_type(whole ? geometry::OBJ_CIRCLE : geometry::OBJ_ARC);
      if (!whole) {
        Set(r, circle::fillcolor, 0);
        Set(r, circle::fillrgb, 0u);
      }
      Set(r, circle::sdeg, p.a);
      Set(r, circle::edeg, p.b);
      run.insert(run.end(), r, r + 2);
    }
  }
  // The pieces are copies of one record and would all carry its link number, so Replace is told to
  // clear the links. No length texts are passed along.
  Replace({first_.index}, std::move(run), true);
  return true;
}

void CJoin::OnPoint(command::CommandView* view) {
  // A first pick is held: its drawing stays the command's, whichever
  // window was activated meanwhile.
  if (step_ > 0) held_.Rebind(*this, view);
  TakeAnswer(view);
  // Held after the answer has been dealt with, so that a first pick made just now is covered as
  // well.
  if (step_ > 0) held_.Hold(*this);
}

void CJoin::TakeAnswer(command::CommandView* view) {
  const command::InputRequest& r = request_;
  if (draw::StepsBack(r)) {
    if (step_ == 0) {
      draw::BackFromFirstStep(*this, true);
      return;
    }
    if (document() && first_.index >= 0 && first_.index < document()->used_count())
      document()->DrawPrimitive(first_.index, 1);
    step_ = 0;
    BeginStep();
    return;
  }
  if (r.button != 1) {
    BeginStep();
    return;
  }
  const command::Point2d p{r.world.x, r.world.y};
  if (step_ == 0) {
    document::COrvaneDoc* doc = view ? view->Document() : nullptr;
    // The command changes to the clicked window's drawing only here, at the first pick; a later
    // click in another drawing is refused.
    if (doc) {
      SetView(view);
      SetDocument(doc);
    }
    if (!doc || !PickAt(view, p, true, &first_)) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    step_ = 1;
    BeginStep();
    return;
  }
  document::COrvaneDoc* doc = document();
  // The range is tested before RecordAt reads the record. A figure that was deleted, or whose
  // index now holds another type, sends the command back to the first pick.
  if (!doc || first_.index < 0 || first_.index >= doc->used_count() ||
      doc->RecordAt(first_.index)->type() != first_.type ||
      !geometry::IsLive(*doc->RecordAt(first_.index))) {
    step_ = 0;
    cycler_.Reset();
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  // A failed second pick keeps the first one: step_ is still 1, and the user is asked for the
  // second figure again.
  if (!view || view->Document() != doc || !PickAt(view, p, false, &second_)) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  const int type = first_.type;
  // Polylines are left out, so two clicks on one polyline go to Join, which can bring its two ends
  // together even when the Break setting is on.
  const bool breaks = s_.Break && first_.index == second_.index &&
                      (type == geometry::OBJ_LINE || type == geometry::OBJ_CIRCLE ||
                       type == geometry::OBJ_ARC || type == geometry::OBJ_ELLIPSE ||
                       type == geometry::OBJ_EARC);
  // False means that nothing was replaced. The first pick stays held, and another second figure
  // can be tried.
  if (!(breaks ? Break() : Join())) {
    platform::ErrorBeep();
    BeginStep();
  }
}

}  // namespace commands::edit
