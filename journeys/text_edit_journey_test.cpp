// Editing texts from the text menu through the real window: two texts
// merged into one by two clicks, and a text turned into the lines of its
// letters after its dialog. Each left as a user leaves it, saved and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::Esc;
using journeys::Right;
using journeys::Running;
using journeys::Typed;

// The strings of the drawing's texts.
std::vector<std::string> Strings(const document::COrvaneDoc& doc) {
  std::vector<std::string> strings;
  for (const geometry::PrimitiveRecord* r : journeys::LivePrimitives(doc, geometry::OBJ_TEXT)) {
    std::string s;
    int breaks = 0;
    doc.GetTextString(r, &s, &breaks);
    strings.push_back(s);
  }
  return strings;
}

const std::vector<journeys::StepRow> kTextRows = {
    // The second text joins the first; the right button at the second pick
    // drops the first, at the first pick it ends.
    {"TUNIFY",
     {Typed("TUNIFY"), At(5100, 5100), Right(), Running(), At(5100, 5100), At(5100, 10100), Esc()},
     {{geometry::OBJ_TEXT, -1}},
     [](const document::COrvaneDoc& doc) {
       const std::vector<std::string> strings = Strings(doc);
       EXPECT_NE(std::find(strings.begin(), strings.end(), "ABCD"), strings.end())
           << "no merged text ABCD among " << strings.size() << " texts";
     },
     [](const journeys::IndependentDrawing& added) {
       EXPECT_EQ(added.Strings(), std::vector<std::string>{"ABCD"}) << "the texts changed:\n" << added.Describe();
     }},
};

TEST(TextEditJourney, MergedAndTurnedIntoLinesAndSaved) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("TEXTS.MPX", [](document::COrvaneDoc& doc) {
    doc.AddText("AB", 5000, 5000, 0);
    doc.AddText("CD", 5000, 10000, 0);
    doc.AddText("ORVANE", 20000, 20000, 0);
  }));
  journeys::RunRows(journey, kTextRows);

  // T2LINE: OK, the text picked: it becomes the strokes of its letters (the
  // dialog's default deletes the text); the right button at the next
  // selection brings the dialog back, and its Cancel ends.
  const auto before = journey.ReadBack();
  ASSERT_NE(before, nullptr);
  journeys::RunSteps(journey, {Answer("OK"), Typed("T2LINE"), At(20100, 20100), Answer("キャンセル"), Right()});
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs";
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(journeys::LivePrimitives(*back, geometry::OBJ_TEXT).size() + 1,
            journeys::LivePrimitives(*before, geometry::OBJ_TEXT).size());
  EXPECT_GE(journeys::LivePrimitives(*back, geometry::OBJ_LINE).size(),
            journeys::LivePrimitives(*before, geometry::OBJ_LINE).size() + 6)
      << "the six letters are not drawn in lines";
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_EQ(saved.Strings(), std::vector<std::string>{"ABCD"}) << "ORVANE is not the text turned into lines";
}

}  // namespace
