// What every image document shares with the application and the main frame:
// the settings, the undo mode and save format, the drawing colours, the
// pending new image, the titles of untitled images, and the table of
// services that other parts of the editor provide (selection operations,
// colour engines and their dialogs).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "imageeditor/dib.h"
#include "imageeditor/dib_routines.h"
#include "imageeditor/file_types.h"
#include "imageeditor/open_image.h"
#include "imageeditor/paint_state.h"
#include "imageeditor/save_image.h"
#include "platform/settings_store.h"

namespace imageeditor {

class CQRXDoc;

enum UndoMode : int { kUndoNone = 0, kUndoMemory = 1, kUndoDisk = 2 };

// The main frame's one slot for an image made without a file (duplicate,
// paste as new image, channel results): filled by a command right before it
// sends the new-file command, emptied by the new document that takes it.
class PendingNewImage {
 public:
  bool holds() const { return static_cast<bool>(image_); }
  void Put(HDIB image) { image_ = std::move(image); }
  HDIB Take() {
    HDIB taken = std::move(image_);
    image_ = HDIB();
    return taken;
  }

 private:
  HDIB image_;
};

// The titles of untitled images: "Image" and the next number, or a title a
// command asked for ("赤" for the red channel) with the same number for
// several documents when the counter is not to advance.
class CQRXMultiDocTemplate {
 public:
  explicit CQRXMultiDocTemplate(std::string document_name = "Image")
      : document_name_(std::move(document_name)) {}

  void SetNextTitle(std::string prefix, bool advance) {
    pending_title_ = std::move(prefix);
    advance_ = advance;
  }
  // The title of the next untitled document; counts it unless the last
  // SetNextTitle asked not to (the flag then returns to advancing).
  std::string SetDefaultTitle();

  int untitled_count() const { return untitled_count_; }
  void set_untitled_count(int count) { untitled_count_ = count; }

 private:
  std::string document_name_;
  std::string pending_title_;
  bool advance_ = true;
  int untitled_count_ = 0;
};

// The choices of the arithmetic dialog, kept under "Arithmetic".
struct ArithmeticChoice {
  int all_channels = 0, divisor = 1, bias = 0, function = 0, channel1 = 0, channel2 = 0,
      clipping = 1;
  CQRXDoc* first = nullptr;
  CQRXDoc* second = nullptr;
};

// The sources the channel combine dialog chose.
struct CombineChoice {
  int sync_mode = 1;
  CQRXDoc* red = nullptr;
  CQRXDoc* green = nullptr;
  CQRXDoc* blue = nullptr;
};

// Operations that other parts of the editor provide. An empty entry is a
// service not yet available: the commands that need it are disabled.
struct ImageServices {
  // Selection operations.
  std::function<Status(CQRXDoc&)> invert_selection;
  std::function<Status(CQRXDoc&, const std::string& path)> load_selection_file;
  std::function<Status(CQRXDoc&, const std::string& path)> save_selection_file;
  std::function<bool(int* amount)> feather_dialog;  // false: cancelled
  std::function<Status(CQRXDoc&, int amount)> feather_selection;
  std::function<Status(CQRXDoc&, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                       int tolerance, int mode)>
      remove_colour_from_selection;
  std::function<Status(CQRXDoc&, int percent)> apply_selection_opacity;
  std::function<Status(CQRXDoc&)> clear_selection;
  std::function<Status(CQRXDoc&)> copy_selection_to_clipboard;
  std::function<Status(CQRXDoc&)> paste_into_selection;
  std::function<bool()> clipboard_has_picture;
  // The clipboard's picture as it was copied (its depth, colour table and
  // resolution), for the paste as a new image.
  std::function<Status(HDIB* picture)> read_clipboard_picture;
  std::function<Status(const HDIB& in, HDIB* out)> mask_from_non_zero;
  // Colour engines.
  std::function<Status(const HDIB& in, HDIB* out, std::uint32_t width, std::uint32_t height)>
      resample;
  std::function<Status(const HDIB& in, HDIB* red, HDIB* green, HDIB* blue)> split_channels;
  std::function<Status(const HDIB& red, const HDIB& green, const HDIB& blue, HDIB* out)>
      combine_channels;
  std::function<bool(CQRXDoc& current, CombineChoice* choice)> combine_dialog;
  std::function<Status(const HDIB& first, const HDIB& second, HDIB* out, int code1, int code2,
                       int divisor, int bias, bool wrap, int function)>
      arithmetic;
  std::function<bool(CQRXDoc& current, ArithmeticChoice* choice)> arithmetic_dialog;
};

// The tool settings every tool and bar reads ("General", "ColorPalette").
struct QrxToolSettings {
  int selection_type = 0;     // "General", "SelectionType"
  int selection_feather = 0;  // "General", "SelectionFeather"
  bool view_grid = false;     // "General", "ViewGrid"
  int mask_view_type = 0;     // "General", "MaskViewType"
  int colour_mode = 0;        // "ColorPalette", "ColorMode": 0 RGB, else HSL
  int display_mode = 0;       // "ColorPalette", "DisplayMode": 0 decimal, else hex
};

struct QrxAppState {
  explicit QrxAppState(platform::Profile& profile) : settings(&profile) {}

  platform::Profile* settings;
  const FormatRegistry* registry = &FormatRegistry::BuiltIn();
  RawOptionsPrompt* raw_prompt = nullptr;
  ColourConversions* conversions = nullptr;  // none: the refusing defaults
  int undo_mode = kUndoMemory;               // "General", "UndoMode"
  int screen_depth = 24;
  int save_format = 1;
  int save_sub_format = 0;
  int open_format_index = 0;  // taken (and reset) by the next open
  DrawColours colours;
  QrxToolSettings tools;
  // Where disk-mode undo files go; empty: a per-user folder under the
  // system's temporary folder.
  std::filesystem::path undo_folder;
  PendingNewImage pending;
  // The brushes' paper texture: its number ("Brushes", "Texture"; 0 none)
  // and its picture, stored upside down.
  int paper_texture_number = 0;
  HDIB paper_texture;
  // The brushes' tip, last stroke end and clone source.
  PaintState paint;
  // The fill tool's pattern, 24 bits (none until one is defined).
  HDIB fill_pattern;
  CQRXMultiDocTemplate titles;
  ImageServices services;
};

}  // namespace imageeditor
