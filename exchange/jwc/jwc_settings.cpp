/*
 * Keeps the tables that translate layers, colours, line types and groups between JWC files and the
 * drawing, in two stores. The constructors fill built-in values, LoadJwcSettings overlays what the
 * profile holds, and SaveJwcSettings writes the same keys back. Separate setting files, one kind
 * for reading and one for writing, carry most of the same tables under other section and key
 * names; a mark in each tells the kinds apart. The pen table is shared by both directions.
 * Functions that handle setting files return an empty string on success and otherwise a message to
 * show.
 */
#include "exchange/jwc/jwc_settings.h"

#include <algorithm>

#include "exchange/jwc/jwc_file.h"
#include "geometry/format_double.h"
#include "geometry/settings_values.h"
#include "platform/cp932.h"
#include "platform/ini_file.h"
#include "platform/settings_store.h"

namespace exchange::jwc {
namespace {

// Profile sections. The load and save functions below must use the same section and key for a
// value, or it falls back to its earlier value at the next load.
constexpr char kRead[] = "JWCRead";
constexpr char kWrite[] = "JWCWrite";
constexpr char kRw[] = "JWCRW";

// Indexed by the JWC number itself, so the first entry of each table stands for 0 and repeats the
// entry for 1.
constexpr int kReadColors[8] = {5, 5, 7, 4, 6, 3, 1, 2};
constexpr int kReadLineTypes[10] = {1, 1, 3, 2, 2, 4, 4, 5, 5, 3};
constexpr int kWriteLineTypes[6] = {1, 1, 4, 2, 5, 7};

// Builds numbered profile keys without padding: Key("Layer", 12) gives "Layer12".
std::string Key(const char* name, int n) { return name + std::to_string(n); }

// Built-in JWC colour for drawing colour c. Colours 1 to 32 repeat a run of eight, so 10 takes
// kRun[9 % 8] = 6. Colours 35 to 246 go in blocks of four through six values: 35 to 38 give 4, 39
// to 42 give 3, and 59 starts the cycle again with 4. The rest are fixed, 2 for 0 and for 249
// upwards.
int DefaultWriteColor(int c) {
  if (c == 0) return 2;
  if (c <= 32) {
    static constexpr int kRun[8] = {6, 6, 5, 3, 1, 4, 2, 2};
    return kRun[(c - 1) % 8];
  }
  if (c <= 34) return 6;
  if (c <= 246) {
    static constexpr int kOrder[6] = {4, 3, 1, 6, 5, 6};
    return kOrder[((c - 35) / 4) % 6];
  }
  if (c <= 248) return 6;
  return 2;
}

// Line types above 5 have no table entry and become 1; t must not be negative.
int DefaultWriteLineType(int t) { return t <= 5 ? kWriteLineTypes[t] : 1; }

// Keys of the setting files.
std::string GroupKey(int g) {
  // One lower-case hex digit, so g must be 0 to 15: group 10 has the key "a".
  static constexpr char kHex[] = "0123456789abcdef";
  return std::string(1, kHex[g]);
}

// An empty result means the file was saved. On failure the message gets the path on its own line,
// then the reason if Save supplied one.
std::string SaveIni(const platform::IniFile& ini, const std::filesystem::path& path) {
  std::string error;
  if (!ini.Save(path, &error)) {
    std::string message = kJwcSettingFileWriteFailed;
    message += "\n" + path.string();
    if (!error.empty()) message += "\n" + error;
    return message;
  }
  return {};
}

void SetInt(platform::IniFile* ini, std::string_view section, std::string_view key, int value) {
  ini->Set(section, key, std::to_string(value));
}

}  // namespace

JwcReadSettings::JwcReadSettings() {
  // Only 0 to 7 come from the table; 8 to 16 map to themselves and are not touched by the profile
  // or the setting files.
  for (int c = 0; c <= 16; ++c) colors[c] = c <= 7 ? kReadColors[c] : c;
  layers[0] = 0;
  // Entry k belongs to JWC layer k - 1, and 257 is the extra entry stored as "HOJO" in setting
  // files. The cap makes 255, 256 and 257 all give layer 255.
  for (int k = 1; k <= 257; ++k) layers[k] = std::min(k, 255);
  for (int t = 0; t <= 9; ++t) line_types[t] = kReadLineTypes[t];
  groups[0] = 0;
  // Entry g belongs to JWC group g - 1, with 17 for "HOJO": group 0 becomes 1000 and "HOJO" 17000.
  for (int g = 1; g <= 17; ++g) groups[g] = 1000 * g;
}

JwcWriteSettings::JwcWriteSettings() {
  for (int c = 0; c < 256; ++c) colors[c] = DefaultWriteColor(c);
  for (int l = 0; l <= 256; ++l) layers[l] = l;
  for (int t = 0; t <= 32; ++t) line_types[t] = DefaultWriteLineType(t);
}

// Limits the value on use, not on load, so an out-of-range number in the profile is kept and saved
// back unchanged: 0 acts as 1 and 15 as 10.
int JwcWriteSettings::ThresholdTextType() const { return std::clamp(nThresholdTextType, 1, 10); }

JwcPenTable::JwcPenTable() {
  pens[0] = 0;
  // Pens are held counting from 0 but stored in setting files counting from 1. Entry 7 is the
  // dimension pen.
  for (int k = 1; k <= 7; ++k) pens[k] = k - 1;
}

// Overlays the profile on the values already in `settings`: each current value is the default for
// its key, so a missing key leaves it alone. Pass a freshly constructed object to get the built-in
// values for whatever the profile lacks.
void LoadJwcSettings(const platform::Profile& profile, JwcSettings* settings) {
  using settings_values::ReadDouble;
  JwcReadSettings& r = settings->read;
  auto read_int = [&](const char* section, const std::string& key, int* value) {
    *value = profile.GetInt(section, key, *value);
  };
  read_int(kRead, "bHankakuWidth", &r.bHankakuWidth);
  read_int(kRead, "nTextWidth", &r.nTextWidth);
  read_int(kRead, "bZeroWidthZenHanMix", &r.bZeroWidthZenHanMix);
  read_int(kRead, "bHalfWidthAllHan", &r.bHalfWidthAllHan);
  read_int(kRead, "nPointType", &r.nPointType);
  read_int(kRead, "bPointCircle", &r.bPointCircle);
  r.PointCircleR = ReadDouble(profile, kRead, "PointCircleR", r.PointCircleR);
  read_int(kRead, "nFont", &r.nFont);
  read_int(kRead, "bDimension", &r.bDimension);
  for (int c = 1; c <= 7; ++c) read_int(kRead, Key("Color", c), &r.colors[c]);
  for (int k = 1; k <= 257; ++k) read_int(kRead, Key("Layer", k), &r.layers[k]);
  for (int t = 1; t <= 9; ++t) read_int(kRead, Key("Ltype", t), &r.line_types[t]);
  for (int g = 1; g <= 17; ++g) read_int(kRead, Key("Group", g), &r.groups[g]);
  // The key is spelled "Dimline", unlike the field; SaveJwcSettings uses the same spelling, so
  // change both or neither.
  read_int(kRead, "Dimline", &r.DimLine);
  read_int(kRead, "DimCircle", &r.DimCircle);
  read_int(kRead, "DimText", &r.DimText);

  JwcWriteSettings& w = settings->write;
  read_int(kWrite, "nThresholdTextType", &w.nThresholdTextType);
  read_int(kWrite, "nJwcRed", &w.nJwcRed);
  read_int(kWrite, "nHankakuText", &w.nHankakuText);
  read_int(kWrite, "bHankakuHaba2", &w.bHankakuHaba2);
  read_int(kWrite, "bCirclePoint", &w.bCirclePoint);
  w.CirclePointR = ReadDouble(profile, kWrite, "CirclePointR", w.CirclePointR);
  read_int(kWrite, "nOrigin", &w.nOrigin);
  read_int(kWrite, "bPenDiff", &w.bPenDiff);
  // Entry 0 and those above 252 have no key and keep their constructed values.
  for (int c = 1; c <= 252; ++c) read_int(kWrite, Key("Color", c), &w.colors[c]);
  for (int l = 1; l <= 256; ++l) read_int(kWrite, Key("Layer", l), &w.layers[l]);
  for (int t = 1; t <= 32; ++t) read_int(kWrite, Key("Ltype", t), &w.line_types[t]);
  read_int(kWrite, "HojoLayer", &w.HojoLayer);
  read_int(kWrite, "HojoGroup", &w.HojoGroup);
  read_int(kWrite, "bHojoLayer", &w.bHojoLayer);
  read_int(kWrite, "bHojoGroup", &w.bHojoGroup);

  // The pens have a section of their own because both the read and the write setting files change
  // this one table.
  for (int k = 1; k <= 7; ++k) read_int(kRw, Key("Pen", k), &settings->pens.pens[k]);
}

// Mirrors LoadJwcSettings key for key. The radii go through DoubleText as strings, the counterpart
// of ReadDouble.
void SaveJwcSettings(platform::Profile& profile, const JwcSettings& settings) {
  using settings_values::DoubleText;
  const JwcReadSettings& r = settings.read;
  profile.WriteInt(kRead, "bHankakuWidth", r.bHankakuWidth);
  profile.WriteInt(kRead, "nTextWidth", r.nTextWidth);
  profile.WriteInt(kRead, "bZeroWidthZenHanMix", r.bZeroWidthZenHanMix);
  profile.WriteInt(kRead, "bHalfWidthAllHan", r.bHalfWidthAllHan);
  profile.WriteInt(kRead, "nPointType", r.nPointType);
  profile.WriteInt(kRead, "bPointCircle", r.bPointCircle);
  profile.WriteString(kRead, "PointCircleR", DoubleText(r.PointCircleR));
  profile.WriteInt(kRead, "nFont", r.nFont);
  profile.WriteInt(kRead, "bDimension", r.bDimension);
  for (int c = 1; c <= 7; ++c) profile.WriteInt(kRead, Key("Color", c), r.colors[c]);
  for (int k = 1; k <= 257; ++k) profile.WriteInt(kRead, Key("Layer", k), r.layers[k]);
  for (int t = 1; t <= 9; ++t) profile.WriteInt(kRead, Key("Ltype", t), r.line_types[t]);
  for (int g = 1; g <= 17; ++g) profile.WriteInt(kRead, Key("Group", g), r.groups[g]);
  profile.WriteInt(kRead, "Dimline", r.DimLine);
  profile.WriteInt(kRead, "DimCircle", r.DimCircle);
  profile.WriteInt(kRead, "DimText", r.DimText);

  const JwcWriteSettings& w = settings.write;
  profile.WriteInt(kWrite, "nThresholdTextType", w.nThresholdTextType);
  profile.WriteInt(kWrite, "nJwcRed", w.nJwcRed);
  profile.WriteInt(kWrite, "nHankakuText", w.nHankakuText);
  profile.WriteInt(kWrite, "bHankakuHaba2", w.bHankakuHaba2);
  profile.WriteInt(kWrite, "bCirclePoint", w.bCirclePoint);
  profile.WriteString(kWrite, "CirclePointR", DoubleText(w.CirclePointR));
  profile.WriteInt(kWrite, "nOrigin", w.nOrigin);
  profile.WriteInt(kWrite, "bPenDiff", w.bPenDiff);
  for (int c = 1; c <= 252; ++c) profile.WriteInt(kWrite, Key("Color", c), w.colors[c]);
  for (int l = 1; l <= 256; ++l) profile.WriteInt(kWrite, Key("Layer", l), w.layers[l]);
  for (int t = 1; t <= 32; ++t) profile.WriteInt(kWrite, Key("Ltype", t), w.line_types[t]);
  profile.WriteInt(kWrite, "HojoLayer", w.HojoLayer);
  profile.WriteInt(kWrite, "HojoGroup", w.HojoGroup);
  profile.WriteInt(kWrite, "bHojoLayer", w.bHojoLayer);
  profile.WriteInt(kWrite, "bHojoGroup", w.bHojoGroup);

  for (int k = 1; k <= 7; ++k) profile.WriteInt(kRw, Key("Pen", k), settings.pens.pens[k]);
}

// A stored page outside 0 to pages - 1 gives page 0: with 3 pages, a stored 5 opens the first.
// SaveJwcSheetPage stores without checking, so the check has to be here.
int LoadJwcSheetPage(const platform::Profile& profile, bool write_sheet, int pages) {
  const int page =
      profile.GetInt("General", write_sheet ? "JwcWriteDialogPage" : "JwcReadDialogPage", 0);
  return page >= 0 && page < pages ? page : 0;
}

void SaveJwcSheetPage(platform::Profile& profile, bool write_sheet, int page) {
  profile.WriteInt("General", write_sheet ? "JwcWriteDialogPage" : "JwcReadDialogPage", page);
}

std::string JwcRadiusText(double radius) {
  return geometry::FormatDoubleString(radius, geometry::kDecimalsTrim);
}

// --- Setting files ---------------------------------------------------------

std::string SaveJwcReadSettingFile(const std::filesystem::path& path,
                                   const JwcReadSettings& r, const JwcPenTable& pens,
                                   const std::string& radius_text) {
  // The radius is written from `radius_text`, exactly as the caller passes it, not from
  // r.PointCircleR. nPointType and bHankakuWidth are not part of this file.
  platform::IniFile ini;
  // The mark ApplyJwcReadSettingFile looks for before it accepts a file.
  SetInt(&ini, "JWCReadSetting", "JWCR", 1);
  // Stored counting from 1, so pen 0 is written as 1; the reader subtracts it again.
  for (int k = 1; k <= 6; ++k) SetInt(&ini, "PenNoTable", std::to_string(k), pens.pens[k] + 1);
  SetInt(&ini, "PenNoTable", "Dimension", pens.pens[7] + 1);
  for (int k = 1; k <= 6; ++k) SetInt(&ini, "ColorTable", std::to_string(k), r.colors[k]);
  SetInt(&ini, "ColorTable", "Dimension", r.colors[7]);
  SetInt(&ini, "ReadDimension", "bDimension", r.bDimension);
  SetInt(&ini, "ReadDimension", "nDimLine", r.DimLine);
  SetInt(&ini, "ReadDimension", "nDimCircle", r.DimCircle);
  SetInt(&ini, "ReadDimension", "nDimText", r.DimText);
  // Keys are layer display names, which count from 0, while the table counts from 1, hence k + 1.
  for (int k = 0; k < kJwcLayers; ++k)
    SetInt(&ini, "LayerTable", JwcLayerDisplayName(k), r.layers[k + 1]);
  SetInt(&ini, "LayerTable", "HOJO", r.layers[257]);
  for (int g = 0; g < kJwcGroups; ++g) SetInt(&ini, "GroupTable", GroupKey(g), r.groups[g + 1]);
  SetInt(&ini, "GroupTable", "HOJO", r.groups[17]);
  for (int t = 1; t <= 9; ++t) SetInt(&ini, "LTypeTable", std::to_string(t), r.line_types[t]);
  SetInt(&ini, "TextSetting", "nTextWidth", r.nTextWidth);
  SetInt(&ini, "TextSetting", "bZeroWidthZenHanMix", r.bZeroWidthZenHanMix);
  SetInt(&ini, "TextSetting", "bHalfWidthAllHan", r.bHalfWidthAllHan);
  SetInt(&ini, "TextSetting", "nFont", r.nFont);
  SetInt(&ini, "PointToCircle", "bPointCircle", r.bPointCircle);
  ini.Set("PointToCircle", "strPointCircleR", radius_text);
  return SaveIni(ini, path);
}

std::string ApplyJwcReadSettingFile(const platform::IniFile& ini, JwcReadSettings* r,
                                    JwcPenTable* pens, std::string* radius_text) {
  // Checked before anything is assigned, so a refused file leaves all the outputs as they were. A
  // missing mark reads as 0 and is refused too.
  if (ini.GetInt("JWCReadSetting", "JWCR", 0) == 0) return kJwcNotReadSettingFileText;
  // A fresh object supplies defaults that don't depend on what `r` holds at the moment.
  const JwcReadSettings builtin;
  for (int k = 1; k <= 6; ++k)
    pens->pens[k] = ini.GetInt("PenNoTable", std::to_string(k), builtin.colors[k]) - 1;
  pens->pens[7] = ini.GetInt("PenNoTable", "Dimension", 2) - 1;
  for (int k = 1; k <= 6; ++k) r->colors[k] = ini.GetInt("ColorTable", std::to_string(k), k);
  r->colors[7] = ini.GetInt("ColorTable", "Dimension", 2);
  r->bDimension = ini.GetInt("ReadDimension", "bDimension", 0);
  r->DimLine = ini.GetInt("ReadDimension", "nDimLine", 1);
  r->DimCircle = ini.GetInt("ReadDimension", "nDimCircle", 1);
  r->DimText = ini.GetInt("ReadDimension", "nDimText", 1);
  for (int k = 1; k <= kJwcLayers; ++k)
    r->layers[k] = ini.GetInt("LayerTable", JwcLayerDisplayName(k - 1), std::min(k, 255));
  r->layers[257] = ini.GetInt("LayerTable", "HOJO", 255);
  // A missing group key gives the constructor's value: key "a" is g = 10, which fills groups[11]
  // with 11000.
  for (int g = 0; g < kJwcGroups; ++g)
    r->groups[g + 1] = ini.GetInt("GroupTable", GroupKey(g), 1000 * (g + 1));
  r->groups[17] = ini.GetInt("GroupTable", "HOJO", 17000);
  for (int t = 1; t <= 9; ++t)
    r->line_types[t] = ini.GetInt("LTypeTable", std::to_string(t), builtin.line_types[t]);
  // From here a missing key keeps the current value, whereas the tables and dimension values above
  // fall back to fixed defaults.
  r->nTextWidth = ini.GetInt("TextSetting", "nTextWidth", r->nTextWidth);
  r->bZeroWidthZenHanMix = ini.GetInt("TextSetting", "bZeroWidthZenHanMix", r->bZeroWidthZenHanMix);
  r->bHalfWidthAllHan = ini.GetInt("TextSetting", "bHalfWidthAllHan", r->bHalfWidthAllHan);
  r->nFont = ini.GetInt("TextSetting", "nFont", r->nFont);
  // The radius is handed back as text, cut to the limit of 15; r->PointCircleR is not changed
  // here, so turning the text into a number is left to the caller.
  r->bPointCircle = ini.GetInt("PointToCircle", "bPointCircle", r->bPointCircle);
  *radius_text = std::string(platform::TruncateCp932(
      ini.GetString("PointToCircle", "strPointCircleR", *radius_text), 15));
  return {};
}

std::string LoadJwcReadSettingFile(const std::filesystem::path& path, JwcReadSettings* settings,
                                   JwcPenTable* pens, std::string* radius_text) {
  platform::IniFile ini;
  ini.Load(path);  // an unreadable file has no mark
  return ApplyJwcReadSettingFile(ini, settings, pens, radius_text);
}

std::string SaveJwcWriteSettingFile(const std::filesystem::path& path,
                                    const JwcWriteSettings& w, const JwcPenTable& pens,
                                    const std::string& radius_text) {
  platform::IniFile ini;
  SetInt(&ini, "JWCWriteSetting", "JWCW", 1);
  // Just pens 1 to 6 are in this file; the dimension pen belongs to the read setting file.
  for (int k = 1; k <= 6; ++k) SetInt(&ini, "PenNoTable", std::to_string(k), pens.pens[k] + 1);
  for (int c = 1; c <= 252; ++c) SetInt(&ini, "ColorTable", std::to_string(c), w.colors[c]);
  // The drawing layer is the key and the JWC layer the value, the reverse of the read file. The
  // value is a display name, so the table entry is lowered by 1 to get the name's index.
  for (int l = 1; l <= 255; ++l)
    ini.Set("LayerTable", std::to_string(l), JwcLayerDisplayName(w.layers[l] - 1));
  SetInt(&ini, "HojoWrite", "HojoLayer", w.HojoLayer);
  SetInt(&ini, "HojoWrite", "HojoGroup", w.HojoGroup);
  SetInt(&ini, "HojoWrite", "bHojoLayer", w.bHojoLayer);
  SetInt(&ini, "HojoWrite", "bHojoGroup", w.bHojoGroup);
  for (int t = 1; t <= 32; ++t) SetInt(&ini, "LTypeTable", std::to_string(t), w.line_types[t]);
  SetInt(&ini, "PenDiff", "bPenDiff", w.bPenDiff);
  SetInt(&ini, "TextSetting", "nHankakuText", w.nHankakuText);
  SetInt(&ini, "TextSetting", "bHankakuHaba2", w.bHankakuHaba2);
  SetInt(&ini, "TextSetting", "nOrigin", w.nOrigin);
  SetInt(&ini, "CircleToPoint", "bCirclePoint", w.bCirclePoint);
  ini.Set("CircleToPoint", "strCirclePointR", radius_text);
  return SaveIni(ini, path);
}

std::string ApplyJwcWriteSettingFile(const platform::IniFile& ini, JwcWriteSettings* w,
                                     JwcPenTable* pens, std::string* radius_text) {
  // As in the read file, the mark is tested first and a refusal changes nothing.
  if (ini.GetInt("JWCWriteSetting", "JWCW", 0) == 0) return kJwcNotWriteSettingFileText;
  const JwcWriteSettings builtin;
  for (int k = 1; k <= 6; ++k) pens->pens[k] = ini.GetInt("PenNoTable", std::to_string(k), k) - 1;
  for (int c = 1; c <= 252; ++c)
    w->colors[c] = ini.GetInt("ColorTable", std::to_string(c), builtin.colors[c]);
  // A missing key defaults to the name of layer l - 1, which the search turns back into l, the
  // built-in value.
  for (int l = 1; l <= 255; ++l) {
    // The value names the JWC layer by its display name, compared exactly.
    const std::string name =
        ini.GetString("LayerTable", std::to_string(l), JwcLayerDisplayName(l - 1)).substr(0, 31);
    // Turns the name back into a table entry: a match at k = 4 stores 5. A name that matches no
    // layer leaves the current entry in place.
    for (int k = 0; k < kJwcLayers; ++k) {
      if (JwcLayerDisplayName(k) == name) {
        w->layers[l] = k + 1;
        break;
      }
    }
  }
  w->HojoLayer = ini.GetInt("HojoWrite", "HojoLayer", 255);
  w->HojoGroup = ini.GetInt("HojoWrite", "HojoGroup", 17000);
  w->bHojoLayer = ini.GetInt("HojoWrite", "bHojoLayer", 0);
  w->bHojoGroup = ini.GetInt("HojoWrite", "bHojoGroup", 0);
  for (int t = 1; t <= 32; ++t)
    w->line_types[t] = ini.GetInt("LTypeTable", std::to_string(t), builtin.line_types[t]);
  w->bPenDiff = ini.GetInt("PenDiff", "bPenDiff", 1);
  w->nHankakuText = ini.GetInt("TextSetting", "nHankakuText", 0);
  w->bHankakuHaba2 = ini.GetInt("TextSetting", "bHankakuHaba2", 0);
  w->nOrigin = ini.GetInt("TextSetting", "nOrigin", 0);
  w->bCirclePoint = ini.GetInt("CircleToPoint", "bCirclePoint", 0);
  *radius_text = std::string(platform::TruncateCp932(
      ini.GetString("CircleToPoint", "strCirclePointR", *radius_text), 15));
  return {};
}

std::string LoadJwcWriteSettingFile(const std::filesystem::path& path,
                                    JwcWriteSettings* settings, JwcPenTable* pens,
                                    std::string* radius_text) {
  platform::IniFile ini;
  // The result of Load is not looked at: without the mark, the call below returns the message that
  // this is not a write setting file.
  ini.Load(path);
  return ApplyJwcWriteSettingFile(ini, settings, pens, radius_text);
}

}  // namespace exchange::jwc
