/*
 * Passes messages, beeps and texts to the sink g_sink points at, or to a silent one when it is
 * null. The button helpers decode a style's bits and supply the answers of the sinks that ask
 * nobody. ScopedUserServices swaps the pointer for a while; RecordingUserServices stores what it
 * is given.
 */
#include "platform/user_services.h"

#include "platform/messages.h"

namespace platform {
namespace {

class QuietUserServices : public UserServiceSink {
 public:
  int MessageBox(std::string_view, std::string_view, unsigned style) override {
    return FirstButtonOf(style);
  }
  void Beep(unsigned) override {}
  void SetStatusText(std::string_view) override {}
  void SetPromptText(std::string_view) override {}
};

// Not owned: whoever installs a sink keeps it alive until it is replaced.
UserServiceSink* g_sink = nullptr;

}  // namespace

std::vector<int> ButtonsOf(unsigned style) {
  switch (style & kMbButtonMask) {
    case kMbOkCancel: return {kIdOk, kIdCancel};
    case kMbAbortRetryIgnore: return {kIdAbort, kIdRetry, kIdIgnore};
    case kMbYesNoCancel: return {kIdYes, kIdNo, kIdCancel};
    case kMbYesNo: return {kIdYes, kIdNo};
    case kMbRetryCancel: return {kIdRetry, kIdCancel};
    // Takes kMbOk and any unlisted value, so the list is never empty and front() is valid for the
    // callers below.
    default: return {kIdOk};
  }
}

int FirstButtonOf(unsigned style) { return ButtonsOf(style).front(); }

int DefaultButtonOf(unsigned style) {
  const std::vector<int> buttons = ButtonsOf(style);
  // The default-button bits become a zero-based index: 0x200 >> 8 is 2, the third button.
  const std::size_t index = (style & kMbDefButtonMask) >> 8;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

UserServiceSink& UserServices() {
  static QuietUserServices quiet;
  return g_sink ? *g_sink : quiet;
}

void SetUserServices(UserServiceSink* sink) { g_sink = sink; }

int ShowMessage(int id, unsigned style) {
  return UserServices().MessageBox(MessageText(id), {}, style);
}

void ErrorBeep() { UserServices().Beep(kBeepOk); }

int RecordingUserServices::MessageBox(std::string_view text, std::string_view caption,
                                      unsigned style) {
  int result = FirstButtonOf(style);
  // A queued reply is returned as it stands, without checking that the style has such a button.
  if (!replies.empty()) {
    result = replies.front();
    replies.pop_front();
  }
  messages.push_back({std::string(text), std::string(caption), style, result});
  return result;
}

void RecordingUserServices::Beep(unsigned kind) { beeps.push_back(kind); }

void RecordingUserServices::SetStatusText(std::string_view text) {
  status_texts.emplace_back(text);
}

void RecordingUserServices::SetPromptText(std::string_view text) {
  prompt_texts.emplace_back(text);
}

// Drops replies still queued as well, so later boxes answer with their first button.
void RecordingUserServices::Clear() {
  messages.clear();
  beeps.clear();
  status_texts.clear();
  prompt_texts.clear();
  replies.clear();
}

// The old pointer is saved before the new one is set. Nested scopes must end in reverse order, or
// a destructor would put back the wrong sink.
ScopedUserServices::ScopedUserServices(UserServiceSink* sink) : previous_(g_sink) {
  g_sink = sink;
}

ScopedUserServices::~ScopedUserServices() { g_sink = previous_; }

}  // namespace platform
