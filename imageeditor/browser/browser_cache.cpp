#include "imageeditor/browser/browser_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <tmmintrin.h>
#endif

#include "imageeditor/common/file_utilities.h"
#include "platform/cp932.h"
#include "platform/fresh_memory.h"

namespace imageeditor {

// The bytes of one album a window at a time, from bytes in memory or from a
// file. Records are read from the unread bytes of the window; a record that
// does not fit in what is left of it begins the next window. The windows
// take turns, so the thumbnails of the earlier ones are decoded on other
// threads while the records of the next are read: bytes handed out stay
// where they are until their window's turn comes again.
class AlbumReader {
 public:
  explicit AlbumReader(std::string_view bytes)
      : bytes_(bytes), window_data_(reinterpret_cast<const std::uint8_t*>(bytes.data())) {}
  explicit AlbumReader(int fd) : fd_(fd) {
    static_assert(kWindowBytes % platform::kLargePageBytes == 0);
    try {
      // Large pages, kept for the next album when freed.
      buffers_.reset(static_cast<std::uint8_t*>(platform::AllocateArrayBlock(kWindowBytes, true)));
      window_data_ = buffers_.get();
    } catch (const std::bad_alloc&) {
      refused_ = true;
    }
  }
  // False when memory for the windows was refused.
  bool ready() const { return !refused_; }

  // The unread bytes of the window.
  const std::uint8_t* data() const { return window_data_ + start_; }
  std::size_t size() const { return end_ - start_; }
  // Whether the unread bytes begin the window (a record there that does not
  // fit has no room to grow into).
  bool at_window_start() const { return start_ == 0; }
  int window() const { return window_; }
  // The window whose turn comes next.
  int next_window() const { return (window_ + 1) % kAlbumReadWindows; }
  void Skip(std::size_t n) { start_ += n; }

  // Adds bytes to the window as far as it has room; false when none came.
  bool More() {
    if (fd_ < 0) {
      const std::size_t offset = static_cast<std::size_t>(window_data_ - Bytes());
      const std::size_t end = std::min(kAlbumReadWindow, bytes_.size() - offset);
      if (end <= end_) return false;
      end_ = end;
      return true;
    }
    if (end_ == kAlbumReadWindow) return false;
    for (;;) {
      const ssize_t got = ::read(fd_, buffers_.get() + window_ * kAlbumReadWindow + end_,
                                 kAlbumReadWindow - end_);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      end_ += static_cast<std::size_t>(got);
      return true;
    }
  }
  // Begins the next window with the unread bytes. Its own bytes from
  // before must no longer be needed.
  void NextWindow() {
    window_ = next_window();
    if (fd_ < 0) {
      window_data_ += start_;
    } else {
      std::uint8_t* other = buffers_.get() + window_ * kAlbumReadWindow;
      std::memcpy(other, window_data_ + start_, end_ - start_);
      window_data_ = other;
    }
    end_ -= start_;
    start_ = 0;
  }

 private:
  const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(bytes_.data()); }

  std::string_view bytes_;
  int fd_ = -1;
  struct FreeBlock {
    void operator()(std::uint8_t* block) const { platform::FreeArrayBlock(block, kWindowBytes); }
  };
  static constexpr std::size_t kWindowBytes = kAlbumReadWindows * kAlbumReadWindow;
  std::unique_ptr<std::uint8_t[], FreeBlock> buffers_;  // the file's windows, one after the other
  const std::uint8_t* window_data_ = nullptr;
  std::size_t start_ = 0, end_ = 0;  // the unread bytes within the window
  int window_ = 0;
  bool refused_ = false;
};

namespace {

constexpr char kAlbumText[] = "TARQ BROWS FILE";
constexpr std::size_t kAlbumTextSize = 15;
constexpr std::size_t kFolderOffset = 23, kFolderSize = 256;
constexpr std::size_t kLabelOffset = 279, kLabelSize = 32;
constexpr std::size_t kLongNamesOffset = 311;
constexpr std::size_t kShortNameSize = 13;
constexpr std::uint32_t kMaxThumbnailPixels = 6400;

// Thumbnails of one reading made in blocks of a large page, asked for as
// large pages: faulting thousands of fresh small pages one by one would
// cost more than the reading itself. The threads that decode into a block
// fault it in, not the reading thread. A block lives while any of its
// thumbnails does.
class ThumbnailPool {
 public:
  // Room for a thumbnail, to be made there (DecodeThumbnail) before it is
  // used.
  std::shared_ptr<CThumbnailImage> Room() {
    static_assert(std::is_trivially_destructible_v<CThumbnailImage>);
    constexpr std::size_t kPerBlock = platform::kLargePageBytes / sizeof(CThumbnailImage) + 1;
    constexpr std::size_t kBlockBytes = kPerBlock * sizeof(CThumbnailImage);
    if (!block_ || used_ == kPerBlock) {
      void* memory = platform::AllocateArrayBlock(kBlockBytes, false);
      block_ = std::shared_ptr<std::byte>(static_cast<std::byte*>(memory), [](std::byte* b) {
        platform::FreeArrayBlock(b, kBlockBytes);
      });
      used_ = 0;
    }
    auto* room = reinterpret_cast<CThumbnailImage*>(block_.get() + used_++ * sizeof(CThumbnailImage));
    return std::shared_ptr<CThumbnailImage>(block_, room);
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

void PutField(std::uint8_t* out, std::size_t offset, std::size_t size, const std::string& utf8) {
  const std::string cp932 = platform::Utf8ToCp932(utf8);
  const std::string_view text = platform::TruncateCp932(cp932, size - 1);
  std::memcpy(out + offset, text.data(), text.size());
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

// For the 64 coded bytes at `p` (and the byte after them): bit k of the
// result set where byte k is above 0xC0 (a count, unless it is the value of
// the count before it), and what byte k decodes to if it is a code: its
// value (the byte after a count, else itself) and how many times.
inline std::uint64_t ReadCodes(const std::uint8_t* p, std::uint8_t* values, std::uint8_t* counts) {
  std::uint64_t above = 0;
#if defined(__SSE2__)
  // Compared as signed: 0xC1..0xFF, moved down by 0x80, are above 0x40.
  const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i limit = _mm_set1_epi8(0x40);
  const __m128i c1 = _mm_set1_epi8(static_cast<char>(0xC1));
  const __m128i one = _mm_set1_epi8(1);
  for (int part = 0; part < 4; ++part) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part + 1));
    const __m128i count = _mm_cmpgt_epi8(_mm_xor_si128(here, bias), limit);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(values + 16 * part),
                     _mm_or_si128(_mm_and_si128(count, next), _mm_andnot_si128(count, here)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(counts + 16 * part),
                     _mm_add_epi8(_mm_and_si128(count, _mm_sub_epi8(here, c1)), one));
    above |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(count)) & 0xFFFFu)
             << (16 * part);
  }
#else
  for (int k = 0; k < 64; ++k) {
    const bool count = p[k] > 0xC0;
    above |= static_cast<std::uint64_t>(count) << k;
    values[k] = count ? p[k + 1] : p[k];
    counts[k] = count ? static_cast<std::uint8_t>(p[k] - 0xC0) : 1;
  }
#endif
  return above;
}

// Of 64 bytes whose counts (bytes above 0xC0) are `above`, the ones that are
// the value of a count; `first_is_value` when the count just before the 64
// takes their first byte. A count takes the byte after it whatever that
// byte is, so in a row of bytes above 0xC0 that begins with a count every
// second byte is a value, and so is the byte after a row of odd length.
// Adding a bit at the start of each row carries through the row and marks
// the row with the byte after it; the rows starting at even places and
// those at odd places are done apart, so each keeps its own parity.
inline std::uint64_t ValueBytes(std::uint64_t above, std::uint64_t first_is_value) {
  constexpr std::uint64_t kEven = 0x5555555555555555ull;
  const std::uint64_t counts = above & ~first_is_value;
  const std::uint64_t starts = counts & ~(counts << 1);
  const std::uint64_t even_rows = (counts + (starts & kEven)) ^ counts;
  const std::uint64_t odd_rows = (counts + (starts & ~kEven)) ^ counts;
  return (even_rows & ~kEven) | (odd_rows & kEven) | first_is_value;
}

// Whether every code of the block is a single byte or a run of at most
// eight, and how many bytes the block decodes to: counts of the value
// bytes are cleared first, so the sum is over the codes alone.
inline bool ShortCodes(std::uint64_t value_bytes, std::uint8_t* counts, std::uint32_t* total) {
#if defined(__SSE2__)
  const __m128i bits = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
  const __m128i eight = _mm_set1_epi8(8);
  __m128i longest = _mm_setzero_si128();
  __m128i sum = _mm_setzero_si128();
  for (int part = 0; part < 4; ++part) {
    const auto m = static_cast<std::uint32_t>(value_bytes >> (16 * part));
    const __m128i spread = _mm_set_epi64x(
        static_cast<long long>(((m >> 8) & 0xFF) * 0x0101010101010101ull),
        static_cast<long long>((m & 0xFF) * 0x0101010101010101ull));
    const __m128i is_value = _mm_cmpeq_epi8(_mm_and_si128(spread, bits), bits);
    auto* at = reinterpret_cast<__m128i*>(counts + 16 * part);
    const __m128i count = _mm_andnot_si128(is_value, _mm_load_si128(at));
    _mm_store_si128(at, count);
    longest = _mm_max_epu8(longest, count);
    sum = _mm_add_epi64(sum, _mm_sad_epu8(count, _mm_setzero_si128()));
  }
  *total = static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum) + _mm_cvtsi128_si32(_mm_srli_si128(sum, 8)));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(longest, eight), eight)) == 0xFFFF;
#else
  std::uint32_t sum = 0;
  bool short_codes = true;
  for (int k = 0; k < 64; ++k) {
    if ((value_bytes >> k) & 1) counts[k] = 0;
    sum += counts[k];
    short_codes = short_codes && counts[k] <= 8;
  }
  *total = sum;
  return short_codes;
#endif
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
  bool stored = false;  // whether eight-byte stores wrote past `made`
  // 64 coded bytes at a time (and the byte after them, the value of a
  // count at their end): which bytes are codes comes from comparing all 64
  // at once, so that finding each code needs no read of the one before it.
  // Every code is then decoded without a branch on its kind (coded
  // photographs mix single bytes and short runs at random): the value is
  // stored eight times and the count says how far the output moves.
  std::uint64_t first_is_value = 0;
  alignas(16) std::uint8_t values[64], counts[64];
  while (end - p > 64 && made + 64 <= size) {
    const std::uint64_t above = ReadCodes(p, values, counts);
    const std::uint64_t value_bytes = ValueBytes(above, first_is_value);
    std::uint32_t total = 0;
    if (ShortCodes(value_bytes, counts, &total) && made + total + 8 <= size) {
      // All codes single bytes or runs of at most eight, and room for them:
      // every byte in turn, a value byte counting for nothing, so no code
      // is searched for and nothing branches.
      for (int at = 0; at < 64; ++at) {
        const std::uint64_t eight = values[at] * 0x0101010101010101ull;
        std::memcpy(out + made, &eight, 8);
        made += counts[at];
      }
      stored = true;
      first_is_value = (above & ~value_bytes) >> 63;
      p += 64;
      continue;
    }
    std::uint64_t codes = ~value_bytes;
    for (; codes != 0; codes &= codes - 1) {
      if (made + 64 > size) break;  // near the end: the careful loop below
      const auto at = static_cast<std::size_t>(std::countr_zero(codes));
      const std::uint32_t count = counts[at];
      const std::uint64_t eight = values[at] * 0x0101010101010101ull;
      std::uint8_t* o = out + made;
      std::memcpy(o, &eight, 8);
      for (std::uint32_t k = 8; k < count; k += 8) std::memcpy(o + k, &eight, 8);
      made += count;
      stored = true;
    }
    if (codes != 0) {
      p += std::countr_zero(codes);
      first_is_value = 0;
      break;
    }
    first_is_value = (above & ~value_bytes) >> 63;
    p += 64;
  }
  p += first_is_value;  // the value of the last count, decoded with it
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
  if (stored) std::memset(out + made, 0, std::min(made + 8, size) - made);
  *done = made;
  return static_cast<std::size_t>(p - begin);
}

// Walks the codes at `p` one by one until `size` bytes are made (`made`
// are already) and sets `used` to where they end, counted from `begin`:
// false when the bytes end first.
inline bool EndOfCoding(const std::uint8_t* begin, const std::uint8_t* p, const std::uint8_t* end,
                        std::uint32_t made, std::uint32_t size, std::size_t* used) {
  while (made < size) {
    if (p >= end) return false;
    if (*p <= 0xC0) {
      ++made;
      ++p;
      continue;
    }
    if (p + 1 >= end) return false;
    const std::uint32_t run = *p - 0xC0u;
    p += 2;
    if (made + run > size) break;  // a run past the end ends the decoding
    made += run;
  }
  *used = static_cast<std::size_t>(p - begin);
  return true;
}

std::atomic<bool> shuffles_allowed{true};

#if defined(__x86_64__) && defined(__GNUC__)
bool HasShuffles() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has && shuffles_allowed.load(std::memory_order_relaxed);
}

// MeasureRunLength with byte shuffles: which of 16 bytes are values comes
// from their bits in one shuffle, and the counts are summed in place.
__attribute__((target("ssse3"))) bool MeasureRunLengthShuffled(const std::uint8_t* p, std::size_t available,
                                                              std::uint32_t size, std::size_t* used) {
  const std::uint8_t* const begin = p;
  const std::uint8_t* const end = p + available;
  const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i limit = _mm_set1_epi8(0x40);
  const __m128i c0 = _mm_set1_epi8(static_cast<char>(0xC0));
  const __m128i one = _mm_set1_epi8(1);
  const __m128i spread = _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1);
  const __m128i bits = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  std::uint32_t made = 0;
  std::uint64_t first_is_value = 0;
  while (end - p >= 64) {
    // What each byte decodes to as a code: a count its number, any other
    // byte one.
    __m128i counts[4];
    std::uint64_t above = 0;
    for (int part = 0; part < 4; ++part) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
      const __m128i count = _mm_cmpgt_epi8(_mm_xor_si128(here, bias), limit);
      counts[part] = _mm_or_si128(_mm_and_si128(count, _mm_sub_epi8(here, c0)), _mm_andnot_si128(count, one));
      above |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(count)) & 0xFFFFu)
               << (16 * part);
    }
    const std::uint64_t value_bytes = ValueBytes(above, first_is_value);
    __m128i sum = _mm_setzero_si128();
    for (int part = 0; part < 4; ++part) {
      const int mask = static_cast<int>((value_bytes >> (16 * part)) & 0xFFFF);
      const __m128i is_value =
          _mm_cmpeq_epi8(_mm_and_si128(_mm_shuffle_epi8(_mm_cvtsi32_si128(mask), spread), bits), bits);
      sum = _mm_add_epi64(sum, _mm_sad_epu8(_mm_andnot_si128(is_value, counts[part]), _mm_setzero_si128()));
    }
    const auto total = static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum) + _mm_cvtsi128_si32(_mm_srli_si128(sum, 8)));
    if (made + total >= size) break;  // as in MeasureRunLength
    made += total;
    first_is_value = (above & ~value_bytes) >> 63;
    p += 64;
  }
  return EndOfCoding(begin, p + first_is_value, end, made, size, used);
}
#endif

// How many coded bytes, of the `available` at `p`, decoding `size` bytes
// takes (DecodeRunLength stops at the same place): false when they run out
// first. Only the counts are summed, 64 coded bytes at a time, so finding
// where a thumbnail ends costs far less than decoding it.
bool MeasureRunLength(const std::uint8_t* p, std::size_t available, std::uint32_t size,
                      std::size_t* used) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (HasShuffles()) return MeasureRunLengthShuffled(p, available, size, used);
#endif
  const std::uint8_t* const begin = p;
  const std::uint8_t* const end = p + available;
  std::uint32_t made = 0;
  std::uint64_t first_is_value = 0;
  alignas(16) std::uint8_t values[64], counts[64];
  while (end - p > 64) {
    const std::uint64_t above = ReadCodes(p, values, counts);
    const std::uint64_t value_bytes = ValueBytes(above, first_is_value);
    std::uint32_t total = 0;
    ShortCodes(value_bytes, counts, &total);
    // The codes that begin in the block fall short of the end: none of
    // them ends the decoding.
    if (made + total >= size) break;
    made += total;
    first_is_value = (above & ~value_bytes) >> 63;
    p += 64;
  }
  return EndOfCoding(begin, p + first_is_value, end, made, size, used);
}

// One thumbnail to decode: its stored header with its coded pixels after
// it, and the room it is made in.
struct ThumbnailJob {
  const std::uint8_t* header = nullptr;
  std::size_t coded = 0;
  CThumbnailImage* room = nullptr;
};

void DecodeThumbnail(const ThumbnailJob& job) {
  // Made zero first: pixels a short coding leaves out stay zero.
  std::uint8_t* block = (new (job.room) CThumbnailImage())->mutable_bytes().data();
  std::memcpy(block, job.header, kDibHeaderSize);
  std::uint32_t done = 0;
  bool ended = false;
  DecodeRunLength(std::string_view(reinterpret_cast<const char*>(job.header) + kDibHeaderSize, job.coded),
                  block + kDibHeaderSize, ReadLe32(job.header + 20), &done, &ended);
}

// Up to this many thumbnails are handed to the decoding threads at once.
constexpr std::size_t kThumbnailsPerChunk = 32;

// Thumbnails whose coded bytes lie in one of the reader's windows.
struct ThumbnailChunk {
  std::size_t count = 0;
  std::array<ThumbnailJob, kThumbnailsPerChunk> jobs;
  void operator()() const {
    for (std::size_t k = 0; k < count; ++k) DecodeThumbnail(jobs[k]);
  }
};

// A few helper threads for the reading or writing of one album. Jobs are
// posted with a tag (the reader's window, the writer's buffer); the calling
// thread waits for every job of a tag to be done. Its own work (reading
// records, writing them out) is what the helpers wait for, so it runs a
// job itself only when no helper has begun the one it waits for, and at
// the end. Without helpers a job runs as it is posted.
template <class Job>
class AlbumCrew {
 public:
  AlbumCrew(std::size_t helpers, std::size_t tags) : helpers_(helpers), pending_(tags, 0) {}
  AlbumCrew(const AlbumCrew&) = delete;
  AlbumCrew& operator=(const AlbumCrew&) = delete;
  // Jobs not begun are dropped; the ones under way are finished.
  ~AlbumCrew() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.clear();
      quit_ = true;
    }
    work_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  void Post(std::size_t tag, const Job& job) {
    if (helpers_ == 0) {
      job();
      return;
    }
    StartHelpers();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back({tag, job});
      ++pending_[tag];
    }
    work_.notify_one();
  }
  // Returns once every job of `tag` is done.
  void Finish(std::size_t tag) {
    Drain([&] { return pending_[tag] == 0; }, [&](std::size_t next) { return next == tag; });
  }
  void FinishAll() {
    Drain([&] { return std::all_of(pending_.begin(), pending_.end(), [](std::size_t n) { return n == 0; }); },
          [](std::size_t) { return true; });
  }

 private:
  struct Tagged {
    std::size_t tag;
    Job job;
  };

  void StartHelpers() {
    if (started_) return;
    started_ = true;
    try {
      while (threads_.size() < helpers_) threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {  // fewer threads: the calling one does the rest
    }
  }
  // Takes the next job and runs it; with the lock held before and after.
  void RunNext(std::unique_lock<std::mutex>& lock) {
    const Tagged next = queue_.front();
    queue_.pop_front();
    lock.unlock();
    next.job();
    lock.lock();
    --pending_[next.tag];
  }
  // Waits until `done`, running the next queued job whose tag `runs` (any,
  // without helpers) meanwhile.
  template <class Done, class Runs>
  void Drain(Done done, Runs runs) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!done()) {
      if (!queue_.empty() && (threads_.empty() || runs(queue_.front().tag)))
        RunNext(lock);
      else
        finished_.wait(lock);
    }
  }
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      work_.wait(lock, [&] { return quit_ || !queue_.empty(); });
      if (quit_) return;
      RunNext(lock);
      finished_.notify_all();
    }
  }

  const std::size_t helpers_;
  bool started_ = false;
  std::mutex mutex_;
  std::condition_variable work_, finished_;
  std::deque<Tagged> queue_;
  std::vector<std::size_t> pending_;  // jobs queued or under way, per tag
  bool quit_ = false;
  std::vector<std::thread> threads_;
};

enum class RecordRead { kWhole, kShort, kDamaged };

// What one record holds: offsets are from its start.
struct RecordFacts {
  std::string_view raw_name;  // CP932
  std::uint32_t values[7] = {};  // packed extension, width, height, bits, size, time, number
  std::size_t thumbnail_at = 0;  // the thumbnail header, 0 without one
  std::size_t coded = 0;         // the coded pixels after the header
  std::size_t used = 0;          // the whole record
};

// Reads the record at the start of the `available` bytes at `p`: whole,
// short of bytes, or damaged (an unterminated or empty name, a name past
// the scratch block, a thumbnail header the browser does not make).
RecordRead ReadRecord(const std::uint8_t* p, std::size_t available, bool first_version,
                      RecordFacts* record) {
  std::size_t at = 0;
  if (first_version) {
    if (available < kShortNameSize) return RecordRead::kShort;
    const void* nul = std::memchr(p, 0, kShortNameSize);
    if (!nul) return RecordRead::kDamaged;  // an unterminated name
    record->raw_name = std::string_view(reinterpret_cast<const char*>(p),
                                        static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - p));
    at = kShortNameSize;
  } else {
    if (available < 4) return RecordRead::kShort;
    const std::uint32_t length = ReadLe32(p);
    if (length == 0 || length >= kAlbumScratchSize) return RecordRead::kDamaged;
    if (available - 4 < length) return RecordRead::kShort;
    record->raw_name = std::string_view(reinterpret_cast<const char*>(p) + 4, length);
    at = 4 + length;
  }
  if (available - at < sizeof record->values) return RecordRead::kShort;
  for (std::uint32_t& v : record->values) {
    v = ReadLe32(p + at);
    at += 4;
  }
  if (record->values[6] != kNoThumbnail) {
    if (available - at < kDibHeaderSize) return RecordRead::kShort;
    if (!SoundThumbnailHeader(p + at)) return RecordRead::kDamaged;
    const std::uint32_t image_size = ReadLe32(p + at + 20);
    if (image_size > kMaxThumbnailPixels) return RecordRead::kDamaged;
    record->thumbnail_at = at;
    at += kDibHeaderSize;
    if (!MeasureRunLength(p + at, available - at, image_size, &record->coded)) return RecordRead::kShort;
    at += record->coded;
  }
  record->used = at;
  return RecordRead::kWhole;
}

// Albums shorter than this are coded and decoded on the calling thread alone.
constexpr std::size_t kAlbumThreadedEntries = 64;
// Threads to code or decode a long album on (the calling one among them).
std::size_t AlbumThreads() { return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4); }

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
  // without a branch: coded photographs mix single bytes and short runs at
  // random. Run and value side by side are below 0x1C0 exactly for a
  // single byte below 0xC0.
  const unsigned single = static_cast<unsigned>(run == 1) & static_cast<unsigned>(value < 0xC0);
  const unsigned counted = 0xC0u + static_cast<unsigned>(run);
  o[0] = static_cast<std::uint8_t>(counted ^ ((counted ^ value) & (0u - single)));
  o[1] = value;
  return o + 2 - single;
}

// Codes `count` bytes (at least one) at `o`, at most two bytes out for
// every byte in; returns the end of the coded bytes.
std::uint8_t* PutRunLengthBytesByRuns(std::uint8_t* o, const std::uint8_t* bytes, std::size_t count) {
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
  return PutRun(o, value, count - run_start);
}

// The coder below may write this many bytes past the end of the coding.
constexpr std::size_t kCodingSlack = 16;

#if defined(__x86_64__) && defined(__GNUC__)
// For four bytes of which those in `starts` begin runs and those in
// `singles` are coded as themselves (bits 0-3 each), the shuffle that
// picks their codes out of their (count, value) pairs, and its length.
struct FourCodes {
  std::array<std::array<std::int8_t, 16>, 256> shuffle{};
  std::array<std::uint8_t, 256> length{};
};
constexpr FourCodes MakeFourCodes() {
  FourCodes codes;
  for (int key = 0; key < 256; ++key) {
    const int starts = key >> 4, singles = key & 15;
    int n = 0;
    for (int k = 0; k < 4; ++k) {
      if (!((starts >> k) & 1)) continue;
      if (!((singles >> k) & 1)) codes.shuffle[key][n++] = static_cast<std::int8_t>(2 * k);
      codes.shuffle[key][n++] = static_cast<std::int8_t>(2 * k + 1);
    }
    for (int k = n; k < 16; ++k) codes.shuffle[key][k] = -1;
    codes.length[key] = static_cast<std::uint8_t>(n);
  }
  return codes;
}
constexpr FourCodes kFourCodes = MakeFourCodes();

// The same coding 16 bytes at a time by byte shuffles, for a thumbnail's
// pixels (`count` at most kMaxThumbnailPixels); writes up to kCodingSlack
// bytes past the end. First, from the last bytes back, each byte learns how
// many bytes of its run are left from it on (at most 255); then every code
// of 16 bytes is made at once, a count and value pair per run start, and a
// shuffle per four bytes keeps the pairs, or the values alone, that the
// coding has. From the first run of 64 bytes or more on, the rest is coded
// run by run.
__attribute__((target("ssse3"))) std::uint8_t* PutRunLengthBytesShuffled(std::uint8_t* o,
                                                                        const std::uint8_t* bytes,
                                                                        std::size_t count) {
  // The pixels with a byte before them that begins the first run and bytes
  // after them that end the last one.
  alignas(16) std::uint8_t padded[16 + kMaxThumbnailPixels + 32];
  alignas(16) std::uint8_t left[kMaxThumbnailPixels + 16];
  std::memcpy(padded + 16, bytes, count);
  padded[15] = static_cast<std::uint8_t>(~bytes[0]);
  std::memset(padded + 16 + count, static_cast<std::uint8_t>(~bytes[count - 1]), 32);
  const std::uint8_t* const b = padded + 16;
  const std::size_t blocks = (count + 15) / 16;

  const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i none = _mm_set1_epi8(-1);
  const __m128i one = _mm_set1_epi8(1);
  const __m128i sixteen_less_lanes = _mm_sub_epi8(_mm_set1_epi8(16), lanes);
  // Lane k of `top[s]` is 0xFF for the lanes a shift by s bytes empties.
  const __m128i top1 = _mm_slli_si128(none, 15), top2 = _mm_slli_si128(none, 14);
  const __m128i top4 = _mm_slli_si128(none, 12), top8 = _mm_slli_si128(none, 8);
  std::uint8_t carry = 0;  // what is left of the run at the next block's first byte
  for (std::size_t block = blocks; block-- > 0;) {
    const std::uint8_t* p = b + 16 * block;
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    // The lane of each run end, 0xFF elsewhere; then the first end from
    // each lane on.
    __m128i end = _mm_or_si128(_mm_cmpeq_epi8(here, next), lanes);
    end = _mm_min_epu8(end, _mm_or_si128(_mm_srli_si128(end, 1), top1));
    end = _mm_min_epu8(end, _mm_or_si128(_mm_srli_si128(end, 2), top2));
    end = _mm_min_epu8(end, _mm_or_si128(_mm_srli_si128(end, 4), top4));
    end = _mm_min_epu8(end, _mm_or_si128(_mm_srli_si128(end, 8), top8));
    const __m128i runs_on = _mm_cmpeq_epi8(end, none);  // into the next block
    const __m128i within = _mm_add_epi8(_mm_sub_epi8(end, lanes), one);
    const __m128i beyond = _mm_adds_epu8(sixteen_less_lanes, _mm_set1_epi8(static_cast<char>(carry)));
    const __m128i rest = _mm_or_si128(_mm_and_si128(runs_on, beyond), _mm_andnot_si128(runs_on, within));
    _mm_store_si128(reinterpret_cast<__m128i*>(left + 16 * block), rest);
    carry = static_cast<std::uint8_t>(_mm_cvtsi128_si32(rest));
  }

  const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i longest = _mm_set1_epi8(63 - 128);  // runs above 63, compared biased
  const __m128i below_c0 = _mm_set1_epi8(0xC0 - 128);
  const __m128i count_base = _mm_set1_epi8(static_cast<char>(0xC0));
  const __m128i odd_group = _mm_set1_epi8(8);
  for (std::size_t block = 0; block < blocks; ++block) {
    const std::uint8_t* p = b + 16 * block;
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1));
    const __m128i run = _mm_load_si128(reinterpret_cast<const __m128i*>(left + 16 * block));
    const std::size_t in_block = std::min<std::size_t>(16, count - 16 * block);
    const unsigned lane_mask = (1u << in_block) - 1;
    const unsigned starts = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, before))) & lane_mask;
    const __m128i biased_run = _mm_xor_si128(run, bias);
    if (starts & static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(biased_run, longest)))) {
      const std::size_t first = 16 * block + static_cast<std::size_t>(std::countr_zero(starts));
      return PutRunLengthBytesByRuns(o, bytes + first, count - first);
    }
    const __m128i single = _mm_and_si128(_mm_cmpeq_epi8(run, one),
                                         _mm_cmplt_epi8(_mm_xor_si128(here, bias), below_c0));
    const unsigned singles = starts & static_cast<unsigned>(_mm_movemask_epi8(single));
    const __m128i counts = _mm_add_epi8(run, count_base);
    const __m128i pairs[2] = {_mm_unpacklo_epi8(counts, here), _mm_unpackhi_epi8(counts, here)};
    for (int group = 0; group < 4; ++group) {
      const unsigned key = ((starts >> (4 * group)) & 15) << 4 | ((singles >> (4 * group)) & 15);
      __m128i shuffle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFourCodes.shuffle[key].data()));
      // Bytes past the length are garbage, written over by the next codes.
      if (group & 1) shuffle = _mm_add_epi8(shuffle, odd_group);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(pairs[group >> 1], shuffle));
      o += kFourCodes.length[key];
    }
  }
  return o;
}

#endif

// Codes `count` bytes (at least one) at `o`, at most two bytes out for
// every byte in and kCodingSlack bytes past the end written over; returns
// the end of the coded bytes.
std::uint8_t* PutRunLengthBytes(std::uint8_t* o, const std::uint8_t* bytes, std::size_t count) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (count <= kMaxThumbnailPixels && HasShuffles()) return PutRunLengthBytesShuffled(o, bytes, count);
#endif
  return PutRunLengthBytesByRuns(o, bytes, count);
}

}  // namespace

void CodeAlbumsWithShuffles(bool use) { shuffles_allowed.store(use, std::memory_order_relaxed); }

void AppendRunLengthBytes(std::string& out, const std::uint8_t* bytes, std::size_t count) {
  if (count == 0) return;
  const std::size_t start = out.size();
  out.resize(start + 2 * count + kCodingSlack);
  auto* o = reinterpret_cast<std::uint8_t*>(out.data());
  out.resize(static_cast<std::size_t>(PutRunLengthBytes(o + start, bytes, count) - o));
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
  if (!in.ready()) return kOutOfMemory;
  while (in.size() < kAlbumHeaderSize && in.More()) {
  }
  if (in.size() < kAlbumHeaderSize) return kAlbumNotAnAlbum;
  const std::uint8_t* header = in.data();
  if (std::memcmp(header, kAlbumText, kAlbumTextSize) != 0) return kAlbumNotAnAlbum;
  const std::uint32_t version = ReadLe32(header + 15);
  if (version != kAlbumVersion100 && version != kAlbumVersion101 && version != kAlbumVersion102)
    return kAlbumBadVersion;
  const bool short_names = version == kAlbumVersion100 || header[kLongNamesOffset] == 0;
  const std::uint32_t count = ReadLe32(header + 19);
  in.Skip(kAlbumHeaderSize);

  std::string name_folder = folder;
  const long component = GetVolumeMaxComponentLength(folder);
  const bool match_names = GetPathRootLength(folder) > 0 && component != 12 && short_names;
  if (component == 12 && !short_names) return kAlbumNotAnAlbum;
  if (match_names) {
    std::string long_path;
    if (GetLongPathNameOf(folder, &long_path) == 0) name_folder = long_path;
    folder_path = name_folder;
  }

  // The records are read in turn on this thread and their thumbnails
  // decoded on others; the entries of a window go to the list, in file
  // order, once its thumbnails are made. Esc and the progress are seen as
  // each entry goes to the list.
  std::vector<EntryPtr> held[kAlbumReadWindows];
  std::uint32_t listed = 0;
  auto release = [&](int window) {
    for (EntryPtr& entry : held[window]) {
      if (Cancelled(progress, Percent(listed, count))) return false;
      list_.Append(std::move(entry));
      ++listed;
    }
    held[window].clear();
    return true;
  };
  ThumbnailPool pool;
  AlbumCrew<ThumbnailChunk> decoders(count >= kAlbumThreadedEntries ? AlbumThreads() : 0, kAlbumReadWindows);
  ThumbnailChunk chunk;  // the one being filled, all of one window
  int chunk_window = 0;
  auto post_chunk = [&] {
    if (chunk.count == 0) return;
    decoders.Post(static_cast<std::size_t>(chunk_window), chunk);
    chunk.count = 0;
  };
  Status failure = kOk;
  for (std::uint32_t index = 0; index < count;) {
    RecordFacts record;
    const RecordRead read = ReadRecord(in.data(), in.size(), version == kAlbumVersion100, &record);
    if (read == RecordRead::kShort) {
      if (in.More()) continue;
      if (in.at_window_start()) {  // the album ends inside the record
        failure = kReadError;
        break;
      }
      // The next window, the one read longest ago, is read over from here
      // on: its entries are the oldest held.
      const int next = in.next_window();
      post_chunk();
      decoders.Finish(static_cast<std::size_t>(next));
      if (!release(next)) return kCancelled;
      in.NextWindow();
      continue;
    }
    if (read == RecordRead::kDamaged) {
      failure = kReadError;
      break;
    }
    std::string name = platform::Cp932ToUtf8(record.raw_name);
    if (!SoundName(name)) {
      failure = kReadError;
      break;
    }
    if (match_names) {
      // Names from a system without case: the name the folder lists.
      std::string listed_name;
      if (FindListedName(name_folder, name, &listed_name) == 0) name = listed_name;
    }
    auto entry = std::make_shared<CThumbnailEntry>();
    entry->file_name = std::move(name);
    entry->SetPackedExtension(record.values[0], registry_);
    entry->width = record.values[1];
    entry->height = record.values[2];
    entry->bit_depth = record.values[3];
    entry->file_size = record.values[4];
    entry->file_time = record.values[5];
    if (record.thumbnail_at != 0) {
      try {
        entry->thumbnail = pool.Room();
      } catch (const std::bad_alloc&) {
        failure = kOutOfMemory;
        break;
      }
      chunk_window = in.window();
      chunk.jobs[chunk.count++] = {in.data() + record.thumbnail_at, record.coded, entry->thumbnail.get()};
      if (chunk.count == kThumbnailsPerChunk) post_chunk();
    }
    held[in.window()].push_back(std::move(entry));
    in.Skip(record.used);
    ++index;
  }
  post_chunk();
  decoders.FinishAll();
  for (int k = 1; k <= kAlbumReadWindows; ++k)
    if (!release((in.window() + k) % kAlbumReadWindows)) return kCancelled;
  if (Failed(failure)) return Cancelled(progress, Percent(listed, count)) ? kCancelled : failure;
  if (match_names) list_.SetCacheModified(true);
  ProgressStep(progress.progress, 100);
  return kOk;
}

namespace {

// The coded records of a run of entries, one after another.
struct CodedRecords {
  platform::FreshBytes bytes;
  std::vector<std::size_t> ends;  // where each record ends in `bytes`
  bool failed = false;            // memory ran out
};

// Codes the records of entries [first, last), the first thumbnail among
// them numbered `number`.
void CodeRecords(const BrowserEntryList& list, std::size_t first, std::size_t last,
                 std::uint32_t number, CodedRecords* coded) {
  try {
    coded->ends.reserve(last - first);
    std::size_t used = 0;
    for (std::size_t i = first; i < last; ++i) {
      const CThumbnailEntry& e = *list.GetEntry(static_cast<int>(i));
      const std::string name = platform::Utf8ToCp932(e.file_name);
      const std::uint8_t* block = e.thumbnail ? e.thumbnail->bytes().data() : nullptr;
      const std::uint32_t image_size =
          block ? std::min(ReadLe32(block + 20), kMaxThumbnailPixels) : 0;
      // The most the record can take: its words, name, header and every
      // pixel coded as two bytes, and what the coder writes past them.
      const std::size_t most =
          8 * 4 + name.size() + kDibHeaderSize + 2 * std::size_t{image_size} + kCodingSlack;
      if (coded->bytes.size() < used + most)
        coded->bytes.resize(std::max(used + most, 2 * coded->bytes.size()));
      std::uint8_t* o = coded->bytes.data() + used;
      auto put = [&o](std::uint32_t v) {
        WriteLe32(o, v);
        o += 4;
      };
      put(static_cast<std::uint32_t>(name.size()));
      std::memcpy(o, name.data(), name.size());
      o += name.size();
      put(e.packed_extension);
      put(e.width);
      put(e.height);
      put(e.bit_depth);
      put(e.file_size);
      put(e.file_time);
      if (!block) {
        put(kNoThumbnail);
      } else {
        put(number++);
        std::memcpy(o, block, kDibHeaderSize);
        o += kDibHeaderSize;
        if (image_size > 0) o = PutRunLengthBytes(o, block + kDibHeaderSize, image_size);
      }
      used = static_cast<std::size_t>(o - coded->bytes.data());
      coded->ends.push_back(used);
    }
  } catch (const std::bad_alloc&) {
    coded->failed = true;
  }
}

// Entries coded together by one thread into one buffer.
constexpr std::size_t kEntriesPerChunk = 64;

// Codes a chunk of entries into its buffer.
struct CodeChunk {
  const BrowserEntryList* list;
  std::size_t first, last;
  std::uint32_t number;  // the first thumbnail's
  CodedRecords* coded;
  void operator()() const {
    coded->ends.clear();
    CodeRecords(*list, first, last, number, coded);
  }
};

}  // namespace

Status BrowserAlbum::EmitAlbum(const std::function<bool(std::string_view)>& sink,
                               const AlbumProgress& progress) const {
  std::uint8_t header[kAlbumHeaderSize] = {};
  std::memcpy(header, kAlbumText, kAlbumTextSize);
  WriteLe32(header + 15, kAlbumVersion101);
  WriteLe32(header + 19, static_cast<std::uint32_t>(list_.size()));
  PutField(header, kFolderOffset, kFolderSize, folder_path);
  PutField(header, kLabelOffset, kLabelSize, volume_label);
  header[kLongNamesOffset] = 1;
  if (!sink(std::string_view(reinterpret_cast<const char*>(header), kAlbumHeaderSize)))
    return kWriteError;

  // Coding the thumbnails is most of the work and every record codes on its
  // own, so chunks of records are coded on a few threads at once, each into
  // a buffer of its own, while the chunks before them go to the sink, each
  // in one piece. The buffers are used in turn, a chunk going out before
  // its buffer takes the next one, so the memory stays small and warm; there
  // are enough of them that the threads seldom wait for each other. Chunks
  // go out in order, so the bytes are the same as coding one record after
  // another. Esc and the progress are still seen per entry.
  const auto count = static_cast<std::size_t>(list_.size());
  const std::size_t helpers = count >= kAlbumThreadedEntries ? AlbumThreads() : 0;
  const std::size_t chunks = (count + kEntriesPerChunk - 1) / kEntriesPerChunk;
  std::vector<CodedRecords> buffers(helpers == 0 ? 1 : 3 * helpers);
  for (CodedRecords& buffer : buffers) {
    try {
      // Room for a chunk's records with names up to 256 bytes (growing it
      // would copy it); its pages are made as they are written.
      buffer.bytes.resize(kEntriesPerChunk * (8 * 4 + 256 + kDibHeaderSize +
                                              2 * std::size_t{kMaxThumbnailPixels} + kCodingSlack));
    } catch (const std::bad_alloc&) {
      return kOutOfMemory;
    }
  }
  AlbumCrew<CodeChunk> coders(helpers, buffers.size());
  std::size_t posted = 0;
  std::uint32_t number = 0;  // the next thumbnail's number
  auto post = [&] {
    const std::size_t first = posted * kEntriesPerChunk;
    const std::size_t last = std::min(count, first + kEntriesPerChunk);
    const std::size_t slot = posted % buffers.size();
    coders.Post(slot, CodeChunk{&list_, first, last, number, &buffers[slot]});
    for (std::size_t i = first; i < last; ++i)
      if (list_.GetEntry(static_cast<int>(i))->thumbnail) ++number;
    ++posted;
  };
  while (posted < chunks && posted < buffers.size()) post();
  for (std::size_t sent = 0; sent < chunks; ++sent) {
    const std::size_t slot = sent % buffers.size();
    coders.Finish(slot);
    const CodedRecords& part = buffers[slot];
    if (part.failed) return kOutOfMemory;
    const std::size_t first = sent * kEntriesPerChunk;
    for (std::size_t k = 0; k < part.ends.size(); ++k)
      if (Cancelled(progress, Percent(first + k, count))) return kCancelled;
    if (!part.ends.empty() &&
        !sink(std::string_view(reinterpret_cast<const char*>(part.bytes.data()), part.ends.back())))
      return kWriteError;
    if (posted < chunks) post();  // into the buffer just sent
  }
  ProgressStep(progress.progress, 100);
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
