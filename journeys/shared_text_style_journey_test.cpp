// The application's own text style table shared by every open drawing
// ("Text"/"bUseSysTextStyle" 1), through the real window: a text in each of
// two open drawings (the second opened from the file menu's recent files) is given the registered style through サイズ変更; the
// style set up anew through スタイル登録 in the second drawing rewrites the
// texts of both, and each drawing saved and read back keeps its text at
// the style's new height.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>

#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"
#include "text/dialogs/text_dialog_templates.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::Journey;
using journeys::MenuItem;
using journeys::Running;
using journeys::TextOf;

// The text at (5100, 5100) given the style through サイズ変更's style list.
void GiveTheTextTheStyle(Journey& journey, const QString& style) {
  journey.AnswerNextDialog([&journey, style](QWidget* dialog) {
    journeys::ExpectDialogOnTheScreen(dialog);
    journeys::ChooseWithKeys(journeys::DialogControl(journey, ::text::kTsStyleList), style);
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journeys::RunSteps(journey, {MenuItem("文字/サイズ変更")});
  // The pick waits for the answer: a click into the view while the dialog
  // is shown is its OK, before the style was chosen.
  ASSERT_TRUE(journey.answers_used()) << "サイズ変更 opened no dialog";
  journeys::RunSteps(journey, {At(5100, 5100), Running(), Answer("キャンセル"), journeys::Right()});
  EXPECT_TRUE(journey.WaitUntil([&journey] { return journey.running_command().isEmpty(); }))
      << journey.running_command().toStdString() << " runs";
}

// The style's row of the style list taken with the keys (Home, then down to
// it), as a user who tabbed into the list does.
void SelectStyleRow(const Journey& journey, const QString& name) {
  QWidget* control = journeys::DialogControl(journey, ::text::kSlList);
  auto* list = qobject_cast<QAbstractItemView*>(control);
  if (!list && control) list = control->findChild<QAbstractItemView*>();
  ASSERT_NE(list, nullptr) << "no style list in \"" << journey.ActiveDialogTitle().toStdString() << "\"";
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Home);
  for (int row = 0; row < list->model()->rowCount(list->rootIndex()) &&
                    list->currentIndex().data().toString() != name;
       ++row)
    QTest::keyClick(list, Qt::Key_Down);
  ASSERT_EQ(list->currentIndex().data().toString(), name) << "no style row " << name.toStdString();
}

TEST(SharedTextStyleJourney, ASharedStylesNewSizeReachesTheTextsOfEveryOpenDrawing) {
  Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("Text", "bUseSysTextStyle", 1u);
  // Two registered styles: the one set up is not the table's first.
  journey.SetSetting("TextStyle", "SystemTextStyleCount", 2u);
  journey.SetSetting("TextStyle", "(0) StyleName", std::string("JFIRST"));
  journey.SetSetting("TextStyle", "(0) Height", std::string("7.0"));
  journey.SetSetting("TextStyle", "(1) StyleName", std::string("JSHARED"));
  journey.SetSetting("TextStyle", "(1) Height", std::string("5.0"));
  const std::filesystem::path one = journey.WriteDrawing("ONE.MPX", [](document::COrvaneDoc& doc) {
    doc.AddText("AB", 5000, 5000, 0);
  });
  const std::filesystem::path two = journey.WriteDrawing("TWO.MPX", [](document::COrvaneDoc& doc) {
    doc.AddText("CD", 5000, 5000, 0);
  });
  // The second drawing is among the recent files, after the first once
  // the program has opened that.
  journey.SetSetting("Recent File List", "File1", two.string());
  journey.Start(one);
  GiveTheTextTheStyle(journey, QStringLiteral("JSHARED"));
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("2 ") + QString::fromStdString(two.string())});
  ASSERT_TRUE(journey.WaitUntil([&journey, &two] { return journey.DrawingPath() == two; }))
      << "the second drawing is not the active one: " << journey.DrawingPath();
  GiveTheTextTheStyle(journey, QStringLiteral("JSHARED"));

  // スタイル登録 in the second drawing: the style's 設定 with 9 and OK, then
  // 閉じる.
  QString size_title;
  journey.AnswerNextDialog([&journey](QWidget* dialog) {
    journeys::ExpectDialogOnTheScreen(dialog);
    SelectStyleRow(journey, QStringLiteral("JSHARED"));
    journey.ClickDialogButton(QStringLiteral("設定"));
  });
  journey.AnswerNextDialog([&journey, &size_title](QWidget* dialog) {
    size_title = dialog->windowTitle();
    journeys::TypeOverControl(journey, ::text::kTsHeight, "9");
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journey.AnswerNextDialogWith(QStringLiteral("閉じる"));
  journeys::RunSteps(journey, {MenuItem("文字/スタイル登録")});
  // Each dialog shows from the event loop after the one before closed.
  ASSERT_TRUE(journey.answers_used()) << "the list, the size dialog and the list again did not all show";
  EXPECT_FALSE(size_title.isEmpty());
  EXPECT_TRUE(journey.WaitUntil([&journey] { return journey.running_command().isEmpty(); }))
      << "閉じる left " << journey.running_command().toStdString();

  // Each drawing saved with Ctrl+S in its own window.
  journey.Save();
  journey.Menu({QStringLiteral("ウィンドウ"), QStringLiteral("1 ONE.MPX")});
  ASSERT_TRUE(journey.WaitUntil([&journey, &one] { return journey.DrawingPath() == one; }))
      << "the window menu did not bring the first drawing back: " << journey.DrawingPath();
  journey.Save();

  const struct {
    std::filesystem::path file;
    const char* text;
  } drawings[] = {{one, "AB"}, {two, "CD"}};
  for (const auto& drawing : drawings) {
    SCOPED_TRACE(drawing.file.filename().string());
    const auto back = journey.ReadBack(drawing.file);
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(TextOf(*back, drawing.text).height, 9) << "the text did not follow the style's new height";
    const journeys::IndependentDrawing saved = journeys::ReadIndependently(drawing.file);
    ASSERT_TRUE(saved.read) << saved.error;
    ASSERT_EQ(saved.texts.size(), 1u) << saved.Describe();
    EXPECT_EQ(saved.texts[0].string, drawing.text);
    EXPECT_DOUBLE_EQ(saved.texts[0].char_height, 9) << "the saved text did not follow the style's new height";
  }
}

}  // namespace
