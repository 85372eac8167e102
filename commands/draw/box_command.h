// BOX: rectangles of four lines (or one closed polyline) with an optional
// figure inside, placed by size at one click (size mode 1) or spanned by two
// opposite corners (two-point mode 2). Each mode has its own option dialog;
// both carry a button that switches to the other in place.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/box_dialogs.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "geometry/primitive_record.h"

namespace commands::draw {

// What shapes a box: sizes and offsets already in drawing units.
struct BoxShape {
  double width = 0, height = 0;
  double offset_x = 0, offset_y = 0;  // size mode only
  int origin = 0;                     // column + 4 x row
  double inset = 0;                   // two-point mode; 0 for none
  int figure = 0;                     // 0-7
  bool polyline = false;
};

// The buffer of one box: at most 9 records and the end marker.
inline constexpr int kBoxBufferRecords = 10;

// Base-point codes: column + 4 x row; 3, 7 and anything outside 0..10 read
// as 0 (lower left).
int SanitizeBoxOrigin(int origin);

// The records of the box of corners A (`a`), B (A's y, C's x), C (`c`,
// opposite) and D (A's x, C's y): the four sides A-B, B-C, C-D, D-A (one
// closed polyline of them with `shape.polyline`), then the figure
// `shape.figure` (0-7) inside; `two_point` swaps the single diagonals of
// figures 2 and 3. A circle figure of no size keeps radius 0. Writes the end
// marker after them into `out` (kBoxBufferRecords) and returns the count.
int WriteBoxRecords(const BoxShape& shape, command::Point2d a, command::Point2d c, bool two_point,
                    geometry::PrimitiveRecord* out);

class CBox : public command::CCommand {
 public:
  static constexpr const char* kSection = "Box";
  static constexpr int kPromptPosition = 43140, kPromptFirst = 43142, kPromptSecond = 43143;
  static constexpr int kMessageFullSize = 43141, kMessageFullTwoPoint = 43144,
                       kMessagePositive = 43145;

  CBox();
  ~CBox() override;

  const char* GetRuntimeClass() const override { return "CBox"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep();

  // The size-mode box with its base point at (x, y), turned by `angle`
  // degrees about that point: the record count written to `out` (up to the
  // end marker), 0 when there is nothing to draw. No attributes are set.
  static int BuildSizeBox(const BoxShape& shape, double x, double y, double angle,
                          geometry::PrimitiveRecord* out);
  // The two-point box from corner (x1, y1) to corner (x2, y2), built
  // parallel to a frame turned by `frame_angle` degrees: the record count, 0
  // when there is nothing to draw.
  static int BuildTwoPointBox(const BoxShape& shape, double x2, double y2, double x1, double y1,
                              double frame_angle, geometry::PrimitiveRecord* out);
  // The preview records of a figure after the four sides.
  static int FigurePreviewRecords(int figure);

  // Called by the switch buttons of both dialogs: the mode changes, the
  // figure goes over to the other dialog, which becomes the shown one.
  // Returns the dialog that was left.
  ui::CCommandDialog* SwitchDialogMode();

  int mode() const { return mode_; }
  int state() const { return state_; }
  double extra_rotation() const { return extra_rotation_; }
  const command::InputRequest& request() const { return request_; }
  const geometry::PrimitiveRecord* buffer() const { return buffer_; }
  CBoxFigureDlg& figure_dialog() { return *figure_dialog_; }
  CBoxTwoPointDlg& two_point_dialog() { return *two_point_dialog_; }
  int group_no() const { return group_no_; }

 private:
  std::vector<SettingBinding> Settings();
  BoxShape Shape(bool two_point) const;
  double ViewFrameAngle() const;
  // Builds into the buffer with the document's attributes; false when there
  // is nothing to draw (the buffer then holds an empty preview).
  bool BuildAt(command::Point2d p);
  void AddBox(int full_message);
  void OnSizePoint(command::CommandView* view);
  void OnTwoPointPoint(command::CommandView* view);
  command::Point2d CursorPoint(command::CommandView* view) const;

  std::unique_ptr<CBoxTwoPointDlg> two_point_dialog_;
  std::unique_ptr<CBoxFigureDlg> figure_dialog_;
  geometry::PrimitiveRecord buffer_[kBoxBufferRecords] = {};
  int record_count_ = 0;
  command::InputRequest request_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  int mode_ = 1;
  int start_mode_ = 0;
  int state_ = 0;
  command::Point2d reference_;

  // Settings.
  int stored_mode_ = 0;
  int polyline_ = 0, figure_ = 0, inset_on_ = 0;
  double inset_ = 0;
  int rotate_on_ = 0, offset_x_on_ = 0, offset_y_on_ = 0;
  double rotate_ = 0, offset_x_ = 0, offset_y_ = 0, size_x_ = 1000.0, size_y_ = 1000.0;
  int origin_ = 0;
  double inset_step_ = 1.0, rotate_step_ = 5.0, offset_x_step_ = 1.0, offset_y_step_ = 1.0,
         size_x_step_ = 1.0, size_y_step_ = 1.0;
  int group_on_ = 0, group_no_ = 1, group_cont_ = 0, group_step_ = 1;

  // What is being measured for the dialog.
  BoxPick pick_ = BoxPick::kNone;
  double extra_rotation_ = 0;
};

}  // namespace commands::draw
