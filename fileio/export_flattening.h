// Flattening a drawing for formats that know no ellipses, symbol
// references, dimensions or leaders (and for native files of the older
// versions): ellipses and elliptic arcs become polylines (kept for JWC),
// each symbol reference is replaced by a package of its symbol drawing's
// primitives, and dimensions and leaders by their generated geometry.
//
// Flattening works on the document's own records; the save around it keeps
// a snapshot and puts the drawing back afterwards.
#pragma once

#include <memory>
#include <string>

#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace document {
class COrvaneDoc;
}

namespace fileio {

// Flattening modes by the format written.
enum FlattenMode : int {
  kFlattenCompatibleNative = 0,
  kFlattenMpw = 3,
  kFlattenMpp = 4,
  kFlattenSymbolFile = 5,
  kFlattenJwc = 6,  // keeps ellipses and elliptic arcs
};

// A drawing opened hidden for the flattening; closing it is destroying it.
class HiddenDrawing {
 public:
  virtual ~HiddenDrawing() = default;
  virtual document::COrvaneDoc& doc() = 0;
};

// Opens symbol drawings by their stored (CP932) path, hidden and through a
// temporary copy so that a drawing open elsewhere is not disturbed.
class ReferenceDrawingSource {
 public:
  virtual ~ReferenceDrawingSource() = default;
  virtual std::unique_ptr<HiddenDrawing> OpenHidden(const std::string& stored_path) = 0;
};

// The application's source (null until one is installed: symbol references
// then stay in the drawing).
void SetReferenceDrawingSource(ReferenceDrawingSource* source);
ReferenceDrawingSource* GetReferenceDrawingSource();

// The polyline records of an ellipse or elliptic arc (head first), or an
// empty buffer when none can be made. The default is the document's curve
// approximation at the divisions of "General"/"nDiv3DCircle"; tests and
// other callers may install another rule.
using EllipsePolylineMaker = geometry::RecordBuffer (*)(const geometry::PrimitiveRecord* ellipse,
                                                        int available);
void SetEllipsePolylineMaker(EllipsePolylineMaker maker);
geometry::RecordBuffer DefaultEllipsePolyline(const geometry::PrimitiveRecord* ellipse,
                                              int available);

struct FlattenSwitches {
  bool ellipses = true, dimensions = true, leaders = true, symbols = true;
  bool overlays = false;  // overlay references placed like symbols
};

// 1, or 0 when memory ran out (the drawing is then partly flattened).
int FlattenForExport(document::COrvaneDoc* doc, int mode,
                     ReferenceDrawingSource* source = GetReferenceDrawingSource());
// The passes of FlattenForExport with the switches given (a format that
// keeps dimensions or ellipses expands only the references); 1, or 0 when
// memory ran out.
int ExpandReferencesForExport(document::COrvaneDoc* doc, const FlattenSwitches& what,
                              ReferenceDrawingSource* source = GetReferenceDrawingSource());
// One pass over the top level; adds the objects replaced to *changed.
int ExpandReferencesOnce(document::COrvaneDoc* doc, int* changed, const FlattenSwitches& what,
                         ReferenceDrawingSource* source);
// The same inside the package at `package`; *inserted gets the records
// inserted inside it (the caller's enclosing packages grow by as many).
int ExpandNestedReference(document::COrvaneDoc* doc, int package, int* changed, int* inserted,
                          const FlattenSwitches& what, ReferenceDrawingSource* source);
// Copies the other drawing's block definitions whose names this drawing
// lacks; 0, or -1 when the table cannot grow.
int MergeBlockDefinitions(document::COrvaneDoc* doc, const document::COrvaneDoc& other);

// The largest record count a package may reach by an expansion.
inline constexpr int kPackageCountLimit = 0xFFFE;

}  // namespace fileio
