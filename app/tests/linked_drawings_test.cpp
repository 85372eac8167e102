/*
 * Exercises linked drawings through the application: a small symbol file on a mapped drive is
 * rewritten with a new coordinate, and the reload calls must pick it up or leave it according to
 * the update settings. A second test opens an archive, a drawing and a reference copy directly by
 * path.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/tests/app_test_support.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/linked_file_cache.h"
#include "platform/paths.h"
#include "platform/user_services.h"

namespace {

namespace fs = std::filesystem;

class LinkedDrawingsTest : public AppTest {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at once out of each other's folder.
    root = fs::temp_directory_path() / ("orv_app_linked_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "tmp");
    platform::DefaultPathMapper().MapDrive('R', root);
    app->drawing_documents().set_temporary_folder(root / "tmp");
    WriteSymbol(1);
  }
  void TearDown() override { fs::remove_all(root); }
  // x is both the stored coordinate and the size of the time shift, so a test can tell from the
  // record which version was loaded.
  void WriteSymbol(double x) {
    document::COrvaneDoc doc;
    ASSERT_EQ(doc.InitDrawingData(100), 1);
    geometry::PrimitiveRecord line{};
    line.set_type(geometry::OBJ_LINE);
    line.set_nrec(1);
    line.Set<double>(16, x);
    doc.AddPrimitive(1, &line);
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::SaveDrawing(root / "s.mpz", &doc, &state));
    // Two saves may fall within one tick of the file clock. Moving the time on by x * 10 seconds,
    // 20 for x = 2, keeps the change visible.
    fs::last_write_time(root / "s.mpz",
                        fs::last_write_time(root / "s.mpz") + std::chrono::seconds(static_cast<int>(x) * 10));
  }

  fs::path root;
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
};

TEST_F(LinkedDrawingsTest, ReloadsRunByTheirModesAndIntervals) {
  ASSERT_NE(app->LoadSymbol("R:\\s.mpz"), nullptr);
  // The lookup ignores case, and a second load gives the entry already held.
  EXPECT_EQ(app->FindSymbol("R:\\S.MPZ"), app->LoadSymbol("R:\\s.mpz"));
  app->settings.nSymbolUpdate = 1;
  app->settings.SymbolUpdateTime = 30;
  app->settings.nOverlayUpdate = 0;
  app->settings.nImageUpdate = 0;
  WriteSymbol(2);
  EXPECT_EQ(app->RunTimedReloads(10), 0);  // the interval has not passed
  EXPECT_EQ(app->RunRepaintReloads(nullptr), 0);
  EXPECT_EQ(app->RunTimedReloads(40), 1);
  EXPECT_EQ(app->settings.nSymbolUpdate, 1);
  EXPECT_EQ(app->FindSymbol("R:\\s.mpz")->document->records()[0].Get<double>(16), 2);

  app->settings.nSymbolUpdate = 2;
  WriteSymbol(3);
  // In mode 2 even a long wait reloads nothing; the repaint does it.
  EXPECT_EQ(app->RunTimedReloads(1000), 0);
  EXPECT_EQ(app->RunRepaintReloads(nullptr), 1);
  EXPECT_EQ(app->settings.nSymbolUpdate, 2);

  app->settings.nSymbolUpdate = 0;
  WriteSymbol(4);
  EXPECT_EQ(app->RunTimedReloads(5000) + app->RunRepaintReloads(nullptr), 0);
  EXPECT_EQ(app->ReloadChangedSymbols(), 1);  // the clean-up still reloads

  EXPECT_EQ(app->PurgeUnusedSymbols(), 1);
  EXPECT_EQ(app->FindSymbol("R:\\s.mpz"), nullptr);
  EXPECT_TRUE(app->drawing_documents().drawings().empty());
}

TEST_F(LinkedDrawingsTest, ArchivesGiveNoDocument) {
  std::ofstream(root / "a.ZiP") << "x";
  EXPECT_EQ(app->OpenDocumentFile(root / "a.ZiP"), nullptr);
  fileio::OpenedDrawing* drawing = app->OpenDocumentFile(root / "s.mpz");
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(app->IsDocumentOpen(root / "S.MPZ"), 1);
  fileio::OpenedDrawing* copy = app->OpenReferenceFile(root / "s.mpz");
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->state->path.empty());
  // The temporary folder holds no leftovers once the reference is open.
  EXPECT_TRUE(fs::is_empty(root / "tmp"));
}

}  // namespace
