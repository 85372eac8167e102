/*
 * Hands out tip lines from a file's bytes held in memory. TipStartPosition gives the position a
 * reader starts at, and after NextTip position() lies behind the line given, so it is the value to
 * carry to the next run.
 */
#include "imageeditor/tips_file.h"

#include <algorithm>

namespace imageeditor {

const char* const kTipsFileMissing = "ﾜﾝﾎﾟｲﾝﾄ ﾌｧｲﾙが規定のﾌｫﾙﾀﾞに存在しません";

namespace {

constexpr std::size_t kMaxLine = 1000;

bool IsTipLine(std::string_view line) {
  if (line.empty()) return false;
  const char first = line[0];
  return first != ' ' && first != '\t' && first != '\n' && first != '\r' && first != ';';
}

}  // namespace

// The scan from the beginning settles once whether a tip line exists, since NextTip's loop ends
// only by finding one. A position past the end becomes 0; one exactly at the end stays and wraps
// in NextTip.
TipsReader::TipsReader(std::string bytes, std::uint64_t position)
    : bytes_(std::move(bytes)), position_(position), has_tips_(false) {
  if (position_ > bytes_.size()) position_ = 0;
  for (std::size_t at = 0; at < bytes_.size();) {
    std::size_t end = bytes_.find('\n', at);
    end = end == std::string::npos ? bytes_.size() : end + 1;
    if (IsTipLine(std::string_view(bytes_).substr(at, end - at))) {
      has_tips_ = true;
      break;
    }
    at = end;
  }
}

std::string TipsReader::NextTip() {
  if (!has_tips_) return kTipsFileMissing;
  for (;;) {
    if (position_ >= bytes_.size()) position_ = 0;
    // A line longer than the reading limit is read in pieces, as lines are.
    std::size_t end = bytes_.find('\n', position_);
    end = end == std::string::npos ? bytes_.size() : end + 1;
    // A line of 2,500 bytes comes as pieces of 1000, 1000 and 500, each tested by its own first
    // byte.
    end = std::min<std::size_t>(end, position_ + kMaxLine);
    std::string line = bytes_.substr(position_, end - position_);
    position_ = end;
    if (!IsTipLine(line)) continue;
    // Lines written with carriage returns read as text lines.
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0)
      line.erase(line.size() - 2, 1);
    return line;
  }
}

std::uint64_t TipStartPosition(platform::Profile& profile, std::string_view file_time_text) {
  const std::string stored = profile.GetString("Tip", "TimeStamp", "");
  if (stored != file_time_text) {
    profile.WriteString("Tip", "TimeStamp", file_time_text);
    return 0;
  }
  // A negative number is read as the same 32 bits unsigned: -1 gives 4,294,967,295.
  return static_cast<std::uint32_t>(profile.GetInt("Tip", "FilePos", 0));
}

}  // namespace imageeditor
