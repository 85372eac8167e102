// What the main frame loads for the thumbnail browser when it is made: the
// browser palette's inverse table from "QCD.DAT" (and, on a 16-colour
// screen, the 16 standard colours' table), freed when the frame goes.
#pragma once

#include <memory>
#include <string>

#include "imageeditor/processing/colour/resampling.h"

namespace imageeditor {

struct StartupColourData {
  bool loaded = false;
  InverseTable browser_inverse{};                 // maps thumbnails to the browser palette
  std::unique_ptr<InverseTable> sixteen_inverse;  // 16-colour screens only
};

// Reads the tables from `path` ("QCD.DAT" where the program finds it when
// empty). 0; or 1 after reporting 800 (the file is missing or short).
int LoadStartupColorData(int screen_depth, StartupColourData* data, std::string path = {});
void FreeStartupColorData(StartupColourData* data);

}  // namespace imageeditor
