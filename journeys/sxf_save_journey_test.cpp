// A plan saved as an SXF drawing (SFC form) through 名前をつけて保存 and its
// write sheet, the file read back here with a plain scan of its feature
// lines: every line goes out with the width the drawing's width table
// shows, as the nearest standard SXF width, whether the table holds a new
// drawing's defaults or a width the user typed into the width dialog, and
// keeps its layer's name and its length; a text sized in millimetres on
// the paper goes out with its characters' spacing in drawing units, as its
// width and height are.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "commands/layer/line_width_table.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "journeys/file_menu_steps.h"
#include "journeys/immutable_path.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::Journey;
namespace layer = commands::layer;

// A line as the SFC file gives it: its layer's name (UTF-8), its width in
// millimetres from the width table the file's width features make, and
// its end points.
struct FileLine {
  std::string layer;
  double width_mm = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A text as the SFC file gives it: string and layer name (UTF-8), height,
// width, spacing and angle.
struct FileText {
  std::string string, layer;
  double height = 0, width = 0, spacing = 0, angle = 0;
};

// The lines and texts of an SFC file, read with a plain scan of its
// feature lines, in their order.
struct FileFigures {
  std::vector<FileLine> lines;
  std::vector<FileText> texts;
};

FileFigures FiguresOfTheFile(const std::string& text) {
  std::vector<std::string> layers;
  std::vector<double> widths;
  FileFigures figures;
  const auto named = [](const auto& table, const std::string& code) {
    const std::size_t n = std::stoul(code);
    return n >= 1 && n <= table.size() ? table[n - 1] : typename std::decay_t<decltype(table)>::value_type{};
  };
  const std::regex feature(R"(#\d+ = (\w+)\((.*)\)\r?\n)");
  const std::regex layer(R"(^\\?'(.*?)\\?','[01]'$)");
  const std::regex width(R"(^'([-0-9.eE+]+)'$)");
  // Layer, colour, line type and width codes, the end points.
  const std::regex line(
      R"(^'([0-9]+)','[0-9]+','[0-9]+','([0-9]+)','([-0-9.eE+]+)','([-0-9.eE+]+)','([-0-9.eE+]+)','([-0-9.eE+]+)'$)");
  // Layer, colour and font codes, the string, x, y, height, width,
  // spacing, angle, then slant, base point and direction.
  const std::regex string(
      R"(^'([0-9]+)','[0-9]+','[0-9]+',\\?'(.*?)\\?','[-0-9.eE+]+','[-0-9.eE+]+','([-0-9.eE+]+)','([-0-9.eE+]+)','([-0-9.eE+]+)','([-0-9.eE+]+)',)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), feature); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1], args = (*it)[2];
    std::smatch m;
    if (name == "layer_feature" && std::regex_match(args, m, layer)) {
      layers.push_back(platform::Cp932ToUtf8(m[1].str()));
    } else if (name == "width_feature" && std::regex_match(args, m, width)) {
      widths.push_back(platform::ParseDouble(m[1].str()));
    } else if (name == "line_feature" && std::regex_match(args, m, line)) {
      figures.lines.push_back({named(layers, m[1]), named(widths, m[2]), platform::ParseDouble(m[3].str()),
                               platform::ParseDouble(m[4].str()), platform::ParseDouble(m[5].str()),
                               platform::ParseDouble(m[6].str())});
    } else if (name == "text_string_feature" && std::regex_search(args, m, string)) {
      figures.texts.push_back({platform::Cp932ToUtf8(m[2].str()), named(layers, m[1]),
                               platform::ParseDouble(m[3].str()), platform::ParseDouble(m[4].str()),
                               platform::ParseDouble(m[5].str()), platform::ParseDouble(m[6].str())});
    }
  }
  return figures;
}

// 名前をつけて保存 as an SFC file of that name in the journey's folder
// (its write sheet's OK); the file's text and what the scan finds in it.
FileFigures SavedAsSfc(Journey& journey, const char* name, std::string* text) {
  const std::filesystem::path sfc = journey.folder() / name;
  journeys::SaveAsThroughTheMenu(journey, sfc, QStringLiteral("SFCﾌｧｲﾙ"), /*write_sheet=*/true);
  EXPECT_TRUE(platform::ReadWholeFile(sfc, text)) << sfc;
  return FiguresOfTheFile(*text);
}

QListWidget* WidthList(Journey& journey) {
  return qobject_cast<QListWidget*>(journeys::DialogControl(journey, layer::kLineWidthList));
}

// The width dialog (WIDTH typed): width `number` selected in the list, its
// millimetres typed over the edit's text, its check box checked (the
// current width), OK.
void SetAndTakeWidth(Journey& journey, int number, const QString& millimetres) {
  journey.TypeLine(QStringLiteral("WIDTH"));
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("線幅の設定"), 3000));
  QListWidget* list = WidthList(journey);
  ASSERT_NE(list, nullptr);
  list->scrollToItem(list->item(number - 1));
  const QRect row = list->visualRect(list->model()->index(number - 1, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
  auto* edit = qobject_cast<QLineEdit*>(journeys::DialogControl(journey, layer::kLineWidthEdit));
  ASSERT_NE(edit, nullptr);
  QTest::mouseClick(edit, Qt::LeftButton);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, millimetres);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(row.left() + 8, row.center().y()));
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::DialogsClosed(journey, 3000)) << journey.ActiveDialogTitle().toStdString() << " stays";
  ASSERT_TRUE(journeys::CommandEnds(journey, 3000)) << journey.running_command().toStdString() << " runs";
}

TEST(SxfSaveJourney, EveryLineGoesOutWithTheWidthTheTableShows) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  // Lines off the defaults: on named layers, in other colours and line
  // types, at fractional places, each of a width a new drawing's table
  // gives (width 9: 0.40 mm, width 16: 1.00 mm, width 3: 0.10 mm).
  struct Row {
    int layer, color, ltype, width;
    double x1, y1, x2, y2;
    const char* layer_name;
    double width_mm;  // the standard SXF width it goes out as
  };
  const Row rows[] = {
      {2, 3, 2, 9, 1000.5, 30000.25, 9000.75, 30000.25, "壁", 0.35},
      {3, 10, 1, 16, 2000.125, 26000.5, 14000.5, 26000.5, "通り芯", 1.0},
      {4, 6, 3, 3, 3000.25, 22000.75, 12000.5, 22000.75, "建具", 0.13},
  };
  journey.Start(journey.WriteDrawing("PLAN.MPX", [&rows](document::COrvaneDoc& doc) {
    for (const Row& r : rows) {
      doc.layer_table()[r.layer].set_name(platform::Utf8ToCp932(r.layer_name));
      const int at = doc.used_count();
      geometry::PrimitiveRecord line = journeys::LineRecord(doc, r.x1, r.y1, r.x2, r.y2);
      doc.AddPrimitive(1, &line);
      journeys::GiveAttributes(doc, at, {r.layer, r.color, 0, r.ltype, r.width});
    }
  }));

  // Width 5 made 1.25 mm in the width dialog and taken for a line drawn
  // with the mouse: it goes out as the standard 1.4 mm.
  SetAndTakeWidth(journey, 5, QStringLiteral("1.25"));
  const journeys::SavedLine drawn = journeys::LineDrawnAndSavedAt(journey, 18000);
  ASSERT_EQ(drawn.width, 5);

  std::string text;
  const std::vector<FileLine> lines = SavedAsSfc(journey, "PLAN.SFC", &text).lines;
  ASSERT_EQ(lines.size(), 4u) << text;

  // The file's lines by their length along x, which the write keeps (the
  // sheet's origin moves their ends alike).
  const auto line_of_length = [&lines](double length) -> const FileLine* {
    for (const FileLine& l : lines)
      if (std::abs(std::abs(l.x2 - l.x1) - length) < 1e-3) return &l;
    return nullptr;
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.layer_name);
    const FileLine* l = line_of_length(r.x2 - r.x1);
    ASSERT_NE(l, nullptr) << text;
    EXPECT_DOUBLE_EQ(l->width_mm, r.width_mm) << "the line's width";
    EXPECT_EQ(l->layer, r.layer_name);
    EXPECT_NEAR(l->y2 - l->y1, 0, 1e-6);
  }
  const FileLine* mouse_line = line_of_length(drawn.x2 - drawn.x1);
  ASSERT_NE(mouse_line, nullptr) << text;
  EXPECT_DOUBLE_EQ(mouse_line->width_mm, 1.4) << "the width typed into the width dialog";
}

TEST(SxfSaveJourney, ATextSizedOnThePaperKeepsItsSpacingInDrawingUnits) {
  Journey journey(std::chrono::seconds(120));
  // At the new drawing's 1:100: a text in paper millimetres (3.5 high,
  // characters 3 wide and 0.75 apart) and its twin in drawing units, on a
  // named layer in another colour, turned.
  const struct {
    const char* string;
    int scaleflag;
    double height, width, spacing, y;
  } rows[] = {{"壁面ABC", 1, 3.5, 3, 0.75, 15000.25}, {"壁面XYZ", 0, 350, 300, 75, 9000.75}};
  journey.Start(journey.WriteDrawing("NOTES.MPX", [&rows](document::COrvaneDoc& doc) {
    doc.layer_table()[3].set_name(platform::Utf8ToCp932("注記"));
    for (const auto& row : rows) {
      const int at = doc.AddText(platform::Utf8ToCp932(row.string), 12000.5, row.y, 0);
      ASSERT_GE(at, 0);
      geometry::PrimitiveRecord* t = doc.RecordAt(at);
      geometry::Set(t, geometry::fields::text::scaleflag, row.scaleflag);
      geometry::Set(t, geometry::fields::text::takasa, row.height);
      geometry::Set(t, geometry::fields::text::haba, row.width);
      geometry::Set(t, geometry::fields::text::kankaku, row.spacing);
      geometry::Set(t, geometry::fields::text::kaiten, 30.5);
      journeys::GiveAttributes(doc, at, {3, 5, 0, 1, 1});
    }
  }));

  std::string text;
  const std::vector<FileText> texts = SavedAsSfc(journey, "NOTES.SFC", &text).texts;
  ASSERT_EQ(texts.size(), 2u) << text;
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(rows[k].string);
    EXPECT_EQ(texts[k].string, rows[k].string);
    EXPECT_EQ(texts[k].layer, "注記");
    EXPECT_NEAR(texts[k].spacing, 75, 1e-6) << "the characters' spacing in drawing units";
    EXPECT_NEAR(texts[k].height, 350, 1e-6);
    // Seven characters (two of them double-byte) with six spacings: the
    // text as long in the file as its twin.
    EXPECT_NEAR(texts[k].width, texts[1 - k].width, 1e-6);
    EXPECT_NEAR(texts[k].angle, 30.5, 1e-6);
  }
}

// Points saved as an SFC drawing through 名前をつけて保存: a point of style 0
// is drawn in the program's default style (here 4, set in the environment)
// and goes out with that style's marker (2), not the marker of style 8; a
// point of its own style 5 keeps marker 5. Both keep their places, 2000.25
// apart as drawn.
TEST(SxfSaveJourney, APointOfTheDefaultStyleGoesOutWithThatStylesMarker) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "nPrintPointType", 4u);
  journey.Start(journey.WriteDrawing("POINTS.MPX", [](document::COrvaneDoc& doc) {
    doc.current_attributes().layer = 3;
    doc.current_attributes().color = 6;
    ASSERT_GE(doc.AddPoint(1000.25, 2000.75, 0, 0), 0);
    ASSERT_GE(doc.AddPoint(3000.5, 2000.75, 0, 5), 0);
  }));
  std::string text;
  SavedAsSfc(journey, "POINTS.SFC", &text);
  struct FilePoint {
    double x, y;
    int marker;
  };
  std::vector<FilePoint> points;
  const std::regex point(R"(point_marker_feature\('[0-9]+','[0-9]+','([-0-9.eE+]+)','([-0-9.eE+]+)','([0-9]+)')");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), point); it != std::sregex_iterator(); ++it)
    points.push_back(
        {platform::ParseDouble((*it)[1].str()), platform::ParseDouble((*it)[2].str()), std::stoi((*it)[3])});
  ASSERT_EQ(points.size(), 2u) << text;
  std::sort(points.begin(), points.end(), [](const FilePoint& a, const FilePoint& b) { return a.x < b.x; });
  EXPECT_EQ(points[0].marker, 2) << "the point of the default style";
  EXPECT_EQ(points[1].marker, 5) << "the point of style 5";
  EXPECT_NEAR(points[1].x - points[0].x, 2000.25, 1e-6);
  EXPECT_NEAR(points[1].y - points[0].y, 0, 1e-6);
}


// A plan saved as PLAN.SFC through 名前をつけて保存 in a folder that then
// cannot be written (made immutable): a line drawn, Ctrl+S and the write
// sheet's OK say in the program's words that the file was not written,
// naming it, not in the file system's English; PLAN.SFC stays as it was
// (its lines as the scan read them before), nothing is left beside it, and
// the drawing keeps its name, its change and the drawn line.
TEST(SxfSaveJourney, ASaveThatCannotWriteTheFolderSaysSoAndKeepsTheOldFile) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path written = journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    doc.layer_table()[4].set_name(platform::Utf8ToCp932("建具"));
    const int at = doc.used_count();
    geometry::PrimitiveRecord line = journeys::LineRecord(doc, 3000.25, 22000.75, 12000.5, 22000.75);
    doc.AddPrimitive(1, &line);
    journeys::GiveAttributes(doc, at, {4, 6, 0, 3, 2});
    doc.AddArc(30000.5, 12000.25, 2500.75, 30.5, 150.25, 0, 0);
  });
  const std::filesystem::path folder = journey.folder() / "fixed";
  std::filesystem::create_directories(folder);
  std::filesystem::rename(written, folder / "PLAN.MPX");
  journey.Start(folder / "PLAN.MPX");
  const std::filesystem::path sfc = folder / "PLAN.SFC";
  journeys::SaveAsThroughTheMenu(journey, sfc, QStringLiteral("SFCﾌｧｲﾙ"), /*write_sheet=*/true);
  std::string before;
  ASSERT_TRUE(platform::ReadWholeFile(sfc, &before));
  const std::vector<FileLine> lines_before = FiguresOfTheFile(before).lines;
  ASSERT_EQ(lines_before.size(), 1u) << before;
  EXPECT_EQ(lines_before[0].layer, "建具");

  const journeys::ImmutablePath fixed(folder);
  if (!fixed.holds) GTEST_SKIP() << "chattr +i does not work here";
  journeys::RunSteps(journey, {journeys::Typed("LINE"), journeys::At(5000.5, 20000.5), journeys::At(15000.5, 20000.5),
                               journeys::Esc(), journeys::Esc()});
  QString told;
  journeys::AnswerNextDialogWithOk(journey, [](QWidget*) {});
  journey.AnswerNextDialog(journeys::KeepMessage(&told));
  journey.Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(journey.WaitUntil([&journey] { return journey.answers_used(); })) << "Ctrl+S said nothing";
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << "a dialog stays: " << journey.ActiveDialogTitle().toStdString();
  EXPECT_EQ(told.toStdString(), "ファイルの書き込みエラーです。\n" + sfc.string());
  std::string after;
  ASSERT_TRUE(platform::ReadWholeFile(sfc, &after));
  EXPECT_TRUE(after == before) << "the old file changed";
  const std::vector<FileLine> lines_after = FiguresOfTheFile(after).lines;
  ASSERT_EQ(lines_after.size(), 1u) << after;
  EXPECT_DOUBLE_EQ(lines_after[0].x2 - lines_after[0].x1, lines_before[0].x2 - lines_before[0].x1);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"PLAN.MPX", "PLAN.SFC"}));
  EXPECT_EQ(journey.DrawingPath(), sfc);
  EXPECT_TRUE(journey.view()->document().IsModified()) << "the drawing counts as saved";
  EXPECT_TRUE(journey.ShowsFigureAt({10000.5, 20000.5}, 3)) << "the drawn line went";
}

}  // namespace
