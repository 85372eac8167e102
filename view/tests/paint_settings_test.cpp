#include "view/paint_settings.h"

#include <string>
#include <vector>

#include "view/paint_pass.h"
#include "view/tests/view_test_support.h"

namespace view {
namespace {

// Two filled circles far apart: the left one's calls are those left of
// x = 320, the right one's those right of it.
class PaintSettingsValue : public ViewFixture {
 protected:
  PaintSettingsValue() {
    AddCircle(100, 200, 40, 5);
    AddCircle(500, 200, 40, 5);
  }
  // How many filled figures the canvas was given on one side of the view.
  int FillsOn(bool right) const {
    int n = 0;
    for (const auto& c : canvas.calls) {
      if ((c.name != "Ellipse" && c.name != "Polygon") || !c.brush.exists || c.args.empty())
        continue;
      if ((c.args[0] >= 320) == right) ++n;
    }
    return n;
  }
  void RunToEnd(PaintPass& pass) {
    while (pass.Run(nullptr) == PaintPass::State::kRunning) {
    }
  }
};

TEST_F(PaintSettingsValue, ASettingChangedIsSeenByTheNextPaint) {
  app.settings.bFillPoly = 1;
  {
    PaintPass pass(*painter, doc, canvas);
    RunToEnd(pass);
  }
  ASSERT_GT(FillsOn(false), 0);
  ASSERT_GT(FillsOn(true), 0);

  app.settings.bFillPoly = 0;
  canvas.calls.clear();
  {
    PaintPass pass(*painter, doc, canvas);
    RunToEnd(pass);
  }
  EXPECT_EQ(FillsOn(false), 0);
  EXPECT_EQ(FillsOn(true), 0);

  // A value handed to the painter replaces the one it had.
  PaintSettings filled = app.settings;
  filled.bFillPoly = 1;
  painter->set_settings(filled);
  canvas.calls.clear();
  {
    PaintPass pass(*painter, doc, canvas);
    RunToEnd(pass);
  }
  EXPECT_GT(FillsOn(false), 0);
  EXPECT_GT(FillsOn(true), 0);
}

TEST_F(PaintSettingsValue, APassKeepsTheSettingsItStartedWith) {
  app.settings.bFillPoly = 1;
  {
    PaintPass pass(*painter, doc, canvas);
    // The left circle first (the pass stops after its two records), then
    // fills are turned off while the pass is still running.
    ASSERT_EQ(pass.Run(nullptr, 2), PaintPass::State::kRunning);
    ASSERT_GT(FillsOn(false), 0);
    ASSERT_EQ(FillsOn(true), 0);
    app.settings.bFillPoly = 0;
    EXPECT_EQ(painter->settings().bFillPoly, 1);
    RunToEnd(pass);
  }
  EXPECT_GT(FillsOn(true), 0) << "the right circle is painted as the pass began";
  // Once the pass has ended the painter reads the settings it was given.
  EXPECT_EQ(&painter->settings(), &app.paint_settings());
  canvas.calls.clear();
  {
    PaintPass pass(*painter, doc, canvas);
    RunToEnd(pass);
  }
  EXPECT_EQ(FillsOn(false) + FillsOn(true), 0);
}

}  // namespace
}  // namespace view
