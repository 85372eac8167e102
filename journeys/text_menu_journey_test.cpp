// The text menu's commands that change texts already in the drawing,
// through the real window: their dialogs answered through their controls,
// the texts picked in the view, the command left with the right button,
// the drawing saved with Ctrl+S and its texts read back.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "commands/text/text_edit_dialogs.h"
#include "commands/text/text_change_dialog.h"
#include "commands/text/text_replace_dialog.h"
#include "commands/text/text_tally_dialogs.h"
#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"
#include "platform/cp932.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/text_string.h"

namespace {

using journeys::Answer;
using journeys::ReadText;
using journeys::RawStringsNear;
using journeys::Strings;
using journeys::TextOf;
using journeys::Texts;
using journeys::AnswerMessageBoxWithin;
using journeys::ClickControl;
using journeys::TypeOverControl;
using journeys::TypeOverMultiLine;
using journeys::At;
using journeys::Right;
using journeys::Running;
using journeys::Typed;
// The three texts every journey starts from: a new drawing is A2 at 1:100.
std::filesystem::path TextDrawing(journeys::Journey& journey) {
  return journey.WriteDrawing("TEXTS.MPX", [](document::COrvaneDoc& doc) {
    doc.AddText("AB", 5000, 5000, 0);
    doc.AddText("CD", 5000, 10000, 0);
    doc.AddText("ORVANE", 20000, 20000, 0);
  });
}

void StartOnTexts(journeys::Journey& journey) {
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(TextDrawing(journey));
}

// Saved with Ctrl+S after the command was left; every answer was used,
// no dialog stays open and no command runs (each waited for, as the
// dialogs come back and the command ends from the event loop).
std::unique_ptr<document::COrvaneDoc> SavedAfterTheCommand(journeys::Journey& journey) {
  EXPECT_TRUE(journey.answers_used()) << "a dialog to answer did not come up";
  EXPECT_TRUE(journey.WaitUntil([&journey] { return journey.ActiveDialogTitle().isEmpty(); }))
      << "a dialog stays open: " << journey.ActiveDialogTitle().toStdString();
  EXPECT_TRUE(journey.WaitUntil([&journey] { return journey.running_command().isEmpty(); }))
      << journey.running_command().toStdString() << " still runs; prompt \"" << journey.prompt().toStdString() << "\"";
  journey.Save();
  return journey.ReadBack();
}

// The saved drawing as the independent reader reads it.
journeys::IndependentDrawing SavedIndependently(const journeys::Journey& journey) {
  journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  EXPECT_TRUE(saved.read) << saved.error;
  return saved;
}

// The saved text of that string (a failure when there is none, or more).
journeys::SavedText SavedTextOf(const journeys::IndependentDrawing& saved, const std::string& string) {
  std::vector<journeys::SavedText> found;
  for (const journeys::SavedText& text : saved.texts)
    if (text.string == string) found.push_back(text);
  EXPECT_EQ(found.size(), 1u) << "saved texts \"" << string << "\" in:\n" << saved.Describe();
  return found.empty() ? journeys::SavedText{} : found.front();
}

// TMODIFY: the height ticked and typed in the dialog, then a text picked;
// that text alone takes the new height and keeps its string, place and
// width. The right button at the next selection brings the dialog back,
// whose キャンセル ends the command.
TEST(TextMenuJourney, ChangedSizeReachesOnlyThePickedText) {
  journeys::Journey journey(std::chrono::seconds(120));
  StartOnTexts(journey);
  const auto before = journey.ReadBack();
  ASSERT_NE(before, nullptr);
  const ReadText ab = TextOf(*before, "AB");

  journey.AnswerNextDialog([&journey](QWidget*) {
    TypeOverControl(journey, ::text::kTsHeight, "7");
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journeys::RunSteps(journey, {Typed("TMODIFY")});
  // The pick waits for the dialog's answer: a click into the view while it
  // is shown would be its OK before the height was typed.
  ASSERT_TRUE(journey.answers_used()) << "TMODIFY opened no size dialog";
  journeys::RunSteps(journey, {At(5100, 5100), Running(), Answer("キャンセル"), Right()});

  const auto back = SavedAfterTheCommand(journey);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Strings(*back), Strings(*before));
  const ReadText changed = TextOf(*back, "AB");
  // The typed millimetres, by the new drawing's unit factor of 1.
  EXPECT_DOUBLE_EQ(changed.height, 7) << "was " << ab.height;
  EXPECT_DOUBLE_EQ(changed.width, ab.width) << "the width was not ticked";
  EXPECT_DOUBLE_EQ(changed.x, ab.x);
  EXPECT_DOUBLE_EQ(changed.y, ab.y);
  EXPECT_DOUBLE_EQ(TextOf(*back, "CD").height, TextOf(*before, "CD").height) << "a text not picked changed";
  EXPECT_DOUBLE_EQ(TextOf(*back, "ORVANE").height, ab.height);
  const journeys::IndependentDrawing saved = SavedIndependently(journey);
  EXPECT_EQ(saved.Strings(), Strings(*before));
  EXPECT_DOUBLE_EQ(SavedTextOf(saved, "AB").char_height, 7);
  EXPECT_DOUBLE_EQ(SavedTextOf(saved, "AB").char_width, ab.width);
  EXPECT_DOUBLE_EQ(SavedTextOf(saved, "CD").char_height, TextOf(*before, "CD").height);
}

// TMODIFY's 配置 page with an angle that is no number: OK brings the
// message asking for a number and the dialog stays; the angle typed then
// turns the picked text alone, its string, place and size kept.
TEST(TextMenuJourney, AnAngleThatIsNoNumberIsRefusedAndTheTypedOneTurnsThePickedText) {
  QString told;
  journeys::Journey journey(std::chrono::seconds(120));
  StartOnTexts(journey);
  const auto before = journey.ReadBack();
  ASSERT_NE(before, nullptr);
  const ReadText ab = TextOf(*before, "AB");

  bool refused = false;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    ASSERT_TRUE(journeys::ClickTab(dialog, QStringLiteral("配置")));
    for (const char* typed : {"nan", "1e999", "45.5deg"})
      if (!journeys::RefusedAsNoNumber(journey, dialog, commands::text::CTextAtrLayoutPage::kRotation, typed, &told))
        return;
    refused = true;
    TypeOverControl(journey, commands::text::CTextAtrLayoutPage::kRotation, "45.5");
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journeys::RunSteps(journey, {Typed("TMODIFY")});
  ASSERT_TRUE(journey.answers_used()) << "TMODIFY opened no dialog";
  ASSERT_TRUE(refused);
  journeys::RunSteps(journey, {At(5100, 5100), Running(), Answer("キャンセル"), Right()});

  const auto back = SavedAfterTheCommand(journey);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Strings(*back), Strings(*before));
  const ReadText turned = TextOf(*back, "AB");
  EXPECT_DOUBLE_EQ(turned.x, ab.x);
  EXPECT_DOUBLE_EQ(turned.y, ab.y);
  EXPECT_DOUBLE_EQ(turned.height, ab.height);
  EXPECT_DOUBLE_EQ(turned.width, ab.width);
  const journeys::IndependentDrawing saved = SavedIndependently(journey);
  EXPECT_DOUBLE_EQ(SavedTextOf(saved, "AB").angle, 45.5);
  EXPECT_DOUBLE_EQ(SavedTextOf(saved, "CD").angle, 0) << "a text not picked turned";
  EXPECT_DOUBLE_EQ(SavedTextOf(saved, "ORVANE").angle, 0) << "a text not picked turned";
}

// TMODIFY's 文字 page with a height beyond the numbers: OK brings the
// message asking for a number and the dialog again, no text changed; the
// height typed then reaches the picked text alone, its place and width
// kept.
TEST(TextMenuJourney, AHeightBeyondTheNumbersIsAskedForAgainAndTheTypedOneReachesThePickedText) {
  const char* const refused[] = {"inf", "nan", "1e999"};
  QString told[3];
  journeys::Journey journey(std::chrono::seconds(120));
  StartOnTexts(journey);
  const auto before = journey.ReadBack();
  ASSERT_NE(before, nullptr);
  const ReadText ab = TextOf(*before, "AB");

  for (int k = 0; k < 3; ++k)
    journey.AnswerNextDialog([&journey, &told, &refused, k](QWidget*) {
      TypeOverControl(journey, ::text::kTsHeight, refused[k]);
      AnswerMessageBoxWithin(&told[k]);
      journey.ClickDialogButton(QStringLiteral("OK"));
    });
  journey.AnswerNextDialog([&journey](QWidget*) {
    TypeOverControl(journey, ::text::kTsHeight, "7.5");
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journeys::RunSteps(journey, {Typed("TMODIFY")});
  ASSERT_TRUE(journey.answers_used()) << "TMODIFY did not ask again after each height beyond the numbers";
  for (int k = 0; k < 3; ++k) EXPECT_EQ(told[k], QStringLiteral("数字を入力してください。")) << refused[k];
  journeys::RunSteps(journey, {At(5100, 5100), Running(), Answer("キャンセル"), Right()});

  const auto back = SavedAfterTheCommand(journey);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Strings(*back), Strings(*before));
  const journeys::IndependentDrawing saved = SavedIndependently(journey);
  const journeys::SavedText changed = SavedTextOf(saved, "AB");
  EXPECT_DOUBLE_EQ(changed.char_height, 7.5);
  EXPECT_DOUBLE_EQ(changed.char_width, ab.width);
  EXPECT_DOUBLE_EQ(changed.x, ab.x);
  EXPECT_DOUBLE_EQ(changed.y, ab.y);
  EXPECT_DOUBLE_EQ(SavedTextOf(saved, "CD").char_height, TextOf(*before, "CD").height) << "a text not picked changed";
}

// TEDIT through its mode dialog: 修正 chosen there, a text picked, its new
// string typed into the modify dialog. The right button at the next pick
// goes back to the mode dialog, whose キャンセル ends the command. Then the
// typed TMOD (the same modify without the mode dialog) changes another
// text and ends at once on the right button.
TEST(TextMenuJourney, EditedStringsReplaceThePickedTextsOnly) {
  journeys::Journey journey(std::chrono::seconds(120));
  StartOnTexts(journey);
  const auto before = journey.ReadBack();
  ASSERT_NE(before, nullptr);

  using commands::text::CTextEditModeDlg;
  using commands::text::CTextModifyDlg;
  journey.AnswerNextDialog([&journey](QWidget*) {
    ClickControl(journey, CTextEditModeDlg::kModeRadios[0]);
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journeys::RunSteps(journey, {Typed("TEDIT")});
  // Each pick waits for the answer of the dialog before it: a click into
  // the view while the mode dialog is shown is its OK, and leaves no click
  // to pick the text.
  ASSERT_TRUE(journey.answers_used()) << "TEDIT opened no mode dialog";
  journey.AnswerNextDialog([&journey](QWidget*) {
    TypeOverMultiLine(journey, CTextModifyDlg::kEdit, "WXYZ");
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journeys::RunSteps(journey, {At(5100, 5100)});
  ASSERT_TRUE(journey.answers_used()) << "the pick opened no modify dialog";
  journeys::RunSteps(journey, {Running(), Answer("キャンセル"), Right()});
  auto back = SavedAfterTheCommand(journey);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Strings(*back), (std::vector<std::string>{"CD", "ORVANE", "WXYZ"}));
  const ReadText ab = TextOf(*before, "AB"), edited = TextOf(*back, "WXYZ");
  EXPECT_DOUBLE_EQ(edited.x, ab.x);
  EXPECT_DOUBLE_EQ(edited.y, ab.y);
  EXPECT_DOUBLE_EQ(edited.height, ab.height);
  {
    const journeys::IndependentDrawing saved = SavedIndependently(journey);
    EXPECT_EQ(saved.Strings(), (std::vector<std::string>{"CD", "ORVANE", "WXYZ"}));
    EXPECT_DOUBLE_EQ(SavedTextOf(saved, "WXYZ").x, ab.x);
    EXPECT_DOUBLE_EQ(SavedTextOf(saved, "WXYZ").y, ab.y);
  }

  journey.AnswerNextDialog([&journey](QWidget*) {
    TypeOverMultiLine(journey, CTextModifyDlg::kEdit, "EF");
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journeys::RunSteps(journey, {Typed("TMOD"), At(5100, 10100)});
  ASSERT_TRUE(journey.answers_used()) << "the pick opened no modify dialog";
  journeys::RunSteps(journey, {Running(), Right()});
  back = SavedAfterTheCommand(journey);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Strings(*back), (std::vector<std::string>{"EF", "ORVANE", "WXYZ"}));
  const journeys::IndependentDrawing saved = SavedIndependently(journey);
  EXPECT_EQ(saved.Strings(), (std::vector<std::string>{"EF", "ORVANE", "WXYZ"}));
  EXPECT_DOUBLE_EQ(SavedTextOf(saved, "EF").y, TextOf(*before, "CD").y);
}

// REPLACE, replace all over the current drawing, of `search` by
// `replacement`: the count told in its message goes to `told`, and the
// キャンセル of the dialog that comes back ends the command.
void ReplaceAllInTheDrawing(journeys::Journey& journey, const char* search, const char* replacement, QString* told) {
  using commands::text::CTextReplaceDlg;
  journey.AnswerNextDialog([&journey, search, replacement, told](QWidget*) {
    TypeOverControl(journey, CTextReplaceDlg::kSearchText, search);
    TypeOverControl(journey, CTextReplaceDlg::kReplaceText, replacement);
    ClickControl(journey, CTextReplaceDlg::kTypes[2]);
    ClickControl(journey, CTextReplaceDlg::kTargets[1]);
    // The count is told before the dialog's OK returns.
    AnswerMessageBoxWithin(told);
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journey.AnswerNextDialogWith(QStringLiteral("キャンセル"));
  journeys::RunSteps(journey, {Typed("REPLACE")});
}

// REPLACE, replace all over the current drawing: every text holding the
// search string gets the replacement in its place, the count is shown,
// the dialog comes back and its キャンセル ends the command.
TEST(TextMenuJourney, ReplaceAllChangesEveryTextHoldingTheString) {
  journeys::Journey journey(std::chrono::seconds(120));
  StartOnTexts(journey);

  QString told;
  ReplaceAllInTheDrawing(journey, "A", "QQ", &told);

  const auto back = SavedAfterTheCommand(journey);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Strings(*back), (std::vector<std::string>{"CD", "ORVQQNE", "QQB"}));
  EXPECT_EQ(told, QStringLiteral("2個の文字を置換しました."));
  EXPECT_DOUBLE_EQ(TextOf(*back, "QQB").x, 5000);
  EXPECT_EQ(SavedIndependently(journey).Strings(), (std::vector<std::string>{"CD", "ORVQQNE", "QQB"}));
}

// SUM: the sum of the two picked numbers (Shift keeps the selection
// going), in the default number format of two decimals, handed to the
// text entry and placed where the user clicks; the text not picked
// counts for nothing.
TEST(TextMenuJourney, SumOfPickedNumbersIsPlacedAsANewText) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("NUMBERS.MPX", [](document::COrvaneDoc& doc) {
    doc.AddText("12", 5000, 5000, 0);
    doc.AddText("30", 5000, 10000, 0);
    doc.AddText("7", 20000, 20000, 0);
  }));

  using commands::text::CTextSumDlg;
  journey.AnswerNextDialog([&journey](QWidget*) {
    ClickControl(journey, CTextSumDlg::kSumTypes[0]);
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journeys::RunSteps(journey, {Typed("SUM")});
  ASSERT_TRUE(journey.answers_used()) << "SUM opened no dialog";
  // The plain click ends the selection; the text entry's dialog shows the
  // sum, the next click places it and the entry asks for the next place,
  // where the right button brings its dialog back; its キャンセル goes
  // back to SUM's dialog, whose キャンセル ends.
  journeys::RunSteps(journey, {At(5100, 5100, Qt::ShiftModifier), Answer("OK"), At(5100, 10100), At(30000, 10000),
                               Running(), Answer("キャンセル"), Answer("キャンセル"), Right()});

  const auto back = SavedAfterTheCommand(journey);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Strings(*back), (std::vector<std::string>{"12", "30", "42.00", "7"}));
  const ReadText sum = TextOf(*back, "42.00");
  EXPECT_NEAR(sum.x, 30000, journeys::kClickTolerance);
  EXPECT_NEAR(sum.y, 10000, journeys::kClickTolerance);
  const journeys::IndependentDrawing saved = SavedIndependently(journey);
  EXPECT_EQ(saved.Strings(), (std::vector<std::string>{"12", "30", "42.00", "7"}));
  const journeys::DrawingPoint placed = journey.Landed({30000, 10000});
  EXPECT_DOUBLE_EQ(SavedTextOf(saved, "42.00").x, placed.x);
  EXPECT_DOUBLE_EQ(SavedTextOf(saved, "42.00").y, placed.y);
}

// COUNT, enumerating: the picked texts' strings with how often each
// occurs, one line each, placed through the text entry as SUM's result is.
TEST(TextMenuJourney, CountOfPickedStringsIsPlacedAsANewText) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("COUNTS.MPX", [](document::COrvaneDoc& doc) {
    doc.AddText("AB", 5000, 5000, 0);
    doc.AddText("AB", 5000, 10000, 0);
    doc.AddText("CD", 5000, 15000, 0);
    doc.AddText("AB", 20000, 20000, 0);
  }));
  const auto before = journey.ReadBack();
  ASSERT_NE(before, nullptr);

  using commands::text::CTextCountDlg;
  journey.AnswerNextDialog([&journey](QWidget*) {
    ClickControl(journey, CTextCountDlg::kEnumerate);
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journeys::RunSteps(journey, {Typed("COUNT")});
  ASSERT_TRUE(journey.answers_used()) << "COUNT opened no dialog";
  journeys::RunSteps(journey, {At(5100, 5100, Qt::ShiftModifier), At(5100, 10100, Qt::ShiftModifier), Answer("OK"),
                               At(5100, 15100), At(30000, 10000), Running(), Answer("キャンセル"),
                               Answer("キャンセル"), Right()});

  const auto back = SavedAfterTheCommand(journey);
  ASSERT_NE(back, nullptr);
  // The distinct strings in the reverse order in which they were first met.
  EXPECT_EQ(RawStringsNear(*back, 30000), std::vector<std::string>{"CD\t1\r\nAB\t2"});
  EXPECT_EQ(Texts(*back).size(), Texts(*before).size() + 1);
  EXPECT_EQ(SavedIndependently(journey).Strings(),
            (std::vector<std::string>{"AB", "AB", "AB", "CD", "CD\t1\r\nAB\t2"}));
}

// TRDIVIDE: the picked two-line text becomes one text per line; the
// right button at the next selection ends the command.
TEST(TextMenuJourney, LineSplitGivesATextPerLine) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("LINES.MPX", [](document::COrvaneDoc& doc) {
    doc.AddText("L1\r\nL2", 5000, 5000, 0);
    doc.AddText("CD", 5000, 15000, 0);
  }));
  const auto before = journey.ReadBack();
  ASSERT_NE(before, nullptr);
  ASSERT_EQ(Texts(*before).size(), 2u);
  journeys::RunSteps(journey, {Typed("TRDIVIDE"), At(5100, 5100), Right()});
  const auto back = SavedAfterTheCommand(journey);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Strings(*back), (std::vector<std::string>{"CD", "L1", "L2"}));
  for (const char* line : {"L1", "L2"}) EXPECT_DOUBLE_EQ(TextOf(*back, line).x, 5000) << line;
  EXPECT_GT(TextOf(*back, "L1").y, TextOf(*back, "L2").y) << "the first line is not above the second";
  const journeys::IndependentDrawing saved = SavedIndependently(journey);
  EXPECT_EQ(saved.Strings(), (std::vector<std::string>{"CD", "L1", "L2"}));
  EXPECT_GT(SavedTextOf(saved, "L1").y, SavedTextOf(saved, "L2").y) << "the first line is not above the second";
}

// TRUNIFY: the picked texts (Shift keeps the selection going) become one
// text of their lines, placed at the next click; the right button ends.
TEST(TextMenuJourney, LineMergeGivesOneTextOfThePickedLines) {
  journeys::Journey journey(std::chrono::seconds(60));
  StartOnTexts(journey);
  journeys::RunSteps(journey, {Typed("TRUNIFY"), At(5100, 10100, Qt::ShiftModifier), At(5100, 5100),
                               At(30000, 10000), Right()});
  const auto back = SavedAfterTheCommand(journey);
  ASSERT_NE(back, nullptr);
  // The upper text's line first; the text not picked stays.
  EXPECT_EQ(RawStringsNear(*back, 30000), std::vector<std::string>{"CD\r\nAB"});
  EXPECT_EQ(Strings(*back).size(), 2u);
  EXPECT_EQ(RawStringsNear(*back, 20000), std::vector<std::string>{"ORVANE"});
  EXPECT_EQ(SavedIndependently(journey).Strings(), (std::vector<std::string>{"CD\r\nAB", "ORVANE"}));
}

// TDIVIDE: a click within the text cuts it at the character boundary
// nearest the click, a click gives the side whose piece moves, the next
// click puts that piece there; the right button ends.
TEST(TextMenuJourney, SplitMovesThePieceAfterTheClickedBoundary) {
  journeys::Journey journey(std::chrono::seconds(60));
  StartOnTexts(journey);
  journeys::RunSteps(journey, {Typed("TDIVIDE"), At(21500, 20400), At(25000, 20400), At(21500, 30000), Right()});
  const auto back = SavedAfterTheCommand(journey);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Strings(*back), (std::vector<std::string>{"AB", "ANE", "CD", "ORV"}));
  EXPECT_DOUBLE_EQ(TextOf(*back, "ORV").x, 20000) << "the piece before the cut moved";
  EXPECT_DOUBLE_EQ(TextOf(*back, "ORV").y, 20000);
  EXPECT_NEAR(TextOf(*back, "ANE").x, 21500, journeys::kClickTolerance);
  EXPECT_NEAR(TextOf(*back, "ANE").y, 30000, journeys::kClickTolerance);
  const journeys::IndependentDrawing saved = SavedIndependently(journey);
  EXPECT_EQ(saved.Strings(), (std::vector<std::string>{"AB", "ANE", "CD", "ORV"}));
  EXPECT_DOUBLE_EQ(SavedTextOf(saved, "ORV").x, 20000) << "the piece before the cut moved";
  EXPECT_NEAR(SavedTextOf(saved, "ANE").x, 21500, journeys::kClickTolerance);
  EXPECT_NEAR(SavedTextOf(saved, "ANE").y, 30000, journeys::kClickTolerance);
}

// TMOD and REPLACE on a turned text of two Japanese lines that stands off
// the drawing's current look (layer 5, colour 3, group 3, line type 2,
// width 3; 350.5 high, at 30.5 degrees, at a fractional place): as the
// independent reader's diff of the drawings saved before and after each
// lists it, the text changes in its string alone, and keeps its look,
// height, angle and place.
TEST(TextMenuJourney, EditsOfAStyledTurnedTextChangeItsStringAlone) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  constexpr double kX = 8700.5, kY = 15000.25;
  journey.Start(journey.WriteDrawing("STYLED.MPX", [](document::COrvaneDoc& doc) {
    const int text = doc.AddText(platform::Utf8ToCp932("寝室A\r\n6畳"), kX, kY, 0);
    journeys::GiveAttributes(doc, text, {5, 3, 3, 2, 3});
    geometry::Set(doc.records() + text, geometry::fields::text::takasa, 350.5);
    geometry::Set(doc.records() + text, geometry::fields::text::kaiten, 30.5);
  }));
  // The one text changed, in no field but its string (whole and line by
  // line).
  const auto expect_string_alone = [](const journeys::DrawingDiff& diff, const std::string& string) {
    ASSERT_TRUE(diff.read) << diff.error;
    EXPECT_TRUE(diff.OnlyBefore().empty() && diff.OnlyAfter().empty()) << diff.Describe();
    const auto changes = diff.FigureChanges();
    ASSERT_EQ(changes.size(), 1u) << diff.Describe();
    EXPECT_EQ(changes[0].figure, "OBJ_TEXT");
    for (const auto& [field, values] : changes[0].fields) {
      EXPECT_TRUE(field == "text" || field.rfind("lines[", 0) == 0) << field << ":\n" << diff.Describe();
      if (field == "text") EXPECT_EQ(values.second.text, string) << diff.Describe();
    }
    EXPECT_EQ(changes[0].fields.count("text"), 1u) << diff.Describe();
  };

  const std::filesystem::path before = journeys::KeepSavedDrawing(journey, "before.mpx");
  using commands::text::CTextModifyDlg;
  journey.AnswerNextDialog([&journey](QWidget*) {
    TypeOverMultiLine(journey, CTextModifyDlg::kEdit, "居間B\n8畳");
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journeys::RunSteps(journey, {Typed("TMOD"), At(kX + 100, kY + 100)});
  ASSERT_TRUE(journey.answers_used()) << "the pick opened no modify dialog";
  journeys::RunSteps(journey, {Running(), Right()});
  ASSERT_NE(SavedAfterTheCommand(journey), nullptr);
  expect_string_alone(journeys::DiffSinceKept(journey, before), "居間B\r\n8畳");

  const std::filesystem::path modified = journeys::KeepSavedDrawing(journey, "modified.mpx");
  QString told;
  ReplaceAllInTheDrawing(journey, "B", "C", &told);
  ASSERT_NE(SavedAfterTheCommand(journey), nullptr);
  expect_string_alone(journeys::DiffSinceKept(journey, modified), "居間C\r\n8畳");
}

}  // namespace
