// A text template file as the picker reads it: its bytes taken as the
// text-file reader takes them, split into template lines, every line's
// caption shown and all texts joined as OK returns them.
#include <cstdlib>
#include <numeric>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/cp932.h"
#include "text/dialogs/text_templates.h"
#include "text/string_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = text::TextFromFileBytes(fuzz::BytesView(data, size));
  const std::vector<text::TemplateLine> lines = text::ParseTemplateLines(text);
  std::vector<int> rows(lines.size());
  std::iota(rows.begin(), rows.end(), 0);
  for (const text::TemplateLine& line : lines) {
    // A line never holds a line break, nor a comment line its "//".
    if (line.text.find('\n') != std::string::npos || line.caption.find('\n') != std::string::npos)
      std::abort();
    platform::Cp932ToUtf8(line.caption);
    platform::Cp932ToUtf8(line.text);
  }
  text::GetSelectedText(lines, rows);
  return 0;
}
