// The 3D events of generations 3 and 4 fired through the host record as a
// running sample plug-in fires them: 3D polylines from the point list, the
// camera, the drawing's materials, blocks, the view menu and the ray-trace
// windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

#include "commands/optcmd/optcmd_events.h"
#include "commands/optcmd/optcmd_raytrace_windows.h"
#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/fake_navigation.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "view/navigation/navigation_target.h"

namespace command::optcmd {
namespace {

using document::COrvaneDoc;
using testing::Args;
using testing::FakeNavigation;

// Runs the generation 4 sample in slot 0 of a harness. Events that work on the view reach nav, so
// a test can set up nav.transform before firing and read it afterwards.
class ThreeDEvents : public ::testing::Test {
 protected:
  // ASSERT_TRUE leaves only this helper, but googletest skips the test body after a fatal failure
  // in SetUp, so no test goes on without a running plug-in.
  void Start(const char* sample) {
    ASSERT_TRUE(run.Register(0, sample));
    ASSERT_TRUE(run.Run(0));
  }
  // Derived fixtures override this to run another generation. That choice decides which handler an
  // event number reaches: 409 controls the ray-trace windows here and adds an ellipse in
  // generation 3.
  void SetUp() override { Start(OPTCMD_SAMPLE_300); }
  COrvaneDoc& doc() { return run.h().doc(); }
  void AddPoints(std::initializer_list<std::array<double, 3>> points) {
    // Fills the command's list directly rather than through an event; the last three of a point's
    // six values stay 0.
    for (const auto& p : points) run.command().PointList.Append({{p[0], p[1], p[2], 0, 0, 0}});
  }
  testing::OptionCommandHarness run;
  FakeNavigation nav;
  // Declared last so that it is destroyed first, while the view and nav, whose addresses it was
  // given, still exist.
  view::navigation::ScopedNavigationBinding binding{&run.h().view(), &nav};
};

TEST_F(ThreeDEvents, APolylineOfThePointListNeedsTwoPointsAndNoMoreThanTheListHolds) {
  AddPoints({{0, 0, 0}, {10, 0, 5}, {10, 10, 5}});
  const int used = doc().used_count();
  // The arguments are the target, Count, a further value and the index given back. 77 is a marker:
  // finding it afterwards means that the event did not write the index.
  Args one;
  one.I4(0).I4(1).I4(0).I4(77);
  ASSERT_EQ(one.Fire(run, 405), ORV_OPTCMD_DONE);
  EXPECT_EQ(one.i4(3), -1) << "Count 1 returns -1";
  EXPECT_EQ(doc().used_count(), used) << "and adds nothing";

  // The list holds three points, so a Count of 4 is refused and the marker stays. A Count of 1
  // above is different: it is accepted and answered with -1.
  Args beyond;
  beyond.I4(0).I4(4).I4(0).I4(77);
  EXPECT_EQ(beyond.Fire(run, 405), ORV_OPTCMD_REFUSED);
  EXPECT_EQ(beyond.i4(3), 77);

  Args drawing;
  drawing.I4(0).I4(3).I4(0x101).I4(77);
  ASSERT_EQ(drawing.Fire(run, 405), ORV_OPTCMD_DONE);
  ASSERT_EQ(drawing.i4(3), used);
  // The new records go behind the existing ones, so the head is at the old used count. Three
  // points give one head and two lines, which puts the last line at used + 2.
  const geometry::PrimitiveRecord& head = doc().records()[used];
  EXPECT_EQ(head.type(), geometry::OBJ_3DPOLY);
  EXPECT_EQ(head.nrec(), 3) << "a head and a 3D line per pair of points";
  EXPECT_EQ(doc().records()[used + 2].type(), geometry::OBJ_3DLINE);

  // Target 1 is the command's record buffer. The index counts from the buffer's own start, 0
  // because it was empty, and two points make a head and one line.
  Args buffer;
  buffer.I4(1).I4(2).I4(0).I4(77);
  ASSERT_EQ(buffer.Fire(run, 405), ORV_OPTCMD_DONE);
  EXPECT_EQ(buffer.i4(3), 0);
  EXPECT_EQ(run.command().CommandRecordBuffer.count(), 2);

  Args target;
  target.I4(2).I4(2).I4(0).I4(77);
  EXPECT_EQ(target.Fire(run, 405), ORV_OPTCMD_REFUSED) << "the drag image is no target";
}

TEST_F(ThreeDEvents, CameraCode3004GoesOnWithTheDollyOf3005) {
  for (const int projection : {view::kPlan2D, view::kPerspective}) {
    nav.transform.m_nProjection = projection;
    // Only the eye is set back for each round. The target may carry over from the round before,
    // which does not disturb the comparison because the expected copy is taken afterwards.
    nav.transform.m_EyeX = 0, nav.transform.m_EyeY = -1000, nav.transform.m_EyeZ = 500;
    nav.transform.BuildProjectionMatrix();
    // This copy is dollied by hand to get the expected camera. Outside the plan view the
    // projection has to be set up from the drawing's extent first. The assertion after the dolly
    // makes sure that something moved, so an event that did nothing could not pass.
    view::ViewTransform dollied = nav.transform;
    if (projection != view::kPlan2D) dollied.SetupProjection(nav.DrawingExtent());
    dollied.DollyCamera(2, 250);
    ASSERT_TRUE(dollied.m_EyeY != nav.transform.m_EyeY || dollied.m_TargetY != nav.transform.m_TargetY ||
                dollied.m_EyeZ != nav.transform.m_EyeZ);
    Args a;
    a.I4(3004).I4(2).R8(250).R8(0).R8(0).R8(-1).R8(-1).R8(-1).I4(-1);
    ASSERT_EQ(a.Fire(run, 478), ORV_OPTCMD_DONE);
    EXPECT_DOUBLE_EQ(nav.transform.m_EyeY, dollied.m_EyeY) << projection;
    EXPECT_DOUBLE_EQ(nav.transform.m_EyeZ, dollied.m_EyeZ) << projection;
    EXPECT_DOUBLE_EQ(nav.transform.m_TargetY, dollied.m_TargetY) << projection;
    EXPECT_EQ(a.r8(5), -1) << "3004 writes no output";
    EXPECT_EQ(a.i4(8), -1);
  }
  // Code 3006 answers DONE and leaves the marker 7, while 3000 answers DONE and writes 0. The
  // status alone does not tell whether a code wrote its outputs.
  Args other;
  other.I4(3006).I4(0).R8(0).R8(0).R8(0).R8(7).R8(7).R8(7).I4(7);
  ASSERT_EQ(other.Fire(run, 478), ORV_OPTCMD_DONE);
  EXPECT_EQ(other.i4(8), 7);
  Args zero;
  zero.I4(3000).I4(0).R8(0).R8(0).R8(0).R8(7).R8(7).R8(7).I4(7);
  ASSERT_EQ(zero.Fire(run, 478), ORV_OPTCMD_DONE);
  EXPECT_EQ(zero.i4(8), 0);
}

// The 44 material arguments: number, then the fields in their types.
void MaterialArgs(Args& a, std::int32_t number, const std::string& name, const std::string& picture) {
  a.I4(number).I4(5).Str(name).I4(0x112233).I4(0x445566).R8(1.5).R8(2.5).I4(0x778899).R8(3.5).R8(4.5).I4(6).R8(5.5)
      .I4(7).R8(6.5).R8(7.5).R8(8.5).I4(8).Str(picture);
  // Three groups of four reals and two integers. After the 18 arguments before them, the groups
  // put the picture texts at 24, 31 and 38 and the closing integer at 43. The tests read outputs
  // by these positions, so a change of order here moves their indices too.
  for (int k = 0; k < 3; ++k) {
    a.R8(10 + k).R8(20 + k).R8(30 + k).R8(40 + k).I4(50 + k).I4(60 + k);
    // The third group's text is added behind the loop, where it keeps the same place after its
    // numbers.
    if (k < 2) a.Str(picture);
  }
  a.Str(picture).R8(71).R8(72).R8(73).R8(74).I4(75);
}

TEST_F(ThreeDEvents, MaterialsTravelFieldByFieldAndLongTextsAreCutAtACharacter) {
  // "あ" is two CP932 bytes: 16 of them fill 32 bytes, one over the name's 31.
  std::string long_name;
  for (int k = 0; k < 16; ++k) long_name += "あ";
  const std::string long_path(300, 'p');
  Args write;
  MaterialArgs(write, 12, long_name, long_path);
  ASSERT_EQ(write.Fire(run, 460), ORV_OPTCMD_DONE);
  const std::uint8_t* m = doc().reference_expansion().tables.material(12);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m + 4)).size(), 30u) << "fifteen whole characters";
  EXPECT_EQ(m[37], 0x33);
  EXPECT_EQ(m[39], 0x11) << "the colour's low three bytes in order";
  // The path fields do not share one length: the same 300 bytes are cut to 267 in the field at
  // byte 140 and to 263 in the one at 448.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m + 140)).size(), 267u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m + 448)).size(), 263u);
  // Copied out bytewise, since a pointer into a byte table need not be aligned for a double. The
  // 74 is argument 42, the last real.
  double d = 0;
  std::memcpy(&d, m + 1344, 8);
  EXPECT_EQ(d, 74);

  Args read;
  MaterialArgs(read, 12, "", "");
  ASSERT_EQ(read.Fire(run, 459), ORV_OPTCMD_DONE);
  // The same fifteen characters take three bytes each in UTF-8, so 45 bytes come back for the 30
  // that are stored.
  EXPECT_EQ(read.str(2), long_name.substr(0, 45));
  EXPECT_EQ(read.i4(3), 0x112233);
  EXPECT_EQ(read.r8(5), 1.5);
  EXPECT_EQ(read.str(17).size(), 267u);
  EXPECT_EQ(read.i4(43), 75);

  // A number that names no material is not refused. Both the read and the write answer DONE, so a
  // plug-in can tell only from its untouched arguments that nothing was read.
  for (const std::int32_t number : {256, -1}) {
    Args outside;
    MaterialArgs(outside, number, "kept", "kept");
    ASSERT_EQ(outside.Fire(run, 459), ORV_OPTCMD_DONE);
    EXPECT_EQ(outside.str(2), "kept") << "material " << number << " leaves every output as passed";
    EXPECT_EQ(outside.i4(1), 5);
    EXPECT_EQ(outside.r8(42), 74);
    ASSERT_EQ(outside.Fire(run, 460), ORV_OPTCMD_DONE);
  }
}

// Runs the generation 3 sample in place of generation 4 and installs the harness's recording user
// services, so that message texts can be compared. TearDown takes them out again because they
// belong to run, which is destroyed with the fixture.
class BlockEvents : public ThreeDEvents {
 protected:
  void SetUp() override {
    Start(OPTCMD_SAMPLE_200);
    platform::SetUserServices(&run.h().user());
  }
  void TearDown() override { platform::SetUserServices(nullptr); }
  void SelectAll() {
    for (int i = 0; i < doc().used_count(); ++i) doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    // The flags were set one primitive at a time, so the count of selected primitives is brought
    // up to date afterwards.
    doc().CountSelected();
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& m : run.h().user().messages) texts.push_back(m.text);
    return texts;
  }
};

TEST_F(BlockEvents, AMixedSelectionMakesNoBlockAndShows45143) {
  doc().AddLine(0, 0, 10, 0, 0, 0);
  doc().Add3DLine(0, 0, 0, 0, 0, 10);
  SelectAll();
  // DONE says only that the event was handled. That no block was made shows in the last argument,
  // where 0 replaces the 9 passed in, and in the message.
  Args a;
  a.Str("MIXED").R8(0).R8(0).R8(5).I4(0).I4(9);
  ASSERT_EQ(a.Fire(run, 406), ORV_OPTCMD_DONE);
  EXPECT_EQ(a.i4(5), 0);
  EXPECT_FALSE(doc().HasBlock("MIXED"));
  EXPECT_EQ(Messages(), std::vector<std::string>{"２次元図形と３次元図形両方を含むブロックは作成できません。"});
}

TEST_F(BlockEvents, A2DSelectionGivesBaseZeroAndAPlacedReferenceIsOneUndoStep) {
  doc().AddLine(0, 0, 10, 0, 0, 0);
  SelectAll();
  Args define;
  define.Str("FLAT").R8(1).R8(2).R8(5).I4(0).I4(9);
  ASSERT_EQ(define.Fire(run, 406), ORV_OPTCMD_DONE);
  EXPECT_EQ(define.i4(5), 1);
  EXPECT_EQ(define.r8(3), 0) << "the base's z is given back as 0";
  EXPECT_TRUE(doc().HasBlock("FLAT"));

  Args unknown;
  unknown.Str("NONE").R8(0).R8(0).R8(0).R8(1).R8(1).R8(0).I4(-7);
  const int used = doc().used_count();
  ASSERT_EQ(unknown.Fire(run, 407), ORV_OPTCMD_DONE);
  EXPECT_EQ(unknown.i4(7), -7) << "a name no block definition has leaves Index";
  EXPECT_EQ(doc().used_count(), used);

  Args place;
  // The block was defined as FLAT. The lower-case name finds it as well, so block names are
  // matched without regard to case.
  place.Str("flat").R8(100).R8(0).R8(0).R8(1).R8(1).R8(0).I4(-7);
  ASSERT_EQ(place.Fire(run, 407), ORV_OPTCMD_DONE);
  ASSERT_GE(place.i4(7), 0);
  EXPECT_EQ(doc().records()[place.i4(7)].type(), geometry::OBJ_BLOCK);
  EXPECT_GT(doc().used_count(), place.i4(7) + 2) << "the reference and its package";
}

TEST_F(ThreeDEvents, ViewCodesSendTheMenuCommandsOrWorkThe3DView) {
  // Pairs of a view code and the menu command it must post. The ids do not follow the order of the
  // codes: 31003 gives 32776 but 31004 gives 32775, so they cannot be worked out by adding an
  // offset.
  const std::pair<std::int32_t, int> menu[] = {{31001, 32773}, {31002, 32959}, {31003, 32776},
                                               {31004, 32775}, {31005, 32777}, {31006, 32778}};
  for (const auto& [code, id] : menu) {
    Args a;
    a.I4(code);
    ASSERT_EQ(a.Fire(run, 401), ORV_OPTCMD_DONE);
    ASSERT_FALSE(run.h().frame().posted_ids.empty());
    EXPECT_EQ(run.h().frame().posted_ids.back(), id) << code;
  }
  // No further command may be posted from here on. Code 32003 works on the 3D view itself and asks
  // for one repaint; 31007 does neither, though it also answers DONE.
  const std::size_t posted = run.h().frame().posted_ids.size();
  nav.transform.m_nProjection = view::kPerspective;
  Args fit;
  fit.I4(32003);
  ASSERT_EQ(fit.Fire(run, 401), ORV_OPTCMD_DONE);
  EXPECT_EQ(nav.invalidations, 1);
  Args other;
  other.I4(31007);
  ASSERT_EQ(other.Fire(run, 401), ORV_OPTCMD_DONE);
  EXPECT_EQ(run.h().frame().posted_ids.size(), posted);
  EXPECT_EQ(nav.invalidations, 1);
}

// Ray-trace frames the program opens on a drawing.
class FakeRayTraceWindows : public OptionCommandRayTraceWindows {
 public:
  std::vector<int*> views;  // each a frame of the harness's drawing
  bool can_open = true;
  std::vector<std::string> log;
  // Only the addresses of these integers matter: they serve as view handles, and Index turns one
  // back into its position here for the log. That is why no more than eight frames can be open.
  int storage[8] = {};
  std::vector<RayTraceViewHandle> RayTraceViews(COrvaneDoc&) override { return {views.begin(), views.end()}; }
  RayTraceViewHandle OpenRayTraceFrame(COrvaneDoc&) override {
    if (!can_open || views.size() == 8) return nullptr;
    views.push_back(&storage[views.size()]);
    log.push_back("open");
    return views.back();
  }
  int Index(RayTraceViewHandle v) { return static_cast<int>(static_cast<const int*>(v) - storage); }
  void StopRendering(RayTraceViewHandle v) override { log.push_back("stop " + std::to_string(Index(v))); }
  void ResumeRendering(RayTraceViewHandle v) override { log.push_back("resume " + std::to_string(Index(v))); }
  void CloseFrame(RayTraceViewHandle v) override {
    log.push_back("close " + std::to_string(Index(v)));
    // The handle has to be one of views: find would otherwise give end(), which must not be passed
    // to erase.
    views.erase(std::find(views.begin(), views.end(), v));
  }
  void ActivateFrame(RayTraceViewHandle v) override { log.push_back("activate " + std::to_string(Index(v))); }
  bool SavePicture(RayTraceViewHandle v, const std::string& path, bool jpeg) override {
    log.push_back("save " + std::to_string(Index(v)) + " " + path + (jpeg ? " jpeg" : " bmp"));
    return true;
  }
};

// Adds the fake windows to the running generation 4 plug-in. They have to be unregistered in
// TearDown, because windows is destroyed before the base's harness, whose destructor still ends
// the command.
class RayTraceEvents : public ThreeDEvents {
 protected:
  void SetUp() override {
    ThreeDEvents::SetUp();
    SetOptionCommandRayTraceWindows(&windows);
  }
  void TearDown() override { SetOptionCommandRayTraceWindows(nullptr); }
  // Fires event 409 and gives back its answer; -5 would mean that none was written. The tests
  // below show action 0 opening a frame, 1 stopping its rendering, 3 closing it and 5 activating
  // it.
  std::int32_t Control(std::int32_t action) {
    Args a;
    a.I4(action).I4(-5);
    EXPECT_EQ(a.Fire(run, 409), ORV_OPTCMD_DONE);
    return a.i4(1);
  }
  FakeRayTraceWindows windows;
};

TEST_F(RayTraceEvents, OpeningAFrameMakesItsViewCurrentAndAnswersOne) {
  // With one view already listed, the next frame gets storage[1]. The "stop 1" in the log
  // therefore proves that the action went to the new frame and not to the older one, which would
  // be logged as 7.
  windows.views.push_back(&windows.storage[7]);  // a frame open before
  EXPECT_EQ(Control(0), 1);
  Control(1);
  EXPECT_EQ(windows.log, (std::vector<std::string>{"open", "stop 1"})) << "the new frame's view is the current one";
  windows.can_open = false;
  EXPECT_EQ(Control(0), 0) << "none could be opened";
}

TEST_F(RayTraceEvents, TheCurrentViewFollowsClosedFramesAndPicturesAreSavedByTheirExtension) {
  EXPECT_EQ(Control(4), 0) << "no ray-trace view yet";
  ASSERT_EQ(Control(0), 1);
  ASSERT_EQ(Control(0), 1);
  // Views 0 and 1 are open and 1 is current. Erasing it from the list without CloseFrame means the
  // command is not told, so the next action has to notice by itself that its view is gone.
  windows.views.erase(windows.views.begin() + 1);  // the user closed the current one
  EXPECT_EQ(Control(5), 1);
  EXPECT_EQ(windows.log.back(), "activate 0") << "another ray-trace view of the drawing took its place";
  Args save;
  // The extension is matched without regard to case, and the path reaches SavePicture as it was
  // written.
  save.Str("/tmp/out.JPeG").I4(-5);
  ASSERT_EQ(save.Fire(run, 410), ORV_OPTCMD_DONE);
  EXPECT_EQ(save.i4(1), 1);
  EXPECT_EQ(windows.log.back(), "save 0 /tmp/out.JPeG jpeg");
  EXPECT_EQ(Control(3), 1);
  EXPECT_EQ(Control(4), 0) << "the last frame was closed";
  Args none;
  none.Str("/tmp/out.bmp").I4(-5);
  ASSERT_EQ(none.Fire(run, 410), ORV_OPTCMD_DONE);
  EXPECT_EQ(none.i4(1), 0);
}

TEST_F(ThreeDEvents, VectorArithmeticAndTheWorkPlaneVectors) {
  Args cross;
  // The first three arguments take the result and start at 9, so zeros must have been written. B
  // is twice A, which makes every component vanish: 2*6 - 3*4, 3*2 - 1*6 and 1*4 - 2*2 are all 0.
  cross.R8(9).R8(9).R8(9).R8(1).R8(2).R8(3).R8(2).R8(4).R8(6).R8(0);
  ASSERT_EQ(cross.Fire(run, 437), ORV_OPTCMD_DONE);
  EXPECT_EQ(cross.r8(0), 0);
  EXPECT_EQ(cross.r8(1), 0);
  EXPECT_EQ(cross.r8(2), 0) << "A parallel to B gives the zero vector";

  Args turn;
  // The point (1, 0, 5) is turned by 90 degrees about the line through (0, 0, 0) and (0, 0, 2),
  // and the answer replaces the point. The length 2 must not scale it: the result is (0, 1, 5).
  turn.R8(1).R8(0).R8(5).R8(0).R8(0).R8(0).R8(0).R8(0).R8(2).R8(90);
  ASSERT_EQ(turn.Fire(run, 431), ORV_OPTCMD_DONE);
  EXPECT_NEAR(turn.r8(0), 0, 1e-12);
  EXPECT_NEAR(turn.r8(1), 1, 1e-12);
  EXPECT_NEAR(turn.r8(2), 5, 1e-12) << "turned a quarter about z, the height kept";

  Args set;
  // A second argument of 1 stores the three reals, here as the origin of the transform's grid, and
  // 0 reads them back. Reading through the other event number shows that both reach the same
  // values.
  set.I4(5001).I4(1).R8(10).R8(20).R8(30);
  ASSERT_EQ(set.Fire(run, 414), ORV_OPTCMD_DONE);
  EXPECT_EQ(nav.transform.grid.origin_y, 20);
  Args get;
  get.I4(5001).I4(0).R8(0).R8(0).R8(0);
  ASSERT_EQ(get.Fire(run, 476), ORV_OPTCMD_DONE) << "generation 4 binds it at 414 and at 476";
  EXPECT_EQ(get.r8(4), 30);
  Args unknown;
  unknown.I4(5006).I4(0).R8(1).R8(2).R8(3);
  ASSERT_EQ(unknown.Fire(run, 414), ORV_OPTCMD_DONE);
  EXPECT_EQ(unknown.r8(2), 1) << "code 5006 changes nothing";
}

}  // namespace
}  // namespace command::optcmd

namespace command::optcmd {
namespace {

TEST_F(ThreeDEvents, TidyingKeepsOneOfALineAndItsReverseAndFreesPolylineHeads) {
  AddPoints({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  Args poly;
  poly.I4(1).I4(3).I4(0).I4(-1);
  ASSERT_EQ(poly.Fire(run, 405), ORV_OPTCMD_DONE);
  Args reversed;
  reversed.R8(10).R8(0).R8(0).R8(0).R8(0).R8(0).I4(-1);
  ASSERT_EQ(reversed.Fire(run, 404), ORV_OPTCMD_DONE);
  const RecordStore& buffer = run.command().CommandRecordBuffer;
  // The polyline gives a head and two lines, and event 404 adds a fourth record. That one runs
  // from (10, 0, 0) to (0, 0, 0), which is the polyline's first line backwards.
  ASSERT_EQ(buffer.count(), 4);
  Args tidy;
  tidy.I4(0);
  ASSERT_EQ(tidy.Fire(run, 408), ORV_OPTCMD_DONE);
  ASSERT_EQ(buffer.count(), 2) << "the head and the repeated line are gone";
  for (int i = 0; i < 2; ++i) EXPECT_EQ(buffer.data()[i].type(), geometry::OBJ_3DLINE);
  // The end mark has to move up with the records, directly behind the last one kept.
  EXPECT_EQ(buffer.data()[2].type(), geometry::EMARK);
  Args beyond;
  beyond.I4(3);
  EXPECT_EQ(beyond.Fire(run, 408), ORV_OPTCMD_REFUSED);
}

TEST_F(ThreeDEvents, RunsOfRecordsAreRefusedOutsideTheDrawing) {
  doc().Add3DLine(0, 0, 0, 10, 0, 0);
  const int used = doc().used_count();
  // The line is the drawing's last record, at used - 1. A run of one fits there and a run of two
  // reaches past the end. An index equal to used is refused even with a count of 0.
  struct Case {
    std::int32_t index, count, status;
  } cases[] = {{used - 1, 1, ORV_OPTCMD_DONE}, {used - 1, 2, ORV_OPTCMD_REFUSED}, {-1, 1, ORV_OPTCMD_REFUSED},
               {used, 0, ORV_OPTCMD_REFUSED},   {0, -1, ORV_OPTCMD_REFUSED}};
  for (const Case& c : cases) {
    Args a;
    a.I4(c.index).I4(c.count).R8(0).R8(0).R8(0).R8(90).R8(0).R8(1);
    EXPECT_EQ(a.Fire(run, 427), c.status) << c.index << " " << c.count;
  }
  const geometry::PrimitiveRecord& line = doc().records()[used - 1];
  // The end point began at (10, 0). Only the first case was carried out, so it has turned once, to
  // (0, 10), with y at byte 48. Event 421 below turns it again, to (-10, 0), which shows in x at
  // byte 40.
  EXPECT_NEAR(line.Get<double>(48), 10, 1e-9) << "turned a quarter about z";
  Args one;
  one.I4(used - 1).R8(0).R8(0).R8(0).R8(90).R8(0).R8(1);
  ASSERT_EQ(one.Fire(run, 421), ORV_OPTCMD_DONE);
  EXPECT_NEAR(line.Get<double>(40), -10, 1e-9);
  Args count;
  count.I4(used - 1).I4(0);
  ASSERT_EQ(count.Fire(run, 447), ORV_OPTCMD_DONE);
  EXPECT_EQ(count.i4(1), 1);
}

TEST_F(ThreeDEvents, PointReversalIsTheServicesAndItsCountIsChecked) {
  AddPoints({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  Args reverse;
  // A count of 2 takes the first two of the three points. Afterwards the list holds only those, as
  // x 2 and x 1, and the third point is gone.
  reverse.I4(2).I4(-1);
  ASSERT_EQ(reverse.Fire(run, 413), ORV_OPTCMD_DONE);
  EXPECT_EQ(reverse.i4(1), 1);
  ASSERT_EQ(run.command().PointList.count(), 2) << "the list holds the reversed points";
  EXPECT_EQ(run.command().PointList.at(0).v[0], 2);
  // Three points would have fitted before the reversal. The list has shrunk to two, so the same
  // count is now refused, by event 412 as well.
  Args beyond;
  beyond.I4(3).I4(-1);
  EXPECT_EQ(beyond.Fire(run, 413), ORV_OPTCMD_REFUSED);
  Args normal;
  normal.I4(3).R8(0).R8(0).R8(0);
  EXPECT_EQ(normal.Fire(run, 412), ORV_OPTCMD_REFUSED);
}

}  // namespace
}  // namespace command::optcmd

namespace command::optcmd {
namespace {

// Runs the generation 3 sample, where event numbers such as 404, 405 and 409 reach other handlers
// than in the generation 4 tests. Argument lists cannot be carried over from one to the other.
class GenerationThreeEvents : public ThreeDEvents {
 protected:
  void SetUp() override { Start(OPTCMD_SAMPLE_200); }
  // Fires the point search and gives back the primitive's index, argument 10, and the number of
  // the point found, argument 7. Both go in as 9, so an answer of -1 and 0 was written by the
  // event and not left over.
  std::pair<std::int32_t, std::int32_t> FindPoint(std::int32_t use_x, std::int32_t use_y, double x, double y,
                                                  std::int32_t start = 0, std::int32_t source = 0) {
    Args a;
    a.I4(source).I4(use_x).I4(use_y).I4(0).R8(x).R8(y).R8(0).I4(9).I4(start).I4(0).I4(9);
    EXPECT_EQ(a.Fire(run, 397), ORV_OPTCMD_DONE);
    return {a.i4(10), a.i4(7)};
  }
};

TEST_F(GenerationThreeEvents, ThePointSearchStepsOverDeletedPrimitivesAndSaysWhichPoint) {
  // The deleted line comes first and starts at (5, 5), so it would be found if its deletion were
  // ignored. The live line has (5, 5) as its second point, hence the 2; the circle answers 0 for
  // its centre.
  const int deleted = doc().AddLine(5, 5, 9, 9, 0, 0);
  doc().records()[deleted].set_delundo(1);
  const int line = doc().AddLine(1, 1, 5, 5, 0, 0);
  const int circle = doc().AddCircle(7, 7, 2, 0, 0);
  using Found = std::pair<std::int32_t, std::int32_t>;
  EXPECT_EQ(FindPoint(1, 1, 5, 5), (Found{line, 2})) << "the deleted line is passed over";
  EXPECT_EQ(FindPoint(1, 1, 1, 1), (Found{line, 1}));
  EXPECT_EQ(FindPoint(1, 1, 7, 7 + 1e-7), (Found{circle, 0})) << "within 1e-6";
  EXPECT_EQ(FindPoint(0, 0, 99, 99), (Found{line, 1})) << "no axis used: the first live primitive's first point";
  EXPECT_EQ(FindPoint(1, 1, 3, 3), (Found{-1, 0}));
  EXPECT_EQ(FindPoint(1, 1, 1, 1, -1), (Found{-1, 0})) << "a negative start finds nothing";
  EXPECT_EQ(FindPoint(1, 1, 1, 1, 0, 3), (Found{-1, 0})) << "a source past the drag image has no records";
}

TEST_F(GenerationThreeEvents, FaceValuesAnswerOnlyCode2068) {
  Args other;
  other.I4(2067).I4(7).I4(7).Str("ＭＳ ゴシック").Str("").I4(7);
  ASSERT_EQ(other.Fire(run, 418), ORV_OPTCMD_DONE);
  EXPECT_EQ(other.i4(1), 7);
  EXPECT_EQ(other.i4(2), 7);
  EXPECT_EQ(other.i4(5), 7) << "code 2067 changes no output";
  // For code 2068 the last output is 0 with this name and 1 with the next one, and argument 1
  // becomes 0 both times. A 7 left in place is therefore the sign of a code that was ignored.
  Args vector_font;
  vector_font.I4(2068).I4(7).I4(7).Str("VEL-MOR").Str("").I4(7);
  ASSERT_EQ(vector_font.Fire(run, 418), ORV_OPTCMD_DONE);
  EXPECT_EQ(vector_font.i4(5), 0);
  EXPECT_EQ(vector_font.i4(1), 0);
  Args unknown;
  unknown.I4(2068).I4(7).I4(7).Str("No Such Face").Str("").I4(7);
  ASSERT_EQ(unknown.Fire(run, 418), ORV_OPTCMD_DONE);
  EXPECT_EQ(unknown.i4(5), 1) << "every other name is found";
  EXPECT_EQ(unknown.i4(1), 0);
}

TEST_F(GenerationThreeEvents, ThePrintHeaderIsStoredCutAndGivenBack) {
  std::string long_text;
  // This character takes two bytes in CP932, the second being the value of a backslash, and three
  // in UTF-8. The 200 characters make 400 bytes there; 127 of them fill 254 of the 255 bytes, and
  // a half character must not follow.
  for (int k = 0; k < 200; ++k) long_text += "表";
  Args store;
  // A first argument of 1 stores and 2 reads. The second picks the text: 1 is the header and 2 a
  // separate one, which is why the header is still empty below.
  store.I4(1).I4(2).Str(long_text).I4(2).Str("Arial").I4(0x122).I4(128).R8(4.5);
  ASSERT_EQ(store.Fire(run, 402), ORV_OPTCMD_DONE);
  Args read;
  read.I4(2).I4(2).Str("").I4(0).Str("").I4(0).I4(0).R8(0);
  ASSERT_EQ(read.Fire(run, 402), ORV_OPTCMD_DONE);
  EXPECT_EQ(read.str(2), long_text.substr(0, 127 * 3)) << "127 whole characters in the 255 bytes";
  EXPECT_EQ(read.i4(3), 2);
  EXPECT_EQ(read.str(4), "Arial");
  EXPECT_EQ(read.i4(5), 0x22) << "the low 8 bits are stored";
  EXPECT_EQ(read.i4(6), 128);
  EXPECT_EQ(read.r8(7), 4.5);
  Args header;
  header.I4(2).I4(1).Str("kept").I4(9).Str("kept").I4(9).I4(9).R8(9);
  ASSERT_EQ(header.Fire(run, 402), ORV_OPTCMD_DONE);
  EXPECT_EQ(header.str(2), "") << "the header was not written";
  Args other;
  // Mode 3 neither stores nor reads, so the passed text stays. Reading the unset header above
  // replaced it with an empty one.
  other.I4(3).I4(1).Str("kept").I4(9).Str("kept").I4(9).I4(9).R8(9);
  ASSERT_EQ(other.Fire(run, 402), ORV_OPTCMD_DONE);
  EXPECT_EQ(other.str(2), "kept");
}

TEST_F(GenerationThreeEvents, BadIndicesAndNumbersAreRefused) {
  const int line = doc().AddLine(0, 0, 10, 0, 0, 0);
  struct Case {
    const char* what;
    std::int32_t dispid;
    std::function<void(Args&)> fill;
  } cases[] = {
      {"a negative member", 382, [&](Args& a) { a.I4(line).I4(-1).R8(0).R8(0).R8(0).R8(0).R8(0).I2(0); }},
      {"an index inside a primitive", 383,
       [&](Args& a) { a.I4(line + 1).R8(0).R8(0).R8(0).I4(0).I4(0).I4(0).I4(0); }},
      {"a text outline of a line", 404, [&](Args& a) {
         a.I4(line);
         for (int k = 0; k < 8; ++k) a.R8(0);
       }},
      {"a block number past the table", 405,
       [&](Args& a) { a.I4(0).I4(0).Str("").R8(0).R8(0).R8(0).R8(0).R8(0).R8(0); }},
  };
  // The events take different numbers and types of arguments, so each case fills its own list.
  // Args can only grow, which calls for a fresh one every time round.
  for (const Case& c : cases) {
    Args a;
    c.fill(a);
    EXPECT_EQ(a.Fire(run, c.dispid), ORV_OPTCMD_REFUSED) << c.what;
  }
}

TEST_F(GenerationThreeEvents, EllipsesAreAddedOnlyInModeZeroAndGenerationFourMovesThem) {
  Args mode1;
  // Mode 1 is accepted but adds nothing, so the -3 stays; mode 0 below replaces it with the index
  // of the new ellipse.
  mode1.I4(1).R8(0).R8(0).R8(20).R8(10).R8(0).R8(0).R8(0).I4(-3);
  ASSERT_EQ(mode1.Fire(run, 409), ORV_OPTCMD_DONE);
  EXPECT_EQ(mode1.i4(8), -3);
  Args ellipse;
  ellipse.I4(0).R8(5).R8(6).R8(20).R8(10).R8(30).R8(1).R8(2).I4(-3);
  ASSERT_EQ(ellipse.Fire(run, 409), ORV_OPTCMD_DONE);
  ASSERT_GE(ellipse.i4(8), 0);
  const geometry::PrimitiveRecord& r = doc().records()[ellipse.i4(8)];
  EXPECT_EQ(r.type(), geometry::OBJ_ELLIPSE);
  EXPECT_EQ(r.Get<double>(16), 5);
  EXPECT_EQ(r.Get<double>(40), 10);
  // Records are 64 bytes long, so byte 80 of the primitive is byte 16 of the record behind its
  // head.
  EXPECT_EQ((&r)[1].Get<double>(80 - 64), 30) << "the angle at byte 80: its second record";
  EXPECT_TRUE(doc().IsModified());
  // Generation 4 has this handler at 468 and another one at 409, so an event number means nothing
  // without its generation.
  EXPECT_EQ(FindEvent(Generation::kV300, 468)->handler, FindEvent(Generation::kV200, 409)->handler);
  EXPECT_NE(FindEvent(Generation::kV300, 409)->handler, FindEvent(Generation::kV200, 409)->handler);
}

}  // namespace
}  // namespace command::optcmd

namespace command::optcmd {
namespace {

TEST_F(ThreeDEvents, CurvesBecomePolylinesByTheirSource) {
  const int circle = doc().AddCircle(0, 0, 10, 0, 0);
  const int line = doc().AddLine(0, 0, 1, 1, 0, 0);
  // The circle takes two records, so this copies the whole of it to index 0 of the buffer. That is
  // also why circle + 1 is refused below: it points inside the primitive.
  ASSERT_TRUE(run.command().CommandRecordBuffer.Append(doc().records() + circle, 2));
  // There are three outcomes: a polyline is built, the event is refused, or it answers DONE with
  // -1 and adds nothing. The last happens when the source is of the wrong kind for the event, as a
  // circle is for 453 and a line for 455.
  struct Case {
    std::int32_t dispid, target, index, divisions, status;
    bool built;
  } cases[] = {
      {455, 1, 0, 8, ORV_OPTCMD_DONE, true},         {455, 0, circle, 8, ORV_OPTCMD_DONE, true},
      {453, 0, circle, 8, ORV_OPTCMD_DONE, false},   {455, 0, line, 8, ORV_OPTCMD_DONE, false},
      {455, 0, circle, 0, ORV_OPTCMD_REFUSED, false}, {455, 0, circle + 1, 8, ORV_OPTCMD_REFUSED, false},
      {451, 3, circle, 8, ORV_OPTCMD_REFUSED, false},
  };
  for (const Case& c : cases) {
    const int used = doc().used_count(), buffered = run.command().CommandRecordBuffer.count();
    Args a;
    a.I4(c.target).I4(c.index).I4(c.divisions).I4(-9);
    ASSERT_EQ(a.Fire(run, c.dispid), c.status) << c.dispid << " " << c.index;
    if (c.status != ORV_OPTCMD_DONE) continue;
    if (!c.built) {
      EXPECT_EQ(a.i4(3), -1) << c.dispid << " " << c.index;
      EXPECT_EQ(doc().used_count(), used);
      continue;
    }
    // The index given back counts within the target's own records, so the target decides where to
    // look it up. It equals the count before the call because the polyline goes behind what is
    // already there.
    const geometry::PrimitiveRecord* head =
        c.target == 0 ? doc().records() + a.i4(3) : run.command().CommandRecordBuffer.data() + a.i4(3);
    EXPECT_EQ(a.i4(3), c.target == 0 ? used : buffered);
    EXPECT_EQ(head->type(), geometry::OBJ_POLYLINE);
    EXPECT_EQ(head->nrec(), 9) << "a head and eight segments";
  }
}

}  // namespace
}  // namespace command::optcmd

namespace command::optcmd {
namespace {

// Builds the 20 arguments of a leader: six integers, ten reals at 6 to 15, an integer, the text,
// the expand value and at 19 the index given back. The third and fourth reals are 10 and the
// others 0.
void LeaderArgs(Args& a, std::int32_t target, std::int32_t count, std::int32_t expand) {
  a.I4(target).I4(0).I4(0).I4(0).I4(0x33).I4(count);
  for (int k = 0; k < 10; ++k) a.R8(k == 2 || k == 3 ? 10 : 0);
  a.I4(0).Str("注記").I4(expand).I4(-9);
}

TEST_F(ThreeDEvents, ALeaderOfThePointListGoesToTheDrawingOrMovesToTheBuffer) {
  AddPoints({{0, 0, 0}, {100, 50, 0}});
  Args beyond;
  LeaderArgs(beyond, 0, 3, 0);
  EXPECT_EQ(beyond.Fire(run, 474), ORV_OPTCMD_REFUSED) << "a point count beyond the list";

  const int used = doc().used_count();
  Args drawing;
  LeaderArgs(drawing, 0, 2, 0);
  ASSERT_EQ(drawing.Fire(run, 474), ORV_OPTCMD_DONE);
  ASSERT_EQ(drawing.i4(19), used);
  EXPECT_EQ(doc().records()[used].type(), geometry::OBJ_LEADER);

  const int before = doc().used_count();
  Args moved;
  LeaderArgs(moved, 1, 2, 0);
  // 415 + 59 is 474, the same event as above. With target 1 the answer is no index into the
  // buffer, where the leader starts at 0; event 455 does give a buffer index for that target.
  ASSERT_EQ(moved.Fire(run, 415 + 59), ORV_OPTCMD_DONE);
  EXPECT_EQ(moved.i4(19), before) << "the index the leader had in the drawing";
  EXPECT_EQ(doc().used_count(), before) << "the drawing keeps nothing of it";
  ASSERT_GT(run.command().CommandRecordBuffer.count(), 0);
  EXPECT_EQ(run.command().CommandRecordBuffer.data()[0].type(), geometry::OBJ_LEADER);
}

}  // namespace
}  // namespace command::optcmd

namespace command::optcmd {
namespace {

TEST_F(ThreeDEvents, ReferencesTakeTheirHeadBytesAndPlacementFromTheArguments) {
  const auto symbol = [&](std::int32_t mode, const std::string& path) {
    // Args has no copy constructor, so a named one cannot be returned by value. The pointer hands
    // it to the caller, who reads argument 14, the reference's index.
    auto a = std::make_unique<Args>();
    a->I4(mode).Str(path).I4(3).I4(1).I4(2);
    for (int k = 1; k <= 9; ++k) a->R8(k * 10);
    a->I4(-9);
    EXPECT_EQ(a->Fire(run, 470), ORV_OPTCMD_DONE);
    return a;
  };
  EXPECT_EQ(symbol(1, "/tmp/symbol.mps")->i4(14), -9) << "other modes do nothing";
  EXPECT_EQ(symbol(0, "")->i4(14), -1) << "no path, no reference";
  const int index = symbol(0, "/tmp/symbol.mps")->i4(14);
  ASSERT_GE(index, 0);
  const geometry::PrimitiveRecord* r = doc().records() + index;
  EXPECT_EQ(r[0].type(), geometry::OBJ_SYMBOL);
  EXPECT_EQ(r[0].bytes[16], 3);
  EXPECT_EQ(r[0].bytes[18], 2);
  // Offsets count from the start of the head across 64-byte records: 80 is byte 16 of record 1,
  // and 144 is byte 16 of record 2. The step from 120 to 144 passes over the first 16 bytes of
  // record 2, which hold none of these reals.
  const int offsets[] = {80, 88, 96, 104, 112, 120, 144, 152, 160};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(r[offsets[k] / 64].Get<double>(offsets[k] % 64), (k + 1) * 10) << k;

  Args image;
  image.I4(0).Str("/tmp/picture.bmp").I4(1).I4(0).I4(4).I4(0x00FF00);
  for (int k = 1; k <= 6; ++k) image.R8(k);
  image.I4(-9);
  ASSERT_EQ(image.Fire(run, 472), ORV_OPTCMD_DONE);
  ASSERT_GE(image.i4(12), 0);
  const geometry::PrimitiveRecord* picture = doc().records() + image.i4(12);
  EXPECT_EQ(picture[0].type(), geometry::OBJ_IMAGE);
  EXPECT_EQ(picture[0].bytes[22], 4);
  EXPECT_EQ(picture[0].Get<std::uint32_t>(24), 0x00FF00u);
  // Byte 160 is 2 * 64 + 32, which lies in the third record. The reals were passed as 1 to 6, so
  // the value tells which one arrived.
  EXPECT_EQ(picture[2].Get<double>(32), 6) << "R6 at byte 160";
}

}  // namespace
}  // namespace command::optcmd
