/*
 * Tests how a filter run is set up from a document's parts and how its result is put back.
 * ChooseFilterSetup has to pick the case, source, rectangle and mask; ApplyFilterResult has to
 * write the result through whichever masks are present and tell a callback which undo is needed.
 * Both tests change one FilterDocumentParts step by step, so each block depends on what the blocks
 * before it left set.
 */
#include <gtest/gtest.h>

#include "imageeditor/processing/plugins/plugin_apply.h"

namespace imageeditor {
namespace {

// Fills every pixel with one value, so that a later read of a single pixel shows whether a filter
// result reached it.
HDIB Grey(std::uint32_t w, std::uint32_t h, std::uint8_t value) {
  HDIB image;
  CreateDIB(&image, w, h, 8, true, 0, 0, 0);
  DibAccess a(image);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) a.row(y)[x] = value;
  return image;
}

std::uint8_t At(HDIB& image, std::uint32_t x, std::uint32_t y) { return DibAccess(image).row(y)[x]; }

TEST(FilterSetupTest, FourCases) {
  HDIB image = Grey(6, 4, 10);
  HDIB mask = Grey(2, 2, 255);
  HDIB floating = Grey(2, 2, 30);
  FilterSetup setup;
  FilterDocumentParts parts;
  parts.image = &image;
  ASSERT_EQ(ChooseFilterSetup(parts, 0, &setup), kOk);
  EXPECT_EQ(setup.filter_case, 1);
  EXPECT_EQ(setup.filter_rect, (VRect{0, 0, 4, 6}));
  EXPECT_FALSE(setup.have_mask);
  EXPECT_EQ(setup.mask, nullptr);

  // The selection is written left, top, right, bottom, but a VRect runs top, left, bottom, right:
  // {3, 1, 5, 3} comes back below as {1, 3, 3, 5}. With floating pixels present they are the
  // source, ahead of the selected part of the image.
  parts.selection = {3, 1, 5, 3};
  parts.selection_mask = &mask;
  parts.floating = &floating;
  ASSERT_EQ(ChooseFilterSetup(parts, 0, &setup), kOk);
  EXPECT_EQ(setup.filter_case, 3);
  EXPECT_EQ(setup.source, &floating);
  EXPECT_EQ(setup.width, 2);
  EXPECT_TRUE(setup.is_floating && setup.have_mask && setup.auto_mask);

  parts.floating = nullptr;
  ASSERT_EQ(ChooseFilterSetup(parts, 0, &setup), kOk);
  EXPECT_EQ(setup.filter_case, 2);
  EXPECT_EQ(setup.filter_rect, (VRect{1, 3, 3, 5}));
  EXPECT_EQ(setup.mask, &mask);
  EXPECT_FALSE(setup.is_floating);

  ASSERT_EQ(ChooseFilterSetup(parts, 0x00010000, &setup), kOk);  // the whole image
  EXPECT_EQ(setup.filter_rect, (VRect{0, 0, 4, 6}));
  ASSERT_EQ(setup.mask, &setup.made_mask);
  // The made mask has the image's coordinates: (3, 1) is the selection's top left pixel, (2, 1)
  // lies just left of it.
  EXPECT_EQ(At(setup.made_mask, 3, 1), 255);
  EXPECT_EQ(At(setup.made_mask, 2, 1), 0);
}

TEST(FilterApplyTest, FiveWaysWithTheirUndo) {
  HDIB mask = Grey(2, 2, 255);
  std::vector<FilterUndo> undo;
  auto save = [&](FilterUndo kind) { undo.push_back(kind); };

  // No selection, no mask channel: the result becomes the image.
  HDIB image = Grey(4, 3, 10);
  FilterDocumentParts parts;
  parts.image = &image;
  ASSERT_EQ(ApplyFilterResult(parts, Grey(4, 3, 99), save), kOk);
  EXPECT_EQ(At(image, 0, 0), 99);

  // A selection that does not float: only inside the selection.
  image = Grey(4, 3, 10);
  parts.selection = {1, 1, 3, 3};
  parts.selection_mask = &mask;
  ASSERT_EQ(ApplyFilterResult(parts, Grey(4, 3, 99), save), kOk);
  EXPECT_EQ(At(image, 1, 1), 99);
  EXPECT_EQ(At(image, 0, 0), 10);

  // With a mask channel as well: only where both allow.
  HDIB channel = Grey(4, 3, 0);
  // Opens the channel at (2, 2) alone. The selection also covers (1, 1), which must stay 10
  // because the channel is 0 there.
  DibAccess(channel).row(2)[2] = 255;
  parts.mask_channel = &channel;
  image = Grey(4, 3, 10);
  ASSERT_EQ(ApplyFilterResult(parts, Grey(4, 3, 99), save), kOk);
  EXPECT_EQ(At(image, 2, 2), 99);
  EXPECT_EQ(At(image, 1, 1), 10);

  // No selection, a mask channel: through the channel.
  parts.selection = {};
  image = Grey(4, 3, 10);
  ASSERT_EQ(ApplyFilterResult(parts, Grey(4, 3, 99), save), kOk);
  EXPECT_EQ(At(image, 2, 2), 99);
  EXPECT_EQ(At(image, 0, 0), 10);

  // A floating selection: its pixels are replaced.
  HDIB floating = Grey(2, 2, 30);
  parts.selection = {1, 1, 3, 3};
  parts.floating = &floating;
  image = Grey(4, 3, 10);
  // The result has the size of the floating pixels, not of the image, and the image below them
  // must stay as it was.
  ASSERT_EQ(ApplyFilterResult(parts, Grey(2, 2, 77), save), kOk);
  EXPECT_EQ(At(floating, 0, 0), 77);
  EXPECT_EQ(At(image, 1, 1), 10);

  // One entry for each of the five calls, in order. Only the first hands the old image over whole,
  // since there the result takes its place.
  EXPECT_EQ(undo, (std::vector<FilterUndo>{FilterUndo::kImageHandedOver, FilterUndo::kImage,
                                           FilterUndo::kImage, FilterUndo::kImage,
                                           FilterUndo::kFloating}));
}

}  // namespace
}  // namespace imageeditor
