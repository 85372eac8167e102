/*
 * Checks the bytes of a render file and the handling of the file that lies beside a drawing. In
 * these bytes the light section comes first and the material section second; a changed light or
 * material is a 4-byte index followed by its record, and a section without changes is just its
 * 8-byte header. A read fills the tables it is given, leaves defaults where the file has nothing
 * for them, and reports records of another size as other_version and broken sections as damaged.
 * Picture paths are relative in the bytes and absolute in the tables.
 */
#include "render/files/render_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "render/tests/render_test_support.h"

namespace render {
namespace {

using testing::Fixture;
using testing::Tables;
using testing::TempFolder;

constexpr char kFolder[] = "C:\\work\\plan\\";

TEST(RenderFile, OneChangedLightWrites204Bytes) {
  Tables t;
  t.lights[5].Kind = 2;
  t.lights[5].Enabled = 1;
  t.lights[5].X0 = 10.0;
  SetFieldText(t.lights[5].Name, "L5");
  const std::string bytes = FormatRenderBytes(t.set(), kFolder);
  // Four section headers of 8 bytes, and in the first section a 4-byte index with a 168-byte
  // light: 32 + 172 = 204.
  EXPECT_EQ(bytes.size(), 8u + 4 + 168 + 8 + 8 + 8);
  EXPECT_EQ(bytes, Fixture("light5.mml"));
}

TEST(RenderFile, OnlyTheFogWritesEmptyHeadersAroundIt) {
  Tables t;
  // The default Mode is 1, so this value alone makes the fog count as changed.
  t.fog.Mode = 2;
  EXPECT_EQ(FormatRenderBytes(t.set(), kFolder), Fixture("fog_only.mml"));
}

TEST(RenderFile, NothingChangedWritesNothing) {
  Tables t;
  // With nothing changed the result is empty, not four empty headers of 32 bytes.
  EXPECT_EQ(FormatRenderBytes(t.set(), kFolder), "");
  // Material 0 is judged by its ambient and shadow alone.
  t.materials[0].Diffuse.R = 9;
  EXPECT_EQ(FormatRenderBytes(t.set(), kFolder), "");
  t.materials[0].Ambient = 0.3;
  // The empty light header, then the material section with header, index and 1360-byte record,
  // then two empty headers: 1396 bytes.
  EXPECT_EQ(FormatRenderBytes(t.set(), kFolder).size(), 8u + 8 + 4 + 1360 + 8 + 8);
}

TEST(RenderFile, PicturePathsAreStoredRelativeAndReadAbsolute) {
  Tables t;
  SetFieldText(t.materials[3].Name, "\x96\xd8");
  SetFieldText(t.materials[3].Texture.Path, "C:\\work\\tex\\wood.bmp");
  t.materials[3].Texture.On = 1;
  t.materials[3].Reflectivity = 0.5;
  EXPECT_EQ(FormatRenderBytes(t.set(), kFolder), Fixture("material_texture.mml"));
  // The drawing's own record keeps its absolute path.
  EXPECT_EQ(FieldText(t.materials[3].Texture.Path), "C:\\work\\tex\\wood.bmp");

  Tables read;
  const RenderFileReadResult r =
      ReadRenderBytes(Fixture("material_texture.mml"), read.set(), kFolder);
  EXPECT_TRUE(r.opened);
  EXPECT_FALSE(r.other_version);
  EXPECT_FALSE(r.damaged);
  // The read has made the path absolute again, so the record compares equal to the one written.
  EXPECT_FALSE(MaterialsDiffer(read.materials[3], t.materials[3]));
}

TEST(RenderFile, RecordsOfOtherVersions) {
  Tables t;
  // The light records here are shorter than 168 bytes. They fill the front of the record, and a
  // field past their end, such as Intensity, keeps its default.
  RenderFileReadResult r = ReadRenderBytes(Fixture("light160.mml"), t.set(), kFolder);
  EXPECT_TRUE(r.other_version);
  EXPECT_EQ(t.lights[7].Kind, 1);
  EXPECT_EQ(FieldText(t.lights[7].Name), "old");
  EXPECT_EQ(t.lights[7].Intensity, 1.0) << "beyond the older record: the default";

  Tables n;
  // These materials take 1400 bytes instead of 1360. The extra 40 must be stepped over after each
  // record, or m4 and the fog would be read from the wrong place.
  r = ReadRenderBytes(Fixture("material1400.mml"), n.set(), kFolder);
  EXPECT_TRUE(r.other_version);
  EXPECT_FALSE(r.damaged);
  EXPECT_EQ(FieldText(n.materials[2].Name), "m2");
  EXPECT_EQ(FieldText(n.materials[4].Name), "m4");
  EXPECT_EQ(n.materials[4].Padding1356[0], 0) << "the surplus 40 bytes are skipped";
  EXPECT_EQ(n.fog.Mode, 4) << "the sections after the surplus are in step";
}

TEST(RenderFile, AbsentTablesAreSteppedOver) {
  Tables t;
  t.lights[5].Kind = 9;
  // Only the fog has a table here. The reader still has to walk through the light and material
  // sections to find where the fog begins.
  RenderTableSet only_fog;
  only_fog.fog = &t.fog;
  const RenderFileReadResult r = ReadRenderBytes(Fixture("material1400.mml"), only_fog, kFolder);
  EXPECT_FALSE(r.other_version) << "an absent table's section counts as ours";
  EXPECT_EQ(t.fog.Mode, 4);
  EXPECT_EQ(t.lights[5].Kind, 9) << "an absent table is not reset";
}

TEST(RenderFile, DamagedSectionsStopTheReadCleanly) {
  struct Case {
    const char* file;
    int light5_kind;  // what light 5 holds afterwards
  };
  // In the second file the damage comes before light 5 is filled, so that light ends at its
  // default 0.
  const Case cases[] = {
      {"negative_size.mml", 2},  // the lights before the damage are kept
      {"huge_count.mml", 0},
  };
  for (const Case& c : cases) {
    Tables t;
    // Old contents that the read has to replace: 7, 3 and 1 must not survive, even though the read
    // stops early.
    t.lights[5].Kind = 7;
    t.materials[1].Flags = 3;
    t.fog.On = 1;
    const RenderFileReadResult r = ReadRenderBytes(Fixture(c.file), t.set(), kFolder);
    EXPECT_TRUE(r.damaged) << c.file;
    EXPECT_EQ(t.lights[5].Kind, c.light5_kind) << c.file;
    EXPECT_EQ(t.materials[1].Flags, 0) << c.file << ": later sections at their defaults";
    EXPECT_EQ(t.fog.On, 0) << c.file;
  }
}

TEST(RenderFile, EveryCutOfAFileReadsWithinItsBytes) {
  const std::string whole = Fixture("material1400.mml");
  // 61 shares no factor with 4 or 8, so the cuts fall at changing offsets within headers, indices
  // and records.
  for (std::size_t size = 0; size <= whole.size(); size += 61) {
    Tables t;
    const RenderFileReadResult r = ReadRenderBytes(whole.substr(0, size), t.set(), kFolder);
    // A cut at a section boundary is an early end, inside one a damage.
    EXPECT_TRUE(r.opened);
    // Size 0 is the one cut below 8, since the next is 61: an empty file is an early end, not
    // damage.
    if (size < 8) {
      EXPECT_FALSE(r.damaged);
    }
  }
  Tables t;
  const RenderFileReadResult r = ReadRenderBytes(Fixture("short.mml"), t.set(), kFolder);
  EXPECT_FALSE(r.damaged) << "a file that ends after a section reads the rest as empty";
  EXPECT_EQ(t.lights[9].Kind, 4);
}

TEST(RenderFile, OutOfRangeIndicesAreSkippedWithTheirRecord) {
  Tables t;
  t.lights[5].Kind = 2;
  std::string bytes = FormatRenderBytes(t.set(), kFolder);
  std::int32_t index = 250;
  // The light header fills bytes 0 to 7, so the index of the first record is at offset 8. 250 is
  // an index a file may not use, although the test can look at that element.
  std::memcpy(bytes.data() + 8, &index, 4);
  Tables read;
  const RenderFileReadResult r = ReadRenderBytes(bytes, read.set(), kFolder);
  EXPECT_FALSE(r.damaged);
  EXPECT_FALSE(IsLightUsed(read.lights[250]));
  // The file's single record was redirected to 250, so light 5 stays unused too.
  EXPECT_FALSE(IsLightUsed(read.lights[5]));
}

TEST(RenderFile, TextsFromAFileEndInsideTheirField) {
  Tables t;
  t.lights[5].Kind = 2;
  std::string bytes = FormatRenderBytes(t.set(), kFolder);
  // Offset 12 is past the header (8) and the index (4); the name starts 4 bytes into the record
  // and takes 32. The reader keeps 31 of them and ends the text with a zero.
  std::memset(bytes.data() + 12 + 4, 'N', 32);  // a name without its zero
  Tables read;
  ReadRenderBytes(bytes, read.set(), kFolder);
  EXPECT_EQ(FieldText(read.lights[5].Name), std::string(31, 'N'));
}

TEST(RenderFile, FilesBesideTheDrawing) {
  TempFolder folder;
  const auto drawing = folder.path() / "PLAN.MPZ";
  std::string existing;
  ASSERT_TRUE(platform::WriteFileAtomically(folder.path() / "PLAN.MML", "old"));

  Tables t;
  t.fog.Mode = 2;
  // The functions take the drawing's path and find the render file beside it. The last argument is
  // true for the drawing's save and false for the command.
  EXPECT_EQ(WriteRenderFile(t.set(), drawing, true), RenderFileWrite::kWritten);
  // This check needs a file system that tells upper and lower case apart.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "PLAN.mml")) << "the existing file is used";
  ASSERT_TRUE(platform::ReadWholeFile(folder.path() / "PLAN.MML", &existing));
  EXPECT_EQ(existing, Fixture("fog_only.mml"));

  Tables read;
  EXPECT_TRUE(ReadRenderFile(read.set(), drawing).opened);
  EXPECT_EQ(read.fog.Mode, 2);

  // Reset to the defaults: the command's write keeps the old file, the
  // drawing's save removes it.
  t.fog.Mode = 1;
  EXPECT_EQ(WriteRenderFile(t.set(), drawing, false), RenderFileWrite::kNothing);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "PLAN.MML"));
  EXPECT_EQ(WriteRenderFile(t.set(), drawing, true), RenderFileWrite::kNothing);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "PLAN.MML"));

  Tables none;
  none.fog.On = 1;
  EXPECT_FALSE(ReadRenderFile(none.set(), drawing).opened);
  EXPECT_EQ(none.fog.On, 0) << "without a file the tables are at their defaults";
}

TEST(RenderFile, AHugeFileIsNotReadIntoMemory) {
  TempFolder folder;
  {
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is resized.
    std::ofstream(folder.path() / "big.mml") << "x";
  }
  // 64 MiB plus one byte, 67,108,865 in all, which the reader must refuse by size and report as
  // damaged.
  std::filesystem::resize_file(folder.path() / "big.mml", (64u << 20) + 1);  // sparse
  Tables t;
  t.fog.On = 1;
  const RenderFileReadResult r = ReadRenderFile(t.set(), folder.path() / "big.mpz");
  EXPECT_TRUE(r.damaged);
  EXPECT_EQ(t.fog.On, 0);
}

TEST(RenderFile, AFailedWriteIsReported) {
  TempFolder folder;
  // A folder where the render file should be: nothing can replace it.
  std::filesystem::create_directories(folder.path() / "a.mml" / "inside");
  Tables t;
  t.fog.Mode = 2;
  std::string error;
  EXPECT_EQ(WriteRenderFile(t.set(), folder.path() / "a.mpz", true, &error),
            RenderFileWrite::kFailed);
  EXPECT_FALSE(error.empty());
  // A failed write must leave what stood in its way untouched.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "a.mml" / "inside"));
}

}  // namespace
}  // namespace render
