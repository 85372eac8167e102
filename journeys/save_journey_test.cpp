// Edits through the real window survive Ctrl+S and a reopen: on a drawing
// of 22 lines, 5 circles and 3 arcs, DEL, MOVE and ROTATE are typed on the
// command line, their figures clicked in the view, their option dialogs
// answered and the command ended with Escape; the drawing is saved with
// Ctrl+S and read back, and every figure is there as the window showed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QRadioButton>

#include "app/qt/main_window.h"
#include "fileio/byte_order.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"
#include "fileio/compound_file.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "platform/atomic_file.h"

namespace {

namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
using journeys::DrawingPoint;
using journeys::Journey;
using journeys::LivePrimitives;

// On an A2 sheet at 1:100 (the settings' new drawing): the lines across the
// left half, the circles and arcs on the right.
constexpr int kLines = 22, kCircles = 5, kArcs = 3;
double LineY(int i) { return 4000 + i * 1500.0; }
DrawingPoint CircleCentre(int i) { return {36000, 6000 + i * 7000.0}; }
constexpr double kRadius = 2000;

void FillDrawing(document::COrvaneDoc& doc) {
  for (int i = 0; i < kLines; ++i) doc.AddLine(3000, LineY(i), 25000, LineY(i), 0, 0);
  for (int i = 0; i < kCircles; ++i) doc.AddCircle(CircleCentre(i).x, CircleCentre(i).y, kRadius, 0, 0);
  for (int i = 0; i < kArcs; ++i) doc.AddArc(50000, 8000 + i * 10000.0, 3000, 0, 180, 0, 0);
}

// The lines running from 3000 to 25000 at that height.
int LinesAtY(const document::COrvaneDoc& doc, double y) {
  int n = 0;
  for (const geometry::PrimitiveRecord* r : LivePrimitives(doc, geometry::OBJ_LINE))
    if (std::abs(geometry::Get(r, line::y1) - y) < 1e-6 && std::abs(geometry::Get(r, line::y2) - y) < 1e-6 &&
        std::abs(std::min(geometry::Get(r, line::x1), geometry::Get(r, line::x2)) - 3000) < 1e-6 &&
        std::abs(std::max(geometry::Get(r, line::x1), geometry::Get(r, line::x2)) - 25000) < 1e-6)
      ++n;
  return n;
}

// Every circle but `moved` and every arc where the drawing had it, of its
// radius and angles.
void ExpectRoundFiguresKept(const document::COrvaneDoc& doc, int moved = -1) {
  for (int i = 0; i < kCircles; ++i) {
    if (i == moved) continue;
    int n = 0;
    for (const geometry::PrimitiveRecord* r : LivePrimitives(doc, geometry::OBJ_CIRCLE))
      n += std::abs(geometry::Get(r, circle::x) - CircleCentre(i).x) < 1e-6 &&
           std::abs(geometry::Get(r, circle::y) - CircleCentre(i).y) < 1e-6 &&
           std::abs(geometry::Get(r, circle::r) - kRadius) < 1e-6;
    EXPECT_EQ(n, 1) << "circle " << i;
  }
  for (int i = 0; i < kArcs; ++i) {
    int n = 0;
    for (const geometry::PrimitiveRecord* r : LivePrimitives(doc, geometry::OBJ_ARC))
      n += std::abs(geometry::Get(r, circle::x) - 50000) < 1e-6 &&
           std::abs(geometry::Get(r, circle::y) - (8000 + i * 10000.0)) < 1e-6 &&
           std::abs(geometry::Get(r, circle::r) - 3000) < 1e-6 && std::abs(geometry::Get(r, circle::sdeg)) < 1e-9 &&
           std::abs(geometry::Get(r, circle::edeg) - 180) < 1e-9;
    EXPECT_EQ(n, 1) << "arc " << i;
  }
}

int CirclesAt(const document::COrvaneDoc& doc, DrawingPoint c, double tolerance) {
  int n = 0;
  for (const geometry::PrimitiveRecord* r : LivePrimitives(doc, geometry::OBJ_CIRCLE))
    if (std::abs(geometry::Get(r, circle::x) - c.x) <= tolerance &&
        std::abs(geometry::Get(r, circle::y) - c.y) <= tolerance)
      ++n;
  return n;
}

// The counts of the figures read back, by kind.
void ExpectCounts(const document::COrvaneDoc& doc, int lines, int circles, int arcs) {
  EXPECT_EQ(LivePrimitives(doc, geometry::OBJ_LINE).size(), static_cast<std::size_t>(lines));
  EXPECT_EQ(LivePrimitives(doc, geometry::OBJ_CIRCLE).size(), static_cast<std::size_t>(circles));
  EXPECT_EQ(LivePrimitives(doc, geometry::OBJ_ARC).size(), static_cast<std::size_t>(arcs));
}

void StartOnTheDrawing(Journey& journey) {
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX", FillDrawing));
}

// The option dialog a command opens is answered with OK.
void AnswerOptionDialog(Journey& journey) {
  journey.Settle();
  if (journey.ActiveDialog() != nullptr) journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Settle();
}

// Escape twice ends the command, Ctrl+S saves, and the file is read back.
std::unique_ptr<document::COrvaneDoc> EndSaveAndReadBack(Journey& journey) {
  journey.Escape();
  journey.Escape();
  journey.Save();
  return journey.ReadBack();
}

TEST(SaveJourney, DeletedLineLeavesEveryOtherFigure) {
  Journey journey;
  StartOnTheDrawing(journey);
  journey.TypeLine(QStringLiteral("DEL"));
  AnswerOptionDialog(journey);
  journey.Click({14000, LineY(7)});
  const auto back = EndSaveAndReadBack(journey);
  ASSERT_NE(back, nullptr);
  ExpectCounts(*back, kLines - 1, kCircles, kArcs);
  ExpectRoundFiguresKept(*back);
  EXPECT_EQ(LinesAtY(*back, LineY(7)), 0);
  for (int i = 0; i < kLines; ++i)
    if (i != 7) EXPECT_EQ(LinesAtY(*back, LineY(i)), 1) << "line " << i;
}

TEST(SaveJourney, MovedCircleIsAtItsNewPlaceOnly) {
  Journey journey;
  journey.SetSetting("Move", "Offset", 0u);
  journey.SetSetting("Move", "Rotation", 0u);
  StartOnTheDrawing(journey);
  journey.TypeLine(QStringLiteral("MOVE"));
  AnswerOptionDialog(journey);
  // The circle picked on its outline, then the base point and the
  // destination.
  const DrawingPoint c = CircleCentre(2);
  journey.Click({c.x, c.y + kRadius});
  EXPECT_EQ(journey.prompt(), QStringLiteral("移動の基点を指示"));
  const DrawingPoint base = journey.ViewPoint(0.55, 0.9), to = journey.ViewPoint(0.65, 0.8);
  journey.Click(base);
  journey.Click(to);
  const auto back = EndSaveAndReadBack(journey);
  ASSERT_NE(back, nullptr);
  ExpectCounts(*back, kLines, kCircles, kArcs);
  const double tolerance = journey.PixelSize() * 1.5;
  EXPECT_EQ(CirclesAt(*back, c, tolerance), 0) << "the circle is still where it was";
  EXPECT_EQ(CirclesAt(*back, {c.x + to.x - base.x, c.y + to.y - base.y}, tolerance), 1);
  ExpectRoundFiguresKept(*back, 2);
}

TEST(SaveJourney, RotatedLineIsTurnedAndKeptWithTheRest) {
  Journey journey;
  journey.SetSetting("Rotate", "Rotation", 1u);
  journey.SetSetting("Rotate", "RotationAngle", std::string("90"));
  StartOnTheDrawing(journey);
  journey.TypeLine(QStringLiteral("ROTATE"));
  AnswerOptionDialog(journey);
  journey.Click({14000, LineY(3)});
  // About the line's left end: it then stands upright from there.
  journey.Click({3000, LineY(3)});
  const auto back = EndSaveAndReadBack(journey);
  ASSERT_NE(back, nullptr);
  ExpectCounts(*back, kLines, kCircles, kArcs);
  ExpectRoundFiguresKept(*back);
  EXPECT_EQ(LinesAtY(*back, LineY(3)), 0);
  for (int i = 0; i < kLines; ++i)
    if (i != 3) EXPECT_EQ(LinesAtY(*back, LineY(i)), 1) << "line " << i;
  int upright = 0;
  const double tolerance = journey.PixelSize() * 1.5;
  for (const geometry::PrimitiveRecord* r : LivePrimitives(*back, geometry::OBJ_LINE)) {
    const double x1 = geometry::Get(r, line::x1), x2 = geometry::Get(r, line::x2);
    const double y1 = geometry::Get(r, line::y1), y2 = geometry::Get(r, line::y2);
    if (std::abs(x1 - x2) < 1e-6 && std::abs(x1 - 3000) <= tolerance &&
        std::abs(std::abs(y2 - y1) - 22000) < 1e-6)
      ++upright;
  }
  EXPECT_EQ(upright, 1) << "the line does not stand upright from its left end";
}

// The scale-and-paper dialog (typed DSCALE) set to 1:50 on A4 portrait:
// the saved file's header says so, and the drawing read back has that page.
TEST(SaveJourney, PageSetInTheScaleDialogIsTheSavedDrawingsPage) {
  Journey journey;
  StartOnTheDrawing(journey);
  journey.TypeLine(QStringLiteral("DSCALE"));
  journey.Settle();
  QWidget* dialog = journey.ActiveDialog();
  ASSERT_NE(dialog, nullptr) << "no scale dialog";
  EXPECT_EQ(journey.ActiveDialogTitle(), QStringLiteral("縮尺・用紙の設定"));
  const QList<QComboBox*> combos = dialog->findChildren<QComboBox*>();
  ASSERT_GE(combos.size(), 3);
  // The drawing scale's combo takes typed text; the paper list is walked
  // with the arrow keys from A2 (item 3) to A4 (item 5).
  QComboBox* scale = combos[0];
  QComboBox* paper = combos[2];
  ASSERT_NE(scale->lineEdit(), nullptr);
  scale->lineEdit()->setFocus();
  QTest::keyClick(scale->lineEdit(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(scale->lineEdit(), QStringLiteral("50"));
  paper->setFocus();
  while (paper->currentIndex() < 5) QTest::keyClick(paper, Qt::Key_Down);
  EXPECT_EQ(paper->currentText(), QStringLiteral("A4"));
  // A click on the portrait button's round mark.
  for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
    if (radio->text().startsWith(QStringLiteral("縦")))
      QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Save();

  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(journey.DrawingPath(), &bytes));
  ASSERT_GE(bytes.size(), 8192u);
  const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
  EXPECT_DOUBLE_EQ(fileio::LoadF64(h + 376), 0.02);
  EXPECT_EQ(fileio::LoadI32(h + 384), 5);
  EXPECT_EQ(fileio::LoadI32(h + 388), 1);
  EXPECT_DOUBLE_EQ(fileio::LoadF64(h + 392), 210);
  EXPECT_DOUBLE_EQ(fileio::LoadF64(h + 400), 297);
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const document::PageSettings& page = back->page_settings();
  EXPECT_DOUBLE_EQ(page.drawing_scale, 0.02);
  EXPECT_EQ(page.paper_size_index, 5);
  EXPECT_EQ(page.paper_orientation, 1);
  EXPECT_DOUBLE_EQ(page.paper_width, 210);
  EXPECT_DOUBLE_EQ(page.paper_height, 297);
  ExpectCounts(*back, kLines, kCircles, kArcs);
}

}  // namespace

namespace {

// The file menu clicked the moment a command's modeless dialog closes: the
// menus, greyed while the dialog was shown, are back for the click at once,
// not at the frame's next timer turn a quarter second later, and its
// 上書き保存 saves.
TEST(SaveJourney, FileMenuRightAfterAnOptionDialogClosesSaves) {
  Journey journey;
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journey.TypeLine(QStringLiteral("LINE"));
  journey.Click({10000, 10000});
  journey.Click({20000, 10000});
  journey.Escape();
  journey.Escape();
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.running_command().isEmpty(); }));
  const journeys::DrawingPoint from = journey.Landed({10000, 10000}), to = journey.Landed({20000, 10000});
  const std::filesystem::path file = journey.DrawingPath();
  const auto written_before = std::filesystem::last_write_time(file);

  journey.TypeLine(QStringLiteral("CIRCLEC"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialog() != nullptr; })) << "CIRCLEC shows no dialog";
  QMenuBar* menus = journey.frame().menuBar();
  QAction* file_menu = menus->actions().value(0);
  ASSERT_TRUE(file_menu && file_menu->menu());
  ASSERT_TRUE(journey.WaitUntil([&] { return !file_menu->isEnabled(); })) << "the menus stay on under the dialog";
  QAbstractButton* cancel = nullptr;
  for (QAbstractButton* button : journey.ActiveDialog()->findChildren<QAbstractButton*>())
    if (button->isVisible() && journeys::PlainText(button->text()) == QStringLiteral("キャンセル")) cancel = button;
  ASSERT_NE(cancel, nullptr);
  // The click on the button and the one on the menu with nothing of the
  // event loop between them, as a quick hand gives them.
  QTest::mouseClick(cancel, Qt::LeftButton, Qt::NoModifier, cancel->rect().center());
  QTest::mouseClick(menus, Qt::LeftButton, Qt::NoModifier, menus->actionGeometry(file_menu).center());
  QMenu* opened = file_menu->menu();
  ASSERT_TRUE(journey.WaitUntil([&] { return opened->isVisible(); }, 3000))
      << "the file menu did not open right after the dialog closed";
  QAction* save = nullptr;
  for (QAction* item : opened->actions())
    if (journeys::PlainText(item->text()) == QStringLiteral("上書き保存")) save = item;
  ASSERT_NE(save, nullptr);
  QTest::mouseClick(opened, Qt::LeftButton, Qt::NoModifier, opened->actionGeometry(save).center());
  ASSERT_TRUE(journey.WaitUntil([&] { return std::filesystem::last_write_time(file) != written_before; }))
      << "上書き保存 wrote nothing";

  const journeys::IndependentDrawing saved = journeys::ReadIndependently(file);
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_TRUE(saved.HoldsLine({from.x, from.y}, {to.x, to.y})) << saved.Describe();
}

// A compound drawing renamed to ".MPX" opens in the window with its
// figures; a deletion and Ctrl+S write the rest of them into the plain file
// its name asks for, each figure with its own layer and colour.
TEST(SaveJourney, CompoundDrawingRenamedPlainKeepsItsFiguresWhenSaved) {
  Journey journey;
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path compound = journey.WriteDrawing("PLAN.MPZ", [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddLine(3000.25, 4000.5, 25000.75, 4000.5, 0, 0), {3, 5, 0, 2, 4});
    journeys::GiveAttributes(doc, doc.AddLine(3000.25, 20000.125, 25000.5, 26000.75, 0, 0), {7, 9, 0, 3, 2});
    journeys::GiveAttributes(doc, doc.AddArc(40000.5, 20000.25, 3000.125, 12.5, 167.25, 0, 0), {4, 6, 0, 1, 3});
  });
  const std::filesystem::path plain = journey.folder() / "PLAN.MPX";
  std::filesystem::rename(compound, plain);
  journey.Start(plain);
  journey.TypeLine(QStringLiteral("DEL"));
  AnswerOptionDialog(journey);
  journey.Click({14000, 4000.5});
  journey.Escape();
  journey.Escape();
  journey.Save();
  ASSERT_TRUE(journey.WaitUntil([&] { return !fileio::IsCompoundFile(plain); }))
      << "Ctrl+S left the compound file in place";

  const journeys::IndependentDrawing saved = journeys::ReadIndependently(plain);
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_FALSE(saved.HoldsLine({3000.25, 4000.5}, {25000.75, 4000.5})) << saved.Describe();
  ASSERT_EQ(saved.lines.size(), 1u) << saved.Describe();
  const journeys::SavedLine& kept = saved.lines[0];
  EXPECT_EQ(std::vector<double>({kept.x1, kept.y1, kept.x2, kept.y2}),
            std::vector<double>({3000.25, 20000.125, 25000.5, 26000.75}));
  EXPECT_EQ(std::vector<int>({kept.layer, kept.color, kept.ltype, kept.width}), std::vector<int>({7, 9, 3, 2}));
  ASSERT_EQ(saved.arcs.size(), 1u) << saved.Describe();
  const journeys::SavedRound& arc = saved.arcs[0];
  EXPECT_EQ(std::vector<double>({arc.x, arc.y, arc.r, arc.start, arc.end}),
            std::vector<double>({40000.5, 20000.25, 3000.125, 12.5, 167.25}));
  EXPECT_EQ(std::vector<int>({arc.layer, arc.color, arc.ltype, arc.width}), std::vector<int>({4, 6, 1, 3}));
}

}  // namespace

// The timed auto-save runs as the environment settings show it, on by
// default: on a first run no "AutoSave" is stored yet, only the interval
// is. A line drawn through the window is in the auto-saved copy within a
// few seconds, read back by the independent reader, and the prompt line
// says so (before, what the auto-save said reached no prompt line).
TEST(SaveJourney, TheTimedAutoSaveIsOnUntilTheSettingsTurnItOff) {
  Journey journey(std::chrono::seconds(120));
  const std::filesystem::path tmp = journey.folder() / "tmp";
  std::filesystem::create_directories(tmp);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "AutoSaveTime", 1u);
  journey.SetSetting("General", "TmpPath", tmp.string());
  journey.Start(journey.WriteDrawing("PLAN.MPX", FillDrawing));
  const DrawingPoint from{5000.5, 40000.25}, to{20000.75, 42000.5};
  journey.TypeLine(QStringLiteral("LINE"));
  journey.Click(from);
  journey.Click(to);
  journey.Escape();
  journey.Escape();
  const std::filesystem::path copy = tmp / "~PLAN.MPZ";
  ASSERT_TRUE(journey.WaitUntil([&copy] { return std::filesystem::exists(copy); }, 30000))
      << "no auto-saved copy came; prompt " << journey.prompt().toStdString() << " command "
      << journey.running_command().toStdString();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(copy);
  ASSERT_TRUE(saved.read) << saved.error;
  const DrawingPoint p = journey.Landed(from), q = journey.Landed(to);
  EXPECT_TRUE(saved.HoldsLine({p.x, p.y}, {q.x, q.y})) << "the drawn line is not in the copy";
  EXPECT_TRUE(saved.HoldsLine({3000, LineY(0)}, {25000, LineY(0)})) << "the drawing's own line is not in the copy";
  // The prompt line tells the user the work is kept.
  EXPECT_TRUE(journey.WaitUntil([&] { return journey.prompt() == QStringLiteral("自動保存しました"); }))
      << journey.prompt().toStdString();
}

// With "AutoBackUp" on, each Ctrl+S first keeps the file it writes over as
// "Backup~" + its name beside it: after the first save the backup is the
// drawing as opened, after the second it is the first save's. Read back by
// the independent reader.
TEST(SaveJourney, EachSaveKeepsTheFileItWritesOverAsTheBackup) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "AutoBackUp", 1u);
  const std::filesystem::path path = journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(3000.5, 3000.5, 9000.5, 3000.5, 0, 0);
  });
  journey.Start(path);
  const std::filesystem::path backup = journey.folder() / "Backup~PLAN.MPX";
  EXPECT_FALSE(std::filesystem::exists(backup));
  const auto draw_and_save = [&](double y) {
    journey.TypeLine(QStringLiteral("LINE"));
    journey.Click({5000.5, y});
    journey.Click({15000.5, y});
    journey.Escape();
    journey.Escape();
    journey.Save();
  };
  draw_and_save(20000.5);
  {
    const journeys::IndependentDrawing kept = journeys::ReadIndependently(backup);
    ASSERT_TRUE(kept.read) << kept.error;
    EXPECT_EQ(kept.lines.size(), 1u) << kept.Describe();
    EXPECT_TRUE(kept.HoldsLine({3000.5, 3000.5}, {9000.5, 3000.5})) << kept.Describe();
  }
  const journeys::IndependentDrawing first_save = journeys::ReadIndependently(path);
  ASSERT_TRUE(first_save.read) << first_save.error;
  draw_and_save(30000.5);
  const journeys::IndependentDrawing kept = journeys::ReadIndependently(backup), saved = journeys::ReadIndependently(path);
  ASSERT_TRUE(kept.read && saved.read) << kept.error << saved.error;
  EXPECT_EQ(kept.lines.size(), 2u) << kept.Describe();
  EXPECT_TRUE(kept.AddedSince(first_save).Describe().empty() && first_save.AddedSince(kept).Describe().empty())
      << "the backup is not the first save:\n" << kept.Describe();
  EXPECT_EQ(saved.lines.size(), 3u) << saved.Describe();
}

// A backup that cannot be made (a folder of the backup's name stands beside
// the drawing) does not stop Ctrl+S, and the user is told which backup is
// missing: before, the save said nothing and the user took the old drawing
// for kept. The drawing holds an arc and a Japanese text on layers and
// colours of their own; the file, read back independently, holds the typed
// line with the current layer and colour and the rest as it was.
TEST(SaveJourney, ABackupThatCannotBeMadeIsToldAndTheDrawingIsStillSaved) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "AutoBackUp", 1u);
  constexpr int kLayer = 6, kColor = 3;
  const std::filesystem::path path = journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddArc(30000.5, 20000.25, 2500.75, 15, 200, 0, 0), {4, 5, 2, 2, 1});
    journeys::GiveAttributes(doc, doc.AddText("\x8e\xba\x95\x94\x89\xae", 12000.25, 26000.5, 0), {9, 2, 0, 1, 1});
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = kLayer;
    a.color = kColor;
  });
  const std::filesystem::path before = journey.folder() / "BEFORE.MPX";
  std::filesystem::copy_file(path, before);
  const std::filesystem::path backup = journey.folder() / "Backup~PLAN.MPX";
  std::filesystem::create_directory(backup);
  journey.Start(path);
  journey.TypeLine(QStringLiteral("LINE"));
  journeys::RunSteps(journey, {journeys::Typed("*5000.5,9000.25"), journeys::Typed("*15000.75,9500.5"),
                               journeys::Right(), journeys::Esc()});
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  QString told;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) told = box->text();
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journey.Save();
  ASSERT_TRUE(journey.answers_used()) << "the save said nothing of the backup it could not make";
  EXPECT_TRUE(told.contains(QStringLiteral("バックアップファイルが作成できませんでした。"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QString::fromStdString(backup.string()))) << told.toStdString();
  EXPECT_TRUE(std::filesystem::is_directory(backup));

  const journeys::DrawingDiff diff = journeys::IndependentDiff(before, path, {"creundo", "delundo"});
  ASSERT_TRUE(diff.read) << diff.error;
  journeys::ExpectChanged(diff, {}, 1);
  journeys::ExpectAdded(diff, "OBJ_LINE",
                        {{{"x1", 5000.5}, {"y1", 9000.25}, {"x2", 15000.75}, {"y2", 9500.5},
                          {"layer", kLayer}, {"color", kColor}}});
}

// An auto-save whose copy cannot be written (a folder stands where the copy
// goes) tells the user so, as its writer does, and the prompt line
// does not say the work was kept: before, it said "自動保存しました" over a
// copy that was never written. Once the way is clear the next auto-save
// writes it; the copy, read back independently, holds the typed line on the
// current layer and colour and the drawing's arc and Japanese text as they
// were.
TEST(SaveJourney, AnAutoSaveThatCannotBeWrittenIsToldAndTheNextOneKeepsTheWork) {
  Journey journey(std::chrono::seconds(120));
  const std::filesystem::path tmp = journey.folder() / "tmp";
  const std::filesystem::path copy = tmp / "~PLAN.MPZ";
  std::filesystem::create_directories(copy);
  constexpr int kLayer = 6, kColor = 3;
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "AutoSaveTime", 1u);
  journey.SetSetting("General", "TmpPath", tmp.string());
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddArc(30000.5, 20000.25, 2500.75, 15, 200, 0, 0), {4, 5, 2, 2, 1});
    journeys::GiveAttributes(doc, doc.AddText("\x8e\xba\x95\x94\x89\xae", 12000.25, 26000.5, 0), {9, 2, 0, 1, 1});
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = kLayer;
    a.color = kColor;
  }));
  // Each pass of the timer that cannot write the copy tells it, and the
  // next may come as soon as one is answered: every one is answered, and
  // the prompt line is read once one has been, between two passes.
  QString told;
  constexpr int kAnswers = 6;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) told = box->text();
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  for (int i = 1; i < kAnswers; ++i) journey.AnswerNextDialogWith(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("LINE"));
  journeys::RunSteps(journey, {journeys::Typed("*5000.5,9000.25"), journeys::Typed("*15000.75,9500.5"),
                               journeys::Right(), journeys::Esc()});
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.answers_left() < kAnswers; }, 30000))
      << "the auto-save said nothing of the copy it could not write";
  EXPECT_TRUE(told.contains(QStringLiteral("このﾌｧｲﾙは書き込み出来ません。"))) << told.toStdString();
  EXPECT_NE(journey.prompt(), QStringLiteral("自動保存中です。しばらくお待ち下さい。"));
  EXPECT_NE(journey.prompt(), QStringLiteral("自動保存しました")) << "a copy that was not written is said kept";
  // The way cleared, the next pass writes the copy and asks nothing.
  std::filesystem::remove_all(copy);
  journey.DropAnswers();

  ASSERT_TRUE(journey.WaitUntil([&] { return std::filesystem::is_regular_file(copy); }, 30000))
      << "the next auto-save did not write the copy";
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(copy);
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_TRUE(saved.HoldsLine({5000.5, 9000.25}, {15000.75, 9500.5})) << saved.Describe();
  for (const journeys::SavedLine& line : saved.lines)
    EXPECT_EQ(std::vector<int>({line.layer, line.color}), std::vector<int>({kLayer, kColor}));
  ASSERT_EQ(saved.arcs.size(), 1u) << saved.Describe();
  EXPECT_TRUE(saved.HoldsArc({30000.5, 20000.25}, 2500.75, 15, 200)) << saved.Describe();
  EXPECT_EQ(std::vector<int>({saved.arcs[0].layer, saved.arcs[0].color}), std::vector<int>({4, 5}));
  ASSERT_EQ(saved.texts.size(), 1u) << saved.Describe();
  EXPECT_EQ(saved.texts[0].string, "室部屋") << saved.Describe();
  EXPECT_EQ(std::vector<int>({saved.texts[0].layer, saved.texts[0].color}), std::vector<int>({9, 2}));
}
