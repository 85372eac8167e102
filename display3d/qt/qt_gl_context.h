// OpenGL contexts of the window system for the OpenGL display: a
// compatibility-profile QOpenGLContext on an off-screen surface, drawing
// into a framebuffer object of the requested size and depth bits. No
// window is made, so it also serves printing and pictures.
#pragma once

#include <memory>

#include "display3d/gl_context.h"

namespace display3d {

// A context for the request, or null when the platform has no OpenGL (the
// offscreen platform without a server) or the framebuffer cannot be made.
std::unique_ptr<GLContext> MakeQtGLContext(const GLContextRequest& request);

// Makes MakeQtGLContext the factory renderers take by default.
void InstallQtGLContexts();

// How many contexts the process holds now: those in use and the one kept
// for the user-interface thread's next request.
int LiveQtGLContexts();

}  // namespace display3d
