/*
 * Follows a link from the drawing text that was clicked to what comes of it: an opened or new
 * drawing, a started program, a handed-on address or speech. The parsing and list-file functions
 * are tested first on their own, partly against a temporary folder mapped as drives C and D. After
 * that the command runs in a harness, where two recording fakes take the place of the desktop and
 * the open drawings, and a test reads their vectors to see what was asked for. The path mapper,
 * jump services, sound and modal runner are process-wide, so what a test installs must be put
 * back. Replies to questions are queued before the click that raises them.
 */
#include "app/jump_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_dispatch.h"
#include "app/jump_dialogs.h"
#include "app/jump_links.h"
#include "app/jump_list.h"
#include "app/orvane_app.h"
#include "command/testing/command_harness.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "ui/command_dialog.h"

namespace {

TEST(JumpLinks, WhatALinkTextIs) {
  EXPECT_TRUE(app::IsAddressLink("http://example.org/a"));
  EXPECT_TRUE(app::IsAddressLink("ftp://host/file"));
  // The scheme is compared as written from the first character. Capitals or a leading blank make
  // the text an ordinary drawing name.
  EXPECT_FALSE(app::IsAddressLink("HTTP://example.org/a"));
  EXPECT_FALSE(app::IsAddressLink(" http://example.org"));

  // In rows with `parsed` false the last three values are fillers that are not compared. The
  // keyword may be in either case, but the colon, both quotes and the opening brace are required.
  // The parameters run from the closing quote to the next brace, so `{open:"a.pdf"}tail}` gives
  // a.pdf with no parameters and drops the tail. A brace inside the quotes is not protected:
  // `{RUN:"tool}"}` is refused.
  struct Case {
    const char* text;
    bool parsed;
    app::CommandString::Kind kind;
    const char* target;
    const char* parameters;
  } cases[] = {
      {"{OPEN:\"C:\\Docs\\a.txt\" /r}", true, app::CommandString::Kind::kOpen, "C:\\Docs\\a.txt", " /r"},
      {"{open:\"a.pdf\"}tail}", true, app::CommandString::Kind::kOpen, "a.pdf", ""},
      {"{RUN:\"tool --flag\"}", true, app::CommandString::Kind::kRun, "tool --flag", ""},
      {"{RUN:tool}", false, {}, "", ""},
      {"{RUN:\"tool}\"}", false, {}, "", ""},
      {"{START:\"x\"}", false, {}, "", ""},
      {"{OPEN \"x\"}", false, {}, "", ""},
      {"OPEN:\"x\"}", false, {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto command = app::ParseCommandString(c.text);
    // Both sides must agree before the result is dereferenced, so this one is an ASSERT; a row
    // that rightly failed to parse then leaves at the `continue`.
    ASSERT_EQ(command.has_value(), c.parsed);
    if (!command) continue;
    EXPECT_EQ(command->kind, c.kind);
    EXPECT_EQ(command->target, c.target);
    EXPECT_EQ(command->parameters, c.parameters);
  }
  // Quotes hold words together and are taken off, and the two blanks before c make no empty
  // argument.
  EXPECT_EQ(app::SplitCommandLine("prog \"a b\"  c"), (std::vector<std::string>{"prog", "a b", "c"}));
  // A semicolon has no meaning of its own here: it stays on its word, and the rest become plain
  // arguments of that one program.
  EXPECT_EQ(app::SplitCommandLine("prog; rm -rf x"),
            (std::vector<std::string>{"prog;", "rm", "-rf", "x"}));
}

TEST(JumpLinks, VoiceFileNames) {
  struct Case {
    // Unsigned, because the table holds 0x82, the first byte of a two-byte CP932 character.
    // Letters and digits name their own file with the case kept, and a character without a name,
    // such as 0x82 or '#', falls back to "blank".
    unsigned char c;
    const char* name;
  } cases[] = {{'7', "7"},      {'a', "a"},      {'Z', "Z"},      {'\t', "tab"},   {'\n', "lf"},
               {'\r', "cr"},    {'$', "dollar"}, {'%', "percent"}, {'&', "and"},   {'(', "kaco"},
               {')', "koca"},   {'*', "star"},   {'+', "plus"},   {',', "comma"},  {'-', "minus"},
               {'.', "dot"},    {'/', "slash"},  {':', "colon"},  {';', "semi"},   {'=', "eq"},
               {'?', "question"}, {'@', "at"},   {'[', "kacok"},  {'\\', "yen"},   {']', "kocak"},
               {'{', "kacod"},  {'}', "kocad"},  {' ', "blank"},  {0x82, "blank"}, {'#', "blank"}};
  // The cast prints a failing character as its code, since a control character or 0x82 would be
  // unreadable in the message.
  for (const Case& c : cases) EXPECT_EQ(app::KeyEchoFileName(c.c), c.name) << int(c.c);
}

// The adder holds the list by reference, so the list must outlive it. The index that Add returns
// is passed on to the reader.
app::JumpEntryAdder AdderOf(JumpList& list) {
  return [&list](const std::string& path, std::uint32_t value) { return list.Add(path, value); };
}

// Gives a test its own folder tree and a mapper that knows it, so that a path such as
// C:\Plans\B101 stands for the file c/Plans/B101 below the temporary folder.
class JumpFolder : public ::testing::Test {
 protected:
  JumpFolder() {
    // The process id and test name keep tests that run at the same time out of each other's files.
    folder = std::filesystem::temp_directory_path() /
             ("orv_jump_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left, since a stray drawing
    // would change which extension is found.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "c" / "Plans");
    std::filesystem::create_directories(folder / "d");
    mapper.MapDrive('C', folder / "c");
    mapper.MapDrive('D', folder / "d");
  }
  ~JumpFolder() override { std::filesystem::remove_all(folder); }
  // Hands the path back so that a test can create a file and keep its name in one expression. The
  // callers make the directory beforehand.
  std::filesystem::path Touch(const std::filesystem::path& path) {
    platform::WriteFileAtomically(path, "x");
    return path;
  }
  std::filesystem::path folder;
  platform::PathMapper mapper;
};

TEST_F(JumpFolder, ResolveTriesTheDrawingExtensionsInOrder) {
  Touch(folder / "c" / "Plans" / "B101.dxf");
  std::filesystem::path path = folder / "c" / "Plans" / "B101.mpz";
  EXPECT_EQ(app::ResolveJumpPath(&path), 0);
  EXPECT_EQ(path, folder / "c" / "Plans" / "B101.dxf");
  // The .dxf is still there, so finding the .mpw now shows that .mpw is tried before .dxf. The
  // name also has no extension this time, whereas the first one had a wrong extension replaced.
  Touch(folder / "c" / "Plans" / "B101.mpw");
  path = folder / "c" / "Plans" / "B101";
  EXPECT_EQ(app::ResolveJumpPath(&path), 0);
  EXPECT_EQ(path, folder / "c" / "Plans" / "B101.mpw");
  // With no candidate on disk the answer is 1 and the path is left as it came, so a caller can
  // still use the name, for instance to create the drawing.
  path = folder / "c" / "Plans" / "none.mpz";
  EXPECT_EQ(app::ResolveJumpPath(&path), 1);
  EXPECT_EQ(path, folder / "c" / "Plans" / "none.mpz");
}

TEST_F(JumpFolder, JumpListFileLinesAndReadingBack) {
  std::filesystem::create_directories(folder / "c" / "A");
  JumpList list;
  list.Add((folder / "c" / "A" / "x.mpz").string(), JumpList::kPinned);
  list.Add((folder / "d" / "y.mpw").string(), 0);
  // Each entry takes three CRLF lines: the folder in drive form with its closing backslash, the
  // file name, and the value as a number. A pinned entry is written as 1.
  const std::string text = app::JumpListFileText(list, mapper);
  EXPECT_EQ(text, "C:\\A\\\r\nx.mpz\r\n1\r\nD:\\\r\ny.mpw\r\n0\r\n");

  // Reading: a name without extension finds the drawing; flags by their
  // leading digits; an entry cut short is not taken.
  Touch(folder / "c" / "A" / "x.mpz");
  JumpList back;
  // Plain LF line ends are accepted too. The third entry has its folder and name but no value
  // line, so the count is 2. y.mpw is taken although no such file exists.
  EXPECT_EQ(app::ReadJumpListText("C:\\A\\\nx\n1 locked\nD:\\\ny.mpw\n0\nC:\\\nz.mpz\n", AdderOf(back), mapper),
            2);
  ASSERT_EQ(back.count(), 2);
  EXPECT_EQ(back.path(0), (folder / "c" / "A" / "x.mpz").string());
  EXPECT_EQ(back.value(0), 1u);
  EXPECT_EQ(back.path(1), (folder / "d" / "y.mpw").string());

  // A line over 1,023 characters is read in two pieces.
  const std::string long_name(1100, 'n');
  // The line is 3 + 1100 = 1103 characters long. Its first 1023 are taken as the folder line and
  // the other 80 as the name line, and joining the two restores the full path. The 5 then falls
  // into place as the value.
  JumpList split;
  app::ReadJumpListText("C:\\" + long_name + "\n5\n", AdderOf(split), mapper);
  ASSERT_EQ(split.count(), 1);
  EXPECT_EQ(split.path(0), (folder / "c" / long_name).string());
  EXPECT_EQ(split.value(0), 5u);
}

// Reports success for each request and only notes it, so the command goes on as if the link had
// really been opened or the program started.
class RecordingJumpServices : public app::JumpServices {
 public:
  bool OpenWithDesktop(const std::string& target) override {
    opened.push_back(target);
    return true;
  }
  // Program and arguments go one after another into the same vector, so a test can compare the
  // whole call at once, as in {"viewer", "--page", "2"}. The working folder is not recorded.
  bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path&) override {
    started.push_back(program);
    for (const auto& a : arguments) started.push_back(a);
    return true;
  }
  // Escape goes down once `escape_after` voice files were played.
  bool EscapeHeld() const override {
    // With `escape_after` at 0 the key is never down. The count is taken from the recorded sounds,
    // so clearing `played` starts it afresh.
    return escape_after > 0 && static_cast<int>(sound.played.size()) >= escape_after;
  }
  platform::RecordingSound sound;
  // Gives the same answer for writing and for reading, which lets a test write a list and read
  // that very file back.
  std::string ChooseJumpListFile(bool, const std::string&) override { return jump_file; }
  std::string jump_file;
  std::vector<std::string> opened, started;
  int escape_after = 0;
};

// Stands in for the open drawings. Open, CreateNew and Save always succeed, and closing only
// counts, so `active` stays set for the next jump.
class FakeJumpDrawings : public app::JumpDrawings {
 public:
  document::COrvaneDoc* active = nullptr;
  std::filesystem::path active_path;
  std::vector<std::filesystem::path> opened, created;
  int saves = 0, closes = 0;
  document::COrvaneDoc* ActiveDrawing() override { return active; }
  std::filesystem::path PathOf(document::COrvaneDoc* doc) override {
    // Only the active drawing has a path; for others the result is empty.
    return doc == active ? active_path : std::filesystem::path();
  }
  bool Open(const std::filesystem::path& path) override {
    opened.push_back(path);
    return true;
  }
  bool CreateNew(const std::filesystem::path& path) override {
    created.push_back(path);
    return true;
  }
  bool Save(document::COrvaneDoc*) override {
    ++saves;
    return true;
  }
  void Close(document::COrvaneDoc*) override { ++closes; }
};

// Looks the slot up by keyword so that the tests do not depend on its number; -1 means that no
// slot has the keyword.
int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

class JumpCommandTest : public JumpFolder {
 protected:
  void SetUp() override {
    // The default mapper is handed out by reference, so the old one has to be copied before the
    // next line overwrites it. TearDown restores it.
    saved_mapper = platform::DefaultPathMapper();
    platform::DefaultPathMapper() = mapper;
    app::SetJumpServices(&services);
    command = h.Put<app::CJump>(SlotOf("JUMP"));
    ASSERT_NE(command, nullptr);
    auto fake = std::make_unique<FakeJumpDrawings>();
    // The raw pointer is taken before the fake is moved into the command. From then on the command
    // owns it, and `drawings` must not be used once the command has let it go.
    drawings = fake.get();
    drawings->active = &h.doc();
    // A link text without a folder is looked up beside this drawing, which is why the tests put
    // their targets in c/Plans.
    drawings->active_path = folder / "c" / "Plans" / "A100.mpz";
    command->set_drawings(std::move(fake));
    h.doc().InitDrawingData(100);
  }
  void TearDown() override {
    // The services object is a member of the fixture, so the global pointer has to be cleared
    // before the fixture is destroyed.
    app::SetJumpServices(nullptr);
    platform::DefaultPathMapper() = saved_mapper;
  }
  // A text at (x, 10) that the view's pick finds there.
  void PutText(const std::string& utf8, double x) {
    // The sources are UTF-8 while the document is given CP932, so the text is converted first.
    const int index = h.doc().AddText(platform::Utf8ToCp932(utf8), x, 10, 3);
    // The scripted pick is keyed by the exact point. Jump clicks at the same y of 10, so passing
    // the same x to both is what makes the click find this text.
    h.view().picks_script.texts[command::testing::FakePicks::At({x, 10})] = index;
  }
  // Starts the command only if it is not already running, because it stays active after opening
  // drawings but ends after handing on a link. Queued work is run after the start and after the
  // click, so the outcome is settled when this returns.
  void Jump(double x, unsigned flags = 0) {
    if (h.app().current_command() != command) {
      ASSERT_TRUE(h.app().OnMenuCommand(app::CJump::kCommandId));
      h.RunUntilIdle();
    }
    h.ClickAt(x, 10, 1, flags);
    h.RunUntilIdle();
  }
  command::testing::CommandHarness h;
  app::CJump* command = nullptr;
  FakeJumpDrawings* drawings = nullptr;
  RecordingJumpServices services;
  platform::PathMapper saved_mapper;
};

TEST_F(JumpCommandTest, TextsOpenTheDrawingsTheyNameBesideTheirDrawing) {
  Touch(folder / "c" / "Plans" / "B101.dxf");
  Touch(folder / "c" / "Plans" / "図面あ.mpz");
  Touch(folder / "c" / "Plans" / "図面い.mpz");
  PutText("B101", 10);
  PutText("図面あ\n図面い", 20);
  Jump(10);
  ASSERT_EQ(drawings->opened.size(), 1u);
  EXPECT_EQ(drawings->opened[0], folder / "c" / "Plans" / "B101.dxf");
  EXPECT_EQ(h.app().jump_list().path(h.app().jump_list().current()),
            (folder / "c" / "Plans" / "B101.dxf").string());
  // Every drawing opened: the command asks for the next text.
  EXPECT_EQ(h.app().current_command(), command);
  Jump(20);
  ASSERT_EQ(drawings->opened.size(), 3u);
  EXPECT_EQ(drawings->opened[1], folder / "c" / "Plans" / "図面あ.mpz");
  EXPECT_EQ(drawings->opened[2], folder / "c" / "Plans" / "図面い.mpz");
  // Back one step through the history.
  EXPECT_EQ(command->JumpRelative(-1), 0);
  // The history holds B101, 図面あ and 図面い with the last one current. A step of -1 therefore lands on
  // 図面あ, and the drawing is opened once more.
  EXPECT_EQ(drawings->opened.back(), folder / "c" / "Plans" / "図面あ.mpz");
  EXPECT_TRUE(services.opened.empty());
  EXPECT_TRUE(services.started.empty());
}

TEST_F(JumpCommandTest, AddressesGoToTheOpenerOnlyInLowerCase) {
  PutText("http://example.org/plan", 10);
  PutText("HTTP://example.org/plan", 20);
  Jump(10);
  EXPECT_EQ(services.opened, std::vector<std::string>{"http://example.org/plan"});
  // A handed-on link ends the command (no jump-list dialog asked for).
  EXPECT_EQ(h.app().current_command(), nullptr);
  // Beeps are counted from here, so that earlier ones cannot satisfy the comparison below.
  const std::size_t beeps = h.user().beeps.size();
  Jump(20);
  EXPECT_EQ(services.opened.size(), 1u);
  EXPECT_TRUE(drawings->opened.empty());
  EXPECT_GT(h.user().beeps.size(), beeps);  // no such drawing, none created
}

TEST_F(JumpCommandTest, MissingTargetsAreCreatedAsTheSettingsSay) {
  PutText("C:\\New\\N1", 10);
  std::filesystem::create_directories(folder / "c" / "New");
  // 1 asks before a missing drawing is created. The answer No must also prevent the save, although
  // SaveDocument is 2, so saving has to come after the question.
  h.app().settings.CreateNewFile = 1;
  h.app().settings.SaveDocument = 2;
  h.user().QueueReply(platform::kIdNo);
  Jump(10);
  EXPECT_TRUE(drawings->created.empty());
  EXPECT_EQ(drawings->saves, 0);
  // 2 creates without a question, so no reply is queued here.
  h.app().settings.CreateNewFile = 2;
  h.app().settings.CloseCurrentFile = 1;
  Jump(10);
  ASSERT_EQ(drawings->created.size(), 1u);
  // The text names no extension, and a newly created drawing gets .mpz.
  EXPECT_EQ(drawings->created[0], folder / "c" / "New" / "N1.mpz");
  EXPECT_EQ(drawings->saves, 1);
  EXPECT_EQ(drawings->closes, 1);
  EXPECT_EQ(h.app().jump_list().path(h.app().jump_list().current()),
            (folder / "c" / "New" / "N1.mpz").string());
}

TEST_F(JumpCommandTest, ProgramsRunOnlyAfterConfirmationAndWithoutAShell) {
  PutText("{RUN:\"viewer --page 2\"}", 10);
  h.user().QueueReply(platform::kIdNo);
  Jump(10);
  EXPECT_TRUE(services.started.empty());
  ASSERT_FALSE(h.user().messages.empty());
  // The question shows the program and then each argument on an indented line of its own, so the
  // user sees how the command line was split before agreeing to it.
  EXPECT_NE(h.user().messages.back().text.find("viewer\n  --page\n  2"), std::string::npos);
  h.user().QueueReply(platform::kIdYes);
  Jump(10);
  EXPECT_EQ(services.started, (std::vector<std::string>{"viewer", "--page", "2"}));

  // OPEN of a document goes to the opener, its parameters dropped; OPEN of
  // an executable file asks first.
  services.started.clear();
  Touch(folder / "c" / "Plans" / "manual.pdf");
  const auto script = Touch(folder / "c" / "Plans" / "setup.sh");
  ::chmod(script.c_str(), 0755);
  PutText("{OPEN:\"manual.pdf\" /r}", 20);
  PutText("{OPEN:\"C:\\Plans\\setup.sh\" -y}", 30);
  Jump(20);
  // The relative name is resolved beside the active drawing and arrives at the opener as a full
  // path.
  EXPECT_EQ(services.opened, std::vector<std::string>{(folder / "c" / "Plans" / "manual.pdf").string()});
  h.user().QueueReply(platform::kIdNo);
  Jump(30);
  EXPECT_TRUE(services.started.empty());
  // The count is still the one from manual.pdf: a refused program is not passed to the opener
  // instead.
  EXPECT_EQ(services.opened.size(), 1u);
  h.user().QueueReply(platform::kIdYes);
  Jump(30);
  // The drive path has become the real path in the temporary folder, and unlike a document the
  // program keeps its parameter.
  EXPECT_EQ(services.started, (std::vector<std::string>{script.string(), "-y"}));
  // A drawing link naming a program file is no document either.
  services.started.clear();
  PutText("setup.sh", 40);
  h.user().QueueReply(platform::kIdNo);
  Jump(40);
  EXPECT_TRUE(services.started.empty());
  EXPECT_EQ(services.opened.size(), 1u);
}

TEST_F(JumpCommandTest, CtrlClickReadsTheTextAloud) {
  const auto voice = folder / "wav";
  std::filesystem::create_directories(voice);
  // There is deliberately a file for A but none for B, which the second reading needs.
  for (const char* name : {"0", "A", "minus", "1", "blank"}) Touch(voice / (std::string(name) + ".wav"));
  command->set_voice_folder(voice);
  PutText("A-1", 10);
  platform::SetSound(&services.sound);
  Jump(10, command::kFlagCtrl);
  // Builds the expected entries. The "sync:" prefix is how the recorder marks a sound that is
  // played to its end before the next.
  const auto played = [&](std::initializer_list<const char*> names) {
    std::vector<std::string> files;
    for (const char* name : names) files.push_back("sync:" + (voice / name).string());
    return files;
  };
  EXPECT_EQ(services.sound.played, played({"A.wav", "minus.wav", "1.wav"}));
  EXPECT_EQ(services.sound.stops, 1);
  EXPECT_TRUE(drawings->opened.empty());
  // A missing voice file speaks as "blank"; Escape stops the reading.
  services.sound.played.clear();
  // Of the three characters in "B1-" only the first is heard: B has no file and plays blank.wav,
  // which makes one sound played and so puts Escape down. The files for 1 and minus exist, so
  // their absence from the record is due to Escape alone.
  services.escape_after = 1;
  PutText("B1-", 30);
  Jump(30, command::kFlagCtrl);
  EXPECT_EQ(services.sound.played, played({"blank.wav"}));
  // The recorder belongs to the fixture, so the global sound must let go of it before the test
  // ends.
  platform::SetSound(nullptr);
}

namespace jc = app::jump_control;

TEST_F(JumpCommandTest, TheJumpListDialogEditsWritesAndReadsTheHistory) {
  const auto a = Touch(folder / "c" / "Plans" / "A.mpz");
  const auto b = Touch(folder / "d" / "B.mpw");
  h.app().AddJumpEntry(a.string(), 0);
  h.app().AddJumpEntry(b.string(), 0);
  // Set before the command starts, because the list dialog is expected to be up as soon as it has.
  h.app().settings.RClickMenu = 1;
  ASSERT_TRUE(h.app().OnMenuCommand(app::CJump::kCommandId));
  h.RunUntilIdle();
  app::CJumpListDlg* dialog = command->dialog();
  ASSERT_EQ(h.app().CurrentOptionDialog(), dialog);
  ASSERT_EQ(dialog->Control(jc::kList).items.size(), 2u);
  EXPECT_NE(dialog->Control(jc::kList).items[0].find("A.mpz"), std::string::npos);

  // A lock, then Ctrl+次 moves the first entry below the second.
  dialog->ToggleLock(0);
  EXPECT_EQ(h.app().jump_list().value(0), JumpList::kPinned);
  dialog->UserSelect(jc::kList, 0);
  dialog->PressButton(jc::kNext, true);
  // Current entry and selection follow the moved drawing to position 1. Its lock goes with it, as
  // the 1 after A.mpz in the written file shows.
  EXPECT_EQ(h.app().jump_list().path(1), a.string());
  EXPECT_EQ(h.app().jump_list().current(), 1);
  EXPECT_EQ(dialog->Selection(jc::kList), 1);

  // ﾘｽﾄ登録 closes, writes the file and opens the dialog again.
  services.jump_file = (folder / "list.jlk").string();
  dialog->PressButton(jc::kWriteList);
  // Closing, writing and opening again pass through queued work, so neither the file nor the
  // dialog can be checked before it has run.
  h.RunUntilIdle();
  EXPECT_EQ(h.app().CurrentOptionDialog(), dialog);
  std::string written;
  ASSERT_TRUE(platform::ReadWholeFile(folder / "list.jlk", &written));
  EXPECT_EQ(written, "D:\\\r\nB.mpw\r\n0\r\nC:\\Plans\\\r\nA.mpz\r\n1\r\n");
  // Only the folder is remembered in the profile, not the name of the list file.
  EXPECT_EQ(h.profile().GetString("Jump", "JumpfilePath"), folder.string());

  // A locked entry is not deleted; 新規ﾘｽﾄ empties the history; ﾘｽﾄ読込
  // brings the written one back.
  dialog->UserSelect(jc::kList, 1);
  dialog->PressButton(jc::kDelete);
  EXPECT_EQ(h.app().jump_list().count(), 2);
  // The lock guards against single deletion only; a new list drops the locked entry as well.
  dialog->PressButton(jc::kNewList);
  EXPECT_EQ(h.app().jump_list().count(), 0);
  dialog->PressButton(jc::kReadList);
  h.RunUntilIdle();
  ASSERT_EQ(h.app().jump_list().count(), 2);
  EXPECT_EQ(h.app().jump_list().path(1), a.string());
  EXPECT_EQ(h.app().jump_list().value(1), JumpList::kPinned);
  EXPECT_EQ(command->list_path(), (folder / "list.jlk").string());

  // 呼出 opens the selected entry; Cancel ends the command.
  dialog = command->dialog();
  // Row 0 is B.mpw, since the list was written after the swap and reading keeps the order of the
  // file.
  dialog->UserSelect(jc::kList, 0);
  dialog->PressButton(jc::kOpen);
  ASSERT_FALSE(drawings->opened.empty());
  EXPECT_EQ(drawings->opened.back(), b);
  dialog->PressButton(2);
  h.RunUntilIdle();
  EXPECT_EQ(h.app().current_command(), nullptr);
}

TEST_F(JumpCommandTest, TheSettingsDialogStoresTheFourChoices) {
  h.app().settings.RClickMenu = 1;
  ASSERT_TRUE(h.app().OnMenuCommand(app::CJump::kCommandId));
  h.RunUntilIdle();
  // The runner takes the place of the modal loop. It works the settings dialog like a user and
  // returns its result, and it has to be installed before the settings button is pressed, because
  // the dialog runs inside that call.
  ui::SetModalRunner([](ui::DialogModel& settings) {
    settings.Open();
    EXPECT_TRUE(settings.Checked(jc::kSaveNever));
    EXPECT_TRUE(settings.Checked(jc::kRightClickList));
    // The old choice is cleared by hand before the new one is set, so exactly one of the group is
    // on when OK is pressed.
    settings.UserSetChecked(jc::kSaveNever, false);
    settings.UserSetChecked(jc::kSaveAlways, true);
    settings.UserSetChecked(jc::kCreateNever, false);
    settings.UserSetChecked(jc::kCreateAsk, true);
    settings.UserSetChecked(jc::kCloseCurrent, true);
    settings.UserSetChecked(jc::kRightClickList, false);
    settings.PressButton(1);
    return settings.result();
  });
  command->dialog()->PressButton(jc::kSettings);
  ui::SetModalRunner(nullptr);
  // The choices are stored as numbers: saving always is 2 and asking before creating is 1, while
  // the two check boxes become 1 and 0.
  EXPECT_EQ(h.app().settings.SaveDocument, 2);
  EXPECT_EQ(h.app().settings.CreateNewFile, 1);
  EXPECT_EQ(h.app().settings.CloseCurrentFile, 1);
  EXPECT_EQ(h.app().settings.RClickMenu, 0);
  command->dialog()->PressButton(2);
  h.RunUntilIdle();
}

// Shift with the right button shows the list menu 40202; its items step
// through the history or open the jump-list dialog. A plain right click
// ends the command.
TEST_F(JumpCommandTest, TheListMenuStepsThroughTheHistory) {
  const auto a = Touch(folder / "c" / "Plans" / "A.mpz");
  const auto b = Touch(folder / "c" / "Plans" / "B.mpz");
  h.app().AddJumpEntry(a.string(), 0);
  h.app().AddJumpEntry(b.string(), 0);
  ASSERT_TRUE(h.app().OnMenuCommand(app::CJump::kCommandId));
  h.RunUntilIdle();
  h.ClickAt(50, 50, 2, command::kFlagShift);
  ASSERT_EQ(h.frame().list_menus.size(), 1u);
  // The separator "-" takes up a position of its own, so managing the jump list is item 3 and not
  // 2.
  EXPECT_EQ(h.frame().list_menus[0].items, "一つ戻る\n一つ進む\n-\nｼﾞｬﾝﾌﾟﾘｽﾄ管理\n\n");
  // B was added last and is current, so one step back gives A. The step forward below returns to B
  // and works only because of this one.
  h.PickListItem(0);
  ASSERT_EQ(drawings->opened.size(), 1u);
  EXPECT_EQ(drawings->opened[0], a);
  h.PickListItem(1);
  ASSERT_EQ(drawings->opened.size(), 2u);
  EXPECT_EQ(drawings->opened[1], b);
  h.PickListItem(3);
  EXPECT_EQ(h.app().CurrentOptionDialog(), command->dialog());
  command->dialog()->PressButton(2);
  h.RunUntilIdle();
  // Cancelling the dialog ended the command, so it is started again for the plain right click.
  ASSERT_TRUE(h.app().OnMenuCommand(app::CJump::kCommandId));
  h.RunUntilIdle();
  h.ClickAt(50, 50, 2);
  EXPECT_EQ(h.app().current_command(), nullptr);
}

}  // namespace
