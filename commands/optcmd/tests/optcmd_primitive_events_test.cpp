// The events on the drawing's primitives: adding with the current
// attributes, flags and the selection count, freeing without undo, undo
// marks, and the index checks that keep every walk inside the used records.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "commands/optcmd/optcmd_primitive_events.h"
#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "document/orvane_doc.h"

namespace command::optcmd {
namespace {

using geometry::PrimitiveRecord;
using testing::Args;

// Drives the primitive events through a harness that runs one registered command: Args packs an
// event's arguments, fires it and gives back the slots the event wrote. The tests then look at the
// drawing through doc() to compare the answer with the records themselves. Circle supplies most of
// the test data, and since a circle takes two records, the second of them serves as an index that
// names no primitive. SetUp has to register the command before running it, and googletest builds a
// new fixture for each test, so record numbers start again at 0.
class PrimitiveEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_130));
    ASSERT_TRUE(run.Run(0));
  }
  document::COrvaneDoc& doc() { return run.h().doc(); }
  // The last argument is an output: the -5 is overwritten with the index of the new circle's first
  // record. EXPECT is used because ASSERT can't be used in a function that returns a value.
  std::int32_t Circle(double x, double y, double r) {
    Args a;
    a.R8(x).R8(y).R8(r).R8(0).R8(0).I4(-5);
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_ADD_CIRCLE), ORV_OPTCMD_DONE);
    return a.i4(5);
  }
  testing::OptionCommandHarness run;
};

TEST_F(PrimitiveEventsTest, SelectedCirclesCountTheirRecords) {
  doc().current_attributes().color = 6;
  // Declarators are initialised from left to right, so a is added before b. The first circle fills
  // records 0 and 1, which puts the second at 2.
  const std::int32_t a = Circle(0, 0, 1), b = Circle(5, 0, 1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(doc().records()[b].color(), 6);
  EXPECT_TRUE(doc().IsModified());
  for (std::int32_t index : {a, b}) {
    Args select;
    select.I4(index).I4(1).I2(1);
    ASSERT_EQ(select.Fire(run, ORV_OPTCMD_EVENT_SET_PRIMITIVE_FLAGS), ORV_OPTCMD_DONE);
  }
  EXPECT_EQ(doc().selected_count(), 2) << "selecting follows the count";
  Args again;
  again.I4(a).I4(1).I2(1);
  again.Fire(run, ORV_OPTCMD_EVENT_SET_PRIMITIVE_FLAGS);
  EXPECT_EQ(doc().selected_count(), 2) << "no change, no count";
  Args count;
  // The event recounts by records, 2 circles of 2 records giving 4, and stores that in
  // selected_count(), which setting the flags had raised by one per circle.
  count.I4(-1);
  count.Fire(run, ORV_OPTCMD_EVENT_COUNT_SELECTED_RECORDS);
  EXPECT_EQ(count.i4(0), 4) << "two selected circles give 4";
  EXPECT_EQ(doc().selected_count(), 4);
  Args has;
  has.I4(b).I4(0x101).I2(-1);
  has.Fire(run, ORV_OPTCMD_EVENT_HAS_PRIMITIVE_FLAGS);
  EXPECT_EQ(has.i2(2), 1);
}

TEST_F(PrimitiveEventsTest, FreeingWithoutUndoAndTheUndoMarks) {
  PrimitiveRecord ellipse[2]{};
  ellipse[0].set_type(geometry::OBJ_ELLIPSE);
  ellipse[0].set_nrec(2);
  ellipse[1].set_type(geometry::CMARK);
  ASSERT_EQ(doc().AddPrimitive(2, ellipse), 0);
  // Cleared after the add, so the modified mark checked below can come only from the free event.
  doc().SetModifiedFlag(false);
  Args free_ellipse;
  free_ellipse.I4(0).I2(-1);
  free_ellipse.Fire(run, ORV_OPTCMD_EVENT_FREE_PRIMITIVE);
  EXPECT_EQ(free_ellipse.i2(1), 0) << "type 7 is not freed";
  EXPECT_TRUE(doc().IsModified()) << "yet the drawing is marked modified";
  EXPECT_EQ(doc().records()[0].type(), geometry::OBJ_ELLIPSE);

  const std::int32_t circle = Circle(1, 1, 1);
  Args free_circle;
  free_circle.I4(circle).I2(-1);
  free_circle.Fire(run, ORV_OPTCMD_EVENT_FREE_PRIMITIVE);
  EXPECT_EQ(free_circle.i2(1), 1);
  EXPECT_EQ(doc().records()[circle].type(), geometry::OBJ_FREE);
  EXPECT_EQ(doc().records()[circle + 1].type(), geometry::OBJ_FREE);
  // The ellipse holds records 0 and 1 and the freed circle 2 and 3, so the used count stays at 4.
  EXPECT_EQ(doc().used_count(), 4) << "the counts wait for compaction";

  const std::int32_t kept = Circle(2, 2, 1);
  Args begin;
  begin.Fire(run, ORV_OPTCMD_EVENT_BEGIN_UNDO_STEP);
  Args del;
  del.I4(kept).I4(1);
  ASSERT_EQ(del.Fire(run, ORV_OPTCMD_EVENT_DELETE_PRIMITIVE), ORV_OPTCMD_DONE);
  // A deleted primitive is marked by a positive delundo on its first record, whereas the free
  // above turned both records into OBJ_FREE.
  EXPECT_GT(doc().records()[kept].delundo(), 0);
  EXPECT_EQ(doc().ValidateRecords(0), 0);
}

TEST_F(PrimitiveEventsTest, IndicesMustNamePrimitivesOfTheDrawing) {
  Circle(0, 0, 1);  // records 0 and 1
  const struct {
    std::int32_t dispid;
    std::int32_t index;
  } refused[] = {
      {ORV_OPTCMD_EVENT_DRAW_PRIMITIVE, 1},     {ORV_OPTCMD_EVENT_DRAW_PRIMITIVE, 2},
      {ORV_OPTCMD_EVENT_DRAW_PRIMITIVE, -1},    {ORV_OPTCMD_EVENT_HIGHLIGHT_PRIMITIVE, INT_MAX},
      {ORV_OPTCMD_EVENT_DRAW_PRIMITIVE_MARKS, INT_MIN}, {ORV_OPTCMD_EVENT_FREE_PRIMITIVE, 1},
  };
  // With one circle the used count is 2: index 1 is the circle's second record, 2 lies just past
  // the end, and the others are far outside on either side.
  for (const auto& r : refused) {
    Args a;
    a.I4(r.index).I2(1);
    EXPECT_EQ(a.Fire(run, r.dispid), ORV_OPTCMD_REFUSED) << r.dispid << " " << r.index;
  }
  Args move;
  move.I4(1).R8(1).R8(1).R8(1);
  EXPECT_EQ(move.Fire(run, ORV_OPTCMD_EVENT_MOVE_PRIMITIVE), ORV_OPTCMD_REFUSED);
  Args level;
  // Index 0 is a good primitive, so the refusal comes from the second argument, 1000; the delete
  // in the test above passed 1 there.
  level.I4(0).I4(1000);
  EXPECT_EQ(level.Fire(run, ORV_OPTCMD_EVENT_DELETE_PRIMITIVE), ORV_OPTCMD_REFUSED);
  Args from_end;
  from_end.I4(2).I4(1);
  EXPECT_EQ(from_end.Fire(run, ORV_OPTCMD_EVENT_DELETE_FROM), ORV_OPTCMD_DONE) << "the used count is a start";
  Args from_inside;
  from_inside.I4(1).I4(1);
  EXPECT_EQ(from_inside.Fire(run, ORV_OPTCMD_EVENT_DELETE_FROM), ORV_OPTCMD_REFUSED);
  EXPECT_EQ(doc().records()[0].delundo(), 0);
}

TEST_F(PrimitiveEventsTest, RandomArgumentsLeaveTheDrawingSound) {
  for (int i = 0; i < 5; ++i) Circle(i, i, 1);
  std::mt19937 random(106);
  // Five circles use records 0 to 9, so 9, 10 and 11 straddle the end of the used records, and odd
  // values up to 9 fall inside a circle.
  const std::int32_t edges[] = {0, 1, 2, 3, 4, 9, 10, 11, -1, 127, 128, INT_MIN, INT_MAX};
  for (int round = 0; round < 30; ++round) {
    for (const EventRow& row : PrimitiveEvents()) {
      if (row.dispid == ORV_OPTCMD_EVENT_COMPACT) continue;
      Args a;
      for (int k = 0; k < row.count; ++k) {
        const std::int32_t v = edges[random() % std::size(edges)];
        switch (row.types[k]) {
          // Narrowing keeps the low 16 bits, so INT_MIN arrives as 0 and INT_MAX as -1.
          case ORV_OPTCMD_I2: a.I2(static_cast<std::int16_t>(v)); break;
          case ORV_OPTCMD_I4: a.I4(v); break;
          // About one double in five is NaN, three in five are a fifth of the edge value, and the
          // rest are 1.0.
          default: a.R8(random() % 5 == 0 ? std::nan("") : random() % 4 ? v / 5.0 : 1.0); break;
        }
      }
      const std::int32_t status = a.Fire(run, row.dispid);
      EXPECT_TRUE(status == ORV_OPTCMD_DONE || status == ORV_OPTCMD_REFUSED) << row.sdk_name;
      // Checked after each event and fatal, so the message names the event that did the damage and
      // not a later one that stumbled over it.
      ASSERT_EQ(doc().ValidateRecords(0), 0) << row.sdk_name << " left an unsound primitive";
    }
  }
  EXPECT_EQ(doc().ValidateRecords(0), 0);
}

}  // namespace
}  // namespace command::optcmd
