#include "ui/qt/dialog_widget.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtGui/QTextCursor>
#include <QtWidgets/QPushButton>
#include <QtTest/QTest>

#include "platform/qt/process_until.h"
#include "platform/qt/screen_fit.h"
#include "platform/qt/window_activation.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/canvas.h"
#include "ui/color_list.h"
#include "ui/color_table.h"
#include "ui/command_dialog.h"
#include "ui/modal_dialog.h"
#include "ui/qt/color_dialogs.h"
#include "ui/qt/spin_widgets.h"
#include "ui/spin.h"

namespace ui {
namespace {

void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
  }
}

void Key(QWidget* widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

class DialogWidgetTest : public ::testing::Test {
 protected:
  DialogWidgetTest() : profile(store, "Software\\TeskSystem\\VEL-MOR4") {
    platform::SetAppProfile(&profile);
    RegisterColorDialogWidgets();
  }
  ~DialogWidgetTest() override { platform::SetAppProfile(nullptr); }
  platform::SettingsStore store;
  platform::Profile profile;
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
};

// A label's mnemonic leads to the field that follows it, also where the
// label is addressed by the dialog and stands on a row of its own; a label
// that leads to no field shows its letter without the "&", as the system's
// labels do, and so does a text the dialog puts into it later.
TEST_F(DialogWidgetTest, LabelMnemonicsLeadToTheNextFieldOrShowNoAmpersand) {
  const DialogTemplate t{9004, "", {
      {ControlKind::Label, 10, "レイヤ番号(&N)：", "", 0, 0, 0, 0},
      {ControlKind::ComboBox, 11, "", "", 0, 0, 0, 0},
      {ControlKind::Label, -1, "幅(&W)", "", 0, 0, 0, 0},
      {ControlKind::Edit, 12, "", "", kControlSameRow, 0, 0, 0},
      {ControlKind::Label, 13, "注(&A) && 説明", "", 0, 0, 0, 0},
      {ControlKind::Button, 1, "OK", "", 0, 0, 0, 0},
  }};
  DialogModel dialog(t);
  dialog.Open();
  DialogWidget widget(dialog);
  widget.show();
  auto* layer = qobject_cast<QLabel*>(widget.ControlWidget(10));
  auto* note = qobject_cast<QLabel*>(widget.ControlWidget(13));
  ASSERT_TRUE(layer && note);
  EXPECT_EQ(layer->buddy(), widget.ControlWidget(11));
  EXPECT_EQ(layer->text(), QString::fromUtf8("レイヤ番号(&N)："));
  bool width_labelled = false;
  for (QLabel* label : widget.findChildren<QLabel*>())
    width_labelled |= label->buddy() == widget.ControlWidget(12) && label->text() == QString::fromUtf8("幅(&W)");
  EXPECT_TRUE(width_labelled);
  EXPECT_EQ(note->buddy(), nullptr);
  EXPECT_EQ(note->text(), QString::fromUtf8("注(A) & 説明"));
  dialog.SetText(13, "次(&B)");
  QApplication::processEvents();
  EXPECT_EQ(note->text(), QString::fromUtf8("次(B)"));
}

TEST_F(DialogWidgetTest, MultiLineEditSelectionFollowsBothWays) {
  const DialogTemplate t{9003, "", {{ControlKind::MultiEdit, 5, "", "", 0, 0, 0}}};
  DialogModel dialog(t);
  dialog.Open();
  dialog.SetText(5, "引出線ABC");
  DialogWidget widget(dialog);
  auto* edit = qobject_cast<QPlainTextEdit*>(widget.ControlWidget(5));
  ASSERT_TRUE(edit);
  QTextCursor cursor = edit->textCursor();
  cursor.setPosition(1);
  cursor.setPosition(4, QTextCursor::KeepAnchor);
  edit->setTextCursor(cursor);
  EXPECT_EQ(dialog.Control(5).selection_start, 1);
  EXPECT_EQ(dialog.Control(5).selection_end, 4);
  dialog.SetEditSelection(5, 0, 6);
  EXPECT_EQ(edit->textCursor().selectionStart(), 0);
  EXPECT_EQ(edit->textCursor().selectionEnd(), 6);
}

// The model keeps a multi-line edit's text as a system edit gives it, lines
// broken by CR LF (what texts store); the widget shows each line on its own,
// and the selection counts the break's two characters on the model's side.
TEST_F(DialogWidgetTest, MultiLineEditKeepsLineBreaksAsCrLf) {
  const DialogTemplate t{9005, "", {{ControlKind::MultiEdit, 5, "", "", 0, 0, 0}}};
  DialogModel dialog(t);
  dialog.Open();
  DialogWidget widget(dialog);
  widget.show();
  auto* edit = qobject_cast<QPlainTextEdit*>(widget.ControlWidget(5));
  ASSERT_TRUE(edit);
  // Keys as the keyboard gives them: the characters, Return between.
  const auto key = [edit](int code, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &release);
  };
  for (const QChar c : QString::fromUtf8("寝室A")) key(0, QString(c));
  key(Qt::Key_Return, QStringLiteral("\r"));
  for (const QChar c : QString::fromUtf8("6畳")) key(0, QString(c));
  EXPECT_EQ(dialog.Text(5), "寝室A\r\n6畳");
  EXPECT_EQ(dialog.Control(5).selection_start, 7);  // after 寝 室 A CR LF 6 畳

  struct Case {
    const char* stored;
    const char* shown;
  } cases[] = {{"a\r\nb", "a\nb"}, {"a\rb", "a\nb"}, {"a\r\n\r\nb", "a\n\nb"}};
  for (const Case& c : cases) {
    dialog.SetText(5, c.stored);
    EXPECT_EQ(edit->toPlainText(), QString::fromUtf8(c.shown)) << c.stored;
  }
  // "b" of "a CR LF CR LF b" selected on the model's side and on Qt's.
  dialog.SetEditSelection(5, 5, 6);
  EXPECT_EQ(edit->textCursor().selectionStart(), 3);
  EXPECT_EQ(edit->textCursor().selectionEnd(), 4);
  dialog.SetEditSelection(5, 0, 0);
  QTextCursor cursor = edit->textCursor();
  cursor.setPosition(3);
  cursor.setPosition(4, QTextCursor::KeepAnchor);
  edit->setTextCursor(cursor);
  EXPECT_EQ(dialog.Control(5).selection_start, 5);
  EXPECT_EQ(dialog.Control(5).selection_end, 6);
}

// A click on a radio button leaves the model with the buttons the window
// shows: the one clicked checked, the one before it cleared.
TEST_F(DialogWidgetTest, RadioClicksLeaveTheModelAsTheWindowShowsIt) {
  const DialogTemplate t{9004, "", {{ControlKind::GroupBegin, -1, "kind"},
                                    {ControlKind::Radio, 11, "a"},
                                    {ControlKind::Radio, 12, "b"},
                                    {ControlKind::Radio, 13, "c"},
                                    {ControlKind::GroupEnd}}};
  DialogModel dialog(t);
  dialog.Open();
  dialog.SetChecked(13, true);
  DialogWidget widget(dialog);
  std::vector<QAbstractButton*> buttons;
  for (int id : {11, 12, 13}) buttons.push_back(qobject_cast<QAbstractButton*>(widget.ControlWidget(id)));
  ASSERT_TRUE(buttons[0] && buttons[1] && buttons[2]);
  for (int clicked : {0, 2, 1}) {
    buttons[clicked]->click();
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(buttons[k]->isChecked(), k == clicked) << clicked << " " << k;
      EXPECT_EQ(dialog.Checked(11 + k), k == clicked) << clicked << " " << k;
    }
  }
}

// A dialog near the bottom of the screen that grows as a row appears moves
// up so that all of it stays on the screen.
TEST_F(DialogWidgetTest, AGrowingDialogStaysOnItsScreen) {
  const DialogTemplate t{9005, "", {{ControlKind::Radio, 11, "a"},
                                    {ControlKind::Label, 12, "row"},
                                    {ControlKind::MultiEdit, 13, "", "", 0, 20, 8},
                                    {ControlKind::Button, 1, "OK"}}};
  DialogModel dialog(t);
  dialog.Open();
  dialog.SetVisible(12, false);
  dialog.SetVisible(13, false);
  DialogWidget widget(dialog);
  widget.adjustSize();
  const QRect work = widget.screen()->availableGeometry();
  widget.move(work.left() + 10, work.bottom() + 1 - widget.frameGeometry().height());
  widget.show();
  QApplication::processEvents();
  const int before = widget.frameGeometry().height();
  dialog.SetVisible(12, true);
  dialog.SetVisible(13, true);
  QApplication::processEvents();
  ASSERT_GT(widget.frameGeometry().height(), before);
  EXPECT_TRUE(work.contains(widget.frameGeometry())) << widget.frameGeometry().y();
}

// A shown dialog put with its title bar above the screen (where a window
// manager may leave one it placed before framing it) comes down onto it,
// frame included; one taller than the screen is left where it was put.
TEST_F(DialogWidgetTest, AMovedDialogKeepsItsFrameOnTheScreen) {
  DialogModel dialog(kSpinStepDialog);
  dialog.Open();
  DialogWidget widget(dialog);
  widget.adjustSize();
  widget.show();
  QApplication::processEvents();
  const QRect work = widget.screen()->availableGeometry();
  widget.move(work.left() + 20, work.top() - 40);
  QApplication::processEvents();
  EXPECT_EQ(widget.frameGeometry().top(), work.top());
  EXPECT_EQ(widget.frameGeometry().left(), work.left() + 20);
  widget.move(work.right() + 1 - widget.frameGeometry().width() + 30, work.top() + 10);
  QApplication::processEvents();
  EXPECT_EQ(widget.frameGeometry().right(), work.right());
}

TEST_F(DialogWidgetTest, StepDialogOnScreenRefusesThenAccepts) {
  SpinStepDialog dialog(kSpinInteger);
  dialog.int_step = 10;
  dialog.Open();
  DialogWidget widget(dialog);
  widget.show();
  auto* edit = qobject_cast<QLineEdit*>(widget.ControlWidget(105));
  auto* ok = qobject_cast<QPushButton*>(widget.ControlWidget(1));
  ASSERT_TRUE(edit && ok);
  EXPECT_EQ(edit->text(), "10");
  EXPECT_TRUE(ok->isDefault());
  // The label stands beside the edit and its mnemonic leads to it.
  bool labelled = false;
  for (QLabel* label : widget.findChildren<QLabel*>()) labelled |= label->buddy() == edit;
  EXPECT_TRUE(labelled);
  edit->selectAll();
  Type(edit, "0");
  EXPECT_EQ(dialog.Text(105), "0");
  ok->click();
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_TRUE(widget.isVisible());
  EXPECT_EQ(dialog.int_step, 10);
  edit->selectAll();
  Type(edit, "250");
  Key(edit, Qt::Key_Return);  // the default button
  EXPECT_FALSE(widget.isVisible());
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_EQ(dialog.int_step, 250);
}

TEST_F(DialogWidgetTest, EscapeIsCancel) {
  ColorListDialog dialog;
  dialog.Open();
  DialogWidget widget(dialog);
  widget.show();
  Key(&widget, Qt::Key_Escape);
  EXPECT_FALSE(widget.isVisible());
  EXPECT_EQ(dialog.result(), 2);
  EXPECT_EQ(profile.GetString("ColorList", "1"), "1,255,255,255,白");
}

// A press and a release on a list's item: a list that chooses on one click
// confirms its dialog with the item; another only selects it.
TEST_F(DialogWidgetTest, AListThatChoosesOnClickConfirmsOnTheRelease) {
  for (const unsigned flags : {0u, unsigned(kControlChooseOnClick)}) {
    const DialogTemplate t{9004, "", {{ControlKind::ListBox, 7, "", "", flags, 10, 5, 0}}};
    DialogModel dialog(t);
    dialog.Open();
    dialog.SetItems(7, {"001:", "002:", "003:"});
    DialogWidget widget(dialog);
    widget.show();
    QListWidget* list = widget.findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    const QPoint at = list->visualItemRect(list->item(2)).center();
    const QPointF global = list->viewport()->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
    EXPECT_EQ(dialog.Selection(7), 2) << flags;
    EXPECT_EQ(dialog.result(), flags ? 1 : 0) << flags;
    EXPECT_EQ(widget.isVisible(), flags == 0) << flags;
  }
}

// A dialog that asks for it opens at the cursor on its anchor place, and
// stays inside the screen with the frame the window manager will give it
// (the reserved title bar and borders: no frame is known before it shows).
TEST_F(DialogWidgetTest, OpensAtTheCursorOnItsAnchor) {
  DialogModel dialog(kSpinStepDialog);
  dialog.Open();
  DialogWidget widget(dialog);
  widget.adjustSize();
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  const QPoint centre = work.center();
  const QPoint frame(2 * platform::kReservedBorder, platform::kReservedTitleBar + platform::kReservedBorder);
  struct Case {
    int anchor;
    QPoint cursor, expected;
  };
  const Case cases[] = {
      {-1, centre, widget.pos()},
      {0, centre, centre},
      {4, centre, centre - QPoint(widget.width() / 2, widget.height() / 2)},
      {0, work.bottomRight(), work.bottomRight() + QPoint(1, 1) - QPoint(widget.width(), widget.height()) - frame},
      // Centred on a cursor at the corner, it would stand above and left of the screen.
      {4, work.topLeft(), work.topLeft()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anchor);
    dialog.place_at_cursor = c.anchor;
    QCursor::setPos(c.cursor);
    if (QCursor::pos() != c.cursor) GTEST_SKIP() << "the platform does not move the cursor";
    PlaceDialogWindow(&widget);
    EXPECT_EQ(widget.pos(), c.expected);
  }
}

// A dialog that keeps its place opens on its rectangle; a button other
// than Cancel records where the window is then.
TEST_F(DialogWidgetTest, AWindowThatKeepsItsPlaceOpensThereAndRecordsItOnAButton) {
  for (const int button : {1, 2}) {
    SCOPED_TRACE(button);
    DialogModel dialog(kSpinStepDialog);
    Rect kept{100, 120, 500, 420};
    dialog.window_rect = &kept;
    dialog.Open();
    DialogWidget widget(dialog);
    PlaceDialogWindow(&widget);
    widget.show();
    QApplication::processEvents();
    EXPECT_EQ(widget.geometry(), QRect(100, 120, 400, 300));
    widget.setGeometry(150, 160, 420, 310);
    QApplication::processEvents();
    auto* press = qobject_cast<QPushButton*>(widget.ControlWidget(button));
    ASSERT_NE(press, nullptr);
    press->click();
    EXPECT_FALSE(dialog.is_open());
    if (button == 1) EXPECT_EQ(kept, (Rect{150, 160, 570, 470}));
    else EXPECT_EQ(kept, (Rect{100, 120, 500, 420}));
  }
}

TEST_F(DialogWidgetTest, EveryTemplateShowsItsTextsWhole) {
  for (const DialogTemplate* t : UiDialogTemplates()) {
    std::unique_ptr<DialogModel> model;
    if (t->id == kColorListDialog) model = std::make_unique<ColorListDialog>();
    else if (t->id == kColorTableDialog) model = std::make_unique<ColorTableDialog>();
    else model = std::make_unique<DialogModel>(*t);
    model->Open();
    DialogWidget widget(*model);
    widget.show();
    widget.adjustSize();
    QApplication::processEvents();
    EXPECT_TRUE(widget.ClippedTexts().isEmpty())
        << t->id << ": " << widget.ClippedTexts().join(", ").toStdString();
    EXPECT_EQ(widget.windowTitle().toStdString(), t->caption);
  }
}

// The colour table's row of 背景色, 選択色 and 用紙枠 shows each name
// whole: nothing painted on its bottom row (a text cut by the row's end
// would reach it) nor where one of its three cells meets the next.
TEST_F(DialogWidgetTest, ColorTableShowsTheDisplayColourNamesWhole) {
  ColorTableDialog dialog;
  dialog.display_colors = {0xFFFFFF, 0x0000FF, 0x808080};
  dialog.Open();
  DialogWidget widget(dialog);
  widget.show();
  widget.adjustSize();
  QApplication::processEvents();
  QWidget* row = widget.ControlWidget(kColorTableSpecial);
  ASSERT_NE(row, nullptr);
  EXPECT_GE(row->height(), row->fontMetrics().height() + 4);
  const QImage picture = row->grab().toImage();
  const QColor ground = picture.pixelColor(picture.width() - 1, 0);
  QStringList painted;
  for (int x = 0; x < picture.width(); ++x)
    if (picture.pixelColor(x, picture.height() - 1) != ground) painted << QStringLiteral("bottom x=%1").arg(x);
  const int cell = picture.width() / 3;
  for (int edge : {cell - 1, 2 * cell - 1, picture.width() - 1})
    for (int y = 0; y < picture.height(); ++y)
      if (picture.pixelColor(edge, y) != ground) painted << QStringLiteral("edge x=%1 y=%2").arg(edge).arg(y);
  EXPECT_TRUE(painted.isEmpty()) << painted.join(", ").toStdString();
}

const DialogTemplate kCountDialog{
    9002,
    "回数",
    {
        {ControlKind::Label, -1, "回数(&N)", "", 0, 0, 0},
        {ControlKind::SpinEdit, 11, "", "", 0, 8, 0},
        {ControlKind::Button, 1, "OK", "", kControlDefault, 0, 0},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0},
    }};

TEST_F(DialogWidgetTest, SpinFieldOnScreenEvaluatesBeforeTheDefaultButton) {
  DialogModel dialog(kCountDialog);
  dialog.Spin(11).SetRange(0, 5);
  dialog.Open();
  DialogWidget widget(dialog);
  widget.show();
  auto* edit = qobject_cast<QLineEdit*>(widget.ControlWidget(11));
  ASSERT_NE(edit, nullptr);
  Key(edit, Qt::Key_Return);  // empty: nothing, the dialog stays
  EXPECT_TRUE(widget.isVisible());
  Type(edit, "4+3=");
  Key(edit, Qt::Key_Return);
  EXPECT_EQ(edit->text(), "7");
  EXPECT_EQ(dialog.Text(11), "7");
  EXPECT_TRUE(widget.isVisible());
  // The arrows step within the range set in the model.
  widget.findChild<SpinButton*>()->Delta(-1);  // up: 8 is clamped to 5
  EXPECT_EQ(dialog.Text(11), "5");
  // The model's enabling and visibility rules reach the field and arrows.
  dialog.SetEnabled(11, false);
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_FALSE(widget.findChild<SpinButton*>()->isEnabled());
  dialog.SetVisible(11, false);
  EXPECT_FALSE(edit->isVisible());
  dialog.SetVisible(11, true);
  dialog.SetEnabled(11, true);
  EXPECT_TRUE(edit->isVisible());
  Key(edit, Qt::Key_Return);
  EXPECT_FALSE(widget.isVisible());
  EXPECT_EQ(dialog.result(), 1);
}

// A model that applies an edit's text when the edit is left, and notes in
// order what it heard.
class LeavingDialog : public DialogModel {
 public:
  static const DialogTemplate& Template() {
    static const DialogTemplate t{9005, "", {
        {ControlKind::Edit, 11, "", "", 0, 8, 0},
        {ControlKind::Edit, 12, "", "", 0, 8, 0},
        {ControlKind::Button, 13, "適用(&A)", "", 0, 0, 0},
        {ControlKind::Button, 1, "OK", "", kControlDefault, 0, 0},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0},
    }};
    return t;
  }
  LeavingDialog() : DialogModel(Template()) {}
  void OnLeaveControl(int id) override { heard.push_back("left " + std::to_string(id) + " " + Text(id)); }
  void OnCommand(int id) override { heard.push_back("pressed " + std::to_string(id)); }
  void OnOK() override {
    heard.push_back("pressed 1");
    DialogModel::OnOK();
  }
  std::vector<std::string> heard;
};

// A value typed and a button pressed at once reaches the model as the edit
// left, once and before the press, whether the press moved the focus (a
// click) or not (Enter on the default button, a mnemonic): the model takes
// typed values when their edit is left. Leaving the edit afterwards, or
// Cancel, tells nothing more.
TEST_F(DialogWidgetTest, AnEditTypedIntoIsLeftOnceBeforeTheButtonPressed) {
  enum class Way { kClickOk, kEnter, kMnemonic, kTabThenOk, kCancel };
  struct Row {
    const char* name;
    Way way;
    std::vector<std::string> heard;
    int result;  // 0: still open
  };
  const Row rows[] = {
      {"a click on OK", Way::kClickOk, {"left 11 250", "pressed 1"}, 1},
      {"Enter", Way::kEnter, {"left 11 250", "pressed 1"}, 1},
      {"the mnemonic of a button", Way::kMnemonic, {"left 11 250", "pressed 13"}, 0},
      {"Tab away, then Enter", Way::kTabThenOk, {"left 11 250", "left 12 ", "pressed 1"}, 1},
      {"Cancel by Escape", Way::kCancel, {}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LeavingDialog dialog;
    dialog.Open();
    DialogWidget widget(dialog);
    widget.show();
    QApplication::setActiveWindow(&widget);
    auto* edit = qobject_cast<QLineEdit*>(widget.ControlWidget(11));
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    QTest::keyClicks(edit, QStringLiteral("250"));
    switch (row.way) {
      case Way::kClickOk: {
        QWidget* ok = widget.ControlWidget(1);
        QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
        break;
      }
      case Way::kEnter: QTest::keyClick(edit, Qt::Key_Return); break;
      case Way::kMnemonic:
        QTest::keyClick(edit, Qt::Key_A, Qt::AltModifier);
        // The press comes after its button's animation; the edit keeps the
        // focus, and leaving it then is no second leave.
        EXPECT_TRUE(platform::ProcessUntil([&] { return dialog.heard.size() >= 2; }, 2000));
        QTest::keyClick(edit, Qt::Key_Tab);
        break;
      case Way::kTabThenOk:
        QTest::keyClick(edit, Qt::Key_Tab);
        QTest::keyClick(widget.ControlWidget(12), Qt::Key_Return);
        break;
      case Way::kCancel: QTest::keyClick(edit, Qt::Key_Escape); break;
    }
    const bool done = platform::ProcessUntil(
        [&] { return dialog.heard.size() >= row.heard.size() && (row.result == 0) == dialog.is_open(); }, 2000);
    EXPECT_TRUE(done);
    EXPECT_EQ(dialog.heard, row.heard);
    if (row.result != 0) EXPECT_EQ(dialog.result(), row.result);
  }
}

// Just enough of the application for an option dialog on screen.
class ScreenApp : public CommandDialogApp, public OptionDialogOwner {
 public:
  CCommandDialog* CurrentOptionDialog() const override { return current; }
  void SetCurrentOptionDialog(CCommandDialog* dialog) override { current = dialog; }
  OptionDialogOwner* CurrentCommand() const override { return const_cast<ScreenApp*>(this); }
  void CloseOptionDialog(int result) override { CloseCommandDialog(*this, result); }
  void AddFloatingWindow(const void*) override {}
  void RemoveFloatingWindow(const void*) override {}
  int ViewMode() const override { return view_mode; }
  void SetViewMode(int mode) override { view_mode = mode; }
  bool DialogModal() const override { return false; }
  int OptionDialogClosed(int result) override {
    closed.push_back(result);
    return 0;
  }
  CCommandDialog* current = nullptr;
  int view_mode = 0;
  std::vector<int> closed;
};

TEST_F(DialogWidgetTest, OptionDialogOnScreenClosesThroughTheApplication) {
  InstallQtDialogs();
  ScreenApp app;
  SetCommandDialogHost(&app, nullptr);
  SpinStepDialog dialog(kSpinInteger);
  dialog.Create(&app);
  dialog.ShowWindow(true);
  EXPECT_EQ(app.view_mode, kViewModeOptionDialog);
  QPushButton* ok = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->isVisible() && top->windowTitle() == QString::fromUtf8("ｽﾋﾟﾝﾎﾞﾀﾝの設定")) {
      for (QPushButton* button : top->findChildren<QPushButton*>()) {
        if (button->text() == "OK") ok = button;
      }
    }
  }
  ASSERT_NE(ok, nullptr);
  ok->click();  // closes and lets go of the window from inside its own click
  EXPECT_EQ(app.closed, std::vector<int>{1});
  EXPECT_FALSE(dialog.window_exists());
  EXPECT_EQ(app.view_mode, 0);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  SetCommandDialogHost(nullptr, nullptr);
  SetModalRunner(nullptr);
  SetDialogViewFactory(nullptr);
}

// A modal dialog gives the activation back to the window that was active
// when it came up, as a window manager does: on a display without one the
// first click into the drawing after a chooser only activated its window.
TEST_F(DialogWidgetTest, ModalDialogActivatesItsOwnerAgain) {
  InstallQtDialogs();
  platform::KeepActivationAcrossDialogs(*qApp);
  QWidget owner;
  owner.show();
  QApplication::setActiveWindow(&owner);
  if (!platform::ProcessUntil([&] { return owner.isActiveWindow(); })) GTEST_SKIP() << "the platform activates no window";
  const DialogTemplate t{9005, "", {{ControlKind::Button, 1, "OK", "", 0, 0, 0, 0}}};
  DialogModel dialog(t);
  // The dialog is closed from its own event loop, once it is the active window.
  bool dialog_was_active = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* widget = qobject_cast<DialogWidget*>(top);
      if (!widget || !widget->isVisible()) continue;
      QApplication::setActiveWindow(widget);
      QApplication::processEvents();
      dialog_was_active = widget->isActiveWindow();
      for (QPushButton* button : widget->findChildren<QPushButton*>()) button->click();
    }
  });
  EXPECT_EQ(RunModalDialog(dialog), 1);
  EXPECT_TRUE(dialog_was_active);
  EXPECT_TRUE(platform::ProcessUntil([&] { return owner.isActiveWindow(); }));
  SetModalRunner(nullptr);
  SetDialogViewFactory(nullptr);
}

TEST_F(DialogWidgetTest, ThreeStateCheckBoxMirrorsBothWays) {
  const DialogTemplate t{9004, "", {{ControlKind::CheckBox, 7, "境界線", "", 0, 0, 0}}};
  DialogModel dialog(t);
  dialog.Open();
  DialogWidget widget(dialog);
  auto* box = qobject_cast<QCheckBox*>(widget.ControlWidget(7));
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->isTristate());
  // The model's third state is shown greyed.
  dialog.SetThreeState(7, true);
  dialog.SetCheckState(7, kIndeterminate);
  EXPECT_TRUE(box->isTristate());
  EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
  // Clicks step the model, and the box shows the model's step.
  const struct {
    int model;
    Qt::CheckState shown;
  } steps[] = {{kUnchecked, Qt::Unchecked}, {kChecked, Qt::Checked},
               {kIndeterminate, Qt::PartiallyChecked}};
  for (const auto& step : steps) {
    box->click();
    EXPECT_EQ(dialog.GetCheckState(7), step.model);
    EXPECT_EQ(box->checkState(), step.shown);
  }
  // Two-state again: an ordinary box.
  dialog.SetThreeState(7, false);
  EXPECT_FALSE(box->isTristate());
  EXPECT_EQ(box->checkState(), Qt::Unchecked);
  box->click();
  EXPECT_EQ(dialog.GetCheckState(7), kChecked);
}

}  // namespace
}  // namespace ui
