// Small drawings built in code for the file tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fileio/native_drawing.h"

namespace fileio::testing {

// A line record (type 2) on `layer` with `color`, and a two-record circle.
void AddLine(NativeDrawing* drawing, int layer, int color, double x1, double y1, double x2,
             double y2);
void AddCircle(NativeDrawing* drawing, int layer, int color, double x, double y, double r);

// A drawing with a few primitives, named layers, a text style, a named layer
// state, settings off their defaults and `blocks` block definitions.
NativeDrawing SampleDrawing(int blocks = 1);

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
