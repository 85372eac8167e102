/*
 * Exercises a drawing's references to symbols, overlays and pictures: how their records are built,
 * how the file is found, and how the referenced content is loaded, counted, placed and boxed. The
 * fixture maps drive R: to a temporary folder and puts the drawing at R:\d\x.mpx, the base for
 * relative paths. Files on disk mostly prove existence only, since drawings come from an in-memory
 * cache and pictures from a loader that reads four numbers. Hooks for extents, and some settings,
 * are shared by the process, so tests that set them put them back at the end.
 */
#include "document/references.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <unistd.h>

#include "document/expanded_copy.h"
#include "document/extents_hooks.h"
#include "document/orvane_doc.h"
#include "geometry/linked_file_paths.h"
#include "platform/cp932.h"
#include "platform/paths.h"
#include "platform/settings_store.h"

namespace document {
namespace {

using geometry::PrimitiveRecord;
namespace fs = std::filesystem;

// A picture whose file holds "width height x-ppm y-ppm".
class FakeImage : public RasterImage {
 public:
  FakeImage(int w, int h, double xp, double yp) : w_(w), h_(h), xp_(xp), yp_(yp) {}
  int pixel_width() const override { return w_; }
  int pixel_height() const override { return h_; }
  double x_pixels_per_metre() const override { return xp_; }
  double y_pixels_per_metre() const override { return yp_; }

 private:
  int w_, h_;
  double xp_, yp_;
};

class FakeLoader : public ImageLoader {
 public:
  // The format is noted before the file is read, so a test can see what was asked for even when
  // loading fails.
  std::unique_ptr<RasterImage> Load(ImageFormat format, const fs::path& file) override {
    formats.push_back(format);
    std::ifstream in(file);
    int w = 0, h = 0;
    double xp = 0, yp = 0;
    // A file without four numbers plays the part of a picture that cannot be decoded.
    if (!(in >> w >> h >> xp >> yp)) return nullptr;
    return std::make_unique<FakeImage>(w, h, xp, yp);
  }
  std::vector<ImageFormat> formats;
};

// Drawings held in memory by their stored paths.
class FakeCaches : public LinkedFileCaches {
 public:
  // Symbols and overlays share one table, so a drawing is known only when a test has entered it
  // there, whatever kind of reference asks.
  LinkedFileCacheEntry* LoadSymbol(std::string_view path) override { return Find(path); }
  LinkedFileCacheEntry* LoadOverlay(std::string_view path) override { return Find(path); }
  LinkedFileCacheEntry* Find(std::string_view path) {
    requests.emplace_back(path);
    // The map's own lookup would respect case, but stored paths are compared without it, so the
    // entries are searched one by one. Pointers to map entries stay valid when others are added.
    for (auto& [p, e] : entries)
      if (platform::EqualsCp932NoCase(p, path)) return &e;
    return nullptr;
  }
  std::map<std::string, LinkedFileCacheEntry> entries;
  std::vector<std::string> requests;
};

class ReferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test runs side by side apart. Leftovers of an earlier run with the
    // same number are removed first.
    root = fs::temp_directory_path() / ("orv_refs_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "d");
    fs::create_directories(root / "lib");
    platform::DefaultPathMapper().MapDrive('R', root);
    ASSERT_EQ(doc.InitDrawingData(200), 1);
    refs.set_path_name("R:\\d\\x.mpx");
  }
  void TearDown() override { fs::remove_all(root); }
  // The temporary stream closes at the end of the statement, so the text is on disk when the
  // helper returns.
  void Write(const fs::path& file, const std::string& text) { std::ofstream(root / file) << text; }
  // R:\lib\s.mpx as a drawing of these extents, held in the caches.
  void HoldSymbolDrawing(COrvaneDoc* symbol, const std::array<double, 6>& extents) {
    // The content does not matter, but the file must exist: a reference whose file is missing
    // yields no drawing even when the cache holds one.
    Write("lib/s.mpx", "x");
    ASSERT_EQ(symbol->InitDrawingData(10), 1);
    std::copy(extents.begin(), extents.end(), symbol->extents());
    LinkedFileCacheEntry& entry = caches.entries["R:\\lib\\s.mpx"];
    entry.document = symbol;
    // An empty drawing consists of its end marker alone, so one saved record is the complete copy.
    entry.saved_records.assign(symbol->records(), symbol->records() + 1);
  }
  // Looks the record up again on each call. Path changes can shift later records, so a pointer
  // kept from before could show another primitive.
  const PrimitiveRecord* At(int index) { return doc.records() + index; }
  void Paths(int index, std::string* absolute, std::string* relative) {
    ASSERT_EQ(geometry::MakeLinkedFilePaths(At(index), At(index)->nrec(), absolute, relative), 1);
  }

  fs::path root;
  COrvaneDoc doc;
  FakeCaches caches;
  FakeLoader loader;
  // Comes last because it is constructed from the three members above, and so it is also destroyed
  // before them.
  DocumentReferences refs{doc, &caches, &loader};
};

// A short-lived references object made over a drawing's own (as commands
// and dialogs do) must hand the registration back when it goes, or the
// drawing's pictures and referenced drawings are lost to its painting.
TEST_F(ReferencesTest, ShortLivedReferencesGiveTheRegistrationBack) {
  // The fixture's object registered itself when it was constructed. Each newer one takes its place
  // and returns it when it goes, so nested objects unwind in order.
  EXPECT_EQ(DocumentReferences::For(doc), &refs);
  {
    DocumentReferences temporary(doc, nullptr, nullptr);
    EXPECT_EQ(DocumentReferences::For(doc), &temporary);
    {
      DocumentReferences inner(doc, nullptr, nullptr);
      EXPECT_EQ(DocumentReferences::For(doc), &inner);
    }
    EXPECT_EQ(DocumentReferences::For(doc), &temporary);
  }
  EXPECT_EQ(DocumentReferences::For(doc), &refs);
  COrvaneDoc other;
  {
    DocumentReferences alone(other, nullptr, nullptr);
    EXPECT_EQ(DocumentReferences::For(other), &alone);
  }
  // Nothing was registered for this drawing before, so nothing is left afterwards.
  EXPECT_EQ(DocumentReferences::For(other), nullptr);
}

TEST_F(ReferencesTest, SymbolLayoutAndRelativeFolder) {
  SymbolPlacement p;
  // Nearly every field gets a value of its own, so that two swapped fields would show up in the
  // checks below.
  p.id = 3, p.flag = 5, p.layer_mode = 2;
  p.x = 10, p.y = 20, p.z = 30, p.xscale = 2, p.yscale = 3, p.zscale = 4;
  p.xrotate = 45, p.yrotate = 60, p.zrotate = 90;
  const int index = refs.AddSymbolReference(nullptr, "R:\\lib\\door.mpx", p);
  ASSERT_EQ(index, 0);
  const PrimitiveRecord* r = At(index);
  EXPECT_EQ(r->type(), geometry::OBJ_SYMBOL);
  // Five records: the head, two with position, scale and rotation, the layer record, and one
  // record of path text.
  EXPECT_EQ(r->nrec(), 5);
  EXPECT_EQ(r->bytes[16], 3);
  EXPECT_EQ(r->bytes[17], 5);
  EXPECT_EQ(r->bytes[18], 2);
  EXPECT_EQ(r[1].Get<double>(56), 4);
  EXPECT_EQ(r[2].Get<double>(32), 90);
  EXPECT_EQ(r[3].type(), geometry::OBJ2_EXTLAYER);
  std::string absolute, relative;
  Paths(index, &absolute, &relative);
  EXPECT_EQ(absolute, "R:\\lib\\door.mpx");
  // With no base path given, the folder is taken from the drawing's own path. From R:\d the way to
  // R:\lib is one level up and down again.
  EXPECT_EQ(relative, "..\\lib\\door.mpx");
  EXPECT_EQ(ReadSymbolPlacement(r).yrotate, 60);
  // Without a path no reference is made, and -1 takes the place of an index.
  EXPECT_EQ(refs.AddOverlayReference(nullptr, "", p), -1);
}

TEST_F(ReferencesTest, LongPathsGetABufferOfTheirSize) {
  // Three strings of about 860 bytes need 18 chain records: more than a
  // 20-record build buffer leaves.
  const std::string name = std::string(250, 'n') + "." + std::string(99, 'e');
  const std::string folder = "R:\\" + std::string(250, 'f') + "\\";
  // The base lies in a sibling folder, so the relative path climbs one level and then repeats the
  // whole long folder name.
  std::string other_base = "R:\\" + std::string(250, 'g') + "\\x.mpx";
  const auto records = refs.MakeOverlayReference(&other_base, folder + name, SymbolPlacement{});
  // Four records come before the path text: the head, two with numbers and the layer record.
  const int chain = static_cast<int>(records.size()) - 4;
  EXPECT_EQ(chain, geometry::LinkedFileRecordCountFor(folder + name, "..\\" + std::string(250, 'f') + "\\" + name));
  EXPECT_GT(records.size(), 20u);
  EXPECT_EQ(static_cast<std::size_t>(records[0].nrec()), records.size());
  EXPECT_EQ(records.back().type(), geometry::CMARK);
}

TEST_F(ReferencesTest, FindingFiles) {
  Write("d/near.mpx", "x");
  Write("lib/far.mpx", "x");
  Write("lib/only_def.mpx", "x");
  fs::create_directories(root / "fifo_dir");
  std::string out;
  const std::string base = "R:\\d\\x.mpx";
  struct Case {
    const char* absolute;
    const char* relative;
    // The result tells which way led to the file: 1 the stored relative path, 2 the absolute path,
    // 3 the bare file name in the base folder, 0 none. They are tried in that order, so far.mpx,
    // which is not in R:\d, is found as 2, and near.mpx without a relative path as 3.
    int result;
    const char* found;
  };
  const Case cases[] = {
      {"R:\\gone\\near.mpx", ".\\near.mpx", 1, "R:\\d\\near.mpx"},
      {"R:\\lib\\far.mpx", ".\\far.mpx", 2, "R:\\lib\\far.mpx"},
      {"R:\\gone\\near.mpx", "", 3, "R:\\d\\near.mpx"},
      {"R:\\gone\\none.mpx", ".\\none.mpx", 0, ""},
      {"R:\\fifo_dir", "", 0, ""},  // a folder is no referenced file
      {"\\\\server\\share\\near.mpx", "", 3, "R:\\d\\near.mpx"},
  };
  for (const Case& c : cases) {
    // Starting from an empty string shows that a search without success writes no path.
    out.clear();
    EXPECT_EQ(refs.FindReferenceFile(&base, c.absolute, c.relative, &out), c.result) << c.absolute;
    EXPECT_EQ(out, c.found);
  }
  // Images accept only the relative and absolute paths; overlays the base
  // folder too; symbols fall back on "DefSymbolPath".
  EXPECT_EQ(refs.FindImageFile(&base, "R:\\gone\\near.mpx", "", &out), 0);
  EXPECT_EQ(refs.FindOverlayFile(&base, "R:\\gone\\near.mpx", "", &out), 1);
  // The setting is not written yet, so the symbol cannot be found. The same call succeeds once the
  // folder is named.
  EXPECT_EQ(refs.FindSymbolFile(&base, "R:\\gone\\only_def.mpx", "", &out), 0);
  platform::AppProfile().WriteString("Symbol", "DefSymbolPath", "R:\\lib");
  EXPECT_EQ(refs.FindSymbolFile(&base, "R:\\gone\\only_def.mpx", "", &out), 1);
  EXPECT_EQ(out, "R:\\lib\\only_def.mpx");
  EXPECT_EQ(refs.FindOverlayFile(&base, "R:\\gone\\only_def.mpx", "", &out), 0);
  // The profile outlives this test, and a folder left in it would change later symbol searches.
  platform::AppProfile().DeleteEntry("Symbol", "DefSymbolPath");
}

TEST_F(ReferencesTest, ImagesSizeLoadAndFormats) {
  Write("d/a.Jpeg", "720 360 0 0");
  Write("d/b.tiff", "100 50 1000 2000");
  Write("d/c.png", "100 50 0 0");
  Write("d/bad.bmp", "garbage");
  ImagePlacement p;
  p.xscale = 1, p.yscale = 1;
  int index = refs.AddImageReference(nullptr, "R:\\d\\a.Jpeg", p);
  ASSERT_GE(index, 0);
  EXPECT_EQ(At(index)->type(), geometry::OBJ_IMAGE);
  // The file names no resolution, so 72 dots per inch apply: 720 / 72 * 25.4 = 254, and half of
  // that for the 360 rows.
  EXPECT_DOUBLE_EQ(At(index)[2].Get<double>(16), 254);
  EXPECT_DOUBLE_EQ(At(index)[2].Get<double>(24), 127);
  EXPECT_EQ(At(index)[1].Get<double>(56), 1.0);
  EXPECT_EQ(loader.formats.back(), ImageFormat::Jpeg);
  // At 1:100 the 100 pixels with 1000 to the metre are 100 mm on paper and 10000 in the drawing.
  // The height has twice the resolution: 50 pixels give 2500.
  doc.page_settings().drawing_scale = 0.01;
  index = refs.AddImageReference(nullptr, "R:\\d\\b.tiff", p);
  EXPECT_EQ(loader.formats.back(), ImageFormat::Tiff);
  EXPECT_DOUBLE_EQ(At(index)[2].Get<double>(16), 100.0 / 0.01 / 1000 * 1000);
  EXPECT_DOUBLE_EQ(At(index)[2].Get<double>(24), 50.0 / 0.01 / 2000 * 1000);
  // The file holds four good numbers that the loader would accept, so the refusal comes from the
  // kind of file.
  EXPECT_EQ(refs.LoadImageFile("R:\\d\\c.png"), nullptr);
  EXPECT_EQ(refs.LoadImageFile("R:\\d\\bad.bmp"), nullptr);
  index = refs.AddImageReference(nullptr, "R:\\d\\missing.bmp", p);
  // A reference to a missing picture is still added, but with a size of zero.
  EXPECT_EQ(At(index)[2].Get<double>(16), 0);

  // The record size from the list's picture, 72 dpi when it has none.
  doc.page_settings().drawing_scale = 1;
  double w, h;
  ASSERT_EQ(refs.GetImageRecordSize(0, &w, &h), 1);
  EXPECT_NEAR(w, 254, 1e-9);
  // Adding references did not fill the list. Only the picture whose size was asked for has been
  // entered.
  EXPECT_EQ(refs.images().size(), 1u);
  EXPECT_EQ(refs.images()[0]->title, "a.Jpeg");
  EXPECT_EQ(refs.GetImage(index), nullptr);
}

TEST_F(ReferencesTest, ReloadAndPurge) {
  Write("d/a.bmp", "10 10 0 0");
  Write("d/b.bmp", "20 20 0 0");
  ImagePlacement p;
  const int a = refs.AddImageReference(nullptr, "R:\\d\\a.bmp", p);
  // b lies inside a package.
  std::vector<PrimitiveRecord> b = refs.MakeImageReference(nullptr, "R:\\d\\b.bmp", p);
  std::vector<PrimitiveRecord> package(1);
  package[0].set_type(geometry::OBJ_PACKAGE);
  package[0].set_nrec(static_cast<std::uint16_t>(1 + b.size()));
  package.insert(package.end(), b.begin(), b.end());
  const int pk = doc.AddPrimitive(static_cast<int>(package.size()), package.data());
  ASSERT_NE(refs.GetImage(a), nullptr);
  // The packaged picture is addressed by the index of its own head, one behind the package's.
  ASSERT_NE(refs.GetImage(pk + 1), nullptr);
  EXPECT_EQ(refs.images().size(), 2u);
  // The search for users has to look inside packages, or b.bmp would be dropped while still in
  // use.
  EXPECT_EQ(refs.PurgeUnusedImages(), 0);  // the packaged picture stays
  EXPECT_EQ(refs.ReloadChangedImages(), 0);

  Write("d/a.bmp", "30 30 0 0");
  // The time is moved ahead by hand, because two quick writes may get the same time stamp and the
  // change would go unnoticed.
  fs::last_write_time(root / "d/a.bmp", fs::file_time_type::clock::now() + std::chrono::seconds(5));
  EXPECT_EQ(refs.ReloadChangedImages(), 1);
  EXPECT_EQ(refs.GetImage(a)->pixel_width(), 30);
  Write("d/a.bmp", "broken");
  fs::last_write_time(root / "d/a.bmp", fs::file_time_type::clock::now() + std::chrono::seconds(10));
  // The entry is found although the path differs in case. The result -2 stands for a file that
  // exists but cannot be read as a picture.
  EXPECT_EQ(refs.ReloadImageEntry(refs.FindImageEntry("r:\\D\\a.bmp")), -2);
  EXPECT_EQ(refs.GetImage(a)->pixel_width(), 30);  // the old picture is kept

  // Freeing the head takes away the last use of a.bmp, so exactly one picture is purged and the
  // packaged one remains.
  doc.records()[a].set_type(geometry::OBJ_FREE);
  EXPECT_EQ(refs.PurgeUnusedImages(), 1);
  EXPECT_EQ(refs.FindImageEntry("R:\\d\\a.bmp"), nullptr);
  EXPECT_NE(refs.FindImageEntry("R:\\d\\b.bmp"), nullptr);
}

TEST_F(ReferencesTest, FetchedDrawingsAreRestored) {
  Write("lib/s.mpx", "x");
  COrvaneDoc symbol;
  ASSERT_EQ(symbol.InitDrawingData(10), 1);
  symbol.AddLine(0, 0, 1, 1, 0, 0);
  LinkedFileCacheEntry& entry = caches.entries["R:\\lib\\s.mpx"];
  entry.document = &symbol;
  // The saved copy holds the line and the end marker.
  entry.saved_records.assign(symbol.records(), symbol.records() + 2);
  const int index = refs.AddSymbolReference(nullptr, "R:\\lib\\s.mpx", SymbolPlacement{});
  symbol.records()[0].set_color(9);  // changed in place by a painter
  ASSERT_EQ(refs.GetSymbolDocument(index), &symbol);
  // Fetching the drawing writes the saved records back over it, so a colour changed while painting
  // does not reach the next user.
  EXPECT_EQ(symbol.records()[0], entry.saved_records[0]);
  fs::remove(root / "lib/s.mpx");
  // The cache still has the drawing, but a reference whose file is gone gives none.
  EXPECT_EQ(refs.GetSymbolDocument(index), nullptr);
  EXPECT_EQ(refs.GetOverlayDocument(-1), nullptr);
}

TEST_F(ReferencesTest, PathUpdateGrowsChainAndMovesLaterRecords) {
  // A 40-byte name: the chain's text grows from 47 to 49 bytes when the
  // relative folder ".\" is added, so the chain takes a second record.
  const std::string name = std::string(36, 's') + ".mpx";
  Write("d/" + name, "x");
  doc.AddLine(0, 0, 1, 1, 0, 0);
  // A package holding a symbol whose relative folder is not stored yet.
  SymbolPlacement p;
  p.x = 7;
  std::string no_base;
  std::vector<PrimitiveRecord> symbol = refs.MakeSymbolReference(&no_base, "R:\\d\\" + name, p);
  // Four fixed records and a single one of path text, the starting point for the growth below.
  ASSERT_EQ(symbol.size(), 5u);
  symbol[0].Set<std::uint16_t>(20, 77);  // refno
  symbol[0].set_color(6);
  geometry::ChangeLayerBit(symbol[3].bytes + 16, 9, 0);
  std::vector<PrimitiveRecord> package(1);
  package[0].set_type(geometry::OBJ_PACKAGE);
  package[0].set_nrec(static_cast<std::uint16_t>(1 + symbol.size()));
  package.insert(package.end(), symbol.begin(), symbol.end());
  const int pk = doc.AddPrimitive(static_cast<int>(package.size()), package.data());
  const int last = doc.AddLine(5, 5, 6, 6, 0, 0);
  // Makes both counts equal, so that the one inserted record can be followed in each of them.
  doc.set_live_count(doc.used_count());
  const int used = doc.used_count(), live = doc.live_count();

  // The result is 0 although a path is rewritten here, so the change has to be read from the
  // counts and the records.
  EXPECT_EQ(refs.UpdateSymbolPaths("R:\\d\\x.mpx", 0), 0);
  EXPECT_EQ(doc.used_count(), used + 1);
  EXPECT_EQ(doc.live_count(), live + 1);
  // The package's length goes from 6 to 7 together with the symbol's from 5 to 6. Were the outer
  // one left behind, a walk over the drawing would step into the middle of the symbol.
  EXPECT_EQ(At(pk)->nrec(), 7);
  const PrimitiveRecord* s = At(pk + 1);
  EXPECT_EQ(s->nrec(), 6);
  EXPECT_EQ(s->Get<std::uint16_t>(20), 77);  // carried over
  EXPECT_EQ(s->color(), 6);
  // Layer 9 was switched off before the update. The rewritten reference must keep that, as well as
  // its number, colour and position.
  EXPECT_EQ(geometry::TestLayerBit(s[3].bytes + 16, 9), 0);
  EXPECT_EQ(s[1].Get<double>(16), 7);
  EXPECT_EQ(At(last + 1)->type(), geometry::OBJ_LINE);
  EXPECT_EQ(Get(At(last + 1), geometry::fields::line::x1), 5);
  // The end marker moves up with the records before it, so it is still found at the used count.
  EXPECT_EQ(At(doc.used_count())->type(), geometry::EMARK);
  std::string absolute, relative;
  Paths(pk + 1, &absolute, &relative);
  EXPECT_EQ(relative, ".\\" + name);
  // A second update finds nothing to change.
  EXPECT_EQ(refs.UpdateReferencePath("R:\\d\\x.mpx", pk + 1), 0);
  // A missing file leaves the stored paths as they were.
  fs::remove(root / "d" / name);
  EXPECT_EQ(refs.UpdateReferencePath("R:\\other\\y.mpx", pk + 1), 0);
}

TEST_F(ReferencesTest, SetReferencePathAndLoadIntoCaches) {
  Write("lib/o.mpx", "x");
  const int overlay = refs.AddOverlayReference(nullptr, "R:\\lib\\o.mpx", SymbolPlacement{});
  const int line = doc.AddLine(1, 2, 3, 4, 0, 0);
  const std::string longer = "R:\\lib\\" + std::string(60, 'q') + "\\o.mpx";
  // The result is the number of path records. The longer name needs two, which makes the reference
  // 4 + 2 = 6 records and pushes the line behind it up by one.
  const int chain = refs.SetReferencePath(overlay, longer, "");
  EXPECT_EQ(chain, 2);
  EXPECT_EQ(At(overlay)->nrec(), 6);
  EXPECT_EQ(At(line + 1)->type(), geometry::OBJ_LINE);
  std::string absolute, relative;
  Paths(overlay, &absolute, &relative);
  EXPECT_EQ(absolute, longer);
  // A line has no path to set, and -1 says so.
  EXPECT_EQ(refs.SetReferencePath(line + 1, "R:\\a.mpx", ""), -1);
  // The chain also shrinks again: back to the short path, one record is enough.
  EXPECT_EQ(refs.SetReferencePath(overlay, "R:\\lib\\o.mpx", ""), 1);
  // Using the index operator creates an entry without a drawing, which is enough for the load to
  // succeed.
  caches.entries["R:\\lib\\o.mpx"];
  // The result counts loaded references of one kind, so the same drawing gives 1 for overlays and
  // 0 for symbols.
  EXPECT_EQ(refs.LoadReferencedOverlays("R:\\d\\x.mpx", 0), 1);
  EXPECT_EQ(refs.LoadReferencedSymbols("R:\\d\\x.mpx", 0), 0);
}

TEST_F(ReferencesTest, PrepareAsReference) {
  PrimitiveRecord r[8] = {};
  r[0].set_type(geometry::OBJ_BLOCK), r[0].set_nrec(1);
  r[1].set_type(geometry::OBJ_POLYLINE), r[1].set_nrec(1), r[1].bytes[16] = 2, r[1].bytes[20] = 5;
  r[2].set_type(geometry::OBJ_POLYLINE), r[2].set_nrec(1), r[2].bytes[16] = 1, r[2].bytes[20] = 5;
  r[3].set_type(geometry::OBJ_PACKAGE), r[3].set_nrec(3), r[3].bytes[16] = 1, r[3].bytes[20] = 5;
  r[4].set_type(geometry::OBJ_RECTITEM), r[4].set_nrec(1);
  r[5].set_type(geometry::OBJ_SYMBOL), r[5].set_nrec(1);
  r[6].set_type(geometry::OBJ_LINE), r[6].set_nrec(1);
  // Each record is added on its own. The package head claims three records and so takes the two
  // that follow it, the rectangular item and the symbol, as its members.
  for (const auto& rec : r)
    if (rec.type() != 0) doc.AddPrimitive(1, &rec);
  refs.PrepareAsReference();
  EXPECT_EQ(At(0)->type(), geometry::OBJ_FREE);
  // Byte 16 tells the polylines apart: the one with 2 is removed, while the one with 1 stays and
  // is reset to 0.
  EXPECT_EQ(At(1)->type(), geometry::OBJ_FREE);
  EXPECT_EQ(At(2)->bytes[16], 0);  // a plain polyline now
  EXPECT_EQ(At(3)->bytes[16], 0);  // a plain package now
  EXPECT_EQ(At(4)->type(), geometry::OBJ_FREE);  // inside the package
  EXPECT_EQ(At(5)->type(), geometry::OBJ_SYMBOL);
  // For a symbol drawing the references inside it are removed as well, while the plain line stays.
  refs.set_symbol_drawing(true);
  refs.PrepareAsReference();
  EXPECT_EQ(At(5)->type(), geometry::OBJ_FREE);
  EXPECT_EQ(At(6)->type(), geometry::OBJ_LINE);
}

TEST_F(ReferencesTest, ValidationSetsImageSizes) {
  Write("d/a.bmp", "720 0 0 0");
  refs.InstallDocumentHooks();
  const int index = refs.AddImageReference(nullptr, "R:\\d\\a.bmp", ImagePlacement{});
  // Puts a wrong width into the record, so that the expected 254 can only come from the hook
  // reading the picture, 720 pixels at 72 dots per inch.
  doc.records()[index + 2].Set<double>(16, 1);
  doc.validation_hooks().update_image_size(doc, index);
  EXPECT_NEAR(At(index)[2].Get<double>(16), 254, 1e-9);
}

// A drawing outlives the references of its window: the hooks they gave it
// go with them, so a later check of its records calls into nothing gone.
TEST_F(ReferencesTest, DocumentHooksGoWithTheirReferences) {
  Write("d/a.bmp", "720 0 0 0");
  refs.AddImageReference(nullptr, "R:\\d\\a.bmp", ImagePlacement{});
  {
    DocumentReferences shown(doc, &caches, &loader);
    shown.InstallDocumentHooks();
    EXPECT_TRUE(doc.validation_hooks().update_image_size);
  }
  // The fixture's own object is registered again by now, but it never installed hooks, so none are
  // left.
  EXPECT_FALSE(doc.validation_hooks().update_image_size);
  // Checking a drawing with a picture in it must work without a hook to call.
  doc.ValidateRecords(0);
  EXPECT_EQ(doc.CountFilledPrimitives(0, 0), 1);
}

TEST_F(ReferencesTest, FilledCountsReachReferencedDrawings) {
  Write("lib/s.mpx", "x");
  COrvaneDoc symbol;
  ASSERT_EQ(symbol.InitDrawingData(10), 1);
  PrimitiveRecord image{};
  image.set_type(geometry::OBJ_IMAGE);
  image.set_nrec(1);
  symbol.AddPrimitive(1, &image);
  LinkedFileCacheEntry& entry = caches.entries["R:\\lib\\s.mpx"];
  entry.document = &symbol;
  entry.saved_records.assign(symbol.records(), symbol.records() + 2);
  refs.AddSymbolReference(nullptr, "R:\\lib\\s.mpx", SymbolPlacement{});
  refs.AddOverlayReference(nullptr, "R:\\lib\\s.mpx", SymbolPlacement{});
  // Without the hooks the drawing cannot look into what it refers to, and the references
  // themselves do not count as filled.
  EXPECT_EQ(doc.CountFilledPrimitives(0, 0), 0);
  refs.InstallDocumentHooks();
  // The one picture in the referenced drawing is counted once through the symbol and once through
  // the overlay.
  EXPECT_EQ(doc.CountFilledPrimitives(0, 0), 2);
}

TEST_F(ReferencesTest, PlaceRecordsByTheReference) {
  SymbolPlacement p;
  p.x = 10, p.y = 20, p.xscale = 2, p.yscale = 2, p.zrotate = 90;
  const std::vector<PrimitiveRecord> reference =
      refs.MakeSymbolReference(nullptr, "R:\\lib\\s.mpx", p);
  PrimitiveRecord run[3] = {};
  doc.MakeLine(&run[0], 0, 0, 1, 0, 0, 0);
  doc.MakeLine(&run[1], 1, 1, 2, 1, 0, 0);
  run[2] = geometry::EndMarkerRecord();
  // The count of 3 includes the end marker. Points are scaled, then turned, then moved: (1, 0)
  // becomes (2, 0), then (0, 2), then (10, 22). In the same way (1, 1) goes through (2, 2) and
  // (-2, 2) to (8, 22).
  EXPECT_EQ(PlaceReferenceRecords(3, run, reference.data()), 1);
  namespace f = geometry::fields::line;
  const double want[2][4] = {{10, 20, 10, 22}, {8, 22, 8, 24}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(Get(&run[i], f::x1), want[i][0], 1e-9);
    EXPECT_NEAR(Get(&run[i], f::y1), want[i][1], 1e-9);
    EXPECT_NEAR(Get(&run[i], f::x2), want[i][2], 1e-9);
    EXPECT_NEAR(Get(&run[i], f::y2), want[i][3], 1e-9);
  }
}

// In a placed symbol a text sized on paper keeps its size unless
// "General"/"bTextSymbolScale" is on; a drawing-unit text follows the scale.
TEST_F(ReferencesTest, PlacedSymbolTextsFollowTheTextSymbolScaleSetting) {
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\TeskSystem\\VEL-MOR4"};
  // A store of its own keeps this setting away from other tests. It is withdrawn at the end,
  // before the local profile goes out of scope.
  platform::SetAppProfile(&profile);
  SymbolPlacement p;
  p.xscale = 2, p.yscale = 2, p.zscale = 1;
  const std::vector<PrimitiveRecord> reference =
      refs.MakeSymbolReference(nullptr, "R:\\lib\\s.mpx", p);
  // The height starts at 2 and the scale is 2, so 4 means scaled and 2 means kept. Only a text
  // with its flag set while the setting is off keeps its height.
  const struct {
    int setting;
    int scale_flag;
    double height;
  } cases[] = {{0, 0, 4}, {0, 1, 2}, {1, 0, 4}, {1, 1, 4}};
  for (const auto& c : cases) {
    profile.WriteInt("General", "bTextSymbolScale", c.setting);
    PrimitiveRecord run[3] = {};
    run[0].set_type(geometry::OBJ_TEXT);
    run[0].set_nrec(2);
    run[1].set_type(geometry::CMARK);
    // The flag is in the text's second record, which is why the run needs the continuation record.
    run[1].bytes[12] = static_cast<std::uint8_t>(c.scale_flag);
    run[0].Set<double>(48, 2);  // height
    run[2] = geometry::EndMarkerRecord();
    EXPECT_EQ(PlaceReferenceRecords(3, run, reference.data()), 1);
    EXPECT_NEAR(run[0].Get<double>(48), c.height, 1e-9)
        << "setting " << c.setting << " scaleflag " << c.scale_flag;
  }
  platform::SetAppProfile(nullptr);
}

TEST_F(ReferencesTest, PlaceRecordsIn3DAsBlocksDo) {
  SymbolPlacement p;
  p.z = 5, p.xrotate = 90;
  const std::vector<PrimitiveRecord> reference =
      refs.MakeSymbolReference(nullptr, "R:\\lib\\s.mpx", p);
  PrimitiveRecord run[3] = {};
  doc.Make3DLine(&run[0], 0, 1, 0, 0, 2, 0);
  doc.MakeRectItem(&run[1], 1, 1, 2, 2, 7);  // embedded items stay where they are
  run[2] = geometry::EndMarkerRecord();
  // Keeps the whole record, so that any change to the item would be noticed, not just a moved
  // corner.
  const PrimitiveRecord item = run[1];
  EXPECT_EQ(PlaceReferenceRecords(3, run, reference.data()), 1);
  namespace f = geometry::fields::line3d;
  // A quarter turn about x carries y into z: (0, 1, 0) becomes (0, 0, 1), and the shift by 5 makes
  // it 6. The other end, with y = 2, arrives at 7.
  EXPECT_NEAR(Get(&run[0], f::y1), 0, 1e-9);
  EXPECT_NEAR(Get(&run[0], f::z1), 6, 1e-9);
  EXPECT_NEAR(Get(&run[0], f::z2), 7, 1e-9);
  EXPECT_EQ(run[1], item);
}

TEST_F(ReferencesTest, DisplayTablesOfASymbolDrawing) {
  COrvaneDoc symbol;
  ASSERT_EQ(symbol.InitDrawingData(10), 1);
  // Each table gets a byte of its own, so an entry copied from the wrong table would be
  // recognised.
  for (int i = 0; i < 256; ++i) {
    symbol.color_table()[i].bytes[4] = 0xAB;
    symbol.ltype_table()[i].bytes[4] = 0xCD;
    symbol.width_table()[i].bytes[4] = 0xEF;
  }
  const std::uint8_t kept_color = doc.color_table()[253].bytes[4];
  const std::uint8_t kept_ltype = doc.ltype_table()[33].bytes[4];
  EXPECT_EQ(CopyDisplayTablesFrom(doc, symbol), 1);
  // The checks sit on both sides of the limits: colour 252 is taken over and 253 kept, line type
  // 32 taken over and 33 kept.
  EXPECT_EQ(doc.color_table()[252].bytes[4], 0xAB);
  EXPECT_EQ(doc.color_table()[253].bytes[4], kept_color);
  EXPECT_EQ(doc.ltype_table()[32].bytes[4], 0xCD);
  EXPECT_EQ(doc.ltype_table()[33].bytes[4], kept_ltype);
  EXPECT_EQ(doc.width_table()[16].bytes[4], 0xEF);
  // The light records come along: a light of the symbol reads as its kind.
  symbol.reference_expansion().tables.light(199)[36] = 4;
  symbol.reference_expansion().tables.light(7)[36] = 2;
  doc.reference_expansion().tables.light(7)[36] = 1;
  CopyDisplayTablesFrom(doc, symbol);
  EXPECT_EQ(doc.reference_expansion().tables.LightKind(199), 4u);
  EXPECT_EQ(doc.reference_expansion().tables.LightKind(7), 2u);
  // Numbers outside the light table, above it or negative, read as 0.
  EXPECT_EQ(doc.reference_expansion().tables.LightKind(200), 0u);
  EXPECT_EQ(doc.reference_expansion().tables.LightKind(-1), 0u);
}

TEST_F(ReferencesTest, ExtentsOfReferences) {
  DocumentReferences::InstallExtentsHooks();
  Write("lib/s.mpx", "x");
  Write("d/a.bmp", "100 50 1000 1000");  // 100 x 50 drawing units at scale 1
  COrvaneDoc symbol;
  ASSERT_EQ(symbol.InitDrawingData(10), 1);
  double* e = symbol.extents();
  e[0] = 0, e[1] = 0, e[2] = 0, e[3] = 10, e[4] = 5, e[5] = 0;
  LinkedFileCacheEntry& entry = caches.entries["R:\\lib\\s.mpx"];
  entry.document = &symbol;
  entry.saved_records.assign(symbol.records(), symbol.records() + 1);
  SymbolPlacement p;
  p.x = 100, p.y = 200, p.xscale = 2, p.yscale = 2;
  const int s = refs.AddSymbolReference(nullptr, "R:\\lib\\s.mpx", p);
  ImagePlacement ip;
  ip.x = 0, ip.y = 0, ip.zrotate = 90, ip.xscale = 1, ip.yscale = 1;
  const int i = refs.AddImageReference(nullptr, "R:\\d\\a.bmp", ip);
  struct Case {
    int index;
    double box[4];
  };
  // The symbol's 10 by 5 box doubles to 20 by 10 and starts at (100, 200). The picture of 100 by
  // 50 is turned a quarter about the origin, so its height reaches to x = -50 and its width up to
  // y = 100.
  const Case cases[] = {{s, {100, 200, 120, 210}}, {i, {-50, 0, 0, 100}}};
  for (const Case& c : cases) {
    double xmin, ymin, zmin, xmax, ymax, zmax;
    doc.GetRecordExtents(At(c.index), xmin, ymin, zmin, xmax, ymax, zmax);
    EXPECT_NEAR(xmin, c.box[0], 1e-9) << c.index;
    EXPECT_NEAR(ymin, c.box[1], 1e-9);
    EXPECT_NEAR(xmax, c.box[2], 1e-9);
    EXPECT_NEAR(ymax, c.box[3], 1e-9);
  }
  // A missing symbol file adds nothing.
  fs::remove(root / "lib/s.mpx");
  double xmin, ymin, zmin, xmax, ymax, zmax;
  doc.GetRecordExtents(At(s), xmin, ymin, zmin, xmax, ymax, zmax);
  // A minimum above the maximum marks an empty box, which adds nothing when boxes are joined.
  EXPECT_GT(xmin, xmax);
  // The hooks are kept by record type and not by drawing, so they would stay in force for later
  // tests.
  for (std::uint8_t type : {geometry::OBJ_SYMBOL, geometry::OBJ_OVERLAY, geometry::OBJ_IMAGE})
    SetRecordExtentsHook(type, nullptr);
}

// A symbol or overlay about to be pasted is not in the drawing yet: it is
// boxed by the drawing its own paths name, placed as it will be, while the
// drawing's rule still gives such a record (a dragged preview) no box.
TEST_F(ReferencesTest, ExtentsOfReferencesOutsideTheDrawing) {
  DocumentReferences::InstallExtentsHooks();
  COrvaneDoc symbol;
  // An assertion inside a helper only leaves the helper, so this wrapper is needed to stop the
  // test itself.
  ASSERT_NO_FATAL_FAILURE(HoldSymbolDrawing(&symbol, {-4.5, -3, 0, 6.25, 7.5, 0}));
  SymbolPlacement p;
  p.x = 100.5, p.y = 200.25, p.xscale = 2, p.yscale = 2, p.zrotate = 90;
  const std::vector<PrimitiveRecord> outside[] = {refs.MakeSymbolReference(nullptr, "R:\\lib\\s.mpx", p),
                                                  refs.MakeOverlayReference(nullptr, "R:\\lib\\s.mpx", p)};
  for (const std::vector<PrimitiveRecord>& r : outside) {
    SCOPED_TRACE(static_cast<int>(r[0].type()));
    const int count = static_cast<int>(r.size());
    double box[6];
    ASSERT_TRUE(GetOutsideReferenceExtents(doc, r.data(), count, box));
    // Turned a quarter: x from -2 * 7.5, y from -2 * 4.5.
    EXPECT_NEAR(box[0], 100.5 - 15, 1e-9);
    EXPECT_NEAR(box[1], 200.25 - 9, 1e-9);
    // The upper sides come from the opposite ends: x from 2 * 3 = 6 and y from 2 * 6.25 = 12.5.
    EXPECT_NEAR(box[3], 100.5 + 6, 1e-9);
    EXPECT_NEAR(box[4], 200.25 + 12.5, 1e-9);
    doc.GetRecordExtentsIn(r.data(), count, box, 0, 0);
    EXPECT_GT(box[0], box[3]) << "a dragged reference got a box";
  }
  const int line = doc.AddLine(0, 0, 1, 1, 0, 0);
  ASSERT_GE(line, 0);
  double box[6] = {1, 2, 3, 4, 5, 6};
  // A line is no reference, so the call declines and leaves the caller's box as it was.
  EXPECT_FALSE(GetOutsideReferenceExtents(doc, At(line), 1, box));
  EXPECT_EQ(box[0], 1) << "the box was touched";
  fs::remove(root / "lib/s.mpx");
  EXPECT_FALSE(GetOutsideReferenceExtents(doc, outside[0].data(), static_cast<int>(outside[0].size()), box));
  for (std::uint8_t type : {geometry::OBJ_SYMBOL, geometry::OBJ_OVERLAY, geometry::OBJ_IMAGE})
    SetRecordExtentsHook(type, nullptr);
}

// A group copied with a symbol in it (at the top of the group or in a group
// inside it) is boxed by its members, the symbol by the drawing it names;
// a group holding no reference is left to the drawing's own rule. A copied
// picture is boxed at the size it takes here.
TEST_F(ReferencesTest, ExtentsOfPackagesAndPicturesOutsideTheDrawing) {
  DocumentReferences::InstallExtentsHooks();
  COrvaneDoc symbol;
  ASSERT_NO_FATAL_FAILURE(HoldSymbolDrawing(&symbol, {-400.5, -300.75, 0, 600.25, 700.5, 0}));
  SymbolPlacement p;
  p.x = 20000.5, p.y = 20000.25;
  const std::vector<PrimitiveRecord> reference = refs.MakeSymbolReference(nullptr, "R:\\lib\\s.mpx", p);
  PrimitiveRecord line{};
  doc.MakeLine(&line, 19900.5, 20100.25, 21000.75, 19000.5, 0, 0);
  auto package = [](const std::vector<PrimitiveRecord>& members) {
    std::vector<PrimitiveRecord> run(1);
    run[0].set_type(geometry::OBJ_PACKAGE);
    run.insert(run.end(), members.begin(), members.end());
    // The length is set after the members are in, so a package can itself be passed on as a member
    // of another one.
    run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
    return run;
  };
  std::vector<PrimitiveRecord> symbol_and_line = reference;
  symbol_and_line.push_back(line);
  const struct {
    const char* what;
    std::vector<PrimitiveRecord> run;
  } cases[] = {{"a symbol and a line", package(symbol_and_line)},
               {"a line and a group of the symbol", package([&] {
                  std::vector<PrimitiveRecord> members{line};
                  const std::vector<PrimitiveRecord> inner = package(reference);
                  members.insert(members.end(), inner.begin(), inner.end());
                  return members;
                }())}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double box[6];
    ASSERT_TRUE(GetOutsideReferenceExtents(doc, c.run.data(), static_cast<int>(c.run.size()), box));
    // Each member supplies two sides. The symbol reaches from 19600 in x and up to 20700.75 in y,
    // while the line reaches down to 19000.5 in y and out to 21000.75 in x. Leaving either one out
    // would show.
    EXPECT_NEAR(box[0], 20000.5 - 400.5, 1e-9);
    EXPECT_NEAR(box[1], 19000.5, 1e-9);
    EXPECT_NEAR(box[3], 21000.75, 1e-9);
    EXPECT_NEAR(box[4], 20000.25 + 700.5, 1e-9);
  }
  // A picture sized in another drawing is boxed by the size its file gives
  // at this one's scale.
  Write("d/a.bmp", "100 50 1000 1000");
  ImagePlacement ip;
  ip.x = 10.5, ip.y = 20.25;
  std::vector<PrimitiveRecord> picture = refs.MakeImageReference(nullptr, "R:\\d\\a.bmp", ip);
  // Overwrites the stored size with 1 by 1, as if it came from another drawing. The expected box
  // uses 100 by 50 from the file instead, so x ends at 10.5 + 100.
  picture[2].Set<double>(16, 1), picture[2].Set<double>(24, 1);
  double at[6];
  ASSERT_TRUE(GetOutsideReferenceExtents(doc, picture.data(), static_cast<int>(picture.size()), at));
  EXPECT_NEAR(at[0], 10.5, 1e-9);
  EXPECT_NEAR(at[1], 20.25, 1e-9);
  EXPECT_NEAR(at[3], 110.5, 1e-9);
  EXPECT_NEAR(at[4], 70.25, 1e-9);
  const std::vector<PrimitiveRecord> lines_only = package({line, line});
  double box[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_FALSE(GetOutsideReferenceExtents(doc, lines_only.data(), static_cast<int>(lines_only.size()), box));
  EXPECT_EQ(box[0], 1) << "the box was touched";
  for (std::uint8_t type : {geometry::OBJ_SYMBOL, geometry::OBJ_OVERLAY, geometry::OBJ_IMAGE})
    SetRecordExtentsHook(type, nullptr);
}

}  // namespace
}  // namespace document
