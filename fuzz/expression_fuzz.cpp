// Typed text through the expression evaluator of numeric fields and the
// prompt line. A value it gives is always finite, and the text's ASCII
// forms (what the typed-point parser splits) evaluate as the text does;
// the first value of them is what lies before their first comma.
#include <cmath>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/cp932.h"
#include "platform/expression.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::BytesView(data, size);
  double value = 0;
  const int result = platform::EvaluateExpression(text, &value);
  if (result == platform::kExpressionOk && !std::isfinite(value)) std::abort();
  std::string utf8;
  if (!platform::TryCp932ToUtf8(text, &utf8)) return 0;
  const std::string ascii = platform::ExpressionAsciiForms(utf8);
  // An arrow's distance: the ASCII forms up to the first comma.
  const std::string first = platform::ExpressionFirstValue(utf8);
  if (first.find(',') != std::string::npos || ascii.compare(0, first.size(), first) != 0 ||
      (first.size() < ascii.size() && ascii[first.size()] != ','))
    std::abort();
  // An assignment to a variable ("@A=@A+1") gives another value each time.
  if (ascii.find('=') != std::string::npos) return 0;
  std::string ascii_cp932;
  if (!platform::TryUtf8ToCp932(ascii, &ascii_cp932)) std::abort();
  double ascii_value = 0;
  const int ascii_result = platform::EvaluateExpression(ascii_cp932, &ascii_value);
  if ((ascii_result == platform::kExpressionOk) != (result == platform::kExpressionOk)) std::abort();
  if (result == platform::kExpressionOk && ascii_value != value) std::abort();
  return 0;
}
