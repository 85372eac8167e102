/*
 * Runs the font list functions, and the style functions built on them, against three made-up
 * entries or an empty list. The tests keep two questions apart: whether a face is listed, compared
 * exactly, and whether a name is merely something other than the vector font's. The last two show
 * how the first answer shapes the checking and comparing of styles.
 */
#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "text/font_list.h"
#include "text/style_record.h"

namespace text {
namespace {

namespace sf = style_field;

std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8); }

std::vector<FontListEntry> JapaneseFonts() {
  return {{Sjis("ＭＳ ゴシック"), kTrueTypeFontType, 128, 1},
          {Sjis("@ＭＳ ゴシック"), kTrueTypeFontType, 128, 1},
          {"Liberation Sans", kTrueTypeFontType, 0, 2}};
}

TEST(FontList, LookupComparesExactlyAndClearsTheAnswerOnAMiss) {
  ScopedFontList fonts(JapaneseFonts());
  FontListEntry found;
  EXPECT_EQ(LookupFont(Sjis("ＭＳ ゴシック"), &found), 1);
  EXPECT_EQ(found.charset, 128);
  EXPECT_EQ(LookupFont(Sjis("@ＭＳ ゴシック"), &found), 1);

  // No entry has charset 7, so the value shows whether a lookup wrote to the answer.
  found.charset = 7;
  EXPECT_EQ(LookupFont("", &found), 0);
  EXPECT_EQ(found.charset, 7) << "an empty name leaves the answer alone";
  // Near misses: the vector font itself, another letter case and a trailing space.
  for (const char* miss : {"VEL-MOR", "liberation sans", "Liberation Sans ", "Missing"}) {
    found.charset = 7;
    EXPECT_EQ(LookupFont(miss, &found), 0) << miss;
    EXPECT_EQ(found.charset, 0) << miss;
    EXPECT_TRUE(found.face.empty()) << miss;
  }
  EXPECT_EQ(LookupFont("Liberation Sans", nullptr), 1);
}

TEST(FontList, CheckFontNameKeepsListedFacesAndReplacesTheRest) {
  ScopedFontList fonts(JapaneseFonts());
  struct Case {
    std::string face;
    int result;
    std::string after;
  };
  const Case cases[] = {
      {Sjis("ＭＳ ゴシック"), 1, Sjis("ＭＳ ゴシック")},
      {Sjis("@ＭＳ ゴシック"), 1, Sjis("@ＭＳ ゴシック")},
      {"LIBERATION SANS", 0, "VEL-MOR"},  // other letter case: not listed
      {"Missing", 0, "VEL-MOR"},
      {"", 0, "VEL-MOR"},
      {"VEL-MOR", 0, "VEL-MOR"},
      {"vel-mor", 0, "VEL-MOR"},
  };
  for (const Case& c : cases) {
    // The function rewrites the face in place, so each case works on a copy.
    std::string face = c.face;
    EXPECT_EQ(CheckFontName(&face), c.result) << c.face;
    EXPECT_EQ(face, c.after) << c.face;
  }
}

TEST(FontList, IsWindowsFontNameOnlyNeedsANameOtherThanTheVectorFont) {
  // With an empty list Missing still gives 1, so being listed is not required.
  ScopedFontList fonts({});
  struct Case {
    std::string face;
    int result;
    std::string after;
  };
  // Spaces around the name do not hide the vector font, yet the padded name is kept; a blank face
  // is rewritten. Lower case vel-mor counts as another font.
  const Case cases[] = {
      {"", 0, "VEL-MOR"},  {"  ", 0, "VEL-MOR"},  {"VEL-MOR", 0, "VEL-MOR"},
      {" VEL-MOR ", 0, " VEL-MOR "}, {"vel-mor", 1, "vel-mor"}, {"Missing", 1, "Missing"},
  };
  for (const Case& c : cases) {
    std::string face = c.face;
    EXPECT_EQ(IsWindowsFontName(&face), c.result) << "'" << c.face << "'";
    EXPECT_EQ(face, c.after) << "'" << c.face << "'";
  }
}

TEST(FontList, StylesKeepListedWindowsFacesThroughTheCheck) {
  ScopedFontList fonts(JapaneseFonts());
  TextStyle style{};
  SetStyleFaceName(&style, Sjis("@ＭＳ ゴシック"));
  EXPECT_FALSE(CheckFontName(&style));
  EXPECT_EQ(StyleFaceName(style), Sjis("@ＭＳ ゴシック"));
  EXPECT_EQ(style.bytes[sf::kFontKind], 1);

  // Differs from the listed face in the case of its full-width letters alone, which is enough to
  // have it replaced.
  SetStyleFaceName(&style, Sjis("ｍｓ ゴシック"));
  EXPECT_TRUE(CheckFontName(&style));
  EXPECT_EQ(StyleFaceName(style), kVectorFontFace);
  EXPECT_EQ(style.bytes[sf::kFontKind], 0);

  SetStyleFaceName(&style, "");
  EXPECT_FALSE(CheckFontName(&style)) << "an empty face is the vector font, not a replacement";
  EXPECT_EQ(StyleFaceName(style), kVectorFontFace);
}

TEST(FontList, ComparedStylesWithTheSameListedFaceAreEqual) {
  ScopedFontList fonts(JapaneseFonts());
  TextStyle a{};
  SetStyleDouble(&a, sf::kHeight, 5.0);
  SetStyleDouble(&a, sf::kWidth, 5.0);
  SetStyleFaceName(&a, Sjis("ＭＳ ゴシック"));
  TextStyle b = a;
  EXPECT_EQ(CompareTextStyles(a, b), 0);
  // This face must be listed as well: two unlisted faces would both become the vector font and
  // compare equal.
  SetStyleFaceName(&b, "Liberation Sans");
  EXPECT_EQ(CompareTextStyles(a, b), 1);
}

}  // namespace
}  // namespace text
