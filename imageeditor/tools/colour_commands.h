// The "ｶﾗｰ(&C)" menu's commands 32828-32856 as the job kind 2: when each is
// enabled, the traits of its job, its asking step (dialog and settings) and
// the engine its worker runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imageeditor/processing/image_job.h"

namespace platform {
class Profile;
}

namespace imageeditor {

enum : std::uint32_t { kFirstColourCommand = 32828, kLastColourCommand = 32856 };

struct ColourCommandRow {
  std::uint32_t id;
  const char* menu;  // the path under "ｶﾗｰ(&C)", submenus split by '/'
  const char* key;   // what stands after the tab (a shortcut or a note)
  bool separator_after = false;
};
// The menu's items in menu order.
const std::vector<ColourCommandRow>& ColourCommandTable();

// The dialogs of the adjustment, reduction and palette-file commands. Each
// asks its command's parameters, writes them to the settings on OK and
// answers false on Cancel. A command whose dialog is not installed stays
// disabled.
struct ColourCommandDialogs {
  std::function<bool(ImageJobRecord& record)> adjustment;  // 32828-32844 with a dialog
  std::function<bool(ImageJobRecord& record)> reduction;   // 32848-32853
  std::function<bool(ImageJobRecord& record)> palette_load;  // "PalLoadFileName" ...
  // The path to save the palette to ("PalSaveType" written); false: cancelled.
  std::function<bool(ImageJobRecord& record, std::string* path)> palette_save;
  // The palette editor's colour dialog for a double-clicked cell.
  std::function<std::optional<RgbColour>(RgbColour initial)> choose_colour;
};
void SetColourCommandDialogs(ColourCommandDialogs dialogs);

// The adjustment dialogs' asking (32828, 32831, 32832, 32839, 32841-32844):
// the dialog with the stored "Adjust" values and, after OK, the values
// stored; false when cancelled. Their templates, whose windows draw the
// preview box.
bool AskColourAdjustment(ImageJobRecord& record);
// The reduction dialogs' asking (32848-32853), "Dither2", "Dither16",
// "Dither256", "DitherK" and "DitherX" sections alike.
bool AskColourReduction(ImageJobRecord& record);
std::vector<int> AdjustmentDialogTemplates();

// Whether the view's item is enabled; false without a document.
bool UpdateColorCommandUI(const CQRXDoc* doc, std::uint32_t id);
ImageJobTraits ColourCommandTraits(std::uint32_t id);
void SetColorCommandTraits(ImageJobRecord& record);
// On the UI thread: 0 run, 100 cancelled or nothing to change, 10000 done
// while asking, or a status.
Status AskColorCommandParameters(ImageJobRecord& record);
// On the worker: the command's engine from the record's source into its
// result (the job machinery finishes the record afterwards).
Status ColorCommandThreadProc(ImageJobRecord& record, EngineProgress& progress);

// The job kind 2 of the colour commands.
const ImageJobKind& ColourCommandKind();

// What the palette file dialogs chose, stored in section "General": the
// folder of the path ("PaletteDirectory", when the path has one), and for
// the load "PalLoadMethod", "PalLoadType" and "PalLoadFileName", for the
// save "PalSaveType".
struct PaletteFileChoice {
  std::string path;
  int filter_index = 1;
  int method = 0;  // load: 0 nearest colour, 1 error diffusion, 2 keep indices
};
void StorePaletteLoadChoice(platform::Profile& settings, const PaletteFileChoice& choice);
void StorePaletteSaveChoice(platform::Profile& settings, const PaletteFileChoice& choice);
// The folder the palette dialogs open in ("PaletteDirectory").
std::string PaletteDirectory(const platform::Profile& settings);

// The text "使用色数のｶｳﾝﾄ(&U)" shows: the count of colours used.
std::string ColourCountText(std::uint32_t count);

}  // namespace imageeditor
