// JUMP (33004): texts of a drawing followed as hyperlinks. A click on a
// text opens the drawings it names, hands an address or a document to the
// desktop's opener, or runs a command string; Ctrl-click reads the text
// aloud from the voice files. Every drawing reached enters the
// application's jump history, which the command walks back and forward.
//
// What the command does outside the program goes through JumpServices (and
// the voice files through the sound service), so tests record it and
// nothing is ever launched there. A program that a
// link names runs only after the user confirmed exactly what would run, and
// never through a shell.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "command/command.h"
#include "command/input_request.h"

class COrvaneApp;

namespace app {

class CJumpListDlg;

class JumpServices {
 public:
  virtual ~JumpServices() = default;
  // The desktop's opener for an address or a local document.
  virtual bool OpenWithDesktop(const std::string& url_or_path) { return false; }
  // Starts a program with its arguments, without a shell, not waited for.
  virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const std::filesystem::path& folder) {
    return false;
  }
  // Whether Escape is held (it stops a reading aloud).
  virtual bool EscapeHeld() const { return false; }
  // The jump-list file to read or write (filter 40204, in `folder`);
  // empty when cancelled.
  virtual std::string ChooseJumpListFile(bool save, const std::string& folder) { return {}; }
  // Drawings to add, from the program's open dialog; none when cancelled.
  virtual std::vector<std::string> ChooseDrawings(const std::string& folder) { return {}; }
};
// The services in force: until the program installs its own, ones that do
// nothing.
JumpServices& TheJumpServices();
void SetJumpServices(JumpServices* services);

// What a jump does with the program's drawings.
class JumpDrawings {
 public:
  virtual ~JumpDrawings() = default;
  // The drawing of the active drawing window, or null.
  virtual document::COrvaneDoc* ActiveDrawing() = 0;
  virtual std::filesystem::path PathOf(document::COrvaneDoc* doc) = 0;
  // Opens a drawing file (true when it opened).
  virtual bool Open(const std::filesystem::path& path) = 0;
  // A new, empty drawing named by `path`, shown (true when made).
  virtual bool CreateNew(const std::filesystem::path& path) = 0;
  virtual bool Save(document::COrvaneDoc* doc) = 0;
  // Closes the drawing, its changes discarded.
  virtual void Close(document::COrvaneDoc* doc) = 0;
};
// The drawings of the application (its document set).
std::unique_ptr<JumpDrawings> ApplicationJumpDrawings(COrvaneApp& app);

// Reads a text aloud through the program's sound service: one voice file a
// byte from `folder` ("blank.wav" for a byte whose file cannot be read),
// stopping when Escape is held.
void KeyEchoSound(std::string_view cp932, const std::filesystem::path& folder,
                  const JumpServices& services);
// Whether `folder` can speak: its "0.wav" is readable.
bool IsVoiceFolder(const std::filesystem::path& folder);

class CJump : public command::CCommand {
 public:
  static constexpr int kCommandId = 33004;
  CJump();
  ~CJump() override;
  const char* GetRuntimeClass() const override { return "CJump"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnPoint(command::CommandView* view) override;
  void BeginStep();

  // 0 opened, 1 refused or failed, 2 the user declined to create it.
  int OpenJumpTarget(std::filesystem::path path);
  int JumpRelative(int step);
  // 1 when the link was handed on or a named drawing failed, 0 when there
  // was no link text or every drawing opened, -1 without a view.
  int JumpFromText(int index);
  int RunCommandString(std::string_view text);
  // An address, a document or (confirmed) a program; 1.
  int ShellOpen(std::string_view target, std::string_view parameters);
  // The jump-list file: the history replaced by one read, or written out.
  void ReadJumpList();
  void WriteJumpList();
  const std::string& list_path() const { return list_path_; }
  void set_list_path(std::string path) { list_path_ = std::move(path); }
  CJumpListDlg* dialog() { return dialog_.get(); }

  // Tests give their own drawings; by default the application's.
  void set_drawings(std::unique_ptr<JumpDrawings> drawings) { drawings_ = std::move(drawings); }
  // The folder of the voice files (by default "wav" beside the program).
  void set_voice_folder(std::filesystem::path folder) { voice_folder_ = std::move(folder); }
  const command::InputRequest& input() const { return input_; }

 private:
  JumpDrawings& drawings();
  // The folder of the picked drawing, against which relative links resolve.
  std::filesystem::path DrawingFolder();
  // Runs a program after the user confirmed the exact command; 1.
  int ConfirmAndStart(const std::string& program, const std::vector<std::string>& arguments);
  void SaveAndCloseActive();
  // Ends, or opens the jump-list dialog when "RClickMenu" asks for it.
  void DialogOrEnd();

  command::InputRequest input_;
  document::COrvaneDoc* pick_document_ = nullptr;
  std::unique_ptr<JumpDrawings> drawings_;
  std::filesystem::path voice_folder_;
  std::string list_path_;  // the jump-list file read or written last
  std::unique_ptr<CJumpListDlg> dialog_;
};

void RegisterJumpCommand();

}  // namespace app
