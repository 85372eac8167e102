// Dialog 499 "測定": the measure kind, the primitive, reference and detail
// options, the list of results (which the user may edit or clear), the
// number style in use, and the buttons that start measuring (OK), write
// list text into the drawing ("記入(&T)...") or end the command (Cancel).
#pragma once

#include <string>

#include "text/text_style.h"
#include "ui/command_dialog.h"
#include "ui/dialog_template.h"

namespace analysis::measure {

class CMeasureDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 499;
  static constexpr int kKindFirst = 1730;  // 1730-1735: kinds 0-5
  static constexpr int kVolume = 1734;
  static constexpr int kPrimitive = 1021, kReference = 1025, kDetail = 1026;
  static constexpr int kInformation = 1736, kList = 1470;
  static constexpr int kNumberSettings = 120, kClear = 121, kWrite = 119;
  // The list edit shows this many lines.
  static constexpr int kVisibleLines = 8;
  static const ui::DialogTemplate& Template();

  CMeasureDlg();

  // Copied in before the dialog is shown and taken back on OK.
  int kind = -1;
  int detail = 0, reference = 0, primitive = 0;
  std::string list;  // lines ending in CR LF
  document::TextStyle styles[3];  // general, area, volume
  int exit_button = 0;
  std::string text_to_write;
  // The first line the list edit shows after opening: the last lines are
  // in sight.
  int first_visible_line = 0;

  // The style the kind uses: areas, volumes, or the general one.
  document::TextStyle& CurrentNumberStyle();
  // The unit suffix and decimals of the current style.
  std::string InformationText();

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  void EnableByPrimitive(bool from_init);
  void CheckKind(int k);
};

// The number of lines an edit counts in a text (the empty line after a
// last CR LF included).
int EditLineCount(const std::string& text);

}  // namespace analysis::measure
