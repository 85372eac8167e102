/*
 * Tests the camera command from the menu call to the records in the drawing, and the preview
 * functions on their own. The fixture runs the command in a harness with a fake 3D view and fake
 * windows; a test opens the dialog, presses buttons or types, and then checks the command's own
 * list, the dialog's controls, the drawing and the undo count. The command's list and the drawing
 * are checked separately because edits stay in the list until OK.
 */
#include "render/camera/camera_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "platform/testing/comma_locale.h"
#include "render/camera/camera_preview.h"
#include "view/navigation/navigation_target.h"

namespace render::camera {
namespace {

using command::testing::CommandHarness;
namespace f = geometry::fields::camera;
constexpr double kDeg = 180 / std::numbers::pi;

// Looks the slot up by keyword, so the fixture does not depend on the order of the command table;
// -1 when no slot has the keyword.
int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

// The 3D side of a drawing view: its transform, history and repaints.
class FakeNavigation : public view::navigation::NavigationTarget {
 public:
  view::ViewTransform& Transform() override { return transform; }
  view::ViewHistory& History() override { return history; }
  void InvalidateView() override { ++invalidations; }
  // Counts the call and then lets the base class do its work, so the history behaves as it does
  // for a view that does not override this.
  void PushViewHistory() override {
    ++pushes;
    NavigationTarget::PushViewHistory();
  }
  view::Box3 DrawingExtent() override { return {-1000, -1000, 0, 1000, 1000, 1000}; }
  // Keeps the kind the view had before the change, which lets a test check that the switch was
  // reported once and from the right projection.
  void ProjectionChanged(int old_kind) override { old_kinds.push_back(old_kind); }

  view::ViewTransform transform;
  view::ViewHistory history;
  int invalidations = 0, pushes = 0;
  std::vector<int> old_kinds;
};

// Stands in for the frame that owns the windows. Every OpenNew hands out the same `new_window`, so
// its transform shows the last camera put there, while `opened` tells how often one was asked for.
class FakeViews : public CameraViews {
 public:
  view::navigation::NavigationTarget* OpenNew(document::COrvaneDoc* doc) override {
    ++opened;
    return &new_window;
  }
  void Remember(view::navigation::NavigationTarget* target, int refno) override {
    remembered.push_back({target, refno});
  }
  void ShowMenuOfMode() override { ++menus_shown; }
  FakeNavigation new_window;
  int opened = 0, menus_shown = 0;
  std::vector<std::pair<view::navigation::NavigationTarget*, int>> remembered;
};

class CameraCommandTest : public ::testing::Test {
 protected:
  // Profile and views are registered globally before the command object is made. The view starts
  // in perspective with an eye, target and focus unlike any default, so a camera taken from it can
  // be recognised; its three extra angles are in radians.
  CameraCommandTest() {
    platform::SetAppProfile(&h.profile());
    SetCameraViews(&views);
    h.Put<CCamera>(SlotOf("CAMERA"));
    nav.transform.m_nProjection = view::kPerspective;
    nav.transform.m_EyeX = 100, nav.transform.m_EyeY = -5000, nav.transform.m_EyeZ = 1500;
    nav.transform.m_TargetX = 100, nav.transform.m_TargetY = 0, nav.transform.m_TargetZ = 800;
    nav.transform.m_FocalLength = 28;
    nav.transform.m_CameraExtra = {0.1, 0.2, 0.3};
  }
  // The body runs before the members are destroyed, so both global pointers are cleared while
  // `views` and the profile in `h` still exist.
  ~CameraCommandTest() override {
    SetCameraViews(nullptr);
    platform::SetAppProfile(nullptr);
  }
  // Null when the menu command is refused or when another command, or none, is current afterwards.
  // Callers check the result before they touch the dialog.
  CCamera* Open() {
    if (!h.app().OnMenuCommand(CCamera::kCommandId)) return nullptr;
    h.RunUntilIdle();
    auto* cmd = dynamic_cast<CCamera*>(h.app().current_command());
    if (cmd) {
      EXPECT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog());
    }
    return cmd;
  }
  // Runs the harness idle after the press, so that follow-up work is finished before the caller
  // looks at the result.
  void Press(CCamera* cmd, int id, bool ctrl = false) {
    cmd->dialog().PressButton(id, ctrl);
    h.RunUntilIdle();
  }
  // Goes straight to the drawing, without ReplaceCameras and its undo step. A failed ASSERT here
  // leaves only this helper, not the test that called it.
  void AddToDrawing(const std::string& name, int number, Point3 eye, Point3 target) {
    CameraRecords c = MakeCamera(number, name, eye, target, 35, 0, 0, 0);
    ASSERT_GE(h.doc().AddPrimitive(3, c.data()), 0);
  }
  std::vector<CameraRecords> InDrawing() { return LoadCameras(h.doc()); }
  // Degrees of the eye above the target's horizontal plane, computed apart from RotateCamera so
  // that the tests do not check its formula against itself.
  static double Elevation(const CameraRecords& c) {
    const Point3 e = Eye(c), t = Target(c);
    const double dx = e.x - t.x, dy = e.y - t.y, dz = e.z - t.z;
    return std::atan2(dz, std::hypot(dx, dy)) * kDeg;
  }
  // Degrees in the plan, counted from the x axis towards y. A point due south of `from` gives -90.
  static double Azimuth(Point3 from, Point3 to) {
    return std::atan2(to.y - from.y, to.x - from.x) * kDeg;
  }

  // The order of these members matters: the binding holds pointers to the harness view and to
  // `nav`, so it is declared after both and is released before either is destroyed.
  CommandHarness h;
  FakeNavigation nav;
  view::navigation::ScopedNavigationBinding binding{&h.view(), &nav};
  FakeViews views;
};

// Follows one camera the whole way: from the view into the list and the dialog, with OK into the
// drawing, then out and back in by undo and redo.
TEST_F(CameraCommandTest, CurrentAddsTheViewsCameraAndOkWritesItAsOneUndoStep) {
  CCamera* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_TRUE(cmd->dialog().Control(kCameraList).items.empty());
  Press(cmd, kCameraAddCurrent);
  ASSERT_EQ(cmd->cameras().size(), 1u);
  const CameraRecords& c = cmd->cameras()[0];
  EXPECT_EQ(CameraName(c), "新規カメラ-001");
  EXPECT_EQ(geometry::Get(c.data(), f::refno), 1);
  EXPECT_DOUBLE_EQ(Eye(c).y, -5000);
  EXPECT_DOUBLE_EQ(Target(c).z, 800);
  EXPECT_DOUBLE_EQ(geometry::Get(c.data(), f::fv), 28);
  // The view keeps the bank in radians and the record keeps it in degrees: 0.3 becomes about
  // 17.19.
  EXPECT_NEAR(geometry::Get(c.data(), f::ba), 0.3 * kDeg, 1e-9);
  EXPECT_EQ(cmd->dialog().Control(kCameraList).items, std::vector<std::string>{"新規カメラ-001"});
  EXPECT_EQ(cmd->dialog().Selection(kCameraList), 0);
  EXPECT_EQ(cmd->dialog().Text(kCameraEyeY), "-5000.000000");
  // Nothing is written before OK.
  EXPECT_TRUE(InDrawing().empty());
  // Read just before OK, so the difference of one below counts nothing but the write.
  const int steps = h.undo_steps();
  h.DialogOk();
  EXPECT_EQ(h.app().current_command(), nullptr);
  ASSERT_EQ(InDrawing().size(), 1u);
  EXPECT_EQ(CameraName(InDrawing()[0]), "新規カメラ-001");
  EXPECT_EQ(h.undo_steps(), steps + 1);
  h.doc().OnEditUndo();
  EXPECT_TRUE(InDrawing().empty());
  h.doc().OnEditRedo();
  EXPECT_EQ(InDrawing().size(), 1u);
}

// OK writes the list even when nothing was edited. The deletion of the old cameras and the adding
// of the new ones must form a single step, or one undo would leave the drawing with both sets or
// with none.
TEST_F(CameraCommandTest, OkWithoutChangesRewritesEveryCameraInOneStep) {
  ReplaceCameras(&h.doc(), {MakeCamera(4, "front", {0, -10, 5}, {}, 35, 0, 0, 0),
                            MakeCamera(7, "side", {10, 0, 5}, {}, 35, 0, 0, 0)});
  const int steps = h.undo_steps();
  // Records are appended, so a larger index after OK proves that the camera was rewritten and not
  // left in place.
  const int first_before = FindNextCamera(h.doc(), 0);
  CCamera* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->dialog().Control(kCameraList).items, (std::vector<std::string>{"front", "side"}));
  h.DialogOk();
  EXPECT_EQ(h.undo_steps(), steps + 1);
  const std::vector<CameraRecords> after = InDrawing();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(CameraName(after[1]), "side");
  EXPECT_EQ(geometry::Get(after[1].data(), f::refno), 7);
  // Written anew at the end (the old ones deleted); one undo brings back
  // the old records, and no more.
  EXPECT_GT(FindNextCamera(h.doc(), 0), first_before);
  h.doc().OnEditUndo();
  const std::vector<CameraRecords> undone = InDrawing();
  ASSERT_EQ(undone.size(), 2u);
  EXPECT_EQ(CameraName(undone[0]), "front");
  EXPECT_EQ(h.undo_steps(), steps);
  // Cancel (the title bar) writes nothing.
  cmd = Open();
  Press(cmd, kCameraDelete);
  h.DialogCancel();
  EXPECT_EQ(InDrawing().size(), 2u);
}

// Tells apart two counts that are easily confused: the name comes from the length of the list, the
// number from the largest one given so far.
TEST_F(CameraCommandTest, NamesAndNumbersOfAddedCameras) {
  // Nine cameras, so that the next one is the tenth and the padding has to give "010", not "0010".
  for (int k = 1; k <= 9; ++k) AddToDrawing("c" + std::to_string(k), k, {0, -1, 0}, {});
  CCamera* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  Press(cmd, kCameraAddCurrent);
  EXPECT_EQ(CameraName(cmd->cameras().back()), "新規カメラ-010");
  EXPECT_EQ(geometry::Get(cmd->cameras().back().data(), f::refno), 10);
  // A deletion between two additions does not give a number again.
  Press(cmd, kCameraDelete);
  EXPECT_EQ(cmd->cameras().size(), 9u);
  // The deleted camera was the last, so the selection falls back to the new last entry, index 8 of
  // nine.
  EXPECT_EQ(cmd->dialog().Selection(kCameraList), 8);
  Press(cmd, kCameraAddCurrent);
  // The nine cameras left have 9 as their largest number, and NextCameraNumber on them would give
  // 10 again. The command therefore has to remember the 10 it has already given out.
  EXPECT_EQ(geometry::Get(cmd->cameras().back().data(), f::refno), 11);
}

// Each row presses one button on a fresh camera and compares the change in angles and position
// with the expected one.
TEST_F(CameraCommandTest, TurningAndMovingTheSelectedCamera) {
  // Angles are changes in degrees, not final values. `moved` is the signed distance along the
  // view, and `target_azimuth_change` is looked at only in the Ctrl row.
  struct Case {
    int button;
    bool ctrl;
    double start_elevation;
    double elevation_change, eye_azimuth_change, target_azimuth_change, moved;
  };
  // Eye south of the target, 1000 away; rotate step 10, move step 1000.
  const Case cases[] = {
      {kCameraUp, false, 30, 5, 0, 0, 0},       {kCameraDown, false, 30, -5, 0, 0, 0},
      {kCameraLeft, false, 30, 0, -10, 0, 0},   {kCameraRight, false, 30, 0, 10, 0, 0},
      {kCameraLeft, true, 0, 0, 10, 10, 0},  // the target turns, the eye stays
      {kCameraUp, false, 88, 2, 0, 0, 0},       {kCameraForward, false, 30, 0, 0, 0, 1000},
      {kCameraBack, false, 30, 0, 0, 0, -1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const double e = c.start_elevation / kDeg;
    // At 30 degrees this is about (0, -866, 500); the distance to the origin is 1000 for every
    // elevation.
    const Point3 eye{0, -1000 * std::cos(e), 1000 * std::sin(e)};
    std::vector<CameraRecords> list{MakeCamera(1, "a", eye, {0, 0, 0}, 35, 0, 0, 0)};
    // Replaces the camera of the round before, so the drawing holds exactly one and index 0 is the
    // right one to select.
    ReplaceCameras(&h.doc(), list);
    CCamera* cmd = Open();
    ASSERT_NE(cmd, nullptr);
    cmd->dialog().UserSelect(kCameraList, 0);
    Press(cmd, c.button, c.ctrl);
    const CameraRecords& after = cmd->cameras()[0];
    // The row that starts at 88 expects 2 and not 5, because the elevation stops at 90.
    EXPECT_NEAR(Elevation(after) - c.start_elevation, c.elevation_change, 1e-9);
    // The plain differences need no wrapping: the eye stands at -90 and turns by at most 10, far
    // from the jump of atan2 at 180. In the Ctrl row it changes as well, although the eye stays,
    // since the line between the points turns: the target goes from 90 to 100 as seen from the
    // eye, so the eye goes from -90 to -80 as seen from the target.
    EXPECT_NEAR(Azimuth(Target(after), Eye(after)) - Azimuth({0, 0, 0}, eye), c.eye_azimuth_change,
                1e-9);
    if (c.ctrl) {
      EXPECT_NEAR(Azimuth(Eye(after), Target(after)) - Azimuth(eye, {0, 0, 0}),
                  c.target_azimuth_change, 1e-9);
      EXPECT_DOUBLE_EQ(Eye(after).y, eye.y);
    }
    // The target starts at the origin, so its new position is the offset itself. Forward by 1000
    // at 30 degrees gives about y = 866 and z = -500, downwards because the eye looks down at the
    // target.
    if (c.moved != 0) {
      // Along the view; the distance between eye and target stays.
      EXPECT_NEAR(Target(after).y, c.moved * std::cos(e), 1e-9);
      EXPECT_NEAR(Target(after).z, -c.moved * std::sin(e), 1e-9);
      EXPECT_NEAR(Eye(after).y - Target(after).y, eye.y, 1e-9);
    }
    // The edits show what was stored.
    char text[64];
    // Six decimals, the form in which the edits show a coordinate. The text is made from the
    // stored value, so an edit left at its old content fails here.
    std::snprintf(text, sizeof text, "%lf", Eye(after).z);
    EXPECT_EQ(cmd->dialog().Text(kCameraEyeZ), text);
    // Ends the command without writing, so that the next round can replace the camera and open the
    // dialog afresh.
    h.DialogCancel();
  }
}

TEST_F(CameraCommandTest, EditsTakeNumbersAsTypedAndKeepTheValueWhenEmptied) {
  AddToDrawing("a", 1, {1, 2, 3}, {4, 5, 6});
  CCamera* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CCameraDlg& d = cmd->dialog();
  d.UserSelect(kCameraList, 0);
  // Four kinds of input: leading blanks and a trailing unit are ignored, text without a number
  // counts as 0, an empty edit keeps the old value, here 3, and "nan" is not taken as a number,
  // since a NaN focus would make the camera fail IsShowable.
  d.UserSetText(kCameraEyeX, "  12.5mm");
  d.UserSetText(kCameraEyeY, "abc");
  d.UserSetText(kCameraEyeZ, "");
  d.UserSetText(kCameraFocus, "nan");
  d.UserSetText(kCameraName, "名前");
  Press(cmd, kCameraUpdate);
  const CameraRecords& c = cmd->cameras()[0];
  EXPECT_DOUBLE_EQ(Eye(c).x, 12.5);
  EXPECT_DOUBLE_EQ(Eye(c).y, 0);
  EXPECT_DOUBLE_EQ(Eye(c).z, 3);
  EXPECT_DOUBLE_EQ(geometry::Get(c.data(), f::fv), 0);
  EXPECT_EQ(CameraName(c), "名前");
  // The list entry has to follow the new name, not only the record.
  EXPECT_EQ(d.Control(kCameraList).items, std::vector<std::string>{"名前"});
}

// Under a locale with a decimal comma the edits show and take a point, as
// every other field does: they showed "1,250000", and "12.5" typed read 12.
TEST_F(CameraCommandTest, EditsUnderACommaDecimalLocaleKeepTheFraction) {
  // Declared before the dialog opens, so that both the filling of the edits and the reading back
  // run under the comma locale.
  platform::testing::CommaLocale comma;
  AddToDrawing("a", 1, {1.25, 2, 3}, {4, 5, 6.5});
  CCamera* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CCameraDlg& d = cmd->dialog();
  d.UserSelect(kCameraList, 0);
  EXPECT_EQ(d.Text(kCameraEyeX), "1.250000");
  EXPECT_EQ(d.Text(kCameraTargetZ), "6.500000");
  d.UserSetText(kCameraEyeX, "12.5");
  d.UserSetText(kCameraTargetY, "-0.75");
  Press(cmd, kCameraUpdate);
  const CameraRecords& c = cmd->cameras()[0];
  EXPECT_DOUBLE_EQ(Eye(c).x, 12.5);
  // This edit was not touched, so its value went out to text and back and must return unchanged.
  EXPECT_DOUBLE_EQ(Eye(c).y, 2);
  EXPECT_DOUBLE_EQ(Target(c).y, -0.75);
  EXPECT_DOUBLE_EQ(Target(c).z, 6.5);
}

// Runs KeepHiddenCoordinate through the whole command. The three coordinates of the old eye and of
// the picked point all differ, so each expected value shows which point a coordinate came from.
TEST_F(CameraCommandTest, PickedPointsKeepTheCoordinateTheViewDoesNotShow) {
  struct Case {
    int projection;
    bool typed;
    Point3 expected;  // the camera's eye after picking (7, 8, 9)
  };
  // The camera's eye is (1, 2, 3); the view gives (7, 8, 9).
  const Case cases[] = {
      {0, false, {7, 8, 3}}, {2, false, {1, 8, 9}}, {4, false, {1, 8, 9}}, {3, false, {7, 2, 9}},
      {5, false, {7, 2, 9}}, {7, false, {7, 8, 9}}, {0, true, {7, 8, 9}},
  };
  for (const Case& c : cases) {
    // Projection and typed flag in one number: 20 is a click in kind 2, and 1 is a typed point in
    // kind 0.
    SCOPED_TRACE(c.projection * 10 + c.typed);
    ReplaceCameras(&h.doc(), {MakeCamera(1, "a", {1, 2, 3}, {0, 0, 0}, 35, 0, 0, 0)});
    h.view().projection = c.projection;
    h.view().snap_finds = false;
    CCamera* cmd = Open();
    ASSERT_NE(cmd, nullptr);
    cmd->dialog().UserSelect(kCameraList, 0);
    Press(cmd, kCameraPickEye);
    // The dialog gives way while the point is picked and must be the current one again afterwards.
    EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
    EXPECT_EQ(h.last_prompt(), "視点位置を指示");
    if (c.typed) {
      h.Type("*7,8,9");
    } else {
      // The click itself carries only 7 and 8; the 9 comes from the queued snap answer. That is
      // what lets the rows tell a kept z from a picked one.
      h.view().snap_finds = true;
      h.view().snap_answers.push_back({7, 8, 9});
      h.ClickAt(7, 8);
    }
    // The dialog is back with the picked eye.
    ASSERT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog());
    const Point3 eye = Eye(cmd->cameras()[0]);
    EXPECT_DOUBLE_EQ(eye.x, c.expected.x);
    EXPECT_DOUBLE_EQ(eye.y, c.expected.y);
    EXPECT_DOUBLE_EQ(eye.z, c.expected.z);
    h.DialogCancel();
  }
}

// Goes through both prompts of a new camera and tries undo and redo at each stage, where running
// them would change the drawing under the open command.
TEST_F(CameraCommandTest, AddAndPickTakesEyeThenTargetAndUndoIsRefusedMeanwhile) {
  // Two undo steps, one of them undone: there is something to undo and to redo.
  ReplaceCameras(&h.doc(), {MakeCamera(1, "old", {0, -1, 0}, {}, 35, 0, 0, 0)});
  ReplaceCameras(&h.doc(), {});
  h.doc().OnEditUndo();
  h.view().projection = 7;
  CCamera* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  // Read with the command already open, so the final comparison covers the refused undos and redos
  // as well as OK.
  const int steps = h.undo_steps();
  // Undo while the dialog is up is the command's: refused with a beep.
  int beeps = h.beeps();
  h.doc().OnEditUndo();
  EXPECT_EQ(h.beeps(), beeps + 1);
  // Had the undo run, the camera "old" would be gone and the count 0. The same check after the
  // prompt also covers redo, which would empty the drawing again.
  EXPECT_EQ(InDrawing().size(), 1u);
  Press(cmd, kCameraAddPick);
  EXPECT_EQ(h.last_prompt(), "視点位置を指示");
  h.Type("*10,20,30");
  EXPECT_EQ(cmd->step(), 1);
  EXPECT_EQ(h.last_prompt(), "注視点位置を指示");
  beeps = h.beeps();
  h.doc().OnEditUndo();
  h.doc().OnEditRedo();
  EXPECT_EQ(h.beeps(), beeps + 2);
  EXPECT_EQ(InDrawing().size(), 1u);
  // A right click goes back to the eye; Esc there reopens the dialog.
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(cmd->step(), 0);
  // Going back to the first step drops the eye, so it is entered again before the target.
  h.Type("*10,20,30");
  h.Type("*40,50,60");
  ASSERT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog());
  ASSERT_EQ(cmd->cameras().size(), 2u);
  // The list already holds "old", so the new camera makes it two long and is named 002.
  EXPECT_EQ(CameraName(cmd->cameras()[1]), "新規カメラ-002");
  EXPECT_DOUBLE_EQ(Eye(cmd->cameras()[1]).z, 30);
  EXPECT_DOUBLE_EQ(Target(cmd->cameras()[1]).x, 40);
  EXPECT_EQ(cmd->dialog().Selection(kCameraList), 1);
  h.DialogOk();
  EXPECT_EQ(InDrawing().size(), 2u);
  EXPECT_EQ(h.undo_steps(), steps + 1);
}

// The view starts as a 2D plan, so a shown camera must change the projection kind as well as the
// points, and the old kind must be reported.
TEST_F(CameraCommandTest, ShowButtonsPutTheCameraIntoTheCurrentOrANewWindow) {
  AddToDrawing("a", 5, {0, -3000, 1000}, {0, 0, 500});
  nav.transform.m_nProjection = view::kPlan2D;
  CCamera* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  cmd->dialog().UserSelect(kCameraList, 0);
  Press(cmd, kCameraShowCurrent);
  EXPECT_EQ(h.app().current_command(), nullptr);
  const view::ViewTransform& t = nav.transform;
  EXPECT_EQ(t.m_nProjection, view::kPerspective);
  EXPECT_DOUBLE_EQ(t.m_EyeY, -3000);
  EXPECT_DOUBLE_EQ(t.m_TargetZ, 500);
  EXPECT_DOUBLE_EQ(t.m_FocalLength, 35);
  EXPECT_EQ(nav.pushes, 1);
  EXPECT_EQ(nav.old_kinds, std::vector<int>{view::kPlan2D});
  ASSERT_EQ(views.remembered.size(), 1u);
  // The second value is the camera's number, 5, not its index in the list, which is 0.
  EXPECT_EQ(views.remembered[0], (std::pair<view::navigation::NavigationTarget*, int>{&nav, 5}));
  // The target projects to the middle of the view.
  double u, v, depth;
  // A check of the finished transform and not only of its fields: the point looked at must land in
  // the middle of the screen rectangle, within one pixel for rounding to integers.
  t.ProjectToView(0, 0, 500, &u, &v, &depth);
  int px, py;
  t.WorldToScreen(u, v, &px, &py, 0);
  EXPECT_NEAR(px, (t.m_ScrLeft + t.m_ScrRight) / 2, 1);
  EXPECT_NEAR(py, (t.m_ScrTop + t.m_ScrBottom) / 2, 1);

  // Showing a camera ended the command, so it is opened again for the second button.
  cmd = Open();
  cmd->dialog().UserSelect(kCameraList, 0);
  Press(cmd, kCameraShowNew);
  EXPECT_EQ(views.opened, 1);
  EXPECT_EQ(views.new_window.transform.m_nProjection, view::kPerspective);
  // Still the one push from before: showing in a new window leaves the history of the current view
  // alone.
  EXPECT_EQ(nav.pushes, 1);
}

// Where the application follows the shown view between 2D and 3D, a shown
// camera switches it to 3D and the frame shows the 3D menu; in the other
// modes, and when nothing could be shown, the mode and the menu stay.
TEST_F(CameraCommandTest, AShownCameraSwitchesTheFollowingModeTo3D) {
  AddToDrawing("a", 5, {0, -3000, 1000}, {0, 0, 500});
  // The second camera, index 1 in the list, has a NaN in its eye, which IsShowable refuses.
  ASSERT_GE(h.doc().AddPrimitive(3, MakeCamera(6, "bad", {NAN, 0, 0}, {0, 0, 0}, 35, 0, 0, 0).data()), 0);
  struct Case {
    int use_3d, mode_before, camera, button;
    int mode_after, menus;
  };
  const Case cases[] = {
      {1, 0, 0, kCameraShowCurrent, 1, 1},  // follows: 2D becomes 3D
      {1, 0, 0, kCameraShowNew, 1, 1},
      {1, 1, 0, kCameraShowCurrent, 1, 1},  // already 3D: the menu is shown again
      {0, 0, 0, kCameraShowCurrent, 0, 0},  // 2D only
      {2, 0, 0, kCameraShowCurrent, 0, 0},  // 2D and 3D at once
      {1, 0, 1, kCameraShowCurrent, 0, 0},  // the damaged camera shows nothing
  };
  for (const Case& c : cases) {
    // Set again in every round, because a round that shows a camera can leave the application in
    // 3D mode.
    h.app().settings.nUse3d = c.use_3d;
    h.app().settings.Mode3D = c.mode_before;
    h.app().settings.nEdit3DKeep = 0;
    views.menus_shown = 0;
    CCamera* cmd = Open();
    ASSERT_NE(cmd, nullptr);
    cmd->dialog().UserSelect(kCameraList, c.camera);
    Press(cmd, c.button);
    EXPECT_EQ(h.app().current_command(), nullptr);
    EXPECT_EQ(h.app().settings.Mode3D, c.mode_after) << c.use_3d << " " << c.camera;
    EXPECT_EQ(views.menus_shown, c.menus) << c.use_3d << " " << c.camera;
    // 3D editing is on in the 3D mode it entered.
    if (c.menus) EXPECT_EQ(h.app().settings.nEdit3D, 1);
  }
}

TEST_F(CameraCommandTest, ADamagedCameraIsListedButNeverShown) {
  // A single NaN coordinate is enough; the other values are ordinary, so nothing else can be the
  // reason for the refusal.
  CameraRecords bad = MakeCamera(3, "bad", {NAN, 0, 0}, {0, 0, 0}, 35, 0, 0, 0);
  ASSERT_GE(h.doc().AddPrimitive(3, bad.data()), 0);
  CCamera* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->dialog().Control(kCameraList).items, std::vector<std::string>{"bad"});
  cmd->dialog().UserSelect(kCameraList, 0);
  const int beeps = h.beeps();
  // A refusal has to leave no trace in the view: one beep, no history entry and the fixture's own
  // eye still in place.
  Press(cmd, kCameraShowCurrent);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(nav.pushes, 0);
  EXPECT_EQ(nav.transform.m_nProjection, view::kPerspective);  // as it was
  EXPECT_DOUBLE_EQ(nav.transform.m_EyeY, -5000);
}

TEST(CameraPreview, DrawsEverySecondVisiblePrimitive) {
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(100), 1);
  const int a = doc.Add3DLine(0, 0, 0, 1, 0, 0);
  const int b = doc.Add3DLine(0, 0, 0, 0, 1, 0);
  const int c = doc.Add3DLine(0, 0, 0, 0, 0, 1);
  // With three visible lines the first and the third are taken, in array order, and the second is
  // passed over.
  EXPECT_EQ(PreviewPrimitives(doc), (std::vector<int>{a, c}));
  (void)b;
}

// Checks the transform by projecting points with it. The base is a 2D plan, so the perspective in
// the result can only come from the camera, whose kind is left at its default, and the base must
// still be a plan afterwards.
TEST(CameraPreview, TheCopyLooksThroughTheEditedCamera) {
  view::ViewTransform base;
  base.m_nProjection = view::kPlan2D;
  EditedCamera camera;
  camera.eye = {0, -5000, 1000};
  camera.target = {0, 0, 1000};
  const view::Box3 extent{-500, -500, 0, 500, 500, 2000};
  const view::ViewTransform t = PreviewTransform(base, camera, 200, 100, extent);
  EXPECT_EQ(base.m_nProjection, view::kPlan2D);
  EXPECT_EQ(t.m_nProjection, view::kPerspective);
  double u, v, depth;
  t.ProjectToView(0, 0, 1000, &u, &v, &depth);
  int px, py;
  t.WorldToScreen(u, v, &px, &py, 0);
  // The target belongs in the middle of the client of 200 by 100 pixels, at (100, 50).
  EXPECT_NEAR(px, 100, 1);
  EXPECT_NEAR(py, 50, 1);
  // A point to the right of the target shows right of the middle.
  t.ProjectToView(400, 0, 1000, &u, &v, &depth);
  t.WorldToScreen(u, v, &px, &py, 0);
  // The camera looks along +y, so +x lies to its right; a mirrored projection would pass the check
  // of the middle and fail here.
  EXPECT_GT(px, 100);
}

}  // namespace
}  // namespace render::camera
