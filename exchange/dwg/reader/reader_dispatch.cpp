// The entity dispatcher: one layer entity into primitive records, with the
// entity's attributes and coordinate system resolved.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/block_table.h"
#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/form_3d.h"
#include "document/orvane_doc.h"
#include "exchange/dwg/reader/dwg_reader.h"
#include "geometry/angles.h"
#include "geometry/attribute_word.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "geometry/utilities.h"
#include "platform/cp932.h"

namespace exchange::dwg {
namespace {

using geometry::PrimitiveRecord;
using toolkit::EntityData;

// Several cases of DispatchEntity write through a plain pointer into the buffer without reserving
// again, so what they make has to fit this room.
constexpr int kRecordRoom = 256;
constexpr int kBlockNameOffset = 32;

// ApplyAttributes writes only to records of these types; attribute bytes of other records stay
// untouched.
bool IsDrawingType(int type) { return type >= 1 && type <= 63; }

// Negates the elevation and the height of a line, arc, circle or
// polyline head, leaving a zero as it is.
void TurnHeightsDown(PrimitiveRecord* r) {
  namespace c = geometry::fields::circle;
  // The fields are read at fixed places, so a record of another type must be left out, or its
  // unrelated data would be negated.
  const int type = r->type();
  if (type != geometry::OBJ_LINE && type != geometry::OBJ_ARC && type != geometry::OBJ_CIRCLE &&
      type != geometry::OBJ_POLYLINE)
    return;
  // Lines, circles, arcs and polyline heads keep h and t in the same place.
  for (const auto& field : {c::h, c::t})
    if (geometry::Get(r, field) != 0) geometry::Set(r, field, -geometry::Get(r, field));
}

struct Point3 {
  double x = 0, y = 0, z = 0;
  // The comparison is exact. The dispatcher uses it to tell a triangle, whose last two corners are
  // the same, from a four-sided face.
  bool operator==(const Point3& o) const { return x == o.x && y == o.y && z == o.z; }
};

}  // namespace

// Stamps the attributes gathered by ResolveEntityAttributes on the finished records. It overwrites
// what the creating call put there, so colours that must differ within one entity cannot pass
// through here.
void CDwgReader::ApplyAttributes(PrimitiveRecord* records, int count,
                                 const PrimitiveRecord& resolved) const {
  for (int i = 0; i < count; ++i) {
    if (!IsDrawingType(records[i].type())) continue;
    records[i].set_attr(resolved.attr());
    records[i].set_color(resolved.color());
    records[i].set_ltype(resolved.ltype());
    records[i].set_width(resolved.width());
    records[i].set_material(0);
    records[i].set_group(resolved.group());
  }
}

// Looks the file's colour up in the reader's table. An index outside the table gives 1, and the
// clamp lets callers narrow the result to a byte.
int CDwgReader::MappedColor(int file_color) const {
  if (file_color < 0 || file_color >= static_cast<int>(colors_.size())) return 1;
  return std::clamp(colors_[file_color], 0, 255);
}

// Besides filling the record, this sets the reader's state for the entity: the coordinate mode,
// the plane's axes and normal, and the last attributes used. It must run before BaseInEntityPlane
// and before the readers that look at the coordinate mode, or they would work in the plane of the
// entity before.
int CDwgReader::ResolveEntityAttributes(PrimitiveRecord* record,
                                        const toolkit::EntityHeader& header) {
  const toolkit::DwgDrawing& drawing = Drawing();
  // 1. Layer.
  toolkit::LayerRecord layer;
  const bool layer_found = toolkit::DwgToolkit::ToolkitGetLayerByHandle(drawing, header.layer, &layer);
  // Layer 255 takes entities whose layer is not found, has no entry or has no positive number.
  int layer_number = 255;
  if (layer_found) {
    const int entry = FindLayerEntry(layer.name);
    if (entry >= 0 && layers_[entry].layer_number > 0) layer_number = layers_[entry].layer_number;
  }
  geometry::SetPrimitiveLayer(layer_number, record);
  // Read back from the record, so the remembered layer is the one actually stored.
  last_layer_ = record->layer();
  // 2. Colour.
  const auto mapped = [this](int file_color) { return MappedColor(file_color); };
  // File colours 1 to 255 are the entity's own, 256 takes the layer's and 0 the block's. The
  // layer's colour may be negative when the layer is off, hence the absolute value. By-block has a
  // meaning only while a block is being converted; elsewhere it gives 1.
  int color = 1;
  if (header.color >= 1 && header.color <= 255) color = mapped(header.color);
  else if (header.color == 256) color = layer_found ? mapped(std::abs(layer.color)) : 1;
  else if (header.color == 0) color = converting_blocks_ ? byblock_color_ : 1;
  // 3. Line type.
  int linetype = 1;
  toolkit::LinetypeRecord ltype;
  if (toolkit::DwgToolkit::ToolkitGetLinetypeByHandle(drawing, header.linetype, &ltype)) {
    if (platform::EqualsCp932NoCase(ltype.name, "BYBLOCK")) {
      linetype = converting_blocks_ ? byblock_linetype_ : 1;
    } else if (platform::EqualsCp932NoCase(ltype.name, "BYLAYER")) {
      // By-layer takes one more lookup, through the layer's own line type. If the layer or that
      // line type is not found, number 1 stays.
      toolkit::LinetypeRecord layer_ltype;
      if (layer_found &&
          toolkit::DwgToolkit::ToolkitGetLinetypeByHandle(drawing, layer.linetype, &layer_ltype))
        linetype = LinetypeNumberOfName(layer_ltype.name);
    } else {
      linetype = LinetypeNumberOfName(ltype.name);
    }
  }
  // 4.
  record->set_color(static_cast<std::uint8_t>(color));
  record->set_ltype(static_cast<std::uint8_t>(std::clamp(linetype, 0, 255)));
  record->set_width(1);
  // The counter is taken as it stands, so a caller that wants a new group must raise it before
  // this call.
  record->set_group(static_cast<std::uint16_t>(group_counter_));
  last_color_ = color;
  last_linetype_ = linetype;
  last_width_ = 1;
  last_group_ = group_counter_;
  // 5. Object coordinate system.
  const double* n = header.extrusion;
  // An extrusion of zero or with a non-finite part names no plane and is treated like the ordinary
  // upward normal.
  if ((n[0] == 0 && n[1] == 0 && n[2] == 1) || (n[0] == 0 && n[1] == 0 && n[2] == 0) ||
      !std::isfinite(n[0] + n[1] + n[2])) {
    coordinate_mode_ = kOcsNone;
    x_axis_[0] = 1, x_axis_[1] = 0, x_axis_[2] = 0;
    y_axis_[0] = 0, y_axis_[1] = 1, y_axis_[2] = 0;
    normal_[0] = 0, normal_[1] = 0, normal_[2] = 1;
  } else if (n[0] == 0 && n[1] == 0 && n[2] == -1) {
    // A normal straight down gets a mode of its own, because such a plane is only the world
    // mirrored in x: circles, arcs and block references can keep their form and need no 3D
    // conversion.
    coordinate_mode_ = kOcsMirrored;
    x_axis_[0] = -1, x_axis_[1] = 0, x_axis_[2] = 0;
    y_axis_[0] = 0, y_axis_[1] = 1, y_axis_[2] = 0;
    normal_[0] = 0, normal_[1] = 0, normal_[2] = -1;
  } else {
    coordinate_mode_ = kOcsArbitrary;
    double nx = n[0], ny = n[1], nz = n[2];
    geometry::NormalizeVector3(&nx, &ny, &nz);
    normal_[0] = nx, normal_[1] = ny, normal_[2] = nz;
    // The arbitrary axis rule: near the world's Z the x axis is Y cross N, elsewhere Z cross N,
    // because close to Z the second product shrinks towards zero. The normal (0,1,0) gives x axis
    // (-1,0,0) and y axis (0,0,1).
    if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64) {
      x_axis_[0] = nz, x_axis_[1] = 0, x_axis_[2] = -nx;
    } else {
      x_axis_[0] = -ny, x_axis_[1] = nx, x_axis_[2] = 0;
    }
    geometry::NormalizeVector3(&x_axis_[0], &x_axis_[1], &x_axis_[2]);
    // The y axis is the normal cross the x axis, which makes the three a right-handed system.
    y_axis_[0] = ny * x_axis_[2] - nz * x_axis_[1];
    y_axis_[1] = nz * x_axis_[0] - nx * x_axis_[2];
    y_axis_[2] = nx * x_axis_[1] - ny * x_axis_[0];
    geometry::NormalizeVector3(&y_axis_[0], &y_axis_[1], &y_axis_[2]);
  }
  return 1;
}

// Builds the result in a buffer of its own and moves it over the records only at the end, so on
// false they are as they were. Each primitive is turned into its 3D form, and its points are then
// carried from the entity's plane into the world.
bool CDwgReader::ConvertToWorld(geometry::RecordBuffer* records, bool divide_curves) {
  if (records->count() <= 0) return false;
  // Each primitive of the result by its own 3D form; one that has none
  // stays as it is.
  geometry::RecordBuffer world;
  bool converted = false;
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(records->data(), records->count())) {
    const PrimitiveRecord* head = records->data() + p.index;
    int available = p.count;
    // Declared outside the condition because `head` may point into it until the 3D form has been
    // made.
    geometry::RecordBuffer divided;
    const int polyid = head->type() == geometry::OBJ_POLYLINE
                           ? geometry::Get(head, geometry::fields::polyline::polyid)
                           : 0;
    // Polylines with polyid 2 to 4 are first divided into their curve records when the caller asks
    // for it. If the division yields nothing, the polyline goes on undivided.
    if (divide_curves && doc_ && polyid >= 2 && polyid <= 4) {
      divided = doc_->MakeCurveRecords(head, available);
      if (divided.count() > 0) head = divided.data(), available = divided.count();
    }
    geometry::RecordBuffer form = document::ConvertTo3D(head, available, 0);
    if (form.count() <= 0) {
      // The untouched original is copied, not the divided curve, so the order and number of the
      // primitives are kept.
      if (!world.Append(records->data() + p.index, p.count)) return false;
      continue;
    }
    // The head says how many records belong to it. The count is held between 1 and what the buffer
    // really has, so a wrong head cannot lead past its end.
    const int n = std::min<int>(std::max<int>(1, form[0].nrec()), form.count());
    Transform3DLines(form.data(), n);
    if (!world.Append(form.data(), n)) return false;
    converted = true;
  }
  // With nothing converted the copy is dropped and the records stay in place.
  if (!converted) return false;
  *records = std::move(world);
  return true;
}

void CDwgReader::ApplyPolylineCoordinateSystem(bool from_vertices, geometry::RecordBuffer* records) {
  if (coordinate_mode_ == kOcsNone || records->count() <= 0) return;
  // Only polylines that do not come from a vertex list take the short way by mirroring; one built
  // from vertices goes through the 3D conversion even when seen from below.
  if (coordinate_mode_ == kOcsMirrored && !from_vertices) {
    // The plane seen from below: every primitive mirrored in x, its arcs
    // kept as arcs. Its elevation and thickness run along the plane's
    // normal, down, as a circle's do.
    geometry::ScalePrimitives(records->data(), records->count(), 0, 0, 0, -1, 1, 1, 0);
    for (int i = 0; i < records->count(); ++i) TurnHeightsDown(&(*records)[i]);
    return;
  }
  ConvertToWorld(records, from_vertices);
}

void CDwgReader::ApplyCoordinateSystem(int type, geometry::RecordBuffer* records) {
  if (coordinate_mode_ == kOcsNone || records->count() <= 0) return;
  namespace c = geometry::fields::circle;
  PrimitiveRecord* r = records->data();
  // A circle or arc seen from below stays a circle or arc. Other planes need the 3D conversion at
  // the end.
  if (coordinate_mode_ == kOcsMirrored && (type == toolkit::kCircle || type == toolkit::kArc)) {
    // The plane seen from below: x and the heights change sign.
    geometry::Set(r, c::x, -geometry::Get(r, c::x));
    geometry::Set(r, c::h, -geometry::Get(r, c::h));
    if (geometry::Get(r, c::t) != 0) geometry::Set(r, c::t, -geometry::Get(r, c::t));
    if (r[0].type() == geometry::OBJ_ARC) {
      // Mirroring in x sends an angle to 180 minus itself and reverses the direction, so the ends
      // change places: an arc from 30 to 90 degrees becomes one from 90 to 150. Both old angles
      // are read before either is written.
      double start = 180 - geometry::Get(r, c::edeg);
      double end = 180 - geometry::Get(r, c::sdeg);
      geometry::Set(r, c::sdeg, geometry::NormalizeAngleDeg(&start));
      geometry::Set(r, c::edeg, geometry::NormalizeAngleDeg(&end));
    }
    return;
  }
  ConvertToWorld(records);
}

// Generates the drawn elements of the dimension or leader and joins them to it as the settings
// ask. On false the dispatcher throws the whole entity away, so a dimension never comes out
// without its package.
bool CDwgReader::AddGeneratedPackage(bool dimension, geometry::RecordBuffer* records) {
  namespace package = geometry::fields::package;
  const int refno = dimension ? doc_->GetFreeDimensionRefNo(1) : doc_->GetFreeLeaderRefNo(1);
  if (refno <= 0) return false;
  geometry::RecordBuffer generated =
      dimension ? document::MakeDimensionPackage(*doc_, records->data(), records->count())
                : document::MakeLeaderPackage(*doc_, records->data(), records->count());
  if (generated.count() <= 0) return false;
  // The explode setting is for dimensions; a leader is kept together with its package whatever it
  // says.
  const int mode = dimension ? settings_.nDimExplode : 0;
  if (mode == 1) {
    // A plain package in place of the dimension.
    geometry::Set(&generated[0], package::packageid, 0);
    *records = std::move(generated);
    return true;
  }
  if (mode == 2) {
    // The package's elements alone.
    geometry::RecordBuffer elements;
    // The first generated record is the package's head and is left behind.
    if (!elements.Append(generated.data() + 1, generated.count() - 1)) return false;
    *records = std::move(elements);
    return true;
  }
  // The dimension or leader followed by its package, both numbered.
  geometry::Set(&(*records)[0], dimension ? document::dim::refno : document::lead::refno,
               static_cast<std::uint16_t>(refno));
  // The same number in both heads ties the package to its dimension or leader.
  geometry::Set(&generated[0], package::refno, static_cast<std::uint16_t>(refno));
  return records->Append(generated.data(), generated.count());
}

// Turns one entity into records. Most cases write at the start of the buffer and leave the count
// in n, and the common end applies attributes and coordinate system. Block references, dimensions
// and leaders finish their own records and return early. An empty buffer means nothing was made,
// which is normal for a BLOCK, POLYLINE or VERTEX: these only change the reader's state.
geometry::RecordBuffer CDwgReader::DispatchEntity(const toolkit::EntityRecord& entity, double bx,
                                                  double by, double bz) {
  geometry::RecordBuffer out;
  if (!out.Reallocate(kRecordRoom)) return out;
  const toolkit::EntityHeader& header = entity.header;
  const EntityData d = entity.data();
  PrimitiveRecord* r = out.data();
  PrimitiveRecord attrs{};
  // The base is captured by reference. BaseInEntityPlane rewrites bx, by and bz, so points fetched
  // after it are relative to the base in the entity's plane, and points fetched before it would
  // not be.
  const auto point = [&](int code) {
    return Point3{d.Real(code) - bx, d.Real(code + 10) - by, d.Real(code + 20) - bz};
  };
  int n = 0;
  const int type = header.type;
  switch (type) {
    case toolkit::kLine: {
      ResolveEntityAttributes(&attrs, header);
      const Point3 a = point(10), b = point(11);
      // The ends are world points; the thickness runs along the normal,
      // down for a line seen from below.
      const double thickness =
          coordinate_mode_ == kOcsMirrored && header.thickness != 0 ? -header.thickness : header.thickness;
      // Only a line whose ends differ in height needs the 3D form; with the setting at 1 it is
      // flattened to the height of its first end.
      if (a.z != b.z && settings_.b3DLine2D != 1) n = doc_->Make3DLine(r, a.x, a.y, a.z, b.x, b.y, b.z);
      else n = doc_->MakeLine(r, a.x, a.y, b.x, b.y, a.z, thickness);
      break;
    }
    case toolkit::kPoint: {
      ResolveEntityAttributes(&attrs, header);
      const Point3 p = point(10);
      n = doc_->MakePoint(r, p.x, p.y, p.z, 0);
      break;
    }
    case toolkit::kCircle: {
      ResolveEntityAttributes(&attrs, header);
      // The centre is given in the entity's plane, so the base has to be brought into that plane
      // before it is subtracted. ResolveEntityAttributes must have set the plane by then.
      BaseInEntityPlane(&bx, &by, &bz);
      const Point3 p = point(10);
      n = doc_->MakeCircle(r, p.x, p.y, d.Real(40), p.z, header.thickness);
      break;
    }
    case toolkit::kArc: {
      ResolveEntityAttributes(&attrs, header);
      BaseInEntityPlane(&bx, &by, &bz);
      const Point3 p = point(10);
      // The layer gives the angles in degrees, as the file stores them.
      const double start = d.Real(50);
      double end = d.Real(51);
      // An arc that ends at 0 ends after a full turn. From 0 to 0 thus becomes 0 to 360 and is
      // made as a circle.
      if (end == 0 || std::fabs(end - 360) <= 1e-10) end = 360;
      if (start == 0 && end == 360) n = doc_->MakeCircle(r, p.x, p.y, d.Real(40), p.z, header.thickness);
      else n = doc_->MakeArc(r, p.x, p.y, d.Real(40), start, end, p.z, header.thickness);
      break;
    }
    case toolkit::kTrace:
    case toolkit::kSolid:
    case toolkit::k3DFace: {
      ResolveEntityAttributes(&attrs, header);
      // A face's corners are world points; a solid's and a trace's lie in
      // their plane.
      if (type != toolkit::k3DFace) BaseInEntityPlane(&bx, &by, &bz);
      const Point3 c[4] = {point(10), point(11), point(12), point(13)};
      const bool three = c[2] == c[3];
      // SOLID and TRACE run their corners in a Z; a face runs round.
      const int solid_order[5] = {0, 1, 3, 2, 0};
      // In a triangle the corners 2 and 3 are equal, so either may stand for the third. The first
      // corner comes again at the end of the four orders, which is why there are 4 or 5 points.
      const int solid_three[4] = {0, 1, 3, 0};
      const int face_order[5] = {0, 1, 2, 3, 0};
      const int face_three[4] = {0, 1, 2, 0};
      const bool face = type == toolkit::k3DFace;
      const int* order = face ? (three ? face_three : face_order) : (three ? solid_three : solid_order);
      const int points = three ? 4 : 5;
      double xs[5], ys[5], zs[5];
      for (int k = 0; k < points; ++k) {
        xs[k] = c[order[k]].x;
        ys[k] = c[order[k]].y;
        zs[k] = c[order[k]].z;
      }
      // A solid lies in its own plane, so one height is enough, and it is filled with the entity's
      // colour. That plane is turned into the world at the end of the function.
      if (!face)
        n = doc_->MakePolyline(r, points, xs, ys, 0, geometry::fields::polyline::kClosed, attrs.color(),
                               c[0].z, header.thickness);
      else if (settings_.b3DLine2D == 1)
        n = doc_->MakePolyline(r, points, xs, ys, 0, geometry::fields::polyline::kClosed, 0, 0, 0);
      else
        n = doc_->Make3DPolyline(r, points, xs, ys, zs, geometry::fields::polyline::kClosed);
      break;
    }
    case toolkit::k3DLine: {
      ResolveEntityAttributes(&attrs, header);
      const Point3 a = point(10), b = point(11);
      if (settings_.b3DLine2D == 1) n = doc_->MakeLine(r, a.x, a.y, b.x, b.y, a.z, 0);
      else n = doc_->Make3DLine(r, a.x, a.y, a.z, b.x, b.y, b.z);
      break;
    }
    case toolkit::kInsert: {
      // Raised before the attributes are resolved, so the exploded parts of one INSERT share a new
      // group number.
      if (settings_.nBlockExplode == 2) ++group_counter_;
      Handle handle{};
      BlockHeaderCopy block;
      if (!toolkit::DwgToolkit::ToolkitFindBlock(Drawing(), d.Text(2), &handle) ||
          !FindBlockHeaderByHandle(handle, &block))
        break;
      ResolveEntityAttributes(&attrs, header);
      BaseInEntityPlane(&bx, &by, &bz);
      const Point3 base = point(10);
      double xscale = d.Real(41, 1), yscale = d.Real(42, 1), rotate = d.Real(50, 0);
      double zscale = d.Real(43, 1);
      // An array of references: columns along the reference's turned x
      // axis, rows along its y axis, in the entity's own plane.
      int columns = static_cast<int>(std::clamp<std::int64_t>(d.Integer(70, 1), 1, 32767));
      int rows = static_cast<int>(std::clamp<std::int64_t>(d.Integer(71, 1), 1, 32767));
      const double column_spacing = d.Real(44), row_spacing = d.Real(45);
      // An array that is too large, or whose spacing or rotation is not finite, shrinks to the
      // single reference at its base point.
      if (static_cast<long long>(columns) * rows > kMaxArrayedReferences ||
          !std::isfinite(column_spacing + row_spacing + rotate))
        columns = rows = 1;
      // Taken before a mirrored plane changes the rotation below: the array's offsets are worked
      // out in the entity's plane, and TransformPoint mirrors them afterwards.
      const double cos_r = std::cos(rotate * geometry::kDegToRad);
      const double sin_r = std::sin(rotate * geometry::kDegToRad);
      if (coordinate_mode_ == kOcsMirrored) {
        // Seen from below the reference is mirrored in x: the same as
        // turned by 180 - rotation with the y scale negated. Its z runs
        // down the plane's normal.
        yscale = -yscale;
        zscale = -zscale;
        rotate = 180 - rotate;
        geometry::NormalizeAngleDeg(&rotate);
      }
      // Two records hold a reference with z scale 1 in the world plane. Otherwise a third one
      // carries the z scale; a mirrored reference of scale 1 has -1 here and so gets three.
      const int per_reference = coordinate_mode_ == kOcsNone && zscale == 1.0 ? 2 : 3;
      // Inside a block that is being converted the reference is kept, whatever the setting.
      const bool explode =
          !converting_blocks_ && (settings_.nBlockExplode == 1 || settings_.nBlockExplode == 2);
      geometry::RecordBuffer references;
      for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
          const double ox = column * column_spacing, oy = row * row_spacing;
          // The offset is turned with the reference. With a column spacing of 10 and a rotation of
          // 90 degrees, column 2 lies 20 along the plane's y axis from the base.
          Point3 p{base.x + ox * cos_r - oy * sin_r, base.y + ox * sin_r + oy * cos_r, base.z};
          if (coordinate_mode_ != kOcsNone) TransformPoint(p.x, p.y, p.z, &p.x, &p.y, &p.z);
          PrimitiveRecord ref[3]{};
          ref[0].set_type(geometry::OBJ_BLOCK);
          ref[0].set_nrec(static_cast<std::uint16_t>(per_reference));
          geometry::SetText(ref, {0, kBlockNameOffset, document::kBlockNameSize}, block.name);
          ref[1].set_type(geometry::CMARK);
          const double place[6] = {p.x, p.y, p.z, xscale, yscale, rotate};
          // The six values lie one after another as doubles from byte 16, in the order of `place`.
          for (int k = 0; k < 6; ++k) ref[1].Set<double>(16 + 8 * k, place[k]);
          if (per_reference == 3) {
            ref[2].set_type(geometry::CMARK);
            ref[2].Set<double>(32, zscale);
          }
          ApplyAttributes(ref, per_reference, attrs);
          if (explode) {
            // Taken apart: the placed copies keep their own attributes.
            geometry::RecordBuffer parts;
            // A reference that yields no parts is left out and the array goes on; running out of
            // room gives up the whole INSERT.
            if (ExplodeBlockReference(ref, settings_.nBlockExplode == 1, &parts) > 0 &&
                !references.Append(parts.data(), parts.count()))
              return geometry::RecordBuffer();
          } else if (!references.Append(ref, per_reference)) {
            return geometry::RecordBuffer();
          }
        }
      }
      // Returned at once, because attributes and world positions are already in the records; the
      // common end would apply its steps a second time.
      return references;
    }
    case toolkit::kBlock: {
      ResolveEntityAttributes(&attrs, header);
      block_base_[0] = d.Real(10);
      block_base_[1] = d.Real(20);
      block_base_[2] = d.Real(30);
      break;
    }
    case toolkit::kPolyline: {
      ResolveEntityAttributes(&attrs, header);
      // A POLYLINE opens the list, each VERTEX adds to it, and SEQEND makes the records. Starting
      // afresh here drops a list that never got its SEQEND.
      vertex_list_ = {};
      vertex_list_.open = true;
      vertex_list_.header = header;
      vertex_list_.polyline = entity;
      break;
    }
    case toolkit::kVertex: {
      ResolveEntityAttributes(&attrs, header);
      if (vertex_list_.open && !vertex_list_.failed) {
        try {
          vertex_list_.vertices.push_back(entity);
        } catch (const std::bad_alloc&) {
          // The flag keeps the list from growing with a gap in it: the vertices that follow are no
          // longer collected.
          vertex_list_.failed = true;
        }
      }
      break;
    }
    case toolkit::kSeqEnd: {
      if (settings_.bPlinePline != 1) ++group_counter_;
      if (vertex_list_.open) {
        // The records take the POLYLINE's attributes and coordinate system.
        ResolveEntityAttributes(&attrs, vertex_list_.header);
        BaseInEntityPlane(&bx, &by, &bz);
        out.set_count(0);
        n = ReadPolyline(bx, by, bz, &attrs, &out);
      }
      // Closing the list here keeps stray vertices from joining the finished polyline.
      vertex_list_ = {};
      break;
    }
    case toolkit::kText:
    case toolkit::kAttDef:
    case toolkit::kAttrib: {
      // An attribute definition inside a block shows through the values of
      // the references' attributes, never by its tag.
      if (type == toolkit::kAttDef && converting_blocks_) break;
      ResolveEntityAttributes(&attrs, header);
      out.set_count(0);
      n = ReadText(entity, bx, by, bz, &out);
      break;
    }
    case toolkit::kMText: {
      ResolveEntityAttributes(&attrs, header);
      out.set_count(0);
      n = ReadMText(entity, bx, by, bz, &out);
      break;
    }
    case toolkit::kEllipse: {
      // ReadEllipse looks at the coordinate mode, so the order of these calls matters.
      ResolveEntityAttributes(&attrs, header);
      out.set_count(0);
      n = ReadEllipse(entity, bx, by, bz, &out);
      break;
    }
    case toolkit::kSpline: {
      ResolveEntityAttributes(&attrs, header);
      out.set_count(0);
      n = ReadSpline(entity, bx, by, &out);
      break;
    }
    default:
      // These two types are known only at run time and cannot be case labels. The test against 0
      // keeps an unset type number from matching an entity of type 0.
      if (type == lwpolyline_type_ && type != 0) {
        if (settings_.bPlinePline != 1) ++group_counter_;
        ResolveEntityAttributes(&attrs, header);
        BaseInEntityPlane(&bx, &by, &bz);
        out.set_count(0);
        n = ReadLwPolyline(entity, bx, by, bz, &attrs, &out);
      }
      if (type == hatch_type_ && type != 0) {
        // The pattern lines share a group of their own.
        ++group_counter_;
        ResolveEntityAttributes(&attrs, header);
        BaseInEntityPlane(&bx, &by, &bz);
        out.set_count(0);
        n = ReadHatch(entity, bx, by, &out);
        // Steps from head to head by the record count; the minimum of 1 keeps a head with count 0
        // from holding the loop in place.
        for (int k = 0; k < n; k += std::max<int>(1, out[k].nrec()))
          if (out[k].type() == geometry::OBJ_POLYLINE)
            geometry::Set(&out[k], geometry::fields::polyline::fillcolor, attrs.color());
      }
      // The other kinds give nothing.
      break;
    case toolkit::kDimension:
    case toolkit::kLeader: {
      const bool dimension = type == toolkit::kDimension;
      // Mode 2 leaves the bare elements, and the new group number holds them together.
      if (dimension && settings_.nDimExplode == 2) ++group_counter_;
      ResolveEntityAttributes(&attrs, header);
      out.set_count(0);
      n = dimension ? ReadDimension(entity, bx, by, &attrs, &out)
                    : ReadLeader(entity, bx, by, &attrs, &out);
      if (n <= 0 || !AddGeneratedPackage(dimension, &out)) out.Release();
      return out;
    }
  }
  if (n <= 0) {
    out.Release();
    return out;
  }
  // The readers may have enlarged the buffer, which can move it, so the pointer is fetched again.
  r = out.data();
  ApplyAttributes(r, n, attrs);
  out.set_count(n);
  // An ellipse comes here only for an arbitrary plane, since ReadEllipse deals with the mirrored
  // one itself. Lines, points and faces hold world coordinates already and must not be converted.
  if (type == toolkit::kCircle || type == toolkit::kArc || type == toolkit::kTrace ||
      type == toolkit::kSolid || (type == toolkit::kEllipse && coordinate_mode_ == kOcsArbitrary))
    ApplyCoordinateSystem(type, &out);
  else if (type == toolkit::kSeqEnd)
    ApplyPolylineCoordinateSystem(true, &out);
  else if (type != 0 && (type == lwpolyline_type_ || type == hatch_type_))
    ApplyPolylineCoordinateSystem(false, &out);
  return out;
}

}  // namespace exchange::dwg
