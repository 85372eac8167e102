// The save dialog of the drawing program: a plain Qt file dialog asking for
// the name to save under (the drawing comment and save options come with
// the file dialogs of their own).
#pragma once

#include "fileio/save_commands.h"

class QWidget;

class QtSavePathPrompt : public fileio::SavePathPrompt {
 public:
  explicit QtSavePathPrompt(QWidget* parent) : parent_(parent) {}
  bool Prompt(std::filesystem::path* path, bool replace, document::COrvaneDoc* doc,
              fileio::DrawingFileState* state) override;

 private:
  QWidget* parent_;
};
