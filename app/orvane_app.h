// The application object of the drawing program, without any window: all
// settings with their defaults, loading and saving them, start-up and
// shutdown, the active view and document, colour pens, the jump list,
// floating windows, the printer selection, system variables and the table
// of system text styles. Every subsystem reaches it through TheApp().
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_interfaces.h"
#include "app/app_settings.h"
#include "view/color_pens.h"
#include "app/command_dispatch.h"
#include "app/command_id_table.h"
#include "app/jump_list.h"
#include "app/key_assign.h"
#include "app/option_command.h"
#include "app/text_style.h"
#include "text/text_services.h"
#include "view/input/view_host.h"

namespace platform {
class Profile;
}
namespace document {
class COrvaneDoc;
class DocumentReferences;
struct LinkedFileCacheEntry;
}
namespace fileio {
class DrawingDocuments;
class LinkedFileCacheSet;
struct OpenedDrawing;
}

// The settings key of the program and its sections.
inline constexpr std::string_view kAppRegistryPath = "Software\\TeskSystem\\VEL-MOR4";

// Clipboard formats of drawing data, registered at start-up in this order.
inline constexpr std::string_view kClipboardMpwMime = "application/x-velmor-mpw";
inline constexpr std::string_view kClipboardMpzMime = "application/x-velmor-mpz";
inline constexpr std::string_view kClipboardFileNameMime = "application/x-velmor-filename";

// The current text-writing setting: a style, the alignment code and the
// angle of new texts (the record the document's makers read).
using TextSetting = document::CurrentTextSetting;

class AppTextStyleRegistry;

enum class ShellCommand { kNothing, kFileNew, kFileOpen, kFilePrint };

// The command table, dispatch and input state live in AppCommandCore; the
// drawing views reach the application as their view::ViewHost, and their
// painters as their view::PaintHost.
class COrvaneApp : public AppCommandCore, public view::ViewHost, public view::PaintHost {
 public:
  // `host` (may be null: a default one) answers for the system around.
  explicit COrvaneApp(AppHost* host = nullptr);
  virtual ~COrvaneApp();
  COrvaneApp(const COrvaneApp&) = delete;
  COrvaneApp& operator=(const COrvaneApp&) = delete;

  AppHost& host() { return *host_; }

  // --- view::ViewHost (app_view_host.cpp)
  view::WindowSettings ViewWindowSettings() const override;
  void SetMode3D(int mode) override { settings.Mode3D = mode; }
  void ReloadChangedReferences(const std::function<void()>& overlays,
                               const std::function<void()>& symbols,
                               const std::function<void()>& images) override;
  void RemakeColorPens() override;
  document::LinkedFileCaches* LinkedFiles() override;
  view::GridSources GridSourcesOf(const document::COrvaneDoc& doc) const override;
  std::unique_ptr<view::PrimitivePainter> MakePainter(const view::ViewTransform& transform,
                                                      const view::DrawingTables& tables) override;
  void PaintPreview(const view::FilePreview& preview, view::Canvas& canvas, int width,
                    int height) override;
  std::unique_ptr<view::input::ViewInputApp> MakeInputApp() override;
  std::unique_ptr<view::input::ViewInputFrame> MakeInputFrame() override;
  command::CommandFrame* ViewFrame() override { return Frame(); }
  command::CCommand* RunningCommand() const override { return current_command(); }
  // The settings profile ("Software\TeskSystem\VEL-MOR4"); by default the
  // program's platform::AppProfile().
  void set_profile(platform::Profile* profile) { profile_ = profile; }
  platform::Profile& profile() const;

  // --- Start-up and shutdown
  // Runs the start-up steps that exist here; false ends the program.
  bool InitInstance(ShellCommand shell_command = ShellCommand::kFileNew);
  int ExitInstance();
  virtual void LoadSettings();
  bool settings_loaded() const { return settings_loaded_; }
  void OnIdle() { idle_reached_ = true; }
  bool idle_reached() const { return idle_reached_; }
  void clear_idle_reached() { idle_reached_ = false; }
  ShellCommand shell_command() const { return shell_command_; }
  const std::vector<std::string>& clipboard_formats() const { return clipboard_formats_; }
  const std::string& reference_prompt(int which) const { return reference_prompts_[which]; }
  // The prompts of the next point request (message numbers; 0 keeps the
  // default). Every point request puts all three back to the default.
  void SetReferencePrompts(int first, int second, int third = 0) override;
  void ResetReferencePrompts();
  const std::string& program_version() const { return program_version_; }
  // The user's and the company's names (UTF-8) that the splash and the
  // texts' field codes show.
  const std::string& user_name() const { return user_name_; }
  const std::string& company_name() const { return company_name_; }

  // --- Settings store
  AppSettings settings;
  double GetProfileDouble(std::string_view section, std::string_view key,
                          double default_value) override;
  void WriteProfileDouble(std::string_view section, std::string_view key, double value) override;
  int SaveSettings();
  int LoadAllSettings();
  int SaveGeneralSettings();
  int LoadGeneralSettings();
  int SaveMppMpwMaps();
  int LoadMppMpwMaps();
  int SaveSnapSettings();
  int LoadSnapSettings();
  int SaveTextSettings();
  int LoadTextSettings();
  int SaveCommandNames();
  int LoadCommandNames();
  int SaveKeyAssignments();
  int LoadKeyAssignments();
  int SaveJumpSettings();
  int LoadJumpSettings();
  int SaveAttributeSets();
  int LoadAttributeSets();
  int LoadPrintSettingIncrements();
  int SaveOptionCommands();
  int LoadOptionCommands();
  int Save3DSettings();
  int Load3DSettings();
  // The temporary folder made at start-up when TmpPath names none.
  const std::string& default_temporary_folder() const { return default_temporary_folder_; }

  // Set while a dimension is being entered: the status bar's scale
  // actions leave the drawing and writing scales alone.
  int ScaleLock = 0;

  // Window placement ("General" Position, Maximized, PopupPos).
  ScreenRect window_rect;
  int maximized = 0;
  int popup_x = 0, popup_y = 0;

  // Recent files, newest first, at most nMaxMRU.
  const std::vector<std::string>& recent_files() const { return recent_files_; }
  void AddToRecentFileList(std::string_view path);
  // An entry that no longer opens leaves the list.
  void RemoveFromRecentFileList(std::string_view path);

  // Typed aliases: slot k belongs to CommandIdTable row k + 1.
  std::array<std::string, kCommandAliasSlots> command_alias1, command_alias2;
  KeyAssignTables key_assignments;
  std::array<OptionCommandRecord, OptionCommandRecord::kSlots> option_commands;
  int option_command_count = 0;

  // --- Active view and document
  void SetActiveView(AppView* view, AppDocument* document);
  void ReleaseActiveView(AppView* view);
  AppDocument* GetCurrentDocument() const;
  AppView* active_view() const { return active_view_; }
  int remembered_attribute(int which) const { return remembered_attributes_[which]; }

  // --- Floating windows
  int AddFloatingWindow(FloatingWindow* window);
  int RemoveFloatingWindow(FloatingWindow* window);
  int FindFloatingWindow(FloatingWindow* window) const;
  int HideFloatingWindows();
  int ShowFloatingWindows();
  int floating_window_count() const { return static_cast<int>(floating_windows_.size()); }

  // --- Printer selection (the blocks in their Win32 layouts)
  int SelectDefaultPrinter();
  int LoadPrinterSettings();
  int SavePrinterSettings();
  const std::optional<PrinterBlocks>& printer() const { return printer_; }
  void set_printer(std::optional<PrinterBlocks> blocks) { printer_ = std::move(blocks); }

  // --- Jump list
  void ClearJumpList() { jump_list_.Clear(); }
  int AddJumpEntry(std::string_view path, std::uint32_t value) { return jump_list_.Add(path, value); }
  int AddRecentFont(std::string_view path, std::uint32_t value) { return AddJumpEntry(path, value); }
  int RemoveJumpEntry(int index) { return jump_list_.Remove(index); }
  int GetJumpEntry(int index, std::string* path, std::size_t size, std::uint32_t* value) {
    return jump_list_.Get(index, path, size, value);
  }
  int SwapJumpEntries(int first, int second) { return jump_list_.Swap(first, second); }
  int SetJumpEntryValue(int index, std::uint32_t value) { return jump_list_.SetValue(index, value); }
  const JumpList& jump_list() const { return jump_list_; }

  // --- Colour pens and palettes
  void CreateHalftonePalette() { palette_ = MakeHalftonePalette(); has_palette_ = true; }
  void RebuildPalette(int mode);
  void DeletePalette() { has_palette_ = false; }
  bool has_palette() const { return has_palette_; }
  const Palette& palette() const { return palette_; }
  void CreateColorPens();
  void CreateColorPensExact();
  // What the view paints with (view::PaintHost).
  const view::PaintSettings& paint_settings() const override { return settings; }
  void FillProgramPens(bool exact) override;
  document::LinkedFileCaches* referenced_drawings() override;
  ColorValue GetOutputColor(const DrawingColor* table, int table_size, int index, bool printing,
                            bool keep_color, int print_mode) const;
  void SetColorPen(const DrawingColor* table, int table_size, int index, int style,
                   bool printing, bool keep_color, int print_mode);
  void SetColorBrush(const DrawingColor* table, int table_size, int index, bool printing,
                     bool keep_color, int print_mode);
  void CreateDefaultRubberBandPens();
  void CreateRubberBandPens(const PenDescription& pen1, const PenDescription& pen2);
  ColorValue cursor_xor_color() const { return cursor_xor_color_; }

  // --- System variables ("@1", "@11".. "@16", "@21", "@22")
  int GetSystemVariable(std::string_view name, double* value) const override;
  int SetSystemVariable(std::string_view name, double value) override;

  // --- Text styles: the system table, or with bUseSysTextStyle 0 the
  // active drawing's slots. Names are CP932.
  int AddTextStyle(const TextStyle& style);
  int FindTextStyle(std::string_view name, TextStyle* style);
  int FindTextStyleIndex(std::string_view name);
  int GetTextStyle(int index, TextStyle* style);
  TextStyle* GetTextStylePtr(int index);
  int GetTextStyleCount();
  int RenameTextStyle(std::string_view old_name, std::string_view new_name);
  int DeleteTextStyle(std::string_view name);
  int UpdateTextStyle(const TextStyle& style);
  std::string MakeUniqueTextStyleName(std::string_view name);
  int PushTextSetting() override;
  void PopTextSetting() override;
  int text_setting_depth() const { return text_setting_depth_; }
  // Replaces a face that is not in the font list (text/font_list.h) by the
  // vector font; 1 when the resulting face is a Windows font.
  int CheckFontName(TextStyle* style) const;
  int GetDefaultTextStyle(TextStyle* buffer) const override;
  TextStyle default_text_style = MakeDefaultTextStyle();
  TextSetting current_text_setting;
  TextSetting& CurrentTextSetting() override { return current_text_setting; }
  int system_text_style_count() const { return system_style_count_; }
  int system_text_style_room() const { return static_cast<int>(system_styles_.size()); }
  // Grows or shrinks the room of the system table; false when it cannot.
  bool ResizeSystemTextStyles(int room);

  // --- Drawings opened by path and the caches of referenced drawings
  // (linked_drawings.cpp). Documents are headless; the windows side shows
  // the visible ones through the document set's frames.
  // Start-up: the model and symbol files join the open and save dispatch,
  // and the export flattening opens symbol drawings through the document
  // set.
  void InstallLinkedDrawings();
  fileio::DrawingDocuments& drawing_documents();
  fileio::LinkedFileCacheSet& linked_file_caches();
  fileio::OpenedDrawing* OpenDocumentFile(const std::filesystem::path& path);
  fileio::OpenedDrawing* OpenDocumentByPath(const std::filesystem::path& path, bool interactive,
                                            bool visible, bool add_to_recent,
                                            int reference_mode);
  int IsDocumentOpen(const std::filesystem::path& path) const;
  fileio::OpenedDrawing* OpenDocumentViaTempCopy(const std::filesystem::path& path,
                                                 bool interactive, bool visible, bool detach,
                                                 bool add_to_recent, int reference_mode);
  fileio::OpenedDrawing* OpenDetachedDocument(const std::filesystem::path& path,
                                              int reference_mode);
  fileio::OpenedDrawing* OpenReferenceFile(const std::filesystem::path& path);
  fileio::OpenedDrawing* OpenOverlayFile(const std::filesystem::path& path);
  document::LinkedFileCacheEntry* LoadSymbol(std::string_view stored_path);
  document::LinkedFileCacheEntry* FindSymbol(std::string_view stored_path);
  int ReloadChangedSymbols();
  int PurgeUnusedSymbols();
  int CountSymbolReferences(const document::LinkedFileCacheEntry& entry) const;
  void EmptySymbolCache(bool close_documents);
  document::LinkedFileCacheEntry* LoadOverlay(std::string_view stored_path);
  document::LinkedFileCacheEntry* FindOverlay(std::string_view stored_path);
  int ReloadChangedOverlays();
  int PurgeUnusedOverlays();
  int CountOverlayReferences(const document::LinkedFileCacheEntry& entry) const;
  void EmptyOverlayCache(bool close_documents);
  int FreeCacheEntry(document::LinkedFileCacheEntry* entry, bool close_document);
  // Image reloads and purges summed over the held documents' own lists.
  int ReloadChangedImages();
  int PurgeUnusedImages();
  // The reloads by "nSymbolUpdate", "nOverlayUpdate", "nImageUpdate" and
  // their intervals: mode 1 from the main frame's timer (no command
  // running), mode 2 at a view's full repaint (images of that view's
  // document only). The number of files reloaded.
  int RunTimedReloads(double now_seconds);
  int RunRepaintReloads(document::DocumentReferences* view_document);

 private:
  bool SystemStylesInUse() const { return settings.bUseSysTextStyle != 0; }
  void TakePathSetting(std::string_view key, std::string* field, bool bare_drive_always);
  void LoadRecentFileList();
  void SaveRecentFileList();
  // Deletes a section with its sub-keys and writes it again as one change of
  // the store, so a failure never leaves it half written or missing.
  void ReplaceSection(std::string_view section,
                      const std::function<void(platform::Profile&)>& write);

  struct LinkedDrawings;
  struct LinkedDrawingsDeleter {
    void operator()(LinkedDrawings* linked) const;
  };
  LinkedDrawings& linked() const;
  mutable std::unique_ptr<LinkedDrawings, LinkedDrawingsDeleter> linked_;

  AppHost* host_;
  std::unique_ptr<AppHost> own_host_;
  // The style registry the document uses, installed while this app lives.
  std::unique_ptr<AppTextStyleRegistry> style_registry_;
  platform::Profile* profile_ = nullptr;
  bool settings_loaded_ = false;
  bool idle_reached_ = true;
  ShellCommand shell_command_ = ShellCommand::kNothing;
  std::vector<std::string> clipboard_formats_;
  std::array<std::string, 3> reference_prompts_;
  std::string program_version_;
  std::string user_name_, company_name_;
  std::string default_temporary_folder_;
  std::vector<std::string> recent_files_;

  AppView* active_view_ = nullptr;
  AppDocument* active_document_ = nullptr;
  std::array<int, kRememberedAttributeCount> remembered_attributes_;

  std::vector<FloatingWindow*> floating_windows_;
  std::optional<PrinterBlocks> printer_;
  JumpList jump_list_;

  Palette palette_{};
  bool has_palette_ = false;
  ColorValue cursor_xor_color_ = 0;

  std::vector<TextStyle> system_styles_;  // size() is the room
  int system_style_count_ = 0;
  std::array<TextSetting, 5> text_setting_stack_;
  int text_setting_depth_ = 0;
};

// The one application object. The constructor sets it; tests may replace it.
COrvaneApp* TheApp();
void SetTheApp(COrvaneApp* app);
