/*
 * Checks the conversion of picture paths between absolute and relative to the drawing's folder,
 * first on plain strings and then on the fixed-size text fields of the records. The string
 * functions work with Windows separators and also take paths without a drive. The field functions
 * decode the field, convert the path and store it back, cut to the size of the field.
 */
#include "render/files/render_paths.h"

#include <gtest/gtest.h>

#include "document/render_records.h"

namespace render {
namespace {

struct PathCase {
  const char* path;
  const char* folder;
  const char* expected;
};

TEST(RenderPaths, MakeRelative) {
  const PathCase cases[] = {
      {R"(C:\work\tex\wood.bmp)", R"(C:\work\plan)", R"(..\tex\wood.bmp)"},
      {R"(C:\work\tex\wood.bmp)", R"(C:\work\)", R"(tex\wood.bmp)"},
      {R"(C:\work\tex\wood.bmp)", R"(D:\work\)", R"(C:\work\tex\wood.bmp)"},
      {R"(C:\work\a.bmp)", R"(C:\Work\)", R"(a.bmp)"},
      {R"(c:\work\a.bmp)", R"(C:\Work\)", R"(c:\work\a.bmp)"},
      {R"(C:\a.bmp)", R"(C:\work\plan\)", R"(..\..\a.bmp)"},
      {R"(\home\u\pics\a.bmp)", R"(\home\u\plan\)", R"(..\pics\a.bmp)"},
      {R"(C:\work\x\..\a.bmp)", R"(C:\work\)", R"(a.bmp)"},
      {R"(C:\..\)", R"(C:\work\)", R"(..\)"},
      {R"(C:\work\tex\)", R"(C:\work\plan\)", R"(..\tex\)"},
      {"", R"(C:\work\)", ""},
  };
  for (const PathCase& c : cases)
    EXPECT_EQ(MakeRelativePath(c.path, c.folder), c.expected) << c.path << " / " << c.folder;
}

TEST(RenderPaths, MakeAbsolute) {
  const PathCase cases[] = {
      {R"(..\tex\wood.bmp)", R"(C:\work\plan\)", R"(C:\work\tex\wood.bmp)"},
      {R"(wood.bmp)", R"(C:\work\)", R"(C:\work\wood.bmp)"},
      {R"(\pics\a.bmp)", R"(C:\work\)", R"(C:\pics\a.bmp)"},
      {R"(\pics\a.bmp)", R"(\home\u\)", R"(\pics\a.bmp)"},
      {R"(D:\x.bmp)", R"(C:\work\)", R"(D:\x.bmp)"},
      {R"(..\..\..\x.bmp)", R"(C:\a\)", R"(C:\x.bmp)"},
      {R"(..\\\x.bmp)", R"(C:\work\plan\)", R"(C:\work\x.bmp)"},
      {R"(..\\\)", R"(C:\work\plan\)", R"(C:\work\)"},
      {R"(tex\..\a.bmp)", R"(C:\work\)", R"(C:\work\a.bmp)"},
      {R"(tex\)", R"(C:\work\)", R"(C:\work\tex\)"},
      {R"(\\..\)", R"(C:\work\plan\)", R"(C:\)"},
      {R"(\\srv\..\a.bmp)", R"(\home\u\)", R"(\\srv\..\a.bmp)"},
      {"", R"(C:\work\)", ""},
  };
  for (const PathCase& c : cases)
    EXPECT_EQ(MakeAbsolutePath(c.path, c.folder), c.expected) << c.path << " / " << c.folder;
}

TEST(RenderPaths, RelativeAndAbsoluteAgainGiveTheSamePath) {
  const char* folder = R"(C:\work\plan\)";
  const char* paths[] = {R"(..\tex\a.bmp)", R"(..\\\\a.bmp)", R"(..\\\\)", R"(a\\b.bmp)",
                         R"(\\\a.bmp)",     R"(\\)",             R"(C:\\)",
                         R"(\\..\)",        R"(tex\..\a.bmp)",   R"(..\..\..\..\)",
                         R"(C:\a\..\..\b\)", R"(tex\)",      R"(\\x\^\..\)"};
  for (const char* stored : paths) {
    // What a save writes reads and saves again as the same text.
    const std::string absolute = MakeAbsolutePath(stored, folder);
    const std::string written = MakeRelativePath(absolute, folder);
    // Compared with the first result and not with the stored text, because the first pass may tidy
    // it: tex\..\a.bmp is written as a.bmp.
    EXPECT_EQ(MakeRelativePath(MakeAbsolutePath(written, folder), folder), written) << stored;
    // A path kept absolute (the base material's) reads back as itself.
    EXPECT_EQ(MakeAbsolutePath(absolute, folder), absolute) << stored;
  }
}

TEST(RenderPaths, SplitFirst) {
  // SplitFirst consumes its argument: it returns the part before the first backslash and leaves
  // the part after it. Without a backslash it takes everything and leaves an empty string.
  std::string source = R"(a\b\c)";
  EXPECT_EQ(SplitFirst(source), "a");
  EXPECT_EQ(source, R"(b\c)");
  source = "abc";
  EXPECT_EQ(SplitFirst(source), "abc");
  EXPECT_EQ(source, "");
  EXPECT_EQ(CountSeparators(R"(\a\b\)"), 3);
}

TEST(RenderPaths, FieldsAreDecodedBeforeSplitting) {
  // 表 is 0x95 0x5C in CP932: its trail byte is a backslash, which must not
  // split the folder name.
  MaterialRecord m;
  InitMaterial(&m);
  SetFieldText(m.Texture.Path, "C:\\\x95\x5C\\tex\\a.bmp");
  // The field holds CP932 bytes and the folder is written as ordinary source text, so they match
  // only once the field is decoded. From plan the way is one level up and into tex.
  MakeFieldRelative(m.Texture.Path, sizeof m.Texture.Path, "C:\\表\\plan\\");
  EXPECT_EQ(FieldText(m.Texture.Path), "..\\tex\\a.bmp");
  MakeFieldAbsolute(m.Texture.Path, sizeof m.Texture.Path, "C:\\表\\plan\\");
  EXPECT_EQ(FieldText(m.Texture.Path), "C:\\\x95\x5C\\tex\\a.bmp");
}

TEST(RenderPaths, ConvertedPathsAreCutToTheirField) {
  BackgroundRecord b;
  InitBackground(&b);
  // A relative path that grows past the field when made absolute: cut on a
  // character boundary, never past the field.
  const std::string stored = std::string(250, 'x') + "\x8C\xF5.bmp";
  // The text is 250 + 2 + 4 = 256 bytes, and the folder puts 10 more in front.
  SetFieldText(b.BackPath, stored);
  MakeFieldAbsolute(b.BackPath, sizeof b.BackPath, "C:\\folder\\");
  const std::string_view result = FieldText(b.BackPath);
  // One byte of the field is kept for the closing zero.
  EXPECT_LE(result.size(), sizeof b.BackPath - 1);
  EXPECT_EQ(result.substr(0, 10), "C:\\folder\\");
  // 0x8C is the first byte of the two-byte character; a text ending with it would hold half a
  // character.
  EXPECT_NE(static_cast<unsigned char>(result.back()), 0x8C);
}

}  // namespace
}  // namespace render
