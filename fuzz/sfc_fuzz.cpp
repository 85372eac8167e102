// An SXF file in the SFC form read from its bytes through the file object the
// converter uses; what reads is written again and must read back to the same
// document, and our own output must be stable.
#include <cstdlib>
#include <string>

#include "exchange/sxf/sfc_format.h"
#include "exchange/sxf/sxf_file.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/sxf_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace exchange::sxf;
  SxfFile file;
  if (file.OpenBytes(fuzz::BytesView(data, size)) < 0) {
    std::string text;
    int number = 0;
    if (!file.PopMessage(&text, &number) || text.empty()) std::abort();  // a refusal says why
    return 0;
  }
  fuzz::WalkSxfFile(file);
  std::string first, error;
  if (!WriteSfc(file.document(), &first, &error)) std::abort();  // everything read is finite
  SfcDocument again;
  if (!ParseSfc(first, &again, &error) || !again.skipped.empty()) std::abort();
  if (again.tables != file.document().tables || again.assemblies != file.document().assemblies) std::abort();
  std::string second;
  if (!WriteSfc(again, &second, &error) || second != first) std::abort();
  return 0;
}
