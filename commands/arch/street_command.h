// DIMMESH: nets of structural grid lines with their names in balloons and
// the dimensions between them, as plain lines, dots and value texts (line
// style) or as dimension figures (figure style). The net follows the
// cursor, turns by "General"/"CtrlRAngle" at each Ctrl-click and is placed
// at each click, one undo step per net, until the right button or Escape
// returns to the dialog.
//
// The option dialog of the style (193 or 30950) hands requests back: the
// text-size dialog, the attribute list, a style switch, or values and
// attributes taken from the drawing; the command serves them and shows the
// dialog again.
#pragma once

#include <cstdint>
#include <memory>

#include "app/text_style.h"
#include "command/command.h"
#include "command/input_request.h"
#include "commands/arch/street_dialogs.h"
#include "commands/arch/street_grid.h"
#include "commands/arch/street_settings.h"
#include "ui/canvas.h"

class AppStyleDialogHost;
namespace text {
class CTextSizeDlg;
}
namespace commands::layer {
class CAttribListDlg;
}

namespace commands::arch {

class CStreet : public command::CCommand {
 public:
  static constexpr int kCommandId = 32801;
  static constexpr int kPromptPlace = 43320;
  static constexpr int kMessageFull = 43321;
  // The dialog selector besides the two main dialogs.
  static constexpr int kSelectTextSize = 1, kSelectAttributeList = 2;
  // The most records one net may take (512 MB of records): a larger net
  // is refused before anything is built.
  static constexpr std::uint64_t kMaxNetRecords = 1u << 23;

  CStreet();
  ~CStreet() override;

  const char* GetRuntimeClass() const override { return "CStreet"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep();
  // Sizes the net, refuses one the drawing cannot take (beep, then the
  // dialog again or, without dialog, the end), and builds the preview.
  virtual bool BuildRecordBuffer();

  const command::InputRequest& request() const { return Request; }
  CStreetDlg& line_dialog() { return *line_dialog_; }
  CStreetFigureDlg& figure_dialog() { return *figure_dialog_; }
  text::CTextSizeDlg* size_dialog() { return size_dialog_.get(); }
  layer::CAttribListDlg& list_dialog() { return *list_dialog_; }
  // Nets larger than this many records are refused (tests).
  void set_record_limit_for_testing(std::uint64_t records) { record_limit_ = records; }

  StreetSettings settings;
  StreetRequests requests;
  StreetGrid grid;
  int Selector = kStreetDialog;
  int DialogRequest = 0, ReferenceRequest = 0;
  ui::Rect DialogRect;
  int DialogRectValid = 0;
  ::TextStyle TextStyle{};
  int TextStyleIndex = -1;
  int NType = 0;
  // Placement.
  double Px = 0, Py = 0, UserRotation = 0;
  double RecordedFactor = 1, RecordedDrafter = 0;
  bool PreviewBuilt = false;
  double LastX = 0, LastY = 0;

 private:
  StreetDialogBase& DialogOfMode();
  int MainSelector() const;
  void ReadTextStyle();
  void WriteTextStyle();
  void PreparePlacement();
  void FreeBuffer();
  void FillGridInputs();
  double ViewDrafter() const;
  bool PlaceGrid(document::COrvaneDoc& doc);
  void AbortDataFull();
  // The stored values a start without dialog must not place: false after
  // the dialog's message and the end of the command.
  bool CheckStoredValues();

  void MainDialogClosed(int result);
  void TextSizeDialogClosed(int result);
  void AttributeListClosed(int result);
  bool AskTakeFromDrawing();
  int TakePickedText(command::CommandView* view);
  bool TakePickedAttributes(command::CommandView* view);

  std::unique_ptr<CStreetDlg> line_dialog_;
  std::unique_ptr<CStreetFigureDlg> figure_dialog_;
  std::unique_ptr<AppStyleDialogHost> style_host_;
  std::unique_ptr<text::CTextSizeDlg> size_dialog_;
  std::unique_ptr<layer::CAttribListDlg> list_dialog_;
  StreetRequests list_requests_;
  command::InputRequest Request;
  command::CommandView* View = nullptr;
  document::COrvaneDoc* Document = nullptr;
  std::uint64_t record_limit_ = kMaxNetRecords;
  bool has_buffer_ = false;
  bool running_ = false;
};

}  // namespace commands::arch
