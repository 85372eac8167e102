/*
 * Supplies what a printed page's header and footer need: the expanded field text, the file time
 * behind %A and %B, the font height in pixels and the view that stands for the drawing. The
 * functions share no state. A caller puts the result of FileModifiedTime into the context before
 * expanding; without it the two file fields come out blank.
 */
#include "fileio/page_fields.h"

#include <sys/stat.h>

#include <cctype>
#include <cmath>

namespace fileio {
namespace {

// A result that does not fit the 64 bytes makes strftime return 0, which gives an empty string.
std::string FormatTime(const char* format, const std::tm& time) {
  char buffer[64];
  const std::size_t n = std::strftime(buffer, sizeof buffer, format, &time);
  return std::string(buffer, n);
}

}  // namespace

std::string ExpandHeaderFieldCodes(const std::string& text, const PageFieldContext& c) {
  const bool has_file = !c.path.empty();
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 1 >= text.size()) break;  // a "%" at the very end
    // Stepping i here consumes the code letter, so in "%%P" the second "%" is output and the P
    // stays plain text.
    const char code = text[++i];
    switch (std::toupper(static_cast<unsigned char>(code))) {
      case 'A':
        if (has_file && c.file_modified) out += FormatTime("%Y/%m/%d", *c.file_modified);
        break;
      case 'B':
        if (has_file && c.file_modified) out += FormatTime("%H:%M:%S", *c.file_modified);
        break;
      case 'C': out += c.comment; break;
      case 'D': out += FormatTime("%Y/%m/%d", c.now); break;
      case 'F': out += has_file ? c.path.filename().string() : c.title; break;
      case 'L': out += has_file ? c.path.string() : c.title; break;
      case 'P': out += std::to_string(c.page); break;
      case 'T': out += FormatTime("%H:%M:%S", c.now); break;
      default: out += code; break;  // "%%" gives "%", "%X" gives "X"
    }
  }
  return out;
}

std::optional<std::tm> FileModifiedTime(const std::filesystem::path& file) {
  struct stat info {};
  if (file.empty() || ::stat(file.c_str(), &info) != 0) return std::nullopt;
  std::tm local{};
  if (::localtime_r(&info.st_mtime, &local) == nullptr) return std::nullopt;
  return local;
}

// Converts millimetres to inches, then cuts the fraction off: 600 pixels per inch and 5 mm give
// 118.11, so 118.
int HeaderFontPixelHeight(int pixels_per_inch, double height_mm) {
  return static_cast<int>(pixels_per_inch * 0.03937007874015748 * height_mm);
}

const DocumentView* FindMainView(const void* document, const DocumentView* app_active,
                                 const DocumentView* frame_active,
                                 const std::vector<const DocumentView*>& views) {
  for (const DocumentView* view : {app_active, frame_active})
    if (view && view->Document() == document && view->IsDrawingView()) return view;
  // The document is not compared here, so the list must hold only views of that document.
  for (const DocumentView* view : views)
    if (view && view->IsDrawingView()) return view;
  return nullptr;
}

}  // namespace fileio
