#include <gtest/gtest.h>

#include <functional>

#include "imageeditor/processing/plugins/plugin_run.h"

namespace imageeditor {
namespace {

// A 4 x 3 24-bit image of varied pixels.
HDIB Picture() {
  HDIB image;
  CreateDIB(&image, 4, 3, 24, false, 0, 0, 0);
  DibAccess a(image);
  for (std::uint32_t y = 0; y < 3; ++y)
    for (std::uint32_t x = 0; x < 4; ++x)
      for (int c = 0; c < 3; ++c) a.row(y)[3 * x + c] = static_cast<std::uint8_t>(40 * x + 17 * y + 5 * c);
  return image;
}

FilterRunRecord RecordFor(const HDIB& image) {
  FilterRunRecord r;
  const DibLayout l = LayoutOf(image);
  r.image_width = static_cast<int>(l.width);
  r.image_height = static_cast<int>(l.height);
  r.planes = 3;
  r.filter_rect = {0, 0, static_cast<std::int16_t>(l.height), static_cast<std::int16_t>(l.width)};
  return r;
}

// A filter scripted by a function of the selector.
struct Scripted : FilterCalls {
  std::function<int(int, FilterRunRecord&, FilterRunHost&)> script;
  std::vector<int> selectors;
  int Call(int selector, FilterRunRecord& r, FilterRunHost& host) override {
    selectors.push_back(selector);
    return script ? script(selector, r, host) : 0;
  }
};

void AskWhole(FilterRunRecord& r, std::int32_t rate = kFullRate) {
  r.in_rect = r.out_rect = r.filter_rect;
  r.in_lo_plane = r.out_lo_plane = 0;
  r.in_hi_plane = r.out_hi_plane = 2;
  r.input_rate = rate;
}

void Invert(FilterRunRecord& r) {
  const std::size_t n = static_cast<std::size_t>(r.out_row_bytes) * r.out_rect.height();
  for (std::size_t i = 0; i < n; ++i) r.out_data[i] = static_cast<std::uint8_t>(255 - r.in_data[i]);
}

HDIB Inverted(HDIB image) {
  DibAccess a(image);
  for (std::uint32_t y = 0; y < a.height(); ++y)
    for (std::uint32_t i = 0; i < 3 * a.width(); ++i) a.row(y)[i] = static_cast<std::uint8_t>(255 - a.row(y)[i]);
  return image;
}

TEST(FilterRunTest, InverterOverTheWholeImage) {
  const HDIB source = Picture();
  FilterRunRecord record = RecordFor(source);
  FilterRunHost host(source, nullptr, record);
  Scripted filter;
  filter.script = [](int selector, FilterRunRecord& r, FilterRunHost&) {
    if (selector == 3) AskWhole(r);
    if (selector == 4) {
      EXPECT_EQ(r.in_row_bytes, 12);
      Invert(r);
      r.in_rect = r.out_rect = {};
    }
    return 0;
  };
  ASSERT_EQ(host.Run(filter), 0);
  EXPECT_EQ(filter.selectors, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(host.result(), Inverted(source));
}

TEST(FilterRunTest, SameRequestIsServedFromTheKeptBuffer) {
  const HDIB source = Picture();
  FilterRunRecord record = RecordFor(source);
  FilterRunHost host(source, nullptr, record);
  Scripted filter;
  int continues = 0;
  filter.script = [&](int selector, FilterRunRecord& r, FilterRunHost&) {
    if (selector == 3) AskWhole(r);
    if (selector == 4 && ++continues == 2) r.in_rect = r.out_rect = {};
    if (selector == 4 && continues == 1) Invert(r);
    return 0;
  };
  ASSERT_EQ(host.Run(filter), 0);
  EXPECT_EQ(continues, 2);
  EXPECT_EQ(host.input_serves(), 1);
  EXPECT_EQ(host.result(), Inverted(source));
}

TEST(FilterRunTest, SampledInputIsResampledAndItsOutputNotStored) {
  const HDIB source = Picture();
  FilterRunRecord record = RecordFor(source);
  FilterRunHost host(source, nullptr, record);
  Scripted filter;
  filter.script = [](int selector, FilterRunRecord& r, FilterRunHost&) {
    if (selector == 3) {
      AskWhole(r, 2 * kFullRate);
      r.in_rect = r.out_rect = {0, 0, 1, 2};
    }
    if (selector == 4) {
      EXPECT_EQ(r.in_row_bytes, 6);  // the requested size, from twice the area
      for (int i = 0; i < 6; ++i) r.out_data[i] = 0;
      r.in_rect = r.out_rect = {};
    }
    return 0;
  };
  ASSERT_EQ(host.Run(filter), 0);
  EXPECT_EQ(host.result(), source);
}

TEST(FilterRunTest, OutputPastTheRightEdgeEndsTheRun) {
  const HDIB source = Picture();
  FilterRunRecord record = RecordFor(source);
  FilterRunHost host(source, nullptr, record);
  Scripted filter;
  filter.script = [](int selector, FilterRunRecord& r, FilterRunHost&) {
    if (selector == 3) {
      AskWhole(r);
      r.out_rect.right = 5;
    }
    return 0;
  };
  EXPECT_EQ(host.Run(filter), kPluginBadParameters);
  EXPECT_EQ(filter.selectors, (std::vector<int>{1, 2, 3, 5}));
  EXPECT_TRUE(host.result().empty());
  EXPECT_EQ(PluginErrorToStatus(kPluginBadParameters), kCancelled);
}

TEST(FilterRunTest, AdvanceStateServesAtOnceAndStoresThePreviousOutput) {
  const HDIB source = Picture();
  FilterRunRecord record = RecordFor(source);
  FilterRunHost host(source, nullptr, record);
  Scripted filter;
  filter.script = [](int selector, FilterRunRecord& r, FilterRunHost& h) {
    if (selector != 3) return 0;
    AskWhole(r);
    EXPECT_EQ(h.AdvanceState(), 0);
    EXPECT_NE(r.in_data, nullptr);
    Invert(r);
    r.in_rect = r.out_rect = {};
    return h.AdvanceState();
  };
  ASSERT_EQ(host.Run(filter), 0);
  EXPECT_EQ(filter.selectors, (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(host.result(), Inverted(source));
}

TEST(FilterRunTest, FailuresOfTheFilterEndTheRun) {
  const HDIB source = Picture();
  FilterRunRecord record = RecordFor(source);
  FilterRunHost host(source, nullptr, record);
  Scripted filter;
  filter.script = [](int selector, FilterRunRecord&, FilterRunHost&) { return selector == 2 ? -7 : 0; };
  EXPECT_EQ(host.Run(filter), -7);
  EXPECT_EQ(filter.selectors, (std::vector<int>{1, 2}));
  // A mask asked for without a mask image.
  Scripted masked;
  masked.script = [](int selector, FilterRunRecord& r, FilterRunHost&) {
    if (selector == 3) r.mask_rect = r.filter_rect;
    return 0;
  };
  EXPECT_EQ(host.Run(masked), kPluginBadParameters);
}

TEST(FilterRunTest, MaskRequestsCountFromTheFilterRectangle) {
  const HDIB source = Picture();
  HDIB mask;
  CreateDIB(&mask, 2, 2, 8, true, 0, 0, 0);
  DibAccess(mask).row(1)[1] = 200;
  FilterRunRecord record = RecordFor(source);
  record.filter_rect = {1, 2, 3, 4};  // the selection rectangle
  FilterRunHost host(source, &mask, record);
  Scripted filter;
  filter.script = [](int selector, FilterRunRecord& r, FilterRunHost&) {
    if (selector == 3) r.mask_rect = r.filter_rect;
    if (selector == 4) {
      EXPECT_EQ(r.mask_row_bytes, 2);
      EXPECT_EQ(r.mask_data[3], 200);
      r.mask_rect = {};
    }
    return 0;
  };
  EXPECT_EQ(host.Run(filter), 0);
}

}  // namespace
}  // namespace imageeditor
