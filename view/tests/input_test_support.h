// Fakes of the application, main frame, window, snap search and selectors
// around the input handling of a drawing view, and a 640 x 400 plan view of
// one world unit per pixel: pixel (x, y) shows the world point (x, 400 - y).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "command/command.h"
#include "view/input/input_router.h"

namespace view::input {

// Stands in for the application: queries are answered from plain fields that a test sets, and
// services are logged. A default object is idle with no current request. Resetting by assigning
// FakeApp{} works because the new object's request is null; copying one whose request points to
// its own_request would leave the pointer aimed at the source object.
struct FakeApp : ViewInputApp {
  InputSettings settings;
  int view_mode = kModeIdle, input_mode = 0;
  CCommand* command = nullptr;
  CCommand* owner = nullptr;
  // A null request means that no input is being asked for. UseOwnRequest() points it at
  // own_request, so tests can compare addresses to see whose request is current.
  InputRequest own_request, *request = nullptr;
  bool modal = false, option_dialog = false, grip = false, idle_rectangle = false;
  int snap_mode = 0, select_type = 0, snap_kind = 0;
  bool work_plane_hit = false, alt = false;
  std::string typed;
  // Order is kept within this list and within inputs, but not between the two.
  std::vector<std::string> calls;  // services called, in order
  struct Call {
    std::string name;
    unsigned flags;
    int x, y, button, key;
  };
  std::vector<Call> inputs;  // OnViewInput, OnSelectInput, drags, modal records
  bool assigned_key = false, assigned_text = false;
  std::vector<int> keys_looked_up;
  struct Pick {
    int picked, member;
  };
  std::vector<Pick> attribute_picks;

  InputSettings Settings() const override { return settings; }
  int ViewMode() const override { return view_mode; }
  int InputMode() const override { return input_mode; }
  CCommand* CurrentCommand() const override { return command; }
  CCommand* InputOwner() const override { return owner; }
  InputRequest* CurrentRequest() const override { return request; }
  // Changes the current request as well as returning it, so later events see the same request
  // through CurrentRequest().
  InputRequest* UseOwnRequest() override {
    request = &own_request;
    return request;
  }
  void CreateRubberBandPens(const InputRequest&) override { calls.push_back("pens"); }
  bool InModalInput() const override { return modal; }
  void RecordModalEvent(ModalEvent kind, CommandView*, unsigned flags, int x, int y, int button,
                        int key) override {
    // Indexed by the value of the event kind, so the names must stay in the order of the
    // ModalEvent enumerators.
    const char* names[] = {"modal-press", "modal-release", "modal-move", "modal-key"};
    inputs.push_back({names[static_cast<int>(kind)], flags, x, y, button, key});
  }
  // The view and the text are dropped; a test can check only flags, position, button and key.
  void OnViewInput(CommandView*, unsigned flags, int x, int y, int button, int key,
                   std::string_view) override {
    inputs.push_back({"view-input", flags, x, y, button, key});
  }
  void OnSelectInput(CommandView*, unsigned flags, int x, int y, int button, int key,
                     std::string_view) override {
    inputs.push_back({"select-input", flags, x, y, button, key});
  }
  void BeginViewDrag(CommandView*, unsigned flags, int x, int y, int button, int key,
                     std::string_view) override {
    inputs.push_back({"begin-drag", flags, x, y, button, key});
  }
  void EndViewDrag(CommandView*, unsigned flags, int x, int y, int button, int key,
                   std::string_view) override {
    inputs.push_back({"end-drag", flags, x, y, button, key});
  }
  void UpdateGripDrag() override { calls.push_back("grip-update"); }
  bool GripDragging() const override { return grip; }
  bool IdleRectangleDragging() const override { return idle_rectangle; }
  // Clearing the flag lets a following event find the drag finished, as a second Escape does.
  void EndGripDrag() override {
    grip = false;
    calls.push_back("grip-end");
  }
  void RestartModeInput() override { calls.push_back("restart"); }
  bool OptionDialogShown() const override { return option_dialog; }
  void OptionDialogOk() override { calls.push_back("dialog-ok"); }
  void OptionDialogCancel() override { calls.push_back("dialog-cancel"); }
  int SnapMode() const override { return snap_mode; }
  // Stored so that the next wheel step starts from the new value.
  void SetSnapMode(int mode) override { snap_mode = mode; }
  int SelectType() const override { return select_type; }
  void SetSelectType(int type) override { select_type = type; }
  int SnapKind() const override { return snap_kind; }
  void SetSnapKind(int kind) override { snap_kind = kind; }
  void SetWorkPlaneHit(bool hit) override { work_plane_hit = hit; }
  void SetAltFlag(bool on) override { alt = on; }
  std::string TypedText() const override { return typed; }
  // Empties the text as well as logging the call, since the router's treatment of later keys
  // depends on it.
  void ClearTypedText() override {
    typed.clear();
    calls.push_back("clear-typed");
  }
  void KeepTypedTextAsPrevious() override { calls.push_back("keep-typed"); }
  // Keeps nothing, so the modifier flags passed here cannot be checked.
  void SetModifierFlags(bool, bool, bool) override {}
  // The key is logged before the answer is given, so a lookup that finds no assignment still shows
  // in keys_looked_up.
  bool OnAssignedKey(int key, bool, bool) override {
    keys_looked_up.push_back(key);
    return assigned_key;
  }
  bool ShowAssignedKeyName(int, bool, bool) override { return assigned_text; }
  void StartAttributePick(CommandView*, int picked, int member) override {
    attribute_picks.push_back({picked, member});
  }
  CommandView* cursor_view = nullptr;  // the last view that told it tracks the cursor
  void CursorTrackedIn(CommandView* view) override { cursor_view = view; }
  // Adds up both logs, so a test need not know which one a service writes to. A name never called
  // gives 0.
  int Count(const std::string& name) const {
    int n = 0;
    for (const Call& c : inputs) n += c.name == name;
    for (const std::string& c : calls) n += c == name;
    return n;
  }
};

// Records what the main frame is told. The change notifications carry no value, so they are only
// counted, and the new mode itself is read from FakeApp.
struct FakeFrame : ViewInputFrame {
  std::vector<std::string> prompts;
  std::vector<unsigned> chars;
  std::vector<int> line_keys;
  int snap_changed = 0, select_changed = 0;
  std::vector<Point2i> command_window_moves;
  // Makes a string of its own from the view, so the prompt can be compared after the caller's text
  // is gone.
  void SetPrompt(std::string_view text) override { prompts.emplace_back(text); }
  void SendChar(unsigned c, unsigned, unsigned) override { chars.push_back(c); }
  void CommandLineKey(int key) override { line_keys.push_back(key); }
  void SnapModeChanged() override { ++snap_changed; }
  void SelectTypeChanged() override { ++select_changed; }
  void MoveCommandWindow(int x, int y) override { command_window_moves.push_back({x, y}); }
};

// A window without a screen: keyboard, focus and cursor state are fields, and drawing requests are
// counted or listed. By default it has the focus and the cursor is inside at (100, 100).
struct FakeWindow : ViewInputWindow {
  document::COrvaneDoc* document = nullptr;
  bool focus = true, shift = false, ctrl = false, alt = false;
  bool cursor_inside = true;
  Point2i cursor{100, 100};
  // Starts as the cross so that a change to the arrow can be seen.
  CursorShape shape = CursorShape::kCross;
  // One entry for each request, true for taking the mouse and false for letting it go, so a
  // complete drag leaves true, false.
  std::vector<bool> captures;
  int invalidations = 0, feedback_changes = 0, draw_all = 0;
  std::vector<Point2i> picture_moves;
  int picture_begun = 0, picture_ended = 0;
  std::deque<PendingInput> pending;  // answers of the queue probe, then kNone
  int probes = 0;
  Box3 extent{-100, -100, -100, 100, 100, 100};
  // The -1 stands for nothing under the cursor.
  int pick_answer = -1, pick_member = -1;
  Point3d last_point;

  CommandView* command_view = nullptr;
  CommandView* AsCommandView() override { return command_view; }
  document::COrvaneDoc* Document() override { return document; }
  bool HasFocus() const override { return focus; }
  void CaptureMouse(bool on) override { captures.push_back(on); }
  void SetCursorShape(CursorShape s) override { shape = s; }
  bool CursorInClient(Point2i* at) const override {
    *at = cursor;
    // The position is written even when the answer is false, so the return value alone tells
    // whether it lies inside.
    return cursor_inside;
  }
  bool ShiftDown() const override { return shift; }
  bool CtrlDown() const override { return ctrl; }
  bool AltDown() const override { return alt; }
  // The offset differs on each axis, so a missing or swapped conversion shows: client (5, 6)
  // becomes screen (1005, 506).
  Point2i ClientToScreen(Point2i p) const override { return {p.x + 1000, p.y + 500}; }
  void InvalidateView() override { ++invalidations; }
  void FeedbackChanged() override { ++feedback_changes; }
  void DrawAllNow() override { ++draw_all; }
  void BeginPictureDrag() override { ++picture_begun; }
  void MovePicture(int dx, int dy) override { picture_moves.push_back({dx, dy}); }
  void EndPictureDrag() override { ++picture_ended; }
  // Each queued answer is given once, in order, and an empty queue reports nothing waiting. The
  // probe is counted in both cases.
  PendingInput PeekPendingInput() override {
    ++probes;
    if (pending.empty()) return PendingInput::kNone;
    const PendingInput p = pending.front();
    pending.pop_front();
    return p;
  }
  Box3 DrawingExtent() const override { return extent; }
  // Ignores the world point and gives the preset answer; the member is written even when nothing
  // is picked.
  int PickEntityAt(double, double, int* member) override {
    *member = pick_member;
    return pick_answer;
  }
  Point3d LastPoint() const override { return last_point; }
  void SetWaitCursor(bool) override {}
};

// Snapping is decided by the test, not by geometry: the two switches turn the forced cursor and
// the candidate search on separately, and both start off.
struct FakeSnap : SnapService {
  bool finds = false;
  Point3d answer;
  int kind = 1;
  bool constrains = false;
  Point3d constrained;
  // On a refusal the output is left untouched, so a caller has to keep its own point when this
  // returns false.
  bool ConstrainCursorPoint(Point3d, Point3d* out) override {
    if (constrains) *out = constrained;
    return constrains;
  }
  // Point and kind are written only when something is found; the caller must not read them after
  // false.
  bool SnapPoint(Point3d, Point3d* out, int* k) override {
    if (!finds) return false;
    *out = answer;
    *k = kind;
    return true;
  }
};

// Logs which selector was chosen with its two corners and mode. The last argument is not kept.
struct FakeSelection : SelectionService {
  struct Call {
    Selector selector;
    Point2d p1, p2;
    int mode;
  };
  std::vector<Call> calls;
  int Select(Selector selector, Point2d p1, Point2d p2, int mode, int) override {
    calls.push_back({selector, p1, p2, mode});
    // A constant 1, so a result of 0 from the tracker means that no selector was reached.
    return 1;
  }
};

// A command that records the events offered to it and uses up those it is
// told to.
class OfferedCommand : public command::CCommand {
 public:
  // Returned for every offered event: 0 lets it go on, anything else uses it up.
  int answer = 0;
  std::vector<std::string> offered;
  std::vector<int> wheel_deltas;
  int rubber_updates = 0;
  int OnLButtonDown(unsigned, int, int) override { return Offer("LButtonDown"); }
  int OnLButtonUp(unsigned, int, int) override { return Offer("LButtonUp"); }
  int OnMButtonDown(unsigned, int, int) override { return Offer("MButtonDown"); }
  int OnRButtonDown(unsigned, int, int) override { return Offer("RButtonDown"); }
  int OnMouseMove(unsigned, int, int) override { return Offer("MouseMove"); }
  int OnMouseWheel(unsigned, int delta, int, int) override {
    // The delta is kept beside the name because the name alone would not show a reversed wheel.
    wheel_deltas.push_back(delta);
    return Offer("MouseWheel");
  }
  int OnChar(unsigned, unsigned, unsigned) override { return Offer("Char"); }
  int OnKeyDown(unsigned, unsigned, unsigned) override { return Offer("KeyDown"); }
  // Counted apart from the offered events, since it has no answer and cannot use anything up.
  void UpdateRubberBand() override { ++rubber_updates; }

 private:
  // Logs before answering, so events that the command declines appear in the list too.
  int Offer(const char* name) {
    offered.emplace_back(name);
    return answer;
  }
};

// Joins one set of fakes to a router for each test. The router works on the fixture's own
// transform and history, so tests read its effects directly from those members.
class InputFixture : public ::testing::Test {
 protected:
  InputFixture() {
    transform.SetScreenRect(0, 0, 640, 400);
    // Same size as the screen rectangle, which gives one world unit per pixel; the y axis is
    // turned over, so pixel (100, 100) is world (100, 300).
    transform.SetWorldWindow(0, 0, 640, 400, 0);
    // Holds addresses of members, so the fakes may be changed or assigned to in place but must
    // outlive the router.
    partners = {&app, &frame, &window, &snap, &selection, nullptr};
    router = std::make_unique<InputRouter>(transform, history, partners);
  }
  InputTracker& tracker() { return router->tracker(); }
  // A command request: the view is in command input with it.
  InputRequest& CommandRequest() {
    // There is one request for the whole fixture: a second call resets it, and references from
    // earlier calls then see the new state. Callers that want another view mode set it afterwards.
    request = InputRequest{};
    request.pen1 = request.pen2 = {MakePaletteColor(0), 0, 0};
    app.request = &request;
    app.view_mode = kModeRequest;
    return request;
  }

  FakeApp app;
  FakeFrame frame;
  FakeWindow window;
  FakeSnap snap;
  FakeSelection selection;
  ViewTransform transform;
  ViewHistory history;
  InputPartners partners;
  InputRequest request;
  // Declared last so that it is destroyed first, while the fakes, transform and history it was
  // given still exist.
  std::unique_ptr<InputRouter> router;
};

}  // namespace view::input
