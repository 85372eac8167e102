#include "text/dialogs/num_text_dialog.h"

#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <string>

#include "platform/settings_store.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/units.h"
#include "ui/spin.h"

namespace text {
namespace {

namespace sf = style_field;

constexpr const char* kStepKey = "DecimalNumInc";
// The value-template kind that offers counts on right-click.
constexpr int kCountTemplates = 5;
// The names of Units(), in the same order.
constexpr const char* kUnitNames[] = {"mm", "cm", "m", "km", "inch", "feet"};

// The leading integer of a text, as the framework's text-to-integer
// conversion reads it (text that is not a number reads as 0); false when
// it does not fit a long.
bool LeadingInteger(const std::string& text, long* value) {
  errno = 0;
  *value = std::strtol(text.c_str(), nullptr, 10);
  return errno != ERANGE;
}

}  // namespace

CNumTextDlg::CNumTextDlg() : CNumTextDlg(TextDialogTemplate(kNumTextDialog)) {}

CNumTextDlg::CNumTextDlg(const ui::DialogTemplate& form) : ui::CCommandDialog(form) {
  place_at_cursor = 0;
}

const std::vector<int>& CNumTextDlg::Units() {
  static const std::vector<int> units{unit::kMillimetre, unit::kCentimetre, unit::kMetre,
                                      unit::kKilometre,  unit::kInch,       unit::kFoot};
  return units;
}

void CNumTextDlg::OnInitDialog() {
  ui::SpinEditState& spin = Spin(kNtDecimals);
  spin.SetValueType(ui::kSpinInteger);
  spin.int_step = platform::AppProfile().GetInt("Text", kStepKey, spin.int_step);
  spin.template_kind = kCountTemplates;
  SetItems(kNtUnit, {std::begin(kUnitNames), std::end(kUnitNames)});
  int selected = -1;
  for (std::size_t i = 0; i < Units().size(); ++i)
    if (Units()[i] == Style.bytes[sf::kUnit]) selected = static_cast<int>(i);
  if (selected < 0) {
    // A unit the list does not offer becomes millimetres.
    Style.bytes[sf::kUnit] = static_cast<std::uint8_t>(unit::kMillimetre);
    selected = 0;
  }
  SetSelection(kNtUnit, selected);
  UpdateData(false);
}

bool CNumTextDlg::ExchangeData(bool save) {
  std::uint8_t* b = Style.bytes;
  const std::uint8_t flags = b[sf::kNumericFlags];
  if (!save) {
    SetText(kNtDecimals, std::to_string(static_cast<std::int8_t>(b[sf::kDecimalCount])));
    SetChecked(kNtRoundToFive, flags & sf::kRoundToFive);
    SetChecked(kNtDropZeros, flags & sf::kDropTrailingZeros);
    SetChecked(kNtGroupDigits, flags & sf::kGroupDigits);
    SetChecked(kNtHi5, b[sf::kHi5] != 0);
    SetChecked(kNtUnitDisplay, b[sf::kUnitDisplay] != 0);
    return true;
  }
  // The decimals are a signed byte: a value it cannot hold is refused
  // rather than cut to its low byte.
  long decimals = 0;
  if (!LeadingInteger(Text(kNtDecimals), &decimals) || decimals < kMinDecimals ||
      decimals > kMaxDecimals) {
    return Refuse(kNtDecimals, ui::kMsgIntegerRange, std::to_string(kMinDecimals),
                  std::to_string(kMaxDecimals));
  }
  platform::AppProfile().WriteInt("Text", kStepKey, Spin(kNtDecimals).int_step);
  const int selected = Selection(kNtUnit);
  if (selected >= 0 && selected < static_cast<int>(Units().size()))
    b[sf::kUnit] = static_cast<std::uint8_t>(Units()[selected]);
  b[sf::kDecimalCount] = static_cast<std::uint8_t>(static_cast<std::int8_t>(decimals));
  b[sf::kNumericFlags] = static_cast<std::uint8_t>((Checked(kNtRoundToFive) ? sf::kRoundToFive : 0) |
                                                   (Checked(kNtDropZeros) ? sf::kDropTrailingZeros : 0) |
                                                   (Checked(kNtGroupDigits) ? sf::kGroupDigits : 0));
  b[sf::kHi5] = Checked(kNtHi5);
  b[sf::kUnitDisplay] = Checked(kNtUnitDisplay);
  return true;
}

}  // namespace text
