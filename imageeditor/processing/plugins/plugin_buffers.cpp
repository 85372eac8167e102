/*
 * Cuts interleaved plane bytes out of an image for a plug-in and stores them back, and turns image
 * modes and plug-in results into answers for the rest of the program. FillPlaneBuffer and
 * StoreOutBuffer mirror each other: both check the rectangle and planes with Fits, then walk rows,
 * columns and planes in the same order, so a buffer filled with one can go back through the other
 * with the same arguments. FillMaskBuffer shifts its rectangle into the mask's own coordinates and
 * then reuses FillPlaneBuffer. No state is kept between calls.
 */
#include "imageeditor/processing/plugins/plugin_buffers.h"

#include <algorithm>
#include <new>
#include <string>

#include "platform/user_services.h"

namespace imageeditor {

namespace {

constexpr const char* kInvalidRequestText =
    "ﾌﾟﾗｸﾞｲﾝ ﾓｼﾞｭｰﾙが無効な要求を QRX に発行しました。  ﾌﾟﾗｸﾞｲﾝ ﾓｼﾞｭｰﾙは終了します。";  // 15063
constexpr const char* kUndefinedErrorText =
    "ﾌﾟﾗｸﾞｲﾝ ﾓｼﾞｭｰﾙが未定義のｴﾗｰを返しました。 (%i)";  // 1490

constexpr const char* kRefusesImageText =
    "選択したﾌﾟﾗｸﾞｲﾝ ﾌｨﾙﾀはこの画像ﾌｫｰﾏｯﾄをｻﾎﾟｰﾄしていません。";  // 1515
constexpr const char* kStillLoadingText =
    "ﾌﾟﾗｸﾞｲﾝ ﾌｨﾙﾀは現在ﾊﾞｯｸｸﾞﾗｳﾝﾄﾞでﾛｰﾄﾞしています。  ﾛｰﾄﾞが完了してﾒﾆｭｰ項目の ﾌﾟﾗｸﾞｲﾝ "
    "が表示されるまでお待ち下さい。";  // 33318

// The image's planes and whether the rectangle and planes fit it.
bool Fits(const DibLayout& layout, const VRect& rect, int first, int last) {
  // An 8-bit or 1-bit image has the single plane 0, so asking it for planes 0 to 2 fails the last
  // test below.
  const int planes = layout.bits == 24 ? 3 : 1;
  return layout.valid && (layout.bits == 1 || layout.bits == 8 || layout.bits == 24) && rect.left >= 0 &&
         rect.top >= 0 && rect.right <= static_cast<int>(layout.width) &&
         rect.bottom <= static_cast<int>(layout.height) && first >= 0 && first <= last &&
         last < planes;
}

// Byte p of pixel x in a stored row: 24-bit pixels lie blue, green, red.
std::size_t PlaneOffset(std::uint32_t bits, int x, int plane) {
  // Plane 0 is red but lies last in the pixel: for x = 2 and plane 0 the offset is 2 * 3 + 2 = 8,
  // for plane 2 (blue) it is 6.
  return bits == 24 ? static_cast<std::size_t>(x) * 3 + static_cast<std::size_t>(2 - plane)
                    : static_cast<std::size_t>(x);
}

// A pixel of a 1-bit row is its index, 0 or 1, as a byte; a stored byte
// other than 0 sets the bit.
std::uint8_t ReadPlaneByte(const std::uint8_t* row, std::uint32_t bits, int x, int plane) {
  // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
  if (bits == 1) return static_cast<std::uint8_t>(row[x >> 3] >> (7 - (x & 7)) & 1);
  return row[PlaneOffset(bits, x, plane)];
}
void WritePlaneByte(std::uint8_t* row, std::uint32_t bits, int x, int plane, std::uint8_t value) {
  if (bits != 1) {
    row[PlaneOffset(bits, x, plane)] = value;
    return;
  }
  // The same bit order as in ReadPlaneByte: x = 10 gives 0x80 >> 2 = 0x20 in byte 1. The other
  // seven pixels of the byte are kept.
  const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
  row[x >> 3] = static_cast<std::uint8_t>(value ? row[x >> 3] | bit : row[x >> 3] & ~bit);
}

}  // namespace

VRect ScaleVRect(const VRect& r, int multiply, int divide) {
  // A zero divisor means no scaling, and the rectangle comes back unchanged.
  if (divide == 0) return r;
  // The product is formed in int before the division, so 16-bit sides do not overflow on the way.
  // Division cuts towards zero: 5 * 1 / 2 is 2 and -5 * 1 / 2 is -2.
  auto scale = [&](int v) { return static_cast<std::int16_t>(v * multiply / divide); };
  return {scale(r.top), scale(r.left), scale(r.bottom), scale(r.right)};
}

int RoundFixed(std::int32_t value) {
  // Adding half in 64 bits keeps values near the top of the 32-bit range from overflowing.
  // 0x00018000 (1.5) gives 2, and -0x8000 (-0.5) gives 0.
  return static_cast<int>((static_cast<std::int64_t>(value) + 0x8000) >> 16);
}

int FillPlaneBuffer(const HDIB& image, std::vector<std::uint8_t>* buffer, const VRect& rect,
                    int first_plane, int last_plane, int* row_bytes) {
  // Both outputs are reset first, so every early return below leaves an empty buffer and row bytes
  // 0.
  buffer->clear();
  *row_bytes = 0;
  if (IsVRectEmpty(rect)) return kPluginOk;
  const DibLayout layout = LayoutOf(image);
  if (!Fits(layout, rect, first_plane, last_plane)) return kPluginBadParameters;
  const int planes = last_plane - first_plane + 1;
  // Rows are packed without padding, unlike stored image rows: three planes of a rectangle 10 wide
  // take 30 bytes a row.
  const int stride = planes * rect.width();
  try {
    buffer->resize(static_cast<std::size_t>(stride) * rect.height());
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  HDIB& source = const_cast<HDIB&>(image);  // read only
  DibAccess access(source);
  for (int r = 0; r < rect.height(); ++r) {
    const std::uint8_t* row = access.row(static_cast<std::uint32_t>(rect.top + r));
    std::uint8_t* out = buffer->data() + static_cast<std::size_t>(r) * stride;
    for (int c = 0; c < rect.width(); ++c)
      for (int p = 0; p < planes; ++p)
        out[c * planes + p] = ReadPlaneByte(row, layout.bits, rect.left + c, first_plane + p);
  }
  *row_bytes = stride;
  return kPluginOk;
}

int StoreOutBuffer(HDIB& image, const VRect& rect, int first_plane, int last_plane,
                   const std::uint8_t* data, std::size_t size) {
  // Without data there is nothing to store, which counts as success and leaves the image as it
  // was.
  if (IsVRectEmpty(rect) || !data) return kPluginOk;
  const DibLayout layout = LayoutOf(image);
  if (!Fits(layout, rect, first_plane, last_plane)) return kPluginBadParameters;
  const int planes = last_plane - first_plane + 1;
  const int stride = planes * rect.width();
  // Checked before the first write, so a short buffer is refused whole and not half stored. A 10 x
  // 4 rectangle with three planes needs 120 bytes; more is accepted and the rest ignored.
  if (size < static_cast<std::size_t>(stride) * rect.height()) return kPluginBadParameters;
  DibAccess access(image);
  for (int r = 0; r < rect.height(); ++r) {
    std::uint8_t* row = access.row(static_cast<std::uint32_t>(rect.top + r));
    const std::uint8_t* in = data + static_cast<std::size_t>(r) * stride;
    for (int c = 0; c < rect.width(); ++c)
      for (int p = 0; p < planes; ++p)
        WritePlaneByte(row, layout.bits, rect.left + c, first_plane + p, in[c * planes + p]);
  }
  return kPluginOk;
}

int FillMaskBuffer(const HDIB* mask, std::vector<std::uint8_t>* buffer, const VRect& mask_rect,
                   const VRect& filter_rect, int* row_bytes) {
  buffer->clear();
  *row_bytes = 0;
  if (IsVRectEmpty(mask_rect)) return kPluginOk;
  if (!mask) return kPluginBadParameters;
  // The mask begins at the filter rectangle's corner: mask row 30 under a filter rectangle with
  // top 20 is row 10 of the mask.
  const VRect moved{static_cast<std::int16_t>(mask_rect.top - filter_rect.top),
                    static_cast<std::int16_t>(mask_rect.left - filter_rect.left),
                    static_cast<std::int16_t>(mask_rect.bottom - filter_rect.top),
                    static_cast<std::int16_t>(mask_rect.right - filter_rect.left)};
  const DibLayout layout = LayoutOf(*mask);
  if (layout.bits != 8 || !Fits(layout, moved, 0, 0)) return kPluginBadParameters;
  return FillPlaneBuffer(*mask, buffer, moved, 0, 0, row_bytes);
}

bool FilterTakesImage(std::uint16_t modes, std::uint32_t bits, bool grey) {
  switch (bits) {
    case 1: return (modes & 1) != 0;
    // A grey 8-bit image also passes as indexed, because its pixel bytes are palette indexes as
    // well.
    case 8: return grey ? (modes & (2 | 4)) != 0 : (modes & 4) != 0;
    case 24: return (modes & 8) != 0;
    default: return false;
  }
}

void ShowFilterRefusesImage() {
  platform::UserServices().MessageBox(kRefusesImageText, "", platform::kMbOk);
}

void ShowPluginsStillLoading() {
  platform::UserServices().MessageBox(kStillLoadingText, "", platform::kMbOk);
}

int PluginImageMode(std::uint32_t bits, bool grey) {
  if (bits == 1) return 0;
  if (bits == 24) return 3;
  return grey ? 1 : 2;
}

bool FilterCaseWantsWholeImage(std::uint32_t filter_case) {
  return (filter_case >> 16 & 0x03) != 0;
}

Status PluginErrorToStatus(int result) {
  // Meant for results other than 0, since kPluginOk has no case here and would fall to the
  // default.
  switch (result) {
    case 1:
    case 5:
    case -30900:
    case -30901:
      return kCancelled;
    case -30902:
    case -30903:
    case kPluginBadParameters:
      platform::UserServices().MessageBox(kInvalidRequestText, "", platform::kMbOk);
      return kCancelled;
    default: {
      std::string text = kUndefinedErrorText;
      // The number is put in by hand, so the text must keep its "%i": without it find gives npos
      // and replace throws.
      text.replace(text.find("%i"), 2, std::to_string(result));
      platform::UserServices().MessageBox(text, "", platform::kMbOk);
      return kBadArgument;
    }
  }
}

}  // namespace imageeditor
