#include <gtest/gtest.h>

#include "commands/draw/draw_kit.h"
#include "commands/draw/tests/draw_test_support.h"
#include "document/attribute_tables.h"

namespace commands::draw::testing {
namespace {

// A command's settings: defaults, a load that keeps what is missing, and a
// save that a later load reads back.
TEST(DrawKit, SettingsBindToMembers) {
  DrawHarness h;
  int rotate_chk = -1, count = -1;
  double rotate = -1.0;
  const SettingBinding table[] = {
      {"RotateChk", &rotate_chk, 1},
      {"Rotate", &rotate, 22.5},
      {"Count", &count, 4},
  };
  ResetSettings(table);
  EXPECT_EQ(rotate_chk, 1);
  EXPECT_DOUBLE_EQ(rotate, 22.5);
  EXPECT_EQ(count, 4);

  h.profile().WriteString("Box", "Rotate", "12.25");
  h.profile().WriteInt("Box", "Count", 9);
  rotate_chk = 7;  // missing key: the member keeps its value
  LoadSettings(h.app(), "Box", table);
  EXPECT_EQ(rotate_chk, 7);
  EXPECT_DOUBLE_EQ(rotate, 12.25);
  EXPECT_EQ(count, 9);

  rotate = 0.1;
  count = -3;
  SaveSettings(h.app(), "Box", table);
  EXPECT_EQ(h.profile().GetInt("Box", "RotateChk", 0), 7);
  EXPECT_EQ(h.profile().GetInt("Box", "Count", 0), -3);
  ResetSettings(table);
  LoadSettings(h.app(), "Box", table);
  EXPECT_EQ(rotate_chk, 7);
  EXPECT_DOUBLE_EQ(rotate, 0.1);
  EXPECT_EQ(count, -3);
}

// The group a figure takes, and the current group put back afterwards.
TEST(DrawKit, GroupScopeSetsAndRestoresTheGroup) {
  struct Case {
    bool on, advance;
    int group;
    int during, written_back;
  };
  // Groups 5 and 6 are in use.
  const Case cases[] = {
      {false, false, 5, 1, 5},   // off: the current group stays
      {true, false, 5, 5, 5},    // on: the number as it is
      {true, true, 5, 7, 7},     // advancing: the first free at or above it
      {true, true, 3, 3, 3},     // already free
      {true, false, 70000, 65535, 65535},  // kept within the group numbers
      {true, false, -4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    DrawHarness h;
    for (int g : {5, 6}) {
      const int index = h.doc().AddLine(0, 0, 1, 1, 0, 0);
      h.doc().RecordAt(index)->set_group(static_cast<std::uint16_t>(g));
    }
    h.doc().current_attributes().group = 1;
    int group = c.group;
    {
      GroupScope scope(&h.doc(), c.on, &group, c.advance);
      EXPECT_EQ(h.doc().current_attributes().group, c.during);
    }
    EXPECT_EQ(group, c.written_back);
    EXPECT_EQ(h.doc().current_attributes().group, 1);
  }
}

// Indices of list menus count the separators.
TEST(DrawKit, ListMenuIndicesCountSeparators) {
  const ListMenu menu("継続\n円弧(接円弧)\n-\n図形を閉じる");
  EXPECT_EQ(menu.size(), 4);
  EXPECT_TRUE(menu.IsSeparator(2));
  EXPECT_FALSE(menu.IsSeparator(3));
  EXPECT_EQ(menu.Item(3), "図形を閉じる");
  EXPECT_EQ(menu.Item(4), "");
  EXPECT_EQ(menu.Item(-1), "");
  EXPECT_EQ(ListMenu("").size(), 1);
}

// The band pen: the colour's value in the colour table and the pen style
// of the line type; a line type of no known style draws solid.
TEST(DrawKit, BandPenFollowsTheCurrentAttributes) {
  DrawHarness h;
  document::COrvaneDoc& doc = h.doc();
  doc.color_table()[6].Set<std::uint32_t>(document::color_entry::kColor, 0x02112233);
  doc.ltype_table()[9].Set<std::int16_t>(document::ltype_entry::kClass, 17);
  const struct {
    int color, ltype;
    std::uint32_t value;
    int style;
  } cases[] = {{6, 1, 0x02112233, 0}, {6, 4, 0x02112233, 3}, {6, 9, 0x02112233, 0}};
  for (const auto& c : cases) {
    doc.current_attributes().color = static_cast<std::uint8_t>(c.color);
    doc.current_attributes().ltype = static_cast<std::uint8_t>(c.ltype);
    const command::RubberPen pen = CurrentBandPen(doc);
    EXPECT_EQ(pen.color, c.value);
    EXPECT_EQ(pen.style, c.style) << c.ltype;
    EXPECT_EQ(pen.width, 0);
  }
}

}  // namespace
}  // namespace commands::draw::testing
