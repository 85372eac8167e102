// Copy, cut and paste of primitives through the clipboard format
// "VELMOR-MPW": the copied primitives travel as the image of an MPW file
// whose origin is the copying drawing's origin, so that drawings of this
// program and of programs that read MPW exchange them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/copy_extents.h"
#include "command/command.h"
#include "command/input_request.h"
#include "geometry/primitive_record.h"
#include "platform/clipboard.h"

namespace fileio {
struct DrawingFileState;
}
class COrvaneApp;

// An entry of paste special: a kind the paste takes (below) and the
// message with the entry's name and its description.
struct PasteSpecialChoice {
  int kind;
  int text_id;
};

// What the commands need of the program: the command id being run (the
// copy command cuts under the cut id) and the file-side state of a drawing
// (its scale factor goes into the image; null when the drawing has none).
struct ClipboardCommandHost {
  std::function<int()> current_command_id;
  std::function<fileio::DrawingFileState*(const document::COrvaneDoc*)> file_state;
  // Hands a text (CP932) to the text command (TEXT, 32805), called by
  // `caller`; false when there is no text command.
  std::function<bool(command::CCommand& caller, const std::string& cp932)> hand_text;
  // The copy's pictures for other programs ("image/png" of the region as
  // the view shows it, "image/svg+xml" of the region as another program
  // would show the drawing); none when the view cannot paint them.
  std::function<std::vector<platform::ClipboardBlock>(
      command::CommandView* view, document::COrvaneDoc& doc, const CopyExtents& extents)>
      render_pictures;
  // Paste special: lets the user choose one of the kinds offered; the kind
  // (kPasteMpz, kPasteMpw, kPasteText), or -1 when cancelled.
  std::function<int(const std::vector<PasteSpecialChoice>& choices)> choose_paste_kind;
};

inline constexpr char kPngClipboardFormat[] = "image/png";
inline constexpr char kSvgClipboardFormat[] = "image/svg+xml";

inline constexpr int kCutCommandId = 57635;

// OCOPY: puts the selected live primitives on the clipboard in every form
// at once (the record form, the MPW image, the texts), relative to a base
// point: with "General"/"bBasePointCopy" 1 the point picked in the drawing
// (prompt 41040), else the drawing's origin. Under the cut id they are then
// deleted (one undo step). The copied primitives move to the end of the
// drawing's order. The primitives are those a user selects once the command
// runs; a selection made before counts only where the idle input selects
// ("General"/"IdleSel" 1). The right button or Escape at the selection ends
// the command, at the base point it drops the selection and asks for
// another ("KeepSel" on: it ends). Without "KeepSel" the selection is
// cleared when the command ends. A selection whose region has neither width
// nor height, or no clipboard, sounds the error beep and the clipboard keeps
// what it held.
class CVelEditCopy : public command::CCommand {
 public:
  explicit CVelEditCopy(const ClipboardCommandHost* host, bool always_cut = false)
      : host_(host), always_cut_(always_cut) {}
  const char* GetRuntimeClass() const override { return "CVelEditCopy"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;

 private:
  void BeginStep();
  void CopyAt(double base_x, double base_y);
  document::COrvaneDoc* doc_ = nullptr;  // the drawing the copy started in
  const ClipboardCommandHost* host_;
  bool always_cut_;
  command::InputRequest request_;
};

// OCUT: the cut itself, whatever id started it.
class CVelEditCut : public CVelEditCopy {
 public:
  explicit CVelEditCut(const ClipboardCommandHost* host) : CVelEditCopy(host, true) {}
  const char* GetRuntimeClass() const override { return "CVelEditCut"; }
};

// OPASTE. A "VELMOR-MPZ" block is previewed under the cursor (prompt
// 41022), scaled to the drawing's entry scale; Ctrl-clicks turn it by
// "General"/"CtrlRAngle" (left counter-clockwise, right clockwise) on top of
// the view's drafter angle while its drafter is on; a click
// places it in one undo step, its base point on the click ("bBasePointCopy"
// 1) or the upper-left corner of its extents (0). A click in a view of
// another drawing is refused with the error beep and the paste goes on; the
// right button or Escape ends it. Without that block a "VELMOR-MPW" block
// is added at once, its base point on the drawing's origin, the drawing's
// own settings kept; without either, a text goes to the text command, which
// the paste calls without ending itself. A clipboard with none of them, or
// a block that does not check out, sounds the error beep and adds nothing.
// The kinds paste special presets: the record form, the MPW image, text;
// without a preset the paste takes the first of them offered.
inline constexpr int kPasteChoose = -1, kPasteText = 1, kPasteMpw = 98, kPasteMpz = 99;

class CVelEditPaste : public command::CCommand {
 public:
  explicit CVelEditPaste(const ClipboardCommandHost* host = nullptr) : host_(host) {}
  // Paste special: the next start takes only this kind (beeps without it).
  void set_format(int kind) { format_ = kind; }
  const char* GetRuntimeClass() const override { return "CVelEditPaste"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  // Back from the text command the paste handed its text to: it ends.
  int Resume(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  // The turn of the preview in degrees, 0..360.
  double angle() const { return angle_; }
  const std::vector<geometry::PrimitiveRecord>& preview() const { return preview_; }

 private:
  void BeginStep();
  // The records follow the axes the user draws along: with the drafter of
  // the paste's view on they come turned by its angle about their base
  // point, before any Ctrl turn.
  void TurnByTheDrafter();
  std::vector<geometry::PrimitiveRecord> master_;   // at ratio 1, base point at 0
  std::vector<geometry::PrimitiveRecord> preview_;  // with its end marker
  const ClipboardCommandHost* host_;
  document::COrvaneDoc* doc_ = nullptr;  // the drawing the paste started in
  double angle_ = 0;
  bool handed_over_ = false;  // the text went to the text command
  // The records are the last copy's: the blocks their references place
  // come with them.
  bool brings_blocks_ = false;
  int format_ = kPasteChoose;
  command::Point2d last_{};
  command::InputRequest request_;
};

// Paste special (57639): the kinds the clipboard offers, in the dialog's
// order: the record form (text 901), the MPW image (902) and, but in a 3D
// projection, text (903). Pictures and embedded objects cannot be pasted
// here.
std::vector<PasteSpecialChoice> PasteSpecialChoices(int projection);

inline constexpr int kPasteSpecialCommandId = 57639;

// The menu item: without an active drawing view and drawing, with nothing
// to offer or without a dialog, the error beep; cancelled, nothing; else
// OPASTE starts with the chosen kind. True when the paste started.
bool PasteSpecial(COrvaneApp& app);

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

// Registers OCOPY, OCUT and OPASTE; `host` must outlive the commands (paste
// special asks it for its dialog).
void RegisterClipboardCommands(const ClipboardCommandHost* host);
