#include <gtest/gtest.h>

#include <fstream>

#include "document/recording_view.h"
#include "fileio/drawing_io.h"
#include "fileio/dwg_exchange.h"
#include "fileio/file_hooks.h"
#include "fileio/new_drawing.h"
#include "fileio/tests/test_drawings.h"
#include "geometry/primitive_record.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

using document::COrvaneDoc;
namespace line = geometry::fields::line;

geometry::PrimitiveRecord Line(double x1, double y1, double x2, double y2) {
  geometry::PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_attr(1);
  r.set_color(1);
  r.set_ltype(1);
  r.set_width(1);
  r.set_nrec(1);
  geometry::Set(&r, line::x1, x1);
  geometry::Set(&r, line::y1, y1);
  geometry::Set(&r, line::x2, x2);
  geometry::Set(&r, line::y2, y2);
  return r;
}

// What the fake exchange did, in order.
struct ExchangeLog {
  std::vector<std::string> steps;
  document::DocumentView* writer_view = reinterpret_cast<document::DocumentView*>(1);
  COrvaneDoc* writer_doc = nullptr;
};

class FakeSession : public CDwgSession {
 public:
  explicit FakeSession(ExchangeLog* log, int fail_load) : log_(log), fail_load_(fail_load) {}
  bool Init(bool reading) override {
    log_->steps.push_back(reading ? "init read" : "init write");
    return true;
  }
  int LoadFile(const std::filesystem::path& path) override {
    log_->steps.push_back("load " + path.filename().string());
    return fail_load_;
  }
  void SetFileName(const std::string& name) override { log_->steps.push_back("name " + name); }
  int CreateDocument() override {
    log_->steps.push_back("create");
    return 0;
  }
  void SetOutputDwg(bool dwg) override { log_->steps.push_back(dwg ? "as DWG" : "as DXF"); }
  int SaveFile(const std::filesystem::path& path) override {
    log_->steps.push_back("save " + path.filename().string());
    std::ofstream(path) << "written";
    return 0;
  }
  void Close() override { log_->steps.push_back("close"); }

 private:
  ExchangeLog* log_;
  int fail_load_;
};

// A reader that adds one line from (0, 0) to `width` x `height` and gives
// the result words it was told to give.
class FakeReader : public CDwgReader {
 public:
  FakeReader(int result, std::optional<DwgResultWords> words, double width, double height)
      : result_(result), width_(width), height_(height) {
    if (words) results_ = *words;
  }
  int Run() override {
    const geometry::PrimitiveRecord r = Line(0, 0, width_, height_);
    doc_->AddPrimitive(1, &r);
    return result_;
  }

 private:
  int result_;
  double width_, height_;
};

class FakeWriter : public CDwgWriter {
 public:
  FakeWriter(ExchangeLog* log, int result) : log_(log), result_(result) {}
  int Run() override {
    log_->steps.push_back("write");
    log_->writer_view = view_;
    log_->writer_doc = doc_;
    return result_;
  }

 private:
  ExchangeLog* log_;
  int result_;
};

class FakeExchange : public DwgExchange {
 public:
  std::unique_ptr<CDwgSession> CreateSession() override {
    return std::make_unique<FakeSession>(&log, fail_load);
  }
  std::unique_ptr<CDwgReader> CreateReader() override {
    if (!have_reader) return nullptr;
    return std::make_unique<FakeReader>(reader_result, reader_words, width, height);
  }
  std::unique_ptr<CDwgWriter> CreateWriter() override {
    return std::make_unique<FakeWriter>(&log, writer_result);
  }

  ExchangeLog log;
  int fail_load = 0;
  bool have_reader = true;
  int reader_result = 1;
  int writer_result = 1;
  std::optional<DwgResultWords> reader_words;
  double width = 10000, height = 5000;
};

class DwgExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    SessionFlags() = {};
    folder = testing::TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    SetProgramFolder(folder / "program");
  }
  void TearDown() override {
    SetDwgExchange(nullptr);
    platform::SetAppProfile(nullptr);
  }
  std::filesystem::path Touch(const std::string& name, const std::string& bytes = "0\nSECTION\n") {
    std::ofstream(folder / name) << bytes;
    return folder / name;
  }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\TeskSystem\\VEL-MOR4"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  FakeExchange exchange;
  std::filesystem::path folder;
};

bool SameWords(const DwgResultWords& a, const DwgResultWords& b) {
  return a.scale_x == b.scale_x && a.scale_y == b.scale_y && a.paper_width == b.paper_width &&
         a.paper_height == b.paper_height && a.paper_type == b.paper_type &&
         a.direction == b.direction;
}

TEST_F(DwgExchangeTest, ImportCopiesTheReaderWordsOnlyOnSuccess) {
  SetDwgExchange(&exchange);
  COrvaneDoc doc;
  ASSERT_TRUE(doc.InitDrawingData());
  FakeSession session(&exchange.log, 0);
  const DwgResultWords other{1, 2, 3, 4, 5, 1};

  // A drawing that sets no paper leaves the starting values.
  session.results = other;
  EXPECT_EQ(ImportDwg(&doc, &session), 1);
  EXPECT_TRUE(SameWords(session.results, DwgResultWords{}));
  EXPECT_EQ(session.results.paper_type, 3);
  EXPECT_EQ(session.results.paper_width, 594.0);

  // A failed import leaves the words as they were.
  exchange.reader_result = 0;
  session.results = other;
  EXPECT_EQ(ImportDwg(&doc, &session), 0);
  EXPECT_TRUE(SameWords(session.results, other));

  // No reader: 0, nothing copied.
  exchange.have_reader = false;
  EXPECT_EQ(ImportDwg(&doc, &session), 0);
  EXPECT_TRUE(SameWords(session.results, other));
}

TEST_F(DwgExchangeTest, ExportGivesTheFirstDrawingViewOrNone) {
  SetDwgExchange(&exchange);
  COrvaneDoc doc;
  ASSERT_TRUE(doc.InitDrawingData());
  FakeSession session(&exchange.log, 0);

  // A hidden document without views is still exported, with no view.
  EXPECT_EQ(ExportDwg(&doc, &session), 1);
  EXPECT_EQ(exchange.log.writer_view, nullptr);
  EXPECT_EQ(exchange.log.writer_doc, &doc);

  document::RecordingDocumentView trace, first, second;
  trace.drawing_view = false;
  doc.AddView(&trace);
  doc.AddView(&first);
  doc.AddView(&second);
  EXPECT_EQ(ExportDwg(&doc, &session), 1);
  EXPECT_EQ(exchange.log.writer_view, &first);
  doc.RemoveView(&trace);
  doc.RemoveView(&first);
  doc.RemoveView(&second);

  exchange.writer_result = 0;
  EXPECT_EQ(ExportDwg(&doc, &session), 0);
}

TEST_F(DwgExchangeTest, WithoutTheExchangeDwgAndDxfAreRefusedAsBefore) {
  COrvaneDoc doc;
  DrawingFileState state;
  for (const char* name : {"plan.dxf", "plan.DWG"}) {
    user.Clear();
    EXPECT_FALSE(OpenDrawing(Touch(name), &doc, &state)) << name;
    ASSERT_EQ(user.messages.size(), 1u) << name;
    EXPECT_NE(user.messages[0].text.find(kFormatNotAvailableMessage), std::string::npos);
  }
  COrvaneDoc doc2;
  DrawingFileState state2;
  ASSERT_TRUE(NewDrawing(&doc2, &state2));
  const auto target = Touch("old.dxf", "old bytes");
  EXPECT_FALSE(SaveDrawing(target, &doc2, &state2));
  EXPECT_EQ(testing::ReadBytes(target), "old bytes");
}

TEST_F(DwgExchangeTest, OpeningRunsTheSessionAndSettlesThePaper) {
  SetDwgExchange(&exchange);
  COrvaneDoc doc;
  DrawingFileState state;
  // A drawing that sets no paper: the starting scale 1/100 and A2 landscape.
  ASSERT_TRUE(OpenDrawing(Touch("plan.dxf"), &doc, &state));
  EXPECT_EQ(exchange.log.steps,
            (std::vector<std::string>{"init read", "load plan.dxf", "name plan.dxf", "close"}));
  const document::PageSettings& page = doc.page_settings();
  EXPECT_DOUBLE_EQ(page.drawing_scale, 0.01);
  EXPECT_EQ(page.paper_size_index, 3);
  EXPECT_EQ(page.paper_orientation, 0);
  EXPECT_DOUBLE_EQ(page.paper_width, 594.0);
  EXPECT_DOUBLE_EQ(page.paper_height, 420.0);
  // Centred on the line's extents (0, 0)-(10000, 5000).
  EXPECT_DOUBLE_EQ(page.paper_origin_x, 5000 - 594.0 / 0.01 / 2);
  EXPECT_DOUBLE_EQ(page.paper_origin_y, 2500 + 420.0 / 0.01 / 2);
  EXPECT_DOUBLE_EQ(state.settings.scale, 0.01);
  EXPECT_EQ(state.settings.paper, 3);
  EXPECT_EQ(state.path, folder / "plan.dxf");
}

TEST_F(DwgExchangeTest, ScaleAndPaperFromTheResultWords) {
  // Extents 0..40000 x 0..20000 (400 m x 200 m).
  const struct {
    DwgResultWords words;
    double scale;
    int paper;
    int orientation;
    double width, height;
  } cases[] = {
      // The file's scale and paper are both taken.
      {{0.02, 0.02, 0, 0, 4, 1}, 0.02, 4, 1, 297, 420},
      // No scale: the named paper's size, then the scale that fits it.
      {{0, 0, 0, 0, 1, 0}, 0.02, 1, 0, 1189, 840},
      // No scale and no paper: the scale fits the current paper, then the
      // smallest paper that holds the drawing at that scale.
      {{-1, 0, 0, 0, 0, 0}, 0.01, 4, 0, 420, 297},
  };
  for (const auto& c : cases) {
    COrvaneDoc doc;
    ASSERT_TRUE(doc.InitDrawingData());
    const geometry::PrimitiveRecord r = Line(0, 0, 40000, 20000);
    doc.AddPrimitive(1, &r);
    SettleImportedPage(c.words, &doc);
    const document::PageSettings& page = doc.page_settings();
    EXPECT_DOUBLE_EQ(page.drawing_scale, c.scale) << c.words.paper_type;
    EXPECT_EQ(page.paper_size_index, c.paper) << c.words.paper_type;
    EXPECT_EQ(page.paper_orientation, c.orientation) << c.words.paper_type;
    EXPECT_DOUBLE_EQ(page.paper_width, c.width) << c.words.paper_type;
    EXPECT_DOUBLE_EQ(page.paper_height, c.height) << c.words.paper_type;
  }
}

TEST_F(DwgExchangeTest, AFailedOpenOpensNothingHalf) {
  SetDwgExchange(&exchange);
  for (int failure : {0, 1}) {
    exchange.log.steps.clear();
    exchange.fail_load = failure == 0 ? 1 : 0;
    exchange.reader_result = failure == 1 ? 0 : 1;
    COrvaneDoc doc;
    DrawingFileState state;
    EXPECT_FALSE(OpenDrawing(Touch("bad.dwg"), &doc, &state)) << failure;
    EXPECT_EQ(doc.used_count(), 0) << failure;
    EXPECT_TRUE(state.path.empty()) << failure;
    ASSERT_FALSE(exchange.log.steps.empty());
    EXPECT_EQ(exchange.log.steps.back(), "close") << failure;
  }
}

TEST_F(DwgExchangeTest, SavingWritesThroughTheSessionAndAFailureKeepsTheFile) {
  SetDwgExchange(&exchange);
  COrvaneDoc doc;
  DrawingFileState state;
  ASSERT_TRUE(NewDrawing(&doc, &state));
  ASSERT_TRUE(SaveDrawing(folder / "out.dwg", &doc, &state));
  EXPECT_EQ(exchange.log.steps, (std::vector<std::string>{"init write", "as DWG", "create", "write",
                                                          "save out.dwg", "close"}));
  exchange.log.steps.clear();
  ASSERT_TRUE(SaveDrawing(folder / "out.dxf", &doc, &state));
  EXPECT_EQ(exchange.log.steps[1], "as DXF");

  exchange.log.steps.clear();
  exchange.writer_result = 0;
  const auto target = Touch("keep.dxf", "old bytes");
  EXPECT_FALSE(SaveDrawing(target, &doc, &state));
  EXPECT_EQ(testing::ReadBytes(target), "old bytes");
  EXPECT_EQ(exchange.log.steps.back(), "close");
}

}  // namespace
}  // namespace fileio
