/*
 * Saves 16- or 256-colour tables as text or RIFF palettes and reads both kinds back. Saving checks
 * the image, builds the whole file in memory and hands it to one atomic write; loading reads the
 * whole file and gives its bytes to a parser that does no file work. Table entries run blue,
 * green, red while both formats put red first, so the writers and the parsers each swap the order.
 * Once the arguments are accepted, the loaded count stays 0 until a parse succeeds.
 */
#include "imageeditor/processing/colour/palette_files.h"

#include <algorithm>
#include <cctype>

#include "platform/atomic_file.h"

namespace imageeditor {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The colours-used field of a valid palette image when it is 16 or 256.
bool PaletteToSave(const HDIB& dib, const std::uint8_t** table, std::uint32_t* count) {
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid || layout.bits > 8) return false;
  // Both outputs are set only after this test, so a refused image, including one whose field is 0,
  // leaves them untouched.
  const std::uint32_t used = ReadLe32(dib.data() + 32);
  if (used != 16 && used != 256) return false;
  *table = dib.data() + layout.table_offset;
  *count = used;
  return true;
}

// The caller chooses the status for a file that cannot be opened, because the two formats report
// that case differently. Failed writes and failed commits both give kWriteError.
Status WriteFile(const std::filesystem::path& path, const std::string& bytes,
                 Status cannot_create) {
  platform::AtomicFileWriter writer;
  if (!writer.Open(path)) return cannot_create;
  if (!writer.Write(bytes) || !writer.Commit()) return kWriteError;
  return kOk;
}

// Reads the file's bytes: 201 when it cannot be read.
Status ReadBytes(const std::filesystem::path& path, std::string* bytes) {
  return platform::ReadWholeFile(path, bytes) ? kOk : kCannotOpen;
}

// Walks the text parser's bytes from front to back. A refused Take moves nothing and leaves its
// output alone.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  // The next `n` bytes; false when fewer remain.
  bool Take(std::size_t n, std::string_view* out) {
    // pos_ never passes the size, so this subtraction cannot wrap; pos_ + n could for a huge n.
    if (bytes_.size() - pos_ < n) return false;
    *out = bytes_.substr(pos_, n);
    pos_ += n;
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// One number of an entry line: 1 to 3 digits ended by `terminator`.
Status ReadNumber(Cursor& cursor, char terminator, std::uint8_t* value) {
  int number = 0;
  for (int i = 0; i < 4; ++i) {
    std::string_view c;
    if (!cursor.Take(1, &c)) return kReadError;
    // The terminator counts only after at least one digit, so an empty number is refused. "300"
    // followed by its terminator gives 255.
    if (c[0] == terminator && i > 0) {
      *value = static_cast<std::uint8_t>(number > 255 ? 255 : number);
      return kOk;
    }
    // A fourth character can only be the terminator, which also keeps number at 999 or less.
    if (i == 3 || !std::isdigit(static_cast<unsigned char>(c[0]))) return kNotPaletteFile;
    number = number * 10 + (c[0] - '0');
  }
  return kNotPaletteFile;
}

}  // namespace

std::string PaletteTextBytes(const std::uint8_t* table, std::uint32_t count) {
  std::string bytes = "TARQ-PAL\r\n0100\r\n" + std::to_string(count) + "\r\n";
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* e = table + 4 * i;
    // Entry bytes 10, 20, 30 become the line "30 20 10". ReadNumber needs exactly this form:
    // single spaces, and a CR straight after blue.
    bytes += std::to_string(e[2]) + " " + std::to_string(e[1]) + " " + std::to_string(e[0]) + "\r\n";
  }
  return bytes;
}

std::string PaletteRiffBytes(const std::uint8_t* table, std::uint32_t count) {
  const std::uint32_t data_size = 4 + 4 * count;
  std::string bytes(24 + 4 * static_cast<std::size_t>(count), '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  std::copy_n("RIFF", 4, bytes.data());
  // A RIFF size leaves out its own 8-byte header. With 16 colours data_size is 68, this field is
  // 80 and the file has 88 bytes.
  WriteLe32(p + 4, 4 + 8 + data_size);
  std::copy_n("PAL data", 8, bytes.data() + 8);
  WriteLe32(p + 16, data_size);
  WriteLe16(p + 20, 0x0300);
  WriteLe16(p + 22, count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* e = table + 4 * i;
    p[24 + 4 * i] = e[2];
    p[25 + 4 * i] = e[1];
    p[26 + 4 * i] = e[0];
    p[27 + 4 * i] = e[3];
  }
  return bytes;
}

Status SavePaletteText(const std::filesystem::path& path, const HDIB& dib) {
  const std::uint8_t* table = nullptr;
  std::uint32_t count = 0;
  if (path.empty() || !PaletteToSave(dib, &table, &count)) return kBadArgument;
  return WriteFile(path, PaletteTextBytes(table, count), kCannotCreate);
}

Status SavePaletteRiff(const std::filesystem::path& path, const HDIB& dib) {
  const std::uint8_t* table = nullptr;
  std::uint32_t count = 0;
  if (path.empty() || !PaletteToSave(dib, &table, &count)) return kBadArgument;
  return WriteFile(path, PaletteRiffBytes(table, count), kWriteError);
}

Status ParsePaletteText(std::string_view bytes, ColourTable* entries, std::uint32_t* count) {
  if (!entries || !count) return kBadArgument;
  *count = 0;
  Cursor cursor(bytes);
  std::string_view part;
  // Eight bytes of tag and two of line end; only the tag is compared, in either case.
  if (!cursor.Take(10, &part)) return kReadError;
  if (!SameIgnoringCase(part.substr(0, 8), "TARQ-PAL")) return kNotPaletteFile;
  if (!cursor.Take(6, &part)) return kReadError;
  if (!SameIgnoringCase(part.substr(0, 4), "0100")) return kPaletteVersion;
  if (!cursor.Take(3, &part)) return kReadError;
  // The count has two or three digits, so the third byte decides: "16" and a CR leave one byte of
  // line end to skip, "256" leaves two. The digits are copied because the next Take overwrites
  // part.
  const std::string digits(part[2] == '\r' ? part.substr(0, 2) : part);
  if (!cursor.Take(part[2] == '\r' ? 1 : 2, &part)) return kReadError;
  std::uint32_t declared = 0;
  if (digits == "16") declared = 16;
  else if (digits == "256") declared = 256;
  else return kBadColourCount;
  // Entries are parsed into a copy, so a failure halfway leaves the caller's table unchanged. A
  // 16-colour file keeps the caller's entries 16 to 255.
  ColourTable read = *entries;
  for (std::uint32_t i = 0; i < declared; ++i) {
    std::uint8_t red = 0, green = 0, blue = 0;
    Status status = ReadNumber(cursor, ' ', &red);
    if (!Failed(status)) status = ReadNumber(cursor, ' ', &green);
    if (!Failed(status)) status = ReadNumber(cursor, '\r', &blue);
    // Skips the byte after the CR, so the last line needs its full line end too. Bytes after the
    // last entry are not looked at.
    if (!Failed(status) && !cursor.Take(1, &part)) status = kReadError;
    if (Failed(status)) return status;
    std::uint8_t* e = read.data() + 4 * i;
    e[0] = blue;
    e[1] = green;
    e[2] = red;
    e[3] = 0;
  }
  *entries = read;
  *count = declared;
  return kOk;
}

Status ParsePaletteRiff(std::string_view bytes, ColourTable* entries, std::uint32_t* size) {
  if (!entries || !size) return kBadArgument;
  *size = 0;
  auto at = [&](std::size_t offset) {
    return reinterpret_cast<const std::uint8_t*>(bytes.data()) + offset;
  };
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "PAL ")
    return kNotPaletteFile;
  // The form's chunks, within the RIFF chunk and the bytes present.
  const std::uint64_t form_end = std::min<std::uint64_t>(8 + std::uint64_t{ReadLe32(at(4))}, bytes.size());
  std::uint64_t offset = 12;
  // Needs a whole 8-byte chunk header. Offsets are 64-bit, so a chunk size near the 32-bit limit
  // moves past the end and stops the loop instead of wrapping.
  while (offset + 8 <= form_end) {
    const std::string_view id = bytes.substr(offset, 4);
    const std::uint32_t chunk_size = ReadLe32(at(offset + 4));
    const std::uint64_t data = offset + 8;
    if (id == "data") {
      if (data + chunk_size > bytes.size()) return kReadError;
      // At least 4 bytes must be there before the entry count at data + 2 is read.
      if (chunk_size < 4 || chunk_size % 4 != 0) return kBadColourCount;
      const std::uint32_t n = ReadLe16(at(data + 2));
      // The chunk may be longer than its entries need but not shorter: 20 entries need 84 bytes.
      // All checks come before the first write to entries.
      if (n < 1 || n > 256 || chunk_size < 4 + 4 * n) return kBadColourCount;
      for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t* e = at(data + 4 + 4 * i);
        std::uint8_t* out = entries->data() + 4 * i;
        out[0] = e[2];
        out[1] = e[1];
        out[2] = e[0];
        out[3] = 0;
      }
      *size = n > 16 ? 256 : 16;
      return kOk;
    }
    offset = data + chunk_size + (chunk_size & 1);  // chunks are padded to even sizes
  }
  return kNotPaletteFile;
}

Status LoadPaletteText(const std::filesystem::path& path, ColourTable* entries,
                       std::uint32_t* count) {
  if (path.empty() || !entries || !count) return kBadArgument;
  *count = 0;
  std::string bytes;
  const Status status = ReadBytes(path, &bytes);
  return Failed(status) ? status : ParsePaletteText(bytes, entries, count);
}

Status LoadPaletteRiff(const std::filesystem::path& path, ColourTable* entries,
                       std::uint32_t* size) {
  if (path.empty() || !entries || !size) return kBadArgument;
  *size = 0;
  std::string bytes;
  const Status status = ReadBytes(path, &bytes);
  return Failed(status) ? status : ParsePaletteRiff(bytes, entries, size);
}

}  // namespace imageeditor
