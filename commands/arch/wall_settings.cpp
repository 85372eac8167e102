/*
 * Ties the wall command's settings to their stored names and defaults, repairs values that cannot
 * be used, and works out what a run uses. The binding lists hold pointers into the WallSettings
 * they are made from, so that object must outlive them. ApplyDrawMethodRules changes the settings
 * in place; a WallChecks taken with Of beforehand puts the cleared choices back through PutInto.
 */
#include "commands/arch/wall_settings.h"

#include <cmath>

namespace commands::arch {

std::vector<draw::SettingBinding> WallSettings::WlineBindings() {
  return {{"ActiveChk", &ActiveChk, 0},
          {"AutomaticChk", &AutomaticChk, 0},
          {"BaseChk", &BaseChk, 0},
          {"AnEndChk", &AnEndChk, 0},
          {"CloseChk", &CloseChk, 0},
          {"InclusionChk", &InclusionChk, 0},
          {"SearchLimitChk", &SearchLimitChk, 0},
          {"IntervalChk", &IntervalChk, 0},
          {"OffsetChk", &OffsetChk, 0},
          {"PolyLineChk", &PolyLineChk, 0},
          {"Continue", &Continue, kSingleMethod},
          {"LineType", &LineType, 0},
          {"AnEnd", &AnEnd, 100.0},
          {"Interval", &Interval, 1000.0},
          {"OffsetSize", &OffsetSize, 1000.0},
          {"Thick", &Thick, 200.0},
          {"SearchLimit", &SearchLimit, 100.0},
          {"SearchErr", &SearchErr, 50000.0},
          {"AnEndInc", &AnEndInc, 1.0},
          {"ThickInc", &ThickInc, 1.0},
          {"OffsetInc", &OffsetInc, 1.0},
          {"IntervalInc", &IntervalInc, 1.0},
          {"SearchLimitInc", &SearchLimitInc, 1.0}};
}

std::vector<draw::SettingBinding> WallSettings::AtrBindings() {
  return {{"Layer", &Layer, 1},         {"Color", &Color, 1},   {"LType", &LType, 1},
          {"Width", &Width, 1},         {"Group", &Group, 0},   {"Height", &Height, 1},
          {"Thickness", &Thickness, 1}, {"Err", &Err, 1.0}};
}

void WallSettings::Clamp() {
  if (Continue < kSingleMethod || Continue > kPickMethod) Continue = kSingleMethod;
  if (LineType != 1) LineType = 0;
  // The probes divide by it: 0, a negative value or no number would make
  // them useless or divide by zero.
  if (!std::isfinite(SearchErr) || SearchErr <= 0) SearchErr = 50000.0;
  // Unlike SearchErr, an Err of 0 is kept; -1 or a NaN becomes 1.0.
  if (!std::isfinite(Err) || Err < 0) Err = 1.0;
  // Negative sizes stay here. ApplyDrawMethodRules later drops the sign of Interval, Thick and
  // SearchLimit, but not of OffsetSize or AnEnd.
  for (double* v : {&Thick, &OffsetSize, &Interval, &AnEnd, &SearchLimit})
    if (!std::isfinite(*v)) *v = 0.0;
}

WallChecks WallChecks::Of(const WallSettings& s) {
  // The values are matched by position, so this order must follow the member order of WallChecks.
  return {s.ActiveChk, s.AutomaticChk, s.BaseChk, s.AnEndChk, s.CloseChk, s.InclusionChk,
          s.SearchLimitChk};
}

void WallChecks::PutInto(WallSettings* s) const {
  s->ActiveChk = ActiveChk;
  s->AutomaticChk = AutomaticChk;
  s->BaseChk = BaseChk;
  s->AnEndChk = AnEndChk;
  s->CloseChk = CloseChk;
  s->InclusionChk = InclusionChk;
  s->SearchLimitChk = SearchLimitChk;
}

bool ApplyDrawMethodRules(WallSettings* s) {
  if (s->Continue != kPickMethod) s->AutomaticChk = s->ActiveChk = s->BaseChk = 0;
  s->Interval = std::fabs(s->Interval);
  s->Thick = std::fabs(s->Thick);
  s->SearchLimit = std::fabs(s->SearchLimit);
  if (!s->InclusionChk) s->SearchLimitChk = 0;
  // Compared after the signs are gone: Interval -200 with Thick 200 counts as equal and gives
  // false, while 1000 with 200 gives true if IntervalChk is set.
  return s->IntervalChk && s->Interval > 0 && s->Interval != s->Thick;
}

}  // namespace commands::arch
