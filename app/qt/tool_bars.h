// The main window's command tool bars: one QToolBar per bar of the button
// model, with our own pictures, the selection-mode combo box at the combo
// place, and commands run on press when the settings ask for it.
#pragma once

#include <QtWidgets/QToolBar>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/toolbars.h"

class QComboBox;

// The picture of command `id` at `size` pixels: "ICON/B%07d.BMP" under the
// program folder when it exists, else our own picture from `set` (a
// standard icon where one fits), else the command's short name, else the
// fallback picture.
QPixmap ButtonPixmap(int id, int size, const std::filesystem::path& program_folder,
                     app::IconSet set = app::IconSet::SmallAlpha);
// True when `id` has a drawn picture of its own (not its name or the
// fallback).
bool HasOwnButtonPicture(int id);

class CCommandToolBar : public QToolBar {
  Q_OBJECT

 public:
  CCommandToolBar(app::ToolBarSet* set, int index, QWidget* parent = nullptr);

  int index() const { return index_; }
  // Builds the buttons from the model's shown ids at the given icon size.
  void Rebuild(int icon_size, const std::filesystem::path& program_folder = {},
               bool use_alpha = false);

  // The action of the button at model position `position` (separators and
  // the combo place included), null past the end.
  QAction* ActionAt(int position) const;
  // Checks or clears every button of command `id`; false when none.
  bool SetButtonChecked(int id, bool checked);
  // The position a drop at `local` lands on: the button under it, one
  // further in its right (lower) half; 0 on an empty bar.
  int DropPositionAt(QPoint local) const;
  // The 4-pixel insertion mark for a drop at `local`, in bar coordinates.
  QRect InsertionMarkAt(QPoint local) const;

  // Runs a command: (id, button code) with code 1 left press, 2 right press,
  // 0 a plain click.
  void set_run(std::function<void(int, int)> run) { run_ = std::move(run); }
  void set_exec_on_press(bool on) { exec_on_press_ = on; }
  void set_customising(bool on) { customising_ = on; }
  bool customising() const { return customising_; }
  // While customising, a left press on a button starts dragging it:
  // (bar index, model position, command id).
  void set_on_begin_drag(std::function<void(int, int, int)> f) { on_begin_drag_ = std::move(f); }
  // The selection-mode combo box: its current item and what a choice does.
  void set_select_option(int option) { select_option_ = option; }
  void set_on_select_option(std::function<void(int)> f) { on_select_option_ = std::move(f); }
  QComboBox* combo() const { return combo_; }
  // Selects the combo item of `option` when it is 0-11.
  void SyncSelectOption(int option);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  app::ToolBarSet* set_;
  int index_;
  std::function<void(int, int)> run_;
  std::function<void(int)> on_select_option_;
  std::function<void(int, int, int)> on_begin_drag_;
  bool exec_on_press_ = false;
  bool customising_ = false;
  int select_option_ = 0;
  // The button under `local` (the nearest along the bar), and whether the
  // point is in its right (lower) half; -1 on an empty bar.
  int ButtonUnder(QPoint local, bool* second_half) const;

  QComboBox* combo_ = nullptr;
  std::vector<QAction*> position_actions_;  // one per shown model position
};
