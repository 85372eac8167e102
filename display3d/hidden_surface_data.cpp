#include "display3d/hidden_surface_data.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"

namespace display3d {

namespace {

namespace fields = geometry::fields;
using geometry::PrimitiveRecord;

// The builder marks its vertices with this word.
constexpr std::uint32_t kBuilderWord = 0xFFFFFF;

std::uint32_t Rgb(const document::COrvaneDoc& doc, int number) {
  const document::AttributeEntry* colours = doc.color_table();
  if (colours == nullptr) return 0;
  return colours[number & 0xFF].Get<std::uint32_t>(document::color_entry::kColor) & 0xFFFFFF;
}

// The edge chain of an OBJ_3DPOLY: runs start with edge code 1 where an
// edge does not begin at the previous edge's end.
std::vector<BspVertex> ChainOf(const PrimitiveRecord* poly, int available) {
  std::vector<BspVertex> chain;
  const int n = std::min<int>(poly->nrec(), available);
  for (int i = 1; i < n; ++i) {
    const PrimitiveRecord* e = poly + i;
    if (e->type() != geometry::OBJ_3DLINE) continue;
    BspVertex a{1, 0, kBuilderWord, geometry::Get(e, fields::line3d::x1),
                geometry::Get(e, fields::line3d::y1), geometry::Get(e, fields::line3d::z1)};
    BspVertex b{2, 0, kBuilderWord, geometry::Get(e, fields::line3d::x2),
                geometry::Get(e, fields::line3d::y2), geometry::Get(e, fields::line3d::z2)};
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
            CBspPolygonList& list, int pass, BspBuildContext& context) {
  switch (r->type()) {
    case geometry::OBJ_3DPOLY: {
      const bool closed = (geometry::Get(r, fields::poly3d::polyflag) & 1) != 0;
      if (closed != (pass == 0)) return;
      const std::vector<BspVertex> chain = ChainOf(r, available);
      auto p = std::make_unique<CBspPolygon>();
      const std::uint32_t line = Rgb(doc, r->color());
      int made;
      if (closed) {
        const int fill_number = geometry::Get(r, fields::poly3d::fillcolor);
        const std::uint32_t fill = fill_number != 0 ? Rgb(doc, fill_number) : line;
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
      const int made = p->SetPolyline(2, v, layer, Rgb(doc, r->color()));
      AddMade(std::move(p), made, list, context);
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

// One pass of the collection; false when Escape stopped it.
bool CollectPass(document::COrvaneDoc& doc, CBspPolygonList& list, int pass,
                 HiddenSurfaceProgress* progress, int esc_check, BspBuildContext& context) {
  const PrimitiveRecord* records = doc.records();
  int sum = 0;
  for (geometry::PrimitiveSpan s : geometry::WalkPrimitives(records, doc.used_count())) {
    const PrimitiveRecord& r = records[s.index];
    if (geometry::IsLive(r) && !doc.IsLayerHidden(r.layer()))
      AddBspPolygons(doc, &r, s.count, list, pass, context);
    sum += s.count;
    if (sum > esc_check) {
      if (progress != nullptr && progress->EscapePressed()) return false;
      sum = 0;
      if (progress != nullptr && progress->PumpOne()) context.cancel = true;
    }
    if (progress != nullptr) progress->SetPos(s.index);
    if (context.cancel) return true;
  }
  return true;
}

}  // namespace

BspStamp StampOf(const document::COrvaneDoc& doc) {
  return {doc.undo_count(), doc.redo_count(), doc.records_stamp()};
}

void AddBspPolygons(const document::COrvaneDoc& doc, const PrimitiveRecord* record, int available,
                    CBspPolygonList& list, int pass, BspBuildContext& context) {
  if (record == nullptr || available <= 0) return;
  AddOne(doc, record, available, record->layer(), list, pass, context);
}

std::shared_ptr<HiddenSurfaceData> HiddenSurfaceDataOf(document::COrvaneDoc& doc) {
  // Only this library puts anything in the slot, always this type.
  std::shared_ptr<void>& slot = doc.bsp_data();
  if (!slot) slot = std::make_shared<HiddenSurfaceData>();
  return std::static_pointer_cast<HiddenSurfaceData>(slot);
}

const HiddenSurfaceData* FindHiddenSurfaceData(const document::COrvaneDoc& doc) {
  return static_cast<const HiddenSurfaceData*>(doc.bsp_data());
}

int Build3DData(document::COrvaneDoc& doc, HiddenSurfaceData& data, int include_lines,
                HiddenSurfaceProgress* progress, int esc_check) {
  CBspPolygonList list;
  BspBuildContext context;
  context.progress = progress;
  data.cancelled_ = false;
  data.fresh_ = false;
  if (progress != nullptr) {
    // An Escape from before the build does not stop it.
    progress->EscapePressed();
    progress->SetRange(doc.used_count());
    progress->Show(kCollectingCaption);
    if (progress->PumpOne()) context.cancel = true;
  }
  bool escaped = !context.cancel && !CollectPass(doc, list, 0, progress, esc_check, context);
  if (!escaped && !context.cancel) {
    list.SortBySize();
    if (include_lines && doc.used_count() > 0)
      escaped = !CollectPass(doc, list, 1, progress, esc_check, context);
  }
  if (escaped) {
    // The previous tree stays.
    if (progress != nullptr) progress->Close();
    return 0;
  }
  data.FreeBspTree();
  data.fresh_ = true;
  if (!context.cancel) {
    if (progress != nullptr) {
      progress->Show(kBuildingCaption);
      progress->SetRange(context.polygon_count);
      progress->SetPos(0);
      if (progress->PumpOne()) context.cancel = true;
    }
    if (!context.cancel) {
      BspTree tree = BuildBspTree(list, &context);
      if (!context.cancel) {
        data.tree_ = std::move(tree);
        data.built_ = true;
        data.stamp_ = StampOf(doc);
      }
    }
  }
  if (context.cancel) {
    data.cancelled_ = true;
    data.cancelled_stamp_ = StampOf(doc);
  }
  if (progress != nullptr) progress->Close();
  return context.cancel ? 1 : 0;
}

}  // namespace display3d
