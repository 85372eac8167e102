// The events through which a plug-in reads and changes the settings, its
// drawing's scale, paper and current attributes, and reads the drawing's
// layer, colour, line-type and width tables: fired through the host record
// exactly as a running sample plug-in fires them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/orvane_app.h"
#include "commands/optcmd/optcmd_events.h"
#include "commands/optcmd/optcmd_setup_events.h"
#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "fileio/file_hooks.h"
#include "platform/cp932.h"
#include "view/print/print_drawing_access.h"

namespace command::optcmd {
namespace {

using testing::Args;

// Keeps a sample plug-in running so that events meet a live session with a drawing and a view. The
// accessors return references to the harness's own state, so a test can see what an event stored
// and can also plant values that no event would store.
class SetupEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here makes the test framework skip the test body, so no test fires events
    // without a running plug-in.
    ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_120));
    ASSERT_TRUE(run.Run(0));
  }
  AppSettings& settings() { return run.h().app().settings; }
  document::COrvaneDoc& doc() { return run.h().doc(); }
  testing::OptionCommandHarness run;
};

TEST_F(SetupEvents, EveryGenerationServesTheRowsAndTheSdkNamesThem) {
  for (const EventRow& row : SettingAndSetupEvents()) {
    for (int g = 1; g <= 4; ++g) {
      const EventRow* found = FindEvent(static_cast<Generation>(g), row.dispid);
      ASSERT_NE(found, nullptr) << row.sdk_name;
      EXPECT_STREQ(found->sdk_name, row.sdk_name);
    }
  }
  // A scripted event from the plug-in itself arrives and is answered: the
  // settings getter with no arguments gets the wrong-list status.
  Args none;
  EXPECT_EQ(none.Fire(run, ORV_OPTCMD_EVENT_GET_BACK_COLOR), ORV_OPTCMD_WRONG_ARGUMENTS);
  // A list of the wrong type gets the same status as an empty one, so a plug-in cannot tell from
  // the status which of the two it got wrong.
  Args wrong_type;
  wrong_type.I2(0);
  EXPECT_EQ(wrong_type.Fire(run, ORV_OPTCMD_EVENT_GET_BACK_COLOR), ORV_OPTCMD_WRONG_ARGUMENTS);
}

TEST_F(SetupEvents, HighlightIsASwitchHoldingOneOrZero) {
  Args set;
  set.I2(5);
  ASSERT_EQ(set.Fire(run, ORV_OPTCMD_EVENT_SET_HIGHLIGHT), ORV_OPTCMD_DONE);
  EXPECT_EQ(settings().HighLight, 1);
  Args get;
  // Outputs start at a value the event would not give, here -9, so an event that wrote nothing is
  // noticed.
  get.I2(-9);
  ASSERT_EQ(get.Fire(run, ORV_OPTCMD_EVENT_GET_HIGHLIGHT), ORV_OPTCMD_DONE);
  EXPECT_EQ(get.i2(0), 1);
  // The two directions differ: the setter turns any non-zero value into 1, as 5 above, while the
  // getter reports 1 only for a stored 1. A 7 put there directly therefore reads as 0.
  settings().HighLight = 7;
  Args again;
  again.I2(-9);
  again.Fire(run, ORV_OPTCMD_EVENT_GET_HIGHLIGHT);
  EXPECT_EQ(again.i2(0), 0);
}

TEST_F(SetupEvents, SettingsWiderOrNarrowerThanTheirArgumentConvert) {
  // Without sign extension the -5 would come back as 65531.
  settings().SnapMode = -5;
  Args snap;
  snap.I4(0);
  snap.Fire(run, ORV_OPTCMD_EVENT_GET_SNAP_MODE);
  EXPECT_EQ(snap.i4(0), -5) << "a 16-bit setting is sign-extended";
  Args set_snap;
  set_snap.I4(0x12345);
  set_snap.Fire(run, ORV_OPTCMD_EVENT_SET_SNAP_MODE);
  EXPECT_EQ(settings().SnapMode, 0x2345) << "stored from the low 16 bits";
  settings().SearchDot = 30;
  Args dot;
  dot.I4(0);
  dot.Fire(run, ORV_OPTCMD_EVENT_GET_SEARCH_DOT);
  EXPECT_EQ(dot.i4(0), 30);

  // The value needs 17 bits. The getter drops the top one and leaves 0x8001, which is -32767 as a
  // 16-bit number.
  settings().DrawCtrlBoxAll = 0x18001;
  Args box;
  box.I2(0);
  box.Fire(run, ORV_OPTCMD_EVENT_GET_DRAW_CTRL_BOX_ALL);
  EXPECT_EQ(box.i2(0), static_cast<std::int16_t>(0x8001)) << "the low 16 bits of a 32-bit setting";
  Args set_box;
  // The setter replaces all 32 bits, so the upper half planted above is gone too. Reading this
  // setting through its event and writing it back can thus change it.
  set_box.I2(-2);
  set_box.Fire(run, ORV_OPTCMD_EVENT_SET_DRAW_CTRL_BOX_ALL);
  EXPECT_EQ(settings().DrawCtrlBoxAll, -2) << "stored sign-extended";

  Args colour;
  colour.I4(0x00123456);
  colour.Fire(run, ORV_OPTCMD_EVENT_SET_BACK_COLOR);
  EXPECT_EQ(settings().BackColor, 0x00123456u);
  // This event accepts its argument and reports success but leaves the value as it was passed.
  Args ignored;
  ignored.I4(99);
  EXPECT_EQ(ignored.Fire(run, ORV_OPTCMD_EVENT_IGNORED_43), ORV_OPTCMD_DONE);
  EXPECT_EQ(ignored.i4(0), 99);
}

TEST_F(SetupEvents, TheStartDrawingPathIsCutAtACharacterBoundary) {
  Args get;
  get.Str("what the plug-in had");
  settings().InitDrawing = "C:\\CAD\\start.mpz";
  ASSERT_EQ(get.Fire(run, ORV_OPTCMD_EVENT_GET_INIT_DRAWING), ORV_OPTCMD_DONE);
  EXPECT_EQ(get.str(0), "C:\\CAD\\start.mpz");

  // In CP932 the path has 1 + 140 * 2 = 281 bytes. The limit of 259 holds the C and 129 whole
  // characters, 1 + 129 * 2. The setting itself is UTF-8, where each of these characters takes 3
  // bytes, hence the 1 + 129 * 3 in the comparison below.
  std::string long_path = "C";  // 1 byte, then 2-byte characters past 259
  for (int i = 0; i < 140; ++i) long_path += "図";
  Args set;
  set.Str(long_path);
  ASSERT_EQ(set.Fire(run, ORV_OPTCMD_EVENT_SET_INIT_DRAWING), ORV_OPTCMD_DONE);
  const std::string stored = platform::Utf8ToCp932(settings().InitDrawing);
  EXPECT_EQ(stored.size(), 259u);
  EXPECT_EQ(settings().InitDrawing, long_path.substr(0, 1 + 129 * 3));

  Args not_cp932;
  not_cp932.Str("\xF0\x9F\x98\x80");  // no CP932 form
  // Text that cannot be converted is refused as a whole, and the path cut and stored just before
  // must survive.
  const std::string before = settings().InitDrawing;
  EXPECT_EQ(not_cp932.Fire(run, ORV_OPTCMD_EVENT_SET_INIT_DRAWING), ORV_OPTCMD_REFUSED);
  EXPECT_EQ(settings().InitDrawing, before);
}

TEST_F(SetupEvents, PaperSizeFollowsTypeAndDirection) {
  // This is a reference into the drawing, so the checks below see each event's effect without
  // fetching the settings again.
  document::PageSettings& page = doc().page_settings();
  page.paper_size_index = 3;
  page.paper_width = 111, page.paper_height = 222;
  page.paper_orientation = 0;
  struct Step {
    std::int32_t dispid, value;
    double width, height;
  };
  // The order matters, as each step starts from the paper the last one left. Type 5 lies at 297 x
  // 210 because the direction is 0 by then, and direction 1 swaps its sides. Type 8 comes out at
  // 1028 x 1456, upright at once, because the -4 before it still counts as upright.
  const Step steps[] = {
      {ORV_OPTCMD_EVENT_SET_PAPER_TYPE, 0, 111, 222},       // the free size keeps its sides
      {ORV_OPTCMD_EVENT_SET_PAPER_DIRECTION, 1, 111, 222},  // only the direction changes
      {ORV_OPTCMD_EVENT_SET_PAPER_DIRECTION, 0, 111, 222},
      {ORV_OPTCMD_EVENT_SET_PAPER_TYPE, 5, 297, 210},
      {ORV_OPTCMD_EVENT_SET_PAPER_DIRECTION, 1, 210, 297},
      {ORV_OPTCMD_EVENT_SET_PAPER_DIRECTION, -4, 210, 297},  // any direction but 0 stands upright
      {ORV_OPTCMD_EVENT_SET_PAPER_TYPE, 8, 1028, 1456},
  };
  for (const Step& s : steps) {
    Args a;
    a.I4(s.value);
    ASSERT_EQ(a.Fire(run, s.dispid), ORV_OPTCMD_DONE);
    EXPECT_EQ(page.paper_width, s.width) << s.dispid << " " << s.value;
    EXPECT_EQ(page.paper_height, s.height) << s.dispid << " " << s.value;
  }
  Args size;
  size.R8(0).R8(0);
  size.Fire(run, ORV_OPTCMD_EVENT_GET_PAPER_SIZE);
  EXPECT_EQ(size.r8(0), 1028);
  EXPECT_EQ(size.r8(1), 1456);
  // Types past the table and scales the frame cannot divide by are refused.
  for (std::int32_t type : {-1, 17, 1 << 30}) {
    Args a;
    a.I4(type);
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_SET_PAPER_TYPE), ORV_OPTCMD_REFUSED) << type;
  }
  EXPECT_EQ(page.paper_size_index, 8);
  const double scale = page.drawing_scale;
  // NaN compares false with everything, so a test for scale <= 0 would let it through. The check
  // has to accept only what is greater than 0.
  for (double bad : {0.0, -1.0, std::nan("")}) {
    Args a;
    a.R8(bad);
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_SET_DRAWING_SCALE), ORV_OPTCMD_REFUSED);
  }
  EXPECT_EQ(page.drawing_scale, scale);
  EXPECT_FALSE(doc().IsModified()) << "setup events do not mark the drawing modified";
}

TEST_F(SetupEvents, UnitFactorAndFramePenLiveWithTheDrawingsFileSettings) {
  // The unit factor and the frame pen are kept in the drawing's file settings, not in its page
  // settings. The reference leads to the live record, so it can be used both to plant values and
  // to see what the events stored.
  fileio::DrawingSettings& file = *view::print::GetPrintDrawingAccess()->SettingsOf(doc());
  file.unit_factor = 2.5;
  Args factor;
  factor.R8(0);
  ASSERT_EQ(factor.Fire(run, ORV_OPTCMD_EVENT_GET_UNIT_FACTOR), ORV_OPTCMD_DONE);
  EXPECT_EQ(factor.r8(0), 2.5);
  for (double bad : {0.0, -1.0, std::nan("")}) {
    Args a;
    a.R8(bad);
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_SET_UNIT_FACTOR), ORV_OPTCMD_REFUSED) << bad;
  }
  EXPECT_EQ(file.unit_factor, 2.5);
  // Cleared first so that the check further down proves that setting a frame colour turns the
  // switch on.
  settings().bUseDocWakuColor = 0;
  const int repaints = run.h().view().invalidations;
  struct Step {
    std::int32_t set, get, value, status;
  };
  // Each refused value follows an accepted one for the same attribute, so the getter has an
  // earlier value to fall back on.
  const Step steps[] = {
      {ORV_OPTCMD_EVENT_SET_FRAME_LINE_TYPE, ORV_OPTCMD_EVENT_GET_FRAME_LINE_TYPE, 3, ORV_OPTCMD_DONE},
      {ORV_OPTCMD_EVENT_SET_FRAME_LINE_TYPE, ORV_OPTCMD_EVENT_GET_FRAME_LINE_TYPE, 5, ORV_OPTCMD_REFUSED},
      {ORV_OPTCMD_EVENT_SET_FRAME_LINE_WIDTH, ORV_OPTCMD_EVENT_GET_FRAME_LINE_WIDTH, 4, ORV_OPTCMD_DONE},
      {ORV_OPTCMD_EVENT_SET_FRAME_LINE_WIDTH, ORV_OPTCMD_EVENT_GET_FRAME_LINE_WIDTH, -1, ORV_OPTCMD_REFUSED},
      {ORV_OPTCMD_EVENT_SET_FRAME_COLOR, ORV_OPTCMD_EVENT_GET_FRAME_COLOR, 0x00FF00, ORV_OPTCMD_DONE},
  };
  std::int32_t kept = 0;
  for (const Step& s : steps) {
    Args set;
    set.I4(s.value);
    EXPECT_EQ(set.Fire(run, s.set), s.status) << s.set << " " << s.value;
    // Only accepted values move the expectation. After line type 5 is refused the getter must
    // still answer 3.
    if (s.status == ORV_OPTCMD_DONE) kept = s.value;
    Args get;
    get.I4(-9);
    ASSERT_EQ(get.Fire(run, s.get), ORV_OPTCMD_DONE);
    EXPECT_EQ(get.i4(0), kept) << s.set << " " << s.value;
  }
  EXPECT_EQ(file.frame_line_style, 3);
  EXPECT_EQ(file.frame_line_width, 4);
  EXPECT_EQ(settings().bUseDocWakuColor, 1) << "the drawing's own frame colour is used";
  // Three of the five steps are accepted, so exactly three repaints are expected; a refused value
  // must not cause one.
  EXPECT_EQ(run.h().view().invalidations, repaints + 3) << "each change shows the frame";
  // Without the view the frame is not set.
  run.command().session().view_bound = false;
  Args unbound;
  unbound.I4(1);
  EXPECT_EQ(unbound.Fire(run, ORV_OPTCMD_EVENT_SET_FRAME_LINE_TYPE), ORV_OPTCMD_NOTHING_BOUND);
  run.command().session().view_bound = true;
  EXPECT_EQ(file.frame_line_style, 3);
}

TEST_F(SetupEvents, CurrentAttributesReadBackAndSetKeepTheMaterial) {
  document::CurrentAttributes& a = doc().current_attributes();
  // The values all differ, so two attributes swapped on the way out would show.
  a.layer = 7, a.svalue = 9, a.color = 3, a.ltype = 4, a.width = 5, a.material = 12, a.group = 40;
  Args get;
  for (int i = 0; i < 7; ++i) get.I4(-1);
  ASSERT_EQ(get.Fire(run, ORV_OPTCMD_EVENT_GET_CURRENT_ATTRIBUTES), ORV_OPTCMD_DONE);
  // The second output is 0 although svalue holds 9: the event does not report the S value.
  const std::int32_t expected[7] = {7, 0, 3, 4, 5, 12, 40};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(get.i4(i), expected[i]) << i;
  // Passing back exactly what was read is not neutral, since the 0 in second place overwrites the
  // S value of 9. The other attributes checked keep their values.
  Args set;
  for (int i = 0; i < 7; ++i) set.I4(get.i4(i));
  ASSERT_EQ(set.Fire(run, ORV_OPTCMD_EVENT_SET_CURRENT_ATTRIBUTES), ORV_OPTCMD_DONE);
  EXPECT_EQ(a.svalue, 0) << "the second value read back sets the S value to 0";
  EXPECT_EQ(a.material, 12);
  EXPECT_EQ(a.layer, 7);

  Args colour;
  colour.I4(0x1FF);
  colour.Fire(run, ORV_OPTCMD_EVENT_SET_CURRENT_COLOR);
  EXPECT_EQ(a.color, 0xFF) << "a byte-wide attribute takes the low 8 bits";
  Args layer;
  // The low 16 bits of this number are 5000, which is still no valid layer. A layer out of range
  // is refused, unlike the colour above, which is cut to its low byte.
  layer.I4(0x10000 + 5000);
  EXPECT_EQ(layer.Fire(run, ORV_OPTCMD_EVENT_SET_CURRENT_LAYER), ORV_OPTCMD_REFUSED);
  EXPECT_EQ(a.layer, 7);

  // Without a drawing the defaults come back.
  run.command().session().document_bound = false;
  // With no drawing bound the getters differ: the attributes come back as fixed defaults, the
  // record count as 0, and the scale gets a status with its output untouched.
  Args defaults;
  for (int i = 0; i < 7; ++i) defaults.I4(-1);
  defaults.Fire(run, ORV_OPTCMD_EVENT_GET_CURRENT_ATTRIBUTES);
  const std::int32_t fallback[7] = {1, 0, 1, 1, 1, 0, 1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(defaults.i4(i), fallback[i]) << i;
  Args count;
  count.I4(-1);
  count.Fire(run, ORV_OPTCMD_EVENT_GET_RECORD_COUNT);
  EXPECT_EQ(count.i4(0), 0);
  Args scale;
  scale.R8(-3);
  EXPECT_EQ(scale.Fire(run, ORV_OPTCMD_EVENT_GET_DRAWING_SCALE), ORV_OPTCMD_NOTHING_BOUND);
  EXPECT_EQ(scale.r8(0), -3);
}

// The two further current doubles are set apart from each other and ride
// the attribute stack with the rest of the current attributes.
TEST_F(SetupEvents, FurtherCurrentDoublesAreKeptOnTheAttributeStack) {
  // The setter hands the status back for the caller to judge, while the getter below checks it
  // itself, because the getter is used only while a drawing is bound.
  auto set = [&](std::int32_t dispid, double value) {
    Args a;
    a.R8(value);
    return a.Fire(run, dispid);
  };
  auto get = [&](std::int32_t dispid) {
    Args a;
    // Starting from -1 keeps an output that was never written apart from the 0 of a new drawing.
    a.R8(-1);
    EXPECT_EQ(a.Fire(run, dispid), ORV_OPTCMD_DONE);
    return a.r8(0);
  };
  EXPECT_EQ(get(ORV_OPTCMD_EVENT_GET_CURRENT_FURTHER_VALUE_1), 0.0) << "a new drawing starts at 0";
  ASSERT_EQ(set(ORV_OPTCMD_EVENT_SET_CURRENT_FURTHER_VALUE_1, 2.5), ORV_OPTCMD_DONE);
  ASSERT_EQ(set(ORV_OPTCMD_EVENT_SET_CURRENT_FURTHER_VALUE_2, -7.25), ORV_OPTCMD_DONE);
  EXPECT_EQ(get(ORV_OPTCMD_EVENT_GET_CURRENT_FURTHER_VALUE_1), 2.5);
  EXPECT_EQ(get(ORV_OPTCMD_EVENT_GET_CURRENT_FURTHER_VALUE_2), -7.25);

  // Both values are changed between push and pop; otherwise a pop that did nothing would pass.
  Args push;
  push.I2(0);
  ASSERT_EQ(push.Fire(run, ORV_OPTCMD_EVENT_PUSH_ATTRIBUTES), ORV_OPTCMD_DONE);
  set(ORV_OPTCMD_EVENT_SET_CURRENT_FURTHER_VALUE_1, 100);
  set(ORV_OPTCMD_EVENT_SET_CURRENT_FURTHER_VALUE_2, 200);
  Args pop;
  pop.I2(0);
  ASSERT_EQ(pop.Fire(run, ORV_OPTCMD_EVENT_POP_ATTRIBUTES), ORV_OPTCMD_DONE);
  EXPECT_EQ(get(ORV_OPTCMD_EVENT_GET_CURRENT_FURTHER_VALUE_1), 2.5) << "the pop gives the saved values back";
  EXPECT_EQ(get(ORV_OPTCMD_EVENT_GET_CURRENT_FURTHER_VALUE_2), -7.25);

  run.command().session().document_bound = false;
  Args unbound;
  unbound.R8(-3);
  EXPECT_EQ(unbound.Fire(run, ORV_OPTCMD_EVENT_GET_CURRENT_FURTHER_VALUE_2), ORV_OPTCMD_NOTHING_BOUND);
  EXPECT_EQ(unbound.r8(0), -3) << "without a drawing the output stays as passed";
  EXPECT_EQ(set(ORV_OPTCMD_EVENT_SET_CURRENT_FURTHER_VALUE_2, 9), ORV_OPTCMD_NOTHING_BOUND);
  run.command().session().document_bound = true;
  // The refused 9 must not have reached the drawing, so once it is bound again the value from
  // before is still there.
  EXPECT_EQ(get(ORV_OPTCMD_EVENT_GET_CURRENT_FURTHER_VALUE_2), -7.25);
}

TEST_F(SetupEvents, LayersShowLockAndReadTheirEntries) {
  Args hide;
  // The last argument is an output. It goes in as -1 and must come back as 0, the new state of the
  // layer.
  hide.I4(4).I4(0).I2(0).I2(-1);
  ASSERT_EQ(hide.Fire(run, ORV_OPTCMD_EVENT_SHOW_LAYER), ORV_OPTCMD_DONE);
  EXPECT_EQ(hide.i2(3), 0);
  Args visible;
  visible.I4(4).I2(-1);
  visible.Fire(run, ORV_OPTCMD_EVENT_IS_LAYER_VISIBLE);
  EXPECT_EQ(visible.i2(1), 0);
  Args lock;
  lock.I4(4).I4(1).I2(0).I2(-1);
  lock.Fire(run, ORV_OPTCMD_EVENT_LOCK_LAYER);
  Args locked;
  locked.I4(4).I2(-1);
  locked.Fire(run, ORV_OPTCMD_EVENT_IS_LAYER_LOCKED);
  EXPECT_EQ(locked.i2(1), 1);

  // The table keeps names in CP932, while the event hands them out as UTF-8, so the name is
  // converted here and compared as plain text below.
  doc().layer_table()[4].set_name(platform::Utf8ToCp932("壁"));
  Args entry;
  entry.I4(4);
  // The list is the layer number, five integers at 1 to 5, two doubles at 6 and 7, and the name at
  // 8.
  for (int i = 0; i < 5; ++i) entry.I4(-7);
  entry.R8(-7).R8(-7).Str("old");
  ASSERT_EQ(entry.Fire(run, ORV_OPTCMD_EVENT_GET_LAYER_ENTRY), ORV_OPTCMD_DONE);
  EXPECT_EQ(entry.i4(2), doc().layer_table()[4].bytes[1]);
  // Hiding and locking set separate bits of the same byte, and the second event must not clear the
  // bit of the first.
  EXPECT_EQ(entry.i4(2) & 3, 3) << "hidden and locked";
  EXPECT_EQ(entry.str(8), "壁");

  // Numbers outside the tables leave every output as it was.
  struct Table {
    // outputs counts only the integer outputs between the number and the text; the two doubles of
    // a layer are added separately. Entries are numbered from 1, so 0 is already bad and past_end
    // is one more than the last entry: 256 means layers 1 to 255.
    std::int32_t dispid;
    int outputs;
    std::int32_t first_bad, past_end;
  };
  const Table tables[] = {{ORV_OPTCMD_EVENT_GET_LAYER_ENTRY, 5, 0, 256},
                          {ORV_OPTCMD_EVENT_GET_COLOR_ENTRY, 5, 0, 253},
                          {ORV_OPTCMD_EVENT_GET_LINE_TYPE_ENTRY, 17, 0, 33},
                          {ORV_OPTCMD_EVENT_GET_WIDTH_ENTRY, 4, 0, 17}};
  for (const Table& t : tables) {
    // INT32_MIN is among the numbers because taking 1 from it to form an index would overflow; the
    // range has to be checked first.
    for (std::int32_t number : {t.first_bad, t.past_end, -1, INT32_MIN, INT32_MAX}) {
      Args a;
      a.I4(number);
      for (int i = 0; i < t.outputs; ++i) a.I4(-7);
      if (t.dispid == ORV_OPTCMD_EVENT_GET_LAYER_ENTRY) a.R8(-7).R8(-7);
      a.Str("kept");
      EXPECT_EQ(a.Fire(run, t.dispid), ORV_OPTCMD_REFUSED) << t.dispid << " " << number;
      for (int i = 1; i <= t.outputs; ++i) EXPECT_EQ(a.i4(i), -7);
      // The text sits right after the integers, at 6 for a colour with its five, except for a
      // layer, where the two doubles push it to 8.
      EXPECT_EQ(a.str(t.dispid == ORV_OPTCMD_EVENT_GET_LAYER_ENTRY ? 8 : t.outputs + 1), "kept");
    }
    // The last entry must be accepted where the number after it was refused, which fixes the upper
    // limit from both sides.
    Args last;
    last.I4(t.past_end - 1);
    for (int i = 0; i < t.outputs; ++i) last.I4(-7);
    if (t.dispid == ORV_OPTCMD_EVENT_GET_LAYER_ENTRY) last.R8(-7).R8(-7);
    last.Str("kept");
    EXPECT_EQ(last.Fire(run, t.dispid), ORV_OPTCMD_DONE) << t.dispid;
  }
  for (std::int32_t layer : {0, 256, -1}) {
    Args a;
    a.I4(layer).I2(-9);
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_IS_LAYER_VISIBLE), ORV_OPTCMD_REFUSED);
    EXPECT_EQ(a.i2(1), -9);
  }
  Args free_layer;
  free_layer.I4(1).I4(0);
  free_layer.Fire(run, ORV_OPTCMD_EVENT_GET_FREE_LAYER);
  EXPECT_GE(free_layer.i4(1), 1);
}

TEST_F(SetupEvents, TableWritersMirrorTheReaders) {
  Args layer;
  // The writer takes the same argument layout as the reader, so the list can be read back position
  // by position.
  layer.I4(7).I4(2).I4(1).I4(-3).I4(4).I4(5).R8(1.5).R8(2.5).Str("壁");
  ASSERT_EQ(layer.Fire(run, ORV_OPTCMD_EVENT_SET_LAYER_ENTRY), ORV_OPTCMD_DONE);
  Args back;
  back.I4(7).I4(0).I4(0).I4(0).I4(0).I4(0).R8(0).R8(0).Str("");
  ASSERT_EQ(back.Fire(run, ORV_OPTCMD_EVENT_GET_LAYER_ENTRY), ORV_OPTCMD_DONE);
  EXPECT_EQ(back.i4(1), 2);
  EXPECT_EQ(back.i4(3), -3);
  EXPECT_EQ(back.r8(7), 2.5);
  EXPECT_EQ(back.str(8), "壁");
  Args outside;
  outside.I4(256).I4(1).I4(1).I4(1).I4(1).Str("x");
  EXPECT_EQ(outside.Fire(run, ORV_OPTCMD_EVENT_SET_WIDTH_ENTRY), ORV_OPTCMD_REFUSED);
  EXPECT_FALSE(doc().IsModified());
  Args origin;
  origin.R8(3).R8(4);
  ASSERT_EQ(origin.Fire(run, ORV_OPTCMD_EVENT_SET_ORIGIN), ORV_OPTCMD_DONE);
  EXPECT_EQ(doc().page_settings().origin_y, 4);
  Args forward;
  // Mouse forwarding is a switch, so any non-zero value such as 5 is kept as 1.
  forward.I2(5);
  forward.Fire(run, ORV_OPTCMD_EVENT_SET_MOUSE_FORWARDING);
  EXPECT_EQ(run.command().forward_mouse, 1);
  Args menu;
  menu.I4(32001);
  ASSERT_EQ(menu.Fire(run, ORV_OPTCMD_EVENT_SEND_MENU_COMMAND), ORV_OPTCMD_DONE);
  // The command is found among the IDs posted to the frame: the event hands it over there.
  EXPECT_EQ(run.h().frame().posted_ids.back(), 32001);
  Args path;
  // The second argument tells whether there is a path. The event reports success for an unsaved
  // drawing too, so a plug-in must look at that argument and not at the status.
  path.Str("as passed").I2(9);
  ASSERT_EQ(path.Fire(run, ORV_OPTCMD_EVENT_GET_DRAWING_PATH), ORV_OPTCMD_DONE);
  EXPECT_EQ(path.i2(1), 0) << "a drawing never saved has no path";
}

TEST_F(SetupEvents, FlagsByNumber) {
  settings().SearchDot = -3;
  // One event pair reaches many settings through a number. The value travels as 16 bits whatever
  // the width of the setting behind it.
  Args dot;
  dot.I4(1010).I2(99);
  ASSERT_EQ(dot.Fire(run, ORV_OPTCMD_EVENT_GET_NUMBERED_FLAG), ORV_OPTCMD_DONE);
  EXPECT_EQ(dot.i2(1), -3) << "the 16-bit SearchDot unchanged";
  settings().DrawCtrlBoxAll = 0x18001;
  Args box;
  box.I4(1102).I2(0);
  box.Fire(run, ORV_OPTCMD_EVENT_GET_NUMBERED_FLAG);
  EXPECT_EQ(box.i2(1), static_cast<std::int16_t>(0x8001));
  Args idle;
  // Without sign extension the 32-bit setting would end up as 65535.
  idle.I4(1001).I2(-1);
  idle.Fire(run, ORV_OPTCMD_EVENT_SET_NUMBERED_FLAG);
  EXPECT_EQ(settings().IdleSel, -1) << "sign-extended into the 32-bit setting";
  Args copy_black;
  copy_black.I4(1402).I2(1);
  copy_black.Fire(run, ORV_OPTCMD_EVENT_SET_NUMBERED_FLAG);
  EXPECT_EQ(settings().bCopyBlack, 1);
  // The number also decides which object is changed: 2101 goes to the drawing's page settings and
  // 2103 to its file settings, while 1111 goes to the application's settings.
  Args origin;
  origin.I4(2101).I2(1);
  origin.Fire(run, ORV_OPTCMD_EVENT_SET_NUMBERED_FLAG);
  EXPECT_EQ(doc().page_settings().origin_mark, 1);
  Args frame;
  frame.I4(2103).I2(0);
  frame.Fire(run, ORV_OPTCMD_EVENT_SET_NUMBERED_FLAG);
  EXPECT_EQ(view::print::GetPrintDrawingAccess()->SettingsOf(doc())->frame_shown, 0) << "the paper frame is hidden";
  Args paint;
  paint.I4(1111).I2(1);
  paint.Fire(run, ORV_OPTCMD_EVENT_SET_NUMBERED_FLAG);
  EXPECT_EQ(settings().bPaintOR, 1);
  // The application's switch for reading a drawing only for its settings.
  ASSERT_FALSE(fileio::SessionFlags().settings_only);
  Args import;
  import.I4(1601).I2(-2);
  import.Fire(run, ORV_OPTCMD_EVENT_SET_NUMBERED_FLAG);
  // The flag is a bool, so the -2 written counts as on and is read back as 1, not as -2.
  EXPECT_TRUE(fileio::SessionFlags().settings_only);
  Args import_read;
  import_read.I4(1601).I2(7);
  import_read.Fire(run, ORV_OPTCMD_EVENT_GET_NUMBERED_FLAG);
  EXPECT_EQ(import_read.i2(1), 1);
  // The flag is not part of the fixture, so it is switched off again here; left on, it could
  // affect tests that run later in the same process.
  Args import_off;
  import_off.I4(1601).I2(0);
  import_off.Fire(run, ORV_OPTCMD_EVENT_SET_NUMBERED_FLAG);
  EXPECT_FALSE(fileio::SessionFlags().settings_only);

  // Unknown numbers are not an error. Reading gives 0 with success, and writing succeeds but
  // changes nothing. 1000 and 1011 lie right beside the known 1001 and 1010, so a range check that
  // is one off would show here.
  const AppSettings before = settings();
  for (std::int32_t number : {0, -1, 1000, 1011, 9999, INT32_MIN, INT32_MAX}) {
    Args get;
    get.I4(number).I2(77);
    EXPECT_EQ(get.Fire(run, ORV_OPTCMD_EVENT_GET_NUMBERED_FLAG), ORV_OPTCMD_DONE);
    EXPECT_EQ(get.i2(1), 0) << number;
    Args set;
    set.I4(number).I2(77);
    EXPECT_EQ(set.Fire(run, ORV_OPTCMD_EVENT_SET_NUMBERED_FLAG), ORV_OPTCMD_DONE);
  }
  EXPECT_EQ(settings().IdleSel, before.IdleSel);
  EXPECT_EQ(settings().SearchDot, before.SearchDot);
}

// Random arguments of the right types at every row must leave a drawing
// whose records still pass validation, and crash nothing.
TEST_F(SetupEvents, RandomArgumentsLeaveTheDrawingSound) {
  // The seed is fixed, so a failing sequence comes up again on the next run with the same library.
  std::mt19937 random(82);
  std::uniform_int_distribution<std::int32_t> any;
  const std::int32_t edges[] = {0, 1, -1, 255, 256, 4095, 4096, 65535, 65536, INT32_MIN, INT32_MAX};
  // The rounds share one drawing, so each event also meets whatever state the earlier ones left
  // behind.
  for (int round = 0; round < 40; ++round) {
    for (const EventRow& row : SettingAndSetupEvents()) {
      Args a;
      for (int i = 0; i < row.count; ++i) {
        // About half the numbers come from the edge list, since purely random 32-bit values would
        // almost never hit limits such as 4095 and 4096.
        const std::int32_t v = random() % 2 ? edges[random() % std::size(edges)] : any(random);
        switch (row.types[i]) {
          case ORV_OPTCMD_I2: a.I2(static_cast<std::int16_t>(v)); break;
          case ORV_OPTCMD_I4: a.I4(v); break;
          // About a third of the doubles are NaN; the others are fractions of either sign.
          case ORV_OPTCMD_R8: a.R8(random() % 3 ? v / 7.0 : std::nan("")); break;
          // Lengths run from 0 to 299, so some texts are empty and some exceed the 259 bytes
          // allowed for a start drawing path.
          default: a.Str(std::string(static_cast<std::size_t>(random() % 300), 'x')); break;
        }
      }
      const std::int32_t status = a.Fire(run, row.dispid);
      // The lists are built from the row's own types and both drawing and view are bound, so the
      // wrong-list and nothing-bound statuses would be failures here.
      EXPECT_TRUE(status == ORV_OPTCMD_DONE || status == ORV_OPTCMD_REFUSED) << row.sdk_name;
    }
  }
  EXPECT_EQ(doc().ValidateRecords(0), 0);
  // 4095 is the highest layer allowed as current. The edge list offers both it and 4096, so a
  // limit that is one too high would be caught.
  EXPECT_LE(doc().current_attributes().layer, 4095);
}

}  // namespace
}  // namespace command::optcmd
