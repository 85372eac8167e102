/*
 * Carries one drawing between disk and memory: Init starts the toolkit, LoadFile or CreateDocument
 * fills drawing_, SaveFile turns it into bytes, and Close drops it. Loading goes through the
 * toolkit, whereas saving calls the DWG or DXF writer directly and needs only drawing_. LoadFile,
 * CreateDocument and SaveFile return 0 for success and 1 for failure, while Init returns true for
 * success.
 */
#include "exchange/dwg/dwg_session.h"

#include "exchange/dwg/binary/dwg_file.h"
#include "exchange/dwg/toolkit/dxf_writer.h"
#include "fileio/file_hooks.h"
#include "platform/atomic_file.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace exchange::dwg {
namespace {

void ShowText(const std::string& text) {
  platform::UserServices().MessageBox(text, {}, platform::kMbOk | platform::kMbIconExclamation);
}

std::string MessageOf(int id) { return std::string(platform::MessageText(id)); }

// The lead of the note after a load that left objects out: the drawing
// opens with everything else the file holds, and the person is told what
// is missing before working on it.
constexpr char kPartLeftOut[] = "AutoCADドキュメントの一部を読み込めませんでした";

}  // namespace

platform::Profile& ExchangeEnvironment::settings() const {
  return profile ? *profile : platform::AppProfile();
}

// A missing bDispProgress counts as 1, so it does not hide progress; quiet_open suppresses the
// window for saves as well as loads.
bool ExchangeEnvironment::ShowsProgress() const {
  return make_progress && settings().GetInt("DWGReadWrite", "bDispProgress", 1) != 0 &&
         !fileio::SessionFlags().quiet_open;
}

CDwgSession::CDwgSession(const ExchangeEnvironment& environment) : environment_(environment) {}

CDwgSession::~CDwgSession() = default;

bool CDwgSession::Init(bool reading) {
  toolkit_ = environment_.make_toolkit ? environment_.make_toolkit()
                                       : std::make_unique<toolkit::DwgToolkit>();
  // Only a supplied make_toolkit can yield null here, and that failure returns without a message.
  if (!toolkit_) return false;
  int error = 0;
  if (!toolkit_->ToolkitStart(&error)) {
    ShowText(platform::FormatC("%s\nError is: %s", MessageOf(kMsgToolkitStartFailed).c_str(),
                               toolkit_->ToolkitGetErrorText(error).c_str()));
    return false;
  }
  (void)reading;
  return true;
}

int CDwgSession::LoadFile(const std::filesystem::path& path) {
  std::unique_ptr<ui::ProgressWindow> progress;
  if (environment_.ShowsProgress()) {
    progress = environment_.make_progress();
    if (progress) progress->OpenProgress(MessageOf(kMsgReadingFile));
  }
  // A failed load also discards the drawing held before, so a later SaveFile stops at its null
  // check.
  drawing_ = toolkit_ ? toolkit_->ToolkitLoadFile(path) : nullptr;
  if (drawing_) {
    if (progress) {
      progress->StepProgress(1, 1);
      progress->CloseProgress();
    }
    // Left-out objects still count as success: the person sees the list and the caller gets 0.
    if (!drawing_->left_out.empty())
      ShowText(platform::FormatC("%s\n%s", kPartLeftOut, toolkit::LeftOutText(drawing_->left_out).c_str()));
    return 0;
  }
  if (progress) progress->CloseProgress();
  const int error = toolkit_ ? toolkit_->ToolkitGetLastError() : toolkit::kErrorNotStarted;
  const std::string text =
      toolkit_ ? toolkit_->ToolkitGetErrorText(error) : std::string("The DXF reader is not started");
  ShowText(platform::FormatC("%s\nCode %d:%s", MessageOf(kMsgLoadFailed).c_str(), error,
                             text.c_str()));
  return 1;
}

int CDwgSession::CreateDocument() {
  drawing_ = toolkit::NewDxfDrawing();
  if (!drawing_) {
    ShowText(MessageOf(kMsgCreateFailed));
    return 1;
  }
  return 0;
}

int CDwgSession::SaveFile(const std::filesystem::path& path) {
  // Splices the reason in by hand, so percent signs in it are not read as format specifiers; a
  // message without %s is shown without the reason.
  const auto fail = [](const std::string& reason) {
    std::string text = MessageOf(kMsgSaveFailed);
    const std::size_t slot = text.find("%s");
    if (slot != std::string::npos) text.replace(slot, 2, reason);
    ShowText(text);
    return 1;
  };
  if (!drawing_) return fail("no drawing to write");
  // DWG is written in the versions the DWG layer writes; a DWG name never
  // gets DXF bytes under a name that promises another format.
  std::string version = drawing_->header.version;
  // A $ACADVER variable in the header takes precedence over header.version when deciding whether
  // DWG can be written.
  if (const toolkit::GroupList* v = drawing_->header.Find("$ACADVER")) version = v->Text(1, version);
  if (dwg_ && !binary::WritesDwgVersion(version))
    return fail("DWG files are not written; save the drawing as DXF");
  std::unique_ptr<ui::ProgressWindow> progress;
  if (environment_.ShowsProgress()) {
    progress = environment_.make_progress();
    if (progress) progress->OpenProgress(MessageOf(kMsgWritingFile));
  }
  std::string bytes, error;
  bool done;
  if (dwg_) {
    binary::DwgError dwg_error;
    done = binary::WriteDwg(*drawing_, &bytes, &dwg_error);
    error = dwg_error.text;
  } else {
    done = toolkit::WriteDxfText(*drawing_, &bytes, &error);
  }
  // The path is touched only once the whole output exists in memory, so a failed conversion never
  // reaches the disk.
  if (done) done = platform::WriteFileAtomically(path, bytes, &error);
  if (progress) {
    if (done) progress->StepProgress(1, 1);
    progress->CloseProgress();
  }
  return done ? 0 : fail(error);
}

// Releases the drawing before shutting the toolkit down; without a toolkit, only the drawing is
// dropped.
void CDwgSession::Close() {
  drawing_.reset();
  if (toolkit_) toolkit_->ToolkitShutdown();
}

}  // namespace exchange::dwg
