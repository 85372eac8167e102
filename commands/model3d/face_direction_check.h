// The question about the direction of a new body's faces: the first face
// of the body is shown with its face-direction marks, the right button
// flips the marks, the left button accepts (reversing every face of the
// body when flipped) and Escape stops. The revolution, the pipe, the skin
// and the extrusion ask it the same way; the marks are the pure geometry
// of commands/draw/direction_marks.h (shared with the reversal of 3D
// polygons), drawn as overlay records of the command's view and drawn
// again after each repaint while the question is up.
#pragma once

#include "commands/draw/direction_marks.h"

namespace command {
class CCommand;
class CommandView;
}  // namespace command

namespace commands::model3d {

using command::Point3d;
using draw::FaceDirection;
using draw::FaceDirectionMarks;
using draw::MarkRecords;
using draw::MarkView;
using draw::MarkViewOf;
using draw::NormalArrow;
using draw::NormalArrowMarks;
using draw::Segment3d;
using draw::StartArrow;
using draw::StartArrowMarks;

class FaceDirectionCheck {
 public:
  enum Answer { kAccepted = 0, kNoFace = 1, kStopped = 2 };

  // Forgets any question (the defaults: not active, no face, not flipped).
  void Reset();

  // Asks about the faces in the records [first, end) of the command's
  // drawing (a package head and its faces, or faces standing loose), with
  // `prompt` (a message id). Runs the program's input loop until the user
  // answers with the left button or Escape. A loop cut short (the program
  // quits) counts as Escape.
  int Run(command::CCommand& command, int first, int end, int prompt);

  // The marks of the face at `face` (an OBJ_3DPOLY with the closed flag)
  // shown (on) or taken away, with the face highlighted meanwhile; what
  // they are.
  FaceDirectionMarks Draw(command::CCommand& command, int face, bool flipped, bool on);
  // The start circle with the arriving edge's arrowhead alone (a picked
  // path's direction).
  StartArrowMarks DrawBoundaryArrow(command::CCommand& command, const Segment3d& first,
                                    const Segment3d& last, Point3d normal, bool flipped, bool on);
  // The arrow along a normal alone.
  NormalArrowMarks DrawNormalArrow(command::CCommand& command, Point3d c, Point3d normal, bool on);

  // For the owner's DrawOver: draws the marks again into `view` while a
  // question is up in a view of the command's drawing.
  void DrawOver(command::CCommand& command, void* dc, command::CommandView* view) const;

  bool active() const { return active_; }
  int face() const { return face_; }
  bool flipped() const { return flipped_; }

 private:
  bool active_ = false;
  int face_ = -1;
  bool flipped_ = false;
};

}  // namespace commands::model3d
