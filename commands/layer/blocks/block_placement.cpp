/*
 * Turns a block's chosen scale, angle and insertion point into geometry: first a wire box to drag,
 * then either a reference or transformed copies of the definition's records. PlacementValues
 * condenses the choices into one BlockPlacement, which the drag box and both placing functions
 * take, so they agree as long as the caller hands them the same value. Both placing functions add
 * records first and open the undo step after the add has succeeded, then mark what they created.
 * PlaceBlockReference draws its own result; PlaceBlockPrimitives just returns the first index,
 * from which DrawPlaced can show or erase the copies.
 */
#include "commands/layer/blocks/block_placement.h"

#include <cmath>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "platform/settings_store.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/copy_fixups.h"
#include "document/orvane_doc.h"
#include "geometry/matrix.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"

namespace commands::layer {

using geometry::PrimitiveRecord;
namespace line3d = geometry::fields::line3d;

namespace {

// Load and Save share this table, so a key cannot be read under one name and written under
// another. The entries point into `s`, so the list must not outlive it.
std::vector<draw::SettingBinding> Bindings(BlockInsertSettings& s) {
  return {
      {"LayerChange", &s.LayerChange, 0}, {"ColorChange", &s.ColorChange, 0},
      {"LTypeChange", &s.LTypeChange, 0}, {"WidthChange", &s.WidthChange, 0},
      {"GroupChange", &s.GroupChange, 0}, {"FillColorChange", &s.FillColorChange, 0},
      {"MaterialChange", &s.MaterialChange, 0},
      {"Layer", &s.Layer, 1},             {"Color", &s.Color, 1},
      {"LType", &s.LType, 1},             {"Width", &s.Width, 1},
      {"Group", &s.Group, 1},             {"FillColor", &s.FillColor, 1},
      {"FillRGB", &s.FillRGB, 0},         {"Material", &s.Material, 1},
      {"LayerInc", &s.LayerInc, 1},       {"ColorInc", &s.ColorInc, 1},
      {"LTypeInc", &s.LTypeInc, 1},       {"WidthInc", &s.WidthInc, 1},
      {"GroupInc", &s.GroupInc, 1},       {"FillColorInc", &s.FillColorInc, 1},
      {"MaterialInc", &s.MaterialInc, 1}, {"GroupEach", &s.GroupEach, 0},
      {"InsertLine", &s.InsertLine, 0},
  };
}

// One edge is one record (nrec 1), which lets BuildPlacedBox size its buffer by edges and step
// through it with a plain ++i.
PrimitiveRecord BoxEdge(double x1, double y1, double z1, double x2, double y2, double z2) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_3DLINE);
  r.set_attr(0);
  r.set_color(1);
  r.set_ltype(1);
  r.set_width(1);
  r.set_nrec(1);
  Set(&r, line3d::x1, x1);
  Set(&r, line3d::y1, y1);
  Set(&r, line3d::z1, z1);
  Set(&r, line3d::x2, x2);
  Set(&r, line3d::y2, y2);
  Set(&r, line3d::z2, z2);
  return r;
}

}  // namespace

void BlockInsertSettings::Load() {
  if (command::CommandApp* app = command::TheCommandApp())
    draw::LoadSettings(*app, kBlockInsertSection, Bindings(*this));
  // Stands outside the if, so the values held are brought into range even when there is no
  // application to load from.
  ClampValues();
}

void BlockInsertSettings::Save() {
  if (command::CommandApp* app = command::TheCommandApp())
    draw::SaveSettings(*app, kBlockInsertSection, Bindings(*this));
}

BlockPlacement PlacementValues(const BlockChoice& choice, double ctrl_turn,
                               const document::COrvaneDoc* doc,
                               const command::CommandView* view) {
  BlockPlacement p;
  p.scale = (choice.scale_on ? choice.scale : 1.0) * edit::EntryScaleRatio(doc);
  // The Ctrl turn counts even with the rotation switched off: rotate_on 0, ctrl_turn 90 and a
  // drafter angle of 30 give 0 + 90 + 30 = 120. The sum is not reduced to a single turn.
  p.rotate = (choice.rotate_on ? choice.rotation : 0.0) + ctrl_turn;
  if (view && view->DrafterOn()) p.rotate += view->DrafterAngle();
  return p;
}

geometry::RecordBuffer BuildPlacedBox(const document::COrvaneDoc& doc, const double box[6],
                                      command::Point3d at, const SpacePlacement& p) {
  geometry::RecordBuffer out;
  // One NaN or infinite extent is enough to give up, before anything is allocated; callers must
  // expect an empty buffer.
  for (int k = 0; k < 6; ++k)
    if (!std::isfinite(box[k])) return out;
  const double x0 = box[0], y0 = box[1], z0 = box[2], x1 = box[3], y1 = box[4], z1 = box[5];
  // The corners in the order (max, max), (min, max), (min, min), (max, min).
  const double cx[4] = {x1, x0, x0, x1}, cy[4] = {y1, y1, y0, y0};
  // An exact comparison: a box of even the smallest height gets all 12 edges, and the flat case
  // avoids drawing the same ring twice with four edges of no length between.
  const bool flat = z0 == z1;
  // 4 edges and the end marker make 5; 4 upper, 4 lower and 4 upright edges and the marker make
  // 13. A change to the edges drawn must change these numbers too.
  if (!out.Reallocate(flat ? 5 : 13)) return out;
  const auto ring = [&](double z) {
    // The modulo closes the ring: k = 3 joins (max, min) back to corner 0, (max, max).
    for (int k = 0; k < 4; ++k)
      out.Append(BoxEdge(cx[k], cy[k], z, cx[(k + 1) % 4], cy[(k + 1) % 4], z));
  };
  if (flat) {
    ring(z0);
  } else {
    ring(z1);
    ring(z0);
    for (int k = 0; k < 4; ++k) out.Append(BoxEdge(cx[k], cy[k], z1, cx[k], cy[k], z0));
  }
  out.AppendEndMarker();
  geometry::Matrix4x4 m;
  geometry::SetIdentity4x4(&m);
  document::COrvaneDoc::BuildPlacementMatrix(&m, at.x, at.y, at.z, p.xscale, p.yscale, p.zrotate,
                                             p.xrotate, p.yrotate, p.zscale);
  // The edges are built in the block's own coordinates and placed afterwards with the matrix and
  // transform call that 3D copies also go through in PlaceBlockPrimitives.
  for (int i = 0; i < out.count(); ++i)
    doc.TransformRecord(&out[i], m, p.xscale, p.yscale, p.zrotate, p.xrotate, p.yrotate,
                        p.zscale);
  return out;
}

geometry::RecordBuffer BuildDragBox(const document::COrvaneDoc& doc, const double box[6],
                                    command::Point3d at, const BlockPlacement& place,
                                    bool is_3d) {
  SpacePlacement p;
  p.xscale = p.yscale = place.scale;
  // Outside 3D the height is kept: a box from z 0 to 10 at scale 2 doubles in x and y and stays 10
  // high.
  p.zscale = is_3d ? place.scale : 1.0;
  p.zrotate = place.rotate;
  return BuildPlacedBox(doc, box, at, p);
}

int PlaceBlockReference(document::COrvaneDoc& doc, std::string_view name, command::Point3d at,
                        const BlockPlacement& place, bool is_3d) {
  const int reference =
      is_3d ? doc.AddBlockReferenceEx(name, at.x, at.y, at.z, place.scale, place.scale,
                                      place.rotate, 0, 0, place.scale)
            : doc.AddBlockReference(name, at.x, at.y, at.z, place.scale, place.scale,
                                    place.rotate);
  // Leaves before BeginUndoStep, so a refused reference adds no empty undo step.
  if (reference < 0) return -1;
  const int package = doc.ExpandBlockReference(reference);
  doc.BeginUndoStep();
  doc.MarkPrimitiveCreated(reference);
  // A reference without a package is kept and marked all the same, so the index returned does not
  // tell whether a package was built.
  if (package >= 0) doc.MarkPrimitiveCreated(package);
  const bool rect = TheAppSettings() && TheAppSettings()->BlockRect == 1;
  if (rect)
    doc.DrawPrimitive(reference, 1);
  else if (package >= 0)
    doc.DrawPrimitive(package, 1);
  return reference;
}

int PlaceBlockPrimitives(document::COrvaneDoc& doc, const PrimitiveRecord* records, int count,
                         command::Point3d at, const BlockPlacement& place, bool is_3d,
                         std::vector<std::uint8_t>* used_groups) {
  if (records == nullptr || count <= 0) return -1;
  doc.Compact();
  // Must run before AddPrimitive, or the groups of the copies themselves would be reported as used
  // already. The assign sets the size, whatever the vector held.
  if (used_groups) {
    used_groups->assign(edit::kGroupMapBytes, 0);
    doc.GetUsedGroups(used_groups->data(), 0);
  }
  const int first = doc.AddPrimitive(count, records);
  if (first < 0) return -1;
  document::ClearCopiedRecordState(doc.records() + first, count);
  edit::FixUpPastedRecords(doc, first);
  doc.BeginUndoStep();
  geometry::Matrix4x4 m3;
  geometry::Matrix3x3 m2;
  // One of the two matrices is filled below, by is_3d; the other stays the identity and is not
  // used.
  geometry::SetIdentity4x4(&m3);
  geometry::SetIdentity3x3(&m2);
  if (is_3d)
    document::COrvaneDoc::BuildPlacementMatrix(&m3, at.x, at.y, at.z, place.scale, place.scale,
                                               place.rotate, 0, 0, place.scale);
  else
    document::COrvaneDoc::TransformRecordMatrix3x3(&m2, at.x, at.y, at.z, place.scale,
                                                   place.scale, place.rotate);
  // Read after the copies are added and fixed up, since a pointer taken earlier could refer to an
  // array that has since been replaced. The end is the used count, not first + count.
  PrimitiveRecord* rec = doc.records();
  const int end = doc.used_count();
  for (int i = first; i < end && rec[i].type() != geometry::EMARK; i += geometry::StepIntoPackages(rec[i])) {
    const int type = rec[i].type();
    if (type < 1 || type >= geometry::kFirstSystemType || rec[i].nrec() < 1) continue;
    // A package head is not transformed itself; the loop steps into the package and transforms its
    // members one at a time.
    if (type != geometry::OBJ_PACKAGE) {
      if (is_3d) {
        doc.TransformRecord(&rec[i], m3, place.scale, place.scale, place.rotate, 0, 0,
                            place.scale);
      } else {
        doc.TransformRecord2D(&rec[i], m2, place.scale, place.scale, place.rotate);
        // A 3x3 matrix has room for a move in the plane only, so the height of the insertion point
        // is added in a second move.
        doc.MoveRecord(&rec[i], 0, 0, at.z);
      }
    }
  }
  doc.MarkCreatedFrom(first);
  return first;
}

void DrawPlaced(document::COrvaneDoc& doc, int first, bool on) {
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(doc.records(), doc.used_count(), first)) {
    const int layer = doc.records()[p.index].layer();
    if (doc.IsLayerHidden(layer)) continue;
    // The locked style applies to drawing alone; with `on` false, primitives on locked layers are
    // erased through the same call as the others.
    if (on && doc.IsLayerLocked(layer))
      doc.DrawPrimitiveRop(p.index, document::ViewDrawArgs{7, 0}, document::kR2CopyPen);
    else
      doc.DrawPrimitive(p.index, on ? 1 : 0);
  }
}

}  // namespace commands::layer
