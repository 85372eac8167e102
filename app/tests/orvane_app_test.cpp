/*
 * Drives a COrvaneApp through start-up, settings, recent files, active views, floating windows,
 * printer selection and shutdown, with a fake host recording the calls it receives. Settings pass
 * through a profile that outlives one application, so a test can write or save values and have a
 * second application read them back. Constructing an application also makes it the one TheApp()
 * returns, which is why some tests put the fixture's own back with SetTheApp.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "app/app_access.h"
#include "app/tests/app_test_support.h"
#include "command/command_app.h"

namespace {

TEST_F(AppTest, FreshApplicationHoldsEveryDefault) {
  EXPECT_EQ(TheApp(), app.get());
  const AppSettings& s = app->settings;
  EXPECT_EQ(s.BackColor, MakePaletteColor(host.window_color));
  EXPECT_EQ(s.CtrlColor, 0x020000FFu);
  EXPECT_EQ(s.WakuColor, Rgb(128, 128, 128));
  EXPECT_EQ(s.SearchDot, 30);
  EXPECT_EQ(s.nMaxMRU, 4);
  EXPECT_EQ(s.PaperSizeX, 594.0);
  EXPECT_EQ(s.PaperOrgY, 42000.0);
  EXPECT_EQ(s.nMultiSnapMode, 139);
  EXPECT_EQ(s.bUse500XTCorner, 1);
  EXPECT_EQ(s.nHideSurface, 2);
  EXPECT_EQ(app->cursor_xor_color(), XorPaletteColor(s.CursorColor, s.BackColor));
  EXPECT_EQ(app->remembered_attribute(0), -1);
  EXPECT_TRUE(app->idle_reached());

  const KeyAssignTables& keys = app->key_assignments;
  EXPECT_EQ(keys.texts[120][KeyAssignTables::kAlone], "L*");  // F9
  EXPECT_EQ(keys.texts[121][KeyAssignTables::kAlone], "G*");  // F10
  // The first index is a virtual-key code (46 is Delete) and the second the modifier column. A
  // column with no command holds 0.
  EXPECT_EQ(keys.ids['A'][KeyAssignTables::kCtrl], 57644);
  EXPECT_EQ(keys.ids[46][KeyAssignTables::kShift], 57635);
  EXPECT_EQ(keys.ids[46][KeyAssignTables::kAlone], 32915);
  EXPECT_EQ(keys.ids[46][KeyAssignTables::kFourth], 0);

  TextStyle style{};
  // A null target is refused with 0; 1 means the style was filled in.
  EXPECT_EQ(app->GetDefaultTextStyle(nullptr), 0);
  EXPECT_EQ(app->GetDefaultTextStyle(&style), 1);
  EXPECT_EQ(StyleFace(style), "VEL-MOR");

  COrvaneApp replacement(&host);
  EXPECT_EQ(TheApp(), &replacement);
  // The fixture's application is put back while the replacement still lives, so the replacement is
  // no longer the current one when it is destroyed.
  SetTheApp(app.get());
  EXPECT_EQ(TheApp(), app.get());
}

// Commands reach the program through the framework's interface and the
// settings accessor as well as through TheApp(): all three must name the
// same application, also after a test puts another one in place and after
// that one goes.
TEST_F(AppTest, FrameworkAndSettingsAccessFollowTheApplication) {
  EXPECT_EQ(command::TheCommandApp(), app.get());
  EXPECT_EQ(TheAppSettings(), &app->settings);
  {
    COrvaneApp replacement(&host);
    EXPECT_EQ(command::TheCommandApp(), &replacement);
    EXPECT_EQ(TheAppSettings(), &replacement.settings);
    SetTheApp(app.get());
    EXPECT_EQ(command::TheCommandApp(), app.get());
    EXPECT_EQ(TheAppSettings(), &app->settings);
    // The replacement is made current again so that its destructor runs on the current
    // application. That is the case in which all three ways of access must drop to null.
    SetTheApp(&replacement);
  }
  // The application that went leaves nothing behind that points at it.
  EXPECT_EQ(TheApp(), nullptr);
  EXPECT_EQ(command::TheCommandApp(), nullptr);
  EXPECT_EQ(TheAppSettings(), nullptr);
  SetTheApp(app.get());
  EXPECT_EQ(command::TheCommandApp(), app.get());
}

TEST(PaperTable, SizesByType) {
  EXPECT_EQ(PaperSizeOfType(6).height, 149.0);
  EXPECT_EQ(PaperSizeOfType(16).width, 343.0);
  // Type 17 has no paper size and gives a width of 0.
  EXPECT_EQ(PaperSizeOfType(17).width, 0.0);
}

TEST_F(AppTest, StartUpRunsItsStepsInOrder) {
  // Stored before InitInstance, because the pens are made from the colour read during start-up; a
  // value written afterwards would not show in them.
  profile.WriteInt("General", "BackColor", static_cast<int>(MakePaletteColor(Rgb(1, 2, 3))));
  profile.WriteInt("General", "bInitNoDoc", 1);
  ASSERT_TRUE(app->InitInstance(ShellCommand::kFileNew));
  EXPECT_EQ(host.clipboard, (std::vector<std::string>{std::string(kClipboardMpwMime),
                                                      std::string(kClipboardMpzMime),
                                                      std::string(kClipboardFileNameMime)}));
  // The whole list is compared, so an added, missing or reordered host call fails here.
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"CreateCommands", "BuildFontList", "RestartModeInput"}));
  EXPECT_TRUE(app->settings_loaded());
  // The pens are made from the loaded colours.
  EXPECT_EQ(TheColorPenTable().pens[kPenRowBack][0].color, MakePaletteColor(Rgb(1, 2, 3)));
  EXPECT_TRUE(app->has_palette());
  EXPECT_EQ(app->reference_prompt(2), "参照する図形を指示");
  // With bInitNoDoc stored as 1, the request for a new file becomes kNothing. The second
  // application below reads the same profile, yet its kFileOpen stays as it was.
  EXPECT_EQ(app->shell_command(), ShellCommand::kNothing);
  EXPECT_EQ(app->settings.TmpPath, host.temporary_folder);

  auto second = MakeApp();
  ASSERT_TRUE(second->InitInstance(ShellCommand::kFileOpen));
  EXPECT_EQ(second->shell_command(), ShellCommand::kFileOpen);
}

TEST_F(AppTest, ScreenRuleForTheBackupBitmap) {
  struct Case {
    ScreenMetrics screen;
    int stored;  // -1: none
    int expected;
  };
  // With nothing stored, the 1280x1024 and 1600x1200 screens at 24 or 32 bits give 0, while a
  // height of 960 or a depth of 16 bits gives 1. The fourth case would give 0 by its screen, but
  // its stored 1 wins.
  const Case cases[] = {
      {{1280, 1024, 32}, -1, 0}, {{1280, 960, 32}, -1, 1}, {{1280, 1024, 16}, -1, 1},
      {{1280, 1024, 24}, 1, 1},  {{1600, 1200, 24}, -1, 0},
  };
  for (const Case& c : cases) {
    // Each case has its own store, so a value stored for one can't reach the next. Store, profile
    // and host are declared before the application that points at them, so they are destroyed
    // after it.
    platform::SettingsStore local;
    platform::Profile local_profile(local, std::string(kAppRegistryPath));
    if (c.stored >= 0) local_profile.WriteInt("General", "bViewBackup", c.stored);
    FakeHost local_host;
    local_host.screen = c.screen;
    COrvaneApp local_app(&local_host);
    local_app.set_profile(&local_profile);
    ASSERT_TRUE(local_app.InitInstance());
    EXPECT_EQ(local_app.settings.bViewBackup, c.expected)
        << c.screen.width << "x" << c.screen.height << "x" << c.screen.bits_per_pixel;
  }
  SetTheApp(app.get());
}

TEST_F(AppTest, FirstStartPlacesWindowsOnTheWorkArea) {
  host.work_area = {100, 50, 1380, 1000};
  ASSERT_TRUE(app->InitInstance());
  EXPECT_EQ(app->window_rect.left, 100);
  EXPECT_EQ(app->window_rect.bottom, 1000);
  // The popup starts 20 right of and 70 below the work area's corner: 100 + 20 = 120 and 50 + 70 =
  // 120.
  EXPECT_EQ(app->popup_x, 120);
  EXPECT_EQ(app->popup_y, 120);

  // The four numbers are left, top, right and bottom, the order window_rect uses, so top reads 20
  // and right reads 30.
  profile.WriteString("General", "Position", "10,20,30,40");
  profile.WriteString("General", "PopupPos", "5,6");
  profile.WriteInt("General", "Maximized", 1);
  auto second = MakeApp();
  second->LoadSettings();
  EXPECT_EQ(second->window_rect.top, 20);
  EXPECT_EQ(second->window_rect.right, 30);
  EXPECT_EQ(second->popup_y, 6);
  EXPECT_EQ(second->maximized, 1);
}

TEST_F(AppTest, ShutdownSavesOnlyWhatWasLoaded) {
  // Saving here would write defaults over the user's stored values, so ExitInstance leaves the
  // profile alone until settings have been loaded. It still destroys the commands.
  app->ExitInstance();  // start-up never reached the settings
  EXPECT_TRUE(store.SubKeyNames(std::string(kAppRegistryPath)).empty());
  EXPECT_EQ(host.calls, std::vector<std::string>{"DestroyCommands"});

  host.create_commands_result = false;
  auto failed = MakeApp();
  EXPECT_FALSE(failed->InitInstance());  // failed after loading: still saves
  failed->window_rect = {1, 2, 3, 4};
  failed->ExitInstance();
  EXPECT_EQ(profile.GetString("General", "Position"), "1,2,3,4");
  EXPECT_EQ(profile.GetString("General", "PopupPos"), "20,70");
  EXPECT_EQ(profile.GetInt("General", "Maximized", -1), 0);
  // A whole number is stored with its decimal point and no zeros after it, so 5 becomes "5.".
  EXPECT_EQ(profile.GetString("General", "FontHeightX"), "5.");
  EXPECT_FALSE(TheColorPenTable().pens[kPenRowBack][0].exists);
}

TEST_F(AppTest, TemporaryFolderIsPrivateToTheUser) {
  namespace fs = std::filesystem;
  fs::path state = fs::path(testing::TempDir()) / "orvane-app-state";
  // Cleared first, so that the permissions checked below come from the application creating the
  // folder and not from an earlier run.
  fs::remove_all(state);
  const char* old = std::getenv("XDG_STATE_HOME");
  // Copied because the pointer from getenv may no longer be valid once setenv changes the
  // variable.
  std::string saved = old ? old : "";
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  // With no folder from the host, the application makes its own below XDG_STATE_HOME.
  host.temporary_folder.clear();
  ASSERT_TRUE(app->InitInstance());
  if (old) setenv("XDG_STATE_HOME", saved.c_str(), 1); else unsetenv("XDG_STATE_HOME");

  EXPECT_EQ(app->settings.TmpPath, (state / "orvane" / "tmp").string() + "/");
  struct stat info;
  ASSERT_EQ(stat((state / "orvane" / "tmp").c_str(), &info), 0);
  // The mask keeps the nine permission bits; 0700 gives the owner full access and group and others
  // none.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(app->default_temporary_folder(), app->settings.TmpPath);

  // A stored folder still wins.
  profile.WriteString("General", "TmpPath", state.string());
  auto second = MakeApp();
  second->InitInstance();
  EXPECT_EQ(second->settings.TmpPath, state.string());
}

TEST_F(AppTest, RecentFilesKeepNMaxMRUEntries) {
  profile.WriteInt("General", "nMaxMRU", 2);
  profile.WriteString("Recent File List", "File1", "/a.mpz");
  profile.WriteString("Recent File List", "File2", "/b.mpz");
  profile.WriteString("Recent File List", "File3", "/c.mpz");
  app->InitInstance();
  // Three files are stored, but the limit of 2 keeps the first two. Adding /new.mpz then pushes
  // out /b.mpz, and adding /A.MPZ leaves it first, with /new.mpz second.
  EXPECT_EQ(app->recent_files(), (std::vector<std::string>{"/a.mpz", "/b.mpz"}));
  app->AddToRecentFileList("/new.mpz");
  app->AddToRecentFileList("/A.MPZ");
  EXPECT_EQ(app->recent_files(), (std::vector<std::string>{"/A.MPZ", "/new.mpz"}));
  app->ExitInstance();
  EXPECT_EQ(profile.GetString("Recent File List", "File1"), "/A.MPZ");
  // Saving also removes entries beyond the limit, so the old File3 doesn't linger in the store.
  EXPECT_FALSE(store.GetValue(Section("Recent File List"), "File3"));
}

TEST_F(AppTest, ActiveViewCarriesAttributesWhenAsked) {
  FakeDocument first, second;
  first.attributes = {3, 5, 2, 1, 7, 0, 0, 4, 0x1FF};
  FakeView first_view(&first), second_view(&second);
  // While no view is active, the current document is the host's child document.
  host.child_document = &second;
  EXPECT_EQ(app->GetCurrentDocument(), &second);

  app->SetActiveView(&first_view, &first);
  EXPECT_EQ(app->GetCurrentDocument(), &first);
  EXPECT_EQ(host.calls.back(), "RepaintMainFrame");
  app->ReleaseActiveView(&first_view);  // bUseSameActiveDoc 0: nothing kept
  EXPECT_EQ(app->active_view(), nullptr);
  app->SetActiveView(&second_view, &second);
  EXPECT_EQ(second.attributes[0], 0);

  app->settings.bUseSameActiveDoc = 1;
  // The first view isn't active, so the second stays active, but the first document's attributes
  // are remembered. The next SetActiveView copies them into the document it is given.
  app->ReleaseActiveView(&first_view);  // not the active view: only remembers
  EXPECT_EQ(app->active_view(), &second_view);
  app->SetActiveView(&second_view, &second);
  EXPECT_EQ(second.attributes[0], 3);
  EXPECT_EQ(second.attributes[4], 7);
  EXPECT_EQ(second.attributes[8], 0xFF);  // the last is a byte
}

TEST_F(AppTest, FloatingWindowsHideAndShowTogether) {
  // a_again shares id 1 with a. Windows are told apart by id, so adding it is refused although it
  // is another object.
  FakeWindow a(1, true), b(2, false), a_again(1, true), c(3, true);
  EXPECT_EQ(app->AddFloatingWindow(&a), 1);
  EXPECT_EQ(app->AddFloatingWindow(&a_again), 0);
  EXPECT_EQ(app->AddFloatingWindow(&b), 1);
  EXPECT_EQ(app->AddFloatingWindow(&c), 1);
  EXPECT_EQ(app->FindFloatingWindow(&b), 1);
  EXPECT_EQ(app->RemoveFloatingWindow(&c), 1);
  EXPECT_EQ(app->RemoveFloatingWindow(&c), 0);
  EXPECT_EQ(app->FindFloatingWindow(&c), -1);

  app->HideFloatingWindows();
  EXPECT_FALSE(a.IsVisible());
  // The low bit marks a window that the hide call itself hid; the other bits are kept. Showing
  // brings back only marked windows and clears the bit, so b stays hidden.
  EXPECT_EQ(a.data, 0x101u);
  EXPECT_EQ(b.data, 0x100u);  // hidden by the user: not marked
  app->ShowFloatingWindows();
  EXPECT_TRUE(a.IsVisible());
  EXPECT_FALSE(b.IsVisible());
  EXPECT_EQ(a.data, 0x100u);
}

// Builds a printer mode block with the device name at 0 and two little-endian 16-bit sizes, public
// at 36 and driver data at 38. A public size of 300 is stored as 0x2C, 0x01. Bytes after the
// public part get a varying pattern, so lost or shifted driver data shows up in a comparison. The
// sizes are written as given, even when they exceed the block, which the damage cases rely on.
std::vector<std::uint8_t> DevMode(unsigned public_size, unsigned driver_extra, std::size_t block) {
  std::vector<std::uint8_t> bytes(block, 0);
  const char name[] = "Office Laser";
  std::copy(name, name + sizeof name, bytes.begin());
  bytes[36] = public_size & 0xFF;
  bytes[37] = public_size >> 8;
  bytes[38] = driver_extra & 0xFF;
  bytes[39] = driver_extra >> 8;
  for (std::size_t i = public_size; i < block; ++i) bytes[i] = 0xA0 + (i & 0x0F);
  return bytes;
}

// Builds a names block: four 16-bit words, then the zero-ended driver, device and port names. The
// first three words hold the names' offsets. For "cups", "Office" and "ipp" these are 8, 13 and
// 20, and the block is 24 bytes long. Only the low byte of an offset is written, so each name must
// start below 256.
std::vector<std::uint8_t> DevNames(const std::string& driver, const std::string& device,
                                   const std::string& port) {
  std::vector<std::uint8_t> bytes(8, 0);
  int word = 0;
  for (const std::string* name : {&driver, &device, &port}) {
    bytes[2 * word] = static_cast<std::uint8_t>(bytes.size());
    ++word;
    bytes.insert(bytes.end(), name->begin(), name->end());
    bytes.push_back(0);
  }
  bytes[6] = 1;
  return bytes;
}

TEST_F(AppTest, PrinterSelectionWithTheSettingOff) {
  host.default_printer = PrinterBlocks{DevMode(148, 0, 148), DevNames("cups", "lp", "")};
  // With bLoadSavePrinter off, loading and saving both report success without touching the
  // profile; the selection can still come from the host's default printer.
  EXPECT_EQ(app->LoadPrinterSettings(), 1);
  EXPECT_FALSE(store.KeyExists(Section("Printer")));
  app->SelectDefaultPrinter();
  ASSERT_TRUE(app->printer());
  EXPECT_EQ(app->printer()->dev_names, host.default_printer->dev_names);
  EXPECT_EQ(app->SavePrinterSettings(), 1);
  EXPECT_FALSE(store.KeyExists(Section("Printer")));
}

TEST_F(AppTest, PrinterSelectionRoundTripsWithDriverData) {
  app->settings.bLoadSavePrinter = 1;
  EXPECT_EQ(app->SavePrinterSettings(), 1);  // nothing selected: nothing written
  EXPECT_FALSE(store.KeyExists(Section("Printer")));
  app->set_printer(PrinterBlocks{DevMode(148, 20, 168), DevNames("cups", "Office", "ipp")});
  app->SavePrinterSettings();
  EXPECT_EQ(profile.GetInt("Printer", "hDevModeSize", 0), 168);
  // 13 characters of names plus 11: the 8-byte header and three end zeros.
  EXPECT_EQ(profile.GetInt("Printer", "hDevNamesSize", 0), 4 + 6 + 3 + 11);

  auto second = MakeApp();
  second->settings.bLoadSavePrinter = 1;
  EXPECT_EQ(second->LoadPrinterSettings(), 1);
  ASSERT_TRUE(second->printer());
  EXPECT_EQ(second->printer()->dev_mode, app->printer()->dev_mode);
  EXPECT_EQ(second->printer()->dev_names, app->printer()->dev_names);
}

TEST_F(AppTest, DamagedPrinterBlocksSelectNothing) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    int result;
  };
  auto write = [&](std::vector<std::uint8_t> mode, std::vector<std::uint8_t> names) {
    profile.WriteInt("Printer", "hDevModeSize", static_cast<int>(mode.size()));
    profile.WriteBinary("Printer", "hDevMode", mode);
    profile.WriteInt("Printer", "hDevNamesSize", static_cast<int>(names.size()));
    profile.WriteBinary("Printer", "hDevNames", names);
  };
  const Case cases[] = {
      {"no names", [&] {
         write(DevMode(148, 0, 148), DevNames("a", "b", "c"));
         profile.DeleteEntry("Printer", "hDevNames");
       }, 0},
      {"name offset past the block", [&] {
         auto names = DevNames("a", "b", "c");
         // Byte 2 is the low byte of the device name's offset. The block is only 14 bytes long, so
         // 200 points outside it.
         names[2] = 200;
         write(DevMode(148, 0, 148), names);
       }, 0},
      {"name without its end", [&] {
         auto names = DevNames("a", "b", "c");
         // Removes the zero that ends the port name, so that name would run to the end of the
         // block without stopping.
         names.pop_back();
         write(DevMode(148, 0, 148), names);
       }, 0},
      {"public size past the block", [&] { write(DevMode(300, 0, 148), DevNames("a", "b", "c")); }, 0},
      {"huge size", [&] {
         write(DevMode(148, 0, 148), DevNames("a", "b", "c"));
         profile.WriteInt("Printer", "hDevModeSize", -1);
       }, 0},
      {"block longer than its size", [&] {
         write(DevMode(148, 0, 148), DevNames("a", "b", "c"));
         profile.WriteInt("Printer", "hDevModeSize", 100);
       }, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty section, so only its own damage is present.
    profile.DeleteSection("Printer");
    c.damage();
    auto fresh = MakeApp();
    fresh->settings.bLoadSavePrinter = 1;
    EXPECT_EQ(fresh->LoadPrinterSettings(), c.result) << c.what;
    EXPECT_FALSE(fresh->printer()) << c.what;
  }
  // Driver data reaching past the block is dropped, the rest is used.
  profile.DeleteSection("Printer");
  // 148 + 500 runs past the 160-byte block. Unlike an oversized public part, this doesn't reject
  // the printer: the driver size is set to 0 and the load succeeds.
  write(DevMode(148, 500, 160), DevNames("a", "b", "c"));
  auto fresh = MakeApp();
  fresh->settings.bLoadSavePrinter = 1;
  EXPECT_EQ(fresh->LoadPrinterSettings(), 1);
  ASSERT_TRUE(fresh->printer());
  EXPECT_EQ(fresh->printer()->dev_mode[38], 0);
  EXPECT_EQ(fresh->printer()->dev_mode[39], 0);
  SetTheApp(app.get());
}

}  // namespace
