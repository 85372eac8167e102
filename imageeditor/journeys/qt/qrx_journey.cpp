#include "imageeditor/journeys/qt/qrx_journey.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>

#include "imageeditor/program/qrx_program.h"
#include "imageeditor/qrx_app_state.h"
#include "imageeditor/qt/image_window.h"
#include "imageeditor/qt/main_frame.h"
#include "platform/qt/program_main.h"
#include "platform/settings_store.h"

namespace imageeditor {

namespace {

const char kPython[] = "/usr/bin/python3";

// A button's text as a user reads it: half-width katakana as their
// full-width forms, no "(&X)" mnemonic after it, no "&".
QString WithoutMnemonic(QString text) {
  text = text.normalized(QString::NormalizationForm_KC);
  static const QRegularExpression mnemonic(QStringLiteral("\\(&[A-Za-z0-9]\\)"));
  text.remove(mnemonic);
  text.remove(QLatin1Char('&'));
  return text.trimmed();
}

// The titles of the dialogs that are showing.
QStringList OpenDialogs() {
  QStringList titles;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && (top->isModal() || qobject_cast<QDialog*>(top)))
      titles << (top->windowTitle().isEmpty() ? top->metaObject()->className() : top->windowTitle()) +
                    (qobject_cast<QMessageBox*>(top) ? ": " + qobject_cast<QMessageBox*>(top)->text()
                                                     : QString());
  return titles;
}

void CloseOpenDialogs() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible())
      if (auto* dialog = qobject_cast<QDialog*>(top)) dialog->reject();
}

// Ends the process when the event loop itself is stuck past the limit.
struct HardLimit {
  std::atomic<bool> done{false};
  std::thread thread;
  explicit HardLimit(int seconds) {
    thread = std::thread([this, seconds] {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
      while (!done && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!done) {
        std::fprintf(stderr, "journey: no event handled for %d s; stopped\n", seconds);
        std::_Exit(1);
      }
    });
  }
  ~HardLimit() {
    done = true;
    thread.join();
  }
};

std::unique_ptr<HardLimit>& Limit() {
  static std::unique_ptr<HardLimit> limit;
  return limit;
}

}  // namespace

QrxJourney::QrxJourney(int seconds) : folder_(dir_.path().toStdString()) {
  Limit() = std::make_unique<HardLimit>(seconds + 30);
  // The program reads and writes the settings, data and state of this
  // journey alone: journeys run side by side.
  setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder_ + "/data").c_str(), 1);
  setenv("XDG_STATE_HOME", (folder_ + "/state").c_str(), 1);
  watchdog_ = new QTimer;
  watchdog_->setSingleShot(true);
  QObject::connect(watchdog_, &QTimer::timeout, [this] { Watch(); });
  watchdog_->start(seconds * 1000);
  installed_ = std::make_unique<platform::ScopedUserServices>(&services_);
}

QrxJourney::~QrxJourney() {
  // The window is closed as a user closes it, every question about a
  // modified image answered いいえ: what is left modified is thrown away
  // with the journey.
  if (frame_ && frame_->isVisible()) {
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box && box->isVisible()) ClickButton(*box, QString::fromUtf8("いいえ"));
    });
    answerer.start(20);
    frame_->close();
    answerer.stop();
    // A journey that failed half-way may leave a window that refuses to
    // close; it goes without questions.
    if (frame_->isVisible()) {
      for (CQRXImageWindow* window : ImageWindows()) window->document().SetModifiedFlag(false);
      frame_->close();
    }
  }
  frame_ = nullptr;
  // The window goes before the program's ends, as in main().
  window_.reset();
  program_.Finish();
  QApplication::processEvents();
  delete watchdog_;
  installed_.reset();
  Limit().reset();
}

void QrxJourney::EndProgram() {
  frame_ = nullptr;
  window_.reset();
  program_.Finish();
  QApplication::processEvents();
}

std::string QrxJourney::SettingsFile() { return platform::SettingsStore::DefaultFile("qrx").string(); }

void QrxJourney::Watch() {
  expired_ = true;
  const QStringList dialogs = OpenDialogs();
  ADD_FAILURE() << "the journey ran out of time"
                << (dialogs.isEmpty() ? std::string()
                                      : " with the dialog \"" + dialogs.join("\", \"").toStdString() +
                                            "\" open");
  // Every dialog from now on is closed, so that the journey unwinds.
  auto* closer = new QTimer(watchdog_);
  QObject::connect(closer, &QTimer::timeout, [] { CloseOpenDialogs(); });
  closer->start(100);
  CloseOpenDialogs();
}

void QrxJourney::Start(const std::vector<std::string>& arguments) {
  {
    // The user's settings before the start: dialogs start in the
    // journey's folder, the start-up picture stays away, and undo is kept
    // in memory as on a first start (a journey that chose the disk in the
    // preferences leaves it so for the journeys after it).
    platform::SettingsStore store(platform::SettingsStore::DefaultFile("qrx"));
    platform::Profile profile(store, kQrxRegistryKey);
    profile.WriteString("SaveAsDialog", "SaveAsDir", folder_);
    profile.WriteInt("General", "SSS", 0);
    profile.WriteInt("General", "UndoMode", UndoMode::kUndoMemory);
    std::string why;
    ASSERT_TRUE(store.Save(&why)) << why;
  }
  // What the common runner does before it asks for the main window, once
  // for the process as in a program.
  static const bool prepared = [] {
    platform::PrepareApplication(QrxProgramInfo());
    return true;
  }();
  (void)prepared;
  // The command line as main() gets it and splits it.
  std::vector<std::string> words = {"qrx"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const QrxArguments split = SplitQrxArguments(static_cast<int>(words.size()), argv.data());
  ASSERT_EQ(split.shared.size(), 1u) << "a journey gives the common runner no options";
  window_ = program_.Start(platform::ProgramArguments{}, split.own);
  frame_ = qobject_cast<CQRXMainFrame*>(window_.get());
  ASSERT_NE(frame_, nullptr) << "qrx started no main window";
  window_->show();
  window_->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
}

namespace {

// A menu's text as the menu shows it, without the shortcut after the tab.
QString WithoutShortcut(const QString& text) { return text.left(text.indexOf(QLatin1Char('\t'))); }

QAction* FindItem(const QList<QAction*>& actions, const QString& text) {
  for (QAction* action : actions)
    if (!action->isSeparator() && action->isVisible() && WithoutShortcut(action->text()) == text) return action;
  return nullptr;
}

QString ItemTexts(const QList<QAction*>& actions) {
  QStringList texts;
  for (QAction* action : actions)
    if (!action->isSeparator() && action->isVisible()) texts << WithoutShortcut(action->text());
  return texts.join(", ");
}

}  // namespace

void QrxJourney::Choose(const QString& path) {
  if (expired_) return;
  const QStringList parts = path.split('/');
  QMenuBar* bar = frame_->menuBar();
  QAction* title = FindItem(bar->actions(), parts[0]);
  ASSERT_NE(title, nullptr) << "no menu " << parts[0].toStdString() << " in the menu bar: "
                            << ItemTexts(bar->actions()).toStdString();
  QMenu* menu = title->menu();
  ASSERT_NE(menu, nullptr);
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
  ASSERT_TRUE(WaitFor([menu] { return menu->isVisible(); }, 5000))
      << "the menu " << parts[0].toStdString() << " did not open";
  for (qsizetype level = 1; level < parts.size(); ++level) {
    QAction* item = FindItem(menu->actions(), parts[level]);
    if (!item || !item->isEnabled()) {
      // The menu closes again, as a user closes a menu without the item.
      const QString seen = ItemTexts(menu->actions());
      QTest::keyClick(menu, Qt::Key_Escape);
      while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      ASSERT_NE(item, nullptr) << "no item " << parts[level].toStdString() << " in the menu: "
                               << seen.toStdString();
      FAIL() << path.toStdString() << " is greyed";
    }
    const QPoint centre = menu->actionGeometry(item).center();
    QTest::mouseMove(menu, centre);
    if (level + 1 < parts.size()) {
      QMenu* sub = item->menu();
      ASSERT_NE(sub, nullptr) << parts[level].toStdString() << " opens no menu";
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, centre);
      ASSERT_TRUE(WaitFor([sub] { return sub->isVisible(); }, 5000))
          << "the menu " << parts[level].toStdString() << " did not open";
      menu = sub;
    } else {
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, centre);
    }
  }
}

void QrxJourney::Press(const QKeySequence& key) {
  // The key goes to the main window once the last dialog has gone.
  WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000);
  frame_->activateWindow();
  QTest::qWaitForWindowActive(frame_);
  WaitFor([this] { return QApplication::activeWindow() == frame_; }, 5000);
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != frame_) target = frame_;
  QTest::keySequence(target, key);
}

void QrxJourney::OnNextDialog(std::function<void(QWidget& dialog)> script) {
  // Polled, not waited for: the command that opens the dialog may not have
  // started yet when the poll first runs.
  auto* poll = new QTimer;
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(poll, &QTimer::timeout, [poll, clock, script = std::move(script)] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible()) {
      if (clock->elapsed() < 10000) return;
      ADD_FAILURE() << "no dialog came";
    }
    poll->stop();
    poll->deleteLater();
    delete clock;
    if (!dialog) return;
    QTest::qWaitForWindowExposed(dialog);
    script(*dialog);
  });
  poll->start(50);
}

void QrxJourney::OnWindow(std::function<bool(QWidget&)> is_it, std::function<void(QWidget& window)> script,
                          int ms) {
  auto* poll = new QTimer;
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(poll, &QTimer::timeout, [poll, clock, ms, is_it = std::move(is_it),
                                            script = std::move(script)] {
    QWidget* found = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && is_it(*top)) found = top;
    if (!found) {
      if (clock->elapsed() < ms) return;
      ADD_FAILURE() << "the window did not come";
    }
    poll->stop();
    poll->deleteLater();
    delete clock;
    if (found) script(*found);
  });
  poll->start(50);
}

void QrxJourney::ClickButton(QWidget& dialog, const QString& text) {
  QStringList seen;
  for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
    if (button->isVisible()) seen << WithoutMnemonic(button->text());
    if (!button->isVisible() || WithoutMnemonic(button->text()) != WithoutMnemonic(text)) continue;
    // A button that waits for its work to end is clicked once it can be.
    WaitFor([button] { return button->isEnabled(); }, 20000);
    QTest::mouseClick(button, Qt::LeftButton);
    return;
  }
  ADD_FAILURE() << "no button " << text.toStdString() << " in \"" << dialog.windowTitle().toStdString()
                << "\"; its buttons: " << seen.join(", ").toStdString();
}

bool QrxJourney::WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

std::vector<CQRXImageWindow*> QrxJourney::ImageWindows() {
  std::vector<CQRXImageWindow*> windows;
  for (QMdiSubWindow* sub : frame_->mdi_area()->subWindowList(QMdiArea::CreationOrder))
    if (auto* window = qobject_cast<CQRXImageWindow*>(sub->widget())) windows.push_back(window);
  return windows;
}

CQRXImageWindow* QrxJourney::ActiveImageWindow() {
  QMdiSubWindow* sub = frame_->mdi_area()->currentSubWindow();
  return sub ? qobject_cast<CQRXImageWindow*>(sub->widget()) : nullptr;
}

bool QrxJourney::ReadWithPillow(const std::string& path, int* width, int* height,
                                std::vector<std::uint8_t>* rgb) {
  if (!QFile::exists(kPython)) {
    ADD_FAILURE() << kPython << " is missing (python3-pil)";
    return false;
  }
  QProcess reader;
  reader.start(kPython, {"-c",
                         "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
                         "sys.stdout.write('%d %d\\n' % im.size)\nsys.stdout.flush()\n"
                         "sys.stdout.buffer.write(im.tobytes())\n",
                         QString::fromStdString(path)});
  if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
    ADD_FAILURE() << "Pillow cannot read " << path << ": " << reader.readAllStandardError().toStdString();
    return false;
  }
  const QByteArray out = reader.readAllStandardOutput();
  const qsizetype line = out.indexOf('\n');
  const QList<QByteArray> size = out.left(line).split(' ');
  *width = size.value(0).toInt();
  *height = size.value(1).toInt();
  rgb->assign(out.begin() + line + 1, out.end());
  return true;
}

std::vector<std::uint8_t> QrxJourney::RgbRows(const HDIB& image) {
  const DibLayout layout = LayoutOf(image);
  std::vector<std::uint8_t> rgb;
  for (std::uint32_t y = 0; y < layout.height; ++y)
    for (std::uint32_t x = 0; x < layout.width; ++x) {
      const std::uint32_t c = GetDIBPixelColor(x, y, image);
      rgb.push_back(static_cast<std::uint8_t>(c));
      rgb.push_back(static_cast<std::uint8_t>(c >> 8));
      rgb.push_back(static_cast<std::uint8_t>(c >> 16));
    }
  return rgb;
}

bool QrxJourney::WritePngWithPillow(const std::string& path, int width, int height) {
  if (!QFile::exists(kPython)) {
    ADD_FAILURE() << kPython << " is missing (python3-pil)";
    return false;
  }
  QProcess writer;
  writer.start(kPython,
               {"-c",
                "import sys\nfrom PIL import Image\nw, h = int(sys.argv[2]), int(sys.argv[3])\n"
                "im = Image.new('RGB', (w, h))\n"
                "im.putdata([((x * 7 + y * 3) % 256, (y * 11) % 256, (255 - x * 5) % 256 if x < y else 40)"
                " for y in range(h) for x in range(w)])\n"
                "im.save(sys.argv[1])\n",
                QString::fromStdString(path), QString::number(width), QString::number(height)});
  const bool ok = writer.waitForFinished(30000) && writer.exitCode() == 0;
  if (!ok) ADD_FAILURE() << "Pillow cannot write " << path << ": " << writer.readAllStandardError().toStdString();
  return ok;
}

}  // namespace imageeditor
