/*
 * Exercises the stair wizard's rules as plain functions and structs, without opening a window. The
 * page checks return a message number or 0, the control rules return a flag, a layer or a control
 * number, and StairWizardFlow decides page moves through a callback given to it. The tables start
 * each case from fresh settings or a fresh state, so an expected number depends on the defaults of
 * StairSettings plus the one change shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/arch/stair_wizard.h"

namespace commands::arch {
namespace {

TEST(StairWizardChecks, Page1RulesInOrder) {
  struct Case {
    const char* what;
    // Lambdas without a capture convert to this plain function pointer, so a case may touch only
    // the settings passed in.
    void (*change)(StairSettings&);
    int message;
  } cases[] = {
      {"defaults pass", [](StairSettings&) {}, 0},
      {"no value fixed",
       [](StairSettings& s) { s.ChkKeage = s.ChkFumizura = s.ChkDansuu = 0; }, 43435},
      // 43435 comes before the positive-number rules.
      {"all three zero", [](StairSettings& s) { s.Dansuu = 0, s.Keage = 0, s.Fumizura = 0; },
       43435},
      {"steps not positive", [](StairSettings& s) { s.Dansuu = -1; }, 43424},
      {"going not positive", [](StairSettings& s) { s.Fumizura = 0; }, 43425},
      {"rise not positive", [](StairSettings& s) { s.Keage = -5; }, 43423},
      {"negative recess", [](StairSettings& s) { s.Kekomi = -1; }, 43426},
      {"negative slab", [](StairSettings& s) { s.Surabuatsu = -1; }, 43434},
      {"going not above the recess", [](StairSettings& s) { s.Kekomi = 250; }, 43436},
      {"recess off: any going", [](StairSettings& s) { s.Kekomi = 250, s.ChkKekomi = 0; }, 0},
      {"unticked steps may be 0", [](StairSettings& s) { s.Dansuu = 0, s.ChkDansuu = 0; }, 0},
  };
  for (const Case& c : cases) {
    // Built anew for each case: a change left over from the case before could trigger an earlier
    // rule and hide the one under test.
    StairSettings s;
    c.change(s);
    EXPECT_EQ(ValidateStairPage1(s), c.message) << c.what;
  }
}

TEST(StairWizardChecks, Pages2And3) {
  StairSettings s;
  // The second argument is the rise and the third tells whether it was received. A finish of 200
  // against a rise of 200 gives 43437, so equality is already refused.
  EXPECT_EQ(ValidateStairPage2(s, 200, 1), 0);
  s.Shiageatsu = -1;
  EXPECT_EQ(ValidateStairPage2(s, 200, 1), 43427);
  s.Shiageatsu = 200;
  EXPECT_EQ(ValidateStairPage2(s, 200, 1), 43437);
  EXPECT_EQ(ValidateStairPage2(s, 200, 0), 0) << "rise flag not received";

  struct Case {
    const char* what;
    // Height 20 is compared with the thickness and fails, while height 0 skips that comparison.
    // With the height box off no rule runs, so even negative values pass.
    void (*change)(StairSettings&);
    int message;
  } cases[] = {
      {"defaults", [](StairSettings&) {}, 0},
      {"negative balusters", [](StairSettings& s) { s.Tesuriauu = -1; }, 43430},
      {"negative thickness", [](StairSettings& s) { s.Tesuriatsu = -1; }, 43428},
      {"negative height", [](StairSettings& s) { s.Tesurikou = -900; }, 43431},
      {"height not above thickness", [](StairSettings& s) { s.Tesurikou = 20; }, 43438},
      {"height 0 with a thickness", [](StairSettings& s) { s.Tesurikou = 0; }, 0},
      {"height box off: anything goes",
       [](StairSettings& s) { s.ChkTesurikou = 0, s.Tesurikou = -1, s.Tesuriauu = -3; }, 0},
  };
  for (const Case& c : cases) {
    StairSettings t;
    c.change(t);
    EXPECT_EQ(ValidateStairPage3(t), c.message) << c.what;
  }
}

TEST(StairWizardControls, LayerTextsPlainNumbersAndEnabling) {
  struct LayerCase {
    const char* text;
    // The leading number is taken and held to 1..255: "12:壁" gives 12, "25512" gives 255, and a
    // text with no leading number gives 1.
    int layer;
  } layers[] = {{"300", 255}, {"abc", 1}, {"12:壁", 12}, {"0", 1}, {"-4", 1}, {"25512", 255}};
  for (const LayerCase& c : layers) EXPECT_EQ(GetPageLayer(c.text), c.layer) << c.text;

  struct PlainCase {
    const char* text;
    // With integer set even "2.0" is refused because of its point. Signs, exponents, blanks and
    // the empty text fail.
    bool integer, plain;
  } plain[] = {{"20", false, true},   {".5", false, true},  {"1.5", false, true},
               {"-1", false, false},  {"1e3", false, false}, {" 1", false, false},
               {"1.2.3", false, false}, {"", false, false},  {"2", true, true},
               {"2.0", true, false}};
  for (const PlainCase& c : plain)
    EXPECT_EQ(IsPlainNumberText(c.text, c.integer), c.plain) << c.text;

  // A finish of 0 keeps the base-point radios disabled.
  EXPECT_FALSE(StairFinishControlsEnabled(1, 0));
  EXPECT_TRUE(StairFinishControlsEnabled(1, 20));
  EXPECT_FALSE(StairFinishControlsEnabled(0, 20));
  // Unchecking the handrail height disables boxes and attributes.
  EXPECT_FALSE(StairHandrailBoxesEnabled(0, 900));
  EXPECT_FALSE(StairHandrailAttributesEnabled(0, 900, 1, "20", 1, "2"));
  // The last four arguments are two pairs of flag and text. A text counts only while its flag is
  // set: "-20" fails the first pair, "2.5" the second, which needs a whole number, and "x" and "y"
  // are ignored at flag 0.
  EXPECT_TRUE(StairHandrailAttributesEnabled(1, 900, 1, "20", 1, "2"));
  EXPECT_FALSE(StairHandrailAttributesEnabled(1, 900, 1, "-20", 1, "2"));
  EXPECT_FALSE(StairHandrailAttributesEnabled(1, 900, 0, "", 1, "2.5"));
  EXPECT_TRUE(StairHandrailAttributesEnabled(1, 900, 0, "x", 0, "y"));
}

TEST(StairWizardControls, FreeLayerSkipsTheOtherParts) {
  // Layers 1 and 3 hold primitives; 2 and 4 are other parts' layers.
  auto free_layer = [](int start) {
    for (int l = start < 1 ? 1 : start; l <= 255; ++l)
      if (l != 1 && l != 3) return l;
    return -1;
  };
  int others[] = {2, 4, 4, 5};
  // From the start the drawing offers 2, which another part holds; 4 and 5 are refused likewise,
  // so 6 is the answer. The repeated 4 does no harm.
  EXPECT_EQ(FindFreeLayer(free_layer, others, 4), 6);
  auto none = [](int) { return -1; };
  // The drawing's -1 for "none free" comes back as 0, which is no valid layer.
  EXPECT_EQ(FindFreeLayer(none, others, 4), 0);
}

TEST(StairWizardControls, TabMap) {
  struct Case {
    const char* what;
    int control;
    // Filled by position: page, Back enabled, finish box, height box, balusters box, attributes
    // enabled. Fields left out keep their defaults.
    StairTabState state;
    // -1 means that the map does not claim the key for this control on this page.
    int target;
  } cases[] = {
      {"Cancel on page 1", 2, {1}, 1188},
      {"Cancel on page 3", 2, {3, true}, 1176},
      {"colour combo, Back disabled", 1207, {1, false}, 1264},
      {"colour combo, Back enabled", 1215, {3, true}, 1263},
      {"finish box set", 1175, {2, true, true}, 1162},
      {"finish box clear", 1175, {2, true, false}, 1263},
      {"height box set", 1176, {3, true, false, true}, 1163},
      {"balusters box set", 1178, {3, true, false, true, true, true}, 1165},
      {"balusters box clear, attributes on", 1178, {3, true, false, true, false, true}, 1214},
      {"balusters box clear, attributes off", 1178, {3, true, false, true, false, false}, 1263},
      {"height edit, attributes on", 1163, {3, true, false, true, false, true}, 1177},
      {"balusters edit, attributes off", 1165, {3, true, false, true, true, false}, 1263},
      {"a box that does not claim Tab", 1188, {1}, -1},
      {"page 3's box on page 2", 1176, {2, true}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(StairTabTarget(c.control, c.state), c.target) << c.what;
}

TEST(StairWizardFlow, NavigationAndFinishRunTheChecks) {
  std::vector<int> bad;  // pages whose check fails
  std::vector<int> ran;
  // Stands in for the pages: it logs each page asked about and fails those listed in bad, which
  // the test changes between steps.
  auto validate = [&](int page) {
    ran.push_back(page);
    for (int b : bad)
      if (b == page) return false;
    return true;
  };
  StairWizardFlow flow;
  EXPECT_FALSE(flow.BackEnabled());
  bad = {1};
  flow.Next(validate);
  EXPECT_EQ(flow.page, 1) << "an invalid page is kept";
  bad = {};
  flow.Next(validate);
  flow.Next(validate);
  EXPECT_EQ(flow.page, 3);
  EXPECT_EQ(flow.NextText(), kStairFinishText);
  // Finish with a handrail height below its thickness: the checks run and
  // the wizard stays open.
  bad = {3};
  // Emptied so that the list compared below holds only the calls made by Finish.
  ran.clear();
  flow.Next(validate);
  EXPECT_EQ(flow.closed, StairWizardFlow::Close::kNone);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3})) << "each page reports its own failure";
  // Page 3 is still listed as bad here, so Back must stay where it is.
  flow.Back(validate);
  EXPECT_EQ(flow.page, 3) << "Back checks the page it leaves";
  bad = {};
  flow.Back(validate);
  EXPECT_EQ(flow.page, 2);
  EXPECT_EQ(flow.NextText(), kStairNextText);
  flow.Ok(validate);
  EXPECT_EQ(flow.closed, StairWizardFlow::Close::kOk);
}

}  // namespace
}  // namespace commands::arch
