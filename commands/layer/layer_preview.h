// The model behind the layer list window: a working copy of the drawing's
// layer table (flags, names, current layer) that the window edits and writes
// back when it closes, the layers it lists, the grid of cells they fill row
// by row with its scroll position, the selection of layers with its anchor,
// and the validity of each layer's cached picture. No window is needed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/layer/layer_transfer.h"
#include "document/attribute_tables.h"

namespace document {
class COrvaneDoc;
}

namespace commands::layer {

// Bits of a layer's state word.
enum LayerPreviewState : std::uint32_t {
  kPictureCached = 0x01,
  kPictureFramed = 0x02,
  kPictureFitted = 0x04,
  kLayerListed = 0x08,
  kLayerSelected = 0x10,
};

// Settings of the window (section "LAYERPREVIEW").
struct LayerPreviewSettings {
  int size_class = 1;  // 0 small, 1 medium, 2 big
  int columns = 4, rows = 3;
  bool fit_extents = false, draw_frame = false, list_all = false;
  bool info_size_from_window = true;
  bool name_edit = false;
  int cell_width[3] = {100, 133, 200};
  int cell_height[3] = {75, 98, 150};
  int info_width = 500, info_height = 330;

  static LayerPreviewSettings Load();
  void Save() const;  // the values the window changes
  int CellWidth() const { return cell_width[size_class >= 0 && size_class <= 2 ? size_class : 0]; }
  int CellHeight() const { return cell_height[size_class >= 0 && size_class <= 2 ? size_class : 0]; }
};

// The window's frame parts the grid arithmetic needs, in pixels.
struct LayerGridMetrics {
  int gap = 5;
  int scroll_bar = 16, tool_bar = 26, caption = 22;
  int edge_x = 2, edge_y = 2, frame_x = 4, frame_y = 4;
  int screen_width = 1920, screen_height = 1080;
};

// The grid that fits a window of the given size, at least one cell each
// way and no more than the screen holds.
void FitLayerGrid(const LayerGridMetrics& m, int cell_width, int cell_height, int window_width,
                  int window_height, int* columns, int* rows);
// The window size that shows exactly columns × rows cells.
void LayerGridWindowSize(const LayerGridMetrics& m, int cell_width, int cell_height, int columns,
                         int rows, int* width, int* height);

class CLayerPreviewModel {
 public:
  explicit CLayerPreviewModel(document::COrvaneDoc& doc, int columns = 4, int rows = 3);

  document::AttributeEntry* table() { return table_.data(); }
  const document::AttributeEntry* table() const { return table_.data(); }
  std::uint32_t state(int layer) const { return state_[layer]; }
  int current_layer() const { return current_; }
  void SetCurrentLayer(int layer);

  // Fresh in-use bits from the drawing's live primitives, then the listing:
  // the layers in use, or all 255 with `list_all`.
  void RefreshListing(bool list_all);
  std::vector<int> ListedLayers() const;
  int NextListedLayer(int layer) const;      // 0 when none
  int PreviousListedLayer(int layer) const;  // 0 when none

  // The grid and its scroll position (a row).
  void SetGrid(int columns, int rows);
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int ScrollMax() const;  // 0 also means the scroll bar is disabled
  int scroll() const { return scroll_; }
  void ScrollTo(int row);
  // The layer cell `cell` shows at the scroll position, or 0.
  int LayerInCell(int cell) const;
  // The scroll row that keeps `layer` in view (the row holding it).
  int RowOfLayer(int layer) const;

  // The selection click; true when the move dialog is to open with `layer`
  // as its target (nothing changes then).
  bool SelectionClick(int layer, bool shift, bool ctrl);
  void ClearSelection();
  int anchor() const { return anchor_; }
  LayerSelection Selection() const;
  bool AnySelected() const;

  // The header buttons of a cell.
  void ToggleHidden(int layer);
  void ToggleLock(int layer);  // drops the layer's picture
  // The tool bar's flag buttons on the target layers: the selected ones in
  // selection mode, else all. Lock changes drop the changed layers'
  // pictures.
  enum class FlagAction { kShowAll, kHideAll, kInvertDisplay, kLockAll, kUnlockAll, kInvertLock };
  void ApplyFlagAction(FlagAction action, bool selection_mode);

  // Name editing: stored cut at a whole CP932 character (31 bytes).
  void SetName(int layer, const std::string& utf8);

  // The cached picture of a layer is valid while it was drawn with the
  // same frame and extents flags at the same size.
  bool PictureValid(int layer, bool frame, bool extents, int width, int height) const;
  void StorePicture(int layer, bool frame, bool extents, int width, int height);
  void DropPicture(int layer);
  void DropAllPictures();

  // After a confirmed move, copy or swap: pictures and selection dropped,
  // listing and scroll range refreshed.
  void AfterTransfer(bool list_all);

  // Closing (OK, Cancel or the close box alike): every layer whose flags or
  // name (first 30 bytes) differ goes back to the drawing, which is then
  // marked modified and repainted; the current layer goes back too. The
  // number of layers written.
  int WriteBack();

 private:
  bool Listed(int layer) const { return (state_[layer] & kLayerListed) != 0; }
  bool GridPosition(int layer, int* column, int* row) const;
  void Select(int layer, bool on);

  document::COrvaneDoc& doc_;
  std::array<document::AttributeEntry, 256> table_{};
  std::array<std::uint32_t, 256> state_{};
  std::array<std::pair<int, int>, 256> picture_size_{};
  int current_ = 1;
  int columns_ = 4, rows_ = 3, scroll_ = 0;
  int anchor_ = 0;
};

}  // namespace commands::layer
