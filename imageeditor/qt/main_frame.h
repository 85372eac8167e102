// The main frame of the image editor: an MDI area for the image and browser
// windows, the standard tool bar (59397), the status bar (59393) and the
// floating histogram window (59401), with places for the tool palette, the
// style bar and the colour palette bar. It keeps its layout from one run to
// the next, holds the pending new image and switches the two full-screen
// modes.
#pragma once

#include <functional>
#include <map>
#include <set>

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QMainWindow>

#include "imageeditor/qrx_toolbar.h"

class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QAction;
class CImageStatusBar;
class CHistogramBar;

namespace platform {
class Profile;
}
namespace imageeditor {
struct QrxAppState;
}

namespace imageeditor {
class CaptureTrigger;
}

class CQRXMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  // Without a state the frame keeps nothing (tests and previews).
  explicit CQRXMainFrame(imageeditor::QrxAppState* app = nullptr, QWidget* parent = nullptr);
  ~CQRXMainFrame() override;

  QMdiArea* mdi_area() const { return mdi_area_; }
  QToolBar* tool_bar() const { return tool_bar_; }
  CImageStatusBar* image_status_bar() const { return status_bar_; }
  CHistogramBar* histogram_bar() const { return histogram_; }
  QAction* command(int id) const;
  // The one action of a command, which its menu item, tool bar button and
  // keys share; made with `text` when it does not exist yet.
  QAction* EnsureCommand(int id, const QString& text);
  // What a command runs, and (when given) when it is enabled and checked;
  // both are asked again on a short timer, as an idle pass does, when a
  // menu opens, after each command, before each key is matched against the
  // commands' keys and before a tool bar button takes a press.
  void SetCommand(int id, std::function<void()> run, std::function<bool()> enabled = {},
                  std::function<bool()> checked = {});
  void RefreshCommands();
  // Runs `refresh` at each refresh of the commands, for the menus whose
  // items keep their own enabling (the image and colour menus): their keys
  // then find them enabled the moment the document allows them.
  void AddCommandRefresh(std::function<void()> refresh) { extra_refreshes_.push_back(std::move(refresh)); }
  // The program's name with the active window's document added
  // ("QRX - photo.jpg"); the name alone with no window open.
  void RetitleFrame();
  // Whether anything runs when the command's action is triggered.
  bool HasHandler(int id) const;

  // Floats the histogram on the first run, then restores the saved layout
  // ("ToolBarState") and the tool bar's arrangement.
  void RestoreBarLayout(bool allow);
  void SaveBarLayout();
  // Applies a tool bar arrangement (ids, 0 a separator).
  void SetToolBarButtons(const std::vector<int>& ids);
  std::vector<int> ToolBarButtons() const { return tool_bar_ids_; }

  // True while any document is busy: the frame then refuses to close.
  void SetBusyQuery(std::function<bool()> query) { busy_query_ = std::move(query); }
  // Whether an image document is active: full-screen view needs one.
  void SetActiveImageQuery(std::function<bool()> query) { active_image_ = std::move(query); }
  // Asks for a new image (57600); the handler makes the document.
  void SetNewImageHandler(std::function<void()> handler) { new_image_ = std::move(handler); }
  // Opens a chosen file, and a folder for the browser.
  void SetOpenHandlers(std::function<void(const std::string&)> file,
                       std::function<void(const std::string&)> folder) {
    open_file_ = std::move(file);
    open_folder_ = std::move(folder);
  }

  bool full_screen_view() const { return full_screen_view_; }
  bool full_screen_edit() const { return full_screen_edit_; }
  void SetFullScreenView(bool on);
  void SetFullScreenEdit(bool on);
  void ResetBars();
  void CustomiseToolBar();
  // Paste as new image (33208): the clipboard's picture becomes the pending
  // new image and a new document takes it.
  void PasteAsNewImage();
  // Acquire (32877): a scanner chosen from SANE's devices scans off the
  // user-interface thread; Esc cancels. The picture becomes a new image.
  void AcquireFromScanner();
  // Screen capture (33203) with the "Capture" settings: the delay capture
  // grabs the screen after the seconds; the hot key and the right click
  // grab their key or button on the X server and capture at the first
  // press (refused with a message where there is no X server). Returns
  // "MultipleCaptures".
  bool StartScreenCapture();
  imageeditor::CaptureTrigger* capture_trigger() const { return capture_trigger_; }

 signals:
  // A finished capture; a status other than 0 is reported.
  void captureFinished(unsigned status);
  // Full-screen view went on or off: the program puts the paint tool away
  // while the image only shows, and gives it back afterwards.
  void fullScreenViewChanged(bool on);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Files dropped anywhere on the window open, each in its own window; a
  // dropped folder is shown in the browser.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // A key is matched against the enabled commands' keys only, and a tool
  // bar button takes a press only when enabled: the enabling is brought up
  // to date first, or a key or click right after a job ended (undo after a
  // filter) would find its command still disabled.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildCommands();
  void HideBarsForFullScreen(bool only_status);
  void RestoreBarsAfterFullScreen();
  // Grabs the screen now and makes the picture the pending new image.
  void CaptureScreenNow();

  imageeditor::QrxAppState* app_;
  platform::Profile* profile_ = nullptr;
  QMdiArea* mdi_area_;
  QToolBar* tool_bar_;
  CImageStatusBar* status_bar_;
  CHistogramBar* histogram_;
  std::map<int, QAction*> commands_;
  struct CommandState {
    std::function<bool()> enabled, checked;
  };
  std::map<int, CommandState> command_states_;
  std::vector<std::function<void()>> extra_refreshes_;
  std::set<int> handled_;
  std::vector<int> tool_bar_ids_;
  bool bar_state_loaded_ = false;
  bool full_screen_view_ = false;
  bool full_screen_edit_ = false;
  std::map<QWidget*, bool> bars_before_full_screen_;
  Qt::WindowStates state_before_full_screen_;
  QRect geometry_before_full_screen_;
  // The image window full-screen view maximised, and whether it was before.
  QPointer<QMdiSubWindow> child_before_full_screen_;
  bool child_was_maximised_ = false;
  bool child_was_shown_ = false;
  std::function<bool()> busy_query_;
  std::function<bool()> active_image_;
  std::function<void()> new_image_;
  std::function<void(const std::string&)> open_file_;
  std::function<void(const std::string&)> open_folder_;
  imageeditor::CaptureTrigger* capture_trigger_ = nullptr;
};
