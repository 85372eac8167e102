// The main frame's side of the tool-bar dialog: opening it over the bars
// being customised, showing, hiding and resetting bars at once as the
// dialog asks, dragging commands out of its list, and applying its values
// when it closes.
#include <QtCore/QTimer>
#include <QtWidgets/QMdiArea>
#include <algorithm>

#include "app/command_popup.h"
#include "app/orvane_app.h"
#include "app/qt/command_popup_window.h"
#include "app/qt/main_window.h"
#include "app/qt/tool_bar_drag.h"
#include "app/qt/tool_bars.h"
#include "app/toolbar_dialog.h"
#include "app/toolbars.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/qt/dialog_widget.h"

// Runs one customising session around a modeless dialog. Opening copies the bars' and settings'
// state into a values struct, and the dialog works on that copy. While it is open, its requests
// come back through this link and change the shared bar set and the bar widgets at once. Closing
// reads the values back, writes them to the settings on OK, and ends the session that opening
// began. Bars shown, hidden or reset meanwhile therefore stay so after a cancel.
class CMainFrame::ToolBarDialogLink : public ToolBarDialogHost {
 public:
  explicit ToolBarDialogLink(CMainFrame* frame) : frame_(frame) {}
  void ShowBar(int bar, bool show) override { frame_->ShowBarFromDialog(bar, show); }
  std::string ResetBar(int bar) override { return frame_->ResetBarFromDialog(bar); }
  // The -1 stands for a source that is no bar: the command comes from the dialog's list.
  void BeginCommandDrag(int id) override { frame_->BeginButtonDrag(-1, id); }
  void ToolBarDialogClosed(int result) override { frame_->CloseToolBarDialog(result); }

 private:
  CMainFrame* frame_;
};

void CMainFrame::OpenToolBarDialog() {
  if (tool_bar_dialog_ || tool_bar_customising_) {
    platform::ErrorBeep();
    return;
  }
  // Asked before customising begins, so a refusal leaves the drawing area enabled and nothing to
  // undo.
  if (app_ && !app_->PrepareCommand(kToolBarDialogCommand, false)) return;
  if (!BeginToolBarCustomise()) return;
  ToolBarDialogValues values;
  values.icon_size = app_ ? app_->settings.IconSize : 0;
  values.same_icons = app_ ? app_->settings.UseAlphaIcon : 0;
  values.command_names = tool_bar_set_->options().caption;
  values.no_popup = tool_bar_set_->options().no_popup;
  for (int i = 0; i < app::kToolBarCount; ++i) {
    values.names[i] = tool_bar_set_->bar(i).title;
    CCommandToolBar* bar = command_tool_bar(i);
    // Taken from the widget, not the model. isHidden() stays false for a bar that is merely
    // covered by a hidden or minimised frame, where isVisible() would not be true.
    values.visible[i] = bar && !bar->isHidden() ? 1 : 0;
  }
  values.extension_columns = popup_menu_->extension_columns;
  // The dialog counts pages from 1, the popup menu from 0; closing subtracts the 1 again.
  values.extension_page = popup_menu_->extension_page + 1;
  if (!tool_bar_dialog_link_) tool_bar_dialog_link_ = std::make_unique<ToolBarDialogLink>(this);
  tool_bar_dialog_ = std::make_unique<CToolBarDlg>(values, tool_bar_dialog_link_.get());
  if (app_)
    tool_bar_dialog_->set_options(app_->option_commands.data(),
                                  static_cast<int>(app_->option_commands.size()));
  tool_bar_dialog_->Open();
  tool_bar_dialog_widget_ = new ui::DialogWidget(*tool_bar_dialog_, this);
  // Modeless, because buttons are dragged on the frame's bars while the dialog is open.
  tool_bar_dialog_widget_->setModal(false);
  ui::PlaceDialogWindow(tool_bar_dialog_widget_);
  tool_bar_dialog_widget_->show();
}

void CMainFrame::ShowBarFromDialog(int index, bool show) {
  if (index < 0 || index >= app::kToolBarCount) return;
  app::ToolBar& bar = tool_bar_set_->bar(index);
  CCommandToolBar* widget = command_tool_bar(index);
  const int count = app::TrimmedCount(bar);
  if (show) {
    // An empty bar would be hidden again below, so it gets a placeholder to stay on screen.
    // Showing an empty bar makes its count 1; hiding it then finds only the placeholder and
    // returns the count to 0. A bar whose single button is a real command keeps it.
    if (count == 0) {
      bar.ids = {app::kPlaceholderId};
      bar.count = 1;
    }
  } else if (count == 1 && bar.ids[0] == app::kPlaceholderId) {
    bar.ids.clear();
    bar.count = 0;
  }
  bar.visible = show ? 1 : 0;
  if (widget) {
    widget->Rebuild(app_ ? app_->settings.IconSize : 0, app_ ? ProgramFolder() : std::filesystem::path(),
                    app_ && app_->settings.UseAlphaIcon != 0);
    widget->setVisible(show && app::TrimmedCount(bar) > 0);
  }
  WrapToolBarRows();
}

// Puts back the default title and buttons but leaves the model's visible flag alone; a shown bar
// whose defaults are empty is only hidden as a widget. Returns the title now in force, or an empty
// string for an index out of range.
std::string CMainFrame::ResetBarFromDialog(int index) {
  if (index < 0 || index >= app::kToolBarCount) return {};
  app::ToolBar& bar = tool_bar_set_->bar(index);
  const app::ToolBar defaults = app::DefaultToolBar(index);
  bar.title = defaults.title;
  bar.ids = defaults.ids;
  bar.count = defaults.count;
  if (CCommandToolBar* widget = command_tool_bar(index)) {
    widget->Rebuild(app_ ? app_->settings.IconSize : 0, app_ ? ProgramFolder() : std::filesystem::path(),
                    app_ && app_->settings.UseAlphaIcon != 0);
    widget->setWindowTitle(QString::fromStdString(bar.title));
    if (!widget->isHidden() && app::TrimmedCount(bar) == 0) widget->hide();
  }
  WrapToolBarRows();
  return bar.title;
}

void CMainFrame::CloseToolBarDialog(int result) {
  if (!tool_bar_dialog_) return;
  const ToolBarDialogValues values = tool_bar_dialog_->values();
  const bool ok = result == 1;
  // Must come before EndToolBarCustomise, which rebuilds the bars from these settings and stores
  // the bar set with its titles and options.
  if (ok) {
    for (int i = 0; i < app::kToolBarCount; ++i) tool_bar_set_->bar(i).title = values.names[i];
    tool_bar_set_->options().caption = values.command_names;
    tool_bar_set_->options().no_popup = values.no_popup;
    if (app_) {
      app_->settings.IconSize = values.icon_size;
      app_->settings.UseAlphaIcon = values.same_icons;
    }
    popup_menu_->extension_columns = std::clamp(values.extension_columns, 0, app::kMaxExtensionColumns);
    // Page 1 in the dialog becomes 0 here; a 0 would give -1 and is clamped to 0.
    popup_menu_->extension_page = std::clamp(values.extension_page - 1, 0, app::kPopupPages - 1);
  }
  // Both close the same way: the bars take the dialog's shown flags, the
  // empty ones are hidden, the bars (and the popup window) are rebuilt and
  // everything is stored.
  EndToolBarCustomise(ok, &values.visible);
  if (app_) {
    app_->EndDialogCommand(kToolBarDialogCommand);
    popup_menu_->SaveSettings(app_->profile());
    if (ok) {
      app_->profile().WriteInt("General", "IconSize", app_->settings.IconSize);
      app_->profile().WriteInt("General", "UseAlphaIcon", app_->settings.UseAlphaIcon);
    }
  }
  // The dialog's own button is being handled: the window and its model go
  // once control is back in the event loop.
  if (tool_bar_dialog_widget_) {
    tool_bar_dialog_widget_->Detach();
    tool_bar_dialog_widget_->hide();
  }
  QPointer<ui::DialogWidget> widget = tool_bar_dialog_widget_;
  tool_bar_dialog_widget_ = nullptr;
  // Releasing the member lets a new dialog open at once and makes a repeated close return early.
  // The lambda's shared pointer keeps the model alive until the widget that refers to it is
  // deleted.
  std::shared_ptr<CToolBarDlg> dialog(tool_bar_dialog_.release());
  QTimer::singleShot(0, this, [widget, dialog] { delete widget.data(); });
}
