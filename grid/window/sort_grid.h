// The sort keys of a table and the small grid that edits them: one row per
// key with the drop-down cells "列" (column), "行" (row) and "方法"
// (ascending or descending). The grid only collects the keys; the owner of
// the sorted table performs the sort.
#pragma once

#include <string>
#include <vector>

#include "grid/window/grid_window.h"

namespace grid {

// Keys numbered from 1: a column choice (a column of the table, 0 not
// specified), a row choice (a sub-row, 0 not specified) and a descending
// flag.
class CSortKeyList {
 public:
  explicit CSortKeyList(int count = 0) { Resize(count); }
  virtual ~CSortKeyList() = default;

  void Resize(int count);
  int count() const { return count_; }
  int column(int key) const { return Valid(key) ? columns_[static_cast<std::size_t>(key)] : 0; }
  int row(int key) const { return Valid(key) ? rows_[static_cast<std::size_t>(key)] : 0; }
  bool descending(int key) const { return Valid(key) && descending_[static_cast<std::size_t>(key)]; }
  void Set(int key, int column, int row, bool descending);
  void SetColumn(int key, int column) { if (Valid(key)) columns_[static_cast<std::size_t>(key)] = column; }
  void SetRow(int key, int row) { if (Valid(key)) rows_[static_cast<std::size_t>(key)] = row; }
  void SetDescending(int key, bool on) { if (Valid(key)) descending_[static_cast<std::size_t>(key)] = on; }

 private:
  bool Valid(int key) const { return key >= 1 && key <= count_; }
  int count_ = 0;
  std::vector<int> columns_, rows_, descending_;  // index 0 unused
};

class CSortGridWnd : public CGridWnd {
 public:
  // The table whose keys are chosen (not owned); set before OnCreate.
  void SetSourceSheet(CGridSheet* source) { source_ = source; }
  void SetKeyCountRequest(int count) { key_count_request_ = count; }
  // Builds the key grid; -1 without a source table or with a negative key
  // count request.
  int OnCreate();

  std::string GetCellText(int column, int row, int part, int sub_part,
                          std::string* choices) override;
  bool SetCellText(int flags, int column, int row, int column2, int row2, std::string text,
                   int choice, int further) override;
  bool DrawCell(ui::Canvas& canvas, int column, int row, const ui::Rect& inner) override;

  const CSortKeyList& keys() const { return keys_; }
  // The keys a sort uses, in order: with row-label columns those with both
  // choices set, otherwise those with either.
  CSortKeyList QualifyingKeys() const;
  const std::string& column_choices() const { return column_choices_; }
  const std::string& row_choices() const { return row_choices_; }

 private:
  // The n-th visible column (sub-row) of the source, 0 for n = 0 or none.
  int NthVisibleColumn(int n) const;
  int NthVisibleSubRow(int n) const;
  void InvalidateKeyRow(int key);

  CGridSheet* source_ = nullptr;
  int key_count_request_ = 0;
  CSortKeyList keys_;
  std::vector<std::string> column_names_, row_names_;
  std::string column_choices_, row_choices_, method_choices_;
  ui::Rgb unset_color_ = 0xC0C0C0;
};

}  // namespace grid
