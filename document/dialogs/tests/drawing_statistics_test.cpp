/*
 * Checks how many records of a drawing count as saved and how a file size is put into words.
 * Compound builds runs that are added to one document, and the live count is compared with the
 * saved count after each group of additions. The statistics are then collected from that same
 * document, so their figures rest on everything added before.
 */
#include <gtest/gtest.h>

#include <vector>

#include "document/dialogs/drawing_statistics.h"
#include "document/link_lookup.h"
#include "document/orvane_doc.h"

namespace document {
namespace {

using geometry::PrimitiveRecord;

// A compound primitive: a head of `type` and `kind` with `members` one-record
// lines behind it.
std::vector<PrimitiveRecord> Compound(std::uint8_t type, std::uint8_t kind, int members) {
  std::vector<PrimitiveRecord> run(members + 1, PrimitiveRecord{});
  run[0].set_type(type);
  // nrec counts the head along with its members: four members give 5.
  run[0].set_nrec(static_cast<std::uint16_t>(members + 1));
  run[0].bytes[kKindOffset] = kind;
  for (int i = 1; i <= members; ++i) {
    run[i].set_type(geometry::OBJ_LINE);
    run[i].set_flag(geometry::kFlagMember);
    run[i].set_nrec(1);
  }
  return run;
}

TEST(DrawingStatistics, SavedRecordsLeaveOutGeneratedPrimitives) {
  COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(200), 1);
  const std::vector<PrimitiveRecord> line = Compound(geometry::OBJ_LINE, 0, 0);
  doc.AddPrimitive(1, line.data());
  const auto curve = Compound(geometry::OBJ_POLYLINE, 2, 4);
  doc.AddPrimitive(static_cast<int>(curve.size()), curve.data());
  const auto generated = Compound(geometry::OBJ_POLYLINE, kGeneratedPolyline, 16);
  doc.AddPrimitive(static_cast<int>(generated.size()), generated.data());
  // The generated polyline is a head with 16 members, so 17 records drop out; the line and the
  // curve of kind 2 stay.
  EXPECT_EQ(doc.live_count() - CountRecordsToSave(doc), 17);

  // A generated block package goes whole; a plain package keeps all but the
  // generated polyline inside it.
  const auto block = Compound(geometry::OBJ_PACKAGE, kBlockPackage, 2);
  doc.AddPrimitive(static_cast<int>(block.size()), block.data());
  std::vector<PrimitiveRecord> plain = Compound(geometry::OBJ_PACKAGE, kPlainPackage, 1);
  const auto inner = Compound(geometry::OBJ_POLYLINE, kGeneratedPolyline, 2);
  plain.insert(plain.end(), inner.begin(), inner.end());
  // Compound wrote 2 here, for the head and its one line. The inserted polyline brings 3 more
  // records, so the head must now span 5.
  plain[0].set_nrec(static_cast<std::uint16_t>(plain.size()));
  doc.AddPrimitive(static_cast<int>(plain.size()), plain.data());
  // 3 more for the whole block package and 3 for the polyline inside the plain one, whose own head
  // and line stay. The sum is the 23 used below.
  EXPECT_EQ(doc.live_count() - CountRecordsToSave(doc), 17 + 3 + 3);

  const DrawingStatistics s = CollectDrawingStatistics(doc);
  EXPECT_EQ(s.live_records, doc.live_count());
  EXPECT_EQ(s.saved_records, doc.live_count() - 23);
  EXPECT_EQ(s.capacity, doc.capacity());
  EXPECT_EQ(s.undo_records, doc.undo_used());
}

TEST(DrawingStatistics, FileSizeRoundsKilobytesUp) {
  // A kilobyte that is begun counts in full, so 1025 bytes give 2KB while 0 stays 0. The last size
  // is beyond a signed 32-bit number.
  const struct {
    std::uintmax_t bytes;
    const char* text;
  } cases[] = {
      {0, "0KB (0ﾊﾞｲﾄ)"},
      {1, "1KB (1ﾊﾞｲﾄ)"},
      {1024, "1KB (1024ﾊﾞｲﾄ)"},
      {1025, "2KB (1025ﾊﾞｲﾄ)"},
      {3u * 1024 * 1024 * 1024, "3145728KB (3221225472ﾊﾞｲﾄ)"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFileSizeText(c.bytes), c.text);
}

}  // namespace
}  // namespace document
