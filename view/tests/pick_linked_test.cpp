/*
 * Checks that picking and snapping can reach the members of a placed symbol through a cached
 * drawing. The test puts a symbol file on a mapped drive, fills a cache entry for it by hand,
 * places a reference in a second document and lets the view look through that reference. The path,
 * the cache key and the reference all name the same file, and the picks depend on both the entry
 * and the file on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

#include "document/linked_files.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "platform/cp932.h"
#include "platform/paths.h"
#include "view/pick/linked_drawings.h"
#include "view/pick/pick_view.h"
#include "view/view_transform.h"

namespace view::pick {
namespace {

namespace fs = std::filesystem;

class Caches : public document::LinkedFileCaches {
 public:
  document::LinkedFileCacheEntry* LoadSymbol(std::string_view path) override {
    return Find(path);
  }
  document::LinkedFileCacheEntry* LoadOverlay(std::string_view path) override {
    return Find(path);
  }
  std::map<std::string, document::LinkedFileCacheEntry> entries;

 private:
  // Returns a pointer into a map node, which stays valid when further entries are added. An
  // unknown path gives null.
  document::LinkedFileCacheEntry* Find(std::string_view path) {
    for (auto& [p, e] : entries)
      if (platform::EqualsCp932NoCase(p, path)) return &e;
    return nullptr;
  }
};

// A symbol file on disk, its drawing in the application's cache and a
// reference to it: picking reaches the placed members through the cache.
TEST(LinkedFileDrawings, PicksPlacedMembersOfACachedSymbol) {
  // The process id keeps parallel runs out of each other's directory.
  const fs::path root = fs::temp_directory_path() / ("orv_pick_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "lib");
  std::ofstream(root / "lib" / "s.mpx") << "x";
  // Makes R:\lib\s.mpx lead to the file just written.
  platform::DefaultPathMapper().MapDrive('R', root);

  document::COrvaneDoc symbol;
  ASSERT_EQ(symbol.InitDrawingData(10), 1);
  symbol.AddLine(0, 0, 10, 0, 0, 0);
  Caches caches;
  document::LinkedFileCacheEntry& entry = caches.entries["R:\\lib\\s.mpx"];
  entry.document = &symbol;
  // The line takes two records. This copy is made before the live ones are altered below.
  entry.saved_records.assign(symbol.records(), symbol.records() + 2);

  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(100), 1);
  document::DocumentReferences references(doc, &caches, nullptr);
  references.set_path_name("R:\\d\\x.mpx");
  document::SymbolPlacement p;
  p.x = 200, p.y = 100;
  const int ref = references.AddSymbolReference(nullptr, "R:\\lib\\s.mpx", p);
  ASSERT_GE(ref, 0);

  ViewTransform t;
  t.SetScreenRect(0, 0, 640, 400);
  t.SetWorldWindow(0, 0, 640, 400, 0);
  PickSettings settings;
  SnapState state;
  PickView view(doc, t, settings, state);
  LinkedFileDrawings drawings(references, &caches);
  view.set_references(&drawings);

  symbol.records()[0].Set<double>(16, 999.0);  // changed in place by a painter
  // Placed at (200,100), the line runs to (210,100), so (205,102) is 2 away and within 3. The
  // result is the reference's index, not the member's.
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 205, 102, 3, 3, 1, 0, kExpandSymbol), ref);
  EXPECT_DOUBLE_EQ(view.cache()[0].distance, 2);
  EXPECT_DOUBLE_EQ(symbol.records()[0].Get<double>(16), 0);  // put back as read
  state.snap_mode = kSnapEnd;
  double x, y, z;
  // A point near y 0 misses, because the member now lies at y 100.
  ASSERT_EQ(view.SnapPoint(209, 1, &x, &y, &z, 1, 0), 0);
  ASSERT_EQ(view.SnapPoint(209, 101, &x, &y, &z, 1, 0), 1);
  EXPECT_DOUBLE_EQ(x, 210);
  EXPECT_DOUBLE_EQ(y, 100);

  // The file gone: the member can no longer be had.
  fs::remove(root / "lib" / "s.mpx");
  // The cache entry is still filled, so a cached drawing alone is not enough.
  EXPECT_EQ(view.FindNearestEntity(kPickAll, 205, 102, 3, 3, 1, 0, kExpandSymbol), -1);
  fs::remove_all(root);
}

}  // namespace
}  // namespace view::pick
