/*
 * Checks reading, replacing, finding and restyling the texts of a drawing. A replacement adds a
 * new primitive and deletes the old one, so callers must go on with the returned index, and one
 * undo or redo swaps the two. Once a dimension or leader is expanded its text exists twice, in the
 * owner and in the package behind it, and both have to change together. The fixture installs its
 * own text styles for the length of a test, builds such primitives and lists the strings that are
 * live.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "document/tests/dimension_fixture.h"
#include "document/text_edit.h"
#include "geometry/packages.h"
#include "geometry/record_walk.h"
#include "text/style_record.h"
#include "text/text_services.h"
#include "text/text_string.h"

namespace document {
namespace {

using namespace geometry;
namespace sf = text::style_field;
namespace tf = fields::text;

class TextEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc.InitDrawingData(1000), 1);
    text::SetStyleDouble(&styles.CurrentSetting().style, sf::kHeight, 10.0);
  }

  int AddText(std::string_view s, double x = 0) { return doc.AddText(s, x, 0, 0); }
  std::string Raw(int index) {
    std::string s;
    // The second argument is the number of records left from index on, which bounds the read for a
    // text near the end of the array.
    text::GetTextStringRaw(doc.RecordAt(index), doc.used_count() - index, &s);
    return s;
  }
  // The raw strings of the texts inside live primitives, in record order.
  std::vector<std::string> LiveTexts() {
    std::vector<std::string> out;
    for (int i = 0; i < doc.used_count();) {
      const PrimitiveRecord& top = *doc.RecordAt(i);
      const int n = RecordStep(top);
      // Liveness is read from the top-level header and holds for its members. A text is passed by
      // its own nrec(), because the records after its first one belong to the text and must not be
      // read as members with a type.
      for (int j = i; IsLive(top) && j < i + n;) {
        const PrimitiveRecord& r = *doc.RecordAt(j);
        if (r.type() == OBJ_TEXT || r.type() == OBJ_NUMTEXT) {
          out.push_back(Raw(j));
          j += r.nrec();
        } else {
          ++j;
        }
      }
      i += n;
    }
    return out;
  }
  int AddDimension(std::string_view s) {
    DimensionValues v = StraightDimensionValues();
    v.has_text = true;
    v.text = std::string(s);
    RecordBuffer run;
    // The maker returns the number of records in the run, and adding them together makes one
    // primitive. Its text occurs once until ExpandDimension adds a package.
    const int n = MakeDimension(doc, v, &run);
    return doc.AddPrimitive(n, run.data());
  }
  int AddLeader(std::string_view s) {
    LeaderValues v;
    v.xs = {0, 10};
    v.ys = {0, 10};
    v.arrowstyle1 = 4;
    v.sa1 = 2;
    v.sa2 = 3;
    v.text = std::string(s);
    v.text_x = 30;
    v.text_y = 10;
    RecordBuffer run;
    const int n = MakeLeader(doc, v, &run);
    return doc.AddPrimitive(n, run.data());
  }
  // The first text inside the package at p.
  int TextIn(int p) {
    // The search starts behind the header and gives an index into the whole array, or -1 when
    // there is no text. It works on owners as well as on packages.
    for (int i = p + 1; i < p + doc.RecordAt(p)->nrec(); ++i)
      if (doc.RecordAt(i)->type() == OBJ_TEXT || doc.RecordAt(i)->type() == OBJ_NUMTEXT) return i;
    return -1;
  }

  COrvaneDoc doc;
  BasicTextStyles styles;
  ScopedTextStyles scoped{&styles};
};

TEST_F(TextEditTest, AttributesComeAtTheUnitFactor) {
  doc.text_values().annotation_factor = 0.5;
  const int t = AddText("abc");
  ASSERT_GE(t, 0);
  // Stored sizes include the annotation factor and the reader takes it out again: 500 / 0.5 =
  // 1000. The angle comes back unscaled.
  Set(doc.RecordAt(t), tf::takasa, 500.0);
  Set(doc.RecordAt(t), tf::kaiten, 30.0);
  Set(doc.RecordAt(t), tf::genten, static_cast<std::uint16_t>(5));
  TextStyle style;
  std::string s;
  // The -1 values show that the outputs are really written: a plain text reports 0 for its box and
  // for its number.
  double box[2] = {-1, -1}, rotation = 0, value = -1;
  std::uint16_t alignment = 0;
  std::int8_t index = 0;
  EXPECT_EQ(GetTextAttributes(doc, t, &style, &s, box, &rotation, &alignment, &index, &value), 1);
  EXPECT_DOUBLE_EQ(text::StyleDouble(style, sf::kHeight), 1000.0);
  EXPECT_EQ(s, "abc");
  EXPECT_EQ(box[0], 0.0);
  EXPECT_EQ(rotation, 30.0);
  EXPECT_EQ(alignment, 5);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(value, 0.0);
  const int line = doc.AddPrimitive(1, doc.RecordAt(t));  // any record that is no text
  doc.RecordAt(line)->set_type(OBJ_LINE);
  EXPECT_EQ(GetTextAttributes(doc, line, &style, &s, box, &rotation, &alignment, &index, &value),
            0);
  EXPECT_EQ(GetTextAttributes(doc, -3, &style, &s, nullptr, &rotation, &alignment, &index, &value),
            0);
}

TEST_F(TextEditTest, APlainTextIsReplacedInOneUndoStep) {
  const int t = AddText("old");
  Set(doc.RecordAt(t), tf::h, 7.0);
  doc.RecordAt(t)->set_color(9);
  doc.RecordAt(t)->set_linkno(33);
  // A short text takes 4 records and 60 characters take 5, so the new string would not fit in the
  // old place. The replacement gets an index above t and takes over colour, link number and h.
  const int n = ReplaceTextOfPrimitive(doc, t, std::string(60, 'n'));
  ASSERT_GT(n, t);
  EXPECT_EQ(Raw(n), std::string(60, 'n'));
  EXPECT_EQ(doc.RecordAt(n)->nrec(), 5);
  EXPECT_EQ(doc.RecordAt(n)->color(), 9);
  EXPECT_EQ(doc.RecordAt(n)->linkno(), 33);
  EXPECT_EQ(Get(doc.RecordAt(n), tf::h), 7.0);
  EXPECT_EQ(LiveTexts(), std::vector<std::string>{std::string(60, 'n')});
  EXPECT_TRUE(doc.IsModified());
  // One undo has to reverse both halves, the deletion of the old text and the creation of the new
  // one.
  doc.OnEditUndo();
  EXPECT_EQ(LiveTexts(), std::vector<std::string>{"old"});
  doc.OnEditRedo();
  EXPECT_EQ(LiveTexts(), std::vector<std::string>{std::string(60, 'n')});
  // An index beyond the used records is refused with -1.
  EXPECT_EQ(ReplaceTextOfPrimitive(doc, doc.used_count() + 5, "x"), -1);
}

TEST_F(TextEditTest, ADimensionsTextsChangeTogetherAndUndoTogether) {
  const int d = AddDimension("1,000");
  const int p = doc.ExpandDimension(d);
  ASSERT_GE(p, 0);
  const int t = TextIn(p);
  ASSERT_GE(t, 0);
  ASSERT_EQ(LiveTexts(), (std::vector<std::string>{"1,000", "1,000"}));
  // The index given is that of the text inside the package, yet the whole dimension is replaced:
  // the result is the index of the new OBJ_DIM, with its package right behind it.
  const int first = ReplaceTextOfPrimitive(doc, t, "W900");
  ASSERT_GE(first, 0);
  EXPECT_EQ(doc.RecordAt(first)->type(), OBJ_DIM);
  EXPECT_EQ(LiveTexts(), (std::vector<std::string>{"W900", "W900"}));
  // The new owner and package still belong together.
  const int package = first + doc.RecordAt(first)->nrec();
  EXPECT_EQ(doc.RecordAt(package)->type(), OBJ_PACKAGE);
  // Owner and package are tied by a shared 16-bit number, at byte 24 of the owner and byte 20 of
  // the package. Replacing both must leave the two equal.
  EXPECT_EQ(doc.RecordAt(package)->Get<std::uint16_t>(20),
            doc.RecordAt(first)->Get<std::uint16_t>(24));
  doc.OnEditUndo();
  EXPECT_EQ(LiveTexts(), (std::vector<std::string>{"1,000", "1,000"}));
  doc.OnEditRedo();
  EXPECT_EQ(LiveTexts(), (std::vector<std::string>{"W900", "W900"}));
}

TEST_F(TextEditTest, ALeadersTextAndTheOwnerCopy) {
  const int l = AddLeader("NOTE");
  const int p = doc.ExpandLeader(l);
  ASSERT_GE(p, 0);
  const int copy = ReplaceLeaderText(doc, l, "LONGER NOTE TEXT");
  ASSERT_GE(copy, 0);
  EXPECT_EQ(doc.RecordAt(copy)->type(), OBJ_LEADER);
  EXPECT_EQ(Raw(TextIn(copy)), "LONGER NOTE TEXT");
  const int package = copy + doc.RecordAt(copy)->nrec();
  ASSERT_EQ(doc.RecordAt(package)->type(), OBJ_PACKAGE);
  EXPECT_EQ(Raw(TextIn(package)), "LONGER NOTE TEXT");
  EXPECT_EQ(doc.RecordAt(package)->Get<std::uint16_t>(20),
            doc.RecordAt(copy)->Get<std::uint16_t>(24));
  // p is the package and l a leader; each function takes just its own kind of owner and gives -1
  // for others.
  EXPECT_EQ(ReplaceLeaderText(doc, p, "x"), -1);  // not a leader
  EXPECT_EQ(ReplaceDimensionText(doc, l, "x"), -1);
}

TEST_F(TextEditTest, TextsInBlockPackagesCannotBeChanged) {
  const int t = AddText("in block");
  doc.SetPrimitiveFlags(t, kFlagSelected, 1);
  ASSERT_EQ(doc.DefineBlock(t, "B", 0, 0, 0, 0), 1);
  const int ref = doc.AddBlockReference("B", 0, 0, 0, 1, 1, 0);
  ASSERT_GE(ref, 0);
  const int p = doc.ExpandBlockReference(ref);
  ASSERT_GE(p, 0);
  const int inside = TextIn(p);
  ASSERT_GE(inside, 0);
  // The used count is compared as well as the result, because a refusal must not leave half a
  // replacement at the end of the array.
  const int used = doc.used_count();
  EXPECT_EQ(ReplaceTextOfPrimitive(doc, inside, "changed"), -1);
  EXPECT_EQ(doc.used_count(), used);
}

TEST_F(TextEditTest, FindingSelectedTexts) {
  const int plain = AddText("plain");
  const int hidden = AddText("hidden");
  const int empty = AddText("");
  const int l = AddLeader("NOTE");
  const int p = doc.ExpandLeader(l);
  ASSERT_GE(p, 0);
  doc.SetPrimitiveFlags(plain, kFlagSelected, 1);
  doc.SetPrimitiveFlags(hidden, kFlagSelected, 1);
  doc.SetPrimitiveFlags(empty, kFlagSelected, 1);
  doc.SetPrimitiveFlags(p, kFlagSelected, 1);
  // Each of these is left out for its own reason: hidden lies on layer 5, which is hidden, empty
  // has no characters, and the leader itself is not selected although its package is.
  doc.RecordAt(hidden)->set_attr(static_cast<std::uint16_t>(5));
  doc.layer_table()[5].bytes[layer_entry::kFlags] |= layer_entry::kHidden;

  std::string s;
  std::vector<std::string> found;
  // Each round goes on behind the text just found, which may be in the middle of a package;
  // starting at i again would find the same text forever. An end of -1 sets no bound.
  for (int i = FindNextSelectedText(doc, &s, 0, -1, false, true); i >= 0;
       i = FindNextSelectedText(doc, &s, i + doc.RecordAt(i)->nrec(), -1, false, true))
    found.push_back(s);
  EXPECT_EQ(found, (std::vector<std::string>{"plain", "NOTE"}));
  // Without packages the unselected text in the leader's package is not found.
  found.clear();
  for (int i = FindNextSelectedText(doc, &s, 0, -1, false, false); i >= 0;
       i = FindNextSelectedText(doc, &s, i + doc.RecordAt(i)->nrec(), -1, false, false))
    found.push_back(s);
  EXPECT_EQ(found, (std::vector<std::string>{"plain"}));
  // The end bounds the search; the displayed finder gives the shown string.
  EXPECT_EQ(FindNextSelectedText(doc, &s, plain + 1, hidden + 1, true, true), -1);
  EXPECT_EQ(FindNextSelectedDisplayText(doc, &s, -1, -1, true, true), plain);
  EXPECT_EQ(s, "plain");
}

TEST_F(TextEditTest, StylesOfCopiedTextsAreRemapped) {
  // Style numbers are remapped just when the system styles are off, so the switch is set here and
  // turned back for the last check.
  styles.use_system_styles = false;
  COrvaneDoc source;
  ASSERT_EQ(source.InitDrawingData(100), 1);
  TextStyle a{}, b{};
  a.set_name("A");
  b.set_name("B");
  text::SetStyleDouble(&a, sf::kHeight, 3.0);
  text::SetStyleDouble(&b, sf::kHeight, 4.0);
  ASSERT_EQ(source.AddTextStyle(a), 1);
  ASSERT_EQ(source.AddTextStyle(b), 2);
  // The destination knows B with other sizes and has no A.
  TextStyle other_b = b;
  text::SetStyleDouble(&other_b, sf::kHeight, 9.0);
  ASSERT_EQ(doc.AddTextStyle(other_b), 1);
  const int t1 = AddText("one");
  const int t2 = AddText("two");
  const int t3 = AddText("three");
  // Byte 14 of a text's second record is its style number. At this point it still means a slot of
  // the source, where A is 1 and B is 2.
  doc.RecordAt(t1 + 1)->bytes[14] = 1;   // A
  doc.RecordAt(t2 + 1)->bytes[14] = 2;   // B
  doc.RecordAt(t3 + 1)->bytes[14] = 20;  // no such slot in the source
  EXPECT_EQ(RemapTextStyles(source, doc, 0), 1);
  EXPECT_EQ(doc.RecordAt(t1 + 1)->bytes[14], 2);  // A added after B
  // The destination's B has height 9 and the source's has 4, so the text is not tied to the style
  // of the same name. It gets 255, as does the text whose slot 20 does not exist.
  EXPECT_EQ(doc.RecordAt(t2 + 1)->bytes[14], 255);
  EXPECT_EQ(doc.RecordAt(t3 + 1)->bytes[14], 255);
  // With the application's styles nothing changes.
  styles.use_system_styles = true;
  doc.RecordAt(t1 + 1)->bytes[14] = 1;
  RemapTextStyles(source, doc, 0);
  EXPECT_EQ(doc.RecordAt(t1 + 1)->bytes[14], 1);
}

}  // namespace
}  // namespace document
