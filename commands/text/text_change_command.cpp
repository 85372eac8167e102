/*
 * Changes the look, turn, box, base point and number format of selected texts, and restyles the
 * text of dimensions and leaders. The command's members hold the working values: Start fills them
 * from the current text setting and the selection, ShowOptionDialog lends them to the dialog, and
 * OptionDialogClosed takes them back. From there control goes to a pick on the drawing, which
 * OnInputDone evaluates before the dialog returns, to a selection request, or straight to
 * ApplyToSelection. That pass replaces each record it can change with a new one instead of editing
 * it in place, and opens at most one undo step. End stores the values for the next run.
 */
#include "commands/text/text_change_command.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_dispatch.h"
#include "command/command_app.h"
#include "app/style_dialog_host.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "commands/text/text_records.h"
#include "document/orvane_doc.h"
#include "document/text_edit.h"
#include "geometry/angles.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"
#include "text/font_list.h"
#include "text/text_services.h"
#include "ui/dialog_model.h"

namespace commands::text {

namespace {

using geometry::PrimitiveRecord;
namespace sf = ::text::style_field;
namespace tf = geometry::fields::text;

constexpr char kSection[] = "Text";
// A box width below this, in style units, counts as not given; ChangeText then measures the drawn
// text instead.
constexpr double kNoBoxWidth = 0.00001;



// Copies one byte per offset, so it suits only single-byte fields. Sizes and the face name go
// through their own accessors.
void CopyBytes(::text::TextStyle* to, const ::text::TextStyle& from,
               std::initializer_list<int> offsets) {
  for (int offset : offsets) to->bytes[offset] = from.bytes[offset];
}

// The insertion point that keeps a text in place when its base point
// becomes `code`: a corner or edge middle of its outline (0 bottom left,
// 1 top left, 2 top right, 3 bottom right).
command::Point2d BasePointOfOutline(const double xs[5], const double ys[5], int code) {
  auto mid = [&](int a, int b) {
    return command::Point2d{(xs[a] + xs[b]) / 2, (ys[a] + ys[b]) / 2};
  };
  // The code is column plus four times row: columns 0 to 2 run left to right, rows 0 to 2 bottom
  // to top. Code 9 is 2 * 4 + 1, the top middle, so the middle of corners 1 and 2. Code 0 and
  // codes outside the grid, such as 3 or 7, give the bottom left corner.
  switch (code) {
    case 1: return mid(0, 3);
    case 2: return {xs[3], ys[3]};
    case 4: return mid(0, 1);
    case 5: return mid(0, 2);
    case 6: return mid(2, 3);
    case 8: return {xs[1], ys[1]};
    case 9: return mid(1, 2);
    case 10: return {xs[2], ys[2]};
    default: return {xs[0], ys[0]};
  }
}

}  // namespace

// Takes over name, sizes, font and appearance bytes. The number format (decimals, unit, unit
// display, numeric flags) is not copied, so a numeric text keeps its own format when it gets
// another style.
void CopyTextStyleLook(::text::TextStyle* destination, const ::text::TextStyle& source) {
  destination->set_name(source.name());
  for (int offset : {sf::kHeight, sf::kWidth, sf::kSpacing, sf::kSlant, sf::kLineSpacing})
    ::text::SetStyleDouble(destination, offset, ::text::StyleDouble(source, offset));
  CopyBytes(destination, source,
            {sf::kFontKind, sf::kBoxText, sf::kFitKind, sf::kPitchFlag, sf::kPointUnit,
             sf::kScaleIndependent, sf::kVertical, sf::kCharset, sf::kPitchAndFamily,
             sf::kItalic, sf::kBold, sf::kUnderline, sf::kStrikeout});
  std::string face = ::text::StyleFaceName(source);
  ::text::SetStyleFaceName(destination, face);
  // Replaces the kind byte copied above with one worked out from the face name, so that the two
  // agree.
  destination->bytes[sf::kFontKind] = static_cast<std::uint8_t>(::text::IsWindowsFontName(&face));
}

CTextAtr::CTextAtr() {
  if (command::CommandApp* app = command::TheCommandApp()) app->GetDefaultTextStyle(&Style);
}

CTextAtr::~CTextAtr() = default;

// Values come in layers, later ones winning: the stored settings, then the current text style,
// then the last readable text already selected. If the settings or the application are not
// available, the command ends at once.
int CTextAtr::Start(command::CommandView* view, command::COrvaneDoc* document, int mode) {
  const draw::SettingBinding settings[] = {{"Rotate", &Rotation, 0.0}, {"Origin", &Origin, 0}};
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, settings)) return End();
  command::CommandApp* app = command::TheCommandApp();
  if (!app) return End();
  // The dialog talks to the application, which exists by the first start.
  if (!host_) {
    host_ = std::make_unique<AppStyleDialogHost>();
    // The dialog is built on *host_, so the host must exist first. Both are kept for later starts.
    dialog_ = std::make_unique<CTextAtrDlg>(*host_);
  }
  view_ = view;
  doc_ = document;
  host_->drawing = document;
  Style = app->CurrentTextSetting().style;
  if (doc_->CountSelected() > 0) LoadFromSelection();
  RequestOptionDialog();
  return 0;
}

// A set doc_ marks a running session. It is cleared below, so a second call saves nothing again
// and only runs the base class part.
int CTextAtr::End() {
  if (command::CommandApp* app = command::TheCommandApp(); app && doc_) {
    edit::ReleaseSelectionAtEnd(doc_);
    // The next text written uses the last values of this dialog.
    app->CurrentTextSetting().style = Style;
    // The names and section must match those in Start, or the next start will not find the values.
    const draw::SettingBinding settings[] = {{"Rotate", &Rotation, 0.0}, {"Origin", &Origin, 0}};
    draw::SaveSettings(kSection, settings);
  }
  doc_ = nullptr;
  return CCommand::End();
}

// Every value copied here has its counterpart in OptionDialogClosed; a new dialog field needs a
// line in both.
int CTextAtr::ShowOptionDialog() {
  if (!dialog_) return 0;
  CTextAtrDlg& d = *dialog_;
  d.StyleIndex = StyleIndex;
  d.Style = Style;
  d.Rotation = Rotation;
  d.Origin = Origin;
  d.KeepPosition = KeepPosition;
  d.BoxWidth = BoxWidth;
  d.BoxHeight = BoxHeight;
  d.Flags = Flags;
  // Cleared on both sides, so a pick asked for earlier is not taken for a new request when the
  // dialog closes.
  d.PickRequest = PickRequest = 0;
  host_->drawing = doc_;
  draw::ShowCommandDialog(*this, d);
  return 0;
}

// Returns the number of texts read. With none, the members keep the values they had; a text whose
// attributes cannot be read is passed over.
int CTextAtr::LoadFromSelection() {
  if (!doc_) return 0;
  int seen = 0;
  const int used = doc_->used_count();
  for (int i = 0; i < used;) {
    const PrimitiveRecord& r = *doc_->RecordAt(i);
    if (r.type() == geometry::EMARK) break;
    // A primitive can span several records, so the walk moves by its whole length and not by one.
    const int step = geometry::RecordStep(r);
    if (IsText(r) && Chosen(*doc_, r)) {
      ::text::TextStyle style{};
      std::string raw;
      double rotation = 0, value = 0;
      std::uint16_t origin = 0;
      std::int8_t index = -1;
      if (document::GetTextAttributes(*doc_, i, &style, &raw, nullptr, &rotation, &origin, &index,
                                      &value)) {
        // The last text in record order wins.
        Style = style;
        StyleIndex = index;
        Origin = origin;
        Rotation = rotation;
        ++seen;
      }
    }
    i += step;
  }
  return seen;
}

int CTextAtr::OptionDialogClosed(int result) {
  // Leaving before the copy below drops what was typed in the dialog; End then saves the values
  // from before it opened.
  if (result != 1) {
    End();
    return 0;
  }
  const CTextAtrDlg& d = *dialog_;
  StyleIndex = d.StyleIndex;
  Style = d.Style;
  Rotation = d.Rotation;
  Origin = d.Origin;
  KeepPosition = d.KeepPosition;
  BoxWidth = d.BoxWidth;
  BoxHeight = d.BoxHeight;
  Flags = d.Flags;
  PickRequest = d.PickRequest;
  switch (PickRequest) {
    case 0: break;
    // One point on an existing text, whose style, origin, rotation and box OnInputDone then takes
    // over.
    case 1: RequestPoints(1, 0); return 0;
    case CTextAtrLayoutPage::kPickRotation:
      draw::RequestMeasure(*this, draw::Measure::kDirectionAngle);
      return 0;
    case ::text::kPickHeight:
    case ::text::kPickWidth:
    case ::text::kPickSpacing:
    case ::text::kPickSlant:
    case ::text::kPickLineSpacing:
    case CTextAtrLayoutPage::kPickBoxWidth:
    case CTextAtrLayoutPage::kPickBoxHeight:
      // A slant is measured as a direction, the other values in this group as a distance between
      // two points.
      draw::RequestMeasure(*this, PickRequest == ::text::kPickSlant
                                      ? draw::Measure::kDirectionAngle
                                      : draw::Measure::kDistance);
      return 0;
    default:
      // A request this command does not know brings the dialog back.
      PickRequest = 0;
      RequestOptionDialog();
      return 0;
  }
  // The checks, in order; each brings the dialog back.
  if (!Flags.AnyChange()) {
    RequestOptionDialog();
    return 0;
  }
  int message = 0;
  // Only this local copy is normalised; Style keeps the angle as entered. A slant of -30 is tested
  // as 330 and passes, while 80 or -80 (280) is refused. The limits 75 and 285 themselves are
  // accepted.
  double slant = ::text::StyleDouble(Style, sf::kSlant);
  geometry::NormalizeAngleDeg(&slant);
  // The fields read as the number they start with; a ticked one beyond the
  // numbers (inf, nan, 1e999) would size or slant every picked text by it.
  const auto beyond_the_numbers = [this](int ticked, int offset) {
    return ticked && !std::isfinite(::text::StyleDouble(Style, offset));
  };
  // This test must come first: a nan compares false with everything and would slip through the
  // range checks below. Values that are not ticked are not tested, since they are not applied.
  if (beyond_the_numbers(Flags.ChangeHeight, sf::kHeight) ||
      beyond_the_numbers(Flags.ChangeWidth, sf::kWidth) ||
      beyond_the_numbers(Flags.ChangePitch, sf::kSpacing) ||
      beyond_the_numbers(Flags.ChangeSlant, sf::kSlant) ||
      beyond_the_numbers(Flags.ChangeLineSpace, sf::kLineSpacing)) {
    message = ui::kMsgEnterNumber;
  } else if (Flags.ChangeHeight && ::text::StyleDouble(Style, sf::kHeight) <= 0) {
    message = ::text::kHeightNotPositiveMessage;
  } else if (Flags.ChangeWidth && ::text::StyleDouble(Style, sf::kWidth) < 0) {
    // A width of zero is accepted, unlike a height of zero.
    message = ::text::kWidthNegativeMessage;
  } else if (Style.bytes[sf::kFontKind] == 0 && Flags.ChangeSlant && slant > 75 && slant < 285) {
    message = ::text::kSlantOutOfRangeMessage;
  }
  if (message != 0) {
    platform::ShowMessage(message, platform::kMbOk);
    RequestOptionDialog();
    return 0;
  }
  // With nothing selected yet, the values wait in the members and OnSelectionDone applies them.
  if (!doc_ || doc_->CountSelected() < 1) {
    RequestSelection();
    return 0;
  }
  ApplyToSelection();
  if (edit::KeepOrNextSelection(*this, doc_)) End();
  return 0;
}

void CTextAtr::OnInputDone(int result, command::CommandView* view) {
  // An abandoned pick also drops the style choice: with -1, a ticked style change clears the style
  // name of a text and leaves its look alone.
  if (result != 1) {
    StyleIndex = -1;
    PickRequest = 0;
    RequestOptionDialog();
    return;
  }
  command::CommandApp* app = command::TheCommandApp();
  if (!app || !doc_) return;
  const command::Point3d p1 = app->entered_point(0), p2 = app->entered_point(1);
  if (PickRequest == 1) {
    command::CommandView* v = view ? view : view_;
    command::CommandPicks* picks = v ? v->Picks() : nullptr;
    // Without a view or its pick list the index is -1, which is handled like a point that hits no
    // text.
    const int index = picks ? picks->PickText({p1.x, p1.y}) : -1;
    ::text::TextStyle style{};
    std::string raw;
    double box[2] = {0, 0}, rotation = 0, value = 0;
    std::uint16_t origin = 0;
    std::int8_t style_index = -1;
    if (index < 0 || !document::GetTextAttributes(*doc_, index, &style, &raw, box, &rotation,
                                                   &origin, &style_index, &value)) {
      // No text there: the point is asked again.
      platform::ErrorBeep();
      RequestPoints(1, 0);
      return;
    }
    StyleIndex = style_index;
    Style = style;
    Origin = origin;
    Rotation = rotation;
    // The stored box is in drawing units, the dialog's in style units. With a unit factor of 2, a
    // box 10 wide shows as 5; ChangeText multiplies by the same factor to get back to 10.
    const bool output = Style.bytes[sf::kScaleIndependent] != 0;
    BoxWidth = output ? box[0] * PaperScale() : box[0] / UnitFactor();
    BoxHeight = output ? box[1] * PaperScale() : box[1] / UnitFactor();
  } else {
    // Lengths in style units: paper lengths for an output-size style.
    const double c = Style.bytes[sf::kScaleIndependent] ? PaperScale() : 1.0 / UnitFactor();
    const double dx = c * (p2.x - p1.x), dy = c * (p2.y - p1.y);
    const double length = std::hypot(dx, dy);
    // Scaling both parts by the same positive factor leaves the direction unchanged, so the angle
    // needs no conversion.
    double angle = geometry::CalcAngleDeg(dx, dy);
    command::CommandView* v = view ? view : view_;
    // Angles are kept relative to the drafter while it is on. A direction of 50 with the drafter
    // at 20 gives a rotation of 30, and ChangeText adds the 20 again.
    if (v && v->DrafterOn()) angle -= v->DrafterAngle();
    switch (PickRequest) {
      case CTextAtrLayoutPage::kPickRotation: Rotation = angle; break;
      case ::text::kPickSlant: ::text::SetStyleDouble(&Style, sf::kSlant, angle); break;
      case ::text::kPickHeight: ::text::SetStyleDouble(&Style, sf::kHeight, length); break;
      case ::text::kPickWidth: ::text::SetStyleDouble(&Style, sf::kWidth, length); break;
      case ::text::kPickSpacing: ::text::SetStyleDouble(&Style, sf::kSpacing, length); break;
      case ::text::kPickLineSpacing:
        ::text::SetStyleDouble(&Style, sf::kLineSpacing, length);
        break;
      case CTextAtrLayoutPage::kPickBoxWidth: BoxWidth = length; break;
      case CTextAtrLayoutPage::kPickBoxHeight: BoxHeight = length; break;
      default: break;
    }
  }
  PickRequest = 0;
  RequestOptionDialog();
}

int CTextAtr::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* document = view ? view->Document() : doc_;
  // With nothing selected, result 2 leads back to the dialog and other results ask again. Once
  // something is selected, the result no longer matters.
  if (!document || document->CountSelected() < 1) {
    if (result == 2) {
      RequestOptionDialog();
    } else {
      RequestSelection();
    }
    return 0;
  }
  // Without a view the document kept from Start is used and view_ becomes null, which is why
  // ChangeText tests view_ before each use.
  view_ = view;
  doc_ = document;
  if (host_) host_->drawing = doc_;
  ApplyToSelection();
  if (edit::KeepOrNextSelection(*this, doc_)) End();
  return 0;
}

// Missing, zero, negative or non-finite settings give 1, because callers divide by the result as
// well as multiply.
double CTextAtr::PaperScale() const {
  const double paper = doc_ ? doc_->page_settings().drawing_scale : 1.0;
  return std::isfinite(paper) && paper > 0 ? paper : 1.0;
}

// Follows the same rule as PaperScale: the result is finite and above zero, so it can be a
// divisor.
double CTextAtr::UnitFactor() const {
  const double factor = doc_ ? doc_->text_values().annotation_factor : 1.0;
  return std::isfinite(factor) && factor > 0 ? factor : 1.0;
}

// ----- Changing

void CTextAtr::ChangeLook(::text::TextStyle* t, int* index) const {
  // The style goes first, so that the single values ticked below override what it brings. A
  // negative index takes the text out of its style but keeps its look.
  if (Flags.ChangeStyle) {
    if (StyleIndex < 0) {
      t->set_name(std::string());
      *index = -1;
    } else {
      *index = StyleIndex;
      CopyTextStyleLook(t, Style);
    }
  }
  const std::pair<int, int> sizes[] = {{Flags.ChangeHeight, sf::kHeight},
                                       {Flags.ChangeWidth, sf::kWidth},
                                       {Flags.ChangePitch, sf::kSpacing},
                                       {Flags.ChangeSlant, sf::kSlant},
                                       {Flags.ChangeLineSpace, sf::kLineSpacing}};
  for (const auto& [on, offset] : sizes)
    if (on) ::text::SetStyleDouble(t, offset, ::text::StyleDouble(Style, offset));
  if (Flags.ChangeFont) {
    // The font kind has to travel with the face name, since it tells which sort of font the name
    // stands for.
    CopyBytes(t, Style, {sf::kCharset, sf::kPitchAndFamily, sf::kFontKind});
    ::text::SetStyleFaceName(t, ::text::StyleFaceName(Style));
  }
  if (Flags.ChangeOptions)
    CopyBytes(t, Style,
              {sf::kPitchFlag, sf::kPointUnit, sf::kScaleIndependent, sf::kVertical, sf::kItalic,
               sf::kBold, sf::kUnderline, sf::kStrikeout});
}

// Adds the changed text as a new record first and deletes the old one only when that worked.
// Returns false, with the old text still in place, if it cannot be read or added.
bool CTextAtr::ChangeText(int index, bool* step_opened) {
  ::text::TextStyle t{};
  std::string s;
  double box[2] = {0, 0}, a = 0, v = 0;
  std::uint16_t o = 0;
  std::int8_t stored_index = -1;
  if (!document::GetTextAttributes(*doc_, index, &t, &s, box, &a, &o, &stored_index, &v))
    return false;
  // The old record may move when the new one is added: keep what is needed.
  const int available = doc_->used_count() - index;
  // Keeps the copy within the used records. At index 10 of 12, a stored count of 5 is cut to 2,
  // and a count of 0 is raised to 1.
  const int n = std::clamp<int>(doc_->RecordAt(index)->nrec(), 1, available);
  const std::vector<PrimitiveRecord> old(doc_->RecordAt(index), doc_->RecordAt(index) + n);
  const PrimitiveRecord head = old[0];
  const bool numeric = head.type() == geometry::OBJ_NUMTEXT;
  double x = Get(&head, tf::x), y = Get(&head, tf::y);
  // The add calls below take only x and y, so this value is kept aside and written into the new
  // record at the end.
  const double z = Get(&head, tf::h);
  double w = box[0], h = box[1];
  int style_index = stored_index;
  ChangeLook(&t, &style_index);
  if (Flags.ChangeRotation)
    a = Rotation + (view_ && view_->DrafterOn() ? view_->DrafterAngle() : 0.0);
  // Read after ChangeLook, because that may have switched the text between output size and drawing
  // size.
  const bool output = t.bytes[sf::kScaleIndependent] != 0;
  if (Flags.ChangeBox) {
    // A text that changes its fit kind needs a width, so a missing one is measured from the old
    // records.
    if (t.bytes[sf::kFitKind] != Style.bytes[sf::kFitKind] && BoxWidth < kNoBoxWidth) {
      // The width the text is drawn with: the run from its first corner to
      // its last, back in style units. It stays for the later texts.
      double xs[5], ys[5];
      if (view_ && view_->GetTextOutline(old.data(), static_cast<int>(old.size()), xs, ys)) {
        const double run = std::hypot(xs[3] - xs[0], ys[3] - ys[0]);
        BoxWidth = output ? run * PaperScale() : run / UnitFactor();
      }
    }
    t.bytes[sf::kBoxText] = Style.bytes[sf::kBoxText];
    t.bytes[sf::kFitKind] = Style.bytes[sf::kFitKind];
    // Without box or fit, the new sizes are ignored and the text keeps its stored box.
    if (t.bytes[sf::kBoxText] || t.bytes[sf::kFitKind]) {
      auto to_drawing = [&](double size) {
        return output ? size / PaperScale() : size * UnitFactor();
      };
      if (Flags.ChangeBoxWidth) w = to_drawing(BoxWidth);
      if (Flags.ChangeBoxHeight) h = to_drawing(BoxHeight);
    }
  }
  // A text with both box and fit set keeps its origin. The bytes tested already include the box
  // changes made above.
  if (Flags.ChangeOrigin && !(t.bytes[sf::kBoxText] && t.bytes[sf::kFitKind])) {
    if (KeepPosition) {
      double xs[5], ys[5];
      if (view_ && view_->GetTextOutline(old.data(), static_cast<int>(old.size()), xs, ys)) {
        // The outline is that of the old text, so the new base point lands on the matching point
        // of the old outline. If no outline can be had, the origin code changes but the insertion
        // point stays.
        const command::Point2d p = BasePointOfOutline(xs, ys, Origin);
        x = p.x;
        y = p.y;
      }
    }
    o = static_cast<std::uint16_t>(Origin);
  }
  const bool numeric_change = Flags.ChangeDecimals || Flags.ChangeUnit || Flags.ChangeNumberOptions;
  if (Flags.ChangeDecimals) CopyBytes(&t, Style, {sf::kDecimalCount});
  if (Flags.ChangeUnit) CopyBytes(&t, Style, {sf::kUnit});
  if (Flags.ChangeNumberOptions) CopyBytes(&t, Style, {sf::kUnitDisplay, sf::kHi5, sf::kNumericFlags});
  int added = -1;
  if (!numeric) {
    added = doc_->AddTextInBoxWithStyle(s, x, y, w, h, a, o, t);
  } else if (numeric_change) {
    // Formatted anew from the value.
    added = doc_->AddNumericTextWithStyle(v, "", x, y, w, h, a, o, t);
  } else {
    // The exact characters stay: written as a given text, whose mark is
    // then taken off again so the record carries the text's own settings.
    ::text::TextStyle given = t;
    given.bytes[sf::kNumericFlags] |= sf::kTextGiven;
    added = doc_->AddNumericTextWithStyle(v, s, x, y, w, h, a, o, given);
    if (added >= 0) Set(doc_->RecordAt(added), tf::textflag, t.bytes[sf::kNumericFlags]);
  }
  // A text that cannot be added stays as it was.
  if (added < 0) return false;
  // Opened by the first change that succeeds and shared by the rest of the pass, so the
  // replacements belong to one undo step.
  if (!*step_opened) {
    doc_->BeginUndoStep();
    *step_opened = true;
  }
  doc_->SetPrimitiveFlags(index, 1, 0);
  doc_->DeletePrimitive(index, 1);
  // Fetched only now, since adding can move the records. The index from the add call is still used
  // after the deletion, so deleting must not renumber records.
  PrimitiveRecord* made = doc_->RecordAt(added);
  // The header attributes stay: layer word, colour, line type, width,
  // material, group and link number.
  made->set_attr(head.attr());
  made->set_color(head.color());
  made->set_ltype(head.ltype());
  made->set_width(head.width());
  made->set_material(head.material());
  made->set_group(head.group());
  made->set_linkno(head.linkno());
  Set(made, tf::h, z);
  doc_->DrawPrimitive(added, 1);
  doc_->MarkPrimitiveCreated(added, 1);
  doc_->SetModifiedFlag();
  doc_->SetPrimitiveFlags(added, 1, 1);
  return true;
}

// Returns the index of the rebuilt owner, or -1 if the index is out of range, the record has
// another type or the rebuild fails. The unit factor comes from doc_, so doc must be that same
// document.
int CTextAtr::RestyleOwnerText(document::COrvaneDoc& doc, int index, int owner_type) const {
  if (index < 0 || index >= doc.used_count() || doc.RecordAt(index)->type() != owner_type)
    return -1;
  const double factor = UnitFactor();
  // Only the value text's look changes; its place, turn and numbers stay.
  const int added = document::RebuildOwnerWithTextEdit(doc, index, [&](PrimitiveRecord* text) {
    ::text::TextStyle t{};
    int style_index =
        ::text::TextPrimitiveToStyle(text, &t, factor, document::DocumentTextStyles());
    // An index of -1 is valid and means no style; only lower values report a failure.
    if (style_index < -1) return false;
    ChangeLook(&t, &style_index);
    if (::text::StyleToTextPrimitive(t, text, factor, false) < 0) return false;
    // The record holds the index in a signed byte, which fits -1 up to 127.
    Set(text, tf::style, static_cast<std::int8_t>(style_index));
    return true;
  });
  if (added >= 0) doc.MarkPrimitiveCreated(added, 1);
  return added;
}

int CTextAtr::ChangeDimensionText(document::COrvaneDoc& doc, int index) {
  return RestyleOwnerText(doc, index, geometry::OBJ_DIM);
}

int CTextAtr::ChangeLeaderText(document::COrvaneDoc& doc, int index) {
  return RestyleOwnerText(doc, index, geometry::OBJ_LEADER);
}

// The package stores only the number of its dimension or leader, so the owner is looked up by that
// number and its text is restyled there. Returns false if the owner is not found, is flagged to
// keep its text, or cannot be rebuilt.
bool CTextAtr::ChangeOwner(int package, bool* step_opened) {
  // This refers into the record store, which can move once records are added, so kind and number
  // are read before the rebuild.
  const PrimitiveRecord& p = *doc_->RecordAt(package);
  const bool dimension = p.bytes[kPackageKindByte] == kDimensionPackage;
  const int number = p.Get<std::uint16_t>(kPackageRefNoWord);
  const int owner = dimension ? doc_->FindDimension(number, 0) : doc_->FindLeader(number, 0);
  if (owner < 0) return false;
  const std::uint8_t left_out = dimension ? kDimensionKeepsText : kLeaderKeepsText;
  if (doc_->RecordAt(owner)->bytes[kOwnerFlagsByte] & left_out) return false;
  if (!*step_opened) {
    doc_->BeginUndoStep();
    *step_opened = true;
  }
  const int added =
      dimension ? ChangeDimensionText(*doc_, owner) : ChangeLeaderText(*doc_, owner);
  // Nothing has been deleted up to here, so a failed rebuild leaves package and owner in place.
  if (added < 0) return false;
  doc_->SetModifiedFlag();
  doc_->SetPrimitiveFlags(package, 1, 0);
  doc_->SetPrimitiveFlags(owner, 1, 0);
  doc_->DeletePrimitive(package, 1);
  doc_->DeletePrimitive(owner, 1);
  return true;
}

void CTextAtr::ApplyToSelection() {
  if (!doc_) return;
  // The highlight comes off the screen first.
  doc_->DrawSelection(edit::HighLightOn() ? 1 : 0, 0, 0, document::kR2CopyPen);
  // Texts made by this pass lie beyond the end noted here.
  const int end = doc_->used_count();
  bool step_opened = false;
  for (int i = 0; i < end;) {
    // A copy, not a reference, and its step is taken before any change, because ChangeText and
    // ChangeOwner can move the records.
    const PrimitiveRecord r = *doc_->RecordAt(i);
    if (r.type() == geometry::EMARK) break;
    const int step = geometry::RecordStep(r);
    if (Chosen(*doc_, r)) {
      if (IsText(r)) {
        // The result is not needed: a text that cannot be changed stays as it is and the walk goes
        // on with the next one.
        ChangeText(i, &step_opened);
      } else if (IsDimensionOrLeaderPackage(r)) {
        ChangeOwner(i, &step_opened);
      }
    }
    i += step;
  }
}

void RegisterTextChangeCommand() {
  RegisterCommandClass("TMODIFY", [] { return std::make_unique<CTextAtr>(); });
}

}  // namespace commands::text
