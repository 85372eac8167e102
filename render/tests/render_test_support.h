// Render tables and temporary folders for the tests of this folder.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "render/files/render_file.h"

namespace render::testing {

// The vectors and the two records own the storage, and set() hands out plain pointers into them,
// so a table set may be used only while its Tables object lives and its vectors keep their size.
struct Tables {
  Tables() {
    std::memset(lights.data(), 0, lights.size() * sizeof(LightRecord));
    InitTables(lights.data(), kLightTableSlots, materials.data(), kMaterialTableSlots);
    InitFog(&fog);
    InitBackground(&background);
  }
  RenderTableSet set() { return {lights.data(), materials.data(), &fog, &background}; }
  std::vector<LightRecord> lights = std::vector<LightRecord>(kLightTableSlots);
  std::vector<MaterialRecord> materials = std::vector<MaterialRecord>(kMaterialTableSlots);
  FogRecord fog;
  BackgroundRecord background;
};

// A failed read is reported with the file's name but does not stop the test, because EXPECT_TRUE
// is non-fatal; the caller then goes on with whatever bytes holds.
inline std::string Fixture(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(platform::ReadWholeFile(std::filesystem::path(ORV_TEST_DATA_DIR) / name, &bytes))
      << name;
  return bytes;
}

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    // The process id keeps parallel test programs apart and the counter keeps folders of one
    // program apart: process 4711 gets orv_render_4711_0, then orv_render_4711_1.
    path_ = std::filesystem::temp_directory_path() /
            ("orv_render_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    // A process id can come round again, so a folder left by an earlier run is cleared first.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // The overload with an error code does not throw on a failed removal, which would end the
    // program from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

}  // namespace render::testing
