#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>

#include "housecheck/qt/main_form.h"
#include "housecheck/qt/pictures.h"
#include "housecheck/qt/system_info.h"
#include "housecheck/qt/tests/pdf_text.h"
#include "platform/qt/screen_fit.h"
#include "platform/user_services.h"

namespace housecheck {
namespace {

// The visible top-level windows called `name`.
QList<QWidget*> OpenWindows(const QString& name) {
  QList<QWidget*> found;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->objectName() == name) found.push_back(widget);
  return found;
}

// Runs the event loop until the program quits by itself; `steps` run one
// after another from the loop. Returns the loop's exit code, or -1 when the
// program did not quit within a few seconds.
int RunUntilQuit(const std::vector<std::function<void()>>& steps) {
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(-1); });
  guard.start(5000);
  std::vector<std::unique_ptr<QTimer>> timers;
  int delay = 0;
  for (const auto& step : steps) {
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, step);
    timer->start(delay);
    delay += 40;
    timers.push_back(std::move(timer));
  }
  return QApplication::exec();
}

class FormsTest : public ::testing::Test {
 protected:
  FormsTest() : installed_(&services_) { form_.show(); }
  ~FormsTest() override {
    QLocale::setDefault(saved_locale_);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void Click(const char* name) {
    auto* button = form_.findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
  }
  bool Checked(const char* name) {
    auto* button = form_.findChild<QRadioButton*>(QString::fromLatin1(name));
    return button && button->isChecked();
  }
  QString Result() { return form_.findChild<QLabel*>(QStringLiteral("Label1"))->text(); }
  // The form made the active window, so that keys go to its focus.
  bool Activate() {
    QApplication::setActiveWindow(&form_);
    return QTest::qWaitForWindowActive(&form_);
  }
  static std::string Focused() {
    QWidget* widget = QApplication::focusWidget();
    return widget ? widget->objectName().toStdString() : std::string("(none)");
  }

  // Scores read with a decimal point whatever locale the tests run in.
  const QLocale saved_locale_;
  const bool c_locale_ = (QLocale::setDefault(QLocale::c()), true);
  platform::RecordingUserServices services_;
  platform::ScopedUserServices installed_;
  MainForm form_;
};

TEST_F(FormsTest, EvaluatingAtStartGivesTheLowestVerdict) {
  EXPECT_EQ(Result(), QString());
  Click("Command1");
  EXPECT_EQ(Result(), QStringLiteral("0.0672"));
  EXPECT_EQ(services_.beeps, std::vector<unsigned>{platform::kBeepDefault});
  const QList<QWidget*> verdicts = OpenWindows(QStringLiteral("Dialog10"));
  ASSERT_EQ(verdicts.size(), 1);
  EXPECT_EQ(verdicts[0]->windowTitle(), QStringLiteral("非常に危険です。"));
  EXPECT_EQ(verdicts[0]->findChild<QLabel*>(QStringLiteral("message"))->text(),
            QStringLiteral("早急に、良識のある建築士による耐震診断を受けて、補強を検討してください。"));
  // Modeless: the main form stays usable.
  EXPECT_EQ(verdicts[0]->windowModality(), Qt::NonModal);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(form_.isEnabled());
}

TEST_F(FormsTest, ChoicesGiveTheirScoreBeepsAndVerdictForm) {
  struct Case {
    std::initializer_list<const char*> clicks;
    const char* label;
    std::size_t beeps;
    const char* form;
    const char* title;
  };
  const Case cases[] = {
      {{"Option2", "Option7", "Option10", "Option14", "Option16", "Option21"}, "0.7", 2,
       "Dialog9", "危険です。"},
      {{"Option1", "Option7", "Option10", "Option14", "Option16", "Option21"}, "1", 3, "Dialog8",
       "不安があります。"},
      {{"Option13"}, "1.5", 4, "Dialog7", "安全です。"},
      {{"Option14", "Option15"}, "1.5", 4, "Dialog7", "安全です。"},
      {{"Option13", "Option15"}, "2.25", 4, "Dialog7", "安全です。"},
      {{"Option6", "Option8", "Option14", "Option16"}, "0.36", 1, "Dialog10",
       "非常に危険です。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const char* name : c.clicks) Click(name);
    services_.Clear();
    Click("Command1");
    EXPECT_EQ(Result(), QString::fromUtf8(c.label));
    EXPECT_EQ(services_.beeps.size(), c.beeps);
    const QList<QWidget*> shown = OpenWindows(QString::fromLatin1(c.form));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->windowTitle(), QString::fromUtf8(c.title));
  }
}

TEST_F(FormsTest, GridButtonsOfOneFrameExcludeEachOther) {
  EXPECT_TRUE(Checked("Option25"));
  Click("Option1");
  EXPECT_TRUE(Checked("Option1"));
  EXPECT_FALSE(Checked("Option25"));
  Click("Option4");
  EXPECT_FALSE(Checked("Option1"));
  Click("Option15");
  EXPECT_FALSE(Checked("Option20"));
  EXPECT_TRUE(Checked("Option4"));  // other frames keep their choice
  EXPECT_EQ(form_.CurrentSelection(), (Selection{3, 2, 2, 1, 0, 2}));
}

// Tab walks the form as a keyboard user does: from each group's help button
// into the group at its chosen option (not the group's first), on to the
// next group's help button, and a choice changed by the mouse or the arrow
// keys is where Tab enters next time.
TEST_F(FormsTest, TabEntersEachGroupAtItsChosenOption) {
  ASSERT_TRUE(Activate());
  auto tab_from = [&](const char* name) {
    auto* start = form_.findChild<QWidget*>(QString::fromLatin1(name));
    start->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(start, Qt::Key_Tab);
    return Focused();
  };
  struct Case {
    const char* help;
    const char* chosen;
    const char* next;  // the next tab stop after the chosen option
  };
  const Case at_start[] = {{"Command4", "Option25", "Command5"}, {"Command5", "Option9", "Command6"},
                           {"Command6", "Option12", "Command7"}, {"Command7", "Option14", "Command8"},
                           {"Command8", "Option20", "Command9"}, {"Command9", "Option23", "Label2"}};
  for (const Case& c : at_start) {
    SCOPED_TRACE(c.help);
    EXPECT_EQ(tab_from(c.help), c.chosen);
    EXPECT_EQ(tab_from(c.chosen), c.next);
  }
  // Chosen by the mouse, then moved on by an arrow key.
  QTest::mouseClick(form_.findChild<QRadioButton*>(QStringLiteral("Option3")), Qt::LeftButton);
  QTest::mouseClick(form_.findChild<QRadioButton*>(QStringLiteral("Option8")), Qt::LeftButton);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_TRUE(Checked("Option7"));
  EXPECT_EQ(tab_from("Command4"), "Option3");
  EXPECT_EQ(tab_from("Command5"), "Option7");
  EXPECT_EQ(form_.CurrentSelection(), (Selection{2, 0, 2, 1, 5, 2}));
}

// Every tab stop of the form shows where the focus is and does something:
// once round, each control is passed once, and Return on the version link
// opens the version form at once.
TEST_F(FormsTest, TabGoesOnceRoundTheFormAndReturnOpensTheVersionForm) {
  ASSERT_TRUE(Activate());
  const std::vector<std::string> round = {
      "Command1", "Command2", "Command3", "Command10", "Command4", "Option25", "Command5", "Option9",
      "Command6", "Option12", "Command7", "Option14", "Command8", "Option20", "Command9", "Option23",
      "Label2",   "Command1"};
  form_.findChild<QWidget*>(QStringLiteral("Command1"))->setFocus(Qt::OtherFocusReason);
  std::vector<std::string> forwards = {Focused()};
  for (std::size_t i = 1; i < round.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    forwards.push_back(Focused());
  }
  EXPECT_EQ(forwards, round);
  std::vector<std::string> backwards = {Focused()};
  for (std::size_t i = 1; i < round.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    backwards.push_back(Focused());
  }
  EXPECT_EQ(backwards, std::vector<std::string>(round.rbegin(), round.rend()));
  // Into the link from either side, Return opens the version form.
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
    form_.findChild<QWidget*>(QString::fromLatin1(key == Qt::Key_Tab ? "Option23" : "Command1"))
        ->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    ASSERT_EQ(Focused(), "Label2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(OpenWindows(QStringLiteral("frmAbout")).size(), 1);
    form_.Forms().CloseAll();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Return and Enter press the focused button as Space does: the evaluation,
// the clear button and a help button, each from the keyboard alone.
TEST_F(FormsTest, ReturnEnterAndSpacePressTheFocusedButton) {
  ASSERT_TRUE(Activate());
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    auto* evaluate = form_.findChild<QWidget*>(QStringLiteral("Command1"));
    evaluate->setFocus(Qt::TabFocusReason);
    QTest::keyClick(evaluate, key);
    EXPECT_EQ(Result(), QStringLiteral("0.0672"));
    EXPECT_EQ(OpenWindows(QStringLiteral("Dialog10")).size(), 1);
    auto* clear = form_.findChild<QWidget*>(QStringLiteral("Command2"));
    clear->setFocus(Qt::TabFocusReason);
    QTest::keyClick(clear, key);
    EXPECT_EQ(Result(), QString(17, QLatin1Char(' ')));
    auto* help = form_.findChild<QWidget*>(QStringLiteral("Command8"));
    help->setFocus(Qt::TabFocusReason);
    QTest::keyClick(help, key);
    EXPECT_EQ(OpenWindows(QStringLiteral("Dialog4")).size(), 1);
    form_.Forms().CloseAll();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// On the version form Tab goes between its two buttons and nowhere else,
// and Return on either presses it; a help form, with no control of its own,
// keeps the focus where the arrow keys scroll it on a small screen.
TEST_F(FormsTest, TabOnTheVersionFormGoesBetweenItsButtons) {
  QWidget* about = form_.Forms().Show(FormId::kAbout);
  QApplication::setActiveWindow(about);
  ASSERT_TRUE(QTest::qWaitForWindowActive(about));
  ASSERT_EQ(Focused(), "cmdOK");
  std::vector<std::string> stops;
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    stops.push_back(Focused());
  }
  EXPECT_EQ(stops, (std::vector<std::string>{"cmdSysInfo", "cmdOK", "cmdSysInfo", "cmdOK"}));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(OpenWindows(QStringLiteral("frmAbout")).isEmpty());

  QWidget* help = form_.Forms().Show(FormId::kHelpGround);
  QApplication::setActiveWindow(help);
  ASSERT_TRUE(QTest::qWaitForWindowActive(help));
  QWidget* area = help->findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->focusPolicy() & Qt::TabFocus);
}

TEST_F(FormsTest, AVerdictFormExistsOnceAndDifferentVerdictsStayOpen) {
  Click("Command1");
  QWidget* first = OpenWindows(QStringLiteral("Dialog10")).value(0);
  Click("Command1");
  EXPECT_EQ(OpenWindows(QStringLiteral("Dialog10")), QList<QWidget*>{first});
  Click("Option13");
  Click("Option15");
  Click("Option7");
  Click("Option10");
  Click("Option21");
  Click("Option1");
  Click("Command1");
  EXPECT_EQ(OpenWindows(QStringLiteral("Dialog10")).size(), 1);
  EXPECT_EQ(OpenWindows(QStringLiteral("Dialog7")).size(), 1);
}

TEST_F(FormsTest, ClearBlanksTheLabelOnly) {
  Click("Option13");
  Click("Command1");
  const Selection before = form_.CurrentSelection();
  Click("Command2");
  EXPECT_EQ(Result(), QString(17, QLatin1Char(' ')));
  EXPECT_EQ(form_.CurrentSelection(), before);
  EXPECT_TRUE(Checked("Option13"));
  EXPECT_EQ(OpenWindows(QStringLiteral("Dialog10")).size(), 1);
}

TEST_F(FormsTest, ScoreUsesTheUsersDecimalSeparator) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Click("Command1");
  EXPECT_EQ(Result(), QStringLiteral("0,0672"));
}

// The gauge of each verdict form marks the band edges as the result label
// writes those scores: with the user's decimal separator, so that the
// figures beside each other read alike.
TEST_F(FormsTest, GaugesMarkTheBandEdgesAsTheLabelWritesThoseScores) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  struct Case {
    QLocale locale;
    QStringList words;
  };
  const Case cases[] = {
      {QLocale(QLocale::German, QLocale::Germany), {"0,7", "1", "1,5", "評点"}},
      {QLocale::c(), {"0.7", "1", "1.5", "評点"}},
  };
  for (const Case& c : cases) {
    QLocale::setDefault(c.locale);
    for (PictureKind kind : {PictureKind::kGaugeVeryDangerous, PictureKind::kGaugeDangerous,
                             PictureKind::kGaugeUneasy, PictureKind::kGaugeSafe}) {
      Picture gauge(kind);
      QStringList words = testing::WordsShownBy(gauge, folder.filePath(QStringLiteral("gauge.pdf")));
      words.sort();
      QStringList expected = c.words;
      expected.sort();
      EXPECT_EQ(words.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString())
          << c.locale.name().toStdString() << " gauge " << static_cast<int>(kind);
    }
  }
}

TEST_F(FormsTest, EachButtonShowsItsFormOnceAndRaisesItAgain) {
  struct Case {
    const char* button;
    const char* form;
    const char* title;
  };
  const Case cases[] = {
      {"Command4", "Dialog", "チェックポイント１・地盤と基礎"},
      {"Command5", "Dialog1", "チェックポイント２・建物の形"},
      {"Command6", "Dialog2", "チェックポイント３・壁の配置"},
      {"Command7", "Dialog3", "チェックポイント４・すじかい"},
      {"Command8", "Dialog4", "チェックポイント５・壁の割合"},
      {"Command9", "Dialog5", "チェックポイント６・建物の傷み具合"},
      {"Command10", "Dialog6", "使用上の注意"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    Click(c.button);
    Click(c.button);
    const QList<QWidget*> shown = OpenWindows(QString::fromLatin1(c.form));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->windowTitle(), QString::fromUtf8(c.title));
  }
  auto* about = form_.findChild<QLabel*>(QStringLiteral("Label2"));
  ASSERT_NE(about, nullptr);
  emit about->linkActivated(QStringLiteral("about"));
  emit about->linkActivated(QStringLiteral("about"));
  const QList<QWidget*> abouts = OpenWindows(QStringLiteral("frmAbout"));
  ASSERT_EQ(abouts.size(), 1);
  EXPECT_EQ(abouts[0]->windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  abouts[0]->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
  EXPECT_TRUE(OpenWindows(QStringLiteral("frmAbout")).isEmpty());
}

TEST_F(FormsTest, EscapeClosesEveryForm) {
  // Whichever control has the focus (a button, a text, nothing), Escape
  // closes the form it is pressed in and no other.
  for (int index = 0; index < kFormCount; ++index) {
    const auto id = static_cast<FormId>(index);
    SCOPED_TRACE(index);
    QWidget* form = form_.Forms().Show(id);
    ASSERT_NE(form, nullptr);
    QWidget* target = form;
    if (auto* button = form->findChild<QAbstractButton*>()) target = button;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &escape);
    EXPECT_EQ(form_.Forms().Find(id), nullptr);
    EXPECT_TRUE(form_.isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(FormsTest, AClosedFormIsMadeAnewWhenShownAgain) {
  Click("Command4");
  QWidget* help = form_.Forms().Find(FormId::kHelpGround);
  ASSERT_NE(help, nullptr);
  help->close();
  EXPECT_EQ(form_.Forms().Find(FormId::kHelpGround), nullptr);
  // Shown again before the closed one is gone: a fresh form, not the dying one.
  Click("Command4");
  QWidget* again = form_.Forms().Find(FormId::kHelpGround);
  ASSERT_NE(again, nullptr);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(OpenWindows(QStringLiteral("Dialog")).size(), 1);
  EXPECT_EQ(form_.Forms().Find(FormId::kHelpGround), OpenWindows(QStringLiteral("Dialog"))[0]);
}

// Every secondary form is a fixed-size, modeless window of its own without
// minimise and maximise buttons, and none of its texts is cut off.
TEST_F(FormsTest, SecondaryFormsAreFixedModelessAndUnclipped) {
  const char* shots = std::getenv("ORV_HOUSECHECK_SHOTS");  // to look at them
  if (shots) {
    Click("Command1");
    form_.grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("Form1.png"));
  }
  for (int i = 0; i < kFormCount; ++i) {
    QWidget* form = form_.Forms().Show(static_cast<FormId>(i));
    QApplication::processEvents();
    SCOPED_TRACE(form->objectName().toStdString());
    EXPECT_EQ(form->parentWidget(), nullptr);
    EXPECT_EQ(form->windowModality(), Qt::NonModal);
    EXPECT_TRUE(form->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->size(), form->minimumSize());
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_LE(form->width(), 1024);
    EXPECT_LE(form->height(), 740);
    for (QLabel* label : form->findChildren<QLabel*>()) {
      SCOPED_TRACE(label->text().toStdString());
      if (label->wordWrap())
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
      else
        EXPECT_GE(label->width(), label->sizeHint().width());
      EXPECT_TRUE(form->rect().contains(label->geometry()));
    }
    if (shots)
      form->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath(form->objectName() + ".png"));
  }
  // The main form's texts fit as well.
  for (QLabel* label : form_.findChildren<QLabel*>())
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
  for (QAbstractButton* button : form_.findChildren<QAbstractButton*>())
    EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
}

TEST_F(FormsTest, ClosingTheMainFormLeavesTheProgramRunningUntilTheLastFormCloses) {
  Click("Command4");
  Click("Command1");
  bool running_without_main = false;
  const int code = RunUntilQuit({
      [&] { form_.close(); },
      [&] {
        running_without_main = true;
        form_.Forms().Find(FormId::kHelpGround)->close();
      },
      [&] { form_.Forms().Find(FormId::kVerdictVeryDangerous)->close(); },
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(running_without_main);
}

TEST_F(FormsTest, ExitClosesEveryFormAndEndsTheProgram) {
  Click("Command4");
  Click("Command10");
  Click("Command1");
  const int code = RunUntilQuit({[&] { Click("Command3"); }});
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(form_.isVisible());
  for (int i = 0; i < kFormCount; ++i)
    EXPECT_EQ(form_.Forms().Find(static_cast<FormId>(i)), nullptr);
}

// Each illustration draws a picture, not a blank box, and stays in its box.
TEST(Pictures, EveryKindDrawsInsideItsBox) {
  for (int kind = 0; kind <= static_cast<int>(PictureKind::kSignSafe); ++kind) {
    QImage image(200, 160, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    {
      QPainter painter(&image);
      painter.translate(20, 20);
      painter.fillRect(QRect(0, 0, 160, 120), Qt::white);
      DrawPicture(painter, static_cast<PictureKind>(kind));
    }
    std::set<QRgb> colours;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        if (QRect(20, 20, 160, 120).contains(x, y))
          colours.insert(pixel);
        else if (pixel != QColor(Qt::magenta).rgb())
          ++outside;
      }
    }
    EXPECT_GE(colours.size(), 4u) << "picture " << kind;
    EXPECT_LE(outside, 40) << "picture " << kind;
  }
}

// The form opens with its frame on the screen, however small the screen
// (the tests' is smaller than the form's natural size); what does not fit
// scrolls, the exit button among it.
TEST_F(FormsTest, TheFormFitsItsScreenWithItsFrame) {
  form_.show();
  QApplication::processEvents();
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect with_frame = form_.geometry().marginsAdded(platform::WindowFrameMargins(&form_));
  EXPECT_LE(with_frame.width(), work.width());
  EXPECT_LE(with_frame.height(), work.height());
  auto* exit = form_.findChild<QAbstractButton*>(QStringLiteral("Command3"));
  ASSERT_NE(exit, nullptr);
  auto* area = form_.findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  area->ensureWidgetVisible(exit);
  QApplication::processEvents();
  const QRect shown(exit->mapTo(area->viewport(), QPoint(0, 0)), exit->size());
  EXPECT_TRUE(area->viewport()->rect().contains(shown)) << "the exit button is out of reach";
}

// Every form, opened as a user opens it (its button on the main form, the
// evaluation for the verdicts, the link for the version form) lies with
// its frame on the screen, and its buttons within reach.
TEST_F(FormsTest, EveryFormFitsItsScreenWithItsFrame) {
  QApplication::processEvents();
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  auto expect_on_screen = [&](QWidget* form) {
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    SCOPED_TRACE(form->objectName().toStdString() + " " + form->windowTitle().toStdString());
    const QRect with_frame = form->geometry().marginsAdded(platform::WindowFrameMargins(form));
    EXPECT_TRUE(work.contains(with_frame))
        << "it lies at " << with_frame.x() << ", " << with_frame.y() << ", " << with_frame.width() << " x "
        << with_frame.height() << " with its frame on a work area of " << work.width() << " x " << work.height();
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
      if (!button->isVisibleTo(form)) continue;
      QWidget* shown = button;
      if (auto* area = form->findChild<QScrollArea*>(); area && area->viewport()->isAncestorOf(button))
        shown = area->viewport();
      EXPECT_TRUE(work.contains(QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size())))
          << "its button " << button->text().toStdString() << " is off the screen";
    }
  };
  for (const char* button : {"Command4", "Command5", "Command6", "Command7", "Command8", "Command9", "Command10"}) {
    Click(button);
    QWidget* shown = QApplication::activeWindow();
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget != &form_ && widget->isVisible() && widget->windowType() == Qt::Dialog) shown = widget;
    expect_on_screen(shown);
    shown->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The verdicts, shown as the evaluation shows its verdict.
  for (int i = static_cast<int>(FormId::kVerdictSafe); i <= static_cast<int>(FormId::kVerdictVeryDangerous); ++i)
    expect_on_screen(form_.Forms().Show(static_cast<FormId>(i)));
  auto* about = form_.findChild<QLabel*>(QStringLiteral("Label2"));
  ASSERT_NE(about, nullptr);
  emit about->linkActivated(QStringLiteral("about"));
  expect_on_screen(form_.Forms().Find(FormId::kAbout));
}

TEST(SystemInformation, StartsOnlyAnInstalledProgramElseSaysSo) {
  platform::RecordingUserServices services;
  platform::ScopedUserServices installed(&services);
  EXPECT_FALSE(StartSystemInformation({QStringLiteral("no-such-system-information-program"),
                                       QStringLiteral("/usr/bin/true"),
                                       QStringLiteral("../true"), QString()}));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text, "現時点ではｼｽﾃﾑ情報を使用できません");
  EXPECT_EQ(services.messages[0].style & platform::kMbButtonMask, platform::kMbOk);
  services.Clear();
  EXPECT_TRUE(StartSystemInformation({QStringLiteral("no-such-program"), QStringLiteral("true")}));
  EXPECT_TRUE(services.messages.empty());
}

}  // namespace
}  // namespace housecheck
