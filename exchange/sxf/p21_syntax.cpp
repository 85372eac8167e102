/*
 * Turns the text of an ISO 10303-21 exchange structure into a P21Exchange and writes such
 * structures back out. ParseP21 runs a one-pass recursive-descent Parser over the bytes: the
 * header records, then one or more DATA sections, and last a check that referenced instances
 * exist. Strings become UTF-8 on the way in and go out as ASCII with escapes. P21Writer appends to
 * a caller's string, tracking when a comma is due and where the current line began. Its calls
 * follow the file's order: Begin, HeaderRecord, BeginData, the instances, End.
 */
#include "exchange/sxf/p21_syntax.h"

#include <iconv.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "platform/cp932.h"

namespace exchange::sxf {

// The factories set the kind and the one field that kind uses; the others keep their defaults.
// Parser and writer pick the field by kind, so the two must agree.
P21Value P21Value::Integer(std::int64_t value) {
  P21Value v;
  v.kind = Kind::kInteger;
  v.integer = value;
  return v;
}
P21Value P21Value::Real(double value) {
  P21Value v;
  v.kind = Kind::kReal;
  v.real = value;
  return v;
}
P21Value P21Value::String(std::string utf8) {
  P21Value v;
  v.kind = Kind::kString;
  v.text = std::move(utf8);
  return v;
}
// The name goes in without its enclosing dots, as the parser stores it: ".T." is held as "T", and
// the writer puts the dots back.
P21Value P21Value::Enumeration(std::string name) {
  P21Value v;
  v.kind = Kind::kEnumeration;
  v.text = std::move(name);
  return v;
}
// A reference shares the integer field with whole numbers, so only the kind tells #12 from 12.
P21Value P21Value::Reference(std::int64_t id) {
  P21Value v;
  v.kind = Kind::kReference;
  v.integer = id;
  return v;
}
// The type keyword is in text and the wrapped value is the single element of items, the shape the
// parser builds for LENGTH_MEASURE(2.5).
P21Value P21Value::Typed(std::string type, P21Value value) {
  P21Value v;
  v.kind = Kind::kTyped;
  v.text = std::move(type);
  v.items.push_back(std::move(value));
  return v;
}

P21Value P21Value::List(std::vector<P21Value> items) {
  P21Value v;
  v.kind = Kind::kList;
  v.items = std::move(items);
  return v;
}

namespace {

// Nesting deeper than this is refused: no schema nests so deep, and the
// limit keeps a hostile file from exhausting the stack.
constexpr int kMaxDepth = 64;

inline bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Lower-case 'a' to 'f' do not count, and HexValue relies on that: it is right only for characters
// that passed IsHex.
inline bool IsHex(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F'); }
inline int HexValue(char c) { return IsDigit(c) ? c - '0' : c - 'A' + 10; }
inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Takes the code point as it is, so range and surrogate checks belong to the caller. U+00E9 gives
// C3 A9: 0xC0 | 0x03, then 0x80 | 0x29.
void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out += static_cast<char>(0xE0 | (c >> 12));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (c >> 18));
    *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The character of a \S\ escape: byte 0x80 + c of the ISO 8859 part the
// last \P?\ chose (A = part 1 ... I = part 9).
bool AppendLatin(char page, unsigned char byte, std::string* out) {
  // ISO 8859-1 bytes equal their Unicode code points, so the default page needs no converter. For
  // instance \S\D is 0x44 + 0x80 = 0xC4, the letter Ä.
  if (page == 'A') {
    AppendUtf8(byte, out);
    return true;
  }
  // The page letter gives the part number: 'E' - 'A' + 1 = 5, hence "ISO-8859-5". A part iconv
  // does not offer, or a byte with no character in it, makes the escape unreadable.
  const std::string from = "ISO-8859-" + std::to_string(page - 'A' + 1);
  iconv_t cd = iconv_open("UTF-8", from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char in_byte = static_cast<char>(byte);
  char buffer[8];
  char* in = &in_byte;
  char* outp = buffer;
  std::size_t in_left = 1, out_left = sizeof buffer;
  const bool ok = iconv(cd, &in, &in_left, &outp, &out_left) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (ok) out->append(buffer, outp);
  return ok;
}

// Reads one text once; failed_ is not reset, so a new text needs a new Parser. Peek, Take, Keyword
// and Number return false without recording a failure, which lets the caller try another form or
// word its own message. The grammar methods such as Record, Instance and Parameter have recorded
// one when they return false.
class Parser {
 public:
  Parser(std::string_view text, P21Strictness strictness) : text_(text), strictness_(strictness) {}

  // Fills the exchange as it goes, so after a failure it holds a partial result that ParseP21
  // clears. error must not be null here.
  bool Run(P21Exchange* exchange, std::string* error) {
    // When the keyword is there and only the ';' is missing, Semicolon has already recorded its
    // own message, and the first one wins over the text given to Stop.
    if (!Keyword("ISO-10303-21") || !Semicolon()) return Stop("ISO-10303-21; で始まっていません", error);
    if (!Keyword("HEADER") || !Semicolon()) return Stop("HEADER; がありません", error);
    static constexpr const char* kRequired[] = {"FILE_DESCRIPTION", "FILE_NAME", "FILE_SCHEMA"};
    while (true) {
      SkipSpace();
      if (failed_) return Report(error);
      if (Keyword("ENDSEC")) {
        if (!Semicolon()) return Report(error);
        break;
      }
      P21Record record;
      if (!Record(&record, true) || !Semicolon()) return Report(error);
      const std::size_t n = exchange->header.size();
      // Only the first three header records are bound to a name and a place; later ones are taken
      // with whatever keyword they have.
      if (n < 3 && record.keyword != kRequired[n])
        return Stop(std::string(kRequired[n]) + " が HEADER 部の " + std::to_string(n + 1) + " 番目にありません", error);
      exchange->header.push_back(std::move(record));
    }
    if (exchange->header.size() < 3) return Stop("HEADER 部に FILE_SCHEMA までの三つがありません", error);
    // One set serves the DATA sections together, so an instance name may not come back in a later
    // section either.
    std::unordered_set<std::int64_t> ids;
    bool any_data = false;
    while (true) {
      SkipSpace();
      if (failed_) return Report(error);
      if (Keyword("END-ISO-10303-21")) {
        if (!Semicolon()) return Report(error);
        break;
      }
      if (!Keyword("DATA")) return Stop("DATA 部か END-ISO-10303-21 がありません", error);
      SkipSpace();
      if (Peek('(')) {
        // The section's own parameters (its name and schema) carry nothing here.
        std::vector<P21Value> ignored;
        ++pos_;
        // Parsed by the header's rules, so an instance reference among these parameters is
        // refused.
        if (!Parameters(&ignored, 0, true)) return Report(error);
      }
      if (!Semicolon()) return Report(error);
      any_data = true;
      while (true) {
        SkipSpace();
        if (failed_) return Report(error);
        if (Keyword("ENDSEC")) {
          if (!Semicolon()) return Report(error);
          break;
        }
        P21Instance instance;
        if (!Instance(&instance)) return Report(error);
        if (!ids.insert(instance.id).second)
          return Stop("インスタンス名 #" + std::to_string(instance.id) + " が二度あります", error, instance.line);
        exchange->instances.push_back(std::move(instance));
      }
    }
    SkipSpace();
    // An unclosed comment leaves pos_ at the end of the text, so without this check the size test
    // below would let it through.
    if (failed_) return Report(error);
    if (pos_ != text_.size()) return Stop("END-ISO-10303-21; の後に文字があります", error);
    if (!any_data) return Stop("DATA 部がありません", error);
    // References are checked only now because an instance may refer to one that comes later in the
    // file or in another section.
    for (const P21Instance& instance : exchange->instances)
      for (const P21Record& record : instance.records)
        if (!ReferencesKnown(record.parameters, ids, instance.line, error)) return false;
    return true;
  }

 private:
  // Goes down into lists and typed values through items. It writes the error itself instead of
  // through Fail, since the reading position no longer says anything about the line.
  bool ReferencesKnown(const std::vector<P21Value>& values, const std::unordered_set<std::int64_t>& ids,
                       std::size_t line, std::string* error) {
    for (const P21Value& v : values) {
      if (v.kind == P21Value::Kind::kReference && !ids.count(v.integer)) {
        *error = std::to_string(line) + " 行: #" + std::to_string(v.integer) + " というインスタンスがありません";
        return false;
      }
      if (!v.items.empty() && !ReferencesKnown(v.items, ids, line, error)) return false;
    }
    return true;
  }

  bool Stop(const std::string& what, std::string* error, std::size_t line = 0) {
    Fail(what, line);
    return Report(error);
  }
  // Keeps the first failure, which is nearest to the cause; those reported while the calls unwind
  // are dropped. Returns false so that callers can write "return Fail(...)". A line of 0 means the
  // current position.
  bool Fail(const std::string& what, std::size_t line = 0) {
    if (!failed_) {
      failed_ = true;
      message_ = std::to_string(line ? line : Line()) + " 行: " + what;
    }
    return false;
  }
  // A false result with no recorded message still gives the user a general one.
  bool Report(std::string* error) {
    if (!failed_) Fail("読めない文があります");
    *error = message_;
    return false;
  }
  // Counts on from where the last call stopped, so asking for the line of each instance costs one
  // pass over the text in total. Line ends are counted by '\n', so "\r\n" counts once.
  std::size_t Line() {
    for (; line_pos_ < pos_ && line_pos_ < text_.size(); ++line_pos_) line_ += text_[line_pos_] == '\n';
    return line_;
  }

  // White space and comments between tokens.
  void SkipSpace() {
    while (pos_ < text_.size()) {
      if (IsSpace(text_[pos_])) {
        ++pos_;
      } else if (text_.substr(pos_, 2) == "/*") {
        const std::size_t close = text_.find("*/", pos_ + 2);
        if (close == std::string_view::npos) {
          Fail("閉じていない注釈があります");
          // Moving to the end makes later token tests fail at once, so loops that do not look at
          // failed_ still stop.
          pos_ = text_.size();
          return;
        }
        pos_ = close + 2;
      } else {
        return;
      }
    }
  }
  bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
  // White space and comments stay skipped even when the character is not there; callers can try
  // the next token from the same place.
  bool Take(char c) {
    SkipSpace();
    if (!Peek(c)) return false;
    ++pos_;
    return true;
  }
  bool Semicolon() {
    if (Take(';')) return true;
    return Fail("';' がありません");
  }
  // A special token (ISO-10303-21, HEADER, ...) followed by no keyword letter.
  bool Keyword(std::string_view word) {
    SkipSpace();
    if (text_.substr(pos_, word.size()) != word) return false;
    // A longer word must not match by its start: "DATA" is not found in "DATA_SET".
    const std::size_t after = pos_ + word.size();
    if (after < text_.size() && (IsUpper(text_[after]) || IsDigit(text_[after]) || text_[after] == '_'))
      return false;
    pos_ = after;
    return true;
  }
  // A standard keyword (upper-case letters, digits, '_', starting with no
  // digit) or a user-defined one ('!' first).
  bool EntityKeyword(std::string* out) {
    SkipSpace();
    // The start is kept so that the '!' of a user-defined keyword stays in the stored name, and so
    // that a failure is reported at the place where the keyword was expected.
    const std::size_t start = pos_;
    if (Peek('!')) ++pos_;
    if (pos_ >= text_.size() || !(IsUpper(text_[pos_]) || text_[pos_] == '_')) {
      pos_ = start;
      return Fail("キーワードがありません (大文字で書きます)");
    }
    while (pos_ < text_.size() && (IsUpper(text_[pos_]) || IsDigit(text_[pos_]) || text_[pos_] == '_')) ++pos_;
    out->assign(text_.substr(start, pos_ - start));
    return true;
  }
  bool Record(P21Record* record, bool in_header) {
    if (!EntityKeyword(&record->keyword)) return false;
    if (!Take('(')) return Fail(record->keyword + " の後に '(' がありません");
    return Parameters(&record->parameters, 0, in_header);
  }
  bool Instance(P21Instance* instance) {
    SkipSpace();
    // Taken after the white space, so the stored line is that of the '#', not of the end of the
    // instance before.
    instance->line = Line();
    if (!Peek('#')) return Fail("インスタンス名 (#番号) がありません");
    ++pos_;
    if (!Number(&instance->id)) return Fail("インスタンス名の番号が読めません");
    if (!Take('=')) return Fail("インスタンス名の後に '=' がありません");
    // A '(' directly after '=' marks a complex instance, a run of records with no commas between
    // them: #5=(A()B(1)); gives two records. A simple instance gives exactly one.
    if (Take('(')) {
      instance->complex = true;
      while (true) {
        SkipSpace();
        if (Take(')')) break;
        P21Record& record = instance->records.emplace_back();
        if (!Record(&record, false)) return false;
      }
      if (instance->records.empty()) return Fail("複合インスタンスが空です");
    } else {
      P21Record& record = instance->records.emplace_back();
      if (!Record(&record, false)) return false;
    }
    return Semicolon();
  }
  // Unsigned digits into a positive number.
  bool Number(std::int64_t* value) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    if (pos_ == start) return false;
    const auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, *value);
    return ec == std::errc() && end == text_.data() + pos_;
  }
  // The parameters of a record or a list after its '(' up to its ')'.
  bool Parameters(std::vector<P21Value>* values, int depth, bool in_header) {
    // A record's own parameters are at depth 0 and a list inside them at 1, so lists may nest 64
    // deep and the next one is refused.
    if (depth > kMaxDepth) return Fail("リストの入れ子が深すぎます");
    // An empty list is taken here only. After a comma a value must follow, so "(1,)" fails in
    // Parameter.
    if (Take(')')) return true;
    while (true) {
      // The reference stays good through the call, because Parameter adds to the items of this
      // value and not to the vector that holds it.
      P21Value& value = values->emplace_back();
      if (!Parameter(&value, depth, in_header)) return false;
      if (Take(',')) continue;
      if (Take(')')) return true;
      return Fail("値の後に ',' か ')' がありません");
    }
  }
  // The first character alone decides the kind of value, so each branch can commit to it and fail
  // without going back.
  bool Parameter(P21Value* value, int depth, bool in_header) {
    SkipSpace();
    if (failed_) return false;
    if (pos_ >= text_.size()) return Fail("値の途中でファイルが終わっています");
    const char c = text_[pos_];
    using K = P21Value::Kind;
    if (c == '$') {
      ++pos_;
      value->kind = K::kOmitted;
      return true;
    }
    if (c == '*') {
      ++pos_;
      value->kind = K::kDerived;
      return true;
    }
    if (c == '(') {
      ++pos_;
      value->kind = K::kList;
      return Parameters(&value->items, depth + 1, in_header);
    }
    if (c == '\'') {
      ++pos_;
      value->kind = K::kString;
      return QuotedString(&value->text);
    }
    if (c == '#') {
      if (in_header) return Fail("HEADER 部にインスタンス参照があります");
      ++pos_;
      value->kind = K::kReference;
      if (!Number(&value->integer)) return Fail("インスタンス参照の番号が読めません");
      return true;
    }
    if (c == '.') {
      ++pos_;
      const std::size_t start = pos_;
      if (pos_ >= text_.size() || !(IsUpper(text_[pos_]) || text_[pos_] == '_')) return Fail("列挙値が読めません");
      while (pos_ < text_.size() && (IsUpper(text_[pos_]) || IsDigit(text_[pos_]) || text_[pos_] == '_')) ++pos_;
      if (!Peek('.')) return Fail("列挙値が '.' で閉じていません");
      value->kind = K::kEnumeration;
      value->text.assign(text_.substr(start, pos_ - start));
      ++pos_;
      return true;
    }
    if (c == '"') {
      ++pos_;
      const std::size_t start = pos_;
      if (pos_ >= text_.size() || text_[pos_] < '0' || text_[pos_] > '3') return Fail("バイナリ値が読めません");
      ++pos_;
      while (pos_ < text_.size() && IsHex(text_[pos_])) ++pos_;
      if (!Peek('"')) return Fail("バイナリ値が '\"' で閉じていません");
      value->kind = K::kBinary;
      // The leading digit 0 to 3 is kept with the hexadecimal ones, so the writer can put the text
      // back between quotes unchanged.
      value->text.assign(text_.substr(start, pos_ - start));
      ++pos_;
      return true;
    }
    if (c == '+' || c == '-' || IsDigit(c)) return NumberValue(value);
    if (IsUpper(c) || c == '!' || c == '_') {
      value->kind = K::kTyped;
      if (!EntityKeyword(&value->text)) return false;
      if (!Take('(')) return Fail(value->text + " の後に '(' がありません");
      // A typed value wraps exactly one value; a second one after a comma fails at the ')' test
      // below.
      value->items.resize(1);
      if (!Parameter(&value->items[0], depth + 1, in_header)) return false;
      if (!Take(')')) return Fail("型付きの値が ')' で閉じていません");
      return true;
    }
    // A byte outside ASCII is shown as '?', since a lone one would break the UTF-8 of the message.
    return Fail(std::string("値が読めません: '") + (static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : "?") +
                "'");
  }
  // INTEGER: sign? digits. REAL: sign? digits '.' digits* ( 'E' sign? digits )?
  bool NumberValue(P21Value* value) {
    const std::size_t start = pos_;
    if (text_[pos_] == '+' || text_[pos_] == '-') ++pos_;
    const std::size_t digits = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    if (pos_ == digits) return Fail("数値に数字がありません");
    bool real = false;
    // The point alone makes a number real: "12" is an integer, "12." a real. In "1E5" the integer
    // ends after the 1, and the E left behind fails in Parameters.
    if (Peek('.')) {
      real = true;
      ++pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
      if (Peek('E')) {
        ++pos_;
        if (Peek('+') || Peek('-')) ++pos_;
        const std::size_t exponent = pos_;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
        if (pos_ == exponent) return Fail("実数の指数に数字がありません");
      }
    }
    std::string_view token = text_.substr(start, pos_ - start);
    // std::from_chars takes a '-' but no '+'. "+1.5E-3" is handed on as "1.5E-3" and gives 0.0015.
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    if (real) {
      value->kind = P21Value::Kind::kReal;
      const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value->real);
      // A number outside the range of double is an error here, not an infinity passed on to the
      // geometry.
      if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(value->real))
        return Fail("実数が読めません");
      return true;
    }
    value->kind = P21Value::Kind::kInteger;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value->integer);
    if (ec != std::errc() || end != token.data() + token.size()) return Fail("整数が大きすぎます");
    return true;
  }
  // A string after its opening apostrophe, decoded into UTF-8.
  bool QuotedString(std::string* out) {
    char page = 'A';
    while (true) {
      if (pos_ >= text_.size()) return Fail("閉じていない文字列があります");
      const char c = text_[pos_];
      const unsigned char u = static_cast<unsigned char>(c);
      if (c == '\'') {
        // Two apostrophes stand for one, so the character after the first has to be seen before
        // the string can end.
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
          *out += '\'';
          pos_ += 2;
          continue;
        }
        ++pos_;
        return true;
      }
      if (c == '\r' || c == '\n') {  // line ends carry nothing in the encoding
        ++pos_;
        continue;
      }
      if (u >= 0x80) {
        if (strictness_ == P21Strictness::kStrict) return Fail("文字列に ASCII でない文字があります (\\X2\\ で書きます)");
        // Outside strict reading, raw bytes are taken as CP932. The second byte of such a
        // character can be 0x5C, the backslash, so the whole character is consumed here before
        // that byte could be taken for an escape.
        const std::size_t length = platform::Cp932CharLength(text_, pos_);
        std::string utf8;
        if (!platform::TryCp932ToUtf8(text_.substr(pos_, length), &utf8)) return Fail("文字列の文字が読めません");
        *out += utf8;
        pos_ += length;
        continue;
      }
      if (u < 0x20 || u == 0x7F) return Fail("文字列に制御文字があります");
      if (c != '\\') {
        *out += c;
        ++pos_;
        continue;
      }
      if (!Escape(out, &page)) return false;
    }
  }
  // Called with pos_ on the backslash. On success pos_ is behind the whole escape; page changes
  // only through \P?\.
  bool Escape(std::string* out, char* page) {
    const std::string_view rest = text_.substr(pos_);
    auto starts = [&](std::string_view s) { return rest.substr(0, s.size()) == s; };
    if (starts("\\\\")) {
      *out += '\\';
      pos_ += 2;
      return true;
    }
    if (starts("\\S\\")) {
      if (rest.size() < 4 || static_cast<unsigned char>(rest[3]) < 0x20 || static_cast<unsigned char>(rest[3]) > 0x7E)
        return Fail("\\S\\ の後の文字がありません");
      if (!AppendLatin(*page, static_cast<unsigned char>(rest[3]) + 0x80, out)) return Fail("\\S\\ の文字が読めません");
      pos_ += 4;
      return true;
    }
    if (starts("\\P") && rest.size() >= 4 && rest[2] >= 'A' && rest[2] <= 'I' && rest[3] == '\\') {
      *page = rest[2];
      pos_ += 4;
      return true;
    }
    if (starts("\\N\\") || starts("\\F\\")) {  // print control directives
      pos_ += 3;
      return true;
    }
    if (starts("\\X\\")) {
      if (rest.size() < 5 || !IsHex(rest[3]) || !IsHex(rest[4])) return Fail("\\X\\ の後に 16 進の二桁がありません");
      AppendUtf8(static_cast<char32_t>(HexValue(rest[3]) * 16 + HexValue(rest[4])), out);
      pos_ += 5;
      return true;
    }
    if (starts("\\X2\\") || starts("\\X4\\")) {
      const std::size_t width = rest[2] == '2' ? 4 : 8;
      std::size_t at = 4;
      char16_t high = 0;
      while (true) {
        // The offset cannot pass the end of rest, which would make substr throw: the opening is 4
        // characters long, and the offset grows only after the length test below.
        if (rest.substr(at, 4) == "\\X0\\") break;
        if (at + width > rest.size()) return Fail("\\X2\\ か \\X4\\ が \\X0\\ で閉じていません");
        char32_t code = 0;
        for (std::size_t i = 0; i < width; ++i) {
          if (!IsHex(rest[at + i])) return Fail("\\X2\\ か \\X4\\ の中に 16 進でない文字があります");
          code = code * 16 + static_cast<char32_t>(HexValue(rest[at + i]));
        }
        at += width;
        if (width == 4 && code >= 0xD800 && code < 0xDC00) {
          if (high) return Fail("サロゲートの対が壊れています");
          high = static_cast<char16_t>(code);
          continue;
        }
        if (width == 4 && code >= 0xDC00 && code < 0xE000) {
          if (!high) return Fail("サロゲートの対が壊れています");
          code = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (code - 0xDC00);
          high = 0;
        } else if (high) {
          return Fail("サロゲートの対が壊れています");
        }
        if (code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return Fail("文字の番号が Unicode の外です");
        AppendUtf8(code, out);
      }
      if (high) return Fail("サロゲートの対が壊れています");
      pos_ += at + 4;
      return true;
    }
    return Fail("文字列の中の '\\' が \\\\ でも逃がし記法でもありません");
  }

  // Only a view: the bytes must outlive the parser. The values it produces own copies of their
  // text.
  std::string_view text_;
  P21Strictness strictness_;
  std::size_t pos_ = 0;
  // line_ is the line, counted from 1, at offset line_pos_; Line moves both forward together.
  std::size_t line_pos_ = 0, line_ = 1;
  bool failed_ = false;
  std::string message_;
};

// Decodes one UTF-8 character at *i; a broken sequence gives U+FFFD.
char32_t NextUtf8(std::string_view text, std::size_t* i) {
  const unsigned char c = static_cast<unsigned char>(text[*i]);
  // The leading bits give the length; 0 marks a byte that cannot start a character, such as a
  // stray continuation byte.
  const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (length == 0 || *i + length > text.size()) {
    // Only one byte is passed over, so the valid character right after a broken one is still read.
    // The step forward also keeps EncodeString's loop from standing still.
    ++*i;
    return 0xFFFD;
  }
  // The mask keeps the payload bits of the first byte: 0x1F for two bytes, 0x0F for three, 0x07
  // for four.
  char32_t code = length == 1 ? c : c & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[*i + k]);
    if ((next & 0xC0) != 0x80) {
      ++*i;
      return 0xFFFD;
    }
    code = (code << 6) | (next & 0x3F);
  }
  *i += length;
  return code;
}

// Writes the highest digit first and pads with zeros to the fixed width the escapes need: 0xE9
// with 4 digits is "00E9".
void AppendHex(std::uint32_t value, int digits, std::string* out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) *out += kHex[(value >> shift) & 0xF];
}

}  // namespace

// The exchange is emptied both before reading and after a failure, so a caller sees a whole
// structure or an empty one. error may be null; the message then goes to a local string.
bool ParseP21(std::string_view bytes, P21Strictness strictness, P21Exchange* exchange, std::string* error) {
  *exchange = P21Exchange{};
  std::string local;
  Parser parser(bytes, strictness);
  if (parser.Run(exchange, error ? error : &local)) return true;
  *exchange = P21Exchange{};
  return false;
}

// Strict reading also refuses raw non-ASCII bytes in strings, so this is a harder test than
// reading a file from elsewhere need be.
bool CheckP21Syntax(std::string_view bytes, std::string* error) {
  P21Exchange exchange;
  return ParseP21(bytes, P21Strictness::kStrict, &exchange, error);
}

// ---- Writing ---------------------------------------------------------------

std::string P21Writer::EncodeString(std::string_view utf8) {
  std::string out = "'";
  std::string wide;  // the \X2\ or \X4\ run being built
  bool wide_four = false;
  auto flush = [&]() {
    if (wide.empty()) return;
    out += wide_four ? "\\X4\\" : "\\X2\\";
    out += wide;
    out += "\\X0\\";
    wide.clear();
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = NextUtf8(utf8, &i);
    if (c >= 0x20 && c < 0x7F) {
      flush();
      // An apostrophe or backslash is written twice, the form QuotedString and Escape turn back
      // into one.
      if (c == '\'' || c == '\\') out += static_cast<char>(c);
      out += static_cast<char>(c);
      continue;
    }
    const bool four = c > 0xFFFF;
    if (!wide.empty() && four != wide_four) flush();
    wide_four = four;
    AppendHex(static_cast<std::uint32_t>(c), four ? 8 : 4, &wide);
  }
  flush();
  out += '\'';
  return out;
}

std::string P21Writer::EncodeReal(double value) {
  // The encoding has no form for infinities or NaN, so they are written as "0.".
  if (!std::isfinite(value)) value = 0;
  if (value == 0) value = 0;  // no "-0."
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  // The shortest form that reads back to the same double, with the point
  // and the upper-case exponent the encoding asks for: "1e-05" -> "1.E-05".
  const std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  // The point is what makes the reader take a real and not an integer: 100 is written "100.".
  if (mantissa.find('.') == std::string::npos) mantissa += '.';
  if (e == std::string::npos) return mantissa;
  return mantissa + "E" + text.substr(e + 1);
}

void P21Writer::Text(std::string_view text) { out_->append(text); }

// To be called once before each value. need_comma_ is false just after an opening parenthesis and
// true after a value, so commas fall only between values. The length is tested only here, so a
// line can run past 72 characters by the length of one value, and a string is never split.
void P21Writer::Separate() {
  if (need_comma_) {
    *out_ += ',';
    // Long records go on over more lines; a line end between tokens carries
    // nothing, so readers take the record the same.
    if (out_->size() - line_start_ > 72) {
      *out_ += '\n';
      line_start_ = out_->size();
    }
  }
  need_comma_ = true;
}

void P21Writer::Begin() {
  Text("ISO-10303-21;\nHEADER;\n");
  line_start_ = out_->size();
}

// Goes between Begin and BeginData. ParseP21 wants FILE_DESCRIPTION, FILE_NAME and FILE_SCHEMA as
// the first three, in that order, and no references in them.
void P21Writer::HeaderRecord(const P21Record& record) {
  Text(record.keyword);
  *out_ += '(';
  need_comma_ = false;
  for (const P21Value& value : record.parameters) Value(value);
  Text(");\n");
  line_start_ = out_->size();
  need_comma_ = false;
}

// Closes the header section as well, so no header record can follow.
void P21Writer::BeginData() {
  Text("ENDSEC;\nDATA;\n");
  line_start_ = out_->size();
}

void P21Writer::Instance(std::int64_t id, const P21Record& record) {
  OpenInstance(id, record.keyword);
  for (const P21Value& value : record.parameters) Value(value);
  CloseInstance();
}

// The records stand side by side without commas, each with its own parentheses, inside one outer
// pair.
void P21Writer::ComplexInstance(std::int64_t id, const std::vector<P21Record>& records) {
  *out_ += '#';
  *out_ += std::to_string(id);
  *out_ += "=(";
  for (const P21Record& record : records) {
    // A line end between two records carries nothing either.
    if (out_->size() - line_start_ > 72) {
      *out_ += '\n';
      line_start_ = out_->size();
    }
    Text(record.keyword);
    *out_ += '(';
    need_comma_ = false;
    for (const P21Value& value : record.parameters) Value(value);
    *out_ += ')';
  }
  // The ')' this writes closes the outer pair opened with "=("; the last record has closed its own
  // already.
  CloseInstance();
}

void P21Writer::End() {
  Text("ENDSEC;\nEND-ISO-10303-21;\n");
  line_start_ = out_->size();
}

// Leaves the record open for its parameters; CloseInstance must follow. The cleared comma flag
// lets the first parameter stand right after the '('.
void P21Writer::OpenInstance(std::int64_t id, std::string_view keyword) {
  *out_ += '#';
  *out_ += std::to_string(id);
  *out_ += '=';
  Text(keyword);
  *out_ += '(';
  need_comma_ = false;
}

void P21Writer::CloseInstance() {
  Text(");\n");
  line_start_ = out_->size();
  need_comma_ = false;
}

// Takes the kinds apart as Parameter puts them together, so a parsed value can be written again.
// Names and binary digits go out as they are; only strings are encoded.
void P21Writer::Value(const P21Value& value) {
  using K = P21Value::Kind;
  switch (value.kind) {
    case K::kInteger: return Integer(value.integer);
    case K::kReal: return Real(value.real);
    case K::kString: return String(value.text);
    case K::kReference: return Reference(value.integer);
    case K::kEnumeration:
      Separate();
      *out_ += '.';
      Text(value.text);
      *out_ += '.';
      return;
    case K::kBinary:
      Separate();
      *out_ += '"';
      Text(value.text);
      *out_ += '"';
      return;
    case K::kOmitted:
      Separate();
      *out_ += '$';
      return;
    case K::kDerived:
      Separate();
      *out_ += '*';
      return;
    case K::kList:
      BeginList();
      for (const P21Value& item : value.items) Value(item);
      EndList();
      return;
    case K::kTyped:
      Separate();
      Text(value.text);
      *out_ += '(';
      // The wrapped value must not get a comma after the '(', and the flag is set again behind the
      // ')' for whatever follows.
      need_comma_ = false;
      if (!value.items.empty()) Value(value.items[0]);
      *out_ += ')';
      need_comma_ = true;
      return;
  }
}

void P21Writer::Integer(std::int64_t value) {
  Separate();
  *out_ += std::to_string(value);
}

void P21Writer::Real(double value) {
  Separate();
  *out_ += EncodeReal(value);
}

void P21Writer::String(std::string_view utf8) {
  Separate();
  *out_ += EncodeString(utf8);
}

void P21Writer::Reference(std::int64_t id) {
  Separate();
  *out_ += '#';
  *out_ += std::to_string(id);
}

// The list counts as one value of what encloses it: the comma before it is settled first, then
// counting starts anew inside.
void P21Writer::BeginList() {
  Separate();
  *out_ += '(';
  need_comma_ = false;
}

// Sets the flag even for an empty list, so "()" is still followed by a comma when another value
// comes.
void P21Writer::EndList() {
  *out_ += ')';
  need_comma_ = true;
}

}  // namespace exchange::sxf
