// Numbers as users see them, and the single-precision formats of old files.
//
// Every number the program writes as text goes through FormatDouble: at most
// 14 significant digits (which hides binary noise such as 0.1 + 0.2), plain
// positional notation without an exponent, and one of four ways to treat the
// decimals. The text never depends on the process locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace geometry {

// Decimals modes of FormatDouble. A mode n >= 0 keeps n decimals (fewer when
// fewer are available), cut off without rounding; mode 0 keeps the point.
enum DecimalsMode : int {
  kDecimalsWhole = -1,            // "12": the point and the fraction cut off
  kDecimalsTrimKeepPoint = -2,    // "12.", "12.5": trailing zeros removed
  kDecimalsTrim = -3,             // "12", "12.5": the point goes too when bare
};

// The text of `value` in the given decimals mode. Values below -3 act like
// kDecimalsTrimKeepPoint. Magnitudes of 1e14 and above are written with their
// 14 significant digits followed by zeros up to the decimal point, whatever
// their length. NaN is written "nan", infinities "inf" and "-inf" (the forms
// platform::ParseDouble reads back).
std::string FormatDoubleString(double value, int mode);

// The same text into `text` (replacing its contents).
void FormatDouble(double value, std::string* text, int mode);

// The same text into a caller's fixed field of `size` bytes, always
// terminated when size > 0 and cut to fit. Returns the length of the whole
// text, as snprintf does, so a caller can tell that it was cut (result >= size).
std::size_t FormatDouble(double value, char* buffer, std::size_t size, int mode);

// Microsoft Binary Format singles (older native files) <-> IEEE 754 singles,
// 4 bytes each, little-endian. Zero stays zero. Values without a counterpart
// are mapped to the nearest sound one: MBF exponents 1 and 2, IEEE zeros of
// either sign, denormals and NaN become zero; IEEE values beyond the largest
// MBF value (infinities included) become the largest MBF value of their sign.
void ConvertMbfToIeee(const std::uint8_t source[4], std::uint8_t destination[4]);
void ConvertIeeeToMbf(const std::uint8_t source[4], std::uint8_t destination[4]);

// Sum of a zero-terminated list of hundredths, as a double (150, 50 -> 2.0).
double SumHundredths(const std::uint16_t* values);

}  // namespace geometry
