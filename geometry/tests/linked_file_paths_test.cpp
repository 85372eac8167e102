/*
 * Checks how the path of a linked file is made relative to a base file, resolved again, split, and
 * stored as text in a chain of primitive records. The stored text is the name, the absolute folder
 * and the relative folder laid end to end, each closed by a NUL, with 48 data bytes to a record.
 * Chain builds such records behind an object head for the tests that read them back. The last test
 * covers the per-layer bits, where a set bit hides the layer.
 */
#include "geometry/linked_file_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/cp932.h"

#include <string>
#include <vector>

namespace geometry {
namespace {

TEST(LinkedFilePaths, RelativePathsBothWays) {
  struct Case {
    const char* base;
    const char* target;
    int made;
    const char* relative;
  };
  // Each base folder below the last shared one costs one "..": from C:\a\b\c to C:\a that is two.
  // A target in or below the base's folder starts with ".\" instead. Folders are compared without
  // regard to case, and for network paths the server and share together act as the drive. When the
  // roots differ, the result is 0 and the output is the target unchanged.
  const Case cases[] = {
      {"C:\\a\\b\\x.mpx", "C:\\a\\c\\y.mpx", 1, "..\\c\\y.mpx"},
      {"C:\\a\\x.mpx", "C:\\a\\y.mpx", 1, ".\\y.mpx"},
      {"C:\\a\\x.mpx", "C:\\a\\c\\d\\y.mpx", 1, ".\\c\\d\\y.mpx"},
      {"C:\\a\\b\\c\\x.mpx", "C:\\a\\y.mpx", 1, "..\\..\\y.mpx"},
      {"c:\\A\\x.mpx", "C:\\a\\B\\y.mpx", 1, ".\\B\\y.mpx"},
      {"C:\\a\\x.mpx", "D:\\a\\y.mpx", 0, "D:\\a\\y.mpx"},
      {"\\\\srv\\one\\a\\x.mpx", "\\\\srv\\two\\a\\y.mpx", 0, "\\\\srv\\two\\a\\y.mpx"},
      {"C:\\a\\x.mpx", "\\\\srv\\one\\y.mpx", 0, "\\\\srv\\one\\y.mpx"},
      {"\\\\srv\\one\\a\\x.mpx", "\\\\SRV\\One\\b\\y.mpx", 1, "..\\b\\y.mpx"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(MakeRelativePath(c.base, c.target, &out), c.made) << c.base << " " << c.target;
    EXPECT_EQ(out, c.relative) << c.base << " " << c.target;
    if (c.made == 1) {
      std::string back;
      ASSERT_EQ(ResolveRelativePath(c.base, out, &back), 1);
      // Case is ignored because the shared folders come back in the base's spelling, as with c:\A
      // against C:\a.
      EXPECT_TRUE(platform::EqualsCp932NoCase(back, c.target)) << back;
    }
  }
}

TEST(LinkedFilePaths, ResolveEdgeCases) {
  struct Case {
    const char* base;
    const char* relative;
    int result;
    const char* path;
  };
  // A leading backslash keeps the base's drive or share and replaces the folders. Climbing above
  // the root fails and must leave the output empty.
  const Case cases[] = {
      {"C:\\a\\x.mpx", ".\\y.mpx", 1, "C:\\a\\y.mpx"},
      {"C:\\a\\b\\x.mpx", "..\\c\\y.mpx", 1, "C:\\a\\c\\y.mpx"},
      {"C:\\a\\x.mpx", "\\plans\\y.mpx", 1, "C:\\plans\\y.mpx"},
      {"\\\\srv\\sh\\a\\x.mpx", "\\plans\\y.mpx", 1, "\\\\srv\\sh\\plans\\y.mpx"},
      {"\\\\srv\\sh\\a\\x.mpx", "..\\y.mpx", 1, "\\\\srv\\sh\\y.mpx"},
      {"C:\\a\\x.mpx", "..\\..\\y.mpx", 0, ""},
      {"\\\\srv", "..\\y.mpx", 0, "untouched"},
      {"C:\\a\\x.mpx", "D:\\z\\y.mpx", 1, "D:\\z\\y.mpx"},
      {"C:\\a\\x.mpx", ".\\b\\..\\y.mpx", 1, "C:\\a\\b\\..\\y.mpx"},  // later steps stay literal
      {"", ".\\y.mpx", 0, "untouched"},
  };
  for (const Case& c : cases) {
    std::string out = "untouched";
    EXPECT_EQ(ResolveRelativePath(c.base, c.relative, &out), c.result) << c.relative;
    // Rows marked "untouched" check the return value alone; the others also compare the output.
    if (c.result == 1 || std::string(c.path) != "untouched") {
      EXPECT_EQ(out, c.path) << c.base << " " << c.relative;
    }
  }
}

TEST(LinkedFilePaths, SplitKeepsDoubleByteTrailBytes) {
  // 0x835C is a Shift-JIS character whose trail byte is the backslash code.
  const std::string folder = "C:\\a\\\x83\x5C";
  StoredPathPieces p = SplitStoredPath(folder + "\\x.y.mpx");
  EXPECT_EQ(p.drive, "C:");
  EXPECT_EQ(p.directory, "\\a\\\x83\x5C\\");
  EXPECT_EQ(p.name, "x.y");
  EXPECT_EQ(p.extension, ".mpx");
  // Without a closing separator the last part counts as the name. A search byte by byte would take
  // the trail byte 0x5C for a separator and leave the name empty.
  p = SplitStoredPath(folder);
  EXPECT_EQ(p.directory, "\\a\\");
  EXPECT_EQ(p.name, "\x83\x5C");
  // The trailing-separator test sees the whole character: a '\' is added.
  EXPECT_EQ(ComposeStoredPath("C:", "\\\x83\x5C", "x", "mpx"), "C:\\\x83\x5C\\x.mpx");
  // A forward slash also counts as a closing separator, and an extension that already has its dot
  // does not get a second one.
  EXPECT_EQ(ComposeStoredPath("", "a/", "x", ".mpx"), "a/x.mpx");
}

std::vector<PrimitiveRecord> Chain(const std::string& name, const std::string& absolute,
                                   const std::string& relative, int* written) {
  std::vector<PrimitiveRecord> records(40);
  records[0].set_type(OBJ_SYMBOL);
  *written = WriteLinkedFileStrings(records.data() + 1, 39, name, absolute, relative);
  // Keeps the head and the records actually written. A refused write returns -1, which the max
  // turns into a head alone.
  records.resize(1 + std::max(*written, 0));
  return records;
}

TEST(LinkedFilePaths, ChainRoundTrips) {
  struct Case {
    std::string name, absolute, relative;
    int records;
  };
  // The second row fills one record exactly: 20 + 1 + 20 + 1 + 6 = 48 bytes. The NUL that closes
  // the relative folder no longer fits, so a second record is needed. The last row needs 100 + 1 +
  // 200 + 1 + 300 + 1 = 603 bytes, hence 13 records.
  const Case cases[] = {
      {"y.mpx", "C:\\a\\", ".\\", 1},
      {std::string(20, 'n'), std::string(20, 'a'), std::string(6, 'r'), 2},  // T = 48
      {std::string(48, 'n'), "C:\\abs\\", "..\\rel\\", 2},  // its NUL opens record 2
      {"x.mpx", "C:\\a\\", "", 1},
      {std::string(100, 'n'), std::string(200, 'a'), std::string(300, 'r'), 13},
  };
  for (const Case& c : cases) {
    int written = 0;
    std::vector<PrimitiveRecord> records = Chain(c.name, c.absolute, c.relative, &written);
    ASSERT_EQ(written, c.records) << c.name.size();
    EXPECT_EQ(records[1].type(), OBJ2_EXTPATH);
    // Only the first record of a chain carries the path type; the rest are continuations. The text
    // starts at byte 16, and bytes 1 to 15 stay zero in each of them.
    for (int r = 2; r <= written; ++r) EXPECT_EQ(records[r].type(), CMARK);
    for (int r = 1; r <= written; ++r)
      for (int b = 1; b < 16; ++b) EXPECT_EQ(records[r].bytes[b], 0);
    std::string name, absolute, relative;
    // Reading starts at the object's head here, so the reader has to find the chain behind it.
    ASSERT_EQ(ReadLinkedFileStrings(records.data(), static_cast<int>(records.size()), &name,
                                    &absolute, &relative),
              1);
    // The expected strings are cut to the limit, so a row may hold longer text than a read gives
    // back.
    EXPECT_EQ(name, c.name.substr(0, kMaxLinkedPathBytes));
    EXPECT_EQ(absolute, c.absolute.substr(0, kMaxLinkedPathBytes));
    EXPECT_EQ(relative, c.relative.substr(0, kMaxLinkedPathBytes));
  }
  // T = 48: one full record and one empty continuation.
  int written = 0;
  std::vector<PrimitiveRecord> r = Chain(std::string(20, 'n'), std::string(20, 'a'), "rrrrrr", &written);
  EXPECT_EQ(r[1].bytes[63], 'r');
  for (int b = 16; b < 64; ++b) EXPECT_EQ(r[2].bytes[b], 0);
  // A 48-byte name: its NUL is the first data byte of the second record.
  r = Chain(std::string(48, 'n'), "C:\\", "", &written);
  EXPECT_EQ(r[2].bytes[16], 0);
  EXPECT_EQ(r[2].bytes[17], 'C');
}

TEST(LinkedFilePaths, ChainRefusedWhenItDoesNotFit) {
  PrimitiveRecord records[2] = {};
  // The text takes 105 bytes and so needs three records, but there is room for two. The first
  // record's type must still be zero, so a refused write does not leave the start of a chain
  // behind.
  EXPECT_EQ(WriteLinkedFileStrings(records, 2, std::string(100, 'n'), "C:\\", ""), -1);
  EXPECT_EQ(records[0].type(), 0);
}

TEST(LinkedFilePaths, ReadingBoundsUnterminatedStrings) {
  // A damaged chain of 20 records without any NUL: every string is cut.
  std::vector<PrimitiveRecord> records(20);
  for (auto& r : records) {
    r.set_type(CMARK);
    std::memset(r.bytes + 16, 'x', 48);
  }
  records[0].set_type(OBJ2_EXTPATH);
  std::string name, absolute, relative;
  ASSERT_EQ(ReadLinkedFileStrings(records.data(), 20, &name, &absolute, &relative), 1);
  // The 20 records hold 960 bytes without a NUL. The name stops at the limit and the absolute
  // folder comes back empty.
  EXPECT_EQ(name.size(), static_cast<size_t>(kMaxLinkedPathBytes));
  EXPECT_TRUE(absolute.empty());
  // Starting one record later leaves only continuations, so there is no chain to read. The call
  // returns 0 and also clears the name left from the previous read.
  EXPECT_EQ(ReadLinkedFileStrings(records.data() + 1, 19, &name, &absolute, &relative), 0);
  EXPECT_TRUE(name.empty());
}

TEST(LinkedFilePaths, MakeRecordAndPaths) {
  PrimitiveRecord records[8] = {};
  // Both paths end in the same file name, so it is stored once beside the two folders, and
  // MakeLinkedFilePaths joins it to each of them again.
  int n = MakeLinkedFileRecord(records, 8, "C:\\a\\b\\y.mpx", "..\\b\\y.mpx");
  ASSERT_EQ(n, 1);
  std::string absolute, relative;
  ASSERT_EQ(MakeLinkedFilePaths(records, n, &absolute, &relative), 1);
  EXPECT_EQ(absolute, "C:\\a\\b\\y.mpx");
  EXPECT_EQ(relative, "..\\b\\y.mpx");
  // Without an absolute path the name comes from the relative one.
  n = MakeLinkedFileRecord(records, 8, "", ".\\z.bmp");
  ASSERT_EQ(MakeLinkedFilePaths(records, n, &absolute, &relative), 1);
  EXPECT_EQ(absolute, "");
  EXPECT_EQ(relative, ".\\z.bmp");
  n = MakeLinkedFileRecord(records, 8, "C:\\q.bmp", "");
  ASSERT_EQ(MakeLinkedFilePaths(records, n, &absolute, &relative), 1);
  // A relative path that was never given stays empty; it must not come back as the bare file name.
  EXPECT_EQ(relative, "");
  // The predicted count equals the number written, so a caller can reserve room beforehand.
  EXPECT_EQ(LinkedFileRecordCountFor("C:\\q.bmp", ""), n);
}

TEST(LinkedFilePaths, LayerBits) {
  PrimitiveRecord r[2] = {};
  r[1].set_type(OBJ2_EXTLAYER);
  std::uint8_t* set = r[1].bytes + kLayerSetOffset;
  // The last argument is 1 to show, 0 to hide and -1 to toggle, and the result is the new state, 1
  // for shown. Layer 9 is bit 1 of the set's second byte, which is byte 17 of the record with mask
  // 0x02.
  EXPECT_EQ(ChangeLayerBit(set, 9, -1), 0);  // toggling a clear bit hides
  EXPECT_EQ(r[1].bytes[17], 0x02);
  EXPECT_EQ(TestLayerBit(set, 9), 0);
  EXPECT_EQ(IsOverlayLayerShown(r, 2, 9), 0);
  EXPECT_EQ(IsOverlayLayerShown(r, 2, 8), 1);
  // With a count of 1 the layer record lies outside the range and must not be looked at, although
  // it still hides layer 9.
  EXPECT_EQ(IsOverlayLayerShown(r, 1, 9), 1);  // no layer set: shown
  EXPECT_EQ(ChangeLayerBit(set, 9, 1), 1);
  EXPECT_EQ(ChangeLayerBit(set, 255, 0), 0);
  // Layer 255 is the last bit of the set: 255 / 8 = 31, so byte 16 + 31 = 47 with mask 0x80. Byte
  // 48 lies behind the set and must stay zero.
  EXPECT_EQ(r[1].bytes[47], 0x80);
  EXPECT_EQ(r[1].bytes[48], 0);
}

}  // namespace
}  // namespace geometry
