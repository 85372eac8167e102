// The user-facing services on Qt widgets.
#pragma once

#include <functional>
#include <string>

#include "platform/user_services.h"

class QWidget;

namespace platform {

class QtUserServices : public UserServiceSink {
 public:
  explicit QtUserServices(std::string program_caption);

  int MessageBox(std::string_view text, std::string_view caption, unsigned style) override;
  void Beep(unsigned kind) override;
  void SetStatusText(std::string_view text) override;
  void SetPromptText(std::string_view text) override;

  // Where status and prompt texts go (the main frame sets these).
  std::function<void(const std::string&)> on_status_text;
  std::function<void(const std::string&)> on_prompt_text;

 private:
  std::string caption_;
};

}  // namespace platform
