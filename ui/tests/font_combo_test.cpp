/*
 * Drives FontComboLogic, the list behind the font box, without a window. The fixture supplies
 * seven faces and a profile; tests set switches or stored recent names, call FillFontList, then
 * compare the rows it built. GetSelectedFont works the other way: it resolves a face, moves it to
 * the front of the recent block and writes that block back to the profile. Rows and profile are
 * therefore checked together after a choice.
 */
#include "ui/font_combo.h"

#include "ui/tests/ui_test_support.h"

namespace ui {
namespace {

class FontComboTest : public ProfileTest {
 protected:
  // The combo gets a pointer to this list, so it is a fixture member that outlives the combos
  // local to the tests. It mixes one device font with TrueType faces, and of those only "Gothic"
  // has an "@" twin.
  std::vector<FontEntry> fonts = {
      {"Arial", kTrueTypeFont},  {"Courier", kDeviceFont}, {"Gothic", kTrueTypeFont},
      {"@Gothic", kTrueTypeFont}, {"Mincho", kTrueTypeFont}, {"Serif", kTrueTypeFont},
      {"Sans", kTrueTypeFont},
  };
  std::vector<std::string> Texts(const FontComboLogic& combo) {
    std::vector<std::string> texts;
    for (const auto& item : combo.items()) texts.push_back(item.text);
    return texts;
  }
  // Reads the recent names back from the profile, not from the combo. The keys count from 1, and a
  // missing nRecentFont reads as 0, which gives an empty list.
  std::vector<std::string> Recent() {
    std::vector<std::string> names;
    for (int k = 1; k <= profile.GetInt("General", "nRecentFont", 0); ++k)
      names.push_back(profile.GetString("General", "RecentFont" + std::to_string(k)));
    return names;
  }
};

TEST_F(FontComboTest, FillsByKindAndOrientation) {
  FontComboLogic combo(&fonts);
  combo.show_device = false;
  combo.FillFontList();
  EXPECT_EQ(Texts(combo), (std::vector<std::string>{"VEL-MOR", "Arial", "Gothic", "Mincho",
                                                    "Serif", "Sans"}));
  // Mask 2 keeps the "@" faces alone, and with the built-in row off a single row is left. The
  // refill replaces the earlier rows instead of adding to them.
  combo.orientation_mask = 2;
  combo.list_builtin = false;
  combo.FillFontList();
  EXPECT_EQ(Texts(combo), (std::vector<std::string>{"@Gothic"}));
}

TEST_F(FontComboTest, FifthNewFaceDropsTheOldest) {
  // Four names with a maximum of four: the stored list is already full, so a new face has to push
  // one out.
  profile.WriteInt("General", "nMaxRecentFont", 4);
  profile.WriteInt("General", "nRecentFont", 4);
  const char* recent[] = {"Arial", "Gothic", "Mincho", "Serif"};
  for (int k = 0; k < 4; ++k) profile.WriteString("General", "RecentFont" + std::to_string(k + 1), recent[k]);
  FontComboLogic combo(&fonts);
  combo.FillFontList();
  EXPECT_EQ(combo.recent_count(), 4);
  const std::size_t full = combo.items().size();
  EXPECT_EQ(combo.items()[0].text, "Arial");
  FontEntry chosen;
  // "Sans" is not among the recent names, so it enters in front and "Serif", the last, drops out.
  // One row in and one row out leave the item count as it was.
  EXPECT_EQ(combo.GetSelectedFont("Sans", &chosen), 1);
  EXPECT_EQ(chosen.face, "Sans");
  EXPECT_EQ(Recent(), (std::vector<std::string>{"Sans", "Arial", "Gothic", "Mincho"}));
  EXPECT_EQ(combo.recent_count(), 4);
  EXPECT_EQ(combo.items().size(), full);
  const std::vector<std::string> texts = Texts(combo);
  // Five rows are compared so that the built-in name in the fifth place proves the recent block
  // ends after four.
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 5),
            (std::vector<std::string>{"Sans", "Arial", "Gothic", "Mincho", "VEL-MOR"}));
  // The third recent face moves first without changing the count.
  combo.Select(2);
  ASSERT_EQ(combo.items()[2].text, "Gothic");
  // With an empty text the selected row decides, here row 2, "Gothic".
  EXPECT_EQ(combo.GetSelectedFont("", &chosen), 1);
  EXPECT_EQ(Recent(), (std::vector<std::string>{"Gothic", "Sans", "Arial", "Mincho"}));
  const std::vector<std::string> moved = Texts(combo);
  EXPECT_EQ(std::vector<std::string>(moved.begin(), moved.begin() + 4),
            (std::vector<std::string>{"Gothic", "Sans", "Arial", "Mincho"}));
  EXPECT_EQ(combo.items().size(), full);
}

TEST_F(FontComboTest, UnknownFacesAndEmptyEntries) {
  // The stored count says 2, but the empty first name is skipped, so recent_count is 1.
  profile.WriteInt("General", "nRecentFont", 2);
  profile.WriteString("General", "RecentFont1", "");
  profile.WriteString("General", "RecentFont2", "Mincho");
  FontComboLogic combo(&fonts);
  combo.FillFontList();
  EXPECT_EQ(combo.recent_count(), 1);
  FontEntry chosen;
  // A face that is not installed returns 0, yet its name is still handed back, with type 0.
  EXPECT_EQ(combo.GetSelectedFont("Nowhere", &chosen), 0);
  EXPECT_EQ(chosen.face, "Nowhere");
  EXPECT_EQ(chosen.type, 0);
}

TEST_F(FontComboTest, SelectByNameAdjustsOrientation) {
  FontComboLogic combo(&fonts);
  std::string face = "Gothic";
  // The name is passed in and out: the call rewrites it to the face it really selected, so
  // "Gothic" comes back as "@Gothic".
  combo.SelectFontByName(&face, true);
  EXPECT_EQ(face, "@Gothic");
  // Stops the test here if nothing is selected, since a negative selection would index outside the
  // items below.
  ASSERT_GE(combo.selection(), 0);
  EXPECT_EQ(combo.items()[combo.selection()].text, "@Gothic");
  face = "Mincho";  // no "@Mincho" installed: the built-in font
  combo.SelectFontByName(&face, true);
  EXPECT_EQ(face, "VEL-MOR");
  EXPECT_EQ(combo.items()[combo.selection()].text, "VEL-MOR");
  face = "@Gothic";
  combo.SelectFontByName(&face, false);
  EXPECT_EQ(face, "Gothic");
}

}  // namespace
}  // namespace ui
