// The main window's command tool bars: one QToolBar per bar of the button
// model, with our own pictures, the selection-mode combo box at the combo
// place, and commands run on press when the settings ask for it.
#pragma once

#include <QtWidgets/QToolBar>
#include <filesystem>
#include <functional>

#include "app/toolbars.h"

class QComboBox;

// The picture of command `id` at `size` pixels: "ICON/B%07d.BMP" under the
// program folder when it exists, else our own picture (a standard icon
// where one fits, else the command's short name), else the fallback picture.
QPixmap ButtonPixmap(int id, int size, const std::filesystem::path& program_folder);
// True when `id` has a picture of its own (not the fallback).
bool HasOwnButtonPicture(int id);

class CCommandToolBar : public QToolBar {
  Q_OBJECT

 public:
  CCommandToolBar(app::ToolBarSet* set, int index, QWidget* parent = nullptr);

  int index() const { return index_; }
  // Builds the buttons from the model's shown ids at the given icon size.
  void Rebuild(int icon_size, const std::filesystem::path& program_folder = {});

  // Runs a command: (id, button code) with code 1 left press, 2 right press,
  // 0 a plain click.
  void set_run(std::function<void(int, int)> run) { run_ = std::move(run); }
  void set_exec_on_press(bool on) { exec_on_press_ = on; }
  void set_customising(bool on) { customising_ = on; }
  // The selection-mode combo box: its current item and what a choice does.
  void set_select_option(int option) { select_option_ = option; }
  void set_on_select_option(std::function<void(int)> f) { on_select_option_ = std::move(f); }
  QComboBox* combo() const { return combo_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  app::ToolBarSet* set_;
  int index_;
  std::function<void(int, int)> run_;
  std::function<void(int)> on_select_option_;
  bool exec_on_press_ = false;
  bool customising_ = false;
  int select_option_ = 0;
  QComboBox* combo_ = nullptr;
};
