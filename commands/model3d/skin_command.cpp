/*
 * Builds faces between sections picked one after another in a drawing. Start or the closed dialog
 * leads to BeginStep, which posts the request for step_, and OnPoint answers it and chooses the
 * next step: 0 and 1 pick sections, 3 and 4 trim the newest one to a range, 2 waits for the click
 * that runs MakeSkin. The sections gather in sections_ as plain edge lists, while the selected
 * flag in the drawing marks the figures already taken. The first pick ties the command to one
 * drawing through held_, and ResetSections lets it go again.
 */
#include "commands/model3d/skin_command.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "commands/model3d/revolve_mesh.h"
#include "document/curve_approximation.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"
#include "command/drawing_pixel.h"
#include "command/pick_types.h"

namespace commands::model3d {

namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

// Start and OptionDialogClosed both pass this table, so a setting is loaded and saved under the
// same name. The entries point into *v, which has to outlive them.
std::vector<draw::SettingBinding> Bindings(SkinValues* v) {
  return {{"nConnectType", &v->nConnectType, 0}, {"bDivAround", &v->bDivAround, 0},
          {"nDivAroundMode", &v->nDivAroundMode, 1}, {"nDivAround", &v->nDivAround, 4},
          {"distDivAround", &v->distDivAround, 1000.0}, {"bRect", &v->bRect, 0},
          {"bRange", &v->bRange, 0},           {"bCheckLineFace", &v->bCheckLineFace, 0},
          {"bRemain", &v->bRemain, 1},         {"bActive", &v->bActive, 1},
          {"bCaps", &v->bCaps, 0},             {"bDivFirst", &v->bDivFirst, 1}};
}

// Turns a profile polygon into a section, keeping only the records that ProfileEdgeIndices names
// as edges. An empty polygon gives a section without edges.
SkinSection SectionOf(const std::vector<PrimitiveRecord>& polygon) {
  SkinSection s;
  if (polygon.empty()) return s;
  s.closed = IsClosedProfile(polygon);
  for (int k : ProfileEdgeIndices(polygon)) {
    const PrimitiveRecord& r = polygon[k];
    s.edges.push_back({{Get(&r, f::line3d::x1), Get(&r, f::line3d::y1), Get(&r, f::line3d::z1)},
                       {Get(&r, f::line3d::x2), Get(&r, f::line3d::y2), Get(&r, f::line3d::z2)}});
  }
  return s;
}

}  // namespace

const ui::DialogTemplate& CSkinDlg::Template() {
  // Built on the first call and shared by later ones.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "スキニング";
    t.controls = {
        {ControlKind::GroupBegin, -1, "頂点のつなぎ方"},
        {ControlKind::Radio, kNearest, "近い頂点を結ぶ(&N)"},
        {ControlKind::Radio, kCorresponding, "対応する頂点を結ぶ(&M)"},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::CheckBox, kDivAround, "指定した図形をスプライン補間(&A)"},
        {ControlKind::Radio, kByCount, "分割数："},
        {ControlKind::SpinEdit, kCount, "", "divisions per edge", kRow},
        {ControlKind::Radio, kByDistance, "距離："},
        {ControlKind::SpinEdit, kDistance, "", "length of a division", kRow},
        {ControlKind::CheckBox, kRect, "四角形で分割(&R)"},
        {ControlKind::CheckBox, kRange, "範囲を指定(&U)"},
        {ControlKind::CheckBox, kCheckFace, "面の向きをチェック(&D)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

CSkinDlg::CSkinDlg(SkinValues* v) : SolidDialog(Template()) {
  // The place of an id in its pair is the value stored: kByDistance is second, so nDivAroundMode 1
  // means by distance, which OptionDialogClosed relies on. Swapping ids would change the meaning
  // of saved settings.
  radios = {{{kNearest, kCorresponding}, &v->nConnectType},
            {{kByCount, kByDistance}, &v->nDivAroundMode}};
  checks = {{kDivAround, &v->bDivAround},
            {kRect, &v->bRect},
            {kRange, &v->bRange},
            {kCheckFace, &v->bCheckLineFace}};
  ints = {{kCount, &v->nDivAround, nullptr}};
  reals = {{kDistance, &v->distDivAround, nullptr}};
}

CSkin::CSkin() : dialog_(std::make_unique<CSkinDlg>(&values_)) {}
CSkin::~CSkin() = default;

int CSkin::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, Bindings(&values_)))
    return 0;
  step_ = 0;
  // The picked sections show the marks of all their vertices meanwhile.
  if (AppSettings* app_settings = TheAppSettings(); app_settings && !marks_forced_) {
    // The user's value is saved only while the marks are not yet forced; a second Start without an
    // End would otherwise save the forced 1 as the user's own.
    saved_marks_ = app_settings->DrawCtrlBoxAll;
    app_settings->DrawCtrlBoxAll = 1;
    marks_forced_ = true;
  }
  ResetSections();
  if (!no_dialog()) {
    RequestOptionDialog();
    return 0;
  }
  // Without the dialog the selection is cleared here, as OptionDialogClosed does otherwise.
  // Picking and chaining pass over selected figures, so a leftover selection would hide them.
  if (this->document()) this->document()->SelectAll(0, edit::HighLightOn() ? 1 : 0, 1);
  BeginStep();
  return 0;
}

int CSkin::End() {
  if (!edit::KeepSelOn() && document()) document()->SelectAll(0, 0, 1);
  // The saved value is written back only if Start replaced it, so a repeated End does not
  // overwrite a later change by the user.
  if (AppSettings* app_settings = TheAppSettings(); app_settings && marks_forced_)
    app_settings->DrawCtrlBoxAll = saved_marks_;
  marks_forced_ = false;
  sections_.clear();
  check_.Reset();
  step_ = 0;
  return command::CCommand::End();
}

int CSkin::ShowOptionDialog() {
  step_ = 0;
  dialog_->doc = document();
  draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CSkin::OptionDialogClosed(int result) {
  step_ = 0;
  dialog_->pick = 0;
  if (!draw::DialogConfirmed(*this, result)) return 0;
  // A division length that is no length would divide by it.
  if (values_.bDivAround && values_.nDivAroundMode == 1 &&
      !(values_.distDivAround > 0 && std::isfinite(values_.distDivAround))) {
    // The dialog is asked for again and nothing is saved, so the refused length does not reach the
    // stored settings. A length that is not a number fails the test too.
    platform::ErrorBeep();
    RequestOptionDialog();
    return 0;
  }
  draw::SaveSettings(kSection, Bindings(&values_));
  if (document()) document()->SelectAll(0, edit::HighLightOn() ? 1 : 0, 1);
  BeginStep();
  return 0;
}

int CSkin::OnSelectionDone(int, command::CommandView*) {
  step_ = 0;
  return 0;
}

// Forgets the sections and the drawing they came from, so the next first pick may be made in
// another one. The selected flags are not touched; callers that drop picked sections clear them
// with SelectAll.
void CSkin::ResetSections() {
  sections_.clear();
  check_.Reset();
  held_.Release();
}

void CSkin::BeginStep() {
  static constexpr int kPrompts[5] = {kPromptPick, kPromptPick, kPromptBuild, kPromptRangeStart,
                                      kPromptRangeEnd};
  draw::StepRow row;
  row.prompt = kPrompts[std::clamp(step_, 0, 4)];
  row.snap = 0;
  // Step 2 has nothing to pick: a click alone confirms the build.
  row.input_kind = step_ == 2 ? command::kKindButtonOnly : command::kKindSelect;
  // Step 0 may be answered in another drawing, which then becomes the command's own. The picks
  // after it stay with the first section's drawing.
  row.only_this_document = step_ == 1 || step_ == 3 || step_ == 4;
  if (step_ == 4) {
    // The rubber line runs from the start vertex that step 3 stored in range_point_.
    row.shape = command::kShapeLine3D;
    row.anchor3d = range_point_;
  }
  draw::PostStep(*this, &request_, row, document());
}

int CSkin::PickSection(command::CommandView* view) const {
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!picks || !doc) return -1;
  command::CommandPicks::Filter filter;
  filter.typeMask = view::pick::kPickLine | view::pick::kPickPolyline | view::pick::kPick3DPoly |
                    view::pick::kPick3DLine;
  // The request holds a drawing point, while the pick filter takes the point as the view shows it.
  const command::Point2d shown =
      command::ShownPointOfDrawing(*view, {request_.world.x, request_.world.y});
  filter.x = shown.x;
  filter.y = shown.y;
  filter.stateFilter = 1;  // sections already taken are selected
  filter.lockFilter = 1;
  const int index = picks->PickEntityEx(filter);
  if (index < 0 || index >= doc->used_count()) return -1;
  return index;
}

// Grows a section from the picked line by adding lines that share an end point, first onward from
// its end, then back from its start. Ends are compared in x and y, and every edge gets the picked
// line's elevation.
SkinSection CSkin::ChainLines(int index) {
  document::COrvaneDoc* doc = document();
  SkinSection s;
  const PrimitiveRecord* first = doc->RecordAt(index);
  const double h = Get(first, f::line::h);
  struct P2 {
    double x, y;
    // The comparison is exact: ends that differ by the smallest amount do not join.
    bool operator==(const P2& o) const { return x == o.x && y == o.y; }
  };
  auto ends = [](const PrimitiveRecord* r, P2* a, P2* b) {
    *a = {Get(r, f::line::x1), Get(r, f::line::y1)};
    *b = {Get(r, f::line::x2), Get(r, f::line::y2)};
  };
  auto usable = [&](int i) {
    const PrimitiveRecord* r = doc->RecordAt(i);
    return r->type() == geometry::OBJ_LINE && geometry::IsLive(*r) &&
           !(r->flag() & geometry::kFlagSelected) && !doc->IsLayerHidden(r->layer()) &&
           !doc->IsLayerLocked(r->layer());
  };
  std::vector<std::pair<P2, P2>> chain;
  P2 start, end;
  ends(first, &start, &end);
  chain.push_back({start, end});
  // The flag keeps usable() from offering this line again. Without it the line would match its own
  // end and be added turned round.
  doc->SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
  bool closed = start == end;
  // The first match in index order wins; every scan starts again from the
  // drawing's first record.
  auto extend = [&](bool forward) {
    // Each round that finds a line flags it, so the rounds end at the latest when no usable line
    // is left.
    for (bool found = true; found && !closed;) {
      found = false;
      for (int i = 0; i < doc->used_count();) {
        const PrimitiveRecord* r = doc->RecordAt(i);
        const int step = std::max(1, geometry::RecordStep(*r));
        if (usable(i)) {
          P2 a, b;
          ends(r, &a, &b);
          const P2 at = forward ? end : start;
          // A line drawn the other way is turned to fit. With the chain ending at (5,0), a line
          // stored as (9,0)-(5,0) is added as (5,0)-(9,0), and the end moves to (9,0).
          const bool direct = forward ? a == at : b == at;
          const bool turned = forward ? b == at : a == at;
          if (direct || turned) {
            const std::pair<P2, P2> seg = direct ? std::make_pair(a, b) : std::make_pair(b, a);
            if (forward) {
              chain.push_back(seg);
              end = seg.second;
            } else {
              chain.insert(chain.begin(), seg);
              start = seg.first;
            }
            doc->SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
            closed = start == end;
            found = true;
            break;
          }
        }
        i += step;
      }
    }
  };
  extend(true);
  // Does nothing when the forward pass has already closed the chain.
  extend(false);
  s.closed = closed;
  for (const auto& [a, b] : chain) s.edges.push_back({{a.x, a.y, h}, {b.x, b.y, h}});
  return s;
}

bool CSkin::AddSection(int index) {
  document::COrvaneDoc* doc = document();
  const PrimitiveRecord* r = doc ? doc->RecordAt(index) : nullptr;
  if (!r) return false;
  SkinSection s;
  switch (r->type()) {
    case geometry::OBJ_LINE:
      s = ChainLines(index);
      break;
    case geometry::OBJ_POLYLINE:
      // A curve's control polygon gives no section.
      if (Get(r, f::polyline::polyid) > 1) return false;
      [[fallthrough]];
    case geometry::OBJ_3DLINE:
    case geometry::OBJ_3DPOLY: {
      const int count = std::min(geometry::RecordStep(*r), doc->used_count() - index);
      s = SectionOf(ProfilePolygonOf(*doc, r, count, document::CircleDivisionsSetting()));
      break;
    }
    default:
      return false;
  }
  // Cleaning comes before the test for edges, so a section that loses all of them is refused as
  // well.
  CleanSection(&s);
  if (s.edges.empty()) return false;
  // The flag makes PickSection pass over this figure from now on.
  doc->SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
  doc->HighlightPrimitive(index, 1, document::kR2CopyPen);
  sections_.push_back(std::move(s));
  return true;
}

// Finds the vertex of the newest section that lies nearest the entered point, measured in the
// plane of PlaneMap. Vertices are numbered from 1, so 0 means none was found, and *vertex is then
// left as it was.
int CSkin::PickSectionVertex(command::CommandView* view, Point3d entered, Point3d* vertex) const {
  if (sections_.empty()) return 0;
  const SkinSection& s = sections_.back();
  const PlaneMap plane{view, true};
  const Point3d e = plane.ToPlane(entered);
  // A closed section's last vertex is its first.
  const int last = s.closed ? s.records() - 1 : s.records();
  int best = 0;
  double best_distance = std::numeric_limits<double>::max();
  for (int k = 1; k <= last; ++k) {
    const Point3d v = plane.ToPlane(s.Vertex(k));
    const double d = std::hypot(v.x - e.x, v.y - e.y);
    // On equal distances the lower number stays.
    if (d < best_distance) {
      best_distance = d;
      best = k;
    }
  }
  if (best) *vertex = s.Vertex(best);
  return best;
}

// Makes the faces from the sections and adds them to the drawing. False means that PlacePieces
// failed; with no faces to place the sections are still dropped and the result is true.
bool CSkin::MakeSkin() {
  document::COrvaneDoc* doc = document();
  if (!doc) return true;
  const std::vector<Loop> faces = SkinFaces(sections_, values_);
  Piece piece;
  piece.package = kFacePackage;
  piece.faces = faces;
  // Beyond one head's count the faces stand alone.
  if (piece.RecordCount() >= kMaxHeadRecords) piece.package = 0;
  doc->Compact();
  // Taken after Compact, which may move records, so that first to end covers just the faces placed
  // below.
  const int first = doc->used_count();
  if (!faces.empty() && !PlacePieces(doc, GroupOptions{}, std::span<const Piece>(&piece, 1)))
    return false;
  const int end = doc->used_count();
  if (values_.bCheckLineFace && end > first &&
      check_.Run(*this, first, end, kPromptFaceCheck) == FaceDirectionCheck::kStopped)
    values_.bCheckLineFace = 0;
  ResetSections();
  doc->SelectAll(0, 1, 1);
  doc->SetModifiedFlag(true);
  return true;
}

void CSkin::OnPoint(command::CommandView* view) {
  // A section picked or the faces asked for in another drawing's window
  // would join figures of two drawings: the step is asked again in the
  // first section's drawing.
  const bool from_held = step_ == 0 || held_.Rebind(*this, view);
  // Tested before the drawing is, so stepping back also works from another drawing's window.
  if (StepBackAnswer(request_)) {
    switch (step_) {
      case 0:
        draw::DialogOrEnd(*this);
        return;
      case 1:
        // With fewer than two sections there is nothing to join and picking starts over. With two
        // or more this answer ends the picking and leads to the build step.
        if (sections_.size() < 2) {
          ResetSections();
          if (document()) document()->SelectAll(0, 1, 1);
          step_ = 0;
        } else {
          step_ = 2;
        }
        break;
      case 2:
        ResetSections();
        if (document()) document()->SelectAll(0, 1, 1);
        step_ = 0;
        break;
      case 3:
        // The section whose range was being asked for is dropped; if it was the only one, picking
        // begins again at step 0.
        if (!sections_.empty()) sections_.pop_back();
        step_ = sections_.empty() ? 0 : 1;
        break;
      default:
        step_ = 3;
        break;
    }
    BeginStep();
    return;
  }
  if (request_.button != 1 || !from_held) {
    BeginStep();
    return;
  }
  switch (step_) {
    case 0:
    case 1: {
      if (step_ == 0 && view) {
        // Has to come before the pick: PickSection finds the index in the view's drawing, while
        // AddSection reads it in document(), so both must be the same drawing.
        SetView(view);
        SetDocument(view->Document());
        held_.Hold(*this);
      }
      const int index = PickSection(view);
      if (index < 0 || !AddSection(index)) {
        platform::ErrorBeep();
        break;
      }
      // With the range option on, each section passes through steps 3 and 4 before the next is
      // picked.
      step_ = values_.bRange ? 3 : 1;
      break;
    }
    case 2:
      if (!MakeSkin()) {
        EndForMemory(*this);
        return;
      }
      draw::DialogOrEnd(*this);
      return;
    case 3:
    case 4: {
      Point3d v;
      const int k = PickSectionVertex(view, request_.world, &v);
      // The end on the start vertex would leave no edge.
      if (k == 0 || (step_ == 4 && k == range_start_)) {
        platform::ErrorBeep();
        break;
      }
      if (step_ == 3) {
        range_start_ = k;
        range_point_ = v;
        step_ = 4;
      } else {
        // Both numbers count from 1 and go in the order picked, so the end may be lower than the
        // start.
        TrimSection(&sections_.back(), range_start_, k);
        step_ = 1;
      }
      break;
    }
  }
  BeginStep();
}

// The face check works on record indices handed over by MakeSkin, which an undo or redo could
// shift, so both are refused while it is active.
int CSkin::OnUndo(int flag) { return edit::RefuseUndoWhileHeld(check_.active()); }
int CSkin::OnRedo(int flag) { return edit::RefuseUndoWhileHeld(check_.active()); }

void CSkin::DrawOver(void* dc, command::CommandView* view) { check_.DrawOver(*this, dc, view); }

}  // namespace commands::model3d
