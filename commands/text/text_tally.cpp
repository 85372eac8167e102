/*
 * Holds the string list, the number reader and the selection and resumption steps that the
 * tallying commands have in common. The two step functions make the next request on the command
 * themselves and report by their return value whether the caller has anything left to do. A caller
 * must therefore not add a request of its own after a null drawing or a false.
 */
#include "commands/text/text_tally.h"

#include <algorithm>
#include "platform/numbers.h"

#include "app/orvane_app.h"
#include "command/command_view.h"
#include "commands/edit/edit_kit.h"
#include "commands/text/text_command.h"
#include "document/orvane_doc.h"

namespace commands::text {

namespace {

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Bytes outside A-Z compare as they are, so the second byte of a two-byte character is folded
    // too when it falls in that range.
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace

void TallyList::Add(std::string_view text) {
  for (Entry& e : entries_) {
    if (SameIgnoringAsciiCase(e.text, text)) {
      ++e.count;
      return;
    }
  }
  // The spelling met first is the one kept: "Abc" followed by "ABC" gives one entry "Abc" with the
  // count 2.
  entries_.insert(entries_.begin(), Entry{std::string(text), 1});
}

std::string TallyList::CountLines() const {
  std::string out;
  for (const Entry& e : entries_) {
    if (!out.empty()) out += "\r\n";
    if (!e.text.empty()) out += e.text + "\t";
    out += std::to_string(e.count);
  }
  return out;
}

std::string TallyList::TextLines() const {
  std::string out;
  for (const Entry& e : entries_) {
    if (!out.empty()) out += "\r\n";
    out += e.text;
  }
  return out;
}

bool ReadLeadingNumber(std::string_view s, double* value) {
  // When every character fits, the position is npos and substr takes the whole string.
  const std::size_t end = s.find_first_not_of("0123456789.+-dDeE,");
  std::string number(s.substr(0, end));
  if (number.empty()) return false;
  // Commas go before parsing, so "1,234.5mm" is cut to "1,234.5" and read as 1234.5.
  number.erase(std::remove(number.begin(), number.end(), ','), number.end());
  // Sign, digits with a point, and an exponent after d, D, e or E.
  std::size_t i = 0;
  std::string c_form;
  if (i < number.size() && (number[i] == '+' || number[i] == '-')) c_form += number[i++];
  bool digits = false;
  while (i < number.size() && number[i] >= '0' && number[i] <= '9') c_form += number[i++], digits = true;
  if (i < number.size() && number[i] == '.') {
    c_form += number[i++];
    while (i < number.size() && number[i] >= '0' && number[i] <= '9') c_form += number[i++], digits = true;
  }
  *value = 0;
  // A beginning such as "-" or "." counts as a number of value 0, unlike an empty beginning, which
  // returned false above.
  if (!digits) return true;
  if (i < number.size() && std::string_view("dDeE").find(number[i]) != std::string_view::npos) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < number.size() && (number[j] == '+' || number[j] == '-')) exponent += number[j++];
    bool exponent_digits = false;
    while (j < number.size() && number[j] >= '0' && number[j] <= '9')
      exponent += number[j++], exponent_digits = true;
    // The exponent is added once it has digits: "12d3" becomes "12e3", or 12000, while "1.5e+"
    // stays 1.5.
    if (exponent_digits) c_form += exponent;
  }
  *value = platform::ParseDouble(c_form);
  return true;
}

bool HandTextToTextCommand(command::CCommand& caller, const std::string& cp932) {
  COrvaneApp* app = TheApp();
  auto* entry = app ? dynamic_cast<CText*>(app->GetCommandById(CText::kCommandId)) : nullptr;
  if (!entry) return false;
  // The string has to be set before the call, which starts the command that places it.
  entry->SetText(cp932);
  caller.CallCommand(CText::kCommandId, 0, 0);
  return true;
}

document::COrvaneDoc* TakeTallySelection(command::CCommand& command, int result,
                                         command::CommandView* view,
                                         document::COrvaneDoc* current) {
  document::COrvaneDoc* document = view ? view->Document() : current;
  const bool any = document && document->CountSelected() > 0;
  // Result 1 with something selected is not final under this setting: the selection is asked for
  // again, so the user can add to it.
  if (any && result == 1 && TheApp() && TheApp()->settings.MSelectInCmd) {
    command.RequestSelection();
    return nullptr;
  }
  if (!any) {
    if (result == 2) command.RequestOptionDialog();
    else command.RequestSelection();
    return nullptr;
  }
  return document;
}

bool ResumeAfterText(command::CCommand& command, command::CommandView* view,
                     document::COrvaneDoc* document, document::COrvaneDoc** doc) {
  // Without a view *doc is left untouched, and the caller is told to end.
  if (!view) return true;
  *doc = document ? document : view->Document();
  if (*doc && (*doc)->CountSelected() > 0) {
    if (edit::KeepSelOn()) return true;
    (*doc)->SelectAll(0, 1, 1);
  }
  command.RequestOptionDialog();
  return false;
}

}  // namespace commands::text
