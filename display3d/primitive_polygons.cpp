// How one primitive becomes polygons of the list-priority display (the
// declaration is with the build, in hidden_surface_data.h): 2D primitives
// through their 3D form, faces with holes through triangles, packages
// member by member on the package's layer.
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "view/color_pens.h"
#include "display3d/hidden_surface_data.h"
#include "document/attribute_tables.h"
#include "document/form_3d.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"
#include "geometry/record_walk.h"
#include "geometry/triangulation.h"

namespace display3d {

namespace {

namespace fields = geometry::fields;
using geometry::PrimitiveRecord;

// The builder marks its vertices with this word.
constexpr std::uint32_t kBuilderWord = 0xFFFFFF;
// A fill colour number that means "the RGB value of the record itself".
constexpr int kFillOwnRgb = 253;
// The mark the triangulation of a face with holes puts on its diagonals'
// members (they exist only here, on the way to the polygons).
constexpr std::uint8_t kDiagonalMark = 0x02;

std::uint32_t Rgb(const document::COrvaneDoc& doc, int number) {
  const document::AttributeEntry* colours = doc.color_table();
  if (colours == nullptr) return 0;
  return colours[number & 0xFF].Get<std::uint32_t>(document::color_entry::kColor) & 0xFFFFFF;
}

// The edge chain of an OBJ_3DPOLY: runs start with edge code 1 where an
// edge does not begin at the previous edge's end. Members carrying
// `hidden_mark` in their flag end at a vertex of code 1 too: such an edge
// is part of the face but no line of it (a diagonal of a triangulation).
std::vector<BspVertex> ChainOf(const PrimitiveRecord* poly, int available,
                               std::uint8_t hidden_mark) {
  std::vector<BspVertex> chain;
  const int n = std::min<int>(poly->nrec(), available);
  for (int i = 1; i < n; i += geometry::RecordStep(poly[i])) {
    const PrimitiveRecord* e = poly + i;
    if (e->type() != geometry::OBJ_3DLINE) continue;
    BspVertex a{1, 0, kBuilderWord, geometry::Get(e, fields::line3d::x1),
                geometry::Get(e, fields::line3d::y1), geometry::Get(e, fields::line3d::z1)};
    BspVertex b{2, 0, kBuilderWord, geometry::Get(e, fields::line3d::x2),
                geometry::Get(e, fields::line3d::y2), geometry::Get(e, fields::line3d::z2)};
    if (hidden_mark != 0 && (e->flag() & hidden_mark) != 0) b.edge = 1;
    if (chain.empty() || chain.back().x != a.x || chain.back().y != a.y || chain.back().z != a.z)
      chain.push_back(a);
    chain.push_back(b);
  }
  return chain;
}

void AddMade(std::unique_ptr<CBspPolygon> p, int made, CBspPolygonList& list,
             BspBuildContext& context) {
  if (!made) return;
  list.Add(std::move(p));
  ++context.polygon_count;
}

void AddOne(const document::COrvaneDoc& doc, const PrimitiveRecord* r, int available, int layer,
            CBspPolygonList& list, int pass, BspBuildContext& context,
            std::uint8_t hidden_mark = 0);

// Each primitive of a converted block, in order, on the given layer;
// members marked with `hidden_mark` draw no edge line.
void AddEach(const document::COrvaneDoc& doc, const PrimitiveRecord* block, int count, int layer,
             CBspPolygonList& list, int pass, BspBuildContext& context,
             std::uint8_t hidden_mark = 0) {
  for (int i = 0; i < count; i += geometry::RecordStep(block[i]))
    AddOne(doc, block + i, count - i, layer, list, pass, context, hidden_mark);
}

void AddOne(const document::COrvaneDoc& doc, const PrimitiveRecord* r, int available, int layer,
            CBspPolygonList& list, int pass, BspBuildContext& context,
            std::uint8_t hidden_mark) {
  switch (r->type()) {
    case geometry::OBJ_POLYLINE: {
      // Control polygons of curves are not drawn as lines.
      const int kind = geometry::Get(r, fields::polyline::polyid);
      if (kind >= 2 && kind <= 4) return;
      [[fallthrough]];
    }
    case geometry::OBJ_LINE:
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC: {
      const geometry::RecordBuffer form = document::ConvertTo3D(r, available, 0);
      AddEach(doc, form.data(), form.count(), layer, list, pass, context);
      return;
    }
    case geometry::OBJ_3DPOLY: {
      const bool closed = (geometry::Get(r, fields::poly3d::polyflag) & 1) != 0;
      if (closed != (pass == 0)) return;
      const std::vector<BspVertex> chain = ChainOf(r, available, hidden_mark);
      auto p = std::make_unique<CBspPolygon>();
      const std::uint32_t line = MakePaletteColor(Rgb(doc, r->color()));
      int made;
      if (closed) {
        const int fill_number = geometry::Get(r, fields::poly3d::fillcolor);
        const std::uint32_t fill =
            fill_number == 0             ? line
            : fill_number == kFillOwnRgb ? MakePaletteColor(geometry::Get(r, fields::polyline::fillrgb))
                                         : MakePaletteColor(Rgb(doc, fill_number));
        made = p->SetPolygon(static_cast<int>(chain.size()), chain.data(), layer, fill, line, 0, 0);
      } else {
        made = p->SetPolyline(static_cast<int>(chain.size()), chain.data(), layer, line);
      }
      AddMade(std::move(p), made, list, context);
      return;
    }
    case geometry::OBJ_3DLINE: {
      if (pass != 1) return;
      const BspVertex v[2] = {
          {1, 0, kBuilderWord, geometry::Get(r, fields::line3d::x1),
           geometry::Get(r, fields::line3d::y1), geometry::Get(r, fields::line3d::z1)},
          {2, 0, kBuilderWord, geometry::Get(r, fields::line3d::x2),
           geometry::Get(r, fields::line3d::y2), geometry::Get(r, fields::line3d::z2)}};
      auto p = std::make_unique<CBspPolygon>();
      const int made = p->SetPolyline(2, v, layer, MakePaletteColor(Rgb(doc, r->color())));
      AddMade(std::move(p), made, list, context);
      return;
    }
    case geometry::OBJ_3DHOLE: {
      // A face with holes is painted as triangles that leave the holes
      // open; it has no lines of its own. The diagonals between the
      // triangles are no edges of the face: their lines are not drawn.
      if (pass != 0) return;
      const std::optional<geometry::RecordBuffer> triangles =
          geometry::TriangulatePolygon(r, available, kDiagonalMark, 1);
      if (triangles)
        AddEach(doc, triangles->data(), triangles->count(), layer, list, pass, context,
                kDiagonalMark);
      return;
    }
    case geometry::OBJ_PACKAGE: {
      const int n = std::min<int>(r->nrec(), available);
      for (int i = 1; i < n; i += geometry::RecordStep(r[i]))
        AddOne(doc, r + i, n - i, layer, list, pass, context);
      return;
    }
    default: return;
  }
}

}  // namespace

void AddBspPolygons(const document::COrvaneDoc& doc, const PrimitiveRecord* record, int available,
                    CBspPolygonList& list, int pass, BspBuildContext& context) {
  if (record == nullptr || available <= 0) return;
  AddOne(doc, record, available, record->layer(), list, pass, context);
}

}  // namespace display3d
