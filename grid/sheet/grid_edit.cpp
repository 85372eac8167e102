// In-place editing of the current cell: opening the edit or the drop-down
// list, typed choice numbers, the editors' key tables, writing once and the
// status bar's clicks.
#include <algorithm>
#include <string>
#include <vector>

#include "grid/sheet/grid_formula.h"
#include "grid/sheet/grid_sheet.h"

namespace grid {
namespace {

// A place for an editor whose cell is out of view: it stays open and keeps its text, and
// PositionEditor can bring it back.
constexpr ui::Rect kOffScreen{-200, -200, -100, -100};
constexpr int kDropHeight = 300;

// Yields at least one entry, and keeps empty ones. The positions must agree with FindChoiceIndex
// and GetChoiceText, because the list's index is written back as the choice.
std::vector<std::string> SplitChoices(const std::string& choices) {
  std::vector<std::string> list;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = choices.find('\n', start);
    list.push_back(choices.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return list;
    start = end + 1;
  }
}

}  // namespace

// Writes the current cell's part as an action of its own. Callers pass either a text with choice
// -1, or an empty text with the index of a choice.
void CGridSheet::WriteEditorValue(const std::string& text, int choice) const {
  const GridCell at = current_;
  const CellPart part = MakePartPos();
  BeginAction(0x10);
  PutCellText(0x10, at.column, at.row, part.part, part.sub_part, text, choice, 0, 1);
  EndAction();
}

// Opens the list when the cell has choices, otherwise the text edit. False means no editor is open
// afterwards or one was open before; a typed number that picked a choice also answers false,
// though its value has been written.
bool CGridSheet::BeginEdit(bool started_by_f2, const std::string& typed, bool f2_flag) {
  if (!editor_view_ || editor_ != kNoEditor) return false;
  if (!IsCellEnabled(current_.column, CurrentSubRow())) return false;
  const GridCell at = MakeCellPos(current_.column, current_.row);
  const CellPart part = MakePartPos();
  std::string choices;
  const std::string text = GetCellText(at.column, at.row, part.part, part.sub_part, &choices);
  // The rectangles depend on the scroll position, so they are recomputed after scrolling and
  // before the target is taken from them.
  if (!IsCurrentCellVisible()) {
    ScrollToCurrentCell();
    RecalcCurrentCellRects();
    RecalcPartRect();
  }
  const int pane = active_pane_;
  ui::Rect target = second_frame_ ? part_rect_ : current_rects_[pane];
  const bool off_screen = ui::Intersect(target, panes_[pane]).IsEmpty();
  if (off_screen) target = kOffScreen;
  // Mode 1 leaves the arrows, Tab and page keys to the editor; in mode 0 they write the value and
  // move on. F2 switches between the two.
  editor_mode_ = started_by_f2 ? 1 : 0;
  editor_closing_ = editor_browsing_ = false;
  editor_modifiers_ = 0;
  if (!choices.empty()) {
    const std::vector<std::string> list = SplitChoices(choices);
    editor_ = kListEditor;
    editor_view_->OpenList(target, list, FindChoiceIndex(text, choices), kDropHeight);
    // Tried while the list is still hidden, so a number that picks a choice closes it before it is
    // shown.
    if (PickChoiceByNumber(typed, static_cast<int>(list.size())) == 1) {
      editor_view_->Close();
      DestroyEditors();
      return false;
    }
    editor_view_->ShowList();
    if (status_bar_in_use_) status_bar_in_use_->SetText(0, text);
  } else {
    std::string start = text;
    // A typed character replaces the old text, and Backspace starts from an empty one. With
    // f2_flag set the old text stays.
    if (!typed.empty() && !f2_flag) start = typed == "\b" ? std::string() : typed;
    editor_ = kTextEditor;
    editor_view_->OpenEdit(off_screen ? target : target.Inset(2, 2, 3, 3), start, !typed.empty());
  }
  ShowEditMode(editor_mode_);
  return true;
}

// Answers 1 when the list needn't open. A pick keeps typed_choice_, so the next digit extends it:
// with choice_from_one_, "1" writes index 0, and a following "2" makes "12", index 11. If there
// are fewer than 12 choices, the digits are cleared and the answer is 0. "*" forgets the digits
// and writes nothing.
int CGridSheet::PickChoiceByNumber(const std::string& key_text, int choice_count) {
  if (key_text == "*") {
    typed_choice_.clear();
    return 1;
  }
  typed_choice_ += key_text;
  const std::string& t = typed_choice_;
  // Nine digits at most keep std::stoi within an int. A leading zero is refused unless it stands
  // alone.
  const bool digits = !t.empty() && t.size() <= 9 &&
                      std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                      (t.size() == 1 || t[0] != '0');
  if (digits) {
    int n = std::stoi(t);
    if (choice_from_one_) n = n == 0 ? 10 : n - 1;
    if (n < choice_count) {
      WriteEditorValue(std::string(), n);
      for (const ui::Rect& rect : current_rects_) Invalidate(rect);
      return 1;
    }
  }
  typed_choice_.clear();
  return 0;
}

// Takes the value out of the open editor but neither closes it nor resets the state; CloseEditor
// does that around it. The composition is dropped first, before the text is read.
int CGridSheet::EndEdit(bool write) {
  if (!editor_view_ || editor_ == kNoEditor) return 1;
  editor_view_->CancelComposition();
  if (editor_ == kTextEditor) {
    const std::string text = editor_view_->EditText();
    if (write) WriteEditorValue(text, -1);
  } else {
    const int index = editor_view_->ListSelection();
    if (write) WriteEditorValue(std::string(), index);
  }
  UpdateStatusText();
  ShowEditMode(-1);
  return 1;
}

void CGridSheet::PositionEditor() {
  if (!editor_view_ || editor_ == kNoEditor) return;
  const int pane = active_pane_;
  // The list belongs to part 1 of the sub-row, so the part is set before its rectangle is
  // computed.
  if (editor_ == kListEditor && second_frame_) part_ = {1, CurrentSubRow()};
  RecalcCurrentCellRects();
  RecalcPartRect();
  ui::Rect target = second_frame_ ? part_rect_ : current_rects_[pane];
  if (!IsCurrentCellVisible() || ui::Intersect(target, panes_[pane]).IsEmpty()) target = kOffScreen;
  else if (editor_ == kTextEditor) target = target.Inset(2, 2, 3, 3);
  editor_view_->Move(target);
}

void CGridSheet::DestroyEditors() {
  editor_ = kNoEditor;
  editor_closing_ = editor_browsing_ = false;
  editor_modifiers_ = 0;
}

void CGridSheet::CloseEditor(bool write) {
  // Set before anything else: writing or closing can take the focus away, and the focus and list
  // handlers would otherwise close and write a second time. DestroyEditors clears it again at the
  // end.
  editor_closing_ = true;
  EndEdit(write);
  if (editor_view_) editor_view_->Close();
  DestroyEditors();
}

// True means the table has used up the key; false lets the editor handle it too.
bool CGridSheet::OnEditorKeyDown(int key) {
  if (editor_ == kNoEditor) return false;
  // Copied now because CloseEditor resets editor_, editor_mode_ and editor_modifiers_, while the
  // moves after it still need the old values.
  const bool list = editor_ == kListEditor;
  const bool input = editor_mode_ == 0;
  const int mods = editor_modifiers_;
  switch (key) {
    case kKeyShift:
      editor_modifiers_ |= kModShift;
      return false;
    case kKeyControl:
      if (extra_ranges_allowed_) editor_modifiers_ |= kModCtrl;
      return false;
    case kKeyEscape:
      CloseEditor(false);
      return true;
    case kKeyEnter:
      CloseEditor(true);
      OnKey(kKeyEnter, mods);
      return true;
    case kKeyTab:
      if (!input) return false;
      CloseEditor(true);
      if (list) MoveByKey((mods & kModShift) ? kKeyUp : kKeyDown, 0);
      else OnKey(kKeyTab, mods);
      return true;
    case kKeyPageUp:
    case kKeyPageDown:
    case kKeyEnd:
    case kKeyHome:
      if (!input) return false;
      CloseEditor(true);
      OnPageKey(key, mods);
      return true;
    case kKeyLeft:
    case kKeyUp:
    case kKeyRight:
    case kKeyDown:
      if (!input) {
        // Marks that the arrows are walking through the list, so OnListEnd doesn't take a change
        // of selection for the final choice.
        if (list) editor_browsing_ = true;
        return false;
      }
      CloseEditor(true);
      if (mods & kModShift) {
        ExtendByKey(key);
        SetModifierBits(kModShift);
        for (const ui::Rect& rect : current_rects_) Invalidate(rect);
        UpdateWindow();
      } else {
        MoveByKey(key, mods);
      }
      return true;
    case kKeyF2:
      editor_mode_ ^= 1;
      ShowEditMode(editor_mode_);
      return false;
    case kKeyF3:
      if (!list && editor_view_) {
        // Changes only the text in the edit; the cell gets it when the editor closes with a write.
        const FormulaEditResult result = CalculateFormulaText(editor_view_->EditText());
        editor_view_->SetEditText(result.text, result.select_from, result.select_to);
      }
      return false;
    case kKeyF7:
      if (!input) return false;
      CloseEditor(true);
      SwitchPane(true);
      return true;
    default:
      return false;
  }
}

void CGridSheet::OnEditTextChanged(const std::string& text) {
  if (status_bar_in_use_) status_bar_in_use_->SetText(0, text);
}

void CGridSheet::OnEditFocusLost() {
  if (editor_ != kTextEditor) return;
  if (!editor_closing_) CloseEditor(true);
}

// A choice closes the editor and writes, unless the arrows are browsing. An end without a choice
// cancels, but after browsing the first one merely ends the browsing and leaves the editor open.
void CGridSheet::OnListEnd(bool with_choice) {
  if (editor_ != kListEditor) return;
  if (with_choice) {
    if (editor_browsing_ || editor_closing_) return;
    CloseEditor(true);
    return;
  }
  if (editor_browsing_) {
    editor_browsing_ = false;
    return;
  }
  if (editor_closing_) return;
  CloseEditor(false);
}

void CGridSheet::OnListSelectionChanged(int index) {
  if (index < 0 || !status_bar_in_use_) return;
  status_bar_in_use_->SetText(0, GetChoiceText(current_.column, current_.row, index));
}

void CGridSheet::OnListFocusLost() {
  if (editor_ != kListEditor) return;
  // Without browsing this closes the list and writes nothing. After browsing it leaves the list
  // open, and the line below then writes the selected choice.
  OnListEnd(false);
  if (editor_ == kListEditor && !editor_closing_) CloseEditor(true);
}

void CGridSheet::OnStatusBarClick(int x, bool left_button) {
  if (!status_bar_in_use_) return;
  int part = -1;
  // Takes the first part whose right edge is at or beyond x: with edges 100, 200 and 300, both 150
  // and 200 fall in part 1. Past the last edge part stays -1 and the click does nothing.
  for (int i = 0; i < 3; ++i)
    if (status_edges_[static_cast<std::size_t>(i)] >= x) {
      part = i;
      break;
    }
  if (part == 1 && editor_ != kNoEditor) {
    editor_mode_ ^= 1;
    ShowEditMode(editor_mode_);
  } else if (part == 2 && editor_ == kNoEditor) {
    SwitchPane(left_button);
  }
}

}  // namespace grid
