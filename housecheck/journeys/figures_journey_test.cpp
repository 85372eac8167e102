// The figures of the self-check as a user of a comma locale sees them: the
// answers clicked with the mouse on the main form, the evaluation button
// clicked, and the main form and the verdict form it opens read back by
// poppler from a PDF of what they show.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>

#include "housecheck/qt/main_form.h"
#include "housecheck/qt/tests/pdf_text.h"
#include "platform/user_services.h"

namespace housecheck {
namespace {

QWidget* OpenWindow(const QString& name) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->objectName() == name) return widget;
  return nullptr;
}

void ClickOn(QWidget& form, const char* name) {
  auto* control = form.findChild<QAbstractButton*>(QString::fromLatin1(name));
  ASSERT_NE(control, nullptr) << name;
  // On a screen too small for the form its content scrolls: the control is
  // scrolled into sight first, as the user would.
  if (auto* area = form.findChild<QScrollArea*>()) area->ensureWidgetVisible(control);
  // An answer is clicked on its round button: the row of a listed answer is
  // as wide as its frame, and only the button and its text take the click.
  const QPoint at = qobject_cast<QRadioButton*>(control)
                        ? QPoint(control->height() / 2, control->height() / 2)
                        : control->rect().center();
  QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
}

class LocaleOfTheUser {
 public:
  explicit LocaleOfTheUser(const QLocale& locale) { QLocale::setDefault(locale); }
  ~LocaleOfTheUser() { QLocale::setDefault(saved_); }

 private:
  const QLocale saved_;
};

// A reinforced foundation on bad ground with the best of everything else
// scores exactly 0.7, the lowest score of 危険です。: the label writes it
// with the user's comma, and the verdict's gauge marks its band edges so.
TEST(KuvaselFiguresJourney, AScoreOnABandEdgeReadsAlikeOnTheLabelAndTheVerdictGauge) {
  QElapsedTimer clock;
  clock.start();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const LocaleOfTheUser german(QLocale(QLocale::German, QLocale::Germany));
  platform::RecordingUserServices services;
  platform::ScopedUserServices installed(&services);
  MainForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 10000));

  for (const char* answer : {"Option2", "Option7", "Option10", "Option16", "Option21"}) {
    SCOPED_TRACE(answer);
    ClickOn(form, answer);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return form.findChild<QRadioButton*>(QString::fromLatin1(answer))->isChecked(); }, 5000));
  }
  ClickOn(form, "Command1");
  ASSERT_TRUE(QTest::qWaitFor([] { return OpenWindow(QStringLiteral("Dialog9")) != nullptr; }, 10000))
      << "no verdict form 危険です。 came up";
  EXPECT_EQ(OpenWindow(QStringLiteral("Dialog10")), nullptr);
  EXPECT_EQ(services.beeps.size(), 2u);

  const QStringList shown = testing::WordsShownBy(form, folder.filePath(QStringLiteral("form.pdf")));
  ASSERT_FALSE(shown.isEmpty()) << "pdftotext (poppler-utils) read nothing off the main form";
  EXPECT_TRUE(shown.contains(QStringLiteral("0,7"))) << shown.join(QLatin1Char(' ')).toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("0.7")));

  QWidget* verdict = OpenWindow(QStringLiteral("Dialog9"));
  ASSERT_NE(verdict, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(verdict, 10000));
  const QStringList gauge = testing::WordsShownBy(*verdict, folder.filePath(QStringLiteral("verdict.pdf")));
  const std::string words = gauge.join(QLatin1Char(' ')).toStdString();
  for (const char* edge : {"0,7", "1", "1,5"})
    EXPECT_TRUE(gauge.contains(QString::fromLatin1(edge))) << edge << " not in: " << words;
  for (const char* edge : {"0.7", "1.0", "1.5"})
    EXPECT_FALSE(gauge.contains(QString::fromLatin1(edge))) << edge << " in: " << words;
  EXPECT_TRUE(gauge.contains(QStringLiteral("危険です。"))) << words;

  // The evaluation kept every answer as clicked, the braces group's among them.
  EXPECT_EQ(form.CurrentSelection(), (Selection{1, 0, 0, 1, 1, 0}));
  form.Forms().CloseAll();
  EXPECT_LT(clock.elapsed(), 60000);
}

}  // namespace
}  // namespace housecheck
