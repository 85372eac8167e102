// The user-facing services of a run without a person (--screenshot and the
// batch modes): a message that would open a box is written to a stream as
// one line instead, answered with the box's default button, and remembered
// when it reports an error, so that the run can end with status 1.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "platform/user_services.h"

namespace platform {

// Whether a box of this style reports a failure: the stop or exclamation
// icon, or a bare OK box without icon (the notices of failed file work).
bool IsErrorStyle(unsigned style);

class UnattendedUserServices : public UserServiceSink {
 public:
  // Lines read "<program>: <subject>: <text>"; an empty subject (the file
  // the run works on) is left out.
  UnattendedUserServices(std::string program, std::string subject, std::FILE* out = stderr);

  int MessageBox(std::string_view text, std::string_view caption, unsigned style) override;
  void Beep(unsigned) override {}
  void SetStatusText(std::string_view) override {}
  void SetPromptText(std::string_view) override {}

  // The file the lines name from now on (a run on several files names the
  // one it works on); empty names none.
  void set_subject(std::string subject) { subject_ = std::move(subject); }
  const std::string& subject() const { return subject_; }

  // Reports a failure the run met outside a message box.
  void ReportError(std::string_view text);
  // A failure that a line written already told of: the run fails without
  // another line.
  void NoteError() { error_reported_ = true; }
  bool error_reported() const { return error_reported_; }
  // The lines written so far, by message boxes and reports alike.
  int lines_written() const { return lines_written_; }

 private:
  void WriteLine(std::string_view text);

  std::string program_;
  std::string subject_;
  std::FILE* out_;
  bool error_reported_ = false;
  int lines_written_ = 0;
};

}  // namespace platform
