// A custom hatch pattern as its dialogs show it: the pattern drawing read
// hidden through the program's drawing set, its records (block references
// left out, block packages made plain), extents, origin, scale, its own
// colour, line-type and width tables, and its size and comment as texts.
// The same read gives the command its pattern (custom_hatch_fill.h).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "commands/draw/custom_hatch_fill.h"
#include "geometry/primitive_record.h"
#include "view/render/primitive_painter.h"
#include "view/view_transform.h"

class COrvaneApp;

namespace view {
class Canvas;
}

namespace commands::draw {

inline constexpr int kPatternReadMessage = 46511;

struct PatternPreview {
  // The drawing's used records and 5 more, every slot past them an end
  // marker; empty when nothing is loaded.
  std::vector<geometry::PrimitiveRecord> records;
  int live_count = 0;
  double origin_x = 0.0, origin_y = 0.0;
  view::Box3 extent{};  // minimum x, y, z, maximum x, y, z
  double scale = 1.0;
  view::DrawingTables tables;
  std::string width_text, height_text, comment;  // "%f", "%f", UTF-8

  bool loaded() const { return !records.empty(); }
  int slot_count() const { return static_cast<int>(records.size()); }
  // Forgets the records and the texts.
  void Free();
};

// Reads a pattern drawing file of any kind the program opens. A drawing the
// user has open, a file that does not read or one without pattern
// primitives is refused with message 46511; `preview` and `pattern` (either
// may be null) are then left empty.
bool LoadPatternDrawing(const std::filesystem::path& path, PatternPreview* preview,
                        HatchPattern* pattern);

// The pattern alone, for the fill.
bool LoadHatchPatternFile(const std::filesystem::path& path, HatchPattern* pattern);

// Paints the preview on a client area of width x height pixels: the
// background colour, the pattern fitted to its extents 2 pixels inside the
// edge with its own tables, and the sunken double frame.
void PaintPatternPreview(COrvaneApp& app, view::Canvas& canvas, int width, int height,
                         const PatternPreview& preview);

}  // namespace commands::draw
