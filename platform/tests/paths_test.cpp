/*
 * Checks the mapping between stored paths, with drive letters and backslashes, and local files, in
 * both directions. The fixture builds a small folder tree with mixed-case names, and the tests map
 * drives onto it and compare complete paths. ResolveUnder and the functions that split a stored
 * path work without a mapper and are tested on their own.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform {
namespace {

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the name of the running test, so tests of this fixture running at the
    // same time do not delete each other's files.
    root_ = std::filesystem::temp_directory_path() /
            ("orv-paths-" + std::string(::testing::UnitTest::GetInstance()
                                            ->current_test_info()->name()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "CAD" / "Sym");
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // test body starts.
    std::ofstream(root_ / "CAD" / "Sym" / "Door.SYM") << "x";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
};

TEST_F(PathsTest, StoredPathsMapToLocalFilesWhateverTheirCase) {
  PathMapper mapper;
  mapper.MapDrive('c', root_);
  struct Case {
    const char* stored;
    std::filesystem::path expected;
  };
  // Existing names take the case found on disk: cad\sym becomes CAD/Sym. In cad\new\File.mpz only
  // the first part exists, so the rest stays as typed.
  const Case cases[] = {
      {"C:\\CAD\\Sym\\Door.SYM", root_ / "CAD/Sym/Door.SYM"},
      {"c:\\cad\\sym\\door.sym", root_ / "CAD/Sym/Door.SYM"},
      {"C:/cad/SYM/door.sym", root_ / "CAD/Sym/Door.SYM"},
      {"C:\\cad\\new\\File.mpz", root_ / "CAD/new/File.mpz"},  // missing names kept
      {"C:\\..\\..\\cad\\sym", root_ / "CAD/Sym"},             // ".." stops at the drive
      {"sym\\door.sym", root_ / "CAD/Sym/Door.SYM"},           // relative to the base
      {"D:\\tmp\\x.mpz", "/tmp/x.mpz"},                        // unmapped drive: "/"
      {"\\usr\\share", "/usr/share"},
  };
  for (const Case& c : cases) {
    const auto local = mapper.ToLocal(c.stored, root_ / "CAD");
    ASSERT_TRUE(local) << c.stored;
    EXPECT_EQ(*local, c.expected) << c.stored;
  }
  for (const char* bad : {"", "\\\\server\\share\\a.mpz", "//server/share"})
    EXPECT_FALSE(mapper.ToLocal(bad)) << bad;
  // The explicit length of 6 carries the zero byte into the view; without it the text would end
  // after C:\a and be an ordinary path.
  EXPECT_FALSE(mapper.ToLocal(std::string_view("C:\\a\0b", 6)));
}

TEST_F(PathsTest, LocalPathsGoBackToTheStoredForm) {
  PathMapper mapper;
  mapper.MapDrive('C', root_);
  // D lies inside the tree of C, so a file under CAD fits both drives. The longer match wins,
  // giving D:\Sym\a.sym and not C:\CAD\Sym\a.sym.
  mapper.MapDrive('D', root_ / "CAD");
  EXPECT_EQ(mapper.ToStored(root_ / "x.mpz"), "C:\\x.mpz");
  EXPECT_EQ(mapper.ToStored(root_ / "CAD" / "Sym" / "a.sym"), "D:\\Sym\\a.sym");  // longest
  EXPECT_EQ(mapper.ToStored(root_), "C:\\");
  // A path under no mapped drive gets no letter, only backslashes.
  EXPECT_EQ(mapper.ToStored("/usr/share/a b.mpz"), "\\usr\\share\\a b.mpz");
  EXPECT_EQ(mapper.ToStored("rel/a.mpz"), "rel\\a.mpz");
  const std::string stored = mapper.ToStored(root_ / "CAD" / "Sym" / "Door.SYM");
  EXPECT_EQ(mapper.ToLocal(stored), root_ / "CAD" / "Sym" / "Door.SYM");
}

TEST_F(PathsTest, ResolveUnderNeverLeavesTheBase) {
  struct Case {
    const char* stored;
    bool accepted;
    std::filesystem::path expected;
  };
  // A ".." may cancel a folder named before it, so a/./b/../c.txt becomes a/c.txt. In
  // a\..\..\outside.txt the second ".." would climb above the base, and the text is refused. The
  // base itself, written as ".", is refused too.
  const Case cases[] = {
      {"cad\\sym\\door.sym", true, root_ / "CAD/Sym/Door.SYM"},
      {"a/./b/../c.txt", true, root_ / "a/c.txt"},
      {"..\\outside.txt", false, {}},
      {"a\\..\\..\\outside.txt", false, {}},
      {"\\etc\\passwd", false, {}},
      {"/etc/passwd", false, {}},
      {"C:\\x.txt", false, {}},
      {"", false, {}},
      {".", false, {}},
  };
  for (const Case& c : cases) {
    const auto path = ResolveUnder(root_, c.stored);
    EXPECT_EQ(path.has_value(), c.accepted) << c.stored;
    // The path is read only when there is one, so a wrongly refused row is reported above without
    // touching an empty optional.
    if (path && c.accepted) EXPECT_EQ(*path, c.expected) << c.stored;
  }
}

TEST(StoredPathParts, SplitsNameExtensionFolderAndTitle) {
  struct Case {
    const char* stored;
    const char* name;
    const char* extension;
    const char* folder;
    const char* title;
  };
  // The folder keeps its closing separator or drive colon, so folder and name joined give the
  // stored text again. Only the last extension is split off: C:b.x.mpx has the title b.x.
  const Case cases[] = {
      {"C:\\a\\b.mpz", "b.mpz", ".mpz", "C:\\a\\", "b"},
      {"C:b.x.mpx", "b.x.mpx", ".mpx", "C:", "b.x"},
      {"noext", "noext", "", "", "noext"},
      {"dir/", "", "", "dir/", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StoredFileName(c.stored), c.name) << c.stored;
    EXPECT_EQ(StoredExtension(c.stored), c.extension) << c.stored;
    EXPECT_EQ(StoredFolder(c.stored), c.folder) << c.stored;
    EXPECT_EQ(StoredTitle(c.stored), c.title) << c.stored;
  }
}

}  // namespace
}  // namespace platform
