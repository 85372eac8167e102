// The ray-trace window without its widgets: the engine it renders with, the
// render thread, the stop flag and the resume position, the status text,
// the unsaved flag, the saving of the picture, the scroll layout and the
// command states. The window (render/qt/) paints and forwards; everything
// that can be decided without a screen is decided here.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "render/engine/render_engine.h"
#include "render/engine/ui_call_queue.h"
#include "render/raytrace/raytrace_camera.h"

namespace platform {
class Profile;
}

namespace render {

// Commands of the window.
enum RayTraceCommand : int {
  kCmdRenderStart = 33193,
  kCmdRenderStop = 33194,
  kCmdRenderResume = 33195,
  kCmdSaveAs = 57604,
  kCmdCopy = 57634,
  kCmdPrint = 57607,
  kCmdPrintDirect = 57608,
  kCmdPrintPreview = 57609,
  kCmdEdit3D = 33087,
};

// Messages of the window.
inline constexpr int kMsgEndRendering = 48205;  // "レンダリングを終了しますか?"
inline constexpr int kMsgSaveRendering = 48231;  // "%1 のレンダリング結果を保存しますか？"
inline constexpr int kMsgStatusBase = 48209;     // + code 1-15: the status texts
inline constexpr int kMsgPictureFilter = 48450;
inline constexpr int kMsgSaveAsTitle = 40127;    // "名前をつけて保存"
inline constexpr int kMsgNoMemory = 40398;
inline constexpr int kMsgWriteFailed = 48251;    // "書き込みに失敗しました"

// The status text of a "RenderState" code: 48210-48224 for 1-15, empty for
// the codes that mean finished.
std::string StatusText(int code);
inline bool IsFinishedStatus(int code) { return code < 1 || code > 15; }

// The thread priority a "ThreadPriority" value asks for: 1 above normal, 2
// highest, anything else normal (0).
int ThreadPriorityFor(int setting);

// Whether the window greys a shared menu or tool-bar command while active.
bool IsGreyedInRayTraceWindow(int id);

// The scroll bars of a picture in a client area of width × height; the
// bars take `bar_width` (vertical) and `bar_height` (horizontal) of it.
struct ScrollLayout {
  int area_width = 0, area_height = 0;  // the part of the client left for the picture
  bool horizontal = false, vertical = false;
  int range_x = 0, range_y = 0;  // 0 … picture size − area size
};
ScrollLayout LayoutScrollBars(int client_width, int client_height, int picture_width,
                              int picture_height, int bar_width, int bar_height);
// Scroll codes as the bars report them.
enum ScrollCode : int {
  kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5
};
// The new position after a scroll action, limited to 0 … range.
int ScrollTo(int position, int range, int code, int thumb = 0);

// What the core asks of its window. Post is the only call made from the
// render thread: it must run `call` on the user-interface thread later (a
// queued call) and never wait for it.
class RayTraceHost {
 public:
  virtual ~RayTraceHost() = default;
  virtual void Post(std::function<void()> call) = 0;
  // On the user-interface thread from here on.
  virtual void StatusChanged() {}
  // Picture rows from `top` to `bottom` changed (all: -1, -1).
  virtual void RowsChanged(int top, int bottom) = 0;
  // Disables or enables the document's other (drawing) views.
  virtual void EnableOtherViews(bool enable) = 0;
  // A rendering's thread ended.
  virtual void RenderingEnded() {}
  // The error log dialog (513): 1 go on, 2 give up.
  virtual int ShowErrorLog(const std::string& log, int continue_flag) = 0;
  virtual int ShowMessageBox(std::string_view text, int flags) = 0;
};

class RayTraceView : public engine::RenderWindow {
 public:
  // `engine` may be a test's engine; null makes a real one.
  RayTraceView(RayTraceHost* host, document::COrvaneDoc* doc,
               std::unique_ptr<engine::RenderEngine> engine = nullptr);
  ~RayTraceView() override;  // stops and waits for the render thread
  RayTraceView(const RayTraceView&) = delete;
  RayTraceView& operator=(const RayTraceView&) = delete;

  engine::RenderEngine& engine() { return *engine_; }
  const engine::RenderEngine& engine() const { return *engine_; }
  document::COrvaneDoc* document() const { return doc_; }

  // --- Opening (the window's initial update). The reduction factor and
  // the section are set before.
  double reduction = 1.0;
  PixelBox section;
  bool section_window = false;
  // From a drawing view's transform and client size, or from another
  // window; reads "ScreenCheck" and the other settings from `profile`.
  // False (reported) when the picture cannot be had; nothing renders then.
  bool OpenFromView(const view::ViewTransform& source, int client_width, int client_height,
                    const platform::Profile& profile);
  bool OpenFromRayTraceView(const RayTraceView& source, const platform::Profile& profile);
  // Largest picture the window makes, in bytes of 24-bit rows.
  static constexpr long long kMaxPictureBytes = 512LL << 20;

  // --- Commands.
  // Renders everything anew (33193).
  void Start(const platform::Profile& profile);
  // Sets the stop flag while busy (33194, Esc); nothing otherwise.
  void Stop();
  // Goes on from the stored pixel (33195).
  void Resume(const platform::Profile& profile);
  // --- A series of frames (continuous rendering). The window is busy from
  // BeginSeries to EndSeries, between its frames too, so its idle-only
  // commands stay greyed and only Esc (the stop flag) reaches the series.
  void BeginSeries();
  // Puts the camera of one frame into the engine (SetupFrameView over the
  // drawing's extents of its visible layers).
  void SetupFrame(const engine::CRtVector& eye, const engine::CRtVector& target, double roll,
                  double focal_mm, bool parallel);
  // Renders the frame anew on the render thread; false outside a series,
  // while a frame is rendering or without a picture.
  bool StartFrame(const platform::Profile& profile);
  void EndSeries();
  bool frame_rendering() const { return frame_rendering_.load(); }

  // Enabled state of a command in this window; nullopt when the window has
  // no rule for it.
  std::optional<bool> CommandEnabled(int id) const;

  // Saves the picture at 24 bits (BMP, or JPEG by the extension) or at 8
  // with the halftone (0) or octree (1) palette; clears the unsaved flag
  // only when the file was written.
  bool SavePicture(int bit_count, const std::filesystem::path& path, int palette_kind);
  // The default file name of a saved picture: the title up to its first
  // "." and ".bmp".
  static std::string DefaultPictureName(const std::string& title);

  // --- State.
  bool busy() const { return busy_.load(); }
  bool stop_requested() const { return stop_.load(); }
  bool unsaved() const { return unsaved_; }
  void set_unsaved(bool unsaved) { unsaved_ = unsaved; }
  bool continuous() const { return continuous_.load(); }
  const std::string& status_text() const { return status_text_; }
  bool has_picture() const { return !engine_->picture.empty(); }
  int thread_priority() const { return thread_priority_; }
  // The extents the last start rendered with (resume keeps them).
  const view::Box3& render_extents() const { return render_extents_; }
  // Waits for the render thread (tests, closing).
  void Join();
  // Handles a "RenderState" code on the user-interface thread.
  void OnRenderState(int code);
  // Runs the dialogs the render thread waits for.
  void RunPendingCalls() { ui_calls_.RunPending(); }

  // --- RenderWindow (render thread).
  bool StopRequested() const override { return stop_.load(std::memory_order_relaxed); }
  int ResumeColumn() const override { return resume_column_.load(); }
  int ResumeRow() const override { return resume_row_.load(); }
  void SetResumePosition(int column, int row) override {
    resume_column_.store(column);
    resume_row_.store(row);
  }
  void PostStatus(int code) override;
  void InvalidateRow(int row) override;
  void InvalidateAll() override;
  int ShowErrorLog(const std::string& log, int continue_flag) override;
  int ShowMessageBox(std::string_view text, int flags) override;

 private:
  void ReadSettings(const platform::Profile& profile);
  void StartRenderThread(const platform::Profile& profile, bool frame = false);
  bool MakePicture(const PictureLayout& layout);
  void ComputeExtents(bool visible_layers_only);

  RayTraceHost* host_;
  document::COrvaneDoc* doc_;
  std::unique_ptr<engine::RenderEngine> engine_;
  // Set while the window lives; queued calls made after it went are dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  engine::UiCallQueue ui_calls_;
  std::thread thread_;
  std::atomic<bool> stop_{false}, busy_{false}, continuous_{false};
  // A frame's render thread runs (within a series busy_ stays set).
  std::atomic<bool> frame_rendering_{false};
  std::atomic<int> resume_column_{0}, resume_row_{0};
  bool unsaved_ = false;
  std::string status_text_;
  int thread_priority_ = 0;
  view::Box3 render_extents_{0, 0, 0, 0, 0, 0};
};

}  // namespace render
