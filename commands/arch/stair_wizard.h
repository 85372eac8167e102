// The three-page wizard of STAIR (dialog 30756) as a model without
// windows: the checks of each page, the enabling rules, the layer typed
// into a layer combo, the free-layer search and the page navigation. The
// Qt form and the command's harness both drive it.
#pragma once

#include <functional>
#include <string_view>

#include "commands/arch/stair_geometry.h"

namespace commands::arch {

inline constexpr int kStairWizardTemplate = 30756;
inline constexpr int kStairPageTemplates[3] = {336, 337, 338};
inline constexpr int kStairWizardCaption = 43439;  // "階段コマンド ウィザード ページ %d / %d"
inline constexpr int kStairNextText = 43440, kStairFinishText = 43441;

// What the user typed on the pages: flags and numbers as read from the
// edits (steps and balusters as integers).
struct StairWizardInput {
  StairSettings values;
  // The rise page 2 received from page 1 when it was last shown, with its
  // flag; cleared until page 2 has been shown.
  double received_rise = 0.0;
  int received_rise_flag = 0;
};

// The message of the first rule a page breaks, or 0 when it may be left.
int ValidateStairPage1(const StairSettings& s);
int ValidateStairPage2(const StairSettings& s, double received_rise, int received_rise_flag);
int ValidateStairPage3(const StairSettings& s);

// A text that is exactly the plain decimal writing of a value: digits with
// at most one decimal point, which may stand first; nothing else. With
// `integer` the text must be the writing of an integer.
bool IsPlainNumberText(std::string_view text, bool integer = false);

// The layer typed into a layer combo: the first four characters read as an
// integer, clamped to 255, and 1 when not positive.
int GetPageLayer(std::string_view combo_text);

// The first layer from 0 on that holds nothing and is none of the other
// parts' layers, asking `free_layer(start)` (the drawing's search); 0 when
// none is left.
int FindFreeLayer(const std::function<int(int)>& free_layer, const int* others, int count);

// Enabling rules.
// Page 2: base-point radios and attribute controls.
bool StairFinishControlsEnabled(int chk_finish, double finish_typed);
// Page 3: the thickness and balusters boxes.
bool StairHandrailBoxesEnabled(int chk_height, double height_typed);
// Page 3: the attribute controls.
bool StairHandrailAttributesEnabled(int chk_height, double height_typed, int chk_thickness,
                                    std::string_view thickness_text, int chk_balusters,
                                    std::string_view balusters_text);

// Where Tab (or Shift+Tab) sends the focus from the controls that claim
// the key; -1 for the others (the dialog's own order). The ids are the
// wizard's: Cancel 2, Back 1263, Next 1264, the pages' first check boxes
// 1188, 1175, 1176, colour combos 1207, 1211, 1215.
struct StairTabState {
  int page = 1;
  bool back_enabled = false;
  bool finish_checked = false, height_checked = false, balusters_checked = false;
  bool handrail_attributes = false;  // page 3's attribute controls enabled
};
int StairTabTarget(int control, const StairTabState& state);

// Page navigation and closing. `validate(page)` runs that page's check
// (showing its message) and answers whether it passed.
class StairWizardFlow {
 public:
  enum class Close { kNone, kOk, kCancel };

  int page = 1;  // 1-3
  Close closed = Close::kNone;

  void Next(const std::function<bool(int)>& validate);
  void Back(const std::function<bool(int)>& validate);
  // The OK action: all three checks, each reporting its own failure; closes
  // only when all pass. Finish on page 3 and the pick buttons run it too,
  // so no invalid value leaves the wizard.
  void Ok(const std::function<bool(int)>& validate);
  void Cancel() { closed = Close::kCancel; }

  bool BackEnabled() const { return page > 1; }
  // The text of Next on the current page: "次へ >" or "完了".
  int NextText() const { return page == 3 ? kStairFinishText : kStairNextText; }
};

}  // namespace commands::arch
