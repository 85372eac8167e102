/*
 * Moves the sun-shadow settings between SunSettings and the profile, one load and save pair for
 * each group, and the shared conditions between their texts and a property of the drawing.
 * Conditions, height and chart limit are stored as typed text, and the loaders parse them into
 * numbers. Changing a text therefore leaves its number as it was until it is parsed again. Load
 * and save of a group must use the same keys, or a setting is lost between runs.
 */
#include "analysis/sunshadow/sun_settings.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "app/text_style.h"
#include "document/orvane_doc.h"
#include "document/property_records.h"
#include "geometry/settings_values.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"

namespace analysis::sunshadow {

// Takes the parsed numbers, not the texts, so ReadConditionNumbers must have run since the texts
// last changed. The time basis alone comes straight from the texts, and every value but 1 counts
// as true solar time.
SunConditions SunSettings::Sun() const {
  SunConditions c;
  c.latitude = latitude;
  c.longitude = longitude;
  c.declination = declination;
  c.equation_of_time = equation_of_time;
  c.time_basis = texts.time_basis == 1 ? TimeBasis::kCentralStandard : TimeBasis::kTrueSolar;
  return c;
}

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  // localtime_r fills this local struct instead of a buffer shared by the whole process. Its years
  // count from 1900 and its months from 0; the parts are not padded, so 5 March 2001 gives
  // "2001/3/5".
  std::tm local{};
  localtime_r(&now, &local);
  return std::to_string(local.tm_year + 1900) + "/" + std::to_string(local.tm_mon + 1) + "/" +
         std::to_string(local.tm_mday);
}

// Each text is judged alone: one that does not parse leaves its number as it was, while the others
// still take effect. No error is reported, so a caller that must refuse bad input has to check the
// texts itself. Declination and equation of time go through the signed parsers, since both can be
// negative.
void ReadConditionNumbers(SunSettings* s) {
  double v;
  if (ParseAngle(s->texts.latitude, &v) == kFieldOk) s->latitude = v;
  if (ParseAngle(s->texts.longitude, &v) == kFieldOk) s->longitude = v;
  if (ParseSignedAngle(s->texts.declination, &v) == kFieldOk) s->declination = v;
  if (ParseSignedMinutes(s->texts.equation_of_time, &v) == kFieldOk) s->equation_of_time = v;
  if (ParseClockTime(s->texts.start_hour, &v) == kFieldOk) s->start = v;
  if (ParseClockTime(s->texts.end_hour, &v) == kFieldOk) s->end = v;
  if (ParseLength(s->height_text, &v) == kFieldOk) s->height = v;
}

void LoadConditionSettings(const platform::Profile& p, std::string_view today, SunSettings* s) {
  const std::string_view k = kShadowSection;
  s->list_max = p.GetInt(k, "ListMax", 5);
  // A count out of range falls back to 5, not to the nearer limit: 150 gives 5, not 100. This must
  // come before the lists are sized, because a negative count would turn into a huge size.
  if (s->list_max < 0 || s->list_max > 100) s->list_max = 5;
  s->latitude_list.assign(s->list_max, "");
  s->longitude_list.assign(s->list_max, "");
  for (int i = 0; i < s->list_max; ++i) {
    // Keys count from 1 and entries from 0: "IdoList1" fills latitude_list[0].
    s->latitude_list[i] = p.GetString(k, "IdoList" + std::to_string(i + 1), "");
    s->longitude_list[i] = p.GetString(k, "KeidoList" + std::to_string(i + 1), "");
  }
  ConditionTexts& t = s->texts;
  t.latitude = p.GetString(k, "Ido", "36.0");
  t.longitude = p.GetString(k, "Keido", "140.0");
  t.time_basis = p.GetInt(k, "CalcMode", 0);
  t.day_kind = p.GetInt(k, "CalcDay", 0);
  t.any_date = p.GetString(k, "AnyDate", "");
  // A date stored as empty text counts as none, too.
  if (t.any_date.empty()) t.any_date = std::string(today);
  t.declination = p.GetString(k, "Sekii", "-23.45");
  t.equation_of_time = p.GetString(k, "Kinji", "1.86");
  t.start_hour = p.GetString(k, "sTime", "8");
  t.end_hour = p.GetString(k, "eTime", "16");
  // Has to come last, as it parses the texts just loaded. It also parses height_text, which this
  // loader does not fill, so the height follows whatever text s already holds.
  ReadConditionNumbers(s);
}

void SaveConditionSettings(platform::Profile& p, const SunSettings& s) {
  const std::string_view k = kShadowSection;
  p.WriteInt(k, "ListMax", s.list_max);
  // list_max decides how many keys are written, not the size of the lists. With list_max 5 and
  // three latitudes, IdoList4 and IdoList5 are written empty; entries past list_max are not saved.
  for (int i = 0; i < s.list_max; ++i) {
    const auto at = static_cast<std::size_t>(i);
    p.WriteString(k, "IdoList" + std::to_string(i + 1),
                  at < s.latitude_list.size() ? s.latitude_list[at] : "");
    p.WriteString(k, "KeidoList" + std::to_string(i + 1),
                  at < s.longitude_list.size() ? s.longitude_list[at] : "");
  }
  const ConditionTexts& t = s.texts;
  p.WriteString(k, "Ido", t.latitude);
  p.WriteString(k, "Keido", t.longitude);
  p.WriteInt(k, "CalcMode", t.time_basis);
  p.WriteInt(k, "CalcDay", t.day_kind);
  // Kind 8 lies beyond the fixed days 0-7 and is the one that uses the typed date. For a fixed day
  // the date stored earlier is left in the profile.
  if (t.day_kind == 8) p.WriteString(k, "AnyDate", t.any_date);
  p.WriteString(k, "Sekii", t.declination);
  p.WriteString(k, "Kinji", t.equation_of_time);
  p.WriteString(k, "sTime", t.start_hour);
  p.WriteString(k, "eTime", t.end_hour);
}

void LoadPlaneSettings(const platform::Profile& p, SunSettings* s) {
  s->measure_plane = p.GetInt(kShadowSection, "MeasurePlane", 0);
  s->height_text = p.GetString(kShadowSection, "Height", "4000");
  s->plane_layer = p.GetInt(kShadowSection, "PlaneLayer", 1);
  // The layer step is kept in the "AttribDialog" section, not in the shadow section, so saving the
  // plane settings changes a value there.
  s->layer_step = p.GetInt("AttribDialog", "LayerInc", 1);
  double v;
  // A height that does not parse stays in height_text, while height keeps its former number.
  if (ParseLength(s->height_text, &v) == kFieldOk) s->height = v;
}

void SavePlaneSettings(platform::Profile& p, const SunSettings& s) {
  p.WriteInt(kShadowSection, "MeasurePlane", s.measure_plane);
  p.WriteString(kShadowSection, "Height", s.height_text);
  p.WriteInt(kShadowSection, "PlaneLayer", s.plane_layer);
  p.WriteInt("AttribDialog", "LayerInc", s.layer_step);
}

void LoadTimeSettings(const platform::Profile& p, SunSettings* s) {
  const std::string_view k = kShadowSection;
  // 2 stands for "not stored"; a stored 2 is treated the same way.
  s->time_pit = p.GetInt(k, "TimePit", 2);
  s->time_any = p.GetInt(k, "TimeAny", 0);
  if (s->time_pit == 2) {
    // Only the older key: it chose between the pitch and the any-times.
    const bool any = p.GetInt(k, "TimeType", 0) != 0;
    // TimeType 0 gives pitch 1 and any 0, every other value the reverse. This also replaces the
    // TimeAny value read above.
    s->time_pit = any ? 0 : 1;
    s->time_any = any ? 1 : 0;
  }
  s->time_pitch = p.GetInt(k, "TimePitch", 60);
  s->time_times = p.GetString(k, "TimeTime", "");
  s->time_attr = p.GetInt(k, "TimeAttr", 0);
  s->time_layer = p.GetInt(k, "TimeLayer", 1);
  s->time_str = p.GetInt(k, "TimeStr", 1);
  ReadTextStyleProfile(p, &s->time_style, k, "Time");
}

void SaveTimeSettings(platform::Profile& p, SunSettings& s) {
  const std::string_view k = kShadowSection;
  // Once 0 or 1 is stored here, the next load no longer looks at the older TimeType key, which is
  // left as it was.
  p.WriteInt(k, "TimePit", s.time_pit);
  p.WriteInt(k, "TimeAny", s.time_any);
  p.WriteInt(k, "TimePitch", s.time_pitch);
  p.WriteString(k, "TimeTime", s.time_times);
  p.WriteInt(k, "TimeAttr", s.time_attr);
  p.WriteInt(k, "TimeLayer", s.time_layer);
  p.WriteInt(k, "TimeStr", s.time_str);
  WriteTextStyleProfile(p, s.time_style, k, "Time");
}

void LoadEqualSettings(const platform::Profile& p, SunSettings* s) {
  const std::string_view k = kShadowSection;
  // The key names carry ten times the hours and follow the order of kEqualHours: "Equal15" is
  // entry 1, 1.5 hours, and "Equal80" is entry 9, 8 hours.
  static const char* kKeys[10] = {"Equal10", "Equal15", "Equal20", "Equal25", "Equal30",
                                  "Equal40", "Equal50", "Equal60", "Equal70", "Equal80"};
  for (int i = 0; i < 10; ++i) s->equal[i] = p.GetInt(k, kKeys[i], 0);
  s->equal_any = p.GetInt(k, "EqualAny", 0);
  s->equal_times = p.GetString(k, "EqualTime", "");
  s->equal_attr = p.GetInt(k, "EqualAttr", 0);
  s->equal_layer = p.GetInt(k, "EqualLayer", 1);
  s->equal_str = p.GetInt(k, "EqualStr", 1);
  ReadTextStyleProfile(p, &s->equal_style, k, "Equal");
}

void SaveEqualSettings(platform::Profile& p, SunSettings& s) {
  const std::string_view k = kShadowSection;
  // Must stay in the order of the table in LoadEqualSettings; otherwise a box would come back as
  // another duration.
  static const char* kKeys[10] = {"Equal10", "Equal15", "Equal20", "Equal25", "Equal30",
                                  "Equal40", "Equal50", "Equal60", "Equal70", "Equal80"};
  for (int i = 0; i < 10; ++i) p.WriteInt(k, kKeys[i], s.equal[i]);
  p.WriteInt(k, "EqualAny", s.equal_any);
  p.WriteString(k, "EqualTime", s.equal_times);
  p.WriteInt(k, "EqualAttr", s.equal_attr);
  p.WriteInt(k, "EqualLayer", s.equal_layer);
  p.WriteInt(k, "EqualStr", s.equal_str);
  WriteTextStyleProfile(p, s.equal_style, k, "Equal");
}

void LoadChartSettings(const platform::Profile& p, SunSettings* s) {
  const std::string_view k = kShadowSection;
  s->measure_point = p.GetInt(k, "MeasurePoint", 0);
  // A stored layer out of range moves to the nearer end: 0 becomes 1 and 300 becomes 255.
  s->point_layer = std::clamp(p.GetInt(k, "PointLayer", 1), 1, 255);
  s->chart_attr = p.GetInt(k, "ChartAttr", 0);
  s->chart_layer = std::clamp(p.GetInt(k, "ChartLayer", 1), 1, 255);
  ReadTextStyleProfile(p, &s->chart_style, k, "Chart");
  s->chart_over = p.GetInt(k, "ChartOver", 0);
  s->chart_time = p.GetString(k, "ChartTime", "3");
  double limit = 0;
  // Text that does not parse gives 3 hours, whatever limit s held before; chart_time itself keeps
  // the stored text.
  s->chart_limit = ParseClockTime(s->chart_time, &limit) == kFieldOk ? limit : 3.0;
  s->chart_point_num = p.GetInt(k, "ChartPointNum", 1);
  s->chart_point_attr = p.GetInt(k, "ChartPointAttr", 0);
  s->chart_shadow = p.GetInt(k, "ChartShadow", 1);
  s->chart_sunlight = p.GetInt(k, "ChartSunLight", 1);
  s->chart_zone = p.GetInt(k, "ChartZone", 0);
  s->chart_bar = p.GetInt(k, "ChartBar", 0);
  s->chart_result_x = p.GetInt(k, "ChartResultX", -1);
  s->chart_result_y = p.GetInt(k, "ChartResultY", -1);
  s->chart_bar_length = settings_values::ReadDouble(p, k, "ChartBarLenMag", 50.0);
  // The isfinite test is needed beside the comparison: NaN <= 0 is false, so NaN would otherwise
  // get through.
  if (!std::isfinite(s->chart_bar_length) || s->chart_bar_length <= 0) s->chart_bar_length = 50.0;
}

// Two loaded values are not written. chart_limit is worked out again from ChartTime, and a bar
// length set under ChartBarLenMag stays in the profile untouched.
void SaveChartSettings(platform::Profile& p, SunSettings& s) {
  const std::string_view k = kShadowSection;
  p.WriteInt(k, "MeasurePoint", s.measure_point);
  p.WriteInt(k, "PointLayer", s.point_layer);
  p.WriteInt(k, "ChartAttr", s.chart_attr);
  p.WriteInt(k, "ChartLayer", s.chart_layer);
  WriteTextStyleProfile(p, s.chart_style, k, "Chart");
  p.WriteInt(k, "ChartOver", s.chart_over);
  p.WriteString(k, "ChartTime", s.chart_time);
  p.WriteInt(k, "ChartPointNum", s.chart_point_num);
  p.WriteInt(k, "ChartPointAttr", s.chart_point_attr);
  p.WriteInt(k, "ChartShadow", s.chart_shadow);
  p.WriteInt(k, "ChartSunLight", s.chart_sunlight);
  p.WriteInt(k, "ChartZone", s.chart_zone);
  p.WriteInt(k, "ChartBar", s.chart_bar);
  p.WriteInt(k, "ChartResultX", s.chart_result_x);
  p.WriteInt(k, "ChartResultY", s.chart_result_y);
}

void LoadSheetSettings(const platform::Profile& p, SunSettings* s) {
  const std::string_view k = kShadowSection;
  s->sheet_rounding = p.GetInt(k, "MarumeMode", 0);
  s->sheet_digits_text = p.GetString(k, "MagEffectiveNum", "3");
  const std::string& d = s->sheet_digits_text;
  // Only a single character 0-9 counts: "5" gives 5, while "12", "x" and empty text give 3. The
  // text is kept as stored, so it can differ from the number in use.
  s->sheet_digits = !d.empty() && d.size() == 1 && d[0] >= '0' && d[0] <= '9' ? d[0] - '0' : 3;
  s->sheet_unit = p.GetInt(k, "MagUnit", 0);
  s->sheet_text_layer_attr = p.GetInt(k, "MagStrLayerAttr", 0);
  s->sheet_text_layer = std::clamp(p.GetInt(k, "MagStrLayer", 1), 1, 255);
  s->sheet_text_colour_attr = p.GetInt(k, "MagStrColorAttr", 0);
  // Colours end at 252 where layers end at 255, so a stored colour of 255 becomes 252.
  s->sheet_text_colour = std::clamp(p.GetInt(k, "MagStrColor", 1), 1, 252);
  s->sheet_line_layer_attr = p.GetInt(k, "MagLineLayerAttr", 0);
  s->sheet_line_layer = std::clamp(p.GetInt(k, "MagLineLayer", 1), 1, 255);
  s->sheet_line_colour_attr = p.GetInt(k, "MagLineColorAttr", 0);
  s->sheet_line_colour = std::clamp(p.GetInt(k, "MagLineColor", 1), 1, 252);
}

void SaveSheetSettings(platform::Profile& p, const SunSettings& s) {
  const std::string_view k = kShadowSection;
  p.WriteInt(k, "MarumeMode", s.sheet_rounding);
  p.WriteString(k, "MagEffectiveNum", s.sheet_digits_text);
  p.WriteInt(k, "MagUnit", s.sheet_unit);
  p.WriteInt(k, "MagStrLayerAttr", s.sheet_text_layer_attr);
  p.WriteInt(k, "MagStrLayer", s.sheet_text_layer);
  p.WriteInt(k, "MagStrColorAttr", s.sheet_text_colour_attr);
  p.WriteInt(k, "MagStrColor", s.sheet_text_colour);
  p.WriteInt(k, "MagLineLayerAttr", s.sheet_line_layer_attr);
  p.WriteInt(k, "MagLineLayer", s.sheet_line_layer);
  p.WriteInt(k, "MagLineColorAttr", s.sheet_line_colour_attr);
  p.WriteInt(k, "MagLineColor", s.sheet_line_colour);
  // The same key as in SaveTimeSettings, so the later save wins. LoadSheetSettings does not read
  // it: s must have been through LoadTimeSettings first, or the default of 60 replaces the stored
  // pitch.
  p.WriteInt(k, "TimePitch", s.time_pitch);
}

// Every false return comes before texts is touched, so the caller keeps its own conditions. On
// success only the texts change; the numbers need ReadConditionNumbers afterwards.
bool LoadSharedConditions(document::COrvaneDoc& doc, ConditionTexts* texts) {
  // Compacting comes before the search, so that the index found belongs to the records as they
  // stand when the property is read.
  doc.Compact();
  // StoreSharedConditions writes the name in CP932, so the search must use the same bytes; the
  // UTF-8 form would not match.
  const std::string name = platform::Utf8ToCp932(kConditionNameUtf8);
  const int index = doc.FindPropertyWithValue(kConditionOwner, name, 0);
  if (index < 0) return false;
  document::PropertySetItem item;
  if (doc.ReadProperty(index, &item) < 0) return false;
  // A property of raw bytes under this name is not a condition string and counts as none.
  if (item.kind == document::kPropertyBytes) return false;
  // The condition string is ASCII; other bytes read as they are.
  ReadConditionString(platform::Cp932ToUtf8(item.value), texts);
  return true;
}

int StoreSharedConditions(document::COrvaneDoc& doc, const ConditionTexts& texts) {
  document::PropertySetItem item;
  item.kind = document::kPropertyString;
  item.flag = 0;
  item.owner = std::string(kConditionOwner);
  item.name = platform::Utf8ToCp932(kConditionNameUtf8);
  item.value = platform::Utf8ToCp932(BuildConditionString(texts));
  // The length is in CP932 bytes and includes one for the closing zero: a value of 20 bytes gives
  // 21. It has to be taken after the conversion, as the UTF-8 length can differ.
  item.data_length = static_cast<std::uint32_t>(item.value.size() + 1);
  const int index = doc.StoreProperty(item, false);
  // Only a record that was stored marks the drawing as modified; a negative index goes back to the
  // caller with neither mark set.
  if (index >= 0) {
    doc.MarkPrimitiveCreated(index);
    doc.SetModifiedFlag(true);
  }
  return index;
}

}  // namespace analysis::sunshadow
