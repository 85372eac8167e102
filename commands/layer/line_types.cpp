/*
 * Edits the dash patterns, names and screen styles of 32 line types in a working table.
 * DashPatternEditor turns pixel positions into element lengths, held in hundredths and ended by
 * the first 0, and reports whether the pattern changed. CLineTypeDlg passes mouse events and typed
 * values to it and, after a change, writes the pattern into the selected entry and refreshes the
 * pattern text. Select loads an entry into the controls and the editor, so it has to run whenever
 * another entry is chosen.
 */
#include "commands/layer/line_types.h"

#include <algorithm>
#include <cmath>

#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/user_services.h"

namespace commands::layer {
namespace {

// In hundredths this is 32767. Cut down to a tenth it becomes 32760, the same value Release stores
// for anything larger.
constexpr double kMaxDragValue = 327.67;

// The elements before the first 0.
int ElementCount(const std::vector<std::uint16_t>& pattern) {
  const auto end = std::find(pattern.begin(), pattern.end(), 0);
  return static_cast<int>(end - pattern.begin());
}

}  // namespace

// --- The pattern editor.

void DashPatternEditor::SetPattern(std::vector<std::uint16_t> new_pattern, int width, int height) {
  // A new pattern cancels a drag or value edit in progress, whose index would refer to the old
  // elements.
  pattern = std::move(new_pattern);
  dragging_ = false;
  edit_index_ = -1;
  Resize(width, height);
}

void DashPatternEditor::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  Rescale();
}

// Gives pixels per unit of length. At width 400, elements 500 and 250 total 7.5, so the scale is
// 300 / 7.5 = 40. An empty pattern takes 1.0, which avoids dividing by zero.
void DashPatternEditor::Rescale() {
  double total = 0;
  for (std::uint16_t value : pattern) {
    if (value == 0) break;
    total += value * 0.01;
  }
  scale_ = total > 0 ? width_ * 0.75 / total : 1.0;
}

// Each element's width is cut to whole pixels before it is added. With height 36 and scale 40,
// elements 500 and 250 give 18, 218 and 318: one boundary more than there are elements.
std::vector<int> DashPatternEditor::Boundaries() const {
  std::vector<int> boundaries;
  int x = left_margin();
  for (std::uint16_t value : pattern) {
    if (value == 0) break;
    boundaries.push_back(x);
    x += static_cast<int>(value * 0.01 * scale_);
  }
  if (!boundaries.empty()) boundaries.push_back(x);
  return boundaries;
}

DashPatternEditor::Hit DashPatternEditor::HitTest(int x, int y) const {
  const std::vector<int> boundaries = Boundaries();
  const int count = static_cast<int>(boundaries.size());
  const int last = boundaries.empty() ? left_margin() : boundaries.back();
  // The append zone is tested first and at any height. Its index is the boundary count, one past
  // the last real boundary, which is how Press tells the two apart; for an empty pattern it is 0.
  if (x > last + 15) return {kHitBoundary, count};
  if (std::abs(y - baseline()) <= 5) {
    for (int i = 0; i < count; ++i)
      if (std::abs(x - boundaries[i]) <= 4) return {kHitBoundary, i};
  }
  if (y < baseline() - 6) {
    for (int i = 0; i + 1 < count; ++i)
      if (x >= boundaries[i] && x < boundaries[i + 1]) return {kHitLabel, i};
  }
  return {};
}

// Measured from the press point, so grabbing a boundary a few pixels off does not make the length
// jump.
double DashPatternEditor::DragValue(int x) const { return (x - press_x_) / scale_ + press_value_; }

// Boundary i ends element i - 1, so dragging it changes that element. Boundary 0 is the fixed left
// end and starts no drag. A press on a label returns false although it opens the value edit,
// because the pattern has not changed yet.
bool DashPatternEditor::Press(int x, int y) {
  edit_index_ = -1;
  if (dragging_) return false;
  const Hit hit = HitTest(x, y);
  const int count = static_cast<int>(Boundaries().size());
  const int elements = ElementCount(pattern);
  if (hit.kind == kHitBoundary && hit.index == count) {
    if (elements >= kMaxDashElements) {
      // The record holds thirteen elements and their ending 0.
      platform::ErrorBeep();
      return false;
    }
    const std::vector<int> boundaries = Boundaries();
    const int last = boundaries.empty() ? left_margin() : boundaries.back();
    // Drops the ending 0 and whatever follows it, so that the new element joins the last visible
    // one. At scale 40 with the end at 318, a press at 358 appends 100, a length of 1.00.
    pattern.resize(elements);
    pattern.push_back(document::ClampDashLength(std::trunc((x - last) / scale_ * 100.0)));
    drag_index_ = elements;
  } else if (hit.kind == kHitBoundary && hit.index >= 1 && hit.index <= count - 1) {
    drag_index_ = hit.index - 1;
  } else if (hit.kind == kHitLabel) {
    edit_index_ = hit.index;
    return false;
  } else {
    return false;
  }
  dragging_ = true;
  press_x_ = x;
  press_value_ = pattern[drag_index_] * 0.01;
  return true;
}

// Lengths are cut to tenths: 1234 hundredths become 1230. A 0 may stand here during the drag; the
// later elements stay in the vector and return when the mouse goes back. The scale is left alone,
// because DragValue relies on the one in force at the press.
bool DashPatternEditor::Move(int x) {
  if (!dragging_) return false;
  const double value = std::clamp(DragValue(x), 0.0, kMaxDragValue);
  const int hundredths = static_cast<int>(value * 100.0);
  pattern[drag_index_] = static_cast<std::uint16_t>(hundredths - hundredths % 10);
  return true;
}

bool DashPatternEditor::Release(int x) {
  if (!dragging_) return false;
  dragging_ = false;
  const double value = DragValue(x);
  int hundredths = 0;
  // Larger values are caught before the conversion, so the result fits the 16-bit element.
  if (value > kMaxDragValue) {
    hundredths = 32760;
  } else if (value > 0) {
    hundredths = static_cast<int>(value * 100.0);
    hundredths -= hundredths % 10;
  }
  if (hundredths > 0) {
    pattern[drag_index_] = static_cast<std::uint16_t>(hundredths);
  } else {
    // Dragged to nothing (also a length below a tenth, which would end the
    // pattern there and cut off the elements after it): the element goes.
    pattern.erase(pattern.begin() + drag_index_);
  }
  drag_index_ = -1;
  Rescale();
  return true;
}

std::string DashPatternEditor::value_edit_text() const {
  if (edit_index_ < 0 || edit_index_ >= static_cast<int>(pattern.size())) return {};
  return FormatDashLength(pattern[edit_index_]);
}

bool DashPatternEditor::CommitValueEdit(std::string_view text) {
  // The index is saved first because the edit closes whatever the text holds.
  const int index = edit_index_;
  edit_index_ = -1;
  if (index < 0 || index >= static_cast<int>(pattern.size()) || text.empty()) return false;
  const double value = platform::ParseDouble(text);
  // A typed length keeps its hundredths, unlike a dragged one, which is cut to tenths.
  pattern[index] = document::ClampDashLength(std::trunc(value * 100.0));
  // A 0 ends the pattern at this element.
  if (pattern[index] == 0) pattern.resize(index);
  Rescale();
  return true;
}

// --- The dialog.

const ui::DialogTemplate& LineTypeTemplate() {
  using ui::ControlDecl;
  using ui::ControlKind;
  static const ui::DialogTemplate t{
      kLineTypeTemplate,
      "線種の設定",
      {
          ControlDecl{ControlKind::ListBox, kLineTypeList, "", "line types 1-32", ui::kControlOwnerDrawn, 50, 12},
          ControlDecl{ControlKind::Picture, kLineTypeEditor, "", "drag the boundaries; click a length to type it",
                      0, 50, 3},
          ControlDecl{ControlKind::Edit, kLineTypePatternText, "", "the pattern as lengths separated by commas",
                      0, 50, 0, 127},
          ControlDecl{ControlKind::Label, -1, "編集時の線種(&T)", ""},
          ControlDecl{ControlKind::ComboBox, kLineTypeStyle, "", "how views draw the line type while editing",
                      ui::kControlSameRow, 16},
          ControlDecl{ControlKind::Label, -1, "名前(&N)", ""},
          ControlDecl{ControlKind::Edit, kLineTypeName, "", "the line type's name", ui::kControlSameRow, 24},
          ControlDecl{ControlKind::Button, 1, "OK", "", ui::kControlDefault},
          ControlDecl{ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
      }};
  return t;
}

// The left columns have fixed widths and are tested first, so they win in a narrow item. The style
// column is three item heights wide: with width 300 and height 16 it starts at 252.
LineTypeColumn LineTypeColumnAt(int x, int item_width, int item_height) {
  if (x < 30) return LineTypeColumn::Number;
  if (x < 50) return LineTypeColumn::PatternMark;
  if (x < 70) return LineTypeColumn::CurrentMark;
  if (x >= item_width - 3 * item_height) return LineTypeColumn::Style;
  return LineTypeColumn::Pattern;
}

CLineTypeDlg::CLineTypeDlg() : ui::CCommandDialog(LineTypeTemplate()) { place_at_cursor = 0; }

void CLineTypeDlg::OnInitDialog() {
  filling_ = true;
  SetItems(kLineTypeStyle, {"実線", "破線", "点線", "一点鎖線", "二点鎖線"});
  std::vector<std::string> items;
  for (int n = 1; n <= kLineTypeCount; ++n) items.push_back(platform::FormatC("%03d", n));
  SetItems(kLineTypeList, std::move(items));
  filling_ = false;
  current = std::clamp(current, 1, kLineTypeCount);
  Select(current);
}

void CLineTypeDlg::Select(int line_type) {
  // Set before anything else, since entry() reads the table through it.
  selected_ = std::clamp(line_type, 1, kLineTypeCount);
  // While this is set OnControlChanged returns at once, so filling the controls does not write
  // back into the entry. A name that cannot be converted is shown empty but stays in the entry
  // until the user edits it.
  filling_ = true;
  SetSelection(kLineTypeList, selected_ - 1);
  SetSelection(kLineTypeStyle, EntryStyle(entry()));
  std::string name;
  SetText(kLineTypeName, platform::TryCp932ToUtf8(entry().name(), &name) ? name : std::string());
  editor.SetPattern(EntryPattern(entry()), editor_width, editor_height);
  SetText(kLineTypePatternText, FormatDashPattern(editor.pattern));
  filling_ = false;
}

void CLineTypeDlg::ListClick(int item, int x, int item_width, int item_height) {
  if (item < 0 || item >= kLineTypeCount) return;
  switch (LineTypeColumnAt(x, item_width, item_height)) {
    case LineTypeColumn::CurrentMark:
      current = item + 1;
      break;
    case LineTypeColumn::Style:
      // Only the selected item's style steps; on another item the click
      // only selects it.
      if (item + 1 == selected_) {
        const int style = EntryStyle(entry());
        // Steps round through the styles: 3 goes to 4, and 4 or a negative value goes to 0.
        SetEntryStyle(&entry(), style >= kScreenStyleCount - 1 || style < 0 ? 0 : style + 1);
      }
      break;
    default:
      break;
  }
  Select(item + 1);
}

void CLineTypeDlg::ListDoubleClick(int item) {
  if (item < 0 || item >= kLineTypeCount) return;
  current = item + 1;
  Select(item + 1);
}

void CLineTypeDlg::OnControlChanged(int id) {
  if (filling_) return;
  if (id == kLineTypeList) {
    if (Selection(id) >= 0) Select(Selection(id) + 1);
  } else if (id == kLineTypeStyle) {
    if (Selection(id) >= 0) SetEntryStyle(&entry(), Selection(id));
  } else if (id == kLineTypeName) {
    entry().set_name(platform::Utf8ToCp932(Text(id)));
  }
}

// The pattern text is parsed only on leaving the field, so half-typed text does not reach the
// entry. An empty text leaves the entry's pattern as it is.
void CLineTypeDlg::OnLeaveControl(int id) {
  if (id != kLineTypePatternText) return;
  const std::string text = Text(id).substr(0, 127);
  if (text.empty()) return;
  editor.SetPattern(ParseDashPattern(text), editor_width, editor_height);
  StorePattern();
}

void CLineTypeDlg::StorePattern() {
  SetEntryPattern(&entry(), editor.pattern);
  filling_ = true;
  SetText(kLineTypePatternText, FormatDashPattern(editor.pattern));
  filling_ = false;
}

void CLineTypeDlg::EditorPress(int x, int y) {
  if (editor.Press(x, y)) StorePattern();
}

void CLineTypeDlg::EditorMove(int x) {
  if (editor.Move(x)) StorePattern();
}

void CLineTypeDlg::EditorRelease(int x) {
  if (editor.Release(x)) StorePattern();
}

void CLineTypeDlg::EditorCommitValue(std::string_view text) {
  if (editor.CommitValueEdit(text)) StorePattern();
}

}  // namespace commands::layer
