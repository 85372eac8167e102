#include "platform/qt/virtual_keys.h"

#include <Qt>

namespace {

struct KeyPair {
  int qt_key;
  int vk;
};

constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, 8},   {Qt::Key_Tab, 9},        {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},     {Qt::Key_Enter, 13},     {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},    {Qt::Key_Alt, 18},       {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},   {Qt::Key_Escape, 27},    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},     {Qt::Key_PageDown, 34},  {Qt::Key_End, 35},
    {Qt::Key_Home, 36},       {Qt::Key_Left, 37},      {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},      {Qt::Key_Down, 40},      {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},     {Qt::Key_NumLock, 144},  {Qt::Key_ScrollLock, 145},
};

// The OEM keys by the unshifted character of a Japanese keyboard, with the
// shifted characters of the same keys.
struct OemPair {
  char16_t ch;
  int vk;
};
constexpr OemPair kOem[] = {
    {u':', 186}, {u'*', 186}, {u';', 187}, {u'+', 187}, {u',', 188}, {u'<', 188},
    {u'-', 189}, {u'=', 189}, {u'.', 190}, {u'>', 190}, {u'/', 191}, {u'?', 191},
    {u'@', 192}, {u'`', 192}, {u'[', 219}, {u'{', 219}, {u'\\', 220}, {u'|', 220},
    {u']', 221}, {u'}', 221}, {u'^', 222}, {u'~', 222}, {u'_', 226},
};

// The digit keys by the characters they give with Shift on a Japanese
// keyboard: Qt names such a key by its character, the system by its digit
// with Shift held.
constexpr OemPair kShiftedDigits[] = {
    {u'!', '1'}, {u'"', '2'}, {u'#', '3'}, {u'$', '4'}, {u'%', '5'},
    {u'&', '6'}, {u'\'', '7'}, {u'(', '8'}, {u')', '9'},
};

// The keypad's digits and signs: Qt gives them the main keys' codes with
// the keypad modifier.
constexpr KeyPair kKeypad[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Comma, 108}, {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Slash, 111}, {Qt::Key_Equal, 146},
};

}  // namespace

int VirtualKeyFromQt(int qt_key, Qt::KeyboardModifiers modifiers, const QString& text) {
  if (modifiers & Qt::KeypadModifier) {
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return 96 + (qt_key - Qt::Key_0);
    for (const KeyPair& pair : kKeypad) {
      if (pair.qt_key == qt_key) return pair.vk;
    }
  }
  for (const KeyPair& pair : kKeys) {
    if (pair.qt_key == qt_key) return pair.vk;
  }
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return 112 + (qt_key - Qt::Key_F1);
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return '0' + (qt_key - Qt::Key_0);
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return 'A' + (qt_key - Qt::Key_A);
  if (text.size() == 1) {
    const char16_t ch = text.at(0).unicode();
    for (const OemPair& pair : kOem) {
      if (pair.ch == ch) return pair.vk;
    }
    for (const OemPair& pair : kShiftedDigits) {
      if (pair.ch == ch) return pair.vk;
    }
  }
  return 0;
}
