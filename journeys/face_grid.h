// A model large enough for 3D work to take a while on any machine (a
// rendering, a hidden-line calculation), for the journeys that act while
// it runs.
#pragma once

#include <gtest/gtest.h>

#include "document/orvane_doc.h"

namespace journeys {

// `across` x `across` closed faces of 190 x 150 on a pitch of 200 x 160 from
// (8000, 16000), over the middle of the A2 sheet, each at one of eleven
// heights 125.5 apart, so that every view of them meets many at once.
inline void AddFaceGrid(document::COrvaneDoc& doc, int across) {
  for (int i = 0; i < across; ++i)
    for (int j = 0; j < across; ++j) {
      const double x0 = 8000 + i * 200.0, y0 = 16000 + j * 160.0, z = ((i * 7 + j * 3) % 11) * 125.5;
      const double xs[] = {x0, x0 + 190, x0 + 190, x0, x0};
      const double ys[] = {y0, y0, y0 + 150, y0 + 150, y0};
      const double zs[] = {z, z, z, z, z};
      ASSERT_GE(doc.Add3DPolyline(5, xs, ys, zs, 1), 0);
    }
}

}  // namespace journeys
