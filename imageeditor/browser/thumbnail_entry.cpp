/*
 * Builds, copies and fills the record of one browsed file. Both extension setters end in
 * SetPackedExtension, which derives type_code from the new packed value, so the two stay in step
 * as long as callers do not write the public fields directly. SetFromImage fills image and file
 * facts and leaves the name and extension alone.
 */
#include "imageeditor/browser/thumbnail_entry.h"

#include <sys/stat.h>

#include "imageeditor/common/file_utilities.h"

namespace imageeditor {

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // Lowering case keeps the length, so names of different sizes are refused before any copy is
  // made.
  return a.size() == b.size() && AsciiLower(a) == AsciiLower(b);
}

void CThumbnailEntry::CopyFrom(const CThumbnailEntry& other) {
  // Without this return a self-copy would reset the thumbnail below before reading it.
  if (&other == this) return;
  text = other.text;
  file_name = other.file_name;
  file_time = other.file_time;
  file_size = other.file_size;
  strings = other.strings;
  third_text = other.third_text;
  bit_depth = other.bit_depth;
  height = other.height;
  width = other.width;
  thumbnail.reset();
  if (other.thumbnail) {
    // Assigning the pointer would make both entries share one image, so the pixels go into a new
    // object.
    auto copy = std::make_shared<CThumbnailImage>();
    copy->CopyFrom(*other.thumbnail);
    thumbnail = std::move(copy);
  }
  flag = other.flag;
  selected = other.selected;
  packed_extension = other.packed_extension;
  type_code = other.type_code;
}

std::string CThumbnailEntry::GetFullPath(const std::string& folder) const {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  return path + file_name;
}

std::string CThumbnailEntry::GetExtension() const {
  const std::uint32_t offset = GetExtensionOffset(file_name);
  // A name ending in a dot gives an offset equal to its size, for which substr returns an empty
  // string.
  return offset == kNoExtension ? std::string() : file_name.substr(offset);
}

namespace {

std::uint16_t TypeOfExtensionText(std::string text, const FormatRegistry& registry) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  // A blank extension never reaches the registry.
  if (text.empty()) return kCodeNone;
  return registry.TypeFromExtension(text);
}

}  // namespace

void CThumbnailEntry::SetPackedExtension(std::uint32_t value, const FormatRegistry& registry) {
  packed_extension = value;
  type_code = TypeOfExtensionText(GetExtensionText(), registry);
}

void CThumbnailEntry::SetExtensionFromText(std::string_view three,
                                           const FormatRegistry& registry) {
  std::uint32_t packed = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    // The unsigned cast stops a byte above 0x7F from spreading its sign into the other characters.
    // "gi" packs to 0x676920, and "jpeg" keeps only "jpe".
    const auto c = static_cast<unsigned char>(i < three.size() ? three[i] : ' ');
    packed = packed << 8 | c;
  }
  SetPackedExtension(packed, registry);
}

std::string CThumbnailEntry::GetExtensionText() const {
  std::string text(3, ' ');
  for (int i = 0; i < 3; ++i) text[i] = static_cast<char>(packed_extension >> (16 - 8 * i) & 0xFF);
  return text;
}

std::uint16_t CThumbnailEntry::GetFormatIndex(const FormatRegistry& registry) const {
  std::string text = GetExtensionText();
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  if (text.empty()) return kCodeNone;
  return registry.EntryFromExtension(text);
}

Status CThumbnailEntry::SetFromImage(const HDIB& image, const std::string& path,
                                     const ColourTable& palette, const InverseTable& inverse) {
  const DibLayout layout = LayoutOf(image);
  if (!layout.valid) {
    ReportError(kBadArgument);
    return kBadArgument;
  }
  HDIB small;
  // The thumbnail is made in a local before any field is written, so both failure returns leave
  // the entry as it was.
  const Status status = MakeThumbnailDIB(image, &small, palette, inverse);
  if (Failed(status)) {
    ReportError(status);
    return status;
  }
  width = layout.width;
  height = layout.height;
  bit_depth = layout.bits;
  struct stat st {};
  // A file that cannot be queried gets size 0, and the call still succeeds.
  file_size = ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint32_t>(st.st_size) : 0;
  file_time = static_cast<std::uint32_t>(GetFileModifyTime(path));
  auto fresh = std::make_shared<CThumbnailImage>();
  fresh->LoadFromDIB(small, LayoutOf(small).colours != 0);
  thumbnail = std::move(fresh);
  return kOk;
}

}  // namespace imageeditor
