// A headless program with DIST in its command table and number styles in
// millimetres without suffix, trailing zeros dropped.
#pragma once

#include <string>
#include <vector>

#include "analysis/measure/measure_command.h"
#include "analysis/measure/measure_commands.h"
#include "app/text_style.h"
#include "command/testing/command_harness.h"
#include "commands/text/text_command.h"
#include "text/style_record.h"

namespace analysis::measure::testing {

inline document::TextStyle PlainStyle(int decimals = 3) {
  namespace sf = text::style_field;
  document::TextStyle s = MakeDefaultTextStyle();
  s.bytes[sf::kUnit] = 19;
  s.bytes[sf::kUnitDisplay] = 0;
  s.bytes[sf::kDecimalCount] = static_cast<std::uint8_t>(decimals);
  s.bytes[sf::kNumericFlags] = sf::kDropTrailingZeros;
  return s;
}

// The lines of a list (CR LF separated, without the empty rest).
inline std::vector<std::string> Lines(const std::string& list) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < list.size()) {
    const std::size_t end = list.find("\r\n", at);
    if (end == std::string::npos) {
      out.push_back(list.substr(at));
      break;
    }
    out.push_back(list.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

class MeasureHarness : public command::testing::CommandHarness {
 public:
  MeasureHarness() {
    RegisterMeasureCommands();
    commands::text::RegisterTextCommand();
    app().CreateCommands();
  }
  // The one command object (it outlives every run).
  CMeasure* Command() { return dynamic_cast<CMeasure*>(app().GetCommandById(CMeasure::kCommandId)); }
  bool Running() { return app().current_command() == Command(); }
  CMeasureDlg* Dialog() { return dynamic_cast<CMeasureDlg*>(app().CurrentOptionDialog()); }
  bool StartDist() {
    const bool started = app().OnMenuCommand(CMeasure::kCommandId);
    RunUntilIdle();
    return started;
  }
  // Chooses the kind and the detail option in the open dialog, with plain
  // number styles, and presses OK.
  void Choose(int kind, bool detail = false) {
    CMeasureDlg* d = Dialog();
    if (!d) return;
    d->UserSetChecked(CMeasureDlg::kKindFirst + kind, true);
    d->UserSetChecked(CMeasureDlg::kDetail, detail);
    for (document::TextStyle& s : d->styles) s = PlainStyle();
    d->PressButton(1);
    RunUntilIdle();
  }
  std::vector<std::string> List() { return Command() ? Lines(Command()->list()) : Lines(""); }
};

}  // namespace analysis::measure::testing
