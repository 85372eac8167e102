// The image window's small dialogs on the dialog kit: the image information
// box (221), the options of a raw image file (205) and the screen-capture
// settings (190). Their callers fill the fields before running them and
// read them afterwards; each runs headless in tests.
#pragma once

#include <string>

#include "imageeditor/help_topics.h"
#include "imageeditor/open_image.h"
#include "imageeditor/qrx_doc.h"

namespace platform {
class Profile;
}

namespace imageeditor {

enum ImageWindowDialogTemplate : int {
  kImageInformationTemplate = 221,
  kRawOptionsTemplate = 205,
  kCaptureSettingsTemplate = 190,
  kMetafileSizeTemplate = 241,  // "WMFSIZE"
};

// "画像情報": sixteen texts, set before the dialog opens.
class CImageInfoDlg : public DialogWithHelp {
 public:
  enum : int {
    kWidth = 1011, kHeight = 1012, kBits = 1034, kColours = 1036, kFileName = 1031,
    kFileType = 1035, kSubType = 1201, kTransparentIndex = 1228, kModified = 1038,
    kSelection = 1040, kMaskChannel = 1044, kImageMemory = 1202, kSelectionMemory = 1203,
    kMaskMemory = 1204, kUndoMemory = 1205, kTotalMemory = 1206,
  };
  static const ui::DialogTemplate& Template();
  CImageInfoDlg();
  // The document's texts: the file name is the last part of its path.
  explicit CImageInfoDlg(const ImageInformation& info);

  std::string width, height, bits, colours, file_name, file_type, sub_type, transparent_index,
      modified, selection, mask_channel, image_memory, selection_memory, mask_memory,
      undo_memory, total_memory;

 protected:
  void OnInitDialog() override;
};

// "RAW ｵﾌﾟｼｮﾝ": how to read a raw image file. OK refuses values outside
// their ranges and then sets the type code (channel + 1 planar, channel +
// 11 interleaved) and the order code (1 RGB, 2 BGR).
class CRawOptionsDlg : public DialogWithHelp {
 public:
  enum : int {
    kHeaderSize = 1000, kHeight = 1001, kWidth = 1002, kGrey = 1003, kRgb = 1004, kCmy = 1005,
    kCmyk = 1006, kPlanar = 1007, kInterleaved = 1008, kRgbOrder = 1009, kBgrOrder = 1010,
    kFlip = 465,
  };
  static const ui::DialogTemplate& Template();
  CRawOptionsDlg();

  int header_size = 0, height = 1, width = 1;
  int channel = 0, structure = 0, order = 0;  // radio choices
  int flip = 0;
  int type_code = -1, order_code = -1;  // set by OK

 protected:
  bool ExchangeData(bool save) override;
  void OnOK() override;
};

// "WMFSIZE": the pixel size a metafile is drawn at. OK refuses sides
// outside 1..65,535.
class CMetafileSizeDlg : public DialogWithHelp {
 public:
  enum : int { kWidth = 1000, kHeight = 1001 };
  static const ui::DialogTemplate& Template();
  CMetafileSizeDlg();

  int width = 100, height = 100;

 protected:
  bool ExchangeData(bool save) override;
};

// Asks with CMetafileSizeDlg through the modal runner.
class DialogMetafileSizePrompt : public MetafileSizePrompt {
 public:
  bool Ask(int* width, int* height) override;
};

// The open path's raw prompt: asks with CRawOptionsDlg through the modal
// runner, filled from and back to the options; metafile sizes with
// CMetafileSizeDlg.
class DialogRawOptionsPrompt : public RawOptionsPrompt {
 public:
  bool Ask(RawOpenOptions* options) override;
  MetafileSizePrompt* metafile_size() override { return &metafile_size_; }
  // Asks with CPcdSizeDlg.
  int AskPhotoCdSize() override;

 private:
  DialogMetafileSizePrompt metafile_size_;
};

// "ｷｬﾌﾟﾁｬの設定": what to capture and what starts it.
class CCaptureSettingsDlg : public DialogWithHelp {
 public:
  enum : int {
    kArea = 1076, kFullScreen = 1077, kClientArea = 1078, kWindow = 1083, kObject = 1084,
    kRightClick = 1086, kHotKey = 1087, kDelay = 1088, kHotKeyList = 1079, kSeconds = 1070,
    kIncludeCursor = 1003, kMultiple = 1006, kStart = 1117,
  };
  // Triggers by their stored codes ("Capture"/"Activation").
  enum : int { kTriggerHotKey = 0, kTriggerRightClick = 1, kTriggerDelay = 2 };
  static const ui::DialogTemplate& Template();
  CCaptureSettingsDlg();

  int include_cursor = 0, multiple_captures = 0, seconds = 2;
  int target = -1;   // 0 area, 1 full screen, 2 client area, 3 window, 4 object
  int trigger = -1;  // a trigger code, -1 none chosen
  int hot_key = 0;   // 0-47: F1-F12, Shift+, Alt+, Ctrl+

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;

 private:
  void UpdateEnabling();
};

// "F1" ... "F12", "Shift+F1" ... "Ctrl+F12": the 48 hot keys in list order.
std::string CaptureHotKeyName(int index);

// The capture settings command: the dialog filled from section "Capture",
// the values written back unless it was cancelled. Returns the dialog's end
// code: 2 cancelled, 1 OK, 1117 start the capture at once.
int EditCaptureSettings(platform::Profile& profile);

}  // namespace imageeditor
