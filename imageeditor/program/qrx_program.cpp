#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <QtCore/QDir>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QClipboard>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyle>

#include "imageeditor/browser/qt/brws_view.h"
#include "imageeditor/browser/qt/browser_window.h"
#include "imageeditor/common/qt/browser_look.h"
#include "imageeditor/image_window_dialogs.h"
#include "imageeditor/settings/format_pages.h"
#include "imageeditor/settings/qt/settings_qt.h"
#include "imageeditor/settings/settings_commands.h"
#include "imageeditor/qrx_app_state.h"
#include "imageeditor/qrx_startup.h"
#include "imageeditor/processing/colour/colour_services.h"
#include "imageeditor/processing/colour/paper_texture.h"
#include "imageeditor/processing/colour/qt/clipboard_source.h"
#include "imageeditor/processing/dialogs/document_dialogs.h"
#include "imageeditor/processing/dialogs/qt/image_menu.h"
#include "imageeditor/processing/plugins/qt/plugin_route.h"
#include "imageeditor/printing/qt/image_print_commands.h"
#include "imageeditor/qt/image_window.h"
#include "imageeditor/qt/qrx_splash.h"
#include "imageeditor/view/qt/image_view.h"
#include "imageeditor/tools/qt/qt_tool_dispatch.h"
#include "imageeditor/tools/colour_commands.h"
#include "imageeditor/tools/fill_style_options.h"
#include "imageeditor/tools/palette_edit_dialog.h"
#include "imageeditor/tools/qt/colour_bar.h"
#include "imageeditor/tools/qt/colour_menu.h"
#include "imageeditor/tools/qt/palette_file_dialogs.h"
#include "imageeditor/tools/qt/palette_grid.h"
#include "imageeditor/tools/qt/style_bar.h"
#include "imageeditor/tools/qt/tool_palette.h"
#include "imageeditor/qt/histogram_bar.h"
#include "imageeditor/qt/image_status_bar.h"
#include "imageeditor/qt/main_frame.h"
#include "imageeditor/help_topics.h"
#include "imageeditor/qrx_menu_table.h"
#include "imageeditor/qt/batch_run.h"
#include "imageeditor/qt/folder_chooser.h"
#include "imageeditor/view/zoom.h"
#include "imageeditor/program/qrx_program.h"

#include "platform/unattended_user_services.h"
#include "platform/qt/menu_item_name.h"
#include "platform/qt/program_main.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/qt/dialog_widget.h"

namespace imageeditor {

namespace {

bool IsFolder(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::optional<StatusImage> StatusImageOf(const CQRXDoc& doc) {
  if (!doc.image) return std::nullopt;
  return StatusImage{doc.width, doc.height, doc.bits};
}

// The image panes of the status bar (size, depth, undo) for the window's
// document, or cleared without one.
void ShowDocumentPanes(CQRXMainFrame& frame, const QrxAppState& app, CQRXImageWindow* window) {
  if (!window) {
    frame.image_status_bar()->ShowDocumentPanes(std::nullopt, false);
    return;
  }
  // An image whose job still runs shows that job's progress.
  const CQRXDoc& doc = window->document();
  if (doc.ShowsJobProgress()) {
    frame.image_status_bar()->ShowProgressPane(QString::fromStdString(doc.job_status_text));
    frame.image_status_bar()->SetProgress(doc.job_percentage);
    return;
  }
  frame.image_status_bar()->ShowDocumentPanes(StatusImageOf(window->document()),
                                              app.undo_mode == kUndoMemory);
}

// The panes of the browser's folder: its description in place of an image's.
void ShowBrowserPanes(CQRXMainFrame& frame, const CBrwsView& browser) {
  frame.image_status_bar()->ShowDocumentPanes(std::nullopt, false);
  frame.image_status_bar()->ShowImageInfo(browser.InfoText());
}

// The browser of the area when its window is the active one.
CBrwsView* ActiveBrowser(CQRXMainFrame& frame) {
  QMdiSubWindow* sub = frame.mdi_area()->currentSubWindow();
  return sub ? qobject_cast<CBrwsView*>(sub->widget()) : nullptr;
}

// The pointer over the area between the windows is over no image: the
// position and image panes are cleared, as the tools are told.
class ClientAreaPointer : public QObject {
 public:
  ClientAreaPointer(QWidget* area, std::function<void()> moved) : QObject(area), moved_(std::move(moved)) {
    area->setMouseTracking(true);
    area->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseMove && moved_) moved_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> moved_;
};

CQRXView* ActiveView(CQRXMainFrame& frame) {
  QMdiSubWindow* sub = frame.mdi_area()->currentSubWindow();
  return sub ? qobject_cast<CQRXView*>(sub->widget()) : nullptr;
}

// The commands of an image window go to the active view, and those the
// view does not take to its document; they follow the view's and the
// document's enabling and check marks.
void RouteImageWindowCommands(CQRXMainFrame& frame) {
  std::vector<int> ids = {kCmdFileSave, kCmdFileSaveAs, kCmdFileRevert, kCmdFileDelete,
                          kCmdWindowDuplicate, kCmdImageInformation, kCmdEditUndo, kCmdSelectAll,
                          kCmdSelectNone, kCmdSelectInvert, kCmdSelectFromMask, kCmdSelectLoad,
                          kCmdSelectSave, kCmdSelectFeather, kCmdSelectTransparent,
                          kCmdSelectOpacity, kCmdSelectFloat, kCmdSelectDefloat, kCmdEditClear,
                          kCmdEditCopy, kCmdEditCut, kCmdPasteIntoSelection, kCmdMaskEdit,
                          kCmdMaskDelete, kCmdMaskNewBlank, kCmdMaskFromImage,
                          kCmdMaskFromSelection, kCmdMaskInvert, kCmdMaskLoad, kCmdMaskSave,
                          kCmdActualSize, kCmdViewThroughMask, kCmdFitWindow,
                          kCmdPasteAsNewSelection, kCmdPasteTransparent,
                          32839, 32843, 32844};  // the colour commands of the tool bar
  for (int id = 32772; id <= 32803; ++id)
    if (ZoomStepOfCommand(id) != 0) ids.push_back(id);
  for (const int id : ids) {
    frame.SetCommand(
        id,
        [&frame, id] {
          CQRXView* view = ActiveView(frame);
          if (view && !view->OnCommand(id)) view->document().OnCommand(id);
        },
        [&frame, id] {
          CQRXView* view = ActiveView(frame);
          return view && (view->IsCommandEnabled(id) || view->document().IsCommandEnabled(id));
        },
        id == kCmdViewThroughMask || id == kCmdMaskEdit
            ? std::function<bool()>([&frame, id] {
                CQRXView* view = ActiveView(frame);
                return view && (view->IsCommandChecked(id) || view->document().IsCommandChecked(id));
              })
            : std::function<bool()>());
  }
}

// Opens an image document in a new window of the frame; the window closes
// again when the document refuses (a cancelled new-image dialog, a file that
// cannot be read).
// The image menu's commands and jobs, one for the program.
ImageMenu* g_image_menu = nullptr;
// The tool dispatch every image view hands its mouse to, one for the program.
QtToolDispatch* g_tools = nullptr;
// The style bar of the current tool (its zoom box follows the active view).
QPointer<CStyleBar> g_style_bar;
// The tool palette, whose current tool the style bar shows.
QPointer<CToolPalette> g_palette;
// The colour bar, whose swatches follow the active image's colours.
QPointer<CColorPaletteBar> g_colour_bar;
// The plug-in filters: their scan, menu place and runs.
QPointer<PluginFilterRoute> g_plugins;

// "ﾌﾟﾗｸﾞｲﾝ ﾌｨﾙﾀ(&L)" in the image menu and the scan of the plug-in folder;
// a chosen filter runs on the active image view's document.
void InstallPluginFilters(CQRXMainFrame& frame, QrxAppState& app, QMenu* image_menu) {
  g_plugins = new PluginFilterRoute(*app.settings, &frame);
  g_plugins->choose_colour = [&app](RgbColour initial) {
    return ChooseColourWithCustomColours(*app.settings, initial);
  };
  g_plugins->AttachMenu(image_menu, kPluginMenuPosition, [&frame](int id) {
    if (CQRXView* view = ActiveView(frame)) view->OnCommand(id);
  });
  // The scan starts once start-up is over (after the first document).
  QTimer::singleShot(0, g_plugins, [] {
    if (g_plugins) g_plugins->Rescan();
  });
}

std::vector<CQRXDoc*> OpenImageDocuments(CQRXMainFrame& frame) {
  std::vector<CQRXDoc*> documents;
  for (QMdiSubWindow* sub : frame.mdi_area()->subWindowList())
    if (auto* window = qobject_cast<CQRXImageWindow*>(sub->widget())) documents.push_back(&window->document());
  return documents;
}

// The recent-file list: "Recent File List", "File1" ... as many as
// "General", "MRUSize" (default 4) names, the newest first.
std::vector<std::string> RecentFiles(const platform::Profile& settings) {
  const int size = std::clamp(settings.GetInt("General", "MRUSize", 4), 1, 16);
  std::vector<std::string> names;
  for (int i = 1; i <= size; ++i) {
    const std::string name = settings.GetString("Recent File List", "File" + std::to_string(i), "");
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

void StoreRecentFiles(platform::Profile& settings, std::vector<std::string> names) {
  const int size = std::clamp(settings.GetInt("General", "MRUSize", 4), 1, 16);
  if (names.size() > static_cast<std::size_t>(size)) names.resize(static_cast<std::size_t>(size));
  for (int i = 1; i <= size; ++i)
    settings.WriteString("Recent File List", "File" + std::to_string(i),
                         i <= static_cast<int>(names.size()) ? names[static_cast<std::size_t>(i - 1)] : "");
}

void RemoveRecentFile(platform::Profile& settings, const std::string& path) {
  if (path.empty()) return;
  std::vector<std::string> names = RecentFiles(settings);
  std::erase(names, path);
  StoreRecentFiles(settings, std::move(names));
}

void AddRecentFile(platform::Profile& settings, const std::string& given) {
  if (given.empty()) return;
  // The list names every file by its whole path, whatever folder the
  // program was started in.
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(given, error);
  const std::string path = error ? given : whole.lexically_normal().string();
  std::vector<std::string> names = RecentFiles(settings);
  std::erase(names, path);
  names.insert(names.begin(), path);
  StoreRecentFiles(settings, std::move(names));
}

// The status bar's progress pane while an image is read, written or
// converted for its format; afterwards the active image's panes again.
class StatusBarProgress : public QObject, public ProgressSink {
 public:
  StatusBarProgress(CQRXMainFrame& frame, QrxAppState& app) : QObject(&frame), frame_(frame), app_(app) {
    setObjectName(QStringLiteral("StatusBarProgress"));
  }
  void ShowProgressPane(const std::string& text) override {
    frame_.image_status_bar()->ShowProgressPane(QString::fromStdString(text));
  }
  void ShowDocumentPanes() override {
    QMdiSubWindow* sub = frame_.mdi_area()->currentSubWindow();
    imageeditor::ShowDocumentPanes(frame_, app_, sub ? qobject_cast<CQRXImageWindow*>(sub->widget()) : nullptr);
  }

 private:
  CQRXMainFrame& frame_;
  QrxAppState& app_;
};

ProgressSink* FrameProgress(CQRXMainFrame& frame, QrxAppState& app) {
  auto* sink = dynamic_cast<StatusBarProgress*>(
      frame.findChild<QObject*>(QStringLiteral("StatusBarProgress"), Qt::FindDirectChildrenOnly));
  return sink ? sink : new StatusBarProgress(frame, app);
}

// The window already open on the file `path` names, or none.
QMdiSubWindow* WindowOnFile(CQRXMainFrame& frame, const std::string& path) {
  for (QMdiSubWindow* sub : frame.mdi_area()->subWindowList()) {
    auto* window = qobject_cast<CQRXImageWindow*>(sub->widget());
    if (!window || window->document().path_name.empty()) continue;
    std::error_code error;
    if (window->document().path_name == path ||
        std::filesystem::equivalent(window->document().path_name, path, error))
      return sub;
  }
  return nullptr;
}

bool OpenImageWindow(CQRXMainFrame& frame, QrxAppState& app, const std::string* path) {
  // A file already open is not read a second time: its window comes to the
  // front with the picture and the edits it holds.
  if (path)
    if (QMdiSubWindow* open = WindowOnFile(frame, *path)) {
      if (open->isMinimized()) open->showNormal();
      frame.mdi_area()->setActiveSubWindow(open);
      if (open->widget()) open->widget()->setFocus();
      return true;
    }
  CQRXImageWindow* window = new CQRXView(app);
  window->progress_sink = FrameProgress(frame, app);
  window->open_documents = [&frame] { return OpenImageDocuments(frame); };
  window->new_file_command = [&frame, &app] { OpenImageWindow(frame, app, nullptr); };
  // An untitled image is named as the template names it ("Image1", ...,
  // or the pending title of a channel split) before it takes its picture.
  if (!path) window->document().title = app.titles.SetDefaultTitle();
  const bool made = path ? window->document().OnOpenDocument(*path)
                         : window->document().CreateNewImage();
  if (!made) {
    delete window;
    return false;
  }
  if (auto* view = qobject_cast<CQRXView*>(window)) {
    view->SetToolDispatch(g_tools);
    // Job progress and dragged rectangles go to the status bar. The bar is
    // the active image's: a job running in a window the user left keeps
    // its progress on its document, shown again when its window comes back.
    CImageStatusBar* bar = frame.image_status_bar();
    QObject::connect(view, &CQRXView::progressText, bar, [&frame, bar, view](const QString& text) {
      if (ActiveView(frame) == view) bar->ShowProgressPane(text);
    });
    QObject::connect(view, &CQRXView::progressChanged, bar, [&frame, bar, view](int percent) {
      if (ActiveView(frame) == view) bar->SetProgress(percent);
    });
    QObject::connect(view, &CQRXView::positionText, bar, &CImageStatusBar::ShowPosition);
    // A job that changed the image's size or depth shows them.
    QObject::connect(view, &CQRXView::imagePanesChanged, bar, [&frame, &app, view] {
      if (ActiveView(frame) == view) ShowDocumentPanes(frame, app, view);
    });
    QObject::connect(view, &CQRXView::zoomShown, view, [&frame, view](int step) {
      if (g_style_bar && ActiveView(frame) == view) g_style_bar->ShowZoomStep(step);
    });
    // A fit after a job that changed the size (a rotation) zooms as well.
    QObject::connect(view, &CZScrollView::zoomChanged, view, [&frame, view](int step, int) {
      if (g_style_bar && ActiveView(frame) == view) g_style_bar->ShowZoomStep(step);
    });
    QObject::connect(view, &CQRXView::colourSwatchesStale, view, [] {
      if (g_colour_bar) g_colour_bar->InvalidateColorSwatches();
    });
  }
  // Every change of the image counts the histogram again while it shows.
  QObject::connect(window, &CQRXImageWindow::histogramStale, &frame, [&frame, window] {
    QMdiSubWindow* active = frame.mdi_area()->currentSubWindow();
    if (active && active->widget() == window) frame.histogram_bar()->Recount();
  });
  window->recent_file_added = [&app](const std::string& name) { AddRecentFile(*app.settings, name); };
  window->recent_file_removed = [&app](const std::string& name) {
    RemoveRecentFile(*app.settings, name);
  };
  if (path) AddRecentFile(*app.settings, *path);
  QMdiSubWindow* sub = frame.mdi_area()->addSubWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // A window fitted to a small image stays wide enough for its caption.
  const auto caption_room = [sub] {
    const int buttons = 3 * sub->style()->pixelMetric(QStyle::PM_TitleBarButtonSize, nullptr, sub);
    sub->setMinimumWidth(std::min(QFontMetrics(sub->font()).horizontalAdvance(sub->windowTitle()) +
                                      buttons + 48,
                                  400));
  };
  QObject::connect(sub, &QWidget::windowTitleChanged, sub, caption_room);
  // Ctrl+W fits the window to the image; the window's own close is Ctrl+F4.
  for (QAction* action : sub->systemMenu()->actions())
    if (action->shortcut() == QKeySequence(QKeySequence::Close))
      action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
  // The view paints from the document's own rows; the plain window's whole
  // picture (a copy through an in-memory bitmap file, twice the photo's
  // size at its peak) is not made for it.
  window->UpdateAllViews(nullptr);
  sub->show();
  const CQRXDoc& doc = window->document();
  if (frame.isVisible()) {
    window->FitFrameToContent(true, app.settings->GetInt("Window", "AutoZoomOnNew", 1) != 0, -16);
  } else {
    // Before the frame is shown its area has no size to fit into yet.
    sub->resize(static_cast<int>(std::min(doc.width + 40, 900u)),
                static_cast<int>(std::min(doc.height + 60, 600u)));
  }
  return true;
}

// The preferences sheet on `first_page` (the browser asks for its page 4),
// its effects applied after OK.
void ShowPreferencesWithEffects(CQRXMainFrame& frame, QrxAppState& app, int first_page) {
  PreferenceEffects effects;
  effects.set_undo_mode = [&app](int mode) { app.undo_mode = mode; };
  // Refused (beep) while a filter runs; the old list then stays.
  effects.rescan_plugins = [] {
    if (g_plugins && !g_plugins->Rescan()) platform::ErrorBeep();
  };
  // The style bar's titles switched: its controls are made again.
  effects.rebuild_style_bar = [] {
    if (g_style_bar && g_palette) g_style_bar->SetTool(g_palette->current_tool());
  };
  effects.set_palette_format = [&frame, &app](int colour, int number, bool changed) {
    app.tools.colour_mode = colour;
    app.tools.display_mode = number;
    if (changed) frame.update();
  };
  effects.set_mask_view = [&frame, &app](int view, bool changed) {
    app.tools.mask_view_type = view;
    if (!changed) return;
    for (QMdiSubWindow* sub : frame.mdi_area()->subWindowList())
      if (auto* window = qobject_cast<CQRXImageWindow*>(sub->widget())) window->update();
  };
  effects.reload_browser = [&frame] {
    if (CBrwsView* browser = FindBrowserView(frame.mdi_area())) browser->ReloadSettings();
  };
  ShowPreferences(*app.settings, app.undo_mode, first_page, effects);
}

// Shows a folder in the program's one browser window; its double click and
// Enter open images in windows of their own.
// Without a folder the last browsed one (or the home folder) is shown, so a
// start never waits on a chooser.
void BrowseFolder(CQRXMainFrame& frame, QrxAppState& app, std::string folder) {
  if (folder.empty()) folder = app.settings->GetString("Browser", "BrowseDir", "");
  if (folder.empty() || !IsFolder(folder)) folder = QDir::homePath().toStdString();
  BrowserWindowServices services;
  services.open_image = [&frame, &app](const std::string& path) { OpenImageWindow(frame, app, &path); };
  services.status_text = [&frame](const std::string& text) {
    // An empty text ends the scan: the panes describe the folder again.
    if (!text.empty()) frame.image_status_bar()->ShowProgressPane(QString::fromStdString(text));
    else if (CBrwsView* browser = ActiveBrowser(frame)) ShowBrowserPanes(frame, *browser);
    else frame.image_status_bar()->ShowDocumentPanes(std::nullopt, false);
  };
  services.progress = [&frame](int percent) { frame.image_status_bar()->SetProgress(percent); };
  services.preferences = [&frame, &app](int page) { ShowPreferencesWithEffects(frame, app, page); };
  CBrwsView* browser = ShowFolderInBrowser(frame.mdi_area(), *app.registry, *app.settings, folder, services);
  // A choice of thumbnails shows in the description pane (once per window).
  if (browser && !browser->property("qrx_info_followed").toBool()) {
    browser->setProperty("qrx_info_followed", true);
    QObject::connect(browser, &CBrwsView::infoChanged, &frame, [&frame, browser] {
      if (ActiveBrowser(frame) == browser) ShowBrowserPanes(frame, *browser);
    });
  }
}

// The active image's document as the format sheet's transparency preview:
// the GIF and PNG pages show their transparency on it while the sheet is
// open (never while a job uses the document).
class DocumentTransparencyPreview : public TransparencyPreviewTarget {
 public:
  explicit DocumentTransparencyPreview(CQRXDoc& doc) : doc_(doc) {}
  HDIB& image() override { return doc_.image; }
  int transparent_index() const override { return doc_.transparent_index; }
  bool busy() const override { return doc_.IsBusy(); }
  void ImageReplaced() override {
    doc_.UpdateImageState();
    doc_.host().UpdateAllViews(nullptr);
  }

 private:
  CQRXDoc& doc_;
};

// "ﾌｧｲﾙ(&F)" / "環境設定(&F)": the preferences (32805) and the file format
// settings (32806), each on its first page.
void RouteSettingsCommands(CQRXMainFrame& frame, QrxAppState& app) {
  frame.SetCommand(kCmdPreferences, [&frame, &app] { ShowPreferencesWithEffects(frame, app, 0); });
  frame.SetCommand(kCmdFormatSettings, [&frame, &app] {
    QMdiSubWindow* sub = frame.mdi_area()->currentSubWindow();
    auto* window = sub ? qobject_cast<CQRXImageWindow*>(sub->widget()) : nullptr;
    if (!window) {
      ShowFormatSettings(*app.settings, 0);
      return;
    }
    DocumentTransparencyPreview preview(window->document());
    ShowFormatSettings(*app.settings, 0, &preview, &app.colours);
  });
}

// "ﾍﾟｰｼﾞ設定(&U)...", "印刷(&P)..." (also the tool bar's button) and
// "印刷ﾌﾟﾚﾋﾞｭｰ(&V)" of the file menu print the active image window's
// document; they are enabled only while an image window with an idle
// document is active (the browser carries its own).
void RouteImagePrintCommands(CQRXMainFrame& frame, QrxAppState& app) {
  const auto active_document = [&frame]() -> CQRXDoc* {
    QMdiSubWindow* sub = frame.mdi_area()->currentSubWindow();
    auto* window = sub ? qobject_cast<CQRXImageWindow*>(sub->widget()) : nullptr;
    return window ? &window->document() : nullptr;
  };
  for (const int id : {kCmdImagePageSetup, kCmdImagePrint, kCmdImagePrintPreview}) {
    const auto run = [&frame, &app, id, active_document] {
      CQRXDoc* doc = active_document();
      if (!doc) return;
      ImagePrintCommands services;
      services.parent = &frame;
      // The job's text in the progress pane; its end brings the image's panes back.
      services.status_text = [&frame, &app](const std::string& text) {
        if (!text.empty()) {
          frame.image_status_bar()->ShowProgressPane(QString::fromStdString(text));
          return;
        }
        QMdiSubWindow* sub = frame.mdi_area()->currentSubWindow();
        ShowDocumentPanes(frame, app, sub ? qobject_cast<CQRXImageWindow*>(sub->widget()) : nullptr);
      };
      services.progress = [&frame](int percent) { frame.image_status_bar()->SetProgress(percent); };
      RunImagePrintCommand(id, *doc, *app.settings, ApplicationPrinter(), services);
    };
    frame.SetCommand(id, run, [id, active_document] {
      CQRXDoc* doc = active_document();
      return doc && ImagePrintCommandEnabled(id, *doc);
    });
  }
}

// The frame's own commands of the menus: closing, the browser and the
// batch conversion, the clipboard, the grid, the windows, help and the
// recent files.
void RouteFrameCommands(CQRXMainFrame& frame, QrxAppState& app) {
  QMdiArea* area = frame.mdi_area();
  const auto has_window = [area] { return area->currentSubWindow() != nullptr; };
  frame.SetCommand(kCmdFileClose, [area] {
    if (QMdiSubWindow* sub = area->currentSubWindow()) sub->close();
  }, has_window);
  frame.SetCommand(kCmdAppExit, [&frame] { frame.close(); });
  frame.SetCommand(kCmdFileBrowse, [&frame, &app] {
    const QString start = QString::fromStdString(app.settings->GetString("Browser", "BrowseDir", ""));
    const QString folder = ChooseFolder(&frame, QStringLiteral("ﾌｫﾙﾀﾞの選択"), start);
    if (!folder.isEmpty()) BrowseFolder(frame, app, folder.toStdString());
  });
  frame.SetCommand(kCmdBatchConversion, [&frame, &app] {
    BatchRunHooks hooks;
    hooks.raw_prompt = app.raw_prompt;
    hooks.prepare.conversions = app.conversions;
    hooks.show_format_options = [&app](int page) { ShowFormatSettings(*app.settings, page); };
    RunBatchConversionCommand(&frame, *app.settings, hooks);
  });
  const auto clipboard_has_picture = [] {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasImage() || data->hasFormat(QStringLiteral("image/bmp")));
  };
  frame.SetCommand(kCmdEmptyClipboard, [] { QGuiApplication::clipboard()->clear(); },
                   clipboard_has_picture);
  frame.SetCommand(
      kCmdViewGrid,
      [&frame, &app] {
        const bool on = app.settings->GetInt("General", "ViewGrid", 0) == 0;
        app.settings->WriteInt("General", "ViewGrid", on ? 1 : 0);
        for (QMdiSubWindow* sub : frame.mdi_area()->subWindowList())
          if (auto* window = qobject_cast<CQRXImageWindow*>(sub->widget())) window->viewport()->update();
      },
      [] { return true; }, [&app] { return app.settings->GetInt("General", "ViewGrid", 0) != 0; });
  frame.SetCommand(kCmdCloseAll, [area, &app] {
    const bool force = app.settings->GetInt("General", "ForceCloseAll", 0) != 0;
    for (QMdiSubWindow* sub : area->subWindowList()) {
      auto* window = qobject_cast<CQRXImageWindow*>(sub->widget());
      // Without the setting every modified image asks; Cancel stops here.
      if (force && window && !window->document().IsBusy()) window->document().SetModifiedFlag(false);
      if (!sub->close()) return;
    }
  }, has_window);
  frame.SetCommand(kCmdWindowCascade, [area] { area->cascadeSubWindows(); }, has_window);
  frame.SetCommand(kCmdWindowTile, [area] { area->tileSubWindows(); }, has_window);
  frame.SetCommand(kCmdWindowArrange, [area] {
    // Minimised windows line up again along the bottom of the area.
    for (QMdiSubWindow* sub : area->subWindowList())
      if (sub->isMinimized()) sub->showMinimized();
  }, has_window);
  // Help: the topics, the main window's topic and F1.
  frame.SetCommand(kCmdHelpTopics, [] { ShowHelpTopic(0); });
  frame.SetCommand(kCmdContextHelp, [] { ShowHelpTopic(DialogHelpTopic(128)); });
  frame.SetCommand(kCmdHelp, [] { ShowHelpTopic(0); });
  for (int i = 0; i < 16; ++i) {
    frame.SetCommand(kCmdFirstRecentFile + i, [&frame, &app, i] {
      const std::vector<std::string> names = RecentFiles(*app.settings);
      if (i >= static_cast<int>(names.size())) return;
      const std::string name = names[static_cast<std::size_t>(i)];
      // A file that is gone leaves the list.
      if (!OpenImageWindow(frame, app, &name)) RemoveRecentFile(*app.settings, name);
    });
  }
}

// Finds or makes the submenu of `path` ("a/b") under `menu`.
QMenu* SubMenu(QMenu* menu, const QString& path) {
  for (const QString& title : path.split('/', Qt::SkipEmptyParts)) {
    QMenu* found = nullptr;
    for (QAction* action : menu->actions())
      if (action->menu() && action->text() == title) found = action->menu();
    if (!found) found = menu->addMenu(title);
    menu = found;
  }
  return menu;
}

// The menu bar: "ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", the image and colour
// menus, the capture menu, "ｳｲﾝﾄﾞｳ(&W)" and "ﾍﾙﾌﾟ(&H)", each item the
// command's one action with its accelerator and further keys.
void BuildMainMenus(CQRXMainFrame& frame, QrxAppState& app, QMenu* image_menu, QMenu* colour_menu) {
  QMenuBar* bar = frame.menuBar();
  QMenu* capture = nullptr;
  for (QAction* action : bar->actions())
    if (action->menu() && action->menu()->objectName() == QLatin1String("capture")) capture = action->menu();
  bar->clear();
  std::vector<std::pair<QString, QMenu*>> menus;
  const auto top = [&](const QString& title) {
    for (auto& [name, menu] : menus)
      if (name == title) return menu;
    auto* menu = new QMenu(title, &frame);
    menus.emplace_back(title, menu);
    return menu;
  };
  for (const QrxMenuItem& item : QrxMainMenuItems()) {
    const QString label = QString::fromUtf8(MenuItemLabel(item));
    QAction* action = item.id ? frame.EnsureCommand(item.id, label) : nullptr;
    if (action) {
      QList<QKeySequence> keys;
      if (const std::string accelerator = MenuItemAccelerator(item); !accelerator.empty())
        keys << QKeySequence(QString::fromUtf8(accelerator));
      for (const std::string& key : MenuItemKeys(item)) keys << QKeySequence(QString::fromUtf8(key));
      if (!keys.isEmpty()) action->setShortcuts(keys);
    }
    if (!*item.menu) {
      // Keys without an item work wherever the main window has the focus.
      if (action) frame.addAction(action);
      continue;
    }
    QMenu* menu = SubMenu(top(QString::fromUtf8(item.menu)), QString::fromUtf8(item.submenu));
    if (!action) {
      menu->addSeparator();
      continue;
    }
    action->setText(label);
    if (item.id == kCmdFirstRecentFile) {
      // The recent files take the item's place, numbered from 1.
      QAction* place = menu->addSeparator();
      QObject::connect(menu, &QMenu::aboutToShow, menu, [&frame, &app, menu, place] {
        for (QAction* old : menu->actions())
          if (const int id = old->data().toInt(); id >= kCmdFirstRecentFile && id < kCmdFirstRecentFile + 16)
            menu->removeAction(old);
        const std::vector<std::string> names = RecentFiles(*app.settings);
        for (std::size_t i = 0; i < names.size(); ++i) {
          QAction* entry = frame.command(kCmdFirstRecentFile + static_cast<int>(i));
          entry->setText(
              QStringLiteral("&%1 %2").arg(i + 1).arg(platform::MenuItemName(QString::fromStdString(names[i]))));
          entry->setEnabled(true);
          menu->insertAction(place, entry);
        }
        place->setVisible(!names.empty());
      });
      continue;
    }
    menu->addAction(action);
  }
  top(QString::fromUtf8("ﾌｧｲﾙ(&F)"))->setObjectName(QStringLiteral("file"));
  // The window menu ends with the open windows, numbered from 1, the
  // active one checked; choosing one brings it to the front.
  QMenu* windows = top(QString::fromUtf8("ｳｲﾝﾄﾞｳ(&W)"));
  auto* list = new QActionGroup(windows);
  QObject::connect(windows, &QMenu::aboutToShow, windows, [&frame, windows, list] {
    for (QAction* old : list->actions()) delete old;
    QMdiArea* area = frame.mdi_area();
    const QList<QMdiSubWindow*> subs = area->subWindowList(QMdiArea::CreationOrder);
    if (!subs.isEmpty()) list->addAction(windows->addSeparator());
    for (int i = 0; i < subs.size(); ++i) {
      QMdiSubWindow* sub = subs[i];
      QAction* entry =
          windows->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(platform::MenuItemName(sub->windowTitle())));
      list->addAction(entry);
      entry->setCheckable(true);
      entry->setChecked(sub == area->currentSubWindow());
      QObject::connect(entry, &QAction::triggered, area, [area, sub] {
        area->setActiveSubWindow(sub);
        // The keys go to the chosen window from now on.
        if (sub->widget()) sub->widget()->setFocus();
      });
    }
  });
  // The image and colour menus' items (and so their keys) follow the
  // active image when and as the frame's own commands do (before each key
  // is matched too), not only when they open.
  frame.AddCommandRefresh([image_menu, colour_menu] {
    emit image_menu->aboutToShow();
    emit colour_menu->aboutToShow();
  });
  for (auto& [title, menu] : menus) {
    bar->addMenu(menu);
    QObject::connect(menu, &QMenu::aboutToShow, &frame, &CQRXMainFrame::RefreshCommands);
    if (title == QString::fromUtf8("表示(&V)")) {
      bar->addMenu(image_menu);
      bar->addMenu(colour_menu);
      if (capture) bar->addMenu(capture);
    }
  }
}

}  // namespace

void InstallQrxServices(QrxAppState& state, platform::Profile& profile, bool with_person) {
  QrxAppState* app = &state;
  // The save path and the channel and mask commands use the colour
  // engines ("QCD.DAT" is looked for beside the program).
  static ColourEngineConversions conversions;
  InstallColourEngineServices(*app, conversions);
  InstallImageMenuServices(*app);
  // The paste as a new image reads the clipboard as the other pastes do.
  app->services.read_clipboard_picture = [](HDIB* picture) {
    static QtClipboardSource clipboard;
    return GetDIBFromClipboard(clipboard, picture);
  };
  // Dialogs in windows; a run without a person (a screenshot) keeps
  // them headless, so nothing waits on one.
  if (with_person) {
    ui::InstallQtDialogs();
    // The preference pages' folder and colour choosers and swatch.
    static QtSettingsChoosers choosers;
    SetSettingsChoosers(&choosers);
    InstallSettingsPictures();
  }
  RegisterImageMenuDialogWidgets();
  app->paper_texture_number = profile.GetInt("Brushes", "Texture", 0);
  LoadPaperTexture(FindPapersFolder(), app->paper_texture_number, &app->paper_texture);
  LoadToolSettings(profile, *app);
  // Raw image files ask their layout in the raw options dialog.
  static DialogRawOptionsPrompt raw_prompt;
  app->raw_prompt = &raw_prompt;
}

std::unique_ptr<CQRXMainFrame> MakeQrxMainWindow(QrxAppState& state) {
  QrxAppState* app = &state;
  auto frame = std::make_unique<CQRXMainFrame>(app);
  CQRXMainFrame* frame_ptr = frame.get();
  // The browser's colour tables, small font and volume labels.
  InstallBrowserLook(app->screen_depth, QApplication::font());
  g_image_menu = new ImageMenu(frame_ptr);
  QMenu* image_menu = g_image_menu->BuildMenu(frame_ptr, [frame_ptr]() -> CQRXView* {
    QMdiSubWindow* active = frame_ptr->mdi_area()->currentSubWindow();
    return active ? qobject_cast<CQRXView*>(active->widget()) : nullptr;
  });
  InstallPluginFilters(*frame_ptr, *app, image_menu);
  // "ｶﾗｰ(&C)": the colour commands run as jobs of kind 2 through the
  // same runner; the palette editor's cells take the colour dialog.
  g_image_menu->AddCommandRange(
      kFirstColourCommand, kLastColourCommand, &ColourCommandKind(),
      [](int id, const CQRXDoc& doc) {
        return UpdateColorCommandUI(&doc, static_cast<std::uint32_t>(id));
      });
  {
    ColourCommandDialogs dialogs;
    dialogs.choose_colour = [app_ptr = app](RgbColour initial) {
      return ChooseColourWithCustomColours(*app_ptr->settings, initial);
    };
    dialogs.palette_load = [frame_ptr, app_ptr = app](ImageJobRecord&) {
      const auto choice = AskPaletteLoad(frame_ptr, *app_ptr->settings);
      if (choice) StorePaletteLoadChoice(*app_ptr->settings, *choice);
      return choice.has_value();
    };
    dialogs.palette_save = [app_ptr = app](ImageJobRecord&, std::string* path) {
      const auto choice = AskPaletteSave(nullptr, *app_ptr->settings);
      if (!choice) return false;
      StorePaletteSaveChoice(*app_ptr->settings, *choice);
      *path = choice->path;
      return true;
    };
    dialogs.adjustment = AskColourAdjustment;
    dialogs.reduction = AskColourReduction;
    for (const int id : AdjustmentDialogTemplates()) RegisterPreviewDialogWidgets(id);
    SetColourCommandDialogs(std::move(dialogs));
  }
  QMenu* colour_menu = BuildColourMenu(frame_ptr, [frame_ptr]() -> CQRXView* {
    return ActiveView(*frame_ptr);
  });
  frame->SetNewImageHandler([frame_ptr, app] { OpenImageWindow(*frame_ptr, *app, nullptr); });
  frame->SetOpenHandlers(
      [frame_ptr, app](const std::string& path) { OpenImageWindow(*frame_ptr, *app, &path); },
      [frame_ptr, app](const std::string& folder) { BrowseFolder(*frame_ptr, *app, folder); });
  frame->SetBusyQuery([frame_ptr] {
    for (QMdiSubWindow* sub : frame_ptr->mdi_area()->subWindowList())
      if (auto* window = qobject_cast<CQRXImageWindow*>(sub->widget()))
        if (window->document().IsBusy()) return true;
    if (CBrwsView* browser = FindBrowserView(frame_ptr->mdi_area()))
      if (browser->document().IsBusy()) return true;
    return false;
  });
  frame->SetActiveImageQuery([frame_ptr] {
    QMdiSubWindow* active = frame_ptr->mdi_area()->currentSubWindow();
    return active && qobject_cast<CQRXImageWindow*>(active->widget()) != nullptr;
  });
  // The histogram and the status bar follow the active image.
  QObject::connect(frame->mdi_area(), &QMdiArea::subWindowActivated, frame_ptr,
                   [frame_ptr, app](QMdiSubWindow* sub) {
                     auto* window = sub ? qobject_cast<CQRXImageWindow*>(sub->widget()) : nullptr;
                     if (CBrwsView* browser = sub ? qobject_cast<CBrwsView*>(sub->widget()) : nullptr)
                       ShowBrowserPanes(*frame_ptr, *browser);
                     else
                       ShowDocumentPanes(*frame_ptr, *app, window);
                     if (!window) {
                       frame_ptr->histogram_bar()->ClearDocument();
                       return;
                     }
                     if (auto* view = qobject_cast<CQRXView*>(window)) view->Activate();
                     frame_ptr->histogram_bar()->SetImage(&window->document().image);
                   });
  // The tools: the dispatch lives as long as the frame's views (its
  // holder is destroyed after the MDI area it was created after).
  g_tools = new QtToolDispatch(*app, frame_ptr);
  g_tools->recount_histogram = [frame_ptr] { frame_ptr->histogram_bar()->Recount(); };
  // The pointer's image point and the image under it, in whichever window.
  g_tools->pointer_panes = [frame_ptr, app](const CQRXDoc* doc, ViewPoint p) {
    CImageStatusBar* bar = frame_ptr->image_status_bar();
    if (!doc) {
      bar->ShowPosition(QString());
      bar->ShowImageInfo(QString::fromStdString(ImageInfoText(std::nullopt, false)));
      return;
    }
    bar->ShowPosition(QString::fromStdString(CursorPositionText(p.x, p.y, doc->width, doc->height)));
    bar->ShowImageInfo(
        QString::fromStdString(ImageInfoText(StatusImageOf(*doc), app->undo_mode == kUndoMemory)));
  };
  new ClientAreaPointer(frame->mdi_area()->viewport(), [] {
    if (g_tools) g_tools->dispatch().MouseMove(nullptr, nullptr, false, false, {});
  });
  auto* tools_holder = new QObject(frame_ptr);
  QObject::connect(tools_holder, &QObject::destroyed, [] {
    delete g_tools;
    g_tools = nullptr;
  });
  frame->addToolBarBreak(Qt::TopToolBarArea);
  auto* palette = new CToolPalette(g_tools->dispatch(), frame_ptr);
  g_palette = palette;
  frame->addToolBar(Qt::TopToolBarArea, palette);
  // Full-screen view shows the image with no tool chosen, so a click only
  // leaves it; the tool chosen before comes back with the layout.
  QObject::connect(frame_ptr, &CQRXMainFrame::fullScreenViewChanged, palette,
                   [palette, before = std::make_shared<int>(kToolNone)](bool on) {
                     if (on) {
                       *before = palette->current_tool();
                       palette->SetCurrentTool(kToolNone);
                     } else {
                       palette->SetCurrentTool(*before);
                     }
                   });
  QObject::connect(palette, &CToolPalette::doubleClicked, frame_ptr, [frame_ptr] {
    QMdiSubWindow* active = frame_ptr->mdi_area()->currentSubWindow();
    if (auto* view = active ? qobject_cast<CQRXView*>(active->widget()) : nullptr)
      g_tools->SelectRange(*view);
  });
  // The colour bar: the two drawing colours, the spectrum, and the
  // colour under the cursor over the bar or (with the picker) an image.
  auto* colour_bar = new CColorPaletteBar(*app, frame_ptr);
  g_colour_bar = colour_bar;
  frame->addDockWidget(Qt::LeftDockWidgetArea, colour_bar);
  colour_bar->active_document = [frame_ptr]() -> CQRXDoc* {
    CQRXView* view = ActiveView(*frame_ptr);
    return view ? &view->document() : nullptr;
  };
  colour_bar->edit_palette = [app_ptr = app](CQRXDoc& doc, int index) {
    return EditPaletteFromColourBar(doc, index, [app_ptr](RgbColour initial) {
      return ChooseColourWithCustomColours(*app_ptr->settings, initial);
    });
  };
  RegisterPaletteEditWidgets();
  g_tools->colours_changed = [colour_bar] { colour_bar->InvalidateColorSwatches(); };
  g_tools->colour_under_cursor = [colour_bar](bool shown, RgbColour colour, int index) {
    colour_bar->ShowColorUnderCursor(shown, colour, index);
  };
  QObject::connect(frame->mdi_area(), &QMdiArea::subWindowActivated, colour_bar,
                   &CColorPaletteBar::InvalidateColorSwatches);
  // The style bar follows the palette's tool; its zoom box the active view.
  auto* style_bar = new CStyleBar(*app, frame_ptr);
  g_style_bar = style_bar;
  frame->addToolBar(Qt::TopToolBarArea, style_bar);
  style_bar->active_zoom_step = [frame_ptr]() -> std::optional<int> {
    if (CQRXView* view = ActiveView(*frame_ptr)) return view->zoom_step();
    return std::nullopt;
  };
  style_bar->set_zoom = [frame_ptr](int step) {
    CQRXView* view = ActiveView(*frame_ptr);
    if (!view) return false;
    view->SetZoom(step);
    return true;
  };
  QrxAppState* app_ptr = app;
  style_bar->fill_options = [frame_ptr, app_ptr](int style) {
    CQRXView* view = ActiveView(*frame_ptr);
    RunFillStyleOptions(*app_ptr, style, OpenImageDocuments(*frame_ptr),
                        view ? &view->document().image : nullptr);
  };
  QObject::connect(palette, &CToolPalette::toolChanged, style_bar,
                   [style_bar](int id) { style_bar->SetTool(id); });
  QObject::connect(frame->mdi_area(), &QMdiArea::subWindowActivated, style_bar,
                   [style_bar, frame_ptr] {
                     CQRXView* view = ActiveView(*frame_ptr);
                     style_bar->ShowZoomStep(view ? std::optional<int>(view->zoom_step())
                                                  : std::nullopt);
                   });
  style_bar->SetTool(palette->current_tool());
  for (const int id : FillStyleDialogTemplates()) RegisterPreviewDialogWidgets(id);
  // "ﾂｰﾙ ﾊﾟﾚｯﾄ(&L)" and "ｽﾀｲﾙ ﾊﾞｰ(&E)" show and hide their bars.
  for (auto [id, bar] : {std::pair<int, QToolBar*>{32940, palette}, {32941, style_bar}}) {
    QPointer<QToolBar> guarded(bar);
    frame->SetCommand(
        id, [guarded] { if (guarded) guarded->setVisible(!guarded->isVisible()); },
        [] { return true; }, [guarded] { return guarded && guarded->isVisible(); });
  }
  // "ｶﾗｰ ﾊﾟﾚｯﾄ(&C)" shows and hides the colour bar.
  frame->SetCommand(
      32942, [colour_bar] { colour_bar->setVisible(!colour_bar->isVisible()); },
      [] { return true; }, [colour_bar] { return colour_bar->isVisible(); });
  RouteImageWindowCommands(*frame);
  RouteSettingsCommands(*frame, *app);
  RouteImagePrintCommands(*frame, *app);
  RouteFrameCommands(*frame, *app);
  BuildMainMenus(*frame, *app, image_menu, colour_menu);
  frame->RestoreBarLayout(true);
  return frame;
}

void OpenFromCommandLine(CQRXMainFrame& window, QrxAppState& state, const QrxCommandLine& line) {
  CQRXMainFrame* frame = &window;
  QrxAppState* app = &state;
  std::string target;
  switch (line.Decide(&IsFolder, &target)) {
    case QrxCommandLine::Action::kNothing:
      break;
    case QrxCommandLine::Action::kNewImage:
      OpenImageWindow(*frame, *app, nullptr);
      break;
    case QrxCommandLine::Action::kBrowse:
      BrowseFolder(*frame, *app, target);
      break;
    case QrxCommandLine::Action::kOpenFolder:
    case QrxCommandLine::Action::kOpenFile: {
      // Each file or folder named opens, in its order; in a run without a
      // person each message names the file it is about.
      auto* unattended = dynamic_cast<platform::UnattendedUserServices*>(&platform::UserServices());
      const std::string subject = unattended ? unattended->subject() : std::string();
      for (std::string file : line.files) {
        // A name relative to the folder the program started in is made
        // whole before the document, its title or the recent files keep it.
        std::error_code error;
        if (const auto whole = std::filesystem::absolute(file, error); !error)
          file = whole.lexically_normal().string();
        if (unattended) unattended->set_subject(std::filesystem::path(file).filename().string());
        if (IsFolder(file)) BrowseFolder(*frame, *app, file);
        else OpenImageWindow(*frame, *app, &file);
      }
      if (unattended) unattended->set_subject(subject);
      break;
    }
  }
}

}  // namespace imageeditor
