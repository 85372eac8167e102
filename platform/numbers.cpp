/*
 * Converts between text and numbers by the rules of the "C" locale. Parsing passes one shared
 * locale object to strtod_l and strtol_l, which leaves the thread's own locale alone. vsnprintf
 * takes no such argument, so FormatC switches the calling thread's locale while it runs. The exact
 * parsers build on the prefix parsers: they take the count of characters used and accept nothing
 * but white space after it.
 */
#include "platform/numbers.h"

#include <locale.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// Switches the calling thread to the "C" locale for the life of the object.
class ScopedCLocale {
 public:
  // uselocale affects the calling thread alone and returns the locale that the destructor puts
  // back.
  ScopedCLocale() : previous_(uselocale(CLocale())) {}
  ~ScopedCLocale() { uselocale(previous_); }
  ScopedCLocale(const ScopedCLocale&) = delete;
  ScopedCLocale& operator=(const ScopedCLocale&) = delete;

 private:
  locale_t previous_;
};

bool OnlySpaceFrom(std::string_view text, std::size_t pos) {
  for (; pos < text.size(); ++pos)
    if (!std::isspace(static_cast<unsigned char>(text[pos]))) return false;
  return true;
}

}  // namespace

double ParseDouble(std::string_view text, std::size_t* consumed) {
  const std::string copy(text);  // strtod needs a terminated string
  char* end = nullptr;
  const double value = strtod_l(copy.c_str(), &end, CLocale());
  if (consumed) *consumed = static_cast<std::size_t>(end - copy.c_str());
  return value;
}

long ParseLong(std::string_view text, std::size_t* consumed, int base) {
  const std::string copy(text);
  char* end = nullptr;
  const long value = strtol_l(copy.c_str(), &end, base, CLocale());
  if (consumed) *consumed = static_cast<std::size_t>(end - copy.c_str());
  return value;
}

bool ParseDoubleExact(std::string_view text, double* value) {
  std::size_t used = 0;
  const double parsed = ParseDouble(text, &used);
  // Blank text uses 0 characters and would pass the trailing check, so it needs its own test. For
  // "2.5 mm" used is 3 and the 'm' fails. On failure *value keeps what it held.
  if (used == 0 || !OnlySpaceFrom(text, used)) return false;
  *value = parsed;
  return true;
}

bool ParseLongExact(std::string_view text, long* value) {
  std::size_t used = 0;
  const long parsed = ParseLong(text, &used);
  if (used == 0 || !OnlySpaceFrom(text, used)) return false;
  *value = parsed;
  return true;
}

std::string FormatC(const char* format, ...) {
  ScopedCLocale c_locale;
  char small[128];
  va_list args;
  va_start(args, format);
  // The first vsnprintf uses up args, so the second pass needs its own copy.
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string result;
  if (length < 0) {
    va_end(copy);
    return result;
  }
  // length leaves out the terminating NUL: 127 characters still fit in small, 128 go to a vector
  // of 129.
  if (static_cast<std::size_t>(length) < sizeof small) {
    result.assign(small, static_cast<std::size_t>(length));
  } else {
    std::vector<char> large(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, copy);
    result.assign(large.data(), static_cast<std::size_t>(length));
  }
  va_end(copy);
  return result;
}

}  // namespace platform
