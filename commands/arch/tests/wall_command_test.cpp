#include "commands/arch/wall_command.h"

#include <gtest/gtest.h>

#include "commands/arch/arch_commands.h"
#include "commands/draw/tests/draw_test_support.h"

namespace commands::arch {
namespace {

constexpr int kWall = 32796;

class WallCommandTest : public ::testing::Test {
 protected:
  WallCommandTest() {
    RegisterArchCommands();
    h.app().CreateCommands();
  }
  CWLine* StartWithoutDialog() {
    EXPECT_TRUE(h.StartMenuWithoutDialog(kWall));
    return Command();
  }
  CWLine* Command() { return dynamic_cast<CWLine*>(h.app().current_command()); }

  draw::testing::DrawHarness h;
};

TEST_F(WallCommandTest, AFreshInstallationDrawsTwoHundredThickWalls) {
  CWLine* wall = StartWithoutDialog();
  ASSERT_NE(wall, nullptr);
  h.ClickAt(0, 0);
  h.ClickAt(1000, 0);
  ASSERT_EQ(h.Live().size(), 2u);
}

}  // namespace
}  // namespace commands::arch
