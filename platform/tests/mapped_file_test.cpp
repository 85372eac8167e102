#include "platform/mapped_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "platform/fresh_memory.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class MappedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / "mapped_file_test";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(MappedFileTest, HoldsTheFileBytes) {
  // A small file, an empty one and one of several large pages.
  for (const std::size_t size : {std::size_t{5}, std::size_t{0}, (std::size_t{5} << 20) + 3}) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
    const fs::path path = dir_ / "file.bin";
    ASSERT_TRUE(WriteFileAtomically(path, bytes));
    for (const MappedFile::Pages pages : {MappedFile::Pages::kAtOnce, MappedFile::Pages::kAsRead}) {
      MappedFile file;
      ASSERT_TRUE(file.Load(path, pages));
      EXPECT_EQ(file.size(), size);
      EXPECT_TRUE(file.view() == bytes);
    }
  }
}

TEST_F(MappedFileTest, RefusesWhatIsNoRegularFile) {
  // A pipe or a device may never end: refused at once instead of read.
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  MappedFile file;
  for (const fs::path& path : {dir_ / "missing", dir_, fifo, fs::path("/dev/zero")}) {
    SCOPED_TRACE(path.string());
    EXPECT_FALSE(file.Load(path));
    EXPECT_EQ(file.size(), 0u);
  }
}

TEST(FreshBytes, ZeroedOnlyWhenAskedAndCopiedWhole) {
  // Large blocks come from their own mapping; both kinds behave like any
  // byte vector.
  for (const std::size_t size : {std::size_t{100}, kLargePageBytes * 3 + 5}) {
    SCOPED_TRACE(size);
    FreshBytes bytes;
    bytes.assign(size, 0);
    EXPECT_EQ(bytes.size(), size);
    EXPECT_EQ(bytes.front(), 0);
    EXPECT_EQ(bytes.back(), 0);
    bytes.back() = 9;
    FreshBytes copy = bytes;
    EXPECT_EQ(copy.back(), 9);
    bytes.resize(size * 2);  // the new half is left to the caller
    bytes[size * 2 - 1] = 1;
    EXPECT_EQ(bytes[size - 1], 9);
  }
}

TEST(FreshBytes, FreedLargeBlocksServeTheSameSizeAgain) {
  ReleaseKeptArrayBlocks();
  const std::size_t size = kLargePageBytes * 2 + 100;
  void* first = AllocateArrayBlock(size, true);
  static_cast<std::uint8_t*>(first)[size - 1] = 5;
  FreeArrayBlock(first, size);
  // Another size does not take it; the same size (to the page) does.
  void* other = AllocateArrayBlock(size * 2, false);
  EXPECT_NE(other, first);
  void* again = AllocateArrayBlock(size + 1, true);
  EXPECT_EQ(again, first);
  // A vector of zeroes on a reused block still reads zeros.
  FreeArrayBlock(again, size + 1);
  PresentBytes zeroed(size, 0);
  EXPECT_EQ(static_cast<void*>(zeroed.data()), first);
  EXPECT_EQ(zeroed.back(), 0);
  FreeArrayBlock(other, size * 2);
  // Many large frees: the last ones kept serve the next requests.
  std::vector<void*> blocks;
  for (int i = 0; i < 12; ++i) blocks.push_back(AllocateArrayBlock(kLargePageBytes * 8, false));
  for (void* block : blocks) FreeArrayBlock(block, kLargePageBytes * 8);
  int reused = 0;
  std::vector<void*> later;
  for (int i = 0; i < 12; ++i) {
    later.push_back(AllocateArrayBlock(kLargePageBytes * 8, false));
    reused += std::find(blocks.begin(), blocks.end(), later.back()) != blocks.end() ? 1 : 0;
  }
  EXPECT_GT(reused, 0);
  for (void* block : later) FreeArrayBlock(block, kLargePageBytes * 8);
  ReleaseKeptArrayBlocks();
}

}  // namespace
}  // namespace platform
