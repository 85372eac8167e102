// Small drawings built in code for the file tests.
#pragma once

#include <filesystem>
#include <string>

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

}  // namespace fileio::testing
