// The main frame of the drawing program: the MDI area with the drawing
// windows, the main menus, the prompt line, the command line bar and the
// frame's side of the command framework (prompts, input starts, option
// dialogs, list menus and posted command ids).
#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>
#include <array>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/frame_palette.h"
#include "app/menu_file.h"
#include "command/command_frame.h"
#include "fileio/new_drawing.h"

class COrvaneApp;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;
class CCommandLineBar;
class CCommandToolBar;
class CCommandPopupWindow;
class CToolBarDlg;
class ToolBarDialogHost;
class ToolBarDragger;
namespace ui {
class DialogWidget;
}
class CStatusPanes;
namespace app {
class CommandPopupMenu;
class ToolBarSet;
}
class QtSavePathPrompt;

namespace command {
class CommandView;
}
namespace document {
class COrvaneDoc;
}
namespace fileio {
struct DrawingFileState;
class DrawingDocuments;
struct OpenedDrawing;
}

// The bar under the drawing windows that shows the typed command line.
class CCommandLineBar : public QWidget {
  Q_OBJECT

 public:
  explicit CCommandLineBar(QWidget* parent = nullptr);
  void SetText(const QString& text);
  QString text() const;

 private:
  QLabel* text_;
};

class CMainFrame : public QMainWindow, public command::CommandFrame {
  Q_OBJECT

 public:
  explicit CMainFrame(COrvaneApp* app = nullptr, QWidget* parent = nullptr);
  ~CMainFrame() override;

  QMdiArea* mdi_area() const { return mdi_area_; }
  CommandLineController& command_line() { return command_line_; }
  CCommandLineBar* command_line_bar() const { return command_line_bar_; }
  QString prompt_text() const;
  QString command_name_text() const;

  // --- Menus.
  // Loads the built-in menus, then lets the menu file (raw text; empty when
  // there is none) replace them by title, and shows `shown`.
  void LoadMenus(std::string_view menu_file_text, const std::string& shown = "2D");
  void ShowMenu(const std::string& name);
  const std::string& shown_menu() const { return shown_menu_; }
  // The menu the active drawing window asks for ("2D", "3D", "BOTH2D" or
  // "BOTH3D"); the one shown when no drawing window is active.
  std::string MenuForActiveWindow() const;
  const MenuNode* Menu(const std::string& name) const;
  QAction* ActionForId(int id) const;
  // The one road of every menu id, list pick and posted command.
  void DispatchCommand(int id);

  // --- Drawings.
  // Opens a drawing into a new window; false (nothing opened) when it could
  // not be read, the reader having told why.
  bool OpenDocumentFile(const std::filesystem::path& path, int open_purpose = 0);
  // File > New: an untitled drawing from the template settings.
  bool NewDocument();
  // File > Open: each chosen file in order.
  void OpenFilesFromDialog();
  // The four-view command: one window of the active drawing becomes four,
  // tiled, showing east elevation, perspective, south elevation and plan.
  void FourViews();
  // The window menu's arrangements: stacked from top to bottom or side by
  // side, and the minimised windows lined up along the bottom.
  void TileWindows(bool stacked);
  void ArrangeIcons();
  void CascadeWindows();
  void PlaceCascaded(QMdiSubWindow* window, QPoint after);
  // A second window on the active drawing.
  void NewWindow();
  // Gives every drawing window the title its drawing, its place among the
  // drawing's windows and its view's projection make ("PLAN.MPX:2 -
  // [平面図]"); after a window came or went and a drawing got a new name.
  void RetitleDrawingWindows();
  // The main window's title names the active drawing.
  void RetitleFrame();
  // A window of another kind (a DocumentChildWindow) on an open drawing:
  // it counts among the drawing's windows. False when the drawing is not
  // open here.
  bool AddDocumentWindow(QWidget* content, const document::COrvaneDoc* doc, const QString& title);
  int drawing_count() const { return static_cast<int>(drawings_.size()); }
  // The file-side state of an open drawing; null when it is not open here.
  fileio::DrawingFileState* FileStateOf(const document::COrvaneDoc* doc) const;
  document::COrvaneDoc* ActiveDocument() const;
  // Asks to save a modified drawing before its last window goes; false
  // when the user cancelled or the drawing could not be saved. いいえ lets
  // go of the changes, unless `declined` is given: then the drawing stays
  // modified and *declined becomes true, for a caller that asks about
  // several drawings and lets go only once none was cancelled.
  bool SaveModifiedDrawing(document::COrvaneDoc* doc, bool* declined = nullptr);
  // Asks about every modified drawing in turn; false at a キャンセル (or a
  // save that did not happen), which keeps every drawing's changes, also
  // of those answered いいえ before it.
  bool SaveModifiedDrawings();
  // File > Save, Save As and Save a Copy on the active drawing.
  bool SaveActiveDrawing(int id);
  // The drawings held: the application's document set (the frame's own
  // without an application).
  fileio::DrawingDocuments& documents() const;
  // The recent files the File menu lists (the application's list).
  QStringList RecentFileTexts() const;

  // The 250 ms duties: the active view, the titles, the lock keys and the
  // timed auto-save (also called by tests).
  void OnTimer();

  // --- Placement: the stored rectangle and maximized state, and the bars'
  // layout under "ToolBar" unless the default layout is wanted.
  void ApplyStoredPlacement(bool default_bar_layout);
  // Moves the command popup window to the place the settings keep
  // (General "PopupPos"), once the application has read them.
  void PlacePopupWindow();
  void StorePlacement();

  // --- CommandFrame.
  void SetPrompt(std::string_view text) override;
  void RequestOptionDialog(command::CCommand* command) override;
  int ShowListMenu(int screen_x, int screen_y, std::string_view items) override;
  void PostStartInput(command::InputRequest* request) override;
  void PostCommand(int id) override;
  void ShowCommandName(int id) override;
  // A cursor coordinate (1 x, 2 y, 3 z) for the status bar.
  void ShowCoordinate(int axis, double value) override;
  void RefreshAttributes() override;
  void RunPromptText(std::string_view text) override;
  command::CommandView* ActivateNextDrawingView() override;
  void ShowMenuForActiveWindow() override { ShowMenu(MenuForActiveWindow()); }
  void ShowFloatingBars(bool show) override;
  // Brings the command popup window's top-left corner to a screen point
  // (kept on the screen with "bPopupInDisplay"); nothing while it is hidden.
  void ShowPopupMenu(int screen_x, int screen_y) override;
  // Shows page 0-63 of the command popup window.
  void ShowPopupPage(int page) override;

  // --- Command popup window.
  app::CommandPopupMenu* popup_menu() const { return popup_menu_.get(); }
  CCommandPopupWindow* popup_window() const { return popup_window_; }
  // 32783: the window is shown or hidden and "NoPopup" keeps which.
  void TogglePopupWindow();
  // Tab: the window jumps to the other half of the frame, at the cursor's x.
  void MovePopupToOtherHalf();
  // The popup editor (32932, 32933, 33129) and what follows its OK.
  void EditPopupPages();
  // Renders the window's buttons again (icon size, images, extension).
  void RebuildPopupWindow();

  // --- Command tool bars.
  // Creates the twenty bars from the stored button lists and docks them.
  void CreateToolBars();
  // Rebuilds every bar (icon size changes, edited lists).
  void RebuildToolBars();
  CCommandToolBar* command_tool_bar(int index) const;
  app::ToolBarSet* tool_bar_set() const { return tool_bar_set_.get(); }
  // The selection-mode box takes "SelectOption" when it is 0-11; the box is
  // enabled or disabled (only touched when that changes).
  void SyncSelectionCombo();
  // The tool-bar buttons of the snap modes, selection types and the other
  // setting items show the current setting as the menu items do: checked
  // for the value in force, greyed where the setting cannot be chosen.
  void UpdateSettingButtons();
  // The rendering tool bar's stop and resume buttons follow the active
  // window as the menu items do.
  void UpdateRenderButtons();
  void EnableSelectionCombo(bool enable);
  // Checks or clears the button of command `id` on every visible bar.
  void CheckToolButton(int id, bool checked) override;
  // Saves every bar's visibility and "NoPopup" (once until restored),
  // restores them, hides every bar after saving, shows them again after
  // restoring (embedded objects editing in place use the last two).
  bool SaveBarVisibility();
  void RestoreBarVisibility();
  void HideAllBars();
  void ShowAllBars();
  // Customising the bars (the tool-bar settings dialog drives these):
  // while it runs a press on a button picks it up instead of running it.
  // Starting twice beeps and returns false.
  bool BeginToolBarCustomise();
  // A drag of `id` from bar `source_bar` (-1 = the dialog's command list).
  void BeginButtonDrag(int source_bar, int id);
  // Ends customising (OK or Cancel keep the edits alike): bars left empty
  // or with only the placeholder are hidden, and the lists are stored.
  // `visible` (when given) sets every bar's shown flag first.
  void EndToolBarCustomise(bool ok,
                           const std::array<int, 20>* visible = nullptr);
  // 59392: the tool-bar dialog, modeless, with the bars being customised
  // while it is open; a second opening beeps.
  void OpenToolBarDialog();
  // SETENV runs as a command; its file buttons carry the frame's popup
  // pages and tool bars too (Ctrl held asks for the file).
  void InstallEnvironmentFileAction();
  CToolBarDlg* tool_bar_dialog() const { return tool_bar_dialog_.get(); }
  bool tool_bar_customising() const { return tool_bar_customising_; }
  ToolBarDragger* tool_bar_dragger() const { return tool_bar_dragger_.get(); }
  // The panes of paper, scales, coordinates and current attributes.
  CStatusPanes* status_panes() const { return status_panes_; }
  // The floating attribute palette, created hidden with the frame by the
  // program (none in a frame alone).
  void SetAttributePalette(std::unique_ptr<FramePalette> palette);
  FramePalette* attribute_palette() const { return attribute_palette_.get(); }

  // Test seam: answers the next list menu with this item instead of showing
  // it (-1 shows the menu).
  void set_list_menu_answer(int index) { list_menu_answer_ = index; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Drawing files dropped anywhere on the window open, each in its own
  // window (main_window_drops.cpp).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 signals:
  // Each id as it enters DispatchCommand, before it is handled or refused:
  // what a menu item, a tool-bar button, a key or a typed name asked for.
  void commandDispatched(int id);
  // A drawing has closed, its windows gone: whoever held it by its address
  // lets it go before another drawing may come to stand there.
  void drawingClosed(const document::COrvaneDoc* doc);

 private:
  // Gives the keyboard focus to the active drawing window's view, as an
  // activated drawing window or program window gives it to its view; a
  // focus already inside that window stays where it is.
  void FocusActiveDrawing();
  // The last window of the client area has closed.
  void EnterEmptyClientArea();
  // The last window closed while another window (the save question) was
  // active: the client area takes the focus when the frame is active again.
  bool focus_client_area_on_activation_ = false;
  // The floating bars hidden while a command repaints a view directly.
  std::vector<QPointer<QWidget>> hidden_floating_bars_;
  struct OpenDrawing;
  class FrameDrawings;
  void ShowHeldDrawing(fileio::OpenedDrawing& held);
  void* WindowKeyOf(const fileio::OpenedDrawing& held) const;
  void ActivateWindowOf(const fileio::OpenedDrawing& held);
  void CloseWindowsOf(const fileio::OpenedDrawing& held);
  bool HandleKey(QKeyEvent* event);
  // Whether the menu now open was opened by a click on the menu bar (not
  // by its keys), for Escape to leave the menu bar altogether.
  bool menu_opened_by_mouse_ = false;
  bool FilterMenuBarEvent(QObject* watched, QEvent* event);
  // The keyboard back from the menu bar to the drawing (or the client area).
  void TakeKeyboardFromMenuBar();
  void LinkStatusPanes();
  void BuildMenuBar(const MenuNode& root);
  void AddMenuNodes(QMenu* menu, const MenuNode& node);
  void UpdateMenuStates(QMenu* menu);
  void AddDrawingWindow(std::unique_ptr<OpenDrawing> drawing, const QString& title);
  void OnDrawingWindowClosed(void* drawing);
  bool ConfirmCloseDrawingWindow(QMdiSubWindow* window);
  void TrackActiveView();
  void UpdateTitles();
  // Greys the menus while a modeless option dialog is shown, and the menus
  // of drawing work while a window of another kind is active.
  void UpdateMenuGreying();
  void UpdateMenuChoice();
  void UpdateLockIndicators();
  void UpdateRecentFiles(QMenu* file_menu);
  void UpdateWindowList(QMenu* window_menu);
  void ShowDrawingWindow(QMdiSubWindow* window);
  void CloseAll();
  void ShowAbout();
  std::filesystem::path ProgramFolder() const;
  void OpenManual(int which);  // 0 users, 1 reference, 2 options
  void OpenWebPage();
  void StartBatchConverter();
  void SendDrawingByMail();

  COrvaneApp* app_;
  std::unique_ptr<app::ToolBarSet> tool_bar_set_;
  std::vector<CCommandToolBar*> command_tool_bars_;
  std::unique_ptr<ToolBarDragger> tool_bar_dragger_;
  bool tool_bar_customising_ = false;
  class ToolBarDialogLink;
  friend class ToolBarDialogLink;
  std::unique_ptr<ToolBarDialogHost> tool_bar_dialog_link_;
  std::unique_ptr<CToolBarDlg> tool_bar_dialog_;
  QPointer<ui::DialogWidget> tool_bar_dialog_widget_;
  // Shows a bar at once from the dialog's check mark, with the placeholder
  // on an empty one; hiding drops a lone placeholder.
  void ShowBarFromDialog(int bar, bool show);
  std::string ResetBarFromDialog(int bar);
  void CloseToolBarDialog(int result);
  std::unique_ptr<app::CommandPopupMenu> popup_menu_;
  CCommandPopupWindow* popup_window_ = nullptr;
  bool popup_shown_once_ = false;
  void CreatePopupWindow();
  // Shows or hides the window by "NoPopup" once the frame is on screen
  // (popup_shown_once_: the frame's window has been exposed).
  void ApplyPopupVisibility();
  // The tool tip of a command: its menu item's text, else its short name.
  QString CommandTipText(int id) const;
  // The bars' shown state into the model (the user may hide a bar through
  // the window's own bar menu).
  void SyncBarVisibility();
  // Starts a new row of docked bars wherever the next bar would not fit
  // the window's width, so that no button is hidden behind an overflow.
  void WrapToolBarRows();
  CStatusPanes* status_panes_ = nullptr;
  QMdiArea* mdi_area_;
  QLabel* prompt_;
  QLabel* command_name_;
  QLabel* caps_indicator_;
  QLabel* num_indicator_;
  CCommandLineBar* command_line_bar_;
  std::unique_ptr<CommandLineHost> line_host_;
  CommandLineController command_line_;
  std::map<std::string, MenuNode> menus_;
  std::map<int, QAction*> actions_;
  std::vector<std::unique_ptr<OpenDrawing>> drawings_;
  std::unique_ptr<fileio::DrawingDocuments> own_documents_;
  std::unique_ptr<FrameDrawings> frame_drawings_;
  int pending_open_purpose_ = 0;
  std::unique_ptr<QMenu> list_menu_;
  int list_menu_answer_ = -1;
  bool in_timer_ = false;
  // The last drawing window seen active and the command view it holds.
  QPointer<QMdiSubWindow> last_window_;
  command::CommandView* last_view_ = nullptr;
  // The recent-file items; the menu owns them, and a rebuilt menu bar may
  // have taken them away already.
  std::vector<QPointer<QAction>> recent_actions_;
  // The open windows at the end of the window menu, owned by that menu.
  std::vector<QPointer<QAction>> window_actions_;
  int untitled_count_ = 0;
  std::string shown_menu_;
  std::unique_ptr<QtSavePathPrompt> save_prompt_;
  std::unique_ptr<FramePalette> attribute_palette_;
  QString end_command_text_;  // the menu file's text of the end-command item
  fileio::AutoSaveClock auto_save_clock_{static_cast<double>(std::time(nullptr))};
};
