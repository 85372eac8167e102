/*
 * Asks for the values of a colour adjustment and shows their effect while they are typed.
 * AskColourAdjustment loads the values from the "Adjust" settings, runs the dialog and stores them
 * again after OK, which is how they reach the job. CAdjustDlg serves seven commands from one table
 * of captions, ranges and keys; CGammaDlg stands apart because its value is a real number. In
 * both, the edit's text is the source of the preview's value, so it is parsed and held to its
 * range before an engine runs.
 */
#include "imageeditor/tools/adjustment_dialogs.h"

#include "imageeditor/tools/colour_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "imageeditor/processing/colour/hsl_adjustments.h"
#include "imageeditor/processing/colour/tone_adjustments.h"
#include "imageeditor/processing/dialogs/parameter_dialogs.h"
#include "imageeditor/processing/image_job.h"
#include "imageeditor/qrx_doc.h"
#include "platform/expression.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "ui/modal_dialog.h"
#include "ui/spin.h"

namespace imageeditor {
namespace {

using K = ui::ControlKind;
constexpr unsigned kRow = ui::kControlSameRow;

// `count` tells how many of the three slots in labels, keys and defaults are in use; the rest stay
// null or 0. One range serves all the values of a row.
struct AdjustmentRow {
  std::uint32_t command;
  int count;
  const char* caption;
  const char* labels[3];
  int low, high;
  int help_id;
  const char* keys[3];
  int defaults[3];
};

// The defaults 8 of "Posterize" and 255 of "Solarize" lie one above their ranges, so ReadValues
// shows them as 7 and 254. The keys are the ones ColorCommandThreadProc reads, so a key renamed
// here has to be renamed there too.
constexpr AdjustmentRow kAdjustmentRows[] = {
    {32831, 1, "ﾎﾟｽﾀﾘｾﾞｰｼｮﾝ", {"&Bits/Channel:"}, 1, 7, 32514, {"Posterize"}, {8}},
    {32832, 1, "ｿﾗﾘｾﾞｰｼｮﾝ", {"しきい値(&T):"}, 1, 254, 32515, {"Solarize"}, {255}},
    {32828, 2, "単色効果", {"色相(&H):", "彩度(&S):"}, 0, 255, 32513,
     {"ColorizeHue", "ColorizeSaturation"}, {0, 0}},
    {32839, 2, "明るさ/ｺﾝﾄﾗｽﾄ", {"% 明るさ(&B):", "% ｺﾝﾄﾗｽﾄ(&C):"}, -100, 100, 32512,
     {"Brightness", "Contrast"}, {0, 0}},
    {32841, 3, "ﾊｲﾗｲﾄ/中間調/ｼｬﾄﾞｳ", {"% ﾊｲﾗｲﾄ(&I):", "% 中間調(&M):", "% ｼｬﾄﾞｳ(&S):"}, 0, 100,
     32518, {"Highlight", "Midtone", "Shadow"}, {100, 50, 0}},
    {32842, 3, "色相/彩度/明度", {"% 色相(&U):", "% 彩度(&S):", "% 明度(&L):"}, -100, 100, 32517,
     {"Hue", "Saturation", "Luminance"}, {0, 0, 0}},
    {32843, 3, "RGBｶﾗｰ", {"% 赤(&R):", "% 緑(&G):", "% 青(&B):"}, -100, 100, 32516,
     {"Red", "Green", "Blue"}, {0, 0, 0}},
};

// Null for a command without a row, gamma's 32844 among them; the callers test for it.
const AdjustmentRow* RowOf(std::uint32_t command) {
  for (const AdjustmentRow& s : kAdjustmentRows)
    if (s.command == command) return &s;
  return nullptr;
}

// Slot k of kEdits, kLabels and CAdjustDlg::values belongs to the same number.
constexpr int kEdits[3] = {CAdjustDlg::kFirstEdit, CAdjustDlg::kSecondEdit, CAdjustDlg::kThirdEdit};
constexpr int kLabels[3] = {1064, 1065, 1066};

// The ids do not rise with the count: one value has 1507, two have 1505, three have 1508.
int TemplateIdOf(int count) { return count == 1 ? 1507 : count == 2 ? 1505 : 1508; }

// The three templates are built at the first call and not changed afterwards, so the returned
// reference stays good for the dialog's whole life. Labels and title are left empty for
// OnInitDialog to fill. The count is held to 1..3 before it becomes an index: 5 gives the third
// template.
const ui::DialogTemplate& AdjustTemplate(int count) {
  static const std::vector<ui::DialogTemplate> templates = [] {
    std::vector<ui::DialogTemplate> all;
    for (int n = 1; n <= 3; ++n) {
      ui::DialogTemplate t{TemplateIdOf(n), "", {}};
      for (int k = 0; k < n; ++k) {
        t.controls.push_back({K::Label, kLabels[k], ""});
        t.controls.push_back({K::SpinEdit, kEdits[k], "", "", 0, 6});
      }
      t.controls.push_back({K::Picture, kPreviewBox, "", "ﾌﾟﾚﾋﾞｭｰ", 0, 14, 9});
      t.controls.push_back({K::Button, kPreviewButton, "ﾌﾟﾚﾋﾞｭｰ(&P)", "", 0});
      t.controls.push_back({K::Button, 1, "OK", "", ui::kControlDefault});
      t.controls.push_back({K::Button, 2, "ｷｬﾝｾﾙ", "", kRow});
      t.controls.push_back({K::Button, kHelpButtonId, "ﾍﾙﾌﾟ(&H)", "", kRow});
      all.push_back(t);
    }
    return all;
  }();
  return templates[static_cast<std::size_t>(std::clamp(count, 1, 3) - 1)];
}

const ui::DialogTemplate& GammaTemplate() {
  static const ui::DialogTemplate t{
      CGammaDlg::kTemplate,
      "ｶﾞﾝﾏ補正",
      {{K::Label, -1, "補正値(&C):"},
       {K::SpinEdit, CGammaDlg::kGamma, "", "0.01 - 4.99", 0, 6},
       {K::Picture, kPreviewBox, "", "ﾌﾟﾚﾋﾞｭｰ", 0, 14, 9},
       {K::Button, kPreviewButton, "ﾌﾟﾚﾋﾞｭｰ(&P)", "", 0},
       {K::Button, 1, "OK", "", ui::kControlDefault},
       {K::Button, 2, "ｷｬﾝｾﾙ", "", kRow},
       {K::Button, kHelpButtonId, "ﾍﾙﾌﾟ(&H)", "", kRow}}};
  return t;
}

// An engine's preview result; a failure is told and shows the source.
void Keep(Status status, const HDIB& source, HDIB* result) {
  if (!Failed(status)) return;
  ReportError(status);
  DuplicateGlobalBlock(source, result);
}

// The whole hundredths of a number as it is written, the rest dropped: the
// binary value of 1.15 lies a little below it (114.99... hundredths), and a
// gamma kept in single precision up to 0.00003 hundredths off, so a plain
// truncation took a hundredth off such numbers.
int HundredthsOf(double value) { return static_cast<int>(value * 100 + (value < 0 ? -1e-4 : 1e-4)); }

// Two decimals in every case, 220 as "2.20", which lets OnLeaveControl compare texts to see
// whether the edit needs rewriting.
std::string HundredthsText(int v) { return platform::FormatC("%.2f", v / 100.0); }

}  // namespace

// --- One, two or three values.

CAdjustDlg::CAdjustDlg(int count, std::uint32_t command)
    : CPreviewDlg(AdjustTemplate(count)), count_(std::clamp(count, 1, 3)), command_(command) {
  if (const AdjustmentRow* s = RowOf(command)) {
    low_ = s->low;
    high_ = s->high;
  }
  // With a command that has no row the range is still 0..0 here, and ApplyToPreview makes no image
  // for it.
  for (int k = 0; k < count_; ++k) {
    ui::SpinEditState& spin = Spin(kEdits[k]);
    spin.SetValueType(ui::kSpinInteger);
    spin.SetRange(low_, high_);
  }
}

void CAdjustDlg::OnInitDialog() {
  CPreviewDlg::OnInitDialog();
  const AdjustmentRow* s = RowOf(command_);
  if (!s) return;
  SetCaption(s->caption);
  for (int k = 0; k < count_; ++k) SetText(kLabels[k], s->labels[k] ? s->labels[k] : "");
  // Runs last, so that whatever the edits hold by now is within the range, and `values` with it,
  // before the user changes anything.
  ReadValues();
}

bool CAdjustDlg::ExchangeData(bool save) {
  // OK may come before the preview's timer has held a value just typed to
  // its range; the value run is the one the preview would show.
  if (save) ReadValues();
  // The first edit that fails ends the exchange; those after it are not looked at.
  for (int k = 0; k < count_; ++k)
    if (!ExchangeInt(save, kEdits[k], &values[k])) return false;
  return true;
}

// Text without a leading number keeps the value last read, so an unfinished entry does not disturb
// the preview. In a range of -100..100 the text "250" becomes 100, both in `values` and in the
// edit.
void CAdjustDlg::ReadValues() {
  for (int k = 0; k < count_; ++k) {
    long v = 0;
    if (!LeadingNumber(Text(kEdits[k]), &v)) v = values[k];
    const long held = std::clamp<long>(v, low_, high_);
    values[k] = static_cast<int>(held);
    // Rewritten only when the value was pulled in or the edit is empty: setting the text on each
    // run would replace what the user is still typing.
    if (held != v || Text(kEdits[k]).empty()) SetText(kEdits[k], std::to_string(held));
  }
}

void CAdjustDlg::OnControlChanged(int id) {
  if (id != kFirstEdit && id != kSecondEdit && id != kThirdEdit) return;
  // With two or three values a change in one of the edits asks for a new preview even when it is
  // not a number; ReadValues then falls back on the last value.
  if (count_ == 1) {
    long v = 0;
    if (!LeadingNumber(Text(id), &v)) return;  // only a number refreshes
  }
  RequestPreviewUpdate();
}

// Gives the effect the job will have, by the same engine calls as ColorCommandThreadProc but with
// a null progress. Values that change nothing copy the source instead of running an engine. A
// command without a case leaves `result` as it was.
void CAdjustDlg::ApplyToPreview(const HDIB& source, HDIB* result) {
  ReadValues();
  const int a = values[0], b = values[1], c = values[2];
  Status s = kOk;
  switch (command_) {
    case 32831: s = PosterizeDIB(nullptr, source, result, a); break;
    case 32832: s = ApplyDIBToneCurve(nullptr, source, result, a, 4); break;
    case 32828: s = ColorizeDIB(nullptr, source, result, a, b); break;
    case 32839:
      if (a == 0 && b == 0) return Keep(DuplicateGlobalBlock(source, result), source, result);
      if (a == 0) {
        s = ApplyDIBToneCurve(nullptr, source, result, b, 3);
      } else {
        // Brightness first, then contrast on its result: 20 and -10 make two passes, 0 and -10
        // make one. The worker keeps the same order, and changing it in one place would let the
        // preview and the final image differ.
        s = ApplyDIBToneCurve(nullptr, source, result, a, 2);
        if (!Failed(s) && b != 0) {
          // The first pass's image is moved out so that the second has a source separate from the
          // block it writes.
          const HDIB first = std::move(*result);
          result->reset();
          s = ApplyDIBToneCurve(nullptr, first, result, b, 3);
        }
      }
      break;
    case 32841:
      // 100, 50 and 0 are the neutral values here, not three zeros.
      if (a == 100 && b == 50 && c == 0) return Keep(DuplicateGlobalBlock(source, result), source, result);
      s = AdjustDIBHighlightMidtoneShadow(nullptr, source, result, a, b, c);
      break;
    case 32842:
      if (a == 0 && b == 0 && c == 0) return Keep(DuplicateGlobalBlock(source, result), source, result);
      s = AdjustDIBHSL(nullptr, source, result, a, b, c);
      break;
    case 32843:
      if (a == 0 && b == 0 && c == 0) return Keep(DuplicateGlobalBlock(source, result), source, result);
      s = AdjustDIBRGB(nullptr, source, result, a, b, c);
      break;
    default: return;
  }
  Keep(s, source, result);
}

// --- Gamma.

CGammaDlg::CGammaDlg() : CPreviewDlg(GammaTemplate()) {
  ui::SpinEditState& spin = Spin(kGamma);
  spin.SetValueType(ui::kSpinReal);
  spin.real_step = 0.01;
  spin.SetRange(0.01, 4.99);
}

// Reads the edit without changing it. "1.15" gives 115, and "7" gives 499 instead of 700, so the
// preview gets a gamma within range whatever is typed.
int CGammaDlg::Hundredths() const {
  return std::clamp(HundredthsOf(platform::ParseDouble(platform::ExpressionAsciiForms(Text(kGamma)))), 1, 499);
}

void CGammaDlg::OnInitDialog() {
  CPreviewDlg::OnInitDialog();
  // Brings the text to two decimals: "2.2" becomes "2.20".
  SetText(kGamma, HundredthsText(Hundredths()));
}

bool CGammaDlg::ExchangeData(bool save) {
  if (!save) {
    // A gamma from the settings is held to the range before it is shown.
    SetText(kGamma, HundredthsText(std::clamp(HundredthsOf(gamma), 1, 499)));
    return true;
  }
  double value = 0;
  if (!ExchangeDouble(true, kGamma, &value)) return false;
  // The small allowance keeps 0.01 and 4.99 themselves from being refused over binary rounding. A
  // value outside is refused with a message here, not pulled in.
  if (value < 0.01 - 1e-9 || value > 4.99 + 1e-9)
    return Refuse(kGamma, ui::kMsgNumberRange, "0.01", "4.99");
  gamma = static_cast<float>(value);
  return true;
}

void CGammaDlg::OnControlChanged(int id) {
  if (id != kGamma) return;
  const std::string text = platform::ExpressionAsciiForms(Text(kGamma));
  if (text.empty()) return;
  // "2.2" gives 220 and refreshes the preview; "5" gives 500 and is replaced by "4.99". "0.00" has
  // four characters and becomes "0.01", while "0.0" is left alone without a refresh.
  const int v = HundredthsOf(platform::ParseDouble(text));
  if (v < 0 || (v == 0 && text.size() >= 4)) {
    SetText(kGamma, "0.01");  // "0" or "0.0" may stand while typing on
  } else if (v >= 500) {
    SetText(kGamma, "4.99");
  } else if (v >= 1) {
    RequestPreviewUpdate();
    return;
  } else {
    return;
  }
  // Selects all four characters of the text just put in, so that the next key typed replaces it.
  SetEditSelection(kGamma, 0, 4);
  RequestPreviewUpdate();
}

void CGammaDlg::OnLeaveControl(int id) {
  if (id != kGamma) return;
  // The unfinished entries OnControlChanged lets stand, such as "0.0", end here as "0.01".
  const std::string held = HundredthsText(Hundredths());
  if (Text(kGamma) != held) SetText(kGamma, held);
}

void CGammaDlg::ApplyToPreview(const HDIB& source, HDIB* result) {
  Keep(AdjustDIBGamma(nullptr, source, result, static_cast<float>(Hundredths()) * 0.01f), source,
       result);
}

// --- The asking.

bool AskColourAdjustment(ImageJobRecord& record) {
  // The settings are reached through the document, so without one there is nothing to ask with.
  if (!record.document) return false;
  platform::Profile& settings = *record.document->app().settings;
  // Has to run before RunModalDialog: the preview works on the source handed over here.
  auto prepare = [&](CPreviewDlg& dialog) {
    dialog.m_pDocument = record.document;
    dialog.m_nApplyMode = static_cast<int>(record.apply_mode);
    dialog.m_hSourceDIB = record.source;
  };
  if (record.command_id == 32844) {
    CGammaDlg dialog;
    prepare(dialog);
    dialog.gamma = static_cast<float>(platform::ParseDouble(settings.GetString("Adjust", "Gamma", "2.20")));
    // Any result but 1, the OK button's id, leaves the settings as they were.
    if (ui::RunModalDialog(dialog) != 1) return false;
    // Gamma is stored as text with two decimals, which the worker parses again: 1.234 is kept as
    // "1.23".
    settings.WriteString("Adjust", "Gamma", platform::FormatC("%.2f", dialog.gamma));
    return true;
  }
  const AdjustmentRow* row = RowOf(record.command_id);
  if (!row) return false;
  CAdjustDlg dialog(row->count, row->command);
  prepare(dialog);
  for (int k = 0; k < row->count; ++k)
    dialog.values[k] = settings.GetInt("Adjust", row->keys[k], row->defaults[k]);
  if (ui::RunModalDialog(dialog) != 1) return false;
  // The values reach the worker through these settings, not through the record.
  for (int k = 0; k < row->count; ++k) settings.WriteInt("Adjust", row->keys[k], dialog.values[k]);
  return true;
}

std::vector<int> AdjustmentDialogTemplates() { return {1505, 1507, 1508, CGammaDlg::kTemplate}; }

}  // namespace imageeditor
