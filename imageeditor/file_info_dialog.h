// The file information dialog ("FILEINFO"): what an image file holds, read
// from its header without opening it: format and variant, compression,
// size, depth, colours, file size, folder, disk and date. Shown from the
// open dialog's "詳細(&D)..." and from the thumbnail browser.
#pragma once

#include <string>

#include "imageeditor/engine_status.h"
#include "imageeditor/open_image.h"
#include "ui/dialog_model.h"

namespace imageeditor {

// The texts of the dialog's fields.
struct FileInfoTexts {
  std::string caption;  // the file name
  std::string format, version, compression;
  std::string width, height, bits_per_plane, planes, max_colours, uncompressed_size;
  std::string disk, folder_first, folder_second, file_size, date;
};

// What the dialog shows for a described file of format `code` (texts by
// format as the format table gives them; unknown values as "不明").
// `folder` is shown on one or two lines; an empty `volume_label` shows
// "なし".
FileInfoTexts DescribeFileInfo(const FormatRegistry& registry, std::uint16_t code,
                               const ImageFileInfoRecord& record, const std::string& file_name,
                               const std::string& folder, const std::string& volume_label,
                               const std::string& date);

// "Mar 27, 1997 - 12:05:31" in local time.
std::string FormatFileDate(std::int64_t seconds_since_epoch);

// The label shown for a volume: a label of more than 8 characters whose ninth
// is "." loses that dot ("PHOTOS01.ABC" shows "PHOTOS01ABC").
std::string VolumeLabelForDisplay(const std::string& label);

class CFileInfoDlg : public ui::DialogModel {
 public:
  enum : int {
    kFormat = 1030, kVersion = 1031, kCompression = 1037, kWidth = 1011, kHeight = 1012,
    kBitsPerPlane = 1034, kPlanes = 1035, kMaxColours = 1036, kUncompressed = 1032,
    kDisk = 1015, kFolder = 1013, kFolder2 = 1014, kFileSize = 1033, kDate = 1038, kHelp = 57670,
  };
  static const ui::DialogTemplate& Template();
  explicit CFileInfoDlg(FileInfoTexts texts);

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;

 private:
  FileInfoTexts texts_;
};

// Describes the file and shows the dialog modally. Statuses (the dialog is
// not shown): 201 the file cannot be read, 1000 not an image format, or
// the describing reader's status.
Status ShowFileInfoDialog(const FormatRegistry& registry, const std::string& path, int entry);

}  // namespace imageeditor
