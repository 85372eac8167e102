// The frame side of the view's input: an idle right click that activates a
// view brings the frame's floating command window to the cursor.
#include "app/view_input_adapters.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "command/command_frame.h"

namespace view::input {
namespace {

class PopupFrame : public command::CommandFrame {
 public:
  void SetPrompt(std::string_view) override {}
  void RequestOptionDialog(command::CCommand*) override {}
  int ShowListMenu(int, int, std::string_view) override { return 0; }
  void PostStartInput(command::InputRequest*) override {}
  void PostCommand(int) override {}
  void ShowPopupMenu(int x, int y) override { moves.push_back({x, y}); }
  std::vector<std::pair<int, int>> moves;
};

TEST(FrameInputAdapter, CommandWindowComesToTheCursor) {
  PopupFrame frame;
  FrameInputAdapter adapter(&frame, nullptr);
  adapter.MoveCommandWindow(300, 200);
  EXPECT_EQ(frame.moves, (std::vector<std::pair<int, int>>{{300, 200}}));
  // A hook of the program's own takes the move instead.
  std::vector<std::pair<int, int>> hooked;
  adapter.move_command_window = [&](int x, int y) { hooked.push_back({x, y}); };
  adapter.MoveCommandWindow(5, 6);
  EXPECT_EQ(frame.moves.size(), 1u);
  EXPECT_EQ(hooked, (std::vector<std::pair<int, int>>{{5, 6}}));
  FrameInputAdapter(nullptr, nullptr).MoveCommandWindow(1, 1);  // no frame: nothing
}

}  // namespace
}  // namespace view::input
