// A dimensioned plan through a JWC file and back, in the real window: the
// dimension drawn with DIM, the drawing saved as JWC through 名前をつけて保存
// and its write sheet, closed, opened again from the JWC file through
// ファイル/開く and its read sheet, and saved as a plain native drawing. The
// independent reader finds the dimension's value text as the drawing first
// had it: its height, its place and its characters' spacing (never
// negative, so that the digits do not run into each other). A JWC file
// whose figure holds no number is refused through the same open, with the
// message of its damage, and opens no window; a drawing with a figure
// past the file's floats is not saved as JWC, and the older file of its
// name stays.
#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "document/paper.h"
#include "exchange/jwc/jwc_file.h"
#include "journeys/file_menu_steps.h"
#include "journeys/journey_steps.h"
#include "platform/atomic_file.h"
#include "view/qt/drawing_view.h"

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

// Saves the shown drawing as PLAN.JWC through 名前をつけて保存 and its
// write sheet, closes it, opens the JWC file through ファイル/開く and its
// read sheet, and saves that as BACK.MPX: the independent reader's view of
// the drawing that came back.
journeys::IndependentDrawing ThroughJwcAndBack(Journey& journey) {
  journeys::IndependentDrawing back;
  const std::filesystem::path jwc = journey.folder() / "PLAN.JWC";
  QString sheet_title;
  journeys::SaveAsThroughTheMenu(journey, jwc, QStringLiteral("JWCﾌｧｲﾙ"), /*write_sheet=*/true, &sheet_title);
  // The write sheet names the file it is about to write, not the one the
  // drawing was opened from.
  EXPECT_EQ(sheet_title, QStringLiteral("JWC書き込み : ") + QString::fromStdString(jwc.string()));

  // Closed, and opened again from the JWC file.
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  if (!journey.WaitUntil([&journey] { return journey.view() == nullptr; })) {
    ADD_FAILURE() << "the JWC drawing's window stays";
    return back;
  }
  journey.AnswerNextDialog([](QWidget* dialog) {
    journeys::TypeFileNameAndReturn(dialog, QStringLiteral("PLAN.JWC"));
    EXPECT_FALSE(dialog->isVisible()) << "Return left the open dialog open";
  });
  journey.AnswerNextDialogWith(QStringLiteral("OK"));  // the JWC read sheet
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
  if (!journey.answers_used()) {
    ADD_FAILURE() << "the open dialog or the JWC read sheet did not show";
    return back;
  }
  if (!journey.WaitUntil([&journey] { return journey.view() != nullptr; })) {
    ADD_FAILURE() << "the JWC drawing did not open";
    return back;
  }
  EXPECT_EQ(journey.DrawingPath(), jwc);

  const std::filesystem::path back_file = journey.folder() / "BACK.MPX";
  journeys::SaveAsThroughTheMenu(journey, back_file, QStringLiteral("ORVANE単一図面ﾌｧｲﾙ"), /*write_sheet=*/false);
  back = journeys::ReadIndependently(back_file);
  return back;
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

  const journeys::IndependentDrawing back = ThroughJwcAndBack(journey);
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

// A plan at 1:99 on A3, whose scale's reciprocal falls a hair below 99:
// its lines and arc, off layer 1 and at fractional, negative and large
// coordinates, come back where they were to within half the step of the
// file's single-precision units (420 / 518 x 99 mm each: 0.00015 at 4000,
// 0.0012 at 30000), at the same scale.
TEST(JwcDimensionJourney, FiguresComeBackWhereTheyWereAtAScaleOf1To99) {
  Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const double scale = 1.0 / 99;
  journey.Start(journey.WriteDrawing("PLAN.MPX", [scale](document::COrvaneDoc& doc) {
    document::PageSettings& page = doc.page_settings();
    page.drawing_scale = scale;
    page.paper_size_index = 4;
    page.paper_width = 420;
    page.paper_height = 297;
    page.paper_origin_x = 0;
    page.paper_origin_y = 297 / scale;
    document::UpdatePaperFrame(doc);
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = 5;
    a.color = 3;
    a.ltype = 2;
    doc.AddLine(1250.5, 800.25, -3777.125, 4000.75, 0, 0);
    doc.AddLine(30987.625, 20123.375, 0.3, -0.7, 0, 0);
    a.layer = 7;
    doc.AddArc(2500.5, -1200.25, 750.125, 30, 200, 0, 0);
  }));
  const journeys::IndependentDrawing drawn = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(drawn.read) << drawn.error;
  ASSERT_EQ(drawn.lines.size(), 2u) << drawn.Describe();
  ASSERT_EQ(drawn.arcs.size(), 1u) << drawn.Describe();

  const journeys::IndependentDrawing back = ThroughJwcAndBack(journey);
  ASSERT_TRUE(back.read) << back.error;
  EXPECT_NEAR(back.scale, drawn.scale, 1e-12) << back.Describe();
  // Half a float step of the largest of the values in JWC units, in
  // drawing units.
  const double unit = 420.0 / 518 * 99;
  const auto tight = [unit](std::initializer_list<double> values) {
    double largest = 0;
    for (double v : values) largest = std::max(largest, std::fabs(v) / unit);
    const float f = static_cast<float>(largest);
    return (std::nextafter(f, INFINITY) - f) / 2 * unit * (1 + 1e-6);
  };
  ASSERT_EQ(back.lines.size(), drawn.lines.size()) << back.Describe();
  for (const journeys::SavedLine& line : drawn.lines) {
    EXPECT_TRUE(back.HoldsLine({line.x1, line.y1}, {line.x2, line.y2},
                               tight({line.x1, line.y1, line.x2, line.y2})))
        << "the line from " << line.x1 << "," << line.y1 << " to " << line.x2 << "," << line.y2
        << " moved\n" << back.Describe();
  }
  for (const journeys::SavedLine& line : back.lines) {
    EXPECT_EQ(line.layer, 5) << back.Describe();
    EXPECT_EQ(line.ltype, 2) << back.Describe();
  }
  const journeys::SavedRound& arc = drawn.arcs[0];
  EXPECT_TRUE(back.HoldsArc({arc.x, arc.y}, arc.r, arc.start, arc.end, tight({arc.x, arc.y}))) << back.Describe();
  ASSERT_EQ(back.arcs.size(), 1u) << back.Describe();
  EXPECT_EQ(back.arcs[0].layer, 7) << back.Describe();
}

// A drawing saved as JWC through the window, whose first line's x the
// file then holds as no number (a damaged copy): ファイル/開く and the read
// sheet's OK bring the message of the damage with the file's name, no
// window opens, and the file stays as it was.
TEST(JwcDimensionJourney, AFileWhoseFigureHoldsNoNumberIsRefusedWithItsMessage) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "FilePath", journey.folder().string());
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = 6;
    a.color = 4;
    doc.AddLine(1250.5, 800.25, -3777.125, 4000.75, 0, 0);
    doc.AddArc(2500.5, -1200.25, 750.125, 30, 200, 0, 0);
  }));
  const std::filesystem::path jwc = journey.folder() / "PLAN.JWC";
  journeys::SaveAsThroughTheMenu(journey, jwc, QStringLiteral("JWCﾌｧｲﾙ"), /*write_sheet=*/true);
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  ASSERT_TRUE(journey.WaitUntil([&journey] { return journey.view() == nullptr; })) << "the window stays";

  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(jwc, &bytes));
  ASSERT_GT(bytes.size(), exchange::jwc::kJwcExtendedRecordsOffset + exchange::jwc::kJwcLineRecordSize);
  ASSERT_EQ(bytes[22], 'f') << "not the extended layout";
  const float no_number = std::nanf("");
  std::memcpy(bytes.data() + exchange::jwc::kJwcExtendedRecordsOffset, &no_number, sizeof no_number);
  ASSERT_TRUE(platform::WriteFileAtomically(jwc, bytes));

  QString told;
  journey.AnswerNextDialog([](QWidget* dialog) {
    journeys::TypeFileNameAndReturn(dialog, QStringLiteral("PLAN.JWC"));
    EXPECT_FALSE(dialog->isVisible()) << "Return left the open dialog open";
  });
  journey.AnswerNextDialogWith(QStringLiteral("OK"));  // the JWC read sheet
  journey.AnswerNextDialog(journeys::KeepMessage(&told));
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("開く")});
  ASSERT_TRUE(journey.answers_used()) << "the open dialog, the read sheet or the message did not show; shown: "
                                      << journey.ActiveDialogTitle().toStdString();
  EXPECT_EQ(told, QString::fromUtf8(exchange::jwc::kJwcBadCoordinateMessage) + QLatin1Char('\n') +
                      QString::fromStdString(jwc.string()));
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << "a dialog stays: " << journey.ActiveDialogTitle().toStdString();
  EXPECT_EQ(journey.view(), nullptr) << "a window opened";
  EXPECT_TRUE(journeys::WindowTitlesInOpeningOrder(journey).isEmpty())
      << journeys::WindowTitlesInOpeningOrder(journey).join(" | ").toStdString();
  std::string after;
  ASSERT_TRUE(platform::ReadWholeFile(jwc, &after));
  EXPECT_TRUE(after == bytes) << "the refused file changed";
}

// A drawing whose second line ends at 1e41 (past the largest float in JWC
// units) saved as JWC through 名前をつけて保存 over an older file of that
// name: after はい to replacing it and the write sheet's OK the message
// says it cannot be saved, the older file stays byte for byte, and the
// drawing stays the one of its own file with both lines.
TEST(JwcDimensionJourney, AFigurePastTheFilesFloatsIsNotSavedAndTheOlderFileStays) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "FilePath", journey.folder().string());
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = 6;
    a.color = 4;
    doc.AddLine(1250.5, 800.25, -3777.125, 4000.75, 0, 0);
    doc.AddLine(0.5, 0.25, 1e41, 10.5, 0, 0);
  });
  journey.Start(plan);
  const std::filesystem::path jwc = journey.folder() / "PLAN.JWC";
  const std::string older = "an older file of this name\n";
  ASSERT_TRUE(platform::WriteFileAtomically(jwc, older));

  QString told;
  bool sheet_shown = false;
  journey.AnswerNextDialog([&journey, &told, &sheet_shown, jwc](QWidget* dialog) {
    journeys::ChooseWithKeys(dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")),
                             QStringLiteral("JWCﾌｧｲﾙ"));
    // The question whether to replace the older file, the write sheet, the
    // message: each shows while the answer before it is handled.
    journeys::AnswerModalWithin([&journey, &told, &sheet_shown](QWidget*) {
      journeys::AnswerModalWithin([&journey, &told, &sheet_shown](QWidget*) {
        sheet_shown = true;
        journeys::AnswerModalWithin(journeys::KeepMessage(&told));
        journey.ClickDialogButton(QStringLiteral("OK"));
      });
      journey.ClickDialogButton(QStringLiteral("はい"));
    });
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(jwc.string()));
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("名前をつけて保存")});
  ASSERT_TRUE(journey.answers_used()) << "名前をつけて保存 did not show";
  ASSERT_TRUE(journey.WaitUntil([&told] { return !told.isEmpty(); })) << "no message came";
  EXPECT_TRUE(sheet_shown);
  EXPECT_TRUE(journey.WaitUntil([&journey] { return journey.ActiveDialog() == nullptr; }))
      << "a dialog stays: " << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(told.startsWith(QString::fromUtf8(exchange::jwc::kJwcCoordinateTooLargeMessage))) << told.toStdString();
  std::string after;
  ASSERT_TRUE(platform::ReadWholeFile(jwc, &after));
  EXPECT_EQ(after, older);
  EXPECT_EQ(journey.DrawingPath(), plan);
  EXPECT_EQ(journeys::LivePrimitives(journey.view()->document(), geometry::OBJ_LINE).size(), 2u);
}

}  // namespace
