/*
 * Drives a CommandLineController with characters and key codes and checks both the text left on
 * the line and what was asked of the application. FakeLineHost stands in for that application: it
 * answers from a few preset fields and notes each typed word, assignment, repeat and delivered
 * input in vectors. A test sets the host's fields, feeds OnChar or OnKeyDown, then compares
 * line.text() with those records. The last test covers ParseListMenu, which turns lines of text
 * into menu items and needs no host.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/numbers.h"

namespace {

// Records what the line asks of the application; "3*4+1=" style
// assignments are evaluated for the simple sums the tests use.
class FakeLineHost : public CommandLineHost {
 public:
  bool running = false;
  int previous_id = 0;
  std::vector<int> repeated;
  std::vector<std::pair<int, std::string>> delivered;
  std::vector<std::string> typed, assigned;
  std::vector<std::string> keywords{"LINE"};
  // 0 matches none of the keys the tests press, so nothing is bound until a test sets it.
  int bound_key = 0;

  bool CommandRunning() const override { return running; }
  int PreviousCommandId() const override { return previous_id; }
  void RepeatCommand(int id) override { repeated.push_back(id); }
  bool TypedInputAllowed() const override { return true; }
  int DeliverTypedInput(int key, std::string_view text) override {
    delivered.emplace_back(key, std::string(text));
    return 1;
  }
  bool ExecuteTypedCommand(std::string_view word) override {
    // The word is noted before the lookup, so refused words show up in typed too.
    typed.emplace_back(word);
    for (const auto& k : keywords)
      if (k == word) return true;
    return false;
  }
  int ExecuteAssignment(std::string_view text, double* value) override {
    assigned.emplace_back(text);
    // Only this one sum succeeds, with 0 as the success code. Any other text returns 1 and leaves
    // *value untouched.
    if (text == "3*4+1=") {
      *value = 13.0;
      return 0;
    }
    return 1;
  }
  bool OnAssignedKey(int key, bool, bool) override { return key == bound_key; }
  bool RunAssignedKeyText(int, bool, bool) override { return false; }
  // Takes "S1".."S9" and "A1".."A9" when a view is active.
  bool view_active = false;
  std::vector<std::string> shortcuts;
  bool HandleViewShortcut(std::string_view text) override {
    if (!view_active || text.size() != 2 || (text[0] != 'S' && text[0] != 'A') ||
        text[1] < '1' || text[1] > '9')
      return false;
    shortcuts.emplace_back(text);
    return true;
  }
};

void Type(CommandLineController& line, std::string_view text) {
  for (char c : text) line.OnChar(static_cast<unsigned char>(c));
}

TEST(CommandLineTest, EnterAndSpaceOnEmptyLine) {
  FakeLineHost host;
  CommandLineController line(host);
  host.previous_id = 32785;
  line.OnChar(' ');
  EXPECT_EQ(host.repeated, std::vector<int>{32785});
  host.running = true;
  line.OnChar(' ');
  EXPECT_EQ(host.repeated.size(), 1u) << "a running command keeps the space";

  Type(line, "LINE");
  line.OnChar(13);
  EXPECT_EQ(line.text(), "");
  EXPECT_EQ(host.typed.back(), "LINE");
  // The count is taken after the first run, so a recall that also ran the line would raise it.
  const std::size_t runs = host.typed.size();
  line.OnChar(13);
  EXPECT_EQ(line.text(), "LINE") << "Enter on an empty line recalls the previous line";
  EXPECT_EQ(host.typed.size(), runs) << "and does not run it";
}

TEST(CommandLineTest, CalculationStaysOnTheLine) {
  FakeLineHost host;
  CommandLineController line(host);
  Type(line, "3*4+1=");
  line.OnChar(13);
  // The result replaces the sum on the line, without a trailing point or zeros, ready for further
  // use.
  EXPECT_EQ(line.text(), "13");
  EXPECT_TRUE(host.delivered.empty());
}

TEST(CommandLineTest, WordsAndCoordinates) {
  FakeLineHost host;
  CommandLineController line(host);
  // The underscore parts the line into two pieces: LINE goes out as a command word and @A=5 as an
  // assignment. The host refuses that assignment, yet it must not fall through to typed input.
  Type(line, "LINE_@A=5");
  line.OnChar(13);
  EXPECT_EQ(host.typed, std::vector<std::string>{"LINE"});
  EXPECT_EQ(host.assigned, std::vector<std::string>{"@A=5"});
  EXPECT_TRUE(host.delivered.empty());

  Type(line, "10,20");
  line.OnChar(13);
  ASSERT_EQ(host.delivered.size(), 1u);
  EXPECT_EQ(host.delivered[0], (std::pair<int, std::string>{13, "10,20"}));

  Type(line, "25");
  // 39 is the right arrow. It sends the line just as Enter does, but with its own key code, so the
  // receiver can tell a distance in a direction from a plain entry.
  EXPECT_TRUE(line.OnKeyDown(39, false, false));
  EXPECT_EQ(host.delivered.back(), (std::pair<int, std::string>{39, "25"}));
  EXPECT_EQ(line.text(), "");
}

// An arrow takes the distance up to the first comma, the one step of the
// typed input reads: the comma half- or full-width, the rest ignored; a
// distance that is no number, or zero, stays on the line.
TEST(CommandLineTest, ArrowTakesTheDistanceBeforeTheComma) {
  struct Case {
    std::u32string_view typed;  // the characters as the keyboard gives them
    const char* line;           // the line they make
    bool delivered;
  };
  // Only the part before the comma decides: 12.5 and -0.5 pass, while 12.5x, 0 and an empty part
  // do not. What is delivered is still the whole line, so 12.5,3 arrives with its ,3, and
  // full-width characters arrive unconverted.
  const Case cases[] = {{U"12.5,3", "12.5,3", true},
                        {U"１２．５，３", "１２．５，３", true},
                        {U"-0.5,", "-0.5,", true},
                        {U"12.5x,3", "12.5x,3", false},
                        {U"0,5", "0,5", false},
                        {U",5", ",5", false}};
  for (const Case& c : cases) {
    FakeLineHost host;
    CommandLineController line(host);
    for (char32_t ch : c.typed) line.OnChar(ch);
    ASSERT_EQ(line.text(), c.line);
    // The arrow counts as handled even when its distance is refused.
    EXPECT_TRUE(line.OnKeyDown(39, false, false)) << c.line;
    if (c.delivered) {
      ASSERT_EQ(host.delivered.size(), 1u) << c.line;
      EXPECT_EQ(host.delivered[0], (std::pair<int, std::string>{39, c.line}));
      EXPECT_EQ(line.text(), "") << c.line;
    } else {
      EXPECT_TRUE(host.delivered.empty()) << c.line;
      EXPECT_EQ(line.text(), c.line);
    }
  }
}

TEST(CommandLineTest, KeysWithTextAndBoundKeys) {
  FakeLineHost host;
  CommandLineController line(host);
  Type(line, "ab");
  // Virtual key codes, among them Escape, Space, Page Up, End, Insert, Delete, a keypad digit and
  // function keys. They are taken without changing a line that holds text; 36, Home, is the one
  // that clears it.
  for (int key : {27, 32, 33, 35, 45, 46, 96, 112, 126}) {
    EXPECT_TRUE(line.OnKeyDown(key, false, false)) << key;
    EXPECT_EQ(line.text(), "ab") << key;
  }
  EXPECT_FALSE(line.OnKeyDown(65, false, false)) << "letters go on to become characters";
  EXPECT_TRUE(line.OnKeyDown(36, false, false));
  EXPECT_EQ(line.text(), "");

  host.bound_key = 'L';
  EXPECT_TRUE(line.OnKeyDown('L', false, false));
  line.OnChar('l');
  EXPECT_EQ(line.text(), "") << "a bound key types no character";
  // K is reported as handled on the empty line as well, yet its character still arrives. The
  // return value alone therefore does not tell whether the next OnChar is swallowed; only the
  // bound key does that.
  EXPECT_TRUE(line.OnKeyDown('K', false, false));
  line.OnChar('k');
  EXPECT_EQ(line.text(), "k");
  line.OnChar(8);
  EXPECT_EQ(line.text(), "");
  line.OnChar('a');
  // In UTF-8 this is E5 B9 85. Removing a single byte would leave a broken sequence behind the a.
  line.OnChar(0x5E45);  // a three-byte character
  line.OnChar(8);
  EXPECT_EQ(line.text(), "a") << "Backspace removes whole characters";
}

TEST(CommandLineTest, StoredViewShortcutActsOnItsSecondCharacter) {
  FakeLineHost host;
  CommandLineController line(host);
  Type(line, "S1");
  EXPECT_EQ(line.text(), "S1") << "without a view the text stays";
  line.SetText("");
  host.view_active = true;
  Type(line, "A");
  EXPECT_EQ(line.text(), "A");
  Type(line, "3");
  EXPECT_EQ(line.text(), "") << "emptied as soon as the shortcut acted";
  EXPECT_EQ(host.shortcuts, std::vector<std::string>{"A3"});
  EXPECT_TRUE(host.typed.empty()) << "nothing is run as a typed command";
  // S0 is refused because the digit must be 1 to 9, so the text stays, and with X it is three
  // characters long and can no longer match.
  Type(line, "S0X");
  EXPECT_EQ(line.text(), "S0X");
}

TEST(ListMenuTest, ItemsSeparatorsAndFlags) {
  // Ids count from 34000 by position and the separator uses up a number, so the second word gets
  // 34002. The empty line ends the list: five items come back and "after" is not among them.
  const auto menu = ParseListMenu("word\n-\nword,1\nchecked,8\nbad,16\n\nafter");
  ASSERT_EQ(menu.size(), 5u);
  EXPECT_EQ(menu[0].id, 34000);
  EXPECT_EQ(menu[0].text, "word");
  EXPECT_TRUE(menu[1].separator);
  EXPECT_EQ(menu[2].id, 34002);
  EXPECT_EQ(menu[2].text, "word");
  EXPECT_TRUE(menu[2].grayed);
  EXPECT_TRUE(menu[3].checked);
  EXPECT_FALSE(menu[4].grayed || menu[4].disabled || menu[4].checked)
      << "the popup bit is not honoured";

  std::string many;
  for (int i = 0; i < 100; ++i) many += "x\n";
  // The list is capped at 74 items, which keeps the ids within 34000 to 34073.
  EXPECT_EQ(ParseListMenu(many).size(), 74u);
}

}  // namespace
