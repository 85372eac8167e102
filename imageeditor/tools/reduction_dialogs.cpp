/*
 * Asks for the options of a colour reduction and keeps them in the profile. AskColourReduction
 * picks the dialog by the record's command, loads its fields from the profile, runs it and writes
 * the fields back only if it ends with 1. Each dialog ties its fields to control ids in its
 * constructor, and ExchangeData copies between the two. A radio group's field holds the offset of
 * the checked button from the group's first id, or -1 for none.
 */
#include "imageeditor/tools/reduction_dialogs.h"

#include <algorithm>

#include "imageeditor/processing/image_job.h"
#include "imageeditor/qrx_doc.h"
#include "imageeditor/tools/colour_commands.h"
#include "platform/settings_store.h"
#include "ui/modal_dialog.h"

namespace imageeditor {
namespace {

using K = ui::ControlKind;
constexpr unsigned kRow = ui::kControlSameRow;
constexpr int kHelp = 57670;

// The ids 1 and 2 are the usual Windows values for OK and Cancel, and AskColourReduction accepts a
// dialog only on 1.
void Buttons(ui::DialogTemplate& t) {
  t.controls.push_back({K::Button, 1, "OK", "", ui::kControlDefault});
  t.controls.push_back({K::Button, 2, "ｷｬﾝｾﾙ", "", kRow});
  t.controls.push_back({K::Button, kHelp, "ﾍﾙﾌﾟ(&H)", "", kRow});
}

// The options group of the 16-, 256- and X-colour dialogs.
void Options(ui::DialogTemplate& t, bool windows) {
  // Controls 121, 131 and 1073 belong together: the dialogs switch all three off when there is no
  // selection.
  t.controls.push_back({K::GroupBegin, -1, "ｵﾌﾟｼｮﾝ"});
  t.controls.push_back({K::CheckBox, 121, "選択範囲内の色を強調する(&B)"});
  t.controls.push_back({K::Edit, 131, "", "1 - 10", 0, 4});
  t.controls.push_back({K::Label, 1073, "(1 - 10)", "", kRow});
  // Ask for this box only where the dialog's constructor also ties 1072 to a field; the 16-colour
  // dialog does neither.
  if (windows) t.controls.push_back({K::CheckBox, 1072, "Windows ｶﾗｰを含める(&I)"});
  t.controls.push_back({K::CheckBox, 122, "誤差拡散量減少(&R)"});
  t.controls.push_back({K::GroupEnd});
}

// Ids have a meaning only within one dialog: 121 and 122 are radio buttons here but check boxes in
// the dialogs that use Options. The static template is built on the first call and shared
// afterwards.
const ui::DialogTemplate& Dither2Template() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d{183, "減色 - 2 色", {}};
    d.controls = {{K::GroupBegin, -1, "ﾊﾟﾚｯﾄの構成"},
                  {K::Radio, 101, "ｸﾞﾚｰﾚﾍﾞﾙ(&V)"},
                  {K::Radio, 102, "赤の原色要素(&R)"},
                  {K::Radio, 103, "緑の原色要素(&G)"},
                  {K::Radio, 104, "青の原色要素(&B)"},
                  {K::GroupEnd},
                  {K::GroupBegin, -1, "ﾊﾟﾚｯﾄの重視"},
                  {K::Radio, 121, "重視する(&W)"},
                  {K::Radio, 122, "重視しない(&I)"},
                  {K::GroupEnd},
                  {K::GroupBegin, -1, "ﾃﾞｨｻﾞの種類"},
                  {K::Radio, 111, "近似色(&N)"},
                  {K::Radio, 112, "ﾊﾟﾀｰﾝ(&D)"},
                  {K::Radio, 113, "誤差拡散法(&E)"},
                  {K::Radio, 114, "Floyd-Steinberg(&F)"},
                  {K::Radio, 115, "Burkes(&U)"},
                  {K::Radio, 116, "Stucki(&S)"},
                  {K::GroupEnd}};
    Buttons(d);
    return d;
  }();
  return t;
}

const ui::DialogTemplate& PaletteTemplate(int colours) {
  static const ui::DialogTemplate t16 = [] {
    ui::DialogTemplate d{184, "減色 - 16 色", {}};
    d.controls = {{K::GroupBegin, -1, "ﾊﾟﾚｯﾄ"},   {K::Radio, 101, "最適化(&P)"},
                  {K::Radio, 102, "Windows(&W)"}, {K::GroupEnd},
                  {K::GroupBegin, -1, "ﾃﾞｨｻﾞの種類"}, {K::Radio, 111, "近似色(&N)"},
                  {K::Radio, 112, "ﾊﾟﾀｰﾝ(&D)"},   {K::Radio, 113, "誤差拡散法(&E)"},
                  {K::GroupEnd}};
    Options(d, false);
    Buttons(d);
    return d;
  }();
  static const ui::DialogTemplate t256 = [] {
    ui::DialogTemplate d{182, "減色 - 256 色", {}};
    d.controls = {{K::GroupBegin, -1, "ﾊﾟﾚｯﾄ"},   {K::Radio, 101, "最適化(&P)"},
                  {K::Radio, 102, "標準(&S)"},    {K::GroupEnd},
                  {K::GroupBegin, -1, "ﾃﾞｨｻﾞの種類"}, {K::Radio, 111, "近似色(&N)"},
                  {K::Radio, 112, "ﾊﾟﾀｰﾝ(&D)"},   {K::Radio, 113, "誤差拡散法(&E)"},
                  {K::GroupEnd}};
    Options(d, true);
    Buttons(d);
    return d;
  }();
  // Any count other than 16 gets the 256-colour template.
  return colours == 16 ? t16 : t256;
}

const ui::DialogTemplate& DitherKTemplate() {
  static const ui::DialogTemplate t = [] {
    // The caption stays empty because two commands share this template; CDitherKDlg sets it when
    // the dialog opens.
    ui::DialogTemplate d{181, "", {}};
    d.controls = {{K::GroupBegin, -1, "ﾃﾞｨｻﾞの種類"}, {K::Radio, 111, "近似色(&N)"},
                  {K::Radio, 113, "誤差拡散法(&D)"}, {K::GroupEnd}};
    Buttons(d);
    return d;
  }();
  return t;
}

const ui::DialogTemplate& DitherXTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d{180, "減色 - X 色", {}};
    d.controls = {{K::GroupBegin, -1, "ﾊﾟﾚｯﾄ"},
                  {K::Label, -1, "色数(&U):"},
                  {K::Edit, 101, "", "17 - 256", 0, 4},
                  {K::Label, -1, "(17 - 256)", "", kRow},
                  {K::GroupEnd},
                  {K::GroupBegin, -1, "ﾃﾞｨｻﾞの種類"},
                  {K::Radio, 111, "近似色(&N)"},
                  {K::Radio, 113, "誤差拡散法(&E)"},
                  {K::GroupEnd}};
    Options(d, true);
    Buttons(d);
    return d;
  }();
  return t;
}

// Reads the leading number, so "12x" gives 12. Empty text, text without a number and a number too
// large for a long all give 0, which the callers then clamp.
long NumberIn(const std::string& text) {
  try {
    return std::stol(text);
  } catch (...) {
    return 0;
  }
}

}  // namespace

// --- Shared.

int CReductionDlg::ChosenIn(int first, int last) const {
  // With 111 to 113 and button 113 checked the result is 2.
  for (int id = first; id <= last; ++id)
    if (Checked(id)) return id - first;
  return -1;
}

// Checks the one button and clears the rest of the range; an id outside the range, such as -1,
// clears them all.
void CReductionDlg::Choose(int first, int last, int id) {
  for (int k = first; k <= last; ++k) SetChecked(k, k == id);
}

// Copies from the controls to the fields when saving, else from the fields to the controls. The
// numbers come last, so when one of them fails during a save, the radio and check fields already
// hold the new values.
bool CReductionDlg::ExchangeData(bool save) {
  for (const RadioGroup& g : groups_) {
    // When loading, an offset becomes an id again: first 111 and field 2 check 113. An offset past
    // the end checks nothing, which the OnInitDialog methods use to fall back on a default.
    if (save)
      *g.field = ChosenIn(g.first, g.last);
    else
      Choose(g.first, g.last, *g.field < 0 ? -1 : g.first + *g.field);
  }
  for (auto [id, field] : checks_) {
    if (save)
      *field = Checked(id) ? 1 : 0;
    else
      SetChecked(id, *field != 0);
  }
  for (auto [id, field] : numbers_)
    if (!ExchangeInt(save, id, field)) return false;
  return true;
}

void CReductionDlg::OnControlChanged(int id) {
  // Radio buttons exclude each other by these id ranges and not by the frames they are drawn in.
  // The search ends at the first matching range, so ranges must not overlap. The group is settled
  // before OnRadioChosen runs, which can therefore rely on Checked.
  for (const RadioGroup& g : groups_)
    if (id >= g.first && id <= g.last && Checked(id)) {
      Choose(g.first, g.last, id);
      OnRadioChosen(id);
      return;
    }
}

// --- 2 colours.

CDither2Dlg::CDither2Dlg() : CReductionDlg(Dither2Template()) {
  AddGroup(101, 104, &channel);
  AddGroup(121, 122, &weight);
  AddGroup(111, 113, &method);
  // 114 to 116 share a frame with 111 to 113 but form their own group, so one button of each can
  // be checked at the same time.
  AddGroup(114, 116, &error_method);
}

void CDither2Dlg::OnInitDialog() {
  CReductionDlg::OnInitDialog();
  // A stored value that fits no button leaves its group empty, and the first button then becomes
  // the choice.
  for (auto [first, last] : {std::pair{101, 104}, {111, 113}, {114, 116}})
    if (ChosenIn(first, last) < 0) Choose(first, last, first);
}

// --- 16 and 256 colours.

CDitherPaletteDlg::CDitherPaletteDlg(int colours)
    : CReductionDlg(PaletteTemplate(colours)), colours_(colours) {
  // The base class keeps pointers to these members, so a dialog object must stay where it was
  // built and not be copied.
  AddGroup(101, 102, &palette);
  AddGroup(111, 113, &method);
  AddCheck(121, &boost);
  AddNumber(131, &boost_amount);
  // The 16-colour template has no control 1072.
  if (colours == 256) AddCheck(1072, &include_windows);
  AddCheck(122, &reduce_bleed);
}

void CDitherPaletteDlg::OnInitDialog() {
  // The clamp comes before the base call so that the edit starts within its range: a stored 0
  // becomes 1. Without a selection the edit is disabled and the stored value is left alone.
  if (has_selection) boost_amount = std::clamp(boost_amount, 1, 10);
  CReductionDlg::OnInitDialog();
  if (ChosenIn(101, 102) < 0) Choose(101, 102, 101);
  if (ChosenIn(111, 113) < 0) Choose(111, 113, 111);
  if (!has_selection)
    for (int id : {121, 131, 1073}) SetEnabled(id, false);
  // The defaults must be in place first, because PaletteRules reads 101. It may also move the
  // dither choice from 112 to 111, so control 122 is set after it.
  PaletteRules();
  SetEnabled(122, Checked(113));
}

// Brings the controls that depend on the palette choice in line with it, both at the start and
// after each change between 101 and 102.
void CDitherPaletteDlg::PaletteRules() {
  const bool optimised = Checked(101);
  // The optimised palette takes no pattern dither.
  SetEnabled(112, !optimised);
  // A disabled button must not stay chosen, so pattern dither gives way to nearest colour. Control
  // 122 needs no update, as it is off for 111 and 112 alike.
  if (optimised && Checked(112)) Choose(111, 113, 111);
  // Emphasis needs both the optimised palette and a selection, so going back to 101 does not
  // switch it on without one.
  SetEnabled(121, optimised && has_selection);
  SetEnabled(131, optimised && has_selection);
  if (colours_ == 256) SetEnabled(1072, optimised);
}

void CDitherPaletteDlg::OnRadioChosen(int id) {
  if (id == 101 || id == 102) PaletteRules();
  // The reduced-bleed box matters for error diffusion alone, which is button 113.
  if (id >= 111 && id <= 113) SetEnabled(122, id == 113);
}

// --- 32000 and 64000 colours.

CDitherKDlg::CDitherKDlg(int command) : CReductionDlg(DitherKTemplate()), command_(command) {
  // The range includes the absent 112, so the field is 0 for 111 and 2 for 113, the same offsets
  // as in the other dialogs.
  AddGroup(111, 113, &method);
}

void CDitherKDlg::OnInitDialog() {
  // Radio 112 does not exist here: the two buttons are 111 and 113.
  if (method == 1) method = 2;
  CReductionDlg::OnInitDialog();
  SetCaption(command_ == 32852 ? "減色 - 64000 色" : "減色 - 32000 色");
  if (!Checked(111) && !Checked(113)) Choose(111, 113, 111);
}

// --- X colours.

CDitherXDlg::CDitherXDlg() : CReductionDlg(DitherXTemplate()) {
  AddNumber(101, &colours);
  AddGroup(111, 113, &method);
  AddCheck(121, &boost);
  AddNumber(131, &boost_amount);
  AddCheck(1072, &include_windows);
  AddCheck(122, &reduce_bleed);
}

void CDitherXDlg::OnInitDialog() {
  // Brings a stored count into the range the dialog names before it reaches the edit.
  colours = std::clamp(colours, 17, 256);
  if (method == 1) method = 2;  // 111 and 113: nearest colour, error diffusion
  if (has_selection) boost_amount = std::clamp(boost_amount, 1, 10);
  CReductionDlg::OnInitDialog();
  if (!Checked(111) && !Checked(113)) Choose(111, 113, 111);
  if (!has_selection)
    for (int id : {121, 131, 1073}) SetEnabled(id, false);
  SetEnabled(122, true);
}

void CDitherXDlg::OnRadioChosen(int id) {
  // OnControlChanged has already cleared the other button, so the second test in each line agrees
  // with the first.
  if (id == 111 && !Checked(113)) SetEnabled(122, false);
  if (id == 113 && !Checked(111)) SetEnabled(122, true);
}

void CDitherXDlg::OnLeaveControl(int id) {
  // The edit is corrected when it is left: 300 becomes 256, while 5 or text without a number
  // becomes 17.
  if (id == 101) SetText(101, std::to_string(std::clamp<long>(NumberIn(Text(101)), 17, 256)));
  if (id == 131) SetText(131, std::to_string(std::clamp<long>(NumberIn(Text(131)), 0, 10)));
}

// --- The asking.

bool AskColourReduction(ImageJobRecord& record) {
  // The profile is reached through the document, so nothing can be asked without one. The caller
  // gets the same false for this, for a cancelled dialog and for an unknown command.
  if (!record.document) return false;
  platform::Profile& s = *record.document->app().settings;
  // An empty rectangle means no selection, and the dialogs then switch off the emphasis controls.
  const bool selection = !IsEmptyRect(record.selection_rect);
  switch (record.command_id) {
    case 32848: {
      CDither2Dlg d;
      d.channel = s.GetInt("Dither2", "Palette", 0);
      d.weight = s.GetInt("Dither2", "Weight", 0);
      d.method = s.GetInt("Dither2", "Method", 0);
      d.error_method = s.GetInt("Dither2", "ErrorMethod", 0);
      // Returning before the writes leaves the profile as it was when the user cancels.
      if (ui::RunModalDialog(d) != 1) return false;
      s.WriteInt("Dither2", "Palette", d.channel);
      s.WriteInt("Dither2", "Weight", d.weight);
      s.WriteInt("Dither2", "Method", d.method);
      s.WriteInt("Dither2", "ErrorMethod", d.error_method);
      return true;
    }
    case 32849:
    case 32850: {
      const bool many = record.command_id == 32850;
      // Each size has its own section, so the 16- and 256-colour dialogs remember their options
      // separately.
      const char* section = many ? "Dither256" : "Dither16";
      CDitherPaletteDlg d(many ? 256 : 16);
      d.has_selection = selection;
      d.palette = s.GetInt(section, "Palette", 0);
      d.method = s.GetInt(section, "Method", 0);
      d.boost = s.GetInt(section, "Boost", 0);
      d.boost_amount = s.GetInt(section, "BoostAmount", 0);
      d.reduce_bleed = s.GetInt(section, "ReduceBleed", 0);
      if (many) d.include_windows = s.GetInt(section, "IncWinColors", 0);
      if (ui::RunModalDialog(d) != 1) return false;
      s.WriteInt(section, "Palette", d.palette);
      s.WriteInt(section, "Method", d.method);
      s.WriteInt(section, "Boost", d.boost);
      s.WriteInt(section, "BoostAmount", d.boost_amount);
      s.WriteInt(section, "ReduceBleed", d.reduce_bleed);
      if (many) s.WriteInt(section, "IncWinColors", d.include_windows);
      return true;
    }
    case 32851:
    case 32852: {
      CDitherKDlg d(static_cast<int>(record.command_id));
      // The profile holds 0 or 1, the dialog the radio offset 0 or 2. A stored 1 is loaded as 2,
      // checks button 113 and is written back as 1.
      d.method = s.GetInt("DitherK", "Method", 0) ? 2 : 0;
      if (ui::RunModalDialog(d) != 1) return false;
      s.WriteInt("DitherK", "Method", d.method == 2 ? 1 : 0);
      return true;
    }
    case 32853: {
      CDitherXDlg d;
      d.has_selection = selection;
      // The method is converted between 0 or 1 and 0 or 2 here as well, since this dialog has no
      // button 112 either.
      d.colours = s.GetInt("DitherX", "Colors", 200);
      d.method = s.GetInt("DitherX", "Method", 0) ? 2 : 0;
      d.boost = s.GetInt("DitherX", "Boost", 0);
      d.boost_amount = s.GetInt("DitherX", "BoostAmount", 0);
      d.include_windows = s.GetInt("DitherX", "IncWinColors", 0);
      d.reduce_bleed = s.GetInt("DitherX", "ReduceBleed", 0);
      if (ui::RunModalDialog(d) != 1) return false;
      // Clamped once more, so the stored count stays within 17 to 256 whatever the field holds.
      s.WriteInt("DitherX", "Colors", std::clamp(d.colours, 17, 256));
      s.WriteInt("DitherX", "Method", d.method == 2 ? 1 : 0);
      s.WriteInt("DitherX", "Boost", d.boost);
      s.WriteInt("DitherX", "BoostAmount", d.boost_amount);
      s.WriteInt("DitherX", "IncWinColors", d.include_windows);
      s.WriteInt("DitherX", "ReduceBleed", d.reduce_bleed);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace imageeditor
