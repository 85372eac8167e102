#include "app/start_options.h"

#include <cstddef>
#include <string_view>

#include "platform/program_command_line.h"

namespace {

// "-word" or "/word" with a word of letters only (so "/tmp/a.mpz" and
// "--screenshot" stay arguments).
bool SwitchWord(std::string_view argument, std::string_view* word) {
  if (argument.size() < 2 || (argument[0] != '-' && argument[0] != '/')) return false;
  const std::string_view rest = argument.substr(1);
  for (char c : rest) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  *word = rest;
  return true;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
    const char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

}  // namespace

StartOptions ParseStartOptions(const std::vector<std::string>& arguments) {
  StartOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // After "--" nothing is a switch; the common start reads it as the end
    // of the options, so it stays with the files that follow.
    if (argument == "--") {
      options.rest.insert(options.rest.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i),
                          arguments.end());
      break;
    }
    // Qt's own options (-platform NAME, -style NAME) and their values are
    // Qt's, not switches of the program nor files.
    if (const int taken = platform::QtOptionWords(arguments, i); taken > 0) {
      options.rest.insert(options.rest.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i),
                          arguments.begin() + static_cast<std::ptrdiff_t>(i + taken));
      i += static_cast<std::size_t>(taken) - 1;
      continue;
    }
    std::string_view word;
    if (SwitchWord(argument, &word)) {
      // Only the exact lower-case word turns dialogs off.
      if (word == "nodialog") {
        options.show_dialogs = false;
        continue;
      }
      if (SameLetters(word, "Embedding") || SameLetters(word, "Automation")) {
        options.embedding_or_automation = true;
        continue;
      }
      // Other switches are ignored, as the shell's own ones are; "-h"
      // still asks for the help.
      if (word != "h") continue;
    }
    options.rest.push_back(argument);
  }
  return options;
}
