// "読み込み(&A)..." (33268) and "書き込み(&W)..." (33267) of the rendering
// menu: a render file chosen by the user read into the active drawing's
// lights, materials, fog and background, or those written to one. The file
// dialogs sit behind an interface, so tests and unattended runs never wait
// on one; the folder last used is where the next dialog starts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace document {
class COrvaneDoc;
}

namespace render {

inline constexpr int kCmdReadRenderFile = 33268;
inline constexpr int kCmdWriteRenderFile = 33267;
inline constexpr int kMsgRenderFileFilter = 48240;

class RenderFileDialogs {
 public:
  virtual ~RenderFileDialogs() = default;
  // `start` is the folder followed by "*.mml"; nothing on Cancel.
  virtual std::optional<std::filesystem::path> AskOpen(const std::string& start,
                                                       const std::string& filter) = 0;
  virtual std::optional<std::filesystem::path> AskSave(const std::string& start,
                                                       const std::string& filter) = 0;
};
void SetRenderFileDialogs(RenderFileDialogs* dialogs);  // null: none (both cancel)

// The folder the render-file dialogs start in, kept for the run.
const std::filesystem::path& LastRenderFileFolder();
void SetLastRenderFileFolder(const std::filesystem::path& folder);

// Without a drawing: the error beep. A damaged file is reported and read up
// to the damage; a file of another version shows the version warning.
// True when a file was read.
bool ReadRenderFileCommand(document::COrvaneDoc* doc);
// Writes to the chosen path with its extension made ".mml", atomically; a
// failure is reported. True when a file was written.
bool WriteRenderFileCommand(document::COrvaneDoc* doc);

}  // namespace render
