/*
 * Keeps dimension templates in a comma-separated CP932 text file and runs the dialog that lists,
 * adds, deletes and applies them. The parser keeps every raw line and notes which line each list
 * row came from, so an edit can leave the other lines in place. Adding and deleting rewrite the
 * file and then read it again, so the list follows what is on disk. SelectedRow, TopIndex and
 * RowCount tie the handlers together and must be brought up to date before the list is refilled.
 * OK turns the selected row into Values and stores the file path and top row in the profile.
 */
#include "commands/annotation/dimension_templates.h"

#include <algorithm>
#include <cctype>

#include "commands/annotation/dimension_settings.h"
#include "geometry/format_double.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/string_utils.h"

namespace commands::annotation {
namespace {

using ui::ControlDecl;
using ui::ControlKind;

constexpr int kHeaderLabel = 1502;  // the column titles above the list
constexpr int kWriteFailedMessage = 48251;

std::string PathText(const std::filesystem::path& path) { return path.string(); }

}  // namespace

bool ParseDimTemplateLine(std::string_view line, DimTemplateCells* cells) {
  // A line without a comma is not a template, and the caller's cells are then left untouched. "A,
  // 10,,5" gives "A", "10", an empty cell and "5", and the remaining cells are empty.
  if (line.empty() || line.find(',') == std::string_view::npos) return false;
  *cells = DimTemplateCells{};
  std::size_t start = 0;
  // Comma is never a trail byte of a CP932 pair, so cutting at it is safe.
  for (std::size_t field = 0; field < cells->size() && start <= line.size(); ++field) {
    // After a trailing comma, start equals the line's length. find and substr both accept that
    // position, so the last cell simply becomes empty.
    const std::size_t comma = line.find(',', start);
    const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
    (*cells)[field] = platform::Cp932ToUtf8(text::TrimBlanks(line.substr(start, end - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return true;
}

std::string FormatDimTemplateLine(const DimTemplateCells& cells) {
  std::string utf8;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Empty cells still get their separator, so later values keep their column when the line is
    // read back. The blank after the comma is trimmed by the parser.
    if (i > 0) utf8 += ", ";
    utf8 += cells[i];
  }
  return platform::Utf8ToCp932(utf8);
}

DimTemplateFile ParseDimTemplateFile(std::string_view bytes) {
  DimTemplateFile file;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    // A last line without a line feed ends at the end of the bytes, and a final line feed does not
    // add an empty line. Files with LF or CRLF give the same lines.
    const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    file.lines.emplace_back(line);
    start = next;
  }
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    // Templates beyond the limit, like lines without a comma, get no row but remain in file.lines,
    // so a rewrite does not lose them.
    if (file.rows.size() >= static_cast<std::size_t>(kMaxDimTemplates)) break;
    DimTemplateCells cells;
    if (!ParseDimTemplateLine(file.lines[i], &cells)) continue;
    file.rows.push_back(std::move(cells));
    // rows and row_lines grow together: row r of the list was read from lines[row_lines[r]].
    // WriteTemplateFile relies on this to find the line to edit.
    file.row_lines.push_back(i);
  }
  return file;
}

std::string DimTemplateFileBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    // Every line is ended with CRLF, whatever the file used before. An empty vector gives an empty
    // file.
    bytes += "\r\n";
  }
  return bytes;
}

std::string DimTemplateValue(std::string_view cell) {
  return geometry::FormatDoubleString(platform::ParseDouble(cell), geometry::kDecimalsTrim);
}

bool IsDrawingExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const char* drawing : {"MPZ", "MPX", "MPW", "MPP", "MDL", "DWG", "DXF"})
    if (ext.find(drawing) != std::string::npos) return true;
  return false;
}

const ui::DialogTemplate& DimTemplateDialogTemplate() {
  static const ui::DialogTemplate t{
      kDimTemplateDialog,
      "寸法線テンプレート",
      {
          {ControlKind::Label, kHeaderLabel, "", "the columns of the list"},
          {ControlKind::ListBox, kTemplateList, "", "the templates", 0, 60, 8},
          {ControlKind::Label, kTemplatePath, "", "the template file", 0, 60},
          {ControlKind::Label, -1, "名前(&N)", ""},
          {ControlKind::Edit, kTemplateName, "", "name of a template to add",
           ui::kControlSameRow, 24},
          {ControlKind::Button, kTemplateAdd, "追加(&A)", "add a template", ui::kControlSameRow},
          {ControlKind::Button, kTemplateDelete, "削除(&D)", "delete the chosen template",
           ui::kControlSameRow},
          {ControlKind::Button, kTemplateChooseFile, "ファイル指定(&F)...",
           "choose the template file"},
          {ControlKind::Button, 1, "OK", "apply the chosen template"},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", ui::kControlDefault},
      }};
  return t;
}

CDimTemplateDlg::CDimTemplateDlg() : ui::DialogModel(DimTemplateDialogTemplate()) {
  // The cursor stands at the middle of the top edge.
  place_at_cursor = 1;
}

const char* CDimTemplateDlg::ModeKey(const char* classic, const char* figure) const {
  // Each mode remembers its own file and top row, the figure mode under the keys ending in "_O".
  return FigureMode == 1 ? figure : classic;
}

std::vector<std::string> CDimTemplateDlg::ColumnTitles() const {
  const bool figure = FigureMode == 1;
  // The order must match RowText, which puts the row number before the cells. Only the sixth and
  // seventh titles depend on the mode.
  const int ids[8] = {43360, 43361, 43362, 43363, 43364, figure ? 43368 : 43365,
                      figure ? 43369 : 43366, 43367};
  std::vector<std::string> titles;
  for (int id : ids) titles.emplace_back(platform::MessageText(id));
  return titles;
}

std::string CDimTemplateDlg::RowText(int row) const {
  std::string text = std::to_string(row + 1);
  for (const std::string& cell : file_.rows[row]) {
    text += '\t';
    text += cell;
  }
  return text;
}

void CDimTemplateDlg::FillList() {
  // The flag keeps OnControlChanged from taking a change made by the program for a click of the
  // user.
  filling_ = true;
  std::vector<std::string> items;
  for (int r = 0; r < RowCount; ++r) items.push_back(RowText(r));
  SetItems(kTemplateList, std::move(items));
  SetSelection(kTemplateList, SelectedRow >= 0 && SelectedRow < RowCount ? SelectedRow : -1);
  filling_ = false;
}

void CDimTemplateDlg::OnInitDialog() {
  ui::DialogModel::OnInitDialog();
  std::string header;
  for (const std::string& title : ColumnTitles()) header += (header.empty() ? "" : "\t") + title;
  SetText(kHeaderLabel, header);
  platform::Profile& profile = platform::AppProfile();
  // The current member serves as the default, so a path set before the dialog opens is used when
  // the profile has no entry.
  TemplatePath = profile.GetString(kDimensionSection, ModeKey("TemplateFile", "TemplateFile_O"),
                                   PathText(TemplatePath));
  TopIndex = profile.GetInt(kDimensionSection, ModeKey("nTopIndex", "nTopIndex_O"), TopIndex);
  // An empty path is not tried at all. A file that cannot be read only leaves the list empty here;
  // a new one is created only after the user has chosen a file or added a template.
  FileLoaded = !TemplatePath.empty() && ReadTemplateFile(TemplatePath) ? 1 : 0;
  if (FileLoaded) {
    if (TopIndex <= 0 || TopIndex >= RowCount) TopIndex = 0;
    SetText(kTemplatePath, PathText(TemplatePath));
  } else {
    TopIndex = 0;
  }
  FillList();
}

bool CDimTemplateDlg::ReadTemplateFile(const std::filesystem::path& path) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, &bytes)) {
    // The old rows are dropped together with the count, so nothing of the previous file can be
    // shown or applied after a failed read.
    file_ = {};
    RowCount = 0;
    return false;
  }
  file_ = ParseDimTemplateFile(bytes);
  RowCount = static_cast<int>(file_.rows.size());
  return true;
}

// Mode 0 writes an empty file, mode 1 inserts a template made of the name field and Values, and
// mode 2 removes the selected one. The list is not refreshed here; the callers read the file
// again.
bool CDimTemplateDlg::WriteTemplateFile(const std::filesystem::path& path, int mode) {
  // The rewrite starts from the file as it is on disk, so every line the
  // list does not show stays where it was.
  DimTemplateFile base;
  std::string bytes;
  if (mode != 0 && platform::ReadWholeFile(path, &bytes)) base = ParseDimTemplateFile(bytes);
  std::vector<std::string> lines = base.lines;
  // The selection is checked against the rows just read and not against RowCount, because the file
  // may have changed on disk since the list was filled.
  const bool selected = SelectedRow >= 0 && SelectedRow < static_cast<int>(base.rows.size());
  if (mode == 1) {
    DimTemplateCells cells;
    cells[0] = Text(kTemplateName);
    for (int i = 0; i < 6; ++i) cells[i + 1] = Values[i];
    std::size_t at = lines.size();
    if (selected) {
      at = base.row_lines[SelectedRow];
    } else if (!base.row_lines.empty()) {
      at = base.row_lines.back() + 1;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), FormatDimTemplateLine(cells));
  } else if (mode == 2) {
    if (selected) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(base.row_lines[SelectedRow]));
  } else {
    lines.clear();
  }
  std::string error;
  if (!platform::WriteFileAtomically(path, DimTemplateFileBytes(lines), &error)) {
    platform::ErrorBeep();
    platform::UserServices().MessageBox(
        std::string(platform::MessageText(kWriteFailedMessage)) + "\n" + PathText(path), "",
        platform::kMbOk | platform::kMbIconExclamation);
    return false;
  }
  if (mode == 0) {
    // The selection and top row are reset only once the file is written, so a failed write leaves
    // them as they were.
    SelectedRow = -1;
    TopIndex = 0;
  }
  return true;
}

std::optional<std::filesystem::path> CDimTemplateDlg::ChooseTemplateFile(bool save) {
  // Asks again as long as a drawing is chosen, because the file picked here may be overwritten by
  // the template list. Cancelling, or having no choose_file set, gives no path.
  while (choose_file) {
    std::optional<std::filesystem::path> path = choose_file(save);
    if (!path) return std::nullopt;
    if (!IsDrawingExtension(*path)) return path;
  }
  return std::nullopt;
}

void CDimTemplateDlg::OnChooseFile() {
  const std::optional<std::filesystem::path> path = ChooseTemplateFile(false);
  if (!path) return;
  TemplatePath = *path;
  RowCount = 0;
  SelectedRow = -1;
  TopIndex = 0;
  bool read = ReadTemplateFile(TemplatePath);
  // A file that cannot be read is created empty and read back, so a new name can be given here. If
  // that fails too, the dialog is left with an empty list and no loaded file.
  if (!read) {
    if (!WriteTemplateFile(TemplatePath, 0)) {
      FileLoaded = 0;
      FillList();
      return;
    }
    read = ReadTemplateFile(TemplatePath);
  }
  FileLoaded = read ? 1 : 0;
  if (read) SetText(kTemplatePath, PathText(TemplatePath));
  ShowRow(0);
}

void CDimTemplateDlg::OnAdd() {
  if (RowCount >= kMaxDimTemplates) return;
  // The file has no quoting: a comma in the name would split it.
  if (Text(kTemplateName).find(',') != std::string::npos) {
    platform::ErrorBeep();
    return;
  }
  // Taken before the file is read again, since RowCount changes then. Without a selection the new
  // template becomes the last row: with 5 rows it gets index 5, the old count.
  const int back_to = SelectedRow >= 0 ? TopIndex : RowCount;
  if (!FileLoaded) {
    const std::optional<std::filesystem::path> path = ChooseTemplateFile(true);
    if (!path) return;
    TemplatePath = *path;
  }
  if (!WriteTemplateFile(TemplatePath, 1)) return;
  // A template inserted at the selection takes over that row number, so SelectedRow now marks the
  // new one and its name stays in the field.
  FileLoaded = ReadTemplateFile(TemplatePath) ? 1 : 0;
  if (FileLoaded) SetText(kTemplatePath, PathText(TemplatePath));
  ShowRow(back_to);
}

void CDimTemplateDlg::OnDelete() {
  if (SelectedRow < 0) return;
  const int top = TopIndex;
  if (!WriteTemplateFile(TemplatePath, 2)) return;
  FileLoaded = ReadTemplateFile(TemplatePath) ? 1 : 0;
  // The row after the deleted one moves up and becomes the selected one. If the last row was
  // deleted, for example row 3 of 4, the index is past the end and the selection is dropped.
  if (SelectedRow >= RowCount) SelectedRow = -1;
  ShowRow(top);
}

void CDimTemplateDlg::ShowRow(int row) {
  // The inner max keeps the upper bound from falling below the lower one, which clamp does not
  // allow; an empty list gives 0.
  TopIndex = std::clamp(row, 0, std::max(0, RowCount - 1));
  FillList();
  const bool shown = SelectedRow >= 0 && SelectedRow < RowCount;
  filling_ = true;
  SetText(kTemplateName, shown ? file_.rows[SelectedRow][0] : std::string());
  filling_ = false;
}

void CDimTemplateDlg::OnListClick(int row) {
  SelectedRow = row >= 0 && row < RowCount ? row : -1;
  filling_ = true;
  SetText(kTemplateName, SelectedRow >= 0 ? file_.rows[SelectedRow][0] : std::string());
  // The selection is set only when it differs, and under filling_, so that the change does not
  // come back through OnControlChanged as another click.
  if (Selection(kTemplateList) != SelectedRow) SetSelection(kTemplateList, SelectedRow);
  filling_ = false;
}

void CDimTemplateDlg::OnListDoubleClick(int row) {
  OnListClick(row);
  OnOK();
}

void CDimTemplateDlg::OnControlChanged(int id) {
  if (id == kTemplateList && !filling_) OnListClick(Selection(kTemplateList));
}

void CDimTemplateDlg::OnCommand(int id) {
  switch (id) {
    case kTemplateChooseFile:
      OnChooseFile();
      break;
    case kTemplateAdd:
      OnAdd();
      break;
    case kTemplateDelete:
      OnDelete();
      break;
    default:
      break;
  }
}

void CDimTemplateDlg::OnOK() {
  // Clearing first means that without a selection all six values are empty, and that an empty cell
  // stays an empty string and does not become a number.
  for (int i = 0; i < 6; ++i) Values[i].clear();
  if (SelectedRow >= 0 && SelectedRow < RowCount) {
    const DimTemplateCells& cells = file_.rows[SelectedRow];
    // Cell 0 is the name, so value i comes from cell i + 1.
    for (int i = 0; i < 6; ++i)
      if (!cells[i + 1].empty()) Values[i] = DimTemplateValue(cells[i + 1]);
  }
  platform::Profile& profile = platform::AppProfile();
  profile.WriteString(kDimensionSection, ModeKey("TemplateFile", "TemplateFile_O"),
                      PathText(TemplatePath));
  profile.WriteInt(kDimensionSection, ModeKey("nTopIndex", "nTopIndex_O"), TopIndex);
  ui::DialogModel::OnOK();
}

}  // namespace commands::annotation
