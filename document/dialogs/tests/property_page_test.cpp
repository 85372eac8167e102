/*
 * Drives the property list page through its model, without a window. The fixture opens a page on
 * four properties, and the tests register, select, delete, store and import rows through the same
 * calls a user's actions would make. Property sets hold CP932 text while the rows are compared as
 * UTF-8, so the checks also cover the conversion in both directions. The import dialog is run by a
 * modal runner that each import test installs before it presses the import button.
 */
#include "document/dialogs/property_page.h"

#include <gtest/gtest.h>

#include <map>

#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace document {
namespace {

std::string Cp932(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

// Builds a property as a drawing holds it, with name and value in CP932. The length is taken after
// the conversion and counts one byte more than the value, the same rule the page's own items are
// checked against.
PropertySetItem Item(std::string_view name, std::string_view value, int kind = kPropertyString,
                     std::string_view owner = kDrawingPropertyOwner) {
  PropertySetItem item;
  item.owner = std::string(owner);
  item.name = Cp932(name);
  item.value = Cp932(value);
  item.kind = static_cast<std::uint8_t>(kind);
  item.data_length = static_cast<std::uint32_t>(item.value.size() + 1);
  return item;
}

// Puts each row into one string, name=value:kind, so that a single comparison covers the content
// and the order of the list.
std::vector<std::string> RowTexts(const PropertyListPage& page) {
  std::vector<std::string> texts;
  for (const PropertyRow& row : page.rows()) texts.push_back(row.name + "=" + row.value + ":" + row.kind);
  return texts;
}

// Drawings the import reads, by path; a path not listed cannot be read.
class FakeSource : public PropertyImportSource {
 public:
  bool ChooseDrawingFile(const std::string& filter, const std::string& folder,
                         std::string* path) override {
    // Both arguments are recorded before the path is looked at, so a cancelled choice is recorded
    // too.
    filters.push_back(filter);
    folders.push_back(folder);
    // An empty path stands for a user who cancels the file dialog.
    if (next_path.empty()) return false;
    *path = next_path;
    return true;
  }
  bool ReadDrawingProperties(const std::string& path, PropertySetItemArray* items) override {
    const auto found = files.find(path);
    if (found == files.end()) return false;
    *items = found->second;
    return true;
  }
  std::string next_path;
  std::map<std::string, PropertySetItemArray> files;
  std::vector<std::string> filters, folders;
};

class PropertyPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    // The raw byte property sits second on purpose: rows and items behind it must close the gap,
    // so the date is row 2 and not row 3.
    page.SetPropertySet({Item("図面名称", "一階平面図"), Item("Blob", "zz", kPropertyBytes),
                         Item("検査済", "1", kPropertyYesNo), Item("作成日", "2024/1/1", kPropertyDate)});
    page.SetOfferedNames({Cp932("図面名称"), Cp932("作成者")});
    page.SetImportSource(&source);
    page.Open();
  }
  // The profile and the runner are set globally and refer to objects of one test, so both are
  // taken back before those objects go away.
  void TearDown() override {
    platform::SetAppProfile(nullptr);
    ui::SetModalRunner(nullptr);
  }

  // The profile is built on the store and the scope on the user services, so each must be declared
  // after what it uses.
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices user_scope{&user};
  FakeSource source;
  PropertyListPage page;
};

TEST_F(PropertyPageTest, OpensWithoutRawBytesAndTheThreeOfferedKinds) {
  EXPECT_EQ(RowTexts(page), (std::vector<std::string>{"図面名称=一階平面図:文字列", "検査済=1:有無",
                                                      "作成日=2024/1/1:日付"}));
  EXPECT_EQ(page.Control(kPropList).items.front(), "図面名称\t一階平面図\t文字列");
  EXPECT_EQ(page.Control(kPropKind).items, (std::vector<std::string>{"文字列", "数値", "日付"}));
  EXPECT_EQ(page.Selection(kPropKind), 0);
  EXPECT_EQ(page.Control(kPropName).items, (std::vector<std::string>{"図面名称", "作成者"}));
  EXPECT_FALSE(page.Enabled(kPropRegister));
  EXPECT_FALSE(page.Enabled(kPropDelete));
  EXPECT_EQ(PropertyListColumns(), (std::vector<std::string>{"名前", "値", "種類"}));
  EXPECT_EQ(PropertyListColumnWidths(), (std::vector<int>{150, 150, 50}));
  // The number in the setting's name counts from zero: PropListColumn1 is the second column, whose
  // default is 150.
  profile.WriteInt("General", "PropListColumn1", 220);
  EXPECT_EQ(PropertyListColumnWidths()[1], 220);
}

TEST_F(PropertyPageTest, RegisterNeedsBothTextsAndReplacesASameName) {
  // An offered name chosen fills the box; typing afterwards is kept.
  page.UserSelect(kPropName, 1);
  // Choosing puts the text of entry 1 into the box. The typed name that follows is not in the
  // offered list and is accepted all the same.
  EXPECT_EQ(page.Text(kPropName), "作成者");
  page.UserSetText(kPropName, "owner");
  EXPECT_EQ(page.Text(kPropName), "owner");
  EXPECT_FALSE(page.Enabled(kPropRegister));
  page.UserSetText(kPropValue, "A");
  EXPECT_TRUE(page.Enabled(kPropRegister));
  // Entry 1 is the number kind. The replacement below chooses entry 2, the date, which shows that
  // the kind changes together with the value.
  page.UserSelect(kPropKind, 1);
  page.PressButton(kPropRegister);
  EXPECT_EQ(page.Text(kPropName), "");
  EXPECT_EQ(page.Text(kPropValue), "");
  EXPECT_FALSE(page.Enabled(kPropRegister));

  // The same name in other case: value and kind are replaced in place.
  page.UserSetText(kPropName, "OWNER");
  page.UserSetText(kPropValue, "B");
  page.UserSelect(kPropKind, 2);
  page.PressButton(kPropRegister);
  // Three rows from the fixture and one registered; the second press adds none. The row keeps the
  // spelling it was first given, owner and not OWNER.
  EXPECT_EQ(RowTexts(page).size(), 4u);
  EXPECT_EQ(RowTexts(page).back(), "owner=B:日付");
}

TEST_F(PropertyPageTest, SelectingFillsTheBoxesAndDeleteRemovesEverySelectedRow) {
  page.UserSelectRows({2});
  EXPECT_EQ(page.Text(kPropName), "作成日");
  EXPECT_EQ(page.Text(kPropValue), "2024/1/1");
  EXPECT_EQ(page.Selection(kPropKind), 2);
  EXPECT_TRUE(page.Enabled(kPropRegister));
  EXPECT_TRUE(page.Enabled(kPropDelete));
  // A yes/no row has no entry in the kind box.
  page.UserSelectRows({1});
  EXPECT_EQ(page.Selection(kPropKind), -1);

  // The rows are given out of order. Deleting rows 2 and 0 must leave the old row 1, whichever of
  // them is removed first.
  page.UserSelectRows({2, 0});
  page.PressButton(kPropDelete);
  EXPECT_EQ(RowTexts(page), (std::vector<std::string>{"検査済=1:有無"}));
  EXPECT_FALSE(page.Enabled(kPropDelete));
  page.UserSelectRows({});
  EXPECT_FALSE(page.Enabled(kPropDelete));
}

TEST_F(PropertyPageTest, LeavingThePageGivesTheRowsAsASet) {
  const PropertySetItemArray items = page.Items();
  ASSERT_EQ(items.size(), 3u);
  const int kinds[] = {kPropertyString, kPropertyYesNo, kPropertyDate};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i].kind, kinds[i]) << i;
    // The order is numbered afresh from zero over the rows shown, with no gap where the raw byte
    // property was.
    EXPECT_EQ(items[i].order, i);
    EXPECT_EQ(items[i].data_length, items[i].value.size() + 1);
    EXPECT_EQ(items[i].owner, kDrawingPropertyOwner);
  }
  EXPECT_EQ(items[0].name, Cp932("図面名称"));
  EXPECT_EQ(page.ListText(), Cp932("図面名称,検査済,作成日"));
}

TEST_F(PropertyPageTest, StoringThePageKeepsRawByteProperties) {
  COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  doc.AddProperty(Item("Title", "Plan"));
  // The page shows no row for this property and so cannot hand it back. StoreDrawingPropertySet
  // has to keep it in the document although the set passed in lacks it.
  doc.AddPropertyRecords(kDrawingPropertyOwner, kPropertyBytes, 0, "Raw", "zz", 2, 0);
  PropertyListPage fresh;
  fresh.SetPropertySet(LoadDrawingPropertySet(doc));
  fresh.Open();
  EXPECT_EQ(RowTexts(fresh), (std::vector<std::string>{"Title=Plan:文字列"}));
  StoreDrawingPropertySet(doc, fresh.Items());
  EXPECT_GE(doc.FindPropertyWithValue(kDrawingPropertyOwner, "Raw", 0), 0);
  EXPECT_GE(doc.FindPropertyWithValue(kDrawingPropertyOwner, "Title", 0), 0);
}

TEST_F(PropertyPageTest, ImportCopiesChosenPropertiesOfAnotherDrawing) {
  profile.WriteString("General", "PsetImportPath", "/drawings");
  // Of these four properties the import offers two: the raw bytes and the one owned by the system
  // are left out.
  source.files["/drawings/other/a.mpz"] = {Item("会社名", "テスク"), Item("Raw", "zz", kPropertyBytes),
                                           Item("DEF_PSET", "x", kPropertyString, kSystemPropertyOwner),
                                           Item("管理者", "山田")};
  source.next_path = "/drawings/other/a.mpz";
  ui::SetModalRunner([&](ui::DialogModel& d) {
    d.Open();
    // The dialog's own current list starts with the three rows of the page, and two copies bring
    // it to five.
    EXPECT_EQ(d.Control(kImportCurrentList).items.size(), 3u);
    d.PressButton(kImportOpenFile);
    EXPECT_EQ(d.Text(kImportFileName), "/drawings/other/a.mpz");
    EXPECT_EQ(d.Control(kPropList).items, (std::vector<std::string>{"会社名", "管理者"}));
    d.UserSelect(kPropList, 1);
    EXPECT_EQ(d.Text(kImportValue), "山田");
    // The same entry copied twice is appended twice.
    d.PressButton(kImportCopy);
    d.PressButton(kImportCopy);
    EXPECT_EQ(d.Control(kImportCurrentList).items.size(), 5u);
    // The next file dialog starts in the folder of the file read.
    d.PressButton(kImportOpenFile);
    // Button 1 accepts the dialog, and the copied rows reach the page after that.
    d.PressButton(1);
    return d.result();
  });
  page.PressButton(kPropImport);
  // The first folder comes from the setting written above, the second from the path of the file
  // read in between.
  EXPECT_EQ(source.folders, (std::vector<std::string>{"/drawings", "/drawings/other"}));
  EXPECT_EQ(source.filters.front(), "OrvAneﾌｧｲﾙ(*.MPZ)|*.mpz|すべてのﾌｧｲﾙ(*.*)|*.*||");
  EXPECT_EQ(RowTexts(page), (std::vector<std::string>{"図面名称=一階平面図:文字列", "検査済=1:有無",
                                                      "作成日=2024/1/1:日付", "管理者=山田:文字列",
                                                      "管理者=山田:文字列"}));
}

TEST_F(PropertyPageTest, ImportOfAnUnreadableFileShowsTheMessageAndCopiesNothing) {
  // FakeSource has no entry for this path, so reading it fails although choosing it succeeds.
  source.next_path = "/missing.mpz";
  ui::SetModalRunner([&](ui::DialogModel& d) {
    d.Open();
    d.PressButton(kImportOpenFile);
    EXPECT_EQ(d.Text(kImportFileName), "");
    EXPECT_TRUE(d.Control(kPropList).items.empty());
    // With nothing read there is no selected entry, and pressing copy must add no row.
    d.PressButton(kImportCopy);
    d.PressButton(1);
    return d.result();
  });
  page.PressButton(kPropImport);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "ﾌｧｲﾙの読み込みに失敗しました");
  EXPECT_EQ(RowTexts(page).size(), 3u);

  // Closing the dialog without OK leaves the list as it was.
  source.next_path = "/drawings/other/a.mpz";
  source.files[source.next_path] = {Item("会社名", "テスク")};
  ui::SetModalRunner([&](ui::DialogModel& d) {
    d.Open();
    d.PressButton(kImportOpenFile);
    d.UserSelect(kPropList, 0);
    d.PressButton(kImportCopy);
    // Button 2 cancels: the row copied inside the dialog is dropped and the page keeps its three.
    d.PressButton(2);
    return d.result();
  });
  page.PressButton(kPropImport);
  EXPECT_EQ(RowTexts(page).size(), 3u);
}

}  // namespace
}  // namespace document
