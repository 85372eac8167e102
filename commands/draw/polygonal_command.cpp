/*
 * Carries a polygonal command from its start through the dialogs to the stored figure, leaving the
 * point steps to the derived class. Start reads the settings and leads to the type chooser or the
 * option dialog; OptionDialogClosed takes the confirmed values, saves them and calls BeginStep. A
 * measuring button takes a detour: pick_ remembers the value wanted, OnInputDone fills it in and
 * the dialog opens again. The dialog edits a copy of values_, so a cancelled dialog changes
 * nothing here. request_ holds a bare pointer into preview_, which is why a rebuilt preview must
 * be posted again.
 */
#include "commands/draw/polygonal_command.h"

#include <cmath>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "platform/user_services.h"

namespace commands::draw {

namespace {

Measure PlaneMeasureOf(PolygonalPick pick) {
  switch (pick) {
    case PolygonalPick::kRadius:
    case PolygonalPick::kLength: return Measure::kDistance;
    case PolygonalPick::kAngle: return Measure::kSweepAngle;
    case PolygonalPick::kRatio: return Measure::kRatio;
    case PolygonalPick::kRotation: return Measure::kDirectionAngle;
    case PolygonalPick::kGroup: return Measure::kFigure;
    case PolygonalPick::kNone: break;
  }
  return Measure::kNone;
}

}  // namespace

// A bad choice or count falls back to its default, not to the nearest limit: with fewest_sides 2,
// a stored count of 1 becomes the default count, not 2. Steps of zero or less become 1, and reals
// that are not finite become 0.
void SanitizePolygonalValues(PolygonalValues* v, int fewest_sides) {
  const PolygonalValues defaults;
  if (v->type < 0 || v->type > 2) v->type = defaults.type;
  if (v->plan < 0 || v->plan > 2) v->plan = defaults.plan;
  if (v->side_count < fewest_sides || v->side_count > kMaxPolygonalSides)
    v->side_count = defaults.side_count;
  if (v->group_no < 0 || v->group_no > kMaxGroup) v->group_no = defaults.group_no;
  if (v->side_step <= 0) v->side_step = 1;
  if (v->group_step <= 0) v->group_step = 1;
  for (double* d : {&v->radius, &v->angle, &v->length, &v->ratio, &v->rotation})
    if (!std::isfinite(*d)) *d = 0;
}

// The bindings point into `v`, which must outlive the list. The same list serves reading and
// saving, so a key added here takes part in both.
std::vector<SettingBinding> PolygonalSettings(PolygonalValues* v, bool shaped,
                                              bool polyline_key) {
  std::vector<SettingBinding> keys = {{"Type", &v->type, 0}};
  if (shaped) keys.push_back({"Detail", &v->detail, 0});
  keys.insert(keys.end(), {{"Radius", &v->radius, 1000.0},
                           {"Plan", &v->plan, 0},
                           {"Plan2", &v->circumscribe, 0},
                           {"Angle", &v->angle, 30.0},
                           {"Length", &v->length, 1000.0},
                           {"SideNum", &v->side_count, 3}});
  if (shaped) {
    keys.insert(keys.end(), {{"Magnify", &v->squeeze, 0},
                             {"MagnifyA", &v->ratio, 1.0},
                             {"Rotate", &v->rotate, 0},
                             {"RotateA", &v->rotation, 0.0}});
  }
  keys.insert(keys.end(), {{"Group", &v->group_on, 0},
                           {"GroupNo", &v->group_no, 1},
                           {"GroupCont", &v->group_cont, 0}});
  if (polyline_key) keys.push_back({"Polyline", &v->polyline, 0});
  keys.insert(keys.end(), {{"IncrementR", &v->radius_step, 1.0},
                           {"IncrementAN", &v->angle_step, 1.0},
                           {"IncrementLE", &v->length_step, 1.0}});
  if (shaped) {
    keys.insert(keys.end(), {{"IncrementMA", &v->ratio_step, 1.0},
                             {"IncrementRO", &v->rotation_step, 1.0}});
  }
  keys.insert(keys.end(), {{"IncrementSI", &v->side_step, 1}, {"IncrementG", &v->group_step, 1}});
  return keys;
}

CPolygonalCommand::CPolygonalCommand(std::unique_ptr<CModeChooserDlg> chooser,
                                     std::unique_ptr<CPolygonalOptionDlg> dialog,
                                     const char* section, bool shaped, bool polyline_key)
    : chooser_(std::move(chooser)), dialog_(std::move(dialog)), section_(section),
      shaped_(shaped), polyline_key_(polyline_key) {}

std::vector<SettingBinding> CPolygonalCommand::Settings() {
  return PolygonalSettings(&values_, shaped_, polyline_key_);
}

Measure CPolygonalCommand::MeasureOfPick(PolygonalPick pick) const { return PlaneMeasureOf(pick); }

bool CPolygonalCommand::MeasuredValue(PolygonalPick pick, int result, command::CommandView*,
                                      double* value) const {
  return TakeMeasurement(result, MeasureOfPick(pick), doc_, value);
}

CPolygonalCommand::~CPolygonalCommand() = default;

int CPolygonalCommand::Start(command::CommandView* view, document::COrvaneDoc* document,
                             int mode) {
  if (!StartWithSettings(*this, view, document, mode, section_, Settings())) return 0;
  // Comes before OnSettingsRead, so that the hook sees the replaced values.
  SanitizePolygonalValues(&values_, 2);
  OnSettingsRead();
  step_ = 0;
  view_ = view;
  doc_ = document;
  pick_ = PolygonalPick::kNone;
  ClearPreview();
  const int type = TypeOfMode(mode);
  // A mode without a type leaves the stored type in values_, and the chooser opens with it as its
  // choice.
  option_dialog_on_ = type >= 0;
  if (type >= 0) values_.type = type;
  // The callback repeats the end of OptionDialogClosed for a start that shows no dialog.
  DialogOrBegin(*this, [this] {
    OnOptionsApplied();
    BeginStep();
  });
  return 0;
}

int CPolygonalCommand::End() {
  preview_.clear();
  step_ = 0;
  pick_ = PolygonalPick::kNone;
  view_ = nullptr;
  doc_ = nullptr;
  return command::CCommand::End();
}

int CPolygonalCommand::ShowOptionDialog() {
  if (option_dialog_on_) {
    dialog_->values = values_;
    // A pick left over from a measurement would make the dialog's OK skip its checks.
    dialog_->pick = PolygonalPick::kNone;
    dialog_->doc = doc_;
    ShowCommandDialog(*this, *dialog_);
    return 0;
  }
  chooser_->choice = values_.type;
  ShowCommandDialog(*this, *chooser_);
  return 0;
}

int CPolygonalCommand::OptionDialogClosed(int result) {
  step_ = 0;
  ClearPreview();
  if (!DialogConfirmed(*this, result)) return 0;
  if (option_dialog_on_) {
    // The type belongs to the chooser or the start mode, so it is kept while all other values come
    // from the dialog.
    const int type = values_.type;
    values_ = dialog_->values;
    values_.type = type;
    pick_ = dialog_->pick;
    dialog_->pick = PolygonalPick::kNone;
  } else {
    const int choice = chooser_->choice;
    values_.type = choice >= 0 && choice <= 2 ? choice : 0;
  }
  // Saving before the measurement keeps what was typed before the button was pressed; the dialog
  // opens again with these values.
  SaveSettings(section_, Settings());
  if (pick_ != PolygonalPick::kNone) {
    StartMeasuring();
    return 0;
  }
  // The chooser was confirmed: the option dialog follows, and no step begins until that one
  // closes.
  if (!option_dialog_on_) {
    option_dialog_on_ = 1;
    RequestOptionDialog();
    return 0;
  }
  OnOptionsApplied();
  BeginStep();
  return 0;
}

void CPolygonalCommand::StartMeasuring() { RequestMeasure(*this, MeasureOfPick(pick_)); }

void CPolygonalCommand::OnInputDone(int result, command::CommandView* view) {
  const PolygonalPick pick = pick_;
  if (pick == PolygonalPick::kGroup && result == 1) {
    int group = 0;
    if (!PickedGroupNumber(view, &group)) {
      // Nothing in reach: the pick is asked again.
      platform::ErrorBeep();
      // pick_ is still kGroup here, so the same measurement is requested again and the dialog
      // stays closed.
      StartMeasuring();
      return;
    }
    values_.group_no = group;
    // A picked number ticks the group box just as a typed one would, if that setting is on.
    if (EditCheckOn()) values_.group_on = 1;
  }
  double value = 0;
  if (pick != PolygonalPick::kGroup && MeasuredValue(pick, result, view, &value)) {
    switch (pick) {
      case PolygonalPick::kRadius: values_.radius = value; break;
      case PolygonalPick::kLength: values_.length = value; break;
      case PolygonalPick::kAngle: values_.angle = value; break;
      default: break;
    }
  }
  // Ratio and rotation pass the switch above untouched and are taken here. The call also comes
  // after a cancelled measurement, so an override has to look at `result`.
  TakeMeasured(pick, result, view);
  pick_ = PolygonalPick::kNone;
  RequestOptionDialog();
}

bool CPolygonalCommand::OptionsHold() const {
  const int message = CheckValues();
  if (message == 0) return true;
  RefuseWithMessage(message);
  return false;
}

void CPolygonalCommand::ClearPreview() {
  preview_.assign(1, geometry::EndMarkerRecord());
}

// Five vertices give four lines and the end marker. Writing the test as k + 1 < size keeps an
// empty list from wrapping below zero; it leaves the marker alone.
void CPolygonalCommand::SetPreviewSides(const std::vector<command::Point2d>& vertices) {
  preview_.clear();
  for (std::size_t k = 0; k + 1 < vertices.size(); ++k)
    preview_.push_back(CurrentLineRecord(doc_, vertices[k], vertices[k + 1], 0));
  preview_.push_back(geometry::EndMarkerRecord());
}

void CPolygonalCommand::SetPreviewCurve(int type, command::Point2d centre, double radius,
                                        double start, double end) {
  // MakeCurvePreview writes through a plain pointer, so the three records must exist before the
  // call.
  preview_.resize(3);
  MakeCurvePreview(doc_, preview_.data(), type, centre.x, centre.y, radius, start, end);
}

// A rebuild can move the vector's storage and change its length, so pointer and count are renewed
// together.
void CPolygonalCommand::RepostPreview() {
  request_.rubber_records = preview_.data();
  request_.rubber_count = static_cast<int>(preview_.size());
}

void CPolygonalCommand::Post(StepRow row, bool with_preview) {
  if (with_preview) {
    row.preview = preview_.data();
    row.preview_count = static_cast<int>(preview_.size());
  }
  PostStep(*this, &request_, row, doc_);
}

// `view` must not be null. A view without a document leaves the one from Start in place.
void CPolygonalCommand::BindView(command::CommandView* view) {
  view_ = view;
  if (view->Document()) doc_ = view->Document();
}

bool CPolygonalCommand::StoreFigure(const std::vector<command::Point2d>& vertices, bool closed,
                                    int full_message) {
  // The scope object lives until the return, so the whole chain is stored inside it. It gets the
  // group number by pointer, not as a copy.
  GroupScope group(doc_, values_.group_on != 0, &values_.group_no, values_.group_cont != 0);
  return StoreSideChain(*this, doc_, vertices, values_.polyline != 0, closed, full_message);
}

}  // namespace commands::draw
