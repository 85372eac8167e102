// The image editor's codecs and whole-image routines on a 6000 x 4000
// photo, and in the same run ImageMagick's convert and vips doing the same
// work, their start-up (timed on a 1 x 1 image) subtracted. Each peer
// benchmark reports its time; compare BM_Ours/... with BM_Peer/... (at least
// as fast as convert; the vips ratio is printed, not bounded).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "bench/peer_commands.h"
#include "bench/qrx_photo.h"
#include "imageeditor/dib.h"
#include "imageeditor/dib_routines.h"
#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"
#include "platform/atomic_file.h"
#include "platform/testing/scratch_folder.h"

namespace {

using namespace imageeditor;

// Times decoding, encoding, blending, halving and inverting one generated photo, first in process
// and then through the command lines of convert and vips. Photo, PalettePhoto and the files in the
// scratch folder are made on first use and then shared, so both sides work on the same picture. A
// format is a number from 0 to 3 that selects the codec, the file extension and the label alike.
// Our benchmarks report wall-clock time, while the peers' are registered for manual time, which
// bench::RunPeer has to supply.
constexpr std::uint32_t kWidth = 6000, kHeight = 4000;

const std::filesystem::path& Folder() {
  static const platform::testing::ScratchFolder folder("qrx_bench");
  return folder.path();
}

const HDIB& Photo() {
  static const HDIB photo = bench::MakePhoto(kWidth, kHeight, 11, 40);
  return photo;
}

// The photo mapped onto the 6 x 6 x 6 cube, for GIF.
const HDIB& PalettePhoto() {
  // Built once, on the first call; the lambda lets the static be filled pixel by pixel and stay
  // const afterwards.
  static const HDIB palette = [] {
    HDIB dib;
    CreateDIB(&dib, kWidth, kHeight, 8, false, 0, 0, 0);
    DibAccess to(dib);
    // DibAccess is given a non-const handle, hence the cast; the photo is only read through it.
    DibAccess from(const_cast<HDIB&>(Photo()));
    for (std::uint32_t y = 0; y < kHeight; ++y)
      for (std::uint32_t x = 0; x < kWidth; ++x) {
        const std::uint8_t* p = from.row(y) + 3 * x;
        // Adding 25 before dividing by 51 rounds a channel to the nearest of six levels: 0 gives
        // 0, 200 gives 225 / 51 = 4 and 255 gives 280 / 51 = 5. The levels become one index in
        // base 6, at most 5 * 36 + 5 * 6 + 5 = 215. Bytes 10, 200, 100 give 4 * 36 + 2 * 6 + 0 =
        // 156.
        to.row(y)[x] = static_cast<std::uint8_t>((p[1] + 25) / 51 * 36 + (p[2] + 25) / 51 * 6 + (p[0] + 25) / 51);
      }
    return dib;
  }();
  return palette;
}

// Diagonal ramps that take on every value from 0 to 255, so the blend meets both ends and all
// mixtures. At x = 1400, y = 500 the sum 200 + 100 = 300 wraps to 44.
HDIB Mask() {
  HDIB mask;
  CreateDIB(&mask, kWidth, kHeight, 8, true, 0, 0, 0);
  DibAccess m(mask);
  for (std::uint32_t y = 0; y < kHeight; ++y)
    for (std::uint32_t x = 0; x < kWidth; ++x) m.row(y)[x] = static_cast<std::uint8_t>((x / 7 + y / 5) % 256);
  return mask;
}

// GIF starts from the 8-bit picture, the other formats from the photo itself. Case numbers must
// keep the order of kExtensions and of the switch in BM_OursDecode.
std::string Encode(int format) {
  std::string bytes;
  switch (format) {
    case 0: EncodeJPG(Photo(), 85, 300, 0, &bytes); break;
    case 1: EncodePNG(Photo(), nullptr, false, false, 0xFFFF, &bytes); break;
    case 2: EncodeTIF(Photo(), nullptr, 5, false, 300, &bytes); break;
    default: EncodeGIF(PalettePhoto(), true, false, 0xFFFF, &bytes); break;
  }
  return bytes;
}

const char* kExtensions[] = {"jpg", "png", "tif", "gif"};

// The photo in each format, and as PPM for the peers' encoders.
std::string FileOf(int format) {
  // The first caller encodes and writes the file; later calls find it and return the path, so our
  // decoder and the peers read the same bytes.
  const std::filesystem::path path = Folder() / (std::string("photo.") + kExtensions[format]);
  if (!std::filesystem::exists(path)) platform::WriteFileAtomically(path, Encode(format));
  return path.string();
}

std::string PpmFile() {
  const std::filesystem::path path = Folder() / "photo.ppm";
  if (!std::filesystem::exists(path)) {
    std::string bytes;
    EncodePXM(Photo(), 20, true, "", &bytes);
    platform::WriteFileAtomically(path, bytes);
  }
  return path.string();
}

void BM_OursDecode(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  std::string bytes;
  // Reading comes before the loop, so the decoders are timed from memory, without the disk.
  platform::ReadWholeFile(FileOf(format), &bytes);
  for (auto _ : state) {
    DecodedImage decoded;
    switch (format) {
      case 0: DecodeJPG(bytes, 0, &decoded); break;
      case 1: DecodePNG(bytes, &decoded); break;
      case 2: DecodeTIF(bytes, &decoded); break;
      default: DecodeGIF(bytes, &decoded); break;
    }
    benchmark::DoNotOptimize(decoded.image.data());
  }
  state.SetLabel(kExtensions[format]);
}
BENCHMARK(BM_OursDecode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OursEncode(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  // These calls build both pictures now; otherwise the first timed encoding would include making
  // them.
  Photo();
  PalettePhoto();
  for (auto _ : state) benchmark::DoNotOptimize(Encode(format).size());
  state.SetLabel(kExtensions[format]);
}
BENCHMARK(BM_OursEncode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OursBlend(benchmark::State& state) {
  const HDIB mask = Mask();
  HDIB source;
  InvertDIB(Photo(), &source);
  for (auto _ : state) {
    // The blend writes into its destination, so each iteration starts again from the photo, with
    // that set-up kept off the clock.
    state.PauseTiming();
    HDIB destination = Photo();
    state.ResumeTiming();
    BlendDIBWithMask(destination, source, mask, 0, 0, false);
    benchmark::DoNotOptimize(destination.data());
  }
}
BENCHMARK(BM_OursBlend)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OursResizeHalf(benchmark::State& state) {
  for (auto _ : state) {
    HDIB half;
    ResizeDIB(Photo(), &half, kWidth / 2, kHeight / 2);
    benchmark::DoNotOptimize(half.data());
  }
}
BENCHMARK(BM_OursResizeHalf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OursInvert(benchmark::State& state) {
  for (auto _ : state) {
    HDIB inverted;
    InvertDIB(Photo(), &inverted);
    benchmark::DoNotOptimize(inverted.data());
  }
}
BENCHMARK(BM_OursInvert)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The peers, timed as whole commands less their start-up.

using bench::CommandSeconds;

void RunPeer(benchmark::State& state, const std::string& tool, const std::string& command) {
  bench::RunPeer(state, tool, command, Folder());
}

// Peer decoding writes the smallest output the peer has (a PPM to
// /dev/null for convert, vips's own format for vips); encoding reads the PPM.
void BM_PeerDecode(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const bool vips = state.range(1) == 1;
  const std::string in = FileOf(format);
  // Vips picks its output format by the extension, here its own .v; convert needs the ppm: prefix
  // because /dev/null has none.
  const std::string out = (Folder() / "decoded.v").string();
  RunPeer(state, vips ? "vips" : "convert",
          vips ? "/usr/bin/vips copy " + in + " " + out : "/usr/bin/convert " + in + " ppm:/dev/null");
  state.SetLabel(std::string(vips ? "vips " : "convert ") + kExtensions[format]);
}
BENCHMARK(BM_PeerDecode)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_PeerEncode(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const bool vips = state.range(1) == 1;
  const std::string in = PpmFile();
  const std::string out = (Folder() / (std::string("encoded.") + kExtensions[format])).string();
  // Vips takes saver options in brackets joined to the file name, so no space may come between
  // them.
  std::string options = format == 2 ? (vips ? "[compression=lzw]" : "") : "";
  // The 216 colors equal the size of the 6 x 6 x 6 cube behind our GIF. JPEG and PNG share
  // -quality 85, which ImageMagick reads for PNG as zlib level 8 with filter 5.
  std::string convert_options = format == 2 ? " -compress LZW" : format == 3 ? " -colors 216" : " -quality 85";
  RunPeer(state, vips ? "vips" : "convert",
          vips ? "/usr/bin/vips copy " + in + " " + out + options
               : "/usr/bin/convert " + in + convert_options + " " + out);
  state.SetLabel(std::string(vips ? "vips " : "convert ") + kExtensions[format]);
}
BENCHMARK(BM_PeerEncode)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_PeerOperations(benchmark::State& state) {
  const std::string photo = PpmFile();
  const std::string out = (Folder() / "op_out.v").string();
  const int operation = static_cast<int>(state.range(0));
  const bool vips = state.range(1) == 1;
  std::string command;
  if (operation == 0) {
    const std::string mask = (Folder() / "mask.pgm").string();
    if (!std::filesystem::exists(mask)) {
      std::string bytes;
      EncodePXM(Mask(), 17, true, "", &bytes);
      platform::WriteFileAtomically(mask, bytes);
    }
    const std::string negated = (Folder() / "negated.ppm").string();
    // Called only for the file it leaves behind; the seconds it returns are dropped, and the
    // inputs are ready before RunPeer starts.
    if (!std::filesystem::exists(negated)) CommandSeconds("/usr/bin/convert " + photo + " -negate " + negated);
    // The argument order differs by tool: vips names the picture for mask 255 first, convert the
    // background first. Both show the negative at 255 and the photo at 0, so a photo byte of 200
    // becomes 55 or stays 200.
    command = vips ? "/usr/bin/vips ifthenelse " + mask + " " + negated + " " + photo + " " + out + " --blend"
                   : "/usr/bin/convert " + photo + " " + negated + " " + mask + " -composite ppm:/dev/null";
  } else if (operation == 1) {
    // Triangle is ImageMagick's name for the linear filter, so both peers do the same work. The
    // result is 3000 x 2000, as in BM_OursResizeHalf.
    command = vips ? "/usr/bin/vips resize " + photo + " " + out + " 0.5 --kernel linear"
                   : "/usr/bin/convert " + photo + " -filter Triangle -resize 50% ppm:/dev/null";
  } else {
    command = vips ? "/usr/bin/vips invert " + photo + " " + out
                   : "/usr/bin/convert " + photo + " -negate ppm:/dev/null";
  }
  RunPeer(state, vips ? "vips" : "convert", command);
  // Indexed by operation, so the order must follow the branches above.
  static const char* kNames[] = {"blend", "resize half", "invert"};
  state.SetLabel(std::string(vips ? "vips " : "convert ") + kNames[operation]);
}
BENCHMARK(BM_PeerOperations)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
