// The numeric text command through the real window. No menu item, key or
// typed name starts it: a user has it as the button 数値記入 of a tool bar
// whose button list the settings carry (from an older installation or an
// environment file). The button shows on the user bar ユーザー01 with its
// picture and its name as tool tip; clicked, it opens the command's
// dialog, which fits the screen; a number typed there and OK, each click
// in the drawing writes that number as a numeric text (a Ctrl-click turns
// it); saved with Ctrl+S, the independent reader finds each number's
// value, string, place and angle.
#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/text/numeric_text_dialog.h"
#include "journeys/dialog_fit_check.h"
#include "journeys/dialog_reach_ways.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

using commands::text::CTextNumDlg;

constexpr int kNumericText = 33001;

// The first user bar (the thirteenth of the twenty) shown, holding the
// numeric text command alone, as the settings keep a bar: its count and
// its ids as 32-bit little-endian numbers.
void UserBarWithNumericText(journeys::Journey& journey) {
  journey.SetSetting("ToolBar12", "nButton", 1u);
  journey.SetSetting("ToolBar12", "bVisible", 1u);
  journey.SetSetting("ToolBar12", "ButtonID",
                     std::vector<std::uint8_t>{kNumericText & 0xFF, (kNumericText >> 8) & 0xFF, 0, 0});
}

// The saved numeric texts, as the independent reader reads them.
std::vector<journeys::SavedText> NumericTexts(const journeys::IndependentDrawing& saved) {
  std::vector<journeys::SavedText> numbers;
  for (const journeys::SavedText& text : saved.texts)
    if (text.numeric) numbers.push_back(text);
  return numbers;
}

TEST(NumericTextJourney, TheUserBarsButtonWritesTheTypedNumberAtEachClick) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  UserBarWithNumericText(journey);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));

  QToolButton* button = journeys::ShownToolButton(journey, kNumericText);
  ASSERT_NE(button, nullptr) << "the user bar shows no button of the numeric text command";
  auto* bar = qobject_cast<QToolBar*>(button->parentWidget());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->windowTitle(), QStringLiteral("ユーザー01"));
  EXPECT_FALSE(button->icon().isNull()) << "the button shows no picture";
  // The tool tip is the command's short name, the part of its text after
  // the line break ("数値の記入\n数値記入").
  EXPECT_EQ(button->defaultAction()->toolTip(), QStringLiteral("数値記入"));

  journeys::ClickToolButton(journey, kNumericText);
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("数値記入")))
      << "the button opened " << journey.ActiveDialogTitle().toStdString();
  journeys::TypeOverControl(journey, CTextNumDlg::kNumber, "1234.5");
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("文字の位置を指示"))) << journey.prompt().toStdString();

  // The number follows the cursor; each click writes it once more, the
  // same number (the command does not count up).
  const journeys::DrawingPoint first = journey.ViewPoint(0.3, 0.6), second = journey.ViewPoint(0.6, 0.4);
  journey.Move(first);
  journey.Click(first);
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("文字の位置を指示")));
  journey.Move(second);
  journey.Click(second);
  // A Ctrl-click turns the number by the Ctrl step (45 degrees) and writes
  // nothing; the next click writes it turned.
  const journeys::DrawingPoint third = journey.ViewPoint(0.45, 0.75);
  journey.Move(third);
  journey.Click(third, Qt::LeftButton, Qt::ControlModifier);
  journey.Click(third);
  // Escape brings the dialog back; its cancel ends the command.
  journey.Escape();
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("数値記入")))
      << "Escape brought up " << journey.ActiveDialogTitle().toStdString();
  journey.ClickDialogButton(QStringLiteral("ｷｬﾝｾﾙ"));
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs on";

  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  const std::vector<journeys::SavedText> numbers = NumericTexts(saved);
  ASSERT_EQ(numbers.size(), 3u) << saved.Describe();
  const struct {
    journeys::DrawingPoint at;
    double angle;
  } written[] = {{first, 0}, {second, 0}, {third, 45}};
  for (const auto& [at, angle] : written) {
    const journeys::DrawingPoint landed = journey.Landed(at);
    bool found = false;
    for (const journeys::SavedText& number : numbers) {
      if (std::abs(number.x - landed.x) > 1e-6 || std::abs(number.y - landed.y) > 1e-6) continue;
      found = true;
      EXPECT_DOUBLE_EQ(number.value, 1234.5) << saved.Describe();
      // The default style's numeric settings: two decimals, digits in
      // threes.
      EXPECT_EQ(number.string, "1,234.50") << saved.Describe();
      EXPECT_DOUBLE_EQ(number.angle, angle) << saved.Describe();
    }
    EXPECT_TRUE(found) << "no number at " << landed.x << ", " << landed.y << " where it was clicked:\n"
                       << saved.Describe();
  }
}

// The button's dialog fits the screen the journey runs on, with its frame,
// its buttons and what its buttons open.
TEST(NumericTextJourney, TheDialogOfTheUserBarsButtonFits) {
  journeys::Journey journey(std::chrono::seconds(120));
  UserBarWithNumericText(journey);
  journey.Start(journeys::FiguresDrawing(journey, true));
  const std::vector<journeys::Way> ways = {
      {"数値記入 of the user bar", {}, {}, {}, {}, [](journeys::Journey& j) { journeys::ClickToolButton(j, kNumericText); }},
  };
  journeys::ExpectRowsOpened("user tool bar", journeys::WalkWays(journey, ways));
}

}  // namespace
