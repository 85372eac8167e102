// The two older native drawing formats, MPP (16-bit words, a 1024-byte
// header of MBF singles) and MPW (32-bit words, a 4096-byte header of IEEE
// doubles), and the converters that hold one file's image between open and
// save.
//
// Both files are column-oriented: every item is a run of entries of seven
// words, and the file stores all first words, then all second words, and so
// on. A converter keeps the header bytes exactly as read, so saving a drawing
// again writes back every byte the program does not interpret.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace fileio {

// Entry kinds (high byte of word 0).
inline constexpr int kOldEntryLine = 2;
inline constexpr int kOldEntryCircle = 3;
inline constexpr int kOldEntrySingleByteText = 5;
inline constexpr int kOldEntryDoubleByteText = 6;
inline constexpr int kOldEntryPreserved = 15;
inline constexpr int kOldEntryContinuation = 0xFE;
inline constexpr int kOldEntryEnd = 0xFF;

// A drawing window as four reals in drawing units.
struct OldWindow {
  double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
};

// The values both converters parse out of their header.
struct OldHeaderValues {
  int version = 0;
  double scale = 1.0;                 // drawing units per file unit
  double origin_x = 0.0, origin_y = 0.0;
  double point_a_x = 0.0, point_a_y = 0.0;
  double grid_origin_x = 0.0, grid_origin_y = 0.0;
  double grid_spacing_x = 1000.0, grid_spacing_y = 1000.0;
  OldWindow view_window;
  double scale_denominator = 100.0;
  unsigned char visible_layers[256];  // 1 = shown
  unsigned char locked_layers[256];   // 1 = locked
  OldWindow views[9];
  char comment[128] = {};
  double point_b_x = 0.0, point_b_y = 0.0;
  // Set by the exporter before the header is built: the file's origin sits
  // at this drawing point. The offset pair is always zero.
  double centre_x = 0.0, centre_y = 0.0;
  double offset_x = 0.0, offset_y = 0.0;

  OldHeaderValues();
};

class CMppConverter : public OldHeaderValues {
 public:
  static constexpr int kHeaderSize = 1024;
  static constexpr int kWordBytes = 2;
  static constexpr int kDefaultEntries = 20000;
  static constexpr double kCoordinateLimit = 31900.0;

  CMppConverter();
  virtual ~CMppConverter() = default;

  // 0 on success; 1 when the file does not exist; 2 when the columns cannot
  // be allocated; 3 when it cannot be read. The header is not yet parsed.
  int Read(const std::filesystem::path& path);
  // The same from a whole file image in memory: 0, or 2 when the columns
  // cannot be allocated.
  int ReadImage(const unsigned char* data, std::size_t size);
  // 0 on success, 1 on a write error, 3 when the file cannot be created;
  // errors are reported. The file is replaced atomically.
  int Write(const std::filesystem::path& path);
  // The whole file image: header, then the seven columns of `count` words.
  std::vector<unsigned char> Image() const;

  bool Allocate(int n) { return AllocateColumns(n) == 1; }
  virtual bool AllocateDefault() { return Allocate(kDefaultEntries); }
  int AllocateColumns(int n);
  int Grow(int n);
  void Free();

  void ParseHeader();
  void BuildHeader();

  std::uint16_t Word(int entry, int column) const { return columns[column][entry]; }
  void SetWord(int entry, int column, std::uint16_t value) { columns[column][entry] = value; }

  unsigned char header[kHeaderSize] = {};
  std::vector<std::uint16_t> columns[7];
  int count = 0;
  int capacity = 0;
};

class CMpwConverter : public OldHeaderValues {
 public:
  static constexpr int kHeaderSize = 4096;
  static constexpr int kWordBytes = 4;
  static constexpr int kDefaultEntries = 20000;
  static constexpr double kCoordinateLimit = 2147400000.0;
  static constexpr int kEntryCountOffset = 1144;

  CMpwConverter();
  virtual ~CMpwConverter() = default;

  int Read(const std::filesystem::path& path);
  // A whole file image in memory, as CMppConverter::ReadImage.
  int ReadImage(const unsigned char* data, std::size_t size);
  int Write(const std::filesystem::path& path);
  // The clipboard image: the header, then seven columns of N entries, N the
  // real at offset 1144. 0 on success; 2 when the columns cannot be
  // allocated or the count is not a whole number of entries that the block
  // holds (an image from another process is not trusted).
  int ReadFromBuffer(const unsigned char* data, std::size_t size);
  std::vector<unsigned char> Image() const;

  bool Allocate(int n) { return AllocateColumns(n) == 1; }
  virtual bool AllocateDefault() { return Allocate(kDefaultEntries); }
  int AllocateColumns(int n);
  int Grow(int n);
  void Free();

  void ParseHeader();
  void BuildHeader();

  std::uint32_t Word(int entry, int column) const { return columns[column][entry]; }
  void SetWord(int entry, int column, std::uint32_t value) { columns[column][entry] = value; }

  unsigned char header[kHeaderSize] = {};
  std::vector<std::uint32_t> columns[7];
  int count = 0;
  int capacity = 0;
  double extents_min_x = 0.0, extents_min_y = 0.0, extents_max_x = 1.0, extents_max_y = 1.0;
  double drafter_state = 0.0;
  double drafter_angle = 0.0;
};

}  // namespace fileio
