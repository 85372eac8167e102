// The store of kept text layouts hands each text back the layout kept for
// it, whatever lies between the texts' records and in whatever order (and
// on however many threads) they were kept.
#include "view/render/kept_text_layouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>
#include <vector>

namespace view {
namespace {

// Each text's layout told apart by its first record.
void KeepFor(KeptTextLayouts& store, int index, bool* kept) {
  const double box[4] = {index + 0.25, index + 0.5, -index - 0.75, -index - 0.125};
  *kept = store.Keep(index, box, index * 2.0, index * 3.0, 0x5A5Au + index, index % 7, index % 60);
}

void ExpectLayoutOf(const KeptTextLayouts& store, int index) {
  const KeptTextLayouts::Layout* l = store.Find(index);
  ASSERT_NE(l, nullptr) << "text at " << index;
  EXPECT_EQ(l->box[0], index + 0.25) << index;
  EXPECT_EQ(l->box[3], -index - 0.125) << index;
  EXPECT_EQ(l->ox, index * 2.0) << index;
  EXPECT_EQ(l->oy, index * 3.0) << index;
  EXPECT_EQ(l->double_byte, 0x5A5Au + index) << index;
  EXPECT_EQ(l->look, index % 7) << index;
  EXPECT_EQ(l->cells, index % 60) << index;
}

TEST(KeptTextLayouts, EachTextFindsItsOwnLayoutAmongOtherFigures) {
  struct Case {
    const char* name;
    int used;
    std::vector<int> texts;  // first records, in the order they are kept
  };
  const std::vector<Case> cases = {
      {"texts side by side", 40, {0, 4, 8, 12, 16}},
      {"texts among polylines", 64, {0, 9, 13, 22, 31, 36, 59}},
      {"kept backwards", 64, {59, 36, 31, 22, 13, 9, 0}},
      {"the last record's group", 67, {2, 63}},
      {"more than a page of slots", 5000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> texts = c.texts;
    if (texts.empty())
      for (int i = 1; i + 4 <= c.used; i += 9) texts.push_back(i);
    std::vector<char> records(static_cast<std::size_t>(c.used) * 64);
    KeptTextLayouts store(1, records.data(), c.used, 1, 0.5);
    for (int index : texts) EXPECT_EQ(store.Find(index), nullptr) << "before " << index;
    for (int index : texts) {
      bool kept = false;
      KeepFor(store, index, &kept);
      EXPECT_TRUE(kept) << index;
    }
    // A layout is kept once.
    bool again = true;
    KeepFor(store, texts.front(), &again);
    EXPECT_FALSE(again);
    EXPECT_EQ(store.kept(), static_cast<int>(texts.size()));
    for (int index : texts) ExpectLayoutOf(store, index);
    // Records of no text kept find nothing, nor do records beyond.
    for (int index = 0; index < c.used; ++index)
      if (std::none_of(texts.begin(), texts.end(), [&](int t) { return t / 4 == index / 4; }))
        EXPECT_EQ(store.Find(index), nullptr) << index;
    EXPECT_EQ(store.Find(c.used), nullptr);
    EXPECT_EQ(store.Find(-1), nullptr);
  }
}

// Bands keep the texts they meet at once, each in its own order, and each
// text's layout is kept by one of them.
TEST(KeptTextLayouts, ThreadsKeepingTheSameTextsAtOnceKeepEachOnce) {
  constexpr int kUsed = 9 * 3000;
  std::vector<int> texts;
  for (int i = 0; i + 4 <= kUsed; i += 9) texts.push_back(i);
  std::vector<char> records(static_cast<std::size_t>(kUsed) * 64);
  KeptTextLayouts store(1, records.data(), kUsed, 1, 0.5);
  std::vector<std::thread> threads;
  std::vector<int> kept_by(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      std::vector<int> order = texts;
      std::shuffle(order.begin(), order.end(), std::mt19937(t));
      for (int index : order) {
        bool kept = false;
        KeepFor(store, index, &kept);
        kept_by[t] += kept;
        // What another thread is still filling is not found yet; what is
        // found is whole.
        if (const KeptTextLayouts::Layout* l = store.Find(index)) EXPECT_EQ(l->ox, index * 2.0);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(kept_by[0] + kept_by[1] + kept_by[2] + kept_by[3], static_cast<int>(texts.size()));
  EXPECT_EQ(store.kept(), static_cast<int>(texts.size()));
  for (int index : texts) ExpectLayoutOf(store, index);
}

}  // namespace
}  // namespace view
