/*
 * Holds the application object's life cycle and the state shared by its windows. The constructor
 * publishes the object through global pointers, InitInstance loads the settings and builds what
 * depends on them, and ExitInstance tears this down and writes the settings back; the destructor
 * withdraws the pointers. In between, the object tracks the active view and document, recent
 * files, floating windows, the printer blocks and the pens. Most outside work goes through the
 * host, and stored values go through profile().
 */
#include "app/orvane_app.h"
#include "app/app_access.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/text_style_registry.h"
#include "geometry/settings_values.h"
#include "geometry/utilities.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "text/field_codes.h"

namespace {

// Borrowed, not owned: set by the constructor or SetTheApp, and null while no application exists.
COrvaneApp* g_app = nullptr;

constexpr int kPromptReferenceFigure = 51420;

// The per-user folder for auto-saved and temporary copies: it survives a
// reboot (auto-save is for recovery) and only its owner may enter it, so no
// other user can predict or take over the names written there.
std::string MakeUserTemporaryFolder() {
  namespace fs = std::filesystem;
  fs::path base;
  // Only an absolute path is accepted; a relative one would make the folder depend on the current
  // directory.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') {
    base = state;
  } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
    base = fs::path(home) / ".local" / "state";
  } else {
    // The user id in the name keeps users apart in the temporary folder they share.
    base = fs::temp_directory_path() / ("orvane-" + std::to_string(getuid()));
  }
  fs::path folder = base / "orvane" / "tmp";
  // The error is not looked at, because the check below judges the folder itself, whether it was
  // just created or already there.
  std::error_code error;
  fs::create_directories(folder, error);
  struct stat info;
  // Since lstat does not follow links, a symbolic link in the folder's place is refused, as is a
  // folder of another owner. The answer is then empty.
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
    return {};
  if ((info.st_mode & 0777) != 0700) chmod(folder.c_str(), 0700);
  // The closing slash lets callers append a file name directly.
  return folder.string() + "/";
}

using settings_values::ReadInt;
using settings_values::ReadText;
using settings_values::TruncateToInt;

// Offsets of the Win32 device-mode (ANSI) fields the selection relies on.
constexpr std::size_t kDevModeSizeOffset = 36;
constexpr std::size_t kDevModeDriverExtraOffset = 38;
// Forty bytes reach just past the two size words at 36 and 38, so a block of this length can be
// asked for both.
constexpr std::size_t kDevModeMinimum = 40;
constexpr std::size_t kDevNamesHeader = 8;
// A stored block larger than this is taken as damaged.
constexpr std::uint32_t kMaxPrinterBlock = 1u << 20;

// Reads a little-endian 16-bit value: the bytes 2C 01 give 300. The caller must have checked that
// offset + 1 lies inside the block.
unsigned Word(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return bytes[offset] | (bytes[offset + 1] << 8);
}
void SetWord(std::vector<std::uint8_t>* bytes, std::size_t offset, unsigned value) {
  (*bytes)[offset] = static_cast<std::uint8_t>(value);
  (*bytes)[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The three names of a device-names block (driver, device, port), or
// nothing when an offset or a name reaches past the block.
std::optional<std::array<std::string, 3>> DevNamesOf(const std::vector<std::uint8_t>& block) {
  if (block.size() < kDevNamesHeader) return std::nullopt;
  std::array<std::string, 3> names;
  for (int i = 0; i < 3; ++i) {
    // The header's words at 0, 2 and 4 hold byte offsets from the start of the block. An offset
    // below 8 would point into the header itself.
    std::size_t offset = Word(block, 2 * i);
    if (offset < kDevNamesHeader || offset >= block.size()) return std::nullopt;
    std::size_t end = offset;
    while (end < block.size() && block[end] != 0) ++end;
    // The terminating zero must lie inside the block as well; a name that runs to the block's end
    // is refused.
    if (end >= block.size()) return std::nullopt;
    names[i].assign(block.begin() + offset, block.begin() + end);
  }
  return names;
}

}  // namespace

COrvaneApp* TheApp() { return g_app; }
AppSettings* TheAppSettings() { return g_app ? &g_app->settings : nullptr; }
void SetTheApp(COrvaneApp* app) {
  g_app = app;
  view::SetViewHost(app);
  // Commands reach the program through the framework's interface as well
  // as through TheApp(): both name the same object at all times.
  command::SetCommandApp(app);
}

COrvaneApp::COrvaneApp(AppHost* host) : host_(host) {
  // Without a host from outside, the object makes and owns a default one, so host_ is never null
  // afterwards.
  if (!host_) {
    own_host_ = std::make_unique<AppHost>();
    host_ = own_host_.get();
  }
  settings.BackColor = MakePaletteColor(host_->SystemWindowColor());
  // Derived from BackColor, which must therefore be set first.
  cursor_xor_color_ = XorPaletteColor(settings.CursorColor, settings.BackColor);
  // The value -1 stands for nothing remembered yet, and SetActiveView skips it.
  remembered_attributes_.fill(-1);
  SetDefaultKeyAssignments(&key_assignments);
  jump_list_.Clear();
  current_text_setting.style = MakeDefaultTextStyle();
  style_registry_ = std::make_unique<AppTextStyleRegistry>(*this);
  document::SetDocumentTextStyles(style_registry_.get());
  g_app = this;
  view::SetViewHost(this);
}

// Each global is withdrawn only if it still names this object, so destroying an older application
// leaves a newer one's registrations alone.
COrvaneApp::~COrvaneApp() {
  if (&document::DocumentTextStyles() == style_registry_.get())
    document::SetDocumentTextStyles(nullptr);
  if (g_app == this) g_app = nullptr;
  if (view::TheViewHost() == this) view::SetViewHost(nullptr);
  if (command::TheCommandApp() == this) command::SetCommandApp(nullptr);
}

// A profile of its own takes precedence over the program-wide one.
platform::Profile& COrvaneApp::profile() const {
  return profile_ ? *profile_ : platform::AppProfile();
}

// --- Start-up and shutdown -------------------------------------------------

bool COrvaneApp::InitInstance(ShellCommand shell_command) {
  // The temporary folder before the settings, which may name another.
  default_temporary_folder_ = host_->TemporaryFolder();
  if (default_temporary_folder_.empty()) default_temporary_folder_ = MakeUserTemporaryFolder();
  settings.TmpPath = default_temporary_folder_;
  program_version_ = host_->ProgramVersion();
  const char* user = std::getenv("USER");
  user_name_ = user ? user : "";
  // The texts' field codes show the same names and version.
  text::FieldCodeEnvironment& codes = text::FieldCodes();
  codes.user_name = platform::Utf8ToCp932(user_name_);
  codes.company_name = platform::Utf8ToCp932(company_name_);
  codes.version = platform::Utf8ToCp932(program_version_);

  for (std::string_view mime : {kClipboardMpwMime, kClipboardMpzMime, kClipboardFileNameMime}) {
    host_->RegisterClipboardFormat(mime);
    clipboard_formats_.emplace_back(mime);
  }
  settings.BackupPre = "Backup~";

  // Large true-colour screens draw fast enough without the backup bitmap.
  ScreenMetrics screen = host_->Screen();
  // A screen of 1280 by 1024 has exactly 1310720 pixels and qualifies at 24 bits; 1024 by 768 does
  // not. The product is formed in long long so that it cannot overflow int.
  if (static_cast<long long>(screen.width) * screen.height >= 1310720 &&
      screen.bits_per_pixel >= 24)
    settings.bViewBackup = 0;

  LoadSettings();
  InstallLinkedDrawings();

  CreateHalftonePalette();
  CreateColorPens();
  CreateDefaultRubberBandPens();

  // The host's commands come first, and the program's own are not tried when those fail. The
  // settings are loaded by then, so ExitInstance will still save them.
  if (!host_->CreateCommands() || !CreateCommands()) return false;

  ResetReferencePrompts();

  shell_command_ = shell_command;
  // Only the plain start with a new file is suppressed; any other start-up request is kept.
  if (settings.bInitNoDoc == 1 && shell_command_ == ShellCommand::kFileNew)
    shell_command_ = ShellCommand::kNothing;

  bool printer_loaded = false;
  // The setting is tested here because LoadPrinterSettings also answers 1 when it is off, which
  // would pass for a loaded printer.
  if (settings.bLoadSavePrinter) printer_loaded = LoadPrinterSettings() == 1;
  if (!printer_loaded) SelectDefaultPrinter();

  host_->BuildFontList();
  host_->RestartModeInput();
  return true;
}

void COrvaneApp::SetReferencePrompts(int first, int second, int third) {
  const int ids[3] = {first, second, third};
  for (int i = 0; i < 3; ++i) {
    // An id of 0 or less selects the default prompt, which is how ResetReferencePrompts restores
    // all three.
    reference_prompts_[i] =
        std::string(platform::MessageText(ids[i] > 0 ? ids[i] : kPromptReferenceFigure));
  }
}

void COrvaneApp::ResetReferencePrompts() { SetReferencePrompts(0, 0, 0); }

// Commands, palette and pens are released in any case. The rest, including all saving, happens
// only after LoadSettings has run to its end.
int COrvaneApp::ExitInstance() {
  host_->DestroyCommands();
  DestroyCommands();
  DeletePalette();
  DeleteColorPens();
  DeleteRubberBandPens();
  // A start-up that never loaded the settings must not overwrite them.
  if (!settings_loaded_) return 0;

  host_->DestroyBrowserWindows();
  host_->FreeFontList();
  // Only the list is emptied; the windows belong to others and are not deleted.
  floating_windows_.clear();
  host_->EmptyLinkedFileCaches();

  SaveSettings();
  platform::Profile& p = profile();
  p.WriteString("General", "Position",
                platform::FormatC("%d,%d,%d,%d", window_rect.left, window_rect.top,
                                  window_rect.right, window_rect.bottom));
  p.WriteInt("General", "Maximized", maximized);
  p.WriteString("General", "PopupPos", platform::FormatC("%d,%d", popup_x, popup_y));
  SaveRecentFileList();

  system_styles_.clear();
  system_styles_.shrink_to_fit();
  system_style_count_ = 0;
  // A store without a file name has nowhere to be written.
  if (!p.store().file().empty()) p.store().Save();
  return 0;
}

void COrvaneApp::LoadSettings() {
  LoadAllSettings();
  platform::Profile& p = profile();
  ScreenRect work = host_->WorkArea();
  std::string position =
      ReadText(p, "General", "Position",
               platform::FormatC("%d,%d,%d,%d", work.left, work.top, work.right, work.bottom));
  // Preset with the work area, so an element that the parse leaves untouched keeps a usable value.
  double rect[4] = {double(work.left), double(work.top), double(work.right), double(work.bottom)};
  geometry::ParseDoubleList(position, rect, 4);
  window_rect = {TruncateToInt(rect[0]), TruncateToInt(rect[1]), TruncateToInt(rect[2]),
                 TruncateToInt(rect[3])};
  maximized = ReadInt(p, "General", "Maximized", 0);
  // The popup's default place depends on the window position just read: a window at 100,50 gives
  // 120,120. Adding in double avoids an int overflow for extreme stored positions.
  int default_x = TruncateToInt(double(window_rect.left) + 20);
  int default_y = TruncateToInt(double(window_rect.top) + 70);
  std::string popup =
      ReadText(p, "General", "PopupPos", platform::FormatC("%d,%d", default_x, default_y));
  double point[2] = {double(default_x), double(default_y)};
  geometry::ParseDoubleList(popup, point, 2);
  popup_x = TruncateToInt(point[0]);
  popup_y = TruncateToInt(point[1]);
  // Allows ExitInstance to write the settings back.
  settings_loaded_ = true;
  LoadRecentFileList();
}

// --- Recent files ----------------------------------------------------------

void COrvaneApp::LoadRecentFileList() {
  recent_files_.clear();
  // Entries count from 1, and empty ones close up: with File1 and File3 stored, the list holds two
  // paths.
  for (int i = 1; i <= settings.nMaxMRU; ++i) {
    std::string path = ReadText(profile(), "Recent File List", platform::FormatC("File%d", i), "");
    if (!path.empty()) recent_files_.push_back(path);
  }
}

void COrvaneApp::SaveRecentFileList() {
  ReplaceSection("Recent File List", [this](platform::Profile& p) {
    for (std::size_t i = 0; i < recent_files_.size(); ++i)
      p.WriteString("Recent File List", platform::FormatC("File%zu", i + 1), recent_files_[i]);
  });
}

void COrvaneApp::RemoveFromRecentFileList(std::string_view path) {
  for (auto it = recent_files_.begin(); it != recent_files_.end(); ++it) {
    if (platform::EqualsPathNoCase(*it, path)) {
      recent_files_.erase(it);
      return;
    }
  }
}

// Moves a known path to the front instead of listing it twice: adding C to A, B, C gives C, A, B.
// The path must not point into recent_files_, whose strings are moved or destroyed before it is
// copied.
void COrvaneApp::AddToRecentFileList(std::string_view path) {
  if (settings.nMaxMRU <= 0 || path.empty()) return;
  for (auto it = recent_files_.begin(); it != recent_files_.end(); ++it) {
    if (platform::EqualsPathNoCase(*it, path)) {
      recent_files_.erase(it);
      break;
    }
  }
  recent_files_.insert(recent_files_.begin(), std::string(path));
  // The newest path is at the front, so the cut removes the oldest.
  if (recent_files_.size() > static_cast<std::size_t>(settings.nMaxMRU))
    recent_files_.resize(settings.nMaxMRU);
}

// --- Active view and document ----------------------------------------------

void COrvaneApp::SetActiveView(AppView* view, AppDocument* document) {
  // With this setting on, the new document takes over the attributes that ReleaseActiveView
  // remembered from the last one released.
  if (settings.bUseSameActiveDoc && document) {
    for (int i = 0; i < kRememberedAttributeCount; ++i) {
      int value = remembered_attributes_[i];
      if (value == -1) continue;
      // The last attribute passes on only its low byte: 0x105 arrives as 5.
      if (i == kRememberedAttributeCount - 1) value &= 0xFF;
      document->SetCurrentAttribute(i, value);
    }
  }
  active_view_ = view;
  active_document_ = document;
  host_->RepaintMainFrame();
  // The command is rebound after both pointers have changed, so it does not meet the former view
  // through this object.
  host_->RebindCurrentCommand(view, document);
}

// The attributes are remembered for whichever view is given, but the active pointers are cleared
// only if that view is the active one. A late release of an old view thus leaves its successor in
// place.
void COrvaneApp::ReleaseActiveView(AppView* view) {
  if (settings.bUseSameActiveDoc && view && view->document()) {
    for (int i = 0; i < kRememberedAttributeCount; ++i)
      remembered_attributes_[i] = view->document()->CurrentAttribute(i);
  }
  if (view && view == active_view_) {
    active_view_ = nullptr;
    active_document_ = nullptr;
    host_->RebindCurrentCommand(nullptr, nullptr);
  }
}

AppDocument* COrvaneApp::GetCurrentDocument() const {
  return active_document_ ? active_document_ : host_->ActiveChildDocument();
}

// --- Floating windows ------------------------------------------------------

int COrvaneApp::FindFloatingWindow(FloatingWindow* window) const {
  if (!window) return -1;
  // Windows are matched by handle, not by address, so two objects for the same handle count as one
  // window.
  for (std::size_t i = 0; i < floating_windows_.size(); ++i)
    if (floating_windows_[i] && floating_windows_[i]->handle() == window->handle())
      return static_cast<int>(i);
  return -1;
}

int COrvaneApp::AddFloatingWindow(FloatingWindow* window) {
  if (!window || FindFloatingWindow(window) >= 0) return 0;
  floating_windows_.push_back(window);
  return 1;
}

int COrvaneApp::RemoveFloatingWindow(FloatingWindow* window) {
  int index = FindFloatingWindow(window);
  if (index < 0) return 0;
  floating_windows_.erase(floating_windows_.begin() + index);
  return 1;
}

int COrvaneApp::HideFloatingWindows() {
  for (FloatingWindow* window : floating_windows_) {
    // Windows already hidden are passed over unmarked, so ShowFloatingWindows will not bring up
    // one that was hidden for another reason.
    if (!window || !window->IsValid() || !window->IsVisible()) continue;
    window->ShowWithoutActivating(false);
    // Bit 0 records that the window was hidden here; the other bits of the user data stay as they
    // are.
    window->set_user_data(window->user_data() | 1u);
  }
  return 1;
}

int COrvaneApp::ShowFloatingWindows() {
  for (FloatingWindow* window : floating_windows_) {
    if (!window) break;
    if (!window->IsValid() || !(window->user_data() & 1u)) continue;
    window->ShowWithoutActivating(true);
    window->set_user_data(window->user_data() & ~1u);
  }
  return 1;
}

// --- Printer selection -----------------------------------------------------

int COrvaneApp::SelectDefaultPrinter() {
  if (settings.bLoadSavePrinter) return 0;
  // When the host has no default printer, the present selection is kept.
  if (std::optional<PrinterBlocks> blocks = host_->DefaultPrinter()) printer_ = std::move(blocks);
  return 0;
}

int COrvaneApp::LoadPrinterSettings() {
  if (!settings.bLoadSavePrinter) return 1;
  platform::Profile& p = profile();
  const std::string key = p.SectionKey("Printer");
  if (!p.store().KeyExists(key)) return 0;
  auto read_block = [&](const char* size_name,
                        const char* block_name) -> std::optional<std::vector<std::uint8_t>> {
    auto size = p.store().GetValue(key, size_name);
    if (!size || size->type != platform::SettingType::Number) return std::nullopt;
    // Checked before the size is used to allocate: zero and anything above 1048576 bytes are
    // refused.
    if (size->number == 0 || size->number > kMaxPrinterBlock) return std::nullopt;
    auto stored = p.store().GetBinary(key, block_name);
    if (!stored || stored->size() > size->number) return std::nullopt;
    // Stored data may be shorter than its recorded size: with a size of 220 and 200 bytes stored,
    // the last 20 are zero.
    std::vector<std::uint8_t> block(size->number, 0);
    std::copy(stored->begin(), stored->end(), block.begin());
    return block;
  };
  std::optional<std::vector<std::uint8_t>> dev_mode = read_block("hDevModeSize", "hDevMode");
  std::optional<std::vector<std::uint8_t>> dev_names = read_block("hDevNamesSize", "hDevNames");
  if (!dev_mode || !dev_names) return 0;
  // Blocks whose recorded sizes or name offsets reach past them are never
  // read past: the device mode must hold its public part, the names must
  // lie inside their block.
  if (dev_mode->size() < kDevModeMinimum) return 0;
  std::size_t public_size = Word(*dev_mode, kDevModeSizeOffset);
  if (public_size < kDevModeMinimum || public_size > dev_mode->size()) return 0;
  // A driver part that does not fit is dropped by setting its length to 0, and the public part
  // remains usable. With 156 public and 100 extra bytes, a block of 220 is too short.
  if (public_size + Word(*dev_mode, kDevModeDriverExtraOffset) > dev_mode->size())
    SetWord(&*dev_mode, kDevModeDriverExtraOffset, 0);
  if (!DevNamesOf(*dev_names)) return 0;
  // Replaced only when both blocks have passed, so a failed load leaves the former printer in
  // place.
  printer_ = PrinterBlocks{std::move(*dev_mode), std::move(*dev_names)};
  return 1;
}

// Answers 1 on every path, whether or not anything was written.
int COrvaneApp::SavePrinterSettings() {
  if (!settings.bLoadSavePrinter || !printer_) return 1;
  const std::vector<std::uint8_t>& dev_mode = printer_->dev_mode;
  if (dev_mode.size() < kDevModeMinimum) return 1;
  std::size_t mode_length =
      Word(dev_mode, kDevModeSizeOffset) + Word(dev_mode, kDevModeDriverExtraOffset);
  // Bytes after the public and driver parts are not stored, and lengths that claim more than the
  // block holds are cut to its size.
  if (mode_length > dev_mode.size()) mode_length = dev_mode.size();
  std::optional<std::array<std::string, 3>> names = DevNamesOf(printer_->dev_names);
  if (!names) return 1;
  // The names packed after the header: driver, device, port.
  std::vector<std::uint8_t> packed(kDevNamesHeader, 0);
  for (int i = 0; i < 3; ++i) {
    // The current length is the offset of the name about to be added. The names drv, dev and p
    // land at 8, 12 and 16, and the block ends at 18.
    SetWord(&packed, 2 * i, static_cast<unsigned>(packed.size()));
    packed.insert(packed.end(), (*names)[i].begin(), (*names)[i].end());
    packed.push_back(0);
  }
  // The header's fourth word is no name offset and is carried over unchanged; DevNamesOf has
  // ensured that it exists.
  SetWord(&packed, 6, Word(printer_->dev_names, 6));
  platform::Profile& p = profile();
  p.WriteInt("Printer", "hDevModeSize", static_cast<int>(mode_length));
  p.WriteBinary("Printer", "hDevMode",
                std::vector<std::uint8_t>(dev_mode.begin(), dev_mode.begin() + mode_length));
  p.WriteInt("Printer", "hDevNamesSize", static_cast<int>(packed.size()));
  p.WriteBinary("Printer", "hDevNames", packed);
  return 1;
}

// --- Colour pens -------------------------------------------------------------

void COrvaneApp::RebuildPalette(int mode) {
  palette_ = mode == 1 ? MakeGreyPalette() : MakeHalftonePalette();
  has_palette_ = true;
}

void COrvaneApp::CreateColorPens() { FillProgramPens(false); }

void COrvaneApp::CreateColorPensExact() { FillProgramPens(true); }

void COrvaneApp::FillProgramPens(bool exact) {
  view::FillProgramRows(TheColorPenTable(), settings, cursor_xor_color_, exact);
}

ColorValue COrvaneApp::GetOutputColor(const DrawingColor* table, int table_size, int index,
                                      bool printing, bool keep_color, int print_mode) const {
  return view::OutputColor(settings, table, table_size, index, printing, keep_color, print_mode);
}

void COrvaneApp::SetColorPen(const DrawingColor* table, int table_size, int index, int style,
                             bool printing, bool keep_color, int print_mode) {
  view::SetTablePen(TheColorPenTable(), settings, table, table_size, index, style, printing,
                    keep_color, print_mode);
}

void COrvaneApp::SetColorBrush(const DrawingColor* table, int table_size, int index,
                               bool printing, bool keep_color, int print_mode) {
  view::SetTableBrush(TheColorPenTable(), settings, table, table_size, index, printing,
                      keep_color, print_mode);
}

void COrvaneApp::CreateDefaultRubberBandPens() {
  RubberBandPens& pens = TheRubberBandPens();
  pens.first = {true, 0, 0, cursor_xor_color_};
  pens.second = {true, 0, 0, cursor_xor_color_};
}

// Both colours are combined with BackColor at the time of the call, so the pens must be made again
// after the background changes.
void COrvaneApp::CreateRubberBandPens(const PenDescription& pen1, const PenDescription& pen2) {
  RubberBandPens& pens = TheRubberBandPens();
  pens.first = {true, pen1.style, pen1.width, XorPaletteColor(pen1.color, settings.BackColor)};
  pens.second = {true, pen2.style, pen2.width, XorPaletteColor(pen2.color, settings.BackColor)};
}
