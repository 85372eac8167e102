// Small drawings built in code for the file tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fileio/native_drawing.h"

namespace document {
class COrvaneDoc;
}

namespace fileio::testing {

// A line record (type 2) on `layer` with `color`, and a two-record circle.
void AddLine(NativeDrawing* drawing, int layer, int color, double x1, double y1, double x2,
             double y2);
void AddCircle(NativeDrawing* drawing, int layer, int color, double x, double y, double r);

// A drawing with a few primitives, named layers, a text style, a named layer
// state, settings off their defaults and `blocks` block definitions.
NativeDrawing SampleDrawing(int blocks = 1);

// The live figures of a drawing, each with its records as a file keeps them
// (no undo levels, nothing selected), in the order of their bytes: Undo puts
// a figure back at the end of the array, and a read puts derived records
// after their owners.
std::vector<std::string> LiveFigures(const document::COrvaneDoc& doc);
// "" when both hold the same figures; else how many each holds and the
// kinds of those only one of them has.
std::string FigureDifference(const std::vector<std::string>& want, const std::vector<std::string>& got);

// A fresh empty folder for one test.
std::filesystem::path TestFolder(const std::string& name);

std::string ReadBytes(const std::filesystem::path& path);

// The python3-olefile peer: whether it can run, and running a script of it
// with arguments (its output; *status the exit status).
bool HaveOlePeer();
std::string RunPython(const std::filesystem::path& folder, const std::string& script,
                      const std::string& args, int* status);

// Checks with the peer that every compound file among `files` opens and
// holds a "Contents" stream; the output names each file that does not.
std::string PeerCheckCompoundFiles(const std::filesystem::path& folder,
                                   const std::vector<std::filesystem::path>& files);

}  // namespace fileio::testing
