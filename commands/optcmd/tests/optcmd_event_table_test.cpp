// Every event of the table, in each generation that has it, fired with
// negative, boundary, past-the-end and huge values of the row's own types:
// each gives a status, none crashes or reads outside what it was given,
// and the drawing still passes its record checks.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/optcmd_events.h"
#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "document/orvane_doc.h"

namespace command::optcmd {
namespace {

using geometry::PrimitiveRecord;
using testing::Args;

TEST(OptionCommandEventTable, EdgeValuesAtEveryRowLeaveTheDrawingSound) {
  for (const char* sample : {OPTCMD_SAMPLE_120, OPTCMD_SAMPLE_130, OPTCMD_SAMPLE_200, OPTCMD_SAMPLE_300}) {
    testing::OptionCommandHarness run;
    ASSERT_TRUE(run.Register(0, sample));
    ASSERT_TRUE(run.Run(0));
    document::COrvaneDoc& doc = run.h().doc();
    PrimitiveRecord line, circle[2];
    MakeLineRecord(&doc, 0, 0, 10, 5, 0, 0, &line);
    MakeCircleRecord(&doc, 20, 0, 2, 0, 0, circle);
    ASSERT_GE(doc.AddPrimitive(1, &line), 0);
    ASSERT_GE(doc.AddPrimitive(2, circle), 0);
    ASSERT_TRUE(run.command().CommandRecordBuffer.Append(circle, 2));
    const Generation generation = run.command().session().generation();
    const std::int32_t edges[] = {0, 1, 2, 3, -1, 999, 1000, 2045, 10000, 32767, -32768, INT_MIN, INT_MAX};
    const char* texts[] = {"", "a", "\xE7\xAA\x93", "C:\\no\\such\\file"};
    std::mt19937 random(2026);
    int fired = 0;
    for (int round = 0; round < 6; ++round) {
      for (const EventRow& row : EventTable()) {
        if (FindEvent(generation, row.dispid) != &row) continue;
        // The run's own end and the drawing's compaction are tried elsewhere.
        if (row.dispid == ORV_OPTCMD_EVENT_END_RUN || row.dispid == ORV_OPTCMD_EVENT_COMPACT) continue;
        Args a;
        for (int k = 0; k < row.count; ++k) {
          const std::int32_t v = edges[random() % std::size(edges)];
          switch (row.types[k]) {
            case ORV_OPTCMD_I2: a.I2(static_cast<std::int16_t>(v)); break;
            case ORV_OPTCMD_I4: a.I4(v); break;
            case ORV_OPTCMD_R8: a.R8(random() % 7 == 0 ? std::nan("") : random() % 3 ? v / 7.0 : 1.0); break;
            default: a.Str(texts[random() % std::size(texts)]); break;
          }
        }
        const std::int32_t status = a.Fire(run, row.dispid);
        ++fired;
        EXPECT_TRUE(status == ORV_OPTCMD_DONE || status == ORV_OPTCMD_REFUSED || status == ORV_OPTCMD_NOTHING_BOUND)
            << row.sdk_name << " gave " << status;
        ASSERT_EQ(doc.ValidateRecords(0), 0) << row.sdk_name << " left an unsound primitive";
      }
    }
    EXPECT_GT(fired, 6 * 150) << "the walk reached the rows of the generation";
    EXPECT_TRUE(run.command().session().running());
  }
}

}  // namespace
}  // namespace command::optcmd
