// Words typed on the prompt line and keys bound in the key assignment.
#include <cctype>
#include <string>

#include "app/command_dispatch.h"
#include "app/command_id_table.h"
#include "app/orvane_app.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"

namespace {

// Callers leave the rubber band on the view for these ids and erase it for others. The ranges have
// gaps: 32868 is not included.
bool IsSnapOrSelectionItem(int id) {
  return (id >= 32853 && id <= 32867) || (id >= 32869 && id <= 32872) || id == 32951 ||
         id == 33048 || (id >= 33270 && id <= 33272) || id == 33285 || id == 33295;
}

// Both texts come as UTF-8 and are converted to CP932 before a comparison that ignores case.
bool SameText(std::string_view a, std::string_view b) {
  return platform::EqualsCp932NoCase(platform::Utf8ToCp932(a), platform::Utf8ToCp932(b));
}

// A decimal number of at most nine digits; -1 for anything else.
long Decimal(std::string_view text) {
  // Nine digits give at most 999999999, which fits a 32-bit long, so the sum cannot overflow. A
  // sign or a space makes the text invalid.
  if (text.empty() || text.size() > 9) return -1;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

// Tries the command names and the user's aliases, then "J" with a command number, then "M" with a
// snap number. Returns 0 when nothing matches, which lets ExecuteTypedCommand try the other
// meanings of the word.
int AppCommandCore::ResolveTypedWord(std::string_view word) const {
  if (word.empty()) return 0;
  const COrvaneApp& a = app();
  int row_index = 0;
  // The table's first row is skipped and id -1 ends it. `row_index` starts at 0 for the second
  // row, so alias slot k belongs to table row k + 1. Rows are tried in order, so an alias of an
  // earlier row wins over the typed name of a later one.
  for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row, ++row_index) {
    if (SameText(word, row->typed_name)) return row->id;
    if (row_index < kCommandAliasSlots &&
        ((!a.command_alias1[row_index].empty() && SameText(word, a.command_alias1[row_index])) ||
         (!a.command_alias2[row_index].empty() && SameText(word, a.command_alias2[row_index])))) {
      return row->id;
    }
  }
  if (word[0] == 'J' || word[0] == 'j') {
    const long number = Decimal(word.substr(1));
    // Rejects both "J0" and text that is not a number, for which Decimal gives -1.
    if (number > 0) {
      const int id = CommandIdByNumber(static_cast<int>(number));
      if (id != 0) return id;
    }
  }
  // Requiring a digit keeps words such as "MM" out of this branch; HandleTypedSpecial deals with
  // that one. Numbers without a case, such as "M4", give 0.
  if ((word[0] == 'M' || word[0] == 'm') && word.size() >= 2 &&
      std::isdigit(static_cast<unsigned char>(word[1]))) {
    switch (Decimal(word.substr(1))) {
      case 0: return 32853;
      case 1: return 32854;
      case 2: return 32855;
      case 3: return 32856;
      case 5: return 32857;
      case 6: return 32858;
      case 7: return 32859;
      case 10: return 32860;
      case 12: return 32861;
      default: return 0;
    }
  }
  return 0;
}

// Splits the text at underscores and spaces and handles each word by itself: "J12_L3" is a command
// word followed by a layer word. A word nobody knows is passed over, and the result is true if at
// least one word was used.
bool AppCommandCore::ExecuteTypedCommand(std::string_view text) {
  bool used = false;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("_ ", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    // Steps over the separator. After the last word this goes past the end of the text, which ends
    // the loop; an empty text ends the same way.
    start = end + 1;
    if (word.empty()) continue;
    // Commands come first, so a name or alias spelled like "L3" wins over the attribute of that
    // form.
    if (const int id = ResolveTypedWord(word)) {
      if (!IsSnapOrSelectionItem(id) && view_) view_->EraseRubberBand();
      if (frame_) frame_->PostCommand(id);
      used = true;
      continue;
    }
    // The first handler that accepts the word ends the chain, so each one must return false for
    // words it does not own.
    if (HandleTypedSpecial(word) || HandleTypedKeyword(word) || TypedViewStore(word)) {
      used = true;
    }
  }
  return used;
}

bool AppCommandCore::HandleTypedSpecial(std::string_view word) {
  if (SetAttributeByLetter(word) || SetConfirmLevel(word) || TypedGoto(word)) return true;
  if (SameText(word, "MM")) {
    if (frame_) frame_->PostCommand(32781);
    return true;
  }
  return false;
}

// Accepts three forms: "L5" sets the value, "L*" takes the first free value, and "L*5" takes the
// first free value from 5 on. "Z5" copies a whole attribute set. Needs an active document.
bool AppCommandCore::SetAttributeByLetter(std::string_view word) {
  document::COrvaneDoc* document = ActiveCommandDocument();
  if (!document || word.size() < 2) return false;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  static constexpr std::string_view kLetters = "LCTWGZ";
  if (kLetters.find(letter) == std::string_view::npos) return false;
  document::CurrentAttributes& current = document->current_attributes();
  // The first value from a start that no live figure uses: the document's
  // own count, which passes over the records of deleted figures awaiting
  // compaction and the records after a figure's head.
  auto first_free = [&](char kind, long from) -> long {
    const int start = static_cast<int>(from);
    switch (kind) {
      case 'L': return document->GetFreeLayer(start);
      case 'C': return document->GetFreeColor(start);
      case 'T': return document->GetFreeLineType(start);
      case 'W': return document->GetFreeWidth(start);
      default: return document->GetFreeGroup(start);
    }
  };
  auto apply = [&](char kind, long value) {
    switch (kind) {
      case 'L': current.layer = static_cast<std::uint16_t>(value); break;
      case 'C': current.color = static_cast<std::uint8_t>(value); break;
      case 'T': current.ltype = static_cast<std::uint8_t>(value); break;
      case 'W': current.width = static_cast<std::uint8_t>(value); break;
      case 'G': current.group = static_cast<std::uint16_t>(value); break;
    }
  };
  auto refresh = [&] {
    if (frame_) {
      frame_->Refresh();
      frame_->RefreshAttributes();
    }
  };
  if (word.size() == 2 && word[1] == '*') {
    if (letter == 'Z') return false;
    const long v = first_free(letter, 0);
    // Group 0 is a valid value, while the other attributes start at 1. A result below that leaves
    // the attribute as it was, yet the word still counts as used.
    if (v > 0 || (letter == 'G' && v >= 0)) apply(letter, v);
    refresh();
    return true;
  }
  const bool free_form = word[1] == '*';
  const long n = Decimal(word.substr(free_form ? 2 : 1));
  // Words that merely begin with one of the letters leave here: "GOTO5" gives Decimal("OTO5") = -1
  // and goes on to TypedGoto, and "list" goes on to HandleTypedKeyword.
  if (n < 0) return false;
  const long low = letter == 'G' ? 0 : 1;
  // The upper limits fit the 8-bit and 16-bit fields that `apply` narrows to, so a typed number is
  // refused rather than cut: "C300" is over 252 and returns false.
  const long high = letter == 'L' ? 255 : letter == 'C' ? 252 : letter == 'T' ? 32
                    : letter == 'W' ? 16 : letter == 'G' ? 65535 : 255;
  if (n < low || n > high) return false;
  if (letter == 'Z') {
    if (free_form) return false;
    command::AttributeSetValues set;
    GetAttributeSet(static_cast<int>(n), &set);
    current.layer = static_cast<std::uint16_t>(set.layer);
    current.color = static_cast<std::uint8_t>(set.color);
    current.ltype = static_cast<std::uint8_t>(set.ltype);
    current.width = static_cast<std::uint8_t>(set.width);
    // A set without a group of its own leaves the current group in force.
    if (set.use_group) current.group = static_cast<std::uint16_t>(set.group);
    refresh();
    return true;
  }
  long value = n;
  if (free_form) {
    const long v = first_free(letter, n);
    // A negative result means the typed number itself is used.
    if (v >= 0) value = v;
  }
  apply(letter, value);
  refresh();
  return true;
}

// Takes a backslash and one digit from 0 to 3: "\2" sets the level to 2.
bool AppCommandCore::SetConfirmLevel(std::string_view word) {
  if (word.size() != 2 || word[0] != '\\' || word[1] < '0' || word[1] > '3') return false;
  app().settings.SelectKakunin = word[1] - '0';
  return true;
}

bool AppCommandCore::TypedGoto(std::string_view word) {
  // The length test demands something after "GOTO", so the bare word is not accepted.
  if (word.size() <= 4 || !SameText(word.substr(0, 4), "GOTO")) return false;
  const long n = Decimal(word.substr(4));
  if (n < 1 || n > 64) return false;
  // Pages are typed from 1 to 64 but counted from 0, so "GOTO1" shows page 0.
  if (frame_) frame_->ShowPopupPage(static_cast<int>(n - 1));
  return true;
}

// "S3" stores the view under number 3 and "A3" recalls it, in either case of the letter. Only the
// digits 1 to 9 are valid, and both a view and an active document are needed.
bool AppCommandCore::TypedViewStore(std::string_view word) {
  if (!view_ || !ActiveCommandDocument() || word.size() != 2 || word[1] < '1' || word[1] > '9') {
    return false;
  }
  const int n = word[1] - '0';
  if (word[0] == 'A' || word[0] == 'a') {
    view_->RecallNamedView(n);
    return true;
  }
  if (word[0] == 'S' || word[0] == 's') {
    view_->StoreNamedView(n);
    return true;
  }
  return false;
}

bool AppCommandCore::HandleTypedKeyword(std::string_view word) {
  const bool dump = SameText(word, "dump"), list = SameText(word, "list"),
             clear = SameText(word, "ClearUndo");
  if (dump || list || clear) {
    // These three words work on the document's records or undo data, so a running command must end
    // first. If it does not end, nothing is done and the word is not used.
    if (current_command_ && !EndAllCommands()) return false;
    document::COrvaneDoc* document = ActiveCommandDocument();
    if (dump) {
      if (show_record_dump && document) show_record_dump(0, document->used_count());
    } else if (list) {
      // The selection is moved behind everything else first, so that the
      // dump from its first primitive lists nothing but the selection.
      int first = 0, count = 0;
      // The dump function is tested before MoveSelectionToEnd, so the records are not rearranged
      // when there is nothing to show them.
      if (document && document->selected_count() > 0 && show_record_dump &&
          document->MoveSelectionToEnd(&first, &count)) {
        show_record_dump(first, document->used_count());
      }
    } else if (document) {
      document->ClearUndo();
      document->ResetUndoCounts();
    }
    return true;
  }
  if (SameText(word, "REGOPT")) {
    if (frame_) frame_->PostCommand(33055);
    return true;
  }
  if (SameText(word, "MACRORUN")) {
    if (frame_) frame_->PostCommand(33155);
    return true;
  }
  return false;
}

// Ctrl, Shift and the key alone each have a column; Ctrl with Shift has none and gives 0, as does
// a nonzero `third`. `no_dialog` is written only when a command is found, so the caller must set
// it beforehand.
int AppCommandCore::KeyAssignLookup(int key, bool shift, bool ctrl, int third,
                                    bool* no_dialog) const {
  if (key <= 0 || key >= KeyAssignTables::kKeys || third != 0) return 0;
  int column;
  if (ctrl) {
    if (shift) return 0;
    column = KeyAssignTables::kCtrl;
  } else {
    column = shift ? KeyAssignTables::kShift : KeyAssignTables::kAlone;
  }
  const KeyAssignTables& tables = app().key_assignments;
  const int id = tables.ids[key][column];
  if (id == 0) return 0;
  if (no_dialog) *no_dialog = tables.flags[key][column] != 0;
  return id;
}

bool AppCommandCore::OnAssignedKey(int key, bool shift, bool ctrl, int third) {
  bool no_dialog = false;
  const int id = KeyAssignLookup(key, shift, ctrl, third, &no_dialog);
  if (id == 0) return false;
  if (!IsSnapOrSelectionItem(id) && view_) view_->EraseRubberBand();
  // Set before the command is posted, so that it is already in place when the command is handled.
  // Command 57665 is exempt even if its flag is set.
  if (id != 57665 && no_dialog) run_without_dialog_ = true;
  if (frame_) frame_->PostCommand(id);
  return true;
}

// Chooses the column by the same rules as KeyAssignLookup, but reads the bound text. `text` is
// written only when the result is 1.
int AppCommandCore::KeyAssignTextLookup(std::string* text, int key, bool shift, bool ctrl,
                                        int third) const {
  if (key <= 0 || key >= KeyAssignTables::kKeys || third != 0) return 0;
  int column;
  if (ctrl) {
    if (shift) return 0;
    column = KeyAssignTables::kCtrl;
  } else {
    column = shift ? KeyAssignTables::kShift : KeyAssignTables::kAlone;
  }
  const std::string& bound = app().key_assignments.texts[key][column];
  if (bound.empty()) return 0;
  *text = bound;
  return 1;
}

// A key with a bound text counts as handled even without a frame to run it; 0 means no text is
// bound.
int AppCommandCore::RunAssignedKeyText(int key, bool shift, bool ctrl, int third) {
  std::string text;
  if (!KeyAssignTextLookup(&text, key, shift, ctrl, third)) return 0;
  if (frame_) frame_->RunPromptText(text);
  return 1;
}
