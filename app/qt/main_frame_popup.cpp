// The main frame's side of the command popup window: creating it from the
// stored pages, its place, showing and hiding it, paging from menu
// commands and typed keywords, and bringing it to the cursor.
#include <QtGui/QCursor>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include "app/command_popup.h"
#include "app/command_texts.h"
#include "app/option_command_menus.h"
#include "app/option_command_slots.h"
#include "app/orvane_app.h"
#include "app/qt/command_popup_window.h"
#include "app/qt/main_window.h"
#include "app/toolbars.h"
#include "platform/qt/screen_fit.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

void CMainFrame::CreatePopupWindow() {
  popup_menu_ = std::make_unique<app::CommandPopupMenu>();
  if (app_) popup_menu_->LoadSettings(app_->profile());
  popup_window_ = new CCommandPopupWindow(popup_menu_.get(), this);
  popup_window_->set_run([this](int id, int code) {
    if (app_) app_->set_tool_bar_button(code);
    DispatchCommand(id);
    if (app_) app_->set_tool_bar_button(0);
  });
  popup_window_->set_paging_state([this]() -> std::pair<int, int> {
    if (!app_) return {0, 0};
    return {app_->settings.nUse3d, app_->settings.Mode3D};
  });
  popup_window_->set_tip_text([this](int id) { return CommandTipText(id); });
  // The window opens at the first shown page from the one it was left on.
  const auto [use_3d, mode_3d] = app_ ? std::pair(app_->settings.nUse3d, app_->settings.Mode3D)
                                      : std::pair(0, 0);
  popup_menu_->ShowPage(popup_menu_->FirstVisiblePage(use_3d, mode_3d));
  RebuildPopupWindow();
  // The frame is made before the application reads its settings: the
  // window takes its stored place from PlacePopupWindow.
  // Tab anywhere in the frame, a drawing window included, sends the window
  // to the other half of the frame instead of moving the focus.
  auto* tab = new QShortcut(QKeySequence(Qt::Key_Tab), this);
  tab->setContext(Qt::WindowShortcut);
  connect(tab, &QShortcut::activated, this, [this] { MovePopupToOtherHalf(); });
}

void CMainFrame::PlacePopupWindow() {
  if (!popup_window_ || !app_) return;
  // The window takes the size of its cells first: a place kept on a screen
  // that is gone, or past the edge of a smaller one, is moved in with the
  // whole window.
  popup_window_->adjustSize();
  platform::MoveToKeptPlace(popup_window_, QPoint(app_->popup_x, app_->popup_y));
}

QString CMainFrame::CommandTipText(int id) const {
  // An option command is described by its registered record.
  if (app_ && id >= OptionCommandRecord::kFirstId && id < OptionCommandRecord::kFirstId + OptionCommandRecord::kSlots)
    return QString::fromStdString(app::GetMessageString(id, app_->option_commands));
  if (QAction* item = ActionForId(id))
    return item->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
  // A command on no menu of the shown variant is named by its own short name.
  return QString::fromStdString(CommandShortName(id));
}

void CMainFrame::RebuildPopupWindow() {
  if (!popup_window_) return;
  popup_window_->set_exec_on_press(app_ && app_->settings.bExecDown != 0);
  popup_window_->set_show_tips(tool_bar_set_->options().caption != 0);
  popup_window_->RebuildImages(app_ ? app_->settings.IconSize : 0,
                               app_ ? ProgramFolder() : std::filesystem::path(),
                               app_ && app_->settings.UseAlphaIcon != 0);
}

void CMainFrame::ApplyPopupVisibility() {
  if (!popup_window_) return;
  const bool wanted = tool_bar_set_->options().no_popup == 0;
  // A frame not yet on screen shows it once the frame is there (showEvent).
  if (wanted && (!isVisible() || !popup_shown_once_)) return;
  if (popup_window_->isVisible() != wanted) popup_window_->setVisible(wanted);
}

void CMainFrame::TogglePopupWindow() {
  if (!popup_window_) return;
  const bool visible = popup_window_->isVisible();
  tool_bar_set_->options().no_popup = visible ? 1 : 0;
  popup_window_->setVisible(!visible);
}

void CMainFrame::ShowPopupMenu(int screen_x, int screen_y) {
  if (!popup_window_) return;
  popup_window_->MoveTo(QPoint(screen_x, screen_y), app_ && app_->settings.bPopupInDisplay != 0);
}

void CMainFrame::ShowPopupPage(int page) {
  if (popup_window_) popup_window_->ShowPage(page);
}

void CMainFrame::MovePopupToOtherHalf() {
  if (!popup_window_ || !popup_window_->isVisible()) return;
  const QRect frame = frameGeometry();
  const QRect popup = popup_window_->frameGeometry();
  const int y = popup.top() < frame.center().y() ? frame.bottom() + 1 - popup.height() : frame.top();
  ShowPopupMenu(QCursor::pos().x(), y);
}

void CMainFrame::EditPopupPages() {
  constexpr int kRecordedId = 33129;  // all three ids start as this one
  if (!app_ || !popup_menu_) return;
  if (app_->PrepareCommand(kRecordedId, false) &&
      app::RunPopupEditor(*popup_menu_, app_->option_commands, app_->settings.IconSize, app_->settings.nUse3d) == 1) {
    app_->option_command_count = app::RenumberOptionCommands(app_->option_commands);
    // The records' slots decide the pictures of the bars and the popup.
    app::UpdateButtonImageTable(app_->option_commands);
    RebuildToolBars();
    RebuildPopupWindow();
    app_->SaveOptionCommands();
    popup_menu_->SaveSettings(app_->profile());
  }
  platform::UserServices().SetPromptText({});
}
