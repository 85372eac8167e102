/*
 * Holds the arithmetic of the edit operators and the upkeep of the page blocks as a whole. Clear
 * returns the blocks to zero ahead of a load; the pages then mark the states of edited fields, and
 * HasChanges condenses those states into the one answer that decides whether anything is stored.
 * Count turns a slot number into the count of the block behind it.
 */
#include "commands/edit/property/page_data.h"

#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace commands::edit::property {

// With 10 in the target and an operand of 4, the results are 14, 6, 40 and 2.5 for add, subtract,
// multiply and divide; kOperatorSet takes the default case and gives 4.
void ApplyEditOperator(double* target, double operand, int edit_operator) {
  switch (edit_operator) {
    case kOperatorAdd:
      *target += operand;
      break;
    case kOperatorSubtract:
      *target -= operand;
      break;
    case kOperatorMultiply:
      if (operand != 0) *target *= operand;
      break;
    case kOperatorDivide:
      if (operand != 0) *target /= operand;
      break;
    default:
      *target = operand;
      break;
  }
}

namespace {

template <typename Block>
void Zero(Block* block) {
  // memset is defined only for trivially copyable types, so a block that gained a std::string
  // member would stop compiling here. Strings therefore live beside the blocks.
  static_assert(std::is_trivially_copyable_v<Block>);
  std::memset(static_cast<void*>(block), 0, sizeof(Block));
}

// kFieldMixed does not count as a change, because such a field is left alone when the pages are
// stored.
bool AnyChanged(const std::int32_t* states, std::initializer_list<int> fields) {
  for (int f : fields)
    if (states[f] == kFieldChanged) return true;
  return false;
}

}  // namespace

void PropertyPages::Clear() {
  Zero(&attributes);
  Zero(&points);
  Zero(&lines);
  Zero(&circles);
  Zero(&arcs);
  Zero(&ellipses);
  Zero(&elliptic_arcs);
  Zero(&texts);
  text_string.clear();
  dimension_text_string.clear();
  leader_text_string.clear();
  Zero(&polylines);
  Zero(&blocks);
  Zero(&objects);
  Zero(&lines_3d);
  Zero(&polylines_3d);
  Zero(&hole_polygons);
  Zero(&packages);
  Zero(&lights);
  Zero(&cameras);
  Zero(&overlays);
  Zero(&symbols);
  Zero(&images);
  Zero(&dimensions);
  Zero(&dimension_texts);
  Zero(&leaders);
  Zero(&leader_texts);
  object_type_name.clear();
  // Zeroing the object block has just nulled this pointer, so it is joined to its buffer again;
  // the step must stay after Zero(&objects).
  objects.type_name = &object_type_name;
}

// A number outside the sheet's slots gives 0, the same as a block with nothing loaded.
int PropertyPages::Count(int slot) const {
  switch (slot) {
    case kSlotAttributes: return attributes.count;
    case kSlotPoints: return points.count;
    case kSlotLines: return lines.count;
    case kSlotCircles: return circles.count;
    case kSlotArcs: return arcs.count;
    case kSlotEllipses: return ellipses.count;
    case kSlotEllipticArcs: return elliptic_arcs.count;
    case kSlotTexts: return texts.count;
    case kSlotPolylines: return polylines.count;
    case kSlotBlocks: return blocks.count;
    case kSlotObjects: return objects.count;
    case kSlot3DLines: return lines_3d.count;
    case kSlot3DPolylines: return polylines_3d.count;
    case kSlotHolePolygons: return hole_polygons.count;
    case kSlotPackages: return packages.count;
    case kSlotLights: return lights.count;
    case kSlotCameras: return cameras.count;
    case kSlotOverlays: return overlays.count;
    case kSlotSymbols: return symbols.count;
    case kSlotImages: return images.count;
    case kSlotDimensions: return dimensions.count;
    case kSlotDimensionTexts: return dimension_texts.count;
    case kSlotLeaders: return leaders.count;
    case kSlotLeaderTexts: return leader_texts.count;
    default: return 0;
  }
}

bool PropertyPages::HasChanges() const {
  using A = AttributePageData;
  using C = CirclePageData;
  using E = EllipsePageData;
  using P = PolylinePageData;
  using B = BlockPageData;
  using O = ObjectPageData;
  // Lines list 0..3, the end coordinates, and leave out 4 and 5, the derived length and angle.
  // Hole polygons and packages are missing because their pages only show values. A new editable
  // field must join its list, or a change to it alone would make ApplyChanges return without
  // writing.
  return AnyChanged(attributes.state, {A::kLayer, A::kColor, A::kLineType, A::kWidth, A::kGroup,
                                       A::kFill, A::kMaterial, A::kH, A::kT}) ||
         AnyChanged(points.state, {0, 1}) || AnyChanged(lines.state, {0, 1, 2, 3}) ||
         AnyChanged(circles.state, {C::kX, C::kY, C::kRadius, C::kTransparency}) ||
         AnyChanged(arcs.state, {0, 1, 2, 3, 4}) ||
         AnyChanged(ellipses.state, {0, 1, 2, 3, 4, E::kTransparency}) ||
         AnyChanged(elliptic_arcs.state, {0, 1, 2, 3, 4, 5, 6}) ||
         AnyChanged(polylines.state,
                    {P::kDivisions, P::kClosed, P::kTransparency, P::kBoundaryHidden}) ||
         AnyChanged(blocks.state, {B::kX, B::kY, B::kZ, B::kXScale, B::kYScale, B::kRotation,
                                   B::kXRotation, B::kYRotation, B::kZScale, B::kName}) ||
         AnyChanged(objects.state, {O::kX1, O::kY1, O::kX2, O::kY2}) ||
         AnyChanged(lines_3d.state, {0, 1, 2, 3, 4, 5}) ||
         AnyChanged(polylines_3d.state, {Polyline3DPageData::kClosed}) ||
         AnyChanged(texts.state, {0, 1, 2, 3, 4, 5, 6, 7, 8, TextPageData::kFaceName,
                                  TextPageData::kText}) ||
         overlays.HasChanges() || symbols.HasChanges() || images.HasChanges() ||
         AnyChanged(lights.state, {0, 1, 2, 3, 4, 5, LightPageData::kNumber}) ||
         AnyChanged(cameras.state, {0, 1, 2, 3, 4, 5, 6, 7}) || DimensionPagesChanged(*this);
}

}  // namespace commands::edit::property
