// The column commands. `column` (typed or from a macro) places plan
// outlines of columns, one per click, with the box figure dialog as its
// options. COLUMN3D builds a box on the work plane from two corners and a
// fixed or picked height, stored as one package of six outward faces.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "command/command.h"
#include "commands/arch/column_geometry.h"
#include "commands/arch/solid_dialogs.h"
#include "commands/draw/box_dialogs.h"
#include "geometry/primitive_record.h"

namespace commands::arch {

class CColumn : public command::CCommand {
 public:
  static constexpr const char* kSection = "Column";
  static constexpr int kPrompt = 43140, kMessageFull = 43141;

  CColumn();
  ~CColumn() override;

  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep();

  const ColumnSettings& settings() const { return settings_; }
  const command::InputRequest& request() const { return request_; }
  const geometry::PrimitiveRecord* buffer() const { return buffer_; }
  draw::CBoxFigureDlg& dialog() { return *dialog_; }

 private:
  // The outline at a point with the drawing's current attributes.
  int BuildAt(command::Point2d p);
  // Adds the outline as one undo step; false when the drawing was full and
  // the command ended.
  bool AddOutline(int count);

  ColumnSettings settings_;
  std::unique_ptr<draw::CBoxFigureDlg> dialog_;
  geometry::PrimitiveRecord buffer_[kColumnOutlineRecords] = {};
  command::InputRequest request_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  command::Point2d last_;
  draw::BoxPick pick_ = draw::BoxPick::kNone;
};

class CColumn3D : public command::CCommand {
 public:
  static constexpr const char* kSection = "Column3D";
  static constexpr int kPromptFirst = 43540, kPromptSecond = 43541, kPromptTop = 43542;
  static constexpr int kMessageMemory = 52003;

  CColumn3D();
  ~CColumn3D() override;

  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  void BeginStep();

  int step() const { return step_; }
  const SolidSettings& settings() const { return settings_; }
  const command::InputRequest& request() const { return request_; }
  const std::vector<geometry::PrimitiveRecord>& preview() const { return preview_; }
  CColumn3DDlg& dialog() { return *dialog_; }

 private:
  bool CornersFor(command::Point3d second, command::Point3d top, bool fixed, ColumnBox* box) const;
  void BuildPreview();
  // Adds the column; false when the drawing could not take it and the
  // command ended.
  bool BuildColumn();

  SolidSettings settings_;
  std::unique_ptr<CColumn3DDlg> dialog_;
  SolidPick pick_ = SolidPick::kNone;
  int step_ = 0;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  command::Point3d first_, second_, third_;
  command::InputRequest request_;
  std::vector<geometry::PrimitiveRecord> preview_;
};

// The solid dialogs as the 3D column and the floor run them: shown filled
// with the settings; closed with the spin steps kept and written whatever
// the answer, and on OK the values taken and written, then a "図面" button's
// points asked (true when input begins instead); a pick's answer put into
// the settings before the dialog comes back (a group pick that found
// nothing is asked again).
void ShowSolidDialog(command::CCommand& command, CSolidDlg& dialog, const SolidSettings& settings,
                     document::COrvaneDoc* doc);
bool CloseSolidDialog(command::CCommand& command, CSolidDlg& dialog, int result,
                      std::string_view section, bool with_inset, SolidSettings* settings,
                      SolidPick* pick);
void AnswerSolidPick(command::CCommand& command, SolidPick* pick, int result,
                     command::CommandView* view, const document::COrvaneDoc* doc,
                     SolidSettings* settings);

}  // namespace commands::arch
