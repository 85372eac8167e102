#include <gtest/gtest.h>

#include <QtCore/QString>

#include "platform/qt/virtual_keys.h"

namespace {

struct KeyRow {
  const char* what;
  int qt_key;
  Qt::KeyboardModifiers modifiers;
  const char* text;
  int vk;
};

// The keypad's digits and signs are keys of their own, as a key
// assignment names them ("Num 1"), apart from the main row's; its Enter,
// and its arrows and page keys without Num Lock, are the main keys'. A
// digit with Shift is its digit's key, whatever character it gives.
TEST(VirtualKeys, KeysAsTheSystemNamesThem) {
  const KeyRow rows[] = {
      {"keypad 0", Qt::Key_0, Qt::KeypadModifier, "0", 96},
      {"keypad 1", Qt::Key_1, Qt::KeypadModifier, "1", 97},
      {"keypad 9", Qt::Key_9, Qt::KeypadModifier, "9", 105},
      {"keypad 7 with Shift", Qt::Key_7, Qt::KeypadModifier | Qt::ShiftModifier, "7", 103},
      {"keypad *", Qt::Key_Asterisk, Qt::KeypadModifier, "*", 106},
      {"keypad +", Qt::Key_Plus, Qt::KeypadModifier, "+", 107},
      {"keypad separator", Qt::Key_Comma, Qt::KeypadModifier, ",", 108},
      {"keypad -", Qt::Key_Minus, Qt::KeypadModifier, "-", 109},
      {"keypad .", Qt::Key_Period, Qt::KeypadModifier, ".", 110},
      {"keypad /", Qt::Key_Slash, Qt::KeypadModifier, "/", 111},
      {"keypad =", Qt::Key_Equal, Qt::KeypadModifier, "=", 146},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", 13},
      {"keypad 4 without Num Lock", Qt::Key_Left, Qt::KeypadModifier, "", 37},
      {"keypad 9 without Num Lock", Qt::Key_PageUp, Qt::KeypadModifier, "", 33},
      {"keypad 5 without Num Lock", Qt::Key_Clear, Qt::KeypadModifier, "", 12},
      {"keypad . without Num Lock", Qt::Key_Delete, Qt::KeypadModifier, "", 46},
      // The main keys stay as they were.
      {"1", Qt::Key_1, Qt::NoModifier, "1", '1'},
      {"Shift+1", Qt::Key_Exclam, Qt::ShiftModifier, "!", '1'},
      {"Shift+2 on a JIS keyboard", Qt::Key_QuoteDbl, Qt::ShiftModifier, "\"", '2'},
      {"Shift+7 on a JIS keyboard", Qt::Key_Apostrophe, Qt::ShiftModifier, "'", '7'},
      {"Shift+9 on a JIS keyboard", Qt::Key_ParenRight, Qt::ShiftModifier, ")", '9'},
      {"@, its own key on a JIS keyboard", Qt::Key_At, Qt::NoModifier, "@", 192},
      {"-", Qt::Key_Minus, Qt::NoModifier, "-", 189},
      {".", Qt::Key_Period, Qt::NoModifier, ".", 190},
      {"+ (Shift+; on a JIS keyboard)", Qt::Key_Plus, Qt::ShiftModifier, "+", 187},
      {"Return", Qt::Key_Return, Qt::NoModifier, "\r", 13},
      {"A", Qt::Key_A, Qt::NoModifier, "a", 'A'},
  };
  for (const KeyRow& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(VirtualKeyFromQt(row.qt_key, row.modifiers, QString::fromLatin1(row.text)), row.vk);
  }
}

}  // namespace
