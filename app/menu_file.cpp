/*
 * Turns the text of a menu file into a tree of MenuNode. CleanMenuLines cuts the text into bare
 * lines, ReadMenu looks for the wanted title among them, and ReadBody builds the entries below it,
 * calling itself for nested popups. Both readers split lines with SplitMenuLine, which gets the id
 * from ParseId. Splitting has a side effect: a quoted path in the id field goes to
 * RegisterOptionCommandFile, even on lines passed over in the search for the title.
 */
#include "app/menu_file.h"

#include <cctype>

#include "app/button_symbols.h"
#include "app/option_command_start.h"
#include "platform/numbers.h"

namespace {

// The result points into the caller's text, which must outlive it. The casts are needed because
// isspace is undefined for negative char values other than EOF, and UTF-8 bytes can be negative.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Answers 0 for a field that yields no usable id; ReadBody then drops the item.
int ParseId(std::string_view field) {
  if (field.empty()) return 0;
  if (field.substr(0, 2) == "ID") return CommandIdBySymbol(field);
  // A quoted plug-in path is checked and recorded as an option command (no
  // code of it runs); the item itself gets no id.
  if (field.front() == '"') {
    std::string_view path = field.substr(1);
    if (const std::size_t close = path.find('"'); close != std::string_view::npos) path = path.substr(0, close);
    RegisterOptionCommandFile(std::string(path));
    return 0;
  }
  long value = field.substr(0, 2) == "0x" ? platform::ParseLong(field.substr(2), nullptr, 16)
                                            : platform::ParseLong(field);
  // Both 0x1F and 31 give 31, while 70000 is out of range and gives 0.
  if (value < 0 || value > 0xFFFF) return 0;
  return static_cast<int>(value);
}

// Builds the body that starts at `*index` until its END; `stop` is set when a
// TITLE or an unclosed quote ends every enclosing body as well.
void ReadBody(const std::vector<std::string>& lines, std::size_t* index, MenuNode* menu,
              int depth, bool* stop) {
  // Running out of lines ends the open bodies too, so the last END may be missing. Lines with an
  // unknown keyword are skipped.
  while (*index < lines.size() && !*stop) {
    const MenuLine line = SplitMenuLine(lines[*index]);
    // Advanced before the line is handled: nested bodies share this index, and the outer one must
    // go on after the inner END.
    ++*index;
    if (line.unclosed_quote) {
      *stop = true;
      return;
    }
    if (SameNoCase(line.keyword, "POPUP")) {
      MenuNode popup;
      popup.kind = MenuNode::kPopup;
      popup.text = line.text;
      // Deep nesting ends at a fixed depth rather than the stack's end.
      if (depth < 16) ReadBody(lines, index, &popup, depth + 1, stop);
      menu->children.push_back(std::move(popup));
    } else if (SameNoCase(line.keyword, "MENUITEM")) {
      if (SameNoCase(line.text, "SEPARATOR")) {
        MenuNode separator;
        separator.kind = MenuNode::kSeparator;
        menu->children.push_back(std::move(separator));
      } else if (!line.text.empty() && line.id != 0) {
        MenuNode item;
        item.kind = MenuNode::kItem;
        item.text = line.text;
        item.id = line.id;
        menu->children.push_back(std::move(item));
      }
    } else if (SameNoCase(line.keyword, "END")) {
      return;
    } else if (SameNoCase(line.keyword, "TITLE")) {
      *stop = true;
      return;
    }
  }
}

}  // namespace

std::vector<std::string> CleanMenuLines(std::string_view file_text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= file_text.size()) {
    std::size_t end = file_text.find('\n', start);
    if (end == std::string_view::npos) end = file_text.size();
    std::string line;
    for (char c : file_text.substr(start, end - start)) {
      if (c != '\r') line += c;
    }
    // Quotes protect neither mark, so a menu text cannot contain them.
    if (std::size_t quote = line.find('\''); quote != std::string::npos) line.resize(quote);
    if (std::size_t comment = line.find("//"); comment != std::string::npos) line.resize(comment);
    std::string_view trimmed = Trim(line);
    if (!trimmed.empty()) lines.emplace_back(trimmed);
    start = end + 1;
  }
  return lines;
}

// The line MENUITEM "Line\tL", 0x10, x gives the keyword MENUITEM, the text Line and L with a tab
// between, the id 16 and the rest x.
MenuLine SplitMenuLine(std::string_view line) {
  MenuLine out;
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) {
    out.keyword = std::string(line);
    return out;
  }
  out.keyword = std::string(line.substr(0, space));
  std::string_view after = line.substr(space + 1);
  const std::size_t open = line.find('"');
  if (open == std::string_view::npos) {
    out.text = std::string(Trim(after));
    return out;
  }
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string_view::npos) {
    out.unclosed_quote = true;
    return out;
  }
  std::string_view quoted = line.substr(open + 1, close - open - 1);
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    if (quoted[i] == '\\' && i + 1 < quoted.size() && quoted[i + 1] == 't') {
      out.text += '\t';
      ++i;
    } else {
      out.text += quoted[i];
    }
  }
  std::string_view tail = line.substr(close + 1);
  const std::size_t comma = tail.find(',');
  if (comma == std::string_view::npos) return out;
  tail.remove_prefix(comma + 1);
  std::size_t second = tail.find(',');
  // A quoted control path may itself hold commas.
  if (!Trim(tail).empty() && Trim(tail).front() == '"') {
    // For a field like "a,b", 5 the search for the separating comma starts at the closing quote,
    // so the comma inside the path does not split it.
    const std::size_t q1 = tail.find('"');
    const std::size_t q2 = tail.find('"', q1 + 1);
    second = q2 == std::string_view::npos ? std::string_view::npos : tail.find(',', q2);
  }
  out.id = ParseId(Trim(tail.substr(0, second)));
  if (second != std::string_view::npos) out.rest = std::string(Trim(tail.substr(second + 1)));
  return out;
}

bool ReadMenu(const std::vector<std::string>& lines, std::string_view title, MenuNode* menu) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const MenuLine line = SplitMenuLine(lines[i]);
    // The first matching title wins. Case counts here, though ReadBody ends a body at TITLE in any
    // case.
    if (line.keyword != "TITLE" || line.text != title) continue;
    // Built apart and moved over at the end, so old children never mix with new ones. A body cut
    // short by a stop still counts as found.
    MenuNode built;
    std::size_t index = i + 1;
    bool stop = false;
    ReadBody(lines, &index, &built, 0, &stop);
    *menu = std::move(built);
    return true;
  }
  return false;
}
