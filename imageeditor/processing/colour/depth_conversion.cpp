/*
 * Converts packed images between depths, to a palette and to grey. The converters check their
 * input, build the new image in a local block and move it to the result at the end, so a refusal,
 * failure or cancelled run leaves the result empty. Palette conversions read rows as blue, green,
 * red triples and pick an index by threshold, inverse table or cached search. Error diffusion also
 * passes each pixel's error on through ErrorDiffusionRows, which needs NextRow before each row and
 * pixels taken left to right.
 */
#include "imageeditor/processing/colour/depth_conversion.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <vector>

#include "imageeditor/processing/colour/colour_rows.h"

namespace imageeditor {

namespace {

// A 4 x 4 ordered-dither matrix holding 0 to 15 once each; MakeThresholdTable nests it in itself
// to get 16 x 16.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

ColourTable MakeSixteenTable() {
  ColourTable table{};
  for (std::uint32_t i = 0; i < 16; ++i) {
    const RgbColour& c = StandardSixteenColours()[i];
    SetTableEntry(table.data(), i, c.red, c.green, c.blue);
  }
  return table;
}

ColourTable MakeCubeTable() {
  ColourTable table{};
  // Red runs fastest, then green, then blue, in steps of 51: index 43 is 1 + 6 + 36, giving 51,
  // 51, 51. OrderedCube computes its indices by the same formula, and entries 216 to 255 stay
  // black.
  for (std::uint32_t i = 0; i < 216; ++i)
    SetTableEntry(table.data(), i, static_cast<std::uint8_t>(i % 6 * 51),
                  static_cast<std::uint8_t>(i / 6 % 6 * 51), static_cast<std::uint8_t>(i / 36 * 51));
  return table;
}

// What the 16 display entries look like on screen; error diffusion to the
// display palette measures its errors against these.
constexpr std::uint8_t kDisplayReference[16][3] = {
    {0, 0, 0},       {170, 0, 0},     {0, 170, 0},    {170, 170, 0},
    {0, 0, 170},     {170, 0, 170},   {0, 170, 170},  {192, 192, 192},
    {128, 128, 128}, {255, 53, 53},   {53, 255, 53},  {255, 255, 53},
    {53, 53, 255},   {255, 53, 255},  {53, 255, 255}, {255, 255, 255}};

// Keeps the top 5 or 6 bits and fills the low ones from the top bits, so that 0 and 255 survive:
// with 5 bits, 255 gives 248 + 7 and 100 gives 96 + 3 = 99. The result can exceed the input, as
// 200 gives 206, so errors can be negative.
std::uint8_t Quantise(int v, int kept_bits) {
  if (kept_bits == 5) return static_cast<std::uint8_t>((v & ~7) + v / 32);
  return static_cast<std::uint8_t>((v & ~3) + v / 64);
}

}  // namespace

std::uint32_t OrderedSixteenIndex(int t, int red, int green, int blue) {
  // Greys use four indices in three bands, split at 128 and 192, each band mixing two of them by
  // threshold. For v = 64 a threshold of 100 gives 50 < 64 and index 8, while 130 gives 65 and
  // index 0.
  if (red == green && green == blue) {
    const int v = red;
    if (v < 128) return t / 2 < v ? 8 : 0;
    if (v < 192) return t / 4 + 128 >= v ? 8 : 7;
    return t / 4 + 192 <= v ? 15 : 7;
  }
  // One bit per channel above the threshold, plus 8 when a channel exceeds 128: red 200, green 50,
  // blue 50 at threshold 100 gives 1 + 8 = 9.
  std::uint32_t index = (t < red ? 1 : 0) + (t < green ? 2 : 0) + (t < blue ? 4 : 0);
  if (red > 128 || green > 128 || blue > 128) index += 8;
  return index;
}

namespace {

std::uint32_t OrderedCube(int t, int red, int green, int blue) {
  auto level = [t](int v) {
    // Splits the value into a cube level and a remainder of 0 to 50, which the threshold rounds up
    // or down: 130 is level 2, remainder 28, so thresholds below 28 give 3. A value of 255 has
    // remainder 0 and stays at level 5.
    const int l = v / 51;
    return v - 51 * l > t ? l + 1 : l;
  };
  return static_cast<std::uint32_t>(level(red) + 6 * level(green) + 36 * level(blue));
}

Status ConvertTo24(EngineProgress* progress, const DibView& view, HDIB* result, int precision,
                   int method) {
  if (method != kNearestColour && method != kErrorDiffusion) return kBadArgument;
  const int kept[3] = {5, precision == 16 ? 6 : 5, 5};  // blue, green, red
  HDIB out = AllocateDib(view.width(), view.height(), 24, 0);
  if (!out) return kOutOfMemory;
  DibAccess access(out);
  const std::uint32_t w = view.width(), h = view.height();
  // One spare pixel at each end keeps the writes to the left and right neighbours inside the row
  // at its edges.
  std::vector<int> received(3 * (static_cast<std::size_t>(w) + 2)), gathered(received.size());
  for (std::uint32_t y = 0; y < h; ++y) {
    const std::uint32_t r = h - 1 - y;
    if (ProgressStep(progress, static_cast<int>((h - r) * 100 / h))) return kCancelled;
    const std::uint8_t* in = view.row(y);
    std::uint8_t* row = access.row(y);
    if (method == kNearestColour) {
      for (std::uint32_t i = 0; i < 3 * w; ++i) row[i] = Quantise(in[i], kept[i % 3]);
      continue;
    }
    received.swap(gathered);
    // The first two pixel slots are added to before they are set, so they must start at zero;
    // later slots are overwritten by the right-hand write first.
    std::fill(gathered.begin(), gathered.begin() + 6, 0);
    int carry[3] = {0, 0, 0};
    for (std::uint32_t x = 0; x < w; ++x) {
      for (int c = 0; c < 3; ++c) {
        const std::size_t slot = 3 * (x + 1) + c;
        const int value = ClampByte(in[3 * x + c] + received[slot] + carry[c]);
        const std::uint8_t q = Quantise(value, kept[c]);
        row[3 * x + c] = q;
        // Half the error goes right and below-right, half below-left and below. An error of 4 has
        // half 2 and sends 1 to each; an odd error is passed on one lower because of the shift.
        const int half = (value - q) >> 1;
        const int right = (7 * half) >> 3;
        const int below = (5 * half) >> 3;
        carry[c] = right;
        gathered[slot - 3] += half - below;
        gathered[slot] += below;
        gathered[slot + 3] = half - right;
      }
    }
  }
  ProgressStep(progress, 100);
  *result = std::move(out);
  return kOk;
}

}  // namespace

const ColourTable& StandardSixteenTable() {
  static const ColourTable table = MakeSixteenTable();
  return table;
}

const ColourTable& StandardCubeTable() {
  static const ColourTable table = MakeCubeTable();
  return table;
}

const ColourTable& DisplaySixteenTable() {
  static const ColourTable table = [] {
    ColourTable t{};
    constexpr std::uint8_t kEntries[16][3] = {
        {0, 0, 0},     {191, 0, 0},   {0, 191, 0},     {191, 191, 0},
        {0, 0, 191},   {191, 0, 191}, {0, 191, 191},   {192, 192, 192},
        {128, 128, 128}, {255, 0, 0}, {0, 255, 0},     {255, 255, 0},
        {0, 0, 255},   {255, 0, 255}, {0, 255, 255},   {255, 255, 255}};
    for (std::uint32_t i = 0; i < 16; ++i)
      SetTableEntry(t.data(), i, kEntries[i][0], kEntries[i][1], kEntries[i][2]);
    return t;
  }();
  return table;
}

ThresholdTable MakeThresholdTable(double scale) {
  ThresholdTable table{};
  // The fine matrix picks one of 16 steps and the coarse one splits each step into 16. Scale
  // 15.9375 yields thresholds 0 to 254, and 3.125 yields 0 to 50, the range of OrderedCube's
  // remainders.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      table[y][x] = static_cast<std::uint8_t>(
          (kBayer[x % 4][y % 4] + kBayer[x / 4 % 4][y / 4 % 4] / 16.0) * scale + 0.5);
  return table;
}

const std::array<ErrorShares, 511>& ErrorShareTable() {
  static const std::array<ErrorShares, 511> table = [] {
    std::array<ErrorShares, 511> t{};
    for (int e = -255; e <= 255; ++e) {
      // Each share is taken from what the earlier ones left, so the four add up to the error
      // exactly despite rounding. Error 100 gives 6, then 19 and 31 of the remaining 94, and 44 as
      // the rest, close to 1, 3, 5 and 7 sixteenths.
      const int s1 = (e + 8) / 16;
      const int r = e - s1;
      const int s3 = (2 * r + 5) / 10;
      const int s5 = (5 * (r - s3) + 6) / 12;
      const int s7 = r - s3 - s5;
      t[e + 255] = {static_cast<std::int16_t>(s1), static_cast<std::int16_t>(s3),
                    static_cast<std::int16_t>(s5), static_cast<std::int16_t>(s7)};
    }
    return t;
  }();
  return table;
}

ErrorDiffusionRows::ErrorDiffusionRows(std::uint32_t width)
    : received_(3 * (static_cast<std::size_t>(width) + 2), 0), gathered_(received_.size(), 0) {}

// Call before each picture row, the first included: what was gathered becomes what is received.
// Two slots are cleared, since Spread overwrites each further one before adding to it.
void ErrorDiffusionRows::NextRow() {
  received_.swap(gathered_);
  std::fill(gathered_.begin(), gathered_.begin() + 6, 0);
}

// The error must lie within -255 to 255 or the table index leaves its range; the callers ensure
// this by clamping the target to a byte. The old carry is overwritten, so it must have been used
// for this pixel already.
void ErrorDiffusionRows::Spread(std::uint32_t x, int channel, int error, int& carry) {
  const ErrorShares& s = ErrorShareTable()[static_cast<std::size_t>(error + 255)];
  const std::size_t slot = 3 * (static_cast<std::size_t>(x) + 1) + static_cast<std::size_t>(channel);
  carry = s.s7;
  gathered_[slot - 3] += s.s3;
  gathered_[slot] += s.s5;
  gathered_[slot + 3] = s.s1;
}

std::uint32_t NearestColourCache::Lookup(const std::uint8_t* table, std::uint32_t entries,
                                         std::uint8_t red, std::uint8_t green,
                                         std::uint8_t blue) {
  // Colours sharing the top five bits of each channel share a slot, so the first one looked up
  // decides the index for the rest. The table must therefore stay the same for the life of the
  // cache.
  std::uint16_t& slot = cache_[ColourKey(red, green, blue)];
  if (slot != 0x8000) return slot;
  std::uint32_t best = 0;
  int best_distance = 1 << 30;
  for (std::uint32_t i = 0; i < entries; ++i) {
    const int db = table[4 * i] - blue, dg = table[4 * i + 1] - green, dr = table[4 * i + 2] - red;
    const int distance = db * db + dg * dg + dr * dr;
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  slot = static_cast<std::uint16_t>(best);
  return best;
}

Status ParseInverseTable(std::string_view bytes, std::uint32_t offset, std::uint32_t entries,
                         std::array<std::uint8_t, kInverseTableSize>* table) {
  // The size test comes first because the unsigned subtraction would wrap for data shorter than
  // the offset.
  if (bytes.size() < offset || bytes.size() - offset < kInverseTableSize) return kReadError;
  for (std::uint32_t i = 0; i < kInverseTableSize; ++i) {
    const auto index = static_cast<std::uint8_t>(bytes[offset + i]);
    // With 256 entries each byte passes; with 16, an index of 16 or more fails and leaves the
    // table partly written.
    if (index >= entries) return kReadError;  // a damaged table
    (*table)[i] = index;
  }
  return kOk;
}

Status ReadInverseTable(const std::string& path, std::uint32_t offset, std::uint32_t entries,
                        std::array<std::uint8_t, kInverseTableSize>* table) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return kMissingDataFile;
  std::string bytes(kInverseTableSize, '\0');
  file.seekg(offset);
  file.read(bytes.data(), kInverseTableSize);
  if (!file || file.gcount() != static_cast<std::streamsize>(kInverseTableSize)) return kReadError;
  return ParseInverseTable(bytes, 0, entries, table);
}

Status ConvertDIBColorDepth(EngineProgress* progress, const HDIB& source, HDIB* result,
                            int bits, int precision, const ColourTable* palette, int method,
                            bool reduce_bleed, const std::string& inverse_table_path) {
  ProgressStep(progress, 0);
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibView view(source);
  if (!view.valid() || view.bits() < 4) return kBadArgument;
  if (bits != 4 && bits != 8 && bits != 24) return kBadArgument;
  if (view.bits() == 4 && bits != 4) return kBadArgument;
  if (bits == 24) {
    if (view.bits() != 24) return kBadArgument;
    return ConvertTo24(progress, view, result, precision, method);
  }
  if (method != kNearestColour && method != kOrderedDither && method != kErrorDiffusion)
    return kBadArgument;

  const std::uint32_t entries = bits == 4 ? 16 : 256;
  // Ordered dithering ignores the caller's palette because its index formulas fit just the
  // standard layouts.
  const ColourTable& table =
      palette && method != kOrderedDither ? *palette
                                          : bits == 4 ? StandardSixteenTable() : StandardCubeTable();
  HDIB out = AllocateDib(view.width(), view.height(), static_cast<std::uint32_t>(bits), entries);
  if (!out) return kOutOfMemory;
  DibAccess access(out);
  std::memcpy(access.table(), table.data(), 4 * entries);
  for (std::uint32_t i = 0; i < entries; ++i) access.table()[4 * i + 3] = 0;
  const std::uint8_t* working = access.table();

  std::unique_ptr<std::array<std::uint8_t, kInverseTableSize>> inverse;
  std::unique_ptr<NearestColourCache> cache;
  try {
    if (method != kOrderedDither) {
      if (!inverse_table_path.empty()) {
        inverse = std::make_unique<std::array<std::uint8_t, kInverseTableSize>>();
        const Status status = ReadInverseTable(
            inverse_table_path, bits == 4 ? kSixteenInverseOffset : kCubeInverseOffset, entries,
            inverse.get());
        if (Failed(status)) return status;
      } else {
        cache = std::make_unique<NearestColourCache>();
      }
    }
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  auto lookup = [&](int red, int green, int blue) -> std::uint32_t {
    if (inverse) return (*inverse)[ColourKey(red, green, blue)];
    return cache->Lookup(working, entries, static_cast<std::uint8_t>(red),
                         static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue));
  };

  const std::uint32_t w = view.width(), h = view.height();
  const ThresholdTable thresholds = MakeThresholdTable(bits == 4 ? 15.9375 : 3.125);
  std::vector<std::uint8_t> bgr(3 * static_cast<std::size_t>(w));
  ErrorDiffusionRows errors(w);
  for (std::uint32_t y = 0; y < h; ++y) {
    const std::uint32_t r = h - 1 - y;
    if (ProgressStep(progress, static_cast<int>((h - r) * 100 / h))) return kCancelled;
    ReadRowBgr(view, y, bgr.data());
    std::uint8_t* row = access.row(y);
    if (method == kNearestColour) {
      for (std::uint32_t x = 0; x < w; ++x)
        SetRowIndex(row, x, static_cast<std::uint32_t>(bits),
                    lookup(bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x]));
    } else if (method == kOrderedDither) {
      // Threshold rows are counted from the bottom of the picture, so the pattern is anchored at
      // the bottom left corner.
      const auto& line = thresholds[r % 16];
      for (std::uint32_t x = 0; x < w; ++x) {
        const int t = line[x % 16];
        const int red = bgr[3 * x + 2], green = bgr[3 * x + 1], blue = bgr[3 * x];
        SetRowIndex(row, x, static_cast<std::uint32_t>(bits),
                    bits == 4 ? OrderedSixteenIndex(t, red, green, blue)
                              : OrderedCube(t, red, green, blue));
      }
    } else {
      errors.NextRow();
      int carry[3] = {0, 0, 0};
      for (std::uint32_t x = 0; x < w; ++x) {
        int target[3];
        for (int c = 0; c < 3; ++c) {
          int sum = errors.Received(x, c) + carry[c];
          // Passing on three quarters of the error limits colour bleeding: a sum of 40 adds 30 to
          // the pixel.
          if (reduce_bleed) sum = (3 * sum) >> 2;
          target[c] = ClampByte(bgr[3 * x + c] + sum);
        }
        const std::uint32_t index = lookup(target[2], target[1], target[0]);
        SetRowIndex(row, x, static_cast<std::uint32_t>(bits), index);
        // Measured from the clamped target, so the part cut off by clamping is dropped and the
        // difference fits the share table.
        for (int c = 0; c < 3; ++c) errors.Spread(x, c, target[c] - working[4 * index + c], carry[c]);
      }
    }
  }
  ProgressStep(progress, 100);
  *result = std::move(out);
  return kOk;
}

Status IncreaseDIBColorDepth(EngineProgress* progress, const HDIB& source, HDIB* result,
                             int bits) {
  ProgressStep(progress, 0);
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibView view(source);
  if (!view.valid()) return kBadArgument;
  if ((bits != 4 && bits != 8 && bits != 24) || static_cast<std::uint32_t>(bits) <= view.bits())
    return kBadArgument;
  const std::uint32_t entries = bits == 24 ? 0 : 1u << bits;
  HDIB out = AllocateLike(view, static_cast<std::uint32_t>(bits), entries);
  if (!out) return kOutOfMemory;
  DibAccess access(out);
  // For a palette target the indices are kept and the table is copied, so the picture looks the
  // same; entries past the copied ones keep what AllocateLike gave them.
  const std::uint32_t copied = std::min(view.colours(), entries);
  if (copied) std::memcpy(access.table(), view.table(), 4 * copied);
  const std::uint32_t w = view.width(), h = view.height();
  for (std::uint32_t y = 0; y < h; ++y) {
    if (ProgressStep(progress, static_cast<int>((y + 1) * 100 / h))) return kCancelled;
    const std::uint8_t* in = view.row(y);
    std::uint8_t* row = access.row(y);
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::uint32_t index = RowIndex(in, x, view.bits());
      if (bits == 24) {
        if (index < view.colours()) std::memcpy(row + 3 * x, view.table() + 4 * index, 3);
      } else {
        SetRowIndex(row, x, static_cast<std::uint32_t>(bits), index);
      }
    }
  }
  ProgressStep(progress, 100);
  *result = std::move(out);
  return kOk;
}

Status ConvertDIBToGreyScale(EngineProgress* progress, const HDIB& source, HDIB* result) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibView view(source);
  if (!view.valid()) return kBadArgument;
  if (view.bits() != 24) {
    HDIB copy;
    const Status status = CopyValidDib(source, &copy);
    if (Failed(status)) return status;
    DibAccess access(copy);
    std::uint8_t* table = access.table();
    const std::uint32_t n = view.colours();
    // A palette image turns grey through its table alone, so the pixel indices and depth stay
    // unchanged.
    for (std::uint32_t i = 0; i < n; ++i) {
      if (ProgressStep(progress, static_cast<int>(i * 100 / n))) return kCancelled;
      const std::uint8_t grey = GreyLevel(table[4 * i + 2], table[4 * i + 1], table[4 * i]);
      table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = grey;
    }
    *result = std::move(copy);
    return kOk;
  }
  HDIB out = AllocateLike(view, 8, 256);
  if (!out) return kOutOfMemory;
  DibAccess access(out);
  // With entry i holding grey i, the grey level can be stored directly as the pixel's index.
  FillGreyRamp(access.table());
  const std::uint32_t w = view.width(), h = view.height();
  for (std::uint32_t r = 0; r < h; ++r) {  // storage order, bottom row first
    if (ProgressStep(progress, static_cast<int>(r * 100 / h))) return kCancelled;
    const std::uint32_t y = h - 1 - r;
    const std::uint8_t* in = view.row(y);
    std::uint8_t* row = access.row(y);
    for (std::uint32_t x = 0; x < w; ++x)
      row[x] = GreyLevel(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
  }
  *result = std::move(out);
  return kOk;
}

Status MapDIBTo16Colors(const HDIB& source, HDIB* result,
                        const std::array<std::uint8_t, kInverseTableSize>& inverse_table) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibView view(source);
  if (!view.valid() || view.bits() != 8) return kBadArgument;
  HDIB out = AllocateDib(view.width(), view.height(), 4, 16);
  if (!out) return kOutOfMemory;
  DibAccess access(out);
  std::memcpy(access.table(), DisplaySixteenTable().data(), 64);
  const std::uint32_t w = view.width(), h = view.height();
  std::vector<std::uint8_t> bgr(3 * static_cast<std::size_t>(w));
  ErrorDiffusionRows errors(w);
  for (std::uint32_t y = 0; y < h; ++y) {
    ReadRowBgr(view, y, bgr.data());
    std::uint8_t* row = access.row(y);
    errors.NextRow();
    int carry[3] = {0, 0, 0};
    for (std::uint32_t x = 0; x < w; ++x) {
      int target[3];
      for (int c = 0; c < 3; ++c) target[c] = ClampByte(bgr[3 * x + c] + errors.Received(x, c) + carry[c]);
      // The mask keeps the index within the 16 entries of kDisplayReference, whatever the caller's
      // table holds.
      const std::uint32_t index = inverse_table[ColourKey(target[2], target[1], target[0])] & 0x0F;
      SetRowIndex(row, x, 4, index);
      // The 2 - c is needed because the reference lists red first while c runs from blue.
      for (int c = 0; c < 3; ++c) errors.Spread(x, c, target[c] - kDisplayReference[index][2 - c], carry[c]);
    }
  }
  *result = std::move(out);
  return kOk;
}

}  // namespace imageeditor
