// A command chosen from the menus while another runs, in rows of
// (running command, what comes next). With the setting "コマンド実行中
// 次のコマンドを許可" off, as a new user has it, an ordinary command is
// refused with the error beep, and the running one keeps its prompt and
// its name in the status bar and still draws its figure afterwards; a
// transparent one (zoom, pan, layer, grid, single delete) starts on top of
// it and gives it back with its prompt when it ends; the layer-wide
// switches and the snap modes touch neither. With the setting on, the new
// command ends the running one, whose half-entered figure goes. Every row
// ends in a saved drawing, read back by the independent reader.
#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <string>
#include <vector>

#include "commands/text/text_edit_dialogs.h"
#include "journeys/drawn_figures.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::At;
using journeys::Answer;
using journeys::Esc;
using journeys::IndependentDrawing;
using journeys::Journey;
using journeys::MenuItem;
using journeys::Right;
using journeys::Step;
using journeys::Typed;
using journeys::Xy;

constexpr auto L = &journeys::LandedAt;

// What the running command shows a user: its prompt and its name in the
// status bar.
struct Shown {
  QString prompt, command;
};

Shown ShownNow(const Journey& journey) { return {journey.prompt(), journey.running_command()}; }

std::string Describe(const Shown& shown) {
  return "prompt \"" + shown.prompt.toStdString() + "\", running \"" + shown.command.toStdString() + "\"";
}

enum class Outcome {
  kRefused,    // a beep; the running command shows what it showed
  kOnTop,      // no beep; another command runs over the running one
  kBack,       // the command on top ends: the one under it shows again
  kVisited,    // a transparent command's dialog came and went; back as before
  kUntouched,  // no beep, nothing of the running command changes
  kReplaced,   // no beep; the new command runs instead, nothing under it
};

struct Try {
  std::string what;
  std::function<void(Journey&)> act;
  Outcome outcome;
};

struct PairRow {
  std::string name;
  // Starts the running command and brings it to the state the tries meet.
  std::vector<Step> reach;
  std::vector<Try> tries;
  // The running command (or the one that replaced it) finishes its figure
  // and ends.
  std::vector<Step> finish;
  // The figures the row changed, as the independent reader reads the saved
  // drawing, and the whole saved drawing.
  std::function<void(const IndependentDrawing& added, const IndependentDrawing& saved)> saved;
};

std::function<void(Journey&)> Steps(std::vector<Step> steps) {
  return [steps](Journey& journey) { journeys::RunSteps(journey, steps); };
}
std::function<void(Journey&)> KeyPress(int key, int modifiers = 0) {
  return [key, modifiers](Journey& journey) { journey.Key(key, modifiers); };
}

Try Refused(const char* menu_path) { return {menu_path, Steps({MenuItem(menu_path)}), Outcome::kRefused}; }
Try OnTop(const char* menu_path) { return {menu_path, Steps({MenuItem(menu_path)}), Outcome::kOnTop}; }
Try Replaced(const char* menu_path) { return {menu_path, Steps({MenuItem(menu_path)}), Outcome::kReplaced}; }
// The right button at a point of its own, away from the figures: two
// quick clicks at one place would be a double click.
Try RightBack(const char* what, journeys::DrawingPoint at) {
  return {what, [at](Journey& journey) { journey.RightClick(at); }, Outcome::kBack};
}
// A transparent item whose dialog a user leaves with キャンセル.
Try Visited(const char* menu_path) {
  return {menu_path, Steps({Answer("キャンセル"), MenuItem(menu_path)}), Outcome::kVisited};
}

// The line of the cut rows: the part right of the boundary at x 35000 goes.
const std::array<double, 4> kCutLine = {30000, 3000, 40000, 3000};
const std::array<double, 4> kBoundary = {35000, 1000, 35000, 5000};
// The line and boundary of the row that meets the cut at its second step.
const std::array<double, 4> kSecondCutLine = {30000, 8000, 40000, 8000};
const std::array<double, 4> kSecondBoundary = {35000, 6000, 35000, 10000};
const std::array<double, 4> kPropertyLine = {10000, 34000, 20000, 34000};

std::filesystem::path PairsDrawing(Journey& journey) {
  return journey.WriteDrawing("PAIRS.MPX", [](document::COrvaneDoc& doc) {
    for (const auto& l : {kCutLine, kBoundary, kSecondCutLine, kSecondBoundary, kPropertyLine}) {
      geometry::PrimitiveRecord r = journeys::LineRecord(doc, l[0], l[1], l[2], l[3]);
      doc.AddPrimitive(1, &r);
    }
    doc.AddText("AB", 5000, 5000, 0);
  });
}

// `idle_select` 1: the idle state selects, so LINE is a command of its
// own; 0: the idle state draws lines, as a new user has it.
void StartOnPairs(Journey& journey, int exec_command, int idle_select = 1) {
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "IdleSel", static_cast<std::uint32_t>(idle_select));
  journey.SetSetting("General", "bExecCommand", static_cast<std::uint32_t>(exec_command));
  journey.Start(PairsDrawing(journey));
}

void RunTry(Journey& journey, const Try& t, std::vector<Shown>* under) {
  SCOPED_TRACE(t.what);
  const Shown before = ShownNow(journey);
  const int beeps = journey.beeps();
  t.act(journey);
  switch (t.outcome) {
    case Outcome::kRefused:
      EXPECT_TRUE(journey.WaitUntil([&] { return journey.beeps() > beeps; }, 3000))
          << "no beep; now " << Describe(ShownNow(journey));
      journey.Settle();
      EXPECT_EQ(journey.prompt(), before.prompt) << "the refusal changed the prompt";
      EXPECT_EQ(journey.running_command(), before.command) << "the refusal changed the running command";
      EXPECT_EQ(journey.ActiveDialogTitle(), QString()) << "the refused command opened its dialog";
      break;
    case Outcome::kOnTop:
    case Outcome::kReplaced:
      EXPECT_TRUE(journey.WaitUntil([&] {
        return !journey.running_command().isEmpty() && journey.running_command() != before.command;
      }, 3000)) << "no other command runs; " << Describe(ShownNow(journey));
      EXPECT_NE(journey.prompt(), before.prompt) << "the prompt is still the running command's";
      EXPECT_EQ(journey.beeps(), beeps) << "the start beeped";
      if (t.outcome == Outcome::kOnTop) under->push_back(before);
      break;
    case Outcome::kBack: {
      ASSERT_FALSE(under->empty()) << "the row has no command on top to end";
      const Shown back = under->back();
      under->pop_back();
      EXPECT_TRUE(journey.WaitUntil([&] {
        return journey.prompt() == back.prompt && journey.running_command() == back.command;
      }, 3000)) << "wanted " << Describe(back) << "; now " << Describe(ShownNow(journey));
      break;
    }
    case Outcome::kVisited:
      EXPECT_TRUE(journey.answers_used()) << "no dialog came up";
      EXPECT_TRUE(journey.WaitUntil([&] {
        return journey.prompt() == before.prompt && journey.running_command() == before.command &&
               !journey.ActiveDialog();
      }, 3000)) << "wanted " << Describe(before) << "; now " << Describe(ShownNow(journey));
      EXPECT_EQ(journey.beeps(), beeps) << "the start beeped";
      break;
    case Outcome::kUntouched:
      journey.Settle();
      EXPECT_EQ(journey.beeps(), beeps) << "the item beeped";
      EXPECT_EQ(journey.prompt(), before.prompt);
      EXPECT_EQ(journey.running_command(), before.command);
      break;
  }
}

void RunPairRows(Journey& journey, const std::vector<PairRow>& rows, bool reach_starts_a_command = true) {
  IndependentDrawing saved_before = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved_before.read) << saved_before.error;
  for (const PairRow& row : rows) {
    SCOPED_TRACE(row.name);
    journeys::RunSteps(journey, row.reach);
    if (reach_starts_a_command)
      ASSERT_FALSE(journey.running_command().isEmpty()) << "the running command did not start";
    std::vector<Shown> under;
    for (const Try& t : row.tries) RunTry(journey, t, &under);
    EXPECT_TRUE(under.empty()) << "a command on top was not ended";
    journeys::RunSteps(journey, row.finish);
    EXPECT_TRUE(journeys::CommandEnds(journey, 5000))
        << journey.running_command().toStdString() << " still runs; prompt \"" << journey.prompt().toStdString()
        << "\"";
    EXPECT_TRUE(journey.answers_used());
    EXPECT_TRUE(journeys::DialogsClosed(journey, 5000)) << journey.ActiveDialogTitle().toStdString();
    journey.Save();
    IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
    ASSERT_TRUE(saved.read) << saved.error;
    const IndependentDrawing added = saved.AddedSince(saved_before);
    SCOPED_TRACE("the row changed:\n" + added.Describe());
    row.saved(added, saved);
    saved_before = std::move(saved);
  }
}

bool HoldsLine(const IndependentDrawing& d, const std::array<double, 4>& l) {
  return d.HoldsLine({l[0], l[1]}, {l[2], l[3]});
}

// The text modify dialog of 文字/修正, which the next step opens, answered
// with a new string.
Step NewString(const char* text) {
  return journeys::AnswerBy([text](Journey& journey, QWidget*) {
    journeys::TypeOverMultiLine(journey, commands::text::CTextModifyDlg::kEdit, text);
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
}

TEST(CommandPairsJourney, OrdinaryItemsAreRefusedAndTransparentOnesRunOnTop) {
  Journey journey(std::chrono::seconds(180));
  StartOnPairs(journey, 0);
  const std::vector<PairRow> rows = {
      {"POINT, then 作図/円: refused, and POINT goes on placing points until the right button",
       {Typed("POINT"), At(10000, 10000)},
       {Refused("作図/円"), Refused("作図/円(半径指定)")},
       {At(12000, 10000), Right()},
       [](const IndependentDrawing& added, const IndependentDrawing&) {
         EXPECT_EQ(added.points.size(), 2u);
         EXPECT_TRUE(added.HoldsPoint(L(10000, 10000)));
         EXPECT_TRUE(added.HoldsPoint(L(12000, 10000)));
         EXPECT_TRUE(added.circles.empty());
       }},
      {"LINE at its second point, then an arc, a text, a text item that starts without a drawing, and the "
       "clipboard copy",
       {Typed("LINE"), At(10000, 15000)},
       {Refused("作図/円弧"), Refused("文字/記入"), Refused("文字/スタイル登録"), Refused("編集/コピー")},
       {At(20000, 15000), Right(), Esc()},
       [](const IndependentDrawing& added, const IndependentDrawing&) {
         ASSERT_EQ(added.lines.size(), 1u);
         EXPECT_TRUE(added.HoldsLine(L(10000, 15000), L(20000, 15000)));
       }},
      {"延長･カット, then the line items and a text item: refused, and the cut is made",
       {MenuItem("線分操作/延長･カット")},
       {Refused("線分操作/中抜き"), Refused("線分操作/平行複写"), Refused("文字/記入"),
        Refused("線分操作/延長･カット")},
       {At(38000, 3000), At(35000, 2000), At(39000, 3000), Right()},
       [](const IndependentDrawing& added, const IndependentDrawing& saved) {
         // Cut at the point clicked on the boundary.
         EXPECT_TRUE(added.HoldsLine({30000, 3000}, {L(35000, 2000)[0], 3000}));
         EXPECT_FALSE(HoldsLine(saved, kCutLine));
         EXPECT_TRUE(HoldsLine(saved, kBoundary));
       }},
      {"延長･カット with its line picked, then the line items and a text item: refused, and the cut is made",
       {MenuItem("線分操作/延長･カット"), At(38000, 8000)},
       {Refused("線分操作/中抜き"), Refused("文字/記入"), Refused("文字/修正")},
       {At(35000, 7000), At(39000, 8000), Right()},
       [](const IndependentDrawing& added, const IndependentDrawing& saved) {
         EXPECT_TRUE(added.HoldsLine({30000, 8000}, {L(35000, 7000)[0], 8000}));
         EXPECT_FALSE(HoldsLine(saved, kSecondCutLine));
         EXPECT_TRUE(HoldsLine(saved, kSecondBoundary));
       }},
      {"文字/修正, then a line item and the text items: refused, and the text gets its new string",
       {MenuItem("文字/修正")},
       {Refused("線分操作/平行複写"), Refused("文字/検索･置換"), Refused("文字/編集")},
       {NewString("WXYZ"), At(5100, 5100), Right()},
       [](const IndependentDrawing&, const IndependentDrawing& saved) {
         EXPECT_EQ(saved.Strings(), std::vector<std::string>{"WXYZ"});
       }},
      {"図形のプロパティ at its selection, then 図形操作/複写: refused; the right button ends it",
       {MenuItem("編集/図形のプロパティ")},
       {Refused("図形操作/複写"), Refused("図形操作/移動"), Refused("属性/属性変更"),
        {"COPY typed", Steps({Typed("COPY")}), Outcome::kRefused}},
       {Right()},
       [](const IndependentDrawing& added, const IndependentDrawing& saved) {
         EXPECT_TRUE(added.lines.empty());
         EXPECT_TRUE(HoldsLine(saved, kPropertyLine));
       }},
      {"LINE at its second point: 表示/拡大 on top, itself and an ordinary item refused there, "
       "パンニング on top of it; the right button leaves each",
       {Typed("LINE"), At(10000, 20000)},
       {OnTop("表示/拡大"), Refused("表示/拡大"), Refused("作図/円"), OnTop("表示/パンニング"),
        RightBack("the right button leaves PAN", {50000, 36000}),
        RightBack("the right button leaves ZOOM", {50000, 26000})},
       {At(20000, 20000), Right(), Esc()},
       [](const IndependentDrawing& added, const IndependentDrawing&) {
         ASSERT_EQ(added.lines.size(), 1u);
         EXPECT_TRUE(added.HoldsLine(L(10000, 20000), L(20000, 20000)));
       }},
      {"LINE at its second point: five transparent commands on top of one another, the sixth refused; the "
       "right button leaves each",
       {Typed("LINE"), At(10000, 30000)},
       {OnTop("表示/拡大"), OnTop("表示/パンニング"), OnTop("表示/ズームアップ"), OnTop("表示/ズームダウン"),
        OnTop("レイヤ/表示レイヤ指定"), Refused("レイヤ/非表示レイヤ指定"),
        RightBack("the right button leaves LAYERON", {50000, 36000}),
        RightBack("the right button leaves ZOOMOUT", {50000, 31000}),
        RightBack("the right button leaves ZOOMIN", {50000, 26000}),
        RightBack("the right button leaves PAN", {50000, 21000}),
        RightBack("the right button leaves ZOOM", {50000, 16000})},
       {At(20000, 30000), Right(), Esc()},
       [](const IndependentDrawing& added, const IndependentDrawing& saved) {
         ASSERT_EQ(added.lines.size(), 1u);
         EXPECT_TRUE(added.HoldsLine(L(10000, 30000), L(20000, 30000)));
         EXPECT_TRUE(saved.hidden_layers.empty());
       }},
      {"CIRCLE at its point on the circle: the layer and grid dialogs come and go over it",
       {Typed("CIRCLE1"), At(20000, 25000)},
       {Visited("属性/レイヤ"), Visited("表示/グリッドの設定"), Visited("属性/カラー")},
       {At(23000, 25000), Esc()},
       [](const IndependentDrawing& added, const IndependentDrawing&) {
         ASSERT_EQ(added.circles.size(), 1u);
         const Xy centre = L(20000, 25000);
         EXPECT_TRUE(added.HoldsCircle(centre, journeys::Distance(centre, L(23000, 25000))));
       }},
      {"LINE at its second point: the Delete key's single delete on top, its right button leaves it; "
       "the layer inversion twice and a snap mode leave LINE as it was",
       {Typed("LINE"), At(10000, 25000)},
       {{"Delete", KeyPress(Qt::Key_Delete), Outcome::kOnTop},
        RightBack("the right button leaves DEL", {50000, 36000}),
        {"Ctrl+Q", KeyPress(Qt::Key_Q, Qt::ControlModifier), Outcome::kUntouched},
        {"Ctrl+Q", KeyPress(Qt::Key_Q, Qt::ControlModifier), Outcome::kUntouched}},
       {At(18000, 25000), Right(), Esc()},
       [](const IndependentDrawing& added, const IndependentDrawing& saved) {
         ASSERT_EQ(added.lines.size(), 1u);
         EXPECT_TRUE(added.HoldsLine(L(10000, 25000), L(18000, 25000)));
         EXPECT_TRUE(saved.hidden_layers.empty());
         EXPECT_TRUE(HoldsLine(saved, kPropertyLine));
       }},
  };
  RunPairRows(journey, rows);
}

TEST(CommandPairsJourney, WithTheSettingOnTheNewCommandEndsTheRunningOne) {
  Journey journey(std::chrono::seconds(120));
  StartOnPairs(journey, 1);
  const std::vector<PairRow> rows = {
      {"LINE at its second point, then 作図/円(半径指定): the circle is drawn, the line's first point is gone",
       {Typed("LINE"), At(10000, 15000)},
       {Replaced("作図/円(半径指定)")},
       {At(20000, 20000), At(24000, 20000), Esc()},
       [](const IndependentDrawing& added, const IndependentDrawing&) {
         EXPECT_TRUE(added.lines.empty());
         ASSERT_EQ(added.circles.size(), 1u);
         const Xy centre = L(20000, 20000);
         EXPECT_TRUE(added.HoldsCircle(centre, journeys::Distance(centre, L(24000, 20000))));
       }},
      {"図形のプロパティ, then 延長･カット: the cut is made",
       {MenuItem("編集/図形のプロパティ")},
       {Replaced("線分操作/延長･カット")},
       {At(38000, 3000), At(35000, 2000), At(39000, 3000), Right()},
       [](const IndependentDrawing& added, const IndependentDrawing& saved) {
         EXPECT_TRUE(added.HoldsLine({30000, 3000}, {L(35000, 2000)[0], 3000}));
         EXPECT_FALSE(HoldsLine(saved, kCutLine));
       }},
  };
  RunPairRows(journey, rows);
}

// The line the idle state draws is no command: a menu item starts its
// command at once, and the idle line's first point goes.
TEST(CommandPairsJourney, TheIdleLineGivesWayToAMenuCommand) {
  Journey journey(std::chrono::seconds(90));
  StartOnPairs(journey, 0, 0);
  const std::vector<PairRow> rows = {
      {"the idle line at its second point: 作図/線分 refused (the idle state draws lines already), then "
       "作図/円(半径指定): the circle is drawn, no line",
       {At(10000, 15000)},
       {Refused("作図/線分"), Replaced("作図/円(半径指定)")},
       {At(20000, 20000), At(24000, 20000), Esc()},
       [](const IndependentDrawing& added, const IndependentDrawing&) {
         EXPECT_TRUE(added.lines.empty());
         ASSERT_EQ(added.circles.size(), 1u);
         const Xy centre = L(20000, 20000);
         EXPECT_TRUE(added.HoldsCircle(centre, journeys::Distance(centre, L(24000, 20000))));
       }},
  };
  RunPairRows(journey, rows, /*reach_starts_a_command=*/false);
}

}  // namespace
