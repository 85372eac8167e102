// The parameter dialogs of the colour adjustments: one, two or three
// numbers (posterize and solarize; colorize and brightness/contrast;
// highlight/midtone/shadow, hue/saturation/lightness and RGB) and the gamma,
// each with a live preview of the effect. The command fills the values from
// the settings and writes them back after OK (AskColourAdjustment in
// colour_commands.h).
#pragma once

#include <cstdint>
#include <string>

#include "imageeditor/processing/dialogs/preview_dialog.h"

namespace imageeditor {

// CAdjust1Dlg, CAdjust2Dlg and CAdjust3Dlg by their number of values.
class CAdjustDlg : public CPreviewDlg {
 public:
  enum : int { kFirstEdit = 101, kSecondEdit = 111, kThirdEdit = 121 };
  // `command` chooses the caption, labels and range (32828-32843).
  CAdjustDlg(int count, std::uint32_t command);

  int count() const { return count_; }
  int low() const { return low_; }
  int high() const { return high_; }
  int values[3] = {0, 0, 0};
  void ApplyToPreview(const HDIB& source, HDIB* result) override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;

 private:
  // The edits read, pulled into the range and written back when changed.
  void ReadValues();
  int count_;
  std::uint32_t command_;
  int low_ = 0, high_ = 0;
};

class CGammaDlg : public CPreviewDlg {
 public:
  enum : int { kTemplate = 3002, kGamma = 1073 };
  CGammaDlg();
  float gamma = 0.01f;
  void ApplyToPreview(const HDIB& source, HDIB* result) override;
  // The gamma in hundredths, 1..499, from the edit's text.
  int Hundredths() const;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;
};

}  // namespace imageeditor
