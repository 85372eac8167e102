#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "fileio/byte_order.h"
#include "fileio/native_files.h"
#include "fileio/tests/test_drawings.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

using testing::ReadBytes;
using testing::SampleDrawing;
using testing::TestFolder;

using testing::HaveOlePeer;
using testing::RunPython;

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class NativeFiles : public ::testing::Test {
 protected:
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
};

TEST_F(NativeFiles, MpzAndMpxHoldTheSameLayoutExceptOffset80AndTheTail) {
  const auto folder = TestFolder("same_layout");
  const NativeDrawing d = SampleDrawing(2);
  ASSERT_TRUE(WriteFlatFile(folder / "PLAN.MPX", d, nullptr, {}));
  ASSERT_TRUE(WriteCompoundDrawing(folder / "PLAN.MPZ", d, nullptr, {}, {}));
  const std::string mpx = ReadBytes(folder / "PLAN.MPX");
  CompoundEntry root;
  ASSERT_TRUE(ParseCompoundFile(ReadBytes(folder / "PLAN.MPZ"), &root, nullptr));
  const CompoundEntry* contents = root.Child("Contents");
  ASSERT_NE(contents, nullptr);
  ASSERT_GT(contents->data.size(), mpx.size());
  std::string native = contents->data.substr(0, mpx.size());
  EXPECT_EQ(LoadI32(reinterpret_cast<const unsigned char*>(native.data()) + 80),
            static_cast<std::int32_t>(mpx.size()));
  std::memset(native.data() + 80, 0, 4);
  EXPECT_EQ(native, mpx);
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(NativeFiles, PeerListsTheCompoundFileAndItsContentsMatchesThePlainFile) {
  if (!HaveOlePeer()) GTEST_SKIP() << "python3-olefile is missing";
  const auto folder = TestFolder("peer_list");
  const NativeDrawing d = SampleDrawing(1);
  ASSERT_TRUE(WriteFlatFile(folder / "PLAN.MPX", d, nullptr, {}));
  ASSERT_TRUE(WriteCompoundDrawing(folder / "PLAN.MPZ", d, nullptr, {}, {}));
  const char* script = R"(
import sys, struct, olefile
ole = olefile.OleFileIO(sys.argv[1])
print(sorted('/'.join(e) for e in ole.listdir(streams=True, storages=True)))
contents = ole.openstream('Contents').read()
mpx = open(sys.argv[2], 'rb').read()
end = struct.unpack_from('<i', contents, 80)[0]
print('end-ok' if end == len(mpx) else 'end-bad')
print('same' if contents[:80] + b'\0\0\0\0' + contents[84:end] == mpx else 'differs')
)";
  int status = 0;
  const std::string out = RunPython(folder, script,
                                    (folder / "PLAN.MPZ").string() + " " + (folder / "PLAN.MPX").string(),
                                    &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("['Contents']"), std::string::npos) << out;
  EXPECT_NE(out.find("end-ok"), std::string::npos) << out;
  EXPECT_NE(out.find("same"), std::string::npos) << out;
}

// A compound file as another program would have written it: "Contents" and
// an embedded object of a few streams and a nested storage.
CompoundEntry EmbeddedObject() {
  CompoundEntry object;
  object.name = "Embedding 1";
  object.storage = true;
  object.class_id = {0x00, 0x02, 0x08, 0x20, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  CompoundEntry ole = CompoundEntry::Stream("\001Ole", std::string("\x01\x00\x00\x02\x00\x00\x00\x00", 8) + std::string(12, '\0'));
  CompoundEntry big = CompoundEntry::Stream("CONTENTS", std::string(10000, 'z'));
  for (std::size_t i = 0; i < big.data.size(); ++i) big.data[i] = static_cast<char>(i * 7);
  CompoundEntry small = CompoundEntry::Stream("\003ObjInfo", std::string("\x00\x00\x03\x00\x04\x00", 6));
  CompoundEntry nested = CompoundEntry::Storage("Sub");
  nested.children.push_back(CompoundEntry::Stream("Inner", "inner bytes"));
  object.children = {ole, big, small, nested};
  return object;
}

TEST_F(NativeFiles, EmbeddedStoragesSurviveOpenAndSaveByteForByte) {
  const auto folder = TestFolder("embedding");
  EmbeddedObjects objects;
  objects.storages.push_back(EmbeddedObject());
  objects.item_list = std::string("\x01\x00item-list", 11);
  ASSERT_TRUE(WriteCompoundDrawing(folder / "IN.MPZ", SampleDrawing(1), nullptr, {}, objects));

  NativeFileContent content;
  ASSERT_TRUE(ReadCompoundDrawing(folder / "IN.MPZ", &content));
  ASSERT_EQ(content.objects.storages.size(), 1u);
  EXPECT_EQ(content.objects.item_list, objects.item_list);
  EXPECT_FALSE(content.objects.HasLinkedObject());
  ASSERT_TRUE(WriteCompoundDrawing(folder / "OUT.MPZ", content.drawing, nullptr, {}, content.objects));

  if (!HaveOlePeer()) GTEST_SKIP() << "python3-olefile is missing";
  const char* script = R"(
import sys, olefile
def tree(path):
    ole = olefile.OleFileIO(path)
    out = {}
    for entry in ole.listdir(streams=True, storages=True):
        if entry[0] != 'Embedding 1':
            continue
        name = '/'.join(entry)
        kind = ole.get_type(entry)
        out[name] = ole.openstream(entry).read() if kind == olefile.STGTY_STREAM else ole.getclsid(entry)
    out['root'] = ole.getclsid('Embedding 1')
    return out
a, b = tree(sys.argv[1]), tree(sys.argv[2])
print(len(a), 'identical' if a == b else 'different')
)";
  int status = 0;
  const std::string out = RunPython(
      folder, script, (folder / "IN.MPZ").string() + " " + (folder / "OUT.MPZ").string(), &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("7 identical"), std::string::npos) << out;
}

TEST_F(NativeFiles, LinkedObjectIsRecognisedByItsOleStream) {
  EmbeddedObjects objects;
  objects.storages.push_back(EmbeddedObject());
  objects.storages[0].children[0].data[4] = 1;
  EXPECT_TRUE(objects.HasLinkedObject());
}

TEST_F(NativeFiles, ReadersRoundTripBothContainers) {
  const auto folder = TestFolder("round_trip");
  const NativeDrawing d = SampleDrawing(2);
  ASSERT_TRUE(WriteFlatFile(folder / "A.MPX", d, nullptr, {}));
  ASSERT_TRUE(WriteCompoundDrawing(folder / "A.MPZ", d, nullptr, {}, {}));
  NativeFileContent flat, compound;
  ASSERT_TRUE(ReadFlatFile(folder / "A.MPX", &flat));
  ASSERT_TRUE(ReadCompoundDrawing(folder / "A.MPZ", &compound));
  EXPECT_EQ(flat.drawing.records, d.records);
  EXPECT_EQ(compound.drawing.records, d.records);
  EXPECT_EQ(compound.drawing.blocks.size(), 2u);
  EXPECT_EQ(compound.objects.item_list, EmptyItemList());
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(NativeFiles, DamagedFilesAreReportedAndNothingIsTaken) {
  const auto folder = TestFolder("damaged");
  const NativeDrawing d = SampleDrawing(1);
  ASSERT_TRUE(WriteFlatFile(folder / "GOOD.MPX", d, nullptr, {}));
  const std::string good = ReadBytes(folder / "GOOD.MPX");
  std::string offsets_inside = good;
  StoreI32(reinterpret_cast<unsigned char*>(offsets_inside.data()) + 36, 64);
  std::string too_many = good;
  StoreI32(reinterpret_cast<unsigned char*>(too_many.data()) + 92, 1000);

  CompoundEntry no_contents;
  no_contents.storage = true;
  no_contents.children.push_back(CompoundEntry::Stream("Other", good));
  std::string no_contents_bytes;
  ASSERT_TRUE(BuildCompoundFile(no_contents, &no_contents_bytes, nullptr));
  CompoundEntry truncated_contents;
  truncated_contents.storage = true;
  truncated_contents.children.push_back(CompoundEntry::Stream("Contents", good.substr(0, 20000)));
  std::string truncated_contents_bytes;
  ASSERT_TRUE(BuildCompoundFile(truncated_contents, &truncated_contents_bytes, nullptr));

  struct Case {
    const char* name;
    std::string bytes;
    bool compound;
  } cases[] = {
      {"TRUNC.MPX", good.substr(0, good.size() / 2), false},
      {"SHORT.MPX", good.substr(0, 100), false},
      {"INSIDE.MPX", offsets_inside, false},
      {"MANY.MPX", too_many, false},
      {"PLAIN.MPZ", good, true},
      {"NOCONT.MPZ", no_contents_bytes, true},
      {"TRUNC.MPZ", truncated_contents_bytes, true},
      {"CUT.MPZ", no_contents_bytes.substr(0, 700), true},
  };
  for (const Case& c : cases) {
    WriteBytes(folder / c.name, c.bytes);
    user.Clear();
    NativeFileContent content;
    content.drawing = SampleDrawing(0);
    const auto before = content.drawing.records;
    const bool ok = c.compound ? ReadCompoundDrawing(folder / c.name, &content)
                               : ReadFlatFile(folder / c.name, &content);
    EXPECT_FALSE(ok) << c.name;
    EXPECT_EQ(content.drawing.records, before) << c.name;
    ASSERT_EQ(user.messages.size(), 1u) << c.name;
    EXPECT_EQ(user.messages[0].text, FileErrorText(kOpenFailedMessage, folder / c.name));
  }
  NativeFileContent content;
  EXPECT_FALSE(ReadFlatFile(folder / "MISSING.MPX", &content));
}

TEST_F(NativeFiles, FailedWriteReportsAndLeavesTheOldFile) {
  const auto folder = TestFolder("failed_write");
  const auto target = folder / "missing-folder" / "PLAN.MPX";
  EXPECT_FALSE(WriteFlatFile(target, SampleDrawing(), nullptr, {}));
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, std::string("ファイルがオープンできません。\n") + target.string());

  // A target the rename cannot replace (a folder of that name): the save
  // fails after writing, deletes its own temporary file and leaves the
  // target as it was.
  const auto blocked = folder / "blocked";
  std::filesystem::create_directories(blocked / "PLAN.MPZ");
  WriteBytes(blocked / "PLAN.MPZ" / "inside", "old bytes");
  user.Clear();
  EXPECT_FALSE(WriteCompoundDrawing(blocked / "PLAN.MPZ", SampleDrawing(), nullptr, {}, {}));
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, FileErrorText(kWriteErrorMessage, blocked / "PLAN.MPZ"));
  EXPECT_EQ(ReadBytes(blocked / "PLAN.MPZ" / "inside"), "old bytes");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(blocked),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(NativeFiles, RandomlyDamagedFilesNeverCrashTheReaders) {
  const auto folder = TestFolder("random_damage");
  ASSERT_TRUE(WriteFlatFile(folder / "GOOD.MPX", SampleDrawing(2), nullptr, {}));
  EmbeddedObjects objects;
  objects.storages.push_back(EmbeddedObject());
  ASSERT_TRUE(WriteCompoundDrawing(folder / "GOOD.MPZ", SampleDrawing(2), nullptr, {}, objects));
  const std::string flat = ReadBytes(folder / "GOOD.MPX");
  const std::string compound = ReadBytes(folder / "GOOD.MPZ");
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 150; ++round) {
    const bool is_compound = round % 2 == 1;
    std::string bytes = is_compound ? compound : flat;
    // Damage a few bytes, in the header region more often than elsewhere.
    const int changes = 1 + static_cast<int>(next() % 8);
    for (int i = 0; i < changes; ++i) {
      const std::size_t limit = next() % 2 ? std::min<std::size_t>(bytes.size(), 9000) : bytes.size();
      bytes[next() % limit] = static_cast<char>(next());
    }
    if (round % 5 == 0) bytes.resize(next() % bytes.size());
    const auto path = folder / (is_compound ? "DAMAGED.MPZ" : "DAMAGED.MPX");
    WriteBytes(path, bytes);
    user.Clear();
    NativeFileContent content;
    const bool ok = is_compound ? ReadCompoundDrawing(path, &content) : ReadFlatFile(path, &content);
    if (!ok) {
      ASSERT_EQ(user.messages.size(), 1u) << round;
      EXPECT_EQ(user.messages[0].text, FileErrorText(kOpenFailedMessage, path)) << round;
    } else {
      EXPECT_LE((static_cast<std::size_t>(content.drawing.record_count) + 1) * kRecordSize,
                content.drawing.RecordBytesSize()) << round;
    }
  }
}

}  // namespace
}  // namespace fileio
