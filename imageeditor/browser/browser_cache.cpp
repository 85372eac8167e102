#include "imageeditor/browser/browser_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <new>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "imageeditor/common/file_utilities.h"
#include "platform/cp932.h"
#include "platform/fresh_memory.h"

namespace imageeditor {

// Reads the bytes of one album in order, from bytes in memory or from a
// file a buffer at a time; every read past the end fails. A pointer handed
// out stays valid until the next read.
class AlbumReader {
 public:
  explicit AlbumReader(std::string_view bytes) : bytes_(bytes) {}
  explicit AlbumReader(int fd) : fd_(fd) { buffer_.resize(kAlbumBufferSize); }

  // At least n bytes ready; false when the album ends first.
  bool Ensure(std::size_t n) {
    if (fd_ < 0) return bytes_.size() - pos_ >= n;
    if (end_ - start_ >= n) return true;
    std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
    if (buffer_.size() < n) buffer_.resize(n);
    while (end_ < n) {
      const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      end_ += static_cast<std::size_t>(got);
    }
    return true;
  }
  // The bytes ready now (after Ensure).
  std::string_view rest() const {
    if (fd_ < 0) return bytes_.substr(pos_);
    return {reinterpret_cast<const char*>(buffer_.data()) + start_, end_ - start_};
  }
  void Skip(std::size_t n) {
    if (fd_ < 0)
      pos_ += n;
    else
      start_ += n;
  }
  bool Take(std::size_t n, const std::uint8_t** out) {
    if (!Ensure(n)) return false;
    *out = reinterpret_cast<const std::uint8_t*>(rest().data());
    Skip(n);
    return true;
  }
  bool U32(std::uint32_t* value) {
    const std::uint8_t* p = nullptr;
    if (!Take(4, &p)) return false;
    *value = ReadLe32(p);
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  int fd_ = -1;
  std::vector<std::uint8_t> buffer_;
  std::size_t start_ = 0, end_ = 0;
};

namespace {

constexpr char kAlbumText[] = "TARQ BROWS FILE";
constexpr std::size_t kAlbumTextSize = 15;
constexpr std::size_t kFolderOffset = 23, kFolderSize = 256;
constexpr std::size_t kLabelOffset = 279, kLabelSize = 32;
constexpr std::size_t kLongNamesOffset = 311;
constexpr std::size_t kShortNameSize = 13;
constexpr std::uint32_t kMaxThumbnailPixels = 6400;

// Thumbnails of one reading made in blocks of a large page, each block
// present at once: faulting thousands of fresh small pages one by one
// would cost more than the reading itself. A block lives while any of its
// thumbnails does.
class ThumbnailPool {
 public:
  std::shared_ptr<CThumbnailImage> Make() {
    static_assert(std::is_trivially_destructible_v<CThumbnailImage>);
    constexpr std::size_t kPerBlock = platform::kLargePageBytes / sizeof(CThumbnailImage) + 1;
    constexpr std::size_t kBlockBytes = kPerBlock * sizeof(CThumbnailImage);
    if (!block_ || used_ == kPerBlock) {
      void* memory = platform::AllocateArrayBlock(kBlockBytes, true);
      block_ = std::shared_ptr<std::byte>(static_cast<std::byte*>(memory), [](std::byte* b) {
        platform::FreeArrayBlock(b, kBlockBytes);
      });
      used_ = 0;
    }
    auto* image = new (block_.get() + used_++ * sizeof(CThumbnailImage)) CThumbnailImage();
    return std::shared_ptr<CThumbnailImage>(block_, image);
  }

 private:
  std::shared_ptr<std::byte> block_;
  std::size_t used_ = 0;
};

// A zero-terminated text of a fixed field.
std::string FieldText(const std::uint8_t* field, std::size_t size) {
  const auto* end = static_cast<const std::uint8_t*>(std::memchr(field, 0, size));
  return platform::Cp932ToUtf8(std::string_view(reinterpret_cast<const char*>(field),
                                                end ? static_cast<std::size_t>(end - field) : size));
}

void PutField(std::string& out, std::size_t offset, std::size_t size, const std::string& utf8) {
  const std::string cp932 = platform::Utf8ToCp932(utf8);
  const std::string_view text = platform::TruncateCp932(cp932, size - 1);
  std::memcpy(out.data() + offset, text.data(), text.size());
}

// A name that stays inside its folder.
bool SoundName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// The thumbnail header the browser makes: 8 bits, at most 80 x 80,
// uncompressed, its image size that of its rows.
bool SoundThumbnailHeader(const std::uint8_t* h) {
  const std::uint32_t width = ReadLe32(h + 4);
  const auto height = static_cast<std::int32_t>(ReadLe32(h + 8));
  return ReadLe32(h) == kDibHeaderSize && width >= 1 && width <= 80 && height >= 1 &&
         height <= 80 && ReadLe16(h + 12) == 1 && ReadLe16(h + 14) == 8 && ReadLe32(h + 16) == 0 &&
         ReadLe32(h + 20) == DibStride(width, 8) * static_cast<std::uint32_t>(height);
}

// Decodes run-length coded pixels from the bytes ready until `size` bytes
// are made, a run would pass the end (which ends the decoding: *ended), or
// the ready bytes run out (a count byte without its value stays unread).
// Returns the bytes read.
std::size_t DecodeRunLength(std::string_view in, std::uint8_t* out, std::uint32_t size,
                            std::uint32_t* done, bool* ended) {
  const auto* const begin = reinterpret_cast<const std::uint8_t*>(in.data());
  const auto* p = begin;
  const std::uint8_t* const end = p + in.size();
  std::uint32_t made = *done;
  static_assert(std::endian::native == std::endian::little);
  std::uint32_t stored = made;  // the end of what the eight-byte stores wrote
  // While a whole run of the longest kind still fits and its value byte is
  // ready, every code is decoded without a branch on its kind: the value is
  // stored eight times and the count says how far the output moves. Coded
  // photographs mix single bytes and short runs at random, so a branch on
  // the kind would be mispredicted at nearly every code.
  while (made + 64 <= size && end - p >= 2) {
    const std::uint32_t code = p[0];
    // Arithmetic on masks, so that the compiler makes no branch.
    const std::uint32_t run = static_cast<std::uint32_t>(code > 0xC0);
    const std::uint32_t count = (code - 0xC1u) * run + 1u;
    const std::uint32_t value = code ^ ((code ^ p[1]) & (0u - run));
    const std::uint64_t eight = value * 0x0101010101010101ull;
    std::uint8_t* o = out + made;
    std::memcpy(o, &eight, 8);
    for (std::uint32_t k = 8; k < count; k += 8) std::memcpy(o + k, &eight, 8);
    made += count;
    stored = std::max(stored, made + 8);
    p += 1 + run;
  }
  while (made < size && p < end) {
    const std::uint8_t code = *p;
    if (code <= 0xC0) {  // a byte that stands for itself
      out[made++] = code;
      ++p;
      continue;
    }
    if (p + 1 >= end) break;
    const std::uint32_t run = code - 0xC0u;
    const std::uint8_t value = p[1];
    p += 2;
    if (made + run > size) {
      *ended = true;
      break;
    }
    std::uint8_t* o = out + made;
    for (std::uint32_t k = 0; k < run; ++k) o[k] = value;
    made += run;
  }
  // Bytes stored past the decoded ones stay zero until decoded.
  if (stored > made) std::memset(out + made, 0, std::min(stored, size) - made);
  *done = made;
  return static_cast<std::size_t>(p - begin);
}

int Percent(std::size_t index, std::size_t count) {
  return count ? static_cast<int>(index * 100 / count) : 100;
}

bool Cancelled(const AlbumProgress& progress, int percent) {
  return ProgressStep(progress.progress, percent);
}

struct EndProgress {
  const AlbumProgress& progress;
  ~EndProgress() {
    if (progress.on_end) progress.on_end();
  }
};

}  // namespace

namespace {

// Bit k set where the byte at `at + k` differs from the one before it: the
// places where runs begin, 64 bytes at a time (bits past `count` clear).
std::uint64_t RunStarts(const std::uint8_t* bytes, std::size_t at, std::size_t count) {
  std::uint64_t starts = 0;
#if defined(__SSE2__)
  if (at + 64 <= count) {
    for (int part = 0; part < 4; ++part) {
      const auto* here = reinterpret_cast<const __m128i*>(bytes + at + 16 * part);
      const auto* before = reinterpret_cast<const __m128i*>(bytes + at + 16 * part - 1);
      const int same = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(here), _mm_loadu_si128(before)));
      starts |= static_cast<std::uint64_t>(~same & 0xFFFF) << (16 * part);
    }
    return starts;
  }
#endif
  const std::size_t n = std::min<std::size_t>(64, count - at);
  for (std::size_t k = 0; k < n; ++k)
    starts |= static_cast<std::uint64_t>(bytes[at + k] != bytes[at + k - 1]) << k;
  return starts;
}

// Codes one run of at least one byte.
std::uint8_t* PutRun(std::uint8_t* o, std::uint8_t value, std::size_t run) {
  for (; run >= 64; run -= 63) {
    *o++ = 0xFF;
    *o++ = value;
  }
  // A single byte below 0xC0 stands for itself; anything else is a count
  // and its value. Both bytes are stored and the count says which stay,
  // as arithmetic on masks so that the compiler makes no branch: coded
  // photographs mix single bytes and short runs at random.
  const unsigned single = static_cast<unsigned>(run == 1) & static_cast<unsigned>(value < 0xC0);
  const unsigned counted = 0xC0u + static_cast<unsigned>(run);
  o[0] = static_cast<std::uint8_t>(counted ^ ((counted ^ value) & (0u - single)));
  o[1] = value;
  return o + 2 - single;
}

}  // namespace

void AppendRunLengthBytes(std::string& out, const std::uint8_t* bytes, std::size_t count) {
  if (count == 0) return;
  // At most two bytes out for every byte in.
  const std::size_t start = out.size();
  out.resize(start + 2 * count);
  auto* o = reinterpret_cast<std::uint8_t*>(out.data()) + start;
  // The places where runs begin come from comparing 64 bytes at once; each
  // run is then the distance to the next place.
  std::size_t run_start = 0;
  std::uint8_t value = bytes[0];
  for (std::size_t at = 1; at < count; at += 64) {
    for (std::uint64_t starts = RunStarts(bytes, at, count); starts != 0; starts &= starts - 1) {
      const std::size_t next = at + static_cast<std::size_t>(std::countr_zero(starts));
      o = PutRun(o, value, next - run_start);
      run_start = next;
      value = bytes[next];
    }
  }
  o = PutRun(o, value, count - run_start);
  out.resize(static_cast<std::size_t>(o - reinterpret_cast<std::uint8_t*>(out.data())));
}

bool AlbumHeaderPlace(std::string_view bytes, std::string* folder, std::string* label) {
  if (bytes.size() < kAlbumHeaderSize || bytes.substr(0, kAlbumTextSize) != kAlbumText) return false;
  const auto* header = reinterpret_cast<const std::uint8_t*>(bytes.data());
  *folder = FieldText(header + kFolderOffset, kFolderSize);
  *label = FieldText(header + kLabelOffset, kLabelSize);
  return true;
}

Status BrowserAlbum::ReadBrowserCache(const std::string& path, const std::string& folder,
                                      const AlbumProgress& progress) {
  SetProgressText(progress.progress, BrowserString(kReadingFiles));
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    if (progress.on_end) progress.on_end();
    return kCannotOpen;
  }
  // A file without its owner's write permission keeps its album as it is.
  const bool read_only = (st.st_mode & S_IWUSR) == 0;
  AlbumReader in(fd);
  const Status status = ParseAlbum(in, folder, progress);
  ::close(fd);
  if (StatusCodeOf(status) != kAlbumNotAnAlbum && StatusCodeOf(status) != kAlbumBadVersion)
    list_.read_only = read_only;
  return status;
}

Status BrowserAlbum::ParseBrowserCache(std::string_view bytes, const std::string& folder,
                                       const AlbumProgress& progress) {
  AlbumReader in(bytes);
  return ParseAlbum(in, folder, progress);
}

Status BrowserAlbum::ParseAlbum(AlbumReader& in, const std::string& folder,
                                const AlbumProgress& progress) {
  EndProgress end{progress};
  const std::uint8_t* header = nullptr;
  if (!in.Take(kAlbumHeaderSize, &header)) return kAlbumNotAnAlbum;
  if (std::memcmp(header, kAlbumText, kAlbumTextSize) != 0) return kAlbumNotAnAlbum;
  const std::uint32_t version = ReadLe32(header + 15);
  if (version != kAlbumVersion100 && version != kAlbumVersion101 && version != kAlbumVersion102)
    return kAlbumBadVersion;
  const bool short_names = version == kAlbumVersion100 || header[kLongNamesOffset] == 0;
  const std::uint32_t count = ReadLe32(header + 19);

  std::string name_folder = folder;
  const long component = GetVolumeMaxComponentLength(folder);
  const bool match_names = GetPathRootLength(folder) > 0 && component != 12 && short_names;
  if (component == 12 && !short_names) return kAlbumNotAnAlbum;
  if (match_names) {
    std::string long_path;
    if (GetLongPathNameOf(folder, &long_path) == 0) name_folder = long_path;
    folder_path = name_folder;
  }

  ThumbnailPool pool;
  for (std::uint32_t index = 0; index < count; ++index) {
    if (Cancelled(progress, Percent(index, count))) return kCancelled;
    auto entry = std::make_shared<CThumbnailEntry>();
    std::string raw_name;
    if (version == kAlbumVersion100) {
      const std::uint8_t* field = nullptr;
      if (!in.Take(kShortNameSize, &field)) return kReadError;
      const void* nul = std::memchr(field, 0, kShortNameSize);
      if (!nul) return kReadError;  // an unterminated name
      raw_name.assign(reinterpret_cast<const char*>(field),
                      static_cast<const std::uint8_t*>(nul) - field);
    } else {
      std::uint32_t length = 0;
      const std::uint8_t* field = nullptr;
      if (!in.U32(&length) || length == 0 || length >= kAlbumScratchSize ||
          !in.Take(length, &field))
        return kReadError;
      raw_name.assign(reinterpret_cast<const char*>(field), length);
    }
    std::string name = platform::Cp932ToUtf8(raw_name);
    if (!SoundName(name)) return kReadError;
    if (match_names) {
      // Names from a system without case: the name the folder lists.
      std::string listed;
      if (FindListedName(name_folder, name, &listed) == 0) name = listed;
    }
    entry->file_name = name;
    std::uint32_t values[7] = {};
    for (std::uint32_t& v : values)
      if (!in.U32(&v)) return kReadError;
    entry->SetPackedExtension(values[0], registry_);
    entry->width = values[1];
    entry->height = values[2];
    entry->bit_depth = values[3];
    entry->file_size = values[4];
    entry->file_time = values[5];
    if (values[6] != kNoThumbnail) {
      const std::uint8_t* thumb_header = nullptr;
      if (!in.Take(kDibHeaderSize, &thumb_header) || !SoundThumbnailHeader(thumb_header))
        return kReadError;
      const std::uint32_t image_size = ReadLe32(thumb_header + 20);
      if (image_size > kMaxThumbnailPixels) return kReadError;
      std::shared_ptr<CThumbnailImage> thumbnail;
      try {
        thumbnail = pool.Make();
      } catch (const std::bad_alloc&) {
        return kOutOfMemory;
      }
      std::uint8_t* block = thumbnail->mutable_bytes().data();
      std::memcpy(block, thumb_header, kDibHeaderSize);
      std::uint32_t done = 0;
      bool ended = false;
      while (done < image_size && !ended) {
        if (!in.Ensure(2) && !in.Ensure(1)) return kReadError;
        const std::size_t used =
            DecodeRunLength(in.rest(), block + kDibHeaderSize, image_size, &done, &ended);
        if (used == 0) return kReadError;  // a count byte at the very end
        in.Skip(used);
      }
      entry->thumbnail = std::move(thumbnail);
    }
    list_.Append(std::move(entry));
  }
  if (match_names) list_.SetCacheModified(true);
  ProgressStep(progress.progress, 100);
  return kOk;
}

Status BrowserAlbum::EmitAlbum(const std::function<bool(std::string_view)>& sink,
                               const AlbumProgress& progress) const {
  // One buffer reused from piece to piece: the album is never held whole.
  std::string out(kAlbumHeaderSize, '\0');
  out.reserve(kAlbumBufferSize + 2 * CThumbnailImage::kBytes + kAlbumScratchSize);
  std::memcpy(out.data(), kAlbumText, kAlbumTextSize);
  WriteLe32(reinterpret_cast<std::uint8_t*>(out.data()) + 15, kAlbumVersion101);
  WriteLe32(reinterpret_cast<std::uint8_t*>(out.data()) + 19,
            static_cast<std::uint32_t>(list_.size()));
  PutField(out, kFolderOffset, kFolderSize, folder_path);
  PutField(out, kLabelOffset, kLabelSize, volume_label);
  out[kLongNamesOffset] = 1;
  std::uint32_t thumbnails = 0;
  const auto count = static_cast<std::size_t>(list_.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (Cancelled(progress, Percent(i, count))) return kCancelled;
    const CThumbnailEntry& e = *list_.GetEntry(static_cast<int>(i));
    const std::string name = platform::Utf8ToCp932(e.file_name);
    std::uint8_t word[4];
    auto put = [&](std::uint32_t v) {
      WriteLe32(word, v);
      out.append(reinterpret_cast<const char*>(word), 4);
    };
    put(static_cast<std::uint32_t>(name.size()));
    out += name;
    put(e.packed_extension);
    put(e.width);
    put(e.height);
    put(e.bit_depth);
    put(e.file_size);
    put(e.file_time);
    if (!e.thumbnail) {
      put(kNoThumbnail);
    } else {
      put(thumbnails++);
      const auto& block = e.thumbnail->bytes();
      out.append(reinterpret_cast<const char*>(block.data()), kDibHeaderSize);
      const std::uint32_t image_size = std::min(ReadLe32(block.data() + 20), kMaxThumbnailPixels);
      AppendRunLengthBytes(out, block.data() + kDibHeaderSize, image_size);
    }
    if (out.size() >= kAlbumBufferSize) {
      if (!sink(out)) return kWriteError;
      out.clear();
    }
  }
  ProgressStep(progress.progress, 100);
  if (!out.empty() && !sink(out)) return kWriteError;
  return kOk;
}

std::string BrowserAlbum::AlbumBytes() const {
  std::string bytes;
  EmitAlbum([&](std::string_view piece) {
    bytes += piece;
    return true;
  });
  return bytes;
}

Status BrowserAlbum::CreateBrowserCacheFile(const std::string& path,
                                            platform::AtomicFileWriter* writer) {
  if (list_.read_only) return kAlbumReadOnly;
  if (writer->Open(path)) {
    cache_path = path;
    return kOk;
  }
  std::string folder = album_folder;
  if (folder.empty()) return kCannotCreate;
  if (folder.back() != '/') folder += '/';
  std::tm now{};
  if (clock) {
    now = clock();
  } else {
    const std::time_t t = std::time(nullptr);
    ::localtime_r(&t, &now);
  }
  std::error_code error;
  for (unsigned second = static_cast<unsigned>(now.tm_sec), tries = 0; tries < 100;
       ++second, ++tries) {
    const std::string name = folder + std::to_string(now.tm_hour) + std::to_string(now.tm_min) +
                             std::to_string(second) + ".qbf";
    if (std::filesystem::exists(name, error)) continue;
    if (!writer->Open(name)) return kCannotCreate;
    cache_path = name;
    return kOk;
  }
  return kCannotCreate;
}

Status BrowserAlbum::WriteBrowserCache(const std::string& path, const AlbumProgress& progress) {
  EndProgress end{progress};
  SetProgressText(progress.progress, BrowserString(kSavingFiles));
  ProgressStep(progress.progress, 0);
  platform::AtomicFileWriter writer;
  const Status created = CreateBrowserCacheFile(path, &writer);
  if (StatusCodeOf(created) == kAlbumReadOnly) return kOk;
  if (Failed(created)) return created;
  const Status status =
      EmitAlbum([&](std::string_view piece) { return writer.Write(piece); }, progress);
  if (Failed(status)) {
    writer.Discard();
    return status;
  }
  if (!writer.Commit()) return kWriteError;
  return kOk;
}

}  // namespace imageeditor
