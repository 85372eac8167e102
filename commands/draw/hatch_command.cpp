#include "commands/draw/hatch_command.h"

#include <algorithm>
#include <cmath>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/layer/attribute_list.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace commands::draw {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;

constexpr int kEscape = 27;

bool Cancels(const command::InputRequest& r) { return r.button == 2 || r.key == kEscape; }

}  // namespace

CHatch::CHatch()
    : dialog_(std::make_unique<CHatchDlg>()),
      list_(std::make_unique<commands::layer::CAttribListDlg>()) {}
CHatch::~CHatch() = default;

std::vector<SettingBinding> CHatch::Settings() {
  HatchOptions& o = values_.fill;
  HatchValues& v = values_;
  return {{"Figure", &o.figure, 0},
          {"FreeMode", &v.free_mode, 0},
          {"BasePointChk", &o.base_point_on, 0},
          {"PitchX", &o.pitch_x, 100.0},
          {"PitchY", &o.pitch_y, 100.0},
          {"PitchXInc", &v.pitch_x_step, 1.0},
          {"PitchYInc", &v.pitch_y_step, 1.0},
          {"RotateChk", &o.rotate_on, 0},
          {"Rotate", &o.rotate, 0.0},
          {"RotateInc", &v.rotate_step, 1.0},
          {"GroupChk", &o.group_on, 0},
          {"GroupNo", &o.group, 1},
          {"GroupCont", &o.group_advance, 0},
          {"GroupInc", &v.group_step, 1},
          {"PaturnChk", &v.pattern_stored, 0},
          {"PaturnOn", &o.pattern_drawn, 1},
          {"PaturnOff", &o.pattern_skipped, 1},
          {"PaturnOnInc", &v.pattern_drawn_step, 1},
          {"PaturnOffInc", &v.pattern_skipped_step, 1},
          {"AtrChk", &o.attributes_on, 0},
          {"Layer1", &o.layer1, 1},
          {"Color1", &o.color1, 1},
          {"Ltype1", &o.ltype1, 1},
          {"Layer2", &o.layer2, 1},
          {"Color2", &o.color2, 1},
          {"Ltype2", &o.ltype2, 1},
          {"LayerInc1", &v.layer_step1, 1},
          {"ColorInc1", &v.color_step1, 1},
          {"LtypeInc1", &v.ltype_step1, 1},
          {"LayerInc2", &v.layer_step2, 1},
          {"ColorInc2", &v.color_step2, 1},
          {"LtypeInc2", &v.ltype_step2, 1},
          {"PlotChk", &o.plot, 0},
          {"ErrSize", &o.err_size, 50000.0},
          {"Err", &o.err, 0.004},
          {"Layer", &o.filter_layer, 0},
          {"Color", &o.filter_color, 0},
          {"LType", &o.filter_ltype, 0},
          {"Width", &o.filter_width, 0},
          {"Group", &o.filter_group, 0},
          {"Height", &o.filter_elevation, 0},
          {"Thickness", &o.filter_height, 0}};
}

// ----- Selection and settings

bool CHatch::HasSelection() const { return doc_ && doc_->CountSelected() > 0; }

void CHatch::ReleaseSelection() { draw::ReleaseSelection(doc_); }

void CHatch::ResetSteps() {
  // The brick bond draws every row whatever the pattern says.
  values_.fill.pattern_on = values_.fill.figure == 2 ? 0 : values_.pattern_stored;
  outline_.first = -1;
  outline_.closed = 0;
  outline_.sides = 0;
  end_after_fill_ = KeepSelectionOn() ? 1 : 0;
  step_ = end_after_fill_ ? 3 : 2;
  // The fill walks the selected records from the head of the array; gaps
  // left by earlier edits go first so that the outline's indexes hold.
  if (HasSelection()) doc_->Compact();
}

void CHatch::ClearSteps() {
  step_ = 0;
  outline_.sides = 0;
}

// ----- Start, dialog, end

int CHatch::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!StartWithSettings(*this, view, document, mode, kSection, Settings())) return 0;
  view_ = view;
  doc_ = document;
  step_ = 0;
  menu_from_start_ = 0;
  outline_.last = outline_.start = {};
  pick_ = HatchPick::kNone;
  list_open_ = false;
  if (!no_dialog()) {
    RequestOptionDialog();
    return 0;
  }
  ResetSteps();
  if (values_.free_mode) {
    step_ = 0;
    BeginStep();
  } else if (HasSelection()) {
    GoOnWithSelection();
  } else {
    RequestSelection();
  }
  return 0;
}

int CHatch::End() {
  ReleaseSelection();
  if (values_.free_mode) RemoveBoundary();
  pick_ = HatchPick::kNone;
  list_open_ = false;
  return command::CCommand::End();
}

int CHatch::ShowOptionDialog() {
  if (list_open_) {
    commands::layer::CAttribListDlg& list = *list_;
    list.list.chosen_row = -1;
    list.list.row_count = commands::layer::kAttributeSetCount;
    if (AppSettings* app_settings = TheAppSettings())
      std::copy(app_settings->AttribSets.begin(), app_settings->AttribSets.end(),
                list.list.table.begin());
    if (doc_) list.list.colors = commands::layer::AttributeBoxTables::FromDocument(*doc_).colors;
    list.list.Rebuild();
    ShowCommandDialog(*this, list);
    return 0;
  }
  CHatchDlg& d = *dialog_;
  d.values = values_;
  d.pick = HatchPick::kNone;
  d.doc = doc_;
  ShowCommandDialog(*this, d);
  return 0;
}

bool CHatch::CheckValues() {
  const HatchOptions& o = values_.fill;
  int message = 0;
  if (o.figure >= 1 && o.figure <= 2 && !(o.pitch_x > 0)) message = kMessagePositive;
  else if (o.figure < 3 && !(o.pitch_y > 0)) message = kMessagePositive;
  else if (values_.pattern_stored && o.figure < 3 && (o.pattern_drawn < 1 || o.pattern_skipped < 1))
    message = kMessagePositive;
  else if (o.group_on && (o.group < 0 || o.group > kMaxGroup)) message = kMessageGroup;
  if (message == 0) return true;
  platform::ShowMessage(message, platform::kMbOk);
  return false;
}

int CHatch::OptionDialogClosed(int result) {
  if (list_open_) {
    list_open_ = false;
    const commands::layer::AttributeSetRecord* row = result == 1 ? list_->ChosenRecord() : nullptr;
    if (row) {
      HatchOptions& o = values_.fill;
      const bool first = pick_ == HatchPick::kSet1List;
      (first ? o.layer1 : o.layer2) = static_cast<std::uint16_t>(row->layer);
      (first ? o.color1 : o.color2) = static_cast<std::uint16_t>(row->color);
      (first ? o.ltype1 : o.ltype2) = static_cast<std::uint16_t>(row->line_type);
    }
    pick_ = HatchPick::kNone;
    RequestOptionDialog();
    return 0;
  }
  if (!DialogConfirmed(*this, result)) return 0;
  values_ = dialog_->values;
  pick_ = dialog_->pick;
  dialog_->pick = HatchPick::kNone;
  ResetSteps();
  if (pick_ == HatchPick::kNone && !CheckValues()) {
    RequestOptionDialog();
    return 0;
  }
  SaveSettings(kSection, Settings());
  switch (pick_) {
    case HatchPick::kPitchX:
    case HatchPick::kPitchY:
      RequestMeasure(*this, Measure::kDistance);
      return 0;
    case HatchPick::kAngle:
      RequestMeasure(*this, Measure::kDirectionAngle);
      return 0;
    case HatchPick::kGroup:
    case HatchPick::kSet1Figure:
    case HatchPick::kSet2Figure:
      RequestMeasure(*this, Measure::kFigure);
      return 0;
    case HatchPick::kSet1List:
    case HatchPick::kSet2List:
      list_open_ = true;
      RequestOptionDialog();
      return 0;
    case HatchPick::kNone:
      break;
  }
  if (values_.free_mode) {
    step_ = 0;
    BeginStep();
  } else if (!HasSelection()) {
    RequestSelection();
  } else {
    GoOnWithSelection();
  }
  return 0;
}

void CHatch::OnInputDone(int result, command::CommandView* view) {
  HatchOptions& o = values_.fill;
  const document::COrvaneDoc* doc = view && view->Document() ? view->Document() : doc_;
  double value = 0;
  switch (pick_) {
    case HatchPick::kPitchX:
    case HatchPick::kPitchY:
      if (TakeMeasurement(result, Measure::kDistance, doc, &value)) {
        // A plotted size: the drawing distance on paper.
        if (o.plot && doc) value = value * UnitRatio(doc) * doc->page_settings().drawing_scale;
        (pick_ == HatchPick::kPitchX ? o.pitch_x : o.pitch_y) = value;
      }
      break;
    case HatchPick::kAngle:
      TakeMeasuredAngle(result, view, doc, &o.rotate, &o.rotate_on);
      break;
    case HatchPick::kGroup:
      if (!TakePickedGroup(*this, result, view, &o.group, &o.group_on)) return;
      break;
    case HatchPick::kSet1Figure:
    case HatchPick::kSet2Figure:
      if (result == 1) {
        document::COrvaneDoc* d = view ? view->Document() : nullptr;
        const command::Point2i at = view ? view->CursorPosition() : command::Point2i{};
        const int picked = d ? view->PickEntityAt(at.x, at.y) : -1;
        if (picked < 0 || picked >= d->used_count()) {
          platform::ErrorBeep();
          RequestMeasure(*this, Measure::kFigure);
          return;
        }
        const PrimitiveRecord* r = d->RecordAt(picked);
        const bool first = pick_ == HatchPick::kSet1Figure;
        (first ? o.layer1 : o.layer2) = r->layer();
        (first ? o.color1 : o.color2) = r->color();
        (first ? o.ltype1 : o.ltype2) = r->ltype();
      }
      break;
    default:
      break;
  }
  pick_ = HatchPick::kNone;
  RequestOptionDialog();
}

// ----- Selection mode

void CHatch::GoOnWithSelection() {
  if (values_.fill.base_point_on) {
    BeginStep();
    return;
  }
  Fill(0, 0);
  ReleaseSelection();
  if (end_after_fill_)
    End();
  else
    RequestSelection();
}

int CHatch::OnSelectionDone(int result, command::CommandView* view) {
  AnswerSelection(*this, result, view, &view_, &doc_, [this] { GoOnWithSelection(); });
  return 0;
}

bool CHatch::Fill(int first, int count) {
  if (!doc_) return false;
  std::string message;
  const int group_before = values_.fill.group;
  const HatchResult result = FillHatch(*doc_, view_, first, count, values_.fill, &message);
  if (values_.fill.group != group_before) {
    const SettingBinding group[] = {{"GroupNo", &values_.fill.group, 1}};
    SaveSettings(kSection, group);
  }
  if (view_) view_->InvalidateView();
  if (result == HatchResult::kDone) return true;
  if (result == HatchResult::kFull)
    ShowPrompt(message);  // the fill has sounded the error beep
  else
    platform::ErrorBeep();
  return false;
}

// ----- Steps

void CHatch::BeginStep() {
  StepRow row;
  if (outline_.StepRowOf(step_, {kPromptAreaStart, kPromptNextPoint, kPromptBasePoint}, view_, &row))
    PostStep(*this, &request_, row, doc_);
}

bool CHatch::AddSide(Point2d a, Point2d b) { return AddBoundarySide(doc_, a, b); }

bool CHatch::AddBoundarySide(document::COrvaneDoc* doc, Point2d a, Point2d b) {
  if (!doc) return false;
  PrimitiveRecord side = CurrentLineRecord(doc, a, b, 0);
  // The sides are scaffolding: stored outside undo, removed before the
  // command lets go of them.
  const int index = doc->AddPrimitive(1, &side);
  if (index < 0) return false;
  doc->DrawPrimitive(index, 1);
  return true;
}

void CHatch::RemoveBoundarySides(document::COrvaneDoc* doc, int first, int count) {
  if (!doc || first < 0 || count <= 0) return;
  EraseBoundarySides(doc, first, count, false);
  // Only the outline's own records are cut, and only when nothing was
  // stored behind them; otherwise they stay freed in place.
  if (doc->used_count() == first + count) {
    doc->records()[first] = geometry::EndMarkerRecord();
    doc->set_used_count(first);
  }
}

void CHatch::EraseBoundarySides(document::COrvaneDoc* doc, int first, int count,
                                bool delete_with_undo) {
  if (!doc || first < 0) return;
  const int end = std::min(first + count, doc->used_count());
  for (int i = first; i < end;) {
    PrimitiveRecord* r = doc->records() + i;
    const int type = r->type();
    const int n = type == geometry::OBJ_LINE ? 1
                  : (type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ARC) ? 2
                                                                                 : 0;
    if (n == 0) {
      ++i;
      continue;
    }
    doc->DrawPrimitive(i, 0);
    if (delete_with_undo) {
      doc->DeletePrimitive(i, 1);
    } else {
      for (int k = 0; k < n && i + k < end; ++k) doc->records()[i + k].set_type(geometry::OBJ_FREE);
    }
    i += n;
  }
}

void CHatch::RemoveBoundary() {
  outline_.RemoveAll(doc_);
  ClearSteps();
}

void CHatch::StepBack() { outline_.StepBack(doc_, view_); }

void CHatch::OnPoint(command::CommandView* view) {
  if (!view && menu_choice >= 0) {
    const int choice = menu_choice;
    menu_choice = -1;
    OnMenuChoice(choice);
    return;
  }
  const Point2d point{request_.world.x, request_.world.y};
  if (!values_.free_mode) {
    if (Cancels(request_)) {
      ReleaseSelection();
      DialogOrEnd(*this);
      return;
    }
    if (view && request_.button == 1 && step_ == 2) {
      if (view->Document() != doc_) {
        BeginStep();
        return;
      }
      values_.fill.base_x = point.x;
      values_.fill.base_y = point.y;
      Fill(0, 0);
      ReleaseSelection();
      RequestSelection();
      return;
    }
    if (view && request_.button == 1 && step_ == 3 && view->Document()) {
      view_ = view;
      doc_ = view->Document();
      values_.fill.base_x = point.x;
      values_.fill.base_y = point.y;
      Fill(0, 0);
      ReleaseSelection();
      End();
      return;
    }
    BeginStep();
    return;
  }

  if (Cancels(request_)) {
    if (step_ == 0) {
      if (outline_.closed > 0) {
        menu_from_start_ = 1;
        ListMenu(platform::MessageText(kStartMenu))
            .Show(*this, view ? view->ClientToScreen(request_.cursor) : command::Point2i{});
        BeginStep();
      } else if (no_dialog()) {
        End();
      } else {
        RequestOptionDialog();
      }
    } else if (step_ == 1) {
      menu_from_start_ = 0;
      ListMenu(platform::MessageText(kOutlineMenu))
          .Show(*this, view ? view->ClientToScreen(request_.cursor) : command::Point2i{});
      BeginStep();
    } else {
      // Back from the base point to the outlines as they were.
      outline_.closed = outline_.sides;
      outline_.sides = 0;
      step_ = 0;
      BeginStep();
    }
    return;
  }
  if (!view || request_.button != 1) {
    BeginStep();
    return;
  }
  if (!view->Document() ||
      outline_.TakeCornerClick(view, &view_, &doc_, &step_, point) != CornerClick::kOtherStep) {
    // A side the full drawing cannot take: the step is asked again.
    BeginStep();
    return;
  }
  if (step_ == 2) {
    values_.fill.base_x = point.x;
    values_.fill.base_y = point.y;
    Fill(outline_.first, outline_.sides);
    ReleaseSelection();
    EraseBoundarySides(doc_, outline_.first, outline_.sides, false);
    outline_.first = -1;
    outline_.closed = 0;
    ClearSteps();
    BeginStep();
  }
}

void CHatch::OnMenuChoice(int choice) {
  if (menu_from_start_) {
    menu_from_start_ = 0;
    if (choice == kMenuStartOverFromStart) {
      RemoveBoundary();
    } else if (choice == kMenuFinish && outline_.closed > 0 && outline_.sides == 0) {
      outline_.sides = outline_.closed;
      outline_.closed = 0;
      if (values_.fill.base_point_on) {
        step_ = 2;
      } else {
        Fill(outline_.first, outline_.sides);
        EraseBoundarySides(doc_, outline_.first, outline_.sides, false);
        ClearSteps();
        outline_.first = -1;
        outline_.closed = 0;
      }
    }
    BeginStep();
    return;
  }
  switch (choice) {
    case kMenuStepBack:
      if (outline_.sides > 0)
        StepBack();
      else
        ClearSteps();
      break;
    case kMenuStartOver:
      RemoveBoundary();
      break;
    case kMenuClose:
      if (outline_.sides < 2) break;
      if (outline_.last.x != outline_.start.x || outline_.last.y != outline_.start.y) {
        if (!AddSide(outline_.last, outline_.start)) {
          // The open outline goes: its sides must not bound a later fill.
          platform::ErrorBeep();
          outline_.RemoveOpen(doc_);
          ClearSteps();
          break;
        }
        ++outline_.sides;
      }
      outline_.closed += outline_.sides;
      ClearSteps();
      break;
    default:
      break;
  }
  BeginStep();
}

// ----- Undo and redo while a run holds a selection or an outline

int CHatch::OnUndo(int) {
  if (!values_.free_mode) {
    if (!HasSelection()) return 0;
    platform::ErrorBeep();
    return 1;
  }
  if (step_ == 0) {
    if (outline_.closed == 0) return 0;
    RemoveBoundary();
    BeginStep();
    return 1;
  }
  if (step_ == 1) {
    if (outline_.sides > 0) {
      StepBack();
      if (outline_.sides == 0) {
        PostStep(*this, &request_, outline_.RangeEndRow(kPromptRangeEnd), doc_);
      } else {
        BeginStep();
      }
    } else {
      RemoveBoundary();
      BeginStep();
    }
    return 1;
  }
  platform::ErrorBeep();
  return 1;
}

int CHatch::OnRedo(int) {
  if (values_.free_mode) {
    if (step_ == 0 && outline_.closed == 0) return 0;
  } else if (!HasSelection()) {
    return 0;
  }
  platform::ErrorBeep();
  return 1;
}

}  // namespace commands::draw
