#include "exchange/sxf/sfc_format.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/cp932.h"
#include "platform/fresh_memory.h"
#include "platform/worker_thread.h"

namespace exchange::sxf {
namespace {

constexpr std::string_view kColourNames[16] = {
    "black", "red", "green", "blue", "yellow", "magenta", "cyan", "white",
    "deeppink", "brown", "orange", "lightgreen", "lightblue", "lavender", "lightgray", "darkgray"};

constexpr std::string_view kLineTypeNames[15] = {
    "continuous", "dashed", "dashed spaced", "long dashed dotted", "long dashed double-dotted",
    "long dashed triplicate-dotted", "dotted", "chain", "chain double dash", "dashed dotted",
    "double-dashed dotted", "dashed double-dotted", "double-dashed double-dotted",
    "dashed triplicate-dotted", "double-dashed triplicate-dotted"};

// Lists longer than this are refused: no drawing has a polyline of more points
// and the limit keeps a hostile count from reserving gigabytes.
constexpr std::size_t kMaxListLength = 1u << 20;
constexpr int kMaxListDepth = 4;
// No feature comment is shorter ("/*SXF#=line_feature(1,1,1,1,0,0,0,0)SXF*/"
// takes 41 bytes), so a text holds at most its size over this many features.
constexpr std::size_t kLeastFeatureBytes = 40;
// About the fewest bytes a feature takes as files commonly write it (quoted
// values, an instance number, line breaks: this program writes a line in
// about 90): the taker makes room for that many, and more as they come.
constexpr std::size_t kCommonFeatureBytes = 80;

// ---- Parsed arguments ------------------------------------------------------

// A string or token is a view into the file's bytes; only a string with
// escapes is copied (unescaped) into `owned`, so parsing a large file does
// not allocate per argument.
struct Arg {
  enum Kind { kString, kToken, kList } kind = kToken;
  std::string_view raw;
  std::string owned;
  bool escaped = false;
  std::vector<Arg> items;  // for lists
  std::string_view text() const { return escaped ? std::string_view(owned) : raw; }
};

// ---- Field visitors: one description of each instance serves both ways ----

inline bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }

// "-123.456" with at most 15 digits from `p` on: the digits as a whole number
// are exact in a double and so is the power of ten, so one division gives
// the correctly rounded value, the same one from_chars gives, at a fraction
// of its cost. Where the digits after the point are all zeros ("1000.0", the
// form most of a drawing's numbers take) the quotient is the whole part, so
// that is taken without dividing (a division takes longer than the rest of
// the number's reading). Gives where the number ends, or null when it is no
// such number (it is then left to from_chars). Kept inline: as a call of
// its own it took a fifth more instructions.
[[gnu::always_inline]] inline const char* PlainDecimalAt(const char* p, const char* const end, double* value) {
  static constexpr double kPowers[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const bool negative = p != end && *p == '-';
  p += negative;
  std::uint64_t whole = 0;
  const char* const first = p;
  while (p != end && static_cast<unsigned char>(*p - '0') < 10) whole = whole * 10 + static_cast<unsigned>(*p++ - '0');
  std::ptrdiff_t count = p - first, fraction = 0;
  std::uint64_t digits = whole;
  unsigned nonzero = 0;
  if (p != end && *p == '.') {
    const char* const point = ++p;
    while (p != end && static_cast<unsigned char>(*p - '0') < 10) {
      const unsigned digit = static_cast<unsigned>(*p++ - '0');
      digits = digits * 10 + digit;
      nonzero |= digit;
    }
    fraction = p - point;
    count += fraction;
  }
  if (count == 0 || count > 15) return nullptr;
  // At most 15 digits: below 2^63, where the signed conversion is exact and shorter.
  const double magnitude = nonzero ? static_cast<double>(static_cast<std::int64_t>(digits)) / kPowers[fraction]
                                   : static_cast<double>(static_cast<std::int64_t>(whole));
  *value = negative ? -magnitude : magnitude;
  return p;
}

bool ReadPlainDecimal(std::string_view text, double* value) {
  const char* const end = text.data() + text.size();
  double read = 0;
  if (PlainDecimalAt(text.data(), end, &read) != end) return false;
  *value = read;
  return true;
}

// "-1234" of at most nine characters: nearly every integer of a file. Others
// ("1.", "+2", "1E3") take the detour through a real.
bool ReadPlainInt(std::string_view text, int* value) {
  if (text.empty() || text.size() > 9) return false;
  const bool negative = text.front() == '-';
  std::size_t i = negative ? 1 : 0;
  if (i == text.size()) return false;
  int sum = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigitByte(text[i])) return false;
    sum = sum * 10 + (text[i] - '0');
  }
  *value = negative ? -sum : sum;
  return true;
}

// A list of reals read into a fixed array of which `count` entries are used
// (the rest zero); false when the list's length is not the count or the
// count does not fit the array.
template <std::size_t N>
bool FillReals(const std::vector<double>& list, int count, std::array<double, N>& values) {
  if (count < 0 || static_cast<std::size_t>(count) > N || list.size() != static_cast<std::size_t>(count)) return false;
  values.fill(0);
  for (int i = 0; i < count; ++i) values[i] = list[i];
  return true;
}

// Reads fields from the parsed arguments in order; the first misfit marks
// the whole instance bad.
// A string as the form holds it: cut to kSxfMaxString bytes at a whole
// character and without a lead byte left at its end, which the writing
// drops (it would take the closing quote). Reading cuts the same way, so
// what is read is what a save writes.
std::string_view WholeCharacters(std::string_view text) {
  text = platform::TruncateCp932(text, kSxfMaxString);
  if (!text.empty() && platform::IsCp932LeadByte(static_cast<unsigned char>(text.back()))) {
    std::size_t i = 0;
    while (i + 1 < text.size()) i += platform::Cp932CharLength(text, i);
    if (i + 1 == text.size()) text.remove_suffix(1);  // the last byte starts no whole character
  }
  return text;
}

class FieldReader {
 public:
  static constexpr bool kReading = true;
  explicit FieldReader(const std::vector<Arg>& args) : args_(args) {}

  void Int(int& value) {
    const Arg* arg = Next();
    if (arg && !ParseInt(*arg, &value)) Fail("整数でない値があります");
  }
  void Real(double& value) {
    const Arg* arg = Next();
    if (arg && !ParseReal(*arg, &value)) Fail("数値でない値があります");
  }
  void Str(std::string& value) {
    const Arg* arg = Next();
    if (!arg) return;
    if (arg->kind == Arg::kList) return Fail("文字列の位置にリストがあります");
    value = std::string(WholeCharacters(arg->text()));
  }
  template <std::size_t N>
  void Reals(std::array<double, N>& values, int count) {
    std::vector<double> list;
    RealList(list);
    if (!ok_) return;
    if (!FillReals(list, count, values)) return Fail("リストの長さが個数と合いません");
  }
  // A count followed by the lists that must have that many elements.
  void Count(int& count, std::size_t) { Int(count); if (ok_ && count < 0) Fail("個数が負です"); }
  void RealList(std::vector<double>& values, int expected = -1) {
    const Arg* arg = Next();
    if (!arg) return;
    std::vector<const Arg*> items;
    if (!ListItems(*arg, &items)) return Fail("リストがありません");
    values.clear();
    values.reserve(items.size());
    for (const Arg* item : items) {
      double v = 0;
      if (!ParseReal(*item, &v)) return Fail("リストに数値でない値があります");
      values.push_back(v);
    }
    if (expected >= 0 && values.size() != static_cast<std::size_t>(expected))
      Fail("リストの長さが個数と合いません");
  }
  void IntList(std::vector<int>& values, int expected = -1) {
    const Arg* arg = Next();
    if (!arg) return;
    std::vector<const Arg*> items;
    if (!ListItems(*arg, &items)) return Fail("リストがありません");
    values.clear();
    for (const Arg* item : items) {
      int v = 0;
      if (!ParseInt(*item, &v)) return Fail("リストに整数でない値があります");
      values.push_back(v);
    }
    if (expected >= 0 && values.size() != static_cast<std::size_t>(expected))
      Fail("リストの長さが個数と合いません");
  }

  // Steps over the arguments left.
  void SkipRest() { next_ = args_.size(); }
  // The length of the list the next argument holds, -1 when it holds none.
  int NextListLength() {
    if (!ok_ || next_ >= args_.size()) return -1;
    std::vector<const Arg*> items;
    if (!ListItems(args_[next_], &items)) return -1;
    return static_cast<int>(items.size());
  }

  bool Finish(std::string* why) {
    if (ok_ && next_ != args_.size()) Fail("引数が多すぎます");
    if (!ok_) *why = why_;
    return ok_;
  }
  bool ok() const { return ok_; }
  void Fail(const char* why) {
    if (ok_) why_ = why;
    ok_ = false;
  }

 private:
  const Arg* Next() {
    if (!ok_) return nullptr;
    if (next_ >= args_.size()) {
      Fail("引数が足りません");
      return nullptr;
    }
    return &args_[next_++];
  }
  static bool ParseReal(const Arg& arg, double* value) {
    if (arg.kind == Arg::kList) return false;
    std::string_view text = Trim(arg.text());
    if (text.empty()) return false;
    if (text.front() == '+') text.remove_prefix(1);
    if (ReadPlainDecimal(text, value)) return true;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    if (ec != std::errc() || end != text.data() + text.size()) {
      // P21 writes reals such as "1." with a bare point; from_chars takes
      // them too, so anything left is not a number.
      return false;
    }
    return std::isfinite(*value);
  }
  static bool ParseInt(const Arg& arg, int* value) {
    if (arg.kind != Arg::kList && ReadPlainInt(arg.text(), value)) return true;
    double real = 0;
    if (!ParseReal(arg, &real)) return false;
    if (real != std::floor(real) || real < std::numeric_limits<int>::min() ||
        real > std::numeric_limits<int>::max())
      return false;
    *value = static_cast<int>(real);
    return true;
  }
  static std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
  }
  // A list argument, or a string holding "(a,b,...)" or "a,b,...", gives its
  // items; the string form is split on commas.
  bool ListItems(const Arg& arg, std::vector<const Arg*>* items) {
    if (arg.kind == Arg::kList) {
      if (arg.items.size() > kMaxListLength) return false;
      for (const Arg& item : arg.items) items->push_back(&item);
      return true;
    }
    std::string_view text = Trim(arg.text());
    if (!text.empty() && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
    split_.clear();
    if (Trim(text).empty()) return true;
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = text.find(',', start);
      Arg piece;
      piece.kind = Arg::kToken;
      piece.raw = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
      split_.push_back(std::move(piece));
      if (split_.size() > kMaxListLength) return false;
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    for (const Arg& item : split_) items->push_back(&item);
    return true;
  }

  const std::vector<Arg>& args_;
  std::size_t next_ = 0;
  bool ok_ = true;
  std::string why_;
  std::vector<Arg> split_;
};

// The shortest form of a finite value, with *plain set when it has neither
// a point nor an exponent. Whole numbers, most of a drawing's coordinates,
// are spelt here directly; to_chars takes the rest.
char* SpellReal(char* at, double value, bool* plain) {
  constexpr double kWholeLimit = 1e15;  // well inside the exactly held integers
  const std::int64_t whole = value > -kWholeLimit && value < kWholeLimit ? static_cast<std::int64_t>(value) : 0;
  if (whole == 0 || static_cast<double>(whole) != value) {
    char* const start = at;
    at = std::to_chars(at, at + 32, value).ptr;
    *plain = true;
    for (const char* c = start; c < at && *plain; ++c) *plain = *c != '.' && *c != 'e';
    return at;
  }
  *plain = true;
  if (whole < 0) *at++ = '-';
  char* const digits = at;
  at = std::to_chars(at, at + 20, whole < 0 ? -whole : whole).ptr;
  const int length = static_cast<int>(at - digits);
  int significant = length;
  while (significant > 1 && digits[significant - 1] == '0') --significant;
  // d[.ddd]e+XX (the exponent is below 15, so two digits) only when shorter.
  if (significant + (significant > 1 ? 1 : 0) + 4 >= length) return at;
  *plain = false;
  char kept[20];
  std::copy(digits, digits + significant, kept);
  at = digits + 1;
  if (significant > 1) {
    *at++ = '.';
    at = std::copy(kept + 1, kept + significant, at);
  }
  const int exponent = length - 1;
  *at++ = 'e';
  *at++ = '+';
  *at++ = static_cast<char>('0' + exponent / 10);
  *at++ = static_cast<char>('0' + exponent % 10);
  return at;
}

}  // namespace

char* SfcShortestReal(char* at, double value) {
  bool plain = true;
  return SpellReal(at, value, &plain);
}

namespace {

// Appends fields as SFC arguments to one text (no argument is built as a
// string of its own: the writer of a large drawing is bound by this); refuses
// non-finite numbers. With no text it only checks.
class FieldWriter {
 public:
  static constexpr bool kReading = false;
  explicit FieldWriter(std::string* out) : out_(out) {}

  // Numbers are spelt with their separators and quotes into a buffer of
  // the writer's own, which goes to the text when it fills and at the end
  // (Flush): the text grows once per instance, not once per value.
  void Int(int value) {
    if (!out_) return;
    char* end = Comma(Room(24));
    *end++ = '\'';
    end = std::to_chars(end, end + 12, value).ptr;
    *end++ = '\'';
    at_ = end;
  }
  void Real(double value) {
    if (!Finite(value) || !out_) return;
    at_ = PutReal(Comma(Room(kRealRoom + 1)), value);
  }
  void Flush() {
    if (out_ && at_ != buffer_) out_->append(buffer_, static_cast<std::size_t>(at_ - buffer_));
    at_ = buffer_;
  }
  void Str(const std::string& value) {
    if (!out_) return;
    Flush();
    Separate();
    AppendQuoted(out_, WholeCharacters(value));
  }
  template <std::size_t N>
  void Reals(const std::array<double, N>& values, int count) {
    RealList(values.data(), static_cast<std::size_t>(std::clamp<int>(count, 0, N)));
  }
  void Count(const int&, std::size_t size) { Int(static_cast<int>(size)); }
  void RealList(const std::vector<double>& values, int = -1) { RealList(values.data(), values.size()); }
  void RealList(const double* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Finite(values[i]);
    if (!out_) return;
    char* end = Comma(Room(2));
    *end++ = '(';
    at_ = end;
    for (std::size_t i = 0; i < count; ++i) {
      end = Room(kRealRoom + 1);
      if (i) *end++ = ',';
      at_ = PutReal(end, values[i]);
    }
    *Room(1) = ')';
    ++at_;
  }
  void IntList(const std::vector<int>& values, int = -1) {
    if (!out_) return;
    Flush();
    Separate();
    *out_ += '(';
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i) *out_ += ',';
      *out_ += '\'';
      *out_ += std::to_string(values[i]);
      *out_ += '\'';
    }
    *out_ += ')';
  }
  void Fail(const char* why) {
    if (ok_) why_ = why;
    ok_ = false;
  }
  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }

  // P21 strings double the apostrophe and the backslash; the trail byte of a
  // double-byte character (it may be 0x5C) is copied as it is.
  static void AppendQuoted(std::string* out, std::string_view text) {
    *out += '\'';
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t length = platform::Cp932CharLength(text, i);
      // A lead byte without its trail byte would take the closing quote.
      if (length == 1 && platform::IsCp932LeadByte(static_cast<unsigned char>(text[i]))) break;
      if (length == 1 && (text[i] == '\'' || text[i] == '\\')) *out += text[i];
      out->append(text.substr(i, length));
      i += length;
    }
    *out += '\'';
  }
  static std::string QuoteString(std::string_view text) {
    std::string out;
    AppendQuoted(&out, text);
    return out;
  }

 private:
  bool Finite(double value) {
    if (std::isfinite(value)) return true;
    Fail("有限でない数値は書けません");
    return false;
  }
  void Separate() {
    if (!first_) *out_ += ',';
    first_ = false;
  }
  // Where the next `size` bytes go in the buffer.
  char* Room(std::size_t size) {
    if (static_cast<std::size_t>(buffer_ + sizeof buffer_ - at_) < size) Flush();
    return at_;
  }
  // The separator before a value (none before the first) at `at`.
  char* Comma(char* at) {
    if (!first_) *at++ = ',';
    first_ = false;
    return at;
  }
  // A quoted real: the shortest decimal that reads back as the value, with
  // ".0" added when it has neither a point nor an exponent.
  static constexpr std::size_t kRealRoom = 40;
  static char* PutReal(char* at, double value) {
    if (!std::isfinite(value)) value = 0;
    if (value == 0) value = 0;  // no "-0"
    *at++ = '\'';
    bool plain = true;
    at = SpellReal(at, value, &plain);
    if (plain) {
      *at++ = '.';
      *at++ = '0';
    }
    *at++ = '\'';
    return at;
  }

  std::string* out_;
  char buffer_[1024];
  char* at_ = buffer_;
  bool first_ = true;
  bool ok_ = true;
  std::string why_;
};

// ---- Instance descriptions -------------------------------------------------

template <class Io, class A>
void AttrFields(Io& io, A& a) {
  io.Int(a.layer);
  io.Int(a.color);
  io.Int(a.type);
  io.Int(a.line_width);
}

template <class Io, class P>
void PlaceFields(Io& io, P& p) {
  io.Real(p.x);
  io.Real(p.y);
  io.Real(p.height);
  io.Real(p.width);
  io.Real(p.spacing);
  io.Real(p.angle);
  io.Real(p.slant);
  io.Int(p.base_point);
  io.Int(p.direction);
}

template <class Io, class T>
void TextFields(Io& io, T& t) {
  io.Int(t.flag);
  io.Int(t.font);
  io.Str(t.text);
  PlaceFields(io, t.place);
}

template <class Io, class A>
void ArrowFields(Io& io, A& a) {
  io.Int(a.code);
  io.Int(a.inside);
  io.Real(a.x);
  io.Real(a.y);
  io.Real(a.size);
}

template <class Io, class E>
void ExtensionFields(Io& io, E& e) {
  io.Int(e.flag);
  for (auto& v : e.points) io.Real(v);
}

// Count, x list and y list of the same length.
template <class Io, class V>
void PointLists(Io& io, V& x, V& y) {
  int count = 0;
  io.Count(count, x.size());
  if constexpr (Io::kReading) {
    if (!io.ok()) return;
    io.RealList(x, count);
    io.RealList(y, count);
  } else {
    if (x.size() != y.size()) io.Fail("x と y の点の数が違います");
    io.RealList(x);
    io.RealList(y);
  }
}

template <class Io, class V>
void HoleList(Io& io, V& holes) {
  int count = 0;
  io.Count(count, holes.size());
  if constexpr (Io::kReading) {
    if (!io.ok()) return;
    io.IntList(holes, count);
  } else {
    io.IntList(holes);
  }
}

#define ORV_SXF_FIELDS(Type) template <class Io, class T> \
  std::enable_if_t<std::is_same_v<std::remove_const_t<T>, Type>> Describe(Io& io, T& v)

ORV_SXF_FIELDS(SxfLayer) { io.Str(v.name); io.Int(v.lflag); }
ORV_SXF_FIELDS(SxfPredefinedColour) { io.Str(v.name); }
ORV_SXF_FIELDS(SxfUserColour) { io.Int(v.red); io.Int(v.green); io.Int(v.blue); }
ORV_SXF_FIELDS(SxfPredefinedLineType) { io.Str(v.name); }
ORV_SXF_FIELDS(SxfUserLineType) {
  io.Str(v.name);
  io.Int(v.segment);
  if constexpr (Io::kReading) {
    if (io.ok() && (v.segment < 0 || v.segment > 8)) return io.Fail("ピッチの数が 0 から 8 の外です");
  }
  io.Reals(v.pitch, v.segment);
}
ORV_SXF_FIELDS(SxfWidth) { io.Real(v.width); }
ORV_SXF_FIELDS(SxfFont) { io.Str(v.name); }
ORV_SXF_FIELDS(SxfSheet) { io.Str(v.name); io.Int(v.type); io.Int(v.orient); io.Int(v.x); io.Int(v.y); }
ORV_SXF_FIELDS(SxfCompositeFigure) { io.Str(v.name); io.Int(v.flag); }
ORV_SXF_FIELDS(SxfCompositeCurve) { io.Int(v.color); io.Int(v.type); io.Int(v.line_width); io.Int(v.flag); }
ORV_SXF_FIELDS(SxfPointMarker) {
  io.Int(v.layer); io.Int(v.color); io.Real(v.x); io.Real(v.y); io.Int(v.marker); io.Real(v.rotation);
  io.Real(v.scale);
}
ORV_SXF_FIELDS(SxfLine) {
  AttrFields(io, v.attr); io.Real(v.start_x); io.Real(v.start_y); io.Real(v.end_x); io.Real(v.end_y);
}
ORV_SXF_FIELDS(SxfCircle) { AttrFields(io, v.attr); io.Real(v.center_x); io.Real(v.center_y); io.Real(v.radius); }
ORV_SXF_FIELDS(SxfArc) {
  AttrFields(io, v.attr); io.Real(v.center_x); io.Real(v.center_y); io.Real(v.radius); io.Int(v.direction);
  io.Real(v.start_angle); io.Real(v.end_angle);
}
ORV_SXF_FIELDS(SxfEllipse) {
  AttrFields(io, v.attr); io.Real(v.center_x); io.Real(v.center_y); io.Real(v.radius_x); io.Real(v.radius_y);
  io.Real(v.rotation);
}
ORV_SXF_FIELDS(SxfEllipseArc) {
  AttrFields(io, v.attr); io.Real(v.center_x); io.Real(v.center_y); io.Real(v.radius_x); io.Real(v.radius_y);
  io.Int(v.direction); io.Real(v.rotation); io.Real(v.start_angle); io.Real(v.end_angle);
}
ORV_SXF_FIELDS(SxfPolyline) { AttrFields(io, v.attr); PointLists(io, v.x, v.y); }
ORV_SXF_FIELDS(SxfSpline) { AttrFields(io, v.attr); io.Int(v.open_close); PointLists(io, v.x, v.y); }
ORV_SXF_FIELDS(SxfText) {
  io.Int(v.layer); io.Int(v.color); io.Int(v.font); io.Str(v.text); PlaceFields(io, v.place);
}
ORV_SXF_FIELDS(SxfFigureLocate) {
  io.Int(v.layer); io.Str(v.name); io.Real(v.x); io.Real(v.y); io.Real(v.angle); io.Real(v.scale_x);
  io.Real(v.scale_y);
}
ORV_SXF_FIELDS(SxfExternalSymbol) {
  io.Int(v.layer); io.Int(v.color_flag); io.Int(v.color); io.Str(v.name); io.Real(v.x); io.Real(v.y);
  io.Real(v.angle); io.Real(v.scale);
}
ORV_SXF_FIELDS(SxfLinearDimension) {
  AttrFields(io, v.attr); io.Real(v.start_x); io.Real(v.start_y); io.Real(v.end_x); io.Real(v.end_y);
  ExtensionFields(io, v.extension1); ExtensionFields(io, v.extension2);
  ArrowFields(io, v.arrow1); ArrowFields(io, v.arrow2); TextFields(io, v.text);
}
ORV_SXF_FIELDS(SxfAngularDimension) {
  AttrFields(io, v.attr); io.Real(v.center_x); io.Real(v.center_y); io.Real(v.radius);
  io.Real(v.start_angle); io.Real(v.end_angle);
  ExtensionFields(io, v.extension1); ExtensionFields(io, v.extension2);
  ArrowFields(io, v.arrow1); ArrowFields(io, v.arrow2); TextFields(io, v.text);
}
ORV_SXF_FIELDS(SxfRadiusDimension) {
  AttrFields(io, v.attr); io.Real(v.start_x); io.Real(v.start_y); io.Real(v.end_x); io.Real(v.end_y);
  ArrowFields(io, v.arrow); TextFields(io, v.text);
}
ORV_SXF_FIELDS(SxfDiameterDimension) {
  AttrFields(io, v.attr); io.Real(v.start_x); io.Real(v.start_y); io.Real(v.end_x); io.Real(v.end_y);
  ArrowFields(io, v.arrow1); ArrowFields(io, v.arrow2); TextFields(io, v.text);
}
ORV_SXF_FIELDS(SxfLabel) {
  AttrFields(io, v.attr); PointLists(io, v.x, v.y); io.Int(v.arrow_code); io.Real(v.arrow_size);
  TextFields(io, v.text);
}
ORV_SXF_FIELDS(SxfBalloon) {
  AttrFields(io, v.attr); PointLists(io, v.x, v.y); io.Real(v.center_x); io.Real(v.center_y);
  io.Real(v.radius); io.Int(v.arrow_code); io.Real(v.arrow_size); TextFields(io, v.text);
}
ORV_SXF_FIELDS(SxfFillColour) { io.Int(v.layer); io.Int(v.color); io.Int(v.outer); HoleList(io, v.holes); }
ORV_SXF_FIELDS(SxfFillHatching) {
  io.Int(v.layer);
  int count = 0;
  io.Count(count, v.patterns.size());
  std::vector<double> sx, sy, spacing, angle;
  std::vector<int> colour, type, width;
  if constexpr (Io::kReading) {
    if (!io.ok()) return;
    if (count < 1 || count > 4) return io.Fail("ハッチングのパターン数が 1 から 4 の外です");
    // The SXF common library writes each pattern as one list of its colour,
    // line type and width codes, start point, spacing and angle.
    if (io.NextListLength() == 7) {
      v.patterns.assign(count, SxfHatchPattern{});
      for (SxfHatchPattern& p : v.patterns) {
        std::vector<double> t;
        io.RealList(t, 7);
        if (!io.ok()) return;
        for (int i = 0; i < 3; ++i)
          if (t[i] != std::floor(t[i]) || std::abs(t[i]) > 1e9) return io.Fail("ハッチングのコードが整数ではありません");
        p = SxfHatchPattern{static_cast<int>(t[0]), static_cast<int>(t[1]), static_cast<int>(t[2]), t[3], t[4], t[5], t[6]};
      }
      io.Int(v.outer);
      HoleList(io, v.holes);
      return;
    }
  } else {
    if (v.patterns.empty() || v.patterns.size() > 4) io.Fail("ハッチングのパターン数が 1 から 4 の外です");
    for (const SxfHatchPattern& p : v.patterns) {
      colour.push_back(p.color); type.push_back(p.type); width.push_back(p.line_width);
      sx.push_back(p.start_x); sy.push_back(p.start_y); spacing.push_back(p.spacing); angle.push_back(p.angle);
    }
  }
  io.IntList(colour, count); io.IntList(type, count); io.IntList(width, count);
  io.RealList(sx, count); io.RealList(sy, count); io.RealList(spacing, count); io.RealList(angle, count);
  io.Int(v.outer);
  HoleList(io, v.holes);
  if constexpr (Io::kReading) {
    if (!io.ok()) return;
    v.patterns.assign(count, SxfHatchPattern{});
    for (int i = 0; i < count; ++i)
      v.patterns[i] = SxfHatchPattern{colour[i], type[i], width[i], sx[i], sy[i], spacing[i], angle[i]};
  }
}
ORV_SXF_FIELDS(SxfFillTiles) {
  io.Int(v.layer); io.Str(v.name); io.Int(v.color); io.Real(v.origin_x); io.Real(v.origin_y);
  io.Real(v.vector1_length); io.Real(v.vector1_angle); io.Real(v.vector2_length); io.Real(v.vector2_angle);
  io.Real(v.scale_x); io.Real(v.scale_y); io.Real(v.angle); io.Int(v.outer); HoleList(io, v.holes);
}
ORV_SXF_FIELDS(SxfExternalHatch) {
  io.Int(v.layer);
  io.Str(v.name);
  // The SXF common library follows the name with the area's boundary codes,
  // which nothing reads of a hatch defined outside the file.
  if constexpr (Io::kReading) io.SkipRest();
}

#undef ORV_SXF_FIELDS

// Instance names, in the order of the variants. Views (the literals end in a
// null, so data() is a C string too) compare by length first: the reading
// looks up a name for every instance of a file.
constexpr std::string_view kTableInstances[] = {
    "layer_feature", "pre_defined_colour_feature", "user_defined_colour_feature", "pre_defined_font_feature",
    "user_defined_font_feature", "width_feature", "text_font_feature"};
constexpr std::string_view kAssemblyInstances[] = {"drawing_sheet_feature", "sfig_org_feature",
                                              "composite_curve_org_feature"};
constexpr std::string_view kFeatureInstances[] = {
    "point_marker_feature", "line_feature", "circle_feature", "arc_feature", "ellipse_feature",
    "ellipse_arc_feature", "polyline_feature", "spline_feature", "text_string_feature", "sfig_locate_feature",
    "externally_defined_symbol_feature", "linear_dim_feature", "angular_dim_feature", "radius_dim_feature",
    "diameter_dim_feature", "label_feature", "balloon_feature", "fill_area_style_colour_feature",
    "fill_area_style_hatching_feature", "fill_area_style_tiles_feature", "externally_defined_hatch_feature"};
constexpr const char* kFeatureNames[] = {
    "POINT_MARKER", "LINE", "CIRCLE", "ARC", "ELLIPSE", "ELLIPSE_ARC", "POLYLINE", "SPLINE", "TEXT",
    "SFIG_LOCATE", "EXTERNALLY_DEFINED_SYMBOL", "LINEAR_DIMENSION", "ANGULAR_DIMENSION", "RADIUS_DIMENSION",
    "DIAMETER_DIMENSION", "LABEL", "BALLOON", "FILL_AREA_STYLE_COLOUR", "FILL_AREA_STYLE_HATCHING",
    "FILL_AREA_STYLE_TILES", "EXTERNALLY_DEFINED_HATCH"};
static_assert(std::size(kTableInstances) == std::variant_size_v<SxfTableEntry>);
static_assert(std::size(kAssemblyInstances) == std::variant_size_v<SxfAssembly>);
static_assert(std::size(kFeatureInstances) == std::variant_size_v<SxfFeature>);
static_assert(std::size(kFeatureNames) == std::variant_size_v<SxfFeature>);

// Builds variant alternative I from the arguments.
template <class Variant, std::size_t I = 0, class Reader = FieldReader, class Source>
bool ReadAlternative(std::size_t index, Source& args, Variant* out, std::string* why) {
  if constexpr (I < std::variant_size_v<Variant>) {
    if (index != I) return ReadAlternative<Variant, I + 1, Reader>(index, args, out, why);
    std::variant_alternative_t<I, Variant> value{};
    Reader reader(args);
    Describe(reader, SxfUnbox(value));
    if (!reader.Finish(why)) return false;
    *out = std::move(value);
    return true;
  } else {
    return false;
  }
}

// Appends the instance's arguments to *out (nothing appended when out is
// null: the values are only checked).
template <class Variant>
bool WriteAlternative(const Variant& value, std::string* out, std::string* why) {
  FieldWriter writer(out);
  std::visit([&](const auto& v) { Describe(writer, SxfUnbox(v)); }, value);
  writer.Flush();
  if (!writer.ok()) {
    *why = writer.why();
    return false;
  }
  return true;
}

// ---- The tokenizer of the P21 text -----------------------------------------

// ASCII classes without the locale lookups of <cctype>: the scanner asks
// them for every byte of a large file.
// One table lookup per byte instead of a chain of comparisons.
enum ByteClass : unsigned char { kSpaceByte = 1, kDigitByte = 2, kLetterByte = 4, kIdentifierByte = 8 };
constexpr auto kByteClasses = [] {
  std::array<unsigned char, 256> classes{};
  for (const char c : {' ', '\t', '\r', '\n', '\f', '\v'}) classes[static_cast<unsigned char>(c)] = kSpaceByte;
  for (int c = '0'; c <= '9'; ++c) classes[c] = kDigitByte | kIdentifierByte;
  for (int c = 'a'; c <= 'z'; ++c) classes[c] = kLetterByte | kIdentifierByte;
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] = kLetterByte | kIdentifierByte;
  classes['_'] = classes['-'] = kIdentifierByte;
  return classes;
}();
// Without the locale: the reading asks this once per instance.
inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline bool HasClass(char c, unsigned char mask) { return kByteClasses[static_cast<unsigned char>(c)] & mask; }
inline bool IsSpace(char c) { return HasClass(c, kSpaceByte); }
inline bool IsAsciiDigit(char c) { return HasClass(c, kDigitByte); }
inline bool IsAsciiAlnum(char c) { return HasClass(c, kDigitByte | kLetterByte); }

// Whether a feature comment starts at `at`: "/*SXF" and then white space or
// the instance. Other comments that start so ("/*SXF3" of the drawing's
// attributes) are plain comments: the reading steps over them whole.
bool FeatureCommentAt(std::string_view text, std::size_t at) {
  if (text.size() - at < 5 || text.compare(at, 5, "/*SXF") != 0) return false;
  return at + 5 == text.size() || IsSpace(text[at + 5]) || text[at + 5] == '#';
}
// The next feature comment from `from` on, npos when there is none.
std::size_t FindFeatureComment(std::string_view text, std::size_t from) {
  for (std::size_t at = text.find("/*SXF", from); at != std::string_view::npos; at = text.find("/*SXF", at + 5))
    if (FeatureCommentAt(text, at)) return at;
  return std::string_view::npos;
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  std::size_t pos() const { return pos_; }
  void set_pos(std::size_t pos) { pos_ = pos; }

  // The loops below count in a local: a byte read may alias pos_, so a
  // member counter would be stored back at every byte.
  void SkipSpace() { pos_ = Span(kSpaceByte); }
  // Skips white space and plain comments; stops before "/*SXF".
  bool SkipSpaceAndComments(std::string* error) {
    while (true) {
      SkipSpace();
      if (!StartsWith("/*") || FeatureCommentAt(text_, pos_)) return true;
      const std::size_t close = text_.find("*/", pos_ + 2);
      if (close == std::string_view::npos) {
        *error = "閉じていない注釈があります";
        return false;
      }
      pos_ = close + 2;
    }
  }
  bool StartsWith(std::string_view word) const {
    return text_.size() - pos_ >= word.size() && std::memcmp(text_.data() + pos_, word.data(), word.size()) == 0;
  }
  bool Take(std::string_view word) {
    if (!StartsWith(word)) return false;
    pos_ += word.size();
    return true;
  }
  // One punctuation byte: the scanner asks this several times per argument,
  // where a string comparison would cost a library call each time.
  bool Take(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  // Like Take when no white space follows the byte.
  bool TakeBare(char c) {
    if (text_.size() - pos_ < 2 || text_[pos_] != c || IsSpace(text_[pos_ + 1])) return false;
    ++pos_;
    return true;
  }
  // Like Take but ignores ASCII case (keywords of the header).
  bool TakeKeyword(std::string_view word) {
    if (text_.size() - pos_ < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
      if (AsciiUpper(text_[pos_ + i]) != word[i]) return false;
    pos_ += word.size();
    return true;
  }
  // `word` when it stands here as a whole identifier (no identifier byte
  // follows it).
  bool TakeIdentifier(std::string_view word) {
    if (!StartsWith(word)) return false;
    const std::size_t after = pos_ + word.size();
    if (after < text_.size() && HasClass(text_[after], kIdentifierByte)) return false;
    pos_ = after;
    return true;
  }
  std::string_view Identifier() {
    const std::size_t start = pos_;
    pos_ = Span(kIdentifierByte);
    return text_.substr(start, pos_ - start);
  }
  // How a string is quoted. Inside the feature comments the SXF common
  // library writes its strings with the apostrophes escaped by a backslash
  // (\'red\'), some of its versions with them doubled (''red''), and other
  // writers plainly ('red', apostrophes inside doubled) as the exchange
  // structure itself does.
  enum class Quote { kPlain, kBackslash, kDoubled };

  // Takes a string's opening quote, whichever form it has; false (nothing
  // taken) when no string starts here. Two apostrophes open the doubled
  // form only where they cannot be a plain empty string (a separator
  // follows them) nor a plain string starting with an apostrophe; four
  // before a separator are an empty string in a file that writes the
  // doubled form, else a plain string of one apostrophe.
  bool OpenString(Quote* form) {
    const std::size_t left = text_.size() - pos_;
    if (left >= 2 && text_[pos_] == '\\' && text_[pos_ + 1] == '\'') {
      pos_ += 2;
      *form = Quote::kBackslash;
      return true;
    }
    if (left == 0 || text_[pos_] != '\'') return false;
    if (left >= 3 && text_[pos_ + 1] == '\'') {
      const char after = text_[pos_ + 2];
      const bool doubled = after == '\''
                               ? doubled_seen_ && left >= 4 && text_[pos_ + 3] == '\'' && ClosesDoubled(pos_ + 2)
                               : after != ',' && after != ')' && !IsSpace(after);
      if (doubled) {
        pos_ += 2;
        *form = Quote::kDoubled;
        doubled_seen_ = true;
        return true;
      }
    }
    ++pos_;
    *form = Quote::kPlain;
    return true;
  }
  // A quoted string after its opening quote (OpenString). Double-byte
  // characters are taken whole so a trail byte 0x5C or 0x27 never escapes or
  // ends the string.
  bool QuotedString(Arg* out, std::string* error, Quote form = Quote::kPlain) {
    const std::size_t start = pos_;
    out->escaped = false;
    // The string is copied once it holds an escape: from then on every byte
    // goes to `owned`.
    const auto unescaped = [&](char c) {
      if (!out->escaped) {
        out->escaped = true;
        out->owned.assign(text_.substr(start, pos_ - start));
      }
      out->owned.push_back(c);
    };
    while (pos_ < text_.size()) {
      const unsigned char c = static_cast<unsigned char>(text_[pos_]);
      if (c >= 0x80 && platform::IsCp932LeadByte(c) && pos_ + 1 < text_.size()) {
        if (out->escaped) out->owned.append(text_.substr(pos_, 2));
        pos_ += 2;
        continue;
      }
      const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
      if (form == Quote::kBackslash && c == '\\' && next == '\'') {
        // The closing quote is followed by the next argument or the end of
        // the list; any other is an apostrophe of the text.
        if (ClosesAt(pos_ + 2)) {
          out->raw = text_.substr(start, pos_ - start);
          pos_ += 2;
          return true;
        }
        unescaped('\'');
        pos_ += 2;
        continue;
      }
      if (form == Quote::kDoubled && c == '\'' && next == '\'' && ClosesDoubled(pos_)) {
        out->raw = text_.substr(start, pos_ - start);
        pos_ += 2;
        return true;
      }
      const bool doubled_quote = form == Quote::kPlain && c == '\'' && next == '\'';
      const bool doubled_backslash = c == '\\' && next == '\\';
      if (doubled_quote || doubled_backslash) {
        unescaped(static_cast<char>(c));
        pos_ += 2;
        continue;
      }
      if (form == Quote::kPlain && c == '\'') {
        out->raw = text_.substr(start, pos_ - start);
        ++pos_;
        return true;
      }
      if (out->escaped) out->owned.push_back(static_cast<char>(c));
      ++pos_;
    }
    *error = "閉じていない文字列があります";
    return false;
  }
  // Skips a P21 statement up to its ';', stepping over strings.
  bool SkipStatement(std::string* error) {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      Quote form = Quote::kPlain;
      if ((c == '\'' || c == '\\') && OpenString(&form)) {
        Arg ignored;
        if (!QuotedString(&ignored, error, form)) return false;
        continue;
      }
      ++pos_;
      if (c == ';') return true;
    }
    *error = "文が ';' で終わっていません";
    return false;
  }
  // An unquoted value (a number, an enumeration, $); false when there is none.
  bool Token(Arg* out) {
    out->kind = Arg::kToken;
    out->escaped = false;
    const std::size_t start = pos_;
    while (pos_ < text_.size()) {
      const char t = text_[pos_];
      if (t == ',' || t == ')' || t == '\'' || t == '(' || IsSpace(t) || (t == 'S' && StartsWith("SXF*/"))) break;
      ++pos_;
    }
    out->raw = text_.substr(start, pos_ - start);
    return pos_ != start;
  }
  // A quoted plain decimal ('-12.5': an optional minus, at most 15 digits
  // with at most one point among them), the form of nearly every number of a
  // file, read in one pass with the value ReadPlainDecimal gives; the
  // scanner then stands after the closing apostrophe. Anything else gives
  // false and leaves the scanner where it was.
  bool QuotedDecimal(double* value) {
    const char* p = text_.data() + pos_;
    const char* const end = text_.data() + text_.size();
    if (p == end || *p != '\'') return false;
    double read = 0;
    p = PlainDecimalAt(p + 1, end, &read);
    if (!p || !ClosingQuote(p)) return false;
    *value = read;
    pos_ = static_cast<std::size_t>(p + 1 - text_.data());
    return true;
  }
  // A quoted plain integer ('-123', at most nine characters with the minus),
  // as ReadPlainInt takes it, the same way as QuotedDecimal.
  bool QuotedInt(int* value) {
    const char* p = text_.data() + pos_;
    const char* const end = text_.data() + text_.size();
    if (p == end || *p != '\'') return false;
    const char* const first = ++p;
    const bool negative = p != end && *p == '-';
    p += negative;
    // Nine characters at most, so the sum cannot overflow; a tenth digit is
    // no closing apostrophe.
    const char* const stop = end - first > 9 ? first + 9 : end;
    int sum = 0;
    const char* const digits = p;
    while (p < stop && static_cast<unsigned char>(*p - '0') < 10) sum = sum * 10 + (*p++ - '0');
    if (p == digits || !ClosingQuote(p)) return false;
    *value = negative ? -sum : sum;
    pos_ = static_cast<std::size_t>(p + 1 - text_.data());
    return true;
  }

  // An argument list after its '('; fills *args. A misfit inside the
  // parentheses leaves *bad set but still finds the closing parenthesis.
  bool Arguments(std::vector<Arg>* args, int depth, std::string* error) {
    SkipSpace();
    if (Take(')')) return true;
    while (true) {
      SkipSpace();
      if (AtEnd()) break;
      if (args->size() >= kMaxListLength) {
        *error = "引数が多すぎます";
        return false;
      }
      // Filled in its place: an argument moved into the list would cost a
      // move and a destruction for each of the millions in a large file.
      Arg& arg = args->emplace_back();
      const char c = text_[pos_];
      Quote form = Quote::kPlain;
      if ((c == '\'' || c == '\\') && OpenString(&form)) {
        arg.kind = Arg::kString;
        if (!QuotedString(&arg, error, form)) return false;
      } else if (c == '(') {
        if (depth >= kMaxListDepth) {
          *error = "リストの入れ子が深すぎます";
          return false;
        }
        ++pos_;
        arg.kind = Arg::kList;
        if (!Arguments(&arg.items, depth + 1, error)) return false;
      } else if (!Token(&arg)) {
        *error = "引数が読めません";
        return false;
      }
      SkipSpace();
      if (Take(',')) continue;
      if (Take(')')) return true;
      *error = "引数の後に ',' か ')' がありません";
      return false;
    }
    *error = "引数の並びが閉じていません";
    return false;
  }
  std::size_t Find(std::string_view word) const { return text_.find(word, pos_); }
  // The line of a position; positions come in increasing order, so the
  // count goes on from the last one asked.
  std::size_t LineAt(std::size_t pos) {
    if (pos < line_pos_) line_pos_ = 0, line_ = 1;
    for (; line_pos_ < pos && line_pos_ < text_.size(); ++line_pos_) line_ += text_[line_pos_] == '\n';
    return line_;
  }

 private:
  // Where the run of bytes of `classes` from pos_ on ends.
  std::size_t Span(unsigned char classes) const {
    std::size_t at = pos_;
    const std::size_t size = text_.size();
    const char* const data = text_.data();
    while (at < size && HasClass(data[at], classes)) ++at;
    return at;
  }
  // Whether a string's closing quote can end right before `at`: only white
  // space lies between it and the next argument, the end of the list or of
  // the text.
  bool ClosesAt(std::size_t at) const {
    while (at < text_.size() && IsSpace(text_[at])) ++at;
    return at >= text_.size() || text_[at] == ',' || text_[at] == ')';
  }
  // Whether the two apostrophes at `at` close a string of the doubled form.
  bool ClosesDoubled(std::size_t at) const { return ClosesAt(at + 2); }
  // Whether `p` is a string's closing apostrophe (not one of a doubled pair).
  bool ClosingQuote(const char* p) const {
    const char* const end = text_.data() + text_.size();
    return p != end && *p == '\'' && (p + 1 == end || p[1] != '\'');
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_pos_ = 0, line_ = 1;
  bool doubled_seen_ = false;  // a string of the doubled form was read
};

// Reads the fields of a feature straight from the text as the descriptions
// ask for them, without a list of arguments being built first. It takes only
// the plain forms nearly every file writes (quoted plain numbers, quoted
// strings, parenthesised lists of quoted plain numbers); anything else fails
// it, and the caller then reads the instance the general way, which finds the
// same values or says what is wrong.
class InPlaceReader {
 public:
  static constexpr bool kReading = true;
  explicit InPlaceReader(Scanner& in) : in_(in) {}

  void Int(int& value) {
    if (ok_ && !(Separator() && in_.QuotedInt(&value))) ok_ = false;
  }
  void Real(double& value) {
    if (ok_ && !(Separator() && in_.QuotedDecimal(&value))) ok_ = false;
  }
  void Str(std::string& value) {
    std::string ignored;
    Scanner::Quote form = Scanner::Quote::kPlain;
    if (!ok_ || !Separator() || !in_.OpenString(&form) || !in_.QuotedString(&slot_, &ignored, form)) {
      ok_ = false;
      return;
    }
    value.assign(WholeCharacters(slot_.text()));
  }
  void Count(int& count, std::size_t) {
    Int(count);
    if (ok_ && count < 0) ok_ = false;
  }
  void RealList(std::vector<double>& values, int expected = -1) {
    List(values, expected, [this](double* v) { return in_.QuotedDecimal(v); });
  }
  void IntList(std::vector<int>& values, int expected = -1) {
    List(values, expected, [this](int* v) { return in_.QuotedInt(v); });
  }
  // Not known here; the forms it tells apart do not both read in place.
  int NextListLength() { return -1; }
  // Only the instance's end reads in place: more arguments read the general way.
  void SkipRest() {}
  bool Finish(std::string*) {
    in_.SkipSpace();
    return ok_ && in_.Take(')');
  }
  bool ok() const { return ok_; }
  void Fail(const char*) { ok_ = false; }

 private:
  // The comma before every field but the first.
  bool Separator() {
    // Files mostly write the values with no space about their commas.
    if (!first_ && in_.TakeBare(',')) return true;
    in_.SkipSpace();
    if (first_) {
      first_ = false;
      return true;
    }
    if (!in_.Take(',')) return false;
    in_.SkipSpace();
    return true;
  }
  template <class T, class Read>
  void List(std::vector<T>& values, int expected, Read read) {
    if (!ok_ || !Separator() || !in_.Take('(')) {
      ok_ = false;
      return;
    }
    values.clear();
    in_.SkipSpace();
    if (!in_.Take(')')) {
      while (true) {
        T value{};
        in_.SkipSpace();
        if (values.size() >= kMaxListLength || !read(&value)) {
          ok_ = false;
          return;
        }
        values.push_back(value);
        in_.SkipSpace();
        if (in_.Take(')')) break;
        if (!in_.Take(',')) {
          ok_ = false;
          return;
        }
      }
    }
    if (expected >= 0 && values.size() != static_cast<std::size_t>(expected)) ok_ = false;
  }

  Scanner& in_;
  Arg slot_;  // a string's room, kept from one to the next
  bool first_ = true;
  bool ok_ = true;
};

template <std::size_t N>
int IndexOf(const std::string_view (&names)[N], std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i);
  return -1;
}

// Lower-cases an identifier into *out, whose room is kept from call to call.
void AssignLowerAscii(std::string_view text, std::string* out) {
  out->assign(text);
  for (char& c : *out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

// The header: FILE_DESCRIPTION gives the level, FILE_NAME the names.
void ReadHeaderStatement(const std::string& keyword, const std::vector<Arg>& args, SfcHeader* header) {
  auto text = [&](std::size_t i) -> std::string {
    if (i >= args.size()) return {};
    const Arg& a = args[i];
    if (a.kind == Arg::kString) return std::string(a.text());
    if (a.kind == Arg::kList && !a.items.empty() && a.items[0].kind == Arg::kString)
      return std::string(a.items[0].text());
    return {};
  };
  if (keyword == "FILE_DESCRIPTION") {
    const std::string description = text(0);
    const std::size_t level = description.find("level");
    if (level != std::string::npos && level + 5 < description.size()) {
      const char digit = description[level + 5];
      if (digit >= '1' && digit <= '9') header->level = digit - '0';
    }
  } else if (keyword == "FILE_NAME") {
    header->file_name = text(0);
    header->time_stamp = text(1);
    header->author = text(2);
    header->organization = text(3);
    header->translator = text(5);
  }
}

// The head of the instance in a feature comment, after "/*SXF": "#n = name("
// with the name in lower case: a view of the text itself when it is written
// so (as nearly always), else of a lower-cased copy. A file's instances come
// in long runs of one kind, so a name spelt as the one before is taken as it
// without being scanned and looked up again.
class InstanceHeads {
 public:
  // True when the arguments follow.
  bool Read(Scanner& in) {
    in.SkipSpace();
    const std::string_view previous = name_;
    const int previous_index = feature_index_;
    name_ = {};
    feature_index_ = -1;
    if (!in.Take('#')) return false;
    in.Identifier();  // the instance number carries nothing
    in.SkipSpace();
    if (!in.Take('=')) return false;
    in.SkipSpace();
    if (!previous.empty() && in.TakeIdentifier(previous)) {
      name_ = previous;
      feature_index_ = previous_index;
    } else {
      name_ = in.Identifier();
      if (std::any_of(name_.begin(), name_.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
        AssignLowerAscii(name_, &lowered_);
        name_ = lowered_;
      }
      feature_index_ = IndexOf(kFeatureInstances, name_);
    }
    in.SkipSpace();
    return !name_.empty() && in.Take('(');
  }
  std::string_view name() const { return name_; }
  // The name's place among the feature instances, -1 when it names none.
  int feature_index() const { return feature_index_; }

 private:
  std::string_view name_;
  std::string lowered_;  // the name's room when it had to be lower-cased
  int feature_index_ = -1;
};

// Calls f with std::integral_constant<std::size_t, index>: the alternative
// as a type, for code that builds it where it is to stay.
template <class Variant, class F, std::size_t I = 0>
void WithAlternativeIndex(std::size_t index, F&& f) {
  if constexpr (I < std::variant_size_v<Variant>) {
    if (index != I) return WithAlternativeIndex<Variant, F, I + 1>(index, std::forward<F>(f));
    f(std::integral_constant<std::size_t, I>{});
  }
}

// The arguments of a feature instance read straight from the text into
// *value, a kind made afresh, and the comment's end: true when `in` stands
// after "SXF*/". The value is filled where it is to stay, so a feature is
// not built aside and moved for each of the many a large file holds.
template <class Kind>
bool ReadKindInPlace(Scanner& in, Kind* value) {
  InPlaceReader reader(in);
  Describe(reader, SxfUnbox(*value));
  if (!reader.Finish(nullptr)) return false;
  in.SkipSpace();
  in.Take(';');
  in.SkipSpace();
  return in.Take("SXF*/");
}

// The same for alternative `index` of *feature, which it replaces.
bool ReadFeatureInPlace(Scanner& in, int index, SxfFeature* feature) {
  bool read = false;
  WithAlternativeIndex<SxfFeature>(static_cast<std::size_t>(index), [&](auto alternative) {
    read = ReadKindInPlace(in, &feature->template emplace<decltype(alternative)::value>());
  });
  return read;
}

// Steps over white space and plain comments to the next statement of a
// section: kEnded after the section's closing "ENDSEC;", kFailed (with
// *error) where a comment is left open or the text ends first.
enum class SectionStep { kStatement, kEnded, kFailed };
SectionStep NextInSection(Scanner& in, const char* unterminated, std::string* error) {
  if (!in.SkipSpaceAndComments(error)) return SectionStep::kFailed;
  if (in.AtEnd()) {
    *error = unterminated;
    return SectionStep::kFailed;
  }
  if (!in.TakeKeyword("ENDSEC")) return SectionStep::kStatement;
  in.SkipSpace();
  in.Take(';');
  return SectionStep::kEnded;
}

// The features of a large file read ahead on worker threads, piece by piece
// of the text. The reading in order takes each feature whose comment it meets
// at the place a worker read it, and reads everything else itself, so a piece
// that starts inside a string, or a feature that does not read this way,
// changes nothing but the time. The reading in order never waits long on a
// worker, which on a busy machine may get no core for a while: a piece nobody
// has begun it reads itself, and from a piece whose worker makes no progress
// it takes what is read and reads the rest itself.
class FeatureReadAhead {
 public:
  // The kinds read ahead (the large ones, dimensions, labels, balloons and
  // tiles, are read in order), as a list of types: a worker keeps each item
  // at the size of its own kind, so a line takes half the room of a text and
  // a large file's items fault in half the fresh pages.
  using SmallKinds = std::variant<SxfPointMarker, SxfLine, SxfCircle, SxfArc, SxfEllipse, SxfEllipseArc,
                                  SxfPolyline, SxfSpline, SxfText, SxfFigureLocate, SxfExternalSymbol,
                                  SxfFillColour, SxfFillHatching, SxfExternalHatch>;
  // The head of an item; the feature of kind `kind` (in SmallKinds) follows
  // it, and the next item follows `size` bytes after the head.
  struct Item {
    std::size_t at = 0;        // where its "/*SXF" starts
    std::uint32_t length = 0;  // to after its "SXF*/"
    std::uint8_t kind = 0;
    // One more than the count of white-space bytes between its end and the
    // next "/*SXF", or 0 when something else lies between them (or nothing
    // follows): the reading in order then goes on at the next feature
    // without looking at the text in between.
    std::uint8_t spaces_after = 0;
    std::uint16_t size = 0;
    std::size_t end() const { return at + length; }
    // Where the next "/*SXF" starts when only white space leads to it.
    std::size_t next_feature() const { return spaces_after > 0 ? end() + spaces_after - 1 : 0; }
    void* feature() { return this + 1; }
    // Moves the feature to the end of *list.
    SxfFeature& MoveTo(SxfFeatureList* list) {
      SxfFeature* moved = nullptr;
      WithFeature(this, [&](auto& value) { moved = &list->emplace_back(std::move(value)); });
      return *moved;
    }
  };
  static_assert(sizeof(Item) == 16);  // a multiple of every kind's alignment
  static_assert(std::variant_size_v<SmallKinds> <= 0xFF);

  FeatureReadAhead() = default;
  FeatureReadAhead(const FeatureReadAhead&) = delete;
  FeatureReadAhead& operator=(const FeatureReadAhead&) = delete;
  // The threads end before what they read and fill goes, also when the
  // reading in order gives up early.
  ~FeatureReadAhead() {
    Stop();
    Release();
  }

  // Reads ahead from `from` on when the text is large enough to gain by it.
  void Start(std::string_view bytes, std::size_t from) {
    constexpr std::size_t kLeastPiece = 64 * 1024;
    const std::size_t size = bytes.size() > from ? bytes.size() - from : 0;
    // As many as the machine has (up to 8), also when the process may use
    // fewer: on two processors eight workers read a large file faster than
    // two did (measured with the drawing converted beside the reading).
    const std::size_t threads = std::min<std::size_t>({std::thread::hardware_concurrency(), 8, size / kLeastPiece});
    if (threads < 2) return;
    // Several pieces a worker: one that gets no core holds up little.
    const std::size_t count = std::min(threads * 4, size / kLeastPiece);
    try {
      pieces_ = std::vector<Piece>(count);
      // The reading in order takes items three to four times as fast as a
      // worker reads them, so it waits on the first piece until that is
      // read. The first pieces therefore start small and grow, each read by
      // the time the reading in order reaches it; the others share the
      // rest evenly.
      const std::size_t even = size / count;
      std::vector<std::size_t> lengths;
      for (double length = std::max<double>(kLeastPiece, even / 8.0);
           length < even && lengths.size() + 1 < count; length *= 1.3)
        lengths.push_back(static_cast<std::size_t>(length));
      std::size_t ramp = 0;
      for (const std::size_t length : lengths) ramp += length;
      const std::size_t rest_each = (size - ramp) / (count - lengths.size());
      std::size_t items = 0, begin = from;
      for (std::size_t i = 0; i < count; ++i) {
        Piece& piece = pieces_[i];
        piece.begin = begin;
        piece.end = i + 1 == count ? bytes.size() : begin + (i < lengths.size() ? lengths[i] : rest_each);
        begin = piece.end;
        // A byte of room for each byte of text: an item takes less than its text
        // in the forms files commonly write (a piece that fills up is read
        // on in order).
        piece.room = (piece.end - piece.begin + 4096) / kItemAlign * kItemAlign;
        items += piece.room;
      }
      // One block for the items of all pieces, mapped with large pages: the
      // workers fault it in a few large pages instead of thousands of small
      // ones, and it goes back in one step.
      storage_ = static_cast<char*>(platform::AllocateArrayBlock(items, false));
      storage_bytes_ = items;
      char* at = storage_;
      for (Piece& piece : pieces_) {
        piece.base = at;
        at += piece.room;
      }
    } catch (...) {
      pieces_.clear();  // out of memory: everything is read in order
      return;
    }
    for (std::size_t i = 0; i < threads; ++i) {
      try {
        threads_.emplace_back(kWorkerStackBytes, [this, bytes] { Work(bytes); });
      } catch (...) {
        break;  // no further thread: the others and the reading in order do it
      }
    }
  }
  // Asks the workers to end and waits for them.
  void Stop() {
    stop_.store(true, std::memory_order_relaxed);
    for (platform::WorkerThread& thread : threads_) thread.join();
    threads_.clear();
  }
  // The feature read ahead for the comment at `at`, or null. Asked in
  // increasing order of `at`.
  Item* Find(std::size_t at) {
    while (piece_ < pieces_.size()) {
      Piece& piece = pieces_[piece_];
      if (at < piece.begin) return nullptr;
      if (at >= piece.end) {
        Leave(piece);
        ++piece_;
        next_ = 0;
        entered_ = false;
        continue;
      }
      if (!entered_) {
        entered_ = true;
        int expected = kFree;
        in_order_ = piece.state.compare_exchange_strong(expected, kInOrder, std::memory_order_acq_rel);
      }
      if (in_order_) return nullptr;
      while (true) {
        const bool finished = piece.state.load(std::memory_order_acquire) == kRead;
        const std::size_t published = piece.published.load(std::memory_order_acquire);
        while (next_ < published && ItemAt(piece, next_)->at < at) next_ += ItemAt(piece, next_)->size;
        if (next_ < published) {
          Item* item = ItemAt(piece, next_);
          return item->at == at ? item : nullptr;
        }
        if (finished) return nullptr;
        if (!WaitForProgress(piece, published)) {
          piece.abandoned.store(true, std::memory_order_relaxed);
          in_order_ = true;
          return nullptr;
        }
      }
    }
    return nullptr;
  }

 private:
  enum State : int { kFree, kReading, kRead, kInOrder };
  // A worker reads features in place, without recursion: a small stack
  // holds it many times over, and the workers' stacks are then kept for
  // the next file instead of being mapped and unmapped for each one.
  static constexpr std::size_t kWorkerStackBytes = std::size_t{1} << 20;
  static constexpr std::size_t kItemAlign = 8;
  static constexpr std::size_t ItemBytes(std::size_t feature) {
    return sizeof(Item) + (feature + kItemAlign - 1) / kItemAlign * kItemAlign;
  }
  // Calls f with the feature of `item` as its own type.
  template <class F, std::size_t I = 0>
  static void WithFeature(Item* item, F&& f) {
    if constexpr (I < std::variant_size_v<SmallKinds>) {
      if (item->kind != I) return WithFeature<F, I + 1>(item, std::forward<F>(f));
      f(*std::launder(static_cast<std::variant_alternative_t<I, SmallKinds>*>(item->feature())));
    }
  }
  // The index of T in SmallKinds (their count when it is none of them).
  template <class T, std::size_t I = 0>
  static constexpr std::size_t KindOf() {
    if constexpr (I == std::variant_size_v<SmallKinds>) {
      return I;
    } else if constexpr (std::is_same_v<T, std::variant_alternative_t<I, SmallKinds>>) {
      return I;
    } else {
      return KindOf<T, I + 1>();
    }
  }
  struct Piece {
    std::size_t begin = 0, end = 0;
    // Room for `room` bytes of items in the block of all pieces, so what the
    // worker has read never moves; the worker fills `made` of them, the
    // reading in order looks only at the first `published`.
    char* base = nullptr;
    std::size_t room = 0, made = 0;
    std::atomic<int> state{kFree};
    std::atomic<std::size_t> published{0};
    std::atomic<bool> abandoned{false};  // the reading in order took it over
    // Where the items of a kind with a destructor to run lie (texts'
    // strings, polylines' points): leaving a piece destroys those alone
    // instead of walking every item of it once more.
    std::vector<std::size_t> destroyed_later;
  };

  // The reading in order is done with `piece`: what its worker read goes
  // now, while it is still in the cache, instead of in one pass over all
  // pieces at the end. A piece whose worker may still add to it stays.
  static void Leave(Piece& piece) {
    if (piece.state.load(std::memory_order_acquire) == kRead) Destroy(&piece);
  }
  static Item* ItemAt(const Piece& piece, std::size_t offset) {
    return std::launder(reinterpret_cast<Item*>(piece.base + offset));
  }
  static void Destroy(Piece* piece) {
    for (const std::size_t offset : piece->destroyed_later) {
      WithFeature(ItemAt(*piece, offset), [](auto& value) {
        if constexpr (!std::is_trivially_destructible_v<std::decay_t<decltype(value)>>) std::destroy_at(&value);
      });
    }
    piece->destroyed_later.clear();
    piece->made = 0;
  }
  // Once the workers have ended: what is left of the items, and their block.
  void Release() {
    for (Piece& piece : pieces_) Destroy(&piece);
    if (storage_) platform::FreeArrayBlock(storage_, storage_bytes_);
    storage_ = nullptr;
  }

  // Reads each piece nobody has begun, one after another.
  void Work(std::string_view bytes) {
    while (!stop_.load(std::memory_order_relaxed)) {
      const std::size_t i = next_piece_.fetch_add(1, std::memory_order_relaxed);
      if (i >= pieces_.size()) return;
      Piece& piece = pieces_[i];
      int expected = kFree;
      if (!piece.state.compare_exchange_strong(expected, kReading, std::memory_order_acq_rel)) continue;
      ReadPiece(bytes, &piece);
      piece.state.store(kRead, std::memory_order_release);
    }
  }
  void ReadPiece(std::string_view bytes, Piece* piece) {
    try {
      Scanner in(bytes);
      InstanceHeads head;
      for (std::size_t at = FindFeatureComment(bytes, piece->begin); at != std::string_view::npos && at < piece->end;) {
        if (stop_.load(std::memory_order_relaxed) || piece->abandoned.load(std::memory_order_relaxed)) return;
        std::size_t next = at + 5;
        std::size_t following = std::string_view::npos;  // the next "/*SXF", once looked for
        in.set_pos(next);
        bool full = false;
        if (head.Read(in)) {
          if (const int index = head.feature_index(); index >= 0) {
            WithAlternativeIndex<SxfFeature>(static_cast<std::size_t>(index), [&](auto alternative) {
              using Kind = std::variant_alternative_t<decltype(alternative)::value, SxfFeature>;
              constexpr std::size_t kind = KindOf<Kind>();
              // The large kinds are left to the reading in order.
              if constexpr (kind < std::variant_size_v<SmallKinds>) {
                constexpr std::size_t size = ItemBytes(sizeof(Kind));
                static_assert(alignof(Kind) <= kItemAlign && size <= 0xFFFF);
                if (piece->room - piece->made < size) {
                  full = true;
                  return;
                }
                constexpr bool kDestroyed = !std::is_trivially_destructible_v<Kind>;
                std::vector<std::size_t>& later = piece->destroyed_later;
                // Room first: once the item is made, noting it must not fail.
                if (kDestroyed && later.size() == later.capacity())
                  later.reserve(std::max<std::size_t>(64, 2 * later.size()));
                // Read at its place in the piece; the head before it is made
                // once the feature's length is known.
                char* const place = piece->base + piece->made;
                Kind* const value = ::new (static_cast<void*>(place + sizeof(Item))) Kind{};
                bool read = false;
                try {
                  read = ReadKindInPlace(in, value);
                } catch (...) {
                  std::destroy_at(value);
                  throw;
                }
                if (read) next = in.pos();
                if (!read || next - at > 0xFFFFFFFFu) {
                  std::destroy_at(value);
                  full = read;
                  return;
                }
                // Nearly always only a line end leads to the next feature:
                // that is looked at first, the text searched only else.
                std::size_t space = next;
                while (space < bytes.size() && space - next < 0xFF && IsSpace(bytes[space])) ++space;
                std::uint8_t spaces_after = 0;
                if (space - next < 0xFF && FeatureCommentAt(bytes, space)) {
                  following = space;
                  spaces_after = static_cast<std::uint8_t>(space - next + 1);
                } else {
                  following = FindFeatureComment(bytes, next);
                }
                ::new (static_cast<void*>(place)) Item{at, static_cast<std::uint32_t>(next - at),
                                                       static_cast<std::uint8_t>(kind), spaces_after,
                                                       static_cast<std::uint16_t>(size)};
                if (kDestroyed) later.push_back(piece->made);
                piece->made += size;
                piece->published.store(piece->made, std::memory_order_release);
              }
            });
          }
        }
        if (full) return;  // the rest is read in order
        at = following != std::string_view::npos ? following : FindFeatureComment(bytes, next);
      }
    } catch (...) {
      // Out of memory: what is published stands, the reading in order does the rest.
    }
  }
  // Waits a little while the worker of `piece` reads on from `published`
  // items; false when it has made no progress for a while (it gets no core).
  static bool WaitForProgress(const Piece& piece, std::size_t published) {
    constexpr auto kPatience = std::chrono::microseconds(200);
    const auto start = std::chrono::steady_clock::now();
    while (piece.published.load(std::memory_order_acquire) == published &&
           piece.state.load(std::memory_order_acquire) != kRead) {
      if (std::chrono::steady_clock::now() - start > kPatience) return false;
      std::this_thread::yield();
    }
    return true;
  }

  std::vector<Piece> pieces_;
  char* storage_ = nullptr;  // the items of all pieces
  std::size_t storage_bytes_ = 0;
  std::atomic<std::size_t> next_piece_{0};
  std::atomic<bool> stop_{false};
  std::vector<platform::WorkerThread> threads_;
  // The reading in order: its piece, its next item there, and whether it
  // reads that piece itself.
  std::size_t piece_ = 0, next_ = 0;
  bool entered_ = false, in_order_ = false;
};

}  // namespace

// ---- Names and codes -------------------------------------------------------

int PredefinedColourCode(std::string_view name) { return IndexOf(kColourNames, name) + 1; }
int PredefinedLineTypeCode(std::string_view name) { return IndexOf(kLineTypeNames, name) + 1; }
const char* PredefinedColourName(int code) { return code >= 1 && code <= 16 ? kColourNames[code - 1].data() : nullptr; }
const char* PredefinedLineTypeName(int code) {
  return code >= 1 && code <= 15 ? kLineTypeNames[code - 1].data() : nullptr;
}

const char* FeatureName(const SxfFeature& feature) { return kFeatureNames[feature.index()]; }
const char* SfcInstanceName(const SxfFeature& feature) { return kFeatureInstances[feature.index()].data(); }

int SfcCodeBook::TableCode(const SxfTableEntry& entry, std::string* why) {
  auto next = [&](int* counter, int first, int last, const char* what) {
    if (first + *counter > last) {
      *why = std::string(what) + "が多すぎます";
      return 0;
    }
    return first + (*counter)++;
  };
  switch (TableKindOf(entry)) {
    case kSxfLayerTable: return next(&layers_, 1, 256, "レイヤ");
    case kSxfPredefinedColourTable: {
      const int code = PredefinedColourCode(std::get<SxfPredefinedColour>(entry).name);
      if (code == 0) *why = "既定義色の名前ではありません";
      return code;
    }
    case kSxfUserColourTable: {
      const SxfUserColour& c = std::get<SxfUserColour>(entry);
      for (int v : {c.red, c.green, c.blue})
        if (v < 0 || v > 255) {
          *why = "色の値が 0 から 255 の外です";
          return 0;
        }
      return next(&user_colours_, 17, 256, "ユーザ定義色");
    }
    case kSxfPredefinedLineTypeTable: {
      const int code = PredefinedLineTypeCode(std::get<SxfPredefinedLineType>(entry).name);
      if (code == 0) *why = "既定義線種の名前ではありません";
      return code;
    }
    case kSxfUserLineTypeTable: {
      const SxfUserLineType& t = std::get<SxfUserLineType>(entry);
      if (t.segment < 0 || t.segment > 8 || t.segment % 2 != 0) {
        *why = "ピッチの数が偶数で 8 以下ではありません";
        return 0;
      }
      return next(&user_line_types_, 16, 32, "ユーザ定義線種");
    }
    case kSxfWidthTable:
      if (!(std::get<SxfWidth>(entry).width >= 0)) {
        *why = "線幅が負です";
        return 0;
      }
      return next(&widths_, 1, 16, "線幅");
    case kSxfFontTable: return next(&fonts_, 1, 1024, "文字フォント");
  }
  return 0;
}

int SfcCodeBook::AssemblyCode(const SxfAssembly& assembly, std::string* why) {
  switch (AssemblyKindOf(assembly)) {
    case kSxfSheetAssembly:
      if (sheets_ > 0) {
        *why = "用紙が二つあります";
        return 0;
      }
      return ++sheets_;
    case kSxfCompositeFigureAssembly: {
      const std::string& name = std::get<SxfCompositeFigure>(assembly).name;
      if (name.empty() || HasFigure(name)) {
        *why = name.empty() ? "複合図形の名前が空です" : "同じ名前の複合図形があります";
        return 0;
      }
      figure_names_.push_back(name);
      return ++figures_;
    }
    case kSxfCompositeCurveAssembly: return ++curves_;
  }
  return 0;
}

bool SfcCodeBook::HasFigure(std::string_view name) const {
  for (const std::string& known : figure_names_)
    if (known == name) return true;
  return false;
}

bool SfcCodeBook::CheckReferences(const SxfFeature& feature, std::string* why) const {
  auto curves_ok = [&](int outer, const std::vector<int>& holes) {
    if (!HasCurve(outer)) {
      *why = "外形の複合曲線がありません";
      return false;
    }
    for (int hole : holes)
      if (!HasCurve(hole)) {
        *why = "穴の複合曲線がありません";
        return false;
      }
    return true;
  };
  if (const auto* locate = std::get_if<SxfFigureLocate>(&feature)) {
    if (!HasFigure(locate->name)) {
      *why = "配置する複合図形がその前にありません: 「" + platform::Cp932ToUtf8(locate->name) + "」";
      return false;
    }
  } else if (const auto* fill = std::get_if<SxfFillColour>(&feature)) {
    return curves_ok(fill->outer, fill->holes);
  } else if (const auto* hatch = std::get_if<SxfFillHatching>(&feature)) {
    return curves_ok(hatch->outer, hatch->holes);
  } else if (const auto* tiles = SxfFeatureIf<SxfFillTiles>(feature)) {
    // The tile's name picks a built-in shape, not a figure.
    return curves_ok(tiles->outer, tiles->holes);
  }
  return true;
}

// ---- Handing over features ------------------------------------------------

void SfcFeatureFeed::Begin(const std::vector<SfcTable>& tables, const SxfFeature* first, std::size_t expected) {
  if (state_.load(std::memory_order_relaxed) != kIdle) return;
  tables_ = tables;
  data_ = first;
  expected_ = expected;
  state_.store(kOpen, std::memory_order_release);
  Signal();
}

void SfcFeatureFeed::Publish(std::size_t count) {
  if (!open()) return;
  published_.store(count, std::memory_order_release);
  // A wake-up for every feature would cost a system call each.
  if (count >= notified_ + kBatch) {
    notified_ = count;
    Signal();
  }
}

void SfcFeatureFeed::End(std::size_t count) {
  if (!open()) return;
  published_.store(count, std::memory_order_release);
  state_.store(kEnded, std::memory_order_release);
  Signal();
}

void SfcFeatureFeed::TakeBack() {
  if (state_.exchange(kGone, std::memory_order_seq_cst) == kGone) return;
  Signal();
  while (taking_.load(std::memory_order_seq_cst)) std::this_thread::yield();
}

void SfcFeatureFeed::Signal() {
  signal_.fetch_add(1, std::memory_order_release);
  signal_.notify_all();
}

SfcFeatureFeed::Taken SfcFeatureFeed::Take(std::size_t taken, const SxfFeature** data, std::size_t* count) {
  while (true) {
    // Any change after this look signals anew, so the wait below misses none.
    const unsigned seen = signal_.load(std::memory_order_acquire);
    const std::size_t published = published_.load(std::memory_order_acquire);
    const int state = state_.load(std::memory_order_acquire);
    if (state == kGone) return Taken::kGone;
    if (state == kEnded || (state == kOpen && published > taken)) {
      // Holds the features, then looks again: a take-back in between waits
      // for the release, one before is seen here.
      taking_.store(true, std::memory_order_seq_cst);
      if (state_.load(std::memory_order_seq_cst) == kGone) {
        Release();
        return Taken::kGone;
      }
      *data = data_;
      *count = published_.load(std::memory_order_acquire);
      return state == kEnded ? Taken::kEnded : Taken::kMore;
    }
    signal_.wait(seen, std::memory_order_acquire);
  }
}

// ---- Reading ---------------------------------------------------------------

bool ParseSfc(std::string_view bytes, SfcDocument* document, std::string* error, SfcFeatureFeed* feed) {
  // A text that fails before its data section hands nothing over.
  struct FeedEnd {
    SfcFeatureFeed* feed;
    ~FeedEnd() {
      if (feed && !feed->begun()) feed->TakeBack();
    }
  } feed_end{feed};
  *document = SfcDocument{};
  Scanner in(bytes);
  std::string local_error;
  std::string* err = error ? error : &local_error;
  in.Take("\xEF\xBB\xBF");
  if (!in.SkipSpaceAndComments(err)) return false;
  if (!in.TakeKeyword("ISO-10303-21")) {
    *err = "SFC ファイルではありません (ISO-10303-21 で始まっていません)";
    return false;
  }
  in.SkipSpace();
  if (!in.Take(';')) {
    *err = "ISO-10303-21 の後に ';' がありません";
    return false;
  }
  if (!in.SkipSpaceAndComments(err)) return false;
  if (!in.TakeKeyword("HEADER")) {
    *err = "HEADER 部がありません";
    return false;
  }
  in.SkipSpace();
  in.Take(';');
  // Header statements up to ENDSEC.
  while (true) {
    const SectionStep step = NextInSection(in, "HEADER 部が終わっていません", err);
    if (step == SectionStep::kFailed) return false;
    if (step == SectionStep::kEnded) break;
    const std::size_t start = in.pos();
    const std::string keyword(in.Identifier());
    in.SkipSpace();
    std::vector<Arg> args;
    if (!keyword.empty() && in.Take('(')) {
      std::string ignored;
      if (in.Arguments(&args, 0, &ignored)) ReadHeaderStatement(keyword, args, &document->header);
    }
    in.set_pos(start);
    if (!in.SkipStatement(err)) return false;
  }
  if (!in.SkipSpaceAndComments(err)) return false;
  if (!in.TakeKeyword("DATA")) {
    *err = "DATA 部がありません";
    return false;
  }
  in.SkipSpace();
  in.Take(';');

  SfcCodeBook codes;
  SxfFeatureList pending;  // features waiting for their assembly
  // Whatever way the reading ends, the features handed over are taken back
  // unless their list was closed as the first assembly's: before the list
  // goes (this is undone before it).
  struct FeedGuard {
    SfcFeatureFeed* feed;
    bool read = false;  // the text was read to its end
    ~FeedGuard() {
      if (feed && !(read && feed->ended())) feed->TakeBack();
    }
  } feed_guard{feed};
  FeatureReadAhead ahead;
  ahead.Start(bytes, in.pos());
  // The first list gets room at once for as many features as the rest of
  // the text could hold, so that it never moves while the feed hands it out
  // and a large drawing's features are not moved as it grows. That room is
  // address space until it is filled (the list's allocator leaves fresh
  // pages to the kernel). Later lists grow as they fill.
  const std::size_t rest = bytes.size() - in.pos();
  try {
    pending.reserve(rest / kLeastFeatureBytes + 1);
  } catch (const std::bad_alloc&) {
    // No room for the bound: the list grows, and the feed is taken back
    // when it first does.
  }
  // The count the taker makes room for: the text's features at the size
  // they are commonly written.
  const std::size_t expected = std::min(pending.capacity(), rest / kCommonFeatureBytes + 16);
  auto skip = [&](std::size_t at, const std::string& what) {
    document->skipped.push_back(std::to_string(in.LineAt(at)) + " 行: " + what);
  };
  // The features of the first assembly go to the feed as they stand in its
  // list; a list about to move under the taker is taken back first.
  auto before_add = [&] {
    if (feed && feed->open() && pending.size() == pending.capacity()) feed->TakeBack();
  };
  std::size_t figure_locates = 0;  // among the features waiting in `pending`
  auto added = [&] {
    figure_locates += std::holds_alternative<SxfFigureLocate>(pending.back());
    if (!feed) return;
    if (!feed->begun() && document->assemblies.empty())
      feed->Begin(document->tables, pending.data(), expected);
    feed->Publish(pending.size());
  };
  std::vector<Arg> args;
  InstanceHeads head;
  std::string_view name;  // the instance name
  // The scanner stands at a "/*SXF" that only white space led to from the
  // feature read ahead before it.
  bool at_feature = false;
  while (true) {
    if (!at_feature) {
      const SectionStep step = NextInSection(in, "DATA 部が ENDSEC で終わっていません", err);
      if (step == SectionStep::kFailed) return false;
      if (step == SectionStep::kEnded) break;
    }
    at_feature = false;
    const std::size_t at = in.pos();
    if (FeatureReadAhead::Item* ready = ahead.Find(at)) {
      before_add();
      SxfFeature& feature = ready->MoveTo(&pending);
      std::string ignored;
      if (codes.CheckReferences(feature, &ignored)) {
        const std::size_t next = ready->next_feature();
        at_feature = next != 0;
        in.set_pos(at_feature ? next : ready->end());
        added();
        continue;
      }
      pending.pop_back();  // read again below, which says why it is left out
    }
    if (!FeatureCommentAt(bytes, in.pos()) || !in.Take("/*SXF")) {
      // A plain instance outside the feature comments carries nothing of
      // the SFC form; step over it.
      if (!in.SkipStatement(err)) return false;
      skip(at, "注釈の外の文を読み飛ばしました");
      continue;
    }
    // Parse the one instance. When it does not end right before "SXF*/",
    // skip it and go on after the first closing mark (looked for only then:
    // an instance that parses has found its own).
    std::string why;
    args.clear();  // keeps its room from one instance to the next
    bool parsed = false;
    const bool headed = head.Read(in);
    name = head.name();
    if (headed) {
      // The features of a large drawing are read straight from the text
      // into their place; one that does not read so is read again below.
      const std::size_t args_at = in.pos();
      if (const int feature_index = head.feature_index(); feature_index >= 0) {
        before_add();
        SxfFeature& feature = pending.emplace_back();
        std::string ignored;
        if (ReadFeatureInPlace(in, feature_index, &feature) && codes.CheckReferences(feature, &ignored)) {
          added();
          continue;
        }
        pending.pop_back();
        in.set_pos(args_at);
      }
      std::string arg_error;
      parsed = in.Arguments(&args, 0, &arg_error);
      if (!parsed) why = arg_error;
      if (parsed) {
        in.SkipSpace();
        in.Take(';');
        in.SkipSpace();
        if (!in.Take("SXF*/")) {
          parsed = false;
          why = "インスタンスの後に SXF*/ がありません";
        }
      }
    }
    if (!parsed) {
      const std::size_t first_close = bytes.find("SXF*/", at + 5);
      if (first_close == std::string_view::npos) {
        *err = "閉じていない SXF 注釈があります";
        return false;
      }
      if (why.empty()) why = "インスタンスが読めません";
      in.set_pos(first_close + 5);
    }
    if (!parsed) {
      skip(at, why);
      continue;
    }

    if (const int table = IndexOf(kTableInstances, name); table >= 0) {
      SxfTableEntry entry;
      if (!ReadAlternative(static_cast<std::size_t>(table), args, &entry, &why)) {
        skip(at, std::string(name) + ": " + why);
        continue;
      }
      const int code = codes.TableCode(entry, &why);
      if (code == 0) {
        skip(at, std::string(name) + ": " + why);
        continue;
      }
      // The taker has the tables read before the features.
      if (feed && feed->open()) feed->TakeBack();
      document->tables.push_back(SfcTable{std::move(entry), code});
    } else if (const int kind = IndexOf(kAssemblyInstances, name); kind >= 0) {
      SxfAssembly assembly;
      if (!ReadAlternative(static_cast<std::size_t>(kind), args, &assembly, &why)) {
        skip(at, std::string(name) + ": " + why);
        if (feed && document->assemblies.empty()) feed->TakeBack();
        pending.clear();
        figure_locates = 0;
        continue;
      }
      const int code = codes.AssemblyCode(assembly, &why);
      if (code == 0) {
        skip(at, std::string(name) + ": " + why);
        if (feed && document->assemblies.empty()) feed->TakeBack();
        pending.clear();
        figure_locates = 0;
        continue;
      }
      document->assemblies.push_back(SfcAssembly{std::move(assembly), code, std::move(pending), figure_locates});
      pending = SxfFeatureList();
      figure_locates = 0;
      // The first assembly's list is complete (its features stay where they
      // are: the list's room went with it).
      if (feed && document->assemblies.size() == 1) feed->End(document->assemblies.front().features.size());
    } else if (const int feature_index = head.feature_index(); feature_index >= 0) {
      // Read in its place at the end of the list: a feature is large and
      // moving each once more costs a large file dearly.
      before_add();
      SxfFeature& feature = pending.emplace_back();
      if (!ReadAlternative(static_cast<std::size_t>(feature_index), args, &feature, &why) ||
          !codes.CheckReferences(feature, &why)) {
        pending.pop_back();
        skip(at, std::string(name) + ": " + why);
        continue;
      }
      added();
    } else {
      skip(at, (name.empty() ? std::string("?") : std::string(name)) + ": 扱わないインスタンスです");
    }
  }
  if (!pending.empty())
    document->skipped.push_back(std::to_string(pending.size()) + " 個の要素がどの構造にも属していません");
  if (!in.SkipSpaceAndComments(err)) return false;
  if (!in.TakeKeyword("END-ISO-10303-21")) {
    *err = "END-ISO-10303-21 で終わっていません";
    return false;
  }
  feed_guard.read = true;
  return true;
}

// ---- Writing ---------------------------------------------------------------

namespace {

template <class Variant>
bool AppendInstance(const char* name, const Variant& value, int* number, std::string* out, std::string* why) {
  const std::size_t at = out->size();
  char head[96];
  char* end = head;
  auto put = [&end](std::string_view text) { end = std::copy(text.begin(), text.end(), end); };
  put("/*SXF\n#");
  end = std::to_chars(end, end + 12, *number).ptr;
  put(" = ");
  put(std::string_view(name).substr(0, 64));
  *end++ = '(';
  out->append(head, end);
  *number += 10;
  if (!WriteAlternative(value, out, why)) {
    out->resize(at);
    *number -= 10;
    return false;
  }
  out->append(")\nSXF*/\n");
  return true;
}

constexpr const char* kWriteFailed = "ファイルに書き込めません";

}  // namespace

bool SfcValuesFit(const SxfFeature& feature, std::string* why) { return WriteAlternative(feature, nullptr, why); }
bool SfcValuesFit(const SxfTableEntry& entry, std::string* why) { return WriteAlternative(entry, nullptr, why); }

SfcWriter::SfcWriter(const SfcHeader& h, SfcSink sink) : sink_(std::move(sink)) {
  out_.reserve(kPiece + 4096);
  out_ += "ISO-10303-21;\nHEADER;\n";
  out_ += "FILE_DESCRIPTION(('SCADEC level" + std::to_string(h.level) + " feature_mode'),'2;1');\n";
  out_ += "FILE_NAME(" + FieldWriter::QuoteString(h.file_name) + "," + FieldWriter::QuoteString(h.time_stamp) +
          ",(" + FieldWriter::QuoteString(h.author) + "),(" + FieldWriter::QuoteString(h.organization) +
          "),'SCADEC_API_Ver3.30$$2.0'," + FieldWriter::QuoteString(h.translator) + ",'');\n";
  out_ += "FILE_SCHEMA(('ASSOCIATIVE_DRAFTING'));\nENDSEC;\nDATA;\n";
}

bool SfcWriter::PassOn(std::string* why) {
  if (!failed_ && out_.size() >= kPiece) {
    failed_ = !sink_(out_);
    passed_on_ += out_.size();
    out_.clear();
  }
  if (failed_) *why = kWriteFailed;
  return !failed_;
}

bool SfcWriter::Table(const SxfTableEntry& entry, std::string* why) {
  if (failed_) return PassOn(why);
  return AppendInstance(kTableInstances[entry.index()].data(), entry, &number_, &out_, why) && PassOn(why);
}

bool SfcWriter::Feature(const SxfFeature& feature, std::string* why) {
  if (failed_) return PassOn(why);
  return AppendInstance(kFeatureInstances[feature.index()].data(), feature, &number_, &out_, why) && PassOn(why);
}

bool SfcWriter::Assembly(const SxfAssembly& assembly, std::string* why) {
  if (failed_) return PassOn(why);
  return AppendInstance(kAssemblyInstances[assembly.index()].data(), assembly, &number_, &out_, why) && PassOn(why);
}

bool SfcWriter::Finish(std::string* error) {
  if (!failed_) {
    out_ += "ENDSEC;\nEND-ISO-10303-21;\n";
    failed_ = !sink_(out_);
    passed_on_ += out_.size();
    out_.clear();
  }
  if (failed_ && error) *error = kWriteFailed;
  return !failed_;
}

bool WriteSfc(const SfcDocument& document, const SfcSink& sink, std::string* error) {
  SfcWriter writer(document.header, sink);
  std::string why;
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  for (const SfcTable& table : document.tables)
    if (!writer.Table(table.entry, &why)) return fail(why);
  for (const SfcAssembly& assembly : document.assemblies) {
    for (const SxfFeature& feature : assembly.features)
      if (!writer.Feature(feature, &why)) return fail(writer.failed() ? why : FeatureName(feature) + (": " + why));
    if (!writer.Assembly(assembly.assembly, &why)) return fail(why);
  }
  return writer.Finish(error);
}

bool WriteSfc(const SfcDocument& document, std::string* bytes, std::string* error) {
  std::string all;
  if (!WriteSfc(document, [&](std::string_view piece) { all.append(piece); return true; }, error)) return false;
  *bytes = std::move(all);
  return true;
}

}  // namespace exchange::sxf
