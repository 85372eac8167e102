// OVERLAY: the overlaid drawings of the active drawing in one modeless
// dialog. The user's changes are made on a working list of items; OK
// rebuilds the drawing's overlay references from it as one undoable step,
// Cancel leaves the drawing and its undo count as they were.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "command/input_request.h"
#include "document/dialogs/overlay_manage.h"
#include "geometry/primitive_record.h"

namespace document {

// The OVERLAY command.
class COverlayManage : public command::CCommand {
 public:
  static constexpr int kCommandId = 32988;

  COverlayManage();
  ~COverlayManage() override;
  const char* GetRuntimeClass() const override { return "COverlayManage"; }
  int Start(command::CommandView* view, COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;

  // The item made from an overlay reference; the list flag is unused here
  // (the item always keeps its reference's index through the caller).
  OverlayItem MakeItemFromReference(const geometry::PrimitiveRecord* reference, int count) const;
  // The new overlay reference of an item, marked created; its index or -1.
  int AddReferenceFromItem(const OverlayItem& item);
  // The overlaid drawing's records placed by the item (end marker last);
  // empty when the drawing cannot be had.
  std::vector<geometry::PrimitiveRecord> PlaceItemRecords(const OverlayItem& item);
  void LoadSettings();
  void SaveSettings();

  COverlayDlg* dialog() { return dialog_.get(); }
  const std::vector<OverlayItem>& items() const { return items_; }
  int pick_kind() const { return pick_kind_; }
  int step() const { return step_; }
  const std::vector<geometry::PrimitiveRecord>& rubber_band() const { return band_; }

 private:
  void BeginStep();
  void PickDone();
  void Rebuild();
  void Cancel();
  void Finish();
  int ReferenceStep(int index) const;
  // The working copy of the item's reference takes the item's placement.
  void UpdateWorkingCopy(const OverlayItem& item);

  std::unique_ptr<COverlayDlg> dialog_;
  // The drawing the dialog manages: its working copies and its undo step
  // are there, so OK, Cancel and the picks keep to it though another
  // drawing's window came forward meanwhile.
  COrvaneDoc* doc_ = nullptr;
  std::vector<OverlayItem> items_;
  OverlayDefaults defaults_;
  int undo_count_before_ = 0;
  bool started_ = false;
  bool coming_back_from_pick_ = false;
  int pick_kind_ = COverlayDlg::kPickNone;
  int pick_item_ = -1;
  int step_ = 0;
  double first_x_ = 0, first_y_ = 0, second_x_ = 0, second_y_ = 0;
  double last_x_ = 0, last_y_ = 0;
  std::vector<geometry::PrimitiveRecord> band_, band_placed_;
  command::InputRequest request_;
};

}  // namespace document
