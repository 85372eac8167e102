#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "imageeditor/processing/plugins/plugin_resources.h"
#include "imageeditor/processing/plugins/plugin_runner.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

namespace fs = std::filesystem;

// Runs of the scripted test filter (its script is its kept parameters)
// through the loader: masks, rates, errors and Esc as a plug-in sees them.
class ScriptedPluginTest : public ::testing::Test {
 protected:
  ScriptedPluginTest() {
    folder = fs::temp_directory_path() / ("qrx_scripted_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path section = folder / "section.bin";
    // Grey, indexed and RGB images.
    const std::string pipl = PiplBytes({{"kind", "MFB8"},
                                        {"mode", std::string(1, '\x70') + std::string(3, '\0')},
                                        {"catg", PascalText("Test")},
                                        {"name", PascalText("Scripted")},
                                        {"qx64", std::string("ScriptedFilter") + '\0'}});
    std::ofstream(section, std::ios::binary) << PluginResourceBytes("PiPL", "1", pipl);
    const std::string command = "objcopy --add-section .qrx_plugin=" + section.string() + " " +
                                QRX_SCRIPTED_PLUGIN + " " + (folder / "scripted.so").string();
    EXPECT_EQ(std::system(command.c_str()), 0);
    fs::remove(section);
    std::atomic<bool> stop{false};
    list = ScanPluginFolder({true, folder.string(), true}, stop);
  }
  ~ScriptedPluginTest() override {
    ForgetPluginParameters(parameters);
    fs::remove_all(folder);
  }

  Status Run(const std::string& script, FilterDocumentParts parts, PluginAbort* abort = nullptr) {
    ForgetPluginParameters(parameters);
    parameters[kPluginFirstCommand] = ::strdup(script.c_str());
    PluginRunRequest request;
    request.command_id = kPluginFirstCommand;
    request.list = &list;
    request.parts = parts;
    request.parameters = &parameters;
    request.abort = abort;
    request.save_undo = [this](FilterUndo) { ++undo_steps; };
    return RunPluginFilter(request);
  }

  static HDIB Grey(std::uint32_t width, std::uint32_t height) {
    HDIB image;
    CreateDIB(&image, width, height, 8, true, 0, 0, 0);
    DibAccess access(image);
    for (std::uint32_t y = 0; y < height; ++y)
      for (std::uint32_t x = 0; x < width; ++x) access.row(y)[x] = static_cast<std::uint8_t>(10 * y + x);
    return image;
  }

  fs::path folder;
  PluginList list;
  std::map<int, void*> parameters;
  int undo_steps = 0;
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
};

// A selection (not floating): the filter works on the selection rectangle
// (requests in image coordinates), its mask request is served from the
// selection mask, and its output goes in through that mask.
TEST_F(ScriptedPluginTest, SelectionMaskIsServedAndLimitsTheResult) {
  ASSERT_EQ(list.filter_count, 1);
  HDIB image = Grey(6, 4);
  HDIB mask;
  CreateDIB(&mask, 4, 2, 8, true, 0, 0, 0);
  DibAccess(mask).row(0)[1] = 255;  // image (2, 1)
  FilterDocumentParts parts;
  parts.image = &image;
  parts.selection = {1, 1, 5, 3};  // left, top, right, bottom
  parts.selection_mask = &mask;
  ASSERT_EQ(Run("in 1 1 3 5 0 0 65536\n"
                "out 1 1 3 5 0 0\n"
                "mask 1 1 3 5 65536\n"
                "next\n"
                "expect-in 0 1 0 12\n"
                "expect-mask 0 1 255\n"
                "expect-mask 1 3 0\n"
                "fill 200\n",
                parts),
            kOk)
      << (user.messages.empty() ? "" : user.messages[0].text);
  EXPECT_EQ(undo_steps, 1);
  DibAccess out(image);
  EXPECT_EQ(out.row(1)[2], 200);  // under the mask
  EXPECT_EQ(out.row(1)[3], 13);   // outside the mask: kept
  EXPECT_EQ(out.row(0)[0], 0);
}

// At rate 2.0 the input is half the size and the output is not stored.
// advanceState serves a request at once, and the next one stores its
// output; a copied row comes back unchanged.
TEST_F(ScriptedPluginTest, SampledInputAndAdvanceState) {
  HDIB image = Grey(8, 4);
  const HDIB before = image;
  FilterDocumentParts parts;
  parts.image = &image;
  ASSERT_EQ(Run("in 0 0 2 4 0 0 131072\nout 0 0 2 4 0 0\nnext\nexpect-in-row-bytes 4\nfill 9\n", parts),
            kOk);
  EXPECT_EQ(image, before);
  ASSERT_EQ(Run("in 0 0 4 8 0 0 65536\nout 0 0 4 8 0 0\nadvance\nexpect-in 3 7 0 37\nfill 1\n"
                "out 0 0 1 8 0 0\nin 0 0 1 8 0 0 65536\nadvance\ncopy\nadvance\n",
                parts),
            kOk)
      << (user.messages.empty() ? "" : user.messages[0].text);
  EXPECT_EQ(DibAccess(image).row(2)[5], 1);
  EXPECT_EQ(DibAccess(image).row(0)[5], 5);  // the copied row
}

// Results of the filter: cancel codes end quietly, others with a message;
// Esc makes the abort question say stop. The image never changes.
TEST_F(ScriptedPluginTest, ErrorsAndEscEndTheRun) {
  HDIB image = Grey(5, 5);
  const HDIB before = image;
  FilterDocumentParts parts;
  parts.image = &image;
  EXPECT_EQ(Run("result -30900\n", parts), kCancelled);
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(Run("in 0 0 1 1 0 0 65536\nnext\nresult -7\n", parts), kBadArgument);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_NE(user.messages[0].text.find("(-7)"), std::string::npos);
  EXPECT_EQ(Run("expect-in 0 0 0 1\n", parts), kBadArgument);  // no input asked: failed line 1
  EXPECT_NE(user.messages.back().text.find("(-5001)"), std::string::npos);
  PluginAbort abort;
  abort.RequestStop();
  EXPECT_EQ(Run("wait-abort\n", parts, &abort), kCancelled);
  EXPECT_EQ(user.beeps.size(), 1u);
  EXPECT_EQ(image, before);
  EXPECT_EQ(undo_steps, 0);
}

}  // namespace
}  // namespace imageeditor
