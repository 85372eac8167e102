// A straight dimension of 100 along the x axis with its extension points 20
// below: the values several tests build dimensions from.
#pragma once

#include "document/dimensions.h"

namespace document {

inline DimensionValues StraightDimensionValues() {
  DimensionValues v;
  v.dimid = 1;
  v.textpos = 0x33;
  v.x1 = 0, v.y1 = 0, v.x2 = 100, v.y2 = 0;
  v.ex1 = 0, v.ey1 = -20, v.ex2 = 100, v.ey2 = -20;
  v.offset1 = v.offset2 = 2;
  v.extlen1 = v.extlen2 = 1;
  v.arrowstyle1 = v.arrowstyle2 = 4;
  v.arrowdir1 = v.arrowdir2 = 1;
  v.s1arr1 = v.s1arr2 = 2;
  v.s2arr1 = v.s2arr2 = 3;
  v.textgap = 2;
  v.value = 100;
  return v;
}

}  // namespace document
