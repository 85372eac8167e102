// Long operations whose progress window turns the main window off but is
// no modal window, while another program calls the drawing over a bus of
// the journey's own: the clearing of doubled lines (PACKDATA typed, データ
// 整理 answered with OK, its 二重線分 box ticked) and the writing of the
// drawing as DXF (名前をつけて保存, its write sheet's OK). Both go over the
// drawing's own records and let the program answer the bus between them.
// A client's Quit, pick, close or edit then would pull the program or the
// drawing from under the operation, wait where nobody can answer or miss
// the file; its save would write the drawing half cleared, and its open of
// a DXF plan would turn the main window on again under the writing: each
// is refused, the operation ends, and the file holds every line, the arc
// and the text as they were.
#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "journeys/automation_bus.h"
#include "journeys/file_menu_steps.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "journeys/when_window_shows.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::Client;
using journeys::DrawingPoint;
using journeys::ErrorOf;
using journeys::Journey;
using Line = std::array<DrawingPoint, 2>;

// The drawing's current layer and colour, which its figures take.
constexpr int kLayer = 5, kColor = 3;
// The lines the user keeps: a ladder of rungs, each at a fraction off the
// grid; the first kDoubled of them are drawn twice, the copies last.
constexpr int kRungs = 300, kDoubled = 40;
Line Rung(int k) { return {DrawingPoint{1000.25 + 3.5 * k, 2000.75 + 20.125 * k}, DrawingPoint{8000.5 - 2.25 * k, 2600.5 + 20.125 * k}}; }
// The figures that are no lines, which the clearing of lines leaves.
constexpr DrawingPoint kArcCentre{4500.5, 12000.25};
constexpr double kArcRadius = 1250.75;
const std::string kText = "PACK-12";
constexpr DrawingPoint kTextAt{2000.5, 14000.25};

const QString kClearingTitle = QStringLiteral("二重線分の処理中．．．");
const QString kWritingTitle = QStringLiteral("図形データを変換中...");
constexpr int kDoubleLineBox = 1508;

void FillLadder(document::COrvaneDoc& doc) {
  document::CurrentAttributes& a = doc.current_attributes();
  a.layer = kLayer;
  a.color = kColor;
  auto add_rung = [&doc](int k) {
    const Line rung = Rung(k);
    geometry::PrimitiveRecord r = journeys::LineRecord(doc, rung[0].x, rung[0].y, rung[1].x, rung[1].y);
    doc.AddPrimitive(1, &r);
  };
  for (int k = 0; k < kRungs; ++k) add_rung(k);
  doc.AddArc(kArcCentre.x, kArcCentre.y, kArcRadius, 30, 210, 0, 0);
  doc.AddText(kText, kTextAt.x, kTextAt.y, 0);
  for (int k = 0; k < kDoubled; ++k) add_rung(k);
}

bool Same(double a, double b) { return std::abs(a - b) <= 1e-9; }

// How often the saved drawing holds the line, either way round.
int TimesSaved(const journeys::IndependentDrawing& saved, const Line& line) {
  int n = 0;
  for (const journeys::SavedLine& s : saved.lines) {
    const bool along = Same(s.x1, line[0].x) && Same(s.y1, line[0].y) && Same(s.x2, line[1].x) && Same(s.y2, line[1].y);
    const bool back = Same(s.x1, line[1].x) && Same(s.y1, line[1].y) && Same(s.x2, line[0].x) && Same(s.y2, line[0].y);
    n += along || back;
  }
  return n;
}

// A plan another program sent as DXF: a few walls on a layer of their own.
void WritePlanDxf(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  auto pair = [&](int code, const std::string& value) { out << code << "\r\n" << value << "\r\n"; };
  pair(0, "SECTION");
  pair(2, "HEADER");
  pair(9, "$ACADVER");
  pair(1, "AC1009");
  pair(0, "ENDSEC");
  pair(0, "SECTION");
  pair(2, "ENTITIES");
  for (int k = 0; k < 60; ++k) {
    pair(0, "LINE");
    pair(8, "WALLS");
    pair(10, std::to_string(250.5 * k));
    pair(20, "0.25");
    pair(30, "0.0");
    pair(11, std::to_string(250.5 * k));
    pair(21, "4000.75");
    pair(31, "0.0");
  }
  pair(0, "ENDSEC");
  pair(0, "EOF");
}

// The lines of a DXF file's model space as ezdxf reads them (a peer that
// shares no code with the program).
std::vector<journeys::SavedLine> LinesReadByEzdxf(const std::filesystem::path& dxf) {
  static const char* const kScript =
      "import sys, ezdxf\n"
      "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE'):\n"
      "    print(repr(e.dxf.start.x), repr(e.dxf.start.y), repr(e.dxf.end.x), repr(e.dxf.end.y))\n";
  const std::vector<double> numbers = journeys::NumbersPrintedBy(kScript, {QString::fromStdString(dxf.string())});
  std::vector<journeys::SavedLine> lines;
  for (std::size_t i = 0; i + 4 <= numbers.size(); i += 4) {
    journeys::SavedLine line;
    line.x1 = numbers[i];
    line.y1 = numbers[i + 1];
    line.x2 = numbers[i + 2];
    line.y2 = numbers[i + 3];
    lines.push_back(line);
  }
  return lines;
}

// The program started for another program, with the journey's own bus and
// a client on it that opened the ladder and brought its window forward.
class ProgressBusyJourney : public ::testing::Test {
 protected:
  void OpenLadder() {
    ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
    journey.SetSetting("PackData", "DoubleLine", 1u);
    file = journey.WriteDrawing("LADDER.MPX", FillLadder);
    journey.StartForAutomation();
    ASSERT_TRUE(client.connected());
    drawing = client.Open(journey, file);
    ASSERT_FALSE(drawing.isEmpty());
    ASSERT_EQ(ErrorOf(client.Call(journey, drawing, QStringLiteral("ShowWindow"))), QString());
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == file; })) << "the ladder is not in front";
  }
  // `during` runs as soon as the progress window titled `title` shows,
  // inside the operation, which goes on only when it returns; `start`
  // starts the operation. Waits until it has ended, the drawing's window
  // titled `window` then.
  void WhileProgressShows(const QString& title, const QString& window, const std::function<void()>& start,
                          const std::function<void()>& during) {
    bool held_throughout = false;
    journeys::WhenWindowShows when_progress([title](const QWidget* w) { return w->windowTitle() == title; },
                                            [&](QWidget* progress) {
                                              during();
                                              held_throughout = progress->isVisible();
                                            });
    start();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(journey.WaitUntil([&] { return when_progress.ran() && journey.running_command().isEmpty(); }, 120000))
        << "the operation does not end";
    EXPECT_TRUE(held_throughout) << "the operation ended under the calls";
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.frame().isEnabled(); })) << "the main window stays off";
    EXPECT_TRUE(journey.frame().isVisible()) << "the main window went";
    EXPECT_NE(journeys::DrawingWindowTitled(journey, window), nullptr) << "the ladder's window went";
    EXPECT_NE(journey.prompt(), QStringLiteral("点を指示")) << "a pick is still asked for";
  }
  // The doubled lines cleared while `during` runs.
  void ClearWhile(const std::function<void()>& during) {
    WhileProgressShows(kClearingTitle, QStringLiteral("LADDER.MPX"), [&] {
      journey.TypeLine(QStringLiteral("PACKDATA"));
      ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("データ整理"))) << "PACKDATA shows no dialog";
      ASSERT_TRUE(journeys::BoxTicked(journey, kDoubleLineBox)) << "二重線分 is not ticked";
      journey.ClickDialogButton(QStringLiteral("OK"));
    }, during);
  }
  // The drawing written as LADDER.DXF while `during` runs.
  void WriteDxfWhile(const std::function<void()>& during) {
    WhileProgressShows(kWritingTitle, QStringLiteral("LADDER.DXF"), [&] {
      journeys::SaveAsThroughTheMenu(journey, journey.folder() / "LADDER.DXF", QStringLiteral("DXFﾌｧｲﾙ"),
                                     /*write_sheet=*/true);
    }, during);
  }
  // The ladder saved with Ctrl+S, read by the independent reader: every
  // rung `times` over, the lines added once, all of them on the drawing's
  // layer and colour, and the arc and the text as they were.
  void ExpectLadderSaved(int doubled_times, const std::vector<Line>& added = {}) {
    journey.Save();
    ExpectLadderInFile(doubled_times, added);
  }
  // The ladder's file as it stands, read as above.
  void ExpectLadderInFile(int doubled_times, const std::vector<Line>& added = {}) {
    const journeys::IndependentDrawing saved = journeys::ReadIndependently(file);
    ASSERT_TRUE(saved.read) << saved.error;
    for (int k = 0; k < kRungs; ++k) EXPECT_EQ(TimesSaved(saved, Rung(k)), k < kDoubled ? doubled_times : 1) << "rung " << k;
    for (const Line& line : added) EXPECT_EQ(TimesSaved(saved, line), 1) << "the client's line";
    for (const journeys::SavedLine& s : saved.lines) {
      EXPECT_EQ(s.layer, kLayer);
      EXPECT_EQ(s.color, kColor);
    }
    ASSERT_EQ(saved.arcs.size(), 1u);
    EXPECT_TRUE(Same(saved.arcs[0].x, kArcCentre.x) && Same(saved.arcs[0].y, kArcCentre.y));
    EXPECT_TRUE(Same(saved.arcs[0].r, kArcRadius));
    ASSERT_EQ(saved.texts.size(), 1u);
    EXPECT_EQ(saved.texts[0].string, kText);
    EXPECT_TRUE(Same(saved.texts[0].x, kTextAt.x) && Same(saved.texts[0].y, kTextAt.y));
  }
  // A client's Quit, then its pick in the ladder: what each is answered.
  QStringList AskQuitAndPick() {
    return {ErrorOf(client.Call(journey, journeys::kApplication, QStringLiteral("Quit"))),
            ErrorOf(client.Call(journey, drawing, QStringLiteral("GCIN"), {1500.5, 2000.25}))};
  }
  static void ExpectToldBusy(const QStringList& answers) {
    for (const QString& answer : answers)
      EXPECT_TRUE(answer.contains(QStringLiteral("busy"))) << "answered: " << answer.toStdString();
  }
  journeys::PrivateBus bus;
  Journey journey{std::chrono::seconds(200)};
  Client client{bus, QStringLiteral("progress-client")};
  std::filesystem::path file;
  QString drawing;
};

// A Quit taken while the doubled lines are cleared was answered as done
// while the program stayed, and a pick asked then could never be made with
// the main window off, the clearing waiting on it for ever. The client is
// told the program is busy; the program stays and the clearing ends.
TEST_F(ProgressBusyJourney, QuitAndPickWhileDoubledLinesAreClearedAreRefusedAndTheClearingEnds) {
  OpenLadder();
  if (HasFatalFailure()) return;
  QStringList answers;
  ClearWhile([&] { answers = AskQuitAndPick(); });
  if (HasFatalFailure()) return;
  ExpectToldBusy(answers);
  ExpectLadderSaved(1);
}

// An edit while the clearing runs is refused as while the drawing is
// written (below): the program cannot tell the operations that hold the
// main window apart. A close of the drawing meanwhile is refused, as under
// any command; the file saved afterwards holds the ladder once.
TEST_F(ProgressBusyJourney, LineAndCloseWhileDoubledLinesAreClearedAreRefused) {
  OpenLadder();
  if (HasFatalFailure()) return;
  const Line added{DrawingPoint{1500.5, 9000.25}, DrawingPoint{6200.75, 9400.125}};
  QString line_refused, close_refused;
  ClearWhile([&] {
    line_refused = ErrorOf(client.Call(journey, drawing, QStringLiteral("SetLine"),
                                       {added[0].x, added[0].y, added[1].x, added[1].y}));
    close_refused = ErrorOf(client.Call(journey, drawing, QStringLiteral("Close")));
  });
  if (HasFatalFailure()) return;
  EXPECT_TRUE(line_refused.contains(QStringLiteral("busy"))) << "SetLine: " << line_refused.toStdString();
  EXPECT_FALSE(close_refused.isEmpty()) << "the drawing closed under the clearing";
  ExpectLadderSaved(1);
}

// Quit and a pick asked while the drawing is written as DXF, where the
// same befell them: refused, the program stays and the writing ends.
TEST_F(ProgressBusyJourney, QuitAndPickWhileTheDrawingIsWrittenAsDxfAreRefused) {
  OpenLadder();
  if (HasFatalFailure()) return;
  QStringList answers;
  WriteDxfWhile([&] { answers = AskQuitAndPick(); });
  if (HasFatalFailure()) return;
  ExpectToldBusy(answers);
}

// The writing reads the drawing's records in place: a close then took the
// drawing from under it and ended the program, and a line added then lies
// past the records it goes over, so that the file would lack it. Both are
// refused; the drawing stands for the file, unchanged.
TEST_F(ProgressBusyJourney, CloseAndLineWhileTheDrawingIsWrittenAsDxfAreRefused) {
  OpenLadder();
  if (HasFatalFailure()) return;
  const Line added{DrawingPoint{1500.5, 9000.25}, DrawingPoint{6200.75, 9400.125}};
  QString close_refused, line_refused;
  WriteDxfWhile([&] {
    close_refused = ErrorOf(client.Call(journey, drawing, QStringLiteral("Close")));
    line_refused = ErrorOf(client.Call(journey, drawing, QStringLiteral("SetLine"),
                                       {added[0].x, added[0].y, added[1].x, added[1].y}));
  });
  if (HasFatalFailure()) return;
  EXPECT_TRUE(close_refused.contains(QStringLiteral("busy"))) << "Close: " << close_refused.toStdString();
  EXPECT_TRUE(line_refused.contains(QStringLiteral("busy"))) << "SetLine: " << line_refused.toStdString();
  ASSERT_NE(journey.view(), nullptr) << "no drawing is in front";
  EXPECT_FALSE(journey.view()->document().IsModified()) << "the drawing holds changes the file lacks";
  EXPECT_FALSE(journeys::HoldsLine(journey.view()->document(), added[0], added[1])) << "the line went into the drawing";
}

// A save asked while the clearing runs wrote the drawing half cleared, the
// doubles gone so far missing and the rest still doubled, and answered it
// saved. It is refused: the file keeps the ladder as it was, and the
// user's Ctrl+S afterwards saves it cleared.
TEST_F(ProgressBusyJourney, SaveWhileDoubledLinesAreClearedIsRefusedAndTheFileKeepsTheLadder) {
  OpenLadder();
  if (HasFatalFailure()) return;
  QString save_refused;
  ClearWhile([&] { save_refused = ErrorOf(client.Call(journey, drawing, QStringLiteral("Save"))); });
  if (HasFatalFailure()) return;
  EXPECT_TRUE(save_refused.contains(QStringLiteral("busy"))) << "Save: " << save_refused.toStdString();
  ASSERT_NE(journey.view(), nullptr);
  EXPECT_TRUE(journey.view()->document().IsModified()) << "the cleared drawing counts as saved";
  ExpectLadderInFile(2);
  if (HasFatalFailure()) return;
  ExpectLadderSaved(1);
}

// A DXF plan the client opened while the drawing was written as DXF read
// under a progress window of its own, whose end turned the main window on
// under the writing: a close of the ladder was then taken and pulled it
// from under the writer. The open is refused, so is the close, and the
// file written holds the ladder.
TEST_F(ProgressBusyJourney, OpenAndCloseWhileTheDrawingIsWrittenAsDxfAreRefused) {
  const std::filesystem::path plan = journey.folder() / "PLAN.DXF";
  WritePlanDxf(plan);
  OpenLadder();
  if (HasFatalFailure()) return;
  // The user takes the plan's import sheet as it stands, should it show.
  journeys::WhenWindowShows import_sheet(
      [](const QWidget* w) { return w->windowTitle().startsWith(QStringLiteral("DWG/DXF読み込み")); },
      [&](QWidget*) { journey.ClickDialogButton(QStringLiteral("OK")); });
  QString open_refused, close_refused;
  bool held_after_open = false;
  WriteDxfWhile([&] {
    open_refused = ErrorOf(client.Call(journey, journeys::kApplication, QStringLiteral("Open"),
                                       {QString::fromStdString(plan.string())}));
    held_after_open = !journey.frame().isEnabled();
    close_refused = ErrorOf(client.Call(journey, drawing, QStringLiteral("Close")));
  });
  if (HasFatalFailure()) return;
  EXPECT_TRUE(open_refused.contains(QStringLiteral("busy"))) << "Open: " << open_refused.toStdString();
  EXPECT_TRUE(held_after_open) << "the main window came on under the writing";
  EXPECT_TRUE(close_refused.contains(QStringLiteral("busy"))) << "Close: " << close_refused.toStdString();
  EXPECT_EQ(journeys::DrawingWindowTitled(journey, QStringLiteral("PLAN.DXF")), nullptr) << "the plan opened";
  const std::vector<journeys::SavedLine> written = LinesReadByEzdxf(journey.folder() / "LADDER.DXF");
  journeys::IndependentDrawing as_read;
  as_read.lines = written;
  for (int k = 0; k < kRungs; ++k) EXPECT_EQ(TimesSaved(as_read, Rung(k)), k < kDoubled ? 2 : 1) << "rung " << k;
}

}  // namespace
