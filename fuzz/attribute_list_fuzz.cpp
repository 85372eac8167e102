// The attribute-list text file read into the 255 attribute sets: every
// value read lies in its range, and what the writer makes of the sets reads
// back to the same sets.
#include <cstdlib>

#include "commands/layer/attribute_set_file.h"
#include "fuzz/fuzz_input.h"

namespace {

bool InRange(const AttributeSet& set) {
  using namespace commands::layer;
  return set.layer >= 1 && set.layer <= kMaxLayer && set.color >= 1 && set.color <= kMaxColor &&
         set.line_type >= 1 && set.line_type <= kMaxLineType && set.width >= 1 && set.width <= kMaxWidth &&
         set.group >= 0 && set.group <= kMaxGroup && set.material >= 0 && set.material <= kMaxMaterial;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace commands::layer;
  AttributeSetTable table;
  for (int row = 0; row < kAttributeSetCount; ++row) table[row] = StartupAttributeSet(row);
  const int rows = ParseAttributeSetFile(fuzz::BytesView(data, size), &table);
  if (rows < 0 || rows > kAttributeSetCount) std::abort();
  for (const AttributeSet& set : table) {
    if (!InRange(set) || set.name.size() > 31 * 3) std::abort();
  }
  AttributeSetTable again = table;
  ParseAttributeSetFile(FormatAttributeSetFile(table), &again);
  if (again != table) std::abort();
  return 0;
}
