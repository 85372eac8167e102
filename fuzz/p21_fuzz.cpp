// An SXF file in the AP202 form read from its bytes through the file object
// the converter uses. The exchange structure's syntax is read both strictly
// and leniently (the strict read never takes what the lenient one refuses);
// what reads is written again, must pass the strict check, and must read
// back to the same document; our own output must be stable.
#include <cstdlib>
#include <string>

#include "exchange/sxf/ap202_format.h"
#include "exchange/sxf/p21_syntax.h"
#include "exchange/sxf/sxf_file.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/sxf_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace exchange::sxf;
  const std::string_view bytes = fuzz::BytesView(data, size);
  {
    P21Exchange strict, lenient;
    std::string error;
    const bool strict_ok = ParseP21(bytes, P21Strictness::kStrict, &strict, &error);
    if (!strict_ok && error.empty()) std::abort();  // a refusal says why
    const bool lenient_ok = ParseP21(bytes, P21Strictness::kLenient, &lenient, &error);
    if (strict_ok && (!lenient_ok || !(strict.instances == lenient.instances))) std::abort();
  }
  SxfFile file;
  SxfOpenParameters parameters;
  parameters.mode = 2;
  if (file.OpenBytes(bytes, parameters) < 0) {
    std::string text;
    int number = 0;
    if (!file.PopMessage(&text, &number) || text.empty()) std::abort();
    return 0;
  }
  fuzz::WalkSxfFile(file);
  std::string first, error;
  if (!WriteAp202(file.document(), &first, &error)) std::abort();  // everything read is finite
  if (!CheckP21Syntax(first, &error)) std::abort();
  SfcDocument again;
  if (!ParseAp202(first, &again, &error) || !again.skipped.empty()) std::abort();
  if (again.tables != file.document().tables || again.assemblies != file.document().assemblies) std::abort();
  std::string second;
  if (!WriteAp202(again, &second, &error) || second != first) std::abort();
  return 0;
}
