/*
 * Turns the grid commands' questions into modal dialogs and carries out the work of two of them,
 * sub-label visibility and search and replace, on the table itself. ModalGridDialogs copies the
 * caller's values into a dialog object, runs it, and copies the answer back only when DoModal
 * returns 1, the id of the OK button. Inside a dialog, UpdateData(true) brings the controls into
 * the member fields and UpdateData(false) writes the fields out, both through ExchangeData, so
 * handlers must read before they compute. The search dialog also keeps a resume cell and range
 * between clicks, and its histories and flags pass through the application profile.
 */
#include "grid/window/grid_dialogs.h"

#include <algorithm>
#include <cstdio>

#include "grid/sheet/grid_text_match.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace grid {
namespace {

using ui::ControlKind;

constexpr int kMessageSearchedToEnd = 10002;
constexpr int kMessageNotInCell = 10003;
constexpr int kMessageCancelled = 10010;
// The text of this message is used as a printf format that takes one int.
constexpr int kMessagePercent = 10011;
constexpr int kMessageTickOne = 10014;
// Limits the profile entries read and written as well as the length of the lists on screen, so the
// three stay in step.
constexpr int kHistoryItems = 10;
constexpr const char* kSearchSection = "GRID";

// Id 1 is what DoModal is compared with to tell OK from any other way of closing.
ui::ControlDecl Ok() { return {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0}; }
ui::ControlDecl Cancel() { return {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0, 0}; }
ui::ControlDecl Radio(int id, const char* text) {
  return {ControlKind::Radio, id, text, "", 0, 0, 0, 0};
}
ui::ControlDecl Group(const char* text) { return {ControlKind::GroupBegin, -1, text, "", 0, 0, 0, 0}; }
ui::ControlDecl GroupEnd() { return {ControlKind::GroupEnd, -1, "", "", 0, 0, 0, 0}; }
ui::ControlDecl Label(const char* text) { return {ControlKind::Label, -1, text, "", 0, 0, 0, 0}; }

const ui::DialogTemplate kCellAddTemplate{
    kCellAddDialog, "行の追加",
    {Label("追加する行数(&N)"),
     {ControlKind::Edit, kCellAddRows, "", "", 0, 8, 0, 0},
     Label("現在の行数"),
     {ControlKind::Edit, kCellAddCurrent, "", "", ui::kControlReadOnly, 8, 0, 0},
     Label("追加後の行数"),
     {ControlKind::Edit, kCellAddAfter, "", "", ui::kControlReadOnly, 8, 0, 0},
     Ok(), Cancel()}};

// The radio ids must stay consecutive and in this order: the choice is the id minus 1009, so 1011
// means choice 2, columns, as AskDelete promises.
const ui::DialogTemplate kDeleteTemplate{
    kDeleteDialog, "セルの削除",
    {Group("削除"), Radio(1009, "左方向へシフト(&L)"), Radio(1010, "上方向へシフト(&U)"),
     Radio(1011, "列(&C)"), Radio(1012, "行(&R)"), GroupEnd(), Ok(), Cancel()}};

const ui::DialogTemplate kInsertTemplate{
    kInsertDialog, "セルの挿入",
    {Group("挿入"), Radio(1005, "右方向へシフト(&R)"), Radio(1006, "下方向へシフト(&D)"),
     Radio(1007, "列(&C)"), Radio(1008, "行(&G)"), GroupEnd(), Ok(), Cancel()}};

// Five consecutive ids here, matching the count CSelectCopyDlg passes; 1004 is choice 4, the
// current cell.
const ui::DialogTemplate kSelectCopyTemplate{
    kSelectCopyDialog, "選択範囲にコピー",
    {Group("コピー"), Radio(1000, "右方向へコピー(&R)"), Radio(1001, "左方向へコピー(&L)"),
     Radio(1002, "上方向へコピー(&U)"), Radio(1003, "下方向へコピー(&D)"),
     Radio(1004, "カレントセルをコピー(&C)"), GroupEnd(), Ok(), Cancel()}};

const ui::DialogTemplate kSubLabelTemplate{
    kSubLabelDialog, "サブラベルの表示",
    {{ControlKind::Picture, kSubLabelList, "", "表示するサブラベル", 0, 30, 8, 0},
     Ok(), Cancel()}};

const ui::DialogTemplate kSortTemplate{
    kSortDialog, "ソート",
    {{ControlKind::Picture, kSortGridPlace, "", "ソートキー", 0, 84, 6, 0}, Ok(), Cancel()}};

const ui::DialogTemplate kProgressTemplate{
    kProgressDialog, "進行状況",
    {{ControlKind::Progress, kProgressBarPlace, "", "", 0, 40, 0, 0}, Cancel()}};

// There is no OK button: finding and replacing leave the dialog open, and Cancel is the button
// that closes it. Control ids need to be unique only within one template, so 1006 to 1009 can also
// be radios in the insert and delete dialogs.
const ui::DialogTemplate kSearchTemplate{
    kSearchDialog, "検索と置換",
    {Label("検索文字列(&F)"),
     {ControlKind::EditCombo, kSearchText, "", "", 0, 30, 0, 0},
     Label("置換文字列(&R)"),
     {ControlKind::EditCombo, kSearchReplacement, "", "", 0, 30, 0, 0},
     Group("検索範囲"), Radio(kSearchUp, "上へ(&U)"), Radio(kSearchDown, "下へ(&D)"),
     Radio(kSearchFromTop, "先頭から(&T)"), Radio(kSearchFromBottom, "最後から(&B)"), GroupEnd(),
     {ControlKind::CheckBox, kSearchWholeCell, "完全一致(&W)", "", 0, 0, 0, 0},
     {ControlKind::CheckBox, kSearchMatchCase, "大文字小文字を区別(&C)", "", 0, 0, 0, 0},
     {ControlKind::Button, kSearchFind, "検索開始(&D)", "", ui::kControlDefault, 0, 0, 0},
     {ControlKind::Button, kSearchReplace, "置換(&S)", "", 0, 0, 0, 0},
     {ControlKind::Button, kSearchReplaceAll, "全て置換(&A)", "", 0, 0, 0, 0},
     Cancel()}};

// Folds both sides with the same function, so the order of the arguments does not matter.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return FoldGridTextCase(a) == FoldGridTextCase(b);
}

// Builds the profile key of one history entry: prefix 'S' and index 3 give "S:3".
std::string HistoryKey(char prefix, int i) {
  return std::string(1, prefix) + ":" + std::to_string(i);
}

}  // namespace

const std::vector<const ui::DialogTemplate*>& GridDialogTemplates() {
  static const std::vector<const ui::DialogTemplate*> kTemplates = {
      &kCellAddTemplate, &kDeleteTemplate, &kInsertTemplate,   &kSelectCopyTemplate,
      &kSubLabelTemplate, &kSortTemplate,  &kProgressTemplate, &kSearchTemplate};
  return kTemplates;
}

// Looks the id up by a linear scan. An id outside the list yields the progress template, so the
// returned reference is bound to a real template in every case.
const ui::DialogTemplate& GridDialogTemplate(int template_id) {
  for (const ui::DialogTemplate* t : GridDialogTemplates())
    if (t->id == template_id) return *t;
  return kProgressTemplate;
}

// ---- Rows to add ----

CCellAddDialog::CCellAddDialog() : ui::CCommandDialog(kCellAddTemplate) {}

// Stops at the first field that fails to convert, so fields after it are not exchanged.
bool CCellAddDialog::ExchangeData(bool save) {
  return ExchangeInt(save, kCellAddRows, &rows_to_add) &&
         ExchangeInt(save, kCellAddCurrent, &current_rows) &&
         ExchangeInt(save, kCellAddAfter, &rows_after);
}

// Only the editable field triggers the sum; the other two are read-only results. Typing 3 with 10
// current rows shows 13.
void CCellAddDialog::OnControlChanged(int id) {
  if (id != kCellAddRows) return;
  // A text that is no integer leaves the fields as they are.
  if (!UpdateData(true)) return;
  rows_after = rows_to_add + current_rows;
  UpdateData(false);
}

// ---- Radio choices ----

CGridChoiceDialog::CGridChoiceDialog(int template_id, int first_radio, int radio_count)
    : ui::CCommandDialog(GridDialogTemplate(template_id)),
      first_radio_(first_radio),
      radio_count_(radio_count) {}

// Maps between the radio group and a zero-based index. On load, a choice of -1 matches no index
// and clears every button; on save, -1 comes back when none is checked. With first radio 1005, a
// checked 1007 gives 2.
bool CGridChoiceDialog::ExchangeData(bool save) {
  if (save) {
    choice = -1;
    for (int i = 0; i < radio_count_; ++i)
      if (Checked(first_radio_ + i)) {
        choice = i;
        break;
      }
  } else {
    for (int i = 0; i < radio_count_; ++i) SetChecked(first_radio_ + i, i == choice);
  }
  return true;
}

// ---- Sub-labels ----

CSubLabelDlg::CSubLabelDlg() : ui::CCommandDialog(kSubLabelTemplate) {}

void CSubLabelDlg::OnInitDialog() {
  ui::CCommandDialog::OnInitDialog();
  if (!window || !table) return;
  std::vector<std::string> items;
  ticks.clear();
  // Sub-rows count from 0 for GetRowLabelCell but from 1 for IsSubRowVisible and ShowSubRow, hence
  // the i + 1 below.
  for (int i = 0; i < table->rows_per_record(); ++i) {
    std::string text;
    GridCell previous{0, 0};
    for (int j = 1; j <= table->label_columns(); ++j) {
      CGridLabelCell cell;
      const GridCell anchor = table->GetRowLabelCell(j, i, &cell);
      // Neighbouring label columns that report the same anchor are one joined cell, so its text is
      // taken once. Columns reading A, A, B with the first two joined give "A-B".
      if (anchor == previous) continue;
      if (!text.empty()) text += "-";
      text += cell.text;
      previous = anchor;
    }
    items.push_back(text);
    // Pushed together with the item, so ticks[i] and item i describe the same sub-row; OnOK
    // depends on this.
    ticks.push_back(table->IsSubRowVisible(i + 1) != 0);
  }
  SetItems(kSubLabelList, std::move(items));
}

void CSubLabelDlg::OnOK() {
  // Returning without the base OnOK keeps the dialog open, so the table cannot be left with every
  // sub-row hidden. An empty tick list ends here too.
  if (std::find(ticks.begin(), ticks.end(), true) == ticks.end()) {
    platform::ShowMessage(kMessageTickOne, platform::kMbOk);
    return;
  }
  if (table && window) {
    // All sub-rows are shown before any is hidden. Going from only sub-row 1 to only sub-row 2
    // would otherwise pass through a state with none visible.
    for (int j = 1; j <= table->rows_per_record(); ++j) table->ShowSubRow(j, true);
    for (std::size_t i = 0; i < ticks.size(); ++i)
      table->ShowSubRow(static_cast<int>(i) + 1, ticks[i]);
    // Runs after the last ShowSubRow because the scroll ranges depend on which sub-rows are
    // visible.
    table->SetScrollRanges();
    table->ClearSelection();
    window->InvalidateAll();
  }
  ui::CCommandDialog::OnOK();
}

// ---- Sort ----

CSortDlg::CSortDlg() : ui::CCommandDialog(kSortTemplate) {}

void CSortDlg::OnInitDialog() {
  ui::CCommandDialog::OnInitDialog();
  // The key grid gets its source before OnCreate runs, and OnCreate is skipped when the grid
  // already has a current sheet. The caller must set `source` before DoModal.
  key_grid_.SetSourceSheet(source);
  if (!key_grid_.current()) key_grid_.OnCreate();
}

// ---- Progress ----

ProgressBarFill ComputeProgressBarFill(int start, int end, int position, int width) {
  // Scales the position to a width, for ranges that rise or fall. Range 0 to 200 at position 50
  // with width 100 fills 25; range 200 to 0 at position 150 fills 25 as well. An empty range
  // returns unpainted, which also avoids dividing by zero. The result may be negative or exceed
  // the width when the position lies outside the range, so callers clamp it.
  ProgressBarFill fill;
  if (start == end) return fill;
  fill.painted = true;
  const double w = width;
  double filled = start < end ? (w / (static_cast<double>(end) - start)) * (position - start)
                              : (w / (static_cast<double>(start) - end)) * (start - position);
  // Bounds the value so that the conversion to int is defined.
  filled = std::clamp(filled, -1e9, 1e9);
  fill.filled = static_cast<int>(filled);
  // A zero width would make this 0 / 0, so it reports 0 percent.
  const int percent = width == 0 ? 0 : static_cast<int>(std::clamp(filled / w * 100, -1e9, 1e9));
  char text[32];
  // The std::string copy gives snprintf a terminated format and lives until the call has returned.
  std::snprintf(text, sizeof text, std::string(platform::MessageText(kMessagePercent)).c_str(),
                percent);
  fill.text = text;
  return fill;
}

CGridPrgressDlg::CGridPrgressDlg() : ui::CCommandDialog(kProgressTemplate) {}

void CGridPrgressDlg::Begin() {
  // Clears a cancel left from an earlier scan, which would otherwise stop the new one at its first
  // check.
  cancel_flag = 0;
  if (on_begin_end) on_begin_end(true);
}

void CGridPrgressDlg::SetRange(int start, int end) {
  range_start = start;
  range_end = end;
}

void CGridPrgressDlg::SetPos(int pos) {
  position = pos;
  // With a width of 100 the filled amount is already the percentage the bar control takes.
  const ProgressBarFill fill = ComputeProgressBarFill(range_start, range_end, position, 100);
  SetPosition(kProgressBarPlace, fill.painted ? std::clamp(fill.filled, 0, 100) : 0);
}

void CGridPrgressDlg::Pump() {
  // Gives a waiting click on Cancel its chance to reach OnCancel while a scan is running; without
  // a pump set this does nothing.
  if (pump) pump();
}

void CGridPrgressDlg::End() {
  if (on_begin_end) on_begin_end(false);
}

// ---- Search and replace ----

CSearchDlg::CSearchDlg() : ui::CCommandDialog(kSearchTemplate) {}

// Falls back to the silent progress, so scans can run without a progress window.
GridScanProgress& CSearchDlg::Progress() { return progress ? *progress : silent_; }

void CSearchDlg::OnInitDialog() {
  const platform::Profile& profile = platform::AppProfile();
  std::vector<std::string> searches, replacements;
  for (int i = 0; i < kHistoryItems; ++i) {
    std::string s = profile.GetString(kSearchSection, HistoryKey('S', i));
    std::string r = profile.GetString(kSearchSection, HistoryKey('R', i));
    // Empty or absent entries are skipped, so list positions need not match the profile indices.
    if (!s.empty()) searches.push_back(std::move(s));
    if (!r.empty()) replacements.push_back(std::move(r));
  }
  // The lists are sorted as they are filled.
  std::sort(searches.begin(), searches.end());
  std::sort(replacements.begin(), replacements.end());
  SetItems(kSearchText, std::move(searches));
  SetItems(kSearchReplacement, std::move(replacements));
  whole_cell = profile.GetInt(kSearchSection, "Agree", 0);
  match_case = profile.GetInt(kSearchSection, "Character", 0);
  // Starting from the top or bottom applies to the whole table only; with ranges selected, each
  // range supplies its own starting corner.
  if (table && (!table->extra_ranges().empty() || !WholeTableScope())) {
    SetEnabled(kSearchFromTop, false);
    SetEnabled(kSearchFromBottom, false);
  }
  direction = 1;
  UpdateData(false);
}

// The direction is the offset from kSearchUp: 0 up, 1 down, 2 from the top, 3 from the bottom, and
// -1 when none is checked. The four radio ids must therefore stay consecutive.
bool CSearchDlg::ExchangeData(bool save) {
  ExchangeCheck(save, kSearchWholeCell, &whole_cell);
  ExchangeCheck(save, kSearchMatchCase, &match_case);
  if (save) {
    direction = -1;
    for (int i = 0; i < 4; ++i)
      if (Checked(kSearchUp + i)) direction = i;
  } else {
    for (int i = 0; i < 4; ++i) SetChecked(kSearchUp + i, i == direction);
  }
  return true;
}

void CSearchDlg::OnCommand(int id) {
  if (id == kSearchFind) OnFind();
  if (id == kSearchReplace) OnReplace();
  if (id == kSearchReplaceAll) OnReplaceAll();
}

void CSearchDlg::OnCancel() {
  // Saved before the base class closes the dialog, since SaveSettings still reads the controls.
  SaveSettings();
  ui::CCommandDialog::OnCancel();
}

// A selection of one cell counts as no selection, because it is just the cursor's place. Needs a
// non-null table, which callers check first.
bool CSearchDlg::WholeTableScope() const {
  if (!table->extra_ranges().empty()) return false;
  const CGridRange& selection = table->selection();
  if (selection.kind == kRangeNone) return true;
  const ui::Rect r = CGridSheet::NormalizeRect(selection.rect);
  return r.left == r.right && r.top == r.bottom;
}

// The order matters: the selection comes first and the extra ranges follow, and resume_range is an
// index into this list. A selection with two extra ranges gives indices 0 to 2.
std::vector<ui::Rect> CSearchDlg::Ranges() const {
  if (WholeTableScope()) return {{1, 1, table->column_count(), table->row_count()}};
  std::vector<ui::Rect> ranges;
  if (table->selection().kind != kRangeNone)
    ranges.push_back(CGridSheet::NormalizeRect(table->selection().rect));
  for (const CGridRange& range : table->extra_ranges())
    ranges.push_back(CGridSheet::NormalizeRect(range.rect));
  return ranges;
}

// Searches the ranges one after another, in list order when going forward and in reverse when
// going back, and stops at the first hit or cancel. FindInRange answers 1 for a hit, 0 for none
// and -1 for a cancel. Text, table and window are checked before the scope is worked out, which
// dereferences the table.
void CSearchDlg::OnFind() {
  UpdateData(true);
  const std::string search = Text(kSearchText);
  if (search.empty() || !table || !window) return;
  const bool whole_table = WholeTableScope();
  const std::vector<ui::Rect> ranges = Ranges();
  const int n = static_cast<int>(ranges.size()) - 1;
  const bool forward = direction == 1 || direction == 2;
  int result = 0, found_in = -1;
  for (int step = 0; step <= n; ++step) {
    const int i = forward ? step : n - step;
    // Going back, ranges beyond the one of the last hit are skipped. After a hit in range 1 of 0
    // to 2, Up continues in range 1 from that hit, then takes range 0 from its bottom right
    // corner.
    if (!forward && i > resume_range) continue;
    const ui::Rect& r = ranges[static_cast<std::size_t>(i)];
    GridCell start;
    if (whole_table && (direction == 2 || direction == 3))
      start = direction == 2 ? GridCell{1, 1} : GridCell{table->column_count(), table->row_count()};
    else if (whole_table)
      start = table->GetCurrentCell();
    else
      start = forward ? GridCell{r.left, r.top} : GridCell{r.right, r.bottom};
    const bool resume_stored = resume_column != 0 || resume_row != 0;
    // Only plain down (1) and up (0) continue from the last hit; the from-top and from-bottom
    // choices ignore the stored cell and start at the table's corner.
    if (resume_stored && direction == (forward ? 1 : 0)) start = {resume_column, resume_row};
    result = table->FindInRange(Progress(), search, r.left, r.top, r.right, r.bottom,
                                start.column, start.row, whole_cell != 0, match_case != 0, forward);
    if (result != 0) {
      found_in = i;
      break;
    }
    if (forward) {
      // After the last range the stored cell is kept, so another search down begins from the same
      // place.
      if (i == n) {
        resume_range = whole_table ? 0 : n;
        break;
      }
      // Once the range of the last hit is done, the stored cell is dropped so that later ranges
      // start at their own top left corner.
      if (i >= resume_range) resume_column = resume_row = 0;
    } else {
      if (i == 0) {
        resume_range = 0;
        break;
      }
      resume_column = resume_row = 0;
    }
  }
  if (result == 1) {
    // Relies on a successful FindInRange having made the hit the current cell.
    const GridCell at = table->GetCurrentCell();
    resume_column = at.column;
    resume_row = at.row;
    resume_range = found_in;
    // For a whole-table search the selection moves to the hit. With ranges it is left alone,
    // because it defines the scope of the next search.
    if (whole_table) {
      table->ClearSelection();
      table->ExtendSelectionTo(at.column, at.row);
    }
    AddToHistory(kSearchText, search);
    // Switches from-top to down and from-bottom to up; otherwise the next click would start at the
    // corner again and find the same cell.
    direction = forward ? 1 : 0;
    UpdateData(false);
  }
  SetText(kSearchText, search);
  if (result == 0) platform::ShowMessage(kMessageSearchedToEnd, platform::kMbOk);
  if (result == -1) platform::ShowMessage(kMessageCancelled, platform::kMbOk);
}

// Works on the current cell only and does not move on to the next match. Equal or empty texts end
// it silently, so this command cannot replace a text with nothing.
void CSearchDlg::OnReplace() {
  const std::string search = Text(kSearchText), replacement = Text(kSearchReplacement);
  if (search == replacement || search.empty() || replacement.empty() || !table) return;
  // Refreshes the whole-cell and case flags, which ReplaceGridText is given below.
  UpdateData(true);
  const GridCell at = table->GetCurrentCell();
  const GridCell data = table->MakeCellPos(at.column, at.row);
  const std::string text = table->GetCellText(data.column, data.row, 0, 0, nullptr);
  std::string replaced;
  if (!ReplaceGridText(text, search, replacement, whole_cell != 0, match_case != 0, &replaced)) {
    platform::ShowMessage(kMessageNotInCell, platform::kMbOk);
    return;
  }
  // These three calls form one action: begin, write, end. They come after the match test, so a
  // failed match never opens an action that nobody closes.
  table->PutCellText(0x11000, 0, 0, 0, 0, std::string(), -1, 0, 1);
  table->PutCellText(0x10, at.column, at.row, 0, 0, replaced, -1, 0, 1);
  table->PutCellText(0x20000, 0, 0, 0, 0, std::string(), -1, 0, 1);
  table->InvalidateCurrentCell();
  AddToHistory(kSearchText, search);
  AddToHistory(kSearchReplacement, replacement);
}

void CSearchDlg::OnReplaceAll() {
  UpdateData(true);
  const std::string search = Text(kSearchText), replacement = Text(kSearchReplacement);
  if (search == replacement || search.empty() || replacement.empty() || !table) return;
  bool last_wrote = false;
  // Each range is scanned and reported separately, so three ranges bring up to three messages. A
  // cancel leaves the remaining ranges untouched.
  for (const ui::Rect& r : Ranges()) {
    bool cancelled = false;
    last_wrote = table->ReplaceInRange(Progress(), search, replacement, r.left, r.top, r.right,
                                       r.bottom, whole_cell != 0, match_case != 0, &cancelled);
    platform::ShowMessage(cancelled ? kMessageCancelled : kMessageSearchedToEnd, platform::kMbOk);
    if (cancelled) break;
  }
  if (last_wrote) {
    AddToHistory(kSearchText, search);
    AddToHistory(kSearchReplacement, replacement);
  }
}

// Moves or adds the text to the head. With "abc" and "x" listed, adding "ABC" gives "ABC" and "x",
// in the new spelling. A new text on a full list drops the last item first, so the length stays at
// ten.
void CSearchDlg::AddToHistory(int combo, const std::string& text) {
  std::vector<std::string> items = Control(combo).items;
  const auto same = std::find_if(items.begin(), items.end(),
                                 [&](const std::string& item) { return SameIgnoringCase(item, text); });
  if (same != items.end()) items.erase(same);
  if (static_cast<int>(items.size()) >= kHistoryItems) items.resize(kHistoryItems - 1);
  items.insert(items.begin(), text);
  SetItems(combo, std::move(items));
  SetSelection(combo, 0);
  // Sets the edit text explicitly after the list and selection were replaced.
  SetText(combo, text);
}

// Entry 0 is the most recently used text of this session, but OnInitDialog sorts the lists on
// loading, so that order does not survive reopening. AddToHistory never shortens a list.
void CSearchDlg::SaveSettings() {
  UpdateData(true);
  platform::Profile& profile = platform::AppProfile();
  const std::vector<std::string>& searches = Control(kSearchText).items;
  const std::vector<std::string>& replacements = Control(kSearchReplacement).items;
  for (std::size_t i = 0; i < searches.size() && i < kHistoryItems; ++i)
    profile.WriteString(kSearchSection, HistoryKey('S', static_cast<int>(i)), searches[i]);
  for (std::size_t i = 0; i < replacements.size() && i < kHistoryItems; ++i)
    profile.WriteString(kSearchSection, HistoryKey('R', static_cast<int>(i)), replacements[i]);
  profile.WriteInt(kSearchSection, "Agree", whole_cell);
  profile.WriteInt(kSearchSection, "Character", match_case);
}

// ---- The dialogs of the commands ----

bool ModalGridDialogs::AskInsert(int* choice) {
  CInsertDlg dialog;
  dialog.choice = *choice;
  // On anything but OK the caller's value is left as it was; the other Ask methods keep to this
  // too.
  if (dialog.DoModal() != 1) return false;
  *choice = dialog.choice;
  return true;
}

bool ModalGridDialogs::AskDelete(int* choice) {
  CDeleteDlg dialog;
  dialog.choice = *choice;
  if (dialog.DoModal() != 1) return false;
  *choice = dialog.choice;
  return true;
}

bool ModalGridDialogs::AskCopyIntoSelection(int* choice) {
  CSelectCopyDlg dialog;
  dialog.choice = *choice;
  if (dialog.DoModal() != 1) return false;
  *choice = dialog.choice;
  return true;
}

bool ModalGridDialogs::AskRowsToAdd(int* rows_to_add, int current_rows) {
  CCellAddDialog dialog;
  dialog.rows_to_add = *rows_to_add;
  dialog.current_rows = current_rows;
  // Seeds the sum so the three fields agree before the user types anything.
  dialog.rows_after = *rows_to_add + current_rows;
  if (dialog.DoModal() != 1) return false;
  *rows_to_add = dialog.rows_to_add;
  return true;
}

bool ModalGridDialogs::AskSortKeys(CGridSheet& table, CSortKeyList* keys) {
  CSortDlg dialog;
  dialog.source = &table;
  if (dialog.DoModal() != 1) return false;
  *keys = dialog.key_grid().QualifyingKeys();
  return true;
}

void ModalGridDialogs::RunSearch(CGridWnd& window, CGridSheet& table) {
  CSearchDlg dialog;
  dialog.window = &window;
  dialog.table = &table;
  // The result is ignored because the dialog has already acted on the table.
  dialog.DoModal();
}

void ModalGridDialogs::RunSubLabels(CGridWnd& window, CGridSheet& table) {
  CSubLabelDlg dialog;
  dialog.window = &window;
  dialog.table = &table;
  dialog.DoModal();
}

}  // namespace grid
