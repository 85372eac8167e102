/*
 * Builds the templates of the editor's small image dialogs and moves their values between controls
 * and members. ImageDialogTemplateOf keeps one template of each kind, and each dialog's
 * constructor passes its own to DialogWithHelp, then sets up lists and spin ranges where it has
 * them. ExchangeData works both ways: with save false it fills the controls, with save true it
 * takes their values and returns false when a number is refused. OnControlChanged keeps dependent
 * texts and buttons in step while the user types.
 */
#include "imageeditor/image_dialogs.h"

#include <algorithm>
#include <climits>

#include "imageeditor/status_texts.h"
#include "platform/expression.h"
#include "platform/numbers.h"
#include "ui/spin.h"

namespace imageeditor {

namespace {

using K = ui::ControlKind;

// The dialogs keep the chosen index and not the text, so a change of order here changes what a
// stored background or colour means.
const char* const kColourChoices[] = {"描画色", "背景色", "白", "黒", "赤", "緑", "青"};
const char* const kKindTexts[] = {"2 色 (1 ﾋﾞｯﾄ)", "16 色 (4 ﾋﾞｯﾄ)", "256 階調ｸﾞﾚｰｽｹｰﾙ (8 ﾋﾞｯﾄ)",
                                  "256 色 (8 ﾋﾞｯﾄ)", "1677 万色 (24 ﾋﾞｯﾄ)"};
constexpr int kHelpButton = kHelpButtonId;

// Adds the closing row of buttons. Button 1 is the one CFindFileDlg enables and disables, and the
// help button's id is the one DialogWithHelp::OnCommand answers.
void AddButtons(ui::DialogTemplate& t, const char* ok_text = "OK") {
  t.controls.push_back({K::Button, 1, ok_text, "", ui::kControlDefault});
  t.controls.push_back({K::Button, 2, "ｷｬﾝｾﾙ", "", ui::kControlSameRow});
  t.controls.push_back({K::Button, kHelpButton, "ﾍﾙﾌﾟ(&H)", "", ui::kControlSameRow});
}

// Controls that the code never addresses have the id -1. The memory label has an id of its own
// because UpdateMemoryText rewrites it.
ui::DialogTemplate MakeNewImage() {
  ui::DialogTemplate t;
  t.id = kNewImageTemplate;
  t.caption = "新規作成";
  t.controls.push_back({K::GroupBegin, -1, "新規画像のﾌﾟﾛﾊﾟﾃｨ"});
  t.controls.push_back({K::Label, -1, "幅(&W):"});
  t.controls.push_back({K::SpinEdit, CNewImageDlg::kWidth, "", "幅 (ﾋﾟｸｾﾙ)"});
  t.controls.push_back({K::Label, -1, "x", "", ui::kControlSameRow});
  t.controls.push_back({K::Label, -1, "高さ(&E):", "", ui::kControlSameRow});
  t.controls.push_back({K::SpinEdit, CNewImageDlg::kHeight, "", "高さ (ﾋﾟｸｾﾙ)"});
  t.controls.push_back({K::Label, -1, "背景色(&B):"});
  t.controls.push_back({K::ComboBox, CNewImageDlg::kBackground, "", "背景色"});
  t.controls.push_back({K::Label, -1, "画像ﾀｲﾌﾟ(&I):"});
  t.controls.push_back({K::ComboBox, CNewImageDlg::kKind, "", "画像ﾀｲﾌﾟ"});
  t.controls.push_back({K::Label, CNewImageDlg::kMemory, "必要ﾒﾓﾘ"});
  t.controls.push_back({K::GroupEnd});
  AddButtons(t);
  return t;
}

// The two size labels carry ids because ExchangeData fills them from the dialog's text members.
ui::DialogTemplate MakeRangeSelect() {
  ui::DialogTemplate t;
  t.id = kRangeSelectTemplate;
  t.caption = "範囲の選択";
  t.controls.push_back({K::Label, CRangeSelectDlg::kImageSize, "画像ｻｲｽﾞ:"});
  t.controls.push_back({K::Label, -1, "左(&L)"});
  t.controls.push_back({K::Edit, CRangeSelectDlg::kLeft, "", "左"});
  t.controls.push_back({K::Label, -1, "上(&T)", "", ui::kControlSameRow});
  t.controls.push_back({K::Edit, CRangeSelectDlg::kTop, "", "上", ui::kControlSameRow});
  t.controls.push_back({K::Label, -1, "右(&R)"});
  t.controls.push_back({K::Edit, CRangeSelectDlg::kRight, "", "右"});
  t.controls.push_back({K::Label, -1, "下(&B)", "", ui::kControlSameRow});
  t.controls.push_back({K::Edit, CRangeSelectDlg::kBottom, "", "下", ui::kControlSameRow});
  t.controls.push_back({K::Label, CRangeSelectDlg::kSelectionSize, "選択範囲のｻｲｽﾞ:"});
  AddButtons(t);
  return t;
}

ui::DialogTemplate MakeTransparentColour() {
  ui::DialogTemplate t;
  t.id = kTransparentColourTemplate;
  t.caption = "透過色の選択";
  t.controls.push_back({K::Label, -1, "透過色(&T):"});
  t.controls.push_back({K::ComboBox, CTransparentColorDlg::kColour, "", "透過色"});
  t.controls.push_back({K::Label, -1, "許容誤差(&O):"});
  // The range in this text is only a hint. The limits themselves stand in the constructor and in
  // ExchangeData, and the three have to change together.
  t.controls.push_back({K::SpinEdit, CTransparentColorDlg::kTolerance, "", "許容誤差 (0 - 200)"});
  AddButtons(t);
  return t;
}

ui::DialogTemplate MakeMaskFromImage() {
  ui::DialogTemplate t;
  t.id = kMaskFromImageTemplate;
  t.caption = "画像からﾏｽｸを追加";
  t.controls.push_back({K::Label, -1, "作成元ｳｲﾝﾄﾞｳ:"});
  t.controls.push_back({K::ComboBox, CMaskFromImageDlg::kSource, "", "作成元ｳｲﾝﾄﾞｳ"});
  t.controls.push_back({K::GroupBegin, -1, "ﾏｽｸの作成元"});
  // The two radio buttons stand for method 0 and 1 in CMaskFromImageDlg::ExchangeData.
  t.controls.push_back({K::Radio, CMaskFromImageDlg::kLuminance, "画像全体の明度(&L)"});
  t.controls.push_back({K::Radio, CMaskFromImageDlg::kNonZero, "0 以外の値(&A)"});
  t.controls.push_back({K::GroupEnd});
  t.controls.push_back({K::CheckBox, CMaskFromImageDlg::kInvert, "ﾏｽｸ ﾃﾞｰﾀを反転する(&I)"});
  AddButtons(t);
  return t;
}

ui::DialogTemplate MakeSelectCriteria() {
  ui::DialogTemplate t;
  t.id = kSelectCriteriaTemplate;
  t.caption = "選択";
  t.controls.push_back({K::Label, -1, "選択基準(&S):"});
  t.controls.push_back({K::ComboBox, CSelectCriteriaDlg::kCriterion, "", "選択基準"});
  t.controls.push_back({K::Label, -1, "一致条件(&E):"});
  t.controls.push_back({K::Edit, CSelectCriteriaDlg::kText, "", "一致条件"});
  AddButtons(t);
  return t;
}

ui::DialogTemplate MakeFindFile() {
  ui::DialogTemplate t;
  t.id = kFindFileTemplate;
  t.caption = "検索";
  t.controls.push_back({K::Label, -1, "検索する文字列(&F):"});
  t.controls.push_back({K::Edit, CFindFileDlg::kText, "", "検索する文字列"});
  t.controls.push_back({K::CheckBox, CFindFileDlg::kMatchCase, "大文字/小文字を区別する(&M)"});
  // Only the caption differs from the other dialogs; the button keeps id 1, which CFindFileDlg
  // switches on and off.
  AddButtons(t, "先頭を検索");
  return t;
}

ui::DialogTemplate MakeSelectionOpacity() {
  ui::DialogTemplate t;
  t.id = kSelectionOpacityTemplate;
  t.caption = "選択範囲の不透明度";
  t.controls.push_back({K::Label, -1, "全体の不透明度(&O) (%):"});
  t.controls.push_back({K::SpinEdit, CSelectionOpacityDlg::kOpacity, "", "不透明度 (1 - 200)"});
  AddButtons(t);
  return t;
}

ui::DialogTemplate MakeFeather() {
  ui::DialogTemplate t;
  t.id = kFeatherTemplate;
  t.caption = "境界をぼかす";
  t.controls.push_back({K::Label, -1, "平滑度(&F):"});
  t.controls.push_back({K::SpinEdit, CFeatherDlg::kAmount, "", "平滑度 (0 - 40)"});
  AddButtons(t);
  return t;
}

// A list selection exchanged with a member.
void ExchangeSelection(ui::DialogModel& dialog, bool save, int id, int* value) {
  if (save)
    *value = dialog.Selection(id);
  else
    dialog.SetSelection(id, *value);
}

// Sets the range of the spin control itself; a typed number is checked separately, by
// ExchangeIntRange in the dialog's ExchangeData.
void SetIntegerSpin(ui::DialogModel& dialog, int id, int minimum, int maximum) {
  ui::SpinEditState& spin = dialog.Spin(id);
  spin.SetValueType(ui::kSpinInteger);
  spin.SetRange(minimum, maximum);
}

// The number a field holds while the user types; the previous value when
// it holds none.
int LenientInt(const std::string& text, int previous) {
  long parsed = 0;
  // long may be wider than int, so the upper bound is tested before the cast. Negative numbers
  // also fall back to the previous value.
  if (!platform::ParseLongExact(platform::ExpressionAsciiForms(text), &parsed) || parsed < 0 || parsed > INT_MAX) return previous;
  return static_cast<int>(parsed);
}

}  // namespace

// The templates are built on the first call and live to the end of the program, so the returned
// reference stays valid. The default case serves the opacity dialog, and with it an id that is not
// listed.
const ui::DialogTemplate& ImageDialogTemplateOf(int template_id) {
  static const ui::DialogTemplate kNewImage = MakeNewImage();
  static const ui::DialogTemplate kRange = MakeRangeSelect();
  static const ui::DialogTemplate kTransparent = MakeTransparentColour();
  static const ui::DialogTemplate kMask = MakeMaskFromImage();
  static const ui::DialogTemplate kCriteria = MakeSelectCriteria();
  static const ui::DialogTemplate kFind = MakeFindFile();
  static const ui::DialogTemplate kOpacity = MakeSelectionOpacity();
  static const ui::DialogTemplate kFeather = MakeFeather();
  switch (template_id) {
    case kNewImageTemplate: return kNewImage;
    case kRangeSelectTemplate: return kRange;
    case kTransparentColourTemplate: return kTransparent;
    case kMaskFromImageTemplate: return kMask;
    case kSelectCriteriaTemplate: return kCriteria;
    case kFindFileTemplate: return kFind;
    case kFeatherTemplate: return kFeather;
    default: return kOpacity;
  }
}

int NewImageKindBits(int kind) {
  // In the order of kKindTexts: both 8-bit kinds, greyscale and 256 colours, have their own place.
  // An index outside the list, such as -1 for no selection, counts as 24 bits.
  static const int kBits[] = {1, 4, 8, 8, 24};
  return kind >= 0 && kind < 5 ? kBits[kind] : 24;
}

std::string NewImageMemoryText(int width, int height, int kind) {
  const std::uint32_t bits = static_cast<std::uint32_t>(NewImageKindBits(kind));
  // Rows are padded to four bytes, as in a DIB: 101 pixels of 24 bits are 2424 bits, (2424 + 31) /
  // 32 = 75 whole units and a start on the next, so 76 * 4 = 304 bytes. The 64-bit type keeps
  // large sizes from overflowing.
  const std::uint64_t row = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  return "必要ﾒﾓﾘ: " + MemorySizeText(static_cast<std::uint64_t>(height) * row);
}

// --- New image.

CNewImageDlg::CNewImageDlg() : DialogWithHelp(ImageDialogTemplateOf(kNewImageTemplate)) {
  SetItems(kBackground, {std::begin(kColourChoices), std::end(kColourChoices)});
  SetItems(kKind, {std::begin(kKindTexts), std::end(kKindTexts)});
  // The arrows start at 2, although the fields take 1.
  SetIntegerSpin(*this, kWidth, 2, 32767);
  SetIntegerSpin(*this, kHeight, 2, 32767);
}

// The controls have to be filled first, because UpdateMemoryText reads them and not the members.
void CNewImageDlg::OnInitDialog() {
  UpdateData(false);
  UpdateMemoryText();
}

bool CNewImageDlg::ExchangeData(bool save) {
  ExchangeSelection(*this, save, kKind, &kind);
  // Height and width go through copies, so neither member changes unless both numbers are
  // accepted.
  int h = height, w = width;
  if (!ExchangeIntRange(save, kHeight, &h, 1, 32767)) return false;
  if (!ExchangeIntRange(save, kWidth, &w, 1, 32767)) return false;
  height = h;
  width = w;
  ExchangeSelection(*this, save, kBackground, &background);
  return true;
}

// The background has no influence on the memory needed, so a change of it is ignored.
void CNewImageDlg::OnControlChanged(int id) {
  if (id == kKind || id == kWidth || id == kHeight) UpdateMemoryText();
}

// Works from the text as typed, since the members width and height take new values only when
// ExchangeData saves.
void CNewImageDlg::UpdateMemoryText() {
  long h = 0, w = 0;
  platform::ParseLongExact(platform::ExpressionAsciiForms(Text(kHeight)), &h);
  platform::ParseLongExact(platform::ExpressionAsciiForms(Text(kWidth)), &w);
  SetText(kMemory, NewImageMemoryText(static_cast<int>(w), static_cast<int>(h), Selection(kKind)));
}

// --- Range selection.

CRangeSelectDlg::CRangeSelectDlg() : DialogWithHelp(ImageDialogTemplateOf(kRangeSelectTemplate)) {}

// Orders the edges, so rect never has a negative size even if the user enters them the wrong way
// round: left 50 and right 20 give 20 to 50, a width of 30. The members left and right themselves
// keep what was entered.
void CRangeSelectDlg::Recompute() {
  rect = {std::min(left, right), std::min(top, bottom), std::max(left, right),
          std::max(top, bottom)};
  selection_size_line = "選択範囲のｻｲｽﾞ: " + std::to_string(rect.right - rect.left) + " x " +
                        std::to_string(rect.bottom - rect.top);
}

void CRangeSelectDlg::OnInitDialog() {
  // An edge past the image moves the whole rectangle back, not past 0.
  if (right > image_width) {
    // In an image 100 wide, left 80 and right 130 have an excess of 30 and become 50 and 100,
    // still 50 wide. With left 20 the excess is larger than left, so left becomes 0 and the range
    // shrinks.
    const int excess = right - image_width;
    right = image_width;
    left = excess < left ? left - excess : 0;
  }
  if (bottom > image_height) {
    const int excess = bottom - image_height;
    bottom = image_height;
    top = excess < top ? top - excess : 0;
  }
  // Both size lines have to be ready before UpdateData(false), which puts them into the labels.
  image_size_line =
      "画像ｻｲｽﾞ: " + std::to_string(image_width) + " x " + std::to_string(image_height);
  Recompute();
  UpdateData(false);
}

bool CRangeSelectDlg::ExchangeData(bool save) {
  // The four numbers are collected first, so one refused field leaves all four edges as they were.
  int values[4] = {left, top, right, bottom};
  const int ids[4] = {kLeft, kTop, kRight, kBottom};
  for (int i = 0; i < 4; ++i)
    if (!ExchangeIntRange(save, ids[i], &values[i], 0, INT_MAX)) return false;
  left = values[0];
  top = values[1];
  right = values[2];
  bottom = values[3];
  ExchangeText(save, kImageSize, &image_size_line);
  ExchangeText(save, kSelectionSize, &selection_size_line);
  // Comes after the text exchange, so that the size line and rect follow the numbers just taken
  // and not the label's earlier text.
  if (save) Recompute();
  return true;
}

// Follows the typing: reads all four fields, recomputes the range and writes everything back.
// Other controls are ignored, as they do not affect the range.
void CRangeSelectDlg::OnControlChanged(int id) {
  if (id != kLeft && id != kTop && id != kRight && id != kBottom) return;
  // An edge whose field holds no usable number keeps its previous value, which UpdateData(false)
  // then shows again.
  left = LenientInt(Text(kLeft), left);
  top = LenientInt(Text(kTop), top);
  right = LenientInt(Text(kRight), right);
  bottom = LenientInt(Text(kBottom), bottom);
  // Only the edge being edited is held to the image: typing 500 for right in an image 300 wide
  // gives 300 and leaves the other three alone.
  if (id == kLeft) left = std::min(left, image_width);
  if (id == kRight) right = std::min(right, image_width);
  if (id == kTop) top = std::min(top, image_height);
  if (id == kBottom) bottom = std::min(bottom, image_height);
  Recompute();
  UpdateData(false);
}

// --- Transparent colour.

CTransparentColorDlg::CTransparentColorDlg()
    : DialogWithHelp(ImageDialogTemplateOf(kTransparentColourTemplate)) {
  SetItems(kColour, {std::begin(kColourChoices), std::end(kColourChoices)});
  SetIntegerSpin(*this, kTolerance, 0, 200);
}

bool CTransparentColorDlg::ExchangeData(bool save) {
  // The copy keeps tolerance unchanged when the number is refused, and the colour is then not
  // exchanged either.
  int t = tolerance;
  if (!ExchangeIntRange(save, kTolerance, &t, 0, 200)) return false;
  tolerance = t;
  ExchangeSelection(*this, save, kColour, &colour);
  return true;
}

// --- Mask from image.

CMaskFromImageDlg::CMaskFromImageDlg(CQRXDoc* current,
                                     std::vector<std::pair<std::string, CQRXDoc*>> others)
    : DialogWithHelp(ImageDialogTemplateOf(kMaskFromImageTemplate)), document(current) {
  // The current image comes first, so index 0, which OnInitDialog selects, stands for it.
  entries_.push_back({"現在の画像", current});
  // The current image may also be among the others; it is skipped there so that it is listed once.
  for (auto& entry : others)
    if (entry.second != current) entries_.push_back(std::move(entry));
}

void CMaskFromImageDlg::OnInitDialog() {
  std::vector<std::string> titles;
  // The titles keep the order of entries_, because ExchangeData and OnOK use the list's selection
  // as an index into it.
  for (const auto& entry : entries_) titles.push_back(entry.first);
  SetItems(kSource, std::move(titles));
  SetSelection(kSource, 0);
  UpdateData(false);
}

bool CMaskFromImageDlg::ExchangeData(bool save) {
  ExchangeCheck(save, kInvert, &invert);
  if (save) {
    // -1 means that neither button is checked; with that value the other direction checks neither.
    method = Checked(kLuminance) ? 0 : Checked(kNonZero) ? 1 : -1;
    const int index = Selection(kSource);
    chosen_title = index >= 0 && index < static_cast<int>(entries_.size()) ? entries_[index].first
                                                                            : std::string();
  } else {
    SetChecked(kLuminance, method == 0);
    SetChecked(kNonZero, method == 1);
  }
  return true;
}

// Turns the selection into the document before the base class handles OK. An index outside
// entries_ gives a null document, so a caller has to allow for that.
void CMaskFromImageDlg::OnOK() {
  const int index = Selection(kSource);
  document = index >= 0 && index < static_cast<int>(entries_.size()) ? entries_[index].second
                                                                      : nullptr;
  ui::DialogModel::OnOK();
}

// --- Select, find and opacity.

CSelectCriteriaDlg::CSelectCriteriaDlg()
    : DialogWithHelp(ImageDialogTemplateOf(kSelectCriteriaTemplate)) {
  // The member criterion is an index into this list, so the order has to match the code that
  // evaluates it.
  SetItems(kCriterion, {"ﾌｧｲﾙ名", "拡張子", "幅", "高さ", "Bits/Pixel"});
}

bool CSelectCriteriaDlg::ExchangeData(bool save) {
  ExchangeSelection(*this, save, kCriterion, &criterion);
  ExchangeText(save, kText, &text);
  return true;
}

CFindFileDlg::CFindFileDlg() : DialogWithHelp(ImageDialogTemplateOf(kFindFileTemplate)) {}

void CFindFileDlg::OnInitDialog() {
  UpdateData(false);
  // OK is available only with something to search for. The test reads the field and therefore has
  // to follow UpdateData.
  SetEnabled(1, !Text(kText).empty());
}

bool CFindFileDlg::ExchangeData(bool save) {
  ExchangeText(save, kText, &text);
  ExchangeCheck(save, kMatchCase, &match_case);
  return true;
}

// Repeats the test of OnInitDialog at each change of the text, so that clearing the field disables
// OK again.
void CFindFileDlg::OnControlChanged(int id) {
  if (id == kText) SetEnabled(1, !Text(kText).empty());
}

CSelectionOpacityDlg::CSelectionOpacityDlg()
    : DialogWithHelp(ImageDialogTemplateOf(kSelectionOpacityTemplate)) {
  // The same limits as in ExchangeData below; 0 is not accepted, and values above 100 are.
  SetIntegerSpin(*this, kOpacity, 1, 200);
}

bool CSelectionOpacityDlg::ExchangeData(bool save) {
  int value = opacity;
  if (!ExchangeIntRange(save, kOpacity, &value, 1, 200)) return false;
  opacity = value;
  return true;
}

CFeatherDlg::CFeatherDlg() : DialogWithHelp(ImageDialogTemplateOf(kFeatherTemplate)) {
  // Unlike the opacity, the amount may be 0. ExchangeData repeats these limits for typed numbers.
  SetIntegerSpin(*this, kAmount, 0, 40);
}

bool CFeatherDlg::ExchangeData(bool save) {
  // Checked in a copy, so a refused number leaves amount at its last accepted value.
  int value = amount;
  if (!ExchangeIntRange(save, kAmount, &value, 0, 40)) return false;
  amount = value;
  return true;
}

}  // namespace imageeditor
