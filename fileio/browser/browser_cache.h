// The file browser's per-folder cache "Raredari.vid": for every drawing of
// the folder its ten information texts and its thumbnail, so that showing
// the folder again opens no drawing whose name and modification minute
// still match.
//
// Layout (little-endian, no padding): u16 filter word, i32 thumbnail width,
// i32 thumbnail height, i32 spacing, i32 text-block height, i32 margin, i32
// entry count N, then N entries of ten length-prefixed CP932 texts and an
// i32 image index, then the image part: the magic "ORVTHUMB", a u32 image
// count and that many u32-length-prefixed PNG pictures in entry order.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fileio::browser {

// The ten drawing types of the browser's type switches, in the bit order of
// the filter word.
enum BrowserType { kMpz, kMpx, kMpw, kMpp, kDwg, kDxf, kJwc, kMdl, kP21, kSfc, kBrowserTypeCount };

// The type's extension in upper case ("MPZ") and its switch key ("chkMPZ").
std::string_view BrowserTypeExtension(int type);
std::string BrowserTypeKey(int type);

struct BrowserTypeSwitches {
  std::array<int, kBrowserTypeCount> on{1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
};

// Bits 0-9 by the switches that are 1, plus 0x7000; 0x700F for the
// defaults.
std::uint16_t FilterWord(const BrowserTypeSwitches& switches);
// Exactly MPZ, MPX, MPW and MPP on (each 1), the others off.
bool IsDefaultFilter(const BrowserTypeSwitches& switches);
// The word of an older cache made with the default types.
inline constexpr std::uint16_t kDefaultFilterMark = 0x9712;
// Whether a cache written with `word` fits the current switches.
bool FilterWordFits(std::uint16_t word, const BrowserTypeSwitches& switches);

// The texts of one entry.
enum BrowserText {
  kPathText, kNameText, kCommentText, kCreatedText, kModifiedText,
  kSizeText, kScaleText, kPaperText, kOrientationText, kRecordsText, kBrowserTextCount
};

// One drawing of the browser. Texts are CP932, as stored.
struct BrowserCacheEntry {
  std::array<std::string, kBrowserTextCount> texts;
  std::int32_t image_index = 0;
};

struct ThumbnailGeometry {
  std::int32_t width = 100;
  std::int32_t height = 100;
  std::int32_t spacing = 5;
  std::int32_t text_height = 15;
  std::int32_t margin = 5;
  // The picture inside the frame: size − 2 × margin.
  int image_width() const { return width - 2 * margin; }
  int image_height() const { return height - 2 * margin; }
};

struct BrowserCacheFile {
  std::uint16_t filter_word = 0x700F;
  ThumbnailGeometry geometry;
  std::vector<BrowserCacheEntry> entries;
  // PNG pictures in the order they were added; entry i normally has image i.
  std::vector<std::string> images;
};

inline constexpr int kMaxBrowserEntries = 65535;
inline constexpr char kCacheFileName[] = "Raredari.vid";
// Read when the folder has no "Raredari.vid"; never written.
inline constexpr char kOldCacheFileName[] = "VUVAREVOD.dat";

// The bytes of a cache file.
std::string EncodeBrowserCache(const BrowserCacheFile& cache);

// Reads cache bytes in one bounded pass. Nothing when they are cut short,
// hold a count below 0 or above 65535, a length past their end, an image
// part of another form or bytes after it.
std::optional<BrowserCacheFile> DecodeBrowserCache(std::string_view bytes);

// Reads the folder's cache ("Raredari.vid", else "VUVAREVOD.dat") when it is
// sound and was made for these switches and this thumbnail size; nothing
// otherwise.
std::optional<BrowserCacheFile> ReadBrowserCache(const std::filesystem::path& folder,
                                                 const BrowserTypeSwitches& switches,
                                                 int thumb_width, int thumb_height);

// Writes "Raredari.vid" into the folder beside the old one and renames it
// into place; false (the old file kept) when it cannot be written.
bool WriteBrowserCache(const std::filesystem::path& folder, const BrowserCacheFile& cache);

// ---- The ten texts. ----

// A file's times: seconds since 1970; 0 or below when the system does not
// know them.
struct FileTimes {
  std::int64_t created = 0;
  std::int64_t modified = 0;
};

// The created and modified texts (messages 40164 and 40165, local time),
// both empty unless both times lie in 1970-2038. An unknown creation time
// is taken as the modification time (many Linux file systems keep none).
void FormatFileTimes(FileTimes times, std::string* created, std::string* modified);
// The modified text alone, as FormatFileTimes gives it: what a drawing is
// looked up by in the cache.
std::string ModifiedTimeText(FileTimes times);

// The name text: the base name as on disk and the extension upper-cased
// ("plan.mpz" gives "plan.MPZ").
std::string BrowserNameText(const std::filesystem::path& path);

// What the texts of a drawing are made from.
struct DrawingFacts {
  std::string comment;  // CP932
  double scale = 0.01;
  int paper = 0;
  int orientation = 0;
  std::int64_t records = 0;
};

// The ten texts of a drawing at `path` with the file's size and times.
BrowserCacheEntry MakeBrowserEntry(const std::filesystem::path& path, std::uint64_t size,
                                   FileTimes times, const DrawingFacts& facts);

// The name of paper index 0-16 ("自由", "A0".."A6", "B0".."B6", "Letter",
// "Legal"), empty for others.
std::string_view BrowserPaperName(int paper);

// The first cached entry whose name and modified texts equal the file's
// (case-insensitively), or −1. An empty modified text never matches: a
// file whose time is unknown is always drawn afresh.
int FindCachedEntry(const std::vector<BrowserCacheEntry>& cached, std::string_view name_text,
                    std::string_view modified_text);

// The same lookup over an index made once, so that a folder of n drawings
// costs n lookups instead of n × n comparisons. The entries must outlive it.
class CachedEntryIndex {
 public:
  explicit CachedEntryIndex(const std::vector<BrowserCacheEntry>& cached);
  int Find(std::string_view name_text, std::string_view modified_text) const;

 private:
  const std::vector<BrowserCacheEntry>& cached_;
  // Folded name → entry numbers in file order.
  std::unordered_map<std::string, std::vector<int>> by_name_;
};

}  // namespace fileio::browser
