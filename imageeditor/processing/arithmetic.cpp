/*
 * Combines two images byte by byte through a lookup table built once per call.
 * CombineImagesArithmetic first brings both sources to 24 bits and one size, then fills the table
 * with Store for each value Op can yield, and runs one CombineRow instance over the rows.
 * ArithmeticValue takes the same Op and Store path for a single pair, so both give equal results
 * for equal settings.
 */
#include "imageeditor/processing/arithmetic.h"

#include <algorithm>
#include <array>
#include <vector>

#include "imageeditor/processing/colour/depth_conversion.h"
#include "imageeditor/processing/colour/resampling.h"
#include "imageeditor/processing/dialogs/dialog_templates.h"

namespace imageeditor {
namespace {

// op(a, b) spans at most -255..65025; the table maps each value to the
// stored byte so the pixel loop does no division.
constexpr int kLowest = -255;
// 255 * 255, from multiply; the low end is 0 - 255, from subtract. An operation with a wider range
// needs these bounds widened, or CombineRow would index outside the table.
constexpr int kHighest = 65025;

int Op(int function, int a, int b) {
  switch (function) {
    case kArithmeticAdd: return a + b;
    case kArithmeticSubtract: return a - b;
    case kArithmeticMultiply: return a * b;
    case kArithmeticDifference: return a > b ? a - b : b - a;
    case kArithmeticDarkest: return std::min(a, b);
    default: return std::max(a, b);
  }
}

// With divisor 2 and bias 10, a sum of 300 gives 10 + 150 = 160. A v of 300 is stored as 255 when
// clipped and as 44 when wrapped; a v of -1 becomes 0 or 255. The divisor must not be 0.
std::uint8_t Store(int value, int divisor, int bias, bool wrap) {
  const int v = bias + value / divisor;  // C++ division truncates toward zero
  if (wrap) return static_cast<std::uint8_t>(v & 0xFF);
  return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

void ShowText(EngineProgress* progress, int id) {
  if (progress) progress->SetProgressText(ProcessingString(id));
}

// The function is a template argument, so the switch in Op is settled at compile time rather than
// for each byte. Subtracting kLowest shifts the result to a table index: -255 lands on entry 0.
template <int kFunction>
void CombineRow(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t count,
                std::size_t step_a, std::size_t step_b, const std::uint8_t* table) {
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = table[Op(kFunction, a[i * step_a], b[i * step_b]) - kLowest];
  }
}

using RowFunction = void (*)(const std::uint8_t*, const std::uint8_t*, std::uint8_t*, std::size_t,
                             std::size_t, std::size_t, const std::uint8_t*);

}  // namespace

std::uint8_t ArithmeticValue(int function, int a, int b, int divisor, int bias, bool wrap) {
  return Store(Op(function, a, b), divisor, bias, wrap);
}

Status CombineImagesArithmetic(EngineProgress* progress, const HDIB& first, const HDIB& second,
                               HDIB* result, int channel_first, int channel_second, int divisor,
                               int bias, bool wrap, int function) {
  // Emptied before the checks, so each early return leaves no image behind; for the same reason
  // result must not be one of the two sources.
  result->reset();
  const DibLayout l1 = LayoutOf(first), l2 = LayoutOf(second);
  // These limits also protect the code below: the divisor is never 0 in Store, and function always
  // indexes one of the six entries of kRows.
  if (!l1.valid || !l2.valid || divisor < 1 || divisor > 255 || bias < -255 || bias > 255 ||
      function < 0 || function > 5)
    return kBadArgument;
  // A 4 on either side selects all channels for both, and the other selector is then ignored,
  // whatever its value.
  const bool all = channel_first == 4 || channel_second == 4;
  if (!all && (channel_first < 1 || channel_first > 3 || channel_second < 1 || channel_second > 3))
    return kBadArgument;

  HDIB first_copy, second_copy, resampled;
  // a and b point at the images actually read; they move to a converted or resampled copy only
  // where one is needed, leaving the callers' images unchanged.
  const HDIB* a = &first;
  const HDIB* b = &second;
  if (l1.bits != 24) {
    ShowText(progress, 63033);
    const Status status = IncreaseDIBColorDepth(progress, first, &first_copy, 24);
    if (Failed(status)) return status;
    a = &first_copy;
  }
  if (l2.bits != 24) {
    ShowText(progress, 63034);
    const Status status = IncreaseDIBColorDepth(progress, second, &second_copy, 24);
    if (Failed(status)) return status;
    b = &second_copy;
  }
  if (l1.width != l2.width || l1.height != l2.height) {
    ShowText(progress, 63032);
    // *b may be second_copy, so that copy is released only after resampling has read it, and b is
    // then moved on to the new image.
    const Status status = ResampleDIB(progress, *b, &resampled, l1.width, l1.height);
    second_copy.reset();
    if (Failed(status)) return status;
    b = &resampled;
  }
  ShowText(progress, 63030);

  HDIB out;
  const Status made = CreateDIB(&out, l1.width, l1.height, all ? 24 : 8, !all, 0, 0, 0);
  if (Failed(made)) return made;

  // 65281 entries, one for each value from kLowest to kHighest.
  std::vector<std::uint8_t> table(static_cast<std::size_t>(kHighest - kLowest + 1));
  for (int v = kLowest; v <= kHighest; ++v)
    table[static_cast<std::size_t>(v - kLowest)] = Store(v, divisor, bias, wrap);
  // Indexed by the function number, so the order must follow ArithmeticFunction.
  static const RowFunction kRows[6] = {CombineRow<0>, CombineRow<1>, CombineRow<2>,
                                       CombineRow<3>, CombineRow<4>, CombineRow<5>};
  const RowFunction row_function = kRows[function];

  // Layouts are taken afresh, because a converted or resampled copy can differ from its source in
  // stride and pixel offset.
  const DibLayout la = LayoutOf(*a), lb = LayoutOf(*b), lo = LayoutOf(out);
  const std::uint8_t* pa = a->data() + la.pixel_offset;
  const std::uint8_t* pb = b->data() + lb.pixel_offset;
  std::uint8_t* po = out.data() + lo.pixel_offset;
  // Selector 3 names byte 2 of a blue-green-red pixel (red), 1 byte 0.
  const std::size_t pick_a = all ? 0 : static_cast<std::size_t>(channel_first - 1);
  const std::size_t pick_b = all ? 0 : static_cast<std::size_t>(channel_second - 1);
  for (std::uint32_t y = 0; y < l1.height; ++y) {
    // 100ull makes the product 64 bits wide, so tall images do not overflow it. Cancelling drops
    // out and leaves result empty.
    if (ProgressStep(progress, static_cast<int>(100ull * y / l1.height))) return kCancelled;
    const std::uint8_t* ra = pa + static_cast<std::size_t>(y) * la.stride;
    const std::uint8_t* rb = pb + static_cast<std::size_t>(y) * lb.stride;
    std::uint8_t* ro = po + static_cast<std::size_t>(y) * lo.stride;
    // For all channels each of the width * 3 bytes is an item of its own, with step 1. For one
    // channel the sources advance by a whole 3-byte pixel while the output advances by one byte.
    if (all)
      row_function(ra, rb, ro, static_cast<std::size_t>(l1.width) * 3, 1, 1, table.data());
    else
      row_function(ra + pick_a, rb + pick_b, ro, l1.width, 3, 3, table.data());
  }
  *result = std::move(out);
  return kOk;
}

}  // namespace imageeditor
