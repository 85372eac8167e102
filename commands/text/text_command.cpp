/*
 * Turns the entry dialog's answer into one of three placing modes, a replace mode or a detour into
 * the drawing, and writes the resulting text records. OptionDialogClosed copies the dialog into
 * the members and picks step_ from request_ and the style's fit and box bytes. BeginStep then
 * posts the input for that step, UpdateRubberBand moves the preview, and OnPoint advances the step
 * or writes. Detours end in OnInputDone, which stores the value and reopens the dialog. The steps
 * are 0 and 1 for the two fit points, 2 and 3 for the box corners, 4 for free placing and 5 for
 * replacing.
 */
#include "commands/text/text_command.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/command_dispatch.h"
#include "app/style_dialog_host.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/text/drafter_frame.h"
#include "commands/text/text_entry_dialog.h"
#include "command/command_app.h"
#include "text/text_services.h"
#include "command/command_picks.h"
#include "document/link_lookup.h"
#include "document/orvane_doc.h"
#include "document/text_edit.h"
#include "geometry/angles.h"
#include "platform/cp932.h"
#include "text/text_string.h"
#include "platform/user_services.h"

namespace commands::text {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace sf = ::text::style_field;
namespace tf = geometry::fields::text;

// Loading in Start and saving in End and OptionDialogClosed must use this same section name, or
// the stored values are not found again.
constexpr char kSection[] = "Text";
// Room kept beyond the preview's own records: the styled makers write a
// few continuation records more than a plain text has.
constexpr int kPreviewSpare = 16;

// NormalizeAngleDeg works through a pointer, so the by-value parameter serves as scratch space and
// the caller's angle stays untouched.
double Normalized(double degrees) { return geometry::NormalizeAngleDeg(&degrees); }

// The direction from one point to another; 0 when they (nearly) coincide.
double DirectionDeg(Point2d from, Point2d to) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  if (std::fabs(dx) < 1e-9 && std::fabs(dy) < 1e-9) return 0.0;
  return geometry::CalcAngleDeg(dx, dy);
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the host
// and dialog classes, and the unique_ptr members need the complete types to destroy them.
CText::CText() = default;
CText::~CText() = default;

// Integer division keeps the two branches level at the limit: 47 and 48 bytes both give 5, and 100
// bytes give 2 + 4 = 6. Without the first branch a short text would get only 4.
int CText::PreviewRecords(std::size_t bytes) {
  return bytes >= 48 ? static_cast<int>(bytes / 48) + 4 : 5;
}

// The bindings hold pointers into this object, so one list serves both loading and saving, and it
// must not outlive the command. The names are the stored keys; renaming one loses its saved value,
// and the last item is the default.
std::vector<draw::SettingBinding> CText::Settings() {
  return {{"Rotate", &placing_angle_, 0.0},
          {"OffsetX", &offset_x_, 0.0},
          {"OffsetY", &offset_y_, 0.0},
          {"RotateEnable", &rotate_enabled_, 1},
          {"OffsetXEnable", &offset_x_enabled_, 0},
          {"OffsetYEnable", &offset_y_enabled_, 0},
          {"Origin", &origin_, 0},
          {"UseAttributeList", &use_attribute_list_, 0}};
}

// The settings come in through pointers to the members, so origin_ and placing_angle_ may be read
// only after StartWithSettings has succeeded. The dialog is requested last, once view, document
// and style are in place.
int CText::Start(command::CommandView* view, command::COrvaneDoc* document, int mode) {
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, Settings())) return 0;
  command::CommandApp* app = command::TheCommandApp();
  if (!app) return End();
  // The dialog talks to the application, which exists by the first start.
  if (!host_) {
    // The dialog is built on a reference to the host, so the host must come first and live longer.
    // The header declares host_ before dialog_, which makes the dialog the first to be destroyed.
    host_ = std::make_unique<AppStyleDialogHost>();
    dialog_ = std::make_unique<CTextEntryDlg>(*host_);
  }
  host_->drawing = document;
  origin_ &= 0xFFFF;
  step_ = 0;
  a_ = {};
  preview_.clear();
  preview_count_ = 0;
  view_ = view;
  doc_ = document;
  // dialog_angle_ is what the dialog shows, while placing_angle_ is what the steps use. They are
  // kept apart because the steps overwrite the latter, for instance with the direction from A to
  // B.
  dialog_angle_ = placing_angle_;
  style_ = app->CurrentTextSetting().style;
  request_ = 0;
  RequestOptionDialog();
  return 0;
}

int CText::End() {
  preview_.clear();
  preview_count_ = 0;
  step_ = 0;
  // host_ exists only once a start got as far as building the dialog. A command that never did so
  // leaves the stored settings alone.
  if (host_) draw::SaveSettings(kSection, Settings());
  return CCommand::End();
}

// Fills the dialog from the members; OptionDialogClosed is the way back, so a field added to one
// belongs in the other. The host's drawing is set again here because UpdateRubberBand may have
// moved doc_ to another drawing since Start.
int CText::ShowOptionDialog() {
  if (!dialog_) return 0;
  CTextEntryDlg& d = *dialog_;
  d.StyleIndex = style_index_;
  d.Style = style_;
  d.SpareString = spare_;
  d.Text = platform::Cp932ToUtf8(text_);
  d.Rotation = Normalized(dialog_angle_);
  d.Origin = origin_;
  d.RotateEnabled = rotate_enabled_;
  d.OffsetX = offset_x_;
  d.OffsetY = offset_y_;
  d.OffsetXEnabled = offset_x_enabled_;
  d.OffsetYEnabled = offset_y_enabled_;
  d.UseAttributeList = use_attribute_list_;
  host_->drawing = doc_;
  draw::ShowCommandDialog(*this, d);
  return 0;
}

void CText::MakeCurrentStyle() {
  if (command::CommandApp* app = command::TheCommandApp()) app->CurrentTextSetting().style = style_;
}

// The pending request is cleared first, so that neither a later input nor a later step is still
// treated as belonging to it.
void CText::ReopenDialog() {
  request_ = 0;
  RequestOptionDialog();
}

// Any result but 1 ends the command without reading the dialog, so edits made in it are dropped
// and the style held before it opened becomes current. With result 1 the fields are copied first,
// then request_ decides: 0 starts placing, the others start a fit, a replacement or a detour.
int CText::OptionDialogClosed(int result) {
  if (result != 1) {
    if (doc_) MakeCurrentStyle();
    End();
    return 0;
  }
  CTextEntryDlg& d = *dialog_;
  style_index_ = d.StyleIndex;
  style_ = d.Style;
  spare_ = d.SpareString;
  // Records hold CP932; the dialog shows UTF-8.
  text_ = platform::Utf8ToCp932(d.Text);
  placing_angle_ = dialog_angle_ = d.Rotation;
  origin_ = d.Origin & 0xFFFF;
  rotate_enabled_ = d.RotateEnabled;
  offset_x_ = d.OffsetX;
  offset_y_ = d.OffsetY;
  offset_x_enabled_ = d.OffsetXEnabled;
  offset_y_enabled_ = d.OffsetYEnabled;
  use_attribute_list_ = d.UseAttributeList;
  request_ = d.Request;
  // Prefix and suffix are the parts around the selection. They are kept until TakeFromPickedText
  // joins them with the picked string, all in CP932.
  prefix_ = platform::Utf8ToCp932(d.Prefix);
  suffix_ = platform::Utf8ToCp932(d.Suffix);
  draw::SaveSettings(kSection, Settings());
  switch (request_) {
    case 0: {
      if (text_.empty()) {
        platform::ShowMessage(kMessageNoText, platform::kMbOk);
        ReopenDialog();
        return 0;
      }
      // A box text is written without a rotation of its own, so a nonzero one is reported and
      // dropped. dialog_angle_ keeps the entered value, and the dialog shows it again when it
      // reopens.
      if (StyleFlag(sf::kBoxText) && rotate_enabled_ && placing_angle_ != 0) {
        platform::ShowMessage(kMessageRotationDropped, platform::kMbOk);
        placing_angle_ = 0;
      }
      MakeCurrentStyle();
      size_factor_ = draw::UnitRatio(doc_);
      extra_angle_ = 0;
      if (!rotate_enabled_) placing_angle_ = 0;
      // Emptying the vector makes BuildPreview reserve afresh for the new string's length; a
      // vector that still holds records is reused at its old size.
      preview_.clear();
      const int fit = style_.bytes[sf::kFitKind];
      // A style that fits itself needs two points, so a plain OK becomes the matching fit request
      // and starts at step 0. Otherwise a box style starts at its first corner, step 2, and other
      // styles go straight to placing, step 4.
      if (fit == 1 || fit == 2) {
        request_ = fit == 1 ? CTextEntryDlg::kRequestFitWidth : CTextEntryDlg::kRequestFitSpacing;
        step_ = 0;
      } else {
        step_ = StyleFlag(sf::kBoxText) ? 2 : 4;
      }
      BuildPreview();
      BeginStep();
      return 0;
    }
    case ::text::kPickHeight:
    case ::text::kPickWidth:
    case ::text::kPickSpacing:
    case ::text::kPickLineSpacing:
    case CTextEntryDlg::kPickOffsetX:
    case CTextEntryDlg::kPickOffsetY:
      // request_ stays set during the measurement: OnInputDone reads it to learn which field the
      // value belongs to.
      draw::RequestMeasure(*this, draw::Measure::kDistance);
      return 0;
    case ::text::kPickSlant:
    case CTextEntryDlg::kPickRotation:
      draw::RequestMeasure(*this, draw::Measure::kDirectionAngle);
      return 0;
    case CTextEntryDlg::kRequestFitWidth:
    case CTextEntryDlg::kRequestFitSpacing:
    case CTextEntryDlg::kRequestReplace:
      if (text_.empty()) {
        platform::ShowMessage(kMessageNoText, platform::kMbOk);
        ReopenDialog();
        return 0;
      }
      MakeCurrentStyle();
      // The direction from A to B gives the angle in the fit modes, so the entered rotation and
      // earlier Ctrl turns must not add to it.
      placing_angle_ = extra_angle_ = 0;
      size_factor_ = draw::UnitRatio(doc_);
      step_ = request_ == CTextEntryDlg::kRequestReplace ? 5 : 0;
      BeginStep();
      return 0;
    case kRequestTextFromDrawing:
    case CTextEntryDlg::kRequestTextStyle:
    case kRequestTextRotation:
    case kRequestTextOrigin:
    case kRequestTextAll:
      RequestPoints(1, 0);
      return 0;
    default:
      // What else the dialog may ask is not taken here; it comes back.
      ReopenDialog();
      return 0;
  }
}

// Reads the text at the entered point and copies over only what request_ names. Everything is read
// into locals first, so a failed pick or an unreadable text leaves the members as they were.
bool CText::TakeFromPickedText(command::CommandView* view) {
  command::CommandApp* app = command::TheCommandApp();
  if (!app || !view || !doc_) return false;
  command::CommandPicks* picks = view->Picks();
  const command::Point3d p = app->entered_point(0);
  const int index = picks ? picks->PickText({p.x, p.y}) : -1;
  if (index < 0) return false;
  ::text::TextStyle style{};
  std::string raw;
  double rotation = 0;
  std::uint16_t origin = 0;
  std::int8_t style_index = -1;
  double value = 0;
  if (!document::GetTextAttributes(*doc_, index, &style, &raw, nullptr, &rotation, &origin,
                                   &style_index, &value))
    return false;
  if (request_ == kRequestTextFromDrawing) {
    // The picked string goes between the parts around the selection.
    if (!raw.empty()) text_ = prefix_ + raw + suffix_;
    return true;
  }
  if (request_ == CTextEntryDlg::kRequestTextStyle || request_ == kRequestTextAll) {
    style_ = style;
    style_index_ = style_index;
  }
  if (request_ == kRequestTextRotation || request_ == kRequestTextAll) dialog_angle_ = rotation;
  if (request_ == kRequestTextOrigin || request_ == kRequestTextAll) origin_ = origin;
  return true;
}

// Receives the end of a detour, either a picked text or a measured length or angle. Except when a
// pick finds no text, it ends by reopening the dialog, which then shows the changed members.
void CText::OnInputDone(int result, command::CommandView* view) {
  const bool text_pick = request_ == kRequestTextFromDrawing ||
                         request_ == CTextEntryDlg::kRequestTextStyle ||
                         request_ == kRequestTextRotation || request_ == kRequestTextOrigin ||
                         request_ == kRequestTextAll;
  if (text_pick) {
    if (result != 1) {
      style_index_ = -1;
    } else if (!TakeFromPickedText(view ? view : view_)) {
      // Nothing to take there: the point is asked again.
      platform::ErrorBeep();
      RequestPoints(1, 0);
      return;
    }
    ReopenDialog();
    return;
  }
  const bool angle = request_ == ::text::kPickSlant || request_ == CTextEntryDlg::kPickRotation;
  double value = 0;
  if (!draw::TakeMeasurement(result, angle ? draw::Measure::kDirectionAngle
                                           : draw::Measure::kDistance,
                             doc_, &value)) {
    if (result != 1) style_index_ = -1;
    ReopenDialog();
    return;
  }
  if (!angle && StyleFlag(sf::kScaleIndependent) && doc_) {
    // An output-size style holds paper lengths.
    value = value * draw::UnitRatio(doc_) * doc_->page_settings().drawing_scale;
  }
  // Placing adds the drafter angle again, so it is taken out here. A direction of 50 degrees
  // measured with the drafter at 20 is stored as 30 and comes out as 50.
  if (angle && view_ && view_->DrafterOn()) value -= view_->DrafterAngle();
  switch (request_) {
    case ::text::kPickHeight: ::text::SetStyleDouble(&style_, sf::kHeight, value); break;
    case ::text::kPickWidth: ::text::SetStyleDouble(&style_, sf::kWidth, value); break;
    case ::text::kPickSpacing: ::text::SetStyleDouble(&style_, sf::kSpacing, value); break;
    case ::text::kPickLineSpacing:
      ::text::SetStyleDouble(&style_, sf::kLineSpacing, value);
      break;
    case ::text::kPickSlant: ::text::SetStyleDouble(&style_, sf::kSlant, value); break;
    case CTextEntryDlg::kPickRotation: dialog_angle_ = value; break;
    case CTextEntryDlg::kPickOffsetX: offset_x_ = value; break;
    case CTextEntryDlg::kPickOffsetY: offset_y_ = value; break;
    default: break;
  }
  ReopenDialog();
}

// ----- Sizes and angles

double CText::SizeToDrawing() const {
  if (!StyleFlag(sf::kScaleIndependent) || !doc_) return size_factor_;
  const double paper = doc_->page_settings().drawing_scale;
  // A scale that is zero, negative or not finite cannot be divided by, so the plain unit factor
  // stands in. A scale of 0.5 gives 2, and a paper offset of 3 becomes 6 drawing units.
  return std::isfinite(paper) && paper > 0 ? 1.0 / paper : size_factor_;
}

double CText::DrafterAngle() const {
  return view_ && view_->DrafterOn() ? view_->DrafterAngle() : 0.0;
}

// A switched-off offset counts as 0 but keeps its stored value. The pair is scaled, then rotated
// counterclockwise: with factor 1, offsets (10, 0) at 90 degrees become (0, 10), so they follow
// the text's own direction.
Point2d CText::TurnedOffsets(double angle) const {
  const double f = SizeToDrawing();
  const double ox = offset_x_enabled_ ? offset_x_ * f : 0.0;
  const double oy = offset_y_enabled_ ? offset_y_ * f : 0.0;
  const double a = angle * geometry::kDegToRad;
  return {ox * std::cos(a) - oy * std::sin(a), ox * std::sin(a) + oy * std::cos(a)};
}

// ----- Preview

void CText::BuildPreview() {
  if (preview_.empty()) {
    preview_count_ = PreviewRecords(text_.size());
    try {
      preview_.assign(preview_count_ + kPreviewSpare, PrimitiveRecord{});
    } catch (const std::bad_alloc&) {
      // No preview; the steps go on without one.
      preview_.clear();
      preview_count_ = 0;
    }
  }
  if (!doc_ || preview_.empty()) return;
  const bool fit = request_ == CTextEntryDlg::kRequestFitWidth ||
                   request_ == CTextEntryDlg::kRequestFitSpacing;
  if (!fit) {
    const double angle = Normalized(extra_angle_ + placing_angle_ + DrafterAngle());
    const Point2d off = TurnedOffsets(angle);
    const int n = doc_->MakeTextWithStyle(preview_.data(), text_, a_.x + off.x, a_.y + off.y,
                                          box_width_, box_height_, angle, origin_, style_);
    // The count is clamped so that the end marker lands inside the vector. A text of 10 bytes has
    // 5 + 16 = 21 records, so the marker goes to index 20 at most, and a negative count puts it at
    // index 0.
    const int end = std::clamp(n, 0, static_cast<int>(preview_.size()) - 1);
    preview_[end] = geometry::EndMarkerRecord();
    return;
  }
  // The band an evenly spaced text runs in, from A to B.
  double h = ::text::StyleDouble(style_, sf::kHeight);
  double w = ::text::StyleDouble(style_, sf::kWidth);
  // A width of 0 means as wide as high; FitNow applies the same rule.
  if (w == 0) w = h;
  if (StyleFlag(sf::kScaleIndependent)) {
    const double paper = doc_->page_settings().drawing_scale * size_factor_;
    if (paper > 0) h /= paper, w /= paper;
  }
  // In vertical writing the characters' width lies across the run, so the swap leaves h as the
  // thickness of the band.
  if (StyleFlag(sf::kVertical)) std::swap(h, w);
  placing_angle_ = DirectionDeg(a_, b_);
  const double length = std::hypot(b_.x - a_.x, b_.y - a_.y) / size_factor_;
  const double a = placing_angle_ * geometry::kDegToRad;
  const Point2d along{std::cos(a), std::sin(a)}, across{-std::sin(a), std::cos(a)};
  double shift = 0;
  if (style_.bytes[sf::kFitKind] == 0) {
    // The origin packs its horizontal part into the low two bits and its vertical part above them.
    // Origin 5 is thus horizontal 1, vertical 1, and with h = 10 the band moves by -5 to lie
    // centred on the line from A to B.
    const int vertical = origin_ / 4;
    shift = vertical == 1 ? -h / 2 : vertical == 2 ? -h : 0.0;
  }
  const Point2d off = TurnedOffsets(placing_angle_);
  const double f = size_factor_;
  const Point2d s{a_.x + across.x * shift * f + off.x, a_.y + across.y * shift * f + off.y};
  const Point2d e{s.x + along.x * length * f, s.y + along.y * length * f};
  const Point2d up{across.x * h * f, across.y * h * f};
  // The first corner is repeated at the end so that the loop can draw side i from corner i to i +
  // 1 and close the band.
  const Point2d corners[5] = {s, e, {e.x + up.x, e.y + up.y}, {s.x + up.x, s.y + up.y}, s};
  namespace lf = geometry::fields::line;
  for (int i = 0; i < 4; ++i) {
    PrimitiveRecord& r = preview_[i];
    r.Clear();
    doc_->GetCurrentAttributes(&r);
    r.set_type(geometry::OBJ_LINE);
    r.set_nrec(1);
    Set(&r, lf::x1, corners[i].x);
    Set(&r, lf::y1, corners[i].y);
    Set(&r, lf::x2, corners[i + 1].x);
    Set(&r, lf::y2, corners[i + 1].y);
  }
  // Four lines plus the end marker make 5 records, which always fit: a filled vector has at least
  // 21.
  preview_[4] = geometry::EndMarkerRecord();
  preview_count_ = 5;
}

// Does work only in steps 1 and 4. The box of step 3 is the rectangle shape that BeginStep asks
// for.
void CText::UpdateRubberBand() {
  if (!input_.rubber_records || preview_.empty() || !view_ || !doc_) return;
  if (step_ == 1) {
    b_ = {input_.world.x, input_.world.y};
    BuildPreview();
    return;
  }
  if (step_ != 4) return;
  // Into a view of another drawing the preview goes with that drawing's
  // current attributes and units.
  const bool other_drawing = draw::FollowCursorView(&view_, &doc_);
  const double factor = draw::UnitRatio(doc_);
  if (other_drawing || factor != size_factor_) {
    size_factor_ = factor;
    BuildPreview();
  }
  const double angle = Normalized(DrafterAngle() + extra_angle_ + placing_angle_);
  const Point2d off = TurnedOffsets(angle);
  // Only the first record is patched, since it carries the position and angle. The full rebuild is
  // kept for a change of drawing or unit factor.
  Set(&preview_[0], tf::x, input_.world.x + off.x);
  Set(&preview_[0], tf::y, input_.world.y + off.y);
  Set(&preview_[0], tf::kaiten, angle);
}

// ----- Adding

bool CText::ApplyAttributeList() {
  const std::string name = style_.name();
  command::CommandApp* app = command::TheCommandApp();
  if (!use_attribute_list_ || name.empty() || !app || !doc_) return false;
  bool pushed = false;
  for (int number = 1; number <= 255; ++number) {
    command::AttributeSetValues set;
    if (!app->GetAttributeSet(number, &set) || set.name.empty()) continue;
    if (!platform::EqualsCp932NoCase(platform::Utf8ToCp932(set.name), name)) continue;
    if (!pushed) {
      // Attributes that could not be saved are not changed either.
      if (doc_->PushAttributes() != 1) return false;
      pushed = true;
    }
    // When several entries match, the last one wins.
    auto& current = doc_->current_attributes();
    current.layer = static_cast<std::uint16_t>(set.layer);
    current.color = static_cast<std::uint8_t>(set.color);
    current.ltype = static_cast<std::uint8_t>(set.ltype);
    current.width = static_cast<std::uint8_t>(set.width);
    // An entry that does not use its group leaves the current one, or the one set by an earlier
    // match, in force.
    if (set.use_group) current.group = static_cast<std::uint16_t>(set.group);
  }
  return pushed;
}

// Writes one text from the current points, box and style, then commits it; false makes the caller
// beep. In the fit modes the angle comes from A and B alone, without the drafter angle or Ctrl
// turns.
bool CText::CreateText() {
  if (!doc_) return false;
  Point2d at = a_;
  double box_w = box_width_, box_h = box_height_;
  double angle = extra_angle_ + placing_angle_ + DrafterAngle();
  if (request_ == CTextEntryDlg::kRequestFitWidth ||
      request_ == CTextEntryDlg::kRequestFitSpacing) {
    if (style_.bytes[sf::kFitKind] != 0) {
      // The text primitive keeps itself fitted between the two points.
      box_w = std::hypot(b_.x - a_.x, b_.y - a_.y);
      box_h = 0;
      angle = DirectionDeg(a_, b_);
    } else {
      at = FitNow();
      box_w = box_h = 0;
      // FitNow sets placing_angle_ and replaces style_, so both may be used only after it has run.
      angle = placing_angle_;
    }
  }
  angle = Normalized(angle);
  const Point2d off = TurnedOffsets(angle);
  const bool pushed = ApplyAttributeList();
  const int index = doc_->AddTextInBoxWithStyle(text_, at.x + off.x, at.y + off.y, box_w, box_h,
                                                angle, origin_, style_);
  // The pop comes before the check of the index, so a failed add also restores the drawing's
  // attributes.
  if (pushed) doc_->PopAttributes();
  if (index < 0) return false;
  return draw::CommitOrBeep(*this, doc_, index);
}

bool CText::ReplacePickedText(command::CommandView* view, Point2d p) {
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  const int index = picks ? picks->PickText(p) : -1;
  if (index < 0 || !doc_) return false;
  // A text of a block reference's package belongs to the block: it is left
  // as it is, silently.
  const int package = picks->PickPackage(p);
  // A package's members follow its own record: one at index 10 with 5 records owns 11 to 14.
  // Returning true for a block's text keeps OnPoint from beeping.
  if (package >= 0 && package < doc_->used_count()) {
    const PrimitiveRecord& r = *doc_->RecordAt(package);
    if (r.type() == geometry::OBJ_PACKAGE && r.bytes[document::kKindOffset] == document::kBlockPackage &&
        index > package && index < package + r.nrec())
      return true;
  }
  ::text::TextStyle style{};
  std::string raw;
  double rotation = 0, value = 0;
  std::uint16_t origin = 0;
  std::int8_t style_index = -1;
  // Only the success of this call matters here; the values it reads are not used, as the
  // replacement changes just the string.
  if (!document::GetTextAttributes(*doc_, index, &style, &raw, nullptr, &rotation, &origin,
                                   &style_index, &value))
    return false;
  // A replacement the drawing refuses is silent too.
  document::ReplaceTextOfPrimitive(*doc_, index, text_);
  return true;
}

// Solves length = units * w + (k - 1) * s for the spacing or the width, where k characters have k
// - 1 gaps. It has lasting effects: style_, style_index_ and placing_angle_ change, and the
// returned point is A moved along the run to suit the horizontal origin.
Point2d CText::FitNow() {
  // Sizes in text-size units.
  const bool output = StyleFlag(sf::kScaleIndependent);
  const double paper = output && doc_ ? doc_->page_settings().drawing_scale * size_factor_ : 1.0;
  const double divisor = paper > 0 ? paper : 1.0;
  double h = ::text::StyleDouble(style_, sf::kHeight) / divisor;
  double w = ::text::StyleDouble(style_, sf::kWidth) / divisor;
  double s = ::text::StyleDouble(style_, sf::kSpacing) / divisor;
  if (w == 0) w = h;
  const bool vertical = StyleFlag(sf::kVertical);
  // From here w is the character size along the run, also in vertical writing. The second swap
  // below restores the order before the sizes go into the style.
  if (vertical) std::swap(h, w);
  ::text::TextStyle fitted = style_;
  fitted.bytes[sf::kBoxText] = 0;
  style_index_ = -1;
  const Point2d d{(b_.x - a_.x) / size_factor_, (b_.y - a_.y) / size_factor_};
  placing_angle_ = DirectionDeg({0, 0}, d);
  double length = std::hypot(d.x, d.y);
  int single = 0, dbcs = 0;
  ::text::CountLineChars(text_, &single, &dbcs);
  const int k = single + dbcs;
  const double ratio = doc_ ? doc_->text_values().single_byte_width_ratio : 0.5;
  // The line layout gives a double-byte character the full width and a
  // single-byte one the width times the half-width ratio.
  const double units = dbcs + single * ratio;
  if (request_ == CTextEntryDlg::kRequestFitWidth) {
    // Three single-byte characters at ratio 0.5 make 1.5 units. With w = 4 and length 20 the
    // spacing is (20 - 6) / 2 = 7. A single character has no gap, so it gets 0 instead of a
    // division by zero.
    s = k > 1 ? (length - units * w) / (k - 1) : 0.0;
  } else {
    // With the same three characters, length 20 and spacing 1, the width is (20 - 2) / 1.5 = 12.
    // If the gaps alone use up the length, the result is not positive and the height-based values
    // below replace it.
    w = units > 0 ? (length - (k - 1) * s) / units : 0.0;
    if (w < 1e-9) {
      w = h;
      s = -h;
    }
    // The length is taken again from the final width and spacing, so the shift for a centred or
    // end origin matches the replaced values too.
    length = units * w + (k - 1) * s;
  }
  const int horizontal = origin_ & 3;
  const double shift = horizontal == 1 ? length / 2 : horizontal == 2 ? length : 0.0;
  const double a = placing_angle_ * geometry::kDegToRad;
  if (vertical) std::swap(h, w);
  ::text::SetStyleDouble(&fitted, sf::kHeight, h * divisor);
  ::text::SetStyleDouble(&fitted, sf::kWidth, w * divisor);
  ::text::SetStyleDouble(&fitted, sf::kSpacing, s * divisor);
  // Later texts keep the fitted sizes.
  style_ = fitted;
  return {a_.x + shift * size_factor_ * std::cos(a), a_.y + shift * size_factor_ * std::sin(a)};
}

// ----- Steps

void CText::BeginStep() {
  draw::StepRow row;
  row.only_this_document = true;
  switch (step_) {
    case 0: row.prompt = kPromptFitBase; break;
    case 1:
      // B starts on A, and UpdateRubberBand then moves it with the cursor.
      b_ = a_;
      row.prompt = kPromptFitEnd;
      row.preview = preview();
      row.preview_count = preview_count_;
      row.anchor = a_;
      row.shape = command::kShapeLine2D;
      break;
    case 2: row.prompt = kPromptRangeBase; break;
    case 3:
      row.prompt = kPromptRangeEnd;
      row.anchor = a_;
      row.shape = command::kShapeRectangle;
      break;
    case 5:
      row.prompt = kPromptPosition;
      row.input_kind = command::kKindSelect;
      row.only_this_document = false;
      break;
    default:
      row.prompt = kPromptPosition;
      row.preview = preview();
      // The preview may be missing when its memory could not be had; the count must then be 0 to
      // agree with the null pointer.
      row.preview_count = preview() ? preview_count_ : 0;
      row.only_this_document = false;
      row.ctrl_accepts_unsnapped = true;
      break;
  }
  draw::PostStep(*this, &input_, row, doc_);
}

// A step back returns from a second point to the first, and elsewhere reopens the dialog. A button
// other than 1, or no view, just asks for the same step again.
void CText::OnPoint(command::CommandView* view) {
  const Point2d p{input_.world.x, input_.world.y};
  if (draw::StepsBack(input_)) {
    switch (step_) {
      case 1: step_ = 0; break;
      case 3: step_ = 2; break;
      case 4:
        a_ = p;
        // While placing, Ctrl turns a step back into a turn the other way, so the text stays on
        // the cursor and the dialog stays closed.
        if (draw::CtrlHeld(input_)) {
          extra_angle_ = draw::TurnByCtrl(extra_angle_, true);
          BuildPreview();
          break;
        }
        return ReopenDialog();
      default: return ReopenDialog();
    }
    BeginStep();
    return;
  }
  if (input_.button != 1 || !view) {
    BeginStep();
    return;
  }
  switch (step_) {
    case 0:
      a_ = p;
      // The old records are dropped so that the band gets a newly reserved vector. BeginStep hands
      // out its pointer afterwards, with step_ already at 1.
      preview_.clear();
      BuildPreview();
      step_ = 1;
      break;
    case 1:
      b_ = p;
      placing_angle_ = DirectionDeg(a_, b_);
      if (!CreateText()) platform::ErrorBeep();
      // Whether or not the text was written, the next click gives a new A, so several runs can
      // follow one another.
      step_ = 0;
      break;
    case 2:
      corner1_ = a_ = InDrafterFrame(view, p);
      step_ = 3;
      break;
    case 3:
      return WriteInRange(view, p);
    case 5:
      WorkIn(view);
      if (!ReplacePickedText(view, p)) platform::ErrorBeep();
      break;
    default:
      a_ = p;
      // A Ctrl-click only turns the preview and writes nothing. The turn stays in extra_angle_ for
      // the following copies until the dialog is confirmed again.
      if (draw::CtrlHeld(input_)) {
        extra_angle_ = draw::TurnByCtrl(extra_angle_, false);
        BuildPreview();
        break;
      }
      WorkIn(view);
      if (!CreateText()) platform::ErrorBeep();
      break;
  }
  BeginStep();
}

void RegisterTextCommand() {
  RegisterCommandClass("TEXT", [] { return std::make_unique<CText>(); });
}

}  // namespace commands::text
