/*
 * Checks PageSwitcher against a dialog model with one tab control, logging its leave and enter
 * callbacks. A change asks the page on show first and enters the new one only if that page agrees;
 * the log proves the order.
 */
#include "ui/page_switcher.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(PageSwitcher, ChangesPagesUnlessThePageOnShowRefuses) {
  DialogTemplate t{9001, "pages", {{ControlKind::Picture, 50, "", "tabs"}}};
  DialogModel dialog(t);
  PageSwitcher pages(dialog, 50);
  std::vector<std::string> log;
  bool refuse = false;
  // Captured by reference, so setting refuse later changes the answer of the callback already
  // installed.
  pages.leave = [&](int page) {
    log.push_back("leave " + std::to_string(page));
    return !refuse;
  };
  pages.enter = [&](int page) { log.push_back("enter " + std::to_string(page)); };
  pages.SetTabs({"a", "b", "c"});
  EXPECT_EQ(pages.current(), -1);
  EXPECT_TRUE(pages.LeaveCurrent());
  pages.Show(5);  // outside the tabs: the first page
  EXPECT_EQ(pages.current(), 0);
  EXPECT_EQ(dialog.Selection(50), 0);

  dialog.UserSelect(50, 2);
  EXPECT_TRUE(pages.OnTabChanged());
  EXPECT_EQ(pages.current(), 2);
  refuse = true;
  dialog.UserSelect(50, 1);
  // On refusal the tab goes back to 2, so the next call finds no change and does not ask again:
  // "leave 2" is logged once.
  EXPECT_FALSE(pages.OnTabChanged());
  EXPECT_EQ(pages.current(), 2);
  EXPECT_EQ(dialog.Selection(50), 2);
  EXPECT_FALSE(pages.OnTabChanged());  // nothing changed since
  const std::vector<std::string> expected = {"enter 0", "leave 0", "enter 2", "leave 2"};
  EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace ui
