// The coded service event: the record banks (swaps move ownership, appends
// may name the same bank twice, a failed growth changes nothing), the banks
// drawn under and over the drawing, and the checks on bank numbers and
// record ranges.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>

#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/optcmd_view_window.h"
#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace command::optcmd {
namespace {

using geometry::PrimitiveRecord;
using testing::Args;

// Fires numbered services through one event and checks what they do to the command's record
// buffer, its banks, its point list and the drawing. Each test starts with three records in the
// buffer, a line at 0 and a circle at 1 and 2, and with a drawing to which tests add what they
// need. Service sends a code with the arguments A, B and C and returns C, the slot where the event
// leaves its result. A refused call gives -1 there and REFUSED as its status, while some services
// answer -1 with the status DONE, so tests that must tell these apart ask for both.
class ServiceEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_200));
    ASSERT_TRUE(run.Run(0));
    PrimitiveRecord line, circle[2];
    MakeLineRecord(nullptr, 0, 0, 10, 5, 0, 0, &line);
    MakeCircleRecord(nullptr, 20, 0, 2, 0, 0, circle);
    ASSERT_TRUE(buffer().Append(&line, 1));
    ASSERT_TRUE(buffer().Append(circle, 2));
  }
  RecordStore& buffer() { return run.command().CommandRecordBuffer; }
  RecordStore& bank(int n) { return run.command().CommandRecordBanks[static_cast<std::size_t>(n)]; }
  // Fires the service; gives C.
  std::int32_t Service(std::int32_t code, std::int32_t a, std::int32_t b = 0, std::int32_t c = 77,
                       std::int32_t* status = nullptr) {
    // C goes in as 77 unless a test says otherwise, so a service that writes no result can be told
    // from one that answers 0 or -1.
    Args args;
    args.I4(code).I4(a).I4(b).I4(c);
    const std::int32_t s = args.Fire(run, ORV_OPTCMD_EVENT_SERVICE);
    if (status) *status = s;
    return args.i4(3);
  }
  testing::OptionCommandHarness run;
};

TEST_F(ServiceEvents, BanksCopyAppendAndSwap) {
  // 2012 appends the buffer to a bank, and 2008 appends the second bank to the first. With the
  // same bank named twice, the source is the very array that grows, so 3 records must become
  // exactly 6.
  EXPECT_EQ(Service(2012, 5), 3);
  EXPECT_EQ(Service(2008, 5, 5), 6) << "a bank appended to itself doubles";
  EXPECT_EQ(bank(5).data()[6].type(), geometry::EMARK);
  // Kept across the swaps below: bank 5 hands this array to bank 9, and bank 9 hands it to the
  // buffer. An equal address proves that the storage itself moved.
  const PrimitiveRecord* records = bank(5).data();
  EXPECT_EQ(Service(2006, 5, 9), 1);
  EXPECT_EQ(bank(9).data(), records) << "a swap moves the records, never copies them";
  EXPECT_EQ(bank(5).count(), 0);
  // The buffer and bank 9 change places, so the buffer now has the 6 records and the bank the
  // original 3.
  EXPECT_EQ(Service(2002, 9), 1);
  EXPECT_EQ(buffer().data(), records);
  EXPECT_EQ(bank(9).count(), 3);
  EXPECT_EQ(Service(2003, 9), 3) << "the buffer becomes a copy of the bank";
  // Bank 9's three records are appended to the three in the buffer. 2011 then puts these 6 into
  // bank 2, and 2005 empties that bank.
  EXPECT_EQ(Service(2004, 9), 6);
  EXPECT_EQ(Service(2007, 1, 9), 3);
  EXPECT_EQ(Service(2011, 2), 6);
  EXPECT_EQ(Service(2005, 2), 1);
  EXPECT_EQ(bank(2).count(), 0);
  // Two records of bank 1 from record 1 (the circle).
  Service(2009, 1, 1, 2);
  // The buffer held 6, so the two copied records land at 6 and 7, with the circle's first record
  // at 6.
  EXPECT_EQ(buffer().count(), 8);
  EXPECT_EQ(buffer().data()[6].type(), geometry::OBJ_CIRCLE);
  std::int32_t status = 0;
  EXPECT_EQ(Service(1999, 1, 0, 77, &status), 77) << "a code without a service does nothing";
  EXPECT_EQ(status, ORV_OPTCMD_DONE);
}

TEST_F(ServiceEvents, BankNumbersAndRangesAreChecked) {
  // Gives bank 0 three records, so the 2009 rows below fail on their range and not on an empty
  // bank.
  Service(2012, 0);
  const struct {
    std::int32_t code, a, b, c;
  } refused[] = {
      {2002, -1, 0, 0},      {2002, 1000, 0, 0},  {2004, INT_MAX, 0, 0}, {2005, INT_MIN, 0, 0},
      {2006, 0, 1000, 0},    {2008, 1000, 0, 0},  {2012, -1, 0, 0},      {2040, 1000, 0, 0},
      {2041, -2, 0, 0},      {2009, 0, 0, 4},     {2009, 0, 3, 1},       {2009, 0, -1, 1},
      {2009, 0, 1, INT_MAX}, {2009, 0, 0, -1},    {2044, 1000, 1, 0},    {2058, -1, 0, 0},
      {2059, INT_MAX, 0, 0},
  };
  // Banks run from 0 to 999. The 2009 rows ask for 4 records out of 3, start at the count itself,
  // or pass a negative start or length; start 1 with INT_MAX records would overflow if the two
  // were added as 32-bit values.
  for (const auto& r : refused) {
    std::int32_t status = 0;
    EXPECT_EQ(Service(r.code, r.a, r.b, r.c, &status), -1) << r.code << " " << r.a << " " << r.b << " " << r.c;
    EXPECT_EQ(status, ORV_OPTCMD_REFUSED) << r.code;
  }
  EXPECT_EQ(buffer().count(), 3);
  EXPECT_EQ(bank(0).count(), 3);
  EXPECT_EQ(run.command().UnderBank, -1);
  Service(2040, 0);
  // For the drawn banks -1 means no bank and is accepted, whereas -2 was refused above.
  Service(2041, -1);
  EXPECT_EQ(run.command().UnderBank, 0);
  EXPECT_EQ(run.command().OverBank, -1);
  std::int32_t status = 0;
  Service(2042, 1, 0, 0, &status);
  EXPECT_EQ(status, ORV_OPTCMD_DONE);
}

TEST_F(ServiceEvents, AFailedGrowthLeavesTheBankAndSays52005) {
  platform::RecordingUserServices messages;
  platform::SetUserServices(&messages);
  Service(2012, 3);
  // The first append gives 3 records and the loop adds 400 * 3, which makes 1,203.
  for (int i = 0; i < 400; ++i) Service(2012, 3);  // 1,203 records: the next append must grow
  const int count = bank(3).count();
  // The self-append needs as many free places as there are records. With fewer left it has to
  // grow, and only then does the forced failure take effect.
  ASSERT_LT(bank(3).capacity() - count, count);
  RecordStore::FailNextGrowth();
  EXPECT_EQ(Service(2008, 3, 3), -1);
  EXPECT_EQ(bank(3).count(), count);
  // The end marker must still follow the last record, or a walk over the bank would run past its
  // end.
  EXPECT_EQ(bank(3).data()[count].type(), geometry::EMARK);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "メモリが足りません。直ちにVEL-MOR for Windowsを終了してください。");
  platform::SetUserServices(nullptr);
}

TEST_F(ServiceEvents, DrawingServicesCheckTheirIndices) {
  document::COrvaneDoc& doc = run.h().doc();
  // The count is the first index that names no block.
  const int blocks = doc.block_table().count();
  EXPECT_EQ(Service(2010, blocks), -1);
  EXPECT_EQ(Service(2010, -1), -1);
  EXPECT_EQ(buffer().count(), 3) << "the buffer stays as it was";

  // 2036 on a line: no reference number, nothing changed.
  ASSERT_EQ(doc.AddPrimitive(1, buffer().data()), 0);
  // A copy of the whole record, so the comparison below would catch a change in any byte.
  const PrimitiveRecord before = doc.records()[0];
  EXPECT_EQ(Service(2036, 0, 1234), -1);
  EXPECT_EQ(std::memcmp(&doc.records()[0], &before, sizeof before), 0);
  std::int32_t status = 0;
  // The drawing holds one record, so index 1 equals the used count. The line above gave -1 as
  // well, but here the status must be REFUSED.
  EXPECT_EQ(Service(2036, 1, 1234, 0, &status), -1);
  EXPECT_EQ(status, ORV_OPTCMD_REFUSED) << "past the used records";
  EXPECT_EQ(Service(2028, 5, 0, 0, &status), -1);
  EXPECT_EQ(status, ORV_OPTCMD_REFUSED);
  EXPECT_EQ(Service(2037, 1, 9), -1) << "inside the buffer's circle";
  EXPECT_EQ(Service(2020, 1, doc.used_count() + 1), -1);

  // 2045: the extents of the buffer, into the point list.
  Service(2045, 0, 0);
  // One point carries all four limits as largest x, smallest x, largest y, smallest y. The circle
  // at (20, 0) with radius 2 gives 22 and -2, and the line from (0, 0) to (10, 5) gives 0 and 5.
  ASSERT_EQ(run.command().PointList.count(), 1);
  const CommandPoint& e = run.command().PointList.at(0);
  EXPECT_DOUBLE_EQ(e.v[0], 22);
  EXPECT_DOUBLE_EQ(e.v[1], 0);
  EXPECT_DOUBLE_EQ(e.v[2], 5);
  EXPECT_DOUBLE_EQ(e.v[3], -2);
  // The drawing's own line ends at x 10, so this 22 shows that the service also stores the
  // buffer's extents in the drawing.
  EXPECT_DOUBLE_EQ(doc.extents()[3], 22);
  // Record 2 is the second half of the buffer's circle.
  EXPECT_EQ(Service(2045, 0, 2, 0, &status), -1) << "not a primitive's first record";
}

TEST_F(ServiceEvents, KindsPolylinesAndPoints) {
  document::COrvaneDoc& doc = run.h().doc();
  ASSERT_EQ(doc.AddPrimitive(1, buffer().data()), 0);  // a line
  PrimitiveRecord arc[2];
  MakeArcRecord(&doc, 0, 0, 5, 0, 90, 0, 0, arc);
  // The line is record 0 and the arc records 1 and 2, so the polyline built below starts at 3.
  ASSERT_EQ(doc.AddPrimitive(2, arc), 1);
  EXPECT_EQ(Service(2050, 0), 1);
  EXPECT_EQ(Service(2051, 0), 0);
  EXPECT_EQ(Service(2057, 1, 8), 3) << "the arc's polyline is added behind it";
  EXPECT_EQ(doc.records()[3].type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(Service(2057, 0, 8), -1) << "a line is no arc";
  EXPECT_EQ(Service(2055, 3, 0), -1) << "no divisions";
  EXPECT_EQ(Service(2046, 0, 3), 0) << "the built polyline has line members only";
  std::int32_t status = 0;
  EXPECT_EQ(Service(2046, 3, 0, 0, &status), -1) << "no source 3";
  EXPECT_EQ(status, ORV_OPTCMD_REFUSED);
  EXPECT_EQ(doc.ValidateRecords(0), 0);

  CommandPointList& points = run.command().PointList;
  for (int i = 0; i < 3; ++i) {
    CommandPoint p;
    // The 9 in the fourth value marks data the service is expected to drop.
    p.v[0] = i, p.v[3] = 9;
    points.Append(p);
  }
  EXPECT_EQ(Service(2052, 4), -1) << "more points than the list holds";
  EXPECT_EQ(points.count(), 3);
  // The first two points are kept in reverse order, x 1 and then x 0, and the third point is gone.
  EXPECT_EQ(Service(2052, 2), 1);
  ASSERT_EQ(points.count(), 2);
  EXPECT_EQ(points.at(0).v[0], 1);
  EXPECT_EQ(points.at(1).v[0], 0);
  EXPECT_EQ(points.at(0).v[3], 0) << "the further values are not kept";
}

TEST_F(ServiceEvents, ABlockReferenceInTheBufferComesBackExpanded) {
  document::COrvaneDoc& doc = run.h().doc();
  EXPECT_EQ(Service(2033, 0), -1) << "the buffer starts with a line";
  const int start = doc.used_count();
  ASSERT_EQ(doc.AddPrimitive(1, buffer().data()), start);
  // Flags the line as selected ahead of the block definition, which starts from the same record.
  doc.SetPrimitiveFlags(start, 1, 1);
  ASSERT_EQ(doc.DefineBlock(start, "L", 0, 0, 0, 0), 1);
  // The source line goes once the block is defined. Compacting moves record positions, so the
  // reference is added, and its index taken, only afterwards.
  doc.DeleteFrom(start);
  doc.Compact();
  const int ref = doc.AddBlockReference("L", 0, 0, 0, 1, 1, 0);
  ASSERT_GE(ref, 0);
  // The number of records the reference takes, by which a walk steps to the next primitive.
  const int n = geometry::RecordStep(doc.records()[ref]);
  RecordStore reference;
  ASSERT_TRUE(reference.Append(doc.records() + ref, n));
  // Swapping puts the reference into the buffer in place of the line and circle from SetUp.
  buffer().Swap(reference);
  const int used = doc.used_count();
  // The result is the index at which the expansion starts: the reference keeps its n records at
  // the front and the package follows at n.
  EXPECT_EQ(Service(2033, 0), n);
  EXPECT_EQ(buffer().data()[0].type(), geometry::OBJ_BLOCK);
  ASSERT_GT(buffer().count(), n);
  EXPECT_EQ(buffer().data()[n].type(), geometry::OBJ_PACKAGE);
  EXPECT_EQ(buffer().data()[buffer().count()].type(), geometry::EMARK);
  // Expanding works on the buffer, so no record may be left behind in the drawing.
  EXPECT_EQ(doc.used_count(), used) << "the drawing is as it was";
  EXPECT_EQ(doc.ValidateRecords(0), 0);
  RecordStore empty;
  buffer().Swap(empty);
  EXPECT_EQ(Service(2033, 0), -1);
}

TEST(ServiceEventGenerations, OnlyGenerationsThreeAndFourHaveIt) {
  COptCommand command;  // installs the program's events
  EXPECT_EQ(FindEvent(Generation::kV120, ORV_OPTCMD_EVENT_SERVICE), nullptr);
  const EventRow* service = FindEvent(Generation::kV200, ORV_OPTCMD_EVENT_SERVICE);
  ASSERT_NE(service, nullptr);
  const EventRow* gen4 = FindEvent(Generation::kV300, ORV_OPTCMD_EVENT_SERVICE_GEN4);
  ASSERT_NE(gen4, nullptr);
  // Generation 4 has the same handler under its own event number.
  EXPECT_EQ(gen4->handler, service->handler);
  // Generations 2 and 4 bind other events at 403.
  for (Generation other : {Generation::kV130, Generation::kV300}) {
    const EventRow* row = FindEvent(other, ORV_OPTCMD_EVENT_SERVICE);
    // Both outcomes are right for these generations: no event at this number, or one with a
    // different handler.
    EXPECT_TRUE(!row || row->handler != service->handler);
  }
}

TEST_F(ServiceEvents, RandomArgumentsLeaveTheDrawingSound) {
  // A fixed seed repeats the same services on each run, since the standard prescribes the output
  // of mt19937.
  std::mt19937 random(2000);
  // 999 is the last bank and 1000 the first number beyond; the small values also serve as record
  // indices and counts.
  const std::int32_t values[] = {-1, 0, 1, 2, 3, 999, 1000, INT_MIN, INT_MAX};
  for (int i = 0; i < 3000; ++i) {
    // Codes run from 2000 to 2071.
    const std::int32_t code = 2000 + static_cast<std::int32_t>(random() % 72);
    if (code == 2069) continue;  // selection: its own test in the document
    // One draw a statement: the compiler chooses the order of a call's
    // arguments, and every compiler must send the same services.
    const std::int32_t first = values[random() % 9];
    const std::int32_t second = values[random() % 9];
    const std::int32_t third = values[random() % 9];
    Service(code, first, second, third);
    // Banks can be appended to themselves and to the buffer, so sizes may double again and again.
    // 2003 replaces the buffer with a copy of bank 999.
    if (buffer().count() > 100000) Service(2003, 999);  // keep it small
  }
  EXPECT_EQ(run.h().doc().ValidateRecords(0), 0);
}

// What the window side was asked; steps back succeed while `saved` holds.
struct RecordingViewWindow : OptionCommandViewWindow {
  void PushViewHistory(CommandView&) override { ++pushes; }
  bool StepViewHistoryBack(CommandView&, int s) override {
    // Noted before the answer, so a step back that fails is listed too.
    steps.push_back(s);
    return saved;
  }
  void ShowFrame(CommandView&) override { ++shows; }
  void SizeClientArea(CommandView&, int w, int h) override { sizes.push_back({w, h}); }
  int pushes = 0, shows = 0;
  bool saved = true;
  std::vector<int> steps;
  std::vector<std::pair<int, int>> sizes;
};

TEST_F(ServiceEvents, ViewServicesReachTheViewsWindow) {
  std::int32_t status = 0;
  // Fired before a window is installed: the service must report that and not call through a null
  // pointer.
  Service(2066, 0, 0, 77, &status);
  EXPECT_EQ(status, ORV_OPTCMD_NOTHING_BOUND) << "no window services installed";
  RecordingViewWindow window;
  SetOptionCommandViewWindow(&window);
  // Service 2000 is fired with 2 and then with 1, and both calls must answer 0.
  EXPECT_EQ(Service(2000, 2), 0);
  EXPECT_EQ(Service(2000, 1), 0);
  Service(2065, 640, 480);
  Service(2065, 0, 480, 77, &status);
  EXPECT_EQ(status, ORV_OPTCMD_REFUSED) << "a client area has a size";
  Service(2066, 0);
  Service(2067, 0);
  // Taken just before the failing step, so only the beep of that step is counted.
  const int beeps = run.h().beeps();
  window.saved = false;
  Service(2067, 3);
  EXPECT_EQ(run.h().beeps(), beeps + 1) << "an empty entry beeps";
  // Taken out before the checks, because the recorder is a local and must not stay installed after
  // the test.
  SetOptionCommandViewWindow(nullptr);
  EXPECT_EQ(window.shows, 1);
  EXPECT_EQ(window.pushes, 1);
  // Service 2067 hands its argument on as the step, and the failed step 3 is in the list as well.
  EXPECT_EQ(window.steps, (std::vector<int>{0, 3}));
  // The refused 0 by 480 does not reach the window, so the list holds one size from the 2000
  // services and then the 640 by 480.
  EXPECT_EQ(window.sizes, (std::vector<std::pair<int, int>>{{389, 213}, {640, 480}}));
}

}  // namespace
}  // namespace command::optcmd
