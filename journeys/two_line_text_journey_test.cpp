// A text of two lines typed in TEXT's dialog, through the real window: 寝室A,
// Return, 6畳 typed into its edit, OK, the text placed with a click. The
// saved file holds the line break as CR LF (the independent reader's
// string), and the text read back is laid out on two lines: its outline is
// two character heights tall. A height beyond the numbers is refused by the
// dialog, and an offset beyond them moves no text. Two lines another
// program put on the clipboard paste as such a text.
#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPlainTextEdit>

#include <cmath>
#include <string>

#include "commands/text/text_entry_dialog.h"
#include "journeys/drawn_figures.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/text_layout.h"

namespace {

using journeys::Journey;

// After a text was placed: the right button brings TEXT's dialog back for
// the next text, whose キャンセル ends the command; the drawing saved with
// Ctrl+S and read back by the independent reader.
journeys::IndependentDrawing EndedAndSaved(Journey& journey) {
  journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
  journey.RightClick(journey.ViewPoint(0.9, 0.1));
  EXPECT_TRUE(journey.answers_used()) << "the right button did not bring TEXT's dialog back";
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  journey.Save();
  return journeys::ReadIndependently(journey.DrawingPath());
}

// TEXT's text placed with a click once it asks for its place, then
// EndedAndSaved: the drawing holds that one text, its string `stored`.
journeys::IndependentDrawing PlacedAndSaved(Journey& journey, const std::string& stored) {
  EXPECT_TRUE(journeys::PromptShows(journey, QStringLiteral("文字の位置を指示"))) << journey.prompt().toStdString();
  journey.Click(journey.ViewPoint(0.4, 0.4));
  journeys::IndependentDrawing saved = EndedAndSaved(journey);
  EXPECT_TRUE(saved.read) << saved.error;
  EXPECT_EQ(saved.texts.size(), 1u) << saved.Describe();
  if (saved.texts.size() == 1) EXPECT_EQ(saved.texts[0].string, stored);
  return saved;
}

// The one text of the drawing read back is laid out on two lines of
// `height`: its outline is two character heights tall.
void ExpectLaidOutOnTwoLines(const Journey& journey, double height) {
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  const geometry::PrimitiveRecord* text = journeys::OnlyLivePrimitive(*back, geometry::OBJ_TEXT);
  ASSERT_NE(text, nullptr);
  text::TextLayoutContext context;
  context.drawing_scale = back->page_settings().drawing_scale;
  double xs[5], ys[5];
  text::GetTextOutline(text, back->used_count() - static_cast<int>(text - back->records()), context, xs, ys);
  const double tall = std::hypot(xs[1] - xs[0], ys[1] - ys[0]);
  EXPECT_GE(tall, 2 * height - 1e-6) << "the text is laid out on one line";
  EXPECT_LT(tall, 3 * height) << "the text is laid out on more than two lines";
}

TEST(TwoLineTextJourney, TheDialogsLineBreakIsStoredAndLaidOut) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));

  journey.AnswerNextDialog([&journey](QWidget* dialog) {
    auto* edit = dialog->findChild<QPlainTextEdit*>();
    ASSERT_NE(edit, nullptr) << "TEXT's dialog has no text edit";
    // The window system activates the dialog it shows.
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog)) << "TEXT's dialog never became active";
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, Qt::NoModifier, edit->viewport()->rect().center());
    ASSERT_TRUE(edit->hasFocus()) << "the click left the text edit without the focus";
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    journey.Type(QStringLiteral("寝室A"));
    journey.Key(Qt::Key_Return);
    journey.Type(QStringLiteral("6畳"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("寝室A\n6畳"));
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journey.TypeLine(QStringLiteral("TEXT"));
  ASSERT_TRUE(journey.answers_used()) << "TEXT showed no dialog";
  // Placed with a click; the right button brings the dialog back for the
  // next text, whose キャンセル ends the command.
  const journeys::IndependentDrawing saved = PlacedAndSaved(journey, "寝室A\r\n6畳");
  ASSERT_EQ(saved.texts.size(), 1u);
  const double height = saved.texts[0].char_height;
  ASSERT_GT(height, 0);

  ExpectLaidOutOnTwoLines(journey, height);
}

// A text of two lines that another program put on the clipboard, its lines
// ended by a line feed as texts of this system's other programs are:
// Ctrl+V hands it to TEXT, whose dialog shows the two lines, and placed
// with a click it is a text of two lines as if they were typed: the saved
// file holds the break as CR LF and the text is laid out on two lines.
TEST(TwoLineTextJourney, TwoLinesPastedFromAnotherProgramAreATextOfTwoLines) {
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  QGuiApplication::clipboard()->setText(QStringLiteral("寝室A\n6畳"));

  journey.AnswerNextDialog([&journey](QWidget* dialog) {
    auto* edit = dialog->findChild<QPlainTextEdit*>();
    ASSERT_NE(edit, nullptr) << "TEXT's dialog has no text edit";
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("寝室A\n6畳"));
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journey.Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(journey.answers_used()) << "Ctrl+V showed no TEXT dialog";
  const journeys::IndependentDrawing saved = PlacedAndSaved(journey, "寝室A\r\n6畳");
  ASSERT_EQ(saved.texts.size(), 1u);
  ASSERT_GT(saved.texts[0].char_height, 0);
  ExpectLaidOutOnTwoLines(journey, saved.texts[0].char_height);
}

// TEXT's dialog with a height beyond the numbers: OK brings the message
// asking for a number and the dialog stays. An offset beyond them reads as
// none typed: the text written then has the height typed after and stands
// at the click.
TEST(TextEntryJourney, AHeightBeyondTheNumbersIsRefusedAndAnOffsetBeyondThemMovesNothing) {
  using commands::text::CTextEntryDlg;
  QString told;
  Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PLAN.MPX"));

  bool refused = false;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    journeys::TypeOverMultiLine(journey, CTextEntryDlg::kText, "寝室");
    for (const char* typed : {"inf", "nan", "1e999", "-1e999"})
      if (!journeys::RefusedAsNoNumber(journey, dialog, ::text::kTsHeight, typed, &told)) return;
    refused = true;
    journeys::TypeOverControl(journey, ::text::kTsHeight, "4.5");
    // The offsets are offered in the detailed mode; one is taken with its
    // box ticked.
    journeys::ClickControl(journey, CTextEntryDlg::kModeButton);
    journeys::TypeOverControl(journey, CTextEntryDlg::kOffsetX, "inf");
    auto* offset = qobject_cast<QAbstractButton*>(journeys::DialogControl(journey, CTextEntryDlg::kOffsetXOn));
    ASSERT_NE(offset, nullptr) << "TEXT's dialog has no ｵﾌｾｯﾄX box";
    if (!offset->isChecked()) journeys::ClickControl(journey, CTextEntryDlg::kOffsetXOn);
    EXPECT_TRUE(offset->isChecked());
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journey.TypeLine(QStringLiteral("TEXT"));
  ASSERT_TRUE(journey.answers_used()) << "TEXT showed no dialog";
  ASSERT_TRUE(refused);
  ASSERT_TRUE(journeys::PromptShows(journey, QStringLiteral("文字の位置を指示")));
  journeys::RunSteps(journey, {journeys::At(25000, 5000)});
  const journeys::Xy place = journeys::LandedAt(25000, 5000);
  const journeys::IndependentDrawing saved = EndedAndSaved(journey);
  ASSERT_TRUE(saved.read) << saved.error;
  ASSERT_EQ(saved.texts.size(), 1u) << saved.Describe();
  EXPECT_EQ(saved.texts[0].string, "寝室");
  EXPECT_DOUBLE_EQ(saved.texts[0].char_height, 4.5);
  EXPECT_DOUBLE_EQ(saved.texts[0].angle, 0);
  EXPECT_NEAR(saved.texts[0].x, place[0], 1e-6);
  EXPECT_NEAR(saved.texts[0].y, place[1], 1e-6);
}

}  // namespace
