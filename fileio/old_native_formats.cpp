/*
 * Moves a drawing file between disk bytes and a converter's header and seven columns, with one set
 * of templates serving both word sizes. Reading checks the path, loads all the bytes, sizes the
 * columns from the byte count and copies the header raw; ParseHeader then turns those bytes into
 * drawing values as a separate step. Saving runs the other way: BuildHeader writes the values over
 * the kept header bytes, and Image joins header and columns for the atomic writer. BuildHeader
 * therefore has to run before Write or Image, which copy the header as it stands. A codec and an
 * offset table carry the differences between the two headers.
 */
#include "fileio/old_native_formats.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <system_error>

#include "fileio/byte_order.h"
#include "geometry/format_double.h"
#include "platform/atomic_file.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

constexpr int kWriteErrorMessage = 40100;
constexpr int kCannotCreateMessage = 40103;

void ReportWithPath(int message, const std::filesystem::path& path) {
  std::string text(platform::MessageText(message));
  text += '\n';
  text += path.string();
  platform::UserServices().MessageBox(text, "", platform::kMbOk | platform::kMbIconExclamation);
}

// MBF singles of the MPP header.
double LoadMbf(const unsigned char* p) {
  // The conversion works on bytes and the result is copied into the float, because reading the
  // byte array through a float pointer would be undefined behaviour.
  std::uint8_t ieee[4];
  geometry::ConvertMbfToIeee(p, ieee);
  float value;
  std::memcpy(&value, ieee, sizeof value);
  return value;
}

// The value is narrowed to a float first, so about seven significant digits survive: 16,777,217 is
// stored as 16,777,216.
void StoreMbf(unsigned char* p, double value) {
  const float single = static_cast<float>(value);
  std::uint8_t ieee[4];
  std::memcpy(ieee, &single, sizeof ieee);
  geometry::ConvertIeeeToMbf(ieee, p);
}

// A header real that is not a finite number keeps the value the converter
// already holds, so a damaged header never puts NaN into the drawing.
void TakeFinite(double value, double* field) {
  if (std::isfinite(value)) *field = value;
}

// 256 layer flags as bits, most significant bit first.
void LoadLayerBits(const unsigned char* p, unsigned char* flags) {
  for (int n = 0; n < 256; ++n) flags[n] = (p[n / 8] >> (7 - n % 8)) & 1;
}

// Takes any nonzero flag as set. The 32 bytes are cleared first because bits are only ORed in;
// otherwise a layer switched off since the file was read would keep its old bit. Flag 10 lands in
// byte 1 under the mask 0x20.
void StoreLayerBits(unsigned char* p, const unsigned char* flags) {
  std::memset(p, 0, 32);
  for (int n = 0; n < 256; ++n)
    if (flags[n]) p[n / 8] |= static_cast<unsigned char>(1 << (7 - n % 8));
}

// The header's real accessors and limits, the only differences between the
// two layouts that parsing and building care about.
struct RealCodec {
  double (*load)(const unsigned char*);
  void (*store)(unsigned char*, double);
  // Bytes per real, and so also the distance from an X to the Y stored after it.
  int size;
  // Largest magnitude in file units that StoreWindow writes; StorePoint does not apply it.
  double limit;
};

const RealCodec kMbfCodec{LoadMbf, StoreMbf, 4, CMppConverter::kCoordinateLimit};
const RealCodec kIeeeCodec{LoadF64, StoreF64, 8, CMpwConverter::kCoordinateLimit};

// File Y runs opposite to drawing Y, hence the minus sign. With origin_y 100 and scale 0.5, file Y
// 300 becomes -(300 - 100) * 0.5 = -100.
double ToDrawingX(const OldHeaderValues& v, double x) { return (x - v.origin_x) * v.scale; }
double ToDrawingY(const OldHeaderValues& v, double y) { return -(y - v.origin_y) * v.scale; }
// Goes back to file units from the export centre, not from origin_x as ToDrawingX does. The two
// agree once the header is built with origin_x 0: the stored origin is then the file position of
// drawing X 0, and subtracting it on reading cancels centre and offset. The scale must not be zero
// here.
double ToFileX(const OldHeaderValues& v, double x) { return (x - v.centre_x) / v.scale - v.offset_x; }
double ToFileY(const OldHeaderValues& v, double y) { return -(y - v.centre_y) / v.scale - v.offset_y; }

void LoadPoint(const RealCodec& c, const unsigned char* p, const OldHeaderValues& v, double* x,
               double* y) {
  const double fx = c.load(p), fy = c.load(p + c.size);
  // A point is taken whole or not at all, so a bad Y cannot pair a new X with the old Y.
  if (!std::isfinite(fx) || !std::isfinite(fy)) return;
  *x = ToDrawingX(v, fx);
  *y = ToDrawingY(v, fy);
}

void StorePoint(const RealCodec& c, unsigned char* p, const OldHeaderValues& v, double x, double y) {
  c.store(p, ToFileX(v, x));
  c.store(p + c.size, ToFileY(v, y));
}

// A window stored as left X, top Y, right X; the bottom follows from the
// width at the 0.625 aspect of the screens the format was made for.
void LoadWindow(const RealCodec& c, const unsigned char* p, const OldHeaderValues& v, OldWindow* w) {
  const double lx = c.load(p), ty = c.load(p + c.size), rx = c.load(p + 2 * c.size);
  if (!std::isfinite(lx) || !std::isfinite(ty) || !std::isfinite(rx)) return;
  w->left = ToDrawingX(v, lx);
  w->top = ToDrawingY(v, ty);
  w->right = ToDrawingX(v, rx);
  // The bottom is computed in drawing units, where Y grows upwards: left 0, right 100 and top 100
  // give 100 - 62.5 = 37.5.
  w->bottom = w->top - (w->right - w->left) * 0.625;
}

// Only three reals are written, so a window of another aspect comes back with a different bottom.
// With empty_as_zero a window without width and height becomes three zeros; LoadWindow turns these
// into equal left and right and equal top and bottom, so it is still recognised as empty on the
// next save.
void StoreWindow(const RealCodec& c, unsigned char* p, const OldHeaderValues& v, const OldWindow& w,
                 bool empty_as_zero) {
  if (empty_as_zero && w.left == w.right && w.bottom == w.top) {
    for (int i = 0; i < 3; ++i) c.store(p + i * c.size, 0.0);
    return;
  }
  const double values[3] = {ToFileX(v, w.left), ToFileY(v, w.top), ToFileX(v, w.right)};
  // Clamping keeps a window that reaches beyond the drawing within the file's coordinate range, at
  // the price of moving its edges.
  for (int i = 0; i < 3; ++i) c.store(p + i * c.size, std::clamp(values[i], -c.limit, c.limit));
}

void LoadComment(const unsigned char* p, char* comment) {
  std::memcpy(comment, p, 120);
  // The field may fill all 120 bytes without a terminator, so the last one is forced to zero and
  // at most 119 characters remain.
  comment[119] = '\0';
}

void StoreComment(unsigned char* p, const char* comment) {
  std::memcpy(p, comment, 120);
  p[119] = 0;
}

// Offsets of the shared fields in each layout.
struct HeaderLayout {
  // These are byte offsets from the start of the header, except view_stride, the distance between
  // two saved views, and locked_version, the first version whose header holds the lock bits.
  int scale, origin;
  int point_a, grid_origin, grid_spacing;
  int view_window, visible, locked, locked_version, denominator, point_b;
  int views, view_stride, comment;
};

// The stride is three reals, so nine MPP views fill 280 to 387 and the comment follows at 388; in
// MPW they fill 560 to 775 and it follows at 776.
constexpr HeaderLayout kMppLayout{4, 8, 164, 172, 180, 188, 200, 248, 5, 236, 240, 280, 12, 388};
constexpr HeaderLayout kMpwLayout{8, 16, 328, 344, 360, 376, 400, 432, 4, 472, 480, 560, 24, 776};

// Reads only the fields that the stored version has; the others keep what the converter holds.
// Scale and origin must come first, because LoadPoint and LoadWindow convert with them.
void ParseShared(const RealCodec& c, const HeaderLayout& l, const unsigned char* h,
                 OldHeaderValues* v) {
  const double version = c.load(h);
  // The bound keeps the cast within int, as casting a larger double is undefined. An unusable
  // version counts as 0, which skips every field below.
  v->version = std::isfinite(version) && std::fabs(version) < 1e6 ? static_cast<int>(version) : 0;
  if (v->version >= 1) {
    TakeFinite(c.load(h + l.scale), &v->scale);
    TakeFinite(c.load(h + l.origin), &v->origin_x);
    TakeFinite(c.load(h + l.origin + c.size), &v->origin_y);
  }
  if (v->version >= 3) {
    LoadPoint(c, h + l.point_a, *v, &v->point_a_x, &v->point_a_y);
    LoadPoint(c, h + l.grid_origin, *v, &v->grid_origin_x, &v->grid_origin_y);
    TakeFinite(c.load(h + l.grid_spacing), &v->grid_spacing_x);
    TakeFinite(c.load(h + l.grid_spacing + c.size), &v->grid_spacing_y);
  }
  if (v->version >= 4) {
    LoadWindow(c, h + l.view_window, *v, &v->view_window);
    LoadLayerBits(h + l.visible, v->visible_layers);
    TakeFinite(c.load(h + l.denominator), &v->scale_denominator);
    LoadPoint(c, h + l.point_b, *v, &v->point_b_x, &v->point_b_y);
  }
  // The gate differs by format: a version 4 MPW header supplies lock bits, a version 4 MPP header
  // does not.
  if (v->version >= l.locked_version) LoadLayerBits(h + l.locked, v->locked_layers);
  if (v->version >= 5) {
    for (int k = 0; k < 9; ++k) LoadWindow(c, h + l.views + l.view_stride * k, *v, &v->views[k]);
    LoadComment(h + l.comment, v->comment);
  }
}

// Writes into the existing header, so bytes outside the fields of v.version stay as they were
// read. Scale, centre and offset must be set beforehand, since every stored point and window is
// converted with them.
void BuildShared(const RealCodec& c, const HeaderLayout& l, unsigned char* h,
                 const OldHeaderValues& v) {
  c.store(h, v.version);
  if (v.version >= 1) {
    c.store(h + l.scale, v.scale);
    // The origin is treated as a drawing point here, whereas ParseShared leaves it in file units.
    StorePoint(c, h + l.origin, v, v.origin_x, v.origin_y);
  }
  if (v.version >= 3) {
    StorePoint(c, h + l.point_a, v, v.point_a_x, v.point_a_y);
    StorePoint(c, h + l.grid_origin, v, v.grid_origin_x, v.grid_origin_y);
    c.store(h + l.grid_spacing, v.grid_spacing_x);
    c.store(h + l.grid_spacing + c.size, v.grid_spacing_y);
  }
  if (v.version >= 4) {
    StoreWindow(c, h + l.view_window, v, v.view_window, false);
    StoreLayerBits(h + l.visible, v.visible_layers);
    c.store(h + l.denominator, v.scale_denominator);
    StorePoint(c, h + l.point_b, v, v.point_b_x, v.point_b_y);
  }
  if (v.version >= l.locked_version) StoreLayerBits(h + l.locked, v.locked_layers);
  if (v.version >= 5) {
    for (int k = 0; k < 9; ++k)
      StoreWindow(c, h + l.views + l.view_stride * k, v, v.views[k], true);
    StoreComment(h + l.comment, v.comment);
  }
}

// Column storage shared by both converters.
template <typename Word>
int AllocateColumnsOf(std::vector<Word> (&columns)[7], int n, int* capacity) {
  if (n < 0) return 0;
  try {
    // All seven columns are built aside and swapped in only when every allocation has succeeded,
    // so a failure leaves the old entries and capacity untouched.
    std::vector<Word> fresh[7];
    for (auto& column : fresh) column.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < 7; ++i) columns[i].swap(fresh[i]);
  } catch (const std::bad_alloc&) {
    return 0;
  } catch (const std::length_error&) {
    return 0;
  }
  *capacity = n;
  return 1;
}

template <typename Word>
int GrowColumnsOf(std::vector<Word> (&columns)[7], int n, int* capacity) {
  if (n < 0) return 0;
  try {
    // Existing entries are kept and new ones are zero. If a later column cannot grow, earlier ones
    // are already longer, but the unchanged capacity is still a length that all seven have.
    for (auto& column : columns) column.resize(static_cast<std::size_t>(n), 0);
  } catch (const std::bad_alloc&) {
    return 0;
  } catch (const std::length_error&) {
    return 0;
  }
  *capacity = n;
  return 1;
}

// The file's column length must be exactly n, because p simply runs on from one column to the
// next: with n = 3, the second word of entry 1 is word 4 of the data.
template <typename Word>
void LoadColumns(const unsigned char* p, int n, std::vector<Word> (&columns)[7]) {
  for (int column = 0; column < 7; ++column)
    for (int i = 0; i < n; ++i, p += sizeof(Word))
      columns[column][i] = sizeof(Word) == 2 ? static_cast<Word>(LoadU16(p)) : static_cast<Word>(LoadU32(p));
}

template <typename Word>
std::vector<unsigned char> ImageOf(const unsigned char* header, std::size_t header_size,
                                   const std::vector<Word> (&columns)[7], int count) {
  // Only the first `count` entries are written, not the whole capacity: an MPP with 10 entries
  // takes 1024 + 7 * 2 * 10 = 1164 bytes.
  std::vector<unsigned char> image(header_size + 7 * sizeof(Word) * static_cast<std::size_t>(count));
  std::memcpy(image.data(), header, header_size);
  unsigned char* p = image.data() + header_size;
  for (int column = 0; column < 7; ++column)
    for (int i = 0; i < count; ++i, p += sizeof(Word)) {
      if constexpr (sizeof(Word) == 2) StoreU16(p, columns[column][i]);
      else StoreU32(p, columns[column][i]);
    }
  return image;
}

// Takes a whole file image: 2 when out of memory.
template <typename Converter>
int ReadImageInto(const unsigned char* data, std::size_t size, Converter* converter) {
  constexpr std::size_t kEntryBytes = 7 * Converter::kWordBytes;
  // Bytes that do not fill a whole entry are ignored: an MPP image of 1050 bytes has 26 after the
  // header, which makes one entry of 14.
  const std::size_t entries =
      size > static_cast<std::size_t>(Converter::kHeaderSize) ? (size - Converter::kHeaderSize) / kEntryBytes
                                                               : 0;
  if (entries > 0x7FFFFFFF / kEntryBytes) return 2;
  const int n = static_cast<int>(entries);
  if (!converter->Allocate(n)) return 2;
  // An image shorter than the header leaves zeros in the rest. This comes after Allocate, so
  // running out of memory does not disturb the header already held.
  std::memset(converter->header, 0, Converter::kHeaderSize);
  if (size > 0) std::memcpy(converter->header, data, std::min<std::size_t>(size, Converter::kHeaderSize));
  if (n > 0) LoadColumns(data + Converter::kHeaderSize, n, converter->columns);
  converter->count = n;
  return 0;
}

// Reads a file image: 1 missing, 3 unreadable, 2 out of memory.
template <typename Converter>
int ReadFileInto(const std::filesystem::path& path, Converter* converter) {
  std::error_code error;
  // The error_code overload reports failure as false instead of throwing, so a directory or an
  // inaccessible path also returns 1.
  if (!std::filesystem::is_regular_file(path, error)) return 1;
  std::string bytes;
  if (!platform::ReadWholeFile(path, &bytes)) return 3;
  return ReadImageInto(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), converter);
}

template <typename Converter>
int WriteFileFrom(const std::filesystem::path& path, const Converter& converter) {
  platform::AtomicFileWriter writer;
  if (!writer.Open(path)) {
    ReportWithPath(kCannotCreateMessage, path);
    return 3;
  }
  const std::vector<unsigned char> image = converter.Image();
  if (!writer.Write(image.data(), image.size()) || !writer.Commit()) {
    writer.Discard();
    ReportWithPath(kWriteErrorMessage, path);
    return 1;
  }
  return 0;
}

}  // namespace

OldHeaderValues::OldHeaderValues() {
  // Until a header with layer bits is parsed, every layer is shown and none is locked.
  std::memset(visible_layers, 1, sizeof visible_layers);
  std::memset(locked_layers, 0, sizeof locked_layers);
}

// ---- MPP ------------------------------------------------------------------

CMppConverter::CMppConverter() = default;

int CMppConverter::Read(const std::filesystem::path& path) { return ReadFileInto(path, this); }

int CMppConverter::ReadImage(const unsigned char* data, std::size_t size) {
  return ReadImageInto(data, size, this);
}

int CMppConverter::Write(const std::filesystem::path& path) { return WriteFileFrom(path, *this); }

std::vector<unsigned char> CMppConverter::Image() const {
  return ImageOf(header, kHeaderSize, columns, count);
}

int CMppConverter::AllocateColumns(int n) { return AllocateColumnsOf(columns, n, &capacity); }

int CMppConverter::Grow(int n) { return GrowColumnsOf(columns, n, &capacity); }

void CMppConverter::Free() {
  // Swapping with an empty vector gives the memory back, which clear() would not do. The header
  // and its parsed values stay.
  for (auto& column : columns) std::vector<std::uint16_t>().swap(column);
  count = 0;
  capacity = 0;
}

void CMppConverter::ParseHeader() { ParseShared(kMbfCodec, kMppLayout, header, this); }

void CMppConverter::BuildHeader() { BuildShared(kMbfCodec, kMppLayout, header, *this); }

// ---- MPW ------------------------------------------------------------------

CMpwConverter::CMpwConverter() {
  view_window.right = 100.0;
  view_window.top = 100.0;
}

int CMpwConverter::Read(const std::filesystem::path& path) { return ReadFileInto(path, this); }

int CMpwConverter::ReadImage(const unsigned char* data, std::size_t size) {
  return ReadImageInto(data, size, this);
}

int CMpwConverter::Write(const std::filesystem::path& path) { return WriteFileFrom(path, *this); }

int CMpwConverter::ReadFromBuffer(const unsigned char* data, std::size_t size) {
  if (data == nullptr || size < static_cast<std::size_t>(kHeaderSize)) return 2;
  // The count comes from the header, not from the block's size, since a clipboard block may be
  // longer than the data put into it.
  const double stored = LoadF64(data + kEntryCountOffset);
  const std::size_t room = (size - kHeaderSize) / (7 * kWordBytes);
  // The comparison is made in double before the cast, so NaN, negative and oversized counts are
  // all refused. A block of 4376 bytes has room for 280 / 28 = 10 entries, and a count of 11
  // returns 2.
  if (!std::isfinite(stored) || stored < 0 || stored > static_cast<double>(room)) return 2;
  const int n = static_cast<int>(stored);
  if (!Allocate(n)) return 2;
  std::memcpy(header, data, kHeaderSize);
  LoadColumns(data + kHeaderSize, n, columns);
  count = n;
  return 0;
}

std::vector<unsigned char> CMpwConverter::Image() const {
  return ImageOf(header, kHeaderSize, columns, count);
}

int CMpwConverter::AllocateColumns(int n) { return AllocateColumnsOf(columns, n, &capacity); }

int CMpwConverter::Grow(int n) { return GrowColumnsOf(columns, n, &capacity); }

void CMpwConverter::Free() {
  for (auto& column : columns) std::vector<std::uint32_t>().swap(column);
  count = 0;
  capacity = 0;
}

void CMpwConverter::ParseHeader() {
  ParseShared(kIeeeCodec, kMpwLayout, header, this);
  if (version >= 5) {
    double x0 = LoadF64(header + 968), y0 = LoadF64(header + 976);
    double x1 = LoadF64(header + 984), y1 = LoadF64(header + 992);
    // The box is replaced only when all four reals are finite, so old and new corners never mix.
    if (std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)) {
      extents_min_x = ToDrawingX(*this, x0);
      extents_min_y = ToDrawingY(*this, y0);
      extents_max_x = ToDrawingX(*this, x1);
      extents_max_y = ToDrawingY(*this, y1);
    }
  }
  if (version >= 6) {
    TakeFinite(LoadF64(header + 1072), &drafter_state);
    TakeFinite(LoadF64(header + 1080), &drafter_angle);
  }
}

void CMpwConverter::BuildHeader() {
  BuildShared(kIeeeCodec, kMpwLayout, header, *this);
  if (version >= 1)
    for (int offset : {88, 96, 168, 176, 248, 256}) StoreF64(header + offset, 1000.0);
  if (version >= 5) {
    const double file[4] = {ToFileX(*this, extents_min_x), ToFileY(*this, extents_min_y),
                            ToFileX(*this, extents_max_x), ToFileY(*this, extents_max_y)};
    for (int i = 0; i < 4; ++i) {
      // Limited before the cast, which would be undefined outside 32 bits: 3,000,000,000 is stored
      // as 2,147,483,647, while the double beside it keeps the full value.
      const double clamped = std::clamp(std::trunc(file[i]), -2147483648.0, 2147483647.0);
      StoreI32(header + 952 + 4 * i, static_cast<std::int32_t>(clamped));
      // These doubles are what ParseHeader reads back; the integers at 952 to 967 are only
      // written. For i = 2 the integer goes to 960 and the double to 984.
      StoreF64(header + 968 + 8 * i, file[i]);
    }
    StoreF64(header + 1000, ToFileX(*this, point_a_x));
    StoreF64(header + 1008, ToFileY(*this, point_a_y));
    StoreF64(header + 1016, scale_denominator);
  }
  if (version >= 6) {
    StoreF64(header + 1048, ToFileX(*this, point_a_x));
    StoreF64(header + 1056, ToFileY(*this, point_a_y));
    StoreF64(header + 1064, scale_denominator);
    StoreF64(header + 1072, drafter_state);
    StoreF64(header + 1080, drafter_angle);
    std::memset(header + 1088, 0, 24);
    // The count is fixed at this moment, so the entries must be complete before the header is
    // built. ReadFromBuffer uses it as the column length, and a stale value would shift every
    // column after the first.
    StoreF64(header + kEntryCountOffset, count);
  }
}

}  // namespace fileio
