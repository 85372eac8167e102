/*
 * Packs members into an LZH archive in memory and checks the bytes, first directly and then
 * through other programs. Header fields, the checksum and refused names are tested without outside
 * help. The last test writes finished archives to a scratch folder and lets lhasa and jlha test
 * and extract them, whichever of the two is installed.
 */
#include "fileio/lha_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <random>

#include "fileio/tests/archive_test_support.h"
#include "platform/atomic_file.h"

namespace fileio {
namespace {

using testing::HavePeer;
using testing::RunPeer;
using testing::ScratchFolder;

std::string MixedText(std::size_t size, unsigned seed) { return testing::SampleText(size, seed, true); }

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes on every
// run.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

TEST(LhaWriter, Crc16IsTheArcVariant) {
  // 0xBB3D is the published check value of this CRC for the nine digits.
  EXPECT_EQ(LhaCrc16("123456789"), 0xBB3D);
  EXPECT_EQ(LhaCrc16(""), 0);
}

TEST(LhaWriter, ChoosesStoredWhenCompressionDoesNotShrink) {
  struct Case {
    const char* what;
    std::string data;
    const char* method;
  } cases[] = {
      {"empty", "", "-lh0-"},
      {"random", RandomBytes(4000, 1), "-lh0-"},
      {"text", MixedText(20000, 2), "-lh5-"},
  };
  for (const Case& c : cases) {
    std::string archive;
    ASSERT_TRUE(AppendLhaMember(&archive, {"a.txt", c.data, 0x5A214000})) << c.what;
    // In a level 0 header the method name follows the size and checksum bytes, so it starts at
    // offset 2.
    EXPECT_EQ(archive.substr(2, 5), c.method) << c.what;
  }
}

// A refused name must leave the archive untouched. The longest allowed length itself is accepted.
TEST(LhaWriter, RefusesNamesALevel0HeaderCannotHold) {
  std::string archive;
  EXPECT_FALSE(AppendLhaMember(&archive, {"", "x", 0}));
  EXPECT_FALSE(AppendLhaMember(&archive, {std::string(kLhaMaxNameBytes + 1, 'a'), "x", 0}));
  EXPECT_TRUE(archive.empty());
  EXPECT_TRUE(AppendLhaMember(&archive, {std::string(kLhaMaxNameBytes, 'a'), "x", 0}));
}

// Both peers test the archive (CRC and decoding) and extract every member
// byte for byte.
TEST(LhaWriter, PeersTestAndExtractEveryArchive) {
  std::string block_edge;
  // Gives b at every seventh place and a elsewhere, so only two symbols occur.
  for (int i = 0; i < 70000; ++i) block_edge.push_back(static_cast<char>("ab"[i % 7 == 0]));
  struct Member {
    std::string name;
    std::string data;
  };
  // In the far matches case the repeated 5000 bytes lie 8000 back, just inside the 8192-byte
  // window of lh5.
  struct Case {
    const char* what;
    std::vector<Member> members;
  } cases[] = {
      {"empty member", {{"empty.mpz", ""}}},
      {"small", {{"small.txt", "hello hello hello hello world\n"}}},
      {"multi-block", {{"plan.mpz", MixedText(400000, 3)}}},
      {"stored", {{"noise.bin", RandomBytes(9000, 4)}}},
      {"one symbol", {{"zeros.bin", std::string(300000, '\0')}}},
      {"far matches", {{"far.bin", RandomBytes(5000, 5) + RandomBytes(3000, 6) + RandomBytes(5000, 5)}}},
      {"two symbols", {{"ab.txt", block_edge}}},
      {"several", {{"a.mpz", MixedText(30000, 7)}, {"a.mml", "render"}, {"b.txt", ""}}},
  };
  const bool lhasa = HavePeer("lhasa"), jlha = HavePeer("jlha");
  // One peer is enough; the test is skipped only when both are missing.
  if (!lhasa && !jlha) GTEST_SKIP() << "lhasa and jlha-utils are missing";
  for (const Case& c : cases) {
    ScratchFolder folder;
    std::string archive;
    for (const Member& m : c.members) ASSERT_TRUE(AppendLhaMember(&archive, {m.name, m.data, 0x5A214000}));
    FinishLhaArchive(&archive);
    ASSERT_TRUE(platform::WriteFileAtomically(folder.path() / "t.lzh", archive));
    std::vector<std::vector<std::string>> testers, extractors;
    if (lhasa) {
      testers.push_back({"lhasa", "t", "t.lzh"});
      extractors.push_back({"lhasa", "xq", "../t.lzh"});
    }
    if (jlha) {
      testers.push_back({"jlha", "t", "t.lzh"});
      extractors.push_back({"jlha", "x", "../t.lzh"});
    }
    for (const auto& argv : testers) EXPECT_EQ(RunPeer(argv, folder.path()), 0) << c.what << " " << argv[0];
    for (const auto& argv : extractors) {
      // Each peer extracts into a folder of its own, so files from one cannot pass for the
      // other's.
      const std::filesystem::path out = folder.path() / ("out_" + argv[0]);
      std::filesystem::create_directory(out);
      ASSERT_EQ(RunPeer(argv, out), 0) << c.what << " " << argv[0];
      for (const Member& m : c.members) {
        std::string bytes;
        ASSERT_TRUE(platform::ReadWholeFile(out / m.name, &bytes)) << c.what << " " << argv[0];
        // Compares inside EXPECT_TRUE, so a mismatch does not print both contents, which can be
        // 400000 bytes long.
        EXPECT_TRUE(bytes == m.data) << c.what << " " << argv[0] << " " << m.name;
      }
    }
  }
}

}  // namespace
}  // namespace fileio
