// The image editor's small modal dialogs, declared on the dialog kit: the
// new-image dialog, the range selection, the transparent colour, the mask
// from image, and the select, find and selection-opacity dialogs. Each runs
// headless; ui/qt builds their windows from the templates.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "imageeditor/dib_routines.h"
#include "imageeditor/help_topics.h"
#include "ui/dialog_model.h"

namespace imageeditor {

class CQRXDoc;

enum ImageDialogTemplate : int {
  kNewImageTemplate = 900,
  kRangeSelectTemplate = 222,
  kTransparentColourTemplate = 195,
  kMaskFromImageTemplate = 204,
  kSelectCriteriaTemplate = 213,
  kFindFileTemplate = 215,
  kSelectionOpacityTemplate = 198,
  kFeatherTemplate = 30750,
};

const ui::DialogTemplate& ImageDialogTemplateOf(int template_id);

// "必要ﾒﾓﾘ: 732.4 Kﾊﾞｲﾄ" for an image of that size and kind (0 to 4).
std::string NewImageMemoryText(int width, int height, int kind);
// Bits per pixel of a new-image kind: 1, 4, 8, 8, 24.
int NewImageKindBits(int kind);

class CNewImageDlg : public DialogWithHelp {
 public:
  enum : int { kWidth = 1011, kWidthSpin = 1008, kHeight = 1012, kHeightSpin = 1007,
               kBackground = 1139, kKind = 1034, kMemory = 1032 };
  CNewImageDlg();
  int kind = 0;
  int height = 0;
  int width = 0;
  int background = -1;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;

 private:
  void UpdateMemoryText();
};

class CRangeSelectDlg : public DialogWithHelp {
 public:
  enum : int { kLeft = 1070, kTop = 1218, kRight = 1005, kBottom = 1219, kImageSize = 1220,
               kSelectionSize = 1221 };
  CRangeSelectDlg();
  int left = 0, right = 0, top = 0, bottom = 0;
  int image_width = 0, image_height = 0;
  DibRect rect;  // normalised; read after OK
  std::string image_size_line, selection_size_line;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;

 private:
  void Recompute();
};

class CTransparentColorDlg : public DialogWithHelp {
 public:
  enum : int { kColour = 1091, kTolerance = 1092, kSpin = 1260 };
  CTransparentColorDlg();
  int tolerance = 0;
  int colour = -1;

 protected:
  bool ExchangeData(bool save) override;
};

class CMaskFromImageDlg : public DialogWithHelp {
 public:
  enum : int { kSource = 1046, kLuminance = 1047, kNonZero = 1129, kInvert = 1128 };
  // `others`: the other open documents with their titles.
  CMaskFromImageDlg(CQRXDoc* current, std::vector<std::pair<std::string, CQRXDoc*>> others);
  CQRXDoc* document;  // the current one at first; the chosen source after OK
  int invert = 0;
  int method = -1;
  std::string chosen_title;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnOK() override;

 private:
  std::vector<std::pair<std::string, CQRXDoc*>> entries_;
};

class CSelectCriteriaDlg : public DialogWithHelp {
 public:
  enum : int { kCriterion = 1079, kText = 1070 };
  CSelectCriteriaDlg();
  int criterion = -1;
  std::string text;

 protected:
  bool ExchangeData(bool save) override;
};

class CFindFileDlg : public DialogWithHelp {
 public:
  enum : int { kText = 1070, kMatchCase = 1003 };
  CFindFileDlg();
  std::string text;
  int match_case = 0;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

class CSelectionOpacityDlg : public DialogWithHelp {
 public:
  enum : int { kOpacity = 1094, kSpin = 1261 };
  CSelectionOpacityDlg();
  int opacity = 0;

 protected:
  bool ExchangeData(bool save) override;
};

// "境界をぼかす": how far the feather command softens the selection's edge
// (0-40; an amount outside keeps the dialog open).
class CFeatherDlg : public DialogWithHelp {
 public:
  enum : int { kAmount = 1089, kSpin = 1260 };
  CFeatherDlg();
  int amount = 0;

 protected:
  bool ExchangeData(bool save) override;
};

}  // namespace imageeditor
