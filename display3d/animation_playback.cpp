/*
 * Runs a walk-through as a timer-driven loop over camera frames computed beforehand and draws them
 * through OpenGL. AnimationPlayback holds the position and the playing state; it reaches the
 * drawing through a FrameRenderer pointer it does not own, which must outlive it because the
 * destructor stops the playback. ViewFrameRenderer builds the scene once in Prepare, then
 * DrawFrame sets the camera, draws the built scene and hands the pixels to the callback.
 */
#include "display3d/animation_playback.h"

#include "document/orvane_doc.h"
#include "platform/settings_store.h"

namespace display3d {

AnimationPlayback::AnimationPlayback(std::vector<CameraKey> frames, FrameRenderer* renderer)
    : frames_(std::move(frames)), renderer_(renderer) {}

AnimationPlayback::~AnimationPlayback() { Stop(StopReason::kClosed); }

bool AnimationPlayback::Start() {
  reason_ = StopReason::kNone;
  next_ = shown_ = 0;
  if (frames_.empty() || renderer_ == nullptr || !renderer_->Prepare(frames_.front()))
    return false;
  prepared_ = true;
  playing_ = true;
  return true;
}

void AnimationPlayback::Tick() {
  if (!playing_) return;
  renderer_->DrawFrame(frames_[static_cast<std::size_t>(next_)]);
  ++shown_;
  // Wraps to the first frame after the last: three frames play as 0, 1, 2, 0, while shown_ keeps
  // counting.
  next_ = (next_ + 1) % static_cast<int>(frames_.size());
}

void AnimationPlayback::Stop(StopReason reason) {
  // Only the call that ends a running playback sets the reason, so a later kClosed does not
  // overwrite a click.
  if (playing_) reason_ = reason;
  playing_ = false;
  if (prepared_) {
    // Cleared before Finish so that a repeated Stop does not finish the renderer twice.
    prepared_ = false;
    renderer_->Finish();
  }
}

ViewFrameRenderer::ViewFrameRenderer(document::COrvaneDoc& doc, view::ViewTransform& view,
                                     const AppSettings* settings, bool materials,
                                     bool wire_frame,
                                     std::function<void(const view::RgbImage&)> show)
    : doc_(doc),
      view_(view),
      settings_(settings),
      materials_(materials),
      wire_frame_(wire_frame),
      show_(std::move(show)) {}

void ViewFrameRenderer::SetCamera(const CameraKey& k) {
  view_.m_nProjection = view::kPerspective;
  view_.m_FocalLength = k.lens;
  view_.m_EyeX = k.eye[0];
  view_.m_EyeY = k.eye[1];
  view_.m_EyeZ = k.eye[2];
  view_.m_TargetX = k.target[0];
  view_.m_TargetY = k.target[1];
  view_.m_TargetZ = k.target[2];
  view_.SetupProjection(extents_);
}

bool ViewFrameRenderer::Prepare(const CameraKey& first) {
  doc_.CalcExtents(1);
  // The extents must be in place before SetCamera, which passes them to SetupProjection.
  std::copy(doc_.extents(), doc_.extents() + 6, extents_.begin());
  SetCamera(first);
  view_.SetWorldWindow(-1, -1, 1, 1, 0);
  gl_ = std::make_unique<CGLRenderer>();
  gl_->view = &view_;
  gl_->document = &doc_;
  gl_->app_settings = settings_;
  gl_->context_factory = context_factory;
  gl_->LoadSettings(platform::AppProfile());
  gl_->use_materials = materials_ ? 1 : 0;
  gl_->wire_frame = wire_frame_ ? 1 : 0;
  gl_->back_faces_drawn = 1;
  const std::array<int, 2> size = ViewportFor(view_, false, nullptr, 1);
  gl_->viewport_width = size[0];
  gl_->viewport_height = size[1];
  // An expansion already active is left open for whoever began it; one begun here is ended below,
  // also when the context fails.
  const bool expanded = !doc_.IsReferenceExpansionActive() &&
                        doc_.BeginReferenceExpansion(0, materials_ ? 1 : 0, 0, 0) == 1;
  const bool ok = gl_->CreateContext(false) == 1;
  // The scene is built once, while the references are expanded.
  if (ok) gl_->BuildScene();
  if (expanded) doc_.EndReferenceExpansion(materials_ ? 1 : 0);
  if (!ok) {
    gl_.reset();
    return false;
  }
  return true;
}

void ViewFrameRenderer::DrawFrame(const CameraKey& frame) {
  if (gl_ == nullptr || !gl_->MakeCurrent()) return;
  SetCamera(frame);
  gl_->BeginFrame();
  gl_->SetupProjection();
  gl_->SetupModelView();
  gl_->SetupLight();
  gl_->DrawBuiltScene();
  if (gl_->ReadFrame(&frame_) && show_) show_(frame_);
}

void ViewFrameRenderer::Finish() { gl_.reset(); }

}  // namespace display3d
