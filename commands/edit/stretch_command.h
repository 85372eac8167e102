// STRETCH: a window is closed over part of the drawing and every selected
// figure it touches is stretched: its points inside move by one
// displacement, its points outside stay, so lines lengthen, arcs bend and
// figures lying wholly inside travel along. The displacement is given by a
// base point and a second point (optionally with the stretched figures
// following the cursor) or by fixed amounts along the drafter's axes, which
// stretch as soon as the window is closed. One undo step per stretch.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/stretch_geometry.h"
#include "geometry/record_buffer.h"
#include "ui/command_dialog.h"

namespace commands::edit {

// The "Stretch" settings, one section for the plan and the 3D stretch.
struct StretchSettings {
  int Offset = 0, bXCheck = 1, bYCheck = 1, bZCheck = 1;
  double OffsetX = 1000.0, OffsetY = 1000.0, OffsetZ = 1000.0;
  double IncrementX = 1.0, IncrementY = 1.0, IncrementZ = 1.0;
  int Dim = 0, TextOrigin = 0, Package = 0, Drag = 0, DimNT = 0;
  // The keys of the plan stretch, or with `three_d` those of the 3D one.
  std::vector<draw::SettingBinding> Bindings(bool three_d = false);
};

enum class StretchPick { kNone, kX, kY, kZ };

// Dialog 142 "ストレッチ", or with `three_d` dialog 30850 "ストレッチ(3D)"
// (the amount rows with Z, and dragging).
class CStretchDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 142, kTemplate3DId = 30850;
  static constexpr int kOffset = 107, kXCheck = 1305, kOffsetX = 106, kYCheck = 1306,
                       kOffsetY = 108, kXCopy = 1258, kYCopy = 1259, kXZero = 1254,
                       kYZero = 1255, kXSign = 1256, kYSign = 1257, kXEval = 1262,
                       kYEval = 1263, kXPick = 1131, kYPick = 1132;
  static constexpr int kDimNone = 1014, kDimValue = 1016, kDimPlace = 1015, kDimNT = 3018,
                       kTextOrigin = 1440, kPackage = 1077, kDrag = 104;
  static constexpr int kZCheck = 1545, kOffsetZ = 1538, kZCopy = 1541, kZZero = 1542,
                       kZSign = 1543, kZEval = 1544, kZPick = 1133;
  static constexpr int kMessageInvalid = 45126;
  static const ui::DialogTemplate& Template();
  static const ui::DialogTemplate& Template3D();

  explicit CStretchDlg(bool three_d = false);
  StretchSettings values;
  StretchPick pick = StretchPick::kNone;
  bool three_d() const { return three_d_; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnOK() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  bool three_d_;
};

class CStretch : public command::CCommand {
 public:
  static constexpr int kPromptFirstCorner = 45120, kPromptSecondCorner = 45121,
                       kPromptBase = 45122, kPromptSecond = 45123;
  static constexpr int kMessageFull = 45125;
  // Records a snapshot keeps beyond the selection.
  static constexpr int kSpareRecords = 500;

  // With `three_d` the 3D stretch: the window in any view, the
  // displacement with z, kept in the plane of a plan or elevation view.
  explicit CStretch(bool three_d = false);
  ~CStretch() override;

  const char* GetRuntimeClass() const override { return three_d_ ? "CStretch3D" : "CStretch"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override { return OnUndo(flag); }
  void BeginStep();

  // Keeps selected only what the window touches; true when anything is left.
  bool PruneSelection();
  // Stretches the selection by the displacement as one undo step; false
  // (the command ended with the data-full message) when the drawing cannot
  // take it.
  bool ApplyStretch(double dx, double dy, double dz);
  // The displacement from the base point to the second point of the 3D
  // stretch: a typed point counts in full; a clicked one stays in the
  // plane the view shows.
  command::Point3d CalcDisplacement(const command::CommandView* view, command::Point3d base,
                                    command::Point3d second, bool typed) const;

  // Binds the command to a drawing and a window without any input, for
  // stretching a selection from a program.
  void BindForEdit(document::COrvaneDoc* doc, const StretchWindow& window) {
    doc_ = doc;
    window_ = window;
  }

  StretchSettings& settings() { return s_; }
  int step() const { return step_; }
  const StretchWindow& window() const { return window_; }
  const geometry::RecordBuffer& preview() const { return preview_; }
  CStretchDlg& dialog() { return *dialog_; }

 private:
  void TakeWindow(command::CommandView* view, command::Point3d corner);
  // Each stretched curve gets its generated polyline made anew, under its
  // number, in the open undo step; false when the drawing cannot take one.
  bool RegenerateStretchedCurves(document::COrvaneDoc* doc);
  void AfterStretch();
  void ClearWork();
  bool PrepareWorkBuffers();
  // Plain packages are entered with "Package" on and always by the 3D
  // stretch, faces with holes always; their members are tested and
  // stretched one by one.
  bool EntersPackage(const geometry::PrimitiveRecord& r) const;
  // The window test of the primitive at `head` of `run` (flags indexed as
  // the run), members of an entered package included.
  bool ClassifyPrimitive(const geometry::PrimitiveRecord* run, int head, int count, int bound,
                         std::uint8_t* flags) const;
  // Whether the window holds the whole display package of a block
  // reference (false when it has none).
  bool BlockPackageInWindow(const geometry::PrimitiveRecord& block) const;
  void StretchPrimitive(geometry::PrimitiveRecord* run, int head, int count, int bound,
                        const std::uint8_t* flags, command::Point3d d, bool apply);
  // The flag bytes of every primitive of a run of records (generated
  // display packages follow their owner).
  void ComputeFlags(const geometry::PrimitiveRecord* run, int count,
                    std::vector<std::uint8_t>* flags) const;

  bool three_d_;
  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
  std::unique_ptr<CStretchDlg> dialog_;
  StretchSettings s_;
  command::InputRequest request_;
  int step_ = 0;
  bool preselection_ = false;
  command::Point2d corner1_;
  command::Point3d corner1_world_;
  StretchWindow window_;
  command::Point3d base_;
  geometry::RecordBuffer snapshot_, preview_;
  std::vector<std::uint8_t> flags_;
  StretchPick pick_ = StretchPick::kNone;
  // A dimension or leader was deformed by the last stretch.
  bool annotations_changed_ = false;
};

// STRETCH3D.
class CStretch3D : public CStretch {
 public:
  CStretch3D() : CStretch(true) {}
};

}  // namespace commands::edit
