/*
 * Holds the process-wide context factory in a function-local static, built on first use whatever
 * the order of static initialisation.
 */
#include "display3d/gl_context.h"

namespace display3d {
namespace {
GLContextFactory& Installed() {
  static GLContextFactory factory;
  return factory;
}
}  // namespace

void SetGLContextFactory(GLContextFactory factory) { Installed() = std::move(factory); }

const GLContextFactory& InstalledGLContextFactory() { return Installed(); }

}  // namespace display3d
