// The attribute-set list and the text size dialog as the plug-in events
// show them. The windowed program installs them; until it does, both
// answer as cancelled.
#pragma once

#include <cstdint>
#include <string>

namespace document {
class COrvaneDoc;
struct TextStyle;
}  // namespace document

namespace command::optcmd {

// The set chosen from the application's 255 attribute sets: its number
// (0-254) and its fields.
struct ChosenAttributeSet {
  int number = -1;
  std::int16_t layer = 0, colour = 0, line_type = 0, width = 0;
  std::int32_t value44 = 0, value48 = 0;
  double value52 = 0, value60 = 0;
  std::int32_t value68 = 0;
  std::string name;  // UTF-8
};

class OptionCommandDialogs {
 public:
  virtual ~OptionCommandDialogs() = default;
  // The attribute-set list, modal, for `drawing`; false when nothing was
  // chosen.
  virtual bool ChooseAttributeSet(document::COrvaneDoc& drawing, ChosenAttributeSet* chosen) = 0;
  // The text size dialog, modal, in its mode 13 on `style`; false unless
  // closed with OK, when *style holds the result and *result the dialog's
  // 16-bit value.
  virtual bool EditTextSize(document::TextStyle* style, std::int16_t* result) = 0;
};

// The installed dialogs (null when there are none).
OptionCommandDialogs* TheOptionCommandDialogs();
void SetOptionCommandDialogs(OptionCommandDialogs* dialogs);

}  // namespace command::optcmd
