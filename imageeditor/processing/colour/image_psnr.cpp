/*
 * Measures how closely the centre of one picture matches another by averaging the squared
 * differences of their colour bytes and turning the mean into decibels. The compared rectangle is
 * sized from the first picture and placed by centre in both.
 */
#include "imageeditor/processing/colour/image_psnr.h"

#include <cmath>
#include <limits>
#include <vector>

#include "imageeditor/processing/colour/colour_rows.h"

namespace imageeditor {

double CentredInteriorPsnr(const HDIB& a, const HDIB& b, double fraction) {
  const DibView va(a), vb(b);
  // Written as a negation so that a NaN fraction is rejected too.
  if (!va.valid() || !vb.valid() || !(fraction > 0) || fraction > 1) return -1;
  const long width = std::lround(va.width() * fraction);
  const long height = std::lround(va.height() * fraction);
  if (width < 1 || height < 1) return -1;
  const long ax = (static_cast<long>(va.width()) - width) / 2;
  const long ay = (static_cast<long>(va.height()) - height) / 2;
  // The same offsets from b's centre; a difference of odd parity leaves
  // half a pixel, which the caller's tolerance absorbs.
  const long bx = ax + (static_cast<long>(vb.width()) - static_cast<long>(va.width())) / 2;
  // For heights 80 and 84 with fraction 0.8, the rectangle is 64 high, ay is 8 and by is 10.
  const long by = ay + (static_cast<long>(vb.height()) - static_cast<long>(va.height())) / 2;
  if (bx < 0 || by < 0 || bx + width > static_cast<long>(vb.width()) ||
      by + height > static_cast<long>(vb.height()))
    return -1;
  std::vector<std::uint8_t> row_a(3 * va.width()), row_b(3 * vb.width());
  double squares = 0;
  for (long y = 0; y < height; ++y) {
    ReadRowBgr(va, static_cast<std::uint32_t>(ay + y), row_a.data());
    ReadRowBgr(vb, static_cast<std::uint32_t>(by + y), row_b.data());
    const std::uint8_t* pa = row_a.data() + 3 * ax;
    const std::uint8_t* pb = row_b.data() + 3 * bx;
    for (long i = 0; i < 3 * width; ++i) {
      const double d = static_cast<double>(pa[i]) - pb[i];
      squares += d * d;
    }
  }
  // Equal pixels leave here, since the mean below would be a zero divisor.
  if (squares == 0) return std::numeric_limits<double>::infinity();
  // The mean is per colour byte, three to a pixel; a difference of 1 in every byte gives about
  // 48.1 dB.
  const double mse = squares / (3.0 * width * height);
  return 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace imageeditor
