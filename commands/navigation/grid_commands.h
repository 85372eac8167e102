// SETGRID, SETWP and GRIDORG: the 2D grid, the work plane and the grid
// origin of a drawing view, with the dialogs "グリッドの設定" (132) and
// "作業平面の設定" (30811) and their picking steps.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "command/command.h"
#include "geometry/primitive_record.h"
#include "ui/command_dialog.h"
#include "view/navigation/work_plane.h"

namespace view::navigation {

// The index of the grid colour whose red, green and blue equal `color`, or
// -1 when none does.
int GridColorIndex(std::uint32_t color);

// What both grid dialogs share: the owner-drawn colour list.
class GridDialogBase : public ui::CCommandDialog {
 public:
  static constexpr int kColor = 134;
  using ui::CCommandDialog::CCommandDialog;
  std::uint32_t color = 0;

 protected:
  // Selects the item of `color` (none when no item matches).
  void ShowColor();
  // The selected item's colour, or the offered one when none is selected.
  void TakeColor();
  // The first spacing field not above 0 sounds the error beep and gets the
  // focus; false then.
  bool CheckSpacings(const int* ids, const double* values, int count);
};

class CGrid2DDlg : public GridDialogBase {
 public:
  static constexpr int kTemplateId = 132;
  static constexpr int kSpacingX = 119, kSpacingY = 120;
  static constexpr int kCopyYToX = 1258, kCopyXToY = 1259;
  static constexpr int kEvaluateX = 1262, kEvaluateY = 1263;
  static constexpr int kPickOrigin = 1093;

  CGrid2DDlg();
  double spacing_x = 1000, spacing_y = 1000;
  bool pick_origin = false;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
};

class CGrid3DDlg : public GridDialogBase {
 public:
  static constexpr int kTemplateId = 30811;
  static constexpr int kOriginX = 122, kOriginY = 123, kOriginZ = 124;
  static constexpr int kSpacingX = 119, kSpacingY = 120, kSpacingZ = 121;
  static constexpr int kCopyYToX = 1258, kCopyXToY = 1259, kCopyXToZ = 1541;
  static constexpr int kKind = 135;
  static constexpr int kMoveDrawingOrigin = 1548, kDashed = 1671, kRatio = 1470;
  static constexpr int kNormalX = 125, kNormalY = 126, kNormalZ = 127;
  static constexpr int kXDirX = 128, kXDirY = 129, kXDirZ = 130;
  static constexpr int kPickOrigin = 1093, kPickNormal = 1094, kPickXDir = 1095,
                       kPickPlane = 1096;

  CGrid3DDlg();
  std::array<double, 3> origin{0, 0, 0};
  std::array<double, 3> spacing{1000, 1000, 1000};
  int kind = 1;
  int move_drawing_origin = 0;
  int dashed = 0;
  double ratio = 1.0;
  Vec3 normal{0, 0, 1}, x_direction{1, 0, 0};
  // Which pick button closed the dialog (cleared when it opens).
  bool pick_origin = false, pick_normal = false, pick_x_direction = false, pick_plane = false;

  // The face-orientation and X-axis rows are shown (kind 0) or the dialog
  // is shortened above them.
  bool full_height() const { return full_height_; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  void ShowFreeRows(bool show);
  bool full_height_ = true;
};

class CSetGrid : public command::CCommand {
 public:
  static constexpr int kCommandId = 32782;
  static constexpr int kPromptOrigin = 42020;
  static constexpr int kPromptConfirm = 42021;

  CSetGrid();
  ~CSetGrid() override;
  const char* GetRuntimeClass() const override { return "CSetGrid"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnPoint(command::CommandView* view) override;
  virtual void BeginStep();

  CGrid2DDlg& dialog() { return *dialog_; }
  int step() const { return step_; }
  const command::InputRequest& request() const { return request_; }

 private:
  int step_ = 0;
  command::Point3d candidate_;
  double spacing_x_ = 1000, spacing_y_ = 1000, spacing_z_ = 1000;
  double origin_x_ = 0, origin_y_ = 0, origin_z_ = 0;
  std::uint32_t color_ = 0;
  command::CommandView* target_ = nullptr;
  document::COrvaneDoc* target_doc_ = nullptr;
  command::InputRequest request_;
  std::unique_ptr<CGrid2DDlg> dialog_;
};

class CSetGrid3D : public command::CCommand {
 public:
  static constexpr int kCommandId = 33167;
  static constexpr int kPromptFirst = 42060;  // steps 0-8: 42060-42068
  static constexpr int kMessageAlongXAxis = 42069;

  CSetGrid3D();
  ~CSetGrid3D() override;
  const char* GetRuntimeClass() const override { return "CSetGrid3D"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  virtual void BeginStep();

  CGrid3DDlg& dialog() { return *dialog_; }
  int step() const { return step_; }
  const command::InputRequest& request() const { return request_; }
  // The three preview lines A-B, B-C, C-A and the end marker.
  const std::array<geometry::PrimitiveRecord, 4>& preview() const { return preview_; }

 private:
  void Apply();
  void EnterStep(int step);
  void BackToDialog();
  void BuildPreview();
  int step_ = 0;
  Vec3 a_, b_, c_;
  std::array<double, 3> spacing_{1000, 1000, 1000};
  std::array<double, 3> origin_{0, 0, 0};
  Vec3 u_{1, 0, 0}, v_{0, 1, 0}, n_{0, 0, 1};
  std::uint32_t color_ = 0;
  int kind_ = 1;
  int move_drawing_origin_ = 0;
  command::CommandView* target_ = nullptr;
  document::COrvaneDoc* target_doc_ = nullptr;
  command::InputRequest request_;
  std::array<geometry::PrimitiveRecord, 4> preview_{};
  std::unique_ptr<CGrid3DDlg> dialog_;
};

class CSetGridOrg : public command::CCommand {
 public:
  static constexpr int kCommandId = 33135;
  static constexpr int kPromptOrigin = 42020;
  static constexpr int kPromptConfirm = 42021;

  const char* GetRuntimeClass() const override { return "CSetGridOrg"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  void OnPoint(command::CommandView* view) override;
  virtual void BeginStep();
  const command::InputRequest& request() const { return request_; }

 private:
  command::InputRequest request_;
};

}  // namespace view::navigation
