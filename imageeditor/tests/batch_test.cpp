/*
 * Runs batch conversions on small files in a scratch folder and checks the count returned, the log
 * and title lines, the messages to the user and the files written. The fixture lays out an input
 * and an output folder and fills in a basic request. A test may then change the request or queue a
 * user's reply, which has to happen before the run. RecordingLog keeps what the run reports and
 * can ask for an abort after a set number of polls.
 */
#include <gtest/gtest.h>

#include "imageeditor/batch_conversion.h"
#include "imageeditor/dib.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/tests/peer_tools.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

class RecordingLog : public BatchLog {
 public:
  void AddLogLine(const std::string& text) override { lines.push_back(text); }
  void SetTitle(const std::string& text) override { titles.push_back(text); }
  // Counts the poll before comparing, so abort_after is the number of polls answered with false:
  // with 2, the third poll is the first to return true.
  bool AbortRequested() override { return ++polls > abort_after; }
  void Finish() override { finished = true; }
  std::vector<std::string> lines, titles;
  int polls = 0;
  int abort_after = 1000000;
  bool finished = false;
};

class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folder_.path() / "in");
    std::filesystem::create_directory(folder_.path() / "out");
    HDIB image;
    CreateDIB(&image, 6, 4, 24, false, 10, 20, 30);
    std::string bmp;
    EncodeBMP(image, 0, &bmp);
    // The same BMP bytes go under names with a fitting, a missing and a misleading extension; the
    // tests expect "photo" and "input.jpeg" to convert all the same.
    for (const char* name : {"a.bmp", "c.bmp", "photo", "input.jpeg"})
      platform::WriteFileAtomically(folder_.path() / "in" / name, bmp);
    platform::WriteFileAtomically(folder_.path() / "in" / "b.txt", "no image here");
    services_.settings = &profile_;
  }
  BatchRequest Request(std::vector<std::string> names) {
    BatchRequest request;
    request.input_folder = (folder_.path() / "in").string() + "/";
    request.output_folder = (folder_.path() / "out").string();
    request.names = std::move(names);
    request.output_type = 1;
    request.sub_type = 1;
    return request;
  }
  std::string In(const std::string& name) { return (folder_.path() / "in" / name).string(); }
  std::string Out(const std::string& name) { return (folder_.path() / "out" / name).string(); }

  testing::ScratchFolder folder_;
  platform::SettingsStore store_;
  // profile_ is built on store_, and scoped_ below on user_, so each must stay declared after the
  // member it uses: members are built in this order and destroyed in reverse.
  platform::Profile profile_{store_, "Software\\Test\\QRX"};
  BatchServices services_;
  platform::RecordingUserServices user_;
  platform::ScopedUserServices scoped_{&user_};
};

TEST_F(BatchTest, UnknownFileIsLoggedAndTheOthersConverted) {
  RecordingLog log;
  BatchRequest request = Request({"a.bmp", "b.txt", "c.bmp"});
  request.suppress_messages = true;
  EXPECT_EQ(RunBatchConversion(request, log, services_), 2);
  // A converted file adds four lines, an unknown one two, and the run closes with two more: 4 + 2
  // + 4 + 2 = 12.
  const std::vector<std::string> expected = {
      "読み込んでいます - " + In("a.bmp"), "..OK.", "保存しています - " + Out("a.bmp"), "..OK.",
      "読み込んでいます - " + In("b.txt"), "不明のﾌｫｰﾏｯﾄです。 ﾌｧｲﾙは処理されません。",
      "読み込んでいます - " + In("c.bmp"), "..OK.", "保存しています - " + Out("c.bmp"), "..OK.",
      "一括変換が完了しました。", "2  ﾌｧｲﾙの変換が完了しました。"};
  EXPECT_EQ(log.lines, expected);
  EXPECT_EQ(log.titles.front(), "一括変換の状況 ( 1 / 3 ﾌｧｲﾙ)");
  EXPECT_EQ(log.titles.back(), "2  ﾌｧｲﾙの変換が完了しました。");
  EXPECT_TRUE(log.finished);
  EXPECT_TRUE(user_.messages.empty());
}

TEST_F(BatchTest, UnknownFileIsReportedUnlessSuppressed) {
  RecordingLog log;
  RunBatchConversion(Request({"b.txt"}), log, services_);
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text, StatusText(kUnknownFormat));
}

TEST_F(BatchTest, OutputNamesTakeTheFormatsExtension) {
  RecordingLog log;
  BatchRequest request = Request({"input.jpeg", "photo"});
  // The fixture's output folder has no slash at its end. With one added, the logged path must
  // still hold a single slash before the name.
  request.output_folder += "/";
  request.output_type = 26;
  request.sub_type = 2;
  EXPECT_EQ(RunBatchConversion(request, log, services_), 2);
  EXPECT_TRUE(std::filesystem::exists(Out("input.tif")));
  EXPECT_TRUE(std::filesystem::exists(Out("photo.tif")));
  EXPECT_EQ(log.lines[2], "保存しています - " + Out("input.tif"));
}

TEST_F(BatchTest, DecliningToOverwriteKeepsTheFile) {
  platform::WriteFileAtomically(Out("a.bmp"), "keep me");
  // The reply is queued ahead, because the question about overwriting comes up inside the run.
  user_.QueueReply(platform::kIdNo);
  RecordingLog log;
  EXPECT_EQ(RunBatchConversion(Request({"a.bmp"}), log, services_), 0);
  EXPECT_EQ(testing::ReadFile(Out("a.bmp")), "keep me");
  EXPECT_EQ(log.lines[2], "出力ﾌｧｲﾙが存在します。 ﾌｧｲﾙは上書きされません。");
  EXPECT_EQ(user_.messages.at(0).text,
            "ﾌｧｲﾙ名 \"" + Out("a.bmp") + "\" はすでに使用されています。 このﾌｧｲﾙを上書きしますか?");
}

TEST_F(BatchTest, AbortEndsAfterTheCurrentStep) {
  RecordingLog log;
  log.abort_after = 2;  // before the first file and after opening it
  EXPECT_EQ(RunBatchConversion(Request({"a.bmp", "c.bmp"}), log, services_), 0);
  // An aborted run still logs its closing lines, and a.bmp, opened but not saved, does not count
  // as converted.
  const std::vector<std::string> tail(log.lines.end() - 3, log.lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"ﾕｰｻﾞｰによるｱﾎﾞｰﾄ。 処理は中止されました。", "一括変換が完了しました。",
                                            "0  ﾌｧｲﾙの変換が完了しました。"}));
  EXPECT_FALSE(std::filesystem::exists(Out("c.bmp")));
}

TEST_F(BatchTest, TransparentIndexIsHandedOnUnchanged) {
  HDIB palette;
  CreateDIB(&palette, 4, 4, 8, false, 0, 0, 0);
  std::string gif;
  ASSERT_EQ(EncodeGIF(palette, true, false, 7, &gif), kOk);
  platform::WriteFileAtomically(In("t.gif"), gif);
  RecordingLog log;
  BatchRequest request = Request({"t.gif"});
  request.output_type = 19;
  request.sub_type = 0;
  ASSERT_EQ(RunBatchConversion(request, log, services_), 1);
  DecodedImage back;
  ASSERT_EQ(DecodePNG(testing::ReadFile(Out("t.png")), &back), kOk);
  EXPECT_EQ(back.transparent_index, 7);
}

TEST_F(BatchTest, SelectAllListsVisibleMatchingFiles) {
  const auto in = folder_.path() / "in";
  platform::WriteFileAtomically(in / "one.gif", "x");
  platform::WriteFileAtomically(in / "TWO.GIF", "x");
  platform::WriteFileAtomically(in / ".hidden.gif", "x");
  std::filesystem::create_directory(in / "sub.gif");
  // The pattern ignores case, and the names are in order of character code: 'T' (84) comes before
  // 'o' (111).
  EXPECT_EQ(ListBatchFolder(in, "*.gif"), (std::vector<std::string>{"TWO.GIF", "one.gif"}));
  // Five files from SetUp and the two new GIFs make 7: "*.*" takes "photo" although it has no dot,
  // while the hidden file and the folder stay out.
  EXPECT_EQ(ListBatchFolder(in, "*.*").size(), 7u);
}

TEST_F(BatchTest, LogIsSavedWithCrLf) {
  const auto path = folder_.path() / "run.log";
  ASSERT_EQ(SaveBatchLog(path, {"一行目", "..OK."}), kOk);
  EXPECT_EQ(testing::ReadFile(path.string()), "一行目\r\n..OK.\r\n");
  EXPECT_EQ(SaveBatchLog(folder_.path() / "no/such/run.log", {"x"}), kCannotCreate);
}

}  // namespace
}  // namespace imageeditor
