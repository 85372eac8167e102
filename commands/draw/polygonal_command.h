// What ARCP and CIRCLEP share: a type chooser that leads to the option
// dialog, the settings of the options, measuring a value of the dialog in
// the drawing, the live preview of the sides and storing a figure as lines
// or one polyline in one undo step.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/draw/polygonal_dialogs.h"
#include "geometry/primitive_record.h"

namespace commands::draw {

class CPolygonalCommand : public command::CCommand {
 public:
  ~CPolygonalCommand() override;

  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  virtual void BeginStep() = 0;

  int step() const { return step_; }
  const PolygonalValues& values() const { return values_; }
  const command::InputRequest& request() const { return request_; }
  // The records of the live preview, ended by the end marker.
  const std::vector<geometry::PrimitiveRecord>& preview() const { return preview_; }
  CModeChooserDlg& chooser() { return *chooser_; }
  CPolygonalOptionDlg& option_dialog() { return *dialog_; }

 protected:
  // `shaped`: the figure is squeezed and turned (circles), with the
  // settings of the detail part. `polyline_key`: the section keeps
  // "Polyline" (the figures can be stored as one polyline).
  CPolygonalCommand(std::unique_ptr<CModeChooserDlg> chooser,
                    std::unique_ptr<CPolygonalOptionDlg> dialog, const char* section,
                    bool shaped, bool polyline_key = true);

  std::vector<SettingBinding> Settings();
  // The type a start mode fixes (the option dialog comes at once), or -1
  // when the chooser comes first.
  virtual int TypeOfMode(int mode) const = 0;
  // The message refusing the options before a figure is built (0: sound).
  virtual int CheckValues() const = 0;
  // The options took effect (the dialog closed with OK or the command
  // started without it).
  virtual void OnOptionsApplied() {}
  // Measured values the command keeps itself (the base takes lengths,
  // angles and the group number).
  virtual void TakeMeasured(PolygonalPick pick, int result, command::CommandView* view) {}
  // The settings were read at the start (values out of range already
  // replaced); the command resets what does not carry over a start.
  virtual void OnSettingsRead() {}
  // What a "図面" button measures, and the value of a finished measurement
  // of a radius, a length or an angle (false: cancelled or no value).
  virtual Measure MeasureOfPick(PolygonalPick pick) const;
  virtual bool MeasuredValue(PolygonalPick pick, int result, command::CommandView* view,
                             double* value) const;

  // Refuses a figure whose options do not hold: the message, and false.
  bool OptionsHold() const;
  // The preview: the chain of sides through `vertices` as lines, or one
  // circle or arc (`start`..`end` degrees).
  void SetPreviewSides(const std::vector<command::Point2d>& vertices);
  void SetPreviewCurve(int type, command::Point2d centre, double radius, double start,
                       double end);
  void ClearPreview();
  // Hands the preview to the posted request after a rebuild.
  void RepostPreview();
  // Stores the chain through `vertices` with the group number of the
  // options; false when the drawing was full and the command ended.
  bool StoreFigure(const std::vector<command::Point2d>& vertices, bool closed, int full_message);
  // The step's row posted with the preview attached when it has one.
  void Post(StepRow row, bool with_preview);
  // Binds the command to the view that answered the first click.
  void BindView(command::CommandView* view);

  PolygonalValues values_;
  int step_ = 0;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  command::InputRequest request_;
  std::vector<geometry::PrimitiveRecord> preview_;

 private:
  void StartMeasuring();

  std::unique_ptr<CModeChooserDlg> chooser_;
  std::unique_ptr<CPolygonalOptionDlg> dialog_;
  const char* section_;
  bool shaped_;
  bool polyline_key_;
  int option_dialog_on_ = 0;
  PolygonalPick pick_ = PolygonalPick::kNone;
};

// The keys of a section bound to the values, in their order; `shaped`
// adds the detail part's keys of circles, `polyline_key` "Polyline".
std::vector<SettingBinding> PolygonalSettings(PolygonalValues* values, bool shaped,
                                              bool polyline_key = true);

// The values read from a section: out of range they are the defaults.
void SanitizePolygonalValues(PolygonalValues* values, int fewest_sides);

}  // namespace commands::draw
