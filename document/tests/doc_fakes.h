// Fakes of the application and the running command for document tests.
#pragma once

#include "document/doc_services.h"
#include "document/orvane_doc.h"

namespace document {

class FakeCommand : public CommandForDocument {
 public:
  int undo_answer = 0;
  int redo_answer = 0;
  int undo_calls = 0;
  int redo_calls = 0;
  // The comma counts the call first and then returns the answer the test has set; the argument is
  // not recorded.
  int OnUndo(int) override { return ++undo_calls, undo_answer; }
  int OnRedo(int) override { return ++redo_calls, redo_answer; }
};

// Each query reads its public field at the moment of the call, so a test can change the
// application's state between two calls.
class FakeApplication : public ApplicationForDocument {
 public:
  int undo_max = 127;
  bool idle_select = false;
  bool keep_option_select = false;
  bool selection_marks = false;
  bool synchronous_input = false;
  int input_mode = 0;
  int idle_state = 0;
  int restarts = 0;
  int repaints = 0;
  int modes_cleared = 0;
  // Borrowed, like the drawing below: the test owns the object and keeps it alive while the fake
  // hands it out.
  CommandForDocument* command = nullptr;
  const COrvaneDoc* command_input_drawing = nullptr;

  int UndoMax() const override { return undo_max; }
  bool IdleSelect() const override { return idle_select; }
  bool KeepOptionSelect() const override { return keep_option_select; }
  // The call is only counted. idle_select and the other flags keep their values until the test
  // changes them.
  void ClearSelectionModes() override { ++modes_cleared; }
  bool SelectionMarks() const override { return selection_marks; }
  CommandForDocument* CurrentCommand() override { return command; }
  const COrvaneDoc* CommandInputDrawing() const override { return command_input_drawing; }
  bool InSynchronousInput() const override { return synchronous_input; }
  int InputMode() const override { return input_mode; }
  int IdleSelectionState() const override { return idle_state; }
  void SetIdleSelectionState(int state) override { idle_state = state; }
  void RestartModeInput() override { ++restarts; }
  void RepaintMainFrame() override { ++repaints; }
};

}  // namespace document
