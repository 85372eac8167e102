// 3D modelling commands through the real window.
#include <gtest/gtest.h>

#include <functional>

#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QWidget>

#include "app/qt/main_window.h"
#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

namespace line = geometry::fields::line;

// HEIGHT: the dialog's height and thickness reach the figure picked after
// OK, in the saved drawing. (The figure is replaced by its edited copy at
// the end of the records; it reads back once the native save compacts the
// records before writing them.)
TEST(HeightJourney, HeightAndThicknessReachThePickedFigure) {
  journeys::Journey journey;
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Height", "HeightFlag", 1u);
  journey.SetSetting("Height", "Height", std::string("2400"));
  journey.SetSetting("Height", "ThicknessFlag", 1u);
  journey.SetSetting("Height", "Thickness", std::string("120"));
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord r = journeys::LineRecord(doc, 0, -100, 300, -100);
    doc.AddPrimitive(1, &r);
  }));
  journey.TypeLine(QStringLiteral("HEIGHT"));
  ASSERT_NE(journey.ActiveDialog(), nullptr) << "HEIGHT shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Click({150, -100});
  EXPECT_TRUE(journey.frame().ActiveDocument()->IsModified()) << "the click gave the line no height";
  journey.Escape();
  journey.Escape();
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto lines = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(geometry::Get(lines[0], line::h), 2400);
  EXPECT_DOUBLE_EQ(geometry::Get(lines[0], line::t), 120);
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.lines.size(), 1u) << saved.Describe();
  EXPECT_TRUE(saved.HoldsLine({0, -100}, {300, -100})) << saved.Describe();
  EXPECT_EQ(saved.lines[0].h, 2400);
  EXPECT_EQ(saved.lines[0].t, 120);
}

// A check box of the shown dialog brought to ticked, clicked only when it
// shows the box empty (typing into its value may have ticked it).
void Tick(journeys::Journey& journey, int id) {
  QWidget* box = journeys::DialogControl(journey, id);
  ASSERT_NE(box, nullptr) << "no check box " << id;
  if (!box->property("checked").toBool()) journeys::ClickControl(journey, id);
  EXPECT_TRUE(box->property("checked").toBool()) << "the box " << id << " did not take the click";
}

// HEIGHT after a run, asking for the next selection: the right button
// there brings its dialog back, whose キャンセル ends the command; the
// drawing is saved.
void EndHeightAtItsSelectionAndSave(journeys::Journey& journey) {
  EXPECT_EQ(journey.prompt(), QStringLiteral("図形を選択してください")) << "the selection is not asked again";
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("高さと厚み"))
      << "the right button at the selection did not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "HEIGHT runs on after キャンセル";
  journey.Save();
}

// HEIGHT from its menu item (属性/高さと厚み): the height taken from a line
// lying at 1000 with the dialog's 図面 button (a click on nothing beeps and
// asks again), the thickness typed; after OK a polyline and an ellipse
// picked together get the values at once and the selection is asked
// again, where the right button brings the dialog back and キャンセル ends
// the command. The reopened drawing holds the polyline raised on its head
// and on each segment; the ellipse keeps its own height, as the command
// passes top-level ellipses over; the line it was taken from is unchanged.
TEST(HeightJourney, HeightTakenFromTheDrawingReachesThePickedPolylineFromTheMenu) {
  journeys::Journey journey(std::chrono::seconds(60));
  // The menu item is greyed unless the 3D functions are in use.
  journeys::StartWith3D(journey, "HEIGHTS.MPX", [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord source = journeys::LineRecord(doc, 2000, 10000, 8000, 10000);
    geometry::Set(&source, line::h, 1000.0);
    doc.AddPrimitive(1, &source);
    const double xs[] = {12000, 16000, 16000}, ys[] = {10000, 10000, 14000};
    geometry::PrimitiveRecord path[3];
    const int n = doc.MakePolyline(path, 3, xs, ys, 0, 0, 0, 0, 0);
    ASSERT_EQ(n, 3);
    doc.AddPrimitive(n, path);
    ASSERT_GE(doc.AddEllipse(24000, 12000, 2000, 1000, 0, 300, 0), 0);
  });
  const QString title = QStringLiteral("高さと厚み");
  journey.Menu({QStringLiteral("属性"), QStringLiteral("高さと厚み")});
  ASSERT_EQ(journey.ActiveDialogTitle(), title) << "HEIGHT shows no dialog";
  journeys::ClickControl(journey, 1317);
  ASSERT_TRUE(journey.ActiveDialogTitle().isEmpty()) << "the dialog stays after 図面";
  const int beeps = journey.beeps();
  journey.Click({5000, 30000});
  EXPECT_GT(journey.beeps(), beeps) << "a click on nothing gave a height";
  EXPECT_TRUE(journey.ActiveDialogTitle().isEmpty()) << "the dialog came back without a height";
  journey.Click({5000, 10000});
  ASSERT_EQ(journey.ActiveDialogTitle(), title) << "the dialog did not come back with the height";
  QWidget* height = journeys::DialogControl(journey, 187);
  ASSERT_NE(height, nullptr);
  EXPECT_DOUBLE_EQ(height->property("text").toString().toDouble(), 1000) << "not the picked line's height";
  Tick(journey, 192);
  journeys::TypeOver(journeys::DialogControl(journey, 1075), QStringLiteral("2400"));
  Tick(journey, 194);
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("図形を選択してください"));
  journey.Click({14000, 10000}, Qt::LeftButton, Qt::ShiftModifier);
  journey.Click({26000, 12000});
  EXPECT_TRUE(journeys::CommandRuns(journey, QStringLiteral("HEIGHT"))) << "HEIGHT ended after one selection";
  ASSERT_NO_FATAL_FAILURE(EndHeightAtItsSelectionAndSave(journey));

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto polylines = journeys::LivePrimitives(*back, geometry::OBJ_POLYLINE);
  ASSERT_EQ(polylines.size(), 1u);
  const geometry::PrimitiveRecord* poly = polylines[0];
  EXPECT_DOUBLE_EQ(geometry::Get(poly, geometry::fields::polyline::h), 1000) << "the polyline's head";
  EXPECT_DOUBLE_EQ(geometry::Get(poly, geometry::fields::polyline::t), 2400) << "the polyline's head";
  for (int k = 1; k < poly->nrec(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_DOUBLE_EQ(geometry::Get(poly + k, line::h), 1000) << "a segment stayed down";
    EXPECT_DOUBLE_EQ(geometry::Get(poly + k, line::t), 2400) << "a segment kept its thickness";
  }
  const geometry::PrimitiveRecord* ellipse = journeys::OnlyLivePrimitive(*back, geometry::OBJ_ELLIPSE);
  ASSERT_NE(ellipse, nullptr);
  EXPECT_DOUBLE_EQ(geometry::Get(ellipse, geometry::fields::ellipse::h), 300) << "the ellipse's height changed";
  EXPECT_DOUBLE_EQ(geometry::Get(ellipse, geometry::fields::ellipse::t), 0) << "the ellipse's thickness changed";
  const geometry::PrimitiveRecord* source = journeys::OnlyLivePrimitive(*back, geometry::OBJ_LINE);
  ASSERT_NE(source, nullptr);
  EXPECT_DOUBLE_EQ(geometry::Get(source, line::h), 1000);
  EXPECT_DOUBLE_EQ(geometry::Get(source, line::t), 0) << "the line the height was taken from changed";
}

// The pixels of the picture that differ from its top left corner, the
// background.
int DrawnPixels(const QImage& picture) {
  if (picture.isNull()) return 0;
  const QRgb background = picture.pixel(0, 0);
  int drawn = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) drawn += picture.pixel(x, y) != background ? 1 : 0;
  return drawn;
}

// HEIGHT over walls selected before it starts, in the axonometric view: the
// two edge lines of a wall picked idle ("IdleSel" 1) in the plan, the view
// turned to NE, then HEIGHT from its menu item with a thickness of 2400:
// OK raises them at once, and the view shows the walls standing (far more
// drawn than the two flat lines), before anything else is done. The
// reopened drawing holds both edges 2400 thick.
TEST(HeightJourney, WallsSelectedFirstRiseInTheAxonometricView) {
  journeys::Journey journey(std::chrono::seconds(60));
  // Idle clicks select, each picking one figure.
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SelectType", 1u);
  journeys::StartWith3D(journey, "WALLS.MPX", [](document::COrvaneDoc& doc) {
    for (const double y : {19000.0, 21000.0}) {
      geometry::PrimitiveRecord edge = journeys::LineRecord(doc, 10000, y, 30000, y);
      doc.AddPrimitive(1, &edge);
    }
  });
  journey.Click({20000, 19000}, Qt::LeftButton, Qt::ShiftModifier);
  journey.Click({20000, 21000}, Qt::LeftButton, Qt::ShiftModifier);
  journey.TypeLine(QStringLiteral("NE"));
  // The turned view paints from the event loop.
  journey.WaitUntil([&journey] { return DrawnPixels(journey.ViewPicture()) > 0; }, 5000);
  const int flat = DrawnPixels(journey.ViewPicture());
  ASSERT_GT(flat, 0) << "the axonometric view shows nothing";
  journey.Menu({QStringLiteral("属性"), QStringLiteral("高さと厚み")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("高さと厚み")) << "HEIGHT shows no dialog";
  journeys::TypeOver(journeys::DialogControl(journey, 1075), QStringLiteral("2400"));
  Tick(journey, 194);
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.WaitUntil([&journey, flat] { return DrawnPixels(journey.ViewPicture()) > flat * 3 / 2; }, 5000);
  const int raised = DrawnPixels(journey.ViewPicture());
  // Each wall face adds its two upright edges and its top edge to the
  // line drawn flat.
  EXPECT_GT(raised, flat * 3 / 2) << "the view does not show the walls standing (" << flat << " pixels before, "
                                   << raised << " after)";
  ASSERT_NO_FATAL_FAILURE(EndHeightAtItsSelectionAndSave(journey));

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto edges = journeys::LivePrimitives(*back, geometry::OBJ_LINE);
  ASSERT_EQ(edges.size(), 2u);
  for (const auto* edge : edges) EXPECT_DOUBLE_EQ(geometry::Get(edge, line::t), 2400) << "an edge stayed flat";
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.lines.size(), 2u) << saved.Describe();
  for (const double y : {19000.0, 21000.0}) EXPECT_TRUE(saved.HoldsLine({10000, y}, {30000, y})) << saved.Describe();
  for (const journeys::SavedLine& edge : saved.lines) {
    EXPECT_EQ(edge.h, 0) << "an edge left the ground in the file";
    EXPECT_EQ(edge.t, 2400) << "an edge stayed flat in the file";
  }
}

// Whether an item of a menu of the menu bar shows enabled when a user
// opens the menu (the texts compared without their mnemonics and trailing
// dots); the menu is closed again with Escape.
bool ShownEnabled(journeys::Journey& journey, const QString& menu_text, const QString& item_text) {
  const auto plain = [](QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)"))).remove(QLatin1Char('&'));
    while (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text.trimmed();
  };
  QMenuBar* bar = journey.frame().menuBar();
  QAction* top = nullptr;
  for (QAction* action : bar->actions())
    if (plain(action->text()) == menu_text) top = action;
  if (top == nullptr || top->menu() == nullptr) {
    ADD_FAILURE() << "no menu " << menu_text.toStdString();
    return false;
  }
  // The menus are greyed while a modeless dialog is shown and come back as
  // it closes; a menu greyed for another reason fails here by name.
  EXPECT_TRUE(journey.WaitUntil([top] { return top->isEnabled(); }, 5000))
      << "the menu " << menu_text.toStdString() << " stays greyed";
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
  QMenu* menu = top->menu();
  EXPECT_TRUE(journey.WaitUntil([menu] { return menu->isVisible(); }, 5000)) << "the menu " << menu_text.toStdString()
                                                                               << " did not open";
  // The window system gives the opened menu the focus from the event loop.
  journey.WaitUntil([menu] { return QGuiApplication::focusWindow() == menu->windowHandle(); }, 2000);
  bool enabled = false, found = false;
  for (QAction* item : top->menu()->actions())
    if (plain(item->text()) == item_text) {
      found = true;
      enabled = item->isEnabled();
    }
  EXPECT_TRUE(found) << "no item " << item_text.toStdString() << " in " << menu_text.toStdString();
  QTest::keyClick(menu, Qt::Key_Escape);
  EXPECT_TRUE(journey.WaitUntil([menu] { return !menu->isVisible(); }, 5000)) << "Escape left the menu open";
  if (bar->activeAction() != nullptr) QTest::keyClick(bar, Qt::Key_Escape);
  EXPECT_TRUE(journey.WaitUntil([bar] { return bar->activeAction() == nullptr; }, 5000))
      << "the menu bar keeps the keys after Escape";
  return enabled;
}

// The menus, greyed while a modeless dialog is shown, come back on the
// frame's next idle pass after it closed, and with them the keys of their
// items (Ctrl+E): a user waits for that before the next key.
void WaitForTheMenus(journeys::Journey& journey) {
  QMenuBar* bar = journey.frame().menuBar();
  ASSERT_TRUE(journey.WaitUntil(
      [bar] {
        for (QAction* action : bar->actions())
          if (!action->isEnabled()) return false;
        return true;
      },
      5000))
      << "the menus stay greyed";
}

// 3D editing switched with Ctrl+E where 2D and 3D work take turns ("3D"/
// "nUse3d" 1): off at the start, the 3D move is greyed and the 2D one not;
// Ctrl+E turns it on, the view to an axonometric one, and the greying the
// other way round; while CUBE waits for its point Ctrl+E only beeps;
// Ctrl+E again turns it off. A cuboid placed while it is on is saved.
TEST(SolidJourney, CtrlESwitches3DEditingAndTheMenusFollow) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("3D", "nUse3d", 1u);
  journey.SetSetting("3D", "3D Mode", 0u);
  journey.Start(journey.WriteDrawing("MODE3.MPX"));
  const QString edit = QStringLiteral("図形操作"), move3d = QStringLiteral("移動：3D"), move = QStringLiteral("移動");
  EXPECT_FALSE(ShownEnabled(journey, edit, move3d)) << "the 3D move is open with 3D editing off";
  EXPECT_TRUE(ShownEnabled(journey, edit, move)) << "the 2D move is greyed with 3D editing off";
  journey.Key(Qt::Key_E, Qt::ControlModifier);
  QMdiSubWindow* window = journey.frame().mdi_area()->activeSubWindow();
  ASSERT_NE(window, nullptr);
  // The frame's quarter-second timer brings the titles up to date.
  EXPECT_TRUE(journey.WaitUntil([window] { return window->windowTitle().endsWith(QStringLiteral(" - [アクソノメトリック]")); }))
      << "the view did not turn axonometric: " << window->windowTitle().toStdString();
  EXPECT_TRUE(ShownEnabled(journey, edit, move3d)) << "Ctrl+E did not open the 3D move";
  EXPECT_FALSE(ShownEnabled(journey, edit, move)) << "the 2D move is open with 3D editing on";

  journey.TypeLine(QStringLiteral("CUBE"));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("直方体(3D)")) << "CUBE shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  journeys::GiveActivationBack(journey);
  ASSERT_NO_FATAL_FAILURE(WaitForTheMenus(journey));
  const int beeps = journey.beeps();
  journey.Key(Qt::Key_E, Qt::ControlModifier);
  EXPECT_GT(journey.beeps(), beeps) << "Ctrl+E while CUBE runs did not beep";
  EXPECT_EQ(journey.running_command(), QStringLiteral("CUBE"));
  journey.TypeLine(QStringLiteral("*20000,20000"));
  journey.Escape();
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("直方体(3D)")) << "Escape did not bring CUBE's dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  ASSERT_TRUE(journey.running_command().isEmpty()) << "CUBE runs on";
  EXPECT_TRUE(ShownEnabled(journey, edit, move3d)) << "Ctrl+E while CUBE ran switched 3D editing off";

  journeys::GiveActivationBack(journey);
  ASSERT_NO_FATAL_FAILURE(WaitForTheMenus(journey));
  const int beeps_before_second = journey.beeps();
  journey.Key(Qt::Key_E, Qt::ControlModifier);
  EXPECT_TRUE(journey.WaitUntil([window] { return !window->windowTitle().contains(QLatin1Char('[')); }))
      << "the plan keeps a projection's title: " << window->windowTitle().toStdString();
  EXPECT_FALSE(ShownEnabled(journey, edit, move3d))
      << "the second Ctrl+E did not grey the 3D move; it beeped " << journey.beeps() - beeps_before_second
      << " times; command \"" << journey.running_command().toStdString() << "\"";
  EXPECT_TRUE(ShownEnabled(journey, edit, move)) << "the second Ctrl+E did not open the 2D move";
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const geometry::PrimitiveRecord* cuboid = journeys::OnlyLivePrimitive(*back, geometry::OBJ_PACKAGE);
  ASSERT_NE(cuboid, nullptr);
  journeys::ExpectExtents(journeys::ExtentsOf(*back, cuboid), {19500, 19500, -500}, {20500, 20500, 500});
  journeys::ExpectSavedBoxes(journey.DrawingPath(), {{{19500, 19500, -500}, {20500, 20500, 500}}});
}

namespace solids {

void StartWith3D(journeys::Journey& journey, const std::function<void(document::COrvaneDoc&)>& fill = {}) {
  journeys::StartWith3D(journey, "SOLID.MPX", fill);
}

}  // namespace solids

// CUBE places a cuboid centred on each point, the right button brings its
// dialog back and キャンセル ends it; MOVE3D (its menu item) then moves the
// picked cuboid by a base point and a destination, its right button at the
// destination step going back to the base point. The reopened drawing holds the one
// six-faced solid where it was moved to.
TEST(SolidJourney, CubePlacedThenMovedByPointsSurvivesReopen) {
  journeys::Journey journey(std::chrono::seconds(60));
  solids::StartWith3D(journey);

  journey.TypeLine(QStringLiteral("CUBE"));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("直方体(3D)")) << "CUBE shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("直方体の挿入基点を指示"));
  journey.TypeLine(QStringLiteral("*20000,20000"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("CUBE")) << "CUBE ended after one cuboid";
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("直方体(3D)")) << "the right button did not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "CUBE runs on after キャンセル";

  journey.Menu({QStringLiteral("図形操作"), QStringLiteral("移動：3D")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("移動(３D)")) << "MOVE3D shows no dialog";
  journey.ClickDialogButton(QStringLiteral("OK"));
  // The cuboid's left face, seen edge on from above.
  journey.Click({19500, 20000});
  EXPECT_EQ(journey.prompt(), QStringLiteral("移動の基点を指示")) << "the click selected nothing";
  journey.TypeLine(QStringLiteral("*20000,20000"));
  EXPECT_EQ(journey.prompt(), QStringLiteral("移動の目的点を指示"));
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  EXPECT_EQ(journey.prompt(), QStringLiteral("移動の基点を指示")) << "the right button did not go back a step";
  journey.TypeLine(QStringLiteral("*20000,20000"));
  journey.TypeLine(QStringLiteral("*25000,21000"));
  // Back at the selection: the right button there shows the dialog again.
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("移動(３D)"));
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "MOVE3D runs on after キャンセル";
  EXPECT_TRUE(journey.ShowsFigureAt({24500, 21000})) << "no cuboid in the view where it went";
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto found = journeys::LivePrimitives(*back, geometry::OBJ_PACKAGE);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->nrec(), 31);
  journeys::ExpectExtents(journeys::ExtentsOf(*back, found[0]), {24500, 20500, -500}, {25500, 21500, 500});
  journeys::ExpectSavedBoxes(journey.DrawingPath(), {{{24500, 20500, -500}, {25500, 21500, 500}}});
}

// EXTRUDE (its menu item): a length typed in its dialog and the Z axis
// chosen there sweep the picked line upwards at once; the right button at
// the next selection brings the dialog back and キャンセル ends it. The
// reopened drawing holds the swept face where the line was, and no line.
TEST(SolidJourney, ExtrudeSweepsThePickedLineByTheTypedLength) {
  journeys::Journey journey(std::chrono::seconds(60));
  solids::StartWith3D(journey, [](document::COrvaneDoc& doc) {
    geometry::PrimitiveRecord r = journeys::LineRecord(doc, 3000, 20000, 13000, 20000);
    doc.AddPrimitive(1, &r);
  });
  journey.Menu({QStringLiteral("３次元化"), QStringLiteral("引き伸ばし")});
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("引き伸ばし")) << "EXTRUDE shows no dialog";
  // The length typed ticks its box ("引き伸し量").
  journeys::TypeOver(journeys::DialogControl(journey, 1580), QStringLiteral("3000"));
  journeys::ChooseWithKeys(journeys::DialogControl(journey, 135), QStringLiteral("Z軸"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Click({8000, 20000});
  EXPECT_EQ(journey.running_command(), QStringLiteral("EXTRUDE"));
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_EQ(journey.ActiveDialogTitle(), QStringLiteral("引き伸ばし")) << "the right button did not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "EXTRUDE runs on after キャンセル";
  journey.Save();

  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(journeys::LivePrimitives(*back, geometry::OBJ_LINE).empty()) << "the swept line stays";
  // A straight line sweeps one four-sided face of its own.
  const auto found = journeys::LivePrimitives(*back, geometry::OBJ_3DPOLY);
  ASSERT_EQ(found.size(), 1u);
  journeys::ExpectExtents(journeys::ExtentsOf(*back, found[0]), {3000, 20000, 0}, {13000, 20000, 3000});
  journeys::ExpectSavedBoxes(journey.DrawingPath(), {{{3000, 20000, 0}, {13000, 20000, 3000}}});
  EXPECT_TRUE(journeys::ReadIndependently(journey.DrawingPath()).lines.empty()) << "the swept line stays in the file";
}

// The saved drawing holds the one cuboid of 1000 placed at (20000, 20000),
// its centre turned a quarter about (19000, 20000).
void ExpectTheCuboidTurnedAQuarterAboutItsLeft(const journeys::Journey& journey) {
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const auto found = journeys::LivePrimitives(*back, geometry::OBJ_PACKAGE);
  ASSERT_EQ(found.size(), 1u);
  journeys::ExpectExtents(journeys::ExtentsOf(*back, found[0]), {18500, 20500, -500}, {19500, 21500, 500});
  journeys::ExpectSavedBoxes(journey.DrawingPath(), {{{18500, 20500, -500}, {19500, 21500, 500}}});
}

// ROTATE3D (its menu item) with the angle typed in its dialog: a cuboid
// placed with CUBE and picked turns at once about the Z axis through the
// typed centre; the right button at the next selection brings the dialog
// back and キャンセル ends it. The reopened drawing holds the cuboid turned.
TEST(SolidJourney, Rotate3DTurnsThePickedCuboidAboutTheTypedCentre) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("Rotate3D", "nRotateAxis", 2u);
  journey.SetSetting("Rotate3D", "Rotation", 1u);
  solids::StartWith3D(journey);
  journey.TypeLine(QStringLiteral("CUBE"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("*20000,20000"));
  journey.Escape();
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  ASSERT_TRUE(journey.running_command().isEmpty()) << "CUBE runs on";

  journey.Menu({QStringLiteral("図形操作"), QStringLiteral("回転：3D")});
  ASSERT_FALSE(journey.ActiveDialogTitle().isEmpty()) << "ROTATE3D shows no dialog";
  journeys::TypeOver(journeys::DialogControl(journey, 110), QStringLiteral("90"));
  journey.ClickDialogButton(QStringLiteral("OK"));
  journey.Click({19500, 20000});
  journey.TypeLine(QStringLiteral("*19000,20000"));
  journey.RightClick(journey.ViewPoint(0.9, 0.9));
  ASSERT_FALSE(journey.ActiveDialogTitle().isEmpty()) << "the right button did not bring the dialog back";
  journey.ClickDialogButton(QStringLiteral("キャンセル"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "ROTATE3D runs on after キャンセル";
  journey.Save();
  ExpectTheCuboidTurnedAQuarterAboutItsLeft(journey);
}

// ROTATE3 (typed) with the angle from four reference points, as the
// dialog's defaults give it: the centre typed, the direction from the
// first to the second point turned onto the direction from the third to
// the fourth, here a quarter turn. A second point on the first is refused
// with its message; the right button at the second point and Escape at
// the fourth each go back a point; after the turn the selection is asked
// again, where the right button brings the dialog back and キャンセル ends
// the command. The reopened drawing holds the cuboid turned about the
// centre.
TEST(SolidJourney, Rotate3DByFourReferencePointsTurnsTheCuboid) {
  using journeys::Answer;
  using journeys::Esc;
  using journeys::Prompt;
  using journeys::Typed;
  journeys::Journey journey(std::chrono::seconds(60));
  solids::StartWith3D(journey);
  journeys::RunSteps(journey, {Answer("OK"), Typed("CUBE"), Typed("*20000,20000"), Answer("キャンセル"), Esc(),
                               journeys::Idle()});
  journeys::RunSteps(
      journey,
      {Answer("OK"), Typed("ROTATE3"), journeys::At(19500, 20000), Prompt("回転の中心を指示"), Typed("*19000,20000,0"),
       Prompt("回転の参照点の１点目を指示"), Typed("*19000,20000,0"), Prompt("回転の参照点の２点目を指示"),
       journeys::Right(), Prompt("回転の参照点の１点目を指示"), Typed("*19000,20000,0"), Answer("OK"),
       Typed("*19000,20000,0"), Prompt("回転の参照点の２点目を指示"), Typed("*20000,20000,0"),
       Prompt("回転の参照点の３点目を指示"), Typed("*19000,20000,0"), Prompt("回転の参照点の４点目を指示"), Esc(),
       Prompt("回転の参照点の３点目を指示"), Typed("*19000,20000,0"), Typed("*19000,21000,0"), journeys::Running(),
       Prompt("図形を選択してください"), Answer("キャンセル"), journeys::Right(), journeys::Idle()});
  journey.Save();
  ExpectTheCuboidTurnedAQuarterAboutItsLeft(journey);
}

}  // namespace
