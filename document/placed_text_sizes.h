// Character sizes of a text placed by a block's or symbol's placement.
//
// The record transforms scale a text's sizes by |xscale| alone, as the
// SCALE command wants; a placement scales widths along x and heights along
// y, and keeps the sizes of a text sized on paper unless a setting asks for
// every text to follow. The sizes are read before the transform and set
// after it.
#pragma once

#include <cmath>

#include "geometry/primitive_record.h"

namespace document {

struct PlacedTextSizes {
  double width = 0, spacing = 0, height = 0, pitch = 0;
  bool paper = false;
  bool text = false;

  // A text with its settings record; anything else is left alone.
  static PlacedTextSizes Of(const geometry::PrimitiveRecord* record) {
    PlacedTextSizes s;
    if (record == nullptr || record->nrec() < 2) return s;
    const int type = record->type();
    if (type != geometry::OBJ_TEXT && type != geometry::OBJ_NUMTEXT) return s;
    s.text = true;
    s.width = record[0].Get<double>(40);
    s.spacing = record[0].Get<double>(56);
    s.height = record[0].Get<double>(48);
    s.pitch = record[1].Get<double>(24);
    s.paper = record[1].bytes[12] != 0;
    return s;
  }

  void PlaceInto(geometry::PrimitiveRecord* record, double xscale, double yscale,
                 bool scale_every_text) const {
    if (!text) return;
    const bool keep = paper && !scale_every_text;
    const double fx = keep ? 1 : std::fabs(xscale), fy = keep ? 1 : std::fabs(yscale);
    record[0].Set<double>(40, width * fx);
    record[0].Set<double>(56, spacing * fx);
    record[0].Set<double>(48, height * fy);
    record[1].Set<double>(24, pitch * fy);
  }
};

}  // namespace document
