/*
 * Swaps the codes in a stored text for the values to be shown. ExpandFieldCodes runs the property
 * pass and then the text pass, while ExpandValueCodes serves numeric texts on its own. The passes
 * share ExpandCodes, which finds a code, has ParseFieldCode split it and asks a callback for the
 * value. Text codes draw on the caller's FieldCodeSource and on the environment held by
 * FieldCodes(), one object for the whole process, so replacing it affects later expansions
 * everywhere.
 */
#include "text/field_codes.h"

#include <cmath>
#include <sys/stat.h>

#include "geometry/format_double.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "text/number_format.h"
#include "text/style_record.h"

namespace text {
namespace {

namespace tf = geometry::fields::text;

// The colon belongs to each opening; it is the first colon of a code, the one ParseFieldCode
// splits after.
constexpr std::string_view kTextCode = "{TCODE:", kPropertyCode = "{PSET:",
                           kValueCode = "{VALUE:";

// On failure *facts keeps what it held, so callers must test the result first.
bool SystemFileStatus(const std::filesystem::path& path, FileFacts* facts) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  // Linux keeps no creation time that stat reports; the status change time
  // is the nearest.
  facts->created = st.st_ctime;
  facts->modified = st.st_mtime;
  facts->size = static_cast<std::uintmax_t>(st.st_size);
  return true;
}

// The user, company and version texts start empty, and their codes show nothing until they are
// filled.
FieldCodeEnvironment MakeSystemEnvironment() {
  FieldCodeEnvironment e;
  e.now = [] { return std::time(nullptr); };
  e.file_status = SystemFileStatus;
  e.era = IcuEraDate;
  return e;
}

// The position of `needle` at a character boundary of the CP932 text at or
// after `from`, so a trail byte that looks like a brace is never taken.
std::size_t FindCp932(std::string_view text, std::string_view needle, std::size_t from) {
  // The walk starts at 0 even when `from` is larger, because character boundaries are only known
  // from the start of the text. The second byte of "マ" (83 7D) equals "}" and is stepped over
  // here.
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (pos >= from && text.compare(pos, needle.size(), needle) == 0) return pos;
    // At least one byte is taken, so the loop ends even if the length comes back as 0.
    pos += std::max<std::size_t>(1, platform::Cp932CharLength(text, pos));
  }
  return std::string_view::npos;
}

bool NameIs(std::string_view name, std::string_view expected) {
  return platform::EqualsCp932NoCase(name, expected);
}

// Keeps the unknown name visible: {PSET:Foo} becomes {ERR:Foo}. This opening matches none of the
// three code openings, so a following pass leaves it alone.
std::string ErrorCode(std::string_view name) { return "{ERR:" + std::string(name) + "}"; }

std::string PathText(const std::filesystem::path& path) {
  return platform::Utf8ToCp932(path.string());
}

// The text of `kind` codes in `text` replaced by `value`(name, format).
template <typename Value>
std::string ExpandCodes(std::string_view text, std::string_view open, Value value) {
  // For "a{TCODE:Version}b" the loop copies "a", appends the value and moves on to "b", which the
  // final append adds.
  std::string result;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = FindCp932(text, open, pos);
    if (start == std::string_view::npos) break;
    // The first closing brace ends the code, even inside a quoted format, so a format cannot
    // contain one.
    const std::size_t close = FindCp932(text, "}", start + open.size());
    if (close == std::string_view::npos) break;
    result.append(text.substr(pos, start - pos));
    std::string name, format;
    ParseFieldCode(text.substr(start, close - start), &name, &format);
    result += value(name, format);
    // The position counts in the source text, not in the result, so this pass never scans an
    // inserted value.
    pos = close + 1;
  }
  result.append(text.substr(std::min(pos, text.size())));
  return result;
}

// A format overrides the flag. Without one, the flag also decides the padding: month 5 shows as 05
// with the time and as 5 without it.
std::string DateText(std::time_t moment, const std::string& format, bool with_time_of_day) {
  const FieldCodeEnvironment& env = FieldCodes();
  const DateParts d = LocalDateParts(moment);
  if (!format.empty()) return FormatDateByPicture(moment, d, format, env.era);
  if (with_time_of_day)
    return platform::FormatC("%04d/%02d/%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                             d.minute, d.second);
  return platform::FormatC("%d/%d/%d", d.year, d.month, d.day);
}

// Index 4 gives A3 (4 - 1) and 10 gives B2 (10 - 8); an index outside 0-16, such as the default
// -1, gives an empty name.
std::string PaperSizeName(int index) {
  if (index == 0) return "Free";
  if (index >= 1 && index <= 7) return "A" + std::to_string(index - 1);
  if (index >= 8 && index <= 14) return "B" + std::to_string(index - 8);
  if (index == 15) return "Letter";
  if (index == 16) return "Legal";
  return {};
}

std::string ScaleText(double denominator, const std::string& format) {
  // A scale of 0 makes the caller's 1.0 / scale infinite; nothing is shown then.
  if (!std::isfinite(denominator)) return {};
  // With a format the denominator is rounded to a whole number, and no "1:" is put in front here.
  if (!format.empty()) return FormatIntegerByPicture(std::llround(denominator), format);
  return "1:" + geometry::FormatDoubleString(denominator, geometry::kDecimalsTrim);
}

// Settles the name in stages: environment codes, known codes with no value, drawing codes, then an
// error. An unknown name therefore gives an error even without a drawing, while a known drawing
// code without one shows nothing.
std::string TextCodeValue(const std::string& name, const std::string& format,
                          const FieldCodeSource* source) {
  const FieldCodeEnvironment& env = FieldCodes();
  if (NameIs(name, "UserName")) return env.user_name;
  if (NameIs(name, "CompanyName")) return env.company_name;
  if (NameIs(name, "Version")) return env.version;
  if (NameIs(name, "Date") || NameIs(name, "Time")) {
    const std::time_t now = env.now ? env.now() : std::time(nullptr);
    if (NameIs(name, "Date")) return DateText(now, format, false);
    // A formatted time takes the same route as a date, so its picture may use the parts of either.
    if (!format.empty()) return DateText(now, format, false);
    const DateParts d = LocalDateParts(now);
    return platform::FormatC("%02d:%02d", d.hour, d.minute);
  }
  for (std::string_view empty : {"CreateAuthor", "ModifiedAuthor", "LastPrintedAuthor",
                                 "LastPrintedDate", "PageNumber", "ProjectName"})
    if (NameIs(name, empty)) return {};

  // A name listed here needs its own branch below; without one it would fall through to the file
  // size at the end.
  static constexpr std::string_view kDrawingCodes[] = {
      "CreateDate",    "ModifiedDate", "DrawingName",      "Comment",    "FileName",
      "PathName",      "FullPathName", "FileSize",         "PaperSizeName", "PaperSizeX",
      "PaperSizeY",    "PaperOrientation", "PaperScale",   "DrawingScale",  "DataNumber"};
  bool drawing_code = false;
  for (std::string_view code : kDrawingCodes) drawing_code = drawing_code || NameIs(name, code);
  if (!drawing_code) return ErrorCode(name);
  if (source == nullptr) return {};
  DrawingFacts facts;
  source->GetDrawingFacts(&facts);

  if (NameIs(name, "DrawingName")) return PathText(facts.path.stem());
  if (NameIs(name, "FileName")) return PathText(facts.path.filename());
  if (NameIs(name, "FullPathName")) return PathText(facts.path);
  if (NameIs(name, "PathName")) {
    if (!facts.path.has_parent_path()) return {};
    std::string folder = PathText(facts.path.parent_path());
    // A file directly under "/" has the folder "/", which must not get a second slash.
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    return folder;
  }
  if (NameIs(name, "Comment")) return facts.comment;
  if (NameIs(name, "PaperSizeName")) return PaperSizeName(facts.paper_size_index);
  if (NameIs(name, "PaperSizeX") || NameIs(name, "PaperSizeY")) {
    const double size = NameIs(name, "PaperSizeX") ? facts.paper_width : facts.paper_height;
    return format.empty() ? platform::FormatC("%.0f", size) : FormatNumberByPicture(size, format);
  }
  if (NameIs(name, "PaperOrientation")) {
    if (facts.paper_orientation == 0) return platform::Utf8ToCp932("横");
    if (facts.paper_orientation == 1) return platform::Utf8ToCp932("縦");
    return {};
  }
  // The stored scale is paper per drawing length, so it is inverted: 0.01 shows as 1:100. With a
  // writing ratio of 0.5, DrawingScale shows 1:200.
  if (NameIs(name, "PaperScale")) return ScaleText(1.0 / facts.paper_scale, format);
  if (NameIs(name, "DrawingScale"))
    return ScaleText(1.0 / (facts.paper_scale * facts.writing_scale_ratio), format);
  if (NameIs(name, "DataNumber"))
    return format.empty() ? platform::FormatC("%ld", facts.live_records)
                          : FormatNumberByPicture(static_cast<double>(facts.live_records), format);

  // The file's dates and size: nothing without a file or its status.
  FileFacts file;
  // The order matters: an empty status function must not be called, and `file` holds real values
  // only after a successful call.
  if (facts.path.empty() || !env.file_status || !env.file_status(facts.path, &file)) return {};
  if (NameIs(name, "CreateDate")) return DateText(file.created, format, true);
  if (NameIs(name, "ModifiedDate")) return DateText(file.modified, format, true);
  // FileSize
  if (!format.empty()) return FormatFileSizeByPicture(static_cast<double>(file.size), format);
  // Whole kilobytes plus one: 1500 bytes give 1500 / 1024 = 1, shown as 2KB, and an empty file
  // shows 1KB.
  return std::to_string(file.size / 1024 + 1) + "KB";
}

// Numeric settings of a numeric text need no registered style.
class NoRegisteredStyles : public TextStyleSource {
 public:
  void GetDefaultTextStyle(TextStyle* style) const override { *style = TextStyle{}; }
  // Answers -1 for any index and leaves the style untouched.
  int GetTextStyle(int, TextStyle*) const override { return -1; }
};

}  // namespace

// Built on the first call; the reference stays valid while its contents are replaced.
FieldCodeEnvironment& FieldCodes() {
  static FieldCodeEnvironment environment = MakeSystemEnvironment();
  return environment;
}

// Replaces the whole environment, not just the members that were set. Nested objects must end in
// reverse order, or an outer one's saved state is overwritten by an inner one's.
ScopedFieldCodeEnvironment::ScopedFieldCodeEnvironment(FieldCodeEnvironment replacement)
    : saved_(FieldCodes()) {
  FieldCodes() = std::move(replacement);
}

ScopedFieldCodeEnvironment::~ScopedFieldCodeEnvironment() { FieldCodes() = std::move(saved_); }

int ParseFieldCode(std::string_view code, std::string* name, std::string* format) {
  const std::size_t colon = code.find(':');
  // Without a colon the start is the end of the code, which leaves both name and format empty.
  const std::size_t start = colon == std::string_view::npos ? code.size() : colon + 1;
  const std::size_t at = code.find("@\"", start);
  format->clear();
  if (at != std::string_view::npos && at > 0) {
    *name = std::string(code.substr(start, at - start));
    const std::size_t begin = at + 2;
    // {TCODE:Date@"yyyy" gives the name Date and the format yyyy; if the second quote is missing,
    // the format runs to the end of the code.
    const std::size_t end = code.find('"', begin);
    *format = std::string(code.substr(begin, end == std::string_view::npos ? end : end - begin));
  } else {
    *name = std::string(code.substr(start));
  }
  return 1;
}

std::string ExpandPropertyCodes(std::string_view text, const FieldCodeSource* source) {
  return ExpandCodes(text, kPropertyCode, [&](const std::string& name, const std::string&) {
    if (source == nullptr) return std::string();
    // No value means the property does not exist and gives an error code; an empty value is
    // inserted as it is.
    std::optional<std::string> value = source->PropertyValue(name);
    return value ? *value : ErrorCode(name);
  });
}

std::string ExpandTextCodes(std::string_view text, const FieldCodeSource* source) {
  return ExpandCodes(text, kTextCode, [&](const std::string& name, const std::string& format) {
    return TextCodeValue(name, format, source);
  });
}

std::string ExpandFieldCodes(std::string_view text, const FieldCodeSource* source) {
  // A cheap way out for plain texts. A trail byte equal to "{" may pass this test, which costs
  // only two passes that find nothing.
  if (text.find('{') == std::string_view::npos) return std::string(text);
  return ExpandTextCodes(ExpandPropertyCodes(text, source), source);
}

std::string ExpandValueCodes(const geometry::PrimitiveRecord* t, std::string_view text) {
  return ExpandCodes(text, kValueCode, [&](const std::string& name, const std::string&) {
    // The name is only checked: all three show the same stored value, and a format in the code is
    // ignored.
    if (!NameIs(name, "LENGTH") && !NameIs(name, "AREA") && !NameIs(name, "ANGLE"))
      return ErrorCode(name);
    TextStyle style;
    TextPrimitiveToStyle(t, &style, 1.0, NoRegisteredStyles());
    std::string shown;
    FormatNumberText(Get(t, tf::value), &shown, &style);
    return shown;
  });
}

// An id not in the table, such as 33236 inside its range, gives an empty text.
std::string GetTextCodeForCommand(int id) {
  static constexpr struct {
    int id;
    const char* code;
  } kCodes[] = {{33233, "{TCODE:UserName}"},     {33234, "{TCODE:CompanyName}"},
                {33235, "{TCODE:Version}"},      {33237, "{TCODE:CreateDate}"},
                {33238, "{TCODE:ModifiedDate}"}, {33239, "{TCODE:Date}"},
                {33240, "{TCODE:Time}"},         {33241, "{TCODE:DrawingName}"},
                {33242, "{TCODE:Comment}"},      {33243, "{TCODE:FileName}"},
                {33244, "{TCODE:PathName}"},     {33245, "{TCODE:FullPathName}"},
                {33246, "{TCODE:FileSize}"},     {33247, "{TCODE:PaperSizeName}"},
                {33248, "{TCODE:PaperScale}"},   {33249, "{TCODE:DrawingScale}"},
                {33250, "{TCODE:DataNumber}"}};
  for (const auto& c : kCodes)
    if (c.id == id) return c.code;
  return {};
}

}  // namespace text
