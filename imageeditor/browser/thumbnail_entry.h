// One file of a browsed folder: its name, extension, file facts, image
// facts and small image. The browser's list, its album file and the drag
// between folders all hold these.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imageeditor/open_image.h"
#include "imageeditor/processing/colour/resampling.h"
#include "imageeditor/thumbnail_image.h"

namespace imageeditor {

class CThumbnailEntry {
 public:
  CThumbnailEntry() = default;
  CThumbnailEntry(const CThumbnailEntry&) = delete;
  CThumbnailEntry& operator=(const CThumbnailEntry&) = delete;

  // Every field; the thumbnail as a new copy.
  void CopyFrom(const CThumbnailEntry& other);

  const std::string& GetText() const { return text; }
  const std::string& GetFileName() const { return file_name; }
  // `folder`, a '/' when it does not end in one, and the file name.
  std::string GetFullPath(const std::string& folder) const;
  // The text after the last dot of the file name; empty without one.
  std::string GetExtension() const;

  // The three extension characters, the first in bits 16-23; the type code
  // follows from them (1000 when the registry does not list them).
  void SetPackedExtension(std::uint32_t value, const FormatRegistry& registry);
  // Packs up to three characters, blank-padded.
  void SetExtensionFromText(std::string_view three, const FormatRegistry& registry);
  std::uint32_t GetPackedExtension() const { return packed_extension; }
  std::uint16_t GetTypeCode() const { return type_code; }
  // The three characters, blanks included.
  std::string GetExtensionText() const;
  // The 1-based entry of the extension in the registry, 1000 when absent.
  std::uint16_t GetFormatIndex(const FormatRegistry& registry) const;
  std::uint64_t GetPixelCount() const { return std::uint64_t{height} * width; }

  // Image facts from a decoded image and file facts from its file; the
  // thumbnail dithered to the browser palette. A thumbnail failure is
  // reported and keeps the old thumbnail (and the other facts unchanged).
  Status SetFromImage(const HDIB& image, const std::string& path, const ColourTable& palette,
                      const InverseTable& inverse);

  std::string text;
  std::string file_name;  // UTF-8, without folder
  std::uint32_t file_time = 0;
  std::uint32_t file_size = 0;
  std::vector<std::string> strings;
  std::string third_text;
  std::uint32_t bit_depth = 0;
  std::uint32_t height = 0;
  std::uint32_t width = 0;
  // Thumbnails read together from an album share one block of memory.
  std::shared_ptr<CThumbnailImage> thumbnail;
  std::uint32_t flag = 0;
  std::uint32_t selected = 0;
  std::uint32_t packed_extension = 0;
  std::uint16_t type_code = kCodeNone;
};

using EntryPtr = std::shared_ptr<CThumbnailEntry>;

// Lower-case ASCII letters (bytes of multi-byte characters stay).
std::string AsciiLower(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace imageeditor
