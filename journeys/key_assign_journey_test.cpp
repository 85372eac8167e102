// The key assignment through the real window (補助/キーボード割付): a typed
// keyword given to F12 in the capture field and 割付 does nothing after
// ｷｬﾝｾﾙ; after OK, F12 pressed over the drawing starts that command.
#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtCore/Qt>
#include <QtTest/QTest>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QLabel>

#include <chrono>
#include <string>

#include "app/key_assign_dialog.h"
#include "journeys/journey_steps.h"

namespace {

namespace kc = key_assign_control;

// Goes through the whole dialog once, from the menu to the button whose text is answer, so the two
// passes of the test differ in that answer alone. An ASSERT here leaves just this function, which
// is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
void AssignF12(journeys::Journey& journey, const char* keyword, const char* answer) {
  journey.Menu({QStringLiteral("補助"), QStringLiteral("キーボード割付")});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("ｷｰ割付"))) << journey.ActiveDialogTitle().toStdString();
  journeys::TypeOverControl(journey, kc::kString, keyword);
  QWidget* capture = journeys::DialogControl(journey, kc::kCapture);
  // The field's rect is read next, so a missing control has to stop the pass here.
  ASSERT_NE(capture, nullptr);
  QTest::mouseClick(capture, Qt::LeftButton, Qt::NoModifier, capture->rect().center());
  QTest::keyClick(capture, Qt::Key_F12);
  journeys::ClickControl(journey, kc::kAssign);
  // The answer arrives as UTF-8 bytes, since キャンセル is not ASCII.
  journey.ClickDialogButton(QString::fromUtf8(answer));
  EXPECT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  // The caller presses F12 next and looks at the running command, so the menu command that opened
  // the dialog has to be over first.
  EXPECT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
}

TEST(KeyAssignJourney, AKeyAssignedAndConfirmedStartsItsCommand) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.Start(journey.WriteDrawing("KEYS.MPX"));

  // The cancelled pass goes first, while this test has assigned nothing to F12. After the OK pass
  // the key would carry CIRCLE, and the check for an empty command could not hold.
  ASSERT_NO_FATAL_FAILURE(AssignF12(journey, "CIRCLE", "キャンセル"));
  journey.Key(Qt::Key_F12);
  EXPECT_TRUE(journey.running_command().isEmpty()) << "F12 runs " << journey.running_command().toStdString()
                                                   << " after キャンセル";
  // Ends whatever F12 may have started if the expectation above failed, so the second pass does
  // not open the menu inside a command.
  journey.Escape();

  ASSERT_NO_FATAL_FAILURE(AssignF12(journey, "CIRCLE", "OK"));
  journey.Key(Qt::Key_F12);
  EXPECT_TRUE(journeys::CommandRuns(journey, QStringLiteral("CIRCLE"))) << "F12 runs \""
                                                                          << journey.running_command().toStdString() << "\"";
  journey.Escape();
  journey.Escape();
  EXPECT_TRUE(journeys::CommandEnds(journey));
}

// The text a static of the open dialog shows.
QString LabelText(journeys::Journey& journey, int id) {
  // The cast gives null both for a missing control and for one that is not a QLabel. The text
  // returned then carries the id, so id 7 gives "(no label 7)" and a failed comparison prints it.
  auto* label = qobject_cast<QLabel*>(journeys::DialogControl(journey, id));
  return label ? label->text() : QStringLiteral("(no label %1)").arg(id);
}

// The id may belong to the view itself or to a widget that holds one, in which case the first view
// found among its descendants is taken. The result is null when there is neither.
QAbstractItemView* ListOf(journeys::Journey& journey, int id) {
  QWidget* control = journeys::DialogControl(journey, id);
  if (auto* view = qobject_cast<QAbstractItemView*>(control)) return view;
  return control ? control->findChild<QAbstractItemView*>() : nullptr;
}

// Scrolls before it asks for the rectangle, because a row out of sight has its rectangle outside
// the viewport and the click would miss. visualRect is in viewport coordinates, so the click goes
// to the viewport and not to the list.
void ClickRow(QAbstractItemView* list, int row) {
  const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
  list->scrollTo(index);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
}

// Reads the texts of column 0 from the model and not from the screen, so rows scrolled out of
// sight are included.
QStringList Rows(QAbstractItemView* list) {
  QStringList rows;
  for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
    rows << list->model()->index(row, 0, list->rootIndex()).data().toString();
  return rows;
}

// Leaves the dialog open for the caller, unlike AssignF12, which also closes it.
void OpenKeyAssign(journeys::Journey& journey) {
  journey.Menu({QStringLiteral("補助"), QStringLiteral("キーボード割付")});
  ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("ｷｰ割付"))) << journey.ActiveDialogTitle().toStdString();
}

// F12 pressed in the capture field; what the dialog then says it does now.
QString CaptureF12(journeys::Journey& journey) {
  QWidget* capture = journeys::DialogControl(journey, kc::kCapture);
  // An ASSERT needs a function that returns void, so a missing field comes back as a text that
  // none of the callers' contains checks accept.
  if (!capture) return QStringLiteral("(no capture field)");
  QTest::mouseClick(capture, Qt::LeftButton, Qt::NoModifier, capture->rect().center());
  QTest::keyClick(capture, Qt::Key_F12);
  return LabelText(journey, kc::kCurrentUse);
}

// The command list's path: the drawing kind chosen, the circle's row
// clicked (the dialog names its keyword), F12 captured and assigned lists
// F12 among the circle's keys; after OK F12 over the drawing starts CIRCLE.
// ﾘｾｯﾄ asks first: キャンセル keeps F12 on the circle, OK gives the key its
// default (nothing), and after OK F12 starts no command.
TEST(KeyAssignJourney, ACommandFromTheListAndTheReset) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.Start(journey.WriteDrawing("KEYLIST.MPX"));

  ASSERT_NO_FATAL_FAILURE(OpenKeyAssign(journey));
  QAbstractItemView* kinds = ListOf(journey, kc::kKinds);
  ASSERT_NE(kinds, nullptr);
  // Rows count from 0, so row 4 is the fifth and the list needs at least five.
  ASSERT_GT(kinds->model()->rowCount(kinds->rootIndex()), 4);
  ClickRow(kinds, 4);
  QAbstractItemView* commands = ListOf(journey, kc::kCommands);
  ASSERT_NE(commands, nullptr);
  const QStringList rows = Rows(commands);
  int circle_row = -1;
  // A row is recognised by the keyword the dialog shows after the click, not by its own text. The
  // loop stops at the first match and so leaves that row selected, which is the command the assign
  // button then takes.
  for (int row = 0; row < rows.size() && circle_row < 0; ++row) {
    ClickRow(commands, row);
    if (LabelText(journey, kc::kKeyword) == QStringLiteral("CIRCLE")) circle_row = row;
  }
  ASSERT_GE(circle_row, 0) << "no row of the drawing kind names CIRCLE among: " << rows.join(", ").toStdString();
  EXPECT_TRUE(CaptureF12(journey).contains(QStringLiteral("割付なし"))) << LabelText(journey, kc::kCurrentUse).toStdString();
  journeys::ClickControl(journey, kc::kAssign);
  // QStringList::contains compares whole entries, so an entry that merely has F12 as a part of its
  // text would not do.
  EXPECT_TRUE(Rows(ListOf(journey, kc::kKeys)).contains(QStringLiteral("F12")))
      << Rows(ListOf(journey, kc::kKeys)).join(", ").toStdString();
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  journey.Key(Qt::Key_F12);
  EXPECT_TRUE(journeys::CommandRuns(journey, QStringLiteral("CIRCLE"))) << "F12 runs \""
                                                                          << journey.running_command().toStdString() << "\"";
  journey.Escape();
  journey.Escape();
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();

  // ﾘｾｯﾄ, each answer once; the question is the dialog's.
  ASSERT_NO_FATAL_FAILURE(OpenKeyAssign(journey));
  // キャンセル has to come first: it needs the assignment still in place to show that it is kept, and
  // after OK there is none left. Both turns use the same open dialog.
  for (const char* answer : {"キャンセル", "OK"}) {
    SCOPED_TRACE(answer);
    QString asked;
    // Registered before the click that raises the question. The handler fills asked by reference,
    // which lives until the end of this turn; answer is a pointer to a literal and can be copied.
    journey.AnswerNextDialog([&asked, answer](QWidget* box) {
      for (QLabel* label : box->findChildren<QLabel*>()) asked += label->text();
      // Button texts may carry a mnemonic mark, so "&OK" is compared as "OK".
      for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text().remove(QLatin1Char('&')) == QString::fromUtf8(answer)) {
          QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
          // Leaves after the one click, so no second button is pressed and the failure below is
          // kept for a question without the wanted button.
          return;
        }
      ADD_FAILURE() << "the question has no button " << answer;
    });
    journeys::ClickControl(journey, kc::kReset);
    ASSERT_TRUE(journey.answers_used()) << "ﾘｾｯﾄ asked nothing";
    EXPECT_TRUE(asked.contains(QStringLiteral("ｷｰ割付を初期値に戻しても良いですか？"))) << asked.toStdString();
    const QString use = CaptureF12(journey);
    // Compared as a std::string, since == on two const char pointers would compare addresses.
    if (std::string(answer) == "OK") {
      EXPECT_TRUE(use.contains(QStringLiteral("割付なし"))) << "after the reset F12 still does " << use.toStdString();
    } else {
      EXPECT_TRUE(use.contains(QStringLiteral("ｺﾏﾝﾄﾞ"))) << "キャンセル reset F12: " << use.toStdString();
    }
    QWidget* capture = journeys::DialogControl(journey, kc::kCapture);
    ASSERT_NE(capture, nullptr);
    QTest::keyClick(capture, Qt::Key_Backspace);
  }
  journey.ClickDialogButton(QStringLiteral("OK"));
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  journey.Key(Qt::Key_F12);
  EXPECT_TRUE(journeys::CommandEnds(journey)) << "after the reset F12 runs " << journey.running_command().toStdString();
}

}  // namespace
