// Little-endian byte access for the DWG layer: a cursor that reads within a
// range of the file's bytes and a sink that writes them. A read past the
// range throws DwgBytesEnd, so a damaged file stops its reader at once
// instead of reading outside the bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace exchange::dwg::binary {

struct DwgBytesEnd {
  std::size_t offset = 0;  // where the read would have started
  // Where the range read in ends (the file's end, or a section's or an
  // object's); 0 when the read stopped on a value no writer stores.
  std::size_t limit = 0;
};

class ByteCursor {
 public:
  ByteCursor(std::string_view bytes, std::size_t begin, std::size_t end)
      : bytes_(bytes), pos_(begin), end_(end > bytes.size() ? bytes.size() : end) {}

  std::size_t pos() const { return pos_; }
  std::size_t end() const { return end_; }
  std::size_t left() const { return pos_ < end_ ? end_ - pos_ : 0; }
  void Seek(std::size_t pos) { pos_ = pos; }
  void Skip(std::size_t count) {
    Need(count);
    pos_ += count;
  }

  std::uint8_t U8() {
    Need(1);
    return static_cast<std::uint8_t>(bytes_[pos_++]);
  }
  std::int8_t S8() { return static_cast<std::int8_t>(U8()); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Le(2)); }
  std::int16_t S16() { return static_cast<std::int16_t>(U16()); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Le(4)); }
  std::int32_t S32() { return static_cast<std::int32_t>(U32()); }
  double F64() {
    const std::uint64_t bits = Le(8);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
  }
  std::string_view Bytes(std::size_t count) {
    Need(count);
    const std::string_view out = bytes_.substr(pos_, count);
    pos_ += count;
    return out;
  }
  // A fixed field of `count` bytes holding a text ended by a zero byte.
  std::string_view FixedText(std::size_t count) {
    std::string_view field = Bytes(count);
    const std::size_t zero = field.find('\0');
    return zero == std::string_view::npos ? field : field.substr(0, zero);
  }

 private:
  void Need(std::size_t count) const {
    if (pos_ > end_ || end_ - pos_ < count) throw DwgBytesEnd{pos_, end_};
  }
  std::uint64_t Le(int size) {
    Need(static_cast<std::size_t>(size));
    std::uint64_t v = 0;
    for (int k = 0; k < size; ++k)
      v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[pos_ + k])) << (8 * k);
    pos_ += static_cast<std::size_t>(size);
    return v;
  }

  std::string_view bytes_;
  std::size_t pos_;
  std::size_t end_;
};

class ByteSink {
 public:
  explicit ByteSink(std::string* out) : out_(out) {}
  std::size_t pos() const { return out_->size(); }
  void U8(std::uint8_t v) { out_->push_back(static_cast<char>(v)); }
  void U16(std::uint16_t v) { Le(v, 2); }
  void S16(std::int16_t v) { Le(static_cast<std::uint16_t>(v), 2); }
  void U32(std::uint32_t v) { Le(v, 4); }
  void F64(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    Le(bits, 8);
  }
  void Bytes(std::string_view bytes) { out_->append(bytes); }
  void Zeros(std::size_t count) { out_->append(count, '\0'); }
  // `text` in a field of `count` bytes, cut to leave room for its zero.
  void FixedText(std::string_view text, std::size_t count) {
    const std::size_t n = text.size() < count ? text.size() : count - 1;
    out_->append(text.substr(0, n));
    out_->append(count - n, '\0');
  }
  // Overwrites bytes written before (section addresses known later).
  void PatchU32(std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) (*out_)[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
  }
  void PatchU16(std::size_t at, std::uint16_t v) {
    (*out_)[at] = static_cast<char>(v & 0xFF);
    (*out_)[at + 1] = static_cast<char>(v >> 8);
  }
  std::string_view Written(std::size_t from) const {
    return std::string_view(*out_).substr(from);
  }

 private:
  void Le(std::uint64_t v, int size) {
    for (int k = 0; k < size; ++k) out_->push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
  }
  std::string* out_;
};

}  // namespace exchange::dwg::binary
