/*
 * Checks the numbers that tie records together: link numbers join a text to its line or dimension,
 * and reference numbers join a dimension to its generated package. The fixture adds small
 * hand-built primitives to a fresh document and keeps their indices. The tests then look partners
 * up, ask for unused numbers, and append a copy whose numbers must be changed without touching the
 * originals.
 */
#include <gtest/gtest.h>

#include <vector>

#include "document/orvane_doc.h"
#include "document/tests/doc_fakes.h"

namespace document {
namespace {

using namespace geometry;

class LinkNumbersTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc.InitDrawingData(), 1); }

  int AddText(int link) {
    PrimitiveRecord t[4]{};
    t[0].set_type(OBJ_TEXT);
    StoreTextString(t, "1000");
    t[0].set_linkno(static_cast<std::uint16_t>(link));
    return doc.AddPrimitive(4, t);
  }
  // A dimension with one line sub-record and its value text.
  int AddDimension(int link, int refno) {
    // Six records: the head, one line, and a text that takes four. Head and text carry the same
    // link number, so renumbering has to change both.
    PrimitiveRecord d[6]{};
    d[0].set_type(OBJ_DIM);
    d[0].set_nrec(6);
    d[0].set_linkno(static_cast<std::uint16_t>(link));
    d[0].Set<std::uint16_t>(24, static_cast<std::uint16_t>(refno));
    d[1].set_type(OBJ2_DIML);
    d[2].set_type(OBJ_TEXT);
    StoreTextString(d + 2, "1000");
    d[2].set_linkno(static_cast<std::uint16_t>(link));
    return doc.AddPrimitive(6, d);
  }
  PrimitiveRecord* At(int i) { return doc.RecordAt(i); }

  // Members are built in this order and destroyed in reverse, so the application is in place
  // before the document is made and outlives it.
  FakeApplication app;
  ScopedDocumentApplication scoped{&app};
  COrvaneDoc doc;
};

TEST_F(LinkNumbersTest, FindsPartnersByLink) {
  const int unlinked = AddText(0);
  const double xs[] = {0, 1, 2, 3}, ys[] = {0, 0, 1, 1};
  PrimitiveRecord poly[4];
  doc.MakePolyline(poly, 4, xs, ys, 0, 0, 0, 0, 0);
  // The link sits on the last point, not on the head. The text search passes over it, and the
  // general search returns the index of that very record.
  poly[3].set_linkno(7);
  const int polyline = doc.AddPrimitive(4, poly);
  const int text = AddText(7);
  // 0 means not linked, so the unlinked text is no match for it.
  EXPECT_EQ(doc.FindTextByLink(0, 0), -1);
  EXPECT_EQ(doc.FindTextByLink(7, 0), text);
  EXPECT_EQ(doc.FindTextByLink(7, text + 1), -1);
  EXPECT_EQ(doc.FindTextByLink(7, doc.used_count()), -1);
  EXPECT_EQ(doc.FindRecordByLink(7, 0), polyline + 3);
  At(text)->set_delundo(1);
  EXPECT_EQ(doc.FindTextByLink(7, 0), -1);
  (void)unlinked;
}

TEST_F(LinkNumbersTest, FreeAndNextNumbers) {
  AddText(1);
  AddText(2);
  AddText(5);
  EXPECT_EQ(doc.GetFreeLinkNumber(0), 3);
  EXPECT_EQ(doc.GetFreeLinkNumber(5), 6);
  // Unlike the free number, this one goes past the highest number in use from the start on: 1, 2
  // and 5 give 6, though 3 is free. With nothing in use from 100 on, it begins again at 1.
  EXPECT_EQ(doc.GetNextLinkNumber(1), 6);
  EXPECT_EQ(doc.GetNextLinkNumber(100), 1);

  std::vector<std::uint8_t> bitmap(kNumberBitmapSize);
  bitmap[0] = 0xFE;  // 1-7
  // Bit 0 is clear, yet 0 is not handed out, since it stands for no number.
  EXPECT_EQ(COrvaneDoc::GetFreeRefNoFromBitmap(bitmap.data(), 0), 8);
  EXPECT_EQ(COrvaneDoc::GetNextRefNoFromBitmap(bitmap.data(), 3), 8);
  EXPECT_EQ(COrvaneDoc::GetNextRefNoFromBitmap(bitmap.data(), 9), 1);
  std::fill(bitmap.begin(), bitmap.end(), 0xFF);
  EXPECT_EQ(COrvaneDoc::GetFreeRefNoFromBitmap(bitmap.data(), 1), -1);
}

TEST_F(LinkNumbersTest, RenumberingACopyLeavesTheSourcesAlone) {
  const int dim = AddDimension(4, 0);
  const int line = doc.AddLine(0, 0, 1, 1, 0, 0);
  At(line)->set_linkno(9);
  const int text = AddText(9);
  const int orphan = AddText(11);  // its partner was deleted
  const int copy = doc.AppendCopyFrom(dim);
  EXPECT_GE(doc.RenumberDimensionLinks(copy), 2);
  EXPECT_EQ(At(dim)->linkno(), 4);
  EXPECT_EQ(At(dim + 2)->linkno(), 4);
  EXPECT_EQ(At(line)->linkno(), 9);
  EXPECT_EQ(At(text)->linkno(), 9);
  // A copy keeps the layout of its source, so the distance from the dimension finds each partner
  // in the copy.
  const int dim_copy = copy, line_copy = copy + (line - dim), text_copy = copy + (text - dim);
  EXPECT_EQ(At(dim_copy)->linkno(), 1);  // the lowest free number
  EXPECT_EQ(At(dim_copy + 2)->linkno(), 1);
  EXPECT_NE(At(line_copy)->linkno(), 9);
  EXPECT_EQ(At(line_copy)->linkno(), At(text_copy)->linkno());
  // With no partner inside the copy, the link is cleared instead of renumbered.
  EXPECT_EQ(At(copy + (orphan - dim))->linkno(), 0);
}

TEST_F(LinkNumbersTest, ReferencesAndPackages) {
  const int dim = AddDimension(0, 3);
  // A decoy: a dimension keeps its reference at offset 24, while offset 20 is where a package
  // keeps it, so searching for 8 must find nothing.
  At(dim)->Set<std::uint16_t>(20, 8);
  EXPECT_EQ(doc.FindReference(OBJ_DIM, 3, 0), dim);
  EXPECT_EQ(doc.FindReference(OBJ_DIM, 8, 0), -1);
  EXPECT_EQ(doc.FindReference(OBJ_LINE, 3, 0), -1);
  EXPECT_EQ(doc.FindReference(OBJ_DIM, 0, 0), -1);
  std::vector<std::uint8_t> bitmap(kNumberBitmapSize);
  EXPECT_EQ(doc.GetReferenceBitmap(OBJ_LINE, bitmap.data()), -1);
  EXPECT_EQ(doc.GetReferenceBitmap(OBJ_DIM, bitmap.data()), 0);
  EXPECT_EQ(bitmap[0], 1 << 3);

  // A generated package (kind 3) of the dimension, then a copy of both.
  PrimitiveRecord pack[2]{};
  pack[0].set_type(OBJ_PACKAGE);
  pack[0].set_nrec(2);
  pack[0].bytes[16] = 3;
  pack[0].Set<std::uint16_t>(20, 3);
  pack[1].set_type(OBJ_POINT);
  pack[1].set_nrec(1);
  const int package = doc.AddPrimitive(2, pack);
  const int copy = doc.AppendCopyFrom(dim);
  EXPECT_EQ(doc.RenumberPackageReferences(OBJ_LINE, copy), -1);
  EXPECT_EQ(doc.RenumberPackageReferences(OBJ_DIM, copy), 1);
  EXPECT_EQ(At(dim)->Get<std::uint16_t>(24), 3);
  EXPECT_EQ(At(package)->Get<std::uint16_t>(20), 3);
  // 3 is in use, and the copy gets 4 although 1 and 2 are free. The copied package must get the
  // same number, or it would still point to the original dimension.
  EXPECT_EQ(At(copy)->Get<std::uint16_t>(24), 4);
  EXPECT_EQ(At(copy + (package - dim))->Get<std::uint16_t>(20), 4);
}

}  // namespace
}  // namespace document
