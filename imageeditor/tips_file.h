// The tip of the day: one tip line at a time from "tips.txt", continuing
// where the last run stopped unless the file changed since.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/settings_store.h"

namespace imageeditor {

extern const char* const kTipsFileMissing;  // "ﾜﾝﾎﾟｲﾝﾄ ﾌｧｲﾙが規定のﾌｫﾙﾀﾞに存在しません"

// A tips file's bytes and a reading position. Lines starting with a space,
// a tab, a line feed or ";" are no tips; at the end reading starts again at
// the beginning. A file without any tip line gives no tip (and the next
// button is to be disabled) instead of reading for ever.
class TipsReader {
 public:
  TipsReader(std::string bytes, std::uint64_t position);
  bool has_tips() const { return has_tips_; }
  // The next tip with its line end; kTipsFileMissing when there is none.
  std::string NextTip();
  std::uint64_t position() const { return position_; }

 private:
  std::string bytes_;
  std::uint64_t position_;
  bool has_tips_;
};

// Reads "Tip", "FilePos" and "TimeStamp": the position to start at is 0
// when the file's time text differs from the stored one (which is then
// replaced).
std::uint64_t TipStartPosition(platform::Profile& profile, std::string_view file_time_text);

}  // namespace imageeditor
