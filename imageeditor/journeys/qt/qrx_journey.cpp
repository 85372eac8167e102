#include "imageeditor/journeys/qt/qrx_journey.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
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
#include "imageeditor/qrx_startup.h"
#include "imageeditor/qt/image_window.h"
#include "imageeditor/qt/main_frame.h"

namespace imageeditor {

namespace {

const char kPython[] = "/usr/bin/python3";

QString WithoutMnemonic(QString text) {
  text.remove(QLatin1Char('&'));
  return text;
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
  watchdog_ = new QTimer;
  watchdog_->setSingleShot(true);
  QObject::connect(watchdog_, &QTimer::timeout, [this] { Watch(); });
  watchdog_->start(seconds * 1000);
  installed_ = std::make_unique<platform::ScopedUserServices>(&services_);
}

QrxJourney::~QrxJourney() {
  // The window closes without questions: what is left modified is thrown
  // away with the journey.
  if (frame_) {
    for (CQRXImageWindow* window : ImageWindows()) window->document().SetModifiedFlag(false);
    frame_->close();
    frame_.reset();
  }
  QApplication::processEvents();
  delete watchdog_;
  installed_.reset();
  platform::SetAppProfile(nullptr);
  Limit().reset();
}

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
  profile_ = std::make_unique<platform::Profile>(store_, kQrxRegistryKey);
  platform::SetAppProfile(profile_.get());
  // Dialogs start in the journey's folder; the start-up picture and the
  // tips stay away.
  profile_->WriteString("SaveAsDialog", "SaveAsDir", folder_);
  profile_->WriteInt("General", "SSS", 0);
  app_ = std::make_unique<QrxAppState>(*profile_);
  InstallQrxServices(*app_, *profile_, true);
  frame_ = MakeQrxMainWindow(*app_);
  frame_->show();
  frame_->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
  OpenFromCommandLine(*frame_, *app_, ParseQrxCommandLine(arguments));
  QApplication::processEvents();
}

QAction* QrxJourney::MenuItem(const QString& path) {
  const QStringList parts = path.split('/');
  QMenu* menu = nullptr;
  for (QAction* action : frame_->menuBar()->actions())
    if (action->menu() && action->isVisible() && action->text() == parts[0]) menu = action->menu();
  for (int i = 1; menu && i < parts.size(); ++i) {
    emit menu->aboutToShow();
    QMenu* next = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text() != parts[i]) continue;
      if (i + 1 == parts.size()) return action;
      next = action->menu();
    }
    menu = next;
  }
  ADD_FAILURE() << "no menu item " << path.toStdString();
  return nullptr;
}

void QrxJourney::Choose(const QString& path) {
  QAction* item = MenuItem(path);
  if (!item) return;
  EXPECT_TRUE(item->isEnabled()) << path.toStdString() << " is disabled";
  item->trigger();
}

void QrxJourney::Press(const QKeySequence& key) {
  // The key goes to the main window once the last dialog has gone.
  WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000);
  frame_->activateWindow();
  QTest::qWaitForWindowActive(frame_.get());
  WaitFor([this] { return QApplication::activeWindow() == frame_.get(); }, 5000);
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != frame_.get()) target = frame_.get();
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
  for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
    if (!button->isVisible() || WithoutMnemonic(button->text()) != WithoutMnemonic(text)) continue;
    // A button that waits for its work to end is clicked once it can be.
    WaitFor([button] { return button->isEnabled(); }, 20000);
    QTest::mouseClick(button, Qt::LeftButton);
    return;
  }
  ADD_FAILURE() << "no button " << text.toStdString() << " in \"" << dialog.windowTitle().toStdString()
                << "\"";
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
