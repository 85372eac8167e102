// Conversion speed of record texts between CP932 and UTF-8.
#include <benchmark/benchmark.h>

#include "platform/cp932.h"

namespace {

void BM_Cp932ToUtf8(benchmark::State& state) {
  std::string text;
  // A hex escape takes in every hex digit after it, so the space following \x61 also ends that
  // escape.
  for (int i = 0; i < 100; ++i) text += "\x94\xbc\x8c\x61 R=100.5 \xb7\xac\xdd\xbe\xd9 ";
  for (auto _ : state) benchmark::DoNotOptimize(platform::Cp932ToUtf8(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Cp932ToUtf8);

void BM_Utf8ToCp932(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "半径 R=100.5 ｷｬﾝｾﾙ ";
  for (auto _ : state) benchmark::DoNotOptimize(platform::Utf8ToCp932(text));
  // The rate counts input bytes: 3,100 of UTF-8 here against 1,900 of CP932 above, so equal bytes
  // per second mean fewer characters here.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8ToCp932);

}  // namespace
