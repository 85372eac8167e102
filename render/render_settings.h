// The one table of the rendering settings (sections "Raytrace" and
// "Render", and the roots of the two libraries) and the one typed reader of
// it, shared by the settings sheet, the ray-trace window and the rendering
// commands.
//
// Settings can be imported or edited by hand, so the reader clamps every
// number to the range of its row: a zero picture size, a rehearsal divisor
// below 1, a scene grid that does not fit in memory or a huge
// anti-aliasing window never reach the renderer. The sheet refuses values
// outside the same ranges.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Profile;
}

namespace render {

inline constexpr char kRaytraceSection[] = "Raytrace";
inline constexpr char kRenderSection[] = "Render";
inline constexpr char kMaterialLibrarySection[] = "MaterialLibrary";
inline constexpr char kLightLibrarySection[] = "LightLibrary";

// One numeric key: its default (the value when the key is absent) and the
// range the reader clamps to.
struct RenderSettingKey {
  const char* section;
  const char* key;
  int default_value;
  int minimum;
  int maximum;
};

// Every numeric key of the table.
const std::vector<RenderSettingKey>& RenderSettingKeys();
// The row of a key (section and key compare exactly); null when unknown.
const RenderSettingKey* FindRenderSettingKey(std::string_view section, std::string_view key);
// A key's stored value clamped to its row (its default when absent).
int ReadRenderSetting(const platform::Profile& profile, std::string_view section,
                      std::string_view key);

// The rehearsal divisor has two defaults: 64 in the settings sheet, 4 in the
// rehearsal command.
inline constexpr int kSheetRehearsalDefault = 64;
inline constexpr int kCommandRehearsalDefault = 4;

// The scene grid of a rendering holds ListX × ListY × ListZ cells; beyond
// this many, the three are scaled down together.
inline constexpr std::int64_t kMaxGridCells = 8'000'000;

struct RenderSettings {
  int screen_check = 0;  // render at the fixed size below
  int screen_width = 640;
  int screen_height = 480;
  int render = 0;  // 0 ray tracing, 1 with a Z-buffer pass, 2 OpenGL
  int anti = 0;    // 0 none, 1 more rays, 2 mixing with neighbours
  int anti_width = 3;
  int anti_height = 3;
  int reflexive = 3;  // depth of mirrored rays
  int palette = 1;    // 8-bit screens: 0 halftone, 1 octree
  int draw_back = 1;
  int list_x = 50, list_y = 50, list_z = 50;
  int time = 0;
  int show_time = 0;
  int alarm = 0;  // 0 none, 1 beep, 2 the WAV file
  std::string alarm_wav;
  std::string alarm_path;
  int thread_priority = 0;  // 0 normal, 1 above normal, 2 highest
  int rehearsal_radio = 0;  // 0 1/4, 1 1/16, 2 1/divisor
  int rehearsal = kSheetRehearsalDefault;
  int setting = 1;  // reload these at every start of a rendering
  int diff_dlg = 0;
  int ambient_red = 255, ambient_green = 255, ambient_blue = 255;
  int auto_light_angle = 30;

  // The divisor the rehearsal renders with: 4, 16 or `rehearsal`.
  int RehearsalDivisor() const;
  // Cells of the scene grid, in 64 bits.
  std::int64_t GridCells() const {
    return static_cast<std::int64_t>(list_x) * list_y * list_z;
  }
};

// Reads and clamps every key; `rehearsal_default` is the divisor taken when
// "Rehearsal" is absent (kSheetRehearsalDefault or kCommandRehearsalDefault).
RenderSettings ReadRenderSettings(const platform::Profile& profile,
                                  int rehearsal_default = kSheetRehearsalDefault);

// Scales a scene grid down, keeping its proportions, until it holds at most
// kMaxGridCells cells (each side at least 1).
void FitGridToBudget(int* x, int* y, int* z);

// The library roots: "<Section>"/"Root", or the folders "Library/Material"
// and "Library/Light" of the program's folder when absent.
std::string LibraryRoot(const platform::Profile& profile, std::string_view section,
                        const std::filesystem::path& program_folder);

}  // namespace render
