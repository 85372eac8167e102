// Where a filter run reads from and how its result goes into the document:
// the set-up cases by the selection (none, floating, not floating over the
// whole image or over the selection rectangle) and the five ways of
// applying the result, each after its undo snapshot.
#pragma once

#include <cstdint>
#include <functional>

#include "imageeditor/dib.h"
#include "imageeditor/dib_routines.h"
#include "imageeditor/processing/plugins/plugin_buffers.h"

namespace imageeditor {

// The parts of an image document a run uses.
struct FilterDocumentParts {
  HDIB* image = nullptr;
  HDIB* floating = nullptr;            // the floating pixels while the selection floats
  DibRect selection;                   // empty: no selection
  const HDIB* selection_mask = nullptr;  // 8-bit, the selection's size
  const HDIB* mask_channel = nullptr;  // the document's mask channel, or none
};

struct FilterSetup {
  const HDIB* source = nullptr;
  int width = 0, height = 0;  // imageSize
  VRect filter_rect;
  bool is_floating = false, have_mask = false, auto_mask = false;
  int filter_case = 1;
  const HDIB* mask = nullptr;  // the mask requests are served from
  HDIB made_mask;              // a mask this run made (mask points to it)
};

// 0, or 101 for parts that do not fit together, 102 out of memory.
Status ChooseFilterSetup(const FilterDocumentParts& parts, std::uint32_t filter_case_word,
                         FilterSetup* setup);

enum class FilterUndo {
  kFloating,            // the floating selection's pixels
  kImage,               // a copy of the image
  kImageHandedOver,     // the old image itself goes to the undo store
};
// Puts the result into the document; `save_undo` runs right before the
// change. The result is taken over.
Status ApplyFilterResult(FilterDocumentParts& parts, HDIB result,
                         const std::function<void(FilterUndo)>& save_undo);

}  // namespace imageeditor
