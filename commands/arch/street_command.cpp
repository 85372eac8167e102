/*
 * Carries a net of grid lines from the option dialogs through a preview buffer into the drawing.
 * Start opens the dialog, or checks the stored values and goes straight to placing. Selector
 * decides which dialog ShowOptionDialog opens and which handler OptionDialogClosed runs; a handler
 * starts a pick, reopens a dialog, ends the command or calls PreparePlacement and BeginStep.
 * BeginStep builds grid.Records and lends it to Request as the rubber band, which UpdateRubberBand
 * shifts and OnPoint turns or places. The request fields remember what a pick or dialog was for
 * until it is served.
 */
#include "commands/arch/street_command.h"

#include <algorithm>
#include <cmath>

#include "app/command_dispatch.h"
#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "app/style_dialog_host.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/annotation/annotation_subdialogs.h"
#include "commands/draw/option_dialog.h"
#include "commands/layer/attribute_list.h"
#include "document/orvane_doc.h"
#include "document/text_edit.h"
#include "geometry/angles.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/dialogs/text_size_dialog.h"
#include "text/style_record.h"
#include "text/text_services.h"
#include "command/drawing_pixel.h"

namespace commands::arch {

namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace tf = geometry::fields::text;

// Folds a full turn to 0 as well, so that equal directions compare equal: UpdateRubberBand tests
// drafter angles with !=, and 360 against 0 would force a rebuild.
double Normalized(double angle) {
  geometry::NormalizeAngleDeg(&angle);
  return angle >= 360.0 ? 0.0 : angle;
}

// The drawing's limit on records, with the room it keeps spare.
constexpr std::uint64_t kDrawingLimit = 0x7FFFFFFF - 1000;

}  // namespace

// The text-size dialog is not made here: it needs a style host, which Start creates once there is
// an application.
CStreet::CStreet()
    : line_dialog_(std::make_unique<CStreetDlg>()),
      figure_dialog_(std::make_unique<CStreetFigureDlg>()),
      list_dialog_(std::make_unique<layer::CAttribListDlg>()) {}

// Defined here because the header only forward-declares some of the types its unique_ptr members
// own, and deleting them needs the complete types.
CStreet::~CStreet() = default;

// ----- Life cycle

int CStreet::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  // Leaves before the base Start and before running_ is set, so the input callbacks go on ignoring
  // everything.
  if (!view || !document) {
    platform::ErrorBeep();
    return 0;
  }
  command::CCommand::Start(view, document, mode);
  command::CommandApp* app = command::TheCommandApp();
  if (app) {
    // The defaults go in first, so that whatever the stored settings supply replaces them.
    TakeNumberDefaults(*app, &settings);
    LoadStreetSettings(*app, &settings);
    NType = app->CommandProfile().GetInt("Dimension", "NType", NType);
    // Made once and kept for later starts. The dialog is given a reference to the host, so the
    // host must outlive it; the member order in the header sees to that, since members are
    // destroyed in reverse.
    if (!size_dialog_) {
      style_host_ = std::make_unique<AppStyleDialogHost>();
      size_dialog_ = std::make_unique<text::CTextSizeDlg>(*style_host_);
    }
  }
  View = view;
  Document = document;
  FreeBuffer();
  ReadTextStyle();
  Selector = MainSelector();
  DialogRectValid = 0;
  DialogRequest = 0;
  ReferenceRequest = 0;
  requests = list_requests_ = StreetRequests{};
  // Set before the branch below, because a refused start calls End, which must have the last word
  // on this flag.
  running_ = true;
  if (no_dialog()) {
    if (!CheckStoredValues()) return 0;
    PreparePlacement();
    BeginStep();
  } else {
    RequestOptionDialog();
  }
  return 0;
}

int CStreet::End() {
  running_ = false;
  FreeBuffer();
  View = nullptr;
  Document = nullptr;
  requests = list_requests_ = StreetRequests{};
  DialogRequest = 0;
  ReferenceRequest = 0;
  return command::CCommand::End();
}

// A positive result of the check is a message number to end with. The unit is tested here as an
// index from 0 to 3; a bad one gets -1, which has no message and therefore only beeps. Either way
// the command has already ended when this returns false.
bool CStreet::CheckStoredValues() {
  int failed = CheckStreetSettings(settings, text::StyleDouble(TextStyle, text::style_field::kHeight),
                                   settings.Mode);
  if (failed == 0 && (settings.Unit < 0 || settings.Unit > 3)) failed = -1;
  if (failed == 0) return true;
  if (failed > 0) {
    EndWithMessage(failed);
  } else {
    platform::ErrorBeep();
    End();
  }
  return false;
}

int CStreet::MainSelector() const {
  return settings.Mode == kStreetFigureStyle ? kStreetFigureDialog : kStreetDialog;
}

// Each style keeps its own dialog object, so the answer changes as soon as settings.Mode does;
// callers that switch the mode must fetch the old dialog first.
StreetDialogBase& CStreet::DialogOfMode() {
  if (settings.Mode == kStreetFigureStyle) return *figure_dialog_;
  return *line_dialog_;
}

void CStreet::ReadTextStyle() {
  if (command::CommandApp* app = command::TheCommandApp())
    ReadTextStyleProfile(app->CommandProfile(), &TextStyle, kStreetSection, kStreetTextStylePrefix);
  ::TextStyle registered = TextStyle;
  // The lookup gets a copy, so TextStyle keeps what the profile gave whatever the call does to its
  // argument.
  TextStyleIndex = document::FindOrAddTextStyle(&registered);
}

void CStreet::WriteTextStyle() {
  if (command::CommandApp* app = command::TheCommandApp())
    WriteTextStyleProfile(app->CommandProfile(), TextStyle, kStreetSection, kStreetTextStylePrefix);
}

double CStreet::ViewDrafter() const {
  return View && View->DrafterOn() ? Normalized(View->DrafterAngle()) : 0.0;
}

// Runs once per trip from the dialog to placing, not per net: the rotation from Ctrl-clicks is
// reset here and therefore carries over from one placed net to the next.
void CStreet::PreparePlacement() {
  WriteTextStyle();
  RecordedFactor = draw::UnitRatio(Document);
  RecordedDrafter = ViewDrafter();
  UserRotation = 0;
  PreviewBuilt = false;
}

void CStreet::FreeBuffer() {
  grid.Records.clear();
  grid.Records.shrink_to_fit();
  has_buffer_ = false;
  // Request holds a bare pointer into grid.Records, so it must be dropped together with the
  // records or the view would draw from freed memory.
  Request.rubber_records = nullptr;
  Request.rubber_count = 0;
}

// Must run before every BuildGrid: the grid works from its own copies and does not see later
// changes of the settings, the point or the rotation.
void CStreet::FillGridInputs() {
  grid.settings = settings;
  grid.Style = TextStyle;
  grid.StyleIndex = TextStyleIndex;
  grid.Document = Document;
  grid.Px = Px;
  grid.Py = Py;
  grid.UserRotation = UserRotation;
  grid.DrafterRotation = ViewDrafter();
  grid.RecordedDrafterRotation = RecordedDrafter;
  command::CommandApp* app = command::TheCommandApp();
  // Without an application the settings object is not touched and the value counts as on.
  grid.DimDraft = !app || TheAppSettings()->DimDraft != 0;
  grid.NType = NType;
}

void CStreet::AbortDataFull() { EndWithMessage(kMessageFull); }

// ----- Placing

bool CStreet::BuildRecordBuffer() {
  // The old preview goes first, so that a refusal leaves no stale net on the cursor and two large
  // buffers need not exist together.
  FreeBuffer();
  const std::uint64_t used = Document ? static_cast<std::uint64_t>(Document->used_count()) : 0;
  const std::uint64_t needed = StreetGrid::RequiredRecords(settings);
  // The size is bounded before it is added to the used count, which keeps the sum far from
  // wrapping. With 2,147,000,000 records used, a net of 482,647 still fits under 2,147,482,647 and
  // one more is refused.
  const bool fits = needed > 0 && needed <= record_limit_ && used + needed <= kDrawingLimit;
  bool built = false;
  if (fits) {
    FillGridInputs();
    built = grid.BuildGrid(false);
  }
  if (!built) {
    // A net the drawing cannot take is never started: the settings go back
    // to the user (or, without dialog, the command ends).
    FreeBuffer();
    platform::ErrorBeep();
    if (no_dialog()) {
      End();
    } else {
      Selector = MainSelector();
      RequestOptionDialog();
    }
    return false;
  }
  has_buffer_ = true;
  PreviewBuilt = true;
  RecordedFactor = draw::UnitRatio(Document);
  RecordedDrafter = ViewDrafter();
  // The records now stand at Px, Py; UpdateRubberBand measures its first shift from there.
  LastX = Px, LastY = Py;
  // The pointer is taken after the build, since filling the vector may move its storage. The count
  // leaves out the last record of the buffer.
  Request.rubber_records = grid.Records.data();
  Request.rubber_count = static_cast<int>(grid.Records.size()) - 1;
  return true;
}

void CStreet::BeginStep() {
  // Resets the request before the buffer is built, because BuildRecordBuffer stores the
  // rubber-band pointer and count in it; the other order would wipe them.
  InitInputRequest(&Request);
  Request.point_input = 1;
  Request.input_kind = command::kKindPoint2D;
  Request.accept_ctrl = 1;
  Request.document = Document;
  // On refusal the command has already ended or asked for its dialog, so no input may be started
  // on top of that.
  if (!BuildRecordBuffer()) return;
  Request.prompt = command::PromptText(kPromptPlace);
  ShowPrompt(Request.prompt);
  StartInput(&Request);
}

// Shifts the existing records by the cursor's movement instead of building the net again for each
// move. With LastX at 100 and the cursor at 130, 30 is added to every x and LastX becomes 130, so
// the next call adds only the new difference.
void CStreet::UpdateRubberBand() {
  if (!running_ || !has_buffer_ || grid.Records.empty()) return;
  command::CommandView* v = view();
  // A shift cannot express a different view, unit ratio or drafter angle, as these alter the size
  // or direction of the net; such a change needs a new build.
  const bool rebuild = !PreviewBuilt || (v && v != View) ||
                       draw::UnitRatio(Document) != RecordedFactor || ViewDrafter() != RecordedDrafter;
  if (rebuild) {
    if (v) View = v;
    RecordedFactor = draw::UnitRatio(Document);
    RecordedDrafter = ViewDrafter();
    FillGridInputs();
    if (!grid.BuildGrid(false)) return;
    PreviewBuilt = true;
    // The new records stand at Px, Py again and not at the last cursor position, so the shift
    // below must start from there.
    LastX = Px, LastY = Py;
    Request.rubber_records = grid.Records.data();
    Request.rubber_count = static_cast<int>(grid.Records.size()) - 1;
  }
  const double dx = Request.world.x - LastX, dy = Request.world.y - LastY;
  for (std::size_t i = 0; i < grid.Records.size();) {
    PrimitiveRecord* r = &grid.Records[i];
    if (r->type() == geometry::EMARK) break;
    switch (r->type()) {
      // A line moves by both ends; a circle or text moves by its one position, and its other
      // fields stay as built.
      case geometry::OBJ_LINE:
        Set(r, line::x1, Get(r, line::x1) + dx);
        Set(r, line::y1, Get(r, line::y1) + dy);
        Set(r, line::x2, Get(r, line::x2) + dx);
        Set(r, line::y2, Get(r, line::y2) + dy);
        break;
      case geometry::OBJ_CIRCLE:
        Set(r, circle::x, Get(r, circle::x) + dx);
        Set(r, circle::y, Get(r, circle::y) + dy);
        break;
      case geometry::OBJ_TEXT:
      case geometry::OBJ_NUMTEXT:
        Set(r, tf::x, Get(r, tf::x) + dx);
        Set(r, tf::y, Get(r, tf::y) + dy);
        break;
      default:
        break;
    }
    // A primitive can span several records, so the walk goes by its step. The floor of 1 keeps a
    // step of 0 from looping forever.
    i += std::max(1, geometry::RecordStep(*r));
  }
  LastX = Request.world.x, LastY = Request.world.y;
}

// Sorts the input into three cases: stepping back without Ctrl leaves placing, Ctrl with a click
// turns the net, and the left button alone places it. Anything else just starts the next step with
// the net unchanged.
void CStreet::OnPoint(command::CommandView* view) {
  if (!running_) return;
  const bool ctrl = draw::CtrlHeld(Request);
  if (draw::StepsBack(Request) && !ctrl) {
    FreeBuffer();
    if (no_dialog()) {
      End();
    } else {
      Selector = MainSelector();
      RequestOptionDialog();
    }
    return;
  }
  if (ctrl && (draw::StepsBack(Request) || Request.button == 1)) {
    if (view) {
      // The turned net is rebuilt at Px, Py, so these are moved to the cursor first; otherwise it
      // would reappear at the previous point.
      const command::Point2d c = command::DrawingPointAtPixel(*view, Request.cursor.x, Request.cursor.y);
      Px = c.x, Py = c.y;
    }
    // The left button and the step-back button pass opposite flags, and the result stays in
    // UserRotation for the nets that follow.
    UserRotation = Normalized(draw::TurnByCtrl(UserRotation, Request.button != 1));
    BeginStep();
    return;
  }
  if (Request.button == 1 && view && view->Document()) {
    Px = Request.world.x, Py = Request.world.y;
    // The click may fall in a view of another document; from here on the command works with the
    // one clicked.
    View = view;
    Document = view->Document();
    // A failed placement has already ended the command, so BeginStep must not follow.
    if (!PlaceGrid(*Document)) return;
  }
  BeginStep();
}

bool CStreet::PlaceGrid(document::COrvaneDoc& doc) {
  FillGridInputs();
  // Built before the undo step is opened, so a net that cannot be built leaves no empty step
  // behind. The argument true asks for the net to be placed, where the preview passes false.
  if (!grid.BuildGrid(true)) {
    AbortDataFull();
    return false;
  }
  doc.Compact();
  doc.BeginUndoStep();
  const int count = static_cast<int>(grid.Records.size());
  for (int i = 0; i < count;) {
    PrimitiveRecord* r = &grid.Records[i];
    if (r->type() == geometry::EMARK) break;
    // Cut to what is left in the buffer, so that AddPrimitive is never given a count reaching past
    // its end: a step of 4 at record 10 of 12 gives 2.
    const int n = std::min(std::max(1, geometry::RecordStep(*r)), count - i);
    bool add = false;
    switch (r->type()) {
      case geometry::OBJ_LINE:
        // A line whose ends coincide exactly is left out, so no zero-length line enters the
        // drawing.
        add = !(Get(r, line::x1) == Get(r, line::x2) && Get(r, line::y1) == Get(r, line::y2));
        break;
      case geometry::OBJ_CIRCLE:
        // A circle needs its second record and a positive radius; with a radius of 0 the net is
        // placed without it.
        add = n >= 2 && Get(r, circle::r) > 0;
        break;
      case geometry::OBJ_TEXT:
      case geometry::OBJ_NUMTEXT:
      case geometry::OBJ_DIM:
      case geometry::OBJ_PACKAGE:
        add = true;
        break;
      default:
        break;
    }
    if (add) {
      const int index = doc.AddPrimitive(n, r);
      if (index < 0) {
        // What was added stays in the open undo step.
        doc.SetModifiedFlag(true);
        AbortDataFull();
        return false;
      }
      doc.DrawPrimitive(index, 1);
      doc.MarkPrimitiveCreated(index, 1);
    }
    // Skipped primitives advance by their full length too, or the walk would read the middle of
    // one as a new record.
    i += n;
  }
  doc.SetModifiedFlag(true);
  return true;
}

// ----- The option hand-off

int CStreet::ShowOptionDialog() {
  // Every selector without a dialog of its own, including a text-size request with no size dialog,
  // falls through to the main dialog of the current style.
  if (Selector == kSelectTextSize && size_dialog_) {
    annotation::ShowTextSizeDialog(*this, *style_host_, *size_dialog_, Document, TextStyleIndex,
                                   TextStyle);
    return 0;
  }
  if (Selector == kSelectAttributeList) {
    annotation::ShowAttributeList(*this, *list_dialog_, Document);
    return 0;
  }
  Selector = MainSelector();
  StreetDialogBase& d = DialogOfMode();
  d.values = settings;
  d.requests = StreetRequests{};
  d.Document = Document;
  d.TextStyleIndex = TextStyleIndex;
  d.TextStyle = TextStyle;
  d.DialogRequest = DialogRequest;
  d.ReferenceRequest = 0;
  d.place_on_show = false;
  // Used for one showing: a dialog that returns after a style switch or the text-size dialog opens
  // where its predecessor stood, while later showings choose their own place.
  if (DialogRectValid) {
    d.place_at = DialogRect;
    d.place_on_show = true;
    DialogRectValid = 0;
  }
  draw::ShowCommandDialog(*this, d);
  return 0;
}

int CStreet::OptionDialogClosed(int result) {
  if (command::CommandApp* app = command::TheCommandApp())
    app->CommandProfile().WriteInt(kStreetSection, "Mode", settings.Mode);
  // The values of the style's dialog come back whichever dialog closed.
  const int mode = settings.Mode;
  settings = DialogOfMode().values;
  // The copy above replaces the whole structure, so the mode is put back to make sure it still
  // names the dialog just read.
  settings.Mode = mode;
  if (Selector == kSelectTextSize) {
    TextSizeDialogClosed(result);
  } else if (Selector == kSelectAttributeList) {
    AttributeListClosed(result);
  } else {
    MainDialogClosed(result);
  }
  return 0;
}

void CStreet::TextSizeDialogClosed(int result) {
  DialogRequest = 0;
  if (result == 1 && size_dialog_) {
    const text::CTextSizeDlg& d = *size_dialog_;
    TextStyleIndex = d.StyleIndex;
    TextStyle = d.Style;
    ReferenceRequest = d.PickRequest;
    // When a reference pick starts, Selector stays on the text size and ReferenceRequest stays
    // set; OnInputDone uses both to store the result and bring this dialog back.
    if (annotation::RequestStyleReference(*this, ReferenceRequest)) return;
    // Any other request asks for nothing: the style stands and the dialog
    // comes back rather than leaving the command with neither.
    ReferenceRequest = 0;
    WriteTextStyle();
  }
  DialogRect = DialogOfMode().WindowRect;
  DialogRectValid = 1;
  Selector = MainSelector();
  RequestOptionDialog();
}

void CStreet::AttributeListClosed(int result) {
  const layer::AttributeSetRecord* row = result == 1 ? list_dialog_->ChosenRecord() : nullptr;
  if (row) {
    StreetSettings& s = settings;
    const bool figure = s.Mode == kStreetFigureStyle;
    // The targets are listed by group, the figure style using its own _O fields. The fourth group
    // has a colour and a width but no layer, hence three entries here and four below.
    int* layers[3] = {figure ? &s.LLayer_O : &s.LLayer, figure ? &s.PLayer_O : &s.PLayer,
                      figure ? &s.TLayer_O : &s.TLayer};
    int* colors[4] = {figure ? &s.LColor_O : &s.LColor, figure ? &s.PColor_O : &s.PColor,
                      figure ? &s.TColor_O : &s.TColor, &s.CColor};
    int* widths[4] = {figure ? &s.LWidth_O : &s.LWidth, figure ? &s.PWidth_O : &s.PWidth,
                      figure ? &s.TWidth_O : &s.TWidth, &s.CWidth};
    for (int g = 0; g < (figure ? 4 : 3); ++g) {
      // AskTakeFromDrawing leaves a single group marked, so the first hit is the one the list was
      // opened for.
      if (!list_requests_.ListAttr[g]) continue;
      if (g < 3) *layers[g] = row->layer;
      *colors[g] = row->color;
      *widths[g] = row->width;
      break;
    }
  }
  list_requests_ = StreetRequests{};
  Selector = MainSelector();
  RequestOptionDialog();
}

void CStreet::MainDialogClosed(int result) {
  StreetDialogBase& d = DialogOfMode();
  if (result != 1) {
    End();
    return;
  }
  TextStyleIndex = d.TextStyleIndex;
  TextStyle = d.TextStyle;
  DialogRequest = d.DialogRequest;
  ReferenceRequest = d.ReferenceRequest;
  requests = d.requests;
  // Served from the command's copies from now on; left in the dialog, they would be read again at
  // its next close.
  d.DialogRequest = 0;
  d.ReferenceRequest = 0;
  // The order of these tests matters: a pick or the text-size dialog interrupts the option dialog,
  // so both leave before anything is saved or placed.
  if (ReferenceRequest == 1) {
    RequestPoints(1, 0);
    return;
  }
  if (DialogRequest == annotation::kRequestTextSize) {
    Selector = kSelectTextSize;
    RequestOptionDialog();
    return;
  }
  // A take-from-drawing request closes the dialog without its checks: the
  // settings are written only once they have passed them.
  command::CommandApp* app = command::TheCommandApp();
  if (app && !requests.Any()) SaveStreetSettings(*app, settings, settings.Mode);
  if (DialogRequest == annotation::kRequestSwitchMode) {
    DialogRequest = 0;
    // The window position and the save above belong to the style being left, so both come before
    // the mode changes.
    DialogRect = d.WindowRect;
    DialogRectValid = 1;
    settings.Mode = settings.Mode == kStreetFigureStyle ? kStreetLineStyle : kStreetFigureStyle;
    Selector = MainSelector();
    RequestOptionDialog();
    return;
  }
  if (AskTakeFromDrawing()) return;
  PreparePlacement();
  BeginStep();
}

// Serves one request per closing and drops the rest: if rise and pitch are both marked, only the
// rise is measured. The order is distances, then attributes picked from the drawing, then the
// attribute list. False means nothing was asked and placing may go on.
bool CStreet::AskTakeFromDrawing() {
  const StreetRequests r = requests;
  const int groups = settings.Mode == kStreetFigureStyle ? 4 : 3;
  command::CommandApp* app = command::TheCommandApp();
  requests = StreetRequests{};
  if (r.PickRise || r.PickPitch) {
    (r.PickRise ? requests.PickRise : requests.PickPitch) = 1;
    if (app) app->SetReferencePrompts(51421, 51422, 0);
    RequestPoints(2, 1);
    return true;
  }
  for (int g = 0; g < groups; ++g)
    if (r.PickAttr[g]) {
      requests.PickAttr[g] = 1;
      RequestPoints(1, 0);
      return true;
    }
  for (int g = 0; g < groups; ++g)
    if (r.ListAttr[g]) {
      list_requests_ = StreetRequests{};
      // Kept apart from requests, which stays empty here, so OnInputDone cannot mistake a list
      // request for a pick.
      list_requests_.ListAttr[g] = 1;
      Selector = kSelectAttributeList;
      RequestOptionDialog();
      return true;
    }
  return false;
}

void CStreet::OnInputDone(int result, command::CommandView* view) {
  if (!running_) return;
  command::CommandView* v = view ? view : View;
  if (result == 1) {
    if (ReferenceRequest == 1) {
      // Zero means nothing was hit and a new pick is already requested, so the dialog must wait.
      // The other results go on to reopen it.
      if (TakePickedText(v) == 0) return;
    } else if (ReferenceRequest != 0) {
      annotation::MeasureStyleValue(ReferenceRequest, v, Document, &TextStyle);
    } else if (requests.PickRise || requests.PickPitch) {
      double value = 0;
      if (draw::TakeMeasurement(result, draw::Measure::kDistance, nullptr, &value)) {
        const double scale = Document ? Document->page_settings().drawing_scale : 1.0;
        // With paper sizes the distance is multiplied by the drawing scale, so 500 at a scale of
        // 0.01 gives 5; otherwise the unit ratio is divided out.
        value = settings.Plotsize == 1 ? value * scale : value / draw::UnitRatio(Document);
        if (requests.PickRise) {
          settings.Rise = value;
        } else {
          settings.Pitch = value;
          if (draw::EditCheckOn()) settings.PitchFlag = 1;
        }
      }
    } else {
      bool any = false;
      for (int g = 0; g < 4; ++g) any = any || requests.PickAttr[g];
      if (any && !TakePickedAttributes(v)) {
        // A miss keeps the request flags, so the repeated pick still knows its group.
        platform::ErrorBeep();
        RequestPoints(1, 0);
        return;
      }
    }
  }
  requests = StreetRequests{};
  // The text-size dialog keeps its reference request when it comes back; for the main dialog it is
  // finished.
  if (Selector != kSelectTextSize) ReferenceRequest = 0;
  RequestOptionDialog();
}

bool CStreet::TakePickedAttributes(command::CommandView* view) {
  annotation::PickedAttributes picked;
  if (!annotation::PickAttributesAtCursor(view, &picked)) return false;
  StreetSettings& s = settings;
  const bool figure = s.Mode == kStreetFigureStyle;
  int* layers[3] = {figure ? &s.LLayer_O : &s.LLayer, figure ? &s.PLayer_O : &s.PLayer,
                    figure ? &s.TLayer_O : &s.TLayer};
  int* colors[4] = {figure ? &s.LColor_O : &s.LColor, figure ? &s.PColor_O : &s.PColor,
                    figure ? &s.TColor_O : &s.TColor, &s.CColor};
  int* widths[4] = {figure ? &s.LWidth_O : &s.LWidth, figure ? &s.PWidth_O : &s.PWidth,
                    figure ? &s.TWidth_O : &s.TWidth, &s.CWidth};
  for (int g = 0; g < 4; ++g) {
    if (!requests.PickAttr[g]) continue;
    // Only the low twelve bits are the layer number: 0x1005 gives 5. The layer comes from the head
    // record, colour and width from the source record.
    if (g < 3) *layers[g] = picked.head->layer() & 0x0FFF;
    *colors[g] = picked.source->color();
    *widths[g] = picked.source->width();
    break;
  }
  return true;
}

// Returns 1 when the style was taken, 0 when nothing was hit and a new pick runs, and -1 when the
// primitive gives no text attributes, which leaves the settings as they were.
int CStreet::TakePickedText(command::CommandView* view) {
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  command::CommandApp* app = command::TheCommandApp();
  const int index = doc && picks && app ? picks->PickText({app->entered_point(0).x,
                                                            app->entered_point(0).y})
                                        : -1;
  if (index < 0 || index >= doc->used_count()) {
    platform::ErrorBeep();
    RequestPoints(1, 0);
    return 0;
  }
  ::TextStyle style{};
  std::string text;
  double box[2] = {}, rotation = 0, value = 0;
  std::uint16_t alignment = 0;
  std::int8_t style_index = -1;
  if (!document::GetTextAttributes(*doc, index, &style, &text, box, &rotation, &alignment,
                                   &style_index, &value))
    return -1;
  TextStyle = style;
  TextStyleIndex = style_index;
  // For the text-size dialog the style alone is wanted. The main dialog also takes over the number
  // format and the attributes of the text.
  if (Selector != kSelectTextSize) {
    namespace sf = text::style_field;
    const int unit = style.bytes[sf::kUnit];
    // Turns the style's unit code into the index of the unit list on the attribute page: 17
    // becomes 2, which is "m", and an unlisted code becomes 0, "mm".
    settings.Unit = unit == 16 ? 3 : unit == 17 ? 2 : unit == 18 ? 1 : 0;
    // The byte is read as signed because the number of decimals may be negative: 0xFE becomes -2.
    settings.Decimal = static_cast<std::int8_t>(style.bytes[sf::kDecimalCount]);
    const int flags = style.bytes[sf::kNumericFlags];
    // One bit per option: flags of 5 set Zero and Comma and clear Marume.
    settings.Zero = flags & 1 ? 1 : 0;
    settings.Marume = flags & 2 ? 1 : 0;
    settings.Comma = flags & 4 ? 1 : 0;
    const PrimitiveRecord* r = doc->RecordAt(index);
    if (settings.Mode == kStreetFigureStyle) {
      settings.CColor = r->color();
      settings.CWidth = r->width();
    } else {
      settings.TLayer = r->layer() & 0x0FFF;
      settings.TColor = r->color();
      settings.TWidth = r->width();
    }
  }
  return 1;
}

}  // namespace commands::arch
