/*
 * Fills a list with made-up entries, sorts it and checks the order of the names. The four sort
 * numbers are two pairs of order and key, the second pair deciding ties of the first; order 1 is
 * ascending and 2 descending. No files are needed, as the sort works on the entries' fields alone.
 */
#include "imageeditor/browser/thumbnail_sort.h"

#include <gtest/gtest.h>

namespace imageeditor {
namespace {

struct Row {
  const char* name;
  std::uint32_t size, width, height;
};

class SortTest : public ::testing::Test {
 protected:
  void Fill(std::initializer_list<Row> rows) {
    for (const Row& r : rows) {
      auto e = std::make_shared<CThumbnailEntry>();
      e->file_name = r.name;
      e->file_size = r.size;
      e->width = r.width;
      e->height = r.height;
      list.Append(e);
    }
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < list.size(); ++i) names.push_back(list.GetEntry(i)->file_name);
    return names;
  }
  BrowserEntryList list;
};

TEST_F(SortTest, SizeDescendingThenNameAscending) {
  Fill({{"d.bmp", 10, 1, 1}, {"c.bmp", 30, 1, 1}, {"a.bmp", 10, 1, 1}, {"b.bmp", 10, 1, 1}});
  // Key 3 is the file size and key 0 the name: c.bmp leads with 30, and the three of size 10
  // follow by name.
  ASSERT_EQ(SortThumbnails(list, {2, 3, 1, 0}), kOk);
  EXPECT_EQ(Names(), (std::vector<std::string>{"c.bmp", "a.bmp", "b.bmp", "d.bmp"}));
}

TEST_F(SortTest, NumbersAreComparedNotSubtracted) {
  // 3 GB against 1 byte: a 32-bit difference would call the big file smaller.
  Fill({{"big.bmp", 3'000'000'000u, 100, 10}, {"small.bmp", 1, 50, 30}, {"huge.bmp", 2, 70000, 70000}});
  ASSERT_EQ(SortThumbnails(list, {1, 3, 0, 0}), kOk);
  EXPECT_EQ(Names(), (std::vector<std::string>{"small.bmp", "huge.bmp", "big.bmp"}));
  // Pixel count: 100 x 10 before 50 x 30; 70000 x 70000 overflows 32 bits.
  ASSERT_EQ(SortThumbnails(list, {1, 8, 0, 0}), kOk);
  // The pixel counts are 1000, 1500 and 4,900,000,000, the last beyond the 4,294,967,295 that 32
  // bits can hold.
  EXPECT_EQ(Names(), (std::vector<std::string>{"big.bmp", "small.bmp", "huge.bmp"}));
}

TEST_F(SortTest, NamesAndExtensionsIgnoreCaseAndSelectionFollowsItsEntries) {
  Fill({{"b.bmp", 0, 0, 0}, {"noext", 0, 0, 0}, {"A.TIF", 0, 0, 0}, {"c.Bmp", 0, 0, 0}});
  // A click takes two steps: the entry is noted first, then ApplyClick applies it with its
  // modifier. Here c.Bmp joins the first entry in the selection.
  list.SetPendingClick(3);
  list.ApplyClick(kClickCtrl);
  ASSERT_EQ(SortThumbnails(list, {1, 0, 0, 0}), kOk);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A.TIF", "b.bmp", "c.Bmp", "noext"}));
  EXPECT_TRUE(list.IsEntrySelected(1));  // b.bmp, the first entry, stays selected
  EXPECT_TRUE(list.IsEntrySelected(2));  // c.Bmp
  EXPECT_EQ(list.GetEntry(list.current())->file_name, "c.Bmp");
  ASSERT_EQ(SortThumbnails(list, {1, 1, 0, 0}), kOk);
  EXPECT_EQ(list.GetEntry(0)->file_name, "noext");  // empty extension first
  // A first order of 0 is refused, though 0 is accepted in the second pair.
  EXPECT_EQ(SortThumbnails(list, {0, 1, 0, 0}), kBadArgument);
  // A key that the comparison does not know makes two entries equal.
  EXPECT_EQ(CompareThumbnails(*list.GetEntry(0), *list.GetEntry(1), 9), 0);
}

}  // namespace
}  // namespace imageeditor
