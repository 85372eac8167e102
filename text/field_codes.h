// Field codes in texts: "{TCODE:name}" facts of the drawing, its file, the
// user and the program; "{PSET:name}" items of the drawing's property set;
// "{VALUE:name}" the value of a numeric text. The stored string keeps the
// codes; the displayed string (GetTextString) shows their values. A code may
// carry a format: {TCODE:Date@"yyyy/mm/dd"}.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/primitive_record.h"
#include "text/date_format.h"

namespace text {

// What the text codes show of one drawing.
struct DrawingFacts {
  std::filesystem::path path;  // empty for a drawing without a file
  std::string comment;         // CP932
  int paper_size_index = -1;   // 0 free, 1-7 A0-A6, 8-14 B0-B6, 15 Letter, 16 Legal
  double paper_width = 0, paper_height = 0;
  int paper_orientation = -1;  // 0 landscape, 1 portrait
  double paper_scale = 1.0;    // paper length per drawing length
  double writing_scale_ratio = 1.0;
  long live_records = 0;
};

// The drawing the codes of a text are expanded for; the document fills it.
class FieldCodeSource {
 public:
  virtual ~FieldCodeSource() = default;
  virtual void GetDrawingFacts(DrawingFacts* facts) const = 0;
  // The value text of the drawing's property of that name (case ignored):
  // nothing when there is no such item, an empty text when it cannot be
  // shown.
  virtual std::optional<std::string> PropertyValue(std::string_view name) const = 0;
};

// The status of a drawing's file.
struct FileFacts {
  std::time_t created = 0, modified = 0;
  std::uintmax_t size = 0;
};

// What the codes take from outside the drawing. The application fills the
// texts at start-up; tests replace the clock, the file status and the era.
struct FieldCodeEnvironment {
  std::string user_name, company_name, version;  // CP932
  std::function<std::time_t()> now;
  std::function<bool(const std::filesystem::path&, FileFacts*)> file_status;
  EraSource era;
};
// The process's environment (the system clock, file status and calendar
// until replaced).
FieldCodeEnvironment& FieldCodes();

class ScopedFieldCodeEnvironment {
 public:
  explicit ScopedFieldCodeEnvironment(FieldCodeEnvironment replacement);
  ~ScopedFieldCodeEnvironment();
  ScopedFieldCodeEnvironment(const ScopedFieldCodeEnvironment&) = delete;
  ScopedFieldCodeEnvironment& operator=(const ScopedFieldCodeEnvironment&) = delete;

 private:
  FieldCodeEnvironment saved_;
};

// Splits a code (from its opening brace to before the closing one) into
// its name and format. 1.
int ParseFieldCode(std::string_view code, std::string* name, std::string* format);

// "{PSET:" then "{TCODE:" codes; `source` may be null (no drawing: the
// drawing's codes show nothing). Each expansion continues after the value
// it inserted, so a value is never expanded again; a code without its
// closing brace ends the expansion and the rest stays as stored.
std::string ExpandFieldCodes(std::string_view text, const FieldCodeSource* source);
std::string ExpandTextCodes(std::string_view text, const FieldCodeSource* source);
std::string ExpandPropertyCodes(std::string_view text, const FieldCodeSource* source);
// "{VALUE:" codes of the numeric text whose head is `numeric_text`: LENGTH,
// AREA and ANGLE show its value by its own numeric settings.
std::string ExpandValueCodes(const geometry::PrimitiveRecord* numeric_text, std::string_view text);

// The code the insert menu's command puts into a text; empty for others.
std::string GetTextCodeForCommand(int command_id);

}  // namespace text
