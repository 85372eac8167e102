/*
 * Checks the text form of light and material records, the form a clipboard or a drag carries. A
 * record becomes one line of cells parted by tabs, 17 for a light and 30 for a material, and the
 * cell count is what keeps one kind from being read as the other. Reading writes into a record the
 * caller supplies, so fields without a cell keep what they held before. Sample records are
 * written, altered cell by cell and read back, to pin down clamping, unreadable numbers, several
 * lines and names that are too long.
 */
#include "render/library/record_text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/cp932.h"

namespace render::library {
namespace {

// Record fields and text cells are in code page 932 while these sources are UTF-8, so expected
// strings have to be converted before comparing.
std::string Sj(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

// Both colours are the same because the light text has a single colour cell, which sets both on
// reading; different ones could not survive the round trip.
LightRecord SampleLight() {
  LightRecord l{};
  SetFieldText(l.Name, Sj("玄関スポット"));
  l.Kind = 4;
  l.CastsShadow = 1;
  l.ShadowCoefficient = 0.5;
  l.Diffuse = {2, 255, 200, 10};
  l.Specular = {2, 255, 200, 10};
  l.Intensity = 1.25;
  l.X0 = 100, l.Y0 = -200, l.Z0 = 2400;
  l.X1 = 100, l.Y1 = -200, l.Z1 = 0;
  l.ConeA = 22.5, l.ConeB = 60;
  l.Kc = 1, l.Kl = 0.0002, l.Kq = 0;
  return l;
}

// The light text with its cells replaced where given.
std::string LightText(std::vector<std::pair<int, std::string>> cells) {
  std::string text = LightRecordText(SampleLight());
  // The line feed comes off first, or it would stick to the last cell, and is put back at the end.
  text.pop_back();
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = text.find('\t', start);
    // Empty cells are kept as empty parts, so the numbering of the cells stays right.
    parts.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  // Cells are numbered from 1 as in the tests, hence the shift by one; a number past 17 would
  // write outside the parts.
  for (auto& [cell, value] : cells) parts[cell - 1] = value;
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "\t" : "") + parts[i];
  return out + "\n";
}

TEST(LightRecordTextTest, WrittenCellByCellAndReadBack) {
  const std::string text = LightRecordText(SampleLight());
  // The two cone angles are written in short form, 22.5 and 60, while the other numbers have six
  // decimals.
  EXPECT_EQ(text, Sj("玄関スポット\t有効\t0.500000\tスポット光源\t  255,  200,   10\t1.250000\t"
                     "100.000000\t-200.000000\t2400.000000\t100.000000\t-200.000000\t0.000000\t"
                     "22.5\t60\t1.000000\t0.000200\t0.000000\n"));
  LightRecord read{};
  ASSERT_TRUE(ReadLightRecordText(text, &read));
  LightRecord expected = SampleLight();
  // The record read into starts zeroed and the text has no place for the colour kinds, so 2
  // becomes 0 in what is expected.
  expected.Diffuse.Kind = expected.Specular.Kind = 0;  // colour kinds are not carried
  EXPECT_FALSE(LightsDiffer(read, expected));
  EXPECT_EQ(read.Enabled, 0) << "not carried";
}

TEST(LightRecordTextTest, CellRules) {
  LightRecord l = SampleLight();
  // A kind that the text has no light name for is written as unused and comes back as 0, so
  // writing and reading does not preserve it.
  l.Kind = 3;
  LightRecord read{};
  ASSERT_TRUE(ReadLightRecordText(LightRecordText(l), &read));
  EXPECT_NE(LightRecordText(l).find(Sj("使用しない")), std::string::npos);
  EXPECT_EQ(read.Kind, 0);

  // The parts are clamped to 0 to 255: 300 becomes 255 and -5 becomes 0. The one cell fills
  // diffuse and specular alike.
  ASSERT_TRUE(ReadLightRecordText(LightText({{5, "  300,   -5,  128"}}), &read));
  EXPECT_EQ(read.Diffuse.R, 255);
  EXPECT_EQ(read.Diffuse.G, 0);
  EXPECT_EQ(read.Diffuse.B, 128);
  EXPECT_EQ(read.Specular.R, 255);
  EXPECT_EQ(read.Specular.B, 128);

  // A switch cell is on for its exact word alone, so "yes" reads as off. Numbers that are not
  // finite, or overflow as 1e999 does, read as 0.
  ASSERT_TRUE(ReadLightRecordText(LightText({{2, "yes"}, {3, "nan"}, {6, "inf"}, {15, "1e999"}}), &read));
  EXPECT_EQ(read.CastsShadow, 0);
  EXPECT_EQ(read.ShadowCoefficient, 0);
  EXPECT_EQ(read.Intensity, 0);
  EXPECT_EQ(read.Kc, 0);
}

TEST(LightRecordTextTest, ConeAnglesAreClampedThenOrdered) {
  struct Case {
    const char* a;
    const char* b;
    double ea, eb;
  };
  // Clamping to 0 to 180 comes first, then the first angle is lowered to the second. For "400" and
  // "abc" this gives 180 and 0, and then 0 and 0.
  for (const Case& c : {Case{"22.5", "60", 22.5, 60}, Case{"70", "60", 60, 60},
                        Case{"-5", "200", 0, 180}, Case{"400", "abc", 0, 0}}) {
    LightRecord read{};
    ASSERT_TRUE(ReadLightRecordText(LightText({{13, c.a}, {14, c.b}}), &read));
    EXPECT_EQ(read.ConeA, c.ea) << c.a << " " << c.b;
    EXPECT_EQ(read.ConeB, c.eb) << c.a << " " << c.b;
  }
}

TEST(LightRecordTextTest, LinesCountsAndNames) {
  LightRecord read{};
  EXPECT_FALSE(ReadLightRecordText("", &read));
  std::string material_text = MaterialRecordText(MaterialRecord{});
  EXPECT_EQ(RecordTextCells(material_text), 30);
  EXPECT_FALSE(ReadLightRecordText(material_text, &read));
  std::string short_line = LightText({});
  // Cutting from the last tab removes the 17th cell and the line feed with it; the line feed is
  // added again so that the cell count alone is wrong.
  short_line.erase(short_line.rfind('\t'));
  EXPECT_FALSE(ReadLightRecordText(short_line + "\n", &read)) << "16 cells";

  // A later line overwrites what an earlier one set; a shorter later line
  // leaves the rest; CR LF ends a line as LF does; the last LF may be missing.
  LightRecord over = SampleLight();
  // The second line has two cells, too few for a first line, yet it is accepted here: it changes
  // the name and the shadow switch and leaves the intensity at 1.25.
  std::string two = LightText({}) + Sj("二番目\t無効") + "\r\n";
  ASSERT_TRUE(ReadLightRecordText(two, &over));
  EXPECT_EQ(FieldText(over.Name), Sj("二番目"));
  EXPECT_EQ(over.CastsShadow, 0);
  EXPECT_EQ(over.Intensity, 1.25);
  std::string no_lf = LightText({});
  no_lf.pop_back();
  EXPECT_TRUE(ReadLightRecordText(no_lf, &read));

  // Names are cut to 31 bytes on a character boundary; a TAB in a name
  // cannot break the line.
  std::string name(30, 'a');
  // The character takes two bytes, making 32. A plain cut at 31 would leave half of it, so it is
  // dropped whole and 30 bytes remain.
  name += Sj("漢");
  ASSERT_TRUE(ReadLightRecordText(LightText({{1, name}}), &read));
  EXPECT_EQ(FieldText(read.Name), std::string(30, 'a'));
  LightRecord tabbed = SampleLight();
  // Copied in directly, with its closing zero as the fourth byte, to get a tab into the name; the
  // line must still count 17 cells.
  std::memcpy(tabbed.Name, "a\tb", 4);
  EXPECT_EQ(RecordTextCells(LightRecordText(tabbed)), 17);
}

MaterialRecord SampleMaterial() {
  MaterialRecord m{};
  SetFieldText(m.Name, Sj("木目"));
  m.Diffuse = {2, 180, 120, 60};
  m.Specular = {2, 20, 20, 20};
  m.Ambient = 0.2;
  m.SpecularExponent = 12;
  m.Flags = 1;
  m.Reflectivity = 0.25;
  m.Transparency = 0;
  m.CastsShadow = 1;
  m.Texture.On = 1;
  SetFieldText(m.Texture.Path, Sj("C:\\テクスチャ\\wood.bmp"));
  m.Texture.TileWidth = 900;
  m.Texture.TileHeight = 450.5;
  m.Texture.MapFlags = 0x80 | 0x02;
  m.Bump.On = 1;
  SetFieldText(m.Bump.Path, "C:\\b.jpg");
  m.Bump.TileWidth = 1, m.Bump.TileHeight = 1;
  m.Bump.MapFlags = 0x05;
  return m;
}

TEST(MaterialRecordTextTest, WrittenAndReadBack) {
  const MaterialRecord m = SampleMaterial();
  const std::string text = MaterialRecordText(m);
  // The first switch word opens cell 9, so this compares the eight cells before it. A transparency
  // of 0 is written as "0." with its point.
  EXPECT_EQ(text.substr(0, text.find(Sj("有効"))),
            Sj("木目\t  180,  120,   60\t0.2\t   20,   20,   20\t12\t1\t0.25\t0.\t"));
  EXPECT_EQ(RecordTextCells(text), 30);
  MaterialRecord read{};
  ASSERT_TRUE(ReadMaterialRecordText(text, &read));
  EXPECT_EQ(FieldText(read.Texture.Path), FieldText(m.Texture.Path));
  EXPECT_EQ(read.Texture.TileHeight, 450.5);
  EXPECT_EQ(read.Texture.MapFlags, 0x02) << "the mapping bits are not carried";
  EXPECT_EQ(read.Bump.MapFlags, 0x05);
  EXPECT_EQ(read.Specular.G, 20);
  EXPECT_EQ(read.Flags, 1);
  EXPECT_EQ(read.CastsShadow, 1);
  EXPECT_EQ(read.Alpha.On, 0);
  // The record pointer is null, so the refusal has to come from the cell count before anything is
  // written.
  EXPECT_FALSE(ReadLightRecordText(text, nullptr));
}

TEST(MaterialRecordTextTest, CellRules) {
  MaterialRecord m = SampleMaterial();
  m.Ambient = 1.5;
  m.Texture.MapFlags = 0;
  std::string text = MaterialRecordText(m);
  // Cells 14 to 16: flip left-right, flip top-bottom, rotate.
  const std::string on = Sj("有効"), off = Sj("無効");
  std::size_t pos = 0;
  // Thirteen tabs are skipped, which leaves the position at the start of cell 14.
  for (int tab = 0; tab < 13; ++tab) pos = text.find('\t', pos) + 1;
  // Three more searches find the tab that closes cell 16, so exactly three cells are replaced.
  const std::size_t end = text.find('\t', text.find('\t', text.find('\t', pos) + 1) + 1);
  text.replace(pos, end - pos, on + "\t" + off + "\t" + on);
  MaterialRecord read{};
  // Starts with one bit that the cells control and one that they do not, to show which of them
  // reading may change.
  read.Texture.MapFlags = 0x01 | 0x40;
  ASSERT_TRUE(ReadMaterialRecordText(text, &read));
  // Written as 1.5 and limited to 1 on reading.
  EXPECT_EQ(read.Ambient, 1.0);
  EXPECT_EQ(read.Texture.MapFlags, 0x02 | 0x04 | 0x40) << "0x01 cleared, wrap-mode bits kept";

  // A path longer than its field is cut on a character boundary.
  MaterialRecord long_path{};
  // 262 bytes and a two-byte character make 264; the character does not fit whole, so it is
  // dropped and 262 bytes remain.
  std::string path(262, 'p');
  path += Sj("長");
  // Eleven cells are given by hand, the last being the texture path, and the loop adds cells 12 to
  // 30. The colours also show that parts without padding are accepted.
  std::string cells = std::string("n\t0,0,0\t0\t0,0,0\t0\t0\t0\t0\t") + on + "\t" + on + "\t" + path;
  for (int i = 12; i <= 30; ++i) cells += "\t0";
  ASSERT_TRUE(ReadMaterialRecordText(cells + "\n", &long_path));
  EXPECT_EQ(FieldText(long_path.Texture.Path), std::string(262, 'p'));

  EXPECT_FALSE(ReadMaterialRecordText(LightRecordText(SampleLight()), &read))
      << "a light text is refused as a material";
}

}  // namespace
}  // namespace render::library
