/*
 * Checks the run-length coder and the album files built on it. The coder is held against fixed
 * cases and a simple reference coder; albums are written or built in memory, then read back whole,
 * cut, damaged or cancelled. The fixture gives each test a folder of its own, a list and an album
 * that writes that list, while most readings go into a second list through a second BrowserAlbum
 * so that the two can be compared. Tests of the coding details run both with and without byte
 * shuffles.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "imageeditor/browser/browser_cache.h"
#include "imageeditor/browser/tests/browser_test_entries.h"
#include "imageeditor/processing/colour/browser_palette.h"
#include "imageeditor/processing/colour/colour_data.h"

namespace imageeditor {
namespace {

namespace fs = std::filesystem;
using testing::MakeEntry;

// Stands in for a user pressing Esc at a chosen moment, and records what it was told. Each
// SetPercent uses up one step, and Cancelled turns true only below zero: with 2, the first two
// calls leave 0 and the third gives -1.
struct StopAfter : EngineProgress {
  explicit StopAfter(int steps) : left(steps) {}
  void SetPercent(int percent) override {
    percents.push_back(percent);
    --left;
  }
  void SetProgressText(const std::string& text) override { texts.push_back(text); }
  bool Cancelled() const override { return left < 0; }
  int left;
  std::vector<int> percents;
  std::vector<std::string> texts;
};

// Albums coded and read with byte shuffles or without them while it lives.
struct Shuffles {
  // The switch outlives the object that sets it, so the destructor turns shuffles back on even
  // when a failed ASSERT leaves the test early. It sets true rather than the former value, so
  // these should not be nested.
  explicit Shuffles(bool use) { CodeAlbumsWithShuffles(use); }
  ~Shuffles() { CodeAlbumsWithShuffles(true); }
};

// Each test gets an empty folder, removed again at the end, and an album already tied to the
// fixture's list: filling the list is enough before writing.
class AlbumTest : public ::testing::Test {
 protected:
  AlbumTest() {
    // Process id and test name keep tests that run at the same time out of each other's folders;
    // removing the folder first clears what an interrupted run with the same id may have left.
    folder = fs::temp_directory_path() / ("qrx_album_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~AlbumTest() override { fs::remove_all(folder); }

  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Three entries: a thumbnail with long runs, none, and one of varied
  // bytes at and above 0xC0.
  void FillThree(BrowserEntryList& list) {
    // The three entries differ in what the writer must do: a run of 3000 equal bytes that needs
    // several counts, a record that ends without a picture, and bytes that change at every step,
    // so that few or no runs form. The 10-pixel rows of the last are padded to 12 bytes, which
    // makes 120 bytes in all.
    const FormatRegistry& registry = FormatRegistry::BuiltIn();
    auto a = MakeEntry("写真 one.JPG", 640, 480, 24);
    a->SetExtensionFromText("JPG", registry);
    a->file_size = 12345;
    a->file_time = 1700000000;
    a->thumbnail = Thumbnail(80, 60, [](std::uint32_t i) { return i < 3000 ? 0xC5 : 7; });
    auto b = MakeEntry("b.bmp", 3, 2, 1);
    b->SetExtensionFromText("BMP", registry);
    auto c = MakeEntry("c.gif", 10, 10, 8);
    c->SetExtensionFromText("GIF", registry);
    c->thumbnail = Thumbnail(10, 10, [](std::uint32_t i) { return (i * 37) & 0xFF; });
    list.Append(a);
    list.Append(b);
    list.Append(c);
  }

  static std::string PhotoName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "photo_%04d.jpg", i);
    return name;
  }
  // `count` photographs with 80 x 80 thumbnails of varied bytes, many of
  // them coded as a count and a value.
  void FillPhotos(int count) {
    // A fixed seed gives the same photographs on every run, and since it carries on from one
    // photograph to the next, their pixels differ.
    std::uint32_t seed = 7;
    for (int i = 0; i < count; ++i) {
      auto e = MakeEntry(PhotoName(i), 100, 100, 24);
      e->thumbnail = Thumbnail(80, 80, [&](std::uint32_t b) {
        seed = seed * 1103515245 + 12345;
        // Of every seven bytes three are 0xC3, a run coded in two bytes; the other four are
        // pseudo-random, and those at or above 0xC0 take two bytes each as singles.
        return b % 7 < 3 ? 0xC3 : seed >> 24;
      });
      list.Append(e);
    }
  }

  // Builds a thumbnail from a function of the byte's index. The index runs over stored bytes, row
  // padding included, not over pixels: at a width of 10 the second row starts at 12.
  template <typename F>
  static std::unique_ptr<CThumbnailImage> Thumbnail(std::uint32_t w, std::uint32_t h, F pixel) {
    HDIB dib = AllocateDib(w, h, 8, 0);
    const std::size_t bytes = DibStride(w, 8) * h;
    for (std::uint32_t i = 0; i < bytes; ++i)
      dib.data()[kDibHeaderSize + i] = static_cast<std::uint8_t>(pixel(i));
    auto t = std::make_unique<CThumbnailImage>();
    t->LoadFromDIB(dib, false);
    return t;
  }

  // Members are built in this order, and album is initialised with list, so list has to stay ahead
  // of it.
  fs::path folder;
  BrowserEntryList list;
  BrowserAlbum album{list, FormatRegistry::BuiltIn()};
};

TEST(RunLengthTest, RunsAndSingles) {
  struct Case {
    std::string in, out;
  };
  const std::string v(1, '\x22');
  // A count byte is 0xC0 plus the run, at most 63: 130 equal bytes become 63 + 63 + 4, that is FF,
  // FF and C4, each followed by the value. A single byte is written as it is below 0xC0 and behind
  // a count of one (C1) from 0xC0 up. The expected strings are split after \xFF because a hex
  // escape would swallow a following letter such as a.
  const Case cases[] = {
      {std::string(130, '\x22'), "\xFF\x22\xFF\x22\xC4\x22"},
      {"\xC5", "\xC1\xC5"},
      {"\x41", "\x41"},
      {"\xC0", "\xC1\xC0"},
      {"\xBF\xBF", "\xC2\xBF"},
      {std::string(63, 'a'), "\xFF" "a"},
      {std::string(64, 'a'), "\xFF" "a" "a"},
      {"ab", "ab"},
      // Runs that cross the places where the coder looks 64 bytes ahead.
      {std::string(60, 'a') + std::string(70, 'b'), "\xFC" "a" "\xFF" "b" "\xC7" "b"},
      {std::string(65, 'a') + "b", "\xFF" "a" "\xC2" "a" "b"},
      {std::string(64, 'a') + "\xD0" + std::string(63, 'c') + "d",
       "\xFF" "a" "a" "\xC1\xD0" "\xFF" "c" "d"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendRunLengthBytes(out, reinterpret_cast<const std::uint8_t*>(c.in.data()), c.in.size());
    EXPECT_EQ(out, c.out) << c.in.size();
  }
}

// The coder against a plain run-by-run one, on bytes of every kind of run
// and of lengths around the places where it works on 16 and 64 bytes at a
// time, up to the largest thumbnail and past it.
TEST(RunLengthTest, CodingMatchesARunByRunCoder) {
  auto reference = [](const std::string& in) {
    std::string out;
    for (std::size_t i = 0; i < in.size();) {
      std::size_t j = i;
      while (j < in.size() && in[j] == in[i]) ++j;
      std::size_t run = j - i;
      const auto v = static_cast<std::uint8_t>(in[i]);
      // Taking 63 away only while 64 or more remain leaves 1 to 63, so the last count always lies
      // between 0xC1 and 0xFF. A run of 64 leaves a single, which may then be written plainly.
      for (; run >= 64; run -= 63) out += {'\xFF', static_cast<char>(v)};
      if (run == 1 && v < 0xC0)
        out += static_cast<char>(v);
      else
        out += {static_cast<char>(0xC0 + run), static_cast<char>(v)};
      i = j;
    }
    return out;
  };
  struct Pattern {
    const char* name;
    std::size_t longest_run;
    bool high_only;  // bytes at and above 0xC0 only
  };
  const Pattern patterns[] = {
      {"varied bytes", 1, false}, {"short runs", 8, false}, {"runs past 63", 90, false},
      {"high bytes in short runs", 3, true}, {"long high runs", 200, true},
  };
  const std::size_t lengths[] = {1, 2, 3, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129, 255, 256, 1000, 4800, 6400, 6401, 9000};
  std::uint32_t seed = 99;
  auto next = [&] {
    // The low bits of such a generator repeat after a few steps, so they are shifted out before
    // the modulo is taken.
    seed = seed * 1103515245 + 12345;
    return seed >> 8;
  };
  for (const bool shuffles : {true, false}) {
    const Shuffles use(shuffles);
    for (const Pattern& pattern : patterns) {
      for (const std::size_t length : lengths) {
        SCOPED_TRACE(std::string(pattern.name) + ", " + std::to_string(length) + " bytes" +
                     (shuffles ? "" : ", plainly"));
        std::string in;
        while (in.size() < length) {
          // A longest run of 1 makes the modulo 0 and each run one byte, though equal neighbours
          // can still come up by chance; the reference coder joins them in the same way.
          const std::size_t run = 1 + next() % pattern.longest_run;
          const auto v = static_cast<std::uint8_t>(pattern.high_only ? 0xC0 | next() : next());
          // The last run is cut so that the input has exactly the length under test.
          in.append(std::min(run, length - in.size()), static_cast<char>(v));
        }
        // Text already in the string shows that the coder appends and leaves what is there alone.
        std::string out = "before";
        AppendRunLengthBytes(out, reinterpret_cast<const std::uint8_t*>(in.data()), in.size());
        EXPECT_EQ(out, "before" + reference(in));
      }
    }
  }
}

// The round trip through a real file: signature and version bytes first, then every stored field
// of every entry.
TEST_F(AlbumTest, WrittenAlbumReadsBackTheSameEntries) {
  FillThree(list);
  album.folder_path = folder.string();
  album.volume_label = "PHOTOS";
  const fs::path path = folder / kBrowserCacheName;
  ASSERT_EQ(album.WriteBrowserCache(path.string()), kOk);
  EXPECT_EQ(album.cache_path, path.string());
  const std::string bytes = Read(path);
  // The length is given because the version holds zero bytes, at which a plain C string would end.
  EXPECT_EQ(bytes.substr(0, 19), std::string("TARQ BROWS FILE\0\1\0\1", 19));
  EXPECT_EQ(bytes[311], 1);

  BrowserEntryList back;
  BrowserAlbum reader(back, FormatRegistry::BuiltIn());
  ASSERT_EQ(reader.ReadBrowserCache(path.string(), folder.string()), kOk);
  ASSERT_EQ(back.size(), 3);
  EXPECT_FALSE(back.read_only);
  EXPECT_FALSE(back.modified);
  // A freshly read list has its first entry selected and counts as unmodified.
  EXPECT_EQ(back.selected_count(), 1);
  EXPECT_TRUE(back.IsEntrySelected(0));
  for (int i = 0; i < 3; ++i) {
    const CThumbnailEntry& a = *list.GetEntry(i);
    const CThumbnailEntry& b = *back.GetEntry(i);
    EXPECT_EQ(b.file_name, a.file_name);
    EXPECT_EQ(b.packed_extension, a.packed_extension);
    EXPECT_EQ(b.type_code, a.type_code);
    EXPECT_EQ(b.width, a.width);
    EXPECT_EQ(b.height, a.height);
    EXPECT_EQ(b.bit_depth, a.bit_depth);
    EXPECT_EQ(b.file_size, a.file_size);
    EXPECT_EQ(b.file_time, a.file_time);
    // An ASSERT, because the comparison below dereferences both thumbnails.
    ASSERT_EQ(static_cast<bool>(b.thumbnail), static_cast<bool>(a.thumbnail));
    if (a.thumbnail) {
      EXPECT_EQ(b.thumbnail->bytes(), a.thumbnail->bytes());
    }
  }
}

// Counts take the byte after them whatever it is, so long rows of bytes at
// and above 0xC0 (singles coded as count and value, values that look like
// counts) must decode the same wherever the rows begin and end; each
// pattern is shifted by a few plain bytes so its rows meet every parity and
// place within the coded bytes.
TEST_F(AlbumTest, RowsOfCountLikeBytesReadBackAtEveryShift) {
  struct Pattern {
    const char* name;
    std::uint8_t (*pixel)(std::uint32_t);
  };
  // These values are count bytes themselves when read out of step. The first pattern is coded as
  // C1 C0 C1 C1 C1 C2 and so on, where a decoder that is one byte off would take values for
  // counts.
  const Pattern patterns[] = {
      {"high singles", [](std::uint32_t i) { return static_cast<std::uint8_t>(0xC0 + i % 64); }},
      {"runs of high values",
       [](std::uint32_t i) { return static_cast<std::uint8_t>(0xC1 + (i / 3) % 62); }},
      {"high and low by turns",
       [](std::uint32_t i) { return static_cast<std::uint8_t>(i % 2 ? 0xFF - i % 5 : 0xC0); }},
      {"long runs", [](std::uint32_t i) { return static_cast<std::uint8_t>(i / 70 % 2 ? 0xC1 : 0xFF); }},
      {"mixed", [](std::uint32_t i) { return static_cast<std::uint8_t>((i * 2654435761u) >> 26 | 0xC0); }},
  };
  for (const bool shuffles : {true, false}) {
    const Shuffles use(shuffles);
    for (const Pattern& pattern : patterns) {
      for (std::uint32_t shift = 0; shift < 4; ++shift) {
        SCOPED_TRACE(std::string(pattern.name) + " shifted by " + std::to_string(shift) +
                     (shuffles ? "" : ", plainly"));
        BrowserEntryList one;
        auto e = MakeEntry("p.jpg", 80, 80, 8);
        e->thumbnail = Thumbnail(80, 80, [&](std::uint32_t i) {
          // The leading bytes 1, 2, 3 are all different and below 0xC0, so each is coded as one
          // byte and moves the pattern by exactly one place.
          return i < shift ? static_cast<std::uint8_t>(i + 1) : pattern.pixel(i - shift);
        });
        one.Append(e);
        // A second record follows so that a decoder which stops at the wrong byte also fails on
        // the next name.
        one.Append(MakeEntry("q.jpg", 1, 1, 8));
        BrowserAlbum writer(one, FormatRegistry::BuiltIn());
        BrowserEntryList back;
        BrowserAlbum reader(back, FormatRegistry::BuiltIn());
        ASSERT_EQ(reader.ParseBrowserCache(writer.AlbumBytes(), ""), kOk);
        ASSERT_EQ(back.size(), 2);
        EXPECT_EQ(back.GetEntry(0)->thumbnail->bytes(), e->thumbnail->bytes());
        EXPECT_EQ(back.GetEntry(1)->file_name, "q.jpg");
      }
    }
  }
}

// A long list is coded a run of records at a time on several threads: the
// records still follow one another in list order, the thumbnails numbered
// 0, 1, 2 ... across the runs, and the album reads back whole.
TEST_F(AlbumTest, LongListsAreWrittenInListOrderWithThumbnailsNumberedInTurn) {
  constexpr int kCount = 1100;  // many runs of records, every coding buffer used again
  for (int i = 0; i < kCount; ++i) {
    // Name lengths vary, so records start at uneven places, and the width equals the index, which
    // lets the walk below recognise each record.
    auto e = MakeEntry(std::string(1 + i % 9, 'a') + std::to_string(i) + ".jpg", i, 2 * i, 8);
    // One entry in three has no thumbnail and must not use up a number: entries 0, 2, 3 and 5 get
    // 0, 1, 2 and 3.
    if (i % 3 != 1)
      e->thumbnail = Thumbnail(8 + i % 50, 1 + i % 40, [&](std::uint32_t b) { return (b * 7 + i) % 251; });
    list.Append(e);
  }
  const std::string bytes = album.AlbumBytes();
  // Walk the records: name, six words, thumbnail number, header, pixels.
  std::size_t at = kAlbumHeaderSize;
  std::uint32_t next_number = 0;
  const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    // The walk decodes the layout by hand instead of asking the reader, so a mistake shared by
    // writer and reader would still show.
    const std::uint32_t length = ReadLe32(b + at);
    ASSERT_EQ(bytes.substr(at + 4, length), list.GetEntry(i)->file_name);
    at += 4 + length;
    EXPECT_EQ(ReadLe32(b + at + 4), static_cast<std::uint32_t>(i));  // width
    // Seven 4-byte values follow the name; the width is the second, at 4, and the thumbnail number
    // the last, at 24.
    const std::uint32_t number = ReadLe32(b + at + 24);
    at += 28;
    if (!list.GetEntry(i)->thumbnail) {
      EXPECT_EQ(number, kNoThumbnail);
      continue;
    }
    EXPECT_EQ(number, next_number++);
    const std::uint32_t size = ReadLe32(b + at + 20);
    at += kDibHeaderSize;
    for (std::uint32_t made = 0; made < size;) {
      ASSERT_LT(at, bytes.size());
      // Bytes up to 0xC0 stand for one pixel byte; above it they are counts, so C3 07 moves made
      // by 3 and at by 2.
      if (b[at] <= 0xC0) {
        ++made;
        ++at;
      } else {
        made += b[at] - 0xC0u;
        at += 2;
      }
    }
  }
  // Ending exactly at the size shows that nothing is lost or left over between the runs of
  // records.
  EXPECT_EQ(at, bytes.size());
  const fs::path path = folder / kBrowserCacheName;
  ASSERT_EQ(album.WriteBrowserCache(path.string()), kOk);
  // The file has to hold the same bytes as the album built in memory.
  EXPECT_EQ(Read(path), bytes);
  BrowserEntryList back;
  BrowserAlbum reader(back, FormatRegistry::BuiltIn());
  ASSERT_EQ(reader.ReadBrowserCache(path.string(), ""), kOk);
  ASSERT_EQ(back.size(), kCount);
  // A step of 97 is no multiple of 3, so the sample meets entries both with and without a
  // thumbnail.
  for (int i = 0; i < kCount; i += 97) {
    ASSERT_EQ(static_cast<bool>(back.GetEntry(i)->thumbnail), static_cast<bool>(list.GetEntry(i)->thumbnail));
    if (list.GetEntry(i)->thumbnail)
      EXPECT_EQ(back.GetEntry(i)->thumbnail->bytes(), list.GetEntry(i)->thumbnail->bytes());
  }
}

// An album of more than all the read windows, read from its file window by
// window, each window read over in its turn, with its thumbnails decoded on
// several threads.
TEST_F(AlbumTest, LargeAlbumReadsBackAcrossBuffers) {
  FillPhotos(800);
  const fs::path path = folder / kBrowserCacheName;
  ASSERT_EQ(album.WriteBrowserCache(path.string()), kOk);
  // Guards the premise of the test: if the windows grow beyond the file, the photographs must
  // become more, or no window is read over.
  ASSERT_GT(fs::file_size(path), kAlbumReadWindows * kAlbumReadWindow);
  BrowserEntryList back;
  BrowserAlbum reader(back, FormatRegistry::BuiltIn());
  ASSERT_EQ(reader.ReadBrowserCache(path.string(), ""), kOk);
  ASSERT_EQ(back.size(), 800);
  for (int i = 0; i < 800; ++i) {
    EXPECT_EQ(back.GetEntry(i)->file_name, list.GetEntry(i)->file_name);
    EXPECT_EQ(back.GetEntry(i)->thumbnail->bytes(), list.GetEntry(i)->thumbnail->bytes());
  }
  // Cut inside a thumbnail: the entries before it stay.
  fs::resize_file(path, fs::file_size(path) - 3000);
  // A last thumbnail of 6400 bytes codes to about as many, so losing 3000 cuts into that one only
  // and 799 entries remain.
  BrowserEntryList cut;
  BrowserAlbum cut_reader(cut, FormatRegistry::BuiltIn());
  EXPECT_EQ(cut_reader.ReadBrowserCache(path.string(), ""), kReadError);
  EXPECT_EQ(cut.size(), 799);
}

// Far into a long album, whose thumbnails are decoded on other threads
// while later records are read, a damaged record or Esc still stops the
// reading at that entry, and every entry before it is there whole.
TEST_F(AlbumTest, LongAlbumStopsAtTheDamagedRecordOrEsc) {
  FillPhotos(800);
  const std::string good = album.AlbumBytes();
  constexpr int kAt = 700;  // a record in a window read over once
  // The name is found by its text; its 4-byte length stands before it, and the seven values, 28
  // bytes, lie between the name and the thumbnail header.
  const std::size_t record = good.find(PhotoName(kAt)) - 4;
  const std::size_t header = record + 4 + PhotoName(kAt).size() + 28;
  ASSERT_GT(record, kAlbumReadWindows * kAlbumReadWindow);
  struct Case {
    const char* what;
    std::string bytes;
    int stop_after;  // Esc after this many progress steps; -1 none
    Status status;
  };
  // Each case works on its own copy of the good album. The bit depth sits at byte 14 of the
  // header, and the cut leaves 100 coded bytes of the pixels. Every case is meant to stop at entry
  // 700, whatever the cause.
  const Case cases[] = {
      {"name length 0", std::string(good).replace(record, 4, std::string(4, '\0')), -1, kReadError},
      {"thumbnail of 16 bits", std::string(good).replace(header + 14, 2, std::string("\x10\0", 2)), -1,
       kReadError},
      {"cut inside the pixels", good.substr(0, header + kDibHeaderSize + 100), -1, kReadError},
      {"Esc", good, kAt, kCancelled},
  };
  for (const Case& c : cases) {
    // The same bytes go through the windowed file reading and the parsing from memory, which must
    // agree on status and on the entries kept.
    for (const bool from_file : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (from_file ? " from the file" : " from memory"));
      const fs::path path = folder / "damaged.qbf";
      // The temporary stream closes at the end of this statement, so the file is complete before
      // it is read.
      std::ofstream(path, std::ios::binary) << c.bytes;
      StopAfter stop(c.stop_after);
      AlbumProgress progress{c.stop_after >= 0 ? &stop : nullptr, nullptr};
      BrowserEntryList back;
      BrowserAlbum reader(back, FormatRegistry::BuiltIn());
      EXPECT_EQ(from_file ? reader.ReadBrowserCache(path.string(), "", progress)
                          : reader.ParseBrowserCache(c.bytes, "", progress),
                c.status);
      ASSERT_EQ(back.size(), kAt);
      for (int i = 0; i < kAt; i += 7)
        EXPECT_EQ(back.GetEntry(i)->thumbnail->bytes(), list.GetEntry(i)->thumbnail->bytes()) << i;
      // The loop's last index is 693, so entry 699, the one right before the stop and the
      // likeliest to be left unfinished, is checked by itself.
      EXPECT_EQ(back.GetEntry(kAt - 1)->thumbnail->bytes(), list.GetEntry(kAt - 1)->thumbnail->bytes());
    }
  }
}

// An outside reader of the layout: Python's struct module walks the file.
TEST_F(AlbumTest, LayoutReadByAnIndependentReader) {
  FillThree(list);
  album.folder_path = "/photos/旅行";
  album.volume_label = "DISK";
  const fs::path path = folder / "album.qbf";
  ASSERT_EQ(album.WriteBrowserCache(path.string()), kOk);
  // The script is written into the test's folder and needs python3 on the path. It keeps its own
  // position and asserts that this ends at the file's length.
  const fs::path script = folder / "read.py";
  std::ofstream(script) << R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[:15] == b'TARQ BROWS FILE'
version, count = struct.unpack_from('<II', data, 15)
folder = data[23:279].split(b'\0')[0].decode('cp932')
label = data[279:311].split(b'\0')[0].decode('cp932')
out = ['%08x %d %s %s %d %d' % (version, count, folder, label, data[311], len(data))]
pos = 1024
for i in range(count):
    (n,) = struct.unpack_from('<I', data, pos); pos += 4
    name = data[pos:pos + n].decode('cp932'); pos += n
    ext, w, h, bits, size, time, thumb = struct.unpack_from('<7I', data, pos); pos += 28
    line = '%s %06x %d %d %d %d %d %x' % (name, ext, w, h, bits, size, time, thumb)
    if thumb != 0xFFFFFFFF:
        image = struct.unpack_from('<I', data, pos + 20)[0]; pos += 40
        done = 0
        while done < image:
            b = data[pos]; pos += 1
            if b > 0xC0:
                done += b - 0xC0; pos += 1
            else:
                done += 1
        line += ' %d' % done
    out.append(line)
assert pos == len(data)
print('\n'.join(out))
)";
  const std::string command = "python3 " + script.string() + " " + path.string();
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  // A failed assert in the script gives a non-zero exit status, which shows here.
  ASSERT_EQ(::pclose(pipe), 0) << output;
  const std::size_t size = fs::file_size(path);
  // The extension is packed with its first letter highest: 4a5047 is J, P, G. The last number of a
  // line counts decoded bytes, 80 * 60 = 4800 and 12 * 10 = 120 with the padding; the entry
  // without a thumbnail has none, and the numbering goes on from 0 to 1 past it.
  EXPECT_EQ(output, "01000100 3 /photos/旅行 DISK 1 " + std::to_string(size) +
                        "\n"
                        "写真 one.JPG 4a5047 640 480 24 12345 1700000000 0 4800\n"
                        "b.bmp 424d50 3 2 1 0 0 ffffffff\n"
                        "c.gif 474946 10 10 8 0 0 1 120\n");
}

TEST_F(AlbumTest, HeaderChecks) {
  BrowserEntryList none;
  BrowserAlbum empty(none, FormatRegistry::BuiltIn());
  const fs::path path = folder / kBrowserCacheName;
  ASSERT_EQ(empty.WriteBrowserCache(path.string()), kOk);
  std::string bytes = Read(path);
  // An album of no entries is the 1024-byte header alone, which makes it a handy base for the
  // checks below.
  EXPECT_EQ(bytes.size(), 1024u);
  EXPECT_EQ(empty.ParseBrowserCache(bytes, ""), kOk);
  // The explicit length of 4 keeps the zero bytes. Besides the version that is written, 00 01 00
  // 00 and 00 01 00 02 are accepted.
  for (const char* version : {"\0\1\0\0", "\0\1\0\2"})
    EXPECT_EQ(empty.ParseBrowserCache(bytes.replace(15, 4, version, 4), ""), kOk);
  EXPECT_EQ(empty.ParseBrowserCache(bytes.replace(15, 4, "\0\1\0\3", 4), ""), kAlbumBadVersion);
  // The line above changed bytes in place, so the refused version is still there: the answer here
  // shows that the signature is judged before the version. The same holds for the header cut to
  // 1000 bytes.
  EXPECT_EQ(empty.ParseBrowserCache(std::string(bytes).replace(0, 4, "TARX"), ""),
            kAlbumNotAnAlbum);
  EXPECT_EQ(empty.ParseBrowserCache(bytes.substr(0, 1000), ""), kAlbumNotAnAlbum);
  EXPECT_EQ(empty.ReadBrowserCache((folder / "none.qbf").string(), ""), kCannotOpen);
}

TEST_F(AlbumTest, DamagedRecordsAreRefusedAndEarlierEntriesStay) {
  FillThree(list);
  const std::string good = album.AlbumBytes();
  struct Case {
    const char* what;
    std::size_t offset;
    std::string bytes;
  };
  // The first record starts at 1024 with its name length; the name is 14
  // CP932 bytes; the thumbnail header follows the seven values.
  const std::size_t header = 1024 + 4 + 14 + 28;
  const Case cases[] = {
      {"name length 0", 1024, std::string("\0\0\0\0", 4)},
      {"name length past the scratch block", 1024, std::string("\0\x40\0\0", 4)},
      {"thumbnail of 16 bits", header + 14, std::string("\x10\0", 2)},
      {"thumbnail wider than 80", header + 4, std::string("\x51\0\0\0", 4)},
      {"image size not the rows'", header + 20, std::string("\x01\0\0\0", 4)},
      {"image size above 6400", header + 20, std::string("\x01\x19\0\0", 4)},
  };
  // The damage is in the first record each time, so no entry at all may be left in the list.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    bytes.replace(c.offset, c.bytes.size(), c.bytes);
    BrowserEntryList back;
    BrowserAlbum reader(back, FormatRegistry::BuiltIn());
    EXPECT_EQ(reader.ParseBrowserCache(bytes, ""), kReadError);
    EXPECT_EQ(back.size(), 0);
  }
  // A cut file keeps the entries before the cut.
  BrowserEntryList back;
  BrowserAlbum reader(back, FormatRegistry::BuiltIn());
  // The last 5 bytes belong to the third entry's pixels, so the first two entries are whole.
  EXPECT_EQ(reader.ParseBrowserCache(good.substr(0, good.size() - 5), ""), kReadError);
  EXPECT_EQ(back.size(), 2);
  // A name that would leave the folder is refused.
  std::string bytes = good;
  // Three bytes replace three, so the record's length and all that follows still fit, and only the
  // name itself can be the reason for the refusal.
  bytes.replace(1024 + 4, 3, "../");
  EXPECT_EQ(reader.ParseBrowserCache(bytes, ""), kReadError);
}

// A first-version album: 13-byte names from a system without case.
TEST_F(AlbumTest, FirstVersionNamesTakeTheListedNames) {
  std::ofstream(folder / "Holiday.jpg") << "x";
  std::string bytes(1024, '\0');
  bytes.replace(0, 15, "TARQ BROWS FILE");
  bytes.replace(15, 4, std::string("\0\1\0\0", 4));
  // The low byte of the entry count, which follows the version.
  bytes[19] = 2;
  // A record of this version has a fixed name field filled up with zeros, six zero values and the
  // mark for no thumbnail: 13 + 24 + 4 = 41 bytes.
  for (const char* name : {"HOLIDAY.JPG", "GONE.BMP"}) {
    std::string field(13, '\0');
    field.replace(0, std::strlen(name), name);
    bytes += field;
    bytes += std::string(24, '\0');
    bytes += "\xFF\xFF\xFF\xFF";
  }
  ASSERT_EQ(album.ParseBrowserCache(bytes, folder.string()), kOk);
  ASSERT_EQ(list.size(), 2);
  // HOLIDAY.JPG takes the spelling of the file in the folder; GONE.BMP has no such file and keeps
  // its own.
  EXPECT_EQ(list.GetEntry(0)->file_name, "Holiday.jpg");
  EXPECT_EQ(list.GetEntry(1)->file_name, "GONE.BMP");
  // Unlike the album of the written version above, this one comes back marked as modified.
  EXPECT_TRUE(list.modified);
  // An unterminated 13-byte name is refused.
  BrowserEntryList back;
  BrowserAlbum reader(back, FormatRegistry::BuiltIn());
  // Thirteen letters fill the field and leave no room for the closing zero.
  bytes.replace(1024, 13, "ABCDEFGHIJKLM");
  EXPECT_EQ(reader.ParseBrowserCache(bytes, folder.string()), kReadError);
}

TEST_F(AlbumTest, EscKeepsTheOldAlbumAndEndsTheProgress) {
  FillThree(list);
  const fs::path path = folder / kBrowserCacheName;
  std::ofstream(path) << "old album";
  // Cancels at the second progress step, while the album is being written.
  StopAfter stop(1);
  int ended = 0;
  AlbumProgress progress{&stop, [&] { ++ended; }};
  EXPECT_EQ(album.WriteBrowserCache(path.string(), progress), kCancelled);
  EXPECT_EQ(Read(path), "old album");
  // The closing callback runs exactly once, on a cancelled write as well.
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(stop.texts, std::vector<std::string>{"ﾌｧｲﾙを保存しています"});
  // The old album is the only file in the folder, so the broken-off write leaves no partial file
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  ASSERT_EQ(album.WriteBrowserCache(path.string()), kOk);
  BrowserEntryList back;
  BrowserAlbum reader(back, FormatRegistry::BuiltIn());
  StopAfter stop_read(2);
  EXPECT_EQ(reader.ReadBrowserCache(path.string(), "", {&stop_read, nullptr}), kCancelled);
  // Cancelling a reading keeps the entries read so far, here the two before the third step.
  EXPECT_EQ(back.size(), 2);
  EXPECT_EQ(stop_read.texts, std::vector<std::string>{"ﾌｧｲﾙを読み込んでいます"});
}

TEST_F(AlbumTest, ReadOnlyAlbumIsNotWrittenAndUnwritableFoldersGetAnAlbumName) {
  FillThree(list);
  const fs::path path = folder / kBrowserCacheName;
  ASSERT_EQ(album.WriteBrowserCache(path.string()), kOk);
  ::chmod(path.c_str(), 0444);
  BrowserEntryList back;
  BrowserAlbum reader(back, FormatRegistry::BuiltIn());
  // The missing write permission is what marks the list as read-only.
  ASSERT_EQ(reader.ReadBrowserCache(path.string(), ""), kOk);
  EXPECT_TRUE(back.read_only);
  const auto before = fs::last_write_time(path);
  // Removing an entry makes the list differ from the file, so a write that did happen would show.
  // It still returns kOk, and the unchanged time proves that the file was left alone; the shorter
  // AlbumBytes confirms that there was a change to save.
  back.RemoveEntryAt(0);
  EXPECT_EQ(reader.WriteBrowserCache(path.string()), kOk);
  EXPECT_EQ(fs::last_write_time(path), before);
  EXPECT_EQ(reader.AlbumBytes().size() < Read(path).size(), true);

  // A folder that cannot take the file: album names from the clock, the
  // second counted up while the name is taken.
  const fs::path albums = folder / "albums";
  fs::create_directories(albums);
  album.album_folder = albums.string();
  // A clock that stands still at 9:05:07 makes the names predictable: hour, minute and second
  // without leading zeros give 957. The second write finds that name taken and goes on to 958.
  album.clock = [] {
    std::tm t{};
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    return t;
  };
  // The parent folder does not exist, so the file cannot be created there. The fixture's album is
  // used because the list read above is read-only and would skip the write.
  const std::string unwritable = (folder / "missing" / kBrowserCacheName).string();
  ASSERT_EQ(album.WriteBrowserCache(unwritable), kOk);
  EXPECT_EQ(album.cache_path, (albums / "957.qbf").string());
  ASSERT_EQ(album.WriteBrowserCache(unwritable), kOk);
  EXPECT_EQ(album.cache_path, (albums / "958.qbf").string());
  album.album_folder = (folder / "no albums").string();
  // With the album folder missing as well, there is nowhere left to write and the error comes
  // through.
  EXPECT_EQ(album.WriteBrowserCache(unwritable), kCannotCreate);
}

TEST_F(AlbumTest, EntryFromADecodedImage) {
  const fs::path path = folder / "picture.bmp";
  // The file is no real bitmap: only its size of 100 bytes is expected in the entry, while the
  // dimensions and the picture come from the image in memory.
  std::ofstream(path) << std::string(100, 'x');
  HDIB image;
  ASSERT_EQ(CreateDIB(&image, 160, 40, 24, false, 255, 0, 0), kOk);
  InverseTable inverse = MakeInverseTable(BrowserPaletteTable(), 256);
  CThumbnailEntry entry;
  entry.file_name = "picture.bmp";
  ASSERT_EQ(entry.SetFromImage(image, path.string(), BrowserPaletteTable(), inverse), kOk);
  EXPECT_EQ(entry.width, 160u);
  EXPECT_EQ(entry.height, 40u);
  EXPECT_EQ(entry.bit_depth, 24u);
  EXPECT_EQ(entry.file_size, 100u);
  ASSERT_TRUE(entry.thumbnail);
  const auto& t = entry.thumbnail->bytes();
  // The longer side is brought down to 80 and the proportions stay: 160 x 40 becomes 80 x 20.
  EXPECT_EQ(ReadLe32(t.data() + 4), 80u);
  EXPECT_EQ(ReadLe32(t.data() + 8), 20u);
  EXPECT_EQ(t[kDibHeaderSize], 2);  // red is the palette's entry 2
  // The thumbnail goes through the album and back unchanged.
  list.Append(std::make_shared<CThumbnailEntry>());
  list.GetEntry(0)->CopyFrom(entry);
  BrowserEntryList back;
  BrowserAlbum reader(back, FormatRegistry::BuiltIn());
  ASSERT_EQ(reader.ParseBrowserCache(album.AlbumBytes(), ""), kOk);
  EXPECT_EQ(back.GetEntry(0)->thumbnail->bytes(), t);
}

}  // namespace
}  // namespace imageeditor
