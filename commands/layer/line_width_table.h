// The width table dialog (174 "線幅の設定") over a copy of a drawing's width
// table: widths 1-16 in a list with one check box per line (the checked line
// is the current width) and an edit for the selected width in millimetres.
// Only the 16-bit width of entries 1-16 changes; every other byte of the
// copy goes back to its owner as it came.
#pragma once

#include <array>
#include <string>

#include "document/attribute_tables.h"
#include "ui/command_dialog.h"

namespace commands::layer {

inline constexpr int kWidthCount = 16;
inline constexpr double kMaxWidthMillimetres = 320.0;

enum LineWidthTableControl : int {
  kLineWidthTemplate = 174,
  kLineWidthList = 1019,
  kLineWidthEdit = 1020,
};
const ui::DialogTemplate& LineWidthTableTemplate();

// "%3d : %5.2f" for width number n of `hundredths`.
std::string WidthLineText(int number, int hundredths);
// A typed width in millimetres as stored hundredths, or -1 when it lies
// outside 0-320 (text that is no number reads as 0).
int ParseWidthText(const std::string& text);

class CLineWidthTableDlg : public ui::CCommandDialog {
 public:
  CLineWidthTableDlg();

  // Filled by the owner before the dialog opens, read back after OK.
  std::array<document::AttributeEntry, document::kAttributeTableSize> table{};
  int current = 1;

  int edited() const { return edited_; }
  int Width(int number) const;  // hundredths of entry 1-16
  // The check box of line `item` (0-15).
  bool LineChecked(int item) const { return checks_[item]; }
  // The user clicked the check box of line `item`: a check moves the current
  // width there, clearing the current line leaves no line checked.
  void ToggleCheck(int item);

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;

 private:
  void ShowEdited();
  // The edit's text into the edited entry (refused: beep, old width shown).
  void CommitEdit();
  void SetLine(int number, const std::string& text);
  std::array<bool, kWidthCount> checks_{};
  int edited_ = 1;
  bool filling_ = false;
  bool edit_dirty_ = false;
};

}  // namespace commands::layer
