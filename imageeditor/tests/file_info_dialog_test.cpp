// The file information dialog: its texts per format from a file's
// description, the number and folder layouts, and the whole path from a
// file on disk to the shown dialog.
#include "imageeditor/file_info_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ui/command_dialog.h"
#include "ui/modal_dialog.h"

namespace imageeditor {
namespace {

// The sizes fit together: 1600 x 1200 pixels at 8 bits give the 1920000 bytes of
// uncompressed_size. file_size stays at 999, the largest number shown without a separator, so a
// test that wants one sets the field itself.
ImageFileInfoRecord Record(int sub, int compression, std::uint32_t colours = 256) {
  ImageFileInfoRecord r;
  r.sub_type = static_cast<std::uint16_t>(sub);
  r.compression = static_cast<std::uint16_t>(compression);
  r.width = 1600;
  r.height = 1200;
  r.bits_per_plane = 8;
  r.planes = 1;
  r.max_colours = colours;
  r.uncompressed_size = 1920000;
  r.file_size = 999;
  return r;
}

// The sub type and compression codes have a meaning per format, so a row fixes all three inputs
// together. Compression 1 reads as RLE8 for a BMP, as interlaced for a GIF and as ASCII for a PGM.
// In these records sub type 0 is a Windows BMP and 1 an OS/2 one, the reverse of the sub_type that
// opening such a file gives.
TEST(FileInfoDialog, TextsFollowTheFormatTable) {
  const struct {
    std::uint16_t code;
    int sub, compression;
    const char *format, *version, *compression_text;
  } cases[] = {
      {kCodeBmp, 0, 1, "OS/2 / Windows ﾋﾞｯﾄﾏｯﾌﾟ", "Windows", "RLE8"},
      {kCodeBmp, 1, 0, "OS/2 / Windows ﾋﾞｯﾄﾏｯﾌﾟ", "OS/2", "なし"},
      {kCodeGif, 9, 1, "Compuserve GIF", "GIF - 89a", "ｲﾝﾀﾚｰｽ"},
      {kCodeJpg, 0, 0, "JPEG - JFIF 準拠", "1", "ﾊﾌﾏﾝｴﾝｺｰﾃﾞｨﾝｸﾞ - ｽﾀﾝﾀﾞｰﾄﾞ"},
      {kCodeJif, 2, 1, "JPEG - JFIF 準拠", "1", "算術圧縮 - ﾌﾟﾛｸﾞﾚｯｼﾌﾞ"},
      {kCodeTif, 0, 5, "Tagged Image File Format", "4.2", "LZW"},
      {kCodeTif, 0, 32773, "Tagged Image File Format", "4.2", "Pack Bits"},
      {kCodeTga, 10, 1, "Truevision Targa", "ﾀｲﾌﾟ 10", "ﾗﾝﾚﾝｸﾞｽ圧縮"},
      {kCodePgm, 2, 1, "Portable Greymap", "ﾀｲﾌﾟ 2", "ｱｽｷｰ"},
      {kCodePpm, 6, 0, "Portable Pixelmap", "ﾀｲﾌﾟ 6", "ﾊﾞｲﾅﾘ"},
      {kCodePng, 1, 0, "Portable Network Graphics", "PNG - ｲﾝﾀﾚｰｽ", "LZ77"},
      {kCodeMac, 2, 1, "MacPaint", "2 - ﾍｯﾀﾞつき", "Pack Bits"},
      {kCodePcx, 4, 1, "Zsoft Paintbrush", "不明", "ﾗﾝﾚﾝｸﾞｽ圧縮"},
      {kCodeWpg, 51, 0, "Word Perfect", "5.1", "ｽﾀﾝﾀﾞｰﾄﾞ WPG"},
      {kCodeRaw, 0, 0, "Raw File Format", "不明", "なし"},
  };
  for (const auto& c : cases) {
    const FileInfoTexts t = DescribeFileInfo(FormatRegistry::BuiltIn(), c.code, Record(c.sub, c.compression),
                                             "a.img", "/tmp", "", "");
    EXPECT_EQ(t.format, c.format) << c.code << "/" << c.sub;
    EXPECT_EQ(t.version, c.version) << c.code << "/" << c.sub;
    EXPECT_EQ(t.compression, c.compression_text) << c.code << "/" << c.sub;
  }
}

TEST(FileInfoDialog, NumbersFolderAndDisk) {
  ImageFileInfoRecord jpeg = Record(0, 0, 16777216);
  jpeg.file_size = 1234567;
  // The folder's separators are at offsets 0, 5, 10 and 17. It is split behind the last of them,
  // and the dots stand for the part moved to the second line. The disk label loses its dot.
  FileInfoTexts t = DescribeFileInfo(FormatRegistry::BuiltIn(), kCodeJpg, jpeg, "scan.jpg",
                                     "/home/user/Images/Scans", "PHOTOS01.ABC", "Mar 27, 1997 - 12:05:31");
  EXPECT_EQ(t.caption, "scan.jpg");
  EXPECT_EQ(t.max_colours, "16 Million");
  EXPECT_EQ(t.file_size, "1,234,567");
  EXPECT_EQ(t.width, "1,600");
  EXPECT_EQ(t.uncompressed_size, "1,920,000");
  EXPECT_EQ(t.disk, "PHOTOS01ABC");
  EXPECT_EQ(t.folder_first, "/home/user/Images/...");
  EXPECT_EQ(t.folder_second, "Scans");
  t = DescribeFileInfo(FormatRegistry::BuiltIn(), kCodeJpg, Record(0, 0), "a.jpg", "/tmp", "", "");
  EXPECT_EQ(t.file_size, "999");
  EXPECT_EQ(t.disk, "なし");
  EXPECT_EQ(t.folder_first, "/tmp");
  EXPECT_TRUE(t.folder_second.empty());
  // Metafiles: an unknown size shows as such, and their own colour rule.
  ImageFileInfoRecord wmf = Record(1, 0, 65536);
  // A metafile with width 0 gets the word for unknown instead of a number, and its height comes
  // without the separator that the JPEG's width of 1,600 has.
  wmf.width = 0;
  wmf.uncompressed_size = 0;
  t = DescribeFileInfo(FormatRegistry::BuiltIn(), kCodeWmf, wmf, "a.wmf", "/tmp", "", "");
  EXPECT_EQ(t.version, "Aldus Placeable");
  EXPECT_EQ(t.width, "不明");
  EXPECT_EQ(t.height, "1200");
  EXPECT_EQ(t.uncompressed_size, "不明");
  EXPECT_EQ(t.max_colours, "65,536");
  EXPECT_EQ(VolumeLabelForDisplay("DATA"), "DATA");
  // Month, day, year, then the time.
  const std::string date = FormatFileDate(86400 * 200);
  // 200 days after the epoch is 20 July 1970. Just the year and the length of 23 characters are
  // compared, so a time zone that moves the moment to 19 July passes as well.
  EXPECT_NE(date.find(", 1970 - "), std::string::npos) << date;
  EXPECT_EQ(date.size(), std::string("Jul 20, 1970 - 00:00:00").size()) << date;
}

TEST(FileInfoDialog, ShowsAFileFromDiskAndRefusesWhatItCannotDescribe) {
  const auto dir = std::filesystem::temp_directory_path() / "file_info_dialog_test";
  std::filesystem::create_directories(dir);
  // A 2 x 1 24-bit Windows bitmap.
  std::string bmp = {'B', 'M'};
  auto le32 = [&bmp](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto le16 = [&bmp](std::uint16_t v) {
    bmp.push_back(static_cast<char>(v));
    bmp.push_back(static_cast<char>(v >> 8));
  };
  // The file header gives the whole size, 14 + 40 + 8 = 62, then two reserved words as one zero,
  // then the offset of the pixels, 14 + 40 = 54. In the next line the image size is 8, because a
  // row of two 3-byte pixels is padded from 6 bytes to a multiple of four.
  le32(62); le32(0); le32(54);
  le32(40); le32(2); le32(1); le16(1); le16(24); le32(0); le32(8); le32(0); le32(0); le32(0); le32(0);
  bmp += std::string(8, '\x40');
  std::ofstream(dir / "two.bmp", std::ios::binary) << bmp;
  std::ofstream(dir / "notes.txt") << "no picture here";

  std::string caption, format, width, date;
  // Stands in for the user: it opens the dialog, reads its texts, presses button 1 and hands back
  // the result. It captures the local strings by reference, so it has to be taken out again before
  // they go out of scope.
  ui::SetModalRunner([&](ui::DialogModel& dialog) {
    dialog.Open();
    caption = dialog.caption();
    format = dialog.Text(CFileInfoDlg::kFormat);
    width = dialog.Text(CFileInfoDlg::kWidth);
    date = dialog.Text(CFileInfoDlg::kDate);
    dialog.PressButton(1);
    return dialog.result();
  });
  EXPECT_EQ(ShowFileInfoDialog(FormatRegistry::BuiltIn(), (dir / "two.bmp").string(), 0), kOk);
  EXPECT_EQ(caption, "two.bmp");
  EXPECT_EQ(format, "OS/2 / Windows ﾋﾞｯﾄﾏｯﾌﾟ");
  EXPECT_EQ(width, "2");
  EXPECT_NE(date.find(" - "), std::string::npos);
  // Emptied so that the check after the two refused files can tell whether a dialog was shown for
  // them: the runner would have filled it again.
  caption.clear();
  EXPECT_EQ(StatusCodeOf(ShowFileInfoDialog(FormatRegistry::BuiltIn(), (dir / "missing.bmp").string(), 0)),
            kCannotOpen);
  EXPECT_TRUE(Failed(ShowFileInfoDialog(FormatRegistry::BuiltIn(), (dir / "notes.txt").string(), 0)));
  EXPECT_TRUE(caption.empty());
  ui::SetModalRunner(nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace imageeditor
