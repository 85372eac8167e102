// What the document needs of the application, of the running command and of
// the main frame: settings that every drawing shares, the selection modes,
// and the hooks of undo and redo.
//
// The application installs its implementation at start-up; until then a
// default answers with the settings' defaults and does nothing. Tests
// install fakes with ScopedDocumentApplication.
#pragma once

#include <cstdint>
#include <string>

namespace document {

class COrvaneDoc;

// The running command as undo and redo see it.
class CommandForDocument {
 public:
  virtual ~CommandForDocument() = default;
  // Asked before the document undoes (redoes) anything; non-zero means that
  // the command took the request itself and the document does nothing.
  virtual int OnUndo(int argument) { return 0; }
  virtual int OnRedo(int argument) { return 0; }
};

class ApplicationForDocument {
 public:
  virtual ~ApplicationForDocument() = default;

  // "General"/nUndoMax: undo levels kept by every drawing, 1..127.
  virtual int UndoMax() const { return 127; }
  // "General"/IdleSel: selection without a command; undo and redo then clear
  // the selection first.
  virtual bool IdleSelect() const { return false; }
  // "General"/bKeepOptionSelect: clearing the selection keeps the modes.
  virtual bool KeepOptionSelect() const { return false; }
  // Switches the additive, narrowing and excluding selection modes off.
  virtual void ClearSelectionModes() {}
  // The selection-marks option: highlighted primitives carry marks that
  // clearing the selection erases first.
  virtual bool SelectionMarks() const { return false; }
  // "HighLight": selected primitives are drawn highlighted.
  virtual bool HighlightSelected() const { return false; }
  virtual std::uint32_t BackgroundColor() const { return 0x02FFFFFF; }
  virtual std::uint32_t WorkPlaneColor() const { return 0x02C0C0C0; }

  // The running command, or null.
  virtual CommandForDocument* CurrentCommand() { return nullptr; }
  // The drawing whose windows alone answer the running command's input
  // step, or null when any drawing's may (or no command runs).
  virtual const COrvaneDoc* CommandInputDrawing() const { return nullptr; }
  // The running command's keyword; empty when none runs.
  virtual std::string CurrentCommandKeyword() const { return {}; }
  // True while the application runs its synchronous input loop.
  virtual bool InSynchronousInput() const { return false; }
  // 0 when no command takes input.
  virtual int InputMode() const { return 0; }
  // 0 none; 1 the first corner of an idle window selection is pending.
  virtual int IdleSelectionState() const { return 0; }
  virtual void SetIdleSelectionState(int state) {}
  // Builds and posts the application's own input request for the mode.
  virtual void RestartModeInput() {}
  // Repaints the whole main frame.
  virtual void RepaintMainFrame() {}
};

// The application in force (a default one until SetDocumentApplication).
ApplicationForDocument& DocumentApplication();
void SetDocumentApplication(ApplicationForDocument* application);

// Installs an application for the life of the object, for tests.
class ScopedDocumentApplication {
 public:
  explicit ScopedDocumentApplication(ApplicationForDocument* application);
  ~ScopedDocumentApplication();
  ScopedDocumentApplication(const ScopedDocumentApplication&) = delete;
  ScopedDocumentApplication& operator=(const ScopedDocumentApplication&) = delete;

 private:
  ApplicationForDocument* previous_;
};

}  // namespace document
