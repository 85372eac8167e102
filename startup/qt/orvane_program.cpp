#include "startup/qt/orvane_program.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/clipboard_commands.h"
#include "app/document_application.h"
#include "app/document_commands.h"
#include "app/environment_commands.h"
#include "app/user_profile_dialog.h"
#include "app/command_popup.h"
#include "app/toolbars.h"
#include "app/orvane_app.h"
#include "app/start_options.h"
#include "app/key_assign_dialog.h"
#include "app/qt/archive_command_host.h"
#include "commands/optcmd/qt/attribute_pick_widgets.h"
#include "commands/optcmd/qt/popup_editor_dialog.h"
#include "app/qt/customise_widgets.h"
#include "app/qt/clipboard_pictures.h"
#include "startup/qt/drawing_file_hooks.h"
#include "app/qt/drawing_image_files.h"
#include "app/qt/drawing_settings_host.h"
#include "startup/qt/overlay_manage_host.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/file_browser_host.h"
#include "app/qt/main_window.h"
#include "app/qt/paste_special_dialog.h"
#include "startup/qt/tablet_services.h"
#include "app/qt/tool_pictures.h"
#include "app/qt/user_profile_widgets.h"
#include "app/qt/jump_services.h"
#include "app/qt/automation_service.h"
#include "app/jump_command.h"
#include "app/qt/qt_app_host.h"
#include "app/qt/qt_input_events.h"
#include "app/qt/splash_window.h"
#include "app/option_command_menus.h"
#include "commands/optcmd/option_commands_setup.h"
#include "commands/optcmd/plugin_fault.h"
#include "commands/annotation/arrow_command.h"
#include "commands/annotation/qt/annotation_widgets.h"
#include "analysis/measure/measure_commands.h"
#include "analysis/sunshadow/qt/chart_list_view.h"
#include "analysis/sunshadow/sun_command.h"
#include "analysis/takeoff/adding_master.h"
#include "analysis/takeoff/qt/takeoff_widgets.h"
#include "commands/arch/arch_commands.h"
#include "commands/document/document_commands.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/qt/model3d_dialog_widgets.h"
#include "commands/arch/qt/arch_dialog_widgets.h"
#include "commands/draw/draw_commands.h"
#include "commands/edit/edit_commands.h"
#include "commands/edit/property/property_command.h"
#include "commands/edit/property/qt/property_sheet_widgets.h"
#include "commands/edit/qt/edit_dialog_widgets.h"
#include "commands/text/numeric_text_command.h"
#include "commands/text/qt/text_command_widgets.h"
#include "commands/text/style_commands.h"
#include "commands/text/text_tally.h"
#include "commands/text/text_change_command.h"
#include "commands/text/text_command.h"
#include "commands/text/text_edit_command.h"
#include "commands/text/text_count_command.h"
#include "commands/text/text_replace_command.h"
#include "commands/text/text_sum_command.h"
#include "commands/text/text_to_lines_command.h"
#include "app/style_dialog_host.h"
#include "text/dialogs/qt/text_dialog_widgets.h"
#include "ui/qt/file_filters.h"
#include "platform/messages.h"
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include "commands/draw/qt/draw_dialog_widgets.h"
#include "commands/layer/blocks/block_commands.h"
#include "commands/layer/blocks/qt/block_widgets.h"
#include "commands/layer/attribute_commands.h"
#include "commands/layer/qt/attribute_palette_window.h"
#include "commands/layer/qt/attribute_widgets.h"
#include "commands/layer/qt/layer_widgets.h"
#include "commands/picture/picture_commands.h"
#include "commands/tablet/digitize_command.h"
#include "commands/picture/qt/picture_widgets.h"
#include "ui/qt/color_dialogs.h"
#include "app/view_input_adapters.h"
#include "display3d/hide_line_command.h"
#include "display3d/perspective_command.h"
#include "display3d/qt/walk_through_player.h"
#include "display3d/zbuffer_part_command.h"
#include "document/dialogs/qt/record_dump_window.h"
#include "exchange/dwg/dwg_exchange_factory.h"
#include "exchange/jwc/qt/jwc_sheets_window.h"
#include "exchange/sxf/sxf_converter.h"
#include "exchange/dwg/qt/import_sheet_window.h"
#include "exchange/dwg/writer/qt/dwg_out_sheet_window.h"
#include "commands/navigation/zoom_commands.h"
#include "fileio/dialogs/old_file_dialogs.h"
#include "fileio/dialogs/qt/old_file_dialog_widgets.h"
#include "fileio/file_hooks.h"
#include "fileio/mpp_file_converter.h"
#include "fileio/new_drawing.h"
#include "geometry/vector_font/vector_font.h"
#include "platform/qt/program_main.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_sound.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/qt/settings_file_keeper.h"
#include "platform/settings_store.h"
#include "fileio/native_files.h"
#include "platform/unattended_user_services.h"
#include "platform/user_services.h"
#include "fileio/interrupted_saves.h"
#include "render/drawing_render_file.h"
#include "render/files/file_types.h"
#include "render/qt/raytrace_window.h"
#include "render/qt/rendering_menu.h"
#include "render/qt/render_dialog_widgets.h"
#include "text/font_list.h"
#include "text/qt/qt_font_list.h"
#include "render/background/qt/background_widgets.h"
#include "render/library/qt/property_dialog_widgets.h"
#include "render/library/qt/table_dialog_widgets.h"
#include "render/library/qt/import_list_views.h"
#include "render/library/qt/library_pane.h"
#include "render/fog/qt/fog_widgets.h"
#include "render/lights/qt/light_editor_widgets.h"
#include "render/rendering_commands.h"
#include "render/rset_command.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/small_controls.h"
#include "commands/print/print_range_commands.h"
#include "commands/print/qt/print_range_widgets.h"

namespace {

// Passes every message box on to the services in force, counting them.
class CountedMessages : public platform::UserServiceSink {
 public:
  explicit CountedMessages(platform::UserServiceSink* next) : next_(next) {}
  int MessageBox(std::string_view text, std::string_view caption, unsigned style) override {
    ++shown;
    return next_->MessageBox(text, caption, style);
  }
  void Beep(unsigned kind) override { next_->Beep(kind); }
  void SetStatusText(std::string_view text) override { next_->SetStatusText(text); }
  void SetPromptText(std::string_view text) override { next_->SetPromptText(text); }
  int shown = 0;

 private:
  platform::UserServiceSink* next_;
};

// A file named on the command line, relative to the folder the program
// started in, as a whole path.
std::filesystem::path CommandLinePath(const std::string& file) {
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(file, error);
  return error ? std::filesystem::path(file) : whole.lexically_normal();
}

}  // namespace

struct OrvaneProgram::State {
  QtAppHost host;
  QtInputEventSource input_events;
  std::unique_ptr<platform::SettingsStore> store;
  std::unique_ptr<platform::SettingsFileKeeper> settings_file;
  std::unique_ptr<platform::Profile> profile;
  std::unique_ptr<command::optcmd::PluginRegistry> option_plugins;
  std::unique_ptr<COrvaneApp> app;
  // What the drawings ask of the application (undo levels, idle selection,
  // the running command), answered from the settings just read.
  std::unique_ptr<AppDocumentApplication> document_app;
  // Started for another program: the automation objects on the session bus.
  AutomationHandle automation;
  bool started = false;
  bool finished = false;

  std::unique_ptr<QWidget> Start(const platform::ProgramArguments& args, const StartOptions& options);
  void Finish();
};

const platform::ProgramInfo& OrvaneProgramInfo() {
  static const platform::ProgramInfo info{"orvane", "ORVANE",
                                          "2D/3D architectural CAD: drawings, 3D models, rendering"};
  return info;
}

OrvaneProgram::OrvaneProgram() : state_(std::make_unique<State>()) {}

OrvaneProgram::~OrvaneProgram() { Finish(); }

std::unique_ptr<QWidget> OrvaneProgram::Start(const platform::ProgramArguments& args,
                                              const StartOptions& options) {
  // The registrations below fill tables for the whole process, once.
  if (state_->started) return nullptr;
  state_->started = true;
  return state_->Start(args, options);
}

void OrvaneProgram::Finish() { state_->Finish(); }

COrvaneApp* OrvaneProgram::app() const { return state_->app.get(); }

std::unique_ptr<QWidget> OrvaneProgram::State::Start(const platform::ProgramArguments& args,
                                                     const StartOptions& options) {
  // A screenshot run starts from a copy of the stored settings, kept in
  // memory, and leaves the user's file alone.
  if (args.screenshot.empty()) {
    store = std::make_unique<platform::SettingsStore>(
        platform::SettingsStore::DefaultFile("orvane"));
    // What the program writes into its settings while it runs (the
    // environment settings applied, the popup editor's OK, a dialog's
    // place) is in the file when the event is over, not only at the exit.
    settings_file = std::make_unique<platform::SettingsFileKeeper>(*store);
  } else {
    store = std::make_unique<platform::SettingsStore>();
    const platform::SettingsStore stored(platform::SettingsStore::DefaultFile("orvane"));
    if (stored.KeyExists(kAppRegistryPath))
      store->ReplaceKeyTree(kAppRegistryPath, stored, kAppRegistryPath);
  }
  profile = std::make_unique<platform::Profile>(*store, std::string(kAppRegistryPath));
  platform::SetAppProfile(profile.get());
  // The option-command plug-ins are recorded beside the program's key, not in it.
  option_plugins = std::make_unique<command::optcmd::PluginRegistry>(*store);
  command::optcmd::RegisterOptionCommands(
      *option_plugins, [](std::string_view filter, std::string_view default_name) -> std::string {
        const QString chosen = QFileDialog::getOpenFileName(
            nullptr, QString(), QString::fromUtf8(default_name.data(),
                                                                        static_cast<int>(default_name.size())),
            ui::QtFilter(std::string(filter)));
        return chosen.toStdString();
      });
  // The popup editor registers the plug-ins it places in the same registry.
  app::RegisterPopupEditorDialog([registry = option_plugins.get()](app::CommandPopupMenu& popup,
                                                                   app::OptionCommandRecords& records,
                                                                   int icon_size, int use_3d) {
    return command::optcmd::RunPopupEditorDialog(popup, records, *registry, {icon_size, use_3d, {}, {}},
                                                 QApplication::activeWindow());
  });
  // Option commands named by an environment file are checked and recorded
  // again by the host, which runs none of their code.
  app::SetEnvironmentOptionCommandHost(
      [registry = option_plugins.get()](OptionCommandRecord& record) {
        return registry->ReregisterOptionCommand(record);
      });
  commands::draw::RegisterDrawCommands();
  commands::arch::RegisterArchCommands();
  commands::model3d::RegisterModel3dCommands();
  analysis::measure::RegisterMeasureCommands();
  analysis::takeoff::RegisterTakeOffCommands();
  analysis::sunshadow::RegisterSunShadowCommands();
  analysis::sunshadow::RegisterChartListView();
  analysis::takeoff::RegisterTakeOffWidgets(
      [](int id) { return OwnCommandPicture(id, 16, app::IconSet::SmallPlain); });
  if (args.screenshot.empty()) analysis::takeoff::InstallQtTakeOffFileDialogs();
  commands::annotation::RegisterAnnotationCommands();
  commands::edit::RegisterEditCommands();
  commands::edit::property::RegisterPropertyCommand();
  commands::text::RegisterTextStyleCommands();
  commands::text::RegisterTextCommand();
  commands::text::RegisterTextChangeCommand();
  commands::text::RegisterNumericTextCommand();
  commands::text::RegisterTextEditCommand();
  commands::text::RegisterTextToLinesCommand();
  commands::text::RegisterTextCountCommand();
  commands::text::RegisterTextReplaceCommand();
  commands::text::RegisterTextSumCommand();
  commands::layer::RegisterLayerCommands();
  commands::layer::RegisterBlockCommands();
  commands::picture::RegisterPictureCommands();
  commands::tablet::RegisterTabletCommands();
  commands::layer::InstallBlockDialogWidgets();
  commands::layer::RegisterAttributeDialogWidgets();
  commands::layer::RegisterLayerDialogWidgets();
  ui::RegisterColorDialogWidgets();
  view::input::AppInputAdapter::DefaultAttributePick() = [](command::CCommand* command, int picked,
                                                              int member) {
    if (auto* active = dynamic_cast<commands::layer::CAttribActive*>(command)) active->SetPicked(picked, member);
  };
  RegisterDocumentCommands();
  view::print::RegisterPrintRangeCommands();
  view::print::RegisterPrintRangeWidgets();
  render::RegisterRenderCommands();
  render::RegisterRenderingMenuCommands();
  render::fog::InstallFogWidgets();
  // The spot light's and the attenuation's preview, cone and curve.
  render::lights::InstallLightEditorWidgets();
  render::background::InstallBackgroundWidgets();
  render::library::InstallPropertyDialogWidgets();
  render::library::InstallTableDialogWidgets();
  render::library::InstallImportDialogWidgets();
  render::library::InstallLightLibraryWidgets();
  render::library::InstallMaterialLibraryWidgets();
  view::navigation::RegisterNavigationCommands();
  display3d::RegisterDisplay3DCommands();
  display3d::RegisterCameraCommands();
  display3d::InstallWalkThroughPlayer();
  app = std::make_unique<COrvaneApp>(&host);
  document_app = std::make_unique<AppDocumentApplication>(*app);
  document::SetDocumentApplication(document_app.get());
  // Commands that wait for input synchronously take it from the event loop.
  app->SetEventSource(&input_events);
  InstallDrawingViews(*app);
  // Drawings saved under ".BMP" or ".TIF" become pictures of their view.
  InstallDrawingImageFiles(*app);
  ui::InstallQtDialogs();
  commands::draw::InstallDrawDialogWidgets();
  commands::arch::InstallArchDialogWidgets();
  // The plane-kind buttons of the 3D mirror's dialog.
  commands::model3d::InstallModel3dDialogWidgets();
  commands::edit::InstallEditDialogWidgets();
  commands::edit::property::InstallPropertySheetWidgets();
  text::InstallQtTextDialogs();
  commands::text::InstallQtTextCommandDialogs();
  // The style import's file dialog (drawings, string 40001).
  AppStyleDialogHost::FileChooser() = [](const std::string& folder, std::string* path) {
    const QString chosen = QFileDialog::getOpenFileName(
        nullptr, QString(), QString::fromStdString(folder),
        ui::QtFilter(std::string(platform::MessageText(40001))));
    if (chosen.isEmpty()) return false;
    *path = chosen.toStdString();
    return true;
  };
  commands::annotation::InstallQtAnnotationDialogs();
  commands::picture::InstallPictureDialogWidgets();
  // The main window's title carries the program's name before the active
  // drawing's ("ORVANE - PLAN.MPZ"): the window system is not to add it
  // again after it.
  QGuiApplication::setApplicationDisplayName(QString());
  auto frame = std::make_unique<CMainFrame>(app.get());
  InstallDrawingSettings(frame.get(), app.get());
  InstallOverlayManage(frame.get(), app.get());
  InstallArchiveCommands(frame.get());
  RegisterKeyAssignCommand();
  // USERPROFILE: a profile carries the frame's tool bars and popup pages.
  app::RegisterUserProfileCommand();
  app::RegisterEnvironmentCommand();
  app::RegisterJumpCommand();
  InstallQtJumpServices();
  InstallUserProfileWidgets();
  {
    CMainFrame* profile_frame = frame.get();
    app::UserProfileFrameHooks& hooks = app::TheUserProfileFrameHooks();
    hooks.save_layout = [profile_frame] { profile_frame->StorePlacement(); };
    hooks.load_layout = [profile_frame, app = app.get()] {
      if (profile_frame->tool_bar_set()) profile_frame->tool_bar_set()->Load(app->profile());
      if (profile_frame->popup_menu()) profile_frame->popup_menu()->LoadSettings(app->profile());
    };
    hooks.rebuild_layout = [profile_frame] {
      profile_frame->RebuildToolBars();
      profile_frame->RebuildPopupWindow();
    };
    hooks.popup_menu = [profile_frame] { return profile_frame->popup_menu(); };
  }
  RegisterCustomiseWidgets();
  RegisterAttributePickWidgets();
  InstallFileBrowser(frame.get(), app.get());
  // DIGITIZE reads the tablet through Qt; its dialog sits over the frame.
  InstallTabletServices(frame.get());
  // The attribute palette: hidden at its stored place until command 33050.
  CMainFrame* palette_frame = frame.get();
  frame->SetAttributePalette(std::make_unique<commands::layer::AttributePaletteWindow>(
      palette_frame, [palette_frame] { palette_frame->RefreshAttributes(); }));
  host.destroy_browser_windows = [] {
    if (FileBrowserHost* browsers = GetFileBrowserHost()) browsers->windows().DestroyAll();
  };
  InstallRecordDump(*app);
  document::InstallQtRecordDump();
  geometry::LoadVectorFontResource();
  fileio::InstallOldFormatConverters();
  // DXF drawings open through the exchange; its progress windows belong
  // to the main window.
  QWidget* progress_owner = frame.get();
  ui::SetProgressWindowMaker([progress_owner]() -> std::unique_ptr<ui::ProgressWindow> {
    return std::make_unique<ui::ProgressDialog>(progress_owner);
  });
  exchange::dwg::ExchangeEnvironment exchange_environment;
  exchange_environment.make_progress = &ui::MakeProgressWindow;
  COrvaneApp* text_style_owner = app.get();
  exchange_environment.default_text_style = [text_style_owner](document::TextStyle* style) {
    text_style_owner->GetDefaultTextStyle(style);
  };
  // The import sheet and the export option sheet ask the user first; a
  // screenshot run asks nobody.
  exchange_environment.import_sheet = args.screenshot.empty();
  exchange_environment.show_export_sheet = args.screenshot.empty();
  exchange::dwg::InstallQtImportSheet();
  exchange::dwg::InstallQtDwgOutSheet();
  exchange::dwg::InstallDwgExchange(exchange_environment);
  // JWC drawings: the option sheets ask first, except in a screenshot run.
  static exchange::jwc::QtJwcSettingFileChooser jwc_chooser(frame.get());
  static exchange::jwc::JwcDialogSheets jwc_sheets(&jwc_chooser);
  exchange::jwc::InstallQtJwcSheets(LineTypePatternPicture);
  exchange::jwc::InstallJwcConverter(args.screenshot.empty() ? &jwc_sheets : nullptr);
  // SXF drawings (SFC form): the option dialogs ask first, except in a
  // screenshot run.
  static exchange::sxf::SxfModalDialogs sxf_dialogs;
  exchange::sxf::InstallSxfConverter(args.screenshot.empty() ? &sxf_dialogs : nullptr);
  // Every drawing opened or saved reads or writes its render file; a
  // native save's header takes the main view and the hidden-surface
  // settings.
  static AppFileHooks file_hooks;
  file_hooks.SetApp(app.get());
  fileio::SetFileHooks(&file_hooks);
  // One font list for the checks, the measurer and the font combos; the
  // read dialogs of the older formats list its faces.
  text::BuildFontList();
  static std::vector<ui::FontEntry> fonts;
  for (const text::FontListEntry& font : text::FontList())
    fonts.push_back({platform::Cp932ToUtf8(font.face), font.type});
  fileio::InstallOldFileDialogs(&fonts);
  fileio::RegisterOldFileDialogWidgets();
  // Copy, cut and paste carry the record forms and text on the system
  // clipboard.
  platform::InstallQtClipboard();
  // WAV files (the end of a rendering, the settings' sound test).
  platform::InstallQtSound();
  static ClipboardCommandHost clipboard_host;
  CMainFrame* main_frame = frame.get();
  clipboard_host.current_command_id = [this] { return app->current_command_id(); };
  clipboard_host.file_state = [main_frame](const document::COrvaneDoc* doc) {
    return main_frame->FileStateOf(doc);
  };
  clipboard_host.hand_text = commands::text::HandTextToTextCommand;
  clipboard_host.render_pictures = RenderCopyPicturesOf;
  clipboard_host.choose_paste_kind = [main_frame](const std::vector<PasteSpecialChoice>& c) {
    return ChoosePasteKind(c, main_frame);
  };
  RegisterClipboardCommands(&clipboard_host);
  host.set_main_window(frame.get());
  // An installation may replace the built-in menus by its menu file.
  std::string menu_text;
  const std::filesystem::path program = host.ProgramFilePath();
  // The render and library files become ours where no program claims
  // them; a picture run leaves the user's desktop alone.
  if (args.screenshot.empty() && !program.empty()) render::RegisterRenderFileTypes(program);
  render::InstallQtRenderDialogs(program);
  // 33193 in a drawing window opens a ray-trace window on its view.
  render::InstallRayTraceWindows();
  // Rehearsal, continuous and partial rendering, and the camera windows.
  render::InstallRenderingMenu(main_frame);
  // HIDE puts its result into a new drawing window.
  display3d::SetNewDrawingOpener([main_frame]() -> document::COrvaneDoc* {
    return main_frame->NewDocument() ? main_frame->ActiveDocument() : nullptr;
  });
  if (!program.empty() &&
      platform::ReadWholeFile(program.parent_path() / "MENU" / "ORVANE.MNU", &menu_text))
    frame->LoadMenus(menu_text);
  if (!app->InitInstance(args.files.empty() ? ShellCommand::kFileNew
                                                   : ShellCommand::kFileOpen))
    return nullptr;
  // A plug-in that faults ends the program at once: the settings written so
  // far are on disk before its code runs, and its last line says where the
  // work up to the last auto-save is.
  command::optcmd::SetBeforePluginCode([store = store.get()] {
    if (store->modified() && !store->file().empty()) store->Save();
  });
  command::optcmd::SetPluginFaultNote([] {
    return "the drawings as last auto-saved are in " + fileio::AutoSaveFolder().string() +
           " as ~ and the drawing's name (.MPZ, .MPX)";
  });
  // What saves killed in an earlier run left in the auto-save folder and in
  // the folder of the last drawing goes now; the auto-save copies stay.
  fileio::RemoveInterruptedSaves(fileio::AutoSaveFolder());
  if (!app->settings.FilePath.empty()) fileio::RemoveInterruptedSaves(app->settings.FilePath);
  // The bars take the icon size and press rule of the settings just read,
  // the command popup window its stored place.
  frame->RebuildToolBars();
  frame->PlacePopupWindow();
  // Shift held at start gives the default bar layout when so configured.
  const bool default_bars =
      app->profile().GetInt("ToolBar", "bIngoreTooBarLayoutWithShift", 0) == 1 &&
      (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
  if (args.screenshot.empty()) frame->ApplyStoredPlacement(default_bars);
  // The splash, except for a picture run and a start for another program.
  if (args.screenshot.empty() && !options.embedding_or_automation) {
    ShowSplashWindow(nullptr, app->user_name(), app->company_name(), app->program_version());
  }
  // A start for another program stays hidden until the client shows it,
  // and offers the automation objects instead of a first drawing.
  if (options.embedding_or_automation && args.screenshot.empty()) {
    automation = StartAutomationService(app.get(), frame.get());
    if (!automation) return nullptr;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [this] { automation.reset(); });
    frame->setProperty(platform::kStartHiddenProperty, true);
    return frame;
  }
  // The drawings named on the command line open in their order; one that
  // cannot be read is refused naming it, once, and the start ends when none
  // of them could be. The frame is laid out before its first drawing window
  // takes a size.
  frame->show();
  if (!args.files.empty()) {
    auto* unattended = dynamic_cast<platform::UnattendedUserServices*>(&platform::UserServices());
    int opened = 0;
    // "nodialog" opens them without dialogs.
    fileio::SessionFlags().quiet_open = !options.show_dialogs;
    for (const std::string& file : args.files) {
      const std::string name = std::filesystem::path(file).filename().string();
      if (unattended) unattended->set_subject(name);
      // A name relative to the folder the program started in is made whole
      // before anything keeps it: the folder of the file dialogs, the
      // recent files and the drawing's own path must not depend on where
      // the program runs later.
      const std::filesystem::path path = CommandLinePath(file);
      const int lines_before = unattended ? unattended->lines_written() : 0;
      CountedMessages counted(&platform::UserServices());
      bool ok;
      {
        platform::ScopedUserServices counting(&counted);
        ok = frame->OpenDocumentFile(path);
      }
      if (ok) {
        ++opened;
      } else if (unattended) {
        // A picture run goes on without the drawing: it shows the frame and
        // ends with status 1. The reader may have said why already.
        if (unattended->lines_written() == lines_before) unattended->ReportError("cannot open " + file);
        else unattended->NoteError();
      } else if (counted.shown == 0) {
        // Readers say nothing of a file that is not there; a person at the
        // window is told. Under "nodialog", and after a sheet the person
        // cancelled, the line on the error stream is all.
        std::error_code error;
        if (!fileio::SessionFlags().quiet_open && !std::filesystem::exists(path, error))
          platform::UserServices().MessageBox(fileio::FileErrorText(fileio::kOpenFailedMessage, path), "",
                                              platform::kMbOk | platform::kMbIconExclamation);
        else
          std::fprintf(stderr, "orvane: %s: cannot be opened\n", file.c_str());
      }
    }
    // Later messages are of the run, not of the last file (of the one file
    // when there is only one).
    if (unattended && args.files.size() > 1) unattended->set_subject({});
    fileio::SessionFlags().quiet_open = false;
    if (opened == 0 && args.screenshot.empty()) return nullptr;
  } else {
    frame->NewDocument();
  }
  // A picture run waits for the drawing to be painted, to the end of the
  // last pass, however many turns of the event loop the slices take.
  if (!args.screenshot.empty()) {
    QWidget* root = frame.get();
    platform::SetBeforeScreenshot([root] { CompleteDrawingViews(root); });
  }
  return frame;
}

void OrvaneProgram::State::Finish() {
  if (finished || !started) return;
  finished = true;
  platform::SetBeforeScreenshot({});
  host.set_main_window(nullptr);
  ui::SetProgressWindowMaker(nullptr);
  RemoveFileBrowser();
  RemoveOverlayManage();
  RemoveDrawingSettings();
  RemoveDrawingViews();
  if (app) app->ExitInstance();
  command::optcmd::SetBeforePluginCode({});
  command::optcmd::SetPluginFaultNote({});
  document::SetDocumentApplication(nullptr);
  fileio::SetFileHooks(nullptr);
  fileio::SetDwgExchange(nullptr);
  platform::SetAppProfile(nullptr);
}
