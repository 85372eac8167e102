// The settings of the wall command WALL: section "Wline" and the
// connected-figure search of section "Atr" (shared with other commands),
// and the rules that decide what a run of the command uses of them.
#pragma once

#include <vector>

#include "commands/draw/draw_kit.h"

namespace commands::arch {

// Drawing methods ("Continue").
inline constexpr int kSingleMethod = 0, kContinuousMethod = 1, kPickMethod = 2;

struct WallSettings {
  int ActiveChk = 0, AutomaticChk = 0, BaseChk = 0, AnEndChk = 0, CloseChk = 0,
      InclusionChk = 0, IntervalChk = 0, OffsetChk = 0, PolyLineChk = 0, SearchLimitChk = 0;
  int Continue = kSingleMethod;
  int LineType = 0;  // single method: 0 lines, 1 arcs
  double Thick = 200.0, OffsetSize = 1000.0, Interval = 1000.0, AnEnd = 100.0,
         SearchLimit = 100.0, SearchErr = 50000.0;
  double AnEndInc = 1.0, ThickInc = 1.0, OffsetInc = 1.0, IntervalInc = 1.0,
         SearchLimitInc = 1.0;
  // "Atr": the attributes a connected figure must share, and the tolerance.
  int Layer = 1, Color = 1, LType = 1, Width = 1, Group = 0, Height = 1, Thickness = 1;
  double Err = 1.0;

  std::vector<draw::SettingBinding> WlineBindings();
  std::vector<draw::SettingBinding> AtrBindings();
  // Stored values the command cannot use: a method outside 0-2 counts as
  // the single method, a figure kind other than 1 as lines, and a probe
  // divisor "SearchErr" that is no positive number as its default.
  void Clamp();
};

// The check choices the draw-method rules may clear for a run, kept as the
// user left them for the next dialog.
struct WallChecks {
  int ActiveChk = 0, AutomaticChk = 0, BaseChk = 0, AnEndChk = 0, CloseChk = 0,
      InclusionChk = 0, SearchLimitChk = 0;
  static WallChecks Of(const WallSettings& s);
  void PutInto(WallSettings* s) const;
};

// What a run uses: outside the pick method no automatic search, current
// attributes or kept base; "Interval", "Thick" and "SearchLimit" as their
// absolute values; no search limit without the envelope clean-up. True
// when the interval pair is drawn (switched on, not 0 and not the
// thickness).
bool ApplyDrawMethodRules(WallSettings* s);

}  // namespace commands::arch
