#include <gtest/gtest.h>

#include <QtWidgets/QMenu>

#include "imageeditor/processing/plugins/plugin_list.h"
#include "imageeditor/processing/plugins/qt/plugin_menu.h"

namespace imageeditor {
namespace {

TEST(QtPluginMenuTest, LoadingItemThenCategoriesAtTheirPlace) {
  QMenu image_menu;
  for (int i = 0; i < 30; ++i) image_menu.addAction(QString::number(i));
  QAction* loading = UpdatePluginMenu(&image_menu, 22, nullptr, true, {});
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(image_menu.actions().indexOf(loading), 22);
  EXPECT_EQ(loading->data().toInt(), 49999);
  EXPECT_FALSE(loading->isEnabled());

  PluginList list;
  PluginFilter a, b;
  a.name = "Soft";
  a.category = "Blur";
  b.name = "Edge";
  b.category = "blur";
  list.files.push_back({"/x.so", {a, b}});
  BuildPluginMenu(list);
  int chosen = 0;
  QAction* place = UpdatePluginMenu(&image_menu, 22, &list, false, [&](int id) { chosen = id; });
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(image_menu.actions().size(), 31);  // the loading item went
  EXPECT_EQ(image_menu.actions().indexOf(place), 22);
  EXPECT_EQ(place->text(), QString::fromUtf8("ﾌﾟﾗｸﾞｲﾝ ﾌｨﾙﾀ(&L)"));
  QMenu* popup = place->menu();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->actions().size(), 2);  // categories differing in case
  popup->actions()[1]->menu()->actions()[0]->trigger();
  EXPECT_EQ(chosen, 40101);

  // No filter found: the place stays empty.
  PluginList none;
  EXPECT_EQ(UpdatePluginMenu(&image_menu, 22, &none, false, {}), nullptr);
  EXPECT_EQ(image_menu.actions().size(), 30);
}

}  // namespace
}  // namespace imageeditor
