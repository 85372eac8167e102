/*
 * Holds the table of numeric rendering settings and reads them from a profile into a
 * RenderSettings. Each number is looked up by key, fetched with its default and clamped to its
 * row; "Render" is the exception and falls back to 0 instead. The three grid sides are then cut
 * down together if their product is too large. Callers get plain values and need not check the
 * ranges again.
 */
#include "render/render_settings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/settings_store.h"

namespace render {
namespace {

// The limits: pictures up to 16384 pixels a side, anti-aliasing windows up
// to 64 pixels, 32 reflections, grid sides up to 1000 cells (the product is
// held to kMaxGridCells), rehearsal divisors up to 4096.
const std::vector<RenderSettingKey> kKeys = {
    {kRaytraceSection, "ScreenCheck", 0, 0, 1},
    {kRaytraceSection, "ScreenWidth", 640, 1, 16384},
    {kRaytraceSection, "ScreenHeight", 480, 1, 16384},
    {kRaytraceSection, "Render", 0, 0, 2},
    {kRaytraceSection, "Anti", 0, 0, 2},
    {kRaytraceSection, "AntiWidth", 3, 1, 64},
    {kRaytraceSection, "AntiHeight", 3, 1, 64},
    {kRaytraceSection, "Reflexive", 3, 0, 32},
    {kRaytraceSection, "Palette", 1, 0, 1},
    {kRaytraceSection, "DrawBack", 1, 0, 1},
    {kRaytraceSection, "ListX", 50, 1, 1000},
    {kRaytraceSection, "ListY", 50, 1, 1000},
    {kRaytraceSection, "ListZ", 50, 1, 1000},
    {kRaytraceSection, "Time", 0, 0, 1},
    {kRaytraceSection, "ShowTime", 0, 0, 1},
    {kRaytraceSection, "Alarm", 0, 0, 2},
    {kRaytraceSection, "ThreadPriority", 0, 0, 2},
    {kRaytraceSection, "RehearsalRadio", 0, 0, 2},
    {kRaytraceSection, "Rehearsal", kSheetRehearsalDefault, 1, 4096},
    {kRaytraceSection, "Setting", 1, 0, 1},
    {kRaytraceSection, "incScreenWidth", 1, 1, 16384},
    {kRaytraceSection, "incScreenHeight", 1, 1, 16384},
    {kRaytraceSection, "incReflexive", 1, 1, 32},
    {kRaytraceSection, "incAntiWidth", 1, 1, 64},
    {kRaytraceSection, "incAntiHeight", 1, 1, 64},
    {kRaytraceSection, "incRehearsal", 1, 1, 4096},
    {kRenderSection, "DiffDlg", 0, 0, 1},
    {kRenderSection, "AmbientLightRed", 255, 0, 255},
    {kRenderSection, "AmbientLightGreen", 255, 0, 255},
    {kRenderSection, "AmbientLightBlue", 255, 0, 255},
    {kRenderSection, "AutoLightAngle", 30, -360, 360},
};

// The default passes through here too, so a caller's own default cannot leave the range either.
int Clamp(const RenderSettingKey& row, int value) {
  return std::clamp(value, row.minimum, row.maximum);
}

// `key` must be in the table under one of the two sections, because the row is used without a null
// test. The separate flag lets a caller override the default with any number, 0 included.
int Read(const platform::Profile& profile, std::string_view key, int default_override = 0,
         bool use_override = false) {
  const RenderSettingKey* row = FindRenderSettingKey(kRaytraceSection, key);
  if (row == nullptr) row = FindRenderSettingKey(kRenderSection, key);
  const int fallback = use_override ? default_override : row->default_value;
  return Clamp(*row, profile.GetInt(row->section, row->key, fallback));
}

}  // namespace

const std::vector<RenderSettingKey>& RenderSettingKeys() { return kKeys; }

// A linear search over a few dozen rows; the pointer refers into kKeys and stays valid.
const RenderSettingKey* FindRenderSettingKey(std::string_view section, std::string_view key) {
  for (const RenderSettingKey& row : kKeys)
    if (section == row.section && key == row.key) return &row;
  return nullptr;
}

int ReadRenderSetting(const platform::Profile& profile, std::string_view section,
                      std::string_view key) {
  const RenderSettingKey* row = FindRenderSettingKey(section, key);
  // An unknown key gives 0, which cannot be told apart from a stored 0.
  if (row == nullptr) return 0;
  return Clamp(*row, profile.GetInt(row->section, row->key, row->default_value));
}

int RenderSettings::RehearsalDivisor() const {
  switch (rehearsal_radio) {
    case 0:
      return 4;
    case 1:
      return 16;
    // Covers 2, the free divisor, and whatever else a hand-filled struct may hold.
    default:
      return rehearsal;
  }
}

void FitGridToBudget(int* x, int* y, int* z) {
  *x = std::max(*x, 1);
  *y = std::max(*y, 1);
  *z = std::max(*z, 1);
  // Casting the first factor makes the whole product 64-bit. Sides from the reader are at most
  // 1000, so it reaches 1,000,000,000 at most.
  const std::int64_t cells = static_cast<std::int64_t>(*x) * *y * *z;
  if (cells <= kMaxGridCells) return;
  // The cube root spreads the cut evenly over three sides. For 1000 × 1000 × 50 the ratio is 0.16
  // and the scale about 0.543, giving 542 × 542 × 27 = 7,931,628 cells.
  const double scale = std::cbrt(static_cast<double>(kMaxGridCells) / static_cast<double>(cells));
  int* sides[] = {x, y, z};
  for (int* side : sides) *side = std::max(1, static_cast<int>(std::floor(*side * scale)));
  // Rounding can leave the product a little above the budget.
  while (static_cast<std::int64_t>(*x) * *y * *z > kMaxGridCells) {
    // Taking one from the largest side disturbs the proportions least. It also ends the loop when
    // a side was lifted back to 1, since a product over the budget always has a side above 1.
    int* largest = *std::max_element(std::begin(sides), std::end(sides),
                                     [](int* a, int* b) { return *a < *b; });
    --*largest;
  }
}

RenderSettings ReadRenderSettings(const platform::Profile& profile, int rehearsal_default) {
  RenderSettings s;
  s.screen_check = Read(profile, "ScreenCheck");
  s.screen_width = Read(profile, "ScreenWidth");
  s.screen_height = Read(profile, "ScreenHeight");
  // Values other than 1 and 2 mean plain ray tracing.
  const int render = profile.GetInt(kRaytraceSection, "Render", 0);
  // Clamping would turn a stored 7 into 2, the OpenGL mode; this test turns it into 0.
  s.render = render == 1 || render == 2 ? render : 0;
  s.anti = Read(profile, "Anti");
  s.anti_width = Read(profile, "AntiWidth");
  s.anti_height = Read(profile, "AntiHeight");
  s.reflexive = Read(profile, "Reflexive");
  s.palette = Read(profile, "Palette");
  s.draw_back = Read(profile, "DrawBack");
  s.list_x = Read(profile, "ListX");
  s.list_y = Read(profile, "ListY");
  s.list_z = Read(profile, "ListZ");
  // Needs all three sides, so it runs after they are read. The defaults, 50 × 50 × 50 = 125,000
  // cells, pass unchanged.
  FitGridToBudget(&s.list_x, &s.list_y, &s.list_z);
  s.time = Read(profile, "Time");
  s.show_time = Read(profile, "ShowTime");
  s.alarm = Read(profile, "Alarm");
  s.alarm_wav = profile.GetString(kRaytraceSection, "AlarmWav", "");
  s.alarm_path = profile.GetString(kRaytraceSection, "AlarmPath", "");
  s.thread_priority = Read(profile, "ThreadPriority");
  s.rehearsal_radio = Read(profile, "RehearsalRadio");
  // The one key whose default depends on the caller; a stored value wins over it.
  s.rehearsal = Read(profile, "Rehearsal", rehearsal_default, true);
  s.setting = Read(profile, "Setting");
  s.diff_dlg = Read(profile, "DiffDlg");
  s.ambient_red = Read(profile, "AmbientLightRed");
  s.ambient_green = Read(profile, "AmbientLightGreen");
  s.ambient_blue = Read(profile, "AmbientLightBlue");
  s.auto_light_angle = Read(profile, "AutoLightAngle");
  return s;
}

std::string LibraryRoot(const platform::Profile& profile, std::string_view section,
                        const std::filesystem::path& program_folder) {
  // string_view compares the text, not the address. A section other than the light library's gets
  // the "Material" folder as its default.
  const char* library = section == kLightLibrarySection ? "Light" : "Material";
  return profile.GetString(section, "Root", (program_folder / "Library" / library).string());
}

}  // namespace render
