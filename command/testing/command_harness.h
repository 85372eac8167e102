// Drives commands without any window: a headless application on in-memory
// settings, a fake main frame that records what commands ask of it, a fake
// view with a plain transform and scripted snap and pick answers, and an
// in-memory drawing. Events go where a real view would send them; messages
// the frame queues run in RunUntilIdle.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/orvane_app.h"
#include "command/command.h"
#include "command/command_frame.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace command::testing {

class FakeFrame : public CommandFrame {
 public:
  struct ListMenu {
    int x, y;
    std::string items;
  };
  void SetPrompt(std::string_view text) override { prompts.emplace_back(text); }
  void RequestOptionDialog(CCommand* command) override;
  int ShowListMenu(int x, int y, std::string_view items) override {
    list_menus.push_back({x, y, std::string(items)});
    return 0;
  }
  void PostStartInput(InputRequest* request) override;
  void PostCommand(int id) override;
  void Refresh() override { ++refreshes; }
  void RefreshAttributes() override { ++attribute_refreshes; }
  void ShowPopupPage(int page) override { popup_pages.push_back(page); }
  void ShowPopupMenu(int x, int y) override { popup_moves.push_back({x, y}); }
  void RunPromptText(std::string_view text) override { prompt_runs.emplace_back(text); }
  // Cycles through `drawing_views` from `active_drawing` (none listed: null).
  CommandView* ActivateNextDrawingView() override {
    if (drawing_views.empty()) return nullptr;
    active_drawing = (active_drawing + 1) % static_cast<int>(drawing_views.size());
    return drawing_views[active_drawing];
  }

  struct Posted {
    InputRequest* request = nullptr;  // a start of input, or
    int id = 0;                       // a command id
  };
  AppCommandCore* app = nullptr;
  std::deque<Posted> queue;
  std::vector<std::string> prompts;
  std::vector<CCommand*> option_dialog_requests;
  std::vector<ListMenu> list_menus;
  std::vector<int> posted_ids;
  std::vector<InputRequest*> posted_requests;
  std::vector<int> popup_pages;
  std::vector<Point2i> popup_moves;  // where the command popup window was brought
  std::vector<std::string> prompt_runs;
  int refreshes = 0, attribute_refreshes = 0;
  std::vector<CommandView*> drawing_views;  // the open drawing windows, in order
  int active_drawing = 0;
};

// Scripted answers of the view's hit tests, by drawing point (rounded to
// whole units): what each test finds there.
class FakePicks : public CommandPicks {
 public:
  using Key = std::pair<long long, long long>;
  static Key At(Point2d p) { return {std::llround(p.x), std::llround(p.y)}; }

  int FindNearestEntity(std::uint32_t type_mask, Point2d p, int state_filter,
                        int layer_filter) override;
  std::vector<Hit> NearestHits() const override { return last_hits; }
  int PickEntity(Point2d p, int* member) override;
  int PickText(Point2d p) override;
  int PickPackage(Point2d p) override;
  int PickPolylineSegment(const geometry::PrimitiveRecord* polyline, double x, double y,
                          double* distance, int* offset) override;

  // PickEntityEx answers from `nearest` too: the hits at the point whose
  // index is at least the start index and, with the tolerance flag, nearer
  // than `tolerance`. The filters asked are kept.
  int PickEntityEx(const Filter& filter) override;
  // The view's own searches answer from `nearest` as PickEntityEx does
  // (PickEntityAll with every type); each keeps its arguments in
  // `searches_asked`.
  int PickEntityAll(Point2d p, int state_filter, int lock_filter, int check_tolerance,
                    int start_index) override;
  int ScanNearestEntity(std::uint32_t first, Point2d p, int state_filter, int lock_filter,
                        int check_tolerance, int start_index, std::uint32_t expand_mask) override;
  struct Search {
    std::uint32_t first;  // 0xFFFFFFFF for PickEntityAll
    Point2d p;
    int state_filter, lock_filter, check_tolerance, start_index;
    std::uint32_t expand_mask;
  };
  std::vector<Search> searches_asked;
  double PickTolerance() const override { return tolerance; }
  void ResetPickCache() override {
    last_hits.clear();
    ++cache_resets;
  }
  // Measured on the records: lines and line members of polylines by the
  // perpendicular foot within the segment, circles, arcs and arc members of
  // polylines by the distance from their circle (arcs within their angles),
  // packages by their nearest member (its record offset as the member);
  // other kinds miss.
  int HitTestPrimitive(const geometry::PrimitiveRecord* record, int available, Point2d p,
                       double* distance, int* member) override;
  bool NearestPointOnEntity(const geometry::PrimitiveRecord* record, int available, int member,
                            Point2d p, Point3d* foot) override;
  // By the record's box (the drawing's extents of it), in the plan view.
  bool RectHitTest(int mode, const geometry::PrimitiveRecord* record, int available, Point2d a,
                   Point2d b) override;
  void SelectByAttribute(int kind, int value, bool select, bool redraw) override;
  bool SelectCrossing(Point2d a, Point2d b, bool redraw) override;

  struct Nearest {
    std::uint32_t types = 0xFFFFFFFF;  // answered for masks that share a bit
    std::vector<Hit> hits;             // nearest first; empty: nothing
  };
  document::COrvaneDoc* document = nullptr;
  double tolerance = 3.0;
  std::vector<Filter> filters_asked;
  int cache_resets = 0;
  std::map<Key, Nearest> nearest;
  std::map<Key, std::pair<int, int>> entities;  // index and member (-1 none)
  std::map<Key, int> texts;
  std::map<Key, int> packages;
  std::map<Key, int> segments;  // record offset of the member in the polyline
  std::vector<Hit> last_hits;
  std::vector<std::uint32_t> masks_asked;
};

// Pixel (x, y) shows the drawing point (x, 1000 - y).
class FakeView : public CommandView {
 public:
  explicit FakeView(document::COrvaneDoc* document) : document_(document) {
    picks_script.document = document;
  }
  document::COrvaneDoc* Document() override { return document_; }
  Point2d ScreenToWorld(int x, int y) const override { return {double(x), 1000.0 - y}; }
  static Point2i WorldToScreen(double x, double y) {
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(1000.0 - y))};
  }
  bool SnapPoint(Point3d in, Point3d* out) override;
  int PickEntityAt(int x, int y) override;
  bool SelectByRectangle(Point2d a, Point2d b, int mode) override;
  // The work plane: an origin and orthonormal axes (rows u, v, normal), one
  // set for the plain form and one for the view-following form.
  Point3d WorldToWorkPlane(Point3d p) const override { return ToPlane(view_plane_axes, p); }
  Point3d WorkPlaneToWorld(Point3d p) const override { return FromPlane(view_plane_axes, p); }
  Point3d WorldToPlainWorkPlane(Point3d p) const override { return ToPlane(plane_axes, p); }
  Point3d PlainWorkPlaneToWorld(Point3d p) const override { return FromPlane(plane_axes, p); }
  // A plan view's work plane in use forces points down to height 0.
  bool WorkPlaneInUse() const override { return work_plane_on; }
  Point3d ClampToWorkPlane(Point3d p) const override {
    if (work_plane_on) p.z = 0;
    return p;
  }
  Point3d Eye() const override { return eye; }
  Point3d Target() const override { return target; }
  Point3d LastPoint() const override { return last_point; }
  void SetLastPoint(Point3d p) override { last_point = p; }
  Point3d DrawingOrigin() const override { return origin; }
  double DrawingScale() const override { return scale; }
  Point2i CursorPosition() const override { return cursor; }
  bool ShiftConstraint() const override { return shift_constraint; }
  int Projection() const override { return projection; }
  void DrawSelectionFrame(bool on) override { frame_draws.push_back(on); }
  CommandPicks* Picks() override { return &picks_script; }
  // The drafter turns the view's frame by `drafter_angle` degrees
  // counter-clockwise against the drawing while `drafter` is on.
  bool DrafterOn() const override { return drafter; }
  double DrafterAngle() const override { return drafter ? drafter_angle : 0.0; }
  Point3d RotateToView(Point3d p) const override;
  Point3d RotateToWorld(Point3d p) const override;
  // The display state is `display`; the drafter setter keeps its calls.
  bool GetDisplay(Display* out) const override {
    *out = display;
    return true;
  }
  void SetGrid(const Display& grid) override {
    std::copy_n(grid.grid_pitch, 2, display.grid_pitch);
    std::copy_n(grid.grid_origin, 2, display.grid_origin);
    display.grid_colour = grid.grid_colour;
    display.grid_shown = grid.grid_shown;
  }
  void SetDrafter(double angle, int mode, int on) override {
    drafter_calls.push_back({angle, double(mode), double(on)});
    drafter_angle = angle, drafter_mode = mode, drafter = on != 0;
  }
  int DrafterMode() const override { return drafter_mode; }
  void SetProjectionKind(int kind) override { projection = kind; }
  void TakeFocus() override { ++focus_taken; }
  // Records drawn over a repaint (or into the view), as they were drawn.
  void DrawRecordsSelected(void* canvas, const geometry::PrimitiveRecord* records,
                           int count) override;
  void InvalidateView() override { ++invalidations; }
  void SetWorldWindow(double x1, double y1, double x2, double y2, bool enlarge) override {
    world_windows.push_back({x1, y1, x2, y2, enlarge ? 1.0 : 0.0});
  }
  void RedrawNow() override { ++immediate_redraws; }
  // Laid out as a stored text is (no window measures it), at the drawing's
  // paper scale and half-width ratio.
  bool GetTextOutline(const geometry::PrimitiveRecord* text, int available, double xs[5],
                      double ys[5]) override;
  // The difference b - a with each component multiplied by
  // `measure_components` unless `world_only`; the flags asked are kept.
  Point3d MeasureInWorkPlane(Point3d a, Point3d b, int world_only) const override {
    measure_flags.push_back(world_only);
    const Point3d m = world_only ? Point3d{1, 1, 1} : measure_components;
    return {(b.x - a.x) * m.x, (b.y - a.y) * m.y, (b.z - a.z) * m.z};
  }
  // Counts the polls; poll number `cancel_at_check` (from 1) answers true,
  // else the shared cancel flag decides.
  bool CheckCancel() override;

  Point3d last_point, origin;
  Point3d plane_origin;
  std::array<double, 9> plane_axes{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<double, 9> view_plane_axes{1, 0, 0, 0, 1, 0, 0, 0, 1};
  Point3d eye{0, 0, 1}, target;
  double scale = 1.0;
  Point2i cursor;
  bool shift_constraint = false;
  int projection = 0;
  Display display;
  int drafter_mode = 0;
  int focus_taken = 0;
  std::vector<std::array<double, 3>> drafter_calls;  // angle, mode, on
  bool snap_finds = true;            // otherwise SnapPoint finds nothing
  std::deque<Point3d> snap_answers;  // scripted snapped points, in order
  bool work_plane_on = false;        // the view's work plane (grid) is on
  std::map<std::pair<int, int>, int> picks;  // pixel -> primitive index
  FakePicks picks_script;
  std::vector<bool> frame_draws;
  bool drafter = false;
  double drafter_angle = 0.0;
  std::vector<std::vector<geometry::PrimitiveRecord>> records_drawn;
  int cancel_checks = 0;
  int cancel_at_check = 0;
  int invalidations = 0;
  std::vector<std::array<double, 5>> world_windows;  // x1, y1, x2, y2, enlarged
  int immediate_redraws = 0;
  Point3d measure_components{1, 1, 1};
  mutable std::vector<int> measure_flags;

 private:
  Point3d ToPlane(const std::array<double, 9>& a, Point3d p) const {
    const double d[3] = {p.x - plane_origin.x, p.y - plane_origin.y, p.z - plane_origin.z};
    return {a[0] * d[0] + a[1] * d[1] + a[2] * d[2], a[3] * d[0] + a[4] * d[1] + a[5] * d[2],
            a[6] * d[0] + a[7] * d[1] + a[8] * d[2]};
  }
  Point3d FromPlane(const std::array<double, 9>& a, Point3d p) const {
    return {plane_origin.x + a[0] * p.x + a[3] * p.y + a[6] * p.z,
            plane_origin.y + a[1] * p.x + a[4] * p.y + a[7] * p.z,
            plane_origin.z + a[2] * p.x + a[5] * p.y + a[8] * p.z};
  }
  document::COrvaneDoc* document_;
};

class CommandHarness : public InputEventSource {
 public:
  CommandHarness();
  ~CommandHarness() override;

  COrvaneApp& app() { return *app_; }
  document::COrvaneDoc& doc() { return doc_; }
  FakeView& view() { return *view_; }
  // A second drawing with a view of its own (another drawing window), for
  // commands that follow the cursor from one drawing into another.
  document::COrvaneDoc& other_doc() { return other_doc_; }
  FakeView& other_view() { return *other_view_; }
  FakeFrame& frame() { return frame_; }
  platform::RecordingUserServices& user() { return user_; }
  platform::Profile& profile() { return *profile_; }

  // Any command object into any slot of the command table.
  template <typename T, typename... Args>
  T* Put(int slot, Args&&... args) {
    return static_cast<T*>(app_->PutCommand(slot, std::make_unique<T>(std::forward<Args>(args)...)));
  }

  // Starts the command of an id as its menu item would; runs until idle.
  bool Start(int id);
  // The same from a tool-bar button pressed with a button (1 left, 2 right).
  bool StartFromToolBar(int id, int button);

  // A click (press and release) at a pixel or at a drawing point.
  void Click(int x, int y, int button = 1, unsigned flags = 0);
  void ClickAt(double x, double y, int button = 1, unsigned flags = 0);
  // A click at a drawing point of another view (of another drawing, say),
  // which is the active view while it lasts.
  void ClickAtIn(FakeView& view, double x, double y, int button = 1, unsigned flags = 0);
  // The cursor moves to a drawing point of the view (or of another view),
  // as the view's input tracking follows it: the view tells it holds the
  // cursor, the request gets the point and its owner updates its rubber
  // band. The active view stays as it is.
  void MoveAt(double x, double y, unsigned flags = 0) { MoveAtIn(*view_, x, y, flags); }
  void MoveAtIn(FakeView& view, double x, double y, unsigned flags = 0);
  // A press at one drawing point and the release at another.
  void Drag(double x1, double y1, double x2, double y2, unsigned flags = 0);
  // A key in the view (with a typed text for typed input).
  void Key(int key, std::string_view text = {});
  // A line typed on the prompt line and Enter.
  void Type(std::string_view text) { Key(13, text); }
  // The user picks item `index` of the list menu shown last.
  void PickListItem(int index);
  // Sets controls of the current option dialog and presses OK, or Cancel.
  void DialogOk(const std::map<int, std::string>& values = {});
  void DialogCancel();
  // A paged option dialog: the user chooses a tab, or sets a control or
  // presses a button of the page on show. False when the current dialog
  // is not paged.
  bool DialogSelectTab(int index);
  bool DialogPageSetText(int id, std::string_view text);
  bool DialogPageSetChecked(int id, bool checked);
  bool DialogPagePress(int id);
  // Runs the queued messages of the frame until none is left.
  void RunUntilIdle();

  // Events answered by the synchronous input loop, in order.
  void QueueClickAt(double x, double y, int button = 1, unsigned flags = 0);
  // A click in another view (a press and a release there).
  void QueueClickIn(FakeView& view, double x, double y, int button = 1);
  // A press or a release alone, and a move of the cursor, at a drawing point.
  void QueuePressAt(double x, double y, int button = 1, unsigned flags = 0);
  void QueueReleaseAt(double x, double y, unsigned flags = 0);
  void QueueMoveAt(double x, double y, unsigned flags = 0);
  void QueueKey(int key);
  void QueueQuit();
  bool script_exhausted() const { return script_exhausted_; }

  // Records in use of the drawing (without the end marker), and the undo
  // steps taken.
  int records() const { return doc_.used_count(); }
  int undo_steps() const { return doc_.undo_count(); }
  int beeps() const { return static_cast<int>(user_.beeps.size()); }
  std::string last_prompt() const {
    return frame_.prompts.empty() ? std::string() : frame_.prompts.back();
  }
  std::string last_message() const {
    return user_.messages.empty() ? std::string() : user_.messages.back().text;
  }
  int message_count() const { return static_cast<int>(user_.messages.size()); }

  // InputEventSource
  bool HasMessage() const override;
  bool DispatchOne() override;

 private:
  struct Scripted {
    int kind;  // 0 press, 1 key, 2 quit, 3 release, 4 move
    int x, y, button, key;
    unsigned flags;
    FakeView* view = nullptr;  // null: the harness's view
  };
  void Route(unsigned flags, int x, int y, int button, int key, std::string_view text,
             bool release);

  platform::SettingsStore store_;
  std::unique_ptr<platform::Profile> profile_;
  platform::RecordingUserServices user_;
  platform::ScopedUserServices user_scope_{&user_};
  std::unique_ptr<COrvaneApp> app_;
  document::COrvaneDoc doc_;
  std::unique_ptr<FakeView> view_;
  document::COrvaneDoc other_doc_;
  std::unique_ptr<FakeView> other_view_;
  FakeView* routed_view_ = nullptr;  // set while ClickAtIn routes
  FakeFrame frame_;
  std::unique_ptr<document::ApplicationForDocument> doc_app_;
  std::unique_ptr<document::ScopedDocumentApplication> doc_app_scope_;
  std::deque<Scripted> script_;
  bool script_exhausted_ = false;
};

}  // namespace command::testing
