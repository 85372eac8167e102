// Numeric text settings (192, "数値文字の設定"): the decimals, the unit,
// and whether the unit shows, trailing zeros drop, the last digit rounds to
// 0 or 5 and digit groups are separated. Only those fields of `Style`
// change; the rest passes through.
#pragma once

#include <vector>

#include "text/style_record.h"
#include "ui/command_dialog.h"

namespace text {

// The decimals a style's signed byte holds.
inline constexpr int kMinDecimals = -128, kMaxDecimals = 127;

class CNumTextDlg : public ui::CCommandDialog {
 public:
  CNumTextDlg();

  TextStyle Style{};

  // The units offered, in list order (unit codes).
  static const std::vector<int>& Units();

 protected:
  // A dialog whose form holds these controls among its own.
  explicit CNumTextDlg(const ui::DialogTemplate& form);
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
};

}  // namespace text
