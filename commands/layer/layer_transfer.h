// Moving, copying and swapping the primitives of whole layers, as the layer
// list window offers them: the selected layers onto a target layer, either
// merged with the target's own primitives (overwrite) or with the target's
// and its neighbours' primitives pushed one layer on towards the nearest
// free layer (insert). The primitives change in one undo step; the layer
// records change in the caller's working layer table.
#pragma once

#include <array>

#include "document/attribute_tables.h"

namespace document {
class COrvaneDoc;
}

namespace commands::layer {

enum class LayerTransferOp { kMove, kCopy, kSwap };

using LayerSelection = std::array<bool, 256>;

struct LayerTransferPlan {
  LayerTransferOp op = LayerTransferOp::kMove;
  bool insert = false;
  bool shift_back = true;  // displaced layers go to higher numbers
  bool attribute_copy = false;
  int target = 0;
  LayerSelection selected{};
};

// The primitive types that travel between layers; all others stay put.
bool IsLayerTransferType(int type);

// The one selected layer, or 0 when none or several are selected.
int SoleSelectedLayer(const LayerSelection& selected);

// The first free layer from the target on in the shift direction, wrapping
// past 255 or 1; free means the in-use bit is clear in the working table
// or, when `selected_count_free`, the layer is selected. 0 when none.
int FindFreeLayer(const document::AttributeEntry* table, const LayerSelection& selected,
                  bool selected_count_free, int target, bool shift_back);

// Where a layer's primitives go when the layers from the target to the free
// layer shift by one; 0 when the layer is outside the shift range.
int ShiftedLayer(int layer, int target, int free_layer, bool shift_back);

// Shifts the layer records the same way (each record copied whole).
void ShiftLayerRecords(document::AttributeEntry* table, int target, int free_layer,
                       bool shift_back);

// An unused layer record: no flags, colour 0, line type and width 1, no
// name. Layers 1-255 only.
void ResetLayerRecord(document::AttributeEntry* table, int layer);

// The choices the confirmation offers for a selection and what is chosen
// after the enabling rules: swap and attribute copy need exactly one source;
// swap always overwrites; copy can insert only while some layer is free.
struct LayerMoveChoices {
  LayerTransferOp op = LayerTransferOp::kMove;
  bool insert = false;
  bool swap_enabled = true;
  bool attribute_enabled = true;
  bool overwrite_enabled = true;
  bool insert_enabled = true;
  bool direction_enabled = false;
};
LayerMoveChoices ApplyLayerMoveRules(const document::AttributeEntry* table,
                                     const LayerSelection& selected, LayerTransferOp op,
                                     bool insert);

// Carries out the plan on the drawing's live primitives (those present when
// it starts) in one undo step and on the working layer table; marks the
// drawing modified. Returns the number of primitives that moved or were
// copied. Copies get fresh link numbers; primitives on layers outside
// 1-255 are left alone.
int TransferLayers(document::COrvaneDoc& doc, document::AttributeEntry* table,
                   const LayerTransferPlan& plan);

}  // namespace commands::layer
