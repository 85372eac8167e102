/*
 * Exercises the data layer below the pages, without opening a dialog. LoadPageData gathers the
 * selection into PropertyPages; a test then changes values there together with their state, and
 * where needed an operator, and a store call writes them back to the records. Storing can lengthen
 * strings, shift later primitives and replace packages, so tests find their primitives again by
 * type afterwards. The cases also cover damaged records and an array that cannot grow.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/edit/property/dimension_records.h"
#include "commands/edit/property/page_data_io.h"
#include "commands/edit/property/tests/property_test_support.h"
#include "document/dimensions.h"
#include "document/tests/dimension_fixture.h"
#include "document/leaders.h"
#include "geometry/record_walk.h"
#include "text/text_string.h"

namespace commands::edit::property::testing {
namespace {

namespace f = geometry::fields;
namespace t = geometry::fields::text;
namespace dim = document::dim;
namespace lead = document::lead;
using D = DimensionPageData;
using DT = DimensionTextPageData;
using L = LeaderPageData;
using LT = LeaderTextPageData;

// The fixture's straight dimension as one of `kind`; kinds 3 and 6 measure
// about a centre at (50, -50).
document::DimensionValues DimensionOf(int kind) {
  document::DimensionValues v = document::StraightDimensionValues();
  v.dimid = static_cast<std::uint8_t>(kind);
  v.textpos = 51;
  // The centre is given for every kind, yet a kind that does not use it loads 0 for it, as the
  // first test checks for kinds 1 and 4.
  v.cx = 50, v.cy = -50;
  return v;
}

// Holds one document and one set of loaded page data, which a test edits between Load and Store.
// Helpers pass record indexes instead of pointers, as an index survives a reallocation of the
// array. Tests that loop over cases use a harness of their own for each pass, so that earlier
// selections do not count.
class DimensionRecordsTest : public ::testing::Test {
 protected:
  document::COrvaneDoc& doc() { return h.doc(); }
  // The pointer is good until the array is resized, so it is worked out anew at each use.
  PrimitiveRecord* At(int index) { return doc().records() + index; }

  // A dimension or leader with its package, selected.
  int AddDimension(const document::DimensionValues& v) {
    geometry::RecordBuffer run;
    const int n = document::MakeDimension(doc(), v, &run);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns int.
    EXPECT_GT(n, 0);
    const int index = doc().AddPrimitive(n, run.data());
    EXPECT_GE(doc().ExpandDimension(index), 0);
    h.Select(index);
    return index;
  }
  // The points zigzag between y = 0 and y = 10, one more point than there are segments. The index
  // returned is that of the head record, ahead of its lines, frame and text.
  int AddLeader(int kind, int segments, const std::string& text = "Note") {
    document::LeaderValues v;
    v.leadid = static_cast<std::uint8_t>(kind);
    for (int i = 0; i <= segments; ++i) {
      v.xs.push_back(i * 10.0);
      v.ys.push_back(i % 2 * 10.0);
    }
    v.frame_w = 20, v.frame_h = 8;
    v.sa1 = 2, v.sa2 = 3;
    v.text = text;
    geometry::RecordBuffer run;
    const int n = document::MakeLeader(doc(), v, &run);
    EXPECT_GT(n, 0);
    const int index = doc().AddPrimitive(n, run.data());
    EXPECT_GE(doc().ExpandLeader(index), 0);
    h.Select(index);
    return index;
  }
  void Load() { LoadPageData(doc(), 0, &p); }
  // Indexes taken before this call may no longer fit afterwards, since a grown string pushes later
  // records back and packages are replaced.
  void Store() { StorePageData(&doc(), p, {}); }

  // The live primitives of a type, and the text of an owner.
  std::vector<int> Live(int type) {
    // Walks whole primitives, so sub-records inside a dimension or leader are not reported by
    // themselves, and deleted primitives are passed over.
    std::vector<int> found;
    for (geometry::PrimitiveSpan s : geometry::WalkLivePrimitives(doc().records(), doc().used_count()))
      if (doc().records()[s.index].type() == type) found.push_back(s.index);
    return found;
  }
  int DimensionText(int index) {
    // Steps over the continuation records of each sub-record, so string data is not mistaken for a
    // record head. Gives -1 when the dimension has no text.
    for (int i = 1; i < At(index)->nrec(); i += geometry::RecordStep(*At(index + i)))
      if (At(index + i)->type() == geometry::OBJ_NUMTEXT || At(index + i)->type() == geometry::OBJ_TEXT)
        return index + i;
    return -1;
  }
  std::string StringOf(int text) {
    std::string s;
    // The limit reaches to the end of the used records, not just to the end of the owner.
    text::GetTextStringRaw(At(text), doc().used_count() - text, &s);
    return s;
  }
  // Packages of a kind (3 dimension, 4 leader) and whether each belongs to
  // a live owner of the same number.
  int PackagesOf(int kind) {
    int n = 0;
    for (int i : Live(geometry::OBJ_PACKAGE))
      if (Get(At(i), f::package::packageid) == kind) ++n;
    return n;
  }

  PropertyHarness h;
  PropertyPages p;
};

TEST_F(DimensionRecordsTest, LoadWalksTheSubRecordsOfEachKind) {
  const struct {
    int kind;
    bool centre, extension_lines;
  } cases[] = {{1, false, true}, {3, true, true}, {6, true, true}, {4, false, false}};
  // Straight kind 1 has extension lines but no centre, kinds 3 and 6 have both, and kind 4 has
  // neither.
  for (const auto& c : cases) {
    PropertyHarness fresh;
    geometry::RecordBuffer run;
    const int n = document::MakeDimension(fresh.doc(), DimensionOf(c.kind), &run);
    const int index = fresh.doc().AddPrimitive(n, run.data());
    // ExpandDimension is left out here: loading reads the dimension's own records and needs no
    // package.
    fresh.Select(index);
    PropertyPages pages;
    LoadPageData(fresh.doc(), 0, &pages);
    const D& b = pages.dimensions;
    EXPECT_EQ(b.count, 1);
    EXPECT_EQ(pages.dimension_texts.count, 1);
    EXPECT_EQ(b.kind, c.kind);
    EXPECT_EQ(b.at(D::kX2), 100) << c.kind;
    // A value the kind does not have loads as 0 instead of being marked as missing.
    EXPECT_EQ(b.at(D::kCentreX), c.centre ? 50 : 0) << c.kind;
    EXPECT_EQ(b.at(D::kOffset2), c.extension_lines ? 2 : 0) << c.kind;
    EXPECT_EQ(b.at(D::kArrow2Size2), 3) << c.kind;
    EXPECT_EQ(b.text_position, 51);
    EXPECT_EQ(b.arrow_style1, 4);
    // With one dimension there is nothing to differ from, so even fields its kind lacks read as
    // the same.
    for (int field = 0; field < D::kFields; ++field) EXPECT_EQ(b.state[field], kFieldSame) << field;
    EXPECT_EQ(pages.dimension_texts.value, 100);
    EXPECT_FALSE(pages.dimension_text_string.empty());
  }
}

TEST_F(DimensionRecordsTest, DifferingOffsetsAndKindsShowMixed) {
  // Two linear dimensions differing in their second offset, and two angular
  // ones (kinds 3 and 6) differing the same way.
  for (const std::pair<int, int>& kinds : {std::pair{1, 1}, std::pair{3, 6}}) {
    PropertyHarness fresh;
    for (int j = 0; j < 2; ++j) {
      document::DimensionValues v = DimensionOf(j == 0 ? kinds.first : kinds.second);
      // Only the second offset differs, 2 against 5. The first stays equal, to show that one mixed
      // offset does not spoil the other.
      v.offset2 = j == 0 ? 2 : 5;
      geometry::RecordBuffer run;
      const int n = document::MakeDimension(fresh.doc(), v, &run);
      fresh.Select(fresh.doc().AddPrimitive(n, run.data()));
    }
    PropertyPages pages;
    LoadPageData(fresh.doc(), 0, &pages);
    const D& b = pages.dimensions;
    EXPECT_EQ(b.count, 2);
    EXPECT_EQ(b.state[D::kOffset2], kFieldMixed) << kinds.first;
    EXPECT_EQ(b.state[D::kOffset1], kFieldSame) << kinds.first;
    // Kinds 3 and 6 differ as kinds, yet their offsets are still compared with each other field by
    // field.
    EXPECT_EQ(b.state[D::kKind], kinds.first == kinds.second ? kFieldSame : kFieldMixed);
  }
}

TEST_F(DimensionRecordsTest, ADimensionWithoutItsLineShowsItsValuesMixed) {
  const int a = AddDimension(DimensionOf(1));
  // With its type changed, the record right behind the head is no longer recognised as the
  // dimension line. Coordinates, offsets and text then show as mixed, while the arrow style, which
  // is kept in the head, still loads.
  At(a + 1)->set_type(geometry::OBJ2_ARRP);  // the dimension-line record damaged
  Load();
  EXPECT_EQ(p.dimensions.state[D::kX1], kFieldMixed);
  EXPECT_EQ(p.dimensions.state[D::kOffset1], kFieldMixed);
  EXPECT_EQ(p.dimension_texts.text.state[TextPageData::kText], kFieldMixed);
  EXPECT_EQ(p.dimensions.state[D::kArrowStyle1], kFieldSame);
}

TEST_F(DimensionRecordsTest, DecimalsReformatTheValueAndPlaceTheTextUnlessFree) {
  // The same change on a dimension with a free text position and one without;
  // both texts were moved away from their computed place beforehand.
  for (bool free : {false, true}) {
    PropertyHarness fresh;
    document::DimensionValues v = DimensionOf(1);
    if (free) v.dimflag |= dim::kKeepText;
    geometry::RecordBuffer run;
    const int n = document::MakeDimension(fresh.doc(), v, &run);
    const int index = fresh.doc().AddPrimitive(n, run.data());
    fresh.doc().ExpandDimension(index);
    fresh.Select(index);
    int text = -1;
    for (int i = 1; i < n; ++i)
      if (fresh.doc().records()[index + i].type() == geometry::OBJ_NUMTEXT) text = index + i;
    ASSERT_GT(text, 0);
    // The computed place is remembered before the text is moved, as it is where a text that is not
    // free must return to.
    const double placed_x = Get(fresh.doc().records() + text, t::x);
    const double placed_y = Get(fresh.doc().records() + text, t::y);
    Set(fresh.doc().records() + text, t::x, 999.0);
    Set(fresh.doc().records() + text, t::y, 999.0);
    PropertyPages pages;
    LoadPageData(fresh.doc(), 0, &pages);
    pages.dimension_texts.decimals = 2;
    // The state marks the number as entered by the user, so value and state are set as a pair.
    pages.dimension_texts.state[DT::kDecimals] = kFieldChanged;
    StorePageData(&fresh.doc(), pages, {});

    std::vector<int> dims;
    for (geometry::PrimitiveSpan s :
         geometry::WalkLivePrimitives(fresh.doc().records(), fresh.doc().used_count()))
      if (fresh.doc().records()[s.index].type() == geometry::OBJ_DIM) dims.push_back(s.index);
    ASSERT_EQ(dims.size(), 1u);
    const PrimitiveRecord* head = fresh.doc().records() + dims[0];
    // The dimension may have a new index after the store, but its text keeps the same distance
    // from the head.
    const PrimitiveRecord* moved = head + (text - index);
    ASSERT_EQ(moved->type(), geometry::OBJ_NUMTEXT);
    EXPECT_EQ(Get(moved, t::nodec), 2);
    std::string shown;
    // The limit is what remains of the dimension from the text onwards, so the read cannot run
    // into the next primitive.
    text::GetTextStringRaw(moved, head->nrec() - (text - index), &shown);
    EXPECT_EQ(shown, "100.00") << free;
    // A free text stays at 999 although its string was rewritten; the other goes back to the
    // remembered place.
    EXPECT_EQ(Get(moved, t::x), free ? 999.0 : placed_x) << free;
    EXPECT_EQ(Get(moved, t::y), free ? 999.0 : placed_y) << free;
  }
}

TEST_F(DimensionRecordsTest, ValueSetAsEnteredAndUnitsStored) {
  const int a = AddDimension(DimensionOf(1));
  Load();
  p.dimension_texts.value = 5;  // "+5" typed: the page sets 5, never adds
  p.dimension_texts.state[DT::kValue] = kFieldChanged;
  p.dimension_texts.unit = 18;
  p.dimension_texts.state[DT::kUnit] = kFieldChanged;
  Store();
  const int d = Live(geometry::OBJ_DIM).at(0);
  const int text = DimensionText(d);
  EXPECT_EQ(Get(At(text), t::value), 5);
  // The record keeps 5 whatever the unit; the unit changes the displayed string. The search below
  // looks for "0.5" anywhere, so other characters round the number do not matter.
  EXPECT_EQ(Get(At(text), t::unit), 18);
  EXPECT_NE(StringOf(text).find("0.5"), std::string::npos) << StringOf(text);  // 5 mm in cm
  (void)a;
}

TEST_F(DimensionRecordsTest, ALongerStringGrowsTheDimensionInPlace) {
  const int a = AddDimension(DimensionOf(1));
  // A line placed behind the dimension and its package serves as a witness: its coordinates and
  // index show whether later records were moved whole.
  const int line = doc().AddLine(7, 7, 8, 8, 0, 0);
  const int count = At(a)->nrec();
  const int used = doc().used_count();
  Load();
  p.dimension_text_string = std::string(60, 'x');
  p.dimension_texts.text.state[TextPageData::kText] = kFieldChanged;
  Store();
  const std::vector<int> dims = Live(geometry::OBJ_DIM);
  ASSERT_EQ(dims.size(), 1u);
  EXPECT_EQ(At(dims[0])->nrec(), count + 1);  // 10 characters in 4 records, 60 in 5
  EXPECT_EQ(StringOf(DimensionText(dims[0])), std::string(60, 'x'));
  // The line behind follows the grown text (the old package dropped in
  // between); the package was rebuilt once.
  const std::vector<int> lines = Live(geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 1u);
  // The line begins right after the grown dimension, which leaves no gap where the old package
  // was.
  EXPECT_EQ(lines[0], dims[0] + count + 1);
  EXPECT_EQ(Get(At(lines[0]), f::line::x1), 7);
  (void)line;
  EXPECT_EQ(PackagesOf(3), 1);
  const std::vector<int> packages = Live(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  // The new package takes over the selection, so the dimension remains selected as a whole.
  EXPECT_TRUE(At(packages[0])->flag() & geometry::kFlagSelected);
  // Owner and package are tied by the same reference number. It must not be 0, or two unlinked
  // records would pass as a match.
  EXPECT_EQ(Get(At(packages[0]), f::package::refno), Get(At(dims[0]), dim::refno));
  EXPECT_NE(Get(At(dims[0]), dim::refno), 0);
  EXPECT_GE(doc().used_count(), used + 1);
}

TEST_F(DimensionRecordsTest, ArrowsAndColourOfTheTextOnly) {
  const int a = AddDimension(DimensionOf(1));
  const int color = At(a)->color();
  Load();
  // Changes to the dimension page and the text page go into a single store, which must leave one
  // package and not one for each page.
  p.dimensions.arrow_style1 = p.dimensions.arrow_style2 = 3;
  p.dimensions.state[D::kArrowStyle1] = p.dimensions.state[D::kArrowStyle2] = kFieldChanged;
  p.dimension_texts.color = 9;
  p.dimension_texts.state[DT::kColor] = kFieldChanged;
  p.dimensions.at(D::kOffset1) = 2;
  p.dimensions.op[D::kOffset1] = kOperatorMultiply;
  p.dimensions.state[D::kOffset1] = kFieldChanged;
  Store();
  const int d = Live(geometry::OBJ_DIM).at(0);
  EXPECT_EQ(Get(At(d), dim::arrowstyle1), 3);
  EXPECT_EQ(Get(At(d), dim::arrowstyle2), 3);
  // The colour entered belongs to the text page, so the head keeps its own while the text record
  // takes 9.
  EXPECT_EQ(At(d)->color(), color);
  EXPECT_EQ(At(DimensionText(d))->color(), 9);
  // Behind the head come the dimension line at d + 1 and the extension lines at d + 2 and d + 3;
  // the first offset is read from d + 2.
  EXPECT_EQ(At(d + 3)->type(), geometry::OBJ2_EXTL);
  EXPECT_EQ(At(d + 2)->Get<double>(dim::kOffset), 4);  // *2 of 2
  EXPECT_EQ(PackagesOf(3), 1);
}

TEST_F(DimensionRecordsTest, AStringThatCannotGrowStopsButEveryPackageComesBack) {
  // Two dimensions; the array may not grow, so the first one's longer
  // string fails: message 40523, both keep their strings, both get their
  // packages back.
  AddDimension(DimensionOf(1));
  AddDimension(DimensionOf(1));
  Load();
  const std::string before = p.dimension_text_string;
  // Room for the packages (appending keeps 1000 records spare), none for
  // a string of 60000 bytes.
  p.dimension_text_string = std::string(60000, 'y');
  p.dimension_texts.text.state[TextPageData::kText] = kFieldChanged;
  // The resize has to come before the limit, because the limit is taken from the capacity it
  // produces. From then on the array refuses to grow.
  ASSERT_EQ(doc().ResizePrimitiveArray(doc().used_count() + 1100), 1);
  doc().SetRecordLimitForTesting(doc().capacity());
  // Called directly instead of through Store, since the result matters here: false tells that the
  // edit stopped.
  EXPECT_FALSE(StoreDimensions(&doc(), p));
  EXPECT_NE(h.last_message().find("ﾃﾞｰﾀﾊﾞｯﾌｧの移動に失敗しました。"), std::string::npos);
  const std::vector<int> dims = Live(geometry::OBJ_DIM);
  ASSERT_EQ(dims.size(), 2u);
  for (int d : dims) {
    EXPECT_EQ(StringOf(DimensionText(d)), before);
    // A reference number other than 0 shows that the dimension is tied to a package again, even
    // though its edit failed.
    EXPECT_NE(Get(At(d), dim::refno), 0);
  }
  EXPECT_EQ(PackagesOf(3), 2);
}

TEST_F(DimensionRecordsTest, AFullArrayGrowsForALongerString) {
  // No spare record behind the end marker: the array grows instead of the
  // edit failing.
  AddDimension(DimensionOf(1));
  Load();
  p.dimension_text_string = std::string(500, 'z');
  p.dimension_texts.text.state[TextPageData::kText] = kFieldChanged;
  // Leaves one record beyond the used ones, far too few for 500 characters. No limit is set in
  // this test, so the array is free to grow.
  ASSERT_EQ(doc().ResizePrimitiveArray(doc().used_count() + 1), 1);
  const int capacity = doc().capacity();
  EXPECT_TRUE(StoreDimensions(&doc(), p));
  EXPECT_GT(doc().capacity(), capacity);
  const int d = Live(geometry::OBJ_DIM).at(0);
  EXPECT_EQ(StringOf(DimensionText(d)), std::string(500, 'z'));
  EXPECT_EQ(PackagesOf(3), 1);
  // Growing the array is an ordinary part of the edit and shows the user no message.
  EXPECT_TRUE(h.last_message().empty());
}

TEST_F(DimensionRecordsTest, ATextLongerThanItsDimensionIsLeftAlone) {
  // The text claims more records than the dimension holds: its string stays,
  // the other fields are still written.
  const int a = AddDimension(DimensionOf(1));
  const int text = DimensionText(a);
  const std::string before = StringOf(text);
  Load();
  p.dimension_text_string = std::string(60, 'q');
  p.dimension_texts.text.state[TextPageData::kText] = kFieldChanged;
  p.dimensions.arrow_style1 = 2;
  p.dimensions.state[D::kArrowStyle1] = kFieldChanged;
  // The count is damaged after Load, so the page data come from an intact dimension and the store
  // is the first to meet the mismatch.
  At(text)->set_nrec(static_cast<std::uint16_t>(At(text)->nrec() + 3));
  // Passing over the string does not count as a failure, and the arrow style in the head is
  // written all the same.
  EXPECT_TRUE(StoreDimensions(&doc(), p));
  const int d = Live(geometry::OBJ_DIM).at(0);
  EXPECT_EQ(Get(At(d), dim::arrowstyle1), 2);
  // The count is put back first, so that the string is read with the length it was stored with.
  At(DimensionText(d))->set_nrec(static_cast<std::uint16_t>(At(DimensionText(d))->nrec() - 3));
  EXPECT_EQ(StringOf(DimensionText(d)), before);
}

TEST_F(DimensionRecordsTest, LeaderTextFoundBehindItsLinesAndFrame) {
  // Kinds 1-3 with 1 and 3 segments: the text lies past the lines (and the
  // frame of kinds 2 and 3), and a longer string grows the leader by as
  // many records as its text.
  for (int kind = 1; kind <= 3; ++kind) {
    for (int segments : {1, 3}) {
      PropertyHarness fresh;
      document::LeaderValues v;
      v.leadid = static_cast<std::uint8_t>(kind);
      for (int i = 0; i <= segments; ++i) v.xs.push_back(i * 10.0), v.ys.push_back(0);
      v.frame_w = 20, v.frame_h = 8;
      v.text = "Note";
      geometry::RecordBuffer run;
      const int n = document::MakeLeader(fresh.doc(), v, &run);
      ASSERT_GT(n, 0);
      const int index = fresh.doc().AddPrimitive(n, run.data());
      fresh.doc().ExpandLeader(index);
      fresh.Select(index);
      const int offset = LeaderTextOffset(fresh.doc().records()[index]);
      // The head takes one record, each segment one and a frame one more: kind 2 with three
      // segments gives 3 + 1 + 1 = 5.
      EXPECT_EQ(offset, segments + 1 + (kind >= 2 ? 1 : 0)) << kind;
      PropertyPages pages;
      LoadPageData(fresh.doc(), 0, &pages);
      EXPECT_EQ(pages.leaders.line_count, segments);
      EXPECT_EQ(pages.leader_text_string, "Note") << kind;
      pages.leader_text_string = std::string(60, 'n');
      pages.leader_texts.text.state[TextPageData::kText] = kFieldChanged;
      StorePageData(&fresh.doc(), pages, {});
      int leader = -1;
      for (geometry::PrimitiveSpan s :
           geometry::WalkLivePrimitives(fresh.doc().records(), fresh.doc().used_count()))
        if (fresh.doc().records()[s.index].type() == geometry::OBJ_LEADER) leader = s.index;
      ASSERT_GE(leader, 0);
      const PrimitiveRecord* head = fresh.doc().records() + leader;
      // "Note" and sixty characters differ by one record, and the leader's total grows by that
      // same one. Its text offset is unchanged, so the old offset still serves for reading.
      EXPECT_EQ(head->nrec(), n + 1) << kind;
      std::string read;
      text::GetTextStringRaw(head + offset, head->nrec() - offset, &read);
      EXPECT_EQ(read, std::string(60, 'n')) << kind << " " << segments;
    }
  }
}

TEST_F(DimensionRecordsTest, LeaderFieldsWrittenAndPackageRebuilt) {
  AddLeader(1, 2);
  AddLeader(2, 3);
  Load();
  EXPECT_EQ(p.leaders.state[L::kLineCount], kFieldMixed);
  EXPECT_EQ(p.leaders.state[L::kKind], kFieldMixed);
  p.leaders.arrow_style = 7;
  p.leaders.state[L::kArrowStyle] = kFieldChanged;
  p.leaders.size1 = 5;
  // The sign is kept apart from the number: size1 holds 5 and the operator says that it is added
  // to the size each leader has.
  p.leaders.op[L::kSize1] = kOperatorAdd;
  p.leaders.state[L::kSize1] = kFieldChanged;
  // Entry 2 of the flags stands for the kCutToFrame bit. It is set on both leaders, although kind
  // 1 has no frame.
  p.leaders.flag[2] = 1;
  p.leaders.state[L::kFlag2] = kFieldChanged;
  p.leader_texts.line_width = 7;
  p.leader_texts.state[LT::kLineWidth] = kFieldChanged;
  Store();
  const std::vector<int> leaders = Live(geometry::OBJ_LEADER);
  ASSERT_EQ(leaders.size(), 2u);
  for (int l : leaders) {
    EXPECT_EQ(Get(At(l), lead::arrowstyle1), 7);
    EXPECT_EQ(Get(At(l), lead::sa1), 7);  // 2 + 5
    EXPECT_TRUE(Get(At(l), lead::ledadflag) & lead::kCutToFrame);
    // The offset is worked out for each leader, as it differs: 3 for two segments without a frame,
    // 5 for three segments with one.
    EXPECT_EQ(At(l + LeaderTextOffset(*At(l)))->width(), 7);
  }
  // Two leaders were changed on two pages, and each ends up with one package.
  EXPECT_EQ(PackagesOf(4), 2);
}

}  // namespace
}  // namespace commands::edit::property::testing
