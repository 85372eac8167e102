/*
 * Runs the interactive drawing of dimensions as a step machine around one shared ClassicDimension,
 * dim_. Start loads the settings and opens the option dialog; its result leads to a sub-dialog, to
 * a pick in the drawing answered in OnInputDone, or to StartDimensioning. From there BeginStep
 * posts the prompt for the current Kind and Step, and OnPoint passes the answer to that kind's
 * handler, which builds, commits, sets the next Step and calls BeginStep again. Chains end in a
 * text phase marked by TextStepActive. Building or committing can end the command, so handlers
 * check the result and running_ before they go on.
 */
#include "commands/annotation/dimension_command.h"

#include <algorithm>
#include <cmath>

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "app/style_dialog_host.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/annotation/annotation_scale.h"
#include "commands/annotation/annotation_subdialogs.h"
#include "commands/annotation/dimension_figure.h"
#include "commands/layer/attribute_boxes.h"
#include "commands/layer/attribute_list.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "document/text_edit.h"
#include "text/text_services.h"
#include "text/dialogs/text_size_dialog.h"
#include "text/style_record.h"
#include "geometry/angles.h"
#include "geometry/attribute_word.h"
#include "geometry/intersections.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace commands::annotation {

namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;

// Compares each axis separately within 1e-6. The handlers use it to refuse a pick that repeats an
// earlier one, which would give a zero length or no direction.
bool EqualPoints(Point a, Point b) {
  return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6;
}

Point Middle(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

bool IsCircleOrArc(int type) { return type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ARC; }

// The record a pick stands for: the polyline member under it, else the
// primitive itself.
const PrimitiveRecord* MeasuredRecord(const document::COrvaneDoc& doc, int index, int segment) {
  // The members of a polyline follow their head in the record array, so head 40 with segment 3 is
  // record 43. With segment 0 the record is the picked primitive itself.
  const int at = index + segment;
  if (index < 0 || at >= doc.used_count()) return nullptr;
  return doc.RecordAt(at);
}

}  // namespace

// Keeps a flag on the application for as long as a dimension is under way. FirstPointSetup sets
// it; BeginFirstStep, GiveUp, ResetDimension and End clear it. Without an application it does
// nothing.
void SetScaleLock(bool on) {
  if (COrvaneApp* app = TheApp()) app->ScaleLock = on ? 1 : 0;
}

CDimension::CDimension()
    : classic_dialog_(std::make_unique<CDimensionDlg>()),
      figure_dialog_(std::make_unique<CDimFigureDlg>()),
      list_dialog_(std::make_unique<layer::CAttribListDlg>()) {}

CDimension::~CDimension() = default;

// ----- Life cycle

int CDimension::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!view || !document) {
    platform::ErrorBeep();
    return 0;
  }
  command::CCommand::Start(view, document, mode);
  COrvaneApp* app = TheApp();
  if (app) LoadDimensionSettings(*app, &dim_.settings);
  // Any stored mode other than kFigureMode counts as classic. Each mode keeps its own kind,
  // Type1_O or Type1, so switching modes does not overwrite the other's choice.
  Mode = dim_.settings.Mode == kFigureMode ? kFigureMode : kClassicMode;
  Kind = Mode == kFigureMode ? dim_.settings.Type1_O : dim_.settings.Type1;
  View = view;
  Document = document;
  if (app) host_ = std::make_unique<CommandDimensionHost>(app->settings, *this);
  if (app && !size_dialog_) {
    // The size dialog talks to the application, which exists by the first
    // start.
    style_host_ = std::make_unique<AppStyleDialogHost>();
    size_dialog_ = std::make_unique<text::CTextSizeDlg>(*style_host_);
  }
  dim_.Bind(document, host_.get());
  dim_.Step = 0;
  dim_.FreeBuffers();
  dim_.TextStepActive = dim_.TextPlacing = dim_.PointCount = dim_.ChainTextCount = 0;
  // The indices start at -1 because 0 is a valid record position.
  dim_.PickedIndex = dim_.FirstLineIndex = dim_.SecondLineIndex = -1;
  dim_.FirstAdded = dim_.LastAdded = -1;
  dim_.Pick1 = dim_.Pick2 = dim_.Pick3 = dim_.Pick4 = dim_.AnchorPoint = {};
  if (app) ValueStyle = LoadDimensionTextStyle(*app);
  // A copy is registered, so whatever the call writes through the pointer leaves ValueStyle as it
  // was loaded.
  TextStyle registered = ValueStyle;
  TextStyleIndex = document::FindOrAddTextStyle(&registered);
  PendingDialog = Mode == kFigureMode ? kFigureDimensionDialog : kClassicDimensionDialog;
  DialogRectValid = 0;
  DialogRequest = kRequestNone;
  ReferenceRequest = 0;
  requests = DimensionRequests{};
  // Has to be set before the steps start, since BeginStep does nothing while running_ is false.
  running_ = true;
  if (no_dialog()) {
    StartDimensioning();
    BeginStep();
  } else {
    RequestOptionDialog();
  }
  return 0;
}

int CDimension::End() {
  // Cleared before anything is taken down, so a handler still on the call stack sees the end and
  // returns without posting another step. The old value tells whether there was a run to compact
  // after.
  const bool was_running = running_;
  running_ = false;
  dim_.FreeBuffers();
  // What an unfinished dimension committed goes; finished ones stay.
  dim_.CancelCommitted(true);
  if (was_running && Document) Document->Compact();
  dim_.Step = 0;
  dim_.TextStepActive = dim_.TextPlacing = 0;
  requests = DimensionRequests{};
  DialogRequest = kRequestNone;
  ReferenceRequest = 0;
  SetScaleLock(false);
  View = nullptr;
  Document = nullptr;
  return command::CCommand::End();
}

DimensionDialogBase& CDimension::DialogOfMode() {
  if (Mode == kFigureMode) return *figure_dialog_;
  return *classic_dialog_;
}

// PendingDialog chooses between the text-size dialog, the attribute list and the dialog of the
// current mode. The mode's dialog gets a fresh copy of the settings each time it opens.
int CDimension::ShowOptionDialog() {
  if (PendingDialog == kPendingTextSize && size_dialog_) {
    ShowTextSizeDialog(*this, *style_host_, *size_dialog_, Document, TextStyleIndex, ValueStyle);
    return 0;
  }
  if (PendingDialog == kPendingAttributeList) {
    ShowAttributeList(*this, *list_dialog_, Document);
    return 0;
  }
  // Reached only when the text-size dialog was asked for but does not exist; the dialog of the
  // mode is shown in its place.
  if (PendingDialog == kPendingTextSize) {
    PendingDialog = Mode == kFigureMode ? kFigureDimensionDialog : kClassicDimensionDialog;
  }
  DimensionDialogBase& d = DialogOfMode();
  d.values = dim_.settings;
  // Old requests are cleared here, otherwise the next OK would repeat the request that closed the
  // dialog last time.
  d.requests = DimensionRequests{};
  d.TextStyleIndex = TextStyleIndex;
  d.TextStyle = ValueStyle;
  d.Document = document();
  d.DialogRequest = DialogRequest;
  d.ReferenceRequest = 0;
  // The remembered position serves one opening only. ReopenOptionDialogInPlace and the mode switch
  // set it again when they need it.
  if (DialogRectValid) {
    d.place_at = DialogRect;
    d.place_on_show = true;
    DialogRectValid = 0;
  }
  draw::ShowCommandDialog(*this, d);
  return 0;
}

// Every dialog of the command closes through here, and PendingDialog still names the one that was
// open. Only the dialog of the mode can end the command; the two sub-dialogs lead back to it.
int CDimension::OptionDialogClosed(int result) {
  if (COrvaneApp* app = TheApp()) SaveDimensionMode(*app, Mode);
  if (PendingDialog == kPendingTextSize) {
    TextSizeDialogClosed(result);
    return 0;
  }
  if (PendingDialog == kPendingAttributeList) {
    AttributeListClosed(result);
    return 0;
  }
  DimensionDialogBase& d = DialogOfMode();
  // The dialog's values are taken back whichever way it closed.
  dim_.settings = d.values;
  if (result != 1) {
    // An empty range goes into End, so dimensions already finished are not taken for an unfinished
    // one.
    dim_.FirstAdded = dim_.LastAdded = -1;
    End();
    return 0;
  }
  OptionDialogAccepted(d);
  return 0;
}

void CDimension::ReopenOptionDialogInPlace() {
  DialogRect = DialogOfMode().WindowRect;
  DialogRectValid = 1;
  PendingDialog = Mode == kFigureMode ? kFigureDimensionDialog : kClassicDimensionDialog;
  RequestOptionDialog();
}

// list_requests_ remembers which button opened the list, because requests was cleared when the
// list was asked for. On cancel no row is taken, but the option dialog comes back all the same.
// Value texts take no line type, and the figure text takes no layer either.
void CDimension::AttributeListClosed(int result) {
  const layer::AttributeSetRecord* row = result == 1 ? list_dialog_->ChosenRecord() : nullptr;
  if (row) {
    DimensionSettings& s = dim_.settings;
    const DimensionRequests& r = list_requests_;
    const int layer = row->layer, colour = row->color, ltype = row->line_type, width = row->width;
    if (Mode == kFigureMode) {
      if (r.ListLineAttributes)
        s.LLayer_O = layer, s.LColor_O = colour, s.LLtype_O = ltype, s.LWidth_O = width;
      else if (r.ListFigureTextAttributes)
        s.CColor = colour, s.CWidth = width;
    } else if (r.ListLineAttributes) {
      s.LLayer = layer, s.LColor = colour, s.LLtype = ltype, s.LWidth = width;
    } else if (r.ListMarkAttributes) {
      s.PLayer = layer, s.PColor = colour, s.PLtype = ltype, s.PWidth = width;
    } else if (r.ListTextAttributes) {
      s.TLayer = layer, s.TColor = colour, s.TWidth = width;
    }
  }
  list_requests_ = DimensionRequests{};
  PendingDialog = Mode == kFigureMode ? kFigureDimensionDialog : kClassicDimensionDialog;
  RequestOptionDialog();
}

// On OK the style is taken, and then a size may still have to be picked in the drawing. In that
// case PendingDialog stays on the text-size dialog, so OnInputDone returns there, and the style is
// not saved yet. On cancel ValueStyle stays as it was.
void CDimension::TextSizeDialogClosed(int result) {
  DialogRequest = kRequestNone;
  if (result == 1 && size_dialog_) {
    const text::CTextSizeDlg& d = *size_dialog_;
    TextStyleIndex = d.StyleIndex;
    ValueStyle = d.Style;
    ReferenceRequest = d.PickRequest;
    if (RequestStyleReference(*this, ReferenceRequest)) return;
    ReferenceRequest = 0;
    if (COrvaneApp* app = TheApp()) SaveDimensionTextStyle(*app, ValueStyle);
  }
  ReopenOptionDialogInPlace();
}

void CDimension::TakeMeasuredStyleSize(command::CommandView* view) {
  MeasureStyleValue(ReferenceRequest, view, Document, &ValueStyle);
}

// Handles what the dialog asked for in a fixed order: a text to copy the style from, the text-size
// dialog, a value or attribute from the drawing, a switch of mode. Only when none of these applies
// does drawing start.
void CDimension::OptionDialogAccepted(DimensionDialogBase& d) {
  TextStyleIndex = d.TextStyleIndex;
  ValueStyle = d.TextStyle;
  DialogRequest = d.DialogRequest;
  ReferenceRequest = d.ReferenceRequest;
  requests = d.requests;
  // The dialog object lives on between openings, so its own request fields are cleared once they
  // have been copied.
  d.DialogRequest = kRequestNone;
  d.ReferenceRequest = 0;
  if (ReferenceRequest == 1) {
    RequestPoints(1, 0);
    return;
  }
  if (ReferenceRequest != 0) return;
  if (DialogRequest == kRequestTextSize) {
    PendingDialog = kPendingTextSize;
    RequestOptionDialog();
    return;
  }
  // A take-from-drawing request closes the dialog without its checks: the
  // settings are written only once the values have passed them.
  if (AskTakeFromDrawing()) return;
  COrvaneApp* app = TheApp();
  if (app) SaveDimensionSettings(*app, dim_.settings, Mode);
  Kind = Mode == kFigureMode ? dim_.settings.Type1_O : dim_.settings.Type1;
  // The settings were saved just above under the old mode. Mode may change only after that, or
  // they would be stored for the wrong one.
  if (DialogRequest == kRequestSwitchMode) {
    DialogRequest = kRequestNone;
    DialogRect = d.WindowRect;
    DialogRectValid = 1;
    Mode = Mode == kFigureMode ? kClassicMode : kFigureMode;
    PendingDialog = Mode == kFigureMode ? kFigureDimensionDialog : kClassicDimensionDialog;
    RequestOptionDialog();
    return;
  }
  StartDimensioning();
  BeginStep();
}

// Returns true when something was asked for, and the caller then has to wait. For measurements and
// picks, requests stays set, because OnInputDone reads it to learn where the answer belongs.
bool CDimension::AskTakeFromDrawing() {
  const DimensionRequests& r = requests;
  if (r.ListLineAttributes || r.ListMarkAttributes || r.ListTextAttributes ||
      r.ListFigureTextAttributes) {
    // r refers to requests itself, so the copy has to be made before the next line clears it.
    list_requests_ = r;
    requests = DimensionRequests{};
    PendingDialog = kPendingAttributeList;
    RequestOptionDialog();
    return true;
  }
  if (r.PickLength1 || r.PickLength2 || r.PickLength3 || r.PickSize || r.PickSize1 ||
      r.PickSize2 || r.PickRise) {
    draw::RequestMeasure(*this, draw::Measure::kDistance);
    return true;
  }
  if (r.PickAngle) {
    draw::RequestMeasure(*this, draw::Measure::kSweepAngle);
    return true;
  }
  if (r.PickGroup || r.PickLineAttributes || r.PickMarkAttributes || r.PickTextAttributes ||
      r.PickFigureTextAttributes) {
    draw::RequestMeasure(*this, draw::Measure::kFigure);
    return true;
  }
  return false;
}

// Takes the answers to requests made from the dialogs; the points of a dimension go to OnPoint.
// Any result other than 1 takes nothing over, and the pending dialog comes back either way.
void CDimension::OnInputDone(int result, command::CommandView* view) {
  if (!running_) return;
  // Values above 1 ask for a size of the text style, and 1 asks for a whole text to copy from,
  // which is handled next.
  if (ReferenceRequest > 1 && PendingDialog == kPendingTextSize) {
    if (result == 1) TakeMeasuredStyleSize(view ? view : View);
    RequestOptionDialog();
    return;
  }
  if (ReferenceRequest == 1) {
    if (result == 1 && !TakePickedTextStyle(view ? view : View)) {
      // No text there: the same pick is asked again.
      platform::ErrorBeep();
      RequestPoints(1, 0);
      return;
    }
    if (PendingDialog != kPendingTextSize) ReferenceRequest = 0;
    RequestOptionDialog();
    return;
  }
  if (result == 1) {
    const bool pick = requests.PickGroup || requests.PickLineAttributes ||
                      requests.PickMarkAttributes || requests.PickTextAttributes ||
                      requests.PickFigureTextAttributes;
    if (pick) {
      command::CommandView* v = view ? view : View;
      PickedAttributes picked;
      if (!PickAttributesAtCursor(v, &picked)) {
        // Nothing there: the same pick is asked again.
        platform::ErrorBeep();
        draw::RequestMeasure(*this, draw::Measure::kFigure);
        return;
      }
      TakePickedAttributes(picked);
    } else {
      TakeMeasured(result);
    }
  }
  // Cleared after a taken answer and after a cancelled one, so that a later pick is not stored in
  // the wrong field.
  requests = DimensionRequests{};
  ReferenceRequest = 0;
  RequestOptionDialog();
}

void CDimension::TakeMeasured(int result) {
  DimensionSettings& s = dim_.settings;
  const DimensionRequests& r = requests;
  double value = 0;
  // An angle is stored as measured and returns here, before the length conversion below.
  if (r.PickAngle) {
    if (draw::TakeMeasurement(result, draw::Measure::kSweepAngle, nullptr, &value))
      s.Angle = value;
    return;
  }
  if (!draw::TakeMeasurement(result, draw::Measure::kDistance, nullptr, &value)) return;
  // A measured length in the units of the setting: on paper times the
  // drawing scale, else divided by the writing-scale factor.
  if (Document) value = FromDrawingLength(*Document, value, s.Plotsize != 0);
  // Circle kinds keep their own first and third lengths and sizes. Length2 and Rise are shared by
  // all kinds.
  const bool circle_kind = IsCircleKind(Mode, Kind);
  // When this is on, a measured length also switches on its LFlag, so it takes effect at once. The
  // sizes and the rise have no such flag.
  const bool tick = draw::EditCheckOn();
  if (r.PickLength1) {
    (circle_kind ? s.Length1C : s.Length1) = value;
    if (tick) s.LFlag1 = 1;
  } else if (r.PickLength2) {
    s.Length2 = value;
    if (tick) s.LFlag2 = 1;
  } else if (r.PickLength3) {
    (circle_kind ? s.Length3C : s.Length3) = value;
    if (tick) s.LFlag3 = 1;
  } else if (r.PickSize) {
    (circle_kind ? s.SizeC : s.Size) = value;
  } else if (r.PickSize1) {
    (circle_kind ? s.Size1C : s.Size1) = value;
  } else if (r.PickSize2) {
    (circle_kind ? s.Size2C : s.Size2) = value;
  } else if (r.PickRise) {
    s.Rise = value;
  }
}

void CDimension::TakePickedAttributes(const PickedAttributes& picked) {
  const PrimitiveRecord* head = picked.head;
  const PrimitiveRecord* source = picked.source;
  // Only the low 12 bits are kept as the layer, so 0x3005 gives 5. Layer and group come from the
  // head, while colour, line type and width come from the source record, which may be a different
  // one.
  const int layer = head->layer() & 0x0FFF;
  const int colour = source->color(), ltype = source->ltype(), width = source->width();
  DimensionSettings& s = dim_.settings;
  const DimensionRequests& r = requests;
  if (r.PickGroup) {
    s.GroupNo = head->group();
    if (draw::EditCheckOn()) s.Group = 1;
  } else if (r.PickLineAttributes) {
    if (Mode == kFigureMode) {
      s.LLayer_O = layer, s.LColor_O = colour, s.LLtype_O = ltype, s.LWidth_O = width;
    } else {
      s.LLayer = layer, s.LColor = colour, s.LLtype = ltype, s.LWidth = width;
    }
  } else if (r.PickMarkAttributes) {
    s.PLayer = layer, s.PColor = colour, s.PLtype = ltype, s.PWidth = width;
  } else if (r.PickTextAttributes) {
    s.TLayer = layer, s.TColor = colour, s.TWidth = width;
  } else if (r.PickFigureTextAttributes) {
    s.CColor = colour, s.CWidth = width;
  }
}

// False means there was no usable text at the point, and OnInputDone then beeps and asks again.
// Nothing is changed before the text has been read completely.
bool CDimension::TakePickedTextStyle(command::CommandView* view) {
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  COrvaneApp* app = TheApp();
  if (!doc || !picks || !app) return false;
  const command::Point3d at = app->entered_point(0);
  const int index = picks->PickText({at.x, at.y});
  if (index < 0 || index >= doc->used_count()) return false;
  TextStyle style{};
  std::string text;
  double box[2] = {};
  double rotation = 0, value = 0;
  std::uint16_t alignment = 0;
  std::int8_t style_index = -1;
  if (!document::GetTextAttributes(*doc, index, &style, &text, box, &rotation, &alignment,
                                   &style_index, &value))
    return false;
  ValueStyle = style;
  TextStyleIndex = style_index;
  // Asked from the text-size dialog only the style is taken.
  if (PendingDialog == kPendingTextSize) return true;
  // The value's number format follows the text.
  DimensionSettings& s = dim_.settings;
  const int unit = style.bytes[text::style_field::kUnit];
  // Translates the unit code of the style into the setting: 16 gives 3, 17 gives 2, 18 gives 1,
  // and any other code gives 0.
  s.Unit = unit == 16 ? 3 : unit == 17 ? 2 : unit == 18 ? 1 : 0;
  s.Decimal = style.bytes[text::style_field::kDecimalCount];
  const int flags = style.bytes[text::style_field::kNumericFlags];
  // Each format switch is one bit. Flags of 5 (binary 101) give Zero 1, Marume 0 and Comma 1.
  s.Zero = flags & 1;
  s.Marume = (flags >> 1) & 1;
  s.Comma = (flags >> 2) & 1;
  const PrimitiveRecord* r = doc->RecordAt(index);
  if (Mode == kFigureMode) {
    s.CColor = r->color(), s.CWidth = r->width();
  } else {
    s.TLayer = r->layer(), s.TColor = r->color(), s.TWidth = r->width();
  }
  return true;
}

// Copies the accepted style and kind into dim_ and goes to step 0. It does not post the step, so
// the caller follows with BeginStep.
void CDimension::StartDimensioning() {
  if (COrvaneApp* app = TheApp()) SaveDimensionTextStyle(*app, ValueStyle);
  const int kind = Mode == kFigureMode ? dim_.settings.Type1_O : dim_.settings.Type1;
  Kind = kind;
  // Kind 0 needs a second length that is switched on and greater than zero; otherwise the run goes
  // on as kind 1. The setting itself keeps 0, so the test is made afresh at the next start.
  if (kind == 0 && (!dim_.settings.LFlag2 || !(dim_.settings.Length2 > 0))) Kind = 1;
  dim_.ChosenTextStyleIndex = TextStyleIndex;
  dim_.ValueTextStyle = ValueStyle;
  dim_.params.Mode = Mode;
  dim_.params.Kind = Kind;
  dim_.PrepareDimension();
  dim_.Step = 0;
  SetScaleLock(false);
}

// Ends work on the current dimension without cancelling its primitives. Clearing the range to -1
// makes them finished, so where they should go, CancelCommitted has to be called first.
void CDimension::ResetDimension() {
  dim_.FreeBuffers();
  if (Document && Document->used_count() < dim_.DocumentEnd &&
      dim_.DocumentEnd < Document->capacity()) {
    Document->set_used_count(dim_.DocumentEnd);
    *Document->RecordAt(dim_.DocumentEnd) = geometry::EndMarkerRecord();
    Document->Compact();
  }
  dim_.FirstAdded = dim_.LastAdded = -1;
  dim_.TextStepActive = dim_.TextPlacing = 0;
  dim_.Step = 0;
  SetScaleLock(false);
}

// The first point decides which view and drawing the dimension belongs to, so the command's own
// pointers and dim_ are bound again here. Every kind calls this at step 0, before it looks at what
// was picked. The scale lock it sets is released by BeginFirstStep if the pick turns out to be
// unusable.
void CDimension::FirstPointSetup(command::CommandView* view, Point p) {
  dim_.Pick1 = p;
  View = view;
  Document = view->Document();
  SetView(view);
  SetDocument(Document);
  dim_.Bind(Document, host_.get());
  if (Document) Document->Compact();
  dim_.params.Mode = Mode;
  dim_.params.Kind = Kind;
  // The angle of the drafter counts only while the drafter is on; otherwise 0 is used.
  dim_.params.drafter_angle = view->DrafterOn() ? view->DrafterAngle() : 0.0;
  if (COrvaneApp* app = TheApp()) dim_.params.dim_draft = app->settings.DimDraft;
  dim_.PrepareDimension();
  SetScaleLock(true);
}

// True means both points are taken, the buffers exist and Step is 2. False covers the first point,
// a second point on top of the first, and failed buffers, so callers check running_ to see whether
// to ask again.
bool CDimension::TakeTwoPoints(command::CommandView* view, Point p) {
  ClassicDimension& d = dim_;
  if (d.Step == 0) {
    FirstPointSetup(view, p);
    d.AnchorPoint = d.Pick1;
    d.Step = 1;
    return false;
  }
  d.Pick2 = p;
  if (EqualPoints(d.Pick1, d.Pick2)) {
    platform::ErrorBeep();
    return false;
  }
  if (!Alloc()) return false;
  d.Step = 2;
  return true;
}

// After false the caller returns without BeginStep.
bool CDimension::Alloc() {
  if (dim_.AllocBuffers()) return true;
  // Without its buffers no dimension can be built: say so and stop.
  dim_.AbortWithMessage(kMessageFull);
  return false;
}

// Drops the whole dimension in progress and asks for the first step again. It calls BeginStep
// itself, so callers return straight afterwards.
void CDimension::GiveUp() {
  dim_.FreeBuffers();
  dim_.CancelCommitted(true);
  dim_.TextPlacing = 0;
  dim_.Step = 0;
  SetScaleLock(false);
  BeginStep();
}

void CDimension::BackToDialog() {
  if (Document) Document->Compact();
  draw::BackFromFirstStep(*this, true);
}

// True when the lengths a kind depends on are all switched on and their drawn lengths are exactly
// 0. The build then needs no direction, and the handlers skip that step. Kind 3 depends on the
// second length alone, and kind 0 on all three.
bool CDimension::FixedLengths() const {
  const DimensionParams& p = dim_.params;
  switch (Kind) {
    case 0:
      return p.LFlag1 && p.LFlag2 && p.LFlag3 && p.DrawLength1 == 0 && p.DrawLength2 == 0 &&
             p.DrawLength3 == 0;
    case 1:
    case 2:
    case 5:
    case 6:
    case 7:
      return p.LFlag1 && p.LFlag3 && p.DrawLength1 == 0 && p.DrawLength3 == 0;
    case 3:
      return p.LFlag2 && p.DrawLength2 == 0;
    default:
      return false;
  }
}

// False means that nothing was committed or that the command has ended; either way the handlers
// return without posting a step.
bool CDimension::BuildAt(Point p) {
  dim_.BuildClassic(p, true);
  return dim_.CommitBuffer(0) != 0 && running_;
}

// Stores point `index` and keeps at least one slot beyond it. With 8 slots, index 7 needs 9, and
// doubling gives 16. BasePoints is resized along with Points, so an index stored here may then be
// used in BasePoints directly.
void CDimension::PutChainPoint(int index, Point p) {
  // Chains grow without a bound: the point buffers follow them.
  const std::size_t need = static_cast<std::size_t>(index) + 2;
  if (dim_.Points.size() < need) {
    const std::size_t size = std::max(need, dim_.Points.size() * 2);
    dim_.Points.resize(size);
    dim_.BasePoints.resize(size);
  }
  dim_.Points[index] = p;
}

// An index outside the buffer gives the origin, so a step can be posted before any points exist.
Point CDimension::ChainPoint(int index) const {
  if (index < 0 || index >= static_cast<int>(dim_.Points.size())) return {};
  return dim_.Points[index];
}

// Sets points 0 and 1 to a band through the middle of the element, parallel to its chord and twice
// as long. An arc from (0,0) to (10,0) with its middle at (5,3) gives (15,3) and (-5,3). The
// middle of the band is the middle of the element, which the callers use as anchor.
void CDimension::TextBand(const PrimitiveRecord* element) {
  ElementPoints e = GetElementPoints(element);
  // A circle has no end points, so an upright line through its middle stands in. The band then
  // reaches 20000 above and below that middle.
  if (element && element->type() == geometry::OBJ_CIRCLE) {
    e.start = {e.mid.x, e.mid.y - 10000};
    e.end = {e.mid.x, e.mid.y + 10000};
  }
  const Point d{e.end.x - e.start.x, e.end.y - e.start.y};
  PutChainPoint(0, {e.mid.x + d.x, e.mid.y + d.y});
  PutChainPoint(1, {e.mid.x - d.x, e.mid.y - d.y});
}

// Commits the value at once when BuildValueText finds room for it. Otherwise it returns false with
// the anchor on the middle of the band, ready for the step that asks for the position.
bool CDimension::PlaceTextAutomatically(int value_type, int partner, int link) {
  if (dim_.BuildValueText(0, value_type)) {
    dim_.CommitValueText(0, partner, link);
    return true;
  }
  dim_.AnchorPoint = Middle(ChainPoint(0), ChainPoint(1));
  return false;
}

// Returns the record to measure, or null with *index set to -1, so a failed pick leaves no old
// index behind for a later redraw.
const PrimitiveRecord* CDimension::PickElementAt(command::CommandView* view, Point p, bool lines,
                                                 int* index, int* segment) {
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  const int found = picks && Document ? PickMeasurableElement(*picks, *Document, p,
                                                              lines ? kLineMask : kCircleArcMask,
                                                              index, segment)
                                      : 0;
  // A polyline's member counts by its own record type.
  const PrimitiveRecord* e = found ? MeasuredRecord(*Document, *index, *segment) : nullptr;
  // The mask can let a whole polyline through, so the type of the member itself is checked: a
  // straight member is refused where an arc is wanted.
  const bool fits = e && (lines ? e->type() == geometry::OBJ_LINE : IsCircleOrArc(e->type()));
  if (fits) return e;
  *index = -1;
  return nullptr;
}

// Steps 1 and 2 go back by one. Leaving step 2 frees the buffers, because step 1 allocates them
// again on its way forward. From a later step, primitives are already committed, so the whole
// dimension is given up.
void CDimension::StepBackThroughBuild() {
  switch (dim_.Step) {
    case 0:
      BackToDialog();
      return;
    case 1:
      dim_.Step = 0;
      break;
    case 2:
      dim_.FreeBuffers();
      dim_.Step = 1;
      break;
    default:
      GiveUp();
      return;
  }
  BeginStep();
}

void CDimension::StepBackFromPick() {
  if (dim_.Step == 0) {
    BackToDialog();
    return;
  }
  // Remembered so that the picked element can be drawn again after the dimension has been dropped.
  const int picked = dim_.PickedIndex;
  GiveUp();
  dim_.ShowPrimitive(picked, true, false);
}

void CDimension::SetLastPoint(Point p) {
  if (View) View->SetLastPoint({p.x, p.y, 0.0});
}

void CDimension::ChainMenu(command::CommandView* view) {
  const draw::ListMenu menu(platform::MessageText(kChainMenu));
  menu.Show(*this, view ? view->ClientToScreen(Request.cursor) : Request.cursor);
}

// The heads of the primitives committed for the dimension in progress, in
// order (removed ones left out).
static std::vector<int> CommittedHeads(const ClassicDimension& d) {
  std::vector<int> heads;
  if (!d.doc || d.FirstAdded < 0 || d.LastAdded < 0) return heads;
  // LastAdded is one past the end of the range. It is also limited to the record count, which may
  // have gone down since.
  const int last = std::min(d.LastAdded, d.doc->used_count());
  for (int i = d.FirstAdded; i < last;) {
    const PrimitiveRecord& r = *d.doc->RecordAt(i);
    // A removed primitive keeps its place with type 0, so the walk has to step over it.
    if (r.type() != 0) heads.push_back(i);
    i += geometry::RecordStep(r);
  }
  return heads;
}

// Counts only the primitives still present, so calling it twice with 0 removes the first two. A
// number beyond the end does nothing.
static void RemoveCommitted(ClassicDimension& d, int nth, bool erase) {
  const std::vector<int> heads = CommittedHeads(d);
  if (nth >= 0 && nth < static_cast<int>(heads.size())) d.RemovePrimitive(heads[nth], erase);
}

// Takes the last committed primitive off the drawing; the record count and
// the committed range go down with it when it is the drawing's last.
static void DropLastCommitted(ClassicDimension& d) {
  const std::vector<int> heads = CommittedHeads(d);
  if (heads.empty() || !d.doc) return;
  const int index = heads.back();
  // Worked out before the removal, since it depends on the record that is about to be removed.
  const int end = index + geometry::RecordStep(*d.doc->RecordAt(index));
  d.RemovePrimitive(index, true);
  // The count goes down only when nothing follows the primitive in the drawing. The first
  // primitive of the range is left out of this, so FirstAdded stays below LastAdded.
  if (end == d.doc->used_count() && index > d.FirstAdded) {
    d.doc->set_used_count(index);
    *d.doc->RecordAt(index) = geometry::EndMarkerRecord();
    d.LastAdded = index;
    d.DocumentEnd = index;
  }
}

// Commits the lines and the arc, then prepares the value text for placing. The result of
// BuildValueText is not used: these kinds ask for the position even when the text would fit. After
// false the caller returns at once.
bool CDimension::BuildArcDimension(Point at, int value_type, int next_step) {
  ClassicDimension& d = dim_;
  if (!BuildAt(at)) return false;
  TextBand(&d.PreviewRecords[1]);
  d.TextPlacing = 1;
  d.CalcTextSpotsOfElement(&d.PreviewRecords[1]);
  d.BuildValueText(0, value_type);
  d.AnchorPoint = Middle(ChainPoint(0), ChainPoint(1));
  d.Step = next_step;
  return true;
}

// Places the text at the click and commits it with link 2, then removes the arc committed earlier.
// The arc is still number 0 then, because the text was added behind it.
bool CDimension::CommitArcValue(Point at, int partner) {
  ClassicDimension& d = dim_;
  d.PlaceValueText(at);
  if (!d.CommitValueText(0, partner, 2) || !running_) return false;
  // The text carries its own linked copy of the arc.
  RemoveCommitted(d, 0, false);
  return true;
}

// ----- Steps

void CDimension::Post(int prompt, int input_kind, int snap, bool preview, bool anchored) {
  draw::StepRow row;
  row.prompt = prompt;
  row.input_kind = input_kind;
  row.snap = snap;
  // Before the buffers are allocated the capacity is 0, and the step is posted without a preview.
  if (preview && dim_.PreviewCapacity > 0) {
    row.preview = dim_.PreviewRecords.data();
    row.preview_count = dim_.PreviewCapacity;
    row.only_this_document = true;
  }
  // The band starts at AnchorPoint, so a step that wants one has to set the anchor before it calls
  // Post.
  if (anchored) {
    row.shape = command::kShapeLine2D;
    row.anchor = dim_.AnchorPoint;
  }
  draw::PostStep(*this, &Request, row, Document);
}

// Posts the prompt for the current state and changes no Step. The text phase comes first because
// it is the same for all chains, whatever their kind.
void CDimension::BeginStep() {
  if (!running_) return;
  if (dim_.TextStepActive) {
    // The band starts from the middle of the segment whose value is being placed, which lies
    // between points PointCount and PointCount + 1.
    dim_.AnchorPoint = Middle(ChainPoint(dim_.PointCount), ChainPoint(dim_.PointCount + 1));
    Post(kPromptValue, command::kKindSelect, 0, true, true);
    return;
  }
  if (Mode == kFigureMode) {
    BeginFigureStep();
    return;
  }
  switch (Kind) {
    case 0:
    case 1:
    case 3:
      BeginLinearStep();
      break;
    case 2:
      BeginFreeTextLinearStep();
      break;
    case 4:
      BeginSerialStep();
      break;
    case 5:
      BeginArcLengthStep();
      break;
    case 6:
    case 7:
      BeginRadialStep();
      break;
    case 8:
      BeginThreePointAngleStep();
      break;
    case 9:
      BeginTwoLineAngleStep();
      break;
    case 10:
      BeginSegmentLengthStep();
      break;
    case 11:
      BeginArcAngleStep();
      break;
    default:
      Post(kPromptFirst, command::kKindPoint2D, 1, false, false);
      break;
  }
}

// Every kind's step 0 starts the same way.
void CDimension::BeginFirstStep(int prompt, int input_kind, int snap) {
  // Whatever was committed before step 0 is finished. Forgetting its range keeps a later cancel
  // from removing it.
  dim_.FirstAdded = dim_.LastAdded = -1;
  SetScaleLock(false);
  Post(prompt, input_kind, snap, false, false);
}

void CDimension::BeginLinearStep() {
  const DimensionParams& p = dim_.params;
  switch (dim_.Step) {
    case 0:
      BeginFirstStep(kPromptFirst, command::kKindPoint2D, 1);
      break;
    case 1:
      dim_.AnchorPoint = dim_.Pick1;
      SetLastPoint(dim_.AnchorPoint);
      Post(kPromptSecond, command::kKindPoint2D, 1, false, true);
      break;
    case 2: {
      // With the lengths switched on, the answer is taken as a plain selection click without snap;
      // otherwise a snapped point is asked for, since it also sets the distance.
      const bool fixed = Kind == 3 ? p.LFlag2 != 0 : (p.LFlag1 && p.LFlag3);
      Post(kPromptDirection, fixed ? command::kKindSelect : command::kKindPoint2D, fixed ? 0 : 1,
           true, false);
      break;
    }
    default:
      // In a running chain PointCount is the index of the newest point, and the input continues
      // from there.
      SetLastPoint(ChainPoint(dim_.PointCount));
      Post(kPromptChain, command::kKindPoint2D, 1, false, false);
      break;
  }
}

void CDimension::BeginFreeTextLinearStep() {
  const DimensionParams& p = dim_.params;
  switch (dim_.Step) {
    case 0:
      BeginFirstStep(kPromptFirst, command::kKindPoint2D, 1);
      break;
    case 1:
      dim_.AnchorPoint = dim_.Pick1;
      Post(kPromptSecond, command::kKindPoint2D, 1, false, true);
      break;
    case 2: {
      const bool fixed = p.LFlag1 && p.LFlag3;
      Post(kPromptDirection, fixed ? command::kKindSelect : command::kKindPoint2D, fixed ? 0 : 1,
           true, false);
      break;
    }
    default:
      Post(kPromptValue, command::kKindSelect, 0, true, true);
      break;
  }
}

void CDimension::BeginSerialStep() {
  if (dim_.Step == 0) {
    BeginFirstStep(kPromptFirst, command::kKindPoint2D, 1);
    return;
  }
  SetLastPoint(ChainPoint(dim_.PointCount));
  Post(kPromptNext, command::kKindPoint2D, 1, false, true);
}

void CDimension::BeginArcLengthStep() {
  const DimensionParams& p = dim_.params;
  switch (dim_.Step) {
    case 0:
      BeginFirstStep(kPromptCircle, command::kKindSelect, 0);
      break;
    case 1: {
      const bool fixed = p.LFlag1 && p.LFlag3;
      SetLastPoint(dim_.AnchorPoint);
      Post(kPromptArcDirection, fixed ? command::kKindSelect : command::kKindPoint2D,
           fixed ? 0 : 1, true, true);
      break;
    }
    default:
      Post(kPromptValue, command::kKindSelect, 0, true, true);
      break;
  }
}

void CDimension::BeginRadialStep() {
  const DimensionParams& p = dim_.params;
  switch (dim_.Step) {
    case 0:
      BeginFirstStep(kPromptCircle, command::kKindSelect, 0);
      break;
    case 1:
      SetLastPoint(dim_.AnchorPoint);
      Post(Kind == 7 ? kPromptDiameter : kPromptRadius, command::kKindSelect, 1, false, true);
      break;
    case 2: {
      const bool fixed = p.LFlag1 && p.LFlag3;
      Post(kPromptArcDirection, fixed ? command::kKindSelect : command::kKindPoint2D,
           fixed ? 0 : 1, true, false);
      break;
    }
    default:
      Post(kPromptValue, command::kKindSelect, 0, true, true);
      break;
  }
}

void CDimension::BeginThreePointAngleStep() {
  switch (dim_.Step) {
    case 0:
      BeginFirstStep(kPromptAngleCentre, command::kKindPoint2D, 1);
      break;
    case 1:
      Post(kPromptAngleStart, command::kKindPoint2D, 1, false, true);
      break;
    case 2:
      Post(kPromptAngleEnd, command::kKindPoint2D, 1, true, true);
      break;
    default:
      Post(kPromptValue, command::kKindSelect, 0, true, true);
      break;
  }
}

void CDimension::BeginTwoLineAngleStep() {
  switch (dim_.Step) {
    case 0:
      // Forgets the lines of the last dimension, so RedrawPickedLines does not touch them again.
      dim_.FirstLineIndex = dim_.SecondLineIndex = -1;
      BeginFirstStep(kPromptFirstLine, command::kKindSelect, 0);
      break;
    case 1:
      // Highlights the record that was measured, which for a polyline is the single member and not
      // the head.
      if (Document && dim_.FirstLineIndex >= 0)
        Document->HighlightPrimitive(dim_.FirstLineIndex + dim_.FirstLineSegment, 1,
                                     document::kR2CopyPen);
      Post(kPromptSecondLine, command::kKindSelect, 0, false, true);
      break;
    case 2:
      if (Document && dim_.SecondLineIndex >= 0)
        Document->HighlightPrimitive(dim_.SecondLineIndex + dim_.SecondLineSegment, 1,
                                     document::kR2CopyPen);
      Post(kPromptArcDirection, command::kKindPoint2D, 1, true, true);
      break;
    default:
      Post(kPromptValue, command::kKindSelect, 0, true, true);
      break;
  }
}

void CDimension::BeginSegmentLengthStep() {
  if (dim_.Step == 0) {
    BeginFirstStep(kPromptLine, command::kKindSelect, 0);
    return;
  }
  Post(kPromptValue, command::kKindSelect, 0, true, true);
}

void CDimension::BeginArcAngleStep() {
  if (dim_.Step == 0) {
    BeginFirstStep(kPromptArc, command::kKindSelect, 0);
    return;
  }
  Post(kPromptValue, command::kKindSelect, 0, true, true);
}


// ----- Answers

void CDimension::OnPoint(command::CommandView* view) {
  if (!running_) return;
  // Taken at the start because a handler may begin the text phase during this call. The click that
  // finished the chain must not place the first value as well.
  const bool was_active = dim_.TextStepActive != 0;
  // A choice from the chain menu arrives without a view. It is cleared before use so that it is
  // handled only once.
  if (!view && menu_choice >= 0) {
    const int choice = menu_choice;
    menu_choice = -1;
    if (!was_active) {
      const bool chain_step = (Kind == 4 && dim_.Step == 1) ||
                              ((Kind == 0 || Kind == 1 || Kind == 3) && dim_.Step == 3);
      if (chain_step && Mode == kFigureMode) OnFigureChoice(choice);
      else if (Kind == 4 && dim_.Step == 1) OnSerialChoice(choice);
      else if (chain_step) OnLinearChoice(choice);
    }
    // The choice has just started the text phase. False means there is no click to use, so values
    // are placed automatically until one does not fit.
    if (running_ && dim_.TextStepActive && !was_active) {
      if (Mode == kFigureMode) OnFigureSerialTextPoint(false);
      else OnSerialTextPoint(false);
    }
    return;
  }
  if (!was_active) {
    const bool back = draw::StepsBack(Request);
    // The buttons are filtered only outside the text phase. OnSerialTextPoint has its own rules,
    // because the right button places a value there.
    if (!back && Request.button > 2) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    if (!back && Request.button != 1) {
      BeginStep();
      return;
    }
    // A dimension stays in the drawing it began in: a point typed while
    // another drawing's window is active is refused aloud, a step back
    // from there quietly.
    if (dim_.Step > 0 && !back && draw::RefusedFromOtherDrawing(view, Document)) {
      BeginStep();
      return;
    }
    if (view && Document && view->Document() != Document && dim_.Step > 0) {
      BeginStep();
      return;
    }
    if (Mode == kFigureMode) {
      OnFigurePoint(view);
      if (running_ && dim_.TextStepActive && !was_active) OnFigureSerialTextPoint(false);
      return;
    }
    switch (Kind) {
      case 0:
      case 1:
      case 3:
        OnLinearPoint(view);
        break;
      case 2:
        OnFreeTextLinearPoint(view);
        break;
      case 4:
        OnSerialPoint(view);
        break;
      case 5:
        OnArcLengthPoint(view);
        break;
      case 6:
      case 7:
        OnRadialPoint(view);
        break;
      case 8:
        OnThreePointAnglePoint(view);
        break;
      case 9:
        OnTwoLineAnglePoint(view);
        break;
      case 10:
        OnSegmentLengthPoint(view);
        break;
      case 11:
        OnArcAnglePoint(view);
        break;
      default:
        // An unknown kind can only go back to the dialog; any other answer repeats the prompt.
        if (back) BackToDialog();
        else BeginStep();
        return;
    }
  }
  if (running_ && was_active) {
    if (Mode == kFigureMode) OnFigureSerialTextPoint(true);
    else OnSerialTextPoint(true);
  }
}

// Steps 0 and 1 take the measured points, step 2 takes the direction, and step 3 adds chain points
// until the menu ends it. Points 2 and 3 are the ends of the dimension line. A step back in the
// chain opens the menu and does not drop anything by itself.
void CDimension::OnLinearPoint(command::CommandView* view) {
  ClassicDimension& d = dim_;
  if (draw::StepsBack(Request)) {
    if (d.Step == 0) BackToDialog();
    else if (d.Step <= 2) GiveUp();
    else {
      ChainMenu(view);
      BeginStep();
    }
    return;
  }
  const Point p{Request.world.x, Request.world.y};
  auto finish_first = [&]() {
    // The point marks at both ends of the dimension line open the chain.
    if (!d.CommitPointMark(ChainPoint(2)) || !running_) return false;
    if (!d.CommitPointMark(ChainPoint(3)) || !running_) return false;
    // PointCount is the index of the last chain point, not their number: the chain holds points 2
    // to 3 now, and the next click becomes point 4.
    d.PointCount = 3;
    d.Step = 3;
    return true;
  };
  switch (d.Step) {
    case 0:
    case 1:
      if (!TakeTwoPoints(view, p)) {
        if (!running_) return;
        break;
      }
      // No direction is needed, so step 2 is skipped and the dimension is built from the second
      // point.
      if (FixedLengths()) {
        if (!BuildAt(d.Pick2)) return;
        const ElementPoints e = GetElementPoints(&d.PreviewRecords[1]);
        PutChainPoint(2, e.start);
        PutChainPoint(3, e.end);
        d.StoreBuiltPoints();
        if (!finish_first() && !running_) return;
      }
      break;
    case 2: {
      d.Pick3 = p;
      if (!BuildAt(d.Pick3)) return;
      // The second line gives points 0 and 1, and the first line gives 2 and 3. Finishing the
      // chain relies on this numbering.
      const ElementPoints e2 = GetElementPoints(&d.PreviewRecords[2]);
      const ElementPoints e1 = GetElementPoints(&d.PreviewRecords[1]);
      PutChainPoint(0, e2.start);
      PutChainPoint(1, e2.end);
      PutChainPoint(2, e1.start);
      PutChainPoint(3, e1.end);
      d.StoreBuiltPoints();
      if (d.LastAdded - d.FirstAdded > 2) {
        auto differs = [&](int a, int b) {
          return std::fabs(d.BuiltX[a] - d.BuiltX[b]) > 1e-6 ||
                 std::fabs(d.BuiltY[a] - d.BuiltY[b]) > 1e-6;
        };
        const bool ticks = d.params.Type2 == 6 || d.params.Type2 == 7;
        // The chain gets extension lines when either built pair lies more than 1e-6 apart: 0 with
        // 2 or 1 with 3, and for Type2 6 and 7 the pairs 4 with 2 or 5 with 3. From then on each
        // new chain point brings its own extension line.
        d.ChainHasExtensions = ticks ? (differs(4, 2) || differs(5, 3))
                                     : (differs(0, 2) || differs(1, 3));
      }
      if (!finish_first() && !running_) return;
      break;
    }
    default: {
      d.Pick4 = p;
      // The click is dropped onto the dimension line, and a foot that the chain already holds is
      // refused. Two clicks at different heights above the same spot therefore count as one point.
      const Point f = FootOnLine(p, ChainPoint(2), ChainPoint(3));
      if (!IsNewChainPoint(d.Points, 2, d.PointCount, f)) {
        platform::ErrorBeep();
        break;
      }
      // The extension line goes in before the mark, and both belong to one chain point.
      // DropLastChainPoint relies on this and takes two primitives off when there are extension
      // lines.
      if (d.ChainHasExtensions && (!d.CommitExtensionLine(d.Pick4) || !running_)) return;
      if (!d.CommitPointMark(f) || !running_) return;
      ++d.PointCount;
      PutChainPoint(d.PointCount, f);
      // Points holds the foot on the line, BasePoints the place that was clicked. SortChainPoints
      // gets both so that they stay paired.
      d.BasePoints[d.PointCount] = p;
      break;
    }
  }
  BeginStep();
}

void CDimension::DropLastChainPoint() {
  ClassicDimension& d = dim_;
  --d.PointCount;
  DropLastCommitted(d);
  if (d.ChainHasExtensions) DropLastCommitted(d);
  SetLastPoint(ChainPoint(d.PointCount));
}

void CDimension::OnLinearChoice(int choice) {
  ClassicDimension& d = dim_;
  // Above 3 there is at least one added point to take back. At 3 only the first dimension is left,
  // so going back one step is the same as starting over.
  if (choice == kBackOne && d.PointCount > 3) {
    DropLastChainPoint();
  } else if (choice == kBackOne || choice == kStartOver) {
    d.CancelCommitted(true);
    ResetDimension();
  } else if (choice == kFinishChain) {
    d.Step = 4;
    // Points may have been clicked in any order, but the segments and their values are built
    // between neighbours.
    SortChainPoints(&d.Points, &d.BasePoints, 2, d.PointCount);
    d.RemoveCommittedMarks(1, true);
    // Upper limit for the text phase. With points 2, 3 and 4 it is 4, so values 2 and 3 are
    // placed, for the segments 2-3 and 3-4.
    d.ChainTextCount = d.PointCount;
    int built = 0;
    // Removes the long line, or both lines, and builds them again per segment. With a second line
    // the text phase starts at 0, the overall value between points 0 and 1; without one it starts
    // at 2.
    if (d.HasSecondLine) {
      RemoveCommitted(d, 0, true);
      RemoveCommitted(d, 0, true);
      built = d.BuildChainMarks(0, 1) && running_ && d.BuildChainMarks(2, d.PointCount);
      if (built) d.PointCount = 0;
    } else {
      RemoveCommitted(d, 0, true);
      built = d.BuildChainMarks(2, d.PointCount);
      if (built) d.PointCount = 2;
    }
    // A failed rebuild has ended the command.
    if (!built || !running_) return;
    // Returns without BeginStep, because OnPoint goes on with the text phase as soon as it sees
    // this flag.
    d.TextStepActive = 1;
    return;
  }
  BeginStep();
}

// With clicked true, the value in progress is placed at the cursor first. Either way the loop
// below then places the following values by itself and stops to ask at the first one that does not
// fit. When all are placed, the chain is finished and step 0 is asked again.
void CDimension::OnSerialTextPoint(bool clicked) {
  ClassicDimension& d = dim_;
  auto remove_segment = [&]() {
    // In a serial chain the line of this segment is removed before its value is committed. The
    // position relies on the chain lines standing first in the range, one record each, in the
    // order of the segments.
    if (Kind == 4) d.RemovePrimitive(d.FirstAdded + d.PointCount, false);
  };
  if (clicked) {
    if (Request.button == 0 && Request.key == command::kKeyEscape) {
      // The whole chain is dropped.
      d.CancelCommitted(true);
      ResetDimension();
      BeginStep();
      return;
    }
    if (Request.button != 1 && Request.button != 2) {
      BeginStep();
      return;
    }
    d.Pick1 = {Request.world.x, Request.world.y};
    d.PlaceValueText(d.Pick1);
    remove_segment();
    // The left button commits the text with link 3 and the right button with 0, so here a right
    // click places the value and does not step back.
    if (!d.CommitValueText(d.PointCount, 2, Request.button == 1 ? 3 : 0) || !running_) return;
    ++d.PointCount;
    if (d.PointCount >= d.ChainTextCount) {
      ResetDimension();
      BeginStep();
      return;
    }
  }
  while (d.PointCount < d.ChainTextCount) {
    // Point 1 ends the overall line and point 2 begins the chain. There is no segment between
    // them, so number 1 gets no value.
    if (d.HasSecondLine && d.PointCount == 1) {
      ++d.PointCount;
      continue;
    }
    if (!d.BuildValueText(d.PointCount, 2)) {
      BeginStep();
      return;
    }
    remove_segment();
    if (!d.CommitValueText(d.PointCount, 2, 3) || !running_) return;
    ++d.PointCount;
  }
  ResetDimension();
  BeginStep();
}

void CDimension::OnFreeTextLinearPoint(command::CommandView* view) {
  ClassicDimension& d = dim_;
  if (draw::StepsBack(Request)) {
    if (d.Step == 0) BackToDialog();
    else GiveUp();
    return;
  }
  const Point p{Request.world.x, Request.world.y};
  // Builds the dimension and tries to place its value. If the text fits, the dimension is complete
  // and Step returns to 0; if not, step 3 asks for the position. False means the handler has to
  // return at once.
  auto build = [&](Point at) {
    if (!BuildAt(at)) return false;
    const ElementPoints e = GetElementPoints(&d.PreviewRecords[1]);
    PutChainPoint(0, e.start);
    PutChainPoint(1, e.end);
    d.TextPlacing = 1;
    if (d.BuildValueText(0, 2)) {
      RemoveCommitted(d, 0, false);
      if (!d.CommitValueText(0, 2, 3) || !running_) return false;
      d.TextPlacing = 0;
      d.Step = 0;
    } else {
      d.AnchorPoint = Middle(ChainPoint(0), ChainPoint(1));
      d.Step = 3;
    }
    return true;
  };
  switch (d.Step) {
    case 0:
    case 1:
      if (!TakeTwoPoints(view, p)) {
        if (!running_) return;
        break;
      }
      if (FixedLengths() && !build(d.Pick2)) return;
      break;
    case 2:
      d.Pick3 = p;
      if (!build(d.Pick3)) return;
      break;
    default:
      d.Pick4 = p;
      d.PlaceValueText(p);
      RemoveCommitted(d, 0, false);
      if (!d.CommitValueText(0, 2, 3) || !running_) return;
      d.TextPlacing = 0;
      d.Step = 0;
      break;
  }
  BeginStep();
}

// The first point only opens the chain; every later one commits a line from the point before.
// PointCount is the index of the last point and so also the number of segments. Only a repeat of
// the last point is refused, so a chain may return to an earlier one.
void CDimension::OnSerialPoint(command::CommandView* view) {
  ClassicDimension& d = dim_;
  if (draw::StepsBack(Request)) {
    if (d.Step == 0) {
      BackToDialog();
      return;
    }
    ChainMenu(view);
    BeginStep();
    return;
  }
  const Point p{Request.world.x, Request.world.y};
  if (d.Step == 0) {
    FirstPointSetup(view, p);
    if (!Alloc()) return;
    PutChainPoint(0, p);
    d.AnchorPoint = p;
    d.Step = 1;
  } else if (EqualPoints(p, d.AnchorPoint)) {
    platform::ErrorBeep();
  } else {
    d.Pick2 = p;
    ++d.PointCount;
    PutChainPoint(d.PointCount, p);
    if (!d.CommitChainLine(d.PointCount - 1) || !running_) return;
    d.AnchorPoint = p;
  }
  BeginStep();
}

void CDimension::OnSerialChoice(int choice) {
  ClassicDimension& d = dim_;
  if (choice == kBackOne) {
    // With only the first point left there is no line to take off, so the dimension is reset.
    if (d.PointCount > 0) {
      --d.PointCount;
      DropLastCommitted(d);
      d.AnchorPoint = ChainPoint(d.PointCount);
      SetLastPoint(d.AnchorPoint);
    } else {
      ResetDimension();
    }
  } else if (choice == kStartOver) {
    d.CancelCommitted(true);
    ResetDimension();
  } else if (choice == kFinishChain) {
    d.Step = 2;
    // One point makes no segment, so there is nothing to dimension and the dialog comes back.
    if (d.PointCount == 0) {
      ResetDimension();
      BackToDialog();
      return;
    }
    if (!d.BuildChainMarks(0, d.PointCount) || !running_) return;
    d.TextStepActive = 1;
    // Four points give PointCount 3 and the values 0, 1 and 2. PointCount then starts again at 0,
    // as the number of the value being placed.
    d.ChainTextCount = d.PointCount;
    d.PointCount = 0;
    return;
  }
  BeginStep();
}

void CDimension::OnArcLengthPoint(command::CommandView* view) {
  ClassicDimension& d = dim_;
  if (draw::StepsBack(Request)) {
    StepBackFromPick();
    return;
  }
  const Point p{Request.world.x, Request.world.y};
  // Used by the direction click and, with fixed lengths, by the first pick itself. It leaves Step
  // at 2, where the position of the value is asked.
  auto direction = [&](Point at) {
    d.Pick2 = at;
    return BuildArcDimension(at, d.PickedType, 2);
  };
  switch (d.Step) {
    case 0: {
      FirstPointSetup(view, p);
      const PrimitiveRecord* e =
          PickElementAt(view, p, false, &d.PickedIndex, &d.PickedSegment);
      if (!e) {
        platform::ErrorBeep();
        break;
      }
      d.PickedType = e->type();
      d.AnchorPoint = SnapToElement(d.params, e, p);
      // Buffers are allocated only after an element has been found, so a pick that misses leaves
      // nothing to free.
      if (!Alloc()) return;
      d.Step = 1;
      if (FixedLengths() && !direction(d.Pick1)) return;
      break;
    }
    case 1:
      if (!direction(p)) return;
      break;
    default:
      d.Pick3 = p;
      if (!CommitArcValue(p, d.PickedType)) return;
      d.TextPlacing = 0;
      d.Step = 0;
      break;
  }
  BeginStep();
}

void CDimension::OnRadialPoint(command::CommandView* view) {
  ClassicDimension& d = dim_;
  if (draw::StepsBack(Request)) {
    StepBackThroughBuild();
    return;
  }
  const Point p{Request.world.x, Request.world.y};
  // After the build: the text goes in at once when it fits, else its
  // position is asked. `heads` are the committed primitives of the build.
  auto place = [&](const std::vector<int>& heads) {
    d.TextPlacing = 1;
    if (d.BuildValueText(0, 2)) {
      if (heads.size() > 1) d.RemovePrimitive(heads[1], false);
      if (!d.CommitValueText(0, 2, 3) || !running_) return false;
      d.TextPlacing = 0;
      d.Step = 0;
    } else {
      // Kept for the click that places the text. The positions were noted before anything was
      // removed, so number 1 still means the same primitive; a new list could have moved up by
      // one.
      radial_heads_ = heads;
      d.AnchorPoint = Middle(ChainPoint(0), ChainPoint(1));
      d.Step = 3;
    }
    return true;
  };
  switch (d.Step) {
    case 0: {
      FirstPointSetup(view, p);
      const PrimitiveRecord* e =
          PickElementAt(view, p, false, &d.PickedIndex, &d.PickedSegment);
      if (!e) {
        platform::ErrorBeep();
        break;
      }
      d.PickedType = e->type();
      d.AnchorPoint = {Get(e, circle::x), Get(e, circle::y)};
      d.Step = 1;
      break;
    }
    case 1: {
      const PrimitiveRecord* e = d.PickedElement();
      // A point on the centre gives no direction for the radius or diameter.
      if (!e || EqualPoints(p, d.AnchorPoint)) {
        platform::ErrorBeep();
        break;
      }
      d.Pick2 = SnapToElement(d.params, e, p);
      if (!Alloc()) return;
      d.Step = 2;
      if (FixedLengths()) {
        if (!BuildAt(d.Pick2)) return;
        // Listed before the removal below, because place() counts in the full list.
        const std::vector<int> heads = CommittedHeads(d);
        const ElementPoints el = GetElementPoints(&d.PreviewRecords[1]);
        PutChainPoint(0, el.start);
        PutChainPoint(1, el.end);
        if (!heads.empty()) d.RemovePrimitive(heads[0], false);
        if (!place(heads)) return;
      }
      break;
    }
    case 2: {
      d.Pick3 = p;
      if (!BuildAt(p)) return;
      const std::vector<int> heads = CommittedHeads(d);
      const PrimitiveRecord* r0 = &d.PreviewRecords[0];
      const PrimitiveRecord* r1 = &d.PreviewRecords[1];
      const double a = DistanceToLine(p, {Get(r0, line::x1), Get(r0, line::y1)},
                                      {Get(r0, line::x2), Get(r0, line::y2)});
      const double b = DistanceToLine(p, {Get(r1, line::x1), Get(r1, line::y1)},
                                      {Get(r1, line::x2), Get(r1, line::y2)});
      // When the click is equally far from both built lines, within 1e-6, the first one is
      // removed. Distances of 4 and 4 remove it; 4 and 6 keep both.
      if (std::fabs(a - b) <= 1e-6 && !heads.empty()) d.RemovePrimitive(heads[0], false);
      const ElementPoints el = GetElementPoints(r1);
      PutChainPoint(0, el.start);
      PutChainPoint(1, el.end);
      if (!place(heads)) return;
      break;
    }
    default:
      d.Pick4 = p;
      d.PlaceValueText(p);
      if (radial_heads_.size() > 1) d.RemovePrimitive(radial_heads_[1], false);
      if (!d.CommitValueText(0, 2, 3) || !running_) return;
      d.TextPlacing = 0;
      d.Step = 0;
      break;
  }
  BeginStep();
}

// Returns 1 when the second point is taken, 2 when the third is, and 0 when the first was taken or
// the click was refused. A refused click beeps and leaves Step unchanged, so the same point is
// asked again. The caller moves Step on after 1 and 2.
int CDimension::TakeThreePointAngle(command::CommandView* view, Point p) {
  ClassicDimension& d = dim_;
  switch (d.Step) {
    case 0:
      FirstPointSetup(view, p);
      d.AnchorPoint = d.Pick1;
      d.Step = 1;
      return 0;
    case 1: {
      if (EqualPoints(p, d.Pick1)) break;
      d.Pick2 = p;
      d.Sweep.SweepCounterClockwise = 0;
      d.ArcRadius = Distance(d.Pick1, d.Pick2);
      // The sweep starts 45 degrees before the first arm, brought back into one turn: an arm at 30
      // degrees gives -15, which becomes 345.
      double start = AngleOf({p.x - d.Pick1.x, p.y - d.Pick1.y}) - 45;
      d.Sweep.LastSweepAngle = geometry::NormalizeAngleDeg(&start);
      return 1;
    }
    default: {
      const double a2 = AngleOf({d.Pick2.x - d.Pick1.x, d.Pick2.y - d.Pick1.y});
      const double a3 = AngleOf({p.x - d.Pick1.x, p.y - d.Pick1.y});
      // A third point on the centre or in the same direction as the second would span no angle.
      if (EqualPoints(p, d.Pick1) || geometry::AnglesEqual(a2, a3)) break;
      d.Pick3 = p;
      return 2;
    }
  }
  platform::ErrorBeep();
  return 0;
}

void CDimension::OnThreePointAnglePoint(command::CommandView* view) {
  ClassicDimension& d = dim_;
  if (draw::StepsBack(Request)) {
    StepBackThroughBuild();
    return;
  }
  const Point p{Request.world.x, Request.world.y};
  if (d.Step <= 2) {
    const int taken = TakeThreePointAngle(view, p);
    if (taken == 1) {
      if (!Alloc()) return;
      // A first build at the second point fills the preview before the end of the angle is asked.
      d.BuildClassic(d.Pick2, true);
      d.AnchorPoint = d.Pick1;
      d.Step = 2;
    } else if (taken == 2 && !BuildArcDimension(p, 4, 3)) {
      return;
    }
  } else {
    d.Pick4 = p;
    if (!CommitArcValue(p, 4)) return;
    d.TextPlacing = 0;
    d.Step = 0;
  }
  BeginStep();
}

// Draws again the lines highlighted as picks. It has to run before step 0 is posted, because that
// step resets both indices to -1.
void CDimension::RedrawPickedLines() {
  ClassicDimension& d = dim_;
  if (d.FirstLineIndex >= 0) d.ShowPrimitive(d.FirstLineIndex + d.FirstLineSegment, true, true);
  if (d.SecondLineIndex >= 0)
    d.ShowPrimitive(d.SecondLineIndex + d.SecondLineSegment, true, true);
}

// True once two lines that cross are known, with the crossing in Pick1 and the direction of each
// arm in LineAngle1 and LineAngle2. False means the next or the same line has to be asked for;
// Step tells which.
bool CDimension::TakeLinePair(command::CommandView* view, Point p) {
  ClassicDimension& d = dim_;
  switch (d.Step) {
    case 0: {
      FirstPointSetup(view, p);
      const PrimitiveRecord* e = PickElementAt(view, p, true, &d.FirstLineIndex, &d.FirstLineSegment);
      if (!e) {
        platform::ErrorBeep();
        return false;
      }
      d.AnchorPoint = SnapToElement(d.params, e, p);
      d.Step = 1;
      return false;
    }
    case 1: {
      int index = -1, segment = 0;
      const PrimitiveRecord* second = PickElementAt(view, p, true, &index, &segment);
      const PrimitiveRecord* first =
          MeasuredRecord(*Document, d.FirstLineIndex, d.FirstLineSegment);
      double ix = 0, iy = 0;
      // The records are compared, not the heads, so two members of one polyline may form an angle,
      // but a line cannot be paired with itself.
      bool refused = !second || !first || index + segment == d.FirstLineIndex + d.FirstLineSegment;
      if (!refused) {
        refused = geometry::IntersectLineLine(Get(first, line::x1), Get(first, line::y1),
                                              Get(first, line::x2), Get(first, line::y2),
                                              Get(second, line::x1), Get(second, line::y1),
                                              Get(second, line::x2), Get(second, line::y2), &ix,
                                              &iy) == 0;
      }
      if (!refused) {
        const double a1 = AngleOf({Get(first, line::x2) - Get(first, line::x1),
                                   Get(first, line::y2) - Get(first, line::y1)});
        const double a2 = AngleOf({Get(second, line::x2) - Get(second, line::x1),
                                   Get(second, line::y2) - Get(second, line::y1)});
        double reversed = a2 + 180;
        // Parallel lines are refused in both directions: with 10 and 190 degrees, the second
        // turned by 180 is 10 again and matches.
        refused = geometry::AnglesEqual(a1, a2) ||
                  geometry::AnglesEqual(a1, geometry::NormalizeAngleDeg(&reversed));
      }
      if (refused) {
        platform::ErrorBeep();
        return false;
      }
      d.SecondLineIndex = index;
      d.SecondLineSegment = segment;
      d.Pick2 = p;
      const Point on = SnapToElement(d.params, second, p);
      const Point crossing{ix, iy};
      // The angles run from the crossing to the points picked on the lines, so the side that was
      // clicked decides which of the four angles is drawn. This has to be done before AnchorPoint,
      // still the point on the first line, is overwritten by the crossing.
      d.LineAngle1 = AngleOfNoFull({d.AnchorPoint.x - ix, d.AnchorPoint.y - iy});
      d.LineAngle2 = AngleOfNoFull({on.x - ix, on.y - iy});
      d.Pick1 = d.AnchorPoint = crossing;
      return true;
    }
    default:
      break;
  }
  return false;
}

void CDimension::OnTwoLineAnglePoint(command::CommandView* view) {
  ClassicDimension& d = dim_;
  if (draw::StepsBack(Request)) {
    switch (d.Step) {
      case 0:
        BackToDialog();
        return;
      case 1:
        // Only the first line is picked at this step, so the second index is cleared to leave it
        // out of the redraw.
        d.SecondLineIndex = -1;
        RedrawPickedLines();
        d.Step = 0;
        break;
      case 2:
        // Goes back to step 0 and not to 1, since the point picked on the first line has been
        // replaced by the crossing; both lines are picked again.
        d.FreeBuffers();
        RedrawPickedLines();
        d.Step = 0;
        break;
      default:
        // Has to come before GiveUp, which posts step 0 and with it forgets both lines.
        RedrawPickedLines();
        GiveUp();
        return;
    }
    BeginStep();
    return;
  }
  const Point p{Request.world.x, Request.world.y};
  switch (d.Step) {
    case 0:
    case 1:
      if (!TakeLinePair(view, p)) break;
      if (!Alloc()) return;
      d.BuildClassic(d.Pick2, true);
      d.Step = 2;
      break;
    case 2:
      d.Pick3 = p;
      if (!BuildArcDimension(p, 4, 3)) return;
      break;
    default:
      d.Pick4 = p;
      if (!CommitArcValue(p, 4)) return;
      RedrawPickedLines();
      d.TextPlacing = 0;
      d.Step = 0;
      break;
  }
  BeginStep();
}

void CDimension::OnSegmentLengthPoint(command::CommandView* view) { OnValueOnlyPoint(view, true); }

void CDimension::OnArcAnglePoint(command::CommandView* view) { OnValueOnlyPoint(view, false); }

// Draws only a value, without dimension lines: the length of a line, or the angle of an arc. A
// missed pick stays at step 0.
void CDimension::OnValueOnlyPoint(command::CommandView* view, bool line) {
  ClassicDimension& d = dim_;
  if (draw::StepsBack(Request)) {
    if (d.Step == 0) BackToDialog();
    else GiveUp();
    return;
  }
  const Point p{Request.world.x, Request.world.y};
  if (d.Step == 0) {
    FirstPointSetup(view, p);
    const PrimitiveRecord* e = PickElementAt(view, p, line, &d.PickedIndex, &d.PickedSegment);
    if (!e) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    d.PickedType = e->type();
    if (!Alloc()) return;
    if (line) {
      const ElementPoints el = GetElementPoints(e);
      PutChainPoint(0, el.start);
      PutChainPoint(1, el.end);
    } else {
      TextBand(e);
    }
    d.TextPlacing = 1;
    // A segment's length goes in at once when it fits; an arc's angle
    // always asks for its position.
    const bool fits = d.BuildValueText(0, line ? 2 : 4) && line;
    // For an arc BuildValueText has still run, as the left side of the && comes first, so step 1
    // has a text to show at the cursor.
    if (fits) {
      if (!d.CommitValueText(0, 0, 1) || !running_) return;
      d.TextPlacing = 0;
    } else {
      d.AnchorPoint = Middle(ChainPoint(0), ChainPoint(1));
      d.Step = 1;
    }
  } else {
    d.Pick2 = p;
    d.PlaceValueText(p);
    if (!d.CommitValueText(0, 0, 1) || !running_) return;
    d.TextPlacing = 0;
    d.Step = 0;
  }
  BeginStep();
}

// ----- Preview, undo and redo

void CDimension::UpdateRubberBand() {
  // Follows the cursor between clicks and commits nothing. Fewer than two preview records means
  // that the buffers have not been allocated yet.
  if (!running_ || !Request.rubber_records || dim_.PreviewCapacity < 2) return;
  const Point cursor{Request.world.x, Request.world.y};
  if (Mode == kFigureMode) {
    BuildFigure(dim_, cursor, 1, 0);
    return;
  }
  // Once the lines stand, only the text moves with the cursor; before that the whole dimension is
  // built again at each move.
  if (dim_.TextPlacing || dim_.TextStepActive) dim_.PlaceValueText(cursor);
  else dim_.BuildClassic(cursor, false);
}

// Returns 0 while the current dimension has nothing of its own to take back. Returns 1 when it
// undid a part itself or refused with a beep; only open chains are undone piece by piece.
int CDimension::OnUndo(int) {
  if (!running_) return 0;
  if (Mode == kFigureMode && FigureUndo()) return 1;
  ClassicDimension& d = dim_;
  const int step = d.Step;
  switch (Kind) {
    case 0:
    case 1:
    case 3:
      if (step < 3) return 0;
      // Below 4 the chain holds only its first dimension, so that one goes as a whole. From 4 on,
      // only the newest point is dropped.
      if (step == 3 && d.PointCount < 4) {
        d.CancelCommitted(true);
        ResetDimension();
        platform::ErrorBeep();
        BeginStep();
        return 1;
      }
      if (step == 3) DropLastChainPoint();
      platform::ErrorBeep();
      return 1;
    case 4:
      if (step == 0) return 0;
      if (step == 1 && d.PointCount == 0) {
        ResetDimension();
        platform::ErrorBeep();
        BeginStep();
        return 1;
      }
      if (step == 1) {
        --d.PointCount;
        DropLastCommitted(d);
        d.AnchorPoint = ChainPoint(d.PointCount);
        SetLastPoint(d.AnchorPoint);
        platform::ErrorBeep();
        BeginStep();
        return 1;
      }
      platform::ErrorBeep();
      return 1;
    case 2:
    case 8:
      // These two kinds commit at step 2, so up to there nothing of theirs is in the drawing.
      if (step <= 2) return 0;
      platform::ErrorBeep();
      return 1;
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
      if (step == 0) return 0;
      platform::ErrorBeep();
      return 1;
    default:
      return 0;
  }
}

int CDimension::OnRedo(int) {
  if (!running_) return 0;
  if (Mode == kFigureMode && FigureUndo()) return 1;
  const int step = dim_.Step;
  // Uses the same limits as OnUndo: kinds 0 to 3 and 8 refuse beyond step 2, the others up to 11
  // beyond step 0. A dimension in progress refers to its records by position, so the drawing
  // should not change beneath it.
  const bool refused = ((Kind <= 3 || Kind == 8) && step > 2) ||
                       (((Kind >= 4 && Kind <= 7) || (Kind >= 9 && Kind <= 11)) && step > 0);
  if (!refused) return 0;
  platform::ErrorBeep();
  return 1;
}

void RegisterDimensionCommand() {
  RegisterCommandClass("DIM", [] { return std::make_unique<CDimension>(); });
}

}  // namespace commands::annotation
