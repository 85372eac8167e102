#include <sys/stat.h>

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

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
#include "platform/qt/program_main.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/qt/dialog_widget.h"

namespace {

using namespace imageeditor;

constexpr const char* kRegistryKey = "Software\\TARQ\\Pixmere";

bool IsFolder(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The image panes of the status bar (size, depth, undo) for the window's
// document, or cleared without one.
void ShowDocumentPanes(CQRXMainFrame& frame, const QrxAppState& app, CQRXImageWindow* window) {
  if (!window) {
    frame.image_status_bar()->ShowDocumentPanes(std::nullopt, false);
    return;
  }
  const CQRXDoc& doc = window->document();
  std::optional<StatusImage> image;
  if (doc.image) image = StatusImage{doc.width, doc.height, doc.bits};
  frame.image_status_bar()->ShowDocumentPanes(image, app.undo_mode == kUndoMemory);
}

CQRXView* ActiveView(CQRXMainFrame& frame) {
  QMdiSubWindow* sub = frame.mdi_area()->activeSubWindow();
  return sub ? qobject_cast<CQRXView*>(sub->widget()) : nullptr;
}

// The frame's items of the commands an image view runs go to the active
// view and follow its enabling (refreshed when another window becomes
// active, when the clipboard changes and after each command).
void RouteViewCommands(CQRXMainFrame& frame) {
  static const int kViewCommands[] = {kCmdActualSize, kCmdPasteAsNewSelection,
                                      kCmdPasteTransparent, kCmdImageInformation,
                                      32839, 32843, 32844};  // colour commands: routed on
  const auto refresh = [&frame] {
    CQRXView* view = ActiveView(frame);
    for (const int id : kViewCommands)
      if (QAction* action = frame.command(id)) action->setEnabled(view && view->IsCommandEnabled(id));
  };
  for (const int id : kViewCommands) {
    QAction* action = frame.command(id);
    if (!action) continue;
    QObject::connect(action, &QAction::triggered, &frame, [&frame, id, refresh] {
      if (CQRXView* view = ActiveView(frame)) view->OnCommand(id);
      refresh();
    });
  }
  QObject::connect(frame.mdi_area(), &QMdiArea::subWindowActivated, &frame, refresh);
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &frame, refresh);
  refresh();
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

bool OpenImageWindow(CQRXMainFrame& frame, QrxAppState& app, const std::string* path) {
  CQRXImageWindow* window = new CQRXView(app);
  window->open_documents = [&frame] { return OpenImageDocuments(frame); };
  window->new_file_command = [&frame, &app] { OpenImageWindow(frame, app, nullptr); };
  const bool made = path ? window->document().OnOpenDocument(*path)
                         : window->document().CreateNewImage();
  if (!made) {
    delete window;
    return false;
  }
  if (auto* view = qobject_cast<CQRXView*>(window)) {
    view->SetToolDispatch(g_tools);
    // Job progress and dragged rectangles go to the status bar.
    CImageStatusBar* bar = frame.image_status_bar();
    QObject::connect(view, &CQRXView::progressText, bar, &CImageStatusBar::ShowProgressPane);
    QObject::connect(view, &CQRXView::progressChanged, bar, &CImageStatusBar::SetProgress);
    QObject::connect(view, &CQRXView::positionText, bar, &CImageStatusBar::ShowPosition);
    // A job that changed the image's size or depth shows them.
    QObject::connect(view, &CQRXView::imagePanesChanged, bar, [&frame, &app, view] {
      if (ActiveView(frame) == view) ShowDocumentPanes(frame, app, view);
    });
    QObject::connect(view, &CQRXView::zoomShown, view, [&frame, view](int step) {
      if (g_style_bar && ActiveView(frame) == view) g_style_bar->ShowZoomStep(step);
    });
    QObject::connect(view, &CQRXView::colourSwatchesStale, view, [] {
      if (g_colour_bar) g_colour_bar->InvalidateColorSwatches();
    });
  }
  QMdiSubWindow* sub = frame.mdi_area()->addSubWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  window->ImageChanged();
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
    // An empty text ends the scan: the panes show no image again.
    if (text.empty()) frame.image_status_bar()->ShowDocumentPanes(std::nullopt, false);
    else frame.image_status_bar()->ShowProgressPane(QString::fromStdString(text));
  };
  services.progress = [&frame](int percent) { frame.image_status_bar()->SetProgress(percent); };
  services.preferences = [&frame, &app](int page) { ShowPreferencesWithEffects(frame, app, page); };
  ShowFolderInBrowser(frame.mdi_area(), *app.registry, *app.settings, folder, services);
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
void AddSettingsMenu(CQRXMainFrame& frame, QrxAppState& app) {
  QMenu* file = nullptr;
  for (QAction* action : frame.menuBar()->actions())
    if (action->menu() && action->menu()->objectName() == QLatin1String("file")) file = action->menu();
  if (!file) {
    file = new QMenu(QStringLiteral("ﾌｧｲﾙ(&F)"), &frame);
    file->setObjectName(QStringLiteral("file"));
    frame.menuBar()->insertMenu(frame.menuBar()->actions().value(0), file);
  }
  QMenu* settings = file->addMenu(QStringLiteral("環境設定(&F)"));
  QAction* preferences = settings->addAction(QStringLiteral("一般設定(&G)..."));
  preferences->setData(kCmdPreferences);
  QObject::connect(preferences, &QAction::triggered, &frame,
                   [&frame, &app] { ShowPreferencesWithEffects(frame, app, 0); });
  QAction* formats = settings->addAction(QStringLiteral("ﾌｧｲﾙ ﾌｫｰﾏｯﾄの設定(&F)..."));
  formats->setData(kCmdFormatSettings);
  QObject::connect(formats, &QAction::triggered, &frame, [&frame, &app] {
    QMdiSubWindow* sub = frame.mdi_area()->activeSubWindow();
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
void AddImagePrintMenu(CQRXMainFrame& frame, QrxAppState& app) {
  QMenu* file = nullptr;
  for (QAction* action : frame.menuBar()->actions())
    if (action->menu() && action->menu()->objectName() == QLatin1String("file")) file = action->menu();
  if (!file) return;
  const auto active_document = [&frame]() -> CQRXDoc* {
    QMdiSubWindow* sub = frame.mdi_area()->activeSubWindow();
    auto* window = sub ? qobject_cast<CQRXImageWindow*>(sub->widget()) : nullptr;
    return window ? &window->document() : nullptr;
  };
  file->addSeparator();
  std::vector<QAction*> actions;
  for (const auto& [id, text] : {std::pair<int, const char*>{kCmdImagePageSetup, "ﾍﾟｰｼﾞ設定(&U)..."},
                                 {kCmdImagePrint, "印刷(&P)..."},
                                 {kCmdImagePrintPreview, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"}}) {
    QAction* action = frame.command(id);
    if (!action) {
      action = new QAction(QString::fromUtf8(text), &frame);
      action->setData(id);
    }
    if (id == kCmdImagePrint) action->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    file->addAction(action);
    actions.push_back(action);
  }
  const auto refresh = [actions, active_document] {
    CQRXDoc* doc = active_document();
    for (QAction* action : actions)
      action->setEnabled(doc && ImagePrintCommandEnabled(action->data().toInt(), *doc));
  };
  for (QAction* action : actions) {
    QObject::connect(action, &QAction::triggered, &frame, [&frame, &app, action, active_document, refresh] {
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
        QMdiSubWindow* sub = frame.mdi_area()->activeSubWindow();
        ShowDocumentPanes(frame, app, sub ? qobject_cast<CQRXImageWindow*>(sub->widget()) : nullptr);
      };
      services.progress = [&frame](int percent) { frame.image_status_bar()->SetProgress(percent); };
      RunImagePrintCommand(action->data().toInt(), *doc, *app.settings, ApplicationPrinter(), services);
      refresh();
    });
  }
  QObject::connect(frame.mdi_area(), &QMdiArea::subWindowActivated, &frame, refresh);
  QObject::connect(file, &QMenu::aboutToShow, &frame, refresh);
  refresh();
}

}  // namespace

int main(int argc, char** argv) {
  // The program's own switches and names go to its command line; the shared
  // options (--help, --version, --screenshot FILE) to the common runner.
  std::vector<std::string> own;
  std::vector<char*> shared = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      shared.push_back(argv[i]);
    } else if (arg == "--screenshot") {
      shared.push_back(argv[i]);
      if (i + 1 < argc) shared.push_back(argv[++i]);
    } else {
      own.push_back(arg);
    }
  }
  const QrxCommandLine line = ParseQrxCommandLine(own);

  std::unique_ptr<platform::SettingsStore> store;
  std::unique_ptr<platform::Profile> profile;
  std::unique_ptr<QrxAppState> app;
  std::unique_ptr<QrxSplash> splash;
  const platform::ProgramInfo info{"qrx", "QRX",
                                   "Raster image editor: view, paint, retouch, filter, convert"};
  const int result = platform::RunProgram(
      static_cast<int>(shared.size()), shared.data(), info,
      [&](const platform::ProgramArguments& args) -> std::unique_ptr<QWidget> {
        // A screenshot run works on an in-memory copy of the settings.
        const auto file = platform::SettingsStore::DefaultFile("qrx");
        if (args.screenshot.empty()) {
          store = std::make_unique<platform::SettingsStore>(file);
        } else {
          store = std::make_unique<platform::SettingsStore>();
          const platform::SettingsStore stored(file);
          if (stored.KeyExists(kRegistryKey)) store->ReplaceKeyTree(kRegistryKey, stored, kRegistryKey);
        }
        profile = std::make_unique<platform::Profile>(*store, kRegistryKey);
        platform::SetAppProfile(profile.get());
        MigrateQrxSettings(*profile);
        app = std::make_unique<QrxAppState>(*profile);
        // The save path and the channel and mask commands use the colour
        // engines ("QCD.DAT" is looked for beside the program).
        static ColourEngineConversions conversions;
        InstallColourEngineServices(*app, conversions);
        InstallImageMenuServices(*app);
        // Dialogs in windows; a run without a person (a screenshot) keeps
        // them headless, so nothing waits on one.
        if (args.screenshot.empty()) {
          ui::InstallQtDialogs();
          // The preference pages' folder and colour choosers and swatch.
          static QtSettingsChoosers choosers;
          SetSettingsChoosers(&choosers);
          InstallSettingsPictures();
        }
        RegisterImageMenuDialogWidgets();
        app->paper_texture_number = profile->GetInt("Brushes", "Texture", 0);
        LoadPaperTexture(FindPapersFolder(), app->paper_texture_number, &app->paper_texture);
        LoadToolSettings(*profile, *app);
        // Raw image files ask their layout in the raw options dialog.
        static DialogRawOptionsPrompt raw_prompt;
        app->raw_prompt = &raw_prompt;

        // The start-up picture, while the main window is made ("General",
        // "SSS"); never in a run without a person.
        splash = std::make_unique<QrxSplash>(args.screenshot.empty() &&
                                             profile->GetInt("General", "SSS", 1) != 0);
        splash->Show();
        auto frame = std::make_unique<CQRXMainFrame>(app.get());
        CQRXMainFrame* frame_ptr = frame.get();
        // The browser's colour tables, small font and volume labels.
        InstallBrowserLook(app->screen_depth, QApplication::font());
        g_image_menu = new ImageMenu(frame_ptr);
        QMenu* image_menu = g_image_menu->BuildMenu(frame_ptr, [frame_ptr]() -> CQRXView* {
          QMdiSubWindow* active = frame_ptr->mdi_area()->activeSubWindow();
          return active ? qobject_cast<CQRXView*>(active->widget()) : nullptr;
        });
        frame->menuBar()->addMenu(image_menu);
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
          dialogs.choose_colour = [app_ptr = app.get()](RgbColour initial) {
            return ChooseColourWithCustomColours(*app_ptr->settings, initial);
          };
          dialogs.palette_load = [frame_ptr, app_ptr = app.get()](ImageJobRecord&) {
            const auto choice = AskPaletteLoad(frame_ptr, *app_ptr->settings);
            if (choice) StorePaletteLoadChoice(*app_ptr->settings, *choice);
            return choice.has_value();
          };
          dialogs.palette_save = [app_ptr = app.get()](ImageJobRecord&, std::string* path) {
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
        frame->menuBar()->addMenu(BuildColourMenu(frame_ptr, [frame_ptr]() -> CQRXView* {
          return ActiveView(*frame_ptr);
        }));
        frame->SetNewImageHandler([frame_ptr, &app] { OpenImageWindow(*frame_ptr, *app, nullptr); });
        frame->SetOpenHandlers(
            [frame_ptr, &app](const std::string& path) { OpenImageWindow(*frame_ptr, *app, &path); },
            [frame_ptr, &app](const std::string& folder) { BrowseFolder(*frame_ptr, *app, folder); });
        frame->SetBusyQuery([frame_ptr] {
          for (QMdiSubWindow* sub : frame_ptr->mdi_area()->subWindowList())
            if (auto* window = qobject_cast<CQRXImageWindow*>(sub->widget()))
              if (window->document().IsBusy()) return true;
          if (CBrwsView* browser = FindBrowserView(frame_ptr->mdi_area()))
            if (browser->document().IsBusy()) return true;
          return false;
        });
        frame->SetActiveImageQuery([frame_ptr] {
          QMdiSubWindow* active = frame_ptr->mdi_area()->activeSubWindow();
          return active && qobject_cast<CQRXImageWindow*>(active->widget()) != nullptr;
        });
        // The histogram and the status bar follow the active image.
        QObject::connect(frame->mdi_area(), &QMdiArea::subWindowActivated, frame_ptr,
                         [frame_ptr, &app](QMdiSubWindow* sub) {
                           auto* window = sub ? qobject_cast<CQRXImageWindow*>(sub->widget()) : nullptr;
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
        auto* tools_holder = new QObject(frame_ptr);
        QObject::connect(tools_holder, &QObject::destroyed, [] {
          delete g_tools;
          g_tools = nullptr;
        });
        frame->addToolBarBreak(Qt::TopToolBarArea);
        auto* palette = new CToolPalette(g_tools->dispatch(), frame_ptr);
        g_palette = palette;
        frame->addToolBar(Qt::TopToolBarArea, palette);
        QObject::connect(palette, &CToolPalette::doubleClicked, frame_ptr, [frame_ptr] {
          QMdiSubWindow* active = frame_ptr->mdi_area()->activeSubWindow();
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
        colour_bar->edit_palette = [app_ptr = app.get()](CQRXDoc& doc, int index) {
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
        QrxAppState* app_ptr = app.get();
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
          QAction* item = frame->command(id);
          if (!item) continue;
          item->setCheckable(true);
          item->setEnabled(true);
          item->setChecked(true);
          QObject::connect(item, &QAction::triggered, bar, &QToolBar::setVisible);
          QObject::connect(bar, &QToolBar::visibilityChanged, item, &QAction::setChecked);
        }
        RouteViewCommands(*frame);
        AddSettingsMenu(*frame, *app);
        AddImagePrintMenu(*frame, *app);
        frame->RestoreBarLayout(true);

        std::string target;
        switch (line.Decide(&IsFolder, &target)) {
          case QrxCommandLine::Action::kNothing:
            break;
          case QrxCommandLine::Action::kNewImage:
            OpenImageWindow(*frame, *app, nullptr);
            break;
          case QrxCommandLine::Action::kBrowse:
          case QrxCommandLine::Action::kOpenFolder:
            BrowseFolder(*frame, *app, target);
            break;
          case QrxCommandLine::Action::kOpenFile:
            OpenImageWindow(*frame, *app, &target);
            break;
        }
        // The main window is ready once the event loop runs.
        QTimer::singleShot(0, splash.get(), [&splash] { splash->CloseWhenReady(); });
        return frame;
      });
  if (store && !store->file().empty()) store->Save();
  platform::SetAppProfile(nullptr);
  return result;
}
