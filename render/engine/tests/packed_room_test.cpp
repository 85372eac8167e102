#include "render/engine/packed_room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <vector>

namespace render::engine {
namespace {

TEST(PackedRoomTest, HandsOutAlignedBlocksWhileTheyFit) {
  alignas(16) std::byte block[64];
  PackedRoom room;
  EXPECT_EQ(room.Take(1, 1), nullptr) << "no room laid";
  room.Reset(block + 1, 63);
  struct Case {
    std::size_t bytes, alignment;
    std::ptrdiff_t at;  // from block, or −1: does not fit
  };
  const Case cases[] = {
      {3, 1, 1},    // where the room starts
      {8, 8, 8},    // aligned past the bytes before it
      {0, 16, 16},  // nothing, aligned
      {40, 4, 16},  // up to 8 bytes short of the end
      {9, 1, -1},   // one byte too many
      {8, 1, 56},   // the last bytes exactly
      {1, 1, -1},
  };
  for (const Case& c : cases) {
    void* p = room.Take(c.bytes, c.alignment);
    if (c.at < 0) {
      EXPECT_EQ(p, nullptr) << c.bytes;
    } else {
      EXPECT_EQ(static_cast<std::byte*>(p) - block, c.at) << c.bytes;
      EXPECT_TRUE(room.Holds(p));
    }
  }
  EXPECT_FALSE(room.Holds(block));
  EXPECT_FALSE(room.Holds(block + 64));
  room.Rewind();
  EXPECT_EQ(static_cast<std::byte*>(room.Take(4, 4)) - block, 4) << "all of it free again";
}

// A vector that outgrows its room goes on in the heap, its elements kept;
// the sanitizer build checks that no block of the room is freed and every
// heap block is.
TEST(PackedRoomTest, ArraysOutgrowingTheRoomGoOnInTheHeap) {
  alignas(8) std::byte block[256];
  PackedRoom room;
  room.Reset(block, sizeof block);
  std::vector<std::int64_t, RoomAllocator<std::int64_t>> values{
      RoomAllocator<std::int64_t>(&room)};
  values.reserve(8);
  EXPECT_TRUE(room.Holds(values.data()));
  for (int i = 0; i < 100; ++i) values.push_back(i);
  EXPECT_FALSE(room.Holds(values.data()));
  std::vector<std::int64_t> want(100);
  std::iota(want.begin(), want.end(), 0);
  EXPECT_TRUE(std::equal(values.begin(), values.end(), want.begin(), want.end()));

  // Moved, the array keeps its blocks and its room.
  std::vector<std::int64_t, RoomAllocator<std::int64_t>> moved;
  room.Rewind();
  std::vector<std::int64_t, RoomAllocator<std::int64_t>> small{RoomAllocator<std::int64_t>(&room)};
  small.assign(4, 7);
  const std::int64_t* at = small.data();
  moved = std::move(small);
  EXPECT_EQ(moved.data(), at);
  EXPECT_EQ(moved.get_allocator().room, &room);
  moved = {};
}

// A table laid in the room before the packed grid keeps its bytes when the
// grid is dropped; laid without values, it leaves the room's bytes (records
// the build has yet to read) as they were, while in the heap, and without a
// room, new elements read zero.
TEST(PackedRoomTest, TablesKeptBeforeTheGridLeaveTheRoomsBytes) {
  alignas(8) std::byte block[256];
  std::fill(std::begin(block), std::end(block), std::byte{0x5A});
  PackedRoom room;
  room.Reset(block, sizeof block);
  std::vector<std::int64_t, InPlaceAllocator<std::int64_t>> table{
      InPlaceAllocator<std::int64_t>(&room)};
  table.reserve(8);
  ASSERT_EQ(static_cast<void*>(table.data()), static_cast<void*>(block));
  table.resize(8);
  EXPECT_EQ(table[0], std::int64_t{0x5A5A5A5A5A5A5A5A}) << "the room's bytes as they were";
  room.KeepTaken();
  EXPECT_EQ(static_cast<std::byte*>(room.Take(8, 8)) - block, 64);
  room.Rewind();
  EXPECT_EQ(static_cast<std::byte*>(room.Take(8, 8)) - block, 64) << "the table stays taken";
  table.assign(8, 3);
  EXPECT_TRUE(room.Holds(table.data()));

  std::vector<std::int64_t, InPlaceAllocator<std::int64_t>> outside{
      InPlaceAllocator<std::int64_t>(&room)};
  outside.resize(100);  // beyond the room: in the heap
  EXPECT_FALSE(room.Holds(outside.data()));
  EXPECT_EQ(std::count(outside.begin(), outside.end(), 0), 100);
  std::vector<std::int64_t, InPlaceAllocator<std::int64_t>> roomless;
  roomless.resize(4);
  EXPECT_EQ(std::count(roomless.begin(), roomless.end(), 0), 4);
}

}  // namespace
}  // namespace render::engine
