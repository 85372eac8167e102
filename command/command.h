// The base of every command: the state the application, the drawing view and
// the document need of any command, the fixed set of operations through
// which they talk to it, each with its default body, and the services that
// reach the main frame.
#pragma once

#include <string>
#include <string_view>

#include "command/input_request.h"
#include "document/doc_services.h"
#include "ui/command_dialog.h"

namespace command {

class CommandView;
using document::COrvaneDoc;

// The text shown when a command ends.
inline constexpr int kDefaultPromptMessage = 57345;

class CCommand : public document::CommandForDocument, public ui::OptionDialogOwner {
 public:
  CCommand();
  ~CCommand() override;
  CCommand(const CCommand&) = delete;
  CCommand& operator=(const CCommand&) = delete;

  // --- Operations, in their fixed order.
  virtual const char* GetRuntimeClass() const { return "CCommand"; }
  virtual int Start(CommandView* view, COrvaneDoc* document, int mode);
  virtual int End();
  virtual int Reserved5() { return 0; }
  virtual int Resume(CommandView* view, COrvaneDoc* document, int mode);
  virtual void RequestOptionDialog();
  virtual int ShowOptionDialog() { return 0; }
  int OptionDialogClosed(int result) override { return 0; }
  virtual void RequestPoints(int count, int kind);
  virtual void OnInputDone(int result, CommandView* view) {}
  virtual void RequestSelection();
  virtual int OnSelectionDone(int result, CommandView* view) { return 0; }
  virtual void StartInput(InputRequest* request);
  virtual void OnPoint(CommandView* view) {}
  virtual void ShowPrompt(std::string_view text);
  virtual void ShowDefaultPrompt();
  virtual void UpdateRubberBand() {}
  virtual int FinishInput(int flag) { return 0; }
  int OnUndo(int flag) override { return 0; }
  int OnRedo(int flag) override { return 0; }
  // Drawing under and over each repaint of a view; `dc` is the repaint's
  // view::Canvas.
  virtual void DrawUnder(void* dc, CommandView* view) {}
  virtual void DrawOver(void* dc, CommandView* view) {}
  virtual int OnLButtonDown(unsigned flags, int x, int y) { return 0; }
  virtual int OnLButtonDblClk(unsigned flags, int x, int y) { return 0; }
  virtual int OnLButtonUp(unsigned flags, int x, int y) { return 0; }
  virtual int OnMButtonDown(unsigned flags, int x, int y) { return 0; }
  virtual int OnMButtonDblClk(unsigned flags, int x, int y) { return 0; }
  virtual int OnMButtonUp(unsigned flags, int x, int y) { return 0; }
  virtual int OnRButtonDown(unsigned flags, int x, int y) { return 0; }
  virtual int OnRButtonDblClk(unsigned flags, int x, int y) { return 0; }
  virtual int OnRButtonUp(unsigned flags, int x, int y) { return 0; }
  virtual int OnMouseMove(unsigned flags, int x, int y) { return 0; }
  virtual int OnMouseWheel(unsigned flags, int delta, int x, int y) { return 0; }
  virtual int OnChar(unsigned character, unsigned repeat, unsigned flags) { return 0; }
  virtual int OnKeyDown(unsigned key, unsigned repeat, unsigned flags) { return 0; }
  virtual int OnKeyUp(unsigned key, unsigned repeat, unsigned flags) { return 0; }
  virtual int OnSysKeyDown(unsigned key, unsigned repeat, unsigned flags) { return 0; }
  virtual int OnSysKeyUp(unsigned key, unsigned repeat, unsigned flags) { return 0; }
  virtual int Reserved40(int value) { return 0; }
  virtual int OnTabletPacket(long wparam, long lparam) { return 0; }

  // --- Services.
  void SetName(std::string_view keyword) { keyword_ = std::string(keyword); }
  // A null argument keeps the binding.
  void SetView(CommandView* view) {
    if (view) view_ = view;
  }
  void SetDocument(COrvaneDoc* document) {
    if (document) document_ = document;
  }
  int CallCommand(int id, int replace, int mode);
  int CallCommandByName(std::string_view keyword, int replace, int mode);
  void InitInputRequest(InputRequest* request);
  // Shows newline-separated items as a popup menu at a screen point.
  int ShowListMenu(Point2i screen_point, std::string_view items);
  // The way out after a refused or impossible step: the error beep, message
  // `message` in a box with OK, the step (state) 0, and End; End's result.
  int EndWithMessage(int message);

  // --- Fields.
  int mode() const { return mode_; }
  COrvaneDoc* document() const { return document_; }
  CommandView* view() const { return view_; }
  CCommand* caller() const { return caller_; }
  void set_caller(CCommand* caller) { caller_ = caller; }
  const std::string& keyword() const { return keyword_; }
  int state = 0;
  int menu_choice = -1;
  int forward_mouse = 0;
  int forward_keys = 0;
  bool transparent() const { return transparent_ != 0; }
  void set_transparent(bool on) { transparent_ = on ? 1 : 0; }
  bool no_dialog() const { return no_dialog_ != 0; }

 private:
  int mode_ = 0;
  COrvaneDoc* document_ = nullptr;
  CommandView* view_ = nullptr;
  CCommand* caller_ = nullptr;
  std::string keyword_;
  int transparent_ = 0;
  int no_dialog_ = 0;
};

// The exported entry points of option-command hosts; each does nothing.
extern "C" int InitOptionCommand();
int DoDialog();
int EndDialog();
int ExitOptionCommand();

}  // namespace command
