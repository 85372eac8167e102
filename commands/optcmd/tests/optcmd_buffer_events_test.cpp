// The record buffer events: building primitives in the plug-in's own
// buffer, measuring, selecting and moving them, copying between the buffer
// and the drag image, and adding either to the drawing only when sound.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <random>

#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "document/orvane_doc.h"

namespace command::optcmd {
namespace {

namespace f = geometry::fields;
using geometry::PrimitiveRecord;
using testing::Args;

// Each test starts with the sample command registered and running. Events are fired through Args,
// whose slots count from 0 in the order they were added and hold the answers afterwards; buffer()
// and doc() look at the state directly.
class BufferEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_300));
    ASSERT_TRUE(run.Run(0));
  }
  RecordStore& buffer() { return run.command().CommandRecordBuffer; }
  document::COrvaneDoc& doc() { return run.h().doc(); }
  // Answers the index of the new line's first record, or -1 when the buffer cannot grow. The
  // status is DONE in both cases, so callers must look at the index. Slot 6 starts at -5, which is
  // neither answer.
  std::int32_t Line(double x1, double y1, double x2, double y2) {
    Args a;
    a.R8(x1).R8(y1).R8(x2).R8(y2).R8(0).R8(0).I4(-5);
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_APPEND_LINE), ORV_OPTCMD_DONE);
    return a.i4(6);
  }
  std::int32_t Circle(double x, double y, double r) {
    Args a;
    a.R8(x).R8(y).R8(r).R8(0).R8(0).I4(-5);
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_APPEND_CIRCLE), ORV_OPTCMD_DONE);
    return a.i4(5);
  }
  testing::OptionCommandHarness run;
};

TEST_F(BufferEvents, MakersAppendWithTheCurrentAttributesAndAnEndMarker) {
  doc().current_attributes().color = 7;
  Args point;
  point.R8(1).R8(2).R8(3).I4(-5);
  point.Fire(run, ORV_OPTCMD_EVENT_APPEND_POINT);
  EXPECT_EQ(point.i4(3), 0);
  EXPECT_EQ(Line(0, 0, 10, 5), 1);
  EXPECT_EQ(Circle(20, 0, 2), 2);
  Args arc;
  arc.R8(0).R8(0).R8(1).R8(30).R8(60).R8(0).R8(0).I4(-5);
  arc.Fire(run, ORV_OPTCMD_EVENT_APPEND_ARC);
  // The circle begins at 2 and also fills record 3, so the arc begins at 4. With the arc's own two
  // records the count is 1 + 1 + 2 + 2 = 6.
  EXPECT_EQ(arc.i4(7), 4);
  ASSERT_EQ(buffer().count(), 6);
  const PrimitiveRecord* r = buffer().data();
  EXPECT_EQ(r[0].type(), geometry::OBJ_POINT);
  EXPECT_EQ(r[1].color(), 7);
  EXPECT_EQ(r[2].type(), geometry::OBJ_CIRCLE);
  EXPECT_EQ(r[3].type(), geometry::CMARK);
  EXPECT_EQ(Get(&r[2], f::circle::edeg), 360.0);
  EXPECT_EQ(Get(&r[4], f::circle::sdeg), 30.0);
  // The end marker sits at data()[count()] and is not counted itself.
  EXPECT_EQ(r[6].type(), geometry::EMARK);
  Args count;
  count.I4(-1);
  count.Fire(run, ORV_OPTCMD_EVENT_GET_BUFFER_COUNT);
  EXPECT_EQ(count.i4(0), 6);
  EXPECT_EQ(doc().used_count(), 0) << "building in the buffer leaves the drawing alone";
}

TEST_F(BufferEvents, AFailedGrowthGivesMinusOneAndKeepsTheBuffer) {
  Line(0, 0, 1, 1);
  const int capacity = buffer().capacity();
  // Starts at 1 because one line is already in. A line is one record, so the loop ends with count
  // equal to capacity and the next append has to grow the store.
  for (int i = 1; i < capacity; ++i) Line(i, 0, i, 1);  // fill to the brim
  ASSERT_EQ(buffer().count(), capacity);
  RecordStore::FailNextGrowth();
  EXPECT_EQ(Line(5, 5, 6, 6), -1);
  EXPECT_EQ(buffer().count(), capacity);
  EXPECT_EQ(buffer().data()[capacity].type(), geometry::EMARK);
  EXPECT_EQ(Line(5, 5, 6, 6), capacity) << "the next growth succeeds";
}

TEST_F(BufferEvents, ExtentStartsEmptyAndChecksItsStart) {
  Args empty;
  // The outputs start at 1 so that the empty extent must be written over them. Maximum and minimum
  // start reversed, -DBL_MAX and DBL_MAX, so the first point met replaces both.
  empty.I2(0).I4(0).R8(1).R8(1).R8(1).R8(1);
  ASSERT_EQ(empty.Fire(run, ORV_OPTCMD_EVENT_GET_BUFFER_EXTENT), ORV_OPTCMD_DONE);
  EXPECT_EQ(empty.r8(2), -DBL_MAX);
  EXPECT_EQ(empty.r8(3), DBL_MAX);
  Line(0, 0, 10, 5);
  Circle(20, 0, 2);
  Args all;
  all.I2(0).I4(0).R8(0).R8(0).R8(0).R8(0);
  all.Fire(run, ORV_OPTCMD_EVENT_GET_BUFFER_EXTENT);
  // Slots 2 to 5 are greatest x, least x, greatest y and least y. The circle gives 20 + 2 = 22 and
  // 0 - 2 = -2, the line gives 0 and 5.
  EXPECT_DOUBLE_EQ(all.r8(2), 22);
  EXPECT_DOUBLE_EQ(all.r8(3), 0);
  EXPECT_DOUBLE_EQ(all.r8(4), 5);
  EXPECT_DOUBLE_EQ(all.r8(5), -2);
  // Inside a primitive, past the used records, negative, huge: refused.
  for (std::int32_t start : {2, 4, -1, INT_MIN, INT_MAX}) {
    Args a;
    // The line is record 0 and the circle records 1 and 2, so start 2 falls inside the circle. The
    // 7s show that a refusal leaves the outputs alone.
    a.I2(0).I4(start).R8(7).R8(7).R8(7).R8(7);
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_GET_BUFFER_EXTENT), ORV_OPTCMD_REFUSED) << start;
    EXPECT_EQ(a.r8(2), 7);
  }
  for (std::int32_t index : {2, 3, -1, INT_MAX}) {
    Args a;
    a.I4(index).I2(1);
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_DRAW_BUFFER_RECORD), ORV_OPTCMD_REFUSED) << index;
  }
}

TEST_F(BufferEvents, SelectMoveAndCopyThroughTheDragImage) {
  Args none;
  none.I2(1).I2(0);
  none.Fire(run, ORV_OPTCMD_EVENT_SELECT_BUFFER);
  EXPECT_EQ(buffer().count(), 0);
  Line(0, 0, 10, 0);
  Circle(5, 5, 1);
  Args select;
  select.I2(1).I2(0);
  select.Fire(run, ORV_OPTCMD_EVENT_SELECT_BUFFER);
  // Bit 0 of the flag marks a primitive as selected, and it is set on the first record only.
  EXPECT_EQ(buffer().data()[0].flag() & 1, 1);
  EXPECT_EQ(buffer().data()[1].flag() & 1, 1);
  EXPECT_EQ(buffer().data()[2].flag(), 0) << "the circle's second record is stepped over";
  Args move;
  move.R8(1).R8(2).R8(0);
  move.Fire(run, ORV_OPTCMD_EVENT_MOVE_BUFFER);
  EXPECT_EQ(Get(&buffer().data()[0], f::line::x2), 11.0);

  Args to_image;
  to_image.I4(-1);
  to_image.Fire(run, ORV_OPTCMD_EVENT_BUFFER_TO_DRAG_IMAGE);
  EXPECT_EQ(to_image.i4(0), 3);
  EXPECT_EQ(run.command().Request.rubber_records, run.command().RubberBandBuffer.data());
  EXPECT_EQ(run.command().Request.rubber_count, 3);
  Args clear;
  clear.Fire(run, ORV_OPTCMD_EVENT_CLEAR_BUFFER);
  EXPECT_EQ(buffer().count(), 0);
  Args back;
  back.I4(-1);
  back.Fire(run, ORV_OPTCMD_EVENT_DRAG_IMAGE_TO_BUFFER);
  // The drag image is a separate copy, so clearing the buffer has not touched it.
  EXPECT_EQ(back.i4(0), 3);
  EXPECT_EQ(buffer().count(), 3);
  EXPECT_EQ(buffer().data()[3].type(), geometry::EMARK);
}

TEST_F(BufferEvents, OnlyASoundBufferIsAddedToTheDrawing) {
  Line(0, 0, 10, 0);
  Circle(5, 5, 1);
  Args add;
  add.I2(1).I2(1).I2(1).I4(-5);
  ASSERT_EQ(add.Fire(run, ORV_OPTCMD_EVENT_ADD_BUFFER_TO_DRAWING), ORV_OPTCMD_DONE);
  EXPECT_EQ(add.i4(3), 0);
  EXPECT_EQ(doc().used_count(), 3);
  EXPECT_TRUE(doc().IsModified());
  EXPECT_EQ(doc().ValidateRecords(0), 0);

  // A primitive claiming more records than the buffer holds.
  PrimitiveRecord bad[1];
  MakeLineRecord(&doc(), 0, 0, 1, 1, 0, 0, bad);
  // Append does not check the length a record claims; that is found out when the buffer is added.
  // This record is at index 3 and would run to 503, while the buffer holds 4.
  bad[0].set_nrec(500);
  ASSERT_TRUE(buffer().Append(bad, 1));
  doc().SetModifiedFlag(false);
  Args refused;
  refused.I2(0).I2(0).I2(0).I4(-5);
  refused.Fire(run, ORV_OPTCMD_EVENT_ADD_BUFFER_TO_DRAWING);
  EXPECT_EQ(refused.i4(3), -1);
  // The sound line and circle ahead of the bad record are held back too: it is the whole buffer or
  // nothing.
  EXPECT_EQ(doc().used_count(), 3);
  EXPECT_FALSE(doc().IsModified());
  EXPECT_EQ(doc().ValidateRecords(0), 0);

  // The drag image likewise; empty, it adds nothing.
  Args empty_image;
  empty_image.I2(0).I2(0).I2(0).I4(-5);
  empty_image.Fire(run, ORV_OPTCMD_EVENT_ADD_DRAG_IMAGE_TO_DRAWING);
  EXPECT_EQ(empty_image.i4(3), -1);
  EXPECT_EQ(doc().used_count(), 3);
}

TEST_F(BufferEvents, RandomArgumentsLeaveTheDrawingSound) {
  std::mt19937 random(138);
  const std::int32_t edges[] = {0, 1, -1, 2, 3, 999, 1000, 1001, INT_MIN, INT_MAX};
  for (int round = 0; round < 30; ++round) {
    for (const EventRow& row : RecordBufferEvents()) {
      Args a;
      for (int i = 0; i < row.count; ++i) {
        const std::int32_t v = edges[random() % std::size(edges)];
        switch (row.types[i]) {
          case ORV_OPTCMD_I2: a.I2(static_cast<std::int16_t>(v)); break;
          case ORV_OPTCMD_I4: a.I4(v); break;
          // One real in four is NaN; the rest are a table value divided by three, which brings in
          // fractions.
          default: a.R8(random() % 4 ? v / 3.0 : std::nan("")); break;
        }
      }
      const std::int32_t status = a.Fire(run, row.dispid);
      // The buffer carries over from event to event, so later calls also meet whatever earlier
      // ones left in it.
      EXPECT_TRUE(status == ORV_OPTCMD_DONE || status == ORV_OPTCMD_REFUSED) << row.sdk_name;
    }
  }
  EXPECT_EQ(doc().ValidateRecords(0), 0);
}

}  // namespace
}  // namespace command::optcmd
