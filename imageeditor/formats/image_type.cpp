// The format of a file from its first bytes.
#include "imageeditor/formats/format_library.h"
#include "imageeditor/formats/metafile.h"

#include <algorithm>

namespace imageeditor {

// Fills the size fields of an info record and names a file's format from its bytes. ImageType
// tries its marks in order and the first match wins, while PickRLEType separates only the two
// kinds of RLE source. FillImageSize reports one plane, so a caller with planar data, such as
// InfoIMG, must set bits_per_plane and planes after calling it.
void FillImageSize(ImageFileInfoRecord* info, std::uint32_t width, std::uint32_t height, int bits,
                   std::size_t file_size) {
  info->width = width;
  info->height = height;
  info->bits_per_plane = static_cast<std::uint16_t>(bits);
  info->planes = 1;
  info->max_colours = bits >= 24 ? 1u << 24 : 1u << bits;
  // Depths are rounded up to one a DIB is stored in: 5 bits gives 32 colours above but is sized as
  // 8 bits per pixel, and 16 bits is sized as 24.
  const std::uint32_t dib_bits = bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 24;
  // The minimum is taken before the narrowing cast, so a huge picture reports UINT32_MAX instead
  // of a wrapped, small size.
  info->uncompressed_size = static_cast<std::uint32_t>(
      std::min<std::size_t>(DibStride(width, dib_bits) * height, UINT32_MAX));
  info->file_size = static_cast<std::uint32_t>(std::min<std::size_t>(file_size, UINT32_MAX));
}

std::uint16_t ImageType(std::string_view bytes) {
  // substr shortens at the end of the data, so input shorter than the mark, even empty, compares
  // unequal.
  auto starts = [&](std::string_view magic) { return bytes.substr(0, magic.size()) == magic; };
  if (starts("BM")) return kCodeBmp;
  if (starts("GIF87a") || starts("GIF89a")) return kCodeGif;
  if (starts("\xFF\xD8\xFF")) return kCodeJpg;
  if (starts("\x89PNG\r\n\x1A\n")) return kCodePng;
  // The explicit length keeps the NUL inside each mark; a plain literal would end there, leaving
  // "MM" to match far more.
  if (starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4))) return kCodeTif;
  // The separator after the digit is required: "P6\n" is a PPM, "P65" is not.
  if (bytes.size() >= 3 && bytes[0] == 'P' &&
      (bytes[2] == ' ' || bytes[2] == '\n' || bytes[2] == '\r' || bytes[2] == '\t' || bytes[2] == '#')) {
    switch (bytes[1]) {
      case '1': case '4': return kCodePbm;
      case '2': case '5': return kCodePgm;
      case '3': case '6': return kCodePpm;
      default: break;
    }
  }
  if (starts("\x59\xA6\x6A\x95")) return kCodeRas;
  if (starts("8BPS")) return kCodePsd;
  if (starts("\xD7\xCD\xC6\x9A")) return kCodeWmf;
  if (starts("\xFFWPC")) return kCodeWpg;
  if (starts("\x34\x12")) return kCodePic;
  if (starts("\x1BGH") || starts("\x1BGM")) return kCodeRle;
  if (IsPhotoCd(bytes)) return kCodePcd;
  if (starts("DanM") || starts("LinS")) return kCodeMsp;
  if (starts("\x50\xC3") || starts("\x51\xC3") || starts("\x52\xC3")) return kCodeClp;
  // The size is tested first because substr throws when its start lies past the end.
  if (starts("FORM") && bytes.size() >= 12 && (bytes.substr(8, 4) == "ILBM" || bytes.substr(8, 4) == "PBM "))
    return kCodeIff;
  // MacPaint files copied with their MacBinary header name their type.
  if (bytes.size() >= 128 && bytes[0] == 0 && bytes.substr(65, 4) == "PNTG") return kCodeMac;
  // PCX: the maker byte 10, a known version, packed or plain, 1-8 bits.
  if (bytes.size() >= 4 && bytes[0] == '\x0A' && (bytes[1] == 0 || (bytes[1] >= 2 && bytes[1] <= 5)) &&
      (bytes[2] == 0 || bytes[2] == 1) && (bytes[3] == 1 || bytes[3] == 2 || bytes[3] == 4 || bytes[3] == 8))
    return kCodePcx;
  if (IsLotusPic(bytes)) return kTypeLotusPic;
  // Targa files have no mark at the start; files of version 2 end in one.
  if (bytes.size() >= 18 + 26 && bytes.substr(bytes.size() - 18) == std::string_view("TRUEVISION-XFILE.\0", 18))
    return kCodeTga;
  // GEM images and MacPaint pages without a MacBinary header have no test of their own above.
  return kCodeNone;
}

// Writes *kind only on success.
Status PickRLEType(std::string_view bytes, std::uint8_t* kind) {
  if (!kind) return kBadArgument;
  if (bytes.substr(0, 2) == "BM") {
    *kind = 1;
    return kOk;
  }
  // CompuServe RLE pictures begin with Esc G H or Esc G M.
  if (bytes.size() >= 3 && bytes[0] == '\x1B' && bytes[1] == 'G' && (bytes[2] == 'H' || bytes[2] == 'M')) {
    *kind = 10;
    return kOk;
  }
  return kWrongKind;
}

}  // namespace imageeditor
