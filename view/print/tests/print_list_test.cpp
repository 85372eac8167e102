/*
 * Exercises how a print list is recognised, parsed and printed, with no printer or files involved.
 * The kind and parsing tests compare plain inputs with expected results. The printing tests pass
 * paths to PrintFromList with an in-memory host whose sets decide which calls fail, then compare
 * the returned count with what the host recorded.
 */
#include "view/print/print_list.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace view::print {
namespace {

// Case is ignored, and only the file name's own extension counts: the folder in "/a.jlk/list.lst"
// does not make it a jump list.
TEST(PrintList, KindByExtension) {
  struct Case {
    const char* path;
    ListKind kind;
  } cases[] = {
      {"/a/list.txt", ListKind::kText}, {"/a/LIST.Txt", ListKind::kText},
      {"jump.jlk", ListKind::kJump},    {"/a.jlk/list.lst", ListKind::kAsk},
      {"noext", ListKind::kAsk},
  };
  for (const Case& c : cases) EXPECT_EQ(ListKindOfPath(c.path), c.kind) << c.path;
}

// A jump entry takes three lines: folder, name and a third that may be empty but must be present.
// An empty name ends the list, so the last case drops b.mpz too.
TEST(PrintList, TextAndJumpLists) {
  struct Case {
    ListKind kind;
    const char* bytes;
    std::vector<std::string> paths;
  } cases[] = {
      {ListKind::kText, "/d/a.mpz\r\n/d/b.mpz\n", {"/d/a.mpz", "/d/b.mpz"}},
      {ListKind::kText, "/d/a.mpz\n\n/d/b.mpz\n", {"/d/a.mpz"}},  // an empty line ends it
      {ListKind::kText, "", {}},
      {ListKind::kJump, "/d/\r\na.mpz\r\n0\r\n/e/\r\nb.mpz\r\n\r\n", {"/d/a.mpz", "/e/b.mpz"}},
      {ListKind::kJump, "/d/\na.mpz\n0\n/e/\nb.mpz", {"/d/a.mpz"}},  // last entry of two lines
      {ListKind::kJump, "/d/\n\n0\n/e/\nb.mpz\n0\n", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadPrintList(c.bytes, c.kind), c.paths) << c.bytes;
}

class FakeHost : public PrintListHost {
 public:
  std::string FullPath(const std::string& path) override { return path; }
  bool FileExists(const std::string& path) override { return !missing.count(path); }
  bool IsOpen(const std::string& path) override { return open.count(path) > 0; }
  bool Open(const std::string& path) override {
    if (broken.count(path)) return false;
    open.insert(path);
    return true;
  }
  // Records the attempt before deciding the result, so a viewless path appears in printed although
  // it fails.
  bool PrintDirect(const std::string& path) override {
    printed.push_back(path);
    return !viewless.count(path);
  }
  void Close(const std::string& path) override {
    open.erase(path);
    closed.push_back(path);
  }
  void SetLog(const std::string& text) override { log = text; }
  // Counts its own calls: with stop_after at 2 the first answers false and the second true.
  bool StopRequested() override { return ++asked >= stop_after; }

  std::set<std::string> missing, broken, viewless, open;
  std::vector<std::string> printed, closed;
  std::string log;
  int asked = 0, stop_after = 1000;
};

TEST(PrintList, MissingAndBrokenEntriesAreLoggedAndSkipped) {
  FakeHost host;
  host.missing = {"m.mpz"};
  host.broken = {"b.mpz"};
  host.viewless = {"v.mpz"};
  host.open = {"o.mpz"};
  // Three entries reach PrintDirect, but v.mpz fails there, leaving a count of 2.
  const int printed = PrintFromList({"m.mpz", "b.mpz", "o.mpz", "n.mpz", "v.mpz"}, host);
  EXPECT_EQ(printed, 2);
  EXPECT_EQ(host.printed, (std::vector<std::string>{"o.mpz", "n.mpz", "v.mpz"}));
  // Drawings opened only to be printed are closed again; an open one stays.
  EXPECT_EQ(host.closed, (std::vector<std::string>{"n.mpz", "v.mpz"}));
  EXPECT_EQ(host.log, std::string("m.mpz") + kLogNotFound + "b.mpz" + kLogCannotOpen + "o.mpz" +
                          kLogPrinted + "n.mpz" + kLogPrinted + "v.mpz" + kLogNoWindow);
}

TEST(PrintList, StopsAfterTheEntryBeingPrinted) {
  FakeHost host;
  host.stop_after = 2;
  // The stop request seen after "b" keeps "c" from printing, while "b" itself still counts.
  EXPECT_EQ(PrintFromList({"a", "b", "c"}, host), 2);
  EXPECT_EQ(host.printed.size(), 2u);
}

}  // namespace
}  // namespace view::print
