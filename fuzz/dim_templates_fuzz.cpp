// A dimension template file: every line is kept, and writing the lines
// back gives the same lines and templates again.
#include <cstdlib>

#include "commands/annotation/dimension_templates.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace commands::annotation;
  const DimTemplateFile file = ParseDimTemplateFile(fuzz::BytesView(data, size));
  if (file.rows.size() > static_cast<std::size_t>(kMaxDimTemplates)) std::abort();
  const DimTemplateFile again = ParseDimTemplateFile(DimTemplateFileBytes(file.lines));
  if (again.lines != file.lines || again.rows != file.rows) std::abort();
  for (const DimTemplateCells& row : file.rows) DimTemplateValue(row[1]);
  return 0;
}
