#include "commands/arch/door_command.h"

#include <algorithm>
#include <cmath>

#include "app/orvane_app.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "geometry/intersections.h"
#include "platform/user_services.h"

namespace commands::arch {

namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;

bool Same(command::Point2d a, command::Point2d b) { return a.x == b.x && a.y == b.y; }

}  // namespace

CDoor::CDoor() : dialog_(std::make_unique<CDoorDlg>()) {}
CDoor::~CDoor() = default;

int CDoor::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  std::vector<draw::SettingBinding> bindings = s_.Bindings();
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, bindings)) return 0;
  view_ = view;
  doc_ = document;
  step_ = 0;
  pick_ = DoorPick::kNone;
  draw::DialogOrBegin(*this, [this] { BeginStep(); });
  return 0;
}

int CDoor::End() {
  ClearPreview();
  step_ = 0;
  view_ = nullptr;
  doc_ = nullptr;
  pick_ = DoorPick::kNone;
  return CCommand::End();
}

void CDoor::ClearPreview() {
  laid_out_ = false;
  door_.count = 0;
  request_.rubber_records = nullptr;
  request_.rubber_count = 0;
}

void CDoor::Refuse() {
  platform::ErrorBeep();
  BeginStep();
}

// ----- The option dialog and the picks

int CDoor::ShowOptionDialog() {
  dialog_->values = s_;
  dialog_->Document = doc_;
  dialog_->pick = DoorPick::kNone;
  draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CDoor::OptionDialogClosed(int result) {
  if (!draw::DialogConfirmed(*this, result)) return 0;
  s_ = dialog_->values;
  draw::SaveSettings(kSection, s_.Bindings());
  pick_ = dialog_->pick;
  dialog_->pick = DoorPick::kNone;
  step_ = 0;
  switch (pick_) {
    case DoorPick::kNone:
      BeginStep();
      break;
    case DoorPick::kDoor1:
    case DoorPick::kDoor2:
    case DoorPick::kOffset:
      draw::RequestMeasure(*this, draw::Measure::kDistance);
      break;
    case DoorPick::kAngle:
      draw::RequestMeasure(*this, draw::Measure::kSweepAngle);
      break;
    default:
      draw::RequestMeasure(*this, draw::Measure::kFigure);
      break;
  }
  return 0;
}

void CDoor::OnInputDone(int result, command::CommandView* view) {
  document::COrvaneDoc* measured_in = view && view->Document() ? view->Document() : doc_;
  const DoorPick pick = pick_;
  double value = 0;
  switch (pick) {
    case DoorPick::kDoor1:
    case DoorPick::kDoor2:
    case DoorPick::kOffset:
      if (draw::TakeMeasurement(result, draw::Measure::kDistance, measured_in, &value)) {
        if (pick == DoorPick::kDoor1) draw::PutMeasuredValue(value, &s_.Door1, nullptr);
        if (pick == DoorPick::kDoor2) draw::PutMeasuredValue(value, &s_.Door2, &s_.Door2Flag);
        if (pick == DoorPick::kOffset)
          draw::PutMeasuredValue(value, &s_.Offset, &s_.OffsetFlag);
      }
      break;
    case DoorPick::kAngle:
      if (draw::TakeMeasurement(result, draw::Measure::kSweepAngle, measured_in, &value))
        s_.DAngle = value;
      break;
    case DoorPick::kGroup:
    case DoorPick::kAttribA:
    case DoorPick::kAttribB:
    case DoorPick::kAttribC:
    case DoorPick::kAttribD: {
      if (result != 1) break;
      document::COrvaneDoc* doc = view ? view->Document() : nullptr;
      const command::Point2i at = view ? view->CursorPosition() : command::Point2i{};
      const int picked = doc ? view->PickEntityAt(at.x, at.y) : -1;
      if (picked < 0 || picked >= doc->used_count()) {
        // Nothing there: the point is asked again.
        platform::ErrorBeep();
        draw::RequestMeasure(*this, draw::Measure::kFigure);
        return;
      }
      const PrimitiveRecord* r = doc->RecordAt(picked);
      if (pick == DoorPick::kGroup) {
        s_.GroupNo = r->group();
        if (draw::EditCheckOn()) s_.Group = 1;
      } else {
        const int g = static_cast<int>(pick) - static_cast<int>(DoorPick::kAttribA);
        s_.Layer[g] = r->layer();
        s_.Color[g] = r->color();
        s_.Ltype[g] = r->ltype();
        s_.Width[g] = r->width();
      }
      break;
    }
    case DoorPick::kNone:
      break;
  }
  pick_ = DoorPick::kNone;
  RequestOptionDialog();
}

// ----- Steps

void CDoor::BeginStep() {
  draw::StepRow row;
  if (step_ == 0) {
    row.prompt = kPromptFirst;
  } else if (step_ == 1) {
    row.prompt = kPromptSecond;
    row.shape = command::kShapeLine2D;
    row.anchor = middle_;
    row.only_this_document = true;
    // Typed relative coordinates count from the first point.
    if (view_) view_->SetLastPoint({wall_.p1.x, wall_.p1.y, 0.0});
  } else {
    BuildPreview();
    row.prompt = kPromptDirection;
    row.snap = 0;
    row.input_kind = command::kKindSelect;
    row.shape = command::kShapeLine2D;
    row.anchor = middle_;
    row.only_this_document = true;
    if (laid_out_) {
      row.preview = door_.records.data();
      row.preview_count = door_.count;
    }
  }
  draw::PostStep(*this, &request_, row, doc_);
  // Nothing is shown until the cursor gives the door a side.
  if (step_ == 2) request_.rubber_count = 0;
}

void CDoor::BuildPreview() {
  factor_ = draw::UnitRatio(doc_);
  sizes_ = SizesOf(s_, factor_);
  wall_cut_ = false;
  laid_out_ = LayOutDoor(s_, doc_, &door_);
}

void CDoor::UpdateRubberBand() {
  if (step_ != 2 || !laid_out_ || !request_.rubber_records || !doc_) return;
  if (draw::UnitRatio(doc_) != factor_) {
    factor_ = draw::UnitRatio(doc_);
    sizes_ = SizesOf(s_, factor_);
  }
  const Point2d cursor{request_.world.x, request_.world.y};
  // At the wall's middle the door has no side to open to: no preview.
  const bool built = BuildGeometry(s_, sizes_, wall_, cursor, draw::CtrlHeld(request_), &door_);
  request_.rubber_count = built ? door_.count : 0;
}

void CDoor::OnPoint(command::CommandView* view) {
  if (draw::StepsBack(request_)) {
    if (step_ == 0) {
      draw::BackFromFirstStep(*this, true);
      return;
    }
    if (step_ == 2) {
      ClearPreview();
      middle_ = wall_.p1;
    }
    --step_;
    BeginStep();
    return;
  }
  if (!view || request_.button != 1 || !view->Document()) {
    BeginStep();
    return;
  }
  const Point2d p{request_.world.x, request_.world.y};
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return Refuse();
  if (step_ > 0 && view->Document() != doc_) {
    BeginStep();
    return;
  }
  if (step_ == 0) {
    wall_.p1 = middle_ = p;
    view_ = view;
    doc_ = view->Document();
    SetView(view);
    SetDocument(doc_);
    step_ = 1;
    BeginStep();
    return;
  }
  if (step_ == 1) {
    if (Same(p, wall_.p1)) return Refuse();
    wall_.p2 = p;
    middle_ = wall_.Middle();
    step_ = 2;
    BeginStep();
    return;
  }
  if (Same(p, wall_.p1) || Same(p, wall_.p2)) return Refuse();
  PlaceDoor(p, draw::CtrlHeld(request_));
}

void CDoor::PlaceDoor(Point2d p3, bool ctrl) {
  // Without records, or at the wall's middle, there is no door to place.
  if (!laid_out_ || !BuildGeometry(s_, sizes_, wall_, p3, ctrl, &door_)) return Refuse();
  undo_due_ = true;
  wall_cut_ = false;
  if (s_.Close) {
    WallCut cut;
    cut.doc = doc_;
    cut.picks = view_ ? view_->Picks() : nullptr;
    cut.j0 = &door_.j0;
    cut.j1 = &door_.j1;
    cut.open_undo_step = [this] {
      if (undo_due_) doc_->BeginUndoStep();
      undo_due_ = false;
    };
    cut.show = [this](int index, bool on) { doc_->DrawPrimitive(index, on ? 1 : 0); };
    if (cut.CheckWalls()) {
      switch (cut.CutWalls()) {
        case WallCut::Result::kCut:
          wall_cut_ = true;
          break;
        case WallCut::Result::kNotCut:
          break;
        case WallCut::Result::kFull:
          EndWithMessage(kMessageFull);
          return;
        case WallCut::Result::kNoMemory:
          End();
          return;
      }
    }
  }
  if (!AddDoorRecords()) return;
  ClearPreview();
  step_ = 0;
  BeginStep();
}

bool CDoor::AddDoorRecords() {
  int group = 0;
  if (s_.Group) {
    if (s_.GroupCont) {
      group = doc_->GetFreeGroup(s_.GroupNo);
      if (group > 0) s_.GroupNo = group;
    } else {
      group = s_.GroupNo;
    }
  }
  PrimitiveRecord* r = door_.records.data();
  int end = door_.count;
  const int jambs_at = end;
  if (wall_cut_) {
    PrimitiveRecord& j0 = door_.j0;
    PrimitiveRecord& j1 = door_.j1;
    double x = 0, y = 0;
    // Faces drawn in opposite directions cross the rebuilt jamb lines.
    if (geometry::IntersectLineLine(Get(&j0, line::x1), Get(&j0, line::y1), Get(&j0, line::x2),
                                    Get(&j0, line::y2), Get(&j1, line::x1), Get(&j1, line::y1),
                                    Get(&j1, line::x2), Get(&j1, line::y2), &x, &y) == 1) {
      const double x2 = Get(&j0, line::x2), y2 = Get(&j0, line::y2);
      Set(&j0, line::x2, Get(&j1, line::x2));
      Set(&j0, line::y2, Get(&j1, line::y2));
      Set(&j1, line::x2, x2);
      Set(&j1, line::y2, y2);
    }
    r[end++] = j0;
    r[end++] = j1;
    r[end] = geometry::EndMarkerRecord();
  }
  if (undo_due_) {
    doc_->BeginUndoStep();
    undo_due_ = false;
  }
  for (int i = s_.Lead ? 0 : 1; i < end;) {
    const PrimitiveRecord& rec = r[i];
    const int n = std::max<int>(1, rec.nrec());
    const int at = i;
    i += n;
    if (wall_cut_ && (at == door_.jamb_copy[0] || at == door_.jamb_copy[1])) continue;
    if (rec.type() == geometry::OBJ_LINE) {
      if (Get(&rec, line::x1) == Get(&rec, line::x2) && Get(&rec, line::y1) == Get(&rec, line::y2))
        continue;
    } else if (rec.type() == geometry::OBJ_ARC) {
      if (Get(&rec, circle::sdeg) == Get(&rec, circle::edeg) || !(Get(&rec, circle::r) > 0))
        continue;
    } else {
      continue;
    }
    const int index = doc_->AddPrimitive(n, &rec);
    if (index < 0) {
      EndWithMessage(kMessageFull);
      return false;
    }
    if (s_.Group && group >= 0 && at < jambs_at)
      doc_->RecordAt(index)->set_group(static_cast<std::uint16_t>(group));
    doc_->DrawPrimitive(index, 1);
    doc_->MarkPrimitiveCreated(index);
  }
  // The jamb lines appended for a cut are the next door's no more.
  r[jambs_at] = geometry::EndMarkerRecord();
  doc_->SetModifiedFlag(true);
  return true;
}

}  // namespace commands::arch
