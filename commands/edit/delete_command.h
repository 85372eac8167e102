// DELA: deletes the selected figures, every figure of one layer, or what
// lies inside or outside a clip region (a rectangle, a polygon entered
// vertex by vertex, or a circle), cutting figures at its boundary. Each
// deletion is one undo step; the right button with nothing selected takes
// back the command's own last deletion. The last kind, clip shape and layer
// stay in the object for as long as the program runs.
#pragma once

#include <memory>
#include <string>

#include "command/command.h"
#include "commands/edit/clip_delete.h"
#include "commands/edit/edit_kit.h"
#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"
#include "ui/command_dialog.h"

namespace commands::edit {

// Dialog 352: the kind of deletion, the layer number and the clip shape.
class CDeleteModeDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 352;
  static constexpr int kRadioSelection = 1308, kRadioLayer = 1309, kRadioInside = 1310,
                       kRadioOutside = 1312;
  static constexpr int kLayerLabel = 1449, kLayer = 1306, kLayerSpin = 1307;
  static constexpr int kShapeLabel = 1450, kShape = 1311;

  CDeleteModeDlg();
  // Exchanged with the command.
  int kind = 0;
  int shape = 0;
  int layer = 1;
  std::string layer_text;
  // Layer names 1-255 (UTF-8), filled by the command from its drawing.
  std::string layer_names[256];

  void ShowKindControls(int kind);
  // The layer number of a layer text: its first four characters as an
  // integer; below 1 is refused (-1), above 255 is 255.
  static int LayerOfText(const std::string& text);

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

class CDelete : public command::CCommand {
 public:
  static constexpr int kPromptRectFirst = 45000, kPromptRectSecond = 45001,
                       kPromptPolyFirst = 43160, kPromptPolyNext = 43161,
                       kPromptCentre = 45002, kPromptRadius = 45003;
  static constexpr int kMessageFull = 43164;
  static constexpr const char* kPolygonMenu = "継続\n一つ戻る\n-\n図形を閉じて終了\n";
  static constexpr int kPolygonMenuId = 40205;
  // The edge buffer holds this many records: edges and their end marker.
  static constexpr int kPolygonCapacity = 200;

  CDelete();
  ~CDelete() override;

  const char* GetRuntimeClass() const override { return "CDelete"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  // Keeps the polygon entered so far painted over each repaint of a view
  // of the command's drawing.
  void DrawOver(void* dc, command::CommandView* view) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void BeginStep();

  // Deletes the document's selection as one undo step.
  void EraseAndDeleteSelection(document::COrvaneDoc* doc);
  // Selects and deletes every figure of the layer (with confirmation when
  // "SelectKakunin" is on).
  void DeleteByLayer();

  int kind() const { return kind_; }
  int shape() const { return shape_; }
  int layer() const { return layer_; }
  int step() const { return step_; }
  int start_kind() const { return start_kind_; }
  int edges() const { return edges_; }
  const command::InputRequest& request() const { return request_; }
  CDeleteModeDlg& dialog() { return *dialog_; }
  void set_kind(int kind) { kind_ = kind; }

 private:
  void StartMode(int mode);
  void BackToDialogOrEnd();
  void OnRegionPoint(command::CommandView* view);
  void OnPolygonPoint(command::CommandView* view);
  void OnPolygonMenu(int choice);
  void Clip(const ClipRegion& region, bool rectangle);
  void FreePolygonBuffer();
  bool AppendEdge(command::Point2d from, command::Point2d to);
  void RemoveLastVertex();
  void ClosePolygonAndClip();
  void BuildCircleRubberBand();
  // Repaints the command's view without the polygon's taken-back edges.
  void ErasePolygon();

  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
  OwnUndoStep own_step_;
  command::InputRequest request_;
  geometry::PrimitiveRecord preview_[3] = {};
  bool preview_on_ = false;
  std::unique_ptr<CDeleteModeDlg> dialog_;
  int kind_ = 0;
  int side_ = 0;
  int shape_ = 0;
  int layer_ = 1;
  int step_ = 0;
  command::Point2d first_, second_;
  command::Point2d polygon_start_;
  int edges_ = 0;
  geometry::RecordBuffer polygon_;
  int start_kind_ = 0;
};

}  // namespace commands::edit
