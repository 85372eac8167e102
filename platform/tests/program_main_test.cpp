#include "platform/qt/program_main.h"

#include <gtest/gtest.h>

#include <QtGui/QFont>
#include <QtGui/QKeyEvent>
#include <QtGui/QImage>
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "desktop/qt/program_icons.h"
#include "platform/atomic_file.h"
#include "platform/qt/process_until.h"
#include "platform/qt/qt_user_services.h"
#include "platform/qt/unattended_dialogs.h"
#include "platform/qt/window_activation.h"
#include "platform/unattended_user_services.h"

namespace platform {
namespace {

TEST(ProgramMain, JapaneseFacesHaveInstalledSubstitutes) {
  for (const char* face : {"ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐゴシック"})
    EXPECT_FALSE(QFont::substitutes(QString::fromUtf8(face)).isEmpty()) << face;
}

TEST(ProgramMain, ScreenshotWritesAPicture) {
  QLabel label(QStringLiteral("図面"));
  label.resize(120, 40);
  label.show();
  const auto file = std::filesystem::temp_directory_path() / "orv-screenshot-test.png";
  std::filesystem::remove(file);
  ASSERT_TRUE(SaveWidgetScreenshot(label, file.string()));
  QImage image(QString::fromStdString(file.string()));
  EXPECT_EQ(image.width(), 120);
  EXPECT_FALSE(SaveWidgetScreenshot(label, "/nonexistent/folder/x.png"));
  std::filesystem::remove(file);
}

// A picture that cannot be written whole (the disk full, or past the
// process's file size limit) leaves the picture that was there before as it
// was, and no temporary file beside it.
TEST(ProgramMain, AFailedScreenshotKeepsThePictureThatWasThere) {
  PrepareApplication({"kuvasel", "kuvasel", ""});  // a write past the limit fails, not ends the program
  QImage noise(160, 120, QImage::Format_RGB32);
  quint32 seed = 12345;
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, seed = seed * 1664525u + 1013904223u);
  QLabel label;
  label.setPixmap(QPixmap::fromImage(noise));
  label.resize(noise.size());
  label.show();
  const auto folder = std::filesystem::temp_directory_path() / "orv-screenshot-kept";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto file = folder / "shot.png";
  const std::string before(6000, 'p');
  ASSERT_TRUE(WriteFileAtomically(file, before));
  struct rlimit old_limit {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit small = old_limit;
  small.rlim_cur = 4096;  // a fraction of the picture of noise
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = SaveWidgetScreenshot(label, file.string());
  setrlimit(RLIMIT_FSIZE, &old_limit);
  EXPECT_FALSE(written);
  std::string after;
  ASSERT_TRUE(ReadWholeFile(file, &after));
  EXPECT_EQ(after.size(), before.size());
  EXPECT_TRUE(after == before) << "the picture that was there is changed";
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1u) << "a temporary file is left";
  std::filesystem::remove_all(folder);
}

TEST(ProgramMain, EveryProgramHasItsIconAtEveryThemeSize) {
  for (const char* program : {"orvane", "kuvasel", "qrx"}) {
    const QIcon icon = desktop::ProgramIcon(program);
    ASSERT_FALSE(icon.isNull()) << program;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
      EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << program << " " << size;
    // Drawn, not empty: the middle of the largest picture is opaque.
    const QImage large = icon.pixmap(256, 256).toImage();
    EXPECT_EQ(qAlpha(large.pixel(128, 128)), 255) << program;
  }
  EXPECT_TRUE(desktop::ProgramIcon("another").isNull());
}

// Every label and button text of a widget and its children.
QStringList TextsOf(const QWidget& widget) {
  QStringList texts;
  for (const QLabel* label : widget.findChildren<QLabel*>()) texts << label->text();
  for (const QAbstractButton* button : widget.findChildren<QAbstractButton*>())
    texts << button->text();
  return texts;
}

TEST(ProgramMain, QtDialogsSpeakJapanese) {
  ASSERT_TRUE(InstallQtTranslations());
  QFileDialog dialog(nullptr, QString(), QDir::tempPath());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.show();
  const QStringList texts = TextsOf(dialog);
  for (const char* japanese : {"ファイル名(&N):", "保存(&S)", "キャンセル"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(japanese))) << japanese << " in "
                                                              << texts.join('|').toStdString();
  for (const char* english : {"File &name:", "&Save", "Cancel", "Look in:"})
    EXPECT_FALSE(texts.contains(QString::fromLatin1(english))) << english;

  QMessageBox box(QMessageBox::Warning, "ORVANE", "x", QMessageBox::Yes | QMessageBox::No);
  const QStringList buttons = TextsOf(box);
  EXPECT_TRUE(buttons.contains(QString::fromUtf8("はい(&Y)"))) << buttons.join('|').toStdString();
}

// Modal dialogs of a run without a person take their default button at once
// instead of waiting, and their texts reach the run's services.
TEST(UnattendedDialogs, AnswerEveryModalDialogWithItsDefault) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  UnattendedUserServices services("orvane", "plan.mpx", out);
  UnattendedDialogs answer(&services);

  QMessageBox question(QMessageBox::Question, "ORVANE", "上書きしますか", QMessageBox::Yes | QMessageBox::No);
  question.setDefaultButton(QMessageBox::No);
  EXPECT_EQ(question.exec(), QMessageBox::No);
  EXPECT_FALSE(services.error_reported());

  QMessageBox warning(QMessageBox::Warning, "ORVANE", "読めません", QMessageBox::Ok);
  EXPECT_EQ(warning.exec(), QMessageBox::Ok);
  EXPECT_TRUE(services.error_reported());

  // A dialog of our own: its default button decides.
  for (bool ok_is_default : {true, false}) {
    QDialog dialog;
    dialog.setWindowTitle("MPW読み込み");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    (new QVBoxLayout(&dialog))->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    buttons->button(ok_is_default ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
        ->setDefault(true);
    EXPECT_EQ(dialog.exec(), ok_is_default ? QDialog::Accepted : QDialog::Rejected);
  }

  // Nobody names a file: the file dialog is cancelled.
  QFileDialog files(nullptr, "開く", QDir::tempPath());
  files.setOption(QFileDialog::DontUseNativeDialog);
  EXPECT_EQ(files.exec(), QDialog::Rejected);

  std::rewind(out);
  char line[200] = {};
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  EXPECT_STREQ(line, "orvane: plan.mpx: 上書きしますか\n");
  std::fclose(out);
}

TEST(QtUserServices, StatusAndPromptReachTheirReceivers) {
  QtUserServices services("ORVANE");
  std::string status;
  std::string prompt;
  services.on_status_text = [&](const std::string& text) { status = text; };
  services.on_prompt_text = [&](const std::string& text) { prompt = text; };
  services.SetStatusText("ready");
  services.SetPromptText("点を指示");
  EXPECT_EQ(status, "ready");
  EXPECT_EQ(prompt, "点を指示");
}

// The window active when a message box came up is active again when it
// goes (a window manager would see to it; without one nobody does), so the
// first click into the drawing after answering counts.
TEST(QtUserServices, MessageBoxActivatesItsOwnerAgain) {
  QWidget owner;
  owner.show();
  QApplication::setActiveWindow(&owner);
  if (!ProcessUntil([&] { return owner.isActiveWindow(); })) GTEST_SKIP() << "the platform activates no window";
  KeepActivationAcrossDialogs(*qApp);
  QtUserServices services("ORVANE");
  bool box_was_active = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(top);
      if (!box || !box->isVisible()) continue;
      QApplication::setActiveWindow(box);
      QApplication::processEvents();
      box_was_active = box->isActiveWindow();
      box->button(QMessageBox::Yes)->click();
    }
  });
  EXPECT_EQ(services.MessageBox("保存しますか?", "", kMbYesNoCancel | kMbIconExclamation), kIdYes);
  EXPECT_TRUE(box_was_active);
  EXPECT_TRUE(ProcessUntil([&] { return owner.isActiveWindow(); }));
}

// The programs' common preparation leaves a file too large for the
// process's limit (ulimit -f) failing its write, the program going on: the
// save reports EFBIG and its temporary file goes.
TEST(ProgramMain, AFileTooLargeForTheLimitFailsItsWriteAndTheProgramGoesOn) {
  PrepareApplication({"orvane", "ORVANE", ""});
  const auto folder = std::filesystem::temp_directory_path() / "orv-file-size-limit-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  struct rlimit old_limit {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit small = old_limit;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool written = WriteFileAtomically(folder / "PLAN.MPX", std::string(20000, 'x'), &error);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  EXPECT_FALSE(written);
  EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "a temporary file is left";
  std::filesystem::remove_all(folder);
}

// Esc answers a box as its Cancel does, and a box of one button as that
// button: the user is never left with a box only the window's close ends.
TEST(QtUserServices, EscapeAnswersCancelOrTheOnlyButton) {
  QWidget owner;
  owner.show();
  QtUserServices services("QRX");
  struct Case {
    unsigned style;
    int answer;
  };
  for (const Case& c : {Case{kMbOk | kMbIconExclamation, kIdOk}, Case{kMbOk, kIdOk},
                        Case{kMbOkCancel, kIdCancel}, Case{kMbYesNoCancel | kMbIconQuestion, kIdCancel},
                        Case{kMbRetryCancel, kIdCancel}}) {
    SCOPED_TRACE(c.style);
    bool shown = false, stayed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || shown) return;
      shown = true;
      QWidget* target = box->focusWidget() ? box->focusWidget() : box;
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(target, &press);
      QApplication::sendEvent(target, &release);
      // A box that stays is closed as the window's close does, so the test ends.
      QTimer::singleShot(2000, box, [box, &stayed] {
        stayed = true;
        box->reject();
      });
    });
    poll.start(20);
    const int answer = services.MessageBox("この画像には実行できません。", "", c.style);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(stayed) << "Esc left the box open";
    EXPECT_EQ(answer, c.answer);
  }
}

// The same through the X server, as a keyboard sends it: the key goes to
// the window that has the input focus, which must be the box.
TEST(QtUserServices, EscapeOnTheKeyboardAnswersAOneButtonBox) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
  if (!QFile::exists("/usr/bin/xdotool")) GTEST_SKIP() << "needs xdotool";
  QWidget owner;
  owner.show();
  owner.activateWindow();
  ASSERT_TRUE(ProcessUntil([&] { return owner.isActiveWindow(); }));
  KeepActivationAcrossDialogs(*qApp);
  QtUserServices services("QRX");
  bool shown = false, stayed = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || shown) return;
    shown = true;
    // Once the box has had the time a user takes to see it.
    QTimer::singleShot(300, [] { QProcess::execute("/usr/bin/xdotool", {"key", "Escape"}); });
    QTimer::singleShot(3000, box, [box, &stayed] {
      stayed = true;
      box->reject();
    });
  });
  poll.start(20);
  // As after a command's dialog: it closes, and the box comes at once.
  {
    QDialog dialog(&owner);
    QTimer::singleShot(100, &dialog, &QDialog::accept);
    dialog.exec();
  }
  EXPECT_EQ(services.MessageBox("この画像には実行できません。", "", kMbOk | kMbIconExclamation), kIdOk);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(stayed) << "Esc on the keyboard left the box open";
}

}  // namespace
}  // namespace platform
