// How a block is placed: the values every placement of a block shares (the
// scale times the drawing's entry-scale ratio, the rotation with the Ctrl
// turns and the drafter angle), the box that follows the cursor, and the
// two ways a block lands in the drawing: as a reference with its generated
// package, or as copies of its own primitives.
#pragma once

#include <cstdint>
#include <vector>

#include "command/input_request.h"
#include "commands/edit/copy_paste_files.h"
#include "document/block_table.h"
#include "geometry/record_buffer.h"

namespace command {
class CommandView;
}
namespace document {
class COrvaneDoc;
}

namespace commands::layer {

// The section of the insert command: the attribute overrides and whether
// the block's primitives are placed instead of a reference.
struct BlockInsertSettings : edit::AttributeOverrides {
  int InsertLine = 0;

  // All 24 keys of "BlockInsert"; a missing key keeps the value held.
  void Load();
  void Save();
};
inline constexpr char kBlockInsertSection[] = "BlockInsert";

// What the placement dialog chooses, besides the overrides.
struct BlockChoice {
  double rotation = 0, scale = 1;
  int rotate_on = 0, scale_on = 0;
};

struct BlockPlacement {
  double scale = 1;   // x, y and (for 3D) z
  double rotate = 0;  // degrees about z
};

// scale = the chosen scale when switched on, else 1, times the drawing's
// entry-scale ratio; rotation = the chosen angle when switched on, plus the
// Ctrl turns, plus the view's drafter angle while its drafter is on.
BlockPlacement PlacementValues(const BlockChoice& choice, double ctrl_turn,
                               const document::COrvaneDoc* doc,
                               const command::CommandView* view);

// A placement in space: scales in x, y, z and turns in degrees about x, y
// and z (applied in that order, then the move).
struct SpacePlacement {
  double xscale = 1, yscale = 1, zscale = 1;
  double xrotate = 0, yrotate = 0, zrotate = 0;
};

// The outline of extents as OBJ_3DLINE records and an end marker: the
// rectangle at the lowest z (4 lines) when the box is flat, otherwise the
// 12 edges of the box; placed at `at` by the placement. Empty for a box
// that is not finite.
geometry::RecordBuffer BuildPlacedBox(const document::COrvaneDoc& doc, const double box[6],
                                      command::Point3d at, const SpacePlacement& place);
// The same for a block: turned about z, scaled in z only when 3D.
geometry::RecordBuffer BuildDragBox(const document::COrvaneDoc& doc, const double box[6],
                                    command::Point3d at, const BlockPlacement& place, bool is_3d);

// A reference to the named block at `at`, its package built, both marked
// created in a new undo step and drawn (the reference itself with
// "General"/"BlockRect" 1, else the package). The reference's index, or -1
// when the drawing has no such block or cannot take it (nothing changes).
int PlaceBlockReference(document::COrvaneDoc& doc, std::string_view name, command::Point3d at,
                        const BlockPlacement& place, bool is_3d);

// Copies of `count` definition records placed at `at` as primitives of
// their own: block references freed, block packages made plain, curves
// regenerated, dimension and leader links renewed, texts without text
// style; one undo step, each primitive marked created. `used_groups` (8,192
// bytes) receives the groups of the drawing before the copies came, when
// given. The index of the first copy, or -1 when the drawing cannot take
// them.
int PlaceBlockPrimitives(document::COrvaneDoc& doc, const geometry::PrimitiveRecord* records,
                         int count, command::Point3d at, const BlockPlacement& place, bool is_3d,
                         std::vector<std::uint8_t>* used_groups);

// Every live primitive from `first` on, on a shown layer, drawn (locked
// layers in their own style) or erased.
void DrawPlaced(document::COrvaneDoc& doc, int first, bool on);

}  // namespace commands::layer
