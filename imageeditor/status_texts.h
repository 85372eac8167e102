// The texts of the image editor's status bar and the rules of its three
// modes, free of any window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace imageeditor {

// The framework's idle text, shown in the message line and as the position
// pane's text when there is nothing to show.
extern const char* const kStatusIdleText;  // "ﾍﾙﾌﾟを見るには、[F1] を押してください。"
extern const char* const kStatusEscHint;   // "中止するには [ESC] を押してください"

// A byte count as "1.7 Mﾊﾞｲﾄ", "900 Kﾊﾞｲﾄ" or "4 ﾊﾞｲﾄ": the whole part, and a
// point and the truncated tenths digit when the division left a remainder.
std::string MemorySizeText(std::uint64_t bytes);

// "(10, 20) -> (110, 70) = (100 x 50) [2.000]"; the ratio is 0 when a side is 0.
std::string SelectionPositionText(int left, int top, int right, int bottom);
// "  (x, y)  " inside a width x height image, else the idle text.
std::string CursorPositionText(int x, int y, std::uint32_t width, std::uint32_t height);

// The description pane of an image document: "画像:  640 x 480 x 1677 万 - 1.7 Mﾊﾞｲﾄ "
// (the memory doubled when undo is kept in memory); "画像: なし " without an image.
struct StatusImage {
  std::uint32_t width = 0, height = 0, bits = 0;
};
std::string ImageInfoText(const std::optional<StatusImage>& image, bool undo_in_memory);

// The description pane of a browser folder.
struct StatusBrowser {
  std::uint32_t entries = 0;
  std::uint32_t selected = 0;
  bool has_current = false;   // a current entry that is selected
  std::uint32_t current_index = 0;
  std::uint32_t current_width = 0, current_height = 0, current_bits = 0;
};
std::string BrowserInfoText(const StatusBrowser& browser);

// The status bar's modes and what a prompt text does to them.
enum class StatusMode { kDocumentPanes = 1, kMessageLine = 2, kProgressLine = 3 };
enum class PromptEffect {
  kIgnore,              // the progress line stays until the document panes return
  kShowMessage,         // the message line with the text
  kShowDocumentPanes,   // a menu closed: back to the active document's panes
  kNothing,
};
// `text` missing (nullopt) counts as a text other than the idle one.
PromptEffect OnPromptText(StatusMode mode, const std::optional<std::string>& text);

}  // namespace imageeditor
