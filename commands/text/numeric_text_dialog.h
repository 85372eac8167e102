// The dialogs of numeric texts: the option dialog of the numeric text
// command (30728: the number, the style with its numeric settings, the
// angle, the offsets and the base point) and the numeric edit dialog
// (30729, "数値編集") in which a numeric text's value is edited.
#pragma once

#include <string>
#include <vector>

#include "commands/draw/option_dialog.h"
#include "text/text_size_dialog.h"
#include "ui/command_dialog.h"

namespace document {
class COrvaneDoc;
}

namespace commands::text {

class CTextNumDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30728;
  enum ControlId : int {
    kNumber = 1086, kAngle = 109, kNumericAngle = 1078, kPickAngle = 112,
    kZeroAngle = 1279, kSignAngle = 1280, kEvalAngle = 1264,
    kOffsetX = 110, kOffsetXOn = 1442, kZeroOffsetX = 1281, kSignOffsetX = 1282,
    kEvalOffsetX = 1265, kOffsetXFromY = 1258, kPickOffsetX = 1308,
    kOffsetY = 111, kOffsetYOn = 1443, kZeroOffsetY = 1283, kSignOffsetY = 1284,
    kEvalOffsetY = 1266, kOffsetYFromX = 1259, kPickOffsetY = 1309,
    kOrigin = 1440, kStyleList = 1072, kDescription = 1041, kNumberSettings = 1058,
    kTextSize = 1076, kFromDrawing = 1077,
  };
  // The pick mode that asks for the text size dialog.
  static constexpr int kPickModeTextSize = 2;
  static const ui::DialogTemplate& Template();

  explicit CTextNumDlg(::text::TextSizeDialogHost& host);

  // What the command hands in and takes back.
  document::COrvaneDoc* Document = nullptr;
  int StyleIndex = -1;
  ::text::TextStyle Style{};
  double Number = 0.0;  // in the style's unit
  double Angle = 0.0;
  int Origin = 0;
  int NumericAngle = 1;
  double OffsetX = 0.0, OffsetY = 0.0;
  int OffsetXOn = 0, OffsetYOn = 0;
  int PickMode = 0;
  // 0, 1 (a text), or the id of the pick button pressed.
  int PickRequest = 0;

  draw::FigureOrigin& origin() { return origin_; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;

 private:
  void FillStyles();
  void Describe();
  void EnableAngle();
  void CloseFor(int mode, int request);

  ::text::TextSizeDialogHost& host_;
  draw::FigureOrigin origin_{*this, kOrigin};
  std::vector<int> style_indices_;
};

class CNumEditDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30729;
  enum ControlId : int { kValue = 1086, kChangeToText = 1090, kUnitSuffix = 1091 };
  static const ui::DialogTemplate& Template();

  CNumEditDlg();

  double Value = 0.0;        // in the style's unit
  std::string UnitSuffix = "mm";  // UTF-8
  int ChangeToText = 0;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
};

}  // namespace commands::text
