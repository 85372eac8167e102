// LSTORE: the drawing's named layer states (up to 30, each the flag byte of
// every layer under a title) saved, overwritten, renamed, deleted and one of
// them applied, in dialog 410 "レイヤ状態" over a working copy that only OK
// writes back.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "command/command.h"
#include "ui/command_dialog.h"

namespace document {
class COrvaneDoc;
}

namespace commands::layer {

inline constexpr int kMaxLayerStates = 30;
inline constexpr int kMaxLayerStateTitle = 30;  // characters
inline constexpr int kLayerStateFlagCount = 1024;

using LayerFlags = std::array<std::uint8_t, kLayerStateFlagCount>;
struct LayerState {
  std::string title;  // UTF-8
  LayerFlags flags{};
  bool operator==(const LayerState&) const = default;
};

// The drawing's layer-state slots (its reserved entries as the native file
// keeps them: used mark, a reserved word, 1024 flag bytes, a 32-byte CP932
// title). The states are slots 1-30 in order up to the first without the
// used mark 1.
class LayerStateSlots {
 public:
  explicit LayerStateSlots(document::COrvaneDoc& doc) : doc_(doc) {}
  std::vector<LayerState> Read() const;
  // States into slots 1.., the slot after the last marked unused.
  void Write(const std::vector<LayerState>& states);

 private:
  document::COrvaneDoc& doc_;
};

// The flag byte of every entry of the drawing's layer table, and back.
LayerFlags CurrentLayerFlags(const document::COrvaneDoc& doc);
void ApplyLayerFlags(const LayerFlags& flags, document::COrvaneDoc* doc);

enum LayerStateControl : int {
  kLayerStateTemplate = 410,
  kStateList = 1019,
  kStateSave = 5,
  kStateTitle = 1036,
  kStateDelete = 6,
  kStateStatus = 1059,
  kStatePreview = 1038,
  kStateTitleEditor = 1084,
};
const ui::DialogTemplate& LayerStateTemplate();

class CLayerSave;

class CLayerStateDlg : public ui::CCommandDialog {
 public:
  CLayerStateDlg();
  CLayerSave* owner = nullptr;
  bool renaming() const { return renaming_; }
  // A double click in the list starts renaming the selected state.
  void ListDoubleClick();
  // The flags the preview shows (the drawing's or the selected state's).
  const LayerFlags& preview_flags() const { return preview_flags_; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void Save();
  void Delete();
  void SelectionChanged();
  void StartRenaming();
  void FinishRenaming();
  void ShowList();
  bool renaming_ = false;
  bool filling_ = false;
  int worked_on_ = -1;
  int last_clicked_ = -1;
  int clicks_ = 0;
  LayerFlags preview_flags_{};
};

class CLayerSave : public command::CCommand {
 public:
  CLayerSave();
  ~CLayerSave() override;
  const char* GetRuntimeClass() const override { return "CLayerSave"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;

  CLayerStateDlg* dialog() { return dialog_.get(); }
  std::vector<LayerState>& states() { return states_; }
  document::COrvaneDoc* target() const { return target_; }
  command::CommandView* view() const { return view_; }
  // The state retitled last in this run (-1 none).
  int retitled() const { return retitled_; }
  void set_retitled(int index) { retitled_ = index; }
  // The working copy into the drawing; the state `chosen` (or, with none,
  // the one retitled) gives the layer flags; the drawing is marked modified.
  void ApplyStates(int chosen);

 private:
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* target_ = nullptr;
  std::vector<LayerState> states_;
  int retitled_ = -1;
  std::unique_ptr<CLayerStateDlg> dialog_;
};

}  // namespace commands::layer
