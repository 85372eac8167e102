// TWEEZERS: the frame grips and figure rules, dialog 138, and scripted runs
// through the command harness with two in-memory drawings.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "commands/draw/draw_kit.h"
#include "commands/edit/stretch_annotations.h"
#include "commands/edit/tests/edit_test_support.h"
#include "commands/edit/tweezers_command.h"
#include "commands/edit/tweezers_geometry.h"
#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "document/rect_items.h"
#include "geometry/record_transform.h"
#include "platform/messages.h"

namespace commands::edit::testing {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace ellipse = geometry::fields::ellipse;
namespace text = geometry::fields::text;
namespace poly = geometry::fields::polyline;

// The menu id handed to StartMenu. Going through the menu, rather than constructing CTweezers
// directly, makes the runs below pass through dialog 138 before the first click.
constexpr int kTweezers = 32828;

// The only package of the drawing (-1 when none or several).
int OnlyPackage(EditHarness& local) {
  // The loop keeps counting after the first hit, so a second display package left behind by an
  // edit gives -1 instead of passing unnoticed. The result is an offset from records(), the form
  // the scripted picks take, so it has to be looked up again after Compact.
  int package = -1, packages = 0;
  for (const PrimitiveRecord* r : local.Live())
    if (r->type() == geometry::OBJ_PACKAGE) {
      package = static_cast<int>(r - local.doc().records());
      ++packages;
    }
  return packages == 1 ? package : -1;
}

// Starts TWEEZERS of `kind` in `local` and clicks at (x, y), where the
// primitive at `index` is picked; the running command.
CTweezers* GrabAt(EditHarness& local, int index, double x, double y, int kind) {
  // The script is keyed by the point, so the hit is found by a click at the same (x, y) as the
  // ClickAt below. A click elsewhere would not find this figure.
  local.view().picks_script.nearest[command::testing::FakePicks::At({x, y})] = {
      0xFFFFFFFF, {{index, 0.0}}};
  // The kind has to be in the profile before StartMenu, because the dialog takes its checked
  // button from there. The "Dim" entry is left as it is, so a caller that needs one writes it
  // before calling.
  local.profile().WriteInt("Tweezers", "Type", kind);
  if (!local.StartMenu(kTweezers)) return nullptr;
  local.DialogOk();
  local.ClickAt(x, y);
  // A non-null result says that TWEEZERS is running, not that the figure was taken. A refused grab
  // leaves the command at step 0, which is why callers check step() as well as the pointer.
  return dynamic_cast<CTweezers*>(local.app().current_command());
}

// ----- Figure rules

TEST(TweezersGeometry, FrameGripsByThirds) {
  // The frame from (0, 0) to (90, 30): thirds of 30 across, 10 up.
  const struct {
    // The codes count the nine fields row by row from the top left: 1 to 3 above, 4 to 6 in the
    // middle, 7 to 9 below. The click (5, 25) has x under 30 and y over 20, hence code 1 and the
    // corner (0, 30). With left_right_only the height is ignored, so the same click gives code 4
    // and the grip lies on the base line at (0, 0).
    double px, py;
    bool left_right_only;
    int code;
    double gx, gy;
  } cases[] = {
      {5, 25, false, 1, 0, 30},   {45, 25, false, 2, 45, 30}, {85, 25, false, 3, 90, 30},
      {5, 15, false, 4, 0, 15},   {85, 15, false, 6, 90, 15}, {5, 5, false, 7, 0, 0},
      {45, 5, false, 8, 45, 0},   {85, 5, false, 9, 90, 0},   {5, 25, true, 4, 0, 0},
      {85, 5, true, 6, 90, 0},    {45, 25, true, 5, -1, -1},
  };
  for (const auto& c : cases) {
    // Starting at -1 makes an untouched output visible. The row (45, 25) with left_right_only
    // expects code 5 and still -1 in both, as the middle stores no grip point there either.
    double gx = -1, gy = -1;
    EXPECT_EQ(ClassifyFrameGrip(0, 0, 90, 30, 0, c.px, c.py, c.left_right_only, &gx, &gy), c.code)
        << c.px << "," << c.py;
    EXPECT_NEAR(gx, c.gx, 1e-9) << c.px << "," << c.py;
    EXPECT_NEAR(gy, c.gy, 1e-9) << c.px << "," << c.py;
  }
  // The middle third both ways stores nothing.
  double gx = 7, gy = 8;
  EXPECT_EQ(ClassifyFrameGrip(0, 0, 90, 30, 0, 45, 15, false, &gx, &gy), 5);
  EXPECT_EQ(gx, 7);
  EXPECT_EQ(gy, 8);
  // Corners in either order; a frame turned by 90 degrees about its corner.
  EXPECT_EQ(ClassifyFrameGrip(90, 30, 0, 0, 0, 85, 25, false, &gx, &gy), 3);
  // Turning the click (-25, 85) back by 90 degrees about (0, 0) gives (85, 25), the top right
  // field. The corner (90, 30) turned forward lies at (-30, 90), so the grip point comes back in
  // drawing coordinates and not in those of the frame.
  EXPECT_EQ(ClassifyFrameGrip(0, 0, 90, 30, 90, -25, 85, false, &gx, &gy), 3);
  EXPECT_NEAR(gx, -30, 1e-9);
  EXPECT_NEAR(gy, 90, 1e-9);
}

// The fixed ends are p1 (10, 0) and p2 (-10, 0), and the third point varies. The ends are not
// interchangeable: 0.0005 from p1 is a squared distance of 2.5e-7, under 1e-6, and counts as
// valid, while the same distance from p2 does not. Swapping the arguments would therefore change
// the answer for points close to an end.
TEST(TweezersGeometry, ThreePointArcTest) {
  const struct {
    double x3, y3;
    int valid;
  } cases[] = {
      {0, 10, 1},         // a half circle
      {10.0005, 0, 1},    // on p1 within 1e-6 squared: valid
      {-10.0005, 0, 0},   // on p2: not
      {3, 0, 0},          // on the line through p1 and p2
      {0, -10, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsValidThreePointArc(10, 0, -10, 0, c.x3, c.y3), c.valid) << c.x3 << "," << c.y3;
}

// The point sets are ordered: entries 0 and 1 are the ends of a half, entry 2 is a point the half
// passes through. Both halves share the ends (10, 0) and (-10, 0), and just the quarter point, (0,
// 10) or (0, -10), tells them apart. The split run further down relies on the upper half coming
// first.
TEST(TweezersGeometry, ACircleSplitsIntoHalvesThroughItsQuarterPoints) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(100);
  const int c = doc.AddCircle(0, 0, 10, 0, 0);
  ArcPointSet a, b;
  SplitArcPoints(doc.RecordAt(c), &a, &b);
  const double expected_a[3][2] = {{10, 0}, {-10, 0}, {0, 10}};
  const double expected_b[3][2] = {{10, 0}, {-10, 0}, {0, -10}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(a.x[k], expected_a[k][0], 1e-9) << k;
    EXPECT_NEAR(a.y[k], expected_a[k][1], 1e-9) << k;
    EXPECT_NEAR(b.x[k], expected_b[k][0], 1e-9) << k;
    EXPECT_NEAR(b.y[k], expected_b[k][1], 1e-9) << k;
  }
}

// Part 0 scales both axes by one factor: (40, 0) lies at twice the reach of the 20 by 10 ellipse,
// which gives 40 by 20. Parts 1 and 2 replace a single axis by the point's distance along it. A
// point on the centre would make that axis zero, so the ellipse is left alone.
TEST(TweezersGeometry, EllipseAxesFollowThePoint) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(100);
  const struct {
    int part;
    double px, py, a, b;
  } cases[] = {
      {0, 40, 0, 40, 20},   // the same shape through the point
      {0, 0, 10, 20, 10},
      {1, 30, 0, 30, 10},   // the first axis
      {2, 0, 35, 20, 35},   // the second axis
      {1, 0, 0, 20, 10},    // a point on the centre changes nothing
  };
  for (const auto& c : cases) {
    // StretchEllipseAxes writes into the record it is given, so each case starts from an ellipse
    // of its own and not from the previous result.
    const int e = doc.AddEllipse(0, 0, 20, 10, 0, 0, 0);
    PrimitiveRecord* r = doc.RecordAt(e);
    StretchEllipseAxes(r, c.part, c.px, c.py);
    EXPECT_NEAR(Get(r, ellipse::xr), c.a, 1e-9) << c.part << " " << c.px << "," << c.py;
    EXPECT_NEAR(Get(r, ellipse::yr), c.b, 1e-9) << c.part << " " << c.px << "," << c.py;
  }
}

TEST(TweezersGeometry, TextFramesStretchByGripAndNeverTurnNegative) {
  // A box from its corner (0, 30), 90 wide and hanging 30 down.
  const TextFrame box{0, 30, 90, 30};
  const struct {
    // Here y is the top edge and h runs downwards, so the edge opposite the grip has to be kept by
    // changing both position and size. Grip 1 dragged to (-10, 40) keeps the right edge 90 and the
    // bottom 0, giving width 90 + 10 = 100 and height 40. Grip 6 dragged to x = -20 passes the
    // left edge 0, so the two edges change places: x = -20, width 20.
    int grip;
    double px, py;
    TextFrame expected;
  } cases[] = {
      {1, -10, 40, {-10, 40, 100, 40}},   // top left: the bottom right stays
      {9, 100, -5, {0, 30, 100, 35}},     // bottom right
      {6, -20, 15, {-20, 30, 20, 30}},    // dragged past the left edge: flipped
      {2, 45, -10, {0, 0, 90, 10}},       // top below the bottom: flipped
      {5, 55, 25, {10, 40, 90, 30}},      // moved by the displacement (10, 10)
  };
  for (const auto& c : cases) {
    // The last two arguments are the displacement since the grab. Every case passes (10, 10), yet
    // just the expected frame of grip 5 moves by it, while the edge and corner grips go by the
    // cursor position alone.
    const TextFrame out = StretchTextFrame(box, 0, false, c.grip, c.px, c.py, 10, 10);
    EXPECT_NEAR(out.x, c.expected.x, 1e-9) << c.grip;
    EXPECT_NEAR(out.y, c.expected.y, 1e-9) << c.grip;
    EXPECT_NEAR(out.w, c.expected.w, 1e-9) << c.grip;
    EXPECT_NEAR(out.h, c.expected.h, 1e-9) << c.grip;
  }
  // A fitted text moves its ends only.
  const TextFrame fitted{0, 0, 50, 5};
  // A fitted text follows the cursor along its own direction: dragging the right end to (80, 40)
  // gives width 80, and the 40 across has no effect on the base point. In the turned case below,
  // the direction is the y axis and 70 up becomes the width.
  const TextFrame longer = StretchTextFrame(fitted, 0, true, 6, 80, 40, 0, 0);
  EXPECT_NEAR(longer.x, 0, 1e-9);
  EXPECT_NEAR(longer.y, 0, 1e-9);
  EXPECT_NEAR(longer.w, 80, 1e-9);
  // Turned by 90 degrees: the right end lies up the y axis.
  const TextFrame turned = StretchTextFrame(fitted, 90, true, 6, 0, 70, 0, 0);
  EXPECT_NEAR(turned.w, 70, 1e-9);
}

// ----- Dialog 138

TEST(TweezersGeometry, ItemRectanglesStretchByGrip) {
  // The item from (0, 100) 200 wide and 100 high (down to 0).
  const ItemRect item{0, 100, 200, 100};
  const struct {
    // As with text frames, y is the top and h goes down, and the edges not grabbed stay. Grip 9 at
    // (300, -50) keeps the top 100, so the height is 100 + 50 = 150. Grip 4 at x = 260 crosses the
    // right edge 200, which leaves the span 200 to 260. With Ctrl, grip 3 at (400, 400) would be
    // 400 by 400; the height is cut to 400 / 2 = 200 above the fixed bottom 0.
    int grip;
    double px, py;
    bool ctrl;
    ItemRect want;
  } cases[] = {
      {6, 250, 50, false, {0, 100, 250, 100}},    // the right edge
      {2, 100, 130, false, {0, 130, 200, 130}},   // the top edge
      {9, 300, -50, false, {0, 100, 300, 150}},   // the bottom right corner
      {4, 260, 50, false, {200, 100, 60, 100}},   // crossed edges exchanged
      {5, 0, 0, false, {10, 95, 200, 100}},       // moved whole by (10, -5)
      // With Ctrl the corner keeps height / width = 1/2: the edge that
      // would make it too tall gives way.
      {3, 400, 400, true, {0, 200, 400, 200}},
      {7, -100, -400, true, {-100, 100, 300, 150}},
  };
  for (const auto& c : cases) {
    // The displacement (10, -5) is passed in all cases and shows in the result of grip 5 alone,
    // where the cursor point (0, 0) is in turn without effect.
    const ItemRect out = StretchItemRect(item, c.grip, c.px, c.py, 10, -5, c.ctrl);
    EXPECT_NEAR(out.x, c.want.x, 1e-9) << c.grip;
    EXPECT_NEAR(out.y, c.want.y, 1e-9) << c.grip;
    EXPECT_NEAR(out.w, c.want.w, 1e-9) << c.grip;
    EXPECT_NEAR(out.h, c.want.h, 1e-9) << c.grip;
  }
}

// An image at (100, 100), 200 by 100 drawing units at scale factors 2 and
// 1, turned by `rotate` degrees.
std::vector<PrimitiveRecord> ImageRecords(double rotate, double xscale = 2) {
  // An image is a run of three records: the head, a mark with the insertion point and the two
  // factors, and a mark with the size and the rotation. The head's record count must cover all
  // three, as the run is added to a drawing as one figure.
  std::vector<PrimitiveRecord> r(3);
  r[0].set_type(geometry::OBJ_IMAGE);
  r[0].set_nrec(3);
  r[1].set_type(geometry::CMARK);
  r[1].Set<double>(16, 100);
  r[1].Set<double>(24, 100);
  // A mirrored image is expressed by the sign of this factor alone. The size in the third record
  // stays positive, so the direction in which the image runs from its insertion point has to be
  // read from here.
  r[1].Set<double>(40, xscale);
  r[1].Set<double>(48, 1);
  r[2].set_type(geometry::CMARK);
  // Size and factors are stored separately and have to change together. The base image is 200 wide
  // at factor 2, so a width of 300 goes with a factor of 2 * 300 / 200 = 3.
  r[2].Set<double>(16, 200);
  r[2].Set<double>(24, 100);
  r[2].Set<double>(32, rotate);
  return r;
}

TEST(TweezersGeometry, ImagesReshapeByTheirGrips) {
  const struct {
    // For grip 7 the right edge 300 and the top 200 stay, so the corner at (50, 80) gives 250 by
    // 120 and factors 2.5 and 1.2. With Ctrl, (500, 220) asks for 400 / 200 = 2 across and 120 /
    // 100 = 1.2 up; 2 is applied to both. The mirrored image spans -100 to 100, so its free edge
    // dragged to -200 makes it 300 wide at factor -3.
    double rotate, xscale;
    double px, py;  // the click, then the destination
    int grip;
    double qx, qy;
    bool ctrl;
    double x, y, xs, ys, w, h;  // insertion point, factors, size afterwards
  } cases[] = {
      // The right edge out by half: the width and its factor grow by half.
      {0, 2, 295, 150, 6, 400, 170, false, 100, 100, 3, 1, 300, 100},
      // The bottom left corner: the insertion point follows it.
      {0, 2, 105, 105, 7, 50, 80, false, 50, 80, 2.5, 1.2, 250, 120},
      // The centre grip puts the middle on the point.
      {0, 2, 200, 150, 5, 0, 0, false, -100, -50, 2, 1, 200, 100},
      // With Ctrl the larger change wins for both.
      {0, 2, 295, 195, 3, 500, 220, true, 100, 100, 4, 2, 400, 200},
      // Turned by 90 degrees: its right edge lies up the y axis.
      {90, 2, 50, 295, 6, 50, 400, false, 100, 100, 3, 1, 300, 100},
      // A mirrored image (negative factor) runs left of its insertion
      // point; its far edge is its left one.
      {0, -2, -95, 150, 4, -200, 150, false, 100, 100, -3, 1, 300, 100},
  };
  for (const auto& c : cases) {
    const std::vector<PrimitiveRecord> picked = ImageRecords(c.rotate, c.xscale);
    double gx = 0, gy = 0;
    EXPECT_EQ(ClassifyImageGrip(picked.data(), c.px, c.py, &gx, &gy), c.grip) << c.px;
    std::vector<PrimitiveRecord> out = picked;
    // The figure as picked and the result are separate buffers. The new size and factors are
    // worked out from the picked state, while the result buffer starts as a copy so that the
    // fields no grip changes are present too.
    ReshapeImage(picked.data(), out.data(), c.grip, c.qx, c.qy, c.ctrl);
    const double got[6] = {out[1].Get<double>(16), out[1].Get<double>(24), out[1].Get<double>(40),
                           out[1].Get<double>(48), out[2].Get<double>(16), out[2].Get<double>(24)};
    const double want[6] = {c.x, c.y, c.xs, c.ys, c.w, c.h};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << c.px << " " << k;
  }
}

TEST(TweezersDialog, DimensionButtonsOnlyWhileStretching) {
  EditHarness h;
  // Both entries are written before the dialog opens to show that it starts from them: 1 checks
  // Copy, and 2 checks the dimension button kDimPlace.
  h.profile().WriteInt("Tweezers", "Type", 1);
  h.profile().WriteInt("Tweezers", "Dim", 2);
  ASSERT_TRUE(h.StartMenu(kTweezers));
  auto* command = dynamic_cast<CTweezers*>(h.app().current_command());
  ASSERT_NE(command, nullptr);
  CTweezersDlg& dialog = command->dialog();
  EXPECT_EQ(dialog.caption(), "ピンセット");
  EXPECT_TRUE(dialog.Checked(CTweezersDlg::kCopy));
  EXPECT_TRUE(dialog.Checked(CTweezersDlg::kDimPlace));
  // Disabled does not mean cleared: kDimPlace keeps its check in copy mode, so the choice is still
  // there when the user switches to stretching. kDimNT is not part of this rule and stays usable.
  for (int id : {CTweezersDlg::kDimNone, CTweezersDlg::kDimValue, CTweezersDlg::kDimPlace})
    EXPECT_FALSE(dialog.Enabled(id)) << id;
  EXPECT_TRUE(dialog.Enabled(CTweezersDlg::kDimNT));
  // UserSetChecked acts as a click by the user, so it also runs the dialog's reaction: the former
  // kind loses its check and the three dimension buttons become available.
  dialog.UserSetChecked(CTweezersDlg::kStretch, true);
  EXPECT_FALSE(dialog.Checked(CTweezersDlg::kCopy));
  for (int id : {CTweezersDlg::kDimNone, CTweezersDlg::kDimValue, CTweezersDlg::kDimPlace})
    EXPECT_TRUE(dialog.Enabled(id)) << id;
  // Splitting does not handle linked dimensions either, so leaving Stretch has to disable the
  // buttons again and not just leave them as they were.
  dialog.UserSetChecked(CTweezersDlg::kSplit, true);
  EXPECT_FALSE(dialog.Enabled(CTweezersDlg::kDimValue));
  dialog.UserSetChecked(CTweezersDlg::kDimValue, true);
  // Clears the former choice directly, so that kDimValue is the one checked dimension button when
  // OK reads them.
  dialog.SetChecked(CTweezersDlg::kDimPlace, false);
  h.DialogOk();
  // OK stores the choice even though the dimension buttons are disabled in split mode. The profile
  // numbers follow from the checks: 3 for Split, 1 for kDimValue.
  EXPECT_EQ(h.profile().GetInt("Tweezers", "Type", -1), 3);
  EXPECT_EQ(h.profile().GetInt("Tweezers", "Dim", -1), 1);
  EXPECT_EQ(h.last_prompt(), "編集する図形を指示");
}

TEST(TweezersDialog, AStoredKindOutsideTheRangeMoves) {
  // The stored kinds run from 0 to 3. The values -1 and 4 are the nearest ones outside on either
  // side, and 99 stands for any larger leftover; Kind() turns them into a move, so an odd profile
  // entry cannot select an unknown mode.
  for (int stored : {-1, 4, 99}) {
    TweezersSettings s;
    s.Type = stored;
    EXPECT_EQ(s.Kind(), kTweezersMove) << stored;
  }
  // The masks narrow from kind to kind. Move and copy share one mask, the bits of the stretch mask
  // all lie within it, and those of the split mask all lie within the stretch mask. A bit added
  // for splitting alone would break that nesting.
  EXPECT_EQ(TweezersMask(kTweezersMove), 0x17BE07FFu);
  EXPECT_EQ(TweezersMask(kTweezersCopy), 0x17BE07FFu);
  EXPECT_EQ(TweezersMask(kTweezersStretch), 0x13BE07DEu);
  EXPECT_EQ(TweezersMask(kTweezersSplit), 0x00A6050Eu);
}

// ----- Runs

class TweezersTest : public ::testing::Test {
 protected:
  TweezersTest() {
    // The second drawing needs its record array before a view is put on it, as the runs that click
    // in this view add figures to it directly.
    other_.InitDrawingData(2000);
    other_view_ = std::make_unique<command::testing::FakeView>(&other_);
  }
  // The scripted pick at a point: the figures there, nearest first.
  void Pickable(double x, double y, std::vector<int> indices) {
    // The hits are offered in the order given, which matters to the test that cycles through
    // stacked figures. Assigning for a point scripted before replaces its hits, and the tests use
    // that to point the same click at a figure whose index has changed.
    command::testing::FakePicks::Nearest n;
    for (int i : indices) n.hits.push_back({i, 0.0});
    h.view().picks_script.nearest[command::testing::FakePicks::At({x, y})] = n;
  }
  // The function returns void because a fatal gtest assertion such as ASSERT_TRUE may stand only
  // in a void function. A failure leaves Start but not the calling test, which then goes on
  // without a running command.
  void Start(int kind) {
    h.profile().WriteInt("Tweezers", "Type", kind);
    ASSERT_TRUE(h.StartMenu(kTweezers));
    h.DialogOk();
  }
  // Gives null once the command has ended, so tests that expect the end of the command ask the
  // harness whether it is still running instead.
  CTweezers* Command() { return dynamic_cast<CTweezers*>(h.app().current_command()); }
  // Null means none or several, so a check against null also catches a figure that was duplicated
  // instead of replaced. The pointer leads into the drawing's record array; tests fetch it again
  // after an edit, an undo or Compact.
  const PrimitiveRecord* Only(int type) {
    const PrimitiveRecord* found = nullptr;
    int n = 0;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == type) {
        found = r;
        ++n;
      }
    return n == 1 ? found : nullptr;
  }
  std::vector<const PrimitiveRecord*> All(int type) {
    std::vector<const PrimitiveRecord*> out;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == type) out.push_back(r);
    return out;
  }
  // Puts a head record in front of the given segments. An arc segment takes two records, so the
  // head's count goes by records and not by segments: a line and an arc make 1 + 1 + 2 = 4.
  int AddPolyline(std::vector<PrimitiveRecord> members, bool closed = false) {
    PrimitiveRecord head{};
    head.set_type(geometry::OBJ_POLYLINE);
    if (closed) Set(&head, poly::polyflag, poly::kClosed);
    members.insert(members.begin(), head);
    // Starts at 1 because the head is the figure itself and carries no member flag. Existing flags
    // are kept, so a segment built with flags of its own does not lose them.
    for (std::size_t i = 1; i < members.size(); ++i)
      members[i].set_flag(members[i].flag() | geometry::kFlagMember);
    members[0].set_nrec(static_cast<std::uint16_t>(members.size()));
    return h.doc().AddPrimitive(static_cast<int>(members.size()), members.data());
  }
  static PrimitiveRecord Line(double x1, double y1, double x2, double y2) {
    return draw::LineRecord({x1, y1}, {x2, y2}, geometry::kFlagMember);
  }
  // The two records of an arc segment.
  static std::vector<PrimitiveRecord> Arc(double cx, double cy, double r, double s, double e) {
    // The run length of 2 lies on the first record, so a walk over the polyline steps over the
    // second one, which is left empty here. The angles are in degrees, counter-clockwise from s to
    // e.
    std::vector<PrimitiveRecord> a(2);
    a[0].set_type(geometry::OBJ_ARC);
    a[0].set_nrec(2);
    Set(a.data(), circle::x, cx);
    Set(a.data(), circle::y, cy);
    Set(a.data(), circle::r, r);
    Set(a.data(), circle::sdeg, s);
    Set(a.data(), circle::edeg, e);
    return a;
  }

  // The curve (kind 2, number 7) over (0, 0), (50, 100), (100, 0) and
  // its generated polyline (*generated, -1 when it could not be made).
  int AddCurve(int* generated) {
    // Two lines form the control polygon, and GenerateCurve adds the polyline that shows the
    // curve. The two are separate figures that belong together through the shared refno, so the 7
    // has to be set on both or a pick on the generated one could not lead back to the polygon.
    const int curve = AddPolyline({Line(0, 0, 50, 100), Line(50, 100, 100, 0)});
    PrimitiveRecord* c = h.doc().RecordAt(curve);
    Set(c, poly::polyid, 2);
    Set(c, poly::ndivide, 8);
    Set(c, poly::refno, 7);
    *generated = h.doc().GenerateCurve(curve);
    if (*generated >= 0) Set(h.doc().RecordAt(*generated), poly::refno, 7);
    return curve;
  }

  // Each test gets a new fixture, and with it a new harness with its own drawing, profile, view
  // and counters, so undo steps and beeps start at zero.
  EditHarness h;
  // Declared before the view because the view holds a pointer to it: members are destroyed in
  // reverse order, so the view goes first and never outlives its drawing.
  document::COrvaneDoc other_;
  std::unique_ptr<command::testing::FakeView> other_view_;
};

// Covers the whole path of a stretch: the grab picks the nearer end, cursor moves change a working
// copy, the click writes the result as one undo step, and undo brings back the old line. The click
// at x = 90 is 10 from end 2 and 90 from end 1.
TEST_F(TweezersTest, StretchedLineEndFollowsTheCursorAndUndoRestoresIt) {
  const int l = h.doc().AddLine(0, 0, 100, 0, 0, 0);
  Pickable(90, 0, {l});
  Start(kTweezersStretch);
  h.ClickAt(90, 0);
  ASSERT_EQ(Command()->step(), 1);
  EXPECT_EQ(h.last_prompt(), "移動先を指示");
  EXPECT_EQ(Command()->moving_end(), 0);  // end 2 follows
  // A relative entry counts from the end that stays.
  EXPECT_EQ(h.view().last_point.x, 0);
  // Stretches are absolute: every move shows the end at the cursor.
  for (double x : {120.0, 150.0, 130.0}) {
    // The positions go out to 150 and back to 130. If the end were moved by steps instead of set
    // to the cursor, rounding or a missed step would show as a difference between x2 and the
    // cursor. The drawing's own line is not touched until the click.
    h.MoveAt(x, 10);
    const PrimitiveRecord* band = Command()->work().data();
    EXPECT_EQ(Get(band, line::x1), 0);
    EXPECT_EQ(Get(band, line::x2), x);
    EXPECT_EQ(Get(band, line::y2), 10);
  }
  // Only the destination's own drawing takes a stretch.
  EXPECT_EQ(Command()->request().document, &h.doc());
  h.ClickAt(140, 0);
  const PrimitiveRecord* r = Only(geometry::OBJ_LINE);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Get(r, line::x1), 0);
  EXPECT_EQ(Get(r, line::x2), 140);
  EXPECT_EQ(h.undo_steps(), 1);
  // Back at the pick after a stretch, ready for the next figure; just copying keeps the figure in
  // hand.
  EXPECT_EQ(Command()->step(), 0);
  h.doc().OnEditUndo();
  // The line is looked up anew because undo brings back the earlier record, and a pointer from
  // before need not lead to it.
  r = Only(geometry::OBJ_LINE);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Get(r, line::x2), 100);
}

// End 1 dropped on end 2 would leave a line of length zero. The command lets go of the figure and
// returns to the pick, without writing, without an undo step and without a beep, so the user just
// sees the line unchanged.
TEST_F(TweezersTest, StretchOntoTheOtherEndIsDroppedSilently) {
  const int l = h.doc().AddLine(0, 0, 100, 0, 0, 0);
  Pickable(10, 0, {l});
  Start(kTweezersStretch);
  h.ClickAt(10, 0);
  EXPECT_EQ(Command()->moving_end(), 1);
  h.ClickAt(100, 0);
  EXPECT_EQ(Command()->step(), 0);
  EXPECT_EQ(h.undo_steps(), 0);
  EXPECT_EQ(h.beeps(), 0);
  const PrimitiveRecord* r = Only(geometry::OBJ_LINE);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Get(r, line::x1), 0);
}

TEST_F(TweezersTest, MovesAccumulateOverCursorMovesAndRightClickPutsTheFigureBack) {
  const int l = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  Pickable(5, 0, {l});
  Start(kTweezersMove);
  h.ClickAt(5, 0);
  h.MoveAt(15, 0);
  h.MoveAt(25, 5);
  const PrimitiveRecord* band = Command()->work().data();
  // The grab was at (5, 0) and the cursor is now at (25, 5), so the band stands at the sum of both
  // moves, (20, 5). The document's line still begins at 0, which the check after the right click
  // shows.
  EXPECT_EQ(Get(band, line::x1), 20);
  EXPECT_EQ(Get(band, line::y1), 5);
  // Right button: nothing changes, no undo step.
  h.ClickAt(25, 5, 2);
  EXPECT_EQ(Command()->step(), 0);
  EXPECT_EQ(h.undo_steps(), 0);
  EXPECT_EQ(Get(Only(geometry::OBJ_LINE), line::x1), 0);

  // The same click takes the line again, since cancelling did not change its index. The
  // intermediate move to (8, 3) must not add to the result: from (5, 0) to (35, 10) the
  // displacement is (30, 10).
  h.ClickAt(5, 0);
  h.MoveAt(8, 3);
  h.ClickAt(35, 10);
  const PrimitiveRecord* r = Only(geometry::OBJ_LINE);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Get(r, line::x1), 30);
  EXPECT_EQ(Get(r, line::y1), 10);
  EXPECT_EQ(Get(r, line::x2), 40);
  EXPECT_EQ(h.undo_steps(), 1);
}

TEST_F(TweezersTest, CopyModePlacesOneMoreCopyPerClick) {
  const int l = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  // The original is selected on purpose. The copies are made from its records, so without clearing
  // the selection bit they would come out selected too, which the check on the flags would catch.
  h.Select(l);
  Pickable(5, 0, {l});
  Start(kTweezersCopy);
  h.ClickAt(5, 0);
  h.ClickAt(5, 20);
  // Unlike a move, a copy keeps the figure in hand after the click, so the next click places
  // another one without a new grab.
  EXPECT_EQ(Command()->step(), 1);
  // The move in between shifts the band by (2, 10) from the last placement. The click at (5, 40)
  // has to make up for it, so the copy lies at y = 40, measured from the grab at y = 0.
  h.MoveAt(7, 30);
  h.ClickAt(5, 40);
  h.ClickAt(5, 60);
  const auto lines = All(geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 4u);
  std::vector<double> ys;
  for (const PrimitiveRecord* r : lines) ys.push_back(Get(r, line::y1));
  EXPECT_EQ(ys, (std::vector<double>{0, 20, 40, 60}));
  // The copies are not selected; each placement is its own undo step.
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_FALSE(lines[i]->flag() & 1);
  EXPECT_EQ(h.undo_steps(), 3);
  // The right button ends copying and drops the band. Copies already placed stay, so there are
  // still four lines: the original and three copies.
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(Command()->step(), 0);
  EXPECT_EQ(All(geometry::OBJ_LINE).size(), 4u);
}

TEST_F(TweezersTest, AMoveIntoAnotherDrawingIsScaledAndLeavesTheFirst) {
  // The first drawing keeps its default ratio, and the 2 set here is what the figure is scaled by
  // when it changes drawings.
  other_.page_settings().annotation_ratio = 2;
  const int l = h.doc().AddLine(1, 0, 2, 0, 0, 0);
  Pickable(1, 0, {l});
  Start(kTweezersMove);
  h.ClickAt(1, 0);
  h.MoveAtIn(*other_view_, 3, 0);
  // The line runs from 1 to 2 and was grabbed at 1. Put down at 5 it would run to 6; scaled by 2
  // about the destination it runs from 5 to 7. The grabbed point thus stays under the cursor
  // whatever the scale.
  h.ClickAtIn(*other_view_, 5, 0);
  EXPECT_EQ(h.LiveCount(), 0);
  ASSERT_EQ(other_.live_count(), 1);
  const PrimitiveRecord* r = other_.RecordAt(other_.used_count() - 1);
  ASSERT_EQ(r->type(), geometry::OBJ_LINE);
  // Scaled by 2 about the destination.
  EXPECT_DOUBLE_EQ(Get(r, line::x1), 5);
  EXPECT_DOUBLE_EQ(Get(r, line::x2), 7);
  // One move across drawings leaves one undo step in each of them: the deletion in the first, the
  // new line in the second. Undoing in the first brings back its line and does not depend on the
  // second.
  EXPECT_EQ(h.undo_steps(), 1);
  EXPECT_EQ(other_.undo_count(), 1);
  h.doc().OnEditUndo();
  EXPECT_EQ(h.LiveCount(), 1);
}

TEST_F(TweezersTest, AStretchIsNotTakenInAnotherDrawing) {
  const int l = h.doc().AddLine(0, 0, 100, 0, 0, 0);
  Pickable(90, 0, {l});
  Start(kTweezersStretch);
  h.ClickAt(90, 0);
  // The click in the other drawing is ignored and not treated as a cancel: the command stays at
  // step 1 with the end still in hand, so the user can go back and finish in the first drawing.
  h.ClickAtIn(*other_view_, 150, 0);
  EXPECT_EQ(Command()->step(), 1);
  EXPECT_EQ(other_.live_count(), 0);
  EXPECT_EQ(Get(Only(geometry::OBJ_LINE), line::x2), 100);
}

// A point has no end to pull and a plain text no frame, so the grab itself is refused: a beep and
// no change of step. Boxed and fitted texts are another matter, as the frame tests show.
TEST_F(TweezersTest, StretchRefusesPointsPlainTextsAndBlocksWithABeep) {
  const int point = h.doc().AddPoint(0, 0, 0, 0);
  const int plain = h.doc().AddText("ABC", 50, 0, 0);
  Pickable(0, 0, {point});
  Pickable(50, 0, {plain});
  Start(kTweezersStretch);
  h.ClickAt(0, 0);
  EXPECT_EQ(Command()->step(), 0);
  h.ClickAt(50, 0);
  EXPECT_EQ(Command()->step(), 0);
  EXPECT_EQ(h.beeps(), 2);
  // In move mode both are taken.
  h.ClickAt(0, 0, 2);
  // A right click with nothing in hand leads back to the dialog, where the kind can be changed
  // without ending the command. Other tests below use the same way to go from one kind to another.
  Command()->dialog().UserSetChecked(CTweezersDlg::kMove, true);
  h.DialogOk();
  h.ClickAt(0, 0);
  EXPECT_EQ(Command()->step(), 1);
}

TEST_F(TweezersTest, RepeatedClicksCycleThroughFiguresOnTopOfEachOther) {
  const int a = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  const int b = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  Pickable(5, 0, {a, b});
  Pickable(0, 0, {a, b});
  Start(kTweezersMove);
  std::vector<int> picked;
  for (int i = 0; i < 3; ++i) {
    // A second click at the same place takes the next figure of the list and wraps round at its
    // end: a, b, then a again. The right click in between puts the figure back, so its index does
    // not change and the three picks can be compared.
    h.ClickAt(5, 0);
    picked.push_back(Command()->picked_index());
    h.ClickAt(5, 0, 2);
  }
  EXPECT_EQ(picked, (std::vector<int>{a, b, a}));
}

TEST_F(TweezersTest, ArcsAreGrabbedByTheirThirds) {
  // A quarter arc from 0 to 90 degrees.
  const struct {
    // The 90 degrees are cut into thirds of 30. The click (10, 1) lies at about 6 degrees and
    // takes the start, (7, 7) at 45 takes the middle and with it the radius, (1, 10) at about 84
    // takes the end.
    double px, py;
    int part;
  } cases[] = {{10, 1, 1}, {7, 7, 0}, {1, 10, 2}};
  for (const auto& c : cases) {
    EditHarness local;
    const int arc = local.doc().AddArc(0, 0, 10, 0, 90, 0, 0);
    CTweezers* command = GrabAt(local, arc, c.px, c.py, kTweezersStretch);
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(command->step(), 1);
    EXPECT_EQ(command->part(), c.part) << c.px << "," << c.py;
  }
}

// Part 0 sets the radius to the cursor's distance from the centre: (0, 20) gives 20, and the
// angles stay. The second half drags the start to (0, 30), which lies at 90 degrees, the end
// angle. An arc of no extent is not written; the figure turns into a full circle with exact angles
// 0 and 360.
TEST_F(TweezersTest, AnArcStretchedByItsRadiusOrUntilItsEndsMeet) {
  const int arc = h.doc().AddArc(0, 0, 10, 0, 90, 0, 0);
  Pickable(7, 7, {arc});
  Start(kTweezersStretch);
  h.ClickAt(7, 7);
  h.ClickAt(0, 20);
  const PrimitiveRecord* r = Only(geometry::OBJ_ARC);
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(Get(r, circle::r), 20, 1e-9);
  EXPECT_NEAR(Get(r, circle::edeg), 90, 1e-9);

  // The start dragged round onto the end: a whole circle.
  h.doc().Compact();
  // The stretch replaced the record and Compact renumbers what is left, so the old index no longer
  // serves. The arc is the only live figure, which makes the first entry the right one.
  const int again = h.Live().empty() ? -1 : static_cast<int>(h.Live()[0] - h.doc().records());
  Pickable(20, 1, {again});
  h.ClickAt(20, 1);
  ASSERT_EQ(Command()->part(), 1);
  h.ClickAt(0, 30);
  const PrimitiveRecord* c = Only(geometry::OBJ_CIRCLE);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Get(c, circle::sdeg), 0);
  EXPECT_EQ(Get(c, circle::edeg), 360);
}

// One end of the halves, (-10, 0), is replaced by the destination (-20, 0), while (10, 0) and the
// quarter points stay. The upper arc then has its centre at (-5, -5) and a squared radius of 225 +
// 25 = 250; the lower one mirrors it about the x axis.
TEST_F(TweezersTest, ASplitCircleGivesTwoArcsMeetingAtTheDestination) {
  const int c = h.doc().AddCircle(0, 0, 10, 0, 0);
  Pickable(-10, 0, {c});
  Start(kTweezersSplit);
  h.ClickAt(-10, 0);
  h.ClickAt(-20, 0);
  const auto arcs = All(geometry::OBJ_ARC);
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_EQ(Only(geometry::OBJ_CIRCLE), nullptr);
  // Each passes through (10, 0), the destination and its own quarter point.
  const double middles[2][2] = {{0, 10}, {0, -10}};
  // The order matters: the first arc written must be the upper one, as middles pairs the arcs with
  // their quarter points by position. The type query above has already ruled out a leftover
  // circle.
  for (int k = 0; k < 2; ++k) {
    const PrimitiveRecord* a = arcs[k];
    const double cx = Get(a, circle::x), cy = Get(a, circle::y), r = Get(a, circle::r);
    EXPECT_NEAR(std::hypot(10 - cx, 0 - cy), r, 1e-9);
    EXPECT_NEAR(std::hypot(-20 - cx, 0 - cy), r, 1e-9);
    EXPECT_NEAR(std::hypot(middles[k][0] - cx, middles[k][1] - cy), r, 1e-9);
  }
  EXPECT_EQ(h.undo_steps(), 1);
  h.doc().OnEditUndo();
  EXPECT_NE(Only(geometry::OBJ_CIRCLE), nullptr);
  EXPECT_EQ(All(geometry::OBJ_ARC).size(), 0u);
}

TEST_F(TweezersTest, ASplitLineGetsANewVertexAtTheDestination) {
  const int l = h.doc().AddLine(0, 0, 100, 0, 0, 0);
  Pickable(30, 0, {l});
  Start(kTweezersSplit);
  h.ClickAt(30, 0);
  // The split point is the foot of the pick; the band starts there.
  EXPECT_EQ(h.view().last_point.x, 30);
  // The point grabbed on the line moves to (30, 40), so both pieces are bent towards it. The first
  // keeps the old start and the second the old end, which leaves the outline without a gap.
  h.ClickAt(30, 40);
  const auto lines = All(geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Get(lines[0], line::x1), 0);
  EXPECT_EQ(Get(lines[0], line::x2), 30);
  EXPECT_EQ(Get(lines[0], line::y2), 40);
  EXPECT_EQ(Get(lines[1], line::x1), 30);
  EXPECT_EQ(Get(lines[1], line::y1), 40);
  EXPECT_EQ(Get(lines[1], line::x2), 100);
  // A split onto an end is refused.
  h.doc().Compact();
  const int first = static_cast<int>(h.Live()[0] - h.doc().records());
  Pickable(10, 4, {first});
  h.ClickAt(10, 4);
  // The destination (0, 0) is the start of the piece from (0, 0) to (30, 40), and splitting there
  // would make a line of length zero. Nothing is written: still two lines, and still the one undo
  // step of the first split.
  h.ClickAt(0, 0);
  EXPECT_EQ(All(geometry::OBJ_LINE).size(), 2u);
  EXPECT_EQ(h.undo_steps(), 1);
}

// The click (9, 0) is nearest to the vertex (10, 0), which is stored twice, as the end of the
// first segment and as the start of the second. Both have to be written, or the polyline would
// come apart there.
TEST_F(TweezersTest, PolylineVertexMovesWithBothNeighbours) {
  const int p = AddPolyline({Line(0, 0, 10, 0), Line(10, 0, 10, 10), Line(10, 10, 0, 10)});
  Pickable(9, 0, {p});
  Start(kTweezersStretch);
  h.ClickAt(9, 0);
  ASSERT_EQ(Command()->step(), 1);
  // The vertex itself is the reference of relative entry.
  EXPECT_EQ(h.view().last_point.x, 10);
  EXPECT_EQ(h.view().last_point.y, 0);
  h.ClickAt(20, -5);
  const PrimitiveRecord* r = Only(geometry::OBJ_POLYLINE);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->nrec(), 4);
  EXPECT_EQ(Get(r + 1, line::x2), 20);
  EXPECT_EQ(Get(r + 1, line::y2), -5);
  EXPECT_EQ(Get(r + 2, line::x1), 20);
  EXPECT_EQ(Get(r + 2, line::y1), -5);
  EXPECT_EQ(Get(r + 3, line::x1), 10);  // the far segment stays
}

TEST_F(TweezersTest, APolylineSegmentSplitGetsANewVertex) {
  const int p = AddPolyline({Line(0, 0, 10, 0), Line(10, 0, 10, 10)});
  Pickable(4, 0, {p});
  Start(kTweezersSplit);
  h.ClickAt(4, 0);
  ASSERT_EQ(Command()->step(), 1);
  // The move to (6, -8) changes the working copy only. The vertex written must be that of the
  // click, (5, -5), with nothing left from the way there.
  h.MoveAt(6, -8);
  h.ClickAt(5, -5);
  const PrimitiveRecord* r = Only(geometry::OBJ_POLYLINE);
  ASSERT_NE(r, nullptr);
  // A head and three segments: the split one counts twice now. The segment after it has to move up
  // by one record unchanged, which the last row of expected checks.
  ASSERT_EQ(r->nrec(), 4);
  const double expected[3][4] = {{0, 0, 5, -5}, {5, -5, 10, 0}, {10, 0, 10, 10}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(Get(r + 1 + k, line::x1), expected[k][0]) << k;
    EXPECT_EQ(Get(r + 1 + k, line::y1), expected[k][1]) << k;
    EXPECT_EQ(Get(r + 1 + k, line::x2), expected[k][2]) << k;
    EXPECT_EQ(Get(r + 1 + k, line::y2), expected[k][3]) << k;
  }
  EXPECT_EQ(h.undo_steps(), 1);
}

// A pick may hit the generated polyline, but the edit always goes to the control polygon and takes
// the generated one along. A split is refused with a beep before anything is held, while a copy
// has to produce a complete new pair.
TEST_F(TweezersTest, PickingACurvesPolylineCarriesTheCurveAlong) {
  int generated = -1;
  const int curve = AddCurve(&generated);
  ASSERT_GE(generated, 0);
  // A click on the generated polyline: the middle of its first segment,
  // to whole units.
  const PrimitiveRecord* first_segment = h.doc().RecordAt(generated) + 1;
  const double px = std::round((Get(first_segment, line::x1) + Get(first_segment, line::x2)) / 2);
  const double py = std::round((Get(first_segment, line::y1) + Get(first_segment, line::y2)) / 2);
  Pickable(px, py, {generated});
  // Curves are not split.
  Start(kTweezersSplit);
  h.ClickAt(px, py);
  EXPECT_EQ(Command()->step(), 0);
  EXPECT_EQ(h.beeps(), 1);
  h.ClickAt(0, 0, 2);
  Command()->dialog().UserSetChecked(CTweezersDlg::kCopy, true);
  h.DialogOk();
  h.ClickAt(px, py);
  ASSERT_EQ(Command()->step(), 1);
  EXPECT_EQ(Command()->picked_index(), curve);  // the control polygon is the figure
  // The figure is shifted by 200 so that the copies begin well beyond x = 150 while the originals
  // stay within 0 to 100; the loop below tells them apart by that.
  h.ClickAt(px + 200, py);
  const auto polylines = All(geometry::OBJ_POLYLINE);
  ASSERT_EQ(polylines.size(), 4u);
  // The copy is a pair of its own: moved by 200, one number shared by both.
  int copied_number = -1, copies = 0;
  // The first copy found supplies the number, the second is compared with it. The new number must
  // be neither 7, which would tie the copies to the original pair, nor 0.
  for (const PrimitiveRecord* r : polylines) {
    if (Get(r + 1, line::x1) < 150) {
      EXPECT_EQ(Get(r, poly::refno), 7);
      continue;
    }
    ++copies;
    if (copied_number < 0) copied_number = Get(r, poly::refno);
    EXPECT_EQ(Get(r, poly::refno), copied_number);
  }
  EXPECT_EQ(copies, 2);
  EXPECT_NE(copied_number, 7);
  EXPECT_NE(copied_number, 0);
}

TEST_F(TweezersTest, ACurveStretchedByItsControlPolygonIsGeneratedAnew) {
  int generated = -1;
  const int curve = AddCurve(&generated);
  ASSERT_GE(generated, 0);
  // A click on the generated polyline near the top: the control polygon's
  // top vertex is grabbed.
  const PrimitiveRecord* g = h.doc().RecordAt(generated);
  // The record halfway through the run starts near the top of the curve, so the nearest vertex of
  // the control polygon is its top one and not one of the ends.
  const int middle = g->nrec() / 2;
  const double px = std::round(Get(g + middle, line::x1));
  const double py = std::round(Get(g + middle, line::y1));
  Pickable(px, py, {generated});
  Start(kTweezersStretch);
  h.ClickAt(px, py);
  ASSERT_EQ(Command()->step(), 1);
  EXPECT_EQ(Command()->picked_index(), curve);
  h.ClickAt(50, 150);
  EXPECT_EQ(h.undo_steps(), 1);
  const PrimitiveRecord* polygon = nullptr;
  const PrimitiveRecord* made = nullptr;
  // Control polygon and generated polyline are both polylines; polyid 2, set in AddCurve, marks
  // the first, and whatever is left is the generated one. With two polylines in the drawing, both
  // pointers get set.
  for (const PrimitiveRecord* r : All(geometry::OBJ_POLYLINE))
    (Get(r, poly::polyid) == 2 ? polygon : made) = r;
  ASSERT_NE(polygon, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(All(geometry::OBJ_POLYLINE).size(), 2u);
  EXPECT_EQ(Get(polygon + 1, line::y2), 150);
  EXPECT_EQ(Get(polygon + 2, line::y1), 150);
  // The generated polyline follows and keeps the pair's number.
  EXPECT_EQ(Get(made, poly::polyid), 1);
  EXPECT_EQ(Get(made, poly::refno), 7);
  EXPECT_EQ(Get(polygon, poly::refno), 7);
  double top = 0;
  // Looks for the highest segment start on the generated polyline. The new control point is not on
  // the curve itself, so the test asks just for a clear rise and not for an exact height.
  for (int i = 1; i < made->nrec(); ++i) top = std::max(top, Get(made + i, line::y1));
  EXPECT_GT(top, 60);  // 50 before: the curve rose with its vertex
  h.doc().OnEditUndo();
  ASSERT_EQ(All(geometry::OBJ_POLYLINE).size(), 2u);
  for (const PrimitiveRecord* r : All(geometry::OBJ_POLYLINE))
    if (Get(r, poly::polyid) == 2) EXPECT_EQ(Get(r + 1, line::y2), 100);
}

// An anchor lies where two handle lines meet and is stored in both. Moving it from (50, 0) to (50,
// 10) shifts both handles by (0, 10), so (40, 20) becomes (40, 30). Moving one handle to (30, 30)
// puts the other at the mirror point about the anchor, 2 * 50 - 30 = 70 and -30, which keeps the
// curve smooth there.
TEST_F(TweezersTest, JoinedSegmentCurvesMoveAnchorsWithTheirHandlesAndReflectHandles) {
  // Handle lines: (0,0)-(20,20) from anchor 0, (40,20)-(50,0) into anchor
  // 1, (50,0)-(60,-20) out of anchor 1, (80,-20)-(100,0) into anchor 2.
  const struct {
    double px, py;
    int mode;
    double qx, qy;
    double want[4][4];
  } cases[] = {
      // Anchor 1 grabbed: both its handle lines travel with it.
      {50, 1, 1, 50, 10,
       {{0, 0, 20, 20}, {40, 30, 50, 10}, {50, 10, 60, -10}, {80, -20, 100, 0}}},
      // The handle into anchor 1: the handle out of it is reflected.
      {40, 19, 2, 30, 30,
       {{0, 0, 20, 20}, {30, 30, 50, 0}, {50, 0, 70, -30}, {80, -20, 100, 0}}},
      // The handle out of anchor 1: the handle into it is reflected.
      {60, -19, 3, 70, -30,
       {{0, 0, 20, 20}, {30, 30, 50, 0}, {50, 0, 70, -30}, {80, -20, 100, 0}}},
  };
  for (const auto& c : cases) {
    EditHarness local;
    std::vector<PrimitiveRecord> members = {Line(0, 0, 20, 20), Line(40, 20, 50, 0),
                                            Line(50, 0, 60, -20), Line(80, -20, 100, 0)};
    PrimitiveRecord head{};
    head.set_type(geometry::OBJ_POLYLINE);
    Set(&head, poly::polyid, 4);
    Set(&head, poly::ndivide, 8);
    Set(&head, poly::refno, 3);
    // The head has to go in front before the flags are set, because the loop takes record 0 for
    // the head and marks the rest as members.
    members.insert(members.begin(), head);
    for (std::size_t i = 1; i < members.size(); ++i)
      members[i].set_flag(members[i].flag() | geometry::kFlagMember);
    members[0].set_nrec(static_cast<std::uint16_t>(members.size()));
    // The 5 is the head and the four handle lines, the same number as in its record count.
    const int curve = local.doc().AddPrimitive(5, members.data());
    const int generated = local.doc().GenerateCurve(curve);
    ASSERT_GE(generated, 0);
    Set(local.doc().RecordAt(generated), poly::refno, 3);
    CTweezers* command = GrabAt(local, curve, c.px, c.py, kTweezersStretch);
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(command->step(), 1) << c.mode;
    EXPECT_EQ(command->curve_mode(), c.mode);
    local.ClickAt(c.qx, c.qy);
    const PrimitiveRecord* polygon = nullptr;
    for (const PrimitiveRecord* r : local.Live())
      if (r->type() == geometry::OBJ_POLYLINE && Get(r, poly::polyid) == 4) polygon = r;
    ASSERT_NE(polygon, nullptr);
    // The four coordinates of a line lie side by side from offset 16 in steps of 8, in the order
    // x1, y1, x2, y2, the order of the rows in want.
    for (int k = 0; k < 4; ++k)
      for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(polygon[1 + k].Get<double>(16 + 8 * j), c.want[k][j], 1e-9)
            << c.mode << " " << k << " " << j;
  }
}

// The arc next to a moved vertex cannot keep its centre. It is laid anew through three points: the
// vertex at its new place (10, -4), its far end (20, 10) and its former middle at 315 degrees,
// about (17.07, 2.93). The test therefore checks equal distances from the new centre instead of a
// fixed centre.
TEST_F(TweezersTest, AVertexBesideAnArcKeepsTheArcThroughItsFarEndAndMiddle) {
  // A line to (10, 0), then a quarter arc about (10, 10) to (20, 10).
  std::vector<PrimitiveRecord> members = {Line(0, 0, 10, 0)};
  const auto arc = Arc(10, 10, 10, 270, 360);
  members.insert(members.end(), arc.begin(), arc.end());
  const int p = AddPolyline(members);
  Pickable(9, 0, {p});
  Start(kTweezersStretch);
  h.ClickAt(9, 0);
  h.ClickAt(10, -4);
  const PrimitiveRecord* r = Only(geometry::OBJ_POLYLINE);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Get(r + 1, line::x2), 10);
  EXPECT_EQ(Get(r + 1, line::y2), -4);
  const PrimitiveRecord* a = r + 2;
  const double cx = Get(a, circle::x), cy = Get(a, circle::y), radius = Get(a, circle::r);
  const double mx = 10 + 10 * std::cos(315 * M_PI / 180), my = 10 + 10 * std::sin(315 * M_PI / 180);
  EXPECT_NEAR(std::hypot(10 - cx, -4 - cy), radius, 1e-9);
  EXPECT_NEAR(std::hypot(20 - cx, 10 - cy), radius, 1e-9);
  EXPECT_NEAR(std::hypot(mx - cx, my - cy), radius, 1e-9);
  // Still run counter-clockwise from the vertex.
  EXPECT_FALSE(a->flag() & geometry::kFlagReversed);
}

// A vertex dropped on its neighbour makes a segment of length zero. With just one segment nothing
// would remain, so the stretch is dropped and the count stays at 2. With two, the empty segment
// goes, and the next one, which followed the vertex, runs from (0, 50) to (20, 50).
TEST_F(TweezersTest, ZeroLengthSegmentsOfPolylines) {
  // The only segment of a two-record polyline: refused.
  const int single = AddPolyline({Line(0, 0, 10, 0)});
  Pickable(9, 0, {single});
  Start(kTweezersStretch);
  h.ClickAt(9, 0);
  h.ClickAt(0, 0);
  EXPECT_EQ(h.undo_steps(), 0);
  ASSERT_NE(Only(geometry::OBJ_POLYLINE), nullptr);
  EXPECT_EQ(Only(geometry::OBJ_POLYLINE)->nrec(), 2);

  // In a longer polyline the collapsed segment is dropped.
  h.doc().Compact();
  const int longer = AddPolyline({Line(0, 50, 10, 50), Line(10, 50, 20, 50)});
  Pickable(9, 50, {longer});
  h.ClickAt(9, 50);
  h.ClickAt(0, 50);
  EXPECT_EQ(h.undo_steps(), 1);
  bool found = false;
  for (const PrimitiveRecord* r : All(geometry::OBJ_POLYLINE)) {
    // The first polyline is still in the drawing at y = 0, so the height tells which one is
    // checked. The found flag makes the test fail when neither lies at y = 50.
    if (Get(r + 1, line::y1) != 50) continue;
    found = true;
    EXPECT_EQ(r->nrec(), 2);
    EXPECT_EQ(Get(r + 1, line::x1), 0);
    EXPECT_EQ(Get(r + 1, line::x2), 20);
  }
  EXPECT_TRUE(found);
}

// For a box text, x and y hold the top left corner and x1 and y1 the width and height, not a
// second corner. The frame thus covers 0 to 90 across and 0 to 30 up, and (45, 15) is its middle
// field.
TEST_F(TweezersTest, BoxTextMiddleMovesWholeWithoutABandAndCornersStretch) {
  const int t = h.doc().AddText("ABC", 0, 30, 0);
  PrimitiveRecord* r = h.doc().RecordAt(t);
  Set(r, text::rectflag, 1);
  Set(r, text::x1, 90.0);
  Set(r, text::y1, 30.0);
  Set(r, text::takasa, 3.0);
  Set(r, text::haba, 3.0);
  Pickable(45, 15, {t});
  Pickable(5, 25, {t});
  Start(kTweezersStretch);
  h.ClickAt(45, 15);
  ASSERT_EQ(Command()->step(), 1);
  EXPECT_EQ(Command()->grip_code(), 5);
  EXPECT_EQ(Command()->request().shape, command::kShapeNone);
  // The middle grip goes by the displacement from the grab, (10, 10), and leaves the size alone.
  // As no edge follows the cursor, there is no rubber band line either, in contrast to the corner
  // grip below.
  h.ClickAt(55, 25);
  const PrimitiveRecord* moved = Only(geometry::OBJ_TEXT);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(Get(moved, text::x), 10);
  EXPECT_EQ(Get(moved, text::y), 40);
  EXPECT_EQ(Get(moved, text::x1), 90);

  h.doc().Compact();
  const int again = static_cast<int>(Only(geometry::OBJ_TEXT) - h.doc().records());
  // After the move the frame covers 10 to 100 and 10 to 40, so (15, 35) lies in its top left
  // field. Dragging that corner to (0, 50) gives width 100 - 0 and height 50 - 10 = 40.
  Pickable(15, 35, {again});
  h.ClickAt(15, 35);
  EXPECT_EQ(Command()->grip_code(), 1);
  EXPECT_EQ(Command()->request().shape, command::kShapeLine2D);
  h.ClickAt(0, 50);
  const PrimitiveRecord* grown = Only(geometry::OBJ_TEXT);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(Get(grown, text::x), 0);
  EXPECT_EQ(Get(grown, text::y), 50);
  EXPECT_EQ(Get(grown, text::x1), 100);  // the right edge stays at 100
  EXPECT_EQ(Get(grown, text::y1), 40);   // the bottom stays at 10
}

TEST_F(TweezersTest, EllipseStretchedByItsFirstAxis) {
  const int e = h.doc().AddEllipse(0, 0, 20, 10, 0, 0, 0);
  Pickable(20, 0, {e});
  Start(kTweezersStretch);
  h.ClickAt(20, 0);
  EXPECT_EQ(Command()->part(), 1);
  h.ClickAt(30, 0);
  const PrimitiveRecord* r = Only(geometry::OBJ_ELLIPSE);
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(Get(r, ellipse::xr), 30, 1e-9);
  EXPECT_NEAR(Get(r, ellipse::yr), 10, 1e-9);
}

// The straight dimension of AddDimension with its display package.
int AddDimensionWithPackage(document::COrvaneDoc& doc) {
  // The index returned is that of the dimension. RegenerateDimensions adds the display package as
  // a figure of its own, and the tests pick that one, as it is what can be seen.
  const int i = AddDimension(doc);
  doc.RegenerateDimensions(0);
  return i;
}

// The user clicks the display package, but the command takes the dimension behind it. Both have to
// be moved in the same undo step, since a package left behind would show the old place.
TEST_F(TweezersTest, ADimensionPickedByItsPackageMovesAndCopiesWithIt) {
  const int d = AddDimensionWithPackage(h.doc());
  ASSERT_GE(d, 0);
  ASSERT_EQ(All(geometry::OBJ_PACKAGE).size(), 1u);
  const int package = static_cast<int>(All(geometry::OBJ_PACKAGE)[0] - h.doc().records());
  Pickable(50, 100, {package});
  Start(kTweezersMove);
  h.ClickAt(50, 100);
  ASSERT_EQ(Command()->step(), 1);
  EXPECT_EQ(Command()->picked_type(), geometry::OBJ_DIM);
  h.ClickAt(50, 130);
  ASSERT_EQ(All(geometry::OBJ_DIM).size(), 1u);
  ASSERT_EQ(All(geometry::OBJ_PACKAGE).size(), 1u);
  const PrimitiveRecord* moved = All(geometry::OBJ_DIM)[0];
  const DimensionParts parts = FindDimensionParts(moved, moved->nrec());
  EXPECT_EQ(moved[parts.line].Get<double>(24), 130);
  // The package moved along and still belongs to the dimension.
  const PrimitiveRecord* shown = All(geometry::OBJ_PACKAGE)[0];
  // The package carries the dimension's number at offset 20 and the dimension its own at offset
  // 24. This number is the link between the two, so it has to survive a move on both sides.
  EXPECT_EQ(shown->Get<std::uint16_t>(20), moved->Get<std::uint16_t>(24));
  double box[6];
  h.doc().GetRecordExtentsIn(shown, shown->nrec(), box, 0, 0);
  // The extents are taken from the package's own members. The dimension line stood at y = 100
  // before, so a top above 125 shows that the drawn content moved and not just the link.
  EXPECT_GT(box[4], 125);
  EXPECT_EQ(h.undo_steps(), 1);

  // A copy: a second dimension with a package and a number of its own.
  h.ClickAt(0, 0, 2);
  Command()->dialog().UserSetChecked(CTweezersDlg::kCopy, true);
  h.DialogOk();
  h.doc().Compact();
  const int again = static_cast<int>(All(geometry::OBJ_PACKAGE)[0] - h.doc().records());
  Pickable(50, 130, {again});
  h.ClickAt(50, 130);
  h.ClickAt(50, 200);
  h.ClickAt(0, 0, 2);
  const auto dims = All(geometry::OBJ_DIM);
  const auto packages = All(geometry::OBJ_PACKAGE);
  ASSERT_EQ(dims.size(), 2u);
  ASSERT_EQ(packages.size(), 2u);
  // A copy with the same number would make two dimensions claim one package. Each gets its own
  // number, and the loop below checks that a package can be found under either.
  EXPECT_NE(dims[0]->Get<std::uint16_t>(24), dims[1]->Get<std::uint16_t>(24));
  for (const PrimitiveRecord* dim : dims)
    EXPECT_EQ(h.doc().FindDimensionPackage(dim->Get<std::uint16_t>(24), 0) >= 0, true);
}

// The dimension line's ends and the measured points of the only live
// dimension.
struct DimensionPoints {
  double p1x, p1y, p2x, p2y, e1x, e2x, value;
};
// Finds the parts by FindDimensionParts instead of by fixed positions, as a dimension's run need
// not have the same layout each time. The measured points are reported by x alone, because the
// dimensions tested with it measure along the x axis.
DimensionPoints PointsOf(const PrimitiveRecord* d) {
  const DimensionParts parts = FindDimensionParts(d, d->nrec());
  return {d[parts.line].Get<double>(16),       d[parts.line].Get<double>(24),
          d[parts.line].Get<double>(32),       d[parts.line].Get<double>(40),
          d[parts.ext1].Get<double>(16),       d[parts.ext2].Get<double>(16),
          Get(d + parts.text, text::value)};
}

// The dimension runs from P1 (0, 100) to P2 (100, 100) over E1 (0, 0) and E2 (100, 0). P2 dragged
// to (130, 110) follows just along the line, so y stays 100 and the value becomes 130. The middle
// grip uses the cursor's height alone. With Ctrl, P1 at x = 20 shifts both ends by 20 and leaves
// the measured points and the value 100.
TEST_F(TweezersTest, DimensionGripsDeformByTheirRules) {
  const struct {
    double px, py;  // the grab
    int grip;
    double qx, qy;  // the destination
    unsigned flags;
    DimensionPoints expected;
  } cases[] = {
      // P2 along the line: longer, E2 with it, revalued.
      {99, 100, 1, 130, 110, 0, {0, 100, 130, 100, 0, 130, 130}},
      // The middle: the line moves parallel through the cursor, same value.
      {50, 99, -1, 60, 150, 0, {0, 150, 100, 150, 0, 100, 100}},
      // E1 along its extension line: the value stays.
      {0, 1, 2, 5, 30, 0, {0, 100, 100, 100, 0, 100, 100}},
      // With Ctrl (equal extension lines) P1 slides the line along itself.
      {1, 100, 0, 20, 120, command::kFlagCtrl, {20, 100, 120, 100, 0, 100, 100}},
  };
  for (const auto& c : cases) {
    EditHarness local;
    const int d = AddDimensionWithPackage(local.doc());
    ASSERT_GE(d, 0);
    const int package = OnlyPackage(local);
    CTweezers* command = GrabAt(local, package, c.px, c.py, kTweezersStretch);
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(command->step(), 1) << c.grip;
    EXPECT_EQ(command->dimension_grip().grip, c.grip);
    // The modifier goes with the click that ends the stretch and not with the grab, so the same
    // grip can give either result.
    local.ClickAt(c.qx, c.qy, 1, c.flags);
    EXPECT_EQ(local.undo_steps(), 1) << c.grip;
    int dims = 0, packages = 0;
    const PrimitiveRecord* dim = nullptr;
    for (const PrimitiveRecord* r : local.Live()) {
      // Counting both kinds shows whether the old figures were replaced: a second dimension or
      // package would mean the former one was left in the drawing, none that the new one was not
      // shown.
      if (r->type() == geometry::OBJ_DIM) ++dims, dim = r;
      if (r->type() == geometry::OBJ_PACKAGE) ++packages;
    }
    ASSERT_EQ(dims, 1);
    EXPECT_EQ(packages, 1) << c.grip;
    const DimensionPoints got = PointsOf(dim);
    EXPECT_NEAR(got.p1x, c.expected.p1x, 1e-9) << c.grip;
    EXPECT_NEAR(got.p1y, c.expected.p1y, 1e-9) << c.grip;
    EXPECT_NEAR(got.p2x, c.expected.p2x, 1e-9) << c.grip;
    EXPECT_NEAR(got.p2y, c.expected.p2y, 1e-9) << c.grip;
    EXPECT_NEAR(got.e1x, c.expected.e1x, 1e-9) << c.grip;
    EXPECT_NEAR(got.e2x, c.expected.e2x, 1e-9) << c.grip;
    EXPECT_NEAR(got.value, c.expected.value, 1e-9) << c.grip;
    EXPECT_EQ(local.doc().FindDimensionPackage(dim->Get<std::uint16_t>(24), 0) >= 0, true);
    // One Undo brings back the dimension as it was, with one package.
    local.doc().OnEditUndo();
    // The counts start again for the state after undo. The display package is regenerated by the
    // edit, so undo has to remove the new one as well as bring back the old one, or there would be
    // two.
    dims = packages = 0;
    for (const PrimitiveRecord* r : local.Live()) {
      if (r->type() == geometry::OBJ_DIM) ++dims, dim = r;
      if (r->type() == geometry::OBJ_PACKAGE) ++packages;
    }
    EXPECT_EQ(dims, 1);
    EXPECT_EQ(packages, 1) << c.grip;
    EXPECT_NEAR(PointsOf(dim).p2x, 100, 1e-9);
  }
}

// A dimension lengthened by its P2 grip shows the new length over the
// writing-scale factor, as the dimension commands give it.
TEST_F(TweezersTest, ADimensionsNewValueIsTheLengthOverTheWritingScaleFactor) {
  // The line is 130 long after the stretch in both cases. A writing factor of 1 gives 130 / 1 and
  // a factor of 2 gives 130 / 2 = 65. The drawing scale of 0.01 does not enter into the value,
  // which is why it is set to something other than 1.
  const struct {
    double drawing_scale, writing_factor, value;
  } cases[] = {{0.01, 1, 130}, {0.01, 2, 65}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.drawing_scale << " " << c.writing_factor);
    EditHarness local;
    local.doc().page_settings().drawing_scale = c.drawing_scale;
    local.doc().text_values().annotation_factor = c.writing_factor;
    ASSERT_GE(AddDimensionWithPackage(local.doc()), 0);
    CTweezers* command = GrabAt(local, OnlyPackage(local), 99, 100, kTweezersStretch);
    ASSERT_NE(command, nullptr);
    local.ClickAt(130, 110);
    const PrimitiveRecord* dim = nullptr;
    for (const PrimitiveRecord* r : local.Live())
      if (r->type() == geometry::OBJ_DIM) dim = r;
    ASSERT_NE(dim, nullptr);
    EXPECT_NEAR(PointsOf(dim).p2x, 130, 1e-9);
    EXPECT_NEAR(PointsOf(dim).value, c.value, 1e-9);
  }
}

TEST_F(TweezersTest, LeaderVerticesAndTextFollowTheCursor) {
  // The leader of AddLeader: (0, 50), (50, 50), (100, 0), its text at the
  // last vertex.
  const struct {
    // The arrow point follows the cursor along its line only, so (-20, 55) gives (-20, 50). For
    // the inner vertex, (60, 60) is 10 away from the first line and about 14.1 from the second, x
    // + y = 100; it is put on the first, at (60, 50). The end vertex takes the text along by the
    // same displacement.
    double px, py;  // the grab
    int vertex;
    double qx, qy;
    double v0x, v0y, v1x, v1y, v2x, v2y, tx, ty;
  } cases[] = {
      {1, 50, 0, -20, 55, -20, 50, 50, 50, 100, 0, 100, 0},     // the arrow point slides
      {50, 49, 1, 60, 60, 0, 50, 60, 50, 100, 0, 100, 0},       // onto the nearer line
      {99, 1, 2, 110, -10, 0, 50, 50, 50, 110, -10, 110, -10},  // the text goes along
  };
  for (const auto& c : cases) {
    EditHarness local;
    ASSERT_GE(AddLeader(local.doc()), 0);
    local.doc().RegenerateLeaders(0);
    const int package = OnlyPackage(local);
    ASSERT_GE(package, 0);
    CTweezers* command = GrabAt(local, package, c.px, c.py, kTweezersStretch);
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(command->step(), 1) << c.vertex;
    EXPECT_EQ(command->leader_grip().vertex, c.vertex);
    local.ClickAt(c.qx, c.qy);
    EXPECT_EQ(local.undo_steps(), 1) << c.vertex;
    const PrimitiveRecord* l = nullptr;
    int leaders = 0, packages = 0;
    for (const PrimitiveRecord* r : local.Live()) {
      if (r->type() == geometry::OBJ_LEADER) ++leaders, l = r;
      if (r->type() == geometry::OBJ_PACKAGE) ++packages;
    }
    ASSERT_EQ(leaders, 1);
    EXPECT_EQ(packages, 1) << c.vertex;
    const double got[6] = {l[1].Get<double>(16), l[1].Get<double>(24), l[1].Get<double>(32),
                           l[1].Get<double>(40), l[2].Get<double>(32), l[2].Get<double>(40)};
    const double want[6] = {c.v0x, c.v0y, c.v1x, c.v1y, c.v2x, c.v2y};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << c.vertex << " " << k;
    // The lines stay joined.
    EXPECT_NEAR(l[2].Get<double>(16), c.v1x, 1e-9) << c.vertex;
    EXPECT_NEAR(l[2].Get<double>(24), c.v1y, 1e-9) << c.vertex;
    // Records 1 and 2 are the two lines, so the search for the text starts behind them and stops
    // at the first one found.
    for (int i = 3; i < l->nrec(); ++i)
      if (l[i].type() == geometry::OBJ_TEXT || l[i].type() == geometry::OBJ_NUMTEXT) {
        EXPECT_NEAR(Get(l + i, text::x), c.tx, 1e-9) << c.vertex;
        EXPECT_NEAR(Get(l + i, text::y), c.ty, 1e-9) << c.vertex;
        break;
      }
    local.doc().OnEditUndo();
    leaders = packages = 0;
    for (const PrimitiveRecord* r : local.Live()) {
      if (r->type() == geometry::OBJ_LEADER) ++leaders;
      if (r->type() == geometry::OBJ_PACKAGE) ++packages;
    }
    EXPECT_EQ(leaders, 1);
    EXPECT_EQ(packages, 1);
  }
}

// A leader of AddLeader with its display package, and its package index.
int LeaderWithPackage(EditHarness& local) {
  // The index returned is that of the package and not of the leader, because GrabAt has to hit
  // what the user sees. It is -1 when the leader could not be added or the package is not the only
  // one.
  if (AddLeader(local.doc()) < 0) return -1;
  local.doc().RegenerateLeaders(0);
  return OnlyPackage(local);
}

// The package count is written in any case, also when the result is null. Null stands for no
// leader as well as for several.
const PrimitiveRecord* OnlyLeader(EditHarness& local, int* packages) {
  const PrimitiveRecord* l = nullptr;
  *packages = 0;
  int leaders = 0;
  for (const PrimitiveRecord* r : local.Live()) {
    if (r->type() == geometry::OBJ_LEADER) ++leaders, l = r;
    if (r->type() == geometry::OBJ_PACKAGE) ++*packages;
  }
  return leaders == 1 ? l : nullptr;
}

// A line keeps its direction and its joined ends slide along the neighbouring line. The first line
// at height 70 meets x + y = 100 at (30, 70). The last line through (85, 35) is x + y = 120 and
// meets y = 50 at (70, 50); its vector (50, -50) then gives the end (120, 0). With Ctrl the start
// is put on (80, 30) itself, and the first line's end is drawn there too.
TEST_F(TweezersTest, LeaderLinesAreCarriedParallelThroughTheCursor) {
  // (0, 50) - (50, 50) - (100, 0), the text at the last vertex.
  const struct {
    double px, py;  // the grab, nearest a line's middle
    int segment;
    bool end_flag;
    double qx, qy;
    unsigned flags;
    double v0x, v0y, v1x, v1y, v2x, v2y, tx;
  } cases[] = {
      // The first line: its joined end onto the next line, the free arrow
      // point (the nearer end) to the cursor.
      {20, 49, 1, false, 25, 70, 0, 25, 70, 30, 70, 100, 0, 100},
      // The last line: its joined start onto the first line, its end keeps
      // the line's vector and the text follows that end.
      {75, 26, 2, false, 85, 35, 0, 0, 50, 70, 50, 120, 0, 120},
      // With Ctrl the nearer end goes to the cursor, the line kept as it is.
      {75, 26, 2, false, 80, 30, command::kFlagCtrl, 0, 50, 80, 30, 130, -20, 130},
  };
  for (const auto& c : cases) {
    EditHarness local;
    const int package = LeaderWithPackage(local);
    ASSERT_GE(package, 0);
    CTweezers* command = GrabAt(local, package, c.px, c.py, kTweezersStretch);
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(command->step(), 1) << c.segment;
    EXPECT_EQ(command->leader_grip().segment, c.segment);
    EXPECT_EQ(command->leader_grip().vertex, -1);
    EXPECT_EQ(command->leader_grip().end_flag, c.end_flag) << c.segment;
    local.ClickAt(c.qx, c.qy, 1, c.flags);
    int packages = 0;
    const PrimitiveRecord* l = OnlyLeader(local, &packages);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(packages, 1);
    const double got[8] = {l[1].Get<double>(16), l[1].Get<double>(24), l[1].Get<double>(32),
                           l[1].Get<double>(40), l[2].Get<double>(16), l[2].Get<double>(24),
                           l[2].Get<double>(32), l[2].Get<double>(40)};
    // The shared vertex appears twice because both lines store it, one as end and the other as
    // start. Checking both places catches a leader whose lines have come apart.
    const double want[8] = {c.v0x, c.v0y, c.v1x, c.v1y, c.v1x, c.v1y, c.v2x, c.v2y};
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << c.segment << " " << k;
    for (int i = 3; i < l->nrec(); ++i)
      if (l[i].type() == geometry::OBJ_TEXT || l[i].type() == geometry::OBJ_NUMTEXT) {
        EXPECT_NEAR(Get(l + i, text::x), c.tx, 1e-9) << c.segment;
        break;
      }
    EXPECT_EQ(local.undo_steps(), 1);
  }
}

TEST_F(TweezersTest, ALeaderLineParallelToItsNeighbourStaysWithoutCtrl) {
  EditHarness local;
  document::LeaderValues v;
  v.xs = {0, 50, 100, 150};
  v.ys = {0, 0, 50, 50};
  v.text = "A";
  v.text_x = 150, v.text_y = 50;
  geometry::RecordBuffer run;
  const int n = document::MakeLeader(local.doc(), v, &run);
  ASSERT_GT(n, 0);
  // The first and the middle line made parallel: (0, 0) - (50, 0) -
  // (100, 0) - (150, 50).
  run[2].Set<double>(32, 100);
  // The lines are altered in the finished run: record 2 ends at (100, 0) and record 3 starts
  // there. Both ends of the joint have to be changed, otherwise the second and third line would no
  // longer meet.
  run[2].Set<double>(40, 0);
  run[3].Set<double>(16, 100);
  run[3].Set<double>(24, 0);
  ASSERT_GE(local.doc().AddPrimitive(n, run.data()), 0);
  local.doc().RegenerateLeaders(0);
  const int package = OnlyPackage(local);
  ASSERT_GE(package, 0);
  CTweezers* command = GrabAt(local, package, 25, 1, kTweezersStretch);
  ASSERT_NE(command, nullptr);
  ASSERT_EQ(command->step(), 1);
  ASSERT_EQ(command->leader_grip().segment, 1);
  // Sliding the joined end along the neighbour needs a point where the shifted line and the
  // neighbour cross. Both lie on y = 0, so a parallel at y = 20 never meets it, and the line stays
  // where it was.
  local.ClickAt(25, 20);
  int packages = 0;
  const PrimitiveRecord* l = OnlyLeader(local, &packages);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l[1].Get<double>(24), 0);
  EXPECT_EQ(l[1].Get<double>(40), 0);
}

TEST_F(TweezersTest, ASplitLeaderLineGetsANewVertex) {
  EditHarness local;
  const int package = LeaderWithPackage(local);
  ASSERT_GE(package, 0);
  // The click is 2 above the line, and the split still starts from the line itself: the foot (20,
  // 50) becomes the reference for relative entry, not the clicked point (20, 52).
  CTweezers* command = GrabAt(local, package, 20, 52, kTweezersSplit);
  ASSERT_NE(command, nullptr);
  ASSERT_EQ(command->step(), 1);
  EXPECT_EQ(command->leader_grip().segment, 1);
  // The split point is the line's point nearest the click.
  EXPECT_EQ(local.view().last_point.x, 20);
  EXPECT_EQ(local.view().last_point.y, 50);
  local.MoveAt(30, 80);
  local.ClickAt(20, 70);
  int packages = 0;
  const PrimitiveRecord* l = OnlyLeader(local, &packages);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(packages, 1);
  // The line count in the leader's head has to grow along with the records, since it tells where
  // the lines end and the text begins. Undo must set it back to 2 as well.
  ASSERT_EQ(Get(l, document::lead::nLine), 3);
  const double want[3][4] = {{0, 50, 20, 70}, {20, 70, 50, 50}, {50, 50, 100, 0}};
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(l[1 + k].Get<double>(16 + 8 * j), want[k][j]) << k << j;
  EXPECT_EQ(local.undo_steps(), 1);
  local.doc().OnEditUndo();
  l = OnlyLeader(local, &packages);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(Get(l, document::lead::nLine), 2);
  EXPECT_EQ(packages, 1);
}

// A dimension or leader grouped with its display package into a plain
// package is edited inside it: the click on what the package shows grabs
// the annotation, the result stays in the package with one display
// package of its new shape, in one undo step.
TEST(TweezersPackagedAnnotation, IsStretchedOrSplitInsideItsPackage) {
  // The leader: (0, 50), (50, 50), (100, 0), its text at the last vertex.
  // The dimension: P1 (0, 100) to P2 (100, 100), measuring E1 and E2 on y 0.
  const struct {
    // The table pairs a grab with a check of the annotation found inside the package afterwards.
    // Where held is false the grab is refused, nothing is edited, and no check is given.
    const char* name;
    bool dimension;
    int kind;
    double px, py, qx, qy;
    bool held;
    // The annotation as left inside the package.
    std::function<void(const PrimitiveRecord*)> expect;
  } cases[] = {
      {"dimension end", true, kTweezersStretch, 99, 100, 130, 110, true,
       [](const PrimitiveRecord* d) {
         const DimensionPoints got = PointsOf(d);
         EXPECT_NEAR(got.p2x, 130, 1e-9);
         EXPECT_NEAR(got.p2y, 100, 1e-9);
         EXPECT_NEAR(got.e2x, 130, 1e-9);
         EXPECT_NEAR(got.value, 130, 1e-9);
       }},
      {"leader vertex", false, kTweezersStretch, 99, 1, 110, -10, true,
       [](const PrimitiveRecord* l) {
         EXPECT_EQ(Get(l, document::lead::nLine), 2);
         EXPECT_EQ(l[2].Get<double>(32), 110);
         EXPECT_EQ(l[2].Get<double>(40), -10);
       }},
      {"leader line split", false, kTweezersSplit, 20, 52, 20, 70, true,
       [](const PrimitiveRecord* l) {
         ASSERT_EQ(Get(l, document::lead::nLine), 3);
         const double want[3][4] = {{0, 50, 20, 70}, {20, 70, 50, 50}, {50, 50, 100, 0}};
         for (int k = 0; k < 3; ++k)
           for (int j = 0; j < 4; ++j) EXPECT_EQ(l[1 + k].Get<double>(16 + 8 * j), want[k][j]);
       }},
      {"dimension split", true, kTweezersSplit, 99, 100, 130, 110, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditHarness source;
    // Built in a harness of its own, so that the drawing under test holds the grouped package
    // alone. A loose dimension or leader beside it could be edited by mistake without the member
    // checks noticing.
    ASSERT_GE(c.dimension ? AddDimensionWithPackage(source.doc()) : LeaderWithPackage(source), 0);
    std::vector<PrimitiveRecord> run = GroupedInPlainPackage(source);
    EditHarness local;
    const int group = local.doc().AddPrimitive(static_cast<int>(run.size()), run.data());
    ASSERT_GE(group, 0);
    // A copy by value of the whole run as it was stored. It has to be taken before the grab, for
    // the comparison after undo.
    const std::vector<PrimitiveRecord> before(local.doc().records() + group,
                                              local.doc().records() + group + run.size());

    CTweezers* command = GrabAt(local, group, c.px, c.py, c.kind);
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(command->step(), c.held ? 1 : 0);
    EXPECT_EQ(local.beeps(), c.held ? 0 : 1);
    // Has to come before the expect call: the refused case has an empty std::function, and calling
    // one throws.
    if (!c.held) continue;
    // The figure held is the outer package and not the annotation as with a loose one, because the
    // whole package is what gets rewritten and put into the undo step.
    EXPECT_EQ(command->picked_type(), geometry::OBJ_PACKAGE);
    local.ClickAt(c.qx, c.qy);
    EXPECT_EQ(local.undo_steps(), 1);

    const std::vector<const PrimitiveRecord*> live = local.Live();
    ASSERT_EQ(live.size(), 1u);
    const PrimitiveRecord* g = live[0];
    ASSERT_EQ(g->type(), geometry::OBJ_PACKAGE);
    const int annotation = c.dimension ? geometry::OBJ_DIM : geometry::OBJ_LEADER;
    int annotations = 0, shown = 0;
    const PrimitiveRecord* a = nullptr;
    // Walks the package member by member, so the records inside the annotation and the display
    // package are not counted on their own. The position of the annotation is not assumed, as the
    // edit may change the order or the length of the members.
    for (geometry::PrimitiveSpan m : geometry::WalkMembers(g, 0, g->nrec())) {
      const PrimitiveRecord* r = g + m.index;
      if (r->type() == annotation) ++annotations, a = r;
      shown += r->type() == geometry::OBJ_PACKAGE;
    }
    ASSERT_EQ(annotations, 1);
    EXPECT_EQ(shown, 1) << "one display package beside the annotation";
    c.expect(a);

    local.doc().OnEditUndo();
    const std::vector<const PrimitiveRecord*> undone = local.Live();
    ASSERT_EQ(undone.size(), 1u);
    ASSERT_EQ(undone[0]->nrec(), before.size());
    // Compares whole records, starting behind the package head. Any field an edit changed in a
    // member and undo did not restore shows here, also those no other check looks at.
    for (std::size_t i = 1; i < before.size(); ++i)
      EXPECT_EQ(undone[0][i], before[i]) << "record " << i << " is not back as it was";
  }
}

// The point (7.5, 0) is 2.5 from the vertex (10, 0) and 2.5 from the middle (5, 0) of the first
// line. On such a tie the vertex has to win. At (4, 1) the middle is about 1.4 away and the
// nearest vertex about 4.1, so the line is taken.
TEST(TweezersLeaderGrip, WithoutATextAVertexWinsItsTieWithALine) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(100);
  document::LeaderValues v;
  v.xs = {0, 10, 20};
  v.ys = {0, 0, 0};
  v.ledadflag = document::lead::kNoText;
  geometry::RecordBuffer run;
  const int n = document::MakeLeader(doc, v, &run);
  ASSERT_GT(n, 0);
  LeaderGrip grip;
  // (7.5, 0) lies as far from the vertex (10, 0) as from the first line's
  // middle (5, 0).
  ASSERT_TRUE(ChooseLeaderGrip(nullptr, run.data(), n, {7.5, 0}, false, &grip));
  EXPECT_EQ(grip.vertex, 1);
  EXPECT_EQ(grip.segment, -1);
  EXPECT_FALSE(grip.text);
  ASSERT_TRUE(ChooseLeaderGrip(nullptr, run.data(), n, {4, 1}, false, &grip));
  EXPECT_EQ(grip.segment, 1);
}

// An angle (3) or arc-length (6) dimension about (0, 0): P1 (100, 0), P2
// (0, 100), measured points E1 (50, 0) and E2 (0, 50); with its package.
int AddArcDimensionWithPackage(document::COrvaneDoc& doc, int kind) {
  document::DimensionValues v;
  v.dimid = static_cast<std::uint8_t>(kind);
  v.textpos = 0x33;
  v.x1 = 100, v.y1 = 0, v.x2 = 0, v.y2 = 100;
  v.ex1 = 50, v.ey1 = 0, v.ex2 = 0, v.ey2 = 50;
  v.textgap = 2;
  // The value has to suit the geometry from the start. An angle gives 90; an arc length is
  // measured at the radius of the measured points, 50, and not at that of the dimension line, so a
  // quarter is 50 * pi / 2.
  v.value = kind == 3 ? 90 : 50 * M_PI / 2;
  geometry::RecordBuffer run;
  const int n = document::MakeDimension(doc, v, &run);
  const int i = n > 0 ? doc.AddPrimitive(n, run.data()) : -1;
  doc.RegenerateDimensions(0);
  return i;
}

// Ends are kept on rays from the centre. P2 dragged towards (-100, 100) keeps its radius 100 and
// takes the angle 135; E2 goes to the same angle at its own radius 50. E1 dragged to (70, 5) moves
// along its ray to (70, 0). For an arc length the value depends on that radius, so E2 goes to 70
// as well and the value becomes 70 * pi / 2.
TEST_F(TweezersTest, AngleAndArcLengthDimensionsDeformAboutTheirCentre) {
  const double k = std::sqrt(0.5);
  const struct {
    int kind;
    double px, py;
    int grip;
    double qx, qy;
    // P1, P2, E1, E2 and the value afterwards.
    double p1x, p1y, p2x, p2y, e1x, e1y, e2x, e2y, value;
  } cases[] = {
      // P2 swung to 135 degrees at the same radius; E2 along; revalued.
      {3, 1, 99, 1, -100, 100, 100, 0, -100 * k, 100 * k, 50, 0, -50 * k, 50 * k, 135},
      // The arc moved out to the cursor's radius; the angle stays.
      {3, 68, 68, -1, 0, 150, 150, 0, 0, 150, 50, 0, 0, 50, 90},
      // E1 along its line; the angle stays, E2 too.
      {3, 50, 1, 2, 70, 5, 100, 0, 0, 100, 70, 0, 0, 50, 90},
      // An arc length keeps its extension lines equal: E2 follows E1 and the
      // length is measured again.
      {6, 50, 1, 2, 70, 5, 100, 0, 0, 100, 70, 0, 0, 70, 70 * M_PI / 2},
  };
  for (const auto& c : cases) {
    EditHarness local;
    const int d = AddArcDimensionWithPackage(local.doc(), c.kind);
    ASSERT_GE(d, 0);
    const int package = OnlyPackage(local);
    ASSERT_GE(package, 0);
    CTweezers* command = GrabAt(local, package, c.px, c.py, kTweezersStretch);
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(command->step(), 1) << c.kind << " " << c.grip;
    EXPECT_EQ(command->dimension_grip().grip, c.grip);
    local.ClickAt(c.qx, c.qy);
    EXPECT_EQ(local.undo_steps(), 1);
    int dims = 0, packages = 0;
    const PrimitiveRecord* dim = nullptr;
    for (const PrimitiveRecord* r : local.Live()) {
      if (r->type() == geometry::OBJ_DIM) ++dims, dim = r;
      if (r->type() == geometry::OBJ_PACKAGE) ++packages;
    }
    ASSERT_EQ(dims, 1);
    EXPECT_EQ(packages, 1);
    const DimensionParts parts = FindDimensionParts(dim, dim->nrec());
    // Without an arc record the last check of the case would read at a negative index, so the test
    // stops here when none is found.
    ASSERT_GE(parts.arc, 0);
    const double got[9] = {dim[parts.line].Get<double>(16), dim[parts.line].Get<double>(24),
                           dim[parts.line].Get<double>(32), dim[parts.line].Get<double>(40),
                           dim[parts.ext1].Get<double>(16), dim[parts.ext1].Get<double>(24),
                           dim[parts.ext2].Get<double>(16), dim[parts.ext2].Get<double>(24),
                           Get(dim + parts.text, text::value)};
    const double want[9] = {c.p1x, c.p1y, c.p2x, c.p2y, c.e1x, c.e1y, c.e2x, c.e2y, c.value};
    for (int i = 0; i < 9; ++i)
      EXPECT_NEAR(got[i], want[i], 1e-9) << c.kind << " " << c.grip << " " << i;
    // The arc record goes with the ends.
    EXPECT_NEAR(dim[parts.arc].Get<double>(32), std::hypot(c.p1x, c.p1y), 1e-9);
  }
}

// The choice goes by the distance from the centre and by the angle. The point (80, 80) is about
// 113 away, outside the radius 100 and halfway along: 0x33. The point (60, 60) is about 85 away,
// inside: 0x13. On the arc from 180 to 270 degrees the sides change, so (-60, -60), also inside,
// gets 0x33.
TEST(TweezersDimensionText, AnArcDimensionTextTakesTheCodeOfTheNearestPlace) {
  // The arc from 0 to 90 degrees of radius 100 about (0, 0) reads from its
  // start: outside at the start, middle and end, then inside back from the
  // end.
  const struct {
    double x, y;
    int code;
  } cases[] = {
      {110, 5, 0x35}, {80, 80, 0x33}, {5, 110, 0x31},
      {5, 90, 0x11},  {60, 60, 0x13}, {90, 5, 0x15},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ArcDimensionTextCode(0, {0, 0}, 100, 0, 90, {c.x, c.y}, 0), c.code) << c.x;
  // The arc from 180 to 270 degrees reads the other way round: outside and
  // inside trade places.
  EXPECT_EQ(ArcDimensionTextCode(0, {0, 0}, 100, 180, 270, {-110, -5}, 0), 0x11);
  EXPECT_EQ(ArcDimensionTextCode(0, {0, 0}, 100, 180, 270, {-60, -60}, 0), 0x33);
}

// The dimension line lies at y = 100 from x = 0 to 100. Above it the codes begin with 3, below
// with 1; beyond the right end they end in 5, between the ends in 3 and beyond the left end in 1.
// So (150, 110) gives 0x35 and (50, 50) gives 0x13.
TEST(TweezersDimensionText, DroppedTextGivesThePlacementCodeOfItsSector) {
  const struct {
    double x, y;
    int code;
  } cases[] = {
      {150, 110, 0x35}, {50, 150, 0x33}, {-50, 110, 0x31},
      {-50, 90, 0x11},  {50, 50, 0x13},  {150, 90, 0x15},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DimensionTextCode(0, {0, 100}, {100, 100}, {c.x, c.y}, 0), c.code) << c.x << "," << c.y;
  // Read the other way, a line drawn from right to left gives the same codes.
  EXPECT_EQ(DimensionTextCode(0, {100, 100}, {0, 100}, {50, 150}, 0), 0x33);
}

// The grips are measured against the dimension line, or against the arc for angles and arc
// lengths. When that record is not there, the grab must fail instead of working with records that
// hold something else.
TEST(TweezersDimensionText, ADimensionWithoutALineCannotBeGrabbed) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(100);
  const int d = AddDimensionWithPackage(doc);
  ASSERT_GE(d, 0);
  PrimitiveRecord* r = doc.RecordAt(d);
  const DimensionParts parts = FindDimensionParts(r, r->nrec());
  // The dimension line record turned into something else.
  r[parts.line].set_type(geometry::CMARK);
  DimensionGrip grip;
  EXPECT_FALSE(ChooseDimensionGrip(nullptr, r, r->nrec(), {50, 100}, &grip));
  // Kinds 3 and 6 without their arc, and kind 7.
  for (int kind : {3, 6, 7}) {
    const int other = AddDimensionWithPackage(doc);
    PrimitiveRecord* o = doc.RecordAt(other);
    // Changes the kind alone on a straight dimension. The run still has no arc record, so kinds 3
    // and 6 ask for a part that does not exist.
    Set(o, document::dim::dimid, kind);
    EXPECT_FALSE(ChooseDimensionGrip(nullptr, o, o->nrec(), {50, 100}, &grip)) << kind;
  }
}

// The text belongs to the line through the same link number. The line grows from 100 to 140. With
// 2 the text keeps its distance from the moved end: it stood at 95, 5 before the end at 100, and
// goes to 140 - 5 = 135. With 1 it gets the value 140 but stays at 95.
TEST_F(TweezersTest, AStretchedLineReplacesItsLinkedLengthTextByHandling) {
  // "Dim": 0 leaves the text, 1 revalues it in place, 2 also moves it with
  // the end it sat beside (the moved end 2 here).
  const struct {
    int dim;
    double value, x;
  } cases[] = {{0, 100, 95}, {1, 140, 95}, {2, 140, 135}};
  for (const auto& c : cases) {
    EditHarness local;
    const int l = local.doc().AddLine(0, 0, 100, 0, 0, 0);
    // The link number must be the same on the line and the text; a text with another number would
    // not be found and would keep the value 100.
    local.doc().RecordAt(l)->set_linkno(5);
    const int t = local.doc().AddNumericText(100, "", 95, 10, 0);
    ASSERT_GE(t, 0);
    Set(local.doc().RecordAt(t), text::takasa, 0.1);
    Set(local.doc().RecordAt(t), text::haba, 0.1);
    local.doc().RecordAt(t)->set_linkno(5);
    local.doc().RecordAt(t)->set_color(4);
    local.profile().WriteInt("Tweezers", "Dim", c.dim);
    ASSERT_NE(GrabAt(local, l, 90, 0, kTweezersStretch), nullptr);
    local.ClickAt(140, 0);
    EXPECT_EQ(local.undo_steps(), 1) << c.dim;
    std::vector<const PrimitiveRecord*> texts;
    for (const PrimitiveRecord* r : local.Live())
      if (r->type() == geometry::OBJ_NUMTEXT) texts.push_back(r);
    // Exactly one text: the old one has to go when the new one is written. Position, link and
    // colour are checked below because the new text has to take over what the old one carried,
    // apart from its value and, with 2, its place.
    ASSERT_EQ(texts.size(), 1u) << c.dim;
    EXPECT_NEAR(Get(texts[0], text::value), c.value, 1e-9) << c.dim;
    EXPECT_NEAR(Get(texts[0], text::x), c.x, 1e-9) << c.dim;
    EXPECT_EQ(Get(texts[0], text::y), 10) << c.dim;
    EXPECT_EQ(texts[0]->linkno(), 5) << c.dim;
    EXPECT_EQ(texts[0]->color(), 4) << c.dim;
    // One undo brings back the old line and the old text together.
    local.doc().OnEditUndo();
    texts.clear();
    double line_end = 0;
    for (const PrimitiveRecord* r : local.Live()) {
      if (r->type() == geometry::OBJ_NUMTEXT) texts.push_back(r);
      if (r->type() == geometry::OBJ_LINE) line_end = Get(r, line::x2);
    }
    ASSERT_EQ(texts.size(), 1u) << c.dim;
    EXPECT_NEAR(Get(texts[0], text::value), 100, 1e-9) << c.dim;
    EXPECT_EQ(line_end, 100) << c.dim;
  }
}

// Moving the shared vertex changes the length of two segments, and each has a text of its own by
// its link number. From (0, 0) to (130, 40) the length is about 136.0, and from (130, 40) to (100,
// 100) about 67.1.
TEST_F(TweezersTest, APolylineVertexRevaluesTheTextsOfBothNeighbours) {
  std::vector<PrimitiveRecord> members = {Line(0, 0, 100, 0), Line(100, 0, 100, 100)};
  members[0].set_linkno(3);
  members[1].set_linkno(4);
  const int p = AddPolyline(members);
  ASSERT_GE(p, 0);
  for (int link : {3, 4}) {
    const int t = h.doc().AddNumericText(100, "", link * 100, 50, 0);
    h.doc().RecordAt(t)->set_linkno(link);
  }
  Pickable(99, 0, {p});
  h.profile().WriteInt("Tweezers", "Dim", 1);
  Start(kTweezersStretch);
  h.ClickAt(99, 0);
  ASSERT_EQ(Command()->step(), 1);
  h.ClickAt(130, 40);
  std::vector<double> values;
  for (const PrimitiveRecord* r : h.Live())
    if (r->type() == geometry::OBJ_NUMTEXT) values.push_back(Get(r, text::value));
  ASSERT_EQ(values.size(), 2u);
  // Sorted because the texts are replaced, so their order in the drawing need not be that in which
  // they were added. After sorting, the shorter second segment comes first.
  std::sort(values.begin(), values.end());
  EXPECT_NEAR(values[0], std::hypot(30, 60), 1e-9);
  EXPECT_NEAR(values[1], std::hypot(130, 40), 1e-9);
}

// The line and its text are written one after the other, so the drawing can become full in
// between. In that case the line already written has to be taken back too, since a new line with
// an old length text would be a wrong drawing.
TEST_F(TweezersTest, ALinkedTextTheDrawingCannotTakeTakesTheWholeStretchBack) {
  const int l = h.doc().AddLine(0, 0, 100, 0, 0, 0);
  h.doc().RecordAt(l)->set_linkno(5);
  const int t = h.doc().AddNumericText(100, "", 50, 10, 0);
  h.doc().RecordAt(t)->set_linkno(5);
  Pickable(90, 0, {l});
  // Room for the stretched line, not for a new text.
  h.doc().ResizePrimitiveArray(h.doc().used_count() + 2);
  // Fixes the limit at the present capacity, so the array cannot grow when the text is added.
  // Without it the drawing would just make more room and the failure would not occur.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  h.profile().WriteInt("Tweezers", "Dim", 1);
  Start(kTweezersStretch);
  h.ClickAt(90, 0);
  h.ClickAt(140, 0);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。ピンセットコマンドを中断します。");
  EXPECT_FALSE(h.Running());
  // Neither the line twice nor a half-replaced text: the drawing as before.
  const PrimitiveRecord* r = Only(geometry::OBJ_LINE);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Get(r, line::x2), 100);
  const PrimitiveRecord* kept = Only(geometry::OBJ_NUMTEXT);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(Get(kept, text::value), 100);
  // The half-done stretch is taken back for good. If it were left as a redo step, redoing would
  // bring back the state that was just refused.
  EXPECT_FALSE(h.doc().OnUpdateEditRedo());
}

TEST_F(TweezersTest, AnImageAndAnItemStretchByTheirCornersAndRefuseFlattening) {
  std::vector<PrimitiveRecord> image = ImageRecords(0);
  const int i = h.doc().AddPrimitive(3, image.data());
  ASSERT_GE(i, 0);
  Pickable(295, 195, {i});
  Start(kTweezersStretch);
  h.ClickAt(295, 195);
  ASSERT_EQ(Command()->step(), 1);
  EXPECT_EQ(Command()->grip_code(), 3);
  // The grabbed corner is the reference of relative entry.
  EXPECT_EQ(h.view().last_point.x, 300);
  EXPECT_EQ(h.view().last_point.y, 200);
  // The left and bottom edges at 100 stay, so the corner at (400, 250) makes the image 300 by 150.
  // The factors follow the size: 2 * 300 / 200 = 3 and 1 * 150 / 100 = 1.5.
  h.ClickAt(400, 250);
  const PrimitiveRecord* r = Only(geometry::OBJ_IMAGE);
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(r[1].Get<double>(40), 3, 1e-9);
  EXPECT_NEAR(r[1].Get<double>(48), 1.5, 1e-9);
  EXPECT_EQ(h.undo_steps(), 1);
  // Dragged onto its own left edge the image would lose its width: the
  // edit is dropped.
  h.doc().Compact();
  r = Only(geometry::OBJ_IMAGE);
  const int j = static_cast<int>(r - h.doc().records());
  Pickable(395, 150, {j});
  h.ClickAt(395, 150);
  ASSERT_EQ(Command()->step(), 1);
  // The left edge is at x = 100, so the right edge dropped there would leave a width of zero and a
  // factor of zero, from which no later stretch could bring the size back. The undo count stays at
  // 1.
  h.ClickAt(100, 150);
  EXPECT_EQ(h.undo_steps(), 1);
  ASSERT_NE(Only(geometry::OBJ_IMAGE), nullptr);

  const int item = h.doc().AddRectItem(0, 100, 200, 100, 7);
  document::RectItem* object = h.doc().CreateRectItem();
  // The record in the drawing and the item object are tied by the number 7. Without it the stretch
  // would have no object to update, and the checks on the object at the end of the test would
  // fail.
  object->number = 7;
  Pickable(5, 5, {item});
  h.ClickAt(5, 5);
  ASSERT_EQ(Command()->step(), 1);
  EXPECT_EQ(Command()->grip_code(), 7);
  // The right edge 200 and the top 100 stay, so the width is 200 + 50 = 250 and the height 100 +
  // 20 = 120. The record's x2 and y2 therefore hold sizes, not a second corner.
  h.ClickAt(-50, -20);
  const PrimitiveRecord* it = Only(geometry::OBJ_RECTITEM);
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(Get(it, geometry::fields::rectitem::x1), -50);
  EXPECT_EQ(Get(it, geometry::fields::rectitem::x2), 250);
  EXPECT_EQ(Get(it, geometry::fields::rectitem::y2), 120);
  // The item itself shows at its new place.
  EXPECT_EQ(object->x1, -50);
  EXPECT_EQ(object->y2, 120);
}

// Images and items are rectangles with no line to put a new vertex on, so the grab is refused at
// the pick, with one beep each, before a destination is asked for.
TEST_F(TweezersTest, ImagesAndItemsCannotBeSplit) {
  std::vector<PrimitiveRecord> image = ImageRecords(0);
  const int i = h.doc().AddPrimitive(3, image.data());
  const int item = h.doc().AddRectItem(0, 100, 200, 100, 7);
  Pickable(295, 195, {i});
  Pickable(5, 5, {item});
  Start(kTweezersSplit);
  h.ClickAt(295, 195);
  EXPECT_EQ(Command()->step(), 0);
  h.ClickAt(5, 5);
  EXPECT_EQ(Command()->step(), 0);
  EXPECT_EQ(h.beeps(), 2);
}

TEST_F(TweezersTest, APlainPackageIsStretchedByTheMemberClicked) {
  // A package of a line (0, 0)-(100, 0) and a polyline (0, 50)-(100, 50)-
  // (100, 100).
  std::vector<PrimitiveRecord> run(1);
  run[0].set_type(geometry::OBJ_PACKAGE);
  run.push_back(draw::LineRecord({0, 0}, {100, 0}, 0));
  PrimitiveRecord head{};
  head.set_type(geometry::OBJ_POLYLINE);
  head.set_nrec(3);
  run.push_back(head);
  run.push_back(Line(0, 50, 100, 50));
  run.push_back(Line(100, 50, 100, 100));
  run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
  const int package = h.doc().AddPrimitive(static_cast<int>(run.size()), run.data());
  ASSERT_GE(package, 0);
  Pickable(99, 1, {package});
  Pickable(99, 51, {package});
  Start(kTweezersStretch);
  h.ClickAt(99, 1);
  ASSERT_EQ(Command()->step(), 1);
  EXPECT_EQ(Command()->member_offset(), 1);
  h.ClickAt(150, 0);
  EXPECT_EQ(h.undo_steps(), 1);
  const PrimitiveRecord* p = Only(geometry::OBJ_PACKAGE);
  ASSERT_NE(p, nullptr);
  // The member is changed inside the run and the package keeps its 5 records. A different count
  // would mean that the line had been added or dropped instead of replaced.
  EXPECT_EQ(p->nrec(), 5);
  EXPECT_EQ(Get(p + 1, line::x2), 150);
  // The polyline's corner: both its segments follow.
  h.doc().Compact();
  p = Only(geometry::OBJ_PACKAGE);
  // Scripts the same point once more, because the first stretch replaced the package and Compact
  // renumbered it. The earlier entry for (99, 51) still named the old index.
  Pickable(99, 51, {static_cast<int>(p - h.doc().records())});
  h.ClickAt(99, 51);
  ASSERT_EQ(Command()->step(), 1);
  EXPECT_EQ(Command()->member_offset(), 2);
  // The corner (100, 50) is stored in both segments of the polyline, records 3 and 4, so both get
  // (120, 40). The line at record 1 must still show the end 150 from the first stretch.
  h.ClickAt(120, 40);
  p = Only(geometry::OBJ_PACKAGE);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Get(p + 3, line::x2), 120);
  EXPECT_EQ(Get(p + 3, line::y2), 40);
  EXPECT_EQ(Get(p + 4, line::x1), 120);
  EXPECT_EQ(Get(p + 4, line::y1), 40);
  EXPECT_EQ(Get(p + 1, line::x2), 150);  // the line as stretched before
  EXPECT_EQ(h.undo_steps(), 2);
}

TEST_F(TweezersTest, AFaceWithHolesIsStretchedByThePolygonClicked) {
  // The outer square (0, 0)-(100, 100) and a hole triangle.
  auto polygon = [](std::vector<std::array<double, 2>> pts) {
    std::vector<PrimitiveRecord> r(1);
    r[0].set_type(geometry::OBJ_3DPOLY);
    for (std::size_t k = 0; k < pts.size(); ++k) {
      PrimitiveRecord l{};
      l.set_type(geometry::OBJ_3DLINE);
      l.set_flag(geometry::kFlagMember);
      const auto& a = pts[k];
      // The index wraps round, so the last edge leads back to the first point and the polygon is
      // closed. A triangle gives a head and three edges, 4 records.
      const auto& b = pts[(k + 1) % pts.size()];
      Set(&l, geometry::fields::line3d::x1, a[0]);
      Set(&l, geometry::fields::line3d::y1, a[1]);
      Set(&l, geometry::fields::line3d::x2, b[0]);
      Set(&l, geometry::fields::line3d::y2, b[1]);
      r.push_back(l);
    }
    r[0].set_nrec(static_cast<std::uint16_t>(r.size()));
    return r;
  };
  std::vector<PrimitiveRecord> run(1);
  run[0].set_type(geometry::OBJ_3DHOLE);
  for (const auto& part : {polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}}),
                           polygon({{20, 20}, {60, 20}, {40, 60}})})
    run.insert(run.end(), part.begin(), part.end());
  run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
  const int face = h.doc().AddPrimitive(static_cast<int>(run.size()), run.data());
  ASSERT_GE(face, 0);
  Pickable(41, 59, {face});
  Start(kTweezersStretch);
  h.ClickAt(41, 59);
  ASSERT_EQ(Command()->step(), 1);
  // The offsets are the face 0, the outer square's head 1 with its edges 2 to 5, and the hole's
  // head 6 with its edges 7 to 9. The click (41, 59) is next to the hole's apex (40, 60), stored
  // as the end of record 8 and the start of record 9.
  EXPECT_EQ(Command()->member_offset(), 6);  // the hole
  h.ClickAt(40, 80);
  EXPECT_EQ(h.undo_steps(), 1);
  const PrimitiveRecord* r = Only(geometry::OBJ_3DHOLE);
  ASSERT_NE(r, nullptr);
  namespace l3 = geometry::fields::line3d;
  // The hole's apex moved with both its lines; the outer square stayed.
  EXPECT_EQ(Get(r + 8, l3::x2), 40);
  EXPECT_EQ(Get(r + 8, l3::y2), 80);
  EXPECT_EQ(Get(r + 9, l3::y1), 80);
  EXPECT_EQ(Get(r + 3, l3::y2), 100);
}

TEST_F(TweezersTest, EdgesOfAPackageOutlinedIn3DLinesFollowTheGrabbedVertex) {
  namespace l3 = geometry::fields::line3d;
  auto edge = [](double x1, double y1, double x2, double y2) {
    PrimitiveRecord l{};
    l.set_type(geometry::OBJ_3DLINE);
    l.set_flag(geometry::kFlagMember);
    Set(&l, l3::x1, x1);
    Set(&l, l3::y1, y1);
    Set(&l, l3::z1, 5.0);
    Set(&l, l3::x2, x2);
    Set(&l, l3::y2, y2);
    Set(&l, l3::z2, 5.0);
    return l;
  };
  // Two edges meeting at (100, 0, 5) and one far from it: only a package
  // marked as outlined by its edges carries the neighbour along.
  struct Case {
    // Byte 17 of the package head decides whether the edges count as one outline. With 3, the edge
    // starting at the grabbed vertex follows to x = 150; with 1 or 0 each edge stands alone and
    // the neighbour stays at 100.
    std::uint8_t outline;
    double neighbour_x1;
  };
  for (const Case& c : {Case{3, 150}, Case{1, 100}, Case{0, 100}}) {
    SCOPED_TRACE(static_cast<int>(c.outline));
    EditHarness local;
    std::vector<PrimitiveRecord> run(1);
    run[0].set_type(geometry::OBJ_PACKAGE);
    run[0].bytes[17] = c.outline;
    run.push_back(edge(0, 0, 100, 0));
    run.push_back(edge(100, 0, 100, 100));
    run.push_back(edge(0, 100, 0, 0));
    run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
    const int package = local.doc().AddPrimitive(static_cast<int>(run.size()), run.data());
    ASSERT_GE(package, 0);
    CTweezers* t = GrabAt(local, package, 99, 1, kTweezersStretch);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->step(), 1);
    EXPECT_EQ(t->member_offset(), 1);
    local.ClickAt(150, 0);
    EXPECT_EQ(local.undo_steps(), 1);
    const int now = OnlyPackage(local);
    ASSERT_GE(now, 0);
    const PrimitiveRecord* p = local.doc().RecordAt(now);
    EXPECT_EQ(Get(p + 1, l3::x2), 150);
    EXPECT_EQ(Get(p + 2, l3::x1), c.neighbour_x1);
    // The cursor gives just x and y, so the height 5 of a vertex carried along must stay as it
    // was. A zero here would tilt the edge out of its plane.
    EXPECT_EQ(Get(p + 2, l3::z1), 5.0);
    EXPECT_EQ(Get(p + 3, l3::x2), 0) << "an edge away from the vertex stays";
  }
}

TEST_F(TweezersTest, APlainPackageIsSplitAtTheMemberClicked) {
  // A package of the lines (0, 0)-(100, 0) and (0, 50)-(100, 50); outlined
  // or not, the line clicked gets a new vertex and the other stays.
  for (std::uint8_t outline : {std::uint8_t{0}, std::uint8_t{3}}) {
    SCOPED_TRACE(static_cast<int>(outline));
    EditHarness local;
    std::vector<PrimitiveRecord> run(1);
    run[0].set_type(geometry::OBJ_PACKAGE);
    run[0].bytes[17] = outline;
    run.push_back(draw::LineRecord({0, 0}, {100, 0}, 0));
    run.push_back(draw::LineRecord({0, 50}, {100, 50}, 0));
    run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
    const int package = local.doc().AddPrimitive(static_cast<int>(run.size()), run.data());
    ASSERT_GE(package, 0);
    CTweezers* t = GrabAt(local, package, 30, 0, kTweezersSplit);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->step(), 1);
    EXPECT_EQ(t->member_offset(), 1);
    local.ClickAt(30, 40);
    EXPECT_EQ(local.undo_steps(), 1);
    const int now = OnlyPackage(local);
    ASSERT_GE(now, 0);
    const PrimitiveRecord* p = local.doc().RecordAt(now);
    // The run grows from 3 to 4 records: the package, the two pieces in place of the clicked line,
    // and the other line, which moves from offset 2 to 3.
    ASSERT_EQ(p->nrec(), 4);
    EXPECT_EQ(Get(p + 1, line::x1), 0);
    EXPECT_EQ(Get(p + 1, line::x2), 30);
    EXPECT_EQ(Get(p + 1, line::y2), 40);
    EXPECT_EQ(Get(p + 2, line::x1), 30);
    EXPECT_EQ(Get(p + 2, line::y1), 40);
    EXPECT_EQ(Get(p + 2, line::x2), 100);
    EXPECT_EQ(Get(p + 3, line::y1), 50);
    EXPECT_EQ(Get(p + 3, line::y2), 50);
    // Of the outline value 3 just the lowest bit is left, giving 1, while 0 stays 0. By the
    // previous test, 1 no longer carries neighbouring edges along with a vertex.
    EXPECT_EQ(p->bytes[17], outline & 1) << "a split vertex is shared by no other edge";
  }
}

// Goes through the kinds of figure and edit and asks just one thing: is the grab taken or refused.
// A taken grab leaves step 1 and no beep, a refused one step 0 and one beep, so a silent refusal
// would fail as well.
TEST(TweezersPick, PackagesAndFacesWithHolesByEditKind) {
  // Every figure holds a line or edge from (0, 0) to (100, 0), grabbed at
  // (50, 0).
  auto package = [](int kind, std::vector<PrimitiveRecord> members) {
    std::vector<PrimitiveRecord> run(1);
    run[0].set_type(geometry::OBJ_PACKAGE);
    Set(run.data(), geometry::fields::package::packageid, static_cast<std::uint8_t>(kind));
    run.insert(run.end(), members.begin(), members.end());
    run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
    return run;
  };
  auto line = [] { return std::vector<PrimitiveRecord>{draw::LineRecord({0, 0}, {100, 0}, 0)}; };
  auto curve = [] {
    std::vector<PrimitiveRecord> r(2);
    r[0].set_type(geometry::OBJ_POLYLINE);
    Set(r.data(), poly::polyid, 2);
    r[0].set_nrec(2);
    r[1] = draw::LineRecord({0, 0}, {100, 0}, geometry::kFlagMember);
    return r;
  };
  auto face = [] {
    std::vector<PrimitiveRecord> r(2);
    r[0].set_type(geometry::OBJ_3DHOLE);
    r[1].set_type(geometry::OBJ_3DPOLY);
    const double pts[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (int k = 0; k < 4; ++k) {
      PrimitiveRecord l{};
      l.set_type(geometry::OBJ_3DLINE);
      l.set_flag(geometry::kFlagMember);
      Set(&l, geometry::fields::line3d::x1, pts[k][0]);
      Set(&l, geometry::fields::line3d::y1, pts[k][1]);
      Set(&l, geometry::fields::line3d::x2, pts[(k + 1) % 4][0]);
      Set(&l, geometry::fields::line3d::y2, pts[(k + 1) % 4][1]);
      r.push_back(l);
    }
    // The polygon counts its head and four edges, 5, and the face counts the polygon and itself,
    // 6. The counts are nested, so the outer one includes the inner.
    r[1].set_nrec(5);
    r[0].set_nrec(6);
    return r;
  };
  // A dimension or leader with its display package, moved so that its
  // dimension line or first leader line runs along the same line.
  auto annotation = [](bool dimension) {
    EditHarness source;
    if (dimension) {
      AddDimension(source.doc());
      source.doc().RegenerateDimensions(0);
    } else {
      AddLeader(source.doc());
      source.doc().RegenerateLeaders(0);
    }
    std::vector<PrimitiveRecord> r;
    // Copies the complete runs by value, the annotation together with its display package. The
    // drawing they come from ends with this function, so pointers into it could not be returned.
    for (const PrimitiveRecord* p : source.Live()) r.insert(r.end(), p, p + p->nrec());
    // The shift brings the dimension line from y = 100, or the first leader line from y = 50, down
    // to y = 0, so that one click at (50, 0) serves for all figures in the table.
    geometry::MovePrimitives(r.data(), static_cast<int>(r.size()), 0, dimension ? -100 : -50, 0);
    return r;
  };
  struct Case {
    const char* figure;
    std::vector<PrimitiveRecord> run;
    int kind;
    bool held;
  };
  const Case cases[] = {
      {"plain package", package(0, line()), kTweezersStretch, true},
      {"plain package", package(0, line()), kTweezersSplit, true},
      {"plain package", package(0, line()), kTweezersMove, true},
      {"plain package of a curve", package(0, curve()), kTweezersStretch, false},
      {"plain package of a curve", package(0, curve()), kTweezersSplit, false},
      {"block package without its block", package(1, line()), kTweezersStretch, false},
      {"block package without its block", package(1, line()), kTweezersSplit, false},
      {"package of kind 2", package(2, line()), kTweezersStretch, false},
      {"package of kind 2", package(2, line()), kTweezersSplit, false},
      {"package of kind 2", package(2, line()), kTweezersMove, false},
      {"dimension package", package(3, line()), kTweezersSplit, false},
      {"plain package of a dimension", package(0, annotation(true)), kTweezersStretch, true},
      {"plain package of a dimension", package(0, annotation(true)), kTweezersSplit, false},
      {"plain package of a leader", package(0, annotation(false)), kTweezersStretch, true},
      {"plain package of a leader", package(0, annotation(false)), kTweezersSplit, true},
      {"face with holes", face(), kTweezersStretch, true},
      {"face with holes", face(), kTweezersSplit, false},
      {"face with holes", face(), kTweezersMove, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.figure) + " kind " + std::to_string(c.kind));
    EditHarness local;
    // AddPrimitive takes a pointer to records it may write to, and the table is const, so each
    // case hands over a copy of its run.
    std::vector<PrimitiveRecord> run = c.run;
    const int at = local.doc().AddPrimitive(static_cast<int>(run.size()), run.data());
    ASSERT_GE(at, 0);
    CTweezers* t = GrabAt(local, at, 50, 0, c.kind);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->step(), c.held ? 1 : 0);
    EXPECT_EQ(local.beeps(), c.held ? 0 : 1);
  }
}

TEST_F(TweezersTest, ABoxTextInAPlainPackageStretchesByItsFrame) {
  // The box text's frame runs from (0, 30) 90 wide and 30 down.
  const int made = h.doc().AddText("ABC", 0, 30, 0);
  ASSERT_GE(made, 0);
  PrimitiveRecord* r = h.doc().RecordAt(made);
  Set(r, text::rectflag, 1);
  Set(r, text::x1, 90.0);
  Set(r, text::y1, 30.0);
  Set(r, text::takasa, 3.0);
  Set(r, text::haba, 3.0);
  std::vector<PrimitiveRecord> run(1);
  run[0].set_type(geometry::OBJ_PACKAGE);
  // The records have to be copied before the text is deleted, as r points into the drawing. After
  // that the package is the only figure, and the text exists just as its member.
  run.insert(run.end(), r, r + r->nrec());
  run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
  h.doc().DeletePrimitive(made);
  ASSERT_GE(h.doc().AddPrimitive(static_cast<int>(run.size()), run.data()), 0);
  h.doc().Compact();
  Pickable(15, 28, {static_cast<int>(Only(geometry::OBJ_PACKAGE) - h.doc().records())});
  Start(kTweezersStretch);
  h.ClickAt(15, 28);  // in the top-left third of the frame
  ASSERT_EQ(Command()->step(), 1);
  EXPECT_EQ(Command()->member_offset(), 1);
  EXPECT_EQ(Command()->grip_code(), 1);
  // The frame covers 0 to 90 across and 0 to 30 up. With the top left corner at (-10, 50), the
  // width is 90 + 10 = 100 and the height 50 - 0 = 50, the same rule as for a text that is not in
  // a package.
  h.ClickAt(-10, 50);
  EXPECT_EQ(h.undo_steps(), 1);
  const PrimitiveRecord* p = Only(geometry::OBJ_PACKAGE);
  ASSERT_NE(p, nullptr);
  const PrimitiveRecord* grown = p + 1;
  ASSERT_EQ(grown->type(), geometry::OBJ_TEXT);
  EXPECT_EQ(Get(grown, text::x), -10);
  EXPECT_EQ(Get(grown, text::y), 50);
  EXPECT_EQ(Get(grown, text::x1), 100);  // the right edge stays at 90
  EXPECT_EQ(Get(grown, text::y1), 50);   // the bottom stays at 0
}

TEST_F(TweezersTest, UndoIsRefusedWhileTheHeldFigureIsTheLastOneMade) {
  const int l = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  // Makes the line the content of the latest undo step, as if it had just been drawn. Undoing that
  // step would remove the very figure the command is holding.
  h.doc().BeginUndoStep();
  h.doc().MarkPrimitiveCreated(l, 1);
  Pickable(5, 0, {l});
  Start(kTweezersMove);
  EXPECT_EQ(Command()->OnUndo(0), 0);  // nothing held yet
  h.ClickAt(5, 0);
  // A result of 1 with a beep means that the command refuses; 0 lets the undo go ahead. It depends
  // on a figure being held, as the same call gave 0 before the grab. Redo is not held back.
  EXPECT_EQ(Command()->OnUndo(0), 1);
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(Command()->OnRedo(0), 0);
}

TEST_F(TweezersTest, AFigureChangedUnderTheCommandSendsItBackToThePick) {
  const int l = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  Pickable(5, 0, {l});
  Start(kTweezersMove);
  h.ClickAt(5, 0);
  // Changes the record behind the command's back, as another edit might. The index still leads to
  // a figure, but no longer to a line, so the command must compare the type before it writes and
  // not rely on the index alone.
  h.doc().RecordAt(l)->set_type(geometry::OBJ_POINT);
  h.ClickAt(20, 0);
  EXPECT_EQ(Command()->step(), 0);
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(h.undo_steps(), 0);
}

TEST_F(TweezersTest, AFullDrawingEndsWithTheDataFullMessage) {
  const int l = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  Pickable(5, 0, {l});
  h.doc().ResizePrimitiveArray(h.doc().used_count() + 2);
  // With the limit set to the capacity the array cannot grow, and the move finds no room for its
  // result.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  Start(kTweezersMove);
  h.ClickAt(5, 0);
  h.ClickAt(15, 0);
  // Checked once through the message id and once by its wording, so a change in the message table
  // shows up as well as a wrong id.
  EXPECT_EQ(h.last_message(), platform::MessageText(CTweezers::kMessageFull));
  EXPECT_EQ(h.last_message(), "データがいっぱいです。ピンセットコマンドを中断します。");
  EXPECT_FALSE(h.Running());
  const PrimitiveRecord* r = Only(geometry::OBJ_LINE);
  ASSERT_NE(r, nullptr);
  // The line must still be where it was: the old one may go only after the new one has found its
  // place, or a full drawing would lose the figure.
  EXPECT_EQ(Get(r, line::x1), 0);
}

}  // namespace
}  // namespace commands::edit::testing
