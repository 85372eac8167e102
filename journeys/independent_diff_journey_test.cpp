// The independent reader's diff as the journeys read it: what an edit
// changed between two saved drawings, field by field, with a figure the
// program rewrote at another record paired with what it became.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"
#include "platform/cp932.h"

namespace {

// The figures of both drawings: a line, an arc and a text, each as the
// row gives it; `arc_last` writes the arc after the text, as a command that
// rewrites a figure at the end of the drawing leaves it.
struct Figures {
  int line_layer = 5;
  double arc_x = 2000.5;
  double text_height = 3.5;
  bool arc_last = false;
  bool extra_line = false;
};

std::function<void(document::COrvaneDoc&)> Fill(const Figures& f) {
  return [f](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddLine(0, 0, 1234.5, 0, 0, 0), {f.line_layer, 3, 3, 2, 2});
    auto arc = [&] { journeys::GiveAttributes(doc, doc.AddArc(f.arc_x, 500, 750.25, 30, 150, 0, 0), {7, 4, 2, 3, 1}); };
    if (!f.arc_last) arc();
    const int text = doc.AddText(platform::Utf8ToCp932("A 階段"), 100, 200, 0);
    geometry::Set(doc.records() + text, geometry::fields::text::takasa, f.text_height);
    journeys::GiveAttributes(doc, text, {6, 5, 3, 1, 1});
    if (f.arc_last) arc();
    if (f.extra_line) doc.AddLine(0, 900, 100, 900, 0, 0);
  };
}

struct DiffRow {
  const char* name;
  Figures after;
  // The figure kind and fields that differ; empty for none.
  std::string figure, fields;
  // Whether the changed figure lies at another record afterwards.
  bool rewritten = false;
  size_t only_after = 0;
};

TEST(IndependentDiffJourney, ListsWhatChangedFieldByFieldAndPairsARewrittenFigure) {
  const std::vector<DiffRow> rows = {
      {"nothing", {}, "", ""},
      {"a layer", {.line_layer = 8}, "OBJ_LINE", "layer"},
      {"a text height", {.text_height = 2.5}, "OBJ_TEXT", "takasa"},
      {"the arc rewritten at the end", {.arc_x = 2100.75, .arc_last = true}, "OBJ_ARC", "x", true},
      {"a line added", {.extra_line = true}, "", "", false, 1},
  };
  for (const DiffRow& row : rows) {
    SCOPED_TRACE(row.name);
    journeys::Journey journey;
    const auto before = journey.WriteDrawing("BEFORE.MPX", Fill({}));
    const auto after = journey.WriteDrawing("AFTER.MPX", Fill(row.after));
    const journeys::DrawingDiff diff = journeys::IndependentDiff(before, after);
    ASSERT_TRUE(diff.read) << diff.error;
    const std::vector<journeys::FigureChange> changes = diff.FigureChanges();
    EXPECT_TRUE(diff.OnlyBefore().empty()) << diff.Describe();
    EXPECT_EQ(diff.OnlyAfter().size(), row.only_after) << diff.Describe();
    if (row.figure.empty()) {
      EXPECT_TRUE(changes.empty()) << diff.Describe();
      EXPECT_EQ(diff.same(), row.only_after == 0) << diff.Describe();
      continue;
    }
    ASSERT_EQ(changes.size(), 1u) << diff.Describe();
    EXPECT_EQ(changes[0].figure, row.figure);
    EXPECT_EQ(changes[0].FieldNames(), row.fields) << diff.Describe();
    EXPECT_EQ(changes[0].before_record != changes[0].after_record, row.rewritten) << diff.Describe();
  }
}

TEST(IndependentDiffJourney, GivesTheDecodedValuesOfAChangedField) {
  journeys::Journey journey;
  const auto before = journey.WriteDrawing("BEFORE.MPX", Fill({}));
  const auto after = journey.WriteDrawing("AFTER.MPX", Fill({.arc_x = 2100.75, .arc_last = true}));
  const std::vector<journeys::FigureChange> changes = journeys::IndependentDiff(before, after).FigureChanges();
  ASSERT_EQ(changes.size(), 1u);
  const auto& [was, is] = changes[0].fields.at("x");
  ASSERT_TRUE(was.is_number && is.is_number);
  EXPECT_DOUBLE_EQ(was.number, 2000.5);
  EXPECT_DOUBLE_EQ(is.number, 2100.75);
}

TEST(IndependentDiffJourney, AFileThatDoesNotReadIsNoDifference) {
  journeys::Journey journey;
  const auto before = journey.WriteDrawing("BEFORE.MPX", Fill({}));
  const journeys::DrawingDiff diff = journeys::IndependentDiff(before, journey.folder() / "MISSING.MPX");
  EXPECT_FALSE(diff.read);
  EXPECT_FALSE(diff.same());
  EXPECT_NE(diff.error.find("MISSING.MPX"), std::string::npos) << diff.error;
}

}  // namespace
