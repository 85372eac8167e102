// The writer of a document into the session's new layer drawing: the
// document's layers and line types as tables, its block definitions as
// blocks and its plain primitives (points, lines, 3D lines, circles, arcs
// and block references) as entities of model space.
//
// Layers are named as "DWGWrite"/"nLayerName" says (see LayerOutputName),
// made unique without regard to case by a counter and upper-cased; layer
// 255 is the file's layer "0". Primitives
// with a value that is not finite or a radius that is not positive are
// left out and the file stays valid. Kinds without a converter give
// nothing.
#pragma once

#include <string>
#include <unordered_map>

#include "exchange/dwg/dwg_session.h"
#include "exchange/dwg/toolkit/dxf_writer.h"
#include "fileio/dwg_exchange.h"
#include "geometry/primitive_record.h"

namespace exchange::dwg {

// The file colour of a drawing colour: the seven first colours in the
// order the reader maps them back, the others as they are (1-255).
int FileColorOfDrawingColor(int color);
// A layer's name in the file before it is made unique: mode 0 the number,
// 1 the layer's name, 2 number "_" name; the number when the name is empty.
std::string LayerOutputName(int layer, const std::string& name, int mode);
// The file name of a drawing line type number: the standard names of 1-5,
// "VELMOR%02d" for the others (the name of a line type of the drawing's
// own, which the writer takes when it has one, goes before this).
std::string FileLinetypeName(int linetype);

class CDwgWriter : public fileio::CDwgWriter {
 public:
  // 1 done, 0 when the session holds no drawing to write into.
  int Run() override;

  // The entities of one primitive added to `block`; the number written.
  int ConvertPrimitive(const geometry::PrimitiveRecord* head, int count,
                       toolkit::BlockEntry* block);
  int written() const { return written_; }
  int skipped() const { return skipped_; }

 private:
  toolkit::DwgDrawing& Drawing() const;
  toolkit::Handle LayerHandle(int layer);
  toolkit::Handle LinetypeHandle(int linetype);
  void WriteBlocks();

  std::unordered_map<int, toolkit::Handle> layers_;
  std::unordered_map<int, toolkit::Handle> linetypes_;
  int layer_name_mode_ = 0;
  int written_ = 0;
  int skipped_ = 0;
};

}  // namespace exchange::dwg
