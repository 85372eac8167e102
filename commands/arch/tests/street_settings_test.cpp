/*
 * Runs the check, load and save functions of the street settings against small tables and a test
 * profile. Each check case starts from default settings, changes a field or two, and compares the
 * returned code, where 0 means accepted. The load and save test writes raw profile values first,
 * loads them through the application, then saves once per style and reads the profile back.
 * Nothing is drawn and no command is started.
 */
#include "commands/arch/street_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "command/testing/command_harness.h"
#include "platform/settings_store.h"

namespace commands::arch {
namespace {

TEST(StreetSettingsTest, ChecksOfOkRunInTheirOrder) {
  // The name is printed on a failure and does not affect the check. The change functions capture
  // nothing, so the lambdas convert to plain function pointers.
  struct Case {
    const char* name;
    void (*change)(StreetSettings*);
    double height;
    int mode;
    int result;
  } cases[] = {
      {"defaults", [](StreetSettings*) {}, 1000, 0, 0},
      {"space before a bad count", [](StreetSettings* s) { s->SpanX = "1000 2000"; s->XNum = 0; }, 1000, 0, 43328},
      {"letter in Y", [](StreetSettings* s) { s->SpanY = "8e3"; }, 1000, 0, 43328},
      {"empty piece", [](StreetSettings* s) { s->SpanX = "1000,,2000"; }, 1000, 0, 43322},
      {"negative piece", [](StreetSettings* s) { s->SpanX = "1000,-5"; }, 1000, 0, 43322},
      {"trailing comma", [](StreetSettings* s) { s->SpanY = "1000,"; }, 1000, 0, 43322},
      {"two points", [](StreetSettings* s) { s->SpanX = "1.2.3"; }, 1000, 0, 43322},
      {"first value zero", [](StreetSettings* s) { s->SpanX = "0,8000"; }, 1000, 0, 43322},
      {"plus sign", [](StreetSettings* s) { s->SpanX = "+1000,2000.5"; }, 1000, 0, 0},
      {"count 10001", [](StreetSettings* s) { s->XNum = 10001; }, 1000, 0, 43323},
      {"count 10000", [](StreetSettings* s) { s->YNum = 10000; }, 1000, 0, 0},
      {"negative radius", [](StreetSettings* s) { s->Radius = -1; }, 1000, 0, 43324},
      {"decimal 11", [](StreetSettings* s) { s->Decimal = 11; }, 1000, 0, 43325},
      {"decimal -10", [](StreetSettings* s) { s->Decimal = -10; }, 1000, 0, 0},
      {"no text height", [](StreetSettings*) {}, 0, 0, 43326},
      {"magnify 0", [](StreetSettings* s) { s->MagnifyFlag = 1; s->Magnify = 0; }, 1000, 0, 43327},
      {"magnify 0 unused", [](StreetSettings* s) { s->Magnify = 0; }, 1000, 0, 0},
      {"layer 0", [](StreetSettings* s) { s->TLayer = 0; }, 1000, 0, -1},
      {"figure-style keys only in the figure style", [](StreetSettings* s) { s->TLayer = 0; }, 1000, 1, 0},
      {"figure text colour 0", [](StreetSettings* s) { s->CColor = 0; }, 1000, 1, -1},
  };
  // A fresh object for each case keeps one change from leaking into the next. Where two values are
  // bad the result shows the order: a space in SpanX together with XNum 0 gives 43328, so the
  // characters are examined before the counts.
  for (const Case& c : cases) {
    StreetSettings s;
    c.change(&s);
    EXPECT_EQ(CheckStreetSettings(s, c.height, c.mode), c.result) << c.name;
  }
  // A stored span text longer than a field is checked whole.
  StreetSettings s;
  // Builds 100 pieces of five characters plus "-1", 502 in all. The only negative piece is the
  // last one, at the far end of the text.
  s.SpanX.clear();
  for (int i = 0; i < 100; ++i) s.SpanX += "1000,";
  s.SpanX += "-1";
  ASSERT_GT(s.SpanX.size(), kSpanTextLimit);
  EXPECT_EQ(CheckStreetSettings(s, 1000, 0), 43322);
}

TEST(StreetSettingsTest, LoadAndSaveKeepTheKeysOfEachStyle) {
  command::testing::CommandHarness h;
  platform::Profile& p = h.profile();
  // Negative stored numbers come back without their sign: -700 loads as 700 and -2 as 2.
  h.app().WriteProfileDouble("Street", "Pitch", -700);
  h.app().WriteProfileDouble("Street", "Magnify", -2);
  p.WriteInt("Street", "Page", 1);
  p.WriteString("Street", "SpanX", "1000,2000");
  StreetSettings s;
  LoadStreetSettings(h.app(), &s);
  EXPECT_DOUBLE_EQ(s.Pitch, 700);
  EXPECT_DOUBLE_EQ(s.Magnify, 2);
  EXPECT_EQ(s.Page, 0) << "the dialogs keep the page themselves";
  EXPECT_EQ(s.SpanX, "1000,2000");
  // SpanY was not stored, so this is the default text.
  EXPECT_EQ(s.SpanY, "8000.0");
  // Each style writes its own keys.
  s.MPaint = 1;
  s.MPaint_O = 1;
  s.CColor = 7;
  // All three values are set before the first save, so the zeros read for MPaint_O and CColor show
  // that the line style left those keys alone.
  SaveStreetSettings(h.app(), s, kStreetLineStyle);
  EXPECT_EQ(p.GetInt("Street", "MPaint", 0), 1);
  EXPECT_EQ(p.GetInt("Street", "MPaint_O", 0), 0);
  EXPECT_EQ(p.GetInt("Street", "CColor", 0), 0);
  SaveStreetSettings(h.app(), s, kStreetFigureStyle);
  EXPECT_EQ(p.GetInt("Street", "MPaint_O", 0), 1);
  EXPECT_EQ(p.GetInt("Street", "CColor", 0), 7);
}

}  // namespace
}  // namespace commands::arch
