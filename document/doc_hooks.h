// Hooks through which the parts of the document that know block
// definitions, references and curves serve validation and copying.
#pragma once

#include <cstdint>
#include <functional>

namespace geometry {
struct PrimitiveRecord;
}

namespace document {

class COrvaneDoc;

// Checks of ValidateRecords; 0 means all of them.
enum : int {
  kValidateLines = 0x01,
  kValidateArcs = 0x02,
  kValidateTexts = 0x04,
  kValidateArcContinuation = 0x08,
  kValidatePolylines = 0x10,
  kValidateBlocks = 0x20,
  kValidateAttributes = 0x40,
  kValidateRectItems = 0x80,
  kValidatePackages = 0x100,
  kValidateImages = 0x400,
};

// Bytes of a bitmap of all 65,536 link or reference numbers.
inline constexpr int kNumberBitmapSize = 8192;

struct ValidationHooks {
  // The record count of the block definition that a block reference names,
  // or -1 when the drawing has no such definition.
  std::function<int(const COrvaneDoc&, const geometry::PrimitiveRecord& block)> block_record_count;
  // Sets an image reference's size from its picture.
  std::function<void(COrvaneDoc&, int index)> update_image_size;
};

// Gives copied pairs of curves and polylines, block references, dimensions
// and leaders and their packages new common reference numbers, from a start
// index on.
class RecordRenumbering {
 public:
  virtual ~RecordRenumbering() = default;
  virtual void RenumberCurves(COrvaneDoc& doc, int start) = 0;
  virtual void RenumberBlockReferences(COrvaneDoc& doc, int start) = 0;
  virtual void RenumberDimensions(COrvaneDoc& doc, int start) = 0;
  virtual void RenumberLeaders(COrvaneDoc& doc, int start) = 0;
};

}  // namespace document
