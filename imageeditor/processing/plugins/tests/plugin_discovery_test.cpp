/*
 * Tests how plug-in filters are found, described and put in the menu. Helpers build resource bytes
 * in memory, which ParsePluginResources and DescribePluginFilters turn into filters, and
 * BuildPluginMenu gives these their command ids. The scan tests attach such bytes to copies of a
 * real plug-in with objcopy and let a PluginScanner read a temporary folder. The plug-in's
 * constructor would leave a marker file, so its absence shows that no code was run. The last test
 * covers the stored settings.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "imageeditor/processing/plugins/plugin_list.h"
#include "imageeditor/processing/plugins/plugin_resources.h"

namespace imageeditor {
namespace {

namespace fs = std::filesystem;

// A PiPL of a filter; `drop` leaves one property out.
std::string Pipl(const std::string& name, const std::string& category = "Blur",
                 char mode = '\x10', const std::string& drop = "") {
  // The mode is four bytes with its bits in the first, and the entry point's name ends in a zero
  // byte. The explicit lengths matter, since a plain literal would end at its first zero.
  std::vector<PiplProperty> p = {{"kind", "MFB8"},
                                 {"mode", std::string(1, mode) + std::string(3, '\0')},
                                 {"catg", PascalText(category)},
                                 {"name", PascalText(name)},
                                 {"qx64", "QrxMarkerFilter" + std::string(1, '\0')},
                                 {"fici", std::string("\x01\x02\x03\x04", 4)}};
  std::vector<PiplProperty> kept;
  for (const auto& q : p)
    if (q.key != drop) kept.push_back(q);
  return PiplBytes(kept);
}

// Joins the descriptions into one section, numbered from 16000 upwards in the order given.
std::string Resources(const std::vector<std::string>& pipls) {
  std::string section;
  for (std::size_t i = 0; i < pipls.size(); ++i)
    section += PluginResourceBytes("PiPL", std::to_string(16000 + i), pipls[i]);
  return section;
}

std::vector<PluginFilter> Describe(const std::string& section) {
  return DescribePluginFilters(ParsePluginResources(section));
}

TEST(PluginMetadataTest, PiplPropertiesMakeAFilter) {
  // 0xF0 sets the four supported mode bits together; the loop further down tries each by itself.
  const auto filters = Describe(Resources({Pipl("Soft", "Blur", '\xF0')}));
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_EQ(filters[0].name, "Soft");
  EXPECT_EQ(filters[0].category, "Blur");
  EXPECT_EQ(filters[0].modes(), kModeBitmap | kModeGrey | kModeIndexed | kModeRgb);
  EXPECT_EQ(filters[0].entry_point, "QrxMarkerFilter");
  // The four bytes 01 02 03 04 are read lowest byte first.
  EXPECT_EQ(filters[0].filter_case, 0x04030201u);
  // Each mode bit on its own.
  const std::pair<char, std::uint16_t> modes[] = {
      {'\x80', kModeBitmap}, {'\x40', kModeGrey}, {'\x20', kModeIndexed}, {'\x10', kModeRgb}};
  for (const auto& [bits, mode] : modes)
    EXPECT_EQ(Describe(Resources({Pipl("x", "c", bits)}))[0].modes(), mode);
}

TEST(PluginMetadataTest, UnusablePiplsArePassedOver) {
  // Without any one of these four properties there is no filter; a missing category, tested below,
  // is merely replaced by a default.
  for (const char* drop : {"kind", "mode", "name", "qx64"})
    EXPECT_TRUE(Describe(Resources({Pipl("x", "c", '\x10', drop)})).empty()) << drop;
  // Bit 0x08 is none of the four supported modes, so nothing is left that the filter could work
  // on.
  EXPECT_TRUE(Describe(Resources({Pipl("cmyk", "c", '\x08')})).empty());
  // Without a category: "Others...".
  EXPECT_EQ(Describe(Resources({Pipl("x", "c", '\x10', "catg")}))[0].category, "Others...");
  // Version other than 0.
  EXPECT_TRUE(Describe(Resources({PiplBytes({{"kind", "MFB8"}}, 1)})).empty());
  // Names are cut to 127 characters.
  EXPECT_EQ(Describe(Resources({Pipl(std::string(200, 'n'))}))[0].name.size(), 127u);
}

TEST(PluginMetadataTest, ThirtyOneFiltersYieldTheFirstThirty) {
  std::vector<std::string> pipls;
  for (int i = 0; i < 31; ++i) pipls.push_back(Pipl("f" + std::to_string(i)));
  const auto filters = Describe(Resources(pipls));
  // The limit keeps the first 30 in section order, f0 to f29, and drops f30.
  ASSERT_EQ(filters.size(), 30u);
  EXPECT_EQ(filters[29].name, "f29");
}

TEST(PluginMetadataTest, OlderDescriptionsComeFirst) {
  // The older form is a pair of resources: PiMI gives the category here, and _8BFM gives the name.
  std::string info = std::string("\x03\0", 2) + "Sharpen" + std::string(1, '\0');
  // Byte 10 of these 16 holds the mode bits, and bytes 12 to 15 name the host the filter is meant
  // for; four spaces are accepted here.
  std::string description(16, '\0');
  description[10] = 8;
  description.replace(12, 4, "    ");
  std::string section = PluginResourceBytes("_8BFM", "#1", std::string("\x03\0", 2) + "Old one" + '\0') +
                        PluginResourceBytes("PiMI", "#1", info + description) + Resources({Pipl("New")});
  auto filters = Describe(section);
  // The section holds a PiPL too, yet one filter comes back: once an older pair is taken, the PiPL
  // is not added to it.
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_EQ(filters[0].name, "Old one");
  EXPECT_EQ(filters[0].category, "Sharpen");
  EXPECT_EQ(filters[0].modes(), kModeRgb);
  EXPECT_EQ(filters[0].entry_point, "");
  // An older description without a mode it supports is not taken either.
  std::string no_mode = description;
  no_mode[10] = 0x10;  // CMYK only
  section = PluginResourceBytes("_8BFM", "#1", std::string("\x03\0", 2) + "Old one" + '\0') +
            PluginResourceBytes("PiMI", "#1", info + no_mode) + Resources({Pipl("New")});
  EXPECT_EQ(Describe(section)[0].name, "New");
  // For another host the older pair is not taken: the PiPL describes.
  description.replace(12, 4, "8BIM");
  section = PluginResourceBytes("_8BFM", "#1", std::string("\x03\0", 2) + "Old one" + '\0') +
            PluginResourceBytes("PiMI", "#1", info + description) + Resources({Pipl("New")});
  filters = Describe(section);
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_EQ(filters[0].name, "New");
}

TEST(PluginMetadataTest, DamagedBytesDescribeNothing) {
  const std::string good = Resources({Pipl("x")});
  // Nothing is expected of the result. Cuts at every seventh byte put the end inside different
  // fields, and parsing has to return from each without reading past it.
  for (std::size_t cut = 0; cut < good.size(); cut += 7) Describe(good.substr(0, cut));
  std::string bad = good;
  // The offset steps over the type "PiPL" and the name "16000", with two bytes before each. The
  // bytes written there make a length of 0x7FFFFFFF, which must not be believed.
  bad.replace(2 + 4 + 2 + 5, 4, "\xFF\xFF\xFF\x7F");  // the data length far past the end
  EXPECT_TRUE(Describe(bad).empty());
  EXPECT_FALSE(FindElfSection("not an elf file at all, long enough to have a header.......", ".x"));
}

TEST(PluginMenuTest, CategoriesIdsAndTheirEnd) {
  PluginList list;
  auto filter = [](const char* name, const char* category) {
    PluginFilter f;
    f.name = name;
    f.category = category;
    return f;
  };
  // "Blur" and "blur" differ in case and must stay two categories, while "three" from the second
  // file joins the first one.
  list.files.push_back({"/a.so", {filter("one", "Blur"), filter("two", "blur")}});
  list.files.push_back({"/b.so", {filter("three", "Blur")}});
  BuildPluginMenu(list);
  ASSERT_EQ(list.menu.size(), 2u);
  EXPECT_EQ(list.menu[0].category, "Blur");
  ASSERT_EQ(list.menu[0].items.size(), 2u);
  // Ids follow the order of files and filters, not that of the menu: one is 40100, two 40101,
  // three 40102. The second item under Blur therefore skips a number.
  EXPECT_EQ(list.menu[0].items[1].command_id, 40102);
  EXPECT_EQ(list.menu[1].items[0].command_id, 40101);
  const PluginFileEntry* file = nullptr;
  int number = 0;
  ASSERT_NE(list.FindFilter(40102, &file, &number), nullptr);
  EXPECT_EQ(file->path, "/b.so");
  // The number counts from 1 within the filter's own file, not over the whole list.
  EXPECT_EQ(number, 1);
  EXPECT_EQ(list.FindFilter(40099), nullptr);
  EXPECT_EQ(list.next_command_id, 40103);

  // Ids never reach 49999; many categories need no table.
  PluginList many;
  for (int i = 0; i < 10000; ++i)
    many.files.push_back({"/f", {filter("x", ("c" + std::to_string(i % 60)).c_str())}});
  BuildPluginMenu(many);
  // 40100 to 49998 gives room for 9899 filters. The remaining 101 of the 10000 keep id 0, the last
  // one among them.
  EXPECT_EQ(many.next_command_id, 49999);
  EXPECT_EQ(many.menu.size(), 60u);
  EXPECT_EQ(many.files.back().filters[0].command_id, 0);
  EXPECT_EQ(many.FindFilter(49998)->name, "x");
}

// Gives each scan test an empty folder with one subfolder. The marker lies beside the folder, so
// it is never part of what is scanned.
class PluginScanTest : public ::testing::Test {
 protected:
  PluginScanTest() {
    // The process id keeps test programs running at the same time apart. Leftovers of an earlier
    // process with the same id are removed first, since an old marker would look like a plug-in
    // that was run.
    folder = fs::temp_directory_path() / ("qrx_plugins_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    marker = folder.string() + ".marker";
    fs::remove(marker);
    ::setenv("QRX_PLUGIN_MARKER", marker.c_str(), 1);
  }
  ~PluginScanTest() override {
    fs::remove_all(folder);
    fs::remove(marker);
  }
  // The project's marker plug-in with `count` filters in its section.
  void AddPlugin(const fs::path& path, int count) {
    // Only the added section differs between these plug-ins; the code, with its marker
    // constructor, is the same in each.
    std::vector<std::string> pipls;
    for (int i = 0; i < count; ++i) pipls.push_back(Pipl("f" + std::to_string(i)));
    const fs::path resources = folder / "resources.bin";
    std::ofstream(resources, std::ios::binary) << Resources(pipls);
    const std::string command = "objcopy --add-section " + std::string(kPluginSectionName) + "=" +
                                resources.string() + " " + QRX_MARKER_PLUGIN + " " + path.string();
    // A failed assertion leaves this helper but not the calling test, which goes on and then fails
    // on its counts.
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The helper file lies inside the scanned folder and has to be gone before a scan starts.
    fs::remove(resources);
  }
  fs::path folder;
  std::string marker;
};

TEST_F(PluginScanTest, ScanReadsSectionsWithoutLoadingAndPublishesAtOnce) {
  // Five candidates are laid out, but two should be listed: the text file, the copy without a
  // section and the name starting with a dot are passed over. That leaves 20 + 4 = 24 filters.
  AddPlugin(folder / "blur.so", 20);
  AddPlugin(folder / "sub" / "more.8bf", 4);
  std::ofstream(folder / "readme.txt") << "not a plug-in";
  fs::copy_file(QRX_MARKER_PLUGIN, folder / "bare.so");  // no descriptions
  AddPlugin(folder / ".hidden.so", 3);

  PluginScanner scanner;
  PluginScanSettings settings{true, folder.string(), true};
  ASSERT_TRUE(scanner.Start(settings));
  // Start only sets the scan going, so the list may be read for its result after Wait.
  scanner.Wait();
  std::shared_ptr<const PluginList> list = scanner.list();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->files.size(), 2u);
  EXPECT_EQ(list->filter_count, 24);
  EXPECT_FALSE(BeepAfterScan(*list));
  EXPECT_FALSE(fs::exists(marker)) << "a scan ran a plug-in's code";

  // One filter more makes 25, the first count in this test at which the beep is wanted.
  AddPlugin(folder / "sub" / "one.so", 1);
  ASSERT_TRUE(scanner.Start(settings));
  scanner.Wait();
  EXPECT_EQ(scanner.list()->filter_count, 25);
  EXPECT_TRUE(BeepAfterScan(*scanner.list()));

  // Without subfolders just blur.so remains, with its 20 filters.
  settings.recursive = false;
  ASSERT_TRUE(scanner.Start(settings));
  scanner.Wait();
  EXPECT_EQ(scanner.list()->filter_count, 20);
  // A scan that is switched off still publishes: the earlier list is replaced by an empty one.
  settings.enabled = false;
  ASSERT_TRUE(scanner.Start(settings));
  scanner.Wait();
  EXPECT_TRUE(scanner.list()->files.empty());
  EXPECT_TRUE(scanner.list()->menu.empty());

  // No rescan while a filter runs: the list stays.
  scanner.SetRunActive(true);
  // These settings would find 25 filters, so the list staying empty shows that the refused start
  // changed nothing.
  EXPECT_FALSE(scanner.Start({true, folder.string(), true}));
  EXPECT_TRUE(scanner.list()->files.empty());
  scanner.SetRunActive(false);
  // Checked again at the end, so that the later scans are covered as well.
  EXPECT_FALSE(fs::exists(marker));
}

TEST(PluginSettingsTest, OldDefaultFolderMeansTheUsersFolder) {
  platform::SettingsStore store;
  platform::Profile profile(store, "QRX");
  // Read from an empty store, so these are the defaults the later values are compared with.
  const PluginScanSettings defaults = ReadPluginScanSettings(profile);
  EXPECT_TRUE(defaults.enabled);
  EXPECT_TRUE(defaults.recursive);
  EXPECT_NE(defaults.folder.find("qrx/plugins"), std::string::npos);
  // Exactly this text counts as the old default and gives the user's folder. The lower-case
  // spelling below is kept as a folder somebody chose, so the comparison must respect case.
  profile.WriteString("ImageProcessingFilter", "Directory", "C:\\");
  EXPECT_EQ(ReadPluginScanSettings(profile).folder, defaults.folder);
  profile.WriteString("ImageProcessingFilter", "Directory", "c:\\");
  EXPECT_EQ(ReadPluginScanSettings(profile).folder, "c:\\");
  EXPECT_EQ(defaults.priority, 0);
  profile.WriteInt("General", "PluginLoadPriority", -7);
  // A stored priority that is too low is raised to the limit: -7 becomes -2.
  EXPECT_EQ(ReadPluginScanSettings(profile).priority, -2);
}

}  // namespace
}  // namespace imageeditor
