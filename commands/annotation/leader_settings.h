// The options of the leader command, kept in settings section "Leader":
// every key as a member of the same name with its default, the request
// flags the option dialogs raise, and the reading and writing of the
// section (the keys of one mode are written when that mode's dialog closes
// with OK).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/draw/draw_kit.h"

namespace command {
class CommandApp;
}

namespace commands::annotation {

inline constexpr std::string_view kLeaderSection = "Leader";

// Modes of the leader command: ordinary primitives, or leader figures.
inline constexpr int kClassicLeaderMode = 0;
inline constexpr int kFigureLeaderMode = 1;

// The last mark shape of each mode.
inline constexpr int kLastClassicMark = 9;
inline constexpr int kLastFigureMark = 11;

struct LeaderSettings {
  LeaderSettings();

  int Mode;
  std::string TemplatePath;
  // Shape.
  int LengthFlag;
  double Length;
  int ArrowFlag, MarkType;
  double ArrowLength, ArrowAngle;
  int Group, GroupNo, GroupCont, Plotsize;
  int LLayer, LColor, LLtype, LWidth, AtribL;
  double IncrementL, IncrementA_L, IncrementA_A;
  int IncrementLL, IncrementLC, IncrementLLt, IncrementLW, IncrementG;
  // Text. TextPrefix and TextSuffix are the parts of Text before and after
  // the selection of the text edit when the dialog closed; never stored.
  int TextFlag;
  std::string Text, TextPrefix, TextSuffix;
  int OffsetFlag, RiseFlag;
  double Offset, Rise;
  int TextPos, AddTemplate, XOrigin, YOrigin;
  int TLayer, TColor, TWidth, AtribT;
  double IncrementOF, IncrementR;
  int IncrementTL, IncrementTC, IncrementTW;
  // Figure marks and the frame around the text.
  int MarkType_O;
  double ArrowSize1, ArrowSize2, IncrementS1, IncrementS2;
  int TextRect;
  double Magnify;
  // Angles.
  int AngleFlag;
  double Angle;
  int BaseAngleFlag;
  double BaseAngle, IncrementA, IncrementBA;
};

// The requests to take a value or attributes from the drawing or the
// attribute list, named as the command's members that receive them.
struct LeaderRequests {
  int PickLength = 0, PickArrowLength = 0, PickArrowAngle = 0, PickArrowSize1 = 0,
      PickArrowSize2 = 0, PickLineAttr = 0, PickGroup = 0, ListLineAttr = 0;
  int PickOffset = 0, PickRise = 0, PickText = 0, PickTextAttr = 0, ListTextAttr = 0;
  int PickAngle = 0, PickBaseAngle = 0;
  bool Any() const;
};

// The numeric keys written when the option dialog of `mode` closes with
// OK, in the order of its option record ("Mode" is written on its own).
std::vector<draw::SettingBinding> LeaderBindings(LeaderSettings& s, int mode);
// Every numeric key of the section.
std::vector<draw::SettingBinding> AllLeaderBindings(LeaderSettings& s);

// Brings the values into the ranges the command takes: the mark shapes to
// 0-9 and 0-11, flags to 0 or 1; a double that is not finite takes its
// default.
void ClampLeaderSettings(LeaderSettings* s);
// Reads every key stored (a missing key keeps the member), then clamps.
void LoadLeaderSettings(command::CommandApp& app, LeaderSettings* s);
// Writes the keys of `mode` with "Text" and "TemplatePath".
void SaveLeaderSettings(command::CommandApp& app, LeaderSettings& s, int mode);

}  // namespace commands::annotation
