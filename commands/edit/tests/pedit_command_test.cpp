// PEDIT through the command harness: the palette, the nested operation and
// the palette again after it, the stored choice.
#include <gtest/gtest.h>

#include "commands/edit/pedit_command.h"
#include "commands/edit/poly_divide_command.h"
#include "commands/edit/tests/edit_test_support.h"
#include "commands/edit/tests/polyline_fixtures.h"

namespace commands::edit::testing {
namespace {

constexpr int kPEdit = 33154;

class PEditTest : public ::testing::Test {
 protected:
  CPEditDlg* Palette() { return dynamic_cast<CPEditDlg*>(h.app().CurrentOptionDialog()); }
  command::CCommand* Current() { return h.app().current_command(); }
  EditHarness h;
};

TEST_F(PEditTest, ChoiceRunsNestedAndThePaletteComesBack) {
  ASSERT_TRUE(h.StartMenu(kPEdit));
  ASSERT_NE(Palette(), nullptr);
  EXPECT_EQ(Palette()->focus_request(), 1610);  // the first operation
  Palette()->PressButton(128);                  // 線分分割(&L)
  h.RunUntilIdle();
  auto* divide = dynamic_cast<CPolyDivide*>(Current());
  ASSERT_NE(divide, nullptr);
  EXPECT_EQ(divide->mode(), 1);
  EXPECT_EQ(h.last_prompt(), "線分分割するポリラインを指示");
  EXPECT_EQ(h.profile().GetInt("PEdit", "Type", -1), 7);
  // Escape inside the operation brings the palette back.
  h.Key(27);
  ASSERT_NE(dynamic_cast<CPEdit*>(Current()), nullptr);
  ASSERT_NE(Palette(), nullptr);
  EXPECT_EQ(Palette()->focus_request(), 128);
  h.DialogCancel();
  EXPECT_FALSE(h.Running());
}

TEST_F(PEditTest, StoredChoiceFocusesItsButton) {
  struct Case {
    int stored, focused;
  } cases[] = {{3, 124}, {10, 130}, {11, 2}, {42, 1610}, {-5, 1610}};
  for (const Case& c : cases) {
    h.profile().WriteInt("PEdit", "Type", c.stored);
    ASSERT_TRUE(h.StartMenu(kPEdit));
    ASSERT_NE(Palette(), nullptr);
    EXPECT_EQ(Palette()->focus_request(), c.focused) << c.stored;
    h.DialogCancel();
  }
  // A stored value outside the table starts vertex move on OK.
  h.profile().WriteInt("PEdit", "Type", 42);
  ASSERT_TRUE(h.StartMenu(kPEdit));
  h.DialogOk();
  ASSERT_NE(Current(), nullptr);
  EXPECT_STREQ(Current()->GetRuntimeClass(), "CPolyMove");
  EXPECT_EQ(Current()->mode(), 0);
}

}  // namespace
}  // namespace commands::edit::testing
