/*
 * Tests the status bar's pickers without a window: the tests open them for a real document, select
 * or type as a user would, press a button and compare the document's current attributes and entry
 * scale. Two fakes surround them, one for the dialog system, which tracks the current and floating
 * dialogs, and one for the picker host, which names the active drawing and counts what it is told.
 * The drawing scale is 1:100 throughout, so a factor f stands for an entry scale of 1 to 100 / f.
 */
#include "app/attribute_pickers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"

namespace app {
namespace {

// The application as the dialogs see it: the current option dialog, the
// view mode and the floating list.
class FakeDialogApp : public ui::CommandDialogApp {
 public:
  ui::CCommandDialog* CurrentOptionDialog() const override { return current; }
  void SetCurrentOptionDialog(ui::CCommandDialog* dialog) override { current = dialog; }
  // No command is running, so the pickers have to work without an owning command.
  ui::OptionDialogOwner* CurrentCommand() const override { return nullptr; }
  // Goes through the real closing routine, so a test can confirm a picker from outside as well as
  // by its button.
  void CloseOptionDialog(int result) override { ui::CloseCommandDialog(*this, result); }
  void AddFloatingWindow(const void* window) override { floating.push_back(window); }
  void RemoveFloatingWindow(const void* window) override {
    // Removes each entry for this window; an address that is not listed changes nothing.
    floating.erase(std::remove(floating.begin(), floating.end(), window), floating.end());
  }
  int ViewMode() const override { return view_mode; }
  void SetViewMode(int mode) override { view_mode = mode; }
  bool DialogModal() const override { return false; }

  ui::CCommandDialog* current = nullptr;
  std::vector<const void*> floating;
  int view_mode = 0;
};

class FakePickerHost : public PickerHost {
 public:
  document::COrvaneDoc* ActiveDocument() const override { return active; }
  bool IsDocumentOpen(const document::COrvaneDoc* doc) const override {
    // Clearing `active_open` imitates a drawing that was closed while a picker still refers to it,
    // without destroying the document.
    return doc == active && active_open;
  }
  bool EntryScaleLocked() const override { return locked; }
  // Keeps each show or hide request in order, so that a test can see the grids go off and come
  // back on.
  void ShowGrids(document::COrvaneDoc*, bool show) override { grids.push_back(show); }
  void AttributesChanged(document::COrvaneDoc*) override { ++changes; }

  document::COrvaneDoc* active = nullptr;
  bool active_open = true;
  bool locked = false;
  std::vector<bool> grids;
  int changes = 0;
};

class AttributePickersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dialogs find their application through this global, so it must be set before a picker
    // opens.
    ui::SetCommandDialogHost(&dialog_app, nullptr);
    doc.InitDrawingData(100);
    // 1:100. With a factor of 0.5 the entry scale is 1 / (0.01 * 0.5), that is 1:200.
    doc.page_settings().drawing_scale = 0.01;
    host.active = &doc;
  }
  // Unhooks the global pointer before `dialog_app` is destroyed.
  void TearDown() override { ui::SetCommandDialogHost(nullptr, nullptr); }

  FakeDialogApp dialog_app;
  FakePickerHost host;
  document::COrvaneDoc doc;
  // Declared after the host and the document, so that it is destroyed before both.
  StatusPickers pickers{host};
};

// Opens the list pickers one after another and checks the item count, a sample text and the
// preselected item of each, and that a list holds a copy of the names.
TEST_F(AttributePickersTest, ListsTheirOwnCopyAndPreselectTheCurrentValue) {
  // Layers count from 1 and list items from 0, so layer 7 is item 6 and the last layer, 255, is
  // item 254.
  doc.layer_table()[7].set_name(platform::Utf8ToCp932("壁"));
  doc.current_attributes().layer = 7;
  CAttributePickerDlg* layer = pickers.Open(PickerKind::Layer, 500, 400);
  ASSERT_TRUE(layer);
  const ui::ControlState& list = layer->Control(kLayerPickerList);
  ASSERT_EQ(list.items.size(), 255u);
  EXPECT_EQ(list.items[6], "007:壁");
  // A layer without a name shows its number and colon only.
  EXPECT_EQ(list.items[254], "255:");
  EXPECT_EQ(list.selection, 6);
  EXPECT_EQ(layer->caption(), "ﾚｲﾔ");
  EXPECT_EQ(layer->anchor_x(), 500);
  EXPECT_EQ(layer->anchor_y(), 400);
  // The picker is shown as the current option dialog and fences the frame.
  EXPECT_TRUE(layer->shown());
  EXPECT_EQ(dialog_app.current, layer);
  EXPECT_EQ(dialog_app.view_mode, ui::kViewModeOptionDialog);

  // Renaming the layer while the picker is open does not change its list.
  doc.layer_table()[7].set_name("X");
  // Even opening the same picker object again shows the old name: the names were copied when it
  // was created and are not read again from the drawing.
  layer->Open();
  EXPECT_EQ(layer->Control(kLayerPickerList).items[6], "007:壁");

  // The width is stored in hundredths, so 125 shows as 1.25, padded to five characters.
  doc.width_table()[3].Set<std::uint16_t>(document::width_entry::kPenWidth, 125);
  doc.current_attributes().width = 3;
  CAttributePickerDlg* width = pickers.Open(PickerKind::Width, 0, 0);
  EXPECT_EQ(width->Control(kWidthPickerList).items[2], "  3 :  1.25");
  EXPECT_EQ(width->Control(kWidthPickerList).selection, 2);

  auto& materials = doc.reference_expansion().tables;
  // Writes the name straight into the material's record, where it begins at byte 4.
  std::memcpy(materials.material(5) + 4, "Glass", 5);
  doc.current_attributes().material = 5;
  CAttributePickerDlg* material = pickers.Open(PickerKind::Material, 0, 0);
  // Materials count from 0, so 0 to 200 give 201 items, and here the item index equals the
  // material number.
  EXPECT_EQ(material->Control(kMaterialPickerList).items.size(), 201u);
  EXPECT_EQ(material->Control(kMaterialPickerList).items[5], "  5 : Glass");
  EXPECT_EQ(material->Control(kMaterialPickerList).selection, 5);

  doc.ltype_table()[4].Set<std::int16_t>(document::ltype_entry::kClass, 9);
  doc.current_attributes().ltype = 4;
  // The cast relies on Open creating this class for the line-type kind; the colour picker below
  // does the same.
  auto* ltype = static_cast<CLineTypePickerDlg*>(pickers.Open(PickerKind::LineType, 0, 0));
  EXPECT_EQ(ltype->Control(kLineTypePickerList).items.size(), 32u);
  EXPECT_EQ(ltype->Control(kLineTypePickerList).items[3], "004:");
  EXPECT_EQ(ltype->pattern_kind(4), 9);  // no picture, the number only
  EXPECT_EQ(ltype->Control(kLineTypePickerList).selection, 3);

  doc.current_attributes().color = 252;
  auto* color = static_cast<CColorPickerDlg*>(pickers.Open(PickerKind::Color, 0, 0));
  EXPECT_EQ(color->Control(kColorPickerList).items.size(), 252u);
  // Colour 252 is the last one and sits at index 251.
  EXPECT_EQ(color->Control(kColorPickerList).selection, 251);
  EXPECT_EQ(color->color_value(1), doc.color_table()[1].Get<std::uint32_t>(4));
}

// Runs each list picker three times with the same choice: cancelled, confirmed by its button, and
// confirmed from outside.
TEST_F(AttributePickersTest, OkAppliesTheChoiceAndCancelLeavesTheDrawing) {
  struct Case {
    PickerKind kind;
    int control;
    int pick;  // list index chosen
    // The value stored is the list index plus 1, except for materials, which start at 0: index 9
    // gives layer 10, index 200 gives material 200.
    int expected;
    // A plain function pointer is enough because the lambdas below capture nothing.
    int (*read)(const document::CurrentAttributes&);
  };
  const Case cases[] = {
      {PickerKind::Layer, kLayerPickerList, 9, 10,
       [](const document::CurrentAttributes& c) { return int{c.layer}; }},
      {PickerKind::Color, kColorPickerList, 3, 4,
       [](const document::CurrentAttributes& c) { return int{c.color}; }},
      {PickerKind::LineType, kLineTypePickerList, 31, 32,
       [](const document::CurrentAttributes& c) { return int{c.ltype}; }},
      {PickerKind::Width, kWidthPickerList, 0, 1,
       [](const document::CurrentAttributes& c) { return int{c.width}; }},
      {PickerKind::Material, kMaterialPickerList, 200, 200,
       [](const document::CurrentAttributes& c) { return int{c.material}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Back to the defaults, so that a value left by the previous case cannot pass for the result
    // of this one.
    doc.current_attributes() = document::CurrentAttributes{};
    const int before = c.read(doc.current_attributes());

    CAttributePickerDlg* picker = pickers.Open(c.kind, 0, 0);
    picker->UserSelect(c.control, c.pick);
    // Button 2 cancels and button 1 confirms. Either way the picker is gone afterwards, so
    // `picker` must be fetched again by opening a new one.
    picker->PressButton(2);
    EXPECT_EQ(pickers.picker(c.kind), nullptr);
    EXPECT_EQ(c.read(doc.current_attributes()), before);
    // Closing also has to give back the view mode and the place of the current dialog, or the
    // frame would stay fenced.
    EXPECT_EQ(dialog_app.current, nullptr);
    EXPECT_EQ(dialog_app.view_mode, 0);

    picker = pickers.Open(c.kind, 0, 0);
    picker->UserSelect(c.control, c.pick);
    picker->PressButton(1);
    EXPECT_EQ(pickers.picker(c.kind), nullptr);
    EXPECT_EQ(c.read(doc.current_attributes()), c.expected);
    // A closed picker must take itself off the floating list, which would otherwise keep a stale
    // address.
    EXPECT_TRUE(dialog_app.floating.empty());

    // A left click in a drawing view confirms the current option dialog
    // the same way.
    doc.current_attributes() = document::CurrentAttributes{};
    picker = pickers.Open(c.kind, 0, 0);
    picker->UserSelect(c.control, c.pick);
    dialog_app.CloseOptionDialog(1);
    EXPECT_EQ(pickers.picker(c.kind), nullptr);
    EXPECT_EQ(c.read(doc.current_attributes()), c.expected);
  }
}

// Checks the preselected denominator for several current scales, then the factor set by choosing
// an item.
TEST_F(AttributePickersTest, EntryScaleListPreselectsAndSetsTheFactor) {
  struct Case {
    double denominator;  // current entry scale 1:denominator
    int preselected;     // the denominator selected
  };
  const Case cases[] = {{25, 30}, {50, 50}, {8000, 5000}, {1, 1}, {100, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.denominator);
    // Turns the denominator into the stored factor: for 25 it is 1 / (25 * 0.01) = 4.
    doc.page_settings().annotation_ratio = 1.0 / (c.denominator * 0.01);
    CAttributePickerDlg* picker = pickers.Open(PickerKind::EntryScaleList, 0, 0);
    const ui::ControlState& list = picker->Control(kEntryScalePickerList);
    ASSERT_EQ(list.items.size(), 20u);
    // Stops here when nothing is selected, since -1 would index outside the list below.
    ASSERT_GE(list.selection, 0);
    // The current scale need not be in the list: 1:25 selects 30 and 1:8000 selects 5000.
    EXPECT_EQ(list.items[list.selection], std::to_string(c.preselected));
    pickers.Close(PickerKind::EntryScaleList);
  }

  doc.page_settings().annotation_ratio = 1.0;
  // Drops anything recorded by the loop, so the check below sees only this confirmation.
  host.grids.clear();
  CAttributePickerDlg* picker = pickers.Open(PickerKind::EntryScaleList, 0, 0);
  picker->UserSelect(kEntryScalePickerList, 11);  // 1:200
  picker->PressButton(1);
  // Item 11 is 200, and 1 / (0.01 * 200) gives 0.5.
  EXPECT_DOUBLE_EQ(doc.page_settings().annotation_ratio, 0.5);
  // The factor is held in two places, the page settings and the text values, and both must follow.
  EXPECT_DOUBLE_EQ(doc.text_values().annotation_factor, 0.5);
  // The grids are hidden before the change and shown again after it.
  EXPECT_EQ(host.grids, (std::vector<bool>{false, true}));

  // Nothing selected: the factor the picker was opened with stays.
  picker = pickers.Open(PickerKind::EntryScaleList, 0, 0);
  picker->UserSelect(kEntryScalePickerList, -1);
  picker->PressButton(1);
  EXPECT_DOUBLE_EQ(doc.page_settings().annotation_ratio, 0.5);
  EXPECT_EQ(host.grids.size(), 2u);  // an equal factor leaves the grids
}

// Types valid and invalid texts into both entry pickers; an entry that is refused still closes its
// picker.
TEST_F(AttributePickersTest, EntriesParseTheirText) {
  CAttributePickerDlg* entry = pickers.Open(PickerKind::EntryScaleEntry, 0, 0);
  EXPECT_EQ(entry->Text(kEntryScaleEntryEdit), "100.");
  EXPECT_EQ(entry->caption(), "記入縮尺");
  pickers.Close(PickerKind::EntryScaleEntry);

  struct ScaleCase {
    const char* text;
    double factor;
  };
  // The order matters. The first case sets 0.5, and the four refused texts after it must leave
  // that value alone. Last, 50 gives 1 / (0.01 * 50) = 2.
  const ScaleCase scale_cases[] = {
      {"200", 0.5}, {"0", 0.5}, {"-5", 0.5}, {"abc", 0.5}, {"", 0.5}, {"50", 2.0}};
  for (const ScaleCase& c : scale_cases) {
    SCOPED_TRACE(c.text);
    entry = pickers.Open(PickerKind::EntryScaleEntry, 0, 0);
    entry->UserSetText(kEntryScaleEntryEdit, c.text);
    entry->PressButton(1);
    EXPECT_EQ(pickers.picker(PickerKind::EntryScaleEntry), nullptr);
    EXPECT_DOUBLE_EQ(doc.page_settings().annotation_ratio, c.factor);
  }

  doc.current_attributes().group = 1;
  struct GroupCase {
    const char* text;
    int group;
  };
  // These cases also build on each other. 70000 and -3 are out of range, so the group found for
  // "*100" stays current, while "x" is read as 0 and accepted. 65535 is the highest group allowed.
  // The free groups are worked out before the loop changes the current group.
  const GroupCase group_cases[] = {
      {"*", doc.GetFreeGroup(0)}, {"*100", doc.GetFreeGroup(100)}, {"70000", doc.GetFreeGroup(100)},
      {"-3", doc.GetFreeGroup(100)}, {"x", 0}, {"65535", 65535}};
  for (const GroupCase& c : group_cases) {
    SCOPED_TRACE(c.text);
    CAttributePickerDlg* group = pickers.Open(PickerKind::GroupEntry, 0, 0);
    // The entry opens with the current group, which from the second case on is the result of the
    // case before.
    EXPECT_EQ(group->Text(kGroupEntryEdit), std::to_string(doc.current_attributes().group));
    group->UserSetText(kGroupEntryEdit, c.text);
    group->PressButton(1);
    EXPECT_EQ(doc.current_attributes().group, c.group);
  }
}

// Pickers of different kinds may be open together, but opening a kind again replaces its earlier
// picker.
TEST_F(AttributePickersTest, OnePerKindAndTheReportingPickerCloses) {
  CAttributePickerDlg* first = pickers.Open(PickerKind::Layer, 0, 0);
  CAttributePickerDlg* width = pickers.Open(PickerKind::Width, 0, 0);
  CAttributePickerDlg* second = pickers.Open(PickerKind::Layer, 10, 10);
  ASSERT_TRUE(first && second && width);
  EXPECT_EQ(pickers.picker(PickerKind::Layer), second);
  EXPECT_EQ(pickers.picker(PickerKind::Width), width);
  EXPECT_EQ(dialog_app.current, second);
  // Two remain, the width picker and the second layer picker; the first one was taken off the list
  // when it was replaced.
  EXPECT_EQ(dialog_app.floating.size(), 2u);

  // The width picker was opened before; confirming it closes it, not the
  // newer layer picker.
  width->UserSelect(kWidthPickerList, 4);
  width->PressButton(1);
  // Item 4 is width 5. The report has to be matched to the picker that sent it, not to the current
  // dialog.
  EXPECT_EQ(doc.current_attributes().width, 5);
  EXPECT_EQ(pickers.picker(PickerKind::Width), nullptr);
  ASSERT_EQ(pickers.picker(PickerKind::Layer), second);
  EXPECT_TRUE(second->window_exists());

  // With both entry-scale pickers open the entry that reported is taken,
  // and both close.
  pickers.Open(PickerKind::EntryScaleList, 0, 0);
  CAttributePickerDlg* entry = pickers.Open(PickerKind::EntryScaleEntry, 0, 0);
  entry->UserSetText(kEntryScaleEntryEdit, "20");
  entry->PressButton(1);
  // The typed 20 gives 1 / (0.01 * 20) = 5; the list picker's preselected value is not applied.
  EXPECT_DOUBLE_EQ(doc.page_settings().annotation_ratio, 5.0);
  EXPECT_EQ(pickers.picker(PickerKind::EntryScaleList), nullptr);
  EXPECT_EQ(pickers.picker(PickerKind::EntryScaleEntry), nullptr);
}

// Covers the refusals: a locked entry scale, no active drawing, and a drawing that closes while
// its picker is open.
TEST_F(AttributePickersTest, NothingOpensOrChangesWithoutADrawing) {
  // The lock refuses both entry-scale pickers and the reset to factor 1, but no other kind.
  host.locked = true;
  EXPECT_EQ(pickers.Open(PickerKind::EntryScaleList, 0, 0), nullptr);
  EXPECT_EQ(pickers.Open(PickerKind::EntryScaleEntry, 0, 0), nullptr);
  doc.page_settings().annotation_ratio = 0.5;
  EXPECT_FALSE(pickers.ResetEntryScale());
  EXPECT_DOUBLE_EQ(doc.page_settings().annotation_ratio, 0.5);
  EXPECT_NE(pickers.Open(PickerKind::Layer, 0, 0), nullptr);  // not an entry-scale kind
  host.locked = false;
  EXPECT_TRUE(pickers.ResetEntryScale());
  EXPECT_DOUBLE_EQ(doc.page_settings().annotation_ratio, 1.0);

  // Reopening a kind closes the open one even when the new one cannot open.
  host.active = nullptr;
  // The layer picker opened above is still there at this point, so this shows that the old one
  // closes before the new one is refused.
  EXPECT_EQ(pickers.Open(PickerKind::Layer, 0, 0), nullptr);
  EXPECT_EQ(pickers.picker(PickerKind::Layer), nullptr);
  EXPECT_FALSE(pickers.TakeNextFreeGroup());

  // A picker whose drawing closed drops its choice.
  host.active = &doc;
  doc.current_attributes().layer = 1;
  CAttributePickerDlg* layer = pickers.Open(PickerKind::Layer, 0, 0);
  layer->UserSelect(kLayerPickerList, 20);
  // The host still names the drawing as active, so the picker must ask whether it is open before
  // writing to it.
  host.active_open = false;
  layer->PressButton(1);
  EXPECT_EQ(pickers.picker(PickerKind::Layer), nullptr);
  EXPECT_EQ(doc.current_attributes().layer, 1);

  host.active_open = true;
  doc.current_attributes().group = 5;
  EXPECT_TRUE(pickers.TakeNextFreeGroup());
  // The search for a free group starts at the current one, here 5.
  EXPECT_EQ(doc.current_attributes().group, doc.GetFreeGroup(5));
}

}  // namespace
}  // namespace app
