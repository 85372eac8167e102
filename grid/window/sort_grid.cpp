/*
 * Builds a grid with one row per sort key of a source table and turns drop-down choices into
 * column numbers, sub-row numbers and descending flags. OnCreate sizes the key list, seeds key 1
 * from the source's current cell and prepares the choice lists, so the source must be set first.
 * After that GetCellText and DrawCell read the key list and SetCellText writes it. QualifyingKeys
 * hands out a compacted copy without the incomplete keys.
 */
#include "grid/window/sort_grid.h"

#include "platform/messages.h"

namespace grid {
namespace {

// The first text stands in a cell without a choice, the second is the entry at index 0 of the
// drop-down lists.
constexpr int kNotSpecifiedText = 10015;
constexpr int kNotSpecifiedChoice = 10042;
constexpr int kAscending = 10040;
constexpr int kDescending = 10041;
constexpr int kCellFontName = 10016;

std::string Message(int id) { return std::string(platform::MessageText(id)); }

}  // namespace

void CSortKeyList::Resize(int count) {
  count_ = count < 0 ? 0 : count;
  // One slot more than the count lets keys index directly from 1, so three keys use slots 1 to 3
  // of four. Assigning also wipes earlier choices.
  const std::size_t n = static_cast<std::size_t>(count_) + 1;
  columns_.assign(n, 0);
  rows_.assign(n, 0);
  descending_.assign(n, 0);
}

void CSortKeyList::Set(int key, int column, int row, bool descending) {
  SetColumn(key, column);
  SetRow(key, row);
  SetDescending(key, descending);
}

int CSortGridWnd::OnCreate() {
  if (!source_ || key_count_request_ < 0) return -1;
  const int k = source_->sort_key_count();
  keys_.Resize(k);
  const GridCell source_cell = source_->GetCurrentCell();
  // With no keys at all the setters ignore key 1, so this needs no check of k.
  keys_.SetColumn(1, source_cell.column);
  if (source_->label_columns() > 0) {
    const GridCell data = source_->MakeCellPos(source_cell.column, source_cell.row);
    int record = 0;
    GridCell pair;
    if (source_->RecordOfRow(&record, &pair, data.column, data.row, true)) keys_.SetRow(1, pair.row);
  }
  source_->BuildHeaderChoices(&column_names_);
  source_->BuildRowLabelChoices(&row_names_);

  AddSheet(1, 1, "", "", true);
  SelectSheet(1, 1);
  SetupSheet(0, 3, k, 0, 0, 1, 1, 0, 1);
  SetHeaderText(1, 0, Message(10043), 1, 1);
  SetHeaderText(2, 0, Message(10044), 1, 1);
  SetHeaderText(3, 0, Message(10045), 1, 1);
  SetColumnWidth(1, 180);
  SetColumnWidth(2, 180);
  SetColumnWidth(3, 80);
  SetLabelHeight(18);
  SetCellHeight(18);
  SetCellFont(ui::CanvasFont{Message(kCellFontName), -15, 400, 128});
  RecalcLayout();
  SetDoubleBuffer(false);
  ShowStatusBar(false);
  SetSelectable(false);
  SetSplitterWidth(0);
  ShowScrollBars(false, false);
  Initialize();

  // Hidden columns get no entry, so a choice index counts visible columns and is no column number:
  // with columns 1 and 3 visible, choice 2 means column 3.
  column_choices_ = Message(kNotSpecifiedChoice);
  for (int c = 1; c <= source_->column_count(); ++c)
    if (source_->IsColumnVisible(c)) column_choices_ += "\n" + column_names_[static_cast<std::size_t>(c)];
  row_choices_ = Message(kNotSpecifiedChoice);
  if (source_->label_columns() > 0)
    for (int p = 1; p <= source_->rows_per_record(); ++p)
      if (source_->IsSubRowVisible(p)) row_choices_ += "\n" + row_names_[static_cast<std::size_t>(p)];
  method_choices_ = Message(kAscending) + "\n" + Message(kDescending);
  if (current()) unset_color_ = current()->look().button_face;
  return 0;
}

std::string CSortGridWnd::GetCellText(int column, int row, int, int, std::string* choices) {
  if (!source_ || !current() || row < 1 || row > keys_.count()) return {};
  switch (column) {
    case 1: {
      if (choices) *choices = column_choices_;
      const int c = keys_.column(row);
      // The range check guards the name lookup, and a key still at 0 falls through to the text for
      // no choice.
      return c >= 1 && c <= source_->column_count() ? column_names_[static_cast<std::size_t>(c)]
                                                     : Message(kNotSpecifiedText);
    }
    case 2: {
      if (choices) *choices = row_choices_;
      const int p = keys_.row(row);
      return p >= 1 && p <= source_->rows_per_record() ? row_names_[static_cast<std::size_t>(p)]
                                                        : Message(kNotSpecifiedText);
    }
    case 3:
      if (choices) *choices = method_choices_;
      return Message(keys_.descending(row) ? kDescending : kAscending);
    default:
      return {};
  }
}

bool CSortGridWnd::SetCellText(int flags, int column, int row, int, int, std::string, int choice,
                               int) {
  if (flags != 0x10 || !source_) return false;
  if (column == 1 && choice >= 0 && choice <= source_->column_count()) {
    // The bound above counts hidden columns too; a choice beyond the last visible column comes
    // back as 0, not specified.
    keys_.SetColumn(row, NthVisibleColumn(choice));
    InvalidateKeyRow(row);
  } else if (column == 2 && choice >= 0 && choice <= source_->rows_per_record()) {
    keys_.SetRow(row, NthVisibleSubRow(choice));
    InvalidateKeyRow(row);
  } else if (column == 3) {
    // Relies on the order of method_choices_, where ascending is entry 0.
    keys_.SetDescending(row, choice != 0);
  }
  InvalidateAll();
  return true;
}

bool CSortGridWnd::DrawCell(ui::Canvas& canvas, int column, int row, const ui::Rect& inner) {
  if (source_ && row >= 1 && row <= keys_.count()) {
    const bool column_unset = keys_.column(row) == 0, row_unset = keys_.row(row) == 0;
    // The exact opposite of the test in QualifyingKeys, so filled rows are those a sort leaves
    // out; change both together. The fill comes before the base class draws the cell, which would
    // otherwise be painted over.
    const bool unset = source_->label_columns() > 0 ? (column_unset || row_unset)
                                                    : (column_unset && row_unset);
    if (unset) canvas.Fill(inner, unset_color_);
  }
  return CGridWnd::DrawCell(canvas, column, row, inner);
}

CSortKeyList CSortGridWnd::QualifyingKeys() const {
  // Chosen keys are gathered first because the list needs its size up front. Keys close up in
  // order: if only 1 and 3 of three qualify, key 3 becomes key 2.
  std::vector<int> chosen;
  const bool labels = source_ && source_->label_columns() > 0;
  for (int key = 1; key <= keys_.count(); ++key) {
    const bool column_set = keys_.column(key) != 0, row_set = keys_.row(key) != 0;
    if (labels ? (column_set && row_set) : (column_set || row_set)) chosen.push_back(key);
  }
  CSortKeyList list(static_cast<int>(chosen.size()));
  for (std::size_t i = 0; i < chosen.size(); ++i)
    list.Set(static_cast<int>(i) + 1, keys_.column(chosen[i]), keys_.row(chosen[i]),
             keys_.descending(chosen[i]));
  return list;
}

int CSortGridWnd::NthVisibleColumn(int n) const {
  if (n <= 0) return 0;
  for (int c = 1; c <= source_->column_count(); ++c)
    if (source_->IsColumnVisible(c) && --n == 0) return c;
  return 0;
}

int CSortGridWnd::NthVisibleSubRow(int n) const {
  if (n <= 0) return 0;
  for (int p = 1; p <= source_->rows_per_record(); ++p)
    if (source_->IsSubRowVisible(p) && --n == 0) return p;
  return 0;
}

void CSortGridWnd::InvalidateKeyRow(int key) {
  CGridSheet* table = current();
  if (!table) return;
  for (int pane = 0; pane < 4; ++pane) Invalidate(table->GetRangeRect(pane, 1, key, 3, key));
}

}  // namespace grid
