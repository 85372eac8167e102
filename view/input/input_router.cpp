/*
 * Decides who gets each mouse and key event of a view and turns it into calls on the application,
 * the rubber band tracker, the window or the frame. Presses, releases and keys go first to the
 * running command if it asked for them, then to modal input, which merely records them, and then
 * to the handling for the current view mode. Some state links events: a left release counts only
 * against the request its press was made for, a middle gesture keeps its start point and flags
 * until release, and a key taken by an assignment suppresses the character that follows. View
 * changes made with the middle button are pushed to the history once, at the release.
 */
#include "view/input/input_router.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "command/command.h"
#include "platform/user_services.h"
#include "view/camera_pivot.h"

namespace view::input {

namespace {

constexpr unsigned kKeyEscape = 27, kKeyEnter = 13, kKeyF10 = 121;

bool InRange(unsigned key, unsigned low, unsigned high) { return key >= low && key <= high; }

// Keys that the key assignment may bind.
bool AssignableKey(unsigned key) {
  return InRange(key, 33, 40) || key == 45 || key == 46 || InRange(key, 48, 57) ||
         InRange(key, 65, 90) || InRange(key, 96, 126) || key == 146 || InRange(key, 186, 192) ||
         InRange(key, 219, 223) || key == 226;
}

// Keys that only feed the command line while text is typed on it.
bool SwallowedWhileTyping(unsigned key) {
  // While text is on the command line these keys are reported as handled and do nothing, so an
  // assignment bound to them cannot fire in the middle of typing.
  return key == 27 || key == 32 || key == 33 || key == 35 || key == 45 || key == 46 ||
         InRange(key, 96, 126);
}

}  // namespace

InputRouter::InputRouter(ViewTransform& transform, ViewHistory& history,
                         const InputPartners& partners)
    : t_(transform), history_(history), p_(partners), tracker_(transform, partners) {}

// True means the command used the event and the caller must stop. A command with forward_mouse at
// 0 is never asked. The wheel does not pass through here; OnMouseWheel asks the command itself.
bool InputRouter::OfferMouse(Slot slot, unsigned flags, int x, int y) {
  CCommand* c = p_.app->CurrentCommand();
  if (!c || c->forward_mouse == 0) return false;
  int used = 0;
  switch (slot) {
    case kLButtonDown: used = c->OnLButtonDown(flags, x, y); break;
    case kLButtonDblClk: used = c->OnLButtonDblClk(flags, x, y); break;
    case kLButtonUp: used = c->OnLButtonUp(flags, x, y); break;
    case kMButtonDown: used = c->OnMButtonDown(flags, x, y); break;
    case kMButtonDblClk: used = c->OnMButtonDblClk(flags, x, y); break;
    case kMButtonUp: used = c->OnMButtonUp(flags, x, y); break;
    case kRButtonDown: used = c->OnRButtonDown(flags, x, y); break;
    case kRButtonDblClk: used = c->OnRButtonDblClk(flags, x, y); break;
    case kRButtonUp: used = c->OnRButtonUp(flags, x, y); break;
    case kMouseMove: used = c->OnMouseMove(flags, x, y); break;
    default: break;
  }
  return used != 0;
}

bool InputRouter::OfferKey(Slot slot, unsigned key, unsigned repeat, unsigned flags) {
  CCommand* c = p_.app->CurrentCommand();
  if (!c || c->forward_keys == 0) return false;
  int used = 0;
  switch (slot) {
    case kChar: used = c->OnChar(key, repeat, flags); break;
    case kKeyDown: used = c->OnKeyDown(key, repeat, flags); break;
    case kKeyUp: used = c->OnKeyUp(key, repeat, flags); break;
    case kSysKeyDown: used = c->OnSysKeyDown(key, repeat, flags); break;
    case kSysKeyUp: used = c->OnSysKeyUp(key, repeat, flags); break;
    default: break;
  }
  return used != 0;
}

// A request tied to a document accepts input only in a window showing that document. No request,
// or one without a document, excludes nothing.
bool InputRouter::Excluded(const InputRequest* r) {
  return r && r->document && r->document != p_.window->Document();
}

// Stores the press in the current request, if there is one, and reports it as a modal event in
// either case. The key is cleared so that a key left from an earlier event is not taken together
// with this press.
void InputRouter::RecordButton(unsigned flags, int x, int y, int button) {
  if (InputRequest* r = p_.app->CurrentRequest()) {
    r->cursor = {x, y};
    r->button = button;
    r->key = 0;
    r->flags = flags;
  }
  p_.app->RecordModalEvent(ModalEvent::kPress, view(), flags, x, y, button, 0);
}

void InputRouter::RecordRelease(unsigned flags, int x, int y) {
  if (InputRequest* r = p_.app->CurrentRequest()) {
    // Without `drag` the button from the press stays in the request, so a quick release does not
    // wipe out a click that has not been read yet.
    if (r->drag) r->button = 0;  // the request asks for releases
    r->cursor = {x, y};
    r->flags = flags;
  }
  p_.app->RecordModalEvent(ModalEvent::kRelease, view(), flags, x, y, 0, 0);
}

// The band is taken out and the Shift state stored before the application is called, so its
// handler starts without an old band and with the constraint of this very press. Idle presses go
// to selection, those in other modes to view input.
void InputRouter::ButtonStep(unsigned flags, int x, int y, int button) {
  tracker_.EraseRubberBand();
  tracker_.set_shift_constraint((flags & kMkShift) != 0);
  if (p_.app->ViewMode() != kModeIdle)
    p_.app->OnViewInput(view(), flags, x, y, button, 0, {});
  else
    p_.app->OnSelectInput(view(), flags, x, y, button, 0, {});
}

void InputRouter::DragStart(unsigned flags, int x, int y) {
  tracker_.EraseRubberBand();
  tracker_.set_shift_constraint((flags & kMkShift) != 0);
  p_.app->BeginViewDrag(view(), flags, x, y, 1, 0, {});
  // With the mouse captured, the release reaches this window even when the button comes up outside
  // it. OnLButtonUp gives the capture back.
  p_.window->CaptureMouse(true);
  // Marks the drag as open. Without it OnLButtonUp would not call EndViewDrag.
  tracker_.set_input_flag(true);
}

// Double clicks take the same path as single ones; they differ only in the command method that is
// offered and in the item tracker call.
bool InputRouter::LeftDown(unsigned flags, int x, int y, bool double_click) {
  if (OfferMouse(double_click ? kLButtonDblClk : kLButtonDown, flags, x, y)) return true;
  if (p_.app->InModalInput()) {
    RecordButton(flags, x, y, 1);
    return true;
  }
  // Cleared before the mode is looked at, so a press that goes to the option dialog leaves nothing
  // for the release to match.
  press_request_ = nullptr;
  switch (p_.app->ViewMode()) {
    case kModeIdle:
      // The request this press belongs to is kept and compared on release.
      press_request_ = p_.app->UseOwnRequest();
      ButtonStep(flags, x, y, 1);
      return true;
    case kModeRequest: {
      InputRequest* r = p_.app->CurrentRequest();
      press_request_ = r;
      // With no request, or one for another document, the press is reported as not handled and no
      // step or drag starts.
      if (!r || Excluded(r)) return false;
      if (r->drag) DragStart(flags, x, y);
      else ButtonStep(flags, x, y, 1);
      return true;
    }
    case kModeOptionDialog:
      p_.app->OptionDialogOk();
      return true;
    case kModeItemTracker:
      if (p_.tracker) {
        if (double_click) p_.tracker->DoubleClick(flags, x, y);
        else p_.tracker->Press(flags, x, y);
      }
      return true;
    default:
      return false;
  }
}

bool InputRouter::OnLButtonDown(unsigned flags, int x, int y) { return LeftDown(flags, x, y, false); }
bool InputRouter::OnLButtonDblClk(unsigned flags, int x, int y) { return LeftDown(flags, x, y, true); }

bool InputRouter::OnLButtonUp(unsigned flags, int x, int y) {
  if (OfferMouse(kLButtonUp, flags, x, y)) return true;
  if (p_.app->InModalInput()) {
    RecordRelease(flags, x, y);
    return true;
  }
  if (p_.app->ViewMode() == kModeItemTracker) {
    // The end of a move or resize of an embedded item.
    if (p_.tracker) p_.tracker->Release(flags, x, y);
    return p_.tracker != nullptr;
  }
  InputRequest* r = p_.app->CurrentRequest();
  // The press may have completed its request and brought in another. Its release then no longer
  // matches and is dropped, instead of counting as input to the new request.
  if (!press_request_ || press_request_ != r) return false;
  const int mode = p_.app->ViewMode();
  if (mode == kModeIdle) {
    // The release ends a grip drag, and also the selection rectangle dragged
    // from the press: without it a plain click would leave the rectangle
    // hanging from the cursor until the next click.
    if (p_.app->Settings().IdleSel != 0 && p_.app->InputMode() == 0 &&
        (p_.app->GripDragging() || p_.app->IdleRectangleDragging())) {
      ButtonStep(flags, x, y, 1);  // the button step erases first
      return true;
    }
  } else if (mode == kModeRequest) {
    // The flag shows that DragStart ran for this drag; a release without it ends nothing.
    if (r->drag && tracker_.input_flag()) {
      // Flag, capture and band are settled before EndViewDrag, so the application finds the drag
      // already closed on this side.
      tracker_.set_input_flag(false);
      p_.window->CaptureMouse(false);
      tracker_.EraseRubberBand();
      tracker_.set_shift_constraint((flags & kMkShift) != 0);
      p_.app->EndViewDrag(view(), flags, x, y, 1, 0, {});
      return true;
    }
  }
  return false;
}

// Leaves press_request_ alone: a right release is only offered to the command or recorded for
// modal input, so it needs no press to match.
bool InputRouter::RightDown(unsigned flags, int x, int y, bool double_click) {
  if (OfferMouse(double_click ? kRButtonDblClk : kRButtonDown, flags, x, y)) return true;
  if (p_.app->InModalInput()) {
    RecordButton(flags, x, y, 2);
    return true;
  }
  switch (p_.app->ViewMode()) {
    case kModeIdle:
      p_.app->UseOwnRequest();
      ButtonStep(flags, x, y, 2);
      return true;
    case kModeRequest:
      // No view or document restriction for the right button.
      ButtonStep(flags, x, y, 2);
      return true;
    case kModeOptionDialog:
      p_.app->OptionDialogCancel();
      return true;
    case kModeItemTracker:
      // The second press of a double click is not passed on, so the item tracker gets one right
      // press, not two.
      if (double_click) return false;
      if (p_.tracker) p_.tracker->RightPress(flags, x, y);
      return true;
    default:
      return false;
  }
}

bool InputRouter::OnRButtonDown(unsigned flags, int x, int y) { return RightDown(flags, x, y, false); }
bool InputRouter::OnRButtonDblClk(unsigned flags, int x, int y) { return RightDown(flags, x, y, true); }

bool InputRouter::OnRButtonUp(unsigned flags, int x, int y) {
  if (OfferMouse(kRButtonUp, flags, x, y)) return true;
  if (p_.app->InModalInput()) {
    RecordRelease(flags, x, y);
    return true;
  }
  return false;
}

// --- Middle button

void InputRouter::KeepWindowSize(double cx, double cy) {
  // Centres the window on (cx, cy) at its present size. With width 100, height 60 and centre (10,
  // 20), the corners are (-40, -10) and (60, 50).
  const double w = t_.m_WinWidth / 2, h = t_.m_WinHeight / 2;
  t_.SetWorldWindow(cx - w, cy - h, cx + w, cy + h, 0);
}

bool InputRouter::OnMButtonDown(unsigned flags, int x, int y) {
  if (OfferMouse(kMButtonDown, flags, x, y)) return true;
  // Taken without starting a gesture; middle_drag_ stays unset, so the matching release finds
  // nothing to finish.
  if (p_.app->OptionDialogShown()) return true;
  middle_drag_ = true;
  p_.window->CaptureMouse(true);
  if (tracker_.xor_shown()) tracker_.EraseRubberBand();
  middle_start_ = middle_last_ = {x, y};
  // The modifiers at the press decide the gesture up to the release. Letting go of Ctrl halfway
  // does not turn a pan into a zoom box.
  middle_flags_ = flags;
  // With Ctrl the drag pans or turns the camera and needs no preparation. Setting 3 prepares
  // nothing either, as its pick happens at the release.
  if (!(flags & kMkControl)) {
    const int gesture = p_.app->Settings().nWheelClick;
    if (gesture == 1) {
      tracker_.overlay().zoom_box = true;
      tracker_.overlay().zoom_rect = {x, y, x, y};
      p_.window->FeedbackChanged();
    } else if (gesture == 2) {
      p_.window->BeginPictureDrag();
    }
  }
  return true;
}

void InputRouter::MiddleMove(int x, int y) {
  if (middle_flags_ & kMkControl) {
    if (t_.m_nProjection == kPlan2D) {
      // The centre moves against the cursor, so the drawing follows it: at 0.5 units per pixel, 10
      // pixels to the right lower the centre's x by 5. The y difference is reversed because screen
      // y grows downwards.
      KeepWindowSize(t_.m_WinCenterX + (middle_last_.x - x) * t_.m_UnitsPerPixelX,
                     t_.m_WinCenterY + (y - middle_last_.y) * t_.m_UnitsPerPixelY);
    } else {
      // Half a unit of camera rotation per pixel moved since the last event, so a step of 20
      // pixels turns by 10.
      const int dx = middle_last_.x - x, dy = y - middle_last_.y;
      MoveCameraAboutPivot(&t_, p_.window->DrawingExtent(), [dx, dy](ViewTransform& t) {
        t.RotateCamera(0, dx * 0.5, dy * 0.5);
      });
    }
    p_.window->DrawAllNow();
    // Each Ctrl step is relative to the previous one. Without this update the distance already
    // applied would be added again with every move.
    middle_last_ = {x, y};
    return;
  }
  const int gesture = p_.app->Settings().nWheelClick;
  if (gesture == 1) {
    tracker_.overlay().zoom_rect = {middle_start_.x, middle_start_.y, x, y};
    p_.window->FeedbackChanged();
  } else if (gesture == 2) {
    // Unlike the Ctrl pan, this passes the whole offset from the press, as the world window stays
    // unchanged until the release.
    p_.window->MovePicture(x - middle_start_.x, y - middle_start_.y);
  }
  middle_last_ = {x, y};
}

bool InputRouter::OnMButtonUp(unsigned flags, int x, int y) {
  if (OfferMouse(kMButtonUp, flags, x, y)) return true;
  // A release whose press was not accepted here, for example one taken by a command, must not run
  // a gesture.
  if (!middle_drag_) return false;
  middle_drag_ = false;
  p_.window->CaptureMouse(false);
  // A Ctrl drag has already changed the view during the moves; what remains is the repaint and the
  // history entry.
  bool changed = (middle_flags_ & kMkControl) != 0;
  if (!changed) {
    Point2d press, release;
    // Both points are converted before any branch sets a new world window, since that would change
    // the mapping they depend on.
    t_.ScreenToWorld(middle_start_.x, middle_start_.y, &press.x, &press.y, 0);
    t_.ScreenToWorld(x, y, &release.x, &release.y, 0);
    switch (p_.app->Settings().nWheelClick) {
      case 1:
        tracker_.overlay().zoom_box = false;
        p_.window->FeedbackChanged();
        // Less than 5 pixels in both directions counts as a click and recentres on the press
        // point: (4, 3) is a click, (5, 0) zooms to the box.
        if (std::abs(x - middle_start_.x) >= 5 || std::abs(y - middle_start_.y) >= 5)
          t_.SetWorldWindow(press.x, press.y, release.x, release.y, 0);
        else
          KeepWindowSize(press.x, press.y);
        changed = true;
        break;
      case 2:
        p_.window->EndPictureDrag();
        // Brings the point under the press to where the button was released. Pressed at world x 30
        // and released at 50, the centre moves by -20.
        KeepWindowSize(t_.m_WinCenterX + press.x - release.x,
                       t_.m_WinCenterY + press.y - release.y);
        changed = true;
        break;
      case 3: {
        int member = -1;
        // The pick leaves the view unchanged, so this case returns before the repaint and the
        // history entry.
        const int picked = p_.window->PickEntityAt(press.x, press.y, &member);
        if (picked >= 0) p_.app->StartAttributePick(view(), picked, member);
        return true;
      }
      default:
        break;
    }
  }
  if (changed) {
    p_.window->InvalidateView();
    history_.Push(t_);
  }
  return true;
}

bool InputRouter::OnMButtonDblClk(unsigned flags, int x, int y) {
  return OfferMouse(kMButtonDblClk, flags, x, y);
}

// --- Wheel and moves

bool InputRouter::OnMouseWheel(unsigned flags, int delta, int x, int y) {
  const InputSettings s = p_.app->Settings();
  // Reversed before the command is asked, so a command sees the direction the user has set.
  if (s.bWheelReverse == 1) delta = -delta;
  CCommand* c = p_.app->CurrentCommand();
  // A command that uses the wheel makes this return false, whereas the other mouse handlers return
  // true in that case.
  if (c && c->forward_mouse != 0 && c->OnMouseWheel(flags, delta, x, y) != 0) return false;
  if (p_.app->OptionDialogShown() || middle_drag_) return true;
  // Only the low 16 bits are read, as a signed number: 65416 means -120. A delta of 0 counts as
  // backward.
  const bool forward = static_cast<std::int16_t>(delta) > 0;
  // Ctrl is tested first and wins over Shift, and either key wins over the configured wheel
  // action.
  if ((flags & kMkControl) || s.nWheelRotate == 2) {
    const double ratio = UsableZoomRatio(s.ZoomRatio);
    // The factor scales the world window, so forward shows more of the drawing: with ratio 1.5 a
    // width of 100 becomes 150, and backward about 66.7. The centre stays where it is.
    const double factor = forward ? ratio : 1.0 / ratio;
    const double w = t_.m_WinWidth * factor / 2, h = t_.m_WinHeight * factor / 2;
    const double cx = t_.m_WinCenterX, cy = t_.m_WinCenterY;
    t_.SetWorldWindow(cx - w, cy - h, cx + w, cy + h, 0);
    p_.window->InvalidateView();
    history_.Push(t_);
  } else if ((flags & kMkShift) || s.nWheelRotate == 1) {
    // `next` is the slot after the view in use. With next at 3 in a longer ring, the current view
    // is in slot 2; forward restores slot 3 and sets next to 4, backward restores slot 1 and sets
    // next to 2. Adding the ring size before the modulus keeps the index from going negative.
    const int index = forward ? (history_.next + 1) % kViewHistorySlots
                              : (history_.next + kViewHistorySlots - 1) % kViewHistorySlots;
    const ViewState& entry = history_.ring[(index + kViewHistorySlots - 1) % kViewHistorySlots];
    // A slot whose x limits are equal holds no usable view. The beep then leaves `next` where it
    // was.
    if (entry.x1() == entry.x2() || !RestoreViewState(entry, p_.window->DrawingExtent(), &t_)) {
      platform::ErrorBeep();
      return true;
    }
    // Stored only after the view was restored. Nothing is pushed, because a new entry would
    // overwrite part of the ring being stepped through.
    history_.next = index;
    p_.window->InvalidateView();
  } else if (s.nWheelRotate == 3) {
    int mode = p_.app->SnapMode() + (forward ? 1 : -1);
    // Wraps at both ends: back from 0 gives 9, forward from 9 gives 0.
    if (mode < 0) mode = 9;
    if (mode > 9) mode = 0;
    p_.app->SetSnapMode(mode);
    if (p_.frame) p_.frame->SnapModeChanged();
  } else if (s.nWheelRotate == 4) {
    int type = p_.app->SelectType() + (forward ? 1 : -1);
    if (type < 0) type = 10;
    if (type > 10) type = 0;
    p_.app->SetSelectType(type);
    if (p_.frame) p_.frame->SelectTypeChanged();
  }
  return true;
}

bool InputRouter::OnMouseMove(unsigned flags, int x, int y) {
  // Without the focus nothing is tracked or offered, so no rubber band appears in an inactive
  // view.
  if (!p_.window->HasFocus()) {
    p_.window->SetCursorShape(CursorShape::kArrow);
    return true;
  }
  // A move with the focus ends the just-activated state, so OnMouseActivate will not eat the next
  // click.
  just_activated_ = false;
  if (OfferMouse(kMouseMove, flags, x, y)) return true;
  if (p_.app->InModalInput()) {
    if (InputRequest* r = p_.app->CurrentRequest()) {
      r->cursor = {x, y};
      r->flags = flags;
    }
    p_.app->RecordModalEvent(ModalEvent::kMove, view(), flags, x, y, 0, 0);
    return true;
  }
  if (middle_drag_) {
    MiddleMove(x, y);
    return true;
  }
  switch (p_.app->ViewMode()) {
    case kModeIdle: {
      InputRequest* before = p_.app->CurrentRequest();
      InputRequest* own = p_.app->UseOwnRequest();
      // The pens are made only when this move switched to the view's own request, not on each
      // move.
      if (own && own != before) p_.app->CreateRubberBandPens(*own);
      tracker_.TrackCursor(flags, x, y);
      return true;
    }
    case kModeRequest:
      if (Excluded(p_.app->CurrentRequest())) {
        p_.window->SetCursorShape(CursorShape::kArrow);
        return true;
      }
      tracker_.TrackCursor(flags, x, y);
      return true;
    case kModeItemTracker:
      if (p_.tracker) p_.tracker->Move(flags, x, y);
      return true;
    default:
      return false;
  }
}

// --- Keys

bool InputRouter::LookUpAssignedKey(unsigned key) {
  const bool shift = p_.window->ShiftDown(), ctrl = p_.window->CtrlDown(),
             alt = p_.window->AltDown();
  // The modifier flags hold only during the lookup and are cleared again below, so later input
  // does not see them as pressed.
  p_.app->SetModifierFlags(shift, ctrl, alt);
  // The name is tried only when no assignment ran. Either success sets key_handled_, which makes
  // OnChar swallow the character that follows this key.
  if (p_.app->OnAssignedKey(static_cast<int>(key), shift, ctrl) ||
      p_.app->ShowAssignedKeyName(static_cast<int>(key), shift, ctrl))
    key_handled_ = true;
  p_.app->SetModifierFlags(false, false, false);
  return key_handled_;
}

bool InputRouter::OnKeyDown(unsigned key, unsigned repeat, unsigned flags) {
  if (OfferKey(kKeyDown, key, repeat, flags)) return true;
  // Cleared for each new key, or an earlier assigned key would go on suppressing characters.
  key_handled_ = false;
  if (!p_.app->TypedText().empty()) {
    if (SwallowedWhileTyping(key)) return true;
    if (key == 36) {
      p_.app->ClearTypedText();
      return true;
    }
    if (InRange(key, 37, 40)) {
      // The typed text is put away before the frame gets the key.
      p_.app->KeepTypedTextAsPrevious();
      if (p_.frame) p_.frame->CommandLineKey(static_cast<int>(key));
      return true;
    }
    return false;
  }
  if (key == kKeyEscape || key == 32) return false;  // left to the character
  if (AssignableKey(key)) return LookUpAssignedKey(key);
  return false;
}

bool InputRouter::OnSysKeyDown(unsigned key, unsigned repeat, unsigned flags) {
  if (OfferKey(kSysKeyDown, key, repeat, flags)) return true;
  // Windows reports F10 as a system key, so it does not come through OnKeyDown and is looked up
  // here.
  if (key != kKeyF10) return false;
  key_handled_ = false;
  if (!p_.app->TypedText().empty()) return true;
  return LookUpAssignedKey(key);
}

bool InputRouter::OnKeyUp(unsigned key, unsigned repeat, unsigned flags) {
  return OfferKey(kKeyUp, key, repeat, flags);
}
bool InputRouter::OnSysKeyUp(unsigned key, unsigned repeat, unsigned flags) {
  return OfferKey(kSysKeyUp, key, repeat, flags);
}

bool InputRouter::OnChar(unsigned character, unsigned repeat, unsigned flags) {
  if (OfferKey(kChar, character, repeat, flags)) return true;
  if (character == kKeyEscape) {
    // Escape ends the innermost activity first: a grip drag, then in-place editing, then modal
    // input, and only then does it go to the command line.
    if (p_.app->InputMode() == 0 && p_.app->GripDragging()) {
      tracker_.EraseRubberBand();
      p_.app->EndGripDrag();
      p_.app->RestartModeInput();
      return true;
    }
    if (p_.window->CancelInPlaceEditing()) return true;
  }
  if (p_.app->InModalInput() && (character == kKeyEnter || character == kKeyEscape)) {
    Point2i at;
    // A character message carries no position, so the cursor is read from the window.
    p_.window->CursorInClient(&at);
    if (InputRequest* r = p_.app->CurrentRequest()) {
      // Button 0 with a key set is the reverse of what RecordButton stores, which lets a reader
      // tell a key from a press.
      r->button = 0;
      r->key = static_cast<int>(character);
      r->cursor = at;
      r->flags = 0;
    }
    p_.app->RecordModalEvent(ModalEvent::kKey, view(), 0, at.x, at.y, 0,
                             static_cast<int>(character));
    return true;
  }
  if (key_handled_) return true;
  if (p_.frame) p_.frame->SendChar(character, repeat, flags);
  return true;
}

// --- Activation

ActivateAnswer InputRouter::OnMouseActivate(bool has_focus, bool right, Point2i screen_cursor,
                                            bool item_active_in_place) {
  if (!has_focus) {
    just_activated_ = false;
    if (item_active_in_place || p_.app->ViewMode() == kModeOptionDialog)
      return ActivateAnswer::kDefault;
    if (right && p_.app->ViewMode() == kModeIdle && p_.app->Settings().RButtonPMenu == 0 &&
        p_.frame)
      p_.frame->MoveCommandWindow(screen_cursor.x, screen_cursor.y);
    // The click that brings the view to the front is eaten, so it does not also place a point or
    // select something.
    return ActivateAnswer::kActivateAndEat;
  }
  // Eats one click and then clears the flag, so the following click works normally.
  if (just_activated_) {
    just_activated_ = false;
    return ActivateAnswer::kActivateAndEat;
  }
  return ActivateAnswer::kDefault;
}

void InputRouter::OnKillFocus() {
  const int mode = p_.app->ViewMode();
  // OnMouseMove stops tracking once the focus is gone, so a band left here would hang at its last
  // position.
  if (mode == kModeIdle || mode == kModeRequest) tracker_.EraseRubberBand();
}

}  // namespace view::input
