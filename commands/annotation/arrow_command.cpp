/*
 * Adds arrow heads to picked figures, or draws a new shaft with heads from entered points; Opl
 * chooses between the two, 0 being the pick. BeginStep posts Request for the current Step, and
 * OnPoint takes the answer down one of two paths: OnPick builds with ArrowOnData and stores
 * through AddOnData, while OnPointByPoints collects the points and stores through AddArrow. Both
 * paths then begin the next step, so the command repeats until it is ended. The record buffers are
 * filled in Start and emptied in End, and the code between relies on their size.
 */
#include "commands/annotation/arrow_command.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/command_dispatch.h"
#include "command/command_view.h"
#include "command/drawing_constraint.h"
#include "command/command_picks.h"
#include "commands/annotation/annotation_scale.h"
#include "commands/annotation/arrow_on_data.h"
#include "commands/annotation/dimension_attribute_command.h"
#include "commands/annotation/dimension_command.h"
#include "commands/annotation/leader_command.h"
#include "commands/edit/edit_kit.h"
#include "commands/draw/option_dialog.h"
#include "document/chain_document.h"
#include "document/orvane_doc.h"
#include "document/doc_services.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::annotation {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;

// Exact comparison: only identical coordinates count as the same point, however close two others
// are.
bool SamePoint(Point2d a, Point2d b) { return a.x == b.x && a.y == b.y; }
// These figures need a third point for their direction, so entry by points has an extra step for
// them.
bool Sided(int figure) { return figure == 2 || figure == 8; }
// For these figures the picked primitive is replaced by a new outline plus heads, unless it is a
// curve's polyline.
bool Trimmed(int figure) { return figure == 1 || figure == 6; }

// Every slot becomes an end marker, so whatever is written later is followed by one. The
// assignment may move the storage, so pointers into the buffer have to be taken again afterwards.
void ResetBuffer(std::vector<PrimitiveRecord>* buffer) {
  buffer->assign(CArrow::kBufferRecords, geometry::EndMarkerRecord());
}

}  // namespace

CArrow::CArrow() : OptionDialog(std::make_unique<CArrowDlg>()) {}
CArrow::~CArrow() = default;

// The bindings point at the members, and the same list serves loading in Start and saving after
// OK, so the two cannot drift apart.
std::vector<draw::SettingBinding> CArrow::Settings() {
  return {{"Figure", &Figure, 0},         {"AnEnd", &AnEnd, 0},
          {"Opl", &Opl, 0},               {"ActiveChk", &ActiveChk, 0},
          {"OutSizeChk", &OutSizeChk, 0}, {"PolyLineChk", &PolyLineChk, 0},
          {"Length", &Length, 1000.0},    {"Angle", &Angle, 30.0},
          {"LengthInc", &LengthInc, 1.0}, {"AngleInc", &AngleInc, 5.0}};
}

int CArrow::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, Settings())) return 0;
  // The figure indexes the head counts and the buttons: a stored value out
  // of range reads as the nearest one.
  Figure = std::clamp(Figure, 0, kArrowFigures - 1);
  AnEnd = std::clamp(AnEnd, 0, 1);
  View = view;
  Document = document;
  Step = 0;
  FirstPoint = SecondPoint = {};
  ResetBuffer(&PreviewRecords);
  ResetBuffer(&ResultRecords);
  ResetBuffer(&SourceRecords);
  // AddOnData uses these counts to find where the outline ends and the heads begin.
  for (int f = 0; f < kArrowFigures; ++f) HeadRecordCount[f] = annotation::HeadRecordCount(f);
  PickSelectFilter = 3;
  draw::DialogOrBegin(*this, [this] { BeginStep(); });
  return 0;
}

int CArrow::End() {
  const int result = command::CCommand::End();
  // Emptied only after the base class has ended the command, because the posted request was given
  // a pointer into PreviewRecords.
  PreviewRecords.clear();
  ResultRecords.clear();
  SourceRecords.clear();
  Step = 0;
  PickLength = PickAngle = 0;
  return result;
}

int CArrow::ShowOptionDialog() {
  CArrowDlg& d = *OptionDialog;
  d.Figure = Figure;
  d.AnEnd = AnEnd;
  d.Opl = Opl;
  d.Length = Length;
  d.Angle = Angle;
  d.ActiveChk = ActiveChk;
  d.OutSizeChk = OutSizeChk;
  d.PolyLineChk = PolyLineChk;
  d.PickLength = 0;
  d.PickAngle = 0;
  d.LengthInc = LengthInc;
  d.AngleInc = AngleInc;
  draw::ShowCommandDialog(*this, d);
  return 0;
}

int CArrow::OptionDialogClosed(int result) {
  if (!draw::DialogConfirmed(*this, result)) return 0;
  CArrowDlg& d = *OptionDialog;
  // The dialog's values are limited again just as in Start, since Figure is used as an index.
  AnEnd = std::clamp(d.AnEnd, 0, 1);
  Figure = std::clamp(d.Figure, 0, kArrowFigures - 1);
  Opl = d.Opl;
  Length = d.Length;
  Angle = d.Angle;
  ActiveChk = d.ActiveChk;
  OutSizeChk = d.OutSizeChk;
  PolyLineChk = d.PolyLineChk;
  LengthInc = d.LengthInc;
  AngleInc = d.AngleInc;
  PickLength = d.PickLength;
  PickAngle = d.PickAngle;
  // The command keeps its own copies of the pick flags until OnInputDone; the dialog's are cleared
  // so that they do not trigger again.
  d.PickLength = d.PickAngle = 0;
  if (PickLength) {
    draw::RequestMeasure(*this, draw::Measure::kDistance);
    return 0;
  }
  if (PickAngle) {
    draw::RequestMeasure(*this, draw::Measure::kSweepAngle);
    return 0;
  }
  // The settings are written only once the values have passed; a value
  // about to be measured is checked at the next OK.
  if (!(Length > 0) || !std::isfinite(Length)) {
    platform::ShowMessage(kMessageLength, platform::kMbOk);
    // The members already hold the refused entries, so the dialog comes back showing what was
    // typed.
    RequestOptionDialog();
    return 0;
  }
  if (IsArrowAngleRefused(Figure, Angle)) {
    platform::ShowMessage(kMessageAngle, platform::kMbOk);
    RequestOptionDialog();
    return 0;
  }
  draw::SaveSettings(kSection, Settings());
  Step = 0;
  BeginStep();
  return 0;
}

void CArrow::OnInputDone(int result, command::CommandView*) {
  double value = 0;
  if (PickLength && draw::TakeMeasurement(result, draw::Measure::kDistance, nullptr, &value)) {
    // The measured length is stored in the units of the setting: at a drawing scale of 0.01, 300
    // measured for an output size becomes 3, and HeadShape turns it back into 300.
    Length = Document ? FromDrawingLength(*Document, value, OutSizeChk != 0) : value;
  } else if (PickAngle &&
             draw::TakeMeasurement(result, draw::Measure::kSweepAngle, nullptr, &value)) {
    Angle = value;
  }
  PickLength = PickAngle = 0;
  // The dialog returns whether or not a measurement was taken; without one, Length and Angle stay
  // as they were.
  RequestOptionDialog();
}

ArrowHeadShape CArrow::HeadShape() const {
  ArrowHeadShape head_shape;
  head_shape.figure = Figure;
  head_shape.both_ends = AnEnd;
  head_shape.length = Document ? ToDrawingLength(*Document, Length, OutSizeChk != 0) : Length;
  head_shape.angle = Angle;
  // ThirdPoint has to be set before this is called: it is the click in a pick, the end point for
  // unsided figures and the direction point for sided ones.
  head_shape.dir_x = ThirdPoint.x;
  head_shape.dir_y = ThirdPoint.y;
  return head_shape;
}

int CArrow::MakeHeadsOnLine(PrimitiveRecord shaft, PrimitiveRecord* out) const {
  return annotation::MakeHeadsOnLine(HeadShape(), shaft, out);
}

void CArrow::BeginStep() {
  draw::StepRow row;
  if (Opl == 0) {
    row.prompt = kPromptPick;
    row.snap = 0;
    row.input_kind = command::kKindSelect;
    draw::PostStep(*this, &Request, row, Document);
    return;
  }
  // A shaft drawn by points takes the current attributes through ShaftRecord, so the setting is
  // switched on to agree. It stays on for the next showing of the dialog.
  ActiveChk = 1;
  if (Step == 0) {
    row.prompt = kPromptFirst;
  } else {
    if (View) View->SetLastPoint({FirstPoint.x, FirstPoint.y, 0.0});
    row.preview = PreviewRecords.data();
    row.preview_count = ArrowRecordCount(Figure, AnEnd);
    row.only_this_document = true;
    if (Step == 1) {
      ResetBuffer(&PreviewRecords);
      // The pointer is taken again because the reset may have moved the buffer. In step 2 there is
      // no reset, so the preview from step 1 remains until the cursor moves.
      row.preview = PreviewRecords.data();
      row.prompt = kPromptSecond;
    } else {
      row.prompt = kPromptDirection;
      row.snap = 0;
      row.input_kind = command::kKindSelect;
      row.shape = command::kShapeLine2D;
      // The direction line starts at the middle of the shaft: for (0,0) to (10,4) that is (5,2).
      row.anchor = {(FirstPoint.x + SecondPoint.x) / 2, (FirstPoint.y + SecondPoint.y) / 2};
    }
  }
  draw::PostStep(*this, &Request, row, Document);
}

void CArrow::OnPoint(command::CommandView* view) {
  if (Opl != 0) {
    OnPointByPoints(view);
    return;
  }
  if (draw::StepsBack(Request)) {
    Step = 0;
    draw::BackFromFirstStep(*this, true);
    return;
  }
  if (Request.button != 1 || !view) {
    BeginStep();
    return;
  }
  OnPick(view);
}

void CArrow::OnPick(command::CommandView* view) {
  PickedCurve = -1;
  if (Trimmed(Figure)) DroppedEnds = 0;
  View = view;
  // The drawing is that of the clicked view, which may differ from the one the command was started
  // in.
  Document = view->Document();
  FirstPoint = ThirdPoint = {Request.world.x, Request.world.y};
  command::CommandPicks* picks = view->Picks();
  if (!Document || !picks) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  // Compacting can move records, so it comes before the search; the index found would otherwise no
  // longer name the picked figure.
  Document->Compact();
  // Lines, circles, arcs and polylines on visible, unlocked layers.
  const std::uint32_t mask =
      command::kPickLines | command::kPickCircles | command::kPickArcs | command::kPickPolylines;
  const int index = picks->FindNearestEntity(mask, FirstPoint, PickSelectFilter, 1);
  if (index < 0 || index >= Document->used_count()) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  // Room for a copy of the whole picked primitive and both head sets.
  const int span = std::min(geometry::RecordStep(*Document->RecordAt(index)),
                            Document->used_count() - index);
  ArrowOnData builder(*Document, picks, HeadShape());
  try {
    // The room grows with the picked primitive, so a long polyline can need far more than
    // kBufferRecords. If memory runs out the command ends with the drawing unchanged.
    const int room = std::max(kBufferRecords, ArrowOnDataBufferRecords(Figure, span));
    builder.ResultRecords.assign(room, geometry::EndMarkerRecord());
    builder.SourceRecords.assign(room, geometry::EndMarkerRecord());
  } catch (const std::bad_alloc&) {
    platform::ErrorBeep();
    End();
    return;
  }
  builder.DroppedEnds = DroppedEnds;
  int n = -1;
  // Two choices select the builder: whether the figure trims its shaft, and whether PolyLineChk
  // limits the work to the picked element. A negative count means that no arrow could be built.
  if (!Trimmed(Figure))
    n = PolyLineChk ? builder.BuildOnPickedElement(index) : builder.BuildOnPickedFigure(index);
  else
    n = PolyLineChk ? builder.BuildTrimmedOnPickedElement(index)
                    : builder.BuildTrimmedOnPickedFigure(index);
  PickedCurve = builder.PickedCurve;
  DroppedEnds = builder.DroppedEnds;
  // Swapping hands over the builder's buffers without copying; AddOnData reads the new
  // ResultRecords.
  ResultRecords.swap(builder.ResultRecords);
  SourceRecords.swap(builder.SourceRecords);
  if (n < 0) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  if (!AddOnData(index, n)) {
    if (Trimmed(Figure)) {
      // The picked figure is back; the user may try another pick.
      platform::ErrorBeep();
      BeginStep();
    } else {
      EndWithMessage(kMessageFull);
    }
    return;
  }
  BeginStep();
}

bool CArrow::AddOnData(int index, int count) {
  // Nothing is deleted unless the whole arrow fits.
  if (!draw::MakeRoomForRun(Document, count)) return false;
  Document->BeginUndoStep();
  edit::OwnUndoStep step;
  step.Note(Document);
  geometry::AddRecordsOptions own;
  own.clear_links = true;
  own.message_id = kMessageFull;
  // Only the heads may take the current attributes. The outline that replaces a trimmed figure
  // goes in without that option.
  geometry::AddRecordsOptions heads = own;
  heads.current_attributes = ActiveChk != 0;
  bool added = true;
  if (!Trimmed(Figure)) {
    added = geometry::AddRecordsToDocument(*Document, ResultRecords.data(), count, heads, nullptr,
                                           nullptr) == 1;
  } else {
    // ResultRecords holds the outline first and the heads after it. With AnEnd 1, one dropped end
    // and 2 records per head, (1 - 1 + 1) * 2 = 2 records are heads, so a count of 7 splits into 5
    // and 2.
    const int head_records = (AnEnd - DroppedEnds + 1) * HeadRecordCount[Figure];
    const int outline = std::max(0, count - head_records);
    // A curve's polyline stays; it only gets the heads.
    if (PickedCurve < 0) DeletePickedPrimitive(index);
    // The heads are tried only if the outline went in; either failure leads to the undo below,
    // which also brings back the deleted figure.
    added = geometry::AddRecordsToDocument(*Document, ResultRecords.data(), outline, own, nullptr,
                                           nullptr) == 1 &&
            geometry::AddRecordsToDocument(*Document, ResultRecords.data() + outline,
                                           count - outline, heads, nullptr, nullptr) == 1;
  }
  if (added) return true;
  // Nothing of a half-made arrow stays: the step goes back whole.
  step.Undo();
  return false;
}

void CArrow::DeletePickedPrimitive(int index) {
  const PrimitiveRecord* head = Document->RecordAt(index);
  // A selected figure is drawn without its highlight before it goes.
  if ((head->flag() & geometry::kFlagSelected) &&
      document::DocumentApplication().HighlightSelected())
    Document->HighlightRecord(head, 0, document::kR2CopyPen);
  // Read before the deletion, while the record is still valid. Deleting a selected figure changes
  // the number selected, so it is counted again afterwards.
  const bool selected = (head->flag() & geometry::kFlagSelected) != 0;
  Document->DrawPrimitive(index, 0);
  Document->DeletePrimitive(index, 1);
  if (selected) Document->CountSelected();
  Document->SetModifiedFlag(true);
}

Point2d CArrow::Constrained(command::CommandView* view, Point2d p) const {
  if (!view) return p;
  // The constraint is measured from FirstPoint, so it makes sense only once the first point has
  // been entered.
  const command::Point3d point = command::ConstrainDrawingPoint(
      *view, {FirstPoint.x, FirstPoint.y, 0.0}, {p.x, p.y, 0.0}, false);
  return {point.x, point.y};
}

PrimitiveRecord CArrow::ShaftRecord() const {
  PrimitiveRecord r{};
  // Without a drawing the attributes stay at zero, and the record still describes a valid line.
  if (Document) Document->GetCurrentAttributes(&r);
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  Set(&r, line::x1, FirstPoint.x);
  Set(&r, line::y1, FirstPoint.y);
  Set(&r, line::x2, SecondPoint.x);
  Set(&r, line::y2, SecondPoint.y);
  return r;
}

void CArrow::OnPointByPoints(command::CommandView* view) {
  if (draw::StepsBack(Request)) {
    if (Step == 0) {
      draw::BackFromFirstStep(*this, true);
      return;
    }
    // Goes back one point only: from the direction to the end point, with FirstPoint kept.
    --Step;
    BeginStep();
    return;
  }
  if (Request.button != 1 || !view) {
    BeginStep();
    return;
  }
  const Point2d p{Request.world.x, Request.world.y};
  if (Step == 0) {
    View = view;
    // The first point fixes the drawing for the whole arrow. Later clicks in a view of another
    // drawing are ignored and the same step is asked again.
    Document = view->Document();
    if (Document) Document->Compact();
    FirstPoint = p;
    SourceRecords.assign(kBufferRecords, geometry::EndMarkerRecord());
    Step = 1;
    BeginStep();
    return;
  }
  if (view->Document() != Document) {
    BeginStep();
    return;
  }
  if (Step == 1) {
    const Point2d second = (Request.flags & command::kFlagShift) ? Constrained(view, p) : p;
    // Tested after the constraint, because the constrained point is the one stored, and a shaft
    // without length has no direction.
    if (SamePoint(second, FirstPoint)) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    SecondPoint = second;
    ThirdPoint = second;
    // The shaft is fixed here. AddArrow builds from this record, so cursor movement during the
    // direction step cannot alter it.
    SourceRecords[0] = ShaftRecord();
    SourceRecords[1] = geometry::EndMarkerRecord();
    if (Sided(Figure)) {
      Step = 2;
      BeginStep();
      return;
    }
    AddArrow();
    return;
  }
  if (SamePoint(p, FirstPoint) || SamePoint(p, SecondPoint)) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  ThirdPoint = p;
  AddArrow();
}

void CArrow::AddArrow() {
  const int n = MakeHeadsOnLine(SourceRecords[0], ResultRecords.data());
  if (n < 0 || !Document) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  // Opened only after the heads have been built, so a refused shape leaves no empty undo step.
  Document->BeginUndoStep();
  geometry::AddRecordsOptions options;
  options.clear_links = true;
  options.message_id = kMessageFull;
  if (!geometry::AddRecordsToDocument(*Document, ResultRecords.data(), n, options, nullptr,
                                      nullptr)) {
    // The drawing is full: say so where it stays readable and stop, rather
    // than going on against the message.
    EndWithMessage(kMessageFull);
    return;
  }
  // Back to the first point, ready for another arrow with the same settings.
  Step = 0;
  BeginStep();
}

void CArrow::UpdateRubberBand() {
  if (Opl == 0 || (Step != 1 && Step != 2) || !Document) return;
  const Point2d cursor{Request.world.x, Request.world.y};
  if (Step == 1) {
    // A provisional end point that lets ShaftRecord build the preview; the click overwrites it. In
    // step 2 only ThirdPoint follows the cursor, so the shaft stays still while the heads change
    // sides.
    SecondPoint = (Request.flags & command::kFlagShift) ? Constrained(View, cursor) : cursor;
    ThirdPoint = cursor;
  } else {
    ThirdPoint = cursor;
  }
  // MakeHeadsOnLine writes straight into the buffer, which End leaves empty, so nothing is built
  // unless it has its full size.
  if (PreviewRecords.size() < kBufferRecords) return;
  const int n = MakeHeadsOnLine(ShaftRecord(), PreviewRecords.data());
  // When no heads can be built the previous record count stays in the request.
  if (n >= 0) Request.rubber_count = n;
}

void RegisterAnnotationCommands() {
  RegisterArrowPictures();
  // The factory makes a new CArrow on each call, so the state of one instance is not shared with
  // another.
  RegisterCommandClass("ARROW", [] { return std::make_unique<CArrow>(); });
  RegisterDimensionCommand();
  RegisterDimensionAttributeCommand();
  RegisterLeaderCommand();
}

}  // namespace commands::annotation
