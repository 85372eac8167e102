/*
 * Converts text between CP932 and UTF-8 one character at a time, and compares and cuts CP932 text
 * without splitting its double-byte characters. Both directions copy ASCII bytes straight through
 * and hand each other character to an iconv converter kept per thread. The strict forms stop at
 * the first character that fails, while the lenient ones put a replacement there and go on, so
 * they always finish. If iconv cannot open the code page, ASCII still converts and the rest counts
 * as unconvertible.
 */
#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// One converter per thread and direction; iconv descriptors are not
// thread-safe and opening one per call is slow.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts one whole character; returns false if it is not defined.
  bool ConvertOne(std::string_view in, std::string* out) {
    // Puts the descriptor back into its initial state, so nothing left from a character that
    // failed earlier affects this one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char* dst = buffer;
    std::size_t dst_left = sizeof buffer;
    // Input left over counts as failure too. Output reaches *out only after success, so the caller
    // can append its replacement without removing half a character.
    if (iconv(cd_, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1) ||
        src_left != 0)
      return false;
    out->append(buffer, static_cast<std::size_t>(dst - buffer));
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& ToUtf8() {
  thread_local Converter converter("UTF-8", "CP932");
  return converter;
}
Converter& FromUtf8() {
  thread_local Converter converter("CP932", "UTF-8");
  return converter;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Trail bytes overlap ASCII letters and the backslash (0x5C), which is why text has to be walked
// from a character's start and not searched byte by byte.
bool IsTrailByte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// Length of the UTF-8 sequence that starts at `pos`, or 0 if malformed.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 0;
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms of ASCII, and leads above 0xF4 would pass
  // U+10FFFF, so neither is accepted as a lead.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  else return 0;
  if (pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 0;
  return length;
}

bool DecodeCp932(std::string_view cp932, std::string* utf8, bool strict) {
  utf8->clear();
  // Two CP932 bytes usually become three in UTF-8: 100 bytes of kanji give 150. Half-width
  // katakana grow from one byte to three, so the string may still have to grow.
  utf8->reserve(cp932.size() * 3 / 2);
  Converter& converter = ToUtf8();
  for (std::size_t pos = 0; pos < cp932.size();) {
    const auto byte = static_cast<unsigned char>(cp932[pos]);
    if (byte < 0x80) {  // ASCII is the same in both; 0x5C stays a backslash
      utf8->push_back(static_cast<char>(byte));
      ++pos;
      continue;
    }
    // A lead byte without a valid trail byte is converted alone and fails, which keeps the byte
    // after it: 0x81 0x20 gives U+FFFD and then a space.
    std::size_t length = 1;
    if (IsCp932LeadByte(byte) && pos + 1 < cp932.size() &&
        IsTrailByte(static_cast<unsigned char>(cp932[pos + 1])))
      length = 2;
    if (!converter.ok() || !converter.ConvertOne(cp932.substr(pos, length), utf8)) {
      if (strict) return false;
      utf8->append(kReplacement);
    }
    pos += length;
  }
  return true;
}

bool EncodeCp932(std::string_view utf8, std::string* cp932, bool strict) {
  cp932->clear();
  cp932->reserve(utf8.size());
  Converter& converter = FromUtf8();
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[pos]);
    if (byte < 0x80) {
      cp932->push_back(static_cast<char>(byte));
      ++pos;
      continue;
    }
    std::size_t length = Utf8SequenceLength(utf8, pos);
    if (length == 0 || !converter.ok() ||
        !converter.ConvertOne(utf8.substr(pos, length), cp932)) {
      if (strict) return false;
      cp932->push_back('?');
      if (length == 0) {  // skip a malformed sequence whole: one '?' for it
        // With E3 81 41 the third byte is no continuation, so the length comes back as 0; the skip
        // takes E3 and 81, and 'A' is then read as usual, giving "?A".
        length = 1;
        while (length < 4 && pos + length < utf8.size() &&
               (static_cast<unsigned char>(utf8[pos + length]) & 0xC0) == 0x80)
          ++length;
      }
    }
    pos += length;
  }
  return true;
}

unsigned char FoldAscii(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

}  // namespace

bool IsCp932LeadByte(unsigned char byte) {
  // The gap from 0xA0 to 0xDF holds the single-byte half-width katakana, which must not take the
  // next byte with them.
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::size_t Cp932CharLength(std::string_view text, std::size_t pos) {
  // Only the lead byte is tested, so whatever byte follows it belongs to the pair, even one that
  // DecodeCp932 would read on its own.
  if (pos + 1 < text.size() && IsCp932LeadByte(static_cast<unsigned char>(text[pos])))
    return 2;
  return 1;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string utf8;
  // The result can be ignored: the lenient mode has no path that returns false.
  DecodeCp932(cp932, &utf8, false);
  return utf8;
}

bool TryCp932ToUtf8(std::string_view cp932, std::string* utf8) {
  return DecodeCp932(cp932, utf8, true);
}

std::string Utf8ToCp932(std::string_view utf8) {
  std::string cp932;
  EncodeCp932(utf8, &cp932, false);
  return cp932;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, pos);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

bool TryUtf8ToCp932(std::string_view utf8, std::string* cp932) {
  return EncodeCp932(utf8, cp932, true);
}

int CompareCp932NoCase(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const std::size_t length_a = Cp932CharLength(a, i);
    const std::size_t length_b = Cp932CharLength(b, j);
    for (std::size_t k = 0; k < length_a || k < length_b; ++k) {
      // Lengths can differ after equal first bytes only when one text ends in a lone lead byte;
      // that text sorts first, as 0x82 before 0x82 0xA0.
      if (k >= length_a) return -1;
      if (k >= length_b) return 1;
      auto ca = static_cast<unsigned char>(a[i + k]);
      auto cb = static_cast<unsigned char>(b[j + k]);
      // Folding depends on the character's length because 0x83 0x61 and 0x83 0x41 are different
      // characters although their trail bytes look like 'a' and 'A'.
      if (length_a == 1) ca = FoldAscii(ca);
      if (length_b == 1) cb = FoldAscii(cb);
      if (ca != cb) return ca < cb ? -1 : 1;
    }
    i += length_a;
    j += length_b;
  }
  // Here one text is a prefix of the other, and the longer one sorts after it.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

std::string_view TruncateCp932(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t length = Cp932CharLength(text, pos);
    // With three double-byte characters and a limit of 5, the loop stops at 4 because the third
    // would end at 6. The result points into `text` and copies nothing.
    if (pos + length > max_bytes) break;
    pos += length;
  }
  return text.substr(0, pos);
}

}  // namespace platform
