/*
 * Runs the two dialogs that combine open documents, arithmetic and channel combination, and
 * registers them with the application as services. Each service copies the caller's settings into
 * a dialog, runs it, and copies the result back only when the dialog ends with 1. List positions
 * are turned into document pointers when the user confirms. The dialogs borrow these pointers, so
 * the documents must stay open meanwhile.
 */
#include "imageeditor/processing/dialogs/document_dialogs.h"

#include <cstdio>

#include "imageeditor/processing/arithmetic.h"
#include "imageeditor/processing/dialogs/dialog_templates.h"
#include "imageeditor/qrx_doc.h"
#include "platform/user_services.h"
#include "ui/modal_dialog.h"
#include "ui/spin.h"

namespace imageeditor {
namespace {

// The position in these arrays is the stored value, so 1152 stands for function 3. Reordering them
// changes the meaning of saved choices.
constexpr int kFunctionIds[6] = {1076, 1077, 1078, 1152, 1083, 1084};
constexpr int kChannel1[3] = {1161, 1162, 1163};
constexpr int kChannel2[3] = {1086, 1087, 1088};

// Loading checks the button at position *value and clears the rest. Saving stores the position of
// the checked one and leaves *value alone when none is checked.
template <std::size_t N>
void ExchangeRadios(ui::DialogModel& d, bool save, const int (&ids)[N], int* value) {
  if (save) {
    for (std::size_t i = 0; i < N; ++i)
      if (d.Checked(ids[i])) *value = static_cast<int>(i);
    return;
  }
  for (std::size_t i = 0; i < N; ++i) d.SetChecked(ids[i], static_cast<int>(i) == *value);
}

template <std::size_t N>
void ClickRadio(ui::DialogModel& d, const int (&ids)[N], int id) {
  for (int other : ids) d.SetChecked(other, other == id);
}

std::vector<std::string> Titles(const std::vector<CQRXDoc*>& documents) {
  std::vector<std::string> titles;
  for (const CQRXDoc* doc : documents) titles.push_back(doc->title);
  return titles;
}

}  // namespace

// --- Arithmetic.

CArithmeticDlg::CArithmeticDlg(std::vector<CQRXDoc*> documents)
    : ui::DialogModel(ProcessingTemplateOf(kArithmeticTemplate)), documents_(std::move(documents)) {
  // The same limits appear again in ExchangeData; change both together.
  for (auto [id, low, high] : {std::tuple{kDivisor, 1, 255}, std::tuple{kBias, -255, 255}}) {
    Spin(id).SetValueType(ui::kSpinInteger);
    Spin(id).SetRange(low, high);
  }
}

void CArithmeticDlg::EnableChannels() {
  const bool on = !Checked(kAllChannels);
  for (int id : kChannel1) SetEnabled(id, on);
  for (int id : kChannel2) SetEnabled(id, on);
}

void CArithmeticDlg::ShowOutputSize() {
  const int index = Selection(kFirst);
  if (index < 0 || index >= static_cast<int>(documents_.size())) return;
  const CQRXDoc* doc = documents_[static_cast<std::size_t>(index)];
  char text[64];
  std::snprintf(text, sizeof text, "出力ｻｲｽﾞ: %d x %d", static_cast<int>(doc->width),
                static_cast<int>(doc->height));
  SetText(kOutputSize, text);
}

void CArithmeticDlg::OnInitDialog() {
  ui::DialogModel::OnInitDialog();
  EnableChannels();
  SetItems(kFirst, Titles(documents_));
  SetItems(kSecond, Titles(documents_));
  if (!documents_.empty()) {
    SetSelection(kFirst, 0);
    // Preselects two different documents when there are at least two, otherwise the same one
    // twice.
    SetSelection(kSecond, documents_.size() >= 2 ? 1 : 0);
  }
  ShowOutputSize();
}

bool CArithmeticDlg::ExchangeData(bool save) {
  ExchangeRadios(*this, save, kFunctionIds, &choice.function);
  ExchangeRadios(*this, save, kChannel1, &choice.channel1);
  ExchangeRadios(*this, save, kChannel2, &choice.channel2);
  ExchangeCheck(save, kAllChannels, &choice.all_channels);
  ExchangeCheck(save, kClipping, &choice.clipping);
  if (!ExchangeIntRange(save, kDivisor, &choice.divisor, 1, 255)) return false;
  return ExchangeIntRange(save, kBias, &choice.bias, -255, 255);
}

void CArithmeticDlg::OnControlChanged(int id) {
  if (id == kAllChannels) EnableChannels();
  if (id == kFirst) ShowOutputSize();
  // The channel buttons of both sources share one group box, so exclusive choice is enforced per
  // id array. The arrays decay to pointers here and lose their length, which is why the count is
  // found by comparing addresses.
  for (const int* group : {kFunctionIds, kChannel1, kChannel2}) {
    const int count = group == kFunctionIds ? 6 : 3;
    for (int i = 0; i < count; ++i)
      if (group[i] == id && Checked(id))
        for (int j = 0; j < count; ++j) SetChecked(group[j], j == i);
  }
}

void CArithmeticDlg::OnOK() {
  const auto chosen = [&](int id) -> CQRXDoc* {
    const int index = Selection(id);
    return index >= 0 && index < static_cast<int>(documents_.size())
               ? documents_[static_cast<std::size_t>(index)] : nullptr;
  };
  // ExchangeData does not cover the two document lists, so they are read here; a list without a
  // selection gives null.
  choice.first = chosen(kFirst);
  choice.second = chosen(kSecond);
  ui::DialogModel::OnOK();
}

// --- Combine channels.

CCombineChannelsDlg::CCombineChannelsDlg(const std::vector<CQRXDoc*>& documents)
    : ui::DialogModel(ProcessingTemplateOf(kCombineChannelsTemplate)) {
  // Selections in all three lists index candidates_, not the full list of open documents.
  for (CQRXDoc* doc : documents)
    if (doc->bits == 8 && doc->grey) candidates_.push_back(doc);
}

void CCombineChannelsDlg::OnInitDialog() {
  ui::DialogModel::OnInitDialog();
  for (int id : {kRed, kGreen, kBlue}) SetItems(id, Titles(candidates_));
  if (candidates_.empty()) {
    platform::UserServices().MessageBox(ProcessingString(63038), "", platform::kMbOk);
    // A result other than 1 makes the combine service return false. The return keeps the code
    // below from selecting in empty lists.
    EndDialog(2);
    return;
  }
  for (int id : {kRed, kGreen, kBlue}) SetSelection(id, 0);
  if (sync) SyncChannelSources();
}

bool CCombineChannelsDlg::ExchangeData(bool save) {
  ExchangeCheck(save, kSync, &sync);
  return true;
}

// Matches green and blue to the red source by title. If red is titled "赤1", the key is "1" and the
// titles sought are "緑1" and "青1". The search runs backwards, so the last of several equal titles
// wins; without a match the current selection stays.
void CCombineChannelsDlg::SyncChannelSources() {
  const int red_index = Selection(kRed);
  if (red_index < 0) return;
  const std::string title = candidates_[static_cast<std::size_t>(red_index)]->title;
  const std::string red_word = ProcessingString(63039);
  if (title.compare(0, red_word.size(), red_word) != 0) return;
  const std::string key = title.substr(red_word.size());
  for (auto [id, word_id] : {std::pair{kGreen, 63040}, std::pair{kBlue, 63041}}) {
    const std::string word = ProcessingString(word_id);
    for (int i = static_cast<int>(candidates_.size()) - 1; i >= 0; --i) {
      const std::string& other = candidates_[static_cast<std::size_t>(i)]->title;
      if (other.compare(0, word.size(), word) == 0 && other.substr(word.size()) == key) {
        SetSelection(id, i);
        break;
      }
    }
  }
}

void CCombineChannelsDlg::OnControlChanged(int id) {
  if (id == kRed && sync) SyncChannelSources();
  if (id == kSync) {
    // Brings the new state of the check box into sync before it is tested.
    UpdateData(true);
    if (sync) SyncChannelSources();
  }
}

void CCombineChannelsDlg::OnOK() {
  CQRXDoc** places[3] = {&red, &green, &blue};
  const int ids[3] = {kRed, kGreen, kBlue};
  for (int i = 0; i < 3; ++i) {
    const int index = Selection(ids[i]);
    if (index < 0) {
      EndDialog(2);
      return;
    }
    *places[i] = candidates_[static_cast<std::size_t>(index)];
  }
  ui::DialogModel::OnOK();
}

void InstallImageMenuServices(QrxAppState& app) {
  ImageServices& s = app.services;
  s.arithmetic = [](const HDIB& first, const HDIB& second, HDIB* out, int code1, int code2,
                    int divisor, int bias, bool wrap, int function) {
    return CombineImagesArithmetic(nullptr, first, second, out, code1, code2, divisor, bias, wrap,
                                   function);
  };
  s.arithmetic_dialog = [](CQRXDoc& current, ArithmeticChoice* choice) {
    CArithmeticDlg dialog(current.host().OpenDocuments());
    dialog.choice = *choice;
    if (ui::RunModalDialog(dialog) != 1) return false;
    *choice = dialog.choice;
    return true;
  };
  s.combine_dialog = [](CQRXDoc& current, CombineChoice* choice) {
    CCombineChannelsDlg dialog(current.host().OpenDocuments());
    dialog.sync = choice->sync_mode;
    if (ui::RunModalDialog(dialog) != 1) return false;
    choice->sync_mode = dialog.sync;
    choice->red = dialog.red;
    choice->green = dialog.green;
    choice->blue = dialog.blue;
    return true;
  };
}

}  // namespace imageeditor
