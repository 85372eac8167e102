/*
 * Runs the interactive leader command, from its option dialog through the picked points to the
 * records added to the drawing. Start loads the settings and opens the dialog, or goes straight to
 * input. An accepted dialog passes through PrepareLeader to BeginStep, and OnPoint then moves Step
 * from 0 (start) to 1 (bend) and, for a free angle, 2 (end). Rubber band and commit share
 * PreviewRecords, so what is stored is what was last built there. Requests to measure or pick from
 * the drawing leave the dialog, come back through OnInputDone and reopen it.
 */
#include "commands/annotation/leader_command.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/command_dispatch.h"
#include "command/command_app.h"
#include "app/style_dialog_host.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/annotation/annotation_scale.h"
#include "commands/annotation/annotation_subdialogs.h"
#include "commands/annotation/dimension_settings.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/stretch_geometry.h"
#include "commands/layer/attribute_boxes.h"
#include "commands/layer/attribute_list.h"
#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "document/text_edit.h"
#include "geometry/angles.h"
#include "geometry/attribute_word.h"
#include "geometry/record_buffer.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/dialogs/text_size_dialog.h"
#include "text/style_record.h"
#include "text/text_layout.h"
#include "text/text_services.h"
#include "command/drawing_pixel.h"

namespace commands::annotation {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace tf = geometry::fields::text;

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Compares each axis on its own with a tolerance of 1e-6, so points computed along different ways
// still count as one. BuildClassic uses it to tell a segment without length from a real one.
bool Within(Point2d a, Point2d b) {
  return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6;
}

// The view measures the leader's text for the frame fitted around it.
class ViewOutline : public document::TextOutlineSource {
 public:
  explicit ViewOutline(command::CommandView* view) : view_(view) {}
  bool GetTextOutline(const PrimitiveRecord* text, int available, double x[5],
                      double y[5]) override {
    // Without a view this answers false, the same answer as a view that cannot measure.
    return view_ && view_->GetTextOutline(text, available, x, y);
  }

 private:
  command::CommandView* view_;
};

}  // namespace

CLeader::CLeader()
    : classic_dialog_(std::make_unique<CLeaderDlg>()),
      figure_dialog_(std::make_unique<CLeaderFigureDlg>()),
      list_dialog_(std::make_unique<layer::CAttribListDlg>()) {}

CLeader::~CLeader() = default;

// ----- Life cycle

int CLeader::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  // A start without view or document only beeps: running_ is not set, so OnPoint, UpdateRubberBand
  // and OnInputDone go on ignoring whatever arrives.
  if (!view || !document) {
    platform::ErrorBeep();
    return 0;
  }
  command::CCommand::Start(view, document, mode);
  command::CommandApp* app = command::TheCommandApp();
  if (app) LoadLeaderSettings(*app, &settings);
  // The dialog is built on a reference to the host, so the host must exist first. Both are made
  // once and kept for later starts of the same object.
  if (app && !size_dialog_) {
    style_host_ = std::make_unique<AppStyleDialogHost>();
    size_dialog_ = std::make_unique<text::CTextSizeDlg>(*style_host_);
  }
  FreeBuffers();
  Step = 0;
  StartPoint = BendPoint = EndPoint = FreeBendPoint = {};
  LeaderAngle = TextWidth = 0;
  PreviewCount = 0;
  View = view;
  Document = document;
  LoadTextStyle();
  // Needs the loaded settings, because settings.Mode decides which of the two option dialogs is
  // meant.
  PendingDialog = OptionDialogOfMode();
  DialogRectValid = 0;
  DialogRequest = kRequestNone;
  ReferenceRequest = 0;
  requests = list_requests_ = LeaderRequests{};
  running_ = true;
  // Without a dialog nobody else calls PrepareLeader, so it has to run here before the first step;
  // otherwise the dialog's OK does it.
  if (no_dialog()) {
    PrepareLeader();
    BeginStep();
  } else {
    RequestOptionDialog();
  }
  return 0;
}

// Clears running_ first, so late input finds the command closed, then drops the buffers and the
// view and document pointers before the base class ends. Cancelling an option dialog ends here
// too.
int CLeader::End() {
  running_ = false;
  FreeBuffers();
  Step = 0;
  View = nullptr;
  Document = nullptr;
  requests = list_requests_ = LeaderRequests{};
  DialogRequest = kRequestNone;
  ReferenceRequest = 0;
  return command::CCommand::End();
}

int CLeader::OptionDialogOfMode() const {
  return settings.Mode == kFigureLeaderMode ? kLeaderFigureDialog : kLeaderDialog;
}

LeaderDialogBase& CLeader::DialogOfMode() {
  if (settings.Mode == kFigureLeaderMode) return *figure_dialog_;
  return *classic_dialog_;
}

// Reads the style of the leader's own settings section and looks up its index among the document
// styles. The lookup gets a copy, so nothing it writes through the pointer can reach TextStyle.
void CLeader::LoadTextStyle() {
  if (command::CommandApp* app = command::TheCommandApp())
    ReadTextStyleProfile(app->CommandProfile(), &TextStyle, kLeaderSection, kTextStylePrefix);
  ::TextStyle registered = TextStyle;
  TextStyleIndex = document::FindOrAddTextStyle(&registered);
}

void CLeader::SaveTextStyle() {
  if (command::CommandApp* app = command::TheCommandApp())
    WriteTextStyleProfile(app->CommandProfile(), TextStyle, kLeaderSection, kTextStylePrefix);
}

// Fixes what stays constant while points are entered: the folded angle, whether the angle is free,
// and the kind of start mark. It must run after settings change and before BeginStep, since
// StartMarkKind decides how many records the preview reserves and FreeAngle how many points are
// asked. The mark kind comes from a different function in each mode, so a switch of mode makes the
// old value meaningless.
void CLeader::PrepareLeader() {
  SaveTextStyle();
  FoldedAngle = FoldLeaderAngle(settings.Angle);
  FreeAngle = settings.AngleFlag ? 0 : 1;
  if (settings.Mode == kFigureLeaderMode) {
    StartMarkKind = FigureLeaderMarkCode(settings.ArrowFlag != 0, settings.MarkType_O,
                                         settings.ArrowSize1, settings.ArrowSize2);
  } else {
    StartMarkKind = ClassicLeaderMarkKind(settings.ArrowFlag != 0, settings.MarkType,
                                          settings.ArrowLength, settings.ArrowAngle);
  }
}

// Request points into PreviewRecords, so the rubber band pointer and count are cleared together
// with the buffer. Left set, they would refer to freed memory.
void CLeader::FreeBuffers() {
  PreviewRecords.clear();
  PreviewRecords.shrink_to_fit();
  WorkRecords.clear();
  WorkRecords.shrink_to_fit();
  PreviewCount = 0;
  Request.rubber_records = nullptr;
  Request.rubber_count = 0;
}

void CLeader::AbortWithMessage(int message) {
  Step = 0;
  EndWithMessage(message);
}

// Turns the lengths of the settings into drawing units, with Plotsize choosing whether they are
// read as paper sizes. An offset or rise whose flag is off becomes 0, so later geometry need not
// look at the flags. Without a document the values pass unchanged. TakeMeasured goes the opposite
// way.
void CLeader::ConvertSizes() {
  const LeaderSettings& s = settings;
  const bool paper = s.Plotsize != 0;
  auto draw = [&](double v) { return Document ? ToDrawingLength(*Document, v, paper) : v; };
  DrawLength = draw(s.Length);
  DrawArrowLength = draw(s.ArrowLength);
  DrawOffset = s.OffsetFlag ? draw(s.Offset) : 0.0;
  DrawRise = s.RiseFlag ? draw(s.Rise) : 0.0;
  DrawArrowSize1 = draw(s.ArrowSize1);
  DrawArrowSize2 = draw(s.ArrowSize2);
}

// The base angle is worked out first because Shape() copies EffectiveBaseAngle into the shape
// whose effective angle is then asked. The drafter's angle is read only while the view has its
// drafter on, and 0 stands in otherwise.
void CLeader::UpdateAngles() {
  const bool drafter = View && View->DrafterOn();
  EffectiveBaseAngle = LeaderBaseAngle(drafter, drafter ? View->DrafterAngle() : 0.0,
                                       settings.BaseAngleFlag != 0, settings.BaseAngle);
  EffectiveAngle = Shape().effective();
}

// Collects the inputs of CalcLeaderPoints. It takes DrawLength and EffectiveBaseAngle as they are,
// so ConvertSizes and UpdateAngles must have run since the settings, the scale or the drafter
// changed.
LeaderShape CLeader::Shape() const {
  LeaderShape shape;
  shape.fixed_angle = settings.AngleFlag != 0;
  shape.folded = FoldedAngle;
  shape.base = EffectiveBaseAngle;
  shape.increment = settings.IncrementA;
  shape.fixed_length = settings.LengthFlag != 0;
  shape.length = DrawLength;
  return shape;
}

bool CLeader::ShiftHeld() const { return (Request.flags & command::kFlagShift) != 0; }

Point2d CLeader::AnsweredPoint(command::CommandView* view) const {
  // Ctrl takes the cursor as it is, without the snap.
  if ((Request.flags & command::kFlagCtrl) && view)
    return command::DrawingPointAtPixel(*view, Request.cursor.x, Request.cursor.y);
  return {Request.world.x, Request.world.y};
}

// ----- Input steps

void CLeader::BeginStep() {
  InitInputRequest(&Request);
  Request.point_input = 1;
  Request.input_kind = command::kKindPoint2D;
  int prompt = kPromptStart;
  // The template is built before input starts, so the rubber band has its buffer from the first
  // cursor move. Sizes and angles come before it, since the template is laid out with them. When
  // building fails the command has already been ended, so the method returns without asking for a
  // point.
  if (Step == 1) {
    Request.document = Document;
    ConvertSizes();
    UpdateAngles();
    if (!BuildPreviewTemplate()) return;
    prompt = FreeAngle ? kPromptAngle : kPromptEnd;
    // Shift belongs to the leader's own angle snap.
    Request.free_direction = 1;
  } else if (Step == 2) {
    // With a fixed length the second segment needs no exact end point, so the click is taken as a
    // plain selection rather than as a point. The cursor position still goes into UpdatePreview as
    // the end.
    if (settings.LengthFlag) {
      Request.input_kind = command::kKindSelect;
      Request.point_input = 0;
    }
    Request.document = Document;
    Request.rubber_records = PreviewRecords.empty() ? nullptr : PreviewRecords.data();
    Request.rubber_count = PreviewRecords.empty() ? 0 : PreviewCount;
    Request.free_direction = 1;
    prompt = kPromptEnd;
  }
  Request.prompt = command::PromptText(prompt);
  ShowPrompt(Request.prompt);
  StartInput(&Request);
}

// Handles one answer of the current step. With a fixed angle the second click commits: start,
// bend, done. With a free angle the second click only fixes the bend and the third commits. After
// a commit Step returns to 0, so leaders can be drawn one after another.
void CLeader::OnPoint(command::CommandView* view) {
  if (!running_) return;
  // Stepping back undoes one click. From step 1 the preview is dropped, since it was built for a
  // start point that will be picked anew; from step 2 BeginStep rebuilds it around the same start.
  if (draw::StepsBack(Request)) {
    if (Step == 0) {
      draw::BackFromFirstStep(*this, true);
    } else if (Step == 1) {
      FreeBuffers();
      Step = 0;
      BeginStep();
    } else {
      Step = 1;
      BeginStep();
    }
    return;
  }
  if (Request.button != 1 || !view) {
    BeginStep();
    return;
  }
  const Point2d p = AnsweredPoint(view);
  if (Step == 0) {
    StartPoint = p;
    // The view that was clicked decides which drawing the leader belongs to; later clicks are
    // checked against this Document and asked again if they are refused.
    View = view;
    if (view->Document()) Document = view->Document();
    Step = 1;
    BeginStep();
    return;
  }
  if (PreviewRecords.empty() || draw::RefusedFromOtherDrawing(view, Document)) {
    BeginStep();
    return;
  }
  if (Step == 1) {
    BendPoint = p;
    // The preview is rebuilt for the clicked point before anything is committed, as the records
    // still show the last cursor move. This call also sets FreeBendPoint, from which the next step
    // starts.
    UpdatePreview(p, p, true);
    if (!FreeAngle) {
      // False means AbortWithMessage has already ended the command, so no new step may begin.
      if (!CommitLeader()) return;
      Step = 0;
      BeginStep();
      return;
    }
    // Typed coordinates of the next point are relative to the bend.
    view->SetLastPoint({FreeBendPoint.x, FreeBendPoint.y, 0.0});
    Step = 2;
    BeginStep();
    return;
  }
  EndPoint = p;
  UpdatePreview(FreeBendPoint, EndPoint, true);
  if (!CommitLeader()) return;
  Step = 0;
  BeginStep();
}

// Follows the cursor by rewriting the existing preview records. The sizes are converted again at
// each move, so the marks and offsets follow the document's current scale. In step 1 the cursor
// serves as both bend and end; in step 2 the bend stays at FreeBendPoint.
void CLeader::UpdateRubberBand() {
  if (!running_ || !Request.rubber_records || PreviewRecords.empty()) return;
  if (command::CommandView* v = view(); v && v != View) View = v;
  ConvertSizes();
  const Point2d c = AnsweredPoint(View);
  if (Step == 1) UpdatePreview(c, c, false);
  else if (Step == 2) UpdatePreview(FreeBendPoint, c, false);
}

// ----- Geometry and records

bool CLeader::HasText() const { return settings.TextFlag && !settings.Text.empty(); }

// Starts from the document's current attributes and replaces layer, colour, line type and width
// when the leader has line attributes of its own. The group is left as the document gave it.
PrimitiveRecord CLeader::LinePen() const {
  PrimitiveRecord pen{};
  if (Document) Document->GetCurrentAttributes(&pen);
  if (settings.AtribL) {
    geometry::SetPrimitiveLayer(settings.LLayer, &pen);
    pen.set_color(static_cast<std::uint8_t>(settings.LColor));
    pen.set_ltype(static_cast<std::uint8_t>(settings.LLtype));
    pen.set_width(static_cast<std::uint8_t>(settings.LWidth));
  }
  return pen;
}

// All three points lie on the start point. The leader has no extent yet, but its records can be
// built and counted.
LeaderPoints CLeader::TemplatePoints() const {
  return {StartPoint, StartPoint, StartPoint, EffectiveBaseAngle, 0};
}

LeaderTextPlace CLeader::TemplateTextPlace() const {
  return {StartPoint, StartPoint,
          LeaderTextAlignment(settings.TextPos, settings.XOrigin, settings.YOrigin, 0)};
}

// Allocates both buffers once per leader, so cursor moves only rewrite records in place. The
// classic layout is fixed: record 0 is the first segment, record 1 the shelf, then the mark, the
// text and an end marker. A figure varies in length, so it is built once to measure it and again
// into the buffer. Running out of memory, or passing buffer_limit_, ends the command and returns
// false.
bool CLeader::BuildPreviewTemplate() {
  FreeBuffers();
  const std::size_t text_length = HasText() ? settings.Text.size() : 0;
  int size = 0;
  try {
    if (settings.Mode == kFigureLeaderMode) {
      // Sized from what is built: the figure and its package at the start
      // point, with room for the marks, the frame and the segments that
      // appear as the leader opens.
      const int text_records = geometry::TextRecordCount(text_length);
      WorkRecords.assign(text_records + 1, geometry::EndMarkerRecord());
      const int built = MakeFigureRecords(TemplatePoints(), TemplateTextPlace(), true, false, -1);
      // The margin covers growth while the leader opens. If the first build took 12 records and
      // the text needs 3, the buffer gets 2 * (12 + 3) + 64 = 94.
      size = 2 * (built + text_records) + 64;
    } else {
      size = 10 + (text_length ? geometry::TextRecordCount(text_length) : 0);
    }
    if (buffer_limit_ > 0 && size > buffer_limit_) throw std::bad_alloc();
    PreviewRecords.assign(size, PrimitiveRecord{});
    WorkRecords.assign(size, PrimitiveRecord{});
  } catch (const std::bad_alloc&) {
    // A leader that cannot be shown cannot be committed either.
    FreeBuffers();
    AbortWithMessage(kMessageFull);
    return false;
  }
  if (settings.Mode == kFigureLeaderMode) {
    PreviewCount = MakeFigureRecords(TemplatePoints(), TemplateTextPlace(), true, false, size);
  } else {
    const PrimitiveRecord pen = LinePen();
    PreviewRecords[0] = PreviewRecords[1] = pen;
    for (int i = 0; i < 2; ++i) {
      PreviewRecords[i].set_type(geometry::OBJ_LINE);
      PreviewRecords[i].set_nrec(1);
    }
    int t = 2 + ClassicMarkRecordCount(StartMarkKind);
    // One record is held back for the end marker. With a text of 3 records, size is 13; after a
    // mark of 4 records t is 6, which leaves 13 - 6 - 1 = 6 for the text. A failed text adds
    // nothing to t.
    if (HasText()) t += std::max(0, BuildTextRecords(PreviewRecords.data(), t, size - t - 1));
    PreviewRecords[t] = geometry::EndMarkerRecord();
    PreviewCount = t;
    BuildClassic(StartPoint, StartPoint);
  }
  Request.rubber_records = PreviewRecords.data();
  Request.rubber_count = PreviewCount;
  return true;
}

// Writes the text at StartPoint in the leader's style and returns the number of records, or 0 when
// it has no document, too little room or no result. Style, angle and alignment go in through the
// document's current text setting, which is pushed before and popped straight after MakeText so
// that the user's setting survives. Callers move the text to its real place later or only measure
// it.
int CLeader::BuildTextRecords(PrimitiveRecord* records, int index, int capacity) {
  const std::string text = settings.Mode == kFigureLeaderMode && !HasText() ? "" : settings.Text;
  if (!records || !Document || capacity < geometry::TextRecordCount(text.size())) return 0;
  document::TextStylesForDocument& styles = document::DocumentTextStyles();
  styles.PushTextSetting();
  document::CurrentTextSetting& current = styles.CurrentSetting();
  current.style = TextStyle;
  current.angle = EffectiveBaseAngle;
  current.alignment = LeaderTextAlignment(settings.TextPos, settings.XOrigin, settings.YOrigin, 0);
  const int n = Document->MakeText(records + index, text, StartPoint.x, StartPoint.y, 0.0);
  styles.PopTextSetting();
  if (n <= 0) return 0;
  PrimitiveRecord* head = records + index;
  if (settings.Mode == kFigureLeaderMode) {
    // In figure mode the text measured here takes the line attributes; the text attributes are
    // applied to the finished figure in MakeFigureRecords instead.
    if (settings.AtribL) {
      geometry::SetPrimitiveLayer(settings.LLayer, head);
      head->set_color(static_cast<std::uint8_t>(settings.LColor));
      head->set_width(static_cast<std::uint8_t>(settings.LWidth));
    }
  } else if (settings.AtribT) {
    geometry::SetPrimitiveLayer(settings.TLayer, head);
    head->set_color(static_cast<std::uint8_t>(settings.TColor));
    head->set_width(static_cast<std::uint8_t>(settings.TWidth));
  }
  head->set_ltype(1);
  return n;
}

// Asks the view first and falls back to the plain text layout when there is no view or it cannot
// measure. The width is the distance between corners 1 and 2 of the outline, so it holds for
// turned text as well: corners (0, 0) and (3, 4) give 5.
double CLeader::MeasureTextWidth(const PrimitiveRecord* text, int available) {
  double xs[5] = {}, ys[5] = {};
  if (!View || !View->GetTextOutline(text, available, xs, ys)) {
    text::TextLayoutContext context;
    if (Document) {
      context.drawing_scale = Document->page_settings().drawing_scale;
      context.half_width_ratio = Document->text_values().single_byte_width_ratio;
    }
    context.text_measure_mode = 1;
    text::GetTextOutline(text, available, context, xs, ys);
  }
  return std::hypot(xs[2] - xs[1], ys[2] - ys[1]);
}

// Both commit and rubber band come through here. The final flag matters only to a figure, whose
// text style is then registered in the document; the classic leader registers its style in
// CommitClassic.
void CLeader::UpdatePreview(Point2d guess, Point2d cursor, bool final) {
  if (PreviewRecords.empty()) return;
  if (settings.Mode == kFigureLeaderMode) BuildFigure(guess, cursor, final);
  else BuildClassic(guess, cursor);
  Request.rubber_count = PreviewCount;
}

// Rewrites the fixed records of the classic leader for bend guess g and cursor c. The count never
// changes here, so a segment, mark or text that has no extent yet keeps its place and is dropped
// only at commit.
void CLeader::BuildClassic(Point2d g, Point2d c) {
  UpdateAngles();
  const bool bend_step = Step <= 1;
  const LeaderPoints p = CalcLeaderPoints(Shape(), bend_step, StartPoint, g, c, ShiftHeld(),
                                          &LeaderSideFlag(), &LeaderAngle, &FreeBendPoint);
  PrimitiveRecord* r = PreviewRecords.data();
  Set(r, line::x1, p.start.x), Set(r, line::y1, p.start.y);
  Set(r, line::x2, p.bend.x), Set(r, line::y2, p.bend.y);
  Set(r + 1, line::x1, p.bend.x), Set(r + 1, line::y1, p.bend.y);
  Set(r + 1, line::x2, p.end.x), Set(r + 1, line::y2, p.end.y);
  // The line a mark cuts back: the first segment, or the shelf when the
  // first segment has no length.
  const bool shelf_is_h = Within(p.start, p.bend) && !Within(p.bend, p.end);
  PrimitiveRecord* h = shelf_is_h ? r + 1 : r;
  Point2d h_start{Get(h, line::x1), Get(h, line::y1)};
  const Point2d h_end{Get(h, line::x2), Get(h, line::y2)};
  const PrimitiveRecord pen = LinePen();
  const int fill = settings.AtribL ? settings.LColor : pen.color();
  // The mark may move h_start along the line, which is why it is passed by pointer and written
  // back into the line below. The other end of the line is left alone.
  MakeClassicMark(StartMarkKind, p.start, LeaderAngle, EffectiveBaseAngle, DrawArrowLength,
                  settings.ArrowAngle, pen, fill, &h_start, h_end, r + 2);
  Set(h, line::x1, h_start.x), Set(h, line::y1, h_start.y);
  const int t = 2 + ClassicMarkRecordCount(StartMarkKind);
  if (!HasText() || t >= PreviewCount) return;
  PrimitiveRecord* text = r + t;
  // A style marked scale independent keeps its sizes as they are; any other is multiplied by the
  // writing scale. This must happen before MeasureTextWidth, because the width decides where the
  // text and the end of the shelf go.
  const double u = TextStyle.bytes[text::style_field::kScaleIndependent] || !Document
                       ? 1.0
                       : WritingScaleFactor(*Document);
  Set(text, tf::haba, u * text::StyleDouble(TextStyle, text::style_field::kWidth));
  Set(text, tf::takasa, u * text::StyleDouble(TextStyle, text::style_field::kHeight));
  Set(text, tf::kankaku, u * text::StyleDouble(TextStyle, text::style_field::kSpacing));
  Set(text, tf::pitch, u * text::StyleDouble(TextStyle, text::style_field::kLineSpacing));
  Set(text, tf::kaiten, EffectiveBaseAngle);
  TextWidth = MeasureTextWidth(text, PreviewCount - t);
  LeaderTextValues v{settings.TextPos, settings.XOrigin, settings.YOrigin, DrawOffset, DrawRise,
                     TextWidth};
  const LeaderTextPlace place =
      PlaceLeaderText(p, v, bend_step && FreeAngle);
  // The shelf gets its end a second time: the first came from the cursor, this one from the placed
  // text. A leader without text has returned above and keeps the first.
  Set(r + 1, line::x2, place.shelf_end.x), Set(r + 1, line::y2, place.shelf_end.y);
  Set(text, tf::x, place.text.x);
  Set(text, tf::y, place.text.y);
  Set(text, tf::genten, place.alignment);
}

// Builds the whole figure anew at each move. The text is first written into WorkRecords only to
// learn its width; that width gives the end of the shelf, and only then can the figure be made
// with its final points.
void CLeader::BuildFigure(Point2d g, Point2d c, bool final) {
  UpdateAngles();
  const bool bend_step = Step <= 1;
  LeaderPoints p = CalcLeaderPoints(Shape(), bend_step, StartPoint, g, c, ShiftHeld(),
                                    &LeaderSideFlag(), &LeaderAngle, &FreeBendPoint);
  TextWidth = 0;
  if (BuildTextRecords(WorkRecords.data(), 0, static_cast<int>(WorkRecords.size())) > 0)
    TextWidth = MeasureTextWidth(WorkRecords.data(), static_cast<int>(WorkRecords.size()));
  LeaderTextValues v{settings.TextPos, settings.XOrigin, settings.YOrigin, DrawOffset, DrawRise,
                     TextWidth};
  const LeaderTextPlace place = PlaceLeaderText(p, v, bend_step && FreeAngle);
  p.end = place.shelf_end;
  const int n = MakeFigureRecords(p, place, false, final, static_cast<int>(PreviewRecords.size()));
  // A figure that does not fit keeps the last one shown.
  if (n > 0) PreviewCount = n;
}

// Builds the leader and its package and copies them into PreviewRecords, leader first. It returns
// the records written, or 0 when either part fails or does not fit, in which case PreviewRecords
// is untouched. A negative capacity only measures. Current attributes and text setting are changed
// for the duration of the call, so every path after the two pushes has to reach the two pops at
// the end.
int CLeader::MakeFigureRecords(const LeaderPoints& p, const LeaderTextPlace& place,
                               bool template_layout, bool final, int capacity) {
  if (!Document) return 0;
  document::COrvaneDoc& doc = *Document;
  const LeaderSettings& s = settings;
  const int group = GetGroupNumber();
  const int refno = doc.GetFreeLeaderRefNo(1);
  doc.PushAttributes();
  document::TextStylesForDocument& styles = document::DocumentTextStyles();
  styles.PushTextSetting();
  if (s.AtribL) {
    document::CurrentAttributes& current = doc.current_attributes();
    current.layer = static_cast<std::uint16_t>(s.LLayer & 0x0FFF);
    current.color = static_cast<std::uint8_t>(s.LColor);
    current.ltype = static_cast<std::uint8_t>(s.LLtype);
    current.width = static_cast<std::uint8_t>(s.LWidth);
    if (group >= 0) current.group = static_cast<std::uint16_t>(group);
  }
  styles.CurrentSetting().style = TextStyle;

  document::LeaderValues v;
  // TextRect 0, 1 and 2 become frames 1, 2 and 3, and any other value means no frame. For example,
  // TextRect 2 gives frame 3, the one case that also passes a width of 1.0 and Magnify as the
  // height.
  const int frame = s.TextRect == 0 ? 1 : s.TextRect == 1 ? 2 : s.TextRect == 2 ? 3 : 0;
  v.leadid = static_cast<std::uint8_t>(frame);
  v.ledadflag = static_cast<std::uint8_t>(s.TextRect == 1 || s.TextRect == 2 ? 6 : 0);
  const int code = StartMarkKind;
  v.arrowstyle1 = static_cast<std::uint8_t>(code);
  v.textpos = 0;
  v.xs = {p.start.x, p.bend.x, p.end.x};
  v.ys = {p.start.y, p.bend.y, p.end.y};
  // While the template is laid out the mark sizes stay at their defaults and the frame sits at the
  // start point; real sizes come with the first true preview.
  if (template_layout) {
    v.frame_x = StartPoint.x;
    v.frame_y = StartPoint.y;
  } else {
    FigureLeaderMarkSizes(code, DrawArrowSize1, DrawArrowSize2, &v.sa1, &v.sa2);
  }
  if (frame == 3) {
    v.frame_w = 1.0;
    v.frame_h = s.Magnify;
  }
  v.frame_rotate = EffectiveBaseAngle;
  v.text_x = place.text.x;
  v.text_y = place.text.y;
  v.text_angle = EffectiveBaseAngle;
  v.alignment = place.alignment;
  v.text = HasText() ? s.Text : std::string();

  int written = 0;
  geometry::RecordBuffer run;
  ViewOutline outline(View);
  const int k = document::MakeLeader(doc, v, &run, &outline);
  if (k > 0) {
    PrimitiveRecord* head = run.data();
    // Leader and package carry the same reference number, set here and again on the package head
    // below.
    Set(head, document::lead::refno, static_cast<std::uint16_t>(refno));
    for (int i = 1; i < k; ++i) {
      PrimitiveRecord& r = run[i];
      if (r.type() != geometry::OBJ_TEXT && r.type() != geometry::OBJ_NUMTEXT) continue;
      // The style is registered only for the final build. Doing it for previews would do the
      // lookup, and possibly add a style, at each cursor move.
      if (final) {
        ::TextStyle registered = TextStyle;
        Set(&r, tf::style, static_cast<std::int8_t>(document::FindOrAddTextStyle(&registered)));
      }
      r.set_ltype(1);
      if (s.AtribT) {
        r.set_color(static_cast<std::uint8_t>(s.TColor));
        r.set_width(static_cast<std::uint8_t>(s.TWidth));
      }
      // Only the first text of the leader run is changed. In the package below, each text record
      // gets the text attributes.
      break;
    }
    geometry::RecordBuffer package = document::MakeLeaderPackage(doc, head, k);
    const int m = package.empty() ? 0 : package[0].nrec();
    if (m > 0) {
      Set(&package[0], geometry::fields::package::refno, static_cast<std::uint16_t>(refno));
      if (s.AtribT) {
        for (int i = 1; i < m; ++i) {
          const int t = package[i].type();
          if (t != geometry::OBJ_TEXT && t != geometry::OBJ_NUMTEXT) continue;
          package[i].set_color(static_cast<std::uint8_t>(s.TColor));
          package[i].set_width(static_cast<std::uint8_t>(s.TWidth));
        }
      }
      if (capacity < 0) {
        // Only measuring: how many records the figure takes.
        written = k + m;
      } else if (k + m + 1 <= capacity) {
        // Checked: a long text never writes past the buffer.
        std::copy(run.data(), run.data() + k, PreviewRecords.begin());
        std::copy(package.data(), package.data() + m, PreviewRecords.begin() + k);
        PreviewRecords[k + m] = geometry::EndMarkerRecord();
        written = k + m;
      }
    }
  }
  styles.PopTextSetting();
  doc.PopAttributes();
  return written;
}

// Returns the group for new records, or -1 without a document. Without a group of its own the
// leader uses the current one; without GroupCont it uses the set number. Otherwise it asks for a
// free group from GroupNo on and stores the answer: with GroupNo 5 and 7 returned, GroupNo becomes
// 7. A result that is not positive is returned but not stored, so callers test for a negative
// number.
int CLeader::GetGroupNumber() {
  if (!Document) return -1;
  if (!settings.Group) return Document->current_attributes().group;
  if (!settings.GroupCont) return settings.GroupNo;
  const int r = Document->GetFreeGroup(settings.GroupNo);
  if (r > 0) settings.GroupNo = r;
  return r;
}

// True means the command goes on with the next leader, even if nothing was added; false means it
// has been ended with a message.
bool CLeader::CommitLeader() {
  return settings.Mode == kFigureLeaderMode ? CommitFigure() : CommitClassic();
}

// Adds each part of the preview as its own primitive inside one undo step, and skips the parts
// that have no extent. Document must be set. The walk advances by whole primitives, clipped to
// PreviewCount.
bool CLeader::CommitClassic() {
  document::COrvaneDoc& doc = *Document;
  const int group = GetGroupNumber();
  doc.Compact();
  doc.BeginUndoStep();
  for (int i = 0; i < PreviewCount;) {
    PrimitiveRecord* r = &PreviewRecords[i];
    const int n = std::min(geometry::RecordStep(*r), PreviewCount - i);
    bool add = false;
    switch (r->type()) {
      case geometry::OBJ_LINE:
        add = !(Get(r, line::x1) == Get(r, line::x2) && Get(r, line::y1) == Get(r, line::y2));
        break;
      case geometry::OBJ_CIRCLE:
        add = n >= 2 && Get(r, geometry::fields::circle::r) > 0;
        break;
      case geometry::OBJ_TEXT:
        if (HasText()) {
          ::TextStyle registered = TextStyle;
          Set(r, tf::style, static_cast<std::int8_t>(document::FindOrAddTextStyle(&registered)));
        }
        add = true;
        break;
      case geometry::OBJ_POLYLINE: {
        if (n < 4) break;
        const Point2d a{Get(r + 1, line::x1), Get(r + 1, line::y1)};
        const Point2d b{Get(r + 2, line::x1), Get(r + 2, line::y1)};
        const Point2d c{Get(r + 3, line::x1), Get(r + 3, line::y1)};
        auto same = [](Point2d u, Point2d w) { return u.x == w.x && u.y == w.y; };
        // A filled mark is stored only if its three corners differ pairwise; a mark of size 0 has
        // them all on one point and is left out.
        add = !same(a, b) && !same(b, c) && !same(a, c);
        break;
      }
      default:
        break;
    }
    if (add) {
      if (settings.Group && group >= 0)
        for (int k = 0; k < n; ++k)
          if (k == 0 || r->type() == geometry::OBJ_POLYLINE)
            r[k].set_group(static_cast<std::uint16_t>(group));
      const int index = doc.AddPrimitive(n, r);
      if (index < 0) {
        // What was added stays in the open undo step.
        doc.SetModifiedFlag(true);
        AbortWithMessage(kMessageFull);
        return false;
      }
      doc.DrawPrimitive(index, 1);
      doc.MarkPrimitiveCreated(index, 1);
    }
    i += n;
  }
  doc.SetModifiedFlag(true);
  return true;
}

bool CLeader::CommitFigure() {
  document::COrvaneDoc& doc = *Document;
  GetGroupNumber();
  if (PreviewCount <= 0 || PreviewRecords[0].type() != geometry::OBJ_LEADER) {
    platform::ErrorBeep();
    return true;
  }
  doc.Compact();
  doc.BeginUndoStep();
  // The length of the leader is read before the cleaning, because it marks where the package
  // starts in the buffer. If a is 10 and cleaning leaves 8, a package of 5 moves from index 10 to
  // index 8 and PreviewCount becomes 13.
  const int a = std::min<int>(PreviewRecords[0].nrec(), PreviewCount);
  const int leader = edit::RemoveZeroSegments(PreviewRecords.data());
  const int package = a < PreviewCount ? RemoveZeroPackageMembers(&PreviewRecords[a]) : 0;
  if (leader <= 0 || package <= 0) {
    // Nothing of it would show: a leader of no length is never committed.
    platform::ErrorBeep();
    return true;
  }
  // The package follows the cleaned leader directly.
  std::copy(PreviewRecords.begin(), PreviewRecords.begin() + leader, WorkRecords.begin());
  std::copy(PreviewRecords.begin() + a, PreviewRecords.begin() + a + package,
            WorkRecords.begin() + leader);
  std::copy(WorkRecords.begin(), WorkRecords.begin() + leader + package, PreviewRecords.begin());
  PreviewRecords[leader + package] = geometry::EndMarkerRecord();
  PreviewCount = leader + package;
  // Leader and package go in with one call, so the package lies at index + leader. Drawing and
  // marking below rely on that and treat the two as separate primitives.
  const int index = doc.AddPrimitive(leader + package, PreviewRecords.data());
  if (index < 0) {
    AbortWithMessage(kMessageFull);
    return false;
  }
  if (settings.AtribT) {
    document::SetLeaderTextAttribute(doc, index, 1, settings.TColor, 1);
    document::SetLeaderTextAttribute(doc, index, 3, settings.TWidth, 1);
  }
  doc.DrawPrimitive(index, 1);
  doc.DrawPrimitive(index + leader, 1);
  doc.MarkPrimitiveCreated(index, 1);
  doc.MarkPrimitiveCreated(index + leader, 1);
  doc.SetModifiedFlag(true);
  return true;
}

// ----- The option hand-off

int CLeader::ShowOptionDialog() {
  if (PendingDialog == kPendingTextSize && size_dialog_) {
    ShowTextSizeDialog(*this, *style_host_, *size_dialog_, Document, TextStyleIndex, TextStyle);
    return 0;
  }
  if (PendingDialog == kPendingAttributeList) {
    ShowAttributeList(*this, *list_dialog_, Document);
    return 0;
  }
  PendingDialog = OptionDialogOfMode();
  LeaderDialogBase& d = DialogOfMode();
  d.values = settings;
  d.requests = LeaderRequests{};
  d.Document = Document;
  d.TextStyleIndex = TextStyleIndex;
  d.TextStyle = TextStyle;
  d.DialogRequest = DialogRequest;
  d.ReferenceRequest = 0;
  // Without a recorded place the dialog opens where its template puts it.
  d.place_on_show = false;
  if (DialogRectValid) {
    d.place_at = DialogRect;
    d.place_on_show = true;
    DialogRectValid = 0;
  }
  draw::ShowCommandDialog(*this, d);
  return 0;
}

int CLeader::OptionDialogClosed(int result) {
  // The mode is stored at each close, whichever dialog it was and even after a cancel. A switch
  // made further down changes settings.Mode after this line, so it is this line at the next close
  // that stores it.
  if (command::CommandApp* app = command::TheCommandApp())
    app->CommandProfile().WriteInt(kLeaderSection, "Mode", settings.Mode);
  if (PendingDialog == kPendingTextSize) {
    TextSizeDialogClosed(result);
    return 0;
  }
  if (PendingDialog == kPendingAttributeList) {
    AttributeListClosed(result);
    return 0;
  }
  ClassicOrFigureDialogClosed(result);
  return 0;
}

void CLeader::ReopenOptionDialogInPlace() {
  DialogRect = DialogOfMode().WindowRect;
  DialogRectValid = 1;
  PendingDialog = OptionDialogOfMode();
  RequestOptionDialog();
}

void CLeader::TextSizeDialogClosed(int result) {
  DialogRequest = kRequestNone;
  if (result == 1 && size_dialog_) {
    const text::CTextSizeDlg& d = *size_dialog_;
    TextStyleIndex = d.StyleIndex;
    TextStyle = d.Style;
    ReferenceRequest = d.PickRequest;
    // When a reference is asked for, the method returns with PendingDialog still on the text size
    // dialog. That is how OnInputDone brings that dialog back after the measurement.
    if (RequestStyleReference(*this, ReferenceRequest)) return;
    // Any other request asks for nothing: the style stands and the option
    // dialog comes back rather than leaving the command without either.
    ReferenceRequest = 0;
    SaveTextStyle();
  }
  ReopenOptionDialogInPlace();
}

void CLeader::AttributeListClosed(int result) {
  // No row, whether by cancel or because none was chosen, leaves the settings alone; the option
  // dialog comes back either way. In figure mode the text has no layer of its own to set, so only
  // its colour and width are taken.
  const layer::AttributeSetRecord* row = result == 1 ? list_dialog_->ChosenRecord() : nullptr;
  if (row) {
    LeaderSettings& s = settings;
    if (list_requests_.ListLineAttr) {
      s.LLayer = row->layer, s.LColor = row->color, s.LLtype = row->line_type,
      s.LWidth = row->width;
    } else if (list_requests_.ListTextAttr) {
      if (s.Mode != kFigureLeaderMode) s.TLayer = row->layer;
      s.TColor = row->color, s.TWidth = row->width;
    }
  }
  list_requests_ = LeaderRequests{};
  PendingDialog = OptionDialogOfMode();
  RequestOptionDialog();
}

void CLeader::ClassicOrFigureDialogClosed(int result) {
  // d stays bound to the dialog that was just closed. That matters further down, where
  // settings.Mode is switched but the window rectangle must still come from the old dialog.
  LeaderDialogBase& d = DialogOfMode();
  if (result != 1) {
    End();
    return;
  }
  // The values of the dialog's mode, the text and its split at the
  // selection.
  const int mode = settings.Mode;
  settings = d.values;
  settings.Mode = mode;
  TextStyleIndex = d.TextStyleIndex;
  TextStyle = d.TextStyle;
  DialogRequest = d.DialogRequest;
  ReferenceRequest = d.ReferenceRequest;
  requests = d.requests;
  // The requests were copied out just before and are cleared in the dialog, so that they are
  // carried out only once.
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
  command::CommandApp* app = command::TheCommandApp();
  if (app && !requests.Any()) SaveLeaderSettings(*app, settings, mode);
  if (DialogRequest == kRequestSwitchMode) {
    DialogRequest = kRequestNone;
    DialogRect = d.WindowRect;
    DialogRectValid = 1;
    settings.Mode = mode == kFigureLeaderMode ? kClassicLeaderMode : kFigureLeaderMode;
    PendingDialog = OptionDialogOfMode();
    RequestOptionDialog();
    return;
  }
  if (AskTakeFromDrawing()) return;
  PrepareLeader();
  Step = 0;
  BeginStep();
}

// Turns the first request set in the dialog into an input request and returns true; false means
// nothing was asked and drawing may start. The other requests are cleared, so TakeMeasured finds a
// single one. With PickAngle and PickLength both set, only PickAngle survives and two points are
// asked with prompts 51428 and 51429.
bool CLeader::AskTakeFromDrawing() {
  const LeaderRequests r = requests;
  const bool figure = settings.Mode == kFigureLeaderMode;
  command::CommandApp* app = command::TheCommandApp();
  auto two_points = [&](int first, int second) {
    if (app) app->SetReferencePrompts(first, second, 0);
    RequestPoints(2, 1);
  };
  auto clear_all_but = [&](int LeaderRequests::*keep) {
    const int on = requests.*keep;
    requests = LeaderRequests{};
    requests.*keep = on;
  };
  using R = LeaderRequests;
  // The first request set wins, in this order.
  const struct {
    int R::*flag;
    int first, second;
  } measures[] = {
      {&R::PickAngle, 51428, 51429},
      {&R::PickLength, 51421, 51422},
      {figure ? &R::PickArrowSize1 : &R::PickArrowLength, 51421, 51422},
      {figure ? &R::PickArrowSize2 : &R::PickArrowAngle, 51421, 51422},
      {&R::PickBaseAngle, 51428, 51429},
      {&R::PickOffset, 51421, 51422},
      {&R::PickRise, 51421, 51422},
  };
  for (const auto& m : measures) {
    if (!(r.*m.flag)) continue;
    clear_all_but(m.flag);
    // This angle is measured as a sweep and needs three points, where the other measures take two.
    // In figure mode the same table row holds PickArrowSize2, so the test fails and two points are
    // asked.
    if (m.flag == &R::PickArrowAngle) {
      if (app) app->SetReferencePrompts(51427, 51428, 51429);
      RequestPoints(3, 1);
    } else {
      two_points(m.first, m.second);
    }
    return true;
  }
  for (int R::*pick : {&R::PickText, &R::PickLineAttr, &R::PickTextAttr}) {
    if (!(r.*pick)) continue;
    clear_all_but(pick);
    RequestPoints(1, 0);
    return true;
  }
  if (r.ListLineAttr || r.ListTextAttr) {
    // The choice between line and text moves to list_requests_, where AttributeListClosed looks
    // for it, and the ordinary requests are cleared.
    list_requests_ = LeaderRequests{};
    (r.ListLineAttr ? list_requests_.ListLineAttr : list_requests_.ListTextAttr) = 1;
    requests = LeaderRequests{};
    PendingDialog = kPendingAttributeList;
    RequestOptionDialog();
    return true;
  }
  if (r.PickGroup) {
    clear_all_but(&R::PickGroup);
    RequestPoints(1, 0);
    return true;
  }
  return false;
}

// Receives the result of a pick or measurement and reopens the dialog named by PendingDialog. A
// result other than 1 takes no value but still reopens it. Where a pick found nothing and was
// asked again, the method returns early and the requests must stay set for the next answer.
void CLeader::OnInputDone(int result, command::CommandView* view) {
  if (!running_) return;
  command::CommandView* v = view ? view : View;
  if (ReferenceRequest != 0) {
    if (result == 1 && ReferenceRequest == 1) {
      const int taken = TakePickedText(v, true);
      if (taken == 0) return;
    } else if (result == 1) {
      MeasureStyleValue(ReferenceRequest, v, Document, &TextStyle);
    }
  } else if (result == 1) {
    if (requests.PickLineAttr || requests.PickTextAttr || requests.PickGroup) {
      if (!TakePickedAttributes(v)) {
        platform::ErrorBeep();
        RequestPoints(1, 0);
        return;
      }
    } else if (requests.PickText) {
      // A text that yields nothing changes nothing; the dialog comes back.
      if (TakePickedText(v, false) == 0) return;
    } else {
      TakeMeasured(result, v);
    }
  }
  const int list_line = requests.ListLineAttr, list_text = requests.ListTextAttr;
  requests = LeaderRequests{};
  requests.ListLineAttr = list_line;
  requests.ListTextAttr = list_text;
  // While the text size dialog is pending the reference request is kept; it is replaced when that
  // dialog is accepted or when the option dialog closes.
  if (PendingDialog != kPendingTextSize) ReferenceRequest = 0;
  RequestOptionDialog();
}

// Stores the measurement in the field whose request is set. The three angles are dealt with first,
// since they must not go through the length conversion below.
void CLeader::TakeMeasured(int result, command::CommandView* view) {
  LeaderSettings& s = settings;
  const LeaderRequests& r = requests;
  if (r.PickAngle) {
    draw::TakeMeasuredAngle(result, view, nullptr, &s.Angle, &s.AngleFlag);
    return;
  }
  if (r.PickBaseAngle) {
    draw::TakeMeasuredAngle(result, view, nullptr, &s.BaseAngle, &s.BaseAngleFlag);
    return;
  }
  double value = 0;
  if (r.PickArrowAngle) {
    if (draw::TakeMeasurement(result, draw::Measure::kSweepAngle, nullptr, &value))
      s.ArrowAngle = value;
    return;
  }
  if (!draw::TakeMeasurement(result, draw::Measure::kDistance, nullptr, &value)) return;
  // The distance was measured in the drawing, while the settings hold lengths as the user types
  // them, so it is converted back with the same Plotsize choice that ConvertSizes uses.
  if (Document) value = FromDrawingLength(*Document, value, s.Plotsize != 0);
  if (r.PickLength) draw::PutMeasuredValue(value, &s.Length, &s.LengthFlag);
  else if (r.PickArrowLength) s.ArrowLength = value;
  else if (r.PickArrowSize1) s.ArrowSize1 = value;
  else if (r.PickArrowSize2) s.ArrowSize2 = value;
  else if (r.PickOffset) draw::PutMeasuredValue(value, &s.Offset, &s.OffsetFlag);
  else if (r.PickRise) draw::PutMeasuredValue(value, &s.Rise, &s.RiseFlag);
}

// Layer and group come from the head of the picked primitive, colour, line type and width from the
// source record. False means nothing was picked, and the caller beeps and asks again.
bool CLeader::TakePickedAttributes(command::CommandView* view) {
  PickedAttributes picked;
  if (!PickAttributesAtCursor(view, &picked)) return false;
  const PrimitiveRecord* head = picked.head;
  const PrimitiveRecord* source = picked.source;
  LeaderSettings& s = settings;
  const int layer = head->layer() & 0x0FFF;
  if (requests.PickLineAttr) {
    s.LLayer = layer, s.LColor = source->color(), s.LLtype = source->ltype(),
    s.LWidth = source->width();
  } else if (requests.PickTextAttr) {
    if (s.Mode != kFigureLeaderMode) s.TLayer = layer;
    s.TColor = source->color(), s.TWidth = source->width();
  } else if (requests.PickGroup) {
    s.GroupNo = head->group();
    if (draw::EditCheckOn()) s.Group = 1;
  }
  return true;
}

// Returns 1 when something was taken, 0 when nothing was hit and the pick has been asked again,
// and -1 when a primitive was hit but gave no usable text. With style_only the style is taken and
// the string ignored; otherwise the string goes between prefix and suffix, so "A", "B" and "C"
// make "ABC".
int CLeader::TakePickedText(command::CommandView* view, bool style_only) {
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  command::CommandApp* app = command::TheCommandApp();
  const int index = doc && picks && app ? picks->PickText({app->entered_point(0).x,
                                                            app->entered_point(0).y})
                                        : -1;
  if (index < 0 || index >= doc->used_count()) {
    // Nothing there: the same pick is asked again.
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
  if (style_only) {
    TextStyle = style;
    TextStyleIndex = style_index;
    // Layer, colour and width follow the style only when the option dialog asked. The text size
    // dialog edits the style alone, so a pick for it leaves them unchanged.
    if (PendingDialog != kPendingTextSize) {
      const PrimitiveRecord* r = doc->RecordAt(index);
      if (settings.Mode != kFigureLeaderMode) settings.TLayer = r->layer() & 0x0FFF;
      settings.TColor = r->color();
      settings.TWidth = r->width();
    }
    return 1;
  }
  if (text.empty()) return -1;
  // The picked string takes the place of the edit's selection.
  settings.Text = settings.TextPrefix + text + settings.TextSuffix;
  return 1;
}

void RegisterLeaderCommand() {
  RegisterCommandClass("LEADER", [] { return std::make_unique<CLeader>(); });
}

}  // namespace commands::annotation
