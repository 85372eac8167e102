/*
 * Fills the application's command table with the editing commands and hooks in two editing
 * services that have no keyword. Each keyword is paired with a small factory, so registering
 * builds no command; a factory makes a new object each time it is called and hands over ownership
 * through a unique_ptr. The last two calls supply the grip drag and the deletion of a selection,
 * which the application reaches without a typed command. Nothing here keeps state of its own.
 */
#include "commands/edit/edit_commands.h"

#include <memory>

#include "app/command_dispatch.h"
#include "commands/edit/chamfer_command.h"
#include "commands/edit/join_command.h"
#include "commands/edit/make_polyline_command.h"
#include "commands/edit/trim_command.h"
#include "commands/edit/break_command.h"
#include "commands/edit/pedit_command.h"
#include "commands/edit/poly_divide_command.h"
#include "commands/edit/poly_insert_command.h"
#include "commands/edit/poly_move_command.h"
#include "commands/edit/poly_move_line_command.h"
#include "commands/edit/poly_open_command.h"
#include "commands/edit/poly_stretch_command.h"
#include "commands/edit/polyline_join_command.h"
#include "commands/edit/change_arc_command.h"
#include "commands/edit/change_line_command.h"
#include "commands/edit/copy_command.h"
#include "commands/edit/copy_paste_command.h"
#include "commands/edit/cut_command.h"
#include "commands/edit/delete_command.h"
#include "commands/edit/delete_primitive.h"
#include "commands/edit/divide_command.h"
#include "commands/edit/duplicate_command.h"
#include "commands/edit/explode_command.h"
#include "commands/edit/grip_edit.h"
#include "commands/edit/mirror_command.h"
#include "commands/edit/move_command.h"
#include "commands/edit/offset_command.h"
#include "commands/edit/pack_data.h"
#include "commands/edit/package_commands.h"
#include "commands/edit/reverse_command.h"
#include "commands/edit/rotate_command.h"
#include "commands/edit/scale_command.h"
#include "commands/edit/stretch_command.h"
#include "commands/edit/tweezers_command.h"

namespace commands::edit {

// Has to run before the application looks up one of these keywords. Each keyword stands once in
// the list, and a new command needs both its header above and a line here.
void RegisterEditCommands() {
  RegisterCommandClass("COPY", [] { return std::make_unique<CCopy>(); });
  RegisterCommandClass("COPYPASTE", [] { return std::make_unique<CCopyPaste>(); });
  RegisterCommandClass("MOVE", [] { return std::make_unique<CMove>(); });
  RegisterCommandClass("MIRROR", [] { return std::make_unique<CMirror>(); });
  // The keyword and the class name differ here: PARALLEL makes CDuplicate, while OFFSET below has
  // a class of its own.
  RegisterCommandClass("PARALLEL", [] { return std::make_unique<CDuplicate>(); });
  RegisterCommandClass("OFFSET", [] { return std::make_unique<COffset>(); });
  RegisterCommandClass("CHAMFER", [] { return std::make_unique<CChamfer>(); });
  RegisterCommandClass("TRIM", [] { return std::make_unique<CTrim>(); });
  RegisterCommandClass("JOIN", [] { return std::make_unique<CJoin>(); });
  RegisterCommandClass("ROTATE", [] { return std::make_unique<CRotate>(); });
  RegisterCommandClass("REVERSE", [] { return std::make_unique<CReverse>(); });
  RegisterCommandClass("SCALE", [] { return std::make_unique<CScale>(); });
  RegisterCommandClass("STRETCH", [] { return std::make_unique<CStretch>(); });
  RegisterCommandClass("STRETCH3D", [] { return std::make_unique<CStretch3D>(); });
  RegisterCommandClass("TWEEZERS", [] { return std::make_unique<CTweezers>(); });
  // DELA and DEL are two different classes. DELA makes CDelete, the class that the selection
  // deleter at the end of this function also uses, so a change to its erasing reaches both paths.
  RegisterCommandClass("DELA", [] { return std::make_unique<CDelete>(); });
  RegisterCommandClass("DEL", [] { return std::make_unique<CDeletePrimitive>(); });
  RegisterCommandClass("DIVIDE", [] { return std::make_unique<CDivide>(); });
  RegisterCommandClass("C2ARC", [] { return std::make_unique<CChangeArc>(); });
  RegisterCommandClass("C2LINE", [] { return std::make_unique<CChangeLine>(); });
  RegisterCommandClass("EXPLODE", [] { return std::make_unique<CExplode>(); });
  RegisterCommandClass("PACKAGE", [] { return std::make_unique<CPKpack>(); });
  RegisterCommandClass("UNPACKAGE", [] { return std::make_unique<CPKunpack>(); });
  RegisterCommandClass("PACKDATA", [] { return std::make_unique<CPackData>(); });
  RegisterCommandClass("CUT", [] { return std::make_unique<CCut>(); });
  RegisterCommandClass("BREAK", [] { return std::make_unique<CBreak>(); });
  RegisterCommandClass("PDIVIDE", [] { return std::make_unique<CPolyDivide>(); });
  RegisterCommandClass("PEDIT", [] { return std::make_unique<CPEdit>(); });
  RegisterCommandClass("PINSERT", [] { return std::make_unique<CPolyInsert>(); });
  RegisterCommandClass("PMOVEL", [] { return std::make_unique<CPolyMLine>(); });
  // MAKEPLINE and P2LINE are a pair by class name, CPolypack and CPolyunpack, although their
  // keywords do not show it.
  RegisterCommandClass("MAKEPLINE", [] { return std::make_unique<CPolypack>(); });
  RegisterCommandClass("P2LINE", [] { return std::make_unique<CPolyunpack>(); });
  RegisterCommandClass("POPEN", [] { return std::make_unique<CPolyOpen>(); });
  RegisterCommandClass("PSTRETCH", [] { return std::make_unique<CPolyStretch>(); });
  RegisterCommandClass("PMOVE", [] { return std::make_unique<CPolyMove>(); });
  RegisterCommandClass("PJOIN", [] { return std::make_unique<CPolyJoin>(); });
  RegisterCommandClass("UNIFY", [] { return std::make_unique<CUnify>(); });
  // A factory again, but without a keyword: the object is a FigureGripDrag and is made when the
  // application asks for one.
  RegisterIdleGripDrag([] { return std::make_unique<FigureGripDrag>(); });
  // The lambda captures nothing and gets the drawing as an argument, so it holds no pointer to a
  // document between calls.
  RegisterSelectionDeleter([](document::COrvaneDoc* doc) {
    // A temporary deleting command bound to the drawing, not started.
    CDelete temporary;
    // The command lives on the stack for this one call and is gone when the lambda returns, so
    // EraseAndDeleteSelection has to finish its work before it returns.
    temporary.EraseAndDeleteSelection(doc);
  });
}

}  // namespace commands::edit
