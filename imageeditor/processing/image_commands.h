// The image menu's commands 33000-33050 as one table: when each is enabled,
// the traits of its job, the dialog that asks its parameters (kept in the
// command's settings section) and the engine its worker runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imageeditor/processing/image_job.h"

namespace imageeditor {

enum : std::uint32_t { kFirstImageCommand = 33000, kLastImageCommand = 33050 };

// When a command is enabled.
enum class ImageCommandRule {
  kAlways,
  kNotMaskEditing,
  kSelectionNotMaskEditing,
  kColourOrGreyNotMaskEditing,  // true colour or grey, and not mask editing
  kColourOrGrey,
  kColourOrGreyUnlessMaskEditing,  // true colour, or grey and not mask editing
  kColourOrGreyWithSelection,
  kColourOrGreyWithSelectionNotMaskEditing,
};

struct ImageCommandRow {
  std::uint32_t id;
  const char* menu;  // the path under "ｲﾒｰｼﾞ(&I)", submenus split by '/'
  const char* key;   // the accelerator, or empty
  ImageCommandRule rule;
  const char* traits;  // letters W, N, F, B
};

// The menu's items in menu order (33009, 33031 and 33032 have none).
const std::vector<ImageCommandRow>& ImageCommandTable();
const ImageCommandRow* FindImageCommand(std::uint32_t id);

// Whether the view's item is enabled; false without a document.
bool UpdateImageCommandUI(const CQRXDoc* doc, std::uint32_t id);
ImageJobTraits ImageCommandTraits(std::uint32_t id);
void SetImageCommandTraits(ImageJobRecord& record);

// On the UI thread: 0 run, 100 cancelled or nothing to change, or a
// status. The confirmed values are written to the command's section and
// handed to the worker with the record.
Status AskImageCommandParameters(ImageJobRecord& record);
// On the worker: the command's engine from the record's source into its
// result (and the mask rows into the result mask). Returns the status.
Status ImageCommandThreadProc(ImageJobRecord& record, EngineProgress& progress);

// The job kind 1 of the image commands.
const ImageJobKind& ImageCommandKind();

// The fill colour the dialogs and the worker use: the background colour on
// a 24-bit image, else the nearest palette index in the first value.
void BackgroundFill(const DrawColours& colours, const HDIB& image, std::uint8_t fill[3]);

}  // namespace imageeditor
