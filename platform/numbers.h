// Number parsing and formatting with the C library's rules, whatever locale
// the process runs in. Qt sets the process locale from the environment; a
// comma-decimal locale must never change what files, settings or fields read
// and write, so every conversion of the suite goes through these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// strtod in the "C" locale: skips leading white space, reads the longest
// number it can. *consumed (if given) is the count of characters used, 0 when
// no number was found (the result is then 0.0).
double ParseDouble(std::string_view text, std::size_t* consumed = nullptr);

// strtol in the "C" locale, with the same conventions as ParseDouble.
long ParseLong(std::string_view text, std::size_t* consumed = nullptr, int base = 10);

// True when the whole text, apart from surrounding white space, is one number.
bool ParseDoubleExact(std::string_view text, double* value);
bool ParseLongExact(std::string_view text, long* value);

// snprintf in the "C" locale into a string of any length.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
