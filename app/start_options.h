// The switches of the drawing program's command line that the common
// program start does not know: "nodialog" (open the named drawing without
// dialogs) and the embedding and automation starts, which start hidden and
// offer the automation objects on the session bus. A switch is a word of letters after "-" or "/"; unknown switches
// are ignored.
#pragma once

#include <string>
#include <vector>

struct StartOptions {
  bool show_dialogs = true;
  bool embedding_or_automation = false;
  // The arguments left for the common start, in their order.
  std::vector<std::string> rest;
};

StartOptions ParseStartOptions(const std::vector<std::string>& arguments);
