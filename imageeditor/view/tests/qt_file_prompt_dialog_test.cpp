#include <gtest/gtest.h>

#include <vector>

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>

#include "imageeditor/help_topics.h"
#include "imageeditor/view/qt/file_prompt_dialog.h"

namespace {

using imageeditor::FilePrompt;

// The mask channel's file dialogs carry a help strip whose button opens the
// topic of their template, without closing the dialog; the selection file
// dialogs have none. Each dialog opens or saves with its own extension.
TEST(FilePromptDialogTest, MaskDialogsHaveAHelpStripThatOpensTheirTopic) {
  struct Case {
    FilePrompt kind;
    int topic;  // 0: no help button
    QFileDialog::AcceptMode mode;
    const char* suffix;
  };
  const Case cases[] = {
      {FilePrompt::kLoadMask, 0x20000 + 30762, QFileDialog::AcceptOpen, "MSK"},
      {FilePrompt::kSaveMask, 0x20000 + 30761, QFileDialog::AcceptSave, "MSK"},
      {FilePrompt::kLoadSelection, 0, QFileDialog::AcceptOpen, "sel"},
      {FilePrompt::kSaveSelection, 0, QFileDialog::AcceptSave, "sel"},
  };
  std::vector<int> opened;
  imageeditor::SetHelpViewer([&opened](int topic) {
    opened.push_back(topic);
    return true;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix + std::to_string(c.topic));
    QFileDialog dialog;
    imageeditor::SetUpFilePromptDialog(dialog, c.kind, "/nonexistent/folder/");
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.acceptMode(), c.mode);
    EXPECT_EQ(dialog.defaultSuffix(), c.suffix);
    auto* help = dialog.findChild<QPushButton*>(QString::number(imageeditor::kHelpButtonId));
    if (c.topic == 0) {
      EXPECT_EQ(help, nullptr);
      continue;
    }
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    // Laid out in the dialog, not a loose child drawn over its controls.
    EXPECT_GE(dialog.layout()->indexOf(help->parentWidget()), 0);
    dialog.show();
    opened.clear();
    help->click();
    EXPECT_EQ(opened, std::vector<int>{c.topic});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    dialog.hide();
  }
  imageeditor::SetHelpViewer({});
}

}  // namespace
