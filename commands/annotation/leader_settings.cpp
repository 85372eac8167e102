/*
 * Describes the leader record as lists of bindings, each holding a settings key, a pointer to the
 * member and its default, and runs resetting, loading, clamping and saving over those lists.
 * ShapeBindings and TextBindings build the lists of one mode, LeaderBindings joins them for a
 * save, and AllLeaderBindings spans both modes for the constructor, the load and the clamp. The
 * bindings point into the record they were made from, so a list must not outlive it. The strings
 * Text and TemplatePath are outside the lists and are read and written separately.
 */
#include "commands/annotation/leader_settings.h"

#include <algorithm>
#include <cmath>

#include "command/command_app.h"
#include "geometry/settings_values.h"
#include "platform/settings_store.h"

namespace commands::annotation {
namespace {

using draw::SettingBinding;

// The keys of both modes that open each record, then those of one mode,
// then the shared text and angle keys.
std::vector<SettingBinding> ShapeBindings(LeaderSettings& s, int mode) {
  std::vector<SettingBinding> b = {
      {"LengthFlag", &s.LengthFlag, 1}, {"Length", &s.Length, 1000.0},
      {"ArrowFlag", &s.ArrowFlag, 0}};
  if (mode == kFigureLeaderMode) {
    b.insert(b.end(), {{"MarkType_O", &s.MarkType_O, 0},
                       {"ArrowSize1", &s.ArrowSize1, 500.0},
                       {"ArrowSize2", &s.ArrowSize2, 1500.0}});
  } else {
    b.insert(b.end(), {{"MarkType", &s.MarkType, 0},
                       {"ArrowLength", &s.ArrowLength, 500.0},
                       {"ArrowAngle", &s.ArrowAngle, 60.0}});
  }
  b.insert(b.end(), {{"Group", &s.Group, 0},       {"GroupNo", &s.GroupNo, 1},
                     {"GroupCont", &s.GroupCont, 0}, {"Plotsize", &s.Plotsize, 0},
                     {"LLayer", &s.LLayer, 1},     {"LColor", &s.LColor, 1},
                     {"LLtype", &s.LLtype, 1},     {"LWidth", &s.LWidth, 1},
                     {"AtribL", &s.AtribL, 1},     {"IncrementL", &s.IncrementL, 1.0}});
  // The mode is tested a second time because these increments follow the shared group and line
  // keys in the record; folding them into the first branch would change the order of the list.
  if (mode == kFigureLeaderMode) {
    b.insert(b.end(), {{"IncrementS1", &s.IncrementS1, 1.0}, {"IncrementS2", &s.IncrementS2, 1.0}});
  } else {
    b.insert(b.end(),
             {{"IncrementA_L", &s.IncrementA_L, 1.0}, {"IncrementA_A", &s.IncrementA_A, 1.0}});
  }
  b.insert(b.end(), {{"IncrementLL", &s.IncrementLL, 1}, {"IncrementLC", &s.IncrementLC, 1},
                     {"IncrementLLt", &s.IncrementLLt, 1}, {"IncrementLW", &s.IncrementLW, 1},
                     {"IncrementG", &s.IncrementG, 1}});
  return b;
}

// Classic mode alone yields TLayer and IncrementTL, figure mode alone TextRect and Magnify; the
// rest is common to both.
std::vector<SettingBinding> TextBindings(LeaderSettings& s, int mode) {
  std::vector<SettingBinding> b = {
      {"TextFlag", &s.TextFlag, 0},   {"OffsetFlag", &s.OffsetFlag, 0},
      {"RiseFlag", &s.RiseFlag, 0},   {"Offset", &s.Offset, 0.0},
      {"Rise", &s.Rise, 0.0},         {"TextPos", &s.TextPos, 0},
      {"AddTemplate", &s.AddTemplate, 0}, {"XOrigin", &s.XOrigin, 0},
      {"YOrigin", &s.YOrigin, 1}};
  if (mode == kFigureLeaderMode) {
    b.insert(b.end(), {{"TextRect", &s.TextRect, 0}, {"Magnify", &s.Magnify, 0.4}});
  } else {
    b.push_back({"TLayer", &s.TLayer, 1});
  }
  b.insert(b.end(), {{"TColor", &s.TColor, 1}, {"TWidth", &s.TWidth, 1}, {"AtribT", &s.AtribT, 1},
                     {"IncrementOF", &s.IncrementOF, 1.0}, {"IncrementR", &s.IncrementR, 1.0}});
  if (mode != kFigureLeaderMode) b.push_back({"IncrementTL", &s.IncrementTL, 1});
  b.insert(b.end(), {{"IncrementTC", &s.IncrementTC, 1}, {"IncrementTW", &s.IncrementTW, 1},
                     {"AngleFlag", &s.AngleFlag, 1}, {"Angle", &s.Angle, 60.0},
                     {"BaseAngleFlag", &s.BaseAngleFlag, 0}, {"BaseAngle", &s.BaseAngle, 0.0},
                     {"IncrementA", &s.IncrementA, 15.0}, {"IncrementBA", &s.IncrementBA, 15.0}});
  return b;
}

}  // namespace

std::vector<SettingBinding> LeaderBindings(LeaderSettings& s, int mode) {
  std::vector<SettingBinding> b = ShapeBindings(s, mode);
  const std::vector<SettingBinding> text = TextBindings(s, mode);
  b.insert(b.end(), text.begin(), text.end());
  return b;
}

// Takes the classic list whole and adds the keys that only figure mode has, so no key occurs
// twice. The defaults of those keys stand here and in the figure branches above, and both places
// must agree. A key added to a figure branch must be added here too, or it is neither reset nor
// loaded.
std::vector<SettingBinding> AllLeaderBindings(LeaderSettings& s) {
  std::vector<SettingBinding> b = {{"Mode", &s.Mode, 0}};
  const std::vector<SettingBinding> classic = LeaderBindings(s, kClassicLeaderMode);
  b.insert(b.end(), classic.begin(), classic.end());
  b.insert(b.end(), {{"MarkType_O", &s.MarkType_O, 0}, {"ArrowSize1", &s.ArrowSize1, 500.0},
                     {"ArrowSize2", &s.ArrowSize2, 1500.0}, {"IncrementS1", &s.IncrementS1, 1.0},
                     {"IncrementS2", &s.IncrementS2, 1.0}, {"TextRect", &s.TextRect, 0},
                     {"Magnify", &s.Magnify, 0.4}});
  return b;
}

// A new request flag has to be added to this list by hand, or raising it alone still gives false.
bool LeaderRequests::Any() const {
  for (int flag : {PickLength, PickArrowLength, PickArrowAngle, PickArrowSize1, PickArrowSize2,
                   PickLineAttr, PickGroup, ListLineAttr, PickOffset, PickRise, PickText,
                   PickTextAttr, ListTextAttr, PickAngle, PickBaseAngle}) {
    if (flag) return true;
  }
  return false;
}

// The numeric members have no initialisers in the class, so this reset is what gives them their
// values.
LeaderSettings::LeaderSettings() { draw::ResetSettings(AllLeaderBindings(*this)); }

void ClampLeaderSettings(LeaderSettings* s) {
  // The constructor only resets and does not clamp, so making a record here does not recurse.
  LeaderSettings defaults;
  const std::vector<SettingBinding> own = AllLeaderBindings(*s);
  const std::vector<SettingBinding> reference = AllLeaderBindings(defaults);
  // Both lists come from the same function, so index i names the same member in each. A NaN in
  // Magnify becomes 0.4; a finite double passes whatever its size, and integer bindings are
  // skipped.
  for (std::size_t i = 0; i < own.size(); ++i) {
    if (double* const* d = std::get_if<double*>(&own[i].member)) {
      if (!std::isfinite(**d)) **d = *std::get<double*>(reference[i].member);
    }
  }
  s->Mode = std::clamp(s->Mode, 0, 1);
  // A stored 12 becomes 9 here, but 11 for MarkType_O, as figure mode has two more marks.
  s->MarkType = std::clamp(s->MarkType, 0, kLastClassicMark);
  s->MarkType_O = std::clamp(s->MarkType_O, 0, kLastFigureMark);
  // Any non-zero value counts as set, so -1 and 5 both become 1.
  for (int* flag : {&s->LengthFlag, &s->ArrowFlag, &s->Group, &s->GroupCont, &s->Plotsize,
                    &s->AtribL, &s->TextFlag, &s->OffsetFlag, &s->RiseFlag, &s->AtribT,
                    &s->AngleFlag, &s->BaseAngleFlag}) {
    *flag = *flag != 0 ? 1 : 0;
  }
}

// Clamping comes last because the stored numbers can lie outside the ranges.
void LoadLeaderSettings(command::CommandApp& app, LeaderSettings* s) {
  draw::LoadSettings(app, kLeaderSection, AllLeaderBindings(*s));
  s->Text = settings_values::ReadCp932Text(app.CommandProfile(), kLeaderSection, "Text", s->Text);
  s->TemplatePath = app.CommandProfile().GetString(kLeaderSection, "TemplatePath", s->TemplatePath);
  ClampLeaderSettings(s);
}

// Keys of the other mode stay in the section as they were: a classic save does not touch
// ArrowSize1. Shared keys such as Length are written from either mode, so the last save wins.
void SaveLeaderSettings(command::CommandApp& app, LeaderSettings& s, int mode) {
  draw::SaveSettings(app, kLeaderSection, LeaderBindings(s, mode));
  settings_values::WriteCp932Text(app.CommandProfile(), kLeaderSection, "Text", s.Text);
  app.CommandProfile().WriteString(kLeaderSection, "TemplatePath", s.TemplatePath);
}

}  // namespace commands::annotation
