/*
 * Checks the CP932 string helpers for splitting, quoted fields, replacement, counting and width
 * conversion, and then reading and writing whole files. The string tests work on raw bytes and
 * look closely at lead and trail bytes, where a bytewise search would cut a character in two. The
 * file tests share a fixture that makes a folder before a test and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/cp932.h"
#include "text/string_utils.h"
#include "text/text_string.h"

namespace text {
namespace {

std::string Cp(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

TEST(StringUtils, SplittingAndQuotedFields) {
  EXPECT_EQ(SplitString("a,,b,", ","), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitString(",,", ","), std::vector<std::string>{});
  // The number is an upper limit: z is dropped here, and a text with fewer fields gives a shorter
  // vector.
  EXPECT_EQ(SplitStringFixed("x y z", 2, " "), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(SplitStringFixed("  x  ", 5, " "), (std::vector<std::string>{"x"}));
  // The explicit length 7 keeps the inner zero byte in the string. The split ends there, so "c d"
  // is not seen.
  EXPECT_EQ(SplitStringFixed(std::string("a b\0c d", 7), 5, " "),
            (std::vector<std::string>{"a", "b"}));

  std::string field = "kept";
  // The result tells the cases apart: 3 is the length of abc, -1 means no quote and an untouched
  // field, and 0 an opening quote that is never closed, where the field takes the text with its
  // quote.
  EXPECT_EQ(ExtractQuotedField("name=\"abc\",1", &field), 3);
  EXPECT_EQ(field, "abc");
  field = "kept";
  EXPECT_EQ(ExtractQuotedField("abc", &field), -1);
  EXPECT_EQ(field, "kept");
  EXPECT_EQ(ExtractQuotedField("\"abc", &field), 0);
  EXPECT_EQ(field, "\"abc");
  EXPECT_EQ(GetQuotedField("say \"hi\" now"), "hi");
  EXPECT_EQ(GetQuotedField("none"), "");
}

// The result is 1 after a replacement and 0 without a match, and the output is written either way.
// Inserted text is not searched again, so aaa with a turned into aa ends at six letters. An empty
// search string gives the replacement alone.
TEST(StringUtils, ReplaceSubstrings) {
  struct Case {
    std::string text, search, replacement;
    // When set, one match replaces the entire text: b found in abc leaves just y.
    bool whole;
    int result;
    std::string expected;
  };
  const Case cases[] = {
      {"aaa", "a", "aa", false, 1, "aaaaaa"},
      {"abcabc", "bc", "", false, 1, "aa"},
      {"abc", "x", "y", false, 0, "abc"},
      {"abc", "", "y", false, 1, "y"},
      {"abc", "b", "y", true, 1, "y"},
      // A trail byte is never the start of a match.
      {"\x83\x41" "A", "A", "B", false, 1, "\x83\x41" "B"},
      {Cp("表示表"), Cp("表"), "x", false, 1, "x" + Cp("示") + "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out;
    EXPECT_EQ(ReplaceSubstrings(c.text, c.search, c.replacement, &out, c.whole), c.result);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(StringUtils, CountingAndHalfWidth) {
  int singles = -1, doubles = -1;
  // Counting stops at the CR, so B is in neither total.
  CountLineChars("A" + Cp("あ") + "\rB", &singles, &doubles);
  EXPECT_EQ(singles, 1);
  EXPECT_EQ(doubles, 1);
  CountLineChars("ab\x82", &singles, &doubles);  // a lead byte without its trail byte
  EXPECT_EQ(singles, 2);
  EXPECT_EQ(doubles, 0);

  struct Case {
    const char* full;
    const char* half;
  };
  // Information is lost on the way: ガ becomes ｶ and ぱ becomes ﾊ without their marks, and small ヵ
  // becomes plain ｶ. Converting back cannot restore them. Characters without a half-width form
  // stay as they are.
  const Case cases[] = {
      {"ＡＢＣ１２３　ガギ。", "ABC123 ｶｷ｡"},
      {"漢字", "漢字"},
      {"ぱぴぷ ヴヵヶヮヰヱ", "ﾊﾋﾌ ｳｶｹﾜｲｴ"},
      {"「ー・、」゛゜", "｢ｰ･､｣ﾞﾟ"},
      {"”’‘￥￣＼～！", "\"'`\\~\\~!"},
      {"αЖ─", "αЖ─"},
      {"abcｱ", "abcｱ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    std::string out;
    EXPECT_EQ(ToHalfWidth(Cp(c.full), &out), 0);
    EXPECT_EQ(out, Cp(c.half));
  }
}

TEST(StringUtils, ToFullWidthMakesSingleBytesDoubleByte) {
  struct Case {
    const char* half;
    const char* full;
  };
  // The conversion does not join marks to the kana before them: ｶ followed by ﾞ gives the two
  // characters カ゛, not ガ. The control bytes pass through.
  const Case cases[] = {
      {"ABC", "ＡＢＣ"},
      {"a1 !", "ａ１　！"},
      {"\"'\\~`", "”’￥￣｀"},
      {"ｶﾞｷﾟ｡ｰｦﾝ", "カ゛キ゜。ーヲン"},
      {"漢字x", "漢字ｘ"},
      {"\t\x7f", "\t\x7f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.half);
    std::string out;
    EXPECT_EQ(ToFullWidth(Cp(c.half), &out), 0);
    EXPECT_EQ(out, Cp(c.full));
  }
  std::string out;
  ToFullWidth("ABC", &out);
  EXPECT_EQ(out.size(), 6u);  // three letters of two bytes each
}

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() /
          ("orv_text_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(TextFileTest, ReadAndWriteWholeFiles) {
  const std::filesystem::path path = dir / "a.txt";
  std::string bytes(300, 'x');
  // CR LF in the middle shows that neither writing nor reading translates line ends: the size
  // stays 300.
  bytes[10] = '\r';
  bytes[11] = '\n';
  ASSERT_EQ(WriteTextFile(path, bytes), 0);
  EXPECT_EQ(std::filesystem::file_size(path), 300u);
  std::string read;
  EXPECT_EQ(ReadTextFile(path, &read), 0);
  EXPECT_EQ(read, bytes);
  // A zero byte ends what is taken of its block only.
  std::string with_zero(300, 'y');
  with_zero[100] = '\0';
  {
    // The inner scope closes the stream, so the bytes are in the file before it is read.
    std::ofstream raw(path, std::ios::binary | std::ios::trunc);
    raw.write(with_zero.data(), static_cast<std::streamsize>(with_zero.size()));
  }
  EXPECT_EQ(ReadTextFile(path, &read), 0);
  // The blocks are 256 bytes. The first gives the 100 bytes before the zero and loses the rest of
  // its block; the second gives the remaining 300 - 256 = 44.
  EXPECT_EQ(read, std::string(100, 'y') + std::string(44, 'y'));
  EXPECT_EQ(ReadTextFile(dir / "missing.txt", &read), 1);
}

TEST_F(TextFileTest, AFailedWriteKeepsTheOldFile) {
  const std::filesystem::path path = dir / "kept.txt";
  ASSERT_EQ(WriteTextFile(path, "old"), 0);
  // The folder cannot take the temporary file: the write fails and the old
  // file stays whole.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_read |
                                        std::filesystem::perms::owner_exec);
  const bool can_still_write = ::access(dir.c_str(), W_OK) == 0;  // running as root
  if (!can_still_write) EXPECT_EQ(WriteTextFile(path, "new text"), 1);
  // Restored before TearDown, which could not delete the file from a folder without write
  // permission.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  std::string read;
  ReadTextFile(path, &read);
  if (!can_still_write) EXPECT_EQ(read, "old");
  // Missing parent folders are not created; the write reports 1.
  EXPECT_EQ(WriteTextFile(dir / "no" / "such" / "folder.txt", "x"), 1);
}

}  // namespace
}  // namespace text
