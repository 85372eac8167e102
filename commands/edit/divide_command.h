// DIVIDE: divides into N equal parts the space between two figures (by
// distance or by angle), the segment between two entered points, or one
// figure, and draws points, marks or lines with the current attributes.
// Existing figures are never changed; one undo step per division.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/divide_geometry.h"
#include "commands/edit/edit_kit.h"
#include "ui/command_dialog.h"

namespace commands::edit {

inline constexpr int kMinDivisions = 2, kMaxDivisions = 64000;

struct DivideSettings {
  int Type = 0, DivideNum = 2, Line = 0, Side = 0, Increment = 1;
  double Length = 1000.0, IncrementL = 1.0;
  std::vector<draw::SettingBinding> Bindings();
  // A method outside 0-3 counts as 0; the count is brought into 2-64000.
  void Clamp();
};

// Dialog 131; the 3D twin (template 30885) is the same dialog on its own
// template id.
class CDivideDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 131, kTemplate3DId = 30885;
  static constexpr int kMethods[4] = {1013, 1014, 1017, 1018};
  static constexpr int kCount = 1016, kCountEval = 1254, kTwo = 1607;
  static constexpr int kLine = 1548, kZero = 1259, kLength = 113, kLengthSpin = 1551,
                       kLengthEval = 1266, kPick = 1552, kSide = 1549;
  static constexpr int kMessageCount = 46185, kMessageLength = 46186;
  static const ui::DialogTemplate& Template(int id = kTemplateId);

  explicit CDivideDlg(int template_id = kTemplateId);
  DivideSettings values;
  bool pick = false;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  int Method() const;
  void EnableByMethod();
};

class CDivide : public command::CCommand {
 public:
  static constexpr int kPromptPointOrLine = 46180, kPromptLineOrCurve = 46181, kPromptPoint = 46182,
                       kPromptLine = 46183, kMessageFull = 46184, kPromptFirst = 46190,
                       kPromptSecond = 46191, kPromptBase = 46192;

  // The 3D twin runs on the same class with the dialog of its own template.
  explicit CDivide(int template_id = CDivideDlg::kTemplateId);
  ~CDivide() override;

  const char* GetRuntimeClass() const override { return "CDivide"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  virtual void BeginStep();

  DivideSettings& settings() { return s_; }
  CDivideDlg& dialog() { return *dialog_; }
  int step() const { return step_; }

 protected:
  struct Picked {
    int index = -1, type = 0;
    int member = 0;  // record offset of a polyline member
    const geometry::PrimitiveRecord* record = nullptr;  // the figure or polyline member
    command::Point2d pick, nearest;
    command::Point3d foot;  // the point of the figure nearest to the pick, with its height
  };
  bool PickFigure(command::CommandView* view, command::Point2d p, std::uint32_t mask, bool cycle,
                  Picked* out);
  void OnTwoFigurePoint(command::CommandView* view);
  void OnPointsPoint(command::CommandView* view);
  void OnPrimitivePoint(command::CommandView* view);
  // Adds the figures as one undo step; false when the drawing was full (the
  // command has ended).
  bool AddFigures(const std::vector<NewFigure>& figures);
  void Highlight(bool on);
  MarkOptions Marks(bool one_sided_left_or_inside, command::Point2d base, bool to_base) const;
  double MarkLength() const;
  std::vector<NewFigure> MarkPicked(const Picked& figure, const MarkOptions& options) const;
  // The first figure is held for the next step: highlighted, or a polyline
  // segment shown as the rubber-band record.
  void HoldFirst(command::CommandView* view);
  // Whether the held first figure is still there with its type; when not,
  // the error beep and step 0 again.
  bool FirstStillThere();
  // Adds the figures and asks for the next division (the command has ended
  // when the drawing was full).
  void AddAndGoOn(const std::vector<NewFigure>& figures);
  void Done();

  std::unique_ptr<CDivideDlg> dialog_;
  DivideSettings s_;
  command::InputRequest request_;
  PickCycler cycler_;
  int step_ = 0;
  Picked first_, second_;
  HeldDrawing held_;
  command::Point3d p1_, p2_;
  // A held polyline segment shown as the rubber-band record (with its end
  // marker) in place of the highlighted polyline.
  geometry::PrimitiveRecord segment_[3] = {};
  int segment_count_ = 0;
};

}  // namespace commands::edit
