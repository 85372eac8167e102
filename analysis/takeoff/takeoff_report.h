// The take-off result as a list and as reports: the rows of the result list
// (sorted by ID as the list keeps them), the tab text that is also the
// clipboard text, the comma text, the HTML page, writing a report file by
// its extension, and the layout of the ruled table drawn into the drawing.
// Texts are CP932 bytes.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/takeoff/takeoff_item.h"

namespace document {
class COrvaneDoc;
}

namespace analysis::takeoff {

inline constexpr int kResultColumns = 6;
using ResultRow = std::array<std::string, kResultColumns>;

// The captions "ID", "分類", "名前", "種別", "単位", "集計値".
ResultRow ResultCaptions();
// One row: ID, category, name, kind name, unit without its picture, value.
ResultRow ResultRowOf(const TakeOffMasterItem& item);
// The rows of the live result entries, ordered by their ID text (stable).
std::vector<ResultRow> ResultRows(const TakeOffMasterItemArray& results);

// Captions and rows, cells joined by TAB, every line ended by CR LF.
std::string ResultTabText(const std::vector<ResultRow>& rows);
// The same with "," between cells each enclosed in double quotes.
std::string ResultCommaText(const std::vector<ResultRow>& rows);
// The page on one line; `title` is the current drawing's (empty for none).
// Every text is escaped.
std::string ResultHtml(const std::vector<ResultRow>& rows, std::string_view title);

// The title the reports give a drawing: the title its window shows, the
// name of its file ("PLAN.MPX", CP932) once it has one; empty without a
// drawing.
std::string ReportDrawingTitle(const document::COrvaneDoc* doc);

// What a report file name asks for, by its extension in any case.
enum class ReportFormat { None, Tab, Comma, Html, Excel };
ReportFormat ReportFormatOf(const std::filesystem::path& path);

// Writes the report by the file's extension. Ok; NotWritten for names
// whose extension writes nothing; Excel for "xls" (the caller shows its
// message); Failed when the file could not be written (a file already
// there is kept).
enum class ReportWrite { Ok, NotWritten, Excel, Failed };
ReportWrite WriteResultReport(const std::filesystem::path& path,
                              const std::vector<ResultRow>& rows, std::string_view title);

// The ruled table: rows of cells, the row unit (text height), the pitch
// (text width + spacing), the column widths, the total width and height.
struct TakeOffTable {
  std::vector<ResultRow> rows;  // header first
  double row_unit = 0.0;
  double pitch = 0.0;
  std::array<double, kResultColumns> widths{};
  double width = 0.0;
  double height = 0.0;
};
// Lays the table out for the result entries in their order, with text
// height h, text width w (0: the height) and spacing s already in drawing
// units. Each column is (its longest cell in bytes + 2) × pitch wide; each
// row 2 h high.
TakeOffTable LayoutTable(const TakeOffMasterItemArray& results, double h, double w, double s);

// The base-point code of column j's texts (4 left, 5 centre, 6 right, all
// on the middle line) and the x of the text point in a cell starting at
// `start`.
int TableBasePointCode(int column);
double TableTextX(const TakeOffTable& table, int column, double start);

}  // namespace analysis::takeoff
