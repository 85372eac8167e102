/*
 * Carries out the layer commands on the active drawing. The pick commands share one loop:
 * BeginStep asks for a point, OnPoint sorts the answer into typed list, Escape, right button or
 * pick, and passes it to the virtual methods of the running command. The dialog commands request
 * their dialog in Start, fill it in ShowOptionDialog and act in OptionDialogClosed. All of them
 * end in calls on the document that show, hide or lock layers.
 */
#include "commands/layer/layer_commands.h"

#include "command/command_view.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace commands::layer {
namespace {

using document::COrvaneDoc;

// The same mode numbers serve for locks, where 0 unlocks and -1 inverts the lock.
constexpr int kModeHide = 0, kModeShow = 1, kModeInvert = -1;

}  // namespace

const ui::DialogTemplate& LayerKeyTemplate() {
  using ui::ControlDecl;
  using ui::ControlKind;
  static const ui::DialogTemplate t{
      kLayerKeyTemplate,
      "ﾚｲﾔ指定",
      {
          ControlDecl{ControlKind::Edit, kLayerKeyEdit, "",
                      "layer numbers and ranges separated by commas, as 1,3,5-7; Enter applies them", 0, 24},
      }};
  return t;
}

const ui::DialogTemplate& LayerUnlockTemplate() {
  using ui::ControlDecl;
  using ui::ControlKind;
  static const ui::DialogTemplate t{
      kLayerUnlockTemplate,
      "ﾚｲﾔﾛｯｸ解除",
      {
          ControlDecl{ControlKind::Radio, kUnlockAllChoice, "ﾚｲﾔﾛｯｸ解除(&U)", "unlock every layer"},
          ControlDecl{ControlKind::Radio, kInvertLocksChoice, "ﾚｲﾔﾛｯｸ反転(&R)", "invert every layer's lock"},
          ControlDecl{ControlKind::Button, 1, "OK", "", ui::kControlDefault},
          ControlDecl{ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
      }};
  return t;
}

CLayerKeyDlg::CLayerKeyDlg() : ui::CCommandDialog(LayerKeyTemplate()) {}

bool CLayerKeyDlg::ExchangeData(bool save) {
  ExchangeText(save, kLayerKeyEdit, &list);
  return true;
}

CLayerUnlockDlg::CLayerUnlockDlg() : ui::CCommandDialog(LayerUnlockTemplate()) {}

bool CLayerUnlockDlg::ExchangeData(bool save) {
  if (!save) {
    SetChecked(kUnlockAllChoice, choice == 0);
    SetChecked(kInvertLocksChoice, choice == 1);
    return true;
  }
  // With neither button set the choice is -1, which OptionDialogClosed refuses, so OK then changes
  // nothing.
  choice = Checked(kUnlockAllChoice) ? 0 : Checked(kInvertLocksChoice) ? 1 : -1;
  return true;
}

// Only a button that has just been ticked clears the other. Clearing one fails the Checked(id)
// test, so the two cannot keep setting each other off.
void CLayerUnlockDlg::OnControlChanged(int id) {
  // One choice of the two.
  if (id == kUnlockAllChoice && Checked(id)) SetChecked(kInvertLocksChoice, false);
  if (id == kInvertLocksChoice && Checked(id)) SetChecked(kUnlockAllChoice, false);
}

// --- The pick commands.

int CLayerPickCommand::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  // Without this, the right button could take back a pick made in an earlier run.
  Forget();
  BeginStep();
  return 1;
}

void CLayerPickCommand::BeginStep() {
  // The request is set up afresh for each step, and every answer that does not finish the command
  // must come back here to wait for the next one.
  InitInputRequest(&request_);
  request_.input_kind = command::kKindReferencePoint;
  request_.prompt = command::PromptText(prompt_);
  StartInput(&request_);
}

void CLayerPickCommand::OnPoint(command::CommandView* view) {
  // The view clicked in may show another drawing than the one the command started on, so its
  // document goes first.
  COrvaneDoc* doc = view && view->Document() ? view->Document() : document();
  const bool typed = request_.key == 13 && !request_.text.empty();
  // Escape and the right button pass this test untouched, so the user can end the command or take
  // back a pick from any view.
  if ((typed || (request_.button == 1 && request_.key != 27)) && !TakesAnswersFrom(doc)) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  if (typed) {
    // An accepted list ends the chance to take back the pick before it. CLayerLock answers false,
    // so there the right button still works after stray text.
    if (!doc || TypedList(*doc, platform::Utf8ToCp932(request_.text))) last_layer_ = -1;
    BeginStep();
    return;
  }
  if (request_.key == 27) {
    Finish();
    return;
  }
  if (request_.button == 2) {
    // Only one pick is remembered: after it is taken back, the next right click finishes.
    // last_doc_ is used because the click may come from a view of another drawing.
    if (last_layer_ > 0 && last_doc_) {
      TakeBack(*last_doc_, last_layer_);
      Forget();
      BeginStep();
    } else {
      Finish();
    }
    return;
  }
  if (request_.button != 1 || !view || !doc) {
    BeginStep();
    return;
  }
  const int picked = view->PickEntityAt(request_.cursor.x, request_.cursor.y);
  if (picked < 0 || picked >= doc->used_count()) {
    platform::ErrorBeep();
    Finish();
    return;
  }
  // The layer number is in the low 12 bits; a field of 0x1005 gives layer 5.
  const int layer = doc->records()[picked].layer() & 0xFFF;
  Picked(*doc, layer);
  last_doc_ = doc;
  last_layer_ = layer;
  BeginStep();
}

int CLayerOn::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  Forget();
  inverted_doc_ = nullptr;
  if (document) {
    // This must come before the first step, so that hidden layers are on screen to be picked. With
    // layer 3 hidden and 4 shown, the run shows 3 and hides 4; picking 3 hides it, and the
    // inversion in End shows both.
    document->ShowAllLayers(kModeInvert, 1);
    inverted_doc_ = document;
  }
  BeginStep();
  return 1;
}

int CLayerOn::End() {
  // However the run ends, the display the user saw before comes back, with
  // the layers hidden in the inverted display now shown.
  if (inverted_doc_) {
    COrvaneDoc* doc = inverted_doc_;
    // Cleared before the call, so a second End finds nothing to invert and cannot turn the display
    // over again.
    inverted_doc_ = nullptr;
    doc->ShowAllLayers(kModeInvert, 1);
  }
  return CLayerPickCommand::End();
}

bool CLayerOff::TypedList(COrvaneDoc& doc, const std::string& list) {
  doc.ShowLayersByList(list, kModeHide);
  doc.SetModifiedFlag();
  return true;
}

void CLayerOff::Picked(COrvaneDoc& doc, int layer) {
  doc.ShowLayer(layer, kModeHide, 1);
  doc.SetModifiedFlag();
}

void CLayerOff::TakeBack(COrvaneDoc& doc, int layer) { doc.ShowLayer(layer, kModeInvert, 1); }

void CLayerLock::Picked(COrvaneDoc& doc, int layer) {
  doc.LockLayer(layer, kModeInvert, 1);
  doc.SetModifiedFlag();
}

// Inverting twice restores the lock, so the same call undoes a pick whichever state the layer had.
void CLayerLock::TakeBack(COrvaneDoc& doc, int layer) { doc.LockLayer(layer, kModeInvert, 1); }

// --- The dialog commands.

int CLayerKeyCommand::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  // The dialog is made once and kept, so the list typed last is still there at the next showing.
  if (!dialog_) dialog_ = std::make_unique<CLayerKeyDlg>();
  RequestOptionDialog();
  return 0;
}

int CLayerKeyCommand::ShowOptionDialog() {
  dialog_->Create(nullptr);
  // Both key commands use one template, so the caption that tells them apart is set once the
  // window exists.
  dialog_->SetCaption(platform::MessageText(caption_));
  dialog_->ShowWindow(true);
  return 0;
}

int CLayerKeyCommand::OptionDialogClosed(int result) {
  COrvaneDoc* doc = document();
  // Cancelling or leaving the list empty is the way out; any other OK applies the list and asks
  // for the dialog again.
  if (result == 1 && !dialog_->list.empty() && doc) {
    doc->ShowLayersByList(platform::Utf8ToCp932(dialog_->list), show_mode_);
    doc->SetModifiedFlag();
    RequestOptionDialog();
    return 0;
  }
  End();
  return 0;
}

int CLayerUnlock::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  if (!dialog_) dialog_ = std::make_unique<CLayerUnlockDlg>();
  RequestOptionDialog();
  return 0;
}

int CLayerUnlock::ShowOptionDialog() {
  // Set before Create, so the radio buttons can start from the choice confirmed last.
  dialog_->choice = last_choice_;
  dialog_->Create(nullptr);
  dialog_->ShowWindow(true);
  return 0;
}

int CLayerUnlock::OptionDialogClosed(int result) {
  COrvaneDoc* doc = document();
  if (result == 1 && doc && dialog_->choice >= 0) {
    // Stored only on OK, so a cancelled dialog does not change what is offered next time.
    last_choice_ = dialog_->choice;
    doc->LockAllLayers(last_choice_ == 0 ? kModeHide : kModeInvert, 1);
    doc->SetModifiedFlag();
  }
  End();
  return 0;
}

}  // namespace commands::layer
