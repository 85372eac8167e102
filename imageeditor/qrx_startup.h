// What the image editor decides at start-up before any window exists: its
// version, the settings migration, the command line and the settings the
// tools and the screen capture read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace imageeditor {

struct QrxAppState;

// 4.20: major 4, minor 2, 0, build 4.
constexpr std::uint32_t kQrxVersionNumber = 0x04020004;
// Stores of versions before this one hold tool-bar layouts that no longer fit.
constexpr std::uint32_t kFirstVersionWithCurrentBars = 0x04010200;

// "4.20", built from the version number.
std::string QrxVersionText();
// "Version 4.20J": the line of the start-up picture and the about box.
std::string QrxVersionLine();

// Deletes the old tool-bar layouts ("ToolBarState-Summary") when the stored
// "General", "Version" is older than the current bars, then stores the
// current version. A missing key is skipped.
void MigrateQrxSettings(platform::Profile& profile);

// The program's command line. Flags are written "-Browse" or "--Browse"
// ("-New", "--New"), compared exactly; a plain argument after "Browse" is the
// folder to browse (the last one wins), otherwise a file or folder to open.
struct QrxCommandLine {
  bool browse = false;
  bool new_image = false;
  std::string browse_folder;
  std::string file;  // the last plain argument; empty when none
  // Every plain argument, in order, when no folder is browsed: each opens.
  std::vector<std::string> files;

  enum class Action {
    kNothing,      // a plain start opens nothing
    kNewImage,     // the new-image dialog at once
    kBrowse,       // the browser on `target`, or ask for a folder when empty
    kOpenFolder,   // a folder in the browser
    kOpenFile,     // an image file
  };
  // What the start does; `is_folder` says whether a path names a folder.
  Action Decide(bool (*is_folder)(const std::string&), std::string* target) const;
};
QrxCommandLine ParseQrxCommandLine(const std::vector<std::string>& arguments);

// Reads the tool and colour settings into the shared state: undo mode, the
// drawing colours; save format 1, sub-format 0.
void LoadToolSettings(platform::Profile& profile, QrxAppState& state);

// The settings of the screen capture, section "Capture".
struct CaptureSettings {
  int capture_type = 0;
  int activation = 0;  // 0 hot key, 1 right mouse click, 2 delay
  int seconds = 2;     // never below 2
  bool include_cursor = false;
  bool multiple_captures = false;
  bool ctrl = false, alt = false, shift = false;
  int key = 10;
};
CaptureSettings ReadCaptureSettings(const platform::Profile& profile);

}  // namespace imageeditor
