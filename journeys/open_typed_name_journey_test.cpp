// The open dialog with the name typed into its name box, as a user does who
// knows where the drawing lies: a whole path (in the dialog's folder or in
// another one) or a bare name, then Return, opens that drawing.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <filesystem>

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
