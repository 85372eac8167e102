/*
 * Pins the byte layout of the light, material, fog and background records at compile time, then
 * fills them with defaults, tests them and compares them. The Init functions define what an
 * untouched record holds, and the used tests measure against those same values, so changing a
 * default also changes which records count as used. The difference tests are stricter: they see
 * colour kind bytes and exact bit patterns that the used tests pass over. Nothing is kept between
 * calls; all work happens on records the caller owns.
 */
#include "document/render_records.h"

#include <algorithm>

#include "platform/cp932.h"

namespace render {

// The layouts are file formats: every offset and size is pinned here.
#define ORV_AT(Record, field, offset) \
  static_assert(offsetof(Record, field) == (offset), #Record "." #field)

static_assert(sizeof(ColorBlock) == 4);
// A light's fields fill its 168 bytes without a gap. LightsDiffer depends on that when it compares
// raw memory, so a new field must not bring padding with it.
static_assert(sizeof(LightRecord) == kLightRecordBytes);
ORV_AT(LightRecord, Flags, 0);
ORV_AT(LightRecord, Name, 4);
ORV_AT(LightRecord, Kind, 36);
ORV_AT(LightRecord, Enabled, 40);
ORV_AT(LightRecord, CastsShadow, 44);
ORV_AT(LightRecord, ShadowCoefficient, 48);
ORV_AT(LightRecord, Diffuse, 56);
ORV_AT(LightRecord, Specular, 60);
ORV_AT(LightRecord, Reserved, 64);
ORV_AT(LightRecord, X0, 72);
ORV_AT(LightRecord, Y0, 80);
ORV_AT(LightRecord, Z0, 88);
ORV_AT(LightRecord, X1, 96);
ORV_AT(LightRecord, Y1, 104);
ORV_AT(LightRecord, Z1, 112);
ORV_AT(LightRecord, ConeA, 120);
ORV_AT(LightRecord, ConeB, 128);
ORV_AT(LightRecord, Kc, 136);
ORV_AT(LightRecord, Kl, 144);
ORV_AT(LightRecord, Kq, 152);
ORV_AT(LightRecord, Intensity, 160);

// Texture: 4 + 264 + 4 + 4 * 8 + 4 = 308 bytes. The other pictures lack the 4 padding bytes and
// come to 304. Both sums hold only under 4-byte packing; with doubles aligned to 8, each block
// would grow to 312.
static_assert(sizeof(TextureBlock) == 308);
static_assert(sizeof(PictureBlock) == 304);
static_assert(sizeof(MaterialRecord) == kMaterialRecordBytes);
ORV_AT(MaterialRecord, Flags, 0);
ORV_AT(MaterialRecord, Name, 4);
ORV_AT(MaterialRecord, Diffuse, 36);
ORV_AT(MaterialRecord, Specular, 40);
ORV_AT(MaterialRecord, SpecularExponent, 48);
ORV_AT(MaterialRecord, Ambient, 56);
ORV_AT(MaterialRecord, Emission, 64);
ORV_AT(MaterialRecord, Transparency, 72);
ORV_AT(MaterialRecord, Reflectivity, 80);
ORV_AT(MaterialRecord, CastsShadow, 88);
ORV_AT(MaterialRecord, RefractiveIndex, 96);
ORV_AT(MaterialRecord, ReservedInt, 104);
ORV_AT(MaterialRecord, ReservedA, 112);
ORV_AT(MaterialRecord, ReservedB, 120);
ORV_AT(MaterialRecord, ReservedC, 128);
ORV_AT(MaterialRecord, Texture, 136);
ORV_AT(MaterialRecord, Texture.Path, 140);
ORV_AT(MaterialRecord, Texture.TileWidth, 408);
ORV_AT(MaterialRecord, Texture.TileHeight, 416);
ORV_AT(MaterialRecord, Texture.RepeatsAcross, 424);
ORV_AT(MaterialRecord, Texture.RepeatsDown, 432);
ORV_AT(MaterialRecord, Texture.MapFlags, 440);
// 136 + 308 = 444 is not a multiple of 8, so this block can start here only because its type is
// packed to 4 bytes.
ORV_AT(MaterialRecord, Alpha, 444);
ORV_AT(MaterialRecord, Alpha.Path, 448);
ORV_AT(MaterialRecord, Alpha.TileWidth, 712);
ORV_AT(MaterialRecord, Alpha.TileHeight, 720);
ORV_AT(MaterialRecord, Alpha.RepeatsAcross, 728);
ORV_AT(MaterialRecord, Alpha.RepeatsDown, 736);
ORV_AT(MaterialRecord, Alpha.MapFlags, 744);
ORV_AT(MaterialRecord, Bump, 748);
ORV_AT(MaterialRecord, Bump.Path, 752);
ORV_AT(MaterialRecord, Bump.TileWidth, 1016);
ORV_AT(MaterialRecord, Bump.TileHeight, 1024);
ORV_AT(MaterialRecord, Bump.RepeatsAcross, 1032);
ORV_AT(MaterialRecord, Bump.RepeatsDown, 1040);
ORV_AT(MaterialRecord, Bump.MapFlags, 1048);
ORV_AT(MaterialRecord, Reflection, 1052);
ORV_AT(MaterialRecord, Reflection.Path, 1056);
ORV_AT(MaterialRecord, Reflection.TileWidth, 1320);
ORV_AT(MaterialRecord, Reflection.TileHeight, 1328);
ORV_AT(MaterialRecord, Reflection.RepeatsAcross, 1336);
ORV_AT(MaterialRecord, Reflection.RepeatsDown, 1344);
ORV_AT(MaterialRecord, Reflection.MapFlags, 1352);

static_assert(sizeof(FogRecord) == kFogRecordBytes);
ORV_AT(FogRecord, Reserved, 0);
ORV_AT(FogRecord, On, 4);
ORV_AT(FogRecord, Mode, 8);
ORV_AT(FogRecord, Color, 12);
ORV_AT(FogRecord, Start, 16);
ORV_AT(FogRecord, End, 24);
ORV_AT(FogRecord, Density, 32);

static_assert(sizeof(BackgroundRecord) == kBackgroundRecordBytes);
ORV_AT(BackgroundRecord, Reserved0, 0);
ORV_AT(BackgroundRecord, EnvMapOn, 4);
ORV_AT(BackgroundRecord, Reserved8, 8);
ORV_AT(BackgroundRecord, BackColor, 12);
ORV_AT(BackgroundRecord, UpperKind, 16);
ORV_AT(BackgroundRecord, UpperPath, 20);
// The two paths lie back to back: 20 + 261 = 281, and the second ends at 542. Two padding bytes
// then bring the doubles to 544.
ORV_AT(BackgroundRecord, UpperPath[1], 281);
ORV_AT(BackgroundRecord, UpperWidth, 544);
ORV_AT(BackgroundRecord, UpperWidth[1], 552);
ORV_AT(BackgroundRecord, UpperHeight, 560);
ORV_AT(BackgroundRecord, UpperPosition, 576);
ORV_AT(BackgroundRecord, UpperColor, 592);
ORV_AT(BackgroundRecord, UpperColor[1], 596);
ORV_AT(BackgroundRecord, LowerKind, 600);
ORV_AT(BackgroundRecord, LowerPath, 604);
ORV_AT(BackgroundRecord, LowerPath[1], 865);
ORV_AT(BackgroundRecord, LowerWidth, 1128);
ORV_AT(BackgroundRecord, LowerHeight, 1144);
ORV_AT(BackgroundRecord, LowerPosition, 1160);
ORV_AT(BackgroundRecord, LowerColor, 1176);
ORV_AT(BackgroundRecord, LowerColor[1], 1180);
ORV_AT(BackgroundRecord, BackKind, 1184);
ORV_AT(BackgroundRecord, BackPath, 1188);
ORV_AT(BackgroundRecord, BackTilesX, 1456);
ORV_AT(BackgroundRecord, BackTilesY, 1464);

#undef ORV_AT

namespace {

// The leading 2 is the kind byte. It makes kBlack differ from a zeroed colour under SameBlock,
// though not under SameRgb.
constexpr ColorBlock kWhite{2, 255, 255, 255};
constexpr ColorBlock kBlack{2, 0, 0, 0};

bool SameRgb(const ColorBlock& a, const ColorBlock& b) {
  return a.R == b.R && a.G == b.G && a.B == b.B;
}
// Unlike ==, this treats 0.0 and -0.0 as different, and a NaN as equal to a NaN with the same
// bits.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// ColorBlock is four single bytes with no padding, so comparing its memory compares exactly its
// fields, Kind included.
bool SameBlock(const ColorBlock& a, const ColorBlock& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Sets only the values that are not zero, so the block must already have been zeroed by the
// caller.
template <typename Block>
void InitPicture(Block& block) {
  block.RepeatsAcross = 1.0;
  block.RepeatsDown = 1.0;
}

// Tests against the state InitPicture leaves on a zeroed block. A block that is entirely zero
// therefore counts as used, because its repeats are 0.0 and not 1.0.
template <typename Block>
bool PictureUsed(const Block& block) {
  return block.On != 0 || block.MapFlags != 0 || block.Path[0] != '\0' || block.TileWidth != 0.0 ||
         block.TileHeight != 0.0 || block.RepeatsAcross != 1.0 || block.RepeatsDown != 1.0;
}

// Goes field by field so that a texture's padding and any bytes behind a path's terminating zero
// cannot report a change.
template <typename Block>
bool PicturesDiffer(const Block& a, const Block& b) {
  return a.On != b.On || FieldText(a.Path) != FieldText(b.Path) ||
         !SameBits(a.TileWidth, b.TileWidth) || !SameBits(a.TileHeight, b.TileHeight) ||
         !SameBits(a.RepeatsAcross, b.RepeatsAcross) || !SameBits(a.RepeatsDown, b.RepeatsDown) ||
         a.MapFlags != b.MapFlags;
}

}  // namespace

void InitLight(LightRecord* light) {
  if (light == nullptr) return;
  // Must come before the assignments below. Fields not named there, such as Kind, Enabled and the
  // position, keep the zero written here.
  std::memset(light, 0, sizeof *light);
  light->CastsShadow = 1;
  light->ShadowCoefficient = 1.0;
  light->Diffuse = kWhite;
  light->Specular = kWhite;
  light->X1 = 1.0;
  light->Y1 = 1.0;
  light->Z1 = -1.0;
  light->ConeA = 45.0;
  light->ConeB = 60.0;
  light->Kc = 1.0;
  light->Intensity = 1.0;
}

void InitMaterial(MaterialRecord* material) {
  if (material == nullptr) return;
  // Clears the padding bytes as well, so a record written out whole carries no leftover memory.
  std::memset(material, 0, sizeof *material);
  material->Diffuse = kWhite;
  // Not redundant after the zeroing: it sets the kind byte to 2, which MaterialsDiffer compares.
  material->Specular = kBlack;
  material->Ambient = 0.2;
  material->Emission = kBlack;
  material->CastsShadow = 1;
  material->RefractiveIndex = 1.0;
  InitPicture(material->Texture);
  InitPicture(material->Alpha);
  InitPicture(material->Bump);
  InitPicture(material->Reflection);
}

// Colours, RefractiveIndex and picture repeats stay zero here, so IsMaterialUsed, which compares
// with InitMaterial's values, reports a fresh base material as used.
void InitBaseMaterial(MaterialRecord* material) {
  if (material == nullptr) return;
  std::memset(material, 0, sizeof *material);
  material->Ambient = 0.2;
  material->CastsShadow = 1;
}

void InitFog(FogRecord* fog) {
  if (fog == nullptr) return;
  std::memset(fog, 0, sizeof *fog);
  fog->Mode = 1;
  // The kind byte is 0 here, unlike the 2 in kWhite and kBlack. IsFogUsed looks only at the three
  // 128s.
  fog->Color = ColorBlock{0, 128, 128, 128};
  fog->End = 100.0;
  fog->Density = 0.5;
}

void InitBackground(BackgroundRecord* background) {
  if (background == nullptr) return;
  std::memset(background, 0, sizeof *background);
  // Sizes and tile counts start at 1.0 and everything else stays zero. IsBackgroundUsed repeats
  // these values as literals, so the two must change together.
  for (int i = 0; i < 2; ++i) {
    background->UpperWidth[i] = background->UpperHeight[i] = 1.0;
    background->LowerWidth[i] = background->LowerHeight[i] = 1.0;
  }
  background->BackTilesX = 1.0;
  background->BackTilesY = 1.0;
}

void InitTables(LightRecord* lights, int light_count, MaterialRecord* materials,
                int material_count) {
  // Starting at 1 leaves slot 0 alone, and a count of 1 or less touches no light. Either table may
  // be null and is then skipped without affecting the other.
  if (lights != nullptr)
    for (int i = 1; i < light_count; ++i) InitLight(&lights[i]);
  // The count needs its own test because slot 0 is written before the loop checks anything.
  if (materials != nullptr && material_count > 0) {
    InitBaseMaterial(&materials[0]);
    for (int i = 1; i < material_count; ++i) InitMaterial(&materials[i]);
  }
}

// Builds a fresh default and compares by value, so -0.0 passes for 0.0 while a NaN always counts
// as used. Only the first byte of the name matters: text left behind a leading zero is not a name.
// A new field has to be added to this chain, or a change to it alone would go unnoticed.
bool IsLightUsed(const LightRecord& light) {
  LightRecord d;
  InitLight(&d);
  return light.Name[0] != '\0' || light.Flags != d.Flags || light.Kind != d.Kind ||
         light.Enabled != d.Enabled || light.CastsShadow != d.CastsShadow ||
         light.ShadowCoefficient != d.ShadowCoefficient || !SameRgb(light.Diffuse, d.Diffuse) ||
         !SameRgb(light.Specular, d.Specular) || light.Reserved != d.Reserved ||
         light.X0 != d.X0 || light.Y0 != d.Y0 || light.Z0 != d.Z0 || light.X1 != d.X1 ||
         light.Y1 != d.Y1 || light.Z1 != d.Z1 || light.ConeA != d.ConeA ||
         light.ConeB != d.ConeB || light.Kc != d.Kc || light.Kl != d.Kl || light.Kq != d.Kq ||
         light.Intensity != d.Intensity;
}

// The yardstick is the default for slots 1 and up. The four pictures are judged by PictureUsed,
// which needs no default record.
bool IsMaterialUsed(const MaterialRecord& m) {
  MaterialRecord d;
  InitMaterial(&d);
  return m.Name[0] != '\0' || m.Flags != d.Flags || !SameRgb(m.Diffuse, d.Diffuse) ||
         !SameRgb(m.Specular, d.Specular) || !SameRgb(m.Emission, d.Emission) ||
         m.SpecularExponent != d.SpecularExponent || m.Ambient != d.Ambient ||
         m.Transparency != d.Transparency || m.Reflectivity != d.Reflectivity ||
         m.CastsShadow != d.CastsShadow || m.RefractiveIndex != d.RefractiveIndex ||
         m.ReservedInt != d.ReservedInt || m.ReservedA != d.ReservedA ||
         m.ReservedB != d.ReservedB || m.ReservedC != d.ReservedC || PictureUsed(m.Texture) ||
         PictureUsed(m.Alpha) || PictureUsed(m.Bump) || PictureUsed(m.Reflection);
}

bool IsFogUsed(const FogRecord& fog) {
  FogRecord d;
  InitFog(&d);
  return fog.Reserved != d.Reserved || fog.On != d.On || fog.Mode != d.Mode ||
         !SameRgb(fog.Color, d.Color) || fog.Start != d.Start || fog.End != d.End ||
         fog.Density != d.Density;
}

// No default record is built here; the literals 0 and 1.0 mirror InitBackground. A single
// differing field is enough, so the plain integers are tried first and the paired upper and lower
// entries last.
bool IsBackgroundUsed(const BackgroundRecord& b) {
  if (b.Reserved0 != 0 || b.EnvMapOn != 0 || b.Reserved8 != 0 || b.UpperKind != 0 ||
      b.LowerKind != 0 || b.BackKind != 0)
    return true;
  const ColorBlock none{0, 0, 0, 0};
  if (!SameRgb(b.BackColor, none) || b.BackPath[0] != '\0' || b.BackTilesX != 1.0 ||
      b.BackTilesY != 1.0)
    return true;
  for (int i = 0; i < 2; ++i) {
    if (!SameRgb(b.UpperColor[i], none) || !SameRgb(b.LowerColor[i], none) ||
        b.UpperPath[i][0] != '\0' || b.LowerPath[i][0] != '\0' || b.UpperWidth[i] != 1.0 ||
        b.UpperHeight[i] != 1.0 || b.LowerWidth[i] != 1.0 || b.LowerHeight[i] != 1.0 ||
        b.UpperPosition[i] != 0.0 || b.LowerPosition[i] != 0.0)
      return true;
  }
  return false;
}

bool LightsDiffer(const LightRecord& a, const LightRecord& b) {
  // The raw comparison covers 168 - 36 = 132 bytes from Kind to the end. Flags and Name come
  // before it and are compared separately, because bytes behind the name's terminating zero may
  // differ between equal names.
  constexpr std::size_t from = offsetof(LightRecord, Kind);
  return a.Flags != b.Flags || FieldText(a.Name) != FieldText(b.Name) ||
         std::memcmp(reinterpret_cast<const char*>(&a) + from,
                     reinterpret_cast<const char*>(&b) + from, sizeof(LightRecord) - from) != 0;
}

// One memcmp over the record would not do: its padding and the bytes behind its texts could differ
// while every field is the same. A field added to the record must be added here too.
bool MaterialsDiffer(const MaterialRecord& a, const MaterialRecord& b) {
  return a.Flags != b.Flags || FieldText(a.Name) != FieldText(b.Name) ||
         !SameBlock(a.Diffuse, b.Diffuse) || !SameBlock(a.Specular, b.Specular) ||
         !SameBits(a.SpecularExponent, b.SpecularExponent) || !SameBits(a.Ambient, b.Ambient) ||
         !SameBlock(a.Emission, b.Emission) || !SameBits(a.Transparency, b.Transparency) ||
         !SameBits(a.Reflectivity, b.Reflectivity) || a.CastsShadow != b.CastsShadow ||
         !SameBits(a.RefractiveIndex, b.RefractiveIndex) || a.ReservedInt != b.ReservedInt ||
         !SameBits(a.ReservedA, b.ReservedA) || !SameBits(a.ReservedB, b.ReservedB) ||
         !SameBits(a.ReservedC, b.ReservedC) || PicturesDiffer(a.Texture, b.Texture) ||
         PicturesDiffer(a.Alpha, b.Alpha) || PicturesDiffer(a.Bump, b.Bump) ||
         PicturesDiffer(a.Reflection, b.Reflection);
}

// The text must not point into the field itself, since memcpy does not allow overlap.
void SetFieldText(char* field, std::size_t size, std::string_view cp932) {
  // Without this, size - 1 would wrap around to a huge limit.
  if (size == 0) return;
  // The text ends at its first zero byte; if there is none, find gives npos and substr keeps it
  // all. A 40-byte name for a 32-byte field is then cut to at most 31 bytes, fewer if the limit
  // would split a double-byte character.
  const std::string_view kept = platform::TruncateCp932(cp932.substr(0, cp932.find('\0')), size - 1);
  if (!kept.empty()) std::memcpy(field, kept.data(), kept.size());
  // Fills the whole rest of the field, which both terminates the text and removes the tail of a
  // longer earlier one. Keeping 30 of 32 bytes writes two zeros.
  std::memset(field + kept.size(), 0, size - kept.size());
}

}  // namespace render
