/*
 * Checks the cache of drawing thumbnails kept in a folder: its filter word and encoded bytes,
 * reading and writing it on disk, and the texts and lookups that fill and reuse its entries. Small
 * hand-made caches are encoded, cut, patched and decoded again. The offsets 22 and 26 used for
 * that follow from the header: a 2-byte word, five 4-byte geometry numbers, then a 4-byte entry
 * count. Two fixtures hold shared state: one gives a test a folder under its own name, the other
 * pins the time zone while times are formatted.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "fileio/browser/browser_cache.h"
#include "fileio/tests/test_drawings.h"
#include "platform/cp932.h"

namespace fileio::browser {
namespace {

std::string Cp(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

// Fills four of the ten texts and leaves the rest empty. `modified` is stored as given, so a
// marker such as "m1" will do in place of a real date.
BrowserCacheEntry Entry(const std::string& name, const std::string& modified, int image) {
  BrowserCacheEntry e;
  e.texts[kPathText] = "/d/" + name;
  e.texts[kNameText] = name;
  e.texts[kCommentText] = Cp("コメント");
  e.texts[kModifiedText] = modified;
  e.image_index = image;
  return e;
}

// Each entry's image index is a position in `images` (0 and 1 here), so the two lists must be
// changed together.
BrowserCacheFile SampleCache() {
  BrowserCacheFile cache;
  cache.entries = {Entry("a.MPZ", "m1", 0), Entry("b.MPX", "m2", 1)};
  cache.images = {"\x89PNG-one", "\x89PNG-two"};
  return cache;
}

// The word is 0x7000 with bit i set for switch i: the first five switches give 0x7000 + 0x1F =
// 0x701F. A 2 in the fourth place sets no bit, which leaves 0x7007.
TEST(BrowserFilterWord, SwitchesGiveTheWord) {
  const struct {
    std::array<int, 10> on;
    std::uint16_t word;
    bool is_default;
  } cases[] = {
      {{1, 1, 1, 1, 0, 0, 0, 0, 0, 0}, 0x700F, true},
      {{1, 1, 1, 1, 1, 0, 0, 0, 0, 0}, 0x701F, false},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x7000, false},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0x73FF, false},
      // Only a switch equal to 1 counts.
      {{1, 1, 1, 2, 0, 0, 0, 0, 0, 0}, 0x7007, false},
  };
  for (const auto& c : cases) {
    BrowserTypeSwitches s;
    s.on = c.on;
    EXPECT_EQ(FilterWord(s), c.word);
    EXPECT_EQ(IsDefaultFilter(s), c.is_default);
    EXPECT_TRUE(FilterWordFits(c.word, s));
    // The mark is no sum of switch bits: it stands for the default set as a whole, so it fits
    // exactly when the switches are the default ones.
    EXPECT_EQ(FilterWordFits(kDefaultFilterMark, s), c.is_default);
  }
  BrowserTypeSwitches dwg;
  dwg.on[kDwg] = 1;
  EXPECT_FALSE(FilterWordFits(0x700F, dwg));
  EXPECT_EQ(BrowserTypeKey(kP21), "chkP21");
}

TEST(BrowserCacheCodec, HeaderAndEntriesAreByteExact) {
  BrowserCacheFile cache;
  cache.geometry = {50, 60, 5, 31, 5};
  BrowserCacheEntry e;
  e.texts[kNameText] = "a.MPZ";
  e.image_index = 7;
  cache.entries = {e};
  const std::string bytes = EncodeBrowserCache(cache);
  // Numbers are written low byte first: width 50 is 32 00 00 00. The lengths passed to std::string
  // are needed because a literal holding zero bytes would otherwise end at the first one. The
  // eight zeros after the name are the eight remaining empty texts, one length byte each.
  const std::string expected = std::string("\x0F\x70", 2) + std::string("\x32\0\0\0", 4) +
                               std::string("\x3C\0\0\0", 4) + std::string("\x05\0\0\0", 4) +
                               std::string("\x1F\0\0\0", 4) + std::string("\x05\0\0\0", 4) +
                               std::string("\x01\0\0\0", 4) + std::string("\0", 1) + "\x05" +
                               "a.MPZ" + std::string(8, '\0') + std::string("\x07\0\0\0", 4) +
                               "ORVTHUMB" + std::string(4, '\0');
  EXPECT_EQ(bytes, expected);
}

// A length below 255 takes one byte; from 255 an FF is followed by 16 bits, and from 0xFFFE by FF
// FF and 32 bits. 0xFFFE needs the long form because FF FE FF is the wide text marker, which the
// decoder refuses. 70000 is 0x11170, hence 70 11 01 00 at the end.
TEST(BrowserCacheCodec, TextPrefixesByLength) {
  const struct {
    std::size_t length;
    std::string prefix;
  } cases[] = {
      {0, std::string("\x00", 1)},
      {254, "\xFE"},
      {255, std::string("\xFF\xFF\x00", 3)},
      {0xFFFD, "\xFF\xFD\xFF"},
      {0xFFFE, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
      {70000, std::string("\xFF\xFF\xFF\x70\x11\x01\x00", 7)},
  };
  for (const auto& c : cases) {
    BrowserCacheFile cache;
    BrowserCacheEntry e;
    e.texts[kCommentText] = std::string(c.length, 'x');
    cache.entries = {e};
    const std::string bytes = EncodeBrowserCache(cache);
    // Path and name are empty: the comment starts at 26 + 2.
    EXPECT_EQ(bytes.substr(28, c.prefix.size()), c.prefix) << c.length;
    const auto back = DecodeBrowserCache(bytes);
    ASSERT_TRUE(back) << c.length;
    EXPECT_EQ(back->entries[0].texts[kCommentText].size(), c.length);
  }
}

TEST(BrowserCacheCodec, RoundTripAndEveryCutIsRefused) {
  const BrowserCacheFile cache = SampleCache();
  const std::string bytes = EncodeBrowserCache(cache);
  const auto back = DecodeBrowserCache(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->entries.size(), 2u);
  EXPECT_EQ(back->entries[1].texts, cache.entries[1].texts);
  EXPECT_EQ(back->entries[1].image_index, 1);
  EXPECT_EQ(back->images, cache.images);
  EXPECT_EQ(EncodeBrowserCache(*back), bytes);
  // Each shorter prefix must fail, even one that ends exactly between two fields, and so must one
  // extra byte: the decoder has to use up the input exactly.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    EXPECT_FALSE(DecodeBrowserCache(bytes.substr(0, cut))) << cut;
  EXPECT_FALSE(DecodeBrowserCache(bytes + "x"));
}

TEST(BrowserCacheCodec, DamageIsRefused) {
  const std::string good = EncodeBrowserCache(SampleCache());
  // Overwrites bytes in place without changing the length, so the offsets behind the patch stay
  // valid and only the patched field is wrong.
  auto with = [&](std::size_t at, std::string_view patch) {
    std::string b = good;
    b.replace(at, patch.size(), patch);
    return b;
  };
  // Offset 22 is the entry count and 26 the first text's length. Behind the 8-byte image mark come
  // the image count (+8) and the first image's length (+12). The sample is far shorter than 254
  // bytes, so even the one-byte length FE runs past its end.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"negative count", with(22, std::string("\xFF\xFF\xFF\xFF", 4))},
      {"count above 65535", with(22, std::string("\x00\x00\x01\x00", 4))},
      {"count past the end", with(22, std::string("\xFF\xFF\x00\x00", 4))},
      {"text past the end", with(26, "\xFE")},
      {"long text past the end", with(26, "\xFF\xFF\xFF\xFF\xFF\xFF\x7F")},
      {"wide text marker", with(26, "\xFF\xFE\xFF")},
      {"platform image list", with(good.find("ORVTHUMB"), "IL\x01\x01")},
      {"image past the end", with(good.find("ORVTHUMB") + 12, "\xFF\xFF\x00\x00")},
      {"image count too large", with(good.find("ORVTHUMB") + 8, "\xFF\xFF\xFF\x7F")},
  };
  for (const auto& c : cases) EXPECT_FALSE(DecodeBrowserCache(c.bytes)) << c.what;
}

class BrowserCacheFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = testing::TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  std::filesystem::path folder;
};

// The number of entries tells which file was read: the old name holds two, the new one gets a
// single entry.
TEST_F(BrowserCacheFolder, ReadTakesTheOldNameOnlyWithoutTheNewOne) {
  BrowserTypeSwitches defaults;
  EXPECT_FALSE(ReadBrowserCache(folder, defaults, 100, 100));
  BrowserCacheFile old = SampleCache();
  old.filter_word = kDefaultFilterMark;
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before the read that follows.
  std::ofstream(folder / kOldCacheFileName, std::ios::binary) << EncodeBrowserCache(old);
  auto read = ReadBrowserCache(folder, defaults, 100, 100);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->entries.size(), 2u);
  // The marked word fits only the default switches.
  BrowserTypeSwitches dwg;
  dwg.on[kDwg] = 1;
  EXPECT_FALSE(ReadBrowserCache(folder, dwg, 100, 100));
  // Another thumbnail size makes the cache useless.
  EXPECT_FALSE(ReadBrowserCache(folder, defaults, 50, 50));

  BrowserCacheFile fresh = SampleCache();
  fresh.entries.pop_back();
  ASSERT_TRUE(WriteBrowserCache(folder, fresh));
  read = ReadBrowserCache(folder, defaults, 100, 100);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->entries.size(), 1u);
  // A damaged new cache is not replaced by the old one.
  std::ofstream(folder / kCacheFileName, std::ios::binary) << "damaged";
  EXPECT_FALSE(ReadBrowserCache(folder, defaults, 100, 100));
}

TEST_F(BrowserCacheFolder, AFolderThatCannotBeWrittenKeepsItsCache) {
  ASSERT_TRUE(WriteBrowserCache(folder, SampleCache()));
  const std::string before = testing::ReadBytes(folder / kCacheFileName);
  EXPECT_FALSE(WriteBrowserCache(folder / "missing", SampleCache()));
  EXPECT_EQ(testing::ReadBytes(folder / kCacheFileName), before);
}

// The texts show local time, so the expected strings hold only with the zone fixed to UTC. The
// process's own setting is put back afterwards for the tests that run later.
class BrowserTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied at once, since setenv may invalidate the pointer getenv returned. `had_tz` keeps an
    // unset variable apart from an empty one.
    if (tz) saved_tz = tz;
    had_tz = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    if (had_tz) setenv("TZ", saved_tz.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  std::string saved_tz;
  bool had_tz = false;
};

TEST_F(BrowserTexts, TheTenTexts) {
  DrawingFacts facts;
  facts.comment = Cp("一階");
  facts.scale = 0.01;
  facts.paper = 4;
  facts.orientation = 0;
  facts.records = 1234;
  // 2024-03-05 06:07 UTC.
  const FileTimes times{1709618820, 1709618820};
  // The path keeps its spelling while the name gets its extension in capitals. 9999 bytes show as
  // 9 Kb because the size is cut, not rounded.
  const BrowserCacheEntry e = MakeBrowserEntry("/d/plan.mpz", 9999, times, facts);
  const auto& t = e.texts;
  EXPECT_EQ(t[kPathText], "/d/plan.mpz");
  EXPECT_EQ(t[kNameText], "plan.MPZ");
  EXPECT_EQ(t[kCommentText], facts.comment);
  EXPECT_EQ(t[kCreatedText], Cp("作成日時  2024年 3月 5日 6時 7分"));
  EXPECT_EQ(t[kModifiedText], Cp("変更日時  2024年 3月 5日 6時 7分"));
  EXPECT_EQ(t[kSizeText], Cp("ﾌｧｲﾙｻｲｽﾞ         9 Kb"));
  EXPECT_EQ(t[kScaleText], Cp("縮尺     1/100"));
  EXPECT_EQ(t[kPaperText], Cp("用紙     A3"));
  EXPECT_EQ(t[kOrientationText], Cp("ランドスケープ"));
  EXPECT_EQ(t[kRecordsText], Cp("線本数          1234 本"));

  // The scale is shown as its reciprocal without decimals: 0.003 gives 333, and 0 gives "1/0"
  // instead of a division by zero. Paper 17 and orientations other than 0 and 1 have no name, so
  // nothing follows the paper label and the orientation text is empty.
  const struct {
    double scale;
    int paper, orientation;
    const char* scale_text;
    const char* paper_text;
    const char* orientation_text;
  } cases[] = {
      {0.02, 0, 1, "縮尺     1/50", "用紙     自由", "ポートレイト"},
      {0.003, 16, 2, "縮尺     1/333", "用紙     Legal", ""},
      {0.0, 17, -1, "縮尺     1/0", "用紙     ", ""},
  };
  for (const auto& c : cases) {
    facts.scale = c.scale;
    facts.paper = c.paper;
    facts.orientation = c.orientation;
    const auto f = MakeBrowserEntry("/d/x.mpx", 0, times, facts).texts;
    EXPECT_EQ(f[kScaleText], Cp(c.scale_text));
    EXPECT_EQ(f[kPaperText], Cp(c.paper_text));
    EXPECT_EQ(f[kOrientationText], Cp(c.orientation_text));
  }
}

// The two texts are set or emptied together, and the modification time decides: without it, a
// valid creation time is not shown either.
TEST_F(BrowserTexts, TimesOutsideTheRangeLeaveBothEmpty) {
  const struct {
    FileTimes times;
    bool set;
  } cases[] = {
      {{1709618820, 1709618820}, true},
      // No creation time: the modification time stands in.
      {{0, 1709618820}, true},
      {{1709618820, 0}, false},
      // 2040 is past the range.
      {{1709618820, 2208988800}, false},
  };
  for (const auto& c : cases) {
    // Starting from "x" proves that the function clears its outputs on failure instead of leaving
    // them untouched.
    std::string created = "x", modified = "x";
    FormatFileTimes(c.times, &created, &modified);
    EXPECT_EQ(!created.empty(), c.set);
    EXPECT_EQ(!modified.empty(), c.set);
    // The cache's lookup formats the modified text alone.
    EXPECT_EQ(ModifiedTimeText(c.times), modified);
  }
}

TEST(BrowserMatch, NameAndModifiedMinute) {
  const std::vector<BrowserCacheEntry> cached = {Entry("a.MPZ", "m1", 0), Entry("b.MPZ", "", 1),
                                                 Entry("A.mpz", "m2", 2), Entry("a.MPZ", "m2", 3)};
  const struct {
    const char* name;
    const char* modified;
    int index;
  } cases[] = {
      {"a.MPZ", "m1", 0},
      {"a.MPZ", "m2", 2},  // the first match, case-insensitively
      {"a.MPZ", "m3", -1},
      {"b.MPZ", "", -1},   // an unknown time never matches
      {"c.MPZ", "m1", -1},
  };
  // The prepared index and the plain search must agree on each case, including which duplicate
  // wins: "a.MPZ" with "m2" fits entries 2 and 3, and both return 2.
  const CachedEntryIndex index(cached);
  for (const auto& c : cases) {
    EXPECT_EQ(FindCachedEntry(cached, c.name, c.modified), c.index) << c.name << c.modified;
    EXPECT_EQ(index.Find(c.name, c.modified), c.index) << c.name << c.modified;
  }
}

}  // namespace
}  // namespace fileio::browser
