/*
 * Runs the save, save-as and save-copy commands. Each ends in DoSave, which takes a given path or
 * asks for one through the installed prompt, checks the target, and hands the writing to
 * SaveDrawing. Afterwards the drawing state either moves to the new file or gets its earlier path
 * back. The prompt must be installed before a save that has no path, since without it such a save
 * counts as cancelled.
 */
#include "fileio/save_commands.h"

#include <unistd.h>

#include <cctype>

#include "fileio/conversion_table.h"
#include "fileio/drawing_io.h"
#include "fileio/file_formats.h"
#include "fileio/file_hooks.h"
#include "fileio/file_lock.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

// Borrowed, not owned: the prompt must outlive its use here or be replaced through
// SetSavePathPrompt.
SavePathPrompt* g_prompt = nullptr;

void Show(const std::string& text) {
  platform::UserServices().MessageBox(text, "", platform::kMbOk | platform::kMbIconExclamation);
}

// Compares the spelling of the paths without regard to case; links and relative forms are not
// resolved. An empty first path matches nothing, so an unnamed drawing never counts as its own
// target.
bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b) {
  return !a.empty() && platform::EqualsCp932NoCase(a.string(), b.string());
}

// The error_code overload does not throw on a failed lookup; such a path counts as absent.
bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

bool IsCompoundTarget(const std::filesystem::path& path) {
  return UpperExtension(path).find("MPZ") != std::string::npos;
}

// Asks until a usable name is chosen; false on Cancel.
bool ChoosePath(bool replace, document::COrvaneDoc* doc, DrawingFileState* state,
                std::filesystem::path* chosen) {
  DrawingFileHooks& hooks = FileHooks();
  std::filesystem::path candidate = ProposedSavePath(*state, replace);
  for (;;) {
    // The candidate is passed in again after a refusal, so the prompt starts from the name just
    // turned down.
    if (!g_prompt || !g_prompt->Prompt(&candidate, replace, doc, state)) return false;
    // This has to come before the own-path test below, which would otherwise accept the read-only
    // file as the target.
    if (state->read_only && SamePath(candidate, state->path)) {
      Show(kReadOnlyRenameMessage);
      continue;
    }
    // The drawing's own file and a name not yet on disk need no further check; the tests below
    // concern replacing some other existing file.
    if (SamePath(candidate, state->path) || !Exists(candidate)) break;
    if (hooks.OtherDocumentHasPath(*doc, candidate)) {
      Show(kOpenNameRenameMessage);
      continue;
    }
    if (IsCompoundTarget(candidate) && !CanWriteStorageExclusively(candidate)) {
      Show(kInUseRenameMessage);
      continue;
    }
    break;
  }
  *chosen = candidate;
  return true;
}

}  // namespace

void SetSavePathPrompt(SavePathPrompt* prompt) { g_prompt = prompt; }

// Returns a position counted from 1, with 0 for no match: "plan.DXF" becomes "dxf" and gives 7.
// The match is a substring search and the first hit in table order wins.
int SaveFilterIndex(const std::filesystem::path& path) {
  static constexpr const char* kTypes[] = {"mpz", "mpx", "mpw", "mpp", "mdl",
                                           "dwg", "dxf", "jwc", "sfc", "p21"};
  std::string ext = UpperExtension(path);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int i = 0; i < 10; ++i)
    if (!ext.empty() && ext.find(kTypes[i]) != std::string::npos) return i + 1;
  return 0;
}

// Clears what an earlier dialog left behind, so that options and tables apply only if
// TakeSaveDialogChoice sets them again.
void PrepareSaveDialog(document::COrvaneDoc* doc, DrawingFileState* state) {
  doc->ResetConversionTables();
  state->compatible_option = false;
  state->conversion_option = false;
}

void TakeSaveDialogChoice(const SaveDialogChoice& choice, document::COrvaneDoc* doc,
                          DrawingFileState* state) {
  SetCommentOf(state, choice.comment);
  platform::Profile& profile = platform::AppProfile();
  profile.WriteInt("Save", "bSave31", choice.compatible ? 1 : 0);
  profile.WriteInt("Save", "bAttribTable", choice.conversion_table ? 1 : 0);
  profile.WriteString("Save", "AttribTableFileName", choice.table_file);
  profile.WriteInt("Save", "bContinueSaveOption", choice.continue_options ? 1 : 0);
  state->compatible_option = choice.compatible;
  state->conversion_option = choice.conversion_table;
  // A table that cannot be loaded switches the option off in both the state and the stored
  // settings, while the stored file name stays.
  if (choice.conversion_table &&
      !LoadConversionTable(choice.table_file, &doc->conversion_tables())) {
    state->conversion_option = false;
    profile.WriteInt("Save", "bAttribTable", 0);
  }
}

// Only an unnamed drawing saved with replace gets a name made from its title, cut at the first
// listed character: "Plan #2" gives "Plan.MPZ". An unnamed copy gets an empty proposal.
std::filesystem::path ProposedSavePath(const DrawingFileState& state, bool replace) {
  if (!state.path.empty() || !replace) return state.path;
  std::string name = state.title;
  const auto cut = name.find_first_of(" #%;/\\");
  if (cut != std::string::npos) name.erase(cut);
  return name + ".MPZ";
}

bool DoSave(const std::filesystem::path& given, bool replace, document::COrvaneDoc* doc,
            DrawingFileState* state) {
  DrawingFileHooks& hooks = FileHooks();
  std::filesystem::path chosen = given;
  if (chosen.empty() && !ChoosePath(replace, doc, state, &chosen)) return false;

  // SaveDrawing may write to the state, so the path is remembered here for the failure, copy and
  // image cases below.
  const std::filesystem::path kept = state->path;
  // A path passed in by the caller has not been through ChoosePath, so the same conflicts are
  // tested here; they end the save instead of asking again.
  if (!SamePath(chosen, kept) && Exists(chosen)) {
    if (hooks.OtherDocumentHasPath(*doc, chosen)) {
      Show(kOpenNameMessage);
      return false;
    }
    if (IsCompoundTarget(chosen) && !CanWriteStorageExclusively(chosen)) {
      Show(kNotWritableMessage);
      return false;
    }
  }
  const int ole_flags = GetOleItemFlags(*doc, *state);
  if (IsCompoundTarget(chosen)) {
    // Bit 0 of the flags blocks compound files on removable media unless the setting
    // bEnableOleSaveFD is nonzero.
    if ((ole_flags & 1) && platform::AppProfile().GetInt("General", "bEnableOleSaveFD", 0) == 0 &&
        hooks.IsRemovable(chosen)) {
      std::string text = kOleOnRemovableWriteMessage;
      // The message must contain "%1": without it find returns npos and replace throws
      // std::out_of_range.
      text.replace(text.find("%1"), 2, state->title);
      Show(text);
      return false;
    }
  }
  // A copy leaves the drawing on its own file, which still lacks whatever
  // the drawing holds unsaved: the writers' finish must not take the
  // changed mark with it.
  const bool modified = doc->IsModified();
  const bool saved = SaveDrawing(chosen, doc, state, replace);
  if (!replace) doc->SetModifiedFlag(modified);
  if (!saved) {
    state->path = kept;
    return false;
  }
  const FileFormat format = SaveFormatFor(chosen);
  // Copies and bitmap or TIFF output leave the drawing attached to its earlier file, with title,
  // read-only mark and lock untouched here.
  if (!replace || format == FileFormat::Bmp || format == FileFormat::Tif) {
    state->path = kept;
    return true;
  }
  state->path = chosen;
  state->title = chosen.filename().string();
  // With both marks cleared, SavesOverOwnFile lets the next plain save write to this path without
  // asking, as long as the file stays writable.
  state->read_only = false;
  state->opened_from_copy = false;
  doc->SetModifiedFlag(false);
  // The file was replaced by the save: hold the new one.
  state->lock.Acquire(chosen);
  return true;
}

bool SavesOverOwnFile(const DrawingFileState& state) {
  // access also fails for a missing file, so existence is tested first; a file deleted meanwhile
  // is then written again under its old path.
  const bool read_only_on_disk =
      !state.path.empty() && Exists(state.path) && ::access(state.path.c_str(), W_OK) != 0;
  return !(state.path.empty() || read_only_on_disk || state.read_only || state.opened_from_copy);
}

bool DoFileSave(document::COrvaneDoc* doc, DrawingFileState* state) {
  // An empty path is the signal for DoSave to ask for a name.
  return DoSave(SavesOverOwnFile(*state) ? state->path : std::filesystem::path(), true, doc, state);
}

// Returns whether closing may go on; a running command refuses it with a beep.
bool OnFileClose(bool command_running) {
  if (command_running) {
    platform::ErrorBeep();
    return false;
  }
  return true;
}

bool OnFileSave(document::COrvaneDoc* doc, DrawingFileState* state) { return DoFileSave(doc, state); }

bool OnFileSaveAs(document::COrvaneDoc* doc, DrawingFileState* state) {
  return DoSave({}, true, doc, state);
}

bool OnFileSaveCopyAs(document::COrvaneDoc* doc, DrawingFileState* state) {
  try {
    return DoSave({}, false, doc, state);
  } catch (const std::exception&) {
    Show(kCopyNotWrittenMessage);
    return false;
  }
}

}  // namespace fileio
