// A round dial that sets a direction in whole degrees (0 straight up,
// counted clockwise): the dialogs that take a direction hold one, and the
// window side draws it from the hand's end and hands it the mouse.
#pragma once

namespace imageeditor {

class DirectionDial {
 public:
  virtual ~DirectionDial() = default;

  // The dial area in its own pixels; the window side sets it.
  int dial_width = 80, dial_height = 80;

  // The direction the dial shows.
  virtual int dial_direction() const = 0;
  // A press or drag at a point of the dial area sets the direction.
  virtual void PointDial(int x, int y) = 0;

  // The direction a point of the dial area gives (0 up, 90 right).
  int DirectionAt(int x, int y) const;
  // The end of the hand in the dial area: radius min(w, h) / 2 - 6.
  void HandEnd(int* x, int* y) const;
  bool InsideDial(int x, int y) const {
    return x >= 0 && y >= 0 && x < dial_width && y < dial_height;
  }
};

}  // namespace imageeditor
