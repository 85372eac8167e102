/*
 * Tests how a plug-in file is judged before use: by its ELF header, its one exported generation
 * symbol, the texts in its info block, and the write permissions on the file and its folder.
 * CheckPluginBytes covers the contents and is fed damaged copies made in memory; CheckPluginFile
 * takes a path and is tried on built samples and on a copy in a temporary folder. The nm tool
 * serves as a second opinion on the symbol.
 */
#include "commands/optcmd/plugin_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/elf_file.h"

namespace command::optcmd {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, which CheckPluginBytes refuses, so the
// callers' first assertion on the bytes fails.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Both texts must have the same length, because a shift would move the ELF offsets and the file
// would be refused for the wrong reason. The search resumes one byte further on, so it ends even
// if the new text contains the old.
void ReplaceAll(std::string& bytes, std::string_view from, std::string_view to) {
  ASSERT_EQ(from.size(), to.size());
  for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1))
    bytes.replace(at, from.size(), to);
}

// The generation symbol as `nm -D` names it.
std::string NmGenerationSymbol(const std::string& path) {
  const std::string command = "nm -D --defined-only '" + path + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "nm missing";
  std::string found;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // The name follows the last space. On a line without spaces npos + 1 wraps to 0 and the whole
    // line is taken.
    const std::string name = text.substr(text.find_last_of(' ') + 1);
    // Nine letters plus three digits make 12. Matches are joined, so a file with two such symbols
    // yields 24 characters and fails the comparison.
    if (name.size() == 12 && name.rfind("VelOptCmd", 0) == 0) found += name;
  }
  ::pclose(pipe);
  return found;
}

// The match is on the tail alone: "VelOptCmd300" passes with nothing before it, a trailing space
// shifts the last twelve to "elOptCmd120 " and fails, and "elOptCmd120" is one character short.
TEST(OptionCommandGeneration, LastTwelveCharactersChooseItCaseSensitively) {
  const struct {
    const char* prog_id;
    Generation generation;
  } cases[] = {
      {"Acme.LineVelOptCmd120", Generation::kV120}, {"Acme.LineVelOptCmd130", Generation::kV130},
      {"Acme.LineVelOptCmd200", Generation::kV200}, {"VelOptCmd300", Generation::kV300},
      {"Acme.LineVelOptcmd120", Generation::kNone}, {"Acme.LineVELOPTCMD120", Generation::kNone},
      {"Acme.LineVelOptCmd120 ", Generation::kNone}, {"elOptCmd120", Generation::kNone},
      {"", Generation::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(GenerationOfProgId(c.prog_id), c.generation) << c.prog_id;
  EXPECT_EQ(InterfaceVersion(Generation::kV130), 130);
  EXPECT_EQ(GenerationSymbol(Generation::kV300), "VelOptCmd300");
}

TEST(OptionCommandFile, EachSampleIsReadWithoutLoadingAndAgreesWithNm) {
  const struct {
    const char* path;
    Generation generation;
    const char* symbol;
  } samples[] = {
      {OPTCMD_SAMPLE_120, Generation::kV120, "VelOptCmd120"},
      {OPTCMD_SAMPLE_130, Generation::kV130, "VelOptCmd130"},
      {OPTCMD_SAMPLE_200, Generation::kV200, "VelOptCmd200"},
      {OPTCMD_SAMPLE_300, Generation::kV300, "VelOptCmd300"},
      {OPTCMD_C_SAMPLE, Generation::kV200, "VelOptCmd200"},
  };
  for (const auto& s : samples) {
    const PluginCheck check = CheckPluginFile(s.path);
    ASSERT_TRUE(check) << s.path << ": " << check.why;
    EXPECT_EQ(check.info->generation, s.generation);
    EXPECT_EQ(NmGenerationSymbol(s.path), s.symbol);
    EXPECT_EQ(check.info->canonical_path, fs::canonical(s.path).string());
    EXPECT_EQ(GenerationOfProgId(check.info->prog_id), s.generation);
    EXPECT_EQ(check.info->company, "ORVANE tests");
    EXPECT_EQ(check.info->version, "1.0");
  }
  const PluginCheck check = CheckPluginFile(OPTCMD_SAMPLE_130);
  EXPECT_EQ(check.info->prog_id, "Orvane.SampleVelOptCmd130");
  EXPECT_EQ(check.info->name, "Sample command");
  EXPECT_EQ(check.info->caption, "Logs its calls and fires scripted events");
  EXPECT_EQ(check.info->product, "Sample");
}

// Each damaged copy starts from bytes that pass, so a refusal comes from its one change. The
// closing loop tries every length below 256, which takes in the whole 64-byte ELF header, and then
// steps by 97 to keep the run short.
TEST(OptionCommandFile, DamagedOrForeignBytesAreRefusedWithAReason) {
  const std::string good = ReadAll(OPTCMD_SAMPLE_130);
  ASSERT_TRUE(CheckPluginBytes(good));

  std::string text = "#!/bin/sh\necho hello\n";
  std::string foreign = good;
  foreign[0x12] = 40;  // ARM
  std::string executable = good;
  // The file type field of the ELF header: 2 is a fixed executable, 3 a shared object.
  executable[0x10] = 2;
  std::string no_generation = good;
  // This also alters the end of the ProgID, so the expected reason shows that the symbol is
  // examined first.
  ReplaceAll(no_generation, "VelOptCmd130", "XelOptCmd130");
  std::string two_generations = good;
  // Renames another export of the same length, leaving it beside the real VelOptCmd130.
  ReplaceAll(two_generations, "OrvSampleLog", "VelOptCmd120");
  std::string unterminated = good;
  const std::size_t prog_id = unterminated.find("Orvane.SampleVelOptCmd130");
  ASSERT_NE(prog_id, std::string::npos);
  // Overwrites the ProgID, its ending zero and the bytes after it, so the text has no end where
  // one is required.
  unterminated.replace(prog_id, 256, std::string(256, 'A'));
  std::string other_prog_id = good;
  // The longer pattern leaves the exported symbol alone, so symbol and ProgID now disagree.
  ReplaceAll(other_prog_id, "Orvane.SampleVelOptCmd130", "Orvane.SampleVelOptCmd131");
  std::string case_prog_id = good;
  ReplaceAll(case_prog_id, "Orvane.SampleVelOptCmd130", "Orvane.SampleVelOptcmd130");

  const struct {
    const char* name;
    const std::string& bytes;
    const char* why;
  } cases[] = {
      {"text", text, "not a 64-bit ELF file"},
      {"foreign machine", foreign, "built for another machine"},
      {"executable", executable, "not a shared object"},
      {"no generation symbol", no_generation, "no generation symbol"},
      {"two generation symbols", two_generations, "more than one generation symbol"},
      {"unterminated info", unterminated, "unterminated text in the info block"},
      {"other ProgID", other_prog_id, "the ProgID does not end with"},
      {"ProgID differs in case", case_prog_id, "the ProgID does not end with"},
  };
  for (const auto& c : cases) {
    const PluginCheck check = CheckPluginBytes(c.bytes);
    EXPECT_FALSE(check) << c.name;
    // A prefix test, since a reason may continue with details after the listed words.
    EXPECT_EQ(check.why.rfind(c.why, 0), 0u) << c.name << ": " << check.why;
  }
  // Every truncation of a good file is refused, never read past its end.
  for (std::size_t size = 0; size < good.size(); size += size < 256 ? 1 : 97)
    EXPECT_FALSE(CheckPluginBytes(std::string_view(good).substr(0, size))) << size;
}

// Gives each test its own copy of a sample, so modes can be changed and files deleted without
// touching the built one. Modes are set explicitly because mkdtemp makes the folder 0700.
class PluginFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
    char pattern[] = "/tmp/optcmd_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
    ::chmod(folder.c_str(), 0755);
    file = folder + "/sample.so";
    fs::copy_file(OPTCMD_SAMPLE_200, file);
    ::chmod(file.c_str(), 0755);
  }
  void TearDown() override {
    ::chmod(folder.c_str(), 0755);
    fs::remove_all(folder);
  }
  std::string folder, file;
};

// Write permission for the group (0775) or for others (0757) is enough to refuse the file. The
// file's mode is put back before the folder is opened up, so that the folder is the sole cause of
// the next refusal.
TEST_F(PluginFolder, WhoMayWriteTheFileOrFolderDecides) {
  EXPECT_TRUE(CheckPluginFile(file));

  ::chmod(file.c_str(), 0775);
  EXPECT_EQ(CheckPluginFile(file).why, "writable by other users");
  ::chmod(file.c_str(), 0757);
  EXPECT_EQ(CheckPluginFile(file).why, "writable by other users");
  ::chmod(file.c_str(), 0755);

  ::chmod(folder.c_str(), 0777);
  EXPECT_EQ(CheckPluginFile(file).why, "its folder is writable by other users");
  ::chmod(folder.c_str(), 0755);

  EXPECT_EQ(CheckPluginFile(folder).why, "its folder is writable by other users")
      << "/tmp itself is the folder of the folder";
  // Here the parent folder is 0755, so the permission checks pass and the file type becomes the
  // reason.
  const std::string inner = folder + "/inner";
  fs::create_directory(inner);
  ::chmod(inner.c_str(), 0755);
  EXPECT_EQ(CheckPluginFile(inner).why, "not a regular file");
}

TEST_F(PluginFolder, LinksAreFollowedAndVanishedFilesRefused) {
  const std::string link = folder + "/link.so";
  fs::create_symlink(file, link);
  const PluginCheck check = CheckPluginFile(link);
  ASSERT_TRUE(check) << check.why;
  EXPECT_EQ(check.info->canonical_path, fs::canonical(file).string());

  // The link now dangles, and is reported just like a missing file or an empty path.
  fs::remove(file);
  EXPECT_EQ(CheckPluginFile(link).why, "the file does not exist");
  EXPECT_EQ(CheckPluginFile(file).why, "the file does not exist");
  EXPECT_EQ(CheckPluginFile("").why, "the file does not exist");
}

TEST(ElfFile, SectionAndSymbolReadersStayInsideTheBytes) {
  const std::string good = ReadAll(OPTCMD_SAMPLE_120);
  const auto object = platform::ReadElfSharedObject(good);
  ASSERT_TRUE(object);
  EXPECT_EQ(object->machine, platform::HostElfMachine());
  EXPECT_TRUE(platform::FindElfSection(good, ".dynsym"));
  EXPECT_FALSE(platform::FindElfSection(good, ".no_such_section"));
  // Adding 64 to ~0 - 4 wraps round to 59, which would look like an end inside the file. The
  // reader has to refuse the range despite that.
  platform::ElfExport outside{"x", ~std::uint64_t{0} - 4, 64, 1};
  EXPECT_FALSE(platform::ElfSymbolBytes(good, outside));
}

}  // namespace
}  // namespace command::optcmd
