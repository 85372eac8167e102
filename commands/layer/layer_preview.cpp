/*
 * Holds the layer list's working state apart from the drawing: edits go to table_, and WriteBack
 * carries the differences over at the end. The state_ word of a layer combines its listed and
 * selected bits with three bits describing its cached picture, so each operation must change its
 * own bits only. RefreshListing decides which layers are listed; grid positions, scrolling and
 * block selection are all computed from that list and the column count, so whatever changes either
 * of them clamps the scroll position again.
 */
#include "commands/layer/layer_preview.h"

#include <algorithm>
#include <cstring>

#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"

namespace commands::layer {
namespace {

using document::AttributeEntry;
namespace le = document::layer_entry;

constexpr char kSection[] = "LAYERPREVIEW";
constexpr int kNameOffset = 32;
constexpr int kComparedNameBytes = 30;

}  // namespace

LayerPreviewSettings LayerPreviewSettings::Load() {
  const platform::Profile& p = platform::AppProfile();
  LayerPreviewSettings s;
  // The class is kept as read, even out of range; CellWidth and CellHeight fall back to the small
  // size for such a value.
  s.size_class = p.GetInt(kSection, "ChildWindowSize", 1);
  // Counts and cell sizes are held to at least 1 because the grid code divides by the column count
  // and sizes cells from these values.
  s.columns = std::max(1, p.GetInt(kSection, "ChildWindowX", 4));
  s.rows = std::max(1, p.GetInt(kSection, "ChildWindowY", 3));
  s.fit_extents = p.GetInt(kSection, "ExtentsFlag", 0) != 0;
  s.draw_frame = p.GetInt(kSection, "WakuFlag", 0) != 0;
  s.list_all = p.GetInt(kSection, "AllDispFlag", 0) != 0;
  s.info_size_from_window = p.GetInt(kSection, "DlgSizeFlag", 1) != 0;
  s.name_edit = p.GetInt(kSection, "NameEditMode", 0) != 0;
  const char* width_keys[3] = {"SWidth", "MWidth", "BWidth"};
  const char* height_keys[3] = {"SHeight", "MHeight", "BHeight"};
  for (int k = 0; k < 3; ++k) {
    s.cell_width[k] = std::max(1, p.GetInt(kSection, width_keys[k], s.cell_width[k]));
    s.cell_height[k] = std::max(1, p.GetInt(kSection, height_keys[k], s.cell_height[k]));
  }
  s.info_width = p.GetInt(kSection, "InfoDlgX", 500);
  s.info_height = p.GetInt(kSection, "InfoDlgY", 330);
  return s;
}

// Cell sizes and the info dialog's size are read by Load but not written here.
void LayerPreviewSettings::Save() const {
  platform::Profile& p = platform::AppProfile();
  p.WriteInt(kSection, "ChildWindowSize", size_class);
  p.WriteInt(kSection, "ChildWindowX", columns);
  p.WriteInt(kSection, "ChildWindowY", rows);
  p.WriteInt(kSection, "ExtentsFlag", fit_extents ? 1 : 0);
  p.WriteInt(kSection, "WakuFlag", draw_frame ? 1 : 0);
  p.WriteInt(kSection, "AllDispFlag", list_all ? 1 : 0);
  p.WriteInt(kSection, "DlgSizeFlag", info_size_from_window ? 1 : 0);
  p.WriteInt(kSection, "NameEditMode", name_edit ? 1 : 0);
}

void FitLayerGrid(const LayerGridMetrics& m, int w, int h, int window_width, int window_height,
                  int* columns, int* rows) {
  // Each cell takes its width plus one gap, with one more gap at the edge. With the default
  // metrics and 133-pixel cells, (1920 - 8 - 5 - 16) / 138 gives at most 13 columns.
  const int max_columns =
      std::max(1, (m.screen_width - 2 * m.frame_x - m.gap - m.scroll_bar) / (w + m.gap));
  const int max_rows =
      std::max(1, (m.screen_height - 2 * m.frame_y - m.gap - m.caption) / (h + m.gap));
  // Undoes LayerGridWindowSize: four 133-pixel columns need a width of 577, and (577 - 16 - 4 - 1)
  // / 138 gives 4 again. The leading gap is left in the sum and is lost in the division.
  const int c = (window_width - m.scroll_bar - 2 * m.edge_x - 1) / (w + m.gap);
  const int r = (window_height - m.tool_bar - 2 * m.edge_y - m.caption) / (h + m.gap);
  *columns = std::min(std::max(1, c), max_columns);
  *rows = std::min(std::max(1, r), max_rows);
}

void LayerGridWindowSize(const LayerGridMetrics& m, int w, int h, int columns, int rows,
                         int* width, int* height) {
  *width = m.gap + columns * (w + m.gap) + m.scroll_bar + 2 * m.edge_x;
  *height = m.gap + rows * (h + m.gap) + m.tool_bar + m.caption + 2 * m.edge_y;
}

CLayerPreviewModel::CLayerPreviewModel(document::COrvaneDoc& doc, int columns, int rows)
    : doc_(doc) {
  // Entry 0 is not a layer and stays zero, so table indexes equal layer numbers. Without a table
  // in the drawing the copy stays all zero. Nothing is listed until RefreshListing runs.
  if (const AttributeEntry* source = doc.layer_table())
    std::copy(source + 1, source + 256, table_.begin() + 1);
  current_ = doc.current_attributes().layer;
  SetGrid(columns, rows);
}

void CLayerPreviewModel::SetCurrentLayer(int layer) {
  if (layer >= 1 && layer <= 255) current_ = layer;
}

void CLayerPreviewModel::RefreshListing(bool list_all) {
  // The drawing's own table is borrowed for the count and put back at once.
  AttributeEntry* live = doc_.layer_table();
  // If the table cannot be pushed, the listing below is built from the in-use bits already in the
  // copy.
  if (live && doc_.PushLayerTable()) {
    std::copy(table_.begin() + 1, table_.end(), live + 1);
    doc_.MarkUsedLayers(1);
    // The counted records must be copied back before the pop, which restores the drawing's own
    // table. Sending the working copy through the count keeps edits that are not yet written back.
    std::copy(live + 1, live + 256, table_.begin() + 1);
    doc_.PopLayerTable();
  }
  for (int layer = 1; layer <= 255; ++layer) {
    const bool listed = list_all || (table_[layer].bytes[le::kFlags] & le::kInUse) != 0;
    // Only the listed bit changes, so a layer that leaves the list keeps its selection and picture
    // bits.
    state_[layer] = listed ? state_[layer] | kLayerListed : state_[layer] & ~kLayerListed;
  }
  // A shorter list may have fewer rows, so the old scroll position is clamped to the new range.
  ScrollTo(scroll_);
}

std::vector<int> CLayerPreviewModel::ListedLayers() const {
  std::vector<int> layers;
  for (int layer = 1; layer <= 255; ++layer)
    if (Listed(layer)) layers.push_back(layer);
  return layers;
}

int CLayerPreviewModel::NextListedLayer(int layer) const {
  // A start below 1 begins at layer 1, so passing 0 finds the first listed layer.
  for (int l = std::max(layer + 1, 1); l <= 255; ++l)
    if (Listed(l)) return l;
  return 0;
}

int CLayerPreviewModel::PreviousListedLayer(int layer) const {
  for (int l = std::min(layer - 1, 255); l >= 1; --l)
    if (Listed(l)) return l;
  return 0;
}

void CLayerPreviewModel::SetGrid(int columns, int rows) {
  columns_ = std::max(1, columns);
  rows_ = std::max(1, rows);
  ScrollTo(scroll_);
}

int CLayerPreviewModel::ScrollMax() const {
  const int listed = static_cast<int>(ListedLayers().size());
  // Rounds up so that a partly filled last row counts: 45 layers in 4 columns make 12 lines, and
  // with 3 visible rows the maximum is 9.
  const int lines = (listed + columns_ - 1) / columns_;
  return std::max(0, lines - rows_);
}

void CLayerPreviewModel::ScrollTo(int row) { scroll_ = std::clamp(row, 0, ScrollMax()); }

int CLayerPreviewModel::LayerInCell(int cell) const {
  if (cell < 0 || cell >= columns_ * rows_) return 0;
  const std::vector<int> listed = ListedLayers();
  // Cells count from the first visible row: at scroll row 2 with 4 columns, cell 5 is ordinal 13,
  // the fourteenth listed layer. Cells past the end of the list give 0.
  const std::size_t ordinal = static_cast<std::size_t>(scroll_) * columns_ + cell;
  return ordinal < listed.size() ? listed[ordinal] : 0;
}

int CLayerPreviewModel::RowOfLayer(int layer) const {
  int column = 0, row = 0;
  return GridPosition(layer, &column, &row) ? row : 0;
}

bool CLayerPreviewModel::GridPosition(int layer, int* column, int* row) const {
  const std::vector<int> listed = ListedLayers();
  const auto it = std::find(listed.begin(), listed.end(), layer);
  // The outputs are left untouched for an unlisted layer; RowOfLayer turns that case into row 0.
  if (it == listed.end()) return false;
  const int ordinal = static_cast<int>(it - listed.begin());
  *column = ordinal % columns_;
  *row = ordinal / columns_;
  return true;
}

void CLayerPreviewModel::Select(int layer, bool on) {
  if (on) state_[layer] |= kLayerSelected;
  else state_[layer] &= ~kLayerSelected;
}

bool CLayerPreviewModel::AnySelected() const {
  for (int layer = 1; layer <= 255; ++layer)
    if (state_[layer] & kLayerSelected) return true;
  return false;
}

LayerSelection CLayerPreviewModel::Selection() const {
  LayerSelection s{};
  for (int layer = 1; layer <= 255; ++layer) s[layer] = (state_[layer] & kLayerSelected) != 0;
  return s;
}

bool CLayerPreviewModel::SelectionClick(int layer, bool shift, bool ctrl) {
  if (layer < 1 || layer > 255) return false;
  const bool selected = (state_[layer] & kLayerSelected) != 0;
  // The first click selects and sets the anchor whatever the keys, so a move can start only when a
  // selection exists.
  if (!AnySelected()) {
    Select(layer, true);
    anchor_ = layer;
    return false;
  }
  // Ctrl takes precedence when Shift is held too. Clicking a selected layer takes it out and
  // clears the anchor, even if others remain selected.
  if (ctrl || !shift) {
    if (selected) {
      Select(layer, false);
      anchor_ = 0;
      return false;
    }
    if (!ctrl) return true;  // the move dialog, with this layer as target
    Select(layer, true);
    anchor_ = layer;
    return false;
  }
  // Deselecting a layer leaves the rest without an anchor, so this Shift click only adds one layer
  // and makes it the anchor.
  if (anchor_ == 0) {
    Select(layer, true);
    anchor_ = layer;
    return false;
  }
  // A rectangular block of the grid between the anchor and the layer,
  // counted from the first listed layer whatever the scroll position.
  int ac = 0, ar = 0, lc = 0, lr = 0;
  if (!GridPosition(anchor_, &ac, &ar) || !GridPosition(layer, &lc, &lr)) return false;
  // ClearSelection also zeroes the anchor; keeping it lets the next Shift click span a new block
  // from the same corner.
  const int anchor = anchor_;
  ClearSelection();
  anchor_ = anchor;
  const std::vector<int> listed = ListedLayers();
  // The block is a rectangle, not a run of layers: in 4 columns, positions 1 and 10 are corners at
  // (1,0) and (2,2) and select positions 1, 2, 5, 6, 9 and 10.
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const int c = static_cast<int>(i) % columns_, r = static_cast<int>(i) / columns_;
    if (c >= std::min(ac, lc) && c <= std::max(ac, lc) && r >= std::min(ar, lr) &&
        r <= std::max(ar, lr))
      Select(listed[i], true);
  }
  return false;
}

void CLayerPreviewModel::ClearSelection() {
  for (int layer = 1; layer <= 255; ++layer) Select(layer, false);
  anchor_ = 0;
}

void CLayerPreviewModel::ToggleHidden(int layer) {
  if (layer >= 1 && layer <= 255) table_[layer].bytes[le::kFlags] ^= le::kHidden;
}

void CLayerPreviewModel::ToggleLock(int layer) {
  if (layer < 1 || layer > 255) return;
  table_[layer].bytes[le::kFlags] ^= le::kLocked;
  DropPicture(layer);
}

void CLayerPreviewModel::ApplyFlagAction(FlagAction action, bool selection_mode) {
  // Selection mode with nothing selected acts on all layers.
  const bool only_selected = selection_mode && AnySelected();
  for (int layer = 1; layer <= 255; ++layer) {
    if (only_selected && !(state_[layer] & kLayerSelected)) continue;
    std::uint8_t& flags = table_[layer].bytes[le::kFlags];
    const std::uint8_t before = flags;
    switch (action) {
      case FlagAction::kShowAll: flags &= ~le::kHidden; break;
      case FlagAction::kHideAll: flags |= le::kHidden; break;
      case FlagAction::kInvertDisplay: flags ^= le::kHidden; break;
      case FlagAction::kLockAll: flags |= le::kLocked; break;
      case FlagAction::kUnlockAll: flags &= ~le::kLocked; break;
      case FlagAction::kInvertLock: flags ^= le::kLocked; break;
    }
    // Visibility never changes a picture; a lock does (locked layers are
    // drawn in their own colour mode).
    if ((before ^ flags) & le::kLocked) DropPicture(layer);
  }
}

void CLayerPreviewModel::SetName(int layer, const std::string& utf8) {
  if (layer >= 1 && layer <= 255) table_[layer].set_name(platform::Utf8ToCp932(utf8));
}

bool CLayerPreviewModel::PictureValid(int layer, bool frame, bool extents, int width,
                                      int height) const {
  if (layer < 1 || layer > 255) return false;
  const std::uint32_t s = state_[layer];
  // A picture made with other flags or at another size counts as missing even though its cached
  // bit is set.
  return (s & kPictureCached) && ((s & kPictureFramed) != 0) == frame &&
         ((s & kPictureFitted) != 0) == extents && picture_size_[layer] == std::pair(width, height);
}

void CLayerPreviewModel::StorePicture(int layer, bool frame, bool extents, int width, int height) {
  if (layer < 1 || layer > 255) return;
  // The mask clears the three picture bits, so flags of an earlier picture do not linger, and
  // keeps the listed and selected bits.
  state_[layer] = (state_[layer] & ~7u) | kPictureCached | (frame ? kPictureFramed : 0) |
                  (extents ? kPictureFitted : 0);
  picture_size_[layer] = {width, height};
}

void CLayerPreviewModel::DropPicture(int layer) {
  if (layer < 1 || layer > 255) return;
  state_[layer] &= ~7u;
  picture_size_[layer] = {0, 0};
}

void CLayerPreviewModel::DropAllPictures() {
  for (int layer = 1; layer <= 255; ++layer) DropPicture(layer);
}

void CLayerPreviewModel::AfterTransfer(bool list_all) {
  DropAllPictures();
  ClearSelection();
  // The transfer may have changed which layers hold primitives, so the in-use bits are counted
  // again.
  RefreshListing(list_all);
}

int CLayerPreviewModel::WriteBack() {
  AttributeEntry* live = doc_.layer_table();
  int written = 0;
  if (live) {
    for (int layer = 1; layer <= 255; ++layer) {
      const AttributeEntry& mine = table_[layer];
      AttributeEntry& theirs = live[layer];
      // The flags byte includes the in-use bit, so a layer whose count result changed is written
      // too. A difference in any other field alone is not noticed, but a record that differs here
      // is copied whole.
      if (mine.bytes[le::kFlags] == theirs.bytes[le::kFlags] &&
          std::memcmp(mine.bytes + kNameOffset, theirs.bytes + kNameOffset, kComparedNameBytes) == 0)
        continue;
      theirs = mine;
      ++written;
    }
  }
  if (written > 0) {
    doc_.SetModifiedFlag();
    doc_.UpdateAllViewsForLayers();
  }
  // The current layer goes back even when no record differed; this alone neither marks the drawing
  // modified nor adds to the result.
  doc_.current_attributes().layer = static_cast<std::uint16_t>(current_);
  return written;
}

}  // namespace commands::layer
