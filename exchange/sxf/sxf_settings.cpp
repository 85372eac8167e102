/*
 * Keeps the SXF read and write settings in the profile store and lets the user edit them in two
 * modal dialogs. Loading fills a settings struct from the profile and saving writes it back under
 * the same sections and keys. Each dialog edits its own working copy and assigns it to the
 * caller's struct in OnOK, so leaving by another way changes nothing there. The dialogs do not
 * touch the profile, so a caller that wants the choice kept has to save it afterwards.
 */
#include "exchange/sxf/sxf_settings.h"

#include <cmath>

#include "geometry/format_double.h"
#include "geometry/settings_values.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "ui/modal_dialog.h"

namespace exchange::sxf {
namespace {

constexpr char kRead[] = "SXFRead";
constexpr char kWrite[] = "SXFWrite";

using ui::ControlKind;

ui::ControlDecl Row(ControlKind kind, int id, std::string text, unsigned flags = 0) {
  ui::ControlDecl c;
  c.kind = kind;
  c.id = id;
  c.text = std::move(text);
  c.flags = flags;
  return c;
}

// Both dialogs share this layout and the two tolerance ids; the radios, the check box and their
// texts are what differ. Each edit carries kControlSameRow so that it stands beside the label
// listed just before it, which makes the order of the rows matter.
std::vector<ui::ControlDecl> Controls(const char* group, int radio1, const char* text1, int radio2,
                                      const char* text2, int check, const char* check_text) {
  return {
      Row(ControlKind::GroupBegin, -1, group),
      Row(ControlKind::Radio, radio1, text1),
      Row(ControlKind::Radio, radio2, text2),
      Row(ControlKind::GroupEnd, -1, ""),
      Row(ControlKind::CheckBox, check, check_text),
      Row(ControlKind::Label, -1, "長さ許容差(&L)："),
      Row(ControlKind::Edit, kSxfLengthTolerance, "", ui::kControlSameRow),
      Row(ControlKind::Label, -1, "角度許容差(&A)："),
      Row(ControlKind::Edit, kSxfAngleTolerance, "", ui::kControlSameRow),
      Row(ControlKind::Button, 1, "OK", ui::kControlDefault),
      Row(ControlKind::Button, 2, "ｷｬﾝｾﾙ"),
  };
}

// "SXF読み込み:name.sfc" when there is a file.
void SetFileCaption(ui::DialogModel* dialog, const std::filesystem::path& file) {
  // Without a file the caption stays as the template has it.
  if (file.empty()) return;
  dialog->SetCaption(dialog->dialog_template().caption + ":" + file.filename().string());
}

// A tolerance is taken only when its text is a number other than 0.
void TakeTolerance(const std::string& text, double* value) {
  double parsed = 0;
  // On refused text the old value stays, so an emptied field or "0" keeps the previous tolerance
  // while "0.01" replaces it. The isfinite test is needed besides the zero test because NaN also
  // compares unequal to 0.
  if (platform::ParseDoubleExact(text, &parsed) && parsed != 0 && std::isfinite(parsed)) *value = parsed;
}

}  // namespace

void LoadSxfSettings(const platform::Profile& p, SxfSettings* s) {
  namespace sv = settings_values;
  // Freshly constructed settings supply the fallback for each key, so what the struct held before
  // the call has no influence on the result.
  const SxfReadSettings r;
  s->read.nReadLevel = sv::ReadInt(p, kRead, "nReadLevel", r.nReadLevel);
  s->read.nReadMode = sv::ReadInt(p, kRead, "nReadMode", r.nReadMode);
  s->read.Tolerance1R = sv::ReadDouble(p, kRead, "Tolerance1R", r.Tolerance1R);
  s->read.Tolerance2R = sv::ReadDouble(p, kRead, "Tolerance2R", r.Tolerance2R);
  s->read.Tolerance3R = sv::ReadDouble(p, kRead, "Tolerance3R", r.Tolerance3R);
  s->read.nFigureConv = sv::ReadInt(p, kRead, "nFigureConv", r.nFigureConv);
  s->read.bExplodeOneFigure = sv::ReadInt(p, kRead, "bExplodeOneFigure", r.bExplodeOneFigure);
  const SxfWriteSettings w;
  s->write.nWriteLevel = sv::ReadInt(p, kWrite, "nWriteLevel", w.nWriteLevel);
  s->write.nWriteMode = sv::ReadInt(p, kWrite, "nWriteMode", w.nWriteMode);
  s->write.Tolerance1W = sv::ReadDouble(p, kWrite, "Tolerance1W", w.Tolerance1W);
  s->write.Tolerance2W = sv::ReadDouble(p, kWrite, "Tolerance2W", w.Tolerance2W);
  s->write.Tolerance3W = sv::ReadDouble(p, kWrite, "Tolerance3W", w.Tolerance3W);
  s->write.nSymbolConv = sv::ReadInt(p, kWrite, "nSymbolConv", w.nSymbolConv);
  s->write.bOverlayConv = sv::ReadInt(p, kWrite, "bOverlayConv", w.bOverlayConv);
}

// Section and key names must stay the same as in LoadSxfSettings, or a saved value is not found
// again. Tolerances are written as text, the rest as integers.
void SaveSxfSettings(platform::Profile& p, const SxfSettings& s) {
  namespace sv = settings_values;
  p.WriteInt(kRead, "nReadLevel", s.read.nReadLevel);
  p.WriteInt(kRead, "nReadMode", s.read.nReadMode);
  p.WriteString(kRead, "Tolerance1R", sv::DoubleText(s.read.Tolerance1R));
  p.WriteString(kRead, "Tolerance2R", sv::DoubleText(s.read.Tolerance2R));
  p.WriteString(kRead, "Tolerance3R", sv::DoubleText(s.read.Tolerance3R));
  p.WriteInt(kRead, "nFigureConv", s.read.nFigureConv);
  p.WriteInt(kRead, "bExplodeOneFigure", s.read.bExplodeOneFigure);
  p.WriteInt(kWrite, "nWriteLevel", s.write.nWriteLevel);
  p.WriteInt(kWrite, "nWriteMode", s.write.nWriteMode);
  p.WriteString(kWrite, "Tolerance1W", sv::DoubleText(s.write.Tolerance1W));
  p.WriteString(kWrite, "Tolerance2W", sv::DoubleText(s.write.Tolerance2W));
  p.WriteString(kWrite, "Tolerance3W", sv::DoubleText(s.write.Tolerance3W));
  p.WriteInt(kWrite, "nSymbolConv", s.write.nSymbolConv);
  p.WriteInt(kWrite, "bOverlayConv", s.write.bOverlayConv);
}

const ui::DialogTemplate& SxfReadDialogTemplate() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for every dialog made from it.
  static const ui::DialogTemplate kTemplate{
      kSxfReadDialog, "SXF読み込み",
      Controls("部分図の変換", kSxfReadAsSymbol, "シンボル(&S)", kSxfReadExplode, "要素に分解(&I)",
               kSxfReadExplodeOne, "部分図が一つだけの場合、用紙上に展開(&E)")};
  return kTemplate;
}

const ui::DialogTemplate& SxfWriteDialogTemplate() {
  static const ui::DialogTemplate kTemplate{
      kSxfWriteDialog, "SXF書き込み",
      Controls("シンボルの変換", kSxfWriteAsPartial, "部分図(&F)", kSxfWriteAsElements, "用紙上の要素(&P)",
               kSxfWriteOverlays, "オーバーレイを部分図として変換(&O)")};
  return kTemplate;
}

// OK parses this text back, so its precision decides what an unedited tolerance becomes. A value
// so small that its text is "0" keeps its old number, since TakeTolerance refuses zero.
std::string SxfToleranceText(double value) { return geometry::FormatDoubleString(value, geometry::kDecimalsTrim); }

// --- Read dialog.

CSxfReadDlg::CSxfReadDlg(SxfReadSettings* settings, const std::filesystem::path& file)
    : ui::DialogModel(SxfReadDialogTemplate()), target_(settings), working_(*settings) {
  SetFileCaption(this, file);
}

void CSxfReadDlg::OnInitDialog() {
  // The controls are filled first because UpdateEnabling looks at the symbol radio.
  UpdateData(false);
  UpdateEnabling();
}

// Moves values between the controls and working_: into working_ when save is true, to the controls
// otherwise. The level, the mode and Tolerance3R have no control and pass through the copy
// unchanged.
bool CSxfReadDlg::ExchangeData(bool save) {
  if (save) {
    TakeTolerance(Text(kSxfLengthTolerance), &working_.Tolerance1R);
    TakeTolerance(Text(kSxfAngleTolerance), &working_.Tolerance2R);
    // Any nonzero value shows as the explode choice and comes back as 1: a loaded 2 is saved as 1
    // after OK.
    working_.nFigureConv = Checked(kSxfReadAsSymbol) ? 0 : 1;
    working_.bExplodeOneFigure = Checked(kSxfReadExplodeOne) ? 1 : 0;
  } else {
    SetText(kSxfLengthTolerance, SxfToleranceText(working_.Tolerance1R));
    SetText(kSxfAngleTolerance, SxfToleranceText(working_.Tolerance2R));
    SetChecked(kSxfReadAsSymbol, working_.nFigureConv == 0);
    SetChecked(kSxfReadExplode, working_.nFigureConv != 0);
    SetChecked(kSxfReadExplodeOne, working_.bExplodeOneFigure != 0);
  }
  return true;
}

// A radio clicked takes its value at once.
void CSxfReadDlg::OnControlChanged(int id) {
  // The Checked test skips a change that turned a radio off; without it, such a change would clear
  // the other radio too.
  if ((id == kSxfReadAsSymbol || id == kSxfReadExplode) && Checked(id)) {
    working_.nFigureConv = id == kSxfReadAsSymbol ? 0 : 1;
    SetChecked(id == kSxfReadAsSymbol ? kSxfReadExplode : kSxfReadAsSymbol, false);
    UpdateEnabling();
  }
}

// The box for a single partial drawing matters only while partial drawings become symbols, as the
// other choice explodes them anyway. Disabling it does not clear it, so its state is still stored.
void CSxfReadDlg::UpdateEnabling() { SetEnabled(kSxfReadExplodeOne, Checked(kSxfReadAsSymbol)); }

void CSxfReadDlg::OnOK() {
  // Typed tolerances reach working_ only here, so this has to come before the copy to the target.
  UpdateData(true);
  *target_ = working_;
  EndDialog(1);
}

// --- Write dialog.

CSxfWriteDlg::CSxfWriteDlg(SxfWriteSettings* settings, const std::filesystem::path& file, double drawing_scale)
    : ui::DialogModel(SxfWriteDialogTemplate()), target_(settings), working_(*settings),
      scaled_(drawing_scale != 1) {
  SetFileCaption(this, file);
  // At any drawing scale other than exactly 1 symbols can only become elements on the sheet. The
  // caller's setting is still untouched at this point, but OK then stores the forced 1 over an
  // earlier 0.
  if (scaled_) working_.nSymbolConv = 1;
}

void CSxfWriteDlg::OnInitDialog() {
  UpdateData(false);
  // The partial drawing radio stays visible but cannot be chosen at such a scale.
  SetEnabled(kSxfWriteAsPartial, !scaled_);
}

bool CSxfWriteDlg::ExchangeData(bool save) {
  if (save) {
    TakeTolerance(Text(kSxfLengthTolerance), &working_.Tolerance1W);
    TakeTolerance(Text(kSxfAngleTolerance), &working_.Tolerance2W);
    // The condition groups as (checked and not scaled): at scale 1 with the radio checked the
    // result is 0, at scale 0.5 it is 1 whatever the radio says.
    working_.nSymbolConv = Checked(kSxfWriteAsPartial) && !scaled_ ? 0 : 1;
    working_.bOverlayConv = Checked(kSxfWriteOverlays) ? 1 : 0;
  } else {
    SetText(kSxfLengthTolerance, SxfToleranceText(working_.Tolerance1W));
    SetText(kSxfAngleTolerance, SxfToleranceText(working_.Tolerance2W));
    SetChecked(kSxfWriteAsPartial, working_.nSymbolConv == 0);
    SetChecked(kSxfWriteAsElements, working_.nSymbolConv != 0);
    SetChecked(kSxfWriteOverlays, working_.bOverlayConv != 0);
  }
  return true;
}

// Only keeps the two radios exclusive; nSymbolConv is picked up from them when the data is saved,
// and no other control depends on the choice.
void CSxfWriteDlg::OnControlChanged(int id) {
  if ((id == kSxfWriteAsPartial || id == kSxfWriteAsElements) && Checked(id))
    SetChecked(id == kSxfWriteAsPartial ? kSxfWriteAsElements : kSxfWriteAsPartial, false);
}

void CSxfWriteDlg::OnOK() {
  UpdateData(true);
  *target_ = working_;
  EndDialog(1);
}

// True means the dialog ended with 1, the value OnOK passes, and the settings were replaced. The
// dialog holds the settings pointer while it runs, so the struct must outlive the call.
bool SxfModalDialogs::ShowReadDialog(SxfReadSettings* settings, const std::filesystem::path& file) {
  CSxfReadDlg dialog(settings, file);
  return ui::RunSettingsDialog(dialog) == 1;
}

bool SxfModalDialogs::ShowWriteDialog(SxfWriteSettings* settings, const std::filesystem::path& file,
                                      double drawing_scale) {
  CSxfWriteDlg dialog(settings, file, drawing_scale);
  return ui::RunSettingsDialog(dialog) == 1;
}

}  // namespace exchange::sxf
