// A dimensioned plan through a JWC file and back, in the real window: the
// dimension drawn with DIM, the drawing saved as JWC through 名前をつけて保存
// and its write sheet, closed, opened again from the JWC file through
// ファイル/開く and its read sheet, and saved as a plain native drawing. The
// independent reader finds the dimension's value text as the drawing first
// had it: its height, its place and its characters' spacing (never
// negative, so that the digits do not run into each other).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "journeys/file_menu_steps.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::Journey;
using journeys::SavedText;

// The texts of the saved drawing that read `string`, from the lowest up.
std::vector<SavedText> TextsReading(const journeys::IndependentDrawing& saved, const std::string& string) {
  std::vector<SavedText> found;
  for (const SavedText& t : saved.texts)
    if (t.string == string) found.push_back(t);
  std::sort(found.begin(), found.end(), [](const SavedText& a, const SavedText& b) { return a.y < b.y; });
  return found;
}

TEST(JwcDimensionJourney, TheValueTextComesBackAsItWasDrawn) {
  Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "FilePath", journey.folder().string());
  journey.Start(journey.WriteDrawing("PLAN.MPX"));

  // An 8 m dimension, its line above the measured points, finished from
  // the chain menu of the right button.
  journey.AnswerNextDialogWith(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("DIM"));
  ASSERT_TRUE(journey.answers_used()) << "DIM showed no option dialog";
  journey.TypeLine(QStringLiteral("0,0"));
  journey.TypeLine(QStringLiteral("8000,0"));
  journey.Click(journey.ViewPoint(0.4, 0.3));
  journey.AnswerNextMenuWith(QStringLiteral("作図終了"));
  journey.RightClick(journey.ViewPoint(0.6, 0.2));
  ASSERT_TRUE(journey.answers_used()) << "the right button at the chain step opened no menu";
  if (journey.prompt() == QStringLiteral("数値の記入位置を指示")) journey.Click(journey.ViewPoint(0.4, 0.25));
  // Escape at the next dimension's first point: the option dialog again,
  // whose キャンセル ends the command.
  journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
  journey.Escape();
  EXPECT_TRUE(journey.answers_used()) << "Escape did not bring DIM's option dialog back";
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  journey.Save();
  const journeys::IndependentDrawing drawn = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(drawn.read) << drawn.error;

  const std::filesystem::path jwc = journey.folder() / "PLAN.JWC";
  QString sheet_title;
  journeys::SaveAsThroughTheMenu(journey, jwc, QStringLiteral("JWCﾌｧｲﾙ"), /*write_sheet=*/true, &sheet_title);
  // The write sheet names the file it is about to write, not the one the
  // drawing was opened from.
  EXPECT_EQ(sheet_title, QStringLiteral("JWC書き込み : ") + QString::fromStdString(jwc.string()));

  // Closed, and opened again from the JWC file.
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  ASSERT_TRUE(journey.WaitUntil([&journey] { return journey.view() == nullptr; }))
      << "the JWC drawing's window stays";
  journey.AnswerNextDialog([](QWidget* dialog) {
    journeys::TypeFileNameAndReturn(dialog, QStringLiteral("PLAN.JWC"));
    EXPECT_FALSE(dialog->isVisible()) << "Return left the open dialog open";
  });
  journey.AnswerNextDialogWith(QStringLiteral("OK"));  // the JWC read sheet
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
  ASSERT_TRUE(journey.answers_used()) << "the open dialog or the JWC read sheet did not show";
  ASSERT_TRUE(journey.WaitUntil([&journey] { return journey.view() != nullptr; })) << "the JWC drawing did not open";
  ASSERT_EQ(journey.DrawingPath(), jwc);

  const std::filesystem::path back_file = journey.folder() / "BACK.MPX";
  journeys::SaveAsThroughTheMenu(journey, back_file, QStringLiteral("ORVANE単一図面ﾌｧｲﾙ"), /*write_sheet=*/false);
  const journeys::IndependentDrawing back = journeys::ReadIndependently(back_file);
  ASSERT_TRUE(back.read) << back.error;

  // The values as DIM wrote them (the dimension and the one its chain
  // step placed): centred on their dimension lines, above them. The JWC
  // file holds them in full-width characters (the write sheet's default),
  // each as wide as the text's character width.
  const std::vector<SavedText> drawn_values = TextsReading(drawn, "8,000.00");
  const std::vector<SavedText> values_back = TextsReading(back, "８，０００．００");
  ASSERT_FALSE(drawn_values.empty()) << drawn.Describe();
  ASSERT_EQ(values_back.size(), drawn_values.size()) << back.Describe();
  // A JWC file keeps sizes in tenths of a millimetre on the paper: 10
  // drawing units at the drawing's 1:100.
  const double size_step = 10.5;
  for (std::size_t i = 0; i < drawn_values.size(); ++i) {
    const SavedText& before = drawn_values[i];
    const SavedText& after = values_back[i];
    SCOPED_TRACE("the value above y " + std::to_string(before.y));
    ASSERT_EQ(before.origin % 4, 1) << drawn.Describe();
    EXPECT_NEAR(after.char_height, before.char_height, size_step) << back.Describe();
    EXPECT_NEAR(after.spacing, before.spacing, size_step) << "the digits' interval\n" << back.Describe();
    EXPECT_GE(after.spacing, 0) << "the digits run into each other\n" << back.Describe();
    EXPECT_NEAR(after.angle, before.angle, 1e-3);
    EXPECT_NEAR(after.y, before.y, size_step) << "the value left its dimension line\n" << back.Describe();
    // Still centred on the dimension line: the middle of its eight
    // characters' run where the value's base point was.
    const double run = 8 * after.char_width + 7 * after.spacing;
    const int along = after.origin % 4;
    const double middle = along == 0 ? after.x + run / 2 : along == 1 ? after.x : after.x - run / 2;
    EXPECT_NEAR(middle, before.x, size_step) << back.Describe();
  }
}

}  // namespace
