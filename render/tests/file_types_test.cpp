/*
 * Checks how the render file types are registered with the desktop and how a claim on an extension
 * is found in the MIME database's globs2 text. The fixture points the XDG folders into a temporary
 * folder, so registering touches neither the user's nor the system's real database. CheckFileType
 * gives the answer the tests turn on: 0 when nobody claims the extension, 1 when this program does
 * and -1 when another program does. External desktop tools confirm the result where they are
 * installed.
 */
#include "render/files/file_types.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/atomic_file.h"
#include "render/tests/render_test_support.h"

namespace render {
namespace {

bool HaveTool(const char* name) {
  // The shell's own lookup answers through its exit status; its output is thrown away.
  const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Returns what the command printed, without the line ends at its tail. The status is the raw value
// from pclose, where 0 means a normal exit with code 0, and it stays untouched if the pipe cannot
// be opened.
std::string RunCommand(const std::string& command, int* status = nullptr) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int code = ::pclose(pipe);
    if (status) *status = code;
  }
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  return output;
}

// The user's and the system's XDG folders, all inside a temporary folder.
class FileTypes : public ::testing::Test {
 protected:
  FileTypes() {
    Keep("XDG_DATA_HOME", folder.path() / "data");
    Keep("XDG_CONFIG_HOME", folder.path() / "config");
    Keep("XDG_DATA_DIRS", folder.path() / "system");
  }
  ~FileTypes() override {
    // An empty saved value means the variable was not set. One that was set but empty is also
    // removed, which the XDG rules treat alike.
    for (const auto& [name, value] : kept_) {
      if (value.empty()) {
        ::unsetenv(name.c_str());
      } else {
        ::setenv(name.c_str(), value.c_str(), 1);
      }
    }
  }
  // Call it once per variable: values are restored in the order they were kept, so a second call
  // would put the temporary value back last.
  void Keep(const std::string& name, const std::filesystem::path& value) {
    const char* old = std::getenv(name.c_str());
    kept_.emplace_back(name, old ? old : "");
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  // Another program's MIME type for an extension, in the system database.
  void ClaimBySystem(const char* type, const char* extension) {
    std::filesystem::create_directories(folder.path() / "system" / "mime");
    // Appends, so several claims can be gathered; one reads 50:application/x-matlab-data:*.mat.
    std::ofstream(folder.path() / "system" / "mime" / "globs2", std::ios::app)
        << "50:" << type << ":*" << extension << "\n";
  }
  // A path the desktop entry must quote.
  std::filesystem::path program = "/opt/orvane 2/bin/or$vane%";
  testing::TempFolder folder;

 private:
  std::vector<std::pair<std::string, std::string>> kept_;
};

TEST(FileTypeGlobs, ClaimOfExtensionTakesTheHeaviestFirstGlob) {
  struct Case {
    const char* globs2;
    int weight;
    const char* type;
  };
  // A weight of -1 with no type means no claim. That is the answer for empty text, for lines
  // lacking a part, for a longer extension such as .mmlx and for a negative weight. The last case
  // also ends without a line break.
  const Case cases[] = {
      {"", -1, ""},
      {"# comment\n50:a/b:*.mml\n", 50, "a/b"},
      {"50:a/b:*.MML\n", 50, "a/b"},                     // case ignored
      {"60:a/b:*.MML:cs\n50:c/d:*.mml\n", 50, "c/d"},   // case-sensitive glob misses
      {"40:a/b:*.mml\r\n60:c/d:*.mml\r\n", 60, "c/d"},
      {"50:a/b:*.mml\n50:c/d:*.mml\n", 50, "a/b"},      // the first on equal weight
      {"50:a/b\n:*.mml\nno colon\n50:a/b:*.mmlx\n", -1, ""},
      {"-5:a/b:*.mml", -1, ""},
  };
  for (const Case& c : cases) {
    const GlobClaim claim = ClaimOfExtension(c.globs2, ".mml");
    EXPECT_EQ(claim.weight, c.weight) << c.globs2;
    EXPECT_EQ(claim.mime_type, c.type) << c.globs2;
  }
}

TEST_F(FileTypes, RegisterCheckAndUnregister) {
  // Skipped, not failed, on a machine without the tool.
  if (!HaveTool("update-mime-database")) GTEST_SKIP() << "no update-mime-database";
  EXPECT_EQ(CheckFileType(RenderFileType::kRenderFile), 0);
  ASSERT_TRUE(RegisterFileType(RenderFileType::kRenderFile, program));
  EXPECT_EQ(CheckFileType(RenderFileType::kRenderFile), 1);
  EXPECT_EQ(CheckFileType(RenderFileType::kLightLibrary), 0);

  const auto desktop = folder.path() / "data" / "applications" / "orvane-render-file.desktop";
  ASSERT_TRUE(std::filesystem::exists(desktop));
  // The installed program's entry, with its drawing types, stays in view.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "data" / "applications" / "orvane.desktop"));
  if (HaveTool("desktop-file-validate")) {
    int status = -1;
    // Error output is joined in, so a failed check shows the validator's reasons.
    const std::string out = RunCommand("desktop-file-validate '" + desktop.string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
  }
  if (HaveTool("xdg-mime")) {
    EXPECT_EQ(RunCommand("xdg-mime query default application/x-orvane-render-file"),
              "orvane-render-file.desktop");
  }

  ASSERT_TRUE(UnregisterFileType(RenderFileType::kRenderFile));
  EXPECT_EQ(CheckFileType(RenderFileType::kRenderFile), 0);
  if (HaveTool("xdg-mime")) {
    EXPECT_EQ(RunCommand("xdg-mime query default application/x-orvane-render-file"), "");
  }
}

TEST_F(FileTypes, StartUpLeavesTypesOfOtherProgramsAlone) {
  if (!HaveTool("update-mime-database")) GTEST_SKIP() << "no update-mime-database";
  ClaimBySystem("application/x-matlab-data", ".mat");
  EXPECT_EQ(CheckFileType(RenderFileType::kMaterialLibrary), -1);
  // Start-up takes the two free extensions and passes over the one already claimed.
  RegisterRenderFileTypes(program);
  EXPECT_EQ(CheckFileType(RenderFileType::kRenderFile), 1);
  EXPECT_EQ(CheckFileType(RenderFileType::kLightLibrary), 1);
  EXPECT_EQ(CheckFileType(RenderFileType::kMaterialLibrary), -1);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "data" / "mime" / "packages" /
                                       "orvane-material-library.xml"));

  // Taking the type over (the settings sheet asks first) and giving it back
  // leaves the other program's claim as it was.
  ASSERT_TRUE(RegisterFileType(RenderFileType::kMaterialLibrary, program));
  ASSERT_TRUE(UnregisterFileType(RenderFileType::kMaterialLibrary));
  // Back to -1, not 0: the system's entry was outweighed for a while, never removed.
  EXPECT_EQ(CheckFileType(RenderFileType::kMaterialLibrary), -1);
}

}  // namespace
}  // namespace render
