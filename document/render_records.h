// The rendering data every drawing carries: its lights, materials, fog and
// background, as flat fixed-size records. The same bytes are written whole
// to the render file beside the drawing and field by field to the library
// files, so each layout below is a file format (little-endian, 32-bit
// integers, IEEE doubles, zero-terminated CP932 texts in fixed fields).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace render {

static_assert(std::endian::native == std::endian::little,
              "the records are stored in the machine's own byte order");

inline constexpr int kLightTableSlots = 256;
inline constexpr int kMaterialTableSlots = 256;
// Lights 1-200 and materials 0-200 are the ones kept in the render file.
inline constexpr int kLastStoredLight = 200;
inline constexpr int kLastStoredMaterial = 200;

// A colour inside a record: a kind byte, then R, G, B. Only R, G and B
// mean anything to the renderer.
struct ColorBlock {
  std::uint8_t Kind;
  std::uint8_t R;
  std::uint8_t G;
  std::uint8_t B;
};

inline constexpr int kNameSize = 32;         // names: at most 31 bytes
inline constexpr int kPicturePathSize = 264; // material pictures
inline constexpr int kBackPathSize = 261;    // background pictures

struct LightRecord {
  std::int32_t Flags;
  char Name[kNameSize];
  std::int32_t Kind;  // 0 not used, 1 parallel, 2 point, 4 spot
  std::int32_t Enabled;
  std::int32_t CastsShadow;
  double ShadowCoefficient;
  ColorBlock Diffuse;
  ColorBlock Specular;
  double Reserved;
  double X0, Y0, Z0;  // position
  double X1, Y1, Z1;  // aimed-at point
  double ConeA, ConeB;
  double Kc, Kl, Kq;
  double Intensity;
};

// One picture of a material. The texture block carries four bytes of
// padding after its path that the other three blocks lack, so the two are
// separate types of the same fields.
#pragma pack(push, 4)
struct TextureBlock {
  std::int32_t On;
  char Path[kPicturePathSize];
  std::uint8_t Padding[4];
  double TileWidth, TileHeight;
  double RepeatsAcross, RepeatsDown;
  std::int32_t MapFlags;
};
struct PictureBlock {
  std::int32_t On;
  char Path[kPicturePathSize];
  double TileWidth, TileHeight;
  double RepeatsAcross, RepeatsDown;
  std::int32_t MapFlags;
};
#pragma pack(pop)

struct MaterialRecord {
  std::int32_t Flags;  // bit 0: no shading
  char Name[kNameSize];
  ColorBlock Diffuse;
  ColorBlock Specular;
  std::uint8_t Padding44[4];
  double SpecularExponent;
  double Ambient;
  ColorBlock Emission;
  std::uint8_t Padding68[4];
  double Transparency;
  double Reflectivity;
  std::int32_t CastsShadow;
  std::uint8_t Padding92[4];
  double RefractiveIndex;
  std::int32_t ReservedInt;
  std::uint8_t Padding108[4];
  double ReservedA, ReservedB, ReservedC;
  TextureBlock Texture;
  PictureBlock Alpha;
  PictureBlock Bump;
  PictureBlock Reflection;
  std::uint8_t Padding1356[4];
};

struct FogRecord {
  std::int32_t Reserved;
  std::int32_t On;
  std::int32_t Mode;  // 1 linear, 2 exp, 4 exp2
  ColorBlock Color;
  double Start;
  double End;
  double Density;
};

struct BackgroundRecord {
  std::int32_t Reserved0;
  std::int32_t EnvMapOn;
  std::int32_t Reserved8;
  ColorBlock BackColor;
  std::int32_t UpperKind;
  char UpperPath[2][kBackPathSize];
  std::uint8_t Padding542[2];
  double UpperWidth[2];
  double UpperHeight[2];
  double UpperPosition[2];
  ColorBlock UpperColor[2];
  std::int32_t LowerKind;
  char LowerPath[2][kBackPathSize];
  std::uint8_t Padding1126[2];
  double LowerWidth[2];
  double LowerHeight[2];
  double LowerPosition[2];
  ColorBlock LowerColor[2];
  std::int32_t BackKind;  // 128 plain picture
  char BackPath[kBackPathSize];
  std::uint8_t Padding1449[7];
  double BackTilesX;
  double BackTilesY;
};

inline constexpr int kLightRecordBytes = 168;
inline constexpr int kMaterialRecordBytes = 1360;
inline constexpr int kFogRecordBytes = 40;
inline constexpr int kBackgroundRecordBytes = 1472;

// Records are copied to and from file and table bytes as they lie in memory.
template <typename Record>
Record RecordFromBytes(const std::uint8_t* bytes) {
  static_assert(std::is_trivially_copyable_v<Record>);
  Record record;
  std::memcpy(&record, bytes, sizeof record);
  return record;
}
template <typename Record>
void RecordToBytes(const Record& record, std::uint8_t* bytes) {
  static_assert(std::is_trivially_copyable_v<Record>);
  std::memcpy(bytes, &record, sizeof record);
}

// Defaults; each zeroes the record first and does nothing without one.
void InitLight(LightRecord* light);
void InitMaterial(MaterialRecord* material);
// The base material (slot 0): zero except Ambient 0.2 and CastsShadow 1.
void InitBaseMaterial(MaterialRecord* material);
void InitFog(FogRecord* fog);
void InitBackground(BackgroundRecord* background);
// Lights 1 to light_count - 1 (slot 0 untouched); all material slots
// zeroed, slot 0 the base default, the others the material default.
void InitTables(LightRecord* lights, int light_count, MaterialRecord* materials,
                int material_count);

// Whether a record differs from its default (only such records are stored).
// Kind bytes of colours and padding are never looked at.
bool IsLightUsed(const LightRecord& light);
bool IsMaterialUsed(const MaterialRecord& material);
bool IsFogUsed(const FogRecord& fog);
bool IsBackgroundUsed(const BackgroundRecord& background);

// Whether two records differ (the editors' test of a change). Names compare
// as strings; everything from a light's Kind on compares byte for byte,
// colour kind bytes included; a material's numbers compare bit for bit.
bool LightsDiffer(const LightRecord& a, const LightRecord& b);
bool MaterialsDiffer(const MaterialRecord& a, const MaterialRecord& b);

// A zero-terminated text of a fixed field (the whole field when no zero).
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}
// Stores a CP932 text into a fixed field, cut on a character boundary so
// that a zero always fits.
void SetFieldText(char* field, std::size_t size, std::string_view cp932);
template <std::size_t N>
void SetFieldText(char (&field)[N], std::string_view cp932) {
  SetFieldText(field, N, cp932);
}

}  // namespace render
