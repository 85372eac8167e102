/*
 * Totals the selected, visible primitives of a drawing against a list of master items. For each
 * master the whole record array is walked again; a primitive's head record is reduced to plain
 * attributes, tested against the item's count kind and match flags, and then added to that item's
 * total and, where the item classifies, to one breakdown entry. Results are copies of the master
 * with amount and count cleared, so they carry its unit and kind. The type tables here decide
 * which primitives can be counted at all, before any flag is compared.
 */
#include "analysis/takeoff/takeoff_count.h"

#include <algorithm>

#include "document/orvane_doc.h"
#include "document/record_measures.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"

namespace analysis::takeoff {

using namespace geometry;

namespace {

// Where the fill lives: byte and RGB of a polyline-like head record, or of
// the second record of circles and ellipses.
constexpr int kFillColorPoly = 18, kFillRgbPoly = 24;
constexpr int kFillColorCurve = 48, kFillRgbCurve = 52;
constexpr int kPolylineLikeType11 = 11;

bool HasAttributes(int type) {
  return (type >= 1 && type <= 11) || (type >= 18 && type <= 20) || type == 22 || type == 23 ||
         (type >= 25 && type <= 27) || type == 32 || (type >= 48 && type <= 50);
}

// The amount a matching primitive adds to the item's total.
void AddAmount(TakeOffMasterItem* entry, const PrimitiveRecord* head, int available) {
  // A measure is added only when the call returns 0; otherwise the primitive leaves the total as
  // it was, though its result entry already exists.
  double value = 0.0;
  switch (entry->count_kind) {
    case kCountLength:
      if (document::GetRecordLength(head, available, &value) == 0) entry->amount += value;
      break;
    case kCountArea:
      if (document::GetRecordArea(head, available, &value) == 0) entry->amount += value;
      break;
    case kCountVolume:
      break;
    // Only pieces get here from the count: no type mask has a bit above the third, so Matches
    // refuses kinds beyond 4.
    default:
      entry->count += 1;
  }
}

}  // namespace

// The masks add up 1 for pieces, 2 for length and 4 for area: 7 allows all three, 3 leaves out
// area, and 0 keeps a type from matching any item.
int AllowedCountKinds(int type) {
  switch (type) {
    case OBJ_CIRCLE: case OBJ_ELLIPSE: case OBJ_POLYGON: case OBJ_POLYLINE:
    case kPolylineLikeType11: case OBJ_3DPOLY: case OBJ_3DHOLE:
      return 7;
    case OBJ_LINE: case OBJ_ARC: case OBJ_EARC: case OBJ_3DLINE:
      return 3;
    case OBJ_POINT: case OBJ_TEXT: case OBJ_NUMTEXT: case OBJ_SYMBOL: case OBJ_IMAGE:
    case OBJ_DIM: case OBJ_LEADER: case OBJ_RECTITEM: case OBJ_PACKAGE: case OBJ_CAMERA:
    case OBJ_LIGHT:
      return 1;
    default:
      return 0;
  }
}

// On false, *out is left untouched; on true, it has been reset first, so a fill that the type
// lacks reads as 0.
bool GetPrimitiveAttributes(const PrimitiveRecord* head, int available, PrimitiveAttributes* out) {
  if (head == nullptr || available < 1) return false;
  const int type = head->type();
  if (!HasAttributes(type)) return false;
  *out = PrimitiveAttributes();
  out->type = type;
  out->layer = head->bytes[2];
  out->color = head->color();
  out->line_type = head->ltype();
  out->width = head->width();
  out->material = head->material();
  out->group = head->group();
  if (type == OBJ_CIRCLE || type == OBJ_ELLIPSE) {
    // The fill sits in the record after the head, so both the records available and the
    // primitive's own record count must reach 2 before head[1] is read.
    if (available >= 2 && head->nrec() >= 2) {
      out->fill_color = head[1].bytes[kFillColorCurve];
      out->fill_rgb = head[1].Get<std::int32_t>(kFillRgbCurve);
    }
  } else if (type == OBJ_POLYGON || type == OBJ_POLYLINE || type == kPolylineLikeType11) {
    out->fill_color = head->bytes[kFillColorPoly];
    out->fill_rgb = head->Get<std::int32_t>(kFillRgbPoly);
  } else if (type == OBJ_3DPOLY) {
    out->fill_color = head->bytes[kFillColorPoly];
  }
  return true;
}

namespace {

bool Matches(const TakeOffMasterItem& item, const PrimitiveAttributes& a) {
  // The range test comes first because it keeps the shift valid. Kind 3 tests 1 << 2 = 4, which is
  // in mask 7 but not in 3, so a line never counts for an area item.
  if (item.count_kind < 1 || item.count_kind > 31 ||
      !(AllowedCountKinds(a.type) & (1 << (item.count_kind - 1))))
    return false;
  // Each set flag can only narrow the match; with no flags set, the count kind alone decides.
  const std::uint32_t f = item.match_flags;
  if ((f & kMatchLayer) && a.layer != item.layer) return false;
  if ((f & kMatchColor) && a.color != item.color) return false;
  if ((f & kMatchLineType) && a.line_type != item.line_type) return false;
  if ((f & kMatchWidth) && a.width != item.width) return false;
  if ((f & kMatchGroup) && a.group != item.group) return false;
  if ((f & kMatchMaterial) && a.material != item.material) return false;
  if (f & kMatchFill) {
    // RGB values are compared only when the item asks for an RGB fill; for other fills the colour
    // number is enough.
    if (item.fill_color == kRgbFillColor) {
      if (a.fill_color != kRgbFillColor || a.fill_rgb != item.fill_rgb) return false;
    } else if (a.fill_color != item.fill_color) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool MatchPrimitive(const TakeOffMasterItem& item, const PrimitiveRecord* head, int available) {
  PrimitiveAttributes attributes;
  return GetPrimitiveAttributes(head, available, &attributes) && Matches(item, attributes);
}

std::string BreakdownLabel(const TakeOffMasterItem& item, const PrimitiveAttributes& a) {
  auto label = [](const char* caption, long long value) {
    return platform::Utf8ToCp932(caption) + std::to_string(value);
  };
  // The value must equal one single flag: 2 labels by layer, while a combination such as 6 gives
  // an empty label and so no breakdown.
  switch (item.classify) {
    case kMatchLayer: return label(" ﾚｲﾔ:", a.layer);
    case kMatchColor: return label(" ｶﾗｰ:", a.color);
    case kMatchLineType: return label(" 線種:", a.line_type);
    case kMatchWidth: return label(" 線幅:", a.width);
    case kMatchGroup: return label(" ｸﾞﾙｰﾌﾟ:", a.group);
    case kMatchMaterial: return label(" 材質:", a.material);
    case kMatchFill: {
      std::string text = label(" 塗りｶﾗｰ:", a.fill_color);
      if (item.fill_color == kRgbFillColor) text += "(" + std::to_string(a.fill_rgb) + ")";
      return text;
    }
    default: return {};
  }
}

TakeOffMasterItemArray CountQuantities(const document::COrvaneDoc& doc,
                                       const TakeOffMasterItemArray& masters) {
  TakeOffMasterItemArray results;
  const PrimitiveRecord* records = doc.records();
  const int used = doc.used_count();
  for (int m = 0; m < static_cast<int>(masters.size()); ++m) {
    const TakeOffMasterItem& master = masters[m];
    if (master.category.empty() || master.name.empty()) continue;
    for (PrimitiveSpan p : WalkLivePrimitives(records, used)) {
      const PrimitiveRecord* head = records + p.index;
      if (!(head->flag() & kFlagSelected) || doc.IsLayerHidden(head->layer())) continue;
      PrimitiveAttributes attributes;
      if (!GetPrimitiveAttributes(head, p.count, &attributes) || !Matches(master, attributes))
        continue;
      // Breakdown entries hold -1 and m starts at 0, so this search finds only the total.
      auto total = std::find_if(results.begin(), results.end(),
                                [&](const TakeOffMasterItem& r) { return r.master_index == m; });
      if (total == results.end()) {
        TakeOffMasterItem entry = master;
        entry.amount = 0.0;
        entry.count = 0;
        entry.master_index = m;
        results.push_back(entry);
        // push_back may move the array, so the iterator is taken afresh; the total is also updated
        // before a breakdown entry can be appended below.
        total = results.end() - 1;
      }
      AddAmount(&*total, head, p.count);
      const std::string label = BreakdownLabel(master, attributes);
      if (label.empty()) continue;
      const std::string name = master.name + label;
      // Breakdown entries are found by category and full name: item "A" classified by layer
      // collects its primitives on layer 3 under "A ﾚｲﾔ:3".
      auto part = std::find_if(results.begin(), results.end(), [&](const TakeOffMasterItem& r) {
        return r.category == master.category && r.name == name;
      });
      if (part == results.end()) {
        TakeOffMasterItem entry = master;
        entry.name = name;
        entry.amount = 0.0;
        entry.count = 0;
        entry.master_index = -1;
        results.push_back(entry);
        part = results.end() - 1;
      }
      AddAmount(&*part, head, p.count);
    }
  }
  return results;
}

}  // namespace analysis::takeoff
