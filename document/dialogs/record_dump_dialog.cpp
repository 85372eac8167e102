/*
 * Drives the dump window from its edit fields to the record listing and back out to the clipboard.
 * The records are borrowed, not copied, so the caller keeps them alive while the dialog is used. A
 * dump reads the typed range, turns it into text lines and puts them in the list control; search
 * and copy then work on those lines, not on the records. The window size travels separately: read
 * from the profile at start, tracked on resizing, written back on cancel.
 */
#include "document/dialogs/record_dump_dialog.h"

#include "document/dialogs/dialog_templates.h"
#include "document/dialogs/record_listing.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace document {
namespace {

constexpr const char* kSection = "MpzDump";

long ReadNumber(const std::string& text) { return platform::ParseLong(text); }

// The static inside the function is built on first use, so a writer can be installed at whatever
// point of start-up. The dialog copies it in its constructor; installing another later leaves
// existing dialogs as they were.
ClipboardWriter& DefaultWriter() {
  static ClipboardWriter writer;
  return writer;
}

}  // namespace

void SetDefaultClipboardWriter(ClipboardWriter writer) { DefaultWriter() = std::move(writer); }

CRecordDumpDlg::CRecordDumpDlg()
    : ui::CCommandDialog(*FindDocumentDialogTemplate(kRecordDumpDialog)),
      clipboard_(DefaultWriter()) {}

void CRecordDumpDlg::SetRecords(const geometry::PrimitiveRecord* records, long length) {
  records_ = records;
  // A null run counts as empty and a negative length becomes 0, so the listing loop has a usable
  // bound.
  length_ = records ? std::max(length, 0L) : 0;
}

void CRecordDumpDlg::SetRange(long start, long end) {
  start_ = start;
  end_ = end;
}

void CRecordDumpDlg::OnInitDialog() {
  SetText(kDumpStart, std::to_string(start_));
  SetText(kDumpEnd, std::to_string(end_));
  platform::Profile& profile = platform::AppProfile();
  saved_.cx = profile.GetInt(kSection, "cx", initial_.cx);
  saved_.cy = profile.GetInt(kSection, "cy", initial_.cy);
}

WindowSize CRecordDumpDlg::OnSize(WindowSize size) {
  // A zero size moves nothing and leaves saved_ alone, so the next real size is measured from the
  // last real one: 400x300, then 0x0, then 400x350 gives (0,0) and (0,50).
  if (size.cx <= 0 || size.cy <= 0 || saved_.cx <= 0 || saved_.cy <= 0) return {};
  const WindowSize delta{size.cx - saved_.cx, size.cy - saved_.cy};
  saved_ = size;
  return delta;
}

void CRecordDumpDlg::OnCommand(int id) {
  if (id == kDumpButton) OnDump();
  if (id == kDumpSearchButton) OnTextSearch();
}

void CRecordDumpDlg::OnDump() {
  if (records_ == nullptr) return;
  start_ = ReadNumber(Text(kDumpStart));
  end_ = ReadNumber(Text(kDumpEnd));
  SetItems(kDumpList, ListRecords(records_, length_, start_, end_));
}

void CRecordDumpDlg::OnTextSearch() {
  const std::string text = Text(kDumpSearchText);
  if (text.empty()) return;
  const int found = FindListingLine(lines(), text, Selection(kDumpList));
  if (found < 0) {
    platform::ErrorBeep();
    return;
  }
  SetSelection(kDumpList, found);
}

void CRecordDumpDlg::OnCopyAll() {
  std::string all;
  for (const std::string& line : lines()) {
    all += line;
    all += "\r\n";
  }
  if (!clipboard_) return;
  switch (clipboard_(platform::Utf8ToCp932(all))) {
    case ClipboardResult::kCannotOpen:
      platform::UserServices().MessageBox("Cannot open the Clipboard", "", platform::kMbOk);
      break;
    case ClipboardResult::kCannotEmpty:
      platform::UserServices().MessageBox("Cannot empty the Clipboard", "", platform::kMbOk);
      break;
    // kNoMemory ends here along with kOk, without a message.
    default:
      break;
  }
}

void CRecordDumpDlg::OnCancel() {
  platform::Profile& profile = platform::AppProfile();
  profile.WriteInt(kSection, "cx", saved_.cx);
  profile.WriteInt(kSection, "cy", saved_.cy);
  ui::CCommandDialog::OnCancel();
}

int ShowRecordDump(const COrvaneDoc& document, long first, long end) {
  CRecordDumpDlg dialog;
  // The extra one takes in the end marker behind the used records.
  dialog.SetRecords(document.records(), document.used_count() + 1L);
  dialog.SetRange(first, end);
  return dialog.DoModal();
}

}  // namespace document
