/*
 * Lets the user pick a custom filter and the channels it acts on, and edit the stored filters.
 * AskCustomFilter loads the list from the file, runs the list dialog and returns the choice.
 * Properties and New open a second dialog, which edits plain text and builds a record only once
 * its OK accepts every field. Properties, New and Delete write the file at once, so cancelling the
 * list dialog does not undo them. List order and list box order must match, since selections are
 * used as indices.
 */
#include "imageeditor/processing/dialogs/custom_filter_dialogs.h"

#include <utility>

#include "imageeditor/processing/dialogs/dialog_templates.h"
#include "imageeditor/processing/dialogs/parameter_dialogs.h"
#include "platform/user_services.h"
#include "ui/modal_dialog.h"

namespace imageeditor {
namespace {

int Tell(int id, unsigned style = platform::kMbOk | platform::kMbIconExclamation) {
  return platform::UserServices().MessageBox(ProcessingString(id), "", style);
}

// Message 63534 with its two placeholders filled.
std::string RangeText(long low, long high) {
  std::string text = ProcessingString(63534);
  // Each pass replaces the first placeholder still left, so low must come before high. A text with
  // fewer placeholders just omits the number.
  for (long value : {low, high}) {
    const std::size_t at = text.find("%ld");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
  }
  return text;
}

}  // namespace

// --- Properties.

CCustomFilterPropertiesDlg::CCustomFilterPropertiesDlg()
    : ui::DialogModel(ProcessingTemplateOf(kCustomFilterPropertiesTemplate)) {}

// Call before the dialog runs. Numbers become text here and are parsed again in OnOK.
void CCustomFilterPropertiesDlg::FillFrom(const CustomFilterRecord& filter) {
  name = filter.name;
  divisor_text = std::to_string(filter.divisor);
  bias_text = std::to_string(filter.bias);
  for (int i = 0; i < 49; ++i) cells[i] = std::to_string(filter.coefficients[static_cast<std::size_t>(i)]);
}

void CCustomFilterPropertiesDlg::OnInitDialog() {
  ui::DialogModel::OnInitDialog();
  // New uses mode 0; when editing with mode 1 the template's own caption stays.
  if (mode == 0) SetCaption(ProcessingString(2015));
}

bool CCustomFilterPropertiesDlg::ExchangeData(bool save) {
  ExchangeText(save, kName, &name);
  ExchangeText(save, kDivisor, &divisor_text);
  ExchangeText(save, kBias, &bias_text);
  // Relies on the 49 cell controls having consecutive ids from kFirstCell, in coefficient order.
  for (int i = 0; i < 49; ++i) ExchangeText(save, kFirstCell + i, &cells[i]);
  return true;
}

bool CCustomFilterPropertiesDlg::RefuseRange(int id, long low, long high) {
  platform::UserServices().MessageBox(RangeText(low, high), "",
                                      platform::kMbOk | platform::kMbIconStop);
  RequestFocus(id);
  // Selects the whole text so that typing replaces the refused value.
  SetEditSelection(id, 0, static_cast<int>(Text(id).size()));
  return false;
}

// Values are collected in a local record, and the member is assigned only after every check
// passes. A refused OK therefore keeps the dialog open and the former record intact.
void CCustomFilterPropertiesDlg::OnOK() {
  UpdateData(true);
  CustomFilterRecord made;
  for (int i = 0; i < 49; ++i) {
    long v = 0;
    // A cell that does not parse as a number counts as 0. The range is checked on the long, before
    // the value is narrowed to 32 bits.
    if (!LeadingNumber(cells[i], &v)) v = 0;
    if (v < -kMaxCustomCoefficient || v > kMaxCustomCoefficient) {
      RefuseRange(kFirstCell + i, -kMaxCustomCoefficient, kMaxCustomCoefficient);
      return;
    }
    made.coefficients[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(v);
  }
  long divisor = 0, bias = 0;
  if (!LeadingNumber(divisor_text, &divisor)) divisor = 0;
  // Text that does not parse also ends up here as 0 and is refused, whereas an unreadable bias is
  // accepted as 0.
  if (divisor == 0) {
    Tell(2000, platform::kMbOk | platform::kMbIconStop);
    RequestFocus(kDivisor);
    SetEditSelection(kDivisor, 0, static_cast<int>(Text(kDivisor).size()));
    return;
  }
  if (divisor < -kMaxCustomDivisor || divisor > kMaxCustomDivisor) {
    RefuseRange(kDivisor, -kMaxCustomDivisor, kMaxCustomDivisor);
    return;
  }
  if (!LeadingNumber(bias_text, &bias)) bias = 0;
  if (bias < -kMaxCustomDivisor || bias > kMaxCustomDivisor) {
    RefuseRange(kBias, -kMaxCustomDivisor, kMaxCustomDivisor);
    return;
  }
  made.divisor = static_cast<std::int32_t>(divisor);
  made.bias = static_cast<std::int32_t>(bias);
  made.name = name.empty() ? ProcessingString(2053) : name;
  bool any = false;
  for (std::int32_t c : made.coefficients) any = any || c != 0;
  // A filter whose coefficients are all zero is refused.
  if (!any) {
    Tell(63531, platform::kMbOk | platform::kMbIconStop);
    RequestFocus(1);
    return;
  }
  record = made;
  EndDialog(1);
}

// --- The list.

CCustomFilterDlg::CCustomFilterDlg()
    : ui::DialogModel(ProcessingTemplateOf(kCustomFilterTemplate)), path(CustomFilterFilePath()) {}

// An index outside the list clears the selection. Callers count on this: after the last entry is
// deleted its old index equals the new size, and nothing is selected.
void CCustomFilterDlg::Refill(int select) {
  std::vector<std::string> names;
  for (const CustomFilterRecord& r : list) names.push_back(r.name);
  SetItems(kList, names);
  SetSelection(kList, select >= 0 && select < static_cast<int>(names.size()) ? select : -1);
}

void CCustomFilterDlg::OnInitDialog() {
  ui::DialogModel::OnInitDialog();
  Refill(0);
  // Only 24-bit images offer channels, starting with all three on. Other depths are fixed to grey
  // mode, so bits must be set before the dialog runs.
  const bool colour = bits == 24;
  red = green = blue = colour ? 1 : 0;
  grey_mode = colour ? 0 : 1;
  SetChecked(kGrey, !colour);
  SetChecked(kChannels, colour);
  for (int id : {kRed, kGreen, kBlue}) SetChecked(id, colour);
  if (!colour)
    for (int id : {kChannels, kRed, kGreen, kBlue}) SetEnabled(id, false);
}

// Grey and channel mode exclude each other, and the switch is done by hand here. Returning to
// channel mode turns all three colours on again, whatever was ticked before. The loops need kRed,
// kGreen and kBlue to be consecutive ids.
void CCustomFilterDlg::OnControlChanged(int id) {
  int* channel[3] = {&red, &green, &blue};
  switch (id) {
    case kGrey:
      grey_mode = 1;
      SetChecked(kGrey, true);
      SetChecked(kChannels, false);
      for (int i = 0; i < 3; ++i) {
        *channel[i] = 0;
        SetChecked(kRed + i, false);
        SetEnabled(kRed + i, false);
      }
      break;
    case kChannels:
      grey_mode = 0;
      SetChecked(kChannels, true);
      SetChecked(kGrey, false);
      for (int i = 0; i < 3; ++i) {
        SetEnabled(kRed + i, true);
        *channel[i] = 1;
        SetChecked(kRed + i, true);
      }
      break;
    case kRed:
    case kGreen:
    case kBlue:
      *channel[id - kRed] = Checked(id) ? 1 : 0;
      break;
    default: break;
  }
}

void CCustomFilterDlg::OnOK() {
  if (!grey_mode && !red && !green && !blue) {
    Tell(2035);
    return;
  }
  if (!list.empty()) {
    const int index = Selection(kList);
    if (index < 0) {
      Tell(2036);
      return;
    }
    selected_index = index;
  }
  // One bit per choice: red and blue give 1 + 4 = 5. Grey mode gives 8 alone, because entering it
  // clears the colours.
  channel_flags = red * 1 + green * 2 + blue * 4 + grey_mode * 8;
  EndDialog(1);
}

void CCustomFilterDlg::OnCommand(int id) {
  if (id == kProperties) Properties();
  if (id == kNew) New();
  if (id == kDelete) Delete();
}

void CCustomFilterDlg::Properties() {
  const int index = Selection(kList);
  if (index < 0 || index >= static_cast<int>(list.size())) {
    Tell(2036);
    return;
  }
  selected_index = index;
  CCustomFilterPropertiesDlg properties;
  properties.mode = 1;
  properties.FillFrom(list[static_cast<std::size_t>(index)]);
  if (ui::RunModalDialog(properties) != 1) return;
  list[static_cast<std::size_t>(index)] = properties.record;
  const std::string name = properties.record.name;
  // Sorting may move the edited filter, so it is found again by name. Among filters of the same
  // name the first one is selected.
  SortCustomFilters(&list);
  ReportError(WriteCustomFilterFile(path, list));
  selected_index = static_cast<int>(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == name) {
      selected_index = static_cast<int>(i);
      break;
    }
  }
  Refill(selected_index);
  RequestFocus(kProperties);
}

void CCustomFilterDlg::New() {
  CCustomFilterPropertiesDlg properties;
  properties.mode = 0;
  // The divisor starts at 1 because 0 would be refused; at least one cell must be changed from 0
  // before OK is accepted.
  properties.divisor_text = "1";
  properties.bias_text = "0";
  for (std::string& cell : properties.cells) cell = "0";
  if (ui::RunModalDialog(properties) != 1) return;
  // The new filter reaches the list through the file: it is written along with the old ones, read
  // back, sorted and written again. Each step runs only if the one before succeeded.
  Status status = WriteCustomFilterFile(path, list, &properties.record);
  if (!Failed(status)) {
    list.clear();
    status = ReadCustomFilterFile(path, &list);
  }
  if (!Failed(status)) {
    SortCustomFilters(&list);
    status = WriteCustomFilterFile(path, list);
  }
  if (Failed(status)) {
    ReportError(status);
    return;
  }
  // The last entry is selected whatever place the new filter sorted to.
  Refill(static_cast<int>(list.size()) - 1);
  RequestFocus(kNew);
}

void CCustomFilterDlg::Delete() {
  if (list.empty()) {
    Tell(2001);
  } else if (const int index = Selection(kList); index >= 0) {
    if (Tell(2016, platform::kMbYesNo | platform::kMbIconQuestion) == platform::kIdYes) {
      // Writes the list without the entry at index, then reloads it. The same index now selects
      // the entry that moved up: deleting 1 of 0..2 selects the former 2.
      ReportError(WriteCustomFilterFile(path, list, nullptr, index));
      list.clear();
      ReportError(ReadCustomFilterFile(path, &list));
      Refill(index);
    }
  }
  RequestFocus(kDelete);
}

// The outputs are written only after OK. The filter index refers to the list as it stands when the
// dialog closes, so a caller should use the returned list with it; list may be null.
Status AskCustomFilter(ImageJobRecord& record, int* filter, int* flags,
                       std::vector<CustomFilterRecord>* list) {
  CCustomFilterDlg dialog;
  dialog.bits = record.bits;
  const Status status = ReadCustomFilterFile(dialog.path, &dialog.list);
  if (Failed(status)) return status;
  if (ui::RunModalDialog(dialog) != 1) return kCancelled;
  *filter = dialog.selected_index;
  *flags = dialog.channel_flags;
  if (list) *list = std::move(dialog.list);
  return kOk;
}

}  // namespace imageeditor
