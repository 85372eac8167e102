/*
 * Turns each message into one flushed line on the given stream and answers from the style alone,
 * so nothing waits for a person. Both MessageBox and ReportError write through WriteLine; the
 * error flag is only ever set, never cleared.
 */
#include "platform/unattended_user_services.h"

namespace platform {

bool IsErrorStyle(unsigned style) {
  const unsigned icon = style & kMbIconMask;
  if (icon == kMbIconStop || icon == kMbIconExclamation) return true;
  return icon == 0 && (style & kMbButtonMask) == kMbOk;
}

UnattendedUserServices::UnattendedUserServices(std::string program, std::string subject,
                                               std::FILE* out)
    : program_(std::move(program)), subject_(std::move(subject)), out_(out) {}

int UnattendedUserServices::MessageBox(std::string_view text, std::string_view,
                                       unsigned style) {
  WriteLine(text);
  if (IsErrorStyle(style)) error_reported_ = true;
  return DefaultButtonOf(style);
}

void UnattendedUserServices::ReportError(std::string_view text) {
  WriteLine(text);
  error_reported_ = true;
}

void UnattendedUserServices::WriteLine(std::string_view text) {
  // One line per message: the box's line breaks become spaces, so that
  // every line of the stream names the program.
  std::string line = program_ + ": ";
  if (!subject_.empty()) line += subject_ + ": ";
  bool space = false;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      space = true;
      continue;
    }
    // The space waits for the next ordinary character, so trailing breaks add none. The line
    // already starts with the program prefix, so back() is valid and leading breaks add no second
    // space.
    if (space && line.back() != ' ') line += ' ';
    space = false;
    line += c;
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fflush(out_);
  ++lines_written_;
}

}  // namespace platform
