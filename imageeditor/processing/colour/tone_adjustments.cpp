/*
 * Tone changes are reduced to a 256-entry table that maps old byte values to new ones. The Make
 * functions build such tables, and ApplyToneTable sends them either through the pixel bytes or,
 * for pictures with a colour table that is not grey, through that table. Adjusting red, green and
 * blue separately and replacing the colour table work on a copy instead, and counting colours only
 * reads. A new picture is handed over only once it is complete, so cancelling never yields a
 * half-changed one.
 */
#include "imageeditor/processing/colour/tone_adjustments.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/processing/colour/colour_rows.h"

namespace imageeditor {

namespace {

// Stretches the values below h over the full range and turns the rest white. At amount 50, h is
// 127, so 64 becomes 64 * 256 / 127 = 129 and everything from 127 up is 255. Amount 100 changes
// nothing. With h = 0 no entry is below h, so the division is never reached.
void HighlightEntries(int amount, ToneTable& t) {
  const int h = amount * 255 / 100;
  t[0] = 0;
  for (int i = 1; i < 256; ++i) t[i] = i < h ? ClampByte(i * 256 / h) : 255;
}

// Runs `step` over the colour-table entries with progress; true when
// cancelled.
template <typename Step>
bool ForEachEntry(EngineProgress* progress, std::uint8_t* table, std::uint32_t n, Step step) {
  for (std::uint32_t i = 0; i < n; ++i) {
    if (ProgressStep(progress, static_cast<int>(i * 100 / n))) return true;
    step(table + 4 * i);
    // Table entries are blue, green, red and a reserved byte, which is set to 0 whatever step did.
    table[4 * i + 3] = 0;
  }
  return false;
}

// Runs `step` over the rows from the bottom up with progress; true when
// cancelled.
template <typename Step>
bool ForEachRow(EngineProgress* progress, DibAccess& access, Step step) {
  const std::uint32_t h = access.height();
  for (std::uint32_t r = 0; r < h; ++r) {
    if (ProgressStep(progress, static_cast<int>(r * 100 / h))) return true;
    // Row h - 1 is the bottom line, which is stored first, so this walks forward through memory.
    step(access.row(h - 1 - r));
  }
  return false;
}

// Maps a run of bytes through a tone table. Large pictures go two bytes per
// lookup through a 65,536-entry table of byte pairs (128 KB, which stays in
// the second-level cache): half the lookups of the byte table, the pass that
// dominates every tone adjustment of a photo.
class ByteMapper {
 public:
  ByteMapper(const ToneTable& table, std::size_t total_bytes) : table_(table) {
    // Without the pair table pairs_ stays empty, and Map uses that to choose its path.
    if (total_bytes < kPairTableFrom) return;
    pairs_.resize(65536);
    for (std::uint32_t v = 0; v < 65536; ++v) {
      const std::uint8_t pair[2] = {table[v & 0xFF], table[v >> 8]};
      std::uint16_t mapped;
      std::memcpy(&mapped, pair, 2);
      // The pair is read and written in memory order, so the table is
      // indexed by the two bytes as they lie in memory.
      std::uint8_t key_bytes[2] = {static_cast<std::uint8_t>(v & 0xFF),
                                   static_cast<std::uint8_t>(v >> 8)};
      std::uint16_t key;
      std::memcpy(&key, key_bytes, 2);
      pairs_[key] = mapped;
    }
  }

  // Maps n bytes from `from` to `to`, which may be the same run.
  void Map(const std::uint8_t* from, std::uint8_t* to, std::size_t n) const {
    std::size_t i = 0;
    if (!pairs_.empty()) {
      const std::uint16_t* pairs = pairs_.data();
      // Eight bytes are loaded before any is stored, so mapping a run onto itself works. The
      // copies also spare the caller any alignment rule. The loop after this one handles the last
      // bytes, or all of them when there is no pair table.
      for (; i + 8 <= n; i += 8) {
        std::uint16_t w[4];
        std::memcpy(w, from + i, 8);
        for (std::uint16_t& half : w) half = pairs[half];
        std::memcpy(to + i, w, 8);
      }
    }
    for (; i < n; ++i) to[i] = table_[from[i]];
  }

 private:
  // Below this the pair table costs more to build than it saves.
  static constexpr std::size_t kPairTableFrom = std::size_t{1} << 20;
  // Only a reference is kept, so the table must outlive the mapper.
  const ToneTable& table_;
  std::vector<std::uint16_t> pairs_;
};

}  // namespace

// Fills the table for one mode and returns false for an unknown one, leaving the table untouched.
// For highlight, shadow, brightness and contrast the amount is a percentage; for solarize it is a
// grey level, and for midtone a shift that is neutral at 50.
bool MakeToneTable(int mode, int amount, ToneTable* table) {
  ToneTable& t = *table;
  switch (mode) {
    case kToneHighlight:
      HighlightEntries(amount, t);
      return true;
    case kToneShadow: {
      const int s = amount * 255 / 100;
      t[0] = 0;
      // Values below s go black and the rest is stretched. At amount 50, s is 127 and 255 comes to
      // 128 * 256 / 129 = 254, which is why the last entry is set to 255 separately.
      for (int i = 1; i < 256; ++i) t[i] = i < s ? 0 : ClampByte((i - s) * 256 / (256 - s));
      t[255] = 255;
      return true;
    }
    case kToneBrightness: {
      const int b = amount * 255 / 100;
      for (int i = 0; i < 256; ++i) t[i] = ClampByte(i + b);
      return true;
    }
    case kToneContrast: {
      // Holding c to 100 keeps k at 127 or less, so e - k below is at least 1 and the division is
      // sound.
      const int c = amount < -100 ? -100 : amount > 100 ? 100 : amount;
      const int k = c * 127 / 100;
      if (c < 0) {
        // Negative contrast squeezes the range towards middle grey. At -50, g is 63 and the step
        // about 0.506, so 0 becomes 64 while 128 stays 128.
        const int g = -c * 127 / 100;
        const float step = static_cast<float>(255 - 2 * g) * (1.0f / 255.0f);
        const float start = static_cast<float>(g + 1);
        for (int i = 0; i < 256; ++i)
          t[i] = ClampByte(static_cast<int>(start + static_cast<float>(i) * step));
      } else {
        // Positive contrast cuts k levels off both ends and spreads what lies between. At 50, k is
        // 63 and e is 192: up to 63 is black, from 192 up is white. At 100 the ramp is empty and
        // only black and white remain.
        const int e = 255 - k;
        for (int i = 0; i <= k; ++i) t[i] = 0;
        const float step = 255.0f / static_cast<float>(e - k);
        float sum = 0;
        for (int i = k + 1; i < e; ++i, sum += step) t[i] = ClampByte(static_cast<int>(sum));
        for (int i = e; i < 256; ++i) t[i] = 255;
      }
      return true;
    }
    case kToneSolarize:
      // Levels above the amount are inverted: with 128, 200 becomes 55 and 100 stays.
      for (int i = 0; i < 256; ++i) t[i] = static_cast<std::uint8_t>(i > amount ? 255 - i : i);
      return true;
    case kToneMidtone:
      for (int i = 0; i < 256; ++i)
        t[i] = i < 97 || i > 159 ? static_cast<std::uint8_t>(i) : ClampByte(amount + i - 50);
      t[0] = 0;
      t[255] = 255;
      return true;
    default:
      return false;
  }
}

// Applies the three adjustments in turn, each to the output of the one before, so their order
// matters. Both ends are left out of the later steps and stay at 0 and 255. Highlight 100, midtone
// 50 and shadow 0 together give back every value unchanged.
ToneTable MakeHighlightMidtoneShadowTable(int highlight, int midtone, int shadow) {
  ToneTable t{};
  HighlightEntries(highlight, t);
  for (int i = 1; i < 255; ++i)
    if (t[i] > 96 && t[i] < 160) t[i] = ClampByte(midtone + t[i] - 50);
  const int s = shadow * 255 / 100;
  for (int i = 1; i < 255; ++i)
    t[i] = t[i] < s ? 0 : ClampByte((t[i] - s) * 256 / (256 - s));
  return t;
}

bool MakeGammaTable(float gamma, ToneTable* table) {
  // Written as a negated comparison so that NaN is refused along with values that are too small.
  if (!(gamma >= 0.0001f)) return false;
  const float c = 1.0f / gamma;
  // Folds the scaling to 0..1 and back into one factor: v^c * 255^(1 - c) equals 255 * (v /
  // 255)^c. With gamma 2, 64 gives 8 * 15.97 = 127.7, rounded to 128.
  const float scale = std::pow(255.0f, 1.0f - c);
  for (int v = 0; v < 256; ++v)
    (*table)[v] = ClampByte(static_cast<int>(std::pow(static_cast<float>(v), c) * scale + 0.5f));
  return true;
}

bool MakePosterizeTable(int bits, ToneTable* table) {
  if (bits < 1 || bits > 8) return false;
  const int mask = (255 << (8 - bits)) & 0xFF;
  for (int i = 0; i < 256; ++i) {
    const int kept = i & mask;
    int value = kept;
    // Repeats the kept top bits downwards so that the highest level reaches full white. With 2
    // bits, 200 keeps 192 and becomes 192 + 48 + 12 + 3 = 255, while 100 keeps 64 and becomes 85.
    for (int shift = bits; shift < 8; shift += bits) value += kept >> shift;
    (*table)[i] = ClampByte(value);
  }
  return true;
}

// The picture's block with every pixel byte mapped through `mapper`, the
// header, table, row padding and any bytes after the rows as they were. The
// new block is filled in one pass from the source, a row piece at a time
// through a buffer that stays in the first-level cache, instead of a copy
// and a second pass over the copy.
Status MapPixelBytes(EngineProgress* progress, const HDIB& source, const DibLayout& layout,
                     const ByteMapper& mapper, std::size_t row_bytes, HDIB* result) {
  DibBytes block;
  try {
    // Reserving the full size up front means the inserts below never reallocate, so this is the
    // one place where the block can run out of memory.
    block.reserve(source.size());
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  const std::uint8_t* from = source.data();
  block.insert(block.end(), from, from + layout.pixel_offset);
  constexpr std::size_t kPiece = 4096;
  std::uint8_t piece[kPiece];
  const std::uint32_t h = layout.height;
  for (std::uint32_t r = 0; r < h; ++r) {
    if (ProgressStep(progress, static_cast<int>(r * 100 / h))) return kCancelled;
    const std::uint8_t* row = from + layout.pixel_offset + r * layout.stride;
    for (std::size_t done = 0; done < row_bytes; done += kPiece) {
      const std::size_t n = std::min(kPiece, row_bytes - done);
      mapper.Map(row + done, piece, n);
      block.insert(block.end(), piece, piece + n);
    }
    // Padding is copied and not mapped, so the new block has the same layout and length as the
    // source.
    block.insert(block.end(), row + row_bytes, row + layout.stride);
  }
  block.insert(block.end(), from + layout.pixel_offset + h * layout.stride, from + source.size());
  *result = HDIB(std::move(block));
  return kOk;
}

// Maps pixels when their bytes are intensities, in 24-bit and grey 8-bit pictures. Otherwise the
// pixels are indices that must not change, and only the colour table is mapped. On failure or
// cancelling, *result is left as it was.
Status ApplyToneTable(EngineProgress* progress, const HDIB& source, HDIB* result,
                      const ToneTable& table) {
  if (!result) return kBadArgument;
  const DibLayout layout = LayoutOf(source);
  if (!layout.valid) return kBadArgument;
  if (layout.bits == 24 || (layout.bits == 8 && IsDIBGreyScaled(source))) {
    const std::size_t n = layout.bits / 8 * static_cast<std::size_t>(layout.width);
    const ByteMapper mapper(table, n * layout.height);
    return MapPixelBytes(progress, source, layout, mapper, n, result);
  }
  HDIB copy;
  const Status status = CopyValidDib(source, &copy);
  if (Failed(status)) return status;
  DibAccess access(copy);
  const bool cancelled = ForEachEntry(progress, access.table(), access.layout().colours,
                                      [&](std::uint8_t* e) {
                                        for (int c = 0; c < 3; ++c) e[c] = table[e[c]];
                                      });
  if (cancelled) return kCancelled;
  *result = std::move(copy);
  return kOk;
}

// The result is emptied before the source is read, so the two must be different objects. After any
// failure or a cancel the caller holds an empty picture; the other adjustments below follow the
// same rule.
Status ApplyDIBToneCurve(EngineProgress* progress, const HDIB& source, HDIB* result, int amount,
                         int mode) {
  if (!result) return kBadArgument;
  *result = HDIB();
  ToneTable table{};
  if (!MakeToneTable(mode, amount, &table)) return kBadArgument;
  return ApplyToneTable(progress, source, result, table);
}

Status AdjustDIBHighlightMidtoneShadow(EngineProgress* progress, const HDIB& source,
                                       HDIB* result, int highlight, int midtone, int shadow) {
  if (!result) return kBadArgument;
  *result = HDIB();
  return ApplyToneTable(progress, source, result,
                        MakeHighlightMidtoneShadowTable(highlight, midtone, shadow));
}

Status AdjustDIBGamma(EngineProgress* progress, const HDIB& source, HDIB* result, float gamma) {
  if (!result) return kBadArgument;
  *result = HDIB();
  ToneTable table{};
  if (!MakeGammaTable(gamma, &table)) return kBadArgument;
  return ApplyToneTable(progress, source, result, table);
}

Status PosterizeDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int bits) {
  if (!result) return kBadArgument;
  *result = HDIB();
  ToneTable table{};
  if (!MakePosterizeTable(bits, &table)) return kBadArgument;
  return ApplyToneTable(progress, source, result, table);
}

Status AdjustDIBRGB(EngineProgress* progress, const HDIB& source, HDIB* result, int red,
                    int green, int blue) {
  if (!result) return kBadArgument;
  *result = HDIB();
  for (int p : {red, green, blue})
    if (p < -100 || p > 100) return kBadArgument;
  HDIB copy;
  const Status status = CopyValidDib(source, &copy);
  if (Failed(status)) return status;
  // Blue first, to match the byte order of both 24-bit pixels and table entries, so one lambda
  // serves both.
  const int percent[3] = {blue, green, red};
  auto adjust = [&](std::uint8_t* bgr) {
    // Each channel changes by a percentage of itself: 200 at +20 becomes 240, at +50 it would be
    // 300 and is held at 255, and at -100 it becomes 0. Black stays black.
    for (int c = 0; c < 3; ++c) bgr[c] = ClampByte(bgr[c] + percent[c] * bgr[c] / 100);
  };
  DibAccess access(copy);
  bool cancelled;
  if (access.bits() == 24) {
    const std::uint32_t w = access.width();
    cancelled = ForEachRow(progress, access, [&](std::uint8_t* row) {
      for (std::uint32_t x = 0; x < w; ++x) adjust(row + 3 * x);
    });
  } else {
    // Grey 8-bit pictures also go through the table here, because a single index byte cannot take
    // three different channel changes.
    cancelled = ForEachEntry(progress, access.table(), access.layout().colours, adjust);
  }
  if (cancelled) return kCancelled;
  *result = std::move(copy);
  return kOk;
}

Status ReplaceDIBColorTable(const HDIB& source, HDIB* result, std::uint32_t entries,
                            const std::uint8_t* palette) {
  if (!result || !palette) return kBadArgument;
  *result = HDIB();
  const DibLayout layout = LayoutOf(source);
  if (!layout.valid) return kBadArgument;
  // The entry count must match the picture's own table exactly, since the copy below overwrites it
  // in place. A picture without a table is refused here as well.
  if (entries != layout.colours || entries == 0) return kPaletteSizeDiffers;
  HDIB copy;
  const Status status = CopyValidDib(source, &copy);
  if (Failed(status)) return status;
  std::memcpy(DibAccess(copy).table(), palette, 4 * static_cast<std::size_t>(entries));
  *result = std::move(copy);
  return kOk;
}

// Counts the distinct colours that pixels really use, not the entries in the table. The count
// stays 0 on failure or cancelling, and one-bit pictures are refused.
Status CountDIBColors(EngineProgress* progress, const HDIB& source, std::uint32_t* count) {
  if (!count) return kBadArgument;
  *count = 0;
  const DibView view(source);
  if (!view.valid() || view.bits() == 1) return kBadArgument;
  // Duplicate colour-table entries count once.
  std::uint32_t mapped[256] = {};
  // Each entry points to the first one with the same four bytes. If entries 0 and 3 are both
  // black, pixels with index 3 are counted under key 0.
  for (std::uint32_t i = 0; i < view.colours() && i < 256; ++i) {
    mapped[i] = i;
    for (std::uint32_t j = 0; j < i; ++j)
      if (std::memcmp(view.table() + 4 * i, view.table() + 4 * j, 4) == 0) {
        mapped[i] = j;
        break;
      }
  }
  std::vector<std::uint8_t> seen;
  try {
    // One bit for each possible key: about 2 MB for 24-bit pictures, 33 bytes for 8-bit ones.
    seen.assign((std::size_t{1} << view.bits()) / 8 + 1, 0);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  std::uint32_t found = 0;
  auto add = [&](std::uint32_t key) {
    const auto bit = static_cast<std::uint8_t>(1u << (key % 8));
    if (!(seen[key / 8] & bit)) {
      seen[key / 8] |= bit;
      ++found;
    }
  };
  const std::uint32_t w = view.width(), h = view.height();
  for (std::uint32_t r = 0; r < h; ++r) {
    if (ProgressStep(progress, static_cast<int>(r * 100 / h))) return kCancelled;
    const std::uint8_t* row = view.row(h - 1 - r);
    for (std::uint32_t x = 0; x < w; ++x) {
      if (view.bits() == 24) {
        add(static_cast<std::uint32_t>(row[3 * x]) << 16 | row[3 * x + 1] << 8 | row[3 * x + 2]);
      } else {
        const std::uint32_t index = RowIndex(row, x, view.bits());
        // An index beyond the table keeps its own number as key. That cannot clash with a mapped
        // one, as those are below the number of entries.
        add(index < view.colours() ? mapped[index] : index);
      }
    }
  }
  *count = found;
  return kOk;
}

}  // namespace imageeditor
