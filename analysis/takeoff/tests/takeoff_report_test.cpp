/*
 * Checks the path from counted items to the finished report. ResultRows sorts the items and turns
 * each into six texts, which the tab, comma and HTML writers take as they are; WriteResultReport
 * picks one of these by the file's extension. LayoutTable starts from the items instead and works
 * out the sizes of a table to be drawn, from which TableTextX places the text of each column.
 */
#include "analysis/takeoff/takeoff_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "analysis/takeoff/tests/takeoff_test_support.h"
#include "text/string_utils.h"

namespace analysis::takeoff {
namespace {

using namespace analysis::takeoff::testing;

// Count and amount keep their defaults; a test that looks at the value sets the one that fits the
// kind.
TakeOffMasterItem Result(std::string id, std::string name, int kind, std::string unit) {
  TakeOffMasterItem item;
  item.category = "/C";
  item.id = std::move(id);
  item.name = std::move(name);
  item.count_kind = kind;
  item.unit = std::move(unit);
  return item;
}

TEST(TakeOffReport, EmptyResultGivesTheCaptionLineAlone) {
  EXPECT_EQ(ResultTabText({}), Sj("ID\t分類\t名前\t種別\t単位\t集計値\r\n"));
  EXPECT_EQ(ResultCommaText({}), Sj("\"ID\",\"分類\",\"名前\",\"種別\",\"単位\",\"集計値\"\r\n"));
}

TEST(TakeOffReport, RowsSortedByIdWithUnitsAndValues) {
  TakeOffMasterItem length = Result("2", "L", kCountLength, "m");
  length.unit_code = 17;
  length.amount = 1500.0;
  TakeOffMasterItem pieces = Result("1", "P", kCountPieces, "");
  pieces.count = 4;
  TakeOffMasterItem area = Result("3", "A", kCountArea, "m2[##.00]");
  area.unit_code = 33;
  area.amount = 2.5e6;
  // The item without a name is dropped, although its ID 0 would sort first.
  const TakeOffMasterItemArray results = {length, pieces, area, Result("0", "", 1, "")};
  const auto rows = ResultRows(results);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][0], "1");
  EXPECT_EQ(rows[0][5], "4");
  EXPECT_EQ(rows[1][3], Sj("長さ"));
  EXPECT_EQ(rows[1][4], "m");
  // Amounts are in millimetres and the unit code selects the scale: 1500 / 1000 = 1.5.
  EXPECT_EQ(rows[1][5], "1.5");
  EXPECT_EQ(rows[2][4], "m2");
  // 2.5e6 square millimetres are 2.5 m2, and the picture ##.00 adds the second decimal. The unit
  // column shows just the part before the bracket.
  EXPECT_EQ(rows[2][5], "2.50");
  // The text for no rows is the caption line, so cutting off its length leaves the data rows.
  EXPECT_EQ(ResultTabText(rows).substr(ResultTabText({}).size()), "1\t/C\tP\t" + Sj("個数") + "\t\t4\r\n"
                                                                  "2\t/C\tL\t" + Sj("長さ") + "\tm\t1.5\r\n"
                                                                  "3\t/C\tA\t" + Sj("面積") + "\tm2\t2.50\r\n");
}

TEST(TakeOffReport, HtmlEscapesEveryText) {
  const auto rows = ResultRows({Result("<i>", "a\"b", 1, "&")});
  const std::string page = ResultHtml(rows, "x<script>");
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(page.find("<td>&lt;i&gt;</td><td>/C</td><td>a&quot;b</td>"), std::string::npos);
  // The title also goes into an attribute, where a bare quote would end the value early.
  EXPECT_NE(page.find("summary=\"x&lt;script&gt;\""), std::string::npos);
  EXPECT_NE(page.find(Sj("<title>VEL-MOR数量集計表x&lt;script&gt;</title>")), std::string::npos);
  const std::string untitled = ResultHtml({}, "");
  EXPECT_NE(untitled.find(Sj("数量集計表</h1>")), std::string::npos);
  EXPECT_NE(untitled.find("summary=\"\""), std::string::npos);
}

TEST(TakeOffReport, WritingByExtension) {
  const auto dir = std::filesystem::temp_directory_path() / "takeoff_report_test";
  // A file left by an earlier run would make the check for unwritten files fail.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto rows = ResultRows({Result("1", "P", 1, "")});
  // Upper-case extensions must work like lower-case ones. A null start marks the cases that write
  // no file: xls is handed back to the caller as Excel, and an unknown or absent extension gives
  // NotWritten.
  const struct {
    const char* name;
    ReportWrite result;
    const char* starts;
  } cases[] = {{"r.TXT", ReportWrite::Ok, "ID\t"},     {"r.CSV", ReportWrite::Ok, "\"ID\","},
               {"r.HTML", ReportWrite::Ok, "<html"},    {"r.htm", ReportWrite::Ok, "<html"},
               {"r.xls", ReportWrite::Excel, nullptr}, {"r.doc", ReportWrite::NotWritten, nullptr},
               {"r", ReportWrite::NotWritten, nullptr}};
  for (const auto& c : cases) {
    const auto path = dir / c.name;
    EXPECT_EQ(WriteResultReport(path, rows, "t"), c.result) << c.name;
    std::string bytes;
    if (c.starts) {
      ASSERT_EQ(text::ReadTextFile(path, &bytes), 0) << c.name;
      EXPECT_EQ(bytes.rfind(c.starts, 0), 0u) << c.name;
    } else {
      EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
    }
  }
  // A file that cannot be created is reported, not taken for success.
  EXPECT_EQ(WriteResultReport(dir / "missing" / "r.txt", rows, ""), ReportWrite::Failed);
  std::filesystem::remove_all(dir);
}

TEST(TakeOffReport, TableLayout) {
  TakeOffMasterItem item = Result("0001", "Wall", 1, "");
  item.count = 12;
  const TakeOffTable table = LayoutTable({item, Result("x", "", 1, "")}, 10.0, 0.0, 2.0);
  // One caption row and one for Wall; the unnamed item gets no row.
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.pitch, 12.0);
  EXPECT_EQ(table.height, 40.0);
  // bytes per column: ID 4, 分類 4, 名前 4, 種別 4, 単位 4, 集計値 6.
  const double widths[] = {6 * 12.0, 6 * 12.0, 6 * 12.0, 6 * 12.0, 6 * 12.0, 8 * 12.0};
  double sum = 0;
  for (int j = 0; j < kResultColumns; ++j) {
    EXPECT_EQ(table.widths[j], widths[j]) << j;
    sum += widths[j];
  }
  EXPECT_EQ(table.width, sum);
  const int codes[] = {4, 4, 4, 5, 5, 6};
  for (int j = 0; j < kResultColumns; ++j) EXPECT_EQ(TableBasePointCode(j), codes[j]);
  // Code 4 starts the text one pitch inside the left edge, 100 + 12. Code 5 centres it, 100 + 72 /
  // 2 = 136. Code 6 ends it one pitch before the right edge, 100 + 96 - 12 = 184.
  EXPECT_EQ(TableTextX(table, 0, 100.0), 112.0);
  EXPECT_EQ(TableTextX(table, 3, 100.0), 136.0);
  EXPECT_EQ(TableTextX(table, 5, 100.0), 184.0);
}

}  // namespace
}  // namespace analysis::takeoff
