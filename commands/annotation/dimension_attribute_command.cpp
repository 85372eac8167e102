/*
 * Lets the user tie a value text to the line, circle, arc or polyline member it measures, change
 * or release such ties in a selection, look up tied partners, and copy a text's number format into
 * the settings. The option dialog comes first; its closing sets CommandMode, and from then on
 * BeginStep posts the request for the current Step and OnPoint handles the answer, each
 * dispatching on CommandMode. The picks are kept between steps as record indices with a member
 * offset, so they are checked again before use. Linking, measuring and text building are left to a
 * DimensionLinks object made from the current settings. Highlights, the preview and the changed
 * SelectKakunin setting outlast a step, and End cleans them up.
 */
#include "commands/annotation/dimension_attribute_command.h"

#include <algorithm>
#include <cmath>

#include "app/command_dispatch.h"
#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/annotation/annotation_scale.h"
#include "commands/annotation/dimension_settings.h"
#include "commands/draw/option_dialog.h"
#include "document/document_view.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace commands::annotation {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace poly = geometry::fields::polyline;

// Smallest extent that counts as measurable, in drawing units. PickDimensionPart turns down a line
// whose ends differ by less than this in both x and y, and a circle or arc whose radius is below
// it.
constexpr double kTiny = 1e-6;
// The preview text's block: a text of any length fits.
constexpr int kPreviewRecords = 1024;

bool IsTextType(int type) { return type == geometry::OBJ_TEXT || type == geometry::OBJ_NUMTEXT; }

AppSettings* TheSettings() { return TheAppSettings(); }
// Without application settings the selection counts as not kept, so the command clears it when it
// finishes.
bool KeepSel() { return TheSettings() && TheSettings()->KeepSel != 0; }
bool HighLightOn() { return TheSettings() && TheSettings()->HighLight != 0; }

}  // namespace

CAtrDim::CAtrDim() : OptionDialog(std::make_unique<CAtrDimDlg>()) {}
CAtrDim::~CAtrDim() = default;

// One table serves both directions: Start loads the members through it and OptionDialogClosed
// saves them through it. A setting left out here would be neither restored nor stored.
std::vector<draw::SettingBinding> CAtrDim::Settings() {
  return {{"Type", &Type, 0},         {"Pos", &Pos, 0},           {"Rise", &Rise, 0.0},
          {"Plotsize", &Plotsize, 0}, {"Comma", &Comma, 0},       {"Marume", &Marume, 0},
          {"Zero", &Zero, 0},         {"Decimal", &Decimal, 0},   {"Unit", &Unit, 0},
          {"IncrementRI", &IncrementRI, 1.0}, {"IncrementD", &IncrementD, 1}};
}

DimensionLinkSettings CAtrDim::LinkSettings() const {
  DimensionLinkSettings s;
  s.Unit = Unit;
  // Clamped here as well as on loading and on closing the dialog, so DimensionLinks gets a value
  // from -10 to 10 whatever the member holds; 15 goes out as 10.
  s.Decimal = std::clamp(Decimal, -10, 10);
  s.Zero = Zero;
  s.Marume = Marume;
  s.Comma = Comma;
  s.Pos = Pos;
  s.Plotsize = Plotsize;
  s.Rise = Rise;
  return s;
}

// Builds a new object at each call, so it carries the settings and drafter angle of that moment.
// The angle is 0 when there is no view or the drafter is off. Document is dereferenced, so it must
// be set before the call.
DimensionLinks CAtrDim::Links() const {
  DimensionParams reading;
  reading.NType = NType;
  if (View) reading.drafter_angle = View->DrafterOn() ? View->DrafterAngle() : 0.0;
  if (const AppSettings* s = TheSettings()) reading.dim_draft = s->DimDraft;
  return DimensionLinks(*Document, LinkSettings(), reading);
}

// ----- Start, end and the dialog.

int CAtrDim::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  command::CommandApp* app = command::TheCommandApp();
  if (app) SeedNumberFormat(*app, &Comma, &Marume, &Zero, &Decimal);
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, Settings())) return 0;
  if (app) NType = app->CommandProfile().GetInt("Dimension", "NType", NType);
  // Stored settings may lie outside the ranges the code works with, so they are pulled in before
  // use: a stored Type of 9 becomes 3, and a Unit of -1 becomes 0.
  Decimal = std::clamp(Decimal, -10, 10);
  Unit = std::clamp(Unit, 0, 3);
  Type = std::clamp(Type, 0, 3);
  Step = 0;
  View = view;
  Document = document;
  // -1 stands for "nothing saved"; End and OnSelectionDone write the setting back only when this
  // is 0 or more.
  SavedSelectKakunin = TheSettings() ? TheSettings()->SelectKakunin : -1;
  Cycler.Reset();
  FirstIndex = SecondIndex = -1;
  // Without a dialog the stored Type decides the mode at once. Otherwise nothing starts until
  // OptionDialogClosed has chosen one.
  if (no_dialog()) {
    SetModeFromType();
    StartMode();
  } else {
    RequestOptionDialog();
  }
  return 0;
}

int CAtrDim::End() {
  // The display is restored while Document, View, Step and CommandMode still hold their values,
  // because the calls below depend on them; they are reset only afterwards.
  FreePreview();
  if (Document) {
    if (CommandMode == kSelection || CommandMode == kShowAll) {
      HighlightAllLinked(false);
    } else if (Step > 0) {
      UnmarkPicks();
    }
    // With KeepSel the selected records stay selected and are redrawn as such. Otherwise they are
    // drawn plain first and then deselected.
    if (KeepSel()) {
      Document->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
    } else if (Document->CountSelected() > 0) {
      DrawSelectionPlain();
      ClearSelection();
    }
  }
  Step = 0;
  View = nullptr;
  Document = nullptr;
  MeasureRise = 0;
  CommandMode = 0;
  if (TheSettings() && SavedSelectKakunin >= 0) TheSettings()->SelectKakunin = SavedSelectKakunin;
  return command::CCommand::End();
}

int CAtrDim::ShowOptionDialog() {
  CAtrDimDlg& d = *OptionDialog;
  d.Type = Type;
  d.Pos = Pos;
  d.Rise = Rise;
  d.Plotsize = Plotsize;
  d.Comma = Comma;
  d.Marume = Marume;
  d.Zero = Zero;
  d.Decimal = Decimal;
  d.Unit = Unit;
  d.IncrementRI = IncrementRI;
  d.IncrementD = IncrementD;
  // Cleared before each showing, because OptionDialogClosed reads these flags to choose what
  // follows; one left from an earlier showing would start that action again.
  d.PickRiseRequest = d.ShowAllRequest = d.ShowOneRequest = d.FormatPickRequest = 0;
  draw::ShowCommandDialog(*this, d);
  return 0;
}

int CAtrDim::OptionDialogClosed(int result) {
  if (!draw::DialogConfirmed(*this, result)) return 0;
  CAtrDimDlg& d = *OptionDialog;
  // The dialog hands over only values that passed its checks.
  Type = std::clamp(d.Type, 0, 3);
  Pos = d.Pos;
  Rise = d.Rise;
  Plotsize = d.Plotsize;
  Comma = d.Comma;
  Marume = d.Marume;
  Zero = d.Zero;
  Decimal = std::clamp(d.Decimal, -10, 10);
  Unit = std::clamp(d.Unit, 0, 3);
  IncrementRI = d.IncrementRI;
  IncrementD = d.IncrementD;
  // Saved before the requests are looked at, so the values are kept also when the dialog was
  // closed to measure a rise, show links or pick a format.
  draw::SaveSettings(kSection, Settings());
  Step = 0;
  Cycler.Reset();
  // The first request set wins, in the order rise, show one, show all, format. Without a request,
  // Type chooses between linking and working on a selection.
  if (d.PickRiseRequest) {
    MeasureRise = 1;
    draw::RequestMeasure(*this, draw::Measure::kDistance);
  } else if (d.ShowOneRequest) {
    CommandMode = kShowOne;
    BeginStep();
  } else if (d.ShowAllRequest) {
    // There is nothing to pick in this mode, so it starts directly at the confirming step.
    Step = 1;
    CommandMode = kShowAll;
    BeginStep();
  } else if (d.FormatPickRequest) {
    CommandMode = kFormatPick;
    BeginStep();
  } else {
    SetModeFromType();
    StartMode();
  }
  return 0;
}

void CAtrDim::OnInputDone(int result, command::CommandView*) {
  // Takes the measured distance over as the new Rise, converted according to Plotsize. When the
  // measurement gave nothing, Rise keeps its value; the dialog opens again either way.
  double distance = 0;
  if (MeasureRise && Document &&
      draw::TakeMeasurement(result, draw::Measure::kDistance, nullptr, &distance)) {
    Rise = FromDrawingLength(*Document, distance, Plotsize != 0);
  }
  MeasureRise = 0;
  RequestOptionDialog();
}

void CAtrDim::BackToDialog() { draw::BackFromFirstStep(*this, true); }

void CAtrDim::SetModeFromType() {
  // Types 0 and 1 link a pair, 2 and 3 work on a selection. Compact is called at this point
  // because the new mode has not yet stored a record index.
  CommandMode = Type > 1 ? kSelection : kLink;
  if (Document) Document->Compact();
}

void CAtrDim::StartMode() {
  if (CommandMode != kSelection) {
    BeginStep();
    return;
  }
  // A selection made before the command is used if FilterSelection finds something in it to work
  // on. If not, it is dropped and the user is asked for a new one.
  if (!Document || Document->CountSelected() == 0) {
    RequestSelection();
    return;
  }
  if (Links().FilterSelection(Type == 2, false)) {
    Step = 1;
    BeginStep();
    return;
  }
  DrawSelectionPlain();
  ClearSelection();
  RequestSelection();
}

// ----- Steps.

void CAtrDim::BeginStep() {
  switch (CommandMode) {
    case kSelection: BeginSelectionStep(); return;
    case kShowOne: BeginShowOneStep(); return;
    case kShowAll: BeginShowAllStep(); return;
    case kFormatPick: BeginFormatPickStep(); return;
    default: BeginLinkStep(); return;
  }
}

void CAtrDim::OnPoint(command::CommandView* view) {
  switch (CommandMode) {
    case kSelection: OnSelectionPoint(view); return;
    case kShowOne: OnShowOnePoint(view); return;
    case kShowAll: OnShowAllPoint(view); return;
    case kFormatPick: OnFormatPickPoint(view); return;
    default: OnLinkPoint(view); return;
  }
}

void CAtrDim::PostRow(draw::StepRow row, int anchors) {
  // Snapping is off for each step of this command. The anchors argument says how many rubber lines
  // run to the cursor: none, one from FirstMid, or one from each midpoint.
  row.snap = 0;
  if (anchors == 1) {
    row.shape = command::kShapeLine2D;
    row.anchor = FirstMid;
  } else if (anchors == 2) {
    // Two lines from the same point would coincide, so one is enough: with both midpoints at (10,
    // 5) the single-line shape is taken.
    const bool same = FirstMid.x == SecondMid.x && FirstMid.y == SecondMid.y;
    row.shape = same ? command::kShapeLine2D : command::kShapeTwoLines2D;
    row.anchor = FirstMid;
    row.second_anchor = SecondMid;
  }
  draw::PostStep(*this, &Request, row, Document);
}

bool CAtrDim::AnsweredOtherThanLeftClick(command::CommandView* view) {
  // Handles the answers that mean the same in the linking, show-one and format modes. True means
  // the next request has already been made and the caller must return at once. Stepping back goes
  // to the first pick from any later step, so 3 becomes 0 and not 2; at step 0 it returns to the
  // dialog.
  if (draw::StepsBack(Request)) {
    if (Step == 0) {
      BackToDialog();
      return true;
    }
    FreePreview();
    UnmarkPicks();
    Step = 0;
    BeginStep();
    return true;
  }
  // Another button, or an answer without a view, posts the same step again with Step unchanged.
  if (Request.button != 1 || !view) {
    BeginStep();
    return true;
  }
  return false;
}

void CAtrDim::PostPickOrConfirm(int pick_prompt, int confirm_prompt, int marked) {
  // Shared by the show-one and format modes: step 0 asks for the pick, any later step for a click
  // that confirms it. The marked argument is the number of picks to highlight and also the number
  // of rubber lines.
  draw::StepRow row;
  if (Step == 0) {
    FirstIndex = SecondIndex = -1;
    row.input_kind = command::kKindSelect;
    row.prompt = pick_prompt;
    PostRow(row, 0);
    return;
  }
  row.input_kind = command::kKindButtonOnly;
  row.only_this_document = true;
  Mark(FirstIndex, FirstSegment, true);
  if (marked == 2) Mark(SecondIndex, SecondSegment, true);
  row.prompt = confirm_prompt;
  PostRow(row, marked);
}

void CAtrDim::RestartMode() {
  // Reached when a picked record is no longer what was picked. Step 0 sets the stored indices back
  // to -1 when it begins, so the stale ones are not used again.
  Step = 0;
  Cycler.Reset();
  platform::ErrorBeep();
  BeginStep();
}

// Mode 1: linking.
void CAtrDim::BeginLinkStep() {
  draw::StepRow row;
  row.input_kind = command::kKindSelect;
  int anchors = 0;
  // The steps are first pick, second pick, confirmation and text position. Type 1 skips step 1,
  // since it finds the second element itself, and step 3 comes only when Pos is set.
  switch (Step) {
    case 0:
      FirstIndex = SecondIndex = -1;
      row.prompt = kPromptFirst;
      break;
    case 1:
      row.only_this_document = true;
      anchors = 1;
      // A text and a part may be picked in either order, so the prompt asks for whichever of the
      // two is still to come.
      row.prompt = IsTextType(FirstType) ? kPromptPart : kPromptText;
      Mark(FirstIndex, FirstSegment, true);
      break;
    case 2:
      row.input_kind = command::kKindButtonOnly;
      row.only_this_document = true;
      anchors = 2;
      Mark(FirstIndex, FirstSegment, true);
      Mark(SecondIndex, SecondSegment, true);
      row.prompt = kPromptConfirmLink;
      break;
    default:
      row.only_this_document = true;
      anchors = 1;
      // The request points into PreviewRecords, so that buffer must stay in place while the step
      // is up. FreePreview clears the request's pointer together with the buffer.
      row.preview = PreviewRecords.data();
      row.preview_count = PreviewCount;
      // The text shows as the preview at the cursor instead.
      Mark(SecondIndex, SecondSegment, false);
      RedrawPrimitive(SecondIndex, false);
      Mark(FirstIndex, FirstSegment, true);
      row.prompt = kPromptPosition;
      break;
  }
  PostRow(row, anchors);
}

void CAtrDim::OnLinkPoint(command::CommandView* view) {
  if (AnsweredOtherThanLeftClick(view)) return;
  // The drawing may have changed since the picks were made. From step 1 on the first pick must
  // still be valid, from step 2 on the second one too.
  if ((Step > 0 && TypeChanged(FirstIndex, FirstType)) ||
      (Step > 1 && TypeChanged(SecondIndex, SecondType))) {
    RestartMode();
    return;
  }
  const Point2d p{Request.world.x, Request.world.y};
  switch (Step) {
    case 0: {
      FirstPoint = p;
      View = view;
      Document = view->Document();
      FirstType = PickDimensionPart(view, p, &FirstIndex, &FirstSegment, kMaskAll,
                                    kUnlockedLayers, true);
      if (!FirstType) {
        platform::ErrorBeep();
        BeginStep();
        return;
      }
      FirstMid = MidpointOf(FirstIndex, FirstSegment);
      // Type 0 lets the user pick the partner. Type 1 looks for it: for a text, the part under the
      // same click; for a part, the text nearest to it.
      if (Type == 0) {
        Step = 1;
        BeginStep();
        return;
      }
      if (IsTextType(FirstType)) {
        SecondType = PickDimensionPart(view, p, &SecondIndex, &SecondSegment, kMaskParts,
                                       kUnlockedLayers, false);
      } else {
        SecondSegment = 0;
        // Index plus segment is the record of the picked element itself: a polyline at 20 picked
        // at its member 3 gives record 23. For other elements the segment is 0.
        SecondIndex = Links().FindNearestText(FirstIndex + FirstSegment);
        SecondType = SecondIndex >= 0 ? Document->RecordAt(SecondIndex)->type() : 0;
      }
      TakeSecondPick();
      return;
    }
    case 1:
      SecondPoint = p;
      SecondType = PickDimensionPart(view, p, &SecondIndex, &SecondSegment,
                                     IsTextType(FirstType) ? kMaskParts : kMaskTexts,
                                     kUnlockedLayers, false);
      TakeSecondPick();
      return;
    case 2:
      // From here on the first pick is the part and the second the text, whichever was picked
      // first. LinkPair, the preview and step 3 count on this order, so all four members of the
      // pick are swapped together.
      if (IsTextType(FirstType)) {
        std::swap(FirstType, SecondType);
        std::swap(FirstIndex, SecondIndex);
        std::swap(FirstSegment, SecondSegment);
        std::swap(FirstMid, SecondMid);
      }
      // With Pos at 0 no position is asked for, and the pair is linked at once.
      if (!Pos) {
        LinkPickedPair(false);
        return;
      }
      // The position step shows the rebuilt text at the cursor; without
      // room for it the command cannot go on.
      if (!PreparePreviewText()) {
        UnmarkPicks();
        Step = 0;
        FirstIndex = SecondIndex = -1;
        EndWithMessage(kMessageFull);
        return;
      }
      FirstMid = MidpointOf(FirstIndex, FirstSegment);
      Step = 3;
      BeginStep();
      return;
    default:
      PositionPoint = p;
      PlacePreviewAt(p);
      LinkPickedPair(true);
      return;
  }
}

void CAtrDim::TakeSecondPick() {
  // On a miss Step is left alone, so the same step is asked again. With Type 0 that repeats only
  // the second pick; with Type 1 the command is still at step 0 and the first pick starts over.
  if (!SecondType) {
    platform::ErrorBeep();
  } else {
    SecondMid = MidpointOf(SecondIndex, SecondSegment);
    Step = 2;
  }
  BeginStep();
}

void CAtrDim::LinkPickedPair(bool at_position) {
  // The marks are removed while the indices still refer to the records that were marked, before
  // LinkPair changes the drawing.
  UnmarkPicks();
  FreePreview();
  // Records that linking adds lie behind the old end, so this count tells which ones still have to
  // be drawn: with 40 records before, those from index 40 on.
  const int before = Document->used_count();
  const int ok = Links().LinkPair(FirstIndex, FirstSegment, SecondIndex,
                                  at_position ? &PositionPoint : nullptr);
  if (!ok) {
    Step = 0;
    FirstIndex = SecondIndex = -1;
    EndWithMessage(kMessageFull);
    return;
  }
  for (geometry::PrimitiveSpan s :
       geometry::WalkLivePrimitives(Document->records(), Document->used_count()))
    if (s.index >= before) Document->DrawPrimitive(s.index, 1);
  Cycler.Reset();
  Step = 0;
  BeginStep();
}

// Mode 2: change and release of a selection.
void CAtrDim::RequestSelection() {
  // Switches SelectKakunin off while the user selects. OnSelectionDone must put it back before
  // coming here again, otherwise the 0 set here would be saved as the user's value.
  if (AppSettings* s = TheSettings()) {
    SavedSelectKakunin = s->SelectKakunin;
    // The command asks its own confirmation.
    s->SelectKakunin = 0;
  }
  command::CCommand::RequestSelection();
}

int CAtrDim::OnSelectionDone(int result, command::CommandView* view) {
  // Done before any of the branches below, since some of them call RequestSelection, which saves
  // the setting again.
  if (AppSettings* s = TheSettings(); s && SavedSelectKakunin >= 0)
    s->SelectKakunin = SavedSelectKakunin;
  document::COrvaneDoc* doc = view ? view->Document() : Document;
  if (!doc || doc->CountSelected() == 0) {
    // With nothing selected, result 2 leads back to the dialog; any other result asks for a
    // selection again.
    if (result == 2) {
      BackToDialog();
    } else {
      Step = 0;
      RequestSelection();
    }
    return 0;
  }
  View = view ? view : View;
  Document = doc;
  // Leaves the confirming step to BeginStep when the filter finds something to change or release.
  // Otherwise the selection is cleared and a new one requested.
  if (Links().FilterSelection(Type == 2, true)) {
    Step = 1;
    BeginStep();
    return 0;
  }
  DrawSelectionPlain();
  ClearSelection();
  Step = 0;
  RequestSelection();
  return 0;
}

void CAtrDim::BeginSelectionStep() {
  // Step 0 belongs to the selection request, which is posted by RequestSelection; there is nothing
  // to confirm until the selection is in.
  if (Step != 1) return;
  FirstIndex = SecondIndex = -1;
  draw::StepRow row;
  row.input_kind = command::kKindButtonOnly;
  row.only_this_document = true;
  row.prompt = Type == 2 ? kPromptConfirmChange : kPromptConfirmRelease;
  Document->DrawSelection(1, 1, 0, document::kR2CopyPen);
  PostRow(row, 0);
}

void CAtrDim::OnSelectionPoint(command::CommandView*) {
  if (draw::StepsBack(Request)) {
    if (Step != 1) return;
    // Stepping back leaves a kept selection untouched and returns to the dialog. Otherwise the
    // selection is dropped and asked for anew.
    if (KeepSel()) {
      BackToDialog();
      return;
    }
    DrawSelectionPlain();
    ClearSelection();
    Step = 0;
    RequestSelection();
    return;
  }
  if (Request.button != 1) {
    BeginStep();
    return;
  }
  if (Step != 1) return;
  // The highlight is taken off before the records change, so that it is removed from the shapes it
  // was drawn on.
  Document->DrawSelection(1, 0, 0, document::kR2CopyPen);
  if (!Links().ApplyToSelection(Type == 2)) {
    DrawSelectionPlain();
    EndWithMessage(kMessageFull);
    return;
  }
  if (KeepSel()) {
    Document->DrawSelection(1, 1, 0, document::kR2CopyPen);
  } else {
    DrawSelectionPlain();
    ClearSelection();
  }
  Step = 0;
  // With KeepSel the command ends after one run and leaves the selection standing; otherwise it
  // goes on with the next selection.
  if (KeepSel()) {
    End();
    return;
  }
  RequestSelection();
}

// Mode 3: the partner of one primitive.
void CAtrDim::BeginShowOneStep() { PostPickOrConfirm(kPromptShowOne, kPromptConfirm, 2); }

void CAtrDim::OnShowOnePoint(command::CommandView* view) {
  if (AnsweredOtherThanLeftClick(view)) return;
  // The partner is already on show at this step, so a left click just closes the display and
  // returns to the dialog.
  if (Step == 1) {
    if (TypeChanged(FirstIndex, FirstType)) {
      RestartMode();
      return;
    }
    UnmarkPicks();
    Step = 0;
    BackToDialog();
    return;
  }
  View = view;
  Document = view->Document();
  const Point2d p{Request.world.x, Request.world.y};
  // This mode changes nothing in the drawing, so it picks with kAllLayers where linking uses
  // kUnlockedLayers.
  FirstType =
      PickDimensionPart(view, p, &FirstIndex, &FirstSegment, kMaskAll, kAllLayers, true);
  if (!FirstType) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  const DimensionLinks links = Links();
  int message = 0;
  // Two cases are told apart: link number 0 means the element was never tied or has been released,
  // while another number without a partner means the other side cannot be found.
  if (links.LinkOf(FirstIndex, FirstSegment) == 0) {
    message = kMessageNoLink;
  } else if (!links.FindPartner(FirstIndex, FirstSegment, &SecondIndex, &SecondSegment)) {
    message = kMessageNoPartner;
  }
  if (message == 0) {
    FirstMid = MidpointOf(FirstIndex, FirstSegment);
    SecondMid = MidpointOf(SecondIndex, SecondSegment);
    Step = 1;
    BeginStep();
    return;
  }
  // The message is read while the pick stays marked.
  Mark(FirstIndex, FirstSegment, true);
  draw::RefuseWithMessage(message);
  Mark(FirstIndex, FirstSegment, false);
  RedrawPrimitive(FirstIndex, true);
  FirstIndex = SecondIndex = -1;
  BeginStep();
}

// Mode 4: every linked primitive.
void CAtrDim::BeginShowAllStep() {
  FirstIndex = SecondIndex = -1;
  // The highlighting itself tells whether anything is linked. If not, the user gets the message
  // and then the dialog, and no step is posted.
  if (!HighlightAllLinked(true)) {
    draw::RefuseWithMessage(kMessageNothingLinked);
    BackToDialog();
    return;
  }
  draw::StepRow row;
  row.input_kind = command::kKindButtonOnly;
  row.only_this_document = true;
  row.prompt = kPromptConfirm;
  PostRow(row, 0);
}

void CAtrDim::OnShowAllPoint(command::CommandView*) {
  // A left click or Escape ends the display.
  if (Request.button == 1 || (Request.button == 0 && Request.key == command::kKeyEscape)) {
    HighlightAllLinked(false);
    BackToDialog();
    return;
  }
  // The right button shows the highlight again.
  Step = 1;
  BeginStep();
}

// Mode 5: the format of a text.
void CAtrDim::BeginFormatPickStep() {
  PostPickOrConfirm(kPromptFormatText, kPromptConfirmFormat, 1);
}

void CAtrDim::OnFormatPickPoint(command::CommandView* view) {
  if (AnsweredOtherThanLeftClick(view)) return;
  if (Step == 0) {
    View = view;
    Document = view->Document();
    FirstType = PickDimensionPart(view, {Request.world.x, Request.world.y}, &FirstIndex,
                                  &FirstSegment, kMaskTexts, kAllLayers, true);
    if (!FirstType) {
      platform::ErrorBeep();
    } else {
      FirstMid = MidpointOf(FirstIndex, FirstSegment);
      Step = 1;
    }
    BeginStep();
    return;
  }
  // The text is read only on confirmation, so it must still be the record that was picked.
  if (TypeChanged(FirstIndex, FirstType)) {
    RestartMode();
    return;
  }
  UnmarkPicks();
  // Starts from the current settings, so whatever TakeFormatFromText does not set keeps its value.
  // Five number-format members are taken back; Type, Pos, Rise and Plotsize stay as they were. The
  // result is saved once the dialog is confirmed.
  DimensionLinkSettings format = LinkSettings();
  DimensionLinks::TakeFormatFromText(Document->RecordAt(FirstIndex), &format);
  Unit = format.Unit;
  Decimal = std::clamp(format.Decimal, -10, 10);
  Zero = format.Zero;
  Marume = format.Marume;
  Comma = format.Comma;
  Step = 0;
  BackToDialog();
}

// ----- Rubber band, undo.

void CAtrDim::UpdateRubberBand() {
  // Moves the preview records in place; the posted request already points at them.
  if (CommandMode == kLink && Step == 3 && PreviewCount > 0)
    PlacePreviewAt({Request.world.x, Request.world.y});
}

int CAtrDim::OnUndo(int) {
  // Returns 1 to refuse the undo and 0 to let it through. At step 0 no pick is held, so nothing
  // stands in the way.
  if (Step == 0 || CommandMode < kLink || CommandMode > kFormatPick) return 0;
  // These two modes depend on many records at once, so undo is refused outright; the others test
  // just the one or two picked records.
  bool refused = CommandMode == kSelection || CommandMode == kShowAll;
  // A pick made in this step must not vanish under the command.
  for (int i : {FirstIndex, SecondIndex})
    if (!refused && Document && i >= 0 && i < Document->used_count())
      refused = Document->RecordAt(i)->creundo() == 1;
  if (refused) platform::ErrorBeep();
  return refused ? 1 : 0;
}

int CAtrDim::OnRedo(int) {
  // Mirrors OnUndo with the same refusals, but tests the picks for a delundo of -1.
  if (Step == 0 || CommandMode < kLink || CommandMode > kFormatPick) return 0;
  bool refused = CommandMode == kSelection || CommandMode == kShowAll;
  for (int i : {FirstIndex, SecondIndex})
    if (!refused && Document && i >= 0 && i < Document->used_count())
      refused = Document->RecordAt(i)->delundo() == -1;
  if (refused) platform::ErrorBeep();
  return refused ? 1 : 0;
}

// ----- Picks and their display.

int CAtrDim::PickDimensionPart(command::CommandView* view, Point2d p, int* index, int* segment,
                               std::uint32_t mask, int layer_filter, bool cycle) {
  *index = -1;
  *segment = 0;
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  // The result is the type code of the element, or 0 with *index left at -1 when nothing usable is
  // there. Lines give 2, polyline members kPolylineMember, and the rest their record type;
  // TypeChanged compares against the same codes.
  if (!doc || doc->used_count() == 0) return 0;
  // Without cycling the nearest is taken every time.
  edit::PickCycler once;
  int member = 0;
  const int i = edit::PickFigureWithCycling(view, p, mask, cycle ? Cycler : once, &member,
                                            layer_filter);
  if (i < 0) return 0;
  const PrimitiveRecord* r = doc->RecordAt(i);
  int type = 0;
  switch (r->type()) {
    case geometry::OBJ_LINE:
      // One axis with some extent is enough: a line from (0, 0) to (0, 5) has no width but is
      // accepted for its height.
      if (std::abs(Get(r, line::x1) - Get(r, line::x2)) >= kTiny ||
          std::abs(Get(r, line::y1) - Get(r, line::y2)) >= kTiny)
        type = 2;
      break;
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      if (Get(r, circle::r) >= kTiny) type = r->type();
      break;
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
      type = r->type();
      break;
    case geometry::OBJ_POLYLINE:
      // Only a polyline whose polyid is 0 qualifies, and the click must have hit a member. Offset
      // 0 would address the head record instead of a measurable segment.
      if (Get(r, poly::polyid) == 0 && member > 0) type = kPolylineMember;
      break;
    default:
      break;
  }
  if (type) {
    *index = i;
    *segment = type == kPolylineMember ? member : 0;
  }
  return type;
}

bool CAtrDim::TypeChanged(int index, int type) const {
  // No pick cannot have changed, so a negative index gives false; an index past the used records
  // means the element is gone and gives true.
  if (index < 0 || !Document) return false;
  if (index >= Document->used_count()) return true;
  const PrimitiveRecord* r = Document->RecordAt(index);
  // Uses the codes of PickDimensionPart, since a line's record type cannot be compared with the 2
  // stored for it directly.
  const int now = r->type() == geometry::OBJ_LINE ? 2
                  : r->type() == geometry::OBJ_POLYLINE ? kPolylineMember
                                                        : r->type();
  return !geometry::IsLive(*r) || now != type;
}

Point2d CAtrDim::MidpointOf(int index, int segment) const {
  // Without a pick the result is the origin. The upper end of the index is not checked here, so
  // callers pass indices that they have just picked or tested.
  if (!Document || index < 0) return {};
  return GetElementPoints(Document->RecordAt(index + segment)).mid;
}

void CAtrDim::Mark(int index, int segment, bool on) {
  if (!Document || index < 0 || index >= Document->used_count()) return;
  // Marking highlights the whole primitive and puts marks on the picked member. Unmarking removes
  // only the marks, so callers follow it with RedrawPrimitive to restore the normal look.
  if (on) {
    Document->HighlightPrimitive(index, 1, document::kR2CopyPen);
    Document->DrawPrimitiveMarks(index + segment, 1, document::kR2CopyPen);
  } else {
    Document->DrawPrimitiveMarks(index + segment, 0, document::kR2CopyPen);
  }
}

void CAtrDim::RedrawPrimitive(int index, bool on) {
  if (!Document || index < 0 || index >= Document->used_count()) return;
  const PrimitiveRecord* r = Document->RecordAt(index);
  // An element that is also selected goes back to its selected look, not to the plain one.
  if (on && (r->flag() & geometry::kFlagSelected) && HighLightOn()) {
    Document->HighlightRecord(r, 1, document::kR2CopyPen);
    return;
  }
  if (TheSettings() && TheSettings()->DrawCtrlBoxAll) Document->HighlightRecord(r, 0, document::kR2CopyPen);
  Document->DrawPrimitive(index, on ? 1 : 0);
}

void CAtrDim::UnmarkPicks() {
  // Elements on hidden layers lose their marks but are not redrawn, or they would appear on the
  // screen. The indices are kept, because LinkPickedPair still links by them after this call.
  for (auto [index, segment] : {std::pair{SecondIndex, SecondSegment}, {FirstIndex, FirstSegment}}) {
    if (!Document || index < 0 || index >= Document->used_count()) continue;
    Mark(index, segment, false);
    if (!Document->IsLayerHidden(Document->RecordAt(index)->layer())) RedrawPrimitive(index, true);
  }
}

bool CAtrDim::HighlightAllLinked(bool on) {
  if (!Document) return false;
  // The list is gathered anew on each call, for switching off as well. The result tells whether
  // there was any linked record, whichever way the highlight was switched.
  const std::vector<DimensionLinks::LinkedRecord> linked = Links().LinkedRecords();
  for (const DimensionLinks::LinkedRecord& l : linked) {
    if (on) {
      Document->HighlightPrimitive(l.index, 1, document::kR2CopyPen);
    } else if (!Document->IsLayerHidden(Document->RecordAt(l.index)->layer())) {
      RedrawPrimitive(l.index, true);
    }
  }
  return !linked.empty();
}

void CAtrDim::ClearSelection() {
  if (!Document) return;
  Document->SelectAll(0, 1, 1);
  Document->CountSelected();
}

void CAtrDim::DrawSelectionPlain() {
  if (!Document) return;
  // Removes the highlighted form and then draws the records normally. It works on the selected
  // records, so it has to run before ClearSelection.
  Document->DrawSelection(1, 0, 0, document::kR2CopyPen);
  Document->DrawSelection(0, 1, 0, document::kR2CopyPen);
}

// ----- The preview of the position step.

void CAtrDim::FreePreview() {
  PreviewRecords = geometry::RecordBuffer();
  PreviewCount = 0;
  // The request may still point into the buffer just dropped, so its pointer and count go with it.
  Request.rubber_records = nullptr;
  Request.rubber_count = 0;
}

bool CAtrDim::PreparePreviewText() {
  FreePreview();
  // Expects the part as the first pick and the text as the second, as step 2 has arranged them. On
  // any failure the preview is left empty and the result is false.
  if (!PreviewRecords.Reserve(kPreviewRecords)) return false;
  DimensionLinks links = Links();
  const int n = links.MakeValueText(SecondIndex, links.MeasurePart(FirstIndex + FirstSegment),
                                    true, &PreviewRecords);
  if (n <= 0 || !PreviewRecords.AppendEndMarker()) {
    FreePreview();
    return false;
  }
  // Counts the text records without the end marker behind them. It must be set before
  // PlacePreviewAt, which does nothing while the count is 0.
  PreviewCount = n;
  // Gives the text a place at the part's midpoint until the cursor moves it.
  PlacePreviewAt(MidpointOf(FirstIndex, FirstSegment));
  return true;
}

void CAtrDim::PlacePreviewAt(Point2d cursor) {
  if (PreviewCount <= 0 || !Document) return;
  // The placement and half length are taken from the picked member, so a text for one polyline
  // segment follows that segment and not the whole polyline.
  const DimensionLinks links = Links();
  DimensionLinks::PlaceAtCursor(PreviewRecords.data(),
                                links.CalcValueTextPlacement(FirstIndex + FirstSegment),
                                links.HalfLength(FirstIndex + FirstSegment), cursor);
}

void RegisterDimensionAttributeCommand() {
  // The factory makes a new command object at each call, so no picks or steps carry over from one
  // object to the next.
  RegisterCommandClass("DCHANGE", [] { return std::make_unique<CAtrDim>(); });
}

}  // namespace commands::annotation
