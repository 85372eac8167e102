// An SXF file in the SFC form read from its bytes through the file object the
// converter uses; what reads is written again and must read back to the same
// document, and our own output must be stable.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "exchange/sxf/sfc_format.h"
#include "exchange/sxf/sxf_file.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/sxf_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace exchange::sxf;
  SxfFile file;
  if (file.OpenBytes(fuzz::BytesView(data, size)) < 0) {
    std::string text;
    int number = 0;
    if (!file.PopMessage(&text, &number) || text.empty()) std::abort();  // a refusal says why
    return 0;
  }
  fuzz::WalkSxfFile(file);
  std::string first, error;
  if (!WriteSfc(file.document(), &first, &error)) std::abort();  // everything read is finite
  SfcDocument again;
  if (!ParseSfc(first, &again, &error) || !again.skipped.empty()) std::abort();
  if (again.tables != file.document().tables || again.assemblies != file.document().assemblies) std::abort();
  std::string second;
  if (!WriteSfc(again, &second, &error) || second != first) std::abort();

  // Read once more with a taker of the first assembly's features on a thread
  // of its own: it reads the same, and when the list ended as the first
  // assembly's, the taker was handed all of it. (A list taken back, as one
  // whose assembly instance is bad, may be refilled by the next assembly.)
  SfcFeatureFeed feed;
  std::vector<SxfFeature> taken;
  std::thread taker([&] {
    while (true) {
      const SxfFeature* features = nullptr;
      std::size_t count = 0;
      const SfcFeatureFeed::Taken got = feed.Take(taken.size(), &features, &count);
      if (got == SfcFeatureFeed::Taken::kGone) return;
      while (taken.size() < count) taken.push_back(features[taken.size()]);
      feed.Release();
      if (got == SfcFeatureFeed::Taken::kEnded) return;
    }
  });
  SfcDocument fed;
  const bool read = ParseSfc(fuzz::BytesView(data, size), &fed, &error, &feed);
  taker.join();
  if (!read || fed.tables != file.document().tables || fed.assemblies != file.document().assemblies) std::abort();
  if (feed.ended() && (fed.assemblies.empty() || taken.size() != fed.assemblies.front().features.size() ||
                       !std::equal(taken.begin(), taken.end(), fed.assemblies.front().features.begin())))
    std::abort();
  return 0;
}
