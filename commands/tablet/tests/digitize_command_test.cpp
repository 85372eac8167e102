#include "commands/tablet/digitize_command.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"

namespace commands::tablet {
namespace {

namespace f = geometry::fields;

class FakeTablet : public TabletSource {
 public:
  bool Available() const override { return available; }
  bool Open(TabletSink* to) override {
    if (!opens) return false;
    sink = to;
    return true;
  }
  void Close() override { sink = nullptr; }
  void Press(int x, int y, int button = 0) {
    ASSERT_NE(sink, nullptr);
    sink->OnTabletPacket({TabletPacket::kPress, button, x, y});
  }
  void Move(int x, int y) {
    ASSERT_NE(sink, nullptr);
    sink->OnTabletPacket({TabletPacket::kMove, 0, x, y});
  }
  bool available = true, opens = true;
  TabletSink* sink = nullptr;
};

class FakeDialog : public TabletDialog {
 public:
  explicit FakeDialog(std::vector<bool>* shown) : shown_(shown) {}
  void Show(bool show) override { shown_->push_back(show); }

 private:
  std::vector<bool>* shown_;
};

class DigitizeTest : public ::testing::Test {
 protected:
  DigitizeTest() {
    platform::SetAppProfile(&h.profile());
    RegisterTabletCommands();
    h.app().CreateCommands();
    h.doc().InitDrawingData();
    TabletServices& s = InstalledTabletServices();
    s.source = &tablet;
    s.make_dialog = [this](CWintablet& command) {
      dialog_command = &command;
      return std::make_unique<FakeDialog>(&shown);
    };
    s.visible_window = [](command::CommandView*, double w[4]) {
      w[0] = 0, w[1] = 0, w[2] = 640, w[3] = 400;
      return true;
    };
    s.move_cursor = [this](command::CommandView*, command::Point2d p) { cursor.push_back(p); };
  }
  ~DigitizeTest() override {
    InstalledTabletServices() = TabletServices{};
    platform::SetAppProfile(nullptr);
  }
  CWintablet* Command() { return dynamic_cast<CWintablet*>(h.app().current_command()); }
  std::vector<std::vector<double>> Lines() {
    std::vector<std::vector<double>> lines;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count())) {
      const geometry::PrimitiveRecord* r = h.doc().RecordAt(p.index);
      if (r->type() == geometry::OBJ_LINE)
        lines.push_back({Get(r, f::line::x1), Get(r, f::line::y1), Get(r, f::line::x2),
                         Get(r, f::line::y2)});
    }
    return lines;
  }

  command::testing::CommandHarness h;
  FakeTablet tablet;
  std::vector<bool> shown;
  CWintablet* dialog_command = nullptr;
  std::vector<command::Point2d> cursor;
};

TEST_F(DigitizeTest, WithoutATabletTheCommandSaysSoAndEnds) {
  tablet.available = false;
  ASSERT_TRUE(h.Start(kDigitizeCommandId));
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(h.last_message(), "タブレットが見つかりません。");
  EXPECT_EQ(h.app().current_command(), nullptr);
}

TEST_F(DigitizeTest, MouseLinesSingleAndContinuous) {
  h.app().settings.PolylineMode = 0;
  ASSERT_TRUE(h.Start(kDigitizeCommandId));
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(h.last_prompt(), "ﾀﾌﾞﾚｯﾄ入力");
  EXPECT_EQ(shown, std::vector<bool>{true});
  const int steps = h.undo_steps();
  h.ClickAt(10, 10);
  h.ClickAt(10, 10);  // length 0: refused
  EXPECT_EQ(h.beeps(), 1);
  h.ClickAt(50, 10);
  h.ClickAt(60, 60);
  h.ClickAt(0, 0, 2);  // the first point dropped
  h.ClickAt(70, 70);
  h.ClickAt(80, 70);
  EXPECT_EQ(Lines(), (std::vector<std::vector<double>>{{10, 10, 50, 10}, {70, 70, 80, 70}}));
  EXPECT_EQ(h.undo_steps(), steps + 2);
  // Continuous: every point goes on from the last.
  h.app().settings.PolylineMode = 1;
  h.ClickAt(100, 100);
  h.ClickAt(200, 100);
  h.ClickAt(200, 200);
  ASSERT_EQ(Lines().size(), 4u);
  EXPECT_EQ(Lines()[3], (std::vector<double>{200, 100, 200, 200}));
}

// The drawing's points are snapped points: typed coordinates give them as
// clicks do.
TEST_F(DigitizeTest, TypedPointsDrawLikeClicks) {
  h.app().settings.PolylineMode = 0;
  ASSERT_TRUE(h.Start(kDigitizeCommandId));
  h.Type("*10,20");
  h.Type("*70,20");
  EXPECT_EQ(Lines(), (std::vector<std::vector<double>>{{10, 20, 70, 20}}));
  h.Type("*30,40");
  h.ClickAt(30, 90);
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_EQ(Lines()[1], (std::vector<double>{30, 40, 30, 90}));
}

// A right click with no point to drop brings the floating command window
// to the click, unless "RButtonPMenu" says otherwise; with a point pending
// it only drops the point.
TEST_F(DigitizeTest, RightClickWithNothingPendingMovesTheCommandWindow) {
  ASSERT_TRUE(h.Start(kDigitizeCommandId));
  h.app().settings.RButtonPMenu = 0;
  h.ClickAt(30, 40, 2);
  ASSERT_EQ(h.frame().popup_moves.size(), 1u);
  EXPECT_EQ(h.frame().popup_moves[0].x, 30);
  EXPECT_EQ(h.frame().popup_moves[0].y, 960);
  h.ClickAt(10, 10);
  h.ClickAt(30, 40, 2);  // drops the first point only
  EXPECT_EQ(h.frame().popup_moves.size(), 1u);
  h.app().settings.RButtonPMenu = 1;
  h.ClickAt(30, 40, 2);
  EXPECT_EQ(h.frame().popup_moves.size(), 1u);
  EXPECT_EQ(Command(), h.app().current_command()) << "the command goes on";
  EXPECT_NE(Command(), nullptr);
}

TEST_F(DigitizeTest, TabletPressesDrawAndButtonsAboveOneStepBack) {
  h.app().settings.PolylineMode = 1;
  ASSERT_TRUE(h.Start(kDigitizeCommandId));
  // Without stored keys the tablet's diagonal (0, 0)-(10000, 10000) is the
  // visible window's.
  tablet.Press(0, 0);
  tablet.Press(5000, 5000);
  tablet.Press(10000, 10000);
  tablet.Press(0, 0, 2);  // drops the pending point
  tablet.Press(10000, 10000);
  tablet.Press(0, 0);
  const std::vector<std::vector<double>> want = {
      {0, 0, 320, 200}, {320, 200, 640, 400}, {640, 400, 0, 0}};
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(lines[i][k], want[i][k], 1e-9) << i << k;
  EXPECT_EQ(h.beeps(), 6);  // every press is heard
  // Moving the pen moves the cursor to the mapped point.
  tablet.Move(5000, 5000);
  ASSERT_EQ(cursor.size(), 1u);
  EXPECT_NEAR(cursor[0].x, 320, 1e-9);
  EXPECT_NEAR(cursor[0].y, 200, 1e-9);
}

TEST_F(DigitizeTest, CalibrationThenClosingStoresTheKeys) {
  ASSERT_TRUE(h.Start(kDigitizeCommandId));
  ASSERT_NE(dialog_command, nullptr);
  dialog_command->StartCalibration();
  EXPECT_EQ(shown.back(), false);
  EXPECT_EQ(h.last_prompt(), "画面上の基準１点目指定");
  h.ClickAt(100, 100);
  EXPECT_EQ(h.last_prompt(), "画面上の基準２点目指定");
  h.ClickAt(100, 100);  // the same point: refused
  EXPECT_EQ(h.beeps(), 1);
  h.ClickAt(100, 50);  // below the first: the line points down
  EXPECT_EQ(h.last_prompt(), "ﾀﾌﾞﾚｯﾄの基準１点目指定");
  h.ClickAt(300, 300);  // the screen gives no tablet point
  EXPECT_EQ(Command()->step(), 2);
  tablet.Press(2000, 2000);
  EXPECT_EQ(h.last_prompt(), "ﾀﾌﾞﾚｯﾄの基準２点目指定");
  tablet.Press(2000, 2000);  // the same count: refused, the step stays
  EXPECT_EQ(Command()->step(), 3);
  tablet.Press(2000, 1000);  // down on the tablet too
  EXPECT_FALSE(Command()->calibrating());
  EXPECT_EQ(shown.back(), true);
  // Each reference point maps onto its partner (not turned by a half turn).
  const command::Point2d a = Command()->TabletToWorld(2000, 2000);
  const command::Point2d b = Command()->TabletToWorld(2000, 1000);
  EXPECT_NEAR(a.x, 100, 1e-9);
  EXPECT_NEAR(a.y, 100, 1e-9);
  EXPECT_NEAR(b.x, 100, 1e-9);
  EXPECT_NEAR(b.y, 50, 1e-9);
  // Ended another way the keys stay as they were; closed by the dialog
  // they are written.
  dialog_command->OnTabletDialogClosed();
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(tablet.sink, nullptr);
  EXPECT_EQ(h.profile().GetInt("Tablet", "m_ty2", 0), 1000);
  EXPECT_EQ(h.profile().GetString("Tablet", "m_vy2", ""), "50.");
}

TEST_F(DigitizeTest, WithoutTheTabletLinesStillComeFromTheMouse) {
  tablet.opens = false;
  ASSERT_TRUE(h.Start(kDigitizeCommandId));
  EXPECT_TRUE(shown.empty());  // no dialog
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  EXPECT_EQ(Lines().size(), 1u);
  // Ending it another way stores nothing.
  Command()->End();
  EXPECT_EQ(h.profile().GetString("Tablet", "m_vx1", "none"), "none");
}

}  // namespace
}  // namespace commands::tablet
