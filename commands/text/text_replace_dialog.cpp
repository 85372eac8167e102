/*
 * Presents the search and replacement strings with their options and keeps a history of both
 * strings in the profile. Opening loads the histories and fills the controls from the public
 * members; OK checks and copies the controls back, then stores the histories. A pick button takes
 * the same way out as OK but leaves its id in PickRequest, which tells the command to ask for a
 * text instead of running. Controls and members hold UTF-8, while the histories hold CP932.
 */
#include "commands/text/text_replace_dialog.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "commands/draw/option_dialog.h"
#include "commands/text/command_profile.h"
#include "geometry/settings_values.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "ui/spin.h"

namespace commands::text {
namespace {

using ui::ControlKind;
constexpr char kSection[] = "Text";
constexpr char kStepKey[] = "FindJumpFitFactorInc";

std::string Key(const char* format, int index) {
  char key[64];
  std::snprintf(key, sizeof key, format, index);
  return key;
}

// A chosen value outside 0 to 2 leaves all three off, and CheckedRadio then returns its fallback.
void SelectRadio(ui::DialogModel& dialog, const int (&ids)[3], int chosen) {
  for (int k = 0; k < 3; ++k) dialog.SetChecked(ids[k], k == chosen);
}

int CheckedRadio(const ui::DialogModel& dialog, const int (&ids)[3], int fallback) {
  for (int k = 0; k < 3; ++k)
    if (dialog.Checked(ids[k])) return k;
  return fallback;
}

std::vector<std::string> Utf8Items(const std::vector<std::string>& cp932) {
  std::vector<std::string> items;
  for (const std::string& s : cp932) items.push_back(platform::Cp932ToUtf8(s));
  return items;
}

}  // namespace

// The stored count is capped, and a count of 0 or less loads nothing. Reading stops at the first
// empty entry; of entries that differ only in case, the first is kept.
void StringHistory::Load() {
  entries_.clear();
  platform::Profile& profile = CommandProfile();
  const int count = std::min(profile.GetInt(kSection, number_key_, 0), kMaxEntries);
  for (int i = 0; i < count; ++i) {
    std::string s = settings_values::ReadCp932Text(profile, kSection, Key(string_key_, i), "");
    if (s.empty()) break;
    const bool listed = std::any_of(entries_.begin(), entries_.end(), [&](const std::string& e) {
      return platform::EqualsCp932NoCase(e, s);
    });
    if (!listed) entries_.push_back(std::move(s));
  }
}

// Moves the string to the front in its new spelling: pushing "b" onto A, B, C gives b, A, C. The
// oldest entry drops off beyond kMaxEntries.
void StringHistory::Push(const std::string& cp932) {
  if (cp932.empty()) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const std::string& e) {
                                  return platform::EqualsCp932NoCase(e, cp932);
                                }),
                 entries_.end());
  entries_.insert(entries_.begin(), cp932);
  if (entries_.size() > static_cast<std::size_t>(kMaxEntries)) entries_.resize(kMaxEntries);
}

// Entries left in the profile from a longer list are not erased; the count written here keeps Load
// from reading them.
void StringHistory::Save() const {
  platform::Profile& profile = CommandProfile();
  profile.WriteInt(kSection, number_key_, static_cast<int>(entries_.size()));
  for (std::size_t i = 0; i < entries_.size(); ++i)
    settings_values::WriteCp932Text(profile, kSection, Key(string_key_, static_cast<int>(i)), entries_[i]);
}

// The place of a radio in kTargets or kTypes is the number stored in Target or Type, so reordering
// either array changes what the command does. Buttons 1 and 2 close the dialog as OK and cancel.
const ui::DialogTemplate& CTextReplaceDlg::Template() {
  static const ui::DialogTemplate kTemplate{
      kTemplateId,
      "文字の検索･置換",
      {
          {ControlKind::Button, kSwapLabel, "検索文字列(&F)", "click: exchange the two strings"},
          {ControlKind::EditCombo, kSearchText, "", "the string searched for", 0, 24},
          {ControlKind::Button, kPickSearch, "図面", "take it from a text", ui::kControlSameRow},
          {ControlKind::Label, -1, "置換文字列(&R)", ""},
          {ControlKind::EditCombo, kReplaceText, "", "the string put in its place", 0, 24},
          {ControlKind::Button, kPickReplace, "図面", "take it from a text", ui::kControlSameRow},
          {ControlKind::GroupBegin, -1, "オプション", ""},
          {ControlKind::CheckBox, kEntireCompare, "全体一致(&A)", "the whole text must equal it"},
          {ControlKind::CheckBox, kJumpView, "検索文字列にジャンプ表示(&J)",
           "zoom to each text found"},
          {ControlKind::GroupEnd, -1, "", ""},
          {ControlKind::GroupBegin, -1, "対象範囲", ""},
          {ControlKind::Radio, kTargets[0], "選択図形から検索(&S)", "the selection"},
          {ControlKind::Radio, kTargets[1], "現在の図面全体から検索(&C)", "this drawing"},
          {ControlKind::Radio, kTargets[2], "すべての図面から検索(&W)", "every open drawing"},
          {ControlKind::GroupEnd, -1, "", ""},
          {ControlKind::GroupBegin, -1, "処理種別", ""},
          {ControlKind::Radio, kTypes[0], "検索(&1)", "show each text found"},
          {ControlKind::Radio, kTypes[1], "逐次置換(&2)", "replace each text confirmed"},
          {ControlKind::Radio, kTypes[2], "一括置換(&3)", "replace them all"},
          {ControlKind::GroupEnd, -1, "", ""},
          {ControlKind::Label, -1, "ｼﾞｬﾝﾌﾟ表示倍率(&B)", ""},
          {ControlKind::SpinEdit, kFitFactor, "", "zoom window over the text's box", 0, 10},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
      }};
  return kTemplate;
}

CTextReplaceDlg::CTextReplaceDlg() : ui::CCommandDialog(Template()) {
  // The base keeps a pointer to this object's own Position, so the dialog must stay at one
  // address.
  window_rect = &Position;
  place_at_cursor = 0;  // until a place is kept
}

void CTextReplaceDlg::OnInitDialog() {
  LoadSpinStep(*this, kFitFactor, kStepKey);
  // A step of zero or less would leave the spin buttons without effect or reverse them.
  if (Spin(kFitFactor).real_step <= 0) Spin(kFitFactor).real_step = 1.0;
  Spin(kFitFactor).template_kind = draw::kRateTemplates;
  searches_.Load();
  replacements_.Load();
  SetItems(kSearchText, Utf8Items(searches_.entries()));
  SetItems(kReplaceText, Utf8Items(replacements_.entries()));
  // A request left from the last time would make a plain OK start another pick.
  PickRequest = 0;
  UpdateData(false);
}

// With `save` the controls go to the members, otherwise the reverse. The factor comes last and its
// result decides: when it is refused, the strings, checks and radios have already been copied.
bool CTextReplaceDlg::ExchangeData(bool save) {
  ExchangeText(save, kSearchText, &SearchText);
  ExchangeText(save, kReplaceText, &ReplaceText);
  ExchangeCheck(save, kEntireCompare, &EntireCompare);
  ExchangeCheck(save, kJumpView, &JumpView);
  if (save) {
    Target = CheckedRadio(*this, kTargets, Target);
    Type = CheckedRadio(*this, kTypes, Type);
  } else {
    SelectRadio(*this, kTargets, Target);
    SelectRadio(*this, kTypes, Type);
  }
  return ExchangeDouble(save, kFitFactor, &FitFactor);
}

void CTextReplaceDlg::OnControlChanged(int id) {
  // Radios of one group exclude each other.
  for (const int(*group)[3] : {&kTargets, &kTypes}) {
    if (std::find(std::begin(*group), std::end(*group), id) != std::end(*group) && Checked(id))
      for (int other : *group)
        if (other != id) SetChecked(other, false);
  }
}

// Reads the controls rather than the members. An empty field adds nothing to its history, because
// Push ignores it.
void CTextReplaceDlg::StoreHistories() {
  searches_.Push(platform::Utf8ToCp932(Text(kSearchText)));
  replacements_.Push(platform::Utf8ToCp932(Text(kReplaceText)));
  searches_.Save();
  replacements_.Save();
  SaveSpinStep(*this, kFitFactor, kStepKey);
}

void CTextReplaceDlg::OnOK() {
  if (!UpdateData(true)) return;  // a refused field keeps the dialog open
  StoreHistories();
  ui::CCommandDialog::OnOK();
}

void CTextReplaceDlg::OnCommand(int id) {
  if (id == kSwapLabel) {
    // Only the controls are exchanged; SearchText and ReplaceText follow when the dialog is saved.
    const std::string search = Text(kSearchText);
    SetText(kSearchText, Text(kReplaceText));
    SetText(kReplaceText, search);
    return;
  }
  if (id != kPickSearch && id != kPickReplace) return;
  // Set before OnOK, so it is in place when the dialog closes. If a refused field keeps the dialog
  // open, it is cleared again, or the next plain OK would count as a pick.
  PickRequest = id;
  OnOK();
  if (is_open()) PickRequest = 0;
}

}  // namespace commands::text
