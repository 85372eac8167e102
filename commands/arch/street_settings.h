// The options of the structural grid-line command (DIMMESH), kept in
// settings section "Street": every key as a member of the same name with its
// default, the take-from-drawing requests of the option dialogs, and the
// reading, checking and writing of the section. The line style ("Mode" 0)
// and the figure style ("Mode" 1) write their own keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/draw/draw_kit.h"

namespace command {
class CommandApp;
}

namespace commands::arch {

inline constexpr std::string_view kStreetSection = "Street";
inline constexpr std::string_view kStreetTextStylePrefix = "TextStyle ";

inline constexpr int kStreetLineStyle = 0;
inline constexpr int kStreetFigureStyle = 1;

// The longest span text a field takes.
inline constexpr std::size_t kSpanTextLimit = 255;

struct StreetSettings {
  StreetSettings();

  int Mode, Page;
  std::string SpanX, SpanY;
  int XNum, YNum;
  double Radius, Rise;
  int PitchFlag;
  double Pitch;
  int MagnifyFlag;
  double Magnify;
  int MPaint, Plotsize, Type;
  int Left, Right, Top, Bottom;
  int IncrementX, IncrementY;
  double IncrementR, IncrementRI, IncrementP, IncrementM;
  int Comma, Marume, Zero, Decimal, Unit;
  int LLayer, LColor, LWidth, PLayer, PColor, PWidth, TLayer, TColor, TWidth;
  int AtribL, AtribP, AtribT;
  int IncrementD;
  int IncrementLL, IncrementLC, IncrementLW, IncrementPL, IncrementPC, IncrementPW, IncrementTL,
      IncrementTC, IncrementTW;
  // Figure style.
  int MPaint_O, MWhite_O, NoAssociate, FreeTextPos;
  int LLayer_O, LColor_O, LWidth_O, PLayer_O, PColor_O, PWidth_O, TLayer_O, TColor_O, TWidth_O;
  int CColor, CWidth;
  int AtribL_O, AtribP_O, AtribT_O, AtribC;
  int IncrementCC, IncrementCW;

  bool AnySide() const { return Left || Right || Top || Bottom; }
};

// The requests to take a value or attributes from the drawing or from the
// attribute list; groups 0-3 are L, P, T and C (L_O, P_O, T_O in the figure
// style).
struct StreetRequests {
  int PickRise = 0, PickPitch = 0;
  int PickAttr[4] = {0, 0, 0, 0};
  int ListAttr[4] = {0, 0, 0, 0};
  bool Any() const;
};

// The numeric keys the dialog of `mode` writes on OK, in its order.
std::vector<draw::SettingBinding> StreetBindings(StreetSettings& s, int mode);
// Every numeric key of the section.
std::vector<draw::SettingBinding> AllStreetBindings(StreetSettings& s);

// Takes the numeric-text defaults ("Comma", "Marume", "Zero", "Decimal")
// from the application's default text style.
void TakeNumberDefaults(const command::CommandApp& app, StreetSettings* s);
// Reads every key but "Page" (a missing key keeps the member); "Pitch" and
// "Magnify" become absolute values.
void LoadStreetSettings(command::CommandApp& app, StreetSettings* s);
// Writes the keys of `mode` with the span texts ("Pitch" and "Magnify"
// made absolute first).
void SaveStreetSettings(command::CommandApp& app, StreetSettings& s, int mode);

// The checks of OK of the option dialogs, in their order: the message of the
// first that fails (43328, 43322-43327), -1 when an attribute number is not
// above 0, 0 when all pass. `text_height` is the text style's height.
int CheckStreetSettings(const StreetSettings& s, double text_height, int mode);

}  // namespace commands::arch
