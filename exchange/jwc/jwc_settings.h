// The settings of the JWC import and export: options and the tables that map
// JWC pens, layers, groups and line types onto the drawing's colours,
// layers, groups and line types and back. They live in the profile sections
// "JWCRead", "JWCWrite" and "JWCRW", and each option sheet can keep its part
// in an INI setting file of its own.
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace platform {
class IniFile;
class Profile;
}

namespace exchange::jwc {

struct JwcReadSettings {
  int bHankakuWidth = 0;
  int nTextWidth = 0;
  int bZeroWidthZenHanMix = 0;
  int bHalfWidthAllHan = 0;
  int nPointType = 0;
  int bPointCircle = 0;
  double PointCircleR = 100.0;
  int nFont = 0;
  int bDimension = 0;
  // Entry c: drawing colour of JWC pen c (0-16).
  std::array<int, 17> colors{};
  // Entry n + 1: drawing layer of JWC layer n; 257 the auxiliary lines.
  std::array<int, 258> layers{};
  // Entry t: drawing line type of JWC line type t (0-9).
  std::array<int, 10> line_types{};
  // Entry g + 1: group of JWC group g; 17 the auxiliary lines.
  std::array<int, 18> groups{};
  int DimLine = 1;
  int DimCircle = 1;
  int DimText = 1;

  JwcReadSettings();
};

struct JwcWriteSettings {
  int nThresholdTextType = 7;
  int nJwcRed = 2;
  int nHankakuText = 0;
  int bHankakuHaba2 = 0;
  int bCirclePoint = 0;
  double CirclePointR = 100.0;
  int nOrigin = 0;
  int bPenDiff = 1;
  // Entry c: JWC pen of drawing colour c (0-255).
  std::array<int, 256> colors{};
  // Entry L: JWC layer number plus 1 of drawing layer L (0-256).
  std::array<int, 257> layers{};
  // Entry t: JWC line type of drawing line type t (0-32).
  std::array<int, 33> line_types{};
  int HojoLayer = 255;
  int HojoGroup = 17000;
  int bHojoLayer = 0;
  int bHojoGroup = 0;

  JwcWriteSettings();
  // The number of kept text types, limited to the eleven slots' 1-10.
  int ThresholdTextType() const;
};

// Both sheets draw JWC pens 1-7 in display colours 0-6 by this table.
struct JwcPenTable {
  std::array<int, 8> pens{};  // entry 1-7
  JwcPenTable();
};

struct JwcSettings {
  JwcReadSettings read;
  JwcWriteSettings write;
  JwcPenTable pens;
};

// The seven display colours of the JWC pens, as 0xRRGGBB.
inline constexpr std::array<unsigned, 7> kJwcDisplayColors = {
    0x00FFFF, 0xFFFFFF, 0x00FF00, 0xFFFF00, 0xFF00FF, 0x0000FF, 0xFF0000};

// Reads every stored key over the values held (a missing key keeps its
// value) and writes every key.
void LoadJwcSettings(const platform::Profile& profile, JwcSettings* settings);
void SaveJwcSettings(platform::Profile& profile, const JwcSettings& settings);

// The tab each sheet showed last ("General"/"JwcReadDialogPage",
// "JwcWriteDialogPage"): 0 when absent or outside 0 .. pages - 1.
int LoadJwcSheetPage(const platform::Profile& profile, bool write_sheet, int pages);
void SaveJwcSheetPage(platform::Profile& profile, bool write_sheet, int page);

// Setting files. The read and write functions return an empty text on
// success, else the message to show (nothing is changed then).
inline constexpr int kJwcNotWriteSettingFileMessage = 40471;
inline constexpr int kJwcNotReadSettingFileMessage = 40472;
inline constexpr char kJwcNotWriteSettingFileText[] = "JWC書き込みの設定ファイルではありません。";
inline constexpr char kJwcNotReadSettingFileText[] = "JWC読み込みの設定ファイルではありません。";
inline constexpr char kJwcSettingFileWriteFailed[] = "設定ファイルを書き込めませんでした。";

// `radius_text` is the radius as the sheet shows it (at most 15 characters
// are read back).
std::string SaveJwcReadSettingFile(const std::filesystem::path& path,
                                   const JwcReadSettings& settings, const JwcPenTable& pens,
                                   const std::string& radius_text);
std::string LoadJwcReadSettingFile(const std::filesystem::path& path, JwcReadSettings* settings,
                                   JwcPenTable* pens, std::string* radius_text);
std::string ApplyJwcReadSettingFile(const platform::IniFile& file, JwcReadSettings* settings,
                                    JwcPenTable* pens, std::string* radius_text);
std::string SaveJwcWriteSettingFile(const std::filesystem::path& path,
                                    const JwcWriteSettings& settings, const JwcPenTable& pens,
                                    const std::string& radius_text);
std::string LoadJwcWriteSettingFile(const std::filesystem::path& path,
                                    JwcWriteSettings* settings, JwcPenTable* pens,
                                    std::string* radius_text);
std::string ApplyJwcWriteSettingFile(const platform::IniFile& file, JwcWriteSettings* settings,
                                     JwcPenTable* pens, std::string* radius_text);

// The radius as the sheets show it: shortest decimal text.
std::string JwcRadiusText(double radius);

}  // namespace exchange::jwc
