/*
 * Runs the fog dialog on a copy of the drawing's fog record: Start fills the copy and asks for the
 * dialog, and OptionDialogClosed writes it back and ends the command.
 */
#include "render/fog/fog_command.h"

#include <cstring>

#include "commands/draw/option_dialog.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"

namespace render::fog {

namespace {
std::uint8_t* FogBytes(document::COrvaneDoc& doc) {
  return doc.reference_expansion().tables.fog.data();
}
}  // namespace

CFog::CFog() : dialog_(std::make_unique<CFogDlg>()) {}

CFog::~CFog() {
  if (dialog_->window_exists()) dialog_->DestroyWindow();
}

int CFog::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  doc_ = document;
  if (doc_) dialog_->fog = RecordFromBytes<FogRecord>(FogBytes(*doc_));
  RequestOptionDialog();
  return 0;
}

int CFog::ShowOptionDialog() {
  commands::draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CFog::OptionDialogClosed(int result) {
  if (result == 1 && doc_) {
    std::uint8_t edited[kFogRecordBytes];
    // Both sides are compared as stored bytes, so the modified flag follows exactly what would be
    // saved.
    RecordToBytes(dialog_->fog, edited);
    std::uint8_t* bytes = FogBytes(*doc_);
    if (std::memcmp(edited, bytes, kFogRecordBytes) != 0) doc_->SetModifiedFlag();
    std::memcpy(bytes, edited, kFogRecordBytes);
  }
  // Dropped so that a later close without a drawing writes nothing.
  doc_ = nullptr;
  End();
  return 0;
}

}  // namespace render::fog
