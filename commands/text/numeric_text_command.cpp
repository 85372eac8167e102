/*
 * Runs the placing of numeric texts as a state machine around two dialogs. Start loads the
 * settings and asks for the option dialog. OptionDialogClosed then sends the user to measure a
 * value, which OnInputDone stores before the dialog reopens, or checks the number and enters the
 * steps. BeginStep posts the request for step_, and OnPoint takes the answer and moves step_: 0
 * and 1 take a direction, 2 and 3 two box corners, 4 the position. The members hold the state
 * between dialogs: ShowOptionDialog copies them in and OptionDialogClosed copies them back.
 */
#include "commands/text/numeric_text_command.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/command_dispatch.h"
#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "text/text_services.h"
#include "app/style_dialog_host.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/text/drafter_frame.h"
#include "commands/text/numeric_text_dialog.h"
#include "commands/text/text_records.h"
#include "document/orvane_doc.h"
#include "document/text_edit.h"
#include "geometry/angles.h"
#include "platform/cp932.h"
#include "platform/user_services.h"
#include "text/dialogs/text_size_dialog.h"
#include "text/number_format.h"
#include "text/units.h"

namespace commands::text {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace sf = ::text::style_field;
namespace tf = geometry::fields::text;

constexpr char kSection[] = "Text";
constexpr int kPromptFitBase = 44040, kPromptFitEnd = 44041, kPromptRangeBase = 44042,
              kPromptRangeEnd = 44043, kPromptPosition = 44044;
// Room beyond the preview's own records: the styled makers may write a few
// continuation records more than a plain text has.
constexpr int kPreviewSpare = 16;

double Normalized(double degrees) { return geometry::NormalizeAngleDeg(&degrees); }


// These requests each measure one number of the style. kPickWholeStyle is not among them, because
// it is answered by one point on a text.
bool IsSizePick(int request) {
  return request == ::text::kPickHeight || request == ::text::kPickWidth ||
         request == ::text::kPickSpacing || request == ::text::kPickSlant ||
         request == ::text::kPickLineSpacing;
}

}  // namespace

// BeginStep divides by this step, so it has to be positive. A missing application or a setting
// that is zero, negative or not finite gives 45 degrees.
double CtrlRotationStep() {
  command::CommandApp* app = command::TheCommandApp();
  const double step = app ? TheAppSettings()->CtrlRAngle : 45.0;
  return step > 0 && std::isfinite(step) ? step : 45.0;
}

// Defined here because the header only forward-declares the types its unique_ptr members own, and
// destroying them needs the complete types.
CTextNum::CTextNum() = default;
CTextNum::~CTextNum() = default;

namespace {
// Start and End both use this one table, so a value is saved under the key it is loaded from. The
// last entry of each row equals the member's initial value in the class.
std::vector<draw::SettingBinding> Bindings(double* angle, double* ox, double* oy, int* numeric,
                                           int* ox_on, int* oy_on, int* origin) {
  return {{"Rotate", angle, 0.0},        {"OffsetX", ox, 0.0},        {"OffsetY", oy, 0.0},
          {"RotateEnable", numeric, 1},  {"OffsetXEnable", ox_on, 0}, {"OffsetYEnable", oy_on, 0},
          {"Origin", origin, 0}};
}
}  // namespace

// Any failure on the way leaves through End. The style comes from the application's current text
// setting at each start, while the angle, offsets and base point come from the stored settings.
int CTextNum::Start(command::CommandView* view, command::COrvaneDoc* document, int mode) {
  const auto settings = Bindings(&angle_, &offset_x_, &offset_y_, &numeric_angle_, &offset_x_on_,
                                 &offset_y_on_, &origin_);
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, settings)) return End();
  command::CommandApp* app = command::TheCommandApp();
  if (!app) return End();
  // The dialogs talk to the application, which exists by the first start.
  if (!host_) {
    // Both dialogs are constructed on *host_, so it is made first. Being declared before them in
    // the class, it is also destroyed after them.
    host_ = std::make_unique<AppStyleDialogHost>();
    dialog_ = std::make_unique<CTextNumDlg>(*host_);
    size_dialog_ = std::make_unique<::text::CTextSizeDlg>(*host_);
  }
  host_->drawing = document;
  view_ = view;
  doc_ = document;
  // Keeps the low 16 bits, the width of the code read from a picked text. A stored 65538 becomes
  // 2.
  origin_ &= 0xFFFF;
  step_ = 0;
  preview_.clear();
  a_ = b_ = corner1_ = {};
  style_ = app->CurrentTextSetting().style;
  pick_mode_ = pick_request_ = 0;
  size_dialog_shown_ = false;
  RequestOptionDialog();
  return 0;
}

int CTextNum::End() {
  preview_.clear();
  // host_ exists only once a start has loaded the settings, so a first start that fails does not
  // write the members' initial values over the stored ones.
  if (host_) {
    const auto settings = Bindings(&angle_, &offset_x_, &offset_y_, &numeric_angle_,
                                   &offset_x_on_, &offset_y_on_, &origin_);
    draw::SaveSettings(kSection, settings);
  }
  step_ = 0;
  return CCommand::End();
}

int CTextNum::ShowOptionDialog() {
  if (!dialog_) return 0;
  host_->drawing = doc_;
  if (size_dialog_shown_) {
    ::text::CTextSizeDlg& d = *size_dialog_;
    d.Options = ::text::TSD_STYLE_CHOICE | ::text::TSD_NUMERIC_TEXT;
    // On the first opening pick_request_ is 0 and the dialog gets -1. When it comes back from a
    // measurement the request is still set, so the style index in use is handed over again.
    d.StyleIndex = pick_request_ != 0 && style_index_ >= 0 ? style_index_ : -1;
    d.Style = style_;
    draw::ShowCommandDialog(*this, d);
    return 0;
  }
  CTextNumDlg& d = *dialog_;
  d.Document = doc_;
  d.StyleIndex = style_index_;
  d.Style = style_;
  d.Number = number_;
  d.Angle = angle_;
  d.Origin = origin_;
  d.NumericAngle = numeric_angle_;
  d.OffsetX = offset_x_;
  d.OffsetY = offset_y_;
  d.OffsetXOn = offset_x_on_;
  d.OffsetYOn = offset_y_on_;
  d.PickMode = pick_mode_;
  draw::ShowCommandDialog(*this, d);
  return 0;
}

// The request survives while the size dialog is up, because ShowOptionDialog reads it to tell a
// return from a pick from a first opening.
void CTextNum::ReopenDialog() {
  if (!size_dialog_shown_) pick_request_ = 0;
  RequestOptionDialog();
}

// Worked out at each use from number_ and the style's unit, so the check, the preview and the
// written text agree even after the style has changed.
double CTextNum::BaseValue() const {
  return ::text::ConvertToBaseUnit(number_, style_.bytes[sf::kUnit]);
}

// A result of 1 means OK. For the size dialog, OK with a pick starts that pick and anything else
// leads back to the option dialog. For the option dialog, anything but OK ends the command, a
// request starts a measurement, the text size mode swaps the dialogs, and a plain OK goes on to
// placing.
int CTextNum::OptionDialogClosed(int result) {
  if (size_dialog_shown_) {
    pick_mode_ = 0;
    if (result == 1) {
      style_index_ = size_dialog_->StyleIndex;
      style_ = size_dialog_->Style;
      pick_request_ = size_dialog_->PickRequest;
      // size_dialog_shown_ stays true during both kinds of pick, so ReopenDialog brings back the
      // size dialog and not the option dialog.
      if (pick_request_ == ::text::kPickWholeStyle) {
        RequestPoints(1, 0);
        return 0;
      }
      if (IsSizePick(pick_request_)) {
        // The size dialog's single values are measured as TEXT measures them.
        draw::RequestMeasure(*this, pick_request_ == ::text::kPickSlant
                                        ? draw::Measure::kDirectionAngle
                                        : draw::Measure::kDistance);
        return 0;
      }
    }
    // Reached by OK without a pick and by cancel. Only OK has taken over the style, so cancelling
    // keeps the one in use before.
    size_dialog_shown_ = false;
    pick_request_ = 0;
    RequestOptionDialog();
    return 0;
  }
  if (result != 1) {
    // The style chosen in the dialog stays the one texts are written with.
    style_index_ = dialog_->StyleIndex;
    style_ = dialog_->Style;
    if (doc_) {
      if (command::CommandApp* app = command::TheCommandApp())
        app->CurrentTextSetting().style = style_;
    }
    End();
    return 0;
  }
  const CTextNumDlg& d = *dialog_;
  style_index_ = d.StyleIndex;
  style_ = d.Style;
  number_ = d.Number;
  angle_ = d.Angle;
  origin_ = d.Origin & 0xFFFF;
  numeric_angle_ = d.NumericAngle;
  offset_x_ = d.OffsetX;
  offset_y_ = d.OffsetY;
  offset_x_on_ = d.OffsetXOn;
  offset_y_on_ = d.OffsetYOn;
  pick_mode_ = d.PickMode;
  pick_request_ = d.PickRequest;
  // Request 1 takes the attributes of a text and needs one point. The measured requests are
  // handled in OnInputDone from two entered points.
  switch (pick_request_) {
    case 0: break;
    case 1: RequestPoints(1, 0); return 0;
    case CTextNumDlg::kPickAngle:
      draw::RequestMeasure(*this, draw::Measure::kDirectionAngle);
      return 0;
    case CTextNumDlg::kPickOffsetX:
    case CTextNumDlg::kPickOffsetY:
      draw::RequestMeasure(*this, draw::Measure::kDistance);
      return 0;
    default:
      // A request this command does not know brings the dialog back.
      ReopenDialog();
      return 0;
  }
  if (pick_mode_ == CTextNumDlg::kPickModeTextSize) {
    size_dialog_shown_ = true;
    RequestOptionDialog();
    return 0;
  }
  text_.clear();
  // The formatted text only shows whether there is anything to write and how much room the preview
  // needs; the records are made from the value. The formatter gets a copy of the style, so style_
  // stays as chosen.
  const double value = BaseValue();
  // A value that is no finite number has no text.
  if (std::isfinite(value)) {
    ::text::TextStyle formatting = style_;
    ::text::FormatNumberText(value, &text_, &formatting);
  }
  if (text_.empty()) {
    platform::ShowMessage(kMessageNoText, platform::kMbOk);
    ReopenDialog();
    return 0;
  }
  // A box text is written without rotation of its own. Turning numeric_angle_ on as well makes the
  // choice below skip the direction points and start at the first corner.
  if (style_.bytes[sf::kBoxText] && (!numeric_angle_ || angle_ != 0)) {
    platform::ShowMessage(kMessageRotationDropped, platform::kMbOk);
    angle_ = 0;
    numeric_angle_ = 1;
  }
  if (command::CommandApp* app = command::TheCommandApp()) app->CurrentTextSetting().style = style_;
  // Has to be set before BuildPreview, because PlacingPoint scales the offsets by it.
  unit_factor_ = draw::UnitRatio(doc_);
  preview_.clear();
  if (numeric_angle_) {
    BuildPreview();
    // With a fixed angle a box text starts at its first corner (2) and any other at the position
    // (4). Without one, the direction is asked first (0).
    step_ = style_.bytes[sf::kBoxText] ? 2 : 4;
  } else {
    step_ = 0;
  }
  snapped_angle_ = 0;
  BeginStep();
  return 0;
}

// Everything is read into locals and copied to the members only when all of it succeeded, so a
// failed pick changes nothing. The picked text's value is read too but not taken over: number_
// stays as entered.
bool CTextNum::TakeFromPickedText(command::CommandView* view) {
  command::CommandApp* app = command::TheCommandApp();
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  if (!app || !picks || !doc_) return false;
  const command::Point3d p = app->entered_point(0);
  const int index = picks->PickText({p.x, p.y});
  ::text::TextStyle style{};
  std::string raw;
  double rotation = 0, value = 0;
  std::uint16_t origin = 0;
  std::int8_t style_index = -1;
  if (index < 0 || !document::GetTextAttributes(*doc_, index, &style, &raw, nullptr, &rotation,
                                                &origin, &style_index, &value))
    return false;
  style_ = style;
  style_index_ = style_index;
  angle_ = rotation;
  origin_ = origin;
  return true;
}

// Stores the result of a pick and brings back the dialog that asked for it. A cancelled pick
// changes no measured value but resets the style index to -1.
void CTextNum::OnInputDone(int result, command::CommandView* view) {
  command::CommandView* v = view ? view : view_;
  if (result != 1) {
    style_index_ = -1;
  } else if (pick_request_ == 1 || pick_request_ == ::text::kPickWholeStyle) {
    if (!TakeFromPickedText(v)) {
      // Nothing to take there: the point is asked again.
      platform::ErrorBeep();
      RequestPoints(1, 0);
      return;
    }
  } else if (command::CommandApp* app = command::TheCommandApp()) {
    const command::Point3d p1 = app->entered_point(0), p2 = app->entered_point(1);
    // The division undoes the multiplication by the unit ratio in PlacingPoint. With a ratio of 2,
    // a measured 30 is kept as 15 and placed as 30 again.
    const double f = draw::UnitRatio(doc_);
    const double dx = (p2.x - p1.x) / f, dy = (p2.y - p1.y) / f;
    double angle = geometry::CalcAngleDeg(dx, dy);
    // PlacingPoint adds the drafter's angle, so it is taken off here. With the drafter at 30, a
    // direction of 75 is kept as 45 and drawn at 75.
    if (v && v->DrafterOn()) angle -= v->DrafterAngle();
    double length = std::hypot(dx, dy);
    // Multiplying by f cancels the division above, leaving the distance in the drawing times its
    // scale: 500 at a scale of 0.01 gives 5. Only the style's lengths use this value; the offsets
    // below take the unscaled distance.
    if (style_.bytes[sf::kScaleIndependent] && doc_) {
      // An output-size style holds paper lengths.
      length *= f * doc_->page_settings().drawing_scale;
    }
    switch (pick_request_) {
      case CTextNumDlg::kPickAngle: angle_ = angle; break;
      case CTextNumDlg::kPickOffsetX: offset_x_ = std::hypot(dx, dy); break;
      case CTextNumDlg::kPickOffsetY: offset_y_ = std::hypot(dx, dy); break;
      case ::text::kPickHeight: ::text::SetStyleDouble(&style_, sf::kHeight, length); break;
      case ::text::kPickWidth: ::text::SetStyleDouble(&style_, sf::kWidth, length); break;
      case ::text::kPickSpacing: ::text::SetStyleDouble(&style_, sf::kSpacing, length); break;
      case ::text::kPickLineSpacing:
        ::text::SetStyleDouble(&style_, sf::kLineSpacing, length);
        break;
      case ::text::kPickSlant: ::text::SetStyleDouble(&style_, sf::kSlant, angle); break;
      default: break;
    }
  }
  ReopenDialog();
}

// ----- Placing

double CTextNum::DrafterAngle() const {
  return view_ && view_->DrafterOn() ? view_->DrafterAngle() : 0.0;
}

// The offsets run along and across the text, not along the world axes. With a_ at (100, 50), an X
// offset of 10, a factor of 1 and a total angle of 90, the point is (100, 60). An offset that is
// switched off counts as 0.
Point2d CTextNum::PlacingPoint(double* angle) const {
  *angle = DrafterAngle() + angle_;
  const double ox = (offset_x_on_ ? offset_x_ : 0.0) * unit_factor_;
  const double oy = (offset_y_on_ ? offset_y_ : 0.0) * unit_factor_;
  const double a = *angle * geometry::kDegToRad;
  return {a_.x + ox * std::cos(a) - oy * std::sin(a), a_.y + ox * std::sin(a) + oy * std::cos(a)};
}

// The buffer is sized before the records are made: a text of 100 bytes gives 100 / 48 + 4 = 6,
// plus one for the end marker and the spare 16, so 23 records. Afterwards preview_count_ is the
// number really made, without the marker.
void CTextNum::BuildPreview() {
  preview_.clear();
  preview_count_ = static_cast<int>(text_.size() / 48) + 4;
  try {
    preview_.assign(preview_count_ + 1 + kPreviewSpare, PrimitiveRecord{});
  } catch (const std::bad_alloc&) {
    // No preview; the steps go on without one.
    preview_.clear();
    return;
  }
  if (!doc_) return;
  double angle = 0;
  const Point2d p = PlacingPoint(&angle);
  const int n = doc_->MakeNumericTextWithStyle(preview_.data(), BaseValue(), "", p.x, p.y,
                                               box_width_, box_height_, angle, origin_, style_);
  // Keeps the end marker inside the buffer. With 23 records it goes to index 22 at most, and a
  // negative count puts it at index 0, an empty preview.
  const int end = std::clamp(n, 0, static_cast<int>(preview_.size()) - 1);
  preview_[end] = geometry::EndMarkerRecord();
  preview_count_ = end;
}

// Passes the same value, placing point, angle and style as BuildPreview, so the written text
// matches the preview. A negative index means nothing was added, and there is nothing to commit.
bool CTextNum::CreateText() {
  if (!doc_) return false;
  double angle = 0;
  const Point2d p = PlacingPoint(&angle);
  const int index = doc_->AddNumericTextWithStyle(BaseValue(), "", p.x, p.y, box_width_,
                                                  box_height_, angle, origin_, style_);
  if (index < 0) return false;
  return draw::CommitOrBeep(*this, doc_, index);
}

// Moves the preview by rewriting the position and angle in its first record. The records are
// rebuilt only when the drawing or its unit ratio changes.
void CTextNum::UpdateRubberBand() {
  if (step_ != 4 || !input_.rubber_records || preview_.empty() || !doc_) return;
  // Into a view of another drawing the preview goes with that drawing's
  // current attributes and units.
  const bool other_drawing = draw::FollowCursorView(&view_, &doc_);
  const double factor = draw::UnitRatio(doc_);
  if (other_drawing || factor != unit_factor_) {
    unit_factor_ = factor;
    // The preview is built in a new buffer: the request draws that one.
    BuildPreview();
    // Rebuilding can move the vector's storage, so the request must not keep its old pointer. If
    // the allocation failed, it gets a null pointer and a count of 0.
    input_.rubber_records = preview();
    input_.rubber_count = preview() ? preview_count_ : 0;
    if (preview_.empty()) return;
  }
  // Set before PlacingPoint, which reads a_. The angle is rewritten too, since another view can
  // have another drafter angle.
  a_ = {input_.world.x, input_.world.y};
  double angle = 0;
  const Point2d p = PlacingPoint(&angle);
  Set(&preview_[0], tf::x, p.x);
  Set(&preview_[0], tf::y, p.y);
  Set(&preview_[0], tf::kaiten, angle);
}

// Steps 0 to 3 are held to the document they began in, because their points belong together. The
// position step lifts this, so the cursor may go on into another drawing.
void CTextNum::BeginStep() {
  draw::StepRow row;
  row.only_this_document = true;
  switch (step_) {
    case 0: row.prompt = kPromptFitBase; break;
    case 1:
      row.prompt = kPromptFitEnd;
      row.anchor = a_;
      row.shape = command::kShapeLine2D;
      break;
    case 2: row.prompt = kPromptRangeBase; break;
    case 3:
      row.prompt = kPromptRangeEnd;
      row.anchor = a_;
      row.shape = command::kShapeRectangle;
      break;
    default: {
      row.prompt = kPromptPosition;
      row.preview = preview();
      row.preview_count = preview() ? preview_count_ : 0;
      row.only_this_document = false;
      row.ctrl_accepts_unsnapped = true;
      const double step = CtrlRotationStep();
      // Ctrl-clicks turn from the multiple of the step at or below the angle. With an angle of 100
      // and a step of 45 this is 90, so the next Ctrl-click gives 135 and a Ctrl step back gives
      // 45.
      snapped_angle_ = std::floor(angle_ / step) * step;
      break;
    }
  }
  draw::PostStep(*this, &input_, row, doc_);
}

void CTextNum::OnPoint(command::CommandView* view) {
  const Point2d p{input_.world.x, input_.world.y};
  const bool ctrl = draw::CtrlHeld(input_);
  // Going back undoes one step, or reopens the dialog from the first one. Cases that reopen it
  // return at once; the others fall out to BeginStep, which posts the new request.
  if (draw::StepsBack(input_)) {
    switch (step_) {
      case 0: return ReopenDialog();
      case 1: step_ = 0; break;
      case 2:
        if (numeric_angle_) return ReopenDialog();
        step_ = 0;
        break;
      case 3: step_ = 2; break;
      default:
        a_ = p;
        // With Ctrl held, stepping back turns the number the other way and stays at this step.
        if (!ctrl) return ReopenDialog();
        snapped_angle_ = Normalized(snapped_angle_ - CtrlRotationStep());
        angle_ = snapped_angle_;
        BuildPreview();
        break;
    }
    BeginStep();
    return;
  }
  // Any other button, or a point without a view, asks for the same step again.
  if (input_.button != 1 || !view) {
    BeginStep();
    return;
  }
  switch (step_) {
    case 0:
      a_ = p;
      step_ = 1;
      break;
    case 1:
      b_ = p;
      // The direction replaces angle_, so the dialog shows it next time and End saves it.
      angle_ = geometry::CalcAngleDeg(b_.x - a_.x, b_.y - a_.y);
      if (style_.bytes[sf::kBoxText]) {
        step_ = 3;
      } else {
        BuildPreview();
        step_ = 4;
      }
      break;
    case 2:
      // Box corners are taken in the drafter's frame.
      corner1_ = a_ = InDrafterFrame(view, p);
      step_ = 3;
      break;
    case 3:
      // Returns without reaching BeginStep below, so what follows a box is left to WriteInRange.
      return WriteInRange(view, p);
    default:
      a_ = p;
      // A Ctrl-click only turns the number and rebuilds the preview; nothing is written.
      if (ctrl) {
        snapped_angle_ = Normalized(snapped_angle_ + CtrlRotationStep());
        angle_ = snapped_angle_;
        BuildPreview();
        break;
      }
      WorkIn(view);
      // step_ stays at 4 whether or not the text was written, so each further click can place
      // another copy.
      if (!CreateText()) platform::ErrorBeep();
      break;
  }
  BeginStep();
}

void RegisterNumericTextCommand() {
  RegisterCommandClass("numtext", [] { return std::make_unique<CTextNum>(); });
}

}  // namespace commands::text
