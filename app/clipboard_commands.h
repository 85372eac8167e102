// Copy, cut and paste of primitives through the clipboard format
// "VELMOR-MPW": the copied primitives travel as the image of an MPW file
// whose origin is the copying drawing's origin, so that drawings of this
// program and of programs that read MPW exchange them.
#pragma once

#include <functional>

#include "command/command.h"

namespace fileio {
struct DrawingFileState;
}

// What the commands need of the program: the command id being run (the
// copy command cuts under the cut id) and the file-side state of a drawing
// (its scale factor goes into the image; null when the drawing has none).
struct ClipboardCommandHost {
  std::function<int()> current_command_id;
  std::function<fileio::DrawingFileState*(const document::COrvaneDoc*)> file_state;
};

inline constexpr int kCutCommandId = 57635;

// OCOPY: puts the selected live primitives on the clipboard; under the cut
// id they are then deleted (one undo step). Nothing selected, or no
// clipboard, sounds the error beep.
class CVelEditCopy : public command::CCommand {
 public:
  explicit CVelEditCopy(const ClipboardCommandHost* host, bool always_cut = false)
      : host_(host), always_cut_(always_cut) {}
  const char* GetRuntimeClass() const override { return "CVelEditCopy"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;

 private:
  const ClipboardCommandHost* host_;
  bool always_cut_;
};

// OCUT: the cut itself, whatever id started it.
class CVelEditCut : public CVelEditCopy {
 public:
  explicit CVelEditCut(const ClipboardCommandHost* host) : CVelEditCopy(host, true) {}
  const char* GetRuntimeClass() const override { return "CVelEditCut"; }
};

// OPASTE: adds the primitives of a "VELMOR-MPW" block to the drawing, the
// block's base point on the drawing's origin, as one undo step; the
// drawing's own settings stay. A clipboard without such a block, or a block
// that does not check out, sounds the error beep and adds nothing.
class CVelEditPaste : public command::CCommand {
 public:
  const char* GetRuntimeClass() const override { return "CVelEditPaste"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
};

// No embedded object can be run on this system: inserting one, pasting a
// link and the item verbs show this message and change nothing.
inline constexpr int kEmbeddedObjectsUnavailableMessage = 49990;
inline constexpr int kItemTrackerViewMode = 32764;

// OCREATE, editline: the message above, then the command ends.
class CEmbeddedObjectUnavailable : public command::CCommand {
 public:
  explicit CEmbeddedObjectUnavailable(const char* name) : name_(name) {}
  const char* GetRuntimeClass() const override { return name_; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;

 private:
  const char* name_;
};

// OSELECT: puts the views into embedded-item selection (view mode 32764)
// and ends; the mode stays after the end.
class CEditSelect : public command::CCommand {
 public:
  const char* GetRuntimeClass() const override { return "CEditSelect"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
};

// editclear: repaints the embedded items of the active view; their data
// cannot be drawn here, so their placeholders are drawn again. Deletes
// nothing.
class CVelEditClear : public command::CCommand {
 public:
  const char* GetRuntimeClass() const override { return "CVelEditClear"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
};

// Whether the clipboard holds something the paste takes: one of the record
// forms or text.
bool ClipboardOffersPaste();

// Registers OCOPY, OCUT and OPASTE; `host` must outlive the commands.
void RegisterClipboardCommands(const ClipboardCommandHost* host);
