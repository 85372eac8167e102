// A clipboard of text kept in memory (CP932), installed as the program's
// clipboard while the object lives: for tests that copy and paste.
#pragma once

#include <string>

#include "platform/clipboard.h"

namespace platform::testing {

class MemoryClipboardText : public ClipboardText {
 public:
  MemoryClipboardText() { SetClipboardText(this); }
  ~MemoryClipboardText() override { SetClipboardText(nullptr); }
  MemoryClipboardText(const MemoryClipboardText&) = delete;
  MemoryClipboardText& operator=(const MemoryClipboardText&) = delete;
  bool Read(std::string* cp932) override {
    *cp932 = text;
    return true;
  }
  bool Write(const std::string& cp932) override {
    text = cp932;
    return true;
  }
  std::string text;
};

}  // namespace platform::testing
