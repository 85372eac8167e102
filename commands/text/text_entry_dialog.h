// The text entry dialog (30813) that TEXT shows as its option dialog: the
// text itself, the style with every size control of the text size dialog,
// the rotation and the two offsets with their switches, the base point and
// the attribute-list switch. It closes with OK and a request code: 0 for a
// plain OK, or what the command is to take from the drawing or do next.
#pragma once

#include <string>
#include <vector>

#include "commands/text/text_source_menu.h"
#include "text/dialogs/text_size_dialog.h"

namespace commands::text {

class CTextEntryDlg : public ::text::CTextSizeDlg {
 public:
  static constexpr int kTemplateId = 30813;
  static constexpr int kText = 1070;
  static constexpr int kRotation = 109, kRotateOn = 1078;
  static constexpr int kOffsetX = 110, kOffsetXOn = 1442;
  static constexpr int kOffsetY = 111, kOffsetYOn = 1443;
  static constexpr int kAttributeList = 1671;
  static constexpr int kReplace = 1566;
  static constexpr int kZeroRotation = 1279, kZeroOffsetX = 1281, kZeroOffsetY = 1283;
  static constexpr int kSignRotation = 1280, kSignOffsetX = 1282, kSignOffsetY = 1284;
  static constexpr int kOffsetXFromY = 1258, kOffsetYFromX = 1259;
  // Request codes besides the size picks of the text size dialog.
  static constexpr int kPickRotation = 112, kPickOffsetX = 1308, kPickOffsetY = 1309;
  static constexpr int kRequestReplace = 33274;
  static constexpr int kRequestFitWidth = 33122, kRequestFitSpacing = 33123;
  static constexpr int kRequestTextStyle = 33117;
  // The text menu (378) and the size menu (379), and the mode button.
  static constexpr int kTextMenu = 1548, kSizeMenu = 1565, kModeButton = 1568;
  static constexpr int kMenuEditor = kSourceEditor, kMenuFromDrawing = kSourceFromDrawing,
                       kMenuTemplate = kSourceTemplate, kMenuTextFile = kSourceTextFile,
                       kMenuJumpFile = kSourceJumpFile;
  static constexpr int kMenuTakeAll = 33121, kMenuTakeStyle = 33117, kMenuTakeRotation = 33119,
                       kMenuTakeOrigin = 33120, kMenuRegisterStyle = 33118;

  static const ui::DialogTemplate& Template();

  explicit CTextEntryDlg(::text::TextSizeDialogHost& host);

  // What the command hands in and takes back.
  std::string Text;  // UTF-8, lines separated by CR LF
  std::string SpareString;
  // On OK: the text before and after the edit's selection.
  std::string Prefix, Suffix;
  double Rotation = 0.0;
  int RotateEnabled = 1;
  double OffsetX = 0.0, OffsetY = 0.0;
  int OffsetXEnabled = 0, OffsetYEnabled = 0;
  int Origin = 0;
  int UseAttributeList = 0;
  // 0 for a plain OK, else the code the dialog closed with.
  int Request = 0;
  // 0 standard (the detail fields disabled), 1 detailed; "DialogMode".
  int DialogMode = 0;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void ReadOwnFields();
  class SourceTarget;
  void OnMenuItem(int id);
  void ApplyMode();
  void SaveSteps();
  void CloseWithRequest(int request);
};

}  // namespace commands::text
