// The options of the dimension command, kept in settings section
// "Dimension": every key as a member of the same name with its default, the
// two key orders written when an option dialog closes (classic and figure
// mode), the checks applied when they are read, and the style of the value
// text stored beside them under the prefix "TextStyle ".
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "app/text_style.h"
#include "commands/draw/draw_kit.h"

namespace command {
class CommandApp;
}

namespace commands::annotation {

inline constexpr std::string_view kDimensionSection = "Dimension";
inline constexpr std::string_view kTextStylePrefix = "TextStyle ";

// Modes of the dimension command.
inline constexpr int kClassicMode = 0;
inline constexpr int kFigureMode = 1;

struct DimensionSettings {
  DimensionSettings();

  // Mode and shape.
  int Mode, Type1, Type2, Type1_O, Type2_O;
  // Lengths and sizes (paper units with Plotsize, else units of the value).
  int LFlag1, LFlag2, LFlag3;
  double Length1, Length2, Length3, Length1C, Length3C;
  double Size, SizeC, Angle, Size1, Size2, Size1C, Size2C, Rise;
  // Options.
  int Plotsize, NType, Group, GroupNo, GroupCont, Xonly, Yonly, ExtPos, NoAssociate,
      FreeTextPos;
  // Number format.
  int Comma, Marume, Zero, Decimal, Unit;
  // Attributes.
  int AtribL, LLayer, LColor, LLtype, LWidth;
  int AtribP, PLayer, PColor, PLtype, PWidth;
  int AtribT, TLayer, TColor, TWidth;
  int AtribL_O, LLayer_O, LColor_O, LLtype_O, LWidth_O;
  int AtribC, CColor, CWidth;
  // Spin steps of the option dialogs.
  double IncrementL1, IncrementL2, IncrementL3, IncrementS, IncrementA, IncrementS1,
      IncrementS2, IncrementRI;
  int IncrementG, IncrementD, IncrementLL, IncrementLC, IncrementLLt, IncrementLW, IncrementPL,
      IncrementPC, IncrementPLt, IncrementPW, IncrementTL, IncrementTC, IncrementTW,
      IncrementCC, IncrementCW;
};

// The keys written when the classic option dialog closes (57, in order)
// and when the figure option dialog closes (52, in order).
std::vector<draw::SettingBinding> ClassicBindings(DimensionSettings& s);
std::vector<draw::SettingBinding> FigureBindings(DimensionSettings& s);
// Every key of the section ("Mode" first).
std::vector<draw::SettingBinding> AllBindings(DimensionSettings& s);

// Copies the values of the named keys.
void CopyDimensionKeys(const DimensionSettings& from, DimensionSettings* to,
                       std::span<const std::string_view> keys);

// Brings every value into the range the option dialogs allow; a length,
// size, angle or step that is not finite takes its default.
void ClampDimensionSettings(DimensionSettings* s);

// The number format of the default text style: digit grouping, rounding
// to 0 or 5, no trailing zeros, the number of decimals.
void SeedNumberFormat(command::CommandApp& app, int* comma, int* marume, int* zero, int* decimal);

// What a start reads: Comma, Marume, Zero and Decimal first follow the
// numeric settings of the default text style, then every key stored in the
// section replaces its member (a missing key keeps the member), then the
// values are clamped.
void LoadDimensionSettings(command::CommandApp& app, DimensionSettings* s);
// Writes the keys of the mode's dialog; "Mode" is written on its own.
void SaveDimensionSettings(command::CommandApp& app, DimensionSettings& s, int mode);
void SaveDimensionMode(command::CommandApp& app, int mode);

// The style of the value text, stored in the section under "TextStyle ".
TextStyle LoadDimensionTextStyle(command::CommandApp& app);
void SaveDimensionTextStyle(command::CommandApp& app, TextStyle style);

// The number format of value texts in a style: the unit code by `unit`
// (1 cm, 2 m, 3 km, any other mm), the flags of `zero`, `marume` and
// `comma`, ',' and '.', groups of three, `decimal` decimals (held to
// -10..10) and the numeric kind (1 a length, 3 an angle).
inline constexpr int kValueLength = 1, kValueAngle = 3;
void ApplyValueFormat(TextStyle* style, int unit, int zero, int marume, int comma, int decimal,
                      int kind);

// The circle kinds use the "C" lengths and sizes: classic kinds 6 and 7,
// figure kinds 6 to 9.
bool IsCircleKind(int mode, int kind);

}  // namespace commands::annotation
