/*
 * Edits a table of line widths kept in hundredths of a millimetre, and the choice of the current
 * width. Typing marks the edit dirty and shows the raw text in the list line; CommitEdit later
 * parses it and stores or rejects it. That happens when the field is left, when another line is
 * chosen, or when the dialog saves. The edited line and the checked current line are separate.
 */
#include "commands/layer/line_width_table.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers.h"
#include "platform/user_services.h"

namespace commands::layer {

namespace we = document::width_entry;

const ui::DialogTemplate& LineWidthTableTemplate() {
  using ui::ControlDecl;
  using ui::ControlKind;
  static const ui::DialogTemplate t{
      kLineWidthTemplate,
      "線幅の設定",
      {
          ControlDecl{ControlKind::ListBox, kLineWidthList, "",
                      "widths 1-16 in millimetres; the checked one is the current width", ui::kControlOwnerDrawn, 20,
                      16},
          ControlDecl{ControlKind::Label, -1, "線幅(mm)", ""},
          ControlDecl{ControlKind::Edit, kLineWidthEdit, "", "the selected width, 0 to 320 mm", ui::kControlSameRow,
                      10, 0, 127},
          ControlDecl{ControlKind::Button, 1, "OK", "", ui::kControlDefault},
          ControlDecl{ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
      }};
  return t;
}

std::string WidthLineText(int number, int hundredths) {
  return platform::FormatC("%3d : %5.2f", number, hundredths * 0.01);
}

// Returns hundredths with further digits cut off, so 1.239 gives 123, or -1 when out of range. The
// negated test also refuses a NaN.
int ParseWidthText(const std::string& text) {
  const double value = platform::ParseDouble(text);
  if (!(value >= 0.0 && value <= kMaxWidthMillimetres)) return -1;
  return static_cast<int>(value * 100.0);
}

CLineWidthTableDlg::CLineWidthTableDlg() : ui::CCommandDialog(LineWidthTableTemplate()) { place_at_cursor = 0; }

int CLineWidthTableDlg::Width(int number) const { return table[number].Get<std::uint16_t>(we::kPenWidth); }

// Replaces the whole item list and then selects the line again. It leaves filling_ false, so a
// caller cannot keep the flag set across this call.
void CLineWidthTableDlg::SetLine(int number, const std::string& text) {
  std::vector<std::string> items = Control(kLineWidthList).items;
  if (number < 1 || number > static_cast<int>(items.size())) return;
  items[number - 1] = text;
  filling_ = true;
  SetItems(kLineWidthList, std::move(items));
  SetSelection(kLineWidthList, number - 1);
  filling_ = false;
}

void CLineWidthTableDlg::OnInitDialog() {
  filling_ = true;
  std::vector<std::string> items;
  for (int n = 1; n <= kWidthCount; ++n) items.push_back(WidthLineText(n, Width(n)));
  SetItems(kLineWidthList, std::move(items));
  current = std::clamp(current, 1, kWidthCount);
  edited_ = current;
  // Checks are indexed from 0 while widths are numbered from 1, hence the - 1.
  checks_.fill(false);
  checks_[current - 1] = true;
  SetSelection(kLineWidthList, edited_ - 1);
  filling_ = false;
  ShowEdited();
}

void CLineWidthTableDlg::ShowEdited() {
  filling_ = true;
  SetText(kLineWidthEdit, platform::FormatC("%.*g", 15, Width(edited_) * 0.01));
  filling_ = false;
  // Text put in by the program is not an edit, so nothing is left to commit.
  edit_dirty_ = false;
}

void CLineWidthTableDlg::ToggleCheck(int item) {
  if (item < 0 || item >= kWidthCount) return;
  checks_[item] = !checks_[item];
  // The lines are examined in order: a checked line other than the current
  // one takes the check over.
  for (int n = 1; n <= kWidthCount; ++n) {
    if (checks_[n - 1] && n != current) {
      checks_[current - 1] = false;
      current = n;
    }
  }
  SetSelection(kLineWidthList, Selection(kLineWidthList));  // repaint the checks
}

void CLineWidthTableDlg::OnControlChanged(int id) {
  if (filling_) return;
  if (id == kLineWidthList) {
    // Read before CommitEdit, whose SetLine moves the list selection to the line edited until now.
    const int selection = Selection(kLineWidthList);
    if (selection < 0 || selection >= kWidthCount) return;
    if (edit_dirty_) CommitEdit();
    edited_ = selection + 1;
    ShowEdited();
  } else if (id == kLineWidthEdit) {
    // The line shows the raw text until the edit is left.
    edit_dirty_ = true;
    std::string text = Text(kLineWidthEdit);
    if (text.size() > 127) text.resize(127);
    SetLine(edited_, platform::FormatC("%3d : %s", edited_, text.c_str()));
  }
}

void CLineWidthTableDlg::OnLeaveControl(int id) {
  if (id == kLineWidthEdit) CommitEdit();
}

void CLineWidthTableDlg::CommitEdit() {
  edit_dirty_ = false;
  const int hundredths = ParseWidthText(Text(kLineWidthEdit));
  // Rejected text leaves the table untouched, and both the field and the list line go back to the
  // stored width.
  if (hundredths < 0) {
    filling_ = true;
    SetText(kLineWidthEdit, platform::FormatC("%5.2f", Width(edited_) * 0.01));
    filling_ = false;
    SetLine(edited_, WidthLineText(edited_, Width(edited_)));
    platform::ErrorBeep();
    return;
  }
  table[edited_].Set<std::uint16_t>(we::kPenWidth, static_cast<std::uint16_t>(hundredths));
  SetLine(edited_, WidthLineText(edited_, Width(edited_)));
}

// The result is true even when the commit rejects the text; the width then keeps its earlier
// value.
bool CLineWidthTableDlg::ExchangeData(bool save) {
  // A value typed and not yet committed counts on OK too.
  if (save && edit_dirty_) CommitEdit();
  return true;
}

}  // namespace commands::layer
