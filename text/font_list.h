// The one list of the fonts texts may use, and the checks that answer from
// it.
//
// The list holds the installed scalable families, every Windows face name
// that drawings carry and that has an installed substitute ("ＭＳ ゴシック"
// onto a Japanese gothic, "Arial" onto a metric-compatible sans, ...), and
// the vertical "@" form of each Japanese face, so that a drawing read and
// saved keeps the face names it carries. It is filled at start-up and when
// asked to rebuild by text/qt/qt_font_list.h; until then, and in tests, it
// is empty (every face then falls back to the vector font) or set by
// ScopedFontList. Faces are CP932.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace text {

enum FontTypeBits : int { kDeviceFontType = 2, kTrueTypeFontType = 4 };

struct FontListEntry {
  std::string face;  // CP932
  int type = kTrueTypeFontType;
  std::uint8_t charset = 0;           // 128 for the Japanese faces
  std::uint8_t pitch_and_family = 0;  // 1 fixed pitch, 2 variable
};

const std::vector<FontListEntry>& FontList();
void SetFontList(std::vector<FontListEntry> fonts);

// Installs a list for the life of the object, for tests.
class ScopedFontList {
 public:
  explicit ScopedFontList(std::vector<FontListEntry> fonts);
  ~ScopedFontList();
  ScopedFontList(const ScopedFontList&) = delete;
  ScopedFontList& operator=(const ScopedFontList&) = delete;

 private:
  std::vector<FontListEntry> previous_;
};

// 1 and *found set when the face is listed (exact, byte-wise comparison);
// 0 for an empty name (*found untouched), for the vector font's name and for
// a face not listed (*found cleared). `found` may be null.
int LookupFont(std::string_view face, FontListEntry* found);

// 1 when the face is a listed font; otherwise the face becomes the vector
// font's name and 0 is returned. The result is a style's `FontType`.
int CheckFontName(std::string* face);

// 1 when the trimmed name is not empty and is not the vector font's name
// (case-sensitive); 0 otherwise, and an empty name becomes the vector
// font's name.
int IsWindowsFontName(std::string* face);

}  // namespace text
