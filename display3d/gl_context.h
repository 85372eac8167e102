// An OpenGL rendering context with an off-screen framebuffer, as the
// OpenGL renderer draws into it: the renderer issues plain OpenGL calls
// while the context is current and reads the frame back into an image.
// The window system's side (display3d/qt/) installs the factory; without
// one no context can be had and the renderer draws nothing.
#pragma once

#include <functional>
#include <memory>

#include "view/canvas.h"

namespace display3d {

struct GLContextRequest {
  int width = 0, height = 0;  // framebuffer pixels, both above 0
  int depth_bits = 24;        // 16, 24 or 32
  int colour_bits = 24;
};

class GLContext {
 public:
  virtual ~GLContext() = default;
  // Makes the context and its framebuffer current on the calling thread.
  virtual bool MakeCurrent() = 0;
  virtual void DoneCurrent() = 0;
  // The framebuffer's pixels, top row first; the context must be current.
  virtual bool ReadFrame(view::RgbImage* out) = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

// Null when no context can be made for the request.
using GLContextFactory = std::function<std::unique_ptr<GLContext>(const GLContextRequest&)>;

// The factory renderers take by default; empty until one is installed.
void SetGLContextFactory(GLContextFactory factory);
const GLContextFactory& InstalledGLContextFactory();

}  // namespace display3d
