// The record file: byte-exact writing, reading and appending, and the
// files that are refused with the buffer and the file on disk unchanged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/optcmd_record_file.h"
#include "platform/atomic_file.h"
#include "platform/user_services.h"

namespace command::optcmd {
namespace {

namespace fs = std::filesystem;
using geometry::PrimitiveRecord;

// Writes record buffers to files in a temporary folder and reads them back, checking the bytes on
// disk, the buffer and the messages shown to the user. Each test starts with a buffer of three
// records, a line at 0 and a circle at 1 and 2. A recorder stands in for the user services, so
// failures that would be shown as messages can be counted and compared. TearDown takes the
// recorder out again while it still exists, then deletes the folder.
class RecordFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("optcmd_record_file_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    platform::SetUserServices(&messages);
    PrimitiveRecord line, circle[2];
    MakeLineRecord(nullptr, 0, 0, 10, 5, 0, 0, &line);
    MakeCircleRecord(nullptr, 20, 0, 2, 0, 0, circle);
    ASSERT_TRUE(buffer.Append(&line, 1));
    ASSERT_TRUE(buffer.Append(circle, 2));
  }
  void TearDown() override {
    platform::SetUserServices(nullptr);
    fs::remove_all(folder);
  }
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before
  // the caller opens the file. Binary mode keeps them untranslated.
  void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  std::string Bytes(const fs::path& path) {
    std::string bytes;
    platform::ReadWholeFile(path, &bytes);
    return bytes;
  }
  fs::path folder;
  platform::RecordingUserServices messages;
  RecordStore buffer;
};

TEST_F(RecordFile, IsTheRecordsAndAnEndMarkerWithoutHeader) {
  const fs::path file = folder / "parts.rec";
  ASSERT_EQ(WriteRecordFile(file, buffer), 1);
  const std::string bytes = Bytes(file);
  // Three records and the end marker at 64 bytes each make 256 bytes, which leaves no room for a
  // header.
  ASSERT_EQ(bytes.size(), 4u * 64u);
  EXPECT_EQ(bytes.compare(0, 3 * 64, reinterpret_cast<const char*>(buffer.data()), 3 * 64), 0);
  EXPECT_EQ(static_cast<unsigned char>(bytes[3 * 64]), geometry::EMARK);

  RecordStore read;
  ASSERT_EQ(ReadRecordFile(file, read), 1);
  EXPECT_EQ(read.count(), 3);
  ASSERT_EQ(AppendRecordFile(file, read), 1);
  EXPECT_EQ(read.count(), 6);
  // The appended line takes the place of the old end marker at 3, and a single new marker closes
  // the list at 6.
  EXPECT_EQ(read.data()[3].type(), geometry::OBJ_LINE);
  EXPECT_EQ(read.data()[6].type(), geometry::EMARK);
  EXPECT_TRUE(messages.messages.empty());

  RecordStore empty;
  EXPECT_EQ(WriteRecordFile(folder / "none.rec", empty), 0);
  EXPECT_FALSE(fs::exists(folder / "none.rec"));
}

TEST_F(RecordFile, FilesThatAreNotWholeRecordsAreRefusedAndChangeNothing) {
  // Takes four records although the count is 3, because the end marker lies behind the counted
  // ones.
  std::string good(reinterpret_cast<const char*>(buffer.data()), 4 * 64);
  // 192 bytes are whole records, so a check of the size alone would let this file through.
  std::string no_marker = good.substr(0, 3 * 64);
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"empty", ""},
      {"short", good.substr(0, 40)},
      {"ragged", good.substr(0, 4 * 64 - 1)},
      {"no end marker", no_marker},
  };
  for (const auto& f : files) {
    const fs::path file = folder / "bad.rec";
    WriteBytes(file, f.bytes);
    messages.Clear();
    RecordStore kept;
    // One record is there beforehand, so both a cleared and a grown buffer would show in the
    // count.
    ASSERT_TRUE(kept.Append(buffer.data(), 1));
    EXPECT_EQ(ReadRecordFile(file, kept), 0) << f.name;
    EXPECT_EQ(AppendRecordFile(file, kept), 0) << f.name;
    EXPECT_EQ(kept.count(), 1) << f.name;
    // One message comes from the read and one from the append.
    ASSERT_EQ(messages.messages.size(), 2u) << f.name;
    EXPECT_EQ(messages.messages[0].text, "ﾌｧｲﾙのｵｰﾌﾟﾝに失敗しました\n" + file.string());
  }
  messages.Clear();
  RecordStore kept;
  EXPECT_EQ(ReadRecordFile(folder / "missing.rec", kept), 0);
  ASSERT_EQ(messages.messages.size(), 1u);
}

TEST_F(RecordFile, AWriteThatCannotBeMadeSaysSoWithThePath) {
  // The parent folder does not exist, and the write must fail without creating it.
  const fs::path nowhere = folder / "no such folder" / "parts.rec";
  EXPECT_EQ(WriteRecordFile(nowhere, buffer), 0);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "ファイルがオープンできません。\n" + nowhere.string());

  // An empty buffer writes nothing over a file that is there.
  const fs::path file = folder / "parts.rec";
  ASSERT_EQ(WriteRecordFile(file, buffer), 1);
  const std::string before = Bytes(file);
  EXPECT_EQ(WriteRecordFile(file, RecordStore{}), 0);
  EXPECT_EQ(Bytes(file), before);
}

}  // namespace
}  // namespace command::optcmd
