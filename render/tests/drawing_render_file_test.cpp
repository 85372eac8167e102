/*
 * Checks that a drawing's render tables travel with it: they are written to an .mml file beside
 * the drawing on saving and read back on opening. Some tests go through whole drawing saves and
 * opens, where the installed file hooks do the work, and others call the read and write functions
 * directly to reach version differences, damage and failed writes. The fixture replaces the
 * version warning with a counter and records messages, so nothing waits for a user. Hooks, warning
 * interface, profile and session flags are process-wide, so the fixture sets them up for each
 * test.
 */
#include "render/drawing_render_file.h"

#include <gtest/gtest.h>

#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_io.h"
#include "fileio/new_drawing.h"
#include "platform/atomic_file.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/mml_version_dialog.h"
#include "render/tests/render_test_support.h"
#include "ui/command_dialog.h"

namespace render {
namespace {

using document::COrvaneDoc;

class CountingUi : public RenderFileUi {
 public:
  void ShowVersionWarning() override { ++warnings; }
  int warnings = 0;
};

class DrawingRenderFile : public ::testing::Test {
 protected:
  DrawingRenderFile() : profile(store, "Software\\TeskSystem\\VEL-MOR4") {
    platform::SetAppProfile(&profile);
    fileio::SetFileHooks(&hooks);
    // The flags outlive a test, and one test below turns quiet_open on, so they start cleared.
    fileio::SessionFlags() = {};
    SetRenderFileUi(&ui);
    // Points the temporary path into the test's own folder, which is removed with it.
    profile.WriteString("General", "TmpPath", (folder.path() / "tmp").string());
    std::filesystem::create_directories(folder.path() / "tmp");
  }
  ~DrawingRenderFile() override {
    // The hooks, the counter and the profile are members, so their pointers are withdrawn before
    // they are destroyed.
    SetRenderFileUi(nullptr);
    fileio::SetFileHooks(nullptr);
    platform::SetAppProfile(nullptr);
  }

  void NewDoc(COrvaneDoc* doc, fileio::DrawingFileState* state) {
    ASSERT_TRUE(fileio::NewDrawing(doc, state));
  }
  static RenderData Data(const COrvaneDoc& doc) {
    return RenderData(doc.reference_expansion().tables);
  }
  // The edit works on a separate RenderData, so it reaches the document only through the copy back
  // at the end. The parameter is a plain function pointer, so the lambdas passed in cannot capture
  // anything.
  static void Change(COrvaneDoc& doc, void (*edit)(RenderData&)) {
    RenderData data = Data(doc);
    edit(data);
    data.CopyTo(doc.reference_expansion().tables);
  }

  platform::SettingsStore store;
  platform::Profile profile;
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
  RenderFileHooks hooks;
  CountingUi ui;
  testing::TempFolder folder;
};

TEST_F(DrawingRenderFile, NewDrawingsHaveDefaultTables) {
  COrvaneDoc doc;
  const RenderData data = Data(doc);
  EXPECT_EQ(data.lights[0].Kind, 0);
  EXPECT_EQ(data.lights[0].Intensity, 0.0) << "light 0 stays all zero";
  EXPECT_EQ(data.lights[255].Intensity, 1.0) << "all 256 light slots";
  EXPECT_EQ(data.materials[0].Ambient, 0.2);
  EXPECT_EQ(data.materials[7].RefractiveIndex, 1.0);
  EXPECT_EQ(data.fog.End, 100.0);
  EXPECT_EQ(data.background.BackTilesX, 1.0);
}

TEST_F(DrawingRenderFile, SavedAndOpenedWithTheDrawing) {
  COrvaneDoc doc;
  fileio::DrawingFileState state;
  NewDoc(&doc, &state);
  Change(doc, [](RenderData& d) {
    d.lights[5].Kind = 2;
    d.materials[3].Transparency = 0.5;
    d.fog.On = 1;
    d.background.BackKind = 128;
  });
  ASSERT_TRUE(fileio::SaveDrawing(folder.path() / "PLAN.MPZ", &doc, &state));
  // The extension is replaced, not appended: PLAN.MPZ gives PLAN.mml.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "PLAN.mml"));

  COrvaneDoc back;
  fileio::DrawingFileState back_state;
  ASSERT_TRUE(fileio::OpenDrawing(folder.path() / "PLAN.MPZ", &back, &back_state));
  const RenderData data = Data(back);
  EXPECT_EQ(data.lights[5].Kind, 2);
  EXPECT_EQ(data.materials[3].Transparency, 0.5);
  EXPECT_EQ(data.fog.On, 1);
  EXPECT_EQ(data.background.BackKind, 128);
  // A file this program has just written must not count as another version.
  EXPECT_EQ(ui.warnings, 0);
  EXPECT_TRUE(services.messages.empty());

  // All back to the defaults: there is nothing to store, and the render
  // file beside the drawing is left as it was (a save never deletes it),
  // for an MPX as for an MPZ.
  std::string kept;
  ASSERT_TRUE(platform::ReadWholeFile(folder.path() / "PLAN.mml", &kept));
  // Replaces the whole set of tables, not single fields, by a default-built one.
  Change(back, [](RenderData& d) { d = RenderData(); });
  for (const char* name : {"PLAN.MPZ", "PLAN.MPX"}) {
    ASSERT_TRUE(fileio::SaveDrawing(folder.path() / name, &back, &back_state)) << name;
    std::string after;
    ASSERT_TRUE(platform::ReadWholeFile(folder.path() / "PLAN.mml", &after)) << name;
    EXPECT_EQ(after, kept) << name;
  }
}

TEST_F(DrawingRenderFile, OtherVersionsWarnOnceUnlessTurnedOffOrQuiet) {
  COrvaneDoc doc;
  fileio::DrawingFileState state;
  NewDoc(&doc, &state);
  ASSERT_TRUE(fileio::SaveDrawing(folder.path() / "a.mpz", &doc, &state));
  // Written as A.MML beside a.mpz, so the reader has to find the render file whatever the case of
  // its name.
  ASSERT_TRUE(platform::WriteFileAtomically(folder.path() / "A.MML", testing::Fixture("light160.mml")));

  struct Case {
    int diff_dlg;
    bool quiet;
    int warnings;
  };
  // The warning needs both DiffDlg at 0 and an open that is not quiet; either one alone suppresses
  // it.
  for (const Case& c : {Case{0, false, 1}, Case{1, false, 0}, Case{0, true, 0}}) {
    ui.warnings = 0;
    profile.WriteInt("Render", "DiffDlg", c.diff_dlg);
    fileio::SessionFlags().quiet_open = c.quiet;
    EXPECT_TRUE(ReadDrawingRenderFile(doc, folder.path() / "a.mpz"));
    EXPECT_EQ(ui.warnings, c.warnings) << c.diff_dlg << c.quiet;
    // The tables are read in every case, whether or not a warning was shown.
    EXPECT_EQ(Data(doc).lights[7].Kind, 1);
    EXPECT_EQ(Data(doc).lights[7].Intensity, 1.0);
  }
}

TEST_F(DrawingRenderFile, DamagedFilesAreReportedAndTheDrawingKeepsValidTables) {
  COrvaneDoc doc;
  ASSERT_TRUE(platform::WriteFileAtomically(folder.path() / "b.mml",
                                            testing::Fixture("negative_size.mml")));
  // A mark in the old tables: if it is still there after the read, the material table was not
  // replaced.
  Change(doc, [](RenderData& d) { d.materials[1].Flags = 9; });
  EXPECT_TRUE(ReadDrawingRenderFile(doc, folder.path() / "b.mpz"));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].text.find(std::string(platform::MessageText(40101))),
            std::string::npos);
  // The light stored in the damaged file still comes through, while the material goes back to its
  // default flags.
  EXPECT_EQ(Data(doc).lights[5].Kind, 2);
  EXPECT_EQ(Data(doc).materials[1].Flags, 0);
}

TEST_F(DrawingRenderFile, AFailedWriteIsReported) {
  COrvaneDoc doc;
  Change(doc, [](RenderData& d) { d.fog.Mode = 2; });
  // A folder that is not empty takes the place of c.mml, so the file cannot be put there.
  std::filesystem::create_directories(folder.path() / "c.mml" / "x");
  EXPECT_FALSE(WriteDrawingRenderFile(doc, folder.path() / "c.mpz"));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].text.find("ファイルの書き込みエラーです。"), std::string::npos);
}

TEST_F(DrawingRenderFile, VersionWarningWritesItsChoiceOnClosing) {
  // Plays the user in place of a modal loop: ticks the box, presses OK and hands back the result.
  ui::SetModalRunner([](ui::DialogModel& dialog) {
    dialog.Open();
    dialog.UserSetChecked(kMmlVersionDontShow, true);
    dialog.PressButton(1);
    return dialog.result();
  });
  SetRenderFileUi(nullptr);  // the dialog-kit warning
  COrvaneDoc doc;
  ASSERT_TRUE(platform::WriteFileAtomically(folder.path() / "d.mml",
                                            testing::Fixture("material1400.mml")));
  ReadDrawingRenderFile(doc, folder.path() / "d.mpz");
  // The fallback is 0, so a 1 must have been stored.
  EXPECT_EQ(profile.GetInt("Render", "DiffDlg", 0), 1);
  ui::SetModalRunner(nullptr);

  CMmlVersionDlg dialog;
  dialog.Open();
  EXPECT_EQ(dialog.caption(), "MMLファイルのバージョンが違います");
  dialog.UserSetChecked(kMmlVersionDontShow, false);
  dialog.PressButton(2);
  // Button 2 stores the choice as well. The fallback is 1 this time, so the 0 must come from the
  // profile.
  EXPECT_EQ(profile.GetInt("Render", "DiffDlg", 1), 0);
}

}  // namespace
}  // namespace render
