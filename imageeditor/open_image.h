// Turning image files into images: the format registry (also the filter
// list of the open dialog), the detection of a file's format from the
// dialog's choice, its extension or its content, the description of a file,
// and the open dispatch that derives the sub-type a later save keeps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "imageeditor/formats/format_library.h"
#include "imageeditor/formats/metafile.h"
#include "platform/settings_store.h"

namespace imageeditor {

struct FormatEntry {
  std::string key;          // the first three characters of the text: the extension
  std::string description;  // "BMP - OS/2 / Windows ﾋﾞｯﾄﾏｯﾌﾟ"
  std::string pattern;      // "*.BMP", "*.*  " for RAW
  std::uint16_t code = kCodeNone;
};

// The formats the editor opens, sorted by key (case-insensitive; equal keys
// keep their order). Entry numbers count from 1 in this order.
class FormatRegistry {
 public:
  // The registry of the built-in formats (import filters are not offered).
  static const FormatRegistry& BuiltIn();

  const std::vector<FormatEntry>& entries() const { return entries_; }
  int count() const { return static_cast<int>(entries_.size()); }

  // The open dialog's filter pairs, "すべてのﾌｧｲﾙ" and "*.*" first.
  std::vector<std::pair<std::string, std::string>> FilterList() const;

  // The entry's description and pattern; 1000 when the code is not listed.
  Status GetFormatFilterText(std::uint16_t code, std::string* description,
                             std::string* pattern) const;
  // The 0-based position of the first entry with the code, or 1000.
  std::uint16_t FindFormatEntry(std::uint16_t code) const;
  // The key of entry `number` (from 1) without trailing spaces; 1000 for 0
  // or a number above the count.
  Status GetEntryExtension(int number, std::string* extension) const;
  Status GetTypeExtension(std::uint16_t code, std::string* extension) const;
  // By the text after the last "." (or the whole text), up to 3 characters,
  // compared without regard to case.
  std::uint16_t TypeFromExtension(std::string_view path) const;
  std::uint16_t EntryFromExtension(std::string_view path) const;

  void Insert(FormatEntry entry);

 private:
  std::vector<FormatEntry> entries_;
};

// The format of a file: the entry's code when an entry number above 0 is
// given, else by extension, else by content. Codes that name no images
// (100-102, 104, 105) become 1000.
std::uint16_t DetectImageType(const FormatRegistry& registry, std::string_view path,
                              std::string_view content, int entry);

// Describes the file into `record` (its path and size included).
Status GetImageFileInfo(const FormatRegistry& registry, const std::string& path,
                        ImageFileInfoRecord* record, int entry);
Status GetImageFileInfoFromBytes(const FormatRegistry& registry, const std::string& path,
                                 std::string_view bytes, ImageFileInfoRecord* record, int entry);

// The RAW options the open dialog asks; the dialog fills them from and back
// to the settings.
struct RawOpenOptions {
  int header_size = 0, height = 100, width = 100, channel = 0, planar_mode = 0, colour_order = 0;
  bool flip = false;
};
class RawOptionsPrompt {
 public:
  virtual ~RawOptionsPrompt() = default;
  // False when the user cancels.
  virtual bool Ask(RawOpenOptions* options) = 0;
  // Asks the size of a metafile opened while "Format"/"WMF_Prompt" is 0
  // (the "WMFSIZE" dialog); none keeps the size the settings give, as runs
  // without a person do.
  virtual MetafileSizePrompt* metafile_size() { return nullptr; }
  // The Photo CD picture size to open, 1 to 5, when the settings say to
  // ask; 0 when the user cancels. Without a person to ask, the base size.
  virtual int AskPhotoCdSize() { return 3; }
};

struct OpenedImage {
  HDIB image;
  HDIB alpha;
  std::uint16_t code = kCodeNone;
  std::uint16_t sub_type = 0;   // the save sub-type that keeps the file's variant
  int transparent_index = -1;
  ImageFileInfoRecord info;     // the file's description
};

// Opens a file. Statuses: 201 cannot open, 103 not recognised, 100 the RAW
// options cancelled, 1000 a listed format without a reader here, else the
// decoder's. The code and sub-type are set once the code is known.
Status DecodeImageFile(const FormatRegistry& registry, platform::Profile& settings,
                       RawOptionsPrompt* raw_prompt, const std::string& path, int entry,
                       OpenedImage* out);
Status DecodeImageBytes(const FormatRegistry& registry, platform::Profile& settings,
                        RawOptionsPrompt* raw_prompt, const std::string& path,
                        std::string_view bytes, int entry, OpenedImage* out);

}  // namespace imageeditor
