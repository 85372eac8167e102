// What the programs say to the user: message boxes, the error beep, the
// status-bar and prompt-line texts.
//
// Core code reports through UserServices() and never touches a window. The
// programs install the Qt implementation at start-up; tests install a
// RecordingUserServices and assert on what it recorded.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Message-box styles and results, with the values the programs have always
// used, so that stored settings and callers' numbers keep their meaning.
enum MessageBoxStyle : unsigned {
  kMbOk = 0x0,
  kMbOkCancel = 0x1,
  kMbAbortRetryIgnore = 0x2,
  kMbYesNoCancel = 0x3,
  kMbYesNo = 0x4,
  kMbRetryCancel = 0x5,
  kMbButtonMask = 0xF,
  kMbIconStop = 0x10,
  kMbIconQuestion = 0x20,
  kMbIconExclamation = 0x30,
  kMbIconInformation = 0x40,
  kMbIconMask = 0xF0,
  kMbDefButton2 = 0x100,
  kMbDefButton3 = 0x200,
  kMbDefButtonMask = 0xF00,
};

enum MessageBoxResult : int {
  kIdOk = 1,
  kIdCancel = 2,
  kIdAbort = 3,
  kIdRetry = 4,
  kIdIgnore = 5,
  kIdYes = 6,
  kIdNo = 7,
};

// Sounds of Beep(): the default error beep and the message-box sounds.
enum BeepKind : unsigned {
  kBeepDefault = 0xFFFFFFFF,
  kBeepOk = 0x0,
  kBeepStop = 0x10,
  kBeepQuestion = 0x20,
  kBeepExclamation = 0x30,
  kBeepInformation = 0x40,
};

class UserServiceSink {
 public:
  virtual ~UserServiceSink() = default;
  // Shows a modal message box and returns the button pressed (kIdOk, ...).
  // An empty caption means the program's name.
  virtual int MessageBox(std::string_view text, std::string_view caption, unsigned style) = 0;
  virtual void Beep(unsigned kind) = 0;
  virtual void SetStatusText(std::string_view text) = 0;
  virtual void SetPromptText(std::string_view text) = 0;
};

// The services in force. Until a program installs its own, a quiet default
// answers every message box with its first button and records nothing.
UserServiceSink& UserServices();
void SetUserServices(UserServiceSink* sink);

// Shows message `id` of the message table (see messages.h).
int ShowMessage(int id, unsigned style = kMbOk | kMbIconExclamation);

// The error beep for refused input: the default system sound (kBeepOk).
void ErrorBeep();

// Records everything, for tests. Message boxes answer from a queue of
// scripted replies, and with the style's first button when it is empty.
class RecordingUserServices : public UserServiceSink {
 public:
  struct Message {
    std::string text;
    std::string caption;
    unsigned style;
    int result;
  };

  int MessageBox(std::string_view text, std::string_view caption, unsigned style) override;
  void Beep(unsigned kind) override;
  void SetStatusText(std::string_view text) override;
  void SetPromptText(std::string_view text) override;

  void QueueReply(int result) { replies.push_back(result); }
  void Clear();

  std::vector<Message> messages;
  std::vector<unsigned> beeps;
  std::vector<std::string> status_texts;
  std::vector<std::string> prompt_texts;
  std::deque<int> replies;
};

// Installs a sink for the life of the object and restores the previous one.
class ScopedUserServices {
 public:
  explicit ScopedUserServices(UserServiceSink* sink);
  ~ScopedUserServices();
  ScopedUserServices(const ScopedUserServices&) = delete;
  ScopedUserServices& operator=(const ScopedUserServices&) = delete;

 private:
  UserServiceSink* previous_;
};

// The buttons of a message-box style, left to right (kIdOk, kIdCancel, ...).
std::vector<int> ButtonsOf(unsigned style);

// The first button of a message-box style.
int FirstButtonOf(unsigned style);

// The default button of a message-box style (kMbDefButton2/3 pick the second
// or third): what Enter would press. The first when the style has fewer.
int DefaultButtonOf(unsigned style);

}  // namespace platform
