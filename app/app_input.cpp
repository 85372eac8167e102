// The application's own input: the idle line or selection while no command
// runs, the selection for a command with its confirmation, the point entry
// for a command, and the synchronous selection.
#include <algorithm>
#include <cmath>

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "app/point_input_result.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/user_services.h"

using command::CCommand;
using command::CommandView;
using command::InputRequest;
using command::Point2d;
using command::Point3d;

namespace {

// One set of picks for the whole program, filled slot by slot through RecordPointInputPick. A slot
// that a shorter entry does not reach keeps its earlier pick until ClearPointInputResult.
PointInputResult last_point_input;

std::string Message(int id) { return std::string(platform::MessageText(id)); }

constexpr int kIdleLineStart = 51160;
constexpr int kIdleLineEnd = 51161;
constexpr int kIdleSelect = 51162;
constexpr int kConfirmSelection = 51200;
constexpr int kSelectPrompt = 51201;
constexpr int kDrawingFull = 51280;
constexpr int kPickEyePrompt = 42100;
constexpr int kPickTargetPrompt = 42101;

}  // namespace

// Rebuilds the request for the present input_mode_ and input_step_ from scratch, so callers set
// those two first and then call this. Mode 0 makes idle_request_ the current request; modes 1 and
// 2 post theirs to the frame and leave current_request_ alone. Other modes, such as the camera
// pick, return with nothing changed.
void AppCommandCore::RestartModeInput() {
  const AppSettings& s = app().settings;
  const bool input3d = s.Mode3D != 0;
  document::COrvaneDoc* document = ActiveCommandDocument();
  switch (input_mode_) {
    case 0: {
      ShowCommandName(0);
      InputRequest& r = idle_request_;
      InitInputRequest(&r);
      if (s.IdleSel == 0) {
        r.point_input = 1;
        r.input_kind = input3d ? command::kKindPoint3D : command::kKindPoint2D;
        if (input_step_ == 0) {
          r.prompt = Message(kIdleLineStart);
        } else {
          if (document) r.pen2.color = document->current_attributes().color;
          // The rubber line starts at the view's last point, not at line_start_. That is why
          // OnSelectInput puts the last point back to line_start_ where a click must not move the
          // start of the line.
          const Point3d last = view_ ? view_->LastPoint() : Point3d{};
          if (input3d) {
            r.shape = command::kShapeLine3D;
            r.anchor3d = last;
          } else {
            r.shape = command::kShapeLine2D;
            r.anchor2d = {last.x, last.y};
          }
          r.prompt = Message(kIdleLineEnd);
        }
      } else {
        r.input_kind = command::kKindSelect;
        r.prompt = Message(kIdleSelect);
        r.anchor2d = selection_start_;
        // In the idle selection, step 1 is a rectangle being dragged (SelectType 0) and step 2 one
        // that waits for its second click (types 2 to 4). At step 0 there is no corner yet.
        if (input_step_ == 1 && s.SelectType == 0) {
          r.shape = command::kShapeRectangle;
          r.pen2.style = command::kPenDot;
        } else if (input_step_ == 2) {
          r.shape = s.SelectType == 4 ? command::kShapeTouch : command::kShapeRectangle;
          r.pen2.style = s.SelectType == 2 ? command::kPenSolid : command::kPenDot;
        }
        if (grip_dragging()) {
          // The held grip: its figure follows the cursor, with a rubber line
          // from where the grip was.
          r.rubber_records = grip_drag_->work();
          r.rubber_count = grip_drag_->work_count();
          r.shape = command::kShapeLine2D;
          r.anchor2d = grip_drag_->grip_point();
          r.pen2.style = command::kPenSolid;
        }
      }
      current_request_ = &r;
      SetPrompt(r.prompt);
      break;
    }
    case 1: {
      // Steps 0 and 2 ask for a first corner, steps 1 and 3 for a second one. Steps 2 and 3 belong
      // to the further round that FinishSelectionStep opens for exclude_flag or narrow_flag.
      if (input_step_ == 0 || input_step_ == 2) {
        selecting_document_ = nullptr;
        InputRequest& r = first_corner_request_;
        InitInputRequest(&r);
        r.input_kind = command::kKindSelect;
        if (s.bSelectBigCross && (s.SelectType == 0 || (s.SelectType >= 2 && s.SelectType <= 4))) {
          r.input_kind = command::kKindPoint2D;
          r.pen1.style = command::kPenDot;
        }
        r.drag = 1;
        r.prompt = Message(kSelectPrompt);
        SetPrompt(r.prompt);
        if (frame_) frame_->PostStartInput(&r);
      } else if (input_step_ <= 3) {
        InputRequest& r = second_corner_request_;
        InitInputRequest(&r);
        r.input_kind = command::kKindSelect;
        r.shape = s.SelectType == 4 ? command::kShapeTouch : command::kShapeRectangle;
        r.pen2.style = s.SelectType == 2 ? command::kPenSolid : command::kPenDot;
        // The first corner is still in its own request here, because the second corner uses
        // another object. With one shared request, InitInputRequest would run over the anchor
        // before it is read.
        r.anchor2d = first_corner_request_.view_point;
        r.document = selecting_document_;
        r.app_request = 1;
        r.prompt = Message(kSelectPrompt);
        SetPrompt(r.prompt);
        if (frame_) frame_->PostStartInput(&r);
      }
      break;
    }
    case 2: {
      InputRequest& r = point_request_;
      InitInputRequest(&r);
      r.point_input = point_kind_ == 1 ? 1 : 0;
      if (point_count_ == 0) {
        r.point_input = point_kind_;
        r.input_kind = point_kind_ == 1 ? (input3d ? command::kKindPoint3D : command::kKindPoint2D)
                                        : command::kKindReferencePoint;
      } else {
        // The second and the third point both get a rubber line from the first point, index 0, not
        // from the point before. Kind 1 anchors it in world coordinates, other kinds in view
        // coordinates.
        r.point_input = 1;
        if (point_kind_ == 1 && input3d) {
          r.input_kind = command::kKindPoint3D;
          r.shape = command::kShapeLine3D;
          r.anchor3d = point_world_[0];
        } else if (point_kind_ == 1) {
          r.input_kind = command::kKindPoint2D;
          r.shape = command::kShapeLine2D;
          r.anchor2d = {point_world_[0].x, point_world_[0].y};
        } else {
          r.input_kind = command::kKindReferencePoint;
          r.shape = command::kShapeLine2D;
          r.anchor2d = point_view_[0];
        }
        r.document = point_document_;
        r.app_request = 1;
      }
      r.prompt = app().reference_prompt(point_count_ < 3 ? point_count_ : 2);
      SetPrompt(r.prompt);
      if (frame_) frame_->PostStartInput(&r);
      break;
    }
    default:
      return;
  }
  if (input_mode_ == 0) MakeRubberBandPens(idle_request_);
}

// Keeps both corners in last_selection_ even when there is no view to select in. The mode is 0 for
// a plain selection, 1 for Ctrl or exclude_flag and 2 for narrow_flag; the result is 1 for a hit,
// else 0.
int AppCommandCore::TableSelect(CommandView* view, Point2d a, Point2d b, int mode) {
  last_selection_[0] = a;
  last_selection_[1] = b;
  return view && view->SelectByRectangle(a, b, mode) ? 1 : 0;
}

void AppCommandCore::OnSelectInput(CommandView* view, unsigned flags, int x, int y, int button,
                                   int key, std::string_view text) {
  // The code below reads the event from idle_request_, so that request has to be the current one
  // before StoreInputEvent runs.
  if (input_mode_ == 0 && current_request_ != &idle_request_) RestartModeInput();
  if (view) idle_view_ = view;
  if (!StoreInputEvent(view, flags, x, y, button, key, text)) {
    if (view) view->ResumeInput();
    return;
  }
  const AppSettings& s = app().settings;
  InputRequest& r = idle_request_;
  document::COrvaneDoc* document = view ? view->Document() : nullptr;
  const bool ctrl = (flags & command::kFlagCtrl) != 0;
  const bool shift = (flags & command::kFlagShift) != 0;
  if (s.IdleSel != 0) {
    if (grip_dragging()) {
      GripDragInput(view, r.button);
      return;
    }
    if (r.button == 1 && input_step_ == 0 && !shift && !ctrl &&
        GrabGrip(view, {r.world.x, r.world.y})) {
      if (view) view->CaptureMouse(true);
      RestartModeInput();
      return;
    }
    // The second corner of a two-click rectangle given in a window of
    // another drawing is the first corner of a rectangle there: the first
    // corner is a point of the first drawing.
    if (r.button == 1 && input_step_ == 2 && document != idle_document_) input_step_ = 0;
    if (r.button == 1 && input_step_ == 0) {
      selection_start_ = r.view_point;
      idle_document_ = document;
      // SelectType decides how many events make a selection: type 0 captures the mouse and drags,
      // types 2 to 4 wait for a second click, and other types select at once with both corners on
      // the same point.
      if (s.SelectType == 0) {
        if (view) view->CaptureMouse(true);
        input_step_ = 1;
      } else if (s.SelectType >= 2 && s.SelectType <= 4) {
        input_step_ = 2;
      } else {
        goto select_now;
      }
      RestartModeInput();
      return;
    }
    if (r.button == 1) {
    // The jump from above enters this block past its condition. A variable initialised between the
    // condition and this label would make the jump ill-formed.
    select_now:
      // A plain click replaces the selection, so the old one is cleared first. With Shift or Ctrl,
      // a flag set, or MSelectInCmd on, the old selection stays and the new rectangle works on it.
      if (!shift && !ctrl && !exclude_flag && !narrow_flag && !s.MSelectInCmd && document &&
          document->selected_count() > 0) {
        document->SelectAll(0, 1, 0);
      }
      if (view) view->CaptureMouse(false);
      // Ctrl and exclude_flag win over narrow_flag: Ctrl held while narrow_flag is set gives mode
      // 1, not 2. Shift alone gives mode 0 and differs from a plain click just by skipping the
      // clearing.
      const int mode = (ctrl || exclude_flag) ? 1 : narrow_flag ? 2 : 0;
      const int hit = TableSelect(view, selection_start_, r.view_point, mode);
      // With MSelectInCmd on, the clearing above was skipped, so a plain click that hits nothing
      // clears the selection here.
      if (!hit && !shift && !ctrl && !exclude_flag && !narrow_flag && document &&
          document->selected_count() > 0) {
        document->SelectAll(0, 1, 0);
      }
      if (document) {
        document->ResetSelectionBox();
        document->ExtendSelectionBox();
      }
      input_step_ = 0;
    } else if (r.button == 2) {
      if (input_step_ == 2) {
        input_step_ = 0;
      } else if (input_step_ == 0 && s.RButtonPMenu != 1 && frame_ && view) {
        const command::Point2i p = view->ClientToScreen({x, y});
        frame_->ShowPopupMenu(p.x + 1, p.y + 1);
      }
    }
    RestartModeInput();
    return;
  }
  // Idle line drawing.
  if (r.button == 1 && ctrl) {
    // Ctrl with the left button does not draw: if an entity lies under the cursor, ATRBACT is
    // started on it. The input state is popped again if that command is not found.
    const int picked = view ? view->PickEntityAt(x, y) : -1;
    if (picked >= 0 && PrepareCommand(32833, true)) {
      if (CCommand* atrbact = GetCommand("ATRBACT")) {
        current_command_ = atrbact;
        atrbact->Start(view_, ActiveCommandDocument(), 1);
      } else {
        ShowCommandMessage("ATRBACT Command Error !!");
        PopInputState();
      }
    }
    if (view) view->SetLastPoint(line_start_);
    return;
  }
  // A point given in a window of another drawing starts a line of that
  // drawing's own: the start is a point of the first drawing.
  if (r.button == 1 && input_step_ == 1 && document != idle_document_) input_step_ = 0;
  if (r.button == 1 && input_step_ == 0) {
    line_start_ = r.world;
    idle_document_ = document;
    input_step_ = 1;
  } else if (r.button == 1 && input_step_ == 1 && document) {
    // compare_z decides both what counts as zero length and which kind of line is added. From
    // (0,0,0) to (0,0,5), Mode3D 1 adds a 3D line, while Mode3D 0 sees equal x and y and beeps.
    // Mode3D 2 looks at z just in views that are not plan views.
    const bool compare_z = s.Mode3D == 1 || (s.Mode3D == 2 && view && !view->IsPlan());
    const bool zero = line_start_.x == r.world.x && line_start_.y == r.world.y &&
                      (!compare_z || line_start_.z == r.world.z);
    if (zero) {
      platform::ErrorBeep();
      // The second click of a double click lands on the start point and so arrives here as a
      // zero-length line; with bDblClickAsEsc it drops the started line.
      if (s.PolylineMode == 0 && s.bDblClickAsEsc) input_step_ = 0;
      RestartModeInput();
      return;
    }
    const int index = compare_z ? document->Add3DLine(line_start_.x, line_start_.y, line_start_.z,
                                                      r.world.x, r.world.y, r.world.z)
                                : document->AddLine(line_start_.x, line_start_.y, r.world.x,
                                                    r.world.y, 0.0, 0.0);
    if (index < 0) {
      // The line was not added, so input_step_ and line_start_ stay as they were and the user can
      // give the end point again.
      platform::ShowMessage(kDrawingFull);
      if (view) view->SetLastPoint(line_start_);
    } else {
      document->DrawPrimitive(index, 1);
      document->BeginUndoStep();
      document->MarkPrimitiveCreated(index);
      line_start_ = r.world;
      // PolylineMode 1 stays at step 1, and the end just given is the next start: clicks A, B, C
      // draw A-B and B-C. In other modes the third click starts a new line.
      if (s.PolylineMode != 1) input_step_ = 0;
      document->SetModifiedFlag(true);
      if (frame_) frame_->Refresh();
    }
  } else if (r.button == 2) {
    if (input_step_ == 1 && s.bCutRubberOnRightButton) {
      input_step_ = 0;
    } else if (s.RButtonPMenu != 1 && frame_ && view) {
      const command::Point2i p = view->ClientToScreen({x, y});
      frame_->ShowPopupMenu(p.x + 1, p.y + 1);
    }
  }
  RestartModeInput();
}

bool AppCommandCore::GrabGrip(CommandView* view, Point2d p) {
  document::COrvaneDoc* document = view ? view->Document() : nullptr;
  // Grips are the marks of the plan: a projected view shows no plane to
  // drag them in.
  if (!document || document->selected_count() <= 0 || view->Projection() != 0) return false;
  if (!grip_drag_) grip_drag_ = MakeIdleGripDrag();
  if (!grip_drag_) return false;
  // A grip is hit on its mark's square and two pixels around it.
  const int reach = std::max(app().settings.CtrlBoxSize, 1) + 2;
  // Turns the reach from pixels into a world length by measuring between two screen points; hypot
  // keeps it right in a turned view. With CtrlBoxSize 4 the reach is 6 pixels, which at 0.5 units
  // a pixel is 3.0. A size of 0 still gives 3 pixels.
  const Point2d a = view->ScreenToWorld(0, 0), b = view->ScreenToWorld(reach, 0);
  return grip_drag_->Grab(document, p, std::hypot(b.x - a.x, b.y - a.y));
}

// The left button drops the grip and the right one cancels. Other input, such as a key, leaves the
// drag running, and RestartModeInput then puts its figure into the request again.
void AppCommandCore::GripDragInput(CommandView* view, int button) {
  if (button == 1 || button == 2) {
    if (view) view->CaptureMouse(false);
    if (button == 2) {
      grip_drag_->Cancel();
    } else if (grip_drag_->Drop({idle_request_.world.x, idle_request_.world.y}) >= 0) {
      if (frame_) frame_->Refresh();
    }
  }
  RestartModeInput();
}

// Updates the idle request in place, without InitInputRequest, so the position and the rest of the
// request survive. It does nothing in other input modes.
void AppCommandCore::UpdateGripDrag() {
  if (input_mode_ != 0) return;
  if (app().settings.IdleSel == 0) {
    // The rubber line keeps the colour a transparent command may have set.
    if (input_step_ == 1)
      if (document::COrvaneDoc* document = ActiveCommandDocument())
        idle_request_.pen2.color = document->current_attributes().color;
    return;
  }
  if (!grip_dragging() || current_request_ != &idle_request_) return;
  grip_drag_->Follow({idle_request_.world.x, idle_request_.world.y});
  // Follow may change the dragged figure, so its records and count are read again after it, not
  // kept from RestartModeInput.
  idle_request_.rubber_records = grip_drag_->work();
  idle_request_.rubber_count = grip_drag_->work_count();
}

void AppCommandCore::CancelGripDrag() {
  if (!grip_dragging()) return;
  grip_drag_->Cancel();
  if (view_) view_->CaptureMouse(false);
}

void AppCommandCore::BeginSelection(CCommand* command) {
  selecting_command_ = command;
  input_mode_ = 1;
  input_step_ = 0;
  RestartModeInput();
}

// -1 in saved_select_type_ means nothing is saved, so a second call changes nothing. Several paths
// can therefore call this without knowing whether another has already done so.
void AppCommandCore::RestoreSelectType() {
  if (saved_select_type_ >= 0) app().settings.SelectType = saved_select_type_;
  saved_select_type_ = -1;
}

// Runs after each selection of a command and decides between a further round, confirmation, the
// end or another selection. OnAppInput has already brought the step back to 0 or 2, so one-click
// and two-click selections look alike here.
void AppCommandCore::FinishSelectionStep(CommandView* view, bool ctrl_or_shift) {
  const AppSettings& s = app().settings;
  document::COrvaneDoc* document = view ? view->Document() : nullptr;
  const bool any = document && document->selected_count() > 0;
  // Exclude or narrow needs something to work on, so the first round selects plainly and this
  // opens a second one with SelectOption as its type. With SelectType 2 and SelectOption 0, the
  // second round drags a rectangle, and RestoreSelectType then brings back 2.
  if (input_step_ == 0 && !s.MSelectInCmd && any && (exclude_flag || narrow_flag)) {
    input_step_ = 2;
    saved_select_type_ = s.SelectType;
    app().settings.SelectType = s.SelectOption;
    RestartModeInput();
    return;
  }
  if (input_step_ >= 2) RestoreSelectType();
  if (!s.MSelectInCmd) {
    if (s.SelectKakunin && any && !ConfirmSelection(document)) {
      document->SelectAll(0, 1, 0);
      input_step_ = 0;
      RestartModeInput();
      return;
    }
    // Ctrl or Shift keeps the selection open for another pick. Without them it ends with result 1
    // even if nothing is selected, so the command has to check for itself.
    if (!ctrl_or_shift) {
      input_mode_ = input_step_ = 0;
      if (s.IdleSel && document) document->ExtendSelectionBox();
      OnSelectionComplete(1, view);
      return;
    }
  }
  if (current_command_ && current_command_->keyword() == "DELA" && !any) {
    input_mode_ = input_step_ = 0;
    OnSelectionComplete(1, view);
    return;
  }
  input_step_ = 0;
  RestartModeInput();
}

void AppCommandCore::OnAppInput(CommandView* view) {
  if (input_mode_ == kInputModeCameraPick) {
    OnCameraPickInput(view);
    return;
  }
  const AppSettings& s = app().settings;
  if (input_mode_ == 2) {
    InputRequest& r = point_request_;
    point_document_ = view ? view->Document() : nullptr;
    if (r.button == 1 && point_count_ < 3) {
      point_cursor_[point_count_] = r.cursor;
      point_view_[point_count_] = r.view_point;
      point_world_[point_count_] = r.world;
      RecordPointInputPick(point_count_, r.cursor, r.world);
      ++point_count_;
    }
    OnPointInputStep(r.button, view);
    return;
  }
  if (input_mode_ != 1) return;
  const bool first = input_step_ == 0 || input_step_ == 2;
  InputRequest& r = first ? first_corner_request_ : second_corner_request_;
  const bool ctrl = (r.flags & command::kFlagCtrl) != 0;
  const bool shift = (r.flags & command::kFlagShift) != 0;
  // In the first round of a single selection the flags are left out, since they apply to the
  // second round; Ctrl alone gives mode 1 there. With narrow_flag set, step 0 thus gives 0 and
  // step 2 gives 2.
  auto mode_for = [&](bool plain_step) {
    if (plain_step && !s.MSelectInCmd) return ctrl ? 1 : 0;
    return (ctrl || exclude_flag) ? 1 : narrow_flag ? 2 : 0;
  };
  if (r.button == 1) {
    if (first && s.SelectType >= 2 && s.SelectType <= 4) {
      selecting_document_ = view ? view->Document() : nullptr;
      selection_start_ = r.view_point;
      // Moves 0 to 1 or 2 to 3, from a first corner to its second; the subtraction after the
      // second corner's TableSelect undoes it.
      ++input_step_;
      RestartModeInput();
      return;
    }
    if (first) {
      const Point2d b = s.SelectType == 0 ? r.prev_view_point : r.view_point;
      TableSelect(view, r.view_point, b, mode_for(input_step_ == 0));
    } else {
      if (input_step_ == 3) RestoreSelectType();
      TableSelect(view, selection_start_, r.view_point, mode_for(input_step_ == 1));
      input_step_ -= 1;
    }
    FinishSelectionStep(view, ctrl || shift);
    return;
  }
  // The right button at a first corner ends the selection with result 2; at a second corner it
  // just drops the first corner and asks for it again.
  if (r.button == 2) {
    if (first) {
      if (input_step_ == 2) RestoreSelectType();
      input_mode_ = input_step_ = 0;
      if (view) view->CaptureMouse(false);
      OnSelectionComplete(2, view);
    } else {
      if (input_step_ == 3) RestoreSelectType();
      input_step_ = 0;
      RestartModeInput();
    }
    return;
  }
  if (input_step_ >= 2) RestoreSelectType();
  RestartModeInput();
}

int AppCommandCore::OnSelectionComplete(int result, CommandView* view) {
  SetPrompt("");
  view_mode_ = view_mode2_ = 0;
  CCommand* command = selecting_command_;
  return command ? command->OnSelectionDone(result, view) : 0;
}

// Shows the selection and blocks in RunModalInput until the user answers. Bit 1 of SelectKakunin
// draws the frame and bit 2 the highlight, so 3 gives both. False means refused, or that nothing
// was selected; clearing the refused selection is left to the caller.
bool AppCommandCore::ConfirmSelection(document::COrvaneDoc* document) {
  if (!document || document->selected_count() <= 0) return false;
  const int kakunin = app().settings.SelectKakunin;
  const int highlight = app().settings.HighLight;
  document->ResetSelectionBox();
  document->ExtendSelectionBox();
  if (view_ && (kakunin & 1)) view_->DrawSelectionFrame(true);
  if (view_ && (kakunin & 2) && highlight == 0) view_->DrawSelectionHighlighted(true);
  InputRequest request;
  InitInputRequest(&request);
  request.input_kind = command::kKindButtonOnly;
  request.prompt = Message(kConfirmSelection);
  SetPrompt(request.prompt);
  RunModalInput(&request);
  const bool refused = request.button == 2 || request.key == command::kKeyEscape ||
                       modal_result_ == -1;
  if (view_ && (kakunin & 1)) view_->DrawSelectionFrame(false);
  if (view_ && (kakunin & 2) && (request.button == 2 || highlight == 0)) {
    view_->DrawSelectionHighlighted(false);
  }
  return !refused;
}

void AppCommandCore::BeginPointInput(CCommand* command, int count, int kind) {
  point_requester_ = command;
  input_mode_ = 2;
  input_step_ = 0;
  // The point arrays and the recorded result have three slots, so a count of 0 becomes 1 and a
  // count of 5 becomes 3.
  point_wanted_ = count < 1 ? 1 : count > 3 ? 3 : count;
  point_kind_ = kind;
  point_count_ = 0;
  RestartModeInput();
}

void AppCommandCore::OnPointInputStep(int button, CommandView* view) {
  if (button == 1 && point_count_ >= point_wanted_) {
    SetPrompt("");
    // The mode is back to idle before the requester is called, so OnInputDone can begin another
    // input without having it overwritten here.
    input_mode_ = input_step_ = 0;
    app().ResetReferencePrompts();
    if (point_requester_) point_requester_->OnInputDone(1, view);
    return;
  }
  if (button == 1) {
    RestartModeInput();
    return;
  }
  if (button == 2 && point_count_ == 0) {
    SetPrompt("");
    input_mode_ = input_step_ = 0;
    app().ResetReferencePrompts();
    if (point_requester_) point_requester_->OnInputDone(2, view);
    return;
  }
  // The right button takes back the latest point: with two points given, the count drops to 1 and
  // the second is asked for again. With none given, the branch above has already ended the entry
  // with result 2.
  if (button == 2) --point_count_;
  RestartModeInput();
}

// Runs the whole selection before returning. Both outputs are filled on every return, with -1 and
// 0 for an empty selection. With MSelectInCmd on, picks go on until the user ends them, which
// returns 2, so the count and not the result tells whether something is selected.
int AppCommandCore::SelectPrimitivesModal(int* first, int* count) {
  const AppSettings& s = app().settings;
  CommandView* view = view_;
  document::COrvaneDoc* document = ActiveCommandDocument();
  auto finish = [&](int result) {
    if (document) {
      document->ResetSelectionBox();
      document->ExtendSelectionBox();
    }
    *count = document ? document->selected_count() : 0;
    *first = *count > 0 && document ? document->FindFirstSelected() : -1;
    return result;
  };
  const int saved_mode = input_mode_;
  for (int guard = 0; guard < 10000; ++guard) {
    InputRequest request;
    InitInputRequest(&request);
    request.input_kind = command::kKindSelect;
    request.drag = 1;
    request.prompt = Message(kSelectPrompt);
    SetPrompt(request.prompt);
    input_mode_ = 1;
    RunModalInput(&request);
    input_mode_ = saved_mode;
    if (modal_result_ == -1 || request.button == 2 || request.button == 0) {
      if (view) view->CaptureMouse(false);
      return finish(2);
    }
    Point2d a = request.view_point, b = request.view_point;
    if (s.SelectType >= 2 && s.SelectType <= 4) {
      InputRequest second;
      InitInputRequest(&second);
      second.input_kind = command::kKindSelect;
      second.shape = s.SelectType == 4 ? command::kShapeTouch : command::kShapeRectangle;
      second.anchor2d = a;
      second.prompt = Message(kSelectPrompt);
      RunModalInput(&second);
      if (modal_result_ == -1) return finish(2);
      if (second.button != 1) continue;
      b = second.view_point;
    } else if (s.SelectType == 0) {
      b = request.prev_view_point;
      // A previous point and cursor that are all zero are taken as not set. Without this a simple
      // click would select a rectangle reaching to the origin.
      if (b.x == 0.0 && b.y == 0.0 && request.prev_cursor.x == 0 && request.prev_cursor.y == 0) {
        b = a;
      }
    }
    const int mode = s.MSelectInCmd ? (exclude_flag ? 1 : narrow_flag ? 2 : 0) : 0;
    TableSelect(view, a, b, mode);
    if (s.MSelectInCmd) continue;
    if (s.SelectKakunin && document && document->selected_count() > 0 &&
        !ConfirmSelection(document)) {
      document->SelectAll(0, 1, 0);
      continue;
    }
    return finish(1);
  }
  return finish(2);
}

// Returns as soon as the pick is posted; the handler gets the button and the point later from
// OnCameraPickInput. On false nothing was started and the handler is not called. One pick runs at
// a time, since there is one request and one stored handler.
bool AppCommandCore::PickEyeOrTarget(document::COrvaneDoc* document, int which, Point3d anchor,
                                     CameraPickHandler handler) {
  if ((which != 0 && which != 1) || input_mode_ == kInputModeCameraPick) {
    platform::ErrorBeep();
    return false;
  }
  EraseRubberBand();
  if (!PushInputState()) {
    platform::ErrorBeep();
    return false;
  }
  input_mode_ = kInputModeCameraPick;
  input_step_ = 0;
  camera_pick_handler_ = std::move(handler);
  InputRequest& r = camera_pick_request_;
  InitInputRequest(&r);
  r.point_input = 1;
  r.input_kind = command::kKindPoint3D;
  r.shape = command::kShapeLine3D;
  r.anchor3d = anchor;
  r.document = document;
  r.app_request = 1;
  r.prompt = command::PromptText(which == 0 ? kPickEyePrompt : kPickTargetPrompt);
  SetPrompt(r.prompt);
  if (frame_) frame_->PostStartInput(&r);
  return true;
}

void AppCommandCore::OnCameraPickInput(CommandView* view) {
  InputRequest& r = camera_pick_request_;
  if (r.button != 1 && r.button != 2) {
    // A key asks for the point again.
    if (frame_) frame_->PostStartInput(&r);
    return;
  }
  const int button = r.button;
  const Point3d world = r.world;
  // The handler is taken out of the member and called last, after the earlier input is running
  // again, so it may itself start a new pick. Moving from the member need not empty it, hence the
  // explicit null.
  CameraPickHandler handler = std::move(camera_pick_handler_);
  camera_pick_handler_ = nullptr;
  SetPrompt("");
  input_mode_ = input_step_ = 0;
  PopInputState();
  // The input that ran before the pick goes on: a command's or the
  // application's posted request is started on the view again, the idle
  // input is rebuilt.
  if (view_mode_ == kViewModeRequest && current_request_ && view_) {
    view_->StartInput(current_request_);
  } else if (view_mode_ == kViewModeIdle && input_mode_ == 0) {
    RestartModeInput();
  }
  if (handler) handler(button, view, world);
}

const PointInputResult& LastPointInputResult() { return last_point_input; }

void RecordPointInputPick(int slot, command::Point2i cursor, Point3d world) {
  if (slot < 0 || slot > 2) return;
  last_point_input.cursor[slot] = cursor;
  last_point_input.world[slot] = world;
}

void ClearPointInputResult() { last_point_input = {}; }
