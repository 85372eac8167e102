// Replays kept fuzzer inputs through the fuzz targets without libFuzzer, so
// the ordinary (g++, sanitizer) test build checks every input that ever made
// a target fail. One program holds every target's entry (orv_fuzz_target in
// cmake/Orvane.cmake); the first argument names the target, the others are
// files or folders (every file inside, in name order); a crash is the
// sanitizer's, an unknown target or a missing or empty corpus a failure.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

using FuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

#define ORV_FUZZ_ENTRY(name) extern "C" int orv_fuzz_entry_##name(const std::uint8_t* data, std::size_t size);
#include ORV_FUZZ_REPLAY_ENTRIES
#undef ORV_FUZZ_ENTRY

namespace {

struct NamedEntry {
  std::string_view name;
  FuzzEntry entry;
};

#define ORV_FUZZ_ENTRY(name) {#name, &orv_fuzz_entry_##name},
constexpr NamedEntry kEntries[] = {
#include ORV_FUZZ_REPLAY_ENTRIES
};
#undef ORV_FUZZ_ENTRY

FuzzEntry FindEntry(std::string_view name) {
  for (const NamedEntry& named : kEntries)
    if (named.name == name) return named.entry;
  return nullptr;
}

bool Replay(FuzzEntry entry, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A copy of exactly the file's size, so reads past the end are caught.
  std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
  entry(input.empty() ? nullptr : input.data(), input.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <target> <file or folder>...\n", argv[0]);
    return 1;
  }
  const FuzzEntry entry = FindEntry(argv[1]);
  if (entry == nullptr) {
    std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
    return 1;
  }
  std::vector<std::filesystem::path> files;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path arg = argv[i];
    std::error_code error;
    if (std::filesystem::is_directory(arg, error)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(arg, error))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else if (std::filesystem::is_regular_file(arg, error)) {
      files.push_back(arg);
    } else {
      std::fprintf(stderr, "no such corpus: %s\n", argv[i]);
      return 1;
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "no inputs to replay\n");
    return 1;
  }
  for (const auto& file : files) {
    if (!Replay(entry, file)) {
      std::fprintf(stderr, "cannot read %s\n", file.c_str());
      return 1;
    }
  }
  std::printf("replayed %zu inputs\n", files.size());
  return 0;
}
