/*
 * Checks that the style combo and the style list leave out styles without a name, while a parallel
 * vector maps each row back to its place among the registered styles.
 */
#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "text/dialogs/text_style_lists.h"
#include "text/text_services.h"

namespace document {
namespace {

TEST(TextStyleLists, CombosAndListsOfTheRegisteredStyles) {
  BasicTextStyles styles;
  ScopedTextStyles scoped(&styles);
  for (const char* name : {"Plan", "", "Note"}) {
    TextStyle style{};
    style.set_name(name);
    styles.styles.push_back(style);
  }
  ui::ControlState combo;
  std::vector<int> indices;
  FillTextStyleCombo(&combo, &indices, "note");
  EXPECT_EQ(combo.items, (std::vector<std::string>{"個別設定", "Plan", "Note"}));
  EXPECT_EQ(indices, (std::vector<int>{-1, 0, 2}));
  EXPECT_EQ(combo.selection, 2);
  FillTextStyleCombo(&combo, &indices, "Missing");
  EXPECT_EQ(combo.selection, 0);

  ui::ControlState list;
  const std::string_view plan = "PLAN";
  FillTextStyleList(&list, &indices, &plan);
  EXPECT_EQ(list.items, (std::vector<std::string>{"Plan", "Note"}));
  // Note is row 1 here but keeps style index 2, because the unnamed style still counts; a row
  // number must go through this vector first.
  EXPECT_EQ(indices, (std::vector<int>{0, 2}));
  EXPECT_EQ(list.selection, 0);
  FillTextStyleList(&list, &indices, nullptr);
  EXPECT_EQ(list.selection, -1);
}

}  // namespace
}  // namespace document
