// The mouse and keyboard of one drawing view: every event is offered to the
// running command first, then acted on by the application's input word
// (idle selection, command input, the option dialog, the embedded-item
// tracker), or it drives the view's own navigation gestures of the middle
// button and the wheel. Keys arrive as Windows key codes.
#pragma once

#include "view/input/input_tracker.h"
#include "view/view_state.h"

namespace view::input {

// What the window does with an activating click.
enum class ActivateAnswer { kDefault, kActivateAndEat };

class InputRouter {
 public:
  InputRouter(ViewTransform& transform, ViewHistory& history, const InputPartners& partners);

  InputTracker& tracker() { return tracker_; }

  // Each returns true when the event was used up (no default processing).
  bool OnLButtonDown(unsigned flags, int x, int y);
  bool OnLButtonDblClk(unsigned flags, int x, int y);
  bool OnLButtonUp(unsigned flags, int x, int y);
  bool OnMButtonDown(unsigned flags, int x, int y);
  bool OnMButtonDblClk(unsigned flags, int x, int y);
  bool OnMButtonUp(unsigned flags, int x, int y);
  bool OnRButtonDown(unsigned flags, int x, int y);
  bool OnRButtonDblClk(unsigned flags, int x, int y);
  bool OnRButtonUp(unsigned flags, int x, int y);
  bool OnMouseMove(unsigned flags, int x, int y);
  bool OnMouseWheel(unsigned flags, int delta, int x, int y);
  bool OnChar(unsigned character, unsigned repeat, unsigned flags);
  bool OnKeyDown(unsigned key, unsigned repeat, unsigned flags);
  bool OnKeyUp(unsigned key, unsigned repeat, unsigned flags);
  bool OnSysKeyDown(unsigned key, unsigned repeat, unsigned flags);
  bool OnSysKeyUp(unsigned key, unsigned repeat, unsigned flags);

  // A click on the view that activates it; `right` for the right button.
  ActivateAnswer OnMouseActivate(bool has_focus, bool right, Point2i screen_cursor,
                                 bool item_active_in_place);
  void OnActivateView(bool plan_view, bool other_view = true) {
    just_activated_ = true;
    p_.app->ViewActivated(plan_view, other_view);
  }
  // The activation came without a click (the window system gave it back
  // when a window of the program closed): no click is the activating one,
  // as no click into a window that is active already is.
  void OnActivatedWithoutClick() { just_activated_ = false; }
  void OnKillFocus();

  // --- State of the gestures.
  bool just_activated() const { return just_activated_; }
  const InputRequest* press_request() const { return press_request_; }
  bool key_handled() const { return key_handled_; }
  bool middle_drag() const { return middle_drag_; }
  Point2i middle_start() const { return middle_start_; }
  Point2i middle_last() const { return middle_last_; }

 private:
  enum Slot {
    kLButtonDown, kLButtonDblClk, kLButtonUp, kMButtonDown, kMButtonDblClk, kMButtonUp,
    kRButtonDown, kRButtonDblClk, kRButtonUp, kMouseMove, kChar, kKeyDown, kKeyUp,
    kSysKeyDown, kSysKeyUp
  };
  bool OfferMouse(Slot slot, unsigned flags, int x, int y);
  bool OfferKey(Slot slot, unsigned key, unsigned repeat, unsigned flags);
  bool Excluded(const InputRequest* r);
  void ButtonStep(unsigned flags, int x, int y, int button);
  void DragStart(unsigned flags, int x, int y);
  bool LeftDown(unsigned flags, int x, int y, bool double_click);
  bool RightDown(unsigned flags, int x, int y, bool double_click);
  void RecordButton(unsigned flags, int x, int y, int button);
  void RecordRelease(unsigned flags, int x, int y);
  void MiddleMove(int x, int y);
  void KeepWindowSize(double cx, double cy);
  bool LookUpAssignedKey(unsigned key);
  CommandView* view() { return p_.window->AsCommandView(); }

  ViewTransform& t_;
  ViewHistory& history_;
  InputPartners p_;
  InputTracker tracker_;

  bool just_activated_ = false;
  const InputRequest* press_request_ = nullptr;
  bool key_handled_ = false;
  bool middle_drag_ = false;
  Point2i middle_start_, middle_last_;
  unsigned middle_flags_ = 0;
};

}  // namespace view::input
