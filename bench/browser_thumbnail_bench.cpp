// The browser scanning a folder of 500 photographs of 4000 x 3000 (JPEG)
// into thumbnails, against, in the same run, `convert -thumbnail 80x80`
// (ImageMagick) and `vipsthumbnail -s 80` making thumbnails of the same
// files. The counter "per_convert" (browser time / convert time) must stay
// at 1 or less; "per_vips" is printed for comparison. ORV_THUMB_BENCH_PHOTOS
// sets another number of photographs for a quick run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "imageeditor/browser/brws_doc.h"
#include "imageeditor/save_image.h"
#include "platform/settings_store.h"
#include "platform/testing/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int PhotoCount() {
  const char* text = std::getenv("ORV_THUMB_BENCH_PHOTOS");
  const int count = text ? std::atoi(text) : 500;
  return count > 0 ? count : 500;
}

// A photograph-like picture: smooth gradients with fine texture, so the
// JPEG is of a camera's size rather than a flat colour's.
imageeditor::Status MakePhoto(imageeditor::HDIB* image) {
  using namespace imageeditor;
  const Status made = CreateDIB(image, 4000, 3000, 24, false, 0, 0, 0);
  if (Failed(made)) return made;
  DibAccess access(*image);
  std::uint32_t seed = 7;
  for (std::uint32_t y = 0; y < 3000; ++y) {
    std::uint8_t* row = access.row(y);
    for (std::uint32_t x = 0; x < 4000; ++x) {
      seed = seed * 1103515245 + 12345;
      const int noise = static_cast<int>(seed >> 28) - 8;
      row[3 * x] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(x / 16) + noise, 0, 255));
      row[3 * x + 1] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(y / 12) + noise, 0, 255));
      row[3 * x + 2] = static_cast<std::uint8_t>(std::clamp(static_cast<int>((x + y) / 28) + noise, 0, 255));
    }
  }
  return kOk;
}

struct PhotoFolder {
  fs::path path;
  fs::path out;
  int count = 0;
  bool ok = false;
};

const PhotoFolder& Photos() {
  static const PhotoFolder folder = [] {
    PhotoFolder f;
    f.count = PhotoCount();
    static const platform::testing::ScratchFolder scratch("orv_thumb_bench");
    f.path = scratch.path();
    f.out = f.path / "out";
    fs::create_directories(f.out);
    platform::SettingsStore store;
    platform::Profile profile{store, "Software\\Bench\\QRX"};
    imageeditor::HDIB image;
    if (imageeditor::Failed(MakePhoto(&image))) return f;
    imageeditor::EncodeRequest request;
    request.path = (f.path / "photo0.jpg").string();
    request.image = &image;
    request.save_format = 10;
    std::uint16_t index = 0xFFFF;
    if (imageeditor::Failed(imageeditor::EncodeImageFile(request, profile, &index))) return f;
    std::error_code error;
    for (int i = 1; i < f.count && !error; ++i)
      fs::copy_file(f.path / "photo0.jpg", f.path / ("photo" + std::to_string(i) + ".jpg"), error);
    f.ok = !error;
    return f;
  }();
  return folder;
}

// Wall time of a shell command in seconds; negative when it fails.
double TimeCommand(const std::string& command) {
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

bool HaveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

void BM_BrowserThumbnailsAgainstConvertAndVips(benchmark::State& state) {
  const PhotoFolder& photos = Photos();
  if (!photos.ok) {
    state.SkipWithError("the photographs could not be written");
    return;
  }
  if (!HaveTool("convert") || !HaveTool("vipsthumbnail")) {
    state.SkipWithError("convert (ImageMagick) and vipsthumbnail (libvips-tools) are needed");
    return;
  }
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Bench\\QRX"};
  profile.WriteInt("Album", "SaveAlbums", 0);
  double ours = 0;
  for (auto _ : state) {
    imageeditor::CBrwsDoc doc(imageeditor::FormatRegistry::BuiltIn(), profile);
    const auto start = Clock::now();
    doc.OpenFolder(photos.path.string());
    ours = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(ours);
    if (doc.entries().size() != photos.count) {
      state.SkipWithError("not every photograph got a thumbnail");
      return;
    }
  }
  const std::string folder = photos.path.string();
  const std::string out = photos.out.string();
  const double convert = TimeCommand("for f in '" + folder + "'/*.jpg; do convert \"$f\" -thumbnail 80x80 '" + out +
                                     "'/\"$(basename \"$f\")\" || exit 1; done");
  const double vips = TimeCommand("vipsthumbnail -s 80 -o '" + out + "/%s_v.jpg' '" + folder + "'/*.jpg");
  state.counters["ours_s"] = ours;
  state.counters["convert_s"] = convert;
  state.counters["vips_s"] = vips;
  if (convert > 0) state.counters["per_convert"] = ours / convert;
  if (vips > 0) state.counters["per_vips"] = ours / vips;
}
BENCHMARK(BM_BrowserThumbnailsAgainstConvertAndVips)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
