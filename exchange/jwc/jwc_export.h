// Turning the drawing into a JWC file: lines, arcs (circles, arcs, ellipses,
// elliptic arcs), texts and points with the pens, layers and line types the
// write tables give; texts sorted by size into the eleven JWC text types.
//
// The exporter reads a drawing that the save has compacted and flattened
// (ellipses kept); it changes nothing of the drawing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/jwc/jwc_file.h"
#include "exchange/jwc/jwc_settings.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace exchange::jwc {

// One distinct text size of the drawing, in tenths of a millimetre on paper.
struct JwcTextSize {
  int pen = 0;
  std::uint16_t width = 0, height = 0;
  std::int16_t spacing = 0;
  int count = 0;     // texts of this size
  int type = 0;      // text type assigned, 1-10
  double distance = 0;  // to the nearest kept size, while types are assigned
};

// The JWC paper of a drawing paper-size code.
struct JwcExportPaper {
  int code;
  double width, height;
};
JwcExportPaper JwcPaperOfDrawing(int paper_size_index);

class JwcExporter {
 public:
  JwcExporter(const document::COrvaneDoc& doc, const JwcWriteSettings& settings);

  const document::COrvaneDoc& doc() const { return doc_; }

  // The settings the export follows; the write sheet edits them.
  JwcWriteSettings& settings() { return s_; }

  // The text sizes and the eleven text-type slots (slot 0 unused by the
  // sizes); run again when the settings' bPenDiff or threshold change.
  void BuildTextTypes();
  const std::vector<JwcTextSize>& text_sizes() const { return sizes_; }
  std::array<JwcTextType, kJwcTextTypes>& text_types() { return slots_; }

  // The 256 JWC layer names (CP932, at most 8 bytes); the sheet may edit
  // them before Fill. Layer k takes drawing layer k + 1's name; 255 none.
  std::array<std::string, kJwcLayers>& layer_names() { return layer_names_; }

  // The file of the drawing. False with the message in *error when the
  // drawing cannot be written as JWC.
  bool Fill(JwcFile* file, std::string* error);

  // Drawing units per JWC unit, and the paper's lower-left corner.
  double factor() const { return factor_; }
  double origin_x() const { return x0_; }
  double origin_y() const { return y0_; }

 private:
  struct Attributes {
    std::uint8_t pen, layer, line_type;
  };
  Attributes AttributesOf(const geometry::PrimitiveRecord& head) const;
  int FindSize(const geometry::PrimitiveRecord* text, int available) const;
  bool SizeOf(const geometry::PrimitiveRecord* text, int available, JwcTextSize* size) const;

  void Walk(JwcFile* file);
  void AddFigure(const geometry::PrimitiveRecord* r, int count,
                 const geometry::PrimitiveRecord& attributes, JwcFile* file);
  void AddMembers(const geometry::PrimitiveRecord* head, int count, JwcFile* file);
  void AddLine(double x1, double y1, double x2, double y2, const Attributes& a, JwcFile* file);
  void AddArc(const geometry::PrimitiveRecord* r, const Attributes& a, JwcFile* file);
  void AddPoint(double x, double y, const Attributes& a, JwcFile* file);
  void AddText(const geometry::PrimitiveRecord* r, int count, const Attributes& a, JwcFile* file);
  void AddTextLine(const geometry::PrimitiveRecord* line, int count, int type,
                   const Attributes& a, JwcFile* file);

  const document::COrvaneDoc& doc_;
  JwcWriteSettings s_;
  double scale_ = 1, d_ = 1, factor_ = 1, x0_ = 0, y0_ = 0;
  JwcExportPaper paper_{1, 841, 594};
  bool has_view_ = false;
  std::vector<JwcTextSize> sizes_;
  std::array<JwcTextType, kJwcTextTypes> slots_{};
  std::array<std::string, kJwcLayers> layer_names_;
};

}  // namespace exchange::jwc
