// Qt keys as Windows virtual-key codes, the codes stored key assignments
// and the command line use.
#pragma once

#include <QtCore/QString>

// The virtual key of a Qt key; the OEM keys (186-192, 219-223, 226) are
// found by the character they produce, so a JIS keyboard maps as it types.
// 0 when the key has no virtual key.
int VirtualKeyFromQt(int qt_key, const QString& text);
