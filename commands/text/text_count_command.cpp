/*
 * Tallies strings from the selected primitives and passes the resulting lines on to the text
 * command. Start loads the options and asks for the dialog; closing it leads to a point pick that
 * fills in the search string, to a selection request, or straight to CountAndOutput when something
 * is already selected. Tally refills tally_ from doc_, and OutputTally turns it into output_. The
 * search string is held in CP932 and converted at the dialog's edge. doc_ has to be set before
 * counting, and End clears it once the settings are written.
 */
#include "commands/text/text_count_command.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/command_dispatch.h"
#include "command/command_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "commands/text/text_records.h"
#include "document/orvane_doc.h"
#include "document/text_edit.h"
#include "geometry/linked_file_paths.h"
#include "geometry/record_walk.h"
#include "geometry/settings_values.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/text_layout.h"
#include "text/text_string.h"

namespace commands::text {

namespace {

using geometry::PrimitiveRecord;

constexpr char kSection[] = "Text";
constexpr char kCountTextKey[] = "CountText";
// A block's package: kind 1 at byte 16; the name of a block reference: the
// 32 bytes from byte 32.
constexpr std::uint8_t kBlockPackage = 1;
constexpr int kBlockNameByte = 32, kBlockNameBytes = 32;

// The rows point into the command's own fields, so the same table loads them in Start and saves
// them in End. The keys are the stored names: respelling one would lose the saved value.
std::vector<draw::SettingBinding> Bindings(CTextCount& c) {
  return {{"CountCompareMode", &c.WholeMatch, 0.0},
          {"CountEnumuration", &c.Enumerate, 0.0},
          {"CountAlsoBlock", &c.BlockNames, 0.0},
          {"CountAlsoPackage", &c.AlsoInPackages, 0.0},
          {"CountEnumSymbolImage", &c.FileNames, 0.0}};
}

// A name that fills all 32 bytes has no terminating zero, so the length is bounded instead of
// trusting one to be there.
std::string BlockName(const PrimitiveRecord& r) {
  const char* name = reinterpret_cast<const char*>(r.bytes + kBlockNameByte);
  return std::string(name, strnlen(name, kBlockNameBytes));
}

bool Live(const PrimitiveRecord& r) { return r.creundo() >= 0 && r.delundo() <= 0; }

bool SelectedAndShown(const document::COrvaneDoc& doc, const PrimitiveRecord& r) {
  return Live(r) && (r.flag() & geometry::kFlagSelected) != 0 && !doc.IsLayerHidden(r.layer());
}

}  // namespace

CTextCount::CTextCount() : dialog_(std::make_unique<CTextCountDlg>()) {}

CTextCount::~CTextCount() = default;

int CTextCount::Start(command::CommandView* view, command::COrvaneDoc* document, int mode) {
  // doc_ is still null here, so this End releases no selection and writes no settings.
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, Bindings(*this)))
    return End();
  view_ = view;
  doc_ = document;
  if (command::CommandApp* app = command::TheCommandApp())
    SearchText = settings_values::ReadCp932Text(app->CommandProfile(), kSection, kCountTextKey, "");
  PickRequest = 0;
  RequestOptionDialog();
  return 0;
}

int CTextCount::End() {
  tally_.Clear();
  // Both the selection release and the saving test doc_, so it is cleared after them; a second End
  // then does neither.
  if (doc_) edit::ReleaseSelectionAtEnd(doc_);
  if (command::CommandApp* app = command::TheCommandApp(); app && doc_) {
    draw::SaveSettings(kSection, Bindings(*this));
    // Every run starts with an empty search string.
    app->CommandProfile().WriteString(kSection, kCountTextKey, "");
  }
  doc_ = nullptr;
  return CCommand::End();
}

int CTextCount::Resume(command::CommandView* view, command::COrvaneDoc* document, int mode) {
  CCommand::Resume(view, document, mode);
  view_ = view;
  // The helper gets the address of doc_, so the command's document may differ after the call.
  if (ResumeAfterText(*this, view, document, &doc_)) End();
  return 0;
}

int CTextCount::ShowOptionDialog() {
  CTextCountDlg& d = *dialog_;
  d.SearchText = platform::Cp932ToUtf8(SearchText);
  d.Enumerate = Enumerate;
  d.WholeMatch = WholeMatch;
  d.BlockNames = BlockNames;
  d.AlsoInPackages = AlsoInPackages;
  d.FileNames = FileNames;
  draw::ShowCommandDialog(*this, d);
  return 0;
}

int CTextCount::OptionDialogClosed(int result) {
  // Leaving the dialog with another result copies nothing back, so End saves the options as they
  // stood before it opened.
  if (result != 1) {
    End();
    return 0;
  }
  const CTextCountDlg& d = *dialog_;
  SearchText = platform::Utf8ToCp932(d.SearchText);
  Enumerate = d.Enumerate;
  WholeMatch = d.WholeMatch;
  BlockNames = d.BlockNames;
  AlsoInPackages = d.AlsoInPackages;
  FileNames = d.FileNames;
  PickRequest = d.PickRequest;
  // A requested pick goes before an existing selection: the search string has to be fetched before
  // anything is counted.
  if (PickRequest) {
    RequestPoints(1, 0);
  } else if (doc_ && doc_->CountSelected() > 0) {
    CountAndOutput();
  } else {
    RequestSelection();
  }
  return 0;
}

// Fetches the search string from the drawing: a block's name when BlockNames is set, else the
// shown string of a text. A miss beeps and asks for another point with PickRequest still set, so
// the next answer passes the first test. A cancelled pick leaves SearchText alone and returns to
// the dialog.
void CTextCount::OnInputDone(int result, command::CommandView* view) {
  command::CommandView* v = view ? view : view_;
  document::COrvaneDoc* doc = v ? v->Document() : doc_;
  command::CommandApp* app = command::TheCommandApp();
  if (result != 1 || !PickRequest || !doc || !app) {
    PickRequest = 0;
    RequestOptionDialog();
    return;
  }
  const command::Point3d p = app->entered_point(0);
  command::CommandPicks* picks = v ? v->Picks() : nullptr;
  if (BlockNames) {
    const int index = picks ? picks->PickPackage({p.x, p.y}) : -1;
    if (index < 0) {
      platform::ErrorBeep();
      RequestPoints(1, 0);
      return;
    }
    const PrimitiveRecord& r = *doc->RecordAt(index);
    // A package of another kind leaves SearchText as it is, and the dialog comes back without a
    // beep.
    if (r.type() == geometry::OBJ_PACKAGE && r.bytes[kPackageKindByte] == kBlockPackage) {
      // The package holds just a reference number; the name stands in the block reference record
      // found by it. No such record gives an empty name and a beep.
      const int reference =
          doc->FindBlockReference(r.Get<std::uint16_t>(kPackageRefNoWord), 0);
      const std::string name = reference >= 0 ? BlockName(*doc->RecordAt(reference)) : "";
      if (name.empty()) platform::ErrorBeep();
      else SearchText = name;
    }
  } else {
    const int index = picks ? picks->PickText({p.x, p.y}) : -1;
    const std::string shown =
        index >= 0 && IsText(*doc->RecordAt(index))
            ? ::text::DisplayedText(doc->RecordAt(index), doc->used_count() - index,
                                    doc->field_codes())
            : std::string();
    if (index < 0 || !IsText(*doc->RecordAt(index))) {
      platform::ErrorBeep();
      RequestPoints(1, 0);
      return;
    }
    SearchText = shown;
  }
  PickRequest = 0;
  RequestOptionDialog();
}

int CTextCount::OnSelectionDone(int result, command::CommandView* view) {
  // Without a document from the helper there is nothing to count, and view_ and doc_ stay as they
  // were.
  document::COrvaneDoc* document = TakeTallySelection(*this, result, view, doc_);
  if (!document) return 0;
  view_ = view ? view : view_;
  doc_ = document;
  CountAndOutput();
  return 0;
}

void CTextCount::CountAndOutput() {
  Tally();
  if (OutputTally() != 0) {
    platform::ErrorBeep();
    RequestOptionDialog();
  }
}

void CTextCount::Count(const std::string& s) {
  // Enumerate overrides WholeMatch. Otherwise a hit is entered as the search string, not as the
  // text found, so all hits share one entry. Searching "M8" in "M8" and "M8x20" counts 2 by
  // containment and 1 by whole match. A text holding the string twice still counts once.
  if (Enumerate) {
    tally_.Add(s);
  } else if (WholeMatch ? s == SearchText : s.find(SearchText) != std::string::npos) {
    tally_.Add(SearchText);
  }
}

// Fills one tally in two passes: block names or texts first, then file paths if FileNames is set.
void CTextCount::Tally() {
  tally_.Clear();
  if (!doc_) return;
  const int n = doc_->used_count();
  if (BlockNames) {
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc_->records(), n)) {
      const PrimitiveRecord& r = *doc_->RecordAt(p.index);
      if (r.type() == geometry::OBJ_BLOCK && SelectedAndShown(*doc_, r)) Count(BlockName(r));
    }
  } else {
    // The search string loses its line breaks just as the texts below do; otherwise a string taken
    // from a text of several lines could not match. The stripped form stays in SearchText and
    // shows in the next dialog.
    std::string line;
    ::text::RemoveLineBreaks(std::string(SearchText), &line);
    SearchText = line;
    std::string shown;
    for (int i = document::FindNextSelectedDisplayText(*doc_, &shown, 0, n, AlsoInPackages != 0,
                                                       true);
         i >= 0;) {
      ::text::RemoveLineBreaks(shown, &line);
      Count(line);
      // A text at 10 with 3 records continues the search at 13. The minimum of 1 keeps a record
      // count of 0 from finding the same text forever.
      const int step = std::max<int>(doc_->RecordAt(i)->nrec(), 1);
      i = document::FindNextSelectedDisplayText(*doc_, &shown, i + step, n, AlsoInPackages != 0,
                                                true);
    }
  }
  if (FileNames) {
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc_->records(), n)) {
      const PrimitiveRecord& r = *doc_->RecordAt(p.index);
      if ((r.type() != geometry::OBJ_SYMBOL && r.type() != geometry::OBJ_IMAGE) ||
          !SelectedAndShown(*doc_, r))
        continue;
      // Paths go into the tally directly, not through Count, so neither the search string nor
      // Enumerate affects them. The relative path is preferred, the absolute one stands in for it,
      // and a record with neither is left out.
      std::string absolute, relative;
      geometry::MakeLinkedFilePaths(&r, n - p.index, &absolute, &relative);
      if (!relative.empty()) tally_.Add(relative);
      else if (!absolute.empty()) tally_.Add(absolute);
    }
  }
}

int CTextCount::OutputTally() {
  output_.clear();
  // output_ was cleared before this test, so an empty tally leaves no lines of an earlier run
  // behind.
  if (tally_.empty()) return 1;
  output_ = tally_.CountLines();
  return HandTextToTextCommand(*this, output_) ? 0 : 1;
}

void RegisterTextCountCommand() {
  RegisterCommandClass("COUNT", [] { return std::make_unique<CTextCount>(); });
}

}  // namespace commands::text
