/*
 * Tests of the camera records and the functions that edit them: building, naming, numbering,
 * loading from a drawing, turning, moving and rewriting with undo. A camera is a group of three
 * records, and the tests read it back either through accessors such as Eye and Target or straight
 * from its bytes. Expected values are worked out by hand, with the three geometry helpers turning
 * points back into angles and distances. The tests that use a document build their own, so no
 * state passes between them.
 */
#include "render/camera/camera_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "document/orvane_doc.h"
#include "platform/cp932.h"

namespace render::camera {
namespace {

namespace f = geometry::fields::camera;

// Degrees in the ground plane, counted from +x towards +y, in the range of atan2: an eye at (0,
// -1000) seen from the origin gives -90, not 270.
double Azimuth(Point3 from, Point3 to) {
  return std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi;
}
double Elevation(Point3 from, Point3 to) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  return std::atan2(to.z - from.z, std::hypot(dx, dy)) * 180 / std::numbers::pi;
}
double Distance(Point3 a, Point3 b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

TEST(CameraRecords, LayoutOfACameraMadeHere) {
  const CameraRecords c =
      MakeCamera(7, "正面", {1, 2, 3}, {4, 5, 6}, 35, 10, 20, 30);
  EXPECT_EQ(c[0].type(), geometry::OBJ_CAMERA);
  // The first record carries the count of the whole group, itself included; the two that follow
  // are continuation records of type 254.
  EXPECT_EQ(c[0].nrec(), 3);
  EXPECT_EQ(c[1].type(), 254);
  EXPECT_EQ(c[2].type(), 254);
  // One byte is compared, which is enough for a number as small as 7.
  EXPECT_EQ(c[0].bytes[20], 7);
  // The string is built up to the first zero byte, so this also needs the stored name to be
  // terminated inside its field.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c[0].bytes + 32)),
            platform::Utf8ToCp932("正面"));
  double eye_x, target_z, bank;
  // The values are copied out because a byte offset gives no typed object to read. Offset 56 is 16
  // + 5 * 8, the sixth double counted from the x of the eye, which is where the z of the target
  // falls when the two points follow each other.
  std::memcpy(&eye_x, c[1].bytes + 16, 8);
  std::memcpy(&target_z, c[1].bytes + 56, 8);
  std::memcpy(&bank, c[2].bytes + 56, 8);
  EXPECT_EQ(eye_x, 1);
  EXPECT_EQ(target_z, 6);
  EXPECT_EQ(bank, 30);
  EXPECT_EQ(CameraName(c), "正面");
  EXPECT_TRUE(IsShowable(c));
}

// The name is cut at 31 bytes on a character boundary, never inside one.
TEST(CameraRecords, LongNameIsCutOnACharacterBoundary) {
  // Each 表 takes two bytes in CP932, so "a" and 15 of them fill 1 + 30 = 31 bytes, and one more
  // would need 33. Its second byte is 0x5C, the backslash, so code that looks at single bytes
  // would misread it.
  CameraRecords c = MakeCamera(1, "a表表表表表表表表表表表表表表表表", {}, {}, 35, 0, 0, 0);
  const std::string stored = geometry::GetText(c.data(), f::Name);
  EXPECT_EQ(stored.size(), 31u);  // "a" and 15 whole characters
  EXPECT_EQ(CameraName(c), "a表表表表表表表表表表表表表表表");
}

TEST(CameraRecords, NamesAndNumbersOfNewCameras) {
  EXPECT_EQ(NewCameraName(1), "新規カメラ-001");
  EXPECT_EQ(NewCameraName(10), "新規カメラ-010");
  // The name has room for three digits, so 1234 keeps its last three, and numbers 1000 apart share
  // a name.
  EXPECT_EQ(NewCameraName(1234), "新規カメラ-234");
  std::vector<CameraRecords> list;
  EXPECT_EQ(NextCameraNumber(list), 1);
  list.push_back(MakeCamera(4, "a", {}, {}, 35, 0, 0, 0));
  list.push_back(MakeCamera(2, "b", {}, {}, 35, 0, 0, 0));
  // The next number is one above the highest in use, 4 + 1. Neither the length of the list nor its
  // last entry decides, as both would give 3.
  EXPECT_EQ(NextCameraNumber(list), 5);
}

TEST(CameraRecords, CamerasOfADrawingInOrder) {
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(100), 1);
  EXPECT_TRUE(LoadCameras(doc).empty());
  // Lines before and between the cameras show that other primitives are skipped and that the
  // cameras keep their order in the drawing.
  doc.AddLine(0, 0, 10, 10, 0, 0);
  const CameraRecords a = MakeCamera(1, "front", {0, -10, 5}, {0, 0, 0}, 35, 0, 0, 0);
  const CameraRecords b = MakeCamera(2, "side", {10, 0, 5}, {0, 0, 0}, 50, 0, 0, 0);
  doc.AddPrimitive(3, a.data());
  doc.AddLine(0, 0, 5, 5, 0, 0);
  doc.AddPrimitive(3, b.data());
  const std::vector<CameraRecords> list = LoadCameras(doc);
  // This has to stop the test on failure, since the lines below index the list.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(CameraName(list[0]), "front");
  EXPECT_EQ(CameraName(list[1]), "side");
  EXPECT_EQ(list[1], b);
}

TEST(CameraRecords, ACameraWithANanPointIsNeverShown) {
  CameraRecords c = MakeCamera(1, "x", {0, 0, std::nan("")}, {0, 0, 0}, 35, 0, 0, 0);
  EXPECT_FALSE(IsShowable(c));
  c = MakeCamera(1, "x", {}, {1, 0, 0}, 35, 0, 0, 0);
  // Both points are finite and distinct here, so the shortened record count alone makes the camera
  // unfit to show.
  c[0].set_nrec(2);
  EXPECT_FALSE(IsShowable(c));
}

TEST(CameraRecords, TurningTheEyeOrTheTarget) {
  const Point3 eye{0, -1000, 0}, target{0, 0, 0};
  CameraRecords c = MakeCamera(1, "c", eye, target, 35, 0, 0, 0);
  // "↑" with rotate 10: +5 degrees of elevation about the target.
  RotateCamera(&c, false, 0, 10 / 2);
  EXPECT_NEAR(Elevation(target, Eye(c)), 5, 1e-9);
  EXPECT_NEAR(Distance(Eye(c), target), 1000, 1e-9);
  // "←": the azimuth turns by -10.
  c = MakeCamera(1, "c", eye, target, 35, 0, 0, 0);
  RotateCamera(&c, false, -10, 0);
  // The eye starts at azimuth -90 as seen from the target. The sum, -100, stays inside the range
  // of atan2, so it can be compared without wrapping.
  EXPECT_NEAR(Azimuth(target, Eye(c)), -90 - 10, 1e-9);
  // With Ctrl "←" turns the target about the eye by +10.
  c = MakeCamera(1, "c", eye, target, 35, 0, 0, 0);
  RotateCamera(&c, true, +10, 0);
  EXPECT_NEAR(Azimuth(eye, Target(c)), 90 + 10, 1e-9);
  EXPECT_EQ(Eye(c).y, eye.y);
  // At 88 degrees "↑" gives 90.
  c = MakeCamera(1, "c", eye, target, 35, 0, 0, 0);
  RotateCamera(&c, false, 0, 88);
  // 88 + 5 would pass the zenith, and the elevation stops at 90 instead of tipping over to the far
  // side.
  RotateCamera(&c, false, 0, 5);
  EXPECT_NEAR(Elevation(target, Eye(c)), 90, 1e-9);
  // Straight above: still defined.
  RotateCamera(&c, false, 10, -10);
  // With the eye straight above, the horizontal offset is almost nothing and gives no dependable
  // azimuth, so only the elevation, 90 - 10, is checked.
  EXPECT_TRUE(IsShowable(c));
  EXPECT_NEAR(Elevation(target, Eye(c)), 80, 1e-9);
}

TEST(CameraRecords, MovingKeepsTheDistance) {
  CameraRecords c = MakeCamera(1, "c", {0, -3000, 4000}, {0, 0, 0}, 35, 0, 0, 0);
  // The view direction is (0, 3000, -4000) / 5000 = (0, 0.6, -0.8), so a step of 1000 adds 600 to
  // y and takes 800 from z, for eye and target alike.
  MoveCamera(&c, 1000);
  EXPECT_NEAR(Eye(c).y, -3000 + 600, 1e-9);
  EXPECT_NEAR(Eye(c).z, 4000 - 800, 1e-9);
  EXPECT_NEAR(Target(c).y, 600, 1e-9);
  EXPECT_NEAR(Distance(Eye(c), Target(c)), 5000, 1e-9);
  const CameraRecords before = c;
  // A double near 2400 could still hold a change of 6e-8, so equality means that the tiny step is
  // skipped, not lost in rounding.
  MoveCamera(&c, 1e-7);
  EXPECT_EQ(c, before);
}

}  // namespace
}  // namespace render::camera

namespace render::camera {
namespace {

// OK without changes still rewrites all cameras, as one undo step.
TEST(CameraRecords, RewritingTheCamerasIsOneUndoStep) {
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(100), 1);
  const CameraRecords a = MakeCamera(1, "front", {0, -10, 5}, {0, 0, 0}, 35, 0, 0, 0);
  doc.AddPrimitive(3, a.data());
  doc.AddLine(0, 0, 5, 5, 0, 0);
  std::vector<CameraRecords> list = LoadCameras(doc);
  list.push_back(MakeCamera(2, "side", {10, 0, 5}, {0, 0, 0}, 50, 0, 0, 0));
  EXPECT_EQ(ReplaceCameras(&doc, list), 2);
  std::vector<CameraRecords> now = LoadCameras(doc);
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(CameraName(now[1]), "side");
  EXPECT_GT(FindNextCamera(doc, 0), 0) << "appended after the line";

  // A single undo must bring back the one-camera drawing. Had the removal and the additions been
  // separate steps, the list would be in some state between the two.
  doc.OnEditUndo();
  now = LoadCameras(doc);
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(CameraName(now[0]), "front");
  doc.OnEditRedo();
  EXPECT_EQ(LoadCameras(doc).size(), 2u);
}

}  // namespace
}  // namespace render::camera

namespace render::camera {
namespace {

TEST(CameraRecords, PickedPointsKeepWhatA2DViewCannotShow) {
  const Point3 picked{1, 2, 3}, current{10, 20, 30};
  struct Case {
    int projection;
    bool typed;
    // The expected point. Values from `picked` are below 10 and those from `current` are 10 or
    // more, so each row shows which coordinate was kept: z for projections 0 and 1, x for 2 and 4,
    // y for 3 and 5. Projection 7 and typed input take the picked point whole.
    double x, y, z;
  } cases[] = {{0, false, 1, 2, 30}, {1, false, 1, 2, 30}, {2, false, 10, 2, 3},
               {4, false, 10, 2, 3}, {3, false, 1, 20, 3}, {5, false, 1, 20, 3},
               {7, false, 1, 2, 3},  {0, true, 1, 2, 3}};
  for (const Case& c : cases) {
    const Point3 p = KeepHiddenCoordinate(c.projection, c.typed, picked, current);
    EXPECT_EQ(p.x, c.x) << c.projection << c.typed;
    EXPECT_EQ(p.y, c.y) << c.projection << c.typed;
    EXPECT_EQ(p.z, c.z) << c.projection << c.typed;
  }
}

}  // namespace
}  // namespace render::camera
