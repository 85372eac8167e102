/*
 * Runs the pattern hatch as a loop of dialog, boundary, optional base point and fill. Start loads
 * the stored values and goes straight on or asks for the dialog; after OptionDialogClosed a value
 * is measured, a selection requested or corner entry begun. In selection mode GoOnWithSelection
 * leads to FillAndGoOn; in free mode OnFreePoint and OnMenuChoice build outline_ and lead to
 * FillArea. Both ways end in Fill, which works on doc_, pattern_ and values_. step_ tells which
 * point is awaited and pick_ which dialog value is being measured, so they are set before the next
 * request goes out.
 */
#include "commands/draw/custom_hatch_command.h"

#include <algorithm>
#include <cctype>

#include "command/command_app.h"
#include "command/command_view.h"
#include "commands/draw/hatch_command.h"
#include "commands/draw/option_dialog.h"
#include "geometry/angles.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_documents.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::draw {

namespace {

using command::Point2d;

constexpr int kEscape = 27;
// The path is read and written apart from Settings(), whose entries bind numbers only.
constexpr const char* kFileNameKey = "FileName";

bool Cancels(const command::InputRequest& r) { return r.button == 2 || r.key == kEscape; }

}  // namespace

CCusHatch::CCusHatch() : dialog_(std::make_unique<CCusHatchDlg>()) {}
CCusHatch::~CCusHatch() = default;

// One table serves the loading in Start and the saving in OptionDialogClosed, so a key cannot be
// read under one name and written under another. An entry holds the key, the address of the member
// and the default. Changing a key leaves the value stored under the old one unread.
std::vector<SettingBinding> CCusHatch::Settings() {
  CustomHatchOptions& o = values_;
  return {{"RotateChk", &o.rotate_on, 0},     {"PlotChk", &o.plot, 0},
          {"BasePointChk", &o.base_point_on, 0}, {"GroupChk", &o.group_on, 0},
          {"ActiveChk", &o.active_on, 0},     {"FreeMode", &free_mode_, 0},
          {"GroupCont", &o.group_advance, 0}, {"GroupNo", &o.group, 1},
          {"Group", &filter_[4], 0},          {"GroupInc", &step_group_, 1},
          {"Rotate", &o.rotate, 0.0},         {"Color", &filter_[1], 0},
          {"Height", &filter_[5], 0},         {"Width", &filter_[3], 0},
          {"Thickness", &filter_[6], 0},      {"Layer", &filter_[0], 0},
          {"LType", &filter_[2], 0},          {"Err", &o.err, 0.004},
          {"LeftChk", &o.left_on, 0},         {"RightChk", &o.right_on, 0},
          {"UnderChk", &o.under_on, 0},       {"UpperChk", &o.upper_on, 0},
          {"SizeYChk", &o.size_y_on, 0},      {"SizeXChk", &o.size_x_on, 0},
          {"OrginChk", &o.origin_on, 0},      {"Left", &o.left, 10.0},
          {"Right", &o.right, 10.0},          {"Under", &o.under, 10.0},
          {"Upper", &o.upper, 10.0},          {"SizeX", &o.size_x, 100.0},
          {"SizeY", &o.size_y, 100.0},        {"LeftInc", &step_left_, 1.0},
          {"RightInc", &step_right_, 1.0},    {"UnderInc", &step_under_, 1.0},
          {"UpperInc", &step_upper_, 1.0},    {"RotateInc", &step_rotate_, 1.0},
          {"SizeYInc", &step_size_y_, 1.0},   {"SizeXInc", &step_size_x_, 1.0}};
}

bool CCusHatch::HasSelection() const { return doc_ && doc_->CountSelected() > 0; }

void CCusHatch::ReleaseSelection() { draw::ReleaseSelection(doc_); }

// Readies a run for its boundary. With KeepSelectionOn the command ends after one fill; otherwise
// FillAndGoOn asks for the next selection. Free mode puts step_ back to 0 after this call, since
// corner entry starts there.
void CCusHatch::ResetSteps() {
  outline_.first = -1;
  outline_.sides = 0;
  end_after_fill_ = KeepSelectionOn() ? 1 : 0;
  step_ = end_after_fill_ ? 3 : 2;
}

void CCusHatch::ClearSteps() {
  step_ = 0;
  outline_.sides = 0;
}

// Loads file_name_ into pattern_; an empty name counts as a failure without a load. On failure the
// name and the records are emptied, so no earlier pattern can slip into a fill, and the callers
// bring up the dialog.
bool CCusHatch::ReadPattern() {
  // The path is kept whole, however long.
  if (!file_name_.empty() && LoadHatchPatternFile(file_name_, &pattern_)) return true;
  file_name_.clear();
  pattern_.records.clear();
  platform::ShowMessage(kMessageNoPattern, platform::kMbOk);
  return false;
}

int CCusHatch::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!StartWithSettings(*this, view, document, mode, kSection, Settings())) return 0;
  if (command::CommandApp* app = command::TheCommandApp())
    file_name_ = app->CommandProfile().GetString(kSection, kFileNameKey, file_name_);
  view_ = view;
  doc_ = document;
  step_ = 0;
  // End has already removed the sides of a free-mode area, so the outline is only forgotten here.
  outline_.first = -1;
  outline_.sides = 0;
  outline_.last = outline_.start = {};
  pick_ = CusHatchPick::kNone;
  // Even with the dialog switched off the stored pattern must read. If it does not, ReadPattern
  // has told the user and the dialog opens after all.
  if (no_dialog() && ReadPattern()) {
    ResetSteps();
    if (free_mode_) {
      step_ = 0;
      BeginStep();
    } else {
      GoOnWithSelection();
    }
    return 0;
  }
  RequestOptionDialog();
  return 0;
}

int CCusHatch::End() {
  // The clean-up works on doc_ and outline_, so it comes before the base class ends the command.
  ReleaseSelection();
  // An area under way goes with the command.
  if (free_mode_) RemoveBoundary();
  pick_ = CusHatchPick::kNone;
  return command::CCommand::End();
}

int CCusHatch::ShowOptionDialog() {
  CCusHatchDlg& d = *dialog_;
  d.values = values_;
  d.file_name = file_name_;
  d.doc = doc_;
  d.free_mode = free_mode_;
  d.pick = CusHatchPick::kNone;
  // The order left, right, under, upper, rotate, width, height is shared with OptionDialogClosed
  // and with OnInitDialog and OnOK of the dialog. Changing it in one place would swap increments
  // between fields.
  d.steps = {step_left_, step_right_, step_under_, step_upper_, step_rotate_, step_size_x_,
             step_size_y_};
  d.group_step = step_group_;
  ShowCommandDialog(*this, d);
  return 0;
}

// Checks only the rows that are switched on, so a bad number behind an unticked box does not hold
// the user up. The tests read !(x >= 0) and !(x > 0) so that a NaN, which fails both comparisons,
// is refused too. A spacing may be 0, a size may not.
bool CCusHatch::CheckValues() {
  const CustomHatchOptions& o = values_;
  int message = 0;
  if (o.group_on && (o.group < 0 || o.group > kMaxGroup)) message = kMessageGroup;
  else if ((o.left_on && !(o.left >= 0)) || (o.right_on && !(o.right >= 0)) ||
           (o.upper_on && !(o.upper >= 0)) || (o.under_on && !(o.under >= 0)))
    message = kMessageNotNegative;
  else if ((o.size_x_on && !(o.size_x > 0)) || (o.size_y_on && !(o.size_y > 0)))
    message = kMessagePositive;
  if (message == 0) return true;
  platform::ShowMessage(message, platform::kMbOk);
  return false;
}

int CCusHatch::OptionDialogClosed(int result) {
  if (!DialogConfirmed(*this, result)) return 0;
  if (dialog_->doc) doc_ = dialog_->doc;
  file_name_ = dialog_->file_name;
  // The pattern is tried before the other answers are taken over. If it does not read, values_
  // still holds the former values, and the reopened dialog shows those.
  if (!ReadPattern()) {
    RequestOptionDialog();
    return 0;
  }
  values_ = dialog_->values;
  free_mode_ = dialog_->free_mode;
  const auto& st = dialog_->steps;
  step_left_ = st[0], step_right_ = st[1], step_under_ = st[2], step_upper_ = st[3];
  step_rotate_ = st[4], step_size_x_ = st[5], step_size_y_ = st[6];
  step_group_ = dialog_->group_step;
  pick_ = dialog_->pick;
  dialog_->pick = CusHatchPick::kNone;
  // A value to measure skips the checks, except the upper spacing's.
  const bool measuring = pick_ != CusHatchPick::kNone && pick_ != CusHatchPick::kUpper;
  // values_ holds the new numbers by now, so after a refusal the dialog reopens with them for
  // correction. Nothing of this answer has been saved yet.
  if (!measuring && !CheckValues()) {
    pick_ = CusHatchPick::kNone;
    RequestOptionDialog();
    return 0;
  }
  SaveSettings(kSection, Settings());
  if (command::CommandApp* app = command::TheCommandApp())
    app->CommandProfile().WriteString(kSection, kFileNameKey, file_name_);
  ResetSteps();
  // pick_ stays set while the measurement runs, because OnInputDone needs it to find the value to
  // fill in. The boundary is asked for only when nothing is to be measured.
  switch (pick_) {
    case CusHatchPick::kNone:
      break;
    case CusHatchPick::kAngle:
      RequestMeasure(*this, Measure::kDirectionAngle);
      return 0;
    case CusHatchPick::kGroup:
      RequestMeasure(*this, Measure::kFigure);
      return 0;
    default:
      RequestMeasure(*this, Measure::kDistance);
      return 0;
  }
  if (free_mode_) {
    step_ = 0;
    BeginStep();
  } else if (!HasSelection()) {
    RequestSelection();
  } else {
    GoOnWithSelection();
  }
  return 0;
}

void CCusHatch::OnInputDone(int result, command::CommandView* view) {
  CustomHatchOptions& o = values_;
  // The measurement may come from another view, so that view's document supplies units and scale,
  // with doc_ as the fallback.
  const document::COrvaneDoc* doc = view && view->Document() ? view->Document() : doc_;
  double value = 0;
  switch (pick_) {
    case CusHatchPick::kAngle:
      TakeMeasuredAngle(result, view, doc, &o.rotate, &o.rotate_on);
      break;
    case CusHatchPick::kGroup:
      // A false answer leaves pick_ set and the dialog closed, so a later call can still deliver
      // the group.
      if (!TakePickedGroup(*this, result, view, &o.group, &o.group_on)) return;
      break;
    case CusHatchPick::kNone:
      break;
    default:
      // With plot on, a measured 500 at a unit ratio of 1 and a drawing scale of 0.01 is stored as
      // 5.
      if (TakeMeasurement(result, Measure::kDistance, doc, &value)) {
        // A plotted size: the drawing distance on paper.
        if (o.plot && doc) value = value * UnitRatio(doc) * doc->page_settings().drawing_scale;
        // The slot below indexes this table, so both must keep the same order: kHeight gives slot
        // 4 and size_y, and the remaining case, kWidth, gives slot 5 and size_x. The second
        // pointer is the check of the row.
        const std::pair<double*, int*> targets[] = {
            {&o.left, &o.left_on},   {&o.right, &o.right_on},   {&o.upper, &o.upper_on},
            {&o.under, &o.under_on}, {&o.size_y, &o.size_y_on}, {&o.size_x, &o.size_x_on}};
        const int slot = pick_ == CusHatchPick::kLeft    ? 0
                         : pick_ == CusHatchPick::kRight ? 1
                         : pick_ == CusHatchPick::kUpper ? 2
                         : pick_ == CusHatchPick::kUnder ? 3
                         : pick_ == CusHatchPick::kHeight ? 4
                                                          : 5;
        PutMeasuredValue(value, targets[slot].first, targets[slot].second);
      }
      break;
  }
  pick_ = CusHatchPick::kNone;
  RequestOptionDialog();
}

// Without a selection one is requested, and OnSelectionDone leads back here. If a base point is
// wanted, the fill waits for the click that OnPoint receives.
void CCusHatch::GoOnWithSelection() {
  if (!HasSelection()) {
    RequestSelection();
    return;
  }
  if (values_.base_point_on) {
    BeginStep();
    return;
  }
  FillAndGoOn();
}

void CCusHatch::FillAndGoOn() {
  // The result is not looked at: Fill has reported a failure itself, and the selection is released
  // and the command goes on or ends as after a success.
  Fill();
  ReleaseSelection();
  if (end_after_fill_)
    End();
  else
    RequestSelection();
}

bool CCusHatch::Fill(int first, int count) {
  if (!doc_) return false;
  // The fill may change the group number in values_. Then only this key is saved, so a change from
  // 5 to 6 is stored without rewriting the other settings.
  const int group_before = values_.group;
  const CustomHatchResult result = FillCustomHatch(*doc_, view_, first, count, pattern_, values_);
  if (values_.group != group_before) {
    const SettingBinding group[] = {{"GroupNo", &values_.group, 1}};
    SaveSettings(kSection, group);
  }
  if (view_) view_->InvalidateView();
  switch (result) {
    case CustomHatchResult::kDone:
      return true;
    case CustomHatchResult::kArcInRegion:
      platform::ShowMessage(kCustomHatchArcMessage, platform::kMbOk);
      return false;
    case CustomHatchResult::kFull:
      ShowPrompt(platform::MessageText(kMessageFull));  // the fill has sounded the beep
      return false;
    default:
      platform::ErrorBeep();
      return false;
  }
}

int CCusHatch::OnSelectionDone(int result, command::CommandView* view) {
  AnswerSelection(*this, result, view, &view_, &doc_, [this] { GoOnWithSelection(); });
  return 0;
}

// The prompts stand in the order of step_: 0 is the first corner, 1 the next corner, 2 the base
// point. If outline_ has no row for the step, nothing is posted.
void CCusHatch::BeginStep() {
  StepRow row;
  if (outline_.StepRowOf(step_, {kPromptAreaStart, kPromptNextPoint, kPromptBasePoint}, view_, &row))
    PostStep(*this, &request_, row, doc_);
}

// ----- Free mode

bool CCusHatch::AddSide(Point2d a, Point2d b) { return CHatch::AddBoundarySide(doc_, a, b); }

void CCusHatch::RemoveBoundary() {
  outline_.RemoveAll(doc_);
  ClearSteps();
}

void CCusHatch::StepBack() { outline_.StepBack(doc_, view_); }

void CCusHatch::FillArea() {
  // Has to come first, as it reads the side records that RemoveBoundary takes away and the range
  // that it resets. OnMenuChoice lets an area through only with two or more sides, because a count
  // of 0 would mean the selection.
  Fill(outline_.first, outline_.sides);
  ReleaseSelection();
  // The sides go; the fill stored behind them stays, so they are freed
  // in place unless nothing follows them.
  RemoveBoundary();
}

void CCusHatch::OnMenuChoice(int choice) {
  switch (choice) {
    case kMenuStepBack:
      // With only a start point there is no side to take back, so the start is dropped and step_
      // returns to 0.
      if (outline_.sides > 0)
        StepBack();
      else
        ClearSteps();
      break;
    case kMenuStartOver:
      RemoveBoundary();
      break;
    case kMenuFinish:
      // Two drawn sides are enough, since the closing side makes the third. At step 2 the outline
      // is already closed and waits for its base point, so another finish is ignored.
      if (outline_.sides < 2 || step_ == 2) break;
      // Corners (0,0), (4,0) and (4,3) give two sides ending at (4,3), so a side back to (0,0) is
      // added and the count becomes 3. The comparison is exact: only a last corner equal to the
      // start saves the extra side.
      if (outline_.last.x != outline_.start.x || outline_.last.y != outline_.start.y) {
        if (!AddSide(outline_.last, outline_.start)) {
          // The open area goes: its sides must not bound a later fill.
          platform::ErrorBeep();
          ShowPrompt(platform::MessageText(kMessageFull));
          RemoveBoundary();
          break;
        }
        // AddSide stores the line without touching outline_. Uncounted, the closing side would be
        // left out of the range given to Fill.
        ++outline_.sides;
      }
      if (values_.base_point_on) {
        step_ = 2;
        break;
      }
      FillArea();
      break;
    default:
      break;
  }
  BeginStep();
}

void CCusHatch::OnFreePoint(command::CommandView* view) {
  const Point2d point{request_.world.x, request_.world.y};
  // Cancel goes one level back: before the first corner to the dialog or the end, between corners
  // to the area menu, and from the base point to the corners with the sides kept.
  if (Cancels(request_)) {
    if (step_ == 0) {
      DialogOrEnd(*this);
    } else if (step_ == 1) {
      ListMenu(platform::MessageText(kAreaMenu))
          .Show(*this, view ? view->ClientToScreen(request_.cursor) : command::Point2i{});
      BeginStep();
    } else {
      // Back from the base point to the corners; the base point is not taken.
      step_ = 1;
      BeginStep();
    }
    return;
  }
  if (!view || request_.button != 1 || !view->Document()) {
    BeginStep();
    return;
  }
  // view_, doc_ and step_ go in by address, so the corner click can settle the drawing and the
  // next step. kOtherStep means that it was not a corner, which leaves the base point below.
  const CornerClick click = outline_.TakeCornerClick(view, &view_, &doc_, &step_, point);
  if (click != CornerClick::kOtherStep) {
    // A full drawing is said, and the corner is asked again.
    if (click == CornerClick::kFull) ShowPrompt(platform::MessageText(kMessageFull));
    BeginStep();
    return;
  }
  if (step_ == 2) {
    values_.base_x = point.x;
    values_.base_y = point.y;
    // This puts step_ back to 0, so the BeginStep after it asks for the first corner of the next
    // area.
    FillArea();
    BeginStep();
  }
}

// ----- Selection mode

void CCusHatch::OnPoint(command::CommandView* view) {
  // A choice from the area menu comes in as a call without a view. It is taken out of menu_choice
  // before it is handled, so a later call cannot carry it out again.
  if (!view && menu_choice >= 0) {
    const int choice = menu_choice;
    menu_choice = -1;
    if (free_mode_) OnMenuChoice(choice);
    return;
  }
  if (free_mode_) {
    OnFreePoint(view);
    return;
  }
  if (Cancels(request_)) {
    ReleaseSelection();
    DialogOrEnd(*this);
    return;
  }
  if (!view || request_.button != 1 || !view->Document()) {
    BeginStep();
    return;
  }
  // At this step the base point must lie in the drawing that holds the selection; a click in
  // another one is asked again.
  if (step_ == 2 && view->Document() != doc_) {
    BeginStep();
    return;
  }
  view_ = view;
  doc_ = view->Document();
  values_.base_x = request_.world.x;
  values_.base_y = request_.world.y;
  FillAndGoOn();
}

// While a selection or an area is held the drawing's undo and redo would
// change what it points at: they are refused, or in corner entry they take
// the last side back.
int CCusHatch::OnUndo(int) {
  // A return of 1 means the command has dealt with the undo, 0 leaves it to the drawing. In
  // selection mode there is nothing to step back through, so a held selection only refuses it.
  if (!free_mode_) {
    if (!HasSelection()) return 0;
    platform::ErrorBeep();
    return 1;
  }
  if (step_ == 0) return 0;
  if (step_ != 1) {
    platform::ErrorBeep();
    return 1;
  }
  // Only the start point exists: it is dropped and the area begins anew.
  if (outline_.sides == 0) {
    RemoveBoundary();
    BeginStep();
    return 1;
  }
  StepBack();
  if (outline_.sides > 0) {
    BeginStep();
    return 1;
  }
  // No side left: the first side is asked again, unsnapped.
  PostStep(*this, &request_, outline_.RangeEndRow(kPromptRangeEnd), doc_);
  return 1;
}

int CCusHatch::OnRedo(int) {
  // Sides taken back are not kept, so redo has no corner-entry case as OnUndo does. It is refused
  // from the first corner on, or while a selection is held.
  if (free_mode_ ? step_ == 0 : !HasSelection()) return 0;
  platform::ErrorBeep();
  return 1;
}

}  // namespace commands::draw
