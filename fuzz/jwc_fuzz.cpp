// A JWC drawing file read from its bytes; what reads is written again and
// must read back to the same bytes.
#include <cstdlib>
#include <string>

#include "exchange/jwc/jwc_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  exchange::jwc::JwcFile file;
  const exchange::jwc::JwcReadResult result =
      exchange::jwc::ReadJwcBytes(fuzz::BytesView(data, size), &file);
  if (!result.ok) {
    if (result.error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  std::string written, error;
  if (!exchange::jwc::WriteJwcBytes(file, &written, &error)) std::abort();
  exchange::jwc::JwcFile again;
  if (!exchange::jwc::ReadJwcBytes(written, &again).ok) std::abort();
  std::string rewritten;
  if (!exchange::jwc::WriteJwcBytes(again, &rewritten, &error) || rewritten != written)
    std::abort();
  return 0;
}
