// A drawing's text styles through a save and a read: gathered into the
// file's slots, merged into the application's table on reading as the
// "Text" settings say, and never merged by a read without the user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "fileio/new_drawing.h"
#include "fileio/tests/test_drawings.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/style_record.h"
#include "text/text_services.h"

namespace fileio {
namespace {

using document::COrvaneDoc;
using document::TextStyle;
namespace sf = text::style_field;

constexpr int kStyleByte = 14;

TextStyle Style(const std::string& name, double height) {
  TextStyle style{};
  style.set_name(name);
  text::SetStyleDouble(&style, sf::kHeight, height);
  text::SetStyleDouble(&style, sf::kWidth, height);
  text::SetStyleFaceName(&style, text::kVectorFontFace);
  return style;
}

class ScriptedStyles : public document::BasicTextStyles {
 public:
  bool AskStyleLoadOptions(std::string_view name, int* type, bool* ask) override {
    ++load_questions;
    *type = answer_type;
    *ask = false;
    return true;
  }
  std::string AskStyleRename(std::string_view name) override {
    renamed.emplace_back(name);
    return rename_to;
  }
  int load_questions = 0;
  int answer_type = 1;
  std::vector<std::string> renamed;
  std::string rename_to = "Renamed";
};

class TextStyleLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    SetFileHooks(nullptr);
    SessionFlags() = {};
    folder = testing::TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    profile.WriteString("General", "TmpPath", (folder / "tmp").string());
    std::filesystem::create_directories(folder / "tmp");
    SetProgramFolder(folder / "program");
    // The fixture: a drawing whose text uses style "A" 7 high, saved while
    // the table's "A" was that style.
    styles.styles = {Style("Other", 1), Style("A", 7)};
    COrvaneDoc doc;
    DrawingFileState state;
    ASSERT_TRUE(NewDrawing(&doc, &state));
    const int text = doc.AddText("t", 0, 0, 0);
    doc.RecordAt(text)[1].bytes[kStyleByte] = 1;
    ASSERT_TRUE(SaveDrawing(folder / "A.MPZ", &doc, &state));
    // After the save the text is bound to the table again.
    EXPECT_EQ(doc.RecordAt(text)[1].bytes[kStyleByte], 1);
    EXPECT_EQ(doc.GetTextStyle(1)->name(), "A");
    // The table's "A" has changed since.
    styles.styles = {Style("Other", 1), Style("A", 3)};
  }
  void TearDown() override { platform::SetAppProfile(nullptr); }

  // The style number of the drawing's one text after reading the fixture.
  int ReadTextStyle() {
    COrvaneDoc doc;
    DrawingFileState state;
    EXPECT_TRUE(OpenDrawing(folder / "A.MPZ", &doc, &state));
    for (int i = 0; i < doc.used_count(); ++i)
      if (doc.records()[i].type() == geometry::OBJ_TEXT) return doc.records()[i + 1].bytes[kStyleByte];
    return -1;
  }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\TeskSystem\\VEL-MOR4"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  ScriptedStyles styles;
  document::ScopedTextStyles scoped{&styles};
  std::filesystem::path folder;
};

TEST_F(TextStyleLoadTest, ConvertTypesResolveAClashingName) {
  struct Case {
    int type;
    const char* registered;  // the style the text takes
    double height;
    std::size_t table_size;
  } cases[] = {
      {1, "A~1", 7, 3},      // a unique name: the text keeps its look
      {2, "A", 3, 2},        // the registered style of that name
      {0, "Renamed", 7, 3},  // the name the user gives
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    styles.styles = {Style("Other", 1), Style("A", 3)};
    styles.convert_type = c.type;
    const int number = ReadTextStyle();
    ASSERT_EQ(styles.styles.size(), c.table_size);
    TextStyle taken;
    ASSERT_GE(styles.GetTextStyle(number, &taken), 0);
    EXPECT_EQ(taken.name(), c.registered);
    EXPECT_EQ(text::StyleDouble(taken, sf::kHeight), c.height);
  }
  EXPECT_EQ(styles.renamed, (std::vector<std::string>{"A"}));
  EXPECT_EQ(styles.load_questions, 0);
}

TEST_F(TextStyleLoadTest, TheLoadOptionsAreAskedWhenTheSettingSaysSo) {
  styles.conv_dialog = true;
  styles.convert_type = 0;
  styles.answer_type = 2;
  const int number = ReadTextStyle();
  EXPECT_EQ(styles.load_questions, 1);
  EXPECT_EQ(styles.convert_type, 2);
  EXPECT_FALSE(styles.conv_dialog);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(styles.styles.size(), 2u);
}

TEST_F(TextStyleLoadTest, AReadWithoutTheUserMergesNothing) {
  styles.styles = {Style("Other", 1)};
  SessionFlags().quiet_open = true;
  const int number = ReadTextStyle();
  SessionFlags().quiet_open = false;
  EXPECT_EQ(styles.styles.size(), 1u);
  EXPECT_EQ(number, 255);  // no registered style of its name
  SessionFlags().merge_text_styles = false;
  ReadTextStyle();
  EXPECT_EQ(styles.styles.size(), 1u);
  SessionFlags().merge_text_styles = true;
  ReadTextStyle();
  EXPECT_EQ(styles.styles.size(), 2u);
}

}  // namespace
}  // namespace fileio
