#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "exchange/dwg/dwg_session.h"
#include "fileio/file_hooks.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace exchange::dwg {
namespace {

// A layer that cannot start.
class FailingToolkit : public toolkit::DwgToolkit {
 public:
  bool ToolkitStart(int* error) override {
    *error = toolkit::kErrorNotStarted;
    return false;
  }
};

struct ProgressLog : ui::ProgressWindow {
  std::vector<std::string>* calls;
  explicit ProgressLog(std::vector<std::string>* c) : calls(c) {}
  void OpenProgress(std::string_view m) override { calls->push_back("open " + std::string(m)); }
  void SetProgressMessage(std::string_view m) override { calls->push_back("message " + std::string(m)); }
  void StepProgress(double done, double total) override {
    calls->push_back("step " + std::to_string(static_cast<int>(done)) + "/" +
                     std::to_string(static_cast<int>(total)));
  }
  void CloseProgress() override { calls->push_back("close"); }
};

class DwgSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fileio::SessionFlags() = {};
    environment.profile = &profile;
    environment.make_progress = [this] { return std::make_unique<ProgressLog>(&calls); };
    folder = std::filesystem::temp_directory_path() /
             ("orv_dwg_session_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    fileio::SessionFlags() = {};
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return folder / name;
  }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  ExchangeEnvironment environment;
  std::vector<std::string> calls;
  std::filesystem::path folder;
};

constexpr char kMinimalDxf[] = "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n";

TEST_F(DwgSessionTest, ALayerThatCannotStartIsRefusedWith40040) {
  environment.make_toolkit = [] { return std::make_unique<FailingToolkit>(); };
  CDwgSession session(environment);
  EXPECT_FALSE(session.Init(true));
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text,
            "AutoDirect初期化ファイルが見つかりません。\nError is: The DXF reader is not started");
}

TEST_F(DwgSessionTest, LoadsByContentAndReportsFailuresWith40042) {
  const struct {
    std::string name, bytes;
    int result;
    std::string message;
  } cases[] = {
      {"plan.dwg", kMinimalDxf, 0, ""},
      {"PLAN.DXF", kMinimalDxf, 0, ""},
      {"real.dwg", std::string("AC1015\0\0\0\0", 10), 1,
       "AutoCADドキュメントの読み込みに失敗しました\nCode 8:DWG broken at byte 0: the file ends inside a record"},
      {"empty.dxf", "", 1, "AutoCADドキュメントの読み込みに失敗しました\nCode 3:The file is empty"},
      {"cut.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n", 1,
       "AutoCADドキュメントの読み込みに失敗しました\nCode 6:DXF broken at line 6: the section ENTITIES is not closed"},
  };
  for (const auto& c : cases) {
    user.Clear();
    CDwgSession session(environment);
    ASSERT_TRUE(session.Init(true));
    EXPECT_EQ(session.LoadFile(Write(c.name, c.bytes)), c.result) << c.name;
    EXPECT_EQ(session.drawing() != nullptr, c.result == 0) << c.name;
    if (c.message.empty()) {
      EXPECT_TRUE(user.messages.empty()) << c.name;
    } else {
      ASSERT_EQ(user.messages.size(), 1u) << c.name;
      EXPECT_EQ(user.messages[0].text, c.message);
    }
    session.Close();
    EXPECT_FALSE(session.drawing());
  }
}

TEST_F(DwgSessionTest, ProgressOnlyWhenAskedForAndNeverInASilentOpen) {
  const std::filesystem::path path = Write("plan.dxf", kMinimalDxf);
  const struct {
    int setting;
    bool quiet;
    std::vector<std::string> calls;
  } cases[] = {
      {1, false, {"open ファイルを読み込み中...", "step 1/1", "close"}},
      {0, false, {}},
      {1, true, {}},
  };
  for (const auto& c : cases) {
    calls.clear();
    profile.WriteInt("DWGReadWrite", "bDispProgress", c.setting);
    fileio::SessionFlags().quiet_open = c.quiet;
    CDwgSession session(environment);
    ASSERT_TRUE(session.Init(true));
    EXPECT_EQ(session.LoadFile(path), 0);
    EXPECT_EQ(calls, c.calls) << c.setting << c.quiet;
    session.Close();
  }
  // A failure closes the window and still shows its message when silent.
  calls.clear();
  user.Clear();
  fileio::SessionFlags().quiet_open = true;
  CDwgSession session(environment);
  ASSERT_TRUE(session.Init(true));
  EXPECT_EQ(session.LoadFile(Write("bad.dxf", "")), 1);
  EXPECT_EQ(user.messages.size(), 1u);
}

}  // namespace
}  // namespace exchange::dwg
