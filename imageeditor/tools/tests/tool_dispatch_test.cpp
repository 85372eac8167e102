/*
 * Presses buttons on a ToolDispatch whose view, engines and application are scripted doubles, and
 * compares the calls they receive with the expected ones. All three doubles append to one shared
 * log, so a test sees both which calls were made and their order across the objects. The trackers
 * run their callback before they return, so a whole drag is finished when Down comes back and its
 * result can be read from the document. Scripted rectangles, points, settings and status values
 * have to be set before the press that uses them.
 */
#include "imageeditor/tools/tool_dispatch.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imageeditor/image_dialogs.h"
#include "imageeditor/tests/qrx_doc_fixture.h"

namespace imageeditor {
namespace {

using Log = std::vector<std::string>;

std::string P(ViewPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
std::string R(const DibRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// A view whose client points are image points shifted by (5, 5); the
// trackers hand back the scripted result at once.
class LogView : public ToolView {
 public:
  explicit LogView(Log& log) : log_(log) {}
  int zoom_step() const override { return step; }
  // Takes over the step at once, because the next zoom starts from zoom_step(); otherwise a press
  // and the double-click after it would both ask for the same step.
  bool SetZoom(int s, ViewPoint anchor) override {
    log_.push_back("SetZoom " + std::to_string(s) + " " + P(anchor));
    step = s;
    return true;
  }
  // The shift makes a mix-up of client and image points visible: image point (3,4) is client point
  // (8,9), and the log shows which of the two was passed.
  ViewPoint ClientToImage(ViewPoint c) const override { return {c.x - 5, c.y - 5}; }
  ViewPoint ImageToClient(ViewPoint i) const override { return {i.x + 5, i.y + 5}; }
  void InvalidateImageRect(const DibRect& r) override { log_.push_back("Invalidate " + R(r)); }
  void UpdateAllViews(const DibRect* hint) override {
    log_.push_back("UpdateAllViews " + (hint ? R(*hint) : std::string("all")));
  }
  void Pan(ViewPoint c) override { log_.push_back("Pan " + P(c)); }
  void TrackSelectionShape(ViewPoint c, int type,
                           std::function<void(const DibRect&)> done) override {
    log_.push_back("TrackSelectionShape " + P(c) + " type " + std::to_string(type));
    done(track_rect);
  }
  void TrackFreehand(ViewPoint c, std::function<void(const DibRect&, const std::vector<ViewPoint>&)>
                                      done) override {
    log_.push_back("TrackFreehand " + P(c));
    // Hands over two points, the corners of track_rect, which is why a freehand selection is
    // logged with "points 2" and a rectangle with "points 0".
    done(track_rect, {{track_rect.left, track_rect.top}, {track_rect.right, track_rect.bottom}});
  }
  void TrackShape(ViewPoint c, int kind, bool constrain,
                  std::function<void(ViewPoint, ViewPoint)> done) override {
    log_.push_back("TrackShape " + P(c) + " kind " + std::to_string(kind) +
                   (constrain ? " constrained" : ""));
    done(shape_from, shape_to);
  }
  void DragSelection(ViewPoint c, bool floating,
                     std::function<void(const DibRect&)> done) override {
    log_.push_back(std::string(floating ? "DragFloating " : "DragOutline ") + P(c));
    done(drag_to);
  }

  int step = 1;
  // Scripted answers in image coordinates. An empty track_rect counts as a click without dragging;
  // drag_to is the place where the selection ends up, not a distance.
  DibRect track_rect, drag_to;
  ViewPoint shape_from, shape_to;

 private:
  Log& log_;
};

// Shapes are whole rectangles of 255 so that the combinations are plain.
class LogEngines : public ToolEngines {
 public:
  explicit LogEngines(Log& log) : log_(log) {}
  void Stroke(CQRXDoc&, ToolView&, const StrokeRequest& r) override {
    log_.push_back("Stroke " + std::to_string(r.tool) + " " + P(r.image_point) +
                   (r.foreground ? " fg" : " bg") + (r.shift ? " shift" : ""));
  }
  void PickCloneSource(CQRXDoc&, ToolView&, ViewPoint p) override {
    log_.push_back("PickCloneSource " + P(p));
  }
  // Only the red part of the first colour is logged. That is enough to tell the buttons apart,
  // since the foreground has red 10 and the background red 200.
  Status FloodFill(CQRXDoc&, ViewPoint p, RgbColour first, RgbColour) override {
    log_.push_back("FloodFill " + P(p) + " first " + std::to_string(first.red));
    return fill_status;
  }
  Status TextClick(CQRXDoc&, ViewPoint p, bool shift) override {
    log_.push_back("TextClick " + P(p) + (shift ? " shift" : ""));
    return 0;
  }
  // Answers with a whole 3 by 3 mask whose top left corner is the clicked point, so a click at
  // (5,6) selects {5,6,8,9}.
  Status MagicWand(CQRXDoc&, ViewPoint p, int feather, HDIB* mask, DibRect* rect) override {
    log_.push_back("MagicWand " + P(p) + " feather " + std::to_string(feather));
    *rect = {p.x, p.y, p.x + 3, p.y + 3};
    return CreateDIB(mask, 3, 3, 8, true, 255, 255, 255);
  }
  Status BuildShapeMask(CQRXDoc&, int shape, const DibRect& rect, int feather,
                        const std::vector<ViewPoint>& points, HDIB* mask,
                        DibRect* mask_rect) override {
    log_.push_back("BuildShapeMask " + std::to_string(shape) + " " + R(rect) + " feather " +
                   std::to_string(feather) + " points " + std::to_string(points.size()));
    *mask_rect = rect;
    return CreateDIB(mask, RectWidth(rect), RectHeight(rect), 8, true, 255, 255, 255);
  }
  Status DrawShape(HDIB&, ViewPoint a, ViewPoint b, int width, int kind,
                   RgbColour colour) override {
    log_.push_back("DrawShape " + P(a) + " " + P(b) + " width " + std::to_string(width) +
                   " kind " + std::to_string(kind) + " red " + std::to_string(colour.red));
    return 0;
  }
  Status fill_status = 0;

 private:
  Log& log_;
};

class LogApp : public ToolApp {
 public:
  explicit LogApp(Log& log) : log_(log) {}
  void Beep() override { log_.push_back("Beep"); }
  void ShowMessage(int id) override { log_.push_back("Message " + std::to_string(id)); }
  void ReportError(Status s) override { log_.push_back("ReportError " + std::to_string(s)); }
  void RecountHistogram() override { log_.push_back("RecountHistogram"); }
  void PickColour(CQRXDoc&, ViewPoint p, bool background) override {
    log_.push_back(std::string(background ? "PickBackground " : "PickForeground ") + P(p));
  }
  // Both colours have no green or blue, so a pixel filled with one of them reads back as the plain
  // red value, 10 or 200.
  RgbColour foreground() const override { return {10, 0, 0}; }
  RgbColour background() const override { return {200, 0, 0}; }
  int selection_type() const override { return type; }
  int selection_feather() const override { return feather; }
  // Looks the pair up as "section/key" and returns the caller's fallback when the test has not set
  // it, so the defaults written in ToolDispatch apply.
  int Setting(const char* section, const char* key, int fallback) const override {
    const std::string k = std::string(section) + "/" + key;
    for (const auto& [name, value] : settings)
      if (name == k) return value;
    return fallback;
  }
  void WriteSetting(const char* section, const char* key, int value) override {
    log_.push_back(std::string("Write ") + section + "/" + key + " " + std::to_string(value));
  }
  void ShowColourUnderCursor(const CQRXDoc* doc, ViewPoint p) override {
    log_.push_back(doc ? "ShowColour " + P(p) : std::string("ClearColour"));
  }
  int type = 0, feather = 0;
  std::vector<std::pair<std::string, int>> settings;

 private:
  Log& log_;
};

// Fixture with a document 40 wide and 30 high, so x = 40 is the first column outside it. log_ is
// declared before the doubles because they are built with a reference to it, and dispatch_ comes
// after the two doubles it is given.
class ToolDispatchTest : public testing::QrxDocTest {
 protected:
  ToolDispatchTest() : view_(log_), engines_(log_), tool_app_(log_), dispatch_(tool_app_, engines_) {
    doc_ = MakeDoc(40, 30);
  }
  // Client point of an image point.
  static ViewPoint C(int x, int y) { return {x + 5, y + 5}; }
  void Down(int tool, ToolButton b, ToolKeys k, int x, int y) {
    dispatch_.SetCurrentTool(tool);
    dispatch_.ButtonDown(*doc_, view_, b, k, C(x, y));
  }
  // A rectangle selection with a whole mask.
  void Select(const DibRect& r) {
    doc_->selection_rect = r;
    doc_->selection_mask = Mask(RectWidth(r), RectHeight(r), 255);
  }
  int SelectedAt(int x, int y) const { return doc_->GetSelectionMaskAt(x, y); }

  Log log_;
  LogView view_;
  LogEngines engines_;
  LogApp tool_app_;
  ToolDispatch dispatch_;
  std::unique_ptr<CQRXDoc> doc_;
};

// Steps 0 and -1 are left out: zooming in from -2 gives 1 and zooming out from 1 gives -2.
// Elsewhere the step changes by one, as from -3 to -2.
TEST(ZoomStep, SkipsTheStepsThatDoNotExist) {
  struct Case { int step; bool in; int next; } cases[] = {
      {-2, true, 1}, {1, false, -2}, {1, true, 2}, {2, false, 1}, {-3, true, -2}, {-2, false, -3}};
  for (const Case& c : cases) EXPECT_EQ(NextZoomStep(c.step, c.in), c.next) << c.step << c.in;
}

// A double-click follows a press that has already zoomed once, so it adds a single step: -2 to 1
// to 2 with the left button, then 2 to 1 to -2 with the right.
TEST_F(ToolDispatchTest, ZoomToolStepsAboutTheClickedPointAndDoubleClicksMoveTwo) {
  view_.step = -2;
  Down(kToolZoom, ToolButton::kLeft, {}, 7, 8);
  EXPECT_EQ(view_.step, 1);
  dispatch_.DoubleClick(*doc_, view_, ToolButton::kLeft, {}, C(7, 8));
  EXPECT_EQ(view_.step, 2);  // press + double-click: two steps in all
  Down(kToolZoom, ToolButton::kRight, {}, 7, 8);
  dispatch_.DoubleClick(*doc_, view_, ToolButton::kRight, {}, C(7, 8));
  EXPECT_EQ(log_, (Log{"SetZoom 1 7,8", "SetZoom 2 7,8", "SetZoom 1 7,8", "SetZoom -2 7,8"}));
  log_.clear();
  Down(kToolZoom, ToolButton::kLeft, {}, 40, 8);  // outside the image
  EXPECT_FALSE(dispatch_.DoubleClick(*doc_, view_, ToolButton::kLeft, {}, C(-1, 0)));
  EXPECT_TRUE(log_.empty());
}

// Ctrl turns the left button into picking the foreground and the right one into picking the
// background. The whole log is compared, so a stroke, fill or tracker started as well would make
// the test fail.
TEST_F(ToolDispatchTest, CtrlPicksColoursWithTheSixPaintingTools) {
  for (int tool : {kToolPaintbrush, kToolAirbrush, kToolFill, kToolLine, kToolShape,
                   kToolReplacer}) {
    log_.clear();
    Down(tool, ToolButton::kLeft, {.ctrl = true}, 3, 4);
    Down(tool, ToolButton::kRight, {.ctrl = true}, 3, 4);
    EXPECT_EQ(log_, (Log{"PickForeground 3,4", "PickBackground 3,4"})) << tool;
  }
  // The picker itself, and the tools Ctrl does not change.
  log_.clear();
  Down(kToolPicker, ToolButton::kLeft, {}, 1, 2);
  Down(kToolPicker, ToolButton::kRight, {}, 1, 2);
  Down(kToolEraser, ToolButton::kLeft, {.ctrl = true}, 1, 2);
  EXPECT_EQ(log_, (Log{"PickForeground 1,2", "PickBackground 1,2", "Stroke 10010 1,2 fg"}));
}

// Each case is one press at image point (3,4) and the complete log it must leave. An empty list
// means that the button does nothing with that tool.
TEST_F(ToolDispatchTest, ButtonsStartTheToolsActions) {
  struct Case { int tool; ToolButton button; ToolKeys keys; Log expected; } cases[] = {
      {kToolPaintbrush, ToolButton::kLeft, {}, {"Stroke 10008 3,4 fg"}},
      {kToolPaintbrush, ToolButton::kRight, {}, {"Stroke 10008 3,4 bg"}},
      {kToolPaintbrush, ToolButton::kLeft, {.shift = true}, {"Stroke 10008 3,4 fg shift"}},
      {kToolAirbrush, ToolButton::kRight, {}, {"Stroke 10011 3,4 bg"}},
      {kToolReplacer, ToolButton::kLeft, {}, {"Stroke 10017 3,4 fg"}},
      {kToolRetouch, ToolButton::kLeft, {}, {"Stroke 10009 3,4 fg"}},
      {kToolRetouch, ToolButton::kRight, {}, {}},
      {kToolEraser, ToolButton::kRight, {}, {}},
      {kToolClone, ToolButton::kLeft, {}, {"Stroke 10016 3,4 fg"}},
      {kToolClone, ToolButton::kLeft, {.shift = true}, {"PickCloneSource 3,4"}},
      {kToolClone, ToolButton::kRight, {}, {"PickCloneSource 3,4"}},
      {kToolFill, ToolButton::kLeft, {}, {"FloodFill 3,4 first 10", "RecountHistogram"}},
      {kToolFill, ToolButton::kRight, {}, {"FloodFill 3,4 first 200", "RecountHistogram"}},
      {kToolPan, ToolButton::kLeft, {}, {"Pan 8,9"}},
      {kToolPan, ToolButton::kRight, {}, {}},  // no selection: nothing to move
      {kToolText, ToolButton::kLeft, {.shift = true}, {"TextClick 3,4 shift", "RecountHistogram"}},
  };
  for (const Case& c : cases) {
    log_.clear();
    Down(c.tool, c.button, c.keys, 3, 4);
    EXPECT_EQ(log_, c.expected) << c.tool;
  }
  // A failed fill is reported and not counted.
  log_.clear();
  engines_.fill_status = 102;
  Down(kToolFill, ToolButton::kLeft, {}, 3, 4);
  EXPECT_EQ(log_, (Log{"FloodFill 3,4 first 10", "ReportError 102"}));
}

// The last column is 39, so 40 and -1 are the nearest ones outside. The right button with
// kToolSelect would remove a selection even from there, but none exists yet, so the log stays
// empty.
TEST_F(ToolDispatchTest, PointsOutsideTheImageDoNothingExceptForTextAndSelectionRemoval) {
  for (int tool : {kToolPaintbrush, kToolZoom, kToolFill, kToolPicker, kToolClone, kToolLine,
                   kToolShape, kToolWand, kToolSelect}) {
    Down(tool, ToolButton::kLeft, {}, 40, 3);
    Down(tool, ToolButton::kRight, {}, -1, 3);
  }
  EXPECT_TRUE(log_.empty());
  Down(kToolText, ToolButton::kLeft, {}, 50, -2);
  EXPECT_EQ(log_, (Log{"TextClick 50,-2", "RecountHistogram"}));
  log_.clear();
  Select({2, 2, 6, 6});
  Down(kToolText, ToolButton::kRight, {}, 60, 60);
  EXPECT_EQ(log_, (Log{"Invalidate 2,2,6,6"}));
  EXPECT_FALSE(doc_->selection_mask);
}

// Four tools with two buttons give eight presses and so eight beeps. The zoom tool is refused like
// the tools that change the image.
TEST_F(ToolDispatchTest, BusyDocumentsOnlyBeep) {
  doc_->job_running = true;
  for (int tool : {kToolPaintbrush, kToolSelect, kToolLine, kToolZoom}) {
    Down(tool, ToolButton::kLeft, {}, 3, 4);
    Down(tool, ToolButton::kRight, {}, 3, 4);
  }
  EXPECT_EQ(log_, Log(8, "Beep"));
}

// With 8 bits the tool depends on whether the document is grey. The first press, not grey, only
// shows message 1467; the second, on a grey document, starts the stroke.
TEST_F(ToolDispatchTest, RetouchNeedsTwentyFourBitsOrGrey) {
  doc_ = MakeDoc(10, 10, 8, false);
  Down(kToolRetouch, ToolButton::kLeft, {}, 1, 1);
  doc_ = MakeDoc(10, 10, 8, true);
  Down(kToolRetouch, ToolButton::kLeft, {}, 1, 1);
  EXPECT_EQ(log_, (Log{"Message 1467", "Stroke 10009 1,1 fg"}));
}

TEST_F(ToolDispatchTest, SelectionsAreReplacedAddedAndSubtracted) {
  tool_app_.feather = 3;
  view_.track_rect = {2, 2, 10, 10};
  Down(kToolSelect, ToolButton::kLeft, {}, 2, 2);
  EXPECT_EQ(doc_->selection_rect, (DibRect{2, 2, 10, 10}));
  EXPECT_EQ(log_[0], "TrackSelectionShape 7,7 type 0");
  EXPECT_EQ(log_[1], "BuildShapeMask 0 2,2,10,10 feather 3 points 0");

  // Shift adds a disjoint rectangle: the union holds both, not the gap.
  view_.track_rect = {20, 4, 24, 8};
  // The union {2,2,24,10} is larger than the two pieces together: (15,5) lies between them and
  // (21,9) below the second one, so both must read 0.
  Down(kToolSelect, ToolButton::kLeft, {.shift = true}, 20, 4);
  EXPECT_EQ(doc_->selection_rect, (DibRect{2, 2, 24, 10}));
  EXPECT_EQ(SelectedAt(3, 3), 255);
  EXPECT_EQ(SelectedAt(21, 5), 255);
  EXPECT_EQ(SelectedAt(15, 5), 0);
  EXPECT_EQ(SelectedAt(21, 9), 0);

  // Ctrl cuts the added piece away again: the mask is cropped to what is left.
  view_.track_rect = {18, 0, 30, 12};
  // The cut {18,0,30,12} makes the union {2,0,30,12}. What is left in it is {0,2,8,10} counted
  // from the union's corner, which becomes {2,2,10,10} again in the image.
  Down(kToolSelect, ToolButton::kLeft, {.ctrl = true}, 20, 4);
  EXPECT_EQ(doc_->selection_rect, (DibRect{2, 2, 10, 10}));
  ASSERT_TRUE(doc_->selection_mask);
  EXPECT_EQ(LayoutOf(doc_->selection_mask).width, 8u);
  EXPECT_EQ(SelectedAt(5, 5), 255);

  // A plain drag replaces; the ellipse types ask for shape 1.
  tool_app_.type = 2;
  view_.track_rect = {12, 12, 16, 16};
  Down(kToolSelect, ToolButton::kLeft, {}, 12, 12);
  EXPECT_EQ(doc_->selection_rect, (DibRect{12, 12, 16, 16}));
  EXPECT_EQ(SelectedAt(5, 5), 0);
  EXPECT_EQ(log_.back(), "Invalidate 12,12,16,16");
  EXPECT_NE(std::find(log_.begin(), log_.end(), "BuildShapeMask 1 12,12,16,16 feather 3 points 0"),
            log_.end());
}

// The rectangle that stays is the union of the old selection and the cut. Here that is the cut
// itself, because {4,4,8,8} lies inside {0,0,20,20}.
TEST_F(ToolDispatchTest, SubtractingEverythingLeavesARectangleWithoutMask) {
  Select({4, 4, 8, 8});
  view_.track_rect = {0, 0, 20, 20};
  Down(kToolSelect, ToolButton::kLeft, {.ctrl = true}, 0, 0);
  EXPECT_FALSE(doc_->selection_mask);
  EXPECT_EQ(doc_->selection_rect, (DibRect{0, 0, 20, 20}));
}

// An empty track_rect plays the click. With Shift or Ctrl there is nothing to add or subtract, so
// mask and rectangle must stay as Select left them.
TEST_F(ToolDispatchTest, ClicksWithoutDraggingRemoveTheSelectionOnlyWithoutModifiers) {
  view_.track_rect = {};
  for (ToolKeys keys : {ToolKeys{.shift = true}, ToolKeys{.ctrl = true}}) {
    Select({4, 4, 8, 8});
    Down(kToolSelect, ToolButton::kLeft, keys, 20, 20);
    EXPECT_TRUE(doc_->selection_mask);
    EXPECT_EQ(doc_->selection_rect, (DibRect{4, 4, 8, 8}));
  }
  Down(kToolSelect, ToolButton::kLeft, {}, 20, 20);
  EXPECT_FALSE(doc_->selection_mask);
  EXPECT_TRUE(IsEmptyRect(doc_->selection_rect));

  // Ctrl without a selection changes nothing either.
  view_.track_rect = {1, 1, 5, 5};
  Down(kToolSelect, ToolButton::kLeft, {.ctrl = true}, 1, 1);
  EXPECT_FALSE(doc_->selection_mask);
}

TEST_F(ToolDispatchTest, WandAndFreehandGiveTheirShapes) {
  tool_app_.feather = 2;
  Down(kToolWand, ToolButton::kLeft, {}, 5, 6);
  EXPECT_EQ(doc_->selection_rect, (DibRect{5, 6, 8, 9}));
  // One selected pixel in the corner makes the union with the freehand shape easy to see:
  // {0,0,1,1} and {10,10,14,12} give {0,0,14,12}.
  Select({0, 0, 1, 1});
  log_.clear();
  view_.track_rect = {10, 10, 14, 12};
  Down(kToolFreehand, ToolButton::kLeft, {.shift = true}, 10, 10);
  EXPECT_EQ(log_[0], "TrackFreehand 15,15");
  EXPECT_EQ(log_[1], "BuildShapeMask 2 10,10,14,12 feather 2 points 2");
  EXPECT_EQ(doc_->selection_rect, (DibRect{0, 0, 14, 12}));
  EXPECT_EQ(log_[0].rfind("MagicWand", 0), std::string::npos);
}

TEST_F(ToolDispatchTest, PressingInsideTheSelectionMovesIt) {
  // Without Alt the vacated area takes the background colour.
  Select({2, 2, 6, 6});
  // Read before the move, since the same pixel is compared again further down. It must differ from
  // 200, or the fill with the background could not be noticed.
  const int before = Pixel(doc_->image, 3, 3);
  ASSERT_NE(before, 200);
  view_.drag_to = {10, 10, 14, 14};
  Down(kToolSelect, ToolButton::kLeft, {}, 3, 3);
  EXPECT_TRUE(doc_->floating);
  EXPECT_EQ(doc_->selection_rect, (DibRect{10, 10, 14, 14}));
  EXPECT_EQ(GetDIBPixelColor(3, 3, doc_->image), 200u);  // the background (200, 0, 0)
  EXPECT_EQ(log_, (Log{"DragFloating 8,8", "UpdateAllViews 2,2,14,14"}));

  // With Alt the pixels stay where they were.
  doc_ = MakeDoc(40, 30);
  // The new document matters here: in the last one the selection already floats, and only a press
  // that lifts the selection itself can fill the place it came from.
  Select({2, 2, 6, 6});
  Down(kToolSelect, ToolButton::kLeft, {.alt = true}, 3, 3);
  EXPECT_EQ(Pixel(doc_->image, 3, 3), before);

  // The pan tool's right button moves only the outline.
  doc_ = MakeDoc(40, 30);
  Select({2, 2, 6, 6});
  log_.clear();
  Down(kToolPan, ToolButton::kRight, {}, 3, 3);
  EXPECT_FALSE(doc_->floating);
  EXPECT_EQ(Pixel(doc_->image, 3, 3), before);
  EXPECT_EQ(log_, (Log{"DragOutline 8,8", "UpdateAllViews 2,2,14,14"}));
}

TEST_F(ToolDispatchTest, LinesStartAtTheLastEndWithAltAndInflateTheirUndo) {
  tool_app_.settings = {{"Objects/LineWidth", 0x105}};  // low 8 bits: 5
  // No line has been drawn yet, so the remembered end is still (-32767,-32767); Alt starts
  // tracking there, at client point (-32762,-32762).
  view_.shape_from = {-32767, -32767};
  view_.shape_to = {12, 9};
  Down(kToolLine, ToolButton::kLeft, {.alt = true}, 3, 4);
  EXPECT_EQ(log_, (Log{"TrackShape -32762,-32762 kind 4", "DrawShape -32767,-32767 12,9 width 5 kind 4 red 10",
                       "UpdateAllViews -32770,-32770,15,12", "RecountHistogram"}));
  EXPECT_EQ(dispatch_.last_line_end(), (ViewPoint{12, 9}));
  log_.clear();
  view_.shape_from = {12, 9};
  view_.shape_to = {2, 2};
  // Alt now starts at the end of the first line, (12,9), and the press point (3,4) is ignored. The
  // line runs up and to the left, so its rectangle is put in order before it is inflated by 5 / 2
  // + 1 = 3: {2,2,12,9} becomes {-1,-1,15,12}.
  Down(kToolLine, ToolButton::kRight, {.shift = true, .alt = true}, 3, 4);
  EXPECT_EQ(log_[0], "TrackShape 17,14 kind 4 constrained");
  EXPECT_EQ(log_[1], "DrawShape 12,9 2,2 width 5 kind 4 red 200");
  EXPECT_EQ(log_[2], "UpdateAllViews -1,-1,15,12");
}

// Shift is held in all four cases and must not count: for shapes the constraint comes from an odd
// Type, not from the key. The kind is the style, plus 2 when Type is 2 or more.
TEST_F(ToolDispatchTest, ShapesTakeTheirKindFromTypeAndStyle) {
  struct Case { int type, style; std::string track; } cases[] = {
      {0, 0, "TrackShape 8,9 kind 0"}, {1, 1, "TrackShape 8,9 kind 1 constrained"},
      {2, 0, "TrackShape 8,9 kind 2"}, {3, 1, "TrackShape 8,9 kind 3 constrained"}};
  view_.shape_from = {3, 4};
  view_.shape_to = {13, 8};
  for (const Case& c : cases) {
    log_.clear();
    tool_app_.settings = {{"Objects/Type", c.type}, {"Objects/Style", c.style},
                          {"Objects/OutlineWidth", 5}};
    Down(kToolShape, ToolButton::kLeft, {.shift = true}, 3, 4);
    EXPECT_EQ(log_[0], c.track);
    EXPECT_EQ(log_[2], "UpdateAllViews 1,2,15,10");  // inflated by 5 / 2
  }
  EXPECT_EQ(dispatch_.last_line_end(), (ViewPoint{kNoLineEnd, kNoLineEnd}));
}

// DoubleClick is called without a press before it, so no stroke enters the log. Pixel (3,3) is
// checked, away from the click at (1,1), to show that the whole image is changed.
TEST_F(ToolDispatchTest, ReplacerDoubleClickReplacesThroughoutTheImage) {
  doc_ = std::make_unique<CQRXDoc>(app_, &host_);
  ASSERT_EQ(CreateDIB(&doc_->image, 4, 4, 24, false, 200, 0, 0), kOk);  // the background
  doc_->UpdateImageState();
  dispatch_.SetCurrentTool(kToolReplacer);
  EXPECT_TRUE(dispatch_.DoubleClick(*doc_, view_, ToolButton::kLeft, {}, C(1, 1)));
  EXPECT_EQ(GetDIBPixelColor(3, 3, doc_->image), 10u);  // the foreground (10, 0, 0)
  EXPECT_EQ(log_, (Log{"UpdateAllViews all"}));
  dispatch_.SetCurrentTool(kToolPaintbrush);
  EXPECT_FALSE(dispatch_.DoubleClick(*doc_, view_, ToolButton::kLeft, {}, C(1, 1)));
}

// A move without a button only shows the colour; a held button also picks it, after it was shown.
// Outside the image, without a document or with another tool the display is cleared, so the last
// three moves leave one ClearColour each.
TEST_F(ToolDispatchTest, ThePickerShowsAndPicksWhileTheMouseMoves) {
  dispatch_.SetCurrentTool(kToolPicker);
  dispatch_.MouseMove(doc_.get(), &view_, false, false, C(3, 4));
  dispatch_.MouseMove(doc_.get(), &view_, true, false, C(3, 4));
  dispatch_.MouseMove(doc_.get(), &view_, false, true, C(3, 4));
  dispatch_.MouseMove(doc_.get(), &view_, true, false, C(40, 4));  // outside
  dispatch_.MouseMove(nullptr, nullptr, true, false, C(3, 4));     // the empty MDI area
  dispatch_.SetCurrentTool(kToolPaintbrush);
  dispatch_.MouseMove(doc_.get(), &view_, true, false, C(3, 4));
  EXPECT_EQ(log_, (Log{"ShowColour 3,4", "ShowColour 3,4", "PickForeground 3,4", "ShowColour 3,4",
                       "PickBackground 3,4", "ClearColour", "ClearColour", "ClearColour"}));
}

// CursorAt returns the cursor and also updates the colour display. At (45,4), outside the image,
// the cursor is still the picker but the display is cleared. The first and last calls log nothing,
// because their cursor is not the picker.
TEST_F(ToolDispatchTest, CtrlOverTheImageShowsThePickerAndTheColourUnderIt) {
  dispatch_.SetCurrentTool(kToolPaintbrush);
  EXPECT_EQ(dispatch_.CursorAt(*doc_, view_, {}, C(3, 4)), kToolPaintbrush);
  EXPECT_EQ(dispatch_.CursorAt(*doc_, view_, {.ctrl = true}, C(3, 4)), kToolPicker);
  EXPECT_EQ(dispatch_.CursorAt(*doc_, view_, {.ctrl = true}, C(45, 4)), kToolPicker);
  dispatch_.SetCurrentTool(kToolEraser);
  EXPECT_EQ(dispatch_.CursorAt(*doc_, view_, {.ctrl = true}, C(3, 4)), kToolEraser);
  EXPECT_EQ(log_, (Log{"ShowColour 3,4", "ClearColour"}));
}

// The points passed to ToolCursorFor are image points, one inside the selection and one outside.
// The type matters only for kToolSelect, where 1 gives the rectangle cursor and 3 the ellipse.
TEST_F(ToolDispatchTest, CursorsFollowToolKeysAndSelection) {
  Select({2, 2, 6, 6});
  const ViewPoint in{3, 3}, out{10, 10};
  struct Case { int tool; ToolKeys keys; ViewPoint at; int type; int cursor; } cases[] = {
      {kToolNone, {}, out, 0, kCursorHidden},
      {kToolZoom, {.ctrl = true}, out, 0, kToolZoom},
      {kToolPaintbrush, {}, out, 0, kToolPaintbrush},
      {kToolPaintbrush, {.ctrl = true}, out, 0, kToolPicker},
      {kToolShape, {.ctrl = true}, out, 0, kToolPicker},
      {kToolEraser, {.ctrl = true}, out, 0, kToolEraser},
      {kToolSelect, {}, in, 0, kCursorSizeAll},
      {kToolSelect, {.shift = true}, in, 1, kCursorRectangleSelect},
      {kToolSelect, {.ctrl = true}, in, 3, kCursorEllipseSelect},
      {kToolWand, {}, out, 0, kToolWand},
      {kToolFreehand, {}, in, 0, kCursorSizeAll},
      {kToolText, {.shift = true}, in, 0, kCursorSizeAll},
      {kToolText, {}, out, 0, kToolText},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToolCursorFor(c.tool, c.keys, *doc_, c.at, c.type), c.cursor) << c.tool;
  doc_->job_running = true;
  EXPECT_EQ(ToolCursorFor(kToolPaintbrush, {}, *doc_, out, 0), kCursorBusy);
}

TEST_F(ToolDispatchTest, TheRangeDialogMakesAWholeSelectionAndRemembersIt) {
  EXPECT_FALSE(dispatch_.SelectRange(*doc_, view_));  // the zoom tool is current
  dispatch_.SetCurrentTool(kToolSelect);
  tool_app_.settings = {{"Selections/DlgRight", 7}, {"Selections/DlgBottom", 9}};
  Select({20, 20, 24, 24});
  std::string shown;
  // Only left and top are typed in. Right and bottom keep the 7 and 9 offered from the settings,
  // so the selection becomes {2,3,7,9}.
  ScriptDialog([&](ui::DialogModel& d) {
    shown = d.Text(CRangeSelectDlg::kRight) + "," + d.Text(CRangeSelectDlg::kBottom);
    d.UserSetText(CRangeSelectDlg::kLeft, "2");
    d.UserSetText(CRangeSelectDlg::kTop, "3");
    d.PressButton(1);
    return d.result();
  });
  EXPECT_TRUE(dispatch_.SelectRange(*doc_, view_));
  EXPECT_EQ(shown, "7,9");
  EXPECT_EQ(doc_->selection_rect, (DibRect{2, 3, 7, 9}));
  EXPECT_EQ(SelectedAt(6, 8), 255);
  EXPECT_EQ(log_, (Log{"UpdateAllViews 20,20,24,24", "UpdateAllViews 2,3,7,9",
                       "Write Selections/DlgLeft 2", "Write Selections/DlgTop 3",
                       "Write Selections/DlgRight 7", "Write Selections/DlgBottom 9"}));
  // Cancel changes nothing.
  log_.clear();
  // The script returns 2, while a confirmed dialog returns 1. SelectRange still answers true,
  // because the command was handled even though it changed nothing.
  ScriptDialog([](ui::DialogModel&) { return 2; });
  EXPECT_TRUE(dispatch_.SelectRange(*doc_, view_));
  EXPECT_EQ(doc_->selection_rect, (DibRect{2, 3, 7, 9}));
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace imageeditor
