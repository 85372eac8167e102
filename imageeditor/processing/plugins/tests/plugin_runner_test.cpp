#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>

#include "imageeditor/processing/colour/tests/colour_test_images.h"
#include "imageeditor/processing/colour/tests/magick_compare.h"
#include "imageeditor/processing/plugins/plugin_resources.h"
#include "imageeditor/processing/plugins/plugin_runner.h"
#include "imageeditor/processing/plugins/plugin_suites.h"
#include "imageeditor/processing/plugins/sdk/qrx_filter.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

namespace fs = std::filesystem;

// The record's layout for 64-bit pointers, as plug-ins are built against it.
TEST(FilterRecordTest, LayoutIsPinned) {
  EXPECT_EQ(sizeof(QrxFilterRecord), 224u);
  EXPECT_EQ(offsetof(QrxFilterRecord, buffer_procs), 176u);
  EXPECT_EQ(offsetof(QrxFilterRecord, display_pixels), 216u);
  EXPECT_EQ(sizeof(QrxPlane), 24u);
  EXPECT_EQ(sizeof(QrxPixelMap), 40u);
  EXPECT_EQ(offsetof(QrxFilterRecord, abort_proc), 8u);
  EXPECT_EQ(offsetof(QrxFilterRecord, image_width), 32u);
  EXPECT_EQ(offsetof(QrxFilterRecord, filter_rect), 48u);
  EXPECT_EQ(offsetof(QrxFilterRecord, in_rect), 72u);
  EXPECT_EQ(offsetof(QrxFilterRecord, input_rate), 104u);
  EXPECT_EQ(offsetof(QrxFilterRecord, in_data), 112u);
  EXPECT_EQ(offsetof(QrxFilterRecord, out_data), 128u);
  EXPECT_EQ(offsetof(QrxFilterRecord, parameters), 152u);
  EXPECT_EQ(offsetof(QrxFilterRecord, color_services), 160u);
  EXPECT_EQ(sizeof(QrxColorServicesInfo), 20u);
}

std::string InverterPipl(const char* name, char mode, const char* entry = "InvertFilter") {
  return PiplBytes({{"kind", "MFB8"},
                    {"mode", std::string(1, mode) + std::string(3, '\0')},
                    {"catg", PascalText("Test")},
                    {"name", PascalText(name)},
                    {"qx64", std::string(entry) + '\0'}});
}

class PluginRunnerTest : public ::testing::Test {
 protected:
  PluginRunnerTest() {
    folder = fs::temp_directory_path() / ("qrx_runner_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path section = folder / "section.bin";
    std::ofstream(section, std::ios::binary)
        << PluginResourceBytes("PiPL", "1", InverterPipl("Invert", '\x10')) +
               PluginResourceBytes("PiPL", "2", InverterPipl("Invert indexed", '\x20')) +
               PluginResourceBytes("PiPL", "3", InverterPipl("Sampled", '\x10', "SampledFilter")) +
               PluginResourceBytes("PiPL", "4", InverterPipl("Past edge", '\x10', "PastEdgeFilter")) +
               PluginResourceBytes("PiPL", "5", InverterPipl("Services", '\x10', "ServicesFilter")) +
               PluginResourceBytes("PiPL", "6", InverterPipl("Counting", '\x10', "CountingFilter")) +
               PluginResourceBytes("PiPL", "7", InverterPipl("Suites", '\x10', "SuitesFilter")) +
               PluginResourceBytes("PiPL", "8", InverterPipl("Bitmap", '\x80'));
    const std::string command = "objcopy --add-section .qrx_plugin=" + section.string() + " " +
                                QRX_INVERTER_PLUGIN + " " + (folder / "invert.so").string();
    EXPECT_EQ(std::system(command.c_str()), 0);
    fs::remove(section);
    std::atomic<bool> stop{false};
    list = ScanPluginFolder({true, folder.string(), true}, stop);
  }
  ~PluginRunnerTest() override { fs::remove_all(folder); }

  PluginRunRequest Request(int command, HDIB* image) {
    PluginRunRequest r;
    r.command_id = command;
    r.list = &list;
    r.parts.image = image;
    r.save_undo = [this](FilterUndo kind) { undo.push_back(kind); };
    r.progress = [this](int percent) { percents.push_back(percent); };
    return r;
  }

  fs::path folder;
  PluginList list;
  std::vector<FilterUndo> undo;
  std::vector<int> percents;
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
};

TEST_F(PluginRunnerTest, InverterEqualsImageMagicksNegate) {
  ASSERT_EQ(list.filter_count, 8);
  HDIB image = testing::NoisyImage();
  const HDIB before = image;
  PluginRunRequest request = Request(kPluginFirstCommand, &image);
  ASSERT_EQ(RunPluginFilter(request), kOk);
  EXPECT_EQ(undo, std::vector<FilterUndo>{FilterUndo::kImageHandedOver});
  EXPECT_EQ(percents, (std::vector<int>{0, 100}));
  DibAccess a(image), b(const_cast<HDIB&>(before));
  EXPECT_EQ(a.row(3)[7], 255 - b.row(3)[7]);
  if (testing::HasImageMagick()) {
    const std::string path = (folder / "noisy.ppm").string();
    testing::WritePnm(before, path);
    EXPECT_EQ(testing::Samples(image), testing::Magick(path + " -negate", "rgb"));
  }
}

TEST_F(PluginRunnerTest, SampledOutputIsNotStoredAndRequestsPastTheEdgeEndTheRun) {
  HDIB image = testing::NoisyImage();
  const HDIB before = image;
  PluginRunRequest sampled = Request(kPluginFirstCommand + 2, &image);
  ASSERT_EQ(RunPluginFilter(sampled), kOk);
  EXPECT_EQ(image, before);
  EXPECT_TRUE(user.messages.empty());
  PluginRunRequest past = Request(kPluginFirstCommand + 3, &image);
  EXPECT_EQ(RunPluginFilter(past), kCancelled);
  EXPECT_EQ(image, before);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_NE(user.messages[0].text.find("無効な要求"), std::string::npos);
  EXPECT_EQ(undo.size(), 1u);  // only the sampled run's snapshot
}

TEST_F(PluginRunnerTest, ColourServicesAndPropertiesAnswerTheFilter) {
  HDIB image = testing::NoisyImage();
  PluginRunRequest request = Request(kPluginFirstCommand + 4, &image);
  request.colours.foreground = {12, 34, 56};
  EXPECT_EQ(RunPluginFilter(request), kOk);
  EXPECT_TRUE(user.messages.empty()) << user.messages[0].text;
}

TEST_F(PluginRunnerTest, ParametersAreKeptBetweenSuccessfulRuns) {
  HDIB image = testing::NoisyImage();
  std::map<int, void*> parameters;
  for (int run = 1; run <= 2; ++run) {
    PluginRunRequest request = Request(kPluginFirstCommand + 5, &image);
    request.parameters = &parameters;
    ASSERT_EQ(RunPluginFilter(request), kOk);
    ASSERT_NE(parameters[kPluginFirstCommand + 5], nullptr);
    EXPECT_EQ(*static_cast<int*>(parameters[kPluginFirstCommand + 5]), run);
  }
  ForgetPluginParameters(parameters);
  EXPECT_TRUE(parameters.empty());
}

TEST_F(PluginRunnerTest, ImageModesDecideWhichFilterRuns) {
  // A grey 8-bit image is taken by the filter that declares only indexed colour.
  HDIB grey;
  CreateDIB(&grey, 3, 2, 8, true, 0, 0, 0);
  DibAccess(grey).row(0)[1] = 40;
  PluginRunRequest indexed = Request(kPluginFirstCommand + 1, &grey);
  ASSERT_EQ(RunPluginFilter(indexed), kOk);
  EXPECT_EQ(DibAccess(grey).row(0)[1], 215);
  // The RGB filter refuses it, and every filter refuses a 4-bit image.
  PluginRunRequest rgb = Request(kPluginFirstCommand, &grey);
  EXPECT_EQ(RunPluginFilter(rgb), kBadArgument);
  HDIB four;
  CreateDIB(&four, 3, 2, 4, false, 0, 0, 0);
  const HDIB four_before = four;
  PluginRunRequest refused = Request(kPluginFirstCommand + 1, &four);
  EXPECT_EQ(RunPluginFilter(refused), kBadArgument);
  EXPECT_EQ(four, four_before);
  ASSERT_EQ(user.messages.size(), 2u);
  EXPECT_EQ(user.messages[1].text, "選択したﾌﾟﾗｸﾞｲﾝ ﾌｨﾙﾀはこの画像ﾌｫｰﾏｯﾄをｻﾎﾟｰﾄしていません。");
}

TEST_F(PluginRunnerTest, RefusalsBeforeTheFilterAndEsc) {
  HDIB image = testing::NoisyImage();
  const HDIB before = image;
  PluginRunRequest low = Request(kPluginFirstCommand - 1, &image);
  EXPECT_EQ(RunPluginFilter(low), kBadArgument);
  PluginRunRequest missing = Request(kPluginFirstCommand + 8, &image);
  EXPECT_EQ(RunPluginFilter(missing), kBadArgument);
  PluginRunRequest scanning = Request(kPluginFirstCommand, &image);
  scanning.scanning = true;
  EXPECT_EQ(RunPluginFilter(scanning), kCancelled);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_NE(user.messages[0].text.find("ﾊﾞｯｸｸﾞﾗｳﾝﾄﾞでﾛｰﾄﾞ"), std::string::npos);
  // Esc: the filter sees the abort, the image stays, one beep.
  PluginAbort abort;
  abort.RequestStop();
  PluginRunRequest stopped = Request(kPluginFirstCommand, &image);
  stopped.abort = &abort;
  EXPECT_EQ(RunPluginFilter(stopped), kCancelled);
  EXPECT_EQ(image, before);
  EXPECT_TRUE(undo.empty());
  EXPECT_EQ(user.beeps.size(), 1u);
  // The about box calls selector 0 (the inverter answers nothing to it).
  EXPECT_EQ(ShowPluginAbout(&list, kPluginFirstCommand), kOk);
  EXPECT_EQ(ShowPluginAbout(&list, 40099), kBadArgument);
  EXPECT_EQ(ShowPluginAbout(nullptr, kPluginFirstCommand), kOutOfMemory);
  // A library that is gone.
  fs::remove(folder / "invert.so");
  PluginRunRequest gone = Request(kPluginFirstCommand, &image);
  EXPECT_EQ(RunPluginFilter(gone), kMissingLibrary);
}

// The record carries the host's suites; a buffer left allocated is freed
// when the run ends, a handle kept in the parameters lives until they are
// forgotten.
TEST_F(PluginRunnerTest, SuitesServeTheFilterAndTheirMemoryIsReclaimed) {
  HDIB image = testing::NoisyImage();
  std::map<int, void*> parameters;
  PluginRunRequest request = Request(kPluginFirstCommand + 6, &image);
  request.parameters = &parameters;
  ASSERT_EQ(RunPluginFilter(request), kOk) << (user.messages.empty() ? "" : user.messages[0].text);
  EXPECT_EQ(LivePluginBuffers(), 0u);
  ASSERT_EQ(parameters.count(kPluginFirstCommand + 6), 1u);
  auto handle = *static_cast<QrxHandle*>(parameters[kPluginFirstCommand + 6]);
  EXPECT_EQ(PluginHandleSuite().get_size(handle), 8);
  EXPECT_EQ(PluginHandleSuite().lock(handle, 0)[0], 42);
  EXPECT_EQ(LivePluginHandles(), 1u);
  ForgetPluginParameters(parameters);
  EXPECT_EQ(LivePluginHandles(), 0u);
  EXPECT_EQ(PluginHandleSuite().get_size(handle), 0);  // gone: refused, not touched
}

// A bitmap filter runs on a 1-bit image: every pixel it writes non-zero
// (the inverter writes 255) is set, and the image stays 1-bit.
TEST_F(PluginRunnerTest, BitmapFilterRunsOnAOneBitImage) {
  HDIB image;
  ASSERT_EQ(CreateDIB(&image, 11, 3, 1, false, 0, 0, 0), kOk);
  PluginRunRequest request = Request(kPluginFirstCommand + 7, &image);
  ASSERT_EQ(RunPluginFilter(request), kOk);
  EXPECT_EQ(LayoutOf(image).bits, 1u);
  for (std::uint32_t y = 0; y < 3; ++y)
    for (std::uint32_t x = 0; x < 11; ++x) {
      int index = -1;
      GetDIBPixelColor(x, y, image, &index);
      EXPECT_EQ(index, 1) << x << "," << y;
    }
  // A 24-bit image is not for a bitmap-only filter (1515).
  HDIB rgb = testing::NoisyImage();
  PluginRunRequest refused = Request(kPluginFirstCommand + 7, &rgb);
  EXPECT_EQ(RunPluginFilter(refused), kBadArgument);
  EXPECT_EQ(user.messages.size(), 1u);
}

}  // namespace
}  // namespace imageeditor
