// WordPerfect graphics of the 6.0 form: the 16-byte header of the 5.x form
// with major version 2, then records of a class byte, a type byte and two
// variable-length numbers (an extension and the body's length: one byte, or
// 0xFF and a word whose top bit adds a second word below it). The picture is
// the first bitmap record (0x0E: width, height, a depth code 1, 2, 3, 4 or 8
// for 1, 2, 4, 8 or 24 bits, and compression 0 or 1) with the colour
// palette record before it (0x0C: first index, count, red, green, blue and a
// fourth byte an entry); the start record (0x01) gives the units an inch and
// the picture's frame in them, hence its resolution. Packed rows are a
// stream of tokens over samples of one byte, or of the size a 0x7D token
// sets: 0x7F n and 0xFF n are n + 1 samples of 0x00 and of 0xFF, 0xFD n
// repeats the last repeated sample n + 1 times, 0xFE n repeats the previous
// row n + 1 times, 0x80 | n a sample n + 1 times, and n up to 0x7C is
// followed by n + 1 samples as they are.
#include "imageeditor/formats/wpg6.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "imageeditor/formats/dib_ops.h"

namespace imageeditor {

namespace {

// Length of the fixed header. ReadRecords refuses a first-record offset below it, and EncodeWPG6
// writes it as that offset.
constexpr std::size_t kHeaderSize = 16;
constexpr std::uint8_t kStart = 0x01, kEnd = 0x02, kPalette = 0x0C, kBitmap = 0x0E;

// What ReadRecords hands to InfoWPG6 and DecodeWPG6. The member data is a view into the caller's
// bytes, not a copy, so a Picture is usable only while those bytes live.
struct Picture {
  std::uint32_t width = 0, height = 0, bits = 0, dpi = 0;
  bool packed = false;
  std::vector<RgbColour> map;
  // Set once a palette entry has been stored; while false, DecodeWPG6 makes a grey ramp instead of
  // using map.
  bool mapped = false;
  std::string_view data;
  // Rows end on a whole byte, without a DIB row's padding to four: 10 pixels of 4 bits take (40 +
  // 7) / 8 = 5 bytes.
  std::size_t row_bytes() const { return (static_cast<std::size_t>(width) * bits + 7) / 8; }
};

// Reads one number and moves *at past it, or returns false when the bytes run out. For FF 01 80 23
// 45 the first word is 0x8001; its low 15 bits go above the second word, 0x4523, giving 0x14523.
// After a failure *at may already have moved, so the caller has to stop there.
bool ReadNumber(const std::uint8_t* p, std::size_t size, std::size_t* at, std::size_t* value) {
  if (*at >= size) return false;
  *value = p[(*at)++];
  if (*value != 0xFF) return true;
  if (size - *at < 2) return false;
  *value = ReadLe16(p + *at);
  *at += 2;
  if (*value & 0x8000) {
    if (size - *at < 2) return false;
    *value = (*value & 0x7FFF) << 16 | ReadLe16(p + *at);
    *at += 2;
  }
  return true;
}

// Walks the records and returns kOk only from the bitmap branch. A file without a bitmap leaves
// the loop at the end record or the last byte, and the result then tells a drawing from something
// not recognised.
Status ReadRecords(std::string_view bytes, Picture* picture) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < kHeaderSize) return kReadError;
  std::size_t at = ReadLe32(p + 4);
  if (at < kHeaderSize || at > bytes.size()) return kReadError;
  // All 256 entries exist from the start, so DecodeWPG6 can look up any index of up to 8 bits.
  // Entries that no palette record covers keep the default colour.
  picture->map.assign(256, RgbColour{});
  std::uint32_t units = 0, frame_width = 0;
  bool vectors = false;
  while (at < bytes.size()) {
    if (bytes.size() - at < 2) return kReadError;
    // The class byte at p[at] is stepped over unread; only the type selects a branch.
    const std::uint8_t type = p[at + 1];
    at += 2;
    std::size_t extension = 0, length = 0;
    if (!ReadNumber(p, bytes.size(), &at, &extension) || !ReadNumber(p, bytes.size(), &at, &length))
      return kReadError;
    // Keeps at within the buffer after the step to the next record. The unsigned subtractions from
    // bytes.size() in this loop rely on that and would otherwise wrap.
    if (bytes.size() - at < length) return kReadError;
    const std::uint8_t* r = p + at;
    if (type == kStart && length >= 5) {
      units = ReadLe16(r);
      // The byte r[4] selects the size of the four frame edges that start at offset 5: words end
      // at byte 13, double words at byte 21. Only the first and third edge matter here, and abs
      // accepts a frame given from right to left.
      if (r[4] == 0 && length >= 13) frame_width = static_cast<std::uint32_t>(std::abs(static_cast<std::int16_t>(ReadLe16(r + 9)) - static_cast<std::int16_t>(ReadLe16(r + 5))));
      // Subtracted in 64 bits, because the distance between two signed 32-bit edges may not fit in
      // 32 signed bits.
      if (r[4] == 1 && length >= 21) frame_width = static_cast<std::uint32_t>(std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(ReadLe32(r + 13))) - static_cast<std::int32_t>(ReadLe32(r + 5))));
    } else if (type == kPalette && length >= 4) {
      const std::size_t first = ReadLe16(r), count = ReadLe16(r + 2);
      // Stops at the count, at the last whole entry of the record or at the end of the map,
      // whichever comes first. A length of 12 holds entries 0 and 1; a first index of 250 with a
      // count of 10 fills 250 to 255.
      for (std::size_t i = 0; i < count && 4 + 4 * i + 3 < length && first + i < 256; ++i) {
        picture->map[first + i] = {r[4 + 4 * i], r[5 + 4 * i], r[6 + 4 * i]};
        picture->mapped = true;
      }
    } else if (type == kBitmap) {
      if (length < 6) return kReadError;
      picture->width = ReadLe16(r);
      picture->height = ReadLe16(r + 2);
      switch (r[4]) {
        case 1: picture->bits = 1; break;
        case 2: picture->bits = 2; break;
        case 3: picture->bits = 4; break;
        case 4: picture->bits = 8; break;
        case 8: picture->bits = 24; break;
        default: return kWrongKind;
      }
      if (r[5] > 1) return kWrongKind;
      picture->packed = r[5] == 1;
      if (picture->width == 0 || picture->height == 0) return kReadError;
      picture->data = bytes.substr(at + 6, length - 6);
      if (units > 0) {
        // With 1200 units an inch, a frame 2400 units wide and 200 pixels, this gives 1200 * 200 /
        // 2400 = 100. Without a usable frame width the units themselves serve, and without an
        // earlier start record dpi stays 0.
        picture->dpi = frame_width > 0 ? static_cast<std::uint32_t>(static_cast<std::uint64_t>(units) * picture->width / frame_width) : units;
      }
      // Nothing behind the first bitmap is read, so a palette or start record has to come before
      // it to count.
      return kOk;
    } else if (type == kEnd) {
      break;
    } else if (type >= 0x0F && type != 0x1B) {
      vectors = true;  // lines, curves, shapes, text...
    }
    at += length;
  }
  return vectors ? kWordPerfectVector : kWrongKind;
}

// The rows of a packed bitmap, top row first.
Status Unpack(const Picture& picture, std::vector<std::uint8_t>* rows) {
  const std::size_t row_bytes = picture.row_bytes();
  const std::size_t total = row_bytes * picture.height;
  const auto* d = reinterpret_cast<const std::uint8_t*>(picture.data.data());
  const std::size_t size = picture.data.size();
  // Two bytes stand for at most 256 rows, or 256 samples of 8 bytes.
  if (picture.height / 256 > size / 2 + 1 || total / (256 * std::max<std::size_t>(row_bytes, 8)) > size / 2 + 1)
    return kReadError;
  // The test above comes before this allocation so that a few bytes cannot claim a huge picture.
  // For 10 bytes of data the bound is 10 / 2 + 1 = 6, which passes 1791 rows (1791 / 256 = 6) and
  // refuses 1792.
  rows->assign(total, 0);
  std::size_t filled = 0, at = 0, sample_size = 1;
  // The sample of the latest repeat token, kept for 0xFD; zeros until one is read. Eight bytes is
  // the largest size that 0x7D accepts.
  std::uint8_t sample[8] = {};
  // Cuts a copy at the end of the picture, so surplus samples of the last token are dropped, not
  // refused.
  auto put = [&](const std::uint8_t* from, std::size_t n) {
    n = std::min(n, total - filled);
    std::memcpy(rows->data() + filled, from, n);
    filled += n;
  };
  // The output is one stream over all rows, so a run or a literal may cross from one row into the
  // next.
  while (filled < total) {
    if (at >= size) return kReadError;
    const std::uint8_t token = d[at++];
    if (token == 0x7D || token == 0x7E || token == 0x7F || token >= 0xFD) {
      if (at >= size) return kReadError;
      // Counts are stored one too small and reach 1 to 256. For 0x7D the byte is the size itself,
      // hence n - 1 below.
      const std::size_t n = d[at++] + 1u;
      switch (token) {
        case 0x7D:
          if (n - 1 < 1 || n - 1 > 8) return kWrongKind;
          sample_size = n - 1;
          break;
        case 0x7E: return kWrongKind;  // exclusive-or rows are not read here
        case 0x7F:
        case 0xFF: {
          // This fill leaves sample alone, so a later 0xFD still repeats the sample of the last
          // repeat token.
          const std::size_t count = std::min(n * sample_size, total - filled);
          std::memset(rows->data() + filled, token == 0xFF ? 0xFF : 0x00, count);
          filled += count;
          break;
        }
        case 0xFD:
          for (std::size_t i = 0; i < n && filled < total; ++i) put(sample, sample_size);
          break;
        case 0xFE:
          // A row can be repeated only at a row boundary with a row above it. As filled is then a
          // multiple of row_bytes, one more whole row fits whenever filled is below total.
          if (filled % row_bytes != 0 || filled == 0) return kReadError;
          for (std::size_t i = 0; i < n && filled < total; ++i) {
            std::memcpy(rows->data() + filled, rows->data() + filled - row_bytes, row_bytes);
            filled += row_bytes;
          }
          break;
        default: break;
      }
    } else if (token & 0x80) {
      const std::size_t n = (token & 0x7F) + 1u;
      if (size - at < sample_size) return kReadError;
      std::memcpy(sample, d + at, sample_size);
      at += sample_size;
      for (std::size_t i = 0; i < n && filled < total; ++i) put(sample, sample_size);
    } else {
      const std::size_t n = (token + 1u) * sample_size;
      // The whole literal has to be in the data, even a part that put would cut off.
      if (size - at < n) return kReadError;
      put(d + at, n);
      at += n;
    }
  }
  return kOk;
}

}  // namespace

// Writes what ReadNumber reads back. 254 is one byte; 255 becomes FF FF 00, since a first byte of
// FF marks the longer form; 0x14523 becomes FF 01 80 23 45.
void AppendWpgNumber(std::string* to, std::size_t value) {
  if (value < 0xFF) {
    to->push_back(static_cast<char>(value));
  } else if (value < 0x8000) {
    to->push_back('\xFF');
    platform::AppendU16(*to, static_cast<std::uint16_t>(value));
  } else {
    to->push_back('\xFF');
    platform::AppendU16(*to, static_cast<std::uint16_t>(0x8000 | value >> 16));
    platform::AppendU16(*to, static_cast<std::uint16_t>(value & 0xFFFF));
  }
}

// The layout is not tested here, so the caller has to pass a valid DIB, as EncodeWPG6 does after
// its own test. DIB table entries run blue, green, red, unused, which is why the bytes are picked
// in reverse.
std::string WpgColourMap(const HDIB& dib, bool fourth_byte) {
  const DibLayout layout = LayoutOf(dib);
  std::string map;
  platform::AppendU16(map, 0);
  platform::AppendU16(map, static_cast<std::uint16_t>(layout.colours));
  const std::uint8_t* table = dib.data() + layout.table_offset;
  for (std::uint32_t i = 0; i < layout.colours; ++i) {
    map.push_back(static_cast<char>(table[i * 4 + 2]));
    map.push_back(static_cast<char>(table[i * 4 + 1]));
    map.push_back(static_cast<char>(table[i * 4]));
    if (fourth_byte) map.push_back('\0');
  }
  return map;
}

// Looks at the records only. Packed rows are not unpacked, so success here does not promise that
// DecodeWPG6 will succeed.
Status InfoWPG6(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  Picture picture;
  const Status status = ReadRecords(bytes, &picture);
  if (Failed(status)) return status;
  info->sub_type = 60;
  info->compression = picture.packed ? 1 : 0;
  FillImageSize(info, picture.width, picture.height, static_cast<int>(picture.bits), bytes.size());
  return kOk;
}

// Empties *out first and fills it last, so a failure leaves an empty image and not an earlier or
// half-made one.
Status DecodeWPG6(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  Picture picture;
  Status status = ReadRecords(bytes, &picture);
  if (Failed(status)) return status;
  // The image is refused beyond the one limit before anything is unpacked.
  if (!DibWithinLimit(picture.width, picture.height, picture.bits)) return kBadArgument;
  const std::size_t row_bytes = picture.row_bytes();
  std::vector<std::uint8_t> rows;
  if (picture.packed) {
    status = Unpack(picture, &rows);
    if (Failed(status)) return status;
  } else {
    // Dividing the size avoids a product of row size and height. row_bytes is at least 1, because
    // ReadRecords refuses a width of 0.
    if (picture.data.size() / row_bytes < picture.height) return kReadError;
    rows.assign(picture.data.begin(), picture.data.begin() + static_cast<std::ptrdiff_t>(row_bytes * picture.height));
  }
  // A DIB has no 2-bit form in use here, so such pictures widen to 4 bits; the loop below then
  // sets only the first 4 of the 16 table entries.
  const std::uint32_t bits = picture.bits == 2 ? 4 : picture.bits;
  HDIB image;
  if (const Status allocated = AllocateDib(&image, picture.width, picture.height, bits, bits <= 8 ? 1u << bits : 0);
      Failed(allocated))
    return allocated;
  DibAccess access(image);
  if (bits <= 8) {
    const std::uint32_t colours = 1u << picture.bits;
    for (std::uint32_t i = 0; i < colours; ++i) {
      RgbColour c = picture.map[i];
      if (!picture.mapped) {
        // An even ramp from black to white: 2 bits give 0, 85, 170 and 255. colours is at least 2,
        // so the divisor is never 0.
        const auto v = static_cast<std::uint8_t>(i * 255 / (colours - 1));
        c = {v, v, v};
      }
      std::uint8_t* t = access.table() + i * 4;
      t[0] = c.blue;
      t[1] = c.green;
      t[2] = c.red;
    }
  }
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    const std::uint8_t* row = rows.data() + y * row_bytes;
    std::uint8_t* target = access.row(y);
    if (picture.bits == 2) {
      // The leftmost pixel sits in the top two bits: x = 5 reads row[1] shifted right by 4.
      for (std::uint32_t x = 0; x < picture.width; ++x) SetRowIndex(target, x, 4, row[x / 4] >> (6 - 2 * (x % 4)) & 3);
    } else if (picture.bits == 24) {
      for (std::uint32_t x = 0; x < picture.width; ++x) {
        // The file's samples run red, green, blue, the DIB's blue, green, red.
        target[3 * x] = row[3 * x + 2];
        target[3 * x + 1] = row[3 * x + 1];
        target[3 * x + 2] = row[3 * x];
      }
    } else {
      std::memcpy(target, row, row_bytes);
    }
  }
  SetDibDpi(image, picture.dpi, picture.dpi);
  out->image = std::move(image);
  return kOk;
}

// Builds the whole file in a local string and moves it to *out at the end, so a refused image
// leaves *out as it was.
Status EncodeWPG6(const HDIB& dib, int dpi, std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  // The frame edges go out as 16-bit words, which ReadRecords takes as signed, so 32767 is the
  // largest size that survives.
  if (!layout.valid || layout.width > 32767 || layout.height > 32767) return kBadArgument;
  // The length stands before the body, so a body has to be complete before its record is written.
  auto record = [&](std::string* to, std::uint8_t type, const std::string& body) {
    to->push_back('\x01');
    to->push_back(static_cast<char>(type));
    AppendWpgNumber(to, 0);
    AppendWpgNumber(to, body.size());
    to->append(body);
  };
  std::string bytes("\xFFWPC", 4);
  platform::AppendU32(bytes, kHeaderSize);
  // The explicit lengths keep the zero bytes, at which a plain C string would end. 4 + 4 + 8 bytes
  // make up kHeaderSize.
  bytes += std::string("\x01\x16\x02\x00\x00\x00\x00\x00", 8);
  // The frame is the picture's size in pixels, at `dpi` units an inch.
  const auto units = static_cast<std::uint16_t>(std::clamp(dpi, 1, 65535));
  // With one unit a pixel, ReadRecords computes units * width / width and gets the same resolution
  // back.
  std::string start;
  platform::AppendU16(start, units);
  platform::AppendU16(start, units);
  start.push_back('\0');
  for (std::uint32_t v : {0u, 0u, layout.width, layout.height}) platform::AppendU16(start, static_cast<std::uint16_t>(v));
  record(&bytes, kStart, start);
  // Has to precede the bitmap record, where ReadRecords stops.
  if (layout.bits <= 8) record(&bytes, kPalette, WpgColourMap(dib, true));
  const std::uint8_t depth_code = layout.bits == 1 ? 1 : layout.bits == 4 ? 3 : layout.bits == 8 ? 4 : 8;
  std::string bitmap;
  platform::AppendU16(bitmap, static_cast<std::uint16_t>(layout.width));
  platform::AppendU16(bitmap, static_cast<std::uint16_t>(layout.height));
  bitmap.push_back(static_cast<char>(depth_code));
  bitmap.push_back('\x01');
  // Samples of three bytes let one token repeat a whole 24-bit colour; the 0x7D token below
  // announces that size.
  const std::size_t sample = layout.bits == 24 ? 3 : 1;
  if (sample != 1) {
    bitmap.push_back('\x7D');
    bitmap.push_back(static_cast<char>(sample));
  }
  const std::size_t row_bytes = (static_cast<std::size_t>(layout.width) * layout.bits + 7) / 8;
  const std::size_t samples = row_bytes / sample;
  std::vector<std::uint8_t> row(row_bytes);
  for (std::uint32_t y = 0; y < layout.height; ++y) {
    // The DIB keeps its bottom row first, the file wants the top row first.
    const std::uint8_t* stored = dib.data() + layout.pixel_offset + (layout.height - 1 - y) * layout.stride;
    // For 24 bits this swaps the outer bytes of a pixel: i = 3, 4, 5 read stored bytes 5, 4, 3.
    for (std::size_t i = 0; i < row_bytes; ++i) row[i] = sample == 3 ? stored[i - i % 3 + 2 - i % 3] : stored[i];
    auto same = [&](std::size_t a, std::size_t b) { return std::memcmp(&row[a * sample], &row[b * sample], sample) == 0; };
    std::size_t x = 0;
    while (x < samples) {
      // A run stops at 125 samples, so its token is at most 0xFC; 0xFD to 0xFF mean something
      // else. The same limit keeps a literal's token below 0x7D.
      std::size_t run = 1;
      while (x + run < samples && run < 125 && same(x + run, x)) ++run;
      if (run >= 2) {
        bitmap.push_back(static_cast<char>(0x80 | (run - 1)));
        bitmap.append(reinterpret_cast<const char*>(&row[x * sample]), sample);
        x += run;
        continue;
      }
      std::size_t literal = 1;
      // Ends the literal where the next equal pair starts, so that the pair becomes a run: A B C C
      // is written as 01 A B, then 81 C.
      while (x + literal < samples && literal < 125 && !(x + literal + 1 < samples && same(x + literal, x + literal + 1)))
        ++literal;
      bitmap.push_back(static_cast<char>(literal - 1));
      bitmap.append(reinterpret_cast<const char*>(&row[x * sample]), literal * sample);
      x += literal;
    }
  }
  record(&bytes, kBitmap, bitmap);
  record(&bytes, kEnd, {});
  *out = std::move(bytes);
  return kOk;
}

}  // namespace imageeditor
