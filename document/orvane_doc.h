// The drawing document's store: the growing array of primitive records with
// its end marker, the current attributes, the attribute tables, the text
// styles, the block table and the conversion tables.
//
// The array holds `used_count` records in use and an end marker (EMARK) at
// index used_count; its capacity grows only by the rule of AddPrimitive, so
// the capacity users see never depends on a container's own growth. Record
// addresses stay valid until the next operation that may grow the array.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "document/attribute_tables.h"
#include "document/block_table.h"
#include "document/conversion_tables.h"
#include "document/doc_hooks.h"
#include "document/rect_items.h"
#include "document/document_view.h"
#include "document/entered_points.h"
#include "document/page_settings.h"
#include "text/text_style.h"
#include "document/text_values.h"
#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace geometry {
struct Matrix3x3;
struct Placement2D;
struct Matrix4x4;
struct PrimitiveSpan;
}  // namespace geometry

namespace text {
class FieldCodeSource;
}

namespace document {

class PropertySetItem;
struct ReferenceExpansion;
struct AttributeStacks;
enum class StackedTable;

// Renumbers copied curves, block references, dimensions and leaders with
// the document's own operations; every document starts with it.
RecordRenumbering* DerivedRecordRenumbering();

using geometry::PrimitiveRecord;

// The attributes every new primitive takes.
struct CurrentAttributes {
  std::uint16_t layer = 1;  // 0-4095; 1-255 have table entries
  std::uint8_t svalue = 0;
  std::uint8_t color = 1;
  std::uint8_t ltype = 1;
  std::uint8_t width = 1;
  std::uint16_t group = 1;
  std::uint8_t material = 0;
  // Fill of closed polylines: a colour number (0 none, 253 the RGB below).
  std::uint8_t fillcolor = 0;
  std::uint32_t fillrgb = 0;
  // Two further current values that option commands read and set; no
  // primitive takes them, and the attribute stack saves them with the rest.
  double further[2] = {0, 0};
};

inline constexpr int kInitialRecordCapacity = 30000;
inline constexpr int kHeaderBlockSize = 8192;
inline constexpr int kInitialBlockCapacity = 100;
inline constexpr int kTextStyleSlots = 32;  // slots 1-31 are used
inline constexpr int kReservedEntries = 32;
inline constexpr int kReservedEntrySize = 1064;

class COrvaneDoc {
 public:
  COrvaneDoc();
  ~COrvaneDoc();
  COrvaneDoc(const COrvaneDoc&) = delete;
  COrvaneDoc& operator=(const COrvaneDoc&) = delete;

  // The application's background colour (the window colour), which colour
  // entry 0 takes when the tables are reset.
  void SetBackgroundColor(std::uint32_t color) { background_color_ = color; }
  std::uint32_t background_color() const { return background_color_; }

  // Resets the document's data for a new or freshly opened drawing: current
  // attributes, attribute and conversion tables, an array of `capacity`
  // records holding only the end marker, and a block table of 100 entries.
  // 1, or 0 when memory runs out or the capacity is below 1 (the capacity is
  // then 0).
  int InitDrawingData(int capacity = kInitialRecordCapacity);

  // --- The record array.
  // Frees the header block and the array, then allocates both zeroed; 1, or
  // 0 when either allocation fails (nothing stays allocated).
  int AllocPrimitiveArray(int capacity);
  // Reallocates the array to `capacity` records, new ones zeroed; 1, or 0
  // when memory runs out or the capacity would not hold the used records and
  // the end marker (the array stays as it was).
  int ResizePrimitiveArray(int capacity);
  // Grows the array to `capacity` records as ResizePrimitiveArray does, but
  // makes only the first `present` records' memory present at once: the
  // room behind them, kept for the edits to come, is faulted in when used.
  // 1, or 0 as ResizePrimitiveArray.
  int GrowPrimitiveArrayAhead(int capacity, int present);
  // Frees the header block and the array; 1.
  int FreePrimitiveArray();
  // Hands the array over (its count the used count, the end marker behind
  // it) and leaves the drawing without one, as FreePrimitiveArray does but
  // keeping the header: for a drawing read only for its records.
  geometry::RecordBuffer TakeRecords();

  // Appends one primitive of `count` records (its head first), growing the
  // array when used count + count + 1000 reaches the capacity, to capacity +
  // max(capacity / 2, count + 5000). Returns the new head's index (the old
  // used count), or -1 when the array cannot grow or the arguments are
  // unusable (nothing changes). The records' contents are not looked at.
  int AddPrimitive(int count, const PrimitiveRecord* records);
  // Grows the array as AddPrimitive would for `count` records, adding none:
  // then records used count .. used count + count lie within the capacity,
  // so that they can be written in place before they join (used count and
  // live count set by the caller, the end marker moved behind them). 1, or
  // 0 when the array cannot grow or the arguments are unusable (nothing
  // changes).
  int MakeRoomToAdd(int count);
  // The same for a primitive built in a buffer (all its records).
  int AddPrimitive(const geometry::RecordBuffer& primitive) {
    return AddPrimitive(primitive.count(), primitive.data());
  }

  // Copy `count` records out of / into the array at `index`; count * 64, or
  // 0 (nothing copied) when the range does not lie within the capacity.
  int GetRecords(int index, int count, PrimitiveRecord* destination) const;
  int SetRecords(int index, int count, const PrimitiveRecord* source);

  // An owned copy of `count` records from `index`; empty when the range does
  // not lie within the capacity or memory runs out.
  geometry::RecordBuffer CopyRecords(int index, int count) const;

  // Address of record `index`, or null outside the capacity. Handing out a
  // writable address counts as a change of the records (records_stamp).
  PrimitiveRecord* RecordAt(int index);
  const PrimitiveRecord* RecordAt(int index) const;
  PrimitiveRecord* records() {
    NoteRecordsChanged();
    return records_.data();
  }
  const PrimitiveRecord* records() const { return records_.data(); }

  // A number that moves on whenever the records may have changed in more
  // than their flag bytes: with each writable address handed out and each
  // store, addition, resize, swap and count change (SetPrimitiveFlags and
  // SelectAll leave it). Whatever keeps a view of the records' shapes (the
  // picking grid) compares it instead of the records. Code that keeps a
  // writable address across user events and writes through it later calls
  // NoteRecordsChanged() after writing.
  std::uint64_t records_stamp() const { return records_stamp_; }
  void NoteRecordsChanged() { ++records_stamp_; }

  // That no record holds a filled figure (a circle or ellipse with a fill
  // colour, a polyline with its fill byte set), as found by whoever looked
  // at all of them: known until the records change (records_stamp), so
  // that a paint pass of a large drawing need not look again.
  // Passes on other threads (previews, prints) may note it at once.
  void NoteNoFilledFigures() const { no_fills_.Note(records_stamp_); }
  bool KnownToHoldNoFilledFigures() const { return no_fills_.Holds(records_stamp_); }
  // That no record is an embedded item's placement, as the open found
  // while it read them: known until the records change, so that the
  // window's first activations need not walk a large drawing for their
  // rectangles.
  void NoteNoRectItemRecords() const { no_rect_items_.Note(records_stamp_); }
  bool KnownToHoldNoRectItemRecords() const { return no_rect_items_.Holds(records_stamp_); }
  // That no record is a symbol, overlay or picture reference, noted by the
  // open where its records stand as its checks left them: known until the
  // records change, so that a paint need not walk a large drawing for
  // overlays, nor its first window check every record again for pictures.
  void NoteNoLinkedFileRecords() const { no_linked_files_.Note(records_stamp_); }
  bool KnownToHoldNoLinkedFileRecords() const { return no_linked_files_.Holds(records_stamp_); }

  // The list-priority display's data (its BSP tree and stamp): made and
  // read by the 3D display, held here without its type so that all views
  // of the drawing share one tree and it goes with the drawing.
  std::shared_ptr<void>& bsp_data() { return bsp_data_; }
  const void* bsp_data() const { return bsp_data_.get(); }
  // What the views keep of the drawing from paint to paint (the layouts of
  // its texts), held untyped as the tree is: every view and pass of the
  // drawing shares it, passes on other threads too, and it goes with the
  // drawing. Whoever keeps it checks records_stamp() before trusting it.
  std::shared_ptr<void> paint_keep() const {
    std::lock_guard<std::mutex> lock(paint_keep_mutex_);
    return paint_keep_;
  }
  void set_paint_keep(std::shared_ptr<void> keep) const {
    std::lock_guard<std::mutex> lock(paint_keep_mutex_);
    paint_keep_ = std::move(keep);
  }
  // Frees the list-priority display's tree; 1.
  int FreeBspTree() {
    bsp_data_.reset();
    return 1;
  }

  int capacity() const { return records_.capacity(); }
  // Index of the end marker; records 0 .. used_count - 1 are in use.
  int used_count() const { return records_.count(); }
  void set_used_count(int count) {
    NoteRecordsChanged();
    records_.set_count(count);
  }
  // Records of live primitives (what a native file stores).
  int live_count() const { return live_count_; }
  void set_live_count(int count) { live_count_ = count; }
  int selected_count() const { return selected_count_; }
  void set_selected_count(int count) { selected_count_ = count; }

  // The native file header block (kHeaderBlockSize bytes), null while no
  // array is allocated.
  std::uint8_t* header_block() { return header_.get(); }

  // --- Current attributes.
  CurrentAttributes& current_attributes() { return current_; }
  const CurrentAttributes& current_attributes() const { return current_; }
  // Writes the current attributes into a record's header (attribute word,
  // colour, line type, width, material and group); other bytes are kept.
  void GetCurrentAttributes(PrimitiveRecord* record) const;

  // --- Attribute tables (256 entries each) and the reserved entries.
  AttributeEntry* layer_table() { return layers_.get(); }
  AttributeEntry* color_table() { return colors_.get(); }
  AttributeEntry* ltype_table() { return ltypes_.get(); }
  AttributeEntry* width_table() { return widths_.get(); }
  const AttributeEntry* layer_table() const { return layers_.get(); }
  const AttributeEntry* color_table() const { return colors_.get(); }
  const AttributeEntry* ltype_table() const { return ltypes_.get(); }
  const AttributeEntry* width_table() const { return widths_.get(); }
  // kReservedEntries entries of kReservedEntrySize bytes kept for the files.
  std::uint8_t* reserved_entry(int index);
  // Resets the four tables to their defaults and clears the reserved
  // entries' first word, their text at 8 and their word at 1,032.
  void InitAttributeTables();

  // --- Conversion tables.
  ConversionTables& conversion_tables() { return *conversion_; }
  void ResetConversionTables();

  // --- Block table.
  int AllocBlockTable(int capacity);
  int ResizeBlockTable(int capacity);
  int FreeBlockTable();
  BlockTable& block_table() { return blocks_; }
  const BlockTable& block_table() const { return blocks_; }

  // --- Text styles, slots 1-31.
  // Copies the style into the first slot whose name is empty and marks the
  // document modified; the slot, or -2 when all are in use.
  int AddTextStyle(const TextStyle& style);
  // First slot whose name equals `name` ignoring case; -1 when none. An
  // empty name finds the first empty slot.
  int FindTextStyle(std::string_view name) const;
  int GetTextStyleByName(std::string_view name, TextStyle* destination) const;
  // Copies slot 1-31 and returns it; -1 for any other slot.
  int CopyTextStyle(int slot, TextStyle* destination) const;
  // Slot 1-31, or null.
  TextStyle* GetTextStyle(int slot);

  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }

  // ===== Extents, drawing in the views, selection, makers and undo. =====

  // --- Page settings (the paper that the drawing is laid out on).
  PageSettings& page_settings() { return page_; }
  const PageSettings& page_settings() const { return page_; }
  // --- The last point and the last reference point of the drawing's input.
  EnteredPoints& entered_points() { return entered_; }
  const EnteredPoints& entered_points() const { return entered_; }

  // --- Extents (extents.cpp). Boxes are minimum x, y, z, maximum x, y, z.
  // Recomputes the drawing extents from the live primitives from `start` on;
  // with visible_only, primitives on hidden layers are skipped. An empty
  // result becomes the paper rectangle. The options add the centres of arcs
  // and the insertion points of block and symbol references.
  void CalcExtents(int visible_only, int start = 0, int arc_centre = 0, int insertion_point = 0);
  // CalcExtents(visible_only) that also hands each primitive it walks (live,
  // and with visible_only on a shown layer) to `visit` with the records it
  // may read: a caller that walks the drawing anyway reads its records once
  // instead of twice.
  void CalcExtentsVisiting(int visible_only,
                           const std::function<void(const PrimitiveRecord&, int)>& visit);
  void ExtendExtentsByPoint(double x, double y, double z);
  void ExtendExtentsByRecord(const PrimitiveRecord* record, int arc_centre = 0,
                             int insertion_point = 0);
  // Box of the selected live primitives from `start` on (empty when none).
  void GetSelectionExtents(double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                           double& zmax, int start = 0) const;
  // Box of one primitive by its type; empty for a type without a rule.
  void GetRecordExtents(const PrimitiveRecord* record, double& xmin, double& ymin, double& zmin,
                        double& xmax, double& ymax, double& zmax, int arc_centre = 0,
                        int insertion_point = 0) const;
  // The same for a primitive of which `available` records can be read.
  void GetRecordExtentsIn(const PrimitiveRecord* record, int available, double box[6],
                          int arc_centre, int insertion_point) const;
  void ExtendSelectionBox();
  void ResetSelectionBox();
  void SetExtentsToPaper();
  void SaveExtents();
  void RestoreExtents();
  void GetEllipseExtents(double x, double y, double xr, double yr, double h, double t,
                         double rotate, double& xmin, double& ymin, double& zmin, double& xmax,
                         double& ymax, double& zmax) const;
  void GetEllipticArcExtents(double x, double y, double xr, double yr, double h, double t,
                             double rotate, double sdeg, double edeg, double& xmin, double& ymin,
                             double& zmin, double& xmax, double& ymax, double& zmax) const;
  const double* extents() const { return extents_; }
  double* extents() { return extents_; }
  const double* selection_box() const { return selection_box_; }
  // 1 while text boxes may be measured by a view (0 while measuring a
  // drawing that has no views of its own).
  int exact_text_extents() const { return exact_text_extents_; }
  void set_exact_text_extents(int on) { exact_text_extents_ = on; }
  // The drawing's material-by-layer switch, kept in its file header as the
  // rendering value: when set, a primitive renders with the material whose
  // number is its layer number instead of its own material number.
  int material_by_layer() const { return material_by_layer_; }
  void set_material_by_layer(int on) { material_by_layer_ = on; }

  // --- Views (draw_views.cpp). The document draws in each drawing view.
  void AddView(DocumentView* view);
  void RemoveView(DocumentView* view);
  const std::vector<DocumentView*>& views() const { return views_; }
  // Called after DrawPrimitive and DrawRecord: tells embedded and linked
  // copies of the document that it changed.
  void SetServerItemsChangedHook(std::function<void()> hook) { server_items_changed_ = std::move(hook); }
  // Whether drawing or erasing a primitive reaches anyone (a view or the
  // hook above): a walk that erases many figures from a drawing without
  // either need not call for each.
  bool DrawsAnywhere() const { return !views_.empty() || static_cast<bool>(server_items_changed_); }
  int DrawPrimitiveRop(int index, const ViewDrawArgs& args, int rop);
  int DrawRecordRop(const PrimitiveRecord* record, const ViewDrawArgs& args, int rop);
  void DrawPrimitive(int index, int on);
  void DrawRecord(const PrimitiveRecord* record, int on);
  void DrawUndoRecordInViews(const PrimitiveRecord* record);
  void HighlightPrimitive(int index, int on, int rop);
  void HighlightRecord(const PrimitiveRecord* record, int on, int rop);
  void DrawPrimitiveMarks(int index, int on, int rop);
  void DrawRecordMarks(const PrimitiveRecord* record, int on, int rop);
  void DrawSelection(int highlight, int on, int start, int rop);
  void DrawSelectionFrame(int mode);
  void DrawWorkPlane(int on, int all_views);
  // Draws (on) or erases one layer in every drawing view and its copy.
  void DrawLayer(int layer, int on);
  // True when a ray-trace view of this document is rendering.
  bool HasActiveRayTraceView() const;

  // --- Selection (selection.cpp).
  int SelectAll(int select, int redraw, int include_locked);
  // SelectAll(0, redraw, include_locked) for a caller that knows no
  // primitive before the head index `start` carries the selection flag: the
  // flags are read from there on only. 0.
  int DeselectFrom(int start, int redraw, int include_locked);
  int OnInvertSelection(int redraw, int include_locked);
  void SetPrimitiveFlags(int index, std::uint8_t mask, int set);
  int FindFirstSelected() const;
  int FindNextSelected(int index) const;
  // Counts the selected live primitives into the selected count.
  int CountSelected();
  bool IsLayerHidden(int layer) const;
  bool IsLayerLocked(int layer) const;
  // Draws every view of the drawing again after its tables changed what
  // they show (layer flags, colours, line types, widths), and repaints the
  // frame's panes: a repaint of the frame alone shows the views' old
  // pictures.
  void UpdateAllViewsForLayers();

  // --- Makers and adders of plain primitives (makers.cpp). Makers fill the
  // caller's buffer and return the records written; adders append and
  // return the new head's index or -1.
  int MakePoint(PrimitiveRecord* buffer, double x, double y, double h, std::uint8_t kind) const;
  int AddPoint(double x, double y, double h, std::uint8_t kind);
  int MakeLine(PrimitiveRecord* buffer, double x1, double y1, double x2, double y2, double h,
               double t) const;
  int AddLine(double x1, double y1, double x2, double y2, double h, double t);
  int MakeCircle(PrimitiveRecord* buffer, double x, double y, double r, double h, double t) const;
  int AddCircle(double x, double y, double r, double h, double t);
  int MakeArc(PrimitiveRecord* buffer, double x, double y, double r, double sdeg, double edeg,
              double h, double t) const;
  int AddArc(double x, double y, double r, double sdeg, double edeg, double h, double t);
  int AddArcTwin(double x, double y, double r, double sdeg, double edeg, double h, double t);
  int MakeEllipse(PrimitiveRecord* buffer, double x, double y, double xr, double yr,
                  double rotate, double h, double t) const;
  int AddEllipse(double x, double y, double xr, double yr, double rotate, double h, double t);
  int MakeEllipticArc(PrimitiveRecord* buffer, double x, double y, double xr, double yr,
                      double rotate, double sdeg, double edeg, double h, double t) const;
  int AddEllipticArc(double x, double y, double xr, double yr, double rotate, double sdeg,
                     double edeg, double h, double t);
  int AddEllipticArcTwin(double x, double y, double xr, double yr, double rotate, double sdeg,
                         double edeg, double h, double t);
  // n records: the head and n - 1 line segments; 0 when n < 2.
  int MakePolyline(PrimitiveRecord* buffer, int n, const double* xs, const double* ys,
                   std::uint8_t polyid, std::uint8_t polyflag, std::uint8_t fillcolor, double h,
                   double t) const;
  int MakeRectItem(PrimitiveRecord* buffer, double x1, double y1, double x2, double y2,
                   std::uint32_t item) const;
  int AddRectItem(double x1, double y1, double x2, double y2, std::uint32_t item);
  int Make3DLine(PrimitiveRecord* buffer, double x1, double y1, double z1, double x2, double y2,
                 double z2) const;
  int Add3DLine(double x1, double y1, double z1, double x2, double y2, double z2);
  int Make3DPolyline(PrimitiveRecord* buffer, int n, const double* xs, const double* ys,
                     const double* zs, std::uint8_t polyflag) const;
  int Add3DPolyline(int n, const double* xs, const double* ys, const double* zs,
                    std::uint8_t polyflag);
  int MakeLight(PrimitiveRecord* buffer, double x0, double y0, double z0, double x1, double y1,
                double z1, std::uint16_t refno) const;
  int AddLight(double x0, double y0, double z0, double x1, double y1, double z1,
               std::uint16_t refno);

  // --- Undo and redo (undo.cpp) and compaction (compact.cpp).
  void BeginUndoStep();
  int MarkPrimitiveCreated(int index, int level = 1);
  // Frees the primitive into the undo buffer (level > 0). 0, or -1 when the
  // undo buffer cannot take it: the primitive then stays in the array with
  // its new level, not live and still restorable by undo.
  int DeletePrimitive(int index, int level = 1);
  void MarkSelectionCreated(int level = 1);
  // Deletes at `level` (> 0) every primitive of the runs, as DeletePrimitive
  // does them one by one in array order and with the same result. Each run
  // (`index`, `count` records) holds whole primitives one after another, and
  // the runs lie in array order; the undo buffer's room is made once and
  // each run goes in as one copy. Returns how many primitives the buffer
  // could not take (they stay in the array with their new level, not live).
  int DeletePrimitiveRuns(const std::vector<geometry::PrimitiveSpan>& runs, int level = 1);
  // Deletes every selected live primitive, as DeletePrimitive does one;
  // `deleted_records` (optional) receives the number of records they had.
  int DeleteSelection(int level = 1, int* deleted_records = nullptr);
  // What deleting the selection as an edit of its own does: BeginUndoStep,
  // DeleteSelection(1, deleted_records) and SelectAll(0, 1, 0) one after the
  // other, with the same result. When the undo buffer has room it takes one
  // walk over the array instead of four: a large deletion costs little more
  // than copying the deleted records once. Deleting most of a large array
  // into an empty undo buffer, the array's block becomes the undo buffer and
  // what stays is copied into a fresh array; the freed records of both then
  // differ from the copying walk's, and compaction makes them the same.
  int DeleteSelectionInNewStep(int* deleted_records = nullptr);
  void MarkCreatedFrom(int start, int level = 1);
  int DeleteFrom(int start, int level = 1);
  // 0, or -1 when a primitive could not be moved between the array and the
  // undo buffer (it is kept where it was, nothing is lost).
  int UndoStep();
  int RedoStep();
  void OnEditUndo();
  void OnEditRedo();
  bool OnUpdateEditUndo() const;
  bool OnUpdateEditRedo() const;
  int DiscardRedo();
  // `discard_redo`: first drop the undone steps as DiscardRedo does, in the
  // same walks (what opening a step does).
  int AgeUndoLevels(bool discard_redo = false);
  // BeginUndoStep in parts, for a walk over the array that reads every
  // primitive anyway. BeginUndoStepBefore opens the step and ages the undo
  // buffer and the primitives before `end` as BeginUndoStep does (those
  // only when `levels_before`: the walk saw a level among them);
  // AgeForNewStep then ages the primitives of [from, to) the same way. With
  // the rest of the first used_count() records aged so, in order, each
  // before anything changes it or asks more of its levels than whether it
  // is live (which ageing leaves as it is), the result is BeginUndoStep's.
  // Indices are head indices or the used count. BeginUndoStepBefore's
  // result is ageing's: -1 when a primitive could not move, else 0.
  int BeginUndoStepBefore(int end, bool levels_before);
  void AgeForNewStep(int from, int to);
  int LowerUndoLevels();
  void ClearUndo();
  // ClearUndo without its compaction: the records it frees stay as gaps
  // for a caller that compacts once after more steps of its own.
  void ClearUndoLeavingGaps();
  // The undo buffer alone made empty, for records known to carry no undo
  // levels.
  void StartEmptyUndoBuffer();
  void ResetUndoCounts();
  int AllocUndoBuffer(int count);
  int GrowUndoBuffer(int count);
  // Keeps room in the undo buffer for `count` more records ahead, in one
  // growth and without touching its pages: an edit that may delete up to
  // that many calls it once at its start instead of growing the buffer
  // step by step. False (nothing changes) when the room cannot be had;
  // each deletion still makes its own room then.
  bool ReserveUndoRoom(int count);
  int FreeUndoBuffer();
  int AppendToUndoBuffer(int count, const PrimitiveRecord* records);
  void CompactUndoBuffer();
  int MoveUndoRecords(int first, int last, int target);
  void SetUndoRecords(int index, int count, const PrimitiveRecord* records);
  int undo_count() const { return undo_count_; }
  int redo_count() const { return redo_count_; }
  void set_undo_count(int count) { undo_count_ = count; }
  void set_redo_count(int count) { redo_count_ = count; }
  PrimitiveRecord* undo_records() { return undo_.data(); }
  const PrimitiveRecord* undo_records() const { return undo_.data(); }
  int undo_used() const { return undo_.count(); }
  int undo_capacity() const { return undo_.capacity(); }
  // Closes every gap of the array and of the undo buffer and recounts the
  // live and selected records; 1. Held indexes are invalid afterwards.
  int Compact();
  // Caps the records that the array and the undo buffer may grow to, so
  // that tests can see what happens when memory runs out; 0 for no cap.
  void SetRecordLimitForTesting(int records) { record_limit_for_testing_ = records; }

  // --- Property records (property_records.cpp). Strings are CP932.
  int FindProperty(std::string_view owner, int start) const;
  int FindPropertyWithValue(std::string_view owner, std::string_view name, int start) const;
  int ReadProperty(int index, PropertySetItem* item) const;
  // Appends one property made in the current attributes; its index, or -1.
  int AddPropertyRecords(std::string_view owner, std::uint8_t kind, std::uint8_t flag,
                         std::string_view name, std::string_view value, std::uint16_t nbytes,
                         std::uint16_t refno);
  int AddProperty(const PropertySetItem& item);
  // Removes every property of that owner and name: into the undo step
  // (undoable) or by freeing its records.
  void DeleteProperty(std::string_view owner, std::string_view name, bool undoable);
  // Replaces the property of the item's owner and name; with `undoable` the
  // replacement is one step of the open undo step. Its index, or -1.
  int StoreProperty(const PropertySetItem& item, bool undoable);
  // ===== Validation, embedded items, link numbers and selection moves. =====

  // --- Validation of records read from files or pasted (validate.cpp).
  // Checks and repairs the primitives from `start` on by the bits of `mask`
  // (kValidate*; 0 means every check). Grid spacings and the line-type
  // table are repaired whatever the mask, and any primitive whose record
  // count runs past the used count or past its enclosing compound is freed,
  // so that no walker reads beyond it. Returns the primitives freed.
  int ValidateRecords(int mask, int start = 0);
  // The checks of ValidateRecords(0) for the plain heads (points, lines,
  // arcs and circles) from `start` on, for a reader that fills the array a
  // run at a time and checks each run while it is still in the cache: heads
  // whose records reach `end` or beyond wait for the next run. `used` is the
  // used count the array is being filled to. Stops at the first head it
  // leaves to ValidateRecords (any other primitive, one whose count runs
  // past `used`, an arc or circle of fewer than two records, the end
  // marker) and sets *handed_over. Adds the heads freed to *freed; returns
  // the index where ValidateRecords(0, index) takes up the walk.
  int ValidatePlainHeads(int start, int end, int used, bool old_version, int* freed,
                         bool* handed_over);
  // Sets the reversed bit of the arc segments of the polyline at `head` so
  // that the chain runs on from its first line segment; 0.
  int OrientPolylineArcs(int head);
  // Removes freed and stray records from the package at `head`, moving its
  // later records down; the records removed.
  int CleanPackage(int head);
  // Moves records first .. last so that first lands at target; 1 (also when
  // first = target), or 0 with nothing moved when they would not fit.
  int MoveRecords(int first, int last, int target);
  ValidationHooks& validation_hooks() { return validation_hooks_; }
  // Grid spacing in x and y.
  double grid_x() const { return grid_x_; }
  double grid_y() const { return grid_y_; }
  void set_grid_spacing(double x, double y) { grid_x_ = x, grid_y_ = y; }
  // 1 while the block definitions' extents are up to date.
  int block_extents_valid() const { return block_extents_valid_; }
  void set_block_extents_valid(int valid) { block_extents_valid_ = valid; }
  // The 16-bit file version in the header block (4 current, 1-3 older).
  int header_version() const;

  // --- Embedded items (rect_items.cpp).
  RectItem* CreateRectItem();
  std::uint32_t GetNextRectItemNumber() const;
  // Numbers the item, adds its placement record and marks it created in a
  // new undo step; the record's index, or -1.
  int AddRectItemRecord(RectItem* item);
  // Writes the item's placement into its record (live or not); the record's
  // byte offset, or -1 when none has its number.
  long long UpdateRectItemRecord(const RectItem* item);
  PrimitiveRecord* FindRectItemRecord(std::uint32_t number);
  int FindRectItemIndex(std::uint32_t number) const;
  RectItem* FindRectItem(std::uint32_t number);
  void DeleteRectItem(RectItem* item);
  // Deletes items that no placement record refers to (a record kept in the
  // undo buffer counts, so Undo finds its item), then frees records whose
  // item is gone.
  void SyncRectItems();
  // The drawing's in-place frame was resized to width x height (logical
  // units): takes a pending zoom and tells what the first view shows.
  ItemRectsUpdate OnSetItemRects(double width, double height);
  const std::vector<std::unique_ptr<RectItem>>& rect_items() const { return rect_items_; }
  ServerItemState& server_item() { return server_item_; }

  // --- Link and reference numbers (link_numbers.cpp). Bitmaps hold
  // kNumberBitmapSize bytes, one bit per number 0-65535.
  int FindTextByLink(int link, int start) const;
  int FindRecordByLink(int link, int start) const;
  void GetLinkNumberBitmap(std::uint8_t* bitmap) const;
  int GetFreeLinkNumber(int start) const;
  int GetNextLinkNumber(int start) const;
  int RenumberDimensionLinks(int start);
  int FindReference(int type, int refno, int start) const;
  int GetReferenceBitmap(int type, std::uint8_t* bitmap) const;
  static int GetNextRefNoFromBitmap(const std::uint8_t* bitmap, int start);
  static int GetFreeRefNoFromBitmap(const std::uint8_t* bitmap, int start);
  int RenumberPackageReferences(int type, int start);

  // --- Selection moves, copies and transforms (selection_moves.cpp).
  int CountSelectedRecords() const;
  // Copies the selected live primitives in order and writes an end marker
  // behind them, stopping before a primitive that would fill the capacity.
  // The records copied (0 for a null buffer); *complete tells whether every
  // selected primitive fit.
  int CopySelectedRecords(PrimitiveRecord* buffer, int capacity, bool* complete = nullptr) const;
  void RemoveSelection(int start);
  int SetPrimitiveFlagsFrom(int start, std::uint8_t bits, int on);
  int AppendCopyFrom(int start);
  int DuplicateFrom(int start);
  // Compacts, then moves the selected primitives behind all others in their
  // order; *first is where they start, *count their number. 1, or 0.
  int MoveSelectionToEnd(int* first, int* count);
  int PackSelectedBlock(int run_start, int run_end, int* first, const PrimitiveRecord& end_marker);
  int PackSelectedEach(int run_start, int run_end, int* first, const PrimitiveRecord& end_marker);
  int CloneSelectionForEdit();
  void set_renumbering(RecordRenumbering* renumbering) { renumbering_ = renumbering; }
  // Caps the scratch block of PackSelectedEach (0: no cap, below 0: none
  // can be had), and the size it last took, so that tests can see it shrink
  // and fail when memory runs short.
  void SetScratchLimitForTesting(int records) { scratch_limit_for_testing_ = records; }
  int last_scratch_records() const { return last_scratch_records_; }
  void MovePrimitive(int index, double dx, double dy, double dz);
  void MoveRecord(PrimitiveRecord* record, double dx, double dy, double dz);
  void ScalePrimitive(int index, double bx, double by, double bz, double sx, double sy,
                      double sz, int keep_paper_sizes);
  void ScaleRecord(PrimitiveRecord* record, double bx, double by, double bz, double sx,
                   double sy, double sz, int keep_paper_sizes);
  void RotatePrimitive(int index, double cx, double cy, double cz, double angle, double cos,
                       double sin);
  void RotateRecord(PrimitiveRecord* record, double cx, double cy, double cz, double angle,
                    double cos, double sin);
  void RotateRecordX(PrimitiveRecord* record, double bx, double by, double bz, double angle,
                     double cos, double sin);
  void RotateRecordY(PrimitiveRecord* record, double bx, double by, double bz, double angle,
                     double cos, double sin);
  void RotateRecordZ(PrimitiveRecord* record, double bx, double by, double bz, double angle,
                     double cos, double sin);
  void MoveSelection(double dx, double dy, double dz, int start);
  void ScaleSelection(double bx, double by, double bz, double sx, double sy, double sz,
                      int keep_paper_sizes, int start);
  void RotateSelection(double cx, double cy, double cz, double angle, double cos, double sin,
                       int start);
  void RotateSelectionX(double bx, double by, double bz, double angle, double cos, double sin,
                        int start);
  void RotateSelectionY(double bx, double by, double bz, double angle, double cos, double sin,
                        int start);
  void RotateSelectionZ(double bx, double by, double bz, double angle, double cos, double sin,
                        int start);

  // ===== Texts, text styles on load and save, attribute usage. =====

  // --- The drawing's text values (annotation factor, numeric symbols).
  DrawingTextValues& text_values() { return text_values_; }
  const DrawingTextValues& text_values() const { return text_values_; }

  // --- Text makers (text_makers.cpp). A buffer for a text of L bytes needs
  // L / 48 + 4 records (L / 48 + 6 for the fitted and styled makers).
  int MakeText(PrimitiveRecord* buffer, std::string_view text, double x, double y, double h) const;
  int AddText(std::string_view text, double x, double y, double h);
  int MakeFittedText(PrimitiveRecord* buffer, std::string_view text, double x1, double y1,
                     double x2, double y2, double h, int kind) const;
  int AddFittedText(std::string_view text, double x1, double y1, double x2, double y2, double h,
                    int kind);
  int MakeNumericText(PrimitiveRecord* buffer, double value, std::string_view text, double x,
                      double y, double h) const;
  int AddNumericText(double value, std::string_view text, double x, double y, double h);
  int MakeFittedNumericText(PrimitiveRecord* buffer, double value, std::string_view text,
                            double x1, double y1, double x2, double y2, double h, int kind) const;
  int AddFittedNumericText(double value, std::string_view text, double x1, double y1, double x2,
                           double y2, double h, int kind);
  // 0 and the fitted height, width and spacing in `out`; -1 without a line.
  int CalcFittedTextSize(int kind, std::string_view text, double x1, double y1, double x2,
                         double y2, const TextStyle& style, TextStyle* out) const;
  int MakeTextWithStyle(PrimitiveRecord* buffer, std::string_view text, double x, double y,
                        double width, double height, double angle, int alignment,
                        const TextStyle& style);
  int AddTextInBoxWithStyle(std::string_view text, double x, double y, double width,
                            double height, double angle, int alignment, const TextStyle& style);
  // A numeric text of `value` (base units) in the style into `buffer`,
  // which holds the formatted string's records and a few more; its count.
  int MakeNumericTextWithStyle(PrimitiveRecord* buffer, double value, std::string_view text,
                               double x, double y, double width, double height, double angle,
                               int alignment, const TextStyle& style);
  int AddNumericTextWithStyle(double value, std::string_view text, double x, double y,
                              double width, double height, double angle, int alignment,
                              const TextStyle& style);
  // The text as displayed, field codes expanded for this drawing; its
  // length (see text::GetTextString).
  int GetTextString(const PrimitiveRecord* text, std::string* out, int* breaks) const;
  // The value a "{PSET:" code of a text shows: the drawing's own property
  // of that name (CP932, case ignored), empty for one that cannot be shown,
  // or none.
  std::optional<std::string> TextFieldValue(std::string_view name) const;
  // What the field codes of this drawing's texts are expanded from.
  const text::FieldCodeSource* field_codes() const { return field_codes_.get(); }
  // The drawing's file (empty while it has none). A drawing the program
  // holds has it from the program's file side, which every open, save-as
  // and new sets (see SetDrawingFileFacts); a drawing nobody holds (a
  // reader's or a test's) has the one given here.
  std::filesystem::path file_path() const;
  void set_file_path(std::filesystem::path path) { file_path_ = std::move(path); }
  // The comment (CP932). Like the path, a held drawing's comment is the one
  // its file side keeps (the one native files, the save dialog and the
  // drawing sheet show), so that the exchange formats read and write that
  // same comment; a drawing nobody holds keeps the one given here.
  std::string comment() const;
  void set_comment(std::string cp932);

  // --- Splitting texts into one-line texts (text_split.cpp). The record
  // count of the block, 0 when there is nothing to split, -1 on failure.
  // With `use_view` the first drawing view that can measure does the
  // wrapping by font.
  int SplitTextIntoLines(const PrimitiveRecord* text, int* count,
                         std::vector<PrimitiveRecord>* block, bool use_view = false) const;
  int SplitTextAtBreaks(const PrimitiveRecord* text, int* count,
                        std::vector<PrimitiveRecord>* block) const;
  int SplitFramedText(const PrimitiveRecord* text, int* count, std::vector<PrimitiveRecord>* block,
                      bool use_view = false) const;
  int WrapFramedTextFixed(const PrimitiveRecord* text, int* count,
                          std::vector<PrimitiveRecord>* block) const;
  int WrapFramedTextByFont(const PrimitiveRecord* text, int* count,
                           std::vector<PrimitiveRecord>* block, bool use_view = false) const;

  // --- Text styles on load and save (text_styles_io.cpp).
  int CollectTextStylesForSave();
  // With `texts_held` false the caller knows that no record holds a text:
  // the slots are still matched (and merged), the walks over the records
  // for the texts' style numbers are left out.
  int MergeTextStyles(int match_only, bool texts_held = true);
  int DetachTextStyle(std::string_view name);
  int ApplyTextStyle(const TextStyle& style);
  // The next free slot of the style table.
  int next_text_style_slot() const { return next_text_style_slot_; }

  // --- Attribute usage, stacks and layer switches (attribute_usage.cpp).
  int MarkUsedLayers(int block_contents);
  void MarkUsedColors(std::uint8_t table[256]) const;
  void MarkUsedLineTypes(std::uint8_t table[256]) const;
  void MarkUsedWidths(std::uint8_t table[256]) const;
  void MarkUsedMaterials(std::uint8_t table[256], int block_contents) const;
  void MarkUsedSValues(std::uint8_t table[256], int block_contents) const;
  void GetUsedGroups(std::uint8_t bitmap[8192], int block_contents) const;
  int GetFreeLayer(int start);
  int GetFreeColor(int start) const;
  int GetFreeLineType(int start) const;
  int GetFreeWidth(int start) const;
  int GetFreeGroup(int start) const;
  int GetFreeSValue(int start) const;
  int GetFreeMaterial(int start) const;
  // The drawing of a symbol or overlay reference, through which referenced
  // drawings add their filled counts; without the hook they add nothing.
  void SetReferencedDocumentHook(
      std::function<const COrvaneDoc*(const PrimitiveRecord* reference)> hook) {
    referenced_document_ = std::move(hook);
  }
  int CountFilledPrimitives(int start, int block_contents) const;
  int CountShownFilledPrimitives(int start, int block_contents, int all_layers) const;
  int ShowLayersByList(std::string_view list, int mode);
  int ShowAllLayers(int mode, int update);
  int LockAllLayers(int mode, int update);
  int ShowLayer(int layer, int mode, int redraw);
  int LockLayer(int layer, int mode, int update);
  int PushAttributes();
  int PopAttributes();
  int PushTable(StackedTable table);
  int PopTable(StackedTable table);
  int PushLayerTable();
  int PopLayerTable();
  int PushColorTable();
  int PopColorTable();
  int PushLineTypeTable();
  int PopLineTypeTable();
  int PushWidthTable();
  int PopWidthTable();
  int PushState();
  int PopState();
  int ConvertColorTable(int mode);
  int attribute_stack_depth() const { return static_cast<int>(attribute_stack_.size()); }

  // --- Record attributes of the selection (record_attributes in geometry).
  void GetPrimitiveFill(int index, std::uint8_t* fillcolor, std::uint32_t* rgb) const;
  void SetSelectionAttributes(const int on[6], int fill_on, const int values[6],
                              std::uint8_t fillcolor, int start);
  // ===== Curves, block definitions and generated packages. =====

  // --- Curve polylines and their generated polylines (curves.cpp). Walks
  // enter packages and count every primitive, live or not.
  // Generates the polyline of the curve at `index` and appends it; the index
  // of its head, or -1 (nothing added).
  int GenerateCurve(int index);
  // The same for a copy of a curve's records (`available` readable).
  int GenerateCurveRecord(const PrimitiveRecord* curve, int available);
  // The generated polyline built in memory (empty on failure).
  geometry::RecordBuffer MakeCurveRecords(const PrimitiveRecord* curve, int available) const;
  // Removes every generated polyline from `start` on, compacts, and
  // generates them again, numbering the pairs from the next free number; 1.
  int RegenerateCurves(int start);
  // The generating half of RegenerateCurves, for a compacted array whose
  // generated polylines are gone; 1.
  int GenerateCurves(int start);
  // Frees generated polylines (cut out at once inside packages) and sets
  // every curve's number to 0; 1. *curves_met (when given) is set when a
  // curve or a generated polyline was met, so that a caller can pass over
  // generating for a drawing that holds none.
  int RemoveGeneratedCurves(int start, bool* curves_met = nullptr);
  int RemoveGeneratedCurvesInPackage(int package, bool* curves_met = nullptr);
  // Generates the curves inside the package right behind each curve,
  // numbering from *value (0: a free number each); the records added.
  int GenerateCurvesInPackage(int package, int* value);
  // Inserts the generated polyline of the curve at `curve` right behind it,
  // numbered `value` (0: a free number); its record count, or -1. The
  // enclosing packages' counts are the caller's.
  int InsertGeneratedCurve(int curve, int value);
  int FindGeneratedPolyline(int refno, int start) const;
  int FindCurvePolyline(int refno, int start) const;
  int GetFreeCurveRefNo(int start) const;
  int GetNextCurveRefNo(int start) const;
  // Gives copied pairs from `start` on new numbers; the pairs renumbered.
  int RenumberCurves(int start);
  void GetCurveRefNoBitmap(std::uint8_t* bitmap) const;

  // --- Block definitions and references (blocks.cpp). Names are Shift-JIS,
  // stored cut to 31 bytes at a whole character and compared without regard
  // to the case of ASCII letters.
  // Moves the selected live primitives to the end and defines the block of
  // them; 1 or 0.
  int RegisterBlockFromSelection(std::string_view name, double bx, double by, double bz,
                                 int is_3d);
  // Defines (or redefines in place) the block of the primitives from
  // `start` on, relative to the base point; 1, or 0 with the table as it
  // was (callers show message 45142).
  int DefineBlock(int start, std::string_view name, double bx, double by, double bz, int is_3d);
  // Copies the live primitives from `start` on into `output` as a block's
  // records (and an end marker behind them); the records written.
  int CopyRecordsForBlock(int start, geometry::RecordBuffer* output, double bx, double by,
                          double bz, int dissolve_packages) const;
  int HasCurvePolylines(int start) const;
  // Copies the definition into the target's table (replacing one of the
  // same name); 1, or 0 with the target unchanged.
  int ExportBlockDefinition(COrvaneDoc* target, std::string_view name) const;
  int AddBlockReference(std::string_view name, double x, double y, double z, double xscale,
                        double yscale, double rotate);
  int AddBlockReferenceEx(std::string_view name, double x, double y, double z, double xscale,
                          double yscale, double rotate, double xrotate, double yrotate,
                          double zscale);
  BlockDefinition* FindBlock(std::string_view name);
  const BlockDefinition* FindBlock(std::string_view name) const;
  int FindBlockIndex(std::string_view name) const;
  int HasBlock(std::string_view name) const;
  // 1 when a block reference of any undo level, in the array or in the undo
  // buffer, names the block: undo may bring it back.
  int IsBlockUsed(std::string_view name) const;
  int DeleteBlockIfUnused(std::string_view name);
  int PurgeUnusedBlocks();
  // Multiply the 2D (3D) placement of a reference into the matrix: scale,
  // then the rotations, then the move.
  static void TransformRecordMatrix3x3(geometry::Matrix3x3* m, double x, double y, double z,
                                       double xscale, double yscale, double rotate);
  static void BuildPlacementMatrix(geometry::Matrix4x4* m, double x, double y, double z,
                                   double xscale, double yscale, double rotate, double xrotate,
                                   double yrotate, double zscale);
  // Transform one primitive in place by a placement whose matrix is m.
  void TransformRecord2D(PrimitiveRecord* record, const geometry::Matrix3x3& m, double xscale,
                         double yscale, double rotate) const;
  // The same 2D placement with its turn and move worked out once, for
  // placing many primitives alike (each placed as TransformRecord2D does,
  // then moved by (0, 0, dz) when the placement is lifted).
  static geometry::Placement2D MakePlacement2D(const geometry::Matrix3x3& m, double xscale, double yscale,
                                     double rotate);
  static void PlaceRecord2D(PrimitiveRecord* record, const geometry::Placement2D& placement);
  void TransformRecord(PrimitiveRecord* record, const geometry::Matrix4x4& m, double xscale,
                       double yscale, double rotate, double xrotate, double yrotate,
                       double zscale) const;

  // --- Generated packages of block references, dimensions and leaders
  // (generated_packages.cpp). Each owner (OBJ_BLOCK, OBJ_DIM, OBJ_LEADER)
  // and its package (kind 1, 3, 4) share a reference number.
  enum class GeneratedKind { kBlock, kDimension, kLeader };
  // Builds the records of a dimension's or leader's package (head first)
  // from the owner's records; empty when it cannot be made.
  using PackageMaker = geometry::RecordBuffer (*)(const COrvaneDoc& doc,
                                                  const PrimitiveRecord* owner, int available);
  void SetPackageMaker(GeneratedKind kind, PackageMaker maker);

  int ExpandOwner(GeneratedKind kind, int owner);
  int BuildPackage(GeneratedKind kind, int owner);
  geometry::RecordBuffer MakePackage(GeneratedKind kind, const PrimitiveRecord* owner,
                                     int available) const;
  int RegeneratePackages(GeneratedKind kind, int start);
  int RegeneratePackagesIn(GeneratedKind kind, int package, int* value);
  int InsertPackage(GeneratedKind kind, int package, int owner, int number);
  int RemoveGeneratedPackages(GeneratedKind kind, int start);
  int CutPackagesFromPackage(GeneratedKind kind, int package);
  int UnlinkPackage(GeneratedKind kind, int owner);
  int FindPackage(GeneratedKind kind, int number, int start) const;
  int FindOwner(GeneratedKind kind, int number, int start) const;
  void GetRefNoBitmap(GeneratedKind kind, std::uint8_t* bitmap) const;
  int GetFreeRefNo(GeneratedKind kind, int start) const;
  int GetNextRefNo(GeneratedKind kind, int start) const;
  int RenumberPackages(GeneratedKind kind, int start);

  // The package of a block reference: the block's records placed by the
  // reference, built in memory from the given table, an end marker behind.
  geometry::RecordBuffer MakeBlockPackage(const BlockTable& table, const PrimitiveRecord* owner,
                                          int available) const;
  int ExpandBlockReference(int i) { return ExpandOwner(GeneratedKind::kBlock, i); }
  int ExpandDimension(int i) { return ExpandOwner(GeneratedKind::kDimension, i); }
  int ExpandLeader(int i) { return ExpandOwner(GeneratedKind::kLeader, i); }
  int BuildBlockPackage(int i) { return BuildPackage(GeneratedKind::kBlock, i); }
  int BuildDimensionPackage(int i) { return BuildPackage(GeneratedKind::kDimension, i); }
  int BuildLeaderPackage(int i) { return BuildPackage(GeneratedKind::kLeader, i); }
  int RegenerateBlockReferences(int s) { return RegeneratePackages(GeneratedKind::kBlock, s); }
  int RegenerateDimensions(int s) { return RegeneratePackages(GeneratedKind::kDimension, s); }
  int RegenerateLeaders(int s) { return RegeneratePackages(GeneratedKind::kLeader, s); }
  int ExpandBlockReferencesInPackage(int p, int* v) {
    return RegeneratePackagesIn(GeneratedKind::kBlock, p, v);
  }
  int RegenerateDimensionsInPackage(int p, int* v) {
    return RegeneratePackagesIn(GeneratedKind::kDimension, p, v);
  }
  int RegenerateLeadersInPackage(int p, int* v) {
    return RegeneratePackagesIn(GeneratedKind::kLeader, p, v);
  }
  int InsertBlockPackage(int p, int o, int r) { return InsertPackage(GeneratedKind::kBlock, p, o, r); }
  int InsertDimensionPackage(int p, int o, int r) {
    return InsertPackage(GeneratedKind::kDimension, p, o, r);
  }
  int InsertLeaderPackage(int p, int o, int r) {
    return InsertPackage(GeneratedKind::kLeader, p, o, r);
  }
  int RemoveGeneratedBlockPackages(int s) { return RemoveGeneratedPackages(GeneratedKind::kBlock, s); }
  int RemoveGeneratedDimensionPackages(int s) {
    return RemoveGeneratedPackages(GeneratedKind::kDimension, s);
  }
  int RemoveGeneratedLeaderPackages(int s) {
    return RemoveGeneratedPackages(GeneratedKind::kLeader, s);
  }
  int CutBlockPackagesFromPackage(int p) { return CutPackagesFromPackage(GeneratedKind::kBlock, p); }
  int CutDimensionPackagesFromPackage(int p) {
    return CutPackagesFromPackage(GeneratedKind::kDimension, p);
  }
  int CutLeaderPackagesFromPackage(int p) {
    return CutPackagesFromPackage(GeneratedKind::kLeader, p);
  }
  int UnlinkBlockPackage(int i) { return UnlinkPackage(GeneratedKind::kBlock, i); }
  int UnlinkDimensionPackage(int i) { return UnlinkPackage(GeneratedKind::kDimension, i); }
  int UnlinkLeaderPackage(int i) { return UnlinkPackage(GeneratedKind::kLeader, i); }
  int FindBlockPackage(int r, int s) const { return FindPackage(GeneratedKind::kBlock, r, s); }
  int FindDimensionPackage(int r, int s) const {
    return FindPackage(GeneratedKind::kDimension, r, s);
  }
  int FindLeaderPackage(int r, int s) const { return FindPackage(GeneratedKind::kLeader, r, s); }
  int FindBlockReference(int r, int s) const { return FindOwner(GeneratedKind::kBlock, r, s); }
  int FindDimension(int r, int s) const { return FindOwner(GeneratedKind::kDimension, r, s); }
  int FindLeader(int r, int s) const { return FindOwner(GeneratedKind::kLeader, r, s); }
  int GetFreeBlockRefNo(int s) const { return GetFreeRefNo(GeneratedKind::kBlock, s); }
  int GetFreeDimensionRefNo(int s) const { return GetFreeRefNo(GeneratedKind::kDimension, s); }
  int GetFreeLeaderRefNo(int s) const { return GetFreeRefNo(GeneratedKind::kLeader, s); }
  int GetNextBlockRefNo(int s) const { return GetNextRefNo(GeneratedKind::kBlock, s); }
  int GetNextDimensionRefNo(int s) const { return GetNextRefNo(GeneratedKind::kDimension, s); }
  int GetNextLeaderRefNo(int s) const { return GetNextRefNo(GeneratedKind::kLeader, s); }
  void GetBlockRefNoBitmap(std::uint8_t* b) const { GetRefNoBitmap(GeneratedKind::kBlock, b); }
  void GetDimensionRefNoBitmap(std::uint8_t* b) const {
    GetRefNoBitmap(GeneratedKind::kDimension, b);
  }
  void GetLeaderRefNoBitmap(std::uint8_t* b) const { GetRefNoBitmap(GeneratedKind::kLeader, b); }
  int RenumberBlockReferences(int s) { return RenumberPackages(GeneratedKind::kBlock, s); }
  int RenumberDimensions(int s) { return RenumberPackages(GeneratedKind::kDimension, s); }
  int RenumberLeaders(int s) { return RenumberPackages(GeneratedKind::kLeader, s); }
  // After a block definition changed: remove (erasing from the views when
  // asked) or build again (drawing when asked) the packages of the
  // references that name it, also inside plain packages.
  int RemovePackagesOfBlock(std::string_view name, int erase);
  int RemovePackagesOfBlockInPackage(int package, std::string_view name, int erase);
  int ExpandReferencesToBlock(std::string_view name, int draw);
  int ExpandReferencesToBlockInPackage(int package, std::string_view name, int draw);

  // Derived records around the native files: after a drawing is read, the
  // block packages, curves, dimension and leader packages are rebuilt in
  // that order with compaction between, then (when asked) unused blocks are
  // purged; before a save the generated block packages and curves are
  // removed.
  // `curves_held` false: no record is a curve or a generated polyline, nor
  // can a block expanded here make one; the curves' walk is spared.
  int RebuildDerivedRecordsAfterOpen(bool purge_unused_blocks = true, bool curves_held = true);
  int RemoveDerivedRecordsBeforeSave();

  // --- The expanded copy for 3D work (expanded_copy.cpp). While active
  // the copy stands in the record array's place with both counts set to
  // its records; a second begin is refused (0). Begin: 1 when the copy was
  // built and put in place, 0 otherwise (nothing changed).
  int BeginReferenceExpansion(int start, int carry_tables, int for_printing, int hidden_layers);
  // 1 when a copy was active (the real array is back), else 0.
  int EndReferenceExpansion(int restore_tables);
  // A drawing of its own whose records are this drawing's expanded copy
  // (made as the begin makes it, whole and with every layer's visibility
  // kept, 2D primitives converted with `convert_2d` and packages kept with
  // `keep_packages` as the copy's rules say, the render tables carried into
  // it with `carry_tables`), with this drawing's attribute tables, extents
  // and material setting; its copy counts as active. Work on another thread,
  // or work that lets events through, reads it instead of this drawing, which stays as it was: the work then
  // sees none of the user's later changes and changes nothing of them.
  // Null when the copy cannot be made or this drawing's own copy is active.
  std::unique_ptr<COrvaneDoc> MakeExpandedDrawing(int carry_tables, int convert_2d,
                                                  int keep_packages) const;
  bool IsReferenceExpansionActive() const;
  ReferenceExpansion& reference_expansion();
  const ReferenceExpansion& reference_expansion() const;
  // Exchanges the copy and the real array while a copy is active (used by
  // ExpansionSuspension).
  void SwapExpandedRecords();

 private:
  void MeasureExtents(int visible_only, int start, int arc_centre, int insertion_point,
                      const std::function<void(const PrimitiveRecord&, int)>* visit);
  // Grows the undo buffer, when it must, for `count` more records by the
  // buffer's growth rule; false when it cannot.
  bool MakeUndoRoom(int count);
  // The undo buffer's part of opening a step (AgeUndoLevels' first walk).
  int AgeUndoBufferLevels(bool discard_redo, int max);
  // Ages the levels of the primitive at `index` of the array's first `used`
  // records (AgeUndoLevels' second walk, one primitive); -1 when a redone
  // deletion could not go to the undo buffer.
  int AgeArrayPrimitive(int index, int used, int max, bool discard_redo);
  // AgeArrayPrimitive for every primitive of the heads from `from` up to
  // `to` (the used count of the step).
  int AgeArrayLevels(int from, int to, int max, bool discard_redo);

  struct FreeDeleter {
    void operator()(void* p) const;
  };

  std::uint32_t background_color_ = 0x00FFFFFF;
  std::unique_ptr<std::uint8_t, FreeDeleter> header_;
  geometry::RecordBuffer records_;  // count = used count
  std::uint64_t records_stamp_ = 0;
  // A fact about the records noted at one records_stamp(): it holds while
  // the stamp stays. Kept as the stamp plus one, 0 while none was noted.
  struct StampedFact {
    mutable std::atomic<std::uint64_t> at{0};
    void Note(std::uint64_t stamp) const { at.store(stamp + 1, std::memory_order_relaxed); }
    bool Holds(std::uint64_t stamp) const { return at.load(std::memory_order_relaxed) == stamp + 1; }
  };
  StampedFact no_fills_;
  StampedFact no_rect_items_;
  StampedFact no_linked_files_;
  int live_count_ = 0;
  int selected_count_ = 0;
  CurrentAttributes current_;
  std::unique_ptr<AttributeEntry[]> layers_, colors_, ltypes_, widths_;
  std::unique_ptr<std::uint8_t[]> reserved_;
  std::unique_ptr<TextStyle[]> text_styles_;
  std::unique_ptr<ConversionTables> conversion_;
  std::unique_ptr<text::FieldCodeSource> field_codes_;
  std::filesystem::path file_path_;
  std::string comment_;
  BlockTable blocks_;
  bool modified_ = false;

  // Extents, views, selection and undo.
  PageSettings page_;
  EnteredPoints entered_;
  double extents_[6] = {0, 0, 0, 0, 0, 0};
  double selection_box_[6] = {0, 0, 0, 0, 0, 0};
  double saved_extents_[6] = {0, 0, 0, 0, 0, 0};
  int exact_text_extents_ = 1;
  int material_by_layer_ = 0;
  std::vector<DocumentView*> views_;
  std::function<void()> server_items_changed_;
  int undo_count_ = 0;
  int redo_count_ = 0;
  geometry::RecordBuffer undo_;  // count = undo used; an end marker stands there
  int record_limit_for_testing_ = 0;
  DrawingTextValues text_values_;
  int next_text_style_slot_ = 1;
  std::function<const COrvaneDoc*(const PrimitiveRecord*)> referenced_document_;
  std::vector<CurrentAttributes> attribute_stack_;
  std::unique_ptr<AttributeStacks> table_stacks_;
  PackageMaker dimension_maker_ = nullptr;
  PackageMaker leader_maker_ = nullptr;
  // Appends a primitive that undo or redo takes back, within the test cap.
  int AddPrimitiveForUndo(int count, const PrimitiveRecord* records);
  // The records of a primitive that can be read from `record` on.
  int AvailableRecords(const PrimitiveRecord* record) const;

  // Validation, embedded items and selection moves.
  ValidationHooks validation_hooks_;
  double grid_x_ = 1000, grid_y_ = 1000;
  int block_extents_valid_ = 1;
  std::vector<std::unique_ptr<RectItem>> rect_items_;
  ServerItemState server_item_;
  RecordRenumbering* renumbering_ = DerivedRecordRenumbering();
  // The records of the primitive at `index` that lie below the used count.
  int PrimitiveSpanAt(int index) const;
  // One primitive's checks of ValidateRecords; 0 when it was freed.
  int Validate(int index, int mask, bool old_version);
  bool ValidatePolyline(int index, bool old_version);
  // Recomputes every block definition's extents and makes the packages in
  // definitions plain groups.
  void RefreshBlockDefinitions();
  int scratch_limit_for_testing_ = 0;
  int last_scratch_records_ = 0;
  mutable std::shared_ptr<ReferenceExpansion> expansion_;
  std::shared_ptr<void> bsp_data_;
  mutable std::mutex paint_keep_mutex_;
  mutable std::shared_ptr<void> paint_keep_;
};

// Installs the extents rule of block references (the eight corners of the
// definition's box placed by the reference); done by every new document.
void InstallBlockExtentsHook();
// The record count of the definition a block reference names, or -1 when
// the drawing has none (what validation asks of blocks).
int BlockRecordCountOfReference(const COrvaneDoc& doc, const PrimitiveRecord& block);

// Sets (set != 0) or clears the bits of `mask` in a record's flag byte.
void SetRecordFlags(PrimitiveRecord* record, std::uint8_t mask, int set);
// Whether either level byte is set (both read at once): a record without
// levels has nothing for opening an undo step to age.
inline bool CarriesUndoLevel(const PrimitiveRecord& record) {
  return record.Get<std::uint16_t>(12) != 0;
}
// The undo levels of a record's header: created-at (byte 13), and deleted-at
// (byte 12, which also clears the selected flag).
void SetRecordCreatedLevel(PrimitiveRecord* record, int level);
void SetRecordDeletedLevel(PrimitiveRecord* record, int level);
// Makes `count` records a fresh copy for another place: the primitive
// records among them lose the selected flag and both undo levels.
void ClearCopiedRecordState(PrimitiveRecord* records, int count);

// Multiplies the spacing (fitflag 1) or the width (fitflag 2) of the
// selected live texts in paper units by |ratio|, for records pasted between
// drawings of different scale; 1.
int RescaleSelectedTexts(COrvaneDoc& doc, double ratio);

}  // namespace document
