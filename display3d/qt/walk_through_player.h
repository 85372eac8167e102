// The walk-through's player of the program: the frames play in the
// drawing view the command runs in, through the OpenGL display
// (AnimationPlayer), one frame per turn of the event loop.
#pragma once

#include "display3d/animation_command.h"

namespace display3d {

// The player itself: it finds the drawing view of the command's view; a
// view of another kind, a second playback or no rendering context plays
// nothing.
WalkThroughPlayer& TheGLWalkThroughPlayer();

// Installs the player for ANIMATE; it lives until the program ends.
void InstallWalkThroughPlayer();

}  // namespace display3d
