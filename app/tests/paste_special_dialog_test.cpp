/*
 * Builds the paste dialog from a list of offered kinds, then checks the names it lists, the
 * description and the kind ChosenPasteKind reports as the selected row changes.
 */
#include "app/qt/paste_special_dialog.h"

#include <gtest/gtest.h>

#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>

#include <memory>

namespace {

TEST(PasteSpecialDialog, ListsTheOfferedKindsByName) {
  // The dialog has no parent widget to delete it, so the unique_ptr owns it.
  std::unique_ptr<QDialog> dialog(MakePasteSpecialDialog(
      {{kPasteMpz, 901}, {kPasteMpw, 902}, {kPasteText, 903}}, nullptr));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("形式を選択して貼り付け"));
  auto* list = dialog->findChild<QListWidget*>(QStringLiteral("kinds"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("ORVANEのMPZ形式"));
  EXPECT_EQ(list->item(1)->text(), QStringLiteral("VELMORαのMPW形式ﾃﾞｰﾀ"));
  EXPECT_EQ(list->item(2)->text(), QStringLiteral("ﾃｷｽﾄ"));
  // The first is chosen at first, with its description.
  EXPECT_EQ(ChosenPasteKind(*dialog), kPasteMpz);
  EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("description"))->text(),
            QStringLiteral("MPZ形式"));
  list->setCurrentRow(2);
  EXPECT_EQ(ChosenPasteKind(*dialog), kPasteText);
  // With nothing offered there is no row to choose, and -1 stands for no kind.
  std::unique_ptr<QDialog> empty(MakePasteSpecialDialog({}, nullptr));
  EXPECT_EQ(ChosenPasteKind(*empty), -1);
}

}  // namespace
