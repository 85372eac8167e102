// The file dialogs of COMPSAVE and EXTRLOAD: Qt's non-native file dialog
// with the archive filter (message 40005).
#pragma once

#include "app/archive_commands.h"

class QWidget;

class QtArchiveCommandHost : public ArchiveCommandHost {
 public:
  explicit QtArchiveCommandHost(QWidget* parent) : parent_(parent) {}
  bool ChooseArchiveToSave(const std::string& proposed, int* filter_index,
                           std::filesystem::path* archive) override;
  bool ChooseArchiveToOpen(std::filesystem::path* archive) override;

 private:
  QWidget* parent_;
};

// Registers COMPSAVE and EXTRLOAD with the dialogs above the main window.
void InstallArchiveCommands(QWidget* main_window);
