// The main frame's side of the command tool bars: creating, docking and
// rebuilding them from the stored button lists, their visibility and check
// states, and customising them by dragging buttons.
#include <QtCore/QTimer>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMdiArea>
#include <algorithm>
#include <QtWidgets/QMdiSubWindow>

#include "app/orvane_app.h"
#include "app/qt/command_popup_window.h"
#include "app/qt/main_window.h"
#include "app/qt/tool_bar_drag.h"
#include "app/qt/tool_bars.h"
#include "app/setting_items.h"
#include "app/toolbars.h"
#include "platform/user_services.h"

void CMainFrame::CreateToolBars() {
  tool_bar_set_ = std::make_unique<app::ToolBarSet>();
  if (app_) tool_bar_set_->Load(app_->profile());
  for (int i = 0; i < app::kToolBarCount; ++i) {
    auto* bar = new CCommandToolBar(tool_bar_set_.get(), i, this);
    bar->set_run([this](int id, int code) {
      if (app_) app_->set_tool_bar_button(code);
      DispatchCommand(id);
      // The code belongs to this one command; later ones start from 0.
      if (app_) app_->set_tool_bar_button(0);
    });
    bar->set_on_select_option([this](int option) {
      if (app_) app_->settings.SelectOption = option;
      // The choice is made; typing goes back to the drawing.
      if (QMdiSubWindow* window = mdi_area_->activeSubWindow()) {
        if (QWidget* view = window->widget()) view->setFocus();
      }
    });
    bar->set_on_begin_drag([this](int source, int position, int id) {
      if (tool_bar_dragger_ && !tool_bar_dragger_->dragging()) {
        tool_bar_dragger_->Begin(source, position, id, this);
      }
    });
    addToolBar(Qt::TopToolBarArea, bar);
    command_tool_bars_.push_back(bar);
  }
  tool_bar_dragger_ = std::make_unique<ToolBarDragger>(tool_bar_set_.get(), &command_tool_bars_);
  // The drop arrives as a mouse event of a button the rebuild replaces, so
  // the bars are rebuilt once that event is done.
  tool_bar_dragger_->set_on_changed(
      [this](int, int) { QTimer::singleShot(0, this, [this] { RebuildToolBars(); }); });
  RebuildToolBars();
}

void CMainFrame::RebuildToolBars() {
  const int icon_size = app_ ? app_->settings.IconSize : 0;
  const bool use_alpha = app_ && app_->settings.UseAlphaIcon != 0;
  for (CCommandToolBar* bar : command_tool_bars_) {
    if (app_) {
      bar->set_exec_on_press(app_->settings.bExecDown != 0);
      bar->set_select_option(app_->settings.SelectOption);
    }
    bar->set_customising(tool_bar_customising_);
    bar->Rebuild(icon_size, app_ ? ProgramFolder() : std::filesystem::path(), use_alpha);
    const app::ToolBar& model = tool_bar_set_->bar(bar->index());
    // Tool tips name the command as its menu item does (a command on no
    // menu by its short name), unless "Caption" is off.
    const bool tips = tool_bar_set_->options().caption != 0;
    for (QAction* action : bar->actions()) {
      const int id = action->data().toInt();
      if (id == 0) continue;
      const QString tip = CommandTipText(id);
      action->setToolTip(tips ? (tip.isEmpty() ? action->text() : tip) : QStringLiteral(" "));
    }
    bar->setVisible(model.visible == 1 && app::TrimmedCount(model) > 0);
  }
  WrapToolBarRows();
  UpdateSettingButtons();
  RebuildPopupWindow();
  ApplyPopupVisibility();
}

void CMainFrame::WrapToolBarRows() {
  // The shown bars docked at the top, in the order they appear (rows, then
  // left to right; before the first layout, in bar order).
  std::vector<CCommandToolBar*> docked;
  for (CCommandToolBar* bar : command_tool_bars_) {
    if (!bar->isHidden() && !bar->isFloating() && toolBarArea(bar) == Qt::TopToolBarArea)
      docked.push_back(bar);
  }
  std::stable_sort(docked.begin(), docked.end(), [](QWidget* a, QWidget* b) {
    return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
  });
  const int available = width();
  int row = 0;
  for (std::size_t i = 0; i < docked.size(); ++i) {
    CCommandToolBar* bar = docked[i];
    const int wanted = bar->sizeHint().width();
    const bool wrap = i > 0 && row + wanted > available;
    if (toolBarBreak(bar) != wrap) {
      if (wrap) {
        insertToolBarBreak(bar);
      } else {
        removeToolBarBreak(bar);
      }
    }
    row = wrap || i == 0 ? wanted : row + wanted;
  }
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (event->oldSize().width() != event->size().width()) WrapToolBarRows();
}

CCommandToolBar* CMainFrame::command_tool_bar(int index) const {
  if (index < 0 || index >= static_cast<int>(command_tool_bars_.size())) return nullptr;
  return command_tool_bars_[index];
}

void CMainFrame::SyncSelectionCombo() {
  if (!app_) return;
  const int option = app_->settings.SelectOption;
  if (option < 0 || option > 11) return;
  for (CCommandToolBar* bar : command_tool_bars_) bar->SyncSelectOption(option);
}

void CMainFrame::UpdateSettingButtons() {
  if (!app_) return;
  for (CCommandToolBar* bar : command_tool_bars_) {
    for (QAction* action : bar->actions()) {
      const int id = action->data().toInt();
      if (id == 0 || id == app::kComboPlaceId || action->isSeparator()) continue;
      const std::optional<app::SettingItemState> state =
          app::SettingItemMenuState(id, app_->settings, app::ApplicationSelectionSwitches());
      if (!state) continue;
      action->setEnabled(state->enabled);
      action->setCheckable(true);
      action->setChecked(state->checked);
    }
  }
}

void CMainFrame::EnableSelectionCombo(bool enable) {
  for (CCommandToolBar* bar : command_tool_bars_) {
    if (QComboBox* combo = bar->combo(); combo && combo->isEnabled() != enable)
      combo->setEnabled(enable);
  }
}

void CMainFrame::CheckToolButton(int id, bool checked) {
  for (CCommandToolBar* bar : command_tool_bars_) {
    if (!bar->isHidden()) bar->SetButtonChecked(id, checked);
  }
  if (popup_window_) popup_window_->SetButtonChecked(id, checked);
}

void CMainFrame::SyncBarVisibility() {
  for (CCommandToolBar* bar : command_tool_bars_) {
    app::ToolBar& model = tool_bar_set_->bar(bar->index());
    if (app::TrimmedCount(model) > 0) model.visible = bar->isHidden() ? 0 : 1;
  }
}

bool CMainFrame::SaveBarVisibility() {
  SyncBarVisibility();
  return tool_bar_set_->SaveVisibility();
}

void CMainFrame::RestoreBarVisibility() {
  if (!tool_bar_set_->RestoreVisibility()) return;
  for (CCommandToolBar* bar : command_tool_bars_) {
    const app::ToolBar& model = tool_bar_set_->bar(bar->index());
    bar->setVisible(model.visible == 1 && app::TrimmedCount(model) > 0);
  }
  WrapToolBarRows();
  ApplyPopupVisibility();
}

void CMainFrame::HideAllBars() {
  SaveBarVisibility();
  for (int i = 0; i < app::kToolBarCount; ++i) tool_bar_set_->bar(i).visible = 0;
  tool_bar_set_->options().no_popup = 1;
  RebuildToolBars();
}

void CMainFrame::ShowAllBars() {
  tool_bar_set_->RestoreVisibility();
  RebuildToolBars();
}

bool CMainFrame::BeginToolBarCustomise() {
  if (tool_bar_customising_) {
    platform::ErrorBeep();
    return false;
  }
  SyncBarVisibility();
  tool_bar_customising_ = true;
  // No drawing can be touched while the bars are edited.
  mdi_area_->setEnabled(false);
  for (CCommandToolBar* bar : command_tool_bars_) bar->set_customising(true);
  return true;
}

void CMainFrame::BeginButtonDrag(int source_bar, int id) {
  if (!tool_bar_customising_ || tool_bar_dragger_->dragging()) return;
  tool_bar_dragger_->Begin(source_bar, -1, id, this);
}

void CMainFrame::EndToolBarCustomise(bool ok, const std::array<int, 20>* visible) {
  (void)ok;  // the dialog's own values come with it; the lists stay either way
  if (!tool_bar_customising_) return;
  if (tool_bar_dragger_->dragging()) tool_bar_dragger_->Cancel();
  mdi_area_->setEnabled(true);
  SyncBarVisibility();
  if (visible) {
    for (int i = 0; i < app::kToolBarCount; ++i) tool_bar_set_->bar(i).visible = (*visible)[i];
  }
  tool_bar_set_->EndCustomise();
  tool_bar_customising_ = false;
  RebuildToolBars();
  if (app_) tool_bar_set_->Save(app_->profile());
}
