/*
 * Lets the user pick a render file and reads it into a drawing or writes the drawing's rendering
 * data to it. Both commands beep without a drawing, ask through the installed RenderFileDialogs,
 * do the file work and then remember the folder for the next StartName.
 */
#include "render/render_file_commands.h"

#include "app/input_method_off.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "fileio/native_files.h"
#include "platform/messages.h"
#include "platform/user_services.h"
#include "render/drawing_render_file.h"

namespace render {

namespace {

// Borrowed, not owned: whoever installs the object keeps it alive until it is replaced or set to
// null.
RenderFileDialogs* g_dialogs = nullptr;

std::filesystem::path& LastFolder() {
  static std::filesystem::path folder;
  return folder;
}

std::string StartName() {
  const std::filesystem::path& folder = LastRenderFileFolder();
  // Before a folder is known the pattern stands alone, "*.mml".
  return folder.empty() ? std::string("*.mml") : (folder / "*.mml").string();
}

}  // namespace

void SetRenderFileDialogs(RenderFileDialogs* dialogs) { g_dialogs = dialogs; }
const std::filesystem::path& LastRenderFileFolder() { return LastFolder(); }
void SetLastRenderFileFolder(const std::filesystem::path& folder) { LastFolder() = folder; }

bool ReadRenderFileCommand(document::COrvaneDoc* doc) {
  if (!doc) {
    platform::ErrorBeep();
    return false;
  }
  if (!g_dialogs) return false;
  const std::optional<std::filesystem::path> chosen =
      g_dialogs->AskOpen(StartName(), std::string(platform::MessageText(kMsgRenderFileFilter)));
  if (!chosen) return false;
  // The drawing's own reading: the file beside a drawing of that name is
  // the chosen one, the damage and version reports included.
  const bool read = ReadDrawingRenderFile(*doc, *chosen);
  // Remembered even when the reading failed, so the next dialog opens where the user last chose.
  SetLastRenderFileFolder(chosen->parent_path());
  return read;
}

bool WriteRenderFileCommand(document::COrvaneDoc* doc) {
  if (!doc) {
    platform::ErrorBeep();
    return false;
  }
  if (!g_dialogs) return false;
  const std::optional<std::filesystem::path> chosen =
      g_dialogs->AskSave(StartName(), std::string(platform::MessageText(kMsgRenderFileFilter)));
  // Chosen or not, the keys typed next go in directly again.
  CloseInputMethodAfterDialog();
  if (!chosen) return false;
  std::filesystem::path path = *chosen;
  // Replaces an extension or adds one: "scene.txt" and "scene" both become "scene.mml".
  path.replace_extension(".mml");
  RenderData data(doc->reference_expansion().tables);
  std::string error;
  const RenderFileWrite result = WriteRenderFile(data.set(), path, false, &error);
  SetLastRenderFileFolder(path.parent_path());
  if (result == RenderFileWrite::kFailed) {
    platform::UserServices().MessageBox(
        std::string(fileio::kWriteErrorMessage) + "\n" + path.string(), {},
        platform::kMbOk | platform::kMbIconExclamation);
    return false;
  }
  // A result that is neither kFailed nor kWritten returns false without a message.
  return result == RenderFileWrite::kWritten;
}

}  // namespace render
