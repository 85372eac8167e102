/*
 * Runs the commands that read and write a render file on a real drawing, with the dialogs and user
 * messages replaced by recorders. The fixture installs its profile and dialogs as global hooks and
 * clears the remembered folder, so a test does not depend on the one before it. Tests change the
 * scene by taking the drawing's tables into a RenderData, editing that and storing it back with
 * CopyTo. They then check the returned flag, the files on disk and what the dialogs were asked.
 */
#include "render/render_file_commands.h"

#include <gtest/gtest.h>

#include "app/input_method_off.h"
#include "app/orvane_app.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "fileio/new_drawing.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/drawing_render_file.h"
#include "render/tests/render_test_support.h"

namespace render {
namespace {

// Answers both dialogs with one preset path and records the start and filter of the request. An
// empty answer stands for Cancel and is the state until a test sets a path.
class ScriptedDialogs : public RenderFileDialogs {
 public:
  std::optional<std::filesystem::path> AskOpen(const std::string& start,
                                               const std::string& filter) override {
    starts.push_back(start);
    filters.push_back(filter);
    return answer;
  }
  std::optional<std::filesystem::path> AskSave(const std::string& start,
                                               const std::string& filter) override {
    // Goes through AskOpen so that opens and saves share one sequence and back() is the latest
    // dialog of either kind.
    return AskOpen(start, filter);
  }
  std::optional<std::filesystem::path> answer;
  std::vector<std::string> starts, filters;
};

class RenderFileCommands : public ::testing::Test {
 protected:
  RenderFileCommands() : profile(store, "test") {
    platform::SetAppProfile(&profile);
    SetRenderFileDialogs(&dialogs);
    SetLastRenderFileFolder({});
    fileio::DrawingFileState state;
    EXPECT_TRUE(fileio::NewDrawing(&doc, &state));
  }
  ~RenderFileCommands() override {
    // The hooks point at members of this fixture, so they are cleared here, before those members
    // are destroyed.
    SetRenderFileDialogs(nullptr);
    platform::SetAppProfile(nullptr);
  }
  RenderData Data() const { return RenderData(doc.reference_expansion().tables); }

  platform::SettingsStore store;
  platform::Profile profile;
  platform::RecordingUserServices services;
  // Declared after services, whose address it holds, and therefore destroyed before it.
  platform::ScopedUserServices scoped{&services};
  ScriptedDialogs dialogs;
  document::COrvaneDoc doc;
  testing::TempFolder folder;
};

TEST_F(RenderFileCommands, WrittenUnderMmlAndReadBackIntoAnotherDrawing) {
  RenderData data = Data();
  data.lights[5].Kind = 2;
  data.fog.On = 1;
  data.CopyTo(doc.reference_expansion().tables);
  dialogs.answer = folder.path() / "scene.txt";
  EXPECT_TRUE(WriteRenderFileCommand(&doc));
  // The extension of the answer is replaced: scene.txt is written as scene.mml.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "scene.mml"));
  // No folder is remembered yet, so the dialog starts from the bare pattern.
  EXPECT_EQ(dialogs.starts.back(), "*.mml");
  EXPECT_NE(dialogs.filters.back().find("*.mml"), std::string::npos);
  // The next dialog starts in the folder used.
  EXPECT_EQ(LastRenderFileFolder(), folder.path());

  // A second, new drawing, so that the values checked at the end come from the file.
  document::COrvaneDoc other;
  fileio::DrawingFileState state;
  ASSERT_TRUE(fileio::NewDrawing(&other, &state));
  dialogs.answer = folder.path() / "scene.mml";
  EXPECT_TRUE(ReadRenderFileCommand(&other));
  EXPECT_EQ(dialogs.starts.back(), (folder.path() / "*.mml").string());
  const RenderData read(other.reference_expansion().tables);
  EXPECT_EQ(read.lights[5].Kind, 2);
  EXPECT_EQ(read.fog.On, 1);
}

TEST_F(RenderFileCommands, NoDrawingBeepsAndCancelChangesNothing) {
  EXPECT_FALSE(ReadRenderFileCommand(nullptr));
  EXPECT_FALSE(WriteRenderFileCommand(nullptr));
  EXPECT_EQ(services.beeps.size(), 2u);
  // A null drawing is refused before a dialog is shown, with one beep for each command.
  EXPECT_TRUE(dialogs.starts.empty());
  RenderData data = Data();
  data.lights[5].Kind = 2;
  data.CopyTo(doc.reference_expansion().tables);
  dialogs.answer.reset();
  EXPECT_FALSE(ReadRenderFileCommand(&doc));
  EXPECT_EQ(Data().lights[5].Kind, 2);
  // A cancelled dialog does not set the remembered folder.
  EXPECT_TRUE(LastRenderFileFolder().empty());
}

TEST_F(RenderFileCommands, AFailedWriteIsReported) {
  RenderData data = Data();
  data.lights[5].Kind = 2;
  data.CopyTo(doc.reference_expansion().tables);
  // The parent folder is never created, so the write cannot succeed.
  dialogs.answer = folder.path() / "missing" / "scene.mml";
  EXPECT_FALSE(WriteRenderFileCommand(&doc));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].text.find("scene.mml"), std::string::npos);
}

// After the save dialog, chosen or cancelled, the input method goes off when
// the application asks for it after dialogs; reading leaves it alone.
TEST_F(RenderFileCommands, TheSaveDialogSwitchesTheInputMethodOff) {
  COrvaneApp app;
  int closed = 0;
  SetInputMethodCloser([&closed] { ++closed; });
  struct Case {
    int auto_off;
    bool chosen, write;
    int closed;
  };
  const Case cases[] = {
      {1, true, true, 1}, {1, false, true, 1}, {0, true, true, 0}, {1, true, false, 0}};
  for (const Case& c : cases) {
    app.settings.bAutoIMEOff = c.auto_off;
    closed = 0;
    // Cleared in each round, or a cancelled row would inherit the path of the row before.
    dialogs.answer.reset();
    if (c.chosen) dialogs.answer = folder.path() / "scene.mml";
    if (c.write) WriteRenderFileCommand(&doc);
    else ReadRenderFileCommand(&doc);
    EXPECT_EQ(closed, c.closed) << c.auto_off << c.chosen << c.write;
  }
  // The closer refers to the local counter and must not outlive it.
  SetInputMethodCloser(nullptr);
}

}  // namespace
}  // namespace render
