/*
 * Keeps the state of one ray-trace window and drives its engine on a worker thread. An Open call
 * sizes the picture, sets the camera and reads the settings; Start, StartFrame and Resume then
 * prepare the engine and pass through StartRenderThread. The two threads share the stop, busy and
 * frame flags and the resume position as atomics, while the picture's pixels are guarded by the
 * engine's picture_lock when they are saved. News from the render thread comes back as calls
 * queued with Post, which check alive_ before they touch the view.
 */
#include "render/raytrace/raytrace_view.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "view/color_pens.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/render_settings.h"

namespace render {

std::string StatusText(int code) {
  if (IsFinishedStatus(code)) return {};
  return std::string(platform::MessageText(kMsgStatusBase + code));
}

int ThreadPriorityFor(int setting) { return setting == 1 || setting == 2 ? setting : 0; }

namespace {

// The shared menu and tool-bar commands that work on a drawing view; the
// ray-trace window greys them while it is active.
constexpr std::array<int, 167> kGreyedIds = {
    32771, 32775, 32776, 32777, 32778, 32780, 32782, 32784, 32785, 32786, 32787, 32788, 32789,
    32790, 32792, 32793, 32794, 32796, 32797, 32798, 32799, 32800, 32801, 32802, 32803, 32804,
    32805, 32806, 32807, 32808, 32810, 32811, 32812, 32813, 32814, 32815, 32816, 32817, 32818,
    32819, 32820, 32821, 32822, 32823, 32824, 32825, 32826, 32827, 32828, 32829, 32830, 32831,
    32832, 32833, 32834, 32835, 32836, 32837, 32840, 32841, 32842, 32843, 32844, 32845, 32846,
    32847, 32848, 32849, 32850, 32852, 32883, 32915, 32953, 32957, 32959, 32961, 32962, 32963,
    32964, 32970, 32971, 32972, 32973, 32974, 32975, 32987, 32988, 33000, 33018, 33020, 33022,
    33023, 33042, 33043, 33045, 33051, 33052, 33074, 33088, 33089, 33090, 33091, 33092, 33093,
    33094, 33095, 33096, 33097, 33098, 33099, 33128, 33130, 33133, 33135, 33140, 33141, 33142,
    33143, 33144, 33145, 33146, 33147, 33148, 33149, 33150, 33151, 33152, 33153, 33154, 33157,
    33158, 33159, 33160, 33167, 33175, 33176, 33208, 33209, 33210, 33213, 33220, 33221, 33222,
    33223, 33225, 33226, 33227, 33228, 33256, 33262, 33264, 33266, 33273, 33275, 33277, 33311,
    33314, 33319, 33320, 33350, 57603, 57611, 57635, 57637, 57639, 57643, 57644};
// IsGreyedInRayTraceWindow uses a binary search, which misses entries in an unsorted table. An id
// added out of order stops the build here.
static_assert(std::is_sorted(kGreyedIds.begin(), kGreyedIds.end()));

// Commands enabled only while no rendering runs.
constexpr int kIdleOnlyIds[] = {32967, 33193, 33252, 33257, 33258, 33267,
                                33268, 57602, 57607, 57609};

exchange::raster::Palette HalftonePalette() {
  exchange::raster::Palette out;
  for (const auto& entry : MakeHalftonePalette())
    out.push_back({entry.red, entry.green, entry.blue});
  return out;
}

}  // namespace

bool IsGreyedInRayTraceWindow(int id) {
  return std::binary_search(kGreyedIds.begin(), kGreyedIds.end(), id);
}

// The client size names the last pixel, hence the + 1. With a client of 99 × 99, a picture of 100
// × 150 and bars of 10, the area starts at 100 × 100. The height overflows, so the vertical bar
// leaves a width of 90, which then forces the horizontal bar: area 90 × 90, ranges 10 and 60.
ScrollLayout LayoutScrollBars(int client_width, int client_height, int picture_width,
                              int picture_height, int bar_width, int bar_height) {
  ScrollLayout out;
  out.area_width = client_width + 1;
  out.area_height = client_height + 1;
  if (out.area_width < picture_width) {
    out.horizontal = true;
    out.area_height -= bar_height;
  }
  if (out.area_height < picture_height) {
    out.vertical = true;
    out.area_width -= bar_width;
    // The vertical bar may have taken the width the picture just fitted in. The opposite case
    // needs no second test, because the horizontal bar's height was already taken off before the
    // vertical test.
    if (!out.horizontal && out.area_width < picture_width) {
      out.horizontal = true;
      out.area_height -= bar_height;
    }
  }
  // A client smaller than its bars would give a negative area. Limiting it before the ranges are
  // worked out keeps a range from exceeding the picture size.
  out.area_width = std::max(out.area_width, 0);
  out.area_height = std::max(out.area_height, 0);
  out.range_x = out.horizontal ? picture_width - out.area_width : 0;
  out.range_y = out.vertical ? picture_height - out.area_height : 0;
  return out;
}

// A page is a tenth of the range: with range 60 it moves 6, so paging down from 57 gives 63, which
// is limited to 60. Unknown codes leave the position as it was, apart from the limit.
int ScrollTo(int position, int range, int code, int thumb) {
  switch (code) {
    case kLineUp: position -= 1; break;
    case kLineDown: position += 1; break;
    case kPageUp: position -= range / 10; break;
    case kPageDown: position += range / 10; break;
    case kThumbPosition:
    case kThumbTrack: position = thumb; break;
    default: break;
  }
  // std::clamp is undefined when its upper bound lies below its lower one, so a negative range
  // counts as 0.
  return std::clamp(position, 0, std::max(range, 0));
}

// Members are initialised in the order the class declares them, so alive_ must stay declared
// before ui_calls_, whose callback takes a weak pointer to it here.
RayTraceView::RayTraceView(RayTraceHost* host, document::COrvaneDoc* doc,
                           std::unique_ptr<engine::RenderEngine> engine)
    : host_(host),
      doc_(doc),
      engine_(engine ? std::move(engine) : std::make_unique<engine::RenderEngine>()),
      ui_calls_([this, alive = std::weak_ptr<bool>(alive_)] {
        // Wakes the user-interface thread for the dialogs the thread waits on.
        host_->Post([this, alive] {
          // This call may still be queued when the view is destroyed; the lock then gives null and
          // the view is not touched.
          if (alive.lock()) ui_calls_.RunPending();
        });
      }) {
  engine_->window = this;
  engine_->document = doc;
}

// The order matters. The stop flag lets a running trace end early, and the queue is closed before
// the join because the render thread may be waiting for a dialog answer that this thread would
// have to give. Resetting alive_ then turns the calls still queued into no-ops.
RayTraceView::~RayTraceView() {
  stop_.store(true);
  ui_calls_.Close();
  Join();
  alive_.reset();
}

void RayTraceView::Join() {
  if (thread_.joinable()) thread_.join();
}

void RayTraceView::ReadSettings(const platform::Profile& profile) {
  engine::RenderEngine& e = *engine_;
  // The engine's current value is passed as the default, and only the low byte of the result is
  // kept: 300 becomes 44.
  auto low_byte = [&](const char* key, std::uint8_t current) {
    return static_cast<std::uint8_t>(profile.GetInt(kRenderSection, key, current) & 0xFF);
  };
  e.ambient_red = low_byte("AmbientLightRed", e.ambient_red);
  e.ambient_green = low_byte("AmbientLightGreen", e.ambient_green);
  e.ambient_blue = low_byte("AmbientLightBlue", e.ambient_blue);
  e.ApplySettings(ReadRenderSettings(profile));
  e.render_2d = profile.GetInt(kRenderSection, "bRender2D", 1) != 0 ? 1 : 0;
}

void RayTraceView::ComputeExtents(bool visible_layers_only) {
  if (!doc_) return;
  doc_->CalcExtents(visible_layers_only ? 1 : 0);
  std::copy(doc_->extents(), doc_->extents() + 6, render_extents_.begin());
}

bool RayTraceView::MakePicture(const PictureLayout& layout) {
  // The product is taken in 64 bits, since a picture of 30000 × 30000 needs 2,700,000,000 bytes,
  // more than an int holds. Negative sizes count as 0 here and are refused below, before the
  // engine is asked to allocate.
  const long long bytes = static_cast<long long>(exchange::raster::CDibImage::GetRowBytes(std::max(layout.width, 0), 24)) *
                          std::max(layout.height, 0);
  if (layout.width <= 0 || layout.height <= 0 || bytes > kMaxPictureBytes ||
      !engine_->CreatePicture(this, doc_, layout.width, layout.height, 24)) {
    platform::ShowMessage(kMsgNoMemory, platform::kMbOk | platform::kMbIconExclamation);
    return false;
  }
  return true;
}

bool RayTraceView::OpenFromView(const view::ViewTransform& source, int client_width,
                                int client_height, const platform::Profile& profile) {
  stop_.store(false);
  SetResumePosition(0, 0);
  const RenderSettings settings = ReadRenderSettings(profile);
  PictureRequest request;
  request.reduction = reduction;
  request.screen_check = settings.screen_check != 0;
  request.screen_width = settings.screen_width;
  request.screen_height = settings.screen_height;
  request.section = section;
  request.section_window = section_window;
  const PictureLayout layout = LayoutPicture(client_width, client_height, request);
  // The extents must be known before CameraFromView, which uses them to place the eye of a
  // parallel view.
  ComputeExtents(true);
  if (!MakePicture(layout)) return false;
  if (!CameraFromView(source, layout, render_extents_, engine_.get())) return false;
  // With partial rendering the first pixel is the section's corner, not (0, 0).
  SetResumePosition(layout.render.left, layout.render.top);
  ReadSettings(profile);
  return true;
}

bool RayTraceView::OpenFromRayTraceView(const RayTraceView& source,
                                        const platform::Profile& profile) {
  stop_.store(false);
  const engine::RenderEngine& s = source.engine();
  PictureLayout layout;
  // The edges are inclusive, so the last pixel's offset is scaled and 1 added: edges 0 and 639 at
  // reduction 0.5 give 319 + 1 = 320 pixels.
  layout.width = static_cast<int>((s.render_right - s.render_left) * reduction) + 1;
  layout.height = static_cast<int>((s.render_bottom - s.render_top) * reduction) + 1;
  ComputeExtents(true);
  if (!MakePicture(layout)) return false;
  CameraFromEngine(s, reduction, engine_.get());
  SetResumePosition(0, 0);
  ReadSettings(profile);
  return true;
}

void RayTraceView::StartRenderThread(const platform::Profile& profile, bool frame) {
  // busy_ stays set throughout a series, so a frame has to test whether its predecessor's thread
  // is still rendering instead.
  if (frame ? frame_rendering_.load() : busy_.load()) return;
  Join();  // the last rendering's thread has ended; collect it
  engine_->DropDrawingCopy();
  thread_priority_ = ThreadPriorityFor(profile.GetInt(kRaytraceSection, "ThreadPriority", 0));
  // Both flags are set before the thread exists, so that a second start command already finds the
  // window busy.
  busy_.store(true);
  frame_rendering_.store(true);
  host_->EnableOtherViews(false);
  // The thread reads a copy of the drawing of its own, made here on the
  // user-interface thread: the drawing's views paint, and the user and the
  // automation clients change and save it, while the rendering runs. The
  // rows still to come are traced in the grid the start laid out.
  const bool copied = doc_ != nullptr && engine_->UseDrawingCopy();
  if (copied)
    std::copy(render_extents_.begin(), render_extents_.end(), engine_->document->extents());
  // The thread gets its own copy of the value. Priority 1 becomes nice value -5 and 2 becomes -10;
  // on Linux this applies to the single thread whose id is given.
  const int priority = thread_priority_;
  thread_ = std::thread([this, priority, copied, alive = std::weak_ptr<bool>(alive_)] {
    // Best effort: a raised priority needs rights most users lack.
    if (priority != 0)
      setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), -5 * priority);
    // Without a copy nothing renders: the thread ends at once.
    if (copied && engine_->mode == engine::kModeOpenGL)
      engine_->RenderOpenGL();
    else if (copied)
      engine_->RayTrace();
    if (!continuous_.load()) busy_.store(false);
    frame_rendering_.store(false);
    host_->Post([this, alive] {
      if (!alive.lock()) return;
      host_->EnableOtherViews(true);
      // The copy goes once its thread has; a frame started since keeps its own.
      if (!frame_rendering_.load()) {
        // Posting this call was the thread's last act, so the join hardly waits. It has to precede
        // dropping the drawing copy the thread was reading.
        Join();
        engine_->DropDrawingCopy();
      }
      host_->RenderingEnded();
    });
  });
}

// Everything the engine needs is written before the thread starts; the busy test is what keeps
// this from happening under a running trace. A stop flag left over from the last rendering would
// end the new one at once, so it is cleared too.
void RayTraceView::Start(const platform::Profile& profile) {
  if (busy_.load() || engine_->picture.empty()) return;
  SetResumePosition(engine_->render_left, engine_->render_top);
  engine_->resume_filter = 0;
  stop_.store(false);
  ComputeExtents(true);
  // With "Setting" at 0 the engine keeps the settings it already has.
  if (profile.GetInt(kRaytraceSection, "Setting", 1) != 0) ReadSettings(profile);
  unsaved_ = true;
  StartRenderThread(profile);
}

void RayTraceView::BeginSeries() {
  continuous_.store(true);
  busy_.store(true);
  stop_.store(false);
}

void RayTraceView::SetupFrame(const engine::CRtVector& eye, const engine::CRtVector& target,
                              double roll, double focal_mm, bool parallel) {
  ComputeExtents(true);
  SetupFrameView(engine_.get(), eye, target, roll, focal_mm, parallel, render_extents_);
}

// Unlike Start, this neither clears the stop flag nor computes the extents. BeginSeries clears the
// flag once, so a stop requested during one frame stays visible afterwards, and SetupFrame has
// already refreshed the extents.
bool RayTraceView::StartFrame(const platform::Profile& profile) {
  if (!continuous_.load() || frame_rendering_.load() || engine_->picture.empty()) return false;
  SetResumePosition(engine_->render_left, engine_->render_top);
  engine_->resume_filter = 0;
  if (profile.GetInt(kRaytraceSection, "Setting", 1) != 0) ReadSettings(profile);
  unsaved_ = true;
  StartRenderThread(profile, true);
  return true;
}

void RayTraceView::EndSeries() {
  continuous_.store(false);
  if (!frame_rendering_.load()) busy_.store(false);
}

// A set flag on an idle window means an interrupted rendering to Resume and CommandEnabled, so it
// must not be set while nothing runs.
void RayTraceView::Stop() {
  if (busy_.load()) stop_.store(true);
}

// The resume position, extents and settings are deliberately not refreshed, so the remaining rows
// match those already drawn.
void RayTraceView::Resume(const platform::Profile& profile) {
  if (busy_.load() || !stop_.load() || engine_->picture.empty()) return;
  engine_->resume_filter = 1;
  stop_.store(false);
  unsaved_ = true;
  StartRenderThread(profile);
}

std::optional<bool> RayTraceView::CommandEnabled(int id) const {
  const bool is_busy = busy_.load();
  switch (id) {
    case kCmdCopy: return has_picture();
    // After a stop request, both Stop and Resume are disabled until the thread has ended and busy_
    // is cleared.
    case kCmdRenderStop: return is_busy && !stop_.load();
    case kCmdRenderResume: return !is_busy && stop_.load();
    case kCmdSaveAs: return has_picture() && !is_busy;
    case kCmdEdit3D: return false;
    default: break;
  }
  for (int idle : kIdleOnlyIds)
    if (id == idle) return !is_busy;
  if (IsGreyedInRayTraceWindow(id)) return false;
  return std::nullopt;
}

// A title without a dot is used whole, as find then returns npos: "plan.v2" and "plan" both give
// "plan.bmp".
std::string RayTraceView::DefaultPictureName(const std::string& title) {
  return title.substr(0, title.find('.')) + ".bmp";
}

bool RayTraceView::SavePicture(int bit_count, const std::filesystem::path& path,
                               int palette_kind) {
  using exchange::raster::CDibImage;
  bool saved = false;
  // Bit counts other than 24 and 8 write nothing and return false.
  if (bit_count == 24) {
    std::lock_guard lock(engine_->picture_lock);
    saved = engine_->picture.Save(path);
  } else if (bit_count == 8) {
    CDibImage copy;
    bool converted = false;
    {
      // The lock covers only the copy and the choice of palette. Conversion and writing work on
      // the copy, so a slow disk does not hold up a thread that needs the picture.
      std::lock_guard lock(engine_->picture_lock);
      const CDibImage& picture = engine_->picture;
      converted = copy.CopyFrom(&picture);
      if (converted) {
        // The display's own palette is reused when it is of the kind asked.
        const bool own = !picture.palette().empty() && engine_->palette == palette_kind;
        if (own) copy.CopyPalette(picture.palette());
        else if (palette_kind == 0) copy.CopyPalette(HalftonePalette());
        else converted = copy.MakeOctreePalette(8, 8);
      }
    }
    converted = converted && copy.ConvertBitCountOwnPalette(8);
    saved = converted && copy.Save(path);
  }
  if (saved) unsaved_ = false;
  return saved;
}

// Finishing marks the picture unsaved again, so a save made in mid-rendering does not count for
// the final picture.
void RayTraceView::OnRenderState(int code) {
  status_text_ = StatusText(code);
  if (IsFinishedStatus(code)) {
    unsaved_ = true;
    if (!engine_->error_log.empty() && host_) host_->ShowErrorLog(engine_->error_log, 0);
  }
  if (host_) host_->StatusChanged();
}

// status_text_ is a plain string without a lock, so the code is queued and the text changes on the
// user-interface thread.
void RayTraceView::PostStatus(int code) {
  host_->Post([this, code, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) OnRenderState(code);
  });
}

void RayTraceView::InvalidateRow(int row) {
  host_->Post([this, row, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) host_->RowsChanged(row, row);
  });
}

void RayTraceView::InvalidateAll() {
  host_->Post([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) host_->RowsChanged(-1, -1);
  });
}

// The render thread needs the user's answer, so this goes through ui_calls_ rather than Post,
// which returns nothing. The value 2 passed along is the dialog's "give up".
int RayTraceView::ShowErrorLog(const std::string& log, int continue_flag) {
  return ui_calls_.Call([this, log, continue_flag] { return host_->ShowErrorLog(log, continue_flag); },
                        2);
}

int RayTraceView::ShowMessageBox(std::string_view text, int flags) {
  // A string_view does not own its characters, so the queued call carries a string of its own.
  std::string copy(text);
  return ui_calls_.Call([this, copy, flags] { return host_->ShowMessageBox(copy, flags); }, 0);
}

}  // namespace render
