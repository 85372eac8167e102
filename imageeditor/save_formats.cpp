/*
 * Holds the fixed table of save formats and the two lookups on it: by format number, and from a
 * stored sub-type value to a usable index. The saving code relies on the numbers and on the order
 * of the sub-types, not on the texts.
 */
#include "imageeditor/save_formats.h"

namespace imageeditor {

// Entry i must hold format i + 1, because FindSaveFormat indexes by number. The sub-type order is
// equally fixed: the rules and encoders in save_image.cpp switch on the index, so moving a text
// would change what is written. The table is built on the first call and lives until the program
// ends, so pointers into it stay valid.
const std::vector<SaveFormat>& SaveFormats() {
  static const std::vector<SaveFormat> formats = {
      {1, "BMP - OS/2 / Windows ﾋﾞｯﾄﾏｯﾌﾟ", ".bmp", {"OS/2", "Windows RGB ｴﾝｺｰﾃﾞｨﾝｸﾞ", "Windows RLE ｴﾝｺｰﾃﾞｨﾝｸﾞ"}, 1, "BMP", -1},
      {2, "CLP - Windows ｸﾘｯﾌﾟﾎﾞｰﾄﾞ", ".clp", {}, 0, "", -1},
      {3, "CUT - Dr. Halo ", ".cut", {}, 0, "", -1},
      {4, "DIB - OS/2 / Windows DIB", ".dib", {"OS/2", "Windows RGB ｴﾝｺｰﾃﾞｨﾝｸﾞ", "Windows RLE ｴﾝｺｰﾃﾞｨﾝｸﾞ"}, 1, "DIB", -1},
      {5, "EPS - Encapsulated PostScript", ".eps", {"ﾓﾉｸﾛ - ﾌﾟﾚﾋﾞｭｰなし", "ﾓﾉｸﾛ - ﾌﾟﾚﾋﾞｭｰつき", "ｶﾗｰ - ﾌﾟﾚﾋﾞｭｰなし", "ｶﾗｰ - ﾌﾟﾚﾋﾞｭｰつき"}, 0, "EPS", -1},
      {6, "GIF - CompuServe", ".gif", {"Version 87a - ｲﾝﾀﾚｰｽ", "Version 87a - ﾉﾝｲﾝﾀﾚｰｽ", "Version 89a - ｲﾝﾀﾚｰｽ", "Version 89a - ﾉﾝｲﾝﾀﾚｰｽ"}, 3, "GIF", 0},
      {7, "IFF - Amiga", ".iff", {"圧縮", "非圧縮"}, 0, "IFF", -1},
      {8, "IMG - GEM Paint", ".img", {}, 0, "", -1},
      {9, "JIF - JPEG - JFIF 準拠", ".jif", {"ｽﾀﾝﾀﾞｰﾄﾞ ｴﾝｺｰﾃﾞｨﾝｸﾞ", "ﾌﾟﾛｸﾞﾚｯｼﾌﾞ ｴﾝｺｰﾃﾞｨﾝｸﾞ"}, 0, "JPG", 1},
      {10, "JPG - JPEG - JFIF 準拠", ".jpg", {"ｽﾀﾝﾀﾞｰﾄﾞ ｴﾝｺｰﾃﾞｨﾝｸﾞ", "ﾌﾟﾛｸﾞﾚｯｼﾌﾞ ｴﾝｺｰﾃﾞｨﾝｸﾞ"}, 0, "JPG", 1},
      {11, "LBM - Deluxe Paint", ".lbm", {"圧縮", "非圧縮"}, 0, "LBM", -1},
      {12, "MAC - MacPaint", ".mac", {"ﾍｯﾀﾞなし", "ﾍｯﾀﾞつき"}, 0, "MAC", -1},
      {13, "MSP - Microsoft Paint", ".msp", {}, 0, "", -1},
      {14, "PBM - Portable Bitmap", ".pbm", {"ｱｽｷｰ ｴﾝｺｰﾄﾞ", "ﾊﾞｲﾅﾘ ｴﾝｺｰﾄﾞ"}, 0, "PBM", -1},
      {15, "PCT - Macintosh PICT", ".pct", {}, 0, "", -1},
      {16, "PCX - Zsoft Paintbrush", ".pcx", {"Version 0", "Version 2", "Version 5"}, 0, "PCX", 3},
      {17, "PGM - Portable Greymap", ".pgm", {"ｱｽｷｰ ｴﾝｺｰﾄﾞ", "ﾊﾞｲﾅﾘ ｴﾝｺｰﾄﾞ"}, 0, "PGM", -1},
      {18, "PIC - PC Paint", ".pic", {}, 0, "", -1},
      {19, "PNG - Portable Network Graphics", ".png", {"ﾉﾝｲﾝﾀﾚｰｽ", "ｲﾝﾀﾚｰｽ"}, 0, "PNG", 4},
      {20, "PPM - Portable Pixelmap", ".ppm", {"ｱｽｷｰ ｴﾝｺｰﾄﾞ", "ﾊﾞｲﾅﾘ ｴﾝｺｰﾄﾞ"}, 0, "PPM", -1},
      {21, "PSD - Adobe Photoshop 2.5", ".psd", {}, 0, "", -1},
      {22, "RAS - Sun Raster Images", ".ras", {}, 0, "", -1},
      {23, "RAW - Raw File Format", ".raw", {}, 0, "", 5},
      {24, "RLE - CompuServe / Windows", ".rle", {"CompuServe", "Windows"}, 0, "RLE", -1},
      {25, "TGA - Truevision Targa", ".tga", {"8 ﾋﾞｯﾄ - 圧縮", "8 ﾋﾞｯﾄ - 非圧縮", "16 ﾋﾞｯﾄ - 圧縮", "16 ﾋﾞｯﾄ - 非圧縮", "24 ﾋﾞｯﾄ - 圧縮", "24 ﾋﾞｯﾄ - 非圧縮"}, 4, "TGA", -1},
      {26, "TIF - Tagged Image File Format", ".tif", {"ﾌｧｸｼﾐﾘ互換 - CITT 3", "ﾊﾌﾏﾝ ｴﾝｺｰﾃﾞｨﾝｸﾞ", "LZW 圧縮", "Packbits 圧縮", "非圧縮"}, 2, "TIFF", 6},
      {27, "WMF - Windows ﾒﾀﾌｧｲﾙ", ".wmf", {}, 0, "", -1},
      {28, "WPG - WordPerfect", ".wpg", {"Version 5.0", "Version 5.1", "Version 6.0"}, 0, "WPG", 8},
  };
  return formats;
}

const SaveFormat* FindSaveFormat(int number) {
  // The bound repeats the length of the table and has to change with it.
  if (number < 1 || number > 28) return nullptr;
  return &SaveFormats()[number - 1];
}

// The cast makes a negative value huge, so it selects the last entry as well. For PCX with three
// sub-types, 1 stays 1, while 7 and -1 both give 2. The early return for an empty list also keeps
// count - 1 from wrapping.
int ClampSubType(const SaveFormat& format, int stored) {
  if (format.sub_types.empty()) return 0;
  const auto count = static_cast<unsigned>(format.sub_types.size());
  return static_cast<unsigned>(stored) >= count ? static_cast<int>(count - 1) : stored;
}

}  // namespace imageeditor
