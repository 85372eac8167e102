/*
 * Builds the status bar's strings from plain numbers and decides how a prompt text changes the
 * bar's mode. The functions keep no state, so they may be called in any order. ImageInfoText works
 * out a byte count and hands it to MemorySizeText, while CursorPositionText falls back on the same
 * idle text that OnPromptText recognises by its content.
 */
#include "imageeditor/status_texts.h"

#include <cstdio>
#include <cstdlib>

#include "platform/numbers.h"

namespace imageeditor {

const char* const kStatusIdleText = "ﾍﾙﾌﾟを見るには、[F1] を押してください。";
const char* const kStatusEscHint = "中止するには [ESC] を押してください";

std::string MemorySizeText(std::uint64_t bytes) {
  std::uint64_t unit = 1;
  const char* unit_text = " ﾊﾞｲﾄ";
  if (bytes >= 1048576) {
    unit = 1048576;
    unit_text = " Mﾊﾞｲﾄ";
  } else if (bytes >= 1024) {
    unit = 1024;
    unit_text = " Kﾊﾞｲﾄ";
  }
  std::string text = std::to_string(bytes / unit);
  // The remainder is smaller than the unit, so the digit is 0 to 9, cut and not rounded: 2047
  // bytes give 1023 * 10 / 1024 = 9, thus "1.9", and 1025 bytes give "1.0". Plain bytes are
  // divided by 1 and get no point.
  if (bytes % unit != 0) text += "." + std::to_string(bytes % unit * 10 / unit);
  return text + unit_text;
}

std::string SelectionPositionText(int left, int top, int right, int bottom) {
  const int width = std::abs(right - left);
  const int height = std::abs(bottom - top);
  const double ratio =
      width > 0 && height > 0 ? static_cast<double>(width) / static_cast<double>(height) : 0.0;
  return platform::FormatC("(%i, %i) -> (%i, %i) = (%i x %i) [%.3f]", left, top, right, bottom,
                           width, height, ratio);
}

std::string CursorPositionText(int x, int y, std::uint32_t width, std::uint32_t height) {
  if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= width ||
      static_cast<std::uint32_t>(y) >= height)
    return kStatusIdleText;
  char text[64];
  std::snprintf(text, sizeof text, "  (%u, %u)  ", static_cast<unsigned>(x),
                static_cast<unsigned>(y));
  return text;
}

std::string ImageInfoText(const std::optional<StatusImage>& image, bool undo_in_memory) {
  if (!image || image->width == 0 || image->height == 0) return "画像: なし ";
  const char* colours = "";
  switch (image->bits) {
    case 1: colours = "2"; break;
    case 4: colours = "16"; break;
    case 8: colours = "256"; break;
    case 24: colours = "1677 万"; break;
    default: break;
  }
  char text[160];
  std::snprintf(text, sizeof text, "%s %u x %u x %s - ", "画像: ", image->width, image->height,
                colours);
  // Rows are padded to a multiple of four bytes. For 640 x 480 at 24 bits, (15360 + 31) / 32 * 4 =
  // 1920 bytes a row make 921600 in all, or 900 Kﾊﾞｲﾄ. The cast comes first so that width times
  // bits is multiplied in 64 bits.
  const std::uint64_t row = (static_cast<std::uint64_t>(image->width) * image->bits + 31) / 32 * 4;
  std::uint64_t bytes = row * image->height;
  if (undo_in_memory) bytes *= 2;
  return text + MemorySizeText(bytes) + " ";
}

std::string BrowserInfoText(const StatusBrowser& browser) {
  const std::string prefix = "ｻﾑﾈｲﾙ: ";
  char text[200];
  if (browser.selected >= 2) {
    std::snprintf(text, sizeof text, "%u ﾌｧｲﾙ (全 %u ﾌｧｲﾙ) 選択しました", browser.selected,
                  browser.entries);
    return prefix + text + " ";
  }
  // Two or more selected entries have returned above, so this describes a single one.
  if (browser.has_current && browser.entries > 0 && browser.selected > 0) {
    std::string colours;
    const std::uint32_t bits = browser.current_bits;
    if (bits == 1 || bits == 2 || bits == 4 || bits == 8)
      colours = std::to_string(1u << bits);
    else if (bits == 24)
      colours = "16.7 Million";
    else
      colours = "不明";
    // current_index counts from 0 but is shown from 1.
    std::snprintf(text, sizeof text, "%u x %u x %s - (%u / %u)", browser.current_width,
                  browser.current_height, colours.c_str(), browser.current_index + 1,
                  browser.entries);
    return prefix + text + " ";
  }
  return prefix + "なし ";
}

PromptEffect OnPromptText(StatusMode mode, const std::optional<std::string>& text) {
  // Tested first, so that not even the idle text takes the progress line away.
  if (mode == StatusMode::kProgressLine) return PromptEffect::kIgnore;
  if (!text || *text != kStatusIdleText) return PromptEffect::kShowMessage;
  if (mode == StatusMode::kDocumentPanes) return PromptEffect::kNothing;
  return PromptEffect::kShowDocumentPanes;
}

}  // namespace imageeditor
