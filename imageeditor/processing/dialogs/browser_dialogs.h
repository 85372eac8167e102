// The filter and deformation browsers: a list of effects, each sampled on
// the preview with fixed values. They run nothing themselves: OK hands back
// the command of the entry sampled last, whose own dialog then asks its
// parameters.
#pragma once

#include <cstdint>

#include "imageeditor/processing/dialogs/preview_dialog.h"

namespace imageeditor {

struct BrowserEntry {
  int string_id;
  std::uint32_t command;
};

class CBrowserDlg : public CPreviewDlg {
 public:
  // Filter browser (template 156, 21 entries) or deformation browser (155, 11).
  explicit CBrowserDlg(bool deformations);
  std::uint32_t bits = 24;  // the filter browser's kernel depth
  // The command of the entry sampled last; entry 0's until the first
  // sample.
  std::uint32_t chosen_command = 0;
  std::string description;

  static const std::vector<BrowserEntry>& Entries(bool deformations);
  int list_id() const { return deformations_ ? 1058 : 506; }
  int description_id() const { return deformations_ ? 1059 : 1020; }
  void ApplyToPreview(const HDIB& source, HDIB* result) override;

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;

 private:
  Status Sample(int index, const HDIB& source, HDIB* result) const;
  bool deformations_;
};

}  // namespace imageeditor
