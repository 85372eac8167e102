// The command popup window on screen: a floating tool window that shows the
// current page of the command popup's pages as 5 rows of buttons (4 columns,
// then the extension columns after a separator), captioned with the page's
// name. The page-turn cell turns forward on the left button and back on the
// right; other buttons run their command on release, or on the press when
// the settings ask for it.
#pragma once

#include <QtCore/QPoint>
#include <QtWidgets/QWidget>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "app/command_popup.h"

class QToolButton;

class CCommandPopupWindow : public QWidget {
  Q_OBJECT

 public:
  CCommandPopupWindow(app::CommandPopupMenu* popup, QWidget* parent = nullptr);

  app::CommandPopupMenu* popup() const { return popup_; }

  // Runs a command: (id, button code) with code 1 left press, 2 right
  // press, 0 a plain click.
  void set_run(std::function<void(int, int)> run) { run_ = std::move(run); }
  // The 3D settings that choose the shown pages: ("nUse3d", "3D Mode").
  void set_paging_state(std::function<std::pair<int, int>()> state) { paging_state_ = std::move(state); }
  void set_exec_on_press(bool on) { exec_on_press_ = on; }
  void set_show_tips(bool on) { show_tips_ = on; }
  // The tool tip of a command id (the frame knows the menu texts).
  void set_tip_text(std::function<QString(int)> tip) { tip_text_ = std::move(tip); }

  // Renders the buttons again at the icon size (after a change of images,
  // icon size or extension columns) and shows the current page.
  void RebuildImages(int icon_size, const std::filesystem::path& program_folder = {},
                     bool use_alpha = false);
  // Shows page 0..63 whatever its flags; nothing outside.
  void ShowPage(int page);
  // The next (+1) or previous (-1) shown page.
  void StepPage(int direction);

  // Moves the window's top-left corner to a screen point, kept inside the
  // screen when `keep_on_screen`, and brings it in front of the other
  // windows; nothing while it is hidden. The focus stays where it is.
  void MoveTo(QPoint global, bool keep_on_screen);

  // Checks or clears the buttons of command `id`; false when none.
  bool SetButtonChecked(int id, bool checked);

  // The button of layout position `index` (separators have none), in
  // button order as the model lays them out.
  QToolButton* ButtonAt(int index) const;
  int button_count() const { return static_cast<int>(buttons_.size()); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowButtons();
  QPixmap CellPicture(int id) const;

  app::CommandPopupMenu* popup_;
  std::function<void(int, int)> run_;
  std::function<std::pair<int, int>()> paging_state_;
  std::function<QString(int)> tip_text_;
  bool exec_on_press_ = false;
  bool show_tips_ = true;
  int icon_size_ = 0;
  std::filesystem::path program_folder_;
  bool use_alpha_ = false;
  std::vector<app::PopupButton> layout_;
  std::vector<QToolButton*> buttons_;  // one per layout entry, null for separators
  std::set<int> checked_ids_;
};
