/*
 * Checks the archive code through real archives, which the tests write into a scratch folder with
 * PackArchiveFile or Python's zipfile and then list, extract or pack. Column texts, sort keys and
 * the choice of drawings to open are checked first as plain functions, with no files at all. The
 * later tests install recording objects for user messages, opened drawings and render files, and
 * compare what was recorded. The settings profile and the file hooks are process-wide pointers to
 * locals of a test, so the test that sets one also clears it.
 */
#include "fileio/archive_list.h"

#include <gtest/gtest.h>

#include "document/orvane_doc.h"
#include "fileio/archive_save.h"
#include "fileio/document_file.h"
#include "fileio/file_hooks.h"
#include "fileio/tests/archive_test_support.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

// ASSERT_TRUE returns only from this helper, which is why it returns void. After a failed write
// the calling test is marked failed but runs on.
void Write(const fs::path& path, std::string_view bytes) {
  ASSERT_TRUE(platform::WriteFileAtomically(path, bytes)) << path;
}

// The result of the read is dropped, so a file that cannot be read shows up only in the caller's
// comparison.
std::string Read(const fs::path& path) {
  std::string bytes;
  platform::ReadWholeFile(path, &bytes);
  return bytes;
}

// Takes column 0 in list order. That text has no folder, so sub/floor.mpz appears as floor.mpz.
std::vector<std::string> Names(const ArchiveMemberList& list) {
  std::vector<std::string> names;
  for (const ArchiveListItem& item : list.items) names.push_back(item.texts[0]);
  return names;
}

TEST(ArchiveListItems, ColumnsOfAMember) {
  // Dates and times are in the packed MS-DOS form: years since 1980 from bit 9, month from bit 5,
  // day below; hours from bit 11, minutes from bit 5. So 26, 3, 9 gives 2006/03/09 and 14, 5 gives
  // 14:05. A zero date is printed as it stands, with month and day 00.
  struct Case {
    const char* what;
    ArchiveMemberRecord record;
    std::array<std::string, 6> texts;
  } cases[] = {
      {"in a folder",
       {1000, 250, (26 << 9) | (3 << 5) | 9, (14 << 11) | (5 << 5), "sub\\floor.mpz"},
       {"floor.mpz", "1000", "250", "25 %", "2006/03/09 14:05", "sub\\"}},
      {"empty member", {0, 0, (45 << 9) | (12 << 5) | 31, 0, "empty.txt"},
       {"empty.txt", "0", "0", "", "2025/12/31 00:00", ""}},
      {"beyond 32-bit products", {100000000, 90000000, 0, 0, "big.mpz"},
       {"big.mpz", "100000000", "90000000", "90 %", "1980/00/00 00:00", ""}},
      {"no compressed size", {500, std::nullopt, 0, 0, "a\\b\\c.mpz"},
       {"c.mpz", "500", "", "", "1980/00/00 00:00", "a\\b\\"}},
  };
  // The ratio is packed size times 100 over size: 250 * 100 / 1000 = 25. For the big member the
  // product is 9,000,000,000, past the 32-bit limit of 4,294,967,296. A size of 0 leaves the ratio
  // blank instead of dividing by it, and an unknown packed size blanks both its own column and the
  // ratio.
  for (const Case& c : cases) EXPECT_EQ(ArchiveListItemFor(c.record).texts, c.texts) << c.what;
}

TEST(ArchiveListItems, SortingByNumberOrTextAndReversing) {
  std::vector<ArchiveListItem> items;
  for (auto [name, size] : {std::pair{"b.mpz", 900ull}, {"A.mpz", 80ull}, {"c.mpz", 1000ull}})
    items.push_back(ArchiveListItemFor({size, size / 2, 0, 0, name}));
  auto names = [&] {
    std::string joined;
    for (const auto& item : items) joined += item.texts[0] + " ";
    return joined;
  };
  // A sort key is the column number plus one, with the sign giving the direction. The offset lets
  // column 0 be reversed too, since 0 has no sign; key 0 means nothing has been sorted yet.
  int key = ArchiveSortKey(1, 0);  // "サイズ"
  EXPECT_EQ(key, 2);
  SortArchiveItems(&items, key);
  EXPECT_EQ(names(), "A.mpz b.mpz c.mpz ");  // 80 < 900 < 1000, not as text
  // The same column again flips the sign, from 2 to -2.
  key = ArchiveSortKey(1, key);
  EXPECT_EQ(key, -2);
  SortArchiveItems(&items, key);
  EXPECT_EQ(names(), "c.mpz b.mpz A.mpz ");
  // Moving to another column starts ascending, although the previous key was negative.
  key = ArchiveSortKey(0, key);
  SortArchiveItems(&items, key);
  EXPECT_EQ(names(), "A.mpz b.mpz c.mpz ");  // case ignored
}

TEST(ArchiveListItems, DrawingsOpenedAfterExtraction) {
  for (const char* name : {"a.mpz", "A.MPW", "b.mpp", "c.mpx", "d.MDL", "e.dwg", "f.dxf", "g.jwc",
                           "h.sfc", "i.P21"})
    EXPECT_TRUE(IsOpenedAfterExtraction(name)) << name;
  for (const char* name : {"readme.txt", "a.mml", "mpz", "a.mpz.bak"})
    EXPECT_FALSE(IsOpenedAfterExtraction(name)) << name;
}

TEST(ArchiveListing, KindFromTheNameAndMissingArchives) {
  ScratchFolder scratch;
  Write(scratch.path() / "plan.mpz", "plan");
  ASSERT_EQ(PackArchiveFile(scratch.path() / "plan.mpz", scratch.path() / "a.ZIP", kArchiveZip), 0);
  ASSERT_EQ(PackArchiveFile(scratch.path() / "plan.mpz", scratch.path() / "b.dat", kArchiveLha), 0);
  // The copy is an intact ZIP archive, so when c.dat fails to open the cause can only be the kind
  // taken from its name.
  fs::copy_file(scratch.path() / "a.ZIP", scratch.path() / "c.dat");
  struct Case {
    const char* name;
    int kind;
    bool opened;
  } cases[] = {
      {"a.ZIP", kArchiveZip, true},
      {"b.dat", kArchiveLha, true},   // no kind in the name: LHA
      {"c.dat", kArchiveLha, false},  // a ZIP named .dat is no LHA archive
      {"missing.lzh", kArchiveLha, false},
  };
  for (const Case& c : cases) {
    // The kind is reported even when the archive could not be opened, and the item list is then
    // empty.
    const ArchiveMemberList list = ListArchive(scratch.path() / c.name);
    EXPECT_EQ(list.kind, c.kind) << c.name;
    EXPECT_EQ(list.opened, c.opened) << c.name;
    EXPECT_EQ(list.items.size(), c.opened ? 1u : 0u) << c.name;
  }
}

// Opens nothing; it keeps the paths in call order, so a test can check both which drawings were
// handed over and in what order.
class RecordingOpener : public ExtractedDrawingOpener {
 public:
  void OpenExtracted(const fs::path& file) override { opened.push_back(file); }
  std::vector<fs::path> opened;
};

// A drawing in a folder of the archive comes out without the folder,
// together with its render file; a text member is extracted, not opened.
TEST(ArchiveExtraction, DrawingsComeWithTheirRenderFiles) {
  ScratchFolder scratch;
  // This archive is written by Python, not by the packer under test, and has a member in a folder.
  // ZIP names use a slash, while the folder column shows a backslash.
  const std::string script =
      "import zipfile\n"
      "z = zipfile.ZipFile('a.zip', 'w')\n"
      "z.writestr('sub/floor.mpz', b'floor')\n"
      "z.writestr('sub/floor.mml', b'render')\n"
      "z.writestr('readme.txt', b'read me')\n"
      "z.writestr('roof.mpz', b'roof')\n"
      "z.close()\n";
  Write(scratch.path() / "make.py", script);
  ASSERT_EQ(testing::RunPeer({"/usr/bin/python3", "make.py"}, scratch.path()), 0);
  const ArchiveMemberList list = ListArchive(scratch.path() / "a.zip");
  EXPECT_EQ(Names(list), (std::vector<std::string>{"floor.mpz", "floor.mml", "readme.txt", "roof.mpz"}));
  EXPECT_EQ(list.items[0].texts[5], "sub\\");

  const fs::path work = scratch.path() / "TmpExtra";
  fs::create_directory(work);
  platform::RecordingUserServices user;
  // Declared after user, so it is destroyed first and the installed services do not outlive the
  // object they point to.
  platform::ScopedUserServices scope(&user);
  RecordingOpener opener;
  // Members are asked for by the name without folder. floor.mml is not in the request and must
  // still arrive, and missing.mpz stands before roof.mpz to show that a failure does not end the
  // run.
  ExtractArchiveMembers(scratch.path() / "a.zip", kArchiveZip,
                        {"floor.mpz", "readme.txt", "missing.mpz", "roof.mpz"}, work, opener, true);
  EXPECT_EQ(opener.opened, (std::vector<fs::path>{work / "floor.mpz", work / "roof.mpz"}));
  EXPECT_EQ(Read(work / "floor.mpz"), "floor");
  EXPECT_EQ(Read(work / "floor.mml"), "render");
  EXPECT_EQ(Read(work / "readme.txt"), "read me");
  // The archive holds no render file for roof.mpz; that is normal and must pass without a message.
  EXPECT_FALSE(fs::exists(work / "roof.mml"));
  ASSERT_EQ(user.messages.size(), 1u);  // the missing member, and nothing else
  EXPECT_EQ(user.messages[0].text, "ファイルが見つかりません。");
}

// The dialog's state without its window: widths and size kept in
// "ExtrLDlg", Cancel writing back what was read, the shared sort key.
TEST(ArchiveListDialog, WidthsSizeTitleAndSorting) {
  ScratchFolder scratch;
  platform::SettingsStore store;
  platform::Profile profile(store, "Test");
  platform::SetAppProfile(&profile);
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope(&user);
  // Only one width is stored, so the expected array shows 90 in second place and defaults
  // elsewhere.
  profile.WriteInt("ExtrLDlg", "Column2", 90);

  ArchiveListDialogModel missing(scratch.path() / "none.lzh");
  missing.Open(400, 300);
  EXPECT_EQ(missing.widths(), (std::array<int, 6>{100, 90, 70, 70, 120, 200}));
  EXPECT_EQ(missing.width(), 400);
  EXPECT_EQ(missing.Title(), "解凍読込 --- " + (scratch.path() / "none.lzh").string());
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "書庫ファイルが見つかりませんでした");
  EXPECT_TRUE(missing.items().empty());
  // Changes the stored width behind the dialog's back. Cancel has to overwrite 55 with the 100 it
  // read in Open, while "cx" stays absent and reads as the default 0.
  profile.WriteInt("ExtrLDlg", "Column1", 55);
  missing.Cancel();  // the widths read at opening, not the size
  EXPECT_EQ(profile.GetInt("ExtrLDlg", "Column1", 0), 100);
  EXPECT_EQ(profile.GetInt("ExtrLDlg", "cx", 0), 0);

  for (auto [name, size] : {std::pair{"b.mpz", 300}, {"a.txt", 20}, {"c.mpz", 1000}})
    Write(scratch.path() / name, std::string(size, 'x'));
  // Each call adds a member to the same a.lzh, which ends up with three.
  for (const char* name : {"b.mpz", "a.txt", "c.mpz"})
    ASSERT_EQ(PackArchiveFile(scratch.path() / name, scratch.path() / "a.lzh", kArchiveLha), 0);
  ArchiveListDialogModel model(scratch.path() / "a.lzh");
  model.Open(400, 300);
  // The last key is shared by all dialog objects, so it is reset here to make the first click on
  // the size column ascending.
  ArchiveListDialogModel::LastSortKey() = 0;
  model.SortByColumn(1);
  EXPECT_EQ(model.items()[0].texts[0], "a.txt");
  model.SortByColumn(1);
  EXPECT_EQ(model.items()[0].texts[0], "c.mpz");
  ArchiveListDialogModel other(scratch.path() / "a.lzh");
  other.Open(400, 300);
  other.SortByColumn(1);  // the key is shared: this click sorts ascending again
  EXPECT_EQ(other.items()[0].texts[0], "a.txt");

  RecordingOpener opener;
  // Indices refer to the current order of model, still descending by size (1000, 300, 20); sorting
  // other did not touch it. Row 0 is therefore c.mpz and row 2 a.txt. Ok also stores the six
  // widths and the window size.
  model.Ok({0, 2}, {1, 2, 3, 4, 5, 6}, 640, 480, scratch.path(), opener);
  // Largest first: c.mpz is extracted and opened, a.txt only extracted.
  EXPECT_EQ(opener.opened, std::vector<fs::path>{scratch.path() / "TmpExtra" / "c.mpz"});
  EXPECT_TRUE(fs::exists(scratch.path() / "TmpExtra" / "a.txt"));
  EXPECT_EQ(profile.GetInt("ExtrLDlg", "Column6", 0), 6);
  EXPECT_EQ(profile.GetInt("ExtrLDlg", "cy", 0), 480);
  // profile is a local, so the global pointer is cleared before it goes away.
  platform::SetAppProfile(nullptr);
}

// Writes the render file next to the saved drawing, with the same stem: PLAN.MPZ gives PLAN.mml.
class RenderHooks : public DrawingFileHooks {
 public:
  void WriteRenderFile(document::COrvaneDoc&, const fs::path& path) override {
    fs::path render = path;
    platform::WriteFileAtomically(render.replace_extension(".mml"), "render of " + path.filename().string());
  }
};

// Saving all drawings: user drawings only, a drawing without a file under
// its title, and two drawings of the same name both reach the archive.
TEST(ArchiveSaving, PacksEveryUserDrawingUnderADistinctName) {
  ScratchFolder scratch;
  RenderHooks hooks;
  SetFileHooks(&hooks);
  DrawingDocuments documents;
  // An empty path leaves the drawing without a file, as if never saved. The collection takes over
  // the drawing, and the returned pointer is only for reference.
  auto add = [&](const char* path, const char* title, int reference_mode) {
    auto drawing = std::make_unique<OpenedDrawing>();
    EXPECT_EQ(drawing->doc->InitDrawingData(100), 1);
    if (*path) drawing->state->path = scratch.path() / path;
    drawing->state->title = title;
    drawing->state->reference_mode = reference_mode;
    return documents.Adopt(std::move(drawing));
  };
  fs::create_directories(scratch.path() / "one");
  fs::create_directories(scratch.path() / "two");
  OpenedDrawing* active = add("one/PLAN.MPZ", "PLAN", 0);
  add("two/plan.mpz", "plan", 0);
  add("", "Plan1", 0);
  add("sym.mpz", "sym", 1);  // a cached symbol copy

  // Mode 0 takes the active drawing alone; mode 1 takes three of the four, leaving out the one
  // with a nonzero reference_mode.
  EXPECT_EQ(DrawingsToPack(documents, active, 0).size(), 1u);
  const std::vector<OpenedDrawing*> all = DrawingsToPack(documents, active, 1);
  ASSERT_EQ(all.size(), 3u);

  const auto work = ArchiveWorkFolder(scratch.path(), "TmpComp");
  ASSERT_TRUE(work);
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope(&user);
  // The kind passed here is overruled by the .ZIP extension, as the listing below confirms by
  // opening the result as a ZIP.
  ArchivePacker packer(scratch.path() / "out.ZIP", kArchiveLha, *work);  // the name says ZIP
  for (OpenedDrawing* drawing : all) packer.Pack(*drawing);
  // Cleared only after the last Pack, which needs the hooks to write render files; hooks itself is
  // a local.
  SetFileHooks(nullptr);
  // PLAN.MPZ and plan.mpz differ only in case and still count as the same name, so the second gets
  // "(2)". Its render file has to follow the new name.
  EXPECT_EQ(packer.packed(), (std::vector<std::string>{"PLAN.MPZ", "plan(2).mpz", "Plan1.mpz"}));
  ASSERT_EQ(user.messages.size(), 1u);  // told about the renamed drawing

  const ArchiveMemberList list = ListArchive(scratch.path() / "out.ZIP");
  ASSERT_TRUE(list.opened);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"PLAN.MPZ", "PLAN.mml", "plan(2).mpz",
                                                   "plan(2).mml", "Plan1.mpz", "Plan1.mml"}));
  // A drawing with a file proposes its own path with the extension exchanged; one without a file
  // proposes its bare title.
  EXPECT_EQ(DefaultArchiveName(*active->state, 1), (scratch.path() / "one/PLAN.zip").string());
  EXPECT_EQ(DefaultArchiveName(*all[2]->state, 0), "Plan1.lzh");
}

}  // namespace
}  // namespace fileio
