#include "platform/expression.h"

#include <muParser.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "platform/cp932.h"

namespace platform {
namespace {

std::array<double, 26>& Variables() {
  static std::array<double, 26> variables{};
  return variables;
}

std::unique_ptr<mu::Parser> MakeParser() {
  auto made = std::make_unique<mu::Parser>();
  made->DefineNameChars("0123456789_@abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // The library's own constants are cut after twelve decimals.
  made->DefineConst("_pi", 3.14159265358979323846);
  made->DefineConst("_e", 2.71828182845904523536);
  for (int i = 0; i < 26; ++i) {
    const std::string name = std::string("@") + static_cast<char>('A' + i);
    made->DefineVar(name, &Variables()[i]);
  }
  return made;
}

// One parser for the program, built on first use; all evaluation runs on the
// user-interface thread.
mu::Parser& SharedParser() {
  static std::unique_ptr<mu::Parser> parser = MakeParser();
  return *parser;
}

// The library divides by zero without a word, so a result that is no number
// is looked at again: the text is evaluated once more with every division
// done by a checking operator, which notes a zero divisor.
bool g_divided_by_zero = false;

double CheckedDivide(double a, double b) {
  if (b == 0) g_divided_by_zero = true;
  return a / b;
}

bool DividesByZero(std::string ascii) {
  static std::unique_ptr<mu::Parser> checker = [] {
    std::unique_ptr<mu::Parser> made = MakeParser();
    const std::string chars = std::string(made->ValidOprtChars()) + "\\";
    made->DefineOprtChars(chars.c_str());
    made->DefineOprt("\\", CheckedDivide, mu::prMUL_DIV, mu::oaLEFT);
    return made;
  }();
  for (char& c : ascii)
    if (c == '/') c = '\\';
  g_divided_by_zero = false;
  try {
    checker->SetExpr(ascii);
    int results = 0;
    checker->Eval(results);
  } catch (const std::exception&) {
    return false;
  } catch (const mu::Parser::exception_type&) {
    return false;
  }
  return g_divided_by_zero;
}

// Appends the UTF-8 code point at `pos` as ASCII when it is a full-width form
// of an ASCII character or the ideographic space; false for any other
// non-ASCII character.
bool AppendAsAscii(const std::string& utf8, std::size_t* pos, std::string* out) {
  const unsigned char lead = static_cast<unsigned char>(utf8[*pos]);
  if (lead < 0x80) {
    out->push_back(static_cast<char>(lead));
    ++*pos;
    return true;
  }
  if (lead == 0xC3 && *pos + 1 < utf8.size()) {
    // The multiplication and division signs.
    const unsigned char trail = static_cast<unsigned char>(utf8[*pos + 1]);
    *pos += 2;
    if (trail == 0x97) { out->push_back('*'); return true; }
    if (trail == 0xB7) { out->push_back('/'); return true; }
    return false;
  }
  if ((lead & 0xF0) != 0xE0 || *pos + 2 >= utf8.size()) return false;
  const unsigned code = ((lead & 0x0Fu) << 12) |
                        ((static_cast<unsigned char>(utf8[*pos + 1]) & 0x3Fu) << 6) |
                        (static_cast<unsigned char>(utf8[*pos + 2]) & 0x3Fu);
  *pos += 3;
  if (code == 0x3000) {
    out->push_back(' ');
    return true;
  }
  if (code >= 0xFF01 && code <= 0xFF5E) {
    out->push_back(static_cast<char>(code - 0xFF01 + 0x21));
    return true;
  }
  // Minus sign and multiplication / division signs of the Japanese keyboard.
  if (code == 0x2212) { out->push_back('-'); return true; }
  return false;
}

// The text as the parser reads it: ASCII only, "@x" upper-cased, one trailing
// "=" removed. False for text that holds anything else.
bool Normalise(std::string_view cp932_text, std::string* ascii) {
  std::string utf8;
  if (!TryCp932ToUtf8(cp932_text, &utf8)) return false;
  ascii->clear();
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    if (!AppendAsAscii(utf8, &pos, ascii)) return false;
  }
  for (std::size_t i = 0; i + 1 < ascii->size(); ++i) {
    if ((*ascii)[i] == '@' && (*ascii)[i + 1] >= 'a' && (*ascii)[i + 1] <= 'z') {
      (*ascii)[i + 1] = static_cast<char>((*ascii)[i + 1] - 'a' + 'A');
    }
  }
  while (!ascii->empty() && (ascii->back() == ' ' || ascii->back() == '\t')) ascii->pop_back();
  if (!ascii->empty() && ascii->back() == '=') ascii->pop_back();
  for (char c : *ascii) {
    if (c == '\0' || c == '\r' || c == '\n') return false;
  }
  return true;
}

}  // namespace

int EvaluateExpression(std::string_view cp932_text, double* value) {
  std::string ascii;
  if (!Normalise(cp932_text, &ascii)) return kExpressionBadText;
  if (ascii.find_first_not_of(" \t") == std::string::npos) return kExpressionEmpty;
  double result = 0.0;
  try {
    mu::Parser& parser = SharedParser();
    parser.SetExpr(ascii);
    int results = 0;
    const double* values = parser.Eval(results);
    // "1,5" would be two results; a field holds one number.
    if (results != 1) return kExpressionSyntaxError;
    result = values[0];
  } catch (const mu::Parser::exception_type&) {
    return kExpressionSyntaxError;
  } catch (const std::exception&) {
    return kExpressionSyntaxError;
  }
  if (!std::isfinite(result))
    return DividesByZero(ascii) ? kExpressionDivisionByZero : kExpressionNotFinite;
  *value = result;
  return kExpressionOk;
}

std::string ExpressionAsciiForms(std::string_view utf8) {
  const std::string text(utf8);
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    if (AppendAsAscii(text, &pos, &out)) continue;
    pos = start + 1;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    out.append(text, start, pos - start);
  }
  return out;
}

std::string ExpressionFirstValue(std::string_view utf8) {
  std::string ascii = ExpressionAsciiForms(utf8);
  ascii.erase(std::min(ascii.find(','), ascii.size()));
  return ascii;
}

int ExpressionVariableIndex(std::string_view name) {
  if (name.size() != 2 || name[0] != '@') return -1;
  const char letter = name[1];
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  return -1;
}

bool GetExpressionVariable(std::string_view name, double* value) {
  const int index = ExpressionVariableIndex(name);
  if (index < 0) return false;
  *value = Variables()[index];
  return true;
}

bool SetExpressionVariable(std::string_view name, double value) {
  const int index = ExpressionVariableIndex(name);
  if (index < 0) return false;
  Variables()[index] = value;
  return true;
}

}  // namespace platform
