// Continuous rendering: one picture file for each camera of the drawing,
// rendered one after the other in one ray-trace window. The series is a
// controller on the user-interface thread driven by the window's end of
// each frame, so nothing ever waits on the user-interface thread; the
// window stays busy from the first frame to the last, and its stop flag
// ends the series after the frame in progress, which is still saved.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "render/engine/rt_values.h"

namespace document {
class COrvaneDoc;
}
namespace platform {
class Profile;
}

namespace render {

class RayTraceView;

inline constexpr int kMsgNoCamera = 48201;  // "カメラが設定されていません"
inline constexpr int kCmdRehearsal = 33257;
inline constexpr int kCmdContinuousRender = 33258;
inline constexpr int kStatusSaving = 7;        // "セーブ中..."
inline constexpr int kStatusInitialising = 8;  // "初期化中..."

// "RayTraceContinue": the output folder (with its trailing separator), 24 or
// 8 bits, and the palette of 8 bits (0 halftone, 1 octree).
struct SeriesSettings {
  std::string folder;  // UTF-8
  int bit_count = 24;
  int palette = 1;
};
SeriesSettings ReadSeriesSettings(const platform::Profile& profile);
void WriteSeriesSettings(platform::Profile& profile, const SeriesSettings& settings);

// The reduction factor of a rehearsal ("Raytrace"/"RehearsalRadio" 0: 1/2,
// 1: 1/4, 2: 1/√n with n = "Rehearsal", default 4; anything else, or n not
// above 0, full size).
double RehearsalReduction(const platform::Profile& profile);

// One camera of the series, as its frame is set up.
struct SeriesFrame {
  int index = 0;     // of the camera's first record
  std::string name;  // UTF-8
  engine::CRtVector eye, target;
  double roll = 0;    // radians
  double focal = 35;  // millimetres
  bool parallel = false;
};

// Whether the drawing holds a camera record at all (walked by record counts).
bool HasCameraRecord(const document::COrvaneDoc& doc);
// The cameras in record order; a camera of fewer than 3 records or whose
// records run past the drawing's end, or whose points are not finite, is
// skipped.
std::vector<SeriesFrame> CollectSeriesFrames(const document::COrvaneDoc& doc);

// The file stem of a camera's picture: the characters a file name cannot
// hold (\ / : ; * ? " < > |) become Y I ! % x & ' ( ) l. The name is a
// decoded text, so no byte of a double-byte character is ever replaced.
std::string PictureFileStem(std::string_view name);
// "<folder><stem>.bmp", or the first free "<folder><stem>(<n>).bmp".
std::filesystem::path FreePictureFile(const std::filesystem::path& folder, std::string_view stem);

// What the series needs of its window; the ray-trace window's core in the
// program, a fake in tests.
class SeriesWindow {
 public:
  virtual ~SeriesWindow() = default;
  virtual void BeginSeries() = 0;
  virtual void EndSeries() = 0;
  virtual bool StopRequested() const = 0;
  virtual void SetupFrame(const SeriesFrame& frame) = 0;
  // Starts the frame's rendering; its end comes back as FrameEnded.
  virtual bool StartFrame() = 0;
  virtual bool SavePicture(int bit_count, const std::filesystem::path& path, int palette) = 0;
  // A status code shown in the window's caption (7 saving, 8 initialising).
  virtual void ShowStatus(int code) = 0;
};

// The SeriesWindow of a ray-trace window's core.
class RayTraceSeriesWindow : public SeriesWindow {
 public:
  RayTraceSeriesWindow(RayTraceView* view, const platform::Profile* profile)
      : view_(view), profile_(profile) {}
  void BeginSeries() override;
  void EndSeries() override;
  bool StopRequested() const override;
  void SetupFrame(const SeriesFrame& frame) override;
  bool StartFrame() override;
  bool SavePicture(int bit_count, const std::filesystem::path& path, int palette) override;
  void ShowStatus(int code) override;

 private:
  RayTraceView* view_;
  const platform::Profile* profile_;
};

class ContinuousRendering {
 public:
  ContinuousRendering(SeriesWindow* window, std::vector<SeriesFrame> frames,
                      SeriesSettings settings);

  // Starts the first frame (or ends at once when there is none).
  void Begin();
  // The window's frame ended: save its picture, start the next frame, or
  // end the series.
  void FrameEnded();

  bool finished() const { return finished_; }
  const std::vector<std::filesystem::path>& saved() const { return saved_; }
  // The pictures that could not be saved, reported once when the series ends.
  const std::vector<std::filesystem::path>& failed() const { return failed_; }
  int frames_started() const { return started_; }
  // Told once when the series ended (after the failures were reported).
  std::function<void()> on_finished;

 private:
  void StartNext();
  void Finish();

  SeriesWindow* window_;
  std::vector<SeriesFrame> frames_;
  SeriesSettings settings_;
  std::size_t next_ = 0;
  int started_ = 0;
  bool in_frame_ = false;
  bool finished_ = false;
  std::vector<std::filesystem::path> saved_, failed_;
};

}  // namespace render
