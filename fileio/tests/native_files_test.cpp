/*
 * Writes sample drawings as plain MPX files and compound MPZ files, reads them back, and checks
 * that damaged input is refused without changing the caller's content. Most tests go through files
 * in a folder of their own and count the messages a recording user service collects; the
 * byte-level tests call the parsers directly on strings. Damage is made by patching single header,
 * directory or sector-table fields of a file first known to be good. Where the Python olefile
 * package is present, it reads the compound files as an independent second opinion. The last tests
 * cover handing out one large stream without copying it into the tree.
 */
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
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before a reader opens it.
  std::ofstream(path, std::ios::binary) << bytes;
}

// The scope holds a pointer to the recorder, so the recorder is declared first: it is then built
// before the scope and destroyed after it.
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
  // The stream is longer than the plain file because the item list follows the layout, so only the
  // first mpx.size() bytes are compared.
  std::string native = contents->data.substr(0, mpx.size());
  EXPECT_EQ(LoadI32(reinterpret_cast<const unsigned char*>(native.data()) + 80),
            static_cast<std::int32_t>(mpx.size()));
  // Offset 80 tells where the item list begins, which is also the length of the plain layout. The
  // plain file has zeros there, so the field is cleared once its value has been checked.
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
  // Makes the same comparison as the test above, but with the container read by olefile, so an
  // error shared by this library's own writer and reader would still show.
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
  // The closing brackets are part of the match: the listing has to hold this one entry and nothing
  // else, so a stray storage or stream fails here.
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
  // The explicit length 8 keeps the zero bytes that a plain C string would end at. Byte 4 is zero
  // here, and the link test below sets it to 1 to turn the object into a linked one.
  CompoundEntry ole = CompoundEntry::Stream("\001Ole", std::string("\x01\x00\x00\x02\x00\x00\x00\x00", 8) + std::string(12, '\0'));
  // At 10000 bytes this stream is over the 4096-byte limit and lies in regular sectors, while its
  // small neighbours go into the short stream, so both ways of storing are covered.
  CompoundEntry big = CompoundEntry::Stream("CONTENTS", std::string(10000, 'z'));
  for (std::size_t i = 0; i < big.data.size(); ++i) big.data[i] = static_cast<char>(i * 7);
  CompoundEntry small = CompoundEntry::Stream("\003ObjInfo", std::string("\x00\x00\x03\x00\x04\x00", 6));
  CompoundEntry nested = CompoundEntry::Storage("Sub");
  nested.children.push_back(CompoundEntry::Stream("Inner", "inner bytes"));
  // The Ole stream stays first because the link test reaches it as children[0].
  object.children = {ole, big, small, nested};
  return object;
}

TEST_F(NativeFiles, EmbeddedStoragesSurviveOpenAndSaveByteForByte) {
  const auto folder = TestFolder("embedding");
  EmbeddedObjects objects;
  objects.storages.push_back(EmbeddedObject());
  // Two bytes and the nine letters of the text make 11; the length is given because the second
  // byte is zero.
  objects.item_list = std::string("\x01\x00item-list", 11);
  ASSERT_TRUE(WriteCompoundDrawing(folder / "IN.MPZ", SampleDrawing(1), nullptr, {}, objects));

  NativeFileContent content;
  ASSERT_TRUE(ReadCompoundDrawing(folder / "IN.MPZ", &content));
  ASSERT_EQ(content.objects.storages.size(), 1u);
  EXPECT_EQ(content.objects.item_list, objects.item_list);
  EXPECT_FALSE(content.objects.HasLinkedObject());
  ASSERT_TRUE(WriteCompoundDrawing(folder / "OUT.MPZ", content.drawing, nullptr, {}, content.objects));

  // The peer is asked for only now, so the checks above run even where olefile is missing.
  if (!HaveOlePeer()) GTEST_SKIP() << "python3-olefile is missing";
  // Collects everything under the embedded object from both files: bytes for a stream, class id
  // for a storage. Comparing the two dictionaries therefore covers names, nesting, contents and
  // class ids at once.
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
  // Seven entries are the storage itself, its three streams, Sub, Sub/Inner and the extra root
  // key. Checking the number keeps two equally empty trees from passing as identical.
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
  // Nothing was embedded when this file was written, yet the list read back is the standard empty
  // list that EmptyItemList() builds.
  EXPECT_EQ(compound.objects.item_list, EmptyItemList());
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(NativeFiles, DamagedFilesAreReportedAndNothingIsTaken) {
  const auto folder = TestFolder("damaged");
  const NativeDrawing d = SampleDrawing(1);
  ASSERT_TRUE(WriteFlatFile(folder / "GOOD.MPX", d, nullptr, {}));
  const std::string good = ReadBytes(folder / "GOOD.MPX");
  std::string offsets_inside = good;
  // Offset 36 holds a section offset. The value 64 would place that section among the header's own
  // fields, so being inside the file is not enough for an offset to be accepted.
  StoreI32(reinterpret_cast<unsigned char*>(offsets_inside.data()) + 36, 64);
  std::string too_many = good;
  // A count of 1000 at offset 92 has to be refused although the file's bytes are otherwise intact.
  StoreI32(reinterpret_cast<unsigned char*>(too_many.data()) + 92, 1000);

  // A well-formed compound file that merely lacks the Contents stream: the container parses, and
  // the refusal has to come from the drawing reader.
  CompoundEntry no_contents;
  no_contents.storage = true;
  no_contents.children.push_back(CompoundEntry::Stream("Other", good));
  std::string no_contents_bytes;
  ASSERT_TRUE(BuildCompoundFile(no_contents, &no_contents_bytes, nullptr));
  // Here the container is sound too, and it is the layout inside the stream that stops early.
  CompoundEntry truncated_contents;
  truncated_contents.storage = true;
  truncated_contents.children.push_back(CompoundEntry::Stream("Contents", good.substr(0, 20000)));
  std::string truncated_contents_bytes;
  ASSERT_TRUE(BuildCompoundFile(truncated_contents, &truncated_contents_bytes, nullptr));

  // The compound flag picks the reader, not the kind of bytes: PLAIN.MPZ gives a plain layout to
  // the compound reader. CUT.MPZ keeps 700 bytes, the 512-byte header and 188 bytes of the first
  // sector.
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
    // The content starts out filled, so a reader that stored part of a damaged file before giving
    // up would be noticed.
    content.drawing = SampleDrawing(0);
    const auto before = content.drawing.records;
    const bool ok = c.compound ? ReadCompoundDrawing(folder / c.name, &content)
                               : ReadFlatFile(folder / c.name, &content);
    EXPECT_FALSE(ok) << c.name;
    EXPECT_EQ(content.drawing.records, before) << c.name;
    // One failure gives one message, not one for each layer that notices it. The check is fatal
    // because the next line reads messages[0].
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
  // The text is spelled out here, while the other tests build it with FileErrorText, so the
  // wording and the path on its second line are pinned down.
  EXPECT_EQ(user.messages[0].text, std::string("ファイルがオープンできません。\n") + target.string());

  // A target the rename cannot replace (a folder of that name): the save
  // fails after writing, deletes its own temporary file and leaves the
  // target as it was.
  const auto blocked = folder / "blocked";
  // The file put inside matters: a rename cannot replace a folder that is not empty.
  std::filesystem::create_directories(blocked / "PLAN.MPZ");
  WriteBytes(blocked / "PLAN.MPZ" / "inside", "old bytes");
  user.Clear();
  EXPECT_FALSE(WriteCompoundDrawing(blocked / "PLAN.MPZ", SampleDrawing(), nullptr, {}, {}));
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, FileErrorText(kWriteErrorMessage, blocked / "PLAN.MPZ"));
  EXPECT_EQ(ReadBytes(blocked / "PLAN.MPZ" / "inside"), "old bytes");
  // Counts the direct entries only, so the PLAN.MPZ folder is the one expected. A temporary file
  // left behind would make it two.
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
  // The fixed seed and the wrapping 32-bit arithmetic give the same damage on every run, so the
  // round number printed on a failure is enough to repeat it.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 150; ++round) {
    // Odd rounds damage the compound file and even ones the plain file, 75 of each.
    const bool is_compound = round % 2 == 1;
    std::string bytes = is_compound ? compound : flat;
    // Damage a few bytes, in the header region more often than elsewhere.
    const int changes = 1 + static_cast<int>(next() % 8);
    for (int i = 0; i < changes; ++i) {
      const std::size_t limit = next() % 2 ? std::min<std::size_t>(bytes.size(), 9000) : bytes.size();
      bytes[next() % limit] = static_cast<char>(next());
    }
    // Every fifth round also cuts the file, 30 rounds in all and 15 for each format. The new
    // length is below the old one and may be zero.
    if (round % 5 == 0) bytes.resize(next() % bytes.size());
    const auto path = folder / (is_compound ? "DAMAGED.MPZ" : "DAMAGED.MPX");
    WriteBytes(path, bytes);
    user.Clear();
    NativeFileContent content;
    const bool ok = is_compound ? ReadCompoundDrawing(path, &content) : ReadFlatFile(path, &content);
    // Damage may land where it does no harm, so both outcomes are allowed: a refusal with exactly
    // one message, or a drawing that keeps the bound below.
    if (!ok) {
      ASSERT_EQ(user.messages.size(), 1u) << round;
      EXPECT_EQ(user.messages[0].text, FileErrorText(kOpenFailedMessage, path)) << round;
    } else {
      // The buffer has to hold one record more than the count says; a count of 39999 needs room
      // for 40000. The cast comes before the addition so that a huge count cannot overflow.
      EXPECT_LE((static_cast<std::size_t>(content.drawing.record_count) + 1) * kRecordSize,
                content.drawing.RecordBytesSize()) << round;
    }
  }
}

}  // namespace
}  // namespace fileio

namespace fileio {
namespace {

// Every count and offset of the header set to the largest 32-bit value: the
// read is refused (the sections would lie past the end) before anything is
// allocated for them. (Offset 80, where a compound file's item list begins,
// means nothing in a plain file.)
TEST(NativeFileBytes, HugeCountsAndOffsetsAreRefused) {
  NativeDrawing drawing = SampleDrawing(1);
  std::string good;
  WriteNativeLayout(drawing, nullptr, {}, /*compound=*/false, &good);
  NativeFileContent probe;
  // Proves the unchanged bytes are accepted, so each refusal below is due to the one field that
  // was patched.
  ASSERT_TRUE(ParseFlatDrawing(good, &probe));
  for (int field = 36; field <= 128; field += 4) {
    // Besides offset 80, the fields at 68, 72, 84, 120 and 124 are passed over, and nothing is
    // claimed about them. That leaves 18 of the 24 fields in the range.
    if (field == 68 || field == 72 || field == 80 || field == 84 || (field > 116 && field < 128)) continue;
    std::string bytes = good;
    StoreI32(reinterpret_cast<unsigned char*>(bytes.data()) + field, 0x7FFFFFFF);
    NativeFileContent content;
    const auto before = content.drawing.records;
    EXPECT_FALSE(ParseFlatDrawing(bytes, &content)) << "field at " << field;
    EXPECT_EQ(content.drawing.records, before) << "field at " << field;
  }
}

// Where a sector of a compound file of 512-byte sectors begins.
std::size_t SectorOffset(std::uint32_t sector) { return (sector + 1) * 512; }

TEST(NativeFileBytes, CompoundFilesWithLoopingOrCutChainsAreRefused) {
  const NativeDrawing drawing = SampleDrawing(1);
  std::string layout;
  WriteNativeLayout(drawing, nullptr, {}, /*compound=*/true, &layout);
  // The list goes directly behind the layout, at the position offset 80 names; the layout writer
  // does not add it.
  layout += EmptyItemList();
  CompoundEntry root;
  root.storage = true;
  root.children.push_back(CompoundEntry::Stream("Contents", layout));
  std::string good;
  ASSERT_TRUE(BuildCompoundFile(root, &good, nullptr));
  NativeFileContent probe;
  ASSERT_TRUE(ParseCompoundDrawing(good, &probe));

  const auto* bytes = reinterpret_cast<const unsigned char*>(good.data());
  // The field holds the sector size as a power of two, and 2^9 is 512. SectorOffset and the
  // positions below hold for that size only.
  ASSERT_EQ(LoadU16(bytes + 0x1E), 9);  // 512-byte sectors
  const std::uint32_t fat = LoadU32(bytes + 0x4C);
  const std::uint32_t directory = LoadU32(bytes + 0x30);
  // The "Contents" entry: the first child after the root entry.
  const std::size_t entry = SectorOffset(directory) + 128;
  // A smaller stream would lie in the short stream, and patching the regular sector table would
  // then not touch its chain.
  ASSERT_GE(LoadU32(bytes + entry + 0x78), 4096u);  // held in regular sectors
  const std::uint32_t first = LoadU32(bytes + entry + 0x74);
  // The FAT entry of a sector (the sectors used lie in the first FAT sector).
  auto fat_entry = [&](std::uint32_t sector) { return SectorOffset(fat) + 4 * sector; };

  std::string loop_to_start = good;  // the third sector leads back to the first
  const std::uint32_t second = LoadU32(bytes + fat_entry(first));
  // The chain now runs first, second, first, second without ever meeting an end mark, so a reader
  // has to limit its steps or notice the repeat.
  StoreU32(reinterpret_cast<unsigned char*>(loop_to_start.data()) + fat_entry(second), first);
  std::string self_loop = good;  // the first sector leads to itself
  StoreU32(reinterpret_cast<unsigned char*>(self_loop.data()) + fat_entry(first), first);
  std::string past_end = good;
  // In 32 bits, (0x7FFFFFFF + 1) * 512 wraps to 0, which is inside the file. The sector number
  // must be checked itself, or its position worked out in a wider type.
  StoreU32(reinterpret_cast<unsigned char*>(past_end.data()) + fat_entry(first), 0x7FFFFFFF);
  std::string item_list_past_end = good;  // offset 80 of the layout in the stream
  // This patches the drawing data, not the container: the chain stays whole, and the layout's own
  // check has to refuse it. Byte 80 lies within the stream's first 512-byte sector.
  StoreU32(reinterpret_cast<unsigned char*>(item_list_past_end.data()) + SectorOffset(first) + 80,
           0x7FFFFFFF);
  std::string huge_size = good;
  // Such a size would need 4194304 sectors, far more than the chain has, so it must not be
  // believed before the chain is measured.
  StoreU32(reinterpret_cast<unsigned char*>(huge_size.data()) + entry + 0x78, 0x7FFFFFFF);

  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut in the header", good.substr(0, 300)},
      {"cut in the streams", good.substr(0, good.size() / 2)},
      {"chain back to its start", loop_to_start},
      {"chain to itself", self_loop},
      {"chain past the end", past_end},
      {"stream size 0x7FFFFFFF", huge_size},
      {"item list at 0x7FFFFFFF", item_list_past_end},
  };
  for (const Case& c : cases) {
    NativeFileContent content;
    EXPECT_FALSE(ParseCompoundDrawing(c.bytes, &content)) << c.name;
  }
}

}  // namespace
}  // namespace fileio

namespace fileio {
namespace {

TEST(CompoundFileSharing, OneStreamIsHandedOutAndTheRestIsReadAsBefore) {
  const auto folder = testing::TestFolder("sharing");
  // The extra 17 bytes leave the last sector partly filled. The i / 977 term matters because i *
  // 131 alone repeats every 256 bytes, and all full sectors would then look alike.
  std::string big(3 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 + i / 977);
  // A large stream (big sectors), a small one (the short stream) and one
  // of the same name inside a storage, which stays in the tree.
  for (const std::string& contents : {big, std::string("small contents"), std::string()}) {
    CompoundEntry root;
    root.storage = true;
    root.children.push_back(CompoundEntry::Stream("Before", "before"));
    root.children.push_back(CompoundEntry::Stream("Contents", contents));
    CompoundEntry storage = CompoundEntry::Storage("Embedding 1");
    storage.children.push_back(CompoundEntry::Stream("Contents", "inner"));
    root.children.push_back(storage);
    std::string bytes;
    ASSERT_TRUE(BuildCompoundFile(root, &bytes, nullptr));
    const auto path = folder / "S.MPZ";
    std::ofstream(path, std::ios::binary) << bytes;

    // Declared inside the loop, so the handed-out bytes are released before the next pass writes
    // the same path again.
    SharedStream stream;
    {
      CompoundEntry read;
      ASSERT_TRUE(ReadCompoundFileSharing(path, "Contents", &read, &stream, nullptr));
      ASSERT_NE(read.Child("Contents"), nullptr);
      // The entry keeps its place in the tree, but its bytes are given out through the shared
      // stream instead. The nested stream of the same name keeps its data.
      EXPECT_TRUE(read.Child("Contents")->data.empty());
      EXPECT_EQ(read.Child("Before")->data, "before");
      ASSERT_NE(read.Child("Embedding 1"), nullptr);
      EXPECT_EQ(read.Child("Embedding 1")->Child("Contents")->data, "inner");
    }
    // The bytes outlive the tree they were read with; a large stream is
    // the file's own bytes.
    ASSERT_EQ(stream.size, contents.size());
    if (contents.size() > 4096) EXPECT_TRUE(stream.in_file);
    EXPECT_TRUE(contents.empty() ||
                std::memcmp(stream.data, contents.data(), contents.size()) == 0);
  }
  // Without such a stream nothing is handed out.
  SharedStream none;
  // The file is the one left by the last pass. A name that is not found is no error: the read
  // succeeds and the shared stream stays unset.
  CompoundEntry read;
  ASSERT_TRUE(ReadCompoundFileSharing(folder / "S.MPZ", "Missing", &read, &none, nullptr));
  EXPECT_EQ(none.data, nullptr);
  EXPECT_EQ(none.owner, nullptr);
}

TEST(CompoundFileSharing, AnOpenedCompoundDrawingBorrowsItsRecordsFromTheRead) {
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  const auto folder = testing::TestFolder("sharing_drawing");
  NativeDrawing d = testing::SampleDrawing(1);
  // Enough records for the stream to lie in big sectors.
  std::vector<unsigned char> records = d.records;
  const std::size_t one = kRecordSize;
  const std::vector<unsigned char> first(records.begin(), records.begin() + one);
  records.clear();
  for (int i = 0; i < 40000; ++i) records.insert(records.end(), first.begin(), first.end());
  // The count is one less than the 40000 records supplied, which leaves the extra record the
  // readers' bound asks for.
  d.SetRecords(records.data(), 39999);
  ASSERT_TRUE(WriteCompoundDrawing(folder / "BIG.MPZ", d, nullptr, {}, {}));
  NativeFileContent content;
  NativeReadLimits limits;
  // Without this option the records are found in drawing.records, as the round-trip test compares
  // them. With it they are reached through RecordBytes().
  limits.borrow_records = true;
  ASSERT_TRUE(ReadCompoundDrawing(folder / "BIG.MPZ", &content, limits));
  ASSERT_NE(content.drawing.borrowed_records, nullptr);
  ASSERT_NE(content.backing, nullptr);
  EXPECT_EQ(content.drawing.record_count, 39999);
  EXPECT_EQ(std::memcmp(content.drawing.RecordBytes(), d.RecordBytes(), 39999 * one), 0);
  EXPECT_EQ(content.objects.item_list, EmptyItemList());
  EXPECT_TRUE(user.messages.empty());
}

}  // namespace
}  // namespace fileio
