// The events through which a plug-in opens, closes, saves, finds and binds
// drawings and views, names them by identity, works the frame and reads
// and writes the print settings: fired through the host record as a running
// sample plug-in fires them, over fake program windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <string>
#include <vector>

#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/optcmd_clip_events.h"
#include "commands/optcmd/optcmd_events.h"
#include "commands/optcmd/optcmd_program_windows.h"
#include "commands/optcmd/optcmd_window_events.h"
#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "fileio/native_drawing.h"
#include "view/print/print_drawing_access.h"
#include "platform/user_services.h"

namespace command::optcmd {
namespace {

using document::COrvaneDoc;
using testing::Args;

// Two open drawings, each with its view; a third held hidden.
class FakeWindows : public OptionCommandProgramWindows {
 public:
  // The document and view are borrowed from the harness, which has to outlive the list. A drawing
  // with listed false can still be looked up by its address but is left out of OpenDrawings, which
  // is how a hidden one is played.
  struct Drawing {
    COrvaneDoc* doc;
    CommandView* view;
    std::string title, path, caption;
    bool listed = true;
    std::vector<CommandView*> further_views;  // windows opened later on it
  };
  std::vector<Drawing> drawings;
  COrvaneDoc* to_open = nullptr;  // what OpenDrawing gives
  std::vector<std::string> opened, saved, copies, typed_clears;
  // One log takes the window actions in the order they happen, so tests can look at the last entry
  // or count entries; an action logged in between changes what back() gives.
  std::vector<std::string> log;
  std::vector<std::uint32_t> messages;
  std::vector<int> keys_asked;
  bool save_succeeds = true;
  COrvaneDoc* active = nullptr;
  CommandView* active_view = nullptr;

  // Compares addresses and gives null for a drawing not in the list. Title, PathName and Caption
  // use the result directly, so they may be asked only about entries that are present. The pointer
  // holds only until the list changes.
  Drawing* Of(const COrvaneDoc& doc) {
    for (Drawing& d : drawings)
      if (d.doc == &doc) return &d;
    return nullptr;
  }
  // Looks at the main views only; a view opened later, kept in further_views, gives null.
  Drawing* Of(const CommandView& view) {
    for (Drawing& d : drawings)
      if (d.view == &view) return &d;
    return nullptr;
  }
  std::vector<COrvaneDoc*> OpenDrawings() override {
    std::vector<COrvaneDoc*> out;
    for (Drawing& d : drawings)
      if (d.listed) out.push_back(d.doc);
    return out;
  }
  // The main view comes first and the later ones follow in the order they were opened. A drawing
  // no longer in the list has no views, which the listing events rely on after a close.
  std::vector<CommandView*> DrawingViews(COrvaneDoc& doc) override {
    Drawing* d = Of(doc);
    if (!d) return {};
    std::vector<CommandView*> views{d->view};
    views.insert(views.end(), d->further_views.begin(), d->further_views.end());
    return views;
  }
  // A further window on the active drawing brings `next_further`.
  CommandView* next_further = nullptr;
  // The attempt is logged before it can fail, so an empty log means that the event did not even
  // ask for a window. It succeeds only with a listed active drawing and a view prepared in
  // next_further.
  bool OpenFurtherWindow(bool visible) override {
    log.push_back(visible ? "further window shown" : "further window hidden");
    Drawing* d = active ? Of(*active) : nullptr;
    if (!d || !next_further) return false;
    d->further_views.push_back(next_further);
    return true;
  }
  // Removes the view from whichever drawing holds it. A drawing's main view is not touched, since
  // it is not kept in further_views.
  void CloseView(CommandView& view) override {
    log.push_back("close view");
    for (Drawing& d : drawings) std::erase(d.further_views, &view);
  }
  CommandView* MainView(COrvaneDoc& doc) override { return Of(doc) ? Of(doc)->view : nullptr; }
  std::string Title(COrvaneDoc& doc) override { return Of(doc)->title; }
  std::string PathName(COrvaneDoc& doc) override { return Of(doc)->path; }
  std::string Caption(CommandView& view) override { return Of(view)->caption; }
  bool ViewVisible(CommandView& view) override { return !hidden(view); }
  void ActivateFrame(CommandView& view) override { log.push_back("activate " + Of(view)->caption); }
  void HideView(CommandView& view) override { log.push_back("hide " + Of(view)->caption); }
  COrvaneDoc* ActiveDrawing() override { return active; }
  CommandView* ActiveView() override { return active_view; }
  // Every path is recorded, the empty one included, and the answer is whatever the test prepared,
  // so a test can tell a refused opening from one that was never asked for.
  COrvaneDoc* OpenDrawing(const std::string& path, int, int) override {
    opened.push_back(path);
    return to_open;
  }
  void CloseDrawing(COrvaneDoc& doc) override {
    // The title has to be read before the entry is erased; afterwards the lookup would give null.
    log.push_back("close " + Of(doc)->title);
    drawings.erase(std::remove_if(drawings.begin(), drawings.end(), [&](const Drawing& d) { return d.doc == &doc; }),
                   drawings.end());
  }
  bool SaveDrawing(COrvaneDoc&, const std::string& path) override {
    // Recorded before the outcome is known, so failed saves are counted as well.
    saved.push_back(path);
    return save_succeeds;
  }
  bool SaveDrawingCopy(COrvaneDoc&, const std::string& path) override {
    copies.push_back(path);
    return save_succeeds;
  }
  void SetPathName(COrvaneDoc& doc, const std::string& path, bool recent) override {
    Of(doc)->path = path;
    log.push_back(std::string("path ") + (recent ? "recent" : "only"));
  }
  void EditLinks(COrvaneDoc& doc) override { log.push_back("links " + Of(doc)->title); }
  void RebuildToolbarBitmaps() override { log.push_back("toolbar images"); }
  bool KeyDown(int key) override {
    keys_asked.push_back(key);
    // Key 16 alone is down. Each key asked about is noted, which lets a test tell "up" from "not
    // asked".
    return key == 16;
  }
  void ClearTypedText() override { log.push_back("typed text cleared"); }
  void SendFrameMessage(std::uint32_t message, std::int32_t, std::int32_t) override { messages.push_back(message); }
  void ShowCommandPopup(bool show) override { log.push_back(show ? "popup shown" : "popup hidden"); }

  // The view's transform: the client point is twice the drawing point,
  // turned by 90 degrees when the drafter applies.
  void SetDrafterMode(CommandView&, int mode) override { drafter_modes.push_back(mode); }
  void WorldToClient(CommandView&, double x, double y, double* cx, double* cy, bool drafter) override {
    *cx = drafter ? -2 * y : 2 * x, *cy = drafter ? 2 * x : 2 * y;
  }
  // The exact inverse of WorldToClient. With the drafter (3, 4) becomes (-8, 6), and back again x
  // = 6 / 2 = 3 and y = 8 / 2 = 4.
  void ClientToWorld(CommandView&, double cx, double cy, double* x, double* y, bool drafter) override {
    *x = drafter ? cy / 2 : cx / 2, *y = drafter ? -cx / 2 : cy / 2;
  }
  void SetClientRect(CommandView&, int l, int t, int r, int b) override { client_rects.push_back({l, t, r, b}); }
  int SelectInRectangle(CommandView&, int how, double, double, double, double, int mode, bool redraw) override {
    selections.push_back({how, mode, redraw ? 1 : 0});
    // The kind of selection is folded into the returned count, so the number the plug-in gets
    // shows which kind was asked for.
    return 10 + how;
  }
  int SelectInRectangleByFlags(CommandView&, double, double, double, double, const bool flags[3], int mode,
                               bool redraw) override {
    // The three flags are packed as bits 4, 2 and 1, so first and third set is recorded as 5.
    selections.push_back({flags[0] * 4 + flags[1] * 2 + flags[2], mode, redraw ? 1 : 0});
    return 20;
  }
  void DrawInto(CommandView&, void* pixels, int width, int height, int stride) override {
    // The stride is in bytes, so rows are stepped on a byte pointer and only then treated as
    // 32-bit pixels. Writing stops at the width, which leaves the padding of each row untouched.
    auto* rows = static_cast<unsigned char*>(pixels);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) reinterpret_cast<std::uint32_t*>(rows + y * stride)[x] = 0xFF00FF00u;
  }
  std::vector<int> drafter_modes;
  std::vector<std::array<int, 4>> client_rects;
  std::vector<std::array<int, 3>> selections;  // how (or flag bits), mode, redraw

  std::vector<const CommandView*> hidden_views;
  bool hidden(const CommandView& view) const {
    return std::find(hidden_views.begin(), hidden_views.end(), &view) != hidden_views.end();
  }
};

// The fixture puts the fake windows in the place where the events look for the program's own, with
// the running command bound to the first drawing. Tests change the fake's lists and answers, fire
// events, and check the output arguments, the command's binding and the fake's logs.
class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_120));
    ASSERT_TRUE(run.Run(0));
    // The order matters: several tests rely on entry 0 being the bound drawing, Plan, and entry 1
    // the other one, Site.
    windows.drawings = {{&run.h().doc(), &run.h().view(), "Plan", "/plans/Plan.mpz", "Plan:1"},
                        {&run.h().other_doc(), &run.h().other_view(), "Site", "/plans/Site.mpz", "Site:1"}};
    SetOptionCommandProgramWindows(&windows);
  }
  // The windows are installed as a plain pointer to a member of the fixture, so it has to be taken
  // back before the fixture is destroyed.
  void TearDown() override { SetOptionCommandProgramWindows(nullptr); }
  // The session's flag decides whether anything is bound, so it is asked before the command's
  // pointer is used. The same holds for the view below.
  COrvaneDoc* bound_doc() {
    return run.command().session().document_bound ? run.command().document() : nullptr;
  }
  CommandView* bound_view() { return run.command().session().view_bound ? run.command().view() : nullptr; }
  testing::OptionCommandHarness run;
  FakeWindows windows;
};

TEST_F(WindowEvents, EveryGenerationServesTheRowsAndWrongListsAreRefused) {
  for (const EventRow& row : WindowAndDrawingEvents())
    for (int g = 1; g <= 4; ++g) {
      // The lookup goes through each generation's own table, and the name is compared so that
      // another event under the same number would not pass.
      const EventRow* found = FindEvent(static_cast<Generation>(g), row.dispid);
      ASSERT_NE(found, nullptr) << row.sdk_name;
      EXPECT_STREQ(found->sdk_name, row.sdk_name);
    }
  Args wrong;
  // A single I4 where the event expects a path first. The list is rejected before the event acts,
  // so the opener is never asked.
  wrong.I4(0);
  EXPECT_EQ(wrong.Fire(run, ORV_OPTCMD_EVENT_OPEN_DRAWING), ORV_OPTCMD_WRONG_ARGUMENTS);
  EXPECT_TRUE(windows.opened.empty());
}

// The last slot tells the outcome: 2 for a drawing that was open already, 1 for one just opened, 0
// for failure. The first path differs from Site's only in case and must be matched without asking
// the opener.
TEST_F(WindowEvents, OpeningAnOpenDrawingActivatesAndBindsItWhateverTheCase) {
  struct Case {
    const char* path;
    COrvaneDoc* opens;
    int result;
    bool opener_asked;
  } cases[] = {
      {"/PLANS/site.MPZ", nullptr, 2, false},
      {"/plans/New.mpz", &run.h().other_doc(), 1, true},
      {"/plans/Missing.mpz", nullptr, 0, true},
      {"", nullptr, 0, true},  // the open dialog, no comparison
  };
  for (const Case& c : cases) {
    windows.opened.clear();
    windows.to_open = c.opens;
    Args a;
    a.Str(c.path).I2(0).I2(0).I2(-1);
    ASSERT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_OPEN_DRAWING), ORV_OPTCMD_DONE) << c.path;
    EXPECT_EQ(a.i2(3), c.result) << c.path;
    EXPECT_EQ(!windows.opened.empty(), c.opener_asked) << c.path;
    // After a failure the binding is not checked; both successful cases must end with drawing and
    // view bound together.
    if (c.result) {
      EXPECT_EQ(bound_doc(), &run.h().other_doc()) << c.path;
      EXPECT_EQ(bound_view(), &run.h().other_view()) << c.path;
    }
  }
  // The log is not cleared between cases, so its first entry belongs to the first case, the
  // drawing that was already open.
  EXPECT_EQ(windows.log.front(), "activate Site:1");
}

TEST_F(WindowEvents, ClosingBindsTheActiveDrawingOrNothing) {
  // The active drawing is set to Site while the command is still bound to Plan, so the close has
  // another drawing to move on to.
  windows.active = &run.h().other_doc();
  windows.active_view = &run.h().other_view();
  ASSERT_EQ(Args().Fire(run, ORV_OPTCMD_EVENT_CLOSE_DRAWING), ORV_OPTCMD_DONE);
  EXPECT_EQ(windows.log.back(), "close Plan");
  EXPECT_EQ(bound_doc(), &run.h().other_doc());
  // With nothing active, closing Site leaves the command without a drawing. A third close then
  // finds nothing bound, yet the command itself keeps running.
  windows.active = nullptr, windows.active_view = nullptr;
  ASSERT_EQ(Args().Fire(run, ORV_OPTCMD_EVENT_CLOSE_DRAWING), ORV_OPTCMD_DONE);
  EXPECT_EQ(bound_doc(), nullptr);
  EXPECT_EQ(Args().Fire(run, ORV_OPTCMD_EVENT_CLOSE_DRAWING), ORV_OPTCMD_NOTHING_BOUND);
  EXPECT_TRUE(run.command().session().running());
}

TEST_F(WindowEvents, SavesReportSuccessAndAnEmptyPathSavesNothing) {
  for (std::int32_t dispid : {ORV_OPTCMD_EVENT_SAVE_DRAWING, ORV_OPTCMD_EVENT_SAVE_DRAWING_COPY}) {
    for (bool succeeds : {true, false}) {
      windows.save_succeeds = succeeds;
      Args a;
      a.Str("/plans/Out.mpz").I2(-1);
      ASSERT_EQ(a.Fire(run, dispid), ORV_OPTCMD_DONE);
      EXPECT_EQ(a.i2(1), succeeds ? 1 : 0);
    }
    Args empty;
    empty.Str("").I2(-1);
    // An empty path is refused before the result slot is written and before the windows are asked;
    // the totals below count only one successful and one failed save for each event.
    EXPECT_EQ(empty.Fire(run, dispid), ORV_OPTCMD_REFUSED);
    EXPECT_EQ(empty.i2(1), -1);
  }
  EXPECT_EQ(windows.saved.size(), 2u);
  EXPECT_EQ(windows.copies.size(), 2u);
}

TEST_F(WindowEvents, TitleAndCaptionOfTheBoundDrawing) {
  Args a;
  a.Str("old").Str("old").I2(-1);
  ASSERT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_GET_TITLE_AND_CAPTION), ORV_OPTCMD_DONE);
  EXPECT_EQ(a.str(0), "Plan");
  EXPECT_EQ(a.str(1), "Plan:1");
  EXPECT_EQ(a.i2(2), 1);
  run.command().session().document_bound = run.command().session().view_bound = false;
  Args none;
  none.Str("old").Str("old").I2(-1);
  // Being unbound is not an error for this event: it reports done, empties both strings and
  // returns 0, so the old texts do not survive.
  ASSERT_EQ(none.Fire(run, ORV_OPTCMD_EVENT_GET_TITLE_AND_CAPTION), ORV_OPTCMD_DONE);
  EXPECT_EQ(none.str(0), "");
  EXPECT_EQ(none.str(1), "");
  EXPECT_EQ(none.i2(2), 0);
}

// An empty title or caption leaves that part out of the search, and both empty mean the bound
// view. When both are given they must fit the same drawing, so Plan with Site:1 finds nothing.
TEST_F(WindowEvents, FindingAViewByTitleAndCaption) {
  struct Case {
    const char *title, *caption;
    // With 0 the bound view is hidden when no names are given, but a view found by its caption is
    // bound without any window action.
    int activate;
    int found;
    CommandView* bound;
    const char* window_log;  // the last window action, "" for none
  } cases[] = {
      {"", "", 0, 1, &run.h().view(), "hide Plan:1"},
      {"", "", 1, 1, &run.h().view(), "activate Plan:1"},
      {"site", "", 1, 1, &run.h().other_view(), "activate Site:1"},
      {"", "SITE:1", 0, 1, &run.h().other_view(), ""},
      {"Plan", "Site:1", 1, 0, nullptr, ""},
      {"Nothing", "", 1, 0, nullptr, ""},
  };
  for (const Case& c : cases) {
    // Earlier cases may have bound Site, and the cases without names depend on what is bound, so
    // each one starts again from Plan.
    run.command().SetDocument(&run.h().doc());
    run.command().SetView(&run.h().view());
    windows.log.clear();
    Args a;
    a.Str(c.title).Str(c.caption).I2(static_cast<std::int16_t>(c.activate)).I2(-1);
    ASSERT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_FIND_DRAWING_VIEW), ORV_OPTCMD_DONE);
    EXPECT_EQ(a.i2(3), c.found) << c.title << "/" << c.caption;
    if (c.bound) {
      EXPECT_EQ(bound_view(), c.bound) << c.title << "/" << c.caption;
    }
    EXPECT_EQ(windows.log.empty() ? "" : windows.log.back(), std::string(c.window_log)) << c.title << "/" << c.caption;
  }
}

TEST_F(WindowEvents, OpenDrawingCheckLeavesOutHiddenDrawings) {
  // The two conditions act differently: an unlisted drawing counts as not open even when its path
  // fits, while one whose view is hidden is open but not shown.
  windows.drawings[1].listed = false;  // a symbol source
  windows.hidden_views.push_back(&run.h().view());
  struct Case {
    const char* path;
    int open, shown;
  } cases[] = {{"/plans/plan.MPZ", 1, 0}, {"/plans/Site.mpz", 0, 0}, {"", 0, 0}};
  for (const Case& c : cases) {
    Args a;
    a.Str(c.path).I2(-1).I2(-1);
    ASSERT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_IS_DRAWING_OPEN), ORV_OPTCMD_DONE);
    EXPECT_EQ(a.i2(1), c.open) << c.path;
    EXPECT_EQ(a.i2(2), c.shown) << c.path;
  }
}

TEST_F(WindowEvents, IdentitiesBindAndAGoneOneIsRefusedNeverReused) {
  Args drawing, view;
  drawing.I4(0);
  view.I4(0);
  ASSERT_EQ(drawing.Fire(run, ORV_OPTCMD_EVENT_GET_DRAWING_IDENTITY), ORV_OPTCMD_DONE);
  ASSERT_EQ(view.Fire(run, ORV_OPTCMD_EVENT_GET_VIEW_IDENTITY), ORV_OPTCMD_DONE);
  // 0 stands for no drawing, so a real identity must differ from it, and a view must not share its
  // drawing's number.
  EXPECT_NE(drawing.i4(0), 0);
  EXPECT_NE(view.i4(0), drawing.i4(0));
  const std::int32_t plan = drawing.i4(0), plan_view = view.i4(0);

  // Bound to the other drawing, its identities differ; binding back by them works.
  run.command().SetDocument(&run.h().other_doc());
  run.command().SetView(&run.h().other_view());
  Args site;
  site.I4(0);
  site.Fire(run, ORV_OPTCMD_EVENT_GET_DRAWING_IDENTITY);
  EXPECT_NE(site.i4(0), plan);
  Args bind;
  bind.I4(plan).I2(-1);
  // Binding a drawing brings its view along; the view is checked too, because it was Site's a
  // moment ago.
  ASSERT_EQ(bind.Fire(run, ORV_OPTCMD_EVENT_BIND_DRAWING), ORV_OPTCMD_DONE);
  EXPECT_EQ(bind.i2(1), 1);
  EXPECT_EQ(bound_doc(), &run.h().doc());
  EXPECT_EQ(bound_view(), &run.h().view());
  // Only the view is moved away, so that the next event has something to bring back. Its second
  // argument, 1, also activates the window.
  run.command().SetView(&run.h().other_view());
  Args bind_view;
  bind_view.I4(plan_view).I2(1).I2(-1);
  ASSERT_EQ(bind_view.Fire(run, ORV_OPTCMD_EVENT_BIND_VIEW), ORV_OPTCMD_DONE);
  EXPECT_EQ(bind_view.i2(2), 1);
  EXPECT_EQ(bound_view(), &run.h().view());
  EXPECT_EQ(windows.log.back(), "activate Plan:1");

  // A drawing's handle is no view's, unknown and 0 name nothing.
  for (std::int32_t handle : {plan, 0, -5, 999999}) {
    Args wrong;
    wrong.I4(handle).I2(0).I2(-1);
    EXPECT_EQ(wrong.Fire(run, ORV_OPTCMD_EVENT_BIND_VIEW), ORV_OPTCMD_REFUSED) << handle;
    EXPECT_EQ(wrong.i2(2), -1);
  }
  // Closed, the drawing's handle is refused, and the drawing opened again
  // (at the same address) gets a new one.
  ASSERT_EQ(Args().Fire(run, ORV_OPTCMD_EVENT_CLOSE_DRAWING), ORV_OPTCMD_DONE);
  Args gone;
  gone.I4(plan).I2(-1);
  EXPECT_EQ(gone.Fire(run, ORV_OPTCMD_EVENT_BIND_DRAWING), ORV_OPTCMD_REFUSED);
  // The same document and view objects return at the same addresses. Identities looked up by
  // address alone would give the old number again, and a plug-in still holding it would reach a
  // drawing it never asked for.
  windows.drawings.push_back({&run.h().doc(), &run.h().view(), "Plan", "/plans/Plan.mpz", "Plan:1"});
  run.command().SetDocument(&run.h().doc());
  // The close has left the command unbound, so the flag is set by hand for the identity event to
  // see a drawing.
  run.command().session().document_bound = true;
  Args again;
  again.I4(0);
  again.Fire(run, ORV_OPTCMD_EVENT_GET_DRAWING_IDENTITY);
  EXPECT_NE(again.i4(0), plan);
  EXPECT_NE(again.i4(0), 0);
  run.command().session().document_bound = false;
  Args none;
  // The 7 must be overwritten with 0: without a drawing the event answers with no identity instead
  // of leaving the slot as it was.
  none.I4(7);
  none.Fire(run, ORV_OPTCMD_EVENT_GET_DRAWING_IDENTITY);
  EXPECT_EQ(none.i4(0), 0);
}

// The cases mark the edges of the accepted codes: 145 is still looked up, while 146, 0 and
// negative values are answered as up without a call to the keyboard.
TEST_F(WindowEvents, KeysOutsideTheCodesAreUpWithoutAskingTheKeyboard) {
  struct Case {
    int key, down;
    bool asked;
  } cases[] = {{0, 0, false}, {146, 0, false}, {-1, 0, false}, {16, 1, true}, {65, 0, true}, {145, 0, true}};
  for (const Case& c : cases) {
    windows.keys_asked.clear();
    Args a;
    a.I2(static_cast<std::int16_t>(c.key)).I2(-1);
    ASSERT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_IS_KEY_DOWN), ORV_OPTCMD_DONE);
    EXPECT_EQ(a.i2(1), c.down) << c.key;
    EXPECT_EQ(!windows.keys_asked.empty(), c.asked) << c.key;
  }
}

TEST_F(WindowEvents, OnlyMessagesOfPlainValuesReachTheFrame) {
  struct Case {
    std::uint32_t message;
    std::int32_t status;
  } cases[] = {
      {0x406, ORV_OPTCMD_DONE}, {0x410, ORV_OPTCMD_DONE}, {0x413, ORV_OPTCMD_DONE}, {0x417, ORV_OPTCMD_DONE},
      {0x41A, ORV_OPTCMD_DONE}, {0x41E, ORV_OPTCMD_DONE}, {0x422, ORV_OPTCMD_DONE}, {0x42C, ORV_OPTCMD_DONE},
      {0x6E, ORV_OPTCMD_DONE},
      // These carry pointers (the frame frees 0x421's).
      {0x409, ORV_OPTCMD_REFUSED}, {0x40B, ORV_OPTCMD_REFUSED}, {0x40F, ORV_OPTCMD_REFUSED},
      {0x6D, ORV_OPTCMD_REFUSED}, {0x421, ORV_OPTCMD_REFUSED}, {0x416, ORV_OPTCMD_REFUSED},
      {0, ORV_OPTCMD_REFUSED}, {0xFFFFFFFF, ORV_OPTCMD_REFUSED},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the count shows whether this very message was passed on and not
    // just what status came back.
    windows.messages.clear();
    Args a;
    a.I4(static_cast<std::int32_t>(c.message)).I4(0x1234).I4(0x5678);
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_SEND_FRAME_MESSAGE), c.status) << std::hex << c.message;
    EXPECT_EQ(windows.messages.size(), c.status == ORV_OPTCMD_DONE ? 1u : 0u) << std::hex << c.message;
  }
  // A menu command goes as the menu-command event sends it.
  Args menu;
  menu.I4(0x111).I4(32771).I4(0);
  ASSERT_EQ(menu.Fire(run, ORV_OPTCMD_EVENT_SEND_FRAME_MESSAGE), ORV_OPTCMD_DONE);
  // The command id is looked for among those posted to the harness's frame, the place where the
  // other event's ids arrive too.
  EXPECT_EQ(run.h().frame().posted_ids.back(), 32771);
}

TEST_F(WindowEvents, FrameActionsGoToTheProgramWindows) {
  struct Case {
    std::int32_t dispid;
    std::int32_t value;  // for the one-argument rows
    const char* logged;
  } cases[] = {
      {ORV_OPTCMD_EVENT_REBUILD_TOOLBAR_IMAGES, 0, "toolbar images"},
      {ORV_OPTCMD_EVENT_CLEAR_TYPED_TEXT, 0, "typed text cleared"},
      {ORV_OPTCMD_EVENT_EDIT_LINKS, 0, "links Plan"},
      {ORV_OPTCMD_EVENT_SHOW_COMMAND_POPUP, 1, "popup shown"},
      {ORV_OPTCMD_EVENT_SHOW_COMMAND_POPUP, 2, "popup hidden"},
  };
  for (const Case& c : cases) {
    Args a;
    // The other rows take no arguments, and an extra one would make their argument list wrong.
    if (c.dispid == ORV_OPTCMD_EVENT_SHOW_COMMAND_POPUP) a.I4(c.value);
    ASSERT_EQ(a.Fire(run, c.dispid), ORV_OPTCMD_DONE) << c.logged;
    EXPECT_EQ(windows.log.back(), c.logged);
  }
  // The count so far is noted first, so that the check covers this one repaint whatever the
  // earlier events did.
  const int refreshes = run.h().frame().refreshes;
  ASSERT_EQ(Args().Fire(run, ORV_OPTCMD_EVENT_REPAINT_FRAME), ORV_OPTCMD_DONE);
  EXPECT_EQ(run.h().frame().refreshes, refreshes + 1);
  Args rename;
  rename.Str("/plans/Renamed.mpz").I2(1);
  ASSERT_EQ(rename.Fire(run, ORV_OPTCMD_EVENT_SET_PATH_NAME), ORV_OPTCMD_DONE);
  // The rename reaches the bound drawing's entry, and the 1 given with it arrives as the request
  // to add the path to the recent ones.
  EXPECT_EQ(windows.drawings[0].path, "/plans/Renamed.mpz");
  EXPECT_EQ(windows.log.back(), "path recent");
  // Without the program's windows nothing is there to act on.
  SetOptionCommandProgramWindows(nullptr);
  EXPECT_EQ(Args().Fire(run, ORV_OPTCMD_EVENT_CLEAR_TYPED_TEXT), ORV_OPTCMD_NOTHING_BOUND);
}

TEST_F(WindowEvents, ACommandIsCalledByKeywordAndAnEmptyOneRefused) {
  Args empty;
  empty.Str("").I2(1).I4(0);
  EXPECT_EQ(empty.Fire(run, ORV_OPTCMD_EVENT_CALL_COMMAND), ORV_OPTCMD_REFUSED);
  Args unknown;
  // A keyword that names no command still counts as done, and the running command is not ended by
  // it; only the empty keyword is turned down.
  unknown.Str("NO_SUCH_COMMAND").I2(1).I4(0);
  EXPECT_EQ(unknown.Fire(run, ORV_OPTCMD_EVENT_CALL_COMMAND), ORV_OPTCMD_DONE);
  EXPECT_TRUE(run.command().session().running());
}

TEST_F(WindowEvents, PrintSettingsReadBackWhatWasWritten) {
  // A reference to the drawing's live settings, so each write event can be checked in the settings
  // themselves and not only by reading back through the events.
  fileio::DrawingSettings& s = *view::print::GetPrintDrawingAccess()->SettingsOf(run.h().doc());
  Args colour;
  // The first argument chooses the direction: 1 writes and 0 reads into the same slots. The switch
  // given as 5 is stored as 1.
  colour.I4(1).I4(2).I2(5);
  ASSERT_EQ(colour.Fire(run, ORV_OPTCMD_EVENT_PRINT_COLOUR), ORV_OPTCMD_DONE);
  EXPECT_EQ(s.print.color_mode, 2);
  EXPECT_EQ(s.print.widths_by_color, 1);
  Args margins;
  // After the direction and the on switch come the four margins, with the bottom first and the top
  // last.
  margins.I4(1).I4(1).R8(1).R8(2).R8(3).R8(4);
  ASSERT_EQ(margins.Fire(run, ORV_OPTCMD_EVENT_PRINT_MARGINS), ORV_OPTCMD_DONE);
  EXPECT_EQ(s.print.margin_bottom, 1);
  EXPECT_EQ(s.print.margin_top, 4);
  Args scale;
  scale.I4(1).I4(2).R8(0.01).I2(1).R8(5);
  ASSERT_EQ(scale.Fire(run, ORV_OPTCMD_EVENT_PRINT_SCALE), ORV_OPTCMD_DONE);
  Args align;
  align.I4(1).I4(1).I4(4);
  ASSERT_EQ(align.Fire(run, ORV_OPTCMD_EVENT_PRINT_ALIGNMENT), ORV_OPTCMD_DONE);

  Args read_scale;
  // A read needs the full argument list too. The slots start at -1, which was written nowhere
  // above, so each value must come from the settings.
  read_scale.I4(0).I4(-1).R8(-1).I2(-1).R8(-1);
  ASSERT_EQ(read_scale.Fire(run, ORV_OPTCMD_EVENT_PRINT_SCALE), ORV_OPTCMD_DONE);
  EXPECT_EQ(read_scale.i4(1), 2);
  EXPECT_EQ(read_scale.r8(2), 0.01);
  EXPECT_EQ(read_scale.i2(3), 1);
  EXPECT_EQ(read_scale.r8(4), 5);
  Args read_align;
  read_align.I4(0).I4(-1).I4(-1);
  read_align.Fire(run, ORV_OPTCMD_EVENT_PRINT_ALIGNMENT);
  EXPECT_EQ(read_align.i4(1), 1);
  EXPECT_EQ(read_align.i4(2), 4);

  // Values outside their settings are refused and change nothing.
  struct Refused {
    std::int32_t dispid;
    int index;  // of the I4 made bad
  } refused[] = {{ORV_OPTCMD_EVENT_PRINT_COLOUR, 1}, {ORV_OPTCMD_EVENT_PRINT_SCALE, 1},
                 {ORV_OPTCMD_EVENT_PRINT_ALIGNMENT, 1}, {ORV_OPTCMD_EVENT_PRINT_MARGINS, 1}};
  for (const Refused& r : refused) {
    Args a;
    // The arguments are built from the event's own row, so the types always fit and the refusal
    // can come only from the value. Argument 0 is 1 to make it a write, the one named by index
    // becomes 7, and the rest are 0.
    const EventRow* row = FindEvent(Generation::kV120, r.dispid);
    for (int k = 0; k < row->count; ++k) {
      if (row->types[k] == ORV_OPTCMD_I4) a.I4(k == 0 ? 1 : k == r.index ? 7 : 0);
      else if (row->types[k] == ORV_OPTCMD_I2) a.I2(0);
      else a.R8(0);
    }
    EXPECT_EQ(a.Fire(run, r.dispid), ORV_OPTCMD_REFUSED) << row->sdk_name;
  }
  // These are the values written at the start of the test, so the refused writes left the settings
  // alone.
  EXPECT_EQ(s.print.color_mode, 2);
  EXPECT_EQ(s.print.scale_mode, 2);
  EXPECT_EQ(s.print.margins_on, 1);
  EXPECT_EQ(s.print.align_reference, 1);
}

TEST_F(WindowEvents, LockedLayersFlagIsTheDrawingsOwnNotTheCheckBox) {
  fileio::DrawingSettings& s = *view::print::GetPrintDrawingAccess()->SettingsOf(run.h().doc());
  s.print.locked_not_printed = 1;  // the dialog's "print locked layers" unchecked
  s.print.reduced_mode = 0;
  s.print.printer_settings = 1;
  s.print.rotate90 = 0;
  Args read;
  read.I4(0).I2(-1).I2(-1).I2(-1).I2(-1);
  ASSERT_EQ(read.Fire(run, ORV_OPTCMD_EVENT_PRINT_SWITCHES), ORV_OPTCMD_DONE);
  // The flag is handed out as stored, 1 for not printed; turning it round to match the check box
  // would give 0.
  EXPECT_EQ(read.i2(1), 1);
  EXPECT_EQ(read.i2(2), 0);
  EXPECT_EQ(read.i2(3), 1);
  EXPECT_EQ(read.i2(4), 0);
  Args write;
  // A first argument of 3 writes just as 1 does. The switches are stored as 0 or 1, so 9 and -1
  // both become 1.
  write.I4(3).I2(0).I2(9).I2(0).I2(-1);
  ASSERT_EQ(write.Fire(run, ORV_OPTCMD_EVENT_PRINT_SWITCHES), ORV_OPTCMD_DONE);
  EXPECT_EQ(s.print.locked_not_printed, 0);
  EXPECT_EQ(s.print.reduced_mode, 1);
  EXPECT_EQ(s.print.rotate90, 1);
}

TEST_F(WindowEvents, PrintRangeOffWhileOffOnlyStoresTheRectangle) {
  fileio::DrawingSettings& s = *view::print::GetPrintDrawingAccess()->SettingsOf(run.h().doc());
  s.print_range_on = 0;
  // The views' repaints are counted from here, because the test is about when a new range causes
  // one.
  const int before = run.h().view().invalidations;
  Args off;
  off.I4(1).I2(0).R8(1).R8(2).R8(3).R8(4);
  ASSERT_EQ(off.Fire(run, ORV_OPTCMD_EVENT_PRINT_RANGE), ORV_OPTCMD_DONE);
  EXPECT_EQ(s.print_range_on, 0);
  EXPECT_EQ(s.print_range[3], 4);
  EXPECT_EQ(run.h().view().invalidations, before) << "nothing drawn again";
  Args on;
  on.I4(1).I2(1).R8(10).R8(20).R8(30).R8(40);
  ASSERT_EQ(on.Fire(run, ORV_OPTCMD_EVENT_PRINT_RANGE), ORV_OPTCMD_DONE);
  EXPECT_EQ(s.print_range_on, 1);
  Args off_again;
  // Here the range was on, so switching it off changes what is shown and the views are redrawn;
  // the rectangle is replaced as well.
  off_again.I4(1).I2(0).R8(5).R8(6).R8(7).R8(8);
  ASSERT_EQ(off_again.Fire(run, ORV_OPTCMD_EVENT_PRINT_RANGE), ORV_OPTCMD_DONE);
  EXPECT_EQ(s.print_range_on, 0);
  EXPECT_GT(run.h().view().invalidations, before) << "the views show the frame without the range";
  Args read;
  read.I4(0).I2(-1).R8(0).R8(0).R8(0).R8(0);
  read.Fire(run, ORV_OPTCMD_EVENT_PRINT_RANGE);
  EXPECT_EQ(read.i2(1), 0);
  // The rectangle comes back although the range is off: slots 2 to 5 hold 5, 6, 7 and 8 from the
  // last write.
  EXPECT_EQ(read.r8(2), 5);
  EXPECT_EQ(read.r8(5), 8);
  run.command().session().document_bound = false;
  EXPECT_EQ(read.Fire(run, ORV_OPTCMD_EVENT_PRINT_RANGE), ORV_OPTCMD_NOTHING_BOUND);
}

TEST_F(WindowEvents, ViewSelectionSnapAndLastPoint) {
  // The view's next answer is prepared in advance. The event must copy it into slots 2 to 4,
  // behind the point (1, 2) it was asked about.
  run.h().view().snap_answers.push_back({5, 6, 7});
  Args snap;
  snap.R8(1).R8(2).R8(0).R8(0).R8(0).I2(1);
  ASSERT_EQ(snap.Fire(run, ORV_OPTCMD_EVENT_SNAP_POINT), ORV_OPTCMD_DONE);
  EXPECT_EQ(snap.r8(2), 5);
  EXPECT_EQ(snap.r8(3), 6);
  EXPECT_EQ(snap.r8(4), 7);
  Args last;
  last.R8(1).R8(2).R8(3);
  ASSERT_EQ(last.Fire(run, ORV_OPTCMD_EVENT_SET_LAST_POINT), ORV_OPTCMD_DONE);
  EXPECT_EQ(run.h().view().last_point.z, 3);
  Args bad_kind;
  // The attribute kind 2 here and the rectangle mode 3 below are outside the accepted values, so
  // both selections are refused although a view is bound.
  bad_kind.I4(2).I4(1).I4(1).I4(0);
  EXPECT_EQ(bad_kind.Fire(run, ORV_OPTCMD_EVENT_SELECT_BY_ATTRIBUTE), ORV_OPTCMD_REFUSED);
  Args bad_mode;
  bad_mode.R8(0).R8(0).R8(1).R8(1).I4(3);
  EXPECT_EQ(bad_mode.Fire(run, ORV_OPTCMD_EVENT_SELECT_BY_RECTANGLE), ORV_OPTCMD_REFUSED);
  run.command().session().view_bound = false;
  EXPECT_EQ(snap.Fire(run, ORV_OPTCMD_EVENT_SNAP_POINT), ORV_OPTCMD_NOTHING_BOUND);
}

// The point (3, 4) goes to the client and back. Without the drafter the client x is 2 * 3 = 6,
// with it -2 * 4 = -8, so a switch that was not passed on shows at once; both ways must end at (3,
// 4) again.
TEST_F(WindowEvents, ViewTransformConversionsRoundTripAndPassTheDrafterSwitch) {
  for (int drafter : {0, 1}) {
    Args to;
    to.R8(3).R8(4).R8(0).R8(0).I4(drafter);
    ASSERT_EQ(to.Fire(run, ORV_OPTCMD_EVENT_WORLD_TO_CLIENT), ORV_OPTCMD_DONE);
    EXPECT_EQ(to.r8(2), drafter ? -8 : 6);
    Args back;
    back.R8(to.r8(2)).R8(to.r8(3)).R8(0).R8(0).I4(drafter);
    ASSERT_EQ(back.Fire(run, ORV_OPTCMD_EVENT_CLIENT_TO_WORLD), ORV_OPTCMD_DONE);
    EXPECT_EQ(back.r8(2), 3);
    EXPECT_EQ(back.r8(3), 4);
  }
  Args mode;
  mode.I4(2);
  ASSERT_EQ(mode.Fire(run, ORV_OPTCMD_EVENT_SET_DRAFTER_MODE), ORV_OPTCMD_DONE);
  EXPECT_EQ(windows.drafter_modes, std::vector<int>{2});
  Args get;
  get.I4(-1);
  ASSERT_EQ(get.Fire(run, ORV_OPTCMD_EVENT_GET_DRAFTER_MODE), ORV_OPTCMD_DONE);
  // Setting goes through the program windows, whose fake only records the mode, while getting asks
  // the view. So the view's own mode is expected here and not the 2 just sent.
  EXPECT_EQ(get.i4(0), run.h().view().DrafterMode());
  // A client rectangle without width or height is refused.
  struct Rect {
    int l, t, r, b;
    std::int32_t status;
  } rects[] = {{0, 0, 640, 400, ORV_OPTCMD_DONE}, {10, 0, 10, 400, ORV_OPTCMD_REFUSED}, {0, 50, 640, 5, ORV_OPTCMD_REFUSED}};
  for (const Rect& r : rects) {
    Args a;
    a.I4(r.l).I4(r.t).I4(r.r).I4(r.b);
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_SET_CLIENT_RECT), r.status) << r.l << "," << r.t;
  }
  // Only the valid rectangle reached the window. The refused ones have a width of 10 - 10 = 0 and
  // a height of 5 - 50 = -45.
  EXPECT_EQ(windows.client_rects.size(), 1u);
  Args nan;
  // A value that is not a number is refused before it reaches the view's transform.
  nan.R8(std::nan("")).R8(0).R8(0).R8(0).I4(0);
  EXPECT_EQ(nan.Fire(run, ORV_OPTCMD_EVENT_WORLD_TO_CLIENT), ORV_OPTCMD_REFUSED);
  run.command().session().view_bound = false;
  EXPECT_EQ(mode.Fire(run, ORV_OPTCMD_EVENT_SET_DRAFTER_MODE), ORV_OPTCMD_NOTHING_BOUND);
}

TEST_F(WindowEvents, RectangleSelectionsByKindAndByThePointListsFlags) {
  struct Case {
    std::int32_t dispid;
    int how;
  } cases[] = {{ORV_OPTCMD_EVENT_SELECT_WINDOW, 0}, {ORV_OPTCMD_EVENT_SELECT_CROSSING, 1},
               {ORV_OPTCMD_EVENT_SELECT_TOUCHING, 2}};
  for (const Case& c : cases) {
    Args a;
    // Four corner values, the mode, the redraw switch and the slot for the count. The fake answers
    // 10, 11 or 12, so each event is tied to its own kind of selection.
    a.R8(0).R8(0).R8(10).R8(10).I4(3).I4(1).I4(-1);
    ASSERT_EQ(a.Fire(run, c.dispid), ORV_OPTCMD_DONE);
    EXPECT_EQ(a.i4(6), 10 + c.how);
    EXPECT_EQ(windows.selections.back(), (std::array<int, 3>{c.how, 3, 1}));
  }
  Args flags;
  flags.R8(0).R8(0).R8(10).R8(10).I4(0).I4(2).I4(-1);
  EXPECT_EQ(flags.Fire(run, ORV_OPTCMD_EVENT_SELECT_BY_FLAGS), ORV_OPTCMD_REFUSED) << "the point list is empty";
  EXPECT_EQ(flags.i4(6), -1);
  CommandPoint first;
  // The flags are the first point's coordinates, each one set when it is not zero: 1 and 0.5
  // count, the middle one stays clear, which gives 4 + 1.
  first.v[0] = 1, first.v[2] = 0.5;
  run.command().PointList.Append(first);
  ASSERT_EQ(flags.Fire(run, ORV_OPTCMD_EVENT_SELECT_BY_FLAGS), ORV_OPTCMD_DONE);
  EXPECT_EQ(flags.i4(6), 20);
  // The redraw argument was 2 and arrives as off, while the 1 in the loop above arrived as on.
  EXPECT_EQ(windows.selections.back(), (std::array<int, 3>{4 + 1, 0, 0}));
}

TEST_F(WindowEvents, TheViewDrawsIntoAPictureThePluginRegistered) {
  OrvOptCmdHost* host = run.command().session().host();
  // Two pixels of each row belong to the picture and the third is padding, so the stride is 3 * 4
  // = 12 bytes. Padding that stays 0 proves that drawing keeps to the width.
  std::vector<std::uint32_t> pixels(3 * 5, 0);  // 2 x 5 pixels, rows of 3
  struct Refused {
    void* pixels;
    // Each refused picture breaks one rule: no memory, no width, a negative height, rows of 4 * 4
    // = 16 bytes in a stride of 12, and a width of 20000, whose stride does fit and which is
    // refused for its size.
    int w, h, stride;
  } refused[] = {{nullptr, 2, 5, 12}, {pixels.data(), 0, 5, 12}, {pixels.data(), 2, -1, 12},
                 {pixels.data(), 4, 5, 12}, {pixels.data(), 20000, 1, 80000}};
  for (const Refused& r : refused)
    EXPECT_EQ(host->register_image(host, r.pixels, r.w, r.h, r.stride), 0) << r.w << "x" << r.h;
  const std::int32_t handle = host->register_image(host, pixels.data(), 2, 5, 12);
  ASSERT_NE(handle, 0);
  Args draw;
  draw.I4(handle);
  ASSERT_EQ(draw.Fire(run, ORV_OPTCMD_EVENT_DRAW_INTO_IMAGE), ORV_OPTCMD_DONE);
  EXPECT_EQ(pixels[0], 0xFF00FF00u);
  EXPECT_EQ(pixels[1], 0xFF00FF00u);
  EXPECT_EQ(pixels[2], 0u) << "past the width of a row";
  // Index 13 is 4 * 3 + 1, the second pixel of the last row, so the stride was followed all the
  // way down.
  EXPECT_EQ(pixels[13], 0xFF00FF00u);
  // From here on the handle names nothing, so the host no longer draws into memory that the
  // plug-in may have freed.
  host->unregister_image(host, handle);
  EXPECT_EQ(draw.Fire(run, ORV_OPTCMD_EVENT_DRAW_INTO_IMAGE), ORV_OPTCMD_REFUSED);
  Args unknown;
  unknown.I4(0);
  EXPECT_EQ(unknown.Fire(run, ORV_OPTCMD_EVENT_DRAW_INTO_IMAGE), ORV_OPTCMD_REFUSED);
}

TEST_F(WindowEvents, IgnoredPickRowsChangeNoArgument) {
  Args pick;
  // Every argument has its own value, so a write to any of the checked slots would show. The last
  // slot is where the working pick events put their result.
  pick.R8(1).R8(2).I4(3).I4(4).I2(5).I4(6).I2(7).I4(8);
  ASSERT_EQ(pick.Fire(run, ORV_OPTCMD_EVENT_IGNORED_364), ORV_OPTCMD_DONE);
  EXPECT_EQ(pick.r8(0), 1);
  EXPECT_EQ(pick.i4(7), 8);
  Args scan;
  scan.I4(1).R8(2).R8(3).I4(4).I4(5).I2(6).I4(7).I2(8).I4(9);
  ASSERT_EQ(scan.Fire(run, ORV_OPTCMD_EVENT_IGNORED_365), ORV_OPTCMD_DONE);
  EXPECT_EQ(scan.i4(0), 1);
  EXPECT_EQ(scan.i4(8), 9);
}

// A line inside the window, one crossing its right edge and one outside.
class ClipEventsTest : public WindowEvents {
 protected:
  void SetUp() override {
    // The base part has to run first: it starts the command and binds the drawing to which the
    // lines are added.
    WindowEvents::SetUp();
    geometry::PrimitiveRecord line;
    for (const auto& l : {std::array<double, 4>{10, 10, 20, 20}, std::array<double, 4>{50, 50, 150, 50},
                          std::array<double, 4>{500, 500, 600, 600}}) {
      MakeLineRecord(&doc(), l[0], l[1], l[2], l[3], 0, 0, &line);
      ASSERT_GE(doc().AddPrimitive(1, &line), 0);
    }
    // Taken after the lines are added, so that a later difference comes from the clip event alone.
    records_before = doc().used_count();
  }
  COrvaneDoc& doc() { return run.h().doc(); }
  // used_count also covers records that are no longer live, so the live ones have to be counted
  // one by one.
  int live() {
    int n = 0;
    for (int i = 0; i < doc().used_count(); ++i)
      if (geometry::IsLive(doc().records()[i])) ++n;
    return n;
  }
  int records_before = 0;
};

TEST_F(ClipEventsTest, RectangleEitherWayCopiesTheInsideAndClipsTheCrossing) {
  int counts[2];
  for (int flip = 0; flip < 2; ++flip) {
    Args a;
    // The same square with its corners swapped. The event has to put them in order itself, or this
    // round would find nothing inside.
    if (flip) a.I4(-1).R8(100).R8(100).R8(0).R8(0).I2(0).I2(0);
    else a.I4(-1).R8(0).R8(0).R8(100).R8(100).I2(0).I2(0);
    ASSERT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_CLIP_RECTANGLE), ORV_OPTCMD_DONE);
    counts[flip] = a.i4(0);
    const RecordStore& buffer = run.command().CommandRecordBuffer;
    ASSERT_EQ(buffer.count(), 2) << "the inside line and the clipped piece";
    const geometry::PrimitiveRecord* piece = &buffer.data()[1];
    // The larger x is taken because the direction of the clipped piece does not matter. The line
    // ran from x = 50 to 150 and the window ends at 100.
    EXPECT_EQ(std::max(geometry::Get(piece, geometry::fields::line::x1), geometry::Get(piece, geometry::fields::line::x2)),
              100)
        << "clipped at the right edge";
    // One record past the count there is an end mark, so a reader that walks the buffer up to the
    // mark stops after the two pieces.
    EXPECT_EQ(buffer.data()[2].type(), geometry::EMARK);
  }
  EXPECT_EQ(counts[0], counts[1]);
  EXPECT_EQ(doc().used_count(), records_before) << "a copy leaves the drawing";
  EXPECT_EQ(live(), 3);
}

TEST_F(ClipEventsTest, RectangleCutLeavesTheOutsideAndIsUndoneInOneStep) {
  Args a;
  // The last argument turns the copy into a cut. The inside line goes, the crossing one keeps its
  // part from x = 100 to 150 and the far one stays, which leaves two live records.
  a.I4(-1).R8(0).R8(0).R8(100).R8(100).I2(0).I2(1);
  ASSERT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_CLIP_RECTANGLE), ORV_OPTCMD_DONE);
  EXPECT_EQ(a.i4(0), 2);
  EXPECT_EQ(live(), 2) << "the far line and the crossing line's outer piece";
  EXPECT_TRUE(doc().IsModified());
  // A single undo step must bring back all three lines; if the removal and the new outer piece
  // were separate steps, the count would not return to 3.
  doc().UndoStep();
  EXPECT_EQ(live(), 3);
  EXPECT_EQ(doc().ValidateRecords(0), 0);
}

TEST_F(ClipEventsTest, PolygonTakesItsCornersFromThePointListAndRefusesMoreThanItHolds) {
  // The same square as in the rectangle tests, given as four corners, so the same lines are
  // inside, crossing and outside.
  for (const auto& p : {std::array<double, 2>{0, 0}, std::array<double, 2>{100, 0}, std::array<double, 2>{100, 100},
                        std::array<double, 2>{0, 100}}) {
    CommandPoint point;
    point.v[0] = p[0], point.v[1] = p[1];
    run.command().PointList.Append(point);
  }
  struct Case {
    // Refused are more corners than the list holds, fewer than the three a polygon needs, and
    // switches other than 0 or 1. The result slot must keep its -7 each time.
    int corners, selected_only, cut;
    std::int32_t status;
  } refused[] = {{5, 0, 0, ORV_OPTCMD_REFUSED}, {2, 0, 0, ORV_OPTCMD_REFUSED}, {-1, 0, 0, ORV_OPTCMD_REFUSED},
                 {4, 2, 0, ORV_OPTCMD_REFUSED}, {4, 0, -1, ORV_OPTCMD_REFUSED}};
  for (const Case& c : refused) {
    Args a;
    a.I4(c.corners).I4(c.selected_only).I4(c.cut).I4(-7);
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_CLIP_POLYGON), c.status) << c.corners;
    EXPECT_EQ(a.i4(3), -7);
  }
  Args copy;
  copy.I4(4).I4(0).I4(0).I4(-7);
  ASSERT_EQ(copy.Fire(run, ORV_OPTCMD_EVENT_CLIP_POLYGON), ORV_OPTCMD_DONE);
  EXPECT_EQ(copy.i4(3), 2);
  EXPECT_EQ(run.command().CommandRecordBuffer.count(), 2);
  EXPECT_EQ(live(), 3);
  Args cut;
  // The copy left the drawing as it was, so the cut works on the same three lines and must report
  // the same count of 2.
  cut.I4(4).I4(0).I4(1).I4(-7);
  ASSERT_EQ(cut.Fire(run, ORV_OPTCMD_EVENT_CLIP_POLYGON), ORV_OPTCMD_DONE);
  EXPECT_EQ(cut.i4(3), 2);
  EXPECT_EQ(live(), 2);
  doc().UndoStep();
  EXPECT_EQ(live(), 3);
  // Without a view nothing is clipped.
  run.command().session().view_bound = false;
  EXPECT_EQ(copy.Fire(run, ORV_OPTCMD_EVENT_CLIP_POLYGON), ORV_OPTCMD_NOTHING_BOUND);
}

}  // namespace
}  // namespace command::optcmd

namespace command::optcmd {
namespace {

// The lists and counts of the open drawings and their views, by identity:
// a list gives at most what is asked but always the first, and a drawing
// that is not open has no views.
TEST_F(WindowEvents, OpenDrawingsAndTheirViewsAreListedAndCountedByIdentity) {
  Args count;
  count.I4(-1);
  ASSERT_EQ(count.Fire(run, 376), ORV_OPTCMD_DONE);
  EXPECT_EQ(count.i4(0), 2);
  struct Case {
    std::int32_t wanted, listed;
  };
  // The number listed is the number asked for, raised to at least 1 and held to the drawings there
  // are: -3 gives 1 and 50 gives 2.
  for (const Case& c : {Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{2, 2}, Case{50, 2}}) {
    Args list;
    // The slot works both ways: it holds the number wanted when the event is fired and the number
    // listed when it returns.
    list.I4(c.wanted);
    ASSERT_EQ(list.Fire(run, 374), ORV_OPTCMD_DONE);
    EXPECT_EQ(list.i4(0), c.listed) << c.wanted;
  }
  const std::int32_t site = DrawingIdentity(&run.h().other_doc());
  ASSERT_NE(site, 0);
  Args views;
  views.I4(0).I4(site);
  ASSERT_EQ(views.Fire(run, 375), ORV_OPTCMD_DONE);
  EXPECT_EQ(views.i4(0), 1) << "the first view even when none is asked";
  Args view_count;
  view_count.I4(-1).I4(site);
  ASSERT_EQ(view_count.Fire(run, 377), ORV_OPTCMD_DONE);
  EXPECT_EQ(view_count.i4(0), 1);

  // A drawing that was closed keeps no views under its old identity.
  windows.drawings.pop_back();
  for (std::int32_t dispid : {375, 377}) {
    Args gone;
    gone.I4(9).I4(site);
    ASSERT_EQ(gone.Fire(run, dispid), ORV_OPTCMD_DONE);
    EXPECT_EQ(gone.i4(0), 0) << dispid;
  }
  windows.drawings.clear();
  Args empty;
  empty.I4(0);
  ASSERT_EQ(empty.Fire(run, 374), ORV_OPTCMD_DONE);
  // The rule of listing at least the first one gives way when there is none.
  EXPECT_EQ(empty.i4(0), 0) << "no open drawing lists none";
}

}  // namespace
}  // namespace command::optcmd

namespace command::optcmd {
namespace {

// 378 and 379: a further window on the active drawing becomes the
// command's view; a window closes only when it is one of the command's
// drawing's own views, and only after the plug-in's call has returned.
TEST_F(WindowEvents, AFurtherWindowBecomesTheViewAndClosingWaitsForThePluginsCall) {
  // The message is caught by a recorder that lives in this test, so it is taken out again as soon
  // as the failure case is checked.
  platform::RecordingUserServices user;
  platform::SetUserServices(&user);
  // No active child window: the failure message and nothing else.
  Args none;
  none.I4(1);
  ASSERT_EQ(none.Fire(run, 378), ORV_OPTCMD_DONE);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "ｺﾏﾝﾄﾞの実行に失敗しました。");
  // The fake logs even a failed attempt, so an empty log shows that without an active window none
  // was asked for.
  EXPECT_TRUE(windows.log.empty());
  platform::SetUserServices(nullptr);

  command::testing::FakeView further(&run.h().doc());
  windows.active = &run.h().doc();
  windows.active_view = &run.h().view();
  windows.next_further = &further;
  Args open;
  open.I4(0);
  ASSERT_EQ(open.Fire(run, 378), ORV_OPTCMD_DONE);
  EXPECT_EQ(windows.log.back(), "further window hidden");
  EXPECT_EQ(bound_view(), &further);

  // Another drawing's view and an unknown identity are refused.
  for (std::int32_t handle : {ViewIdentity(&run.h().other_view()), 987654}) {
    Args refused;
    refused.I4(handle);
    EXPECT_EQ(refused.Fire(run, 379), ORV_OPTCMD_REFUSED) << handle;
  }
  EXPECT_EQ(std::count(windows.log.begin(), windows.log.end(), "close view"), 0);

  // Fired inside a plug-in call, the close waits for the call's end.
  const std::int32_t handle = ViewIdentity(&further);
  // Starts as true so that the test fails if the handler below never runs; only a look at the log
  // from inside the call can clear it.
  bool closed_inside = true;
  run.command().session().on_event = [&](std::int32_t dispid) {
    // Lets only the scripted event through, so the close is fired at one known point of the
    // plug-in's call.
    if (dispid != ORV_OPTCMD_EVENT_COUNT_DRAWINGS) return;
    Args close;
    close.I4(handle);
    // The event already reports done here, although the window is still open: done means that the
    // close has been accepted.
    EXPECT_EQ(close.Fire(run, 379), ORV_OPTCMD_DONE);
    closed_inside = std::count(windows.log.begin(), windows.log.end(), "close view") > 0;
  };
  ASSERT_NE(run.sample(), nullptr);
  // The sample is told to fire the counting event when it is resumed, which puts the handler
  // inside a real plug-in call.
  run.sample()->Script(ORV_OPTCMD_RESUME, ORV_OPTCMD_EVENT_COUNT_DRAWINGS);
  run.command().session().Invoke(ORV_OPTCMD_RESUME);
  // The handler refers to local variables of this test, so it is removed before they go out of
  // scope.
  run.command().session().on_event = nullptr;
  EXPECT_FALSE(closed_inside);
  // Exactly one close after the call has returned: the waiting request was carried out and not
  // repeated.
  EXPECT_EQ(std::count(windows.log.begin(), windows.log.end(), "close view"), 1);
  EXPECT_TRUE(windows.drawings[0].further_views.empty());
}

}  // namespace
}  // namespace command::optcmd
