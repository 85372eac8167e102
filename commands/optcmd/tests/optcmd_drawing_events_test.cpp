// Measures, record headers, primitives with link numbers, freeing in the
// buffer, undo and redo, the view's window and a few switches.
#include <gtest/gtest.h>

#include <climits>

#include "app/orvane_app.h"
#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "document/dialogs/record_dump_dialog.h"
#include "document/orvane_doc.h"
#include "ui/command_dialog.h"

namespace command::optcmd {
namespace {

using geometry::PrimitiveRecord;
using testing::Args;

class DrawingEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_120));
    ASSERT_TRUE(run.Run(0));
  }
  document::COrvaneDoc& doc() { return run.h().doc(); }
  testing::OptionCommandHarness run;
};

TEST_F(DrawingEvents, LinkedPrimitivesMeasureAndReadTheirHeaders) {
  Args line;
  line.I2(77).R8(0).R8(0).R8(3).R8(4).R8(0).R8(0).I4(-9);
  ASSERT_EQ(line.Fire(run, ORV_OPTCMD_EVENT_ADD_LINKED_LINE), ORV_OPTCMD_DONE);
  ASSERT_EQ(line.i4(7), 0);
  EXPECT_EQ(doc().records()[0].linkno(), 77);
  EXPECT_TRUE(doc().IsModified());
  Args circle;
  circle.I2(5).R8(0).R8(0).R8(1).R8(0).R8(0).I4(-9);
  circle.Fire(run, ORV_OPTCMD_EVENT_ADD_LINKED_CIRCLE);
  ASSERT_EQ(circle.i4(6), 1);
  Args length;
  length.I4(0).R8(0);
  ASSERT_EQ(length.Fire(run, ORV_OPTCMD_EVENT_PRIMITIVE_LENGTH), ORV_OPTCMD_DONE);
  EXPECT_DOUBLE_EQ(length.r8(1), 5);
  Args area;
  area.I4(1).R8(0);
  area.Fire(run, ORV_OPTCMD_EVENT_PRIMITIVE_AREA);
  EXPECT_NEAR(area.r8(1), M_PI, 1e-9);
  for (const std::int32_t index : {-1, 2, 3, INT_MAX}) {
    Args bad;
    bad.I4(index).R8(9);
    EXPECT_EQ(bad.Fire(run, ORV_OPTCMD_EVENT_PRIMITIVE_AREA), ORV_OPTCMD_REFUSED) << index;
    EXPECT_EQ(bad.r8(1), -1) << "-1 for a missing primitive";
  }
  for (const std::int32_t dispid : {ORV_OPTCMD_EVENT_READ_HEADER, ORV_OPTCMD_EVENT_READ_HEADER_TOO}) {
    Args header;
    header.I4(1);
    for (int k = 0; k < 12; ++k) header.I4(-9);
    ASSERT_EQ(header.Fire(run, dispid), ORV_OPTCMD_DONE);
    EXPECT_EQ(header.i4(1), geometry::OBJ_CIRCLE);
    EXPECT_EQ(header.i4(9), 2) << "the record count";
    EXPECT_EQ(header.i4(12), 5) << "the link number";
  }
  Args drawn;
  drawn.R8(0).R8(0).R8(0).R8(0).R8(0).R8(0);
  doc().CalcExtents(1);
  drawn.Fire(run, ORV_OPTCMD_EVENT_GET_DRAWING_EXTENTS);
  EXPECT_EQ(drawn.r8(0), 3) << "maximum x first";
  EXPECT_EQ(drawn.r8(3), -1) << "then the minima";
}

TEST_F(DrawingEvents, BufferPrimitivesWithLinksAreFreedWithoutUndo) {
  Args arc;
  arc.I2(3).R8(0).R8(0).R8(2).R8(0).R8(90).R8(0).R8(0).I4(-9);
  ASSERT_EQ(arc.Fire(run, ORV_OPTCMD_EVENT_APPEND_LINKED_ARC), ORV_OPTCMD_DONE);
  ASSERT_EQ(arc.i4(8), 0);
  RecordStore& buffer = run.command().CommandRecordBuffer;
  EXPECT_EQ(buffer.data()[0].linkno(), 3);
  Args length;
  length.I4(0).R8(0);
  length.Fire(run, ORV_OPTCMD_EVENT_BUFFER_PRIMITIVE_LENGTH);
  EXPECT_NEAR(length.r8(1), M_PI, 1e-9);
  Args freed;
  freed.I4(0).I2(-1);
  ASSERT_EQ(freed.Fire(run, ORV_OPTCMD_EVENT_FREE_BUFFER_PRIMITIVE), ORV_OPTCMD_DONE);
  EXPECT_EQ(freed.i2(1), 1);
  EXPECT_EQ(buffer.data()[0].type(), geometry::OBJ_FREE);
  EXPECT_EQ(buffer.data()[1].type(), geometry::OBJ_FREE) << "every record of the arc";
  EXPECT_EQ(buffer.count(), 2) << "the count stays";
}

TEST_F(DrawingEvents, SwitchesHoldOneOrZero) {
  AppSettings& s = run.h().app().settings;
  s.bFillPoly = 1;
  Args fill;
  fill.I2(2);
  fill.Fire(run, ORV_OPTCMD_EVENT_SET_FILL_POLY);
  EXPECT_EQ(s.bFillPoly, 0) << "292 with the value 2 clears it";
  Args draw_or;
  draw_or.I2(1);
  draw_or.Fire(run, ORV_OPTCMD_EVENT_SET_DRAW_OR);
  Args read;
  read.I2(-1);
  read.Fire(run, ORV_OPTCMD_EVENT_GET_DRAW_OR);
  EXPECT_EQ(read.i2(0), 1);
  Args window;
  window.R8(0).R8(0).R8(0).R8(10);
  EXPECT_EQ(window.Fire(run, ORV_OPTCMD_EVENT_SET_VIEW_WINDOW), ORV_OPTCMD_REFUSED) << "a window has a size";
}

TEST_F(DrawingEvents, ProfileValuesAndNumericTexts) {
  Args write;
  write.Str("Plugin").Str("Name").Str("値");
  ASSERT_EQ(write.Fire(run, ORV_OPTCMD_EVENT_WRITE_PROFILE_STRING), ORV_OPTCMD_DONE);
  Args read;
  read.Str("Plugin").Str("Name").Str("none").Str("");
  read.Fire(run, ORV_OPTCMD_EVENT_READ_PROFILE_STRING);
  EXPECT_EQ(read.str(3), "値");
  Args absent;
  absent.Str("Plugin").Str("Count").I4(42).I4(0);
  absent.Fire(run, ORV_OPTCMD_EVENT_READ_PROFILE_INT);
  EXPECT_EQ(absent.i4(3), 42) << "the default when absent";

  Args buffered;
  buffered.R8(12.5).R8(1).R8(2).R8(0).R8(0).I2(0).I4(-9);
  ASSERT_EQ(buffered.Fire(run, ORV_OPTCMD_EVENT_APPEND_NUMERIC_TEXT), ORV_OPTCMD_DONE);
  ASSERT_EQ(buffered.i4(6), 0);
  RecordStore& buffer = run.command().CommandRecordBuffer;
  EXPECT_EQ(buffer.data()[0].type(), geometry::OBJ_NUMTEXT);
  EXPECT_EQ(buffer.count(), buffer.data()[0].nrec());
  EXPECT_EQ(buffer.data()[buffer.count()].type(), geometry::EMARK);
  Args value;
  value.I4(4).R8(1.0 / 3).R8(0).R8(0).R8(0).R8(0).I4(0).I4(0).I4(-9);
  ASSERT_EQ(value.Fire(run, ORV_OPTCMD_EVENT_APPEND_VALUE_TEXT), ORV_OPTCMD_DONE);
  const int at = value.i4(8);
  ASSERT_GT(at, 0);
  EXPECT_EQ(Get(buffer.data() + at, geometry::fields::text::value), 0.333333333333) << "12 significant digits";
  EXPECT_EQ(buffer.data()[at].linkno(), 4);
}

TEST_F(DrawingEvents, HeaderWritesStayInsideThePrimitiveAndKeepItSound) {
  PrimitiveRecord line, circle[2];
  MakeLineRecord(&doc(), 0, 0, 1, 1, 0, 0, &line);
  MakeCircleRecord(&doc(), 5, 5, 1, 0, 0, circle);
  ASSERT_GE(doc().AddPrimitive(1, &line), 0);
  ASSERT_GE(doc().AddPrimitive(2, circle), 0);
  doc().SetModifiedFlag(false);
  auto header = [](Args& a, std::int32_t index, std::int32_t type, std::int32_t colour, std::int32_t n) {
    a.I4(index).I4(type).I4(0).I4(1).I4(0).I4(colour).I4(1).I4(1).I4(0).I4(n).I4(1).I4(0).I4(9);
  };
  Args colour;
  header(colour, 1, geometry::OBJ_CIRCLE, 7, 2);
  ASSERT_EQ(colour.Fire(run, ORV_OPTCMD_EVENT_WRITE_HEADER_TOO), ORV_OPTCMD_DONE);
  EXPECT_EQ(doc().records()[1].color(), 7);
  EXPECT_EQ(doc().records()[1].linkno(), 9);
  EXPECT_FALSE(doc().IsModified());
  Args past_end;
  header(past_end, 1, geometry::OBJ_CIRCLE, 7, 3);
  EXPECT_EQ(past_end.Fire(run, ORV_OPTCMD_EVENT_WRITE_HEADER), ORV_OPTCMD_REFUSED) << "N past the used records";
  Args unsound;
  header(unsound, 0, geometry::OBJ_CIRCLE, 7, 1);
  EXPECT_EQ(unsound.Fire(run, ORV_OPTCMD_EVENT_WRITE_HEADER), ORV_OPTCMD_REFUSED) << "a one-record circle";
  EXPECT_EQ(doc().records()[0], line) << "the line as it was";
  EXPECT_EQ(doc().ValidateRecords(0), 0);
  Args inside;
  header(inside, 2, geometry::OBJ_LINE, 7, 1);
  EXPECT_EQ(inside.Fire(run, ORV_OPTCMD_EVENT_WRITE_HEADER), ORV_OPTCMD_REFUSED) << "not a primitive's first record";
}

TEST_F(DrawingEvents, ThePointListTakesOnlyIndicesItHolds) {
  Args append;
  append.R8(1).R8(2).R8(3).R8(4).R8(5).R8(6).I4(-9);
  ASSERT_EQ(append.Fire(run, ORV_OPTCMD_EVENT_APPEND_POINT_TO_LIST), ORV_OPTCMD_DONE);
  EXPECT_EQ(append.i4(6), 0);
  Args write;
  write.I4(0).R8(9).R8(8).R8(7).R8(6).R8(5).R8(4);
  ASSERT_EQ(write.Fire(run, ORV_OPTCMD_EVENT_WRITE_POINT), ORV_OPTCMD_DONE);
  Args read;
  read.I4(0).R8(0).R8(0).R8(0).R8(0).R8(0).R8(0);
  read.Fire(run, ORV_OPTCMD_EVENT_READ_POINT);
  EXPECT_EQ(read.r8(1), 9);
  EXPECT_EQ(read.r8(6), 4);
  for (const std::int32_t index : {-1, 1, INT_MAX}) {
    Args outside;
    outside.I4(index).R8(-1).R8(-1).R8(-1).R8(-1).R8(-1).R8(-1);
    EXPECT_EQ(outside.Fire(run, ORV_OPTCMD_EVENT_READ_POINT), ORV_OPTCMD_REFUSED) << index;
    EXPECT_EQ(outside.r8(1), -1) << "nothing read";
    EXPECT_EQ(outside.Fire(run, ORV_OPTCMD_EVENT_WRITE_POINT), ORV_OPTCMD_REFUSED) << index;
  }
  Args none;
  ASSERT_EQ(none.Fire(run, ORV_OPTCMD_EVENT_CLEAR_POINTS), ORV_OPTCMD_DONE);
  Args count;
  count.I4(-9);
  count.Fire(run, ORV_OPTCMD_EVENT_GET_POINT_COUNT);
  EXPECT_EQ(count.i4(0), 0);
}

TEST_F(DrawingEvents, CompactingTheBufferRemovesFreedPrimitivesOnly) {
  RecordStore& buffer = run.command().CommandRecordBuffer;
  PrimitiveRecord line, circle[2], arc[2];
  MakeLineRecord(nullptr, 0, 0, 1, 1, 0, 0, &line);
  MakeCircleRecord(nullptr, 0, 0, 1, 0, 0, circle);
  MakeArcRecord(nullptr, 0, 0, 1, 0, 90, 0, 0, arc);
  ASSERT_TRUE(buffer.Append(&line, 1));
  ASSERT_TRUE(buffer.Append(circle, 2));
  ASSERT_TRUE(buffer.Append(arc, 2));
  buffer.data()[0].set_delundo(1);  // deleted, not freed: it stays
  Args freed;
  freed.I4(1).I2(0);
  ASSERT_EQ(freed.Fire(run, ORV_OPTCMD_EVENT_FREE_BUFFER_PRIMITIVE), ORV_OPTCMD_DONE);
  ASSERT_EQ(freed.i2(1), 1);
  Args none;
  ASSERT_EQ(none.Fire(run, ORV_OPTCMD_EVENT_COMPACT_BUFFER), ORV_OPTCMD_DONE);
  ASSERT_EQ(buffer.count(), 3) << "one primitive shorter";
  EXPECT_EQ(buffer.data()[0].type(), geometry::OBJ_LINE);
  EXPECT_EQ(buffer.data()[1], arc[0]) << "the third primitive moved down";
  EXPECT_EQ(buffer.data()[3].type(), geometry::EMARK);
}

// A factor of 0 would collapse the selection into primitives the drawing
// cannot hold.
TEST_F(DrawingEvents, ScalingByZeroIsRefused) {
  PrimitiveRecord line;
  MakeLineRecord(&doc(), 0, 0, 1, 1, 0, 0, &line);
  line.set_flag(geometry::kFlagSelected);
  ASSERT_GE(doc().AddPrimitive(1, &line), 0);
  Args selection;
  selection.R8(0).R8(0).R8(0).R8(0).R8(1).R8(1).I4(0);
  EXPECT_EQ(selection.Fire(run, ORV_OPTCMD_EVENT_SCALE_SELECTION), ORV_OPTCMD_REFUSED);
  Args one;
  one.I4(0).R8(0).R8(0).R8(0).R8(2).R8(0).R8(1);
  EXPECT_EQ(one.Fire(run, ORV_OPTCMD_EVENT_SCALE_PRIMITIVE), ORV_OPTCMD_REFUSED);
  EXPECT_EQ(doc().records()[0], line);
  // Factors that overflow the coordinates are taken back as well.
  Args huge;
  huge.R8(0).R8(0).R8(0).R8(1e300).R8(1e300).R8(1).I4(0);
  ASSERT_EQ(huge.Fire(run, ORV_OPTCMD_EVENT_SCALE_SELECTION), ORV_OPTCMD_DONE);
  const PrimitiveRecord scaled = doc().records()[0];
  Args again;
  again.R8(0).R8(0).R8(0).R8(1e300).R8(1e300).R8(1).I4(0);
  EXPECT_EQ(again.Fire(run, ORV_OPTCMD_EVENT_SCALE_SELECTION), ORV_OPTCMD_REFUSED);
  EXPECT_EQ(doc().records()[0], scaled);
  EXPECT_EQ(doc().ValidateRecords(0), 0);
}

TEST_F(DrawingEvents, TheRecordDumpShowsASourceThatHasRecords) {
  int shown = 0;
  ui::SetModalRunner([&shown](ui::DialogModel& dialog) {
    if (dynamic_cast<document::CRecordDumpDlg*>(&dialog)) ++shown;
    return 2;
  });
  PrimitiveRecord line;
  MakeLineRecord(nullptr, 0, 0, 1, 1, 0, 0, &line);
  ASSERT_TRUE(run.command().CommandRecordBuffer.Append(&line, 1));
  for (const std::int32_t source : {1, 2, 0}) {
    Args dump;
    dump.I4(source);
    EXPECT_EQ(dump.Fire(run, ORV_OPTCMD_EVENT_SHOW_RECORD_DUMP), ORV_OPTCMD_DONE) << source;
  }
  Args bad;
  bad.I4(3);
  EXPECT_EQ(bad.Fire(run, ORV_OPTCMD_EVENT_SHOW_RECORD_DUMP), ORV_OPTCMD_REFUSED);
  ui::SetModalRunner({});
  EXPECT_EQ(shown, 1) << "only the buffer had records";
}

}  // namespace
}  // namespace command::optcmd
