/*
 * Places light objects in a loop: the dialog settles the light table and a light number, then
 * clicks give a position and, for kinds without bit 2, a direction. BeginStep posts the request
 * that step_ calls for, OnPoint takes the click, and AddLight stores the object and returns to
 * step 0 for the next one. The light number and kind are fixed when the dialog closes with OK, so
 * each light placed until it comes back uses the same pair.
 */
#include "render/lights/light_set.h"

#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"

namespace render::lights {

namespace {
constexpr int kInputPoint3D = 13;
// The point light's input: one point, no direction.
constexpr int kInputLightPosition = 14;
}  // namespace

CLightSet::CLightSet() : dialog_(std::make_unique<CLightPropertyDlg>()) {}

CLightSet::~CLightSet() {
  if (dialog_->window_exists()) dialog_->DestroyWindow();
}

int CLightSet::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  view_ = view;
  doc_ = document;
  if (doc_) CopyLightTableToDialog(*doc_, *dialog_);
  RequestOptionDialog();
  return 0;
}

int CLightSet::End() {
  step_ = 0;
  view_ = nullptr;
  doc_ = nullptr;
  light_number_ = light_kind_ = 0;
  return CCommand::End();
}

int CLightSet::ShowOptionDialog() {
  // The template's own caption, "ライトの設定".
  dialog_->SetCaption(dialog_->dialog_template().caption);
  commands::draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CLightSet::OptionDialogClosed(int result) {
  if (result == 2) {
    End();
    return 0;
  }
  if (result != 1) return 0;
  // A pending angle pick is served before anything is written to the document; OnInputDone hands
  // the measured result back to the dialog.
  if (dialog_->PickPending()) {
    commands::draw::RequestMeasure(*this, commands::draw::Measure::kSweepAngle);
    return 0;
  }
  if (doc_) {
    // The table is written before the kind is looked up, because the lookup reads the document and
    // not the dialog.
    WriteLightTable(*doc_, *dialog_);
    light_number_ = dialog_->currentLight;
    light_kind_ = static_cast<int>(doc_->reference_expansion().tables.LightKind(light_number_));
  }
  // Number 0, which is also what a run without a document has, leaves nothing to place and ends
  // the command.
  if (light_number_ > 0) {
    step_ = 0;
    BeginStep();
  } else {
    End();
  }
  return 0;
}

void CLightSet::OnInputDone(int result, command::CommandView* view) {
  FinishAnglePick(*this, *dialog_, result);
}

void CLightSet::BeginStep() {
  commands::draw::StepRow row;
  if (step_ == 0) {
    row.prompt = kPromptPosition;
    row.input_kind = (light_kind_ & 2) ? kInputLightPosition : kInputPoint3D;
  } else {
    row.prompt = kPromptDirection;
    row.input_kind = kInputPoint3D;
    row.shape = command::kShapeLine3D;
    row.anchor3d = position_;
  }
  commands::draw::PostStep(*this, &request_, row, doc_);
  if (step_ == 1) request_.second_anchor3d = direction_;
}

void CLightSet::OnPoint(command::CommandView* view) {
  if (commands::draw::StepsBack(request_)) {
    if (step_ == 0) {
      // Placing pauses; the dialog comes back with the table as edited.
      RequestOptionDialog();
      return;
    }
    step_ = 0;
    BeginStep();
    return;
  }
  // Any button value other than 1 is no point: the same step is asked again and the stored points
  // stay.
  if (request_.button != 1) {
    BeginStep();
    return;
  }
  const command::Point3d p = request_.world;
  if (step_ == 0) {
    position_ = p;
    if (view) {
      view_ = view;
      if (view->Document()) doc_ = view->Document();
    }
    // Kind 2 is complete after one click; kinds 1 and 4 lack this bit and go on to the direction.
    if (light_kind_ & 2) {
      direction_ = {0, 0, 0};
      AddLight();
      return;
    }
    step_ = 1;
    BeginStep();
    return;
  }
  direction_ = p;
  // A direction needs a second point apart from the first.
  if (p.x == position_.x && p.y == position_.y && p.z == position_.z) {
    BeginStep();
    return;
  }
  AddLight();
}

void CLightSet::AddLight() {
  if (doc_) {
    doc_->BeginUndoStep();
    const int index = doc_->AddLight(position_.x, position_.y, position_.z, direction_.x, direction_.y,
                                     direction_.z, static_cast<std::uint16_t>(light_number_));
    // A negative index means that no object was made, so nothing is drawn or marked as changed.
    if (index >= 0) {
      doc_->MarkPrimitiveCreated(index, 1);
      doc_->DrawPrimitive(index, 1);
      doc_->SetModifiedFlag();
    }
  }
  step_ = 0;
  BeginStep();
}

}  // namespace render::lights
