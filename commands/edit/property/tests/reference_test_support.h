// A drawing with symbol, overlay and image references into a temporary
// folder (mapped as drive Q:), a picture loader whose "pictures" are text
// files holding their pixel size, and caches that note what was fetched.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "commands/edit/property/tests/property_test_support.h"
#include "document/references.h"
#include "geometry/attribute_word.h"
#include "geometry/linked_file_paths.h"
#include "platform/cp932.h"
#include "platform/paths.h"

namespace commands::edit::property::testing {

class FakePicture : public document::RasterImage {
 public:
  FakePicture(int w, int h) : w_(w), h_(h) {}
  int pixel_width() const override { return w_; }
  int pixel_height() const override { return h_; }
  // 1000 pixels a metre: one pixel is one millimetre at scale 1.
  double x_pixels_per_metre() const override { return 1000; }
  double y_pixels_per_metre() const override { return 1000; }

 private:
  int w_, h_;
};

// A "picture" file holds "width height".
class FakePictureLoader : public document::ImageLoader {
 public:
  std::unique_ptr<document::RasterImage> Load(document::ImageFormat,
                                              const std::filesystem::path& file) override {
    std::ifstream in(file);
    int w = 0, h = 0;
    if (!(in >> w >> h)) return nullptr;
    return std::make_unique<FakePicture>(w, h);
  }
};

// Notes the drawings asked for; has none of them.
class NotingCaches : public document::LinkedFileCaches {
 public:
  document::LinkedFileCacheEntry* LoadSymbol(std::string_view path) override {
    symbols.emplace_back(path);
    return nullptr;
  }
  document::LinkedFileCacheEntry* LoadOverlay(std::string_view path) override {
    overlays.emplace_back(path);
    return nullptr;
  }
  std::vector<std::string> symbols, overlays;
};

class ReferenceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("orv_prop_refs_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    for (const char* folder : {"d", "lib", "new", "pics"})
      std::filesystem::create_directories(root / folder);
    platform::DefaultPathMapper().MapDrive('Q', root);
    refs.set_path_name("Q:\\d\\plan.mpz");
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  // A file under the temporary folder ("lib/door.mpz").
  void Write(const std::string& file, const std::string& text = "x") {
    std::ofstream(root / file) << text;
  }
  int AddSymbol(const std::string& path, int layer = 1, std::uint8_t flag = 0) {
    document::SymbolPlacement p;
    p.flag = flag;
    const int index = refs.AddSymbolReference(nullptr, path, p);
    geometry::SetPrimitiveLayer(layer, doc().records() + index);
    return index;
  }
  int AddOverlay(const std::string& path, int layer = 1, std::uint8_t flag = 0) {
    document::SymbolPlacement p;
    p.flag = flag;
    const int index = refs.AddOverlayReference(nullptr, path, p);
    geometry::SetPrimitiveLayer(layer, doc().records() + index);
    return index;
  }
  int AddImage(const std::string& path, double xscale = 1, double yscale = 1,
               std::uint8_t flag = 0) {
    document::ImagePlacement p;
    p.flag = flag;
    p.xscale = xscale;
    p.yscale = yscale;
    return refs.AddImageReference(nullptr, path, p);
  }
  // The absolute and relative paths of the primitive at index.
  std::string PathOf(int index, std::string* relative = nullptr) {
    std::string absolute, rel;
    geometry::MakeLinkedFilePaths(doc().records() + index, doc().used_count() - index, &absolute,
                                  &rel);
    if (relative) *relative = rel;
    return absolute;
  }
  // The live references of a type, in array order.
  std::vector<int> Live(int type) {
    std::vector<int> out;
    for (const PrimitiveRecord* r : h.Live(type)) out.push_back(static_cast<int>(r - doc().records()));
    return out;
  }
  document::COrvaneDoc& doc() { return h.doc(); }

  std::filesystem::path root;
  PropertyHarness h;
  NotingCaches caches;
  FakePictureLoader loader;
  document::DocumentReferences refs{h.doc(), &caches, &loader};
};

}  // namespace commands::edit::property::testing
