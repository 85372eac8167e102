// Values by number: integers, doubles and strings of the settings, the
// drawing and the option command, the numbers whose writing runs an
// action, and numbers without a value.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "app/jump_command.h"
#include "app/orvane_app.h"
#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/fake_navigation.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "text/font_list.h"
#include "view/navigation/navigation_target.h"
#include "view/print/print_drawing_access.h"

namespace command::optcmd {
namespace {

using geometry::PrimitiveRecord;
using testing::Args;
using testing::FakeNavigation;

class NumberedValues : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_300));
    ASSERT_TRUE(run.Run(0));
  }
  AppSettings& settings() { return run.h().app().settings; }
  document::COrvaneDoc& doc() { return run.h().doc(); }
  std::int32_t GetInt(std::int32_t number) {
    Args a;
    a.I4(number).I4(-99);
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_GET_NUMBERED_INTEGER), ORV_OPTCMD_DONE);
    return a.i4(1);
  }
  void SetInt(std::int32_t number, std::int32_t value) {
    Args a;
    a.I4(number).I4(value);
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_SET_NUMBERED_INTEGER), ORV_OPTCMD_DONE);
  }
  std::string GetString(std::int32_t number) {
    Args a;
    a.I4(number).Str("as passed");
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_GET_NUMBERED_STRING), ORV_OPTCMD_DONE);
    return a.str(1);
  }
  std::int32_t SetString(std::int32_t number, const std::string& text) {
    Args a;
    a.I4(number).Str(text);
    return a.Fire(run, ORV_OPTCMD_EVENT_SET_NUMBERED_STRING);
  }
  testing::OptionCommandHarness run;
};

TEST_F(NumberedValues, IntegersReadAndWriteTheirSettings) {
  struct Case {
    std::int32_t number;
    int AppSettings::*field;
  };
  const Case cases[] = {{1011, &AppSettings::nUndoMax}, {1119, &AppSettings::nDiv3DCircle},
                        {1705, &AppSettings::nEdit2D},  {1805, &AppSettings::nSnapMarkerSize},
                        {6001, &AppSettings::Mode3D},   {6003, &AppSettings::bGrid3DDrawLine}};
  for (const Case& c : cases) {
    settings().*c.field = 5;
    EXPECT_EQ(GetInt(c.number), 5) << c.number;
    SetInt(c.number, -70000);
    EXPECT_EQ(settings().*c.field, -70000) << c.number;
  }
  SetInt(9, 0x1234);
  EXPECT_EQ(doc().current_attributes().material, 0x34) << "the material takes the low byte";
  EXPECT_EQ(GetInt(9), 0x34);
  // Actions and numbers without a value read 0 and change nothing.
  for (const std::int32_t number : {1902, 1903, 1951, 4101, 7001, 0, -1, INT_MAX}) EXPECT_EQ(GetInt(number), 0);
  SetInt(12345, 1);
  // 1952 and 1953 are one switch.
  SetInt(1953, 7);
  EXPECT_EQ(GetInt(1952), 1);
  SetInt(1952, 0);
  EXPECT_EQ(GetInt(1953), 0);
  SetInt(1954, -2);
  EXPECT_EQ(run.command().FollowDrafter, 1);
  // The main frame locked for the plug-in's dialog and given back.
  const int mode = run.h().app().view_mode();
  SetInt(4101, 3);
  EXPECT_EQ(run.h().app().view_mode(), 0x7FFA);
  SetInt(4101, 0);
  EXPECT_EQ(run.h().app().view_mode(), mode) << "the kept mode back";
}

TEST_F(NumberedValues, DrawingCountsAndTheStringList) {
  PrimitiveRecord line;
  MakeLineRecord(&doc(), 0, 0, 1, 1, 0, 0, &line);
  ASSERT_GE(doc().AddPrimitive(1, &line), 0);
  EXPECT_EQ(GetInt(3001), doc().used_count());
  SetInt(3001, 99);
  EXPECT_EQ(GetInt(3001), doc().used_count()) << "read only";
  EXPECT_EQ(GetInt(3010), doc().block_table().count());
  EXPECT_EQ(SetString(7002, "一"), ORV_OPTCMD_DONE);
  EXPECT_EQ(SetString(7002, "two"), ORV_OPTCMD_DONE);
  EXPECT_EQ(GetInt(7003), 2);
  EXPECT_EQ(GetString(10000), "一");
  EXPECT_EQ(GetString(10001), "two");
  EXPECT_EQ(GetString(10002), "as passed") << "no such slot";
  SetInt(7001, 0);
  EXPECT_EQ(GetInt(7003), 0);
  text::ScopedFontList fonts({{"IPAGothic"}, {"@IPAGothic"}, {"DejaVu Sans"}});
  SetInt(1951, 0);
  ASSERT_EQ(GetInt(7003), 3);
  EXPECT_EQ(GetString(10000), "VEL-MOR");
  EXPECT_EQ(GetString(10001), "IPAGothic");
  EXPECT_EQ(GetString(10002), "DejaVu Sans") << "no face starting with @";
}

TEST_F(NumberedValues, DoublesAndStringsOfSettingsAndDrawing) {
  Args set;
  set.I4(1012).R8(30);
  ASSERT_EQ(set.Fire(run, ORV_OPTCMD_EVENT_SET_NUMBERED_DOUBLE), ORV_OPTCMD_DONE);
  EXPECT_EQ(settings().CtrlRAngle, 30);
  Args bad;
  bad.I4(1120).R8(std::nan(""));
  EXPECT_EQ(bad.Fire(run, ORV_OPTCMD_EVENT_SET_NUMBERED_DOUBLE), ORV_OPTCMD_REFUSED);
  doc().page_settings().origin_y = 7.5;
  Args origin;
  origin.I4(2002).R8(-1);
  ASSERT_EQ(origin.Fire(run, ORV_OPTCMD_EVENT_GET_NUMBERED_DOUBLE), ORV_OPTCMD_DONE);
  EXPECT_EQ(origin.r8(1), 7.5);
  Args unknown;
  unknown.I4(5).R8(-1);
  unknown.Fire(run, ORV_OPTCMD_EVENT_GET_NUMBERED_DOUBLE);
  EXPECT_EQ(unknown.r8(1), 0.0);
  // A comment longer than its 255 bytes is cut at a character boundary.
  std::string long_comment = "a";
  for (int i = 0; i < 200; ++i) long_comment += "注";
  ASSERT_EQ(SetString(1501, long_comment), ORV_OPTCMD_DONE);
  const std::string comment = GetString(1501);
  std::string cp932;
  ASSERT_TRUE(platform::TryUtf8ToCp932(comment, &cp932));
  EXPECT_EQ(cp932.size(), 255u);
  EXPECT_EQ(GetString(1511), "as passed") << "actions read nothing";
}

TEST_F(NumberedValues, DebugOutputGoesToAnEmptiedLogFile) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "optcmd_debuglog_test";
  std::filesystem::create_directories(dir / "data");
  // The harness has no program folder: the log goes to the user's data folder.
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  SetInt(1902, 1);
  COptCommand& command = run.command();
  ASSERT_EQ(command.DebugOutputMode, 1);
  EXPECT_EQ(command.DebugLogPath.filename(), "debuglog.html");
  EXPECT_TRUE(std::filesystem::exists(command.DebugLogPath));
  EXPECT_EQ(std::filesystem::file_size(command.DebugLogPath), 0u);
  SetInt(1902, 2);
  EXPECT_EQ(command.DebugOutputMode, 0) << "any value but 1 turns it off";
  unsetenv("XDG_DATA_HOME");
  std::filesystem::remove_all(dir);
}

// The desktop's opener, recording what it was asked to open.
class RecordingOpener : public app::JumpServices {
 public:
  bool OpenWithDesktop(const std::string& target) override {
    opened.push_back(target);
    return true;
  }
  std::vector<std::string> opened;
};

TEST_F(NumberedValues, TheDebugLogOpensWithTheDesktopsOpener) {
  RecordingOpener opener;
  app::SetJumpServices(&opener);
  SetInt(1903, 0);
  EXPECT_TRUE(opener.opened.empty()) << "no log was started: nothing to open";
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "optcmd_debuglog_open_test";
  std::filesystem::create_directories(dir / "data");
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  SetInt(1902, 1);
  SetInt(1903, 5);
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], run.command().DebugLogPath.string());
  EXPECT_EQ(GetInt(1903), 0) << "an action reads 0";
  app::SetJumpServices(nullptr);
  unsetenv("XDG_DATA_HOME");
  std::filesystem::remove_all(dir);
}

class ViewValues : public NumberedValues {
 protected:
  double GetDouble(std::int32_t number) {
    Args a;
    a.I4(number).R8(-99);
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_GET_NUMBERED_DOUBLE), ORV_OPTCMD_DONE);
    return a.r8(1);
  }
  std::int32_t SetDouble(std::int32_t number, double value) {
    Args a;
    a.I4(number).R8(value);
    return a.Fire(run, ORV_OPTCMD_EVENT_SET_NUMBERED_DOUBLE);
  }
  CommandPointList& points() { return run.command().PointList; }
  FakeNavigation nav;
  view::navigation::ScopedNavigationBinding binding{&run.h().view(), &nav};
};

TEST_F(ViewValues, TheCameraIsReadIntoThePointList) {
  view::ViewTransform& t = nav.transform;
  t.m_FocalLength = 28;
  t.m_EyeX = 1, t.m_EyeY = 2, t.m_EyeZ = 3, t.m_TargetX = 4, t.m_TargetY = 5, t.m_TargetZ = 6;
  t.m_CameraExtra = {0.5, -0.25, 0.125};
  points().Append({{9, 9, 9, 9, 9, 9}});
  EXPECT_EQ(GetDouble(4001), 28);
  ASSERT_EQ(points().count(), 2) << "the list is emptied first";
  const double eye_target[6] = {1, 2, 3, 4, 5, 6}, turns[6] = {0.5, -0.25, 0.125, 0, 0, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(points().at(0).v[i], eye_target[i]) << i;
    EXPECT_EQ(points().at(1).v[i], turns[i]) << i;
  }
}

TEST_F(ViewValues, TheCameraIsWrittenFromThePointListAndShown) {
  const view::ViewTransform before = nav.transform;
  points().Append({{0, -1000, 500, 0, 0, 0}});
  EXPECT_EQ(SetDouble(4001, 50), ORV_OPTCMD_REFUSED) << "one point is not a camera";
  EXPECT_EQ(nav.transform.m_FocalLength, before.m_FocalLength);
  points().Append({{0.7, 0.1, 0.3, 0, 0, 0}});
  points().Append({{std::nan(""), 0, 0, 0, 0, 0}});
  ASSERT_EQ(SetDouble(4001, 50), ORV_OPTCMD_DONE) << "points past the second are not read";
  const view::ViewTransform& t = nav.transform;
  EXPECT_EQ(t.m_FocalLength, 50);
  EXPECT_EQ(t.m_EyeY, -1000);
  EXPECT_EQ(t.m_EyeZ, 500);
  EXPECT_EQ(t.m_TargetX, 0);
  EXPECT_EQ(t.m_CameraExtra[2], 0.3) << "the bank is kept";
  EXPECT_NEAR(t.m_CameraExtra[1], std::atan2(-500.0, 1000.0), 1e-12) << "the projection was rebuilt from eye and target";
  EXPECT_NE(t.m_WinWidth, before.m_WinWidth) << "the window was fitted to the 3D extent";
  EXPECT_EQ(nav.invalidations, 1);
  // A camera that is not numbers leaves the view as it is.
  points().at(0).v[2] = std::numeric_limits<double>::infinity();
  const double lens = t.m_FocalLength;
  EXPECT_EQ(SetDouble(4001, 70), ORV_OPTCMD_REFUSED);
  EXPECT_EQ(t.m_FocalLength, lens);
  EXPECT_EQ(nav.invalidations, 1);
}

TEST_F(ViewValues, DisplayValueAndWorkPlaneKindOfTheView) {
  EXPECT_EQ(GetInt(4002), 1) << "a new view's display value";
  EXPECT_EQ(GetInt(6002), 1) << "a new view's work-plane kind";
  SetInt(4002, 3);
  SetInt(6002, 4);
  EXPECT_EQ(nav.transform.m_nAxonometricKind, 3);
  EXPECT_EQ(nav.transform.grid.kind, 4);
  EXPECT_EQ(GetInt(4002), 3);
  EXPECT_EQ(GetInt(6002), 4);
  // Without a view: reading leaves 0, writing is ignored.
  run.command().session().view_bound = false;
  EXPECT_EQ(GetInt(4002), 0);
  EXPECT_EQ(GetInt(6002), 0);
  SetInt(6002, 2);
  EXPECT_EQ(nav.transform.grid.kind, 4);
  points().Clear();
  EXPECT_EQ(GetDouble(4001), 0.0);
  EXPECT_EQ(points().count(), 0) << "the point list is left alone";
  points().Append({{0, -10, 5, 0, 0, 0}});
  points().Append({{0, 0, 0, 0, 0, 0}});
  EXPECT_EQ(SetDouble(4001, 12), ORV_OPTCMD_DONE);
  EXPECT_NE(nav.transform.m_FocalLength, 12);
}

TEST_F(NumberedValues, RecordFileActionsWriteAndReadTheBuffer) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "optcmd_numbered_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "records.bin").string();
  RecordStore& buffer = run.command().CommandRecordBuffer;
  PrimitiveRecord line;
  MakeLineRecord(nullptr, 0, 0, 3, 4, 0, 0, &line);
  ASSERT_TRUE(buffer.Append(&line, 1));
  ASSERT_EQ(SetString(1511, path), ORV_OPTCMD_DONE);
  EXPECT_EQ(std::filesystem::file_size(path), 2u * 64) << "the record and the end marker";
  ASSERT_EQ(SetString(1513, path), ORV_OPTCMD_DONE);
  EXPECT_EQ(buffer.count(), 2);
  ASSERT_EQ(SetString(1512, path), ORV_OPTCMD_DONE);
  EXPECT_EQ(buffer.count(), 1);
  EXPECT_EQ(buffer.data()[0], line);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace command::optcmd
