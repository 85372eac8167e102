/*
 * Checks how light, material, fog and background records are filled with defaults, recognised as
 * used, compared and given text. A record counts as used once a field that matters departs from
 * what its Init function wrote, so the tests initialise a record first, change a field, then ask.
 * The used check and the difference check follow separate rules: a colour's kind byte and the
 * padding show where they part or ignore data.
 */
#include "document/render_records.h"

#include <gtest/gtest.h>

#include <vector>

namespace render {
namespace {

TEST(RenderRecords, FreshTablesHoldTheDefaults) {
  std::vector<LightRecord> lights(kLightTableSlots);
  std::vector<MaterialRecord> materials(kMaterialTableSlots);
  // Light slot 0 must come out of InitTables untouched, so it is zeroed first and compared byte by
  // byte below, padding included.
  std::memset(lights.data(), 0, lights.size() * sizeof(LightRecord));
  InitTables(lights.data(), kLightTableSlots, materials.data(), kMaterialTableSlots);

  const std::vector<std::uint8_t> zero(sizeof(LightRecord));
  EXPECT_EQ(std::memcmp(&lights[0], zero.data(), zero.size()), 0) << "light 0 stays zero";
  for (int i = 1; i < kLightTableSlots; ++i) EXPECT_FALSE(IsLightUsed(lights[i])) << i;
  for (int i = 1; i < kMaterialTableSlots; ++i) EXPECT_FALSE(IsMaterialUsed(materials[i])) << i;
  // Material slot 0 has defaults of its own: its refractive index and texture repeat are 0.0,
  // whereas InitMaterial sets the index to 1.0.
  EXPECT_EQ(materials[0].Ambient, 0.2);
  EXPECT_EQ(materials[0].CastsShadow, 1);
  EXPECT_EQ(materials[0].RefractiveIndex, 0.0);
  EXPECT_EQ(materials[0].Diffuse.R, 0);
  EXPECT_EQ(materials[0].Texture.RepeatsAcross, 0.0);
}

TEST(RenderRecords, DefaultsAsTheLayoutGivesThem) {
  LightRecord l;
  InitLight(&l);
  const std::uint8_t* b = reinterpret_cast<const std::uint8_t*>(&l);
  // Kind byte 2 and white in both light colours, aimed at (1, 1, -1).
  EXPECT_EQ(b[56], 2);
  // The two colours lie back to back, four bytes each: 56 to 59 and 60 to 63. Offsets 57 and 63
  // are thus the first channel of one and the last of the other.
  EXPECT_EQ(b[57], 255);
  EXPECT_EQ(b[63], 255);
  EXPECT_EQ(RecordFromBytes<double>(b + 112), -1.0);
  EXPECT_EQ(RecordFromBytes<double>(b + 160), 1.0);

  MaterialRecord m;
  InitMaterial(&m);
  // Channels reach at most 255, so the sum is 765 only when all three are full.
  EXPECT_EQ(m.Diffuse.R + m.Diffuse.G + m.Diffuse.B, 3 * 255);
  EXPECT_EQ(m.Specular.R + m.Emission.B, 0);
  EXPECT_EQ(m.RefractiveIndex, 1.0);
  EXPECT_EQ(m.Bump.On, 0);
  EXPECT_EQ(m.Reflection.RepeatsDown, 1.0);
  EXPECT_EQ(m.Alpha.TileWidth, 0.0);

  FogRecord f;
  InitFog(&f);
  EXPECT_EQ(f.Color.Kind, 0);
  EXPECT_EQ(f.Color.G, 128);
  EXPECT_EQ(f.End, 100.0);

  BackgroundRecord g;
  InitBackground(&g);
  EXPECT_EQ(g.LowerHeight[1], 1.0);
  EXPECT_EQ(g.BackTilesY, 1.0);
  EXPECT_FALSE(IsBackgroundUsed(g));

  InitLight(nullptr);  // nothing to do, nothing broken
  // A positive count with null tables must still write nothing.
  InitTables(nullptr, 5, nullptr, 5);
}

TEST(RenderRecords, KindByteOfAColourIsNoUseButADifference) {
  LightRecord a, b;
  InitLight(&a);
  InitLight(&b);
  b.Diffuse.Kind = 0;
  EXPECT_FALSE(IsLightUsed(b));
  EXPECT_TRUE(LightsDiffer(a, b));
}

TEST(RenderRecords, EachChangedFieldMakesARecordUsed) {
  struct Case {
    const char* what;
    void (*change)(LightRecord&, MaterialRecord&, FogRecord&, BackgroundRecord&);
    // Selects the one record kind whose used check must turn true; the other three must stay
    // false.
    int used;  // 0 light, 1 material, 2 fog, 3 background
  };
  const Case cases[] = {
      {"light name", [](auto& l, auto&, auto&, auto&) { l.Name[0] = 'a'; }, 0},
      {"light reserved", [](auto& l, auto&, auto&, auto&) { l.Reserved = 1; }, 0},
      {"light kq", [](auto& l, auto&, auto&, auto&) { l.Kq = 0.5; }, 0},
      {"light specular", [](auto& l, auto&, auto&, auto&) { l.Specular.B = 0; }, 0},
      {"material reserved C", [](auto&, auto& m, auto&, auto&) { m.ReservedC = 2; }, 1},
      {"material bump repeat", [](auto&, auto& m, auto&, auto&) { m.Bump.RepeatsDown = 2; }, 1},
      {"material texture path", [](auto&, auto& m, auto&, auto&) { m.Texture.Path[0] = 'x'; }, 1},
      {"material reflection flags",
       [](auto&, auto& m, auto&, auto&) { m.Reflection.MapFlags = 0x80; }, 1},
      {"fog mode 2", [](auto&, auto&, auto& f, auto&) { f.Mode = 2; }, 2},
      {"fog colour", [](auto&, auto&, auto& f, auto&) { f.Color.R = 1; }, 2},
      {"background lower position",
       [](auto&, auto&, auto&, auto& b) { b.LowerPosition[1] = 0.5; }, 3},
      {"background upper path 2",
       [](auto&, auto&, auto&, auto& b) { b.UpperPath[1][0] = 'p'; }, 3},
      {"background tiles", [](auto&, auto&, auto&, auto& b) { b.BackTilesX = 2; }, 3},
  };
  for (const Case& c : cases) {
    // Fresh records for every case keep one change from leaking into the next.
    LightRecord l;
    MaterialRecord m;
    FogRecord f;
    BackgroundRecord b;
    InitLight(&l);
    InitMaterial(&m);
    InitFog(&f);
    InitBackground(&b);
    c.change(l, m, f, b);
    // Comparing two booleans tests both directions: for "light kq" the light must be used, while
    // for "fog colour" it must not.
    EXPECT_EQ(IsLightUsed(l), c.used == 0) << c.what;
    EXPECT_EQ(IsMaterialUsed(m), c.used == 1) << c.what;
    EXPECT_EQ(IsFogUsed(f), c.used == 2) << c.what;
    EXPECT_EQ(IsBackgroundUsed(b), c.used == 3) << c.what;
  }
}

TEST(RenderRecords, DifferencesBetweenTwoRecords) {
  MaterialRecord a, b;
  InitMaterial(&a);
  InitMaterial(&b);
  EXPECT_FALSE(MaterialsDiffer(a, b));
  a.Reflectivity = 0.5;
  b.Reflectivity = 0.25;
  EXPECT_TRUE(MaterialsDiffer(a, b));
  // Makes the records equal again, so the padding byte is the only difference left for the next
  // check.
  b.Reflectivity = 0.5;
  b.Padding44[0] = 7;  // padding is never compared
  EXPECT_FALSE(MaterialsDiffer(a, b));
  b.Emission.Kind = 0;  // whole colour blocks are
  EXPECT_TRUE(MaterialsDiffer(a, b));

  // Names compare as strings: bytes after the terminator do not count,
  // characters added at the end do.
  LightRecord x, y;
  InitLight(&x);
  InitLight(&y);
  SetFieldText(x.Name, "lamp");
  SetFieldText(y.Name, "lamp");
  // "lamp" ends with its terminator at index 4, so index 10 lies beyond the compared text.
  y.Name[10] = 'z';
  EXPECT_FALSE(LightsDiffer(x, y));
  SetFieldText(y.Name, "lamp2");
  EXPECT_TRUE(LightsDiffer(x, y));
}

TEST(RenderRecords, TextsAreCutOnCharacterBoundaries) {
  LightRecord l;
  InitLight(&l);
  // 30 ASCII bytes and a two-byte character do not fit in 31 bytes.
  const std::string name = std::string(30, 'a') + "\x8C\xF5";
  // 30 + 2 is 32 bytes, one too many. A plain cut at 31 would leave half a character, so the whole
  // character is dropped and 30 bytes remain.
  SetFieldText(l.Name, name);
  EXPECT_EQ(FieldText(l.Name), std::string(30, 'a'));
  // The same character survives when it fits, and nothing of the longer earlier name shows
  // through.
  SetFieldText(l.Name, "\x8C\xF5");
  EXPECT_EQ(FieldText(l.Name), "\x8C\xF5");
}

}  // namespace
}  // namespace render
