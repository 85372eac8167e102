/*
 * Settles what the editor starts with from a settings profile and the argument list.
 * MigrateQrxSettings compares the stored version with the built-in one and may delete old layouts.
 * ParseQrxCommandLine collects flags and paths in one pass, and Decide then turns them into one
 * action and its target. The two readers at the end fill plain structs and replace some
 * out-of-range values on the way.
 */
#include "imageeditor/qrx_startup.h"

#include <cstdio>

#include "imageeditor/qrx_app_state.h"

namespace imageeditor {

// Prints the top three bytes, with no dot between the last two, and leaves the lowest byte out:
// 0x04020004 gives 4, 2 and 0.
std::string QrxVersionText() {
  char text[32];
  std::snprintf(text, sizeof text, "%i.%i%i", static_cast<int>(kQrxVersionNumber >> 24),
                static_cast<int>((kQrxVersionNumber >> 16) & 0xFF),
                static_cast<int>((kQrxVersionNumber >> 8) & 0xFF));
  return text;
}

std::string QrxVersionLine() { return "Version " + QrxVersionText() + "J"; }

void MigrateQrxSettings(platform::Profile& profile) {
  // A missing entry reads as the current version, so a new store is not taken for an old one.
  const auto stored = static_cast<std::uint32_t>(
      profile.GetInt("General", "Version", static_cast<int>(kQrxVersionNumber)));
  if (stored < kFirstVersionWithCurrentBars) {
    const std::string old_bars = profile.application_key() + "\\ToolBarState-Summary";
    profile.store().DeleteKeyTree(old_bars);  // missing: nothing to do
  }
  // Stored on every call, so that the next start finds the current version and skips the deletion.
  profile.WriteInt("General", "Version", static_cast<int>(kQrxVersionNumber));
}

namespace {

// The flag name of "-Browse" or "--Browse"; empty for a plain argument. A
// lone "-" is a plain argument.
std::string FlagName(const std::string& argument) {
  if (argument.size() < 2 || argument[0] != '-') return {};
  // A bare "--" leaves an empty name and so counts as a plain argument too.
  return argument.substr(argument[1] == '-' ? 2 : 1);
}

}  // namespace

QrxCommandLine ParseQrxCommandLine(const std::vector<std::string>& arguments) {
  QrxCommandLine line;
  for (const std::string& argument : arguments) {
    const std::string flag = FlagName(argument);
    if (!flag.empty()) {
      if (flag == "Browse") line.browse = true;
      if (flag == "New") line.new_image = true;
      // Unknown flags end here as well and are dropped.
      continue;
    }
    // Order matters: "-Browse a" sets browse_folder to "a", while "a -Browse" leaves it empty.
    if (line.browse) line.browse_folder = argument;
    line.file = argument;
    line.files.push_back(argument);
  }
  return line;
}

// `new_image` wins over `browse`, and `browse` over a file. `target` must not be null; it ends up
// empty for kNewImage and kNothing.
QrxCommandLine::Action QrxCommandLine::Decide(bool (*is_folder)(const std::string&),
                                              std::string* target) const {
  target->clear();
  if (new_image) return Action::kNewImage;
  if (browse) {
    *target = browse_folder;
    return Action::kBrowse;
  }
  if (file.empty()) return Action::kNothing;
  *target = file;
  return is_folder(file) ? Action::kOpenFolder : Action::kOpenFile;
}

void LoadToolSettings(platform::Profile& profile, QrxAppState& state) {
  const int undo = profile.GetInt("General", "UndoMode", kUndoMemory);
  // A value outside kUndoNone to kUndoDisk falls back to kUndoMemory.
  state.undo_mode = undo >= kUndoNone && undo <= kUndoDisk ? undo : kUndoMemory;
  QrxToolSettings& tools = state.tools;
  tools.selection_type = profile.GetInt("General", "SelectionType", 0);
  tools.selection_feather = profile.GetInt("General", "SelectionFeather", 0);
  tools.view_grid = profile.GetInt("General", "ViewGrid", 0) != 0;
  tools.mask_view_type = profile.GetInt("General", "MaskViewType", 0);
  tools.colour_mode = profile.GetInt("ColorPalette", "ColorMode", 0);
  tools.display_mode = profile.GetInt("ColorPalette", "DisplayMode", 0);
  const auto byte = [&](const char* entry, int default_value) {
    // Only the low eight bits count: a stored 256 becomes 0 and -1 becomes 255.
    return static_cast<std::uint8_t>(profile.GetInt("Palette", entry, default_value) & 0xFF);
  };
  state.colours.foreground = {byte("ForegroundRed", 255), byte("ForegroundGreen", 255),
                              byte("ForegroundBlue", 255)};
  state.colours.background = {byte("BackgroundRed", 0), byte("BackgroundGreen", 0),
                              byte("BackgroundBlue", 0)};
  state.save_format = 1;
  state.save_sub_format = 0;
}

CaptureSettings ReadCaptureSettings(const platform::Profile& profile) {
  CaptureSettings s;
  s.capture_type = profile.GetInt("Capture", "CaptureType", 0);
  s.activation = profile.GetInt("Capture", "Activation", 0);
  s.seconds = profile.GetInt("Capture", "Seconds", 2);
  if (s.seconds < 2) s.seconds = 2;
  s.include_cursor = profile.GetInt("Capture", "IncludeCursor", 0) != 0;
  s.multiple_captures = profile.GetInt("Capture", "MultipleCaptures", 0) != 0;
  s.ctrl = profile.GetInt("Capture", "Ctrl", 0) != 0;
  s.alt = profile.GetInt("Capture", "Alt", 0) != 0;
  s.shift = profile.GetInt("Capture", "Shift", 0) != 0;
  s.key = profile.GetInt("Capture", "Key", 10);
  return s;
}

}  // namespace imageeditor
