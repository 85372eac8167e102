/*
 * Runs BuildThumbnails over four small files with a fake drawing source and checks which drawings
 * are opened and which come from the folder's cache. The cache itself is real: passes write it
 * into the test folder and later passes, or the tests, read it back. `described` is the main
 * evidence, since a name appears there only when the pass went past the cache. Most tests
 * therefore run several passes in a row, each depending on the cache left by the one before.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "fileio/browser/thumbnail_build.h"
#include "fileio/tests/test_drawings.h"
#include "platform/cp932.h"

namespace fileio::browser {
namespace {

// Drawings by name: what they describe as, which are open, which fail.
class FakeSource : public ThumbnailSource {
 public:
  bool IsOpen(const std::filesystem::path& path) override {
    return open.count(path.filename().string()) > 0;
  }
  bool Describe(const std::filesystem::path& path, int w, int h, DrawingFacts* facts,
                std::string* png) override {
    const std::string name = path.filename().string();
    // Recorded before the failure check, so a broken drawing counts as an attempt too.
    described.push_back(name);
    if (broken.count(name)) return false;
    facts->comment = comments[name];
    *png = "PNG:" + name + ":" + std::to_string(w) + "x" + std::to_string(h);
    return true;
  }
  // Only the prefix is tested and the size is ignored, so a string such as "not a picture" stands
  // for damaged bytes.
  bool Decodes(const std::string& png, int, int) override { return png.rfind("PNG:", 0) == 0; }

  std::set<std::string> open, broken;
  std::map<std::string, std::string> comments;
  std::vector<std::string> described;
};

class CountingProgress : public ThumbnailProgress {
 public:
  void Show(int position) override { shown.push_back(position); }
  // True once, on the call numbered `cancel_at`; the default -1 is not reached by counting up from
  // 0.
  bool Cancelled() override { return ++asked == cancel_at; }
  void SetStatus(const std::string& text) override { status.push_back(text); }
  std::vector<int> shown;
  std::vector<std::string> status;
  int asked = 0;
  int cancel_at = -1;
};

class ThumbnailBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = testing::TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The files must exist because the pass reads their size and times; their content does not
    // matter, as FakeSource goes by name alone.
    for (const std::string& name : names) std::ofstream(folder / name) << name;
  }
  ThumbnailBuildResult Build(ThumbnailProgress* progress = nullptr) {
    // Cleared so that `described` lists the latest pass only.
    source.described.clear();
    return BuildThumbnails(folder, names, options, &source, progress);
  }
  // Names as the entries show them, with the suffix in capitals: a.mpz reads a.MPZ.
  std::vector<std::string> Names(const ThumbnailBuildResult& r) {
    std::vector<std::string> out;
    for (const auto& e : r.entries) out.push_back(e.texts[kNameText]);
    return out;
  }

  std::filesystem::path folder;
  std::vector<std::string> names = {"a.mpz", "b.mpz", "c.mpx", "d.mpz"};
  ThumbnailBuildOptions options;
  FakeSource source;
};

TEST_F(ThumbnailBuild, SecondPassComesFromTheCache) {
  source.broken = {"b.mpz"};
  CountingProgress progress;
  auto first = Build(&progress);
  // The broken drawing gets no entry; numbering stays contiguous.
  EXPECT_EQ(Names(first), (std::vector<std::string>{"a.MPZ", "c.MPX", "d.MPZ"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(first.entries[i].image_index, i);
  EXPECT_TRUE(first.cache_written);
  // Nothing is shown for the first two names; indexes 2 and 3 then show positions 3 and 4.
  EXPECT_EQ(progress.shown, (std::vector<int>{3, 4}));
  EXPECT_EQ(progress.status.front(), kMakingCacheStatus);

  auto second = Build();
  // A failed drawing leaves no cache entry, so b.mpz is tried again on each pass.
  EXPECT_EQ(source.described, (std::vector<std::string>{"b.mpz"}));
  EXPECT_EQ(second.from_cache, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(second.images, first.images);

  // An open drawing is always described from its open state.
  source.open = {"c.mpx"};
  source.comments["c.mpx"] = "unsaved";
  auto third = Build();
  EXPECT_EQ(source.described, (std::vector<std::string>{"b.mpz", "c.mpx"}));
  // Entry 1 is c.mpx, because b.mpz has none.
  EXPECT_EQ(third.entries[1].texts[kCommentText], "unsaved");
}

TEST_F(ThumbnailBuild, SettingsThatMakeTheCacheUseless) {
  source.broken = {"b.mpz"};
  Build();
  // Another type switch: every drawing is opened; the new cache carries
  // the new word.
  options.types.on[kDwg] = 1;
  Build();
  EXPECT_EQ(source.described.size(), 4u);
  auto cache = ReadBrowserCache(folder, options.types, 100, 100);
  ASSERT_TRUE(cache);
  EXPECT_EQ(cache->filter_word, 0x701F);
  // Another size, and a rebuild, do the same.
  options.geometry.width = options.geometry.height = 50;
  auto small = Build();
  EXPECT_EQ(source.described.size(), 4u);
  // The picture is smaller than the thumbnail: a geometry of 50 by 50 is drawn at 40 by 40.
  EXPECT_EQ(small.images[0], "PNG:a.mpz:40x40");
  // The last pass left a cache of the same types and size, so without this flag only b.mpz would
  // be described again.
  options.rebuild = true;
  Build();
  EXPECT_EQ(source.described.size(), 4u);
}

TEST_F(ThumbnailBuild, CancelKeepsWhatWasMadeAndStillWritesTheCache) {
  CountingProgress progress;
  // Cancel is asked once after each name, so the second answer stops the pass with a.mpz and b.mpz
  // done and the other two unopened.
  progress.cancel_at = 2;
  auto r = Build(&progress);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.entries.size(), 2u);
  auto cache = ReadBrowserCache(folder, options.types, 100, 100);
  ASSERT_TRUE(cache);
  EXPECT_EQ(cache->entries.size(), 2u);

  // Without "bMakeThumbNailSaveAs" nothing is written, but the cache is read.
  options.write_cache = false;
  // With d.mpz gone, c.mpx is the only remaining file that the two-entry cache lacks.
  std::filesystem::remove(folder / "d.mpz");
  Build();
  EXPECT_EQ(source.described, (std::vector<std::string>{"c.mpx"}));
  cache = ReadBrowserCache(folder, options.types, 100, 100);
  // The pass made three entries, yet the file still holds two, so it was not rewritten.
  EXPECT_EQ(cache->entries.size(), 2u);
}

TEST_F(ThumbnailBuild, ADamagedPictureOrVanishedFileIsDrawnAfreshOrSkipped) {
  Build();
  auto cache = ReadBrowserCache(folder, options.types, 100, 100);
  ASSERT_TRUE(cache);
  cache->images[0] = "not a picture";
  // Entry 0 now has a picture that does not decode and entry 1 an index beyond the four images;
  // d.mpz stays intact and must still be served from the cache.
  cache->entries[1].image_index = 99;
  ASSERT_TRUE(WriteBrowserCache(folder, *cache));
  std::filesystem::remove(folder / "c.mpx");
  auto r = Build();
  EXPECT_EQ(source.described, (std::vector<std::string>{"a.mpz", "b.mpz"}));
  EXPECT_EQ(Names(r), (std::vector<std::string>{"a.MPZ", "b.MPZ", "d.MPZ"}));
}

}  // namespace
}  // namespace fileio::browser
