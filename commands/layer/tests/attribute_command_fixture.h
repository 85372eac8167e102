// The attribute commands on the command harness, run as the main window
// runs them: menu ids through the menu handler, posted ids likewise.
#pragma once

#include <gtest/gtest.h>

#include "app/orvane_app.h"
#include "command/testing/command_harness.h"
#include "commands/layer/attribute_commands.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"

namespace commands::layer {

class AttributeCommandTest : public ::testing::Test {
 protected:
  AttributeCommandTest() {
    RegisterLayerCommands();
    harness.app().CreateCommands();
    platform::SetAppProfile(&harness.profile());
    TheAttributeSetHandover() = {};
  }
  ~AttributeCommandTest() override { platform::SetAppProfile(nullptr); }

  // The frame's queue as the main window runs it: posted command ids go
  // through the menu handler (which knows the attribute commands' keywords).
  void Pump() {
    auto& queue = harness.frame().queue;
    for (int guard = 0; guard < 1000 && !queue.empty(); ++guard) {
      const auto posted = queue.front();
      queue.pop_front();
      if (posted.request) {
        harness.app().BeginCommandInput(posted.request->owner, posted.request);
      } else {
        harness.app().OnMenuCommand(posted.id);
      }
    }
  }
  bool Start(int id) {
    const bool started = harness.app().OnMenuCommand(id);
    Pump();
    return started;
  }
  void Ok() {
    harness.app().CloseCommandOptionDialog(1);
    Pump();
  }
  void Cancel() {
    harness.app().CloseCommandOptionDialog(2);
    Pump();
  }
  ui::CCommandDialog* Dialog() { return harness.app().CurrentOptionDialog(); }
  template <typename T>
  T* DialogAs() { return dynamic_cast<T*>(Dialog()); }
  document::CurrentAttributes& current() { return harness.doc().current_attributes(); }

  command::testing::CommandHarness harness;
};

}  // namespace commands::layer
