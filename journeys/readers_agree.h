// The program's reading of a saved drawing held against the reader that
// shares no code with it, figure by figure: attributes (layer, colour,
// group, line type, width) and values (ends, centres, radii, angles; a
// text's string, height, width, spacing, angle, place and alignment; a
// polyline's every segment; a dimension's points and shown value; a
// leader's lines and text; a 3D polyline's segments; a camera's name and
// points; a light's points). A writer
// and a reader wrong in the same way cannot pass a journey that checks the
// program's reading, and a field the two read differently shows by name.
//
//   const auto disagreements = journeys::ReaderDisagreements(journeys::ProgramFigures(doc),
//                                                            journeys::IndependentFigures(file, &error));
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "document/orvane_doc.h"

namespace journeys {

// One figure as a reader decodes it: its type code and its values by the
// independent reader's field paths ("layer", "takasa", "diml.xdim1",
// "segments[1].x2", "segments#").
struct DecodedFigure {
  int type = 0;
  std::map<std::string, double> numbers;
  std::map<std::string, std::string> strings;
};
using DecodedDrawing = std::vector<DecodedFigure>;

// The live figures at the top of the document, with the fields the program
// exposes of each kind (every kind: its attributes).
DecodedDrawing ProgramFigures(const document::COrvaneDoc& doc);
// The same of a saved .MPX or .MPZ file as the independent reader decodes
// it, with every field it decodes; empty, with `error` set, when the file
// does not read or the reader cannot run.
DecodedDrawing IndependentFigures(const std::filesystem::path& file, std::string* error);

// Where the two readings differ: a figure of the program's reading that no
// figure of the independent one matches in every field the program gives
// (named with the fields of the nearest one that differ), and a kind the
// two hold a different number of. Empty when they agree. Figures are
// matched whatever their order; numbers agree within a billionth. The
// records the program derives from their owners after every read (the
// packages of block references, dimensions and leaders, the generated
// polylines of curves) are left out: a writer may leave them out of the
// file, and their owners are compared.
std::vector<std::string> ReaderDisagreements(const DecodedDrawing& program, const DecodedDrawing& independent);

}  // namespace journeys
