// The main frame's side of the command tool bars: creating, docking and
// rebuilding them from the stored button lists.
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include "app/orvane_app.h"
#include "app/qt/main_window.h"
#include "app/qt/tool_bars.h"
#include "app/toolbars.h"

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
    addToolBar(Qt::TopToolBarArea, bar);
    command_tool_bars_.push_back(bar);
  }
  RebuildToolBars();
}

void CMainFrame::RebuildToolBars() {
  const int icon_size = app_ ? app_->settings.IconSize : 0;
  for (CCommandToolBar* bar : command_tool_bars_) {
    if (app_) {
      bar->set_exec_on_press(app_->settings.bExecDown != 0);
      bar->set_select_option(app_->settings.SelectOption);
    }
    bar->Rebuild(icon_size, app_ ? ProgramFolder() : std::filesystem::path());
    const app::ToolBar& model = tool_bar_set_->bar(bar->index());
    // Tool tips name the command as its menu item does, unless "Caption" is off.
    const bool tips = tool_bar_set_->options().caption != 0;
    for (QAction* action : bar->actions()) {
      const int id = action->data().toInt();
      if (id == 0) continue;
      QString tip;
      if (QAction* item = ActionForId(id)) tip = item->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
      action->setToolTip(tips ? (tip.isEmpty() ? action->text() : tip) : QStringLiteral(" "));
    }
    bar->setVisible(model.visible == 1 && app::TrimmedCount(model) > 0);
  }
}

CCommandToolBar* CMainFrame::command_tool_bar(int index) const {
  if (index < 0 || index >= static_cast<int>(command_tool_bars_.size())) return nullptr;
  return command_tool_bars_[index];
}
