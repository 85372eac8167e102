// The image-file formats the editor reads, describes and writes: per format
// an Info, a Decode and an Encode over the file's bytes in memory, the
// content detection, and the record that describes a file.
//
// Decoders check every header field, table size, run and stride against the
// bytes present: a damaged file gives 202 or 300, a side above 65,535 or a
// picture too large to hold 101 or 102; never a read past the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "imageeditor/dib.h"

namespace imageeditor {

// Format codes of opened files (1000: none).
enum FormatCode : std::uint16_t {
  kCodeBmp = 0,
  kCodeClp = 2,
  kCodeCut = 3,
  kCodeDib = 4,
  kCodeGif = 6,
  kCodeIff = 7,
  kCodeImg = 8,
  kCodeJif = 10,
  kCodeJpg = 11,
  kCodeLbm = 12,
  kCodeMac = 13,
  kCodeMsp = 14,
  kCodePcd = 15,
  kCodePcx = 16,
  kCodePic = 17,
  kCodeRas = 18,
  kCodeRle = 19,
  kCodeTga = 20,
  kCodeTif = 21,
  kCodeWmf = 22,
  kCodeWpg = 23,
  kCodeRaw = 103,
  kCodePsd = 106,
  kCodePbm = 107,
  kCodePgm = 108,
  kCodePpm = 109,
  kCodePng = 110,
  kCodeCgm = 111,
  kCodeLotusPic = 112,
  kCodePct = 113,
  kCodeNone = 1000,
};
// What ImageType answers for a Lotus PIC chart (opened as kCodeLotusPic).
constexpr std::uint16_t kTypeLotusPic = 506;

// The description of an image file, 284 bytes as stored.
struct ImageFileInfoRecord {
  char path[256] = {};
  std::uint16_t sub_type = 0;
  std::uint16_t compression = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint16_t bits_per_plane = 0;
  std::uint16_t planes = 0;
  std::uint32_t max_colours = 0;
  std::uint32_t uncompressed_size = 0;
  std::uint32_t file_size = 0;
};
static_assert(sizeof(ImageFileInfoRecord) == 284);
static_assert(offsetof(ImageFileInfoRecord, sub_type) == 256);
static_assert(offsetof(ImageFileInfoRecord, compression) == 258);
static_assert(offsetof(ImageFileInfoRecord, width) == 260);
static_assert(offsetof(ImageFileInfoRecord, height) == 264);
static_assert(offsetof(ImageFileInfoRecord, bits_per_plane) == 268);
static_assert(offsetof(ImageFileInfoRecord, planes) == 270);
static_assert(offsetof(ImageFileInfoRecord, max_colours) == 272);
static_assert(offsetof(ImageFileInfoRecord, uncompressed_size) == 276);
static_assert(offsetof(ImageFileInfoRecord, file_size) == 280);

// Fills the size fields of a description: width, height, bits per plane
// (one plane), the largest colour count and the size of the picture unpacked.
void FillImageSize(ImageFileInfoRecord* info, std::uint32_t width, std::uint32_t height, int bits,
                   std::size_t file_size);

// The format code found from the content, kCodeNone when no format here
// recognises it.
std::uint16_t ImageType(std::string_view bytes);

// 1 for a Windows RLE file, 10 for a CompuServe RLE file; 300 otherwise.
Status PickRLEType(std::string_view bytes, std::uint8_t* kind);

// What a decoder hands back besides the image.
struct DecodedImage {
  HDIB image;
  HDIB alpha;                  // 8-bit grey mask of the image's size, or none
  int transparent_index = -1;  // palette index of the transparent colour
};

// Info fills the record from the file's bytes (the path is the caller's).
// Decode makes a new image; on failure `out` holds none.
Status InfoBMP(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodeBMP(std::string_view bytes, DecodedImage* out);
// kind: 0 Windows RGB, 1 OS/2, 2 Windows RLE (4 or 8 bits).
Status EncodeBMP(const HDIB& dib, int kind, std::string* out);

Status InfoJPG(std::string_view bytes, ImageFileInfoRecord* info);
// flags: 1 the fast integer DCT, 2 the floating-point DCT.
Status DecodeJPG(std::string_view bytes, int flags, DecodedImage* out);
// flags: 1 progressive, 8 the fast integer DCT, 16 the floating-point DCT.
Status EncodeJPG(const HDIB& dib, int quality, int dpi, int flags, std::string* out);

Status InfoPNG(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodePNG(std::string_view bytes, DecodedImage* out);
// transparent_index 0xFFFF: none. The alpha mask, when given, becomes the
// alpha channel of a grey or 24-bit image.
Status EncodePNG(const HDIB& dib, const HDIB* alpha, bool interlaced, bool grey,
                 std::uint16_t transparent_index, std::string* out);

Status InfoGIF(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodeGIF(std::string_view bytes, DecodedImage* out);
Status EncodeGIF(const HDIB& dib, bool version89a, bool interlaced,
                 std::uint16_t transparent_index, std::string* out);

Status InfoTIF(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodeTIF(std::string_view bytes, DecodedImage* out);
// compression: 1 none, 2 CCITT RLE, 3 fax group 3, 5 LZW, 32773 PackBits.
Status EncodeTIF(const HDIB& dib, const HDIB* alpha, int compression, bool grey, int dpi,
                 std::string* out);

Status InfoPXM(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodePXM(std::string_view bytes, DecodedImage* out);
// save_format 14 PBM, 17 PGM, 20 PPM; binary or ASCII.
Status EncodePXM(const HDIB& dib, int save_format, bool binary, std::string_view program,
                 std::string* out);

// Truevision Targa. Info's sub-type is the file's image type (1 colour
// mapped, 2 true colour, 3 grey, plus 8 when run-length packed). Decode
// gives 8 bits for mapped and grey files, 24 bits otherwise, with the alpha
// channel of a 32-bit file as the mask. Encode: depth 8 from an 8-bit
// picture (its colour table as the map), 16 or 24 from a 24-bit picture; an
// alpha mask makes a 24-bit file one of 32 bits.
Status InfoTGA(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodeTGA(std::string_view bytes, DecodedImage* out);
Status EncodeTGA(const HDIB& dib, const HDIB* alpha, int depth, bool compressed, std::string* out);

// ZSoft PCX. Info's sub-type is the file's version, its bits per plane and
// planes the file's own. Encode: version 0 takes 1 bit, version 2 1 or 4
// bits, version 5 every depth; dpi is stored in both resolution fields.
Status InfoPCX(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodePCX(std::string_view bytes, DecodedImage* out);
Status EncodePCX(const HDIB& dib, int version, int dpi, std::string* out);

// Sun raster. Info's sub-type is the file's type (1 plain, 2 packed, 3 RGB
// order). Decode gives 1, 8 or 24 bits. Encode writes 1, 8 or 24 bits
// (8 bits with the colour table as the map, 1 bit without a map, a set bit
// the darker colour), packed or plain.
Status InfoRAS(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodeRAS(std::string_view bytes, DecodedImage* out);
Status EncodeRAS(const HDIB& dib, bool packed, std::string* out);

// MacPaint: one 576 x 720 page of 1 bit. Info's compression is 1 when the
// file leads with a MacBinary header. Encode takes exactly such a page; it
// writes the MacBinary header unless `headerless`.
Status InfoMAC(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodeMAC(std::string_view bytes, DecodedImage* out);
Status EncodeMAC(const HDIB& dib, bool headerless, std::string* out);

// Photoshop: the merged picture. Info's sub-type is the colour mode (0
// bitmap, 1 grey, 2 indexed, 3 RGB, 4 CMYK, 8 duotone), its compression 1
// when packed. Decode gives 1, 8 or 24 bits, an alpha channel of grey and
// RGB pictures as the mask. Encode writes packed bitmap, grey (`grey`, or a
// grey colour table), indexed or RGB pictures.
Status InfoPSD(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodePSD(std::string_view bytes, DecodedImage* out);
Status EncodePSD(const HDIB& dib, bool grey, std::string* out);

// Amiga IFF ("ILBM" planes, "PBM " chunky). Info's compression is the
// file's (1 ByteRun1); its planes the file's. Decode gives 1, 4, 8 bits, or
// 24 for 24 planes and hold-and-modify. Encode writes the planes of a
// picture of 1 to 8 bits with its colour map, packed or plain.
Status InfoIFF(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodeIFF(std::string_view bytes, DecodedImage* out);
Status EncodeIFF(const HDIB& dib, bool compressed, std::string* out);

// Windows clipboard files: the CF_DIB (or CF_DIBV5) entry's packed image.
// Encode writes a Windows 3.x file of one CF_DIB entry.
Status InfoCLP(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodeCLP(std::string_view bytes, DecodedImage* out);
Status EncodeCLP(const HDIB& dib, std::string* out);

// Microsoft Paint: 1 bit. Info's sub-type is the version (1 or 2), its
// compression 1 for version 2. Encode writes version 2 (packed rows), a set
// bit the lighter colour.
Status InfoMSP(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodeMSP(std::string_view bytes, DecodedImage* out);
Status EncodeMSP(const HDIB& dib, std::string* out);

// GEM bit images. Info's sub-type is the header's length in words. Decode
// gives 1, 4 or 8 bits (the "XIMG" palette, or grey levels for 8 planes).
// Encode writes one plane (a set bit the darker colour) or eight of a grey
// picture.
Status InfoIMG(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodeIMG(std::string_view bytes, DecodedImage* out);
Status EncodeIMG(const HDIB& dib, std::string* out);

// Macintosh PICT: the first bitmap of the picture. Decode gives 1, 4, 8 or
// 24 bits. Encode writes a version 2 picture of one packed bitmap: indexed
// with the colour table, 24-bit pictures as 32-bit direct pixels.
Status InfoPICT(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodePICT(std::string_view bytes, DecodedImage* out);
Status EncodePICT(const HDIB& dib, std::string* out);

// WordPerfect graphics. Info's sub-type is the version: 50, 51 (by the
// bitmap record) or 60. Decode gives the first bitmap (1, 4 or 8 bits, and
// 24 of the 6.0 form), 539 for a file of vector records only. Encode writes
// version 50 or 51 with the colour table as the map (1 to 8 bits), or 60
// (also 24 bits), with `dpi` as the resolution.
Status InfoWPG(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodeWPG(std::string_view bytes, DecodedImage* out);
Status EncodeWPG(const HDIB& dib, int version, int dpi, std::string* out);

// Encapsulated PostScript (written only): a sample per point, grey when
// `monochrome` (black-and-white pictures one bit a sample) or when the
// picture is grey, else RGB; `preview` adds a TIFF picture behind a DOS
// binary header.
Status EncodeEPS(const HDIB& dib, bool grey, bool monochrome, bool preview, std::string* out);

// Windows metafiles. Info's sub-type is 1 for a placeable metafile (its
// frame given in screen pixels), else 0. Decode draws the metafile (libwmf)
// over width x height pixels on white. Encode writes a placeable metafile
// at 72 units an inch holding the picture as one StretchDIB record, palette
// pictures with their logical palette.
Status InfoWMF(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodeWMF(std::string_view bytes, int width, int height, DecodedImage* out);
Status EncodeWMF(const HDIB& dib, std::string* out);

// Raw pixels after `header_size` bytes. layout: 1 grey, 2 RGB, 3 CMY,
// 4 CMYK, plus 10 when the channels are interleaved; order 1 RGB, 2 BGR;
// flip: the rows are stored bottom row first.
struct RawLayout {
  int layout = 1;
  std::uint32_t header_size = 0;
  std::uint32_t width = 0, height = 0;
  int order = 1;
  bool flip = false;
};
Status InfoRAW(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodeRAW(std::string_view bytes, const RawLayout& layout, DecodedImage* out);
Status EncodeRAW(const HDIB& dib, const RawLayout& layout, std::string* out);

// Dr. Halo pictures: 8 bits, their colours in the palette file beside them
// (CutPalettePath); without one, grey levels. Decode gives 312 for palette
// bytes that are not a palette file. Encode writes the picture and its
// palette file.
std::string CutPalettePath(const std::string& path);
Status InfoCUT(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodeCUT(std::string_view bytes, std::string_view palette, DecodedImage* out);
Status EncodeCUT(const HDIB& dib, std::string* out, std::string* palette);

// Kodak Photo CD image packs (read only). Info gives the base picture's
// size, turned as the file says. Decode's size: 1 Base/16, 2 Base/4,
// 3 Base, 4 and 5 four and sixteen times the base, made from it.
bool IsPhotoCd(std::string_view bytes);
Status InfoPCD(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodePCD(std::string_view bytes, int size, DecodedImage* out);

// PC Paint / Pictor pictures. Info's bits per plane and planes are the
// file's, its compression 1 when packed. Decode gives 1, 4 or 8 bits, 315
// for a file without the format's mark. Encode writes one plane of 1, 4 or
// 8 bits, packed, with VGA palette levels.
Status InfoPIC(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodePIC(std::string_view bytes, DecodedImage* out);
Status EncodePIC(const HDIB& dib, std::string* out);

// CompuServe RLE pictures: 1 bit of 256 x 192 or 128 x 96. Info's sub-type
// is 10, its compression 1. Encode takes a 1-bit picture of either size.
Status InfoCISRLE(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodeCISRLE(std::string_view bytes, DecodedImage* out);
Status EncodeCISRLE(const HDIB& dib, std::string* out);

}  // namespace imageeditor
