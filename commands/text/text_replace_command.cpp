/*
 * Runs the find and replace dialogue with the user as a cycle: the option dialog closes, an
 * optional pick or selection follows, one pass is made, and the dialog opens again or the command
 * ends. OptionDialogClosed decides which input is still needed, and OnInputDone and
 * OnSelectionDone carry on from there. The passes share match_, limit_, view_ and doc_, which
 * belong together and change together when the search moves to another drawing. start_view_ marks
 * where a round of the open drawings began, so that the round can stop there.
 */
#include "commands/text/text_replace_command.h"

#include <algorithm>
#include <vector>

#include "app/command_dispatch.h"
#include "command/command_app.h"
#include "command/command_frame.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "command/input_request.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "commands/text/text_records.h"
#include "commands/text/text_tally.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/user_services.h"
#include "text/text_string.h"

namespace commands::text {
namespace {

constexpr char kSection[] = "Text";
constexpr int kMsgEndReached = 44061, kMsgReplacedCount = 44062, kAskNext = 44063,
              kAskReplace = 44064, kMsgNoSearch = 44065, kMsgNoReplacement = 44066,
              kMsgEverything = 44067;
// JumpToText shows a window of the text's box times the factor; a factor of 0 or less would give
// it no width or turn it inside out.
constexpr double kMinFitFactor = 0.1;

// One list serves both reading at the start and saving at the end, so a setting added here takes
// part in both. The number is the value used by default.
std::vector<draw::SettingBinding> Bindings(CTextReplace& c) {
  return {{"FindWindowFitFactor", &c.FindWindowFitFactor, 2.0},
          {"ReplaceEntireCompare", &c.ReplaceEntireCompare, 0.0},
          {"ReplaceTarget", &c.ReplaceTarget, 0.0},
          {"ReplaceJumpView", &c.ReplaceJumpView, 1.0},
          {"ReplaceType", &c.ReplaceType, 0.0},
          {"ReplaceFinishMessage", &c.ReplaceFinishMessage, 1.0}};
}

}  // namespace

CTextReplace::CTextReplace() : dialog_(std::make_unique<CTextReplaceDlg>()) {}

CTextReplace::~CTextReplace() = default;

int CTextReplace::Start(command::CommandView* view, command::COrvaneDoc* document, int mode) {
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, Bindings(*this)))
    return End();
  FindWindowFitFactor = std::max(FindWindowFitFactor, kMinFitFactor);
  // The stored settings may hold any number, while the code compares with the enumerators 0 to 2;
  // a stored 7 becomes 2.
  ReplaceType = std::clamp(ReplaceType, 0, 2);
  ReplaceTarget = std::clamp(ReplaceTarget, 0, 2);
  view_ = start_view_ = view;
  doc_ = document;
  limit_ = doc_->used_count();
  match_ = TextMatch{};
  pick_request_ = 0;
  dialog_->Position = ui::Rect{};
  RequestOptionDialog();
  return 0;
}

// doc_ tells whether there is anything to close: when it is null, nothing is released or saved,
// which is the case when Start fails before setting it.
int CTextReplace::End() {
  if (doc_) {
    edit::ReleaseSelectionAtEnd(doc_);
    if (view_) view_->InvalidateView();
    if (command::CommandApp* app = command::TheCommandApp())
      draw::SaveSettings(*app, kSection, Bindings(*this));
  }
  doc_ = nullptr;
  view_ = start_view_ = nullptr;
  return CCommand::End();
}

int CTextReplace::ShowOptionDialog() {
  CTextReplaceDlg& d = *dialog_;
  d.SearchText = platform::Cp932ToUtf8(SearchText);
  d.ReplaceText = platform::Cp932ToUtf8(ReplaceText);
  d.EntireCompare = ReplaceEntireCompare;
  d.JumpView = ReplaceJumpView;
  d.Target = ReplaceTarget;
  d.Type = ReplaceType;
  d.FitFactor = FindWindowFitFactor;
  draw::ShowCommandDialog(*this, d);
  return 0;
}

int CTextReplace::OptionDialogClosed(int result) {
  if (result != 1) {
    End();
    return 0;
  }
  // The fields are taken over before the pick is looked at, so what the user typed is still there
  // when the dialog returns after a pick.
  const CTextReplaceDlg& d = *dialog_;
  SearchText = platform::Utf8ToCp932(d.SearchText);
  ReplaceText = platform::Utf8ToCp932(d.ReplaceText);
  ReplaceEntireCompare = d.EntireCompare;
  ReplaceJumpView = d.JumpView;
  ReplaceTarget = d.Target;
  ReplaceType = d.Type;
  FindWindowFitFactor = std::max(d.FitFactor, kMinFitFactor);
  pick_request_ = d.PickRequest;
  if (pick_request_) {
    RequestPoints(1, 0);
    return 0;
  }
  if (ReplaceType == kSearch && SearchText.empty()) {
    platform::ShowMessage(kMsgNoSearch, platform::kMbOk);
    RequestOptionDialog();
    return 0;
  }
  if (ReplaceType != kSearch && ReplaceText.empty()) {
    platform::ShowMessage(kMsgNoReplacement, platform::kMbOk);
    RequestOptionDialog();
    return 0;
  }
  // An empty search matches every text and replaces its whole string, so the user must agree
  // first.
  if (ReplaceType != kSearch && SearchText.empty() &&
      platform::ShowMessage(kMsgEverything, platform::kMbOkCancel) != platform::kIdOk) {
    RequestOptionDialog();
    return 0;
  }
  if (ReplaceTarget != kSelection || (doc_ && doc_->CountSelected() > 0)) Run();
  else RequestSelection();
  return 0;
}

// Finishes a pick begun in the dialog. A point that hits no readable text beeps and asks again
// with pick_request_ kept; any other outcome clears it and reopens the dialog, with the strings
// unchanged if the pick was given up.
void CTextReplace::OnInputDone(int result, command::CommandView* view) {
  command::CommandView* v = view ? view : view_;
  document::COrvaneDoc* doc = v ? v->Document() : doc_;
  command::CommandApp* app = command::TheCommandApp();
  if (result == 1 && pick_request_ && doc && app) {
    const command::Point3d p = app->entered_point(0);
    command::CommandPicks* picks = v ? v->Picks() : nullptr;
    const int index = picks ? picks->PickText({p.x, p.y}) : -1;
    std::string s;
    if (index < 0 || !IsText(*doc->RecordAt(index)) ||
        ::text::GetTextStringRaw(doc->RecordAt(index), doc->used_count() - index, &s) <= 0) {
      platform::ErrorBeep();
      RequestPoints(1, 0);
      return;
    }
    (pick_request_ == CTextReplaceDlg::kPickSearch ? SearchText : ReplaceText) = s;
  }
  pick_request_ = 0;
  RequestOptionDialog();
}

// Without a document from the selection no pass is run and the view and drawing stay as they were.
int CTextReplace::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* document = TakeTallySelection(*this, result, view, doc_);
  if (!document) return 0;
  if (view) view_ = start_view_ = view;
  doc_ = document;
  Run();
  return 0;
}

// Built anew for each use, so a limit_ changed by NextDrawing takes effect at the next search.
TextSearch CTextReplace::Search() const {
  TextSearch search;
  search.search = SearchText;
  search.whole = ReplaceEntireCompare != 0;
  search.selection_only = ReplaceTarget == kSelection;
  search.limit = limit_;
  return search;
}

void CTextReplace::Run() {
  if (!doc_) return;
  edit::RedrawSelection(doc_, true);
  if (ReplaceType == kReplaceAll) ReplaceAll();
  else SearchAndConfirm();
  // End() sets doc_ to null, so it is tested again after the pass before the selection is touched.
  if (!doc_) return;
  if (draw::KeepSelectionOn()) {
    End();
    return;
  }
  edit::DropSelection(doc_);
  doc_->set_selected_count(0);
  if (view_) view_->RedrawNow();
  RequestOptionDialog();
}

// Record indices mean nothing in another drawing, so the match and the limit start afresh here. On
// failure view_, doc_ and match_ keep their values.
bool CTextReplace::NextDrawing() {
  command::CommandApp* app = command::TheCommandApp();
  command::CommandFrame* frame = app ? app->Frame() : nullptr;
  command::CommandView* next = frame ? frame->ActivateNextDrawingView() : nullptr;
  if (!next || !next->Document()) return false;
  view_ = next;
  doc_ = next->Document();
  limit_ = doc_->used_count();
  match_ = TextMatch{};
  return true;
}

void CTextReplace::ShowFinished() {
  if (ReplaceFinishMessage) platform::ShowMessage(kMsgEndReached, platform::kMbOk);
  match_ = TextMatch{};
}

// match_ is not cleared at the start, so a pass that was stopped resumes after the text last
// shown. The limit is fixed for the pass, which keeps copies made by sequential replacement from
// being offered again.
void CTextReplace::SearchAndConfirm() {
  command::CommandApp* app = command::TheCommandApp();
  limit_ = doc_->used_count();
  for (;;) {
    if (match_.text_index >= 0 && match_.text_index < doc_->used_count())
      doc_->DrawPrimitiveMarks(match_.text_index, 0, document::kR2CopyPen);
    TextMatch next;
    if (FindNextText(*doc_, match_, Search(), &next) < 0) {
      if (ReplaceTarget != kAllDrawings) {
        ShowFinished();
        return;
      }
      if (!NextDrawing()) {
        match_ = TextMatch{};
        return;
      }
      // Back at the starting view, the round is complete; without this test the pass would circle
      // through the drawings for as long as nothing matched.
      if (view_ == start_view_) {
        ShowFinished();
        return;
      }
      continue;
    }
    match_ = next;
    JumpToText(match_.text_index);
    doc_->DrawPrimitiveMarks(match_.text_index, 1, document::kR2CopyPen);
    if (!app) return;
    command::InputRequest request;
    InitInputRequest(&request);
    request.input_kind = command::kKindButtonOnly;
    request.point_input = 0;
    request.document = doc_;
    request.prompt = command::PromptText(ReplaceType == kSearch ? kAskNext : kAskReplace);
    ShowPrompt(request.prompt);
    // Both are zeroed so that no answer at all can be told from a button or a key below.
    request.button = 0;
    request.key = 0;
    app->RunModalInput(&request);
    // Escape, or the loop giving way (no answer at all), stops the pass;
    // the match stays, so the next pass goes on after it.
    const bool stop = request.key == command::kKeyEscape || (request.button <= 0 && request.key == 0) ||
                      (ReplaceType == kSearch && request.button == 2);
    if (stop) return;
    // Button 2 in sequential replacement skips the text, whereas in a plain search it has already
    // stopped the pass. Each replacement opens its own undo step, so it can be undone alone.
    if (ReplaceType == kSequential && request.button == 1)
      ReplaceTextMatch(*doc_, match_, Search(), ReplaceText, true);
  }
}

void CTextReplace::ReplaceAll() {
  match_ = TextMatch{};
  int count = 0;
  // A single drawing or selection counts as complete from the outset. For all drawings the total
  // is shown only if the round comes back to its start, not if NextDrawing fails.
  bool reached_start = ReplaceTarget != kAllDrawings;
  start_view_ = view_;
  for (;;) {
    limit_ = doc_->used_count();
    // Called once per drawing, so each drawing gets its own undo step while the count runs on: 3
    // texts here and 2 in the next give 5.
    count += ReplaceAllTexts(*doc_, Search(), ReplaceText);
    if (ReplaceTarget != kAllDrawings) break;
    if (view_) view_->InvalidateView();
    if (!NextDrawing()) break;
    if (view_ == start_view_) {
      reached_start = true;
      break;
    }
  }
  match_ = TextMatch{};
  if (ReplaceFinishMessage && reached_start) {
    const std::string text =
        std::to_string(count) + std::string(platform::MessageText(kMsgReplacedCount));
    platform::UserServices().MessageBox(text, "", platform::kMbOk | platform::kMbIconExclamation);
  }
}

void CTextReplace::JumpToText(int index) {
  if (!ReplaceJumpView || !view_ || index < 0 || index >= limit_) return;
  double xs[5], ys[5];
  if (!view_->GetTextOutline(doc_->RecordAt(index), doc_->used_count() - index, xs, ys)) return;
  double x1 = std::min(xs[0], xs[2]), x2 = std::max(xs[0], xs[2]);
  double y1 = std::min(ys[0], ys[2]), y2 = std::max(ys[0], ys[2]);
  // In a turned view the extent depends on all four corners, so each is turned and the smallest
  // and largest values are kept. The huge starting values give way to the first corner.
  if (view_->DrafterOn() && view_->DrafterMode() == 0) {
    x1 = y1 = 1e300;
    x2 = y2 = -1e300;
    for (int k = 0; k < 4; ++k) {
      const command::Point3d p = view_->RotateToView({xs[k], ys[k], 0});
      x1 = std::min(x1, p.x), x2 = std::max(x2, p.x);
      y1 = std::min(y1, p.y), y2 = std::max(y2, p.y);
    }
  }
  // The growth is split between both sides. Factor 2 gives 0.5, so a box 10 wide gains 5 left and
  // right and the window is 20 wide; factor 1 shows the box itself.
  const double grow = (FindWindowFitFactor - 1) / 2;
  const double w = x2 - x1, h = y2 - y1;
  view_->SetWorldWindow(x1 - w * grow, y1 - h * grow, x2 + w * grow, y2 + h * grow, true);
  view_->RedrawNow();
}

void RegisterTextReplaceCommand() {
  RegisterCommandClass("REPLACE", [] { return std::make_unique<CTextReplace>(); });
}

}  // namespace commands::text
