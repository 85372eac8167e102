/*
 * Collects three points, shows the plane they span with an arrow for the side, and cuts the
 * current selection on confirmation. step_ drives everything: 0 to 2 wait for the points and 3
 * waits for the side, with the normal and centroid computed on entering 3. Start,
 * OptionDialogClosed and OnSelectionDone all lead to BeginOnSelection once something is selected,
 * and that holds the drawing for the clicks that follow. After a successful cut the command either
 * ends or asks for a new selection, depending on the keep-selection setting.
 */
#include "commands/model3d/cut3d_command.h"

#include <cmath>

#include "command/command_view.h"
#include "command/point3d_math.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "commands/model3d/selection_replace.h"
#include "document/orvane_doc.h"
#include "geometry/polygon_normals.h"

namespace commands::model3d {

namespace {

using geometry::PrimitiveRecord;

// Compares exactly, which catches the same point entered twice; nearly degenerate triples are left
// to the test in SpansPlane.
bool Equal(Point3d a, Point3d b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// (p3 - p2) × (p1 - p2), not normalised.
Point3d PlaneNormal(Point3d p1, Point3d p2, Point3d p3) {
  Point3d n;
  geometry::CalcPlaneNormal(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z, &n.x, &n.y,
                            &n.z);
  return n;
}

// Start and OptionDialogClosed share this table, so the setting is loaded and saved under one
// name.
std::vector<draw::SettingBinding> Bindings(int* remain) { return {{"bRemain", remain, 0}}; }

}  // namespace

// ----- Dialog 30917

const ui::DialogTemplate& CCut3DDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "切断";
    t.controls = {
        {ControlKind::CheckBox, kRemain, "選択されたデータを残す(&R)", ""},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
    };
    return t;
  }();
  return kTemplate;
}

CCut3DDlg::CCut3DDlg(int* remain) : SolidDialog(Template()) { checks = {{kRemain, remain}}; }

// ----- Geometry

NormalArrowMarks CutDirectionArrow(Point3d c, Point3d n, const MarkView& view) {
  return NormalArrow(c, n, view);
}

// The normal's length is |a||b| times the sine of the angle at p2, so dividing out both lengths
// makes the limit independent of the drawing's size. For (0,0,0), (10,0,0), (10,5,0) the normal is
// (0,0,50) and 50 = 5 × 10, a sine of 1. With (20,0,0) as third point the normal is zero and the
// result false.
bool SpansPlane(Point3d p1, Point3d p2, Point3d p3) {
  if (Equal(p1, p2) || Equal(p1, p3) || Equal(p2, p3)) return false;
  const Point3d n = PlaneNormal(p1, p2, p3);
  const Point3d a = Sub(p3, p2), b = Sub(p1, p2);
  // Collinear points (up to rounding of their coordinates) give no normal.
  return std::sqrt(Dot(n, n)) > 1e-12 * std::sqrt(Dot(a, a)) * std::sqrt(Dot(b, b));
}

bool CutSelection(document::COrvaneDoc* doc, const CutPlane& plane, bool remain, bool highlight) {
  // No drawing counts as success, because the caller treats false as a reason to end the command.
  if (!doc) return true;
  PlaneCutter cutter(plane);
  // New cap faces take the drawing's current attributes rather than those of the solid being cut.
  PrimitiveRecord attributes = geometry::ZeroRecord();
  doc->GetCurrentAttributes(&attributes);
  cutter.set_cap_attributes(attributes);
  return ReplaceSelection(doc, remain, highlight,
                          [&](const PrimitiveRecord* head, int count, std::vector<PrimitiveRecord>* out) {
                            // Just kCutFailed is reported as -1; any other outcome of the cutter
                            // counts as 0.
                            return cutter.Cut(head, count, out) == kCutFailed ? -1 : 0;
                          });
}

// ----- The command

CCut3D::CCut3D() : dialog_(std::make_unique<CCut3DDlg>(&remain_)) {}
CCut3D::~CCut3D() = default;

int CCut3D::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const std::vector<draw::SettingBinding> table = Bindings(&remain_);
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, table)) return 0;
  step_ = 0;
  triangle_.Clear();
  // With the dialog in use the flow pauses here and resumes in OptionDialogClosed; otherwise the
  // stored settings apply at once.
  if (!no_dialog()) {
    RequestOptionDialog();
    return 0;
  }
  if (document->selected_count() > 0) BeginOnSelection();
  else RequestSelection();
  return 0;
}

int CCut3D::End() {
  step_ = 0;
  triangle_.Clear();
  held_.Release();
  if (!edit::KeepSelOn() && document()) document()->SelectAll(0, 0, 1);
  return command::CCommand::End();
}

int CCut3D::ShowOptionDialog() {
  dialog_->doc = document();
  draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CCut3D::OptionDialogClosed(int result) {
  step_ = 0;
  // An unconfirmed dialog leaves before the settings are saved.
  if (!draw::DialogConfirmed(*this, result)) return 0;
  draw::SaveSettings(kSection, Bindings(&remain_));
  if (document() && document()->selected_count() > 0) BeginOnSelection();
  else RequestSelection();
  return 0;
}

int CCut3D::OnSelectionDone(int result, command::CommandView* view) {
  step_ = 0;
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  // The view where the selection was made becomes the command's own before BeginOnSelection, which
  // holds the drawing set at that moment.
  if (doc) {
    SetView(view);
    SetDocument(doc);
  }
  if (doc && doc->selected_count() > 0) {
    BeginOnSelection();
    return 1;
  }
  // With nothing selected, result 2 goes back to the dialog or ends, while other results ask for a
  // selection again.
  if (result != 2) RequestSelection();
  else draw::DialogOrEnd(*this);
  return 1;
}

void CCut3D::BeginOnSelection() {
  held_.Hold(*this);
  BeginStep();
}

void CCut3D::BuildTriangle() {
  // Cleared first because UpdateRubberBand rebuilds the triangle as the cursor moves, and old
  // sides would otherwise pile up.
  triangle_.Clear();
  triangle_.Add(document(), p1_, p2_);
  triangle_.Add(document(), p2_, p3_);
  triangle_.Add(document(), p3_, p1_);
}

void CCut3D::BeginStep() {
  draw::StepRow row;
  row.input_kind = command::kKindPoint3D;
  switch (step_) {
    case 0:
      row.prompt = kPromptFirst;
      break;
    case 1:
      row.prompt = kPromptSecond;
      row.shape = command::kShapeLine3D;
      row.anchor3d = p1_;
      break;
    case 2:
      row.prompt = kPromptThird;
      break;
    default:
      // The side is chosen by button alone, with the right to flip the arrow, so neither a
      // position nor snapping is asked for.
      row.prompt = kPromptSide;
      row.input_kind = command::kKindButtonOnly;
      row.snap = 0;
      break;
  }
  draw::PostStep(*this, &request_, row, document());
  // The triangle is handed over after PostStep, which works on the same request. At this moment
  // p3_ still equals p2_, so the triangle starts as a flat line.
  if (step_ == 2) {
    BuildTriangle();
    triangle_.HandTo(&request_);
  }
  // The triangle and the arrow of step 3 are drawn over the view.
  if (view()) view()->InvalidateView();
}

void CCut3D::UpdateRubberBand() {
  if (step_ != 2) return;
  p3_ = request_.world;
  BuildTriangle();
  triangle_.HandTo(&request_);
}

std::vector<PrimitiveRecord> CCut3D::MarkLines() const {
  std::vector<PrimitiveRecord> lines;
  // Outside step 3 the normal and centroid may be unset or belong to an earlier plane, so no marks
  // are produced.
  if (step_ != 3 || !document()) return lines;
  auto add = [&](Point3d a, Point3d b) {
    PrimitiveRecord r = geometry::ZeroRecord();
    document()->Make3DLine(&r, a.x, a.y, a.z, b.x, b.y, b.z);
    lines.push_back(r);
  };
  add(p1_, p2_);
  add(p2_, p3_);
  add(p3_, p1_);
  const NormalArrowMarks arrow = CutDirectionArrow(c_, n_, MarkViewOf(view()));
  add(arrow.shaft[0], arrow.shaft[1]);
  for (const Segment3d& b : arrow.barbs) add(b[0], b[1]);
  return lines;
}

void CCut3D::DrawOver(void* dc, command::CommandView* view) {
  // Marks appear only in views of the command's own drawing, since their coordinates belong to it.
  if (step_ != 3 || !view || view->Document() != document()) return;
  const std::vector<PrimitiveRecord> lines = MarkLines();
  if (!lines.empty()) view->DrawRecordsSelected(dc, lines.data(), static_cast<int>(lines.size()));
}

void CCut3D::OnPoint(command::CommandView* view) {
  // The plane cuts the selection of the drawing it was made in: a point
  // typed in another drawing's window is still taken, in this drawing.
  held_.Rebind(*this, view);
  if (StepBackAnswer(request_)) {
    switch (step_) {
      case 0:
        // Without the keep-selection setting, stepping back from the first point drops the
        // selection and asks for another.
        if (edit::KeepSelOn()) {
          End();
          return;
        }
        if (document()) document()->SelectAll(0, edit::HighLightOn() ? 1 : 0, 1);
        RequestSelection();
        return;
      case 1:
      case 2:
        --step_;
        triangle_.Clear();
        BeginStep();
        return;
      default:
        // In the side step button 2 means flip rather than back: (0,0,50) becomes (0,0,-50), and
        // both the arrow and the cutting plane follow because they are derived from n_.
        if (request_.button == 2) {
          n_ = {-n_.x, -n_.y, -n_.z};
        } else {
          // Escape: the first point again, the selection kept.
          step_ = 0;
          triangle_.Clear();
        }
        BeginStep();
        return;
    }
  }
  if (request_.button != 1) {
    BeginStep();
    return;
  }
  const Point3d p = request_.world;
  switch (step_) {
    case 0:
      // The next point is seeded with this one so the preview has a defined shape before the
      // cursor moves.
      p1_ = p2_ = p;
      step_ = 1;
      break;
    case 1:
      p2_ = p3_ = p;
      // On refusal step_ stays at 1, so the second point is simply asked for again and
      // overwritten.
      if (Equal(p2_, p1_)) draw::RefuseWithMessage(kMessageSamePoint);
      else step_ = 2;
      break;
    case 2:
      p3_ = p;
      // A third point on the line of the first two spans no plane either.
      if (!SpansPlane(p1_, p2_, p3_)) {
        draw::RefuseWithMessage(kMessageSamePoint);
        break;
      }
      n_ = PlaneNormal(p1_, p2_, p3_);
      c_ = {(p1_.x + p2_.x + p3_.x) * 0.3333333333333333, (p1_.y + p2_.y + p3_.y) * 0.3333333333333333,
            (p1_.z + p2_.z + p3_.z) * 0.3333333333333333};
      BuildTriangle();
      step_ = 3;
      break;
    default: {
      // The length can't be zero: step 3 is reached only through SpansPlane, and flipping keeps
      // the length. A normal of (0,0,50) goes to the cutter as (0,0,1).
      const double l = std::sqrt(Dot(n_, n_));
      const CutPlane plane{p1_, {n_.x / l, n_.y / l, n_.z / l}};
      // The step is reset before the redraw because DrawOver paints the triangle and arrow only in
      // step 3; otherwise they would be painted once more.
      step_ = 0;
      triangle_.Clear();
      if (view) view->InvalidateView();
      if (!CutSelection(document(), plane, remain_ != 0, edit::HighLightOn())) {
        EndForMemory(*this);
        return;
      }
      AfterCut();
      return;
    }
  }
  BeginStep();
}

void CCut3D::AfterCut() {
  if (edit::KeepSelOn()) {
    End();
    return;
  }
  if (document()) document()->SelectAll(0, edit::HighLightOn() ? 1 : 0, 1);
  RequestSelection();
}

}  // namespace commands::model3d
