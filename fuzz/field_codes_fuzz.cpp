// A text of a drawing shown with its field codes expanded ("{TCODE:Date@
// "yyyy/mm/dd"}", "{PSET:name}"): the whole text expanded for a drawing
// with a file, a property set and a fixed clock, its first code split into
// name and format, and the text taken as a date picture.
#include <optional>

#include "fuzz/fuzz_input.h"
#include "text/field_codes.h"

namespace {

constexpr std::time_t kMoment = 1030000000;  // 2002-08-22

class Drawing : public text::FieldCodeSource {
 public:
  void GetDrawingFacts(text::DrawingFacts* facts) const override {
    facts->path = "/plans/PLAN.MPZ";
    facts->comment = "COMMENT";
    facts->paper_size_index = 3;
    facts->paper_width = 420;
    facts->paper_height = 297;
    facts->paper_orientation = 0;
    facts->paper_scale = 0.01;
    facts->live_records = 1234;
  }
  std::optional<std::string> PropertyValue(std::string_view name) const override {
    if (name.size() < 4) return std::nullopt;
    return std::string(name.substr(0, 2)) + "{TCODE:Date}";
  }
};

bool Era(std::time_t, text::EraDate* era) {
  era->era_name = "\x95\xbd\x90\xac";  // the era's two characters
  era->era_year = 14;
  era->weekday_short = "\x96\xd8";
  era->weekday_long = "\x96\xd8\x97\x6a\x93\xfa";
  return true;
}

text::FieldCodeEnvironment FixedEnvironment() {
  text::FieldCodeEnvironment env;
  env.user_name = "USER";
  env.company_name = "COMPANY";
  env.version = "1.0";
  env.now = [] { return kMoment; };
  env.file_status = [](const std::filesystem::path&, text::FileFacts* facts) {
    facts->created = kMoment - 86400;
    facts->modified = kMoment;
    facts->size = 65536;
    return true;
  };
  env.era = Era;
  return env;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const text::ScopedFieldCodeEnvironment environment(FixedEnvironment());
  const std::string_view bytes = fuzz::BytesView(data, size);
  const Drawing drawing;
  text::ExpandFieldCodes(bytes, &drawing);
  text::ExpandFieldCodes(bytes, nullptr);
  const std::size_t open = bytes.find('{');
  if (open != std::string_view::npos) {
    std::string name, format;
    text::ParseFieldCode(bytes.substr(open, bytes.find('}', open) - open), &name, &format);
  }
  text::FormatDateByPicture(kMoment, text::LocalDateParts(kMoment), bytes, Era);
  return 0;
}
