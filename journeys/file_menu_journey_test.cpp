// The file menu through the real window: closing a changed drawing asks
// whether to save it, and each answer of that question does what its
// button says.
#include <gtest/gtest.h>

#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>


#include "app/orvane_app.h"
#include "app/qt/main_window.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_steps.h"
#include "platform/settings_store.h"

namespace {

using journeys::At;
using journeys::Right;
using journeys::Typed;

struct CloseAnswer {
  const char* button;   // the button of the question clicked
  bool stays_open;      // the drawing window is still there afterwards
  int points_on_disk;   // the points the drawing file holds afterwards
};

int PointsIn(const journeys::Journey& journey, const std::filesystem::path& file) {
  const auto back = journey.ReadBack(file);
  return back ? static_cast<int>(journeys::LivePrimitives(*back, geometry::OBJ_POINT).size()) : -1;
}

// A point is added, then ファイル > 閉じる is answered with each button in
// turn while the window stays open.
void CloseAnsweringWith(const std::vector<CloseAnswer>& answers) {
  journeys::Journey journey(std::chrono::seconds(60));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path file = journey.WriteDrawing("PLAN.MPX");
  journey.Start(file);
  for (const CloseAnswer& answer : answers) {
    SCOPED_TRACE(answer.button);
    ASSERT_NE(journey.view(), nullptr) << "the drawing is not open";
    journeys::RunSteps(journey, {Typed("POINT"), At(20000, 20000), Right()});
    ASSERT_TRUE(journey.frame().ActiveDocument()->IsModified());
    journey.AnswerNextDialogWith(QString::fromUtf8(answer.button));
    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
    EXPECT_TRUE(journey.answers_used()) << "closing the changed drawing asked nothing";
    // A closed window leaves the frame from the event loop.
    journey.WaitUntil([&journey, &answer] { return (journey.view() != nullptr) == answer.stays_open; });
    EXPECT_EQ(journey.view() != nullptr, answer.stays_open);
    EXPECT_EQ(PointsIn(journey, file), answer.points_on_disk);
  }
}

// "キャンセル" keeps the window and its change unsaved; "はい" saves both
// points, then closes.
TEST(FileMenuJourney, CloseCancelledKeepsTheChangeAndYesSavesIt) {
  CloseAnsweringWith({{"キャンセル", true, 0}, {"はい", false, 2}});
}

// "いいえ" closes the window and leaves the file as it was.
TEST(FileMenuJourney, CloseAnsweredNoLeavesTheFileAsItWas) { CloseAnsweringWith({{"いいえ", false, 0}}); }

}  // namespace

namespace {

// The recent files of the file menu with a Japanese folder and names with
// spaces: a drawing closed comes back from its item with its figures; an
// item whose file has been deleted since opens nothing, goes from the list
// and leaves the open drawing as it was; the program's end writes the list
// that the next start reads.
TEST(FileMenuJourney, RecentFilesWithJapaneseNamesAndOneDeleted) {
  journeys::Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "IdleSel", 1u);
  const std::filesystem::path folder = journey.folder() / "作業 フォルダ";
  std::filesystem::create_directories(folder);
  std::vector<std::filesystem::path> paths;
  for (const char* name : {"一階 平面.MPX", "二階 平面.MPX"}) {
    const std::filesystem::path written = journey.WriteDrawing(name, [](document::COrvaneDoc& doc) {
      doc.AddLine(3000.5, 3000.5, 9000.5, 3000.5, 0, 0);
    });
    paths.push_back(folder / written.filename());
    std::filesystem::rename(written, paths.back());
  }
  journey.SetSetting("Recent File List", "File1", paths[1].string());
  journey.SetSetting("Recent File List", "File2", paths[0].string());
  journey.Start(paths[0]);
  const auto item = [](int n, const std::filesystem::path& path) {
    return QStringLiteral("%1 ").arg(n) + QString::fromStdString(path.string());
  };
  // The first drawing opened heads the list.
  journey.Menu({QStringLiteral("ファイル"), item(2, paths[1])});
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == paths[1]; })) << "the second drawing did not open";
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  journey.Menu({QStringLiteral("ファイル"), item(2, paths[0])});
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == paths[0]; })) << "the first drawing did not open again";
  journey.Settle();
  EXPECT_TRUE(journey.ShowsFigureAt({6000.5, 3000.5}, 3)) << "the drawing opened again shows no line";

  // The second drawing deleted: its item opens nothing, as an open of a
  // file that is not there fails without a word, and goes from the list.
  std::filesystem::remove(paths[1]);
  journey.Menu({QStringLiteral("ファイル"), item(2, paths[1])});
  journey.Settle();
  EXPECT_EQ(journey.ActiveDialog(), nullptr) << journey.ActiveDialogTitle().toStdString();
  EXPECT_EQ(journey.DrawingPath(), paths[0]);
  EXPECT_TRUE(journey.ShowsFigureAt({6000.5, 3000.5}, 3));

  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("アプリケーションの終了")});
  journey.EndProgram();
  const platform::SettingsStore settings(journey.SettingsFile());
  const std::string list = std::string(kAppRegistryPath) + "\\Recent File List";
  EXPECT_EQ(settings.GetString(list, "File1", ""), paths[0].string());
  EXPECT_EQ(settings.GetString(list, "File2", ""), "") << "the deleted drawing stayed in the list";
}

}  // namespace

namespace {

// The text a user reads on the item of the File menu that begins with
// "<n> ": the menu's own reading of its item text (a "&&" shows as '&').
QString ShownRecentItem(journeys::Journey& journey, int n) {
  for (QAction* top : journey.frame().menuBar()->actions()) {
    if (!top->menu() || !top->iconText().startsWith(QStringLiteral("ファイル"))) continue;
    for (QAction* item : top->menu()->actions())
      if (item->iconText().startsWith(QStringLiteral("%1 ").arg(n))) return item->iconText();
  }
  return {};
}

// Drawings in a folder and under a name with a '&': the recent files list
// them by their whole paths as they are (the '&' was read as the mark of
// the item's key and vanished), a drawing closed opens again from its
// item (and so heads the list the program's end keeps, the paths as they
// were).
TEST(FileMenuJourney, RecentFilesWithAnAmpersandAreListedAsTheyAreAndOpen) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "IdleSel", 1u);
  const std::filesystem::path folder = journey.folder() / "R&D 設計";
  std::filesystem::create_directories(folder);
  std::vector<std::filesystem::path> paths;
  for (const char* name : {"A&B 平面.MPX", "別 図面.MPX"}) {
    const std::filesystem::path written = journey.WriteDrawing(name, [](document::COrvaneDoc& doc) {
      doc.AddLine(2500.25, 4000.75, 8500.25, 4000.75, 0, 0);
    });
    paths.push_back(folder / written.filename());
    std::filesystem::rename(written, paths.back());
  }
  journey.Start(paths);
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == paths[1]; }));
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("閉じる")});
  // The item as a menu's item text is written: the '&' of the path doubled.
  QString item = QStringLiteral("2 ") + QString::fromStdString(paths[0].string());
  item.replace(QLatin1Char('&'), QStringLiteral("&&"));
  journey.Menu({QStringLiteral("ファイル"), item});
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == paths[0]; }))
      << "the drawing under a name with '&' did not open from its item";
  journey.Settle();
  EXPECT_TRUE(journey.ShowsFigureAt({5500.25, 4000.75}, 3)) << "the drawing opened again shows no line";
  // The items as the menu showed them when the second was chosen.
  EXPECT_EQ(ShownRecentItem(journey, 1).toStdString(), "1 " + paths[1].string());
  EXPECT_EQ(ShownRecentItem(journey, 2).toStdString(), "2 " + paths[0].string());

  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("アプリケーションの終了")});
  journey.EndProgram();
  std::ifstream in(journey.SettingsFile(), std::ios::binary);
  const std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(settings.find("\n\"File1\"=\"" + paths[0].string() + "\"\n"), std::string::npos);
  EXPECT_NE(settings.find("\n\"File2\"=\"" + paths[1].string() + "\"\n"), std::string::npos);
}

}  // namespace
