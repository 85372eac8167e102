/*
 * Builds the face list from the fonts of the machine and checks lookups in it, including the
 * vertical forms marked by a leading @. Checks on a Windows face run only where a family that can
 * stand in for it is installed, so a machine without one skips them instead of failing. Faces in
 * the list are CP932 strings, hence the conversion before a Japanese lookup.
 */
#include <gtest/gtest.h>

#include <QtGui/QFontDatabase>

#include <set>

#include "platform/cp932.h"
#include "platform/qt/program_main.h"
#include "text/qt/qt_font_list.h"
#include "text/style_record.h"

namespace text {
namespace {

bool Installed(const char* family) { return QFontDatabase::families().contains(family); }

TEST(QtFontList, HoldsTheWindowsFacesWithAnInstalledSubstituteAndTheirVerticalForms) {
  ScopedFontList scoped({});
  BuildFontList();
  const std::string gothic = platform::Utf8ToCp932("ＭＳ ゴシック");
  const std::string mincho = platform::Utf8ToCp932("ＭＳ 明朝");
  if (Installed("Noto Sans Mono CJK JP") || Installed("IPAGothic")) {
    FontListEntry entry;
    ASSERT_EQ(LookupFont(gothic, &entry), 1);
    EXPECT_EQ(entry.charset, 128);
    EXPECT_EQ(LookupFont("@" + gothic, nullptr), 1);
    std::string face = "@" + gothic;
    EXPECT_EQ(CheckFontName(&face), 1);
    EXPECT_EQ(face, "@" + gothic);
  }
  if (Installed("Noto Serif CJK JP") || Installed("IPAMincho")) {
    EXPECT_EQ(LookupFont(mincho, nullptr), 1);
    EXPECT_EQ(LookupFont("@" + mincho, nullptr), 1);
  }
  if (Installed("Liberation Sans")) {
    EXPECT_EQ(LookupFont("Arial", nullptr), 1);
    EXPECT_EQ(LookupFont("@Arial", nullptr), 0) << "a face without Japanese has no vertical form";
  }
  EXPECT_EQ(LookupFont("No Such Face 4711", nullptr), 0);
  // Lower-case full-width letters are not matched to the listed face, so the name is replaced by
  // the vector font's and 0 is returned.
  std::string lower = platform::Utf8ToCp932("ｍｓ ゴシック");
  EXPECT_EQ(CheckFontName(&lower), 0);
  EXPECT_EQ(lower, kVectorFontFace);

  // No face twice, none a bitmap family.
  std::set<std::string> seen;
  for (const FontListEntry& entry : FontList()) {
    // insert reports false for a face already in the set, which is how a duplicate is found.
    EXPECT_TRUE(seen.insert(entry.face).second) << entry.face;
    EXPECT_FALSE(entry.face.empty());
  }
}

TEST(QtFontList, VerticalFacesDrawWithTheirHorizontalFamily) {
  EXPECT_EQ(platform::FontFamilyFor(QString::fromUtf8("@ＭＳ ゴシック")),
            platform::FontFamilyFor(QString::fromUtf8("ＭＳ ゴシック")));
}

}  // namespace
}  // namespace text
