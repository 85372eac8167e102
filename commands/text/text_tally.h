// What the commands that produce a text (COUNT and SUM) share: the list of
// counted strings, the number a text begins with, and the hand-over of the
// finished string to TEXT, which the user places before the command is
// resumed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "command/command.h"

namespace commands::text {

// Counted strings (CP932), the string met last first.
class TallyList {
 public:
  struct Entry {
    std::string text;
    long count = 0;
  };
  // Counts a string: an entry equal to it, with the letters A-Z compared
  // without regard to case, goes up by one; otherwise a new entry with the
  // count 1 goes to the front.
  void Add(std::string_view text);
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  const std::vector<Entry>& entries() const { return entries_; }
  // One line per entry from the front, "string<TAB>count" or the count alone
  // for an empty string, joined by CR LF. Lines are never cut.
  std::string CountLines() const;
  // The strings alone, joined by CR LF.
  std::string TextLines() const;

 private:
  std::vector<Entry> entries_;
};

// The number a text begins with: the longest beginning made of the
// characters "0123456789.+-dDeE," (the text already in half-width form),
// commas dropped, read as a decimal number whose exponent may be introduced
// by d, D, e or E; what forms no number reads 0. False when the beginning is
// empty (the text holds no number).
bool ReadLeadingNumber(std::string_view half_width, double* value);

// Hands `cp932` to TEXT (32805) and runs it for `caller`, which is resumed
// when the text is placed. False when TEXT is not in the command table.
bool HandTextToTextCommand(command::CCommand& caller, const std::string& cp932);

// The answer to a selection request both commands share: the drawing to
// work on when the selection is complete; else null after the next step
// ("MSelectInCmd": the selection goes on; no selection: a cancel brings the
// dialog back, anything else asks again).
document::COrvaneDoc* TakeTallySelection(command::CCommand& command, int result,
                                         command::CommandView* view,
                                         document::COrvaneDoc* current);

// The resumption both commands share once TEXT ended, with the drawing
// `*doc` is set to: true when the command is to end (no view, or "KeepSel"
// with something still selected); otherwise the selection is cleared and
// redrawn and the dialog asked for.
bool ResumeAfterText(command::CCommand& command, command::CommandView* view,
                     document::COrvaneDoc* document, document::COrvaneDoc** doc);

}  // namespace commands::text
