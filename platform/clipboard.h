// The text of the system clipboard, in the program's code page, and blocks
// of the program's own clipboard formats. The window side installs the real
// clipboard; without one the clipboard is empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ClipboardText {
 public:
  virtual ~ClipboardText() = default;
  // False when the clipboard cannot be opened; otherwise its text (CP932),
  // empty when it holds none.
  virtual bool Read(std::string* cp932) = 0;
  // Replaces the clipboard's contents by the text (CP932); false when the
  // clipboard cannot be had. A clipboard that only reads refuses.
  virtual bool Write(const std::string& cp932) { return false; }
};

ClipboardText* TheClipboardText();
void SetClipboardText(ClipboardText* clipboard);

// Reads the clipboard's text; false when there is no clipboard or it cannot
// be opened.
bool ReadClipboardText(std::string* cp932);
// Puts a text on the clipboard; false when there is no clipboard or it
// refused.
bool WriteClipboardText(const std::string& cp932);

// A block of a named clipboard format.
struct ClipboardBlock {
  std::string format;
  std::vector<unsigned char> bytes;
};

// Blocks of a named clipboard format ("VELMOR-MPZ", "VELMOR-MPW").
class ClipboardData {
 public:
  virtual ~ClipboardData() = default;
  // Replaces the clipboard's contents by several blocks at once and, when
  // `cp932_text` is not empty, a text for other programs. A clipboard that
  // holds one block at a time keeps the first (the richest).
  virtual bool WriteAll(const std::vector<ClipboardBlock>& blocks, const std::string& cp932_text) {
    return !blocks.empty() && Write(blocks.front().format, blocks.front().bytes);
  }
  // Replaces the clipboard's contents by the block; false when the
  // clipboard cannot be had.
  virtual bool Write(std::string_view format, const std::vector<unsigned char>& block) = 0;
  // The block of that format; false when the clipboard holds none.
  virtual bool Read(std::string_view format, std::vector<unsigned char>* block) = 0;
  // Whether a block of that format is there, without copying it.
  virtual bool Has(std::string_view format) {
    std::vector<unsigned char> block;
    return Read(format, &block);
  }
};

// Null until the window side installs one.
ClipboardData* TheClipboardData();
void SetClipboardData(ClipboardData* clipboard);

}  // namespace platform
