// What the sun-shadow command keeps between runs: the conditions, the
// measurement plane and the settings of the time-shadow and equal-time
// diagrams (settings section "Shadow"), and the conditions kept in the
// drawing as the property "TESK_SYSTEM_PLAN" / "日影計算条件 共通".
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/sunshadow/shadow_conditions.h"
#include "text/text_style.h"

namespace document {
class COrvaneDoc;
}
namespace platform {
class Profile;
}

namespace analysis::sunshadow {

inline constexpr std::string_view kShadowSection = "Shadow";
inline constexpr std::string_view kConditionOwner = "TESK_SYSTEM_PLAN";
inline constexpr std::string_view kConditionNameUtf8 = "日影計算条件 共通";

// Durations of the ten boxes of the equal-time dialog, in hours.
inline constexpr std::array<double, 10> kEqualHours = {1, 1.5, 2, 2.5, 3, 4, 5, 6, 7, 8};

struct SunSettings {
  // Conditions, as typed, and their numbers (set by the dialogs' OK).
  int list_max = 5;
  std::vector<std::string> latitude_list, longitude_list;
  ConditionTexts texts;
  double latitude = 36, longitude = 140, declination = -23.45, equation_of_time = 1.86;
  double start = 8, end = 16;
  // The measurement plane.
  int measure_plane = 0;  // 0 plane at the height, 1 planes of the plane layer
  std::string height_text = "4000";
  double height = 4000;
  int plane_layer = 1;
  // Time shadows.
  int time_pit = 1, time_any = 0, time_pitch = 60;
  std::string time_times;
  int time_attr = 0, time_layer = 1, time_str = 1;
  document::TextStyle time_style{};
  int time_style_index = -1;
  // Equal-time lines.
  std::array<int, 10> equal{};
  int equal_any = 0;
  std::string equal_times;
  int equal_attr = 0, equal_layer = 1, equal_str = 1;
  document::TextStyle equal_style{};
  int equal_style_index = -1;
  // The shadow chart.
  int measure_point = 0;  // 0 picked in the drawing, 1 the points of the point layer
  int point_layer = 1;
  int chart_attr = 0, chart_layer = 1;
  document::TextStyle chart_style{};
  int chart_style_index = -1;
  int chart_over = 0;
  std::string chart_time = "3";
  double chart_limit = 3;  // chart_time in hours
  int chart_point_num = 1, chart_point_attr = 0;
  int chart_shadow = 1, chart_sunlight = 1, chart_zone = 0, chart_bar = 0;
  int chart_result_x = -1, chart_result_y = -1;
  double chart_bar_length = 50.0;  // in text heights
  // The azimuth and magnification sheet.
  int sheet_rounding = 0;  // 0 up, 1 down, 2 half up
  std::string sheet_digits_text = "3";
  int sheet_digits = 3;
  int sheet_unit = 0;  // 0 degrees, 1 degrees and minutes, 2 with seconds
  int sheet_text_layer_attr = 0, sheet_text_layer = 1;
  int sheet_text_colour_attr = 0, sheet_text_colour = 1;
  int sheet_line_layer_attr = 0, sheet_line_layer = 1;
  int sheet_line_colour_attr = 0, sheet_line_colour = 1;
  // "AttribDialog"/"LayerInc".
  int layer_step = 1;

  // The conditions read from their texts (what OK checked).
  SunConditions Sun() const;
};

// `today` is the any date used when none is stored ("yyyy/m/d").
void LoadConditionSettings(const platform::Profile& p, std::string_view today, SunSettings* s);
void SaveConditionSettings(platform::Profile& p, const SunSettings& s);
void LoadPlaneSettings(const platform::Profile& p, SunSettings* s);
void SavePlaneSettings(platform::Profile& p, const SunSettings& s);
void LoadTimeSettings(const platform::Profile& p, SunSettings* s);
void SaveTimeSettings(platform::Profile& p, SunSettings& s);
void LoadChartSettings(const platform::Profile& p, SunSettings* s);
void SaveChartSettings(platform::Profile& p, SunSettings& s);
void LoadSheetSettings(const platform::Profile& p, SunSettings* s);
void SaveSheetSettings(platform::Profile& p, const SunSettings& s);
void LoadEqualSettings(const platform::Profile& p, SunSettings* s);
void SaveEqualSettings(platform::Profile& p, SunSettings& s);
// The numbers of the condition texts, as far as they read.
void ReadConditionNumbers(SunSettings* s);

// Replaces the texts by those kept in the drawing; false when it keeps none.
bool LoadSharedConditions(document::COrvaneDoc& doc, ConditionTexts* texts);
// Keeps the texts in the drawing (replacing what it kept); the record's
// index, or -1.
int StoreSharedConditions(document::COrvaneDoc& doc, const ConditionTexts& texts);

// Today's local date as "yyyy/m/d".
std::string TodayText();

}  // namespace analysis::sunshadow
