// The table's size, structure, label cells, widths, flags and the calls
// into its owner.
#include "grid/sheet/grid_sheet.h"

#include <algorithm>

namespace grid {

CGridSheet::CGridSheet(const GridSystemLook& look)
    : look_(look),
      cell_background_(look.window),
      grid_line_color_(look.button_face),
      sub_row_line_color_(look.button_face),
      back_color_(look.button_face),
      scroll_corner_color_(look.button_face),
      corner_color_(look.button_face),
      disabled_color_(look.window),
      record_number_color_(look.button_face) {}

CGridSheet::~CGridSheet() = default;

std::vector<CGridLabelCell> CGridSheet::NewLabelCells(int count) const {
  return std::vector<CGridLabelCell>(static_cast<std::size_t>(std::max(count, 0)),
                                     CGridLabelCell(look_.button_face));
}

int CGridSheet::Create(int page, int sheet, int tag, GridOwner* owner, int columns, int records,
                       int reserved, int extra_records, int header_rows, int probe_row,
                       int label_columns, int rows_per_record) {
  columns = std::max(columns, 0);
  records = std::max(records, 0);
  extra_records = std::max(extra_records, 0);
  header_rows = std::max(header_rows, 0);
  label_columns = std::max(label_columns, 0);
  rows_per_record = std::max(rows_per_record, 1);
  page_ = page;
  sheet_ = sheet;
  tag_ = tag;
  owner_ = owner;
  column_count_ = columns;
  reserved_ = reserved;
  header_rows_ = header_rows;
  probe_row_ = probe_row;
  label_columns_ = label_columns;
  row_count_ = records * rows_per_record;
  rows_per_record_ = rows_per_record;
  extra_rows_ = extra_records * rows_per_record;

  header_cells_ = NewLabelCells(columns * header_rows);
  for (int row = 0; row < header_rows; ++row)
    for (int column = 1; column <= columns; ++column)
      header_cells_[static_cast<std::size_t>(row * columns + column - 1)].text =
          std::to_string(column);
  column_widths_.assign(static_cast<std::size_t>(columns) + 1, 0);
  label_column_widths_.assign(static_cast<std::size_t>(label_columns), 0);
  row_label_cells_ = NewLabelCells(label_columns * rows_per_record);

  column_visible_.assign(static_cast<std::size_t>(columns), 1);
  sub_row_visible_.assign(static_cast<std::size_t>(rows_per_record), 1);
  visible_sub_rows_ = rows_per_record;
  painted_label_columns_ = label_columns;
  cell_enabled_.assign(static_cast<std::size_t>(columns) * rows_per_record, 1);
  column_resizable_.assign(static_cast<std::size_t>(columns), 1);
  row_resizable_ = true;
  KeepCurrentCellInTable();
  return 1;
}

int CGridSheet::SubRowOfRow(int row) const {
  const int data = MakeCellPos(0, row).row;
  const int sub = data % rows_per_record_;
  return sub == 0 ? rows_per_record_ : (sub < 0 ? sub + rows_per_record_ : sub);
}

GridCell CGridSheet::MakeCellPos(int column, int row) const {
  if (visible_sub_rows_ == rows_per_record_ || row < 1) return {column, row};
  int record = row / visible_sub_rows_;
  int m = row % visible_sub_rows_;
  if (m == 0) {
    --record;
    m = visible_sub_rows_;
  }
  int sub = 0;
  for (int s = 1; s <= rows_per_record_; ++s) {
    if (sub_row_visible_[static_cast<std::size_t>(s - 1)] && --m == 0) {
      sub = s;
      break;
    }
  }
  return {column, record * rows_per_record_ + sub};
}

CellPart CGridSheet::MakePartPos() const {
  return second_frame_ ? part_ : CellPart{0, 0};
}

// ---- Label cells ----

int CGridSheet::SetSpan(std::vector<CGridLabelCell>& cells, int columns, int rows, int column,
                        int row, int n, int m, const std::string& text) {
  if (n < 1 || m < 1 || column < 1 || column > columns || row < 0 || row >= rows) return 0;
  // A span reaching beyond the table is cut at its edge.
  n = std::min(n, columns - column + 1);
  m = std::min(m, rows - row);
  for (int r = row; r < row + m; ++r) {
    for (int c = column; c < column + n; ++c) {
      CGridLabelCell& cell = cells[static_cast<std::size_t>(r * columns + c - 1)];
      cell.text = text;
      cell.column_span = column - c;
      cell.row_span = row - r;
    }
  }
  CGridLabelCell& anchor = cells[static_cast<std::size_t>(row * columns + column - 1)];
  anchor.column_span = n;
  anchor.row_span = m;
  return 1;
}

GridCell CGridSheet::FollowAnchor(const std::vector<CGridLabelCell>& cells, int columns, int rows,
                                  int column, int row, CGridLabelCell* out) const {
  if (column < 1 || column > columns || row < 0 || row >= rows) return {0, -1};
  const CGridLabelCell* cell = &cells[static_cast<std::size_t>(row * columns + column - 1)];
  if (!cell->IsAnchor()) {
    const int c = column + cell->column_span, r = row + cell->row_span;
    // Offsets left behind by an overlapping span may lead nowhere: the
    // cell then stands for itself.
    if (c >= 1 && c <= columns && r >= 0 && r < rows) {
      column = c;
      row = r;
      cell = &cells[static_cast<std::size_t>(row * columns + column - 1)];
    }
  }
  if (out) *out = *cell;
  return {column, row};
}

int CGridSheet::SetHeaderText(int column, int header_row, int columns, int rows,
                              const std::string& text) {
  return SetSpan(header_cells_, column_count_, header_rows_, column, header_row, columns, rows,
                 text);
}

int CGridSheet::SetHeaderColor(int column, int header_row, ui::Rgb color) {
  if (column < 1 || column > column_count_ || header_row < 0 || header_row >= header_rows_)
    return 0;
  CGridLabelCell anchor;
  const GridCell at = FollowAnchor(header_cells_, column_count_, header_rows_, column, header_row,
                                   &anchor);
  const int n = anchor.IsAnchor() ? anchor.column_span : 1;
  const int m = anchor.IsAnchor() ? anchor.row_span : 1;
  for (int r = at.row; r < std::min(at.row + m, header_rows_); ++r)
    for (int c = at.column; c < std::min(at.column + n, column_count_ + 1); ++c)
      header_cells_[static_cast<std::size_t>(r * column_count_ + c - 1)].color = color;
  return 1;
}

GridCell CGridSheet::GetHeaderCell(int column, int header_row, CGridLabelCell* out) const {
  return FollowAnchor(header_cells_, column_count_, header_rows_, column, header_row, out);
}

int CGridSheet::SetRowLabelText(int label_column, int sub_row_index, int columns, int rows,
                                const std::string& text) {
  return SetSpan(row_label_cells_, label_columns_, rows_per_record_, label_column, sub_row_index,
                 columns, rows, text);
}

int CGridSheet::SetRowLabelColor(int label_column, int sub_row_index, ui::Rgb color) {
  if (label_column < 1 || label_column > label_columns_ || sub_row_index < 0 ||
      sub_row_index >= rows_per_record_)
    return 0;
  row_label_cells_[static_cast<std::size_t>(sub_row_index * label_columns_ + label_column - 1)]
      .color = color;
  return 1;
}

GridCell CGridSheet::GetRowLabelCell(int label_column, int sub_row_index,
                                     CGridLabelCell* out) const {
  return FollowAnchor(row_label_cells_, label_columns_, rows_per_record_, label_column,
                      sub_row_index, out);
}

// ---- Columns, sub-rows, cells ----

int CGridSheet::ColumnWidth(int column) const {
  if (column < 0 || column >= static_cast<int>(column_widths_.size())) return 0;
  return column_widths_[static_cast<std::size_t>(column)];
}

int CGridSheet::GetColumnWidth(int column) const {
  if (column < 0 || column > column_count_) return -1;
  return ColumnWidth(column);
}

int CGridSheet::SetLabelColumnWidth(int label_column, int width) {
  if (label_column < 1 || label_column > label_columns_) return 0;
  label_column_widths_[static_cast<std::size_t>(label_column - 1)] = std::max(width, 0);
  AfterLabelAreaChange();
  return 1;
}

int CGridSheet::GetLabelColumnWidth(int label_column) const {
  if (label_column < 1 || label_column > label_columns_) return -1;
  return label_column_widths_[static_cast<std::size_t>(label_column - 1)];
}

int CGridSheet::ShowColumn(int column, bool show) {
  if (column < 1 || column > column_count_) return -1;
  column_visible_[static_cast<std::size_t>(column - 1)] = show;
  if (!show) SetColumnWidth(column, 0);
  return 1;
}

int CGridSheet::IsColumnVisible(int column) const {
  if (column < 1 || column > column_count_) return 0;
  return column_visible_[static_cast<std::size_t>(column - 1)];
}

int CGridSheet::ShowSubRow(int sub_row, bool show) {
  if (sub_row < 1 || sub_row > rows_per_record_) return 0;
  const int old_visible = visible_sub_rows_;
  sub_row_visible_[static_cast<std::size_t>(sub_row - 1)] = show;
  int visible = static_cast<int>(std::count(sub_row_visible_.begin(), sub_row_visible_.end(), 1));
  if (visible == 0) {
    // The last visible sub-row stays.
    sub_row_visible_[static_cast<std::size_t>(sub_row - 1)] = 1;
    visible = 1;
  }
  visible_sub_rows_ = visible;
  row_count_ = row_count_ / old_visible * visible;
  extra_rows_ = extra_rows_ / old_visible * visible;
  KeepCurrentCellInTable();
  return 1;
}

int CGridSheet::IsSubRowVisible(int sub_row) const {
  if (sub_row < 1 || sub_row > rows_per_record_) return 0;
  return sub_row_visible_[static_cast<std::size_t>(sub_row - 1)];
}

int CGridSheet::EnableCell(int column, int sub_row, bool enable) {
  if (column < 1 || column > column_count_ || sub_row < 1 || sub_row > rows_per_record_) return 0;
  cell_enabled_[static_cast<std::size_t>(column + column_count_ * (sub_row - 1) - 1)] = enable;
  return 1;
}

int CGridSheet::IsCellEnabled(int column, int sub_row) const {
  if (column < 1 || column > column_count_ || sub_row < 1 || sub_row > rows_per_record_) return 0;
  return cell_enabled_[static_cast<std::size_t>(column + column_count_ * (sub_row - 1) - 1)];
}

int CGridSheet::SetColumnResizable(int column, bool resizable) {
  if (column < 1 || column > column_count_) return 0;
  column_resizable_[static_cast<std::size_t>(column - 1)] = resizable;
  return 1;
}

int CGridSheet::IsColumnResizable(int column) const {
  if (column < 1 || column > column_count_) return 1;
  return column_resizable_[static_cast<std::size_t>(column - 1)];
}

// ---- Fonts, colours, flags ----

int CGridSheet::SetCellFont(const ui::CanvasFont& font) {
  cell_font_ = font;
  if (fonts_linked_) label_font_ = font;
  return 1;
}

int CGridSheet::SetHeaderFont(const ui::CanvasFont& font) {
  label_font_ = font;
  if (fonts_linked_) cell_font_ = font;
  return 1;
}

int CGridSheet::SetTextColor(ui::Rgb color) {
  cell_text_color_ = color;
  if (fonts_linked_) label_text_color_ = color;
  return 1;
}

int CGridSheet::SetSplitterWidth(int width) {
  const int old = splitter_width_;
  splitter_width_ = std::max(width, 0);
  return old;
}

int CGridSheet::SetFocusFlag(bool on) {
  const int old = focus_;
  focus_ = on;
  return old;
}

int CGridSheet::SetSelectable(bool on) {
  const int old = selection_allowed_;
  selection_allowed_ = disabled_enterable_ = on;
  return old;
}

CGridSheet::Colors CGridSheet::colors() const {
  return {cell_text_color_, cell_background_, grid_line_color_, sub_row_line_color_,
          back_color_,      scroll_corner_color_, light_edge_,   dark_edge_,
          corner_color_,    disabled_color_,   record_number_color_, label_text_color_,
          current_frame_color_, inner_frame_color_};
}

// ---- Owner calls ----

std::string CGridSheet::GetCellText(int column, int data_row, int part, int sub_part,
                                    std::string* choices) const {
  if (choices) choices->clear();
  if (!CanCallOwner()) return {};
  return owner_->GetCellText(column, data_row, part, sub_part, choices);
}

int CGridSheet::PutCellText(int flags, int column, int data_row, int column2, int row2,
                            const std::string& text, int choice, int further) const {
  if (!CanCallOwner()) return 0;
  return owner_->SetCellText(flags, column, data_row, column2, row2, text, choice, further);
}

CellPart CGridSheet::HitTestCellPart(int column, int data_row, int x, int y,
                                     const ui::Rect& cell) const {
  if (!CanCallOwner()) return {1, 0};
  return owner_->HitTestCellPart(column, data_row, x, y, cell);
}

int CGridSheet::GetCellPartCount(int column, int data_row) const {
  if (!CanCallOwner()) return 1;
  return std::max(owner_->GetCellPartCount(column, data_row, 0, 0), 1);
}

void CGridSheet::GetCellPartRect(int column, int data_row, int part, int sub_part,
                                 ui::Rect* rect) const {
  if (CanCallOwner()) owner_->GetCellPartRect(column, data_row, part, sub_part, rect);
}

bool CGridSheet::CanInvertCell(int column, int row) const {
  if (!CanCallOwner()) return false;
  return owner_->CanInvertCell(column, row);
}

// ---- Repainting through the window ----

void CGridSheet::Invalidate(const ui::Rect& rect) const {
  if (window_ && !rect.IsEmpty()) window_->Invalidate(rect);
}

void CGridSheet::Validate(const ui::Rect& rect) const {
  if (window_ && !rect.IsEmpty()) window_->Validate(rect);
}

void CGridSheet::UpdateWindow() const {
  if (window_) window_->UpdateNow();
}

}  // namespace grid
