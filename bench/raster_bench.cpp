// The raster picture's readers on a 6000 x 4000 photo in BMP, JPEG and TIFF,
// and its octree palette on a 4000 x 3000 photo, with ImageMagick's convert
// and vips reading the same files in the same run (their start-up
// subtracted). Compare BM_OursLoad/... with BM_PeerLoad/... (at least as
// fast as convert; the vips ratio is printed, not bounded) and
// BM_OursOctree with BM_PeerOctree (convert -colors 236 +dither).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "bench/peer_commands.h"
#include "exchange/raster/dib_image.h"
#include "platform/testing/scratch_folder.h"

namespace {

using exchange::raster::CDibImage;

const std::filesystem::path& Folder() {
  static const platform::testing::ScratchFolder folder("raster_bench");
  return folder.path();
}

// Smooth gradients with a little noise: the kind of pixels a photo has.
void FillPhoto(CDibImage* image, int width, int height) {
  image->Create(width, height, 24);
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = image->stored_row(y);
    for (int x = 0; x < width; ++x) {
      const int noise = static_cast<int>(random() % 9) - 4;
      row[3 * x] = static_cast<std::uint8_t>(std::clamp(x * 255 / width + noise, 0, 255));
      row[3 * x + 1] = static_cast<std::uint8_t>(std::clamp(y * 255 / height + noise, 0, 255));
      row[3 * x + 2] = static_cast<std::uint8_t>(std::clamp((x + y) / 40 % 256 + noise, 0, 255));
    }
  }
}

constexpr const char* kExtensions[] = {"bmp", "jpg", "tif"};

// The 6000 x 4000 photo in the format (0 BMP, 1 JPEG, 2 uncompressed TIFF).
std::string FileOf(int format) {
  const std::filesystem::path file = Folder() / (std::string("photo.") + kExtensions[format]);
  if (!std::filesystem::exists(file)) {
    CDibImage photo;
    FillPhoto(&photo, 6000, 4000);
    if (format == 0) photo.SaveBmp(file);
    if (format == 1) photo.SaveJpeg(file);
    if (format == 2) photo.SaveTiff(file, 1);
  }
  return file.string();
}

std::string SmallPhotoFile() {
  const std::filesystem::path file = Folder() / "photo_4000.bmp";
  if (!std::filesystem::exists(file)) {
    CDibImage photo;
    FillPhoto(&photo, 4000, 3000);
    photo.SaveBmp(file);
  }
  return file.string();
}

void BM_OursLoad(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const std::filesystem::path file = FileOf(format);
  for (auto _ : state) {
    CDibImage image;
    const bool ok = format == 0   ? image.LoadBmp(file)
                    : format == 1 ? image.LoadJpeg(file)
                                  : image.LoadTiff(file);
    if (!ok) {
      state.SkipWithError("load failed");
      return;
    }
    benchmark::DoNotOptimize(image.bits());
  }
  state.SetLabel(kExtensions[format]);
}
BENCHMARK(BM_OursLoad)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PeerLoad(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const bool vips = state.range(1) == 1;
  const std::string in = FileOf(format);
  bench::RunPeer(state, vips ? "vips" : "convert",
                 vips ? "/usr/bin/vips avg " + in : "/usr/bin/convert " + in + " null:", Folder());
  state.SetLabel(std::string(vips ? "vips " : "convert ") + kExtensions[format]);
}
BENCHMARK(BM_PeerLoad)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_OursOctree(benchmark::State& state) {
  CDibImage photo;
  if (!photo.LoadBmp(SmallPhotoFile())) {
    state.SkipWithError("load failed");
    return;
  }
  for (auto _ : state) {
    exchange::raster::Palette palette;
    exchange::raster::QuantizeOctree(photo, 236, 8, &palette);
    benchmark::DoNotOptimize(palette.data());
  }
}
BENCHMARK(BM_OursOctree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The peer reads the file too: its read of the BMP is part of its time.
void BM_PeerOctree(benchmark::State& state) {
  bench::RunPeer(state, "convert",
                 "/usr/bin/convert " + SmallPhotoFile() + " +dither -colors 236 null:", Folder());
}
BENCHMARK(BM_PeerOctree)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

