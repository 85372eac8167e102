/*
 * Checks the plug-in route from folder scan to finished run, on live Qt objects and a real shared
 * library. The fixture packs four filter descriptions into that one library; each test begins with
 * a scan, and those that run a filter find it by its menu text and trigger it. A trigger returns
 * only once the run has ended, so results are read straight after it, and whatever must be seen
 * during a run is prepared beforehand as a timer callback or a replaced dialog hook. The scan, by
 * contrast, ends through the event loop and has to be waited for.
 */
#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include "imageeditor/processing/plugins/plugin_resources.h"
#include "imageeditor/processing/plugins/qt/plugin_route.h"
#include "imageeditor/qrx_app_state.h"
#include "imageeditor/qrx_doc.h"
#include "imageeditor/view/qt/image_view.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

namespace fs = std::filesystem;

// Builds the property bytes that describe one filter. Strings with zero bytes are assembled from
// counted parts, because a literal turned into a std::string would end at its first NUL; the entry
// name gets its NUL added for the same reason.
std::string Pipl(const char* name, const char* entry) {
  return PiplBytes({{"kind", "MFB8"},
                    {"mode", std::string(1, '\x10') + std::string(3, '\0')},
                    {"catg", PascalText("Test")},
                    {"name", PascalText(name)},
                    {"qx64", std::string(entry) + '\0'}});
}

// Turns the event loop while waiting, since calls queued to this thread run only when it handles
// events. The condition is asked once more at the end, so one met during the last pass still
// counts after the time is up.
bool WaitUntil(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Depth-first search in menu order: an entry's own text is compared before its submenu is entered,
// and the first match wins. Gives null when nothing matches.
QAction* FindAction(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->text() == text) return action;
    if (action->menu())
      if (QAction* found = FindAction(action->menu(), text)) return found;
  }
  return nullptr;
}

// The program's wiring: an image menu, the route with a plug-in folder
// holding the project's test filters, and an image view sending the
// chosen filter's command along the route.
class PluginRouteTest : public ::testing::Test {
 protected:
  PluginRouteTest() : profile(store, "Software\\TARQ\\Pixmere"), app(profile), view(app) {
    // The process id keeps test programs running side by side out of each other's folder. Tests in
    // one process share the name, so leftovers are cleared first.
    folder = fs::temp_directory_path() / ("qrx_route_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path section = folder / "section.bin";
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before objcopy reads them.
    std::ofstream(section, std::ios::binary)
        << PluginResourceBytes("PiPL", "1", Pipl("Invert", "InvertFilter")) +
               PluginResourceBytes("PiPL", "2", Pipl("Wait for Esc", "WaitForStopFilter")) +
               PluginResourceBytes("PiPL", "3", Pipl("Threads", "ThreadsFilter")) +
               PluginResourceBytes("PiPL", "4", Pipl("Services", "ServicesFilter"));
    const std::string command = "objcopy --add-section .qrx_plugin=" + section.string() + " " +
                                QRX_INVERTER_PLUGIN + " " + (folder / "invert.so").string();
    // An ASSERT cannot be used in a constructor, because it returns from the function it stands
    // in.
    EXPECT_EQ(std::system(command.c_str()), 0);
    // Leaves invert.so as the folder's one file for the scan.
    fs::remove(section);
    profile.WriteString("ImageProcessingFilter", "Directory", folder.string());
    for (int i = 0; i < 30; ++i) image_menu.addAction(QString::number(i));

    CQRXDoc& doc = view.document();
    EXPECT_EQ(CreateDIB(&doc.image, 40, 30, 24, false, 10, 100, 200), kOk);
    doc.UpdateImageState();
    view.UpdateAllViews(nullptr);
    view.resize(200, 150);
    view.show();
    route.AttachMenu(&image_menu, kPluginMenuPosition, [this](int id) { view.OnCommand(id); });
  }
  // Runs before the members are destroyed. A library still mapped stays usable on POSIX systems
  // after its file is unlinked.
  ~PluginRouteTest() override { fs::remove_all(folder); }

  void Scan() {
    ASSERT_TRUE(route.Rescan());
    // Looked at before any event is handled, so the entry must still be the loading placeholder.
    EXPECT_EQ(image_menu.actions()[kPluginMenuPosition]->data().toInt(), kPluginLoadingCommand);
    ASSERT_TRUE(WaitUntil([this] { return !route.scanning(); }));
  }

  // The order of these members matters: each is built after those it refers to and destroyed
  // before them. The view goes first, then the route, then the menu the route was attached to, and
  // the store outlives the profile.
  fs::path folder;
  platform::SettingsStore store;
  platform::Profile profile;
  QrxAppState app;
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  QMenu image_menu;
  PluginFilterRoute route{profile};
  CQRXView view;
};

TEST_F(PluginRouteTest, ChosenFilterRunsOnTheImageWithOneUndoStep) {
  Scan();
  QAction* place = image_menu.actions()[kPluginMenuPosition];
  EXPECT_EQ(place->text(), QString::fromUtf8("ﾌﾟﾗｸﾞｲﾝ ﾌｨﾙﾀ(&L)"));
  QAction* invert = FindAction(&image_menu, "Invert");
  ASSERT_NE(invert, nullptr);
  // Invert comes first both by resource number and by alphabet, so this holds under either order.
  EXPECT_EQ(invert->data().toInt(), kPluginFirstCommand);
  EXPECT_TRUE(view.IsCommandEnabled(kPluginFirstCommand));

  CQRXDoc& doc = view.document();
  const HDIB before = doc.image;
  // No run has reported yet; the value survives if the signal never comes.
  int finished = -1;
  QObject::connect(&route, &PluginFilterRoute::runFinished, [&](int status) { finished = status; });
  invert->trigger();
  ASSERT_EQ(finished, static_cast<int>(kOk));
  EXPECT_FALSE(doc.IsBusy());
  EXPECT_TRUE(doc.IsModified());
  // The exclusive or flips the three colour bytes and leaves the top one: a byte of 10 becomes
  // 245.
  EXPECT_EQ(GetDIBPixelColor(5, 5, doc.image), 0x00FF'FFFFu ^ GetDIBPixelColor(5, 5, before));
  ASSERT_TRUE(doc.undo().valid);
  // A single undo must bring back the whole earlier image.
  doc.OnEditUndo();
  EXPECT_EQ(doc.image, before);
  EXPECT_TRUE(user.messages.empty());
  // With Ctrl held: the about box, and the image stays.
  route.show_about = [] { return true; };
  const HDIB kept = doc.image;
  // The earlier connection is still in place, so this second run overwrites the same status.
  invert->trigger();
  EXPECT_EQ(StatusCodeOf(static_cast<Status>(finished)), kCancelled);
  EXPECT_EQ(doc.image, kept);
}

TEST_F(PluginRouteTest, EscInTheViewStopsTheRunAndKeepsTheImage) {
  Scan();
  QAction* wait = FindAction(&image_menu, "Wait for Esc");
  ASSERT_NE(wait, nullptr);
  CQRXDoc& doc = view.document();
  const HDIB before = doc.image;
  bool refused_while_running = false;
  // Set before the trigger, which blocks until the run ends; the callback fires from the events
  // handled while the filter works.
  QTimer::singleShot(100, &view, [&] {
    // While the filter works the document is busy, its window stays and a
    // rescan is refused.
    refused_while_running = doc.IsBusy() && route.running() && !route.Rescan() &&
                            !view.IsCommandEnabled(kPluginFirstCommand) && !view.close();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Delivered at once and without taking ownership, so an event on the stack will do.
    QApplication::sendEvent(&view, &esc);
  });
  int finished = -1;
  QObject::connect(&route, &PluginFilterRoute::runFinished, [&](int status) { finished = status; });
  wait->trigger();
  EXPECT_TRUE(refused_while_running);
  EXPECT_EQ(StatusCodeOf(static_cast<Status>(finished)), kCancelled);
  EXPECT_EQ(user.beeps.size(), 2u);  // the refused close, the abort question's one
  EXPECT_EQ(doc.image, before);
  EXPECT_FALSE(doc.undo().valid);
  EXPECT_FALSE(doc.IsBusy());
  EXPECT_TRUE(route.Rescan());  // free again after the run
  // Waits the scan out before the fixture removes the folder.
  EXPECT_TRUE(WaitUntil([this] { return !route.scanning(); }));
}

// A running filter's caption and percentage stay on its document while it
// works, as a built-in job's do, so that its window brought back shows
// them; the run's end leaves none for the next busy spell.
TEST_F(PluginRouteTest, ARunsProgressStaysOnItsDocumentWhileItWorks) {
  Scan();
  QAction* wait = FindAction(&image_menu, "Wait for Esc");
  ASSERT_NE(wait, nullptr);
  CQRXDoc& doc = view.document();
  // A stale text, so that the checks below prove both that the run replaces it and that its end
  // clears it.
  doc.job_status_text = "an earlier job";
  bool shown_while_running = false;
  std::string caption;
  QTimer::singleShot(100, &view, [&] {
    // Copied out here because the end of the run resets both.
    shown_while_running = doc.ShowsJobProgress();
    caption = doc.job_status_text;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&view, &esc);
  });
  wait->trigger();
  EXPECT_TRUE(shown_while_running);
  EXPECT_EQ(caption, "適用しています - Wait for Esc");
  EXPECT_FALSE(doc.ShowsJobProgress());
  EXPECT_EQ(doc.job_status_text, "");
  EXPECT_EQ(doc.job_percentage, -1);
}

// The filter's parameters dialog and the colour dialog of its colour
// services run on the user-interface thread, its processing on a worker.
TEST_F(PluginRouteTest, DialogsOnTheUiThreadProcessingOnAWorker) {
  Scan();
  QAction* threads = FindAction(&image_menu, "Threads");
  ASSERT_NE(threads, nullptr);
  threads->trigger();
  const auto kept = route.kept_parameters().find(threads->data().toInt());
  ASSERT_NE(kept, route.kept_parameters().end());
  // The filter leaves two thread ids in its parameters: the first from its dialog, the second from
  // its processing.
  const auto* ids = static_cast<const pthread_t*>(kept->second);
  EXPECT_TRUE(pthread_equal(ids[0], pthread_self()));
  EXPECT_FALSE(pthread_equal(ids[1], pthread_self()));

  bool asked_on_ui_thread = false;
  route.choose_colour = [&](RgbColour) -> std::optional<RgbColour> {
    // Still reads the parameters kept for Threads, which therefore have to outlast the run of
    // another filter.
    asked_on_ui_thread = pthread_equal(pthread_self(), ids[0]);
    return std::nullopt;  // cancelled, as the filter expects
  };
  int finished = -1;
  QObject::connect(&route, &PluginFilterRoute::runFinished, [&](int status) { finished = status; });
  FindAction(&image_menu, "Services")->trigger();
  EXPECT_EQ(finished, static_cast<int>(kOk)) << (user.messages.empty() ? "" : user.messages[0].text);
  EXPECT_TRUE(asked_on_ui_thread);
}

// Switching off takes effect within Rescan itself: it answers true, starts no scan and removes the
// entry at once, so nothing is waited for. The 31 entries are the fixture's 30 plus the route's
// own.
TEST_F(PluginRouteTest, SwitchedOffPluginsLeaveNoMenuPlace) {
  Scan();
  EXPECT_EQ(image_menu.actions().size(), 31);
  profile.WriteInt("ImageProcessingFilter", "Enable", 0);
  ASSERT_TRUE(route.Rescan());
  EXPECT_FALSE(route.scanning());
  EXPECT_EQ(image_menu.actions().size(), 30);
  EXPECT_EQ(route.list(), nullptr);
  EXPECT_FALSE(view.IsCommandEnabled(kPluginFirstCommand));
}

}  // namespace
}  // namespace imageeditor
