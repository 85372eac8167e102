#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace platform {
namespace {

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("orv-atomic-" + std::string(::testing::UnitTest::GetInstance()
                                               ->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::size_t FileCount() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder_),
                                                  std::filesystem::directory_iterator()));
  }
  std::filesystem::path folder_;
};

TEST_F(AtomicFileTest, ReplacesTheFileAndKeepsItsPermissions) {
  const auto file = folder_ / "drawing.mpx";
  ASSERT_TRUE(WriteFileAtomically(file, "old"));
  ::chmod(file.c_str(), 0600);
  ASSERT_TRUE(WriteFileAtomically(file, std::string("new\0data", 8)));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(file, &bytes));
  EXPECT_EQ(bytes, std::string("new\0data", 8));
  struct stat info {};
  ::stat(file.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(FileCount(), 1u);  // no temporary file left behind
}

TEST_F(AtomicFileTest, AnUncommittedOrFailedWriteLeavesTheOldFile) {
  const auto file = folder_ / "drawing.mpx";
  ASSERT_TRUE(WriteFileAtomically(file, "good"));
  {
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(file));
    writer.Write("half written");
  }  // dropped without Commit
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(file, &bytes));
  EXPECT_EQ(bytes, "good");
  EXPECT_EQ(FileCount(), 1u);

  // Replacing a folder by a file fails; the folder and its contents stay.
  std::filesystem::create_directory(folder_ / "folder");
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(folder_ / "folder", "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "folder"));
  EXPECT_EQ(FileCount(), 2u);
}

TEST_F(AtomicFileTest, WritesAtPositionsForHeadersFilledInLast) {
  const auto file = folder_ / "drawing.mpz";
  AtomicFileWriter writer;
  ASSERT_TRUE(writer.Open(file));
  ASSERT_TRUE(writer.Write("....body"));
  ASSERT_TRUE(writer.WriteAt(0, "HEAD", 4));
  ASSERT_TRUE(writer.Write("+tail"));
  ASSERT_TRUE(writer.WriteAt(20, "end", 3));
  ASSERT_TRUE(writer.Write("!"));
  ASSERT_TRUE(writer.Commit());
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(file, &bytes));
  EXPECT_EQ(bytes, std::string("HEADbody+tail") + std::string(7, '\0') + "end!");
}

// A save through a symbolic link writes the file the link names, beside
// which its temporary goes; the link stays a link. Relative and absolute
// links, a chain of them and a link to a file not there yet.
TEST_F(AtomicFileTest, WritesThroughSymbolicLinksAndKeepsThem) {
  std::filesystem::create_directories(folder_ / "real");
  std::filesystem::create_directories(folder_ / "links");
  const auto real = folder_ / "real" / "PLAN.MPX";
  struct Case {
    const char* name;
    std::filesystem::path link_to;  // what the link in links/ holds
  } cases[] = {
      {"relative", "../real/PLAN.MPX"},
      {"absolute", real},
      {"chain", "relative"},  // a link to the first link
  };
  ASSERT_TRUE(WriteFileAtomically(real, "old"));
  ::chmod(real.c_str(), 0640);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto link = folder_ / "links" / c.name;
    std::filesystem::create_symlink(c.link_to, link);
    ASSERT_TRUE(WriteFileAtomically(link, std::string("new ") + c.name));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(real, &bytes));
    EXPECT_EQ(bytes, std::string("new ") + c.name);
    struct stat info {};
    ::stat(real.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
  }
  // Nothing but the file in its folder, nothing but the links in theirs.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ / "real"),
                          std::filesystem::directory_iterator()), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ / "links"),
                          std::filesystem::directory_iterator()), 3);

  // A link to a file not there yet makes that file.
  std::filesystem::create_symlink("../real/NEW.MPX", folder_ / "links" / "new");
  ASSERT_TRUE(WriteFileAtomically(folder_ / "links" / "new", "made"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "links" / "new"));
  std::string made;
  EXPECT_TRUE(ReadWholeFile(folder_ / "real" / "NEW.MPX", &made));
  EXPECT_EQ(made, "made");

  // A loop of links is refused, saying so, and leaves both links.
  std::filesystem::create_symlink("loop-b", folder_ / "links" / "loop-a");
  std::filesystem::create_symlink("loop-a", folder_ / "links" / "loop-b");
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(folder_ / "links" / "loop-a", "x", &error));
  EXPECT_NE(error.find("loop-a"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "links" / "loop-a"));
}

// A file of two hard links stays one file: both names read the new bytes,
// shorter and longer ones alike, and its inode and permissions stay.
TEST_F(AtomicFileTest, KeepsTheHardLinksOfAFile) {
  const auto file = folder_ / "PLAN.MPX";
  const auto other = folder_ / "COPY.MPX";
  ASSERT_TRUE(WriteFileAtomically(file, std::string(3000000, 'o')));
  ::chmod(file.c_str(), 0604);
  std::filesystem::create_hard_link(file, other);
  struct stat before {};
  ::stat(file.c_str(), &before);
  for (const std::string& bytes : {std::string("short"), std::string(2500000, 'n') + "end"}) {
    ASSERT_TRUE(WriteFileAtomically(other, bytes));
    struct stat after {};
    ::stat(file.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 0777, 0604u);
    for (const auto& name : {file, other}) {
      std::string back;
      ASSERT_TRUE(ReadWholeFile(name, &back));
      EXPECT_EQ(back, bytes) << name;
    }
  }
  EXPECT_EQ(FileCount(), 2u);  // no temporary file left behind
}

TEST_F(AtomicFileTest, ReportsMissingFilesAndFolders) {
  std::string bytes;
  std::string error;
  EXPECT_FALSE(ReadWholeFile(folder_ / "missing", &bytes, &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
  EXPECT_FALSE(ReadWholeFile(folder_, &bytes, &error));
  EXPECT_FALSE(WriteFileAtomically(folder_ / "no" / "such" / "x", "x", &error));
  AtomicFileWriter writer;
  EXPECT_FALSE(writer.Commit(&error));  // nothing open
}

// Whole-file readers never wait on a FIFO nor read a device without end:
// both are refused at once, saying why.
TEST_F(AtomicFileTest, OnlyRegularFilesAreReadWhole) {
  const auto fifo = folder_ / "pipe.mpz";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder_ / "zero.png");
  for (const auto& path : {fifo, folder_ / "zero.png"}) {
    std::string bytes, error;
    EXPECT_FALSE(ReadWholeFile(path, &bytes, &error)) << path;
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(bytes.empty());
  }
}

}  // namespace
}  // namespace platform
