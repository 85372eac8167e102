#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/orvane_doc.h"
#include "document/property_records.h"
#include "document/text_field_codes.h"
#include "platform/cp932.h"
#include "text/text_services.h"

namespace document {
namespace {

std::string Cp(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

class DocumentFieldCodesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc.InitDrawingData(1000), 1);
    PageSettings& page = doc.page_settings();
    page.drawing_scale = 0.02;  // 1:50
    page.annotation_ratio = 0.5;
    page.paper_size_index = 3;  // A2
    page.paper_orientation = 1;
    doc.set_file_path("/home/user/plans/house.mpz");
    doc.set_comment(Cp("一階"));
    ASSERT_GE(doc.AddPropertyRecords(kDrawingPropertyOwner, kPropertyString, 0, "Owner",
                                     Cp("山田"), 5, 0),
              0);
    ASSERT_GE(doc.AddPropertyRecords(kDrawingPropertyOwner, kPropertyBytes, 0, "Blob", "xyz", 3,
                                     0),
              0);
  }

  std::string Shown(std::string_view stored) {
    const int t = doc.AddText(stored, 0, 0, 0);
    std::string s;
    doc.GetTextString(doc.RecordAt(t), &s, nullptr);
    return s;
  }

  COrvaneDoc doc;
  BasicTextStyles styles;
  ScopedTextStyles scoped{&styles};
};

TEST_F(DocumentFieldCodesTest, CodesShowTheDrawingsFacts) {
  struct Case {
    std::string stored, shown;
  };
  const Case cases[] = {
      {"{TCODE:PaperScale}", "1:50"},
      {"{TCODE:DrawingScale}", "1:100"},
      {"{TCODE:PaperSizeName} {TCODE:PaperSizeX}x{TCODE:PaperSizeY}", "A2 420x594"},
      {"{TCODE:PaperOrientation}", Cp("縦")},
      {"{TCODE:FileName} {TCODE:DrawingName} {TCODE:PathName}", "house.mpz house /home/user/plans/"},
      {"{TCODE:Comment}", Cp("一階")},
      {"{PSET:owner}", Cp("山田")},
      {"[{PSET:Blob}]", "[]"},  // a value of bytes is not shown
      {"{PSET:Nobody}", "{ERR:Nobody}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(Shown(c.stored), c.shown);
  }
  const int t = doc.AddText("{TCODE:DataNumber}", 0, 0, 0);
  std::string s;
  doc.GetTextString(doc.RecordAt(t), &s, nullptr);
  EXPECT_EQ(s, std::to_string(doc.live_count()));
}

TEST_F(DocumentFieldCodesTest, TheFileLayerAnswersForItsDrawings) {
  int owner = 0;
  SetDrawingFileFacts(&owner, [this](const COrvaneDoc& d, std::filesystem::path* path,
                                     std::string* comment) {
    if (&d != &doc) return false;
    *path = "/held/elsewhere.mpz";
    *comment = "held";
    return true;
  });
  EXPECT_EQ(Shown("{TCODE:FileName} {TCODE:Comment}"), "elsewhere.mpz held");
  // The document's own path is the one the file layer holds it with: every
  // reader of the path (dialogs, exports, plug-ins) sees what the texts show.
  EXPECT_EQ(doc.file_path(), std::filesystem::path("/held/elsewhere.mpz"));
  COrvaneDoc other;
  other.set_file_path("/not/held.mpz");
  EXPECT_EQ(other.file_path(), std::filesystem::path("/not/held.mpz"));
  ClearDrawingFileFacts(nullptr);  // not the owner: kept
  EXPECT_EQ(Shown("{TCODE:FileName}"), "elsewhere.mpz");
  ClearDrawingFileFacts(&owner);
  EXPECT_EQ(Shown("{TCODE:FileName}"), "house.mpz");
  EXPECT_EQ(doc.file_path(), std::filesystem::path("/home/user/plans/house.mpz"));
}

// A held drawing's comment is the file layer's, read and set: an importer
// giving the document a comment gives it to what is saved, and a drawing
// nobody holds keeps its own.
TEST_F(DocumentFieldCodesTest, AHeldDrawingsCommentIsTheFileLayers) {
  int owner = 0;
  std::string kept = "held";
  SetDrawingFileFacts(
      &owner,
      [this, &kept](const COrvaneDoc& d, std::filesystem::path* path, std::string* comment) {
        if (&d != &doc) return false;
        *path = "/held/plan.mpz";
        *comment = kept;
        return true;
      },
      [this, &kept](const COrvaneDoc& d, std::string_view comment) {
        if (&d != &doc) return false;
        kept = comment;
        return true;
      });
  COrvaneDoc other;
  other.set_comment("own");
  struct Step {
    const char* what;
    std::function<void()> act;
    std::string held, shown, other;
  };
  const Step steps[] = {
      {"held", [] {}, "held", "held", "own"},
      {"set on the held drawing", [this] { doc.set_comment(Cp("二階")); }, Cp("二階"), Cp("二階"), "own"},
      {"set on another", [&other] { other.set_comment("another"); }, Cp("二階"), Cp("二階"), "another"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(kept, step.held);
    EXPECT_EQ(doc.comment(), step.held);
    EXPECT_EQ(Shown("{TCODE:Comment}"), step.shown);
    EXPECT_EQ(other.comment(), step.other);
  }
  // Let go: the document shows the comment it was given while nobody held it.
  ClearDrawingFileFacts(&owner);
  EXPECT_EQ(doc.comment(), Cp("一階"));
}

}  // namespace
}  // namespace document
