// The layer settings dialog (115 "レイヤの設定") over a copy of the
// drawing's layer table: per layer 1-255 its number, shown, locked, in use,
// current marks and name; toggles by click, a name edit for the selected
// layer, buttons for all layers and names from the attribute sets.
#pragma once

#include <string>
#include <vector>

#include "commands/layer/attribute_set_file.h"
#include "document/attribute_tables.h"
#include "ui/command_dialog.h"

namespace commands::layer {

inline constexpr int kLayerRows = 255;
inline constexpr int kLayerTableCopySize = 1024;
inline constexpr int kMaxLayerNameChars = 30;

enum LayerSettingControl : int {
  kLayerSettingTemplate = 115,
  kLayerList = 137,
  kLayerName = 119,
  kLayerShowAllOn = 140, kLayerShowAllOff = 141, kLayerShowAllInvert = 144,
  kLayerLockAllOn = 142, kLayerLockAllOff = 143, kLayerLockAllInvert = 145,
  kLayerNamesFromSets = 185,
};
const ui::DialogTemplate& LayerSettingTemplate();

// The column of a row under x pixels from the row's left edge.
enum class LayerColumn { Number, Visibility, Lock, InUse, Current, Name };
LayerColumn LayerColumnAt(int x);
// "001" .. "255".
std::string LayerNumberText(int layer);

// The size the dialog keeps: the width fixed to the template's, the height
// at least the template's.
struct LayerSettingSize {
  int width = 0, height = 0;
};
LayerSettingSize LimitLayerSettingSize(LayerSettingSize wanted, LayerSettingSize template_size);

class CLayerSettingDlg : public ui::CCommandDialog {
 public:
  CLayerSettingDlg();

  // Filled by the owner: the table copy and the current layer (1-255).
  std::vector<document::AttributeEntry> table =
      std::vector<document::AttributeEntry>(kLayerTableCopySize, document::AttributeEntry{});
  int current = 1;
  // The attribute sets whose names button 185 takes (null: the button does
  // nothing).
  const AttributeSetTable* attribute_sets = nullptr;

  // The stored size ("LayerSetting"/"cx", "cy"); the template size is what
  // the window measures when it is first laid out.
  LayerSettingSize template_size{0, 0};
  LayerSettingSize size{-1, -1};

  int selected() const { return Selection(kLayerList); }
  bool Hidden(int layer) const;
  bool Locked(int layer) const;
  bool InUse(int layer) const;
  std::string Name(int layer) const;  // UTF-8

  // A left click in the row of `item` (0-254) at x; a double click.
  void ListClick(int item, int x);
  void ListDoubleClick(int item);
  // A key in the name edit that moves the list's selection (Page Up, Page
  // Down, Up, Down as the list's own page and line steps).
  void NameEditKey(int rows_to_move);
  // The size stored in the settings for the template size, limited.
  LayerSettingSize StoredSize() const;
  // The window was resized to a new size (already limited).
  void Resized(LayerSettingSize new_size) { size = new_size; }

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCancel() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  void SelectionChanged();
  // Tells the window to draw the list again.
  void Repaint();
  void SetFlags(std::uint8_t bit, int mode);
  void StoreSize() const;
  bool filling_ = false;
};

}  // namespace commands::layer
