#include "app/qt/main_window.h"
#include "app/qt/tool_bars.h"

#include "app/clipboard_commands.h"
#include "app/qt/desktop_open.h"
#include "app/qt/tool_bar_drag.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QInputMethod>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <QtCore/QTimer>
#include <QtGui/QWindow>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QShowEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>

#include "app/command_categories.h"
#include "app/command_id_table.h"
#include "app/command_popup.h"
#include "app/toolbar_dialog.h"
#include "ui/qt/dialog_widget.h"
#include "app/qt/command_popup_window.h"
#include "app/qt/option_command_submenus.h"
#include "app/command_starts.h"
#include "app/option_command_slots.h"
#include "app/option_command_start.h"
#include "app/help_files.h"
#include "app/input_method_off.h"
#include "app/snap_settings_dialog.h"
#include "app/environment_commands.h"
#include "app/setting_items.h"
#include "app/orvane_app.h"
#include "app/toolbars.h"
#include "app/window_title.h"
#include "app/qt/lock_keys.h"
#include "app/qt/save_prompt.h"
#include "app/qt/attribute_picker_windows.h"
#include "app/qt/status_panes_bar.h"
#include "app/qt/document_child_window.h"
#include "app/qt/drawing_window.h"
#include "platform/qt/virtual_keys.h"
#include "document/orvane_doc.h"
#include "fileio/archive_list.h"
#include "fileio/dialogs/qt/archive_list_dialog.h"
#include "fileio/document_file.h"
#include "fileio/dialogs/qt/comment_file_dialogs.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/file_formats.h"
#include "fileio/file_hooks.h"
#include "fileio/new_drawing.h"
#include "fileio/save_commands.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "platform/qt/menu_item_name.h"
#include "platform/qt/screen_fit.h"

namespace {

// What the timer's auto-save says in the prompt line ("自動保存中です。…",
// then whether it kept the drawings) goes to the frame's prompt line; its
// messages and everything else go on to the services in force.
class PromptLineServices : public platform::UserServiceSink {
 public:
  PromptLineServices(CMainFrame* frame, platform::UserServiceSink* next) : frame_(frame), next_(next) {}
  int MessageBox(std::string_view text, std::string_view caption, unsigned style) override {
    return next_->MessageBox(text, caption, style);
  }
  void Beep(unsigned kind) override { next_->Beep(kind); }
  void SetStatusText(std::string_view text) override { next_->SetStatusText(text); }
  void SetPromptText(std::string_view text) override {
    frame_->SetPrompt(text);
    next_->SetPromptText(text);
  }

 private:
  CMainFrame* frame_;
  platform::UserServiceSink* next_;
};

constexpr int kIdEditUndo = 57643, kIdEditRedo = 57644;
constexpr int kIdTogglePopup = 32783;
constexpr int kIdRenderStop = 33194, kIdRenderResume = 33195;
constexpr int kIdFileNew = 57600, kIdFileOpen = 57601, kIdFileClose = 57602,
              kIdWindowNew = 57648, kIdWindowArrange = 57649, kIdWindowCascade = 57650,
              kIdWindowTileHorz = 57651, kIdFourViews = 33075, kIdWindowTileVert = 57652, kIdAppAbout = 57664,
              kIdAppExit = 57665, kIdCloseAll = 33347, kIdListLast = 34079,
              kIdEndCommand = 34099, kIdHelpUsers = 33260, kIdHelpReference = 33261,
              kIdHelpOptions = 33351, kIdHelpWeb = 33352, kIdBatchConverter = 33353, kIdFileSendMail = 57612,
              kIdSnapSettings = 33058, kIdRegistOption = 33055, kIdPopupPageSelect = 32932,
              kIdPopupEdit = 32933, kIdRegistOptionPopup = 33129;
constexpr int kMsgEndCommand = 50040, kMsgEndCommandItem = 50041;
// ViewMode while a modeless option dialog is shown: the menus are greyed.
constexpr int kViewModeOptionDialog = 32762;
// The framework's question before a modified drawing closes.
constexpr char kAskToSave[] = "%1 への変更を保存しますか?";

// The command line of a frame without an application (tests of the bare
// window): nothing runs.
class IdleLineHost : public CommandLineHost {
 public:
  bool CommandRunning() const override { return false; }
  int PreviousCommandId() const override { return 0; }
  void RepeatCommand(int) override {}
  bool TypedInputAllowed() const override { return false; }
  int DeliverTypedInput(int, std::string_view) override { return 0; }
  bool ExecuteTypedCommand(std::string_view) override { return false; }
  int ExecuteAssignment(std::string_view, double*) override { return 1; }
  bool OnAssignedKey(int, bool, bool) override { return false; }
  bool RunAssignedKeyText(int, bool, bool) override { return false; }
};

// The application's host that also shows the text in the frame's bar.
class FrameLineHost : public AppCommandLineHost {
 public:
  FrameLineHost(COrvaneApp& app, CMainFrame* frame)
      : AppCommandLineHost(app, &FrameLineHost::Post, frame), frame_(frame) {}
  void ShowText(std::string_view text) override {
    frame_->command_line_bar()->SetText(QString::fromUtf8(text.data(), text.size()));
  }

 private:
  static void Post(void* frame, int id) { static_cast<CMainFrame*>(frame)->PostCommand(id); }
  CMainFrame* frame_;
};

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "Name|*.a;*.b|...||" as a Qt file dialog filter ("Name (*.a *.b);;...").
QString QtFileFilter(std::string_view pairs) {
  const QStringList parts = FromUtf8(pairs).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' ')).replace(QStringLiteral("*.*"), QStringLiteral("*"));
    filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return filters.join(QStringLiteral(";;"));
}

// The main window's title before the active drawing's is added.
constexpr char kFrameTitle[] = "ORVANE";

}  // namespace

// A drawing shown in windows; the drawing itself is held by the
// application's document set, so that opening by path, the reference
// caches and the detached opens see it.
struct CMainFrame::OpenDrawing {
  fileio::OpenedDrawing* held = nullptr;
  int open_purpose = 0;
  int windows = 0;
  document::COrvaneDoc* doc() const { return held->doc.get(); }
  fileio::DrawingFileState* state() const { return held->state.get(); }
};

// The windows side of the document set: a drawing opened visibly gets a
// window, one opened again by name is brought to the front, one closed by
// the set loses its windows.
class CMainFrame::FrameDrawings : public fileio::DrawingFrames {
 public:
  explicit FrameDrawings(CMainFrame* frame) : frame_(frame) {}
  void ShowDrawing(fileio::OpenedDrawing& drawing) override { frame_->ShowHeldDrawing(drawing); }
  void ForgetDrawing(fileio::OpenedDrawing& drawing) override {
    frame_->CloseWindowsOf(drawing);
    emit frame_->drawingClosed(drawing.doc.get());
  }
  void ActivateDrawing(fileio::OpenedDrawing& drawing) override {
    frame_->ActivateWindowOf(drawing);
  }
  void AddToRecentFiles(const std::filesystem::path& path) override {
    if (frame_->app_) frame_->app_->AddToRecentFileList(path.string());
  }
  // The member list of an archive; drawings extracted from it open marked
  // as copies, and opening them leaves the remembered file folder alone.
  void OpenArchive(const std::filesystem::path& path) override {
    class Opener : public fileio::ExtractedDrawingOpener {
     public:
      explicit Opener(CMainFrame* frame) : frame_(frame) {}
      void OpenExtracted(const std::filesystem::path& file) override {
        platform::Profile& profile = platform::AppProfile();
        const std::string stored = profile.GetString("General", "FilePath", "");
        const std::string setting = frame_->app_ ? frame_->app_->settings.FilePath : std::string();
        fileio::OpenExtractedDrawing(frame_->documents(), file);
        profile.WriteString("General", "FilePath", stored);
        if (frame_->app_) frame_->app_->settings.FilePath = setting;
      }

     private:
      CMainFrame* frame_;
    } opener(frame_);
    fileio::RunArchiveListDialog(path, frame_->documents().temporary_folder(), &opener, frame_);
  }

 private:
  CMainFrame* frame_;
};

CCommandLineBar::CCommandLineBar(QWidget* parent) : QWidget(parent), text_(new QLabel(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 1, 4, 1);
  text_->setFrameShape(QFrame::StyledPanel);
  text_->setMinimumWidth(240);
  text_->setTextFormat(Qt::PlainText);
  layout->addWidget(text_, 1);
}

void CCommandLineBar::SetText(const QString& text) { text_->setText(text); }
QString CCommandLineBar::text() const { return text_->text(); }

CMainFrame::CMainFrame(COrvaneApp* app, QWidget* parent)
    : QMainWindow(parent),
      app_(app),
      mdi_area_(new QMdiArea(this)),
      prompt_(new QLabel(this)),
      command_name_(new QLabel(this)),
      command_line_bar_(new CCommandLineBar(this)),
      line_host_(app ? std::unique_ptr<CommandLineHost>(std::make_unique<FrameLineHost>(*app, this))
                     : std::unique_ptr<CommandLineHost>(std::make_unique<IdleLineHost>())),
      command_line_(*line_host_) {
  setWindowTitle(QString::fromLatin1(kFrameTitle));
  // Files dropped on any part of the window that takes none itself.
  setAcceptDrops(true);
  mdi_area_->setViewMode(QMdiArea::SubWindowView);
  setCentralWidget(mdi_area_);
  // Keys typed over the empty client area reach the command line.
  mdi_area_->installEventFilter(this);
  mdi_area_->viewport()->installEventFilter(this);
  menuBar()->installEventFilter(this);
  // A drawing window activated by the program (opened, chosen from the
  // window menu) has its view take the focus, as one clicked does: without
  // it the first click into the drawing only gave the view the focus.
  // Commands go to the activated window's view at once: a command typed
  // right after Ctrl+Tab must not wait for the timer's next tick to find it.
  connect(mdi_area_, &QMdiArea::subWindowActivated, this, [this] {
    RetitleFrame();
    TrackActiveView();
    FocusActiveDrawing();
    if (mdi_area_->subWindowList().isEmpty()) EnterEmptyClientArea();
  });

  // Status panes: prompt (stretching), command name (100 pixels), Caps, Num.
  prompt_->setText(QStringLiteral("レディ"));
  statusBar()->addWidget(prompt_, 1);
  command_name_->setFixedWidth(100);
  statusBar()->addWidget(command_name_);
  caps_indicator_ = new QLabel(QStringLiteral("CAP"), this);
  num_indicator_ = new QLabel(QStringLiteral("NUM"), this);
  for (QLabel* label : {caps_indicator_, num_indicator_}) {
    label->setEnabled(false);
    statusBar()->addPermanentWidget(label);
  }
  status_panes_ = new CStatusPanes(statusBar());
  LinkStatusPanes();
  auto* bar = new QToolBar(QStringLiteral("CommandLine"), this);
  bar->setObjectName(QStringLiteral("CommandLineBar"));
  bar->setMovable(false);
  bar->addWidget(command_line_bar_);
  command_line_bar_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  addToolBar(Qt::BottomToolBarArea, bar);

  LoadMenus({});
  CreateToolBars();
  CreatePopupWindow();
  if (app_) {
    app_->SetFrame(this);
    app_->SetViewModeFollower([this] { UpdateMenuGreying(); });
  }
  if (!app_) own_documents_ = std::make_unique<fileio::DrawingDocuments>();
  frame_drawings_ = std::make_unique<FrameDrawings>(this);
  documents().set_frames(frame_drawings_.get());

  save_prompt_ = std::make_unique<QtSavePathPrompt>(this);
  fileio::SetSavePathPrompt(save_prompt_.get());
  // Switching the input method off after a dialog: what it was composing is
  // committed and its panel goes, so the next keys reach the frame directly.
  SetInputMethodCloser([] {
    QInputMethod* input_method = QGuiApplication::inputMethod();
    input_method->commit();
    input_method->hide();
  });

  // SETENV's file buttons carry this frame's popup pages and tool bars.
  InstallEnvironmentFileAction();
  // Switching 3D editing brings the active drawing view along.
  app::SetEditing3DFollower([this](bool editing_3d) {
    if (QMdiSubWindow* window = mdi_area_->activeSubWindow()) FollowEditing3D(window->widget(), editing_3d);
  });

  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, &CMainFrame::OnTimer);
  timer->start(250);
  // The first size, within a small or scaled screen with the frame.
  platform::ResizeWithinScreen(this, QSize(1024, 768));
}

CMainFrame::~CMainFrame() {
  // The tool-bar dialog's window goes before its model.
  delete tool_bar_dialog_widget_.data();
  // The palette window goes before the frame's children and drawings.
  attribute_palette_.reset();
  fileio::SetSavePathPrompt(nullptr);
  app::SetEnvironmentFileActionMaker(nullptr);
  app::SetEditing3DFollower(nullptr);
  SetInputMethodCloser(nullptr);
  if (app_ && app_->Frame() == this) {
    app_->SetFrame(nullptr);
    app_->SetViewModeFollower(nullptr);
  }
  // The windows go before the drawings they show.
  for (QMdiSubWindow* window : mdi_area_->subWindowList()) {
    window->removeEventFilter(this);
    delete window;
  }
  if (documents().frames() == frame_drawings_.get()) documents().set_frames(nullptr);
}

fileio::DrawingDocuments& CMainFrame::documents() const {
  return app_ ? app_->drawing_documents() : *own_documents_;
}

QString CMainFrame::prompt_text() const { return prompt_->text(); }
QString CMainFrame::command_name_text() const { return command_name_->text(); }

void CMainFrame::LinkStatusPanes() {
  InstallAttributePickerViews();
  StatusPaneLinks links;
  links.active_document = [this] { return ActiveDocument(); };
  links.is_document_open = [this](const document::COrvaneDoc* doc) {
    return FileStateOf(doc) != nullptr;
  };
  links.send_command = [this](int id) { DispatchCommand(id); };
  links.redraw_views = [this](document::COrvaneDoc*) {
    for (QMdiSubWindow* window : mdi_area_->subWindowList()) {
      if (window->widget()) window->widget()->update();
    }
  };
  if (app_) {
    links.snap_mode = [this] { return int{app_->settings.SnapMode}; };
    links.set_snap_mode = [this](int mode) {
      app_->settings.SnapMode = static_cast<std::int16_t>(mode);
    };
    links.select_type = [this] { return app_->settings.SelectType; };
    links.entry_scale_locked = [this] { return app_->ScaleLock != 0; };
    links.set_select_type = [this](int type) { app_->settings.SelectType = type; };
  }
  status_panes_->SetLinks(std::move(links));
  status_panes_->SetMessagePane(prompt_);
  // Read once here and never written.
  status_panes_->SetCoordinateWidthSetting(
      app_ ? app_->profile().GetInt("StatusBar", "CoordWidth", -1) : -1);
}

void CMainFrame::ShowCoordinate(int axis, double value) {
  const int digits = app_ ? app_->settings.nDigit : 3;
  status_panes_->SetCoordinate(axis, value, digits, app_ && app_->settings.Mode3D != 0);
}

void CMainFrame::RefreshAttributes() {
  const int digits = app_ ? app_->settings.nDigit : 3;
  status_panes_->Refresh(ActiveDocument(), digits, app_ && app_->settings.Mode3D != 0);
  if (attribute_palette_) attribute_palette_->Refresh();
}

void CMainFrame::SetAttributePalette(std::unique_ptr<FramePalette> palette) {
  attribute_palette_ = std::move(palette);
}

// --- Menus.

void CMainFrame::LoadMenus(std::string_view menu_file_text, const std::string& shown) {
  const std::vector<std::string> builtin = BuiltinMenuLines();
  const std::vector<std::string> file_lines = CleanMenuLines(menu_file_text);
  for (const char* name : kMainMenuNames) {
    MenuNode menu;
    if (ReadMenu(builtin, name, &menu)) menus_[name] = std::move(menu);
    MenuNode replacement;
    if (ReadMenu(file_lines, name, &replacement)) menus_[name] = std::move(replacement);
  }
  ShowMenu(shown);
}

const MenuNode* CMainFrame::Menu(const std::string& name) const {
  auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : &it->second;
}

void CMainFrame::ShowMenu(const std::string& name) {
  const MenuNode* menu = Menu(name);
  if (!menu) return;
  shown_menu_ = name;
  BuildMenuBar(*menu);
  // A drawing's menus switch with its 2D or 3D editing; the coordinate pane
  // takes the width of the mode.
  if (status_panes_) status_panes_->UpdateCoordPaneWidth(app_ && app_->settings.Mode3D != 0);
}

std::string CMainFrame::MenuForActiveWindow() const {
  QMdiSubWindow* window = mdi_area_->activeSubWindow();
  if (!window || !app_) return shown_menu_;
  // With 2D and 3D at once the view's projection chooses; otherwise the
  // 3D editing state does.
  if (app_->settings.nUse3d == 2)
    return DrawingProjection(window->widget()) != 0 ? "BOTH3D" : "BOTH2D";
  return app_->settings.Mode3D == 1 ? "3D" : "2D";
}

QAction* CMainFrame::ActionForId(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::BuildMenuBar(const MenuNode& root) {
  menuBar()->clear();
  for (auto& [id, action] : actions_) delete action;
  actions_.clear();
  for (const MenuNode& node : root.children) {
    if (node.kind == MenuNode::kPopup) {
      QMenu* menu = menuBar()->addMenu(FromUtf8(node.text));
      menu->installEventFilter(this);
      AddMenuNodes(menu, node);
    }
  }
}

void CMainFrame::AddMenuNodes(QMenu* menu, const MenuNode& node) {
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenuStates(menu); });
  for (const MenuNode& child : node.children) {
    // The recent files are listed above Exit.
    if (child.kind == MenuNode::kItem && child.id == kIdAppExit) {
      connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateRecentFiles(menu); });
      break;
    }
  }
  for (const MenuNode& child : node.children) {
    // The window menu ends with the open windows, as the framework lists them.
    if (child.kind == MenuNode::kItem && child.id == kIdWindowCascade) {
      connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateWindowList(menu); });
      break;
    }
  }
  for (const MenuNode& child : node.children) {
    switch (child.kind) {
      case MenuNode::kPopup:
        AddMenuNodes(menu->addMenu(FromUtf8(child.text)), child);
        break;
      case MenuNode::kSeparator:
        menu->addSeparator();
        break;
      case MenuNode::kItem: {
        // One action per id: a second item of the same id shares it.
        QAction*& action = actions_[child.id];
        if (!action) {
          QString text = FromUtf8(child.text);
          const qsizetype tab = text.indexOf(QLatin1Char('\t'));
          action = new QAction(tab < 0 ? text : text.left(tab), this);
          if (tab >= 0) action->setShortcut(QKeySequence(text.mid(tab + 1)));
          action->setShortcutContext(Qt::WidgetShortcut);  // keys go through the key assignment
          action->setData(child.id);
          const int id = child.id;
          connect(action, &QAction::triggered, this, [this, id] { DispatchCommand(id); });
        }
        menu->addAction(action);
        break;
      }
    }
  }
}

void CMainFrame::UpdateMenuStates(QMenu* menu) {
  const bool running = app_ && app_->current_command();
  // A synchronous pick holds the drawings as a running command does.
  const bool holding = running || (app_ && app_->in_modal_input());
  const bool has_drawing = ActiveDocument() != nullptr;
  MenuContext context;
  context.has_drawing = has_drawing;
  context.has_drawing_view = has_drawing;
  if (QMdiSubWindow* window = mdi_area_->activeSubWindow())
    context.projection = DrawingProjection(window->widget());
  // The shadow engine is built in: the diagrams and the chart are there
  // whenever a drawing is.
  context.shadow_available = true;
  if (app_) {
    context.use_3d = app_->settings.nUse3d;
    context.mode_3d = app_->settings.Mode3D;
  }
  if (document::COrvaneDoc* doc = ActiveDocument()) context.ray_tracing = doc->HasActiveRayTraceView();
  context.paste_available = has_drawing && ClipboardOffersPaste();
  QMdiSubWindow* active_window = mdi_area_->activeSubWindow();
  DocumentChildWindow* active_child =
      active_window ? AsDocumentChildWindow(active_window->widget()) : nullptr;
  // Opening a menu takes the pointer off the drawing: no rubber band stays.
  if (app_ && app_->ActiveCommandView()) app_->ActiveCommandView()->EraseRubberBand();
  // The menu of the end-command item carries the option-command submenus.
  if (app_ && popup_menu_ && ActionForId(kIdEndCommand) && menu->actions().contains(ActionForId(kIdEndCommand)))
    RebuildOptionCommandSubmenus(
        menu, *popup_menu_, app_->option_commands, app_->option_command_count,
        [this](int id) { DispatchCommand(id); }, [this](QMenu* submenu) { UpdateMenuStates(submenu); });
  for (QAction* action : menu->actions()) {
    const int id = action->data().toInt();
    if (id == 0 || action->menu()) continue;
    if (const std::optional<bool> enabled = MenuItemEnabled(id, context))
      action->setEnabled(*enabled);
    if (app_ && IsOptionCommandId(id))
      action->setEnabled(
          OptionCommandItemEnabled(app_->option_commands[id - OptionCommandRecord::kFirstId].nType, context));
    if (DocumentChildWindow* child = active_child) {
      if (const std::optional<bool> enabled = child->CommandEnabled(id))
        action->setEnabled(*enabled);
    } else if (id == kIdRenderStop || id == kIdRenderResume) {
      action->setEnabled(false);
    }
    if (id == kIdTogglePopup && popup_window_) {
      action->setCheckable(true);
      action->setChecked(popup_window_->isVisible());
    }
    // The active view's own items: enabled and ticked by its state.
    if (QMdiSubWindow* window = mdi_area_->activeSubWindow()) {
      const DrawingMenuItemState state = DrawingViewMenuState(window->widget(), id);
      if (state.enabled >= 0) action->setEnabled(state.enabled != 0);
      if (state.checked >= 0) {
        action->setCheckable(true);
        action->setChecked(state.checked != 0);
      }
    }
    if (id == kIdToggleAttributePalette) {
      action->setEnabled(attribute_palette_ != nullptr);
      action->setCheckable(true);
      action->setChecked(attribute_palette_ && attribute_palette_->IsShown());
    }
    if (id == kIdFileClose) action->setEnabled(has_drawing && !holding);
    if (id == kIdCloseAll) action->setEnabled(drawing_count() > 0);
    if (id == kIdEndCommand) {
      if (end_command_text_.isNull()) end_command_text_ = action->text();
      action->setText(running ? FromUtf8(platform::MessageText(kMsgEndCommandItem))
                              : end_command_text_);
      action->setEnabled(running);
    }
  }
}

void CMainFrame::ShowFloatingBars(bool show) {
  if (!show) {
    for (QToolBar* bar : findChildren<QToolBar*>()) {
      if (!bar->isFloating() || !bar->isVisible()) continue;
      bar->hide();
      hidden_floating_bars_.emplace_back(bar);
    }
    if (popup_window_ && popup_window_->isVisible()) {
      popup_window_->hide();
      hidden_floating_bars_.emplace_back(popup_window_);
    }
    return;
  }
  for (const QPointer<QWidget>& bar : hidden_floating_bars_) {
    if (bar) bar->show();
  }
  hidden_floating_bars_.clear();
}

void CMainFrame::DispatchCommand(int id) {
  emit commandDispatched(id);
  if (id >= kListMenuFirstId && id <= kIdListLast) {
    // A list pick reaches the running command as its choice; none: ignored.
    if (!app_ || !app_->current_command()) return;
    app_->current_command()->menu_choice = id - kListMenuFirstId;
    app_->OnViewInput(nullptr, 0, 0, 0, 0, 0, {});
    return;
  }
  // A window of another kind takes its own commands and refuses those it
  // greys; drawing windows have no rendering to stop or resume.
  QMdiSubWindow* active_window = mdi_area_->activeSubWindow();
  if (DocumentChildWindow* child =
          active_window ? AsDocumentChildWindow(active_window->widget()) : nullptr) {
    if (child->HandleCommand(id)) return;
    if (child->CommandEnabled(id) == false) {
      platform::ErrorBeep();
      return;
    }
  } else if (id == kIdRenderStop || id == kIdRenderResume) {
    platform::ErrorBeep();
    return;
  }
  if (id >= app::kFirstPageCommandId && id < app::kFirstPageCommandId + app::kPageCommandCount) {
    // The running command is not touched.
    ShowPopupPage(id - app::kFirstPageCommandId);
    return;
  }
  if (const ChildWindowOpener* opener = FindChildWindowOpener(id)) {
    if (active_window && (*opener)(*this, active_window->widget(), ActiveDocument())) return;
  }
  switch (id) {
    case kPasteSpecialCommandId:
      if (app_) PasteSpecial(*app_);
      return;
    case kIdFileNew:
      NewDocument();
      return;
    case kIdFileOpen:
      OpenFilesFromDialog();
      return;
    case kIdFileClose:
      if (app_ && (app_->current_command() || app_->in_modal_input())) {
        platform::ErrorBeep();
        return;
      }
      if (QMdiSubWindow* window = mdi_area_->activeSubWindow()) window->close();
      return;
    case kIdCloseAll:
      CloseAll();
      return;
    case kToolBarDialogCommand:
      OpenToolBarDialog();
      return;
    case app::kPageTurnId:
      if (popup_window_) popup_window_->StepPage(+1);
      return;
    case kIdTogglePopup:
      TogglePopupWindow();
      return;
    case kIdPopupPageSelect:
    case kIdPopupEdit:
    case kIdRegistOptionPopup:
      EditPopupPages();
      return;
    case kIdAppExit:
      close();
      return;
    case kIdAppAbout:
      ShowAbout();
      return;
    case kIdEndCommand:
      // Ends the running command only; one suspended under it resumes.
      if (app_ && app_->current_command() &&
          platform::ShowMessage(kMsgEndCommand, platform::kMbYesNo | platform::kMbIconQuestion) ==
              platform::kIdYes) {
        // An option command hears first that it is about to end.
        ExitOptionCommandControls(*app_->current_command());
        app_->current_command()->End();
      }
      return;
    case fileio::kCommandFileSave:
    case fileio::kCommandFileSaveAs:
    case fileio::kCommandFileSaveCopyAs:
      SaveActiveDrawing(id);
      return;
    case kIdWindowNew:
      NewWindow();
      return;
    case kIdFourViews:
      FourViews();
      return;
    case kIdHelpUsers:
      OpenManual(0);
      return;
    case kIdHelpReference:
      OpenManual(1);
      return;
    case kIdHelpOptions:
      OpenManual(2);
      return;
    case kIdHelpWeb:
      OpenWebPage();
      return;
    case kIdBatchConverter:
      StartBatchConverter();
      return;
    case kIdFileSendMail:
      SendDrawingByMail();
      return;
    case kIdSnapSettings:
      if (app_) RunSnapSettingsDialog(app_);
      return;
    case kIdRegistOption:
      // Prepared like a command start: running commands end first.
      if (app_ && app_->PrepareCommand(kIdRegistOption, false)) {
        RunOptionRegistration(app_->option_commands);
        // The records' slots decide the tool-bar pictures.
        app::UpdateButtonImageTable(app_->option_commands);
        RebuildToolBars();
      }
      return;
    case kIdToggleAttributePalette:
      if (attribute_palette_) attribute_palette_->Toggle(ActiveDocument());
      return;
    case kIdEditUndo:
    case kIdEditRedo:
      // Undo and redo belong to the active drawing (which offers them to a
      // running command first).
      if (document::COrvaneDoc* doc = ActiveDocument()) {
        if (id == kIdEditUndo) doc->OnEditUndo();
        else doc->OnEditRedo();
      }
      return;
    case kIdWindowCascade:
      CascadeWindows();
      return;
    case kIdWindowTileHorz:
      TileWindows(true);
      return;
    case kIdWindowTileVert:
      TileWindows(false);
      return;
    case kIdWindowArrange:
      ArrangeIcons();
      return;
    default:
      break;
  }
  // The active drawing view handles its own menu commands.
  if (QMdiSubWindow* window = mdi_area_->activeSubWindow()) {
    if (DrawingViewMenu(window->widget(), id)) return;
  }
  if (app_) app_->OnMenuCommand(id);
}

// --- Drawings.

bool CMainFrame::NewDocument() {
  auto held = std::make_unique<fileio::OpenedDrawing>();
  held->visible = true;
  if (!fileio::NewDrawing(held->doc.get(), held->state.get())) return false;
  // An untitled drawing is named by the count of new drawings.
  if (held->state->title.empty()) held->state->title = "Plan" + std::to_string(++untitled_count_);
  ShowHeldDrawing(*documents().Adopt(std::move(held)));
  return true;
}

bool CMainFrame::OpenDocumentFile(const std::filesystem::path& path, int open_purpose) {
  // Through the document set: a drawing open already comes to the front,
  // an archive goes to its list.
  pending_open_purpose_ = open_purpose;
  const fileio::OpenedDrawing* drawing = documents().OpenDocumentFile(path);
  pending_open_purpose_ = 0;
  return drawing != nullptr || fileio::IsDrawingArchive(path);
}

void CMainFrame::ShowHeldDrawing(fileio::OpenedDrawing& held) {
  auto drawing = std::make_unique<OpenDrawing>();
  drawing->held = &held;
  drawing->open_purpose = pending_open_purpose_;
  AddDrawingWindow(std::move(drawing), QString::fromStdString(ShownName(*held.state)));
}

// The windows' key of a held drawing (null when no window shows it). A
// window going away may still name an entry already dropped, so windows
// are matched by key, never through it.
void* CMainFrame::WindowKeyOf(const fileio::OpenedDrawing& held) const {
  for (const auto& drawing : drawings_)
    if (drawing->held == &held) return drawing.get();
  return nullptr;
}

void CMainFrame::ActivateWindowOf(const fileio::OpenedDrawing& held) {
  void* key = WindowKeyOf(held);
  if (!key) return;
  for (QMdiSubWindow* window : mdi_area_->subWindowList()) {
    if (window->property("orv_drawing").value<void*>() != key) continue;
    if (window->isMinimized()) window->showNormal();
    mdi_area_->setActiveSubWindow(window);
    return;
  }
}

void CMainFrame::CloseWindowsOf(const fileio::OpenedDrawing& held) {
  void* key = WindowKeyOf(held);
  if (!key) return;
  for (QMdiSubWindow* window : mdi_area_->subWindowList()) {
    if (window->property("orv_drawing").value<void*>() != key) continue;
    window->removeEventFilter(this);
    delete window;
  }
}

void CMainFrame::AddDrawingWindow(std::unique_ptr<OpenDrawing> drawing, const QString& title) {
  auto* window = new QMdiSubWindow;
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWidget(MakeDrawingWidget(drawing->doc(), window));
  window->setWindowTitle(title);
  window->installEventFilter(this);
  window->setProperty("orv_drawing", QVariant::fromValue<void*>(drawing.get()));
  drawing->windows = 1;
  void* key = drawing.get();
  // The widget shows the drawing: the drawing goes only after it.
  connect(window->widget(), &QObject::destroyed, this, [this, key] { OnDrawingWindowClosed(key); });
  drawings_.push_back(std::move(drawing));
  mdi_area_->addSubWindow(window);
  ShowDrawingWindow(window);
  RetitleDrawingWindows();
}

void CMainFrame::ShowDrawingWindow(QMdiSubWindow* window) {
  // The window's own menu closes it on the platform's close keys, Ctrl+W
  // among them; Ctrl+W belongs to the key assignment (the grid), so only
  // Ctrl+F4 is left to close the window.
  if (QMenu* own = window->systemMenu()) {
    for (QAction* action : own->actions()) {
      QList<QKeySequence> keys = action->shortcuts();
      if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W)) > 0) action->setShortcuts(keys);
    }
  }
  // The view a window holds must not outlive it in the application.
  auto* view = DrawingCommandView(window->widget());
  if (view) {
    connect(window->widget(), &QObject::destroyed, this, [this, view] {
      if (last_view_ == view) last_view_ = nullptr;
      if (app_) app_->ForgetView(view);
    });
  }
  // A new window opens maximized with "bInitMaximize" (not while opening
  // without dialogs), or when the active one is maximized. Its view takes
  // its first window range after this layout, so it fits the final size.
  QMdiSubWindow* active = mdi_area_->activeSubWindow();
  const bool maximize =
      (app_ && app_->settings.bInitMaximize != 0 && !fileio::SessionFlags().quiet_open) ||
      (active && active != window && active->isMaximized());
  if (maximize) {
    window->showMaximized();
  } else {
    // A new window takes most of the client area and cascades, as the
    // system's default placement of a new child window does: a title bar's
    // height right of and below the window opened last, or back at the
    // corner where it would leave the area. (Left to the area's own
    // placement, a second window went where it overlapped least, mostly
    // outside the area.)
    QPoint after(-1, -1);
    const QList<QMdiSubWindow*> opened = mdi_area_->subWindowList(QMdiArea::CreationOrder);
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) {
      if (*it == window || (*it)->isHidden() || (*it)->isMinimized() || (*it)->isMaximized()) continue;
      after = (*it)->pos();
      break;
    }
    PlaceCascaded(window, after);
    window->show();
  }
  mdi_area_->setActiveSubWindow(window);
}

void CMainFrame::NewWindow() {
  QMdiSubWindow* active = mdi_area_->activeSubWindow();
  if (!active) return;
  void* key = active->property("orv_drawing").value<void*>();
  for (const auto& drawing : drawings_) {
    if (drawing.get() != key) continue;
    auto* window = new QMdiSubWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWidget(MakeDrawingWidget(drawing->doc(), window));
    window->setWindowTitle(active->windowTitle());
    window->installEventFilter(this);
    window->setProperty("orv_drawing", QVariant::fromValue<void*>(key));
    ++drawing->windows;
    connect(window->widget(), &QObject::destroyed, this,
            [this, key] { OnDrawingWindowClosed(key); });
    mdi_area_->addSubWindow(window);
    ShowDrawingWindow(window);
    // Both windows are numbered now.
    RetitleDrawingWindows();
    return;
  }
}

bool CMainFrame::AddDocumentWindow(QWidget* content, const document::COrvaneDoc* doc,
                                   const QString& title) {
  for (const auto& drawing : drawings_) {
    if (drawing->doc() != doc) continue;
    void* key = drawing.get();
    auto* window = new QMdiSubWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWidget(content);
    window->setWindowTitle(title);
    window->installEventFilter(this);
    window->setProperty("orv_drawing", QVariant::fromValue<void*>(key));
    ++drawing->windows;
    connect(content, &QObject::destroyed, this, [this, key] { OnDrawingWindowClosed(key); });
    // The window's caption names its state (a rendering started, stopped,
    // ended): the tool bar offers 停止 and 再開 as the state changes, not
    // only at the frame's next idle pass, by which a short rendering may be
    // over.
    connect(window, &QWidget::windowTitleChanged, this, &CMainFrame::UpdateRenderButtons);
    mdi_area_->addSubWindow(window);
    window->show();
    mdi_area_->setActiveSubWindow(window);
    // Numbered among the drawing's windows, as they are among it.
    RetitleDrawingWindows();
    return true;
  }
  return false;
}

void CMainFrame::FourViews() {
  QMdiSubWindow* active = mdi_area_->activeSubWindow();
  if (!active) return;
  const QVariant key = active->property("orv_drawing");
  auto windows_of_drawing = [this, &key] {
    QList<QMdiSubWindow*> found;
    for (QMdiSubWindow* window : mdi_area_->subWindowList(QMdiArea::CreationOrder))
      if (window->property("orv_drawing") == key && !window->isHidden()) found << window;
    return found;
  };
  for (QMdiSubWindow* window : mdi_area_->subWindowList()) window->showMinimized();
  const QList<QMdiSubWindow*> own = windows_of_drawing();
  if (own.isEmpty()) return;
  own.front()->showNormal();
  mdi_area_->setActiveSubWindow(own.front());
  for (int i = 1; i < own.size(); ++i) own[i]->close();
  for (int i = 0; i < 3; ++i) DispatchCommand(kIdWindowNew);
  DispatchCommand(kIdWindowTileHorz);
  // East elevation, perspective, south elevation, plan; further views
  // keep what they show.
  static constexpr int kFourViewCommands[] = {33063, 33072, 33066, 33062};
  const QList<QMdiSubWindow*> shown = windows_of_drawing();
  for (int i = 0; i < shown.size() && i < 4; ++i)
    DrawingViewMenu(shown[i]->widget(), kFourViewCommands[i]);
}

// A window of the cascade: most of the client area, a title bar's height
// right of and below `after` (the corner of the window before it; none:
// x below 0), or back at the corner where it would leave the area.
void CMainFrame::PlaceCascaded(QMdiSubWindow* window, QPoint after) {
  const QSize area = mdi_area_->viewport()->size();
  if (area.width() > 400 && area.height() > 300) window->resize(area * 3 / 4);
  const int step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
  QPoint at = after.x() < 0 ? QPoint(0, 0) : after + QPoint(step, step);
  if (at.x() + window->width() > area.width() || at.y() + window->height() > area.height()) at = QPoint(0, 0);
  window->move(at);
}

// 重ねて表示 lays the open windows over one another as new windows are
// placed, the one in front last, so that every title bar shows.
void CMainFrame::CascadeWindows() {
  QMdiSubWindow* active = mdi_area_->activeSubWindow();
  QPoint after(-1, -1);
  for (QMdiSubWindow* window : mdi_area_->subWindowList(QMdiArea::StackingOrder)) {
    if (window->isHidden() || window->isMinimized()) continue;
    if (window->isMaximized()) window->showNormal();
    PlaceCascaded(window, after);
    after = window->pos();
  }
  if (active) mdi_area_->setActiveSubWindow(active);
}

// 上下に並べて表示 (stacked) gives every window the area's whole width and
// an equal share of its height, in the order the windows were opened;
// 左右に並べて表示 gives them the whole height side by side. Minimised
// windows stay icons.
void CMainFrame::TileWindows(bool stacked) {
  QList<QMdiSubWindow*> tiled;
  for (QMdiSubWindow* window : mdi_area_->subWindowList(QMdiArea::CreationOrder)) {
    if (window->isHidden() || window->isMinimized()) continue;
    if (window->isMaximized()) window->showNormal();
    tiled << window;
  }
  if (tiled.isEmpty()) return;
  const QRect area = mdi_area_->viewport()->rect();
  const int n = static_cast<int>(tiled.size());
  const int length = stacked ? area.height() : area.width();
  for (int i = 0; i < n; ++i) {
    // Shares that add up to the whole length, the first ones a pixel
    // longer where it does not divide.
    const int from = length * i / n, to = length * (i + 1) / n;
    tiled[i]->setGeometry(stacked ? QRect(area.left(), area.top() + from, area.width(), to - from)
                                  : QRect(area.left() + from, area.top(), to - from, area.height()));
  }
}

// The minimised windows lined up along the bottom of the area from its
// left, in the order they were opened, a row above when one is full; the
// other windows keep their places.
void CMainFrame::ArrangeIcons() {
  const QRect area = mdi_area_->viewport()->rect();
  int x = area.left(), bottom = area.bottom();
  int row_height = 0;
  for (QMdiSubWindow* window : mdi_area_->subWindowList(QMdiArea::CreationOrder)) {
    if (window->isHidden() || !window->isMinimized()) continue;
    const QSize size = window->size();
    if (x > area.left() && x + size.width() > area.right() + 1) {
      x = area.left();
      bottom -= row_height;
      row_height = 0;
    }
    window->move(x, bottom - size.height() + 1);
    x += size.width();
    row_height = std::max(row_height, size.height());
  }
}

void CMainFrame::OnDrawingWindowClosed(void* key) {
  for (auto it = drawings_.begin(); it != drawings_.end(); ++it) {
    if (it->get() != key) continue;
    if (--(*it)->windows > 0) {
      // The windows left are numbered again (a last one drops its number)
      // once the closing window is gone from the area.
      QTimer::singleShot(0, this, [this] { RetitleDrawingWindows(); });
      return;
    }
    // The last window of the drawing: the document set lets it go.
    const document::COrvaneDoc* doc = (*it)->doc();
    if (attribute_palette_) attribute_palette_->DocumentClosing(doc);
    drawings_.erase(it);
    documents().CloseDrawing(doc);
    return;
  }
}

void CMainFrame::OpenFilesFromDialog() {
  // The file type chosen last time, for the life of the process.
  static int filter_index = 1;
  platform::Profile& profile = platform::AppProfile();
  COrvaneApp* app = TheApp();
  int show_comment = app ? app->settings.bDispCommentOnOpen
                         : profile.GetInt("General", "bDispCommentOnOpen", 1);
  const QStringList files = fileio::RunCommentOpenDialog(
      this, std::string(platform::MessageText(fileio::kOpenFilterMessage)),
      profile.GetString("General", "FilePath", ""), &filter_index, &show_comment, &documents());
  if (app) app->settings.bDispCommentOnOpen = show_comment;
  // Each file in order; one that fails does not stop the rest.
  for (const QString& file : files)
    OpenDocumentFile(std::filesystem::path(file.toStdString()));
}

document::COrvaneDoc* CMainFrame::ActiveDocument() const {
  QMdiSubWindow* window = mdi_area_->activeSubWindow();
  if (!window) return nullptr;
  void* key = window->property("orv_drawing").value<void*>();
  for (const auto& drawing : drawings_) {
    if (drawing.get() == key) return drawing->doc();
  }
  return nullptr;
}

bool CMainFrame::SaveModifiedDrawing(document::COrvaneDoc* doc, bool* declined) {
  if (!doc || !doc->IsModified()) return true;
  for (const auto& drawing : drawings_) {
    if (drawing->doc() != doc) continue;
    const std::string title = ShownName(*drawing->state());
    std::string question = kAskToSave;
    if (const auto at = question.find("%1"); at != std::string::npos) question.replace(at, 2, title);
    const int answer = platform::UserServices().MessageBox(
        question, "", platform::kMbYesNoCancel | platform::kMbIconExclamation);
    if (answer == platform::kIdCancel) return false;
    if (answer == platform::kIdYes) {
      // A save that did not happen (refused, cancelled, failed) keeps it.
      return fileio::OnFileSave(doc, drawing->state()) && !doc->IsModified();
    }
    if (declined) *declined = true;
    else doc->SetModifiedFlag(false);
    return true;
  }
  return true;
}

bool CMainFrame::SaveModifiedDrawings() {
  std::vector<document::COrvaneDoc*> declined;
  for (const auto& drawing : drawings_) {
    bool no = false;
    if (!SaveModifiedDrawing(drawing->doc(), &no)) return false;
    if (no) declined.push_back(drawing->doc());
  }
  // Nothing was cancelled: the windows go without asking again.
  for (document::COrvaneDoc* doc : declined) doc->SetModifiedFlag(false);
  return true;
}

fileio::DrawingFileState* CMainFrame::FileStateOf(const document::COrvaneDoc* doc) const {
  for (const auto& drawing : drawings_)
    if (drawing->doc() == doc) return drawing->state();
  return nullptr;
}

bool CMainFrame::SaveActiveDrawing(int id) {
  QMdiSubWindow* active = mdi_area_->activeSubWindow();
  void* key = active ? active->property("orv_drawing").value<void*>() : nullptr;
  for (const auto& drawing : drawings_) {
    if (drawing.get() != key) continue;
    document::COrvaneDoc* doc = drawing->doc();
    fileio::DrawingFileState* state = drawing->state();
    // The drawing's commands stay greyed while its ray-trace window renders.
    if (doc->HasActiveRayTraceView()) {
      platform::ErrorBeep();
      return false;
    }
    bool saved = false;
    if (id == fileio::kCommandFileSave) {
      saved = fileio::OnFileSave(doc, state);
    } else if (id == fileio::kCommandFileSaveAs) {
      saved = fileio::OnFileSaveAs(doc, state);
    } else {
      saved = fileio::OnFileSaveCopyAs(doc, state);
    }
    // A drawing saved under a new name shows it in every window of it.
    if (saved && id != fileio::kCommandFileSaveCopyAs) {
      if (app_ && !state->path.empty()) app_->AddToRecentFileList(state->path.string());
      RetitleDrawingWindows();
    }
    return saved;
  }
  platform::ErrorBeep();
  return false;
}

bool CMainFrame::ConfirmCloseDrawingWindow(QMdiSubWindow* window) {
  // A window of another kind asks its own questions first; a command in a
  // drawing window does not hold it.
  DocumentChildWindow* child = AsDocumentChildWindow(window->widget());
  if (child && !child->QueryClose()) return false;
  if (child) {
    void* key = window->property("orv_drawing").value<void*>();
    for (const auto& drawing : drawings_)
      if (drawing.get() == key && drawing->windows <= 1) return SaveModifiedDrawing(drawing->doc());
    return true;
  }
  // A drawing window stays while a command, an input step or an option
  // dialog needs it.
  if (app_ && (app_->current_command() || app_->CurrentOptionDialog() ||
               app_->input_mode() != 0 || app_->in_modal_input())) {
    platform::ErrorBeep();
    return false;
  }
  void* key = window->property("orv_drawing").value<void*>();
  for (const auto& drawing : drawings_) {
    if (drawing.get() != key) continue;
    // Only the drawing's last window asks about its changes.
    if (drawing->windows > 1) return true;
    return SaveModifiedDrawing(drawing->doc());
  }
  return true;
}

QStringList CMainFrame::RecentFileTexts() const {
  QStringList texts;
  if (!app_) return texts;
  int n = 0;
  for (const std::string& path : app_->recent_files()) {
    ++n;
    // The full path: a long one is never cut.
    texts << (n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n)) +
                 platform::MenuItemName(QString::fromStdString(path));
  }
  return texts;
}

void CMainFrame::UpdateRecentFiles(QMenu* file_menu) {
  for (const QPointer<QAction>& action : recent_actions_) delete action.data();
  recent_actions_.clear();
  if (!app_ || app_->recent_files().empty()) return;
  QAction* exit = ActionForId(kIdAppExit);
  if (!exit || !file_menu->actions().contains(exit)) return;
  const QStringList texts = RecentFileTexts();
  const std::vector<std::string> paths = app_->recent_files();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    auto* action = new QAction(texts[static_cast<qsizetype>(i)], file_menu);
    const std::filesystem::path path(paths[i]);
    connect(action, &QAction::triggered, this, [this, path] {
      if (!OpenDocumentFile(path) && app_) app_->RemoveFromRecentFileList(path.string());
    });
    file_menu->insertAction(exit, action);
    recent_actions_.push_back(action);
  }
  recent_actions_.push_back(file_menu->insertSeparator(exit));
}

void CMainFrame::UpdateWindowList(QMenu* window_menu) {
  for (const QPointer<QAction>& action : window_actions_) delete action.data();
  window_actions_.clear();
  // The list shows the titles as they are now.
  RetitleDrawingWindows();
  const QList<QMdiSubWindow*> windows = mdi_area_->subWindowList(QMdiArea::CreationOrder);
  if (windows.isEmpty()) return;
  window_actions_.push_back(window_menu->addSeparator());
  QMdiSubWindow* active = mdi_area_->activeSubWindow();
  for (qsizetype i = 0; i < windows.size(); ++i) {
    QPointer<QMdiSubWindow> window = windows[i];
    QString title = window->windowTitle();
    title = platform::MenuItemName(title.remove(QStringLiteral("[*]")));
    // The first nine windows are chosen by their digit.
    const QString text = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title) : title;
    auto* action = new QAction(text, window_menu);
    action->setCheckable(true);
    action->setChecked(window == active);
    connect(action, &QAction::triggered, this, [this, window] {
      if (!window) return;
      if (window->isMinimized()) window->showNormal();
      mdi_area_->setActiveSubWindow(window);
    });
    window_menu->addAction(action);
    window_actions_.push_back(action);
  }
}

void CMainFrame::CloseAll() {
  if (app_ && app_->current_command() && !app_->EndAllCommands()) {
    platform::ErrorBeep();
    return;
  }
  if (app_ && app_->in_modal_input()) {
    platform::ErrorBeep();
    return;
  }
  // Every modified drawing is offered first; Cancel closes nothing.
  if (!SaveModifiedDrawings()) return;
  mdi_area_->closeAllSubWindows();
}

std::filesystem::path CMainFrame::ProgramFolder() const {
  if (!app_) return {};
  return std::filesystem::path(app_->host().ProgramFilePath()).parent_path();
}

void CMainFrame::OpenManual(int which) {
  if (!app_) return;
  const Manual manual = static_cast<Manual>(which);
  const std::filesystem::path folder = ProgramFolder();
  std::filesystem::path path = ManualPath(manual, app_->profile(), folder);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    if (platform::ShowMessage(ManualMissingMessage(manual),
                              platform::kMbOkCancel | platform::kMbIconExclamation) !=
        platform::kIdOk)
      return;
    const QString chosen = QFileDialog::getOpenFileName(
        this, QString(),
        QString::fromStdString(DefaultManualPath(manual, folder).parent_path().string()),
        QtFileFilter(platform::MessageText(kMsgPdfFilter)), nullptr,
        QFileDialog::ReadOnly);
    if (chosen.isEmpty()) return;
    path = std::filesystem::path(chosen.toStdString());
    StoreManualPath(manual, app_->profile(), path);
  }
  if (!app::OpenWithDesktop(QUrl::fromLocalFile(QString::fromStdString(path.string()))))
    platform::ShowMessage(kMsgNotOpened, platform::kMbOk | platform::kMbIconExclamation);
}

void CMainFrame::OpenWebPage() {
  const std::string url = app_ ? HelpUrl(app_->profile()) : std::string();
  // No address is set: nothing to open.
  if (url.empty()) {
    platform::ErrorBeep();
    return;
  }
  if (!app::OpenWithDesktop(QUrl(QString::fromStdString(url))))
    platform::ShowMessage(kMsgNotOpened, platform::kMbOk | platform::kMbIconExclamation);
}

void CMainFrame::StartBatchConverter() {
  const std::filesystem::path folder = ProgramFolder();
  const std::filesystem::path program = BatchConverterPath(folder);
  std::error_code error;
  if (!std::filesystem::is_regular_file(program, error)) {
    platform::ShowMessage(kMsgConverterMissing, platform::kMbOk | platform::kMbIconExclamation);
    return;
  }
  // Started on its own and not waited for.
  QProcess::startDetached(QString::fromStdString(program.string()), {},
                          QString::fromStdString(folder.string()));
}

void CMainFrame::SendDrawingByMail() {
  document::COrvaneDoc* doc = ActiveDocument();
  fileio::DrawingFileState* state = doc ? FileStateOf(doc) : nullptr;
  if (!doc || !state) {
    platform::ErrorBeep();
    return;
  }
  // The desktop's own mail program takes the drawing as an attachment of a
  // new message, which the user addresses and sends.
  const QString mailer = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
  if (mailer.isEmpty()) {
    platform::ShowMessage(kMsgMailerMissing, platform::kMbOk | platform::kMbIconExclamation);
    return;
  }
  std::filesystem::path attachment = state->path;
  if (attachment.empty() || doc->IsModified()) {
    // What the window shows goes, not what the file last held: a copy under
    // the drawing's name in a folder of its own, which the mail program
    // reads after this returns.
    std::string folder = (std::filesystem::temp_directory_path() / "orvane-mail-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
      platform::ShowMessage(kMsgMailerFailed, platform::kMbOk | platform::kMbIconExclamation);
      return;
    }
    const std::filesystem::path name =
        state->path.empty() ? std::filesystem::path(state->title + ".MPX") : state->path.filename();
    attachment = std::filesystem::path(folder) / name;
    if (!fileio::SaveCopyAs(attachment, doc, state)) return;  // reported
  }
  const QString subject = QString::fromStdString(state->path.empty() ? state->title : state->path.stem().string());
  if (!QProcess::startDetached(mailer, {QStringLiteral("--subject"), subject, QStringLiteral("--attach"),
                                        QString::fromStdString(attachment.string())}))
    platform::ShowMessage(kMsgMailerFailed, platform::kMbOk | platform::kMbIconExclamation);
}

void CMainFrame::ShowAbout() {
  QString text = QStringLiteral("ORVANE\n2D/3D architectural CAD");
  if (app_ && !app_->program_version().empty())
    text += QStringLiteral("\n\nVersion : ") + QString::fromStdString(app_->program_version());
  QMessageBox::about(this, QStringLiteral("バージョン情報"), text);
}

// --- CommandFrame.

void CMainFrame::SetPrompt(std::string_view text) { prompt_->setText(FromUtf8(text)); }

void CMainFrame::RequestOptionDialog(command::CCommand*) {
  if (app_) app_->ShowCommandOptionDialog();
}

int CMainFrame::ShowListMenu(int screen_x, int screen_y, std::string_view items) {
  list_menu_ = std::make_unique<QMenu>(this);
  for (const ListMenuItem& item : ParseListMenu(items)) {
    if (item.separator) {
      list_menu_->addSeparator();
      continue;
    }
    QAction* action = list_menu_->addAction(FromUtf8(item.text));
    action->setData(item.id);
    action->setEnabled(!item.grayed && !item.disabled);
    if (item.checked) {
      action->setCheckable(true);
      action->setChecked(true);
    }
  }
  int picked = 0;
  if (list_menu_answer_ >= 0) {
    picked = kListMenuFirstId + list_menu_answer_;
    list_menu_answer_ = -1;
  } else if (QAction* action = list_menu_->exec(QPoint(screen_x, screen_y))) {
    picked = action->data().toInt();
  }
  if (picked != 0) PostCommand(picked);
  return 1;
}

void CMainFrame::PostStartInput(command::InputRequest* request) {
  QMetaObject::invokeMethod(
      this,
      [this, request] {
        if (app_) app_->BeginCommandInput(request->owner, request);
      },
      Qt::QueuedConnection);
}

void CMainFrame::PostCommand(int id) {
  QMetaObject::invokeMethod(this, [this, id] { DispatchCommand(id); }, Qt::QueuedConnection);
}

void CMainFrame::ShowCommandName(int id) {
  QString name;
  if (id != 0) {
    for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row) {
      if (row->id == id) {
        name = QString::fromUtf8(row->typed_name);
        break;
      }
    }
  }
  command_name_->setText(name);
}

void CMainFrame::RunPromptText(std::string_view text) {
  command_line_.SetText(text);
  command_line_.OnChar(13);
}

// --- Keys, closing and the timer.

bool CMainFrame::HandleKey(QKeyEvent* event) {
  if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) {
    MovePopupToOtherHalf();
    return true;
  }
  const int vk = VirtualKeyFromQt(event->key(), event->modifiers(), event->text());
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const bool alt = event->modifiers() & Qt::AltModifier;
  bool handled = false;
  if (vk != 0) handled = command_line_.OnKeyDown(vk, shift, ctrl, alt || vk == 121);
  // The character of the key follows its key-down, as the system's
  // character message does.
  const QString text = event->text();
  for (QChar c : text) command_line_.OnChar(c.unicode());
  return handled || !text.isEmpty();
}

void CMainFrame::keyPressEvent(QKeyEvent* event) {
  if (!HandleKey(event)) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  // Characters the menu bar passed on went to the command line: the typing
  // is the user's, so Return must reach the command line too, not open the
  // menu the bar still highlights.
  if (!event->text().isEmpty() && QApplication::focusWidget() == menuBar()) TakeKeyboardFromMenuBar();
}

void CMainFrame::TakeKeyboardFromMenuBar() {
  // The bar leaves its keyboard navigation when it loses the focus.
  if (mdi_area_->activeSubWindow()) FocusActiveDrawing();
  if (QApplication::focusWidget() == menuBar()) mdi_area_->setFocus(Qt::OtherFocusReason);
}

bool CMainFrame::FilterMenuBarEvent(QObject* watched, QEvent* event) {
  if (watched == menuBar()) {
    if (event->type() == QEvent::MouseButtonPress) menu_opened_by_mouse_ = true;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::Shortcut)
      menu_opened_by_mouse_ = false;
    return false;
  }
  auto* menu = qobject_cast<QMenu*>(watched);
  if (!menu || event->type() != QEvent::KeyPress || !menu_opened_by_mouse_ ||
      !menuBar()->actions().contains(menu->menuAction()))
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
  // A menu opened by the mouse closes on Escape as on a click beside it:
  // the bar would otherwise keep the keyboard with its item highlighted,
  // take Return for itself and open that menu again, while the letters
  // typed before it went to the command line.
  menu_opened_by_mouse_ = false;
  menu->close();
  return true;
}

void CMainFrame::FocusActiveDrawing() {
  if (!isActiveWindow()) return;
  QMdiSubWindow* window = mdi_area_->activeSubWindow();
  QWidget* view = window ? window->widget() : nullptr;
  if (!view || view->focusPolicy() == Qt::NoFocus) return;
  QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == view || window->isAncestorOf(focus))) return;
  view->setFocus(Qt::ActiveWindowFocusReason);
}

void CMainFrame::EnterEmptyClientArea() {
  // Text typed for a drawing that has gone is of no use, and while the line
  // holds text it keeps the keys for itself: Ctrl+N or Ctrl+O would not reach
  // the key assignment, and the next typed keyword would join the old text.
  command_line_.SetText("");
  // The focus would otherwise pass to a box of a tool bar, which takes the
  // keys meant for the command line.
  if (isActiveWindow()) mdi_area_->setFocus(Qt::OtherFocusReason);
  else focus_client_area_on_activation_ = true;
}

void CMainFrame::changeEvent(QEvent* event) {
  // The program's window activated with the focus nowhere in it (at start,
  // after a dialog of its own closed) gives it to the active drawing.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != this) FocusActiveDrawing();
    // The focus the frame gets back after the question that closed its last
    // drawing would otherwise land on a box of a tool bar, which keeps
    // Ctrl+N, Ctrl+O and the typed commands from the command line.
    if (std::exchange(focus_client_area_on_activation_, false) && mdi_area_->subWindowList().isEmpty())
      mdi_area_->setFocus(Qt::OtherFocusReason);
  }
  QMainWindow::changeEvent(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose && !popup_shown_once_ &&
      windowHandle()->isExposed()) {
    popup_shown_once_ = true;
    windowHandle()->removeEventFilter(this);
    // After the frame has handled its own exposure.
    QTimer::singleShot(0, this, [this] { ApplyPopupVisibility(); });
    return QMainWindow::eventFilter(watched, event);
  }
  if (FilterMenuBarEvent(watched, event)) return true;
  if (event->type() == QEvent::KeyPress &&
      (watched == mdi_area_ || watched == mdi_area_->viewport())) {
    return HandleKey(static_cast<QKeyEvent*>(event));
  }
  // A right press on the empty client area brings the command popup window.
  if (event->type() == QEvent::MouseButtonPress && watched == mdi_area_->viewport() &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && app_ &&
      app_->settings.RButtonPMenu != 1) {
    const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    ShowPopupMenu(at.x(), at.y());
    return true;
  }
  if (event->type() == QEvent::Close) {
    if (auto* window = qobject_cast<QMdiSubWindow*>(watched)) {
      if (!ConfirmCloseDrawingWindow(window)) {
        event->ignore();
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// The panes show the drawing's values from the first picture on, not only
// after the first timer tick (once the window system has activated the
// first drawing's window).
void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (app_) QTimer::singleShot(0, this, [this] { RefreshAttributes(); });
  // The command popup window is shown once the frame is on the screen: a
  // window manager keeps a tool window above its main window only when the
  // main window was already its own when the tool window came, and a popup
  // shown first would stay under the frame mapped after it.
  if (!popup_shown_once_ && windowHandle()) windowHandle()->installEventFilter(this);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (app_ && (app_->current_command() || app_->CurrentOptionDialog())) {
    if (!app_->EndAllCommands()) {
      platform::ErrorBeep();
      event->ignore();
      return;
    }
  }
  // A pick that still waits (one another program asked for) is answered
  // as cancelled first, and the windows go once its loop has given way:
  // the loop runs inside this very event and would outlive them.
  if (app_ && app_->in_modal_input()) {
    app_->EndModalInput();
    event->ignore();
    QTimer::singleShot(0, this, [this] { close(); });
    return;
  }
  // Windows of other kinds may hold work (a rendering, an unsaved picture).
  for (QMdiSubWindow* window : mdi_area_->subWindowList()) {
    DocumentChildWindow* child = AsDocumentChildWindow(window->widget());
    if (child && !child->QueryClose()) {
      event->ignore();
      return;
    }
  }
  // Every modified drawing is offered for saving; Cancel keeps the program.
  if (!SaveModifiedDrawings()) {
    event->ignore();
    return;
  }
  if (attribute_palette_) attribute_palette_->SavePosition();
  StorePlacement();
  QMainWindow::closeEvent(event);
}

void CMainFrame::ApplyStoredPlacement(bool default_bar_layout) {
  if (!app_) return;
  const ScreenRect& rect = app_->window_rect;
  const int width = std::abs(rect.right - rect.left), height = std::abs(rect.bottom - rect.top);
  // The rectangle kept is the window's own area (the work area on the
  // first start); with the window manager's frame it stays on the screen.
  if (width > 0 && height > 0)
    platform::RestoreKeptGeometry(
        this, QRect(std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), width, height));
  if (app_->maximized == 1) setWindowState(windowState() | Qt::WindowMaximized);
  platform::Profile& profile = app_->profile();
  if (default_bar_layout || profile.GetInt("ToolBar", "bReadToolBarLayout", 1) == 0) return;
  if (auto state = profile.GetBinary("ToolBar", "State")) {
    restoreState(QByteArray(reinterpret_cast<const char*>(state->data()),
                            static_cast<qsizetype>(state->size())));
    platform::KeepFloatingToolBarsOnScreen(this);
  }
}

void CMainFrame::StorePlacement() {
  if (!app_) return;
  if (tool_bar_set_) {
    SyncBarVisibility();
    tool_bar_set_->Save(app_->profile());
  }
  if (popup_window_) {
    const QPoint corner = popup_window_->frameGeometry().topLeft();
    app_->popup_x = corner.x();
    app_->popup_y = corner.y();
    popup_menu_->SaveSettings(app_->profile());
  }
  const QByteArray state = saveState();
  app_->profile().WriteBinary("ToolBar", "State",
                              std::vector<std::uint8_t>(state.begin(), state.end()));
  if (isMinimized()) {
    app_->maximized = 0;  // the rectangle stays as it was
  } else if (isMaximized()) {
    app_->maximized = 1;
  } else {
    app_->maximized = 0;
    const QRect frame = geometry();
    app_->window_rect = {frame.left(), frame.top(), frame.left() + frame.width(),
                         frame.top() + frame.height()};
  }
}

void CMainFrame::OnTimer() {
  // A pass that shows a message box runs the event loop; the next tick
  // waits for it.
  if (in_timer_) return;
  in_timer_ = true;
  TrackActiveView();
  if (app_) {
    status_panes_->Refresh(ActiveDocument(), app_->settings.nDigit, app_->settings.Mode3D != 0);
  }
  std::vector<fileio::OpenDrawingRef> refs;
  for (const auto& drawing : drawings_) {
    // A drawing being rendered keeps its records as they are until the end.
    if (drawing->open_purpose == 0 && !drawing->doc()->HasActiveRayTraceView())
      refs.push_back({drawing->doc(), drawing->state()});
  }
  if (!refs.empty()) {
    PromptLineServices prompt_line(this, &platform::UserServices());
    platform::ScopedUserServices told(&prompt_line);
    fileio::RunTimedAutoSave(&auto_save_clock_, static_cast<double>(std::time(nullptr)),
                             app_ && app_->current_command(), refs);
  }
  // Changed symbol, overlay and picture files by their reload settings.
  if (app_) app_->RunTimedReloads(static_cast<double>(std::time(nullptr)));
  UpdateMenuChoice();
  UpdateTitles();
  UpdateRenderButtons();
  UpdateLockIndicators();
  in_timer_ = false;
}

command::CommandView* CMainFrame::ActivateNextDrawingView() {
  mdi_area_->activateNextSubWindow();
  // The current window: the active one may be none while the frame itself
  // is not the active window.
  QMdiSubWindow* window = mdi_area_->currentSubWindow();
  command::CommandView* view = window ? DrawingCommandView(window->widget()) : nullptr;
  if (app_ && view) app_->SetActiveCommandView(view);
  return view;
}

void CMainFrame::TrackActiveView() {
  QMdiSubWindow* window = mdi_area_->activeSubWindow();
  auto* view = window ? DrawingCommandView(window->widget()) : nullptr;
  // The rubber band of the last view goes when the cursor has left it.
  if (last_window_ && last_view_) {
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    QWidget* content = last_window_->widget();
    if (!under || (under != content && !content->isAncestorOf(under)))
      last_view_->EraseRubberBand();
  }
  if (window == last_window_ && view == last_view_) return;
  last_window_ = window;
  last_view_ = view;
  if (app_) app_->SetActiveCommandView(view);
}

void CMainFrame::UpdateMenuChoice() {
  // Never while a menu is open: its items would go from under the user.
  if (QApplication::activePopupWidget()) return;
  const std::string wanted = MenuForActiveWindow();
  if (wanted != shown_menu_) ShowMenu(wanted);
}

void CMainFrame::RetitleDrawingWindows() {
  // A drawing window's title: the drawing's name, with ":n" (its place
  // among the drawing's windows, in the order they were opened) while the
  // drawing has more than one, then the projection its view shows. A
  // window of another kind on the drawing (the ray-trace window) counts
  // among them and is given its numbered name, after which it shows its
  // own state.
  const QList<QMdiSubWindow*> windows = mdi_area_->subWindowList(QMdiArea::CreationOrder);
  auto drawing_of = [this](QMdiSubWindow* window) -> const OpenDrawing* {
    if (!window->widget()) return nullptr;
    void* key = window->property("orv_drawing").value<void*>();
    for (const auto& drawing : drawings_)
      if (drawing.get() == key) return drawing.get();
    return nullptr;
  };
  std::map<const OpenDrawing*, int> count, numbered;
  for (QMdiSubWindow* window : windows)
    if (const OpenDrawing* drawing = drawing_of(window)) ++count[drawing];
  for (QMdiSubWindow* window : windows) {
    const OpenDrawing* drawing = drawing_of(window);
    if (!drawing) continue;
    std::string name = ShownName(*drawing->state());
    if (count[drawing] > 1) name += ":" + std::to_string(++numbered[drawing]);
    if (DocumentChildWindow* child = AsDocumentChildWindow(window->widget())) {
      child->SetDrawingTitle(QString::fromStdString(name));
      continue;
    }
    const QString title = QString::fromStdString(
        TitleWithProjection(name, DrawingProjectionName(DrawingProjection(window->widget()))));
    if (title != window->windowTitle()) window->setWindowTitle(title);
  }
  RetitleFrame();
}

void CMainFrame::RetitleFrame() {
  // The program's name with the active drawing's title added ("ORVANE -
  // PLAN.MPZ"): its file's name, without the window's number or projection.
  QString title = QString::fromLatin1(kFrameTitle);
  if (QMdiSubWindow* active = mdi_area_->activeSubWindow()) {
    void* key = active->property("orv_drawing").value<void*>();
    for (const auto& drawing : drawings_) {
      if (drawing.get() != key || !active->widget()) continue;
      title += QStringLiteral(" - ") + QString::fromStdString(ShownName(*drawing->state()));
      break;
    }
  }
  if (title != windowTitle()) setWindowTitle(title);
}

void CMainFrame::UpdateRenderButtons() {
  // A ray-trace window offers stop while it renders and resume once
  // stopped; a drawing window, or none, offers neither, as the menus.
  QMdiSubWindow* active = mdi_area_->activeSubWindow();
  DocumentChildWindow* child = active ? AsDocumentChildWindow(active->widget()) : nullptr;
  for (CCommandToolBar* bar : command_tool_bars_) {
    for (QAction* action : bar->actions()) {
      const int id = action->data().toInt();
      if (id != kIdRenderStop && id != kIdRenderResume) continue;
      const bool on = child && child->CommandEnabled(id).value_or(false);
      if (action->isEnabled() != on) action->setEnabled(on);
    }
  }
}

void CMainFrame::UpdateTitles() {
  RetitleDrawingWindows();
  UpdateMenuGreying();
}

void CMainFrame::UpdateMenuGreying() {
  // The menus are greyed while a modeless option dialog is shown.
  const bool menus_on = !app_ || app_->view_mode() != kViewModeOptionDialog ||
                        !mdi_area_->activeSubWindow();
  // A window of another kind greys the menus of drawing work (the fourth
  // to the ninth).
  QMdiSubWindow* active = mdi_area_->activeSubWindow();
  DocumentChildWindow* child = active ? AsDocumentChildWindow(active->widget()) : nullptr;
  const bool grey_drawing_menus = child && child->GreysDrawingMenus();
  int position = 0;
  for (QAction* action : menuBar()->actions()) {
    const bool on = menus_on && !(grey_drawing_menus && position >= 3 && position <= 8);
    ++position;
    if (action->isEnabled() != on) action->setEnabled(on);
  }
}

void CMainFrame::UpdateLockIndicators() {
  const LockKeyState keys = CurrentLockKeys();
  if (!keys.known) return;
  caps_indicator_->setEnabled(keys.caps);
  num_indicator_->setEnabled(keys.num);
}
