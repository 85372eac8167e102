/*
 * Runs the palette editor against small in-memory documents, with scripted actions standing in for
 * the user. A script is queued with ScriptDialog first and is played when the dialog runs; button
 * 1 accepts and button 2 cancels. The tests keep apart a cell, which is a place in the sorted
 * grid, and an entry, which is an index into the image's palette. They check that edits reach the
 * image at once, that they can be taken back, and what is stored afterwards.
 */
#include "imageeditor/tools/palette_edit_dialog.h"

#include <gtest/gtest.h>

#include "imageeditor/tests/qrx_doc_fixture.h"

namespace imageeditor {
namespace {

class PaletteEditTest : public testing::QrxDocTest {
 protected:
  // An 8-bit image whose first entries are black, white, mid grey, red and
  // a grey as light as the mid grey (the rest of the cube follows).
  std::unique_ptr<CQRXDoc> PaletteDoc(std::uint32_t bits = 8) {
    auto doc = MakeDoc(4, 4, bits, false);
    DibAccess a(doc->image);
    const RgbColour first[] = {{0, 0, 0}, {255, 255, 255}, {128, 128, 128}, {255, 0, 0}};
    // The second bound matters for a 1-bit image, whose table has just two entries: writing four
    // would run into the pixels behind it.
    for (int i = 0; i < 4 && i < static_cast<int>(a.layout().colours); ++i) {
      // A table entry takes four bytes in the order blue, green, red and one unused, hence the
      // factor 4 and the reversed channels.
      a.table()[4 * i] = first[i].blue;
      a.table()[4 * i + 1] = first[i].green;
      a.table()[4 * i + 2] = first[i].red;
    }
    // The table was changed behind the document's back, so its derived state is brought up to date
    // before a dialog uses it.
    doc->UpdateImageState();
    return doc;
  }
  static RgbColour Entry(CQRXDoc& doc, int i) {
    DibAccess a(doc.image);
    return {a.table()[4 * i + 2], a.table()[4 * i + 1], a.table()[4 * i]};
  }
};

TEST_F(PaletteEditTest, TheGridFollowsTheDepthAndClicksOutsideItFindNoCell) {
  for (auto [bits, columns, rows] : {std::tuple{1u, 2, 1}, {4u, 16, 1}, {8u, 16, 16}}) {
    auto doc = PaletteDoc(bits);
    CPaletteEditDlg d(*doc);
    EXPECT_EQ(d.grid_columns(), columns);
    EXPECT_EQ(d.grid_rows(), rows);
    // Cells are 18 pixels apart after a margin of 2. With 16 columns, x = 277 falls in column 15,
    // while x = 291 is past the last cell and gives -1.
    EXPECT_EQ(d.CellFromPoint(2 + 18 * (columns - 1) + 5, 5), columns - 1);
    EXPECT_EQ(d.CellFromPoint(2 + 18 * columns + 1, 5), -1);
    EXPECT_EQ(d.CellFromPoint(5, 2 + 18 * rows + 1), -1);
    EXPECT_EQ(d.CellFromPoint(-10, -10), 0);  // up to 17 pixels before the grid
  }
  auto doc = PaletteDoc();
  CPaletteEditDlg d(*doc);
  // x = 57 is column 3 and y = 39 is row 2, so the cell is 2 * 16 + 3 = 35.
  EXPECT_EQ(d.CellFromPoint(2 + 18 * 3 + 1, 2 + 18 * 2 + 1), 35);
}

TEST_F(PaletteEditTest, SortingByLightnessAndHueKeepsTheCurrentEntry) {
  auto doc = PaletteDoc();
  CPaletteEditDlg d(*doc);
  d.start_index = 3;  // the red
  ScriptDialog([&](ui::DialogModel& dialog) {
    // Sorting moves entries to other cells, so the selection is followed by its entry: the red
    // must stay current although its cell number may change.
    EXPECT_EQ(d.EntryOfCell(d.current_cell()), 3);
    dialog.UserSelect(CPaletteEditDlg::kSortOrder, 1);
    EXPECT_EQ(d.EntryOfCell(0), 1);  // white first
    EXPECT_EQ(d.EntryOfCell(d.current_cell()), 3);
    // Black last; the cube's own black (entry 4 onwards holds it too)
    // keeps palette order behind entry 0.
    int black_cells = 0;
    // Walks the cells in display order, so the first black one found shows how the sort breaks a
    // tie between equal colours.
    for (int c = 0; c < 256; ++c)
      if (d.CellColour(c) == RgbColour{0, 0, 0}) {
        ++black_cells;
        if (black_cells == 1) EXPECT_EQ(d.EntryOfCell(c), 0);
      }
    dialog.UserSelect(CPaletteEditDlg::kSortOrder, 2);
    EXPECT_EQ(d.CellColour(0), (RgbColour{255, 0, 0}));  // pure red leads
    EXPECT_EQ(d.CellColour(255).red, d.CellColour(255).green);  // a grey last
    EXPECT_EQ(d.EntryOfCell(d.current_cell()), 3);
    dialog.PressButton(1);
    return dialog.result();
  });
  EXPECT_EQ(d.Run(), 1);
  // Accepting the dialog stores the order chosen last, 2, not the 1 selected on the way.
  EXPECT_EQ(profile_.GetInt("Palette", "SortOrder", 0), 2);
}

TEST_F(PaletteEditTest, ADoubleClickChangesTheImageAtOnceAndResetOrCancelPutsItBack) {
  auto doc = PaletteDoc();
  // Taken before any edit, as the reference for both Reset and Cancel.
  const HDIB original = doc->image;
  CPaletteEditDlg d(*doc);
  d.choose_colour = [](RgbColour) { return RgbColour{1, 2, 3}; };
  ScriptDialog([&](ui::DialogModel& dialog) {
    d.DoubleClickCell(2);
    EXPECT_EQ(Entry(*doc, 2), (RgbColour{1, 2, 3}));
    EXPECT_EQ(dialog.Text(CPaletteEditDlg::kColour), "R:1, G:2, B:3");
    EXPECT_EQ(dialog.Text(CPaletteEditDlg::kIndex), "2");
    dialog.PressButton(CPaletteEditDlg::kReset);
    EXPECT_EQ(doc->image, original);
    // Two further edits after the reset, so Cancel has to undo more than the latest change.
    d.DoubleClickCell(5);
    d.DoubleClickCell(6);
    dialog.PressButton(2);
    return dialog.result();
  });
  // Read before Run, because the script and all its edits happen inside that call.
  const int updates = host_.view_updates;
  EXPECT_EQ(d.Run(), 2);
  EXPECT_EQ(doc->image, original);
  EXPECT_GT(host_.view_updates, updates);
  EXPECT_FALSE(d.changed());
}

TEST_F(PaletteEditTest, AnUnchangedOkOfTheCommandCountsAsCancelled) {
  auto doc = PaletteDoc();
  profile_.WriteInt("Palette", "SortOrder", 0);
  CPaletteEditDlg d(*doc);
  d.report_unchanged_as_cancel = true;
  ScriptDialog([](ui::DialogModel& dialog) {
    // Changing the sort order alters only the display, not the palette, so OK still counts as
    // unchanged: Run answers 2 and the stored order stays 0.
    dialog.UserSelect(CPaletteEditDlg::kSortOrder, 1);
    dialog.PressButton(1);
    return dialog.result();
  });
  EXPECT_EQ(d.Run(), 2);
  EXPECT_EQ(profile_.GetInt("Palette", "SortOrder", 0), 0);  // not stored
}

TEST_F(PaletteEditTest, FromTheColourBarOkTakesTheCurrentEntryChangedOrNot) {
  auto doc = PaletteDoc();
  ScriptDialog([](ui::DialogModel& dialog) {
    dialog.PressButton(1);
    return dialog.result();
  });
  // No chooser is needed since the script never double-clicks. The answer is entry 1, the white,
  // and the document is not marked as modified.
  EXPECT_EQ(EditPaletteFromColourBar(*doc, 1, nullptr), (RgbColour{255, 255, 255}));
  EXPECT_FALSE(doc->IsModified());
  ScriptDialog([](ui::DialogModel& dialog) {
    // The editor is created inside the function, so the script reaches it by casting the dialog it
    // is handed. The double-click also makes cell 3 current, which is why the answer is its new
    // colour and not that of entry 1.
    static_cast<CPaletteEditDlg&>(dialog).DoubleClickCell(3);
    dialog.PressButton(1);
    return dialog.result();
  });
  EXPECT_EQ(EditPaletteFromColourBar(*doc, 1, [](RgbColour) { return RgbColour{9, 9, 9}; }),
            (RgbColour{9, 9, 9}));
  EXPECT_TRUE(doc->IsModified());
  ScriptDialog([](ui::DialogModel& dialog) {
    dialog.PressButton(2);
    return dialog.result();
  });
  // Cancel gives no colour at all, which the caller can tell apart from any real colour, black
  // included.
  EXPECT_EQ(EditPaletteFromColourBar(*doc, 1, nullptr), std::nullopt);
}

}  // namespace
}  // namespace imageeditor
