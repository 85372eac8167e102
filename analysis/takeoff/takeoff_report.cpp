/*
 * Turns counted items into rows of six texts and gives them out as TAB text, comma text, an HTML
 * page or the measures of a table to be drawn. The file formats take rows prepared by ResultRows,
 * while LayoutTable builds its own from the items. The column order set by the captions is shared
 * by the rows, the column widths and the text alignment, so a change to it must reach all of them.
 * Texts are handled as CP932 bytes, which is also the unit widths are counted in.
 */
#include "analysis/takeoff/takeoff_report.h"

#include <algorithm>

#include "analysis/takeoff/takeoff_masters.h"
#include "app/orvane_app.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_documents.h"
#include "platform/cp932.h"
#include "text/string_utils.h"

namespace analysis::takeoff {

namespace {

std::string Cp932(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

// The separator goes between cells only, so a row does not end in an empty column.
std::string JoinRow(const ResultRow& row, std::string_view separator, bool quoted) {
  std::string line;
  for (int j = 0; j < kResultColumns; ++j) {
    if (j) line += separator;
    if (quoted) line += '"';
    line += row[j];
    if (quoted) line += '"';
  }
  return line + "\r\n";
}

std::string JoinRows(const std::vector<ResultRow>& rows, std::string_view separator, bool quoted) {
  // The caption row comes first, so an empty result still gives one line.
  std::string text = JoinRow(ResultCaptions(), separator, quoted);
  for (const ResultRow& row : rows) text += JoinRow(row, separator, quoted);
  return text;
}

}  // namespace

ResultRow ResultCaptions() {
  return {"ID", Cp932("分類"), Cp932("名前"), Cp932("種別"), Cp932("単位"), Cp932("集計値")};
}

// The cells must stay in the order of ResultCaptions. Only the shown part of the unit text is
// used.
ResultRow ResultRowOf(const TakeOffMasterItem& item) {
  return {item.id, item.category, item.name, CountKindName(item.count_kind),
          SplitUnitText(item.unit).shown, FormatQuantity(item)};
}

std::vector<ResultRow> ResultRows(const TakeOffMasterItemArray& results) {
  std::vector<ResultRow> rows;
  for (const TakeOffMasterItem& item : results)
    if (item.live()) rows.push_back(ResultRowOf(item));
  // Sorts by ID as bytes, so "10" comes before "9"; rows with equal IDs keep the order of the
  // results.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const ResultRow& a, const ResultRow& b) { return a[0] < b[0]; });
  return rows;
}

std::string ResultTabText(const std::vector<ResultRow>& rows) { return JoinRows(rows, "\t", false); }

std::string ResultCommaText(const std::vector<ResultRow>& rows) {
  // Quoting keeps a comma inside a name or category from starting a new column.
  return JoinRows(rows, ",", true);
}

std::string ResultHtml(const std::vector<ResultRow>& rows, std::string_view title) {
  std::string page = HtmlReportHead("VEL-MOR数量集計表", title);
  // The captions are fixed texts without HTML characters and go in as they are; the cells below
  // carry user text and are escaped.
  for (const std::string& caption : ResultCaptions()) page += "<td>" + caption + "</td>";
  page += "</tr>";
  for (const ResultRow& row : rows) {
    page += "<tr>";
    for (const std::string& cell : row) page += "<td>" + EscapeHtml(cell) + "</td>";
    page += "</tr>";
  }
  page += "</table></body></html>";
  return page;
}

ReportFormat ReportFormatOf(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  // Makes ".CSV" and ".csv" the same. The unsigned char parameter matters, since tolower is
  // undefined for negative values other than EOF.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".txt") return ReportFormat::Tab;
  if (extension == ".csv") return ReportFormat::Comma;
  if (extension == ".htm" || extension == ".html") return ReportFormat::Html;
  if (extension == ".xls") return ReportFormat::Excel;
  return ReportFormat::None;
}

// Excel and unknown extensions return before any file is touched; for Excel the result tells the
// caller that the writing is still to be done.
ReportWrite WriteResultReport(const std::filesystem::path& path,
                              const std::vector<ResultRow>& rows, std::string_view title) {
  std::string bytes;
  switch (ReportFormatOf(path)) {
    case ReportFormat::Tab: bytes = ResultTabText(rows); break;
    case ReportFormat::Comma: bytes = ResultCommaText(rows); break;
    case ReportFormat::Html: bytes = ResultHtml(rows, title); break;
    case ReportFormat::Excel: return ReportWrite::Excel;
    case ReportFormat::None: return ReportWrite::NotWritten;
  }
  return text::WriteTextFile(path, bytes) == 0 ? ReportWrite::Ok : ReportWrite::Failed;
}

// Rows keep the order of the results here, without the sort by ID. With h 3, w 0 and s 1, w
// becomes 3 and the pitch 4; a column whose longest text has 4 bytes is (4 + 2) * 4 = 24 wide.
// Captions and two items make 3 rows, 3 * 2 * 3 = 18 high.
TakeOffTable LayoutTable(const TakeOffMasterItemArray& results, double h, double w, double s) {
  TakeOffTable table;
  if (w == 0.0) w = h;
  table.row_unit = h;
  table.pitch = s + w;
  table.rows.push_back(ResultCaptions());
  for (const TakeOffMasterItem& item : results)
    if (item.live()) table.rows.push_back(ResultRowOf(item));
  std::array<std::size_t, kResultColumns> bytes{};
  // The captions are measured too, so a column is never narrower than its heading. A double-byte
  // character counts as two.
  for (const ResultRow& row : table.rows)
    for (int j = 0; j < kResultColumns; ++j) bytes[j] = std::max(bytes[j], row[j].size());
  table.width = 0.0;
  for (int j = 0; j < kResultColumns; ++j) {
    table.widths[j] = static_cast<double>(bytes[j] + 2) * table.pitch;
    table.width += table.widths[j];
  }
  table.height = static_cast<double>(table.rows.size()) * 2.0 * h;
  return table;
}

int TableBasePointCode(int column) {
  static constexpr int kCodes[kResultColumns] = {4, 4, 4, 5, 5, 6};
  return kCodes[std::clamp(column, 0, kResultColumns - 1)];
}

// Codes 4, 5 and 6 place the text at the left, middle and right of the column, using the spare
// pitch on each side that LayoutTable added. With start 100, width 24 and pitch 4 that is 104, 112
// and 120. Only the code lookup clamps the column; the widths are indexed with it directly, so it
// must be 0 to 5.
double TableTextX(const TakeOffTable& table, int column, double start) {
  switch (TableBasePointCode(column)) {
    case 4: return start + table.pitch;
    case 5: return start + table.widths[column] / 2.0;
    default: return start + table.widths[column] - table.pitch;
  }
}

std::string ReportDrawingTitle(const document::COrvaneDoc* doc) {
  if (!doc) return {};
  // The program keeps a drawing's name with its file state, which every
  // opening and saving sets; the document's own path only where a caller
  // set it.
  if (COrvaneApp* app = TheApp()) {
    const fileio::OpenedDrawing* drawing = app->drawing_documents().Find(doc);
    // A drawing that is not found, has no state or has an empty title falls through to the
    // document's path.
    if (drawing && drawing->state && !drawing->state->title.empty())
      return platform::Utf8ToCp932(drawing->state->title);
  }
  if (doc->file_path().empty()) return {};
  // Only the file name with its extension is used, not the folders.
  return platform::Utf8ToCp932(doc->file_path().filename().string());
}

}  // namespace analysis::takeoff
