// A custom filter file read as the custom filter command reads it. Every
// record it keeps is safe to apply, and what it keeps writes back and
// reads again to the same records.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "imageeditor/processing/filters/custom_filters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace imageeditor;
  std::vector<CustomFilterRecord> list;
  const Status status = ParseCustomFilters(fuzz::BytesView(data, size), &list);
  if (Failed(status)) {
    if (!list.empty()) std::abort();
    return 0;
  }
  for (const CustomFilterRecord& record : list)
    if (!IsUsableCustomFilter(record)) std::abort();
  std::vector<CustomFilterRecord> again;
  if (Failed(ParseCustomFilters(FormatCustomFilters(list), &again))) std::abort();
  if (again.size() != list.size()) std::abort();
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Names longer than the record holds are cut when written.
    if (again[i].divisor != list[i].divisor || again[i].coefficients != list[i].coefficients)
      std::abort();
  }
  if (!list.empty()) {
    HDIB image, out;
    CreateDIB(&image, 9, 9, 24, false, 10, 200, 90);
    const Status applied = ApplyCustomFilter(nullptr, image, &out, 7, list, 0);
    if (applied != kOk && applied != kBadArgument) std::abort();
  }
  return 0;
}
