/*
 * Packs a selection rectangle and its mask into one byte string and unpacks it again, with thin
 * wrappers that write and read the string as a file. Encoding puts a fixed 48-byte header before
 * the run-length packets of the mask's own image bytes. Decoding works out from the stored
 * rectangle how many bytes the mask must have, checks that against the input before allocating,
 * expands the packets and then checks the expanded image header against the rectangle. The outputs
 * are filled in after the last check.
 */
#include "imageeditor/view/selection_file.h"

#include <cstring>
#include <new>

#include "platform/atomic_file.h"
#include "platform/byte_order.h"

namespace imageeditor {

namespace {

constexpr char kText[] = "TARQ Selection Mask File\n";  // with its zero byte: 26
constexpr std::size_t kTextSize = 26;
static_assert(sizeof(kText) == kTextSize);

void PutLe32(std::string* out, std::uint32_t v) { platform::AppendU32(*out, v); }

std::uint32_t Le32(std::string_view b, std::size_t at) { return platform::LoadU32At(b, at); }

}  // namespace

// Alternates between repeat and literal packets. A repeat packet counts the bytes equal to the
// first one that follow it, so the last byte of a run is left for the next packet. "AAAB" gives
// 0x82 'A' and then 0x02 'A' 'B': two repeats, then two literals.
std::string PackSelectionData(std::string_view data) {
  std::string out;
  const std::size_t n = data.size();
  std::size_t pos = 0;
  while (pos < n) {
    const std::size_t limit = std::min<std::size_t>(n - pos, 127);
    std::size_t k = 0;
    while (k < limit && pos + k + 1 < n && data[pos + k + 1] == data[pos]) ++k;
    if (k >= 1) {
      out.push_back(static_cast<char>(128 + k));
      out.push_back(data[pos]);
      pos += k;
      continue;
    }
    // With k at 0 the next byte differs or there is none, so c reaches at least 1 and the outer
    // loop moves on. The literal stops before a byte that begins a new run.
    std::size_t c = 0;
    while (c < limit && (pos + c + 1 >= n || data[pos + c] != data[pos + c + 1])) ++c;
    out.push_back(static_cast<char>(c));
    out.append(data.substr(pos, c));
    pos += c;
  }
  return out;
}

std::string EncodeSelectionFile(const DibRect& rect, const HDIB& mask) {
  std::string out(kText, kTextSize);
  out.push_back(1);
  out.push_back(0);
  PutLe32(&out, static_cast<std::uint32_t>(rect.left));
  PutLe32(&out, static_cast<std::uint32_t>(rect.top));
  PutLe32(&out, static_cast<std::uint32_t>(rect.right));
  PutLe32(&out, static_cast<std::uint32_t>(rect.bottom));
  // The mask's own bytes: header, table and rows, nothing beyond.
  const DibLayout l = LayoutOf(mask);
  // This length is stored as n, the unpacked size, so the reader can compare it with the size it
  // computes from the rectangle.
  const std::size_t own = l.valid ? l.pixel_offset + l.stride * l.height : mask.size();
  const std::string_view block(reinterpret_cast<const char*>(mask.data()), own);
  PutLe32(&out, static_cast<std::uint32_t>(own));
  out += PackSelectionData(block);
  return out;
}

Status DecodeSelectionFile(std::string_view bytes, DibRect* rect, HDIB* mask) {
  *rect = {};
  *mask = HDIB();
  // The view need not end in a zero byte, so the length is checked before the text compare reads
  // 26 bytes.
  if (bytes.size() < kTextSize) return kReadError;
  // Compared as a zero-terminated text.
  if (std::strncmp(bytes.data(), kText, kTextSize) != 0) return kWrongKind;
  if (bytes.size() < 28) return kReadError;
  if (ReadLe16(reinterpret_cast<const std::uint8_t*>(bytes.data() + 26)) != 1) return kWrongKind;
  if (bytes.size() < kSelectionHeaderSize) return kReadError;
  const DibRect stored{static_cast<int>(Le32(bytes, 28)), static_cast<int>(Le32(bytes, 32)),
                       static_cast<int>(Le32(bytes, 36)), static_cast<int>(Le32(bytes, 40))};
  const std::uint32_t n = Le32(bytes, 44);
  // Widened to 64 bits because the stored edges can be any 32-bit values and their difference may
  // not fit an int.
  const std::int64_t width = static_cast<std::int64_t>(stored.right) - stored.left;
  const std::int64_t height = static_cast<std::int64_t>(stored.bottom) - stored.top;
  if (width <= 0 || height <= 0 || width > kMaxDibSide || height > kMaxDibSide)
    return kReadError;
  const std::size_t stride = DibStride(static_cast<std::uint32_t>(width), 8);
  const std::size_t own = kDibHeaderSize + 1024 + stride * static_cast<std::size_t>(height);
  // A larger n is accepted; the surplus is not expanded.
  if (n < own) return kReadError;
  // A packet of two bytes makes at most 127: a file too short to hold the
  // block ends early, and nothing is allocated for it.
  if (own / 127 * 2 > bytes.size() - kSelectionHeaderSize) return kReadError;
  DibBytes block;
  try {
    block.resize(own);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  std::size_t at = kSelectionHeaderSize, made = 0;
  while (made < own) {
    if (at >= bytes.size()) return kReadError;
    const auto control = static_cast<std::uint8_t>(bytes[at++]);
    // 0x80 itself is a literal of 128 bytes, though the packer stops at 127. A control of 0 copies
    // nothing, but the read position has still moved on, so the loop ends.
    if (control > 0x80) {
      if (at >= bytes.size()) return kReadError;
      const std::size_t count = std::min<std::size_t>(control - 128u, own - made);
      std::memset(block.data() + made, static_cast<std::uint8_t>(bytes[at++]), count);
      made += count;
    } else {
      // The whole literal must be present, even when the mask needs just its first bytes.
      if (bytes.size() - at < control) return kReadError;
      const std::size_t count = std::min<std::size_t>(control, own - made);
      std::memcpy(block.data() + made, bytes.data() + at, count);
      at += control;
      made += count;
    }
  }
  HDIB result(std::move(block));
  const std::uint8_t* h = result.data();
  const DibLayout l = LayoutOf(result);
  // The size was derived from the rectangle alone, so the block's own header must now confirm the
  // same width, height, depth and table.
  if (ReadLe32(h) != kDibHeaderSize || !l.valid || l.bits != 8 || l.colours != 256 ||
      l.width != width || l.height != height || l.pixel_offset + l.stride * l.height != own)
    return kReadError;
  *rect = stored;
  *mask = std::move(result);
  return kOk;
}

Status WriteSelectionFile(const std::string& path, const DibRect& rect, const HDIB& mask) {
  if (!mask || rect.left >= rect.right || rect.top >= rect.bottom) return kBadArgument;
  platform::AtomicFileWriter writer;
  if (!writer.Open(path)) return kCannotCreate;
  if (!writer.Write(EncodeSelectionFile(rect, mask)) || !writer.Commit()) return kWriteError;
  return kOk;
}

Status ReadSelectionFile(const std::string& path, DibRect* rect, HDIB* mask) {
  *rect = {};
  *mask = HDIB();
  std::string bytes;
  if (!platform::ReadWholeFile(path, &bytes)) return kCannotOpen;
  return DecodeSelectionFile(bytes, rect, mask);
}

}  // namespace imageeditor
