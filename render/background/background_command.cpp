#include "render/background/background_command.h"

#include <cstring>

#include "commands/draw/option_dialog.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "view/navigation/navigation_target.h"

namespace render::background {

namespace {
std::uint8_t* BackgroundBytes(document::COrvaneDoc& doc) {
  return doc.reference_expansion().tables.background.data();
}
}  // namespace

CBackGround::CBackGround() : dialog_(std::make_unique<CBackGroundDlg>()) {
  preview_.SetRecord(&dialog_->record);
  dialog_->preview_resized = [this](int width, int height) { FramePreview(width, height); };
  dialog_->preview_picture = [this]() -> const ui::Picture* {
    preview_.Render();
    return &preview_.image();
  };
}

void CBackGround::FramePreview(int width, int height) {
  preview_.ClearCamera();
  preview_.Resize(width, height);
  // Only a drawing view with a client area gives a camera; any other view
  // leaves the preview black.
  if (view::navigation::NavigationTarget* target = view::navigation::NavigationOf(view_)) {
    const view::ViewTransform& t = target->Transform();
    preview_.CopyCamera(t, static_cast<int>(t.m_ScrRight - t.m_ScrLeft), static_cast<int>(t.m_ScrBottom - t.m_ScrTop));
  }
}

CBackGround::~CBackGround() {
  if (dialog_->window_exists()) dialog_->DestroyWindow();
}

int CBackGround::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  view_ = view;
  doc_ = document;
  if (doc_) dialog_->record = RecordFromBytes<BackgroundRecord>(BackgroundBytes(*doc_));
  RequestOptionDialog();
  return 0;
}

int CBackGround::End() {
  view_ = nullptr;
  doc_ = nullptr;
  return CCommand::End();
}

int CBackGround::ShowOptionDialog() {
  commands::draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CBackGround::OptionDialogClosed(int result) {
  if (result == 1 && dialog_->FirstPick() >= 0) {
    // The copy stays in the dialog; the distance is measured first.
    commands::draw::RequestMeasure(*this, commands::draw::Measure::kDistance3D);
    return 0;
  }
  if (result == 1) {
    if (doc_) {
      std::uint8_t edited[kBackgroundRecordBytes];
      RecordToBytes(dialog_->record, edited);
      std::uint8_t* bytes = BackgroundBytes(*doc_);
      // Word by word over the whole record, as the file stores it.
      if (std::memcmp(edited, bytes, kBackgroundRecordBytes) != 0) doc_->SetModifiedFlag();
      std::memcpy(bytes, edited, kBackgroundRecordBytes);
    }
    End();
    return 0;
  }
  if (result == 2) End();
  return 0;
}

void CBackGround::OnInputDone(int result, command::CommandView* view) {
  double distance = 0;
  // The raw distance in space between the two points, whatever the
  // drawing's units: the record's lengths are drawing lengths.
  if (commands::draw::TakeMeasurement(result, commands::draw::Measure::kDistance3D, nullptr, &distance))
    if (double* field = dialog_->PickField(dialog_->FirstPick())) *field = distance;
  RequestOptionDialog();
}

}  // namespace render::background
