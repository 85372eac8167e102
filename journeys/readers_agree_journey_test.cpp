// The comparison of the program's reading of a saved drawing with the
// independent reader's: a drawing of every kind it compares, saved and read
// back, agrees; the program's reading changed in one field of one figure
// (as a reader that drops or misreads that field leaves it) disagrees,
// naming the field.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/tests/dimension_fixture.h"
#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"
#include "geometry/record_walk.h"
#include "journeys/journey_harness.h"
#include "journeys/readers_agree.h"
#include "platform/cp932.h"

namespace {

namespace f = geometry::fields;
using geometry::PrimitiveRecord;

// Passed to WriteDrawing as the callback that fills the document. It returns void because
// ASSERT_GT leaves a function with a bare return. The values here and the rows of the test below
// depend on each other: a row that sets a field to what Fill already gave it changes nothing and
// finds no disagreement.
void Fill(document::COrvaneDoc& doc) {
  // None of the five attributes is 1 and the layer is not 4, so the rows that set the layer to 4
  // and the others to 1 each change the line.
  journeys::GiveAttributes(doc, doc.AddLine(0, 0, 1234.5, 0, 0, 0), {5, 3, 3, 2, 3});
  journeys::GiveAttributes(doc, doc.AddArc(2000.5, 500, 750.25, 30, 150, 0, 0), {7, 4, 2, 2, 3});
  journeys::GiveAttributes(doc, doc.AddCircle(4000, 500, 300.5, 0, 0), {7, 4, 2, 2, 3});
  journeys::GiveAttributes(doc, doc.AddText(platform::Utf8ToCp932("A 階段"), 100, 200, 3.5), {6, 5, 3, 2, 3});
  // Three corners make two segments. The second ends at x 1000.5, which the corner row moves to
  // 1000.0 and expects back as segments[1].x2.
  journeys::AddPolyline(doc, {{0, 3000}, {1000.5, 3000}, {1000.5, 4000}});
  document::DimensionValues v = document::StraightDimensionValues();
  v.x1 = 0, v.y1 = 6000, v.x2 = 1234.5, v.y2 = 6000;
  v.ex1 = 0, v.ey1 = 5000, v.ex2 = 1234.5, v.ey2 = 5000;
  // The value and the shown text are separate: the text is given as its own string, and the shown
  // value row alters that string, not this number.
  v.value = 1234.5;
  v.has_text = true;
  v.text = "1235";
  geometry::RecordBuffer run;
  // The dimension is built as a run of records in the buffer. The count returned is needed to add
  // the run whole, and zero or less means there is nothing to add.
  const int n = document::MakeDimension(doc, v, &run);
  ASSERT_GT(n, 0);
  journeys::GiveAttributes(doc, doc.AddPrimitive(n, run.data()), {9, 6, 4, 2, 3});
  document::LeaderValues leader;
  leader.leadid = 1;
  // Three points make two lines. The first ends at y 8500, which the leader's line row changes to
  // 8400 as segments[0].y2.
  leader.xs = {0, 500.5, 1500};
  leader.ys = {8000, 8500, 8500};
  leader.sa1 = 2, leader.sa2 = 3;
  leader.text_x = 1500, leader.text_y = 8600;
  leader.text = "NOTE";
  geometry::RecordBuffer lead;
  const int m = document::MakeLeader(doc, leader, &lead);
  ASSERT_GT(m, 0);
  journeys::GiveAttributes(doc, doc.AddPrimitive(m, lead.data()), {10, 7, 5, 2, 3});
  // The height changes only in the second segment, from 0 to 250.25. Its row sets 250.0, a
  // difference of 0.25 against a tolerance of a billionth.
  const double xs[] = {0, 1000.5, 1000.5}, ys[] = {9000, 9000, 10000}, zs[] = {0, 0, 250.25};
  journeys::GiveAttributes(doc, doc.Add3DPolyline(3, xs, ys, zs, 0), {11, 8, 6, 2, 3});
  doc.AddLight(0, 11000, 3000, 1000, 11000, 0, 1);
}

// The pointer leads into the document's own records, so a write through it is what ProgramFigures
// reads next. It is null when no live figure has the type; most rows use it unchecked and rely on
// Fill having added that kind.
PrimitiveRecord* First(document::COrvaneDoc& doc, int type) {
  const std::vector<const PrimitiveRecord*> found = journeys::LivePrimitives(doc, type);
  return found.empty() ? nullptr : const_cast<PrimitiveRecord*>(found[0]);
}

// The value text a dimension shows: the text among its members.
PrimitiveRecord* DimensionText(document::COrvaneDoc& doc) {
  PrimitiveRecord* dim = First(doc, geometry::OBJ_DIM);
  if (!dim) return nullptr;
  // The walk takes an index, so the pointer is turned back into its place in the record array.
  const int head = static_cast<int>(dim - doc.records());
  for (geometry::PrimitiveSpan member : geometry::WalkMembers(doc.records(), head, doc.used_count())) {
    PrimitiveRecord* m = doc.records() + member.index;
    // The shown value may be held as either kind of text; the first one met is returned.
    if (m->type() == geometry::OBJ_TEXT || m->type() == geometry::OBJ_NUMTEXT) return m;
  }
  return nullptr;
}

// The first byte of a text's string, as a reader that misdecodes it gives.
void ChangeFirstCharacter(PrimitiveRecord* text) {
  // The string lies in a record after the text's head, so the pointer must lead into a whole run
  // of records, not to a copy of the head alone.
  PrimitiveRecord& string = text[f::text::kFirstStringRecord];
  // The strings in Fill begin with a one-byte character, so adding 1 gives another such character
  // and leaves the rest readable: "1235" becomes "2235" and "NOTE" becomes "OOTE".
  string.bytes[f::text::kStringOffset] = static_cast<std::uint8_t>(string.bytes[f::text::kStringOffset] + 1);
}

struct MisreadRow {
  const char* name;
  std::function<void(document::COrvaneDoc&)> misread;
  // What the disagreement names.
  const char* field;
};

TEST(ReadersAgreeJourney, AgreeOnASavedDrawingAndNameEachFieldReadOtherwise) {
  using Doc = document::COrvaneDoc;
  auto text = [](Doc& doc) { return First(doc, geometry::OBJ_TEXT); };
  const std::vector<MisreadRow> rows = {
      {"a line's layer", [](Doc& doc) { First(doc, geometry::OBJ_LINE)->set_attr(4); }, "layer:"},
      {"a line's colour", [](Doc& doc) { First(doc, geometry::OBJ_LINE)->set_color(1); }, "color:"},
      {"a line's group", [](Doc& doc) { First(doc, geometry::OBJ_LINE)->set_group(1); }, "group:"},
      {"a line's line type", [](Doc& doc) { First(doc, geometry::OBJ_LINE)->set_ltype(1); }, "ltype:"},
      {"a line's width", [](Doc& doc) { First(doc, geometry::OBJ_LINE)->set_width(1); }, "width:"},
      {"a line's end", [](Doc& doc) { geometry::Set(First(doc, geometry::OBJ_LINE), f::line::x2, 1234.0); }, "x2:"},
      {"an arc's start angle", [](Doc& doc) { geometry::Set(First(doc, geometry::OBJ_ARC), f::circle::sdeg, 31.0); },
       "sdeg:"},
      {"a circle's radius", [](Doc& doc) { geometry::Set(First(doc, geometry::OBJ_CIRCLE), f::circle::r, 300.0); },
       "r:"},
      {"a text's string", [text](Doc& doc) { ChangeFirstCharacter(text(doc)); }, "text:"},
      {"a text's height", [text](Doc& doc) { geometry::Set(text(doc), f::text::takasa, 2.5); }, "takasa:"},
      {"a text's width", [text](Doc& doc) { geometry::Set(text(doc), f::text::haba, 9.0); }, "haba:"},
      {"a text's angle", [text](Doc& doc) { geometry::Set(text(doc), f::text::kaiten, 90.0); }, "kaiten:"},
      {"a text's place", [text](Doc& doc) { geometry::Set(text(doc), f::text::y, 201.0); }, "y:"},
      {"a text's alignment", [text](Doc& doc) { geometry::Set(text(doc), f::text::genten, 5); }, "genten:"},
      {"a polyline's corner",
       [](Doc& doc) { geometry::Set(First(doc, geometry::OBJ_POLYLINE) + 2, f::line::x2, 1000.0); },
       "segments[1].x2:"},
      {"a dimension's point",
       [](Doc& doc) {
         PrimitiveRecord* dim = First(doc, geometry::OBJ_DIM);
         // Record 0 is the head, and nrec counts it too, so the members are 1 to nrec - 1.
         for (int k = 1; k < dim->nrec(); ++k)
           if (dim[k].type() == geometry::OBJ2_DIML) dim[k].Set<double>(document::dim::kX2, 1234.0);
       },
       "diml.xdim2:"},
      {"a dimension's shown value", [](Doc& doc) { ChangeFirstCharacter(DimensionText(doc)); }, "label.text:"},
      {"a leader's line",
       [](Doc& doc) {
         PrimitiveRecord* leader = First(doc, geometry::OBJ_LEADER);
         for (int k = 1; k < leader->nrec(); ++k)
           if (leader[k].type() == geometry::OBJ2_LEADL) {
             leader[k].Set<double>(document::lead::kY2, 8400.0);
             // Stops at the first line, as the row expects segments[0]; going on would change the
             // second line as well.
             break;
           }
       },
       "segments[0].y2:"},
      {"a leader's text",
       [](Doc& doc) {
         PrimitiveRecord* leader = First(doc, geometry::OBJ_LEADER);
         for (int k = 1; k < leader->nrec(); ++k)
           if (leader[k].type() == geometry::OBJ_TEXT) {
             ChangeFirstCharacter(leader + k);
             break;
           }
       },
       "label.text:"},
      {"a 3D polyline's height",
       [](Doc& doc) { geometry::Set(First(doc, geometry::OBJ_3DPOLY) + 2, f::line3d::z2, 250.0); },
       "segments[1].z2:"},
      {"a light's place", [](Doc& doc) { geometry::Set(First(doc, geometry::OBJ_LIGHT), f::light::z0, 2999.0); },
       "z0:"},
      {"a figure the program does not hold", [](Doc& doc) { First(doc, geometry::OBJ_CIRCLE)->set_type(0); },
       "OBJ_CIRCLE"},
  };
  journeys::Journey journey;
  const std::filesystem::path file = journey.WriteDrawing("KINDS.MPX", Fill);
  std::string error;
  // Decoded once and used for every row, since the rows change only documents in memory and never
  // the file.
  const journeys::DecodedDrawing saved = journeys::IndependentFigures(file, &error);
  ASSERT_TRUE(error.empty()) << error;
  {
    // The unchanged reading must agree first: a disagreement already there could name a row's
    // field without the row's change.
    SCOPED_TRACE("as saved");
    const auto doc = journey.ReadBack(file);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(journeys::ReaderDisagreements(journeys::ProgramFigures(*doc), saved).empty());
  }
  for (const MisreadRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Read afresh for each row, so that one row's change does not carry over into the next.
    auto doc = journey.ReadBack(file);
    ASSERT_NE(doc, nullptr);
    row.misread(*doc);
    const std::vector<std::string> disagreements =
        journeys::ReaderDisagreements(journeys::ProgramFigures(*doc), saved);
    std::string all;
    for (const std::string& d : disagreements) all += d + "\n";
    // The field need only be among the disagreements, so a change that shows in further fields
    // still passes.
    EXPECT_NE(all.find(row.field), std::string::npos) << all;
  }
}

TEST(ReadersAgreeJourney, AFileTheIndependentReaderRefusesIsAnError) {
  journeys::Journey journey;
  const std::filesystem::path file = journey.folder() / "BROKEN.MPX";
  { std::FILE* out = std::fopen(file.c_str(), "wb"); std::fputs("not a drawing", out); std::fclose(out); }
  std::string error;
  EXPECT_TRUE(journeys::IndependentFigures(file, &error).empty());
  // An empty result alone could also be a drawing without figures; the error naming the file tells
  // the refusal apart.
  EXPECT_NE(error.find("BROKEN.MPX"), std::string::npos) << error;
}

}  // namespace
