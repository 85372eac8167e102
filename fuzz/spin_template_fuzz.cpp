// A value-template file: the items offered in a numeric field's menu.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "ui/spin.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto items = ui::SplitSpinTemplateItems(fuzz::BytesView(data, size));
  if (items.size() > static_cast<std::size_t>(ui::kMaxSpinTemplateItems)) std::abort();
  return 0;
}
