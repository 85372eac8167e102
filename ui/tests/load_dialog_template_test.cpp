#include "ui/load_dialog_template.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

const DialogTemplate kPageA{91001, "A", {{ControlKind::CheckBox, 10, "a"}}};
const DialogTemplate kPageB{91002, "B", {{ControlKind::CheckBox, 11, "b"}}};

const std::vector<const DialogTemplate*>& TestTemplates() {
  static const std::vector<const DialogTemplate*> list{&kPageA, &kPageB};
  return list;
}

TEST(LoadDialogTemplate, FindsDeclaredTemplatesByIdOnceForAll) {
  // This library's own templates are known without a declaration.
  ASSERT_NE(LoadDialogTemplate(kSpinStepDialog), nullptr);
  EXPECT_EQ(LoadDialogTemplate(kSpinStepDialog), FindUiDialogTemplate(kSpinStepDialog));
  EXPECT_EQ(LoadDialogTemplate(91001), nullptr);

  DeclareDialogTemplates(&TestTemplates);
  DeclareDialogTemplates(&TestTemplates);  // a second declaration changes nothing
  DeclareDialogTemplates(nullptr);
  // Two calls with the same id return the same object.
  EXPECT_EQ(LoadDialogTemplate(91001), &kPageA);
  EXPECT_EQ(LoadDialogTemplate(91001), LoadDialogTemplate(91001));
  EXPECT_EQ(LoadDialogTemplate(91002), &kPageB);
  // An id that names no template gives null.
  EXPECT_EQ(LoadDialogTemplate(91003), nullptr);
  EXPECT_EQ(LoadDialogTemplate(0), nullptr);
  EXPECT_EQ(LoadDialogTemplate(-1), nullptr);

  // All the pages of a tab dialog, or none when one is missing.
  const std::vector<const DialogTemplate*> both = LoadDialogTemplates({91002, 91001});
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0], &kPageB);
  EXPECT_EQ(both[1], &kPageA);
  EXPECT_TRUE(LoadDialogTemplates({91001, 91003}).empty());
}

}  // namespace
}  // namespace ui
