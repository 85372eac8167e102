// The standard tool bar of the image editor (59397): its nineteen default
// entries (0 a separator) and the 28 buttons its customise dialog offers.
#pragma once

#include <array>
#include <vector>

namespace imageeditor {

constexpr int kToolBarId = 59397;
constexpr int kStatusBarId = 59393;
constexpr int kHistogramBarId = 59401;

// Frame commands the bars and menus use.
enum QrxFrameCommand : int {
  kCmdFileNew = 57600,
  kCmdFileOpen = 57601,
  kCmdFullScreenEdit = 32816,
  kCmdFullScreenView = 33258,
  kCmdHistogram = 32822,
  kCmdToolBar = 59392,
  kCmdStatusBar = 59393,
  kCmdCustomiseToolBar = 33250,
  kCmdBarReset = 33251,
  kCmdPasteAsNewImage = 33208,
  kCmdAcquire = 32877,
  kCmdCaptureSettings = 33202,
  kCmdCapture = 33203,
  kCmdAbout = 57664,
  kCmdTipOfTheDay = 33254,
};

constexpr std::array<int, 19> kDefaultToolBar = {
    57600, 57601, 57603, 57607, 0,     57643, 57635, 57634, 33208, 0,
    33258, 32771, 0,     32940, 32941, 32942, 32822, 0,     57669};

constexpr std::array<int, 28> kCustomiseButtons = {
    57600, 57601, 57603, 57607, 57643, 57635, 57634, 33208, 33258, 32771,
    32940, 32941, 32942, 32822, 57669, 32877, 57664, 32839, 32843, 32844,
    32816, 32808, 32810, 33242, 33204, 32818, 33203, 33260};

// The tool bar's arrangement while customising. Reset gives all 28 buttons
// without separators, not the default arrangement.
class ToolBarArrangement {
 public:
  ToolBarArrangement() : ids_(kDefaultToolBar.begin(), kDefaultToolBar.end()) {}
  const std::vector<int>& ids() const { return ids_; }
  void Reset() { ids_.assign(kCustomiseButtons.begin(), kCustomiseButtons.end()); }
  // Keeps only known buttons and separators; false (and the default kept)
  // when nothing valid remains.
  bool Restore(const std::vector<int>& ids);
  void Insert(int index, int id);
  void Remove(int index);

 private:
  std::vector<int> ids_;
};

}  // namespace imageeditor
