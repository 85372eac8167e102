// Qt keys as Windows virtual-key codes, the codes stored key assignments
// and the command line use.
#pragma once

#include <QtCore/QString>
#include <Qt>

// The virtual key of a Qt key; the OEM keys (186-192, 219-223, 226) are
// found by the character they produce, so a JIS keyboard maps as it types;
// so are the digits with Shift ("!" is the key 1 with Shift).
// The digits and signs of the numeric keypad (Qt's keypad modifier) are
// the keypad's own keys (96-111, 146), as key assignments name them
// ("Num 1"); its Enter and, without Num Lock, its arrows and page keys are
// the main keys'. 0 when the key has no virtual key.
int VirtualKeyFromQt(int qt_key, Qt::KeyboardModifiers modifiers, const QString& text);
