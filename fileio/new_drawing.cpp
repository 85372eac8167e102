#include "fileio/new_drawing.h"

#include <unistd.h>

#include <map>
#include <set>

#include "document/paper.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "fileio/native_header.h"
#include "fileio/page_placement.h"
#include "fileio/save_commands.h"
#include "geometry/record_walk.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

std::filesystem::path g_program_folder;

// Auto-save file names in use, by drawing.
std::map<const DrawingFileState*, std::string>& AutoSaveNames() {
  static std::map<const DrawingFileState*, std::string> names;
  return names;
}

double ProfileDouble(const char* key, double default_value) {
  const std::string text = platform::AppProfile().GetString("General", key, "");
  double value = default_value;
  if (text.empty() || !platform::ParseDoubleExact(text, &value)) return default_value;
  return value;
}

// Reads a template or frame drawing over a capture of the document, so that
// what the file lacks keeps the document's values.
bool ReadDrawingFile(const std::filesystem::path& path, document::COrvaneDoc* doc,
                     DrawingFileState* state, NativeFileContent* content) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return false;
  content->drawing = CaptureDrawing(*doc, *state);
  return ReadNativeFileQuietly(path, content);
}

}  // namespace

std::filesystem::path ProgramFolder() {
  if (!g_program_folder.empty()) return g_program_folder;
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : exe.parent_path();
}

void SetProgramFolder(const std::filesystem::path& folder) { g_program_folder = folder; }

DrawingSettings NewDrawingSettings() {
  platform::Profile& profile = platform::AppProfile();
  DrawingSettings s;
  s.scale = ProfileDouble("PlotScale", 0.01);
  if (!(s.scale > 0)) s.scale = 0.01;
  s.paper = profile.GetInt("General", "PaperType", 3);
  s.orientation = profile.GetInt("General", "PaperDirection", 0);
  // Without sizes of its own the paper has the size its number names (the
  // default 3 is A2, 594 x 420).
  double width = 0, height = 0;
  if (!document::PaperDimensions(s.paper, s.orientation, &width, &height)) width = 420, height = 297;
  s.paper_width = ProfileDouble("PaperSizeX", width);
  s.paper_height = ProfileDouble("PaperSizeY", height);
  s.paper_left = ProfileDouble("PaperOrgX", 0.0);
  s.paper_top = ProfileDouble("PaperOrgY", s.paper_height / s.scale);
  s.print.specified_scale = s.scale;
  s.print.spline_master_draw = profile.GetInt("General", "bSplineMasterDraw", 0);
  s.frame_color = profile.GetInt("General", "WakuColor", 0);
  s.frame_shown = 1;
  s.print_range[0] = s.paper_left;
  s.print_range[1] = s.paper_top - s.paper_height / s.scale;
  s.print_range[2] = s.paper_left + s.paper_width / s.scale;
  s.print_range[3] = s.paper_top;
  // The page fonts start as the desktop's default font for Japanese text.
  for (PageFont* font : {&s.header_font, &s.footer_font}) {
    SetFixedText(font->face.data(), font->face.size(), "Noto Sans CJK JP");
    font->charset = 128;  // Shift-JIS
    font->pitch_family = 0;
    font->height_mm = 5.0;
  }
  return s;
}

int LoadTemplateSettings(const std::filesystem::path& given, document::COrvaneDoc* doc,
                         DrawingFileState* state) {
  const std::filesystem::path path = given.empty() ? ProgramFolder() / "orvane.mpz" : given;
  NativeFileContent content;
  if (!ReadDrawingFile(path, doc, state, &content)) return 0;
  if (content.version != 0) {
    const bool rotation = platform::AppProfile().GetInt("General", "bPrReadRotate90", 1) != 0;
    ApplyTemplateHeader(content.header, rotation, &state->settings);
    SetCurrentAttributes(state->settings.current, doc);
  }
  InstallTables(content.drawing, doc);
  return 1;
}

int LoadFrameFile(const std::filesystem::path& given, document::COrvaneDoc* doc,
                  DrawingFileState* state) {
  const std::filesystem::path path =
      given.empty() ? std::filesystem::path(platform::AppProfile().GetString("General", "InitDrawing"))
                    : given;
  NativeFileContent content;
  if (!ReadDrawingFile(path, doc, state, &content)) return 0;
  StoreHeaderBlock(content.header, doc);
  ApplyFileHeader(content.header, &state->settings, FileHooks().MainView(*doc));
  SetCurrentAttributes(state->settings.current, doc);
  TakePageFromSettings(state->settings, doc);
  InstallTables(content.drawing, doc);
  // The frame's primitives replace the drawing's; placement records of
  // embedded objects and system records are left out.
  doc->set_used_count(0);
  doc->set_live_count(0);
  *doc->RecordAt(0) = geometry::EndMarkerRecord();
  const auto* records = reinterpret_cast<const geometry::PrimitiveRecord*>(content.drawing.RecordBytes());
  const int count = content.drawing.record_count;
  for (int i = 0; i < count;) {
    const geometry::PrimitiveRecord& r = records[i];
    const int type = r.type();
    if (type == geometry::EMARK) break;
    if (type == 0 || type >= geometry::kFirstSystemType) {
      ++i;
      continue;
    }
    const int step = std::min<int>(std::max<int>(r.nrec(), 1), count - i);
    if (type != geometry::OBJ_RECTITEM && doc->AddPrimitive(step, &r) < 0) break;
    i += step;
  }
  return 1;
}

bool NewDrawing(document::COrvaneDoc* doc, DrawingFileState* state) {
  state->settings = NewDrawingSettings();
  state->view_states.assign(kViewStates * kViewStateSize, 0);
  state->text_style_slot0.fill(0);
  if (!ResetForRead(doc, state, document::kInitialRecordCapacity)) return false;
  LoadTemplateSettings({}, doc, state);
  const std::string frame = platform::AppProfile().GetString("General", "InitDrawing");
  if (!frame.empty() && !LoadFrameFile(frame, doc, state))
    platform::UserServices().MessageBox(kFrameFailedMessage, "",
                                        platform::kMbOk | platform::kMbIconExclamation);
  // The page of the settings, or the frame drawing's; its paper frame in
  // the current attributes the template gave.
  TakePageFromSettings(state->settings, doc);
  FileHooks().FinishRead(*doc, *state, FileFormat::Mpz, {});
  doc->SetModifiedFlag(false);
  SessionFlags().drawing_opened = true;
  return true;
}

std::filesystem::path AutoSaveFolder() {
  // The application's folder, not the stored one: a first run has stored
  // none yet, and the folder it made for the copies is not the system's.
  std::filesystem::path folder = FileHooks().AutoSaveFolder();
  if (folder.empty()) folder = platform::AppProfile().GetString("General", "TmpPath");
  return folder.empty() ? std::filesystem::temp_directory_path() : folder;
}

std::filesystem::path AutoSavePath(const DrawingFileState& state, bool flat) {
  const std::filesystem::path base = AutoSaveFolder();
  const std::string name = state.path.empty() ? state.title : state.path.stem().string();
  // A name another open drawing writes to gets a number of its own.
  auto& names = AutoSaveNames();
  std::set<std::string> taken;
  for (const auto& [other, used] : names)
    if (other != &state) taken.insert(used);
  std::string chosen = name;
  for (int n = 2; taken.count(chosen); ++n) chosen = name + "(" + std::to_string(n) + ")";
  names[&state] = chosen;
  return base / ("~" + chosen + (flat ? ".MPX" : ".MPZ"));
}

void ReleaseAutoSaveName(const DrawingFileState& state) { AutoSaveNames().erase(&state); }

bool AutoSave(document::COrvaneDoc* doc, DrawingFileState* state, bool flat) {
  if (FileHooks().ViewsBusy(*doc) || SessionFlags().saves_under_way > 0) return false;
  const bool modified = doc->IsModified();
  const std::filesystem::path target = AutoSavePath(*state, flat);
  state->auto_saving = true;
  const bool ok = DoSave(target, false, doc, state);
  state->auto_saving = false;
  doc->SetModifiedFlag(modified);
  return ok;
}

bool AutoSaveClock::Due(double now, bool command_running, bool view_busy) const {
  platform::Profile& profile = platform::AppProfile();
  // On as the environment settings show it until the user turns it off: a
  // first run has stored no value yet.
  if (profile.GetInt("General", "AutoSave", 1) == 0 || command_running || view_busy) return false;
  return now - last_ >= profile.GetInt("General", "AutoSaveTime", 1800);
}

int RunTimedAutoSave(AutoSaveClock* clock, double now, bool command_running,
                     const std::vector<OpenDrawingRef>& drawings) {
  bool busy = false;
  for (const OpenDrawingRef& d : drawings) busy = busy || FileHooks().ViewsBusy(*d.doc);
  // The clock stays due through a save being written: the next tick after
  // it auto-saves.
  busy = busy || SessionFlags().saves_under_way > 0;
  if (!clock->Due(now, command_running, busy)) return 0;
  platform::UserServiceSink& user = platform::UserServices();
  int saved = 0;
  bool told = false, failed = false;
  for (const OpenDrawingRef& d : drawings) {
    if (d.state->reference_mode != 0 || !d.doc->IsModified()) continue;
    if (!told) user.SetPromptText(kAutoSavingPrompt);
    told = true;
    if (AutoSave(d.doc, d.state, false))
      ++saved;
    else
      failed = true;
  }
  // The writer has told which copy it could not write; the prompt line
  // must not then say the work is kept.
  if (told) user.SetPromptText(failed ? "" : kAutoSavedPrompt);
  clock->Saved(now);
  return saved;
}

bool AutoSaveBeforeCommand(document::COrvaneDoc* doc, DrawingFileState* state) {
  if (platform::AppProfile().GetInt("General", "AutoSaveCommand", 0) == 0 || !doc->IsModified())
    return false;
  return AutoSave(doc, state, true);
}

bool SaveCopyAs(const std::filesystem::path& path, document::COrvaneDoc* doc,
                DrawingFileState* state) {
  SessionFlags().save_copy = true;
  bool ok = false;
  try {
    ok = DoSave(path, false, doc, state);
  } catch (const std::exception&) {
    // Every other failure has been reported where it happened.
    platform::UserServices().MessageBox(FileErrorText(kCopyNotWrittenMessage, path), "",
                                        platform::kMbOk | platform::kMbIconExclamation);
    ok = false;
  }
  SessionFlags().save_copy = false;
  return ok;
}

}  // namespace fileio
