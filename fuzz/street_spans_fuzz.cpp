// Span texts of the grid-line command as its settings hold them: whatever
// the text, the checks either refuse it or it gives finite spans above 0,
// and the size of its net is counted without overflow.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "commands/arch/street_grid.h"
#include "commands/arch/street_settings.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  commands::arch::StreetSettings s;
  s.SpanX = fuzz::Bytes(data, size);
  s.XNum = 10000;
  s.Left = s.Right = s.Top = s.Bottom = 1;
  std::vector<double> spans;
  const int n = commands::arch::StreetGrid::ParseSpans(1.0, s.SpanX, &spans);
  if (n != static_cast<int>(spans.size()) || n > commands::arch::kMaxSpans) std::abort();
  for (double v : spans)
    if (!(v > 0) || !std::isfinite(v)) std::abort();
  const int check = commands::arch::CheckStreetSettings(s, 1000, s.Mode);
  if (check != 43328 && check != 43322 && check != 0) std::abort();
  if (check == 0 && n == 0) std::abort();
  if (n > 0 && commands::arch::StreetGrid::RequiredRecords(s) <= static_cast<std::uint64_t>(n))
    std::abort();
  return 0;
}
