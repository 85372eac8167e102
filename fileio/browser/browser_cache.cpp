/*
 * Turns a folder's drawing facts and thumbnails into cache bytes and back, and looks up drawings
 * in a cache already read. MakeBrowserEntry builds the ten texts of an entry, EncodeBrowserCache
 * lays out entries and pictures, and DecodeBrowserCache takes the bytes apart through CacheCursor
 * in exactly the same field order, so the two must change together. ReadBrowserCache adds the
 * check against the current switches and thumbnail size. CachedEntryIndex then matches drawings by
 * the name and modified texts, which works only while those texts are formatted the same way for
 * the cache and for the lookup.
 */
#include "fileio/browser/browser_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "fileio/byte_order.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"

namespace fileio::browser {
namespace {

constexpr char kImageMagic[] = "ORVTHUMB";
// The string's terminating zero is not counted, so it neither goes into the file nor is compared.
constexpr std::size_t kImageMagicSize = 8;
// 2 bytes of filter word, 5 × 4 of geometry and 4 of entry count. It serves only to size the
// encoder's buffer.
constexpr std::size_t kHeaderSize = 26;

// In the order of BrowserType, since the index is both the enum value and the bit number in the
// filter word. Reordering would change what stored filter words mean.
constexpr std::string_view kExtensions[kBrowserTypeCount] = {"MPZ", "MPX", "MPW", "MPP", "DWG",
                                                             "DXF", "JWC", "MDL", "P21", "SFC"};

// A bounded reader over the cache's bytes: every read checks what is left,
// and once a read fails every later one fails too.
class CacheCursor {
 public:
  explicit CacheCursor(std::string_view bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  // Says whether every byte was used; it does not tell success, so ok() is asked separately.
  bool at_end() const { return pos_ == bytes_.size(); }
  std::size_t left() const { return bytes_.size() - pos_; }

  const unsigned char* Take(std::size_t size) {
    // Comparing with what is left, not adding to pos_, keeps a huge length from the file from
    // overflowing. pos_ therefore never passes the end, and left() cannot wrap around.
    if (!ok_ || size > left()) {
      ok_ = false;
      return nullptr;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + pos_);
    pos_ += size;
    return p;
  }
  // The number readers give 0 once a read has failed, so a 0 proves nothing until ok() is checked.
  // Callers may read several fields and check once afterwards.
  std::uint8_t U8() {
    const unsigned char* p = Take(1);
    return p ? p[0] : 0;
  }
  std::uint16_t U16() {
    const unsigned char* p = Take(2);
    return p ? LoadU16(p) : 0;
  }
  std::uint32_t U32() {
    const unsigned char* p = Take(4);
    return p ? LoadU32(p) : 0;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::string Bytes(std::size_t size) {
    const unsigned char* p = Take(size);
    return p ? std::string(reinterpret_cast<const char*>(p), size) : std::string();
  }
  // A text with its one-, three- or seven-byte length prefix.
  std::string Text() {
    // A first byte below 0xFF is the length itself. 0xFF announces a u16, and a u16 of 0xFFFF
    // announces a u32. A length of 300 is thus stored as FF 2C 01.
    std::size_t length = U8();
    if (length == 0xFF) {
      length = U16();
      if (length == 0xFFFF) {
        length = U32();
      } else if (length == 0xFFFE) {
        ok_ = false;  // the marker of a wide text, which this file never holds
        return {};
      }
    }
    // After a failed prefix the length is 0 or meaningless, but Take refuses anyway and the text
    // comes out empty.
    return Bytes(length);
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

void PutU16(std::string* out, std::uint16_t v) { platform::AppendU16(*out, v); }
void PutU32(std::string* out, std::uint32_t v) { platform::AppendU32(*out, v); }
void PutI32(std::string* out, std::int32_t v) { PutU32(out, static_cast<std::uint32_t>(v)); }

// The mirror of CacheCursor::Text. Lengths 0-254 take one prefix byte, 255-65533 three, and longer
// ones seven. 65534 already needs the long form because 0xFFFE in the u16 is the wide-text marker
// that the reader rejects.
void PutText(std::string* out, std::string_view text) {
  const std::size_t length = text.size();
  if (length < 0xFF) {
    out->push_back(static_cast<char>(length));
  } else if (length < 0xFFFE) {
    out->push_back('\xFF');
    PutU16(out, static_cast<std::uint16_t>(length));
  } else {
    out->push_back('\xFF');
    PutU16(out, 0xFFFF);
    PutU32(out, static_cast<std::uint32_t>(length));
  }
  out->append(text);
}

std::string Message(int id) { return std::string(platform::MessageText(id)); }

// Checks the local calendar fields, not the seconds: 3600 seconds is 1970 in UTC but still 1969
// five hours west of it, and is then refused.
bool TimeInRange(const std::tm& t) {
  const int year = t.tm_year + 1900;
  return year >= 1970 && year <= 2038 && t.tm_mon >= 0 && t.tm_mon <= 11 && t.tm_mday >= 1 &&
         t.tm_mday <= 31 && t.tm_hour >= 0 && t.tm_hour <= 23 && t.tm_min >= 0 && t.tm_min <= 59;
}

bool LocalTime(std::int64_t seconds, std::tm* out) {
  if (seconds <= 0) return false;
  const std::time_t t = static_cast<std::time_t>(seconds);
  return localtime_r(&t, out) != nullptr && TimeInRange(*out);
}

// The time texts are formatted straight into their messages in CP932,
// converted once: the digits and spaces formatted in are the same bytes in
// both, and no CP932 byte reads as a '%'. A folder shown from its cache
// formats one time for every drawing.
std::string TimeText(int id, const std::tm& t) {
  // Fetched and converted on the first call and kept for the rest of the run. Any id other than
  // 40164 gets the modified pattern.
  static const std::string kCreated = platform::Utf8ToCp932(Message(40164));
  static const std::string kModified = platform::Utf8ToCp932(Message(40165));
  const std::string& pattern = id == 40164 ? kCreated : kModified;
  return platform::FormatC(pattern.c_str(), t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                           t.tm_min);
}

// The local times of a file's creation and modification, false unless
// both lie in 1970-2038 (an unknown creation time taken as the
// modification time).
bool LocalFileTimes(FileTimes times, std::tm* created, std::tm* modified) {
  // Changes only this function's copy. When both times are unknown, created stays at 0 or below
  // and LocalTime refuses it.
  if (times.created <= 0) times.created = times.modified;
  return LocalTime(times.created, created) && LocalTime(times.modified, modified);
}

// The name as CompareCp932NoCase compares it: ASCII letters of single-byte
// characters upper-cased, double-byte characters kept whole.
std::string FoldedName(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // At least 1, so the loop always advances. Stepping by whole characters matters because the
    // second byte of a double-byte character can lie in the range of a-z (0x83 0x61, for example)
    // and must not be upper-cased.
    const std::size_t length = std::max<std::size_t>(1, platform::Cp932CharLength(text, i));
    if (length == 1) {
      char ch = text[i];
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
      folded += ch;
    } else {
      folded.append(text.substr(i, length));
    }
    i += length;
  }
  return folded;
}

}  // namespace

std::string_view BrowserTypeExtension(int type) {
  return type >= 0 && type < kBrowserTypeCount ? kExtensions[type] : std::string_view();
}

std::string BrowserTypeKey(int type) { return "chk" + std::string(BrowserTypeExtension(type)); }

std::uint16_t FilterWord(const BrowserTypeSwitches& switches) {
  std::uint16_t word = 0x7000;
  // Only a switch of exactly 1 sets its bit. MPZ and DWG alone give 0x7000 | 0x01 | 0x10 = 0x7011.
  for (int type = 0; type < kBrowserTypeCount; ++type)
    if (switches.on[type] == 1) word |= static_cast<std::uint16_t>(1u << type);
  return word;
}

bool IsDefaultFilter(const BrowserTypeSwitches& switches) {
  return switches.on == BrowserTypeSwitches{}.on;
}

bool FilterWordFits(std::uint16_t word, const BrowserTypeSwitches& switches) {
  // The mark has bit 15 set, which FilterWord never produces, so it cannot be mistaken for a word
  // made from switches.
  if (word == kDefaultFilterMark) return IsDefaultFilter(switches);
  return word == FilterWord(switches);
}

std::string EncodeBrowserCache(const BrowserCacheFile& cache) {
  std::string out;
  // 160 bytes per entry is only a starting guess; the string grows as needed when texts are longer
  // and pictures are added.
  out.reserve(kHeaderSize + cache.entries.size() * 160);
  PutU16(&out, cache.filter_word);
  const ThumbnailGeometry& g = cache.geometry;
  for (std::int32_t v : {g.width, g.height, g.spacing, g.text_height, g.margin}) PutI32(&out, v);
  PutI32(&out, static_cast<std::int32_t>(cache.entries.size()));
  for (const BrowserCacheEntry& entry : cache.entries) {
    for (const std::string& text : entry.texts) PutText(&out, text);
    PutI32(&out, entry.image_index);
  }
  out.append(kImageMagic, kImageMagicSize);
  PutU32(&out, static_cast<std::uint32_t>(cache.images.size()));
  for (const std::string& image : cache.images) {
    PutU32(&out, static_cast<std::uint32_t>(image.size()));
    out.append(image);
  }
  return out;
}

std::optional<BrowserCacheFile> DecodeBrowserCache(std::string_view bytes) {
  CacheCursor in(bytes);
  BrowserCacheFile cache;
  cache.filter_word = in.U16();
  ThumbnailGeometry& g = cache.geometry;
  g.width = in.I32();
  g.height = in.I32();
  g.spacing = in.I32();
  g.text_height = in.I32();
  g.margin = in.I32();
  const std::int32_t count = in.I32();
  // One check covers the seven reads above, because a failure sticks. The sign is tested before
  // the count is converted to an unsigned size.
  if (!in.ok() || count < 0 || count > kMaxBrowserEntries) return std::nullopt;
  // Every entry takes at least 14 bytes: no room is reserved for a count
  // the bytes cannot hold.
  if (static_cast<std::size_t>(count) > in.left() / 14) return std::nullopt;
  cache.entries.resize(static_cast<std::size_t>(count));
  for (BrowserCacheEntry& entry : cache.entries) {
    for (std::string& text : entry.texts) text = in.Text();
    entry.image_index = in.I32();
    if (!in.ok()) return std::nullopt;
  }
  const unsigned char* magic = in.Take(kImageMagicSize);
  if (!magic || std::memcmp(magic, kImageMagic, kImageMagicSize) != 0) return std::nullopt;
  const std::uint32_t images = in.U32();
  // Each picture needs at least its 4-byte length, so the count is bounded by the remaining bytes
  // before the vector is resized.
  if (!in.ok() || images > kMaxBrowserEntries || images > in.left() / 4) return std::nullopt;
  cache.images.resize(images);
  for (std::string& image : cache.images) {
    // If the length cannot be read it comes back as 0 and Bytes fails as well, so the single check
    // below catches both cases.
    image = in.Bytes(in.U32());
    if (!in.ok()) return std::nullopt;
  }
  if (!in.at_end()) return std::nullopt;
  return cache;
}

std::optional<BrowserCacheFile> ReadBrowserCache(const std::filesystem::path& folder,
                                                 const BrowserTypeSwitches& switches,
                                                 int thumb_width, int thumb_height) {
  std::error_code error;
  std::filesystem::path path = folder / kCacheFileName;
  // The old name is tried only when the new file does not exist. A new file that is damaged or
  // does not fit gives nothing, without falling back to the old one.
  if (!std::filesystem::exists(path, error)) path = folder / kOldCacheFileName;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::string bytes;
  if (!platform::ReadWholeFile(path, &bytes)) return std::nullopt;
  std::optional<BrowserCacheFile> cache = DecodeBrowserCache(bytes);
  // Only width and height must agree; spacing, text height and margin are handed back as stored.
  if (!cache || !FilterWordFits(cache->filter_word, switches) ||
      cache->geometry.width != thumb_width || cache->geometry.height != thumb_height)
    return std::nullopt;
  return cache;
}

bool WriteBrowserCache(const std::filesystem::path& folder, const BrowserCacheFile& cache) {
  return platform::WriteFileAtomically(folder / kCacheFileName, EncodeBrowserCache(cache));
}

void FormatFileTimes(FileTimes times, std::string* created, std::string* modified) {
  created->clear();
  modified->clear();
  std::tm c{}, m{};
  if (!LocalFileTimes(times, &c, &m)) return;
  *created = TimeText(40164, c);
  *modified = TimeText(40165, m);
}

std::string ModifiedTimeText(FileTimes times) {
  std::tm c{}, m{};
  return LocalFileTimes(times, &c, &m) ? TimeText(40165, m) : std::string();
}

std::string BrowserNameText(const std::filesystem::path& path) {
  // Only the last extension is upper-cased: "a.tar.gz" gives "a.tar.GZ". A name such as ".mpz"
  // counts as all stem and stays as it is.
  std::string name = path.stem().string();
  std::string ext = path.extension().string();
  for (char& ch : ext)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return name + ext;
}

std::string_view BrowserPaperName(int paper) {
  static constexpr std::string_view kNames[] = {
      "自由", "A0", "A1", "A2", "A3", "A4", "A5", "A6", "B0",
      "B1",   "B2", "B3", "B4", "B5", "B6", "Letter", "Legal"};
  // The bound is the last index of the table, so it must follow when names are added. Index 5
  // gives "A4" and 16 "Legal".
  return paper >= 0 && paper <= 16 ? kNames[paper] : std::string_view();
}

BrowserCacheEntry MakeBrowserEntry(const std::filesystem::path& path, std::uint64_t size,
                                   FileTimes times, const DrawingFacts& facts) {
  BrowserCacheEntry entry;
  auto& t = entry.texts;
  t[kPathText] = platform::Utf8ToCp932(path.string());
  t[kNameText] = platform::Utf8ToCp932(BrowserNameText(path));
  // Copied unconverted because the comment is already CP932, unlike the other texts, which start
  // as UTF-8.
  t[kCommentText] = facts.comment;
  FormatFileTimes(times, &t[kCreatedText], &t[kModifiedText]);
  // Units of 1000 bytes, rounded down: 999 bytes show 0 and 1999 show 1. The cap keeps the later
  // cast to int in range.
  const std::uint64_t kb = std::min<std::uint64_t>(size / 1000, std::numeric_limits<int>::max());
  t[kSizeText] = platform::Utf8ToCp932(platform::FormatC(Message(40166).c_str(), static_cast<int>(kb)));
  // A scale of 0 (or one beyond an int's range) shows the denominator 0.
  const double denominator = facts.scale != 0 ? 1.0 / facts.scale : 0.0;
  // The fraction is dropped: a scale of 0.01 shows 100 and 0.03 shows 33. The range is tested
  // first because casting an infinite, NaN or too large double to int is undefined.
  const int shown = std::isfinite(denominator) && std::fabs(denominator) < 2147483647.0
                        ? static_cast<int>(denominator)
                        : 0;
  t[kScaleText] = platform::Utf8ToCp932(platform::FormatC(Message(40167).c_str(), shown));
  t[kPaperText] = platform::Utf8ToCp932(platform::FormatC(
      Message(40168).c_str(), std::string(BrowserPaperName(facts.paper)).c_str()));
  // Orientation 0 takes the higher message number and 1 the lower. Any other value leaves the text
  // empty.
  if (facts.orientation == 0) t[kOrientationText] = platform::Utf8ToCp932(Message(40181));
  if (facts.orientation == 1) t[kOrientationText] = platform::Utf8ToCp932(Message(40180));
  const long long records = std::min<long long>(facts.records, std::numeric_limits<int>::max());
  t[kRecordsText] = platform::Utf8ToCp932(
      platform::FormatC(Message(40169).c_str(), static_cast<int>(records)));
  return entry;
}

int FindCachedEntry(const std::vector<BrowserCacheEntry>& cached, std::string_view name_text,
                    std::string_view modified_text) {
  // Builds a whole index for one lookup. For many lookups over the same list, keep one
  // CachedEntryIndex instead.
  return CachedEntryIndex(cached).Find(name_text, modified_text);
}

}  // namespace fileio::browser

namespace fileio::browser {

// Keeps a reference and entry numbers, so the list must not be resized, reordered or renamed while
// the index is in use. Entries with the same folded name are all kept, in ascending order.
CachedEntryIndex::CachedEntryIndex(const std::vector<BrowserCacheEntry>& cached) : cached_(cached) {
  for (std::size_t i = 0; i < cached.size(); ++i)
    by_name_[FoldedName(cached[i].texts[kNameText])].push_back(static_cast<int>(i));
}

int CachedEntryIndex::Find(std::string_view name_text, std::string_view modified_text) const {
  if (modified_text.empty()) return -1;
  const auto found = by_name_.find(FoldedName(name_text));
  if (found == by_name_.end()) return -1;
  // Ascending numbers make the first match the earliest entry, even when several share a name. The
  // name was settled by folding, so only the time text is compared here.
  for (int i : found->second)
    if (platform::EqualsCp932NoCase(cached_[i].texts[kModifiedText], modified_text)) return i;
  return -1;
}

}  // namespace fileio::browser
