// A JWC drawing file read from its bytes; what reads is written again, and
// our own output must read back and write to the same bytes. (The first
// write need not equal the input: the format truncates a fractional scale in
// its header text while the group scales keep it.)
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
  std::string first, error;
  if (!exchange::jwc::WriteJwcBytes(file, &first, &error)) std::abort();
  exchange::jwc::JwcFile again;
  if (!exchange::jwc::ReadJwcBytes(first, &again).ok) std::abort();
  std::string written;
  if (!exchange::jwc::WriteJwcBytes(again, &written, &error)) std::abort();
  exchange::jwc::JwcFile third;
  if (!exchange::jwc::ReadJwcBytes(written, &third).ok) std::abort();
  std::string rewritten;
  if (!exchange::jwc::WriteJwcBytes(third, &rewritten, &error) || rewritten != written)
    std::abort();
  return 0;
}
