// Dimensions, hatching and text editing through the real window.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QtWidgets/QPlainTextEdit>

#include "app/qt/main_window.h"
#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::DrawingPoint;

// DIM between two typed points, a click for the direction, then the right
// button at the chain step opens the chain menu, and its finish writes the
// value text.
TEST(DimensionJourney, RightButtonAtTheChainStepFinishesWithTheValueText) {
  journeys::Journey journey;
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journey.AnswerNextDialogWith(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("DIM"));
  ASSERT_TRUE(journey.answers_used()) << "DIM showed no option dialog";
  EXPECT_EQ(journey.running_command(), QStringLiteral("DIM"));
  journey.TypeLine(QStringLiteral("0,0"));
  journey.TypeLine(QStringLiteral("4000,0"));
  journey.Click(journey.ViewPoint(0.4, 0.3));
  EXPECT_EQ(journey.prompt(), QStringLiteral("第２寸法線の記入位置を指示"));
  journey.AnswerNextMenuWith(QStringLiteral("作図終了"));
  journey.RightClick(journey.ViewPoint(0.6, 0.2));
  EXPECT_TRUE(journey.answers_used()) << "the right button at the chain step opened no menu";
  // A value that does not fit between the marks asks for its place.
  if (journey.prompt() == QStringLiteral("数値の記入位置を指示")) journey.Click(journey.ViewPoint(0.4, 0.25));
  EXPECT_EQ(journey.prompt(), QStringLiteral("寸法線の第１点を指示"));
  // Escape at the first point goes back to the option dialog; its Cancel
  // ends the command.
  journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
  journey.Escape();
  EXPECT_TRUE(journey.answers_used());
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const std::string records(reinterpret_cast<const char*>(back->records()),
                            static_cast<std::size_t>(back->used_count()) * geometry::kRecordSize);
  EXPECT_NE(records.find("4,000.00"), std::string::npos) << "the value text is not in the drawing read back";
}

// With the selection asked for, the right button ends TMOD.
TEST(TextEditJourney, RightButtonEndsTheSelectionStep) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  journey.TypeLine(QStringLiteral("TMOD"));
  EXPECT_EQ(journey.running_command(), QStringLiteral("TEDIT"));
  journey.RightClick(journey.ViewPoint(0.5, 0.5));
  EXPECT_TRUE(journeys::CommandEnds(journey)) << "TMOD still runs after the right button";
}

// HATCH picks its boundary edges one click each (Shift keeps the
// selection going); the hatch is in the saved drawing.
TEST(HatchJourney, SingleClicksPickTheBoundary) {
  journeys::Journey journey;
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    const double x0 = 50, y0 = -250, x1 = 250, y1 = -50;
    for (geometry::PrimitiveRecord r :
         {journeys::LineRecord(doc, x0, y0, x1, y0), journeys::LineRecord(doc, x1, y0, x1, y1),
          journeys::LineRecord(doc, x1, y1, x0, y1), journeys::LineRecord(doc, x0, y1, x0, y0)})
      doc.AddPrimitive(1, &r);
  }));
  const auto before = journeys::LivePrimitives(*journey.ReadBack(), geometry::OBJ_LINE).size();
  journey.AnswerNextDialogWith(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("HATCH"));
  EXPECT_TRUE(journey.answers_used()) << "HATCH showed no option dialog";
  EXPECT_EQ(journey.running_command(), QStringLiteral("HATCH"));
  journey.Click({150, -250}, Qt::LeftButton, Qt::ShiftModifier);
  journey.Click({250, -150}, Qt::LeftButton, Qt::ShiftModifier);
  journey.Click({150, -50}, Qt::LeftButton, Qt::ShiftModifier);
  journey.Click({50, -150});
  // The last edge closes the boundary and the hatch goes into the drawing.
  EXPECT_TRUE(journey.WaitUntil([&journey] { return journey.frame().ActiveDocument()->IsModified(); }))
      << "the closed boundary made no hatch";
  journey.Escape();
  journey.Escape();
  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_GT(back->live_count(), static_cast<int>(before)) << "no hatch was made";
}

// A running LEADER, its dialog answered: the leader placed from
// (20000.5, 20000.25) to (25000.5, 24000.25), then the right button brings
// the dialog back, whose キャンセル ends the command.
void PlaceLeaderAndEnd(journeys::Journey& journey) {
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("引き出し線の開始点を指示")));
  journey.Click({20000.5, 20000.25});
  journey.Click({25000.5, 24000.25});
  journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
  journey.RightClick({57000, 40000});
  EXPECT_TRUE(journey.answers_used()) << "the right button did not bring the dialog back";
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
}

// LEADER in its figure mode with the elliptic frame chosen on the text
// page, a text of two lines (kanji and full-width letters), the leader's
// lines on layer 7 in colour 3 and its text in colour 4: the frame, made
// from the dialog's aspect ratio alone (0.4), is grown round the text and
// runs through its corners, and the shelf is cut where it meets the frame.
// The arc the drawing held is kept; Ctrl+Z takes the leader away and
// Ctrl+A brings it back as it was.
TEST(LeaderJourney, AnEllipticFrameGoesRoundTheWholeText) {
  constexpr int kTextWanted = 119, kTextBox = 1070, kEllipseFrame = 1209;
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Leader", "Mode", 1u);
  journey.SetSetting("Leader", "LLayer", 7u);
  journey.SetSetting("Leader", "LColor", 3u);
  journey.SetSetting("Leader", "TColor", 4u);
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddArc(30000.5, 12000.25, 1500.75, 300, 60, 0, 0), {3, 5, 0, 2, 1});
  }));
  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "BEFORE.MPX");
  journey.AnswerNextDialog([&journey](QWidget* dialog) {
    ASSERT_TRUE(journeys::ClickTab(dialog, QStringLiteral("文字")));
    if (!journeys::BoxTicked(journey, kTextWanted)) journeys::ClickControl(journey, kTextWanted);
    journeys::TypeOverMultiLine(journey, kTextBox, "一階\n床ＡＢ");
    journeys::ClickControl(journey, kEllipseFrame);
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journey.TypeLine(QStringLiteral("LEADER"));
  ASSERT_TRUE(journey.answers_used()) << "LEADER showed no option dialog";
  ASSERT_NO_FATAL_FAILURE(PlaceLeaderAndEnd(journey));
  journey.Save();
  const std::filesystem::path after = journeys::KeepSavedDrawing(journey, "AFTER.MPX");

  const journeys::DrawingDiff diff = journeys::IndependentDiff(before, after);
  ASSERT_TRUE(diff.read) << diff.error;
  EXPECT_TRUE(diff.ChangesInPlace().empty()) << "the leader changed what the drawing held\n" << diff.Describe();
  EXPECT_TRUE(diff.OnlyBefore().empty()) << diff.Describe();

  const journeys::IndependentDrawing saved = journeys::ReadIndependently(after);
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.ellipses.size(), 1u) << saved.Describe();
  ASSERT_EQ(saved.texts.size(), 1u) << saved.Describe();
  const journeys::SavedEllipse& frame = saved.ellipses[0];
  const journeys::SavedText& text = saved.texts[0];
  EXPECT_EQ(text.string, "一階\r\n床ＡＢ");
  EXPECT_EQ(text.color, 4);
  EXPECT_EQ(frame.layer, 7);
  EXPECT_EQ(frame.color, 3);
  EXPECT_NEAR(frame.yr / frame.xr, 0.4, 1e-9) << "the frame lost the dialog's aspect ratio";
  // Where a point lies against the frame: 1 on it, below 1 inside.
  const auto against_frame = [&frame](double x, double y) {
    const double a = frame.rotate * M_PI / 180, dx = x - frame.x, dy = y - frame.y;
    const double u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
    return (u / frame.xr) * (u / frame.xr) + (v / frame.yr) * (v / frame.yr);
  };
  // The text's lower left corner, where it stands, and the opposite one,
  // as far the other side of the frame's centre.
  EXPECT_GT(frame.x - text.x, text.char_height) << saved.Describe();
  EXPECT_GT(frame.y - text.y, text.char_height / 2) << saved.Describe();
  EXPECT_NEAR(against_frame(text.x, text.y), 1, 1e-9) << "the frame misses the text's corner\n" << saved.Describe();
  // The shelf ends on the frame.
  const journeys::SavedLine* shelf = nullptr;
  for (const journeys::SavedLine& line : saved.lines)
    if (line.y1 == line.y2 && (!shelf || line.x2 - line.x1 > shelf->x2 - shelf->x1)) shelf = &line;
  ASSERT_NE(shelf, nullptr) << saved.Describe();
  EXPECT_NEAR(against_frame(shelf->x2, shelf->y2), 1, 1e-9) << "the shelf stops short of the frame\n" << saved.Describe();

  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Save();
  const journeys::DrawingDiff undone = journeys::DiffSinceKept(journey, before);
  EXPECT_TRUE(undone.same()) << "Ctrl+Z left\n" << undone.Describe();
  journey.Key(Qt::Key_A, Qt::ControlModifier);
  journey.Save();
  const journeys::DrawingDiff redone = journeys::DiffSinceKept(journey, after);
  EXPECT_TRUE(redone.same()) << "Ctrl+A gave\n" << redone.Describe();
}

// LEADER's text as the settings keep it (UTF-8, as a loaded user profile
// leaves it): the dialog's text page shows it as written; a text typed over
// it (kanji whose second byte is a backslash's, ソ and 能) is the one the
// saved drawing's leader holds, on the colour the settings give, and the
// one the settings file the program's end writes keeps, readable.
TEST(LeaderJourney, TheTextKeptInTheSettingsIsShownAndTheTypedOneKept) {
  constexpr int kTextWanted = 119, kTextBox = 1070;
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Leader", "Mode", 1u);
  journey.SetSetting("Leader", "TColor", 4u);
  journey.SetSetting("Leader", "Text", std::string("仕上げ表示"));
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddArc(30000.5, 12000.25, 1500.75, 300, 60, 0, 0), {3, 5, 0, 2, 1});
  }));
  QString shown;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    ASSERT_TRUE(journeys::ClickTab(dialog, QStringLiteral("文字")));
    if (!journeys::BoxTicked(journey, kTextWanted)) journeys::ClickControl(journey, kTextWanted);
    QWidget* box = journeys::DialogControl(journey, kTextBox);
    auto* edit = box ? qobject_cast<QPlainTextEdit*>(box) : nullptr;
    if (!edit && box) edit = box->findChild<QPlainTextEdit*>();
    ASSERT_NE(edit, nullptr) << "no text box";
    shown = edit->toPlainText();
    journeys::TypeOverMultiLine(journey, kTextBox, "壁ソ能");
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journey.TypeLine(QStringLiteral("LEADER"));
  ASSERT_TRUE(journey.answers_used()) << "LEADER showed no option dialog";
  EXPECT_EQ(shown.toStdString(), "仕上げ表示");
  ASSERT_NO_FATAL_FAILURE(PlaceLeaderAndEnd(journey));
  journey.Save();
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.texts.size(), 1u) << saved.Describe();
  EXPECT_EQ(saved.texts[0].string, "壁ソ能");
  EXPECT_EQ(saved.texts[0].color, 4);
  ASSERT_EQ(saved.arcs.size(), 1u) << "the arc the drawing held\n" << saved.Describe();
  EXPECT_EQ(saved.arcs[0].layer, 3);
  EXPECT_EQ(saved.arcs[0].r, 1500.75);

  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("アプリケーションの終了")});
  ASSERT_TRUE(journey.WaitUntil([&] { return !journey.frame().isVisible(); })) << "the program did not end";
  journey.EndProgram();
  std::ifstream in(journey.SettingsFile(), std::ios::binary);
  const std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(settings.find("壁ソ能"), std::string::npos) << "the settings file does not keep the typed text readable";
}

// ARROW with the cut-back head (the dialog's second figure) at both ends,
// on a polyline of two members off the current attributes, picked on its
// second member: the heads stand at the polyline's two ends and it is cut
// back by the head length there, one polyline still, with its layer,
// colour, line type and width; the corner is left alone. The arc the
// drawing held is kept; Ctrl+Z gives the drawing back as it was.
TEST(ArrowJourney, CutBackHeadsGoToBothEndsOfATwoMemberPolyline) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Arrow", "Figure", 1u);
  journey.SetSetting("Arrow", "AnEnd", 1u);
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    journeys::GiveAttributes(doc, doc.AddArc(30000.5, 12000.25, 1500.75, 300, 60, 0, 0), {3, 5, 0, 2, 1});
    document::CurrentAttributes& current = doc.current_attributes();
    current.layer = 6, current.color = 2, current.ltype = 3, current.width = 2;
    journeys::AddPolyline(doc, {{40000, 25000.5}, {45000.5, 25000.5}, {45000.5, 30000.25}});
  }));
  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "BEFORE.MPX");
  journey.AnswerNextDialogWith(QStringLiteral("OK"));
  journey.TypeLine(QStringLiteral("ARROW"));
  ASSERT_TRUE(journey.answers_used()) << "ARROW showed no option dialog";
  journey.Click({45000.5, 28000});
  journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
  journey.RightClick({57000, 40000});
  EXPECT_TRUE(journey.answers_used()) << "the right button did not bring the dialog back";
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  journey.Save();

  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.polylines.size(), 1u) << "the polyline was broken up\n" << saved.Describe();
  const journeys::SavedPolyline& cut = saved.polylines[0];
  EXPECT_EQ(cut.corners,
            (std::vector<std::array<double, 2>>{{41000, 25000.5}, {45000.5, 25000.5}, {45000.5, 29000.25}}))
      << saved.Describe();
  EXPECT_EQ(cut.layer, 6);
  EXPECT_EQ(cut.color, 2);
  EXPECT_EQ(cut.ltype, 3);
  EXPECT_EQ(cut.width, 2);
  // Each head: three lines, two from its tip at an end of the polyline.
  for (const std::array<double, 2>& tip : {std::array<double, 2>{40000, 25000.5}, std::array<double, 2>{45000.5, 30000.25}}) {
    int from_tip = 0;
    for (const journeys::SavedLine& line : saved.lines)
      if ((line.x2 == tip[0] && line.y2 == tip[1]) || (line.x1 == tip[0] && line.y1 == tip[1])) ++from_tip;
    EXPECT_EQ(from_tip, 2) << "no head at (" << tip[0] << ", " << tip[1] << ")\n" << saved.Describe();
  }
  EXPECT_EQ(saved.lines.size(), 6u) << saved.Describe();
  ASSERT_EQ(saved.arcs.size(), 1u);
  EXPECT_EQ(saved.arcs[0].start, 300);
  EXPECT_EQ(saved.arcs[0].end, 60);
  EXPECT_EQ(saved.arcs[0].layer, 3);

  journey.Key(Qt::Key_Z, Qt::ControlModifier);
  journey.Save();
  const journeys::DrawingDiff undone = journeys::DiffSinceKept(journey, before);
  EXPECT_TRUE(undone.same()) << "Ctrl+Z left\n" << undone.Describe();
}

}  // namespace
