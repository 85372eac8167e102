// The string of a text record as the view shows it, from records as a
// drawing file may hold them: read in place where it is shown as stored,
// it must be the very text the copying reader writes, and neither may read
// past the records given.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "geometry/primitive_record.h"
#include "text/text_string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using geometry::PrimitiveRecord;
  if (size < 1) return 0;
  // The first byte: the kind and how many of the records the caller says
  // it holds; the rest are the records' bytes, the head's own type set.
  const std::uint8_t type = (data[0] & 1) ? geometry::OBJ_NUMTEXT : geometry::OBJ_TEXT;
  const std::size_t count = (size - 1 + sizeof(PrimitiveRecord) - 1) / sizeof(PrimitiveRecord);
  std::vector<PrimitiveRecord> records(count == 0 ? 1 : count);
  std::memcpy(static_cast<void*>(records.data()), data + 1, size - 1);
  records[0].set_type(type);
  const int available = static_cast<int>(records.size()) - (data[0] >> 1) % 2;
  if (available <= 0) return 0;

  std::string copied, buffer;
  const int written = text::GetTextString(records.data(), available, &copied, nullptr, nullptr);
  const std::string_view shown = text::DisplayedTextView(records.data(), available, nullptr, &buffer);
  if (written <= 0 ? !shown.empty() : shown != copied) std::abort();
  return 0;
}
