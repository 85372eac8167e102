#include "commands/annotation/dimension_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "command/command_app.h"
#include "platform/settings_store.h"
#include "text/style_record.h"

namespace commands::annotation {
namespace {

using draw::SettingBinding;

// Numeric-text flags of a text style (byte 88).
constexpr std::uint8_t kZeroFlag = 0x01, kRoundFlag = 0x02, kCommaFlag = 0x04;

std::vector<SettingBinding> Bindings(DimensionSettings& s, bool classic) {
  std::vector<SettingBinding> b = {
      {"LFlag1", &s.LFlag1, 1},        {"LFlag2", &s.LFlag2, 1},
      {"LFlag3", &s.LFlag3, 1},        {"Length1", &s.Length1, 2000},
      {"Length2", &s.Length2, 1000},   {"Length3", &s.Length3, 1000},
  };
  auto add = [&b](std::initializer_list<SettingBinding> more) {
    b.insert(b.end(), more.begin(), more.end());
  };
  if (classic) {
    add({{"Size", &s.Size, 500},
         {"Angle", &s.Angle, 45},
         {"Length1C", &s.Length1C, 2000},
         {"Length3C", &s.Length3C, 1000},
         {"SizeC", &s.SizeC, 500},
         {"Rise", &s.Rise, 0},
         {"Plotsize", &s.Plotsize, 0},
         {"NType", &s.NType, 0},
         {"Group", &s.Group, 0},
         {"GroupNo", &s.GroupNo, 1},
         {"GroupCont", &s.GroupCont, 0},
         {"Type1", &s.Type1, 0},
         {"Type2", &s.Type2, 0},
         {"IncrementL1", &s.IncrementL1, 1},
         {"IncrementL2", &s.IncrementL2, 1},
         {"IncrementL3", &s.IncrementL3, 1},
         {"IncrementS", &s.IncrementS, 1},
         {"IncrementA", &s.IncrementA, 1},
         {"IncrementRI", &s.IncrementRI, 1},
         {"IncrementG", &s.IncrementG, 1},
         {"Comma", &s.Comma, 0},
         {"Marume", &s.Marume, 0},
         {"Zero", &s.Zero, 0},
         {"Decimal", &s.Decimal, 0},
         {"Unit", &s.Unit, 0},
         {"LLayer", &s.LLayer, 1},
         {"LColor", &s.LColor, 1},
         {"LLtype", &s.LLtype, 1},
         {"LWidth", &s.LWidth, 1},
         {"PLayer", &s.PLayer, 1},
         {"PColor", &s.PColor, 1},
         {"PLtype", &s.PLtype, 1},
         {"PWidth", &s.PWidth, 1},
         {"TLayer", &s.TLayer, 1},
         {"TColor", &s.TColor, 1},
         {"TWidth", &s.TWidth, 1},
         {"AtribL", &s.AtribL, 0},
         {"AtribP", &s.AtribP, 0},
         {"AtribT", &s.AtribT, 0},
         {"IncrementD", &s.IncrementD, 1},
         {"IncrementLL", &s.IncrementLL, 1},
         {"IncrementLC", &s.IncrementLC, 1},
         {"IncrementLLt", &s.IncrementLLt, 1},
         {"IncrementLW", &s.IncrementLW, 1},
         {"IncrementPL", &s.IncrementPL, 1},
         {"IncrementPC", &s.IncrementPC, 1},
         {"IncrementPLt", &s.IncrementPLt, 1},
         {"IncrementPW", &s.IncrementPW, 1},
         {"IncrementTL", &s.IncrementTL, 1},
         {"IncrementTC", &s.IncrementTC, 1},
         {"IncrementTW", &s.IncrementTW, 1}});
  } else {
    add({{"Size1", &s.Size1, 500},
         {"Size2", &s.Size2, 1500},
         {"Length1C", &s.Length1C, 2000},
         {"Length3C", &s.Length3C, 1000},
         {"Size1C", &s.Size1C, 500},
         {"Size2C", &s.Size2C, 1500},
         {"Rise", &s.Rise, 0},
         {"Plotsize", &s.Plotsize, 0},
         {"NType", &s.NType, 0},
         {"Type1_O", &s.Type1_O, 0},
         {"Type2_O", &s.Type2_O, 0},
         {"Xonly", &s.Xonly, 0},
         {"Yonly", &s.Yonly, 0},
         {"ExtPos", &s.ExtPos, 0},
         {"NoAssociate", &s.NoAssociate, 0},
         {"FreeTextPos", &s.FreeTextPos, 0},
         {"IncrementL1", &s.IncrementL1, 1},
         {"IncrementL2", &s.IncrementL2, 1},
         {"IncrementL3", &s.IncrementL3, 1},
         {"IncrementS1", &s.IncrementS1, 1},
         {"IncrementS2", &s.IncrementS2, 1},
         {"IncrementRI", &s.IncrementRI, 1},
         {"Comma", &s.Comma, 0},
         {"Marume", &s.Marume, 0},
         {"Zero", &s.Zero, 0},
         {"Decimal", &s.Decimal, 0},
         {"Unit", &s.Unit, 0},
         {"Group", &s.Group, 0},
         {"GroupNo", &s.GroupNo, 1},
         {"GroupCont", &s.GroupCont, 0},
         {"LLayer_O", &s.LLayer_O, 1},
         {"LColor_O", &s.LColor_O, 1},
         {"LLtype_O", &s.LLtype_O, 1},
         {"LWidth_O", &s.LWidth_O, 1},
         {"CColor", &s.CColor, 1},
         {"CWidth", &s.CWidth, 1},
         {"AtribL_O", &s.AtribL_O, 0},
         {"AtribC", &s.AtribC, 0},
         {"IncrementD", &s.IncrementD, 1},
         {"IncrementG", &s.IncrementG, 1},
         {"IncrementLL", &s.IncrementLL, 1},
         {"IncrementLC", &s.IncrementLC, 1},
         {"IncrementLLt", &s.IncrementLLt, 1},
         {"IncrementLW", &s.IncrementLW, 1},
         {"IncrementCC", &s.IncrementCC, 1},
         {"IncrementCW", &s.IncrementCW, 1}});
  }
  return b;
}

int ClampInt(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

}  // namespace

std::vector<SettingBinding> ClassicBindings(DimensionSettings& s) { return Bindings(s, true); }
std::vector<SettingBinding> FigureBindings(DimensionSettings& s) { return Bindings(s, false); }

std::vector<SettingBinding> AllBindings(DimensionSettings& s) {
  std::vector<SettingBinding> all = {{"Mode", &s.Mode, 0}};
  for (const SettingBinding& b : ClassicBindings(s)) all.push_back(b);
  for (const SettingBinding& b : FigureBindings(s)) {
    const bool known = std::any_of(all.begin(), all.end(),
                                   [&](const SettingBinding& a) { return a.key == b.key; });
    if (!known) all.push_back(b);
  }
  return all;
}

void CopyDimensionKeys(const DimensionSettings& from, DimensionSettings* to,
                       std::span<const std::string_view> keys) {
  DimensionSettings source = from;
  const std::vector<SettingBinding> in = AllBindings(source);
  const std::vector<SettingBinding> out = AllBindings(*to);
  for (std::string_view key : keys) {
    for (std::size_t i = 0; i < in.size(); ++i) {
      if (in[i].key != key) continue;
      if (int* const* v = std::get_if<int*>(&in[i].member)) **std::get_if<int*>(&out[i].member) = **v;
      else *std::get<double*>(out[i].member) = *std::get<double*>(in[i].member);
    }
  }
}

DimensionSettings::DimensionSettings() { draw::ResetSettings(AllBindings(*this)); }

void ClampDimensionSettings(DimensionSettings* s) {
  // Doubles that are not finite take their defaults.
  const DimensionSettings defaults;
  DimensionSettings copy_of_defaults = defaults;
  const std::vector<SettingBinding> own = AllBindings(*s);
  const std::vector<SettingBinding> reference = AllBindings(copy_of_defaults);
  for (std::size_t i = 0; i < own.size(); ++i) {
    if (double* const* d = std::get_if<double*>(&own[i].member)) {
      if (!std::isfinite(**d)) **d = *std::get<double*>(reference[i].member);
    }
  }
  s->Mode = ClampInt(s->Mode, 0, 1);
  s->Type1 = ClampInt(s->Type1, 0, 11);
  s->Type2 = ClampInt(s->Type2, 0, 7);
  s->Type1_O = ClampInt(s->Type1_O, 0, 12);
  s->Type2_O = ClampInt(s->Type2_O, 0, 11);
  for (int* flag : {&s->LFlag1, &s->LFlag2, &s->LFlag3, &s->Plotsize, &s->NType, &s->Group,
                    &s->GroupCont, &s->Xonly, &s->Yonly, &s->ExtPos, &s->NoAssociate,
                    &s->FreeTextPos, &s->Comma, &s->Marume, &s->Zero, &s->AtribL, &s->AtribP,
                    &s->AtribT, &s->AtribL_O, &s->AtribC}) {
    *flag = *flag != 0 ? 1 : 0;
  }
  s->GroupNo = ClampInt(s->GroupNo, 0, draw::kMaxGroup);
  s->Decimal = ClampInt(s->Decimal, -10, 10);
  s->Unit = ClampInt(s->Unit, 0, 3);
  for (int* layer : {&s->LLayer, &s->PLayer, &s->TLayer, &s->LLayer_O})
    *layer = ClampInt(*layer, 1, 255);
  for (int* colour : {&s->LColor, &s->PColor, &s->TColor, &s->LColor_O, &s->CColor})
    *colour = ClampInt(*colour, 1, 252);
  for (int* ltype : {&s->LLtype, &s->PLtype, &s->LLtype_O}) *ltype = ClampInt(*ltype, 1, 32);
  for (int* width : {&s->LWidth, &s->PWidth, &s->TWidth, &s->LWidth_O, &s->CWidth})
    *width = ClampInt(*width, 1, 16);
  for (int* step : {&s->IncrementG, &s->IncrementD, &s->IncrementLL, &s->IncrementLC,
                    &s->IncrementLLt, &s->IncrementLW, &s->IncrementPL, &s->IncrementPC,
                    &s->IncrementPLt, &s->IncrementPW, &s->IncrementTL, &s->IncrementTC,
                    &s->IncrementTW, &s->IncrementCC, &s->IncrementCW}) {
    *step = ClampInt(*step, 1, draw::kMaxGroup);
  }
}

void SeedNumberFormat(command::CommandApp& app, int* comma, int* marume, int* zero, int* decimal) {
  TextStyle style;
  app.GetDefaultTextStyle(&style);
  const std::uint8_t flags = style.bytes[text::style_field::kNumericFlags];
  *comma = (flags & kCommaFlag) ? 1 : 0;
  *marume = (flags & kRoundFlag) ? 1 : 0;
  *zero = (flags & kZeroFlag) ? 1 : 0;
  *decimal = static_cast<std::int8_t>(style.bytes[text::style_field::kDecimalCount]);
}

void LoadDimensionSettings(command::CommandApp& app, DimensionSettings* s) {
  SeedNumberFormat(app, &s->Comma, &s->Marume, &s->Zero, &s->Decimal);
  draw::LoadSettings(app, kDimensionSection, AllBindings(*s));
  ClampDimensionSettings(s);
}

void SaveDimensionSettings(command::CommandApp& app, DimensionSettings& s, int mode) {
  draw::SaveSettings(app, kDimensionSection,
                     mode == kFigureMode ? FigureBindings(s) : ClassicBindings(s));
}

void SaveDimensionMode(command::CommandApp& app, int mode) {
  app.CommandProfile().WriteInt(kDimensionSection, "Mode", mode);
}

TextStyle LoadDimensionTextStyle(command::CommandApp& app) {
  TextStyle style;
  ReadTextStyleProfile(app.CommandProfile(), &style, kDimensionSection, kTextStylePrefix);
  return style;
}

void SaveDimensionTextStyle(command::CommandApp& app, TextStyle style) {
  WriteTextStyleProfile(app.CommandProfile(), style, kDimensionSection, kTextStylePrefix);
}

bool IsCircleKind(int mode, int kind) {
  return mode == kFigureMode ? kind >= 6 && kind <= 9 : kind == 6 || kind == 7;
}

void ApplyValueFormat(TextStyle* style, int unit, int zero, int marume, int comma, int decimal,
                      int kind) {
  namespace sf = text::style_field;
  constexpr int kStyleNumericKind = 86;
  style->bytes[sf::kUnit] = unit == 1 ? 18 : unit == 2 ? 17 : unit == 3 ? 16 : 19;
  style->bytes[kStyleNumericKind] = static_cast<std::uint8_t>(kind);
  style->bytes[sf::kNumericFlags] =
      static_cast<std::uint8_t>((zero ? 1 : 0) | (marume ? 2 : 0) | (comma ? 4 : 0));
  style->bytes[sf::kDigitSymbol] = ',';
  style->bytes[sf::kDecimalSymbol] = '.';
  style->bytes[sf::kDigitCount] = 3;
  style->bytes[sf::kDecimalCount] =
      static_cast<std::uint8_t>(static_cast<std::int8_t>(std::clamp(decimal, -10, 10)));
}

}  // namespace commands::annotation
