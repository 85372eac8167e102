// The two layer commands that narrow the drawing to the layers of chosen
// figures, picked with a click or enclosed by a window dragged with the
// left button: LAYERLIGHT shows only those layers, UNLOCKLAYER leaves only
// those unlocked and locks every other shown layer. Both take back the last
// choice with the right button and keep the selection as it was (its
// primitives move to the end of the array). Both are transparent; neither
// opens an undo step or marks the drawing modified.
#pragma once

#include <array>

#include "command/command.h"
#include "command/input_request.h"

namespace document {
class COrvaneDoc;
}

namespace commands::layer {

enum LayerChoiceCommandId : int {
  kLayerLightId = 33337,
  kUnlockLayerId = 33338,
};

// A drag answer whose press and release lie this many pixels apart or less
// in both directions is a click.
inline constexpr int kClickSlopPixels = 2;

// What a drag answered: a click at the press, or a window whose corners lie
// in the view's drafter frame, wholly inside (window mode, dragged
// downwards) or inside and crossing (dragged upwards).
struct LayerChoice {
  bool click = true;
  bool window_mode = true;
  command::Point2d a, b;  // drafter frame
};
LayerChoice ClassifyDrag(const command::InputRequest& answer, command::CommandView* view);

class CLayerChoiceCommand : public command::CCommand {
 public:
  void UpdateRubberBand() override;
  int End() override;
  // The drawing and view of the current step (null outside a run).
  document::COrvaneDoc* step_document() const { return step_doc_; }

 protected:
  explicit CLayerChoiceCommand(int prompt) : prompt_(prompt) {}
  virtual void BeginStep();

  command::InputRequest request_;
  document::COrvaneDoc* step_doc_ = nullptr;
  command::CommandView* step_view_ = nullptr;
  int runs_ = 0;

 private:
  int prompt_;
};

// LAYERLIGHT: each choice records the visibility before it; the right button
// returns to that record once, a second one ends the command.
class CLayerLight : public CLayerChoiceCommand {
 public:
  CLayerLight() : CLayerChoiceCommand(48005) {}
  const char* GetRuntimeClass() const override { return "CLayerLight"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  void OnPoint(command::CommandView* view) override;
  bool saved() const { return saved_; }

 private:
  bool Choose(command::CommandView* view);
  void RecordHidden(const document::COrvaneDoc& doc);

  bool saved_ = false;
  std::array<int, 256> hidden_{};
  std::array<int, 256> hit_{};
  double window_[4] = {0, 0, 0, 0};  // min x, max x, min y, max y
};

// UNLOCKLAYER: state 0 started, -1 the shown layers unlocked at the first
// step (only this state restores the starting locks), 2 a choice applied,
// 1 a choice taken back.
class CLayerUnLockLayer : public CLayerChoiceCommand {
 public:
  CLayerUnLockLayer() : CLayerChoiceCommand(48006) {}
  const char* GetRuntimeClass() const override { return "CLayerUnLockLayer"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  void OnPoint(command::CommandView* view) override;
  int state() const { return state_; }

 protected:
  void BeginStep() override;

 private:
  bool Choose(command::CommandView* view);
  void RecordLocks(const document::COrvaneDoc& doc);
  void LockAllShown(document::COrvaneDoc& doc);
  void RestoreLocks(document::COrvaneDoc& doc);
  void EndRestoringStartingLocks(bool same_drawing);

  int state_ = 0;
  std::array<int, 257> locked_{};
};

}  // namespace commands::layer
