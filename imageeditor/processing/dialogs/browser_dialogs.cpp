/*
 * Shows a list of effects and runs the selected one on the preview image with fixed values. The
 * position in the list ties everything together: it picks the entry with its name and command, and
 * it picks the call made in Sample. A change of selection asks for a preview update, and
 * ApplyToPreview then sets the description, runs the sample and records the command for the
 * caller.
 */
#include "imageeditor/processing/dialogs/browser_dialogs.h"

#include "imageeditor/processing/dialogs/dialog_templates.h"
#include "imageeditor/processing/filters/deformations.h"
#include "imageeditor/processing/filters/kernel_filters.h"
#include "imageeditor/processing/filters/noise_filters.h"
#include "imageeditor/processing/filters/rank_filters.h"

namespace imageeditor {

// The order matters: an entry's position is also the index that Sample switches on, so a change
// here needs the same change there. Filter positions 13 and 14 share command 33022, so the chosen
// command does not tell these two noise samples apart.
const std::vector<BrowserEntry>& CBrowserDlg::Entries(bool deformations) {
  static const std::vector<BrowserEntry> kFilters = {
      {500, 33010}, {501, 33011}, {502, 33012}, {503, 33013}, {504, 33014}, {505, 33015},
      {506, 33016}, {507, 33017}, {508, 33020}, {509, 33021}, {510, 33018}, {511, 33019},
      {512, 33042}, {513, 33022}, {514, 33022}, {515, 33023}, {516, 33024}, {517, 33025},
      {518, 33026}, {519, 33027}, {520, 33028}};
  static const std::vector<BrowserEntry> kDeformations = {
      {550, 33039}, {551, 33037}, {552, 33038}, {553, 33029}, {554, 33040}, {555, 33043},
      {556, 33044}, {557, 33035}, {558, 33036}, {559, 33041}, {560, 33030}};
  return deformations ? kDeformations : kFilters;
}

// The first command is looked up with the parameter, not with deformations_, because that member
// is declared later and is not yet set at this point.
CBrowserDlg::CBrowserDlg(bool deformations)
    : CPreviewDlg(ProcessingTemplateOf(deformations ? kDeformBrowserTemplate : kFilterBrowserTemplate)),
      chosen_command(Entries(deformations)[0].command),
      deformations_(deformations) {}

void CBrowserDlg::OnInitDialog() {
  // The first preview is computed while the list is empty: the source.
  CPreviewDlg::OnInitDialog();
  std::vector<std::string> items;
  for (const BrowserEntry& entry : Entries(deformations_)) items.push_back(ProcessingString(entry.string_id));
  SetItems(list_id(), items);
  SetSelection(list_id(), 0);
  // Replaces that first preview with the sample of entry 0, now that a row is selected.
  RequestPreviewUpdate();
}

void CBrowserDlg::OnControlChanged(int id) {
  if (id == list_id()) RequestPreviewUpdate();
}

// Positions 0..11 go through the code table, so position 4 runs kernel 63; the last position of
// either list falls to the default case. Only the kernel filters take the bits setting.
Status CBrowserDlg::Sample(int index, const HDIB& source, HDIB* result) const {
  if (!deformations_) {
    static const int kKernelCodes[] = {50, 51, 61, 62, 63, 40, 10, 11, 30, 31, 20, 21};
    if (index < 12) return ApplyKernelFilter(nullptr, source, result, static_cast<int>(bits), kKernelCodes[index]);
    switch (index) {
      case 12: return UnsharpMaskDIB(nullptr, source, result, 10, 3);
      case 13: return AddNoiseDIB(nullptr, source, result, kNoiseRandom, 50);
      case 14: return AddNoiseDIB(nullptr, source, result, kNoiseUniform, 50);
      case 15: return DustAndScratchDIB(nullptr, source, result);
      case 16: return RankFilterDIB(nullptr, source, result, 2);
      case 17: return ApplyKernelFilter(nullptr, source, result, static_cast<int>(bits), 1);
      case 18: return RankFilterDIB(nullptr, source, result, 0);
      case 19: return RankFilterDIB(nullptr, source, result, 1);
      default: return MosaicDIB(nullptr, source, result, 10, 10);
    }
  }
  switch (index) {
    case 0: return SpherizeDIB(nullptr, source, result, 0, 0, 0);
    case 1: return PinchDIB(nullptr, source, result, 100, 50);
    case 2: return PinchDIB(nullptr, source, result, 50, 100);
    case 3: return HorizontalStreakDIB(nullptr, source, result);
    case 4: return PentagonDIB(nullptr, source, result, 0, 0, 0);
    case 5: return PerspectiveHorzDIB(nullptr, source, result, 0, 40, 0, 0, 0);
    case 6: return PerspectiveVertDIB(nullptr, source, result, 0, 40, 0, 0, 0);
    case 7: return PinchDIB(nullptr, source, result, 150, 150);
    case 8: return PinchDIB(nullptr, source, result, 50, 50);
    case 9: return SkewDIB(nullptr, source, result, 0, 25, 0, 0, 0);
    default: return WindDIB(nullptr, source, result, 1, 0);
  }
}

void CBrowserDlg::ApplyToPreview(const HDIB& source, HDIB* result) {
  const int index = Selection(list_id());
  const auto& entries = Entries(deformations_);
  // Leaves the result and the chosen command untouched when nothing is selected.
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
  const std::uint32_t command = entries[static_cast<std::size_t>(index)].command;
  const std::string text = ProcessingString(static_cast<int>(command));
  // The command number is also a string number. Text after the last line break is cut off:
  // "A\nB\nC" shows "A\nB". Without a break the former description stays.
  const std::size_t last_break = text.rfind('\n');
  if (last_break != std::string::npos && last_break > 0) {
    description = text.substr(0, last_break);
    SetText(description_id(), description);
  }
  const Status status = Sample(index, source, result);
  // Set before the status is checked, so an entry whose sample failed is still the one handed
  // back.
  chosen_command = command;
  if (Failed(status)) {
    ReportError(status);
    result->reset();
  }
}

}  // namespace imageeditor
