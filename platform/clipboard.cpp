/*
 * Holds one installed clipboard for text and one for blocks as plain pointers, which are not
 * deleted or locked here; text reads and writes return false while none is installed.
 */
#include "platform/clipboard.h"

namespace platform {

namespace {
ClipboardText* g_clipboard = nullptr;
ClipboardData* g_clipboard_data = nullptr;
}  // namespace

ClipboardData* TheClipboardData() { return g_clipboard_data; }
void SetClipboardData(ClipboardData* clipboard) { g_clipboard_data = clipboard; }

ClipboardText* TheClipboardText() { return g_clipboard; }
void SetClipboardText(ClipboardText* clipboard) { g_clipboard = clipboard; }

bool ReadClipboardText(std::string* cp932) {
  // Cleared first, so the caller's old text does not survive when no clipboard is installed.
  cp932->clear();
  return g_clipboard && g_clipboard->Read(cp932);
}

bool WriteClipboardText(const std::string& cp932) {
  return g_clipboard && g_clipboard->Write(cp932);
}

}  // namespace platform
