/*
 * Fills the caller's tables from one data file, emptying them first and setting `loaded` only
 * after the last read succeeds.
 */
#include "imageeditor/common/startup_colour_data.h"

#include "imageeditor/processing/colour/browser_palette.h"
#include "imageeditor/processing/colour/colour_data.h"

namespace imageeditor {

int LoadStartupColorData(int screen_depth, StartupColourData* data, std::string path) {
  FreeStartupColorData(data);
  if (path.empty()) path = FindColourDataFile().string();
  if (path.empty()) {
    ReportError(kMissingDataFile);
    return 1;
  }
  if (screen_depth == 4) {
    // Read into a local table first, so a failed read leaves `sixteen_inverse` null.
    auto sixteen = std::make_unique<InverseTable>();
    if (Failed(ReadInverseTable(path, kSixteenInverseOffset, 16, sixteen.get()))) {
      ReportError(kMissingDataFile);
      return 1;
    }
    data->sixteen_inverse = std::move(sixteen);
  }
  if (Failed(ReadInverseTable(path, kBrowserInverseOffset, 256, &data->browser_inverse))) {
    // The 16-colour table may already be stored, so it is dropped; `loaded` is still false from
    // the reset at the start.
    data->sixteen_inverse.reset();
    ReportError(kMissingDataFile);
    return 1;
  }
  data->loaded = true;
  return 0;
}

void FreeStartupColorData(StartupColourData* data) {
  data->loaded = false;
  data->browser_inverse.fill(0);
  data->sixteen_inverse.reset();
}

}  // namespace imageeditor
