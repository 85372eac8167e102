#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "document/orvane_doc.h"
#include "document/references.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "fileio/linked_file_cache.h"
#include "fileio/tests/test_drawings.h"
#include "platform/paths.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

namespace fs = std::filesystem;
namespace f = geometry::fields;
using document::COrvaneDoc;
using document::LinkedFileCacheEntry;
using geometry::PrimitiveRecord;

PrimitiveRecord Line(double x) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  r.set_attr(1);
  Set(&r, f::line::x1, x);
  return r;
}

void Touch(const fs::path& file, const std::string& text = "x") {
  std::ofstream(file, std::ios::binary) << text;
}

// Moves a file's modification time forward so that it reads as changed.
void MakeNewer(const fs::path& file, int seconds) {
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(seconds));
}

// Opens drawings as documents of one line, and can be told to fail.
class FakeOpener : public ReferenceDocumentOpener {
 public:
  COrvaneDoc* OpenDetached(const fs::path& file, int mode) override {
    opened.push_back(file);
    if (fail) return nullptr;
    auto doc = std::make_unique<COrvaneDoc>();
    doc->InitDrawingData(50);
    PrimitiveRecord line = Line(static_cast<double>(opened.size()));
    doc->AddPrimitive(1, &line);
    docs.push_back(std::move(doc));
    return docs.back().get();
  }
  void Close(COrvaneDoc* doc) override {
    ++closes;
    std::erase_if(docs, [doc](const auto& d) { return d.get() == doc; });
  }
  std::vector<const COrvaneDoc*> Documents() const override {
    std::vector<const COrvaneDoc*> out = user_documents;
    for (const auto& d : docs) out.push_back(d.get());
    return out;
  }
  std::vector<std::unique_ptr<COrvaneDoc>> docs;
  std::vector<const COrvaneDoc*> user_documents;
  std::vector<fs::path> opened;
  int closes = 0;
  bool fail = false;
};

class CacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testing::TestFolder("linked_cache");
    platform::DefaultPathMapper().MapDrive('R', root);
  }
  std::string Stored(const std::string& name) { return "R:\\" + name; }

  fs::path root;
  FakeOpener opener;
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
};

TEST_F(CacheTest, OneEntryPerPathWhateverTheCase) {
  LinkedFileCache cache(&opener, 1, LinkedFileCache::kSymbolLimit);
  Touch(root / "door.mpz");
  LinkedFileCacheEntry* first = cache.Load(Stored("door.mpz"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.Load(Stored("DOOR.MPZ")), first);
  EXPECT_EQ(cache.size(), 1);
  EXPECT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(first->title, "door.mpz");
  EXPECT_EQ(first->reference_count, 1);
  ASSERT_EQ(first->saved_records.size(), 2u);  // the line and the end marker
  EXPECT_EQ(first->saved_records[1].type(), geometry::EMARK);

  // A missing file, and a file that cannot be opened, leave no entry.
  EXPECT_EQ(cache.Load(Stored("none.mpz")), nullptr);
  Touch(root / "bad.mpz");
  opener.fail = true;
  EXPECT_EQ(cache.Load(Stored("bad.mpz")), nullptr);
  EXPECT_EQ(cache.size(), 1);
}

TEST_F(CacheTest, TheFiftyFirstSymbolDropsTheEntryUsedLongestAgo) {
  LinkedFileCache cache(&opener, 1, LinkedFileCache::kSymbolLimit);
  for (int k = 0; k < 51; ++k) Touch(root / ("s" + std::to_string(k) + ".mpz"));
  for (int k = 0; k < 50; ++k) ASSERT_NE(cache.Load(Stored("s" + std::to_string(k) + ".mpz")), nullptr);
  ASSERT_NE(cache.Find(Stored("s0.mpz")), nullptr);  // s1 is now the oldest in use
  EXPECT_EQ(opener.closes, 0);
  ASSERT_NE(cache.Load(Stored("s50.mpz")), nullptr);
  EXPECT_EQ(cache.size(), 50);
  EXPECT_EQ(opener.closes, 1);
  EXPECT_NE(cache.Find(Stored("s0.mpz")), nullptr);
  EXPECT_EQ(cache.Find(Stored("s1.mpz")), nullptr);
  EXPECT_EQ(cache.entries().front()->path, Stored("s50.mpz"));

  // The overlay cache has no limit.
  LinkedFileCache overlays(&opener, 2, 0);
  for (int k = 0; k < 51; ++k) overlays.Load(Stored("s" + std::to_string(k) + ".mpz"));
  EXPECT_EQ(overlays.size(), 51);
}

TEST_F(CacheTest, ReloadResults) {
  LinkedFileCache cache(&opener, 1, 0);
  Touch(root / "a.mpz");
  LinkedFileCacheEntry* entry = cache.Load(Stored("a.mpz"));
  ASSERT_NE(entry, nullptr);
  COrvaneDoc* first = entry->document;
  EXPECT_EQ(cache.ReloadEntry(entry), 0);  // not changed

  // A newer file that cannot be opened keeps the old drawing; the next
  // check tries again.
  MakeNewer(root / "a.mpz", 10);
  opener.fail = true;
  EXPECT_EQ(cache.ReloadEntry(entry), -2);
  EXPECT_EQ(entry->document, first);
  opener.fail = false;
  EXPECT_EQ(cache.ReloadChanged(), 1);
  EXPECT_NE(entry->document, first);
  EXPECT_EQ(opener.closes, 1);
  EXPECT_EQ(entry->saved_records[0], entry->document->records()[0]);
  EXPECT_EQ(cache.ReloadEntry(entry), 0);

  // A deleted file leaves the cached drawing in place.
  COrvaneDoc* kept = entry->document;
  fs::remove(root / "a.mpz");
  EXPECT_EQ(cache.ReloadEntry(entry), -1);
  EXPECT_EQ(entry->document, kept);
  EXPECT_EQ(cache.size(), 1);
}

TEST_F(CacheTest, PurgeKeepsWhatAnyRecordStillNames) {
  LinkedFileCache cache(&opener, 1, 0);
  Touch(root / "used.mpz");
  Touch(root / "unused.mpz");
  ASSERT_NE(cache.Load(Stored("used.mpz")), nullptr);
  ASSERT_NE(cache.Load(Stored("unused.mpz")), nullptr);
  // A drawing whose only reference was deleted but can still be undone.
  COrvaneDoc user_doc;
  ASSERT_EQ(user_doc.InitDrawingData(100), 1);
  document::DocumentReferences refs(user_doc, nullptr, nullptr);
  std::vector<PrimitiveRecord> ref = refs.MakeSymbolReference(nullptr, Stored("USED.MPZ"), {});
  ref[0].set_delundo(1);
  user_doc.AddPrimitive(static_cast<int>(ref.size()), ref.data());
  opener.user_documents.push_back(&user_doc);
  EXPECT_EQ(cache.CountReferences(*cache.Find(Stored("used.mpz"))), 1);
  EXPECT_EQ(cache.PurgeUnused(), 1);
  ASSERT_EQ(cache.size(), 1);
  EXPECT_EQ(cache.entries().front()->path, Stored("used.mpz"));
  EXPECT_EQ(opener.closes, 1);

  // An overlay cache counts overlay references only.
  LinkedFileCache overlays(&opener, 2, 0);
  ASSERT_NE(overlays.Load(Stored("used.mpz")), nullptr);
  EXPECT_EQ(overlays.PurgeUnused(), 1);
  cache.Empty(false);
  EXPECT_EQ(cache.size(), 0);
  EXPECT_EQ(FreeCacheEntry(&opener, nullptr, true), 0);
}

TEST(ReloadSchedules, ModesAndIntervals) {
  int calls = 0;
  ReloadSchedule schedule;
  auto reload = [&] {
    ++calls;
    EXPECT_EQ(schedule.mode, 0);  // reads 0 while the reload runs
    return 3;
  };
  schedule.mode = 1;
  schedule.interval_seconds = 600;
  EXPECT_EQ(ReloadOnTimer(&schedule, 599, false, reload), 0);
  EXPECT_EQ(ReloadOnTimer(&schedule, 600, true, reload), 0);  // a command runs
  EXPECT_EQ(ReloadOnTimer(&schedule, 600, false, reload), 3);
  EXPECT_EQ(schedule.mode, 1);
  EXPECT_EQ(ReloadOnTimer(&schedule, 1000, false, reload), 0);
  EXPECT_EQ(ReloadOnRepaint(&schedule, reload), 0);
  schedule.mode = 2;
  EXPECT_EQ(ReloadOnRepaint(&schedule, reload), 3);
  EXPECT_EQ(ReloadOnTimer(&schedule, 5000, false, reload), 0);
  EXPECT_EQ(schedule.mode, 2);
  for (int mode : {0, 7}) {
    schedule.mode = mode;
    EXPECT_EQ(ReloadOnRepaint(&schedule, reload) + ReloadOnTimer(&schedule, 1e9, false, reload), 0);
  }
  EXPECT_EQ(calls, 2);
}

// --- Real drawing files through the document set.

class Frames : public DrawingFrames {
 public:
  void ShowDrawing(OpenedDrawing&) override { shown_quiet.push_back(SessionFlags().quiet_open); }
  void OpenArchive(const fs::path& path) override { archives.push_back(path); }
  void AddToRecentFiles(const fs::path& path) override { recent.push_back(path); }
  std::vector<bool> shown_quiet;
  std::vector<fs::path> archives, recent;
};

// Remembers which files were read, and seen under which quiet flag.
class ReadHooks : public DrawingFileHooks {
 public:
  void FinishRead(COrvaneDoc&, DrawingFileState&, FileFormat, const fs::path& path) override {
    read.push_back(path);
    quiet.push_back(SessionFlags().quiet_open);
  }
  std::vector<fs::path> read;
  std::vector<bool> quiet;
};

class DocumentsTest : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    fs::create_directories(root / "tmp");
    documents.set_temporary_folder(root / "tmp");
    SetFileHooks(&hooks);
  }
  void TearDown() override { SetFileHooks(nullptr); }
  // A native drawing of one line at x, with a symbol reference when asked.
  void MakeDrawing(const fs::path& file, double x, bool with_symbol = false) {
    COrvaneDoc doc;
    ASSERT_EQ(doc.InitDrawingData(100), 1);
    PrimitiveRecord line = Line(x);
    doc.AddPrimitive(1, &line);
    if (with_symbol) {
      document::DocumentReferences refs(doc, nullptr, nullptr);
      auto ref = refs.MakeSymbolReference(nullptr, Stored("inner.mpz"), {});
      doc.AddPrimitive(static_cast<int>(ref.size()), ref.data());
    }
    DrawingFileState state;
    ASSERT_TRUE(SaveDrawing(file, &doc, &state));
  }
  int TemporaryFiles() const {
    return static_cast<int>(std::distance(fs::directory_iterator(root / "tmp"), fs::directory_iterator()));
  }

  Frames frames;
  ReadHooks hooks;
  DrawingDocuments documents{&frames};
};

TEST_F(DocumentsTest, OpeningByNameSendsArchivesAway) {
  MakeDrawing(root / "plan.mpz", 1);
  for (const char* name : {"a.lzh", "B.ZIP", "c.LzH", "d.zIp"}) {
    Touch(root / name);
    EXPECT_EQ(documents.OpenDocumentFile(root / name), nullptr) << name;
  }
  EXPECT_EQ(frames.archives.size(), 4u);
  OpenedDrawing* plan = documents.OpenDocumentFile(root / "plan.mpz");
  ASSERT_NE(plan, nullptr);
  EXPECT_TRUE(plan->visible);
  EXPECT_EQ(frames.shown_quiet, std::vector<bool>{false});
  EXPECT_EQ(frames.recent.size(), 1u);
  EXPECT_EQ(documents.IsDocumentOpen(root / "PLAN.MPZ"), 1);
  EXPECT_EQ(documents.IsDocumentOpen(root / "other.mpz"), 0);
  // The drawing's file reached through a linked folder is the drawing open:
  // it is shown again, not read a second time beside it.
  fs::create_directory_symlink(root, root / "linked");
  EXPECT_EQ(documents.OpenDocumentFile(root / "linked" / "plan.mpz"), plan);
  EXPECT_EQ(frames.shown_quiet.size(), 1u);
  // Opening without the user is quiet, and the flag is cleared afterwards.
  MakeDrawing(root / "quiet.mpz", 2);
  ASSERT_NE(documents.OpenDocumentByPath(root / "quiet.mpz", false, true, false, 0), nullptr);
  EXPECT_EQ(frames.shown_quiet.back(), true);
  EXPECT_FALSE(SessionFlags().quiet_open);
  EXPECT_EQ(documents.OpenDocumentByPath(root / "missing.mpz", false, false, false, 0), nullptr);
  EXPECT_FALSE(SessionFlags().quiet_open);
}

// A save under a name is refused when another drawing held stands for that
// file, whatever the case of its letters or the way to it; the drawing's
// own name (by any way to it) and a file no drawing stands for are free, and
// a new drawing without a name stands for none.
TEST_F(DocumentsTest, AnotherDrawingHasThePathOfTheFileItStandsFor) {
  MakeDrawing(root / "plan.mpz", 1);
  MakeDrawing(root / "other.mpz", 2);
  OpenedDrawing* plan = documents.OpenDocumentFile(root / "plan.mpz");
  OpenedDrawing* other = documents.OpenDocumentFile(root / "other.mpz");
  ASSERT_NE(plan, nullptr);
  ASSERT_NE(other, nullptr);
  OpenedDrawing* untitled = documents.Adopt(std::make_unique<OpenedDrawing>());
  fs::create_directories(root / "sub");
  // The same files reached through a linked folder and a link to the file.
  fs::create_directory_symlink(root, root / "linked");
  fs::create_symlink(root / "other.mpz", root / "sub" / "other-link.mpz");
  fs::create_hard_link(root / "plan.mpz", root / "sub" / "plan-again.mpz");
  const struct {
    const OpenedDrawing* asking;
    fs::path path;
    bool taken;
  } cases[] = {
      {plan, root / "other.mpz", true},       {plan, root / "OTHER.MPZ", true},
      {plan, root / "sub" / ".." / "other.mpz", true}, {other, root / "plan.mpz", true},
      {plan, root / "plan.mpz", false},       {plan, root / "missing.mpz", false},
      {untitled, root / "plan.mpz", true},    {plan, fs::path(), false},
      {plan, root / "linked" / "other.mpz", true}, {plan, root / "sub" / "other-link.mpz", true},
      {other, root / "sub" / "plan-again.mpz", true}, {plan, root / "linked" / "plan.mpz", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(documents.OtherDrawingHasPath(*c.asking->doc, c.path), c.taken) << c.path;
}

// Opening by name keeps the quiet flag its caller set (a start with
// "nodialog" asks nothing while its file is read), and leaves it as it was.
TEST_F(DocumentsTest, OpeningByNameReadsUnderTheCallersQuietFlag) {
  for (const bool quiet : {false, true}) {
    const fs::path file = root / (quiet ? "quiet.mpz" : "asked.mpz");
    MakeDrawing(file, 1);
    hooks.quiet.clear();
    frames.shown_quiet.clear();
    {
      QuietOpen caller(quiet);
      ASSERT_NE(documents.OpenDocumentFile(file), nullptr) << quiet;
      EXPECT_EQ(SessionFlags().quiet_open, quiet);
    }
    EXPECT_EQ(hooks.quiet, std::vector<bool>{quiet});
    EXPECT_EQ(frames.shown_quiet, std::vector<bool>{quiet});
    EXPECT_FALSE(SessionFlags().quiet_open);
  }
}

TEST_F(DocumentsTest, ADrawingOpenAlreadyIsReadThroughATemporaryCopy) {
  MakeDrawing(root / "sym.mpz", 7);
  Touch(root / "sym.MML", "render");
  ASSERT_NE(documents.OpenDocumentFile(root / "sym.mpz"), nullptr);
  hooks.read.clear();
  hooks.quiet.clear();
  OpenedDrawing* detached = documents.OpenDetachedDocument(root / "sym.mpz", 1);
  ASSERT_NE(detached, nullptr);
  ASSERT_EQ(hooks.read.size(), 1u);
  const std::string copy = hooks.read[0].filename().string();
  EXPECT_EQ(copy.substr(0, 3), "VEL");
  EXPECT_EQ(copy.substr(copy.size() - 4), ".MPZ");
  EXPECT_EQ(hooks.read[0].parent_path(), root / "tmp");
  EXPECT_TRUE(hooks.quiet[0]);
  EXPECT_EQ(TemporaryFiles(), 0);  // copy and render copy deleted
  EXPECT_TRUE(detached->state->path.empty());
  EXPECT_FALSE(detached->visible);
  EXPECT_EQ(Get(detached->doc->records(), f::line::x1), 7);

  // Through a temporary copy without detaching: the drawing's own path and
  // the mark by which saving acts as save-as.
  OpenedDrawing* copy_doc = documents.OpenDocumentViaTempCopy(root / "sym.mpz", true, false, false, true, 0);
  ASSERT_NE(copy_doc, nullptr);
  EXPECT_EQ(copy_doc->state->path, root / "sym.mpz");
  EXPECT_TRUE(copy_doc->state->opened_from_copy);
  EXPECT_EQ(TemporaryFiles(), 0);

  // A damaged file fails and leaves no copy behind.
  Touch(root / "broken.mpz", "not a drawing");
  EXPECT_EQ(documents.OpenDocumentViaTempCopy(root / "broken.mpz", false, false, true, false, 0), nullptr);
  EXPECT_EQ(TemporaryFiles(), 0);
  EXPECT_FALSE(SessionFlags().quiet_open);
}

TEST_F(DocumentsTest, CachesOverRealFiles) {
  MakeDrawing(root / "s.mpz", 3, true);
  LinkedFileCacheSet caches(&documents);
  LinkedFileCacheEntry* symbol = caches.LoadSymbol(Stored("S.MPZ"));
  ASSERT_NE(symbol, nullptr);
  LinkedFileCacheEntry* overlay = caches.LoadOverlay(Stored("s.mpz"));
  ASSERT_NE(overlay, nullptr);
  // A symbol drawing drops its own symbol references; an overlay keeps
  // them, after its first load and after a reload.
  auto symbols_in = [](const COrvaneDoc& doc) {
    int n = 0;
    for (int i = 0; i < doc.used_count(); ++i) n += doc.records()[i].type() == geometry::OBJ_SYMBOL;
    return n;
  };
  EXPECT_EQ(symbols_in(*symbol->document), 0);
  EXPECT_EQ(symbols_in(*overlay->document), 1);
  EXPECT_EQ(documents.drawings().size(), 2u);
  MakeDrawing(root / "s.mpz", 4, true);
  MakeNewer(root / "s.mpz", 10);
  EXPECT_EQ(caches.overlays().ReloadChanged(), 1);
  EXPECT_EQ(symbols_in(*overlay->document), 1);
  EXPECT_EQ(Get(overlay->document->records(), f::line::x1), 4);
  EXPECT_EQ(documents.drawings().size(), 2u);  // the old copy was closed
  // Nothing references them: both purged with their documents.
  EXPECT_EQ(caches.symbols().PurgeUnused() + caches.overlays().PurgeUnused(), 2);
  EXPECT_TRUE(documents.drawings().empty());
}

// A referenced drawing that cannot be read (cut short, empty, a folder in
// its place) is drawn as nothing and told of to nobody: the cache loads on
// every paint, so a message would come back with each one, and a run
// without a person would fail for a drawing that opened well.
TEST_F(DocumentsTest, AReferencedDrawingThatCannotBeReadIsPassedOverWithoutAMessage) {
  MakeDrawing(root / "good.mpz", 3);
  MakeDrawing(root / "flat.mpx", 3);
  std::ifstream in(root / "good.mpz", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ifstream flat_in(root / "flat.mpx", std::ios::binary);
  const std::string flat((std::istreambuf_iterator<char>(flat_in)), std::istreambuf_iterator<char>());
  Touch(root / "cut.mpz", whole.substr(0, 3000));
  Touch(root / "cut.mpx", flat.substr(0, 9000));
  Touch(root / "empty.mpz", "");
  fs::create_directories(root / "folder.mpz");
  LinkedFileCacheSet caches(&documents);
  for (const char* name : {"CUT.MPZ", "CUT.MPX", "EMPTY.MPZ", "FOLDER.MPZ"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(caches.LoadSymbol(Stored(name)), nullptr);
    EXPECT_EQ(caches.LoadOverlay(Stored(name)), nullptr);
    EXPECT_EQ(caches.LoadOverlay(Stored(name)), nullptr);  // the next paint
  }
  // A drawing that turns bad keeps its old records, again without a word.
  LinkedFileCacheEntry* overlay = caches.LoadOverlay(Stored("GOOD.MPZ"));
  ASSERT_NE(overlay, nullptr);
  Touch(root / "good.mpz", whole.substr(0, 3000));
  MakeNewer(root / "good.mpz", 10);
  EXPECT_EQ(caches.overlays().ReloadEntry(overlay), -2);
  EXPECT_EQ(Get(overlay->document->records(), f::line::x1), 3);
  for (const auto& message : user.messages) ADD_FAILURE() << "message shown: " << message.text;
  EXPECT_EQ(TemporaryFiles(), 0);
}

}  // namespace
}  // namespace fileio
