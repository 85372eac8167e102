// A macro file (or the clipboard's text) run by the macro command: its
// lines draw into the drawing, and a figure waiting to be placed is placed
// twice.
#include "command/macro/macro_run.h"
#include "command/testing/command_harness.h"
#include "fuzz/fuzz_input.h"
#include "platform/clipboard.h"

namespace {

// The command's ids in the program's command table.
constexpr int kMacroSlot = 166;
constexpr int kMacroId = 33155;

// The macro text comes from the clipboard (no macro file is set).
class BytesClipboard : public platform::ClipboardText {
 public:
  bool Read(std::string* cp932) override {
    *cp932 = text;
    return true;
  }
  std::string text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static BytesClipboard clipboard;
  platform::SetClipboardText(&clipboard);
  clipboard.text = fuzz::Bytes(data, size);
  command::testing::CommandHarness harness;
  harness.Put<command::CMacroRun>(kMacroSlot);
  harness.Start(kMacroId);
  harness.ClickAt(10, 20);
  harness.ClickAt(30, 40);
  return 0;
}
