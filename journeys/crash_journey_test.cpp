// A program that dies loses at most the work since the last auto-save: the
// real program, in a process of its own, opens a drawing, draws a line
// through its window and lets the timer auto-save it; then it is killed
// (SIGKILL) after its environment settings were changed, or it runs an
// option command whose plug-in writes through a null pointer. The next
// start opens the auto-saved copy from the auto-save folder, and the line
// is there; the settings the dead program had written are in its settings
// file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include "app/orvane_app.h"
#include "commands/optcmd/plugin_registry.h"
#include "geometry/primitive_record.h"
#include "journeys/journey_harness.h"
#include "journeys/option_command_install.h"
#include "platform/settings_store.h"

extern char** environ;

namespace {

namespace line = geometry::fields::line;
using journeys::DrawingPoint;
using journeys::Journey;
using journeys::LivePrimitives;

// The process that dies runs the same test in this role, with the folder
// both processes share: the auto-save folder, the settings and the plug-in.
constexpr const char* kRoleVariable = "ORV_CRASH_JOURNEY_ROLE";
constexpr const char* kSharedVariable = "ORV_CRASH_JOURNEY_SHARED";
constexpr const char* kPluginProgId = "Orvane.FaultingSampleVelOptCmd300";
constexpr const char* kPluginName = "Faulting sample";

// The drawing's line and the one drawn through the window, on the A2 sheet
// at 1:100 of the settings' new drawing.
constexpr double kKeptY = 4000, kDrawnY = 20000, kLeft = 3000, kRight = 25000;

struct Shared {
  std::filesystem::path folder;
  // With no temporary folder in the settings (a first run), the copies go
  // to the user's own state folder.
  bool tmp_in_settings = true;
  std::filesystem::path state() const { return folder / "state"; }
  std::filesystem::path tmp() const {
    return tmp_in_settings ? folder / "tmp" : state() / "orvane" / "tmp";
  }
  std::filesystem::path config() const { return folder / "config"; }
  std::filesystem::path plugins() const { return folder / "data" / "orvane" / "optcmd"; }
  std::filesystem::path ready() const { return folder / "ready"; }
  std::filesystem::path log() const { return folder / "dying.log"; }
  std::filesystem::path copy() const { return tmp() / "~PLAN.MPZ"; }
};

std::string Role() {
  const char* role = std::getenv(kRoleVariable);
  return role ? role : "";
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines across the sheet at about `y`: a click lands on the drawing
// point of its pixel.
int LinesAtY(const document::COrvaneDoc& doc, double y) {
  constexpr double kPixels = 500;
  int n = 0;
  for (const geometry::PrimitiveRecord* r : LivePrimitives(doc, geometry::OBJ_LINE))
    if (std::abs(geometry::Get(r, line::y1) - y) < kPixels && std::abs(geometry::Get(r, line::y2) - y) < kPixels &&
        std::abs(std::abs(geometry::Get(r, line::x2) - geometry::Get(r, line::x1)) - (kRight - kLeft)) < 2 * kPixels)
      ++n;
  return n;
}

// --- The process that dies.

// The backup name the environment settings are given before the program
// dies: applying them writes the section "General" at once.
constexpr const char* kBackupPrefix = "Kept~";

// In the environment settings (ファイル > 環境設定), on the page 図面, the
// backup file name is typed over and the sheet closed with OK.
void SetTheBackupNameInTheEnvironmentSettings(Journey& journey) {
  journey.AnswerNextDialog([](QWidget* sheet) {
    auto* tabs = sheet->findChild<QTabWidget*>();
    if (tabs == nullptr) return;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == QStringLiteral("図面"))
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(i).center());
    for (QLineEdit* edit : sheet->findChildren<QLineEdit*>()) {
      if (edit->property("orvControlId").toInt() != 1470 || !edit->isVisible()) continue;
      QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, QString::fromUtf8(kBackupPrefix));
    }
    for (QAbstractButton* button : sheet->findChildren<QAbstractButton*>())
      if (button->text() == QStringLiteral("OK") && button->isVisible()) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("環境設定")});
  journey.Settle();
}

// Installs the plug-in as a user does (journeys/option_command_install.h).
void InstallFaultingPlugin(Journey& journey, const Shared& shared) {
  setenv("XDG_DATA_HOME", (shared.folder / "data").c_str(), 1);
  journeys::InstallOptionCommand(journey, shared.plugins(),
                                 {ORV_FAULTING_PLUGIN, ORV_PLUGIN_PICTURE, kPluginProgId, kPluginName,
                                  "Writes through a null pointer when started"});
}

// Draws a line, waits for the timer's auto-save of it, then is killed or
// runs the faulting plug-in. Never returns.
[[noreturn]] void DieAfterTheAutoSave(const Shared& shared, bool by_plugin) {
  Journey journey(std::chrono::seconds(240));
  // Both processes share the settings file, as two runs of the program do.
  setenv("XDG_CONFIG_HOME", shared.config().c_str(), 1);
  journey.SetSetting("General", "IdleSel", 1u);
  journey.SetSetting("General", "SnapMode", 0u);
  journey.SetSetting("General", "AutoSave", 1u);
  journey.SetSetting("General", "AutoSaveTime", 1u);
  if (shared.tmp_in_settings) journey.SetSetting("General", "TmpPath", shared.tmp().string());
  setenv("XDG_STATE_HOME", shared.state().c_str(), 1);
  if (by_plugin) InstallFaultingPlugin(journey, shared);
  journey.Start(journey.WriteDrawing("PLAN.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(kLeft, kKeptY, kRight, kKeptY, 0, 0);
  }));
  if (::testing::Test::HasFailure()) std::_Exit(4);
  std::ofstream(shared.folder / "journey-folder") << journey.folder().string();
  if (!by_plugin) SetTheBackupNameInTheEnvironmentSettings(journey);
  journey.TypeLine(QStringLiteral("LINE"));
  journey.Click({kLeft, kDrawnY});
  journey.Click({kRight, kDrawnY});
  journey.Escape();
  journey.Escape();
  // The timer auto-saves once no command runs.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(shared.copy()) && std::chrono::steady_clock::now() < until)
    journey.Settle(100);
  if (!std::filesystem::exists(shared.copy())) {
    std::fprintf(stderr, "no auto-save copy came\n");
    std::_Exit(2);
  }
  if (by_plugin) {
    journey.Menu({QStringLiteral("オプション"), QStringLiteral("Tools"), QStringLiteral("1 ") + kPluginName});
    std::fprintf(stderr, "the program went on after the plug-in's fault\n");
    std::_Exit(3);
  }
  std::ofstream(shared.ready()) << "auto-saved\n";
  for (;;) journey.Settle(200);
}

// --- The test's own process.

// Runs this test again in a process of its own, in `role`; its output goes
// to the shared log.
pid_t StartDying(const std::string& role, const Shared& shared) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  std::vector<std::string> variables = {std::string(kRoleVariable) + "=" + role,
                                        std::string(kSharedVariable) + "=" + shared.folder.string()};
  // The test's report is this process's to write.
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("GTEST_OUTPUT=", 0) != 0) variables.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string program = "/proc/self/exe";
  std::vector<char*> argv = {program.data(), const_cast<char*>(filter.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, shared.log().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t child = -1;
  const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(failed, 0) << "cannot start the program's process";
  return failed ? -1 : child;
}

// Waits for the child's end for up to `limit`: its wait status, or -1.
int WaitForEnd(pid_t child, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return -1;
}

class CrashJourney : public ::testing::Test {
 protected:
  CrashJourney() {
    if (const char* folder = std::getenv(kSharedVariable)) {
      shared.folder = folder;
      return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-crash-XXXXXX").string();
    if (mkdtemp(pattern.data())) shared.folder = pattern;
    std::filesystem::create_directories(shared.tmp());
    std::filesystem::create_directories(shared.config());
  }
  ~CrashJourney() override {
    if (!Role().empty()) return;
    std::error_code error;
    const std::string dead_journey = ReadText(shared.folder / "journey-folder");
    if (::testing::Test::HasFailure()) {
      std::fprintf(stderr, "crash journey files kept in %s\n", shared.folder.c_str());
      return;
    }
    if (!dead_journey.empty()) std::filesystem::remove_all(dead_journey, error);
    std::filesystem::remove_all(shared.folder, error);
  }

  // The copy holds the drawing's line and the drawn one; the next start,
  // with the settings the dead program left, keeps it and opens it, and
  // its window shows both lines.
  void ExpectTheNextStartOpensTheCopy() {
    ASSERT_TRUE(std::filesystem::exists(shared.copy())) << ReadText(shared.log());
    Journey journey;
    {
      const auto back = journey.ReadBack(shared.copy());
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(LinesAtY(*back, kKeptY), 1);
      std::string lines;
      for (const geometry::PrimitiveRecord* r : LivePrimitives(*back, geometry::OBJ_LINE))
        lines += " (" + std::to_string(geometry::Get(r, line::x1)) + ", " + std::to_string(geometry::Get(r, line::y1)) +
                 ")-(" + std::to_string(geometry::Get(r, line::x2)) + ", " + std::to_string(geometry::Get(r, line::y2)) + ")";
      EXPECT_EQ(LinesAtY(*back, kDrawnY), 1) << "the line drawn before the auto-save; the copy's lines:" << lines;
    }
    setenv("XDG_CONFIG_HOME", shared.config().c_str(), 1);
    setenv("XDG_STATE_HOME", shared.state().c_str(), 1);
    journey.SetSetting("General", "AutoSave", 0u);
    journey.Start(shared.copy());
    EXPECT_TRUE(std::filesystem::exists(shared.copy())) << "the start removed the copy";
    EXPECT_EQ(journey.DrawingPath(), shared.copy());
    for (const double y : {kKeptY, kDrawnY})
      EXPECT_TRUE(journey.ShowsFigureAt({(kLeft + kRight) / 2, y}, 3)) << "no line shown at y " << y;
    EXPECT_FALSE(journey.ShowsFigureAt({(kLeft + kRight) / 2, (kKeptY + kDrawnY) / 2}, 3));
  }

  Shared shared;
};

// On a first run: no temporary folder is in the settings yet.
TEST_F(CrashJourney, AProgramKilledAfterTheAutoSaveLeavesTheCopyForTheNextStart) {
  shared.tmp_in_settings = false;
  if (Role() == "killed") DieAfterTheAutoSave(shared, false);
  const pid_t child = StartDying("killed", shared);
  ASSERT_GT(child, 0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(150);
  int status = 0;
  while (!std::filesystem::exists(shared.ready()) && std::chrono::steady_clock::now() < until &&
         ::waitpid(child, &status, WNOHANG) == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(std::filesystem::exists(shared.ready())) << "the program did not auto-save:\n"
                                                       << ReadText(shared.log());
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  status = WaitForEnd(child, std::chrono::seconds(30));
  ASSERT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  // The environment settings applied before the kill are in the file.
  const platform::SettingsStore settings(shared.config() / "orvane" / "settings.reg");
  EXPECT_EQ(settings.GetString(std::string(kAppRegistryPath) + "\\General", "BackupPre", ""), kBackupPrefix)
      << ReadText(shared.log());
  ExpectTheNextStartOpensTheCopy();
}

TEST_F(CrashJourney, AFaultingPluginEndsTheProgramAndTheNextStartOpensTheCopy) {
  if (Role() == "plug-in") DieAfterTheAutoSave(shared, true);
  const pid_t child = StartDying("plug-in", shared);
  ASSERT_GT(child, 0);
  const int status = WaitForEnd(child, std::chrono::seconds(180));
  const std::string log = ReadText(shared.log());
  ASSERT_NE(status, -1) << "the program did not end:\n" << log;
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 1) << "status " << status << ":\n" << log;
  EXPECT_EQ(log.find("the program went on"), std::string::npos) << log;
  const std::filesystem::path plugin = std::filesystem::canonical(shared.plugins() / "faulting_sample.so");
  EXPECT_NE(log.find("orvane: the option command " + plugin.string() +
                     " failed (SIGSEGV) and the program ends; the drawings as last auto-saved are in " +
                     shared.tmp().string()),
            std::string::npos)
      << log;
  // The plug-in was registered when it was started, just before its code
  // ran: that record is in the settings file.
  platform::SettingsStore settings(shared.config() / "orvane" / "settings.reg");
  const auto registered = command::optcmd::PluginRegistry(settings).Find(kPluginProgId);
  ASSERT_TRUE(registered.has_value()) << ReadText(shared.config() / "orvane" / "settings.reg");
  EXPECT_EQ(registered->info.canonical_path, plugin.string());
  ExpectTheNextStartOpensTheCopy();
}

}  // namespace
