/*
 * Checks that the property pages carry the values of selected symbols, overlays and images to and
 * from their records. Most cases add references, select them, load the pages, alter a value
 * together with its state and store, then read the record bytes back. The order matters: the pages
 * describe what was selected when they were loaded, and a value is written because its state says
 * it changed. Storing a path can change how many records a reference takes, so indices behind it
 * must be worked out again afterwards. The fixture's caches show which files a store had fetched.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "commands/edit/property/page_data_io.h"
#include "commands/edit/property/reference_records.h"
#include "commands/edit/property/tests/reference_test_support.h"

namespace commands::edit::property::testing {
namespace {

// Tests in a loop keep adding to one drawing and reuse the same pages, so each pass needs its own
// selection and a new Load before it sets values.
class ReferenceRecordsTest : public ReferenceFixture {
 protected:
  // Takes the selected flag from the live symbols, overlays and images before selecting one.
  // Without this, references from earlier passes would stay selected and be loaded and stored
  // along with the new one. Other kinds, such as lines, are not cleared.
  void SelectOnly(int index) {
    for (int i : Live(geometry::OBJ_SYMBOL)) doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 0);
    for (int i : Live(geometry::OBJ_OVERLAY)) doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 0);
    for (int i : Live(geometry::OBJ_IMAGE)) doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 0);
    h.Select(index);
  }
  void Load() { LoadPageData(doc(), 0, &p); }
  void Store() { StorePageData(&doc(), p, {}); }
  // The offset counts from the head of the reference across its 64-byte records: 80 is byte 16 of
  // the second record, 160 is byte 32 of the third.
  double DoubleOf(int index, int offset) {
    return doc().records()[index + offset / 64].Get<double>(offset % 64);
  }
  PropertyPages p;
};

// The part not marked as changed comes from the current path, and the text passed for it is
// ignored, as "ignored.mpz" shows. An empty result means there is nothing to relink: either no
// part changed or the new name is empty.
TEST(ReferenceRelinkRule, NewPathFromTheChangedParts) {
  const struct {
    bool name_changed;
    const char* name;
    bool folder_changed;
    const char* folder;
    const char* path;
  } cases[] = {
      {true, "window.mpz", false, "X:\\other\\", "Q:\\lib\\window.mpz"},
      {true, "window.mpz", true, "Q:\\new\\", "Q:\\new\\window.mpz"},
      {false, "ignored.mpz", true, "Q:\\new\\", "Q:\\new\\door.mpz"},
      {false, "", true, "Q:\\new", "Q:\\new\\door.mpz"},  // a separator is put between
      {false, "window.mpz", false, "Q:\\new\\", ""},
      {true, "", false, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RelinkedPath("door.mpz", "Q:\\lib\\", c.name_changed, c.name, c.folder_changed,
                           c.folder),
              c.path)
        << c.name << " " << c.folder;
  }
}

// The field holds at most 259 bytes of path and a terminator. A double-byte character that would
// straddle the limit is dropped whole, since half of it would leave a lone lead byte: 258 letters
// and one such character make 260 bytes, so 258 are kept, while 257 and one make exactly 259.
TEST(ReferencePathField, CutTo259BytesAtAWholeCharacter) {
  const std::string a = "\x82\xa0";  // one double-byte character
  const struct {
    std::string text;
    std::size_t kept;
  } cases[] = {{std::string(300, 'a'), 259},
               {std::string(258, 'a') + a, 258},  // the character would need byte 260
               {std::string(257, 'a') + a, 259},
               {"door.mpz", 8}};
  for (const auto& c : cases) {
    char field[kReferencePathBytes];
    // Filling the field first means the terminator that strlen finds must have come from the copy.
    std::memset(field, 'z', sizeof field);
    CopyReferencePath(c.text, field);
    EXPECT_EQ(std::strlen(field), c.kept) << c.text.size();
    EXPECT_EQ(std::string(field), c.text.substr(0, c.kept));
  }
}

// A new path is taken only if it names an existing file; otherwise the symbol keeps both its
// absolute and its relative path. The lookup ignores case, since WINDOW.MPZ finds window.mpz, but
// the path is stored as it was typed.
TEST_F(ReferenceRecordsTest, RelinkOnlyWhereAFileExists) {
  for (const char* file : {"lib/door.mpz", "lib/window.mpz", "new/door.mpz", "new/window.mpz"})
    Write(file);
  const struct {
    const char* name;    // null: unchanged
    const char* folder;  // null: unchanged
    const char* path;
    // Relative to the drawing's own folder, Q:\d\, which is why each one first goes up a level.
    const char* relative;
  } cases[] = {
      {"window.mpz", nullptr, "Q:\\lib\\window.mpz", "..\\lib\\window.mpz"},
      {"WINDOW.MPZ", nullptr, "Q:\\lib\\WINDOW.MPZ", "..\\lib\\WINDOW.MPZ"},
      {nullptr, "Q:\\new\\", "Q:\\new\\door.mpz", "..\\new\\door.mpz"},
      {nullptr, "Q:\\new", "Q:\\new\\door.mpz", "..\\new\\door.mpz"},
      {"window.mpz", "Q:\\new\\", "Q:\\new\\window.mpz", "..\\new\\window.mpz"},
      {"missing.mpz", nullptr, "Q:\\lib\\door.mpz", "..\\lib\\door.mpz"},
      {nullptr, "Q:\\nothere\\", "Q:\\lib\\door.mpz", "..\\lib\\door.mpz"},
      {"lib", "Q:\\", "Q:\\lib\\door.mpz", "..\\lib\\door.mpz"},  // a folder is no file
  };
  for (const auto& c : cases) {
    const int symbol = AddSymbol("Q:\\lib\\door.mpz");
    // The line stands right behind the symbol, so it shows whether the following records were
    // moved intact when the path changed length.
    const int line = doc().AddLine(1, 2, 3, 4, 0, 0);
    SelectOnly(symbol);
    Load();
    ASSERT_EQ(p.symbols.count, 1);
    EXPECT_STREQ(p.symbols.file_name, "door.mpz");
    EXPECT_STREQ(p.symbols.folder, "Q:\\lib\\");
    if (c.name) {
      CopyReferencePath(c.name, p.symbols.file_name);
      p.symbols.state[SymbolPageData::kFileName] = kFieldChanged;
    }
    if (c.folder) {
      CopyReferencePath(c.folder, p.symbols.folder);
      p.symbols.state[SymbolPageData::kFolder] = kFieldChanged;
    }
    // Storing in earlier passes has left entries here; without the clear the count of one below
    // would fail from the second pass on.
    caches.symbols.clear();
    Store();
    std::string relative;
    EXPECT_EQ(PathOf(symbol, &relative), c.path) << (c.name ? c.name : c.folder);
    EXPECT_EQ(relative, c.relative);
    // The file is fetched again, relinked or not.
    ASSERT_EQ(caches.symbols.size(), 1u);
    EXPECT_TRUE(platform::EqualsCp932NoCase(caches.symbols[0], c.path));
    // What lies behind moved with a longer or shorter path chain.
    const int moved = symbol + doc().records()[symbol].nrec();
    ASSERT_EQ(doc().records()[moved].type(), geometry::OBJ_LINE);
    EXPECT_EQ(Get(doc().records() + moved, geometry::fields::line::x2), 3);
    (void)line;
  }
}

// With two names selected the page cannot show one, so the name is mixed and stays unchanged.
// Changing just the folder must then join it to the name in each symbol's own path, not to the
// name shown on the page.
TEST_F(ReferenceRecordsTest, NewFolderKeepsEachSymbolsOwnName) {
  for (const char* file : {"lib/door.mpz", "lib/window.mpz", "new/door.mpz", "new/window.mpz"})
    Write(file);
  const int door = AddSymbol("Q:\\lib\\door.mpz");
  AddSymbol("Q:\\lib\\window.mpz");
  for (int i : Live(geometry::OBJ_SYMBOL)) h.Select(i);
  Load();
  EXPECT_EQ(p.symbols.state[SymbolPageData::kFileName], kFieldMixed);
  EXPECT_EQ(p.symbols.state[SymbolPageData::kFolder], kFieldSame);
  CopyReferencePath("Q:\\new\\", p.symbols.folder);
  p.symbols.state[SymbolPageData::kFolder] = kFieldChanged;
  Store();
  // The first symbol keeps its index because nothing before it changes size, but the second may
  // have moved, so both are looked up again.
  const std::vector<int> symbols = Live(geometry::OBJ_SYMBOL);
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0], door);
  EXPECT_EQ(PathOf(symbols[0]), "Q:\\new\\door.mpz");
  EXPECT_EQ(PathOf(symbols[1]), "Q:\\new\\window.mpz");
}

// Paths that differ only in case count as the same value, and the page shows the spelling of the
// first one.
TEST_F(ReferenceRecordsTest, PathsCompareIgnoringCase) {
  const int a = AddSymbol("Q:\\lib\\Door.mpz");
  const int b = AddSymbol("q:\\LIB\\door.MPZ");
  h.Select(a);
  h.Select(b);
  Load();
  EXPECT_EQ(p.symbols.state[SymbolPageData::kFileName], kFieldSame);
  EXPECT_EQ(p.symbols.state[SymbolPageData::kFolder], kFieldSame);
  EXPECT_STREQ(p.symbols.file_name, "Door.mpz");
}

// In overlays a set bit turns a property off; in symbols and images it turns it on. So shown = 0
// sets bit 0x01 of an overlay, while display = 1 sets that bit in a symbol.
TEST_F(ReferenceRecordsTest, FlagPolarityPerKind) {
  using O = OverlayPageData;
  using S = SymbolPageData;
  using I = ImagePageData;
  Write("pics/a.bmp", "10 10");
  // A page value written into a reference whose byte 17 was `before`.
  const struct {
    int type;
    std::uint8_t before;
    std::function<void(PropertyPages&)> set;
    // The whole byte is compared, so the neighbouring bits must survive: 0x0F with shown = 1
    // becomes 0x0E. A value other than 0 or 1 still sets a single bit, as alpha = 5 gives 0x02.
    std::uint8_t after;
  } cases[] = {
      {geometry::OBJ_OVERLAY, 0x00, [](PropertyPages& p) { p.overlays.shown = 0, p.overlays.state[O::kShown] = 2; }, 0x01},
      {geometry::OBJ_OVERLAY, 0x0F, [](PropertyPages& p) { p.overlays.shown = 1, p.overlays.state[O::kShown] = 2; }, 0x0E},
      {geometry::OBJ_OVERLAY, 0x00, [](PropertyPages& p) { p.overlays.printed = 0, p.overlays.state[O::kPrinted] = 2; }, 0x02},
      {geometry::OBJ_OVERLAY, 0x00, [](PropertyPages& p) { p.overlays.snap = 0, p.overlays.state[O::kSnap] = 2; }, 0x08},
      {geometry::OBJ_OVERLAY, 0x00, [](PropertyPages& p) { p.overlays.display_color = 0, p.overlays.state[O::kDisplayColor] = 2; }, 0x04},
      {geometry::OBJ_OVERLAY, 0x0F, [](PropertyPages& p) { p.overlays.display_color = 1, p.overlays.state[O::kDisplayColor] = 2; }, 0x0B},
      {geometry::OBJ_SYMBOL, 0x00, [](PropertyPages& p) { p.symbols.display = 1, p.symbols.state[S::kDisplay] = 2; }, 0x01},
      {geometry::OBJ_SYMBOL, 0x09, [](PropertyPages& p) { p.symbols.display = 0, p.symbols.state[S::kDisplay] = 2; }, 0x08},
      {geometry::OBJ_SYMBOL, 0x00, [](PropertyPages& p) { p.symbols.snap = 1, p.symbols.state[S::kSnap] = 2; }, 0x08},
      {geometry::OBJ_SYMBOL, 0x09, [](PropertyPages& p) { p.symbols.snap = 0, p.symbols.state[S::kSnap] = 2; }, 0x01},
      {geometry::OBJ_IMAGE, 0x00, [](PropertyPages& p) { p.images.display = 1, p.images.state[I::kDisplay] = 2; }, 0x01},
      {geometry::OBJ_IMAGE, 0x00, [](PropertyPages& p) { p.images.alpha = 5, p.images.state[I::kAlpha] = 2; }, 0x02},
      {geometry::OBJ_IMAGE, 0x00, [](PropertyPages& p) { p.images.mask = 1, p.images.state[I::kMask] = 2; }, 0x04},
      {geometry::OBJ_IMAGE, 0x07, [](PropertyPages& p) { p.images.alpha = 0, p.images.state[I::kAlpha] = 2; }, 0x05},
  };
  int n = 0;
  for (const auto& c : cases) {
    const int index = c.type == geometry::OBJ_OVERLAY  ? AddOverlay("Q:\\lib\\a.mpz", 1, c.before)
                      : c.type == geometry::OBJ_SYMBOL ? AddSymbol("Q:\\lib\\a.mpz", 1, c.before)
                                                       : AddImage("Q:\\pics\\a.bmp", 1, 1, c.before);
    SelectOnly(index);
    Load();
    c.set(p);
    Store();
    EXPECT_EQ(doc().records()[index].bytes[17], c.after) << "case " << n;
    ++n;
  }
}

// The reverse direction of the polarity: with all bits clear an overlay loads as 1 in each of its
// four fields and a symbol or image as 0; with 0x0F it is the other way round.
TEST_F(ReferenceRecordsTest, LoadedFlagsFollowTheirKindsPolarity) {
  Write("pics/a.bmp", "10 10");
  for (std::uint8_t flag : {std::uint8_t{0x00}, std::uint8_t{0x0F}}) {
    const int on = flag != 0 ? 1 : 0;
    SelectOnly(AddOverlay("Q:\\lib\\a.mpz", 1, flag));
    Load();
    EXPECT_EQ(p.overlays.shown, 1 - on);
    EXPECT_EQ(p.overlays.printed, 1 - on);
    EXPECT_EQ(p.overlays.snap, 1 - on);
    EXPECT_EQ(p.overlays.display_color, 1 - on);
    SelectOnly(AddSymbol("Q:\\lib\\a.mpz", 1, flag));
    Load();
    EXPECT_EQ(p.symbols.display, on);
    EXPECT_EQ(p.symbols.snap, on);
    SelectOnly(AddImage("Q:\\pics\\a.bmp", 1, 1, flag));
    Load();
    EXPECT_EQ(p.images.display, on);
    EXPECT_EQ(p.images.alpha, on);
    EXPECT_EQ(p.images.mask, on);
  }
}

TEST_F(ReferenceRecordsTest, LayerModeMaskColourAndTransparencyAreStored) {
  Write("pics/a.bmp", "10 10");
  const int overlay = AddOverlay("Q:\\lib\\a.mpz");
  const int symbol = AddSymbol("Q:\\lib\\a.mpz");
  const int image = AddImage("Q:\\pics\\a.bmp");
  // One load and one store serve all three kinds, each through its own page.
  for (int i : {overlay, symbol, image}) h.Select(i);
  Load();
  p.overlays.layer_mode = 2;
  p.overlays.state[OverlayPageData::kLayerMode] = kFieldChanged;
  p.symbols.layer_mode = 1;
  p.symbols.state[SymbolPageData::kLayerMode] = kFieldChanged;
  // The three bytes differ, so a colour stored with its components swapped would be noticed.
  p.images.mask_color = 0x123456;
  p.images.state[ImagePageData::kMaskColor] = kFieldChanged;
  p.images.transparency = 128;
  p.images.state[ImagePageData::kTransparency] = kFieldChanged;
  Store();
  const std::vector<int> overlays = Live(geometry::OBJ_OVERLAY), symbols = Live(geometry::OBJ_SYMBOL),
                         images = Live(geometry::OBJ_IMAGE);
  EXPECT_EQ(doc().records()[overlays[0]].bytes[18], 2);
  EXPECT_EQ(doc().records()[symbols[0]].bytes[18], 1);
  EXPECT_EQ(doc().records()[images[0]].Get<std::int32_t>(24), 0x123456);
  EXPECT_EQ(doc().records()[images[0]].bytes[22], 128);
}

// Both references are selected on layer 3, which is then hidden. The overlay is still loaded and
// written, while the symbol is left out of both.
TEST_F(ReferenceRecordsTest, HiddenLayerHoldsOverlaysButNotSymbols) {
  Write("lib/a.mpz");
  const int overlay = AddOverlay("Q:\\lib\\a.mpz", 3);
  const int symbol = AddSymbol("Q:\\lib\\a.mpz", 3);
  h.Select(overlay);
  h.Select(symbol);
  doc().ShowLayer(3, 0, 0);
  Load();
  EXPECT_EQ(p.overlays.count, 1);
  EXPECT_EQ(p.symbols.count, 0);
  p.overlays.shown = 0;
  p.overlays.state[OverlayPageData::kShown] = kFieldChanged;
  p.symbols.count = 1;  // a page value that must not reach the hidden symbol
  p.symbols.display = 1;
  p.symbols.state[SymbolPageData::kDisplay] = kFieldChanged;
  Store();
  EXPECT_EQ(doc().records()[Live(geometry::OBJ_OVERLAY)[0]].bytes[17], 0x01);
  EXPECT_EQ(doc().records()[Live(geometry::OBJ_SYMBOL)[0]].bytes[17], 0x00);
  // Only the overlay written has its file fetched again.
  EXPECT_EQ(caches.overlays, (std::vector<std::string>{"Q:\\lib\\a.mpz"}));
  // The caches were not cleared in this test, so this also requires that adding a symbol fetches
  // nothing.
  EXPECT_TRUE(caches.symbols.empty());
}

// The operators work on the stored value: x goes from 0 to 0 + 5, and the x scale from 1 to 1 * 3
// while the y scale stays 1. A rotation of 400 is brought back into one turn, 400 - 360 = 40.
TEST_F(ReferenceRecordsTest, PlacementThroughOperatorsWithAnglesKeptInRange) {
  const int symbol = AddSymbol("Q:\\lib\\a.mpz");
  SelectOnly(symbol);
  Load();
  using S = SymbolPageData;
  p.symbols.x = 5, p.symbols.op[S::kX] = kOperatorAdd, p.symbols.state[S::kX] = kFieldChanged;
  p.symbols.x_scale = 3, p.symbols.op[S::kXScale] = kOperatorMultiply;
  p.symbols.state[S::kXScale] = kFieldChanged;
  p.symbols.z_rotation = 400, p.symbols.state[S::kZRotation] = kFieldChanged;
  Store();
  EXPECT_EQ(DoubleOf(symbol, 80), 5);
  EXPECT_EQ(DoubleOf(symbol, 104), 3);
  EXPECT_EQ(DoubleOf(symbol, 112), 1);
  EXPECT_EQ(DoubleOf(symbol, 160), 40);
}

// A picture of 100 x 50 pixels at 1000 pixels a metre: at scale 1 and
// drawing scale 1 its paper size is 100 x 50.
TEST_F(ReferenceRecordsTest, ImageScaleAndSizeFollowEachOther) {
  using I = ImagePageData;
  Write("pics/a.bmp", "100 50");
  // Two ways of having nothing to measure: this file loads as a picture of 0 by 0 pixels, while
  // gone.bmp is never written and does not load at all.
  Write("pics/empty.bmp", "0 0");
  const struct {
    const char* file;
    int field;
    double value;
    int op;
    // All four are checked each time, since a change on one axis must leave the other alone. Scale
    // and size are tied by the picture's natural size: an x size of 200 gives 200 / 100 = 2, and a
    // y size of 25 gives 25 / 50 = 0.5.
    double x_scale, y_scale, x_size, y_size;
  } cases[] = {
      {"a.bmp", I::kXScale, 2, kOperatorSet, 2, 1, 200, 50},
      {"a.bmp", I::kXScale, 2, kOperatorMultiply, 2, 1, 200, 50},
      {"a.bmp", I::kXSize, 200, kOperatorSet, 2, 1, 200, 50},
      {"a.bmp", I::kXSize, 3, kOperatorMultiply, 3, 1, 300, 50},
      {"a.bmp", I::kYSize, 25, kOperatorSet, 1, 0.5, 100, 25},
      {"a.bmp", I::kYScale, 4, kOperatorSet, 1, 4, 100, 200},
      {"a.bmp", I::kXSize, 0, kOperatorSet, 1, 1, 100, 50},  // no size of 0
      // Without a picture to measure the scale stays; the size is taken.
      {"gone.bmp", I::kXSize, 200, kOperatorSet, 1, 1, 200, 50},
      {"empty.bmp", I::kXSize, 200, kOperatorSet, 1, 1, 200, 50},
      {"gone.bmp", I::kXScale, 2, kOperatorSet, 2, 1, 100, 50},
  };
  for (const auto& c : cases) {
    const int image = AddImage(std::string("Q:\\pics\\") + c.file);
    // Gives every image the same starting size, including those whose picture cannot be measured.
    // Bytes 16 and 24 of the third record are the offsets 144 and 152 read back below.
    doc().records()[image + 2].Set<double>(16, 100);
    doc().records()[image + 2].Set<double>(24, 50);
    SelectOnly(image);
    Load();
    ASSERT_EQ(p.images.count, 1);
    (&p.images.x)[c.field] = c.value;
    p.images.op[c.field] = c.op;
    p.images.state[c.field] = kFieldChanged;
    Store();
    const std::string label = std::string(c.file) + " field " + std::to_string(c.field);
    EXPECT_EQ(DoubleOf(image, 104), c.x_scale) << label;
    EXPECT_EQ(DoubleOf(image, 112), c.y_scale) << label;
    EXPECT_EQ(DoubleOf(image, 144), c.x_size) << label;
    EXPECT_EQ(DoubleOf(image, 152), c.y_size) << label;
  }
}

// A coordinate that is not a number loads as mixed even with a single symbol selected, while its
// neighbours load normally. Storing another field then leaves the bad value in place and still
// writes the flag.
TEST_F(ReferenceRecordsTest, DamagedReferencesLoadMixedAndStayUnwritten) {
  const int symbol = AddSymbol("Q:\\lib\\a.mpz");
  doc().records()[symbol + 1].Set<double>(16, std::nan(""));
  SelectOnly(symbol);
  Load();
  EXPECT_EQ(p.symbols.state[SymbolPageData::kX], kFieldMixed);
  EXPECT_EQ(p.symbols.state[SymbolPageData::kY], kFieldSame);
  p.symbols.display = 1;
  p.symbols.state[SymbolPageData::kDisplay] = kFieldChanged;
  Store();
  // NaN is not equal even to itself, so an equality check could not be used here.
  EXPECT_TRUE(std::isnan(DoubleOf(symbol, 80)));
  EXPECT_EQ(doc().records()[symbol].bytes[17], 0x01);
}

}  // namespace
}  // namespace commands::edit::property::testing
