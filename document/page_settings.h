// The sheet a drawing is laid out on: scale, paper size and where the paper
// lies in drawing coordinates.
#pragma once

namespace document {

struct PageSettings {
  // Paper length per drawing length (0.01 for 1/100).
  double drawing_scale = 1.0;
  // Millimetres on paper.
  double paper_width = 420.0;
  double paper_height = 297.0;
  // The paper's upper-left corner in drawing coordinates.
  double paper_origin_x = 0.0;
  double paper_origin_y = 0.0;
};

}  // namespace document
