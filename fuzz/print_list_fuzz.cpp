// A list of drawings to print: as a text list and as a jump list. Every
// path read is a whole line (or two joined), never empty.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "view/print/print_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::BytesView(data, size);
  for (view::print::ListKind kind : {view::print::ListKind::kText, view::print::ListKind::kJump}) {
    for (const std::string& path : view::print::ReadPrintList(bytes, kind)) {
      if (path.empty() || path.size() > bytes.size() || path.find('\n') != std::string::npos)
        std::abort();
    }
  }
  return 0;
}
