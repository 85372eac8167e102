#include "fileio/mpz_clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace {

using geometry::PrimitiveRecord;

PrimitiveRecord Line(double x1, double y1, double x2, double y2) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  r.Set<double>(16, x1);
  r.Set<double>(24, y1);
  r.Set<double>(32, x2);
  r.Set<double>(40, y2);
  return r;
}

std::vector<PrimitiveRecord> Text(double x, double y, const std::string& s, bool paper_units) {
  std::vector<PrimitiveRecord> run(geometry::TextRecordCount(s.size()));
  run[0].set_type(geometry::OBJ_TEXT);
  run[0].Set<double>(16, x);
  run[0].Set<double>(24, y);
  run[0].Set<double>(40, 3.0);  // character width
  run[0].Set<double>(48, 3.0);  // character height
  EXPECT_EQ(geometry::StoreTextString(run.data(), s), 0);
  run[1].bytes[12] = paper_units ? 1 : 0;
  return run;
}

PrimitiveRecord RectItem(std::uint32_t number) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_RECTITEM);
  r.set_nrec(1);
  r.Set<double>(32, 100.0);
  r.Set<double>(40, 50.0);
  r.Set<std::uint32_t>(48, number);
  return r;
}

PrimitiveRecord RecordAt(const std::vector<unsigned char>& block, int index) {
  PrimitiveRecord r;
  std::memcpy(r.bytes, block.data() + 64 * index, 64);
  return r;
}

int CountAt8(const std::vector<unsigned char>& block) { return block[8] | (block[9] << 8); }

// The copy of a line picked at its start point: the layout a reader of
// another process relies on.
TEST(MpzClipboardBlock, LineRelativeToBasePointInTheFixedLayout) {
  const PrimitiveRecord line = Line(100, 50, 200, 50);
  const std::vector<unsigned char> block = fileio::MakeMpzClipboardBlock(&line, 1, 100, 50, 1.0);
  ASSERT_EQ(block.size(), (1u + 500u) * 64u);
  EXPECT_EQ(CountAt8(block), 1);
  for (int i = 0; i < 64; ++i)
    if (i != 8) {
      EXPECT_EQ(block[i], 0) << "header byte " << i;
    }
  const PrimitiveRecord moved = RecordAt(block, 1);
  EXPECT_EQ(moved.type(), geometry::OBJ_LINE);
  EXPECT_EQ(moved.Get<double>(16), 0.0);
  EXPECT_EQ(moved.Get<double>(24), 0.0);
  EXPECT_EQ(moved.Get<double>(32), 100.0);
  EXPECT_EQ(moved.Get<double>(40), 0.0);
  EXPECT_EQ(RecordAt(block, 2), geometry::EndMarkerRecord());
  for (std::size_t i = 3 * 64; i < block.size(); ++i) ASSERT_EQ(block[i], 0) << i;

  std::vector<PrimitiveRecord> back;
  ASSERT_EQ(fileio::ReadMpzClipboardBlock(block.data(), block.size(), &back),
            fileio::MpzBlockError::kNone);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0], moved);
}

// A drawing of ratio 2 halves the geometry; a text in paper units keeps its
// character sizes, one in entry units is halved with the rest.
TEST(MpzClipboardBlock, EntryScaleRatioScalesAboutTheOriginKeepingPaperUnitTexts) {
  struct Case {
    bool paper_units;
    double expected_height;
  } cases[] = {{true, 3.0}, {false, 1.5}};
  for (const Case& c : cases) {
    std::vector<PrimitiveRecord> run{Line(10, 20, 30, 40)};
    for (const PrimitiveRecord& r : Text(8, 6, "A", c.paper_units)) run.push_back(r);
    const std::vector<unsigned char> block =
        fileio::MakeMpzClipboardBlock(run.data(), static_cast<int>(run.size()), 0, 0, 2.0);
    std::vector<PrimitiveRecord> back;
    ASSERT_EQ(fileio::ReadMpzClipboardBlock(block.data(), block.size(), &back),
              fileio::MpzBlockError::kNone);
    ASSERT_EQ(back.size(), run.size());
    EXPECT_EQ(back[0].Get<double>(16), 5.0);
    EXPECT_EQ(back[0].Get<double>(40), 20.0);
    EXPECT_EQ(back[1].Get<double>(16), 4.0);
    EXPECT_EQ(back[1].Get<double>(24), 3.0);
    EXPECT_EQ(back[1].Get<double>(48), c.expected_height) << "paper units " << c.paper_units;
  }
}

// No hidden copy of an embedded item is made: whatever number a placement
// record carried, on the clipboard and after reading it is a placeholder.
TEST(MpzClipboardBlock, EmbeddedItemsTravelAsPlaceholders) {
  const std::vector<PrimitiveRecord> run{RectItem(7), Line(0, 0, 1, 1)};
  std::vector<unsigned char> block = fileio::MakeMpzClipboardBlock(run.data(), 2, 0, 0, 1.0);
  EXPECT_EQ(RecordAt(block, 1).Get<std::uint32_t>(48), 0u);
  // A block written elsewhere may carry any number.
  for (std::uint32_t number : {5u, 0xFFFFFFFBu}) {
    std::memcpy(block.data() + 64 + 48, &number, 4);
    std::vector<PrimitiveRecord> back;
    ASSERT_EQ(fileio::ReadMpzClipboardBlock(block.data(), block.size(), &back),
              fileio::MpzBlockError::kNone);
    EXPECT_EQ(back[0].Get<std::uint32_t>(48), 0u);
    EXPECT_EQ(back[0].Get<double>(32), 100.0);
  }
}

// The 16-bit count wraps past 65,535 records: the writer stores it modulo
// 65,536 and the reader takes the records up to the end marker.
TEST(MpzClipboardBlock, MoreThan65535RecordsReadUpToTheEndMarker) {
  const int n = 65536 + 3;
  std::vector<PrimitiveRecord> run(n, Line(1, 2, 3, 4));
  const std::vector<unsigned char> block = fileio::MakeMpzClipboardBlock(run.data(), n, 0, 0, 1.0);
  EXPECT_EQ(CountAt8(block), 3);
  std::vector<PrimitiveRecord> back;
  ASSERT_EQ(fileio::ReadMpzClipboardBlock(block.data(), block.size(), &back),
            fileio::MpzBlockError::kNone);
  EXPECT_EQ(back.size(), static_cast<std::size_t>(n));
}

// Blocks that do not check out are refused whole, and the records of a
// good block come back live and unselected whatever the block said.
TEST(MpzClipboardBlock, RefusesBlocksThatDoNotCheckOut) {
  const std::vector<PrimitiveRecord> run{Line(0, 0, 1, 1), Line(2, 2, 3, 3)};
  const std::vector<unsigned char> good = fileio::MakeMpzClipboardBlock(run.data(), 2, 0, 0, 1.0);
  using E = fileio::MpzBlockError;
  struct Case {
    const char* name;
    void (*spoil)(std::vector<unsigned char>*);
    E expected;
  } cases[] = {
      {"empty", [](std::vector<unsigned char>* b) { b->clear(); }, E::kTooShort},
      {"header only", [](std::vector<unsigned char>* b) { b->resize(64); }, E::kTooShort},
      {"cut before the marker", [](std::vector<unsigned char>* b) { b->resize(3 * 64); },
       E::kNoEndMarker},
      {"marker overwritten", [](std::vector<unsigned char>* b) { (*b)[3 * 64] = 0; },
       E::kNoEndMarker},
      {"count too high", [](std::vector<unsigned char>* b) { (*b)[8] = 3; }, E::kCountMismatch},
      {"count too low", [](std::vector<unsigned char>* b) { (*b)[8] = 1; }, E::kCountMismatch},
      {"count wrapped wrongly", [](std::vector<unsigned char>* b) { (*b)[9] = 1; },
       E::kCountMismatch},
      {"primitive cut by the marker", [](std::vector<unsigned char>* b) { (*b)[2 * 64 + 8] = 2; },
       E::kCutPrimitive},
      {"record count 0", [](std::vector<unsigned char>* b) { (*b)[64 + 8] = 0; }, E::kBadRecord},
      {"system record as head", [](std::vector<unsigned char>* b) { (*b)[64] = 70; },
       E::kBadRecord},
      {"freed record as head", [](std::vector<unsigned char>* b) { (*b)[64] = 0; },
       E::kBadRecord},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> block = good;
    c.spoil(&block);
    std::vector<PrimitiveRecord> back{Line(9, 9, 9, 9)};
    EXPECT_EQ(fileio::ReadMpzClipboardBlock(block.data(), block.size(), &back), c.expected)
        << c.name;
    EXPECT_TRUE(back.empty()) << c.name;
  }

  std::vector<unsigned char> flagged = good;
  flagged[64 + 1] = geometry::kFlagSelected;
  flagged[64 + 12] = 3;                          // deleted at an undo level
  flagged[2 * 64 + 13] = static_cast<unsigned char>(-1);  // created by an undone step
  std::vector<PrimitiveRecord> back;
  ASSERT_EQ(fileio::ReadMpzClipboardBlock(flagged.data(), flagged.size(), &back), E::kNone);
  for (const PrimitiveRecord& r : back) {
    EXPECT_EQ(r.flag() & geometry::kFlagSelected, 0);
    EXPECT_EQ(r.delundo(), 0);
    EXPECT_EQ(r.creundo(), 0);
  }
}

// A package's members are checked too: a member running past the marker
// is refused even when the package's own count fits.
TEST(MpzClipboardBlock, PackageMembersMustBeWhole) {
  std::vector<PrimitiveRecord> run(3);
  run[0].set_type(geometry::OBJ_PACKAGE);
  run[0].set_nrec(3);
  run[1] = Line(0, 0, 1, 1);
  run[2] = Line(1, 1, 2, 2);
  std::vector<unsigned char> block = fileio::MakeMpzClipboardBlock(run.data(), 3, 0, 0, 1.0);
  std::vector<PrimitiveRecord> back;
  ASSERT_EQ(fileio::ReadMpzClipboardBlock(block.data(), block.size(), &back),
            fileio::MpzBlockError::kNone);
  block[3 * 64 + 8] = 2;
  EXPECT_EQ(fileio::ReadMpzClipboardBlock(block.data(), block.size(), &back),
            fileio::MpzBlockError::kCutPrimitive);
}

// Two pastes of one curve pair: each pair keeps its two polylines paired
// under a number of its own.
TEST(MpzClipboardBlock, PastedCurvePairsTakeNumbersOfTheirOwn) {
  auto polyline = [](std::uint8_t polyid, std::uint16_t refno, double y) {
    std::vector<PrimitiveRecord> run(3);
    run[0].set_type(geometry::OBJ_POLYLINE);
    run[0].set_nrec(3);
    run[0].bytes[16] = polyid;  // 1: the polyline generated from a curve
    run[0].Set<std::uint16_t>(20, refno);
    run[1] = Line(0, y, 10, y);
    run[2] = Line(10, y, 20, y + 5);
    return run;
  };
  std::vector<PrimitiveRecord> run = polyline(2, 5, 0);
  for (const PrimitiveRecord& r : polyline(1, 5, 1)) run.push_back(r);
  const std::vector<unsigned char> block =
      fileio::MakeMpzClipboardBlock(run.data(), static_cast<int>(run.size()), 0, 0, 1.0);
  document::COrvaneDoc doc;
  ASSERT_TRUE(doc.InitDrawingData());
  ASSERT_EQ(fileio::PasteMpzClipboardBlock(block.data(), block.size(), 1.0, &doc), 2);
  ASSERT_EQ(fileio::PasteMpzClipboardBlock(block.data(), block.size(), 1.0, &doc), 2);
  std::vector<int> numbers;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    numbers.push_back(doc.records()[p.index].Get<std::uint16_t>(20));
  ASSERT_EQ(numbers.size(), 4u);
  EXPECT_NE(numbers[0], 0);
  EXPECT_EQ(numbers[0], numbers[1]);
  EXPECT_NE(numbers[2], 0);
  EXPECT_EQ(numbers[2], numbers[3]);
  EXPECT_NE(numbers[0], numbers[2]);
}

// Two pastes of one dimension, or of one leader, with its generated
// package: each owner stays paired with its own package under a number of
// its own, so that editing one paste never redraws the other.
TEST(MpzClipboardBlock, PastedDimensionsAndLeadersTakeNumbersOfTheirOwn) {
  const struct {
    const char* name;
    std::uint8_t owner_type, package_kind;
  } cases[] = {{"dimension", geometry::OBJ_DIM, 3}, {"leader", geometry::OBJ_LEADER, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrimitiveRecord owner{};
    owner.set_type(c.owner_type);
    owner.set_nrec(1);
    owner.Set<std::uint16_t>(24, 5);
    PrimitiveRecord package{};
    package.set_type(geometry::OBJ_PACKAGE);
    package.set_nrec(3);
    package.bytes[16] = c.package_kind;
    package.Set<std::uint16_t>(20, 5);
    PrimitiveRecord member_a = Line(0, 0, 10, 0), member_b = Line(10, 0, 10, 5);
    member_a.set_flag(geometry::kFlagMember);
    member_b.set_flag(geometry::kFlagMember);
    const std::vector<PrimitiveRecord> run = {owner, package, member_a, member_b};
    const std::vector<unsigned char> block =
        fileio::MakeMpzClipboardBlock(run.data(), static_cast<int>(run.size()), 0, 0, 1.0);
    document::COrvaneDoc doc;
    ASSERT_TRUE(doc.InitDrawingData());
    ASSERT_GT(fileio::PasteMpzClipboardBlock(block.data(), block.size(), 1.0, &doc), 0);
    ASSERT_GT(fileio::PasteMpzClipboardBlock(block.data(), block.size(), 1.0, &doc), 0);
    std::vector<int> owners, packages;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
      const PrimitiveRecord& r = doc.records()[p.index];
      if (r.type() == c.owner_type) owners.push_back(r.Get<std::uint16_t>(24));
      if (r.type() == geometry::OBJ_PACKAGE) packages.push_back(r.Get<std::uint16_t>(20));
    }
    ASSERT_EQ(owners.size(), 2u);
    ASSERT_EQ(packages.size(), 2u);
    EXPECT_NE(owners[0], 0);
    EXPECT_NE(owners[0], owners[1]);
    EXPECT_EQ(owners, packages);
  }
}

// A pasted text keeps no link to the copying drawing's text styles, inside
// a package too; other records keep their bytes.
TEST(MpzClipboardBlock, PastedTextsLoseTheirStyleLinks) {
  std::vector<PrimitiveRecord> run = Text(0, 0, "A", false);
  run[1].bytes[14] = 7;  // registered style 7
  std::vector<PrimitiveRecord> inner = Text(5, 5, "B", false);
  inner[1].bytes[14] = 9;
  PrimitiveRecord package{};
  package.set_type(geometry::OBJ_PACKAGE);
  package.set_nrec(static_cast<int>(inner.size()) + 1);
  run.push_back(package);
  run.insert(run.end(), inner.begin(), inner.end());
  PrimitiveRecord line = Line(0, 0, 1, 0);
  line.bytes[14 + 0] = 0;
  run.push_back(line);
  const std::vector<unsigned char> block =
      fileio::MakeMpzClipboardBlock(run.data(), static_cast<int>(run.size()), 0, 0, 1.0);
  // The block itself keeps the links (the copy is exact).
  EXPECT_EQ(RecordAt(block, 2).bytes[14], 7);
  document::COrvaneDoc doc;
  ASSERT_TRUE(doc.InitDrawingData());
  ASSERT_EQ(fileio::PasteMpzClipboardBlock(block.data(), block.size(), 1.0, &doc), 3);
  std::vector<int> styles;
  for (int i = 0; i < doc.used_count(); ++i) {
    const PrimitiveRecord& r = doc.records()[i];
    if (r.type() == geometry::OBJ_TEXT && r.nrec() >= 2) styles.push_back(doc.records()[i + 1].bytes[14]);
  }
  EXPECT_EQ(styles, (std::vector<int>{0, 0}));
}

}  // namespace
