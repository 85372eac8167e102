// Typed text through the expression evaluator of numeric fields and the
// prompt line. A value it gives is always finite.
#include <cmath>
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "platform/expression.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  double value = 0;
  if (platform::EvaluateExpression(fuzz::BytesView(data, size), &value) == platform::kExpressionOk &&
      !std::isfinite(value))
    std::abort();
  return 0;
}
