// Input requests: their answer from view events and typed text, the
// synchronous input loop, the input-state stack and the option dialog.
#include <cmath>
#include <numbers>

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "command/drawing_constraint.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/expression.h"
#include "platform/user_services.h"

using command::CCommand;
using command::CommandView;
using command::InputRequest;
using command::Point2d;
using command::Point3d;

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

bool Evaluate(std::string_view utf8, double* value) {
  return platform::EvaluateExpression(platform::Utf8ToCp932(utf8), value) == 0;
}

// A value of a typed point; one that does not evaluate counts as 0.
double TypedValue(std::string_view utf8) {
  double value = 0.0;
  return Evaluate(utf8, &value) ? value : 0.0;
}

}  // namespace

void AppCommandCore::InitInputRequest(InputRequest* request) {
  *request = InputRequest{};
  const std::uint32_t cursor = app().settings.CursorColor;
  request->pen1 = {cursor, command::kPenSolid, 0};
  request->pen2 = {cursor, command::kPenSolid, 0};
}

void AppCommandCore::BeginCommandInput(CCommand* owner, InputRequest* request) {
  if (!view_) return;
  input_owner_ = owner;
  current_request_ = request;
  view_mode_ = kViewModeRequest;
  view_mode2_ = 0;
  if (request->drag) {
    saved_shape_ = request->shape;
    request->shape = command::kShapeNone;
  }
  view_->StartInput(request);
}

bool AppCommandCore::PushInputState() {
  if (input_state_depth_ >= kInputStateStackSize) return false;
  input_states_[input_state_depth_++] = {current_command_id_, view_mode_, input_mode_,
                                         view_mode2_,         input_step_, modal_,
                                         input_owner_,        current_command_,
                                         current_request_};
  modal_ = false;
  return true;
}

bool AppCommandCore::PopInputState() {
  if (input_state_depth_ == 0) return false;
  const SavedInputState s = input_states_[--input_state_depth_];
  ShowCommandName(0);
  if (s.command) {
    current_command_id_ = s.command_id;
    ShowCommandName(s.command_id);
  }
  input_mode_ = s.input_mode;
  input_step_ = s.step;
  view_mode_ = s.view_mode;
  view_mode2_ = s.view_mode2;
  modal_ = s.modal;
  input_owner_ = s.owner;
  current_command_ = s.command;
  current_request_ = s.request;
  if (current_request_) {
    SetPrompt(current_request_->prompt);
    MakeRubberBandPens(*current_request_);
  }
  return true;
}

void AppCommandCore::MakeRubberBandPens(const InputRequest& request) {
  auto pen = [](const command::RubberPen& p) {
    return PenDescription{true, p.style, p.width, p.color};
  };
  app().CreateRubberBandPens(pen(request.pen1), pen(request.pen2));
}

int AppCommandCore::ParseTypedPoint(CommandView* view, std::string_view typed, double* x,
                                    double* y, double* z) {
  // Read as the evaluator reads each value: a form letter or a comma typed
  // full-width through the input method is that letter or comma, not part
  // of a value that then fails and counts as 0.
  const std::string ascii = platform::ExpressionAsciiForms(typed);
  std::string_view text = ascii;
  if (text.find(',') == std::string_view::npos) return 0;
  char form = 'r';
  const char first = text.empty() ? '\0' : text[0];
  if (first == '*' || first == '/') {
    form = first;
    text.remove_prefix(1);
  } else if (first == 'R' || first == 'r') {
    form = 'R';
    text.remove_prefix(1);
  } else if (first == 'W' || first == 'w') {
    form = 'W';
    text.remove_prefix(1);
  }
  const std::size_t comma1 = text.find(',');
  const std::size_t comma2 = comma1 == std::string_view::npos ? comma1 : text.find(',', comma1 + 1);
  double v[3] = {0.0, 0.0, 0.0};
  v[0] = TypedValue(text.substr(0, comma1));
  if (comma1 != std::string_view::npos) {
    v[1] = TypedValue(text.substr(comma1 + 1, comma2 == std::string_view::npos
                                                  ? std::string_view::npos
                                                  : comma2 - comma1 - 1));
  }
  if (comma2 != std::string_view::npos) v[2] = TypedValue(text.substr(comma2 + 1));
  if (!view) {
    *x = v[0], *y = v[1], *z = v[2];
    return 1;
  }
  const double scale = view->DrawingScale();
  if (form == '/') {
    v[0] *= scale;
  } else {
    for (double& value : v) value *= scale;
  }
  const Point3d last = view->LastPoint();
  Point3d p;
  switch (form) {
    case 'W':
      p = view->WorkPlaneToWorld({v[0], v[1], v[2]});
      break;
    case 'R': {
      const Point3d in_plane = view->WorldToWorkPlane(last);
      p = view->WorkPlaneToWorld({in_plane.x + v[0], in_plane.y + v[1], in_plane.z + v[2]});
      break;
    }
    case '*': {
      const Point3d origin = view->DrawingOrigin();
      Point3d offset{v[0], v[1], v[2]};
      if (view->DrafterOn()) offset = view->RotateToWorld(offset);
      p = {origin.x + offset.x, origin.y + offset.y, origin.z + v[2]};
      break;
    }
    case '/': {
      const double d = v[0];
      if (app().settings.Mode3D != 0) {
        const double elevation = v[2] * kDegree, plan = v[1] * kDegree;
        p = {last.x + d * std::cos(elevation) * std::cos(plan),
             last.y + d * std::cos(elevation) * std::sin(plan), last.z + d * std::sin(elevation)};
      } else {
        double angle = v[1];
        if (view->DrafterOn()) angle += view->DrafterAngle();
        p = {last.x + d * std::cos(angle * kDegree), last.y + d * std::sin(angle * kDegree), v[2]};
      }
      break;
    }
    default:
      if (view->DrafterOn()) {
        const Point3d rotated = view->RotateToView(last);
        p = view->RotateToWorld({rotated.x + v[0], rotated.y + v[1], rotated.z + v[2]});
      } else {
        p = {last.x + v[0], last.y + v[1], last.z + v[2]};
      }
  }
  *x = p.x, *y = p.y, *z = p.z;
  return 1;
}

int AppCommandCore::StoreInputEvent(CommandView* view, unsigned flags, int x, int y, int button,
                                    int key, std::string_view text) {
  InputRequest* r = current_request_;
  if (!view || !r) return 0;
  auto store_cursor = [&] {
    r->cursor = {x, y};
    r->view_point = view->ScreenToWorld(x, y);
  };
  auto accept_point = [&](Point3d world) {
    r->world = world;
    r->drafter_point = view->DrafterOn() ? view->RotateToView(world) : world;
    r->view_point = view->IsPlan() ? Point2d{r->drafter_point.x, r->drafter_point.y}
                                   : view->ProjectToView(r->drafter_point);
    view->SetLastPoint(world);
    const Point3d origin = view->DrawingOrigin();
    const double scale = view->DrawingScale();
    if (frame_ && scale != 0.0) {
      frame_->ShowCoordinate(1, (r->drafter_point.x - origin.x) / scale);
      frame_->ShowCoordinate(2, (r->drafter_point.y - origin.y) / scale);
      frame_->ShowCoordinate(3, (r->drafter_point.z - origin.z) / scale);
    }
    r->button = 1;
    r->flags = flags;
    return 1;
  };
  // Typed input. Values that each evaluate can still add up, or scale, to
  // a point beyond what a double holds: such a point is refused with the
  // beep of a value that does not evaluate, before it reaches the command,
  // which would keep it in a figure no reader takes back.
  auto accept_typed = [&](Point3d world) {
    if (!std::isfinite(world.x) || !std::isfinite(world.y) || !std::isfinite(world.z)) {
      platform::ErrorBeep();
      return 0;
    }
    store_cursor();
    r->key = key;
    r->text = std::string(text);
    return accept_point(world);
  };
  if (!text.empty() && r->point_input) {
    if (key == command::kKeyEnter || key == command::kKeySpace) {
      double px, py, pz;
      if (!ParseTypedPoint(view, text, &px, &py, &pz)) return 0;
      return accept_typed({px, py, pz});
    }
    if (key >= command::kKeyLeft && key <= command::kKeyDown) {
      double distance = 0.0;
      // Split as the evaluator reads the text: a comma typed full-width
      // ends the distance as the half-width one does, rather than making
      // the whole text two values that fail to evaluate.
      if (!Evaluate(platform::ExpressionFirstValue(text), &distance)) {
        platform::ErrorBeep();
        return 0;
      }
      distance *= view->DrawingScale();
      int orientation = view->Projection();
      if (orientation > 5) orientation = view->WorkPlaneInUse() ? view->WorkPlaneOrientation() : 0;
      // Left, right, up and down along the axes of the orientation.
      static constexpr int kAxes[6][4][2] = {
          {{0, -1}, {0, 1}, {1, 1}, {1, -1}},  {{0, -1}, {0, 1}, {1, 1}, {1, -1}},
          {{1, -1}, {1, 1}, {2, 1}, {2, -1}},  {{0, -1}, {0, 1}, {2, 1}, {2, -1}},
          {{1, 1}, {1, -1}, {2, 1}, {2, -1}},  {{0, 1}, {0, -1}, {2, 1}, {2, -1}}};
      const Point3d last = view->LastPoint();
      Point3d p = view->DrafterOn() ? view->RotateToView(last) : last;
      if (orientation >= 0 && orientation <= 5) {
        const int which = key == command::kKeyLeft ? 0 : key == command::kKeyRight ? 1
                          : key == command::kKeyUp ? 2 : 3;
        const int axis = kAxes[orientation][which][0];
        const double step = distance * kAxes[orientation][which][1];
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) += step;
      }
      return accept_typed(view->DrafterOn() ? view->RotateToWorld(p) : p);
    }
    return 0;
  }
  // A key without text, or for a request without point input.
  if (key != 0 && button == 0) {
    store_cursor();
    r->world = {r->view_point.x, r->view_point.y, 0.0};
    r->drafter_point = r->world;
    r->key = key;
    r->text = std::string(text);
    r->button = 0;
    r->flags = flags;
    return 1;
  }
  // A mouse event.
  r->key = 0;
  r->text.clear();
  store_cursor();
  Point3d world{r->view_point.x, r->view_point.y, 0.0};
  // Only a display the drafter turns shows the drawing turned; a drafter
  // that turns only the cursor leaves the click where it shows.
  if (view->DrafterOn() && view->DrafterMode() == 0) world = view->RotateToWorld(world);
  work_plane_hit_ = false;
  if (!view->IsPlan()) {
    Point3d on_plane;
    if (view->ViewToWorkPlane(r->view_point, &on_plane)) {
      work_plane_hit_ = true;
      world = on_plane;
    }
  }
  r->world = world;
  r->drafter_point = view->DrafterOn() ? view->RotateToView(world) : world;
  if (button == 1 && r->point_input) {
    // A raw click stays where it was pressed, and still is the last point.
    const bool shift_constrains = !r->raw_clicks && view->ShiftConstraint() && !r->free_direction;
    const bool snap =
        !r->raw_clicks && !(view->ShiftConstraint() && !app().settings.bShiftSnap && !r->free_direction);
    if (snap) {
      Point3d snapped;
      const Point3d from = view->IsPlan() ? r->world : Point3d{r->view_point.x, r->view_point.y, 0};
      if (view->SnapPoint(from, &snapped)) {
        // Forced onto the work plane only while the user keeps snapping to
        // it (the work-plane constraint); the view leaves the point alone
        // when it has no work plane.
        r->world = app().settings.bSnapLimitWorkPlane != 0 ? view->ClampToWorkPlane(snapped) : snapped;
      } else {
        const bool ctrl_ok = r->accept_ctrl && (flags & command::kFlagCtrl);
        if (!ctrl_ok) platform::ErrorBeep();
        if ((app().settings.StrictSnap && !dragging_) || (!view->IsPlan() && !work_plane_hit_)) {
          r->button = 1;
          r->flags = flags;
          r->drafter_point = view->DrafterOn() ? view->RotateToView(r->world) : r->world;
          return 0;
        }
      }
    }
    if (shift_constrains) {
      Point3d anchor = view->LastPoint();
      if (r->shape == command::kShapeLine2D || r->shape == command::kShapeLine2D45) {
        anchor = {r->anchor2d.x, r->anchor2d.y, 0.0};
      } else if (r->shape == command::kShapeLine3D || r->shape == command::kShapeLine3D45) {
        anchor = r->anchor3d;
      }
      const bool diagonal =
          r->shape == command::kShapeLine2D45 || r->shape == command::kShapeLine3D45;
      r->world = command::ConstrainDrawingPoint(*view, anchor, r->world, diagonal);
    }
    view->SetLastPoint(r->world);
    r->drafter_point = view->DrafterOn() ? view->RotateToView(r->world) : r->world;
    const Point3d origin = view->DrawingOrigin();
    const double scale = view->DrawingScale();
    if (frame_ && scale != 0.0) {
      frame_->ShowCoordinate(1, (r->world.x - origin.x) / scale);
      frame_->ShowCoordinate(2, (r->world.y - origin.y) / scale);
      frame_->ShowCoordinate(3, (r->world.z - origin.z) / scale);
    }
  }
  r->button = button;
  r->flags = flags;
  return 1;
}

void AppCommandCore::OnViewInput(CommandView* view, unsigned flags, int x, int y, int button,
                                 int key, std::string_view text) {
  if (view && !StoreInputEvent(view, flags, x, y, button, key, text) &&
      (!work_plane_hit_ || app().settings.StrictSnap)) {
    const bool ctrl_ok = current_request_ && current_request_->accept_ctrl &&
                         (flags & command::kFlagCtrl);
    if (!ctrl_ok) {
      if (view) view->ResumeInput();
      return;
    }
  }
  CCommand* owner = input_owner_;
  view_mode_ = view_mode2_ = 0;
  if (!owner) {
    OnAppInput(view);
    return;
  }
  if (app().settings.GCINEscapeBehavior == 1 && current_request_ &&
      current_request_->key == command::kKeyEscape) {
    owner->End();
    return;
  }
  owner->OnPoint(view);
}

void AppCommandCore::BeginViewDrag(CommandView* view, unsigned flags, int x, int y, int button,
                                   int key, std::string_view text) {
  InputRequest* r = current_request_;
  if (!r) return;
  StoreInputEvent(view, flags, x, y, button, key, text);
  if (input_mode_ == 1 && app().settings.SelectType == 0) {
    saved_shape_ = command::kShapeRectangle;
    r->pen2.style = command::kPenDot;
  }
  drag_start_ = *r;
  r->anchor2d = r->view_point;
  r->anchor3d = r->world;
  r->shape = saved_shape_;
  dragging_ = true;
  if (view) view->ResumeInput();
}

void AppCommandCore::TakeDragStart(InputRequest* r) const {
  // The release becomes the previous point and the press the answer: a
  // drag answers with where it began, and where it ended beside it.
  r->prev_cursor = r->cursor;
  r->prev_view_point = r->view_point;
  r->prev_drafter_point = r->drafter_point;
  r->prev_world = r->world;
  r->prev_flags = r->flags;
  r->cursor = drag_start_.cursor;
  r->view_point = drag_start_.view_point;
  r->drafter_point = drag_start_.drafter_point;
  r->world = drag_start_.world;
  r->flags = drag_start_.flags;
}

void AppCommandCore::EndViewDrag(CommandView* view, unsigned flags, int x, int y, int button,
                                 int key, std::string_view text) {
  InputRequest* r = current_request_;
  if (!r) return;
  StoreInputEvent(view, flags, x, y, button, key, text);
  TakeDragStart(r);
  dragging_ = false;
  CCommand* owner = input_owner_;
  view_mode_ = view_mode2_ = 0;
  if (!owner) {
    OnAppInput(view);
  } else if (app().settings.GCINEscapeBehavior == 1 && r->key == command::kKeyEscape) {
    owner->End();
  } else {
    owner->OnPoint(view);
  }
}

int AppCommandCore::DeliverTypedInput(int key, std::string_view text) {
  if ((view_mode_ != kViewModeIdle && view_mode_ != kViewModeRequest) || !view_) return 0;
  const command::Point2i cursor = view_->CursorPosition();
  view_->EraseRubberBand();
  typed_text_ = std::string(text);
  if (view_mode_ == kViewModeRequest) {
    OnViewInput(view_, 0, cursor.x, cursor.y, 0, key, typed_text_);
  } else {
    OnSelectInput(view_, 0, cursor.x, cursor.y, 0, key, typed_text_);
  }
  return 1;
}

void AppCommandCore::ModalViewEvent(unsigned flags, int x, int y, int button, int key) {
  modal_cursor_ = {x, y};
  modal_flags_ = flags;
  const InputRequest* r = current_request_;
  if (key != 0) {
    modal_key_ = key;
  } else if (button == 0 && modal_event_ && modal_result_ > 0 && r && !r->drag && !r->poll) {
    // A quick click can bring its release in the same turn of the loop as
    // its press; the press is the answer of a request that waits for one.
  } else {
    modal_result_ = button;
  }
  modal_event_ = true;
}

void AppCommandCore::ModalCursorMoved(unsigned flags, int x, int y) {
  modal_cursor_ = {x, y};
  modal_flags_ = flags;
}

bool AppCommandCore::AnswersModalInput(CommandView* view) const {
  const InputRequest* r = current_request_;
  if (!modal_ || !r || !view) return true;
  if (r->only_view && r->view && view != r->view) return false;
  if (r->only_document && r->document && view->Document() != r->document)
    return false;
  return true;
}

void AppCommandCore::ClearModalInput() {
  modal_result_ = 0;
  modal_key_ = 0;
}

void AppCommandCore::PumpOneMessage(int mode) {
  if (!event_source_) {
    // Nothing can answer: the loop is cancelled rather than spinning.
    modal_result_ = -1;
    return;
  }
  if (mode == 1 && !event_source_->HasMessage()) return;
  if (!event_source_->HasMessage()) app().OnIdle();
  if (!event_source_->DispatchOne()) {
    // The quit request stays pending for the program's own loop, and the
    // synchronous input gives way to it.
    quit_pending_ = true;
    modal_result_ = -1;
  }
}

bool AppCommandCore::TakeQuitRequest() {
  const bool was = quit_pending_;
  quit_pending_ = false;
  return was;
}

int AppCommandCore::RunModalInput(InputRequest* request) {
  if (!request->poll) {
    if (!PushInputState()) return 1;
    modal_result_ = 0;
    modal_key_ = 0;
  }
  modal_ = true;
  current_request_ = request;
  MakeRubberBandPens(*request);
  // The loop's view is looked up on every use: a drawing closed while the
  // loop runs takes its view with it (ForgetView clears the entry).
  const std::size_t depth = modal_views_.size();
  modal_views_.push_back(view_);
  auto view = [this, depth]() -> CommandView* { return modal_views_[depth]; };
  if (view()) view()->ResumeInput();
  bool cancelled = false;
  modal_end_restores_ = false;
  dragging_ = false;
  for (;;) {
    modal_event_ = false;
    if (quit_pending_) modal_result_ = -1;
    else PumpOneMessage(request->poll);
    if (modal_result_ == -1) {
      cancelled = true;
      break;
    }
    if (modal_result_ > 0 && !dragging_) {
      StoreInputEvent(view(), modal_flags_, modal_cursor_.x, modal_cursor_.y, modal_result_, 0, {});
      request->button = modal_result_;
      if (!request->drag || modal_result_ == 2) break;
      saved_shape_ = request->shape;
      if (input_mode_ == 1 && app().settings.SelectType == 0) {
        request->shape = command::kShapeRectangle;
        request->pen2.style = command::kPenDot;
      }
      drag_start_ = *request;
      request->anchor2d = request->view_point;
      request->shape = saved_shape_;
      dragging_ = true;
      if (view()) view()->CaptureMouse(true);
    } else if (modal_result_ == 0 && dragging_ && modal_event_) {
      if (view()) view()->CaptureMouse(false);
      StoreInputEvent(view(), modal_flags_, modal_cursor_.x, modal_cursor_.y, request->button, 0, {});
      TakeDragStart(request);
      dragging_ = false;
      break;
    } else if (modal_key_ != 0) {
      if (dragging_ && view()) view()->CaptureMouse(false);
      dragging_ = false;
      request->key = modal_key_;
      request->button = 0;
      break;
    }
    if (request->poll) break;
  }
  if (view()) view()->HideRubberBand();
  modal_views_.pop_back();
  modal_ = false;
  const bool restore = !cancelled || modal_end_restores_;
  modal_end_restores_ = false;
  if (!request->poll && restore) PopInputState();
  return 0;
}

void AppCommandCore::EndModalInput() {
  if (!modal_) return;
  modal_result_ = -1;
  modal_end_restores_ = true;
}

void AppCommandCore::ShowCommandOptionDialog() {
  if (current_command_) current_command_->ShowOptionDialog();
}

int AppCommandCore::CloseCommandOptionDialog(int result) {
  ui::CCommandDialog* dialog = option_dialog_;
  if (!dialog || !dialog->window_exists()) return 0;
  // A refused value keeps the dialog open with its message.
  if (result == 1 && !dialog->UpdateData(true)) return 0;
  dialog->ShowWindow(false);
  dialog->DestroyWindow();
  // The focus goes back to the active drawing view, as the frame gives it
  // to its active view when it is activated again: the next click into the
  // drawing answers the command instead of only taking the focus.
  if (view_) view_->TakeFocus();
  if (dialog->notify_window && dialog->notify_message != 0) {
    option_dialog_ = nullptr;
    dialog->notify_window->SendNotify(dialog->notify_message, result == 1 ? 1 : 2, 0);
    if (frame_) frame_->RefreshAttributes();
    return 0;
  }
  option_dialog_ = nullptr;
  if (current_command_) {
    const int answer = current_command_->OptionDialogClosed(result);
    if (frame_) frame_->Refresh();
    return answer;
  }
  if (frame_) frame_->RefreshAttributes();
  return 0;
}
