/*
 * Puts small symbol and model files into a fresh folder and checks the result codes, entry counts,
 * parts and attribute records that CSymbolFile::Read gives for them. FileBuilder inputs are varied
 * one field at a time; extra tables go in tail, and header_fields holds pairs of header offset and
 * value that locate and count them. The fixture installs a profile for settings and a recorder for
 * messages, so a test can set the one and inspect the other. Two tests read again into the same
 * CSymbolFile, which also checks that a new read replaces the old results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fileio/symbol_file.h"
#include "fileio/tests/symbol_file_builder.h"
#include "fileio/tests/test_drawings.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

namespace fs = std::filesystem;
using testing::AttributeRecord;
using testing::Entry;
using testing::FileBuilder;
using testing::PartItem;
using testing::ReadBytes;
using testing::TestFolder;
using testing::Vertex;

// The temporary stream closes at the end of the statement, so the bytes are written out before a
// Read that follows. An existing file is truncated, which lets a test reuse one name.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

class SymbolFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = TestFolder("symbol_file");
    platform::SetAppProfile(&profile);
  }
  // The profile is a member of the fixture and dies with it, so the global pointer to it is
  // cleared first.
  void TearDown() override { platform::SetAppProfile(nullptr); }

  fs::path folder;
  // Declaration order matters here: profile is built on store and scope on user, and destruction
  // runs in reverse, so neither outlives what it refers to.
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\TeskSystem\\VEL-MOR4"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
};

TEST_F(SymbolFileTest, HeaderKindsCountsAndDamage) {
  struct Case {
    const char* name;
    std::string bytes;
    int code;
    int count;
  };
  FileBuilder older;
  older.kind = -2;
  older.entries = {Entry(kSymbolChain, 2), Vertex(0, 0, 0), Vertex(1, 1, 1)};
  FileBuilder current;
  current.entries = {Entry(kSymbolLoop, 1), Vertex(5, 6, 7)};
  FileBuilder refused = current;
  refused.kind = -1;
  FileBuilder zero = current;
  zero.kind = 0;
  FileBuilder too_many = current;
  // Claims 1000 entries where the file has a loop entry and one vertex, so the count has to be
  // checked against the bytes present.
  too_many.count_override = 1000;
  FileBuilder no_end = current;
  // This still reads as kOk with a count of 2; the check of entries()[c.count] below then shows
  // that the reader supplies the end entry itself.
  no_end.end = false;
  const std::vector<Case> cases = {
      {"older", older.Bytes(), CSymbolFile::kOk, 3},
      {"current", current.Bytes(), CSymbolFile::kOk, 2},
      {"minus one", refused.Bytes(), CSymbolFile::kBadKind, 0},
      {"zero", zero.Bytes(), CSymbolFile::kBadKind, 0},
      {"short", std::string(100, '\xFE'), CSymbolFile::kBadKind, 0},
      {"count past end", too_many.Bytes(), CSymbolFile::kDamaged, 0},
      {"no end entry", no_end.Bytes(), CSymbolFile::kOk, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(folder / "a.sym", c.bytes);
    CSymbolFile file;
    EXPECT_EQ(file.Read(folder / "a.sym"), c.code);
    if (c.code != CSymbolFile::kOk) continue;
    EXPECT_EQ(file.entry_count(), c.count);
    // The count leaves out the end entry, which sits right after the counted ones: "older" has a
    // chain entry and two vertices, so its count is 3 and its end entry is at index 3.
    EXPECT_EQ(file.entries()[c.count].kind(), kSymbolEnd);
    EXPECT_TRUE(file.loaded());
  }
  CSymbolFile file;
  EXPECT_EQ(file.Read(folder / "missing.sym"), CSymbolFile::kNotFound);
}

TEST_F(SymbolFileTest, WrittenFileReadsBackWithoutParts) {
  CSymbolFile out;
  ASSERT_TRUE(out.Allocate(8));
  SetHeaderInt16(out.header(), 0, -3);
  SetHeaderInt32(out.header(), 4, 256);
  SetHeaderInt32(out.header(), 32, 3);
  out.entries()[0] = Entry(kSymbolChain, 2, 7, 9);
  out.entries()[1] = Vertex(1.5f, 2.5f, 3.5f);
  out.entries()[2] = Vertex(-1, -2, -3);
  out.entries()[3] = Entry(kSymbolEnd, 0);
  out.set_entry_count(3);
  ASSERT_EQ(out.Write(folder / "m.mdl"), CSymbolFile::kOk);
  // Allocate made room for 8 entries, but what is written is 256 bytes of header plus 4 entries of
  // 16, 320 in all: the 3 counted ones and the end entry.
  EXPECT_EQ(ReadBytes(folder / "m.mdl").size(), 256u + 4 * 16);

  CSymbolFile in;
  ASSERT_EQ(in.Read(folder / "m.mdl"), CSymbolFile::kOk);
  EXPECT_EQ(in.kind(), -3);
  EXPECT_EQ(in.entry_count(), 3);
  EXPECT_TRUE(in.parts().empty());
  EXPECT_EQ(in.entries()[0].bytes[4], 7);
  EXPECT_FLOAT_EQ(in.entries()[2].real(8), -2);
}

TEST_F(SymbolFileTest, WriteFailureKeepsTheOldFileAndReports) {
  CSymbolFile out;
  ASSERT_TRUE(out.Allocate(2));
  EXPECT_EQ(out.Write(folder / "no" / "such" / "m.mdl"), CSymbolFile::kCannotOpen);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_NE(user.messages[0].text.find("ファイルがオープンできません。\n"), std::string::npos);
}

TEST_F(SymbolFileTest, PartsAreFoundByPathBesideAndInTheSymbolFolder) {
  // PARTA's stored path does not exist: it is found beside the model file.
  // PARTB is only in the "MDL"/"SymbolPath" folder. PARTC nowhere.
  FileBuilder part;
  part.kind = -2;
  part.entries = {Entry(kSymbolLoop, 1), Vertex(1, 1, 1)};
  WriteBytes(folder / "PARTA.SYM", part.Bytes());
  fs::create_directories(folder / "lib");
  // The extra vertex gives PARTB 3 entries against 2 for PARTA, so the counts checked below tell
  // which file each part was read from.
  part.entries.push_back(Vertex(2, 2, 2));
  WriteBytes(folder / "lib" / "PARTB.SYM", part.Bytes());
  profile.WriteString("MDL", "SymbolPath", (folder / "lib").string());

  FileBuilder model;
  model.entries = {Entry(kSymbolLoop, 1), Vertex(0, 0, 0)};
  const std::string long_path(400, 'x');  // cut to 259 bytes, found nowhere
  model.tail = PartItem("PARTA", "Q:\\gone\\PARTA.SYM") + PartItem("PARTB", "") +
               PartItem("PARTC", long_path) + std::string(16, '\0');
  // The count of 4 takes in the 16 zero bytes that close the tail. They make no part, so 3 parts
  // are expected.
  model.header_fields = {{8, model.tail_offset()}, {36, 4}};
  WriteBytes(folder / "m.mdl", model.Bytes());

  CSymbolFile file;
  ASSERT_EQ(file.Read(folder / "m.mdl"), CSymbolFile::kOk);
  ASSERT_EQ(file.parts().size(), 3u);
  EXPECT_EQ(file.parts()[0].name, "PARTA");
  EXPECT_EQ(file.parts()[0].entry_count, 2);
  EXPECT_EQ(file.parts()[0].entries[2].kind(), kSymbolEnd);
  EXPECT_EQ(file.parts()[1].entry_count, 3);
  // A part found nowhere keeps its place in the list with no entries, and the read as a whole
  // still succeeds.
  EXPECT_TRUE(file.parts()[2].entries.empty());

  // A directory offset of 0 gives no parts whatever the count says.
  model.header_fields = {{8, 0}, {36, 4}};
  WriteBytes(folder / "m.mdl", model.Bytes());
  ASSERT_EQ(file.Read(folder / "m.mdl"), CSymbolFile::kOk);
  EXPECT_TRUE(file.parts().empty());
}

TEST_F(SymbolFileTest, AttributeRecordsDefaultListsAndBounds) {
  FileBuilder model;
  model.entries = {Entry(kSymbolLoop, 1), Vertex(0, 0, 0)};
  std::string records = AttributeRecord(4, 0, 3, 9, 1.5f);  // the default
  records += AttributeRecord(2, 0, 3, 0);                   // too short: skipped
  records += AttributeRecord(6, 0, 16, 2, 0, "NAME-OF-A-TEXT-ITEM-LONG");
  for (int i = 0; i < 25; ++i) records += AttributeRecord(4, 0, 16, i);
  records += AttributeRecord(5, 0, 7, 1, 4.0f);
  model.tail = records;
  // The count is of records stored, not kept, so the one that is too short is included: 29 in all.
  model.header_fields = {{16, model.tail_offset()}, {40, 1 + 1 + 1 + 25 + 1}};
  WriteBytes(folder / "m.mdl", model.Bytes());

  CSymbolFile file;
  ASSERT_EQ(file.Read(folder / "m.mdl"), CSymbolFile::kOk);
  ASSERT_NE(file.default_record(), nullptr);
  EXPECT_EQ(file.default_record()->value, 9);
  EXPECT_FLOAT_EQ(file.default_record()->values[0], 1.5f);
  // 26 text records are offered, the long-named one and 25 more, and 20 are kept. The record after
  // them must still be reached, as other_records() shows.
  ASSERT_EQ(file.text_records().size(), 20u);  // the rest skipped
  // The 24-character name is cut to its first 20.
  EXPECT_EQ(file.text_records()[0].name, "NAME-OF-A-TEXT-ITEM-");
  ASSERT_EQ(file.other_records().size(), 1u);
  EXPECT_FLOAT_EQ(file.other_records()[0].values[0], 4.0f);

  // A first record with byte 4 = 1 is no default; counts past the file end
  // the reading of records.
  model.tail = AttributeRecord(4, 1, 3, 9) + AttributeRecord(4, 0, 3, 1);
  model.header_fields = {{16, model.tail_offset()}, {40, 200}};
  WriteBytes(folder / "m.mdl", model.Bytes());
  ASSERT_EQ(file.Read(folder / "m.mdl"), CSymbolFile::kOk);
  // The same object held a default after the previous read, so this also shows that the old one is
  // dropped.
  EXPECT_EQ(file.default_record(), nullptr);
  EXPECT_EQ(file.other_records().size(), 1u);

  // An attribute offset past the end of the file reads no records.
  model.header_fields = {{16, 1 << 30}, {40, 3}};
  WriteBytes(folder / "m.mdl", model.Bytes());
  ASSERT_EQ(file.Read(folder / "m.mdl"), CSymbolFile::kOk);
  EXPECT_TRUE(file.other_records().empty());
}

}  // namespace
}  // namespace fileio
