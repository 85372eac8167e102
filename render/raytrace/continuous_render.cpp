#include "render/raytrace/continuous_render.h"

#include <cmath>
#include <numbers>
#include <system_error>

#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/camera/camera_records.h"
#include "render/raytrace/raytrace_view.h"
#include "render/render_settings.h"

namespace render {

namespace {

constexpr char kSeriesSection[] = "RayTraceContinue";
namespace cam = geometry::fields::camera;

}  // namespace

SeriesSettings ReadSeriesSettings(const platform::Profile& profile) {
  SeriesSettings s;
  s.folder = profile.GetString(kSeriesSection, "Path", "");
  s.bit_count = profile.GetInt(kSeriesSection, "Bpp", 24);
  s.palette = profile.GetInt(kSeriesSection, "Palette", 1);
  return s;
}

void WriteSeriesSettings(platform::Profile& profile, const SeriesSettings& settings) {
  profile.WriteString(kSeriesSection, "Path", settings.folder);
  profile.WriteInt(kSeriesSection, "Bpp", settings.bit_count);
  profile.WriteInt(kSeriesSection, "Palette", settings.palette);
}

double RehearsalReduction(const platform::Profile& profile) {
  switch (profile.GetInt(kRaytraceSection, "RehearsalRadio", 0)) {
    case 0:
      return 0.5;
    case 1:
      return 0.25;
    case 2: {
      const int n = profile.GetInt(kRaytraceSection, "Rehearsal", 4);
      return n > 0 ? 1.0 / std::sqrt(static_cast<double>(n)) : 1.0;
    }
    default:
      return 1.0;
  }
}

bool HasCameraRecord(const document::COrvaneDoc& doc) { return camera::FindNextCamera(doc, 0) >= 0; }

std::vector<SeriesFrame> CollectSeriesFrames(const document::COrvaneDoc& doc) {
  std::vector<SeriesFrame> frames;
  const geometry::PrimitiveRecord* records = doc.records();
  const int used = doc.used_count();
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records, used)) {
    const geometry::PrimitiveRecord& head = records[p.index];
    if (head.type() != geometry::OBJ_CAMERA) continue;
    if (head.nrec() < 3 || p.index + 3 > used) continue;
    const geometry::PrimitiveRecord* r = records + p.index;
    SeriesFrame f;
    f.index = p.index;
    f.name = platform::Cp932ToUtf8(geometry::GetText(r, cam::Name));
    f.eye = {geometry::Get(r, cam::ex), geometry::Get(r, cam::ey), geometry::Get(r, cam::ez)};
    f.target = {geometry::Get(r, cam::tx), geometry::Get(r, cam::ty), geometry::Get(r, cam::tz)};
    f.roll = geometry::Get(r, cam::ba) * std::numbers::pi / 180.0;
    f.focal = geometry::Get(r, cam::fv);
    f.parallel = geometry::Get(r, cam::cameratype) != 0;
    bool finite = std::isfinite(f.roll) && std::isfinite(f.focal);
    for (double v : {f.eye.x, f.eye.y, f.eye.z, f.target.x, f.target.y, f.target.z})
      finite = finite && std::isfinite(v);
    if (finite) frames.push_back(std::move(f));
  }
  return frames;
}

std::string PictureFileStem(std::string_view name) {
  static constexpr char kFrom[] = "\\/:;*?\"<>|";
  static constexpr char kTo[] = "YI!%x&'()l";
  std::string stem(name);
  // UTF-8: every byte of a multi-byte character is 0x80 or above, so an
  // ASCII byte is always a whole character.
  for (char& c : stem) {
    for (int k = 0; kFrom[k]; ++k)
      if (c == kFrom[k]) {
        c = kTo[k];
        break;
      }
  }
  return stem;
}

std::filesystem::path FreePictureFile(const std::filesystem::path& folder, std::string_view stem) {
  std::error_code ec;
  std::filesystem::path path = folder / (std::string(stem) + ".bmp");
  for (int n = 1; std::filesystem::exists(path, ec); ++n)
    path = folder / (std::string(stem) + "(" + std::to_string(n) + ").bmp");
  return path;
}

// ----- The window of a ray-trace view

void RayTraceSeriesWindow::BeginSeries() { view_->BeginSeries(); }
void RayTraceSeriesWindow::EndSeries() { view_->EndSeries(); }
bool RayTraceSeriesWindow::StopRequested() const { return view_->stop_requested(); }
void RayTraceSeriesWindow::SetupFrame(const SeriesFrame& f) {
  view_->SetupFrame(f.eye, f.target, f.roll, f.focal, f.parallel);
}
bool RayTraceSeriesWindow::StartFrame() { return view_->StartFrame(*profile_); }
bool RayTraceSeriesWindow::SavePicture(int bit_count, const std::filesystem::path& path,
                                       int palette) {
  return view_->SavePicture(bit_count, path, palette);
}
void RayTraceSeriesWindow::ShowStatus(int code) { view_->OnRenderState(code); }

// ----- The series

ContinuousRendering::ContinuousRendering(SeriesWindow* window, std::vector<SeriesFrame> frames,
                                         SeriesSettings settings)
    : window_(window), frames_(std::move(frames)), settings_(std::move(settings)) {}

void ContinuousRendering::Begin() {
  window_->BeginSeries();
  StartNext();
}

void ContinuousRendering::StartNext() {
  while (next_ < frames_.size()) {
    // Esc drops the cameras still to come.
    if (window_->StopRequested()) break;
    const SeriesFrame& frame = frames_[next_];
    window_->SetupFrame(frame);
    if (window_->StartFrame()) {
      ++started_;
      in_frame_ = true;
      return;
    }
    ++next_;
  }
  Finish();
}

void ContinuousRendering::FrameEnded() {
  if (!in_frame_ || finished_) return;
  in_frame_ = false;
  const SeriesFrame& frame = frames_[next_++];
  window_->ShowStatus(kStatusSaving);
  const std::filesystem::path file =
      FreePictureFile(std::filesystem::path(settings_.folder), PictureFileStem(frame.name));
  if (window_->SavePicture(settings_.bit_count, file, settings_.palette))
    saved_.push_back(file);
  else
    failed_.push_back(file);
  window_->ShowStatus(kStatusInitialising);
  StartNext();
}

void ContinuousRendering::Finish() {
  if (finished_) return;
  finished_ = true;
  window_->EndSeries();
  // The series went on past a picture it could not write; say so once.
  if (!failed_.empty()) {
    std::string text(platform::MessageText(kMsgWriteFailed));
    for (const std::filesystem::path& file : failed_) text += "\n" + file.string();
    platform::UserServices().MessageBox(text, "", platform::kMbOk | platform::kMbIconExclamation);
  }
  if (on_finished) on_finished();
}

}  // namespace render
