// The names the sort-key grid offers for a table's columns and sub-rows, and
// the record of a data row.
#include "grid/sheet/grid_sheet.h"

namespace grid {
namespace {

// Joins the texts of consecutive label cells, each span (anchor) once.
class NameJoiner {
 public:
  // Compares with the last anchor only, so a span counts once while its cells follow each other: a
  // label Price spanning two header rows with Net below it gives Price-Net. Leading empty texts
  // add no dash, but an empty text after a filled one does.
  void Add(const GridCell& anchor, const std::string& text) {
    if (has_previous_ && anchor == previous_) return;
    if (!name_.empty()) name_ += "-";
    name_ += text;
    previous_ = anchor;
    has_previous_ = true;
  }
  std::string name() const { return name_; }

 private:
  std::string name_;
  GridCell previous_;
  bool has_previous_ = false;
};

}  // namespace

void CGridSheet::BuildHeaderChoices(std::vector<std::string>* names) const {
  if (!names) return;
  // One entry more than there are columns: entry 0 stays empty and column n sits at index n.
  names->assign(static_cast<std::size_t>(column_count_ + 1), std::string());
  for (int column = 1; column <= column_count_; ++column) {
    NameJoiner joiner;
    for (int header_row = 0; header_row < header_rows_; ++header_row) {
      CGridLabelCell cell;
      const GridCell anchor = GetHeaderCell(column, header_row, &cell);
      if (anchor.row < 0) continue;
      joiner.Add(anchor, cell.text);
    }
    (*names)[static_cast<std::size_t>(column)] = joiner.name();
  }
}

void CGridSheet::BuildRowLabelChoices(std::vector<std::string>* names) const {
  if (!names) return;
  names->assign(static_cast<std::size_t>(rows_per_record_ + 1), std::string());
  for (int sub_row = 1; sub_row <= rows_per_record_; ++sub_row) {
    NameJoiner joiner;
    for (int label_column = 1; label_column <= label_columns_; ++label_column) {
      CGridLabelCell cell;
      const GridCell anchor = GetRowLabelCell(label_column, sub_row - 1, &cell);
      if (anchor.row < 0) continue;
      joiner.Add(anchor, cell.text);
    }
    (*names)[static_cast<std::size_t>(sub_row)] = joiner.name();
  }
}

// Splits a 1-based row into a 1-based record and its sub-row. With 3 rows per record, row 7 gives
// record 3, sub-row 1; row 6 leaves no remainder, so record 3 is taken back to 2 and the sub-row
// becomes 3. When it returns 0, neither output has been touched.
int CGridSheet::RecordOfRow(int* record, GridCell* pair, int column, int row,
                            bool keep_column) const {
  if (!record || !pair || label_columns_ <= 0 || column_count_ <= 0 || rows_per_record_ <= 0)
    return 0;
  const int p = rows_per_record_;
  int sub_row = row % p;
  *record = row / p + 1;
  if (sub_row == 0) {
    *record -= 1;
    sub_row = p;
  }
  // Without keep_column the numbering runs on through the sub-rows: with 4 columns, column 2 of
  // sub-row 3 becomes 2 + 2 * 4 = 10.
  pair->column = keep_column ? column : column + (sub_row - 1) * column_count_;
  pair->row = sub_row;
  return 1;
}

}  // namespace grid
