// The page header and footer of printed sheets: their field codes, the font
// height on the device, and the drawing's main view.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fileio {

// What the field codes are filled from.
struct PageFieldContext {
  std::filesystem::path path;  // empty for a drawing without a file
  std::string title;
  std::string comment;
  int page = 1;                           // the page printed, from 1
  std::tm now{};                          // the printing time
  std::optional<std::tm> file_modified;   // the file's modification time
};

// Copies the template with each "%" and a letter (either case) replaced: %A
// file date, %B file time, %C comment, %D today's date, %F file name or
// title, %L full path or title, %P page number, %T current time, %% a "%".
// A "%" before any other character is dropped and the character kept; a
// "%" at the very end is dropped.
std::string ExpandHeaderFieldCodes(const std::string& text, const PageFieldContext& context);

// When `file` was last written (the drawing's save), in local time; empty
// when the file cannot be looked at.
std::optional<std::tm> FileModifiedTime(const std::filesystem::path& file);

// The height in device pixels of a page font of `height_mm` on a device of
// `pixels_per_inch` vertically.
int HeaderFontPixelHeight(int pixels_per_inch, double height_mm);

// A view of a document, as the main-view search sees it.
class DocumentView {
 public:
  virtual ~DocumentView() = default;
  virtual const void* Document() const = 0;
  virtual bool IsDrawingView() const = 0;
};

// The drawing's main view: the application's active view when it shows the
// document and is a drawing view; else the main frame's active child's view
// likewise; else the first drawing view of the document's views; else null.
const DocumentView* FindMainView(const void* document, const DocumentView* app_active,
                                 const DocumentView* frame_active,
                                 const std::vector<const DocumentView*>& document_views);

}  // namespace fileio
