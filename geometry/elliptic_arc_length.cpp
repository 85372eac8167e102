/*
 * Unpacks an elliptic-arc primitive into plain numbers for the numeric library's length routine.
 */
#include "geometry/elliptic_arc_length.h"

#include "geometry/numeric/degree_elliptic_arc.h"

namespace geometry {

double CalcEllipticArcLength(const PrimitiveRecord* head, std::int32_t divisions, std::int32_t order) {
  // The null test comes first because type() and nrec() read the record.
  if (head == nullptr || head->type() != OBJ_EARC || head->nrec() < 2) return 0;
  namespace f = fields::ellipse;
  return numeric::CalcEllipticArcLength(Get(head, f::xr), Get(head, f::yr), Get(head, f::rotate),
                                        Get(head, f::x), Get(head, f::y), Get(head, f::sdeg),
                                        Get(head, f::edeg), divisions, order);
}

}  // namespace geometry
