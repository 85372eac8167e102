// The application as every drawing sees it: the undo levels, the idle
// selection and highlight settings, the running command and the idle input,
// all answered by the one application object, so that a setting read from
// the settings file is the one the documents obey.
#pragma once

#include <cstdint>
#include <string>

#include "document/doc_services.h"

class COrvaneApp;

class AppDocumentApplication : public document::ApplicationForDocument {
 public:
  explicit AppDocumentApplication(COrvaneApp& app) : app_(app) {}

  int UndoMax() const override;
  bool IdleSelect() const override;
  bool KeepOptionSelect() const override;
  void ClearSelectionModes() override;
  bool HighlightSelected() const override;
  std::uint32_t BackgroundColor() const override;

  document::CommandForDocument* CurrentCommand() override;
  const document::COrvaneDoc* CommandInputDrawing() const override;
  std::string CurrentCommandKeyword() const override;
  bool InSynchronousInput() const override;
  int InputMode() const override;
  void RestartModeInput() override;
  void RepaintMainFrame() override;

 private:
  COrvaneApp& app_;
};
