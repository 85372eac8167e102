/*
 * Turns what an image file's header says into the strings of a modal information dialog.
 * ShowFileInfoDialog reads the file, finds its format code, has a reader fill an
 * ImageFileInfoRecord, and hands both to DescribeFileInfo. That gives one FileInfoTexts, which the
 * dialog keeps and writes to its controls by id in OnInitDialog. The sub-type and compression
 * numbers in the record mean something different for each format, so they are read together with
 * the code. Statuses other than kOk come back before the dialog is built.
 */
#include "imageeditor/file_info_dialog.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "imageeditor/file_prompt_rules.h"
#include "imageeditor/help_topics.h"
#include "platform/atomic_file.h"
#include "ui/modal_dialog.h"

namespace imageeditor {
namespace {

constexpr const char* kUnknown = "不明";
constexpr const char* kNone = "なし";
constexpr const char* kWindows = "Windows";
constexpr const char* kRunLength = "ﾗﾝﾚﾝｸﾞｽ圧縮";
constexpr const char* kPackBits = "Pack Bits";
constexpr const char* kHuffman = "ﾊﾌﾏﾝｴﾝｺｰﾃﾞｨﾝｸﾞ";
constexpr const char* kType = "ﾀｲﾌﾟ ";

// Values outside 0 to 2 show as kUnknown, among them 3, the bit-field form that DecodeBMP does
// accept.
std::string BmpCompression(int compression) {
  switch (compression) {
    case 0: return kNone;
    case 2: return "RLE4";
    case 1: return "RLE8";
    default: return kUnknown;
  }
}

// Run-length (1) or none, for the formats whose record says only that.
std::string RunLengthOrNone(int compression) { return compression == 1 ? kRunLength : kNone; }

// Member order matters: TextsByCode fills this by position, as format, version, compression.
struct FormatTexts {
  std::string format, version, compression;
};

// The format, version and compression lines by the format's code.
FormatTexts TextsByCode(std::uint16_t code, int sub, int compression) {
  // The same number reads differently by case: compression 1 is RLE8 for BMP, interlaced for GIF
  // and ASCII for the portable maps. A new format needs its own case, or all three lines show
  // kUnknown.
  switch (code) {
    case kCodeBmp:
    case kCodeDib:
      // InfoBMP sets sub 0 or 1 from the header size, so a 64-byte header with compression 1 shows
      // "OS/2" and "RLE8".
      return {"OS/2 / Windows ﾋﾞｯﾄﾏｯﾌﾟ", sub == 0 ? kWindows : sub == 1 ? "OS/2" : kUnknown,
              BmpCompression(compression)};
    case kCodeClp:
      return {"Windows ｸﾘｯﾌﾟﾎﾞｰﾄﾞ", sub == 1 ? "DIB" : sub == 2 ? "OS/2 / Windows ﾋﾞｯﾄﾏｯﾌﾟ" : kUnknown,
              sub == 1 ? BmpCompression(compression) : sub == 2 ? std::string(kNone) : kUnknown};
    case kCodeCut: return {"Dr. Halo", sub == 0 ? "0" : kUnknown, kRunLength};
    case kCodeGif:
      return {"Compuserve GIF", sub == 7 ? "GIF - 87a" : sub == 9 ? "GIF - 89a" : kUnknown,
              compression == 0 ? "ﾉﾝｲﾝﾀﾚｰｽ" : compression == 1 ? "ｲﾝﾀﾚｰｽ" : kUnknown};
    case kCodeIff:
    case kCodeLbm:
      return {"Amiga Interchange Format", sub == 1 ? "PBM" : "ILBM", RunLengthOrNone(compression)};
    case kCodeImg:
      // Sub 8 gives "1 - 8 Byte Header" and 9 gives "1 - 9 Byte Header"; other values leave just
      // "Byte Header".
      return {"GEM Paint", std::string(sub == 8 ? "1 - 8 " : sub == 9 ? "1 - 9 " : "") + "Byte Header",
              "Standard IMG"};
    case kCodeJif:
    case kCodeJpg:
      // Two independent choices joined: compression 0 with sub 1 gives Huffman followed by
      // progressive. The first part is made a std::string because two character pointers cannot be
      // added.
      return {"JPEG - JFIF 準拠", "1",
              std::string(compression == 0 ? kHuffman : "算術圧縮") +
                  (sub != 0 ? " - ﾌﾟﾛｸﾞﾚｯｼﾌﾞ" : " - ｽﾀﾝﾀﾞｰﾄﾞ")};
    case kCodeMac:
      return {"MacPaint", std::to_string(sub) + " - " + (compression == 0 ? "ﾍｯﾀﾞなし" : "ﾍｯﾀﾞつき"), kPackBits};
    case kCodeMsp:
      return {"Microsoft Paint", sub == 1 ? "1" : sub == 2 ? "2" : kUnknown,
              sub == 1 ? kNone : sub == 2 ? kRunLength : kUnknown};
    case kCodePcd: return {"Kodak Photo-CD", "PCD - Base Image", "Photo - YCC"};
    case kCodePcx:
      // Sub-types other than 0, 2, 3 and 5 show as kUnknown, and so does compression other than 1:
      // it is not reported as uncompressed.
      return {"Zsoft Paintbrush", sub == 0 || sub == 2 || sub == 3 || sub == 5 ? std::to_string(sub) : kUnknown,
              compression == 1 ? kRunLength : kUnknown};
    case kCodePic: return {"PC Paint", "Pictor / PC Paint", "ｽﾀﾝﾀﾞｰﾄﾞ PIC"};
    case kCodeRas: return {"SUN Raster Images", kType + std::to_string(sub), RunLengthOrNone(compression)};
    case kCodeRle:
      // The sub-type also decides how compression is read: 0 takes it as a BMP value, 10 ignores
      // it and reports run-length.
      return {"圧縮ﾋﾞｯﾄﾏｯﾌﾟ", sub == 0 ? kWindows : sub == 10 ? "Compuserve" : kUnknown,
              sub == 0 ? BmpCompression(compression) : sub == 10 ? std::string(kRunLength) : kUnknown};
    case kCodeTga: return {"Truevision Targa", kType + std::to_string(sub), RunLengthOrNone(compression)};
    case kCodeTif: {
      std::string c;
      // These are the values of the TIFF compression tag. 32773 is above the signed 16-bit range,
      // so the parameter has to stay wider than that.
      switch (compression) {
        case 1: c = kNone; break;
        case 2: c = kHuffman; break;
        case 3: c = "Fax Group 3"; break;
        case 4: c = "Fax Group 4"; break;
        case 5: c = "LZW"; break;
        case 32773: c = kPackBits; break;
        default: c = kUnknown;
      }
      return {"Tagged Image File Format", "4.2", c};
    }
    case kCodeWmf:
      return {"Windows ﾒﾀﾌｧｲﾙ", sub == 0 ? kWindows : sub == 1 ? "Aldus Placeable" : kUnknown, kNone};
    case kCodeWpg:
      // The sub-type is the version times ten: 51 shows as "5.1".
      return {"Word Perfect", sub == 50 ? "5.0" : sub == 51 ? "5.1" : sub == 60 ? "6.0" : kUnknown,
              "ｽﾀﾝﾀﾞｰﾄﾞ WPG"};
    case kCodePsd: return {"Photoshop 2.5", kUnknown, compression == 0 ? kNone : kPackBits};
    case kCodePbm:
    case kCodePgm:
    case kCodePpm: {
      // The sub-type picks the name, not the code: a file that arrives as kCodePbm with sub 6 is
      // still called "Portable Pixelmap".
      const char* name = sub == 1 || sub == 4   ? "Portable Bitmap"
                         : sub == 2 || sub == 5 ? "Portable Greymap"
                         : sub == 3 || sub == 6 ? "Portable Pixelmap"
                                                : kUnknown;
      return {name, kType + std::to_string(sub), compression == 1 ? "ｱｽｷｰ" : "ﾊﾞｲﾅﾘ"};
    }
    case kCodePng:
      return {"Portable Network Graphics", sub == 0 ? "PNG - ﾉﾝｲﾝﾀﾚｰｽ" : "PNG - ｲﾝﾀﾚｰｽ", "LZ77"};
    case kCodePct: return {"Macintosh PICT", std::to_string(sub), kUnknown};
    default: return {kUnknown, kUnknown, kUnknown};
  }
}

// Formats described by name only: RAW, CGM and the import filters.
bool DescribedByNameOnly(std::uint16_t code) {
  // Code 500 and up is the range looked up in the registry by DescribeFileInfo. These codes never
  // reach TextsByCode, which has no case for them.
  return code == kCodeRaw || code == kCodeCgm || code >= 500;
}

// Only 2 to the power 24 gets the rounded wording. Other counts are plain digits, so 65536 has no
// comma here, unlike in the metafile branch of DescribeFileInfo.
std::string ColourCount(std::uint32_t colours) {
  return colours == 16777216u ? std::string("16 Million") : std::to_string(colours);
}

}  // namespace

std::string VolumeLabelForDisplay(const std::string& label) {
  // The length test must come first, since it makes index 8 valid. With nine characters,
  // "PHOTOS01." becomes "PHOTOS01", because substr(9) at the very end is an empty string.
  if (label.size() > 8 && label[8] == '.') return label.substr(0, 8) + label.substr(9);
  return label;
}

std::string FormatFileDate(std::int64_t seconds_since_epoch) {
  // Own month names keep the text the same under every locale.
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = static_cast<std::time_t>(seconds_since_epoch);
  std::tm local{};
  // The conversion fails when the year does not fit the tm structure; the date line is then empty.
  if (!localtime_r(&t, &local)) return {};
  char text[40];
  // tm_mon runs from 0 and tm_year counts from 1900, so month 2 and year 97 print as "Mar" and
  // 1997.
  std::snprintf(text, sizeof text, "%s %d, %d - %02d:%02d:%02d", kMonths[local.tm_mon], local.tm_mday,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

// Works from its arguments alone, without touching the file system. The fields shared by all
// formats are filled first, then one of three exits fills the rest: formats known by name only,
// metafiles, and all others.
FileInfoTexts DescribeFileInfo(const FormatRegistry& registry, std::uint16_t code,
                               const ImageFileInfoRecord& record, const std::string& file_name,
                               const std::string& folder, const std::string& volume_label,
                               const std::string& date) {
  FileInfoTexts t;
  t.caption = file_name;
  const FolderLines lines = SplitFolderForDisplay(folder);
  t.folder_first = lines.first;
  t.folder_second = lines.second;
  t.date = date;
  // ShowFileInfoDialog passes an empty label, so its dialog shows kNone here.
  t.disk = volume_label.empty() ? std::string(kNone) : VolumeLabelForDisplay(volume_label);
  t.file_size = FormatWithThousands(record.file_size);
  if (DescribedByNameOnly(code)) {
    if (code == kCodeRaw) {
      t.format = "Raw File Format";
      t.compression = kNone;
    } else if (code == kCodeCgm) {
      t.format = "CGM - Computer Graphics Metafile";
      t.compression = kUnknown;
    } else {
      std::string description, pattern;
      // The call delivers the description and the file pattern together; the pattern is not used.
      registry.GetFormatFilterText(code, &description, &pattern);
      t.format = description;
      t.compression = kUnknown;
    }
    // For these formats only the file size is taken from the record, so its other numbers are
    // never shown as if they were known.
    t.version = t.width = t.height = t.uncompressed_size = t.bits_per_plane = t.planes = t.max_colours = kUnknown;
    return t;
  }
  const FormatTexts by_code = TextsByCode(code, record.sub_type, record.compression);
  t.format = by_code.format;
  t.version = by_code.version;
  t.compression = by_code.compression;
  t.bits_per_plane = std::to_string(record.bits_per_plane);
  t.planes = std::to_string(record.planes);
  if (code == kCodeWmf) {
    // Metafiles may not know their size in pixels.
    t.width = record.width ? std::to_string(record.width) : kUnknown;
    t.height = record.height ? std::to_string(record.height) : kUnknown;
    t.uncompressed_size = record.uncompressed_size ? FormatWithThousands(record.uncompressed_size) : kUnknown;
    // 65536 has to be tested before the general case to keep its exact figure; counts up to 256
    // print as they are.
    t.max_colours = record.max_colours == 65536u  ? std::string("65,536")
                    : record.max_colours <= 256u ? std::to_string(record.max_colours)
                                                 : std::string("16 Million");
    return t;
  }
  t.width = FormatWithThousands(record.width);
  t.height = FormatWithThousands(record.height);
  t.uncompressed_size = FormatWithThousands(record.uncompressed_size);
  t.max_colours = ColourCount(record.max_colours);
  return t;
}

// Built on the first call and then shared by every dialog, so it holds no file-specific text. The
// value labels start empty and are found again by id.
const ui::DialogTemplate& CFileInfoDlg::Template() {
  using K = ui::ControlKind;
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate t;
    t.id = 0;  // the template is named "FILEINFO"; the caption is the file name
    // Adds a caption with id -1 and, on the same row, an empty label whose id OnInitDialog fills.
    // The reference is to the template being built inside this lambda.
    const auto row = [&t](const char* label, int id) {
      t.controls.push_back({K::Label, -1, label, "", 0, 14});
      t.controls.push_back({K::Label, id, "", "", ui::kControlSameRow, 30});
    };
    t.controls.push_back({K::GroupBegin, -1, "画像ﾌｫｰﾏｯﾄ"});
    t.controls.push_back({K::Label, kFormat, "", "", 0, 44});
    row("ﾊﾞｰｼﾞｮﾝ:", kVersion);
    row("圧縮形式:", kCompression);
    t.controls.push_back({K::GroupEnd, -1, ""});
    t.controls.push_back({K::GroupBegin, -1, "画像特性"});
    row("幅:", kWidth);
    row("高さ:", kHeight);
    row("ﾋﾞｯﾄ / ﾌﾟﾚｰﾝ:", kBitsPerPlane);
    row("ﾌﾟﾚｰﾝ数:", kPlanes);
    row("最大表示色数:", kMaxColours);
    row("非圧縮ｻｲｽﾞ:", kUncompressed);
    t.controls.push_back({K::GroupEnd, -1, ""});
    t.controls.push_back({K::GroupBegin, -1, "ﾌｧｲﾙ情報"});
    row("ﾃﾞｨｽｸ ID:", kDisk);
    row("ﾌｫﾙﾀﾞ:", kFolder);
    // The second folder line has an empty caption, built like those of row(), because
    // SplitFolderForDisplay returns two separate strings.
    t.controls.push_back({K::Label, -1, "", "", 0, 14});
    t.controls.push_back({K::Label, kFolder2, "", "", ui::kControlSameRow, 30});
    row("ｻｲｽﾞ:", kFileSize);
    row("日付:", kDate);
    t.controls.push_back({K::GroupEnd, -1, ""});
    t.controls.push_back({K::Button, 1, "OK", "", ui::kControlDefault});
    t.controls.push_back({K::Button, kHelp, "ﾍﾙﾌﾟ(&H)", "", ui::kControlSameRow});
    return t;
  }();
  return t;
}

// The base keeps working with a template that is static and so outlives the dialog. The texts are
// taken by value and moved in.
CFileInfoDlg::CFileInfoDlg(FileInfoTexts texts) : ui::DialogModel(Template()), texts_(std::move(texts)) {}

void CFileInfoDlg::OnInitDialog() {
  SetCaption(texts_.caption);
  // Pairs each control id with a pointer into texts_, so no string is copied for the table. A new
  // field needs an entry here as well as a control in Template().
  const std::pair<int, const std::string*> fields[] = {
      {kFormat, &texts_.format},         {kVersion, &texts_.version},
      {kCompression, &texts_.compression}, {kWidth, &texts_.width},
      {kHeight, &texts_.height},         {kBitsPerPlane, &texts_.bits_per_plane},
      {kPlanes, &texts_.planes},         {kMaxColours, &texts_.max_colours},
      {kUncompressed, &texts_.uncompressed_size}, {kDisk, &texts_.disk},
      {kFolder, &texts_.folder_first},   {kFolder2, &texts_.folder_second},
      {kFileSize, &texts_.file_size},    {kDate, &texts_.date},
  };
  for (const auto& [id, text] : fields) SetText(id, *text);
  // Called last, so the base class starts with the caption and texts already set.
  ui::DialogModel::OnInitDialog();
}

void CFileInfoDlg::OnCommand(int id) {
  if (id == kHelp) {
    // The template has a name, not a number: the help file's first topic.
    ShowHelpTopic(DialogHelpTopic(0));
    return;
  }
  // Everything but help, including the OK button with id 1, is left to the base class.
  ui::DialogModel::OnCommand(id);
}

Status ShowFileInfoDialog(const FormatRegistry& registry, const std::string& path, int entry) {
  std::string bytes;
  // The bytes are read once and used for both detection and description, so the two cannot
  // disagree about the content.
  if (!platform::ReadWholeFile(path, &bytes)) return kCannotOpen;
  const std::uint16_t code = DetectImageType(registry, path, bytes, entry);
  if (code == kCodeNone) return kNoDecoder;
  ImageFileInfoRecord record;
  const Status status = GetImageFileInfoFromBytes(registry, path, bytes, &record, entry);
  if (Failed(status)) return status;
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  // Only the folder is resolved through links and dots; the name comes from the unresolved path,
  // so a linked file appears under its link's name. If resolving fails, ec is set and the plain
  // parent folder is shown instead.
  const std::filesystem::path folder = std::filesystem::weakly_canonical(full.parent_path(), ec);
  struct stat info {};
  // stat follows links, so the date is that of the target. A failure here leaves the date empty
  // and does not stop the dialog.
  const std::string date = ::stat(path.c_str(), &info) == 0 ? FormatFileDate(info.st_mtime) : std::string();
  // Linux file systems carry no volume label that a path leads to.
  CFileInfoDlg dialog(DescribeFileInfo(registry, code, record, full.filename().string(),
                                       (ec ? full.parent_path() : folder).string(), std::string(), date));
  // Returns once the dialog is closed; how it was closed does not affect the status.
  ui::RunModalDialog(dialog);
  return kOk;
}

}  // namespace imageeditor
