// Portable bitmap, greymap and pixmap files (P1 to P6).
#include <cctype>
#include <cstring>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"

namespace imageeditor {

namespace {

// Turns the text kinds (1 to 3) and binary kinds (4 to 6) into DIB images and back. ReadHeader
// fills a PnmHeader by way of a Scanner; InfoPXM reports from that header alone, while DecodePXM
// also checks the size limit and the bytes present before it creates an image. Text samples then
// come through a second Scanner and binary ones through a byte index, both placed by data_at.
// EncodePXM builds the whole file in a string, asking the DIB for one pixel at a time.
struct PnmHeader {
  int kind = 0;  // 1 to 6
  std::uint32_t width = 0, height = 0, maxval = 1;
  std::size_t data_at = 0;
};

// A forward-only cursor over text it does not own, so the bytes must outlive it. A failed read
// does not step past the character that stopped it.
class Scanner {
 public:
  explicit Scanner(std::string_view bytes, std::size_t at = 0) : bytes_(bytes), at_(at) {}
  void SkipSpaceAndComments() {
    while (at_ < bytes_.size()) {
      const char c = bytes_[at_];
      // Stops on the line end itself, which the next turn of the outer loop takes as white space.
      if (c == '#') {
        while (at_ < bytes_.size() && bytes_[at_] != '\n' && bytes_[at_] != '\r') ++at_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++at_;
      } else {
        break;
      }
    }
  }
  // A decimal number of at most `limit`; false when none or too large.
  bool Number(std::uint32_t limit, std::uint32_t* value) {
    SkipSpaceAndComments();
    std::uint64_t v = 0;
    std::size_t digits = 0;
    while (at_ < bytes_.size() && std::isdigit(static_cast<unsigned char>(bytes_[at_]))) {
      v = v * 10 + (bytes_[at_] - '0');
      // Checked at each digit, so v stays within 32 bits and the 64-bit product above cannot
      // overflow however long the number is.
      if (v > limit) return false;
      ++at_;
      ++digits;
    }
    *value = static_cast<std::uint32_t>(v);
    return digits > 0;
  }
  // One '0' or '1' of a plain bitmap (they may stand without spaces).
  bool Bit(std::uint32_t* value) {
    SkipSpaceAndComments();
    // Takes a single character, so "101" gives three samples here where Number would give one.
    if (at_ >= bytes_.size() || (bytes_[at_] != '0' && bytes_[at_] != '1')) return false;
    *value = bytes_[at_++] == '1';
    return true;
  }
  std::size_t at() const { return at_; }
  void Advance() { ++at_; }

 private:
  std::string_view bytes_;
  std::size_t at_;
};

Status ReadHeader(std::string_view bytes, PnmHeader* h) {
  // kWrongKind means the signature does not match; damage found after it gives kReadError.
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6') return kWrongKind;
  h->kind = bytes[1] - '0';
  Scanner scan(bytes, 2);
  // A side above 65,535 is refused after reading it whole.
  if (!scan.Number(UINT32_MAX / 2, &h->width) || !scan.Number(UINT32_MAX / 2, &h->height)) return kReadError;
  // Bitmaps carry no maximum in the file, so maxval keeps its default of 1.
  if (h->kind != 1 && h->kind != 4) {
    if (!scan.Number(65535, &h->maxval) || h->maxval == 0) return kReadError;
  }
  if (h->width == 0 || h->height == 0) return kReadError;
  if (h->width > kMaxDibSide || h->height > kMaxDibSide) return kBadArgument;
  // Binary data start after exactly one whitespace character.
  if (scan.at() >= bytes.size() && h->kind >= 4) return kReadError;
  // For text kinds this can lie one past the end of the bytes, when the file stops right after the
  // header; DecodePXM allows for that.
  h->data_at = scan.at() + 1;
  return kOk;
}

int ChannelsOf(int kind) { return kind == 3 || kind == 6 ? 3 : 1; }

}  // namespace

Status InfoPXM(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  PnmHeader h;
  const Status status = ReadHeader(bytes, &h);
  if (Failed(status)) return status;
  info->sub_type = static_cast<std::uint16_t>(h.kind);
  info->compression = h.kind <= 3 ? 1 : 0;
  // Two-byte samples still count as 8 bits, since decoding scales them down to one byte.
  const int bits = h.kind == 1 || h.kind == 4 ? 1 : ChannelsOf(h.kind) * 8;
  FillImageSize(info, h.width, h.height, bits, bytes.size());
  return kOk;
}

Status DecodePXM(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  PnmHeader h;
  Status status = ReadHeader(bytes, &h);
  if (Failed(status)) return status;
  const bool bitmap = h.kind == 1 || h.kind == 4;
  const int channels = ChannelsOf(h.kind);
  // The image is refused beyond the one limit before anything is unpacked.
  if (!DibWithinLimit(h.width, h.height, bitmap ? 1 : 8 * static_cast<std::uint32_t>(channels))) return kBadArgument;
  const std::size_t samples = static_cast<std::size_t>(h.width) * h.height * channels;
  // A maximum above 255 makes each binary sample two bytes, high byte first.
  const std::size_t sample_bytes = h.maxval > 255 ? 2 : 1;
  const std::size_t left = h.data_at <= bytes.size() ? bytes.size() - h.data_at : 0;
  // Every sample takes at least one byte (plain files) or its binary size.
  if (h.kind == 4) {
    // Rows are padded to whole bytes: a width of 10 takes 2 bytes a row.
    if (left < (h.width + 7) / 8 * static_cast<std::size_t>(h.height)) return kReadError;
  } else if (h.kind >= 5) {
    if (left < samples * sample_bytes) return kReadError;
  } else if (bytes.size() - (h.data_at - 1) < samples) {
    return kReadError;
  }
  HDIB dib;
  status = bitmap ? CreateDIB(&dib, h.width, h.height, 1, false, 0, 0, 0)
           : channels == 1 ? CreateDIB(&dib, h.width, h.height, 8, true, 0, 0, 0)
                           : CreateDIB(&dib, h.width, h.height, 24, false, 0, 0, 0);
  if (Failed(status)) return status;
  DibAccess to(dib);
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  // Steps back to the character just after the last header digit, since text samples may follow
  // any amount of space or comments.
  Scanner scan(bytes, h.data_at - 1);
  std::size_t at = h.data_at;
  // Maps 0..maxval to 0..255, rounding to nearest: with maxval 100, 50 gives (12750 + 50) / 100 =
  // 128. Samples above maxval are clamped first, so the result fits a byte.
  auto scale = [&](std::uint32_t v) {
    if (v > h.maxval) v = h.maxval;
    return static_cast<std::uint8_t>(h.maxval == 255 ? v : (v * 255 + h.maxval / 2) / h.maxval);
  };
  for (std::uint32_t y = 0; y < h.height; ++y) {
    std::uint8_t* row = to.row(y);
    if (h.kind == 4) {
      // 1 is black, index 0 of the black-and-white table.
      const std::size_t row_bytes = (h.width + 7) / 8;
      // Inverted because a set bit is black in the file but white in the DIB. This also sets zero
      // padding bits, which the pass after the loop clears.
      for (std::size_t i = 0; i < row_bytes; ++i) row[i] = static_cast<std::uint8_t>(~p[at + i]);
      at += row_bytes;
      continue;
    }
    for (std::uint32_t x = 0; x < h.width; ++x) {
      std::uint8_t values[3];
      for (int c = 0; c < channels; ++c) {
        std::uint32_t v = 0;
        if (h.kind == 1) {
          if (!scan.Bit(&v)) return kReadError;
        } else if (h.kind <= 3) {
          // The limit is the format's ceiling, not maxval: a sample between the two is clamped by
          // scale, a larger one fails the decode.
          if (!scan.Number(65535, &v)) return kReadError;
        } else {
          v = sample_bytes == 2 ? (p[at] << 8 | p[at + 1]) : p[at];
          at += sample_bytes;
        }
        values[c] = h.kind == 1 ? static_cast<std::uint8_t>(v) : scale(v);
      }
      if (bitmap) {
        // Only white pixels are written, so black ones rely on CreateDIB handing over cleared
        // rows.
        if (values[0] == 0) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      } else if (channels == 1) {
        row[x] = values[0];
      } else {
        // DIB pixels are stored blue, green, red, the reverse of the file's order.
        row[3 * x] = values[2];
        row[3 * x + 1] = values[1];
        row[3 * x + 2] = values[0];
      }
    }
  }
  if (h.kind == 4) {
    // The padding bits of each row stay clear.
    const std::size_t row_bytes = (h.width + 7) / 8;
    // A width of 10 gives 16 - 10 = 6 spare bits, and the mask 0xFF << 6 keeps the top two bits of
    // the last byte.
    const int spare = static_cast<int>(row_bytes * 8 - h.width);
    if (spare > 0)
      for (std::uint32_t y = 0; y < h.height; ++y) to.row(y)[row_bytes - 1] &= static_cast<std::uint8_t>(0xFF << spare);
  }
  out->image = std::move(dib);
  return kOk;
}

// The output string is assigned only at the end, so a refused call leaves it as it was.
Status EncodePXM(const HDIB& dib, int save_format, bool binary, std::string_view program,
                 std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid) return kBadArgument;
  int kind;
  if (save_format == 14) kind = binary ? 4 : 1;
  else if (save_format == 17) kind = binary ? 5 : 2;
  else if (save_format == 20) kind = binary ? 6 : 3;
  else return kBadArgument;
  // Kinds 1 and 4 are the bitmaps; they need a 1-bit source, while grey and colour output accept
  // any valid depth.
  if (kind % 3 == 1 && layout.bits != 1) return kBadArgument;
  std::string text = "P" + std::to_string(kind) + "\n";
  if (!program.empty()) text += "# " + std::string(program) + "\n";
  text += std::to_string(layout.width) + " " + std::to_string(layout.height) + "\n";
  if (kind % 3 != 1) text += "255\n";
  const bool grey = IsDIBGreyScaled(dib);
  std::size_t line = 0;
  auto plain = [&](int v) {
    const std::string s = std::to_string(v);
    // Keeps text lines within 70 characters, counting the separating space: at 66 a three-digit
    // value still fits and makes 70, at 67 it starts a new line.
    if (line + s.size() + 1 > 70) {
      text += '\n';
      line = 0;
    } else if (line > 0) {
      text += ' ';
      ++line;
    }
    text += s;
    line += s.size();
  };
  for (std::uint32_t y = 0; y < layout.height; ++y) {
    std::uint8_t packed = 0;
    for (std::uint32_t x = 0; x < layout.width; ++x) {
      const std::uint32_t c = GetDIBPixelColor(x, y, dib);
      const int r = c & 0xFF, g = c >> 8 & 0xFF, b = c >> 16 & 0xFF;
      if (kind == 1 || kind == 4) {
        // Judged by the pixel's colour rather than its index, so the order of the two table
        // entries does not matter.
        const int black = GreyLevel(r, g, b) < 128 ? 1 : 0;
        if (kind == 1) {
          plain(black);
        } else {
          packed = static_cast<std::uint8_t>(packed | black << (7 - x % 8));
          // The last byte of a row goes out even when partly filled; its unused low bits stay
          // zero.
          if (x % 8 == 7 || x + 1 == layout.width) {
            text += static_cast<char>(packed);
            packed = 0;
          }
        }
      } else if (kind == 2 || kind == 5) {
        int level = GreyLevel(r, g, b);
        // A grey-scaled image gives its stored index as the level, bypassing GreyLevel.
        if (grey) {
          int index = 0;
          GetDIBPixelColor(x, y, dib, &index);
          level = index;
        }
        if (kind == 2) plain(level);
        else text += static_cast<char>(level);
      } else {
        if (kind == 3) {
          plain(r);
          plain(g);
          plain(b);
        } else {
          text += static_cast<char>(r);
          text += static_cast<char>(g);
          text += static_cast<char>(b);
        }
      }
    }
    // Binary kinds get no row separator, as the reader would count it as a sample.
    if (kind <= 3) {
      text += '\n';
      line = 0;
    }
  }
  *out = std::move(text);
  return kOk;
}

}  // namespace imageeditor
