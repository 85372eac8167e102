// What a long scan of a table (search, replace) shows while it runs: the
// progress window with its bar and Cancel button. Events are handled once
// per cell so the grid repaints and Cancel works during the scan.
#pragma once

namespace grid {

class GridScanProgress {
 public:
  virtual ~GridScanProgress() = default;
  // The scan starts: the search dialog is disabled and the progress window
  // shown at the grid's top-left corner.
  virtual void Begin() = 0;
  virtual void SetRange(int start, int end) = 0;
  virtual void SetPos(int position) = 0;
  // Handles at most one waiting event.
  virtual void Pump() = 0;
  virtual bool Cancelled() const = 0;
  // The scan ends for any reason: the progress window goes, the search
  // dialog is enabled again.
  virtual void End() = 0;
};

// A scan without a window: nothing shown, never cancelled.
class SilentScanProgress : public GridScanProgress {
 public:
  void Begin() override {}
  void SetRange(int, int) override {}
  void SetPos(int) override {}
  void Pump() override {}
  bool Cancelled() const override { return false; }
  void End() override {}
};

}  // namespace grid
