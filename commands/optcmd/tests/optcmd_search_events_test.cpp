// Finds by link, by one attribute and by ten criteria, changes of the
// selection's attributes, and numbers formatted for one text.
#include <gtest/gtest.h>

#include <climits>

#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "document/orvane_doc.h"

namespace command::optcmd {
namespace {

using geometry::PrimitiveRecord;
using testing::Args;

// A selected line, then a selected package of two lines, the second red
// (colour 2).
class SearchEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_300));
    ASSERT_TRUE(run.Run(0));
    PrimitiveRecord records[4];
    MakeLineRecord(&doc(), 0, 0, 1, 0, 0, 0, &records[0]);
    records[1] = PrimitiveRecord{};
    records[1].set_type(geometry::OBJ_PACKAGE);
    // The package counts itself: records 1, 2 and 3, so the next primitive would start at 4.
    records[1].set_nrec(3);
    records[1].set_attr(1), records[1].set_color(1), records[1].set_ltype(1), records[1].set_width(1);
    MakeLineRecord(&doc(), 0, 1, 1, 1, 0, 0, &records[2]);
    MakeLineRecord(&doc(), 0, 2, 1, 2, 0, 0, &records[3]);
    records[3].set_color(2);
    // Only the line and the package's first record carry the flag; the two members are selected
    // through their package alone.
    records[0].set_flag(geometry::kFlagSelected);
    records[1].set_flag(geometry::kFlagSelected);
    ASSERT_EQ(doc().AddPrimitive(4, records), 0);
  }
  document::COrvaneDoc& doc() { return run.h().doc(); }
  testing::OptionCommandHarness run;
};

TEST_F(SearchEvents, SelectionChangesSkipThePackagesMembers) {
  Args colour;
  // The first argument picks the attribute, 4 for the colour, and the second is its new value.
  colour.I4(4).I4(5);
  ASSERT_EQ(colour.Fire(run, ORV_OPTCMD_EVENT_CHANGE_SELECTED), ORV_OPTCMD_DONE);
  EXPECT_EQ(doc().records()[0].color(), 5) << "the selected line";
  EXPECT_EQ(doc().records()[2].color(), 1) << "a member of the selected package keeps its colour";
  EXPECT_EQ(doc().records()[3].color(), 2);
  EXPECT_FALSE(doc().IsModified());
  Args type;
  // Attribute 7 is the type. A circle takes two records, so retyping the one-record line would
  // break the walk over the drawing.
  type.I4(7).I4(geometry::OBJ_CIRCLE);
  EXPECT_EQ(type.Fire(run, ORV_OPTCMD_EVENT_CHANGE_SELECTED), ORV_OPTCMD_REFUSED) << "one-record circles";
  EXPECT_EQ(doc().records()[0].type(), geometry::OBJ_LINE);
  EXPECT_EQ(doc().ValidateRecords(0), 0);
}

TEST_F(SearchEvents, OneAttributeFindsMembersAllCriteriaSkipThem) {
  Args red;
  // Attribute, value, start record and result; the -9 is replaced by the index found, or by -1.
  red.I4(4).I4(2).I4(0).I4(-9);
  ASSERT_EQ(red.Fire(run, ORV_OPTCMD_EVENT_FIND_BY_ATTRIBUTE), ORV_OPTCMD_DONE);
  EXPECT_EQ(red.i4(3), 3) << "a red member inside the package";
  Args criteria;
  criteria.I4(0);
  // Slot 0 is the start, slots 1 to 10 are the criteria and slot 11 the result. A criterion of -1
  // matches anything, which leaves colour 2 as the one condition.
  for (int k = 0; k < 10; ++k) criteria.I4(k == 4 ? 2 : -1);
  criteria.I4(-9);
  ASSERT_EQ(criteria.Fire(run, ORV_OPTCMD_EVENT_FIND_BY_CRITERIA), ORV_OPTCMD_DONE);
  // The walk goes from the line at 0 to the package at 1 and then by three records to 4, the end,
  // without looking at the red line at 3.
  EXPECT_EQ(criteria.i4(11), -1) << "the package is stepped over whole";
  for (const std::int32_t start : {-1, 5, INT_MAX}) {
    Args bad;
    bad.I4(4).I4(2).I4(start).I4(7);
    EXPECT_EQ(bad.Fire(run, ORV_OPTCMD_EVENT_FIND_BY_ATTRIBUTE), ORV_OPTCMD_REFUSED) << start;
    // A refusal still writes the result, so the 7 passed in does not remain as a believable index.
    EXPECT_EQ(bad.i4(3), -1);
  }
}

TEST_F(SearchEvents, NumbersAreFormattedForOneText) {
  Args number;
  number.R8(1234.56).I4(0).I4(1).I4(0).I4(1).I4(0).Str("");
  ASSERT_EQ(number.Fire(run, ORV_OPTCMD_EVENT_FORMAT_NUMBER), ORV_OPTCMD_DONE);
  // Rounded to one decimal, with the thousands grouped.
  EXPECT_EQ(number.str(6), "1,234.6");
  // A copy taken before the second call; comparing its bytes afterwards shows that formatting does
  // not leak into the command's own text setting.
  const document::TextStyle before = run.command().TextSetting;
  Args again;
  again.R8(2.5).I4(0).I4(0).I4(1).I4(3).I4(0).Str("");
  again.Fire(run, ORV_OPTCMD_EVENT_FORMAT_NUMBER);
  // Three decimals are asked for, which would read 2.500 without the dropping.
  EXPECT_EQ(again.str(6), "2.5") << "trailing zeros dropped";
  EXPECT_EQ(std::memcmp(before.bytes, run.command().TextSetting.bytes, sizeof before.bytes), 0)
      << "the setting as it was";
}

}  // namespace
}  // namespace command::optcmd
