/*
 * Shows the option command dialog in a Qt widget and checks its title, that eight controls exist
 * and that no text is clipped.
 */
#include <gtest/gtest.h>

#include <QtWidgets/QListWidget>

#include "commands/optcmd/regist_option_dialog.h"
#include "ui/qt/dialog_widget.h"

namespace command::optcmd {
namespace {

TEST(RegistOptionWidget, OpensOffscreenWithEveryControlAndNoClippedText) {
  // The dialog is built on the registry and records, and the widget on the dialog, so with this
  // order of declaration the widget is destroyed first and the store last.
  platform::SettingsStore store;
  PluginRegistry registry(store);
  app::OptionCommandRecords records{};
  CRegistOptionDlg dialog(registry, records, {});
  dialog.Open();
  ui::DialogWidget widget(dialog);
  widget.show();
  EXPECT_EQ(widget.windowTitle(), QString::fromUtf8("オプションコマンドの登録"));
  for (int id : {regist_option_control::kList, regist_option_control::kAdd, regist_option_control::kRemove,
                 regist_option_control::kRefresh, regist_option_control::kPath, regist_option_control::kProgId, 1, 2})
    EXPECT_NE(widget.ControlWidget(id), nullptr) << id;
  EXPECT_TRUE(widget.ClippedTexts().isEmpty()) << widget.ClippedTexts().join(", ").toStdString();
  widget.Detach();
}

}  // namespace
}  // namespace command::optcmd
