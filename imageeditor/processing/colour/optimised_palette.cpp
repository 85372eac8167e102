/*
 * Chooses a palette fitted to an image and converts the image to it. Colours are counted under
 * 15-bit keys, optionally reweighted in favour of those in a chosen rectangle, and turned into
 * records that are split recursively into boxes, one box per palette entry. The histogram is the
 * state passed from step to step, so counting, boosting and palette building must run in that
 * order. The functions returning bool report true for a cancellation, not for success.
 */
#include "imageeditor/processing/colour/optimised_palette.h"

#include <algorithm>
#include <new>
#include <utility>

#include "imageeditor/processing/colour/colour_rows.h"

namespace imageeditor {

namespace {

constexpr std::uint32_t kCounterLimit = 2147483647u;
constexpr std::size_t kKeys = 32768;

int Red(std::uint16_t key) { return key >> 10 & 31; }
int Green(std::uint16_t key) { return key >> 5 & 31; }
int Blue(std::uint16_t key) { return key & 31; }

// Compares by the first pair that differs; the sign gives the order. The parts are 0..31, so the
// subtractions cannot overflow.
int CompareParts(int a1, int a2, int b1, int b2, int c1, int c2) {
  if (a1 != a2) return a1 - a2;
  if (b1 != b2) return b1 - b2;
  return c1 - c2;
}

// Restores the largest-on-top heap below root, where the children of i are 2i + 1 and 2i + 2 and
// end is exclusive. The sinking record is held in scratch while larger children move up, and is
// written once at its final place.
void SiftDown(ColourRecord* records, std::size_t root, std::size_t end, RecordCompare compare) {
  ColourRecord scratch = records[root];
  while (2 * root + 1 < end) {
    std::size_t child = 2 * root + 1;
    if (child + 1 < end && compare(records[child], records[child + 1]) < 0) ++child;
    if (compare(scratch, records[child]) >= 0) break;
    records[root] = records[child];
    root = child;
  }
  records[root] = scratch;
}

// The plain mean of the box's expanded colours: each key weighs the same whatever its pixel count.
// The count must not be 0, as it is the divisor.
void SetBoxEntry(ColourTable* palette, std::uint32_t index, const ColourRecord* records,
                 std::size_t count) {
  std::uint64_t sum[3] = {0, 0, 0};
  for (std::size_t i = 0; i < count; ++i) {
    const RgbColour c = ExpandColourKey(records[i].key);
    sum[0] += c.red;
    sum[1] += c.green;
    sum[2] += c.blue;
  }
  SetTableEntry(palette->data(), index, static_cast<std::uint8_t>(sum[0] / count),
                static_cast<std::uint8_t>(sum[1] / count), static_cast<std::uint8_t>(sum[2] / count));
}

}  // namespace

int CompareColorKeysRGB(const ColourRecord& a, const ColourRecord& b) {
  return CompareParts(Red(a.key), Red(b.key), Green(a.key), Green(b.key), Blue(a.key), Blue(b.key));
}
int CompareColorKeysGBR(const ColourRecord& a, const ColourRecord& b) {
  return CompareParts(Green(a.key), Green(b.key), Blue(a.key), Blue(b.key), Red(a.key), Red(b.key));
}
int CompareColorKeysBRG(const ColourRecord& a, const ColourRecord& b) {
  return CompareParts(Blue(a.key), Blue(b.key), Red(a.key), Red(b.key), Green(a.key), Green(b.key));
}

// Sorts in place, ascending. The order of equal records is not kept, which does not matter here:
// each key has one record, and the comparisons look at all 15 bits.
void HeapSortRecords(ColourRecord* records, std::size_t count, RecordCompare compare) {
  if (count < 2) return;
  for (std::size_t i = count / 2; i-- > 0;) SiftDown(records, i, count, compare);
  for (std::size_t end = count - 1; end > 0; --end) {
    std::swap(records[0], records[end]);
    SiftDown(records, 0, end, compare);
  }
}

RgbColour ExpandColourKey(std::uint32_t key) {
  // Spreads 0..31 over the full byte range: 31 gives 248 + 7 = 255, 16 gives 132 and 0 stays 0.
  auto expand = [](std::uint32_t v) { return static_cast<std::uint8_t>(v * 8 + v / 4); };
  return {expand(key >> 10 & 31), expand(key >> 5 & 31), expand(key & 31)};
}

const std::array<RgbColour, 20>& StaticWindowColours() {
  static const std::array<RgbColour, 20> kColours = {{
      {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
      {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
      {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
      {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}}};
  return kColours;
}

// Expects a valid 8- or 24-bit source, which ReduceDIBColors checks beforehand; other depths would
// have their bytes taken as indices. Allocation failure escapes as bad_alloc for the caller to
// catch.
bool BuildColorHistogram(EngineProgress* progress, const HDIB& source, ColourHistogram* histogram) {
  ProgressStep(progress, 0);
  const DibView view(source);
  histogram->assign(kKeys, 0);
  std::uint16_t entry_keys[256] = {};
  if (view.bits() == 8)
    for (std::uint32_t i = 0; i < view.colours(); ++i) {
      const std::uint8_t* e = view.table() + 4 * i;
      entry_keys[i] = static_cast<std::uint16_t>(ColourKey(e[2], e[1], e[0]));
    }
  const std::uint32_t w = view.width(), h = view.height();
  for (std::uint32_t i = 0; i < h; ++i) {
    if (ProgressStep(progress, static_cast<int>((i + 1) * 100 / h))) return true;
    const std::uint8_t* row = view.row(h - 1 - i);
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::uint32_t key = view.bits() == 24
                                    ? ColourKey(row[3 * x + 2], row[3 * x + 1], row[3 * x])
                                    : entry_keys[row[x]];
      std::uint32_t& counter = (*histogram)[key];
      // Stops at the limit instead of wrapping, since a count back at 0 would make the colour look
      // absent.
      if (counter < kCounterLimit) ++counter;
    }
  }
  return false;
}

Status BoostColorHistogram(EngineProgress* progress, const HDIB& source, const DibRect& rect,
                           int amount, ColourHistogram* histogram) {
  ProgressStep(progress, 0);
  const DibView view(source);
  if (!view.valid() || histogram->size() != kKeys) return kBadArgument;
  if (rect.left < 0 || rect.top < 0 || rect.left >= rect.right || rect.top >= rect.bottom ||
      static_cast<std::uint32_t>(rect.right) > view.width() ||
      static_cast<std::uint32_t>(rect.bottom) > view.height())
    return kBadArgument;
  // Marks each key found in the rectangle, however often it occurs. The histogram is changed only
  // after this pass, so a cancellation leaves it intact.
  std::vector<std::uint8_t> marked(kKeys, 0);
  std::vector<std::uint8_t> bgr(3 * static_cast<std::size_t>(view.width()));
  const int n = rect.bottom - rect.top;
  for (int i = 0; i < n; ++i) {
    if (ProgressStep(progress, (i + 1) * 100 / n)) return kCancelled;
    ReadRowBgr(view, static_cast<std::uint32_t>(rect.top + i), bgr.data());
    for (int x = rect.left; x < rect.right; ++x)
      marked[ColourKey(bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x])] = 1;
  }
  for (std::size_t key = 0; key < kKeys; ++key) {
    std::uint32_t& counter = (*histogram)[key];
    // Every count is halved, and marked ones regain amount x 10 percent of the half: with amount
    // 20, a count of 1000 becomes 1500 if marked and 500 if not. A count of 1 becomes 0 and gets
    // no record later.
    const std::uint32_t half = counter / 2;
    counter = half;
    if (marked[key]) {
      // Unsigned 32-bit, capped at 2^31: a large amount saturates.
      const std::uint64_t boosted =
          half + static_cast<std::uint64_t>(static_cast<std::uint32_t>(amount) *
                                            static_cast<std::uint64_t>(half) * 10 / 100);
      counter = static_cast<std::uint32_t>(std::min<std::uint64_t>(boosted, 2147483648u));
    }
  }
  return kOk;
}

// Fills s palette entries from index k with the n records, which it reorders. While s is below n,
// the split gives both parts at least one entry and no more entries than records, so the recursion
// ends and no entry is left unfilled. The total stays that of the whole palette, so the percentage
// rises with the index.
bool PartitionColorBoxes(EngineProgress* progress, ColourRecord* records, std::size_t n,
                         std::uint32_t k, std::uint32_t s, ColourTable* palette,
                         std::uint32_t total) {
  if (n == 0 || s == 0) return false;
  // A single entry takes the mean of the whole box; with enough entries each record gets its own,
  // and any entries beyond n are left untouched.
  if (s == 1 || s >= n) {
    const std::size_t boxes = s == 1 ? 1 : n;
    for (std::size_t i = 0; i < boxes; ++i) {
      const auto index = static_cast<std::uint32_t>(k + i);
      if (ProgressStep(progress, static_cast<int>((index + 1) * 100 / std::max(total, 1u))))
        return true;
      if (s == 1) SetBoxEntry(palette, index, records, n);
      else SetBoxEntry(palette, index, records + i, 1);
    }
    return false;
  }
  int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
  for (std::size_t i = 0; i < n; ++i) {
    const int parts[3] = {Red(records[i].key), Green(records[i].key), Blue(records[i].key)};
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], parts[c]);
      hi[c] = std::max(hi[c], parts[c]);
    }
  }
  const int range[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
  // Sorts along the channel with the widest range. On a tie red goes before green and green before
  // blue, because the tests are strict.
  RecordCompare compare = CompareColorKeysRGB;
  if (range[1] > range[0]) compare = CompareColorKeysGBR;
  if (range[2] > range[0] && range[2] > range[1]) compare = CompareColorKeysBRG;
  HeapSortRecords(records, n, compare);

  // Each end first takes t records regardless of their counts, so that both parts can supply their
  // share of entries. As n exceeds s here, the ends cannot meet yet.
  const std::size_t t = s / 2;
  std::size_t left = 0, right = n - 1;
  std::uint64_t u = records[0].count, o = records[n - 1].count;
  while (left < t - 1) u += records[++left].count;
  while (right > n - t) o += records[--right].count;
  // Both ends then advance by an eighth of the gap, again regardless of counts, which keeps one
  // very frequent colour from deciding the cut alone.
  const std::size_t jump = (right - left) / 8;
  for (std::size_t i = 0; i < jump; ++i) {
    u += records[++left].count;
    o += records[--right].count;
  }
  while (right > left) {
    if (u < o) u += records[++left].count;
    else o += records[--right].count;
  }
  // The ends meet on a record counted in both sums; it joins the first part if u is larger,
  // otherwise the second. Counts 5, 1, 1, 4 with s = 2 meet at record 1 with both sums 6, so v is
  // 1 and 5 stands against 1, 1, 4.
  const std::size_t m = left;
  std::size_t v = u > o ? m + 1 : m;
  // Keeps at least one record on either side; an empty part would lose its palette entries.
  if (v == 0) v = 1;
  if (v >= n) v = n - 1;
  // The heavier side gets the extra entry of an odd s: for s = 5 that is 3 against 2. The two
  // adjustments below then move entries away from a side with too few records; since s is below n,
  // w never passes v.
  std::size_t w = u > o ? s - t : t;
  if (w > v) w = v;
  while (s - w > n - v) ++w;
  if (PartitionColorBoxes(progress, records, v, k, static_cast<std::uint32_t>(w), palette, total))
    return true;
  return PartitionColorBoxes(progress, records + v, n - v, k + static_cast<std::uint32_t>(w),
                             static_cast<std::uint32_t>(s - w), palette, total);
}

Status BuildOptimizedPalette(EngineProgress* progress, const ColourHistogram& histogram,
                             int colours, ColourTable* palette) {
  ProgressStep(progress, 0);
  if (histogram.size() != kKeys || colours < 1 || colours > 256) return kBadArgument;
  std::vector<ColourRecord> records;
  try {
    records.reserve(kKeys);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  for (std::size_t key = 0; key < kKeys; ++key)
    if (histogram[key] > 0) records.push_back({histogram[key], static_cast<std::uint16_t>(key)});
  const auto wanted = static_cast<std::size_t>(colours);
  // With no more colours than entries no splitting is needed: colours go in by ascending key, and
  // white fills up to the wanted number.
  if (wanted >= records.size()) {
    for (std::size_t i = 0; i < wanted; ++i) {
      const RgbColour c = i < records.size() ? ExpandColourKey(records[i].key)
                                             : RgbColour{255, 255, 255};
      SetTableEntry(palette->data(), static_cast<std::uint32_t>(i), c.red, c.green, c.blue);
    }
    ProgressStep(progress, 100);
    return kOk;
  }
  if (PartitionColorBoxes(progress, records.data(), records.size(), 0,
                          static_cast<std::uint32_t>(wanted), palette,
                          static_cast<std::uint32_t>(wanted)))
    return kCancelled;
  return kOk;
}

Status ReduceDIBColors(EngineProgress* progress, const HDIB& source, HDIB* result,
                       const ReduceColoursRequest& request) {
  if (!result) return kBadArgument;
  *result = HDIB();
  // The fixed Windows colours take 20 of the 256 entries, leaving 236 to choose.
  const int colours = std::min(request.colours, request.include_windows_colours ? 236 : 256);
  const DibLayout layout = LayoutOf(source);
  if (!layout.valid || layout.width < 3 || layout.height < 3 ||
      (layout.bits != 8 && layout.bits != 24) || (request.bits != 4 && request.bits != 8) ||
      colours < 1)
    return kBadArgument;
  ColourHistogram histogram;
  try {
    SetProgressText(progress, "ﾋｽﾄｸﾞﾗﾑを構築しています");
    if (BuildColorHistogram(progress, source, &histogram)) return kCancelled;
    if (request.boost.left != request.boost.right) {
      SetProgressText(progress, "ｶﾗｰ ﾌﾞｰｽﾄを調整しています");
      const Status status =
          BoostColorHistogram(progress, source, request.boost, request.boost_amount, &histogram);
      if (Failed(status)) return status;
    }
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  SetProgressText(progress, "ｶﾗｰ ﾏｯﾌﾟを構築しています");
  ColourTable palette{};
  Status status = BuildOptimizedPalette(progress, histogram, colours, &palette);
  if (Failed(status)) return status;
  if (request.include_windows_colours) {
    // Moves the chosen entries from 0..235 to 10..245, freeing ten places at each end. The ranges
    // overlap with the target higher, so the copy has to run from the back.
    std::copy_backward(palette.begin(), palette.begin() + 4 * 236, palette.begin() + 4 * 246);
    const auto& statics = StaticWindowColours();
    for (std::uint32_t i = 0; i < 10; ++i) {
      SetTableEntry(palette.data(), i, statics[i].red, statics[i].green, statics[i].blue);
      SetTableEntry(palette.data(), 246 + i, statics[10 + i].red, statics[10 + i].green,
                    statics[10 + i].blue);
    }
  }
  SetProgressText(progress, "減色処理を実行しています");
  return ConvertDIBColorDepth(progress, source, result, request.bits, 0, &palette, request.method,
                              request.reduce_bleed, "");
}

}  // namespace imageeditor
