#include <gtest/gtest.h>

#include "imageeditor/status_texts.h"
#include "platform/testing/comma_locale.h"

namespace imageeditor {
namespace {

TEST(StatusTextsTest, SelectionAndCursor) {
  EXPECT_EQ(SelectionPositionText(10, 20, 110, 70), "(10, 20) -> (110, 70) = (100 x 50) [2.000]");
  EXPECT_EQ(SelectionPositionText(10, 20, 110, 20), "(10, 20) -> (110, 20) = (100 x 0) [0.000]");
  // Corners given the other way round still give a positive size.
  EXPECT_EQ(SelectionPositionText(110, 70, 10, 20), "(110, 70) -> (10, 20) = (100 x 50) [2.000]");
  EXPECT_EQ(CursorPositionText(3, 4, 640, 480), "  (3, 4)  ");
  EXPECT_EQ(CursorPositionText(640, 4, 640, 480), kStatusIdleText);
  EXPECT_EQ(CursorPositionText(-1, 4, 640, 480), kStatusIdleText);
  EXPECT_EQ(CursorPositionText(0, 0, 0, 0), kStatusIdleText);
  // The ratio is written with a point, as every number of the program is,
  // whatever the process locale: a decimal comma showed [1,333].
  platform::testing::CommaLocale comma;
  EXPECT_EQ(SelectionPositionText(0, 0, 40, 30), "(0, 0) -> (40, 30) = (40 x 30) [1.333]");
}

TEST(StatusTextsTest, ImageDescriptionWithMemory) {
  EXPECT_EQ(ImageInfoText(StatusImage{640, 480, 24}, true), "画像:  640 x 480 x 1677 万 - 1.7 Mﾊﾞｲﾄ ");
  EXPECT_EQ(ImageInfoText(StatusImage{640, 480, 24}, false), "画像:  640 x 480 x 1677 万 - 900 Kﾊﾞｲﾄ ");
  EXPECT_EQ(ImageInfoText(StatusImage{1, 1, 1}, false), "画像:  1 x 1 x 2 - 4 ﾊﾞｲﾄ ");
  EXPECT_EQ(ImageInfoText(StatusImage{16, 16, 4}, false), "画像:  16 x 16 x 16 - 128 ﾊﾞｲﾄ ");
  EXPECT_EQ(ImageInfoText(std::nullopt, true), "画像: なし ");
  // Sizes beyond 4 GB still count right.
  EXPECT_EQ(MemorySizeText(5ull << 30), "5120 Mﾊﾞｲﾄ");
  EXPECT_EQ(MemorySizeText(1023), "1023 ﾊﾞｲﾄ");
  EXPECT_EQ(MemorySizeText(1536), "1.5 Kﾊﾞｲﾄ");
}

TEST(StatusTextsTest, BrowserDescription) {
  StatusBrowser many;
  many.entries = 12;
  many.selected = 3;
  EXPECT_EQ(BrowserInfoText(many), "ｻﾑﾈｲﾙ: 3 ﾌｧｲﾙ (全 12 ﾌｧｲﾙ) 選択しました ");
  StatusBrowser one{12, 1, true, 4, 800, 600, 24};
  EXPECT_EQ(BrowserInfoText(one), "ｻﾑﾈｲﾙ: 800 x 600 x 16.7 Million - (5 / 12) ");
  one.current_bits = 8;
  EXPECT_EQ(BrowserInfoText(one), "ｻﾑﾈｲﾙ: 800 x 600 x 256 - (5 / 12) ");
  one.current_bits = 16;
  EXPECT_EQ(BrowserInfoText(one), "ｻﾑﾈｲﾙ: 800 x 600 x 不明 - (5 / 12) ");
  EXPECT_EQ(BrowserInfoText(StatusBrowser{}), "ｻﾑﾈｲﾙ: なし ");
}

TEST(StatusTextsTest, PromptTextsAndModes) {
  using M = StatusMode;
  using E = PromptEffect;
  const std::string idle = kStatusIdleText;
  struct Case {
    M mode;
    std::optional<std::string> text;
    E effect;
  };
  const Case cases[] = {
      // A menu prompt never replaces a progress line.
      {M::kProgressLine, "開く", E::kIgnore},
      {M::kProgressLine, idle, E::kIgnore},
      {M::kDocumentPanes, "開く", E::kShowMessage},
      {M::kMessageLine, std::nullopt, E::kShowMessage},
      // Leaving a menu brings the document panes back.
      {M::kMessageLine, idle, E::kShowDocumentPanes},
      {M::kDocumentPanes, idle, E::kNothing},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OnPromptText(c.mode, c.text), c.effect) << static_cast<int>(c.mode);
}

}  // namespace
}  // namespace imageeditor
