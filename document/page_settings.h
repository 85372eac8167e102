// The sheet a drawing is laid out on: scale, paper size and where the paper
// lies in drawing coordinates, the annotation scale, and the drawing origin.
#pragma once

#include <array>

#include "geometry/primitive_record.h"

namespace document {

struct PageSettings {
  // Paper length per drawing length (0.01 for 1/100).
  double drawing_scale = 1.0;
  // 1.0 when annotations use the drawing scale, else 1 / (annotation
  // denominator x drawing scale).
  double annotation_ratio = 1.0;
  // 0 free size, 1-16 the paper table; 0 landscape, 1 portrait.
  int paper_size_index = 0;
  int paper_orientation = 0;
  // Millimetres on paper.
  double paper_width = 420.0;
  double paper_height = 297.0;
  // The paper's upper-left corner in drawing coordinates.
  double paper_origin_x = 0.0;
  double paper_origin_y = 0.0;
  // The drawing's length unit per millimetre (set with the drawing
  // settings); the annotation ratio divided by it is the annotation factor
  // of the drawing's text values.
  double length_unit_factor = 1.0;
  // The factor by which lengths entered as numbers (option values such as
  // radii and sizes) become drawing coordinates; 1.0 in a new drawing.
  double unit_ratio = 1.0;

  // The drawing origin and whether the view shows its mark.
  double origin_x = 0.0;
  double origin_y = 0.0;
  int origin_mark = 0;
  // The value the drawing keeps right after its origin (zero in a new
  // drawing), answered as a command-line variable.
  double origin_value = 0.0;

  // The sheet outline: four lines and an end record, rebuilt by
  // UpdatePaperFrame.
  std::array<geometry::PrimitiveRecord, 5> paper_frame{};
};

}  // namespace document
