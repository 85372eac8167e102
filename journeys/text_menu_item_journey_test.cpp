// The text menu's items clicked as a user clicks them: each command started
// from its item (a dead item fails its row), its dialog answered through its
// controls, the texts picked in the view, the command left as its steps say,
// the drawing saved with Ctrl+S and its texts read back. Then the edit of a
// text inside a package, which only the menu offers a user.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QPlainTextEdit>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "commands/text/text_edit_dialogs.h"
#include "commands/text/text_replace_dialog.h"
#include "commands/text/text_tally_dialogs.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"
#include "text/dialogs/text_dialog_templates.h"

namespace {

using journeys::Answer;
using journeys::AnswerTyping;
using journeys::At;
using journeys::ClickControl;
using journeys::Esc;
using journeys::MenuItem;
using journeys::Prompt;
using journeys::RawStringsNear;
using journeys::Right;
using journeys::Running;
using journeys::Strings;
using journeys::TextOf;
using journeys::TypeOverControl;
using journeys::TypeOverMultiLine;

constexpr int kShift = Qt::ShiftModifier;

// A step of a row that brings up a dialog, and the answer that works the
// dialog through its controls. The row goes on once the answer was used, as
// a user waits for the dialog: a click into the view while a command's
// dialog is shown is that dialog's OK, and a key goes to the dialog.
struct Opening {
  journeys::Step step;
  std::function<void(journeys::Journey&, QWidget* dialog)> answer;
};

// A row of the menu's table: its first steps, each answered so, then the
// row of steps with its checks.
struct MenuRow {
  std::vector<Opening> openings;
  journeys::StepRow row;
};

using commands::text::CTextCountDlg;
using commands::text::CTextEditModeDlg;
using commands::text::CTextModifyDlg;
using commands::text::CTextReplaceDlg;
using commands::text::CTextSumDlg;

QString g_replace_told;

const std::vector<MenuRow> kMenuRows = {
    // 記入: the typed string placed at the click; the right button at the
    // next place brings the dialog back, whose キャンセル ends.
    {{},
     {"記入",
      {AnswerTyping("MENU", "OK"), MenuItem("文字/記入"), At(30000, 5000), Answer("キャンセル"), Right()},
      {{geometry::OBJ_TEXT, 1}},
      [](const document::COrvaneDoc& doc) {
        EXPECT_NEAR(TextOf(doc, "MENU").x, 30000, journeys::kClickTolerance);
        EXPECT_NEAR(TextOf(doc, "MENU").y, 5000, journeys::kClickTolerance);
      },
      [](const journeys::IndependentDrawing& added) {
        ASSERT_EQ(added.Strings(), std::vector<std::string>{"MENU"}) << added.Describe();
        const journeys::DrawingPoint placed = journeys::Landed(30000, 5000);
        EXPECT_DOUBLE_EQ(added.texts[0].x, placed.x);
        EXPECT_DOUBLE_EQ(added.texts[0].y, placed.y);
      }}},
    // サイズ変更: the height ticked and typed, then AB picked; the right
    // button at the next pick brings the dialog back.
    {{{MenuItem("文字/サイズ変更"),
       [](journeys::Journey& journey, QWidget* dialog) {
         journeys::ExpectDialogOnTheScreen(dialog);
         TypeOverControl(journey, ::text::kTsHeight, "7");
         journey.ClickDialogButton(QStringLiteral("OK"));
       }}},
     {"サイズ変更",
      {At(5100, 5100), Running(), Answer("キャンセル"), Right()},
      {},
      [](const document::COrvaneDoc& doc) {
        EXPECT_DOUBLE_EQ(TextOf(doc, "AB").height, 7);
        EXPECT_NE(TextOf(doc, "CD").height, 7) << "a text not picked changed";
      },
      [](const journeys::IndependentDrawing& added) {
        ASSERT_EQ(added.Strings(), std::vector<std::string>{"AB"}) << "the texts changed:\n" << added.Describe();
        EXPECT_DOUBLE_EQ(added.texts[0].char_height, 7);
      }}},
    // 編集: 修正 chosen in the mode dialog, CD picked and given a new string.
    {{{MenuItem("文字/編集"),
       [](journeys::Journey& journey, QWidget* dialog) {
         journeys::ExpectDialogOnTheScreen(dialog);
         ClickControl(journey, CTextEditModeDlg::kModeRadios[0]);
         journey.ClickDialogButton(QStringLiteral("OK"));
       }},
      {At(5100, 10100),
       [](journeys::Journey& journey, QWidget* dialog) {
         journeys::ExpectDialogOnTheScreen(dialog);
         TypeOverMultiLine(journey, CTextModifyDlg::kEdit, "EF");
         journey.ClickDialogButton(QStringLiteral("OK"));
       }}},
     {"編集",
      {Running(), Answer("キャンセル"), Right()},
      {},
      [](const document::COrvaneDoc& doc) {
        EXPECT_EQ(Strings(doc), (std::vector<std::string>{"12", "30", "AB", "EF", "MENU", "ORVANE"}));
      },
      [](const journeys::IndependentDrawing& added) {
        ASSERT_EQ(added.Strings(), std::vector<std::string>{"EF"}) << "the texts changed:\n" << added.Describe();
        EXPECT_DOUBLE_EQ(added.texts[0].x, 5000);
        EXPECT_DOUBLE_EQ(added.texts[0].y, 10000);
      }}},
    // 検索･置換: replace all over the drawing; the count told, the dialog
    // back, its キャンセル ends.
    {{{MenuItem("文字/検索･置換"),
       [](journeys::Journey& journey, QWidget* dialog) {
         journeys::ExpectDialogOnTheScreen(dialog);
         TypeOverControl(journey, CTextReplaceDlg::kSearchText, "ORV");
         TypeOverControl(journey, CTextReplaceDlg::kReplaceText, "QQ");
         ClickControl(journey, CTextReplaceDlg::kTypes[2]);
         ClickControl(journey, CTextReplaceDlg::kTargets[1]);
         journeys::AnswerMessageBoxWithin(&g_replace_told);
         journey.ClickDialogButton(QStringLiteral("OK"));
       }}},
     {"検索･置換",
      {Answer("キャンセル")},
      {},
      [](const document::COrvaneDoc& doc) {
        EXPECT_EQ(Strings(doc), (std::vector<std::string>{"12", "30", "AB", "EF", "MENU", "QQANE"}));
        EXPECT_EQ(g_replace_told, QStringLiteral("1個の文字を置換しました."));
      },
      [](const journeys::IndependentDrawing& added) {
        EXPECT_EQ(added.Strings(), std::vector<std::string>{"QQANE"}) << "the texts changed:\n" << added.Describe();
      }}},
    // 合計・平均: the sum of 12 and 30 placed through the text entry; its
    // dialog and then the sum's come back on the right button and are
    // cancelled.
    {{{MenuItem("文字/合計・平均"),
       [](journeys::Journey& journey, QWidget* dialog) {
         journeys::ExpectDialogOnTheScreen(dialog);
         ClickControl(journey, CTextSumDlg::kSumTypes[0]);
         journey.ClickDialogButton(QStringLiteral("OK"));
       }}},
     {"合計・平均",
      {At(5100, 15100, kShift), Answer("OK"), At(5100, 20100), At(40000, 10000),
       Running(), Answer("キャンセル"), Answer("キャンセル"), Right()},
      {{geometry::OBJ_TEXT, 1}},
      [](const document::COrvaneDoc& doc) {
        EXPECT_NEAR(TextOf(doc, "42.00").x, 40000, journeys::kClickTolerance);
        EXPECT_NEAR(TextOf(doc, "42.00").y, 10000, journeys::kClickTolerance);
      },
      [](const journeys::IndependentDrawing& added) {
        EXPECT_EQ(added.Strings(), std::vector<std::string>{"42.00"}) << "the texts added:\n" << added.Describe();
      }}},
    // 集計: the picked strings enumerated with their counts, placed the
    // same way.
    {{{MenuItem("文字/集計"),
       [](journeys::Journey& journey, QWidget* dialog) {
         journeys::ExpectDialogOnTheScreen(dialog);
         ClickControl(journey, CTextCountDlg::kEnumerate);
         journey.ClickDialogButton(QStringLiteral("OK"));
       }}},
     {"集計",
      {At(5100, 15100, kShift), Answer("OK"), At(5100, 20100), At(50000, 30000),
       Running(), Answer("キャンセル"), Answer("キャンセル"), Right()},
      {{geometry::OBJ_TEXT, 1}},
      [](const document::COrvaneDoc& doc) {
        const std::vector<std::string> raws = RawStringsNear(doc, 50000);
        ASSERT_EQ(raws.size(), 1u);
        EXPECT_TRUE(raws[0] == "30\t1\r\n12\t1" || raws[0] == "12\t1\r\n30\t1") << raws[0];
      },
      [](const journeys::IndependentDrawing& added) {
        ASSERT_EQ(added.texts.size(), 1u) << "the texts added:\n" << added.Describe();
        const std::string& raw = added.texts[0].string;
        EXPECT_TRUE(raw == "30\t1\r\n12\t1" || raw == "12\t1\r\n30\t1") << raw;
      }}},
};

TEST(TextMenuItemJourney, EveryTextCommandStartsFromItsMenuItemAndIsSaved) {
  journeys::Journey journey(std::chrono::seconds(180));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("TEXTS.MPX", [](document::COrvaneDoc& doc) {
    doc.AddText("AB", 5000, 5000, 0);
    doc.AddText("CD", 5000, 10000, 0);
    doc.AddText("12", 5000, 15000, 0);
    doc.AddText("30", 5000, 20000, 0);
    doc.AddText("ORVANE", 20000, 20000, 0);
  }));
  for (const MenuRow& row : kMenuRows) {
    for (const Opening& opening : row.openings) {
      SCOPED_TRACE(row.row.name);
      journey.AnswerNextDialog([&journey, &opening](QWidget* dialog) { opening.answer(journey, dialog); });
      journeys::RunSteps(journey, {opening.step});
      ASSERT_TRUE(journey.answers_used()) << "the step brought up no dialog to answer";
    }
    journeys::RunRows(journey, {row.row});
  }
}

// パッケージ内修正: AB and CD made one package (a drag and the right
// button of PACKAGE); the item's pick of AB inside it opens the modify
// dialog on its string, whose new string replaces AB's within the package;
// the pick is asked again, Escape ends. The package keeps both texts.
TEST(TextMenuItemJourney, EditInPackageChangesTheTextWithinItsPackage) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("PACKED.MPX", [](document::COrvaneDoc& doc) {
    doc.AddText("AB", 5000, 5000, 0);
    doc.AddText("CD", 5000, 10000, 0);
    doc.AddText("ORVANE", 20000, 20000, 0);
  }));
  journey.TypeLine(QStringLiteral("PACKAGE"));
  journey.Drag({3000, 3000}, {12000, 13000});
  journeys::RunSteps(journey, {Running(), Right()});
  journey.Save();
  const auto packed = journey.ReadBack();
  ASSERT_NE(packed, nullptr);
  ASSERT_EQ(journeys::LivePrimitives(*packed, geometry::OBJ_PACKAGE).size(), 1u) << "PACKAGE made no package";

  QString shown;
  journey.AnswerNextDialog([&journey, &shown](QWidget* dialog) {
    journeys::ExpectDialogOnTheScreen(dialog);
    QWidget* control = journeys::DialogControl(journey, CTextModifyDlg::kEdit);
    auto* edit = qobject_cast<QPlainTextEdit*>(control);
    if (!edit && control) edit = control->findChild<QPlainTextEdit*>();
    if (edit) shown = edit->toPlainText();
    TypeOverMultiLine(journey, CTextModifyDlg::kEdit, "WX");
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journeys::RunSteps(journey, {MenuItem("文字/パッケージ内修正"), Prompt("修正する文字を指示"), At(5100, 5100)});
  // Escape waits for the dialog's answer: a key while the modify dialog is
  // shown goes to it and cancels it.
  ASSERT_TRUE(journey.answers_used()) << "the pick opened no modify dialog";
  EXPECT_EQ(shown, QStringLiteral("AB"));
  journeys::RunSteps(journey, {Running(), Prompt("修正する文字を指示"), Esc()});
  EXPECT_TRUE(journey.WaitUntil([&journey] { return journey.running_command().isEmpty(); }))
      << journey.running_command().toStdString() << " runs on Escape";

  journey.Save();
  const auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Strings(*back), (std::vector<std::string>{"ORVANE"})) << "a text left the package";
  const auto packages = journeys::LivePrimitives(*back, geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u) << "the package was broken up";
  // The texts within the package: CD, and WX in AB's place.
  const geometry::PrimitiveRecord* records = back->records();
  const int head = static_cast<int>(packages[0] - records);
  std::vector<std::string> inside;
  for (geometry::PrimitiveSpan span : geometry::WalkLivePrimitives(records, head + packages[0]->nrec(), head + 1)) {
    const geometry::PrimitiveRecord* r = records + span.index;
    if (r->type() != geometry::OBJ_TEXT) continue;
    std::string s;
    int breaks = 0;
    back->GetTextString(r, &s, &breaks);
    inside.push_back(s);
    if (s == "WX") {
      EXPECT_DOUBLE_EQ(geometry::Get(r, geometry::fields::text::x), 5000);
      EXPECT_DOUBLE_EQ(geometry::Get(r, geometry::fields::text::y), 5000);
    }
  }
  std::sort(inside.begin(), inside.end());
  EXPECT_EQ(inside, (std::vector<std::string>{"CD", "WX"}));

  // The same as the independent reader reads the file: WX in AB's place and
  // CD, both members of the one package; ORVANE outside it.
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  std::vector<std::string> packed_strings, loose_strings;
  for (const journeys::SavedText& text : saved.texts) {
    (text.package >= 0 ? packed_strings : loose_strings).push_back(text.string);
    if (text.string == "WX") {
      EXPECT_DOUBLE_EQ(text.x, 5000);
      EXPECT_DOUBLE_EQ(text.y, 5000);
    }
  }
  std::sort(packed_strings.begin(), packed_strings.end());
  EXPECT_EQ(packed_strings, (std::vector<std::string>{"CD", "WX"})) << saved.Describe();
  EXPECT_EQ(loose_strings, (std::vector<std::string>{"ORVANE"})) << saved.Describe();
}

}  // namespace
