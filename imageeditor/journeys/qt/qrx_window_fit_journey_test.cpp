// The QRX window started as a user starts it lies with its frame on the
// screen it opens on, smaller than its usual first size when the screen is
// (a laptop's, or one scaled by 2); a window an earlier run left where the
// screen has no room for it now comes back whole on the screen.
#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "imageeditor/journeys/qt/qrx_journey.h"
#include "imageeditor/program/qrx_program.h"
#include "imageeditor/qt/main_frame.h"
#include "platform/qt/screen_fit.h"
#include "platform/settings_store.h"

namespace imageeditor {
namespace window_fit {
namespace {

TEST(QrxWindowFitJourneyTest, TheFirstWindowFitsTheScreenWithItsFrame) {
  QrxJourney journey(60);
  journey.Start({});
  const CQRXMainFrame& frame = journey.frame();
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect with_frame = frame.geometry().marginsAdded(platform::WindowFrameMargins(&frame));
  EXPECT_TRUE(work.contains(with_frame)) << "the window lies at " << with_frame.x() << ", " << with_frame.y()
                                         << ", " << with_frame.width() << " x " << with_frame.height()
                                         << " on a work area of " << work.width() << " x " << work.height();
  // Where the screen has room, the usual first size.
  if (work.width() >= 1100 && work.height() >= 850) EXPECT_EQ(frame.size(), QSize(1024, 768));
}

// A number of the section "Frame" as the settings file on disk holds it,
// read without the program's reader.
int KeptFrameNumber(const std::string& settings, const std::string& name) {
  std::smatch found;
  const std::regex value("\\[Software\\\\TARQ\\\\Pixmere\\\\Frame\\][^\\[]*\n\"" + name + "\"=dword:([0-9a-f]{8})\n");
  if (!std::regex_search(settings, found, value)) return -99999;
  return static_cast<int>(static_cast<std::uint32_t>(std::stoul(found[1], nullptr, 16)));
}

std::string Shown(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The window left by an earlier run with its title bar above the top of
// the screen and wider and taller than the screen is now (a larger screen
// then) comes back whole on the screen; the place it comes to is what the
// program keeps at its end, and the next start puts it there again.
TEST(QrxWindowFitJourneyTest, AWindowLeftLargerThanTheScreenAndAboveItComesBackWholeOnIt) {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  std::string settings;
  QRect first;
  {
    QrxJourney journey(60);
    {
      platform::SettingsStore store(platform::SettingsStore::DefaultFile("qrx"));
      platform::Profile profile(store, kQrxRegistryKey);
      profile.WriteInt("Frame", "Left", work.left() + 37);
      profile.WriteInt("Frame", "Top", work.top() - 23);
      profile.WriteInt("Frame", "Right", work.left() + 37 + work.width() + 640);
      profile.WriteInt("Frame", "Bottom", work.top() - 23 + work.height() + 480);
      profile.WriteInt("Frame", "ShowCmd", 1);
      std::string why;
      ASSERT_TRUE(store.Save(&why)) << why;
    }
    journey.Start({});
    CQRXMainFrame& frame = journey.frame();
    first = frame.geometry();
    const QRect with_frame = first.marginsAdded(platform::WindowFrameMargins(&frame));
    EXPECT_TRUE(work.contains(with_frame)) << "the window lies at " << Shown(with_frame) << " on a work area of "
                                           << Shown(work);
    journey.Choose(QString::fromUtf8("ﾌｧｲﾙ(&F)/終了(&X)"));
    EXPECT_TRUE(QrxJourney::WaitFor([&] { return !frame.isVisible(); })) << "the program did not end";
    journey.EndProgram();
    std::ifstream in(QrxJourney::SettingsFile(), std::ios::binary);
    settings = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_EQ(KeptFrameNumber(settings, "Left"), first.left());
  EXPECT_EQ(KeptFrameNumber(settings, "Top"), first.top());
  EXPECT_EQ(KeptFrameNumber(settings, "Right"), first.left() + first.width());
  EXPECT_EQ(KeptFrameNumber(settings, "Bottom"), first.top() + first.height());

  QrxJourney journey(60);
  std::filesystem::create_directories(std::filesystem::path(QrxJourney::SettingsFile()).parent_path());
  std::ofstream(QrxJourney::SettingsFile(), std::ios::binary) << settings;
  journey.Start({});
  EXPECT_EQ(Shown(journey.frame().geometry()), Shown(first));
}

}  // namespace
}  // namespace window_fit
}  // namespace imageeditor
