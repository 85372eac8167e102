// Commands under way while several drawings are open, each in its own
// window: what is done in one drawing's window stays in that drawing.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/qt/main_window.h"
#include "commands/text/text_edit_dialogs.h"
#include "view/qt/drawing_view.h"
#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"
#include "ui/color_table.h"

namespace {

using journeys::At;
using journeys::DrawingPoint;
using journeys::Esc;
using journeys::Journey;
using journeys::Right;
using journeys::Typed;

std::filesystem::path DrawingWithLine(Journey& journey, const std::string& name, double y) {
  return journey.WriteDrawing(name, [y](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord line = journeys::LineRecord(doc, 3000.25, y, 30000.5, y);
    line.set_attr(static_cast<std::uint16_t>((line.attr() & ~geometry::kLayerMask) | 7));
    line.set_color(3);
    line.set_ltype(2);
    line.set_width(4);
    doc.AddPrimitive(1, &line);
  });
}

std::filesystem::path Keep(const std::filesystem::path& file) {
  std::filesystem::path kept = file;
  kept.replace_filename("BEFORE_" + file.filename().string());
  std::filesystem::copy_file(file, kept, std::filesystem::copy_options::overwrite_existing);
  return kept;
}

void ToWindow(Journey& journey, const QString& item) {
  journey.Menu({QStringLiteral("ウィンドウ"), item});
  journey.Settle();
}

// Ctrl+S in PLAN.MPX's window, in front, then in OTHER.MPX's.
void SavePlanThenOther(Journey& journey) {
  journey.Save();
  ToWindow(journey, QStringLiteral("2 OTHER.MPX"));
  journey.Save();
}

// The independent reader finds the same figures in both files, in any
// order of their records.
void ExpectSameFigures(const std::filesystem::path& before, const std::filesystem::path& after) {
  const journeys::IndependentDrawing was = journeys::ReadIndependently(before);
  const journeys::IndependentDrawing is = journeys::ReadIndependently(after);
  ASSERT_TRUE(was.read) << was.error;
  ASSERT_TRUE(is.read) << is.error;
  auto none = [](const journeys::IndependentDrawing& d) {
    return d.points.empty() && d.lines.empty() && d.circles.empty() && d.arcs.empty() && d.ellipses.empty() &&
           d.texts.empty() && d.polylines.empty() && d.faces.empty() && d.lines3d.empty();
  };
  const journeys::IndependentDrawing gained = is.AddedSince(was), lost = was.AddedSince(is);
  EXPECT_TRUE(none(gained)) << after.filename() << " gained:\n" << gained.Describe();
  EXPECT_TRUE(none(lost)) << after.filename() << " lost:\n" << lost.Describe();
}

// The independent reader finds no difference between the two files, in
// their figures nor in the drawing's scale, paper, origin and print range.
void ExpectUnchanged(const std::filesystem::path& before, const std::filesystem::path& after) {
  const journeys::DrawingDiff diff = journeys::IndependentDiff(before, after);
  ASSERT_TRUE(diff.read) << diff.error;
  EXPECT_TRUE(diff.same()) << after.filename() << " changed:\n" << diff.Describe();
  const journeys::IndependentDrawing was = journeys::ReadIndependently(before);
  const journeys::IndependentDrawing is = journeys::ReadIndependently(after);
  ASSERT_TRUE(was.read && is.read) << was.error << is.error;
  EXPECT_EQ(is.scale, was.scale) << after.filename();
  EXPECT_EQ(is.paper_size, was.paper_size) << after.filename();
  EXPECT_EQ(is.paper_left_top, was.paper_left_top) << after.filename() << "'s paper moved";
  EXPECT_EQ(is.origin, was.origin) << after.filename();
  EXPECT_EQ(is.print_range, was.print_range) << after.filename() << "'s print range changed";
}

// Ctrl+Tab in PLAN.MPX's window: OTHER.MPX's comes in front.
bool CtrlTabToOther(Journey& journey) {
  journey.Key(Qt::Key_Tab, Qt::ControlModifier);
  return journey.WaitUntil([&journey] { return journey.frame().windowTitle() == QStringLiteral("ORVANE - OTHER.MPX"); });
}

// The right button steps back to the selection, then to the option
// dialog, whose キャンセル ends the command.
void EndThroughTheOptionDialog(Journey& journey) {
  for (int i = 0; i < 4 && !journey.running_command().isEmpty(); ++i) {
    journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
    journey.RightClick(journey.ViewPoint(0.9, 0.1));
    journey.Settle();
    journey.DropAnswers();
  }
}

// The command ended through its option dialog, both drawings saved from
// PLAN.MPX's window on, OTHER.MPX's file as it was written.
void EndAndSaveBoth(Journey& journey, const std::filesystem::path& other_before, const std::filesystem::path& other) {
  EndThroughTheOptionDialog(journey);
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  SavePlanThenOther(journey);
  ExpectUnchanged(other_before, other);
}

// Ctrl+Z in OTHER.MPX's window, in front after the saves, takes back
// nothing the command did; in PLAN.MPX's it takes back the command's
// step, which restores the figures (an edited figure comes back as a
// record of its own).
void UndoneInPlanAlone(Journey& journey, const std::filesystem::path& plan_before, const std::filesystem::path& plan,
                       const std::filesystem::path& other_before, const std::filesystem::path& other) {
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Settle();
  journey.Save();
  ExpectUnchanged(other_before, other);
  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Settle();
  journey.Save();
  ExpectSameFigures(plan_before, plan);
}

// A polyline under way in one drawing, Ctrl+Z pressed in the other
// drawing's window: the undo is the other drawing's own (its last line
// goes), and the polyline keeps every vertex it was given.
TEST(MdiCommandJourney, UndoInAnotherDrawingLeavesTheOpenPolylineAlone) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  const auto plan = DrawingWithLine(journey, "PLAN.MPX", 30000);
  const auto other = DrawingWithLine(journey, "OTHER.MPX", 20000);
  const auto plan_before = Keep(plan), other_before = Keep(other);
  journey.Start(std::vector<std::filesystem::path>{plan, other});

  // OTHER.MPX, in front: a line, its one undo step.
  journeys::RunSteps(journey, {Typed("LINE"), At(4000.5, 8000.25), At(9000.5, 8000.25), Right()});
  journey.Escape();

  // PLAN.MPX: a polyline of two segments, left open.
  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  const DrawingPoint corners[] = {{5000.5, 10000.25}, {15000.75, 10000.25}, {15000.75, 14000.5}};
  journeys::RunSteps(journey, {Typed("PLINE"), At(corners[0].x, corners[0].y), At(corners[1].x, corners[1].y),
                               At(corners[2].x, corners[2].y)});
  const QString next_vertex = journey.prompt();

  ToWindow(journey, QStringLiteral("2 OTHER.MPX"));
  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Settle();

  // Back in PLAN.MPX the polyline ends through its menu.
  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  EXPECT_EQ(journey.prompt(), next_vertex) << "the polyline no longer waits for its next vertex";
  journey.AnswerNextMenuWith(QStringLiteral("作図終了"));
  journey.RightClick(journey.ViewPoint(0.7, 0.7));
  ASSERT_TRUE(journey.answers_used()) << "the right button opened no menu";
  journey.Escape();
  SavePlanThenOther(journey);

  // PLAN.MPX gained the polyline through the three corners clicked, and
  // kept its line as it was.
  const journeys::DrawingDiff plan_diff = journeys::IndependentDiff(plan_before, plan);
  ASSERT_TRUE(plan_diff.read) << plan_diff.error;
  EXPECT_TRUE(plan_diff.FigureChanges().empty() && plan_diff.OnlyBefore().empty()) << plan_diff.Describe();
  ASSERT_EQ(plan_diff.OnlyAfter().size(), 1u) << plan_diff.Describe();
  EXPECT_EQ(plan_diff.OnlyAfter().front()->figure, "OBJ_POLYLINE") << plan_diff.Describe();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(plan);
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.polylines.size(), 1u);
  const journeys::SavedPolyline& polyline = saved.polylines.front();
  ASSERT_EQ(polyline.corners.size(), 3u) << "the polyline lost a vertex:\n" << plan_diff.Describe();
  for (int i = 0; i < 3; ++i) {
    const DrawingPoint at = journey.Landed(corners[i]);
    EXPECT_NEAR(polyline.corners[i][0], at.x, 1e-6) << "corner " << i;
    EXPECT_NEAR(polyline.corners[i][1], at.y, 1e-6) << "corner " << i;
  }
  EXPECT_FALSE(polyline.closed);

  // OTHER.MPX as it was opened: Ctrl+Z there took back its line, the one
  // it had kept.
  ExpectUnchanged(other_before, other);
}

// A polyline under way when the windows are tiled: the repaint of the
// resized view shows the open figure again (not the other drawing's
// view), and the figure ends as clicked.
TEST(MdiCommandJourney, OpenPolylineIsShownAgainAfterTheWindowsAreTiled) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  const auto plan = DrawingWithLine(journey, "PLAN.MPX", 30000);
  const auto other = DrawingWithLine(journey, "OTHER.MPX", 20000);
  const auto other_before = Keep(other);
  journey.Start(std::vector<std::filesystem::path>{plan, other});
  const DrawingPoint corners[] = {journey.ViewPoint(0.2, 0.4), journey.ViewPoint(0.4, 0.4),
                                  journey.ViewPoint(0.4, 0.6)};
  journey.TypeLine(QStringLiteral("PLINE"));
  for (const DrawingPoint& at : corners) journey.Click(at);
  const DrawingPoint first_middle{(corners[0].x + corners[1].x) / 2, (corners[0].y + corners[1].y) / 2};
  const DrawingPoint second_middle{(corners[1].x + corners[2].x) / 2, (corners[1].y + corners[2].y) / 2};
  ASSERT_TRUE(journey.ShowsFigureAt(first_middle, 3)) << "the open polyline is not shown";

  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("左右に並べて表示")});
  ASSERT_TRUE(journey.WaitUntil([&journey] {
    return journey.view() && journey.view()->width() < journey.frame().mdi_area()->viewport()->width() * 3 / 4;
  })) << "the windows were not tiled";
  journey.Settle();
  EXPECT_TRUE(journey.ShowsFigureAt(first_middle, 3)) << "the open polyline's first segment went with the repaint";
  EXPECT_TRUE(journey.ShowsFigureAt(second_middle, 3)) << "the open polyline's second segment went with the repaint";

  journey.AnswerNextMenuWith(QStringLiteral("作図終了"));
  journey.RightClick(journey.ViewPoint(0.7, 0.8));
  ASSERT_TRUE(journey.answers_used()) << "the right button opened no menu";
  journey.Escape();
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(other);
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.polylines.size(), 1u);
  ASSERT_EQ(saved.polylines.front().corners.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const DrawingPoint at = journey.Landed(corners[i]);
    EXPECT_NEAR(saved.polylines.front().corners[i][0], at.x, 1e-6) << "corner " << i;
    EXPECT_NEAR(saved.polylines.front().corners[i][1], at.y, 1e-6) << "corner " << i;
  }
  const journeys::DrawingDiff diff = journeys::IndependentDiff(other_before, other);
  ASSERT_TRUE(diff.read) << diff.error;
  EXPECT_TRUE(diff.FigureChanges().empty() && diff.OnlyBefore().empty()) << diff.Describe();
}

// Two collinear lines on layer 7 in colour 3, line type 2 and width 4.
std::filesystem::path DrawingWithTwoLines(Journey& journey, const std::string& name, double y) {
  return journey.WriteDrawing(name, [y](document::COrvaneDoc& doc) {
    for (const auto& [x1, x2] : {std::pair{3000.25, 12000.5}, std::pair{15000.75, 25000.5}}) {
      geometry::PrimitiveRecord line = journeys::LineRecord(doc, x1, y, x2, y);
      line.set_attr(static_cast<std::uint16_t>((line.attr() & ~geometry::kLayerMask) | 7));
      line.set_color(3);
      line.set_ltype(2);
      line.set_width(4);
      doc.AddPrimitive(1, &line);
    }
  });
}

// UNIFY's first line picked in one drawing; in the other drawing's window a
// text typed and a click on a line there: that drawing's lines stay as
// they are, and back in the first drawing the second pick joins its two
// lines into one that keeps their attributes.
TEST(MdiCommandJourney, UnifyKeepsItsPicksInTheDrawingOfTheFirstPick) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  const auto plan = DrawingWithTwoLines(journey, "PLAN.MPX", 30000.5);
  const auto other = DrawingWithTwoLines(journey, "OTHER.MPX", 20000.25);
  const auto plan_before = Keep(plan), other_before = Keep(other);
  journey.Start(std::vector<std::filesystem::path>{plan, other});
  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  journeys::RunSteps(journey, {Typed("UNIFY"), At(8000, 30000.5)});
  const QString second_pick = journey.prompt();

  ASSERT_TRUE(CtrlTabToOther(journey)) << journey.frame().windowTitle().toStdString();
  journey.TypeLine(QStringLiteral("1,1"));
  journey.Click({20000, 20000.25});

  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  EXPECT_EQ(journey.prompt(), second_pick) << "UNIFY no longer waits for its second line";
  journey.Click({20000, 30000.5});
  journey.Escape();
  SavePlanThenOther(journey);
  ExpectUnchanged(other_before, other);

  const journeys::IndependentDrawing saved = journeys::ReadIndependently(plan);
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.lines.size(), 1u) << journeys::IndependentDiff(plan_before, plan).Describe();
  const journeys::SavedLine& line = saved.lines.front();
  EXPECT_DOUBLE_EQ(std::min(line.x1, line.x2), 3000.25);
  EXPECT_DOUBLE_EQ(std::max(line.x1, line.x2), 25000.5);
  EXPECT_DOUBLE_EQ(line.y1, 30000.5);
  EXPECT_DOUBLE_EQ(line.y2, 30000.5);
  EXPECT_EQ(line.layer, 7);
  EXPECT_EQ(line.color, 3);
  EXPECT_EQ(line.ltype, 2);
  EXPECT_EQ(line.width, 4);
}

// CHAMFER and JOIN with the first line picked in PLAN.MPX; in OTHER.MPX's
// window a text typed and a click on a line there, whose drawing holds
// other figures at the picked line's index: OTHER.MPX stays as it was, and
// back in PLAN.MPX the second pick edits PLAN.MPX's corner.
void PairCommandKeepsItsFirstPickInItsDrawing(const char* keyword) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  const auto plan = journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(30000, 10000.5, 40000, 10000.5, 0, 0);
    doc.AddLine(30000, 10000.5, 30000, 18000, 0, 0);
  });
  const auto other = journey.WriteDrawing("OTHER.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(5000, 3000, 15000, 3000, 0, 0);
    doc.AddLine(30000, 10000.5, 40000, 10000.5, 0, 0);
    doc.AddLine(30000, 10000.5, 30000, 18000, 0, 0);
  });
  const auto plan_before = Keep(plan), other_before = Keep(other);
  journey.Start(std::vector<std::filesystem::path>{plan, other});
  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  journeys::RunSteps(journey, {journeys::Answer("OK"), Typed(keyword), At(35000, 10000.5)});
  const QString second_pick = journey.prompt();

  ASSERT_TRUE(CtrlTabToOther(journey)) << journey.frame().windowTitle().toStdString();
  journey.TypeLine(QStringLiteral("1,1"));
  journey.Click({30000, 14000});

  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  EXPECT_EQ(journey.prompt(), second_pick) << "the command no longer waits for its second line";
  // The right button at the next first pick brings the option dialog;
  // its Cancel ends the command.
  journeys::RunSteps(journey, {At(30000, 14000), journeys::Answer("キャンセル"), Right()});
  ASSERT_TRUE(journey.answers_used()) << "the right button brought no option dialog";
  SavePlanThenOther(journey);
  ExpectUnchanged(other_before, other);
  const journeys::DrawingDiff plan_diff = journeys::IndependentDiff(plan_before, plan);
  ASSERT_TRUE(plan_diff.read) << plan_diff.error;
  EXPECT_FALSE(plan_diff.same()) << "the second pick in PLAN.MPX edited nothing";
  for (const journeys::FigureChange& change : plan_diff.FigureChanges())
    EXPECT_EQ(change.figure, "OBJ_LINE") << plan_diff.Describe();
}

TEST(MdiCommandJourney, ChamferKeepsItsFirstPickInItsDrawing) { PairCommandKeepsItsFirstPickInItsDrawing("CHAMFER"); }

TEST(MdiCommandJourney, JoinKeepsItsFirstPickInItsDrawing) { PairCommandKeepsItsFirstPickInItsDrawing("JOIN"); }

// The background of a view as it is drawn now.
QRgb BackgroundOf(QWidget* view) { return journeys::BackgroundColourOf(view->grab().toImage()); }

// The background is the program's, not a drawing's: changed in COLORSET's
// dialog of one drawing (its swatch clicked, the colour typed into the
// colour dialog), the other drawing's window shows it too without a
// REDRAW; that drawing stays unmodified, its file as it was.
TEST(MdiCommandJourney, ABackgroundChangedInOneDrawingShowsInEveryWindow) {
  Journey journey(std::chrono::seconds(90));
  const auto plan = DrawingWithLine(journey, "PLAN.MPX", 30000);
  const auto other = DrawingWithLine(journey, "OTHER.MPX", 20000);
  const auto plan_before = Keep(plan), other_before = Keep(other);
  journey.Start(std::vector<std::filesystem::path>{plan, other});
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("左右に並べて表示")});
  ASSERT_TRUE(journey.WaitUntil([&journey] {
    return journey.view() && journey.view()->width() < journey.frame().mdi_area()->viewport()->width() * 3 / 4;
  })) << "the windows were not tiled";
  journey.Settle();
  // The dialog's drawing is the one in front; the other one only shows.
  const bool plan_in_front = journey.DrawingPath() == plan;
  QWidget* other_view = nullptr;
  for (view::DrawingView* v : journey.frame().findChildren<view::DrawingView*>())
    if (v != journey.view() && v->isVisible()) other_view = v;
  ASSERT_NE(other_view, nullptr) << "the other drawing's window is not shown";
  const QColor wanted(0x20, 0x40, 0x60);
  ASSERT_NE(BackgroundOf(other_view), wanted.rgb());

  journey.Menu({QStringLiteral("属性"), QStringLiteral("カラー")});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("カラーの設定"), 3000));
  QWidget* swatches = journeys::DialogControl(journey, ui::kColorTableSpecial);
  ASSERT_NE(swatches, nullptr);
  journey.AnswerNextDialog([&wanted](QWidget* dialog) {
    QLineEdit* html = nullptr;
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
      if (edit->text().startsWith(QLatin1Char('#'))) html = edit;
    ASSERT_NE(html, nullptr) << "the colour dialog has no field of the colour's code";
    QTest::mouseClick(html, Qt::LeftButton);
    QTest::keyClick(html, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(html, wanted.name());
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QAbstractButton* ok = buttons->button(QDialogButtonBox::Ok);
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
  });
  // The first of the three swatches (背景色, 選択色, 用紙枠) is the background.
  QTest::mouseClick(swatches, Qt::LeftButton, Qt::NoModifier, QPoint(swatches->width() / 9, swatches->height() / 2));
  ASSERT_TRUE(journey.answers_used()) << "the colour dialog did not show";
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::DialogsClosed(journey, 3000));
  ASSERT_TRUE(journey.WaitUntil([&] { return BackgroundOf(journey.view()) == wanted.rgb(); }))
      << "the drawing of the dialog does not show the new background";
  EXPECT_TRUE(journey.WaitUntil([&] { return BackgroundOf(other_view) == wanted.rgb(); }, 3000))
      << "the other drawing's window keeps the old background: " << QColor(BackgroundOf(other_view)).name().toStdString();

  // Only the drawing of the dialog took a change: the other one saves as
  // it was read.
  ToWindow(journey, plan_in_front ? QStringLiteral("2 OTHER.MPX") : QStringLiteral("1 PLAN.MPX"));
  journey.Save();
  if (plan_in_front) ExpectUnchanged(other_before, other);
  else ExpectUnchanged(plan_before, plan);
}

// The same kinds at the same records in both drawings, of other sizes and
// attributes: a polyline, two parallel lines, a circle and two texts of
// other strings, in PLAN.MPX on layer 7 in colour 3, line type 2 and width
// 4, in OTHER.MPX on layer 5 in colour 6, line type 3 and width 2.
std::filesystem::path DrawingWithHeldFigures(Journey& journey, const std::string& name, bool plan,
                                             double entry_ratio = 0) {
  return journey.WriteDrawing(name, [plan, entry_ratio](document::COrvaneDoc& doc) {
    if (entry_ratio > 0) doc.page_settings().annotation_ratio = entry_ratio;
    document::CurrentAttributes& look = doc.current_attributes();
    look.layer = plan ? 7 : 5;
    look.color = plan ? 3 : 6;
    look.ltype = plan ? 2 : 3;
    look.width = plan ? 4 : 2;
    if (plan)
      journeys::AddPolyline(doc, {{5000, 5000}, {15000, 5000}, {15000, 10000}});
    else
      journeys::AddPolyline(doc, {{5000, 5000}, {15000, 5000}, {15000, 12000.5}});
    doc.AddLine(plan ? 25000 : 24000.5, 3000, plan ? 35000 : 36000.25, 3000, 0, 0);
    doc.AddLine(plan ? 25000 : 24000.5, 9000, plan ? 35000 : 36000.25, 9000, 0, 0);
    doc.AddCircle(45000, 5000, plan ? 2000 : 2500, 0, 0);
    doc.AddText(plan ? "AB" : "EF", 30000, 15000.5, 0);
    doc.AddText(plan ? "CD" : "GH", 40000, 15000.5, 0);
    look = document::CurrentAttributes();
  });
}

// A command that holds its first pick: the pick in PLAN.MPX, then in
// OTHER.MPX's window a point typed and a click on its figure at the same
// record; back in PLAN.MPX the command finishes there.
struct HeldPickRow {
  const char* name;
  std::vector<journeys::Step> first_pick;
  DrawingPoint other_click;
  std::vector<journeys::Step> finish;
  std::function<void(const journeys::IndependentDrawing& plan)> saved;
  // The program's 3D commands on (their menu items are greyed without).
  bool with_3d = false;
  // Settings of the command's own section, given before the start.
  std::vector<std::pair<const char*, std::uint32_t>> section_settings = {};
  const char* section = "";
  // For a command on the drawing's own settings: what PLAN.MPX keeps
  // against PLAN.MPX as it was read.
  std::function<void(const journeys::IndependentDrawing& before, const journeys::IndependentDrawing& plan)> settings =
      {};
};

void ExpectPlanLook(const journeys::SavedAttributes& figure) {
  EXPECT_EQ(figure.layer, 7);
  EXPECT_EQ(figure.color, 3);
  EXPECT_EQ(figure.ltype, 2);
  EXPECT_EQ(figure.width, 4);
}

void ExpectCorners(const journeys::SavedPolyline& polyline, const std::vector<DrawingPoint>& corners) {
  ASSERT_EQ(polyline.corners.size(), corners.size());
  for (std::size_t i = 0; i < corners.size(); ++i) {
    EXPECT_NEAR(polyline.corners[i][0], corners[i].x, 1e-6) << "corner " << i;
    EXPECT_NEAR(polyline.corners[i][1], corners[i].y, 1e-6) << "corner " << i;
  }
}

// PLAN.MPX's figures as they were written, for a command that changes none.
void ExpectPlanFiguresKept(const journeys::IndependentDrawing& plan) {
  ASSERT_EQ(plan.polylines.size(), 1u);
  ExpectCorners(plan.polylines[0], {{5000, 5000}, {15000, 5000}, {15000, 10000}});
  ExpectPlanLook(plan.polylines[0]);
  EXPECT_TRUE(plan.HoldsLine({25000, 3000}, {35000, 3000}));
  EXPECT_TRUE(plan.HoldsCircle({45000, 5000}, 2000));
}

// PLAN.MPX's circle and one copy of it 1 m higher, in its attributes.
void ExpectCircleCopiedUp(const journeys::IndependentDrawing& plan) {
  ASSERT_EQ(plan.circles.size(), 2u) << "the click in OTHER.MPX copied PLAN.MPX's figure at its index";
  const journeys::SavedRound& copy = plan.circles[1];
  EXPECT_DOUBLE_EQ(copy.x, 45000);
  EXPECT_DOUBLE_EQ(copy.y, 6000);
  EXPECT_DOUBLE_EQ(copy.r, 2000);
  ExpectPlanLook(copy);
  EXPECT_EQ(plan.lines.size(), 2u);
}

// PLAN.MPX holds faces, each point of them between `low` and `high` along
// the axis (0 x, 1 y).
void ExpectFacesWithin(const journeys::IndependentDrawing& plan, int axis, double low, double high) {
  ASSERT_FALSE(plan.faces.empty()) << plan.Describe();
  for (const journeys::SavedFace& face : plan.faces)
    for (const std::array<double, 3>& p : face.points) {
      EXPECT_GE(p[axis], low - 1e-6) << "axis " << axis;
      EXPECT_LE(p[axis], high + 1e-6) << "axis " << axis;
    }
}

const std::vector<HeldPickRow> kHeldPickRows = {
    // The corner, then its base point and destination: the corner moves
    // as far as from the one to the other.
    {"PMOVE", {Typed("PMOVE"), At(14000, 5000)}, {15000, 5000}, {At(15000, 5000), At(18000.5, 7000.25), Esc()},
     [](const journeys::IndependentDrawing& plan) {
       ASSERT_EQ(plan.polylines.size(), 1u);
       const DrawingPoint base = journeys::Landed(15000, 5000), to = journeys::Landed(18000.5, 7000.25);
       ExpectCorners(plan.polylines[0], {{5000, 5000}, {15000 + to.x - base.x, 5000 + to.y - base.y}, {15000, 10000}});
       ExpectPlanLook(plan.polylines[0]);
     }},
    // A corner inserted in the first segment, moved to its place.
    {"PINSERT", {Typed("PINSERT"), At(8000, 5000)}, {10000, 5000}, {At(10000, 5000), At(10000, 8000.5), Right()},
     [](const journeys::IndependentDrawing& plan) {
       ASSERT_EQ(plan.polylines.size(), 1u);
       ExpectCorners(plan.polylines[0], {{5000, 5000}, journeys::Landed(10000, 8000.5), {15000, 5000}, {15000, 10000}});
       ExpectPlanLook(plan.polylines[0]);
     }},
    // The last segment moved 2 m to the right.
    {"PMOVEL", {Typed("PMOVEL"), At(15000, 7500)}, {15000, 7500}, {At(15000, 7500), At(17000, 7500), Right()},
     [](const journeys::IndependentDrawing& plan) {
       ASSERT_EQ(plan.polylines.size(), 1u);
       const double x = 15000 + journeys::Landed(17000, 7500).x - journeys::Landed(15000, 7500).x;
       ExpectCorners(plan.polylines[0], {{5000, 5000}, {x, 5000}, {x, 10000}});
       ExpectPlanLook(plan.polylines[0]);
     }},
    // The first segment lengthened at its start to the point beyond it.
    {"PEXTEND", {Typed("PEXTEND"), At(8000, 5000)}, {5500, 5000}, {At(5500, 5000), At(2000, 5000), Right()},
     [](const journeys::IndependentDrawing& plan) {
       ASSERT_EQ(plan.polylines.size(), 1u);
       ExpectCorners(plan.polylines[0], {{journeys::Landed(2000, 5000).x, 5000}, {15000, 5000}, {15000, 10000}});
       ExpectPlanLook(plan.polylines[0]);
     }},
    // Divided at the corner nearest the click.
    {"PDIVIDE", {Typed("PDIVIDE"), At(7000, 5000)}, {14800, 5000}, {At(14800, 5000), Right()},
     [](const journeys::IndependentDrawing& plan) {
       ASSERT_EQ(plan.polylines.size(), 2u);
       ExpectCorners(plan.polylines[0], {{5000, 5000}, {15000, 5000}});
       ExpectCorners(plan.polylines[1], {{15000, 5000}, {15000, 10000}});
       for (const journeys::SavedPolyline& part : plan.polylines) ExpectPlanLook(part);
     }},
    // The lower line bent through the clicked point, its ends kept.
    {"C2ARC", {journeys::Answer("OK"), Typed("C2ARC"), At(30000, 3000)}, {30000, 5000},
     {At(30000, 5000), journeys::Answer("キャンセル"), Right()},
     [](const journeys::IndependentDrawing& plan) {
       ASSERT_EQ(plan.arcs.size(), 1u);
       const journeys::SavedRound& arc = plan.arcs[0];
       EXPECT_NEAR(std::hypot(25000 - arc.x, 3000 - arc.y), arc.r, 1e-6);
       EXPECT_NEAR(std::hypot(35000 - arc.x, 3000 - arc.y), arc.r, 1e-6);
       EXPECT_NEAR(arc.x, 30000, 1e-6);
       ExpectPlanLook(arc);
       EXPECT_EQ(plan.lines.size(), 1u);
     }},
    // The circle into sides of 30 degrees after the question, answered by
    // a click.
    {"C2LINE", {journeys::Answer("OK"), Typed("C2LINE"), At(47000, 5000)}, {30000, 20000},
     {At(30000, 20000), journeys::Answer("キャンセル"), Right()},
     [](const journeys::IndependentDrawing& plan) {
       EXPECT_TRUE(plan.circles.empty());
       ASSERT_EQ(plan.lines.size(), 14u);
       std::size_t sides = 0;
       for (const journeys::SavedLine& side : plan.lines) {
         if (std::abs(std::hypot(side.x1 - 45000, side.y1 - 5000) - 2000) > 1e-6 ||
             std::abs(std::hypot(side.x2 - 45000, side.y2 - 5000) - 2000) > 1e-6)
           continue;
         ++sides;
         ExpectPlanLook(side);
       }
       EXPECT_EQ(sides, 12u);
     }},
    // The space between the two lines divided in two: a line halfway.
    {"DIVIDE", {journeys::Answer("OK"), Typed("DIVIDE"), At(28000, 3000)}, {30000, 9000},
     {At(30000, 9000), journeys::Answer("キャンセル"), Right()},
     [](const journeys::IndependentDrawing& plan) {
       ASSERT_EQ(plan.lines.size(), 3u);
       const journeys::SavedLine& added = plan.lines[2];
       EXPECT_DOUBLE_EQ(added.y1, 6000);
       EXPECT_DOUBLE_EQ(added.y2, 6000);
       EXPECT_DOUBLE_EQ(std::min(added.x1, added.x2), 25000);
       EXPECT_DOUBLE_EQ(std::max(added.x1, added.x2), 35000);
     }},
    // The same division by the 3D command, with a line in space.
    {"DIVIDE3D", {journeys::Answer("OK"), journeys::MenuItem("線分操作/等分割：3D"), At(28000, 3000)}, {30000, 9000},
     {At(30000, 9000), journeys::Answer("キャンセル"), Right()},
     [](const journeys::IndependentDrawing& plan) {
       EXPECT_EQ(plan.lines.size(), 2u);
       ASSERT_EQ(plan.lines3d.size(), 1u);
       const journeys::SavedLine3d& added = plan.lines3d[0];
       EXPECT_DOUBLE_EQ(added.p1[1], 6000);
       EXPECT_DOUBLE_EQ(added.p2[1], 6000);
       EXPECT_DOUBLE_EQ(std::min(added.p1[0], added.p2[0]), 25000);
       EXPECT_DOUBLE_EQ(std::max(added.p1[0], added.p2[0]), 35000);
     },
     true},
    // The envelope around the two lines' left ends, its second corner taken
    // in the first corner's drawing only: a line that meets no other in the
    // rectangle keeps no piece there, so both lines go.
    {"TRIM", {journeys::Answer("OK"), Typed("TRIM"), At(23000, 2000)}, {27000, 10000},
     {At(27000, 10000), journeys::Answer("キャンセル"), Right()},
     [](const journeys::IndependentDrawing& plan) {
       EXPECT_TRUE(plan.lines.empty());
       EXPECT_EQ(plan.polylines.size(), 1u);
       EXPECT_EQ(plan.circles.size(), 1u);
     }},
    // The first text put in front of the second, which keeps its place.
    {"TEDIT", {journeys::MenuItem("文字/まとめる"), At(30100, 15100.5)}, {40100, 15100.5},
     {At(40100, 15100.5), Right()},
     [](const journeys::IndependentDrawing& plan) {
       ASSERT_EQ(plan.texts.size(), 1u);
       EXPECT_EQ(plan.texts[0].string, "ABCD");
       EXPECT_DOUBLE_EQ(plan.texts[0].x, 40000);
       EXPECT_DOUBLE_EQ(plan.texts[0].y, 15000.5);
       ExpectPlanLook(plan.texts[0]);
     }},
    // Copies along the lower line as baseline, upwards: each figure picked
    // after the direction is copied 1 m along the baseline's
    // perpendicular; only the circle picked in PLAN.MPX gains its copy.
    {"PARALLEL", {journeys::Answer("OK"), Typed("PARALLEL"), At(30000, 3000), At(30000, 6000.5)}, {47500, 5000},
     {At(47000, 5000), Right(), journeys::Answer("キャンセル"), Right()},
     ExpectCircleCopiedUp, false, {{"Baseline", 1}}, "Duplicate"},
    // The same copy by the 3D command.
    {"PARALLEL3D",
     {journeys::Answer("OK"), journeys::MenuItem("線分操作/平行複写：3D"), At(30000, 3000), At(30000, 6000.5)},
     {47500, 5000},
     {At(47000, 5000), Right(), journeys::Answer("キャンセル"), Right()},
     ExpectCircleCopiedUp, true, {{"Baseline", 1}}, "Duplicate"},
    // From a base point above the lines, the tangent to the circle picked
    // after it, touching it on the side of the click.
    {"TANLINE", {journeys::MenuItem("作図/接線（点から円）"), At(30000, 20000.5)}, {47500, 5000},
     {At(45000, 7000), Right()},
     [](const journeys::IndependentDrawing& plan) {
       ASSERT_EQ(plan.lines.size(), 3u);
       ASSERT_EQ(plan.circles.size(), 1u);
       const journeys::SavedLine& added = plan.lines[2];
       const DrawingPoint base = journeys::Landed(30000, 20000.5);
       EXPECT_NEAR(added.x2, base.x, 1e-6);
       EXPECT_NEAR(added.y2, base.y, 1e-6);
       // The line touches PLAN.MPX's circle: its start is on the circle,
       // at right angles to the radius there.
       const double rx = added.x1 - 45000, ry = added.y1 - 5000;
       EXPECT_NEAR(std::hypot(rx, ry), 2000, 1e-6);
       EXPECT_NEAR(rx * (base.x - added.x1) + ry * (base.y - added.y1), 0, 1e-3);
       EXPECT_GT(added.y1, 5000) << "the tangent touches the circle away from the click";
     }},
    // An arc from its two ends through a point, the first end clicked in
    // PLAN.MPX: the point typed in OTHER.MPX's window is refused, and the
    // arc runs through the three points clicked in PLAN.MPX, which keeps
    // its figures.
    {"ARC3", {journeys::MenuItem("作図/円弧(両端点と１点)"), At(30000.5, 20000.25)}, {30000, 9000},
     {At(40000.75, 20000.25), At(35000.5, 23000.5), Right()},
     [](const journeys::IndependentDrawing& plan) {
       ExpectPlanFiguresKept(plan);
       ASSERT_EQ(plan.arcs.size(), 1u) << plan.Describe();
       const journeys::SavedRound& arc = plan.arcs[0];
       for (const DrawingPoint& p : {journeys::Landed(30000.5, 20000.25), journeys::Landed(40000.75, 20000.25),
                                     journeys::Landed(35000.5, 23000.5)})
         EXPECT_NEAR(std::hypot(p.x - arc.x, p.y - arc.y), arc.r, 1e-6) << p.x << "," << p.y;
       EXPECT_EQ(plan.lines.size(), 2u);
       EXPECT_EQ(plan.circles.size(), 1u);
     }},
    // A polyline and a spline from their first point clicked in PLAN.MPX:
    // the point typed in OTHER.MPX's window is refused, and the figure
    // runs through the points clicked in PLAN.MPX, which keeps its own.
    {"PLINE", {Typed("PLINE"), At(30000.5, 20000.25)}, {30000, 9000},
     {At(40000.75, 20000.25), At(35000.5, 23000.5), journeys::Choose("作図終了"), Right()},
     [](const journeys::IndependentDrawing& plan) {
       ASSERT_EQ(plan.polylines.size(), 2u) << plan.Describe();
       ExpectCorners(plan.polylines[0], {{5000, 5000}, {15000, 5000}, {15000, 10000}});
       ExpectCorners(plan.polylines[1], {journeys::Landed(30000.5, 20000.25), journeys::Landed(40000.75, 20000.25),
                                         journeys::Landed(35000.5, 23000.5)});
       EXPECT_EQ(plan.lines.size(), 2u);
       EXPECT_EQ(plan.circles.size(), 1u);
     }},
    {"SPLINE", {journeys::Answer("OK"), Typed("SPLINE"), At(30000.5, 20000.25)}, {30000, 9000},
     {At(40000.75, 20000.25), At(35000.5, 23000.5), journeys::Choose("作図終了"), Right()},
     [](const journeys::IndependentDrawing& plan) {
       const auto curve = std::find_if(plan.polylines.begin(), plan.polylines.end(),
                                       [](const journeys::SavedPolyline& p) { return p.kind == 2; });
       ASSERT_NE(curve, plan.polylines.end()) << plan.Describe();
       ExpectCorners(*curve, {journeys::Landed(30000.5, 20000.25), journeys::Landed(40000.75, 20000.25),
                              journeys::Landed(35000.5, 23000.5)});
       ExpectCorners(plan.polylines[0], {{5000, 5000}, {15000, 5000}, {15000, 10000}});
       EXPECT_EQ(plan.lines.size(), 2u);
       EXPECT_EQ(plan.circles.size(), 1u);
     }},
    // A leader from its start clicked in PLAN.MPX, at a free angle: the
    // point typed in OTHER.MPX's window is refused, and the leader's line
    // runs from the start to the bend clicked in PLAN.MPX.
    {"LEADER", {journeys::Answer("OK"), Typed("LEADER"), At(30000.5, 20000.25)}, {30000, 9000},
     {At(35000.5, 23000.5), At(42000.75, 23000.5), Esc()},
     [](const journeys::IndependentDrawing& plan) {
       const DrawingPoint start = journeys::Landed(30000.5, 20000.25), bend = journeys::Landed(35000.5, 23000.5);
       EXPECT_TRUE(plan.HoldsLine({start.x, start.y}, {bend.x, bend.y})) << plan.Describe();
       // The shelf from the bend, to the side of the last click.
       EXPECT_TRUE(plan.HoldsLine({bend.x, bend.y}, {bend.x + 1000, bend.y})) << plan.Describe();
       EXPECT_EQ(plan.lines.size(), 4u);
       ExpectCorners(plan.polylines[0], {{5000, 5000}, {15000, 5000}, {15000, 10000}});
       EXPECT_EQ(plan.circles.size(), 1u);
     },
     false, {{"AngleFlag", 0u}, {"TextFlag", 0u}, {"ArrowFlag", 0u}}, "Leader"},
    // The circle touching three lines: the two lines, then the polyline's
    // upright segment; the one on the right of it is chosen.
    {"TANCIRCLE", {journeys::MenuItem("作図/接円(３接線指定)"), At(30000, 3000)}, {30000, 9000},
     {At(30000, 9000), At(15000, 7500), At(20000, 6000), Right()},
     [](const journeys::IndependentDrawing& plan) {
       ASSERT_EQ(plan.circles.size(), 2u);
       const journeys::SavedRound& added = plan.circles[1];
       EXPECT_NEAR(added.x, 18000, 1e-6);
       EXPECT_NEAR(added.y, 6000, 1e-6);
       EXPECT_NEAR(added.r, 3000, 1e-6);
     }},
    // The same circle by the three-line circle of the circle command.
    {"CIRCLET", {Typed("CIRCLET"), At(30000, 3000)}, {30000, 9000},
     {At(30000, 9000), At(15000, 7500), At(20000, 6000), Esc()},
     [](const journeys::IndependentDrawing& plan) {
       ASSERT_EQ(plan.circles.size(), 2u);
       EXPECT_TRUE(plan.HoldsCircle({18000, 6000}, 3000)) << plan.Describe();
     }},
    // The two lines in a window, then the lower one as the base: it becomes
    // a polyline of its own in its look (the upper line meets it nowhere),
    // and both lines stay.
    {"MAKEPLINE", {journeys::Answer("OK"), Typed("MAKEPLINE"), journeys::Window({23000, 1000}, {37000, 11000})},
     {30000, 3000},
     {At(30000, 3000), journeys::Answer("キャンセル"), Right()},
     [](const journeys::IndependentDrawing& plan) {
       ASSERT_EQ(plan.polylines.size(), 2u);
       ExpectCorners(plan.polylines[1], {{25000, 3000}, {35000, 3000}});
       ExpectPlanLook(plan.polylines[1]);
       EXPECT_EQ(plan.lines.size(), 2u);
     },
     false, {{"Attribute", 1}}, "PolyPack"},
    // A skin from the lower line to the upper one: its faces span the two
    // lines of PLAN.MPX, none reaching to the longer lines of OTHER.MPX.
    {"SKIN", {journeys::Answer("OK"), journeys::MenuItem("３次元化/スキニング"), At(30000, 3000)}, {30000, 9000},
     {At(30000, 9000), Right(), journeys::Answer("キャンセル"), journeys::Nowhere()},
     [](const journeys::IndependentDrawing& plan) {
       ExpectFacesWithin(plan, 0, 25000, 35000);
       ExpectFacesWithin(plan, 1, 3000, 9000);
       EXPECT_EQ(plan.lines.size(), 2u);
     },
     true},
    // The circle turned about an axis along x, 4 m below its centre: the
    // faces of the ring keep to the circle's x range.
    {"REVOLVE", {journeys::Answer("OK"), journeys::MenuItem("３次元化/回転体"), At(47000, 5000)}, {30000, 9000},
     {At(40000, 1000), At(50000, 1000), journeys::Answer("キャンセル"), Right()},
     [](const journeys::IndependentDrawing& plan) {
       ExpectFacesWithin(plan, 0, 43000, 47000);
       EXPECT_EQ(plan.lines.size(), 2u);
     },
     true},
    // The circle drawn out 1 m to the right: the faces keep to its y range.
    {"EXTRUDE", {journeys::Answer("OK"), journeys::MenuItem("３次元化/引き伸ばし"), At(47000, 5000)}, {30000, 9000},
     {At(40000, 1000), At(41000, 1000), journeys::Answer("キャンセル"), Right()},
     [](const journeys::IndependentDrawing& plan) {
       ExpectFacesWithin(plan, 1, 3000, 7000);
       EXPECT_EQ(plan.lines.size(), 2u);
     },
     true},
    // The drilling direction given along x; no outline is picked, and the
    // circle stays as it was.
    {"HOLE", {journeys::MenuItem("３次元化/穴あけ"), At(47000, 5000)}, {30000, 9000},
     {At(40000, 1000), At(41000, 1000), Right(), Right()},
     [](const journeys::IndependentDrawing& plan) {
       ASSERT_EQ(plan.circles.size(), 1u);
       EXPECT_DOUBLE_EQ(plan.circles[0].r, 2000);
       EXPECT_TRUE(plan.faces.empty());
       EXPECT_EQ(plan.lines.size(), 2u);
     },
     true},
    // The paper moved from the base point to the target, both in PLAN.MPX.
    {"MOVEPAPER", {journeys::MenuItem("ファイル/縮尺と用紙/用紙移動"), At(10000.5, 20000.25)}, {30000, 9000},
     {At(14000.75, 23000.5)}, ExpectPlanFiguresKept, false, {}, "",
     [](const journeys::IndependentDrawing& before, const journeys::IndependentDrawing& plan) {
       const DrawingPoint base = journeys::Landed(10000.5, 20000.25), to = journeys::Landed(14000.75, 23000.5);
       EXPECT_NEAR(plan.paper_left_top[0], before.paper_left_top[0] + to.x - base.x, 1e-6);
       EXPECT_NEAR(plan.paper_left_top[1], before.paper_left_top[1] + to.y - base.y, 1e-6);
     }},
    // A free print range between two corners, both in PLAN.MPX.
    {"PRANGE", {journeys::Answer("OK"), journeys::MenuItem("ファイル/印刷範囲/設定"), At(10000.5, 20000.25)},
     {30000, 9000}, {At(14000.75, 23000.5)}, ExpectPlanFiguresKept, false, {}, "",
     [](const journeys::IndependentDrawing&, const journeys::IndependentDrawing& plan) {
       const DrawingPoint first = journeys::Landed(10000.5, 20000.25), second = journeys::Landed(14000.75, 23000.5);
       ASSERT_EQ(plan.print_range.size(), 4u);
       EXPECT_NEAR(plan.print_range[0], first.x, 1e-6);
       EXPECT_NEAR(plan.print_range[1], first.y, 1e-6);
       EXPECT_NEAR(plan.print_range[2], second.x, 1e-6);
       EXPECT_NEAR(plan.print_range[3], second.y, 1e-6);
     }},
};

// The row's command keeps its first pick in PLAN.MPX: OTHER.MPX stays as it
// was, and PLAN.MPX holds what the command made there.
void HeldPickStaysInItsDrawing(const char* name) {
  const auto row = std::find_if(kHeldPickRows.begin(), kHeldPickRows.end(),
                                [name](const HeldPickRow& r) { return std::string(r.name) == name; });
  ASSERT_NE(row, kHeldPickRows.end());
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  if (row->with_3d) journey.SetSetting("3D", "nUse3d", 2u);
  for (const auto& [key, value] : row->section_settings) journey.SetSetting(row->section, key, value);
  const auto plan = DrawingWithHeldFigures(journey, "PLAN.MPX", true);
  const auto other = DrawingWithHeldFigures(journey, "OTHER.MPX", false);
  const auto plan_before = Keep(plan), other_before = Keep(other);
  journey.Start(std::vector<std::filesystem::path>{plan, other});
  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  journeys::RunSteps(journey, row->first_pick);
  const QString second_step = journey.prompt();

  ASSERT_TRUE(CtrlTabToOther(journey)) << journey.frame().windowTitle().toStdString();
  journey.TypeLine(QStringLiteral("1,1"));
  journey.Click(row->other_click);

  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  EXPECT_EQ(journey.prompt(), second_step) << "the command no longer waits for the step after its pick";
  journeys::RunSteps(journey, row->finish);
  journey.WaitUntil([&journey] { return journey.running_command().isEmpty(); });
  for (int i = 0; i < 3 && !journey.running_command().isEmpty(); ++i) journey.Escape();
  SavePlanThenOther(journey);
  ExpectUnchanged(other_before, other);
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(plan);
  ASSERT_TRUE(saved.read) << saved.error;
  {
    SCOPED_TRACE(journeys::IndependentDiff(plan_before, plan).Describe());
    row->saved(saved);
    if (row->settings) {
      const journeys::IndependentDrawing read = journeys::ReadIndependently(plan_before);
      ASSERT_TRUE(read.read) << read.error;
      row->settings(read, saved);
    }
  }

  UndoneInPlanAlone(journey, plan_before, plan, other_before, other);
}

// PLAN.MPX and OTHER.MPX with their figures, each kept as written, opened
// with PLAN.MPX in front.
struct TwoDrawings {
  std::filesystem::path plan, other, plan_before, other_before;
};
TwoDrawings StartWithPlanInFront(Journey& journey) {
  TwoDrawings d;
  d.plan = DrawingWithHeldFigures(journey, "PLAN.MPX", true);
  d.other = DrawingWithHeldFigures(journey, "OTHER.MPX", false);
  d.plan_before = Keep(d.plan);
  d.other_before = Keep(d.other);
  journey.Start(std::vector<std::filesystem::path>{d.plan, d.other});
  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  return d;
}

// Both saved with Ctrl+S; PLAN.MPX is as it was written; OTHER.MPX's
// changes as the independent reader's diff gives them.
journeys::DrawingDiff SaveBothThenDiffOther(Journey& journey, const TwoDrawings& d) {
  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  SavePlanThenOther(journey);
  ExpectUnchanged(d.plan_before, d.plan);
  return journeys::IndependentDiff(d.other_before, d.other);
}

// The idle line of a new user's settings ("IdleSel" 0) begun in PLAN.MPX,
// its next point clicked in OTHER.MPX's window (brought forward with
// Ctrl+Tab) and then a point typed relative there: the click starts a line
// of OTHER.MPX's own, which the typed point ends; both drawings keep their
// figures (off the default look) and PLAN.MPX gets no line.
TEST(MdiCommandJourney, IdleLineEndsInTheDrawingItBeganIn) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "IdleSel", 0u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "PolylineMode", 0u);
  const TwoDrawings drawings = StartWithPlanInFront(journey);
  journeys::RunSteps(journey, {At(30000.5, 20000.25)});
  ASSERT_TRUE(CtrlTabToOther(journey)) << journey.frame().windowTitle().toStdString();
  journeys::RunSteps(journey, {At(40000.75, 30000.5), Typed("2500.5,-1250.25")});
  const DrawingPoint start = journeys::Landed(40000.75, 30000.5);
  EXPECT_EQ(journey.beeps(), 0);

  const journeys::DrawingDiff diff = SaveBothThenDiffOther(journey, drawings);
  ASSERT_TRUE(diff.read) << diff.error;
  EXPECT_TRUE(diff.FigureChanges().empty()) << "a figure of OTHER.MPX changed:\n" << diff.Describe();
  EXPECT_TRUE(diff.OnlyBefore().empty()) << "a figure of OTHER.MPX went:\n" << diff.Describe();
  journeys::ExpectAdded(diff, "OBJ_LINE",
                        {{{"x1", start.x}, {"y1", start.y}, {"x2", start.x + 2500.5}, {"y2", start.y - 1250.25}}});
}

// An idle rectangle of two clicks ("SelectType" 2) begun in PLAN.MPX, its
// next corners clicked in OTHER.MPX's window around OTHER.MPX's lower line:
// the first click there begins a rectangle of OTHER.MPX's own, the second
// closes it, and the Delete key takes that line alone; PLAN.MPX keeps every
// figure.
TEST(MdiCommandJourney, IdleRectangleKeepsToTheDrawingItBeganIn) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SelectType", 2u);
  journey.SetSetting("General", "SnapMode", 0u);
  const TwoDrawings drawings = StartWithPlanInFront(journey);
  journeys::RunSteps(journey, {At(1000.5, 1000.25)});
  ASSERT_TRUE(CtrlTabToOther(journey)) << journey.frame().windowTitle().toStdString();
  journeys::RunSteps(journey, {At(22000.5, 1500.25), At(38000.75, 4500.5)});
  journey.Key(Qt::Key_Delete);
  EXPECT_TRUE(journeys::CommandEnds(journey, 3000)) << journey.running_command().toStdString() << " runs";
  EXPECT_EQ(journey.beeps(), 0);

  const journeys::DrawingDiff diff = SaveBothThenDiffOther(journey, drawings);
  ASSERT_TRUE(diff.read) << diff.error;
  EXPECT_TRUE(diff.FigureChanges().empty()) << "a figure of OTHER.MPX changed:\n" << diff.Describe();
  EXPECT_TRUE(diff.OnlyAfter().empty()) << "a figure came to OTHER.MPX:\n" << diff.Describe();
  journeys::ExpectRemoved(diff, "OBJ_LINE", {{{"x1", 24000.5}, {"y1", 3000}, {"x2", 36000.25}, {"y2", 3000}}});
}

TEST(MdiCommandJourney, PolylineVertexMoveKeepsItsPickInItsDrawing) { HeldPickStaysInItsDrawing("PMOVE"); }
TEST(MdiCommandJourney, PolylineVertexInsertKeepsItsPickInItsDrawing) { HeldPickStaysInItsDrawing("PINSERT"); }
TEST(MdiCommandJourney, PolylineSegmentMoveKeepsItsPickInItsDrawing) { HeldPickStaysInItsDrawing("PMOVEL"); }
TEST(MdiCommandJourney, PolylineExtendKeepsItsPickInItsDrawing) { HeldPickStaysInItsDrawing("PEXTEND"); }
TEST(MdiCommandJourney, PolylineDivideKeepsItsPickInItsDrawing) { HeldPickStaysInItsDrawing("PDIVIDE"); }
TEST(MdiCommandJourney, LineToArcKeepsItsPickInItsDrawing) { HeldPickStaysInItsDrawing("C2ARC"); }
TEST(MdiCommandJourney, CurveToLinesKeepsItsPickInItsDrawing) { HeldPickStaysInItsDrawing("C2LINE"); }
TEST(MdiCommandJourney, DivideKeepsItsFirstFigureInItsDrawing) { HeldPickStaysInItsDrawing("DIVIDE"); }
TEST(MdiCommandJourney, Divide3DKeepsItsFirstFigureInItsDrawing) { HeldPickStaysInItsDrawing("DIVIDE3D"); }
TEST(MdiCommandJourney, EnvelopeTakesItsSecondCornerInItsDrawing) { HeldPickStaysInItsDrawing("TRIM"); }
TEST(MdiCommandJourney, ParallelAlongABaselineKeepsItsBaselineInItsDrawing) { HeldPickStaysInItsDrawing("PARALLEL"); }
TEST(MdiCommandJourney, Parallel3DAlongABaselineKeepsItsBaselineInItsDrawing) {
  HeldPickStaysInItsDrawing("PARALLEL3D");
}
TEST(MdiCommandJourney, TextMergeKeepsItsFirstTextInItsDrawing) { HeldPickStaysInItsDrawing("TEDIT"); }
TEST(MdiCommandJourney, TangentLineKeepsItsBasePointInItsDrawing) { HeldPickStaysInItsDrawing("TANLINE"); }
TEST(MdiCommandJourney, ArcByThreePointsKeepsItsFirstEndInItsDrawing) { HeldPickStaysInItsDrawing("ARC3"); }
TEST(MdiCommandJourney, PolylineKeepsItsFirstPointInItsDrawing) { HeldPickStaysInItsDrawing("PLINE"); }
TEST(MdiCommandJourney, SplineKeepsItsFirstPointInItsDrawing) { HeldPickStaysInItsDrawing("SPLINE"); }
TEST(MdiCommandJourney, LeaderKeepsItsStartInItsDrawing) { HeldPickStaysInItsDrawing("LEADER"); }
TEST(MdiCommandJourney, TangentCircleKeepsItsFirstLineInItsDrawing) { HeldPickStaysInItsDrawing("TANCIRCLE"); }
TEST(MdiCommandJourney, CircleOnThreeLinesKeepsItsFirstLineInItsDrawing) { HeldPickStaysInItsDrawing("CIRCLET"); }
TEST(MdiCommandJourney, MakePolylineKeepsItsSelectionsBaseInItsDrawing) { HeldPickStaysInItsDrawing("MAKEPLINE"); }
TEST(MdiCommandJourney, SkinKeepsItsFirstSectionInItsDrawing) { HeldPickStaysInItsDrawing("SKIN"); }
TEST(MdiCommandJourney, RevolveKeepsItsSelectionInItsDrawing) { HeldPickStaysInItsDrawing("REVOLVE"); }
TEST(MdiCommandJourney, ExtrudeKeepsItsSelectionInItsDrawing) { HeldPickStaysInItsDrawing("EXTRUDE"); }
TEST(MdiCommandJourney, HoleKeepsItsSelectionInItsDrawing) { HeldPickStaysInItsDrawing("HOLE"); }
TEST(MdiCommandJourney, PaperMoveKeepsItsBasePointInItsDrawing) { HeldPickStaysInItsDrawing("MOVEPAPER"); }
TEST(MdiCommandJourney, PrintRangeKeepsItsFirstCornerInItsDrawing) { HeldPickStaysInItsDrawing("PRANGE"); }

// PLAN.MPX and OTHER.MPX of the held figures open (OTHER.MPX of this
// entry-scale ratio when not 0), with the 3D commands in use when asked,
// PLAN.MPX's window in front; both files as written kept beside them.
struct BothDrawings {
  std::filesystem::path plan, other, plan_before, other_before;
};

BothDrawings StartOnBoth(Journey& journey, bool with_3d, double other_entry_ratio = 0) {
  journey.SetSetting("General", "SnapMode", 0u);
  if (with_3d) journey.SetSetting("3D", "nUse3d", 2u);
  BothDrawings both;
  both.plan = DrawingWithHeldFigures(journey, "PLAN.MPX", true);
  both.other = DrawingWithHeldFigures(journey, "OTHER.MPX", false, other_entry_ratio);
  both.plan_before = Keep(both.plan);
  both.other_before = Keep(both.other);
  journey.Start(std::vector<std::filesystem::path>{both.plan, both.other});
  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  return both;
}

// A move or copy of PLAN.MPX's circle whose base point is typed in
// OTHER.MPX's window, OTHER.MPX being of entry scale 1/2 (its sizes are
// entered at half the drawing's scale): the point goes to the
// command from the window in front (as a typed point does), and the target
// clicked back in PLAN.MPX moves or copies the circle there at its own size.
struct TypedBaseRow {
  const char* name;
  const char* menu;
  bool with_3d;
  // The circles PLAN.MPX holds after: the copy adds one.
  std::size_t circles;
};

const std::vector<TypedBaseRow> kTypedBaseRows = {
    {"MOVE", "図形操作/移動", false, 1},
    {"COPY", "図形操作/複写", false, 2},
    {"MOVE3D", "図形操作/移動：3D", true, 1},
    {"COPY3D", "図形操作/複写：3D", true, 2},
};

void TypedBasePointKeepsTheFiguresSize(const char* name) {
  const auto row = std::find_if(kTypedBaseRows.begin(), kTypedBaseRows.end(),
                                [name](const TypedBaseRow& r) { return std::string(r.name) == name; });
  ASSERT_NE(row, kTypedBaseRows.end());
  Journey journey(std::chrono::seconds(90));
  const auto [plan, other, plan_before, other_before] = StartOnBoth(journey, row->with_3d, 0.5);
  journeys::RunSteps(journey, {journeys::Answer("OK"), journeys::MenuItem(row->menu),
                               journeys::Window({40000, 1000}, {50000, 9000})});
  const QString base_prompt = journey.prompt();
  ToWindow(journey, QStringLiteral("2 OTHER.MPX"));
  journey.TypeLine(QStringLiteral("1,1"));
  ASSERT_NE(journey.prompt(), base_prompt) << "the typed base point was not taken";
  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  journey.Click({50000.5, 22000.25});
  // The right button steps back to the selection, then to the option
  // dialog, whose キャンセル ends the command.
  for (int i = 0; i < 4 && !journey.running_command().isEmpty(); ++i) {
    journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
    journey.RightClick(journey.ViewPoint(0.9, 0.1));
    journey.Settle();
    journey.DropAnswers();
  }
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  SavePlanThenOther(journey);
  ExpectUnchanged(other_before, other);
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(plan);
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.circles.size(), row->circles) << saved.Describe();
  for (const journeys::SavedRound& circle : saved.circles) {
    EXPECT_DOUBLE_EQ(circle.r, 2000) << "the circle took the other drawing's scale";
    ExpectPlanLook(circle);
  }
  EXPECT_NE(saved.circles.back().x, 45000) << "the circle did not move";
  EXPECT_EQ(saved.lines.size(), 2u);
}

TEST(MdiCommandJourney, MoveKeepsTheSizeOfItsFiguresForABasePointTypedElsewhere) {
  TypedBasePointKeepsTheFiguresSize("MOVE");
}
TEST(MdiCommandJourney, CopyKeepsTheSizeOfItsFiguresForABasePointTypedElsewhere) {
  TypedBasePointKeepsTheFiguresSize("COPY");
}
TEST(MdiCommandJourney, Move3DKeepsTheSizeOfItsFiguresForABasePointTypedElsewhere) {
  TypedBasePointKeepsTheFiguresSize("MOVE3D");
}
TEST(MdiCommandJourney, Copy3DKeepsTheSizeOfItsFiguresForABasePointTypedElsewhere) {
  TypedBasePointKeepsTheFiguresSize("COPY3D");
}

// A move or copy of PLAN.MPX's two lines and circle, the base point typed
// in PLAN.MPX, the destination typed in OTHER.MPX's window brought in
// front: 1e25 along the lines would round each line's ends into one point
// there, which OTHER.MPX's save drops, so the destination is refused with
// the beep and asked again and neither drawing changes; the next
// destination typed there takes the figures across in PLAN.MPX's look, a
// copy leaving PLAN.MPX as it was, and OTHER.MPX keeps its own figures.
// Clipped, the copy takes the parts inside the clip rectangle (the whole
// lines and circle) and is held to the same.
void FarDestinationElsewhereIsAskedAgain(const char* name, bool clipped = false) {
  const auto row = std::find_if(kTypedBaseRows.begin(), kTypedBaseRows.end(),
                                [name](const TypedBaseRow& r) { return std::string(r.name) == name; });
  ASSERT_NE(row, kTypedBaseRows.end());
  const bool copies = row->circles == 2;
  Journey journey(std::chrono::seconds(90));
  if (clipped) journey.SetSetting("Copy", "bClipRect", 1u);
  const auto [plan, other, plan_before, other_before] = StartOnBoth(journey, row->with_3d);
  journeys::RunSteps(journey, {journeys::Answer("OK"), journeys::MenuItem(row->menu)});
  if (clipped)
    journeys::RunSteps(journey, {journeys::At(20000, 1000), journeys::At(50000, 9500)});
  else
    journeys::RunSteps(journey, {journeys::Window({20000, 1000}, {50000, 9500})});
  const QString base_prompt = journey.prompt();
  journey.TypeLine(QStringLiteral("*25000,3000"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.prompt() != base_prompt; })) << "the base point was not taken";
  const QString destination_prompt = journey.prompt();
  ToWindow(journey, QStringLiteral("2 OTHER.MPX"));
  const int beeps = journey.beeps();
  journey.TypeLine(QStringLiteral("*1e25,3000"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.beeps() > beeps; })) << "the far destination was taken";
  EXPECT_EQ(journey.prompt(), destination_prompt);
  journey.TypeLine(QStringLiteral("*25000.5,3000.25"));
  journey.Settle();
  EndThroughTheOptionDialog(journey);
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  SavePlanThenOther(journey);

  if (copies) {
    // The copy gathers the selection behind the other records first.
    ExpectSameFigures(plan_before, plan);
  } else {
    const journeys::IndependentDrawing saved = journeys::ReadIndependently(plan);
    ASSERT_TRUE(saved.read) << saved.error;
    EXPECT_TRUE(saved.lines.empty() && saved.circles.empty()) << saved.Describe();
    EXPECT_EQ(saved.polylines.size(), 1u) << "a figure left out of the selection went";
    EXPECT_EQ(saved.texts.size(), 2u) << "a figure left out of the selection went";
  }
  const journeys::IndependentDrawing there = journeys::ReadIndependently(other);
  ASSERT_TRUE(there.read) << there.error;
  EXPECT_EQ(there.lines.size(), 4u) << there.Describe();
  EXPECT_EQ(there.circles.size(), 2u) << there.Describe();
  EXPECT_TRUE(there.HoldsLine({24000.5, 3000}, {36000.25, 3000})) << "OTHER.MPX lost its own line";
  EXPECT_TRUE(there.HoldsCircle({45000, 5000}, 2500)) << "OTHER.MPX lost its own circle";
  EXPECT_TRUE(there.HoldsLine({25000.5, 3000.25}, {35000.5, 3000.25})) << there.Describe();
  EXPECT_TRUE(there.HoldsLine({25000.5, 9000.25}, {35000.5, 9000.25})) << there.Describe();
  EXPECT_TRUE(there.HoldsCircle({45000.5, 5000.25}, 2000)) << there.Describe();
  for (const journeys::SavedRound& circle : there.circles)
    if (circle.r == 2000) ExpectPlanLook(circle);
  for (const journeys::SavedLine& line : there.lines)
    if (line.y1 == 3000.25 || line.y1 == 9000.25) ExpectPlanLook(line);
}

TEST(MdiCommandJourney, MoveAsksAgainForAFarDestinationInAnotherDrawing) {
  FarDestinationElsewhereIsAskedAgain("MOVE");
}
TEST(MdiCommandJourney, CopyAsksAgainForAFarDestinationInAnotherDrawing) {
  FarDestinationElsewhereIsAskedAgain("COPY");
}
TEST(MdiCommandJourney, ClippedCopyAsksAgainForAFarDestinationInAnotherDrawing) {
  FarDestinationElsewhereIsAskedAgain("COPY", true);
}
TEST(MdiCommandJourney, Move3DAsksAgainForAFarDestinationInAnotherDrawing) {
  FarDestinationElsewhereIsAskedAgain("MOVE3D");
}
TEST(MdiCommandJourney, Copy3DAsksAgainForAFarDestinationInAnotherDrawing) {
  FarDestinationElsewhereIsAskedAgain("COPY3D");
}

// SCALE and SCALE3D by reference points with PLAN.MPX's circle selected,
// the base point and the first reference point clicked in PLAN.MPX, the
// second typed in OTHER.MPX's window brought in front: the point goes to
// the command from the window in front (as MOVE's typed base point does),
// and the factor scales the selection of PLAN.MPX, about its base point,
// the circle keeping its look; OTHER.MPX stays as it was, and Ctrl+Z in
// PLAN.MPX's window takes the scale back.
struct ScaleRow {
  const char* name;
  journeys::Step start;
  bool with_3d;
};

const std::vector<ScaleRow> kScaleRows = {
    {"SCALE", Typed("SCALE"), false},
    {"SCALE3D", journeys::MenuItem("図形操作/拡大･縮小：3D"), true},
};

void ScaleKeepsToTheDrawingOfItsSelection(const char* name) {
  const auto row = std::find_if(kScaleRows.begin(), kScaleRows.end(),
                                [name](const ScaleRow& r) { return std::string(r.name) == name; });
  ASSERT_NE(row, kScaleRows.end());
  Journey journey(std::chrono::seconds(90));
  const auto [plan, other, plan_before, other_before] = StartOnBoth(journey, row->with_3d);
  journeys::RunSteps(journey, {journeys::Answer("OK"), row->start, journeys::Window({40000, 1000}, {50000, 9000}),
                               At(45000, 5000), At(47000, 5000)});
  const DrawingPoint base = journeys::Landed(45000, 5000), first = journeys::Landed(47000, 5000);
  const QString second_prompt = journey.prompt();
  ASSERT_TRUE(CtrlTabToOther(journey)) << journey.frame().windowTitle().toStdString();
  // OTHER.MPX is of scale 1/1 with its origin at 0: the point typed from
  // the origin is that drawing point.
  const DrawingPoint second{49000.5, 5000.25};
  journey.TypeLine(QStringLiteral("*49000.5,5000.25"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.prompt() != second_prompt; })) << "the typed point was not taken";
  EndAndSaveBoth(journey, other_before, other);
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(plan);
  ASSERT_TRUE(saved.read) << saved.error;
  const double ratio = std::hypot(second.x - base.x, second.y - base.y) / std::hypot(first.x - base.x, first.y - base.y);
  ASSERT_EQ(saved.circles.size(), 1u) << saved.Describe();
  const journeys::SavedRound& circle = saved.circles[0];
  EXPECT_NEAR(circle.r, 2000 * ratio, 1e-6) << "PLAN.MPX's circle was not scaled";
  EXPECT_NEAR(circle.x, base.x + (45000 - base.x) * ratio, 1e-6);
  EXPECT_NEAR(circle.y, base.y + (5000 - base.y) * ratio, 1e-6);
  ExpectPlanLook(circle);
  EXPECT_TRUE(saved.HoldsLine({25000, 3000}, {35000, 3000}));
  EXPECT_TRUE(saved.HoldsLine({25000, 9000}, {35000, 9000}));

  UndoneInPlanAlone(journey, plan_before, plan, other_before, other);
}

TEST(MdiCommandJourney, ScaleKeepsToTheDrawingOfItsSelection) { ScaleKeepsToTheDrawingOfItsSelection("SCALE"); }
TEST(MdiCommandJourney, Scale3DKeepsToTheDrawingOfItsSelection) { ScaleKeepsToTheDrawingOfItsSelection("SCALE3D"); }

// CUT3D with a cuboid placed by CUBE in PLAN.MPX selected and the plane's
// first point typed there; its second and third point typed in OTHER.MPX's
// window brought in front, and the side clicked there: the points go to
// the command as typed points do, and the plane x = 20000 cuts PLAN.MPX's
// cuboid, whose half towards +x goes; OTHER.MPX stays as it was.
TEST(MdiCommandJourney, Cut3DCutsTheSelectionOfItsDrawing) {
  Journey journey(std::chrono::seconds(90));
  const auto [plan, other, plan_before, other_before] = StartOnBoth(journey, true);
  journeys::RunSteps(journey, {journeys::Answer("OK"), Typed("CUBE"), Typed("*20000,20000"),
                               journeys::Answer("キャンセル"), Esc()});
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  journeys::RunSteps(journey, {journeys::Answer("OK"), journeys::MenuItem("３次元化/切断"), At(19500, 20000),
                               journeys::Prompt("切断する面の一点目"), Typed("*20000,19000,0")});
  ASSERT_TRUE(CtrlTabToOther(journey)) << journey.frame().windowTitle().toStdString();
  journeys::RunSteps(journey, {Typed("*20000,21000,0"), Typed("*20000,20000,500"), journeys::Prompt("削除する方向"),
                               journeys::Nowhere()});
  EndAndSaveBoth(journey, other_before, other);
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(plan);
  ASSERT_TRUE(saved.read) << saved.error;
  ExpectFacesWithin(saved, 0, 19500, 20000);
  ExpectFacesWithin(saved, 1, 19500, 20500);
  ExpectPlanFiguresKept(saved);
}

// MHOLE's question over two faces drawn in PLAN.MPX, asked in a loop of its
// own inside the click that ended the selection: OTHER.MPX's window
// brought in front by Ctrl+Tab and clicked there gives no answer for
// PLAN.MPX's faces; back in PLAN.MPX's window the click there makes them
// one face with a hole. OTHER.MPX stays as it was.
TEST(MdiCommandJourney, AQuestionOverASelectionIsAnsweredInItsDrawing) {
  Journey journey(std::chrono::seconds(90));
  const auto [plan, other, plan_before, other_before] = StartOnBoth(journey, true);
  journeys::RunSteps(journey, {journeys::Answer("OK"), Typed("RECT3"), At(45000, 30000), At(55000, 38000),
                               At(48000, 32000), At(52000, 36000), journeys::Answer("キャンセル"), Right(),
                               journeys::Idle()});
  const QString question = QStringLiteral("穴ポリゴンに変換します。");
  bool answered_elsewhere = false;
  auto in_front = [&journey](const QString& title) {
    return journey.WaitUntil([&journey, title] { return journey.frame().windowTitle() == QStringLiteral("ORVANE - ") + title; });
  };
  auto* poll = new QTimer(&journey.frame());
  QObject::connect(poll, &QTimer::timeout, poll, [&] {
    if (journey.prompt() != question) return;
    poll->stop();
    journey.Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(in_front(QStringLiteral("OTHER.MPX"))) << journey.frame().windowTitle().toStdString();
    journey.Click(journey.ViewPoint(0.9, 0.9));
    journey.Settle();
    answered_elsewhere = journey.prompt() != question;
    if (answered_elsewhere) return;
    journey.Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(in_front(QStringLiteral("PLAN.MPX"))) << journey.frame().windowTitle().toStdString();
    journey.Click({5000, 40000});
  });
  poll->start(20);
  journeys::RunSteps(journey, {Typed("MHOLE"), At(45000, 34000, Qt::ShiftModifier), At(48000, 34000)});
  EXPECT_FALSE(poll->isActive()) << "the question was not asked";
  delete poll;
  EXPECT_FALSE(answered_elsewhere) << "a click in OTHER.MPX's window answered the question over PLAN.MPX's faces";
  for (int i = 0; i < 3 && !journey.running_command().isEmpty(); ++i) {
    journey.RightClick(journey.ViewPoint(0.9, 0.1));
    journey.Settle();
  }
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  SavePlanThenOther(journey);
  ExpectUnchanged(other_before, other);
  const auto back = journey.ReadBack(plan);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_3DHOLE).size(), 1u) << "PLAN.MPX's faces are no face with a hole";
  EXPECT_TRUE(journeys::LivePrimitives(*back, geometry::OBJ_3DPOLY).empty()) << "the faces stay beside the new one";
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(plan);
  ASSERT_TRUE(saved.read) << saved.error;
  ExpectPlanFiguresKept(saved);
}

// The drawings of a dialog left open in one drawing's window while the
// other drawing's window comes in front: each of the scale 1/50 or 1/200,
// a line on layer 7, named "PLAN7" or "OTHER7", and a text "PLAN" or
// "OTHER"; PLAN.MPX also hides layer 9.
std::filesystem::path DrawingWithSettings(Journey& journey, const std::string& name, bool plan) {
  return journey.WriteDrawing(name, [plan](document::COrvaneDoc& doc) {
    doc.page_settings().drawing_scale = plan ? 1.0 / 50 : 1.0 / 200;
    doc.layer_table()[7].set_name(plan ? "PLAN7" : "OTHER7");
    if (plan) doc.layer_table()[9].bytes[document::layer_entry::kFlags] |= document::layer_entry::kHidden;
    geometry::PrimitiveRecord line = journeys::LineRecord(doc, plan ? 3000.25 : 4000.5, 2000, 9000.5, 6000.75);
    line.set_attr(static_cast<std::uint16_t>((line.attr() & ~geometry::kLayerMask) | 7));
    doc.AddPrimitive(1, &line);
    doc.AddText(plan ? "PLAN" : "OTHER", 20000, 15000.5, 0);
  });
}

// A command whose modeless dialog shows the settings of the drawing it was
// opened on, and what the drawing keeps after OK.
struct DrawingDialogRow {
  const char* name;
  std::vector<journeys::Step> open;
  const char* title;
  // What is typed in the dialog before the other window comes in front.
  std::function<void(Journey&)> edit;
  std::function<void(const journeys::IndependentDrawing& plan)> saved;
  // Whether PLAN.MPX keeps its figures as they were.
  bool figures_kept = true;
  // What ends a command that asks again after OK.
  std::vector<journeys::Step> finish = {};
};

void PlanAtScale30(const journeys::IndependentDrawing& plan) {
  EXPECT_DOUBLE_EQ(plan.scale, 1.0 / 30);
  EXPECT_EQ(plan.layer_names.at(7), "PLAN7");
}

const std::vector<DrawingDialogRow> kDrawingDialogRows = {
    {"DSCALE", {Typed("DSCALE")}, "縮尺・用紙の設定",
     [](Journey& journey) { journeys::TypeOver(journeys::DialogControl(journey, 160), QStringLiteral("30")); },
     PlanAtScale30},
    {"PROPERTYD", {Typed("PROPERTYD")}, "図面設定",
     [](Journey& journey) { journeys::TypeOver(journeys::DialogControl(journey, 160), QStringLiteral("30")); },
     PlanAtScale30},
    // The layer table as it was: its names and hidden layers stay PLAN.MPX's.
    {"LAYERSET", {journeys::MenuItem("属性/レイヤ")}, "レイヤの設定", [](Journey&) {},
     [](const journeys::IndependentDrawing& plan) {
       EXPECT_DOUBLE_EQ(plan.scale, 1.0 / 50);
       EXPECT_EQ(plan.layer_names.at(7), "PLAN7");
       EXPECT_EQ(plan.hidden_layers, std::vector<int>{9});
     }},
    // The picked text's new string, typed before the other window came in
    // front, at the text's place.
    {"TMOD", {Typed("TMOD"), At(20100, 15100.5)}, "文字の修正",
     [](Journey& journey) { journeys::TypeOverMultiLine(journey, commands::text::CTextModifyDlg::kEdit, "WXYZ"); },
     [](const journeys::IndependentDrawing& plan) {
       EXPECT_EQ(plan.Strings(), std::vector<std::string>{"WXYZ"});
       ASSERT_EQ(plan.texts.size(), 1u);
       EXPECT_DOUBLE_EQ(plan.texts[0].x, 20000);
       EXPECT_DOUBLE_EQ(plan.texts[0].y, 15000.5);
       EXPECT_DOUBLE_EQ(plan.scale, 1.0 / 50);
     },
     false, {Right()}},
    // The picked line moved to layer 12 by the property sheet, its ends kept.
    {"PROPERTY", {Typed("PROPERTY"), At(6000.375, 4000.375)}, "図形のﾌﾟﾛﾊﾟﾃｨ",
     [](Journey& journey) { journeys::TypeOver(journeys::DialogControl(journey, 1068), QStringLiteral("12")); },
     [](const journeys::IndependentDrawing& plan) {
       ASSERT_EQ(plan.lines.size(), 1u);
       EXPECT_EQ(plan.lines[0].layer, 12);
       EXPECT_TRUE(plan.HoldsLine({3000.25, 2000}, {9000.5, 6000.75}));
       EXPECT_EQ(plan.Strings(), std::vector<std::string>{"PLAN"});
     },
     false, {Right()}},
};

// The dialog opened in PLAN.MPX's window, OTHER.MPX's window brought in
// front by a click on its title bar, then OK: the dialog's values go to
// PLAN.MPX, and OTHER.MPX saves as it was read.
void DrawingDialogStaysWithItsDrawing(const char* name) {
  const auto row = std::find_if(kDrawingDialogRows.begin(), kDrawingDialogRows.end(),
                                [name](const DrawingDialogRow& r) { return std::string(r.name) == name; });
  ASSERT_NE(row, kDrawingDialogRows.end());
  Journey journey(std::chrono::seconds(90));
  const auto plan = DrawingWithSettings(journey, "PLAN.MPX", true);
  const auto other = DrawingWithSettings(journey, "OTHER.MPX", false);
  const auto plan_before = Keep(plan), other_before = Keep(other);
  journey.Start(std::vector<std::filesystem::path>{plan, other});
  // Side by side, so that OTHER.MPX's title bar is there to click.
  ToWindow(journey, QStringLiteral("左右に並べて表示"));
  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  journeys::RunSteps(journey, row->open);
  ASSERT_TRUE(journeys::DialogTitled(journey, QString::fromUtf8(row->title))) << journey.ActiveDialogTitle().toStdString();
  row->edit(journey);
  // The click into the main window gives it the activation, as the window
  // system does, and brings OTHER.MPX's window forward.
  journeys::GiveActivationBack(journey);
  journeys::ClickTitleBar(journeys::DrawingWindowTitled(journey, QStringLiteral("OTHER.MPX")));
  ASSERT_TRUE(journey.WaitUntil([&journey] { return journey.frame().windowTitle() == QStringLiteral("ORVANE - OTHER.MPX"); }))
      << journey.frame().windowTitle().toStdString();
  ASSERT_TRUE(journeys::DialogTitled(journey, QString::fromUtf8(row->title))) << "the dialog went with the window";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journeys::RunSteps(journey, row->finish);
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();

  journey.Save();
  ExpectUnchanged(other_before, other);
  const journeys::IndependentDrawing other_saved = journeys::ReadIndependently(other);
  ASSERT_TRUE(other_saved.read) << other_saved.error;
  EXPECT_DOUBLE_EQ(other_saved.scale, 1.0 / 200);
  EXPECT_TRUE(other_saved.hidden_layers.empty());
  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  journey.Save();
  const journeys::IndependentDrawing plan_saved = journeys::ReadIndependently(plan);
  ASSERT_TRUE(plan_saved.read) << plan_saved.error;
  row->saved(plan_saved);
  if (row->figures_kept) ExpectSameFigures(plan_before, plan);
}

TEST(MdiCommandJourney, ScaleDialogWritesTheDrawingItWasOpenedOn) { DrawingDialogStaysWithItsDrawing("DSCALE"); }
TEST(MdiCommandJourney, DrawingSheetWritesTheDrawingItWasOpenedOn) { DrawingDialogStaysWithItsDrawing("PROPERTYD"); }
TEST(MdiCommandJourney, LayerTableWritesTheDrawingItWasOpenedOn) { DrawingDialogStaysWithItsDrawing("LAYERSET"); }
TEST(MdiCommandJourney, TextModifyWritesTheTextItWasOpenedOn) { DrawingDialogStaysWithItsDrawing("TMOD"); }
TEST(MdiCommandJourney, PropertySheetWritesTheFigureItWasOpenedOn) { DrawingDialogStaysWithItsDrawing("PROPERTY"); }

// LON inverts the display of PLAN.MPX, whose layer 2 is hidden: a click on
// OTHER.MPX's line of layer 2, shown there as it is, beeps and leaves
// OTHER.MPX alone; the click on PLAN.MPX's line then shows its layer 2 once
// Escape turns the display back.
TEST(MdiCommandJourney, LayerOnPicksOnlyInTheDrawingItInverted) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  auto write = [&journey](const char* file, bool hide_2) {
    return journey.WriteDrawing(file, [hide_2](document::COrvaneDoc& doc) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, 3000.5, 20000.25, 30000.75, 20000.25);
      r.set_attr(static_cast<std::uint16_t>((r.attr() & ~geometry::kLayerMask) | 2));
      doc.AddPrimitive(1, &r);
      const geometry::PrimitiveRecord q = journeys::LineRecord(doc, 3000.5, 10000.25, 30000.75, 10000.25);
      doc.AddPrimitive(1, &q);
      if (hide_2) doc.ShowLayer(2, 0, 0);
    });
  };
  const auto plan = write("PLAN.MPX", true);
  const auto other = write("OTHER.MPX", false);
  const auto other_before = Keep(other);
  journey.Start(std::vector<std::filesystem::path>{plan, other});
  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  journey.TypeLine(QStringLiteral("LON"));
  ASSERT_TRUE(CtrlTabToOther(journey));
  const int beeps = journey.beeps();
  journey.Click({15000.5, 20000.25});
  EXPECT_GT(journey.beeps(), beeps) << "a pick in the drawing LON did not invert was taken";
  EXPECT_TRUE(journey.ShowsFigureAt({15000.5, 20000.25})) << "OTHER.MPX's layer 2 vanished";
  ToWindow(journey, QStringLiteral("1 PLAN.MPX"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("LON"));
  journey.Click({15000.5, 20000.25});
  journey.Escape();
  EXPECT_TRUE(journeys::CommandEnds(journey));
  SavePlanThenOther(journey);
  ExpectUnchanged(other_before, other);
  const journeys::IndependentDrawing read_other = journeys::ReadIndependently(other);
  ASSERT_TRUE(read_other.read) << read_other.error;
  EXPECT_TRUE(read_other.hidden_layers.empty());
  const journeys::IndependentDrawing read_plan = journeys::ReadIndependently(plan);
  ASSERT_TRUE(read_plan.read) << read_plan.error;
  EXPECT_TRUE(read_plan.hidden_layers.empty()) << "PLAN.MPX's layer 2 picked in the inverted display stays hidden";
  EXPECT_EQ(read_plan.lines.size(), 2u);
}

}  // namespace
