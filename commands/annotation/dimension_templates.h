// Named sets of dimension sizes kept in a text file, and dialog 30796
// "寸法線テンプレート" that lists them, adds and deletes them and hands one
// back to the size page that opened it.
//
// A template file is CP932 text with CR LF line ends; a template is a line
// of seven fields separated by ", ": the name, three lengths, two sizes of
// the end marks (classic: size A and angle B; figures: sizes 1 and 2) and
// the rise of the value text. Lines that are not templates (no comma,
// empty, or past the 256th template) are not listed, but a rewrite keeps
// them where they stood, as it keeps a listed line that is not touched
// byte for byte.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog_model.h"

namespace commands::annotation {

inline constexpr int kDimTemplateDialog = 30796;
inline constexpr int kMaxDimTemplates = 256;

enum DimTemplateControl : int {
  kTemplateList = 1503,
  kTemplatePath = 1739,
  kTemplateName = 1516,
  kTemplateAdd = 3,
  kTemplateDelete = 4,
  kTemplateChooseFile = 1031,
};

// The seven cells of a template (UTF-8).
using DimTemplateCells = std::array<std::string, 7>;

// A template file as read: every line (CP932, without its line end) and
// the templates listed, each with the line it came from.
struct DimTemplateFile {
  std::vector<std::string> lines;
  std::vector<DimTemplateCells> rows;
  std::vector<std::size_t> row_lines;
};

// The cells of one line (CP932 in); false for a line that holds no template
// (empty, or without a comma).
bool ParseDimTemplateLine(std::string_view cp932_line, DimTemplateCells* cells);
// The line of seven cells, ", " between them (UTF-8 in, CP932 out).
std::string FormatDimTemplateLine(const DimTemplateCells& cells);
// Splits file bytes into lines and lists the first 256 templates.
DimTemplateFile ParseDimTemplateFile(std::string_view bytes);
// The bytes of a file of these lines, each ended by CR LF.
std::string DimTemplateFileBytes(const std::vector<std::string>& lines);
// A cell as a template value: the shortest decimal form of the number it
// holds ("10.50" -> "10.5", "3." -> "3"), 0 for a cell that is no number.
std::string DimTemplateValue(std::string_view cell);
// Whether a chosen file is a drawing (its upper-cased extension holds MPZ,
// MPX, MPW, MPP, MDL, DWG or DXF); such a file is never a template file.
bool IsDrawingExtension(const std::filesystem::path& path);

class CDimTemplateDlg : public ui::DialogModel {
 public:
  CDimTemplateDlg();

  // 0 classic dimensions, 1 dimension figures (set before the dialog runs).
  int FigureMode = 0;
  // In: the caller's six field texts; out after OK: the six values of the
  // chosen template (empty without one). The last two are not used.
  std::array<std::string, 8> Values;

  int RowCount = 0;
  int SelectedRow = -1;
  int TopIndex = 0;
  int FileLoaded = 0;
  std::filesystem::path TemplatePath;

  // The file-open (save = false) and file-save dialogs with filter 43359;
  // the Qt layer installs real ones, tests scripts. Empty: cancelled.
  std::function<std::optional<std::filesystem::path>(bool save)> choose_file;

  const DimTemplateFile& file() const { return file_; }
  // The eight column titles of the mode.
  std::vector<std::string> ColumnTitles() const;
  // A click on row `row` of the list (-1: beside every row).
  void OnListClick(int row);
  void OnListDoubleClick(int row);
  // Reads the template file; false when it cannot be read (the list is
  // then empty).
  bool ReadTemplateFile(const std::filesystem::path& path);
  // Rewrites the file: mode 1 adds the template of the name edit and
  // Values in front of SelectedRow (after the last template without one),
  // mode 2 deletes SelectedRow, mode 0 writes an empty file. The file is
  // replaced whole or not at all; a failure shows a message and returns
  // false.
  bool WriteTemplateFile(const std::filesystem::path& path, int mode);

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  void OnChooseFile();
  void OnAdd();
  void OnDelete();
  void ShowRow(int row);
  void FillList();
  std::optional<std::filesystem::path> ChooseTemplateFile(bool save);
  std::string RowText(int row) const;
  const char* ModeKey(const char* classic, const char* figure) const;

  DimTemplateFile file_;
  bool filling_ = false;
};

const ui::DialogTemplate& DimTemplateDialogTemplate();

}  // namespace commands::annotation
