// The dispatch of every generation held to the event layouts written down
// in tests/data/event_layouts.txt: the dispids 1-479 each generation binds,
// their argument lists and which dispids share one behaviour.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/optcmd_events.h"
#include "commands/optcmd/optcmd_generation_layouts.h"
#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "document/orvane_doc.h"

namespace command::optcmd {
namespace {

using testing::Args;

constexpr std::int32_t kFirstLayoutDispid = 373, kFirstDispid = 1, kLastDispid = 479;

struct LayoutEntry {
  std::string behaviour;
  std::vector<std::int32_t> types;
};
// Per generation (1-4), dispid to entry.
using Layouts = std::map<int, std::map<std::int32_t, LayoutEntry>>;

std::int32_t TypeCode(const std::string& name) {
  if (name == "I2") return ORV_OPTCMD_I2;
  if (name == "I4") return ORV_OPTCMD_I4;
  if (name == "R8") return ORV_OPTCMD_R8;
  if (name == "STR") return ORV_OPTCMD_STR;
  ADD_FAILURE() << "unknown type " << name;
  return -1;
}

Layouts ReadLayouts() {
  Layouts layouts;
  std::ifstream in(OPTCMD_EVENT_LAYOUTS);
  EXPECT_TRUE(in) << OPTCMD_EVENT_LAYOUTS;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string generations, word;
    std::int32_t dispid = 0;
    LayoutEntry entry;
    fields >> generations >> dispid >> entry.behaviour;
    while (fields >> word) {
      const auto star = word.find('*');
      const int n = star == std::string::npos ? 1 : std::stoi(word.substr(star + 1));
      entry.types.insert(entry.types.end(), n, TypeCode(word.substr(0, star)));
    }
    for (char g : generations) {
      const bool fresh = layouts[g - '0'].emplace(dispid, entry).second;
      EXPECT_TRUE(fresh) << "generation " << g << " lists " << dispid << " twice";
    }
  }
  return layouts;
}

std::string Describe(int generation, std::int32_t dispid) {
  return "generation " + std::to_string(generation) + " dispid " + std::to_string(dispid);
}

class GenerationLayouts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Constructing the command installs every row of the table.
    testing::OptionCommandHarness run;
  }
  Layouts layouts = ReadLayouts();
};

TEST_F(GenerationLayouts, EveryGenerationBindsTheListedDispidsWithTheirListsAndNothingElse) {
  for (int g = 1; g <= 4; ++g) {
    const auto& listed = layouts[g];
    for (std::int32_t dispid = kFirstDispid - 1; dispid <= kLastDispid + 1; ++dispid) {
      const EventRow* row = FindEvent(static_cast<Generation>(g), dispid);
      const auto entry = listed.find(dispid);
      if (entry == listed.end()) {
        EXPECT_EQ(row, nullptr) << Describe(g, dispid) << " is bound but not listed";
        continue;
      }
      EXPECT_NE(row, nullptr) << Describe(g, dispid) << " (" << entry->second.behaviour << ") is not bound";
      if (!row) continue;
      EXPECT_EQ(std::vector<std::int32_t>(row->types, row->types + row->count), entry->second.types)
          << Describe(g, dispid) << " " << row->sdk_name;
    }
  }
}

TEST_F(GenerationLayouts, OneBehaviourIsOneHandlerAndDispidsBelowTheLayoutsAreShared) {
  std::map<std::string, std::vector<std::pair<int, std::int32_t>>> bindings;
  for (auto& [g, listed] : layouts)
    for (auto& [dispid, entry] : listed) bindings[entry.behaviour].push_back({g, dispid});
  for (auto& [behaviour, at] : bindings) {
    const EventRow* first = FindEvent(static_cast<Generation>(at[0].first), at[0].second);
    ASSERT_NE(first, nullptr) << behaviour;
    for (auto [g, dispid] : at) {
      const EventRow* row = FindEvent(static_cast<Generation>(g), dispid);
      ASSERT_NE(row, nullptr) << Describe(g, dispid);
      EXPECT_EQ(row->handler, first->handler) << behaviour << " differs at " << Describe(g, dispid);
    }
  }
  // Two behaviours of the layouts above 372 never share a handler (below,
  // events that are accepted and ignored share one).
  std::map<EventHandler, std::string> served;
  for (auto& [behaviour, at] : bindings) {
    if (at[0].second < kFirstLayoutDispid) continue;
    const EventHandler handler = FindEvent(static_cast<Generation>(at[0].first), at[0].second)->handler;
    if (handler == NotServedYet) continue;
    const auto [it, fresh] = served.emplace(handler, behaviour);
    EXPECT_TRUE(fresh) << behaviour << " and " << it->second << " share a handler";
  }
  // Below 373 the four generations bind the same rows; 224 and 225 no one.
  for (std::int32_t dispid = 1; dispid < kFirstLayoutDispid; ++dispid)
    for (int g = 2; g <= 4; ++g)
      EXPECT_EQ(FindEvent(static_cast<Generation>(g), dispid), FindEvent(Generation::kV120, dispid)) << Describe(g, dispid);
  for (std::int32_t dispid : {224, 225})
    for (int g = 1; g <= 4; ++g) EXPECT_EQ(FindEvent(static_cast<Generation>(g), dispid), nullptr) << Describe(g, dispid);
}

// The plug-in header's names of the served events name their rows.
TEST_F(GenerationLayouts, ThePluginHeaderNamesTheServedEventsOfEachGeneration) {
  struct Name {
    Generation generation;
    std::int32_t dispid;
    const char* name;
  };
#define ORV_NAME(g, constant) Name{Generation::g, constant, #constant}
  for (const Name& n : {ORV_NAME(kV120, ORV_OPTCMD_EVENT_BUFFER_SELECTED_RECORDS),
                        ORV_NAME(kV300, ORV_OPTCMD_EVENT_LIST_DRAWINGS),
                        ORV_NAME(kV200, ORV_OPTCMD_EVENT_LIST_DRAWING_VIEWS),
                        ORV_NAME(kV120, ORV_OPTCMD_EVENT_COUNT_DRAWINGS),
                        ORV_NAME(kV120, ORV_OPTCMD_EVENT_COUNT_DRAWING_VIEWS),
                        ORV_NAME(kV120, ORV_OPTCMD_EVENT_COPY_PRIMITIVE_TO_BUFFER),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_BUFFER_SELECTED_RECORDS_GEN2),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_LIST_DRAWINGS_GEN2),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_LIST_DRAWING_VIEWS_GEN2),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_COUNT_DRAWINGS_GEN2),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_COUNT_DRAWING_VIEWS_GEN2),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_COPY_PRIMITIVE_TO_BUFFER_GEN2),
                        ORV_NAME(kV200, ORV_OPTCMD_EVENT_MOVE_RECORDS),
                        ORV_NAME(kV300, ORV_OPTCMD_EVENT_SCALE_RECORDS),
                        ORV_NAME(kV200, ORV_OPTCMD_EVENT_SCALE_BUFFER_RECORDS),
                        ORV_NAME(kV200, ORV_OPTCMD_EVENT_DOT_2D),
                        ORV_NAME(kV300, ORV_OPTCMD_EVENT_CROSS_2D),
                        ORV_NAME(kV200, ORV_OPTCMD_EVENT_LENGTH_2D),
                        ORV_NAME(kV200, ORV_OPTCMD_EVENT_WRITE_PROFILE_DOUBLE),
                        ORV_NAME(kV200, ORV_OPTCMD_EVENT_READ_PROFILE_DOUBLE),
                        ORV_NAME(kV200, ORV_OPTCMD_EVENT_PRIMITIVE_ABSENT),
                        ORV_NAME(kV200, ORV_OPTCMD_EVENT_PRIMITIVE_SELECTED),
                        ORV_NAME(kV200, ORV_OPTCMD_EVENT_BUFFER_RECORD_COUNT),
                        ORV_NAME(kV300, ORV_OPTCMD_EVENT_POINT_SEARCH),
                        ORV_NAME(kV200, ORV_OPTCMD_EVENT_FIRST_SELECTED),
                        ORV_NAME(kV200, ORV_OPTCMD_EVENT_PRIMITIVE_EXCHANGE),
                        ORV_NAME(kV300, ORV_OPTCMD_EVENT_PRIMITIVE_EXCHANGE_GEN4),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_MOVE_RECORDS_GEN2),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_SCALE_RECORDS_GEN2),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_SCALE_BUFFER_RECORDS_GEN2),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_DOT_2D_GEN2),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_CROSS_2D_GEN2),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_LENGTH_2D_GEN2),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_WRITE_PROFILE_DOUBLE_GEN2),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_READ_PROFILE_DOUBLE_GEN2),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_PRIMITIVE_ABSENT_GEN2),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_PRIMITIVE_SELECTED_GEN2),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_BUFFER_RECORD_COUNT_GEN2),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_POINT_SEARCH_IN_RECORDS),
                        ORV_NAME(kV130, ORV_OPTCMD_EVENT_FIRST_SELECTED_GEN2)}) {
    const EventRow* row = FindEvent(n.generation, n.dispid);
    ASSERT_NE(row, nullptr) << n.name;
    EXPECT_STREQ(row->sdk_name, n.name);
  }
#undef ORV_NAME
}

// Each generation's own sample plug-in fires every listed event with its
// list (never answered as unknown or as a wrong list) and every other
// dispid of the layouts (always unknown).
TEST_F(GenerationLayouts, EachGenerationsSampleReachesExactlyItsListedEvents) {
  const char* samples[] = {OPTCMD_SAMPLE_120, OPTCMD_SAMPLE_130, OPTCMD_SAMPLE_200, OPTCMD_SAMPLE_300};
  for (int g = 1; g <= 4; ++g) {
    testing::OptionCommandHarness run;
    ASSERT_TRUE(run.Register(0, samples[g - 1]));
    ASSERT_TRUE(run.Run(0));
    ASSERT_EQ(static_cast<int>(run.command().session().generation()), g);
    const auto& listed = layouts[g];
    // The run's own end comes last.
    for (std::int32_t dispid = kFirstDispid + 1; dispid <= kLastDispid + 2; ++dispid) {
      if (dispid == kLastDispid + 2) dispid = ORV_OPTCMD_EVENT_END_RUN;
      const auto entry = listed.find(dispid);
      Args a;
      if (entry != listed.end()) {
        for (std::int32_t type : entry->second.types) {
          if (type == ORV_OPTCMD_I2) a.I2(0);
          if (type == ORV_OPTCMD_I4) a.I4(0);
          if (type == ORV_OPTCMD_R8) a.R8(0.0);
          if (type == ORV_OPTCMD_STR) a.Str("");
        }
      }
      const std::int32_t status = a.Fire(run, dispid);
      if (entry == listed.end()) {
        EXPECT_EQ(status, ORV_OPTCMD_UNKNOWN_EVENT) << Describe(g, dispid);
      } else {
        EXPECT_NE(status, ORV_OPTCMD_UNKNOWN_EVENT) << Describe(g, dispid);
        EXPECT_NE(status, ORV_OPTCMD_WRONG_ARGUMENTS) << Describe(g, dispid) << " " << entry->second.behaviour;
        if (!entry->second.types.empty()) {
          Args short_list;
          EXPECT_EQ(short_list.Fire(run, dispid), ORV_OPTCMD_WRONG_ARGUMENTS) << Describe(g, dispid);
        }
      }
      if (dispid == ORV_OPTCMD_EVENT_END_RUN) break;
    }
    EXPECT_FALSE(run.command().session().running()) << "the run's own end ended it";
  }
}

// Generation 1's buffer events and generation 2's, which carries them at
// 377 and 440: the same answers from the same records.
TEST(GenerationBufferEvents, SelectedRecordsAndThePrimitiveCopyAnswerAlikeInGenerationsOneAndTwo) {
  struct Case {
    const char* sample;
    std::int32_t selected_records, copy;
  };
  for (const Case& c : {Case{OPTCMD_SAMPLE_120, 373, 380}, Case{OPTCMD_SAMPLE_130, 377, 440},
                        Case{OPTCMD_SAMPLE_300, 373, 380}}) {
    SCOPED_TRACE(c.sample);
    testing::OptionCommandHarness run;
    ASSERT_TRUE(run.Register(0, c.sample));
    ASSERT_TRUE(run.Run(0));
    document::COrvaneDoc& doc = run.h().doc();
    geometry::PrimitiveRecord line, circle[2];
    MakeLineRecord(&doc, 0, 0, 10, 5, 0, 0, &line);
    MakeCircleRecord(&doc, 20, 0, 2, 0, 0, circle);
    const int line_at = doc.AddPrimitive(1, &line);
    const int circle_at = doc.AddPrimitive(2, circle);
    ASSERT_GE(circle_at, 0);

    Args none_selected;
    none_selected.I4(-7);
    ASSERT_EQ(none_selected.Fire(run, c.selected_records), ORV_OPTCMD_DONE);
    EXPECT_EQ(none_selected.i4(0), 0) << "an empty buffer";

    // The circle's two records go behind the buffer; the answer is the
    // buffer's new count, not the index of the copy.
    RecordStore& buffer = run.command().CommandRecordBuffer;
    ASSERT_TRUE(buffer.Append(&line, 1));
    Args copy;
    copy.I4(circle_at).I4(0);
    ASSERT_EQ(copy.Fire(run, c.copy), ORV_OPTCMD_DONE);
    EXPECT_EQ(copy.i4(1), 3);
    ASSERT_EQ(buffer.count(), 3);
    EXPECT_EQ(buffer.data()[1].type(), geometry::OBJ_CIRCLE);
    EXPECT_EQ(buffer.data()[3].type(), geometry::EMARK);

    // Selected live primitives count by their records; a deleted one not.
    buffer.data()[1].set_flag(buffer.data()[1].flag() | geometry::kFlagSelected);
    Args selected;
    selected.I4(0);
    ASSERT_EQ(selected.Fire(run, c.selected_records), ORV_OPTCMD_DONE);
    EXPECT_EQ(selected.i4(0), 2);

    // Indices that name no primitive copy nothing and answer -1.
    for (std::int32_t bad : {-1, circle_at + 1, doc.used_count(), 1 << 30}) {
      Args refused;
      refused.I4(bad).I4(5);
      EXPECT_EQ(refused.Fire(run, c.copy), ORV_OPTCMD_REFUSED) << bad;
      EXPECT_EQ(refused.i4(1), -1) << bad;
    }
    EXPECT_EQ(buffer.count(), 3);
    EXPECT_GE(line_at, 0);
  }
}

}  // namespace
}  // namespace command::optcmd
