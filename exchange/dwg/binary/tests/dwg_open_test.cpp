// Opening DWG files of the older family through the document, as the
// program's open does: the drawing arrives on its own layers, and a damaged
// file opens nothing and says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "document/orvane_doc.h"
#include "exchange/dwg/dwg_exchange_factory.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace exchange::dwg {
namespace {

class DwgOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    fileio::SessionFlags() = {};
    ExchangeEnvironment environment;
    environment.profile = &profile;
    InstallDwgExchange(environment);
    folder = std::filesystem::temp_directory_path() / ("orv_dwg_open_r12_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    fileio::SetDwgExchange(nullptr);
    platform::SetAppProfile(nullptr);
    std::filesystem::remove_all(folder);
  }
  static std::string Sample(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(std::string(ORV_DWG_MATERIAL_DIR) + "/samples/" + name, &bytes));
    return bytes;
  }
  // The names of the layers the document's records lie on.
  static std::set<std::string> UsedLayers(const document::COrvaneDoc& doc) {
    std::set<std::string> names;
    for (int i = 0; i < doc.used_count(); i += std::max<int>(1, doc.RecordAt(i)->nrec()))
      names.insert(doc.layer_table()[doc.RecordAt(i)->layer()].name());
    return names;
  }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  std::filesystem::path folder;
};

TEST_F(DwgOpenTest, AnR12DrawingOpensOnItsSixViewLayers) {
  std::filesystem::copy_file(std::string(ORV_DWG_MATERIAL_DIR) + "/samples/r11_ACEB10.dwg",
                             folder / "r11_ACEB10.dwg");
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  ASSERT_TRUE(fileio::OpenDrawing(folder / "r11_ACEB10.dwg", &doc, &state));
  EXPECT_GT(doc.used_count(), 100);
  const std::set<std::string> used = UsedLayers(doc);
  for (const char* view : {"EB10-TOP", "EB10-LEFT", "EB10-FRONT", "EB10-RIGHT", "EB10-BOTTOM", "EB10-REAR"})
    EXPECT_TRUE(used.count(view)) << view;
}

TEST_F(DwgOpenTest, ADamagedDwgOpensNothingAndSaysWhy) {
  std::string bytes = Sample("r11_entities-2d.dwg");
  bytes[1743 + 10] ^= 0x40;  // a coordinate of the first entity: its check sum fails
  std::ofstream(folder / "broken.dwg", std::ios::binary) << bytes;
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  EXPECT_FALSE(fileio::OpenDrawing(folder / "broken.dwg", &doc, &state));
  EXPECT_EQ(doc.used_count(), 0);
  ASSERT_FALSE(user.messages.empty());
  const std::string& text = user.messages.back().text;
  EXPECT_NE(text.find("AutoCADドキュメントの読み込みに失敗しました"), std::string::npos) << text;
  EXPECT_NE(text.find("図形のCRCが合いません"), std::string::npos) << text;
}

}  // namespace
}  // namespace exchange::dwg
