/*
 * Tests the archive library by packing, listing and extracting LHA, ZIP and CAB archives in
 * scratch folders. List drives the open, find-first, find-next and close calls, and most checks
 * compare its records or the extracted bytes with what went in. The parameterised suite runs the
 * same steps for each kind; the tests after it cover damaged archives, archives made by other
 * tools, links and work folders. Tests that need an outside program skip or pass over that part
 * where it is missing.
 */
#include "fileio/archive_library.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "fileio/archive_headers.h"
#include "fileio/tests/archive_test_support.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

namespace fs = std::filesystem;
using testing::HavePeer;
using testing::RunPeer;
using testing::ScratchFolder;

std::string Text(std::size_t size, unsigned seed) { return testing::SampleText(size, seed); }

// The result of the read is not checked here, so a test that depends on the file being there must
// see it from the contents it compares.
std::string Read(const fs::path& path) {
  std::string bytes;
  platform::ReadWholeFile(path, &bytes);
  return bytes;
}

// A failed ASSERT leaves only this helper: the test is marked as failed but goes on with its next
// line.
void Write(const fs::path& path, std::string_view bytes) {
  ASSERT_TRUE(platform::WriteFileAtomically(path, bytes)) << path;
}

// An archive that cannot be opened gives an empty list, the same as one without matches, so
// callers assert the size before they index. The loop ends at the first nonzero result, be it the
// end or an error.
std::vector<ArchiveMemberRecord> List(const fs::path& archive, int kind,
                                      std::string_view wildcard = "*.*") {
  std::vector<ArchiveMemberRecord> members;
  ArchiveHandle handle = OpenArchiveHandle(archive, kind);
  if (!handle) return members;
  ArchiveMemberRecord record;
  for (int r = FindFirstArchiveMember(handle, wildcard, &record, kind); r == 0;
       r = FindNextArchiveMember(handle, &record, kind))
    members.push_back(record);
  CloseArchiveHandle(handle, kind);
  return members;
}

// 0x8007, 0x8034 and -1 have no message of their own here and get the general text.
TEST(ArchiveErrors, CodesShowTheirMessages) {
  struct Case {
    int code;
    const char* message;
  } cases[] = {
      {0x8005, "ディスクの空きが足りません。"},
      {0x8031, "ファイルが見つかりません。"},
      {0x8014, "格納ファイルのハフマンコードが壊れています。"},
      {0x8033, "デバイスが見つかりません。"},
      {0x8007, "予期しないエラーです"},
      {-1, "予期しないエラーです"},
      {0x8034, "予期しないエラーです"},
  };
  for (const Case& c : cases) EXPECT_EQ(ArchiveErrorMessage(c.code), c.message) << std::hex << c.code;
  platform::RecordingUserServices user;
  // Until the end of the test, message boxes land in `user`, which is declared first and so
  // outlives the scope that points to it.
  platform::ScopedUserServices scope(&user);
  ShowArchiveError(0x8031);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "ファイルが見つかりません。");
  // The mask leaves just the button choice, so an icon in the style does not matter.
  EXPECT_EQ(user.messages[0].style & platform::kMbButtonMask, platform::kMbOk);
}

// A known extension wins over the fallback whatever its case: a.lzh is LHA even with fallback 2.
// Having "cab" inside the extension is enough, as a.xcabx shows. With a.dat the fallback decides,
// and in zip/a the folder's name does not count as an extension.
TEST(ArchiveKinds, ExtensionChoosesTheKind) {
  struct Case {
    const char* path;
    int fallback;
    int kind;
  } cases[] = {
      {"a.lzh", 2, kArchiveLha}, {"a.LZH", 2, kArchiveLha}, {"a.ZIP", 1, kArchiveZip},
      {"a.zip", 1, kArchiveZip}, {"a.cab", 1, kArchiveCab}, {"a.xcabx", 1, kArchiveCab},
      {"a.dat", 1, kArchiveLha}, {"a.dat", 2, kArchiveZip}, {"zip/a", 1, kArchiveLha},
  };
  for (const Case& c : cases) EXPECT_EQ(ArchiveKindFromPath(c.path, c.fallback), c.kind) << c.path;
}

// Only the last part of a stored name survives, with either slash as separator, so absolute and
// climbing paths end up as plain file names. Names with nothing usable left, dot names and names
// with control characters give no value.
TEST(ArchiveNames, MembersNeverLeaveTheWorkFolder) {
  struct Case {
    const char* stored;
    std::optional<std::string> name;
  } cases[] = {
      {"floor.mpz", "floor.mpz"},
      {"sub\\floor.mpz", "floor.mpz"},
      {"sub/deeper/floor.mpz", "floor.mpz"},
      {"/etc/passwd", "passwd"},
      {"..\\..\\evil.mpz", "evil.mpz"},
      {"表.mpz", "表.mpz"},  // CP932 0x95 0x5C, decoded before splitting
      {"ソフト\\図面.mpz", "図面.mpz"},
      {"", std::nullopt},
      {"sub\\", std::nullopt},
      {".", std::nullopt},
      {"sub/..", std::nullopt},
      {"a\x01.mpz", std::nullopt},
      {"a\nb", std::nullopt},
      {"a\x7f", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeArchiveMemberName(c.stored), c.name) << c.stored;
  // The length is given because a plain literal would end at the NUL and be tested as the valid
  // name "a".
  EXPECT_EQ(SafeArchiveMemberName(std::string_view("a\0b", 3)), std::nullopt);
}

// A new fixture is built for each test and kind, so every run starts with its own scratch folder
// and the file names can repeat.
class ArchiveRoundTrip : public ::testing::TestWithParam<int> {
 protected:
  ScratchFolder scratch;
  fs::path In(const std::string& name) { return scratch.path() / name; }
};

// Packing adds members, replaces one of the same name, and the listing and
// extraction give back what was packed.
TEST_P(ArchiveRoundTrip, PackListAndExtract) {
  const int kind = GetParam();
  const fs::path archive = In(kind == kArchiveLha ? "a.lzh" : kind == kArchiveZip ? "a.zip" : "a.cab");
  fs::create_directory(In("src"));
  const std::string plan = Text(200000, 1), render = "render data", plan2 = Text(5000, 2);
  Write(In("src/PLAN.MPZ"), plan);
  Write(In("src/PLAN.mml"), render);
  // An empty file, to cover a member without any data.
  Write(In("src/図面.mpz"), "");
  for (const char* name : {"PLAN.MPZ", "PLAN.mml", "図面.mpz"})
    ASSERT_EQ(PackArchiveFile(In("src") / name, archive, kind), 0) << name;
  // The member name carries no folder, so this file replaces PLAN.MPZ although it comes from
  // another folder and differs in case.
  fs::create_directory(In("other"));
  Write(In("other/plan.mpz"), plan2);  // replaces PLAN.MPZ
  ASSERT_EQ(PackArchiveFile(In("other/plan.mpz"), archive, kind), 0);

  const std::vector<ArchiveMemberRecord> members = List(archive, kind);
  ASSERT_EQ(members.size(), 3u);
  // Replacing drops the old member and puts the new one last, so four packs leave three members in
  // this order.
  EXPECT_EQ(members[0].path_name, "PLAN.mml");
  EXPECT_EQ(members[1].path_name, "図面.mpz");
  EXPECT_EQ(members[2].path_name, "plan.mpz");
  EXPECT_EQ(members[2].original_size, plan2.size());
  EXPECT_EQ(members[1].original_size, 0u);
  // The CAB listing gives no packed size for a member; the other two kinds must give one.
  if (kind == kArchiveCab) {
    EXPECT_FALSE(members[2].compressed_size);
  } else {
    ASSERT_TRUE(members[2].compressed_size);
    EXPECT_LT(*members[2].compressed_size, plan2.size());
    EXPECT_GT(*members[2].compressed_size, 0u);
  }
  // A DOS date keeps the year above bit 8, counted from 1980, so 40 stands for 2020.
  EXPECT_GE(members[2].dos_date >> 9, 40);  // after 2020

  // Matches 図面.mpz and plan.mpz but not PLAN.mml.
  EXPECT_EQ(List(archive, kind, "*.mpz").size(), 2u);

  const fs::path out = In("out");
  fs::create_directory(out);
  // The member is found without regard to case and written under its stored name, plan.mpz, as the
  // next line relies on.
  EXPECT_EQ(UnpackArchiveMember(archive, out, "PLAN.MPZ", kind), 0);
  EXPECT_TRUE(Read(out / "plan.mpz") == plan2);
  EXPECT_EQ(UnpackArchiveMember(archive, out, "図面.mpz", kind), 0);
  // The member has no bytes to compare, so its being there is the check.
  EXPECT_TRUE(fs::exists(out / "図面.mpz"));
  EXPECT_EQ(UnpackArchiveMember(archive, out, "missing.mpz", kind), kArchiveFileNotFound);
}

// The archives we write pass the peers' own tests.
TEST_P(ArchiveRoundTrip, PeersAcceptWhatWeWrite) {
  const int kind = GetParam();
  // The extension names no kind, so the kind passed to each call has to decide.
  const fs::path archive = In("a.arc");
  Write(In("plan.mpz"), Text(100000, 3));
  Write(In("plan.mml"), "x");
  ASSERT_EQ(PackArchiveFile(In("plan.mpz"), archive, kind), 0);
  ASSERT_EQ(PackArchiveFile(In("plan.mml"), archive, kind), 0);
  std::vector<std::string> argv;
  if (kind == kArchiveLha) argv = {"lhasa", "t", "a.arc"};
  if (kind == kArchiveZip) argv = {"unzip", "-tq", "a.arc"};
  if (kind == kArchiveCab) argv = {"cabextract", "-t", "-q", "a.arc"};
  // Asked only after packing, so the packs above are checked even where the peer is not installed.
  if (!HavePeer(argv[0])) GTEST_SKIP() << argv[0] << " is missing";
  EXPECT_EQ(RunPeer(argv, scratch.path()), 0);
}

// A pack that fails leaves the archive that was there untouched.
TEST_P(ArchiveRoundTrip, FailedPackKeepsTheOldArchive) {
  const int kind = GetParam();
  Write(In("a.arc"), "this is no archive at all, just some text");
  Write(In("plan.mpz"), "data");
  EXPECT_NE(PackArchiveFile(In("plan.mpz"), In("a.arc"), kind), 0);
  EXPECT_EQ(Read(In("a.arc")), "this is no archive at all, just some text");
  // A missing source gives its own code, and no new archive may be left behind.
  EXPECT_EQ(PackArchiveFile(In("missing.mpz"), In("b.arc"), kind), kArchiveFileNotFound);
  EXPECT_FALSE(fs::exists(In("b.arc")));
  EXPECT_EQ(OpenArchiveHandle(In("a.arc"), kind), nullptr);
}

// Runs the three TEST_P bodies once per kind, nine tests in all. The function at the end supplies
// the last part of each test's name, such as Lha, which must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Kinds, ArchiveRoundTrip,
                         ::testing::Values(kArchiveLha, kArchiveZip, kArchiveCab),
                         [](const auto& info) {
                           return std::string(info.param == kArchiveLha   ? "Lha"
                                              : info.param == kArchiveZip ? "Zip"
                                                                          : "Cab");
                         });

TEST(ArchiveReading, KindsAreNotMixed) {
  ScratchFolder scratch;
  Write(scratch.path() / "plan.mpz", "data");
  ASSERT_EQ(PackArchiveFile(scratch.path() / "plan.mpz", scratch.path() / "a.ZIP", kArchiveZip), 0);
  // A ZIP file opened as LHA is refused; below, the extension overrides the LHA fallback and the
  // same file is listed.
  EXPECT_EQ(OpenArchiveHandle(scratch.path() / "a.ZIP", kArchiveLha), nullptr);
  EXPECT_EQ(List(scratch.path() / "a.ZIP", ArchiveKindFromPath("a.ZIP", kArchiveLha)).size(), 1u);
}

// Damaged archives: a flipped data byte fails the member's check, a cut
// archive loses its tail; neither leaves a file in the work folder.
TEST(ArchiveReading, DamagedMembersAreNotExtracted) {
  for (int kind : {kArchiveLha, kArchiveZip}) {
    ScratchFolder scratch;
    const fs::path archive = scratch.path() / "a.arc";
    const std::string plan = Text(50000, 4);
    Write(scratch.path() / "plan.mpz", plan);
    ASSERT_EQ(PackArchiveFile(scratch.path() / "plan.mpz", archive, kind), 0);
    // Kept so that each kind of damage starts from the intact bytes and not from the damage before
    // it.
    const std::string good = Read(archive);
    const fs::path out = scratch.path() / "out";
    fs::create_directory(out);

    std::string flipped = good;
    // The middle of the file lies within the member's packed data. XOR with a nonzero value is
    // sure to change the byte.
    flipped[flipped.size() / 2] ^= 0x55;
    Write(archive, flipped);
    EXPECT_NE(UnpackArchiveMember(archive, out, "plan.mpz", kind), 0) << kind;
    EXPECT_FALSE(fs::exists(out / "plan.mpz")) << kind;

    Write(archive, good.substr(0, good.size() / 2));
    EXPECT_NE(UnpackArchiveMember(archive, out, "plan.mpz", kind), 0) << kind;
    EXPECT_FALSE(fs::exists(out / "plan.mpz")) << kind;

    // With the intact bytes back the same call succeeds, which shows that the failures above came
    // from the damage and not from a wrong name or folder.
    Write(archive, good);
    EXPECT_EQ(UnpackArchiveMember(archive, out, "plan.mpz", kind), 0) << kind;
    EXPECT_TRUE(Read(out / "plan.mpz") == plan) << kind;
  }
}

// Runs a Python script that writes f.zip in the scratch folder.
bool MadeByPython(const ScratchFolder& scratch, const std::string& script) {
  // False when the script cannot be saved or ends with an error. It runs inside the scratch
  // folder, so its relative f.zip lands there.
  if (!platform::WriteFileAtomically(scratch.path() / "make.py", script)) return false;
  return RunPeer({"/usr/bin/python3", "make.py"}, scratch.path()) == 0;
}

// Archives made elsewhere: folders in member names, hostile paths, links
// and UTF-8 flagged names.
TEST(ArchiveReading, ForeignZipMembersStayInTheWorkFolder) {
  if (!HavePeer("python3")) GTEST_SKIP() << "python3 is missing";
  ScratchFolder scratch;
  // Writes five members. The last is a symbolic link: ZIP files made on Unix keep the file mode in
  // the upper 16 bits of the external attributes, and 0o120777 is a link's mode. Its data,
  // /etc/passwd, is the link's target.
  const std::string script =
      "import zipfile\n"
      "z = zipfile.ZipFile('f.zip', 'w', zipfile.ZIP_DEFLATED)\n"
      "z.writestr('sub/floor.mpz', b'floor' * 100)\n"
      "z.writestr('../../evil.txt', b'evil')\n"
      "z.writestr('readme.txt', b'')\n"
      "z.writestr('\u65e5\u672c.mpz', b'nihon')\n"
      "i = zipfile.ZipInfo('link.mpz')\n"
      "i.external_attr = 0o120777 << 16\n"
      "z.writestr(i, '/etc/passwd')\n"
      "z.close()\n";
  const fs::path archive = scratch.path() / "f.zip";
  ASSERT_TRUE(MadeByPython(scratch, script));
  const std::vector<ArchiveMemberRecord> members = List(archive, kArchiveZip);
  ASSERT_EQ(members.size(), 4u);  // the link is no member to extract
  // The listing keeps the stored folders, with backslashes for the slashes; they are dropped only
  // on extraction.
  EXPECT_EQ(members[0].path_name, "sub\\floor.mpz");
  EXPECT_EQ(members[1].path_name, "..\\..\\evil.txt");
  EXPECT_EQ(members[2].path_name, "readme.txt");
  EXPECT_EQ(members[3].path_name, "日本.mpz");
  ASSERT_TRUE(members[0].compressed_size);
  // The member holds 100 times 5 bytes, 500 unpacked, so a smaller size must be the packed one.
  EXPECT_LT(*members[0].compressed_size, 500u);

  const fs::path out = scratch.path() / "out";
  fs::create_directory(out);
  // The bare file name is enough to find a member stored under a folder, and the file is written
  // straight into `out`.
  EXPECT_EQ(UnpackArchiveMember(archive, out, "floor.mpz", kArchiveZip), 0);
  EXPECT_EQ(UnpackArchiveMember(archive, out, "evil.txt", kArchiveZip), 0);
  EXPECT_EQ(UnpackArchiveMember(archive, out, "日本.mpz", kArchiveZip), 0);
  EXPECT_EQ(UnpackArchiveMember(archive, out, "link.mpz", kArchiveZip), kArchiveFileNotFound);
  // A name that is no file name finds nothing, rather than being applied to the folder.
  EXPECT_EQ(UnpackArchiveMember(archive, out, "..", kArchiveZip), kArchiveFileNotFound);
  std::string floor;
  for (int i = 0; i < 100; ++i) floor += "floor";
  EXPECT_EQ(Read(out / "floor.mpz"), floor);
  EXPECT_EQ(Read(out / "evil.txt"), "evil");
  EXPECT_EQ(Read(out / "日本.mpz"), "nihon");
  EXPECT_FALSE(fs::exists(scratch.path() / "evil.txt"));
  EXPECT_FALSE(fs::exists(out / "link.mpz"));
}

// Names stored as UTF-8 without the flag that says so, as other systems'
// ZIP tools write them, and a name that is neither UTF-8 nor CP932: each
// member is listed under a name, extracts by it, and keeps it and its data
// when a drawing is saved into the archive.
TEST(ArchiveReading, UnflaggedForeignNamesKeepTheirMembers) {
  if (!HavePeer("python3")) GTEST_SKIP() << "python3 is missing";
  ScratchFolder scratch;
  // Overrides the zipfile method that encodes names, so the raw bytes go out unchanged with bit
  // 0x800, the UTF-8 flag, cleared. In the third name 0x81 starts a two-byte CP932 character that
  // a full stop cannot complete, and 0xFF never occurs in UTF-8, so neither reading works.
  const std::string script =
      "import zipfile\n"
      "class Raw(zipfile.ZipInfo):\n"
      "    def _encodeFilenameFlags(self):\n"
      "        return self.raw, self.flag_bits & ~0x800\n"
      "z = zipfile.ZipFile('f.zip', 'w', zipfile.ZIP_DEFLATED)\n"
      "for raw, data in ((b'plan.mpz', b'plan'), ('\u56f3\u9762/\u58c1.mpz'.encode(), b'kabe'),\n"
      "                  (b'\\x81.\\xff.mpz', b'odd')):\n"
      "    i = Raw(raw.decode('latin-1'))\n"
      "    i.raw = raw\n"
      "    i.compress_type = zipfile.ZIP_DEFLATED\n"
      "    z.writestr(i, data)\n"
      "z.close()\n";
  const fs::path archive = scratch.path() / "f.zip";
  ASSERT_TRUE(MadeByPython(scratch, script));
  // Run before and after the save with the expected number of members, which also names the output
  // folder (out3, then out4), so the second run cannot pass on files left by the first.
  const auto check = [&](std::size_t count) {
    const std::vector<ArchiveMemberRecord> members = List(archive, kArchiveZip);
    ASSERT_EQ(members.size(), count);
    EXPECT_EQ(members[0].path_name, "plan.mpz");
    EXPECT_EQ(members[1].path_name, "図面\\壁.mpz");
    // Not a name of either code: its stray bytes stand replaced.
    const std::optional<std::string> odd = SafeArchiveMemberName(members[2].path_name);
    ASSERT_TRUE(odd);
    // More than five characters means that something besides one byte and ".mpz" is left of the
    // name.
    EXPECT_TRUE(odd->ends_with(".mpz") && odd->size() > 5) << *odd;
    EXPECT_TRUE(platform::IsUtf8(*odd)) << *odd;
    const fs::path out = scratch.path() / ("out" + std::to_string(count));
    fs::create_directory(out);
    EXPECT_EQ(UnpackArchiveMember(archive, out, "壁.mpz", kArchiveZip), 0);
    EXPECT_EQ(Read(out / "壁.mpz"), "kabe");
    EXPECT_EQ(UnpackArchiveMember(archive, out, *odd, kArchiveZip), 0);
    EXPECT_EQ(Read(out / *odd), "odd");
  };
  check(3);
  // Saving a drawing into the archive writes every member back.
  Write(scratch.path() / "new.mpz", "new");
  ASSERT_EQ(PackArchiveFile(scratch.path() / "new.mpz", archive, kArchiveZip), 0);
  // The three old members must still come first and in their order, since `check` looks them up by
  // index; the new one is last.
  check(4);
  EXPECT_EQ(List(archive, kArchiveZip).back().path_name, "new.mpz");
}

// An extracted member replaces a link planted in the work folder instead of
// writing through it.
TEST(ArchiveReading, ExtractionNeverWritesThroughALink) {
  ScratchFolder scratch;
  Write(scratch.path() / "plan.mpz", "new");
  ASSERT_EQ(PackArchiveFile(scratch.path() / "plan.mpz", scratch.path() / "a.lzh", kArchiveLha), 0);
  const fs::path out = scratch.path() / "out";
  fs::create_directory(out);
  Write(scratch.path() / "victim", "keep");
  // The link has the very name that the member will be extracted under.
  fs::create_symlink(scratch.path() / "victim", out / "plan.mpz");
  EXPECT_EQ(UnpackArchiveMember(scratch.path() / "a.lzh", out, "plan.mpz", kArchiveLha), 0);
  EXPECT_EQ(Read(scratch.path() / "victim"), "keep");
  // Checked besides the contents, because reading through a link would show "new" as well.
  EXPECT_FALSE(fs::is_symlink(out / "plan.mpz"));
  EXPECT_EQ(Read(out / "plan.mpz"), "new");
}

// Archives made by the peers read back with their names and sizes.
TEST(ArchiveReading, ReadsPeerArchives) {
  ScratchFolder scratch;
  const std::string plan = Text(60000, 5);
  Write(scratch.path() / "plan.mpz", plan);
  Write(scratch.path() / "plan.mml", "render");
  struct Peer {
    std::vector<std::string> argv;
    const char* archive;
    int kind;
  } peers[] = {
      {{"jlha", "a", "j.lzh", "plan.mpz", "plan.mml"}, "j.lzh", kArchiveLha},
      {{"gcab", "-c", "-z", "g.cab", "plan.mpz", "plan.mml"}, "g.cab", kArchiveCab},
  };
  for (const Peer& peer : peers) {
    // A peer that is not installed is passed over, so the other one is still tested; with neither
    // the test passes without comparing anything.
    if (!HavePeer(peer.argv[0])) continue;
    ASSERT_EQ(RunPeer(peer.argv, scratch.path()), 0) << peer.archive;
    const std::vector<ArchiveMemberRecord> members =
        List(scratch.path() / peer.archive, peer.kind);
    ASSERT_EQ(members.size(), 2u) << peer.archive;
    EXPECT_EQ(members[0].path_name, "plan.mpz");
    EXPECT_EQ(members[0].original_size, plan.size());
    // Just as with our own archives, a packed size is expected from LHA and not from CAB.
    EXPECT_EQ(members[0].compressed_size.has_value(), peer.kind == kArchiveLha);
    const fs::path out = scratch.path() / (std::string("out_") + peer.archive);
    fs::create_directory(out);
    EXPECT_EQ(UnpackArchiveMember(scratch.path() / peer.archive, out, "plan.mpz", peer.kind), 0);
    EXPECT_TRUE(Read(out / "plan.mpz") == plan) << peer.archive;
  }
}

TEST(ArchiveHeaders, SizesOfDamagedHeadersStopReading) {
  ScratchFolder scratch;
  Write(scratch.path() / "plan.mpz", Text(3000, 6));
  ASSERT_EQ(PackArchiveFile(scratch.path() / "plan.mpz", scratch.path() / "a.lzh", kArchiveLha), 0);
  const std::string lha = Read(scratch.path() / "a.lzh");
  EXPECT_EQ(LhaCompressedSizes(lha).size(), 1u);
  // Without its last 10 bytes the file ends before the member's data does, so the size in the
  // header no longer fits and is not reported.
  EXPECT_TRUE(LhaCompressedSizes(lha.substr(0, lha.size() - 10)).empty());
  // The signature alone, without the rest of the end record.
  EXPECT_TRUE(ZipCompressedSizes("PK\5\6").empty());
  // A full end record of 22 bytes that announces one entry and a directory of 65535 bytes at
  // offset 0, far more than the file holds. The length is passed because the text contains NUL
  // bytes.
  std::string end_record("PK\5\6\0\0\0\0\1\0\1\0\xff\xff\0\0\0\0\0\0\0\0", 22);
  EXPECT_TRUE(ZipCompressedSizes(end_record).empty());
}

TEST(ArchiveWorkFolders, PrivateFoldersOnly) {
  ScratchFolder scratch;
  const auto made = ArchiveWorkFolder(scratch.path(), "TmpComp");
  ASSERT_TRUE(made);
  struct stat info{};
  // lstat looks at the entry itself; stat would follow a link and describe its target.
  ASSERT_EQ(::lstat(made->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(ArchiveWorkFolder(scratch.path(), "TmpComp"), made);  // made once, found again

  fs::create_directory(scratch.path() / "elsewhere");
  // A link to a folder is refused even though its target is an ordinary folder.
  fs::create_directory_symlink(scratch.path() / "elsewhere", scratch.path() / "TmpExtra");
  EXPECT_FALSE(ArchiveWorkFolder(scratch.path(), "TmpExtra"));
  // The mode is set by chmod after the folder is made, since the umask may take bits away at
  // creation. A folder open to everyone is refused.
  fs::create_directory(scratch.path() / "Open");
  ::chmod((scratch.path() / "Open").c_str(), 0777);
  EXPECT_FALSE(ArchiveWorkFolder(scratch.path(), "Open"));
  // A plain file in the folder's place is refused too.
  Write(scratch.path() / "File", "x");
  EXPECT_FALSE(ArchiveWorkFolder(scratch.path(), "File"));
}

}  // namespace
}  // namespace fileio
