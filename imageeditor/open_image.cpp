/*
 * Turns the bytes of a picture file into a decoded image plus an information record. A sorted
 * registry of formats maps file suffixes and filter-list numbers to format codes, and the
 * detection step settles on one code from the caller's chosen entry, the suffix or the content, in
 * that order. That code then drives two parallel switches, one picking a header reader and the
 * other a decoder, so a format has to be handled in both. Decoding runs the header reader first,
 * because the sub-type it reports is worked out from that record. User settings and an optional
 * prompt supply what some formats cannot say about themselves, such as raw layout or metafile
 * size.
 */
#include "imageeditor/open_image.h"

#include <algorithm>
#include <cstring>

#include "platform/atomic_file.h"

namespace imageeditor {

namespace {

// Changes ASCII letters only, whatever the locale, so key order is the same on every system.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Orders two keys by their first three characters, ignoring case and reading missing characters as
// spaces. So "ps" equals "PS ", and "tiff" equals "TIF" because the fourth character is never
// looked at; callers that care must check the length themselves.
int CompareKeys(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < 3; ++i) {
    const char x = Upper(i < a.size() ? a[i] : ' '), y = Upper(i < b.size() ? b[i] : ' ');
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// The built-in entries in the order they are inserted.
struct BuiltInEntry {
  const char* text;  // "description|pattern|"
  std::uint16_t code;
};
// Each text must start with its three-letter suffix, which becomes the key, and must hold exactly
// two bars, the second one last. PIC appears twice, and the order here decides which of the two a
// suffix lookup finds: PC Paint comes first and so wins over Lotus.
constexpr BuiltInEntry kBuiltIn[] = {
    {"BMP - OS/2 / Windows ﾋﾞｯﾄﾏｯﾌﾟ|*.BMP|", kCodeBmp},
    {"CLP - Windows ｸﾘｯﾌﾟﾎﾞｰﾄﾞ|*.CLP|", kCodeClp},
    {"CUT - Dr. Halo |*.CUT|", kCodeCut},
    {"DIB - OS/2 / Windows DIB|*.DIB|", kCodeDib},
    {"GIF - CompuServe|*.GIF|", kCodeGif},
    {"IFF - Amiga|*.IFF|", kCodeIff},
    {"IMG - GEM Paint|*.IMG|", kCodeImg},
    {"JIF - JPEG - JFIF 準拠|*.JIF|", kCodeJif},
    {"JPG - JPEG - JFIF 準拠|*.JPG|", kCodeJpg},
    {"LBM - Deluxe Paint|*.LBM|", kCodeLbm},
    {"MAC - MacPaint|*.MAC|", kCodeMac},
    {"MSP - Microsoft Paint|*.MSP|", kCodeMsp},
    {"PBM - Portable Bitmap|*.PBM|", kCodePbm},
    {"PCT - Macintosh PICT|*.PCT|", kCodePct},
    {"PCD - Kodak Photo CD|*.PCD|", kCodePcd},
    {"PCX - Zsoft Paintbrush|*.PCX|", kCodePcx},
    {"PGM - Portable Graymap|*.PGM|", kCodePgm},
    {"PIC - PC Paint|*.PIC|", kCodePic},
    {"PNG - Portable Network Graphics|*.PNG|", kCodePng},
    {"PPM - Portable Pixelmap|*.PPM|", kCodePpm},
    {"PSD - Photoshop|*.PSD|", kCodePsd},
    {"RAS - Sun Raster Images|*.RAS|", kCodeRas},
    {"RAW - Raw File Format|*.*  |", kCodeRaw},
    {"RLE - CompuServe / Windows|*.RLE|", kCodeRle},
    {"TGA - Truevision Targa|*.TGA|", kCodeTga},
    {"TIF - Tagged Image File Format|*.TIF|", kCodeTif},
    {"WMF - Windows ﾒﾀﾌｧｲﾙ|*.WMF|", kCodeWmf},
    {"WPG - WordPerfect Bitmap|*.WPG|", kCodeWpg},
    {"CGM - Computer Graphics Metafile|*.CGM|", kCodeCgm},
    {"PIC - Lotus PIC|*.PIC|", kCodeLotusPic},
};

// The extension the lookups compare: after the last ".", or the whole text.
std::string_view ExtensionOf(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? path : path.substr(dot + 1);
}

// Clears the whole field, then copies at most its size less one byte. The last byte therefore
// stays zero and the stored path is terminated even when a long one is cut short.
void CopyPath(const std::string& path, ImageFileInfoRecord* record) {
  std::memset(record->path, 0, sizeof(record->path));
  std::memcpy(record->path, path.data(), std::min(path.size(), sizeof(record->path) - 1));
}

// Codes that detection can come up with but that must not reach the decoders. DetectImageType
// turns them into kCodeNone, which callers report as kUnknownFormat.
bool IsNotAnImage(std::uint16_t code) {
  return code == 100 || code == 101 || code == 102 || code == 104 || code == 105;
}

}  // namespace

// Keeps entries_ sorted by key. The new entry goes before the first strictly greater key, so
// entries with equal keys stay in the order they were inserted, and the suffix lookup, which takes
// the first match, relies on that.
void FormatRegistry::Insert(FormatEntry entry) {
  auto at = std::find_if(entries_.begin(), entries_.end(), [&](const FormatEntry& e) {
    return CompareKeys(e.key, entry.key) > 0;
  });
  entries_.insert(at, std::move(entry));
}

const FormatRegistry& FormatRegistry::BuiltIn() {
  // Built once, on the first call, and shared by all later callers; the language makes this
  // initialisation thread-safe.
  static const FormatRegistry registry = [] {
    FormatRegistry r;
    for (const BuiltInEntry& b : kBuiltIn) {
      const std::string_view text = b.text;
      const std::size_t bar = text.find('|');
      FormatEntry entry;
      entry.key = std::string(text.substr(0, 3));
      entry.description = std::string(text.substr(0, bar));
      // Drops both bars from the pattern. For "GIF - CompuServe|*.GIF|" the text has 23 characters
      // and the first bar is at 16, so 23 - 16 - 2 = 5 characters remain: "*.GIF".
      entry.pattern = std::string(text.substr(bar + 1, text.size() - bar - 2));
      entry.code = b.code;
      r.Insert(std::move(entry));
    }
    return r;
  }();
  return registry;
}

std::vector<std::pair<std::string, std::string>> FormatRegistry::FilterList() const {
  // The all-files row takes position 0, so the row at position n is registry entry n counted from
  // 1. That is the numbering DetectImageType expects for its entry argument, where 0 means that no
  // format was chosen.
  std::vector<std::pair<std::string, std::string>> list{{"すべてのﾌｧｲﾙ", "*.*"}};
  for (const FormatEntry& e : entries_) list.emplace_back(e.description, e.pattern);
  return list;
}

// Either output pointer may be null when the caller wants only the other text. Nothing is written
// when the code is not registered.
Status FormatRegistry::GetFormatFilterText(std::uint16_t code, std::string* description,
                                           std::string* pattern) const {
  const std::uint16_t at = FindFormatEntry(code);
  if (at == kCodeNone) return kNoDecoder;
  if (description) *description = entries_[at].description;
  if (pattern) *pattern = entries_[at].pattern;
  return kOk;
}

// Gives a zero-based index into entries_, unlike EntryFromExtension, whose result counts from 1.
// Mixing the two up picks the neighbouring format.
std::uint16_t FormatRegistry::FindFormatEntry(std::uint16_t code) const {
  if (code == kCodeNone) return kCodeNone;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].code == code) return static_cast<std::uint16_t>(i);
  return kCodeNone;
}

// Takes a number counted from 1 and returns the key without its padding spaces. The range check
// must come first, since number - 1 is used directly as an index.
Status FormatRegistry::GetEntryExtension(int number, std::string* extension) const {
  if (number < 1 || number > count()) return kNoDecoder;
  std::string key = entries_[number - 1].key;
  while (!key.empty() && key.back() == ' ') key.pop_back();
  *extension = key;
  return kOk;
}

// Looks up by format code instead of entry number, and returns the key as stored, with no
// trimming.
Status FormatRegistry::GetTypeExtension(std::uint16_t code, std::string* extension) const {
  const std::uint16_t at = FindFormatEntry(code);
  if (at == kCodeNone) return kNoDecoder;
  *extension = entries_[at].key;
  return kOk;
}

std::uint16_t FormatRegistry::EntryFromExtension(std::string_view path) const {
  const std::string_view extension = ExtensionOf(path);
  // CompareKeys stops after three characters, so without this check "tiff" would match "TIF".
  // Longer suffixes are left to content detection instead.
  if (extension.size() > 3) return kCodeNone;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (CompareKeys(entries_[i].key, extension) == 0) return static_cast<std::uint16_t>(i + 1);
  return kCodeNone;
}

// Converts the one-based entry number to its format code; kCodeNone has to be tested before the
// subtraction.
std::uint16_t FormatRegistry::TypeFromExtension(std::string_view path) const {
  const std::uint16_t entry = EntryFromExtension(path);
  return entry == kCodeNone ? kCodeNone : entries_[entry - 1].code;
}

// The first source that yields a code wins: the chosen entry, then the suffix, then the content.
// The suffix thus outranks the bytes, so PNG data in a file named "a.gif" is handled as GIF unless
// the caller passes another entry. An entry outside 1 to count() is ignored, not rejected.
std::uint16_t DetectImageType(const FormatRegistry& registry, std::string_view path,
                              std::string_view content, int entry) {
  std::uint16_t code = kCodeNone;
  if (entry > 0 && entry <= registry.count()) code = registry.entries()[entry - 1].code;
  if (code == kCodeNone) code = registry.TypeFromExtension(path);
  if (code == kCodeNone) code = ImageType(content);
  // The content check has its own code for Lotus charts; it is mapped to the registry's code here
  // so that the switches need only one case.
  if (code == kTypeLotusPic) code = kCodeLotusPic;
  return IsNotAnImage(code) ? kCodeNone : code;
}

// Fills a local record and copies it out only at the end, so a failed read leaves the caller's
// record as it was. The Lotus cases return kOk early and leave the record untouched too, so
// success alone does not mean that it was filled.
Status GetImageFileInfoFromBytes(const FormatRegistry& registry, const std::string& path,
                                 std::string_view bytes, ImageFileInfoRecord* record, int entry) {
  if (!record) return kBadArgument;
  const std::uint16_t code = DetectImageType(registry, path, bytes, entry);
  if (code == kCodeNone) return kUnknownFormat;
  ImageFileInfoRecord info;
  Status status;
  switch (code) {
    case kCodeBmp:
    case kCodeDib: status = InfoBMP(bytes, &info); break;
    case kCodeGif: status = InfoGIF(bytes, &info); break;
    case kCodeJif:
    case kCodeJpg: status = InfoJPG(bytes, &info); break;
    case kCodeTif: status = InfoTIF(bytes, &info); break;
    case kCodePng: status = InfoPNG(bytes, &info); break;
    case kCodePbm:
    case kCodePgm:
    case kCodePpm: status = InfoPXM(bytes, &info); break;
    case kCodeRaw: status = InfoRAW(bytes, &info); break;
    case kCodeClp: status = InfoCLP(bytes, &info); break;
    case kCodeIff:
    case kCodeLbm: status = InfoIFF(bytes, &info); break;
    case kCodeImg: status = InfoIMG(bytes, &info); break;
    case kCodeMac: status = InfoMAC(bytes, &info); break;
    case kCodeMsp: status = InfoMSP(bytes, &info); break;
    case kCodePcx: status = InfoPCX(bytes, &info); break;
    case kCodeRas: status = InfoRAS(bytes, &info); break;
    case kCodePct: status = InfoPICT(bytes, &info); break;
    case kCodeWpg: status = InfoWPG(bytes, &info); break;
    case kCodeCut: status = InfoCUT(bytes, &info); break;
    case kCodePcd: status = InfoPCD(bytes, &info); break;
    case kCodePic:
      // A Lotus chart under the suffix is answered as its own code is.
      if (IsLotusPic(bytes)) return kOk;
      status = InfoPIC(bytes, &info);
      break;
    case kCodeWmf: status = InfoWMF(bytes, &info); break;
    case kCodePsd: status = InfoPSD(bytes, &info); break;
    case kCodeTga: status = InfoTGA(bytes, &info); break;
    case kCodeRle: {
      std::uint8_t kind = 0;
      // The suffix covers two unrelated formats, so the content picks between them. A failure to
      // pick is kept as the status and neither reader runs.
      status = PickRLEType(bytes, &kind);
      if (!Failed(status)) status = kind == 1 ? InfoBMP(bytes, &info) : InfoCISRLE(bytes, &info);
      break;
    }
    case kCodeLotusPic: return kOk;
    case kCodeCgm:
      info.file_size = static_cast<std::uint32_t>(bytes.size());
      status = kOk;
      break;
    default: status = kNoDecoder; break;
  }
  if (Failed(status)) return status;
  CopyPath(path, &info);
  // The field has 32 bits, so larger sizes are held at UINT32_MAX instead of wrapping round to a
  // small number.
  info.file_size = static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size(), UINT32_MAX));
  *record = info;
  return kOk;
}

Status GetImageFileInfo(const FormatRegistry& registry, const std::string& path,
                        ImageFileInfoRecord* record, int entry) {
  if (!record) return kBadArgument;
  std::string bytes;
  if (!platform::ReadWholeFile(path, &bytes)) return kCannotOpen;
  return GetImageFileInfoFromBytes(registry, path, bytes, record, entry);
}

namespace {

// The palette file of a Dr. Halo picture: none when there is none (the
// picture then shows grey levels).
std::string CutPalette(const std::string& path) {
  std::string bytes;
  std::string palette = CutPalettePath(path);
  if (platform::ReadWholeFile(palette, &bytes)) return bytes;
  // The other case of the extension.
  const std::size_t dot = palette.size() - 3;
  // Swaps the case of the last three characters only, so "pal" becomes "PAL" while folder and name
  // stay as they are. This matters on file systems that tell the two apart.
  for (std::size_t i = dot; i < palette.size(); ++i)
    palette[i] = static_cast<char>(std::islower(static_cast<unsigned char>(palette[i])) ? std::toupper(palette[i]) : std::tolower(palette[i]));
  if (platform::ReadWholeFile(palette, &bytes)) return bytes;
  return {};
}

// Boils the header record down to a small number whose meaning depends on the format code. The
// fields hold different things per format, so a value must be read only under its own case.
std::uint16_t SubTypeOf(std::uint16_t code, const ImageFileInfoRecord& info) {
  switch (code) {
    case kCodeBmp:
    case kCodeDib:
      if (info.compression == 1 || info.compression == 2) return 2;
      return info.sub_type == 1 ? 0 : 1;
    // Two independent flags packed into 0 to 3: sub_type 9 adds 2 and compression 0 adds 1. A
    // record with sub_type 9 and non-zero compression gives 2.
    case kCodeGif: return static_cast<std::uint16_t>((info.sub_type == 9 ? 2 : 0) + (info.compression == 0 ? 1 : 0));
    case kCodeJif:
    case kCodeJpg: return info.sub_type == 1 ? 1 : 0;
    case kCodeRle: return info.sub_type == 10 ? 0 : 1;
    case kCodeLotusPic: return 1;
    case kCodeTif:
      switch (info.compression) {
        case 2: return 1;
        case 3:
        case 4: return 0;
        case 5: return 2;
        case 32773: return 3;
        default: return 4;
      }
    case kCodePbm:
    case kCodePgm:
    case kCodePpm: return info.sub_type >= 4 && info.sub_type <= 6 ? 1 : 0;
    case kCodeIff:
    case kCodeLbm: return info.compression == 0 ? 1 : 0;
    case kCodeMac: return info.compression == 1 ? 1 : 0;
    case kCodeWpg: return info.sub_type == 51 ? 1 : info.sub_type == 60 ? 2 : 0;
    case kCodePcx:
      if (info.sub_type == 0) return 0;
      return info.sub_type == 5 ? 2 : 1;
    // Pairs of values, the packed one first: 0 and 1 for the 8-bit kinds, 2 and 3 for 15 or 16
    // bits, 4 and 5 for the rest. An unpacked picture with sub_type 2 and 16 bits gives 3.
    case kCodeTga: {
      const bool packed = info.compression == 1;
      // Mapped and grey files are the 8-bit sub-types.
      if (info.sub_type == 1 || info.sub_type == 9 || info.sub_type == 3 || info.sub_type == 11) return packed ? 0 : 1;
      if (info.bits_per_plane == 16 || info.bits_per_plane == 15) return packed ? 2 : 3;
      return packed ? 4 : 5;
    }
    default: return 0;
  }
}

// The size question of metafiles: asked when "Format"/"WMF_Prompt" is 0
// and the open path has someone to ask.
MetafileSizePrompt* MetafilePrompt(platform::Profile& settings, RawOptionsPrompt* prompts) {
  // The setting defaults to 1, so nobody is asked unless it was stored as 0. Null tells the
  // drawing code that there is no one to ask.
  if (settings.GetInt("Format", "WMF_Prompt", 1) != 0 || !prompts) return nullptr;
  return prompts->metafile_size();
}

// CGM files and Lotus charts: read into elements with their frame's size,
// then drawn over that frame at that size.
Status DecodeVectorPicture(std::uint16_t code, std::string_view bytes, MetafileSizePrompt* prompt,
                           DecodedImage* out) {
  Metafile meta;
  std::uint16_t width = 0, height = 0;
  const Status status = code == kCodeCgm ? DecodeCGM(bytes, &meta, &width, &height)
                                         : DecodeLPIC(bytes, &meta, &width, &height);
  if (Failed(status)) return status;
  // Width and height are passed twice, once as the frame and once as the output size, so the
  // drawing is not scaled. Only the image of out is filled.
  return MetaToDIB(meta, &out->image, kMapAnisotropic, 0, 0, width, height, width, height, prompt);
}

}  // namespace

// Resets out, then fills in info and code before decoding, so after a failure the caller can still
// see which format was detected. Pixels go to a local first and are moved over only on success, so
// a half-decoded picture never reaches out.
Status DecodeImageBytes(const FormatRegistry& registry, platform::Profile& settings,
                        RawOptionsPrompt* raw_prompt, const std::string& path,
                        std::string_view bytes, int entry, OpenedImage* out) {
  if (!out) return kBadArgument;
  *out = OpenedImage();
  const std::uint16_t code = DetectImageType(registry, path, bytes, entry);
  // The status is ignored on purpose of the flow: decoding goes ahead even if the header reader
  // fails, and info then keeps its reset values, from which the sub-type is worked out.
  GetImageFileInfoFromBytes(registry, path, bytes, &out->info, entry);
  out->code = code;
  out->sub_type = 0;
  if (code == kCodeNone) return kUnknownFormat;
  DecodedImage decoded;
  Status status;
  switch (code) {
    case kCodeBmp:
    case kCodeDib: status = DecodeBMP(bytes, &decoded); break;
    case kCodeGif: status = DecodeGIF(bytes, &decoded); break;
    case kCodeJif:
    case kCodeJpg: {
      const int dct = settings.GetInt("Format", "JpegDCTType", 0);
      // Settings can hold any integer, so values other than 1 and 2 fall back to 0.
      status = DecodeJPG(bytes, dct == 1 || dct == 2 ? dct : 0, &decoded);
      break;
    }
    case kCodeTif: status = DecodeTIF(bytes, &decoded); break;
    case kCodePng: status = DecodePNG(bytes, &decoded); break;
    case kCodePbm:
    case kCodePgm:
    case kCodePpm: status = DecodePXM(bytes, &decoded); break;
    case kCodeClp: status = DecodeCLP(bytes, &decoded); break;
    case kCodeIff:
    case kCodeLbm: status = DecodeIFF(bytes, &decoded); break;
    case kCodeImg: status = DecodeIMG(bytes, &decoded); break;
    case kCodeMac: status = DecodeMAC(bytes, &decoded); break;
    case kCodeMsp: status = DecodeMSP(bytes, &decoded); break;
    case kCodePcx: status = DecodePCX(bytes, &decoded); break;
    case kCodeRas: status = DecodeRAS(bytes, &decoded); break;
    case kCodePct: status = DecodePICT(bytes, &decoded); break;
    case kCodeWpg: status = DecodeWPG(bytes, &decoded); break;
    case kCodeWmf: {
      Metafile meta;
      meta.wmf.assign(bytes);
      const int width = settings.GetInt("Format", "WMF_Width", 100), height = settings.GetInt("Format", "WMF_Height", 100);
      status = MetaToDIB(meta, &decoded.image, kMapAnisotropic, 0, 0, width, height, width, height,
                         MetafilePrompt(settings, raw_prompt));
      break;
    }
    case kCodeCgm:
    case kCodeLotusPic:
      status = DecodeVectorPicture(code, bytes, MetafilePrompt(settings, raw_prompt), &decoded);
      break;
    case kCodeCut: status = DecodeCUT(bytes, CutPalette(path), &decoded); break;
    case kCodePcd: {
      // 0 to 4 choose the size; 5 asks (the base size without a prompt).
      const int setting = settings.GetInt("Format", "PCD_LoadSize", 2);
      // The setting counts from 0 and the decoder's size from 1, so the default 2 becomes size 3,
      // the same size used when there is no prompt. Any setting outside 0 to 4 asks, and an answer
      // of 0 means the user cancelled.
      const int size = setting >= 0 && setting <= 4 ? setting + 1 : raw_prompt ? raw_prompt->AskPhotoCdSize() : 3;
      if (size == 0) return kCancelled;
      status = DecodePCD(bytes, size, &decoded);
      break;
    }
    case kCodePic:
      // PC Paint pictures and Lotus charts share the suffix.
      status = IsLotusPic(bytes) ? DecodeVectorPicture(kCodeLotusPic, bytes, MetafilePrompt(settings, raw_prompt), &decoded)
                                 : DecodePIC(bytes, &decoded);
      break;
    case kCodePsd: status = DecodePSD(bytes, &decoded); break;
    case kCodeTga: status = DecodeTGA(bytes, &decoded); break;
    case kCodeRle: {
      std::uint8_t kind = 0;
      status = PickRLEType(bytes, &kind);
      if (!Failed(status)) status = kind == 1 ? DecodeBMP(bytes, &decoded) : DecodeCISRLE(bytes, &decoded);
      break;
    }
    case kCodeRaw: {
      RawOpenOptions options;
      options.header_size = settings.GetInt("Format", "RAW_HdrSize", 0);
      options.height = settings.GetInt("Format", "RAW_Height", 100);
      options.width = settings.GetInt("Format", "RAW_Width", 100);
      options.channel = settings.GetInt("Format", "RAW_Channel", 0);
      options.planar_mode = settings.GetInt("Format", "RAW_PlanarMode", 0);
      options.colour_order = settings.GetInt("Format", "RAW_ColorOrder", 0);
      options.flip = settings.GetInt("Format", "RAW_Flip", 0) != 0;
      // Raw data does not describe itself, so without a prompt the open counts as cancelled. The
      // stored settings serve only as starting values for the question.
      if (!raw_prompt || !raw_prompt->Ask(&options)) return kCancelled;
      // Saved once the user accepts and before decoding, so the answers come back next time even
      // if this decode fails. Cancelling leaves the old ones in place.
      settings.WriteInt("Format", "RAW_HdrSize", options.header_size);
      settings.WriteInt("Format", "RAW_Height", options.height);
      settings.WriteInt("Format", "RAW_Width", options.width);
      settings.WriteInt("Format", "RAW_Channel", options.channel);
      settings.WriteInt("Format", "RAW_PlanarMode", options.planar_mode);
      settings.WriteInt("Format", "RAW_ColorOrder", options.colour_order);
      settings.WriteInt("Format", "RAW_Flip", options.flip ? 1 : 0);
      RawLayout layout;
      // Folds channel and planar mode into one number: channel 2 gives 3 when planar_mode is not
      // 1, and 13 when it is.
      layout.layout = options.channel + 1 + (options.planar_mode == 1 ? 10 : 0);
      // Negative answers become 0 here and in the sizes below; a plain cast to unsigned would turn
      // -1 into 4294967295.
      layout.header_size = options.header_size < 0 ? 0 : static_cast<std::uint32_t>(options.header_size);
      layout.width = options.width < 0 ? 0 : static_cast<std::uint32_t>(options.width);
      layout.height = options.height < 0 ? 0 : static_cast<std::uint32_t>(options.height);
      layout.order = options.colour_order + 1;
      layout.flip = options.flip;
      status = DecodeRAW(bytes, layout, &decoded);
      break;
    }
    default: status = kNoDecoder; break;
  }
  if (Failed(status)) return status;
  // A Lotus chart under the PIC suffix takes its sub-type from the Lotus case, while out->code
  // stays kCodePic. Callers cannot tell the two apart by code alone.
  out->sub_type = SubTypeOf(code == kCodePic && IsLotusPic(bytes) ? kCodeLotusPic : code, out->info);
  out->image = std::move(decoded.image);
  out->alpha = std::move(decoded.alpha);
  out->transparent_index = decoded.transparent_index;
  return kOk;
}

// Clears out before reading, so when the file cannot be opened the caller gets an empty result and
// not the previous picture.
Status DecodeImageFile(const FormatRegistry& registry, platform::Profile& settings,
                       RawOptionsPrompt* raw_prompt, const std::string& path, int entry,
                       OpenedImage* out) {
  if (!out) return kBadArgument;
  *out = OpenedImage();
  std::string bytes;
  if (!platform::ReadWholeFile(path, &bytes)) return kCannotOpen;
  return DecodeImageBytes(registry, settings, raw_prompt, path, bytes, entry, out);
}

}  // namespace imageeditor
