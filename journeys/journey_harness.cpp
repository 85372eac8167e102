/*
 * Drives the real main window inside the test's own process with synthetic keys, clicks and menu
 * picks, then reads back what was saved. Settings are queued first, written to a private store
 * when the program starts, and the start returns once the main window is active. Each input step
 * looks up the active view or dialog anew and lets the event loop settle after it. Two timers run
 * beside the steps: one watches the time limit, the other hands queued answers to dialogs and
 * popup menus. An answer must therefore be queued before the step that opens its dialog.
 */
#include "journeys/journey_harness.h"
#include "journeys/readers_agree.h"

#include "journeys/independent_drawing.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QKeySequence>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSplashScreen>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "app/orvane_app.h"
#include "app/qt/main_window.h"
#include "startup/qt/orvane_program.h"
#include "app/start_options.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "fileio/new_drawing.h"
#include "geometry/record_walk.h"
#include "platform/atomic_file.h"
#include "platform/qt/program_main.h"
#include "platform/qt/qt_user_services.h"
#include "platform/qt/typed_keys.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/qt/dialog_widget.h"
#include "view/qt/drawing_view.h"

namespace journeys {
namespace {

// The message boxes and prompts of the real program, with the beeps
// counted for the journey.
class JourneyUserServices : public platform::QtUserServices {
 public:
  using platform::QtUserServices::QtUserServices;
  // Counts, then hands on to the real service, so the journey sees the same behaviour as a user
  // does.
  void Beep(unsigned kind) override {
    ++beeps;
    platform::QtUserServices::Beep(kind);
  }
  // Only ever grows; a journey that wants the beeps of one step compares Journey::beeps() before
  // and after it.
  int beeps = 0;
};

// A null widget gives false, so callers pass QApplication::activeWindow() straight in. A modal
// window counts even when it is no QDialog.
bool IsDialog(QWidget* w) {
  if (!w || !w->isVisible() || !w->isWindow()) return false;
  if (qobject_cast<QDialog*>(w)) return true;
  return w->isModal();
}

// An untitled box is named by its class, so that a time-out message still tells which one was
// open.
QString TitleOf(QWidget* w) {
  QString title = w->windowTitle();
  if (title.isEmpty()) title = QStringLiteral("(untitled %1)").arg(QString::fromLatin1(w->metaObject()->className()));
  return title;
}

QStringList OpenDialogTitles() {
  QStringList titles;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (IsDialog(w)) titles << TitleOf(w);
  // A modal widget takes the input even when IsDialog turns it down, for example because it is not
  // visible, so it is named as well. The test against IsDialog keeps it from being listed twice.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && !IsDialog(modal)) titles << TitleOf(modal);
  return titles;
}

// The order of the search is the order in which windows get the input: a modal one blocks the
// rest, then the active one, then any dialog on screen.
QWidget* FindDialog() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow(); IsDialog(active)) return active;
  QWidget* found = nullptr;
  // With several modeless dialogs shown and none active, the last one in Qt's list is taken; a
  // journey that needs a particular one makes it active first.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (IsDialog(w)) found = w;
  return found;
}

// The record of the command ids the journeys reach, for the coverage list
// of scripts/journey_coverage.py: when ORV_JOURNEY_COMMAND_LOG names a
// file, each id the main window dispatches adds one line "test<TAB>source
// file<TAB>id" to it, once per test. Journeys run side by side in processes
// of their own: each line is one append, whole.
class CommandRecord {
 public:
  void Note(int id) {
    const char* path = std::getenv("ORV_JOURNEY_COMMAND_LOG");
    if (!path || !*path) return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Ids dispatched while no test runs belong to no line of the list and are left out.
    if (!test) return;
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // insert reports whether the pair was new, so one lookup both tests and remembers it.
    if (!noted_.insert({name, id}).second) return;
    std::string file = test->file() ? test->file() : "";
    // Only the file's base name is kept: "a/b/c_test.cpp" is written as "c_test.cpp".
    if (const std::size_t slash = file.rfind('/'); slash != std::string::npos) file.erase(0, slash + 1);
    const std::string line = name + "\t" + file + "\t" + std::to_string(id) + "\n";
    // O_APPEND places each write at the end the file has at that moment, which is why the line is
    // built whole and written with one call. O_CLOEXEC keeps the descriptor out of processes the
    // program starts.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // A log that cannot be opened is passed over in silence: the record must not make a journey
    // fail.
    if (fd < 0) return;
    const ssize_t written = ::write(fd, line.data(), line.size());
    (void)written;
    ::close(fd);
  }

 private:
  std::set<std::pair<std::string, int>> noted_;
};

std::filesystem::path MakeWorkFolder() {
  // mkdtemp replaces the six X in place, so the pattern has to be a string of our own that can be
  // written to.
  std::string pattern = (std::filesystem::temp_directory_path() / "orv-journey-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    ADD_FAILURE() << "cannot make a work folder";
    // The failure recorded above also keeps the destructor from deleting this shared folder, since
    // it removes the folder only when the test has no failure.
    return std::filesystem::temp_directory_path();
  }
  return pattern;
}

}  // namespace

// Reduces a label to the words a test writes, so that both sides of a comparison go through it.
// "Open(&O)...\tCtrl+O" loses the shortcut after the tab, then "(&O)", then the dots, and leaves
// "Open".
QString PlainText(QString text) {
  // Half-width katakana ("ｷｬﾝｾﾙ") read as their full-width forms.
  text = text.normalized(QString::NormalizationForm_KC);
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  if (tab >= 0) text = text.left(tab);
  // Matches "(O)" as well as "(&O)", wherever it stands in the text. Labels that differ only in
  // such a bracketed letter or digit therefore compare equal.
  static const QRegularExpression mnemonic(QStringLiteral("\\(&?[A-Za-z0-9]\\)"));
  text.remove(mnemonic);
  // "&&" is a '&' the item shows (a file "R&D.MPX" in the recent files).
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  // What is left of '&' only marks mnemonics; the doubled ones are parked as \x01 meanwhile.
  // "R&&D" ends as "R&D" but a plain "R&D" as "RD", so a caller naming such an item doubles the
  // ampersand too.
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  text = text.trimmed();
  while (text.endsWith(QLatin1Char('.')) || text.endsWith(QChar(0x2026)) ||
         text.endsWith(QChar(0xFF65)))
    text.chop(1);
  // Trimmed a second time because a blank may have stood before the dots: "Save as ..." gives
  // "Save as".
  return text.trimmed();
}

// Everything a journey owns while it runs. The destructor takes the parts down one by one in the
// order they depend on each other, rather than leaving that to the order of declaration.
struct Journey::State {
  std::chrono::seconds limit;
  QElapsedTimer clock;
  std::unique_ptr<QTimer> watchdog;
  std::unique_ptr<QTimer> answerer;
  // Handed out by RunningJourneyScope as the context of connections that helpers make; Qt drops
  // those connections when it is deleted.
  std::unique_ptr<QObject> scope = std::make_unique<QObject>();
  // Set by CheckTime and never cleared. Input steps return at once when it is set and waits stop
  // early, so the rest of the test runs through quickly.
  bool timed_out = false;
  struct Setting {
    std::string section, name;
    platform::SettingValue value;
  };
  // Kept in the order given until StartWith writes them; what is queued after the start has no
  // effect on the running program.
  std::vector<Setting> settings;
  std::unique_ptr<JourneyUserServices> services;
  std::unique_ptr<platform::ScopedUserServices> installed_services;
  OrvaneProgram program;
  std::unique_ptr<QWidget> window;
  struct Answer {
    bool menu;  // a popup menu, else a dialog
    std::function<void(QWidget*)> run;
  };
  // Strictly first in, first out. The answer at the front waits for its own kind of window, so a
  // dialog that comes up while a menu answer is in front stays unanswered.
  std::deque<Answer> answers;
  // A QPointer, so that it turns null when the widget is deleted; a new dialog created at the same
  // address is then not mistaken for the old one.
  QPointer<QWidget> last_answered;
  // Each press: the point asked for and the drawing point of its pixel.
  std::vector<std::pair<DrawingPoint, DrawingPoint>> landings;
  CommandRecord commands;

  // Called every 250 ms by the watchdog timer, also from the nested event loop of a modal dialog.
  // It depends on some event loop running: code that never returns to one is not interrupted.
  void CheckTime() {
    if (!clock.isValid()) return;
    // Milliseconds past the limit: with a limit of 60 s and 61,500 ms on the clock this is 1500;
    // below zero there is time left.
    const qint64 over = clock.elapsed() - static_cast<qint64>(limit.count()) * 1000;
    if (over < 0) return;
    const QString titles = OpenDialogTitles().join(QStringLiteral("\", \""));
    // The failure is added on the first late tick only, while the closing of dialogs below is
    // tried again on every tick.
    if (!timed_out) {
      timed_out = true;
      ADD_FAILURE() << "the journey ran past its time limit of " << limit.count() << " s; open dialogs: \""
                    << titles.toStdString() << "\"";
    }
    // The dialogs are closed so that the journey can unwind; one that does
    // not give way ends the process with its title.
    if (over > 15000) {
      std::fprintf(stderr, "journey hangs past its time limit; open dialogs: \"%s\"\n", qPrintable(titles));
      std::fflush(stderr);
      // _Exit runs no destructors and no exit handlers, which could block on the same hang. It
      // does not flush streams either, hence the fflush before it.
      std::_Exit(1);
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // reject() ends a dialog's exec() as its Cancel would, so the code that opened it returns; a
      // modal window of another class can only be asked to close.
      if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
      else if (IsDialog(w)) w->close();
    }
    // An open popup holds the input in a loop of its own and is not among the dialogs closed
    // above.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  // Called every 20 ms. Does nothing until a window of the kind the front answer wants is on
  // screen, so answers may be queued long before.
  void AnswerNext() {
    if (answers.empty()) return;
    QWidget* popup = QApplication::activePopupWidget();
    // A dialog answer also waits while any popup is open, because the popup would take the clicks
    // meant for the dialog behind it.
    QWidget* shown = answers.front().menu ? (qobject_cast<QMenu*>(popup) ? popup : nullptr)
                                          : (popup ? nullptr : FindDialog());
    if (!shown || shown == window.get()) return;
    // A dialog that is still visible after its answer does not use up the next one; that one waits
    // for another window.
    if (shown == last_answered && shown->isVisible()) return;
    last_answered = shown;
    // Taken off the queue before it runs, so the answer may itself queue further answers or drop
    // them all without destroying the function being executed.
    std::function<void(QWidget*)> run = std::move(answers.front().run);
    answers.pop_front();
    run(shown);
  }
};

namespace {
// The journey of this process (one runs at a time).
const Journey* running_journey = nullptr;
}  // namespace

Journey::Journey(std::chrono::seconds limit) : state_(std::make_unique<State>()) {
  // Lets the free functions Landed and RunningJourneyScope find the journey without being handed
  // it.
  running_journey = this;
  state_->limit = limit;
  state_->clock.start();
  folder_ = MakeWorkFolder();
  // Errors of creating the folders are not reported here; a missing folder shows itself when
  // something is written into it.
  std::error_code error;
  // The settings, the user's data (popup pages, tool bars) and the
  // program's state of each journey are its own: journeys run side by side.
  for (const char* kind : {"config", "data", "state"}) std::filesystem::create_directories(folder_ / kind, error);
  // Has to be set before anything looks up a settings or data folder, so it is done here and not
  // at the start of the program: WriteDrawing already runs program code before that.
  setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
  setenv("XDG_STATE_HOME", (folder_ / "state").c_str(), 1);
  state_->watchdog = std::make_unique<QTimer>();
  // The timers hold a bare pointer to the state; the destructor deletes both timers before the
  // state goes.
  QObject::connect(state_->watchdog.get(), &QTimer::timeout, [state = state_.get()] { state->CheckTime(); });
  state_->watchdog->start(250);
  state_->answerer = std::make_unique<QTimer>();
  QObject::connect(state_->answerer.get(), &QTimer::timeout, [state = state_.get()] { state->AnswerNext(); });
  state_->answerer->start(20);
}

Journey::~Journey() {
  // Only the journey that is registered clears the pointer, so destroying another one leaves it
  // alone.
  if (running_journey == this) running_journey = nullptr;
  // The helpers' watches end first: none outlives the values it fills.
  state_->scope.reset();
  // The window goes before the program's ends, as in main().
  state_->answers.clear();
  // Closing the window may still show message boxes, so the services stay installed and the
  // watchdog stays running until after this.
  state_->window.reset();
  state_->program.Finish();
  // Taken out while the services object still exists; that object itself is destroyed later, with
  // the state.
  state_->installed_services.reset();
  state_->watchdog.reset();
  state_->answerer.reset();
  std::error_code error;
  // The folder of a failed test is kept with its drawings and settings and its path printed, so
  // that the files can be looked at.
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(folder_, error);
  else std::fprintf(stderr, "journey files kept in %s\n", folder_.c_str());
}

// Ends the program in the middle of a test, for instance to look at what it left on disk. frame()
// and app() must not be called afterwards, as they dereference what is gone; view() gives null.
// The destructor calls Finish once more.
void Journey::EndProgram() {
  state_->answers.clear();
  state_->window.reset();
  state_->program.Finish();
}

// Lies under the folder the constructor exports as XDG_CONFIG_HOME.
std::filesystem::path Journey::SettingsFile() const { return folder_ / "config" / "orvane" / "settings.reg"; }

// Only queues the value; it reaches the settings file in StartWith. The same holds for the two
// overloads below.
void Journey::SetSetting(const std::string& section, const std::string& name, std::uint32_t number) {
  state_->settings.push_back({section, name, platform::SettingValue::OfNumber(number)});
}

void Journey::SetSetting(const std::string& section, const std::string& name, const std::string& text) {
  state_->settings.push_back({section, name, platform::SettingValue::OfString(text)});
}

void Journey::SetSetting(const std::string& section, const std::string& name,
                         const std::vector<std::uint8_t>& bytes) {
  state_->settings.push_back({section, name, platform::SettingValue::OfBinary(bytes)});
}

// Makes a drawing file without the program's window, so it can be called before Start. The path is
// returned even when something failed; the failure is already recorded by then.
std::filesystem::path Journey::WriteDrawing(const std::string& name,
                                            const std::function<void(document::COrvaneDoc&)>& fill) {
  const std::filesystem::path path = folder_ / name;
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  if (!fileio::NewDrawing(&doc, &state)) {
    ADD_FAILURE() << "no new drawing for " << name;
    return path;
  }
  // An empty function leaves the drawing as NewDrawing made it.
  if (fill) fill(doc);
  EXPECT_TRUE(fileio::SaveDrawing(path, &doc, &state, /*remember=*/false)) << path;
  return path;
}

// An empty path means a start with no drawing, not a drawing with an empty name.
void Journey::Start(const std::filesystem::path& drawing) {
  Start(drawing.empty() ? std::vector<std::filesystem::path>{} : std::vector<std::filesystem::path>{drawing});
}

void Journey::Start(const std::vector<std::filesystem::path>& drawings) { StartWith(drawings, {}); }

void Journey::Start(const std::vector<std::filesystem::path>& drawings, const std::vector<std::string>& switches) {
  StartWith(drawings, switches);
}

void Journey::StartForAutomation() { StartWith({}, {"-Automation"}); }

void Journey::StartWith(const std::vector<std::filesystem::path>& drawings, const std::vector<std::string>& switches) {
  {
    platform::SettingsStore store(platform::SettingsStore::DefaultFile("orvane"));
    // Written and saved before the program starts, because the values are meant to be found by its
    // first reading of the settings.
    for (const State::Setting& setting : state_->settings)
      store.SetValue(std::string(kAppRegistryPath) + "\\" + setting.section, setting.name, setting.value);
    std::string why;
    // A failed ASSERT_ leaves only this function: the test body goes on after Start unless it
    // checks for a fatal failure itself.
    ASSERT_TRUE(store.Save(&why)) << why;
  }
  platform::PrepareApplication(OrvaneProgramInfo());
  // Installed before the program starts, so that message boxes and beeps of the start itself
  // already go through it.
  state_->services = std::make_unique<JourneyUserServices>(OrvaneProgramInfo().title);
  state_->installed_services = std::make_unique<platform::ScopedUserServices>(state_->services.get());
  platform::ProgramArguments args;
  for (const std::filesystem::path& drawing : drawings) args.files.push_back(drawing.string());
  state_->window = state_->program.Start(args, ParseStartOptions(switches));
  ASSERT_NE(state_->window, nullptr) << "the program did not start on " << testing::PrintToString(args.files);
  ASSERT_NE(qobject_cast<CMainFrame*>(state_->window.get()), nullptr);
  // The window is the context object, so the connection ends with it. Commands dispatched during
  // the start come before this connection and are not recorded.
  QObject::connect(&frame(), &CMainFrame::commandDispatched, state_->window.get(),
                   [state = state_.get()](int id) { state->commands.Note(id); });
  state_->window->show();
  // The start picture goes by itself; the journey starts with the main
  // window active, as a user who waited for it.
  QDeadlineTimer splash_gone(5000);
  auto splash_shown = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QSplashScreen*>(w) && w->isVisible()) return true;
    return false;
  };
  while (splash_shown() && !splash_gone.hasExpired()) QTest::qWait(20);
  EXPECT_FALSE(splash_shown()) << "the start picture stays";
  // The frame brings the command popup window from the event loop once it
  // is first on screen, and this platform gives the activation to every
  // window shown, tool windows included. When a slow start let the start
  // picture go in the same turn of the event loop as that exposure, the
  // popup came after the main window had been made active and took the keys
  // typed next. So the windows of the start come first: the frame exposed
  // and what its exposure brings handled, then the main window active.
  EXPECT_TRUE(WaitUntil([this] {
    // The handle is null until the native window has been created, which is why it is fetched on
    // every try.
    const QWindow* handle = state_->window->windowHandle();
    return handle && handle->isExposed();
  })) << "the main window never came on screen";
  Settle();
  state_->window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(state_->window.get()));
  // A longer quiet time than usual, to take up late events of the activation before the first key
  // or click.
  Settle(100);
  if (!drawings.empty()) ASSERT_NE(view(), nullptr) << "no drawing window for " << drawings.back();
}

// The cast is unchecked here because StartWith has already tested the type. Valid only between a
// successful start and the end of the program.
CMainFrame& Journey::frame() const { return *static_cast<CMainFrame*>(state_->window.get()); }

COrvaneApp& Journey::app() const { return *state_->program.app(); }

// Null whenever no single drawing view can be meant: before the start, with no drawing open, or
// when the sub-window holds some other widget. Callers fetch it again for each step, since a step
// may open, close or switch drawings.
view::DrawingView* Journey::view() const {
  if (!state_->window) return nullptr;
  // Qt may report no active sub-window although one is open, for example while the main window is
  // not the active one. A lone sub-window is then taken; among several none is guessed.
  QMdiSubWindow* window = frame().mdi_area()->activeSubWindow();
  if (!window) {
    const QList<QMdiSubWindow*> windows = frame().mdi_area()->subWindowList();
    if (windows.size() != 1) return nullptr;
    window = windows.front();
  }
  return qobject_cast<view::DrawingView*>(window->widget());
}

QString Journey::prompt() const { return frame().prompt_text(); }

// Empty text stands both for an empty command line and for a frame without that bar.
QString Journey::command_line() const {
  auto* bar = frame().findChild<CCommandLineBar*>();
  return bar ? bar->text() : QString();
}

QString Journey::running_command() const { return frame().command_name_text(); }

// Zero before the start, when there are no services yet.
int Journey::beeps() const { return state_->services ? state_->services->beeps : 0; }

QImage Journey::ViewPicture() const {
  view::DrawingView* v = view();
  // grab() has the widget paint itself into a picture, so windows lying over the view do not show
  // in it.
  return v ? v->grab().toImage() : QImage();
}

// Looks at a square around the pixel: radius 2 gives 5 by 5, or 25 samples. One pixel of any other
// colour than the background is enough, whatever drew it.
bool Journey::ShowsFigureAt(DrawingPoint at, int radius) const {
  const QImage picture = ViewPicture();
  if (picture.isNull()) return false;
  int px, py;
  ViewPixel(at, &px, &py);
  const QRgb background = BackgroundColourOf(picture);
  // The view counts in logical pixels, the picture in device pixels: at a ratio of 2, the view's
  // pixel 100 is column 200 of the picture.
  const double ratio = picture.devicePixelRatio();
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int x = static_cast<int>((px + dx) * ratio), y = static_cast<int>((py + dy) * ratio);
      // The bounds come first, because QImage::pixel must not be asked for a place outside the
      // picture.
      if (x >= 0 && y >= 0 && x < picture.width() && y < picture.height() && picture.pixel(x, y) != background)
        return true;
    }
  return false;
}

// Takes the commonest colour of the top and bottom rows, on the ground that figures seldom cover
// the border. Every seventh column is sampled: 700 pixels across give 100 columns and 200 samples.
// On a tie the lower colour value wins, as the map is in ascending order; an empty picture gives
// 0.
QRgb BackgroundColourOf(const QImage& picture) {
  std::map<QRgb, int> border;
  for (int x = 0; x < picture.width(); x += 7) {
    ++border[picture.pixel(x, 0)];
    ++border[picture.pixel(x, picture.height() - 1)];
  }
  QRgb background = 0;
  int most = -1;
  for (const auto& [colour, count] : border)
    if (count > most) background = colour, most = count;
  return background;
}

// Lets the program finish what the last input set off. Events are handled at least once, then
// until the view has no painting pass running, for five seconds at most; a further quiet time
// follows in every case.
void Journey::Settle(int quiet_ms) {
  QElapsedTimer waited;
  waited.start();
  // The views paint in slices from the event loop.
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked for anew in each turn, since the events just handled may have closed the view or made
    // another one active.
    view::DrawingView* v = view();
    if (state_->timed_out || waited.elapsed() > 5000) break;
    if (!v || !v->IsPassRunning()) break;
  }
  QTest::qWait(quiet_ms);
}

namespace {

// Picks the widget a real key press would reach: the focus widget, else the active window, else
// the main window after activating it.
QWidget* KeyTarget(CMainFrame& frame) {
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus->isVisible()) return focus;
  QWidget* active = QApplication::activeWindow();
  if (active && active->isVisible()) return active;
  // A popup menu that closed leaves no window active on this platform,
  // where a window system gives the activation back to the main window.
  frame.activateWindow();
  QTest::qWaitForWindowActive(&frame, 1000);
  focus = QApplication::focusWidget();
  return focus && focus->isVisible() ? focus : &frame;
}

}  // namespace

void Journey::Type(const QString& text) {
  if (state_->timed_out) return;
  for (QChar c : text) {
    // Looked up for each character, because a key can move the focus, as when the first one opens
    // an input field.
    QWidget* target = KeyTarget(frame());
    const char16_t u = c.unicode();
    // ASCII goes as a key press with its key code. Other characters, such as kana, have no key of
    // their own and are sent as bare text, the way an input method delivers them.
    if (u < 0x80) {
      QTest::keyClick(target, static_cast<char>(u));
    } else {
      QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
  Settle(10);
}

void Journey::TypeLine(const QString& text) {
  Type(text);
  Return();
}

void Journey::Key(int qt_key, int qt_modifiers) {
  if (state_->timed_out) return;
  QTest::keyClick(KeyTarget(frame()), static_cast<Qt::Key>(qt_key),
                  Qt::KeyboardModifiers(qt_modifiers));
  Settle(10);
}

void Journey::Escape() { Key(Qt::Key_Escape); }

void Journey::Return() { Key(Qt::Key_Return); }

// Presses Ctrl+S and waits up to ten seconds for the document's modified mark to clear. A dialog
// the save brings up needs an answer queued beforehand. A drawing with no unsaved change passes at
// once.
void Journey::Save() {
  Key(Qt::Key_S, Qt::ControlModifier);
  QDeadlineTimer deadline(10000);
  document::COrvaneDoc* doc = frame().ActiveDocument();
  while (doc && doc->IsModified() && !deadline.hasExpired() && !state_->timed_out) QTest::qWait(20);
  EXPECT_TRUE(doc && !doc->IsModified()) << "Ctrl+S left the drawing unsaved";
}

// A drafter that turns the display shows a drawing point turned about the
// origin: its pixel, and the point a press there gives, take that turn, as
// the view's painting and its input do.
void Journey::ViewPixel(DrawingPoint at, int* px, int* py) const {
  *px = *py = 0;
  // With no view the pixel stays 0, 0.
  view::DrawingView* v = view();
  if (!v) return;
  // The way there and back leaves a point taken from a whole pixel a hair
  // short of it; that pixel is meant, not the one before it.
  double fx, fy;
  v->transform().WorldToScreenF(at.x, at.y, &fx, &fy, 1);
  // A screen position of 99.9999999 becomes pixel 100 through the added hair, where plain
  // truncation would give 99. The clamp comes before the conversion because turning a double
  // beyond int's range into an int is undefined.
  constexpr double kHair = 1e-6, kFar = 1e9;  // far off the view, still an int
  *px = static_cast<int>(std::trunc(std::clamp(fx + kHair, -kFar, kFar)));
  *py = static_cast<int>(std::trunc(std::clamp(fy + kHair, -kFar, kFar)));
}

namespace {

// The way back from ViewPixel: both pass the same last argument to the transform, which they must
// go on doing for a point to return to its pixel.
DrawingPoint PointOfPixel(const view::ViewTransform& t, int px, int py) {
  DrawingPoint at;
  t.ScreenToWorld(px, py, &at.x, &at.y, 1);
  return at;
}

}  // namespace

// Tells which drawing point a press really gave. A press can only hit whole pixels, so the figure
// drawn differs from the point asked for by up to about a pixel, and tests compare with this
// value.
DrawingPoint Journey::Landed(DrawingPoint asked) const {
  // Searched from the newest press, since the same point may have been pressed before at another
  // zoom. The comparison is exact, so the caller passes the very numbers it pressed with.
  for (auto it = state_->landings.rbegin(); it != state_->landings.rend(); ++it)
    if (it->first.x == asked.x && it->first.y == asked.y) return it->second;
  // A point that was never pressed is worked out from the view as it stands now; without a view it
  // comes back unchanged.
  DrawingPoint landed = asked;
  if (view::DrawingView* v = view()) {
    int x, y;
    ViewPixel(asked, &x, &y);
    landed = PointOfPixel(v->transform(), x, y);
  }
  return landed;
}

// Null when no journey runs. Helpers that use it as a context have their connections cut before
// the journey's values go.
QObject* RunningJourneyScope() { return running_journey ? running_journey->state_->scope.get() : nullptr; }

// For checks that have no journey at hand; the point is returned as given after the failure, so
// the check can still go on.
DrawingPoint Landed(double x, double y) {
  if (!running_journey) {
    ADD_FAILURE() << "no journey runs to say where (" << x << ", " << y << ") landed";
    return {x, y};
  }
  return running_journey->Landed({x, y});
}

// The place is given as fractions of the view: 0.25 of a view 800 pixels wide is pixel 200. The
// result belongs to a whole pixel, so a click on it lands where it says.
DrawingPoint Journey::ViewPoint(double fx, double fy) const {
  DrawingPoint at;
  if (view::DrawingView* v = view()) {
    const int px = static_cast<int>(v->width() * fx);
    const int py = static_cast<int>(v->height() * fy);
    at = PointOfPixel(v->transform(), px, py);
  }
  return at;
}

// Measured over 100 pixels and divided, and as a distance in both x and y, so it also holds when
// the view's x axis is turned. Zero without a view, so a caller must not divide by it unchecked.
double Journey::PixelSize() const {
  view::DrawingView* v = view();
  if (!v) return 0;
  double x1, y1, x2, y2;
  v->transform().ScreenToWorld(0, 0, &x1, &y1, 0);
  v->transform().ScreenToWorld(100, 0, &x2, &y2, 0);
  return std::hypot(x2 - x1, y2 - y1) / 100;
}

// One mouse event on the active view at a drawing point; a move with
// buttons held (a drag) carries them.
void Journey::SendMouse(int action, DrawingPoint at, int qt_button, int qt_buttons, int qt_modifiers) {
  if (state_->timed_out) return;
  view::DrawingView* v = view();
  ASSERT_NE(v, nullptr) << "no drawing view";
  int x, y;
  ViewPixel(at, &x, &y);
  const QPoint pixel(x, y);
  if (action == QTest::MousePress) {
    // Noted before the event is sent, because handling the press may move or zoom the view and the
    // pixel would then stand for another point.
    state_->landings.emplace_back(at, PointOfPixel(v->transform(), x, y));
  }
  if (action == QTest::MouseMove && qt_buttons != 0) {
    // Built by hand so that it carries the held buttons; without them the view would see a plain
    // move and no drag. It goes straight to the view and leaves the real pointer where it is.
    QMouseEvent move(QEvent::MouseMove, QPointF(pixel), QPointF(v->mapToGlobal(pixel)), Qt::NoButton,
                     Qt::MouseButtons(qt_buttons), Qt::KeyboardModifiers(qt_modifiers));
    QApplication::sendEvent(v, &move);
  } else if (action == QTest::MouseMove) {
    // With no button held the pointer itself is moved, so that what follows it on screen behaves
    // as for a user.
    MovePointer(v, pixel);
  } else {
    QTest::mouseEvent(static_cast<QTest::MouseAction>(action), v, static_cast<Qt::MouseButton>(qt_button),
                      Qt::KeyboardModifiers(qt_modifiers), pixel);
  }
  Settle(5);
}

namespace {

// Notes a move of the pointer to one place on the screen, whichever window
// it reaches.
class MoveWatch : public QObject {
 public:
  // A filter on the application sees the events of every object, so the motion is noticed even
  // when another window lies under the pointer.
  explicit MoveWatch(QPoint global) : global_(global) { qApp->installEventFilter(this); }
  ~MoveWatch() override { qApp->removeEventFilter(this); }
  bool seen() const { return seen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseMove &&
        static_cast<QMouseEvent*>(event)->globalPosition().toPoint() == global_)
      seen_ = true;
    // The event is passed on untouched: the watch looks on and never swallows a motion.
    return QObject::eventFilter(watched, event);
  }

 private:
  QPoint global_;
  bool seen_ = false;
};

}  // namespace

// The pointer moved with no button held, as a hand moves it: the window
// system's motion reaches the program before the next press does. A moved
// cursor's motion comes back from an X server later, after a press sent
// at once would have overtaken it (the view then took the press for the
// one that activated it, and a pick was lost); it is waited for.
void Journey::MovePointer(QWidget* over, QPoint pixel) {
  const QPoint global = over->mapToGlobal(pixel);
  const bool moves = QCursor::pos() != global;  // no motion where the pointer rests
  MoveWatch watch(global);
  QTest::mouseMove(over, pixel);
  // The watch is made before the move, so the motion cannot slip past it. One that is not seen
  // within two seconds fails nothing; the journey simply goes on.
  if (moves) WaitUntil([&watch] { return watch.seen(); }, 2000);
}

void Journey::Move(DrawingPoint at, int qt_buttons, int qt_modifiers) {
  SendMouse(QTest::MouseMove, at, Qt::NoButton, qt_buttons, qt_modifiers);
}

void Journey::Press(DrawingPoint at, int qt_button, int qt_modifiers) {
  SendMouse(QTest::MousePress, at, qt_button, 0, qt_modifiers);
}

void Journey::Release(DrawingPoint at, int qt_button, int qt_modifiers) {
  SendMouse(QTest::MouseRelease, at, qt_button, 0, qt_modifiers);
}

// The move comes first because a user's press never arrives without one, and the view may react to
// the position before the button.
void Journey::Click(DrawingPoint at, int qt_button, int qt_modifiers) {
  Move(at, 0, qt_modifiers);
  Press(at, qt_button, qt_modifiers);
  Release(at, qt_button, qt_modifiers);
}

void Journey::RightClick(DrawingPoint at, int qt_modifiers) { Click(at, Qt::RightButton, qt_modifiers); }

void Journey::Drag(DrawingPoint from, DrawingPoint to, int qt_button, int qt_modifiers) {
  Move(from, 0, qt_modifiers);
  Press(from, qt_button, qt_modifiers);
  // Four moves at a quarter, half, three quarters and the end: from 0 to 100 they go to 25, 50, 75
  // and 100. The button is passed as held in each.
  for (int step = 1; step <= 4; ++step) {
    const double f = step / 4.0;
    Move({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, qt_button, qt_modifiers);
  }
  // Only presses are kept in the landings, so Landed(to) is worked out from the view as it is when
  // asked.
  Release(to, qt_button, qt_modifiers);
}

namespace {

// Compares both sides as plain text and takes the first match. Greyed items are found too, so that
// the caller can tell a greyed item from a missing one.
QAction* FindAction(const QList<QAction*>& actions, const QString& text) {
  const QString wanted = PlainText(text);
  for (QAction* action : actions)
    if (!action->isSeparator() && PlainText(action->text()) == wanted) return action;
  return nullptr;
}

QStringList ActionTexts(const QList<QAction*>& actions) {
  QStringList texts;
  for (QAction* action : actions)
    if (!action->isSeparator()) texts << PlainText(action->text());
  return texts;
}

}  // namespace

void OpenMenuBarMenu(QMenuBar* bar, QAction* top) {
  const QRect at = bar->actionGeometry(top);
  // The object name is the one Qt itself gives the button that holds the menus a narrow bar has no
  // room for.
  const auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
  // A menu also counts as behind when the button covers only its end: with the button starting at
  // 600, a menu reaching to 610 is opened by key instead.
  const bool behind = !at.isValid() || !bar->rect().contains(at) ||
                      (more && more->isVisible() && at.right() >= more->geometry().left());
  if (!behind) {
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at.center());
    return;
  }
  // Qt derives the key from the title's ampersand: "&File" gives Alt+F.
  const QKeySequence key = QKeySequence::mnemonic(top->text());
  ASSERT_FALSE(key.isEmpty()) << "the menu \"" << PlainText(top->text()).toStdString()
                              << "\" is behind the menu bar's extension and has no mnemonic";
  // The key goes to the active window, as the window system sends it (a
  // popup menu that closed leaves none active on this platform).
  QWidget* window = bar->window();
  for (QDeadlineTimer given(2000); QApplication::activeWindow() != window && !given.hasExpired();) {
    window->activateWindow();
    QTest::qWait(10);
  }
  // A menu closed with Escape leaves the bar in its keyboard mode, where
  // the key would only leave that mode: a user presses Escape once more.
  if (bar->hasFocus()) QTest::keyClick(bar, Qt::Key_Escape);
  QTest::keySequence(window, key);
}

// Walks the path by real clicks: the first name is in the menu bar, each one between opens a
// submenu, the last is chosen. A missing or greyed item stops the walk with a message that names
// it.
void Journey::Menu(const QStringList& path) {
  if (state_->timed_out) return;
  ASSERT_FALSE(path.isEmpty());
  QMenuBar* bar = frame().menuBar();
  QAction* top = FindAction(bar->actions(), path.front());
  ASSERT_NE(top, nullptr) << "no menu \"" << path.front().toStdString() << "\" in the menu bar: "
                          << ActionTexts(bar->actions()).join(QStringLiteral(", ")).toStdString();
  QMenu* menu = top->menu();
  ASSERT_NE(menu, nullptr);
  // The menus are greyed while a modeless dialog is shown and come back on
  // the frame's next idle pass after it closed; a user waits for that.
  for (QDeadlineTimer greyed(3000); !top->isEnabled() && !greyed.hasExpired();) QTest::qWait(20);
  ASSERT_TRUE(top->isEnabled()) << "the menu \"" << path.front().toStdString() << "\" is greyed";
  OpenMenuBarMenu(bar, top);
  Settle(10);
  // The result is not used here; the assertion after it reports a menu that stayed shut.
  WaitUntil([menu] { return menu->isVisible(); }, 2000);
  ASSERT_TRUE(menu->isVisible()) << "the menu \"" << path.front().toStdString() << "\" did not open";
  for (qsizetype level = 1; level < path.size(); ++level) {
    QAction* item = FindAction(menu->actions(), path[level]);
    ASSERT_NE(item, nullptr) << "no item \"" << path[level].toStdString() << "\" in the menu: "
                             << ActionTexts(menu->actions()).join(QStringLiteral(", ")).toStdString();
    ASSERT_TRUE(item->isEnabled()) << "the item \"" << path[level].toStdString() << "\" is greyed";
    // Positions are asked for only once the menu is visible, when its items have been laid out.
    const QPoint centre = menu->actionGeometry(item).center();
    if (level + 1 < path.size()) {
      QMenu* sub = item->menu();
      ASSERT_NE(sub, nullptr) << "\"" << path[level].toStdString() << "\" opens no menu";
      QTest::mouseMove(menu, centre);
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, centre);
      QDeadlineTimer deadline(2000);
      while (!sub->isVisible() && !deadline.hasExpired()) QTest::qWait(10);
      ASSERT_TRUE(sub->isVisible()) << "the menu \"" << path[level].toStdString() << "\" did not open";
      menu = sub;
    } else {
      QTest::mouseMove(menu, centre);
      // If the command runs a modal dialog, this click does not return until the dialog is closed.
      // Its answer has to be in the queue before Menu is called.
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, centre);
    }
  }
  Settle();
}

// Null when nothing is open; the main window is never given as a dialog, even if the search comes
// upon it.
QWidget* Journey::ActiveDialog() const {
  QWidget* dialog = FindDialog();
  return dialog == state_->window.get() ? nullptr : dialog;
}

QString Journey::ActiveDialogTitle() const {
  QWidget* dialog = ActiveDialog();
  return dialog ? dialog->windowTitle() : QString();
}

namespace {

// Clicks the first visible button with this text. Hidden ones, such as those on other tab pages,
// are passed over, as they may carry the same text. On failure the buttons that were visible are
// listed.
void ClickButtonIn(QWidget* dialog, const QString& text) {
  ASSERT_NE(dialog, nullptr) << "no dialog to click \"" << text.toStdString() << "\" in";
  const QString wanted = PlainText(text);
  QStringList seen;
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
    if (!button->isVisible()) continue;
    seen << PlainText(button->text());
    if (PlainText(button->text()) != wanted) continue;
    ASSERT_TRUE(button->isEnabled()) << "the button \"" << text.toStdString() << "\" is greyed";
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    return;
  }
  ADD_FAILURE() << "no button \"" << text.toStdString() << "\" in the dialog \""
                << dialog->windowTitle().toStdString() << "\"; its buttons: "
                << seen.join(QStringLiteral(", ")).toStdString();
}

}  // namespace

void Journey::ClickDialogButton(const QString& text) {
  if (state_->timed_out) return;
  ClickButtonIn(ActiveDialog(), text);
  Settle();
}

// Returns at once; the answer runs later from the answerer timer, when a dialog is shown. It
// receives that dialog and has to close it itself if the opener is to go on.
void Journey::AnswerNextDialog(const std::function<void(QWidget* dialog)>& answer) {
  state_->answers.push_back({false, answer});
}

void Journey::AnswerNextMenuWith(const QString& item_text) {
  state_->answers.push_back({true, [item_text](QWidget* shown) {
    auto* menu = qobject_cast<QMenu*>(shown);
    QAction* item = menu ? FindAction(menu->actions(), item_text) : nullptr;
    if (!item) {
      ADD_FAILURE() << "no item \"" << item_text.toStdString() << "\" in the menu: "
                    << (menu ? ActionTexts(menu->actions()).join(QStringLiteral(", ")).toStdString() : "");
      // The menu is closed although nothing was chosen, since the code that opened it may be
      // waiting in the popup's own loop.
      if (menu) menu->close();
      return;
    }
    const QPoint centre = menu->actionGeometry(item).center();
    QTest::mouseMove(menu, centre);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, centre);
  }});
}

void Journey::AnswerNextDialogWith(const QString& button_text) {
  AnswerNextDialog([button_text](QWidget* dialog) { ClickButtonIn(dialog, button_text); });
}

// True once every answer has been taken. False means that a dialog or menu the journey expected
// did not come up within the limit.
bool Journey::answers_used(int limit_ms) {
  return WaitUntil([this] { return state_->answers.empty(); }, limit_ms);
}

int Journey::answers_left() const { return static_cast<int>(state_->answers.size()); }

void Journey::DropAnswers() { state_->answers.clear(); }

// Keeps the event loop running until the condition holds. The condition may be asked many times,
// so it must only look and change nothing. If it holds on entry no events are handled; once the
// journey has timed out, the wait ends at the first look.
bool Journey::WaitUntil(const std::function<bool()>& done, int limit_ms) {
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    if (state_->timed_out || waited.elapsed() > limit_ms) return done();
    QTest::qWait(10);
  }
  return true;
}

// Empty when no drawing is active or the frame keeps no file state for it.
std::filesystem::path Journey::DrawingPath() const {
  document::COrvaneDoc* doc = frame().ActiveDocument();
  const fileio::DrawingFileState* state = doc ? frame().FileStateOf(doc) : nullptr;
  return state ? state->path : std::filesystem::path();
}

// The program's reading of a saved drawing against the reader that shares
// no code with it, every figure at the top of the drawing with its
// attributes and values, so that a writer and a reader wrong in the same
// way cannot pass a journey that checks the program's reading.
void ExpectReadersAgree(const document::COrvaneDoc& doc, const std::filesystem::path& file) {
  std::string error;
  const DecodedDrawing saved = IndependentFigures(file, &error);
  ASSERT_TRUE(error.empty()) << error;
  // Each disagreement becomes a failure of its own, so one run shows all of them.
  for (const std::string& disagreement : ReaderDisagreements(ProgramFigures(doc), saved))
    ADD_FAILURE() << "the program and the independent reader read " << file << " differently: " << disagreement;
}

// Reads into a document of its own, so the drawing open in the window stays as it is. An empty
// path means the active drawing's file.
std::unique_ptr<document::COrvaneDoc> Journey::ReadBack(const std::filesystem::path& path) const {
  const std::filesystem::path file = path.empty() ? DrawingPath() : path;
  // As the program opens a drawing, with the steps after the read (derived
  // records such as dimension texts rebuilt), without its dialogs.
  auto doc = std::make_unique<document::COrvaneDoc>();
  fileio::DrawingFileState state;
  fileio::FileSessionFlags& flags = fileio::SessionFlags();
  // The flag belongs to the whole session, which the running program shares with this test, so its
  // former value is put back right after the read, whether that succeeded or not.
  const bool quiet = flags.quiet_open;
  flags.quiet_open = true;
  const bool read = fileio::OpenDrawing(file, doc.get(), &state);
  flags.quiet_open = quiet;
  if (!read) {
    ADD_FAILURE() << file << " does not read back";
    return nullptr;
  }
  std::string extension = file.extension().string();
  // Lower-cased first, so "A.MPX" is compared as well. Files of other kinds are read by the
  // program alone.
  std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
  if (extension == ".mpx" || extension == ".mpz") ExpectReadersAgree(*doc, file);
  return doc;
}

// The pointers lead into the document's own record array: they hold only while the document lives
// and its records are not moved by a change.
std::vector<const geometry::PrimitiveRecord*> LivePrimitives(const document::COrvaneDoc& doc, int type) {
  std::vector<const geometry::PrimitiveRecord*> found;
  const geometry::PrimitiveRecord* records = doc.records();
  for (geometry::PrimitiveSpan span : geometry::WalkLivePrimitives(records, doc.used_count()))
    if (records[span.index].type() == type) found.push_back(records + span.index);
  return found;
}

void GiveAttributes(document::COrvaneDoc& doc, int at, const FigureAttributes& attributes) {
  geometry::PrimitiveRecord* head = doc.records() + at;
  // Replaces the layer bits and keeps the rest of the word. The new layer is not masked itself, so
  // it has to fit the layer bits or it would change others.
  head->set_attr(static_cast<std::uint16_t>((head->attr() & ~geometry::kLayerMask) | attributes.layer));
  // Cut to eight bits: a value of 256 would be stored as 0.
  head->set_color(static_cast<std::uint8_t>(attributes.color));
  head->set_group(static_cast<std::uint16_t>(attributes.group));
  head->set_ltype(static_cast<std::uint8_t>(attributes.ltype));
  head->set_width(static_cast<std::uint8_t>(attributes.width));
}

// Only builds the record; the caller adds it to the document. The current attributes are filled in
// first, and the type, count and ends are set after them so that they stand.
geometry::PrimitiveRecord LineRecord(const document::COrvaneDoc& doc, double x1, double y1, double x2,
                                     double y2) {
  geometry::PrimitiveRecord record{};
  doc.GetCurrentAttributes(&record);
  record.set_type(geometry::OBJ_LINE);
  record.set_nrec(1);
  namespace line = geometry::fields::line;
  geometry::Set(&record, line::x1, x1);
  geometry::Set(&record, line::y1, y1);
  geometry::Set(&record, line::x2, x2);
  geometry::Set(&record, line::y2, y2);
  return record;
}

void AddPolyline(document::COrvaneDoc& doc, const std::vector<DrawingPoint>& corners) {
  std::vector<double> xs, ys;
  for (const DrawingPoint& p : corners) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  // Room for a head and one record per corner: four corners give five. MakePolyline says how many
  // it used, and only those are added.
  std::vector<geometry::PrimitiveRecord> records(corners.size() + 1);
  const int n = doc.MakePolyline(records.data(), static_cast<int>(corners.size()), xs.data(), ys.data(), 0, 0, 0,
                                 0, 0);
  ASSERT_GT(n, 0) << "no polyline through " << corners.size() << " corners";
  doc.AddPrimitive(n, records.data());
}

std::vector<geometry::PrimitiveRecord> Make3DPolyline(document::COrvaneDoc& doc,
                                                      const std::vector<std::array<double, 3>>& points,
                                                      bool closed) {
  std::vector<double> xs, ys, zs;
  // A closed run names its first point again at the end: four points become five, the last index 4
  // % 4 = 0. The test for an empty list in the loop keeps the remainder from dividing by zero.
  const std::size_t n = closed ? points.size() + 1 : points.size();
  for (std::size_t k = 0; k < n && !points.empty(); ++k) {
    const std::array<double, 3>& p = points[k % points.size()];
    xs.push_back(p[0]);
    ys.push_back(p[1]);
    zs.push_back(p[2]);
  }
  std::vector<geometry::PrimitiveRecord> run(xs.size() + 1);
  const int made = doc.Make3DPolyline(run.data(), static_cast<int>(xs.size()), xs.data(), ys.data(), zs.data(),
                                      closed ? geometry::fields::polyline::kClosed : 0);
  // A failed call leaves an empty run, which is what AddFaceWithHoles tests for.
  run.resize(made > 0 ? static_cast<std::size_t>(made) : 0);
  return run;
}

// Lays out one figure as a single run of records: a head, then the closed polyline of each loop.
// The first loop is the outline and the others are holes.
void AddFaceWithHoles(document::COrvaneDoc& doc, const std::vector<std::vector<std::array<double, 3>>>& loops) {
  std::vector<geometry::PrimitiveRecord> face(1, geometry::ZeroRecord());
  face[0].set_type(geometry::OBJ_3DHOLE);
  for (const auto& loop : loops) {
    std::vector<geometry::PrimitiveRecord> run = Make3DPolyline(doc, loop, true);
    ASSERT_FALSE(run.empty()) << "no loop through " << loop.size() << " points";
    // Marks the loop's head as a member, so that it belongs to the face and does not stand as a
    // figure of its own.
    run[0].set_flag(static_cast<std::uint8_t>(run[0].flag() | geometry::kFlagMember));
    face.insert(face.end(), run.begin(), run.end());
  }
  // With no loops there is only the head; stopping here keeps face[1] from being read and the hole
  // count from running below zero.
  ASSERT_GT(face.size(), 1u);
  for (const int b : {2, 3, 4, 5, 6, 7, 10, 11}) face[0].bytes[b] = face[1].bytes[b];
  geometry::Set(face.data(), geometry::fields::hole3d::nHole, static_cast<std::uint16_t>(loops.size() - 1));
  // The count covers the head and all loops, and is set last, when the size is final.
  face[0].set_nrec(static_cast<std::uint16_t>(face.size()));
  ASSERT_GE(doc.AddPrimitive(static_cast<int>(face.size()), face.data()), 0);
}

// The head must be followed by its segments, as in the document's array. Any segment that is not a
// line gives an empty list instead of part of the corners.
std::vector<DrawingPoint> PolylineCorners(const geometry::PrimitiveRecord* head) {
  namespace line = geometry::fields::line;
  std::vector<DrawingPoint> corners;
  for (int k = 1; k < head->nrec(); ++k) {
    const geometry::PrimitiveRecord* segment = head + k;
    if (segment->type() != geometry::OBJ_LINE) return {};
    // Only the first segment adds its start; after that each adds its end, so three segments give
    // four corners.
    if (k == 1) corners.push_back({geometry::Get(segment, line::x1), geometry::Get(segment, line::y1)});
    corners.push_back({geometry::Get(segment, line::x2), geometry::Get(segment, line::y2)});
  }
  return corners;
}

// Looks in the dialog itself first, then in the pages inside it. Hidden pages are skipped, because
// the same id may occur on several of them.
QWidget* DialogControl(const Journey& journey, int id) {
  QWidget* dialog = journey.ActiveDialog();
  if (!dialog) return nullptr;
  QList<ui::DialogWidget*> pages = dialog->findChildren<ui::DialogWidget*>();
  if (auto* self = qobject_cast<ui::DialogWidget*>(dialog)) pages.prepend(self);
  for (ui::DialogWidget* page : pages) {
    QWidget* control = page->isVisible() ? page->ControlWidget(id) : nullptr;
    if (control && control->isVisible()) return control;
  }
  return nullptr;
}

void TypeOver(QWidget* control, const QString& text) {
  ASSERT_NE(control, nullptr) << "no control to type \"" << text.toStdString() << "\" into";
  auto* edit = qobject_cast<QLineEdit*>(control);
  // Composite controls such as an editable combo box hold their line edit as a child.
  if (!edit) edit = control->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr) << "the control takes no typing";
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
  // Selects the old text, so that the first key typed replaces it.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  TypeKeys(edit, text);
}

void TypeKeys(QWidget* control, const QString& text) { platform::TypeKeys(control, text); }

void ChooseWithKeys(QWidget* control, const QString& text) {
  auto* box = qobject_cast<QComboBox*>(control);
  ASSERT_NE(box, nullptr) << "no list box to choose \"" << text.toStdString() << "\" in";
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
  // The click was needed for the focus but also opens the list; it is closed again so that the
  // keys below work on the box itself.
  if (QWidget* list = QApplication::activePopupWidget()) QTest::keyClick(list, Qt::Key_Escape);
  QTest::keyClick(box, Qt::Key_Home);
  // Goes down one entry at a time, at most as many steps as there are entries, and stops at the
  // first one beginning with the text. The box really passes through the entries between, as it
  // does under a user's arrow key.
  for (int step = 0; step < box->count() && !box->currentText().startsWith(text); ++step)
    QTest::keyClick(box, Qt::Key_Down);
  ASSERT_TRUE(box->currentText().startsWith(text)) << "no entry \"" << text.toStdString() << "\" in the box";
}

void GiveActivationBack(Journey& journey) {
  CMainFrame& frame = journey.frame();
  frame.activateWindow();
  // After LeaveNoWindowActive the platform still counts the main window
  // as its focus window and reports no change.
  if (QApplication::activeWindow() != &frame) QApplication::setActiveWindow(&frame);
  EXPECT_TRUE(QTest::qWaitForWindowActive(&frame, 2000)) << "the main window does not become active";
  EXPECT_EQ(QApplication::activeWindow(), &frame);
  journey.Settle(30);
}

// Puts the application in the state a closed popup leaves behind on this platform. A following
// Type or Key finds no active window and activates the main window again, so keys meant to meet
// this state are sent another way.
void LeaveNoWindowActive(Journey& journey) {
  QApplication::setActiveWindow(nullptr);
  journey.Settle(10);
  EXPECT_EQ(QApplication::activeWindow(), nullptr);
}

// The counterpart of Journey::Menu for windows other than the main one, for one menu level. It
// does not wait after the last click, so the caller waits for the effect.
void WindowMenu(QWidget* window, const QString& menu, const QString& item) {
  ASSERT_NE(window, nullptr);
  auto* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr) << "the window \"" << window->windowTitle().toStdString() << "\" has no menu bar";
  QAction* top = FindAction(bar->actions(), menu);
  ASSERT_TRUE(top && top->menu()) << "no menu \"" << menu.toStdString() << "\" in the window's menu bar: "
                                  << ActionTexts(bar->actions()).join(QStringLiteral(", ")).toStdString();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
  QMenu* popup = top->menu();
  for (QDeadlineTimer deadline(2000); !popup->isVisible() && !deadline.hasExpired();) QTest::qWait(10);
  ASSERT_TRUE(popup->isVisible()) << "the menu \"" << menu.toStdString() << "\" did not open";
  QAction* chosen = FindAction(popup->actions(), item);
  // Closed before the assertion leaves the function, so the open menu does not catch the input of
  // later steps.
  if (!chosen) popup->close();
  ASSERT_NE(chosen, nullptr) << "no item \"" << item.toStdString() << "\" in the menu: "
                             << ActionTexts(popup->actions()).join(QStringLiteral(", ")).toStdString();
  ASSERT_TRUE(chosen->isEnabled()) << "the item \"" << item.toStdString() << "\" is greyed";
  const QPoint centre = popup->actionGeometry(chosen).center();
  QTest::mouseMove(popup, centre);
  QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, centre);
}

Extents ExtentsOf(const document::COrvaneDoc& doc, const geometry::PrimitiveRecord* head) {
  Extents box;
  doc.GetRecordExtents(head, box.min[0], box.min[1], box.min[2], box.max[0], box.max[1], box.max[2]);
  return box;
}

void ExpectExtents(const Extents& box, const double (&min)[3], const double (&max)[3], double tolerance) {
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(box.min[axis], min[axis], tolerance) << "the least " << "xyz"[axis];
    EXPECT_NEAR(box.max[axis], max[axis], tolerance) << "the greatest " << "xyz"[axis];
  }
}

// Gives the points of each 3D polyline directly within the run that the head starts. A closed loop
// names its first point again at the end, so a four-sided face has five points. The head must
// point into this document's records, since its index is taken from the pointer.
std::vector<std::vector<std::array<double, 3>>> FacesOf(const document::COrvaneDoc& doc,
                                                        const geometry::PrimitiveRecord* head) {
  namespace l3 = geometry::fields::line3d;
  std::vector<std::vector<std::array<double, 3>>> faces;
  const geometry::PrimitiveRecord* records = doc.records();
  const int first = static_cast<int>(head - records);
  const int end = std::min(first + std::max<int>(head->nrec(), 1), doc.used_count());
  for (int at = first + 1; at < end;) {
    const geometry::PrimitiveRecord& member = records[at];
    // At least 1, so that a record with a count of 0 cannot keep the loop in place.
    const int count = std::max<int>(member.nrec(), 1);
    if (member.type() == geometry::OBJ_3DPOLY) {
      std::vector<std::array<double, 3>> points;
      for (int k = at + 1; k < std::min(at + count, end); ++k) {
        if (points.empty())
          points.push_back({geometry::Get(&records[k], l3::x1), geometry::Get(&records[k], l3::y1),
                            geometry::Get(&records[k], l3::z1)});
        points.push_back({geometry::Get(&records[k], l3::x2), geometry::Get(&records[k], l3::y2),
                          geometry::Get(&records[k], l3::z2)});
      }
      faces.push_back(std::move(points));
    }
    // Steps over the whole member with its records, so what is nested inside a member of another
    // type is not visited.
    at += count;
  }
  return faces;
}

// Counts faces whose normal points to the middle of the body's box. This tells inside from outside
// where that middle lies behind every face, as in a box.
int FacesFacingInwards(const document::COrvaneDoc& doc, const geometry::PrimitiveRecord* head) {
  const Extents box = ExtentsOf(doc, head);
  const double centre[3] = {(box.min[0] + box.max[0]) / 2, (box.min[1] + box.max[1]) / 2,
                            (box.min[2] + box.max[2]) / 2};
  int inwards = 0;
  for (const auto& face : FacesOf(doc, head)) {
    // A closed triangle is the least that counts: three corners and the first again.
    if (face.size() < 4) continue;
    // The Newell normal of the points in order, and their mean.
    double n[3] = {0, 0, 0}, mean[3] = {0, 0, 0};
    for (std::size_t i = 0; i + 1 < face.size(); ++i) {
      const auto& a = face[i];
      const auto& b = face[i + 1];
      // Summed over the edges this gives a vector of twice the face's area along its normal. The
      // unit square (0,0), (1,0), (1,1), (0,1) at z = 0 gives 0 + 0 + 2 + 0 = 2 in z, upwards, as
      // its corners run counter-clockwise seen from above.
      n[0] += (a[1] - b[1]) * (a[2] + b[2]);
      n[1] += (a[2] - b[2]) * (a[0] + b[0]);
      n[2] += (a[0] - b[0]) * (a[1] + b[1]);
      for (int axis = 0; axis < 3; ++axis) mean[axis] += a[axis] / static_cast<double>(face.size() - 1);
    }
    double towards_outside = 0;
    // The dot product of the normal with the way from the box's middle to the face's mean:
    // positive when the face looks outwards, negative when inwards. A face through the middle
    // itself gives 0 and is not counted.
    for (int axis = 0; axis < 3; ++axis) towards_outside += n[axis] * (mean[axis] - centre[axis]);
    if (towards_outside < 0) ++inwards;
  }
  return inwards;
}

// Null unless there is exactly one. The expectation does not stop the test, so the caller checks
// the pointer before using it.
const geometry::PrimitiveRecord* OnlyLivePrimitive(const document::COrvaneDoc& doc, int type) {
  const auto found = LivePrimitives(doc, type);
  EXPECT_EQ(found.size(), 1u) << "live primitives of type " << type;
  return found.size() == 1 ? found[0] : nullptr;
}

void StartWith3D(Journey& journey, const std::string& name,
                 const std::function<void(document::COrvaneDoc&)>& fill) {
  // Both settings are queued before Start, which is the call that writes them.
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("3D", "nUse3d", 2u);
  journey.Start(journey.WriteDrawing(name, fill));
}

// Sets up the click and returns at once, so it is called before the step that asks the question,
// even one that waits in a loop of its own. The journey is held by reference and has to outlive
// the wait.
void ClickWhenAsked(Journey& journey, const QString& prompt, DrawingPoint at, int qt_button, int limit_ms) {
  auto* poll = new QTimer(qApp);
  // Shared with the lambda, which is still called long after this function has returned.
  auto waited = std::make_shared<QElapsedTimer>();
  waited->start();
  QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, &journey, prompt, at, qt_button, limit_ms] {
    if (journey.prompt() == prompt) {
      // Stopped before the click, because Click runs the event loop and a further tick must not
      // click a second time.
      poll->stop();
      poll->deleteLater();
      journey.Click(at, qt_button);
      return;
    }
    if (waited->elapsed() > limit_ms) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "the question \"" << prompt.toStdString() << "\" was not asked; the prompt shows \""
                    << journey.prompt().toStdString() << "\"";
    }
  });
  poll->start(20);
}

}  // namespace journeys

// Stands outside the namespace on purpose: googletest finds PrintTo through the namespace of the
// argument's type, and QString lives in the global one.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
