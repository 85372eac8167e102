/*
 * Pins down the rules of the jump history: at most 63 entries, paths matched without regard to
 * case, pinned entries neither dropped nor removed, and a current index that most calls move.
 */
#include "app/jump_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string PathOf(int i) { return "/drawings/plan" + std::to_string(i) + ".mpz"; }

JumpList Filled(int count, std::uint32_t first_value = 0) {
  JumpList list;
  list.Clear();
  for (int i = 0; i < count; ++i) list.Add(PathOf(i), i == 0 ? first_value : 0);
  return list;
}

TEST(JumpList, KeepsAtMost63EntriesDroppingTheOldestUnpinned) {
  JumpList list = Filled(63, JumpList::kPinned);
  EXPECT_EQ(list.count(), 63);
  EXPECT_EQ(list.Add("/drawings/new.mpz", 0), 62);
  EXPECT_EQ(list.count(), 63);
  EXPECT_EQ(list.path(0), PathOf(0));  // pinned first entry stays
  EXPECT_EQ(list.path(1), PathOf(2));  // the second entry was dropped
  EXPECT_EQ(list.path(62), "/drawings/new.mpz");
  EXPECT_EQ(list.current(), 62);
}

TEST(JumpList, FullListOfPinnedEntriesRefusesNewPaths) {
  JumpList list;
  list.Clear();
  for (int i = 0; i < 63; ++i) list.Add(PathOf(i), JumpList::kPinned);
  EXPECT_EQ(list.Add("/other.mpz", 0), -1);
  EXPECT_EQ(list.count(), 63);
  EXPECT_EQ(list.path(0), PathOf(0));
}

TEST(JumpList, ExistingPathBecomesCurrentUnchanged) {
  JumpList list = Filled(3);
  EXPECT_EQ(list.Add("/DRAWINGS/PLAN1.MPZ", 1), 1);
  EXPECT_EQ(list.value(1), 0u);
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.current(), 1);
}

TEST(JumpList, RemoveMovesLaterEntriesUpAndRefusesPinned) {
  JumpList list = Filled(3, JumpList::kPinned);
  EXPECT_EQ(list.Remove(0), -1);
  EXPECT_EQ(list.Remove(3), -1);
  EXPECT_EQ(list.Remove(-1), -1);
  // A successful Remove returns the new current index.
  EXPECT_EQ(list.Remove(2), 1);  // the last: current becomes count - 1
  EXPECT_EQ(list.Remove(1), 0);
  EXPECT_EQ(list.count(), 1);

  JumpList single = Filled(1);
  // Here -1 is no refusal: the entry is gone and there is no current one left. count() tells the
  // two cases apart.
  EXPECT_EQ(single.Remove(0), -1);  // the list became empty
  EXPECT_EQ(single.current(), -1);
  EXPECT_EQ(single.count(), 0);
}

TEST(JumpList, GetCutsToTheBufferAndSwapExchanges) {
  JumpList list = Filled(2);
  std::string path;
  std::uint32_t value = 7;
  EXPECT_EQ(list.Get(1, &path, 10, &value), 1);
  // The size includes the closing zero, so 10 leaves room for 9 bytes.
  EXPECT_EQ(path, PathOf(1).substr(0, 9));
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(list.current(), 1);
  EXPECT_EQ(list.Get(2, &path, 10, &value), -1);

  list.Add("/図面/平面.mpz", 0);
  EXPECT_EQ(list.Get(2, &path, 6, nullptr), 2);
  // Five bytes are free. The slash and 図 take 1 + 3 = 4, and 面 would need three more, so it is
  // left out whole.
  EXPECT_EQ(path, "/図");  // never half a character

  EXPECT_EQ(list.Swap(0, 1), 0);
  EXPECT_EQ(list.path(0), PathOf(1));
  // Swap does not move the current index, which still comes from the Get above.
  EXPECT_EQ(list.current(), 2);
  EXPECT_EQ(list.Swap(0, 3), -1);
}

}  // namespace
