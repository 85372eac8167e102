// MAKEPLINE: lines, arcs and open polylines that meet end to end (or 3D
// lines and open 3D polylines) become one polyline, grown from a base
// primitive within a search range; a single selected circle becomes a
// polyline of two semicircles. One undo step per conversion; the command
// then asks for the next selection until it is cancelled. Its special
// conversion turns generated curves into plain polylines, or plain polylines
// and curves into quadratic or cubic splines. Its options are the
// "PolyPack" settings, set in its two dialogs.
#pragma once

#include "command/command.h"
#include <memory>

#include "commands/edit/edit_kit.h"
#include "commands/edit/selection_confirmation.h"
#include "commands/edit/make_polyline_dialog.h"
#include "commands/edit/polyline_chain.h"

namespace commands::edit {

// A polyline of two semicircles (0 to 180 and 180 to 360 degrees) on the
// circle whose records are at `circle_records`; closed when `close`.
RecordRun CircleToPolyline(const geometry::PrimitiveRecord* circle_records, bool close);

class CPolypack : public command::CCommand {
 public:
  static constexpr int kPromptBase = 46260, kMessageNoMemory = 46261, kMessageFull = 46262,
                       kPromptToPolyline = 46280, kPromptToQuadratic = 46281,
                       kPromptToCubic = 46282, kMessageFullSpecial = 46283;
  static constexpr int kStandard = 1, kSpecial = 2;
  // Lines, arcs, polylines, 3D polylines and 3D lines.
  static constexpr std::uint32_t kBaseMask = 0x6010A;

  CPolypack();
  ~CPolypack() override;
  const char* GetRuntimeClass() const override { return "CPolypack"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  void RequestSelection() override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void BeginStep();

  int step() const { return step_; }
  const PolyPackSettings& settings() const { return settings_; }
  int method() const { return method_; }
  CPolypackDlg& dialog() { return *dialog_; }
  CPolypackSpecialDlg& special_dialog() { return *special_; }
  // The records the special conversion would make, shown before it runs.
  const RecordRun& preview() const { return preview_; }

 private:
  // What follows the options: the selection checked and converted, or the
  // next selection asked for.
  void GoOn(bool deselect);
  bool CheckSelection(bool deselect);
  int PickBase(command::CommandView* view, command::Point2d p);
  // False when the command ended (its message shown).
  bool ConvertChain();
  bool ConvertCircle(int index);
  bool BuildChain(int base);
  // Called after a conversion: ends with "KeepSel", else the next selection.
  void AfterConversion();
  void TakePiece(int index);
  void SetResultAttributes(RecordRun* run, bool circle_case) const;
  bool Cancelled();
  void BackToDialogOrEnd();
  // The special conversion.
  bool SpecialConverts(const geometry::PrimitiveRecord* head) const;
  RecordRun CopyConverted(const geometry::PrimitiveRecord* head) const;
  bool ConvertSpecial();
  bool ConvertOneSpecial(int index);
  void BuildSpecialPreview();

  PolyPackSettings settings_;
  std::unique_ptr<CPolypackDlg> dialog_;
  std::unique_ptr<CPolypackSpecialDlg> special_;
  int method_ = kStandard;
  bool measuring_ = false;
  RecordRun preview_;
  command::InputRequest request_;
  PickCycler cycler_;
  int step_ = 0;
  bool circle_ = false;
  int picked_base_ = -1, picked_type_ = 0;
  geometry::PrimitiveRecord base_{};  // the base's head as the conversion started
  double tolerance_ = 0;
  SelectionConfirmationOff confirmation_;
  // The drawing of the selection while its base (or the confirmation) is
  // asked for.
  HeldDrawing held_;
};

}  // namespace commands::edit
