/*
 * Holds the stair wizard's rules apart from its window: the checks of each page, the reading of
 * its texts, which controls are enabled, where Tab goes and how pages change. A page check returns
 * 0 when the values pass, otherwise the number of the first failure it meets. StairWizardFlow
 * reaches the checks only through the callback it is given and records the outcome in page and
 * closed.
 */
#include "commands/arch/stair_wizard.h"

#include <cstdlib>
#include <string>

namespace commands::arch {

int ValidateStairPage1(const StairSettings& s) {
  if ((!s.ChkKeage && !s.ChkFumizura && !s.ChkDansuu) ||
      (s.Dansuu == 0 && s.Keage == 0.0 && s.Fumizura == 0.0))
    return 43435;
  if (s.ChkDansuu && s.Dansuu <= 0) return 43424;
  if (s.ChkFumizura && s.Fumizura <= 0.0) return 43425;
  if (s.ChkKeage && s.Keage <= 0.0) return 43423;
  if (s.ChkKekomi && s.Kekomi < 0.0) return 43426;
  if (s.ChkSurabuatsu && s.Surabuatsu < 0.0) return 43434;
  // Same limit as in IsBuildable: a going of 20 with a recess of 20 is refused.
  if (s.ChkFumizura && s.ChkKekomi && s.Fumizura <= s.Kekomi) return 43436;
  return 0;
}

int ValidateStairPage2(const StairSettings& s, double received_rise, int received_rise_flag) {
  if (s.ChkShiageatsu && s.Shiageatsu < 0.0) return 43427;
  // A rise that is not fixed follows from the clicked points, so it is compared only when the flag
  // is set. With rise 200 a finish of 199 passes and 200 fails.
  if (received_rise_flag && s.ChkShiageatsu && s.Shiageatsu >= received_rise) return 43437;
  return 0;
}

int ValidateStairPage3(const StairSettings& s) {
  if (!s.ChkTesurikou) return 0;
  if (s.ChkTesuriauu && s.Tesuriauu < 0) return 43430;
  if (s.ChkTesuriatsu && s.Tesuriatsu < 0.0) return 43428;
  if (s.Tesurikou < 0.0) return 43431;
  if (s.ChkTesuriatsu && s.Tesurikou != 0.0 && s.Tesurikou <= s.Tesuriatsu) return 43438;
  return 0;
}

// Accepts "12." and ".5", but not a lone point, a sign, a space or an exponent.
bool IsPlainNumberText(std::string_view text, bool integer) {
  if (text.empty()) return false;
  int points = 0, digits = 0;
  for (char c : text) {
    if (c == '.') {
      if (integer || ++points > 1) return false;
    } else if (c >= '0' && c <= '9') {
      ++digits;
    } else {
      return false;
    }
  }
  return digits > 0;
}

int GetPageLayer(std::string_view combo_text) {
  // Four characters hold three digits and the colon, and the copy gives strtol the terminator a
  // string_view may lack. "12:A" gives 12, "300:A" gives 255 and text without a number gives 1.
  std::string head(combo_text.substr(0, 4));
  long layer = std::strtol(head.c_str(), nullptr, 10);
  if (layer > 255) return 255;
  if (layer <= 0) return 1;
  return static_cast<int>(layer);
}

// free_layer must answer with a layer at or above the one asked for, or the loop may not end. With
// 3 and 4 in others and answers 3, 4 and 5 it returns 5; 0 means none was found.
int FindFreeLayer(const std::function<int(int)>& free_layer, const int* others, int count) {
  int layer = free_layer(0);
  for (;;) {
    if (layer <= 0 || layer > 255) return 0;
    bool taken = false;
    for (int i = 0; i < count; ++i) taken = taken || others[i] == layer;
    if (!taken) return layer;
    layer = free_layer(layer + 1);
  }
}

bool StairFinishControlsEnabled(int chk_finish, double finish_typed) {
  return chk_finish && finish_typed > 0.0;
}

bool StairHandrailBoxesEnabled(int chk_height, double height_typed) {
  return chk_height && height_typed > 0.0;
}

bool StairHandrailAttributesEnabled(int chk_height, double height_typed, int chk_thickness,
                                    std::string_view thickness_text, int chk_balusters,
                                    std::string_view balusters_text) {
  if (!StairHandrailBoxesEnabled(chk_height, height_typed)) return false;
  // A plain number has no sign, so it is never negative.
  if (chk_thickness && !IsPlainNumberText(thickness_text)) return false;
  if (chk_balusters && !IsPlainNumberText(balusters_text, true)) return false;
  return true;
}

int StairTabTarget(int control, const StairTabState& st) {
  // Next stands in while Back is disabled.
  const int back_or_next = st.back_enabled ? 1263 : 1264;
  const int first_check[3] = {1188, 1175, 1176};
  switch (control) {
    case 2:
      return first_check[st.page - 1];
    case 1207:
    case 1211:
    case 1215:
      return back_or_next;
    default:
      break;
  }
  if (st.page == 2 && control == 1175) return st.finish_checked ? 1162 : back_or_next;
  if (st.page != 3) return -1;
  switch (control) {
    case 1176:
      return st.height_checked ? 1163 : back_or_next;
    case 1178:
      if (st.balusters_checked) return 1165;
      return st.handrail_attributes ? 1214 : back_or_next;
    case 1163:
      return st.handrail_attributes ? 1177 : back_or_next;
    case 1165:
      return st.handrail_attributes ? 1214 : back_or_next;
    default:
      return -1;
  }
}

void StairWizardFlow::Next(const std::function<bool(int)>& validate) {
  if (page == 3) {
    Ok(validate);
    return;
  }
  if (validate(page)) ++page;
}

void StairWizardFlow::Back(const std::function<bool(int)>& validate) {
  if (page == 1) return;
  // Going back also requires the page shown to pass its check.
  if (validate(page)) --page;
}

void StairWizardFlow::Ok(const std::function<bool(int)>& validate) {
  bool ok = true;
  // validate stands before ok so that it runs for all three pages even after one has failed; the
  // other way round, && would skip the rest.
  for (int p = 1; p <= 3; ++p) ok = validate(p) && ok;
  if (ok) closed = Close::kOk;
}

}  // namespace commands::arch
