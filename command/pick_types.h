// The vocabulary of picking, which commands ask for and the view answers:
// type-mask and expansion bits, the search filter, the settings that
// picking, selection and snapping read, the ten-entry pick cache, and what
// they ask of the application (referenced drawings, the light table, the
// user's confirmation).
#pragma once

#include <array>
#include <cfloat>
#include <cstdint>
#include <string_view>
#include <vector>

#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace view::pick {

using geometry::PrimitiveRecord;

// One bit per primitive type (0 for a type that can never be picked).
enum TypeBit : std::uint32_t {
  kPickPoint = 0x1,
  kPickLine = 0x2,
  kPickCircle = 0x4,
  kPickArc = 0x8,
  kPickText = 0x10,  // OBJ_TEXT and OBJ_NUMTEXT
  kPickBlock = 0x20,
  kPickEllipse = 0x40,
  kPickEllipticArc = 0x80,
  kPickPolyline = 0x100,
  kPickDimension = 0x200,
  kPickLeader = 0x400,
  kPick3DPoly = 0x20000,
  kPick3DLine = 0x40000,
  kPickNumText = 0x80000,
  kPickRectItem = 0x100000,
  kPickPackage = 0x200000,
  kPick3DHole = 0x800000,
  kPickCamera = 0x1000000,
  kPickLight = 0x2000000,
  kPickSymbol = 0x4000000,
  kPickOverlay = 0x8000000,
  kPickImage = 0x10000000,
  kPickProperty = 0x80000000,
  kPickAll = 0xFFFFFFFF,
};

// True when the mask admits the type (a numeric text by either of its bits).
bool TypeAdmitted(std::uint32_t mask, int type);

// Compound primitives searched member by member.
enum ExpandBit : std::uint32_t {
  kExpandPackage = 0x1,
  kExpandPolyline = 0x2,
  kExpand3DPoly = 0x4,
  kExpandFace = 0x8,
  kExpandSymbol = 0x10,
  kExpandOverlay = 0x20,
  kExpandAll = 0x3F,
};

struct PickFilter {
  std::uint32_t typeMask = kPickAll;
  double x = 0, y = 0;
  int stateFilter = 3;   // bit 0 unselected, bit 1 selected
  int lockFilter = 3;    // bit 0 unlocked layers, bit 1 locked layers
  int checkTolerance = 1;
  int startIndex = 0;
  std::uint32_t expandMask = 0;
  int editFilter = 3;    // bit 0 other kind, bit 1 shown but not editable
};

// What picking, selection and snapping read of the application's settings
// and state. Defaults are those of a fresh installation.
struct PickSettings {
  int bSearchStrictDist = 1;   // "General"
  int BlockRect = 0;           // "General"
  int bSymbolRect = 0;         // "Symbol"
  int bSplineMasterDraw = 0;   // "General"
  double SnapCircleDegree = 0; // "General"
  int nMultiSnapMode = 139;    // "Snap"
  int HighLight = 0;           // "General"
  int DrawCtrlBoxAll = 0;      // "General"
  int mode3d = 0;              // "3D"/"3D Mode"
  // Editable and visible kinds ("3D"/"nEdit2D", ...).
  int edit2d = 1, edit3d = 1, view2d = 1, view3d = 1;
  // Divisions of ellipses and of the 3D copies of curves.
  int curve_divisions = 72;
};

// What the application knows that the view does not keep itself.
struct SnapState {
  int snap_mode = 0;           // "General"/SnapMode
  int snap_kind = 0;           // SnapKind of the last snap
  int alt = 0;                 // the Alt flag
  double last_point[3] = {0, 0, 0};
  double last_reference_point[3] = {0, 0, 0};
  int paper_frame_shown = 0;
};

// The drawings that symbol and overlay references name.
class ReferencedDrawings {
 public:
  virtual ~ReferencedDrawings() = default;
  // The drawing with its records as read (used count + end marker), or
  // null when it cannot be had. `count` records of the reference are
  // readable from `reference`.
  virtual const document::COrvaneDoc* Symbol(const PrimitiveRecord* reference, int count) = 0;
  virtual const document::COrvaneDoc* Overlay(const PrimitiveRecord* reference, int count) = 0;
};

// What the confirmation of overlapping candidates asks of the screen and
// the user.
class PickInteraction {
 public:
  virtual ~PickInteraction() = default;
  struct Answer {
    int button = 0;  // 1 left, 2 right
    int key = 0;     // 27 Escape, 13 Enter
  };
  // True when the Alt key is down at this moment.
  virtual bool AltKeyDown() { return false; }
  // Marks the candidate: its box and the primitive drawn emphasised.
  virtual void ShowCandidate(int index, const PrimitiveRecord* record, const double box[6]) {}
  // Takes the mark away and draws the primitive plainly, or as selected.
  virtual void HideCandidate(int index, const PrimitiveRecord* record, const double box[6],
                             bool as_selected) {}
  // Asks synchronously: input kind and prompt (UTF-8, at most 128 bytes as
  // CP932) of the request.
  virtual Answer Ask(int input_kind, std::string_view prompt) { return {1, 0}; }
};

inline constexpr int kPickSlots = 10;

struct PickEntry {
  int index = -1;
  int sub = -1;
  double distance = DBL_MAX;
  // The placed copy of a member of a referenced drawing (its whole run).
  std::vector<PrimitiveRecord> buffer;
};

// The ten nearest hits, nearest first.
class PickCache {
 public:
  void Reset();
  // The slot taken, or 0xFFFF when nothing was stored (negative index, or
  // farther than all ten). A candidate never passes one of equal distance.
  int Insert(int index, double distance, int sub, const PrimitiveRecord* record = nullptr,
             int count = 0);
  // Moves entries 1.. up by one place (entry 0 drops out).
  void ShiftUp();
  const PickEntry& operator[](int i) const { return entries_[i]; }
  PickEntry& operator[](int i) { return entries_[i]; }

 private:
  std::array<PickEntry, kPickSlots> entries_;
};

}  // namespace view::pick
