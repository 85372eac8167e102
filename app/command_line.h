// The command line the user types into: characters and key-downs (Windows
// virtual-key codes, as stored key assignments use them) edit the text, and
// Enter, Space and the arrows run it as typed commands, assignments,
// coordinates or distances. Headless; the main frame feeds it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class AppCommandCore;

// What the command line needs of the application.
class CommandLineHost {
 public:
  virtual ~CommandLineHost() = default;
  virtual bool CommandRunning() const = 0;
  virtual int PreviousCommandId() const = 0;
  // Erases the active view's rubber band and sends the id again.
  virtual void RepeatCommand(int id) = 0;
  // ViewMode is idle (0) or a request (0x7FFF).
  virtual bool TypedInputAllowed() const = 0;
  virtual int DeliverTypedInput(int key, std::string_view text) = 0;
  virtual bool ExecuteTypedCommand(std::string_view word) = 0;
  // 0 when the assignment was done; `value` gets its result.
  virtual int ExecuteAssignment(std::string_view text, double* value) = 0;
  virtual bool OnAssignedKey(int key, bool shift, bool ctrl) = 0;
  virtual bool RunAssignedKeyText(int key, bool shift, bool ctrl) = 0;
  // "S1".."S9" store the active view, "A1".."A9" recall it; true when the
  // text was such a shortcut and was carried out.
  virtual bool HandleViewShortcut(std::string_view text) { return false; }
  // The line's text changed (the command line bar shows it).
  virtual void ShowText(std::string_view text) {}
};

// The host over the application's command core; `post_command` sends a
// command id to the frame.
class AppCommandLineHost : public CommandLineHost {
 public:
  AppCommandLineHost(AppCommandCore& app, void (*post_command)(void*, int), void* context)
      : app_(app), post_(post_command), context_(context) {}
  bool CommandRunning() const override;
  int PreviousCommandId() const override;
  void RepeatCommand(int id) override;
  bool TypedInputAllowed() const override;
  int DeliverTypedInput(int key, std::string_view text) override;
  bool ExecuteTypedCommand(std::string_view word) override;
  int ExecuteAssignment(std::string_view text, double* value) override;
  bool OnAssignedKey(int key, bool shift, bool ctrl) override;
  bool RunAssignedKeyText(int key, bool shift, bool ctrl) override;
  bool HandleViewShortcut(std::string_view text) override;

 private:
  AppCommandCore& app_;
  void (*post_)(void*, int);
  void* context_;
};

class CommandLineController {
 public:
  explicit CommandLineController(CommandLineHost& host) : host_(host) {}

  // A character (Unicode code point) typed.
  void OnChar(unsigned int c);
  // A key-down; true when the key was handled here (swallowed or run) and
  // must not reach the default handling.
  bool OnKeyDown(int key, bool shift, bool ctrl, bool system_key = false);
  // Runs the text; the result is 1 when the text may be cleared, 0 when it
  // stays on the line (a computed value).
  int ExecuteCommandLine(int key);

  const std::string& text() const { return text_; }
  const std::string& previous_line() const { return previous_; }
  void SetText(std::string_view text);

 private:
  void Show() { host_.ShowText(text_); }

  CommandLineHost& host_;
  std::string text_, previous_;
  bool key_consumed_ = false;
};

// One item of a list popup menu built from a command's newline-separated
// list text.
struct ListMenuItem {
  int id = 0;  // 34000 + position
  bool separator = false;
  std::string text;
  bool grayed = false, disabled = false, checked = false;
};
inline constexpr int kListMenuFirstId = 34000;
inline constexpr int kListMenuMaxItems = 74;
std::vector<ListMenuItem> ParseListMenu(std::string_view items);
