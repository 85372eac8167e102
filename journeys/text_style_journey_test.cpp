// Registering and setting up text styles through the real window: the style
// list of スタイル登録 with its new style, its settings and its close, the
// size dialog it opens on a style, a text given the style through
// サイズ変更, and the text following the style's new values; the drawing
// saved with Ctrl+S and read back.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>

#include <string>

#include "journeys/journey_steps.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/style_record.h"

namespace {

using journeys::Answer;
using journeys::At;
using journeys::MenuItem;
using journeys::Running;
using journeys::TextOf;
using journeys::TypeOverControl;

// The row of the style list that names the style, clicked.
void ClickStyleRow(const journeys::Journey& journey, const QString& name) {
  auto* list = qobject_cast<QAbstractItemView*>(journeys::DialogControl(journey, ::text::kSlList));
  if (!list) {
    if (QWidget* control = journeys::DialogControl(journey, ::text::kSlList))
      list = control->findChild<QAbstractItemView*>();
  }
  ASSERT_NE(list, nullptr) << "no style list in \"" << journey.ActiveDialogTitle().toStdString() << "\"";
  QStringList seen;
  for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
    const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
    seen << index.data().toString();
    if (index.data().toString() != name) continue;
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
    return;
  }
  ADD_FAILURE() << "no style " << name.toStdString() << " among: " << seen.join(", ").toStdString();
}

// The size dialog on the style: its height typed, then the button.
void AnswerSizeDialog(journeys::Journey& journey, const char* height, const char* button, QString* title) {
  journey.AnswerNextDialog([&journey, height, button, title](QWidget* dialog) {
    *title = dialog->windowTitle();
    journeys::ExpectDialogOnTheScreen(dialog);
    EXPECT_EQ(journeys::DialogControl(journey, ::text::kTsFromDrawing), nullptr)
        << "the size dialog of a registered style offers 図面から";
    TypeOverControl(journey, ::text::kTsHeight, height);
    journey.ClickDialogButton(QString::fromUtf8(button));
  });
}

double RegisteredHeight(const document::COrvaneDoc& doc, const char* name) {
  const int slot = doc.FindTextStyle(name);
  if (slot < 1) {
    ADD_FAILURE() << "the drawing keeps no style " << name;
    return 0;
  }
  document::TextStyle style;
  doc.CopyTextStyle(slot, &style);
  return ::text::StyleDouble(style, ::text::style_field::kHeight);
}

// スタイル登録: 新規 names a style JTITLE, whose size dialog gives it 5;
// 閉じる ends. サイズ変更 gives AB that style. スタイル登録 again: the
// style's 設定 with 9 and OK, then 設定 with 3 and キャンセル, then 閉じる:
// AB follows the 9 and keeps it over the cancelled 3; CD, without the
// style, keeps its height. The saved drawing carries the style at 9.
TEST(TextStyleJourney, RegisteredStyleIsSetUpAndItsTextsFollowIt) {
  journeys::Journey journey(std::chrono::seconds(150));
  journey.SetSetting("General", "SnapMode", 0u);
  journey.Start(journey.WriteDrawing("STYLES.MPX", [](document::COrvaneDoc& doc) {
    doc.AddText("AB", 5000, 5000, 0);
    doc.AddText("CD", 5000, 10000, 0);
  }));
  const auto before = journey.ReadBack();
  ASSERT_NE(before, nullptr);
  const double cd_height = TextOf(*before, "CD").height;
  ASSERT_NE(cd_height, 5);
  ASSERT_NE(cd_height, 9);

  QString list_title, size_title;
  journey.AnswerNextDialog([&journey, &list_title](QWidget* dialog) {
    list_title = dialog->windowTitle();
    journeys::ExpectDialogOnTheScreen(dialog);
    // The name is asked in a modal dialog of its own.
    journeys::AnswerModalWithin([&journey](QWidget* ask) {
      journeys::ExpectDialogOnTheScreen(ask);
      TypeOverControl(journey, ::text::kSrName, "JTITLE");
      journey.ClickDialogButton(QStringLiteral("OK"));
    });
    journey.ClickDialogButton(QStringLiteral("新規"));
  });
  AnswerSizeDialog(journey, "5", "OK", &size_title);
  journey.AnswerNextDialogWith(QStringLiteral("閉じる"));
  journeys::RunSteps(journey, {MenuItem("文字/スタイル登録")});
  // Each dialog shows from the event loop after the one before closed.
  for (int wait = 0; wait < 250 && !journey.answers_used(); ++wait) journey.Settle(20);
  journey.Settle(50);
  ASSERT_TRUE(journey.answers_used()) << "the list, the name, the size dialog and the list again did not all show";
  EXPECT_EQ(list_title, QStringLiteral("文字スタイルの設定"));
  EXPECT_TRUE(journey.running_command().isEmpty()) << "閉じる left " << journey.running_command().toStdString();

  // The style given to AB through サイズ変更's style list.
  journey.AnswerNextDialog([&journey](QWidget* dialog) {
    journeys::ExpectDialogOnTheScreen(dialog);
    journeys::ChooseWithKeys(journeys::DialogControl(journey, ::text::kTsStyleList), QStringLiteral("JTITLE"));
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
  journeys::RunSteps(journey, {MenuItem("文字/サイズ変更"), At(5100, 5100), Running(), Answer("キャンセル"),
                               journeys::Right()});
  journey.Settle(50);
  EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs";
  journey.Save();
  auto back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_DOUBLE_EQ(TextOf(*back, "AB").height, 5) << "AB did not take the style";

  auto edit_row = [&journey](QWidget* dialog) {
    journeys::ExpectDialogOnTheScreen(dialog);
    ClickStyleRow(journey, QStringLiteral("JTITLE"));
    journey.ClickDialogButton(QStringLiteral("設定"));
  };
  journey.AnswerNextDialog(edit_row);
  AnswerSizeDialog(journey, "9", "OK", &size_title);
  journey.AnswerNextDialog(edit_row);
  AnswerSizeDialog(journey, "3", "キャンセル", &size_title);
  journey.AnswerNextDialogWith(QStringLiteral("閉じる"));
  journeys::RunSteps(journey, {MenuItem("文字/スタイル登録")});
  // Each dialog shows from the event loop after the one before closed.
  for (int wait = 0; wait < 250 && !journey.answers_used(); ++wait) journey.Settle(20);
  journey.Settle(50);
  ASSERT_TRUE(journey.answers_used()) << "the list did not come back after each size dialog";
  EXPECT_TRUE(journey.running_command().isEmpty()) << "閉じる left " << journey.running_command().toStdString();

  journey.Save();
  back = journey.ReadBack();
  ASSERT_NE(back, nullptr);
  EXPECT_DOUBLE_EQ(TextOf(*back, "AB").height, 9) << "the text of the style did not follow its new height";
  EXPECT_DOUBLE_EQ(TextOf(*back, "AB").x, 5000);
  EXPECT_DOUBLE_EQ(TextOf(*back, "CD").height, cd_height) << "a text without the style changed";
  EXPECT_DOUBLE_EQ(RegisteredHeight(*back, "JTITLE"), 9);
}

}  // namespace
