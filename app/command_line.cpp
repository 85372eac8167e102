#include "app/command_line.h"

#include "app/command_dispatch.h"
#include "command/input_variables.h"
#include "geometry/format_double.h"
#include "platform/expression.h"
#include "platform/numbers.h"

namespace {

constexpr int kVkBack = 8, kVkTab = 9, kVkClear = 12, kVkReturn = 13, kVkEscape = 27,
              kVkSpace = 32;

void AppendUtf8(std::string* s, unsigned int c) {
  if (c < 0x80) {
    *s += static_cast<char>(c);
  } else if (c < 0x800) {
    *s += static_cast<char>(0xC0 | (c >> 6));
    *s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *s += static_cast<char>(0xE0 | (c >> 12));
    *s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x110000) {
    *s += static_cast<char>(0xF0 | (c >> 18));
    *s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Removes the last character (not just its last byte).
void RemoveLastChar(std::string* s) {
  while (!s->empty()) {
    const unsigned char last = static_cast<unsigned char>(s->back());
    s->pop_back();
    if ((last & 0xC0) != 0x80) break;
  }
}

bool OfferedToKeyAssignment(int k) {
  return (k >= 33 && k <= 40) || k == 45 || k == 46 || (k >= 48 && k <= 57) ||
         (k >= 65 && k <= 90) || (k >= 96 && k <= 126) || k == 146 || (k >= 186 && k <= 192) ||
         (k >= 219 && k <= 223) || k == 226;
}

}  // namespace

bool AppCommandLineHost::CommandRunning() const { return app_.current_command() != nullptr; }
int AppCommandLineHost::PreviousCommandId() const { return app_.previous_command_id(); }
void AppCommandLineHost::RepeatCommand(int id) {
  if (app_.ActiveCommandView()) app_.ActiveCommandView()->EraseRubberBand();
  post_(context_, id);
}
bool AppCommandLineHost::TypedInputAllowed() const {
  return app_.view_mode() == kViewModeIdle || app_.view_mode() == kViewModeRequest;
}
int AppCommandLineHost::DeliverTypedInput(int key, std::string_view text) {
  return app_.DeliverTypedInput(key, text);
}
bool AppCommandLineHost::ExecuteTypedCommand(std::string_view word) {
  return app_.ExecuteTypedCommand(word);
}
int AppCommandLineHost::ExecuteAssignment(std::string_view text, double* value) {
  return command::ExecuteAssignment(app_, text, value);
}
bool AppCommandLineHost::OnAssignedKey(int key, bool shift, bool ctrl) {
  return app_.OnAssignedKey(key, shift, ctrl, 0);
}
bool AppCommandLineHost::RunAssignedKeyText(int key, bool shift, bool ctrl) {
  return app_.RunAssignedKeyText(key, shift, ctrl, 0) == 1;
}
bool AppCommandLineHost::HandleViewShortcut(std::string_view text) {
  return app_.TypedViewStore(text);
}

void CommandLineController::SetText(std::string_view text) {
  text_ = std::string(text);
  Show();
}

void CommandLineController::OnChar(unsigned int c) {
  if (key_consumed_) {
    key_consumed_ = false;
    return;
  }
  switch (c) {
    case kVkBack:
      RemoveLastChar(&text_);
      break;
    case kVkTab:
      // The main frame moves the command popup window on Tab before the
      // line sees the key; the line itself keeps no tab.
      break;
    case kVkClear:
      text_.clear();
      host_.DeliverTypedInput(kVkClear, "");
      break;
    case kVkReturn:
      if (!text_.empty()) {
        previous_ = text_;
        if (ExecuteCommandLine(kVkReturn) == 1) text_.clear();
      } else {
        text_ = previous_;
      }
      break;
    case kVkEscape: {
      const std::string text = text_;
      host_.DeliverTypedInput(kVkEscape, text);
      text_.clear();
      break;
    }
    case kVkSpace:
      if (!text_.empty()) {
        previous_ = text_;
        if (ExecuteCommandLine(kVkSpace) == 1) text_.clear();
      } else if (!host_.CommandRunning() && host_.PreviousCommandId() != 0) {
        host_.RepeatCommand(host_.PreviousCommandId());
      }
      break;
    default:
      if (c >= 0x20 && c != 0x7F) AppendUtf8(&text_, c);
      break;
  }
  // A stored-view shortcut acts as soon as its second character is typed.
  if (host_.HandleViewShortcut(text_)) text_.clear();
  Show();
}

bool CommandLineController::OnKeyDown(int key, bool shift, bool ctrl, bool system_key) {
  key_consumed_ = false;
  if (system_key) {
    if (key != 121) return false;
    if (!text_.empty()) return true;
  } else if (!text_.empty()) {
    if (key == 27 || key == 32 || key == 33 || key == 35 || key == 45 || key == 46 ||
        (key >= 96 && key <= 126))
      return true;
    if (key == 36) {
      text_.clear();
      Show();
      return true;
    }
    if (key >= 37 && key <= 40) {
      previous_ = text_;
      ExecuteCommandLine(key);
      return true;
    }
    return false;
  } else if (key == 27 || key == 32) {
    return true;
  }
  if (!system_key && !OfferedToKeyAssignment(key)) return false;
  if (host_.OnAssignedKey(key, shift, ctrl) || host_.RunAssignedKeyText(key, shift, ctrl))
    key_consumed_ = true;
  return true;
}

int CommandLineController::ExecuteCommandLine(int key) {
  if ((key == kVkReturn || key == kVkSpace) && !text_.empty()) {
    const std::string line = text_;
    bool handled = false;
    int result = 1;
    std::size_t start = 0;
    while (start <= line.size()) {
      std::size_t end = line.find('_', start);
      if (end == std::string::npos) end = line.size();
      const std::string word = line.substr(start, end - start);
      start = end + 1;
      if (!word.empty() && word.back() == '=') {
        double value = 0.0;
        if (host_.ExecuteAssignment(line, &value) == 0) {
          geometry::FormatDouble(value, &text_, geometry::kDecimalsTrim);
          result = 0;
        }
        handled = true;
      } else if (word.find('=', 1) != std::string::npos && word.size() > 1) {
        double value = 0.0;
        host_.ExecuteAssignment(word, &value);
        handled = true;
      } else if (!word.empty() && host_.ExecuteTypedCommand(word)) {
        handled = true;
      }
    }
    if (handled) return result;
  }
  if (key == kVkReturn || key == kVkSpace) {
    if (host_.TypedInputAllowed()) host_.DeliverTypedInput(key, text_);
    return 1;
  }
  if (key >= 37 && key <= 40) {
    double distance = 0.0;
    // The distance is what the typed input takes of the text: up to its
    // first comma, typed half- or full-width, read as the evaluator reads
    // it. A whole-text reading kept "12.5,3" on the line.
    if (host_.TypedInputAllowed() &&
        platform::ParseDoubleExact(platform::ExpressionFirstValue(text_), &distance) &&
        distance != 0.0) {
      host_.DeliverTypedInput(key, text_);
      text_.clear();
      Show();
    }
    return 1;
  }
  return 1;
}

std::vector<ListMenuItem> ParseListMenu(std::string_view items) {
  std::vector<ListMenuItem> menu;
  std::size_t start = 0;
  while (start < items.size() && static_cast<int>(menu.size()) < kListMenuMaxItems) {
    std::size_t end = items.find('\n', start);
    if (end == std::string_view::npos) end = items.size();
    std::string_view line = items.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) break;
    ListMenuItem item;
    item.id = kListMenuFirstId + static_cast<int>(menu.size());
    if (line == "-") {
      item.separator = true;
    } else if (std::size_t comma = line.find(','); comma != std::string_view::npos) {
      item.text = std::string(line.substr(0, comma));
      // Only the state bits of the menu flags count: grey 1, disabled 2,
      // checked 8. Popup, bitmap and owner-draw bits would turn the id or
      // the text into a handle, so they are ignored.
      const long flags = platform::ParseLong(line.substr(comma + 1));
      item.grayed = (flags & 1) != 0;
      item.disabled = (flags & 2) != 0;
      item.checked = (flags & 8) != 0;
    } else {
      item.text = std::string(line);
    }
    menu.push_back(std::move(item));
  }
  return menu;
}
