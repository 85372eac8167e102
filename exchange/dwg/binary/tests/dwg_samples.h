// The sample drawings of the DWG material for the layer's tests: their
// bytes, and a drawing read as DWG beside its DXF twin.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "exchange/dwg/toolkit/dwg_toolkit.h"
#include "platform/atomic_file.h"

namespace dwg_samples {

inline std::string SampleBytes(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(platform::ReadWholeFile(std::string(ORV_DWG_MATERIAL_DIR) + "/samples/" + name, &bytes)) << name;
  return bytes;
}

inline std::unique_ptr<exchange::dwg::toolkit::DwgDrawing> Load(std::string_view bytes,
                                                                 exchange::dwg::toolkit::DwgToolkit* kit) {
  kit->ToolkitStart(nullptr);
  return kit->ToolkitLoadBytes(bytes);
}

// NAME.dwg and NAME.dxf read; `error` says why the DWG did not read.
struct Twins {
  exchange::dwg::toolkit::DwgToolkit dwg_kit, dxf_kit;
  std::unique_ptr<exchange::dwg::toolkit::DwgDrawing> dwg, dxf;
  std::string error;
  explicit Twins(const std::string& name) {
    dwg = Load(SampleBytes(name + ".dwg"), &dwg_kit);
    if (!dwg) error = dwg_kit.ToolkitGetErrorText(dwg_kit.ToolkitGetLastError());
    dxf = Load(SampleBytes(name + ".dxf"), &dxf_kit);
  }
};

}  // namespace dwg_samples
