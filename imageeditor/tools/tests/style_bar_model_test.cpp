/*
 * Tests the model behind the style bar, which picks a template of controls for the current tool
 * and moves their values between the bar, the profile and the application state. Choosing a tool
 * may change the template; the controls found in it are then passed back to the model to read,
 * type or select a value. Values are held to a range both when typed and when read from the store.
 * Some settings are also kept in the application state, and the tests check that both places
 * agree.
 */
#include "imageeditor/tools/style_bar_model.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "imageeditor/qrx_app_state.h"
#include "imageeditor/tools/tool_dispatch.h"
#include "platform/settings_store.h"

namespace imageeditor {
namespace {

class StyleBarModelTest : public ::testing::Test {
 protected:
  StyleBarModelTest() : profile_(store_, "Software\\TARQ\\Pixmere"), app_(profile_) {
    // mkdtemp replaces the X characters in place, so it needs a writable array and not a string
    // literal. Each test thus gets its own empty directory, removed by the destructor.
    char pattern[] = "/tmp/style_bar_testXXXXXX";
    papers_ = mkdtemp(pattern);
  }
  ~StyleBarModelTest() override {
    std::error_code ec;
    std::filesystem::remove_all(papers_, ec);
  }
  // The template has to exist, as its pointer is used unchecked. A missing control is reported
  // without ending the test, so a static empty one is returned to keep the reference valid.
  const StyleControl& Control(int template_id, int id) {
    for (const StyleControl& c : StyleTemplateById(template_id)->controls)
      if (c.id == id) return c;
    ADD_FAILURE() << "no control " << id << " in " << template_id;
    static const StyleControl none;
    return none;
  }

  platform::SettingsStore store_;
  platform::Profile profile_;
  QrxAppState app_;
  std::filesystem::path papers_;
};

TEST_F(StyleBarModelTest, TheBarIsRebuiltOnlyWhenTheTemplateChanges) {
  StyleBarModel model(app_, papers_);
  // Set by hand so that the reset made by SetTool can be seen.
  app_.paint.last_point_set = true;
  EXPECT_TRUE(model.SetTool(kToolPaintbrush));
  EXPECT_EQ(model.template_id(), 825);
  EXPECT_FALSE(app_.paint.last_point_set);  // a new tool's Shift stroke starts afresh
  EXPECT_TRUE(model.SetTool(kToolAirbrush));
  EXPECT_EQ(model.template_id(), 850);
  EXPECT_TRUE(model.SetTool(kToolZoom));
  app_.paint.last_point_set = true;
  // The result tells whether the template changed, not the tool. The reset of last_point_set goes
  // with it: from zoom to picker the template stays 810 and the flag keeps its value.
  EXPECT_FALSE(model.SetTool(kToolPicker));  // both use 810
  EXPECT_FALSE(model.SetTool(kToolText));
  EXPECT_TRUE(app_.paint.last_point_set);
  EXPECT_EQ(model.current()->caption, std::string("ｽﾞｰﾑ"));
  // Without titles the narrow template of the same controls and caption.
  profile_.WriteInt("StyleBar", "Titles", 0);
  EXPECT_TRUE(model.SetTool(kToolFill));
  // The narrow form has the id after the titled one: 835 becomes 836.
  EXPECT_EQ(model.template_id(), 836);
  EXPECT_EQ(model.current()->caption, std::string("塗りつぶし"));
  EXPECT_EQ(model.current()->controls.size(), 4u);
}

TEST_F(StyleBarModelTest, EveryToolHasItsTemplate) {
  const std::pair<int, int> table[] = {
      {kToolSelect, 800},  {kToolFreehand, 820}, {kToolWand, 815},    {kToolPaintbrush, 825},
      {kToolClone, 830},   {kToolFill, 835},     {kToolEraser, 840},  {kToolRetouch, 845},
      {kToolAirbrush, 850}, {kToolLine, 860},    {kToolShape, 865},   {kToolReplacer, 875},
      {kToolZoom, 810},    {kToolPan, 810},      {kToolPicker, 810},  {kToolText, 810},
      {kToolNone, 810}};
  for (auto [tool, id] : table) {
    EXPECT_EQ(StyleTemplateIdFor(tool, true), id) << tool;
    // Each titled template must have its narrow partner at id + 1, or switching titles off would
    // leave a tool without controls.
    ASSERT_NE(StyleTemplateById(id + 1), nullptr) << id;
    for (const StyleControl& c : StyleTemplateById(id)->controls)
      EXPECT_FALSE(StyleControlTooltip(c.id).empty()) << c.id;
  }
  EXPECT_EQ(StyleTemplateById(900), nullptr);
  EXPECT_EQ(StyleControlPrompt(1222), "ﾌﾞﾗｼのｻｲｽﾞを変更します");
}

TEST_F(StyleBarModelTest, TypedNumbersAreHeldToTheirRange) {
  StyleBarModel model(app_, papers_);
  const StyleControl& size = Control(825, 1205);
  EXPECT_EQ(model.EditChanged(size, "500"), 200);
  EXPECT_EQ(profile_.GetInt("Brushes", "Size", 0), 200);
  EXPECT_EQ(model.EditChanged(size, "0"), 1);
  EXPECT_EQ(profile_.GetInt("Brushes", "Size", 0), 1);
  // Text that is not a plain number, or is too large for an int, gives no value and leaves the
  // stored one alone. That differs from a readable number out of range, such as 500, which is held
  // to the limit and stored.
  for (const char* text : {"", "abc", "-5", "12x", "99999999999"})
    EXPECT_EQ(model.EditChanged(size, text), std::nullopt) << text;
  EXPECT_EQ(profile_.GetInt("Brushes", "Size", 0), 1);
  // The feather goes to the application's copy as well.
  EXPECT_EQ(model.EditChanged(Control(800, 1212), "25"), 20);
  EXPECT_EQ(app_.tools.selection_feather, 20);
  EXPECT_EQ(profile_.GetInt("General", "SelectionFeather", 0), 20);
}

TEST_F(StyleBarModelTest, ShownValuesComeFromTheStoreWithinRangeOrTheirDefaults) {
  StyleBarModel model(app_, papers_);
  // Nothing has been stored yet, so these three are defaults.
  EXPECT_EQ(model.Value(Control(875, 1233)), 20);  // the replacer's tolerance
  EXPECT_EQ(model.Value(Control(830, 1208)), 128);
  EXPECT_EQ(model.Value(Control(825, 1204)), 1);
  profile_.WriteInt("Brushes", "Shape", 17);
  profile_.WriteInt("FloodFill", "Tolerance", -4);
  // Stored values outside the range are corrected as they are read: 17 is shown as 5, and the
  // tolerance of -4 as 0.
  EXPECT_EQ(model.Value(Control(825, 1204)), 5);
  EXPECT_EQ(model.Value(Control(835, 1215)), 0);
  // The selection type is shown from the application state, as nothing has been written to the
  // profile for it. Choosing an entry must therefore update both.
  app_.tools.selection_type = 2;
  EXPECT_EQ(model.Value(Control(800, 1211)), 2);
  model.ListSelected(Control(800, 1211), 3);
  EXPECT_EQ(app_.tools.selection_type, 3);
  EXPECT_EQ(profile_.GetInt("General", "SelectionType", 0), 3);
}

TEST_F(StyleBarModelTest, TheZoomBoxFollowsTheViewsStep) {
  const auto& items = ZoomBoxItems();
  ASSERT_EQ(items.size(), 31u);
  EXPECT_EQ(items[0], "16 倍");
  EXPECT_EQ(items[15], "実寸");
  EXPECT_EQ(items[16], "1/2 倍");
  EXPECT_EQ(items[30], "1/16 倍");
  // With no step to show, the box falls back to the actual size entry.
  EXPECT_EQ(ZoomBoxIndex(std::nullopt), 15);
  EXPECT_EQ(ZoomBoxIndex(1), 15);
  EXPECT_EQ(ZoomBoxIndex(16), 0);
  // There is no entry for 0 or -1, so the index has two parts: 16 - step for enlargements (16
  // gives 0, 1 gives 15) and 14 - step for reductions (-2 gives 16, -16 gives 30).
  EXPECT_EQ(ZoomBoxIndex(-2), 16);
  EXPECT_EQ(ZoomBoxIndex(-16), 30);
  EXPECT_EQ(ZoomStepOfIndex(15), 1);
  EXPECT_EQ(ZoomStepOfIndex(16), -2);
  EXPECT_EQ(ZoomStepOfIndex(0), 16);
  EXPECT_EQ(ZoomStepOfIndex(30), -16);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(ZoomBoxIndex(ZoomStepOfIndex(i)), i);
}

TEST_F(StyleBarModelTest, TheTextureListReadsTheIndexAndChoosingOneStoresIt) {
  StyleBarModel model(app_, papers_);
  EXPECT_EQ(model.TextureItems(), std::vector<std::string>{"なし"});  // no index file
  // The index holds pairs of lines, a name and then its file, and only the names are listed. The
  // temporary stream closes at the end of the statement, so the text is on disk before the list is
  // read again.
  std::ofstream(papers_ / "PaperNam.idx") << "Canvas\ncanvas.bmp\nRough\nrough.bmp\n";
  EXPECT_EQ(model.TextureItems(), (std::vector<std::string>{"なし", "Canvas", "Rough"}));
  model.ListSelected(Control(825, 1206), 2);
  EXPECT_EQ(app_.paper_texture_number, 2);
  EXPECT_EQ(profile_.GetInt("Brushes", "Texture", 0), 2);
  // Gives the state a texture to lose, so that choosing entry 0 can be seen to release it.
  ASSERT_EQ(CreateDIB(&app_.paper_texture, 2, 2, 8, true, 1, 1, 1), kOk);
  model.ListSelected(Control(825, 1206), 0);
  EXPECT_FALSE(app_.paper_texture);
}

}  // namespace
}  // namespace imageeditor
