#include "display3d/qt/qt_gl_context.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QSurfaceFormat>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <utility>

namespace display3d {
namespace {

std::atomic<int> live_contexts{0};

class QtGLContext : public GLContext {
 public:
  QtGLContext() { ++live_contexts; }
  ~QtGLContext() override {
    --live_contexts;
    if (fbo_ != 0 && context_.makeCurrent(&surface_)) {
      QOpenGLExtraFunctions* f = context_.extraFunctions();
      f->glBindFramebuffer(GL_FRAMEBUFFER, 0);
      f->glDeleteFramebuffers(1, &fbo_);
      const GLuint buffers[2] = {colour_, depth_};
      f->glDeleteRenderbuffers(2, buffers);
      context_.doneCurrent();
    }
  }

  bool Create(const GLContextRequest& r) {
    if (QGuiApplication::instance() == nullptr || r.width <= 0 || r.height <= 0) return false;
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(r.depth_bits);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    depth_bits_ = r.depth_bits;
    surface_.setFormat(format);
    surface_.create();
    if (!surface_.isValid()) return false;
    context_.setFormat(format);
    if (!context_.create() || context_.isOpenGLES()) return false;
    if (!context_.makeCurrent(&surface_)) return false;
    return Resize(r);
  }

  // A framebuffer of the request's size and depth bits; the context stays
  // (and with it what the driver compiled for it).
  bool Resize(const GLContextRequest& r) {
    if (!context_.makeCurrent(&surface_)) return false;
    QOpenGLExtraFunctions* f = context_.extraFunctions();
    GLint largest = 0;
    f->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    if (r.width <= 0 || r.height <= 0 || r.width > largest || r.height > largest) return false;
    width_ = r.width;
    height_ = r.height;
    if (fbo_ == 0) {
      f->glGenFramebuffers(1, &fbo_);
      f->glGenRenderbuffers(1, &colour_);
      f->glGenRenderbuffers(1, &depth_);
    }
    f->glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    f->glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    f->glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // The depth bits asked for; where the driver refuses 32, 24 is taken.
    const GLenum wanted = r.depth_bits >= 32   ? GL_DEPTH_COMPONENT32
                          : r.depth_bits >= 24 ? GL_DEPTH_COMPONENT24
                                               : GL_DEPTH_COMPONENT16;
    for (GLenum internal : {wanted, static_cast<GLenum>(GL_DEPTH_COMPONENT24)}) {
      while (f->glGetError() != GL_NO_ERROR) {
      }
      f->glRenderbufferStorage(GL_RENDERBUFFER, internal, width_, height_);
      f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
      if (f->glGetError() == GL_NO_ERROR &&
          f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        return true;
    }
    return false;
  }

  bool MakeCurrent() override {
    if (!context_.makeCurrent(&surface_)) return false;
    context_.extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
  }

  void DoneCurrent() override {
    if (QOpenGLContext::currentContext() == &context_) context_.doneCurrent();
  }

  bool ReadFrame(view::RgbImage* out) override {
    if (QOpenGLContext::currentContext() != &context_ || !out->Allocate(width_, height_))
      return false;
    QOpenGLExtraFunctions* f = context_.extraFunctions();
    f->glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    f->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    f->glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, out->pixels.data());
    // OpenGL gives the bottom row first; the image holds the top row first.
    const std::size_t row = static_cast<std::size_t>(width_) * 3;
    for (int y = 0; y < height_ / 2; ++y)
      std::swap_ranges(out->pixels.begin() + y * row, out->pixels.begin() + (y + 1) * row,
                       out->pixels.begin() + (height_ - 1 - y) * row);
    return true;
  }

  int width() const override { return width_; }
  int height() const override { return height_; }
  int depth_bits() const { return depth_bits_; }

 private:
  int depth_bits_ = 24;
  QOffscreenSurface surface_;
  QOpenGLContext context_;
  GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace

// One context is kept when a renderer on the user-interface thread lets
// its context go and handed to its next request: the view builds a
// renderer per paint, and a context made anew would have the driver
// compile its pipeline again for every paint. The kept context is never
// destroyed at exit (the window system may be gone by then). A context of
// another thread (a ray-trace window's rendering, a thread of its own each
// time) goes with its renderer: kept, it would outlive its thread, unused,
// and every rendering would leave its framebuffer behind.
QtGLContext*& Spare() {
  static QtGLContext* spare = nullptr;
  return spare;
}

bool OnUserInterfaceThread() {
  const QCoreApplication* application = QCoreApplication::instance();
  return application != nullptr && QThread::currentThread() == application->thread();
}

class PooledContext : public GLContext {
 public:
  explicit PooledContext(std::unique_ptr<QtGLContext> c) : c_(std::move(c)) {}
  ~PooledContext() override {
    c_->DoneCurrent();
    if (!OnUserInterfaceThread()) return;
    QtGLContext*& spare = Spare();
    if (spare == nullptr) spare = c_.release();
  }
  bool MakeCurrent() override { return c_->MakeCurrent(); }
  void DoneCurrent() override { c_->DoneCurrent(); }
  bool ReadFrame(view::RgbImage* out) override { return c_->ReadFrame(out); }
  int width() const override { return c_->width(); }
  int height() const override { return c_->height(); }

 private:
  std::unique_ptr<QtGLContext> c_;
};

std::unique_ptr<GLContext> MakeQtGLContext(const GLContextRequest& request) {
  if (QtGLContext* spare = OnUserInterfaceThread() ? std::exchange(Spare(), nullptr) : nullptr) {
    std::unique_ptr<QtGLContext> reused(spare);
    if (reused->depth_bits() == request.depth_bits && reused->Resize(request))
      return std::make_unique<PooledContext>(std::move(reused));
  }
  auto context = std::make_unique<QtGLContext>();
  if (!context->Create(request)) return nullptr;
  return std::make_unique<PooledContext>(std::move(context));
}

void InstallQtGLContexts() { SetGLContextFactory(&MakeQtGLContext); }

int LiveQtGLContexts() { return live_contexts.load(); }

}  // namespace display3d
