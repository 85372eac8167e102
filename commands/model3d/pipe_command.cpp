/*
 * Runs the pipe command as a chain of steps, from the settings dialog through the selection, the
 * path pick and its confirmation to the sweep of each selected section. Every answer handler
 * either starts the next step or posts the same one again, so a refused or unconfirmed path leads
 * back to BeginStep. TakePath fills path_ and path_records_ together; ConfirmPath reads both, and
 * SweepOne then sweeps along path_. A pick must therefore have succeeded before either of them
 * runs.
 */
#include "commands/model3d/pipe_command.h"

#include <algorithm>

#include "command/command_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "commands/model3d/revolve_mesh.h"
#include "document/curve_approximation.h"
#include "document/orvane_doc.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"
#include "command/drawing_pixel.h"
#include "command/pick_types.h"

namespace commands::model3d {

namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

}  // namespace

// Each row holds the address of a field, so the list must not outlive this object. The last value
// of a row repeats the field's initialiser in the header (1 for bCaps, 0 for the others); change
// the two together.
std::vector<draw::SettingBinding> PipeValues::Bindings() {
  return {{"bZLock", &bZLock, 0},   {"bCheckFace", &bCheckFace, 0}, {"bRemain", &bRemain, 0},
          {"bActive", &bActive, 0}, {"bMove", &bMove, 0},           {"bCaps", &bCaps, 1}};
}

const ui::DialogTemplate& CPipeDlg::Template() {
  // Built on the first call and shared by every later one.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "パイプ";
    t.controls = {
        {ControlKind::CheckBox, kZLock, "Ｚ軸方向を固定(&F)"},
        {ControlKind::CheckBox, kCheckFace, "面の向きをチェック(&M)"},
        {ControlKind::CheckBox, kRemain, "選択されたデータを残す(&R)"},
        {ControlKind::CheckBox, kActive, "アクティブな属性で作成(&Z)"},
        {ControlKind::CheckBox, kMove, "軌跡の基点に移動、回転する(&B)"},
        {ControlKind::CheckBox, kCaps, "端部にふたをする(&C)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

CPipeDlg::CPipeDlg(PipeValues* values) : SolidDialog(Template()) {
  checks = {{kZLock, &values->bZLock},   {kCheckFace, &values->bCheckFace},
            {kRemain, &values->bRemain}, {kActive, &values->bActive},
            {kMove, &values->bMove},     {kCaps, &values->bCaps}};
}

// The dialog keeps pointers into values_. That member is declared before dialog_, so it is
// constructed first and destroyed last.
CPipe::CPipe() : dialog_(std::make_unique<CPipeDlg>(&values_)) {}
CPipe::~CPipe() = default;

int CPipe::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, values_.Bindings()))
    return 0;
  check_.Reset();
  path_.clear();
  path_records_.clear();
  if (!no_dialog()) RequestOptionDialog();
  else GoOn();
  return 0;
}

// With KeepSelOn the selection is left as it is for whatever follows.
int CPipe::End() {
  path_.clear();
  path_records_.clear();
  check_.Reset();
  if (!edit::KeepSelOn() && document()) document()->SelectAll(0, 0, 1);
  return command::CCommand::End();
}

int CPipe::ShowOptionDialog() {
  dialog_->doc = document();
  draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CPipe::OptionDialogClosed(int result) {
  dialog_->pick = 0;
  if (!draw::DialogConfirmed(*this, result)) return 0;
  // Reached only for a confirmed dialog, so a cancelled one stores nothing.
  draw::SaveSettings(kSection, values_.Bindings());
  GoOn();
  return 0;
}

// A selection that already exists is used at once, and the selection step is skipped.
void CPipe::GoOn() {
  if (document() && document()->selected_count() > 0) BeginStep();
  else RequestSelection();
}

int CPipe::OnSelectionDone(int result, command::CommandView* view) {
  if (edit::TakeSelectionAnswer(*this, result, view, true) == nullptr) return 1;
  BeginStep();
  return 1;
}

// The answer arrives in request_, which OnPoint and TakePath read.
void CPipe::BeginStep() {
  draw::StepRow row;
  row.input_kind = command::kKindSelect;
  row.only_this_document = true;
  row.prompt = kPromptPath;
  draw::PostStep(*this, &request_, row, document());
}

// The members change only after every check has passed, so a refused pick leaves the view, the
// document and the path as they were.
bool CPipe::TakePath(command::CommandView* view) {
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  if (!doc || !picks) return false;
  command::CommandPicks::Filter filter;
  filter.typeMask = view::pick::kPickPolyline | view::pick::kPick3DPoly;
  const command::Point2d shown =
      command::ShownPointOfDrawing(*view, {request_.world.x, request_.world.y});
  filter.x = shown.x;
  filter.y = shown.y;
  filter.lockFilter = 1;
  // The members of packages are searched too.
  filter.expandMask = view::pick::kExpandPackage;
  const int index = picks->PickEntityEx(filter);
  if (index < 0 || index >= doc->used_count()) return false;
  const PrimitiveRecord* r = doc->RecordAt(index);
  if (r->type() != geometry::OBJ_POLYLINE && r->type() != geometry::OBJ_3DPOLY) return false;
  // A curve's control polygon is no path.
  if (r->type() == geometry::OBJ_POLYLINE && Get(r, f::polyline::polyid) > 1) return false;
  // Keeps the record run inside the used part of the drawing: at index 95 of 100 used records, a
  // step of 10 is cut to 5.
  const int count = std::min(geometry::RecordStep(*r), doc->used_count() - index);
  std::vector<PrimitiveRecord> records =
      ProfilePolygonOf(*doc, r, count, document::CircleDivisionsSetting());
  std::vector<PathEdge> edges = UsablePathEdges(records);
  // A path without an edge to sweep along is refused here, not found out
  // half way through the sweep.
  if (edges.empty()) return false;
  SetView(view);
  SetDocument(doc);
  path_records_ = std::move(records);
  path_ = std::move(edges);
  return true;
}

// Needs a non-empty path_, since its first and last edges are read unchecked. A local request is
// used, so the path answer in request_ stays untouched.
bool CPipe::ConfirmPath() {
  command::CommandApp* app = command::TheCommandApp();
  if (!app) return false;
  command::InputRequest request;
  InitInputRequest(&request);
  request.input_kind = command::kKindButtonOnly;
  request.prompt = command::PromptText(kPromptConfirm);
  ShowPrompt(request.prompt);
  // Cleared so that the test at the end sees a button only if the modal input set one.
  request.button = 0;
  request.key = 0;
  Point3d n;
  geometry::CalcPolylineNormal(path_records_.data(), static_cast<int>(path_records_.size()), &n.x,
                               &n.y, &n.z);
  const Segment3d first{path_.front()[0], path_.front()[1]};
  const Segment3d last{path_.back()[0], path_.back()[1]};
  check_.DrawBoundaryArrow(*this, first, last, n, false, true);
  app->RunModalInput(&request);
  // Repeats the first call with only the last flag changed; both must get the same edges and
  // normal.
  check_.DrawBoundaryArrow(*this, first, last, n, false, false);
  return request.button == 1 && app->modal_button() != -1;
}

// Stepping back is tested before the button, because any other answer without the left button
// merely asks for the path again.
void CPipe::OnPoint(command::CommandView* view) {
  if (StepBackAnswer(request_)) {
    if (edit::KeepSelOn()) {
      draw::DialogOrEnd(*this);
      return;
    }
    if (document()) document()->SelectAll(0, edit::HighLightOn() ? 1 : 0, 1);
    RequestSelection();
    return;
  }
  if (request_.button != 1) {
    BeginStep();
    return;
  }
  if (!TakePath(view)) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  if (!ConfirmPath()) {
    path_.clear();
    path_records_.clear();
    BeginStep();
    return;
  }
  if (!MakePipes()) {
    EndForMemory(*this);
    return;
  }
  // A kept selection ends the command after one run; otherwise the next selection is requested.
  if (edit::KeepSelOn()) End();
  else RequestSelection();
}

int CPipe::OnUndo(int flag) { return edit::RefuseUndoWhileHeld(check_.active()); }
int CPipe::OnRedo(int flag) { return edit::RefuseUndoWhileHeld(check_.active()); }

void CPipe::DrawOver(void* dc, command::CommandView* view) { check_.DrawOver(*this, dc, view); }

bool CPipe::MakePipes() {
  document::COrvaneDoc* doc = document();
  // True, because OnPoint takes false as a lack of memory and ends the command.
  if (!doc) return true;
  ProfileSelectionRun run(doc, values_.bRemain != 0,
                          [this](int index) { return SweepOne(index); });
  // The centre is that of the whole selection's extents, not of one section: x from 10 to 30 gives
  // 20. SweepOne passes it on in the options.
  run.set_between([this, doc] {
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    doc->GetSelectionExtents(x0, y0, z0, x1, y1, z1, 0);
    centre_ = {(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2};
  });
  return run.Run();
}

// Tells the run how one section went: kNothing when it has no edge, kFull when the sweep could not
// be completed, kBuilt otherwise.
ProfileBuilt CPipe::SweepOne(int index) {
  document::COrvaneDoc* doc = document();
  const PrimitiveRecord* r = doc->RecordAt(index);
  const int count = std::min(geometry::RecordStep(*r), doc->used_count() - index);
  if (!values_.bActive) TakeSourceAttributes(doc, *r);
  std::vector<PrimitiveRecord> section =
      ProfilePolygonOf(*doc, r, count, document::CircleDivisionsSetting());
  // A section without an edge builds nothing and stays as it is.
  if (section.empty()) return ProfileBuilt::kNothing;
  PipeOptions options;
  options.z_lock = values_.bZLock != 0;
  options.caps = values_.bCaps != 0;
  options.move = values_.bMove != 0;
  options.centre = centre_;
  Sweep sweep;
  if (!SweepSection(doc, std::move(section), path_, options, &sweep)) return ProfileBuilt::kFull;
  for (int i = sweep.first; i < sweep.end;) {
    doc->DrawPrimitive(i, 1);
    // Moves on by whole record groups; the minimum of 1 keeps a step of 0 from looping forever.
    i += std::max(1, geometry::RecordStep(*doc->RecordAt(i)));
  }
  // Stopping the check clears the setting, so the remaining sections are built without being
  // shown. The change is not saved here.
  if (values_.bCheckFace &&
      check_.Run(*this, sweep.first, sweep.end, kPromptFaceCheck) == FaceDirectionCheck::kStopped)
    values_.bCheckFace = 0;
  return ProfileBuilt::kBuilt;
}

}  // namespace commands::model3d
