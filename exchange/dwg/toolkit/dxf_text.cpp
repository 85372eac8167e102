/*
 * Brings the raw text bytes of a DXF file into CP932 and rewrites the carets in such texts.
 * EncodingFor picks the source encoding from version and code page; ToCp932 converts by way of
 * UTF-8 where the source is not CP932 and resolves the backslash escapes last, on the CP932
 * result. The caret functions share one walk and expect text that is already CP932. Both walks
 * step over double-byte characters whole, because a trail byte can have the value of a backslash
 * or a caret.
 */
#include "exchange/dwg/toolkit/dxf_text.h"

#include <iconv.h>

#include <cctype>
#include <cstdint>

#include "exchange/dwg/toolkit/dwg_drawing.h"
#include "platform/cp932.h"

namespace exchange::dwg::toolkit {
namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool AllAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The size of the code chooses one to four bytes: 0x3042 lies below 0x10000, so it gives the three
// bytes E3 81 82.
std::string Utf8Of(std::uint32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// `count` hexadecimal digits at text[pos..], or -1.
long HexAt(std::string_view text, std::size_t pos, int count) {
  // With too few characters left the answer is -1, so an escape cut off at the end of the text
  // stays as it is written.
  if (pos + count > text.size()) return -1;
  long value = 0;
  for (int k = 0; k < count; ++k) {
    const int digit = HexValue(text[pos + k]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// Replaces "\U+XXXX" by the character in CP932 and "\M+1XXXX" by the two
// CP932 bytes it spells, stepping over double-byte characters, whose trail
// byte may be a backslash.
std::string ReplaceEscapes(std::string_view cp932) {
  if (cp932.find('\\') == std::string_view::npos) return std::string(cp932);
  std::string out;
  out.reserve(cp932.size());
  for (std::size_t i = 0; i < cp932.size();) {
    const std::size_t n = platform::Cp932CharLength(cp932, i);
    if (n == 1 && cp932[i] == '\\' && i + 2 < cp932.size() && cp932[i + 2] == '+') {
      const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(cp932[i + 1])));
      if (kind == 'U') {
        const long code = HexAt(cp932, i + 3, 4);
        // Refuses -1 (no four hex digits) and 0 alike, so no escape puts a NUL into the text. A
        // refused escape falls through to the plain copy below.
        if (code > 0) {
          out += platform::Utf8ToCp932(Utf8Of(static_cast<std::uint32_t>(code)));
          i += 7;
          continue;
        }
      } else if (kind == 'M' && i + 3 < cp932.size() && cp932[i + 3] == '1') {
        const long code = HexAt(cp932, i + 4, 4);
        if (code > 0) {
          // "\M+182A0" gives the bytes 82 and A0; the eight characters stepped over are the
          // backslash, "M+1" and four digits.
          out += static_cast<char>(code >> 8);
          out += static_cast<char>(code & 0xFF);
          i += 8;
          continue;
        }
      }
    }
    out.append(cp932.substr(i, n));
    i += n;
  }
  return out;
}

// Returns the bytes unconverted when iconv has no converter for the charset.
std::string ConvertToUtf8(std::string_view raw, const std::string& charset) {
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(raw);
  std::string out;
  // A UTF-8 character takes at most four bytes, hence four for each input byte and a few to spare.
  out.resize(raw.size() * 4 + 8);
  char* in = const_cast<char*>(raw.data());
  std::size_t in_left = raw.size();
  char* dst = out.data();
  std::size_t out_left = out.size();
  while (in_left > 0) {
    // On an error iconv leaves both pointers at the place where it stopped, so one byte is
    // replaced there and the loop goes on behind it.
    if (iconv(cd, &in, &in_left, &dst, &out_left) == static_cast<std::size_t>(-1)) {
      if (out_left < 4) break;
      // A byte the code page does not define becomes '?'.
      *dst++ = '?';
      --out_left;
      ++in;
      --in_left;
    }
  }
  iconv_close(cd);
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace

DxfTextEncoding EncodingFor(std::string_view version, std::string_view codepage) {
  // With the length fixed at six, comparing the digits as text orders them as numbers: "1018"
  // sorts before "1021" and goes on to the code page.
  const std::string v = Upper(version);
  // From AC1021 on, texts are UTF-8 whatever the code page says.
  if (v.size() == 6 && v.compare(0, 2, "AC") == 0 && v.compare(2, 4, "1021") >= 0)
    return {"UTF-8"};
  const std::string cp = Upper(codepage);
  if (cp.empty() || cp == "ANSI_932" || cp == "DOS932") return {};
  // "ANSI_1252" leaves the digits 1252 and becomes "CP1252"; "DOS850" becomes "CP850".
  std::string digits;
  for (char c : cp)
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  if ((cp.rfind("ANSI_", 0) == 0 || cp.rfind("DOS", 0) == 0) && !digits.empty())
    return {"CP" + digits};
  if (cp == "MACINTOSH") return {"MACINTOSH"};
  // A code page name not recognised above is read as CP932, which the empty charset stands for.
  return {};
}

std::string ToCp932(std::string_view raw, const DxfTextEncoding& encoding) {
  // Pure ASCII needs no conversion but may still hold escapes, so these are replaced on this path
  // too.
  if (encoding.charset.empty() || AllAscii(raw)) return ReplaceEscapes(raw);
  const std::string utf8 =
      encoding.charset == "UTF-8" ? std::string(raw) : ConvertToUtf8(raw, encoding.charset);
  return ReplaceEscapes(platform::Utf8ToCp932(utf8));
}

bool HoldsCaretNotation(int entity_type, int code) {
  switch (entity_type) {
    case kText:
    case kAttDef:
    case kAttrib: return code == 1;
    case kMText: return code == 1 || code == 3;
    case kDimension: return code == 1;
    default: return false;
  }
}

namespace {

// The text with each caret of its own (not the second byte of a double-byte
// character) written "^ " or, the other way, "^ " read as one caret.
std::string WithCarets(std::string_view cp932, bool encode) {
  std::string out;
  out.reserve(cp932.size());
  // Encoding turns "a^b" into "a^ b" and decoding turns it back; a "^J" met when decoding keeps
  // both characters.
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    const char c = cp932[i];
    out += c;
    if (platform::IsCp932LeadByte(static_cast<unsigned char>(c)) && i + 1 < cp932.size())
      out += cp932[++i];
    else if (c == '^' && encode)
      out += ' ';
    else if (c == '^' && i + 1 < cp932.size() && cp932[i + 1] == ' ')
      ++i;
  }
  return out;
}

}  // namespace

std::string CaretEncoded(std::string_view cp932) { return WithCarets(cp932, true); }

std::string CaretDecoded(std::string_view cp932) { return WithCarets(cp932, false); }

}  // namespace exchange::dwg::toolkit
