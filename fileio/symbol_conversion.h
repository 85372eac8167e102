// Turning the entries of a symbol or model file into primitives and block
// definitions of a drawing, and a drawing's 3D geometry back into entries.
//
// Entries come in as closed loops and open chains (OBJ_3DPOLY with
// OBJ_3DLINE members), faces with holes (OBJ_3DHOLE), groups (OBJ_PACKAGE)
// and part references (OBJ_BLOCK naming a block made from a part). Going
// out, lines, circles, arcs and polylines are written in their 3D form.
//
// Counts and extents of entries come from files: a loop or chain whose
// vertex count runs past the end entry keeps the vertices before it, and a
// group or face whose extent runs past the end entry ends there.
#pragma once

#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace document {
class COrvaneDoc;
}

namespace fileio {

class CSymbolFile;
struct SymbolEntry;

// --- Reading.
// Colour of an entry's byte 5 (b): ((b - 1) mod 32) + 1, 0 for b = 0.
int SymbolColorOf(int b);

// Appends the primitives of the loaded file to the drawing (block
// definitions of its parts first); 1.
int ImportSymbolFile(document::COrvaneDoc* doc, const CSymbolFile& file);
// Appends one block definition per part of the file; 1, or 0 when the block
// table cannot grow or a part's records get no memory (definitions made
// before stay).
int ImportSymbolFileBlocks(document::COrvaneDoc* doc, const CSymbolFile& file);

// --- Writing. The file's entry array is allocated by the caller; it grows
// by 2000 entries whenever fewer than 256 are free.
int ExportSymbolFile(const document::COrvaneDoc& doc, CSymbolFile* file);
// Write the entries of one primitive of their own type from *index on and
// leave *index behind them; a record of another type writes nothing. 1.
// `available` is the number of records readable from `record`.
int ExportSymbol3DPoly(const geometry::PrimitiveRecord* record, int available, CSymbolFile* file,
                       int* index);
int ExportSymbol3DLine(const geometry::PrimitiveRecord* record, int available, CSymbolFile* file,
                       int* index);
int ExportSymbolHole(const geometry::PrimitiveRecord* record, int available, CSymbolFile* file,
                     int* index);
int ExportSymbolPackage(const document::COrvaneDoc& doc, const geometry::PrimitiveRecord* record,
                        int available, CSymbolFile* file, int* index);

// The 3D form of a line, circle, arc or polyline (records of OBJ_3DPOLY,
// OBJ_3DLINE and packages of them), as the document model makes it (one
// sided); empty when it has none. `LineThreeDForm` is the least form: lines
// only (one OBJ_3DLINE at their height, or a closed face of four lines when
// they have a thickness).
using ThreeDFormMaker = geometry::RecordBuffer (*)(const document::COrvaneDoc& doc,
                                                   const geometry::PrimitiveRecord* record,
                                                   int available);
void SetThreeDFormMaker(ThreeDFormMaker maker);
geometry::RecordBuffer LineThreeDForm(const document::COrvaneDoc& doc,
                                      const geometry::PrimitiveRecord* record, int available);

}  // namespace fileio
