// What the paint tools keep between strokes: the brush tip of the last
// stroke with the parameters it was built from, the end of the last stroke
// (for Shift lines), the clone brush's source, and the generator of the
// random holes and airbrush spray.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <vector>

namespace imageeditor {

// A generator the tests can seed: the classic linear congruential one,
// 15 bits a draw.
class PaintRandom {
 public:
  void Seed(std::uint32_t seed) { state_ = seed; }
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>(state_ >> 16 & 0x7FFF);
  }

 private:
  std::uint32_t state_ = 1;
};

struct BrushTipParameters {
  int kind = 0;       // brush type of the paintbrush, 0 for the other tools
  int size = 0;       // 1-200
  int shape = 0;      // 0 square, 1 round, 2 and 3 diagonals, 4 horizontal, 5 vertical
  int opacity = 0;    // 1-128, 128 full cover
  int hardness = 0;   // percent of the radius at full opacity
  int density = 255;  // 255 solid; lower values punch holes
  int tip_count = 1;  // 1 or 10
  bool operator==(const BrushTipParameters&) const = default;
};

struct ImagePoint {
  int x = 0, y = 0;
  bool operator==(const ImagePoint&) const = default;
};

class CQRXDoc;

struct PaintState {
  BrushTipParameters tip;
  std::vector<std::uint8_t> tip_image;  // tip_count x size x size coverage bytes
  bool last_point_set = false;
  ImagePoint last_point;

  // The clone brush's source: a document (cleared when it closes), a token
  // for the view it was picked in, and the picked point; in aligned mode the
  // first stroke after a pick turns the point into the offset and clears
  // `clone_source_set`.
  CQRXDoc* clone_document = nullptr;
  const void* clone_view = nullptr;
  ImagePoint clone_point;
  bool clone_source_set = false;

  PaintRandom random;
  // The seed PrepareBrushTip takes on every call: the time in seconds.
  std::function<std::uint32_t()> seed_clock = [] {
    return static_cast<std::uint32_t>(std::time(nullptr));
  };
};

}  // namespace imageeditor
