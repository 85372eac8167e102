// The save dialog of the drawing program: the file dialog with the drawing
// comment and the save options (fileio/dialogs/qt/comment_file_dialogs.h).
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
