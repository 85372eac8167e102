#include "ui/dialog_filling.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "ui/dialog_model.h"
#include "ui/page_switcher.h"
#include "ui/spin.h"

namespace ui {
namespace {

// A sheet of two pages as the option dialogs make them: each page has a
// value field whose edit ticks the box of its row (as "bEditCheck" asks),
// and a button that writes a value into the field.
constexpr int kTabs = 50, kUse = 10, kValue = 11, kWriteValue = 12;

const DialogTemplate kPageTemplate{9002,
                                   "",
                                   {
                                       {ControlKind::CheckBox, kUse, "使う(&U)"},
                                       {ControlKind::SpinEdit, kValue, "", "value", kControlSameRow},
                                       {ControlKind::Button, kWriteValue, "0", "", kControlSameRow},
                                   }};
const DialogTemplate kSheetTemplate{9003,
                                    "pages",
                                    {{ControlKind::Picture, kTabs, "", "tabs"},
                                     {ControlKind::Button, 1, "OK", "", kControlDefault}}};

class Page : public DialogModel {
 public:
  Page() : DialogModel(kPageTemplate) {}
  int value = 7;
  // Writes a value the sheet keeps into the field, without the page's data
  // exchange, as a sheet loading a page does.
  void Load(int kept) { SetText(kValue, std::to_string(kept)); }

 protected:
  bool ExchangeData(bool save) override { return ExchangeInt(save, kValue, &value); }
  void OnCommand(int id) override {
    if (id == kWriteValue) SetText(kValue, "0");
  }
  void OnControlChanged(int id) override {
    if (id == kValue) SetChecked(kUse, true);
  }
};

class Sheet : public DialogModel {
 public:
  Sheet() : DialogModel(kSheetTemplate) {
    pages_.enter = [this](int index) { page[index].Load(kept[index]); };
  }
  std::array<Page, 2> page;
  // The values the sheet keeps for its pages, other than the pages' own.
  std::array<int, 2> kept = {5, 6};

 protected:
  void OnInitDialog() override {
    for (Page& p : page) p.Open();
    pages_.SetTabs({"a", "b"});
    pages_.Show(0);
  }
  void OnControlChanged(int id) override {
    if (id == kTabs) pages_.OnTabChanged();
  }

 private:
  PageSwitcher pages_{*this, kTabs};
};

// A page shown with its values, at the sheet's opening or when its tab is
// chosen, or filled by its own data exchange, has no box ticked by it; what
// the user does, or a button the user presses that writes a value, ticks
// the box of the value's row.
TEST(DialogFilling, FillsTickNoBoxTheUsersChangesDo) {
  struct Case {
    const char* what;
    std::function<void(Sheet&)> act;
    bool ticks_page_0, ticks_page_1;
  };
  const Case cases[] = {
      {"opening, the first page shown", [](Sheet&) {}, false, false},
      {"a tab chosen", [](Sheet& s) { s.UserSelect(kTabs, 1); }, false, false},
      {"a tab chosen and the first again",
       [](Sheet& s) {
         s.UserSelect(kTabs, 1);
         s.UserSelect(kTabs, 0);
       },
       false, false},
      {"a page's own data exchange into the controls",
       [](Sheet& s) {
         s.page[1].value = 9;
         s.page[1].UpdateData(false);
       },
       false, false},
      {"a value typed", [](Sheet& s) { s.page[0].UserSetText(kValue, "8"); }, true, false},
      {"a value stepped", [](Sheet& s) { s.page[0].UserStep(kValue, kLineUp); }, true, false},
      {"a button that writes a value", [](Sheet& s) { s.page[1].PressButton(kWriteValue); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sheet sheet;
    sheet.Open();
    c.act(sheet);
    EXPECT_EQ(sheet.page[0].Checked(kUse), c.ticks_page_0);
    EXPECT_EQ(sheet.page[1].Checked(kUse), c.ticks_page_1);
    EXPECT_FALSE(DialogFilling::active()) << "a fill outlasts its scope";
  }
}

TEST(DialogFilling, ScopesNest) {
  EXPECT_FALSE(DialogFilling::active());
  {
    const DialogFilling outer;
    {
      const DialogFilling inner;
      EXPECT_TRUE(DialogFilling::active());
    }
    EXPECT_TRUE(DialogFilling::active()) << "the inner scope ended the outer fill";
  }
  EXPECT_FALSE(DialogFilling::active());
}

}  // namespace
}  // namespace ui
