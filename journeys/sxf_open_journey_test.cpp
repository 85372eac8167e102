// SXF drawings (SFC form) opened through the real window: the file menu's
// open dialog with the file's name typed, the SXF read dialog's OK, the
// drawing shown in a window of its own. A plan of some thousand lines (large
// enough to be read ahead on worker threads) is edited with the mouse, DEL,
// undo and redo, saved as a native drawing and read back; a drawing of a
// polyline and a part placed twice opens with its references drawn and
// saves with them; a partial drawing kept as a file of its own is placed by
// a symbol reference that finds it. The read dialog's Cancel opens nothing,
// and a file cut off is refused with a message. An angular dimension opens
// holding the angle it measures, which the property sheet shows as its
// value and writes its text from when other decimals are chosen.
#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "document/block_table.h"
#include "document/dimensions.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "document/tests/dimension_fixture.h"
#include "exchange/sxf/sxf_converter.h"
#include "fileio/document_file.h"
#include "fileio/new_drawing.h"
#include "geometry/linked_file_paths.h"
#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"
#include "journeys/file_menu_steps.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::AddPolyline;
using journeys::DrawingPoint;
using journeys::Journey;
using journeys::KeepMessage;

std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8); }

// Writes an SFC file with the program's own SXF writer from a new drawing
// (A2 at 1:100, its paper 0..59400 x 0..42000) that `fill` gives its
// figures; the size of the file in bytes.
std::uintmax_t WriteSfc(const std::filesystem::path& path, const std::function<void(document::COrvaneDoc&)>& fill) {
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  EXPECT_TRUE(fileio::NewDrawing(&doc, &state));
  fill(doc);
  exchange::sxf::SxfExportReport report;
  std::string error;
  EXPECT_TRUE(exchange::sxf::CSxfConverter::ExportFile(path, {}, doc, &report, &error)) << error;
  EXPECT_TRUE(report.dropped.empty()) << report.dropped.front();
  std::error_code ec;
  return std::filesystem::file_size(path, ec);
}

void UseLayer(document::COrvaneDoc& doc, int layer, const char* name) {
  doc.layer_table()[layer].set_name(Sjis(name));
  doc.current_attributes().layer = static_cast<std::uint16_t>(layer);
}

// The layer names of the live primitives of a type, with how many lie on
// each.
std::map<std::string, int> LayersOf(const document::COrvaneDoc& doc, int type) {
  std::map<std::string, int> layers;
  for (const geometry::PrimitiveRecord* r : journeys::LivePrimitives(doc, type))
    ++layers[platform::Cp932ToUtf8(doc.layer_table()[r->layer()].name())];
  return layers;
}

// The live document of the active drawing window.
const document::COrvaneDoc& Shown(const Journey& journey) { return journey.view()->document(); }

// How the SXF read dialog is answered, and what follows it.
struct ReadAnswer {
  int choice = 0;  // a control clicked first (a radio button), when not 0
  QString button = QStringLiteral("OK");
  std::function<void(QWidget*)> then = {};  // answers the dialog that follows
  bool opens = true;                         // the drawing opens in a window of its name
};

// ファイル/開く with the file's bare name typed into the open dialog's name
// box and Return, then the SXF read dialog (titled with the file's name)
// answered as `answer` says.
void OpenThroughTheFileMenu(Journey& journey, const std::filesystem::path& file, const ReadAnswer& answer = {}) {
  const QString name = QString::fromStdString(file.filename().string());
  QString read_title;
  journey.AnswerNextDialog([name](QWidget* dialog) {
    journeys::TypeFileNameAndReturn(dialog, name);
    EXPECT_FALSE(dialog->isVisible()) << "Return left the open dialog open";
  });
  journey.AnswerNextDialog([&journey, &read_title, &answer](QWidget* dialog) {
    read_title = dialog->windowTitle();
    journeys::ExpectDialogOnTheScreen(dialog);
    if (answer.choice != 0) journeys::ClickControl(journey, answer.choice);
    journey.ClickDialogButton(answer.button);
  });
  if (answer.then) journey.AnswerNextDialog(answer.then);
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
  ASSERT_TRUE(journey.answers_used()) << "the open dialog or the SXF read dialog did not show; shown: "
                                      << journey.ActiveDialogTitle().toStdString();
  EXPECT_EQ(read_title, QStringLiteral("SXF読み込み:") + name);
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << "a dialog stays: " << journey.ActiveDialogTitle().toStdString();
  if (!answer.opens) return;
  ASSERT_EQ(journey.DrawingPath(), file);
  const QStringList titles = journeys::WindowTitlesInOpeningOrder(journey);
  ASSERT_FALSE(titles.isEmpty());
  EXPECT_TRUE(titles.back().contains(name)) << titles.join(" | ").toStdString();
}

// 名前をつけて保存 as a native compound drawing of that name in the
// journey's folder (the type chosen with the keys, the whole path typed and
// Return), then ファイル/閉じる, which asks nothing of a saved drawing: the
// program holds a compound drawing's file for itself while it is open. The
// file read back into a fresh document.
std::unique_ptr<document::COrvaneDoc> SavedAsNativeAndReadBack(Journey& journey, const char* name) {
  const std::filesystem::path file = journey.folder() / name;
  journey.AnswerNextDialog([file](QWidget* dialog) {
    journeys::ChooseWithKeys(dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")),
                             QStringLiteral("ORVANE図面ﾌｧｲﾙ"));
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(file.string()));
    EXPECT_FALSE(dialog->isVisible()) << "Return left the save dialog open";
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("名前をつけて保存")});
  EXPECT_TRUE(journey.answers_used()) << "名前をつけて保存 showed no dialog";
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << "a dialog stays: " << journey.ActiveDialogTitle().toStdString();
  EXPECT_EQ(journey.DrawingPath(), file);

  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  // The closed window leaves the frame from the event loop.
  journey.WaitUntil([&journey, name] {
    for (const QString& title : journeys::WindowTitlesInOpeningOrder(journey))
      if (title.contains(QLatin1String(name))) return false;
    return true;
  });
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << "closing the saved drawing asks: "
                                             << journey.ActiveDialogTitle().toStdString();
  for (const QString& title : journeys::WindowTitlesInOpeningOrder(journey))
    EXPECT_FALSE(title.contains(QLatin1String(name))) << "its window stays: " << title.toStdString();
  return journey.ReadBack(file);
}

// The plan: a grid of short lines on the layer "壁" below, three long
// upright lines above it (two of them to delete), a polyline and a circle
// on the same layer, and texts of characters only CP932 maps as the
// program means them on the layer "文字".
constexpr int kColumns = 60, kRows = 80;
constexpr double kUprightX[] = {10000, 20000, 30000};
constexpr double kUprightBottom = 25000, kUprightTop = 38000;
const char* const kTexts[] = {"平面図", "１階　ＬＤＫ～①", "ｶﾀｶﾅ表記"};

void FillPlan(document::COrvaneDoc& doc) {
  UseLayer(doc, 1, "壁");
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      const double x = 1500 + 900.0 * c, y = 1500 + 250.0 * r;
      const geometry::PrimitiveRecord line = journeys::LineRecord(doc, x, y, x + 600, y);
      doc.AddPrimitive(1, &line);
    }
  for (const double x : kUprightX) {
    const geometry::PrimitiveRecord line = journeys::LineRecord(doc, x, kUprightBottom, x, kUprightTop);
    doc.AddPrimitive(1, &line);
  }
  AddPolyline(doc, {{44000, 36000}, {56000, 36000}, {56000, 40000}});
  doc.AddCircle(52000, 27000, 1500, 0, 0);
  UseLayer(doc, 2, "文字");
  double y = 30000;
  for (const char* text : kTexts) {
    doc.AddText(Sjis(text), 33000, y, 0);
    y -= 2500;
  }
}

std::vector<std::string> PlanTexts() {
  std::vector<std::string> texts;
  for (const char* text : kTexts) texts.push_back(Sjis(text));
  std::sort(texts.begin(), texts.end());
  return texts;
}

// What the plan holds, read from a document: the live figures by type, the
// layers of its lines and texts, its text strings, and which of its upright
// lines are there.
struct PlanContents {
  std::map<int, int> figures;
  std::map<std::string, int> line_layers, text_layers;
  std::vector<std::string> texts;
  std::vector<bool> uprights;
};

PlanContents ContentsOf(const document::COrvaneDoc& doc) {
  PlanContents c;
  c.figures = journeys::CountByType(doc);
  c.line_layers = LayersOf(doc, geometry::OBJ_LINE);
  c.text_layers = LayersOf(doc, geometry::OBJ_TEXT);
  c.texts = journeys::Strings(doc);
  for (const double x : kUprightX)
    c.uprights.push_back(journeys::HoldsLine(doc, {x, kUprightBottom}, {x, kUprightTop}, 1));
  return c;
}

void ExpectPlan(const PlanContents& c, const std::vector<bool>& uprights) {
  const int lines = kColumns * kRows + static_cast<int>(std::count(uprights.begin(), uprights.end(), true));
  EXPECT_EQ(c.figures, (std::map<int, int>{{geometry::OBJ_LINE, lines},
                                           {geometry::OBJ_POLYLINE, 1},
                                           {geometry::OBJ_CIRCLE, 1},
                                           {geometry::OBJ_TEXT, 3}}));
  EXPECT_EQ(c.line_layers, (std::map<std::string, int>{{"壁", lines}}));
  EXPECT_EQ(c.text_layers, (std::map<std::string, int>{{"文字", 3}}));
  EXPECT_EQ(c.texts, PlanTexts());
  EXPECT_EQ(c.uprights, uprights);
}

// The plan as the independent reader reads the saved file: every line of
// the grid and the upright lines kept where they were drawn, on "壁"; the
// polyline's corners; the circle's centre and radius; the texts' strings
// where they were placed, on "文字".
void ExpectPlanSaved(const journeys::IndependentDrawing& saved, const std::vector<bool>& uprights) {
  ASSERT_TRUE(saved.read);
  const auto layer = [&saved](int number) {
    const auto it = saved.layer_names.find(number);
    return it == saved.layer_names.end() ? std::string("(no name)") : it->second;
  };
  std::size_t lines = 0;
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      const double x = 1500 + 900.0 * c, y = 1500 + 250.0 * r;
      if (!saved.HoldsLine({x, y}, {x + 600, y})) {
        ADD_FAILURE() << "the grid's line at " << x << ", " << y << " is not in the file";
        return;
      }
      ++lines;
    }
  for (std::size_t k = 0; k < uprights.size(); ++k) {
    EXPECT_EQ(saved.HoldsLine({kUprightX[k], kUprightBottom}, {kUprightX[k], kUprightTop}), uprights[k])
        << "the upright line at " << kUprightX[k];
    lines += uprights[k] ? 1 : 0;
  }
  EXPECT_EQ(saved.lines.size(), lines);
  for (const journeys::SavedLine& line : saved.lines) EXPECT_EQ(layer(line.layer), "壁");
  ASSERT_EQ(saved.polylines.size(), 1u);
  const std::vector<std::array<double, 2>> corners = {{44000, 36000}, {56000, 36000}, {56000, 40000}};
  EXPECT_EQ(saved.polylines[0].corners, corners);
  ASSERT_EQ(saved.circles.size(), 1u);
  EXPECT_TRUE(saved.HoldsCircle({52000, 27000}, 1500)) << saved.circles[0].x << ", " << saved.circles[0].y << " r "
                                                       << saved.circles[0].r;
  ASSERT_EQ(saved.texts.size(), 3u);
  double y = 30000;
  for (const char* text : kTexts) {
    const auto it = std::find_if(saved.texts.begin(), saved.texts.end(),
                                 [text](const journeys::SavedText& t) { return t.string == text; });
    ASSERT_NE(it, saved.texts.end()) << "no text \"" << text << "\" in the file";
    EXPECT_NEAR(it->x, 33000, 1e-6) << text;
    EXPECT_NEAR(it->y, y, 1e-6) << text;
    EXPECT_EQ(layer(it->layer), "文字") << text;
    y -= 2500;
  }
}

TEST(SxfOpenWindowJourney, APlanOfThousandsOfLinesOpensEditsUndoesAndSavesAsANativeDrawing) {
  Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path sfc = journey.folder() / "PLAN.SFC";
  // Far more than the 128 KB after the header from which the reading goes
  // ahead on worker threads.
  ASSERT_GT(WriteSfc(sfc, FillPlan), 300u * 1024);
  journey.Start(journey.WriteDrawing("START.MPX"));

  ASSERT_NO_FATAL_FAILURE(OpenThroughTheFileMenu(journey, sfc));
  {
    SCOPED_TRACE("opened");
    ExpectPlan(ContentsOf(Shown(journey)), {true, true, true});
  }
  EXPECT_EQ(Shown(journey).selected_count(), 0);
  // An upright line, the grid's first line, the circle's left side.
  const DrawingPoint drawn[] = {{kUprightX[0], 31000}, {2000, 1500}, {50500, 27000}};
  for (const DrawingPoint& at : drawn)
    EXPECT_TRUE(journey.ShowsFigureAt(at, 3)) << "nothing drawn at " << at.x << ", " << at.y;

  // An undo right after the open has nothing of the file to take back.
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Settle();
  {
    SCOPED_TRACE("undo right after the open");
    ExpectPlan(ContentsOf(Shown(journey)), {true, true, true});
  }

  // Two upright lines picked (the second with Shift) and deleted.
  journey.Click({kUprightX[0], 31000});
  journey.Click({kUprightX[1], 31000}, Qt::LeftButton, Qt::ShiftModifier);
  ASSERT_EQ(Shown(journey).selected_count(), 2) << "the clicks did not pick the two lines";
  journey.TypeLine(QStringLiteral("DEL"));
  journey.Settle();
  EXPECT_TRUE(journey.running_command().isEmpty());
  {
    SCOPED_TRACE("deleted");
    ExpectPlan(ContentsOf(Shown(journey)), {false, false, true});
  }
  // Ctrl+Z brings them back, Ctrl+A (redo) takes them out again.
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Settle();
  {
    SCOPED_TRACE("undone");
    ExpectPlan(ContentsOf(Shown(journey)), {true, true, true});
  }
  journey.Key(Qt::Key_A, Qt::ControlModifier);
  journey.Settle();
  {
    SCOPED_TRACE("redone");
    ExpectPlan(ContentsOf(Shown(journey)), {false, false, true});
  }
  EXPECT_FALSE(journey.ShowsFigureAt({kUprightX[0], 31000}, 1)) << "the deleted line is still drawn";
  EXPECT_TRUE(journey.ShowsFigureAt({kUprightX[2], 31000}, 3));

  {
    SCOPED_TRACE("saved as a plain drawing, read independently");
    ExpectPlanSaved(journeys::SavedAsPlainDrawing(journey, "PLAN.MPX"), {false, false, true});
  }
  const auto back = SavedAsNativeAndReadBack(journey, "PLAN.MPZ");
  ASSERT_NE(back, nullptr);
  SCOPED_TRACE("read back");
  ExpectPlan(ContentsOf(*back), {false, false, true});
}

// A part ("扉": a leaf and its swing) placed twice, the second turned a
// right angle, beside a polyline: references and polylines are what the
// open's finishing steps build the drawn records of.
constexpr double kLeaf = 3000;
const DrawingPoint kPlaced[] = {{20000, 20000}, {40000, 20000}};
constexpr double kTurned[] = {0, 90};
const std::vector<DrawingPoint> kCorners = {{10000, 32000}, {30000, 32000}, {30000, 38000}, {45000, 38000}};

void FillPartAndPolyline(document::COrvaneDoc& doc) {
  UseLayer(doc, 1, "建具");
  const int start = doc.used_count();
  const geometry::PrimitiveRecord leaf = journeys::LineRecord(doc, 0, 0, kLeaf, 0);
  doc.AddPrimitive(1, &leaf);
  const geometry::PrimitiveRecord jamb = journeys::LineRecord(doc, 0, 0, 0, kLeaf);
  doc.AddPrimitive(1, &jamb);
  ASSERT_EQ(doc.DefineBlock(start, Sjis("扉"), 0, 0, 0, 0), 1);
  doc.set_used_count(start);
  for (int k = 0; k < 2; ++k) doc.AddBlockReference(Sjis("扉"), kPlaced[k].x, kPlaced[k].y, 0, 1, 1, kTurned[k]);
  AddPolyline(doc, kCorners);
}

// The references of the part (their places and turns), the part's records
// and the polyline's corners as a document holds them.
void ExpectPartAndPolyline(const document::COrvaneDoc& doc) {
  const auto references = journeys::LivePrimitives(doc, geometry::OBJ_BLOCK);
  ASSERT_EQ(references.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const geometry::PrimitiveRecord* r = references[k];
    EXPECT_EQ(geometry::GetText(r, geometry::RecordText{0, 32, document::kBlockNameSize}),
              document::StoredBlockName(Sjis("扉")));
    ASSERT_EQ(r->nrec(), 2);
    ASSERT_EQ(r[1].type(), geometry::CMARK);
    EXPECT_NEAR(r[1].Get<double>(16), kPlaced[k].x, 1e-6);
    EXPECT_NEAR(r[1].Get<double>(24), kPlaced[k].y, 1e-6);
    EXPECT_NEAR(r[1].Get<double>(40), 1, 1e-9);
    EXPECT_NEAR(r[1].Get<double>(56), kTurned[k], 1e-9);
    EXPECT_EQ(platform::Cp932ToUtf8(doc.layer_table()[r->layer()].name()), "建具");
  }
  const int part = doc.block_table().Find(Sjis("扉"));
  ASSERT_GE(part, 0) << "the part's definition is gone";
  EXPECT_EQ(document::BlockRecordCount(*doc.block_table().entry(part)), 2);

  const geometry::PrimitiveRecord* polyline = journeys::OnlyLivePrimitive(doc, geometry::OBJ_POLYLINE);
  ASSERT_NE(polyline, nullptr);
  const std::vector<DrawingPoint> corners = journeys::PolylineCorners(polyline);
  ASSERT_EQ(corners.size(), kCorners.size());
  for (std::size_t k = 0; k < corners.size(); ++k) {
    EXPECT_NEAR(corners[k].x, kCorners[k].x, 1e-6) << "corner " << k;
    EXPECT_NEAR(corners[k].y, kCorners[k].y, 1e-6) << "corner " << k;
  }
}

TEST(SxfOpenWindowJourney, APartPlacedTwiceAndAPolylineOpenDrawnAndSaveWithTheirRecords) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path sfc = journey.folder() / "DOORS.SFC";
  WriteSfc(sfc, FillPartAndPolyline);
  journey.Start(journey.WriteDrawing("START.MPX"));

  ASSERT_NO_FATAL_FAILURE(OpenThroughTheFileMenu(journey, sfc));
  {
    SCOPED_TRACE("opened");
    ExpectPartAndPolyline(Shown(journey));
  }
  // Each reference is drawn where it places the part: its leaf along x,
  // turned along y; the polyline's middle segment.
  const DrawingPoint drawn[] = {{kPlaced[0].x + kLeaf / 2, kPlaced[0].y},
                                {kPlaced[1].x, kPlaced[1].y + kLeaf / 2},
                                {30000, 35000}};
  for (const DrawingPoint& at : drawn)
    EXPECT_TRUE(journey.ShowsFigureAt(at, 3)) << "nothing drawn at " << at.x << ", " << at.y;
  // The reference turned a right angle draws no leaf along x.
  EXPECT_FALSE(journey.ShowsFigureAt({kPlaced[1].x + kLeaf / 2, kPlaced[1].y}, 1));

  {
    SCOPED_TRACE("saved as a plain drawing, read independently");
    const journeys::IndependentDrawing saved = journeys::SavedAsPlainDrawing(journey, "DOORS.MPX");
    ASSERT_EQ(saved.references.size(), 2u) << saved.Describe();
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k);
      const journeys::SavedReference& r = saved.references[k];
      EXPECT_EQ(r.name, "扉");
      EXPECT_NEAR(r.x, kPlaced[k].x, 1e-6);
      EXPECT_NEAR(r.y, kPlaced[k].y, 1e-6);
      EXPECT_EQ(r.xscale, 1);
      EXPECT_EQ(r.yscale, 1);
      EXPECT_NEAR(r.rotate, kTurned[k], 1e-9);
    }
    ASSERT_EQ(saved.polylines.size(), 1u) << saved.Describe();
    ASSERT_EQ(saved.polylines[0].corners.size(), kCorners.size());
    for (std::size_t k = 0; k < kCorners.size(); ++k) {
      EXPECT_NEAR(saved.polylines[0].corners[k][0], kCorners[k].x, 1e-6) << "corner " << k;
      EXPECT_NEAR(saved.polylines[0].corners[k][1], kCorners[k].y, 1e-6) << "corner " << k;
    }
  }
  const auto back = SavedAsNativeAndReadBack(journey, "DOORS.MPZ");
  ASSERT_NE(back, nullptr);
  SCOPED_TRACE("read back");
  ExpectPartAndPolyline(*back);
}

// The read dialog's ｷｬﾝｾﾙ opens nothing: no window, no message, and the
// drawing open before stays the active one with its figures.
TEST(SxfOpenWindowJourney, CancelOnTheReadDialogOpensNothingAndKeepsTheOpenDrawing) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path sfc = journey.folder() / "DOORS.SFC";
  WriteSfc(sfc, FillPartAndPolyline);
  const std::filesystem::path start = journey.WriteDrawing("START.MPX", [](document::COrvaneDoc& doc) {
    const geometry::PrimitiveRecord line = journeys::LineRecord(doc, 5000, 5000, 25000, 5000);
    doc.AddPrimitive(1, &line);
  });
  journey.Start(start);
  const QStringList before = journeys::WindowTitlesInOpeningOrder(journey);

  ASSERT_NO_FATAL_FAILURE(
      OpenThroughTheFileMenu(journey, sfc, {.button = QStringLiteral("ｷｬﾝｾﾙ"), .opens = false}));
  EXPECT_EQ(journeys::WindowTitlesInOpeningOrder(journey), before);
  EXPECT_EQ(journey.DrawingPath(), start);
  EXPECT_EQ(journeys::CountByType(Shown(journey)), (std::map<int, int>{{geometry::OBJ_LINE, 1}}));
  EXPECT_TRUE(journey.ShowsFigureAt({15000, 5000}, 3));
}

// A file cut off in its data, small or large enough to be read ahead on
// worker threads, is refused with a message naming it; no window opens,
// and the drawing open before stays the active one.
TEST(SxfOpenWindowJourney, FilesCutOffInTheirDataAreRefusedWithAMessage) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "FilePath", journey.folder().string());
  struct Cut {
    const char* name;
    void (*fill)(document::COrvaneDoc&);
  };
  const Cut cuts[] = {{"CUTDOORS.SFC", FillPartAndPolyline}, {"CUTPLAN.SFC", FillPlan}};
  for (const Cut& cut : cuts) {
    const std::filesystem::path sfc = journey.folder() / cut.name;
    std::filesystem::resize_file(sfc, WriteSfc(sfc, cut.fill) / 2);
  }
  const std::filesystem::path start = journey.WriteDrawing("START.MPX");
  journey.Start(start);
  const QStringList before = journeys::WindowTitlesInOpeningOrder(journey);

  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.name);
    QString told;
    ASSERT_NO_FATAL_FAILURE(
        OpenThroughTheFileMenu(journey, journey.folder() / cut.name, {.then = KeepMessage(&told), .opens = false}));

    // What is wrong (the cut falls in a comment or in a feature), then the file.
    const QStringList lines = told.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 2) << told.toStdString();
    EXPECT_FALSE(lines.front().isEmpty()) << told.toStdString();
    EXPECT_TRUE(lines.back().endsWith(QLatin1String(cut.name))) << told.toStdString();
    EXPECT_EQ(journeys::WindowTitlesInOpeningOrder(journey), before);
    EXPECT_EQ(journey.DrawingPath(), start);
  }
}

// An SFC file whose partial drawing sits at 1:100 and whose sheet holds a
// line so far out that the sheet's scale carries it past the largest
// number: the message counts the one figure left out, and the drawing opens
// with everything else as read (the partial drawing's line and arc on the
// second layer and in red, the sheet's other line at its fractional place), which
// the save as a plain drawing keeps, finite, for a reader of its own.
TEST(SxfOpenWindowJourney, ALineTheSheetsScaleCarriesPastTheLargestNumberIsLeftOutAndCounted) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const auto sxf = [](const std::string& instance) { return "/*SXF\n#1 = " + instance + "\nSXF*/\n"; };
  const std::string data =
      sxf("layer_feature('" + Sjis("壁") + "','1')") + sxf("layer_feature('" + Sjis("通り芯") + "','1')") +
      sxf("pre_defined_colour_feature('red')") + sxf("pre_defined_colour_feature('green')") +
      sxf("line_feature('2','2','1','1','0.5','0.25','10.5','0.25')") +
      sxf("arc_feature('2','2','1','1','20.5','30.25','5.125','0','15.5','120.25')") +
      sxf("sfig_org_feature('P','1')") + sxf("sfig_locate_feature('1','P','0.0','0.0','0.0','0.01','0.01')") +
      sxf("line_feature('1','1','1','1','1.0E307','0.0','1.0','0.0')") +
      sxf("line_feature('1','1','1','1','1.5','2.5','3.5','4.5')") +
      sxf("drawing_sheet_feature('s','3','1','420','297')");
  const std::filesystem::path sfc = journey.folder() / "FAR.SFC";
  ASSERT_TRUE(platform::WriteFileAtomically(sfc, "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n" + data +
                                                      "ENDSEC;\nEND-ISO-10303-21;\n"));
  journey.Start(journey.WriteDrawing("START.MPX"));

  QString told;
  ASSERT_NO_FATAL_FAILURE(OpenThroughTheFileMenu(journey, sfc, {.then = KeepMessage(&told)}));
  EXPECT_EQ(told, QStringLiteral("1 個の要素をSXFファイルから読み込めませんでした。"));

  const journeys::IndependentDrawing saved = journeys::SavedAsPlainDrawing(journey, "FAR.MPX");
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_NEAR(saved.scale, 0.01, 1e-12);
  ASSERT_EQ(saved.lines.size(), 2u) << saved.Describe();
  const journeys::SavedLine& part = saved.lines[0];
  EXPECT_EQ(saved.layer_names.at(part.layer), "通り芯");
  EXPECT_EQ(part.color, 2);  // red
  EXPECT_NEAR(part.x1, 0.5, 1e-9);
  EXPECT_NEAR(part.y1, 0.25, 1e-9);
  EXPECT_NEAR(part.x2, 10.5, 1e-9);
  EXPECT_NEAR(part.y2, 0.25, 1e-9);
  // The sheet's line, from the paper to the drawing at 1:100.
  const journeys::SavedLine& sheet = saved.lines[1];
  EXPECT_NEAR(sheet.x1, 150, 1e-9);
  EXPECT_NEAR(sheet.y1, 250, 1e-9);
  EXPECT_NEAR(sheet.x2, 350, 1e-9);
  EXPECT_NEAR(sheet.y2, 450, 1e-9);
  ASSERT_EQ(saved.arcs.size(), 1u) << saved.Describe();
  EXPECT_EQ(saved.arcs[0].layer, part.layer);
  EXPECT_EQ(saved.arcs[0].color, 2);
  EXPECT_NEAR(saved.arcs[0].x, 20.5, 1e-9);
  EXPECT_NEAR(saved.arcs[0].r, 5.125, 1e-9);
  EXPECT_NEAR(saved.arcs[0].start, 15.5, 1e-9);
  EXPECT_NEAR(saved.arcs[0].end, 120.25, 1e-9);
  for (const journeys::SavedLine& line : saved.lines)
    EXPECT_TRUE(std::isfinite(line.x1) && std::isfinite(line.y1) && std::isfinite(line.x2) && std::isfinite(line.y2));
}

// A STEP file of another schema opened through the window: it holds no SXF
// drawing, and a message says so, naming the file and the schema it holds;
// the drawing opens empty in a window of its name.
TEST(SxfOpenWindowJourney, AStepFileOfAnotherSchemaSaysItHoldsNoSxfDrawing) {
  Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path p21 = journey.folder() / "ENGINE.P21";
  std::filesystem::copy_file(std::string(ORV_SXF_FIXTURES) + "/step_of_another_schema.p21", p21);
  journey.Start(journey.WriteDrawing("START.MPX"));
  QString told;
  ASSERT_NO_FATAL_FAILURE(OpenThroughTheFileMenu(journey, p21, {.then = KeepMessage(&told)}));
  const QStringList lines = told.split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 3) << told.toStdString();
  EXPECT_TRUE(lines[0].endsWith(QLatin1String("ENGINE.P21"))) << told.toStdString();
  EXPECT_EQ(lines[1], QStringLiteral("このファイルにはSXFの図面がありません。"));
  EXPECT_TRUE(lines[2].contains(QLatin1String("AUTOMOTIVE_DESIGN"))) << told.toStdString();
  for (int type : {geometry::OBJ_LINE, geometry::OBJ_CIRCLE})
    EXPECT_TRUE(journeys::LivePrimitives(Shown(journey), type).empty()) << type;
}

// The files the drawing's symbol references lead to by their paths from
// the drawing's folder, as the program finds them (an empty path for a
// reference whose file is not found so).
std::vector<std::filesystem::path> SymbolFiles(document::COrvaneDoc& doc, const std::filesystem::path& drawing) {
  std::vector<std::filesystem::path> files;
  document::DocumentReferences references(doc, nullptr, nullptr);
  const std::string base = platform::Utf8ToCp932(drawing.string());
  for (const geometry::PrimitiveRecord* r : journeys::LivePrimitives(doc, geometry::OBJ_SYMBOL)) {
    std::string absolute, relative, found;
    const int span = static_cast<int>(doc.records() + doc.used_count() - r);
    EXPECT_GT(geometry::MakeLinkedFilePaths(r, span, &absolute, &relative), 0);
    const int how = references.FindReferenceFile(&base, absolute, relative, &found);
    const std::optional<std::filesystem::path> file = how == 1 ? document::FindStoredFile(found) : std::nullopt;
    files.push_back(file.value_or(std::filesystem::path()));
  }
  return files;
}

// A partial drawing of the file kept as a drawing file of its own (the read
// dialog's first choice, its file in a folder named after the SXF file):
// the drawing places it by a symbol reference whose paths, the whole one
// and the one from the drawing's folder, lead to that file, kept so through
// the save as a native drawing in the same folder.
TEST(SxfOpenWindowJourney, APartialDrawingKeptAsAFileIsPlacedByASymbolReference) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path sfc = journey.folder() / "drawing.sfc";
  std::filesystem::copy_file(std::string(ORV_SXF_FIXTURES) + "/drawing.sfc", sfc);
  journey.Start(journey.WriteDrawing("START.MPX"));
  // The file's externally defined symbol is not read: a message tells so.
  QString told;
  ASSERT_NO_FATAL_FAILURE(
      OpenThroughTheFileMenu(journey, sfc, {.choice = exchange::sxf::kSxfReadAsSymbol, .then = KeepMessage(&told)}));
  EXPECT_EQ(told, QStringLiteral("1 個の要素をSXFファイルから読み込めませんでした。"));
  const std::filesystem::path partial = journey.folder() / "drawing" / "平面図.mpz";
  EXPECT_TRUE(std::filesystem::is_regular_file(partial)) << partial;
  const auto expect_reference = [&partial](document::COrvaneDoc& doc, const std::filesystem::path& drawing) {
    const std::vector<std::filesystem::path> files = SymbolFiles(doc, drawing);
    ASSERT_EQ(files.size(), 1u);
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::equivalent(files[0], partial, ec)) << files[0] << " is not " << partial;
  };
  {
    SCOPED_TRACE("opened");
    expect_reference(journey.view()->document(), sfc);
  }
  auto back = SavedAsNativeAndReadBack(journey, "PLACED.MPZ");
  ASSERT_NE(back, nullptr);
  SCOPED_TRACE("read back");
  expect_reference(*back, journey.folder() / "PLACED.MPZ");
}

// An angular dimension of 52.5 degrees about (20000.5, 15000.25), its arc
// 8000.25 out, on the layer "寸法" in colour 4.
constexpr double kVertexX = 20000.5, kVertexY = 15000.25, kArcRadius = 8000.25, kSweep = 52.5;

document::DimensionValues AngularDimension() {
  document::DimensionValues v = document::StraightDimensionValues();
  v.dimid = 3;
  v.cx = kVertexX, v.cy = kVertexY;
  const double turn = kSweep * M_PI / 180;
  v.x1 = kVertexX + kArcRadius, v.y1 = kVertexY;
  v.x2 = kVertexX + kArcRadius * std::cos(turn), v.y2 = kVertexY + kArcRadius * std::sin(turn);
  v.ex1 = kVertexX + 3000, v.ey1 = kVertexY;
  v.ex2 = kVertexX + 3000 * std::cos(turn), v.ey2 = kVertexY + 3000 * std::sin(turn);
  v.value = kSweep;
  return v;
}

TEST(SxfOpenWindowJourney, AnAngularDimensionOpensHoldingTheAngleItMeasuresWhichOtherDecimalsWriteAnew) {
  constexpr int kDecimals = 1000, kValue = 1470;
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path sfc = journey.folder() / "ANGLE.SFC";
  WriteSfc(sfc, [](document::COrvaneDoc& doc) {
    UseLayer(doc, 3, "寸法");
    doc.current_attributes().color = 4;
    geometry::RecordBuffer made;
    const int count = document::MakeDimension(doc, AngularDimension(), &made);
    ASSERT_GT(count, 0);
    doc.AddPrimitive(count, &made[0]);
  });
  journey.Start(journey.WriteDrawing("START.MPX"));
  ASSERT_NO_FATAL_FAILURE(OpenThroughTheFileMenu(journey, sfc));
  // The drawing as opened, kept apart from the saves that follow.
  journeys::SaveAsThroughTheMenu(journey, journey.folder() / "ANGLE.MPX", QStringLiteral("ORVANE単一図面ﾌｧｲﾙ"),
                                 /*write_sheet=*/false);
  const std::filesystem::path opened = journey.folder() / "OPENED.MPX";
  std::filesystem::copy_file(journey.DrawingPath(), opened);

  // 図形のプロパティ on the dimension's arc, 10 degrees round: its text
  // page shows the angle it measures as its value; one decimal typed
  // there and OK.
  journey.Menu({QStringLiteral("編集"), QStringLiteral("図形のプロパティ")});
  journey.Click({kVertexX + kArcRadius * std::cos(10 * M_PI / 180), kVertexY + kArcRadius * std::sin(10 * M_PI / 180)});
  QWidget* sheet = journey.ActiveDialog();
  ASSERT_NE(sheet, nullptr) << "no property sheet after the pick";
  ASSERT_TRUE(journeys::ClickTab(sheet, QStringLiteral("寸法文字"))) << "no dimension text page";
  auto* value = qobject_cast<QLineEdit*>(journeys::DialogControl(journey, kValue));
  ASSERT_NE(value, nullptr) << "no value field";
  EXPECT_EQ(value->text().toStdString(), "52.5");
  journeys::TypeOverControl(journey, kDecimals, "1");
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << "the sheet stays";
  if (!journey.running_command().isEmpty()) journey.RightClick(journey.ViewPoint(0.9, 0.9));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "PROPERTY runs on";
  journey.Save();

  // The text is written anew from the value with one decimal, in the
  // dimension and in what it is drawn with; its points, its value and its
  // attributes stay.
  const journeys::DrawingDiff diff = journeys::IndependentDiff(opened, journey.DrawingPath(), {"creundo", "delundo"});
  journeys::ExpectChanged(
      diff, {{"OBJ_DIM",
              {{"label.nodec", journeys::Becomes(1)}, {"label.nmoji", journeys::Becomes(4)}},
              {{"label.text", "52.5"}, {"label.lines[0]", "52.5"}, {"text", "52.5"}}},
             {"OBJ_PACKAGE",
              {{"members[9].nodec", journeys::Becomes(1)}, {"members[9].nmoji", journeys::Becomes(4)}},
              {{"members[9].text", "52.5"}, {"members[9].lines[0]", "52.5"}}}});
  EXPECT_TRUE(diff.OnlyBefore().empty() && diff.OnlyAfter().empty()) << diff.Describe();
}

// A door part placed twice on the layer "家具" in red: mirrored across its
// hinge (x scale -1) and turned 30.5 degrees at (12000.5, 20000.25), and
// half as large again, unturned, at (30000.25, 20000.75). Its leaf and its
// swing (a quarter arc) are on the layer "建具" in colour 5, the leaf in
// line type 2.
constexpr double kDoorLeaf = 2400.5, kDoorTurn = 30.5;
constexpr DrawingPoint kMirroredAt{12000.5, 20000.25}, kEnlargedAt{30000.25, 20000.75};

void FillMirroredDoor(document::COrvaneDoc& doc) {
  doc.layer_table()[4].set_name(Sjis("家具"));
  UseLayer(doc, 3, "建具");
  doc.current_attributes().color = 5;
  doc.current_attributes().ltype = 2;
  const int start = doc.used_count();
  const geometry::PrimitiveRecord leaf = journeys::LineRecord(doc, 0, 0, kDoorLeaf, 0);
  doc.AddPrimitive(1, &leaf);
  doc.current_attributes().ltype = 1;
  ASSERT_GE(doc.AddArc(0, 0, kDoorLeaf, 0, 90, 0, 0), 0);
  ASSERT_EQ(doc.DefineBlock(start, Sjis("扉"), 0, 0, 0, 0), 1);
  doc.set_used_count(start);
  doc.current_attributes().layer = 4;
  doc.current_attributes().color = 2;
  ASSERT_GE(doc.AddBlockReference(Sjis("扉"), kMirroredAt.x, kMirroredAt.y, 0, -1, 1, kDoorTurn), 0);
  ASSERT_GE(doc.AddBlockReference(Sjis("扉"), kEnlargedAt.x, kEnlargedAt.y, 0, 1.5, 1.5, 0), 0);
}

// The line features of an SFC file's text as end point differences, and
// its placings of the part, read with a plain scan of the feature lines.
struct DoorFeatures {
  std::vector<std::array<double, 2>> line_spans;
  int door_placings = 0;
};
DoorFeatures DoorFeaturesOf(const std::string& text) {
  DoorFeatures found;
  const std::regex line(
      R"(line_feature\('[0-9]+','[0-9]+','[0-9]+','[0-9]+','([-0-9.eE+]+)','([-0-9.eE+]+)','([-0-9.eE+]+)','([-0-9.eE+]+)'\))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
    found.line_spans.push_back({platform::ParseDouble((*it)[3].str()) - platform::ParseDouble((*it)[1].str()),
                                platform::ParseDouble((*it)[4].str()) - platform::ParseDouble((*it)[2].str())});
  const std::regex placing(R"(sfig_locate_feature\([^\n]*)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placing); it != std::sregex_iterator(); ++it)
    found.door_placings += it->str().find(Sjis("扉")) != std::string::npos;
  return found;
}

// A part placed mirrored has no placing in an SXF file: saved as DOORS.SFC
// through 名前をつけて保存 and its write sheet, it goes out as the leaf and
// swing it shows, where it shows them, and opens again so, drawn where it
// was drawn and not where its unmirrored twin would be; the part placed
// unmirrored stays a reference with its place and scale. Read back by the
// independent reader from the drawing saved as a native file.
TEST(SxfOpenWindowJourney, APartPlacedMirroredSavesAndOpensWhereItWasDrawn) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "FilePath", journey.folder().string());
  journey.Start(journey.WriteDrawing("DOORS.MPX", FillMirroredDoor));
  const double c = std::cos(kDoorTurn * M_PI / 180), s = std::sin(kDoorTurn * M_PI / 180);
  // The mirrored leaf runs from its hinge against the turn.
  const DrawingPoint leaf_end{kMirroredAt.x - kDoorLeaf * c, kMirroredAt.y - kDoorLeaf * s};
  const DrawingPoint leaf_middle{kMirroredAt.x - kDoorLeaf / 2 * c, kMirroredAt.y - kDoorLeaf / 2 * s};
  const DrawingPoint twin_middle{kMirroredAt.x + kDoorLeaf / 2 * c, kMirroredAt.y + kDoorLeaf / 2 * s};
  ASSERT_TRUE(journey.ShowsFigureAt(leaf_middle, 3)) << "the mirrored leaf is not drawn";

  const std::filesystem::path sfc = journey.folder() / "DOORS.SFC";
  journeys::SaveAsThroughTheMenu(journey, sfc, QStringLiteral("SFCﾌｧｲﾙ"), /*write_sheet=*/true);
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(sfc, &text)) << sfc;
  {
    SCOPED_TRACE("the file's text");
    const DoorFeatures features = DoorFeaturesOf(text);
    EXPECT_EQ(features.door_placings, 1) << "only the unmirrored part is placed";
    // The part's own leaf, and the mirrored one among the drawing's lines.
    const auto spans = [&features](double dx, double dy) {
      return std::count_if(features.line_spans.begin(), features.line_spans.end(), [&](const auto& span) {
        return std::abs(span[0] - dx) < 1e-6 && std::abs(span[1] - dy) < 1e-6;
      });
    };
    EXPECT_EQ(features.line_spans.size(), 2u) << text;
    EXPECT_EQ(spans(kDoorLeaf, 0), 1) << text;
    EXPECT_EQ(spans(-kDoorLeaf * c, -kDoorLeaf * s), 1) << text;
  }

  // Closed and opened again from the file.
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  ASSERT_TRUE(journey.WaitUntil([&journey] {
    for (const QString& title : journeys::WindowTitlesInOpeningOrder(journey))
      if (title.contains(QLatin1String("DOORS"))) return false;
    return true;
  })) << "the saved drawing's window stays";
  ASSERT_NO_FATAL_FAILURE(OpenThroughTheFileMenu(journey, sfc));
  EXPECT_TRUE(journey.ShowsFigureAt(leaf_middle, 3)) << "the mirrored leaf is not drawn where it was";
  EXPECT_FALSE(journey.ShowsFigureAt(twin_middle, 1)) << "a leaf is drawn where the unmirrored part would put it";

  const journeys::IndependentDrawing saved = journeys::SavedAsPlainDrawing(journey, "BACK.MPX");
  ASSERT_TRUE(saved.read) << saved.error;
  const auto layer = [&saved](int number) {
    const auto it = saved.layer_names.find(number);
    return it == saved.layer_names.end() ? std::string("(no name)") : it->second;
  };
  ASSERT_EQ(saved.references.size(), 1u) << saved.Describe();
  const journeys::SavedReference& kept = saved.references[0];
  EXPECT_EQ(kept.name, "扉");
  EXPECT_NEAR(kept.x, kEnlargedAt.x, 1e-6);
  EXPECT_NEAR(kept.y, kEnlargedAt.y, 1e-6);
  EXPECT_NEAR(kept.xscale, 1.5, 1e-9);
  EXPECT_NEAR(kept.yscale, 1.5, 1e-9);
  EXPECT_NEAR(kept.rotate, 0, 1e-9);
  EXPECT_EQ(layer(kept.layer), "家具");
  // The mirrored part's leaf and swing, figures of the drawing's own, with
  // the part's layer, colours and line types.
  const journeys::SavedLine* leaf = nullptr;
  for (const journeys::SavedLine& l : saved.lines)
    if (l.package < 0) leaf = &l;
  ASSERT_NE(leaf, nullptr) << saved.Describe();
  EXPECT_TRUE(saved.HoldsLine({kMirroredAt.x, kMirroredAt.y}, {leaf_end.x, leaf_end.y}, 1e-6)) << saved.Describe();
  EXPECT_EQ(layer(leaf->layer), "建具");
  EXPECT_EQ(leaf->color, 5);
  EXPECT_EQ(leaf->ltype, 2);
  const journeys::SavedRound* swing = nullptr;
  for (const journeys::SavedRound& a : saved.arcs)
    if (a.package < 0) swing = &a;
  ASSERT_NE(swing, nullptr) << saved.Describe();
  EXPECT_TRUE(saved.HoldsArc({kMirroredAt.x, kMirroredAt.y}, kDoorLeaf, 90 + kDoorTurn, 180 + kDoorTurn, 1e-6))
      << saved.Describe();
  EXPECT_EQ(layer(swing->layer), "建具");
  EXPECT_EQ(swing->color, 5);
}

}  // namespace

