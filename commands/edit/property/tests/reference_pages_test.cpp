// The overlay, symbol and image pages driven by control id through
// PROPERTY, with scripted file, folder and colour choosers.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "commands/edit/property/reference_pages.h"
#include "commands/edit/property/tests/reference_test_support.h"

namespace commands::edit::property::testing {
namespace {

// Stored paths start with Q:\, which stands for the fixture's `root` folder on disk. Tests write
// real files below `root` and place references through the Q: form, so both directions of the
// translation are exercised.
class ReferencePagesTest : public ReferenceFixture {
 protected:
  // PROPERTY on the selection, the tab `text` on show: its page.
  ReferencePropPage* Open(const char* text) {
    // Null stands for a command that did not start, a missing sheet, an unknown tab text or a page
    // of another class, so callers assert on the result before using it.
    if (!h.StartMenu(PropertyHarness::kPropertyId) || h.Sheet() == nullptr) return nullptr;
    const std::vector<std::string> tabs = h.Sheet()->Control(CEntityPropertySheet::kTabs).items;
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
      if (tabs[i] == text && h.DialogSelectTab(i))
        return dynamic_cast<ReferencePropPage*>(h.Sheet()->ShownPage());
    return nullptr;
  }
  // Takes the page as an argument instead of asking `h` for it, so it also serves pages that
  // belong to a separate harness.
  void Enter(ui::DialogModel* page, int id, const std::string& text) {
    page->UserSetText(id, text);
    page->UserLeaveControl(id);
  }
  // The offset counts from the head across 64-byte records: 104 is byte 40 of the second record
  // and 144 is byte 16 of the third.
  double DoubleOf(int index, int offset) {
    return doc().records()[index + offset / 64].Get<double>(offset % 64);
  }
  std::string Local(const char* file) { return (root / file).string(); }
};

TEST_F(ReferencePagesTest, SymbolPageShowsItsFieldsAndRelinksATypedName) {
  Write("lib/door.mpz");
  Write("lib/window.mpz");
  h.Select(AddSymbol("Q:\\lib\\door.mpz", 1, 0x08));
  ReferencePropPage* page = Open("シンボル");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->template_id(), CSymbolPropPage::kTemplateId);
  EXPECT_EQ(page->Text(kReferenceFile), "door.mpz");
  // The path is split behind its last backslash, so the folder keeps its separator and folder plus
  // name gives the full path again.
  EXPECT_EQ(page->Text(kReferenceFolder), "Q:\\lib\\");
  EXPECT_EQ(page->Text(kCountText), "1");
  EXPECT_EQ(page->Text(kScaleX), "1");
  EXPECT_EQ(page->Selection(kReferenceDisplay), 0);
  EXPECT_EQ(page->Selection(kSymbolSnap), 1);  // bit 3: snap off
  EXPECT_EQ(page->Selection(kReferenceLayerMode), 0);
  EXPECT_FALSE(page->Enabled(k3DText));
  // Typed and not yet left: OK still takes it.
  page->UserSetText(kReferenceFile, "window.mpz");
  const int steps = h.undo_steps();
  h.DialogOk();
  EXPECT_EQ(h.undo_steps(), steps + 1);
  const std::vector<int> symbols = Live(geometry::OBJ_SYMBOL);
  ASSERT_EQ(symbols.size(), 1u);
  // Just the name was typed, so the folder part is taken over from the old path.
  EXPECT_EQ(PathOf(symbols[0]), "Q:\\lib\\window.mpz");
  doc().OnEditUndo();
  doc().Compact();
  EXPECT_EQ(PathOf(Live(geometry::OBJ_SYMBOL)[0]), "Q:\\lib\\door.mpz");
}

TEST_F(ReferencePagesTest, FileAndFolderButtonsFillTheFieldsFromTheChosenPath) {
  Write("lib/door.mpz");
  Write("new/door.mpz");
  Write("new/gate.mpz");
  h.Select(AddOverlay("Q:\\lib\\door.mpz"));
  ReferencePropPage* page = Open("オーバーレイ");
  ASSERT_NE(page, nullptr);
  std::string filter, start_folder, start_name;
  // Stands in for the file dialog: it notes what the page offers as a start and answers with a
  // path on disk.
  page->choosers.file = [&](const std::string& f, const std::string& folder,
                            const std::string& name) -> std::optional<std::string> {
    filter = f, start_folder = folder, start_name = name;
    return Local("new/gate.mpz");
  };
  page->choosers.folder = [&](const std::string& start) -> std::optional<std::string> {
    start_folder = start;
    return Local("new");
  };
  page->PressButton(kBrowseFile);
  // A search from the end limited to position 0 finds the text at the very beginning or nowhere,
  // which makes it a test for a prefix.
  EXPECT_EQ(filter.rfind("すべてのVEL-MORファイル", 0), 0u);
  // The chooser is given the real folder, not the Q: form. Its answer is turned back into the Q:
  // form for the field.
  EXPECT_EQ(start_folder, Local("lib"));
  EXPECT_EQ(start_name, "door.mpz");
  EXPECT_EQ(page->Text(kReferenceFile), "gate.mpz");
  EXPECT_EQ(page->Text(kReferenceFolder), "Q:\\new\\");
  // The chosen file lies in another folder than the old one, so both parts of the path have to be
  // marked for writing.
  EXPECT_EQ(h.Sheet()->Pages->overlays.state[OverlayPageData::kFileName], kFieldChanged);
  EXPECT_EQ(h.Sheet()->Pages->overlays.state[OverlayPageData::kFolder], kFieldChanged);
  // The folder browser then gives a folder without its separator.
  page->PressButton(kBrowseFolder);
  // The browser starts from the folder now in the field, not from the one still stored in the
  // drawing.
  EXPECT_EQ(start_folder, Local("new"));
  EXPECT_EQ(page->Text(kReferenceFolder), "Q:\\new");
  EXPECT_EQ(page->Text(kReferenceFile), "gate.mpz");
  h.DialogOk();
  // The separator missing from the folder field is put in when the path is joined; without it the
  // result would be "Q:\newgate.mpz".
  EXPECT_EQ(PathOf(Live(geometry::OBJ_OVERLAY)[0]), "Q:\\new\\gate.mpz");
}

TEST_F(ReferencePagesTest, CancelledChoosersChangeNothing) {
  Write("pics/a.bmp", "10 10");
  h.Select(AddImage("Q:\\pics\\a.bmp"));
  h.Select(AddImage("Q:\\pics\\a.bmp"));
  ReferencePropPage* page = Open("画像");
  ASSERT_NE(page, nullptr);
  page->choosers.file = [](const std::string&, const std::string&, const std::string&) {
    return std::optional<std::string>();
  };
  page->choosers.folder = [](const std::string&) { return std::optional<std::string>(); };
  page->choosers.color = [](ui::Rgb) { return std::optional<ui::Rgb>(); };
  // An empty optional means the user cancelled. Each button must then leave both the text and the
  // field state alone, or the OK below would add an undo step.
  for (int button : {kBrowseFile, kBrowseFolder, kImageMaskColor}) page->PressButton(button);
  EXPECT_EQ(page->Text(kReferenceFile), "a.bmp");
  EXPECT_FALSE(h.Sheet()->Pages->HasChanges());
  const int steps = h.undo_steps();
  h.DialogOk();
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_FALSE(doc().IsModified());
}

TEST_F(ReferencePagesTest, MixedPrintFlagsShowIndeterminateAndStepBackToIt) {
  h.Select(AddOverlay("Q:\\lib\\a.mpz", 1, 0x00));
  // The two flag bytes differ in bit 1, the one behind the print box, so that box starts mixed
  // while the shown box has a common value.
  h.Select(AddOverlay("Q:\\lib\\a.mpz", 1, 0x02));
  ReferencePropPage* page = Open("オーバーレイ");
  ASSERT_NE(page, nullptr);
  OverlayPageData& b = h.Sheet()->Pages->overlays;
  EXPECT_EQ(b.state[OverlayPageData::kPrinted], kFieldMixed);
  EXPECT_TRUE(page->Checked(kOverlayShown));
  EXPECT_FALSE(page->Checked(kOverlayPrinted));
  // Clear, ticked, then indeterminate again.
  const struct {
    bool ticked;
    int state;
  } steps[] = {{false, kFieldChanged}, {true, kFieldChanged}, {false, kFieldMixed}};
  for (const auto& s : steps) {
    page->UserSetChecked(kOverlayPrinted, !page->Checked(kOverlayPrinted));
    // Checked() is false both for a clear and for an indeterminate box, so the field state is what
    // tells the first step from the third.
    EXPECT_EQ(page->Checked(kOverlayPrinted), s.ticked);
    EXPECT_EQ(b.state[OverlayPageData::kPrinted], s.state);
  }
  page->UserSelect(kReferenceLayerMode, 2);  // a change, so that OK writes
  h.DialogOk();
  const std::vector<int> overlays = Live(geometry::OBJ_OVERLAY);
  ASSERT_EQ(overlays.size(), 2u);
  // Each overlay keeps its own print bit, though OK rewrites both for the new layer mode in byte
  // 18. A mixed field must not spread one value over the selection.
  EXPECT_EQ(doc().records()[overlays[0]].bytes[17], 0x00);
  EXPECT_EQ(doc().records()[overlays[1]].bytes[17], 0x02);
  EXPECT_EQ(doc().records()[overlays[0]].bytes[18], 2);
}

TEST_F(ReferencePagesTest, KeepRatioAppliesTheResultingScale) {
  // One image, scale x 2 and scale y 4: the entry in scale x and the scale
  // y it gives.
  Write("pics/a.bmp", "100 50");
  const struct {
    const char* entry;
    const char* scale_y;
    // The scales start at 2 and 4, so y is always twice the resulting x: "*2" makes x 4 and y 8,
    // "/2" makes them 1 and 2.
    double x, y;
  } cases[] = {{"3", "6", 3, 6}, {"*2", "8", 4, 8}, {"+1", "6", 3, 6}, {"/2", "2", 1, 2}};
  for (const auto& c : cases) {
    PropertyHarness fresh;
    // The references object is bound to one document, so the fresh harness needs its own; the
    // caches and the loader are shared with the fixture.
    document::DocumentReferences own(fresh.doc(), &caches, &loader);
    document::ImagePlacement placement;
    placement.xscale = 2, placement.yscale = 4;
    fresh.Select(own.AddImageReference(nullptr, "Q:\\pics\\a.bmp", placement));
    ASSERT_TRUE(fresh.StartMenu(PropertyHarness::kPropertyId));
    ASSERT_TRUE(fresh.DialogSelectTab(1));
    ui::DialogModel* page = fresh.Sheet()->ShownPage();
    ASSERT_EQ(page->template_id(), CImagePropPage::kTemplateId);
    EXPECT_TRUE(page->Enabled(kKeepRatio));
    EXPECT_TRUE(page->Checked(kKeepRatio));
    EXPECT_EQ(page->Text(kItemWidth), "200");
    Enter(page, kScaleX, c.entry);
    EXPECT_EQ(page->Text(kScaleY), c.scale_y) << c.entry;
    // Scale and size describe the same thing, so entering a scale empties the size fields instead
    // of leaving outdated numbers in them.
    EXPECT_EQ(page->Text(kItemWidth), "");
    EXPECT_EQ(page->Text(kItemHeight), "");
    fresh.DialogOk();
    const PrimitiveRecord* changed = fresh.Live(geometry::OBJ_IMAGE).back();
    EXPECT_EQ(changed[1].Get<double>(40), c.x) << c.entry;
    EXPECT_EQ(changed[1].Get<double>(48), c.y) << c.entry;
    // On OK the size is worked out again from the bitmap's 100 by 50 pixels: for "*2" that is 100
    // * 4 = 400 by 50 * 8 = 400.
    EXPECT_EQ(changed[2].Get<double>(16), 100 * c.x);
    EXPECT_EQ(changed[2].Get<double>(24), 50 * c.y);
  }
}

TEST_F(ReferencePagesTest, ScaleAndSizeAreAlternativesTheLastOneWins) {
  Write("pics/a.bmp", "100 50");
  h.Select(AddImage("Q:\\pics\\a.bmp"));
  ReferencePropPage* page = Open("画像");
  ASSERT_NE(page, nullptr);
  // Done before any entry, since with the ratio kept a new x would carry y along and the checks on
  // y below would not hold.
  page->UserSetChecked(kKeepRatio, false);
  EXPECT_EQ(h.Sheet()->KeepRatio, 0);
  Enter(page, kItemWidth, "300");
  EXPECT_EQ(page->Text(kScaleX), "");
  // The width of 300 stood for a scale of 3. This later entry takes its place, so the stored width
  // becomes 100 * 2 = 200.
  Enter(page, kScaleX, "2");
  EXPECT_EQ(page->Text(kItemWidth), "");
  EXPECT_EQ(page->Text(kScaleY), "1");  // no keep-ratio: y stays
  h.DialogOk();
  const int image = Live(geometry::OBJ_IMAGE)[0];
  EXPECT_EQ(DoubleOf(image, 104), 2);
  EXPECT_EQ(DoubleOf(image, 144), 200);
  EXPECT_EQ(DoubleOf(image, 112), 1);
  EXPECT_EQ(DoubleOf(image, 152), 50);
}

TEST_F(ReferencePagesTest, TwoImagesNeitherFollowNorKeepRatio) {
  Write("pics/a.bmp", "100 50");
  h.Select(AddImage("Q:\\pics\\a.bmp", 2, 4));
  h.Select(AddImage("Q:\\pics\\a.bmp", 2, 4));
  ReferencePropPage* page = Open("画像");
  ASSERT_NE(page, nullptr);
  // The ratio is offered for a single image. With two selected, y keeps its 4 and its unchanged
  // state even though both images have equal scales.
  EXPECT_FALSE(page->Enabled(kKeepRatio));
  Enter(page, kScaleX, "3");
  EXPECT_EQ(page->Text(kScaleY), "4");
  EXPECT_EQ(h.Sheet()->Pages->images.state[ImagePageData::kYScale], kFieldSame);
}

TEST_F(ReferencePagesTest, MaskColourMixedShowsGreyAndAChosenOneReachesEveryImage) {
  Write("pics/a.bmp", "10 10");
  for (int i = 0; i < 3; ++i) {
    const int image = AddImage("Q:\\pics\\a.bmp");
    // Gives the images mask colours 0, 1 and 2, so the page has no common colour to show and falls
    // back to grey.
    doc().records()[image].Set<std::int32_t>(24, i);
    h.Select(image);
  }
  auto* page = dynamic_cast<CImagePropPage*>(Open("画像"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->shown_mask_color(), ui::MakeRgb(192, 192, 192));
  ui::Rgb offered = 0;
  page->choosers.color = [&](ui::Rgb start) -> std::optional<ui::Rgb> {
    offered = start;
    return ui::MakeRgb(0, 255, 0);
  };
  page->PressButton(kImageMaskColor);
  // The chooser starts from the colour on show, which here is the placeholder grey and not the
  // colour of one of the images.
  EXPECT_EQ(offered, ui::MakeRgb(192, 192, 192));
  EXPECT_EQ(page->shown_mask_color(), ui::MakeRgb(0, 255, 0));
  h.DialogOk();
  // Once chosen, the colour counts as a change for the whole selection and replaces all three
  // differing values.
  for (int image : Live(geometry::OBJ_IMAGE))
    EXPECT_EQ(doc().records()[image].Get<std::uint32_t>(24), ui::MakeRgb(0, 255, 0));
}

TEST_F(ReferencePagesTest, TypedNamesAreCutAtAWholeCharacter) {
  h.Select(AddSymbol("Q:\\lib\\door.mpz"));
  ReferencePropPage* page = Open("シンボル");
  ASSERT_NE(page, nullptr);
  // 258 ASCII bytes and "あ" (two bytes in CP932): the character does not fit.
  Enter(page, kReferenceFile, std::string(258, 'a') + "あ");
  // The full text would take 260 bytes. A cut by bytes alone could keep the first half of the last
  // character, so the whole character is dropped and 258 bytes remain.
  EXPECT_EQ(page->Text(kReferenceFile), std::string(258, 'a'));
  EXPECT_EQ(std::string(h.Sheet()->Pages->symbols.file_name), std::string(258, 'a'));
  Enter(page, kReferenceFolder, "");
  // An emptied field goes back to the mixed state, which writes nothing, so the stored folder
  // would survive an OK.
  EXPECT_EQ(h.Sheet()->Pages->symbols.state[SymbolPageData::kFolder], kFieldMixed);
  h.DialogCancel();
}

}  // namespace
}  // namespace commands::edit::property::testing
