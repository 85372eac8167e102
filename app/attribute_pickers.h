// The small pickers the status bar opens over its panes to choose the active
// drawing's current layer, colour, line type, width, entry scale, group or
// material without starting a command, and the status bar's side of them
// (opening one per kind, applying a confirmed choice to the drawing it was
// opened for).
//
// Each picker is a modeless command dialog without an owning command: it
// lists its own copy of the table taken when it was opened, so the list does
// not change under the user, and reports OK or Cancel to its notify window.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/attribute_tables.h"
#include "ui/command_dialog.h"

namespace document {
class COrvaneDoc;
}

namespace app {

// The kinds, in the order the status bar keeps them.
enum class PickerKind {
  Layer,
  Color,
  LineType,
  Width,
  EntryScaleList,
  GroupEntry,
  EntryScaleEntry,
  Material,
};
inline constexpr int kPickerKindCount = 8;

// Messages the pickers report with (wParam 1 OK, 2 Cancel).
inline constexpr unsigned kNotifyLayerPicked = 0x40C;
inline constexpr unsigned kNotifyColorPicked = 0x40D;
inline constexpr unsigned kNotifyLineTypePicked = 0x40E;
inline constexpr unsigned kNotifyWidthPicked = 0x416;
inline constexpr unsigned kNotifyEntryScalePicked = 0x418;
inline constexpr unsigned kNotifyGroupPicked = 0x419;
inline constexpr unsigned kNotifyMaterialPicked = 0x427;

// Template ids and the one control of each template.
enum PickerTemplateId : int {
  kLayerPickerTemplate = 133,
  kColorPickerTemplate = 134,
  kLineTypePickerTemplate = 109,
  kWidthPickerTemplate = 30764,
  kEntryScalePickerTemplate = 30765,
  kEntryScaleEntryTemplate = 30772,
  kGroupEntryTemplate = 356,
  kMaterialPickerTemplate = 30868,
};
enum PickerControlId : int {
  kLayerPickerList = 102,
  kColorPickerList = 101,
  kLineTypePickerList = 103,
  kWidthPickerList = 1302,
  kEntryScalePickerList = 1303,
  kEntryScaleEntryEdit = 1439,
  kGroupEntryEdit = 1438,
  kMaterialPickerList = 1645,
};

const ui::DialogTemplate& PickerTemplate(PickerKind kind);
unsigned PickerNotifyMessage(PickerKind kind);
int PickerControl(PickerKind kind);
// Whether the picker's control fills its whole client area (the layer,
// colour and material pickers keep the control's own size).
bool PickerControlFillsClient(PickerKind kind);

// Materials the material picker lists: 0-200.
inline constexpr int kPickerMaterialCount = 201;

class CAttributePickerDlg : public ui::CCommandDialog {
 public:
  ~CAttributePickerDlg() override;

  PickerKind kind() const { return kind_; }
  document::COrvaneDoc* document() const { return doc_; }
  // The screen point the picker's bottom-right corner is placed on.
  int anchor_x() const { return anchor_x_; }
  int anchor_y() const { return anchor_y_; }
  int control_id() const { return PickerControl(kind_); }

  // The result after OK: the chosen number (layer, colour, line type and
  // width from 1, material from 0), the entry-scale factor, or the text of
  // the two entries.
  int result_number = 0;
  double result_factor = 1.0;
  std::string result_text;

 protected:
  CAttributePickerDlg(PickerKind kind, document::COrvaneDoc* doc, int anchor_x, int anchor_y);
  // Creates the modeless window (the derived constructors call it last,
  // once their copies are taken, since it fills the control).
  void CreatePicker();
  void OnOK() override;
  void OnCancel() override;
  // Taking the values out on OK (also when a click in a drawing view
  // confirms the picker) stores the list pickers' result.
  bool ExchangeData(bool save) override;
  virtual void StoreResult() {}

 private:
  // OK and Cancel close the application's current option dialog; with
  // several pickers open this one becomes current first, so the one the
  // user answered is the one that closes.
  void MakeCurrent();

  PickerKind kind_;
  document::COrvaneDoc* doc_;
  int anchor_x_, anchor_y_;
};

// Layers 1-255: "007:" and the layer's name.
class CLayerPickerDlg : public CAttributePickerDlg {
 public:
  CLayerPickerDlg(document::COrvaneDoc* doc, int current_layer, int anchor_x, int anchor_y);
  const document::AttributeEntry& entry(int layer) const { return table_[layer]; }

 protected:
  void OnInitDialog() override;
  void StoreResult() override;

 private:
  std::vector<document::AttributeEntry> table_;
  int current_;
};

// Colours 1-252, each drawn as its number and a swatch.
class CColorPickerDlg : public CAttributePickerDlg {
 public:
  CColorPickerDlg(document::COrvaneDoc* doc, int current_color, int anchor_x, int anchor_y);
  // The copied colour value (0x02BBGGRR) of colour `number`.
  std::uint32_t color_value(int number) const;

 protected:
  void OnInitDialog() override;
  void StoreResult() override;

 private:
  std::vector<document::AttributeEntry> table_;
  int current_;
};

// Line types 1-32, each drawn as its number and its pattern picture.
class CLineTypePickerDlg : public CAttributePickerDlg {
 public:
  CLineTypePickerDlg(document::COrvaneDoc* doc, int current_ltype, int anchor_x, int anchor_y);
  // The copied pattern kind of line type `number` (0 solid … 4 dash-dot-dot).
  int pattern_kind(int number) const;

 protected:
  void OnInitDialog() override;
  void StoreResult() override;

 private:
  std::vector<document::AttributeEntry> table_;
  int current_;
};

// Widths 1-16: "%3d : %5.2f".
class CWidthPickerDlg : public CAttributePickerDlg {
 public:
  CWidthPickerDlg(document::COrvaneDoc* doc, int current_width, int anchor_x, int anchor_y);

 protected:
  void OnInitDialog() override;
  void StoreResult() override;

 private:
  std::vector<document::AttributeEntry> table_;
  int current_;
};

// Materials 0-200: "%3d : " and the material's name.
class CMaterialPickerDlg : public CAttributePickerDlg {
 public:
  // `names` holds the names of materials 0-200 (CP932), as the drawing has
  // them when the picker opens.
  CMaterialPickerDlg(document::COrvaneDoc* doc, std::vector<std::string> names,
                     int current_material, int anchor_x, int anchor_y);

 protected:
  void OnInitDialog() override;
  void StoreResult() override;

 private:
  std::vector<std::string> names_;
  int current_;
};

// The fixed entry-scale denominators; OK gives the factor of the chosen one.
class CEntryScalePickerDlg : public CAttributePickerDlg {
 public:
  CEntryScalePickerDlg(document::COrvaneDoc* doc, double entry_factor, int anchor_x, int anchor_y);

 protected:
  void OnInitDialog() override;
  void StoreResult() override;

 private:
  double drawing_scale_;
  double factor_;
};

// An edit holding the entry-scale denominator ("100.").
class CEntryScaleEntryDlg : public CAttributePickerDlg {
 public:
  CEntryScaleEntryDlg(document::COrvaneDoc* doc, double entry_factor, int anchor_x, int anchor_y);

 protected:
  bool ExchangeData(bool save) override;

 private:
  double drawing_scale_;
  double factor_;
};

// An edit holding the current group; "*" or "*N" asks for a free group.
class CGroupEntryDlg : public CAttributePickerDlg {
 public:
  CGroupEntryDlg(document::COrvaneDoc* doc, int current_group, int anchor_x, int anchor_y);

 protected:
  bool ExchangeData(bool save) override;

 private:
  int current_;
};

// The names of materials 0-200 of a drawing (CP932).
std::vector<std::string> MaterialNames(const document::COrvaneDoc& doc);

// What the status bar's pickers need of the application.
class PickerHost {
 public:
  virtual ~PickerHost() = default;
  virtual document::COrvaneDoc* ActiveDocument() const = 0;
  // Whether the drawing is still open (a picker whose drawing has closed
  // drops its choice).
  virtual bool IsDocumentOpen(const document::COrvaneDoc* doc) const = 0;
  // Set by some commands during one input step; the entry-scale actions
  // wait while it is on.
  virtual bool EntryScaleLocked() const { return false; }
  // The grids of the drawing's views are erased (show false) before the
  // entry scale changes and drawn again (show true) afterwards.
  virtual void ShowGrids(document::COrvaneDoc* doc, bool show) {}
  // A current attribute or scale of the drawing changed: repaint the panes.
  virtual void AttributesChanged(document::COrvaneDoc* doc) {}
};

// Sets the drawing's entry-scale factor; a different factor also moves the
// coordinate divisor with it, with the grids erased before and drawn after.
void SetEntryScaleFactor(document::COrvaneDoc& doc, double factor, PickerHost* host);

// The status bar's pickers: at most one of each kind open; the status bar
// is the notify window of all of them.
class StatusPickers : public ui::NotifyWindow {
 public:
  explicit StatusPickers(PickerHost& host);
  ~StatusPickers() override;
  StatusPickers(const StatusPickers&) = delete;
  StatusPickers& operator=(const StatusPickers&) = delete;

  // Closes an open picker of the kind, then opens a new one for the active
  // drawing anchored at the screen point and shows it. Null (nothing opens)
  // without an active drawing, or for the entry-scale kinds while the entry
  // scale is locked.
  CAttributePickerDlg* Open(PickerKind kind, int anchor_x, int anchor_y);
  CAttributePickerDlg* picker(PickerKind kind) const {
    return pickers_[static_cast<int>(kind)].get();
  }
  // Hides, destroys and deletes the picker of the kind, if one is open.
  void Close(PickerKind kind);

  // Called once a new picker is shown (the Qt layer places the window on
  // its anchor there).
  std::function<void(CAttributePickerDlg&)> on_shown;

  // The panes' own click actions.
  // Pane 12 left: the first free group from the current one.
  bool TakeNextFreeGroup();
  // Pane 3 right: the entry scale back to the drawing scale.
  bool ResetEntryScale();

  // The pickers' reports.
  void SendNotify(unsigned message, long wparam, long lparam) override;

 private:
  std::unique_ptr<CAttributePickerDlg> Take(PickerKind kind);
  void Apply(CAttributePickerDlg& picker, PickerKind kind);

  PickerHost& host_;
  std::array<std::unique_ptr<CAttributePickerDlg>, kPickerKindCount> pickers_;
};

}  // namespace app
