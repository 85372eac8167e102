// The open dialog with the name typed into its name box, as a user does who
// knows where the drawing lies: a whole path (in the dialog's folder or in
// another one) or a bare name, then Return, opens that drawing.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <filesystem>
#include <vector>

#include "document/orvane_doc.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

struct TypedName {
  const char* name;
  bool whole_path;
  const char* folder;  // under the work folder; "" for the dialog's own
};

void OpenByTypedName(const TypedName& c) {
  SCOPED_TRACE(c.name);
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "FilePath", journey.folder().string());
  std::filesystem::create_directories(journey.folder() / c.folder);
  const std::filesystem::path wanted = journey.WriteDrawing((std::filesystem::path(c.folder) / "WANTED.MPZ").string());
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  const QString typed = c.whole_path ? QString::fromStdString(wanted.string()) : QStringLiteral("WANTED.MPZ");
  bool shown = false;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    shown = true;
    journeys::TypeFileNameAndReturn(dialog, typed);
    EXPECT_FALSE(dialog->isVisible()) << "Return left the open dialog open";
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
  ASSERT_TRUE(journey.answers_used() && shown) << "the open dialog did not show";
  // The typed drawing opens its window from the event loop.
  journey.WaitUntil([&journey, &wanted] { return journey.DrawingPath() == wanted; });
  EXPECT_EQ(journey.DrawingPath(), wanted) << "the typed drawing was not opened";
}

TEST(OpenTypedNameJourney, WholePathInTheDialogsFolder) { OpenByTypedName({"whole path", true, ""}); }
TEST(OpenTypedNameJourney, WholePathInAnotherFolder) { OpenByTypedName({"other folder", true, "sub"}); }
TEST(OpenTypedNameJourney, BareNameInTheDialogsFolder) { OpenByTypedName({"bare name", false, ""}); }

}  // namespace

namespace {

// A drawing open already, with a line drawn and not saved, opened again
// through the open dialog from another drawing's window, its whole path
// typed: its own window comes to the front, no second
// window opens and no question is asked; the line is still there and
// Ctrl+S writes it, the other drawing's file staying as it was.
TEST(OpenTypedNameJourney, ADrawingOpenAlreadyComesToTheFrontWithItsChanges) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "FilePath", journey.folder().string());
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    doc.AddCircle(20000.5, 15000.25, 1500.75, 0, 0);
  });
  const std::filesystem::path other = journey.WriteDrawing("OTHER.MPX", [](document::COrvaneDoc& doc) {
    doc.AddText("OTHER", 40000, 15000.5, 0);
  });
  const std::filesystem::path other_before = journey.folder() / "BEFORE_OTHER.MPX";
  std::filesystem::copy_file(other, other_before);
  journey.Start(std::vector<std::filesystem::path>{plan, other});
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("1 PLAN.MPX")});
  journeys::RunSteps(journey, {journeys::Typed("LINE"), journeys::At(5000.5, 20000.5), journeys::At(15000.5, 20000.5),
                               journeys::Esc(), journeys::Esc()});
  const journeys::DrawingPoint from = journeys::Landed(5000.5, 20000.5), to = journeys::Landed(15000.5, 20000.5);
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("2 OTHER.MPX")});
  ASSERT_EQ(journey.DrawingPath(), other);

  const QString typed = QString::fromStdString(plan.string());
  journey.AnswerNextDialog([&](QWidget* dialog) { journeys::TypeFileNameAndReturn(dialog, typed); });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
  ASSERT_TRUE(journey.answers_used()) << "the open dialog did not show";
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == plan; })) << "PLAN.MPX's window did not come to the front";
  journey.Settle();
  EXPECT_EQ(journeys::WindowTitlesInOpeningOrder(journey), (QStringList{QStringLiteral("PLAN.MPX"), QStringLiteral("OTHER.MPX")}));
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(journey.ShowsFigureAt({10000.5, 20000.5}, 3)) << "the line drawn is not shown";

  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(plan);
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_TRUE(saved.HoldsLine({from.x, from.y}, {to.x, to.y})) << saved.Describe();
  EXPECT_TRUE(saved.HoldsCircle({20000.5, 15000.25}, 1500.75)) << saved.Describe();
  const journeys::DrawingDiff other_diff = journeys::IndependentDiff(other_before, other);
  ASSERT_TRUE(other_diff.read) << other_diff.error;
  EXPECT_TRUE(other_diff.same()) << other_diff.Describe();
}

}  // namespace
