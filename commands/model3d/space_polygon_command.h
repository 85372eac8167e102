// POLYGON3D: regular polygons in the work plane, from the centre and a
// second point that sets the direction of the first vertex and, with the
// radius-by-point method, the size. Each polygon is one closed 3D polygon
// (a face) and one undo step. The options live in the section "RPolygon"
// shared with POLYGON.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/polygon_command.h"
#include "commands/draw/polygon_dialog.h"
#include "geometry/primitive_record.h"

namespace commands::model3d {

// Dialog 30848: the fields of the plane polygon's dialog with the group
// picked from the drawing, and the side-middle box out of sight.
class CRPolygon3DDlg : public draw::CRPolygonDlg {
 public:
  static constexpr int kTemplateId = 30848;
  static constexpr int kGroupPick = 1005;
  static constexpr draw::GroupRowIds kGroupRow3D{kGroupCheck, kGroupNo, kGroupFree, kGroupPick,
                                                 kGroupCont};
  static const ui::DialogTemplate& Template();

  CRPolygon3DDlg();

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
};

class CRPolygon3D : public command::CCommand {
 public:
  static constexpr int kCommandId = 33144;
  static constexpr const char* kSection = "RPolygon";
  static constexpr int kPromptCentre = 43120, kPromptPoint = 43121, kMessageFull = 43122;

  CRPolygon3D();
  ~CRPolygon3D() override;

  const char* GetRuntimeClass() const override { return "CRPolygon3D"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep();

  // The n + 1 world vertices (the last exactly the first) of the polygon of
  // centre `c` and second point `d`, in the work plane of the view.
  std::vector<command::Point3d> Vertices(command::Point3d c, command::Point3d d) const;
  // Adds the polygon of the centre and the second point as one undo step;
  // false when the drawing could not take it (the command has then ended).
  bool CreatePolygon();

  int step() const { return step_; }
  const command::InputRequest& request() const { return request_; }
  CRPolygon3DDlg& dialog() { return *dialog_; }
  int group_no() const { return group_no_; }
  int sides() const { return sides_; }

 private:
  std::vector<draw::SettingBinding> Settings(bool with_read_only);
  draw::PolygonSizing Sizing() const;
  void BuildPreview();

  std::unique_ptr<CRPolygon3DDlg> dialog_;
  command::InputRequest request_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  int step_ = 0;
  command::Point3d centre_, point_;
  std::vector<geometry::PrimitiveRecord> preview_;
  draw::PolygonPick pick_ = draw::PolygonPick::kNone;

  // Settings.
  int method_ = 0, plan_ = 0, sides_ = 3;
  double radius_ = 1000.0, side_ = 1000.0;
  int group_on_ = 0, group_no_ = 1, group_cont_ = 0;
  int sides_step_ = 1, group_step_ = 1;
  double radius_step_ = 1.0, side_step_ = 1.0;
};

}  // namespace commands::model3d
