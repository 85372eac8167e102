/*
 * Runs two point-driven commands on a drawing's print settings: one sets the print rectangle, the
 * other moves the paper. The first goes through a dialog whose accepted values choose the path:
 * the last range applied at once, two picked corners, or one point that places a paper rectangle.
 * Both commands fill a request in BeginStep, take the answer in OnPoint, and then ask again or
 * end; UpdateRubberBand refreshes the outline from the same request in between. Settings and
 * redraws go through the installed drawing access, which must be in place before a command works
 * on a drawing.
 */
#include "commands/print/print_range_commands.h"

#include <cmath>
#include <string>
#include <vector>

#include "command/command_view.h"
#include "document/dialogs/drawing_settings.h"
#include "document/orvane_doc.h"
#include "document/paper.h"
#include "geometry/format_double.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace view::print {
namespace {

constexpr int kOutlineRecords = 5;  // four lines and the end marker
constexpr int kShapeRecords = 4;    // the view draws the records as the rubber band

std::string Number(double v) { return geometry::FormatDoubleString(v, geometry::kDecimalsTrim); }

// Button 2, or Escape arriving with no button.
bool StepsBack(const command::InputRequest& r) {
  return r.button == 2 || (r.button == 0 && r.key == command::kKeyEscape);
}

// The paper rules of the scale-and-paper dialog apply to what the user
// changes; what the command writes is not the user's change.
class RangeDialog : public ui::CCommandDialog {
 public:
  RangeDialog() : ui::CCommandDialog(PrintRangeTemplate()) { place_at_cursor = 0; }
  // True while controls are being written by code. It also keeps the rule's own writes, made
  // inside OnControlChanged, from starting the rule again.
  bool filling = false;

 protected:
  void OnControlChanged(int id) override {
    if (filling) return;
    filling = true;
    document::ApplyPaperControlRule(*this, id);
    filling = false;
  }
};

// r is left, bottom, right, top. The sides run round from the bottom left, each starting where the
// one before ended: 0,0,10,5 gives (0,0)-(10,0), (10,0)-(10,5), (10,5)-(0,5), (0,5)-(0,0).
void OutlineOf(document::COrvaneDoc& doc, const double r[4], RectOutline* out) {
  const double l = r[0], b = r[1], rt = r[2], t = r[3];
  const double lines[4][4] = {{l, b, rt, b}, {rt, b, rt, t}, {rt, t, l, t}, {l, t, l, b}};
  for (int i = 0; i < 4; ++i)
    doc.MakeLine(&(*out)[i], lines[i][0], lines[i][1], lines[i][2], lines[i][3], 0, 0);
  (*out)[4] = geometry::EndMarkerRecord();
}

}  // namespace

const ui::DialogTemplate& PrintRangeTemplate() {
  // Built on the first call and shared afterwards, so the returned reference stays valid between
  // calls.
  static const ui::DialogTemplate kTemplate = [] {
    using K = ui::ControlKind;
    ui::DialogTemplate t;
    t.id = CPrintRange::kDialogId;
    t.caption = "印刷範囲";
    t.controls.push_back({K::GroupBegin, -1, "指定方法"});
    t.controls.push_back({K::Radio, CPrintRange::kFree, "自由矩形"});
    t.controls.push_back({K::Radio, CPrintRange::kPaper, "用紙指定"});
    t.controls.push_back({K::Radio, CPrintRange::kSameAsLast, "前回と同じ"});
    t.controls.push_back({K::GroupEnd, -1, ""});
    t.controls.push_back({K::Label, -1, "縮尺(&Z) 1/"});
    t.controls.push_back({K::EditCombo, CPrintRange::kScale, ""});
    t.controls.push_back({K::Label, -1, "用紙(&P)"});
    t.controls.push_back({K::ComboBox, CPrintRange::kPaperList, ""});
    t.controls.push_back({K::Radio, CPrintRange::kLandscape, "横(&H)"});
    t.controls.push_back({K::Radio, CPrintRange::kPortrait, "縦(&V)"});
    t.controls.push_back({K::Label, -1, "&X:"});
    t.controls.push_back({K::Edit, CPrintRange::kWidth, ""});
    t.controls.push_back({K::Label, -1, "&Y:"});
    t.controls.push_back({K::Edit, CPrintRange::kHeight, ""});
    t.controls.push_back({K::Picture, CPrintRange::kOrigin, ""});
    t.controls.push_back({K::Button, 1, "OK"});
    t.controls.push_back({K::Button, 2, "ｷｬﾝｾﾙ"});
    return t;
  }();
  return kTemplate;
}

// ----- PRANGE

CPrintRange::CPrintRange() = default;
CPrintRange::~CPrintRange() = default;

// The stored values are read afresh on every start, while the dialog object is kept from an
// earlier one. No point is asked for yet: the first BeginStep comes from OptionDialogClosed.
int CPrintRange::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  doc_ = document;
  step_ = 0;
  values_ = ReadPrintRangeValues(platform::AppProfile());
  if (!dialog_) dialog_ = std::make_unique<RangeDialog>();
  RequestOptionDialog();
  return 0;
}

int CPrintRange::ShowOptionDialog() {
  if (doc_ == nullptr) return 0;
  const fileio::DrawingSettings* s = GetPrintDrawingAccess()->SettingsOf(*doc_);
  // Takes the values by pointer because it may adjust them: with a range in force, a stored type 2
  // opens as the free rectangle. It therefore has to run before the controls are filled from
  // values_.
  const bool same_enabled = OpenRangeDialog(&values_, s->print_range_on != 0);
  auto* d = static_cast<RangeDialog*>(dialog_.get());
  // Stays set until the last control is written; otherwise the paper rule could change sizes that
  // are still being filled in.
  d->filling = true;
  d->Create(this);
  d->SetItems(kScale, {"1", "2", "3", "5", "10", "20", "30", "50", "100", "200", "300", "500",
                       "1000", "2000", "3000", "5000"});
  // Entry 0 is the free size and the table's papers follow from 1, so the list position is the
  // paper_size value itself.
  std::vector<std::string> papers{"自由"};
  for (int i = 1; i <= document::kPaperSizeCount; ++i)
    papers.emplace_back(document::PaperSizeAt(i)->name);
  d->SetItems(kPaperList, papers);
  d->SetChecked(kFree, values_.range_type == 0);
  d->SetChecked(kPaper, values_.range_type == 1);
  d->SetChecked(kSameAsLast, values_.range_type == 2);
  d->SetEnabled(kSameAsLast, same_enabled);
  d->SetText(kScale, Number(values_.plot_scale));
  d->SetSelection(kPaperList, values_.paper_size);
  d->SetChecked(kLandscape, values_.direction == 0);
  d->SetChecked(kPortrait, values_.direction == 1);
  // The free size has no sheet to turn, so both direction buttons are off for it.
  d->SetEnabled(kLandscape, values_.paper_size != 0);
  d->SetEnabled(kPortrait, values_.paper_size != 0);
  d->SetText(kWidth, Number(values_.x_size));
  d->SetText(kHeight, Number(values_.y_size));
  // The base-point picker holds nOrigin as its position: the cell
  // column + 3 x row, row 0 at the bottom.
  d->SetPosition(kOrigin, values_.origin >= 0 && values_.origin <= 8 ? values_.origin : 0);
  d->filling = false;
  d->ShowWindow(true);
  return 0;
}

int CPrintRange::OptionDialogClosed(int result) {
  // Only result 1 accepts the dialog; any other ends the command with nothing stored or applied.
  if (result != 1 || doc_ == nullptr) {
    End();
    return 0;
  }
  // Starts from the present values so that a list without a selection, reported as a negative
  // index, keeps the earlier paper size.
  PrintRangeValues v = values_;
  v.range_type = dialog_->Checked(kPaper) ? 1 : dialog_->Checked(kSameAsLast) ? 2 : 0;
  v.plot_scale = platform::ParseDouble(dialog_->Text(kScale));
  if (dialog_->Selection(kPaperList) >= 0) v.paper_size = dialog_->Selection(kPaperList);
  v.direction = dialog_->Checked(kPortrait) ? 1 : 0;
  v.x_size = platform::ParseDouble(dialog_->Text(kWidth));
  v.y_size = platform::ParseDouble(dialog_->Text(kHeight));
  const int origin = dialog_->Control(kOrigin).position;
  v.origin = origin >= 0 && origin <= 8 ? origin : 0;
  // Kept even if refused just below, so that the reopened dialog is filled with what the user
  // entered. The profile gets usable values only.
  values_ = v;
  if (!RangeValuesUsable(v)) {
    // A scale or size that gives no rectangle: beep, and the dialog again.
    platform::ErrorBeep();
    RequestOptionDialog();
    return 0;
  }
  WritePrintRangeValues(platform::AppProfile(), v);
  // Repeating the last range needs no point, so the command ends here whether or not there was a
  // range to apply.
  if (v.range_type == 2) {
    document::COrvaneDoc& doc = *doc_;
    if (ApplyLastPrintRange(GetPrintDrawingAccess()->SettingsOf(doc)))
      GetPrintDrawingAccess()->RedrawViews(doc);
    else
      platform::ErrorBeep();
    End();
    return 0;
  }
  // Steps 0 and 1 are the two free corners; step 2 is the single point that places the paper.
  step_ = v.range_type == 1 ? 2 : 0;
  BeginStep();
  return 0;
}

void CPrintRange::BuildOutline(const double r[4]) { OutlineOf(*doc_, r, &outline_); }

void CPrintRange::BeginStep() {
  InitInputRequest(&request_);
  // Every corner and the paper's place is a snapped point, typed
  // coordinates included.
  request_.point_input = 1;
  request_.input_kind = command::kKindPoint2D;
  const int prompt = step_ == 0 ? kPromptRangeFirst : step_ == 1 ? kPromptRangeSecond
                                                                 : kPromptRangePlace;
  request_.prompt = std::string(platform::MessageText(prompt));
  if (step_ != 0) {
    // At step 1 both corners still equal the first point, so the outline starts without extent and
    // grows as UpdateRubberBand follows the cursor.
    double r[4] = {x1_, y1_, x2_, y2_};
    if (step_ == 2) PaperRangeAt(values_, request_.world.x, request_.world.y, r);
    BuildOutline(r);
    request_.shape = kShapeRecords;
    request_.anchor2d = {x1_, y1_};
    // The request points into the member outline_, so UpdateRubberBand can rewrite the records in
    // place without starting the input again.
    request_.rubber_records = outline_.data();
    request_.rubber_count = kOutlineRecords;
  }
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

// While the second corner is dragged the rectangle may be inverted; RangeFromCorners puts the
// sides in order only when the point is given. At step 2 a position that gives no rectangle leaves
// the previous outline standing.
void CPrintRange::UpdateRubberBand() {
  if (doc_ == nullptr || step_ == 0) return;
  double r[4] = {x1_, y1_, request_.world.x, request_.world.y};
  if (step_ == 2 && !PaperRangeAt(values_, request_.world.x, request_.world.y, r)) return;
  BuildOutline(r);
}

void CPrintRange::Apply(const double r[4]) {
  document::COrvaneDoc& doc = *doc_;
  ApplyPrintRange(GetPrintDrawingAccess()->SettingsOf(doc), r);
  GetPrintDrawingAccess()->RedrawViews(doc);
}

void CPrintRange::OnPoint(command::CommandView* view) {
  if (doc_ == nullptr) return;
  // From the second corner this returns to the first; from the first corner or the paper's place
  // it returns to the dialog, where cancelling ends the command.
  if (StepsBack(request_)) {
    if (step_ == 1) {
      step_ = 0;
      BeginStep();
    } else {
      RequestOptionDialog();
    }
    return;
  }
  // Any button but 1, or a window of another drawing, asks the same step again. A null view, or
  // one without a document, is let through.
  if (request_.button != 1 || (view && view->Document() && view->Document() != doc_)) {
    BeginStep();
    return;
  }
  const double x = request_.world.x, y = request_.world.y;
  double r[4];
  if (step_ == 0) {
    x1_ = x2_ = x;
    y1_ = y2_ = y;
    step_ = 1;
    BeginStep();
  } else if (step_ == 1) {
    // A second corner that leaves no width or height is refused.
    if (!RangeFromCorners(x1_, y1_, x, y, r)) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    Apply(r);
    End();
  } else {
    // A place that gives no rectangle leads back to the dialog, where scale and size can be
    // changed, instead of asking for the point again.
    if (!PaperRangeAt(values_, x, y, r)) {
      platform::ErrorBeep();
      RequestOptionDialog();
      return;
    }
    Apply(r);
    End();
  }
}

// ----- MOVEPAPER

CPaperPos::CPaperPos() = default;
CPaperPos::~CPaperPos() = default;

int CPaperPos::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  doc_ = document;
  if (document == nullptr) return 0;
  move_.Reset();
  fileio::DrawingSettings* s = GetPrintDrawingAccess()->SettingsOf(*document);
  // Must be read before the frame is switched on, since End writes this value back.
  saved_frame_shown_ = s->frame_shown;
  s->frame_shown = 1;
  active_ = true;
  GetPrintDrawingAccess()->RedrawViews(*document);
  BeginStep();
  return 0;
}

// The flag is cleared before the switch is restored, so a second End, or one after a start without
// a drawing, leaves the settings alone.
int CPaperPos::End() {
  if (active_ && doc_ != nullptr) {
    active_ = false;
    GetPrintDrawingAccess()->SettingsOf(*doc_)->frame_shown = saved_frame_shown_;
    GetPrintDrawingAccess()->RedrawViews(*doc_);
  }
  active_ = false;
  return CCommand::End();
}

void CPaperPos::BeginStep() {
  InitInputRequest(&request_);
  // move_ keeps the step and fills in the request, prompt included, so this comes after the reset
  // and before the prompt is shown.
  move_.Prepare(&request_);
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

void CPaperPos::UpdateRubberBand() { move_.Follow(request_); }

void CPaperPos::OnPoint(command::CommandView* view) {
  document::COrvaneDoc* doc = doc_;
  if (doc == nullptr) return;
  // A step back counts from any window because it carries no position; a point from another
  // drawing's window is asked for again.
  if (view && view->Document() && view->Document() != doc && !StepsBack(request_)) {
    BeginStep();
    return;
  }
  switch (move_.Answer(*doc, request_)) {
    case document::PaperMoveSteps::Outcome::kAskAgain:
      BeginStep();
      return;
    case document::PaperMoveSteps::Outcome::kLeave:
    case document::PaperMoveSteps::Outcome::kMoved:
      End();
      return;
  }
}

}  // namespace view::print
