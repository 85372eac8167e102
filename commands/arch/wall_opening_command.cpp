#include "commands/arch/wall_opening_command.h"

#include <algorithm>
#include <cmath>

#include "command/command_view.h"
#include "commands/arch/door_wall_cut.h"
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

int CWallOpeningCommand::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const std::vector<draw::SettingBinding> bindings = Bindings();
  if (!draw::StartWithSettings(*this, view, document, mode, texts_.section, bindings)) return 0;
  view_ = view;
  doc_ = document;
  step_ = 0;
  pick_ = DoorPick::kNone;
  draw::DialogOrBegin(*this, [this] { BeginStep(); });
  return 0;
}

int CWallOpeningCommand::End() {
  ClearPreview();
  step_ = 0;
  view_ = nullptr;
  doc_ = nullptr;
  pick_ = DoorPick::kNone;
  return CCommand::End();
}

void CWallOpeningCommand::ClearPreview() {
  laid_out_ = false;
  door_.count = 0;
  request_.rubber_records = nullptr;
  request_.rubber_count = 0;
}

void CWallOpeningCommand::Refuse() {
  platform::ErrorBeep();
  BeginStep();
}

// ----- The option dialog and the picks

int CWallOpeningCommand::ShowOptionDialog() {
  CWallOpeningDlg& dialog = OptionDialog();
  CopyToDialog();
  dialog.Document = doc_;
  dialog.pick = DoorPick::kNone;
  draw::ShowCommandDialog(*this, dialog);
  return 0;
}

CWallOpeningCommand::MeasuredValue CWallOpeningCommand::TargetOf(DoorPick pick) {
  if (pick == DoorPick::kOffset) {
    WallOpeningSettings& s = common();
    return {draw::Measure::kDistance, &s.Offset, &s.OffsetFlag};
  }
  return MeasuredTarget(pick);
}

int CWallOpeningCommand::OptionDialogClosed(int result) {
  if (!draw::DialogConfirmed(*this, result)) return 0;
  CWallOpeningDlg& dialog = OptionDialog();
  CopyFromDialog();
  draw::SaveSettings(texts_.section, Bindings());
  pick_ = dialog.pick;
  dialog.pick = DoorPick::kNone;
  step_ = 0;
  if (pick_ == DoorPick::kNone) {
    BeginStep();
  } else {
    const MeasuredValue target = TargetOf(pick_);
    draw::RequestMeasure(*this, target.value ? target.measure : draw::Measure::kFigure);
  }
  return 0;
}

void CWallOpeningCommand::OnInputDone(int result, command::CommandView* view) {
  document::COrvaneDoc* measured_in = view && view->Document() ? view->Document() : doc_;
  const DoorPick pick = pick_;
  WallOpeningSettings& s = common();
  const MeasuredValue target = TargetOf(pick);
  double value = 0;
  switch (pick) {
    case DoorPick::kNone:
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
        s.GroupNo = r->group();
        if (draw::EditCheckOn()) s.Group = 1;
      } else {
        const int g = static_cast<int>(pick) - static_cast<int>(DoorPick::kAttribA);
        s.Layer[g] = r->layer();
        s.Color[g] = r->color();
        s.Ltype[g] = r->ltype();
        s.Width[g] = r->width();
      }
      break;
    }
    default:
      // A distance (always positive) or an angle measured in the drawing.
      if (target.value && draw::TakeMeasurement(result, target.measure, measured_in, &value))
        draw::PutMeasuredValue(value, target.value, target.flag);
      break;
  }
  pick_ = DoorPick::kNone;
  RequestOptionDialog();
}

// ----- Steps

void CWallOpeningCommand::BeginStep() {
  draw::StepRow row;
  if (step_ == 0) {
    row.prompt = texts_.prompt_first;
  } else if (step_ == 1) {
    row.prompt = texts_.prompt_second;
    row.shape = command::kShapeLine2D;
    row.anchor = middle_;
    row.only_this_document = true;
    // Typed relative coordinates count from the first point.
    if (view_) view_->SetLastPoint({wall_.p1.x, wall_.p1.y, 0.0});
  } else {
    BuildPreview();
    row.prompt = texts_.prompt_direction;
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

void CWallOpeningCommand::BuildPreview() {
  factor_ = draw::UnitRatio(doc_);
  UpdateSizes(factor_);
  wall_cut_ = false;
  laid_out_ = LayOut(doc_);
}

void CWallOpeningCommand::UpdateRubberBand() {
  if (step_ != 2 || !laid_out_ || !request_.rubber_records || !doc_) return;
  if (draw::UnitRatio(doc_) != factor_) {
    factor_ = draw::UnitRatio(doc_);
    UpdateSizes(factor_);
  }
  const Point2d cursor{request_.world.x, request_.world.y};
  // At the wall's middle the door has no side to open to: no preview.
  const bool built = Build(cursor, draw::CtrlHeld(request_));
  request_.rubber_count = built ? door_.count : 0;
}

void CWallOpeningCommand::OnPoint(command::CommandView* view) {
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

void CWallOpeningCommand::PlaceDoor(Point2d p3, bool ctrl) {
  // Without records, or at the wall's middle, there is no door to place.
  if (!laid_out_ || !Build(p3, ctrl)) return Refuse();
  undo_due_ = true;
  wall_cut_ = false;
  if (common().Close) {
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
          EndWithMessage(texts_.message_full);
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

bool CWallOpeningCommand::AddDoorRecords() {
  WallOpeningSettings& s = common();
  int group = 0;
  if (s.Group) {
    if (s.GroupCont) {
      group = doc_->GetFreeGroup(s.GroupNo);
      if (group > 0) s.GroupNo = group;
    } else {
      group = s.GroupNo;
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
  for (int i = FirstRecord(); i < end;) {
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
      EndWithMessage(texts_.message_full);
      return false;
    }
    if (s.Group && group >= 0 && at < jambs_at)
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
