// The context of one DWG or DXF open or save over the exchange's own layer:
// starts the layer, loads a file into a layer drawing, reports failures to
// the user, and closes again. Init answers true on success; LoadFile,
// CreateDocument and SaveFile answer 0 on success and 1 on failure, each
// reporting its own failure in a message box.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "exchange/dwg/toolkit/dwg_toolkit.h"
#include "fileio/dwg_exchange.h"
#include "text/text_style.h"
#include "ui/progress_window.h"

namespace platform {
class Profile;
}

namespace exchange::dwg {

// Message numbers of the exchange.
inline constexpr int kMsgToolkitStartFailed = 40040;
inline constexpr int kMsgCreateFailed = 40041;
inline constexpr int kMsgLoadFailed = 40042;
inline constexpr int kMsgSaveFailed = 40043;
inline constexpr int kMsgReadingFile = 40050;
inline constexpr int kMsgConvertingBlocks = 40051;
inline constexpr int kMsgConvertingEntities = 40052;
inline constexpr int kMsgWritingFile = 40055;

// What the exchange needs of the program: its settings and a way to make
// the progress window (none in tests and batch runs).
struct ExchangeEnvironment {
  platform::Profile* profile = nullptr;  // null: the program's profile
  std::function<std::unique_ptr<ui::ProgressWindow>()> make_progress;
  // The program's default text style, whose face the file's text styles
  // start with; null: texts use the vector font.
  std::function<void(document::TextStyle*)> default_text_style;
  // Shows the import sheet before converting (not while opening quietly);
  // the program sets it, tests and the fuzz target leave it off.
  bool import_sheet = false;
  // A save shows the export option sheet (a person is there to answer).
  bool show_export_sheet = false;
  // The layer to start; null: the DXF layer.
  std::function<std::unique_ptr<toolkit::DwgToolkit>()> make_toolkit;

  platform::Profile& settings() const;
  // "DWGReadWrite"/"bDispProgress" and no silent open in progress.
  bool ShowsProgress() const;
};

class CDwgSession : public fileio::CDwgSession {
 public:
  explicit CDwgSession(const ExchangeEnvironment& environment);
  ~CDwgSession() override;

  bool Init(bool reading) override;
  int LoadFile(const std::filesystem::path& path) override;
  void SetFileName(const std::string& name) override { file_name_ = name; }
  int CreateDocument() override;
  void SetOutputDwg(bool dwg) override { dwg_ = dwg; }
  int SaveFile(const std::filesystem::path& path) override;
  void Close() override;

  const std::string& file_name() const { return file_name_; }
  toolkit::DwgToolkit* toolkit() { return toolkit_.get(); }
  toolkit::DwgDrawing* drawing() { return drawing_.get(); }
  const ExchangeEnvironment& environment() const { return environment_; }
  // Hands a drawing to the session as LoadFile would (tests).
  void SetDrawing(std::unique_ptr<toolkit::DwgDrawing> drawing) { drawing_ = std::move(drawing); }

 private:
  ExchangeEnvironment environment_;
  std::unique_ptr<toolkit::DwgToolkit> toolkit_;
  std::unique_ptr<toolkit::DwgDrawing> drawing_;
  std::string file_name_;
  bool dwg_ = false;
};

}  // namespace exchange::dwg
