// Formula text typed into a grid cell and calculated with F3. Every text
// answers a result or a message, and the F3 action keeps its selection
// inside the text it leaves.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "grid/sheet/grid_formula.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string formula = fuzz::Bytes(data, size);
  std::string out;
  grid::EvaluateFormula(formula, &out);
  const grid::FormulaEditResult edit = grid::CalculateFormulaText(formula);
  if (edit.select_from > edit.select_to || edit.select_to > edit.text.size()) std::abort();
  return 0;
}
